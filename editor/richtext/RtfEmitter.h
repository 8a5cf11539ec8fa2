#pragma once
// The RTF reader's second half: the parsed model into a QTextDocument. Runs become
// fragments with their character formats, paragraphs blocks, tables QTextTables laid
// out on their grids, pictures image resources.
#include "RtfParser.h"
#include "RtfTableGrid.h"

class QTextCursor;
class QTextDocument;

namespace ql::richtext::rtf {

class Emitter {
public:
    Emitter(const ParsedDocument& parsed, const TableGrids& grids, QTextDocument& doc);
    void run();

private:
    // fresh: the cursor stands in an empty block nothing has used yet; cellStart: that
    // block is the first of a table cell, whose character format is the cell's own.
    void items(const std::vector<Item>& items, QTextCursor& cursor, bool fresh, bool cellStart);
    void paragraph(const Paragraph& p, QTextCursor& cursor, bool& fresh, bool cellStart);
    // False when the table has no cells and nothing was inserted.
    bool table(const Table& t, QTextCursor& cursor, bool& fresh);

    QTextCharFormat charFormat(const CharState& chars) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    QTextTableFormat tableFormat(const TableGrid& grid) const;
    QTextTableCellFormat cellFormat(const GridCell& cell) const;
    QColor color(int index) const;

    const ParsedDocument& m_parsed;
    const TableGrids& m_grids;
    QTextDocument& m_doc;
    std::vector<QTextImageFormat> m_pictures;
};

} // namespace ql::richtext::rtf
