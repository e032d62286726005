<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>VideoPane</name>
    <message>
        <source>Contents of '%1' folder</source>
        <translation>Содержимое папки «%1»</translation>
    </message>
    <message>
        <source>Reload files list</source>
        <translation>Обновить список файлов</translation>
    </message>
    <message>
        <source>No video files</source>
        <translation>Нет видеофайлов</translation>
    </message>
</context>
</TS>
