#include "AccessReader.h"

#include "BaseText.h"
#include "ImportedTable.h"
#include "ValueText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <vector>

// glib first: mdbtools.h includes it inside its extern "C" block.
#include <glib.h>
#include <mdbtools.h>

namespace ql::impexp {
namespace {

using Fault = AccessReport::Fault;

constexpr const char* kJet3CharsetVariable = "MDB_JET3_CHARSET";
constexpr const char* kTargetCharsetVariable = "MDBICONV";
// What mdbtools takes for a Jet 3 file that names a code page iconv does not know.
constexpr const char* kFallbackJet3Charset = "CP1252";
// The catalogue (MSysObjects) is the table whose definition is on page 2.
constexpr unsigned long kCataloguePage = 2;
// A catalogue row's object id holds the page of a table's definition in its low 24 bits, its
// type the object's kind in the low 7.
constexpr long kPageOfId = 0x00FFFFFF;
constexpr int kKindOfType = 0x7F;
// The flags of a system object (those mdb_is_user_table() tests).
constexpr unsigned long kSystemFlags = 0x80000002;
// The length word of a memo field's 12-byte header; the top bits are flags.
constexpr uint32_t kMemoLengthMask = 0x3FFFFFFF;

struct MdbClose {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFree {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};
struct GFree {
    void operator()(char* s) const { g_free(s); }
};
using MdbFile = std::unique_ptr<MdbHandle, MdbClose>;
using MdbTable = std::unique_ptr<MdbTableDef, TableFree>;
using GText = std::unique_ptr<char, GFree>;

template <class T> T fixed(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v); // Jet is little-endian, as is every machine this runs on
    return v;
}

AnsiString hexText(const unsigned char* p, int len)
{
    static const char digits[] = "0123456789abcdef";
    AnsiString out;
    for (int i = 0; i < len; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

bool iconvKnows(const std::string& charset)
{
    const iconv_t cd = iconv_open("UTF-8", charset.c_str());
    if (cd == iconv_t(-1))
        return false;
    iconv_close(cd);
    return true;
}

// Texts reach us in UTF-8 (MDBICONV); Jet 3 texts are decoded from the code page the file's
// header declares unless the user named one. This process is the reading program's own, so
// the environment is simply set.
MdbFile openDatabase(const QString& path)
{
    ::setenv(kTargetCharsetVariable, "UTF-8", 1);
    MdbFile mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!mdb || mdb->f->jet_version != MDB_VER_JET3 || std::getenv(kJet3CharsetVariable))
        return mdb;
    std::string charset = "CP" + std::to_string(mdb->f->code_page);
    if (mdb->f->code_page == 0 || !iconvKnows(charset))
        charset = kFallbackJet3Charset;
    ::setenv(kJet3CharsetVariable, charset.c_str(), 1);
    mdb_iconv_close(mdb.get());
    mdb_iconv_init(mdb.get());
    return mdb;
}

class Reader {
public:
    Reader(const QString& source, TArrayList& base)
        : m_source(source)
        , m_base(base)
    {
    }

    AccessReport read();

private:
    QString text(const char* utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }
    AnsiString toBase(const char* utf8) { return m_letters.convert(text(utf8)); }
    AnsiString toBase(const QString& s) { return m_letters.convert(s); }

    std::optional<AccessReport> checkCatalogue();
    std::optional<AccessReport> readTable(MdbCatalogEntry* entry);
    // What a value of the current row's column came to.
    enum class Value {
        Text, // its text, or empty for null
        NoText, // a value the base cannot hold: an OLE object, a type we do not know
        Damaged, // a memo whose text could not be read
    };
    // The value as mdb_fetch_row left it in the page buffer.
    Value valueText(MdbColumn* col, AnsiString& out);

    QString m_source;
    TArrayList& m_base;
    MdbFile m_mdb;
    qint64 m_pages = 0;
    // A system table whose page the file lacks: said once the user's tables are read, so that
    // a table of the user's with missing rows is named first.
    std::optional<AccessReport> m_systemPageMissing;
    BaseText m_letters;
    AccessReport m_report;
};

std::optional<AccessReport> Reader::checkCatalogue()
{
    MdbCatalogEntry entry {};
    entry.mdb = m_mdb.get();
    std::strcpy(entry.object_name, "MSysObjects");
    entry.object_type = MDB_TABLE;
    entry.table_pg = kCataloguePage;
    MdbTable table(mdb_read_table(&entry));
    if (!table || !mdb_read_columns(table.get()))
        return AccessReport::Failed(Fault::Unreadable);
    // The columns mdbtools reads its catalogue from: an object's name, kind and (for a table)
    // the page that defines it.
    const size_t width = std::max<size_t>(m_mdb->bind_size, 256) + 1;
    std::vector<char> id(width), type(width), flags(width), name(width);
    mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Id"), id.data(), nullptr);
    mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Type"), type.data(), nullptr);
    mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Flags"), flags.data(), nullptr);
    mdb_bind_column_by_name(table.get(), const_cast<gchar*>("Name"), name.data(), nullptr);
    mdb_rewind_table(table.get());
    int64_t rows = 0;
    std::optional<AccessReport> userMissing;
    while (mdb_fetch_row(table.get())) {
        ++rows;
        const long page = std::atol(id.data()) & kPageOfId;
        if ((std::atoi(type.data()) & kKindOfType) != MDB_TABLE || page < m_pages)
            continue;
        std::optional<AccessReport>& missing
            = (std::strtoul(flags.data(), nullptr, 10) & kSystemFlags) ? m_systemPageMissing : userMissing;
        if (!missing)
            missing = AccessReport::Failed(Fault::TablePageMissing, text(name.data()), page, m_pages);
    }
    if (rows != int64_t(table->num_rows))
        return AccessReport::Failed(Fault::CatalogueShort, {}, rows, int64_t(table->num_rows));
    return userMissing;
}

Reader::Value Reader::valueText(MdbColumn* col, AnsiString& out)
{
    MdbHandle* mdb = m_mdb.get();
    out.clear();
    // A yes/no field lives in the row's null mask: length 0 is "yes".
    if (col->col_type == MDB_BOOL) {
        out = BooleanText(col->cur_value_len == 0);
        return Value::Text;
    }
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (len <= 0 || start < 0 || start + len > int(mdb->fmt->pg_size))
        return Value::Text; // null
    const unsigned char* p = mdb->pg_buf + start;
    const auto fits = [len](size_t n) { return size_t(len) >= n; };
    switch (col->col_type) {
    case MDB_BYTE:
        out = IntegerText(p[0]);
        break;
    case MDB_INT:
        if (fits(2))
            out = IntegerText(fixed<int16_t>(p));
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        if (fits(4))
            out = IntegerText(fixed<int32_t>(p));
        break;
    case MDB_MONEY:
        if (fits(8))
            out = ScaledText(fixed<int64_t>(p), 4);
        break;
    case MDB_FLOAT:
        if (fits(4))
            out = SingleText(fixed<float>(p));
        break;
    case MDB_DOUBLE:
        if (fits(8))
            out = DoubleText(fixed<double>(p));
        break;
    case MDB_DATETIME:
        if (fits(8))
            out = DateTimeText(fixed<double>(p));
        break;
    case MDB_NUMERIC:
        out = DecimalText(GText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec)).get());
        break;
    case MDB_TEXT:
        out = toBase(GText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len)).get());
        break;
    case MDB_MEMO: {
        // The memo's own length is in its header: a memo that says it has text and gives
        // none lies on pages that are missing or damaged.
        const uint32_t stated = fits(12) ? fixed<uint32_t>(p) & kMemoLengthMask : 0;
        const QString memo = text(GText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len)).get());
        if (stated > 0 && memo.isEmpty())
            return Value::Damaged;
        out = toBase(memo);
        break;
    }
    case MDB_REPID:
        if (fits(16))
            out = toBase(GText(mdb_uuid_to_string(mdb->pg_buf, start)).get());
        break;
    case MDB_BINARY:
        out = hexText(p, len);
        break;
    default:
        // OLE objects (pictures, documents) and types newer than this reader: the caller
        // counts them so that the user is told.
        return Value::NoText;
    }
    return Value::Text;
}

std::optional<AccessReport> Reader::readTable(MdbCatalogEntry* entry)
{
    const QString name = text(entry->object_name);
    // The file ends before the page that defines the table.
    if (qint64(entry->table_pg) >= m_pages)
        return AccessReport::Failed(Fault::TablePageMissing, name, int64_t(entry->table_pg), m_pages);
    MdbTable table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return AccessReport::Failed(Fault::TableUnreadable, name);
    std::vector<MdbColumn*> columns;
    std::vector<AnsiString> titles;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        columns.push_back(col);
        titles.push_back(toBase(col->name));
    }
    ImportedTable imported(m_base, toBase(name), titles);
    // The stored count is a claim: at most one row per 4 bytes of the file is there.
    imported.reserveRows(std::min<size_t>(table->num_rows, size_t(m_pages) * size_t(m_mdb->fmt->pg_size) / 4));
    std::vector<int64_t> objects(columns.size(), 0);
    mdb_rewind_table(table.get());
    int64_t rows = 0;
    AnsiString value;
    while (mdb_fetch_row(table.get())) {
        ++rows;
        for (size_t c = 0; c < columns.size(); ++c) {
            MdbColumn* col = columns[c];
            const Value v = valueText(col, value);
            if (v == Value::Damaged) {
                AccessReport r = AccessReport::Failed(Fault::MemoUnreadable, name, rows);
                r.column = text(col->name);
                return r;
            }
            if (v == Value::NoText)
                ++objects[c];
            imported.add(std::move(value));
        }
        if (columns.empty())
            imported.add(AnsiString());
    }
    if (rows != int64_t(table->num_rows))
        return AccessReport::Failed(Fault::RowsShort, name, rows, int64_t(table->num_rows));
    if (!imported.finish())
        return AccessReport::Failed(Fault::TableTooLarge, name);
    for (size_t c = 0; c < columns.size(); ++c)
        if (objects[c] > 0)
            m_report.objects.push_back({ name, text(columns[c]->name), objects[c] });
    m_report.tables.push_back({ name, rows });
    return std::nullopt;
}

AccessReport Reader::read()
{
    m_mdb = openDatabase(m_source);
    if (!m_mdb)
        return AccessReport::Failed(Fault::Unreadable);
    const qint64 size = QFileInfo(m_source).size();
    const qint64 pageSize = m_mdb->fmt->pg_size;
    m_pages = size / pageSize;
    // The catalogue as a whole and the pages of the user's tables, before mdbtools reads more.
    if (std::optional<AccessReport> damaged = checkCatalogue())
        return *damaged;
    if (!mdb_read_catalog(m_mdb.get(), MDB_TABLE))
        return AccessReport::Failed(Fault::Unreadable);
    StartImportedBase(m_base);
    for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(m_mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        if (m_base.TableCount >= kMaxStoredTables) {
            m_report.leftOut.push_back(text(entry->object_name));
            continue;
        }
        if (std::optional<AccessReport> damaged = readTable(entry))
            return *damaged;
    }
    if (m_systemPageMissing)
        return *m_systemPageMissing;
    // A file of whole pages; the rest of a page the file ends in may have held anything.
    if (size % pageSize != 0)
        return AccessReport::Failed(Fault::PartialPage, {}, size, pageSize);
    if (m_base.TableCount == 0)
        return AccessReport::Failed(Fault::NoTables);
    m_report.missingLetters = m_letters.missingCount();
    m_report.letters = m_letters.missingLetters();
    return std::move(m_report);
}

} // namespace

AccessReport ReadAccessDatabase(const QString& source, TArrayList& base)
{
    return Reader(source, base).read();
}

} // namespace ql::impexp
