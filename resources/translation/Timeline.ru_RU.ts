<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Timeline</name>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Add single frames, sequences or video</source>
        <translation>Добавить отдельные кадры, последовательности или видео</translation>
    </message>
    <message>
        <source>To Captured</source>
        <translation>В снятые</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Кадры</translation>
    </message>
    <message>
        <source>Add one or more frames</source>
        <translation>Добавить один или несколько кадров</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>Последовательность</translation>
    </message>
    <message>
        <source>Add frames using single file name as a mask</source>
        <translation>Добавить кадры, используя имя одного файла как маску</translation>
    </message>
    <message>
        <source>To Reference</source>
        <translation>В референсы</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Проект</translation>
    </message>
    <message>
        <source>Import frames from another project</source>
        <translation>Импортировать кадры из другого проекта</translation>
    </message>
    <message>
        <source>Empty frame</source>
        <translation>Пустой кадр</translation>
    </message>
    <message>
        <source>Add empty frame</source>
        <translation>Добавить пустой кадр</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Clear frame contents</source>
        <translation>Очистить содержимое кадров</translation>
    </message>
    <message>
        <source>Captured</source>
        <translation>Снятые</translation>
    </message>
    <message>
        <source>Clear captured</source>
        <translation>Очистить снятые</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Референс</translation>
    </message>
    <message>
        <source>Clear reference</source>
        <translation>Очистить референсы</translation>
    </message>
    <message>
        <source>Cleanup all</source>
        <translation>Очистить всё</translation>
    </message>
    <message>
        <source>Cleanup frame</source>
        <translation>Очистить кадр</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дублировать</translation>
    </message>
    <message>
        <source>[Ctrl + D]</source>
        <translation>[Ctrl + D]</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Количество</translation>
    </message>
    <message numerus="yes">
        <source>Insert %n duplicates</source>
        <translation>
            <numerusform>Вставить %n дубликат</numerusform>
            <numerusform>Вставить %n дубликата</numerusform>
            <numerusform>Вставить %n дубликатов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Insert %n duplicate</source>
        <translation>
            <numerusform>Вставить %n дубликат</numerusform>
            <numerusform>Вставить %n дубликата</numerusform>
            <numerusform>Вставить %n дубликатов</numerusform>
        </translation>
    </message>
    <message>
        <source>Insert specified quantity of duplicates for each selected frame</source>
        <translation>Вставить заданное число дубликатов каждого выбранного кадра</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Переместить</translation>
    </message>
    <message>
        <source>Move selected frames to position after current frame</source>
        <translation>Переместить выбранные кадры за текущий кадр</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Delete selected frames. Right click to cancel deletion</source>
        <translation>Удалить выбранные кадры. Правый щелчок отменяет удаление</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>[Esc]</source>
        <translation>[Esc]</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Всего</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Выбрано</translation>
    </message>
    <message>
        <source>Mirror selected frames</source>
        <translation>Отразить выбранные кадры</translation>
    </message>
    <message>
        <source>Mirror current frame</source>
        <translation>Отразить текущий кадр</translation>
    </message>
    <message>
        <source>Current frame info</source>
        <translation>Сведения о текущем кадре</translation>
    </message>
    <message>
        <source>Update static frames indication</source>
        <translation>Обновить отметки статичных кадров</translation>
    </message>
    <message>
        <source>Show both Captured and Reference frames</source>
        <translation>Показывать снятые и референсные кадры</translation>
    </message>
    <message>
        <source>Show Captured fames only</source>
        <translation>Показывать только снятые кадры</translation>
    </message>
    <message>
        <source>Project has no frames</source>
        <translation>В проекте нет кадров</translation>
    </message>
    <message>
        <source>No project. Create or load project to capture, add, remove or modify frames</source>
        <translation>Нет проекта. Создайте или откройте проект, чтобы снимать, добавлять, удалять или изменять кадры</translation>
    </message>
    <message>
        <source>Range</source>
        <translation>Диапазон</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Часы</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Минуты</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Секунды</translation>
    </message>
    <message>
        <source>Auto-extend</source>
        <translation>Авторасширение</translation>
    </message>
    <message>
        <source>Extend range automatically, when new frames added</source>
        <translation>Расширять диапазон автоматически при добавлении кадров</translation>
    </message>
</context>
</TS>
