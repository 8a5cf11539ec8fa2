/*
 * Tests the cell-list helpers of TableFunc. PackedText behaves as a string. PutCell and the
 * SetCell forms grow a list and keep or replace text and objects. Line breaks are stored as LF and
 * read back as CRLF. Readers on absent lists return empty values. Cells share a format by pointing
 * at an owner's index, and ShareEqualFormats joins equal formats. Lookups find tables and lists by
 * name or number and cells by text, with column wrapping. ClearBase and PadText are checked last.
 */
#include "TableFunc.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

std::unique_ptr<TGridObj> objWithFormat(int32_t color)
{
    // Each call makes a fresh format, so two objects of one colour hold equal but separate
    // formats.
    auto o = std::make_unique<TGridObj>();
    o->Formating = std::make_shared<TFormating>(TFormating::Default());
    o->Formating->Color = color;
    return o;
}

} // namespace

TEST(PackedText, BehavesLikeAString)
{
    PackedText t;
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(t.size(), 0u);
    EXPECT_EQ(t.view(), "");
    t = "=SUM(1;2)";
    EXPECT_EQ(t, "=SUM(1;2)");
    AnsiString s = t;
    EXPECT_EQ(s, "=SUM(1;2)");
    PackedText copy = t;
    t = std::string_view();
    EXPECT_TRUE(t.empty());
    // The copy keeps its text after the original is emptied.
    EXPECT_EQ(copy.str(), "=SUM(1;2)");
    PackedText moved = std::move(copy);
    EXPECT_EQ(moved.size(), 9u);
    // A zero byte inside the text is kept: the size stays 3.
    const std::string withZero("a\0b", 3);
    moved = withZero;
    EXPECT_EQ(moved.str(), withZero);
}

TEST(CellList, PutCellGrowsListAndStoresTextAndObject)
{
    TCellListPtr list;
    // Putting at index 2 creates the missing list and fills it up to three entries.
    PutCell(list, 2, "x", false, false, nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u);
    auto obj = std::make_unique<TGridObj>();
    TGridObj* raw = obj.get();
    PutCell(list, 10, "ten", false, false, std::move(obj));
    ASSERT_EQ(list->size(), 11u);
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ((*list)[size_t(i)].Text, "");
        EXPECT_EQ((*list)[size_t(i)].Object, nullptr);
    }
    EXPECT_EQ((*list)[10].Text, "ten");
    EXPECT_EQ(GetCellObjAt(list, 10), raw);
    // A negative index is ignored and the list keeps its size.
    PutCell(list, -1, "neg", true, true, nullptr); // ignored
    EXPECT_EQ(list->size(), 11u);
}

TEST(CellList, SetCellVariantsKeepOrReplace)
{
    TCellListPtr list;
    SetCell(list, 1, 1, objWithFormat(5), "old", 3); // index 4
    TGridObj* first = GetCellObj(list, 1, 1, 3);
    ASSERT_NE(first, nullptr);

    // A null object with empty text leaves the cell unchanged.
    SetCell(list, 1, 1, nullptr, "", 3); // nothing changes
    EXPECT_EQ(GetCellText(list, 1, 1, 3), "old");
    EXPECT_EQ(GetCellObj(list, 1, 1, 3), first);

    SetCellText(list, 1, 1, "", 3); // empties the text, keeps the object
    EXPECT_EQ(GetCellText(list, 1, 1, 3), "");
    EXPECT_EQ(GetCellObj(list, 1, 1, 3), first);

    SetCellObj(list, 1, 1, nullptr, "new", 3); // removes the object
    EXPECT_EQ(GetCellText(list, 1, 1, 3), "new");
    EXPECT_EQ(GetCellObj(list, 1, 1, 3), nullptr);
}

TEST(CellList, LineBreaksAreStoredAsLfAndReadAsCrLf)
{
    TCellListPtr list;
    SetCellText(list, 0, 0, "one\r\ntwo\r\n", 1);
    // CRs are dropped when stored.
    EXPECT_EQ((*list)[0].Text, "one\ntwo\n");
    EXPECT_EQ(GetCellTextAt(list, 0), "one\r\ntwo\r\n");
    EXPECT_EQ(RemoveCR("a\rb\r"), "ab");
    EXPECT_EQ(LFToCRLF("a\nb"), "a\r\nb");
}

TEST(CellList, ReadersOnMissingListOrEntry)
{
    TCellListPtr none;
    EXPECT_EQ(GetCellText(none, 0, 0, 1), "");
    EXPECT_EQ(GetCellObjAt(none, 0), nullptr);
    EXPECT_EQ(SharedFormatOf(none, 0), 0);
    TCellListPtr list;
    SetCellText(list, 0, 0, "a", 1);
    // Index 1 equals the entry count of this one-entry list.
    EXPECT_EQ(GetCellObjAt(list, 1), nullptr); // at the entry count
    EXPECT_EQ(GetCellObjAt(list, 0), nullptr); // entry without object
    EXPECT_EQ(SharedFormatOf(list, 0), 0);
    EXPECT_EQ(GetCellTextAt(list, 5), "");
}

TEST(CellList, SharedCellSeesTheOwnersFormat)
{
    TCellListPtr list;
    PutCell(list, 0, "", true, false, objWithFormat(0x112233));
    auto shared = std::make_unique<TGridObj>();
    shared->SharedFormat = 0;
    PutCell(list, 1, "", true, false, std::move(shared));
    EXPECT_EQ(SharedFormatOf(list, 0), -1);
    // SharedFormatOf gives -1 for a cell owning its format and the owner's index for a sharer.
    EXPECT_EQ(SharedFormatOf(list, 1), 0);
    TGridObj* cell = GetCellObjAt(list, 1);
    ASSERT_TRUE(cell->Formating);
    // The sharer is handed the owner's format pointer itself, not a copy.
    EXPECT_EQ(cell->Formating.get(), (*list)[0].Object->Formating.get());

    // The owner's replacement leaves the sharer with a valid (old) format, never a dangling one.
    PutCell(list, 0, "", true, false, nullptr);
    TGridObj* again = GetCellObjAt(list, 1);
    ASSERT_TRUE(again->Formating);
    EXPECT_EQ(again->Formating->Color, 0x112233);

    // A clone owns a copy of the format: SharedFormat -1, another pointer, an equal format.
    auto clone = again->Clone();
    EXPECT_EQ(clone->SharedFormat, -1);
    ASSERT_TRUE(clone->Formating);
    EXPECT_NE(clone->Formating.get(), again->Formating.get());
    EXPECT_TRUE(SameFormat(*clone->Formating, *again->Formating));
}

TEST(Formats, FindEqualFormatSkipsSharedAndBareCellsAndIgnoresCharset)
{
    TCellListPtr list;
    PutCell(list, 0, "", true, false, nullptr); // no object
    PutCell(list, 1, "", true, false, std::make_unique<TGridObj>()); // object without format
    auto sharer = objWithFormat(7);
    sharer->SharedFormat = 3;
    PutCell(list, 2, "", true, false, std::move(sharer)); // shared: its pointer is not its own
    PutCell(list, 3, "", true, false, objWithFormat(7));

    TFormating wanted = TFormating::Default();
    wanted.Color = 7;
    wanted.Fonts.Charset = 204;
    // Only entries below n are searched. With n = 4 the owner at 3 matches, and charset 204 is
    // ignored. With n = 3 nothing does: entries 0 and 1 have no format and entry 2 is a sharer and
    // is skipped.
    EXPECT_EQ(FindEqualFormat(list, wanted, 4), 3);
    EXPECT_EQ(FindEqualFormat(list, wanted, 3), -1);
    wanted.Fonts.Name = "arial"; // names compare exactly
    EXPECT_EQ(FindEqualFormat(list, wanted, 4), -1);

    TFormating a = TFormating::Default();
    TFormating b = a;
    b.BorderColors[7] = 1;
    // A border colour difference alone makes formats unequal.
    EXPECT_FALSE(SameFormat(a, b));
}

TEST(Formats, ShareEqualFormatsJoinsOwnersAndLeavesNoSharerPointingAtASharer)
{
    // 0: red, 1: red (joins 0), 2: shares 1 (must follow it to 0), 3: blue, 4: shares 3,
    // 5: red beyond the count (left alone), 6: shares 1 beyond the count (follows too).
    TCellListPtr list;
    PutCell(list, 0, "", true, false, objWithFormat(1));
    PutCell(list, 1, "", true, false, objWithFormat(1));
    auto sharer = std::make_unique<TGridObj>();
    sharer->SharedFormat = 1;
    PutCell(list, 2, "", true, false, std::move(sharer));
    PutCell(list, 3, "", true, false, objWithFormat(2));
    sharer = std::make_unique<TGridObj>();
    sharer->SharedFormat = 3;
    PutCell(list, 4, "", true, false, std::move(sharer));
    PutCell(list, 5, "", true, false, objWithFormat(1));
    sharer = std::make_unique<TGridObj>();
    sharer->SharedFormat = 1;
    PutCell(list, 6, "", true, false, std::move(sharer));
    const TFormating* blue = (*list)[3].Object->Formating.get();

    // With count 5, only entries below 5 can become sharers. Entry 1 (red, equal to 0) then shares
    // 0, and entry 2 follows 1 to 0. Red entry 5 stays an owner, while sharer 6 is still
    // redirected from 1 to 0.
    ShareEqualFormats(*list, 5);

    const int expected[] = { -1, 0, 0, -1, 3, -1, 0 };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*list)[size_t(i)].Object->SharedFormat, expected[i]);
        const TGridObj& obj = *(*list)[size_t(i)].Object;
        if (obj.SharedFormat >= 0) {
            const TGridObj& owner = *(*list)[size_t(obj.SharedFormat)].Object;
            EXPECT_EQ(owner.SharedFormat, -1) << "a sharer points at a cell that owns its format";
            EXPECT_TRUE(owner.Formating);
        }
    }
    EXPECT_EQ((*list)[3].Object->Formating.get(), blue) << "an owner keeps its format";
    // The joined entry keeps a format of its colour.
    EXPECT_EQ((*list)[1].Object->Formating->Color, 1);
}

TEST(Search, TableAndListIndexByNameOrNumber)
{
    TArrayList base;
    InitBase(base);
    // After InitBase no table exists, so no name is found.
    EXPECT_EQ(FindTableIndex(base, "Sheet"), -1);
    base.TableCount = 1;
    base.Tables[0].Name = toAnsi(u"Привет");
    EXPECT_EQ(FindTableIndex(base, "2"), 2); // a number is taken as it is
    // A leading $ reads the number as hexadecimal: $10 gives 16.
    EXPECT_EQ(FindTableIndex(base, "$10"), 16);
    // Names compare without case, Cyrillic letters included.
    EXPECT_EQ(FindTableIndex(base, toAnsi(u"ПРИВЕТ")), 0);
    EXPECT_EQ(FindTableIndex(base, "Other"), -1);
    std::vector<AnsiString> names { "alpha", "Beta" };
    EXPECT_EQ(FindListIndex(names, "BETA"), 1);
    // A number comes back as it is, even a negative one, while "12x" is neither a number nor a
    // name.
    EXPECT_EQ(FindListIndex(names, "-3"), -3);
    EXPECT_EQ(FindListIndex(names, "12x"), -1);
}

TEST(Search, FindCellTextAndContaining)
{
    TCellListPtr list;
    const char* texts[] = { "a", "Bob", "c", "bob", "x", "Lobster" };
    for (int i = 0; i < 6; ++i)
        SetCellText(list, i, 0, texts[i], 100);
    int index = -1;
    // The search starts at index 2, so "Bob" at 1 is skipped and "bob" at 3 matches without regard
    // to case.
    EXPECT_TRUE(FindCellText(list, "BOB", 2, index));
    EXPECT_EQ(index, 3);
    // Starting at 6, past the last entry, finds nothing.
    EXPECT_FALSE(FindCellText(list, "BOB", 6, index));

    // Three columns: from (2, 0), which misses, the scan next looks at (0, 1).
    int col = -1, row = -1;
    // The texts sit at entries 0 to 5, since each is put in row 0 of 100 columns. Read as three
    // columns, (2, 0) is entry 2 "c", and the next entry, 3, is (0, 1).
    EXPECT_TRUE(FindCellContaining(list, "OB", 2, 0, 3, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1);
    // (1, 1) is entry 4 "x"; the next, entry 5 "Lobster", is (2, 1).
    EXPECT_TRUE(FindCellContaining(list, "ster", 1, 1, 3, col, row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 1);
    // An empty text matches nothing.
    EXPECT_FALSE(FindCellContaining(list, "", 0, 0, 3, col, row));
    EXPECT_FALSE(FindCellContaining(list, "a", 0, 2, 3, col, row)); // beyond the last entry
    // One column: the row counts entries.
    EXPECT_TRUE(FindCellContaining(list, "lob", 0, 0, 1, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 5);

    // Column 2 is the last of three, so the next position wraps to column 0 and row 4 becomes 5;
    // from column 1 the row stays 4.
    EXPECT_EQ(NextColWrap(2, 4, 3), 0);
    EXPECT_EQ(NextRowWrap(2, 4, 3), 5);
    EXPECT_EQ(NextColWrap(1, 4, 3), 2);
    EXPECT_EQ(NextRowWrap(1, 4, 3), 4);
}

TEST(BaseRecord, InitAndClearKeepShapeButDropCells)
{
    TArrayList base;
    base.StorageMode = TStorageMode::FixedLength;
    base.DefaultFieldLength = 9;
    base.TableCount = 2;
    base.Password = "x";
    base.ReadOnlyLock = 1;
    base.Tables[1].ColWidths = { 10, 20 };
    base.Tables[1].Name = "T";
    base.Tables[1].CellCount = 4;
    SetCellText(base.Lists[1], 0, 0, "a", 1);
    TArrayList copy = base; // shares the lists
    // ClearBase drops the cells, password, lock, names and counts, but keeps the storage mode,
    // default field length and column widths.
    ClearBase(base);
    EXPECT_EQ(base.TableCount, 0);
    EXPECT_EQ(base.Password, "");
    EXPECT_EQ(base.ReadOnlyLock, 0);
    EXPECT_FALSE(base.Lists[1]);
    EXPECT_EQ(base.Tables[1].Name, "");
    EXPECT_EQ(base.Tables[1].CellCount, 0);
    EXPECT_EQ(base.StorageMode, TStorageMode::FixedLength);
    EXPECT_EQ(base.DefaultFieldLength, 9);
    EXPECT_EQ(base.Tables[1].ColWidths, (std::vector<int32_t> { 10, 20 }));
    // Clearing released only the base's own hold on the list; the copy's list stays valid.
    ASSERT_TRUE(copy.Lists[1]); // the copy's list stays valid
    EXPECT_EQ(GetCellTextAt(copy.Lists[1], 0), "a");
}

TEST(BaseFile, PadTextCutsOrPads)
{
    // Longer texts are cut to the width, shorter ones padded with spaces, and a zero or negative
    // width gives an empty text.
    EXPECT_EQ(PadText("abcdef", 3), "abc");
    EXPECT_EQ(PadText("ab", 4), "ab  ");
    EXPECT_EQ(PadText("ab", 0), "");
    EXPECT_EQ(PadText("ab", -2), "");
}
