<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>WebFrame</name>
    <message>
        <source>Exposure sheet</source>
        <translation>Экспозиционный лист</translation>
    </message>
    <message>
        <source>Docs</source>
        <translation>Документация</translation>
    </message>
    <message>
        <source>Exposure sheet preview</source>
        <translation>Просмотр экспозиционного листа</translation>
    </message>
    <message>
        <source>User documentation</source>
        <translation>Руководство пользователя</translation>
    </message>
    <message>
        <source>Reload page</source>
        <translation>Обновить страницу</translation>
    </message>
    <message>
        <source>Go to Docs home page</source>
        <translation>На главную страницу документации</translation>
    </message>
    <message>
        <source>Generate exposure sheet for current project and view it in the webbrowser window</source>
        <translation>Создать экспозиционный лист текущего проекта и показать его в окне браузера</translation>
    </message>
    <message>
        <source>Show exposure sheet in file browser</source>
        <translation>Показать экспозиционный лист в файловом менеджере</translation>
    </message>
    <message>
        <source>Print page</source>
        <translation>Печать страницы</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Сохранить как PDF</translation>
    </message>
    <message>
        <source>Show last saved PDF in file browser</source>
        <translation>Показать последний сохранённый PDF в файловом менеджере</translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation>Добавить закладку</translation>
    </message>
    <message>
        <source>Add current page to list of bookmarks</source>
        <translation>Добавить текущую страницу в список закладок</translation>
    </message>
    <message>
        <source>No bookmarks</source>
        <translation>Нет закладок</translation>
    </message>
</context>
</TS>
