<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>FileInfoItem</name>
    <message>
        <source>Kb</source>
        <translation>Кб</translation>
    </message>
    <message>
        <source>Mb</source>
        <translation>Мб</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Кадров</translation>
    </message>
    <message>
        <source>Frame size</source>
        <translation>Размер кадра</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Find this file in folder</source>
        <translation>Показать этот файл в папке</translation>
    </message>
    <message>
        <source>Confirm deletion. Right Click to cancel</source>
        <translation>Подтвердите удаление. Правый щелчок — отмена</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Удалить файл</translation>
    </message>
</context>
</TS>
