<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
