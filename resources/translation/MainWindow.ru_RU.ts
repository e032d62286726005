<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Page not found: %1</source>
        <translation>Страница не найдена: %1</translation>
    </message>
    <message>
        <source>One Print Dialog is already opeded %1</source>
        <translation>Один диалог печати уже открыт %1</translation>
    </message>
    <message>
        <source>Path %1 is not valid or is not local</source>
        <translation>Путь %1 неверен или не локален</translation>
    </message>
    <message>
        <source>Print Document</source>
        <translation>Печать документа</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Сохранить как PDF</translation>
    </message>
    <message>
        <source>Save exposure sheet</source>
        <translation>Сохранить экспозиционный лист</translation>
    </message>
    <message>
        <source>Export exposure sheet</source>
        <translation>Экспорт экспозиционного листа</translation>
    </message>
    <message>
        <source>Exposure sheet</source>
        <translation>Экспозиционный лист</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Фильм</translation>
    </message>
    <message>
        <source>Director</source>
        <translation>Режиссёр</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>Project has no frames</source>
        <translation>В проекте нет кадров</translation>
    </message>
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
</context>
</TS>
