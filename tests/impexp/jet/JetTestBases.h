#pragma once
// Bases to export and what the readers must find in the files written from them.
#include "JetReaders.h"

#include "TableFunc.h"

#include <optional>
#include <string>
#include <vector>

namespace jettest {

// A table of a base: rows of cell texts (Windows-1251, line breaks as LF, "" = empty).
struct TableSpec {
    TableSpec(ql::AnsiString name_, std::vector<ql::AnsiString> titles_,
        std::vector<std::vector<ql::AnsiString>> rows_ = {}, int columns_ = 0)
        : name(std::move(name_))
        , titles(std::move(titles_))
        , rows(std::move(rows_))
        , columns(columns_)
    {
    }
    ql::AnsiString name;
    std::vector<ql::AnsiString> titles; // empty: the table has no titles
    std::vector<std::vector<ql::AnsiString>> rows;
    int columns = 0; // 0: the width of the first row
};

ql::TArrayList makeBase(const std::vector<TableSpec>& tables);

enum class FieldKind { Text, Memo };

// What a reader must find for one table. Unset names are only checked for being valid
// Access names, unique within their set.
struct ExpectedTable {
    std::optional<ql::AnsiString> name;
    std::vector<std::optional<ql::AnsiString>> fields;
    std::vector<FieldKind> kinds; // empty: not checked
    std::vector<std::vector<Value>> rows;
};

// Expected contents of spec: its texts with CR LF line breaks, empty cells as Null, names as
// given (name and fields left unset when not given).
ExpectedTable expectedOf(const TableSpec& spec, std::optional<ql::AnsiString> name = std::nullopt,
    std::vector<std::optional<ql::AnsiString>> fields = {}, std::vector<FieldKind> kinds = {});

enum class Reader { Libmdb, MdbTools, MdbReader };
const char* readerName(Reader r);
ReadResult readWith(Reader r, const QString& file, const ql::AnsiString& password = {});

// Compares what a reader found with what it must find; adds test failures (a few per table).
void expectTables(const ReadDatabase& found, const std::vector<ExpectedTable>& expected);

// The Windows-1251 bytes of a test literal.
ql::AnsiString ansi(const char16_t* text);

// Cyrillic letters of Windows-1251 that every reader keeps (А..я, Ё, ё).
ql::AnsiString cyrillic(int count, unsigned seed = 1);

} // namespace jettest
