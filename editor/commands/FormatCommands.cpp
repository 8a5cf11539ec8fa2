// The formatting commands of the tool bars and menus: font, size, style, alignment, protection,
// merging and splitting, and the cell format dialog. Each works on the grid's selection, which
// writes a property through to every selected cell.
#include "FormEditBase.h"
#include "FormatCommand.h"
#include "FormatPrompts.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>

namespace ql::kelmo {
namespace {

} // namespace

QString SelectionText(TFormEditBase1& w)
{
    const TXLRect cells = SelectionSheetRect(*w.StringGridTable);
    TXLCell* cell = w.XLSheet1->FindCell(cells.Left, cells.Top);
    return cell ? fromAnsi(cell->GetText()) : QString();
}

void WriteFontPart(TXLSelection& selection, const std::function<void(TFont&)>& part)
{
    TFont& font = *selection.GetFont();
    TFont wanted(font);
    part(wanted);
    if (!wanted.Equals(font)) {
        part(font);
        return;
    }
    TXLSection* section = selection.GetSection();
    section->Sheet()->WhileChanging([&] {
        section->ForEachCell(selection.GetRect(), true, [&](TXLCell* cell) {
            TFont value(cell->FontInForce());
            part(value);
            cell->SetFontValue(value);
            return true;
        });
    });
}

TXLSelection* StartFormatCommand(TFormEditBase1& w, TFormatFlags flags)
{
    if (w.IsReadOnly())
        return nullptr;
    if (flags.ClientOnly && w.LastSelSector() != sClient)
        return nullptr;
    TXLSelection* selection = w.StringGridTable->GetSelection();
    if (!selection || !selection->GetSection() || selection->GetRect().IsEmpty())
        return nullptr;
    w.Table().FillRange(SelectionSheetRect(*w.StringGridTable));
    if (flags.Undo)
        w.TakeUndoSnapshot();
    return selection;
}

void TFormEditBase1::FontSelectorClick()
{
    const QString name = FontSelector->currentText();
    if (name.isEmpty())
        return;
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true })) {
        WriteFontPart(*selection, [&](TFont& font) { font.SetName(toAnsi(name)); });
        AutoFitSelection();
    }
    StringGridTable->setFocus();
}

void TFormEditBase1::SizeSelectorClick()
{
    bool isNumber = false;
    int size = SizeSelector->currentText().trimmed().toInt(&isNumber);
    // A size of nothing or a negative one draws no text; the largest a font takes is 1638.
    if (!isNumber || size < 1 || size > 1638)
        size = 10;
    StringGridTable->setFocus();
    if (TXLSelection* selection = StartFormatCommand(*this, {})) {
        WriteFontPart(*selection, [size](TFont& font) { font.SetSize(size); });
        AutoFitSelection();
    }
}

void TFormEditBase1::SizeSelectorKeyPress()
{
    // Enter while the list is open chooses an item, which is a click of its own.
    if (SizeSelector->view() && SizeSelector->view()->isVisible())
        return;
    SizeSelectorClick();
}

void TFormEditBase1::ApplyFontStyle(TFontStyle style, bool on)
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true })) {
        WriteFontPart(*selection, [style, on](TFont& font) {
            TFontStyles styles = font.GetStyle();
            if (on)
                styles.Include(style);
            else
                styles.Exclude(style);
            font.SetStyle(styles);
        });
    }
}

void TFormEditBase1::AlignHorizontally(THorzAlign align)
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true }))
        selection->SetHorzAlign(align);
}

void TFormEditBase1::AlignVertically(TVertAlign align)
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true }))
        selection->SetVertAlign(align);
}

void TFormEditBase1::BProtectClick(bool on)
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true })) {
        TXLCellStyles styles = selection->GetStyles();
        if (on)
            styles.Include(csProtect);
        else
            styles.Exclude(csProtect);
        selection->SetStyles(styles);
    }
}

void TFormEditBase1::BMergeClick()
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true, .ClientOnly = true }))
        selection->Merge();
}

void TFormEditBase1::BMergeLinesClick()
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true, .ClientOnly = true }))
        selection->MergeRows();
}

void TFormEditBase1::BSplitClick()
{
    if (TXLSelection* selection = StartFormatCommand(*this, { .Undo = true, .ClientOnly = true })) {
        selection->Unmerge();
        UpdateSelProps(StringGridTable, sClient);
    }
}

void TFormEditBase1::FormatMenuClick()
{
    TXLSelection* selection = StartFormatCommand(*this, { .ClientOnly = true });
    if (!selection)
        return;
    // The cells as they are now become an undo step only once the dialog has changed
    // something: closed unchanged it leaves no step, no modified mark and the redo list.
    TUndoLists before;
    TakeUndoSnapshot(before);
    const bool modifiedBefore = XLSheet1->Modified();
    XLSheet1->SetModified(false);
    FormatDialogs().DesignCells(this, selection);
    const bool changed = XLSheet1->Modified();
    XLSheet1->SetModified(modifiedBefore || changed);
    if (!changed)
        return;
    MoveUndoAction(before.Undo, Table().Undo());
    UpdateSelProps(StringGridTable, sClient);
    AutoFitSelection();
}

} // namespace ql::kelmo
