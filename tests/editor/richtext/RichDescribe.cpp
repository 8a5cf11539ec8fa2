/*
 * Turns a QTextDocument into canonical text that tests compare. describeRichText starts at the
 * root frame, and describeChildren walks its children through richChildren. Each table goes to
 * describeTable, which recurses into every cell's contents with a deeper indent; each paragraph
 * goes to describeBlock, which prints the block format, the paragraph-mark format and one line per
 * fragment. A font family or size left unset falls back to the document's default font, so a
 * format that leaves them out and one that spells out the default describe alike. All output is
 * appended, in document order, to one string passed by reference.
 */
#include "RichDescribe.h"

#include "RichFormats.h"
#include "RichStructure.h"

#include <QCryptographicHash>
#include <QTextDocument>
#include <QTextTable>

using namespace ql::richtext;

namespace qltest {
namespace {

// An invalid colour prints as "none", so an unset colour never reads like black; a valid one
// prints as QColor::name gives it.
QString colorText(const QColor& c)
{
    return c.isValid() ? c.name() : QStringLiteral("none");
}

// Lengths are printed after pixelsToTwips, so descriptions compare in RTF's unit rather than as
// fractional pixels.
QString twips(qreal pixels)
{
    return QString::number(pixelsToTwips(pixels));
}

// Only the first family counts. An empty family or a point size of zero or less is replaced by the
// document's default font, the same value in both cases.
QString fontText(const QTextDocument& doc, const QTextCharFormat& f)
{
    QString family = f.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = doc.defaultFont().family();
    const qreal points = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
    QString s = QStringLiteral("%1 %2pt").arg(family).arg(points);
    // Every weight from DemiBold up reads as plain "bold", so two slightly different bold weights
    // describe alike.
    if (f.fontWeight() >= QFont::DemiBold)
        s += QStringLiteral(" bold");
    if (f.fontItalic())
        s += QStringLiteral(" italic");
    // fontUnderline may be set with no underline style. It is folded into SingleUnderline so both
    // ways of asking for an underline print the same.
    QTextCharFormat::UnderlineStyle ul = f.underlineStyle();
    if (ul == QTextCharFormat::NoUnderline && f.fontUnderline())
        ul = QTextCharFormat::SingleUnderline;
    if (ul != QTextCharFormat::NoUnderline)
        s += QStringLiteral(" underline%1").arg(int(ul));
    if (f.fontStrikeOut())
        s += QStringLiteral(" strike");
    // The foreground prints only when the property is present, keeping an explicit colour apart
    // from no colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        s += QStringLiteral(" fg=") + colorText(f.foreground().color());
    return s;
}

// Adds background and super/subscript to the font text. It is used for runs and for every
// paragraph mark except a cell's first.
QString charText(const QTextDocument& doc, const QTextCharFormat& f)
{
    QString s = fontText(doc, f);
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        s += QStringLiteral(" bg=") + colorText(f.background().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s += QStringLiteral(" super");
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s += QStringLiteral(" sub");
    return s;
}

// Only the horizontal bits of the alignment are kept. Margins, first-line indent and spacing print
// in twips in a fixed order: left, right, first line, before, after.
QString blockText(const QTextBlockFormat& f)
{
    QString s = QStringLiteral("align=%1").arg(int(f.alignment() & Qt::AlignHorizontal_Mask));
    s += QStringLiteral(" li=%1 ri=%2 fi=%3 sb=%4 sa=%5")
             .arg(twips(f.leftMargin()), twips(f.rightMargin()), twips(f.textIndent()), twips(f.topMargin()),
                 twips(f.bottomMargin()));
    // Line height prints only when it is not single, as type number/height.
    if (f.lineHeightType() != QTextBlockFormat::SingleHeight)
        s += QStringLiteral(" line=%1/%2").arg(f.lineHeightType()).arg(f.lineHeight());
    return s;
}

// Declared ahead because describeTable recurses back into it for each cell.
void describeChildren(
    const QTextDocument& doc, QTextFrame::iterator begin, const QString& indent, bool cell, QString& out);

void describeBlock(const QTextDocument& doc, const QTextBlock& b, const QString& indent, bool cellStart, QString& out)
{
    // A cell's first paragraph mark is the cell's format: only its font is the mark's.
    const QString mark = cellStart ? fontText(doc, b.charFormat()) : charText(doc, b.charFormat());
    out += indent + QStringLiteral("P ") + blockText(b.blockFormat()) + QStringLiteral(" mark=") + mark + '\n';
    // Each fragment is a run of one character format; an image fragment prints a picture line and
    // skips the text line.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        if (cf.isImageFormat()) {
            const QTextImageFormat image = cf.toImageFormat();
            // The md5 and kind come from the stored bytes and the pixel size from the decoded
            // image, so a picture re-encoded with the same pixels still describes differently.
            const QByteArray bytes = pictureBytes(doc, image);
            const QImage pixels = pictureImage(doc, image);
            out += indent
                + QStringLiteral("  picture %1x%2 shown %3x%4 kind=%5 md5=%6\n")
                      .arg(pixels.width())
                      .arg(pixels.height())
                      .arg(twips(image.width()), twips(image.height()))
                      .arg(int(pictureKind(bytes)))
                      .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
            continue;
        }
        // The fragment text is quoted as is, so neighbouring runs with different formats show on
        // separate lines.
        out += indent + QStringLiteral("  \"") + f.text() + QStringLiteral("\" ") + charText(doc, cf) + '\n';
    }
}

// Any border that is not visible prints as "-" whatever its width, colour or style, so invisible
// borders compare equal. A visible one prints as width in twips/colour/style number.
QString borderText(const CellBorder& b)
{
    if (!b.visible())
        return QStringLiteral("-");
    return QStringLiteral("%1/%2/%3").arg(twips(b.width), colorText(b.color)).arg(int(b.style));
}

// One table line, then one line per cell in row-major order, each followed by the cell's contents
// indented two more steps.
void describeTable(const QTextDocument& doc, const QTextTable& t, const QString& indent, QString& out)
{
    const QTextTableFormat f = t.format();
    out += indent
        + QStringLiteral("T %1x%2 border=%3 padding=%4 spacing=%5 width=%6/%7 align=%8 header=%9\n")
              .arg(t.rows())
              .arg(t.columns())
              .arg(twips(f.border()), twips(f.cellPadding()), twips(f.cellSpacing()))
              .arg(int(f.width().type()))
              .arg(f.width().rawValue())
              .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
              .arg(f.headerRowCount());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            // cellAt returns the spanning cell at every grid position it covers. Only the position
            // where the cell starts prints it, so a 2x2 merge appears once.
            if (cell.row() != r || cell.column() != c)
                continue;
            // Borders, background, vertical alignment and hint come from cellProps. The row height
            // is read straight from the cell format and prints 0 when unset.
            const CellProps p = cellProps(cell);
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            out += indent
                + QStringLiteral("  C %1,%2 span %3x%4 borders %5 %6 %7 %8 bg=%9 valign=%10 hint=\"%11\" height=%12\n")
                      .arg(r)
                      .arg(c)
                      .arg(cell.rowSpan())
                      .arg(cell.columnSpan())
                      .arg(borderText(p.border(CellSide::Left)), borderText(p.border(CellSide::Top)),
                          borderText(p.border(CellSide::Right)), borderText(p.border(CellSide::Bottom)),
                          colorText(p.background))
                      .arg(int(p.vAlign))
                      .arg(p.hint)
                      .arg(cf.intProperty(RowHeightProperty));
            // Passing true makes the cell's first child the cell start.
            describeChildren(doc, cell.begin(), indent + QStringLiteral("    "), true, out);
        }
}

void describeChildren(
    const QTextDocument& doc, QTextFrame::iterator begin, const QString& indent, bool cell, QString& out)
{
    // Only a cell's first child is its start; at document level no paragraph is.
    bool first = cell;
    for (const RichChild& child : richChildren(begin)) {
        if (child.table)
            describeTable(doc, *child.table, indent, out);
        else
            describeBlock(doc, child.block, indent, first, out);
        // Cleared after a table too, so a paragraph that follows a table opening a cell is not
        // taken for the cell start.
        first = false;
    }
}

} // namespace

QString describeRichText(const QTextDocument& doc)
{
    QString out;
    // The top level has no indent and no cell start.
    describeChildren(doc, doc.rootFrame()->begin(), QString(), false, out);
    return out;
}

} // namespace qltest
