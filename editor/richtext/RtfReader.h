#pragma once
// RTF into a QTextDocument.
//
// Reads character formats (font, size, bold, italic, underline, strike-out, colour,
// background, super/subscript), paragraph formats (alignment, indents, spacing), tables
// (rows, cells, horizontal and vertical merges, per-side borders, shading, vertical
// alignment, nested tables), PNG and JPEG pictures, and our cell hints. Text in any
// Windows code page (\ansicpg, \fcharset) and Unicode (\uN with \ucN) becomes QString.
// Revision and language marks are not kept, so runs that differ only by them join
// into one fragment.
//
// The input is bounded by RtfLimits. When the reader refuses the input, the document
// is left as it was and the result says why and where; otherwise the document is
// replaced by what was read.
#include "Outcome.h"
#include "RtfLimits.h"
#include "RtfPrologue.h"

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace ql::richtext {

enum class RtfReadReason {
    Ok,
    NotRtf, // the text does not begin with "{\rtf"
    Malformed, // a control word or parameter RTF does not allow
    LimitExceeded, // deeper, larger or more nested than RtfLimits allows
};

struct RtfReadResult {
    Outcome<RtfReadReason> status; // Detail: for the user, what was wrong and at which byte
    qsizetype offset = -1; // byte where reading stopped
    RtfPrologue prologue; // the template's prologue, for writing it back filled
    int picturesLeftOut = 0; // pictures of other formats (metafiles, bitmaps) or over the limits

    bool ok() const { return status.ok(); }
};

RtfReadResult readRtf(QByteArrayView rtf, QTextDocument& doc, const RtfLimits& limits = {});

} // namespace ql::richtext
