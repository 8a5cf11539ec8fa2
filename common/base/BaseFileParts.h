#pragma once
// Parts of a plain base file, found without loading the base: for the quick cell access,
// which reads and writes single cells in place and checks an index file against its base.
// Every routine checks what it reads against the bytes there are; none throws.
#include "TableFunc.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace ql {

// The header of a plain base file (fields as in TArrayList; the lengths of storage mode 2
// in file order: default field, font name, format, formula, hint, link).
struct BaseFileHead {
    TStorageMode StorageMode = TStorageMode::Ordinary;
    int32_t Lengths[6] {};
    uint8_t ReadOnlyLock = 0;
    uint8_t TableCount = 0;
    uint8_t WithFormatting = 0;
    uint64_t FirstTable = 0; // offset of the first table record
};
// None when the header is cut short or its first table record does not show its marker.
std::optional<BaseFileHead> ReadBaseFileHead(std::string_view file);

// A table record up to its cell records.
struct TableRecordHead {
    TTableObj Table; // shape, field lengths, name, sizes and counts; no titles
    int32_t StoredColCount = 0; // as stored (the reader takes a value below 1 as 1)
    uint64_t Records = 0; // offset of the first cell record
};
// The table record at offset at, read with layout's storage mode and widths; none when
// the bytes there are no table record or claim more than the file holds.
std::optional<TableRecordHead> ReadTableRecordHead(std::string_view file, uint64_t at, const TArrayList& layout);

// The offset right after the data blocks that start at offset at (the next table record,
// or the end of the file); none when they are damaged.
std::optional<uint64_t> SkipDataBlocks(std::string_view file, uint64_t at, int32_t cellCount);

// The format a save writes for a cell in storage modes 1 and 2: its own, or the one it
// shares; null when it has none (the default format is written).
const TFormating* ShownFormat(const TCellList& list, const TGridObj& obj);

// The length of the cell record at the start of bytes without building it; -1 when damaged.
int64_t CellRecordLength(std::string_view bytes, const TArrayList& layout);

// Walks count cell records from offset at without building them, calling start(i, offset)
// before record i; the offset after the last one, or none when a record is damaged or start
// answers false.
std::optional<uint64_t> WalkCellRecords(std::string_view file, uint64_t at, int32_t count, const TArrayList& layout,
    const std::function<bool(int32_t, uint64_t)>& start);

} // namespace ql
