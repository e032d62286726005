<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Display</name>
    <message>
        <source>Disconnect camera</source>
        <translation>Отключить камеру</translation>
    </message>
    <message>
        <source>Show camera settings</source>
        <translation>Показать настройки камеры</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Captured</source>
        <translation>Снятый</translation>
    </message>
    <message>
        <source>Image size</source>
        <translation>Размер изображения</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Референс</translation>
    </message>
    <message>
        <source>Live View</source>
        <translation>Живой вид</translation>
    </message>
    <message>
        <source>Camera resolution</source>
        <translation>Разрешение камеры</translation>
    </message>
    <message>
        <source>Displayed size</source>
        <translation>Отображаемый размер</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Frames per Second</source>
        <translation>Кадров в секунду</translation>
    </message>
</context>
</TS>
