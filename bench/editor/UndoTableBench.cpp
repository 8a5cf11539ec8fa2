// Two edits the user waits for on large tables:
//
//   insert  a row inserted at the top of a stored table of 1,000,000 cells (100,000 rows x 10
//           columns, every cell with a text and a stored object), as the row command does it
//           between storing the sheet and showing it again (InsertTableRow)
//   undo    one undo of a 10,000-cell paste (100 x 100 cells recorded as one group, then all
//           changed): every cell restored with its text and format, the cells' present state
//           recorded for redo (UndoCells); recording the group is timed too
//
// Each step runs --runs times (default 5) on fresh data; the median, the lowest and the
// highest time are printed, with the ratio to the same amount of plain work: moving the
// table's entries one row down in a std::vector of the same element size (insert), and
// setting the 10,000 cells' texts (undo). Aim: each step under 0.2 s.
#include "SheetTransfer.h"
#include "TableEdits.h"
#include "UndoLists.h"
#include "XLSheet.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace ql;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;
constexpr int kSide = 100; // the pasted square

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Figures {
    std::vector<double> times;
    double median() const
    {
        std::vector<double> t = times;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    double low() const { return *std::min_element(times.begin(), times.end()); }
    double high() const { return *std::max_element(times.begin(), times.end()); }
};

void print(const char* name, const Figures& work, const Figures& plain)
{
    std::printf("%-8s median %.4f s (low %.4f, high %.4f)  plain %.4f s  ratio %.1f\n", name, work.median(), work.low(),
        work.high(), plain.median(), work.median() / std::max(plain.median(), 1e-9));
}

TArrayList bigTable()
{
    TArrayList base;
    base.TableCount = 1;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = kCols;
    t.RowCount = kRows;
    t.CellCount = kCols * kRows;
    t.HasTitles = 1;
    t.RowTitles.assign(size_t(kRows), AnsiString());
    t.ColTitles.assign(size_t(kCols) + 1, AnsiString());
    t.RowHeights.assign(size_t(kRows) + 1, 19);
    t.ColWidths.assign(size_t(kCols) + 1, 64);
    base.Lists[0] = std::make_shared<TCellList>();
    base.Lists[0]->resize(size_t(t.CellCount));
    for (int i = 0; i < t.CellCount; ++i) {
        TCellEntry& e = (*base.Lists[0])[size_t(i)];
        e.Text = "cell " + std::to_string(i);
        e.Object = std::make_unique<TGridObj>();
    }
    return base;
}

void fillSheet(TXLSheet& sheet)
{
    ResetSheet(sheet);
    sheet.SetColCount(kSide);
    sheet.SetRowCount(kSide);
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r) {
            TXLCell* cell = sheet.GetCell(c, r);
            cell->SetAsString("before " + std::to_string(c * kSide + r));
            cell->SetColor((c * 7 + r) & 0xFFFFFF);
            cell->SetFilled(true);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    Figures insert, insertPlain, record, undo, undoPlain;
    for (int run = 0; run < runs; ++run) {
        TArrayList base = bigTable();
        auto start = Clock::now();
        if (InsertTableRow(base, 0, 0, 19) != TLineEdit::Done)
            return 1;
        insert.times.push_back(secondsSince(start));

        std::vector<TCellEntry> plain(size_t(kCols) * kRows);
        start = Clock::now();
        plain.resize(plain.size() + kCols);
        std::move_backward(plain.begin(), plain.end() - kCols, plain.end());
        insertPlain.times.push_back(secondsSince(start));

        TXLSheet sheet;
        fillSheet(sheet);
        TUndoLists lists;
        start = Clock::now();
        RecordUndoCells(base, sheet, 0, 0, 0, kSide, kSide, lists);
        record.times.push_back(secondsSince(start));
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                sheet.GetCell(c, r)->SetAsString("pasted");
        start = Clock::now();
        UndoCells(base, sheet, lists);
        undo.times.push_back(secondsSince(start));
        if (sheet.GetCell(kSide - 1, kSide - 1)->GetAsString() != "before " + std::to_string(kSide * kSide - 1))
            return 2;

        start = Clock::now();
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                sheet.GetCell(c, r)->SetAsString("again");
        undoPlain.times.push_back(secondsSince(start));
    }
    std::printf("%d runs; insert: %d x %d cells; undo: %d cells\n", runs, kCols, kRows, kSide * kSide);
    print("insert", insert, insertPlain);
    print("record", record, undoPlain);
    print("undo", undo, undoPlain);
    return 0;
}
