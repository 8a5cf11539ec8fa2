#include "grid/XLGrids.h"

#include <QApplication>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <cstdio>

namespace {

void Put(TXLSheet& sheet, int col, int row, TXLCellClass cellClass, const ql::Variant& value)
{
    try {
        sheet.SetCellClass(col, row, cellClass);
        sheet.GetCell(col, row)->SetValue(value);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cell %d,%d: %s\n", col, row, e.what());
    }
}

void FillSample(TXLSheet& sheet)
{
    sheet.SetColCount(26);
    sheet.SetRowCount(60);
    sheet.SetTitleCols(1);
    sheet.SetTitleRows(1);
    sheet.SetColDefWidth(80);
    sheet.SetRowDefHeight(20);
    sheet.SetSize(-1, axCols, 40);
    for (int c = 0; c < sheet.ColCount(); ++c)
        sheet.GetCell(c, -1)->SetAsString(ql::AnsiString(1, char('A' + c)));
    for (int r = 0; r < sheet.RowCount(); ++r)
        sheet.GetCell(-1, r)->SetAsString(std::to_string(r + 1));

    namespace K = XLCellClasses;
    Put(sheet, 0, 0, &K::TXLCString, ql::Variant::fromString(QStringLiteral("Text")));
    Put(sheet, 1, 0, &K::TXLCInteger, ql::Variant::fromInt(12345));
    Put(sheet, 2, 0, &K::TXLCDouble, ql::Variant::fromDouble(3.14159));
    Put(sheet, 3, 0, &K::TXLCCurrency, ql::Variant::fromDouble(99.5));
    Put(sheet, 4, 0, &K::TXLCDateTime, ql::Variant::fromDouble(46000.5));
    Put(sheet, 5, 0, &K::TXLCBoolean, ql::Variant::fromBool(true));
    Put(sheet, 6, 0, &K::TXLCUrl, ql::Variant::fromString(QStringLiteral("http://example.org")));
    Put(sheet, 7, 0, &K::TXLCStrings, ql::Variant::fromString(QStringLiteral("one")));

    // Alignments, colours, frames.
    const THorzAlign aligns[] = { haLeft, haCenter, haRight };
    for (int i = 0; i < 3; ++i) {
        Put(sheet, i, 2, &K::TXLCString, ql::Variant::fromString(QStringLiteral("align")));
        ::TXLCell* cell = sheet.GetCell(i, 2);
        cell->SetHorzAlign(aligns[i]);
        cell->SetVertAlign(TVertAlign(i));
    }
    sheet.SetRowDefHeight(20);
    sheet.SetSize(2, axRows, 32);
    const TColor colors[] = { clYellow, clAqua, clSilver, clLime };
    for (int i = 0; i < 4; ++i)
        sheet.GetCell(i, 4)->SetColor(colors[i]);
    const TXLFrame frames[] = { frFlatUp, frFlatDown, frDeepUp, frDeepDown, frBevelUp, frBevelDown };
    for (int i = 0; i < 6; ++i) {
        Put(sheet, i, 6, &K::TXLCString, ql::Variant::fromString(QStringLiteral("frame %1").arg(i + 1)));
        sheet.GetCell(i, 6)->SetFrame(frames[i]);
    }
    // Borders of each width.
    for (int w = 1; w <= 3; ++w) {
        ::TXLCell* cell = sheet.GetCell(w * 2 - 1, 8);
        cell->SetLines(TXLSides { sLeft, sTop, sRight, sBottom }, XLLine(w == 2 ? clBlue : clBlack, uint8_t(w)));
    }
    TXLCell* diag = sheet.GetCell(7, 8);
    diag->SetLine(sBias1, XLLine(clRed, 1));
    diag->SetLine(sBias2, XLLine(clRed, 1));
    // A merged range with a hint.
    Put(sheet, 1, 10, &K::TXLCString, ql::Variant::fromString(QStringLiteral("merged range across three columns")));
    sheet.GetCell(1, 10)->SetHorzAlign(haCenter);
    sheet.GetCell(1, 10)->SetHint("a hint");
    sheet.Section(sClient)->Merge(TXLRect(1, 10, 4, 12));
    for (int r = 14; r < sheet.RowCount(); ++r)
        for (int c = 0; c < 8; ++c)
            Put(sheet, c, r, &K::TXLCInteger, ql::Variant::fromInt(r * 100 + c));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString grab;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--grab"))
            grab = args[i + 1];

    TXLSheet sheet;
    FillSample(sheet);
    TXLGrid grid;
    grid.resize(900, 600);
    grid.SetSheet(&sheet);
    grid.SetOptions(grid.Options() + TXLOptions { oColSizing, oRowSizing });
    // A selection of three by three from the current cell, as Shift and the arrows make it.
    grid.SetCurCell(QPoint(1, 14));
    TXLView* client = grid.Pane(sClient);
    client->Select(TXLRect(1, 14, 4, 17), client->CurrentCell(), client);
    grid.OnCellClick = [](QObject*, int col, int row) { std::printf("click %d,%d\n", col, row); };
    grid.OnCurChanged = [&grid](QObject*) {
        const QPoint p = grid.GetCurCell();
        grid.setWindowTitle(QStringLiteral("Grid - %1,%2").arg(p.x()).arg(p.y()));
    };

    if (!grab.isEmpty()) {
        const bool saved = grid.grab().save(grab, "PNG");
        if (!saved)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(grab));
        return saved ? 0 : 1;
    }
    grid.setWindowTitle(QStringLiteral("Grid"));
    grid.show();
    grid.Pane(sClient)->setFocus();
    return app.exec();
}
