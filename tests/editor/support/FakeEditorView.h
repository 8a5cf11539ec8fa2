#pragma once
// Commands with no window: a document, a bare sheet and its shown table, a recording view
// (FakeEditorView) and the session over them, so that a test builds a command's context and
// runs the command as a click would. The questions go to the installed prompts (the sandbox's
// scripted answers) with no owner window.
#include "CommandContext.h"
#include "DocumentSession.h"
#include "EditorDocument.h"
#include "EditorOptions.h"
#include "EditorPrompts.h"
#include "EditorView.h"
#include "FakeDocumentView.h"
#include "ShownTable.h"

#include "TableFunc.h"
#include "XLSheet.h"

#include <map>

class FakeEditorView : public FakeDocumentViewOf<ql::kelmo::IEditorView> {
public:
    using FakeDocumentViewOf::FakeDocumentViewOf;

    ql::TXLRect Selection() const override { return selection; }
    ql::TXLRect SelectionOrCurrent() const override
    {
        return selection.IsEmpty() ? ql::TXLRect::Cell(currentCell.x(), currentCell.y()) : selection;
    }
    QPoint CurrentCell() const override { return currentCell; }
    ql::TXLSelection* GridSelection() override { return nullptr; }
    bool Checked(ql::kelmo::TCommandId id) const override
    {
        const auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    QWidget* DialogParent() override { return nullptr; }
    void ShowStatus(const QString& text) override { statusTexts << text; }
    void ShowStartPage(bool visible) override { startPageVisible = visible; }
    bool HeaderEditing() const override { return headerEditing; }
    void SetHeaderEditing(bool on) override { headerEditing = on; }
    void SetTabCaption(int table, const QString& caption) override
    {
        if (table >= 0 && table < tabs.size())
            tabs[table] = caption;
    }
    void FocusGrid() override { ++gridFocused; }
    // As the window's switch without a store: the table shows and its tab is current.
    void SwitchTable(int table) override
    {
        switchedTo.push_back(table);
        currentTab = table;
        ShowTable(table);
    }
    void PopUpTablesMenu() override { ++tablesMenus; }
    void ShowFunctionLibrary() override { ++functionLibraryShown; }
    void ShowScriptEditor(ql::kelmo::TScriptEditorStart start) override { scriptEditors.push_back(start); }

    ql::TXLRect selection;
    std::map<ql::kelmo::TCommandId, bool> checked;
    QStringList statusTexts;
    bool startPageVisible = true;
    bool headerEditing = false;
    int gridFocused = 0;
    std::vector<int> switchedTo;
    int tablesMenus = 0;
    int functionLibraryShown = 0;
    std::vector<ql::kelmo::TScriptEditorStart> scriptEditors;
};

// What a command runs over, without a window: a blank document showing its first table of
// cols x rows cells, as a new window shows it.
struct WindowlessCommands {
    explicit WindowlessCommands(int cols = 5, int rows = 10)
    {
        ql::InitBase(document.Base());
        document.Base().WithFormatting = 1;
        table.Show(0, false);
        sheet.SetColCount(cols);
        sheet.SetRowCount(rows);
        document.SetModified(false);
        table.SetChanged(false);
    }

    ql::kelmo::TCommandContext Context() { return { document, table, options, view, session }; }
    // Runs the command as a click on one of its places does.
    void Run(ql::kelmo::TCommandRun command)
    {
        ql::kelmo::TCommandContext c = Context();
        command(c);
    }

    ql::kelmo::TEditorOptions options;
    int defaultFieldLength = 200;
    ql::kelmo::TWindowMode mode = ql::kelmo::TWindowMode::Ready;
    ql::kelmo::TEditorDocument document;
    ql::TXLSheet sheet;
    ql::kelmo::TShownTable table { document, sheet };
    FakeEditorView view { table };
    ql::kelmo::TPromptsAsker asker { nullptr };
    ql::kelmo::TDocumentSession session { document, table, options, defaultFieldLength, mode, view, asker };
};
