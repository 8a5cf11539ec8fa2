#include "QuickCell.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace ql;

namespace {

void addTable(TArrayList& base, int slot, const char* name, int cols, int rows)
{
    base.Tables[size_t(slot)].Name = name;
    base.Tables[size_t(slot)].ColCount = cols;
    base.Tables[size_t(slot)].RowCount = rows;
    base.Tables[size_t(slot)].CellCount = cols * rows;
    base.Lists[size_t(slot)] = std::make_shared<TCellList>();
    base.TableCount = std::max(base.TableCount, slot + 1);
}

constexpr int kFieldLength = 10;

// Two tables of different cell counts (4 x 3 and 3 x 5) with formulas, hints, merges,
// formats (shared in mode 3) and a line break. In mode 2 the texts are padded to the
// field length, as the editor stores them.
TArrayList sample(uint8_t mode)
{
    TArrayList base;
    base.StorageMode = TStorageMode(mode);
    base.WithFormatting = 1;
    if (mode == 2) {
        base.DefaultFieldLength = kFieldLength;
        base.FontNameLength = 12;
        base.FormatLength = 6;
        base.FormulaLength = 10;
        base.HintLength = 8;
        base.LinkLength = 16;
    }
    addTable(base, 0, "First", 4, 3);
    addTable(base, 1, "", 3, 5);
    base.Tables[1].Name = toAnsi(u"Склад");
    for (int t = 0; t < 2; ++t) {
        const int cols = base.Tables[size_t(t)].ColCount;
        for (int i = 0; i < base.Tables[size_t(t)].CellCount; ++i) {
            auto o = std::make_unique<TGridObj>();
            o->CellKind = TCellKind(2 + i % 3);
            o->Formula = i % 4 == 1 ? "=" + std::to_string(i) : "";
            o->Hint = i % 5 == 2 ? "Tag:" + std::to_string(i + 2) : "";
            o->ItemIndex = t * 100 + i;
            o->MergeRect = i == 0 ? TMergeRect { 0, 0, 2, 1 } : TMergeRect { -1, -1, -1, -1 };
            if (mode == 3 && i >= 2) {
                o->SharedFormat = i % 2; // the first white or green cell's format
            } else {
                auto f = std::make_shared<TFormating>(TFormating::Default());
                f->Color = i % 2 ? 0x00FF00 : 0xFFFFFF;
                o->Formating = f;
            }
            AnsiString text = t == 1 && i == 5 ? "two\nlines" : std::to_string(t) + ":" + std::to_string(i);
            if (mode == 2)
                text = PadText(text, kFieldLength);
            SetCellObj(base.Lists[size_t(t)], i % cols, i / cols, std::move(o), text, cols);
        }
    }
    return base;
}

AnsiString withoutCR(AnsiString s)
{
    std::erase(s, '\r');
    return s;
}

ino_t inodeOf(const QString& path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

AnsiString read(const QString& file, std::string_view table, int col, int row, const AnsiString& password = "")
{
    AnsiString text = "stale";
    std::unique_ptr<TGridObj> obj;
    QuickReadCell(file, table, password, col, row, text, obj, false);
    return text;
}

AnsiString loadedText(const QString& file, int table, int col, int row, const AnsiString& password = "")
{
    TArrayList base;
    if (!LoadBase(file, base, password))
        return "<not loadable>";
    const AnsiString text = GetCellText(base.Lists[size_t(table)], col, row, base.Tables[size_t(table)].ColCount);
    ClearBase(base);
    return text;
}

struct BaseFolderScope {
    explicit BaseFolderScope(const QString& folder)
        : old(BaseFolder)
    {
        BaseFolder = folder;
    }
    ~BaseFolderScope() { BaseFolder = old; }
    QString old;
};

} // namespace

// --- Reading ---------------------------------------------------------------------------------------

class QuickRead : public ::testing::TestWithParam<int> { };

TEST_P(QuickRead, EveryCellAsLoadingGivesIt)
{
    const uint8_t mode = uint8_t(GetParam());
    QTemporaryDir dir;
    const QString path = dir.filePath("q.mb");
    TArrayList base = sample(mode);
    ASSERT_TRUE(SaveBase(path, base, true));
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(path, loaded, ""));

    for (int t = 0; t < 2; ++t) {
        const TTableObj& table = loaded.Tables[size_t(t)];
        for (int i = 0; i < table.CellCount; ++i) {
            const int col = i % table.ColCount;
            const int row = i / table.ColCount;
            SCOPED_TRACE(testing::Message() << "table " << t << " cell " << col << "," << row);
            AnsiString text;
            std::unique_ptr<TGridObj> obj;
            // By number for the first table, by the name in other letter case for the second.
            const AnsiString key = t == 0 ? "0" : ansiUpperCase(table.Name);
            ASSERT_TRUE(QuickReadCell(path, key, "", col, row, text, obj, true));
            EXPECT_EQ(text, withoutCR(GetCellText(loaded.Lists[size_t(t)], col, row, table.ColCount)));
            ASSERT_TRUE(obj);
            const TGridObj& want = *loaded.Lists[size_t(t)]->at(size_t(i)).Object;
            EXPECT_EQ(obj->Formula, want.Formula);
            EXPECT_EQ(obj->Hint, want.Hint);
            EXPECT_EQ(obj->ItemIndex, want.ItemIndex);
            EXPECT_EQ(obj->CellKind, want.CellKind);
            EXPECT_EQ(obj->MergeRect, want.MergeRect);
            EXPECT_EQ(obj->SharedFormat, want.SharedFormat);
            if (want.SharedFormat >= 0) {
                EXPECT_FALSE(obj->Formating); // the shared format is not resolved this way
            } else {
                ASSERT_TRUE(obj->Formating && want.Formating);
                EXPECT_TRUE(SameFormat(*obj->Formating, *want.Formating));
            }
        }
    }
    if (mode == 3) {
        // Shared cells exist, so the check above covered both kinds.
        EXPECT_GE(loaded.Lists[0]->at(3).Object->SharedFormat, 0);
    }
    // The line break comes back as stored through the index, as CR LF from the loaded base.
    EXPECT_EQ(read(path, "1", 2, 1), "two\nlines");
    QFile::remove(IndexFileName(path));
    EXPECT_EQ(read(path, "1", 2, 1), "two\r\nlines");
    AnsiString text;
    std::unique_ptr<TGridObj> obj;
    ASSERT_TRUE(QuickReadCell(path, "1", "", 0, 1, text, obj, true));
    ASSERT_TRUE(obj && obj->Formating); // the full way resolves a shared format into a copy
    EXPECT_EQ(obj->SharedFormat, -1);
    EXPECT_EQ(obj->Formating->Color, 0x00FF00);
    ASSERT_TRUE(QuickReadCell(path, "1", "", 0, 1, text, obj, false));
    EXPECT_FALSE(obj);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuickRead, ::testing::Values(1, 2, 3));

TEST(QuickReadMissing, TablesAndCellsThatDoNotExistGiveNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.mb");
    TArrayList base = sample(1);
    ASSERT_TRUE(SaveBase(path, base, true));
    struct Case {
        const char* table;
        int col, row;
    };
    const Case cases[] = {
        { "Nowhere", 0, 0 }, // no such name
        { "2", 0, 0 }, // number beyond the tables
        { "-1", 0, 0 },
        { "First", 0, 3 }, // first row after the table
        { "First", 4, 0 }, // first column after the table, not the next row's first cell
        { "First", 7, 1 },
        { "First", 0, -1 },
        { "First", -1, 0 },
        { "First", 2147483647, 2147483647 }, // no overflow on the way to the entry
        { "First", -2147483647 - 1, 1 },
    };
    for (const bool index : { true, false }) {
        if (!index)
            QFile::remove(IndexFileName(path));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.table << " " << c.col << "," << c.row << " index " << index);
            AnsiString text = "x";
            auto obj = std::make_unique<TGridObj>();
            EXPECT_FALSE(QuickReadCell(path, c.table, "", c.col, c.row, text, obj, true));
            EXPECT_EQ(text, "");
            EXPECT_FALSE(obj);
        }
    }
    AnsiString text = "x";
    std::unique_ptr<TGridObj> obj;
    EXPECT_FALSE(QuickReadCell(dir.filePath("none.mb"), "0", "", 0, 0, text, obj, true));
    EXPECT_EQ(text, "");
}

TEST(QuickReadPassword, EncipheredBasesGoTheFullWay)
{
    setCipherKeyBitsOverride(128);
    setSystemKeyPhraseOverride(AnsiString("quicktestphras"));
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mb");
    TArrayList base = sample(1);
    base.Password = "secret";
    ASSERT_TRUE(SaveBase(path, base, true));
    ASSERT_TRUE(QFileInfo::exists(IndexFileName(path)));
    EXPECT_EQ(read(path, "1", 2, 1, "secret"), "two\r\nlines");
    EXPECT_EQ(read(path, "1", 2, 1), ""); // the index alone gives nothing of an enciphered base
    EXPECT_EQ(read(path, "1", 2, 1, "wrong"), "");

    // The same under the edit lock, opened with the system key phrase.
    TArrayList locked = sample(2);
    locked.ReadOnlyLock = 1;
    locked.Password = "edit";
    const QString lockedPath = dir.filePath("l.mb");
    ASSERT_TRUE(SaveBase(lockedPath, locked, true));
    EXPECT_EQ(read(lockedPath, "First", 3, 2, "quicktestphras"), "0:11");
    EXPECT_EQ(read(lockedPath, "First", 3, 2), "");
    setCipherKeyBitsOverride(std::nullopt);
    setSystemKeyPhraseOverride(std::nullopt);
}

TEST(QuickReadNames, ResolvedThroughTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString path = dir.filePath("Shop.mb");
    TArrayList base = sample(1);
    ASSERT_TRUE(SaveBase(path, base, true));
    ASSERT_TRUE(SaveBase(dir.filePath("sub/Inner.mb"), base, false));
    ASSERT_FALSE(QFileInfo::exists("Shop.mb")); // not in the current folder

    EXPECT_EQ(read("Shop.mb", "First", 1, 0), ""); // no folder of a current base yet
    BaseFolderScope scope(dir.path() + "/");
    const QString names[] = {
        "Shop.mb", // relative, found in the folder
        "shop.MB", // other letter case
        "C:\\Data\\SHOP.mb", // a Windows path: its last part in the folder
        "/no/such/place/Shop.mb",
        dir.path() + "/Shop.mb", // as given
        dir.path() + "\\Shop.mb", // as given with the separators turned
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(read(name, "First", 1, 0), "0:1");
    }
    EXPECT_EQ(ResolveBaseFileName("sub\\Inner.mb"), QDir(dir.path() + "/").filePath("sub/Inner.mb"));
    EXPECT_EQ(read("sub\\Inner.mb", "First", 1, 0), "0:1");
    EXPECT_EQ(ResolveBaseFileName("Other.mb"), "Other.mb"); // nothing found: the name as given
    EXPECT_EQ(read("Other.mb", "First", 1, 0), "");

    // An exact match wins over one in other letter case.
    ASSERT_TRUE(SaveBase(dir.filePath("SHOP.MB"), base, false));
    EXPECT_EQ(ResolveBaseFileName("C:\\x\\SHOP.MB"), dir.filePath("SHOP.MB"));
    EXPECT_EQ(ResolveBaseFileName("C:\\x\\Shop.mb"), dir.filePath("Shop.mb"));
}

// A name inside a base is looked for beside that base only: a file of the same name in the
// working folder never answers, and without a folder no relative name is found.
TEST(QuickReadFolder, NamesInsideABaseResolveBesideItOnly)
{
    QTemporaryDir dir;
    TArrayList base = sample(1);
    const QString beside = dir.filePath("bases/here");
    ASSERT_TRUE(QDir().mkpath(beside));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("work")));
    ASSERT_TRUE(SaveBase(dir.filePath("work/shadow.mb"), base, false));
    ASSERT_TRUE(SaveBase(dir.filePath("bases/accounts.mb"), base, false));
    const QString oldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.filePath("work")));
    EXPECT_EQ(ResolveBaseFileName("shadow.mb"), "shadow.mb"); // the working folder, for scripts
    EXPECT_EQ(ResolveBaseFileBeside("shadow.mb", beside), QString());
    EXPECT_EQ(ResolveBaseFileBeside("shadow.mb", QString()), QString());
    EXPECT_EQ(ResolveBaseFileBeside("../accounts.mb", beside), dir.filePath("bases/accounts.mb"));
    EXPECT_EQ(ResolveBaseFileBeside("..\\accounts.mb", beside), dir.filePath("bases/accounts.mb"));
    EXPECT_EQ(ResolveBaseFileBeside("../accounts.mb", QString()), QString());
    EXPECT_EQ(ResolveBaseFileBeside(dir.filePath("work/shadow.mb"), QString()), dir.filePath("work/shadow.mb"));
    ASSERT_TRUE(QDir::setCurrent(oldCurrent));
}

TEST(QuickReadTables, SlotWithoutListLeavesNoPhantomInTheIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.mb");
    TArrayList base = sample(1);
    // Slot 1 is used but holds no list; the table after it is stored as table 1.
    base.Tables[2] = base.Tables[1];
    base.Lists[2] = base.Lists[1];
    base.Lists[1] = nullptr;
    base.Tables[1].Name = "Ghost";
    base.Tables[1].CellCount = 40;
    base.TableCount = 3;
    ASSERT_TRUE(SaveBase(path, base, true));
    EXPECT_EQ(qltest::readFileBytes(IndexFileName(path))[2], 2);
    EXPECT_EQ(read(path, "1", 2, 1), "two\nlines"); // through the index, numbered as the file
    EXPECT_EQ(loadedText(path, 1, 2, 1), "two\r\nlines");
    EXPECT_EQ(read(path, "Ghost", 0, 0), "");
    EXPECT_EQ(read(path, toAnsi(u"склад"), 0, 4), "1:12");
}

TEST(QuickReadTables, StaleIndexOfASmallerTableIsNotTrusted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("g.mb");
    TArrayList base = sample(1);
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string oldIndex = qltest::readFileBytes(IndexFileName(path));
    // The second table gains a row, the first is renamed; the old index is put back.
    base.Tables[1].RowCount = 6;
    base.Tables[1].CellCount = 18;
    SetCellText(base.Lists[1], 0, 5, "new row", 3);
    base.Tables[0].Name = "Renamed";
    ASSERT_TRUE(SaveBase(path, base, false));
    ASSERT_TRUE(qltest::writeFileBytes(IndexFileName(path), oldIndex));
    EXPECT_EQ(read(path, "1", 0, 5), "new row");
    EXPECT_EQ(read(path, "Renamed", 1, 0), "0:1");
    EXPECT_EQ(read(path, "First", 1, 0), ""); // the old name is gone
    EXPECT_EQ(read(path, "0", 0, 3), ""); // beyond a table whose count still holds
}

// --- Writing -----------------------------------------------------------------------------------------

TEST(QuickWrite, InPlaceOnFixedWidthBases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.mb");
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, true));
    const QString indexPath = IndexFileName(path);
    const std::string index = qltest::readFileBytes(indexPath);
    const std::string before = qltest::readFileBytes(path);
    const ino_t inode = inodeOf(path);

    // A shorter text is padded into the stored width: only those bytes change.
    ASSERT_TRUE(QuickWriteCell(path, "1", "", 2, 3, "new\r\nx", nullptr));
    const std::string after = qltest::readFileBytes(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(inodeOf(path), inode);
    const size_t at = after.find(PadText("new\nx", kFieldLength));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(before.substr(at, kFieldLength), PadText("1:11", kFieldLength));
    EXPECT_EQ(
        after.substr(0, at) + after.substr(at + kFieldLength), before.substr(0, at) + before.substr(at + kFieldLength));
    EXPECT_EQ(qltest::readFileBytes(indexPath), index);
    EXPECT_EQ(read(path, "1", 2, 3), "new\nx");
    EXPECT_EQ(loadedText(path, 1, 2, 3), "new\r\nx");

    // An empty text and no object change nothing.
    ASSERT_TRUE(QuickWriteCell(path, "1", "", 2, 3, "", nullptr));
    EXPECT_EQ(qltest::readFileBytes(path), after);

    // A record of the stored length goes in place too; the text stays.
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(path, loaded, ""));
    std::unique_ptr<TGridObj> cell = loaded.Lists[0]->at(5).Object->Clone();
    cell->Formula = "=A1+B1";
    cell->ItemIndex = 4242;
    cell->Formating->Color = 0x123456;
    ASSERT_TRUE(QuickWriteCell(path, "First", "", 1, 1, "", cell.get()));
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(qltest::readFileBytes(path).size(), before.size());
    AnsiString text;
    std::unique_ptr<TGridObj> obj;
    ASSERT_TRUE(QuickReadCell(path, "First", "", 1, 1, text, obj, true));
    EXPECT_EQ(text, "0:5");
    ASSERT_TRUE(obj && obj->Formating);
    EXPECT_EQ(obj->Formula, "=A1+B1");
    EXPECT_EQ(obj->ItemIndex, 4242);
    EXPECT_EQ(obj->Formating->Color, 0x123456);
    ClearBase(loaded);
}

TEST(QuickWrite, TextsTooLongOrRecordsOfAnotherLengthTakeTheFullWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.mb");
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, true));

    // Longer than the width: cut to the column's field length, as the fixed-width mode keeps it.
    ASSERT_TRUE(QuickWriteCell(path, "0", "", 3, 2, "abcdefghijk", nullptr));
    EXPECT_EQ(read(path, "0", 3, 2), "abcdefghij");
    EXPECT_EQ(loadedText(path, 0, 3, 2), "abcdefghij");
    EXPECT_EQ(read(path, "0", 2, 2), "0:10"); // the others are kept

    // A merged record is longer than a single cell's: the base is rewritten.
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(path, loaded, ""));
    std::unique_ptr<TGridObj> cell = loaded.Lists[0]->at(6).Object->Clone();
    cell->MergeRect = { 2, 1, 4, 2 };
    ClearBase(loaded);
    const ino_t inode = inodeOf(path);
    ASSERT_TRUE(QuickWriteCell(path, "0", "", 2, 1, "m", cell.get()));
    EXPECT_NE(inodeOf(path), inode);
    AnsiString text;
    std::unique_ptr<TGridObj> obj;
    ASSERT_TRUE(QuickReadCell(path, "0", "", 2, 1, text, obj, true));
    EXPECT_EQ(text, "m");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->MergeRect, (TMergeRect { 2, 1, 4, 2 }));
    // The rewritten base keeps its texts at their width, so the next short write is in place.
    const ino_t rewritten = inodeOf(path);
    ASSERT_TRUE(QuickWriteCell(path, "0", "", 0, 0, "abcdefgh", nullptr));
    EXPECT_EQ(inodeOf(path), rewritten);
    EXPECT_EQ(read(path, "0", 0, 0), "abcdefgh");
}

TEST(QuickWrite, OtherModesAndMissingIndexRewriteTheBaseWithAnIndex)
{
    struct Case {
        uint8_t mode;
        bool index;
    };
    for (const Case c : { Case { 1, true }, Case { 3, true }, Case { 2, false }, Case { 1, false } }) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " index " << c.index);
        QTemporaryDir dir;
        const QString path = dir.filePath("o.mb");
        TArrayList base = sample(c.mode);
        ASSERT_TRUE(SaveBase(path, base, c.index));
        const ino_t inode = inodeOf(path);
        ASSERT_TRUE(QuickWriteCell(path, toAnsi(u"Склад"), "", 1, 4, "changed", nullptr));
        EXPECT_NE(inodeOf(path), inode);
        ASSERT_TRUE(QFileInfo::exists(IndexFileName(path)));
        EXPECT_EQ(read(path, "1", 1, 4), "changed"); // through the new index
        EXPECT_EQ(loadedText(path, 1, 1, 4), "changed");
        EXPECT_EQ(loadedText(path, 1, 2, 1), "two\r\nlines");
        EXPECT_EQ(loadedText(path, 0, 3, 2), "0:11");
    }
}

TEST(QuickWrite, UnpaddedFixedWidthBaseKeepsTheWholeText)
{
    // Texts stored shorter than their field: a write in place would have to cut.
    QTemporaryDir dir;
    const QString path = dir.filePath("u.mb");
    TArrayList base = sample(2);
    SetCellText(base.Lists[0], 1, 0, "", 4);
    ASSERT_TRUE(SaveBase(path, base, true));
    ASSERT_TRUE(QuickWriteCell(path, "0", "", 1, 0, "wide", nullptr));
    EXPECT_EQ(read(path, "0", 1, 0), "wide");
}

TEST(QuickWrite, CellsOutsideTheTableAndUnknownTablesWriteNothing)
{
    QTemporaryDir dir;
    for (const uint8_t mode : { 1, 2 }) {
        const QString path = dir.filePath(QString("x%1.mb").arg(mode));
        TArrayList base = sample(mode);
        ASSERT_TRUE(SaveBase(path, base, true));
        const std::string bytes = qltest::readFileBytes(path);
        struct Case {
            const char* table;
            int col, row;
        };
        for (const Case& c : { Case { "First", 4, 0 }, Case { "First", 0, 3 }, Case { "First", -1, 1 },
                 Case { "First", 0, -1 }, Case { "None", 0, 0 }, Case { "7", 0, 0 } }) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " " << c.table << " " << c.col << "," << c.row);
            EXPECT_FALSE(QuickWriteCell(path, c.table, "", c.col, c.row, "z", nullptr));
            EXPECT_EQ(qltest::readFileBytes(path), bytes);
        }
    }
    EXPECT_FALSE(QuickWriteCell(dir.filePath("none.mb"), "0", "", 0, 0, "z", nullptr));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("none.mb")));
}

TEST(QuickWrite, EncipheredBasesStayEnciphered)
{
    setCipherKeyBitsOverride(128);
    setSystemKeyPhraseOverride(AnsiString("quicktestphras"));
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mb");
    TArrayList base = sample(2);
    base.Password = "secret";
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string before = qltest::readFileBytes(path);
    EXPECT_FALSE(QuickWriteCell(path, "0", "", 0, 0, "plain", nullptr)); // without the password
    EXPECT_EQ(qltest::readFileBytes(path), before);
    ASSERT_TRUE(QuickWriteCell(path, "0", "secret", 0, 0, "hidden", nullptr));
    EXPECT_TRUE(IsEncryptedBase(path));
    EXPECT_EQ(qltest::readFileBytes(path).find("hidden"), std::string::npos);
    EXPECT_EQ(read(path, "0", 0, 0, "secret"), "hidden");

    TArrayList locked = sample(1);
    locked.ReadOnlyLock = 1;
    locked.Password = "edit";
    const QString lockedPath = dir.filePath("l.mb");
    ASSERT_TRUE(SaveBase(lockedPath, locked, false));
    ASSERT_TRUE(QuickWriteCell(lockedPath, "0", "quicktestphras", 1, 1, "done", nullptr));
    TArrayList loaded;
    ASSERT_TRUE(LoadBase(lockedPath, loaded, "quicktestphras"));
    EXPECT_EQ(loaded.ReadOnlyLock, 1);
    EXPECT_EQ(loaded.Password, "edit");
    EXPECT_EQ(GetCellText(loaded.Lists[0], 1, 1, 4), "done");
    ClearBase(loaded);
    setCipherKeyBitsOverride(std::nullopt);
    setSystemKeyPhraseOverride(std::nullopt);
}

// --- Index files that do not describe their base ---------------------------------------------------

namespace {

void put32(std::string& s, size_t at, int32_t v)
{
    std::memcpy(s.data() + at, &v, 4);
}
int32_t get32(const std::string& s, size_t at)
{
    int32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// Layout of sample(2)'s index: 3 bytes, "First" (5 + 12), the second name (5 + 12), 20.
constexpr size_t kHeaderEnd = 3 + 17 + 17 + 20;
constexpr size_t kFirstTexts = kHeaderEnd + 4 * 12; // table 0 has 12 cells
constexpr size_t kSecondRecords = kHeaderEnd + 12 * 12;

} // namespace

TEST(QuickIndexDamage, FallsBackOrGivesNothingAndNeverWritesOutsideACell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("d.mb");
    const QString indexPath = IndexFileName(path);
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string good = qltest::readFileBytes(indexPath);
    const std::string baseBytes = qltest::readFileBytes(path);
    ASSERT_EQ(good.size(), kHeaderEnd + 12 * (12 + 15));

    // An index of the same base before its texts grew: every later offset has moved.
    TArrayList grown = sample(2);
    SetCellText(grown.Lists[0], 0, 0, "a much longer text than before", 4);
    const QString grownPath = dir.filePath("g.mb");
    ASSERT_TRUE(SaveBase(grownPath, grown, true));

    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        { "empty", [](std::string& s) { s.clear(); } },
        { "header only", [](std::string& s) { s.resize(3); } },
        { "truncated in the names", [](std::string& s) { s.resize(10); } },
        { "truncated in the blocks", [](std::string& s) { s.resize(s.size() - 5); } },
        { "one byte more", [](std::string& s) { s.push_back('\0'); } },
        { "other storage mode", [](std::string& s) { s[0] = 1; } },
        { "formatting flag off", [](std::string& s) { s[1] = 0; } },
        { "a phantom table", [](std::string& s) { s[2] = 3; } },
        { "name length huge", [](std::string& s) { put32(s, 3, 0x7FFFFFF0); } },
        { "name length negative", [](std::string& s) { put32(s, 3, -4); } },
        { "cell count grown", [](std::string& s) { put32(s, 3 + 4 + 5, 13); } },
        { "cell count negative", [](std::string& s) { put32(s, 3 + 4 + 5, -1); } },
        { "other fixed width", [](std::string& s) { put32(s, kHeaderEnd - 12, 11); } },
        { "record beyond the base", [](std::string& s) { put32(s, kSecondRecords + 4 * 5, 0x7FFFFF00); } },
        { "record negative", [](std::string& s) { put32(s, kSecondRecords + 4 * 5, -8); } },
        { "record shifted",
            [](std::string& s) { put32(s, kSecondRecords + 4 * 5, get32(s, kSecondRecords + 20) + 1); } },
        { "first record at 0", [](std::string& s) { put32(s, kSecondRecords, 0); } },
        { "texts shifted",
            [](std::string& s) {
                for (size_t k = 0; k < 15; ++k)
                    put32(s, kSecondRecords + 4 * 15 + 8 * k, get32(s, kSecondRecords + 4 * 15 + 8 * k) + 1);
            } },
        { "text length huge", [](std::string& s) { put32(s, kSecondRecords + 4 * 15 + 8 * 5 + 4, 0x7FFFFFFF); } },
        { "text length one more",
            [](std::string& s) { put32(s, kSecondRecords + 4 * 15 + 8 * 5 + 4, kFieldLength + 1); } },
        { "text offset negative", [](std::string& s) { put32(s, kSecondRecords + 4 * 15 + 8 * 5, -1); } },
        { "text in the records", [](std::string& s) { put32(s, kFirstTexts + 8 * 5, get32(s, kHeaderEnd + 4 * 5)); } },
        { "stale", [&grownPath](std::string& s) { s = qltest::readFileBytes(IndexFileName(grownPath)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = good;
        c.damage(damaged);
        ASSERT_NE(damaged, good);
        // The stale case: this base's own index is good, the grown base gets the old one.
        const bool stale = std::string_view(c.what) == "stale";
        const QString target = stale ? grownPath : path;
        if (stale)
            damaged = good;
        ASSERT_TRUE(qltest::writeFileBytes(IndexFileName(target), damaged));
        const std::string targetBytes = qltest::readFileBytes(target);

        // Reading falls back to the loaded base where the index is damaged (an intact
        // part of it may still serve, so line breaks may come either way).
        EXPECT_EQ(withoutCR(read(target, "1", 2, 1)), "two\nlines");
        EXPECT_EQ(read(target, "0", 1, 1), "0:5");
        // A write lands in its cell only, and the base stays readable.
        ASSERT_TRUE(QuickWriteCell(target, "1", "", 2, 1, "w", nullptr));
        TArrayList loaded;
        ASSERT_TRUE(LoadBase(target, loaded, ""));
        EXPECT_EQ(GetCellText(loaded.Lists[1], 2, 1, 3), "w");
        EXPECT_EQ(GetCellText(loaded.Lists[1], 1, 1, 3), "1:4");
        EXPECT_EQ(GetCellText(loaded.Lists[1], 0, 2, 3), "1:6");
        EXPECT_EQ(GetCellText(loaded.Lists[0], 0, 0, 4), stale ? "a much lon" : "0:0");
        ClearBase(loaded);
        // The full way left a sound index behind: the next write goes in place.
        const ino_t inode = inodeOf(target);
        ASSERT_TRUE(QuickWriteCell(target, "1", "", 2, 1, "v", nullptr));
        EXPECT_EQ(inodeOf(target), inode);
        EXPECT_EQ(read(target, "1", 2, 1), "v");

        ASSERT_TRUE(qltest::writeFileBytes(target, targetBytes));
    }
    ASSERT_TRUE(qltest::writeFileBytes(path, baseBytes));
    ASSERT_TRUE(qltest::writeFileBytes(indexPath, good));

    // A base cut short under a good index: nothing read, nothing written.
    for (const size_t keep : { size_t(1), size_t(40), baseBytes.size() / 2, baseBytes.size() - 3 }) {
        SCOPED_TRACE(keep);
        const std::string cut = baseBytes.substr(0, keep);
        ASSERT_TRUE(qltest::writeFileBytes(path, cut));
        EXPECT_EQ(read(path, "1", 2, 4), "");
        EXPECT_FALSE(QuickWriteCell(path, "1", "", 2, 4, "w", nullptr));
        EXPECT_EQ(qltest::readFileBytes(path), cut);
    }
}

TEST(QuickIndexDamage, RandomIndexBytesNeverLeadOutsideACell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.mb");
    const QString indexPath = IndexFileName(path);
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string good = qltest::readFileBytes(indexPath);
    const std::string baseBytes = qltest::readFileBytes(path);
    TArrayList original;
    ASSERT_TRUE(LoadBase(path, original, ""));
    // Every text the base holds; a damaged index may point at another cell, never elsewhere.
    std::vector<AnsiString> texts;
    for (int t = 0; t < 2; ++t)
        for (const TCellEntry& e : *original.Lists[size_t(t)])
            texts.push_back(e.Text);

    std::mt19937 random(12);
    for (int round = 0; round < 600; ++round) {
        std::string damaged = good;
        const int changes = 1 + int(random() % 4);
        for (int k = 0; k < changes && !damaged.empty(); ++k) {
            const size_t at = random() % damaged.size();
            switch (random() % 4) {
            case 0:
                damaged[at] = char(random());
                break;
            case 1:
                damaged[at] = char(damaged[at] + (random() % 2 ? 1 : -1));
                break;
            case 2:
                if (at + 4 <= damaged.size())
                    put32(damaged, at, int32_t(random()));
                break;
            default:
                damaged.resize(at);
                break;
            }
        }
        ASSERT_TRUE(qltest::writeFileBytes(indexPath, damaged));
        const int table = int(random() % 2);
        const int col = int(random() % 4);
        const int row = int(random() % 5);
        SCOPED_TRACE(testing::Message() << "round " << round << " cell " << table << ":" << col << "," << row);
        AnsiString text;
        std::unique_ptr<TGridObj> obj;
        QuickReadCell(path, std::to_string(table), "", col, row, text, obj, true);
        if (!text.empty()) {
            const AnsiString plain = withoutCR(text);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&plain](const AnsiString& t) {
                return std::string_view(t).substr(0, plain.size()) == plain;
            })) << plain;
        }
        QuickWriteCell(path, std::to_string(table), "", col, row, "#", nullptr);
        // The base still loads and differs from the original in at most one cell's text.
        TArrayList loaded;
        ASSERT_TRUE(LoadBase(path, loaded, ""));
        int changed = 0;
        for (int t = 0; t < 2; ++t) {
            ASSERT_EQ(loaded.Lists[size_t(t)]->size(), original.Lists[size_t(t)]->size());
            for (size_t i = 0; i < loaded.Lists[size_t(t)]->size(); ++i)
                if (loaded.Lists[size_t(t)]->at(i).Text != original.Lists[size_t(t)]->at(i).Text) {
                    ++changed;
                    EXPECT_EQ(loaded.Lists[size_t(t)]->at(i).Text, "#");
                }
        }
        EXPECT_LE(changed, 1);
        ClearBase(loaded);
        ASSERT_TRUE(qltest::writeFileBytes(path, baseBytes));
    }
    ClearBase(original);

    // Damaged bases under a good index: nothing is read or written outside the files, and
    // a write either stays in place or leaves a base that loads.
    for (int round = 0; round < 300; ++round) {
        std::string damaged = baseBytes;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = char(random());
        if (round % 5 == 0)
            damaged.resize(random() % damaged.size());
        ASSERT_TRUE(qltest::writeFileBytes(path, damaged));
        ASSERT_TRUE(qltest::writeFileBytes(indexPath, good));
        const std::string table = std::to_string(random() % 2);
        const int col = int(random() % 4);
        const int row = int(random() % 5);
        SCOPED_TRACE(testing::Message() << "base round " << round);
        AnsiString text;
        std::unique_ptr<TGridObj> obj;
        QuickReadCell(path, table, "", col, row, text, obj, true);
        if (QuickWriteCell(path, table, "", col, row, "#", nullptr)
            && qltest::readFileBytes(path).size() != damaged.size()) {
            TArrayList loaded;
            EXPECT_TRUE(LoadBase(path, loaded, ""));
            ClearBase(loaded);
        }
    }
}

// --- Index files of another shape -----------------------------------------------------------------

namespace {

std::string fromHex(std::string_view hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// Mode 1, no formatting, one table "Sheet" of 2 x 2 one-letter texts: every record and
// every text has the same length, so only the index's shape tells the cells apart.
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

TEST(QuickIndexShape, IndexOfAnotherShapeIsNeverUsed)
{
    // Inputs of the index fuzz target: byte 0 picks the sample base (0 modulo the number of
    // bases is the two-by-two one), bytes 1 and 2 are the column and row, byte 3 the table;
    // the rest is the index file.
    struct Case {
        const char* what;
        const char* hex;
    } cases[] = {
        { "one column where the table has two",
            "06000100010001050000005368656574040000000100000027000000330000003f0000004b00000057000000010000005a000000"
            "010000005d000000010000006000000001000000" },
        { "text table shifted by one entry",
            "06010000010001050000005368656574040000000200000027000000330000003f0000004b00000057000000040000005d000000"
            "010000005d000000010000006000000001000000" },
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("s.mb");
    TArrayList base = twoByTwo();
    ASSERT_TRUE(SaveBase(path, base, true));
    const std::string good = qltest::readFileBytes(IndexFileName(path));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string input = fromHex(c.hex);
        const std::string index = input.substr(4);
        // The same size as the real index, which differs in its shape only.
        ASSERT_EQ(index.size(), good.size());
        ASSERT_NE(index, good);
        ASSERT_TRUE(qltest::writeFileBytes(IndexFileName(path), index));
        const int col = uint8_t(input[1]);
        const int row = uint8_t(input[2]);
        EXPECT_EQ(read(path, "0", col, row), loadedText(path, 0, col, row));
        // Every cell, and a write lands in the cell asked for.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(read(path, "Sheet", i % 2, i / 2), loadedText(path, 0, i % 2, i / 2)) << i;
        ASSERT_TRUE(QuickWriteCell(path, "0", "", col, row, "W", nullptr));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(loadedText(path, 0, i % 2, i / 2), i == col + 2 * row ? "W" : base.Lists[0]->at(size_t(i)).Text)
                << i;
        ASSERT_TRUE(SaveBase(path, base, true));
    }
}

TEST(QuickIndexShape, ColumnCountOfAnotherTableIsNeverUsedForWriting)
{
    // A fixed-width table of 4 x 3 cells whose index says 6 columns (two rows of six).
    QTemporaryDir dir;
    const QString path = dir.filePath("w.mb");
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, true));
    std::string index = qltest::readFileBytes(IndexFileName(path));
    ASSERT_EQ(get32(index, 3 + 4 + 5 + 4), 4);
    put32(index, 3 + 4 + 5 + 4, 6);
    ASSERT_TRUE(qltest::writeFileBytes(IndexFileName(path), index));

    EXPECT_EQ(read(path, "First", 0, 1), "0:4");
    ASSERT_TRUE(QuickWriteCell(path, "First", "", 0, 1, "W", nullptr));
    EXPECT_EQ(loadedText(path, 0, 0, 1), "W");
    EXPECT_EQ(loadedText(path, 0, 2, 1), "0:6");
}

TEST(QuickWrite, ColumnWidthTheFileCannotHoldWritesNothing)
{
    // A fixed-width base whose first column claims 603,979,782 bytes per text: padding the
    // texts to it on the way through the whole base would take gigabytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.mb");
    TArrayList base = sample(2);
    ASSERT_TRUE(SaveBase(path, base, false));
    std::string bytes = qltest::readFileBytes(path);
    const size_t marker = bytes.find("ZRD Read");
    ASSERT_NE(marker, std::string::npos);
    const size_t widths = marker + 8 + 4 + 4 + 1; // counts and the titles flag
    ASSERT_EQ(get32(bytes, widths), kFieldLength);
    put32(bytes, widths, 603979782);
    ASSERT_TRUE(qltest::writeFileBytes(path, bytes));

    TArrayList loaded;
    ASSERT_FALSE(LoadBase(path, loaded, "")); // a damaged file
    EXPECT_FALSE(QuickWriteCell(path, "First", "", 1, 1, "x", nullptr));
    EXPECT_EQ(qltest::readFileBytes(path), bytes);
    EXPECT_EQ(read(path, "First", 1, 1), "");
}
