/*
 * Provides the shared helpers of the Excel conversion tests. A global gtest environment,
 * registered during static initialisation, loads and installs the English translation before the
 * first test and removes it after the last one; WithoutEnglishPack removes and reinstalls that
 * same translator for a scope. makeBase, put and formatted build bases cell by cell, indexing
 * cells row-major by the table's column count. Records, the little-endian encoders and biff8String
 * assemble BIFF8 records, which biff8Workbook joins into a globals substream and sheet substreams
 * with the sheet positions filled in, and which workbookFile wraps in a workbook file.
 */
#include "XlsTestSupport.h"

#include "TestSupport.h"
#include "XlsContainer.h"
#include "AnsiText.h"

#include <QCoreApplication>
#include <QTranslator>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;

namespace xlstest {

namespace {

class EnglishPack : public testing::Environment {
public:
    void SetUp() override
    {
        pack = std::make_unique<QTranslator>();
        // A pack that cannot be loaded or installed fails here, with its path in the message.
        ASSERT_TRUE(pack->load(QStringLiteral(QL_DRAVEX_QM))) << QL_DRAVEX_QM;
        ASSERT_TRUE(QCoreApplication::installTranslator(pack.get()));
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(pack.get());
        pack.reset();
    }
    std::unique_ptr<QTranslator> pack;
};

// Built during static initialisation, so the environment is registered before the tests run. gtest
// owns and deletes it; the pointer is kept so that WithoutEnglishPack can reach the translator.
EnglishPack* const englishPack = [] {
    auto* environment = new EnglishPack;
    testing::AddGlobalTestEnvironment(environment);
    return environment;
}();

} // namespace

bool inEnglish(const std::string& reason)
{
    const QString text = QString::fromStdString(reason);
    // True when no character is Cyrillic, so an empty reason also counts as English.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

WithoutEnglishPack::WithoutEnglishPack()
{
    // Uses the environment's translator, so an instance may only live while a test runs, between
    // SetUp and TearDown.
    QCoreApplication::removeTranslator(englishPack->pack.get());
}

WithoutEnglishPack::~WithoutEnglishPack()
{
    QCoreApplication::installTranslator(englishPack->pack.get());
}

QString fixture(const QString& name)
{
    return qltest::dataPath(QStringLiteral("impexp/xls/") + name);
}

AnsiString ansi(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

TArrayList makeBase(const std::vector<TableShape>& tables)
{
    TArrayList base;
    InitBase(base);
    base.StorageMode = TStorageMode::Ordinary;
    base.WithFormatting = 1;
    base.TableCount = int(tables.size());
    for (size_t t = 0; t < tables.size(); ++t) {
        TTableObj& table = base.Tables[t];
        table.Name = ansi(tables[t].name);
        table.ColCount = tables[t].cols;
        table.RowCount = tables[t].rows;
        // Cells are stored row-major, cols times rows entries; a table with zero rows gets an
        // empty list.
        table.CellCount = tables[t].cols * tables[t].rows;
        table.ColWidths.assign(size_t(tables[t].cols), 64);
        table.RowHeights.assign(size_t(tables[t].rows), 18);
        base.Lists[t] = std::make_shared<TCellList>(size_t(table.CellCount));
    }
    return base;
}

void put(TArrayList& base, int t, int col, int row, const AnsiString& text, std::unique_ptr<TGridObj> obj)
{
    SetCell(base.Lists[size_t(t)], col, row, std::move(obj), text, base.Tables[size_t(t)].ColCount);
}

std::unique_ptr<TGridObj> formatted(const TFormating& format, const char* numberFormat, uint8_t isProtected)
{
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Memo;
    // -1 on every side marks a cell with no merge, as expectSameTables reads it.
    obj->MergeRect = { -1, -1, -1, -1 };
    obj->Format = numberFormat;
    obj->Protected = isProtected;
    // The format is copied into a new shared object, so later changes to the caller's TFormating
    // do not reach the cell.
    obj->Formating = std::make_shared<TFormating>(format);
    return obj;
}

const TCellEntry& entryAt(const TArrayList& base, int t, int col, int row)
{
    const TCellListPtr& list = base.Lists[size_t(t)];
    // Row-major index: column 2, row 1 of a 3-column table is entry 5. at() throws when the index
    // is past the end.
    return list->at(size_t(col) + size_t(row) * size_t(base.Tables[size_t(t)].ColCount));
}

TGridObj* objAt(const TArrayList& base, int t, int col, int row)
{
    return GetCellObj(base.Lists[size_t(t)], col, row, base.Tables[size_t(t)].ColCount);
}

TArrayList importFixture(const QString& name, int storageMode)
{
    TArrayList base;
    InitBase(base);
    const XlsOutcome outcome = ImportXls(fixture(name), storageMode, base);
    // EXPECT rather than ASSERT, so the base is returned even when the import failed.
    EXPECT_TRUE(outcome.ok()) << outcome.Detail.toStdString();
    return base;
}

Records& Records::add(uint16_t id, const std::string& data)
{
    // A record is its id and its data length, each as a little-endian 16-bit value, followed by
    // the data.
    m_bytes += le16(id) + le16(uint32_t(data.size())) + data;
    return *this;
}

Records& Records::u16(uint16_t id, std::initializer_list<uint32_t> fields)
{
    std::string data;
    for (uint32_t f : fields)
        data += le16(f);
    return add(id, data);
}

std::string le16(uint32_t v)
{
    // Low byte first; bits above 16 are dropped, so 0x0809 becomes the bytes 09 08.
    return { char(v & 0xFF), char((v >> 8) & 0xFF) };
}

std::string le32(uint32_t v)
{
    return le16(v & 0xFFFF) + le16(v >> 16);
}

std::string leDouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The double's IEEE bits, low 32 bits first, which gives the little-endian form.
    return le32(uint32_t(bits)) + le32(uint32_t(bits >> 32));
}

std::string biff8String(const std::string& latin1, bool shortCount)
{
    // The count, then a zero option byte for 8-bit characters, then the bytes. Arial with a short
    // count is 05 00 followed by the five letters.
    std::string s = shortCount ? std::string(1, char(latin1.size())) : le16(uint32_t(latin1.size()));
    return s + '\0' + latin1;
}

std::string biff8Workbook(const Records& globals, const std::vector<std::pair<std::string, Records>>& sheets)
{
    const std::string bof = le16(0x0600) + le16(0x0005) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6);
    Records head;
    head.add(0x0809, bof);
    // One font, height 200 in twentieths of a point, named Arial.
    head.add(0x0031,
        le16(200) + le16(0) + le16(0x7FFF) + le16(400) + le16(0) + std::string(4, '\0') + biff8String("Arial", true));
    // Sixteen plain cell formats: font 0, general, no lines, no fill.
    const std::string xf = le16(0) + le16(0) + le16(1) + std::string(1, '\x20') + std::string(3, '\0') + le32(0)
        + le32(0) + le16(0x20C0);
    for (int i = 0; i < 16; ++i)
        head.add(0x00E0, xf);
    std::string stream = head.bytes() + globals.bytes();
    // BOUNDSHEET records are 8 + name bytes; their positions are known once the globals are.
    size_t globalsSize = stream.size() + 4; // the final EOF
    for (const auto& sheet : sheets)
        globalsSize += 4 + 8 + sheet.first.size();
    size_t position = globalsSize;
    Records bound;
    for (const auto& sheet : sheets) {
        bound.add(0x0085, le32(uint32_t(position)) + std::string(2, '\0') + biff8String(sheet.first, true));
        // Each sheet takes a 20-byte BOF, its records and a 4-byte EOF, matching what the loop
        // below writes.
        position += 20 + sheet.second.size() + 4; // BOF + records + EOF
    }
    stream += bound.bytes();
    stream += le16(0x000A) + le16(0);
    for (const auto& sheet : sheets) {
        stream
            += le16(0x0809) + le16(16) + le16(0x0600) + le16(0x0010) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6);
        stream += sheet.second.bytes();
        stream += le16(0x000A) + le16(0);
    }
    return stream;
}

std::string workbookFile(const std::string& stream)
{
    std::string padded = stream;
    // Short streams are padded with zeros to 4096 bytes, the size below which a compound file
    // keeps a stream in its mini stream.
    if (padded.size() < 4096)
        padded.resize(4096, '\0');
    return xls::writeWorkbookFile(padded);
}

XlsOutcome importBytes(const std::string& file, TArrayList& base, int storageMode)
{
    // InitBase runs first, so a base reused after ClearBase starts empty.
    InitBase(base);
    return ImportXlsBytes(file, storageMode, base);
}

} // namespace xlstest
