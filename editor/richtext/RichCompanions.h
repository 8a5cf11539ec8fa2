#pragma once
// The other clipboard forms of a rich-text document, made from the same document as
// its RTF.
//
// Plain text: each paragraph a line, each table row a line of its cells' texts
// separated by tabs, every line ended by CR LF (the last row too); the paragraphs of
// one cell are joined by LF so that a cell stays within its row. Pictures have no text.
//
// HTML: Qt's HTML of the document, with the pictures inline as data: URLs, so that the
// receiving program needs nothing from us.
#include <QString>

class QTextDocument;

namespace ql::richtext {

QString toPlainText(const QTextDocument& doc);
QString toHtml(const QTextDocument& doc);

} // namespace ql::richtext
