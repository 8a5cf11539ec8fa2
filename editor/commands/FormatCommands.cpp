// The formatting commands of the tool bars and menus: font, size, style, alignment, protection,
// merging and splitting, and the cell format dialog. Each works on the grid's selection, which
// writes a property through to every selected cell.
#include "FormEditBase.h"
#include "FormatCommands.h"
#include "FormatCommand.h"
#include "FormatPrompts.h"

#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QComboBox>

namespace ql::kelmo {

// Reads the top-left corner of the selection in sheet coordinates, so the text comes from the
// sheet's cell and not from the grid's display.
QString SelectionText(TFormEditBase1& w)
{
    const TXLRect cells = SelectionSheetRect(*w.StringGridTable);
    TXLCell* cell = w.XLSheet1->FindCell(cells.Left, cells.Top);
    return cell ? fromAnsi(cell->GetText()) : QString();
}

void WriteFontPart(TXLSelection& selection, const std::function<void(TFont&)>& part)
{
    // The selection's font is its top-left cell's font. The part is first tried on a copy: if the
    // copy differs, writing through the selection reaches every cell. For example, Bold on when
    // the top-left cell is plain.
    TFont& font = *selection.GetFont();
    TFont wanted(font);
    part(wanted);
    if (!wanted.Equals(font)) {
        part(font);
        return;
    }
    // Reached when the top-left cell already has the part, as with Bold on when only that cell is
    // bold. Each cell then gets its own font in force with just this part changed, inside one
    // change of the sheet.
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
    // The fill comes before the snapshot, so the undo step records the same filled cells that the
    // command then writes.
    w.Table().FillRange(SelectionSheetRect(*w.StringGridTable));
    if (flags.Undo)
        w.TakeUndoSnapshot();
    return selection;
}

namespace {

// Bold, italic or underline on (off) for the selected cells.
void ApplyFontStyle(TCommandContext& c, TFontStyle style, bool on)
{
    // The lambda runs on a trial copy and then on the real font, so it reads each font's own style
    // bits and never replaces them wholesale.
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true })) {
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

void AlignHorizontally(TCommandContext& c, THorzAlign align)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true }))
        selection->SetHorzAlign(align);
}

void AlignVertically(TCommandContext& c, TVertAlign align)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true }))
        selection->SetVertAlign(align);
}

} // namespace

void FontSelectorClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    const QString name = w.FontSelector->currentText();
    if (name.isEmpty())
        return;
    if (TXLSelection* selection = StartFormatCommand(w, { .Undo = true })) {
        WriteFontPart(*selection, [&](TFont& font) { font.SetName(toAnsi(name)); });
        w.AutoFitSelection();
    }
    // Focus returns to the grid even when the name is empty or the command did nothing.
    w.StringGridTable->setFocus();
}

void SizeSelectorClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    bool isNumber = false;
    // Text that is not a number, or is outside 1..1638, falls back to 10. For example, "abc", "0"
    // and "2000" give 10, and " 12 " gives 12.
    int size = w.SizeSelector->currentText().trimmed().toInt(&isNumber);
    // A size of nothing or a negative one draws no text; the largest a font takes is 1638.
    if (!isNumber || size < 1 || size > 1638)
        size = 10;
    w.StringGridTable->setFocus();
    // Flags are empty, so a size change leaves no undo step.
    if (TXLSelection* selection = StartFormatCommand(w, {})) {
        WriteFontPart(*selection, [size](TFont& font) { font.SetSize(size); });
        w.AutoFitSelection();
    }
}

void ToggleProtection(TCommandContext& c)
{
    // The click has already set the check mark, so `on` is the state wanted, read before any other
    // work.
    const bool on = c.Checked(TCommandId::ToggleProtection);
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true })) {
        TXLCellStyles styles = selection->GetStyles();
        if (on)
            styles.Include(csProtect);
        else
            styles.Exclude(csProtect);
        selection->SetStyles(styles);
    }
}

void BMergeClick(TCommandContext& c)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true, .ClientOnly = true }))
        selection->Merge();
}

void BMergeLinesClick(TCommandContext& c)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true, .ClientOnly = true }))
        selection->MergeRows();
}

void BSplitClick(TCommandContext& c)
{
    if (TXLSelection* selection = StartFormatCommand(c.Window(), { .Undo = true, .ClientOnly = true })) {
        selection->Unmerge();
        // After splitting, the selection's shown properties are refreshed for the client section.
        c.Window().UpdateSelProps(c.Window().StringGridTable, sClient);
    }
}

void FormatMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    // Undo is not flagged here: the snapshot goes into a local pair of lists, and it reaches the
    // table's lists only if the dialog changes something.
    TXLSelection* selection = StartFormatCommand(w, { .ClientOnly = true });
    if (!selection)
        return;
    // The cells as they are now become an undo step only once the dialog has changed
    // something: closed unchanged it leaves no step, no modified mark and the redo list.
    TUndoLists before;
    w.TakeUndoSnapshot(before);
    const bool modifiedBefore = w.XLSheet1->Modified();
    // Clearing the flag makes any change the dialog makes show up. The flag is then restored as
    // the old value or that change, so an earlier modification is never lost.
    w.XLSheet1->SetModified(false);
    FormatDialogs().DesignCells(&w, selection);
    const bool changed = w.XLSheet1->Modified();
    w.XLSheet1->SetModified(modifiedBefore || changed);
    if (!changed)
        return;
    // The step taken before the dialog moves into the table's undo list only now. A dialog closed
    // unchanged leaves the table's lists untouched.
    MoveUndoAction(before.Undo, w.Table().Undo());
    w.UpdateSelProps(w.StringGridTable, sClient);
    w.AutoFitSelection();
}

void ToggleBold(TCommandContext& c)
{
    // ToggleBold, ToggleItalic and ToggleUnderline pass the action's new check state, so each
    // click sets the style to match the mark rather than flipping each cell.
    ApplyFontStyle(c, fsBold, c.Checked(TCommandId::ToggleBold));
}

void ToggleItalic(TCommandContext& c)
{
    ApplyFontStyle(c, fsItalic, c.Checked(TCommandId::ToggleItalic));
}

void ToggleUnderline(TCommandContext& c)
{
    ApplyFontStyle(c, fsUnderline, c.Checked(TCommandId::ToggleUnderline));
}

void AlignLeft(TCommandContext& c)
{
    AlignHorizontally(c, haLeft);
}

void AlignCentre(TCommandContext& c)
{
    AlignHorizontally(c, haCenter);
}

void AlignRight(TCommandContext& c)
{
    AlignHorizontally(c, haRight);
}

void AlignTop(TCommandContext& c)
{
    AlignVertically(c, vaTop);
}

void AlignMiddle(TCommandContext& c)
{
    AlignVertically(c, vaCenter);
}

void AlignBottom(TCommandContext& c)
{
    AlignVertically(c, vaBottom);
}

} // namespace ql::kelmo
