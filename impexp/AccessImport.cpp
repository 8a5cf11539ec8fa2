// Access import through mdbtools (libmdb): every user table of a Jet 3 or Jet 4 database,
// in the database's order (system tables skipped, at most 255), field names as column
// titles, each value a text by the exchange rule (ValueText.h).
//
// mdbtools converts texts into the character set that MDBICONV names (UTF-8 unless set) and
// reads Jet 3 texts, which carry no code page of their own, in the one MDB_JET3_CHARSET
// names. Both are read when a file is opened; for that moment we ask for UTF-8 and, unless
// the user has set MDB_JET3_CHARSET, for Windows-1251, then put the environment back.
#include "Conversions.h"
#include "ImportedTable.h"
#include "Texts.h"
#include "ValueText.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// glib first: mdbtools.h includes it inside its extern "C" block.
#include <glib.h>
#include <mdbtools.h>

namespace ql::impexp {
namespace {

constexpr const char* kJet3CharsetVariable = "MDB_JET3_CHARSET";
constexpr const char* kTargetCharsetVariable = "MDBICONV";
constexpr const char* kDefaultJet3Charset = "CP1251";

class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value, bool keepUsers)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (!(keepUsers && m_old))
            ::setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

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

// Jet files start with 00 01 00 00 and the engine's name.
bool looksLikeJet(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    return head.size() == 19 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        && (head.mid(4) == "Standard Jet DB" || head.mid(4) == "Standard ACE DB");
}

MdbFile openDatabase(const QString& path)
{
    const ScopedVariable target(kTargetCharsetVariable, "UTF-8", false);
    const ScopedVariable jet3(kJet3CharsetVariable, kDefaultJet3Charset, true);
    return MdbFile(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
}

AnsiString fromUtf8(const char* text)
{
    return text ? toAnsi(QString::fromUtf8(text)) : AnsiString();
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

// The value of the current row's column, as mdb_fetch_row left it in the page buffer.
AnsiString valueText(MdbHandle* mdb, MdbColumn* col)
{
    // A yes/no field lives in the row's null mask: length 0 is "yes".
    if (col->col_type == MDB_BOOL)
        return BooleanText(col->cur_value_len == 0);
    const int start = col->cur_value_start;
    const int len = col->cur_value_len;
    if (len <= 0 || start < 0 || start + len > int(mdb->fmt->pg_size))
        return {}; // null
    const unsigned char* p = mdb->pg_buf + start;
    const auto fits = [len](size_t n) { return size_t(len) >= n; };
    switch (col->col_type) {
    case MDB_BYTE:
        return IntegerText(p[0]);
    case MDB_INT:
        return fits(2) ? IntegerText(fixed<int16_t>(p)) : AnsiString();
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return fits(4) ? IntegerText(fixed<int32_t>(p)) : AnsiString();
    case MDB_MONEY:
        return fits(8) ? ScaledText(fixed<int64_t>(p), 4) : AnsiString();
    case MDB_FLOAT:
        return fits(4) ? SingleText(fixed<float>(p)) : AnsiString();
    case MDB_DOUBLE:
        return fits(8) ? DoubleText(fixed<double>(p)) : AnsiString();
    case MDB_DATETIME:
        return fits(8) ? DateTimeText(fixed<double>(p)) : AnsiString();
    case MDB_NUMERIC:
        return DecimalText(GText(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec)).get());
    case MDB_TEXT:
    case MDB_MEMO:
        return fromUtf8(GText(mdb_col_to_string(mdb, mdb->pg_buf, start, col->col_type, len)).get());
    case MDB_REPID:
        return fits(16) ? fromUtf8(GText(mdb_uuid_to_string(mdb->pg_buf, start)).get()) : AnsiString();
    case MDB_BINARY:
        return hexText(p, len);
    default:
        return {}; // OLE objects (pictures, documents) have no text
    }
}

Outcome readTable(MdbHandle* mdb, MdbCatalogEntry* entry, TArrayList& base)
{
    const QString name = QString::fromUtf8(entry->object_name);
    MdbTable table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get()))
        return Outcome::Failed(Dravex::tr("Таблица «%1» не читается").arg(name));
    std::vector<MdbColumn*> columns;
    std::vector<AnsiString> titles;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        columns.push_back(col);
        titles.push_back(fromUtf8(col->name));
    }
    ImportedTable imported(base, toAnsi(name), titles);
    imported.reserveRows(table->num_rows);
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        for (MdbColumn* col : columns)
            imported.add(valueText(mdb, col));
        if (columns.empty())
            imported.add(AnsiString());
    }
    if (!imported.finish())
        return Outcome::Failed(Dravex::tr("Таблица «%1» слишком велика").arg(name));
    return Outcome::Done();
}

} // namespace

Outcome ImportAccess(const QString& source, TArrayList& base)
{
    if (!QFileInfo(source).isFile())
        return Outcome::Failed(Dravex::tr("Файл «%1» не найден").arg(source));
    if (!looksLikeJet(source))
        return Outcome::Failed(Dravex::tr("Файл «%1» не является базой данных Access").arg(source));
    MdbFile mdb = openDatabase(source);
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        return Outcome::Failed(Dravex::tr("Базу данных Access «%1» не удалось прочитать").arg(source));
    StartImportedBase(base);
    for (unsigned i = 0; i < mdb->num_catalog && base.TableCount < kMaxStoredTables; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        if (Outcome o = readTable(mdb.get(), entry, base); !o.ok())
            return o;
    }
    if (base.TableCount == 0)
        return Outcome::Failed(Dravex::tr("В базе данных Access «%1» нет таблиц").arg(source));
    return Outcome::Done();
}

} // namespace ql::impexp
