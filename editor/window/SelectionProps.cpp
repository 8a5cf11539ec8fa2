// The selection handler: what the selection holds shows in the tool bars (font, size, style,
// alignment, lines, protection, colours, whether merging and splitting make sense) and in the
// status bar, and the sector it happened in decides whether the client-only commands act.
#include "CellSelection.h"
#include "FormEditBase.h"
#include "FormatCommand.h"

#include "ColorToolButton.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

namespace ql::kelmo {
namespace {

constexpr const char* kSideButtons[]
    = { "BLeftBorder", "BTopBorder", "BRightBorder", "BBottomBorder", "BBias1Border", "BBias2Border" };

void ShowButtonDown(TFormEditBase1& w, const char* name, bool down)
{
    if (QAction* item = w.Action(QString::fromLatin1(name)))
        item->setChecked(down);
}

// The header editor follows the selection into another section: the cell it starts on.
QPoint HeaderEditCell(TXLSector sector, const TXLRect& selection)
{
    switch (sector) {
    case sTitle:
        return { -1, -1 };
    case sCols:
        return { selection.Left, -1 };
    case sRows:
        return { -1, selection.Top };
    case sClient:
        break;
    }
    return { selection.Left, selection.Top };
}

void ShowSelectionFont(TFormEditBase1& w, const TFont& font)
{
    ShowButtonDown(w, "BBold", font.GetStyle().Contains(fsBold));
    ShowButtonDown(w, "BItalic", font.GetStyle().Contains(fsItalic));
    ShowButtonDown(w, "BUnderline", font.GetStyle().Contains(fsUnderline));
    const QString name = fromAnsi(font.GetName());
    const int index = w.FontSelector->findText(name, Qt::MatchFixedString);
    w.FontSelector->setCurrentIndex(index);
    // A font this machine lacks is still named, greyed.
    w.FontSelector->setPlaceholderText(index < 0 ? name : QString());
    w.SizeSelector->setCurrentText(QString::number(font.GetSize()));
    if (w.BTextColor)
        w.BTextColor->SetColor(font.GetColor());
}

} // namespace

void TFormEditBase1::ShowModifiedMark(bool modified)
{
    if (StatusPanels[0])
        StatusPanels[0]->setText(modified ? tr("Изменён") : QString());
}

void TFormEditBase1::ShowSelectionText()
{
    QLabel* panel = StatusPanels[2];
    if (!panel)
        return;
    const QString text = SelectionText(*this);
    if (panel->text() != text)
        panel->setText(text);
}

void TFormEditBase1::UpdateSelProps(QObject*, TXLSector sector)
{
    const TXLSector previous = FHeaderSector;
    FHeaderSector = sector;
    if (HeaderEditing() && sector != previous) {
        TXLRect rect;
        if (TXLView* pane = StringGridTable->Pane(sector); pane && pane->Section())
            rect = pane->Section()->SectionToSheet(pane->Selection()->GetRect());
        StringGridTable->SetCurCell(HeaderEditCell(sector, rect));
        StringGridTable->SetEditMode(TXLEditMode::Entering);
    }
    FSelSector = sector;

    TXLSelection* selection = StringGridTable->GetSelection();
    ShowModifiedMark(Document().IsModified());
    StatusPanels[1]->setText(
        QStringLiteral("  C%1R%2").arg(StringGridTable->GetCurCol()).arg(StringGridTable->GetCurRow()));
    // The text the cell holds in the table, not the empty one of a cell still to fill.
    if (const TXLRect cells = SelectionSheetRect(*StringGridTable); cells.Left >= 0 && cells.Top >= 0)
        XLSheet1->FillCell(cells.Left, cells.Top);
    ShowSelectionText();
    // Rows added for the selection to move into change nothing of the document until something
    // is written into them: merely showing a short table is no reason to ask about saving. The
    // program's own selections while a table is loaded or shown add none, or the table would
    // gain empty records on the next store.
    if (!TabMovesAreTheProgram() && !Table().IsShowing()) {
        const bool modified = Document().IsModified();
        const bool sheetChanged = Table().IsChanged();
        ExtendRowsNearEnd();
        Document().SetModified(modified);
        Table().SetChanged(sheetChanged);
    }

    if (sector != sClient || !selection || !selection->GetSection()) {
        for (const char* name : kSideButtons)
            ShowButtonDown(*this, name, false);
        return;
    }

    // The bars show the current cell as it is stored, not as a cell still to fill looks.
    XLSheet1->FillCell(StringGridTable->GetCurCol(), StringGridTable->GetCurRow());
    const bool canMerge = !selection->IsSingle();
    const bool canSplit = selection->HasUnions();
    SetItemEnabled("BMerge", canMerge);
    SetItemEnabled("BSplit", canSplit);
    SetItemEnabled("BMergeLines", canMerge || canSplit);
    Action(QStringLiteral("MergeCells1"))->setVisible(canMerge);
    Action(QStringLiteral("SplitCells1"))->setVisible(canSplit);

    ShowSelectionFont(*this, selection->FontInForce());
    const THorzAlign horz = selection->GetHorzAlign();
    ShowButtonDown(*this, "BLeft", horz == haLeft);
    ShowButtonDown(*this, "BRight", horz == haRight);
    ShowButtonDown(*this, "BCenter", horz != haLeft && horz != haRight);
    const TVertAlign vert = selection->GetVertAlign();
    ShowButtonDown(*this, "BTop", vert == vaTop);
    ShowButtonDown(*this, "BBottom", vert == vaBottom);
    ShowButtonDown(*this, "BVCenter", vert != vaTop && vert != vaBottom);
    for (const char* name : kSideButtons) {
        const auto side = TXLSide(Action(QString::fromLatin1(name))->property("Tag").toInt());
        ShowButtonDown(*this, name, selection->GetLine(side).Width != 0);
    }
    ShowButtonDown(*this, "BProtect", selection->GetStyles().Contains(csProtect));
    if (BCellColor)
        BCellColor->SetColor(selection->GetColor());
    if (BBorderColor)
        BBorderColor->SetColor(ColorsBorder(StringGridTable->GetCurCol(), StringGridTable->GetCurRow()));
}

} // namespace ql::kelmo
