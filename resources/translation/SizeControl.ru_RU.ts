<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>SizeControl</name>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Click to set fixed size ratio</source>
        <translation>Нажмите, чтобы зафиксировать соотношение сторон</translation>
    </message>
    <message>
        <source>Turn off fixed ratio</source>
        <translation>Отключить фиксированное соотношение сторон</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>Высокая чёткость (HD)</translation>
    </message>
    <message>
        <source>TV, Video</source>
        <translation>Телевидение, видео</translation>
    </message>
    <message>
        <source>35 mm</source>
        <translation>Киноплёнка 35 мм</translation>
    </message>
    <message>
        <source>Widescreen</source>
        <translation>Широкий экран</translation>
    </message>
    <message>
        <source>Sinemascope</source>
        <translation>Синемаскоп</translation>
    </message>
</context>
</TS>
