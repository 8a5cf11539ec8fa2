// Column widths and row heights chosen by command: best fit from the titles and the fit
// drop-downs, "Ширина 600" and back, and the default column width.
#include "EditorPrompts.h"
#include "ViewCommands.h"
#include "FormEditBase.h"

#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>

namespace ql::kelmo {
namespace {

constexpr int kWideColumn = 600;
constexpr int kFallbackDefWidth = 100;
// A title column wider than this is narrowed when the default width changes.
constexpr int kTitleColumnWidth = 100;
// Wider columns only make sums of widths overflow; a typed width above it counts as no number.
constexpr int kWidestDefWidth = 32767;

} // namespace

void TFormEditBase1::StringGridTableColDblClick(int col)
{
    XLSheet1->SetSize(col, axCols, -1);
}

void TFormEditBase1::StringGridTableRowDblClick(int row)
{
    XLSheet1->SetSize(row, axRows, -1);
}

void TFormEditBase1::FitCurrentLine(TXLAxis axis)
{
    const int line = axis == axCols ? StringGridTable->GetCurCol() : StringGridTable->GetCurRow();
    XLSheet1->SetSize(line, axis, -1);
}

void TFormEditBase1::FitAllLines(TXLAxis axis)
{
    const bool byColumn = axis == axCols;
    const int count = byColumn ? XLSheet1->ColCount() : XLSheet1->RowCount();
    for (int line = 0; line < count; ++line)
        if (LineHasText(line, *XLSheet1, byColumn))
            XLSheet1->SetSize(line, axis, -1);
}

void TFormEditBase1::Width500MenuClick()
{
    const int col = StringGridTable->GetCurCol();
    m_widthBefore600 = XLSheet1->GetSize(col, axCols);
    XLSheet1->SetSize(col, axCols, kWideColumn);
}

void TFormEditBase1::PredWidthMenuClick()
{
    // Before the first "Ширина 600" there is no width to go back to; 0 would hide the column.
    if (!m_widthBefore600)
        return;
    XLSheet1->SetSize(StringGridTable->GetCurCol(), axCols, *m_widthBefore600);
}

void TFormEditBase1::WidthCellMenuClick()
{
    QString value = QString::number(XLSheet1->ColDefWidth());
    if (!Prompts().AskText(this, tr("Ширина ячеек"), tr("Введите ширину ячеек по умолчанию:"), value))
        return;
    bool number = false;
    int width = value.trimmed().toInt(&number);
    if (!number || width < 0 || width > kWidestDefWidth)
        width = kFallbackDefWidth;
    XLSheet1->SetColDefWidth(width);
    if (m_options.CreateHeader && width > kTitleColumnWidth)
        XLSheet1->SetSize(-1, axCols, kTitleColumnWidth);
}

void WidenColumnTo600(TCommandContext& c)
{
    c.Window.Width500MenuClick();
}

void RestoreColumnWidth(TCommandContext& c)
{
    c.Window.PredWidthMenuClick();
}

void SetDefaultColumnWidth(TCommandContext& c)
{
    c.Window.WidthCellMenuClick();
}

void FitCurrentColumn(TCommandContext& c)
{
    c.Window.FitCurrentLine(axCols);
}

void FitAllColumns(TCommandContext& c)
{
    c.Window.FitAllLines(axCols);
}

void FitCurrentRow(TCommandContext& c)
{
    c.Window.FitCurrentLine(axRows);
}

void FitAllRows(TCommandContext& c)
{
    c.Window.FitAllLines(axRows);
}

} // namespace ql::kelmo
