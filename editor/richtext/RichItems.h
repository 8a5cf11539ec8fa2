#pragma once
// A document as a list of items, the unit the editor's clipboard and report commands
// walk: a run of text with one character format, a tab, a picture, a table. An empty
// paragraph is one text item without text (its format is the paragraph mark's). A
// placeholder that a word processor wrote in several runs differing only in revision or
// language marks is one item, since the reader does not keep those marks.
//
// Items describe the document at the moment they were listed; positions move when the
// document changes, so list them again after a change.
#include <QString>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextTableCell>
#include <vector>

class QTextDocument;
class QTextTable;

namespace ql::richtext {

enum class RichItemKind { Text, Tab, Picture, Table };

struct RichItem {
    RichItemKind kind = RichItemKind::Text;
    int position = 0; // document position of the first character (of a table: its first cell)
    int length = 0; // characters
    QString text; // a text item's characters
    QTextCharFormat charFormat; // text: its format; picture: the image format
    QTextBlock block; // the paragraph (not for a table)
    QTextTable* table = nullptr;
};

// The items of the document's top level (tables count as one item each), and of one cell.
std::vector<RichItem> richItems(const QTextDocument& doc);
std::vector<RichItem> richItems(const QTextTableCell& cell);

// Replaces the text of a text item, keeping its character format and its paragraph's
// format; each line break (CR LF, LF or CR) starts a new paragraph of the same formats.
// False when the item is no text item.
bool replaceItemText(QTextDocument& doc, const RichItem& item, const QString& text);

// Replaces the content of one cell by a copy of another's (of the same document): its
// paragraphs with their text, character and paragraph formats, pictures and nested
// tables. The target keeps its own cell format (borders, background, hint, span); Qt's
// fragment insertion alone would drop the first paragraph's format.
void copyCellContent(const QTextTableCell& from, const QTextTableCell& to);

} // namespace ql::richtext
