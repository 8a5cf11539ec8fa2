// Opening and saving a large base through an editor window: 100,000 rows x 10 columns
// (1,000,000 cells). Prints the file layer's own load and save times, the window's times
// (open to the first painted grid, and Save), and the ratios between them.
//
//   kelmo_document_bench [RUNS]     (QT_QPA_PLATFORM=offscreen unless a display is set; aim: the
//                                    window's save within 1.2 times the file layer's, both
//                                    writing the index file as the window does by default)
#include "KelmoBenchStart.h"
#include "EditorWindows.h"
#include "DocumentSession.h"
#include "FormEditBase.h"

#include "Folders.h"
#include "Langs.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ql;
using namespace ql::kelmo;
using ql::bench::msSince;

namespace {

constexpr int kRows = 100000;
constexpr int kCols = 10;

void writeLargeBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 1;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& t = base.Tables[0];
    t.Name = "Large";
    t.ColCount = kCols;
    t.RowCount = kRows;
    t.CellCount = kCols * kRows;
    for (int i = 0; i < t.CellCount; ++i)
        PutCell(base.Lists[0], i, "r" + std::to_string(i / kCols) + "c" + std::to_string(i % kCols), true, true,
            nullptr);
    if (!SaveBase(file, base, false)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(file));
        std::exit(1);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Counts the paints of the grid's client pane.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char** argv)
{
    bench::KelmoBenchStart start(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QString file = start.file("large.mb");
    const QString copy = start.file("copy.mb");
    writeLargeBase(file);
    std::printf("base: %d rows x %d columns, %lld bytes\n", kRows, kCols, static_cast<long long>(FileSizeOf(file)));

    std::vector<double> fileLoad, fileSave, windowOpen, windowSave;
    for (int run = 0; run < runs; ++run) {
        {
            TArrayList base;
            QElapsedTimer timer;
            timer.start();
            if (!LoadBase(file, base, AnsiString()))
                return 1;
            fileLoad.push_back(msSince(timer));
            // With the index file, as the window's save writes it by default ("Создавать
            // индексный файл"), so that both do the same work.
            timer.restart();
            if (!SaveBase(copy, base, true))
                return 1;
            fileSave.push_back(msSince(timer));
        }

        ResetWindowTable();
        auto* w = new TFormEditBase1(kMainSlot);
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
        PaintCounter counter;
        w->StringGridTable->Pane(sClient)->installEventFilter(&counter);
        QElapsedTimer timer;
        timer.start();
        if (!w->Session().Load(file))
            return 1;
        // The previous document may have been painted while the file was read.
        counter.paints = 0;
        while (counter.paints == 0)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        windowOpen.push_back(msSince(timer));

        if (!w->Action(QStringLiteral("CreateidxMenu"))->isChecked())
            std::printf("(the window writes no index file)\n");
        // A change, so Save stores the shown sheet as a user's save would.
        w->XLSheet1->GetCell(0, 0)->SetAsString("changed");
        w->Document().SetFileName(copy);
        timer.restart();
        if (!w->Session().Write())
            return 1;
        windowSave.push_back(msSince(timer));
        delete w;
        ResetWindowTable();
    }

    const double load = median(fileLoad), save = median(fileSave);
    const double open = median(windowOpen), wsave = median(windowSave);
    std::printf("median of %d runs\n", runs);
    const auto list = [](const char* what, const std::vector<double>& v) {
        std::printf("%-31s", what);
        for (double x : v)
            std::printf(" %.1f", x);
        std::printf("\n");
    };
    list("runs (ms), file layer save:", fileSave);
    list("runs (ms), window save:", windowSave);
    std::printf("file layer: load %.1f ms, save %.1f ms\n", load, save);
    std::printf("window:     open to first painted grid %.1f ms, save %.1f ms\n", open, wsave);
    std::printf("ratios:     open / load %.2f, window save / file save %.2f (aim 1.20)\n", open / load, wsave / save);
    return 0;
}
