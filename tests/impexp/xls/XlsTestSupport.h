#pragma once
// Helpers of the Excel conversion tests: fixtures, bases built cell by cell, and workbook
// streams built record by record (for damaged and unusual workbooks).
#include "TableFunc.h"
#include "XlsConvert.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace xlstest {

using ql::AnsiString;

// The sides of a format's border arrays.
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

QString fixture(const QString& name);

// The Windows-1251 bytes of a text given in UTF-8 (test literals).
AnsiString ansi(const char* utf8);

// A base of empty tables of the given shapes (storage mode 1, with formatting).
struct TableShape {
    const char* name;
    int cols;
    int rows;
};
ql::TArrayList makeBase(const std::vector<TableShape>& tables);

// Stores text and, when given, a formatted object at (col, row) of table t.
void put(
    ql::TArrayList& base, int t, int col, int row, const AnsiString& text, std::unique_ptr<ql::TGridObj> obj = nullptr);
std::unique_ptr<ql::TGridObj> formatted(
    const ql::TFormating& format, const char* numberFormat = "", uint8_t isProtected = 0);

const ql::TCellEntry& entryAt(const ql::TArrayList& base, int t, int col, int row);
// The cell's object with any shared format resolved; null when none.
ql::TGridObj* objAt(const ql::TArrayList& base, int t, int col, int row);

// Imports a fixture file; fails the test when the import fails.
ql::TArrayList importFixture(const QString& name, int storageMode = 1);

// Workbook streams record by record.
class Records {
public:
    Records& add(uint16_t id, const std::string& data);
    Records& u16(uint16_t id, std::initializer_list<uint32_t> fields); // 16-bit fields
    const std::string& bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

std::string le16(uint32_t v);
std::string le32(uint32_t v);
std::string leDouble(double v);
// A BIFF8 string with a 16-bit count (or 8-bit when shortCount), 8-bit characters.
std::string biff8String(const std::string& latin1, bool shortCount = false);

// A BIFF8 workbook of the given sheets (each a record list without BOF and EOF) after the
// given global records (fonts, formats, XFs, shared strings ...). The globals always get a
// BOF, one font and 16 cell formats first; sheet positions are filled in.
std::string biff8Workbook(const Records& globals, const std::vector<std::pair<std::string, Records>>& sheets);
// The bytes of a workbook file holding that stream.
std::string workbookFile(const std::string& stream);

// Imports workbook file bytes.
ql::XlsOutcome importBytes(const std::string& file, ql::TArrayList& base, int storageMode = 1);

// The reasons are Russian texts translated by the plug-in's English pack, which this binary
// installs before its first test as a program installs its pack; the tests read them in English.
// Whether a reason is free of Cyrillic letters, that is, every part of it has an English entry.
bool inEnglish(const std::string& reason);
// Removes the English pack while it lives, so that reasons come in their Russian source.
class WithoutEnglishPack {
public:
    WithoutEnglishPack();
    ~WithoutEnglishPack();
    WithoutEnglishPack(const WithoutEnglishPack&) = delete;
    WithoutEnglishPack& operator=(const WithoutEnglishPack&) = delete;
};

} // namespace xlstest
