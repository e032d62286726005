<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutAndProperties</name>
    <message>
        <source>Show project in file browser</source>
        <translation>Показать проект в файловом менеджере</translation>
    </message>
    <message>
        <source>Properties and Settings</source>
        <translation>Свойства и настройки</translation>
    </message>
</context>
</TS>
