#include "ReportFill.h"

#include "ReportPlaceholder.h"

#include "TableFunc.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>

namespace ql::kelmo {

using richtext::RichItem;
using richtext::RichItemKind;

namespace {

constexpr QChar kLineBreak(0x2028);

QString asParagraphLines(QString text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    return text.replace(lineBreak, QString(kLineBreak));
}

} // namespace

int ReportData::FindTable(const QString& key) const
{
    if (!Base)
        return -1;
    const int index = FindListIndex(TableNames, toAnsi(key));
    // A number is taken as it stands, so it is checked here.
    const int count = std::min<int>(int(TableNames.size()), std::min(Base->TableCount, kTableSlots));
    return index >= 0 && index < count ? index : -1;
}

int ReportData::LastRow(int table) const
{
    return Base->Tables[size_t(table)].RowCount - 1;
}

QString ReportData::CellText(int table, int col, int row) const
{
    const TTableObj& t = Base->Tables[size_t(table)];
    // Outside the shape the list would answer another row's cell.
    if (col < 0 || row < 0 || col >= t.ColCount || row >= t.RowCount)
        return {};
    return asParagraphLines(fromAnsi(GetCellText(Base->Lists[size_t(table)], col, row, t.ColCount)));
}

// ---- ReportFiller ----

struct ReportFiller::FilledColumn {
    int Column = 0; // of the template table
    int Table = 0;
    int DataColumn = 0;
    int FirstRow = 0;
    int LastRow = 0;
    size_t Item = 0; // index among the cell's items
    QTextCharFormat CharFormat;
};

ReportFiller::ReportFiller(QTextDocument& doc, const ReportData& data)
    : m_doc(doc)
    , m_data(data)
{
}

void ReportFiller::FillDocument()
{
    // Listed again at every step: a filled table has moved every position after it. A text
    // filled with nothing disappears, and its neighbours may join into one item: the walk goes
    // on with the item that now stands where the next one was (or with the joined one).
    for (size_t k = 0;;) {
        const std::vector<RichItem> items = richtext::richItems(m_doc);
        if (k >= items.size())
            break;
        const RichItem& item = items[k];
        if (item.kind == RichItemKind::Table) {
            FillTable(*item.table);
            ++k;
            continue;
        }
        if (!FillText(item)) {
            ++k;
            continue;
        }
        const size_t lost = items.size() - std::min(items.size(), richtext::richItems(m_doc).size());
        if (lost == 0)
            ++k;
        else if (lost > 1 && k > 0)
            --k;
    }
}

bool ReportFiller::FillText(const RichItem& item)
{
    if (item.kind != RichItemKind::Text)
        return false;
    const std::optional<ReportPlaceholder> p = FindReportPlaceholder(item.text);
    if (!p)
        return false;
    const int table = m_data.FindTable(p->Table);
    if (table < 0)
        return false;
    const int first = p->Row ? *p->Row : 1;
    const int last = p->Row ? *p->Row : m_data.LastRow(table);
    const QString before = item.text.left(p->Start);
    const QString after = item.text.mid(p->End);
    QStringList lines;
    for (int i = first; i <= last; ++i) {
        QString value;
        if (p->Column >= 0 && i >= 0) {
            value = m_data.CellText(table, p->Column, i);
            if (value.isEmpty())
                break;
        } else if (p->Column < 0 && i < 0 && m_data.TitleText) {
            value = asParagraphLines(m_data.TitleText(p->Column, i));
        }
        lines << before + value + after;
        if (!m_lineMade) {
            m_lineMade = true;
            m_firstLine = lines.constLast();
        }
    }
    if (lines.isEmpty())
        return false;
    return richtext::replaceItemText(m_doc, item, lines.join(kLineBreak));
}

std::vector<ReportFiller::FilledColumn> ReportFiller::ColumnsToRepeat(QTextTable& table, int row) const
{
    std::vector<FilledColumn> columns;
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(row, c);
        // A merged cell is searched once, where it starts.
        if (!cell.isValid() || cell.row() != row || cell.column() != c)
            continue;
        const std::vector<RichItem> items = richtext::richItems(cell);
        for (size_t k = 0; k < items.size(); ++k) {
            if (items[k].kind != RichItemKind::Text)
                continue;
            const std::optional<ReportPlaceholder> p = FindReportPlaceholder(items[k].text);
            if (!p)
                continue;
            const int t = m_data.FindTable(p->Table);
            if (t < 0)
                continue;
            const int last = p->Row ? *p->Row : m_data.LastRow(t);
            if (last <= 1)
                continue;
            columns.push_back({ c, t, p->Column, p->Row ? *p->Row : 1, last, k, items[k].charFormat });
            break;
        }
    }
    return columns;
}

void ReportFiller::SetCellValue(QTextTable& table, int row, const FilledColumn& column, int dataRow)
{
    const std::vector<RichItem> items = richtext::richItems(table.cellAt(row, column.Column));
    if (column.Item >= items.size() || items[column.Item].kind != RichItemKind::Text)
        return;
    RichItem item = items[column.Item];
    item.charFormat = column.CharFormat;
    // The value has no paragraph breaks, so the paragraph and its format stay the template's.
    richtext::replaceItemText(m_doc, item, m_data.CellText(column.Table, column.DataColumn, dataRow));
}

void ReportFiller::FillTable(QTextTable& table)
{
    for (int r = 0; r < table.rows(); ++r) {
        const std::vector<FilledColumn> columns = ColumnsToRepeat(table, r);
        if (columns.empty())
            continue;
        const int first = columns.back().FirstRow;
        const int last = columns.back().LastRow;
        const FilledColumn& lead = columns.front();
        // The rows after the first are copied from the template row before it is filled, so
        // every copy starts from the template's own items.
        int current = r;
        for (int i = first + 1; i <= last; ++i) {
            if (m_data.CellText(lead.Table, lead.DataColumn, i).isEmpty())
                break;
            table.insertRows(current + 1, 1);
            ++current;
            for (const FilledColumn& column : columns) {
                richtext::copyCellContent(table.cellAt(r, column.Column), table.cellAt(current, column.Column));
                SetCellValue(table, current, column, i);
            }
        }
        for (const FilledColumn& column : columns)
            SetCellValue(table, r, column, first);
        // The rows made here are not searched again.
        r = current;
    }
}

} // namespace ql::kelmo
