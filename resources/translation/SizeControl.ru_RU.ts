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
</context>
</TS>
