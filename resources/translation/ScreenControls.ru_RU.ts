<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ScreenControls</name>
    <message>
        <source>Frame size %1x%2 is larger than the %3 %4x%5</source>
        <translation>Размер кадра %1x%2 больше, чем %3 %4x%5</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Размер кадра</translation>
    </message>
    <message>
        <source>Frames per second</source>
        <translation>Кадров в секунду</translation>
    </message>
    <message>
        <source>Sight</source>
        <translation>Прицел</translation>
    </message>
    <message>
        <source>Frame border</source>
        <translation>Рамка кадра</translation>
    </message>
    <message>
        <source>Margins</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>Click to set opacity of margins</source>
        <translation>Нажмите, чтобы задать непрозрачность полей</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Сетка</translation>
    </message>
    <message>
        <source>Grid step</source>
        <translation>Шаг сетки</translation>
    </message>
    <message>
        <source>Toggle display info</source>
        <translation>Показать или скрыть сведения</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Browse for video files</source>
        <translation>Выбрать видеофайлы</translation>
    </message>
</context>
</TS>
