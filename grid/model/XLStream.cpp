/*
 * Implements the grid's binary stream primitives over a QIODevice: fixed-width little-endian
 * integers and doubles, length-prefixed 8-bit strings, and checks of the bytes left. Every typed
 * read and write goes through ReadBuffer or WriteBuffer, which raise EXLGridError on any short
 * transfer. CheckStreamHolds can only judge random-access devices, since StreamRemaining reports
 * -1 for sequential ones.
 */
#include "XLStream.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace ql {

void WriteBuffer(QIODevice& stream, const void* data, qint64 size)
{
    if (size <= 0)
        return;
    if (stream.write(static_cast<const char*>(data), size) != size)
        RaiseGridError("Stream write error");
}

void ReadBuffer(QIODevice& stream, void* data, qint64 size)
{
    if (size <= 0)
        return;
    if (stream.read(static_cast<char*>(data), size) != size)
        RaiseGridError("Stream read error");
}

void WriteByte(QIODevice& stream, uint8_t value)
{
    WriteBuffer(stream, &value, 1);
}

uint8_t ReadByte(QIODevice& stream)
{
    uint8_t value = 0;
    ReadBuffer(stream, &value, 1);
    return value;
}

void WriteWord(QIODevice& stream, uint16_t value)
{
    const uint16_t le = qToLittleEndian(value);
    WriteBuffer(stream, &le, 2);
}

uint16_t ReadWord(QIODevice& stream)
{
    uint16_t le = 0;
    ReadBuffer(stream, &le, 2);
    return qFromLittleEndian(le);
}

void WriteInteger(QIODevice& stream, int32_t value)
{
    const int32_t le = qToLittleEndian(value);
    WriteBuffer(stream, &le, 4);
}

int32_t ReadInteger(QIODevice& stream)
{
    int32_t le = 0;
    ReadBuffer(stream, &le, 4);
    return qFromLittleEndian(le);
}

void WriteDouble(QIODevice& stream, double value)
{
    // The double's bit pattern is copied into an integer so its 8 bytes can be put in
    // little-endian order; memcpy avoids reading one type through a pointer to another.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    bits = qToLittleEndian(bits);
    WriteBuffer(stream, &bits, 8);
}

double ReadDouble(QIODevice& stream)
{
    uint64_t bits = 0;
    ReadBuffer(stream, &bits, 8);
    bits = qFromLittleEndian(bits);
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

void WriteString(QIODevice& stream, std::string_view text)
{
    if (text.size() > size_t(INT32_MAX))
        RaiseGridError("Stream write error");
    WriteInteger(stream, int32_t(text.size()));
    WriteBuffer(stream, text.data(), qint64(text.size()));
}

ql::AnsiString ReadString(QIODevice& stream)
{
    const int32_t length = ReadInteger(stream);
    // Zero and negative lengths both give the empty string and consume nothing more.
    if (length <= 0)
        return {};
    CheckStreamHolds(stream, length);
    // On a device of unknown size, grow with what actually arrives so that a hostile length
    // cannot allocate more than the stream delivers.
    ql::AnsiString text;
    // Example: a length of 150000 grows the string to 65536, 131072, then 150000 bytes; if the
    // stream ends within the first chunk, ReadBuffer raises before the later chunks are allocated.
    constexpr qint64 chunk = 64 * 1024;
    qint64 left = length;
    while (left > 0) {
        const qint64 n = std::min(left, chunk);
        const size_t at = text.size();
        text.resize(at + size_t(n));
        ReadBuffer(stream, text.data() + at, n);
        left -= n;
    }
    return text;
}

qint64 StreamRemaining(const QIODevice& stream)
{
    if (stream.isSequential())
        return -1;
    // Clamped at 0 so that a position past the end reports nothing left rather than a negative
    // count.
    return std::max<qint64>(0, stream.size() - stream.pos());
}

void CheckStreamHolds(const QIODevice& stream, qint64 size)
{
    const qint64 left = StreamRemaining(stream);
    // A negative size always raises; an unknown remainder (-1) lets any non-negative size pass.
    if (size < 0 || (left >= 0 && size > left))
        RaiseGridError("Stream read error");
}

void StreamSeek(QIODevice& stream, qint64 position)
{
    if (position < 0 || !stream.seek(position))
        RaiseGridError("Stream seek error");
}

} // namespace ql
