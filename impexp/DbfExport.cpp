// DBF export: one table of a base into a DBF file, through shapelib, in Windows-1251 (the
// language driver byte says so). Every column becomes a character field as wide as its
// longest text (at least 1, at most 254 bytes: a longer text is refused with its column,
// never cut); field names are the column titles (the column number where a title is empty
// or the table has none), cut to 10 bytes and made unique.
#include "Conversions.h"
#include "DbfFiles.h"
#include "DbfNames.h"
#include "TargetFile.h"
#include "Texts.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <shapefil.h>
#include <vector>

namespace ql::impexp {
namespace {

constexpr int kMaxWidth = 254;
// Language driver 201: Russian Windows, code page 1251.
constexpr const char* kCodePage1251 = "LDID/201";

// A cell's text as GetCellText gives it (line breaks as CR LF), without building it.
class TableCells {
public:
    TableCells(const TArrayList& base, int slot)
        : m_list(base.Lists[size_t(slot)].get())
        , m_cols(std::max(base.Tables[size_t(slot)].ColCount, 1))
        , m_rows(std::max(base.Tables[size_t(slot)].RowCount, 0))
    {
    }
    int cols() const { return m_cols; }
    int rows() const { return m_rows; }

    std::string_view stored(int col, int row) const
    {
        const size_t index = size_t(col) + size_t(row) * size_t(m_cols);
        return m_list && index < m_list->size() ? std::string_view((*m_list)[index].Text) : std::string_view();
    }
    static size_t shownLength(std::string_view text)
    {
        return text.size() + size_t(std::count(text.begin(), text.end(), '\n'));
    }
    // Copies the shown text to out; the room is there.
    static void copyShown(std::string_view text, char* out)
    {
        for (const char c : text) {
            if (c == '\n')
                *out++ = '\r';
            *out++ = c;
        }
    }

private:
    const TCellList* m_list;
    int m_cols;
    int m_rows;
};

QString columnCaption(const TTableObj& t, int col)
{
    if (t.HasTitles && size_t(col) + 1 < t.ColTitles.size() && !t.ColTitles[size_t(col) + 1].empty())
        return fromAnsi(t.ColTitles[size_t(col) + 1]);
    return QString::number(col + 1);
}

// The width of every field; a reason when a text is too long.
ConversionOutcome fieldWidths(const TTableObj& t, const TableCells& cells, std::vector<int>& widths)
{
    widths.assign(size_t(cells.cols()), 1);
    for (int r = 0; r < cells.rows(); ++r) {
        for (int c = 0; c < cells.cols(); ++c) {
            const size_t length = TableCells::shownLength(cells.stored(c, r));
            if (length > size_t(kMaxWidth))
                return ConversionOutcome::failed(ConversionReason::Failed, 0,
                    Dravex::tr("Значение в столбце «%1» (строка %2) длиннее %3 символов: "
                               "в DBF его пришлось бы обрезать")
                        .arg(columnCaption(t, c), QString::number(r + 1), QString::number(kMaxWidth)));
            widths[size_t(c)] = std::max(widths[size_t(c)], int(length));
        }
    }
    return ConversionOutcome::done();
}

class DbfWriter {
public:
    DbfWriter(const TArrayList& base, int slot, TargetFile& target)
        : m_table(base.Tables[size_t(slot)])
        , m_cells(base, slot)
        , m_target(target)
        , m_files(target.scratchPath())
    {
    }

    ConversionOutcome write()
    {
        std::vector<int> widths;
        if (ConversionOutcome o = fieldWidths(m_table, m_cells, widths); !o.ok())
            return o;
        m_handle.reset(
            DBFCreateLL(QFile::encodeName(m_target.scratchPath()).constData(), kCodePage1251, m_files.hooks()));
        if (!m_handle)
            return failure(Dravex::tr("Не удалось создать файл «%1»").arg(m_target.target()));
        if (ConversionOutcome o = addFields(widths); !o.ok())
            return o;
        // The end-of-file mark after every appended record would make each next record a
        // seek back; it is written once, after the last one, when the file is closed.
        DBFSetWriteEndOfFileChar(m_handle.get(), 0);
        if (ConversionOutcome o = writeRecords(); !o.ok())
            return o;
        DBFSetWriteEndOfFileChar(m_handle.get(), 1);
        DBFClose(m_handle.release());
        if (!m_files.failure().isEmpty())
            return failure(Dravex::tr("Не удалось записать файл «%1»").arg(m_target.target()));
        return ConversionOutcome::done();
    }

private:
    ConversionOutcome failure(const QString& reason) const
    {
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            m_files.failure().isEmpty() ? reason : reason + QStringLiteral(": ") + m_files.failure());
    }

    ConversionOutcome addFields(const std::vector<int>& widths)
    {
        const std::vector<AnsiString> names = DbfFieldNames(m_table, m_cells.cols());
        for (int c = 0; c < m_cells.cols(); ++c) {
            if (DBFAddField(m_handle.get(), names[size_t(c)].c_str(), FTString, widths[size_t(c)], 0) < 0)
                return failure(Dravex::tr("Столбец «%1» не помещается в запись DBF: столбцов слишком много "
                                          "или они слишком широки")
                                   .arg(columnCaption(m_table, c)));
        }
        return ConversionOutcome::done();
    }

    ConversionOutcome writeRecords()
    {
        DBFInfo* h = m_handle.get();
        std::string record(size_t(h->nRecordLength), ' ');
        for (int r = 0; r < m_cells.rows(); ++r) {
            std::fill(record.begin(), record.end(), ' ');
            for (int c = 0; c < m_cells.cols(); ++c)
                TableCells::copyShown(m_cells.stored(c, r), record.data() + h->panFieldOffset[c]);
            if (!DBFWriteTuple(h, r, record.data()))
                return failure(
                    Dravex::tr("Не удалось записать строку %1 в файл «%2»").arg(r + 1).arg(m_target.target()));
        }
        return ConversionOutcome::done();
    }

    const TTableObj& m_table;
    TableCells m_cells;
    TargetFile& m_target;
    DbfFiles m_files;
    DbfHandle m_handle;
};

// A ".cpg" file beside the old target would name another code page for the new file.
void removeStaleCodePageFile(const QString& dest)
{
    const QFileInfo info(dest);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    for (const char* ext : { ".cpg", ".CPG" })
        QFile::remove(stem + QLatin1String(ext));
}

} // namespace

ConversionOutcome ExportDbf(const TArrayList& base, int tableIndex, const QString& dest)
{
    if (tableIndex < 0 || tableIndex >= base.TableCount)
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("В базе нет таблицы с номером %1 (таблиц: %2)").arg(tableIndex + 1).arg(base.TableCount));
    TargetFile target(dest, QStringLiteral(".dbf"));
    if (ConversionOutcome o = target.create(); !o.ok())
        return o;
    {
        DbfWriter writer(base, tableIndex, target);
        if (ConversionOutcome o = writer.write(); !o.ok())
            return o;
    }
    if (ConversionOutcome o = target.commit(); !o.ok())
        return o;
    removeStaleCodePageFile(dest);
    return ConversionOutcome::done();
}

} // namespace ql::impexp
