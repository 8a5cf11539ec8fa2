/*
 * Serializes a QTextDocument to RTF. Writer walks the root frame's children: container writes
 * blocks and tables in order and picks each paragraph's closing word from the nesting level, and
 * table writes row definitions and cells, calling container for each cell's content. The font and
 * colour tables fill up while the body is written. For that reason run() writes the body first and
 * only then puts the header, the tables and the body together. With a non-empty prologue the
 * tables are inserted into its text at tablesAt; otherwise a fixed header is written.
 */
#include "RtfWriter.h"

#include "RichFormats.h"
#include "RichStructure.h"
#include "RtfWriterTables.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace ql::richtext {
namespace {

constexpr int kDefaultTextWidth = 9638; // twips: A4 with margins of 2 cm

QByteArray num(int n)
{
    return QByteArray::number(n);
}

enum class End { Par, Cell, NestCell };

class Writer {
public:
    // An empty prologue counts as none. Percentage widths are measured against the prologue's text
    // width, or the default when it has none.
    Writer(const QTextDocument& doc, const RtfWriteOptions& options)
        : m_doc(doc)
        , m_prologue(options.prologue && !options.prologue->isEmpty() ? options.prologue : nullptr)
        , m_fonts(m_prologue)
        , m_colors(m_prologue)
        , m_textWidth(m_prologue && m_prologue->textWidth > 0 ? m_prologue->textWidth : kDefaultTextWidth)
    {
    }

    QByteArray run()
    {
        // The document's default font is font 0 of a table of our own (\deff0).
        const int deff = m_prologue ? 0 : m_fonts.index(m_doc.defaultFont().family(), -1);
        // The body must be written before the tables are emitted, because writing it registers
        // fonts and colours.
        container(richChildren(m_doc.rootFrame()->begin()), 0, QString());
        QByteArray out;
        if (m_prologue) {
            const QByteArray& text = m_prologue->text;
            // tablesAt is clamped into the text, so an out-of-range value puts the tables at the
            // start or at the end.
            const qsizetype at = qBound(qsizetype(0), m_prologue->tablesAt, text.size());
            out = text.left(at) + m_fonts.text() + m_colors.text() + text.mid(at);
        } else {
            out = "{\\rtf1\\ansi\\ansicpg1251\\deff" + num(deff) + m_fonts.text() + m_colors.text() + '\n';
        }
        // The body opens with a paragraph word, so that a reader takes nothing of it for
        // the prologue, and with the fallback count its \uN need, whatever the prologue set.
        out += "\\pard\\uc1\n";
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    void container(const std::vector<RichChild>& children, int level, const QString& hint)
    {
        // Paragraphs at level 0 end with \par, at level 1 with \cell and deeper with \nestcell.
        // Within a cell only the last child takes that word and the hint; earlier children end
        // with \par.
        const End last = level == 0 ? End::Par : level == 1 ? End::Cell : End::NestCell;
        for (size_t i = 0; i < children.size(); ++i) {
            const bool isLast = i + 1 == children.size();
            if (children[i].table)
                table(*children[i].table, level + 1);
            else
                block(
                    children[i].block, level, isLast ? last : End::Par, isLast ? hint : QString(), level > 0 && i == 0);
        }
        // At level 0 this adds nothing. A cell that is empty or ends in a table gets an empty
        // paragraph, which carries the cell end and the hint.
        if (children.empty() || children.back().table) {
            // A cell must end in a paragraph.
            if (level > 0)
                emptyParagraph(level, last, hint);
        }
    }

    void paragraphStart(int level)
    {
        // \pard\plain resets paragraph and character properties, so every paragraph states its
        // own. \intbl marks table content, and \itapN the depth from 2 on, for example \itap2.
        m_body += "\\pard\\plain";
        if (level > 0)
            m_body += "\\intbl";
        if (level > 1)
            m_body += "\\itap" + num(level);
    }

    void paragraphEnd(End end, const QString& hint)
    {
        // The hint is written in a \* destination just before the closing word, so readers that do
        // not know it skip it.
        if (!hint.isEmpty()) {
            m_body += "{\\*\\qlcellhint ";
            appendRtfText(m_body, hint);
            m_body += '}';
        }
        switch (end) {
        case End::Par:
            m_body += "\\par";
            break;
        case End::Cell:
            m_body += "\\cell";
            break;
        case End::NestCell:
            m_body += "\\nestcell";
            break;
        }
        m_body += '\n';
    }

    void emptyParagraph(int level, End end, const QString& hint)
    {
        paragraphStart(level);
        // The blank ends the last control word so that the closing word is read as a separate
        // word.
        m_body += ' ';
        paragraphEnd(end, hint);
    }

    // cellStart: the block opens a table cell; its character format is the cell's, whose
    // background and vertical alignment are no text formats.
    void block(const QTextBlock& b, int level, End end, const QString& hint, bool cellStart)
    {
        paragraphStart(level);
        paraProps(b.blockFormat());
        // The block's character format is written as the format of the paragraph itself, before
        // its fragments.
        QTextCharFormat mark = b.charFormat();
        if (cellStart) {
            mark.clearBackground();
            mark.clearProperty(QTextFormat::TextVerticalAlignment);
        }
        charProps(mark);
        m_body += ' ';
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat cf = f.charFormat();
            const QString text = f.text();
            if (cf.isImageFormat()) {
                // In an image fragment, each object replacement character becomes one picture; no
                // other text of the fragment is written.
                for (const QChar ch : text)
                    if (ch.unicode() == 0xFFFC)
                        picture(cf.toImageFormat());
                continue;
            }
            // Each fragment sits in its own group that starts with \plain, so its properties do
            // not carry over to the next fragment.
            m_body += "{\\plain";
            charProps(cf);
            m_body += ' ';
            appendRtfText(m_body, text);
            m_body += '}';
        }
        paragraphEnd(end, hint);
    }

    void paraProps(const QTextBlockFormat& f)
    {
        // Centre is tested first; left, leading and no alignment all become \ql.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            m_body += "\\qc";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            m_body += "\\qr";
        else if (a & Qt::AlignJustify)
            m_body += "\\qj";
        else
            m_body += "\\ql";
        // The left indent is the margin plus the indent level times the document's indent width,
        // converted to twips.
        const int left = pixelsToTwips(f.leftMargin() + f.indent() * m_doc.indentWidth());
        if (left != 0)
            m_body += "\\li" + num(left);
        if (const int right = pixelsToTwips(f.rightMargin()); right != 0)
            m_body += "\\ri" + num(right);
        if (const int first = pixelsToTwips(f.textIndent()); first != 0)
            m_body += "\\fi" + num(first);
        if (const int before = pixelsToTwips(f.topMargin()); before != 0)
            m_body += "\\sb" + num(before);
        if (const int after = pixelsToTwips(f.bottomMargin()); after != 0)
            m_body += "\\sa" + num(after);
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // A proportional height maps 100% to 240 with \slmult1, so 150% is written as \sl360.
            if (f.lineHeight() != 100)
                m_body += "\\sl" + num(qRound(f.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            // A negative \sl value marks an exact line height, and a positive one a minimum
            // height.
            m_body += "\\sl-" + num(pixelsToTwips(f.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            m_body += "\\sl" + num(pixelsToTwips(f.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
    }

    void charProps(const QTextCharFormat& f)
    {
        QString family = f.fontFamilies().toStringList().value(0);
        if (family.isEmpty())
            family = m_doc.defaultFont().family();
        m_body += "\\f" + num(m_fonts.index(family, fontCharSet(f)));
        qreal points = f.fontPointSize();
        if (points <= 0)
            points = m_doc.defaultFont().pointSizeF() > 0 ? m_doc.defaultFont().pointSizeF() : 12;
        m_body += "\\fs" + num(qBound(1, qRound(points * 2), 3276));
        if (f.fontWeight() >= QFont::DemiBold)
            m_body += "\\b";
        if (f.fontItalic())
            m_body += "\\i";
        QTextCharFormat::UnderlineStyle ul = f.underlineStyle();
        // An underline flag without a style is written as a single underline; the default branch
        // covers the single style and any other style.
        if (ul == QTextCharFormat::NoUnderline && f.fontUnderline())
            ul = QTextCharFormat::SingleUnderline;
        switch (ul) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DotLine:
            m_body += "\\uld";
            break;
        case QTextCharFormat::DashUnderline:
            m_body += "\\uldash";
            break;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline:
            m_body += "\\ulwave";
            break;
        default:
            m_body += "\\ul";
            break;
        }
        if (f.fontStrikeOut())
            m_body += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            m_body += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            m_body += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            m_body += "\\cf" + num(m_colors.index(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush) {
            const QByteArray i = num(m_colors.index(f.background().color()));
            // The same colour index is written both as \chcbpat and as \cb.
            m_body += "\\chcbpat" + i + "\\cb" + i;
        }
    }

    void picture(const QTextImageFormat& f)
    {
        const QByteArray bytes = pictureBytes(m_doc, f);
        const PictureKind kind = pictureKind(bytes);
        // Only PNG and JPEG data is written; any other picture is skipped without output.
        if (kind != PictureKind::Png && kind != PictureKind::Jpeg)
            return;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The pixel size comes from the image header; data whose size cannot be read is skipped.
        const QSize pixels = QImageReader(&buffer).size();
        if (pixels.isEmpty())
            return;
        // The display size is the format's width or height when set, otherwise the natural pixel
        // size.
        const qreal w = f.width() > 0 ? f.width() : pixels.width();
        const qreal h = f.height() > 0 ? f.height() : pixels.height();
        m_body += kind == PictureKind::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
        m_body += "\\picw" + num(pixels.width()) + "\\pich" + num(pixels.height());
        m_body += "\\picwgoal" + num(pixelsToTwips(w)) + "\\pichgoal" + num(pixelsToTwips(h)) + '\n';
        const QByteArray hex = bytes.toHex();
        // Hex data goes in lines of 128 characters, which is 64 bytes each.
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            m_body += hex.mid(i, 128);
            m_body += '\n';
        }
        m_body += '}';
    }

    // --- tables -------------------------------------------------------------------

    std::vector<int> columnRights(const QTextTable& t) const
    {
        // The table's total width is a fixed length in twips or a percentage of the text width,
        // and 0 when the width is variable.
        const QTextTableFormat tf = t.format();
        const int columns = t.columns();
        int total = 0;
        const QTextLength width = tf.width();
        if (width.type() == QTextLength::FixedLength)
            total = pixelsToTwips(width.rawValue());
        else if (width.type() == QTextLength::PercentageLength)
            total = qRound(m_textWidth * width.rawValue() / 100);
        const QList<QTextLength> constraints = tf.columnWidthConstraints();
        std::vector<int> widths(size_t(columns), 0);
        int assigned = 0;
        int variable = 0;
        for (int c = 0; c < columns; ++c) {
            // Columns beyond the constraint list count as variable.
            const QTextLength l = c < constraints.size() ? constraints[c] : QTextLength();
            if (l.type() == QTextLength::FixedLength)
                widths[size_t(c)] = pixelsToTwips(l.rawValue());
            else if (l.type() == QTextLength::PercentageLength)
                widths[size_t(c)] = qRound((total > 0 ? total : m_textWidth) * l.rawValue() / 100);
            else
                ++variable;
            assigned += widths[size_t(c)];
        }
        if (variable > 0) {
            const int base = total > 0 ? total : m_textWidth;
            // Variable columns share what the other columns leave of the base. With a base of
            // 9638, two fixed columns of 3000 and two variable ones, each variable column gets
            // 1819. When nothing is left, each variable column gets base divided by the column
            // count.
            const int share = qMax(base - assigned, 0) / variable;
            for (int& w : widths)
                if (w == 0)
                    w = share > 0 ? share : base / qMax(columns, 1);
        }
        std::vector<int> rights;
        int x = 0;
        for (int w : widths) {
            // Each column is at least 15 twips wide. The right edges add up from 0, matching
            // \trleft0.
            x += qMax(w, 15);
            rights.push_back(x);
        }
        return rights;
    }

    QByteArray borderText(const CellBorder& b)
    {
        QByteArray out;
        switch (b.style) {
        case QTextFrameFormat::BorderStyle_Dotted:
            out = "\\brdrdot";
            break;
        case QTextFrameFormat::BorderStyle_Dashed:
            out = "\\brdrdash";
            break;
        case QTextFrameFormat::BorderStyle_DotDash:
            out = "\\brdrdashd";
            break;
        case QTextFrameFormat::BorderStyle_DotDotDash:
            out = "\\brdrdashdd";
            break;
        case QTextFrameFormat::BorderStyle_Double:
            out = "\\brdrdb";
            break;
        case QTextFrameFormat::BorderStyle_Inset:
            out = "\\brdrinset";
            break;
        case QTextFrameFormat::BorderStyle_Outset:
            out = "\\brdroutset";
            break;
        case QTextFrameFormat::BorderStyle_Groove:
            out = "\\brdrengrave";
            break;
        case QTextFrameFormat::BorderStyle_Ridge:
            out = "\\brdremboss";
            break;
        default:
            out = "\\brdrs";
            break;
        }
        // The border width is clamped to 1..1440 twips.
        out += "\\brdrw" + num(qBound(1, pixelsToTwips(b.width), 1440));
        if (b.color.isValid())
            out += "\\brdrcf" + num(m_colors.index(b.color));
        return out;
    }

    void rowDefinition(const QTextTable& t, int row, const std::vector<int>& rights)
    {
        const QTextTableFormat tf = t.format();
        const int padding = pixelsToTwips(tf.cellPadding());
        m_body += "\\trowd\\trgaph" + num(padding) + "\\trleft0";
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(row, c);
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            // The row height comes from the first cell starting in this row that carries the
            // property; its value is written as stored.
            if (cell.row() == row && f.hasProperty(RowHeightProperty)) {
                m_body += "\\trrh" + num(f.intProperty(RowHeightProperty));
                break;
            }
        }
        if (row < tf.headerRowCount())
            m_body += "\\trhdr";
        const Qt::Alignment align = tf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            m_body += "\\trqc";
        else if (align & (Qt::AlignRight | Qt::AlignTrailing))
            m_body += "\\trqr";
        // Padding is set on all four sides, with format 3, which RTF defines as twips.
        for (const char* side : { "l", "t", "r", "b" })
            m_body += QByteArray("\\trpadd") + side + num(padding);
        for (const char* side : { "l", "t", "r", "b" })
            m_body += QByteArray("\\trpaddf") + side + "3";
        if (const int spacing = pixelsToTwips(tf.cellSpacing()); spacing > 0) {
            for (const char* side : { "l", "t", "r", "b" })
                m_body += QByteArray("\\trspd") + side + num(spacing);
            for (const char* side : { "l", "t", "r", "b" })
                m_body += QByteArray("\\trspdf") + side + "3";
        }
        const QTextLength width = tf.width();
        if (width.type() == QTextLength::PercentageLength)
            m_body += "\\trftsWidth2\\trwWidth" + num(qRound(width.rawValue() * 50));
        else if (width.type() == QTextLength::FixedLength)
            m_body += "\\trftsWidth3\\trwWidth" + num(pixelsToTwips(width.rawValue()));
        if (tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None) {
            CellBorder b;
            b.width = tf.border();
            b.style = tf.borderStyle();
            if (tf.hasProperty(QTextFormat::FrameBorderBrush))
                b.color = tf.borderBrush().color();
            const QByteArray text = borderText(b);
            for (const char* side : { "t", "l", "b", "r" })
                m_body += QByteArray("\\trbrdr") + side + text;
        }
        m_body += '\n';
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(row, c);
            // A slot whose cell starts in an earlier row gets \clvmrg, and a slot right of its
            // cell's first column gets \clmrg. A cell's first slot gets \clvmgf or \clmgf only
            // when the cell spans more than one row or column.
            const bool top = cell.row() == row;
            const bool left = cell.column() == c;
            if (top) {
                if (cell.rowSpan() > 1)
                    m_body += "\\clvmgf";
            } else {
                m_body += "\\clvmrg";
            }
            if (!left)
                m_body += "\\clmrg";
            else if (cell.columnSpan() > 1)
                m_body += "\\clmgf";
            const CellProps props = cellProps(cell);
            switch (props.vAlign) {
            case CellVAlign::Top:
                m_body += "\\clvertalt";
                break;
            case CellVAlign::Middle:
                m_body += "\\clvertalc";
                break;
            case CellVAlign::Bottom:
                m_body += "\\clvertalb";
                break;
            }
            static const char* const sides[] = { "\\clbrdrl", "\\clbrdrt", "\\clbrdrr", "\\clbrdrb" };
            // The border order, left, top, right and bottom, matches the order of sides.
            for (size_t s = 0; s < props.borders.size(); ++s)
                if (props.borders[s].visible())
                    m_body += sides[s] + borderText(props.borders[s]);
            if (props.background.isValid())
                m_body += "\\clcbpat" + num(m_colors.index(props.background));
            // Every grid column gets its own \cellx, merged slots included, so a reader rebuilds
            // the same grid.
            m_body += "\\cellx" + num(rights[size_t(c)]) + '\n';
        }
    }

    void table(const QTextTable& t, int level)
    {
        const std::vector<int> rights = columnRights(t);
        for (int r = 0; r < t.rows(); ++r) {
            // A top-level row definition comes before its cells. A nested row definition follows
            // its cells inside \*\nesttableprops, followed by a \nonesttables paragraph for
            // readers without nesting.
            if (level == 1)
                rowDefinition(t, r, rights);
            for (int c = 0; c < t.columns(); ++c) {
                const QTextTableCell cell = t.cellAt(r, c);
                const End end = level == 1 ? End::Cell : End::NestCell;
                // A slot covered by a merged cell is written as an empty cell, so the number of
                // cells matches the number of \cellx words.
                if (cell.row() != r || cell.column() != c) {
                    emptyParagraph(level, end, QString()); // covered by a merged cell
                    continue;
                }
                container(richChildren(cell.begin()), level, cellProps(cell).hint);
            }
            if (level == 1) {
                m_body += "\\row\n";
            } else {
                m_body += "{\\*\\nesttableprops";
                rowDefinition(t, r, rights);
                m_body += "\\nestrow}{\\nonesttables\\par}\n";
            }
        }
    }

    const QTextDocument& m_doc;
    const RtfPrologue* m_prologue;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    int m_textWidth;
    QByteArray m_body;
};

} // namespace

QByteArray writeRtf(const QTextDocument& doc, const RtfWriteOptions& options)
{
    // Each call builds a fresh Writer, so the font tables, colour tables and body start empty.
    return Writer(doc, options).run();
}

} // namespace ql::richtext
