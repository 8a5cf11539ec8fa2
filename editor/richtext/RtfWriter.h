#pragma once
// A QTextDocument as RTF.
//
// Writes character formats, paragraph formats, tables (a row definition per row with
// \cellx edges, horizontal merges as \clmgf/\clmrg and vertical ones as \clvmgf/\clvmrg,
// per-side borders with width and colour, \clcbpat shading, vertical alignment, nested
// tables with \itap and \nesttableprops), PNG and JPEG pictures (a JPEG stays JPEG),
// and every character not in ASCII as \uN with a Windows-1251 \'hh fallback.
//
// A cell's hint travels in the ignorable destination {\*\qlcellhint ...} inside the
// cell's last paragraph: other readers skip it, ours gives it back.
//
// Given a template's prologue, the body is written into it: the template's font and
// colour tables (with what the body adds), page and section settings, header and footer.
#include "RtfPrologue.h"

#include <QByteArray>

class QTextDocument;

namespace ql::richtext {

struct RtfWriteOptions {
    const RtfPrologue* prologue = nullptr;
};

QByteArray writeRtf(const QTextDocument& doc, const RtfWriteOptions& options = {});

} // namespace ql::richtext
