/*
 * Turns table specifications into plug-in bases (TArrayList) for the writer with makeBase, and
 * derives with expectedOf what a reader must then find. readWith hands a written file to one of
 * the three readers, and expectTables compares that reader's ReadDatabase with the expected
 * tables. Its helpers show, kindOf, validName and expectUnique exist only to make those
 * comparisons and their failure messages. cyrillic and ansi produce the Windows-1251 texts the
 * cases are built from.
 */
#include "JetTestBases.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace jettest {

using ql::AnsiString;

namespace {

// Renders a value for failure messages. Null prints as the word Null. A text whose UTF-8 form
// exceeds 80 bytes is cut to its first 60 UTF-8 bytes, followed by the length of the Windows-1251
// value.
std::string show(const std::optional<AnsiString>& v)
{
    if (!v)
        return "Null";
    const std::string utf8 = ql::fromAnsi(*v).toStdString();
    return utf8.size() > 80 ? "\"" + utf8.substr(0, 60) + "...\" (" + std::to_string(v->size()) + " bytes)"
                            : "\"" + utf8 + "\"";
}

// The match is case-insensitive and on a prefix only, so "Memo" or "MEMO..." gives Memo. Any other
// type name a reader reports, whatever it is, counts as Text.
FieldKind kindOf(const std::string& readerType)
{
    std::string t = readerType;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t.rfind("memo", 0) == 0 ? FieldKind::Memo : FieldKind::Text;
}

// A name is valid only if it is 1 to 64 bytes long, does not start with a space, and holds no byte
// below 0x20 and none of . ! ` [ ].
bool validName(const AnsiString& name)
{
    if (name.empty() || name.size() > 64 || name.front() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // The cast keeps Cyrillic bytes 0x80..0xFF from turning negative, so they are not counted
        // as control bytes.
        return static_cast<unsigned char>(c) < 0x20 || c == '.' || c == '!' || c == '`' || c == '[' || c == ']';
    });
}

// Compares every pair with the case-insensitive ansiSameText. Each clashing pair is reported on
// its own.
void expectUnique(const std::vector<AnsiString>& names, const std::string& what)
{
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_FALSE(ql::ansiSameText(names[i], names[j]))
                << what << " " << show(names[i]) << " and " << show(names[j]) << " differ only in letter case";
}

} // namespace

ql::TArrayList makeBase(const std::vector<TableSpec>& tables)
{
    ql::TArrayList base;
    // Initialises the base before its counts and tables are filled in.
    ql::InitBase(base);
    base.TableCount = int(tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        const TableSpec& spec = tables[t];
        ql::TTableObj& table = base.Tables[t];
        table.Name = spec.name;
        // With columns left at 0, the first row sets the width. A longer row is cut to that width
        // by the inner loop below, and a shorter row leaves its missing cells unset.
        table.ColCount = spec.columns ? spec.columns : (spec.rows.empty() ? 0 : int(spec.rows.front().size()));
        table.RowCount = int(spec.rows.size());
        table.CellCount = table.ColCount * table.RowCount;
        table.HasTitles = spec.titles.empty() ? 0 : 1;
        if (table.HasTitles) {
            // Column titles get a leading empty entry, so the title of column c sits at index c +
            // 1. Every row title is left empty.
            table.ColTitles.assign(1, AnsiString());
            table.ColTitles.insert(table.ColTitles.end(), spec.titles.begin(), spec.titles.end());
            table.RowTitles.assign(size_t(table.RowCount), AnsiString());
        }
        // Each table gets a fresh cell list of its own, which SetCellText fills cell by cell.
        base.Lists[t] = std::make_shared<ql::TCellList>();
        for (int r = 0; r < table.RowCount; ++r)
            for (int c = 0; c < table.ColCount && size_t(c) < spec.rows[size_t(r)].size(); ++c)
                ql::SetCellText(base.Lists[t], c, r, spec.rows[size_t(r)][size_t(c)], table.ColCount);
    }
    return base;
}

ExpectedTable expectedOf(const TableSpec& spec, std::optional<AnsiString> name,
    std::vector<std::optional<AnsiString>> fields, std::vector<FieldKind> kinds)
{
    ExpectedTable e;
    e.name = std::move(name);
    // Uses the same width rule as makeBase, so expected rows line up with the cells written.
    const size_t columns = spec.columns ? size_t(spec.columns) : (spec.rows.empty() ? 0 : spec.rows.front().size());
    // Without explicit fields, every field is left unset, and only its validity and uniqueness are
    // checked.
    e.fields = fields.empty() ? std::vector<std::optional<AnsiString>>(columns) : std::move(fields);
    e.kinds = std::move(kinds);
    for (const auto& row : spec.rows) {
        std::vector<Value> values;
        for (size_t c = 0; c < columns; ++c) {
            const AnsiString text = c < row.size() ? row[c] : AnsiString();
            // Cells that are missing or empty become Null. Texts get CR LF breaks, so
            // "две\nстроки" is expected as "две\r\nстроки".
            values.push_back(text.empty() ? Value() : Value(ql::LFToCRLF(text)));
        }
        e.rows.push_back(std::move(values));
    }
    return e;
}

const char* readerName(Reader r)
{
    switch (r) {
    case Reader::Libmdb:
        return "libmdb";
    case Reader::MdbTools:
        return "mdbtools";
    case Reader::MdbReader:
        return "mdbreader";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

ReadResult readWith(Reader r, const QString& file, const AnsiString& password)
{
    switch (r) {
    case Reader::Libmdb:
        return readWithLibmdb(file);
    case Reader::MdbTools:
        return readWithMdbTools(file);
    case Reader::MdbReader:
        return readWithMdbReader(file, password);
    }
    // An enumerator outside the three gives a result with no database and an empty error.
    return {};
}

void expectTables(const ReadDatabase& found, const std::vector<ExpectedTable>& expected)
{
    // Tables are matched by position, not by name, so the readers must list them in the order
    // written.
    ASSERT_EQ(found.tables.size(), expected.size()) << "tables listed";
    std::vector<AnsiString> tableNames;
    for (size_t t = 0; t < expected.size(); ++t) {
        const ReadTable& f = found.tables[t];
        const ExpectedTable& e = expected[t];
        SCOPED_TRACE("table " + std::to_string(t + 1) + " " + show(f.name));
        tableNames.push_back(f.name);
        // The name is compared only when one is expected. Validity is checked in every case.
        if (e.name) {
            EXPECT_EQ(show(f.name), show(*e.name));
        }
        EXPECT_TRUE(validName(f.name)) << show(f.name);
        ASSERT_EQ(f.fields.size(), e.fields.size()) << "fields";
        for (size_t c = 0; c < e.fields.size(); ++c) {
            if (e.fields[c]) {
                EXPECT_EQ(show(f.fields[c]), show(*e.fields[c])) << "field " << c + 1;
            }
            EXPECT_TRUE(validName(f.fields[c])) << show(f.fields[c]);
        }
        expectUnique(f.fields, "fields");
        if (!e.kinds.empty()) {
            ASSERT_EQ(f.types.size(), e.kinds.size());
            for (size_t c = 0; c < e.kinds.size(); ++c)
                EXPECT_EQ(int(kindOf(f.types[c])), int(e.kinds[c])) << "field " << c + 1 << " is " << f.types[c];
        }
        ASSERT_EQ(f.rows.size(), e.rows.size()) << "records";
        int mismatches = 0;
        // Once 5 mismatches are counted in a table, no further records are checked. A single
        // record, though, reports every mismatching field it has.
        for (size_t r = 0; r < e.rows.size() && mismatches < 5; ++r) {
            if (f.rows[r].size() != e.rows[r].size()) {
                ADD_FAILURE() << "record " << r + 1 << " has " << f.rows[r].size() << " values";
                ++mismatches;
                continue;
            }
            for (size_t c = 0; c < e.rows[r].size(); ++c) {
                if (f.rows[r][c] != e.rows[r][c]) {
                    ADD_FAILURE() << "record " << r + 1 << " field " << c + 1 << ": read " << show(f.rows[r][c])
                                  << ", written " << show(e.rows[r][c]);
                    ++mismatches;
                }
            }
        }
    }
    // Table names must also differ beyond letter case across the whole database.
    expectUnique(tableNames, "tables");
}

AnsiString cyrillic(int count, unsigned seed)
{
    // 0xC0..0xFF are А..я; 0xA8 and 0xB8 are Ё and ё.
    AnsiString out;
    // A linear congruential sequence drawn from the scrambled seed, so a given seed and count
    // always yield the same text.
    unsigned x = seed * 2654435761u + 1;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        // k runs 0..65: 0..63 map to А..я, 64 to Ё and 65 to ё.
        const unsigned k = (x >> 16) % 66;
        out.push_back(k < 64 ? char(0xC0 + k) : (k == 64 ? char(0xA8) : char(0xB8)));
    }
    return out;
}

ql::AnsiString ansi(const char16_t* text)
{
    return ql::toAnsi(text);
}

} // namespace jettest
