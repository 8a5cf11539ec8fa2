// A whole sheet stored back into its table agrees, cell for cell, with the same sheet stored
// one cell at a time through GridObjFromSheetCell: the texts, every attribute, the data blocks
// and which cells own and which share their formats, and the bytes a save writes.
#include "SheetTransfer.h"
#include "TestImages.h"

#include "XLPictures.h"
#include "XLSheet.h"
#include "XLValues.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace ql;

namespace {

constexpr int kStoreCols = 6;
constexpr int kStoreRows = 30;

// A fixed sequence of numbers: both sheets of a case are built from the same one.
class Lcg {
public:
    explicit Lcg(uint32_t seed)
        : m_state(seed)
    {
    }
    uint32_t next(uint32_t below)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % below;
    }

private:
    uint32_t m_state;
};

std::string PngData()
{
    const QByteArray bytes = qltest::pngBytes(2, 2, Qt::blue);
    return PictureData("TPNGObject", std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The table as stored before the sheet shows it: texts, a memo cell with a data block of
// another kind and a reserved field, a picture, an own format and a cell that shares it.
TArrayList StoredTable(uint8_t mode, bool formatting)
{
    TArrayList base;
    base.TableCount = 1;
    base.StorageMode = TStorageMode(mode);
    base.WithFormatting = formatting ? 1 : 0;
    base.DefaultFieldLength = 8;
    TTableObj& t = base.Tables[0];
    t.Name = "T";
    t.ColCount = kStoreCols;
    t.RowCount = kStoreRows;
    t.CellCount = kStoreCols * kStoreRows;
    base.Lists[0] = std::make_shared<TCellList>();
    for (int i = 0; i < t.CellCount; ++i)
        PutCell(base.Lists[0], i, "c" + std::to_string(i), false, true, nullptr);
    auto memo = std::make_unique<TGridObj>();
    memo->CellKind = TCellKind::Memo;
    memo->MergeRect = { -1, -1, -1, -1 };
    memo->SetData("block", 5);
    memo->Reserved = 7;
    auto format = std::make_shared<TFormating>(TFormating::Default());
    format->Color = 0x336699;
    memo->Formating = format;
    PutCell(base.Lists[0], 3, "memo", true, true, std::move(memo));
    auto sharer = std::make_unique<TGridObj>();
    sharer->CellKind = TCellKind::Memo;
    sharer->MergeRect = { -1, -1, -1, -1 };
    sharer->SharedFormat = 3;
    PutCell(base.Lists[0], 9, "sharer", true, true, std::move(sharer));
    auto picture = std::make_unique<TGridObj>();
    picture->CellKind = TCellKind::Picture;
    picture->MergeRect = { -1, -1, -1, -1 };
    const std::string png = PngData();
    picture->SetData(png.data(), int32_t(png.size()));
    PutCell(base.Lists[0], 14, "", true, true, std::move(picture));
    return base;
}

void ShowStored(TArrayList& base, TXLSheet& sheet)
{
    const TTableObj& table = base.Tables[0];
    LoadTableToSheet(base, 0, base.Lists[0], table, sheet);
    for (int r = 0; r < table.RowCount; ++r)
        for (int c = 0; c < table.ColCount; ++c) {
            ApplyGridObjToSheet(base, 0, GetCellObj(base.Lists[0], c, r, table.ColCount), sheet, c, r);
            if (IsCovered(sheet, c, r))
                continue;
            TXLCell* cell = sheet.GetCell(c, r);
            cell->SetAsString(GetCellText(base.Lists[0], c, r, table.ColCount));
            cell->SetFilled(true);
        }
}

// What a user does to the shown table: kinds, colours from a palette wider than any small
// cache, lines, fonts changed in place, texts with line breaks, hints, formulas, format texts,
// protection, merged ranges, and cells left unfilled.
void EditSheet(TXLSheet& sheet, Lcg& rng)
{
    const TCellKind kinds[] = { TCellKind::PickList, TCellKind::Memo, TCellKind::ComboBox, TCellKind::Integer,
        TCellKind::Double, TCellKind::Currency, TCellKind::DateTime, TCellKind::DatePickList, TCellKind::Boolean,
        TCellKind::Url };
    for (int r = 0; r < kStoreRows; ++r)
        for (int c = 0; c < kStoreCols; ++c) {
            // The picture stays one; a covered position has no cell of its own.
            if (c + r * kStoreCols == 14 || IsCovered(sheet, c, r))
                continue;
            if (rng.next(4) == 0)
                ApplyCellKind(sheet, c, r, kinds[rng.next(std::size(kinds))]);
        }
    const TColor common[] = { 0xFFFFFF, 0xF4F4F4, 0x00FF00 };
    for (int r = 0; r < kStoreRows; ++r)
        for (int c = 0; c < kStoreCols; ++c) {
            TXLCell* cell = sheet.GetCell(c, r);
            cell->SetColor(rng.next(3) == 0 ? TColor(0x100000 + rng.next(90)) : common[rng.next(3)]);
            if (rng.next(3) == 0)
                cell->SetLine(TXLSide(rng.next(4)), XLLine(TColor(0x808080 + rng.next(3)), uint8_t(1 + rng.next(3))));
            if (rng.next(8) == 0)
                cell->GetFont()->SetSize(int(9 + rng.next(3)));
            if (rng.next(10) == 0)
                cell->SetHint("hint " + std::to_string(rng.next(5)));
            if (rng.next(10) == 0)
                cell->SetFormula("=A" + std::to_string(rng.next(9)));
            if (rng.next(10) == 0)
                cell->SetFormat("0.00");
            if (rng.next(12) == 0)
                cell->SetStyles(TXLCellStyles { csProtect });
            if (rng.next(15) == 0 && cell->GetCellClass() == &XLCellClasses::TXLCStrings)
                cell->SetAsString("two\r\nlines");
            if (rng.next(6) == 0)
                cell->SetFilled(false);
        }
    // Ranges on rows of their own, so that none overlaps another.
    for (int r = 1; r + 1 < kStoreRows; r += 7) {
        const int c = int(rng.next(kStoreCols - 1));
        sheet.GetCell(c, r)->SetRect(TXLRect(c, r, c + 2, r + 2));
    }
}

// The store of a sheet one cell at a time, each format looked for from the list's start.
void StoreCellByCell(bool onlyFilled, const TArrayList& base, TCellListPtr& list,
    const std::vector<int32_t>& fieldLengths, TXLSheet& sheet)
{
    const int cols = sheet.ColCount();
    for (int r = 0; r < sheet.RowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            TXLCell* cell = sheet.FindCell(c, r);
            const bool covered = IsCovered(sheet, c, r);
            if (onlyFilled && (covered || !cell || !cell->Filled()))
                continue;
            const int index = c + r * cols;
            std::unique_ptr<TGridObj> obj
                = GridObjFromSheetCell(list, sheet, c, r, base.WithFormatting != 0, base.StorageMode);
            if (const TGridObj* old = GetCellObjAt(list, index)) {
                if (obj->DataSize == 0 && obj->CellKind != TCellKind::Picture && old->DataSize > 0 && old->Data)
                    obj->SetData(old->Data.get(), old->DataSize);
                obj->Reserved = old->Reserved;
            }
            AnsiString text = covered ? AnsiString() : sheet.GetCell(c, r)->GetAsString();
            if (base.StorageMode == TStorageMode::FixedLength)
                text = FittedFieldText(text, fieldLengths[size_t(c)]);
            PutCell(list, index, text, true, true, std::move(obj));
        }
}

void ExpectSameEntries(const TCellList& got, const TCellList& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].Text, want[i].Text);
        const TGridObj* g = got[i].Object.get();
        const TGridObj* w = want[i].Object.get();
        ASSERT_EQ(g == nullptr, w == nullptr);
        if (!g)
            continue;
        EXPECT_EQ(g->CellKind, w->CellKind);
        EXPECT_EQ(g->Format, w->Format);
        EXPECT_EQ(g->Formula, w->Formula);
        EXPECT_EQ(g->RelationShipDb, w->RelationShipDb);
        EXPECT_EQ(g->RelationShipD, w->RelationShipD);
        EXPECT_EQ(g->Hint, w->Hint);
        EXPECT_EQ(g->ItemIndex, w->ItemIndex);
        EXPECT_EQ(g->Protected, w->Protected);
        EXPECT_EQ(g->MergeRect, w->MergeRect);
        EXPECT_EQ(g->Reserved, w->Reserved);
        ASSERT_EQ(g->DataSize, w->DataSize);
        ASSERT_EQ(g->Data == nullptr, w->Data == nullptr);
        if (g->Data) {
            EXPECT_EQ(std::memcmp(g->Data.get(), w->Data.get(), size_t(g->DataSize)), 0);
        }
        EXPECT_EQ(g->SharedFormat, w->SharedFormat);
        // A cell that shares holds no format of its own until it is read.
        ASSERT_EQ(g->Formating == nullptr, w->Formating == nullptr);
        if (g->Formating) {
            EXPECT_TRUE(SameFormat(*g->Formating, *w->Formating));
            EXPECT_EQ(g->Formating->Fonts.Charset, w->Formating->Fonts.Charset);
        }
    }
}

struct StoreCase {
    const char* name;
    uint8_t mode;
    bool formatting;
    bool onlyFilled;
};

} // namespace

TEST(SheetStore, WholeSheetAgreesWithCellByCell)
{
    const StoreCase cases[] = {
        { "ordinary", 1, true, false },
        { "ordinary, only filled", 1, true, true },
        { "ordinary without formats", 1, false, false },
        { "fixed lengths", 2, true, false },
        { "fixed lengths, only filled", 2, true, true },
        { "shared formats", 3, true, false },
        { "shared formats, only filled", 3, true, true },
        { "shared formats without formats", 3, false, true },
    };
    for (const StoreCase& k : cases) {
        SCOPED_TRACE(k.name);
        for (const uint32_t seed : { 1u, 2u, 3u }) {
            SCOPED_TRACE(seed);
            TArrayList stored = StoredTable(k.mode, k.formatting);
            TArrayList byCell = StoredTable(k.mode, k.formatting);
            TXLSheet storedSheet;
            TXLSheet byCellSheet;
            Lcg storedRng(seed);
            Lcg byCellRng(seed);
            ShowStored(stored, storedSheet);
            ShowStored(byCell, byCellSheet);
            // Stored twice: the second store writes over objects the first one made, some of
            // which own a format that others share.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                EditSheet(storedSheet, storedRng);
                EditSheet(byCellSheet, byCellRng);
                StoreSheetToTable(k.onlyFilled, stored, stored.Lists[0], stored.Tables[0], "T", storedSheet);
                StoreCellByCell(k.onlyFilled, byCell, byCell.Lists[0], stored.Tables[0].FieldLengths, byCellSheet);
                ExpectSameEntries(*stored.Lists[0], *byCell.Lists[0]);
            }
            // The cell-by-cell store leaves the table's shape as it was.
            byCell.Tables[0] = stored.Tables[0];
            std::string storedBytes;
            std::string byCellBytes;
            ASSERT_TRUE(WriteBaseBytes(stored, storedBytes));
            ASSERT_TRUE(WriteBaseBytes(byCell, byCellBytes));
            EXPECT_EQ(storedBytes, byCellBytes);
        }
    }
}
