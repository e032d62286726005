<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>MainWindow</name>
    <message>
        <source>Page not found: %1</source>
        <translation>Страница не найдена: %1</translation>
    </message>
    <message>
        <source>No file manager could be started to show %1</source>
        <translation>Не удалось запустить файловый менеджер, чтобы показать %1</translation>
    </message>
    <message>
        <source>One Print Dialog is already opeded %1</source>
        <translation>Один диалог печати уже открыт %1</translation>
    </message>
    <message>
        <source>Path %1 is not valid or is not local</source>
        <translation>Путь %1 неверен или не локален</translation>
    </message>
    <message>
        <source>Print Document</source>
        <translation>Печать документа</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Сохранить как PDF</translation>
    </message>
    <message>
        <source>Save exposure sheet</source>
        <translation>Сохранить экспозиционный лист</translation>
    </message>
    <message>
        <source>Export exposure sheet</source>
        <translation>Экспорт экспозиционного листа</translation>
    </message>
    <message>
        <source>Exposure sheet</source>
        <translation>Экспозиционный лист</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Автор</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Фильм</translation>
    </message>
    <message>
        <source>Director</source>
        <translation>Режиссёр</translation>
    </message>
    <message>
        <source>Scene</source>
        <translation>Сцена</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Страница %1 из %2</translation>
    </message>
    <message>
        <source>Project has no frames</source>
        <translation>В проекте нет кадров</translation>
    </message>
    <message>
        <source>DSLR</source>
        <translation>Зеркальная камера</translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation>Веб-камера</translation>
    </message>
    <message>
        <source>Only one processor core is available. It does not allow the program to work properly.</source>
        <translation>Доступно только одно ядро процессора. Программа не сможет работать правильно.</translation>
    </message>
    <message>
        <source>Open Project...</source>
        <translation>Открыть проект...</translation>
    </message>
    <message>
        <source>Open video...</source>
        <translation>Открыть видео...</translation>
    </message>
    <message>
        <source>Select output folder</source>
        <translation>Выберите папку для вывода</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Предпросмотр</translation>
    </message>
    <message>
        <source>User Documentation for </source>
        <translation>Руководство пользователя для </translation>
    </message>
    <message>
        <source>Lightbox window</source>
        <translation>Окно лайтбокса</translation>
    </message>
    <message>
        <source>Select one or more files</source>
        <translation>Выберите один или несколько файлов</translation>
    </message>
    <message>
        <source>Cannot import project to itself</source>
        <translation>Нельзя импортировать проект в самого себя</translation>
    </message>
    <message>
        <source>The project has no frames to import</source>
        <translation>В проекте нет кадров для импорта</translation>
    </message>
    <message>
        <source>Copy frames...</source>
        <translation>Копирование кадров...</translation>
    </message>
    <message>
        <source>Project file '%1' does not exists</source>
        <translation>Файл проекта «%1» не существует</translation>
    </message>
    <message>
        <source>Project '%1' is not a file</source>
        <translation>Проект «%1» не является файлом</translation>
    </message>
    <message>
        <source>Project file '%1' is not readable</source>
        <translation>Файл проекта «%1» недоступен для чтения</translation>
    </message>
    <message>
        <source>Project file '%1' has unrecognized suffix '%2'</source>
        <translation>У файла проекта «%1» неизвестное расширение «%2»</translation>
    </message>
    <message>
        <source>Project folder '%1' does not exist</source>
        <translation>Папка проекта «%1» не существует</translation>
    </message>
    <message>
        <source>Cannot find project folder '%1'</source>
        <translation>Не удаётся найти папку проекта «%1»</translation>
    </message>
    <message>
        <source> at line %1, column %2</source>
        <translation> в строке %1, столбце %2</translation>
    </message>
    <message>
        <source>Unrecognized project version. Version attribute not found</source>
        <translation>Неизвестная версия проекта. Атрибут версии не найден</translation>
    </message>
    <message>
        <source>Wrong version number for legacy project (%1)</source>
        <translation>Неверный номер версии старого проекта (%1)</translation>
    </message>
    <message>
        <source>Legacy version (%1). Converting...</source>
        <translation>Старая версия (%1). Преобразование...</translation>
    </message>
    <message>
        <source>Unrecognized project version (%1)</source>
        <translation>Неизвестная версия проекта (%1)</translation>
    </message>
    <message>
        <source>Unrecognized root tag name, unrecognized version tag or version number</source>
        <translation>Неизвестный корневой тег, тег версии или номер версии</translation>
    </message>
    <message>
        <source>Cleanup project dir '%1'</source>
        <translation>Очистка папки проекта «%1»</translation>
    </message>
    <message>
        <source>Image file doesn't exist at %1</source>
        <translation>Файл изображения не найден: %1</translation>
    </message>
    <message>
        <source>Please wait until the running file operation has finished</source>
        <translation>Дождитесь завершения текущей операции с файлами</translation>
    </message>
    <message>
        <source>Failed to save project file '%1'</source>
        <translation>Не удалось сохранить файл проекта «%1»</translation>
    </message>
    <message>
        <source>Load XML File Problem</source>
        <translation>Ошибка загрузки XML-файла</translation>
    </message>
    <message>
        <source>Couldn't open '</source>
        <translation>Не удалось открыть «</translation>
    </message>
    <message>
        <source>Not saved: the frames are still loading</source>
        <translation>Не сохранено: кадры ещё загружаются</translation>
    </message>
    <message>
        <source>Not saved: frames are still being imported</source>
        <translation>Не сохранено: кадры ещё импортируются</translation>
    </message>
    <message>
        <source>Not saved: the project is still being copied</source>
        <translation>Не сохранено: проект ещё копируется</translation>
    </message>
    <message>
        <source>Not saved: the project folders are being cleaned up</source>
        <translation>Не сохранено: идёт очистка папок проекта</translation>
    </message>
    <message>
        <source>Not saved: the exposure sheet is being made</source>
        <translation>Не сохранено: создаётся экспозиционный лист</translation>
    </message>
    <message>
        <source>Failed to save the PDF file '%1'</source>
        <translation>Не удалось сохранить файл PDF «%1»</translation>
    </message>
    <message>
        <source>Saved without the clean-up: another file operation is running</source>
        <translation>Сохранено без очистки: выполняется другая операция с файлами</translation>
    </message>
    <message>
        <source>Create New Project...</source>
        <translation>Создать новый проект...</translation>
    </message>
    <message>
        <source>Save Project...</source>
        <translation>Сохранить проект...</translation>
    </message>
    <message>
        <source>A project cannot be saved inside the folder of the current project</source>
        <translation>Проект нельзя сохранить внутри папки текущего проекта</translation>
    </message>
    <message>
        <source>The project '%1' already exists. Do you want to replace it?</source>
        <translation>Проект «%1» уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>Save project as...</source>
        <translation>Сохранение проекта как...</translation>
    </message>
    <message>
        <source>Loading project</source>
        <translation>Загрузка проекта</translation>
    </message>
    <message>
        <source>Failed to copy the file '%1'</source>
        <translation>Не удалось скопировать файл «%1»</translation>
    </message>
    <message>
        <source>Import frames...</source>
        <translation>Импорт кадров...</translation>
    </message>
    <message>
        <source>%1 files could not be copied. The project is not saved completely</source>
        <translation>Не удалось скопировать файлов: %1. Проект сохранён не полностью</translation>
    </message>
    <message>
        <source>The project goes on from '%1', which has every picture</source>
        <translation>Работа продолжается с проектом «%1», в котором есть все снимки</translation>
    </message>
</context>
</TS>
