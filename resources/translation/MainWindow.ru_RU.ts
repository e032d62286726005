<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>DSLR</source>
        <translation>Зеркальная камера</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Веб-камера</translation>
    </message>
    <message>
        <source>Only one processor core is available. It does not allow the program to work properly.</source>
        <translation>Доступно только одно ядро процессора. Программа не сможет работать правильно.</translation>
    </message>
    <message>
        <source>Open Project...</source>
        <translation>Открыть проект...</translation>
    </message>
    <message>
        <source>Open video...</source>
        <translation>Открыть видео...</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Выберите папку для вывода</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>User Documentation for </source>
        <translation>Руководство пользователя для </translation>
    </message>
    <message>
        <source>Lightbox window</source>
        <translation>Окно лайтбокса</translation>
    </message>
    <message>
        <source>Select one or more files</source>
        <translation>Выберите один или несколько файлов</translation>
    </message>
    <message>
        <source>Cannot import project to itself</source>
        <translation>Нельзя импортировать проект в самого себя</translation>
    </message>
    <message>
        <source>The project has no frames to import</source>
        <translation>В проекте нет кадров для импорта</translation>
    </message>
    <message>
        <source>Copy frames...</source>
        <translation>Копирование кадров...</translation>
    </message>
</context>
</TS>
