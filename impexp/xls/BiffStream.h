#pragma once
// Reading the workbook stream: records one after another, each checked against the bytes
// that are there, and the data of a record together with the CONTINUE records that carry
// its overflow (shared strings, long texts).
#include "BiffFormat.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ql::xls {

struct BiffRecord {
    uint16_t id = 0;
    size_t offset = 0; // of the record header in the stream
    std::string_view data;
};

class RecordStream {
public:
    RecordStream(std::string_view stream, size_t offset);

    bool atEnd() const { return m_pos >= m_stream.size(); }
    size_t position() const { return m_pos; }
    // The next record; a header or body that runs past the stream's end raises XlsError.
    BiffRecord next();
    // The id of the next record without taking it; 0 at the end.
    uint16_t peekId() const;

private:
    std::string_view m_stream;
    size_t m_pos;
};

// Fixed-size reads inside one record's data; a read past its end raises XlsError.
class FieldReader {
public:
    explicit FieldReader(std::string_view data)
        : m_data(data)
    {
    }
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    double f64();
    std::string_view bytes(size_t count);
    void skip(size_t count) { bytes(count); }
    size_t remaining() const { return m_data.size() - m_pos; }

private:
    const char* take(size_t count);
    std::string_view m_data;
    size_t m_pos = 0;
};

// Text decoded from a workbook into the base's Windows-1251 bytes.
using AnsiText = std::string;

// Reads across a record and the CONTINUE records after it. Characters of a BIFF8 string
// that go on in the next record are preceded there by a fresh option byte (8-bit or 16-bit
// characters), which charsBiff8() takes.
class SegmentReader {
public:
    explicit SegmentReader(std::vector<std::string_view> segments);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    void skip(uint64_t count);
    bool atEnd() const;
    // Bytes left in all segments from the current position.
    uint64_t remaining() const;

    // count characters of a BIFF8 string, 16-bit when wide; the text in Windows-1251.
    AnsiText charsBiff8(size_t count, bool wide);
    // A BIFF8 string with a 16-bit (or, with shortLength, 8-bit) character count, its option
    // byte and any formatting runs and phonetic block, which are skipped.
    AnsiText stringBiff8(bool shortLength = false);

private:
    bool nextSegment();
    std::vector<std::string_view> m_segments;
    size_t m_segment = 0;
    size_t m_pos = 0;
    uint64_t m_total = 0; // bytes of all segments
    uint64_t m_before = 0; // bytes of the segments before the current one
    std::u16string m_scratch;
};

// A record and the CONTINUE records right after it, taken from the stream.
std::vector<std::string_view> takeContinued(RecordStream& stream, const BiffRecord& first);

// Decodes byte strings of an Excel 5 workbook written in the given code page (the workbook's
// CODEPAGE record) into Windows-1251.
class ByteStringDecoder {
public:
    void setCodePage(uint16_t codePage) { m_codePage = codePage; }
    AnsiText decode(std::string_view bytes) const;

private:
    uint16_t m_codePage = 1252;
};

} // namespace ql::xls
