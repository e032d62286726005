<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QOpenCVWidget</name>
    <message>
        <source>Camera #%1 not found. Check hardware connection</source>
        <translation>Камера №%1 не найдена. Проверьте подключение устройства</translation>
    </message>
    <message>
        <source>Cannot receive image from camera</source>
        <translation>Не удаётся получить изображение с камеры</translation>
    </message>
    <message>
        <source>Image format not supported. Must be an 8-bit 3 channel image</source>
        <translation>Формат изображения не поддерживается. Нужно 8-битное трёхканальное изображение</translation>
    </message>
    <message>
        <source>Probably, resolution is not supported by your camera</source>
        <translation>Вероятно, ваша камера не поддерживает это разрешение</translation>
    </message>
    <message>
        <source>Saving captured frame. Please wait</source>
        <translation>Сохраняется снятый кадр. Подождите</translation>
    </message>
    <message>
        <source>Capturing is in progress. Wait</source>
        <translation>Идёт съёмка. Подождите</translation>
    </message>
    <message>
        <source>Not connected. Cannot capture</source>
        <translation>Нет подключения. Съёмка невозможна</translation>
    </message>
    <message>
        <source>Saving captured frame at the moment. Please wait</source>
        <translation>Снятый кадр сейчас сохраняется. Подождите</translation>
    </message>
    <message>
        <source>Not supported file extention</source>
        <translation>Расширение файла не поддерживается</translation>
    </message>
    <message>
        <source>Error saving image to </source>
        <translation>Ошибка сохранения изображения в </translation>
    </message>
</context>
</TS>
