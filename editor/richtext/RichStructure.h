#pragma once
// The paragraphs and tables of a frame or a table cell, in order, as the rich-text layer
// sees them. Frames that are no tables hold paragraphs of their parent. Qt keeps an
// empty paragraph before a table that opens the document or a cell (a table never
// stands first in a frame); it is left out here, since RTF and the items of the
// clipboard and the reports have no such paragraph.
#include <QTextBlock>
#include <QTextFrame>
#include <vector>

class QTextTable;

namespace ql::richtext {

struct RichChild {
    QTextBlock block; // a paragraph, or
    QTextTable* table = nullptr; // a table
};

std::vector<RichChild> richChildren(QTextFrame::iterator begin);

} // namespace ql::richtext
