// Any bytes read as RTF must neither crash, read out of bounds nor run away; every table
// grid the reader lays out must hold together; what was read, written and read again
// must hold the same text and write the same RTF; the items and HTML of it must come out.
#include "RichCompanions.h"
#include "RichItems.h"
#include "RtfParser.h"
#include "RtfReader.h"
#include "RtfTableGrid.h"
#include "RtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ql::richtext;

namespace {

// Tighter than the defaults, so that the fuzzer spends its time on the syntax rather
// than on building large tables Qt then lays out.
RtfLimits fuzzLimits()
{
    RtfLimits limits;
    limits.maxTableColumns = 64;
    limits.maxTableCells = 4096;
    limits.maxPictureBytes = 1 << 20;
    limits.maxPicturePixels = 1 << 20;
    return limits;
}

void gridsHold(QByteArrayView input, const RtfLimits& limits)
{
    rtf::Parser parser(input, limits);
    if (!parser.parse())
        return;
    rtf::TableGrids grids;
    QString why;
    if (!rtf::layoutTables(parser.document().body, limits, grids, why))
        return;
    for (const auto& [table, grid] : grids)
        if (!grid.isConsistent()) {
            std::fprintf(stderr, "inconsistent table grid\n");
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const RtfLimits limits = fuzzLimits();
    gridsHold(input, limits);
    QTextDocument doc;
    const RtfReadResult first = readRtf(input, doc, limits);
    if (!first.ok())
        return 0;
    const QByteArray once = writeRtf(doc, { &first.prologue });
    QTextDocument back;
    const RtfReadResult second = readRtf(once, back, limits);
    if (!second.ok()) {
        std::fprintf(stderr, "our own RTF refused: %s\n", qPrintable(second.status.Detail));
        std::abort();
    }
    if (writeRtf(back, { &second.prologue }) != once) {
        std::fprintf(stderr, "writing what was read back gives other RTF\n");
        std::abort();
    }
    richItems(doc);
    if (toPlainText(back) != toPlainText(doc)) {
        std::fprintf(stderr, "what was written reads back as other text\n");
        std::abort();
    }
    toHtml(doc);
    return 0;
}
