<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>WebCameraControls</name>
    <message>
        <source>Resolution</source>
        <translation>Разрешение</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштабировать</translation>
    </message>
    <message>
        <source>Center image</source>
        <translation>Центрировать изображение</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>Повернуть на 180</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Anti-alias</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Save cropped</source>
        <translation>Сохранять обрезанным</translation>
    </message>
    <message>
        <source>Crop captured image to specified frame size</source>
        <translation>Обрезать снятый кадр до заданного размера</translation>
    </message>
</context>
</TS>
