// Damaged and hostile base files: every one is refused, none crashes, hangs or makes a huge
// allocation (the suite runs under the address sanitizer, which would report the latter).
#include "TableFunc.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// A one-table base built field by field; each damage case changes one field.
struct Shape {
    // The storage mode, 1 to 3. Mode 2 adds the six widths after it and two column widths after
    // the titles; mode 3 puts a shared-format index in each formatted cell.
    uint8_t mode = 1;
    // Written only in mode 2; the damage cases below name widths[0] as the default column width
    // and widths[1] as the font name width.
    int32_t widths[6] = { 4, 4, 4, 4, 4, 4 };
    uint8_t lock = 0;
    // Written only when lock is set. The 'p' bytes that follow are clamped to 0 to 200, so a huge
    // claim runs past the end of the data.
    int32_t passwordLength = 0;
    uint8_t tableCount = 1;
    uint8_t formatting = 1;
    // The marker written before the table; one changed letter is enough to refuse the base.
    std::string marker = "ZRD Read";
    int32_t cols = 2;
    int32_t rows = 1;
    uint8_t hasTitles = 1;
    int32_t titleLength = 1;
    int32_t nameLength = 1;
    // 'r' means three size values follow; any other byte means there are none.
    uint8_t sizes = 'r';
    int32_t cellCount = 2;
    // Must equal the length of the text blob written after the cells.
    int32_t textLength = 6; // "a\r\nb\r\n"
    // Four, the length of "=1+2" in modes 1 and 3.
    int32_t textCount = 4; // counted text length inside a cell record
    // Five, the length of "Arial".
    int32_t fontNameLength = 5;
    int32_t fieldLength = 8; // storage mode 2: each column's text width
    bool cellFormats = true; // the cells carry formats ('r' and the format part, else 'n')
    // Index 1 gives cell 1 the data block "xyz" of three bytes, which the control test reads back
    // as DataSize 3.
    int32_t blockIndex = 1;
    int32_t blockSize = 3;
    // In mode 3, cell 1 then writes only sharedIndex in place of a full format.
    bool sharedSecond = false;
    int32_t sharedIndex = 0;
};

// Appends bytes; i32 copies the int32 as it sits in memory, in host byte order.
struct Writer {
    std::string s;
    void u8(uint8_t v) { s += char(v); }
    void i32(int32_t v)
    {
        char b[4];
        std::memcpy(b, &v, 4);
        s.append(b, 4);
    }
    void bytes(const std::string& b) { s += b; }
};

// Lays the bytes out in this order: the base header (mode, widths, lock, table count, formatting,
// password), then the one table's marker, counts, titles, column widths, name and sizes, then the
// cell records, the text blob, one data block and the closing 'n'.
std::string build(const Shape& f)
{
    Writer w;
    w.u8(f.mode);
    if (f.mode == 2)
        for (int32_t x : f.widths)
            w.i32(x);
    w.u8(f.lock);
    w.u8(f.tableCount);
    w.u8(f.formatting);
    if (f.lock) {
        w.i32(f.passwordLength);
        w.bytes(
            std::string(size_t(std::clamp(f.passwordLength, 0, 200)), 'p')); // the huge case claims more than follows
    }
    w.bytes(f.marker);
    w.i32(f.cols);
    w.i32(f.rows);
    w.u8(f.hasTitles);
    if (f.hasTitles) {
        // Always four titles, sized for 2 columns and 1 row, so a damaged cols or rows makes the
        // reader expect more titles than follow.
        for (int i = 0; i < 2 + 1 + 1; ++i) { // corner, two columns, one row
            w.i32(f.titleLength);
            w.bytes("t");
        }
    }
    if (f.mode == 2)
        for (int i = 0; i < 2; ++i)
            w.i32(f.fieldLength);
    w.i32(f.nameLength);
    w.bytes("N");
    w.u8(f.sizes);
    if (f.sizes == 'r') {
        w.i32(40);
        w.i32(50);
        w.i32(18);
    }
    w.i32(f.cellCount);
    w.i32(f.textLength);
    for (int cell = 0; cell < 2; ++cell) {
        // Mode 2 cells are fixed fields of four bytes each, as set by widths; "=1  " loses its
        // padding on reading, hence "=1" in the control test.
        if (f.mode == 2) {
            w.bytes("=1  ");
            w.bytes("    ");
            w.bytes("    ");
            w.bytes("    ");
        } else {
            w.u8('r');
            w.i32(f.textCount);
            w.bytes("=1+2");
            w.bytes("nnn");
        }
        // The same fixed tail for every cell, whatever the mode.
        w.u8(0);
        w.u8(2);
        w.i32(0);
        w.u8(0);
        // Without formats, one 'n' takes the place of the whole format part.
        if (!f.cellFormats) {
            w.u8('n');
            continue;
        }
        w.u8('r');
        w.u8('n');
        // In mode 3, -1 means the cell's own format follows; any other index replaces the format.
        if (f.mode == 3) {
            if (cell == 1 && f.sharedSecond) {
                w.i32(f.sharedIndex);
                continue;
            }
            w.i32(-1);
        }
        w.i32(0xFFFFFF);
        w.u8(0);
        w.i32(0);
        w.i32(0);
        w.u8(0);
        // Eight border sides, each a style byte and a color.
        for (int side = 0; side < 8; ++side) {
            w.u8(0);
            w.i32(0);
        }
        w.u8(0);
        w.u8(0);
        w.i32(8);
        w.i32(0);
        w.i32(f.fontNameLength);
        w.bytes("Arial");
        w.bytes(std::string("\x00\x00\x00\x00\x01", 5));
    }
    // The text blob of both cells; each text ends with CR LF.
    w.bytes("a\r\nb\r\n");
    // One data block: 'r', the cell index, the size and the bytes, then 'n' ends the list of
    // blocks.
    w.u8('r');
    w.i32(f.blockIndex);
    w.i32(f.blockSize);
    w.bytes("xyz");
    w.u8('n');
    return w.s;
}

} // namespace

// Every mode must load undamaged, so that a refusal below comes from the one changed field. In
// mode 3, cell 1 shares the format at index 0, which is cell 0's.
TEST(BaseDamage, ControlShapesLoad)
{
    for (uint8_t mode : { uint8_t(1), uint8_t(2), uint8_t(3) }) {
        Shape f;
        f.mode = mode;
        f.sharedSecond = mode == 3;
        TArrayList base;
        ASSERT_TRUE(ReadBaseBytes(build(f), base)) << int(mode);
        EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "b");
        EXPECT_EQ(GetCellObjAt(base.Lists[0], 1)->DataSize, 3);
        EXPECT_EQ(GetCellObjAt(base.Lists[0], 0)->Formula, mode == 2 ? "=1" : "=1+2");
    }
    // Formatting is on in the header, but both cells write 'n' and load without a format.
    Shape bare; // formatting on, cells without formats
    bare.mode = 2;
    bare.cellFormats = false;
    TArrayList bareBase;
    ASSERT_TRUE(ReadBaseBytes(build(bare), bareBase));
    EXPECT_FALSE(GetCellObjAt(bareBase.Lists[0], 1)->Formating);
    Shape locked;
    locked.lock = 1;
    locked.passwordLength = 150; // longer than the editor allows: skipped beyond 100
    TArrayList base;
    ASSERT_TRUE(ReadBaseBytes(build(locked), base));
    // Only the first 100 of the 150 bytes are kept; the rest are skipped, so reading still finds
    // the marker.
    EXPECT_EQ(base.Password.size(), 100u);
}

// Each case changes one field and is refused twice: from the bytes and from a file through
// LoadBase.
TEST(BaseDamage, DamagedFieldsAreRefused)
{
    struct Case {
        const char* what;
        void (*apply)(Shape&);
    } cases[] = {
        { "wrong marker", [](Shape& f) { f.marker = "ZRD read"; } },
        { "no tables", [](Shape& f) { f.tableCount = 0; } },
        { "more tables than stored", [](Shape& f) { f.tableCount = 2; } },
        { "negative password length",
            [](Shape& f) {
                f.lock = 1;
                f.passwordLength = -1;
            } },
        { "huge password length",
            [](Shape& f) {
                f.lock = 1;
                f.passwordLength = 0x7FFFFFFF;
            } },
        { "negative rows with titles", [](Shape& f) { f.rows = -1; } },
        { "huge column count with titles", [](Shape& f) { f.cols = 0x7FFFFFFF; } },
        { "huge rows with titles", [](Shape& f) { f.rows = 0x7FFFFFFE; } },
        { "huge rows with sizes",
            [](Shape& f) {
                f.hasTitles = 0;
                // Without titles the row count first reaches the sizes part; 0x40000000 rows at
                // four bytes each would come to 4 GiB.
                f.rows = 0x40000000;
            } },
        { "negative title length", [](Shape& f) { f.titleLength = -5; } },
        { "huge title length", [](Shape& f) { f.titleLength = 0x7FFFFFFF; } },
        { "negative name length", [](Shape& f) { f.nameLength = -1; } },
        { "huge name length", [](Shape& f) { f.nameLength = 0x7FFFFFF0; } },
        { "negative cell count", [](Shape& f) { f.cellCount = -2; } },
        { "huge cell count", [](Shape& f) { f.cellCount = 0x7FFFFFFF; } },
        { "cell count beyond the records", [](Shape& f) { f.cellCount = 1000; } },
        { "negative text length", [](Shape& f) { f.textLength = -4; } },
        { "huge text length", [](Shape& f) { f.textLength = 0x7FFFFFFF; } },
        { "negative text in a record", [](Shape& f) { f.textCount = -1; } },
        { "huge text in a record", [](Shape& f) { f.textCount = 0x7FFFFFFF; } },
        { "negative font name length", [](Shape& f) { f.fontNameLength = -1; } },
        { "data block for a missing entry", [](Shape& f) { f.blockIndex = 2; } },
        { "data block for a negative entry", [](Shape& f) { f.blockIndex = -1; } },
        { "negative data block size", [](Shape& f) { f.blockSize = -3; } },
        { "huge data block size", [](Shape& f) { f.blockSize = 0x7FFFFFFF; } },
        { "negative fixed width",
            [](Shape& f) {
                f.mode = 2;
                f.widths[3] = -1;
            } },
        { "huge fixed width",
            [](Shape& f) {
                f.mode = 2;
                f.widths[3] = 0x7FFFFFFF;
            } },
        // Widths a save would pad every text or font name of the table to.
        { "column width beyond the file",
            [](Shape& f) {
                f.mode = 2;
                f.fieldLength = 603979782;
            } },
        { "default width beyond the file for a column without its own",
            [](Shape& f) {
                f.mode = 2;
                f.fieldLength = 0;
                f.widths[0] = 603979782;
            } },
        { "font name width beyond the file",
            [](Shape& f) {
                f.mode = 2;
                f.widths[1] = 603979782;
            } },
        // A save writes a format for every cell of a base with formatting, stored or not.
        { "font name width beyond the file, cells without formats",
            [](Shape& f) {
                f.mode = 2;
                f.widths[1] = 603979782;
                f.cellFormats = false;
            } },
    };
    // One folder for all cases; each case writes over the same file.
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shape f;
        c.apply(f);
        const std::string bytes = build(f);
        TArrayList base;
        EXPECT_FALSE(ReadBaseBytes(bytes, base));
        const QString path = dir.filePath("damaged.mb");
        ASSERT_TRUE(qltest::writeFileBytes(path, bytes));
        TArrayList fromFile;
        EXPECT_FALSE(LoadBase(path, fromFile, ""));
    }
}

TEST(BaseDamage, EveryTruncationIsRefused)
{
    const char* fixtures[] = { "two_by_two.mb", "mode2_fixed.mb", "mode3_shared.mb", "titles.mb", "data_block.mb",
        "merge_no_marker.mb", "long_edit_password.mb", "short_titles.mb" };
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const std::string bytes = qltest::readFileBytes(qltest::dataPath(QStringLiteral("common/") + name));
        ASSERT_FALSE(bytes.empty());
        TArrayList whole;
        ASSERT_TRUE(ReadBaseBytes(bytes, whole));
        // Every length from empty up to one byte short of the whole file.
        for (size_t n = 0; n < bytes.size(); ++n) {
            TArrayList base;
            // A copy of exactly n bytes, so that the sanitizer sees any read beyond it.
            const std::unique_ptr<char[]> cut(new char[n + 1]);
            std::memcpy(cut.get(), bytes.data(), n);
            ASSERT_FALSE(ReadBaseBytes(std::string_view(cut.get(), n), base)) << "cut at " << n;
        }
    }
}

TEST(BaseDamage, SharedFormatPointingAnywhereIsHarmless)
{
    // Index 1 is the cell itself, 2 lies past both cells, and 1000000 lies far beyond them.
    for (int32_t index : { 1, 2, 1000000 }) {
        Shape f;
        f.mode = 3;
        f.sharedSecond = true;
        f.sharedIndex = index;
        TArrayList base;
        ASSERT_TRUE(ReadBaseBytes(build(f), base));
        const TGridObj* cell = GetCellObjAt(base.Lists[0], 1);
        ASSERT_NE(cell, nullptr);
        // The index is kept as read, but no format is attached to the cell.
        EXPECT_EQ(cell->SharedFormat, index);
        EXPECT_FALSE(cell->Formating); // nothing valid to share
        std::string again; // and the writer copes with it
        EXPECT_TRUE(WriteBaseBytes(base, again));
    }
}
