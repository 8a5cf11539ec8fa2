#pragma once
// The sheet's binary property "XLData": everything of a sheet that its published properties do
// not hold. TXLCustomSheet::WriteData / ReadData and TXLSection::WriteData / ReadData
// (declared with the sheet) are built in XLSheetStream.cpp.
//
//   "XLG", version byte 22
//   block of BaseClientStyle, block of BaseTitleStyle
//   size flags (byte), the flagged size lists
//   sCols, sRows, sTitle, sClient: each only when both of its counts are above 0
//
// Reading rules that keep a damaged stream harmless:
//  1. Every count, length and rectangle is checked against the stream and the section before
//     anything is built for it; indexes of rows, columns and layer lists ascend strictly.
//  2. A payload that fails inside a block leaves its object as far as it got; reading goes on
//     after the block. A cell of a class that cannot be created, or placed inside a merged
//     range, is skipped by its block length.
//  3. The directories of the sparse lists that the stream makes grow are charged against an
//     allowance that grows with the stream's size, so a few bytes cannot claim gigabytes.
//  4. Anything else that fails raises EXLGridError, after which the sheet has no cells, layers,
//     merged ranges or hints, and its base styles, counts and sizes are those it had before.
//
// Cells based on a style keep the stored style number until TXLCustomSheet::Loaded.
#include "XLSheet.h"

#include <QByteArray>
#include <cstdint>

namespace ql {

inline constexpr char XLDataSignature[3] = { 'X', 'L', 'G' };
inline constexpr uint8_t XLDataVersion = 22;

// Bytes of list directories a stream of streamSize bytes may make the reader allocate
// (-1: a device of unknown size).
qint64 XLDataMemoryAllowance(qint64 streamSize);

// The sheet's "XLData" as bytes, and back.
QByteArray SaveSheetData(TXLCustomSheet& sheet);
void LoadSheetData(TXLCustomSheet& sheet, const QByteArray& data);

} // namespace ql
