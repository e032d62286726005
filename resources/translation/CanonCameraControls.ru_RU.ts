<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CanonCameraControls</name>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Daylight</source>
        <translation>Дневной свет</translation>
    </message>
    <message>
        <source>Cloudy</source>
        <translation>Облачно</translation>
    </message>
    <message>
        <source>Tungsten</source>
        <translation>Лампы накаливания</translation>
    </message>
    <message>
        <source>Fluorescent</source>
        <translation>Лампы дневного света</translation>
    </message>
    <message>
        <source>Strobe</source>
        <translation>Вспышка</translation>
    </message>
    <message>
        <source>WhitePaper</source>
        <translation>По белому листу</translation>
    </message>
    <message>
        <source>ColorTemp</source>
        <translation>Цветовая температура</translation>
    </message>
    <message>
        <source>Shade</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Rotate 180</source>
        <translation>Повернуть на 180</translation>
    </message>
    <message>
        <source>Save cropped</source>
        <translation>Сохранять обрезанным</translation>
    </message>
    <message>
        <source>Crop captured image to specified frame size</source>
        <translation>Обрезать снятый кадр до заданного размера</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Серый</translation>
    </message>
    <message>
        <source>Anti-alias</source>
        <translation>Сглаживание</translation>
    </message>
    <message>
        <source>Shooting mode</source>
        <translation>Режим съёмки</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Батарея</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Save frame as</source>
        <translation>Сохранять кадр как</translation>
    </message>
    <message>
        <source>Kelvora will process RAW and save JPEG with 100% quality</source>
        <translation>Kelvora обработает RAW и сохранит JPEG с качеством 100%</translation>
    </message>
    <message>
        <source>Kelvora will process RAW and save JPEG and TIFF in subfolder</source>
        <translation>Kelvora обработает RAW и сохранит JPEG, а TIFF — во вложенную папку</translation>
    </message>
    <message>
        <source>White balance</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>Shutter speed</source>
        <translation>Выдержка</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>ISO speed</source>
        <translation>Светочувствительность ISO</translation>
    </message>
    <message>
        <source>AV</source>
        <translation>AV</translation>
    </message>
    <message>
        <source>Aperture value</source>
        <translation>Диафрагма</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Увеличение</translation>
    </message>
    <message>
        <source>Entire screen visible</source>
        <translation>Виден весь экран</translation>
    </message>
    <message>
        <source>Zoom ratio x5</source>
        <translation>Увеличение x5</translation>
    </message>
    <message>
        <source>Zoom ratio x10 (if supported by your camera)</source>
        <translation>Увеличение x10 (если поддерживается камерой)</translation>
    </message>
    <message>
        <source>DOF</source>
        <translation>ГРИП</translation>
    </message>
    <message>
        <source>Depth of field</source>
        <translation>Глубина резкости</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Фокус</translation>
    </message>
    <message>
        <source>Set focus mode switch of the lens to AF to enable these controls</source>
        <translation>Переведите переключатель фокусировки объектива в AF, чтобы включить эти кнопки</translation>
    </message>
    <message>
        <source>AF mode</source>
        <translation>Режим AF</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Мин.</translation>
    </message>
    <message>
        <source>Set FPS to Min to reduce CPU usage</source>
        <translation>Установите FPS на Мин., чтобы снизить нагрузку на процессор</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>Средн.</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс.</translation>
    </message>
    <message>
        <source>Camera Firmware Version</source>
        <translation>Версия прошивки камеры</translation>
    </message>
    <message>
        <source>Recommended shooting mode: M</source>
        <translation>Рекомендуемый режим съёмки: M</translation>
    </message>
</context>
</TS>
