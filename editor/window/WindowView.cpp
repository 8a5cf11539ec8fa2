/*
 * Implements the editor view interface over one editor window. Most calls hand over to a window
 * method or to its grid, tab bar, status panel or popup menu, so commands and the document session
 * reach the window through these steps. It keeps no state besides the window reference. The two
 * calls that open forms run them modally, and ShowScriptEditor arranges work that runs after the
 * editor has closed.
 */
#include "WindowView.h"

#include "CellSelection.h"
#include "EditorSettings.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "ScriptEditorModal.h"
#include "ScriptForm.h"

#include "XLGrids.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabBar>

namespace ql::kelmo {

bool TWindowView::FinishCellEdit()
{
    return m_window.FinishCellEdit();
}

bool TWindowView::IsReadOnly() const
{
    return m_window.IsReadOnly();
}

void TWindowView::ShowReadOnly(bool readOnly)
{
    m_window.ShowReadOnlyState(readOnly);
}

void TWindowView::ReleaseSheet()
{
    // Until ShowTable sets the sheet again, the grid shows no sheet.
    m_window.StringGridTable->SetSheet(nullptr);
}

void TWindowView::ShowTable(int table)
{
    m_window.ShowTableInSheet(table);
}

QString TWindowView::TabCaption(int table) const
{
    return m_window.TabSet->tabText(table);
}

void TWindowView::SetTabs(const QStringList& captions, int current)
{
    // While the guard lives, TabSetChange returns at once, so clearing and refilling the tabs
    // neither stores nor shows a table.
    const TFormEditBase1::TTabMoveGuard programMoves(m_window);
    QTabBar& tabs = *m_window.TabSet;
    while (tabs.count() > 0)
        tabs.removeTab(tabs.count() - 1);
    for (const QString& caption : captions)
        tabs.addTab(caption);
    tabs.setCurrentIndex(current);
}

void TWindowView::SetCurrentCell(QPoint cell)
{
    m_window.StringGridTable->SetCurCell(cell);
}

void TWindowView::ShowSelectionProps()
{
    m_window.UpdateSelProps(m_window.StringGridTable, sClient);
}

void TWindowView::LeaveHeaderEditing()
{
    m_window.LeaveHeaderEditing();
}

void TWindowView::ShowFileName()
{
    m_window.UpdateCaption();
}

void TWindowView::ShowStorageMethod(TStorageMode mode)
{
    m_window.CheckStorageItem(mode);
}

bool TWindowView::RunFileWork(const QString& progressText, const std::function<void()>& work)
{
    return m_window.RunFileWork(progressText, work);
}

void TWindowView::RepaintSheet()
{
    m_window.StringGridTable->InvalidateAll();
}

void TWindowView::WatchFile(bool on)
{
    if (on)
        m_window.StartFileWatcher();
    else
        m_window.StopFileWatcher();
}

void TWindowView::RememberFile(const QString& fileName)
{
    AddRecentFile(fileName);
}

TXLRect TWindowView::Selection() const
{
    return SelectionSheetRect(*m_window.StringGridTable);
}

TXLRect TWindowView::SelectionOrCurrent() const
{
    return SelectionSheetRectOrCurrent(*m_window.StringGridTable);
}

QPoint TWindowView::CurrentCell() const
{
    return QPoint(m_window.StringGridTable->GetCurCol(), m_window.StringGridTable->GetCurRow());
}

TXLSelection* TWindowView::GridSelection()
{
    return m_window.StringGridTable->GetSelection();
}

bool TWindowView::Checked(TCommandId id) const
{
    const QAction* action = m_window.Commands().CommandAction(id);
    // An id without an action counts as unchecked.
    return action && action->isChecked();
}

QWidget* TWindowView::DialogParent()
{
    return &m_window;
}

void TWindowView::ShowStatus(const QString& text)
{
    // This is the panel RunFileWork borrows, so text set here during file work is replaced, when
    // the work ends, by the text the panel had before it.
    m_window.StatusPanels[1]->setText(text);
}

void TWindowView::ShowStartPage(bool visible)
{
    m_window.ShowStartPage(visible);
}

bool TWindowView::HeaderEditing() const
{
    return m_window.HeaderEditing();
}

void TWindowView::SetHeaderEditing(bool on)
{
    m_window.SetHeaderEditing(on);
}

void TWindowView::SetTabCaption(int table, const QString& caption)
{
    m_window.TabSet->setTabText(table, caption);
}

void TWindowView::FocusGrid()
{
    m_window.StringGridTable->setFocus();
}

// When the tab is already current, setCurrentIndex would change nothing, so TabSetChange is called
// directly. It stores the leaving table only when its index differs from table.
void TWindowView::SwitchTable(int table)
{
    // The tab set's change does the switch; a tab already current is shown again.
    if (m_window.TabSet->currentIndex() != table)
        m_window.TabSet->setCurrentIndex(table);
    else
        m_window.TabSetChange(table);
}

void TWindowView::PopUpTablesMenu()
{
    m_window.PopupMenuEditBase1->popup(QCursor::pos());
}

void TWindowView::ShowFunctionLibrary()
{
    // The form lives on the stack, and exec blocks until it closes.
    TScriptForm form(&m_window);
    form.exec();
}

void TWindowView::ShowScriptEditor(TScriptEditorStart start)
{
    m_window.ExposeGridToScripts();
    // Cells the scripts changed meanwhile are evaluated afterwards, also when the editor failed.
    struct ProcessAfterwards {
        // The QPointer becomes null if the window is deleted while the editor runs, so a deleted
        // window is never processed.
        QPointer<TFormEditBase1> window;
        ~ProcessAfterwards()
        {
            if (window)
                window->ProcessChangedCells();
        }
    } afterwards { &m_window };
    // A language change restarts the whole editor: every window's unsaved work is asked about.
    ide::ShowScriptEditorModal(
        &m_window, int(start), ProgramLanguage, [] { return TFormEditBase1::AskToSaveAllWindows(); });
}

} // namespace ql::kelmo
