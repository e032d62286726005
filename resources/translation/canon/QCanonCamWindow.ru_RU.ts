<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>QCanonCamWindow</name>
    <message>
        <source>Looking for connected cameras</source>
        <translation>Поиск подключённых камер</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>The camera is still busy with the previous session. It connects when it is free</source>
        <translation>Камера ещё занята предыдущим сеансом. Подключение начнётся, когда она освободится</translation>
    </message>
    <message>
        <source>Failed to initialize LiveView. Probably your camera does not support this feature</source>
        <translation>Не удалось запустить LiveView. Возможно, ваша камера не поддерживает эту функцию</translation>
    </message>
    <message>
        <source>Camera not present, not connected or not supported. Check hardware connection</source>
        <translation>Камера отсутствует, не подключена или не поддерживается. Проверьте подключение</translation>
    </message>
    <message>
        <source>No connection with camera</source>
        <translation>Нет связи с камерой</translation>
    </message>
    <message>
        <source>AE mode is invalid</source>
        <translation>Недопустимый режим съёмки</translation>
    </message>
    <message>
        <source>Failed to receive image from camera</source>
        <translation>Не удалось получить снимок с камеры</translation>
    </message>
    <message>
        <source>The picture could not be written to the disk: %1</source>
        <translation>Не удалось записать снимок на диск: %1</translation>
    </message>
</context>
</TS>
