#pragma once
// What the rich-text layer keeps in a QTextDocument beyond Qt's own formats, and the
// properties of a table cell as one value.
//
// Units: the document measures lengths in pixels at 96 dpi (one pixel = 15 twips) and
// font sizes in points; RTF measures in twips and half-points.
//
// A table cell carries four border sides (width, colour, style), a background, a
// vertical alignment and a hint; Qt keeps the first three on QTextTableCellFormat, the
// hint is a property of our own. A border of width 0 is not drawn; an invalid colour
// (of a border or the background) means "none of its own".
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextFormat>
#include <QTextTableCell>
#include <array>

class QTextDocument;

namespace ql::richtext {

constexpr int kTwipsPerPixel = 15;
inline qreal twipsToPixels(int twips)
{
    return qreal(twips) / kTwipsPerPixel;
}
inline int pixelsToTwips(qreal pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

// Our properties on Qt's formats.
enum RichProperty : int {
    CellHintProperty = QTextFormat::UserProperty + 0x5100, // QString, table cell format
    FontCharSetProperty, // int, character format: the font's character set
    RowHeightProperty, // int twips (negative: exact), table cell format
};

enum class CellSide { Left, Top, Right, Bottom };
enum class CellVAlign { Top, Middle, Bottom };

struct CellBorder {
    qreal width = 0; // pixels
    QColor color;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_Solid;

    bool visible() const { return width > 0 && style != QTextFrameFormat::BorderStyle_None; }
    bool operator==(const CellBorder&) const = default;
};

struct CellProps {
    std::array<CellBorder, 4> borders; // in CellSide order
    QColor background;
    CellVAlign vAlign = CellVAlign::Top;
    QString hint;

    CellBorder& border(CellSide side) { return borders[size_t(side)]; }
    const CellBorder& border(CellSide side) const { return borders[size_t(side)]; }
    bool operator==(const CellProps&) const = default;
};

CellProps cellProps(const QTextTableCellFormat& format);
// Writes every property of props into format (a side of width 0 is stored as width 0).
void applyCellProps(QTextTableCellFormat& format, const CellProps& props);

CellProps cellProps(const QTextTableCell& cell);
void setCellProps(QTextTableCell& cell, const CellProps& props);

// The character set a font was given (RTF \fcharset); -1 when none.
int fontCharSet(const QTextCharFormat& format);

// Pictures: the encoded bytes (PNG, JPEG) become a resource of the document, so that
// writing keeps a JPEG as JPEG. Returns the image format to insert; an empty name when
// the bytes are no picture Qt can read.
QTextImageFormat addPicture(QTextDocument& doc, const QByteArray& encoded);
QTextImageFormat addPicture(QTextDocument& doc, const QImage& image);
// The picture an image format names (a resource of the document); null when there is none.
QImage pictureImage(const QTextDocument& doc, const QTextImageFormat& format);
// The encoded bytes of that picture as stored: PNG or JPEG bytes as added, or the
// picture encoded as PNG when it was added as an image. Empty when there is none.
QByteArray pictureBytes(const QTextDocument& doc, const QTextImageFormat& format);

enum class PictureKind { None, Png, Jpeg, Other };
PictureKind pictureKind(const QByteArray& encoded);

} // namespace ql::richtext
