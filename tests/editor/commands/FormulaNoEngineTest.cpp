// Formulas when the engine module is missing: every formula cell shows the engine's error text
// and nothing stops the user with a message box.
#include "EditorSandbox.h"

#include "Compile.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QTest>

#include <memory>

using namespace ql;
using namespace ql::kelmo;

namespace {

// One host shared by every test of the run: the environment builds it before any test and drops it
// after all of them.
std::unique_ptr<TFormCompileAndRun> g_host;
// Incremented on each call of the host's error reporter; the test expects zero, so any message box
// the host raised would show up here.
int g_errorBoxes = 0;

class NoEngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        HostOptions options;
        // A module path that cannot exist, so the host starts with its engine inactive.
        options.engineModule = QStringLiteral("/nonexistent/folder/nerit.so");
        g_host = std::make_unique<TFormCompileAndRun>(std::move(options));
        g_host->setErrorReporter([](const std::string&) { ++g_errorBoxes; });
    }
    void TearDown() override { g_host.reset(); }
};

// Registered during static initialisation, so gtest calls SetUp before the first test and TearDown
// after the last; gtest owns the environment object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new NoEngineEnvironment);

class FormulasWithoutEngine : public EditorSandbox { };

TEST_F(FormulasWithoutEngine, CellsShowTheEnginesErrorTextWithoutAMessageBox)
{
    ASSERT_FALSE(g_host->engineActive());
    TFormEditBase1* w = startMain();
    w->show();
    QApplication::setActiveWindow(w);
    w->StringGridTable->setFocus();
    // Keys go to the focused editor once an edit is open and to the grid's client pane otherwise,
    // which starts the edit; Return ends it and runs the formula.
    const auto typeFormula = [&](int col, int row, const QString& text) {
        w->StringGridTable->SetCurCell(QPoint(col, row));
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click,
                w->StringGridTable->GetEditMode() != TXLEditMode::None && QApplication::focusWidget()
                    ? QApplication::focusWidget()
                    : w->StringGridTable->Pane(sClient),
                Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w->StringGridTable->Pane(sClient),
            Qt::Key_Return);
    };
    typeFormula(0, 0, QStringLiteral("=1+2"));
    // This formula reads the first cell, so both the cell that fails and the cell that depends on
    // it carry the error text.
    typeFormula(1, 0, QStringLiteral("=#C0R0*2"));
    const std::string expected = "Fatal error:  The script engine nerit.so cannot be loaded";
    for (int col : { 0, 1 }) {
        TXLCell* cell = w->XLSheet1->FindCell(col, 0);
        ASSERT_NE(cell, nullptr);
        // rfind at position 0 checks only that the shown text begins with the expected text, so
        // more may follow it.
        EXPECT_EQ(cell->GetAsString().rfind(expected, 0), 0u) << cell->GetAsString();
    }
    EXPECT_EQ(w->XLSheet1->FindCell(0, 0)->GetFormula(), "=1+2");

    // The text is overwritten so the check after NewSchetMenu proves the formula ran again rather
    // than keeping what the cell showed.
    w->XLSheet1->FindCell(0, 0)->SetAsString("stale");
    w->Action(QStringLiteral("NewSchetMenu"))->trigger();
    EXPECT_EQ(w->XLSheet1->FindCell(0, 0)->GetAsString().rfind(expected, 0), 0u);
    EXPECT_EQ(g_errorBoxes, 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.questions.isEmpty());
}

} // namespace
