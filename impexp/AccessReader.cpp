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
#include <set>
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
// The length word of a memo field's 12-byte header; the top bits say where the text lies:
// in the row itself, in one row of another page, or in a chain of rows on other pages.
constexpr uint32_t kMemoLengthMask = 0x3FFFFFFF;
constexpr uint32_t kMemoInline = 0x80000000;
constexpr uint32_t kMemoOnePage = 0x40000000;
constexpr int kMemoHeader = 12;
// A row's place on its page: the offset's top bits are flags (deleted, moved).
constexpr int kRowOffsetMask = 0x1FFF;
constexpr unsigned char kDataPage = 0x01;
constexpr unsigned char kDefinitionPage = 0x02;
// The kinds a catalogue row names (MSysObjects.Type): tables, the database, containers,
// queries, linked tables, relationships; the documents of forms, reports, macros and modules
// are numbered from -32768.
constexpr int kFirstKind = 1;
constexpr int kLastKind = 8;
constexpr int kFirstDocumentKind = -32768;
constexpr int kLastDocumentKind = -32756;
// A table definition's next page, where it goes on over more than one.
constexpr int kDefinitionNextPage = 4;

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

// System tables are Jet's own (named "MSys...") or hold a field's several values (Jet 4's
// "f_..._Data"): a system flag on any other name is a damaged catalogue row.
bool systemName(const QString& name)
{
    return name.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)
        || (name.startsWith(QLatin1String("f_")) && name.endsWith(QLatin1String("_Data")));
}

// The bytes of the fixed-size types; 0 for the others.
int fixedSize(int type)
{
    switch (type) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_COMPLEX:
        return 4;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_DATETIME:
        return 8;
    case MDB_REPID:
        return 16;
    default:
        return 0;
    }
}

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
    std::optional<AccessReport> checkDefinitionPages() const;
    std::optional<AccessReport> checkColumns(
        const QString& table, const MdbTableDef* def, const std::vector<MdbColumn*>& columns);
    std::optional<AccessReport> readTable(MdbCatalogEntry* entry);
    // What a value of the current row's column came to.
    enum class Value {
        Text, // its text, or empty for null
        NoText, // a value the base cannot hold: an OLE object, a type we do not know
        Damaged, // a memo whose text could not be read
        Short, // a memo with less text than it states
    };
    // The value as mdb_fetch_row left it in the page buffer.
    Value valueText(MdbColumn* col, AnsiString& out);
    // A memo's stored bytes, from the row or from the pages its header names.
    Value memoBytes(const unsigned char* field, int len, std::string& out);
    // The row pg_row names (page number << 8 | row); false when that is no row of a data page.
    bool findRow(uint32_t pgRow, const unsigned char*& row, size_t& len);

    QString m_source;
    TArrayList& m_base;
    MdbFile m_mdb;
    qint64 m_pages = 0;
    // The definition pages the catalogue's tables name.
    std::set<unsigned long> m_claimed;
    // What the last memo stated and what its pages held, in bytes.
    int64_t m_memoStated = 0;
    int64_t m_memoRead = 0;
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
        // A row whose kind or flags no catalogue holds would drop its table without a word.
        const int kind = std::atoi(type.data());
        const unsigned long flagBits = std::strtoul(flags.data(), nullptr, 10);
        const bool known
            = (kind >= kFirstKind && kind <= kLastKind) || (kind >= kFirstDocumentKind && kind <= kLastDocumentKind);
        if (!known
            || ((kind & kKindOfType) == MDB_TABLE && (flagBits & kSystemFlags) && !systemName(text(name.data()))))
            return AccessReport::Failed(Fault::CatalogueRowDamaged, text(name.data()), kind, int64_t(flagBits));
        if ((kind & kKindOfType) != MDB_TABLE)
            continue;
        m_claimed.insert(static_cast<unsigned long>(page));
        if (page < m_pages)
            continue;
        std::optional<AccessReport>& missing
            = (std::strtoul(flags.data(), nullptr, 10) & kSystemFlags) ? m_systemPageMissing : userMissing;
        if (!missing)
            missing = AccessReport::Failed(Fault::TablePageMissing, text(name.data()), page, m_pages);
    }
    if (rows != int64_t(table->num_rows))
        return AccessReport::Failed(Fault::CatalogueShort, {}, rows, int64_t(table->num_rows));
    if (userMissing)
        return userMissing;
    return checkDefinitionPages();
}

// Every table definition in the file belongs to a table the catalogue names (its first page,
// or a page its definition goes on to): one it does not name is a table the import would
// leave out.
std::optional<AccessReport> Reader::checkDefinitionPages() const
{
    MdbHandle* mdb = m_mdb.get();
    const size_t pageSize = mdb->fmt->pg_size;
    std::set<unsigned long> continued;
    std::vector<unsigned long> definitions;
    for (qint64 page = 1; page < m_pages; ++page) {
        if (mdb_read_alt_pg(mdb, unsigned(page)) != ssize_t(pageSize))
            return AccessReport::Failed(Fault::Unreadable);
        if (mdb->alt_pg_buf[0] != kDefinitionPage)
            continue;
        definitions.push_back(static_cast<unsigned long>(page));
        if (const uint32_t next = fixed<uint32_t>(mdb->alt_pg_buf + kDefinitionNextPage))
            continued.insert(next);
    }
    for (const unsigned long page : definitions)
        if (!m_claimed.count(page) && !continued.count(page))
            return AccessReport::Failed(Fault::TableUnclaimed, {}, int64_t(page));
    return std::nullopt;
}

// Each column in a place of its own in the row: its bit of the null mask, its slot among the
// variable columns' offsets, or fixed bytes of its type's size that no other column shares.
// A definition that breaks this would show one column's values in another, or none.
std::optional<AccessReport> Reader::checkColumns(
    const QString& table, const MdbTableDef* def, const std::vector<MdbColumn*>& columns)
{
    // The column, and the one whose place it takes where there is one.
    const auto damaged = [&](const MdbColumn* col, const MdbColumn* other = nullptr) {
        AccessReport r = AccessReport::Failed(Fault::DefinitionDamaged, table);
        r.column = text(col->name);
        if (other)
            r.detail = text(other->name);
        return r;
    };
    const int rowLimit = int(m_mdb->fmt->pg_size);
    std::set<int> rowNumbers;
    std::set<unsigned> variableSlots;
    std::map<int, const MdbColumn*> fixedStarts;
    for (const MdbColumn* col : columns) {
        if (col->row_col_num < 0 || !rowNumbers.insert(col->row_col_num).second)
            return damaged(col);
        if (col->col_type == MDB_BOOL)
            continue; // held by the null mask alone
        if (!col->is_fixed) {
            if (col->var_col_num >= def->num_var_cols || !variableSlots.insert(col->var_col_num).second)
                return damaged(col);
            continue;
        }
        const int size = fixedSize(col->col_type);
        if (col->col_size <= 0 || (size && col->col_size != size) || col->fixed_offset < 0
            || col->fixed_offset + col->col_size > rowLimit)
            return damaged(col);
        if (const auto [at, added] = fixedStarts.emplace(col->fixed_offset, col); !added)
            return damaged(at->second, col);
    }
    int end = 0;
    const MdbColumn* previous = nullptr;
    for (const auto& [start, col] : fixedStarts) {
        if (start < end)
            return damaged(col, previous);
        end = start + col->col_size;
        previous = col;
    }
    return std::nullopt;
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
        std::string bytes;
        if (const Value v = memoBytes(p, len, bytes); v != Value::Text)
            return v;
        // At most three UTF-8 bytes a stored byte, whether Jet 3's code page or Jet 4's
        // (compressed or not) two-byte letters.
        std::string utf8(bytes.size() * 3 + 1, '\0');
        const int n = mdb_unicode2ascii(mdb, bytes.data(), bytes.size(), utf8.data(), utf8.size());
        utf8.resize(size_t(std::clamp(n, 0, int(utf8.size()) - 1)));
        out = toBase(QString::fromUtf8(utf8));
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

bool Reader::findRow(uint32_t pgRow, const unsigned char*& row, size_t& len)
{
    MdbHandle* mdb = m_mdb.get();
    const unsigned page = pgRow >> 8;
    const int index = int(pgRow & 0xFF);
    const int pageSize = int(mdb->fmt->pg_size);
    if (page == 0 || qint64(page) >= m_pages || mdb_read_alt_pg(mdb, page) != ssize_t(pageSize))
        return false;
    const unsigned char* buf = mdb->alt_pg_buf;
    const int counts = mdb->fmt->row_count_offset;
    if (buf[0] != kDataPage || index >= fixed<uint16_t>(buf + counts))
        return false;
    const int start = fixed<uint16_t>(buf + counts + 2 + 2 * index) & kRowOffsetMask;
    // Rows lie from the page's end downwards: a row ends where the one before it starts.
    const int end = index == 0 ? pageSize : fixed<uint16_t>(buf + counts + 2 * index) & kRowOffsetMask;
    if (start >= end || end > pageSize)
        return false;
    row = buf + start;
    len = size_t(end - start);
    return true;
}

Reader::Value Reader::memoBytes(const unsigned char* field, int len, std::string& out)
{
    out.clear();
    m_memoStated = 0;
    m_memoRead = 0;
    if (len < kMemoHeader)
        return Value::Damaged;
    const uint32_t word = fixed<uint32_t>(field);
    const uint32_t stated = word & kMemoLengthMask;
    m_memoStated = stated;
    // No memo can state more than the file holds.
    if (int64_t(stated) > m_pages * int64_t(m_mdb->fmt->pg_size))
        return Value::Damaged;
    const uint32_t where = word & ~kMemoLengthMask;
    const unsigned char* row = nullptr;
    size_t rowLen = 0;
    if (where == kMemoInline) {
        out.assign(reinterpret_cast<const char*>(field) + kMemoHeader, size_t(len - kMemoHeader));
    } else if (where == kMemoOnePage) {
        if (!findRow(fixed<uint32_t>(field + 4), row, rowLen))
            return Value::Damaged;
        out.assign(reinterpret_cast<const char*>(row), rowLen);
    } else if (where == 0) {
        // A chain of rows, each starting with the next one's page and row.
        uint32_t next = fixed<uint32_t>(field + 4);
        for (qint64 links = 0; next != 0 && out.size() < stated; ++links) {
            // A link to no row of a data page ends the text where it got to.
            if (links >= m_pages * 256 || !findRow(next, row, rowLen) || rowLen < 4)
                break;
            next = fixed<uint32_t>(row);
            out.append(reinterpret_cast<const char*>(row) + 4, rowLen - 4);
        }
    } else {
        return Value::Damaged;
    }
    m_memoRead = int64_t(out.size());
    if (out.size() < stated)
        return out.empty() ? Value::Damaged : Value::Short;
    out.resize(stated);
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
    if (std::optional<AccessReport> damaged = checkColumns(name, table.get(), columns))
        return damaged;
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
            if (v == Value::Damaged || v == Value::Short) {
                AccessReport r = v == Value::Short ? AccessReport::Failed(Fault::MemoShort, name, rows, m_memoStated)
                                                   : AccessReport::Failed(Fault::MemoUnreadable, name, rows);
                r.third = m_memoRead;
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
