<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CommandLineRun</name>
    <message>
        <source>не указан файл для запуска.</source>
        <translation>no file to run was given.</translation>
    </message>
    <message>
        <source>в проекте %1 нет ни одного скрипта.</source>
        <translation>the project %1 lists no script.</translation>
    </message>
    <message>
        <source>в аргументе %1 («%2») есть символы, которых нет в кодировке Windows-1251: скрипт получит вместо них «?».</source>
        <translation>argument %1 (“%2”) holds characters that Windows-1251 does not have: the script gets “?” in their place.</translation>
    </message>
</context>
<context>
    <name>NeritMain</name>
    <message>
        <source>Quillane: Среда разработки</source>
        <translation>Quillane: Development environment</translation>
    </message>
</context>
<context>
    <name>ScriptProject</name>
    <message>
        <source>Файл «%1» повреждён или не является проектом.</source>
        <translation>File "%1" is damaged or is not a project.</translation>
    </message>
    <message>
        <source>В проекте %1 нет таблицы его параметров.</source>
        <translation>The project %1 has no table of its settings.</translation>
    </message>
    <message>
        <source>В проекте %1 признак консольного приложения «%2» не является логическим значением.</source>
        <translation>In the project %1 the console flag “%2” is no yes/no value.</translation>
    </message>
    <message>
        <source>В проекте нет ни одного скрипта: файл %1 не записан.</source>
        <translation>The project lists no script: %1 was not written.</translation>
    </message>
    <message>
        <source>Текст «%1» нельзя записать в проект %2: в нём есть символы вне кодировки Windows-1251.</source>
        <translation>The text “%1” cannot be stored in the project %2: it holds characters outside Windows-1251.</translation>
    </message>
</context>
<context>
    <name>ScriptText</name>
    <message>
        <source>Символов, которых нет в кодировке Windows-1251, в тексте: %1 (первый: «%2», строка %3, позиция %4). Скрипт получит вместо них «?».</source>
        <translation>Characters that Windows-1251 does not have, in the text: %1 (the first: “%2”, line %3, column %4). The script gets “?” in their place.</translation>
    </message>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
</context>
<context>
    <name>TScriptMemo</name>
    <message>
        <source>Строка %1</source>
        <translation>Line %1</translation>
    </message>
</context>
<context>
    <name>TFormEditorRunAndCompile</name>
    <message>
        <source>Компилятор поставляется отдельно, справки по адресу: </source>
        <translation>The compiler is supplied separately; for information see: </translation>
    </message>
    <message>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Новый проект</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Выделить всё</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>Вставить метку</source>
        <translation>Set bookmark</translation>
    </message>
    <message>
        <source>Перейти к метке</source>
        <translation>Go to bookmark</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Сообщать об ошибках</source>
        <translation>Report errors</translation>
    </message>
    <message>
        <source>Компилировать исполняемый файл</source>
        <translation>Compile executable</translation>
    </message>
    <message>
        <source>&amp;Параметры</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Справка по функциям</source>
        <translation>Function help</translation>
    </message>
    <message>
        <source>О...</source>
        <translation>About...</translation>
    </message>
</context>
<context>
    <name>ql::ide::ScriptEditorPrompts</name>
    <message>
        <source>Новый скрипт</source>
        <translation>New script</translation>
    </message>
    <message>
        <source>Скрипт изменён</source>
        <translation>Script modified</translation>
    </message>
    <message>
        <source>Скрипт «%1» изменён. Сохранить изменения?</source>
        <translation>The script “%1” has been modified. Save the changes?</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ql::ide::TFormEditorRunAndCompile</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>В тексте есть символы, которых нет в кодировке Windows-1251 (первый: «%1», строка %2, позиция %3). Сохранить файл в кодировке UTF-8, чтобы они не пропали?</source>
        <translation>The text holds characters that Windows-1251 does not have (the first: “%1”, line %2, column %3). Save the file in UTF-8 so that they are kept?</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Открыть проект</source>
        <translation>Open project</translation>
    </message>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Запрещено.</source>
        <translation>Not available.</translation>
    </message>
    <message>
        <source>Компилировать исполняемый файл</source>
        <translation>Compile executable</translation>
    </message>
    <message>
        <source>Не удалось запустить компилятор %1.</source>
        <translation>Cannot start the compiler %1.</translation>
    </message>
    <message>
        <source>Quillane: Среда разработки</source>
        <translation>Quillane: Development environment</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Редактирование</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Проект</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Tool bar</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Путь</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Заголовок проекта:</source>
        <translation>Project title:</translation>
    </message>
    <message>
        <source>Иконка:</source>
        <translation>Icon:</translation>
    </message>
    <message>
        <source>&amp;Обзор...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>Консольное приложение</source>
        <translation>Console application</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Изменён</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Файл справки не найден: %1</source>
        <translation>The help file was not found: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть файл справки: %1</source>
        <translation>Cannot open the help file: %1</translation>
    </message>
    <message>
        <source>Языковой пакет не установлен.</source>
        <translation>The language pack is not installed.</translation>
    </message>
    <message>
        <source>Языковой пакет не установлен, получить его вы можете здесь: </source>
        <translation>The language pack is not installed; you can get it here: </translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Не удалось запустить программу заново. Язык сменится при следующем запуске.</source>
        <translation>The program could not be started again. The language changes at the next start.</translation>
    </message>
    <message>
        <source>Здесь появится то, что выведет скрипт при запуске (F9).</source>
        <translation>What the script writes when it runs (F9) appears here.</translation>
    </message>
    <message>
        <source>новый скрипт</source>
        <translation>new script</translation>
    </message>
    <message>
        <source>Восстановление</source>
        <translation>Recovery</translation>
    </message>
    <message>
        <source>Программа завершилась во время запуска скрипта. Текст редактора (%1) был сохранён. Восстановить его?</source>
        <translation>The program ended while a script was running. The editor&apos;s text (%1) was kept. Restore it?</translation>
    </message>
</context>
</TS>
