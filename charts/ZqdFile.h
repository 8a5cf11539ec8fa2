#pragma once
// Chart files (".zqd"): a chart with its series, titles, colours and data grid, in our own
// versioned binary form.
//
// Numbers are little-endian. A text is a uint32 byte count followed by that many UTF-8 bytes.
//
//   offset  size  field
//   0       4     signature "ZQD" 0x1A
//   4       2     format version (1)
//   6       2     reserved, 0
//   8       4     payload byte count P
//   12      P     payload
//   12 + P  4     CRC-32 (zlib's) of the payload
//
// Payload of version 1:
//   text    chart title
//   text    bottom axis title
//   text    left axis title
//   uint8   legend visible (0 or 1)
//   uint8   legend place (0 right, 1 left, 2 top, 3 bottom)
//   uint8   grid bands (0 or 1)
//   uint32  series count S
//   S times a series:
//     uint8   kind (0 bar, 1 horizontal bar, 2 line, 3 area, 4 point, 5 pie, 6 smooth line)
//     text    title
//     uint32  colour 0xAARRGGBB
//     uint8   line width (1..20)
//     uint8   values shown at the points (0 or 1)
//   uint32  row count R
//   R times a row of the data grid: text point colour cell, text label cell, S texts of
//   value cells
//
// A reader takes every version up to its own and refuses a file that has another signature,
// a newer version, a size or checksum that disagrees, a field out of its range or bytes left
// after the last row: nothing of such a file is used. A writer replaces the target only once
// the new file is complete.
#include "ChartDocument.h"

#include <QByteArray>
#include <QString>

namespace ql::charts {

inline constexpr quint16 ZqdVersion = 1;

enum class ChartFileError {
    None,
    CannotRead, // missing, or the system refused to read it
    NotAChartFile, // another signature
    NewerVersion, // written by a later version of the program
    Damaged, // cut short, checksum or a field wrong
    CannotWrite,
};

struct ChartFileResult {
    ChartFileError Error = ChartFileError::None;
    QString SystemMessage; // the system's reason for a read or write failure
    bool Ok() const { return Error == ChartFileError::None; }
};

// The file form of a consistent document.
QByteArray ChartFileBytes(const TChartDocument& doc);
// Reads the file form; doc is changed only when the result is Ok.
ChartFileResult ReadChartBytes(const QByteArray& bytes, TChartDocument& doc);

ChartFileResult SaveChartFile(const QString& fileName, const TChartDocument& doc);
ChartFileResult LoadChartFile(const QString& fileName, TChartDocument& doc);

// Why a chart file could not be read or written, in the interface language.
QString ChartFileErrorText(const ChartFileResult& result);

} // namespace ql::charts
