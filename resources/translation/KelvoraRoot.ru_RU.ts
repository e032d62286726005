<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KelvoraRoot</name>
    <message>
        <source>Frames: %1</source>
        <translation>Кадров: %1</translation>
    </message>
</context>
</TS>
