/*
 * Reads the records of a workbook stream and the fields inside them. RecordStream walks the stream
 * header by header and hands out each record's id and a view of its body. takeContinued gathers a
 * record together with the CONTINUE records right after it, and SegmentReader reads those views as
 * one run of bytes, taking the fresh option byte a BIFF8 string carries when its characters cross
 * into the next segment. FieldReader serves fixed-size fields within one record, and
 * ByteStringDecoder turns Excel 5 byte strings from the workbook's code page into Windows-1251. A
 * read past the bytes available goes to WorkbookDamaged.
 */
#include "BiffStream.h"
#include "XlsTexts.h"

#include "AnsiText.h"

#include <QStringDecoder>
#include <algorithm>

namespace ql::xls {

// --- RecordStream ------------------------------------------------------------------

RecordStream::RecordStream(std::string_view stream, size_t offset)
    : m_stream(stream)
    , m_pos(offset)
{
    // An offset equal to the stream's size is accepted and gives a stream already at its end.
    if (offset > stream.size())
        WorkbookDamaged(XlsTexts::tr("лист начинается за концом потока книги"));
}

BiffRecord RecordStream::next()
{
    // m_pos never exceeds the size, because the constructor checks the start and next() advances
    // only over checked bytes, so this subtraction cannot wrap. A header is a 16-bit id followed
    // by a 16-bit body length, both little-endian.
    if (m_stream.size() - m_pos < 4)
        WorkbookDamaged(XlsTexts::tr("поток обрывается внутри заголовка записи на байте %1").arg(m_pos));
    BiffRecord r;
    r.offset = m_pos;
    r.id = le16(m_stream.data() + m_pos);
    const size_t length = le16(m_stream.data() + m_pos + 2);
    // The body must fit in what follows the header: at m_pos 100 in a 110-byte stream only 6 bytes
    // follow, so a length of 8 is refused.
    if (m_stream.size() - m_pos - 4 < length)
        WorkbookDamaged(XlsTexts::tr("запись на байте %1 длиннее того, что за ней следует").arg(m_pos));
    r.data = m_stream.substr(m_pos + 4, length);
    m_pos += 4 + length;
    return r;
}

uint16_t RecordStream::peekId() const
{
    // Too few bytes for a header count as the end here, which stops takeContinued; next() is what
    // reports them as damage.
    if (m_stream.size() - m_pos < 4)
        return 0;
    return le16(m_stream.data() + m_pos);
}

std::vector<std::string_view> takeContinued(RecordStream& stream, const BiffRecord& first)
{
    std::vector<std::string_view> segments { first.data };
    while (stream.peekId() == rec::Continue)
        segments.push_back(stream.next().data);
    return segments;
}

// --- FieldReader -------------------------------------------------------------------

const char* FieldReader::take(size_t count)
{
    if (remaining() < count)
        WorkbookDamaged(XlsTexts::tr("запись короче своих полей"));
    const char* p = m_data.data() + m_pos;
    m_pos += count;
    return p;
}

uint8_t FieldReader::u8()
{
    return uint8_t(*take(1));
}

uint16_t FieldReader::u16()
{
    return le16(take(2));
}

uint32_t FieldReader::u32()
{
    return le32(take(4));
}

double FieldReader::f64()
{
    return leDouble(take(8));
}

std::string_view FieldReader::bytes(size_t count)
{
    return { take(count), count };
}

// --- SegmentReader -----------------------------------------------------------------

SegmentReader::SegmentReader(std::vector<std::string_view> segments)
    : m_segments(std::move(segments))
{
    for (std::string_view s : m_segments)
        m_total += s.size();
}

bool SegmentReader::nextSegment()
{
    // On the last segment the reader stays put, so m_pos can rest at that segment's end and
    // remaining() reaches 0.
    if (m_segment + 1 >= m_segments.size())
        return false;
    // m_before keeps remaining() a plain subtraction: with segments of 10 and 6 bytes, after
    // moving on and reading 2 bytes, 16 - 10 - 2 = 4 remain.
    m_before += m_segments[m_segment].size();
    ++m_segment;
    m_pos = 0;
    return true;
}

bool SegmentReader::atEnd() const
{
    return remaining() == 0;
}

uint64_t SegmentReader::remaining() const
{
    return m_total - m_before - m_pos;
}

uint8_t SegmentReader::u8()
{
    // Plain byte reads pass over segment ends and empty segments without looking for an option
    // byte; only charsBiff8() does that.
    while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size())
        if (!nextSegment())
            WorkbookDamaged(XlsTexts::tr("таблица текстов обрывается посреди строки"));
    if (m_segment >= m_segments.size())
        WorkbookDamaged(XlsTexts::tr("таблица текстов обрывается посреди строки"));
    return uint8_t(m_segments[m_segment][m_pos++]);
}

uint16_t SegmentReader::u16()
{
    // The low byte is read in its own statement, so it is sure to come before the high byte.
    const uint16_t lo = u8();
    return uint16_t(lo | (u8() << 8));
}

uint32_t SegmentReader::u32()
{
    const uint32_t lo = u16();
    return lo | (uint32_t(u16()) << 16);
}

void SegmentReader::skip(uint64_t count)
{
    if (count == 0)
        return;
    // The count is checked against all remaining bytes first, so a skip that is too long throws
    // before the position changes.
    if (count > remaining())
        WorkbookDamaged(XlsTexts::tr("дополнительные данные строки выходят за её запись"));
    while (count > 0) {
        const size_t here = m_segments[m_segment].size() - m_pos;
        const size_t step = size_t(std::min<uint64_t>(count, here));
        m_pos += step;
        count -= step;
        if (count > 0 && !nextSegment())
            WorkbookDamaged(XlsTexts::tr("дополнительные данные строки выходят за её запись"));
    }
}

AnsiText SegmentReader::charsBiff8(size_t count, bool wide)
{
    m_scratch.clear();
    // The reservation is capped by the bytes left, so a huge count from a damaged file does not
    // allocate room for characters that are not there.
    m_scratch.reserve(std::min<uint64_t>(count, remaining()));
    while (m_scratch.size() < count) {
        if (m_segment >= m_segments.size())
            WorkbookDamaged(XlsTexts::tr("строка длиннее своей записи"));
        if (m_pos >= m_segments[m_segment].size()) {
            // The characters go on in the next CONTINUE record, which restates their width.
            if (!nextSegment())
                WorkbookDamaged(XlsTexts::tr("строка длиннее своей записи"));
            if (m_segments[m_segment].empty())
                continue;
            // Bit 0 of the new option byte chooses 16-bit characters for the rest of the string;
            // setting m_pos to 1 steps over that byte.
            wide = (uint8_t(m_segments[m_segment][0]) & 0x01) != 0;
            m_pos = 1;
            continue;
        }
        const std::string_view seg = m_segments[m_segment];
        const size_t width = wide ? 2 : 1;
        // Counts whole characters only: a 7-byte segment at m_pos 1 holds 3 wide or 6 narrow ones.
        const size_t available = (seg.size() - m_pos) / width;
        if (available == 0) {
            // Half a character at a record's end cannot be read.
            WorkbookDamaged(XlsTexts::tr("строка разорвана посреди символа"));
        }
        const size_t take = std::min(available, count - m_scratch.size());
        const char* p = seg.data() + m_pos;
        if (wide) {
            for (size_t i = 0; i < take; ++i)
                m_scratch.push_back(char16_t(le16(p + 2 * i)));
        } else {
            for (size_t i = 0; i < take; ++i)
                m_scratch.push_back(char16_t(uint8_t(p[i])));
        }
        m_pos += take * width;
    }
    return toAnsi(QStringView(m_scratch.data(), qsizetype(m_scratch.size())));
}

AnsiText SegmentReader::stringBiff8(bool shortLength)
{
    const size_t count = shortLength ? u8() : u16();
    const uint8_t options = u8();
    // The form with an 8-bit count never carries runs or a phonetic block, whatever its option
    // bits say.
    const bool rich = !shortLength && (options & 0x08);
    const bool phonetic = !shortLength && (options & 0x04);
    // The run count and phonetic size come before the characters, and the runs and phonetic bytes
    // come after them, so those are skipped only once the text is read.
    const uint16_t runs = rich ? u16() : 0;
    const uint32_t phoneticBytes = phonetic ? u32() : 0;
    AnsiText text = charsBiff8(count, options & 0x01);
    // Each formatting run takes 4 bytes, so 3 runs skip 12; the product is taken in 64 bits.
    skip(uint64_t(runs) * 4);
    skip(phoneticBytes);
    return text;
}

// --- ByteStringDecoder ---------------------------------------------------------------

AnsiText ByteStringDecoder::decode(std::string_view bytes) const
{
    // This is already the target code page, so the bytes go through unchanged.
    if (m_codePage == 1251)
        return AnsiText(bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) < 0x80; });
    if (ascii)
        return AnsiText(bytes);
    QByteArray name;
    switch (m_codePage) {
    case 367:
        name = "US-ASCII";
        break;
    case 437:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
        name = "IBM" + QByteArray::number(m_codePage);
        break;
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
        name = "windows-" + QByteArray::number(m_codePage);
        break;
    case 0x8000:
    case 10000:
        name = "macintosh";
        break;
    default:
        // Other code pages from 1250 to 1258 use their own windows- name; anything else falls back
        // to windows-1252, the class's default.
        name = (m_codePage >= 1250 && m_codePage <= 1258) ? "windows-" + QByteArray::number(m_codePage)
                                                          : QByteArray("windows-1252");
        break;
    }
    QStringDecoder decoder(name.constData());
    // If Qt has no codec by that name, windows-1252 is used instead.
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return toAnsi(text);
}

} // namespace ql::xls
