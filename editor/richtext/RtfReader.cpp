/*
 * Turns RTF bytes into a QTextDocument in three steps: the parser builds the document model, table
 * layout computes grids from it, and the emitter writes both into the document. A refused parse
 * reports its reason and input offset; a refused layout counts as an exceeded limit.
 */
#include "RtfReader.h"

#include "RtfEmitter.h"
#include "RtfParser.h"
#include "RtfTableGrid.h"

namespace ql::richtext {

RtfReadResult readRtf(QByteArrayView rtf, QTextDocument& doc, const RtfLimits& limits)
{
    RtfReadResult result;
    rtf::Parser parser(rtf, limits);
    if (!parser.parse()) {
        result.status = Outcome<RtfReadReason>::failed(parser.failure().outcome, 0, parser.failure().reason);
        result.offset = parser.failure().offset;
        return result;
    }
    rtf::ParsedDocument& parsed = parser.document();
    rtf::TableGrids grids;
    QString why;
    if (!rtf::layoutTables(parsed.body, limits, grids, why)) {
        // No offset is set here, since layout works on the parsed model rather than on the input.
        result.status = Outcome<RtfReadReason>::failed(RtfReadReason::LimitExceeded, 0, why);
        return result;
    }
    rtf::Emitter(parsed, grids, doc).run();
    // Moved only after the emitter has run, because the emitter reads the parsed document.
    result.prologue = std::move(parsed.prologue);
    result.picturesLeftOut = parsed.picturesLeftOut;
    return result;
}

} // namespace ql::richtext
