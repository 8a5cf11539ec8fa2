#include "JetRow.h"

#include <cassert>
#include <cstring>

namespace ql::jet {

namespace {

int nullMaskBytes(const RowShape& shape)
{
    return (shape.columnCount + 7) / 8;
}

RowGeometry measure(const RowShape& shape, int variableBytes, int padding)
{
    RowGeometry g;
    g.padding = padding;
    g.dataEnd = 1 + shape.fixedBytes + padding + variableBytes;
    const int tail = (shape.variableCount + 1) + 1 + nullMaskBytes(shape);
    // The jump count depends on the length, which grows with it: settle it.
    for (;;) {
        g.length = g.dataEnd + tail + g.jumps;
        const int jumps = (g.length - 1) / 256;
        if (jumps == g.jumps)
            return g;
        g.jumps = jumps;
    }
}

} // namespace

RowGeometry MeasureRow(const RowShape& shape, int variableBytes)
{
    if (shape.variableCount == 0) {
        RowGeometry g;
        g.dataEnd = 1 + shape.fixedBytes;
        g.length = g.dataEnd + nullMaskBytes(shape);
        return g;
    }
    RowGeometry g = measure(shape, variableBytes, 0);
    // Readers skip one unused jump entry. A second one (0xFF) would be taken for the entry
    // of offset 255, which exists once a record has 255 variable columns: start the
    // variable data on the next 256-byte step so that no second unused entry arises.
    const int needed = g.dataEnd / 256;
    if (g.jumps >= needed + 2 && shape.variableCount >= 255)
        g = measure(shape, variableBytes, 256 - g.dataEnd % 256);
    return g;
}

RowShape ShapeOf(const std::vector<ColumnSlot>& columns)
{
    RowShape shape;
    shape.columnCount = int(columns.size());
    for (const ColumnSlot& c : columns) {
        if (c.fixed)
            shape.fixedBytes = std::max(shape.fixedBytes, c.fixedOffset + c.fixedSize);
        else
            ++shape.variableCount;
    }
    return shape;
}

std::string PackRow(const std::vector<ColumnSlot>& columns, const std::vector<std::optional<std::string_view>>& values)
{
    assert(columns.size() == values.size());
    const RowShape shape = ShapeOf(columns);
    int variableBytes = 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].fixed && values[i])
            variableBytes += int(values[i]->size());
    const RowGeometry g = MeasureRow(shape, variableBytes);

    std::string row(size_t(g.length), '\0');
    putU8(row, 0, uint8_t(shape.columnCount));
    const size_t maskAt = size_t(g.length - nullMaskBytes(shape));
    std::vector<int> offsets;
    int at = 1 + shape.fixedBytes + g.padding;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnSlot& c = columns[i];
        const auto& v = values[i];
        if (v)
            row[maskAt + size_t(c.number / 8)] |= char(1 << (c.number % 8));
        if (c.fixed) {
            if (v && c.type != ColumnType::Boolean) {
                assert(int(v->size()) == c.fixedSize);
                std::memcpy(row.data() + 1 + c.fixedOffset, v->data(), v->size());
            }
            continue;
        }
        offsets.push_back(at);
        if (v) {
            std::memcpy(row.data() + at, v->data(), v->size());
            at += int(v->size());
        }
    }
    if (shape.variableCount == 0)
        return row;
    offsets.push_back(at);
    assert(at == g.dataEnd);

    // Offset table, last entry first, right after the variable data.
    size_t pos = size_t(g.dataEnd);
    for (size_t i = offsets.size(); i-- > 0;)
        putU8(row, pos++, uint8_t(offsets[i] & 0xFF));
    // Jump table, last entry first: entry k is the first offset at or beyond 256 x (k + 1).
    for (int k = g.jumps; k-- > 0;) {
        uint8_t entry = 0xFF;
        for (size_t i = 0; i < offsets.size(); ++i) {
            if (offsets[i] >= 256 * (k + 1)) {
                entry = uint8_t(i);
                break;
            }
        }
        putU8(row, pos++, entry);
    }
    putU8(row, pos++, uint8_t(shape.variableCount));
    assert(pos == maskAt);
    return row;
}

} // namespace ql::jet
