<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>NumberInput3</name>
    <message>
        <source>Press Enter to set value</source>
        <translation>Нажмите Enter, чтобы установить значение</translation>
    </message>
    <message>
        <source>Use Left or Right Arrow keys to increase and decrease value</source>
        <translation>Клавиши «влево» и «вправо» уменьшают и увеличивают значение</translation>
    </message>
</context>
</TS>
