<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ButtonShowVideoDir</name>
    <message>
        <source>Show '%1' folder</source>
        <translation>Показать папку «%1»</translation>
    </message>
    <message>
        <source>Show '%1' folder in file browser</source>
        <translation>Показать папку «%1» в файловом менеджере</translation>
    </message>
</context>
</TS>
