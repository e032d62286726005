<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>SequenceExportBox</name>
    <message>
        <source>Export sequence</source>
        <translation>Экспорт последовательности</translation>
    </message>
    <message>
        <source>Export as JPEG</source>
        <translation>Экспорт в JPEG</translation>
    </message>
    <message>
        <source>Export as WEBP with 100% quality</source>
        <translation>Экспорт в WEBP с качеством 100%</translation>
    </message>
    <message>
        <source>Show output folder</source>
        <translation>Показать папку вывода</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Выбрать папку вывода</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Start export</source>
        <translation>Начать экспорт</translation>
    </message>
    <message>
        <source>Export captured frames</source>
        <translation>Экспортировать снятые кадры</translation>
    </message>
</context>
</TS>
