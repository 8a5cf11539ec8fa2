// The shown table: filling the sheet from the stored table, storing it back, its undo lists.
//
// A cell object that does not exist yet was never filled, whatever the new-cell option says:
// the option speaks of cells that commands create, not of positions the table has not handed
// out yet. So marking the sheet unfilled touches only the cells that exist.
#include "ShownTable.h"

#include "BackgroundFiller.h"
#include "EditorDocument.h"
#include "SheetTransfer.h"
#include "XLCell.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QTimer>

#include <algorithm>

namespace ql::kelmo {

namespace {
constexpr int kFillStartDelayMs = 100;
}

void TShownTable::Resize(int rows, int cols)
{
    const int oldRows = m_sheet.RowCount();
    m_sheet.SetColCount(cols);
    m_sheet.SetRowCount(rows);
    // Cells that exist in the added rows (left from a larger count) start over; cells made
    // later start filled or not as the sheet's option says. Positions the stored table still
    // holds (rows cut and added again before a store) would be filled from it: with the option
    // on they start empty instead.
    const int t = std::max(m_index, 0);
    const bool stored = m_index >= 0 && m_document.Base().Lists[size_t(t)] != nullptr;
    const TTableObj& table = m_document.Base().Tables[size_t(t)];
    for (int r = oldRows; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const bool fromStore = stored && r < table.RowCount && c < table.ColCount;
            TXLCell* cell = m_sheet.NewCellsFilled && fromStore ? m_sheet.GetCell(c, r) : m_sheet.FindCell(c, r);
            if (cell) {
                if (m_sheet.NewCellsFilled)
                    cell->SetAsString(AnsiString());
                cell->SetFilled(m_sheet.NewCellsFilled);
            }
        }
    MarkChanged();
    m_document.SetModified(true);
}

TShownTable::TShownTable(TEditorDocument& document, TXLSheet& sheet, QObject* parent)
    : QObject(parent)
    , m_document(document)
    , m_sheet(sheet)
{
    m_fillStart = new QTimer(this);
    m_fillStart->setObjectName(QStringLiteral("Timer2"));
    m_fillStart->setSingleShot(true);
    m_fillStart->setInterval(kFillStartDelayMs);
    connect(m_fillStart, &QTimer::timeout, this, [this] {
        m_fillStart->stop();
        m_filler->Start(&m_sheet);
    });
    m_filler = new TBackgroundFiller(this);
    m_sheet.OnFillCell = [this](QObject*, int col, int row) { FillCell(col, row); };
}

TShownTable::~TShownTable()
{
    StopFilling();
    m_sheet.OnFillCell = nullptr;
}

void TShownTable::ResetCellFormat(int col, int row)
{
    TXLCell* cell = m_sheet.GetCell(col, row);
    if (!cell)
        return;
    for (int side = 0; side < kBorderSides; ++side)
        cell->SetLine(TXLSide(side), TXLLine {});
    cell->SetColor(clNone);
    // Shared with every other cell of the same font: a million plain cells keep one font.
    TFont font(cell->FontInForce());
    font.SetColor(clBlack);
    font.SetName("Arial");
    font.SetSize(10);
    font.SetStyle(TFontStyles {});
    cell->SetFontInForce(font);
    cell->SetFormat(AnsiString());
    cell->SetFormula(AnsiString());
    cell->SetRelationShipDb(AnsiString());
    cell->SetRelationShipD(0);
    TXLLayout layout = cell->GetLayout();
    layout.HorzAlign = haLeft;
    layout.VertAlign = vaTop;
    cell->SetLayout(layout);
    cell->SetHint(AnsiString());
}

void TShownTable::FillCell(int col, int row)
{
    if (TXLCell* existing = m_sheet.FindCell(col, row)) {
        // Inside a merged range the range's own cell answers: it is filled from its origin,
        // never from a covered position's entry.
        const TXLRect at = existing->GetSheetRect();
        if (at.Left != col || at.Top != row) {
            FillCell(at.Left, at.Top);
            return;
        }
        if (existing->Filled())
            return;
    }
    // Titles come with the table's shape.
    if (col < 0 || row < 0) {
        if (TXLCell* title = m_sheet.GetCell(col, row))
            title->SetFilled(true);
        return;
    }
    // No plain cell is made here: the stored kind makes the cell of its class at once, instead
    // of replacing a plain one (two cells made and one freed for every cell filled).
    m_sheet.FillState = TXLFillState::Filling;
    // What the table hands over is no change of the user's.
    m_sheet.WhileLoading([&] {
        const int t = m_index;
        const TCellListPtr& list = m_document.Base().Lists[size_t(t)];
        const TTableObj& table = m_document.Base().Tables[size_t(t)];
        AnsiString text;
        if (list && col < table.ColCount && row < table.RowCount) {
            const TGridObj* obj = GetCellObj(list, col, row, table.ColCount);
            // A cell without a format of its own starts from the plain one; its kind, formula,
            // link, hint and merged range still come from the table.
            if (!obj || !obj->Formating || !m_document.Base().WithFormatting)
                ResetCellFormat(col, row);
            if (obj)
                ApplyGridObjToSheet(m_document.Base(), t, obj, m_sheet, col, row);
            text = GetCellText(list, col, row, table.ColCount);
        } else {
            ResetCellFormat(col, row);
        }
        // The kind may have replaced the cell object.
        if (TXLCell* filled = m_sheet.GetCell(col, row)) {
            SetWholeText(*filled, text);
            filled->SetFilled(true);
        }
    });
    m_sheet.FillState = TXLFillState::Idle;
}

void TShownTable::FillAll()
{
    m_sheet.FillState = TXLFillState::Stop;
    m_filler->Stop();
    FillRange(TXLRect(0, 0, m_sheet.ColCount(), m_sheet.RowCount()));
}

void TShownTable::FillRange(const TXLRect& rect)
{
    if (!m_sheet.OnFillCell)
        return;
    for (int c = rect.Left; c < rect.Right; ++c)
        for (int r = rect.Top; r < rect.Bottom; ++r)
            m_sheet.FillCell(c, r);
}

void TShownTable::StartBackgroundFill()
{
    m_sheet.FillState = TXLFillState::Stop;
    m_filler->Stop();
    TXLSection* client = m_sheet.Section(sClient);
    client->ForEachCell(TXLRect(0, 0, m_sheet.ColCount(), m_sheet.RowCount()), false, [](TXLCell* cell) {
        cell->SetFilled(false);
        return true;
    });
    m_fillStart->start();
}

void TShownTable::StopFilling()
{
    m_sheet.FillState = TXLFillState::Stop;
    m_fillStart->stop();
    m_filler->Stop();
}

void TShownTable::Show(int table, bool narrowTitleColumn)
{
    m_sheet.FillState = TXLFillState::Stop;
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        m_sheet.Section(sector)->Clear();
    m_sheet.SetColDefWidth(m_sheet.ColDefWidth());
    m_sheet.SetRowDefHeight(m_sheet.RowDefHeight());
    if (narrowTitleColumn && m_sheet.GetSize(-1, axCols) > 100)
        m_sheet.SetSize(-1, axCols, 100);
    TArrayList& base = m_document.Base();
    LoadTableToSheet(base, table, base.Lists[size_t(table)], base.Tables[size_t(table)], m_sheet);
    m_index = table;
}

bool TShownTable::NeedsStore() const
{
    const TArrayList& base = m_document.Base();
    return m_changed || !base.Lists[size_t(m_index)] || base.StorageMode == TStorageMode::FixedLength;
}

void TShownTable::Store(const AnsiString& name, bool withTitles)
{
    TArrayList& base = m_document.Base();
    TTableObj& table = base.Tables[size_t(m_index)];
    TCellListPtr& list = base.Lists[size_t(m_index)];
    table.HasTitles = withTitles ? 1 : 0;
    const bool sameShape = list && table.ColCount == m_sheet.ColCount() && table.RowCount == m_sheet.RowCount();
    if (!sameShape)
        FillAll();
    StoreSheetToTable(sameShape, base, list, table, name, m_sheet);
    m_changed = false;
}

void TShownTable::RecordCells(const TXLRect& cells)
{
    RecordCells(cells, m_undo);
}

void TShownTable::RecordCells(const TXLRect& cells, TUndoLists& lists)
{
    RecordUndoCells(m_document.Base(), m_sheet, m_index, cells.Left, cells.Top, cells.Right, cells.Bottom, lists);
    UndoChanged();
}

void TShownTable::RecordCells(const std::vector<TXLRect>& rects)
{
    RecordUndoCells(m_document.Base(), m_sheet, m_index, rects, m_undo);
    UndoChanged();
}

void TShownTable::ClearUndo()
{
    ClearUndoLists(m_undo);
    UndoChanged();
}

void TShownTable::UndoStep()
{
    UndoCells(m_document.Base(), m_sheet, m_undo);
    UndoChanged();
}

void TShownTable::RedoStep()
{
    RedoCells(m_document.Base(), m_sheet, m_undo);
    UndoChanged();
}

void TShownTable::UndoChanged()
{
    if (OnUndoChanged)
        OnUndoChanged();
    if (m_undo.Undo.Index >= 0) {
        m_document.SetModified(true);
        m_changed = true;
    }
}

} // namespace ql::kelmo
