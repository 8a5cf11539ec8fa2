/*
 * Builds a QTextDocument from a parsed RTF document and its table grids. run clears the document
 * and adds every picture as a resource first, so runs can refer to them by index through
 * m_pictures, then walks the body with one cursor. items, paragraph and table pass a fresh flag
 * between them, true while the cursor stands in an empty block the next paragraph should reuse
 * instead of inserting a new one. charFormat, blockFormat, tableFormat and cellFormat convert the
 * parsed states, in twips and half-points, to Qt formats in pixels and points.
 */
#include "RtfEmitter.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace ql::richtext::rtf {

Emitter::Emitter(const ParsedDocument& parsed, const TableGrids& grids, QTextDocument& doc)
    : m_parsed(parsed)
    , m_grids(grids)
    , m_doc(doc)
{
}

void Emitter::run()
{
    m_doc.clear();
    for (const Picture& picture : m_parsed.pictures) {
        // m_pictures keeps the parsed order, so run.picture indexes it; an unreadable picture
        // still takes its place, with an empty name.
        QTextImageFormat format = addPicture(m_doc, picture.bytes);
        // A display size, when given, replaces the picture's own pixel size.
        if (!picture.display.isEmpty()) {
            format.setWidth(picture.display.width());
            format.setHeight(picture.display.height());
        }
        m_pictures.push_back(format);
    }
    // Reading is no step the user could undo; it needs no undo record of every insertion.
    const bool undo = m_doc.isUndoRedoEnabled();
    m_doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&m_doc);
    // fresh is true because the cleared document holds one empty block, which the first paragraph
    // takes.
    items(m_parsed.body, cursor, true, false);
    m_doc.setUndoRedoEnabled(undo);
}

void Emitter::items(const std::vector<Item>& list, QTextCursor& cursor, bool fresh, bool cellStart)
{
    for (const Item& item : list) {
        if (item.table) {
            // A skipped table returns false, which leaves cellStart set for the paragraph after
            // it.
            if (table(*item.table, cursor, fresh))
                cellStart = false;
        } else {
            // Only the first paragraph of a cell is a cell start.
            paragraph(item.paragraph, cursor, fresh, cellStart);
            cellStart = false;
        }
    }
}

void Emitter::paragraph(const Paragraph& p, QTextCursor& cursor, bool& fresh, bool cellStart)
{
    const QTextBlockFormat block = blockFormat(p.para);
    const QTextCharFormat mark = charFormat(p.mark);
    // A fresh block already exists (document start, new cell, or the block after a table), so only
    // its formats are set.
    if (fresh) {
        cursor.setBlockFormat(block);
        // At a cell start the mark's character format is not set here; table() puts the mark's
        // font into the cell format instead.
        if (!cellStart)
            cursor.setBlockCharFormat(mark);
    } else {
        cursor.insertBlock(block, mark);
    }
    fresh = false;
    for (const Run& run : p.runs) {
        // A negative picture index marks a text run.
        if (run.picture >= 0) {
            const QTextImageFormat& picture = m_pictures[size_t(run.picture)];
            // An empty name marks an unreadable picture, which is left out.
            if (!picture.name().isEmpty())
                cursor.insertImage(picture);
        } else {
            cursor.insertText(run.text, charFormat(run.chars));
        }
    }
}

bool Emitter::table(const Table& t, QTextCursor& cursor, bool& fresh)
{
    const auto found = m_grids.find(&t);
    // Without a grid, or with zero rows or columns, nothing is inserted and fresh stays as it was.
    if (found == m_grids.end() || found->second.rows == 0 || found->second.columns == 0)
        return false;
    const TableGrid& grid = found->second;
    QTextTable* table = cursor.insertTable(grid.rows, grid.columns, tableFormat(grid));
    // All merges are done before any cell is filled, and each GridCell addresses its merged cell
    // by its top-left row and column.
    for (const GridCell& c : grid.cells)
        if (c.rowSpan > 1 || c.columnSpan > 1)
            table->mergeCells(c.row, c.column, c.rowSpan, c.columnSpan);
    for (const GridCell& c : grid.cells) {
        QTextCursor inCell = table->cellAt(c.row, c.column).firstCursorPosition();
        // The cell's own first block is fresh and a cell start.
        items(c.cell->items, inCell, true, true);
        // The cell's format is also the character format of its first paragraph mark:
        // the mark's font goes into it, its background and position do not (they are the
        // cell's).
        QTextTableCellFormat format = cellFormat(c);
        // Skipped when the cell is empty or begins with a nested table.
        if (!c.cell->items.empty() && !c.cell->items.front().table) {
            const QTextCharFormat mark = charFormat(c.cell->items.front().paragraph.mark);
            const QMap<int, QVariant> properties = mark.properties();
            for (auto it = properties.begin(); it != properties.end(); ++it)
                if (it.key() != QTextFormat::BackgroundBrush && it.key() != QTextFormat::TextVerticalAlignment)
                    format.setProperty(it.key(), it.value());
        }
        table->cellAt(c.row, c.column).setFormat(format);
    }
    // The position after the table is the block Qt keeps after it, so the next paragraph reuses
    // that block.
    cursor.setPosition(table->lastPosition() + 1);
    fresh = true;
    return true;
}

QColor Emitter::color(int index) const
{
    // Any index out of range, -1 included, gives an invalid colour, meaning none.
    if (index < 0 || index >= int(m_parsed.colors.size()))
        return {};
    return m_parsed.colors[size_t(index)];
}

QTextCharFormat Emitter::charFormat(const CharState& chars) const
{
    QTextCharFormat f;
    // A font the table does not name is the default font, and without one the document's.
    const auto named = [this](int index) {
        const auto found = m_parsed.fonts.find(index);
        return found != m_parsed.fonts.end() && !found->second.family.isEmpty() ? &found->second : nullptr;
    };
    // Example: font -1 uses the default font; a font index missing from the table or with an empty
    // family also falls back to it; when that is missing too, the document's default font family
    // is used.
    const FontEntry* font = named(chars.font >= 0 ? chars.font : m_parsed.defaultFont);
    if (!font)
        font = named(m_parsed.defaultFont);
    if (font) {
        f.setFontFamilies(QStringList { font->family });
        // A negative charSet means none was given.
        if (font->charSet >= 0)
            f.setProperty(FontCharSetProperty, font->charSet);
    } else {
        f.setFontFamilies(QStringList { m_doc.defaultFont().family() });
    }
    // Half-points to points: 24 gives 12 pt.
    f.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold)
        f.setFontWeight(QFont::Bold);
    if (chars.italic)
        f.setFontItalic(true);
    if (chars.underline != QTextCharFormat::NoUnderline)
        f.setUnderlineStyle(chars.underline);
    if (chars.strike)
        f.setFontStrikeOut(true);
    // Index 0 never sets a foreground, while any valid background index does.
    if (const QColor fg = color(chars.foreground); chars.foreground > 0 && fg.isValid())
        f.setForeground(fg);
    if (const QColor bg = color(chars.background); bg.isValid())
        f.setBackground(bg);
    if (chars.position == VerticalPosition::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (chars.position == VerticalPosition::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

QTextBlockFormat Emitter::blockFormat(const ParaState& para) const
{
    QTextBlockFormat b;
    // Only values that differ from the defaults are set, so the block format holds only what the
    // RTF gave.
    if (para.alignment != Qt::AlignLeft)
        b.setAlignment(para.alignment);
    if (para.leftIndent != 0)
        b.setLeftMargin(twipsToPixels(para.leftIndent));
    if (para.rightIndent != 0)
        b.setRightMargin(twipsToPixels(para.rightIndent));
    if (para.firstIndent != 0)
        b.setTextIndent(twipsToPixels(para.firstIndent));
    if (para.spaceBefore != 0)
        b.setTopMargin(twipsToPixels(para.spaceBefore));
    if (para.spaceAfter != 0)
        b.setBottomMargin(twipsToPixels(para.spaceAfter));
    // Negative is an exact height, positive with lineMultiple a multiple of 240 twips, otherwise a
    // minimum height. Example: 360 with lineMultiple gives 150 percent; 240 gives 100 and sets
    // nothing.
    if (para.lineSpacing < 0)
        b.setLineHeight(twipsToPixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    else if (para.lineSpacing > 0 && para.lineMultiple) {
        const qreal percent = para.lineSpacing * 100.0 / 240;
        if (percent != 100)
            b.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    } else if (para.lineSpacing > 0)
        b.setLineHeight(twipsToPixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    return b;
}

QTextTableFormat Emitter::tableFormat(const TableGrid& grid) const
{
    QTextTableFormat f;
    // The whole table takes its format from its first row's definition.
    const RowDef& row = *grid.firstRow;
    f.setBorderCollapse(true);
    const BorderDef& border = row.tableBorder;
    if (border.set && border.style != QTextFrameFormat::BorderStyle_None) {
        // A border that is set with width 0 is drawn 15 twips, one pixel, wide.
        f.setBorder(twipsToPixels(border.width > 0 ? border.width : kTwipsPerPixel));
        f.setBorderStyle(border.style);
        if (const QColor c = color(border.color); c.isValid())
            f.setBorderBrush(c);
    } else {
        f.setBorder(0);
    }
    f.setCellSpacing(twipsToPixels(row.spacing));
    // A negative padding falls back to the gap; for example a gap of 108 twips gives 7.2 pixels.
    f.setCellPadding(twipsToPixels(row.padding >= 0 ? row.padding : row.gap));
    QList<QTextLength> widths;
    for (int w : grid.columnWidths)
        widths.append(QTextLength(QTextLength::FixedLength, twipsToPixels(w)));
    f.setColumnWidthConstraints(widths);
    // Type 2 counts fiftieths of a percent, so 5000 gives 100 percent, capped at 100; type 3
    // counts twips.
    if (row.widthType == 2 && row.width > 0)
        f.setWidth(QTextLength(QTextLength::PercentageLength, qMin(row.width / 50.0, 100.0)));
    else if (row.widthType == 3 && row.width > 0)
        f.setWidth(QTextLength(QTextLength::FixedLength, twipsToPixels(row.width)));
    if (row.alignment == TableAlignment::Center)
        f.setAlignment(Qt::AlignHCenter);
    else if (row.alignment == TableAlignment::Right)
        f.setAlignment(Qt::AlignRight);
    f.setHeaderRowCount(grid.headerRows);
    return f;
}

QTextTableCellFormat Emitter::cellFormat(const GridCell& cell) const
{
    const CellDef& def = *cell.def;
    CellProps props;
    for (size_t i = 0; i < props.borders.size(); ++i) {
        const BorderDef& b = def.borders[i];
        CellBorder& side = props.borders[i];
        // Unset sides and sides of style None stay at width 0 with an invalid colour, so they are
        // not drawn.
        if (b.set && b.style != QTextFrameFormat::BorderStyle_None) {
            side.width = twipsToPixels(b.width > 0 ? b.width : kTwipsPerPixel);
            side.style = b.style;
            side.color = color(b.color);
        }
    }
    QColor background = color(def.background);
    // Shading counts hundredths of a percent and blends the base towards the pattern colour.
    // Example: white base, black pattern and 2500 give k = 0.25 and 191 on each channel.
    if (def.shading > 0) {
        const QColor pattern = color(def.patternColor).isValid() ? color(def.patternColor) : QColor(Qt::black);
        const QColor base = background.isValid() ? background : QColor(Qt::white);
        const qreal k = def.shading / 10000.0;
        const auto mix = [k](int a, int b) { return qRound(a * (1 - k) + b * k); };
        background = QColor(
            mix(base.red(), pattern.red()), mix(base.green(), pattern.green()), mix(base.blue(), pattern.blue()));
    }
    props.background = background;
    props.vAlign = def.vAlign;
    props.hint = cell.cell->hint;
    QTextTableCellFormat f;
    applyCellProps(f, props);
    // A height of 0 is not stored; any other value keeps its sign.
    if (cell.rowDef->height != 0)
        f.setProperty(RowHeightProperty, cell.rowDef->height);
    return f;
}

} // namespace ql::richtext::rtf
