<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>ChangesWillTakeEffect</name>
    <message>
        <source>Changes will take effect the next time you start Kelvora</source>
        <translation>Изменения вступят в силу при следующем запуске Kelvora</translation>
    </message>
</context>
</TS>
