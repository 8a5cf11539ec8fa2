<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Dravex</name>
    <message>
        <source>Таблица «%1» не читается</source>
        <translation>Table “%1” cannot be read</translation>
    </message>
    <message>
        <source>Таблица «%1» слишком велика</source>
        <translation>Table “%1” is too large</translation>
    </message>
    <message>
        <source>Файл «%1» не найден</source>
        <translation>File “%1” not found</translation>
    </message>
    <message>
        <source>Файл «%1» не является базой данных Access</source>
        <translation>File “%1” is not an Access database</translation>
    </message>
    <message>
        <source>Базу данных Access «%1» не удалось прочитать</source>
        <translation>Access database “%1” could not be read</translation>
    </message>
    <message>
        <source>В базе данных Access «%1» нет таблиц</source>
        <translation>Access database “%1” has no tables</translation>
    </message>
    <message>
        <source>Значение в столбце «%1» (строка %2) длиннее %3 символов: в DBF его пришлось бы обрезать</source>
        <translation>The value in column “%1” (row %2) is longer than %3 characters: DBF would cut it</translation>
    </message>
    <message>
        <source>Не удалось создать файл «%1»</source>
        <translation>File “%1” could not be created</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»</source>
        <translation>File “%1” could not be written</translation>
    </message>
    <message>
        <source>Столбец «%1» не помещается в запись DBF: столбцов слишком много или они слишком широки</source>
        <translation>Column “%1” does not fit in a DBF record: too many columns, or too wide</translation>
    </message>
    <message>
        <source>Не удалось записать строку %1 в файл «%2»</source>
        <translation>Row %1 could not be written to file “%2”</translation>
    </message>
    <message>
        <source>В базе нет таблицы с номером %1 (таблиц: %2)</source>
        <translation>The base has no table number %1 (tables: %2)</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>Файл «%1» не является таблицей DBF или не читается</source>
        <translation>File “%1” is not a DBF table or cannot be read</translation>
    </message>
    <message>
        <source>В таблице «%1» нет полей</source>
        <translation>Table “%1” has no fields</translation>
    </message>
    <message>
        <source>Заголовок таблицы «%1» повреждён</source>
        <translation>The header of table “%1” is damaged</translation>
    </message>
    <message>
        <source>Рядом с таблицей «%1» нет её файла примечаний (.dbt)</source>
        <translation>The memo file (.dbt) of table “%1” is not beside it</translation>
    </message>
    <message>
        <source>Файл «%1» не читается: %2</source>
        <translation>File “%1” cannot be read: %2</translation>
    </message>
    <message>
        <source>Запись %1 таблицы «%2» не читается</source>
        <translation>Record %1 of table “%2” cannot be read</translation>
    </message>
    <message>
        <source>Запись %1, поле «%2»: %3</source>
        <translation>Record %1, field “%2”: %3</translation>
    </message>
    <message>
        <source>Не удалось открыть файл примечаний «%1»: %2</source>
        <translation>Memo file “%1” could not be opened: %2</translation>
    </message>
    <message>
        <source>Файл примечаний «%1» повреждён (блок %2)</source>
        <translation>Memo file “%1” is damaged (block %2)</translation>
    </message>
    <message>
        <source>Неверная ссылка на примечание: «%1»</source>
        <translation>Invalid memo reference: “%1”</translation>
    </message>
    <message>
        <source>Недостаточно памяти для преобразования</source>
        <translation>Not enough memory for the conversion</translation>
    </message>
    <message>
        <source>Ошибка преобразования: %1</source>
        <translation>Conversion error: %1</translation>
    </message>
    <message>
        <source>Ошибка преобразования</source>
        <translation>Conversion error</translation>
    </message>
    <message>
        <source>Неизвестный номер формата: %1</source>
        <translation>Unknown format number: %1</translation>
    </message>
    <message>
        <source>Не задано имя файла</source>
        <translation>No file name given</translation>
    </message>
    <message>
        <source>База «%1» не найдена</source>
        <translation>Base “%1” not found</translation>
    </message>
    <message>
        <source>Неверный пароль базы «%1»</source>
        <translation>Wrong password for base “%1”</translation>
    </message>
    <message>
        <source>База «%1» защищена паролем</source>
        <translation>Base “%1” is protected by a password</translation>
    </message>
    <message>
        <source>База «%1» повреждена или не является базой</source>
        <translation>Base “%1” is damaged or is not a base</translation>
    </message>
    <message>
        <source>«%1» — это папка, а не файл</source>
        <translation>“%1” is a folder, not a file</translation>
    </message>
    <message>
        <source>Не удалось создать файл в папке «%1»: %2</source>
        <translation>No file could be created in folder “%1”: %2</translation>
    </message>
    <message>
        <source>Не удалось создать файл в папке «%1»</source>
        <translation>No file could be created in folder “%1”</translation>
    </message>
    <message>
        <source>Файл «%1» не был подготовлен</source>
        <translation>File “%1” was not prepared</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»: %2</source>
        <translation>File “%1” could not be written: %2</translation>
    </message>
    <message>
        <source>Не удалось заменить файл «%1»: %2</source>
        <translation>File “%1” could not be replaced: %2</translation>
    </message>
</context>
<context>
    <name>ImpExpPlugins</name>
    <message>
        <source>В списке модулей нет имени библиотеки в строке %1</source>
        <translation>The plug-in list names no library in line %1</translation>
    </message>
    <message>
        <source>Модуль %1 не загружается: %2</source>
        <translation>Plug-in %1 cannot be loaded: %2</translation>
    </message>
    <message>
        <source>В модуле %1 нет точек входа импорта и экспорта</source>
        <translation>Plug-in %1 lacks the import and export entry points</translation>
    </message>
    <message>
        <source>Модуль %1 сообщил об ошибке, не назвав причину</source>
        <translation>Plug-in %1 reported a failure without naming the reason</translation>
    </message>
    <message>
        <source>Нет такого формата модуля</source>
        <translation>No such plug-in format</translation>
    </message>
</context>
</TS>
