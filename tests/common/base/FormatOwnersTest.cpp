#include "FormatOwners.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

std::unique_ptr<TGridObj> ownerOf(int32_t color, uint8_t charset = 1, const char* font = "Arial")
{
    auto o = std::make_unique<TGridObj>();
    o->Formating = std::make_shared<TFormating>(TFormating::Default());
    o->Formating->Color = color;
    o->Formating->Fonts.Charset = charset;
    o->Formating->Fonts.Name = font;
    return o;
}

// Entries of every sort a stored list has: none, bare objects, sharers (whose pointer is another
// cell's), owners whose formats recur far apart, and equal formats that differ in character set
// only (equal for sharing).
TCellListPtr mixedList()
{
    TCellListPtr list;
    const int32_t colors[] = { 5, 7, 5, 9, 7, 11, 9, 5, 13, 11 };
    for (int i = 0; i < 60; ++i) {
        std::unique_ptr<TGridObj> obj;
        switch (i % 6) {
        case 0:
            break; // no object
        case 1:
            obj = std::make_unique<TGridObj>();
            break;
        case 2:
            obj = ownerOf(colors[size_t(i / 6)]);
            obj->SharedFormat = 0; // a sharer carries its owner's pointer, never compared
            break;
        case 3:
            obj = ownerOf(colors[size_t(i / 6)], uint8_t(i));
            break;
        case 4:
            obj = ownerOf(colors[size_t((i / 6 + 3) % 10)], 1, i % 12 == 4 ? "arial" : "Arial");
            break;
        default:
            obj = ownerOf(1000 + i);
            break;
        }
        PutCell(list, i, "", true, false, std::move(obj));
    }
    return list;
}

} // namespace

TEST(Formats, FormatOwnersFindBelowAnswersAsTheScanFromTheStartDoes)
{
    const TCellListPtr list = mixedList();
    std::vector<TFormating> wanted;
    for (int32_t color : { 5, 7, 9, 11, 13, 1005, 1059, 42 })
        for (const char* font : { "Arial", "arial" }) {
            TFormating f = TFormating::Default();
            f.Color = color;
            f.Fonts.Name = font;
            f.Fonts.Charset = 204; // ignored, as sharing ignores it
            wanted.push_back(f);
        }
    // In index order, as a store reaches them, and beyond the list's end.
    TFormatOwners owners;
    int found = 0;
    for (int n = 0; n <= int(list->size()) + 3; ++n)
        for (size_t w = 0; w < wanted.size(); ++w) {
            SCOPED_TRACE(testing::Message() << "n " << n << ", format " << w);
            const int expected = FindEqualFormat(list, wanted[w], n);
            EXPECT_EQ(owners.FindBelow(*list, wanted[w], n), expected);
            found += expected >= 0;
        }
    EXPECT_GT(found, 100); // the table finds owners, not only misses
    // Asked below what was taken already: owners at or beyond n do not count.
    for (int n : { 0, 4, 10, 23, 40 })
        for (size_t w = 0; w < wanted.size(); ++w) {
            SCOPED_TRACE(testing::Message() << "again n " << n << ", format " << w);
            EXPECT_EQ(owners.FindBelow(*list, wanted[w], n), FindEqualFormat(list, wanted[w], n));
        }
}

TEST(Formats, FormatOwnersKeepTheFirstOwnerOfEqualFormats)
{
    TFormating red = TFormating::Default();
    red.Color = 0xFF;
    TFormating redOtherCharset = red;
    redOtherCharset.Fonts.Charset = 204;
    TFormating redBordered = red;
    redBordered.BorderStyles[6] = 1; // a diagonal
    TFormating redBorderColour = red;
    redBorderColour.BorderColors[7] = 0x10;

    TFormatOwners owners;
    EXPECT_EQ(owners.Owner(red), -1);
    EXPECT_EQ(owners.Add(&red, 4), std::make_pair(4, true));
    EXPECT_EQ(owners.Add(&redOtherCharset, 2), std::make_pair(4, false));
    EXPECT_EQ(owners.Add(&redBordered, 9), std::make_pair(9, true));
    EXPECT_EQ(owners.Add(&redBorderColour, 11), std::make_pair(11, true));
    EXPECT_EQ(owners.Owner(redOtherCharset), 4);
    EXPECT_EQ(owners.Owner(redBordered), 9);
    EXPECT_EQ(owners.Owner(TFormating::Default()), -1);
}
