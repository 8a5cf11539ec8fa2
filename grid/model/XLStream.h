#pragma once
// The small read and write routines every stream writer of the grid uses. All integers are
// little-endian. Streams are QIODevices (a QBuffer in memory, a QFile on disk).
//
// A short read or write raises EXLGridError: a truncated stream must not turn into zeros
// that a caller then takes for counts, and a length is checked against what is left of the
// stream before anything is allocated for it.
#include "XLTypes.h"

#include <QIODevice>
#include <cstdint>
#include <string_view>

namespace ql {

void WriteBuffer(QIODevice& stream, const void* data, qint64 size);
void ReadBuffer(QIODevice& stream, void* data, qint64 size);

void WriteByte(QIODevice& stream, uint8_t value);
uint8_t ReadByte(QIODevice& stream);
void WriteWord(QIODevice& stream, uint16_t value);
uint16_t ReadWord(QIODevice& stream);

// 4 bytes, signed.
void WriteInteger(QIODevice& stream, int32_t value);
int32_t ReadInteger(QIODevice& stream);

// 8 bytes, IEEE double.
void WriteDouble(QIODevice& stream, double value);
double ReadDouble(QIODevice& stream);

// Signed 32-bit length, then the bytes of the 8-bit text, no terminator. A length of 0 or
// less stands for the empty string.
void WriteString(QIODevice& stream, std::string_view text);
ql::AnsiString ReadString(QIODevice& stream);

// Bytes left between the position and the end; -1 for a sequential device, where it is unknown.
qint64 StreamRemaining(const QIODevice& stream);

// Raises when the stream is known to hold fewer than size bytes from its position.
void CheckStreamHolds(const QIODevice& stream, qint64 size);

// Moves to an absolute position; raises when the device refuses.
void StreamSeek(QIODevice& stream, qint64 position);

} // namespace ql
