<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QVideoEncoder</name>
    <message>
        <source>Error allocating format context</source>
        <translation>Ошибка выделения контекста формата</translation>
    </message>
    <message>
        <source>Video codec not found</source>
        <translation>Видеокодек не найден</translation>
    </message>
    <message>
        <source>Audio codec not found</source>
        <translation>Аудиокодек не найден</translation>
    </message>
    <message>
        <source>Can't allocate memory for output bitstream</source>
        <translation>Не удаётся выделить память для выходного потока</translation>
    </message>
    <message>
        <source>Invalid size. Size must be a multiple of 8</source>
        <translation>Недопустимый размер. Размер должен быть кратен 8</translation>
    </message>
    <message>
        <source>Could not open '%1'
</source>
        <translation>Не удаётся открыть '%1'
</translation>
    </message>
    <message>
        <source>Error occurred when opening output file</source>
        <translation>Ошибка при открытии выходного файла</translation>
    </message>
</context>
</TS>
