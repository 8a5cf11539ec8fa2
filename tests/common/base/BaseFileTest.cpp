/*
 * Tests saving and loading bases end to end. Golden tests compare SaveBase output byte for byte
 * with fixture files and read those fixtures back. Round trips over storage modes 1 to 3 check
 * that every cell field survives and that saving the loaded base repeats the bytes. Other tests
 * cover shared formats and limits, the index file, saves made to fail through
 * SetBaseFileFaultHook, loads that fail part way, and bases enciphered with a password or an edit
 * lock at 40 and 128 bits. Helpers fill TArrayList slots directly, and KeyOverrides scopes the key
 * settings to one test.
 */
#include "BaseFileReplace.h"
#include "DecipherAhead.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace ql;

namespace {

QString fixture(const char* name)
{
    return qltest::dataPath(QStringLiteral("common/") + QLatin1String(name));
}

// A Memo cell with no format; its merge rect defaults to all -1.
std::unique_ptr<TGridObj> bareCell(TMergeRect merge = { -1, -1, -1, -1 })
{
    auto o = std::make_unique<TGridObj>();
    o->CellKind = TCellKind::Memo;
    o->MergeRect = merge;
    return o;
}

// Fills the slot's table record, sets CellCount to cols * rows and gives the slot a fresh empty
// list. TableCount is raised to cover the slot but never lowered, so richBase lowers it by hand.
void addTable(TArrayList& base, int slot, const char* name, int cols, int rows)
{
    base.Tables[size_t(slot)].Name = name;
    base.Tables[size_t(slot)].ColCount = cols;
    base.Tables[size_t(slot)].RowCount = rows;
    base.Tables[size_t(slot)].CellCount = cols * rows;
    base.Lists[size_t(slot)] = std::make_shared<TCellList>();
    base.TableCount = std::max(base.TableCount, slot + 1);
}

// Files in the folder other than the ones named.
QStringList strayFiles(const QTemporaryDir& dir, const QStringList& expected)
{
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : expected)
        found.removeAll(e);
    return found;
}

// Sets both key overrides for the life of a test and clears them in the destructor, so an
// assertion that returns early still restores them. The default phrase has 14 lowercase letters,
// like the built-in default.
struct KeyOverrides {
    explicit KeyOverrides(int bits, AnsiString phrase = "testphrasekeys")
    {
        setCipherKeyBitsOverride(bits);
        setSystemKeyPhraseOverride(std::move(phrase));
    }
    ~KeyOverrides()
    {
        setCipherKeyBitsOverride(std::nullopt);
        setSystemKeyPhraseOverride(std::nullopt);
    }
};

// Text i goes to column i % 2 and row i / 2, so "c" is at (0, 1) and "d" at (1, 1).
TArrayList twoByTwo()
{
    TArrayList base;
    addTable(base, 0, "Sheet", 2, 2);
    const char* texts[] = { "a", "b", "c", "d" };
    for (int i = 0; i < 4; ++i)
        SetCellText(base.Lists[0], i % 2, i / 2, texts[i], 2);
    return base;
}

} // namespace

// --- Golden files -----------------------------------------------------------------------------

TEST(BaseGolden, TwoByTwoPlain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.mb");
    TArrayList base = twoByTwo();
    // The last argument false means no index file is written.
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("two_by_two.mb")));
    // Saving gave every cell an object with the default format.
    const TGridObj* obj = GetCellObjAt(base.Lists[0], 3);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->CellKind, TCellKind::Memo);
    ASSERT_TRUE(obj->Formating);
    EXPECT_EQ(obj->Formating->Fonts.Name, "Arial");
    EXPECT_EQ(obj->SharedFormat, 0);

    TArrayList loaded;
    ASSERT_TRUE(LoadBase(fixture("two_by_two.mb"), loaded, ""));
    EXPECT_EQ(loaded.TableCount, 1);
    EXPECT_EQ(loaded.StorageMode, TStorageMode::Ordinary);
    EXPECT_EQ(loaded.Tables[0].Name, "Sheet");
    EXPECT_EQ(loaded.Tables[0].ColCount, 2);
    EXPECT_EQ(loaded.Tables[0].RowCount, 2);
    // Four one-letter texts, each followed by CR LF: 4 * 3 = 12.
    EXPECT_EQ(loaded.Tables[0].TextLength, 12);
    EXPECT_EQ(GetCellText(loaded.Lists[0], 1, 1, 2), "d");
    const TGridObj* read = GetCellObjAt(loaded.Lists[0], 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->CellKind, TCellKind::Memo);
    // Although the save gave the in-memory cells a format, the cells read from this file have
    // none.
    EXPECT_FALSE(read->Formating);
    // The merge rect reads back as all zeros, not the -1s of a fresh cell.
    EXPECT_EQ(read->MergeRect, (TMergeRect { 0, 0, 0, 0 }));
}

TEST(BaseGolden, StorageMode2FixedWidthsAndTrimming)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.mb");
    TArrayList base;
    base.StorageMode = TStorageMode::FixedLength;
    base.WithFormatting = 1;
    // Mode 2 widths: default text 7, font name 6, format 3, formula 4, hint 5 and link 2.
    base.DefaultFieldLength = 7;
    base.FontNameLength = 6;
    base.FormatLength = 3;
    base.FormulaLength = 4;
    base.HintLength = 5;
    base.LinkLength = 2;
    addTable(base, 0, "Fixed", 2, 1);
    base.Tables[0].FieldLengths = { 10 }; // the second column takes the default
    base.Tables[0].FieldLengths.push_back(7);
    auto c0 = bareCell();
    // "=1+22" is five bytes against a formula width of 4, so it reads back as "=1+2".
    c0->Formula = "=1+22";
    c0->Format = "0.0";
    c0->Hint = "hi";
    auto c1 = bareCell();
    c1->RelationShipDb = "x";
    // Trailing blanks are not kept on load, so "abc  " reads back as "abc".
    SetCellObj(base.Lists[0], 0, 0, std::move(c0), "abc  ", 2);
    SetCellObj(base.Lists[0], 1, 0, std::move(c1), "z", 2);
    ASSERT_TRUE(SaveBase(path, base, false));
    // Every text at its column's width: the padding is the file's.
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("mode2_padded.mb")));
    EXPECT_EQ(GetCellTextAt(base.Lists[0], 1), "z") << "the caller's texts stay as they were";

    // Texts at their widths or shorter read back alike.
    for (const char* name : { "mode2_padded.mb", "mode2_fixed.mb" }) {
        SCOPED_TRACE(name);
        TArrayList loaded;
        ASSERT_TRUE(LoadBase(fixture(name), loaded, ""));
        EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 1), "z");
        EXPECT_EQ(loaded.FormulaLength, 4);
        EXPECT_EQ(loaded.LinkLength, 2);
        EXPECT_EQ(loaded.DefaultFieldLength, 7);
        EXPECT_EQ(loaded.Tables[0].FieldLengths, (std::vector<int32_t> { 10, 7 }));
        EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 0), "abc"); // trailing blanks are lost
        const TGridObj* o = GetCellObjAt(loaded.Lists[0], 0);
        EXPECT_EQ(o->Formula, "=1+2"); // cut to its width
        EXPECT_EQ(o->Format, "0.0");
        EXPECT_EQ(o->Hint, "hi");
        ASSERT_TRUE(o->Formating);
        EXPECT_EQ(o->Formating->Fonts.Name, "Arial");
        EXPECT_EQ(o->MergeRect, (TMergeRect { -1, -1, -1, -1 }));
        EXPECT_EQ(GetCellObjAt(loaded.Lists[0], 1)->RelationShipDb, "x");
    }
}

TEST(BaseGolden, StorageMode3SharesFormats)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mb");
    TArrayList base;
    base.StorageMode = TStorageMode::SharedFormats;
    base.WithFormatting = 1;
    addTable(base, 0, "Shared", 3, 1);
    // A merge rect with distinct values, so any swapped field shows up.
    auto red = bareCell({ 2, 0, 3, 2 });
    red->CellKind = TCellKind::Integer;
    red->ItemIndex = 42;
    red->Formating = std::make_shared<TFormating>(TFormating::Default());
    red->Formating->Color = 0xFF;
    red->Formating->Fonts.Style = 1;
    red->Formating->BorderStyles[0] = 1;
    red->Formating->BorderColors[0] = 0x123456;
    // Cells 0 and 1 have no format; the save gives cell 0 a default, and cell 1 shares it at index
    // 0.
    SetCellObj(base.Lists[0], 0, 0, bareCell(), "one", 3);
    SetCellObj(base.Lists[0], 1, 0, bareCell(), "two", 3);
    SetCellObj(base.Lists[0], 2, 0, std::move(red), "three", 3);
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("mode3_shared.mb")));

    TArrayList loaded;
    ASSERT_TRUE(LoadBase(fixture("mode3_shared.mb"), loaded, ""));
    // -1 marks a cell with its own format, and 0 a cell sharing cell 0's.
    EXPECT_EQ(SharedFormatOf(loaded.Lists[0], 0), -1);
    EXPECT_EQ(SharedFormatOf(loaded.Lists[0], 1), 0);
    const TGridObj* second = GetCellObjAt(loaded.Lists[0], 1);
    ASSERT_TRUE(second->Formating);
    // A shared cell points at the same format object as the cell it shares, not at a copy.
    EXPECT_EQ(second->Formating.get(), GetCellObjAt(loaded.Lists[0], 0)->Formating.get());
    const TGridObj* third = GetCellObjAt(loaded.Lists[0], 2);
    EXPECT_EQ(third->MergeRect, (TMergeRect { 2, 0, 3, 2 }));
    EXPECT_EQ(third->ItemIndex, 42);
    ASSERT_TRUE(third->Formating);
    EXPECT_EQ(third->Formating->Fonts.Style, 1);
    EXPECT_EQ(third->Formating->BorderColors[0], 0x123456);
    EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 2), "three");
}

TEST(BaseGolden, TitlesAndSizes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.mb");
    TArrayList base;
    addTable(base, 0, "Titled", 2, 2);
    TTableObj& t = base.Tables[0];
    t.HasTitles = 1;
    t.ColTitles = { "#", "Col A", "Col B" };
    t.RowTitles = { "Row 1", "Row 2" };
    t.ColWidths = { 40, 64, 80 }; // title column first; the last column's width is not stored
    t.RowHeights = { 18, 20, 22 };
    for (int i = 0; i < 4; ++i)
        SetCellText(base.Lists[0], i, 0, std::to_string(i + 1), 4);
    addTable(base, 1, "OneRow", 2, 1);
    base.Tables[1].HasTitles = 0; // titles in memory, but the table has none: not stored
    base.Tables[1].ColTitles = { "", "A", "B" };
    base.Tables[1].RowTitles = { "R" };
    SetCellText(base.Lists[1], 0, 0, "x", 2);
    SetCellText(base.Lists[1], 1, 0, "y", 2);
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("titles.mb")));

    TArrayList loaded;
    // The file stores no sizes for table 1, so these values must survive the load.
    loaded.Tables[1].ColWidths = { 5, 6 }; // no sizes stored: kept
    ASSERT_TRUE(LoadBase(fixture("titles.mb"), loaded, ""));
    EXPECT_EQ(loaded.Tables[0].HasTitles, 1);
    EXPECT_EQ(loaded.Tables[0].ColTitles, t.ColTitles);
    EXPECT_EQ(loaded.Tables[0].RowTitles, t.RowTitles);
    // The stored counts follow the table: two widths for two columns and two heights for two rows,
    // and the extra values are dropped.
    EXPECT_EQ(loaded.Tables[0].ColWidths, (std::vector<int32_t> { 40, 64 }));
    EXPECT_EQ(loaded.Tables[0].RowHeights, (std::vector<int32_t> { 18, 20 }));
    EXPECT_EQ(loaded.Tables[1].HasTitles, 0);
    EXPECT_EQ(loaded.Tables[1].ColWidths, (std::vector<int32_t> { 5, 6 }));
    EXPECT_EQ(loaded.Tables[1].Name, "OneRow");
}

TEST(BaseGolden, TitlesOfShortTables)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mb");
    TArrayList base;
    addTable(base, 0, "One", 2, 1);
    base.Tables[0].HasTitles = 1;
    base.Tables[0].ColTitles = { "", "A", "B" };
    base.Tables[0].RowTitles = { "R" };
    SetCellText(base.Lists[0], 0, 0, "x", 2);
    SetCellText(base.Lists[0], 1, 0, "y", 2);
    // Zero rows with titles: the column titles are stored, and there are no row titles.
    addTable(base, 1, "None", 2, 0);
    base.Tables[1].HasTitles = 1;
    base.Tables[1].ColTitles = { "#", "\xC8\xEC\xFF", "Code" };
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("short_titles.mb")));

    TArrayList loaded;
    ASSERT_TRUE(LoadBase(fixture("short_titles.mb"), loaded, ""));
    EXPECT_EQ(loaded.Tables[0].HasTitles, 1);
    EXPECT_EQ(loaded.Tables[0].ColTitles, base.Tables[0].ColTitles);
    EXPECT_EQ(loaded.Tables[0].RowTitles, base.Tables[0].RowTitles);
    EXPECT_EQ(loaded.Tables[1].HasTitles, 1);
    EXPECT_EQ(loaded.Tables[1].ColTitles, base.Tables[1].ColTitles);
    EXPECT_TRUE(loaded.Tables[1].RowTitles.empty());
    EXPECT_EQ(loaded.Tables[1].RowCount, 0);
}

TEST(BaseGolden, DataBlockAndSurplusEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.mb");
    TArrayList base;
    addTable(base, 0, "Pics", 2, 1);
    auto c0 = std::make_unique<TGridObj>();
    c0->CellKind = TCellKind::Memo;
    c0->Hint = "Tag:7";
    auto c1 = std::make_unique<TGridObj>();
    c1->CellKind = TCellKind::Memo;
    c1->Formula = "=A1";
    c1->RelationShipDb = "1;2";
    const unsigned char pic[] = { 0, 1, 2, 3, 4, 5, 6 };
    // Gives cell 1 a data block of seven bytes.
    c1->SetData(pic, 7);
    SetCellObj(base.Lists[0], 0, 0, std::move(c0), "", 2);
    SetCellObj(base.Lists[0], 1, 0, std::move(c1), "pic", 2);
    SetCellText(base.Lists[0], 2, 0, "extra", 2); // beyond CellCount: kept in the text blob
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), qltest::readFileBytes(fixture("data_block.mb")));

    TArrayList loaded;
    ASSERT_TRUE(LoadBase(fixture("data_block.mb"), loaded, ""));
    // The list holds three entries although CellCount is 2; the third has text and no object.
    ASSERT_EQ(loaded.Lists[0]->size(), 3u);
    EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 2), "extra");
    EXPECT_EQ(GetCellObjAt(loaded.Lists[0], 2), nullptr);
    const TGridObj* o = GetCellObjAt(loaded.Lists[0], 1);
    ASSERT_EQ(o->DataSize, 7);
    EXPECT_EQ(std::memcmp(o->Data.get(), pic, 7), 0);
    EXPECT_EQ(GetCellObjAt(loaded.Lists[0], 0)->Hint, "Tag:7");
}

TEST(BaseGolden, HandMadeFilesLoad)
{
    TArrayList merged;
    // A hand-made file whose merged cell reads as {0, 0, 2, 3} with font size 8.
    ASSERT_TRUE(LoadBase(fixture("merge_no_marker.mb"), merged, ""));
    const TGridObj* o = GetCellObjAt(merged.Lists[0], 0);
    EXPECT_EQ(o->MergeRect, (TMergeRect { 0, 0, 2, 3 }));
    ASSERT_TRUE(o->Formating);
    EXPECT_EQ(o->Formating->Fonts.Size, 8);

    TArrayList locked;
    ASSERT_TRUE(LoadBase(fixture("long_edit_password.mb"), locked, ""));
    EXPECT_EQ(locked.ReadOnlyLock, 1);
    // The fixture's longer edit password loads cut to 100 bytes.
    EXPECT_EQ(locked.Password, AnsiString(100, 'p'));
    EXPECT_EQ(GetCellTextAt(locked.Lists[0], 0), "ok");
}

// --- Round trips --------------------------------------------------------------------------------

namespace {

// Fills every format field from the seed, so different seeds give unequal formats; the charset is
// 204 whatever the seed.
TFormating richFormat(int seed)
{
    TFormating f;
    f.Color = 0x10101 * seed;
    f.Fonts.Charset = uint8_t(204);
    f.Fonts.Color = 0x200 + seed;
    f.Fonts.Name = seed % 2 ? "Courier" : "Times";
    f.Fonts.Size = 9 + seed;
    f.Fonts.Style = uint8_t(seed % 16);
    f.VertAlign = 2;
    f.Indent = seed;
    f.Frame = 1;
    f.WrapMode = 1;
    f.HorzAlign = 3;
    for (int i = 0; i < kBorderSides; ++i) {
        f.BorderStyles[size_t(i)] = uint8_t(i % 4);
        f.BorderColors[size_t(i)] = seed * 100 + i;
    }
    return f;
}

TArrayList richBase(uint8_t mode)
{
    TArrayList base;
    base.StorageMode = TStorageMode(mode);
    base.WithFormatting = 1;
    if (mode == 2) {
        // In mode 2 the widths must hold the longest values: "base.mb;T;1;5" is 13 bytes against a
        // link width of 16, and "=5*2" is 4 against a formula width of 20.
        base.DefaultFieldLength = 12;
        base.FontNameLength = 10;
        base.FormatLength = 12;
        base.FormulaLength = 20;
        base.HintLength = 10;
        base.LinkLength = 16;
    }
    addTable(base, 0, "", 3, 2);
    // A non-ASCII name, converted through toAnsi.
    base.Tables[0].Name = toAnsi(u"Главная");
    TTableObj& t = base.Tables[0];
    t.HasTitles = 1;
    t.ColTitles = { "*", "A", "B", "C" };
    t.RowTitles = { "1", "2" };
    t.ColWidths = { 30, 40, 50 };
    t.RowHeights = { 17, 19 };
    t.FieldLengths = { 5, 6, 7 };
    for (int i = 0; i < 6; ++i) {
        auto o = std::make_unique<TGridObj>();
        o->Format = "0.00";
        o->Formula = "=" + std::to_string(i) + "*2";
        // ItemIndex is -1 for cell 0, so a negative value is covered.
        o->ItemIndex = i * 1000 - 1;
        o->Protected = uint8_t(i % 2);
        o->RelationShipDb = "base.mb;T;1;" + std::to_string(i);
        o->RelationShipD = uint8_t(i % 7);
        o->MergeRect = i == 0 ? TMergeRect { 0, 0, 2, 1 } : TMergeRect { -1, -1, -1, -1 };
        // Kinds 3 to 8; cell 4 gets kind 7, which the index test reads as Currency.
        o->CellKind = TCellKind(i + 3);
        o->Hint = "Tag:" + std::to_string(i + 2);
        o->Reserved = i == 5 ? 77 : 0;
        // Seeds 0, 1 and 2 repeat, so cells 0 and 3, 1 and 4, and 2 and 5 hold equal formats,
        // which gives mode 3 shares to write.
        o->Formating = std::make_shared<TFormating>(richFormat(i % 3));
        if (i == 4) {
            const char data[] = "PNGDATA";
            o->SetData(data, 7);
        }
        // The "\n" in each text reads back as "\r\n".
        SetCellObj(base.Lists[0], i % 3, i / 3, std::move(o), "cell " + std::to_string(i) + "\nline", 3);
    }
    addTable(base, 1, "Column", 1, 3); // one column: the row count follows the cells
    for (int r = 0; r < 3; ++r)
        SetCellText(base.Lists[1], 0, r, std::to_string(r * 7), 1);
    // Slot 2 is used but has no list: not written, not counted.
    base.TableCount = 3;
    base.Tables[2].Name = "Empty";
    addTable(base, 3, "Last", 2, 1);
    base.TableCount = 3; // slot 3 lies beyond the count: not written either
    return base;
}

// Compares every stored field of the first cellCount cells. The charset is checked apart, because
// SameFormat leaves it out.
void expectSameCells(const TCellListPtr& a, const TCellListPtr& b, int cellCount, uint8_t mode)
{
    for (int i = 0; i < cellCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetCellTextAt(a, i), GetCellTextAt(b, i));
        const TGridObj* x = GetCellObjAt(a, i);
        const TGridObj* y = GetCellObjAt(b, i);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->Format, y->Format);
        EXPECT_EQ(x->Formula, y->Formula);
        EXPECT_EQ(x->RelationShipDb, y->RelationShipDb);
        EXPECT_EQ(x->Hint, y->Hint);
        EXPECT_EQ(x->ItemIndex, y->ItemIndex);
        EXPECT_EQ(x->Protected, y->Protected);
        EXPECT_EQ(x->RelationShipD, y->RelationShipD);
        EXPECT_EQ(x->CellKind, y->CellKind);
        EXPECT_EQ(x->MergeRect, y->MergeRect);
        ASSERT_EQ(x->DataSize, y->DataSize);
        if (x->DataSize) {
            EXPECT_EQ(std::memcmp(x->Data.get(), y->Data.get(), size_t(x->DataSize)), 0);
        }
        // A shared cell stores no format block, so its own Reserved is not kept.
        if (!(mode == 3 && x->SharedFormat >= 0)) {
            EXPECT_EQ(x->Reserved, y->Reserved);
        }
        ASSERT_TRUE(x->Formating && y->Formating);
        EXPECT_TRUE(SameFormat(*x->Formating, *y->Formating));
        EXPECT_EQ(x->Formating->Fonts.Charset, y->Formating->Fonts.Charset);
    }
}

} // namespace

class BaseRoundTrip : public ::testing::TestWithParam<int> { };

TEST_P(BaseRoundTrip, EveryFieldSurvives)
{
    const uint8_t mode = uint8_t(GetParam());
    QTemporaryDir dir;
    const QString path = dir.filePath("r.mb");
    TArrayList base = richBase(mode);
    // Saved with an index, so the index writer also runs for every mode.
    ASSERT_TRUE(SaveBase(path, base, true));

    TArrayList loaded;
    // Slot 3 is not in the file, so a load that only replaces the slots it reads leaves this name
    // alone.
    loaded.Tables[3].Name = "untouched";
    ASSERT_TRUE(LoadBase(path, loaded, ""));
    EXPECT_EQ(loaded.TableCount, 2); // the slot without a list was not written
    EXPECT_EQ(loaded.StorageMode, TStorageMode(mode));
    EXPECT_EQ(loaded.WithFormatting, 1);
    EXPECT_EQ(loaded.Tables[3].Name, "untouched");
    const TTableObj& a = base.Tables[0];
    const TTableObj& b = loaded.Tables[0];
    EXPECT_EQ(b.Name, a.Name);
    EXPECT_EQ(b.ColCount, 3);
    EXPECT_EQ(b.RowCount, 2);
    EXPECT_EQ(b.CellCount, 6);
    EXPECT_EQ(b.ColTitles, a.ColTitles);
    EXPECT_EQ(b.RowTitles, a.RowTitles);
    EXPECT_EQ(b.ColWidths, a.ColWidths);
    EXPECT_EQ(b.RowHeights, a.RowHeights);
    if (mode == 2) {
        EXPECT_EQ(b.FieldLengths, a.FieldLengths);
    }
    expectSameCells(base.Lists[0], loaded.Lists[0], 6, mode);
    // The "\n" saved in cell 5 reads back as "\r\n".
    EXPECT_EQ(GetCellText(loaded.Lists[0], 2, 1, 3), "cell 5\r\nline");
    EXPECT_EQ(loaded.Tables[1].Name, "Column");
    EXPECT_EQ(loaded.Tables[1].RowCount, 3);
    // Row 2 of the one-column table holds 2 * 7 = 14.
    EXPECT_EQ(GetCellText(loaded.Lists[1], 0, 2, 1), "14");

    // What was read is written again byte for byte.
    const QString again = dir.filePath("again.mb");
    // Saving the loaded base must give the file read, byte for byte, so nothing is lost or added
    // on the way.
    ASSERT_TRUE(SaveBase(again, loaded, true));
    EXPECT_EQ(qltest::readFileBytes(again), qltest::readFileBytes(path));
}

INSTANTIATE_TEST_SUITE_P(StorageModes, BaseRoundTrip, ::testing::Values(1, 2, 3));

TEST(BaseWriter, CellsWithoutFormatsShareTheFirstEqualOne)
{
    TArrayList base;
    base.StorageMode = TStorageMode::SharedFormats;
    base.WithFormatting = 1;
    addTable(base, 0, "T", 4, 1);
    auto own = std::make_unique<TGridObj>();
    own->Formating = std::make_shared<TFormating>(TFormating::Default());
    own->Formating->Fonts.Charset = 204; // charset does not take part in the comparison
    SetCellObj(base.Lists[0], 0, 0, std::make_unique<TGridObj>(), "", 4);
    SetCellObj(base.Lists[0], 1, 0, std::move(own), "", 4);
    // WriteBaseBytes writes into a string; no file is involved.
    std::string bytes;
    // Cell 0 had no format: it gets its own default; cell 1 keeps its own; 2 and 3 share cell 0's.
    ASSERT_TRUE(WriteBaseBytes(base, bytes));
    // Cells 0 and 1 both keep their own format: cell 1 differs from the default only in charset,
    // and still is not made to share.
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 0), -1);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 1), -1);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 2), 0);
    EXPECT_EQ(SharedFormatOf(base.Lists[0], 3), 0);
    // Cells 2 and 3 had no objects; the writer created them as Memo cells.
    EXPECT_EQ(GetCellObjAt(base.Lists[0], 3)->CellKind, TCellKind::Memo);
    EXPECT_EQ(base.Tables[0].TextLength, 0); // the caller's record is not touched
}

TEST(BaseWriter, LimitsKeepEveryWrittenFileReadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("l.mb");

    // A column count below 1 is written so that the reader's "becomes 1" rule reads it.
    for (uint8_t mode : { uint8_t(1), uint8_t(2) }) {
        SCOPED_TRACE(mode);
        TArrayList base;
        base.StorageMode = TStorageMode(mode);
        base.DefaultFieldLength = 4;
        // Zero columns with CellCount 2; the titles, widths and heights are sized for one column.
        addTable(base, 0, "Zero", 0, 2);
        base.Tables[0].CellCount = 2;
        base.Tables[0].HasTitles = 1;
        base.Tables[0].ColTitles = { "corner", "A" };
        base.Tables[0].RowTitles = { "r1", "r2" };
        base.Tables[0].ColWidths = { 10, 20 };
        base.Tables[0].RowHeights = { 5, 6 };
        SetCellText(base.Lists[0], 0, 0, "p", 1);
        SetCellText(base.Lists[0], 0, 1, "q", 1);
        ASSERT_TRUE(SaveBase(path, base, false));
        TArrayList loaded;
        ASSERT_TRUE(LoadBase(path, loaded, ""));
        EXPECT_EQ(loaded.Tables[0].ColCount, 1);
        EXPECT_EQ(loaded.Tables[0].RowCount, 2);
        EXPECT_EQ(loaded.Tables[0].ColTitles, base.Tables[0].ColTitles);
        EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 1), "q");
        if (mode == 2) {
            // In mode 2 the one column read back gets the default width of 4.
            EXPECT_EQ(loaded.Tables[0].FieldLengths, (std::vector<int32_t> { 4 }));
        }
    }

    // An edit password is stored with at most 100 bytes.
    {
        KeyOverrides keys(128);
        TArrayList base = twoByTwo();
        base.ReadOnlyLock = 1;
        // 150 bytes: 100 'a' and then 50 'b', so the cut point shows.
        base.Password = AnsiString(100, 'a') + AnsiString(50, 'b');
        ASSERT_TRUE(SaveBase(path, base, false));
        TArrayList loaded;
        // An edit-locked base with a password is opened with the system key phrase.
        ASSERT_TRUE(LoadBase(path, loaded, systemKeyPhrase()));
        EXPECT_EQ(loaded.Password, AnsiString(100, 'a'));
    }

    // The two saves below must fail and leave this file as it was.
    const std::string before = qltest::readFileBytes(path);
    TArrayList many = twoByTwo();
    // kTableSlots slots filled; a table count of 256 is too large to save, and the save is
    // refused.
    for (int i = 1; i < kTableSlots; ++i)
        addTable(many, i, "t", 1, 1);
    EXPECT_EQ(many.TableCount, 256);
    EXPECT_FALSE(SaveBase(path, many, false));
    TArrayList negative = twoByTwo();
    negative.StorageMode = TStorageMode::FixedLength;
    // A negative width in mode 2 is refused before anything is written.
    negative.HintLength = -1;
    EXPECT_FALSE(SaveBase(path, negative, false));
    EXPECT_EQ(qltest::readFileBytes(path), before);

    // No tables: the header alone, which the reader refuses.
    TArrayList none;
    ASSERT_TRUE(SaveBase(path, none, false));
    // Four header bytes in the order build writes them: mode 1, no lock, zero tables, formatting
    // 0.
    EXPECT_EQ(qltest::readFileBytes(path), std::string("\x01\x00\x00\x00", 4));
    EXPECT_FALSE(LoadBase(path, none, ""));
}

TEST(BaseWriter, TablesOfNoneOrOneRowKeepTheirTitles)
{
    // Such tables used to be written without titles, as tables without titles are, so files
    // of either kind read back: those of the other kind are every untitled table here.
    QTemporaryDir dir;
    const QString path = dir.filePath("short.mb");
    for (const uint8_t mode : { uint8_t(1), uint8_t(2), uint8_t(3) }) {
        for (const int rows : { 0, 1 }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", rows " << rows);
            TArrayList base;
            base.StorageMode = TStorageMode(mode);
            base.WithFormatting = mode == 3 ? 1 : 0;
            base.DefaultFieldLength = 6;
            addTable(base, 0, "Short", 2, rows);
            TTableObj& t = base.Tables[0];
            t.HasTitles = 1;
            t.ColTitles = { "", "\xC8\xEC\xFF", "Code" }; // "Имя" in Windows-1251
            // One row title for each row: none or one.
            t.RowTitles.assign(size_t(rows), "r");
            if (rows == 1) {
                SetCellText(base.Lists[0], 0, 0, "x", 2);
                SetCellText(base.Lists[0], 1, 0, "y", 2);
            }
            addTable(base, 1, "After", 1, 1); // the next table is found where it belongs
            SetCellText(base.Lists[1], 0, 0, "z", 1);
            // With the index, so both writers meet these tables.
            ASSERT_TRUE(SaveBase(path, base, true));

            TArrayList loaded;
            ASSERT_TRUE(LoadBase(path, loaded, ""));
            const TTableObj& l = loaded.Tables[0];
            EXPECT_EQ(l.HasTitles, 1);
            EXPECT_EQ(l.ColTitles, t.ColTitles);
            EXPECT_EQ(l.RowTitles, t.RowTitles);
            EXPECT_EQ(l.RowCount, rows);
            EXPECT_EQ(l.CellCount, 2 * rows);
            if (rows == 1) {
                EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 0), "x");
                EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 1), "y");
            }
            EXPECT_EQ(loaded.Tables[1].Name, "After");
            EXPECT_EQ(GetCellTextAt(loaded.Lists[1], 0), "z");
        }
    }
}

// --- Index file and replacing files ---------------------------------------------------------------

TEST(BaseIndex, DescribesEveryRecordAndText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ix.mb");
    TArrayList base = richBase(2);
    ASSERT_TRUE(SaveBase(path, base, true));
    const QString indexPath = dir.filePath("ix.idx");
    ASSERT_EQ(IndexFileName(path), indexPath);
    const std::string idx = qltest::readFileBytes(indexPath);
    const std::string mb = qltest::readFileBytes(path);

    // 3 bytes, per written table the name and 12, 20 in mode 2, 12 per cell. The slot
    // without a list is not listed, so table numbers agree with the base file's.
    size_t expected = 3 + 20 + 12 * (6 + 3);
    for (int i = 0; i < base.TableCount; ++i)
        if (base.Lists[size_t(i)])
            expected += base.Tables[size_t(i)].Name.size() + 12;
    ASSERT_EQ(idx.size(), expected);
    // The index starts with three fixed header bytes, which hold 2, 1 and 2 for this base.
    EXPECT_EQ(idx[0], 2);
    EXPECT_EQ(idx[1], 1);
    EXPECT_EQ(idx[2], 2);

    auto i32At = [&idx](size_t at) {
        int32_t v;
        std::memcpy(&v, idx.data() + at, 4);
        return v;
    };
    // Cell entries start after the 23-byte header and the table entries. Each table has a block of
    // 4-byte record offsets, one per cell, then 8-byte pairs of text offset and length. For cell 4
    // of table 0, the record offset is at headerEnd + 16 and the text pair at headerEnd + 24 + 32.
    size_t headerEnd = 3 + 20;
    for (int i = 0; i < base.TableCount; ++i)
        if (base.Lists[size_t(i)])
            headerEnd += base.Tables[size_t(i)].Name.size() + 12;
    // Table 0, cell 4: its record parses to the cell, its text entry points at its text.
    const int32_t record = i32At(headerEnd + 4 * 4);
    TGridObj cell;
    // The offset must point at a record that parses back into the cell's fields.
    ASSERT_GT(ReadCellRecord(std::string_view(mb).substr(size_t(record)), base, cell), 0);
    EXPECT_EQ(cell.Formula, "=4*2");
    // Kind 4 + 3, set by richBase.
    EXPECT_EQ(cell.CellKind, TCellKind::Currency);
    const int32_t textOffset = i32At(headerEnd + 6 * 4 + 4 * 8);
    const int32_t textLength = i32At(headerEnd + 6 * 4 + 4 * 8 + 4);
    EXPECT_EQ(mb.substr(size_t(textOffset), size_t(textLength)), "cell 4\nline");
    // Second written table: its blocks follow the first table's 12 x 6 bytes.
    const int32_t secondText = i32At(headerEnd + 12 * 6 + 3 * 4 + 2 * 8);
    EXPECT_EQ(mb.substr(size_t(secondText), 2), "14");

    // Saving without the index removes the old one.
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_FALSE(QFileInfo::exists(indexPath));
    EXPECT_TRUE(strayFiles(dir, { "ix.mb" }).isEmpty()) << strayFiles(dir, { "ix.mb" }).join(',').toStdString();
}

TEST(BaseSave, FailedSaveLeavesOldBaseAndIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.mb");
    TArrayList base = twoByTwo();
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string oldBase = qltest::readFileBytes(path);
    const std::string oldIndex = qltest::readFileBytes(IndexFileName(path));

    // The scratch file cannot be created.
    SetCellText(base.Lists[0], 0, 0, "changed", 2);
    // The hook returns an errno for creating any scratch file named after the base plus ".";
    // returning 0 lets the step go on.
    SetBaseFileFaultHook([&path](BaseFileStep step, const QString& file) {
        return step == BaseFileStep::Create && file.startsWith(path + ".") ? EACCES : 0;
    });
    EXPECT_FALSE(SaveBase(path, base, true));
    // The save fails in the same way without the index.
    EXPECT_FALSE(SaveBase(path, base, false));
    EXPECT_EQ(qltest::readFileBytes(path), oldBase);
    EXPECT_EQ(qltest::readFileBytes(IndexFileName(path)), oldIndex);

    // The index scratch cannot be created: the base is not replaced either.
    SetBaseFileFaultHook([&path](BaseFileStep step, const QString& file) {
        return step == BaseFileStep::Create && file.startsWith(IndexFileName(path) + ".") ? EACCES : 0;
    });
    EXPECT_FALSE(SaveBase(path, base, true));
    EXPECT_EQ(qltest::readFileBytes(path), oldBase);
    EXPECT_EQ(qltest::readFileBytes(IndexFileName(path)), oldIndex);
    // An empty hook turns fault injection off.
    SetBaseFileFaultHook({});

    ASSERT_TRUE(SaveBase(path, base, true));
    EXPECT_NE(qltest::readFileBytes(path), oldBase);
    // The successful save leaves only the base and its index, with no scratch files.
    EXPECT_TRUE(strayFiles(dir, { "keep.mb", "keep.idx" }).isEmpty());
    // A file this process keeps open exclusively can still be read back after the save.
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(path, loaded, ""));
    EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 0), "changed");
}

TEST(BaseLoad, ReplacesSlotsItReadsAndKeepsEarlierTablesOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.mb");
    TArrayList base = twoByTwo();
    addTable(base, 1, "Second", 1, 1);
    SetCellText(base.Lists[1], 0, 0, "s", 1);
    ASSERT_TRUE(SaveBase(path, base, false));
    std::string bytes = qltest::readFileBytes(path);
    // The marker of the second table, found from the end, is damaged, so the load fails at table 1
    // after reading table 0.
    const size_t second = bytes.rfind("ZRD Read");
    bytes[second] = 'X';
    ASSERT_TRUE(qltest::writeFileBytes(path, bytes));

    TArrayList loaded;
    // Slot 0 first holds an unrelated cell, so the test can tell whether it was replaced.
    SetCellText(loaded.Lists[0], 5, 5, "old", 10);
    EXPECT_FALSE(LoadBase(path, loaded, ""));
    ASSERT_TRUE(loaded.Lists[0]);
    // Slot 0 holds the four cells read, although the load as a whole failed.
    EXPECT_EQ(loaded.Lists[0]->size(), 4u); // the old cells were replaced
    EXPECT_EQ(GetCellTextAt(loaded.Lists[0], 0), "a");
}

// --- Enciphered bases -----------------------------------------------------------------------------

class BaseCipherBits : public ::testing::TestWithParam<int> { };

TEST_P(BaseCipherBits, PasswordBase)
{
    const int bits = GetParam();
    KeyOverrides keys(bits);
    QTemporaryDir dir;
    const QString path = dir.filePath("secret.mb");
    TArrayList base = twoByTwo();
    base.Password = "secret";
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string expected
        = qltest::readFileBytes(fixture(bits == 40 ? "two_by_two_secret40.mb" : "two_by_two_secret128.mb"));
    EXPECT_EQ(qltest::readFileBytes(path), expected);
    EXPECT_TRUE(IsEncryptedBase(path));
    EXPECT_TRUE(strayFiles(dir, { "secret.mb", "secret.idx" }).isEmpty());

    // Readable whatever key length is configured now.
    setCipherKeyBitsOverride(bits == 40 ? 128 : 40);
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(path, loaded, "secret"));
    EXPECT_EQ(GetCellText(loaded.Lists[0], 0, 1, 2), "c");
    EXPECT_EQ(loaded.Password, ""); // the header holds no password without the edit lock
    TArrayList wrong;
    // The password differs only in case, and is refused.
    EXPECT_FALSE(LoadBase(path, wrong, "Secret"));
    EXPECT_FALSE(LoadBase(path, wrong, ""));
    // A password does not open a base that is not enciphered.
    EXPECT_FALSE(LoadBase(fixture("two_by_two.mb"), wrong, "secret")); // plain base, with password
    EXPECT_TRUE(strayFiles(dir, { "secret.mb", "secret.idx" }).isEmpty());

    // CryptFile turns it back into the plain file and again into the enciphered one.
    const QString plain = dir.filePath("plain.mb");
    ASSERT_TRUE(CryptFile(path, plain, "secret", false));
    EXPECT_EQ(qltest::readFileBytes(plain), qltest::readFileBytes(fixture("two_by_two.mb")));
    EXPECT_FALSE(IsEncryptedBase(plain));
    setCipherKeyBitsOverride(bits);
    // Source and target are the same file, enciphered in place.
    ASSERT_TRUE(CryptFile(plain, plain, "secret", true));
    EXPECT_EQ(qltest::readFileBytes(plain), expected);
}

TEST_P(BaseCipherBits, EditLockUsesTheSystemKeyPhrase)
{
    KeyOverrides keys(GetParam(), "abcdefghijklmn");
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.mb");
    TArrayList base = twoByTwo();
    base.ReadOnlyLock = 1;
    base.Password = "edit";
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_TRUE(IsEncryptedBase(path));
    TArrayList loaded;
    // The edit password does not open the file; the system key phrase does, and the edit password
    // comes back from the header.
    EXPECT_FALSE(LoadBase(path, loaded, "edit"));
    ASSERT_TRUE(LoadBase(path, loaded, "abcdefghijklmn"));
    EXPECT_EQ(loaded.ReadOnlyLock, 1);
    EXPECT_EQ(loaded.Password, "edit");
    EXPECT_TRUE(strayFiles(dir, { "locked.mb" }).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, BaseCipherBits, ::testing::Values(128, 40));

// A base of several MB is read while the rest of it is still being deciphered: it reads as the
// plain one does, and damage far beyond the key check is still found.
TEST_P(BaseCipherBits, LargeBaseReadsAsThePlainOne)
{
    KeyOverrides keys(GetParam());
    QTemporaryDir dir;
    TArrayList base;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    // 40000 cells with texts of 46 to 50 bytes, so the enciphered file is over 2 MiB.
    addTable(base, 0, "Big", 10, 4000);
    for (int i = 0; i < 40000; ++i) {
        auto o = bareCell();
        o->Formating = std::make_shared<TFormating>(TFormating::Default());
        o->Formating->Color = i % 97;
        SetCellObj(base.Lists[0], i % 10, i / 10, std::move(o), "cell " + std::to_string(i) + std::string(40, 'x'), 10);
    }
    const QString plainPath = dir.filePath("plain.mb");
    const QString secretPath = dir.filePath("secret.mb");
    ASSERT_TRUE(SaveBase(plainPath, base, false));
    base.Password = "large";
    ASSERT_TRUE(SaveBase(secretPath, base, false));
    ASSERT_GT(FileSizeOf(secretPath), 2 << 20);

    TArrayList plain, secret;
    ASSERT_TRUE(LoadBase(plainPath, plain, ""));
    // Held back, the deciphering falls behind the reader, which must wait for it.
    setDecipherPauseForTests(std::chrono::milliseconds(20));
    const BaseFileOutcome loaded = LoadBaseFile(secretPath, secret, "large");
    setDecipherPauseForTests(std::chrono::microseconds(0));
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(secret.Lists[0]->size(), plain.Lists[0]->size());
    // Every seventh cell is compared, which covers the whole file.
    for (size_t i = 0; i < plain.Lists[0]->size(); i += 7) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetCellTextAt(secret.Lists[0], int(i)), GetCellTextAt(plain.Lists[0], int(i)));
        const TGridObj* a = GetCellObjAt(secret.Lists[0], int(i));
        const TGridObj* b = GetCellObjAt(plain.Lists[0], int(i));
        ASSERT_TRUE(a && b && a->Formating && b->Formating);
        EXPECT_EQ(a->Formating->Color, b->Formating->Color);
    }
    TArrayList wrong;
    // A wrong password gives its own reason, not Damaged.
    EXPECT_EQ(LoadBaseFile(secretPath, wrong, "Large").What, BaseFileReason::WrongPassword);

    // Cut near its end: the key fits, the tables do not.
    std::string bytes = qltest::readFileBytes(secretPath);
    // Cutting 3000 bytes leaves the key check at the start whole, so the damage is found only
    // while the tables are read.
    bytes.resize(bytes.size() - 3000);
    const QString cutPath = dir.filePath("cut.mb");
    ASSERT_TRUE(qltest::writeFileBytes(cutPath, bytes));
    TArrayList cut;
    EXPECT_EQ(LoadBaseFile(cutPath, cut, "large").What, BaseFileReason::Damaged);
}

TEST(BaseCipher, EditLockWithoutPasswordIsPlain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lock.mb");
    TArrayList base = twoByTwo();
    base.ReadOnlyLock = 1;
    ASSERT_TRUE(SaveBase(path, base, false));
    EXPECT_FALSE(IsEncryptedBase(path));
    const std::string bytes = qltest::readFileBytes(path);
    // In build's order: mode 1, lock 1, one table, formatting 0, then a password length of 0.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\x01\x01\x00\x00\x00\x00\x00", 8));
    TArrayList loaded;
    loaded.Password = "stale";
    ASSERT_TRUE(LoadBase(path, loaded, ""));
    EXPECT_EQ(loaded.ReadOnlyLock, 1);
    // Loading replaces the stale password with the empty one read.
    EXPECT_EQ(loaded.Password, "");
}

TEST(BaseCipher, IsEncryptedBaseOnShortFilesNeverThrows)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool encrypted;
    } cases[] = {
        { "empty", "", false },
        { "three", "\x01\x00\x01", false },
        { "four", std::string("\x01\x00\x01\x00", 4), true }, // the marker cannot be read
        { "lock_cut", std::string("\x01\x01\x01\x00\x50\x00\x00\x00xx", 10), true },
        { "lock_negative", std::string("\x01\x01\x01\x00\xff\xff\xff\xff", 8), true },
        { "mode2_cut", std::string("\x02\x00\x00\x00\x00", 5), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(qltest::writeFileBytes(path, c.bytes));
        EXPECT_EQ(IsEncryptedBase(path), c.encrypted);
        TArrayList b;
        EXPECT_FALSE(LoadBase(path, b, ""));
    }
    // A missing file, a folder and an unreadable file all count as not enciphered, with a size of
    // 0.
    EXPECT_FALSE(IsEncryptedBase(dir.filePath("missing.mb")));
    EXPECT_FALSE(IsEncryptedBase(fixture("titles.mb")));
    EXPECT_FALSE(IsEncryptedBase(fixture("long_edit_password.mb")));
    EXPECT_TRUE(IsEncryptedBase(fixture("two_by_two_secret40.mb")));
    EXPECT_EQ(FileSizeOf(fixture("two_by_two.mb")), 100);
    EXPECT_EQ(FileSizeOf(dir.filePath("missing.mb")), 0);
    EXPECT_EQ(FileSizeOf(dir.path()), 0);
}

// Modes 1 and 2 store a format with every cell; loading gives equal ones one shared object
// (a charset apart is not equal), and every cell reads the format it was saved with.
TEST(BaseLoad, EqualFormatsAreSharedOnLoad)
{
    for (const TStorageMode mode : { TStorageMode::Ordinary, TStorageMode::FixedLength }) {
        SCOPED_TRACE(int(mode));
        QTemporaryDir dir;
        const QString path = dir.filePath("f.mb");
        TArrayList base;
        base.StorageMode = mode;
        base.WithFormatting = 1;
        base.DefaultFieldLength = 8;
        addTable(base, 0, "Formats", 4, 1);
        // Each cell gets a default format with only the color and charset set.
        const auto withFormat = [](int32_t color, uint8_t charset) {
            auto o = bareCell();
            o->Formating = std::make_shared<TFormating>(TFormating::Default());
            o->Formating->Color = color;
            o->Formating->Fonts.Charset = charset;
            return o;
        };
        SetCellObj(base.Lists[0], 0, 0, withFormat(0xFF, 1), "a", 4);
        SetCellObj(base.Lists[0], 1, 0, withFormat(0xFF, 1), "b", 4);
        SetCellObj(base.Lists[0], 2, 0, withFormat(0xFF00, 1), "c", 4);
        SetCellObj(base.Lists[0], 3, 0, withFormat(0xFF, 204), "d", 4);
        ASSERT_TRUE(SaveBase(path, base, false));

        TArrayList loaded;
        ASSERT_TRUE(LoadBase(path, loaded, ""));
        const auto format = [&](int col) { return GetCellObjAt(loaded.Lists[0], col)->Formating; };
        for (int col = 0; col < 4; ++col)
            ASSERT_TRUE(format(col)) << col;
        // Cells 0 and 1 are equal and share one object after loading.
        EXPECT_EQ(format(0).get(), format(1).get());
        EXPECT_NE(format(0).get(), format(2).get());
        // Cell 3 differs from cell 0 only in charset, and still gets its own object.
        EXPECT_NE(format(0).get(), format(3).get());
        EXPECT_EQ(format(1)->Color, 0xFF);
        EXPECT_EQ(format(2)->Color, 0xFF00);
        EXPECT_EQ(format(3)->Color, 0xFF);
        EXPECT_EQ(format(3)->Fonts.Charset, 204);
        EXPECT_EQ(format(0)->Fonts.Charset, 1);
        // Saved again, the bytes are those of the first save.
        const QString again = dir.filePath("g.mb");
        ASSERT_TRUE(SaveBase(again, loaded, false));
        EXPECT_EQ(qltest::readFileBytes(again), qltest::readFileBytes(path));
    }
}
