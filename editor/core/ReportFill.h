#pragma once
// Filling a report template with values of a document's stored tables.
//
// The template's items are walked in order. A text item with a placeholder (ReportPlaceholder.h)
// becomes one line per data row, the placeholder replaced by the row's value; the lines stay
// in the item's paragraph, separated by line breaks. A table is filled row by row: a template
// row whose cells name a range of rows above row 1 is repeated once per data row, until the
// first named column runs out of values.
#include "AnsiText.h"
#include "RichItems.h"
#include "TableFunc.h"

#include <QString>

#include <functional>
#include <vector>

class QTextDocument;
class QTextTable;

namespace ql::kelmo {

// What a report is filled from: the document's stored tables, found by their tab captions.
struct ReportData {
    const TArrayList* Base = nullptr;
    std::vector<AnsiString> TableNames; // the tab captions, in table order
    // The shown sheet's title cell, for a placeholder whose column and row are both negative.
    std::function<QString(int col, int row)> TitleText;

    // The table a placeholder names (a number or a caption, compared without regard to case);
    // -1 when there is no such table.
    int FindTable(const QString& key) const;
    int LastRow(int table) const;
    // The stored text, line breaks as in a paragraph (U+2028); empty outside the table.
    QString CellText(int table, int col, int row) const;
};

class ReportFiller {
public:
    ReportFiller(QTextDocument& doc, const ReportData& data);

    // Walks the whole document.
    void FillDocument();
    // One text item; false when it has no placeholder of an existing table that gave a line.
    bool FillText(const richtext::RichItem& item);
    // One template table, changed in place.
    void FillTable(QTextTable& table);

    // The first line a text fill made (the report's name); empty when none was made.
    const QString& FirstLine() const { return m_firstLine; }

private:
    struct FilledColumn;
    // The template row's columns whose placeholders name rows above 1.
    std::vector<FilledColumn> ColumnsToRepeat(QTextTable& table, int row) const;
    void SetCellValue(QTextTable& table, int row, const FilledColumn& column, int dataRow);

    QTextDocument& m_doc;
    const ReportData& m_data;
    QString m_firstLine;
    bool m_lineMade = false;
};

} // namespace ql::kelmo
