<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>RenderPane</name>
    <message>
        <source>Exposure sheet</source>
        <translation>Экспозиционный лист</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Кадр</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>Фаза</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Тайминг</translation>
    </message>
    <message>
        <source>Display area</source>
        <translation>Область показа</translation>
    </message>
    <message>
        <source>Frame size larger than the current display area</source>
        <translation>Размер кадра больше текущей области показа</translation>
    </message>
    <message>
        <source>Fit into the available space</source>
        <translation>Вписать в доступное место</translation>
    </message>
    <message>
        <source>RAM Preview source</source>
        <translation>Источник просмотра из памяти</translation>
    </message>
    <message>
        <source>Captured</source>
        <translation>Снятые</translation>
    </message>
    <message>
        <source>Show Captured frames in Ram-preview</source>
        <translation>Показывать снятые кадры в просмотре из памяти</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>Референс</translation>
    </message>
    <message>
        <source>Show Reference frames in Ram-preview</source>
        <translation>Показывать референсные кадры в просмотре из памяти</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Кэш</translation>
    </message>
    <message>
        <source>Clear cache</source>
        <translation>Очистить кэш</translation>
    </message>
    <message>
        <source>Approx. fps</source>
        <translation>Прибл. к/с</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Play direction</source>
        <translation>Направление воспроизведения</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Pendulum mode</source>
        <translation>Режим маятника</translation>
    </message>
    <message>
        <source>Caching...</source>
        <translation>Кэширование...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Press Spacebar to start/stop</source>
        <translation>Пробел запускает и останавливает</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Create video from specified range of frames</source>
        <translation>Создать видео из заданного диапазона кадров</translation>
    </message>
    <message>
        <source>HTML5 Video - OGG/OGV video format</source>
        <translation>Видео HTML5 — формат OGG/OGV</translation>
    </message>
    <message>
        <source>HTML5 Video - WebM video format</source>
        <translation>Видео HTML5 — формат WebM</translation>
    </message>
    <message>
        <source>HTML5 Animation - WebP image format</source>
        <translation>Анимация HTML5 — формат изображений WebP</translation>
    </message>
    <message>
        <source>No compression, large file</source>
        <translation>Без сжатия, большой файл</translation>
    </message>
    <message>
        <source>Encoding...</source>
        <translation>Кодирование...</translation>
    </message>
    <message>
        <source>Encode video</source>
        <translation>Кодировать видео</translation>
    </message>
    <message>
        <source>kb/s</source>
        <translation>кбит/с</translation>
    </message>
    <message>
        <source>Frame export policy</source>
        <translation>Правило вывода кадров</translation>
    </message>
    <message>
        <source>When image size is not equal to frame size Kelvora will:</source>
        <translation>Если размер изображения не равен размеру кадра, Kelvora должна:</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>Растянуть</translation>
    </message>
    <message>
        <source>Stretch captured images to fit frame size</source>
        <translation>Растягивать снятые изображения по размеру кадра</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Обрезать</translation>
    </message>
    <message>
        <source>Crop captured images to specified frame size</source>
        <translation>Обрезать снятые изображения по заданному размеру кадра</translation>
    </message>
    <message>
        <source>Timecode</source>
        <translation>Тайм-код</translation>
    </message>
    <message>
        <source>Render timecode</source>
        <translation>Выводить тайм-код</translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation>Секвенция</translation>
    </message>
    <message>
        <source>Export captured frames to a sequence</source>
        <translation>Экспортировать снятые кадры в последовательность</translation>
    </message>
    <message>
        <source>All frames</source>
        <translation>Все кадры</translation>
    </message>
    <message>
        <source>Export all frames</source>
        <translation>Экспортировать все кадры</translation>
    </message>
    <message>
        <source>In range</source>
        <translation>В диапазоне</translation>
    </message>
    <message>
        <source>Export frames in range from %1 to %2 (%3)</source>
        <translation>Экспортировать кадры диапазона с %1 по %2 (%3)</translation>
    </message>
    <message>
        <source>Export as PNG</source>
        <translation>Экспорт в PNG</translation>
    </message>
    <message>
        <source>Export as JPEG</source>
        <translation>Экспорт в JPEG</translation>
    </message>
    <message>
        <source>Export as TIFF</source>
        <translation>Экспорт в TIFF</translation>
    </message>
    <message>
        <source>Export as WEBP with 100% quality</source>
        <translation>Экспорт в WEBP с качеством 100%</translation>
    </message>
    <message>
        <source>Crop captured image to frame size</source>
        <translation>Обрезать снятое изображение по размеру кадра</translation>
    </message>
    <message>
        <source>Transliterate Cyrillic to Latin file names</source>
        <translation>Транслитерировать кириллицу в именах файлов</translation>
    </message>
</context>
</TS>
