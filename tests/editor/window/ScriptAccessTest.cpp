// What scripts reach of an editor window: its grid and tab set once the window exposed them,
// never the window's other controls, and nothing they do frees what the window still uses.
#include "EditorSandbox.h"
#include "TableCommands.h"

#include "Compile.h"
#include "FileWatcher.h"
#include "TableFunc.h"
#include "ObjectLookup.h"
#include "ScriptEditorPrompts.h"
#include "ScriptEditorWindow.h"
#include "ScriptMemo.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace ql;
using namespace ql::kelmo;

namespace {

std::unique_ptr<TFormCompileAndRun> g_host;

// The engine starts once per process: one host for every test here.
class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
        g_host = std::make_unique<TFormCompileAndRun>(std::move(options));
        g_host->setErrorReporter([](const std::string&) {});
    }
    void TearDown() override { g_host.reset(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

std::string run(const std::string& script)
{
    return g_host->RunScript(script, false, false);
}

class EditorScripts : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        ASSERT_TRUE(g_host->engineActive()) << g_host->engineError();
        g_host->ExposedComponents.Count = 0;
    }
    void TearDown() override
    {
        g_host->ExposedComponents.Count = 0;
        EditorSandbox::TearDown();
    }
};

const std::string kPrint = "function e(...$xs) { foreach ($xs as $x) echo var_export($x, true), ';'; }\n";

TEST_F(EditorScripts, ReachTheExposedGridAndTabSetOnly)
{
    TFormEditBase1* main = startMain();
    // Before the window exposes them, the grid and the tab set sit unreachable on a host form.
    EXPECT_EQ(run(kPrint + "e(getprop('StringGridTable', 'Name'), getprop('TabSet', 'Name'));"), "false;false;");

    main->ExposeGridToScripts();
    EXPECT_EQ(g_host->ExposedComponents.Count, 2);
    EXPECT_EQ(run(kPrint
                  + "e(getprop('stringgridtable', 'Name'), getprop('TABSET', 'TabIndex'),"
                    " callfunc2('TabSet', ['Tabs'], 'add', ['Extra']), getprop('FormEditBase1', 'Name'),"
                    " getprop('ToolBarEditBase1', 'Name'), getprop('ScaleSelector', 'Name'));"),
        "'StringGridTable';0;array (\n  0 => '1',\n  1 => 'Extra',\n);'FormEditBase1';false;false;");
    EXPECT_EQ(main->TabSet->count(), 2);
    EXPECT_EQ(main->TabSet->tabText(1), QStringLiteral("Extra"));

    // The grid's sheet publishes its properties through the same tables; it is set only by
    // the editor.
    EXPECT_EQ(run(kPrint
                  + "e(setprop2('StringGridTable', ['Sheet'], 'Title', 'Quarter'),"
                    " getprop2('StringGridTable', ['Sheet'], 'Title'), setprop('StringGridTable', 'Sheet', 0),"
                    " getprop('StringGridTable', 'Sheet') > 0);"),
        "true;'Quarter';NULL;true;");
    EXPECT_EQ(main->XLSheet1->TitleText(), QStringLiteral("Quarter"));
}

TEST_F(EditorScripts, CannotFreeTheWindowsOwnObjects)
{
    TFormEditBase1* main = startMain();
    main->ExposeGridToScripts();
    QPointer<TXLGrid> grid = main->StringGridTable;
    QPointer<QTabBar> tabs = main->TabSet;
    EXPECT_EQ(run(kPrint
                  + "e(delobj('StringGridTable'), delobj('TabSet'), delobj('FormEditBase1'), delobj('application'),"
                    " createobj('TButton', 'OnGrid', 'StringGridTable'));"),
        "false;false;false;false;false;");
    // A window of the program may take a script's control, which then sits among the window's
    // own controls, out of the lookup's reach like them.
    EXPECT_EQ(run(kPrint + "e(createobj('TButton', 'OnForm', 'FormEditBase1'), getprop('OnForm', 'Name'));"),
        "true;false;");
    ASSERT_FALSE(grid.isNull());
    ASSERT_FALSE(tabs.isNull());

    // The window still works: a new table, and a script switching to it shows it.
    RunCommand(AddTable, *main);
    ASSERT_EQ(main->TabSet->count(), 2);
    EXPECT_EQ(run(kPrint + "e(setprop('TabSet', 'TabIndex', 1), getprop('StringGridTable', 'Name'));"),
        "true;'StringGridTable';");
    EXPECT_EQ(main->Table().Index(), 1);
    EXPECT_EQ(main->StringGridTable, grid.data());
}

TEST_F(EditorScripts, ReadOnlyDocumentsExposeNothingAndTheLastWindowWins)
{
    TFormEditBase1* main = startMain();
    main->Action(QStringLiteral("NewDocMenu"))->trigger();
    TFormEditBase1* extra = EditorWindows[1];
    ASSERT_NE(extra, nullptr);

    main->ExposeGridToScripts();
    extra->ExposeGridToScripts();
    EXPECT_EQ(FindScriptObject("StringGridTable", true).qobject(), extra->StringGridTable);
    EXPECT_EQ(FindScriptObject("TabSet", true).qobject(), extra->TabSet);

    extra->ShowReadOnlyState(true);
    extra->ExposeGridToScripts();
    EXPECT_EQ(g_host->ExposedComponents.Count, 0);
    EXPECT_EQ(run(kPrint + "e(getprop('StringGridTable', 'Name'));"), "false;");
}

TEST_F(EditorScripts, AFileChangedWhileAScriptRunsIsReloadedAfterTheRun)
{
    const QString file = path(QStringLiteral("scripted.mb"));
    const auto writeOneCell = [&file](const AnsiString& text) {
        TArrayList base;
        base.TableCount = 1;
        TTableObj& t = base.Tables[0];
        t.Name = "T";
        t.ColCount = 1;
        t.RowCount = 1;
        t.CellCount = 1;
        PutCell(base.Lists[0], 0, text, true, true, nullptr);
        return SaveBase(file, base, false);
    };
    ASSERT_TRUE(writeOneCell("before"));
    TFormEditBase1* main = startMain(file);
    ASSERT_NE(main->FWatcher, nullptr);
    main->FWatcher->SetIntervals(20, 20);
    const TArrayList* before = &main->Document().Base();
    ASSERT_TRUE(writeOneCell("after, and longer"));
    // The script keeps the event loop turning for about a second: the watcher and the reload
    // timer tick meanwhile, and the reload waits for the run to end.
    const TArrayList* seenInRun = nullptr;
    QTimer::singleShot(600, [&] { seenInRun = &main->Document().Base(); });
    run("for ($i = 0; $i < 100; $i++) { processmessages(); usleep(10000); }");
    EXPECT_EQ(seenInRun, before) << "reloaded while the script ran";
    ASSERT_TRUE(QTest::qWaitFor([&] { return &main->Document().Base() != before; }, 3000));
}

// The application commands open the script editor modally over the window, whose grid and tab
// set its scripts then reach.
TEST_F(EditorScripts, ApplicationCommandsOpenTheScriptEditorModally)
{
    TFormEditBase1* main = startMain();
    ide::ScriptEditorPrompts fake = ide::ScriptEditorPrompts::Dialogs();
    int opened = 0;
    fake.AskSave = [](QWidget*, const QString&) { return ide::SaveChoice::Discard; };
    fake.OpenFileName = [&opened](QWidget*, const QString&) {
        ++opened;
        return QString();
    };
    fake.ShowMessage = [](QWidget*, const QString&, const QString&) {};
    ide::SetScriptEditorPrompts(fake);

    bool modal = false;
    int tag = -1;
    int exposed = -1;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<ide::TFormEditorRunAndCompile*>(w);
            if (!editor || !editor->isVisible())
                continue;
            modal = editor->isModal();
            tag = editor->Tag();
            exposed = g_host->ExposedComponents.Count;
            editor->MemoEditorCompileAndRun1->setText(
                QStringLiteral("<? callfunc2('TabSet', ['Tabs'], 'add', ['FromEditor']); ?>"));
            editor->RunToolEditorCompileAndRunClick();
            editor->close();
        }
    });
    main->Action(QStringLiteral("CreateExeMenu"))->trigger();
    EXPECT_TRUE(modal);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(exposed, 2);
    ASSERT_EQ(main->TabSet->count(), 2);
    EXPECT_EQ(main->TabSet->tabText(1), QStringLiteral("FromEditor"));

    // Open application: the open dialog first; nothing chosen, nothing stays open.
    main->Action(QStringLiteral("OpenExeMenu"))->trigger();
    EXPECT_EQ(opened, 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ide::TFormEditorRunAndCompile*>(w) && w->isVisible());
    ide::SetScriptEditorPrompts(ide::ScriptEditorPrompts::Dialogs());
}

} // namespace
