// The chart command as a user of the build meets it: the viewer the editor starts lies beside
// it, and the sample base the run command opens charts with the colours its user gave it.
#include "EditorSandbox.h"
#include "ChartLaunch.h"
#include "OutputPrompts.h"

#include "ChartDocument.h"
#include "ExchangeTable.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

using namespace ql;
using namespace ql::kelmo;

namespace {

// The editor starts the viewer from its own folder; the viewer reads the editor's settings
// (its language) and deletes the exchange files of that folder's exchange folder: one folder
// for both programs, in the build as in an install.
TEST(ChartViewerPlace, TheViewerIsFoundBesideTheEditor)
{
    const QFileInfo kelmo(QStringLiteral(QL_KELMO_PROGRAM));
    const QFileInfo charts(QStringLiteral(QL_CHARTS_PROGRAM));
    ASSERT_TRUE(kelmo.isExecutable());
    ASSERT_TRUE(charts.isExecutable());
    ql::setProgramFolderOverride(kelmo.absolutePath());
    const QFileInfo started(ChartViewerProgram());
    ql::setProgramFolderOverride({});
    EXPECT_TRUE(started.isExecutable()) << started.filePath().toStdString();
    EXPECT_EQ(started.canonicalFilePath(), charts.canonicalFilePath());
}

class ChartCommand : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        OutputPrompts p = OutputPrompts::Dialogs();
        p.StartProgram = [this](const QString&, const QStringList& arguments, const QString&) {
            started.push_back(arguments);
            return true;
        };
        SetOutputPrompts(p);
    }

    void TearDown() override
    {
        for (const QStringList& arguments : started)
            QFile::remove(arguments.value(0));
        SetOutputPrompts(OutputPrompts::Dialogs());
        EditorSandbox::TearDown();
    }

    std::vector<QStringList> started;
};

// The sample base stores white on its ordinary cells, as every cell without a colour of its
// own is saved: those rows chart in their series' colour, the yellow total row in yellow.
TEST_F(ChartCommand, TheSampleBaseChartsWithTheColoursItsUserGave)
{
    const QString sample = path(QStringLiteral("sample.mb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SAMPLE_BASE), sample));
    TFormEditBase1* w = startMain(sample);
    ASSERT_EQ(w->Document().FileName(), sample);
    // "Товары": names, prices and counts of the seven goods and the total row.
    w->StringGridTable->GetSelection()->SetRect(TXLRect(0, 2, 3, 10));
    w->Action(QStringLiteral("DiagramMenu"))->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(started.size(), 1u);

    charts::TChartDocument doc;
    doc.AddSeries(charts::SeriesKind::Bar);
    const charts::TableImportResult imported = charts::ImportExchangeTable(started[0].value(0), doc);
    ASSERT_EQ(imported.Result, charts::TableImport::Loaded);
    EXPECT_EQ(imported.DocumentPath, sample);
    ASSERT_EQ(doc.Grid.RowCount(), 8);
    EXPECT_EQ(doc.Grid.Label(0), QStringLiteral("Тетрадь в клетку"));
    EXPECT_EQ(doc.Grid.Value(0, 0), 25);
    for (int r = 0; r < 7; ++r) {
        SCOPED_TRACE(r);
        EXPECT_FALSE(doc.Grid.PointColour(r)) << "an ordinary row has no point colour";
    }
    EXPECT_EQ(doc.Grid.Label(7), QStringLiteral("Итого"));
    EXPECT_EQ(doc.Grid.PointColour(7), QColor(0xFF, 0xFF, 0xCC)) << "the total row's pale yellow";
}

} // namespace
