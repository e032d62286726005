<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QRamPreview</name>
    <message>
        <source>RAM Preview</source>
        <translation>Просмотр из памяти</translation>
    </message>
    <message>
        <source>Need caching</source>
        <translation>Нужно кэширование</translation>
    </message>
    <message>
        <source>Caching</source>
        <translation>Кэширование</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Размер кадра</translation>
    </message>
    <message>
        <source>Displayed size</source>
        <translation>Показанный размер</translation>
    </message>
</context>
</TS>
