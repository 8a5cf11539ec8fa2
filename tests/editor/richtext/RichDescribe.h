#pragma once
// A rich-text document as canonical text: every property the RTF reader and writer
// promise to keep, one line per paragraph, fragment, table and cell, with lengths in
// twips and the values Qt falls back to (the document's font) filled in. Two documents
// that describe alike carry the same rich text for the clipboard and the reports.
#include <QString>

class QTextDocument;

namespace qltest {

QString describeRichText(const QTextDocument& doc);

} // namespace qltest
