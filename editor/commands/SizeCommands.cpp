// Column widths and row heights chosen by command: best fit from the titles and the fit
// drop-downs, "Ширина 600" and back, and the default column width.
#include "EditorPrompts.h"
#include "ViewCommands.h"
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLSheet.h"

#include <QCoreApplication>

namespace ql::kelmo {
namespace {

constexpr int kWideColumn = 600;
constexpr int kFallbackDefWidth = 100;
// A title column wider than this is narrowed when the default width changes.
constexpr int kTitleColumnWidth = 100;
// Wider columns only make sums of widths overflow; a typed width above it counts as no number.
constexpr int kWidestDefWidth = 32767;

// "Выбранное" and "Таблица" of the fit drop-downs: the current column (row), or every one
// with text.
void FitCurrentLine(TCommandContext& c, TXLAxis axis)
{
    TXLGrid& grid = *c.Window().StringGridTable;
    const int line = axis == axCols ? grid.GetCurCol() : grid.GetCurRow();
    c.Window().XLSheet1->SetSize(line, axis, -1);
}

void FitAllLines(TCommandContext& c, TXLAxis axis)
{
    TXLSheet& sheet = *c.Window().XLSheet1;
    const bool byColumn = axis == axCols;
    const int count = byColumn ? sheet.ColCount() : sheet.RowCount();
    for (int line = 0; line < count; ++line)
        if (TFormEditBase1::LineHasText(line, sheet, byColumn))
            sheet.SetSize(line, axis, -1);
}

} // namespace

void TFormEditBase1::StringGridTableColDblClick(int col)
{
    XLSheet1->SetSize(col, axCols, -1);
}

void TFormEditBase1::StringGridTableRowDblClick(int row)
{
    XLSheet1->SetSize(row, axRows, -1);
}

void Width500MenuClick(TCommandContext& c)
{
    TXLSheet& sheet = *c.Window().XLSheet1;
    const int col = c.Window().StringGridTable->GetCurCol();
    c.Window().WidthBefore600 = sheet.GetSize(col, axCols);
    sheet.SetSize(col, axCols, kWideColumn);
}

void PredWidthMenuClick(TCommandContext& c)
{
    // Before the first "Ширина 600" there is no width to go back to; 0 would hide the column.
    if (!c.Window().WidthBefore600)
        return;
    c.Window().XLSheet1->SetSize(c.Window().StringGridTable->GetCurCol(), axCols, *c.Window().WidthBefore600);
}

void WidthCellMenuClick(TCommandContext& c)
{
    TXLSheet& sheet = *c.Window().XLSheet1;
    QString value = QString::number(sheet.ColDefWidth());
    if (!Prompts().AskText(&c.Window(), QCoreApplication::translate("ViewCommands", "Ширина ячеек"),
            QCoreApplication::translate("ViewCommands", "Введите ширину ячеек по умолчанию:"), value))
        return;
    bool number = false;
    int width = value.trimmed().toInt(&number);
    if (!number || width < 0 || width > kWidestDefWidth)
        width = kFallbackDefWidth;
    sheet.SetColDefWidth(width);
    if (c.Options.CreateHeader && width > kTitleColumnWidth)
        sheet.SetSize(-1, axCols, kTitleColumnWidth);
}

void FitCurrentColumn(TCommandContext& c)
{
    FitCurrentLine(c, axCols);
}

void FitAllColumns(TCommandContext& c)
{
    FitAllLines(c, axCols);
}

void FitCurrentRow(TCommandContext& c)
{
    FitCurrentLine(c, axRows);
}

void FitAllRows(TCommandContext& c)
{
    FitAllLines(c, axRows);
}

} // namespace ql::kelmo
