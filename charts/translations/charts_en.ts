<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ChartsMain</name>
    <message>
        <source>Quillane: Диаграмма</source>
        <translation>Quillane: Diagram</translation>
    </message>
</context>
<context>
    <name>ChartsPrompts</name>
    <message>
        <source>Диаграмма (*.zqd)</source>
        <translation>Diagram (*.zqd)</translation>
    </message>
</context>
<context>
    <name>SeriesKind</name>
    <message>
        <source>Столбцы</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>Полосы</source>
        <translation>Horizontal bar</translation>
    </message>
    <message>
        <source>Линии</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Области</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Точки</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Круговая</source>
        <translation>Pie</translation>
    </message>
    <message>
        <source>Сглаженная линия</source>
        <translation>Smooth line</translation>
    </message>
</context>
<context>
    <name>TChartCommander</name>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Протяните мышью рамку, чтобы увеличить; правая кнопка показывает всю диаграмму</source>
        <translation>Drag a frame with the mouse to zoom in; the right button shows the whole chart</translation>
    </message>
    <message>
        <source>Сдвиг</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Двигайте диаграмму мышью</source>
        <translation>Move the chart with the mouse</translation>
    </message>
    <message>
        <source>Правка...</source>
        <translation>Edit...</translation>
    </message>
    <message>
        <source>Просмотр печати...</source>
        <translation>Print preview...</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Сохранить рисунок...</source>
        <translation>Save picture...</translation>
    </message>
    <message>
        <source>Не удалось сохранить рисунок в файл «%1».</source>
        <translation>Could not save the picture to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Сохранить рисунок</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Рисунок BMP (*.bmp)</source>
        <translation>BMP picture (*.bmp)</translation>
    </message>
    <message>
        <source>Рисунок JPEG (*.jpg *.jpeg)</source>
        <translation>JPEG picture (*.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>TChartDocument</name>
    <message>
        <source>Ряд %1</source>
        <translation>Series %1</translation>
    </message>
</context>
<context>
    <name>TChartEditor</name>
    <message>
        <source>Редактор диаграммы</source>
        <translation>Chart editor</translation>
    </message>
    <message>
        <source>Ряды</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Заголовки</source>
        <translation>Titles</translation>
    </message>
    <message>
        <source>Легенда</source>
        <translation>Legend</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Инструменты</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Название:</source>
        <translation>Title:</translation>
    </message>
    <message>
        <source>Вид:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Цвет...</source>
        <translation>Colour...</translation>
    </message>
    <message>
        <source>Толщина линии:</source>
        <translation>Line width:</translation>
    </message>
    <message>
        <source>Показывать значения</source>
        <translation>Show values</translation>
    </message>
    <message>
        <source>Заголовок диаграммы:</source>
        <translation>Chart title:</translation>
    </message>
    <message>
        <source>Подпись нижней оси:</source>
        <translation>Bottom axis title:</translation>
    </message>
    <message>
        <source>Подпись левой оси:</source>
        <translation>Left axis title:</translation>
    </message>
    <message>
        <source>Показывать легенду</source>
        <translation>Show legend</translation>
    </message>
    <message>
        <source>Положение:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Сверху</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Снизу</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Цвет точки...</source>
        <translation>Point colour...</translation>
    </message>
    <message>
        <source>Без цвета</source>
        <translation>No colour</translation>
    </message>
    <message>
        <source>Полосы сетки</source>
        <translation>Grid bands</translation>
    </message>
    <message>
        <source>Поменять местами ряды и точки</source>
        <translation>Swap series and points</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TChartGridModel</name>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Метка</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>«%1» — не число. В столбце ряда пишут число, например 12,5 или -3, или ничего; прежнее значение оставлено.</source>
        <translation>&quot;%1&quot; is not a number. A series column takes a number, for instance 12.5 or -3, or nothing; the previous value is kept.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>О...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Ошибка размера поля</source>
        <translation>Error size of the field</translation>
    </message>
    <message>
        <source>Количество выбранных столбцов должно быть не менее 2 для данной диаграммы: </source>
        <translation>Amount chosen column must be not less 2 for given diagrams: </translation>
    </message>
    <message>
        <source>Не удалось открыть файл диаграммы «%1»: %2.</source>
        <translation>Could not open the chart file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Не удалось сохранить диаграмму в файл «%1»: %2.</source>
        <translation>Could not save the chart to &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>Диаграмма сохранена в файл «%1».</source>
        <translation>The chart was saved to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Данные для диаграммы не прочитаны.</source>
        <translation>The chart data could not be read.</translation>
    </message>
    <message>
        <source>«%1» (%2)</source>
        <translation>&quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>Круговая диаграмма не показывает отрицательные значения: %1.</source>
        <translation>A pie chart does not show negative values: %1.</translation>
    </message>
</context>
<context>
    <name>TSeriesGallery</name>
    <message>
        <source>Галерея рядов</source>
        <translation>Series gallery</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ZqdFile</name>
    <message>
        <source>это не файл диаграммы</source>
        <translation>it is not a chart file</translation>
    </message>
    <message>
        <source>файл записан более новой версией программы</source>
        <translation>it was written by a newer version of the program</translation>
    </message>
    <message>
        <source>файл повреждён</source>
        <translation>the file is damaged</translation>
    </message>
</context>
</TS>
