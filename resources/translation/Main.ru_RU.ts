<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Ek</name>
    <message>
        <source>Images</source>
        <translation>Изображения</translation>
    </message>
    <message>
        <source>project files</source>
        <translation>файлы проекта</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>Video files</source>
        <translation>Видеофайлы</translation>
    </message>
    <message>
        <source>Audio files</source>
        <translation>Аудиофайлы</translation>
    </message>
    <message>
        <source>PDF files</source>
        <translation>Файлы PDF</translation>
    </message>
    <message>
        <source>HTML files</source>
        <translation>Файлы HTML</translation>
    </message>
</context>
</TS>
