<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CaptureControlsPane</name>
    <message>
        <source>Auto capture</source>
        <translation>Автосъёмка</translation>
    </message>
    <message>
        <source>Loop single (Flip-flop)</source>
        <translation>Мигание кадра</translation>
    </message>
    <message>
        <source>Onionskin</source>
        <translation>Калька</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Past</source>
        <translation>Прошлые</translation>
    </message>
    <message>
        <source>Future</source>
        <translation>Будущие</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Capture mode</source>
        <translation>Режим съёмки кадра</translation>
    </message>
    <message>
        <source>Replace current frame</source>
        <translation>Заменить текущий кадр</translation>
    </message>
    <message>
        <source>Add new frame</source>
        <translation>Добавить новый кадр</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Снять</translation>
    </message>
    <message>
        <source>Capture frame</source>
        <translation>Снять кадр</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Префикс</translation>
    </message>
    <message>
        <source>Prefix enabled</source>
        <translation>Префикс включён</translation>
    </message>
    <message>
        <source>Prefix disabled</source>
        <translation>Префикс выключен</translation>
    </message>
    <message>
        <source>Add the following prefix to names of captured frames</source>
        <translation>Добавлять этот префикс к именам снятых кадров</translation>
    </message>
    <message>
        <source>Time-lapse</source>
        <translation>Интервальная съёмка</translation>
    </message>
</context>
</TS>
