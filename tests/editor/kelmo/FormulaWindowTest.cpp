// Formulas typed into the editor's grid and run by the real engine: the worked cases, the
// edit-mode handler's status texts, shortcuts and undo step, linked cells, the change queue,
// F9 with its question about foreign formulas, and the time limit.
#include "EditorSandbox.h"

#include "FormulaFixture.h"

#include "CellRef.h"
#include "Compile.h"
#include "FormatSettings.h"
#include "FunctionLibrary.h"
#include "LinkedBaseCache.h"
#include "ObjectLookup.h"
#include "QuickCell.h"
#include "SystemKeys.h"
#include "TableFunc.h"
#include "TestSupport.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <memory>

using namespace ql;
using namespace ql::kelmo;

namespace {

std::unique_ptr<TFormCompileAndRun> g_host;

// Stands for a script writing a cell of the exposed grid: the grid is found only when the window
// exposed it. (The grid's cells are not reachable by property paths yet.)
ScriptValue setGridCell(ScriptCall& call)
{
    auto* grid = qobject_cast<TXLCustomGrid*>(FindExposedComponent("StringGridTable"));
    if (!grid || !grid->Sheet())
        return ScriptValue::boolean(false);
    TXLCell* cell = grid->Sheet()->GetCell(int(call.integer("col")), int(call.integer("row")));
    if (!cell)
        return ScriptValue::boolean(false);
    cell->SetAsString(call.text("text"));
    return ScriptValue::boolean(true);
}

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        HostOptions options;
        options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
        options.extraFunctions.push_back({ "setgridcell",
            { { "col", ScriptParamKind::Integer }, { "row", ScriptParamKind::Integer },
                { "text", ScriptParamKind::String } },
            setGridCell });
        g_host = std::make_unique<TFormCompileAndRun>(std::move(options));
        g_host->setErrorReporter([](const std::string& text) { ADD_FAILURE() << "error box: " << text; });
    }
    void TearDown() override { g_host.reset(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// The fixture of the worked cases as a base: table "Sales" (10 x 6) and "Stock" (2 x 2). The
// stored (0,0) of Sales is "4"; the window's sheet gets "5" typed over it.
void writeCasesBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 2;
    base.StorageMode = TStorageMode::SharedFormats;
    struct Stored {
        int table, col, row;
        const char* text;
        const char* hint;
    };
    const Stored cells[] = {
        { 0, 0, 0, "4", "" }, { 0, 1, 0, "7", "" }, { 0, 2, 0, "abc", "" }, { 0, 1, 1, "1,5", "" },
        { 0, 3, 0, "a;b", "" }, { 0, 4, 0, "42", "Tag:5" }, { 0, 5, 0, "10", "" }, { 0, 0, 2, "x\"y", "" },
        { 0, 2, 1, "#C0R0", "" }, { 0, 7, 0, "x#C1R0", "" }, { 0, 8, 0, "<?", "" },
        { 0, 3, 1, "{${system('echo PWNED')}}", "" }, { 0, 6, 0, "C:\\dir\\$x", "" },
        { 1, 0, 0, "100", "" }, { 1, 1, 0, "200", "" }, { 1, 0, 1, "77", "tag:7" },
    };
    const struct {
        const char* name;
        int cols, rows;
    } shapes[] = { { "Sales", 10, 6 }, { "Stock", 2, 2 } };
    for (int t = 0; t < 2; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = shapes[t].name;
        table.ColCount = shapes[t].cols;
        table.RowCount = shapes[t].rows;
        table.CellCount = table.ColCount * table.RowCount;
        table.HasTitles = 0;
        for (int i = 0; i < table.CellCount; ++i)
            PutCell(base.Lists[size_t(t)], i, "", true, true, nullptr);
    }
    for (const Stored& s : cells) {
        auto obj = std::make_unique<TGridObj>();
        obj->Hint = s.hint;
        SetCell(base.Lists[size_t(s.table)], s.col, s.row, std::move(obj), s.text, base.Tables[size_t(s.table)].ColCount);
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

class FormulaWindow : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        ASSERT_TRUE(g_host->engineActive()) << g_host->engineError();
        FunctionLibrary() = TArrayList();
        g_host->ExposedComponents.Count = 0;
    }
    void TearDown() override
    {
        g_host->ExposedComponents.Count = 0;
        FunctionLibrary() = TArrayList();
        ClearLinkedBaseCache();
        EditorSandbox::TearDown();
    }

    TFormEditBase1* openCases()
    {
        writeCasesBase(path(QStringLiteral("cases.mb")));
        TFormEditBase1* w = startMain();
        w->show();
        EXPECT_TRUE(w->LoadDocument(path(QStringLiteral("cases.mb"))));
        w->FillAllCells();
        type(*w, 0, 0, "5");
        return w;
    }

    // Types text into cell (col, row) as a user does: the keys go to the grid, Enter ends the edit.
    static void type(TFormEditBase1& w, int col, int row, const QString& text)
    {
        w.StringGridTable->SetCurCell(QPoint(col, row));
        TXLView* pane = w.StringGridTable->Pane(sClient);
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget() && w.StringGridTable->GetEditMode() != 0
                ? QApplication::focusWidget()
                : pane;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QWidget* target = w.StringGridTable->GetEditMode() != 0 && QApplication::focusWidget()
            ? QApplication::focusWidget()
            : pane;
        QTest::keyClick(target, Qt::Key_Return);
    }

    static std::string text(TFormEditBase1& w, int col, int row)
    {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetAsString() : std::string();
    }
    static std::string formula(TFormEditBase1& w, int col, int row)
    {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetFormula() : std::string();
    }
};

TEST_F(FormulaWindow, TypingAFormulaShowsItsResult)
{
    TFormEditBase1* w = openCases();
    ASSERT_EQ(text(*w, 0, 0), "5");
    type(*w, 2, 3, QStringLiteral("=1+2"));
    EXPECT_EQ(text(*w, 2, 3), "3");
    EXPECT_EQ(formula(*w, 2, 3), "=1+2");
    EXPECT_EQ(w->StringGridTable->GetEditMode(), 0);
}

} // namespace
