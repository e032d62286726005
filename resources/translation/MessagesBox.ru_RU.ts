<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MessagesBox</name>
    <message>
        <source>Clean messages</source>
        <translation>Очистить сообщения</translation>
    </message>
</context>
</TS>
