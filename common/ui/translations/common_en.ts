<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BaseFile</name>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>Файл «%1» не найден.</source>
        <translation>File "%1" was not found.</translation>
    </message>
    <message>
        <source>База «%1» защищена паролем.</source>
        <translation>Base "%1" is protected by a password.</translation>
    </message>
    <message>
        <source>Пароль не подходит к базе «%1».</source>
        <translation>The password does not open base "%1".</translation>
    </message>
    <message>
        <source>Файл «%1» повреждён или не является базой.</source>
        <translation>File "%1" is damaged or is not a base.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»</source>
        <translation>File "%1" could not be read</translation>
    </message>
    <message>
        <source>Записанная копия базы «%1» не читается обратно; прежний файл не изменён.</source>
        <translation>The copy of base "%1" that was written does not read back; the previous file is unchanged.</translation>
    </message>
    <message>
        <source>Не удалось записать файл «%1»; прежний файл не изменён</source>
        <translation>File "%1" could not be written; the previous file is unchanged</translation>
    </message>
    <message>
        <source>База «%1» сохранена, но её индексный файл записать не удалось</source>
        <translation>Base "%1" was saved, but its index file could not be written</translation>
    </message>
    <message>
        <source>Базу «%1» нельзя записать: в ней больше 255 таблиц, отрицательная длина поля или число ячеек, или данных больше 2 ГБ.</source>
        <translation>Base "%1" cannot be written: it has more than 255 tables, a negative field length or cell count, or more than 2 GB of data.</translation>
    </message>
    <message>
        <source>Недостаточно памяти для базы «%1».</source>
        <translation>Not enough memory for base "%1".</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>О...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TXLCUrl</name>
    <message>
        <source>Ссылка ведёт не на веб-страницу и не на адрес почты:

%1

Открыть её?</source>
        <translation>The link leads neither to a web page nor to a mail address:

%1

Open it?</translation>
    </message>
    <message>
        <source>Открытие ссылки</source>
        <translation>Opening a link</translation>
    </message>
</context>
<context>
    <name>TXLCustomSheet</name>
    <message>
        <source>Печать</source>
        <translation>Printing</translation>
    </message>
    <message>
        <source>принтер не сообщил причину</source>
        <translation>the printer gave no reason</translation>
    </message>
    <message>
        <source>Принтер сообщает разрешение %1 x %2 точек на дюйм и страницу %3 x %4 точек: разбить лист на страницы нельзя.</source>
        <translation>The printer reports a resolution of %1 x %2 dots per inch and a page of %3 x %4 dots: the sheet cannot be divided into pages.</translation>
    </message>
    <message>
        <source>Поля (%1, %2, %3, %4) не оставляют места на странице %5 x %6.</source>
        <translation>The margins (%1, %2, %3, %4) leave no room on the page of %5 x %6.</translation>
    </message>
    <message>
        <source>Страницы листа не размечены: масштаб печати должен быть не меньше 25%.</source>
        <translation>The sheet's pages are not laid out: the print scale must be at least 25%.</translation>
    </message>
    <message>
        <source>В листе %1 страниц, страниц с %2 по %3 в нём нет.</source>
        <translation>The sheet has %1 pages; it has no pages %2 to %3.</translation>
    </message>
    <message>
        <source>Не удалось начать печать: %1</source>
        <translation>Printing could not start: %1</translation>
    </message>
    <message>
        <source>Не удалось начать страницу %1: %2</source>
        <translation>Page %1 could not be started: %2</translation>
    </message>
    <message>
        <source>Печать прервана на странице %1: %2</source>
        <translation>Printing stopped at page %1: %2</translation>
    </message>
    <message>
        <source>Не удалось закончить печать: %1</source>
        <translation>Printing could not be finished: %1</translation>
    </message>
</context>
<context>
    <name>TXLPrinterTarget</name>
    <message>
        <source>не задан файл для печати</source>
        <translation>no file to print into was given</translation>
    </message>
    <message>
        <source>файл «%1» не открывается для записи</source>
        <translation>file &quot;%1&quot; cannot be opened for writing</translation>
    </message>
    <message>
        <source>принтер «%1» не принимает задание</source>
        <translation>printer &quot;%1&quot; does not accept the job</translation>
    </message>
    <message>
        <source>принтер не начал новую страницу</source>
        <translation>the printer did not start a new page</translation>
    </message>
    <message>
        <source>файл «%1» не записан</source>
        <translation>file &quot;%1&quot; was not written</translation>
    </message>
    <message>
        <source>принтер «%1» не принял задание</source>
        <translation>printer &quot;%1&quot; did not accept the job</translation>
    </message>
</context>
<context>
    <name>TXLCellDesigner</name>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Многостроч. текст</source>
        <translation>Multi-line text</translation>
    </message>
    <message>
        <source>Целое</source>
        <translation>Integer</translation>
    </message>
    <message>
        <source>Десятичное</source>
        <translation>Decimal</translation>
    </message>
    <message>
        <source>Валюта</source>
        <translation>Currency</translation>
    </message>
    <message>
        <source>Дата и время</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Логическое</source>
        <translation>Boolean</translation>
    </message>
    <message>
        <source>Рисунок</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Ссылка</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Выравнивание</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Граница</source>
        <translation>Border</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>&amp;Редактор</source>
        <translation>&amp;Editor</translation>
    </message>
    <message>
        <source>&amp;Пример</source>
        <translation>&amp;Sample</translation>
    </message>
    <message>
        <source>&amp;Формат</source>
        <translation>&amp;Format</translation>
    </message>
    <message>
        <source>&amp;Тип</source>
        <translation>&amp;Type</translation>
    </message>
    <message>
        <source>Влево</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Вправо</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Вверх</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Вниз</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Вырезанный / Рисунок как есть</source>
        <translation>Clipped / Picture as it is</translation>
    </message>
    <message>
        <source>Эллипс / Масштабировать рисунок</source>
        <translation>Ellipsis / Scale the picture</translation>
    </message>
    <message>
        <source>Перенос по словам/ Растягивать рисунок</source>
        <translation>Word wrap / Stretch the picture</translation>
    </message>
    <message>
        <source>По &amp;горизонтали:</source>
        <translation>&amp;Horizontal:</translation>
    </message>
    <message>
        <source>&amp;Отступ:</source>
        <translation>&amp;Indent:</translation>
    </message>
    <message>
        <source>По &amp;вертикали:</source>
        <translation>&amp;Vertical:</translation>
    </message>
    <message>
        <source>&amp;Перенос:</source>
        <translation>&amp;Wrapping:</translation>
    </message>
    <message>
        <source>Стиль</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>&amp;Защищённый</source>
        <translation>&amp;Protected</translation>
    </message>
    <message>
        <source>Событие &quot;подсказка&quot;</source>
        <translation>Event &quot;hint&quot;</translation>
    </message>
    <message>
        <source>&amp;Скрытый</source>
        <translation>&amp;Hidden</translation>
    </message>
    <message>
        <source>Событие &quot;выбор&quot;</source>
        <translation>Event &quot;choice&quot;</translation>
    </message>
    <message>
        <source>&amp;Только для чтения</source>
        <translation>&amp;Read-only</translation>
    </message>
    <message>
        <source>Прочее</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>&amp;Объединить</source>
        <translation>&amp;Merge</translation>
    </message>
    <message>
        <source>Цвет фона</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>&amp;Подчеркнутый</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>&amp;Зачёркнутый</source>
        <translation>&amp;Strikeout</translation>
    </message>
    <message>
        <source>&amp;Ошиб. текст:</source>
        <translation>&amp;Error text:</translation>
    </message>
    <message>
        <source>&amp;Обычный текст:</source>
        <translation>&amp;Normal text:</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Цвет линий:</source>
        <translation>Grid line colour:</translation>
    </message>
    <message>
        <source>Линия</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Рамка</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source> Свойства</source>
        <translation> Properties</translation>
    </message>
</context>
</TS>
