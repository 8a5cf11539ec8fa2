// Feeds arbitrary bytes to the sheet's "XLData" reader. Besides "no crash, no hang, no huge
// allocation": a stream that fails leaves no cells behind, whatever loads is written again,
// and what the writer makes loads and writes the same bytes again, but for the one change the
// format makes on every save: a string-list cell loses one trailing empty item (so a list
// ending in several lone line breaks shrinks save after save). The sheets are compared with
// those items dropped.
#include "XLSheetStream.h"
#include "XLValues.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

using namespace ql;

namespace {

TXLStyler& SharedStyler()
{
    static TXLStyler* styler = [] {
        auto* s = new TXLStyler;
        (new TXLStyle(s))->SetAlias("first");
        (new TXLStyle(s))->SetAlias("second");
        return s;
    }();
    return *styler;
}

void Shape(TXLSheet& sheet, int cols, int rows, int titleCols, int titleRows)
{
    sheet.SetStyler(&SharedStyler());
    sheet.SetColCount(cols);
    sheet.SetRowCount(rows);
    sheet.SetTitleCols(titleCols);
    sheet.SetTitleRows(titleRows);
}

// Drops every trailing empty item of the string-list cells: where the format's one item a
// save ends at.
void DropTrailingEmptyItems(TXLSheet& sheet)
{
    // Through the stored rows and cells only: a sheet may be huge and sparse.
    for (TXLSector s : { sCols, sRows, sTitle, sClient }) {
        sheet.Section(s)->ForEach([](int, TSListBase* row) {
            static_cast<TXLRow*>(row)->ForEach([](int, TXLCell* cell) {
                if (auto* strings = dynamic_cast<TXLCStrings*>(cell)) {
                    std::vector<AnsiString>& items = strings->Items().Items;
                    while (!items.empty() && items.back().empty())
                        items.pop_back();
                }
                return 0;
            });
            return 0;
        });
    }
}

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    TXLSheet sheet;
    Shape(sheet, 6, 5, 2, 2);
    try {
        LoadSheetData(sheet, input);
        sheet.Loaded();
    } catch (const EXLGridError&) {
        for (TXLSector s : { sCols, sRows, sTitle, sClient }) {
            if (!sheet.Section(s)->IsEmpty() || sheet.Section(s)->UnionCount() != 0)
                Fail("a stream that failed left cells or merged ranges behind");
        }
        return 0;
    }
    // A block that failed half-way leaves its cell as far as it got (own groups without their
    // data, say), which the writer then stores in its normal form: compare from the second
    // writing on.
    DropTrailingEmptyItems(sheet);
    QByteArray previous = SaveSheetData(sheet);
    for (int round = 0; round < 2; ++round) {
        TXLSheet reread;
        Shape(reread, sheet.ColCount(), sheet.RowCount(), sheet.TitleCols(), sheet.TitleRows());
        try {
            LoadSheetData(reread, previous);
            reread.Loaded();
        } catch (const EXLGridError&) {
            Fail("a stream the writer made does not load");
        }
        DropTrailingEmptyItems(reread);
        const QByteArray next = SaveSheetData(reread);
        if (round == 1 && next != previous) {
            // Both writings, for comparing with xxd.
            QFile first(QStringLiteral("sheetstream_fuzz.first")), second(QStringLiteral("sheetstream_fuzz.second"));
            if (first.open(QIODevice::WriteOnly) && second.open(QIODevice::WriteOnly)) {
                first.write(previous);
                second.write(next);
            }
            first.close();
            second.close();
            Fail("a stream the writer made does not load to the same sheet");
        }
        previous = next;
    }
    return 0;
}
