<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QCameraLiveViewThread</name>
    <message>
        <source>Unknown camera</source>
        <translation>Неизвестная камера</translation>
    </message>
    <message>
        <source>Shooting failure</source>
        <translation>Сбой съёмки</translation>
    </message>
    <message>
        <source>The lens was closed</source>
        <translation>Объектив был закрыт</translation>
    </message>
    <message>
        <source>General error from the shooting mode, such as errors from the bulb or mirror-up mechanism</source>
        <translation>Общая ошибка режима съёмки, например ошибка ручной выдержки или механизма подъёма зеркала</translation>
    </message>
    <message>
        <source>Sensor cleaning</source>
        <translation>Очистка матрицы</translation>
    </message>
    <message>
        <source>Error because the camera was set for silent operation</source>
        <translation>Ошибка: камера настроена на бесшумную работу</translation>
    </message>
    <message>
        <source>Prohibited settings using CFn-2, and no card inserted</source>
        <translation>Запрещённые настройки CFn-2, карта не вставлена</translation>
    </message>
    <message>
        <source>Card error (including CARD-FULL/No.-FULL)</source>
        <translation>Ошибка карты (в том числе карта заполнена или исчерпаны номера файлов)</translation>
    </message>
    <message>
        <source>Write-protected</source>
        <translation>Защита от записи</translation>
    </message>
    <message>
        <source>Unknown capture error</source>
        <translation>Неизвестная ошибка съёмки</translation>
    </message>
    <message>
        <source>Internal error</source>
        <translation>Внутренняя ошибка</translation>
    </message>
    <message>
        <source>Taking a picture. Please wait</source>
        <translation>Идёт съёмка. Пожалуйста, подождите</translation>
    </message>
    <message>
        <source>Capture...</source>
        <translation>Съёмка...</translation>
    </message>
    <message>
        <source>Transfer image...</source>
        <translation>Передача изображения...</translation>
    </message>
    <message>
        <source>Processing RAW data. Please wait</source>
        <translation>Обработка данных RAW. Пожалуйста, подождите</translation>
    </message>
    <message>
        <source>Processing image...</source>
        <translation>Обработка изображения...</translation>
    </message>
    <message>
        <source>Applying grayscale...</source>
        <translation>Перевод в оттенки серого...</translation>
    </message>
    <message>
        <source>Saving TIFF file...</source>
        <translation>Сохранение файла TIFF...</translation>
    </message>
    <message>
        <source>Error: Failed to make dir to save TIFF image</source>
        <translation>Ошибка: не удалось создать папку для изображения TIFF</translation>
    </message>
    <message>
        <source>Error: Failed to save TIFF image</source>
        <translation>Ошибка: не удалось сохранить изображение TIFF</translation>
    </message>
    <message>
        <source>Saving JPEG file...</source>
        <translation>Сохранение файла JPEG...</translation>
    </message>
    <message>
        <source>Error: Failed to save processed image</source>
        <translation>Ошибка: не удалось сохранить обработанное изображение</translation>
    </message>
    <message>
        <source>Error: Failed to save thumb</source>
        <translation>Ошибка: не удалось сохранить миниатюру</translation>
    </message>
</context>
</TS>
