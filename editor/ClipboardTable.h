#pragma once
// Cell ranges on the clipboard, without a window: the rich-text table a copy builds from a
// sheet's cells, the clipboard forms made of it, reading what another program offers, and the
// plan of a paste (which cell gets what) with the writing of one planned cell into a sheet.
//
// What we write: "text/rtf" (the table), "text/html" and "text/plain" (tabs between cells, CR LF
// after every row) made from the same document, and kOwnCellsMime. That last form marks the
// copy as ours: it holds the SHA-1 of the RTF bytes, so that it vouches for exactly the RTF it
// came with, and says whether it is a copy of formulas. Only our copy of formulas brings
// formulas that run on paste; from anywhere else, and from our copy of texts (a formula's
// result, a cell's data), a text beginning with "=" is pasted as text.
//
// What we read, first found first: "text/rtf", "application/rtf", "text/richtext", "text/html",
// a picture, "text/plain", a list of files (their paths as lines of text).
#include "XLCells.h"

#include "AnsiText.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTextCharFormat>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QTextDocument;

namespace ql {
class TXLSheet;
}

namespace ql::kelmo {

inline constexpr char kOwnCellsMime[] = "application/x-quillane-kelmo-cells";

// What a copy puts into the table cells: the cells' texts, or their formulas.
enum class CopyContent { Texts, Formulas };

// The border colour of a sheet cell (TFormEditBase1::ColorsBorder).
using BorderColourOf = std::function<TColor(int col, int row)>;

// The cells of rect (sheet coordinates) as one table in a new document: table cell (r, c) is
// sheet cell (rect.Left + c, rect.Top + r); a merged range is merged in the table over the part
// of it inside rect, with the range's own cell. A missing cell is made (as the fill would).
std::unique_ptr<QTextDocument> BuildCellTable(
    TXLSheet& sheet, const TXLRect& rect, CopyContent content, const BorderColourOf& borderColour);

// The clipboard forms of a copy of content. asTextOnly: the plain text alone, unmarked (cut as
// text).
std::unique_ptr<QMimeData> CellsMimeData(const QTextDocument& doc, bool asTextOnly, CopyContent content);

// For each row of rect from the top, the texts of its cells from the left separated by a tab,
// each row followed by CR LF (the last too).
QString RangeAsText(TXLSheet& sheet, const TXLRect& rect);

// "||", the table name, "#C", the column, "R", the row.
QString CellAddressText(const QString& tableName, int col, int row);

// Whether data holds a form that a paste reads (what enables the paste commands).
bool OffersPasteableData(const QMimeData* data);

enum class PasteSource { Nothing, Ours, OurFormulas, Elsewhere };

// Reads data into doc in the order above; Ours (OurFormulas for a copy of formulas) only when
// the mark matches the RTF.
PasteSource ReadPastedDocument(const QMimeData* data, QTextDocument& doc);

// One cell a paste writes, in sheet coordinates.
struct PasteCell {
    enum class Kind { Text, Picture, TableCell };
    Kind kind = Kind::Text;
    QPoint at;
    QString text; // Text and TableCell; line breaks as CR LF
    QTextCharFormat font; // the format of the first text that went into the cell
    QImage picture;
    // TableCell only.
    struct Side {
        bool visible = false;
        int width = 0; // 1 to 3
        TColor colour = clBlack;
    };
    std::array<Side, 4> sides {}; // left, top, right, bottom
    TColor background = clNone;
    TVertAlign vAlign = vaTop;
    THorzAlign hAlign = haLeft;
    QSize span { 1, 1 }; // columns, rows
    QString hint;
};

struct PastePlan {
    std::vector<PasteCell> cells;
    // Every cell the paste covers (spans included); empty when nothing is written.
    TXLRect bounds;
};

// Where the items of doc go when pasted at start: each paragraph is a row from the start
// column; a tab moves one column right; the runs between two tabs join into one cell; a
// picture takes a cell of its own; a table is laid out from the start column of its row, and
// the next paragraph goes below it. Empty paragraphs leave their row untouched.
PastePlan PlanPaste(const QTextDocument& doc, QPoint start);

// Writes one planned cell into the sheet (its text as it stands: the caller evaluates formulas).
// The cell loses its formula and link and is marked filled; a table cell takes its lines,
// alignment, background, hint and span.
void WritePastedCell(TXLSheet& sheet, const PasteCell& cell);

} // namespace ql::kelmo
