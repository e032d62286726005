<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CaptureDeviceSwitch</name>
    <message>
        <source>Device type to be connected</source>
        <translation>Тип подключаемого устройства</translation>
    </message>
    <message>
        <source>DSLR cameras</source>
        <translation>Зеркальные камеры</translation>
    </message>
    <message>
        <source>Enable connection to DSLR cameras</source>
        <translation>Включить подключение зеркальных камер</translation>
    </message>
    <message>
        <source>Webcameras</source>
        <translation>Веб-камеры</translation>
    </message>
    <message>
        <source>Enable connection to webcameras</source>
        <translation>Включить подключение веб-камер</translation>
    </message>
</context>
</TS>
