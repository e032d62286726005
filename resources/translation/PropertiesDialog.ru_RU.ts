<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>PropertiesDialog</name>
    <message>
        <source>Project properties</source>
        <translation>Свойства проекта</translation>
    </message>
    <message>
        <source>Application settings</source>
        <translation>Настройки программы</translation>
    </message>
    <message>
        <source>Interface language</source>
        <translation>Язык интерфейса</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Autosave</source>
        <translation>Автосохранение</translation>
    </message>
    <message>
        <source>Disable autosave</source>
        <translation>Выключить автосохранение</translation>
    </message>
    <message>
        <source>Enable autosave</source>
        <translation>Включить автосохранение</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>min.</source>
        <translation>мин.</translation>
    </message>
    <message>
        <source>Show tooltips</source>
        <translation>Показывать подсказки</translation>
    </message>
    <message>
        <source>Disable Tooltips</source>
        <translation>Выключить подсказки</translation>
    </message>
    <message>
        <source>Enable Tooltips</source>
        <translation>Включить подсказки</translation>
    </message>
    <message>
        <source>Lightbox window displays</source>
        <translation>Окно лайтбокса показывает</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Референс</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Delete all frames (image files) in project folder which not listed in project</source>
        <translation>Удалить все кадры (файлы изображений) в папке проекта, которых нет в проекте</translation>
    </message>
    <message>
        <source>Cleanup project</source>
        <translation>Очистить проект</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>Surname</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Middle name</source>
        <translation>Отчество</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Фильм</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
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
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <source>First frame index</source>
        <translation>Номер первого кадра</translation>
    </message>
    <message>
        <source>About this software</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Save and close</source>
        <translation>Сохранить и закрыть</translation>
    </message>
</context>
</TS>
