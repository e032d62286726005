<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CanonCameraWindow</name>
    <message>
        <source>Taking a picture. Please wait</source>
        <translation>Идёт съёмка. Подождите</translation>
    </message>
</context>
</TS>
