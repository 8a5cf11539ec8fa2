/*
 * Turns a rectangle of sheet cells into a rich-text table for the clipboard, and clipboard data
 * back into cells. Copying runs BuildCellTable, then CellsMimeData, which offers plain text, RTF,
 * HTML and a SHA-1 mark of the RTF. Pasting runs ReadPastedDocument, which fills a QTextDocument
 * and says whether the RTF carries a matching mark. PlanPaste then lays the document's paragraphs,
 * tabs, pictures and tables onto cell positions, and WritePastedCell writes each planned cell. The
 * mark separates this program's own copies, and its copies of formulas, from RTF written
 * elsewhere.
 */
#include "ClipboardTable.h"

#include "RichCompanions.h"
#include "RichFormats.h"
#include "RichItems.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include "CellRef.h"
#include "XLPictures.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace ql::kelmo {
namespace {

using namespace ql::richtext;

// The clipboard formats read as RTF, in the order they are tried.
constexpr const char* kRtfForms[] = { "text/rtf", "application/rtf", "text/richtext" };
// Indexes 0 to 3 of the border arrays go with these sides in this order, both when copying and
// when pasting.
constexpr TXLSide kCellSides[] = { sLeft, sTop, sRight, sBottom };

// Follows the mark of a copy of formulas.
constexpr char kFormulasMark[] = " formulas";

// The hex SHA-1 of the RTF bytes. A paste counts as this program's own only when the mark matches
// the RTF offered with it, byte for byte.
QByteArray RtfMark(const QByteArray& rtf)
{
    return QCryptographicHash::hash(rtf, QCryptographicHash::Sha1).toHex();
}

// A cell's line breaks stay inside its one paragraph.
QString ToCellParagraph(const QString& text)
{
    QString out = text;
    // "\r\n" is replaced first; otherwise its '\n' and '\r' would each become a separator.
    // "a\r\nb" gives a single separator.
    out.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return out;
}

// Always gives "\r\n", so "a\nb" copied and pasted back comes out as "a\r\nb".
QString FromCellParagraph(const QString& text)
{
    QString out = text;
    out.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return out;
}

// The cell's colour, or clNone for a system colour: what a cell without a colour of its own
// shows (the window's), which is no white one to copy.
TColor OwnColour(TXLCell& cell)
{
    const TColor colour = cell.GetColor();
    return colour < 0 ? clNone : colour;
}

QTextCharFormat CellCharFormat(TXLCell& cell)
{
    const TFont& font = cell.FontInForce();
    QTextCharFormat f;
    // Uses the font in force on the cell; its charset goes into FontCharSetProperty, since
    // QTextCharFormat has no field for it.
    f.setFontFamilies(QStringList { fromAnsi(font.GetName()) });
    f.setFontPointSize(font.GetSize());
    f.setProperty(FontCharSetProperty, int(font.GetCharset()));
    const TFontStyles style = font.GetStyle();
    f.setFontWeight(style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(style.Contains(fsItalic));
    f.setFontUnderline(style.Contains(fsUnderline));
    f.setFontStrikeOut(style.Contains(fsStrikeOut));
    f.setForeground(ToQColor(ColorToRGB(font.GetColor())));
    // Only the cell's own colour becomes a background; a system-coloured cell gets none.
    if (const TColor colour = OwnColour(cell); colour != clNone)
        f.setBackground(ToQColor(ColorToRGB(colour)));
    return f;
}

CellProps CellTableProps(TXLCell& cell, TColor borderColour)
{
    CellProps p;
    // clNone gives an invalid QColor, so the borders carry no colour; all four sides share one
    // colour.
    const QColor colour = borderColour == clNone ? QColor() : ToQColor(ColorToRGB(borderColour));
    for (size_t i = 0; i < 4; ++i) {
        // A side with a line of any width becomes a 1-point solid border; a side without one gets
        // width 0.
        const bool visible = cell.GetLine(kCellSides[i]).Width > 0;
        p.borders[i] = { visible ? 1.0 : 0.0, colour, QTextFrameFormat::BorderStyle_Solid };
    }
    if (const TColor background = OwnColour(cell); background != clNone)
        p.background = ToQColor(ColorToRGB(background));
    // Anything other than centre or bottom, top included, gives Top.
    switch (cell.GetVertAlign()) {
    case vaCenter:
        p.vAlign = CellVAlign::Middle;
        break;
    case vaBottom:
        p.vAlign = CellVAlign::Bottom;
        break;
    default:
        p.vAlign = CellVAlign::Top;
    }
    p.hint = fromAnsi(cell.GetHint());
    return p;
}

Qt::Alignment BlockAlignment(THorzAlign align)
{
    switch (align) {
    case haRight:
        return Qt::AlignRight;
    case haCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

void FillTableCell(QTextTableCell tableCell, TXLCell& cell, TColor borderColour, CopyContent content)
{
    setCellProps(tableCell, CellTableProps(cell, borderColour));
    QTextBlockFormat block;
    block.setAlignment(BlockAlignment(cell.GetHorzAlign()));
    // The cell's indent becomes the paragraph's left margin.
    block.setLeftMargin(cell.GetIndent());
    QTextCursor in = tableCell.firstCursorPosition();
    in.setBlockFormat(block);
    // Not the block's character format: a cell's first block keeps the cell's own format there.
    const QTextCharFormat chars = CellCharFormat(cell);
    // A formula copy carries the formula; a cell without one gives its text.
    const AnsiString& formula = cell.GetFormula();
    // A formula copy of a cell without a formula falls back to its text, so constants still copy.
    const AnsiString text = content == CopyContent::Formulas && !formula.empty() ? formula : cell.GetText();
    // An empty cell gets no text, and so no run carrying its character format.
    if (!text.empty())
        in.insertText(ToCellParagraph(fromAnsi(text)), chars);
}

} // namespace

std::unique_ptr<QTextDocument> BuildCellTable(
    TXLSheet& sheet, const TXLRect& rect, CopyContent content, const BorderColourOf& borderColour)
{
    auto doc = std::make_unique<QTextDocument>();
    // An empty rectangle gives an empty document with no table.
    if (rect.IsEmpty())
        return doc;
    QTextTableFormat tf;
    // The table has no outer border; each cell's borders come from setCellProps. The table is set
    // to full width.
    tf.setBorder(0);
    tf.setCellPadding(3);
    tf.setCellSpacing(5);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor(doc.get());
    // One table cell per sheet position: Height rows and Width columns, counted from rect's
    // top-left.
    QTextTable* table = cursor.insertTable(rect.Height(), rect.Width(), tf);
    for (int col = rect.Left; col < rect.Right; ++col)
        for (int row = rect.Top; row < rect.Bottom; ++row) {
            // A merged range is one table cell over its part inside the copied rectangle,
            // written at the first position of that part with the range's own cell.
            QPoint local;
            TXLSection* section = sheet.SheetToSection(col, row, local);
            TXLRect span = TXLRect::Cell(col, row);
            QPoint origin(col, row);
            // A position inside a merged range clips the range to rect and is handled only at the
            // clipped part's top-left; every other position of the range is skipped. For example,
            // range B2:D3 copied with rect starting at column C gives a 2x2 span at C2, filled
            // from the cell at B2.
            if (TXLUnion* u = section ? section->UnionAt(local, true) : nullptr) {
                const TXLRect whole = section->SectionToSheet(u->Rect());
                origin = QPoint(whole.Left, whole.Top);
                span = whole.Intersected(rect);
                if (span.Left != col || span.Top != row)
                    continue;
            }
            if (span.Width() > 1 || span.Height() > 1)
                table->mergeCells(row - rect.Top, col - rect.Left, span.Height(), span.Width());
            // The cell is read at the range's origin even when that lies outside rect, so a
            // clipped range still shows its contents.
            TXLCell* cell = sheet.GetCell(origin.x(), origin.y());
            // A position with no cell object keeps an empty table cell.
            if (!cell)
                continue;
            FillTableCell(table->cellAt(row - rect.Top, col - rect.Left), *cell,
                borderColour ? borderColour(origin.x(), origin.y()) : clNone, content);
        }
    return doc;
}

std::unique_ptr<QMimeData> CellsMimeData(const QTextDocument& doc, bool asTextOnly, CopyContent content)
{
    auto data = std::make_unique<QMimeData>();
    // Plain text is always offered, taken from the document; asTextOnly stops here.
    data->setText(toPlainText(doc));
    if (asTextOnly)
        return data;
    const QByteArray rtf = writeRtf(doc);
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setHtml(toHtml(doc));
    // The mark hashes exactly the RTF set above, with " formulas" appended for a copy of formulas.
    data->setData(QString::fromLatin1(kOwnCellsMime), RtfMark(rtf) + (content == CopyContent::Formulas ? kFormulasMark : ""));
    return data;
}

QString RangeAsText(TXLSheet& sheet, const TXLRect& rect)
{
    QString text;
    // Columns are separated by tabs and every row, the last included, ends in "\r\n": a 2x2 range
    // gives "a\tb\r\nc\td\r\n".
    for (int row = rect.Top; row < rect.Bottom; ++row) {
        for (int col = rect.Left; col < rect.Right; ++col) {
            if (col > rect.Left)
                text += QLatin1Char('\t');
            // A merged range's text once, at its first position.
            TXLCell* cell = sheet.FindCell(col, row);
            // Only the top-left position of a merged range gets its text; its other positions stay
            // empty between the tabs.
            if (cell && cell->GetSheetRect().Left == col && cell->GetSheetRect().Top == row)
                text += fromAnsi(cell->GetText());
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QString CellAddressText(const QString& tableName, int col, int row)
{
    return fromAnsi(FormatCellRef({}, toAnsi(tableName), col, row));
}

bool OffersPasteableData(const QMimeData* data)
{
    if (!data)
        return false;
    // Any form that ReadPastedDocument can read counts; the RTF names are tested separately
    // because hasText and hasHtml do not cover them.
    if (data->hasText() || data->hasHtml() || data->hasImage() || data->hasUrls())
        return true;
    return std::any_of(std::begin(kRtfForms), std::end(kRtfForms),
        [data](const char* form) { return data->hasFormat(QString::fromLatin1(form)); });
}

PasteSource ReadPastedDocument(const QMimeData* data, QTextDocument& doc)
{
    if (!data)
        return PasteSource::Nothing;
    for (const char* form : kRtfForms) {
        const QString name = QString::fromLatin1(form);
        if (!data->hasFormat(name))
            continue;
        const QByteArray rtf = data->data(name);
        // A form that cannot be read gives way to the next one.
        if (!readRtf(rtf, doc).ok())
            continue;
        const QString mark = QString::fromLatin1(kOwnCellsMime);
        // Only RTF read from "text/rtf" is checked against the mark; RTF read under another name
        // counts as from elsewhere, even with a mark present.
        if (name != QLatin1String("text/rtf") || !data->hasFormat(mark))
            return PasteSource::Elsewhere;
        const QByteArray vouched = data->data(mark);
        // The mark must equal the hash of this very RTF, so a mark left from a copy with different
        // RTF gives Elsewhere.
        if (vouched == RtfMark(rtf) + kFormulasMark)
            return PasteSource::OurFormulas;
        return vouched == RtfMark(rtf) ? PasteSource::Ours : PasteSource::Elsewhere;
    }
    // With no readable RTF, the order is HTML, then image, then text or URLs.
    if (data->hasHtml()) {
        doc.setHtml(data->html());
        return PasteSource::Elsewhere;
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // A null image falls through to text or URLs.
        if (!image.isNull()) {
            doc.clear();
            QTextCursor(&doc).insertImage(addPicture(doc, image));
            return PasteSource::Elsewhere;
        }
    }
    QString text;
    if (data->hasText()) {
        text = data->text();
    } else if (data->hasUrls()) {
        // Each URL goes on its own line, a local file as its path; the final break is removed
        // below.
        for (const QUrl& url : data->urls())
            text += (url.isLocalFile() ? url.toLocalFile() : url.toString()) + QLatin1Char('\n');
    } else {
        return PasteSource::Nothing;
    }
    // Line ends become '\n': "a\r\nb\r\n" becomes "a\nb" after the chop, so two rows.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The break after the last line opens no further row.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    doc.setPlainText(text);
    return PasteSource::Elsewhere;
}

// ---- The plan of a paste ----

namespace {

THorzAlign CellHorzAlign(Qt::Alignment alignment)
{
    // Right wins when both right and centre flags are set; justified and other alignments give
    // left.
    if (alignment & Qt::AlignRight)
        return haRight;
    if (alignment & Qt::AlignHCenter)
        return haCenter;
    return haLeft;
}

// An invalid colour, or one that converts to clNone, gives the caller's fallback: black for
// borders and text, clNone for a background.
TColor PastedColour(const QColor& colour, TColor none)
{
    if (!colour.isValid())
        return none;
    const TColor c = FromQColor(colour);
    return c == clNone ? none : c;
}

void AddToBounds(PastePlan& plan, const PasteCell& cell)
{
    // Covers the cell's whole span: a cell at (2,1) spanning 2 columns by 3 rows gives Right 4 and
    // Bottom 4.
    const TXLRect r(cell.at.x(), cell.at.y(), cell.at.x() + cell.span.width(), cell.at.y() + cell.span.height());
    // The first cell sets the bounds; each later one can only widen them.
    if (plan.bounds.IsEmpty())
        plan.bounds = r;
    else
        plan.bounds = TXLRect(std::min(plan.bounds.Left, r.Left), std::min(plan.bounds.Top, r.Top),
            std::max(plan.bounds.Right, r.Right), std::max(plan.bounds.Bottom, r.Bottom));
    plan.cells.push_back(cell);
}

PasteCell TableCellPlan(const QTextTableCell& tableCell, QPoint at)
{
    PasteCell pc;
    pc.kind = PasteCell::Kind::TableCell;
    pc.at = at;
    const CellProps props = cellProps(tableCell);
    for (size_t i = 0; i < 4; ++i) {
        const CellBorder& b = props.borders[i];
        pc.sides[i].visible = b.visible();
        // Widths are rounded and held to the range 1 to 3, even for an invisible side: 0.4 gives
        // 1, 4.6 gives 3.
        pc.sides[i].width = std::clamp(int(std::lround(b.width)), 1, 3);
        pc.sides[i].colour = PastedColour(b.color, clBlack);
    }
    pc.background = PastedColour(props.background, clNone);
    // Middle and Bottom map across; anything else gives vaTop.
    pc.vAlign = props.vAlign == CellVAlign::Middle ? vaCenter : props.vAlign == CellVAlign::Bottom ? vaBottom : vaTop;
    pc.span = QSize(tableCell.columnSpan(), tableCell.rowSpan());
    pc.hint = props.hint;
    const std::vector<RichItem> items = richItems(tableCell);
    // Horizontal alignment and font come from the first item only; a cell without items keeps the
    // PasteCell defaults.
    if (!items.empty()) {
        pc.hAlign = CellHorzAlign(items.front().block.isValid() ? items.front().block.blockFormat().alignment()
                                                                 : Qt::AlignLeft);
        pc.font = items.front().charFormat;
    }
    // Runs of a paragraph join as they stand; paragraphs become lines of the cell.
    QTextBlock line;
    for (const RichItem& item : items) {
        // Nested tables and pictures inside a cell are dropped; only text and tabs reach the
        // cell's string.
        if (item.kind == RichItemKind::Table || item.kind == RichItemKind::Picture)
            continue;
        // Each new block starts a new line of the cell: paragraphs "a" and "b" give "a\r\nb".
        if (line.isValid() && item.block != line)
            pc.text += QStringLiteral("\r\n");
        line = item.block;
        pc.text += item.kind == RichItemKind::Tab ? QStringLiteral("\t") : FromCellParagraph(item.text);
    }
    return pc;
}

void PlanTable(PastePlan& plan, QTextTable& table, QPoint origin)
{
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            // A merged cell is reported at every position it covers; only its own top-left is
            // planned, carrying its span.
            if (cell.row() != r || cell.column() != c)
                continue; // covered by a merge
            // Table row r, column c goes to origin plus (c, r).
            AddToBounds(plan, TableCellPlan(cell, origin + QPoint(c, r)));
        }
}

// Walks the items of one level of a document, line by line.
class PastePlanner {
public:
    // Starts at the paste's top-left; every line restarts at start.x().
    PastePlanner(const QTextDocument& doc, QPoint start)
        : m_doc(doc)
        , m_startCol(start.x())
        , m_row(start.y())
        , m_col(start.x())
    {
    }

    PastePlan Run()
    {
        // Takes the items in document order; the final Flush writes text still pending after the
        // last item.
        for (const RichItem& item : richItems(m_doc))
            Take(item);
        Flush();
        return std::move(m_plan);
    }

private:
    void Take(const RichItem& item)
    {
        // A table ends the current line and starts at the start column whatever column the line
        // had reached; it then uses as many rows as it has.
        if (item.kind == RichItemKind::Table) {
            EndLine();
            PlanTable(m_plan, *item.table, QPoint(m_startCol, m_row));
            m_row += item.table->rows();
            return;
        }
        // A change of block starts a new line. The row advances only if a line was open, so the
        // first block lands on the start row.
        if (!m_inLine || item.block != m_block) {
            EndLine();
            m_inLine = true;
            m_block = item.block;
        }
        switch (item.kind) {
        case RichItemKind::Tab:
            // A tab writes the pending text and moves one column on, which is then free: "a\tb"
            // puts b at column 1, and "\t\tb" puts b at column 2.
            Flush();
            ++m_col;
            m_occupied = false;
            break;
        case RichItemKind::Picture: {
            Flush();
            // A picture moves on one column when the current column already holds something, so it
            // never shares a cell with text.
            if (m_occupied)
                ++m_col;
            PasteCell pc;
            pc.kind = PasteCell::Kind::Picture;
            pc.at = QPoint(m_col, m_row);
            pc.picture = pictureImage(m_doc, item.charFormat.toImageFormat());
            // A picture that cannot be read adds nothing and leaves the column free.
            if (!pc.picture.isNull()) {
                AddToBounds(m_plan, pc);
                m_occupied = true;
            }
            break;
        }
        default:
            if (item.text.isEmpty())
                break; // an empty paragraph
            // Runs of one block in one column join into one text, formatted like the first run;
            // text after a picture steps on one column.
            if (!m_pending) {
                if (m_occupied)
                    ++m_col;
                m_pending = true;
                m_font = item.charFormat;
            }
            m_text += FromCellParagraph(item.text);
        }
    }

    void Flush()
    {
        // Only non-empty text is written; m_occupied then makes the next picture or text move on
        // one column.
        if (m_pending && !m_text.isEmpty()) {
            PasteCell pc;
            pc.at = QPoint(m_col, m_row);
            pc.text = m_text;
            pc.font = m_font;
            AddToBounds(m_plan, pc);
            m_occupied = true;
        }
        m_pending = false;
        m_text.clear();
    }

    void EndLine()
    {
        Flush();
        // The row advances only for a line that was opened, so a table at the very start keeps the
        // start row.
        if (m_inLine)
            ++m_row;
        m_inLine = false;
        m_col = m_startCol;
        m_occupied = false;
    }

    const QTextDocument& m_doc;
    PastePlan m_plan;
    int m_startCol;
    int m_row;
    int m_col;
    bool m_inLine = false;
    QTextBlock m_block;
    bool m_occupied = false; // the cell at m_col got something on this line
    // Set while text has been gathered since the last Flush; m_font holds the format of its first
    // run.
    bool m_pending = false;
    QString m_text;
    QTextCharFormat m_font;
};

void ApplyPastedFont(TXLCell& cell, const QTextCharFormat& format)
{
    // Starts from the font in force, so properties the format lacks keep the cell's current
    // values.
    TFont font(cell.FontInForce());
    const QVariant families = format.property(QTextFormat::FontFamilies);
    // The families list wins; the single family property is only a fallback.
    if (families.isValid() && !families.toStringList().isEmpty())
        font.SetName(toAnsi(families.toStringList().front()));
    else if (format.hasProperty(QTextFormat::FontFamily))
        font.SetName(toAnsi(format.stringProperty(QTextFormat::FontFamily)));
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        font.SetSize(std::max(1, int(std::lround(format.fontPointSize()))));
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        font.SetColor(PastedColour(format.foreground().color(), clBlack));
    // Only a charset value from 0 to 255 is taken; any other leaves the cell's charset.
    if (const int charSet = fontCharSet(format); charSet >= 0 && charSet <= 255)
        font.SetCharset(uint8_t(charSet));
    // Unlike the other properties, the style is rebuilt from the format alone: a format without
    // bold clears any bold the cell had.
    TFontStyles style;
    if (format.fontWeight() >= QFont::Bold)
        style.Include(fsBold);
    if (format.fontItalic())
        style.Include(fsItalic);
    if (format.fontUnderline())
        style.Include(fsUnderline);
    if (format.fontStrikeOut())
        style.Include(fsStrikeOut);
    font.SetStyle(style);
    cell.SetFontValue(font);
}

// The cell at the position as the paste leaves every cell it writes: of the class given (the
// object replaced when it differs), without formula and link, filled.
TXLCell* PrepareCell(TXLSheet& sheet, QPoint at, TXLCellClass cellClass)
{
    // A cell already of this class is reused as it is, so it keeps whatever the paste does not
    // set.
    if (sheet.GetCellClass(at.x(), at.y()) != cellClass)
        sheet.SetCellClass(at.x(), at.y(), cellClass);
    TXLCell* cell = sheet.GetCell(at.x(), at.y());
    // Without a cell object, the caller writes nothing.
    if (!cell)
        return nullptr;
    cell->SetFormula(AnsiString());
    cell->SetRelationShipDb(AnsiString());
    cell->SetRelationShipD(0);
    cell->SetFilled(true);
    return cell;
}

} // namespace

PastePlan PlanPaste(const QTextDocument& doc, QPoint start)
{
    return PastePlanner(doc, start).Run();
}

void WritePastedCell(TXLSheet& sheet, const PasteCell& pc)
{
    if (pc.kind == PasteCell::Kind::Picture) {
        TXLCell* cell = PrepareCell(sheet, pc.at, &XLCellClasses::TXLCPicture);
        // The picture is stored as PNG bytes; if the prepared cell is null or not a TXLCPicture,
        // nothing is stored.
        if (auto* picture = dynamic_cast<TXLCPicture*>(cell)) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pc.picture.save(&buffer, "PNG");
            picture->Picture().SetGraphic(TXLPicture::ClassNameOfKind(TXLPicture::Kind::Png), png);
        }
        return;
    }
    TXLCell* cell = PrepareCell(sheet, pc.at, &XLCellClasses::TXLCStrings);
    if (!cell)
        return;
    // Only table cells carry borders, alignment, background and hint; plain text leaves the
    // target's values.
    if (pc.kind == PasteCell::Kind::TableCell) {
        cell->WithChanges([&] {
            for (size_t i = 0; i < 4; ++i) {
                const PasteCell::Side& side = pc.sides[i];
                // An invisible side clears the line with a default TXLLine.
                cell->SetLine(kCellSides[i], side.visible ? XLLine(side.colour, uint8_t(side.width)) : TXLLine());
            }
            cell->SetVertAlign(pc.vAlign);
            cell->SetHorzAlign(pc.hAlign);
            cell->SetColor(pc.background);
        });
        cell->SetHint(toAnsi(pc.hint));
    }
    // Every text cell gets the pasted font; an empty format still resets the style to none.
    ApplyPastedFont(*cell, pc.font);
    cell->SetAsString(toAnsi(pc.text));
    // A span larger than one cell merges the range in section coordinates: span 2x3 at local (4,1)
    // merges the rect from 4,1 to 6,4.
    if (pc.kind == PasteCell::Kind::TableCell && (pc.span.width() > 1 || pc.span.height() > 1)) {
        QPoint local;
        TXLSection* section = sheet.SheetToSection(pc.at.x(), pc.at.y(), local);
        if (section) {
            TXLProRange range(nullptr, section,
                TXLRect(local.x(), local.y(), local.x() + pc.span.width(), local.y() + pc.span.height()));
            range.Merge();
        }
    }
}

} // namespace ql::kelmo
