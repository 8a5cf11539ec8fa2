#pragma once
// Record numbers and little-endian helpers of the workbook stream (BIFF5 and BIFF8), and the
// error the readers and writers raise; the public calls turn it into an outcome.
#include "XlsTexts.h"

#include <QString>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ql::xls {

// A workbook that cannot be read or written, with the reason for the user.
class XlsError : public std::runtime_error {
public:
    explicit XlsError(const QString& reason)
        : std::runtime_error(reason.toStdString())
        , m_reason(reason)
    {
    }
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

// Raises the error of a workbook stream that is damaged, saying what is wrong.
[[noreturn]] inline void WorkbookDamaged(const QString& what)
{
    throw XlsError(XlsTexts::tr("Книга Excel повреждена: %1.").arg(what));
}

namespace rec {
constexpr uint16_t Formula = 0x0006;
constexpr uint16_t Eof = 0x000A;
constexpr uint16_t ExternSheet = 0x0017;
constexpr uint16_t Name = 0x0018;
constexpr uint16_t DateMode = 0x0022;
constexpr uint16_t FilePass = 0x002F;
constexpr uint16_t Font = 0x0031;
constexpr uint16_t Window1 = 0x003D;
constexpr uint16_t Continue = 0x003C;
constexpr uint16_t CodePage = 0x0042;
constexpr uint16_t ColInfo = 0x007D;
constexpr uint16_t BoundSheet = 0x0085;
constexpr uint16_t Palette = 0x0092;
constexpr uint16_t MulRk = 0x00BD;
constexpr uint16_t MulBlank = 0x00BE;
constexpr uint16_t RString = 0x00D6;
constexpr uint16_t Xf = 0x00E0;
constexpr uint16_t MergedCells = 0x00E5;
constexpr uint16_t Sst = 0x00FC;
constexpr uint16_t LabelSst = 0x00FD;
constexpr uint16_t ExtSst = 0x00FF;
constexpr uint16_t Dimensions = 0x0200;
constexpr uint16_t Blank = 0x0201;
constexpr uint16_t Number = 0x0203;
constexpr uint16_t Label = 0x0204;
constexpr uint16_t BoolErr = 0x0205;
constexpr uint16_t String = 0x0207;
constexpr uint16_t Row = 0x0208;
constexpr uint16_t Rk = 0x027E;
constexpr uint16_t Style = 0x0293;
constexpr uint16_t SupBook = 0x01AE;
constexpr uint16_t Format = 0x041E;
constexpr uint16_t Window2 = 0x023E;
constexpr uint16_t Bof = 0x0809;
} // namespace rec

// BOF versions and substream kinds.
constexpr uint16_t kBiff5 = 0x0500;
constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kGlobals = 0x0005;
constexpr uint16_t kWorksheet = 0x0010;

// The longest record body BIFF8 allows; longer data goes on in CONTINUE records.
constexpr size_t kMaxRecordData = 8224;

// The built-in name that marks a sheet's print titles (the rows and columns repeated on every
// printed page): a table's titles are written as, and read back from, that sheet's.
constexpr uint8_t kPrintTitlesName = 0x07;
constexpr uint16_t kBuiltInNameFlag = 0x0020;
// Formula tokens a print-titles name is made of: an area on a sheet (in its three classes),
// a sub-expression of areas, the list operator between them and brackets.
constexpr uint8_t kPtgArea3d[] = { 0x3B, 0x5B, 0x7B };
constexpr uint8_t kPtgMemFunc[] = { 0x29, 0x49, 0x69 };
constexpr uint8_t kPtgList = 0x10;
constexpr uint8_t kPtgParen = 0x15; // brackets round the list (LibreOffice writes them)
// An area of whole rows spans every column, one of whole columns every row.
constexpr uint16_t kLastSheetColumn = 0x00FF;
constexpr uint16_t kLastSheetRow = 0xFFFF;

inline uint16_t le16(const char* p)
{
    return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8));
}
inline uint32_t le32(const char* p)
{
    return uint32_t(le16(p)) | (uint32_t(le16(p + 2)) << 16);
}
inline double leDouble(const char* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | uint8_t(p[i]);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Little-endian output into a byte string.
class Bytes {
public:
    void u8(uint32_t v) { m_data.push_back(char(v & 0xFF)); }
    void u16(uint32_t v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(v);
        u16(v >> 16);
    }
    void append(std::string_view bytes) { m_data.append(bytes); }
    void fill(size_t count, char c = 0) { m_data.append(count, c); }
    void reserve(size_t bytes) { m_data.reserve(bytes); }
    void clear() { m_data.clear(); }
    void patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    }
    size_t size() const { return m_data.size(); }
    const std::string& data() const { return m_data; }
    std::string& data() { return m_data; }

private:
    std::string m_data;
};

} // namespace ql::xls
