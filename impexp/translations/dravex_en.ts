<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>Dravex</name>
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
        <source>Базу «%1» не удалось прочитать: %2</source>
        <translation>Base “%1” could not be read: %2</translation>
    </message>
    <message>
        <source>Базу «%1» не удалось прочитать</source>
        <translation>Base “%1” could not be read</translation>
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
    <message>
        <source>Книга Excel повреждена: %1.</source>
        <translation>The workbook is damaged: %1.</translation>
    </message>
    <message>
        <source>лист начинается за концом потока книги</source>
        <translation>a sheet begins beyond the end of the workbook stream</translation>
    </message>
    <message>
        <source>поток обрывается внутри заголовка записи на байте %1</source>
        <translation>it ends inside a record header at byte %1</translation>
    </message>
    <message>
        <source>запись на байте %1 длиннее того, что за ней следует</source>
        <translation>the record at byte %1 is longer than what follows it</translation>
    </message>
    <message>
        <source>запись короче своих полей</source>
        <translation>a record is shorter than its fields</translation>
    </message>
    <message>
        <source>таблица текстов обрывается посреди строки</source>
        <translation>a text table ends in the middle of a string</translation>
    </message>
    <message>
        <source>дополнительные данные строки выходят за её запись</source>
        <translation>a string&apos;s extra data runs past its record</translation>
    </message>
    <message>
        <source>строка длиннее своей записи</source>
        <translation>a string is longer than its record</translation>
    </message>
    <message>
        <source>строка разорвана посреди символа</source>
        <translation>a string breaks inside a character</translation>
    </message>
    <message>
        <source>Контейнер книги Excel повреждён: %1.</source>
        <translation>The workbook&apos;s container is damaged: %1.</translation>
    </message>
    <message>
        <source>Файл не является книгой Excel.</source>
        <translation>The file is not an Excel workbook.</translation>
    </message>
    <message>
        <source>неизвестный размер сектора</source>
        <translation>unknown sector size</translation>
    </message>
    <message>
        <source>он обрывается внутри своего заголовка</source>
        <translation>it ends inside its header</translation>
    </message>
    <message>
        <source>его таблица размещения больше файла</source>
        <translation>its allocation table is larger than the file</translation>
    </message>
    <message>
        <source>его таблица размещения лежит за пределами файла</source>
        <translation>its allocation table lies outside the file</translation>
    </message>
    <message>
        <source>он обрезан</source>
        <translation>it is cut short</translation>
    </message>
    <message>
        <source>его таблица размещения неполна</source>
        <translation>its allocation table is incomplete</translation>
    </message>
    <message>
        <source>цепочка секторов выходит за таблицу размещения</source>
        <translation>a sector chain leaves the allocation table</translation>
    </message>
    <message>
        <source>его каталог лежит за пределами файла</source>
        <translation>its directory lies outside the file</translation>
    </message>
    <message>
        <source>его каталог слишком велик или зациклен</source>
        <translation>its directory is too large or loops</translation>
    </message>
    <message>
        <source>в нём нет каталога</source>
        <translation>it has no directory</translation>
    </message>
    <message>
        <source>поток книги больше файла</source>
        <translation>the workbook stream is larger than the file</translation>
    </message>
    <message>
        <source>поток книги лежит за пределами файла</source>
        <translation>the workbook stream lies outside the file</translation>
    </message>
    <message>
        <source>поток книги обрезан или его секторы зациклены</source>
        <translation>the workbook stream is cut short or its sectors loop</translation>
    </message>
    <message>
        <source>Недостаточно памяти, чтобы прочитать книгу Excel.</source>
        <translation>Not enough memory to read the workbook.</translation>
    </message>
    <message>
        <source>его не удаётся открыть</source>
        <translation>it cannot be opened</translation>
    </message>
    <message>
        <source>В файле нет книги Excel.</source>
        <translation>The file holds no Excel workbook.</translation>
    </message>
    <message>
        <source>поток книги не открывается: его секторы обрезаны или зациклены</source>
        <translation>the workbook stream cannot be opened; its sectors are cut short or loop</translation>
    </message>
    <message>
        <source>Недостаточно памяти, чтобы записать книгу Excel.</source>
        <translation>Not enough memory to write the workbook.</translation>
    </message>
    <message>
        <source>Книгу Excel не удалось собрать.</source>
        <translation>The workbook could not be assembled.</translation>
    </message>
    <message>
        <source>Книгу Excel не удалось записать: %1</source>
        <translation>The workbook could not be written: %1</translation>
    </message>
    <message>
        <source>Не удалось записать «%1»: %2.</source>
        <translation>Cannot write “%1”: %2.</translation>
    </message>
    <message>
        <source>Неизвестный режим хранения %1.</source>
        <translation>Unknown storage mode %1.</translation>
    </message>
    <message>
        <source>Книга Excel слишком велика для импорта (%1 байт).</source>
        <translation>The workbook is too large to import (%1 bytes).</translation>
    </message>
    <message>
        <source>Недостаточно памяти, чтобы импортировать книгу Excel.</source>
        <translation>Not enough memory to import the workbook.</translation>
    </message>
    <message>
        <source>Книгу Excel не удалось импортировать: %1</source>
        <translation>The workbook could not be imported: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть «%1»: %2.</source>
        <translation>Cannot open “%1”: %2.</translation>
    </message>
    <message>
        <source>Книга Excel «%1» слишком велика для импорта (%2 байт).</source>
        <translation>The workbook “%1” is too large to import (%2 bytes).</translation>
    </message>
    <message>
        <source>Не удалось прочитать «%1»: %2.</source>
        <translation>Cannot read “%1”: %2.</translation>
    </message>
    <message>
        <source>В книге Excel нет листов для импорта.</source>
        <translation>The workbook has no worksheets to import.</translation>
    </message>
    <message>
        <source>В книге Excel листов: %1, а база вмещает не больше %2 таблиц.</source>
        <translation>The workbook has %1 worksheets; a base holds at most %2 tables.</translation>
    </message>
    <message>
        <source>два листа начинаются в одном месте</source>
        <translation>two sheets begin at the same place</translation>
    </message>
    <message>
        <source>Файл не является книгой Excel версии 5 или новее.</source>
        <translation>The file is not an Excel workbook of version 5 or later.</translation>
    </message>
    <message>
        <source>Книга записана версией Excel ранее 5-й; такие книги не импортируются.</source>
        <translation>The workbook is of an Excel version older than 5, which cannot be imported.</translation>
    </message>
    <message>
        <source>поток книги не начинается с её общих записей</source>
        <translation>the workbook stream does not begin with the workbook&apos;s globals</translation>
    </message>
    <message>
        <source>Книга Excel защищена паролем. Сохраните её без пароля и импортируйте снова.</source>
        <translation>The workbook is protected by a password. Save it without a password and import it again.</translation>
    </message>
    <message>
        <source>На листе «%1» есть ячейки правее столбца 256, а книга такого вида их не вмещает.</source>
        <translation>The sheet “%1” has cells beyond column 256, which this kind of workbook cannot hold.</translation>
    </message>
    <message>
        <source>В книге Excel слишком много ячеек для импорта.</source>
        <translation>The workbook has too many cells to import.</translation>
    </message>
    <message>
        <source>список объединённых областей длиннее своей записи</source>
        <translation>a list of merged areas is longer than its record</translation>
    </message>
    <message>
        <source>лист «%1» начинается не там, где указано в книге</source>
        <translation>the sheet “%1” does not begin where the workbook says</translation>
    </message>
    <message>
        <source>лист «%1» обрывается до своей конечной записи</source>
        <translation>the sheet “%1” ends before its end record</translation>
    </message>
    <message>
        <source>ячейка ссылается на текст %1 из %2</source>
        <translation>a cell refers to text %1 of %2</translation>
    </message>
    <message>
        <source>ряд чисел не помещается в свою запись</source>
        <translation>a row of numbers does not fit its record</translation>
    </message>
    <message>
        <source>ряд пустых ячеек не помещается в свою запись</source>
        <translation>a row of empty cells does not fit its record</translation>
    </message>
    <message>
        <source>В таблице «%1» строк: %2, а лист книги Excel вмещает не больше %3.</source>
        <translation>The table “%1” has %2 rows; a workbook sheet holds at most %3.</translation>
    </message>
    <message>
        <source>В таблице «%1» столбцов: %2, а лист книги Excel вмещает не больше %3.</source>
        <translation>The table “%1” has %2 columns; a workbook sheet holds at most %3.</translation>
    </message>
    <message>
        <source>В таблице «%1» есть имя шрифта длиннее 255 символов.</source>
        <translation>The table “%1” uses a font name longer than 255 characters.</translation>
    </message>
    <message>
        <source>В базе больше %1 разных шрифтов, больше, чем вмещает книга Excel.</source>
        <translation>The base uses more than %1 different fonts, more than a workbook holds.</translation>
    </message>
    <message>
        <source>В таблице «%1» есть числовой формат длиннее %2 символов.</source>
        <translation>The table “%1” has a number format longer than %2 characters.</translation>
    </message>
    <message>
        <source>С таблицей «%1» в базе больше %2 разных форматов ячеек, больше, чем вмещает книга Excel.</source>
        <translation>The table “%1” brings the base to more than %2 different cell formats, more than a workbook holds.</translation>
    </message>
    <message>
        <source>В ячейке (строка %1, столбец %2) таблицы «%3» символов: %4, а ячейка книги Excel вмещает не больше %5.</source>
        <translation>The cell in row %1, column %2 of the table “%3” holds %4 characters; a workbook cell holds at most %5.</translation>
    </message>
    <message>
        <source>Книга Excel слишком велика для импорта: её листы занимают %1 ячеек, больше %2, которые база принимает за один раз.</source>
        <translation>The workbook is too large to import: its sheets span %1 cells, more than the %2 a base can take at once.</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: из её каталога прочитано записей: %2 из %3</source>
        <translation>Access database “%1” is damaged: %2 of the %3 entries of its catalogue could be read</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: таблица «%2» описана на странице %3, а в файле только %4 страниц</source>
        <translation>Access database “%1” is damaged: table “%2” is defined on page %3, but the file holds only %4 pages</translation>
    </message>
    <message>
        <source>База данных Access «%1»: таблица «%2» не читается</source>
        <translation>Access database “%1”: table “%2” cannot be read</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: в таблице «%2» прочитано строк: %3 из %4</source>
        <translation>Access database “%1” is damaged: %3 of the %4 rows of table “%2” could be read</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: в таблице «%2» не читается текст поля «%3» (строка %4)</source>
        <translation>Access database “%1” is damaged: in table “%2” the text of field “%3” cannot be read (row %4)</translation>
    </message>
    <message>
        <source>База данных Access «%1»: таблица «%2» слишком велика</source>
        <translation>Access database “%1”: table “%2” is too large</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: файл длиной %2 байт обрывается внутри страницы (страница — %3 байт)</source>
        <translation>Access database “%1” is damaged: the file of %2 bytes ends inside a page (a page is %3 bytes)</translation>
    </message>
    <message>
        <source>Базу данных Access «%1» не удалось перенести: %2</source>
        <translation>Access database “%1” could not be carried over: %2</translation>
    </message>
    <message>
        <source>Объекты OLE (рисунки, документы) и значения полей неизвестных типов не переносятся, их ячейки пусты: %1.</source>
        <translation>OLE objects (pictures, documents) and values of fields of types the reader does not know are not carried over; their cells are empty: %1.</translation>
    </message>
    <message>
        <source>База вмещает не больше 255 таблиц; не перенесены: %1.</source>
        <translation>A base holds at most 255 tables; not carried over: %1.</translation>
    </message>
    <message>
        <source>Не удалось запустить программу чтения баз данных Access «%1»: %2</source>
        <translation>The Access database reader “%1” could not be started: %2</translation>
    </message>
    <message>
        <source>Чтение базы данных Access «%1» потребовало больше %2 МБ памяти и остановлено; файл, вероятно, повреждён</source>
        <translation>Reading Access database “%1” needed more than %2 MB of memory and was stopped; the file is probably damaged</translation>
    </message>
    <message>
        <source>Чтение базы данных Access «%1» завершилось аварийно (сигнал %2); файл, вероятно, повреждён</source>
        <translation>Reading Access database “%1” crashed (signal %2); the file is probably damaged</translation>
    </message>
    <message>
        <source>Программа чтения баз данных Access не смогла передать прочитанное из «%1»</source>
        <translation>The Access database reader could not hand over what it read from “%1”</translation>
    </message>
    <message>
        <source>Чтение базы данных Access «%1» завершилось аварийно (код %2); файл, вероятно, повреждён</source>
        <translation>Reading Access database “%1” crashed (code %2); the file is probably damaged</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку для импорта: %1</source>
        <translation>A scratch folder for the import could not be created: %1</translation>
    </message>
    <message>
        <source>база не совпадает с отчётом о чтении</source>
        <translation>the base does not match the reader&apos;s report</translation>
    </message>
    <message>
        <source>Таблица «%1» повреждена: по заголовку в ней %2 записей по %3 байт после заголовка в %4 байт, а файл длиной %5 байт вмещает не больше %6</source>
        <translation>Table “%1” is damaged: its header claims %2 records of %3 bytes after a header of %4 bytes, but the file of %5 bytes holds at most %6</translation>
    </message>
    <message>
        <source>Знаков, которых нет в кодировке Windows-1251: %1 (%2). Они записаны без надстрочных знаков, где так можно, иначе как «?».</source>
        <translation>Characters that Windows-1251 lacks: %1 (%2). They are written without their accents where that is possible, otherwise as “?”.</translation>
    </message>
    <message>
        <source>Базу данных Access «%1» не удалось прочитать за %2 с работы процессора; файл, вероятно, повреждён</source>
        <translation>Access database “%1” could not be read within %2 s of processor time; the file is probably damaged</translation>
    </message>
    <message>
        <source>Базу данных Access «%1» не удалось прочитать за %2 с; файл, вероятно, повреждён или не читается</source>
        <translation>Access database “%1” could not be read within %2 s; the file is probably damaged or cannot be read</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: в таблице «%2» текст поля «%3» (строка %4) обрывается: прочитано байт: %5 из %6</source>
        <translation>The Access database “%1” is damaged: in the table “%2” the text of the field “%3” (row %4) breaks off: %5 of %6 bytes read</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: в её каталоге у объекта «%2» неверный вид (%3) или признаки (%4)</source>
        <translation>The Access database “%1” is damaged: its catalogue gives the object “%2” a wrong kind (%3) or flags (%4)</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: таблица, описанная на странице %2, не названа в её каталоге</source>
        <translation>The Access database “%1” is damaged: the table defined on page %2 is not named in its catalogue</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: по описанию таблицы «%2» поля «%3» и «%4» занимают в записи одни и те же байты</source>
        <translation>The Access database “%1” is damaged: by the definition of the table “%2” the fields “%3” and “%4” take the same bytes of a record</translation>
    </message>
    <message>
        <source>База данных Access «%1» повреждена: в описании таблицы «%2» неверно место поля «%3» в записи</source>
        <translation>The Access database “%1” is damaged: the definition of the table “%2” gives the field “%3” a wrong place in the record</translation>
    </message>
    <message>
        <source>В файле %1 записей, а заголовок насчитывает %2; перенесены записи, которые он насчитывает.</source>
        <translation>The file holds %1 records, its header counts %2; the records it counts were imported.</translation>
    </message>
    <message>
        <source>Таблица «%1» повреждена: заголовок длиной %2 байт не кончается признаком конца описаний полей (0x0D)</source>
        <translation>The table “%1” is damaged: its header of %2 bytes does not end with the end mark of the field descriptions (0x0D)</translation>
    </message>
    <message>
        <source>Таблица «%1» повреждена: по заголовку записи начинаются с байта %2, а описания полей кончаются на байте %3</source>
        <translation>The table “%1” is damaged: by its header the records start at byte %2, but the field descriptions end at byte %3</translation>
    </message>
    <message>
        <source>Таблица «%1» повреждена: по заголовку запись длиной %2 байт, а её поля с признаком удаления занимают %3</source>
        <translation>The table “%1” is damaged: by its header a record is %2 bytes long, but its fields with the deletion flag take %3</translation>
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
