<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>OrvanRobot</name>
    <message>
        <source>Bitrate is too low</source>
        <translation>Слишком низкий битрейт</translation>
    </message>
    <message>
        <source>Cannot copy '%1'' to '%2'</source>
        <translation>Не удаётся скопировать '%1'' в '%2'</translation>
    </message>
    <message>
        <source>Cannot load '%1'</source>
        <translation>Не удаётся загрузить '%1'</translation>
    </message>
    <message>
        <source>Cannot load</source>
        <translation>Не удаётся загрузить</translation>
    </message>
    <message>
        <source>Cannot save thumbnail '%1'</source>
        <translation>Не удаётся сохранить миниатюру '%1'</translation>
    </message>
    <message>
        <source>Creating thumbs: Target dir is not specified</source>
        <translation>Создание миниатюр: не указана папка назначения</translation>
    </message>
    <message>
        <source>Destination folder is the same as the source folder</source>
        <translation>Папка назначения совпадает с исходной папкой</translation>
    </message>
    <message>
        <source>Encoder error</source>
        <translation>Ошибка кодировщика</translation>
    </message>
    <message>
        <source>Error drawing timecode</source>
        <translation>Ошибка вывода тайм-кода</translation>
    </message>
    <message>
        <source>Export images</source>
        <translation>Экспорт изображений</translation>
    </message>
    <message>
        <source>Export path is empty</source>
        <translation>Не указан путь экспорта</translation>
    </message>
    <message>
        <source>Export: Target dir does not exist or is not readable %1</source>
        <translation>Экспорт: папка назначения не существует или недоступна для чтения %1</translation>
    </message>
    <message>
        <source>FPS is too low</source>
        <translation>Слишком низкая частота кадров</translation>
    </message>
    <message>
        <source>Failed to save %1</source>
        <translation>Не удалось сохранить %1</translation>
    </message>
    <message>
        <source>Frame #%1 has no captured image</source>
        <translation>У кадра №%1 нет снятого изображения</translation>
    </message>
    <message>
        <source>Frame #%1 is out of range</source>
        <translation>Кадр №%1 вне диапазона</translation>
    </message>
    <message>
        <source>Frame size: %1x%2</source>
        <translation>Размер кадра: %1x%2</translation>
    </message>
    <message>
        <source>Image #%1 is smaller than should be.</source>
        <translation>Изображение №%1 меньше, чем должно быть.</translation>
    </message>
    <message>
        <source>Image %1 size is 0x0</source>
        <translation>Размер изображения %1 равен 0x0</translation>
    </message>
    <message>
        <source>Image '%1' does not exists, is not a file or is not readable</source>
        <translation>Изображение '%1' не существует, не является файлом или недоступно для чтения</translation>
    </message>
    <message>
        <source>Import images (copy source image)</source>
        <translation>Импорт изображений (копирование исходного изображения)</translation>
    </message>
    <message>
        <source>Import images (render thumb)</source>
        <translation>Импорт изображений (создание миниатюры)</translation>
    </message>
    <message>
        <source>Import images (save thumb)</source>
        <translation>Импорт изображений (сохранение миниатюры)</translation>
    </message>
    <message>
        <source>Import images</source>
        <translation>Импорт изображений</translation>
    </message>
    <message>
        <source>Layer: %1</source>
        <translation>Слой: %1</translation>
    </message>
    <message>
        <source>Minimum frame size is %1x%2</source>
        <translation>Минимальный размер кадра %1x%2</translation>
    </message>
    <message>
        <source>Produced image size: %1x%2</source>
        <translation>Размер полученного изображения: %1x%2</translation>
    </message>
    <message>
        <source>Render video</source>
        <translation>Рендер видео</translation>
    </message>
    <message>
        <source>Robot stopped</source>
        <translation>Робот остановлен</translation>
    </message>
    <message>
        <source>Scene: %1</source>
        <translation>Сцена: %1</translation>
    </message>
    <message>
        <source>Skipping image</source>
        <translation>Изображение пропущено</translation>
    </message>
    <message>
        <source>The play range %1-%2 holds no frames</source>
        <translation>В диапазоне воспроизведения %1-%2 нет кадров</translation>
    </message>
    <message>
        <source>Cannot write the video file %1</source>
        <translation>Не удаётся записать видеофайл %1</translation>
    </message>
</context>
</TS>
