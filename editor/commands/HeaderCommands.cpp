// The header of the sheet: its title column and the row of column titles. Header editing is
// a mode the user switches; numbering writes line numbers into the titles, by command or
// automatically whenever a table is shown.
#include "EditorPrompts.h"
#include "ViewCommands.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "SheetHeader.h"

#include "TableFunc.h"
#include "XLCell.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QCoreApplication>

#include <string>

namespace ql::kelmo {
namespace {

// The common library reports a sheet filled from a table or reset. The report names no
// sheet: it is the current editor's only while that window fills it (its grid let go of the
// sheet, or the sheet is held for the update), so another window's header, which a reload in
// the background may be filling meanwhile, is never emptied by it.
void AutoNumberHeaderHook(int flag)
{
    TFormEditBase1* w = CurrentEditor();
    if (!w)
        return;
    TXLSheet* sheet = w->XLSheet1;
    const bool filling
        = w->StringGridTable->Sheet() != sheet || sheet->UpdateCount() > 0 || sheet->Loading();
    if (filling)
        AutoNumberHeader(*sheet, w->Document().Base(), w->Options(), flag != 0);
}

// The numbering commands write titles only while the header is being edited.
void NumberWhileEditingHeader(TCommandContext& c, int mode)
{
    if (!c.Window().HeaderEditing()) {
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("ViewCommands", "Ошибка"),
            QCoreApplication::translate("ViewCommands", "Необходимо вначале выбрать опцию редактировать заголовок"));
        return;
    }
    NumberHeader(c.Table.Sheet(), c.Document.Base(), mode);
}

} // namespace

void TFormEditBase1::SetHeaderEditing(bool on)
{
    // The tool button follows the menu's check mark.
    Action(QStringLiteral("NewSagolMenu"))->setChecked(on);
    if (!on) {
        StringGridTable->SetCurCell(QPoint(0, 0));
        StringGridTable->SetEditMode(TXLEditMode::Entering);
    }
}

void TFormEditBase1::LeaveHeaderEditing()
{
    if (HeaderEditing())
        SetHeaderEditing(false);
}

void TFormEditBase1::SetUpSizesHeaderView()
{
    OnSheetFilled = AutoNumberHeaderHook;
    StringGridTable->OnColDblClick = [this](QObject*, int col, int) { StringGridTableColDblClick(col); };
    StringGridTable->OnRowDblClick = [this](QObject*, int, int row) { StringGridTableRowDblClick(row); };
    SetUpViewCommands();
}

void ToggleHeaderEditing(TCommandContext& c)
{
    c.Window().SetHeaderEditing(c.Checked(TCommandId::ToggleHeaderEditing));
}

void FormatA1ToolClick(TCommandContext& c)
{
    NumberWhileEditingHeader(c, 1);
}

void NomerHorizSagolMenuClick(TCommandContext& c)
{
    NumberWhileEditingHeader(c, 2);
}

void AutoNumMenuClick(TCommandContext& c)
{
    // Numbering writes over typed titles and switching it off empties them: the header as it
    // was is one undo step.
    if (c.Options.CreateHeader && !c.Window().IsReadOnly()) {
        TXLSheet& sheet = *c.Window().XLSheet1;
        const int titleRow = ColumnTitleRow(c.Document.Base());
        c.Window().Table().RecordCells(
            { TXLRect(-1, 0, 0, sheet.RowCount()), TXLRect(0, titleRow, sheet.ColCount(), titleRow + 1) });
    }
    AutoNumberHeader(c.Table.Sheet(), c.Document.Base(), c.Options, true);
}

} // namespace ql::kelmo
