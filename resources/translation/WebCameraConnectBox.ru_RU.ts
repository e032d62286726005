<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>WebCameraConnectBox</name>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Отключить</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Подключить</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Отключить устройство</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Подключить устройство</translation>
    </message>
    <message>
        <source>Device index. Change it to connect to different device</source>
        <translation>Номер устройства. Измените его, чтобы подключить другое устройство</translation>
    </message>
    <message>
        <source>FireWire</source>
        <translation>FireWire</translation>
    </message>
    <message>
        <source>Set device index to connect via FireWire (IEEE 1394)</source>
        <translation>Задать номер устройства для подключения через FireWire (IEEE 1394)</translation>
    </message>
    <message>
        <source>List of available USB devices. Select one and click Connect</source>
        <translation>Список доступных USB-устройств. Выберите одно и нажмите «Подключить»</translation>
    </message>
    <message>
        <source>Update list</source>
        <translation>Обновить список</translation>
    </message>
</context>
</TS>
