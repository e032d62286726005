<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KeyShortcuts</name>
    <message>
        <source>OrvanRobot is running. Cannot close dialog</source>
        <translation>OrvanRobot работает. Нельзя закрыть диалог</translation>
    </message>
    <message>
        <source>Cannot enable Time-lapse photography tool. Flip-Flop is running</source>
        <translation>Нельзя включить интервальную съёмку: работает флип-флоп</translation>
    </message>
</context>
</TS>
