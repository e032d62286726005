<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>VideoPreview</name>
    <message>
        <source>File '%1' not found</source>
        <translation>Файл «%1» не найден</translation>
    </message>
    <message>
        <source>Video cannot be played due to insufficient permissions</source>
        <translation>Видео не воспроизводится: недостаточно прав</translation>
    </message>
    <message>
        <source>Video cannot be played due to network issues</source>
        <translation>Видео не воспроизводится из-за проблем с сетью</translation>
    </message>
    <message>
        <source>Video format is not supported</source>
        <translation>Формат видео не поддерживается</translation>
    </message>
    <message>
        <source>Video cannot be played due to a problem allocating resources</source>
        <translation>Видео не воспроизводится: не удалось выделить ресурсы</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Размеры</translation>
    </message>
    <message>
        <source>Reload Player</source>
        <translation>Перезапустить проигрыватель</translation>
    </message>
    <message>
        <source>Normal size</source>
        <translation>Обычный размер</translation>
    </message>
    <message>
        <source>Resize to fit</source>
        <translation>Вписать</translation>
    </message>
    <message>
        <source>Player cannot determine video duration. Probably your system is missing some codecs</source>
        <translation>Проигрыватель не может определить длительность видео. Возможно, в системе нет нужных кодеков</translation>
    </message>
    <message>
        <source>Click Play button or press Spacebar</source>
        <translation>Нажмите кнопку воспроизведения или пробел</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Воспроизвести</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Loop</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Toggle sound</source>
        <translation>Звук</translation>
    </message>
</context>
</TS>
