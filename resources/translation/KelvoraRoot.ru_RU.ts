<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>KelvoraRoot</name>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>Робот</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Time-lapse photography</source>
        <translation>Интервальная съёмка</translation>
    </message>
    <message>
        <source>VideoPlayer</source>
        <translation>Видеоплеер</translation>
    </message>
    <message>
        <source>#</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Undefined</source>
        <translation>Не определено</translation>
    </message>
    <message>
        <source>web camera</source>
        <translation>веб-камера</translation>
    </message>
    <message>
        <source>Canon EOS camera</source>
        <translation>камера Canon EOS</translation>
    </message>
    <message>
        <source>Project loaded</source>
        <translation>Проект загружен</translation>
    </message>
    <message>
        <source>Project file not found</source>
        <translation>Файл проекта не найден</translation>
    </message>
    <message>
        <source>Project already loaded</source>
        <translation>Проект уже загружен</translation>
    </message>
    <message>
        <source>Exposure sheet not changed</source>
        <translation>Экспозиционный лист не изменился</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Съёмка</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Монтаж</translation>
    </message>
    <message>
        <source>Timing. Export video. Export sequence of frames</source>
        <translation>Монтаж. Экспорт видео. Экспорт последовательности кадров</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>Video playback</source>
        <translation>Просмотр видео</translation>
    </message>
    <message>
        <source>Web</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>User Documentation. View or print Exposure sheet</source>
        <translation>Документация пользователя. Просмотр и печать экспозиционного листа</translation>
    </message>
    <message>
        <source>Maximize preview</source>
        <translation>Развернуть просмотр</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Полноэкранный режим</translation>
    </message>
    <message>
        <source>Save project</source>
        <translation>Сохранить проект</translation>
    </message>
    <message>
        <source>Save project as</source>
        <translation>Сохранить проект как</translation>
    </message>
    <message>
        <source>Open additional window</source>
        <translation>Открыть дополнительное окно</translation>
    </message>
    <message>
        <source>Open lighbox window</source>
        <translation>Открыть окно лайтбокса</translation>
    </message>
    <message>
        <source>Press 'Enter' key to capture</source>
        <translation>Нажмите «Enter» для съёмки кадра</translation>
    </message>
    <message>
        <source>Return to normal state</source>
        <translation>Вернуться в обычный режим</translation>
    </message>
    <message>
        <source>current camera resolution</source>
        <translation>текущее разрешение камеры</translation>
    </message>
    <message>
        <source>captured image size</source>
        <translation>размер снятого кадра</translation>
    </message>
    <message>
        <source>Cancel selection</source>
        <translation>Снять выделение</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Select frame</source>
        <translation>Выделить кадр</translation>
    </message>
    <message>
        <source>Ctrl + Left click</source>
        <translation>Ctrl + щелчок</translation>
    </message>
    <message>
        <source>Select group</source>
        <translation>Выделить группу</translation>
    </message>
    <message>
        <source>Shift + Left click</source>
        <translation>Shift + щелчок</translation>
    </message>
    <message>
        <source>or</source>
        <translation>или</translation>
    </message>
    <message>
        <source>Middle mouse button + drag</source>
        <translation>перетаскивание средней кнопкой</translation>
    </message>
    <message>
        <source>Move frame</source>
        <translation>Переместить кадр</translation>
    </message>
    <message>
        <source>Alt + drag</source>
        <translation>Alt + перетаскивание</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Дублировать</translation>
    </message>
    <message>
        <source>Ctrl + D</source>
        <translation>Ctrl + D</translation>
    </message>
    <message>
        <source>Create new project</source>
        <translation>Создать новый проект</translation>
    </message>
    <message>
        <source>Open project file</source>
        <translation>Открыть файл проекта</translation>
    </message>
    <message>
        <source>Recent projects</source>
        <translation>Недавние проекты</translation>
    </message>
    <message>
        <source>Cleanup project</source>
        <translation>Очистить проект</translation>
    </message>
    <message>
        <source>Delete all frames (image files) in project folder which not listed in project</source>
        <translation>Удалить из папки проекта все кадры (файлы изображений), которых нет в проекте</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>Loading...</source>
        <translation>Загрузка...</translation>
    </message>
</context>
</TS>
