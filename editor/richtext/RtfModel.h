#pragma once
// What the RTF parser builds before anything reaches a QTextDocument: paragraphs of
// runs, tables of rows of cells, with the formatting still in RTF's own terms (font and
// colour indexes, twips, half-points). Building this first lets the reader check every
// table against the limits before it touches the document, and lets the rows and cells
// be placed after RTF has said, at the row's end, what they look like.
#include "RichFormats.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace ql::richtext::rtf {

enum class VerticalPosition { Normal, Super, Sub };

struct CharState {
    int font = -1; // index into the font table; -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool strike = false;
    int foreground = 0; // colour table index; 0: automatic
    int background = -1; // colour table index; -1: none
    VerticalPosition position = VerticalPosition::Normal;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl
    bool lineMultiple = false; // \slmult1
    bool inTable = false;
    int nesting = 0; // \itap
    int level() const { return qMax(nesting, inTable ? 1 : 0); }
};

struct Picture {
    QByteArray bytes; // PNG or JPEG
    QSize pixels;
    QSizeF display; // pixels of the document; empty: the picture's own size
};

struct Run {
    QString text;
    CharState chars;
    int picture = -1; // index into the model's pictures; the run then has no text
};

struct Paragraph {
    ParaState para;
    CharState mark; // the formatting of the paragraph mark (an empty paragraph's font)
    std::vector<Run> runs;
    QString hint; // our cell hint, met inside this paragraph
    bool empty() const { return runs.empty(); }
};

struct BorderDef {
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    int width = 0; // twips
    int color = -1; // colour table index; -1 automatic
    bool set = false;
};

struct CellDef {
    int right = 0; // \cellx, twips from the left margin
    bool hMergeFirst = false;
    bool hMerged = false;
    bool vMergeFirst = false;
    bool vMerged = false;
    CellVAlign vAlign = CellVAlign::Top;
    int background = -1; // \clcbpat
    int patternColor = -1; // \clcfpat
    int shading = 0; // \clshdng, hundredths of a percent
    std::array<BorderDef, 4> borders; // CellSide order
};

enum class TableAlignment { Left, Center, Right };

struct RowDef {
    std::vector<CellDef> cells;
    CellDef next; // the cell being described, until its \cellx
    int left = 0; // \trleft
    int gap = 0; // \trgaph
    int height = 0; // \trrh
    bool header = false;
    TableAlignment alignment = TableAlignment::Left;
    int padding = -1; // \trpaddl, twips; -1: not given
    int spacing = 0; // \trspdl, twips
    int width = 0; // \trwWidth
    int widthType = 0; // \trftsWidth: 2 fiftieths of a percent, 3 twips
    BorderDef tableBorder; // the widest of \trbrdrl/t/r/b
};

struct Table;

// A paragraph, or a table when table is set.
struct Item {
    Paragraph paragraph;
    std::unique_ptr<Table> table;
};

struct Cell {
    std::vector<Item> items;
    QString hint;
};

struct Row {
    RowDef def;
    std::vector<Cell> cells;
};

struct Table {
    std::vector<Row> rows;
};

struct FontEntry {
    QString family;
    int charSet = -1;
    QByteArray kind; // "froman", "fswiss", ...
    int pitch = -1;
};

} // namespace ql::richtext::rtf
