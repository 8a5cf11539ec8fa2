// The script functions on bases, called from scripts through the host of the test binary; files
// they write are read back with the base file reader.
#include "HostTest.h"

#include "AnsiText.h"
#include "QuickCell.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using hosttest::host;
using hosttest::run;

namespace {

// e() prints each value as var_export does, arrays as [a,b,...], each followed by ";".
const std::string kPrelude = "function e(...$xs) { foreach ($xs as $x) echo is_array($x) ? '[' . implode(',', $x) . ']'"
                             " : var_export($x, true), ';'; }\n";

// Builds an initialized base with one table "Main" of cols × rows and a list with one entry per
// cell. It is used to write files directly with SaveBase, without a script.
std::unique_ptr<ql::TArrayList> newBase(int cols, int rows)
{
    auto base = std::make_unique<ql::TArrayList>();
    ql::InitBase(*base);
    base->TableCount = 1;
    ql::TTableObj& t = base->Tables[0];
    t.Name = "Main";
    t.ColCount = cols;
    t.RowCount = rows;
    t.CellCount = cols * rows;
    // The list is flat and row-major: the cell at column c, row r sits at index r × cols + c. For
    // example, column 1, row 1 of a 2 × 2 table is index 3.
    base->Lists[0] = std::make_shared<ql::TCellList>(size_t(cols * rows));
    return base;
}

// Returns the grid object at a flat index, creating an empty one if the entry has none, so a test
// can attach or share formats.
ql::TGridObj& cellObj(ql::TArrayList& base, int index)
{
    auto& entry = (*base.Lists[0])[size_t(index)];
    if (!entry.Object)
        entry.Object = std::make_unique<ql::TGridObj>();
    return *entry.Object;
}

QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    // A file that cannot be opened yields an empty array, so "empty" also stands for "missing".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BaseFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        ASSERT_TRUE(m_dir.isValid());
        // Pins the key phrase, so that enciphered bases are written and read with the same phrase
        // throughout a test; TearDown clears the override with nullopt.
        ql::setSystemKeyPhraseOverride(ql::AnsiString("abcdefghijklmn"));
    }
    void TearDown() override { ql::setSystemKeyPhraseOverride(std::nullopt); }

    // Every file lives in the fixture's temporary directory.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The path as a quoted script text.
    std::string quoted(const char* name) const { return "'" + ql::toAnsi(path(name)) + "'"; }

    QTemporaryDir m_dir;
};

TEST_F(BaseFunctions, ScriptRoundTripKeepsTheExactBytes)
{
    // tablebase takes slot, table, index, code and value. Code 1 on table n sets the table count
    // to n; codes 3, 5 and 7 write the name, column count and row count; codes 0, 2, 4 and 6 read
    // the count, name, columns and rows. The reads happen from slot 7 after savebase and openbase.
    const std::string f = quoted("trip.mb");
    // A text with a line break and Windows-1251 letters; the script's CR LF is stored as LF.
    const std::string script = kPrelude + "newbase(0);"
        + "e(tablebase(0, 2, 0, 1, ''), tablebase(0, 0, 0, 3, 'Prices'), tablebase(0, 0, 0, 5, 3),"
          " tablebase(0, 0, 0, 7, 2), tablebase(0, 1, 0, 3, 'Second'));"
          "e(writebase(0, 0, 2, 1, \"\xC0\xE1\r\nline 2\"), writebase(0, 0, 0, 0, 'first'), writebase(0, 1, 0, 0, "
          "'two'));"
          "e(savebase(0, "
        + f
        + ", true));"
          "e(openbase(7, "
        + f
        + ", ''), tablebase(7, 0, 0, 0, ''), tablebase(7, 0, 0, 2, ''), tablebase(7, 0, 0, 4, ''),"
          " tablebase(7, 0, 0, 6, ''), tablebase(7, 1, 0, 2, ''));"
          "echo bin2hex(readbase(7, 0, 2, 1)), ';'; e(readbase(7, 0, 0, 0), readbase(7, 1, 0, 0));"
          "echo bin2hex(quickreaddb("
        + f + ", 'Prices', '', 2, 1)), ';';";
    // The hex of readbase and of quickreaddb agree. quickreaddb reads one cell straight from the
    // file, finding the table by its name.
    EXPECT_EQ(run(script),
        "true;true;true;true;true;"
        "true;true;true;"
        "true;"
        "true;2;'Prices';3;2;'Second';"
        "c0e10d0a6c696e652032;'first';'two';"
        "c0e10d0a6c696e652032;");
    // A save with true leaves a .idx file next to the .mb.
    EXPECT_TRUE(QFile::exists(path("trip.idx")));

    // Loaded again through the library itself: the cell list stores the text with LF at index 5
    // (row 1 × 3 columns + column 2), while GetCellText returns it with CR LF.
    auto read = std::make_unique<ql::TArrayList>();
    ql::InitBase(*read);
    ASSERT_TRUE(ql::LoadBase(path("trip.mb"), *read, {}));
    ASSERT_EQ(read->TableCount, 2);
    EXPECT_EQ(read->Tables[0].Name, "Prices");
    EXPECT_EQ(read->Tables[0].ColCount, 3);
    EXPECT_EQ(read->Tables[0].RowCount, 2);
    EXPECT_EQ(ql::GetCellText(read->Lists[0], 2, 1, 3), "\xC0\xE1\r\nline 2");
    EXPECT_EQ((*read->Lists[0])[5].Text, "\xC0\xE1\nline 2");
    EXPECT_EQ(read->Tables[1].Name, "Second");
    EXPECT_EQ(ql::GetCellText(read->Lists[1], 0, 0, 100), "two");
}

TEST_F(BaseFunctions, TablesNeverWrittenKeepTheirNumbers)
{
    // Table 1 is counted and named but holds no cell: table 2 must stay table 2.
    const std::string f = quoted("gap.mb");
    // Counts three tables, names table 1, and writes only into table 2. After save and open, the
    // count is still 3, the empty table keeps its name, and table 2 still holds 'third'.
    EXPECT_EQ(run(kPrelude
                  + "newbase(0); tablebase(0, 3, 0, 1, ''); tablebase(0, 1, 0, 3, 'Empty');"
                    "writebase(0, 2, 0, 0, 'third'); e(savebase(0, "
                  + f + ", false), openbase(1, " + f
                  + ", ''), tablebase(1, 0, 0, 0, ''), tablebase(1, 1, 0, 2, ''), readbase(1, 2, 0, 0));"),
        "true;true;3;'Empty';'third';");
}

TEST_F(BaseFunctions, EditLockRefusesUntilTheEditPasswordIsGiven)
{
    // A 2 × 2 base with an edit lock. Index 3 is column 1, row 1, which holds the text the script
    // tries to reach.
    auto base = newBase(2, 2);
    base->ReadOnlyLock = 1;
    base->Password = "Edit";
    (*base->Lists[0])[3].Text = "secret";
    ASSERT_TRUE(ql::SaveBase(path("locked.mb"), *base, false));

    const std::string f = quoted("locked.mb");
    // Opening without the password succeeds, but every read, write, attribute, table, find and
    // save call then gives NULL. setpassbase with 'edit' changes nothing because the case must
    // match; 'Edit' unlocks both the cell and the table name.
    EXPECT_EQ(run(kPrelude + "e(ispassbase(" + f + ", 0), openbase(2, " + f
                  + ", ''), readbase(2, 0, 1, 1), writebase(2, 0, 0, 0, 'x'), getbase(2, 0, 1, 1, 1),"
                    " tablebase(2, 0, 0, 2, ''), findbase(2, 0, 0, 0, 'secret'), savebase(2, "
                  + f
                  + ", false));"
                    "setpassbase(2, 'edit'); e(readbase(2, 0, 1, 1));"
                    "setpassbase(2, 'Edit'); e(readbase(2, 0, 1, 1), tablebase(2, 0, 0, 2, ''));"),
        "true;true;NULL;NULL;NULL;NULL;NULL;NULL;"
        "NULL;"
        "'secret';'Main';");
    // The next run starts with every slot empty and unlocked.
    EXPECT_EQ(
        run(kPrelude + "e(readbase(2, 0, 1, 1), tablebase(2, 0, 0, 2, ''), tablebase(2, 0, 0, 0, ''));"), "'';'';1;");
}

TEST_F(BaseFunctions, UnlockedEditLockedBaseIsSavedUnderTheLockAgain)
{
    // After the slot is unlocked and saved, a second open of the file in slot 1 reads NULL until
    // the password is given again, so the lock is written back with the data.
    auto base = newBase(1, 1);
    base->ReadOnlyLock = 1;
    base->Password = "Edit";
    ASSERT_TRUE(ql::SaveBase(path("locked.mb"), *base, false));
    const std::string f = quoted("locked.mb");
    EXPECT_EQ(run(kPrelude + "openbase(0, " + f + ", ''); setpassbase(0, 'Edit'); writebase(0, 0, 0, 0, 'changed');"
                  + "e(savebase(0, " + f + ", false), openbase(1, " + f
                  + ", ''), readbase(1, 0, 0, 0)); setpassbase(1, 'Edit'); e(readbase(1, 0, 0, 0));"),
        "true;true;NULL;'changed';");
}

TEST_F(BaseFunctions, DamagedLockedBaseLeavesNothingReadable)
{
    auto base = newBase(1, 2);
    base->ReadOnlyLock = 1;
    base->Password = "Edit";
    (*base->Lists[0])[0].Text = "secret";
    base->TableCount = 2;
    // The second table copies the first one's header and gets its own empty two-cell list, so
    // cutting the end of the file damages only that table.
    base->Tables[1] = base->Tables[0];
    base->Lists[1] = std::make_shared<ql::TCellList>(2);
    ASSERT_TRUE(ql::SaveBase(path("cut.mb"), *base, false));
    // Cut into the second table: the first one still deciphers and reads.
    QFile file(path("cut.mb"));
    // Drops the last 12 bytes of the file.
    ASSERT_TRUE(file.resize(file.size() - 12));

    const std::string f = quoted("cut.mb");
    // Even with the right password the open fails as a whole. The slot then reads like a fresh
    // one: '' for text, '' for the name, and one table.
    EXPECT_EQ(run(kPrelude + "e(openbase(3, " + f
                  + ", 'Edit'), readbase(3, 0, 0, 0), tablebase(3, 0, 0, 2, ''), tablebase(3, 0, 0, 0, ''));"),
        "false;'';'';1;");
}

TEST_F(BaseFunctions, OpeningWithAPasswordKeepsItForTheNextSave)
{
    auto base = newBase(1, 1);
    base->Password = "user pass";
    (*base->Lists[0])[0].Text = "hidden";
    ASSERT_TRUE(ql::SaveBase(path("pass.mb"), *base, false));
    const std::string f = quoted("pass.mb");
    // A wrong password fails, the right one opens the base and reads it. The save after the write
    // enciphers the file again (ispassbase is true), and LoadBase needs "user pass" to read
    // 'again'.
    EXPECT_EQ(
        run(kPrelude + "e(openbase(0, " + f + ", 'wrong'), openbase(0, " + f + ", 'user pass'), readbase(0, 0, 0, 0));"
            + "writebase(0, 0, 0, 0, 'again'); e(savebase(0, " + f + ", false), ispassbase(" + f + ", 0));"),
        "false;true;'hidden';true;true;");
    auto read = std::make_unique<ql::TArrayList>();
    ql::InitBase(*read);
    ASSERT_TRUE(ql::LoadBase(path("pass.mb"), *read, "user pass"));
    EXPECT_EQ(ql::GetCellText(read->Lists[0], 0, 0, 1), "again");

    // A plain base opened into that slot later is not enciphered with the earlier password.
    const std::string plain = quoted("plain.mb");
    // Slot 0 opens the enciphered base and then a plain one. Saving it writes a plain file
    // (ispassbase is false), so the second open drops the earlier password.
    EXPECT_EQ(run(kPrelude + "newbase(1); e(savebase(1, " + plain + ", false), openbase(0, " + f
                  + ", 'user pass'), openbase(0, " + plain + ", ''), savebase(0, " + plain + ", false), ispassbase("
                  + plain + ", 0));"),
        "true;true;true;true;false;");
}

TEST_F(BaseFunctions, FailedSaveKeepsTheOldFileAndSaysSo)
{
    const std::string f = quoted("keep.mb");
    // The first save writes both the .mb and the .idx file; their bytes are the reference for
    // later.
    ASSERT_EQ(run(kPrelude + "newbase(0); writebase(0, 0, 0, 0, 'old'); e(savebase(0, " + f + ", true));"), "true;");
    const QByteArray before = fileBytes(path("keep.mb"));
    ASSERT_FALSE(before.isEmpty());
    // A base without tables, a folder that does not exist, a folder in the file's place.
    EXPECT_EQ(run(kPrelude
                  + "newbase(0); writebase(0, 0, 0, 0, 'new'); tablebase(0, 0, 0, 1, '');"
                    "e(savebase(0, "
                  + f + ", true)); newbase(0); e(savebase(0, " + quoted("nosuch/x.mb") + ", false), savebase(0, "
                  + quoted("") + ", false));"),
        "false;false;false;");
    // The failed save over the same name left the old bytes and the index in place.
    EXPECT_EQ(fileBytes(path("keep.mb")), before);
    EXPECT_TRUE(QFile::exists(path("keep.idx")));
}

// ---- cell attributes ----

struct FunctionCase {
    // Used as the suffix of the test name.
    const char* name;
    // Script run after the prelude and newbase(0).
    std::string body;
    // The whole echoed output of the run.
    std::string expected;
};

// gtest then names a failing case by name instead of printing its bytes.
[[maybe_unused]] void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case runs with the BaseFunctions setup, so the engine check and the key phrase apply.
class BaseScripts : public BaseFunctions, public ::testing::WithParamInterface<FunctionCase> { };

TEST_P(BaseScripts, GiveTheirOutput)
{
    EXPECT_EQ(run(kPrelude + "newbase(0);\n" + GetParam().body), GetParam().expected);
}

// A table of setbase and getbase codes. Worked cases: code 6 keeps one byte, so 259 reads back as
// 259 − 256 = 3. Code 16 takes bytes and reads back as a one-element array holding them; code 15
// gives their count, 4. Setting code 15 to 2 keeps the first two bytes, and 3 then gives NULL.
// Code 17 drops the text from '::' on, and borders are padded to eight values. Slot ' 3' and table
// '$A' become 3 and 10; 'x' gives NULL.
INSTANTIATE_TEST_SUITE_P(CellAttributes, BaseScripts,
    ::testing::Values(
        // each code: what setbase stores, getbase reads back
        FunctionCase { "Color", "e(setbase('0', '0', 1, 2, 1, 255), getbase(0, 0, 1, 2, 1));", "true;255;" },
        FunctionCase { "ItemIndex", "e(setbase('0', '0', 1, 2, 4, '42'), getbase(0, 0, 1, 2, 4));", "true;42;" },
        FunctionCase { "Format", "e(setbase('0', '0', 1, 2, 5, '0.00'), getbase(0, 0, 1, 2, 5));", "true;'0.00';" },
        FunctionCase { "FrameAndAlignments",
            "setbase('0', '0', 1, 2, 6, 3); setbase('0', '0', 1, 2, 7, 2); setbase('0', '0', 1, 2, 8, 4);"
            " setbase('0', '0', 1, 2, 12, 1); setbase('0', '0', 1, 2, 13, 1);"
            " e(getbase(0, 0, 1, 2, 6), getbase(0, 0, 1, 2, 7), getbase(0, 0, 1, 2, 8), getbase(0, 0, 1, 2, 12),"
            " getbase(0, 0, 1, 2, 13));",
            "3;2;4;1;1;" },
        FunctionCase { "OneByteFieldsKeepTheLowByte", "setbase('0', '0', 0, 0, 6, 259); e(getbase(0, 0, 0, 0, 6));", "3;" },
        FunctionCase { "HintAndProtection",
            "e(setbase('0', '0', 0, 0, 9, 'Tag:5'), setbase('0', '0', 0, 0, 10, true), getbase(0, 0, 0, 0, 9),"
            " getbase(0, 0, 0, 0, 10)); setbase('0', '0', 0, 0, 10, 'false'); e(getbase(0, 0, 0, 0, 10));",
            "true;true;'Tag:5';true;false;" },
        FunctionCase { "CellKindAndLinkKind",
            "setbase('0', '0', 0, 0, 11, 5); setbase('0', '0', 0, 0, 18, 2);"
            " e(getbase(0, 0, 0, 0, 11), getbase(0, 0, 0, 0, 18));",
            "5;2;" },
        FunctionCase { "MergeRect", "e(setbase('0', '0', 0, 0, 14, [1, 2, '3', 4]), getbase(0, 0, 0, 0, 14));",
            "true;[1,2,3,4];" },
        FunctionCase { "DataBlockAsBytes",
            "e(setbase('0', '0', 0, 0, 16, [65, 0, 66, 255]), getbase(0, 0, 0, 0, 15));"
            " $d = getbase(0, 0, 0, 0, 16); echo count($d), bin2hex($d[0]), ';';"
            " e(setbase('0', '0', 0, 0, 15, 2)); echo bin2hex(getbase(0, 0, 0, 0, 16)[0]), ';';"
            " e(setbase('0', '0', 0, 0, 15, 3), getbase(0, 0, 0, 0, 15), setbase('0', '0', 0, 0, 16, []),"
            " getbase(0, 0, 0, 0, 15));",
            "true;4;1410042ff;true;4100;NULL;2;true;0;" },
        FunctionCase { "LinkWithoutItsPassword",
            "setbase('0', '0', 0, 0, 17, '~~other.mb||Sheet#C3R4::scrambled');"
            " setbase('0', '0', 1, 0, 17, '||2#C0R1'); setbase('0', '0', 2, 0, 9, 'no link');"
            " e(getbase(0, 0, 0, 0, 17), getbase(0, 0, 1, 0, 17), getbase(0, 0, 2, 0, 17));",
            "'~~other.mb||Sheet#C3R4';'~~||2#C0R1';'';" },
        FunctionCase { "Borders",
            "setbase('0', '0', 0, 0, 19, [1, 2, 3]); setbase('0', '0', 0, 0, 20, [255, '65280']);"
            " e(getbase(0, 0, 0, 0, 19), getbase(0, 0, 0, 0, 20));",
            "[1,2,3,0,0,0,0,0];[255,65280,0,0,0,0,0,0];" },
        FunctionCase { "OtherCodesStoreTheCellOnly",
            "e(getbase(0, 0, 0, 0, 1), setbase('0', '0', 0, 0, 0, 1), setbase('0', '0', 0, 0, 3, 1),"
            " setbase('0', '0', 0, 0, 21, 1), getbase(0, 0, 0, 0, 0), getbase(0, 0, 0, 0, 3), getbase(0, 0, 0, 0, 21),"
            " getbase(0, 0, 0, 0, 1), getbase(0, 0, 0, 0, -5));",
            "-1;true;true;true;-1;-1;-1;16777215;-1;" },
        FunctionCase { "NewFormatIsTheDefaultOne",
            "setbase('0', '0', 0, 0, 9, 'h'); e(getbase(0, 0, 0, 0, 1), getbase(0, 0, 0, 0, 19), readbase(0, 0, 0, "
            "0));",
            "16777215;[0,0,0,0,0,0,0,0];'';" },
        FunctionCase { "FontWithoutFontbaseObjectChangesNothing",
            "e(getbase(0, 0, 0, 0, 2), setbase('0', '0', 0, 0, 2, 0), getbase(0, 0, 0, 0, 1));", "-1;NULL;-1;" },
        FunctionCase { "SlotAndTableAsTexts",
            "e(setbase(' 3', '$A', 0, 0, 1, 7), getbase(3, 10, 0, 0, 1), setbase('x', '0', 0, 0, 1, 7));",
            "true;7;NULL;" }),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

// Both a lone LF and CR LF come back as CR LF (hex 0d0a). findbase matches a substring regardless
// of case, searching from the start cell onward, and returns [column, row]. When nothing matches
// it returns [0,0], the same answer as a match at the origin.
INSTANTIATE_TEST_SUITE_P(TextsAndSearch, BaseScripts,
    ::testing::Values(FunctionCase { "WrittenTextComesBackWithCrLf",
                          "e(writebase(0, 0, 3, 0, \"a\\nb\\r\\nc\"), readbase(0, 0, 0, 0), readbase(0, 0, 4, 0), "
                          "readbase(1, 0, 0, 0));"
                          " echo bin2hex(readbase(0, 0, 3, 0));",
                          "true;'';NULL;'';610d0a620d0a63" },
        FunctionCase { "FindFromTheStartCell",
            "writebase(0, 0, 0, 0, 'Apple'); writebase(0, 0, 1, 1, 'Pineapple'); writebase(0, 0, 2, 1, "
            "'\xCF\xE8\xF0\xEE\xE3');"
            " e(findbase(0, 0, 0, 0, 'APPLE'), findbase(0, 0, 1, 0, 'apple'), findbase(0, 0, 0, 0, '\xEF\xC8\xD0'),"
            " findbase(0, 0, 2, 1, 'apple'), findbase(0, 0, 0, 0, 'none'));",
            "[0,0];[1,1];[2,1];[0,0];[0,0];" }),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

// retindex parts: 1 is the leading digits and 2 the rest. On a reference, 3 is the file, 4 the
// sheet, 5 the column and 6 the row; negative numbers are kept. Part 7, part 0 and negative parts
// give ''.
INSTANTIATE_TEST_SUITE_P(Retindex, BaseScripts,
    ::testing::Values(FunctionCase { "LeadingDigitsAndTheRest",
                          "e(retindex('12ab', 1), retindex('12ab', 2), retindex('12a', 1), retindex('12a', 2),"
                          " retindex('123', 1), retindex('123', 2), retindex('ab12', 1), retindex('ab12', 2),"
                          " retindex('12ab', 0), retindex('12ab', -3));",
                          "'12';'ab';'12';'a';'123';'';'';'';'';'';" },
        FunctionCase { "PartsOfAReference",
            "$r = '~~base.mb||Sheet#C3R4'; e(retindex($r, 3), retindex($r, 4), retindex($r, 5), retindex($r, 6),"
            " retindex($r, 7), retindex('', 5), retindex('#C-2R-3', 5), retindex('#C-2R-3', 6));",
            "'base.mb';'Sheet';3;4;'';'';-2;-3;" }),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

// Every index out of range: null, and nothing changed. The fingerprint after the calls shows the
// slot as it was.
INSTANTIATE_TEST_SUITE_P(OutOfRange, BaseScripts,
    ::testing::Values(
        FunctionCase { "Slots",
            "e(openbase(-1, 'x', ''), openbase(256, 'x', ''), savebase(256, 'x', false), writebase(-1, 0, 0, 0, 'x'),"
            " readbase(256, 0, 0, 0), setbase('256', '0', 0, 0, 1, 1), getbase(-1, 0, 0, 0, 1),"
            " findbase(256, 0, 0, 0, 'x'), tablebase(256, 0, 0, 0, ''), newbase(256));",
            "NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;" },
        FunctionCase { "Tables",
            "e(writebase(0, 256, 0, 0, 'x'), readbase(0, -1, 0, 0), setbase('0', '256', 0, 0, 1, 1),"
            " getbase(0, 256, 0, 0, 1), findbase(0, -1, 0, 0, 'x'), tablebase(0, 256, 0, 2, ''),"
            " tablebase(0, -1, 0, 1, ''), tablebase(0, 0, 0, 0, ''));",
            "NULL;NULL;NULL;NULL;NULL;NULL;NULL;1;" },
        FunctionCase { "Cells",
            "writebase(0, 0, 0, 0, 'keep');"
            " e(writebase(0, 0, -1, 0, 'x'), writebase(0, 0, 100, 0, 'x'), writebase(0, 0, 0, 100, 'x'),"
            " writebase(0, 0, 0, -1, 'x'), readbase(0, 0, 100, 0), readbase(0, 0, 0, -1),"
            " setbase('0', '0', -1, 0, 1, 1), setbase('0', '0', 0, 100, 1, 1), getbase(0, 0, 100, 0, 1),"
            " findbase(0, 0, 100, 0, 'keep'), findbase(0, 0, 0, -1, 'keep'),"
            " quickreaddb('x.mb', '0', '', -1, 0), quickwritedb('x.mb', '0', '', 0, -1, 'x'));"
            " e(readbase(0, 0, 0, 0), getbase(0, 0, 0, 0, 1));",
            "NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;'keep';-1;" },
        FunctionCase { "HugeTablesDoNotGrowWithoutBound",
            "tablebase(0, 0, 0, 5, 2147483647); tablebase(0, 0, 0, 7, 2147483647);"
            " e(writebase(0, 0, 2147483646, 2147483646, 'x'), writebase(0, 0, 0, 300000, 'x'),"
            " writebase(0, 0, 5, 0, 'near'), readbase(0, 0, 5, 0));",
            "NULL;NULL;true;'near';" },
        FunctionCase { "AttributeArrays",
            "setbase('0', '0', 0, 0, 19, [1, 2]); setbase('0', '0', 0, 0, 16, [7]);"
            " e(setbase('0', '0', 0, 0, 19, [1, 2, 3, 4, 5, 6, 7, 8, 9]), setbase('0', '0', 0, 0, 20, array_fill(0, 9, "
            "1)),"
            " setbase('0', '0', 0, 0, 14, [1, 2, 3]), setbase('0', '0', 0, 0, 14, 5), setbase('0', '0', 0, 0, 19, 'x'),"
            " setbase('0', '0', 0, 0, 16, 'x'), setbase('0', '0', 0, 0, 15, -1), setbase('0', '0', 0, 0, 15, 2));"
            " e(getbase(0, 0, 0, 0, 19), getbase(0, 0, 0, 0, 14), getbase(0, 0, 0, 0, 15));",
            "NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;[1,2,0,0,0,0,0,0];[0,0,0,0];1;" },
        FunctionCase { "TableFieldsAndElements",
            "e(tablebase(0, 0, 0, 36, 1), tablebase(0, 0, 0, -1, 1), tablebase(0, 0, 0, 8, ''), tablebase(0, 0, 0, 11, "
            "5),"
            " tablebase(0, 0, 0, 30, ''), tablebase(0, 0, 0, 33, 'x'), tablebase(0, 0, 0, 34, ''),"
            " tablebase(0, 0, 0, 5, 0), tablebase(0, 0, 0, 7, -1), tablebase(0, 0, 0, 15, 4), tablebase(0, 0, 0, 17, "
            "-1),"
            " tablebase(0, 0, 0, 31, 'not an array'));"
            " e(tablebase(0, 0, 0, 4, ''), tablebase(0, 0, 0, 6, ''), tablebase(0, 0, 0, 14, ''), tablebase(0, 0, 0, "
            "16, ''));",
            "NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;NULL;100;100;1;0;" }),
    [](const ::testing::TestParamInfo<FunctionCase>& info) { return std::string(info.param.name); });

TEST_F(BaseFunctions, TableFieldsReadWhatWasWritten)
{
    auto base = newBase(3, 2);
    // Fixed-length storage; the fields below are read from and written to the saved file.
    base->StorageMode = ql::TStorageMode::FixedLength;
    base->DefaultFieldLength = 10;
    base->Tables[0].ColWidths = { 50, 60, 70 };
    base->Tables[0].RowHeights = { 20, 25 };
    base->Tables[0].HasTitles = 1;
    base->Tables[0].ColTitles = { "", "A", "B", "C" };
    base->Tables[0].RowTitles = { "r1", "r2" };
    base->Tables[0].FieldLengths = { 4, 5, 6 };
    ASSERT_TRUE(ql::SaveBase(path("fields.mb"), *base, false));

    // An even code reads a field and the next odd code writes it. For example, 8/9 handle the
    // height of row 1 (25, then 33), 10/11 the width of column 2, and 34/35 the field length of
    // column 2. Code 31 replaces the column titles with a whole array, so afterwards index 2 is
    // 'Y' and index 3 gives NULL.
    const std::string f = quoted("fields.mb");
    // Pairs: the write's answer, then the read of the same field.
    const std::string script = kPrelude + "openbase(0, " + f + ", '');"
        + "e(tablebase(0, 0, 1, 8, ''), tablebase(0, 0, 1, 9, 33), tablebase(0, 0, 1, 8, ''));"
          "e(tablebase(0, 0, 2, 10, ''), tablebase(0, 0, 2, 11, 77), tablebase(0, 0, 2, 10, ''));"
          "e(tablebase(0, 0, 0, 12, ''), tablebase(0, 0, 0, 13, true), tablebase(0, 0, 0, 12, ''));"
          "e(tablebase(0, 0, 0, 14, ''), tablebase(0, 0, 0, 15, '3'), tablebase(0, 0, 0, 14, ''));"
          "e(tablebase(0, 0, 0, 16, ''), tablebase(0, 0, 0, 17, 12), tablebase(0, 0, 0, 16, ''));"
          "e(tablebase(0, 0, 0, 19, 31), tablebase(0, 0, 0, 18, ''), tablebase(0, 0, 0, 21, 5), tablebase(0, 0, 0, 20, "
          "''),"
          " tablebase(0, 0, 0, 23, 6), tablebase(0, 0, 0, 22, ''), tablebase(0, 0, 0, 25, 7), tablebase(0, 0, 0, 24, "
          "''),"
          " tablebase(0, 0, 0, 27, 8), tablebase(0, 0, 0, 26, ''));"
          "e(tablebase(0, 0, 0, 28, ''), tablebase(0, 0, 0, 29, false), tablebase(0, 0, 0, 28, ''));"
          "e(tablebase(0, 0, 2, 30, ''), tablebase(0, 0, 0, 31, ['', 'X', 'Y']), tablebase(0, 0, 2, 30, ''),"
          " tablebase(0, 0, 3, 30, ''));"
          "e(tablebase(0, 0, 1, 32, ''), tablebase(0, 0, 1, 33, 'row two'), tablebase(0, 0, 1, 32, ''));"
          "e(tablebase(0, 0, 2, 34, ''), tablebase(0, 0, 2, 35, 9), tablebase(0, 0, 2, 34, ''));"
          "e(tablebase(0, 5, 0, 1, 'ignored'), tablebase(0, 0, 0, 0, ''));";
    EXPECT_EQ(run(script),
        "25;true;33;"
        "70;true;77;"
        "false;true;true;"
        "2;true;3;"
        "10;true;12;"
        "true;31;true;5;true;6;true;7;true;8;"
        "true;true;false;"
        "'B';true;'Y';NULL;"
        "'r2';true;'row two';"
        "6;true;9;"
        "true;5;");
}

TEST_F(BaseFunctions, ReadingAFormatAttachesNothingAndWritingAttachesTheDefault)
{
    auto base = newBase(2, 1);
    // Loaded cells get grid objects but no formats. getbase still reports default values such as
    // colour 16777215, while an unformatted cell without an object reads -1.
    base->WithFormatting = 0; // cells come back without formats
    (*base->Lists[0])[0].Text = "a";
    ASSERT_TRUE(ql::SaveBase(path("plain.mb"), *base, false));
    const std::string f = quoted("plain.mb");
    EXPECT_EQ(run(kPrelude + "openbase(0, " + f + ", ''); e(getbase(0, 0, 0, 0, 1), getbase(0, 0, 0, 0, 8));"
                  + "e(setbase('0', '0', 1, 0, 9, 'h'), getbase(0, 0, 1, 0, 1));"),
        "16777215;0;true;16777215;");
    // The slot as the run left it.
    const ql::TCellList& list = *host().BaseSlotsTable[0].Lists[0];
    // The getbase calls left cell 0 without a format; setbase attached the default one to cell 1.
    ASSERT_TRUE(list[0].Object);
    EXPECT_FALSE(list[0].Object->Formating);
    ASSERT_TRUE(list[1].Object && list[1].Object->Formating);
    EXPECT_EQ(list[1].Object->Formating->Fonts.Name, "Arial");
    EXPECT_EQ(list[1].Object->Formating->Fonts.Size, 8);
}

TEST_F(BaseFunctions, SharedFormatsStaySharedOnlyWhereEqual)
{
    // Mode 3: cells 0 and 1 own equal red formats, cell 2 shares cell 1's, cell 3 owns blue.
    auto base = newBase(4, 1);
    // Cells either own a format or name, through SharedFormat, the cell whose format they show.
    base->StorageMode = ql::TStorageMode::SharedFormats;
    base->WithFormatting = 1;
    auto red = ql::TFormating::Default();
    red.Color = 0xFF;
    auto blue = red;
    blue.Color = 0xFF0000;
    cellObj(*base, 0).Formating = std::make_shared<ql::TFormating>(red);
    cellObj(*base, 1).Formating = std::make_shared<ql::TFormating>(red);
    // Cell 2 owns no format and shows cell 1's red one.
    cellObj(*base, 2).SharedFormat = 1;
    cellObj(*base, 3).Formating = std::make_shared<ql::TFormating>(blue);
    ASSERT_TRUE(ql::SaveBase(path("shared.mb"), *base, false));

    const std::string f = quoted("shared.mb");
    // Changing a format that another cell shows leaves the other cell as it was.
    EXPECT_EQ(
        run(kPrelude + "openbase(0, " + f + ", ''); e(getbase(0, 0, 2, 0, 1)); setbase('0', '0', 1, 0, 8, 2);"
            + "e(getbase(0, 0, 1, 0, 8), getbase(0, 0, 2, 0, 8), getbase(0, 0, 2, 0, 1));"
            + "setbase('0', '0', 1, 0, 8, 0); setbase('0', '0', 3, 0, 1, 255);" + "e(savebase(0, " + f + ", false));"),
        "255;2;0;255;true;");

    auto read = std::make_unique<ql::TArrayList>();
    ql::InitBase(*read);
    ASSERT_TRUE(ql::LoadBase(path("shared.mb"), *read, {}));
    const ql::TCellListPtr& list = read->Lists[0];
    // Every cell shows red, and every sharer points at a cell that owns its format.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // After loading, each cell either owns a format or shares one.
        const ql::TGridObj* obj = ql::GetCellObjAt(list, i);
        ASSERT_TRUE(obj && obj->Formating);
        EXPECT_EQ(obj->Formating->Color, 0xFF);
        EXPECT_EQ(obj->Formating->Indent, 0);
        // A sharer must point at a cell that owns its format, so sharing never forms a chain.
        if (obj->SharedFormat >= 0) {
            EXPECT_EQ(ql::SharedFormatOf(list, obj->SharedFormat), -1);
        }
    }
    // Equal formats end up shared with cell 0: cells 1 and 3 now point there.
    EXPECT_EQ(ql::SharedFormatOf(list, 0), -1);
    EXPECT_EQ(ql::SharedFormatOf(list, 1), 0);
    EXPECT_EQ(ql::SharedFormatOf(list, 3), 0);
}

TEST_F(BaseFunctions, FixedLengthSaveUsesTheDefaultForColumnsWithoutLength)
{
    const std::string f = quoted("fixed.mb");
    // Code 15 with 2 selects fixed-length storage, and code 17 sets the default field length to 5.
    // So 'abcdefgh' is saved as 'abcde', and column 2, which has no length of its own, reads back
    // 5. quickwritedb changes one cell in place; an unknown table name gives NULL, and a missing
    // file gives false.
    EXPECT_EQ(run(kPrelude
                  + "newbase(0); tablebase(0, 0, 0, 15, 2); tablebase(0, 0, 0, 17, 5);"
                    "tablebase(0, 0, 0, 5, 3); tablebase(0, 0, 0, 7, 1);"
                    "writebase(0, 0, 0, 0, 'abcdefgh'); writebase(0, 0, 2, 0, 'xy');"
                    "e(savebase(0, "
                  + f + ", true), openbase(1, " + f
                  + ", ''), readbase(1, 0, 0, 0), readbase(1, 0, 2, 0), tablebase(1, 0, 2, 34, ''));"
                    "e(quickwritedb("
                  + f + ", '0', '', 1, 0, 'mid'), quickreaddb(" + f + ", '0', '', 1, 0), quickreaddb(" + f
                  + ", '0', '', 0, 0), quickreaddb(" + f + ", 'nosuch', '', 0, 0), quickwritedb(" + quoted("none.mb")
                  + ", '0', '', 0, 0, 'x'));"),
        "true;true;'abcde';'xy';5;true;'mid';'abcde';NULL;false;");
}

TEST_F(BaseFunctions, SlotsOfOneRunAreEmptyInTheNext)
{
    // Fills slot 5 with a text, an attribute, a table name, a row count and a table count in one
    // run.
    ASSERT_EQ(run(kPrelude
                  + "writebase(5, 0, 1, 1, 'x'); setbase('5', '0', 2, 2, 1, 7); tablebase(5, 0, 0, 3, 'T');"
                    "tablebase(5, 0, 0, 7, 3); tablebase(5, 2, 0, 1, ''); e(readbase(5, 0, 1, 1));"),
        "'x';");
    // The next run sees slot 5 fresh: empty text, -1, empty name, 100 rows and a single table.
    EXPECT_EQ(run(kPrelude
                  + "e(readbase(5, 0, 1, 1), getbase(5, 0, 2, 2, 1), tablebase(5, 0, 0, 2, ''),"
                    " tablebase(5, 0, 0, 6, ''), tablebase(5, 0, 0, 0, ''));"),
        "'';-1;'';100;1;");
    // The host keeps no cell list for the slot once the run has ended.
    EXPECT_FALSE(host().BaseSlotsTable[5].Lists[0]);
}

} // namespace
