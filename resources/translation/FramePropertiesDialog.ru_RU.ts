<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>FramePropertiesDialog</name>
    <message>
        <source>Image is missing</source>
        <translation>Изображение отсутствует</translation>
    </message>
    <message>
        <source>Frame info</source>
        <translation>Информация о кадре</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>Нет данных</translation>
    </message>
</context>
</TS>
