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
</TS>
