// The clipboard commands and the clearing of cells, with the window's key preview and the paste
// commands' enabled state. The table a copy builds, the forms it puts on the clipboard and the
// plan of a paste are window-free (ClipboardTable.h); here they meet the selection, the undo
// lists, the table's size and the evaluation of formulas.
//
// A paste from another program never runs a formula: only our own copy of formulas (Ctrl+D, of
// this or another editor window) evaluates its texts beginning with "="; our copy of texts
// brings texts, a formula's result or a cell's data beginning with "=" too.
#include "ClipboardCommands.h"
#include "FormEditBase.h"
#include "TableCommands.h"

#include "ClipboardTable.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTextDocument>

namespace ql::kelmo {
namespace {

QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

TXLSides AllEightSides()
{
    TXLSides sides;
    for (int s = sLeft; s <= sVInside; ++s)
        sides.Include(TXLSide(s));
    return sides;
}

// The keys the window sees before its grid's panes (the form's key preview).
class GridKeyPreview : public QObject {
public:
    explicit GridKeyPreview(TFormEditBase1& window)
        : QObject(&window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (m_window.FormKeyDown(key->key(), key->modifiers()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormEditBase1& m_window;
};

// The clipboard holds what was given to it: the platform may refuse to take it over.
bool ClipboardHolds(const QString& text)
{
    const QMimeData* now = Clipboard()->mimeData();
    return now && now->text() == text;
}

} // namespace

void TFormEditBase1::SetUpClipboard()
{
    connect(Clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePasteCommands(IsReadOnly()); });
    auto* preview = new GridKeyPreview(*this);
    for (TXLSector sector : { sCols, sRows, sTitle, sClient })
        if (TXLView* pane = StringGridTable->Pane(sector))
            pane->installEventFilter(preview);
    UpdatePasteCommands(IsReadOnly());
}

void TFormEditBase1::UpdatePasteCommands(bool readOnly)
{
    const bool offers = OffersPasteableData(Clipboard()->mimeData());
    for (const char* name : { "PasteMenu", "Paste2" })
        SetItemEnabled(name, offers);
    SetItemEnabled("PasteButton", offers && !readOnly);
}

// ---- Copying ----

namespace {

enum class ClipboardCopyMode { Copy, CutAsText, Formulas };

// Puts the selection on the clipboard; false when the clipboard did not take it.
bool CopyCellsToClipboard(TCommandContext& c, ClipboardCopyMode mode)
{
    TFormEditBase1& w = c.Window();
    const TXLRect rect = c.SelectionOrCurrent();
    w.Table().FillRange(rect);
    const std::unique_ptr<QTextDocument> doc = BuildCellTable(*w.XLSheet1, rect,
        mode == ClipboardCopyMode::Formulas ? CopyContent::Formulas : CopyContent::Texts,
        [&w](int col, int row) { return w.ColorsBorder(col, row); });
    std::unique_ptr<QMimeData> data = CellsMimeData(*doc, mode == ClipboardCopyMode::CutAsText,
        mode == ClipboardCopyMode::Formulas ? CopyContent::Formulas : CopyContent::Texts);
    const QString text = data->text();
    Clipboard()->clear();
    Clipboard()->setMimeData(data.release());
    return ClipboardHolds(text);
}

} // namespace

void CopyButtonClick(TCommandContext& c)
{
    if (c.Window().IsReadOnly())
        return;
    CopyCellsToClipboard(c, ClipboardCopyMode::Copy);
}

void CopyFormulaMenuClick(TCommandContext& c)
{
    CopyCellsToClipboard(c, ClipboardCopyMode::Formulas);
}

void CutMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const bool asText = c.Options.CutAsText;
    // The cells are cleared only once the clipboard holds them.
    if (!CopyCellsToClipboard(c, asText ? ClipboardCopyMode::CutAsText : ClipboardCopyMode::Copy)) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("ClipboardCommands", "Вырезать"),
            QCoreApplication::translate(
                "ClipboardCommands", "Буфер обмена не принял ячейки, поэтому они не удалены из таблицы."));
        return;
    }
    TXLSelection* selection = w.StringGridTable->GetSelection();
    if (!selection)
        return;
    const TXLRect rect = c.SelectionOrCurrent();
    w.TakeUndoSnapshot();
    TXLSheet& sheet = *w.XLSheet1;
    sheet.WhileChanging([&] {
        selection->ClearCells();
        selection->SetLines(AllEightSides(), XLLine(clNone, 0));
        selection->SetColor(clNone);
        TFont font(selection->FontInForce());
        font.SetName("Arial");
        font.SetSize(10);
        selection->SetFont(&font);
        // The freed cells' places are not to be filled again from the stored table.
        for (int col = rect.Left; col < rect.Right; ++col)
            for (int row = rect.Top; row < rect.Bottom; ++row)
                if (TXLCell* cell = sheet.GetCell(col, row))
                    cell->SetFilled(true);
    });
}

void CopyAsTextMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const TXLRect rect = c.SelectionOrCurrent();
    w.Table().FillRange(rect);
    Clipboard()->setText(RangeAsText(*w.XLSheet1, rect));
}

void CopyNumCellMenuClick(TCommandContext& c)
{
    const TFormEditBase1& w = c.Window();
    const int tab = w.TabSet->currentIndex();
    const QString table = tab >= 0 ? w.TabSet->tabText(tab) : QString();
    Clipboard()->setText(CellAddressText(table, w.StringGridTable->GetCurCol(), w.StringGridTable->GetCurRow()));
}

// ---- Pasting ----

void PasteMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    QTextDocument doc;
    const PasteSource source = ReadPastedDocument(Clipboard()->mimeData(), doc);
    if (source == PasteSource::Nothing)
        return;
    const PastePlan plan = PlanPaste(doc, QPoint(w.StringGridTable->GetCurCol(), w.StringGridTable->GetCurRow()));
    if (plan.cells.empty())
        return;
    TXLSheet& sheet = *w.XLSheet1;
    // What does not fit grows the table first.
    if (plan.bounds.Right > sheet.ColCount() || plan.bounds.Bottom > sheet.RowCount())
        c.Table.Resize(std::max(plan.bounds.Bottom, sheet.RowCount()), std::max(plan.bounds.Right, sheet.ColCount()));
    // Merged ranges under the paste would swallow the cells written into them, so the paste
    // splits them; they are recorded whole, top-left cell included, so that undo merges them again.
    QPoint local;
    TXLSection* section = sheet.SheetToSection(plan.bounds.Left, plan.bounds.Top, local);
    const TXLRect localBounds(
        local.x(), local.y(), local.x() + plan.bounds.Width(), local.y() + plan.bounds.Height());
    TXLRect recorded = plan.bounds;
    if (section) {
        const TXLRect grown = section->ExpandToUnions(localBounds);
        const int dx = plan.bounds.Left - local.x();
        const int dy = plan.bounds.Top - local.y();
        recorded = TXLRect(grown.Left + dx, grown.Top + dy, grown.Right + dx, grown.Bottom + dy);
    }
    w.Table().FillRange(recorded);
    // The whole paste is one undo step.
    w.Table().RecordCells(recorded);
    std::vector<QPoint> formulas;
    sheet.WhileChanging([&] {
        if (section)
            TXLProRange(nullptr, section, localBounds).Unmerge();
        for (const PasteCell& cell : plan.cells) {
            WritePastedCell(sheet, cell);
            if (source == PasteSource::OurFormulas && cell.kind != PasteCell::Kind::Picture
                && cell.text.startsWith(QLatin1Char('=')))
                formulas.push_back(cell.at);
        }
    });
    for (const QPoint& at : formulas)
        w.EvaluateCell(at.x(), at.y(), false, false);
    if (!formulas.empty())
        w.ProcessChangedCells();
    if (TXLSelection* selection = w.StringGridTable->GetSelection())
        if (TXLSection* section = selection->GetSection())
            if (section == sheet.Section(sClient))
                selection->SetRect(TXLRect(plan.bounds.Left, plan.bounds.Top, plan.bounds.Right, plan.bounds.Bottom));
}

// ---- Clearing ----

void DeleteMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const TXLRect rect = c.SelectionOrCurrent();
    w.Table().FillRange(rect);
    w.TakeUndoSnapshot();
    TXLSheet& sheet = *w.XLSheet1;
    sheet.WhileChanging([&] {
        for (int col = rect.Left; col < rect.Right; ++col)
            for (int row = rect.Top; row < rect.Bottom; ++row) {
                TXLCell* cell = sheet.FindCell(col, row);
                if (!cell)
                    continue;
                cell->SetAsString(AnsiString());
                cell->SetFormula(AnsiString());
                cell->SetRelationShipDb(AnsiString());
                cell->SetRelationShipD(0);
            }
    });
}

void ClearFormatMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    TXLSelection* selection = w.StringGridTable->GetSelection();
    if (!selection)
        return;
    w.Table().FillRange(c.SelectionOrCurrent());
    w.TakeUndoSnapshot();
    w.XLSheet1->WhileChanging([&] {
        selection->Unmerge();
        selection->SetLines(AllEightSides(), XLLine(clNone, 0));
        selection->SetColor(clNone);
        TFont font(selection->FontInForce());
        font.SetColor(clBlack);
        font.SetName("Arial");
        font.SetSize(10);
        font.SetStyle(TFontStyles());
        selection->SetFont(&font);
        selection->SetFormat(AnsiString());
        selection->SetHorzAlign(haLeft);
        selection->SetVertAlign(vaTop);
        selection->ClearHints();
    });
}

// ---- Keys ----

bool TFormEditBase1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && (key == Qt::Key_Right || key == Qt::Key_Left)) {
        TCommandContext c = Context();
        if (key == Qt::Key_Right) {
            ShowNextTable(c);
            StringGridTable->SetCurCol(0);
        } else {
            ShowPreviousTable(c);
            StringGridTable->SetCurCol(std::min(1, XLSheet1->ColCount() - 1));
        }
        return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_Delete && StringGridTable->GetEditMode() == TXLEditMode::None) {
        TCommandContext c = Context();
        DeleteMenuClick(c);
        return true;
    }
    return false;
}

} // namespace ql::kelmo
