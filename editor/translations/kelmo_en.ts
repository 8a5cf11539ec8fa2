<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ClipboardCommands</name>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Буфер обмена не принял ячейки, поэтому они не удалены из таблицы.</source>
        <translation>The clipboard did not take the cells, so they were not removed from the table.</translation>
    </message>
</context>
<context>
    <name>EditorIcons</name>
    <message>
        <source>Ж</source>
        <comment>bold button</comment>
        <translation>B</translation>
    </message>
    <message>
        <source>К</source>
        <comment>italic button</comment>
        <translation>I</translation>
    </message>
    <message>
        <source>Ч</source>
        <comment>underline button</comment>
        <translation>U</translation>
    </message>
</context>
<context>
    <name>EditorPrompts</name>
    <message>
        <source>Длина данных</source>
        <translation>Data length</translation>
    </message>
    <message>
        <source>Расширить поля</source>
        <translation>Widen the fields</translation>
    </message>
    <message>
        <source>Обрезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>База данных(*.mb)</source>
        <translation>Database (*.mb)</translation>
    </message>
    <message>
        <source>База данных без форматирования(*.mb)</source>
        <translation>Database without formatting (*.mb)</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Файл был изменён, если вы не сохраните его данные будут потеряны. Сохранить?</source>
        <translation>The file has been changed; if you do not save it, the changes will be lost. Save?</translation>
    </message>
    <message>
        <source>Файл %1 изменён другой программой. Загрузить его заново? Несохранённые изменения будут потеряны.</source>
        <translation>The file %1 has been changed by another program. Load it again? Unsaved changes will be lost.</translation>
    </message>
    <message>
        <source>Ввод пароля</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Введите пароль для доступа к базе данных:</source>
        <translation>Enter the password of the database:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Ввод пароля</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>В пароле есть знаки, которых нет в кодировке базы (Windows-1251). Пароль не изменён.</source>
        <translation>The password holds characters that the base&apos;s code page (Windows-1251) cannot store. The password was not changed.</translation>
    </message>
    <message>
        <source>Повторите пароль:</source>
        <translation>Enter the password again:</translation>
    </message>
    <message>
        <source>Пароли не совпадают. Пароль не изменён.</source>
        <translation>The passwords differ. The password was not changed.</translation>
    </message>
    <message>
        <source>Пароль редактирования: сохранённая база будет открываться только для чтения, пока его не введут.</source>
        <translation>Edit password: the saved database will open read-only until this password is given.</translation>
    </message>
    <message>
        <source>Повторите пароль редактирования:</source>
        <translation>Enter the edit password again:</translation>
    </message>
    <message>
        <source>Пароль редактирования: база данных открыта только для чтения, он разрешит её изменять.</source>
        <translation>Edit password: the database is open read-only; this password allows changing it.</translation>
    </message>
    <message>
        <source>Защита базы данных</source>
        <translation>Database protection</translation>
    </message>
    <message>
        <source>У базы данных есть пароль доступа. Пароль редактирования заменит его: база будет открываться без пароля, только для чтения. Продолжить?</source>
        <translation>The database has an access password. The edit password will take its place: the database will open without a password, read-only. Continue?</translation>
    </message>
    <message>
        <source>База данных защищена паролем редактирования. Пароль доступа заменит его: база будет открываться для изменения всем, кто знает пароль доступа. Продолжить?</source>
        <translation>The database is protected by an edit password. The access password will take its place: everyone who knows the access password will open the database for changing. Continue?</translation>
    </message>
</context>
<context>
    <name>FormatPrompts</name>
    <message>
        <source>Рисунки (*.bmp *.jpg *.jpeg *.png *.gif *.ico *.wmf *.emf);;Все файлы (*)</source>
        <translation>Pictures (*.bmp *.jpg *.jpeg *.png *.gif *.ico *.wmf *.emf);;All files (*)</translation>
    </message>
    <message>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>FormulaCommands</name>
    <message>
        <source>Пересчитать таблицу</source>
        <translation>Recalculate table</translation>
    </message>
    <message>
        <source>Формулы этой базы созданы не в этом редакторе. Они будут выполнены как сценарии PHP с правами вашей учётной записи. Выполнять формулы этой базы?</source>
        <translation>The formulas of this base were not made in this editor. They will run as PHP scripts with the rights of your account. Run the formulas of this base?</translation>
    </message>
    <message>
        <source>Пересчёт: %1 из %2 (Esc - остановить)</source>
        <translation>Recalculating: %1 of %2 (Esc to stop)</translation>
    </message>
</context>
<context>
    <name>KelmoMain</name>
    <message>
        <source>Quillane: Редактор баз данных</source>
        <translation>Quillane: Database Editor</translation>
    </message>
</context>
<context>
    <name>LinkTagCommands</name>
    <message>
        <source>Связанная база «%1» не найдена.</source>
        <translation>The linked base “%1” was not found.</translation>
    </message>
    <message>
        <source>Открыть связанную</source>
        <translation>Open linked cell</translation>
    </message>
    <message>
        <source>Связанная база «%1» не открыта: открыто наибольшее число окон (%2). Закройте одно из них.</source>
        <translation>The linked base “%1” was not opened: the most windows there can be (%2) are open. Close one of them.</translation>
    </message>
    <message>
        <source>Тэг элемента</source>
        <translation>Cell tag</translation>
    </message>
    <message>
        <source>Введите тэг для элемента</source>
        <translation>Enter the tag of the cell</translation>
    </message>
    <message>
        <source>Тэг должен иметь числовое значение больше 1.</source>
        <translation>The tag must be a whole number greater than 1.</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Невозможно установить подсказку для элемента т. к. установлен тэг.</source>
        <translation>The hint cannot be set: the cell has a tag.</translation>
    </message>
    <message>
        <source>Введите подсказку для элемента</source>
        <translation>Enter the hint of the cell</translation>
    </message>
</context>
<context>
    <name>OutputCommands</name>
    <message>
        <source>Диаграмма</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Не удалось записать данные для диаграммы.</source>
        <translation>The data for the chart could not be written.</translation>
    </message>
    <message>
        <source>Ошибка размера поля</source>
        <translation>Error size of the field</translation>
    </message>
    <message>
        <source>Количество выбранных столбцов должно быть не менее 2</source>
        <translation>Amount chosen column must be not less 2</translation>
    </message>
    <message>
        <source>Не удалось запустить программу диаграмм %1.</source>
        <translation>The chart program %1 could not be started.</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Шаблон «%1» не открывается: %2</source>
        <translation>The template “%1” cannot be opened: %2</translation>
    </message>
    <message>
        <source>Шаблон «%1» не прочитан: %2</source>
        <translation>The template “%1” could not be read: %2</translation>
    </message>
    <message>
        <source>Из строки «%1» не получается имя файла отчёта. Отчёт не записан.</source>
        <translation>The line “%1” gives no file name for the report. The report was not written.</translation>
    </message>
    <message>
        <source>Отчёт получил бы имя шаблона «%1»; шаблон не заменяется. Отчёт не записан.</source>
        <translation>The report would take the template&apos;s name “%1”; the template is not replaced. The report was not written.</translation>
    </message>
    <message>
        <source>Отчёт «%1» не записан: %2</source>
        <translation>The report “%1” was not written: %2</translation>
    </message>
    <message>
        <source>Отчёт записан: %1</source>
        <translation>Report written: %1</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
</context>
<context>
    <name>OutputPrompts</name>
    <message>
        <source>Шаблон в формате RTF (*.rtf)</source>
        <translation>RTF template (*.rtf)</translation>
    </message>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Отчёт «%1» уже есть. Заменить его?</source>
        <translation>The report “%1” exists already. Replace it?</translation>
    </message>
</context>
<context>
    <name>PictureCommands</name>
    <message>
        <source>Рисунок</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Файл «%1» не является рисунком известного формата.</source>
        <translation>The file &quot;%1&quot; is not a picture of a known format.</translation>
    </message>
</context>
<context>
    <name>SpellCommands</name>
    <message>
        <source>Орфография</source>
        <translation>Spelling</translation>
    </message>
    <message>
        <source>Словари для проверки орфографии не найдены.</source>
        <translation>No spelling dictionaries were found.</translation>
    </message>
</context>
<context>
    <name>TFormEditBase1</name>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Имя шрифта</source>
        <translation>Font name</translation>
    </message>
    <message>
        <source>Размер шрифта</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Вставить</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>&amp;Данные</source>
        <translation>&amp;Data</translation>
    </message>
    <message>
        <source>&amp;Сервис</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Окно</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Новый документ</source>
        <translation>&amp;New document</translation>
    </message>
    <message>
        <source>&amp;Открыть документ</source>
        <translation>&amp;Open document</translation>
    </message>
    <message>
        <source>&amp;Сохранить документ</source>
        <translation>&amp;Save document</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Доступ только для чтения</source>
        <translation>&amp;Read-only access</translation>
    </message>
    <message>
        <source>Заблокировать доступ к документу</source>
        <translation>Lock access to the document</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Печать</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Просмотр печати</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>&amp;Отчёт</source>
        <translation>&amp;Report</translation>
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
        <source>Повторить</source>
        <translation>Redo</translation>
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
        <source>Копировать как текст</source>
        <translation>Copy as text</translation>
    </message>
    <message>
        <source>Копировать номер ячейки</source>
        <translation>Copy cell address</translation>
    </message>
    <message>
        <source>Копировать формулу</source>
        <translation>Copy formula</translation>
    </message>
    <message>
        <source>В&amp;ставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>&amp;Содержимое</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>&amp;Найти...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>Заменить...</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>&amp;Рисунок...</source>
        <translation>&amp;Picture...</translation>
    </message>
    <message>
        <source>&amp;Гиперссылка</source>
        <translation>&amp;Hyperlink</translation>
    </message>
    <message>
        <source>&amp;Подсказка</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <source>&amp;Ячейка</source>
        <translation>&amp;Cell</translation>
    </message>
    <message>
        <source>&amp;Таблица</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>Выров. ширину по тексту</source>
        <translation>Fit width to text</translation>
    </message>
    <message>
        <source>Выров. высоту по тексту</source>
        <translation>Fit height to text</translation>
    </message>
    <message>
        <source>Ширина 600</source>
        <translation>Width 600</translation>
    </message>
    <message>
        <source>Предыдущая ширина</source>
        <translation>Previous width</translation>
    </message>
    <message>
        <source>Кол-во столбцов...</source>
        <translation>Number of columns...</translation>
    </message>
    <message>
        <source>Кол-во строк...</source>
        <translation>Number of rows...</translation>
    </message>
    <message>
        <source>&amp;Редактировать заголовок</source>
        <translation>&amp;Edit header</translation>
    </message>
    <message>
        <source>&amp;Пронумеровать строки заголовка</source>
        <translation>&amp;Number header rows</translation>
    </message>
    <message>
        <source>&amp;Пронумеровать столбцы заголовка</source>
        <translation>Number header &amp;columns</translation>
    </message>
    <message>
        <source>Масштаб...</source>
        <translation>Scale...</translation>
    </message>
    <message>
        <source>Сортировать</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Формула/скрипт</source>
        <translation>Formula/script</translation>
    </message>
    <message>
        <source>Связать ячейки</source>
        <translation>Link cells</translation>
    </message>
    <message>
        <source>Установить тег ячейки</source>
        <translation>Set cell tag</translation>
    </message>
    <message>
        <source>Удалить тег</source>
        <translation>Remove tag</translation>
    </message>
    <message>
        <source>Обновить связи/Пересчитать таблицу</source>
        <translation>Update links/Recalculate table</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Приложения</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>&amp;формулу/скрипт...</source>
        <translation>&amp;formula/script...</translation>
    </message>
    <message>
        <source>&amp;приложение...</source>
        <translation>&amp;application...</translation>
    </message>
    <message>
        <source>&amp;Диаграмма...</source>
        <translation>&amp;Chart...</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Приложение</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Диаграмму...</source>
        <translation>Chart...</translation>
    </message>
    <message>
        <source>&amp;Орфография</source>
        <translation>&amp;Spelling</translation>
    </message>
    <message>
        <source>Сохранять базу используя метод...</source>
        <translation>Save the base using the method...</translation>
    </message>
    <message>
        <source>Обычный</source>
        <translation>Ordinary</translation>
    </message>
    <message>
        <source>С фиксированной длиной данных</source>
        <translation>With fixed data length</translation>
    </message>
    <message>
        <source>Ссылочного форматирования</source>
        <translation>With shared formats</translation>
    </message>
    <message>
        <source>Длина данных...</source>
        <translation>Data length...</translation>
    </message>
    <message>
        <source>Ширина ячеек по умолчанию</source>
        <translation>Default cell width</translation>
    </message>
    <message>
        <source>Словари для проверки орфографии</source>
        <translation>Spelling dictionaries</translation>
    </message>
    <message>
        <source>HunSpell</source>
        <translation>HunSpell</translation>
    </message>
    <message>
        <source>ASpell</source>
        <translation>ASpell</translation>
    </message>
    <message>
        <source>Язык ASpell</source>
        <translation>ASpell language</translation>
    </message>
    <message>
        <source>Библиотека ASpell</source>
        <translation>ASpell library</translation>
    </message>
    <message>
        <source>&quot;Вырезать&quot; как текст</source>
        <translation>&quot;Cut&quot; as text</translation>
    </message>
    <message>
        <source>Создавать заголовок</source>
        <translation>Create header</translation>
    </message>
    <message>
        <source>Автовыравнивание высоты ячейки</source>
        <translation>Fit cell height automatically</translation>
    </message>
    <message>
        <source>Автовыравнивание ширины ячейки</source>
        <translation>Fit cell width automatically</translation>
    </message>
    <message>
        <source>Автоматически нумеровать заголовок</source>
        <translation>Number header automatically</translation>
    </message>
    <message>
        <source>Автоформатирование новых ячеек</source>
        <translation>Format new cells automatically</translation>
    </message>
    <message>
        <source>Сортировать с учётом других столбцов</source>
        <translation>Sort with the other columns</translation>
    </message>
    <message>
        <source>Создавать индексный файл</source>
        <translation>Create index file</translation>
    </message>
    <message>
        <source>Всегда сохранять после изменения связанных ячеек</source>
        <translation>Always save after linked cells change</translation>
    </message>
    <message>
        <source>Печатать линии</source>
        <translation>Print grid lines</translation>
    </message>
    <message>
        <source>Автоматически пытаться очистить кэш памяти ОС</source>
        <translation>Try to release unused memory automatically</translation>
    </message>
    <message>
        <source>Директория includefile...</source>
        <translation>includefile folder...</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Русский</translation>
    </message>
    <message>
        <source>Стандартные кнопки панели инструментов</source>
        <translation>Standard tool bar buttons</translation>
    </message>
    <message>
        <source>Основная панель</source>
        <translation>Main bar</translation>
    </message>
    <message>
        <source>Панель доп. функций</source>
        <translation>Extra functions bar</translation>
    </message>
    <message>
        <source>Панель границы</source>
        <translation>Borders bar</translation>
    </message>
    <message>
        <source>Панель форматирования</source>
        <translation>Formatting bar</translation>
    </message>
    <message>
        <source>Главное...</source>
        <translation>Main...</translation>
    </message>
    <message>
        <source>&amp;Предыдущее...</source>
        <translation>&amp;Previous...</translation>
    </message>
    <message>
        <source>Следующее...</source>
        <translation>Next...</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Справка по функциям</source>
        <translation>Functions help</translation>
    </message>
    <message>
        <source>О...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Новая таблица</source>
        <translation>New table</translation>
    </message>
    <message>
        <source>Создать копию таблицы</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Удалить таблицу</source>
        <translation>Delete table</translation>
    </message>
    <message>
        <source>Переименовать</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Переместить влево</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Переместить вправо</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Открыть следующую</source>
        <translation>Open next</translation>
    </message>
    <message>
        <source>Открыть предыдущую</source>
        <translation>Open previous</translation>
    </message>
    <message>
        <source>По возрастанию</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>По убыванию</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Выбранное</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Очистить формат</source>
        <translation>Clear format</translation>
    </message>
    <message>
        <source>Строку</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Столбец</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Слить ячейки</source>
        <translation>Merge cells</translation>
    </message>
    <message>
        <source>Разделить ячейки</source>
        <translation>Split cells</translation>
    </message>
    <message>
        <source>Формат...</source>
        <translation>Format...</translation>
    </message>
    <message>
        <source>Вставить рисунок</source>
        <translation>Insert picture</translation>
    </message>
    <message>
        <source>Прозрачный рисунок</source>
        <translation>Transparent picture</translation>
    </message>
    <message>
        <source>Открыть связанную</source>
        <translation>Open linked cell</translation>
    </message>
    <message>
        <source>Новый</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Печать</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Отменить</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Редак. заголовок</source>
        <translation>Edit header</translation>
    </message>
    <message>
        <source>Пронумеровать строки заголовка</source>
        <translation>Number header rows</translation>
    </message>
    <message>
        <source>Доступ только для чтения</source>
        <translation>Read-only access</translation>
    </message>
    <message>
        <source>Заблокировать доступ</source>
        <translation>Lock access</translation>
    </message>
    <message>
        <source>Гиперссылка</source>
        <translation>Hyperlink</translation>
    </message>
    <message>
        <source>Выров. ширину</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>Выров. высоту</source>
        <translation>Fit height</translation>
    </message>
    <message>
        <source>Цвет границы</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>Без границ</source>
        <translation>No borders</translation>
    </message>
    <message>
        <source>Все границы</source>
        <translation>All borders</translation>
    </message>
    <message>
        <source>Внешняя граница</source>
        <translation>Outer border</translation>
    </message>
    <message>
        <source>Внутреняя граница</source>
        <translation>Inner border</translation>
    </message>
    <message>
        <source>Левая граница</source>
        <translation>Left border</translation>
    </message>
    <message>
        <source>Верхняя граница</source>
        <translation>Top border</translation>
    </message>
    <message>
        <source>Правая граница</source>
        <translation>Right border</translation>
    </message>
    <message>
        <source>Нижняя граница</source>
        <translation>Bottom border</translation>
    </message>
    <message>
        <source>Диагональ сверху вниз</source>
        <translation>Diagonal down</translation>
    </message>
    <message>
        <source>Диагональ снизу вверх</source>
        <translation>Diagonal up</translation>
    </message>
    <message>
        <source>Объединить</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>Разделить по строкам</source>
        <translation>Merge by rows</translation>
    </message>
    <message>
        <source>Разделить</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>Полужирный</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Курсив</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Подчёркнутый</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>По левому краю</source>
        <translation>Align left</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>По правому краю</source>
        <translation>Align right</translation>
    </message>
    <message>
        <source>По верхнему краю</source>
        <translation>Align top</translation>
    </message>
    <message>
        <source>По середине</source>
        <translation>Middle</translation>
    </message>
    <message>
        <source>По нижнему краю</source>
        <translation>Align bottom</translation>
    </message>
    <message>
        <source>Цвет текста</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Цвет ячейки</source>
        <translation>Cell colour</translation>
    </message>
    <message>
        <source>Защищённая</source>
        <translation>Protected</translation>
    </message>
    <message>
        <source>Ввод</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Редактирование</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>TableCommands</name>
    <message>
        <source>Таблица %1</source>
        <translation>Table %1</translation>
    </message>
    <message>
        <source>Удаление таблицы</source>
        <translation>Delete table</translation>
    </message>
    <message>
        <source>Вы уверены, что хотите удалить таблицу %1?</source>
        <translation>Are you sure you want to delete the table %1?</translation>
    </message>
    <message>
        <source>Имя таблицы</source>
        <translation>Table name</translation>
    </message>
    <message>
        <source>Введите новое имя таблицы:</source>
        <translation>Enter the new name of the table:</translation>
    </message>
    <message>
        <source>Удаление строки</source>
        <translation>Delete row</translation>
    </message>
    <message>
        <source>Удаление столбца</source>
        <translation>Delete column</translation>
    </message>
    <message>
        <source>Последнюю строку таблицы удалить нельзя.</source>
        <translation>The last row of a table cannot be deleted.</translation>
    </message>
    <message>
        <source>Последний столбец таблицы удалить нельзя.</source>
        <translation>The last column of a table cannot be deleted.</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>В таблице не может быть больше %1 ячеек.</source>
        <translation>A table cannot have more than %1 cells.</translation>
    </message>
    <message>
        <source>Кол-во столбцов таблицы</source>
        <translation>Number of table columns</translation>
    </message>
    <message>
        <source>Введите кол-во столбцов в таблице:</source>
        <translation>Enter the number of columns in the table:</translation>
    </message>
    <message>
        <source>Кол-во строк таблицы</source>
        <translation>Number of table rows</translation>
    </message>
    <message>
        <source>Введите кол-во строк в таблице:</source>
        <translation>Enter the number of rows in the table:</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Необходимо вначале выбрать опцию редактировать заголовок</source>
        <translation>Switch on header editing first</translation>
    </message>
    <message>
        <source>Ширина ячеек</source>
        <translation>Cell width</translation>
    </message>
    <message>
        <source>Введите ширину ячеек по умолчанию:</source>
        <translation>Enter the default cell width:</translation>
    </message>
</context>
<context>
    <name>WindowCommands</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Файл справки не найден: %1</source>
        <translation>Help file not found: %1</translation>
    </message>
    <message>
        <source>Не удалось открыть файл справки: %1</source>
        <translation>Could not open the help file: %1</translation>
    </message>
    <message>
        <source>Новый документ</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Открыто наибольшее число окон (%1). Закройте одно из них, чтобы открыть новое.</source>
        <translation>The largest number of windows (%1) is open. Close one of them to open a new one.</translation>
    </message>
    <message>
        <source>Выберите директорию</source>
        <translation>Choose a folder</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::FormulaTexts</name>
    <message>
        <source>Ошибка: ссылка «%1» не найдена.</source>
        <translation>Error: the reference “%1” was not found.</translation>
    </message>
    <message>
        <source>Ошибка: для ссылки «%1» нужен пароль другой базы.</source>
        <translation>Error: the reference “%1” needs the password of the other base.</translation>
    </message>
    <message>
        <source>Ошибка: значение ссылки «%1» не может стоять в этом месте формулы: оно изменило бы её код.</source>
        <translation>Error: the value of the reference “%1” cannot stand at this place of the formula: it would change its code.</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TComunicForm</name>
    <message>
        <source>Связь ячеек</source>
        <translation>Cell links</translation>
    </message>
    <message>
        <source>Связать начиная с ячейки:</source>
        <translation>Link starting with cell:</translation>
    </message>
    <message>
        <source>Пароль доступа:</source>
        <translation>Access password:</translation>
    </message>
    <message>
        <source>Данный пароль нигде не отображается, даже при открытии
данного диалогового окна.</source>
        <translation>This password is never shown anywhere, not even when
this dialog is opened again.</translation>
    </message>
    <message>
        <source>Увеличивать индекс</source>
        <translation>Advance the index</translation>
    </message>
    <message>
        <source>по таблице</source>
        <translation>by table</translation>
    </message>
    <message>
        <source>по ячейке</source>
        <translation>by cell</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Присвоить значение</source>
        <translation>Assign the value</translation>
    </message>
    <message>
        <source>Увеличить связанную</source>
        <translation>Increase the linked cell</translation>
    </message>
    <message>
        <source>Уменьшить связанную</source>
        <translation>Decrease the linked cell</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Укажите ячейку, с которой начинается связь, например #C2R5 или ||1#C0R0.</source>
        <translation>Give the cell the link starts with, for example #C2R5 or ||1#C0R0.</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TCopyTableForm</name>
    <message>
        <source>Создание копии таблицы</source>
        <translation>Copy of the table</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Очистить/обнулить поля:</source>
        <translation>Clear/zero the fields:</translation>
    </message>
    <message>
        <source>Номера полей вводятся через точку с запятой</source>
        <translation>Field numbers are separated by semicolons</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TFormEditBase1</name>
    <message>
        <source>%1 в таблице «%2»</source>
        <translation>%1 in table “%2”</translation>
    </message>
    <message>
        <source>С фиксированной длиной данных тексты длиннее своего поля будут обрезаны (ячеек: %1).
Расширить поля до длины текстов или обрезать тексты?</source>
        <translation>With fixed data lengths, texts longer than their field will be cut (cells: %1).
Widen the fields to the texts or cut the texts?</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>«%1» — не целое число. Введите масштаб в процентах, например 100%.</source>
        <translation>“%1” is not a whole number. Enter the scale in percent, for example 100%.</translation>
    </message>
    <message>
        <source>Связанная ячейка</source>
        <translation>Linked cell</translation>
    </message>
    <message>
        <source>Ячейка этой базы связана с ячейкой другой базы и изменит файл «%1».

Эта база создана не в этом редакторе: её связи могут изменять другие ваши файлы, а её формулы выполняются как сценарии PHP с правами вашей учётной записи. Доверять этой базе?</source>
        <translation>A cell of this base is linked to a cell of another base and will change the file “%1”.

This base was not made in this editor: its links can change other files of yours, and its formulas run as PHP scripts with the rights of your account. Trust this base?</translation>
    </message>
    <message>
        <source>Связанная ячейка %1 не найдена: ничего не изменено.</source>
        <translation>The linked cell %1 was not found: nothing was changed.</translation>
    </message>
    <message>
        <source>Связанная ячейка %1 не изменена: её база защищена паролем, которого нет в связи.</source>
        <translation>The linked cell %1 was not changed: its base is protected by a password the link does not give.</translation>
    </message>
    <message>
        <source>Связанная ячейка %1 не изменена: этой базе не разрешено изменять другие базы.</source>
        <translation>The linked cell %1 was not changed: this base may not change other bases.</translation>
    </message>
    <message>
        <source>Связанная ячейка %1 не изменена: её базу не удалось записать.</source>
        <translation>The linked cell %1 was not changed: its base could not be written.</translation>
    </message>
    <message>
        <source>Библиотека функций «%1» повреждена: загружено то, что удалось прочитать.</source>
        <translation>The function library “%1” is damaged: what could be read was loaded.</translation>
    </message>
    <message>
        <source>Сохранить её копию не удалось: не изменяйте библиотеку, пока не восстановите файл.</source>
        <translation>A copy of it could not be kept: do not change the library until the file is restored.</translation>
    </message>
    <message>
        <source>Файл как он есть сохранён рядом: «%1».</source>
        <translation>The file as it is was kept beside it: “%1”.</translation>
    </message>
    <message>
        <source>Библиотека функций</source>
        <translation>Function library</translation>
    </message>
    <message>
        <source>Не удалось загрузить данные.</source>
        <translation>Could not load the data.</translation>
    </message>
    <message>
        <source>База данных «%1» защищена паролем.</source>
        <translation>The database “%1” is protected by a password.</translation>
    </message>
    <message>
        <source>Пароль не подходит к базе данных «%1», или файл повреждён и не является базой.</source>
        <translation>The password does not open the database “%1”, or the file is damaged and not a database.</translation>
    </message>
    <message>
        <source>Таблица 1</source>
        <translation>Table 1</translation>
    </message>
    <message>
        <source>Разрешить редактирование</source>
        <translation>Allow editing</translation>
    </message>
    <message>
        <source>Доступ только для чтения</source>
        <translation>Read-only access</translation>
    </message>
    <message>
        <source>Не удалось сохранить данные.</source>
        <translation>Could not save the data.</translation>
    </message>
    <message>
        <source>Длина поля</source>
        <translation>Field length</translation>
    </message>
    <message>
        <source>Quillane: Редактор баз данных</source>
        <translation>Quillane: Database Editor</translation>
    </message>
    <message>
        <source>- без имени </source>
        <translation>- untitled </translation>
    </message>
    <message>
        <source>Редактор баз данных %1- [Главное окно]</source>
        <translation>Database Editor %1- [Main window]</translation>
    </message>
    <message>
        <source>Редактор баз данных %1</source>
        <translation>Database Editor %1</translation>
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
        <translation>Could not start the program again. The language changes at the next start.</translation>
    </message>
    <message>
        <source>Загрузка %1...</source>
        <translation>Loading %1...</translation>
    </message>
    <message>
        <source>Сохранение %1...</source>
        <translation>Saving %1...</translation>
    </message>
    <message>
        <source>Индексный файл</source>
        <translation>Index file</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Таблицу «%1» не удалось сохранить: %2.</source>
        <translation>The table &quot;%1&quot; could not be stored: %2.</translation>
    </message>
    <message>
        <source>Текст не найден</source>
        <translation>Text not found</translation>
    </message>
    <message>
        <source>Просмотр закончен. Не удалось найти текст.</source>
        <translation>The search is finished. The text was not found.</translation>
    </message>
    <message>
        <source>Изменён</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>Больше &gt;&gt;</source>
        <translation>More &gt;&gt;</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TFormHyperlinkPaste</name>
    <message>
        <source>Вставка гиперссылки</source>
        <translation>Insert hyperlink</translation>
    </message>
    <message>
        <source>&amp;Обзор...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>Текст:</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TFormLenPoleEditBase</name>
    <message>
        <source>Длина данных</source>
        <translation>Data length</translation>
    </message>
    <message>
        <source>Длина...</source>
        <translation>Length of...</translation>
    </message>
    <message>
        <source>Поля по умолчанию:</source>
        <translation>Default field:</translation>
    </message>
    <message>
        <source>Имени шрифта:</source>
        <translation>Font name:</translation>
    </message>
    <message>
        <source>Формата данных:</source>
        <translation>Data format:</translation>
    </message>
    <message>
        <source>Строки формулы:</source>
        <translation>Formula:</translation>
    </message>
    <message>
        <source>Строки подсказки:</source>
        <translation>Hint:</translation>
    </message>
    <message>
        <source>Имени связанной ячейки:</source>
        <translation>Linked cell name:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TImpExpMenus</name>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Импорт не выполнен: не удалось создать временный файл в папке %1.</source>
        <translation>Import failed: no temporary file could be created in the folder %1.</translation>
    </message>
    <message>
        <source>Импорт не выполнен.</source>
        <translation>Import failed.</translation>
    </message>
    <message>
        <source>Импорт выполнен.</source>
        <translation>Import done.</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Экспорт не выполнен: не удалось создать временный файл в папке %1.</source>
        <translation>Export failed: no temporary file could be created in the folder %1.</translation>
    </message>
    <message>
        <source>Экспорт не выполнен.</source>
        <translation>Export failed.</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TScriptForm</name>
    <message>
        <source>Создание функции/скрипта</source>
        <translation>Creating a function/script</translation>
    </message>
    <message>
        <source>Создать</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Функция:</source>
        <translation>Function:</translation>
    </message>
    <message>
        <source>Добавить в меню</source>
        <translation>Add to menu</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>Изменить</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Синхронизировать</source>
        <translation>Synchronize</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Отмена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Библиотека функций не сохранена.</source>
        <translation>The function library was not saved.</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TSearchBar</name>
    <message>
        <source>На:</source>
        <translation>With:</translation>
    </message>
    <message>
        <source>&amp;Во всех таблицах</source>
        <translation>In &amp;all tables</translation>
    </message>
    <message>
        <source>Заменить:</source>
        <translation>Replace:</translation>
    </message>
    <message>
        <source>Искать:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TStartPage</name>
    <message>
        <source>Последние</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Импорт</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>ql::kelmo::TfrmRVSpellWord</name>
    <message>
        <source>Правописание</source>
        <translation>Spelling</translation>
    </message>
    <message>
        <source>Нет в словаре:</source>
        <translation>Not in dictionary:</translation>
    </message>
    <message>
        <source>Заменить на:</source>
        <translation>Change to:</translation>
    </message>
    <message>
        <source>Варианты:</source>
        <translation>Suggestions:</translation>
    </message>
    <message>
        <source>Пропустить</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>&amp;Игнорир. всё</source>
        <translation>&amp;Ignore All</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Заменить</source>
        <translation>&amp;Change</translation>
    </message>
    <message>
        <source>З&amp;аменить всё</source>
        <translation>Ch&amp;ange All</translation>
    </message>
    <message>
        <source>&amp;Предложить</source>
        <translation>&amp;Suggest</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
