// The frame on screen after a base is opened: cells are filled while the grid paints, and
// what the fill brings (backgrounds, merged ranges) must reach the screen without any further
// action of the user.
#include "EditorSandbox.h"

#include "TableFunc.h"
#include "XLGrids.h"
#include "XLView.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

// Lets GoogleTest print a mismatched colour by its name, such as #ff0000, rather than as raw
// bytes.
inline void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << colour.name().toStdString();
}

using namespace ql;
using namespace ql::kelmo;

namespace {

// These sizes are both the stored column widths and the basis of the probe points, so each probe
// lands in the middle of a cell.
constexpr int kColWidth = 80;
constexpr int kRowHeight = 24;

std::unique_ptr<TGridObj> cellObject(int32_t background)
{
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Memo;
    obj->MergeRect = { -1, -1, -1, -1 };
    auto f = std::make_shared<TFormating>(TFormating::Default());
    f->Color = background;
    f->Fonts.Name = "Arial";
    f->Fonts.Size = 10;
    obj->Formating = f;
    return obj;
}

// One table of 3 x 3 cells: (0, 0) red and merged over two columns, (0, 1) blue.
void writeBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    // The shared-formats method stores one format per distinct formatting, so the backgrounds must
    // come back through that sharing.
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = 3;
    t.RowCount = 3;
    t.CellCount = 9;
    t.HasTitles = 1;
    t.ColTitles.assign(4, AnsiString());
    t.RowTitles.assign(3, AnsiString());
    t.ColWidths.assign({ 40, kColWidth, kColWidth, kColWidth });
    t.RowHeights.assign(3, kRowHeight);
    TCellListPtr& list = base.Lists[0];
    // Every cell first gets a white memo object. Indices 0 and 3 are then replaced; with 3
    // columns, index 3 is column 0, row 1.
    for (int i = 0; i < 9; ++i)
        PutCell(list, i, "", true, true, cellObject(0xFFFFFF));
    auto merged = cellObject(0x0000FF);
    // The merge covers columns 0 to 1 of row 0, because right and bottom are exclusive.
    merged->MergeRect = { 0, 0, 2, 1 };
    PutCell(list, 0, "x", true, true, std::move(merged));
    PutCell(list, 3, "y", true, true, cellObject(0xFF0000));
    ASSERT_TRUE(SaveBase(file, base, false));
}

} // namespace

TEST_F(EditorSandbox, OpenedBaseShowsBackgroundsAndMergedRangesInTheFirstFrames)
{
    const QString file = path(QStringLiteral("colours.mb"));
    writeBase(file);
    TFormEditBase1* main = startMain(file);
    ASSERT_EQ(main->Document().FileName(), file);
    int firstPaints = 0;
    // The counter is set before show() so that the very first paint is counted.
    main->OnFirstPaint = [&] { ++firstPaints; };
    main->resize(600, 400);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Only the platform's own painting: nothing here asks the grid to repaint.
    QTest::qWait(100);
    EXPECT_EQ(firstPaints, 1);

    TXLView* pane = main->StringGridTable->Pane(sClient);
    // Grabbing the window reads what really reached the screen, not a fresh render of the widget.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(main->winId()).toImage();
    ASSERT_FALSE(screen.isNull());
    const qreal ratio = screen.devicePixelRatio();
    const auto colourAt = [&](int x, int y) {
        const QPoint p = pane->mapTo(main, QPoint(x, y));
        // Pane points are logical, while the grab is in device pixels. At ratio 2, the pane point
        // (40, 12) is read at pixel (80, 24).
        return screen.pixelColor(int(p.x() * ratio), int(p.y() * ratio));
    };
    struct Probe {
        const char* what;
        int x;
        int y;
        QColor expected;
    };
    const Probe probes[] = {
        { "the red cell", kColWidth / 2, kRowHeight / 2, QColor(255, 0, 0) },
        { "the merged range over the second column", kColWidth + kColWidth / 2, kRowHeight / 2, QColor(255, 0, 0) },
        { "the blue cell below", kColWidth / 2, kRowHeight + kRowHeight / 2, QColor(0, 0, 255) },
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_EQ(colourAt(probe.x, probe.y), probe.expected);
    }
    // A forced repaint after the first frames must not report a first paint again.
    pane->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(firstPaints, 1) << "told of the first paint only";
}
