// The worked formula cases: formula text -> script text, through the real reference reader
// over the fixture of FormulaFixture.h.
#include "FormulaFixture.h"
#include "FormulaScript.h"
#include "LinkedBaseCache.h"

#include <gtest/gtest.h>

namespace ql::kelmo::formulatest {
namespace {

const AnsiString kAt05 = "var\r\nCOLN=0;ROWN=5;\r\nend var\r\n";

const AnsiString kSumScript = "echo trim($param1, '\"') + trim($param2, '\"');";
const AnsiString kFScript = "echo $paramcount . \":\" . $param1 . \"|\" . $param2;";
const AnsiString kTotalScript = "echo \"total:\" . $namefunc . \":\" . $paramcount;";

enum class Lib { L0, L1, L2 };

const TArrayList& library(Lib which)
{
    static const TArrayList l0 = MakeLibrary({});
    static const TArrayList l1 = MakeLibrary({ { "sum", kSumScript }, { "f", kFScript } });
    static const TArrayList l2 = MakeLibrary({ { "total", kTotalScript } });
    switch (which) {
    case Lib::L1:
        return l1;
    case Lib::L2:
        return l2;
    case Lib::L0:
        break;
    }
    return l0;
}

struct FormulaCase {
    const char* id;
    AnsiString formula;
    Lib lib;
    AnsiString script;
    int col = 0;
    int row = 5;
};

const std::vector<FormulaCase>& cases()
{
    static const std::vector<FormulaCase> all = {
        { "1", "=1+2", Lib::L0, "var\r\nCOLN=2;ROWN=3;\r\nend var\r\necho 1+2;", 2, 3 },
        { "2", "=#C0R0*2", Lib::L0, kAt05 + "echo \"5\"*2;" },
        { "3", "=#C0R0+#C1R0", Lib::L0, kAt05 + "echo \"5\"+\"7\";" },
        { "4 after a quote", "=\"#C0R0\"", Lib::L0, kAt05 + "echo \"#C0R0\";" },
        { "5", "=#C5R0 - 1", Lib::L0, kAt05 + "echo \"10\" - 1;" },
        { "5b minus", "=#C5R0-1", Lib::L0, kAt05 + "echo \"10\"-1;" },
        { "6 lower case", "=#c0r0*2", Lib::L0, kAt05 + "echo \"5\"*2;" },
        { "7 Cyrillic Es", "=#\xD1"
                           "0R0*2",
            Lib::L0, kAt05 + "echo \"5\"*2;" },
        { "8 table by name", "=||Stock#C1R0+1", Lib::L0, kAt05 + "echo \"200\"+1;" },
        { "9 table by number", "=||1#C0R0", Lib::L0, kAt05 + "echo \"100\";" },
        { "10 shown table's stored data", "=||0#C0R0", Lib::L0, kAt05 + "echo \"4\";" },
        { "11 unknown table", "=||Nope#C0R0", Lib::L0, kAt05 + "echo \"5\";" },
        { "12 tag in the sheet", "=#C-5R-5", Lib::L0, kAt05 + "echo \"42\";" },
        { "13 tag in a table", "=||Stock#C-7R-7", Lib::L0, kAt05 + "echo \"77\";" },
        { "14 no tag", "=#C-5R3", Lib::L0, kAt05 + "echo \"\";" },
        { "15", "=strtoupper(#C2R0)", Lib::L0, kAt05 + "echo strtoupper(\"abc\");" },
        { "16", "=$COLN*10+$ROWN", Lib::L0, "var\r\nCOLN=2;ROWN=3;\r\nend var\r\necho $COLN*10+$ROWN;", 2, 3 },
        { "17", "=(1+2)*3", Lib::L0, kAt05 + "echo (1+2)*3;" },
        { "18", "=1/3", Lib::L0, kAt05 + "echo 1/3;" },
        { "19", "=#C5R0/4", Lib::L0, kAt05 + "echo \"10\"/4;" },
        { "20 library", "=sum(#C0R0;#C1R0)", Lib::L1,
            "var\r\nparam1=\"5\";param2=\"7\";paramcount=2;namefunc=sum;\r\nend var\r\n" + kSumScript },
        { "21 no library", "=sum(#C0R0;#C1R0)", Lib::L0, kAt05 + "echo sum(\"5\";\"7\");" },
        { "22 empty argument", "=f(a;;b)", Lib::L1,
            "var\r\nparam1=a;param2=;b;paramcount=2;namefunc=f;\r\nend var\r\n" + kFScript },
        { "23 whole text as name", "=a", Lib::L2,
            "var\r\nparamcount=0;namefunc=a;\r\nend var\r\n" + kTotalScript },
        { "24", "=#C2R0*2", Lib::L0, kAt05 + "echo \"abc\"*2;" },
        { "25 empty cell", "=#C0R1+1", Lib::L0, kAt05 + "echo \"\"+1;" },
        { "26 decimal comma", "=#C1R1*2", Lib::L0, kAt05 + "echo \"1,5\"*2;" },
        { "27 quote escaped", "=#C0R2", Lib::L0, kAt05 + "echo \"x\\\"y\";" },
        { "28 reference as value", "=#C2R1", Lib::L0, kAt05 + "echo \"#C0R0\";" },
        { "29 not scanned inside", "=#C7R0", Lib::L0, kAt05 + "echo \"x#C1R0\";" },
        { "30 later table part", "=#C0R0.||Stock#C1R0", Lib::L0, kAt05 + "echo \"5\".\"200\";" },
        { "31 empty", "=", Lib::L0, kAt05 + "echo ;" },
        { "32 injection", "=#C3R1", Lib::L0, kAt05 + "echo \"{\\${system('echo PWNED')}}\";" },
        { "33 backslashes", "=#C6R0", Lib::L0, kAt05 + "echo \"C:\\\\dir\\\\\\$x\";" },
        { "34 template opener", "=#C8R0", Lib::L0, kAt05 + "echo \"<\\x3f\";" },
        { "35 table 300", "=||300#C0R0", Lib::L0, kAt05 + "echo \"5\";" },
        { "35 table -3", "=||-3#C0R0", Lib::L0, kAt05 + "echo \"5\";" },
        { "36 bars without #", "=1||0", Lib::L0, kAt05 + "echo 1||0;" },
    };
    return all;
}

class FormulaCasesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearLinkedBaseCache(); }
    FakeEditor editor;
    LinkedValueReader reader = [this](std::string_view base, std::string_view table, int col, int row) {
        return ReadLinkedValue(&editor, base, table, col, row);
    };
};

TEST_F(FormulaCasesTest, EveryWorkedCaseGivesItsScript)
{
    for (const FormulaCase& c : cases()) {
        SCOPED_TRACE(std::string("case ") + c.id + ": " + c.formula);
        const FormulaScript built = ComposeFormulaScript(c.formula, c.col, c.row, reader, library(c.lib));
        EXPECT_EQ(built.script, c.script);
        EXPECT_EQ(built.libraryEntry.has_value(), c.lib != Lib::L0 && c.script.find("namefunc") != AnsiString::npos);
    }
}

TEST_F(FormulaCasesTest, PreprocessingGivesNameLengthAndHeader)
{
    const struct {
        AnsiString formula;
        AnsiString text;
        int nameLength;
        AnsiString header;
    } cases[] = {
        { "=strtoupper(#C2R0)", "=strtoupper(\"abc\")", 10, "param1=\"abc\";paramcount=1" },
        // A ";" inside an inserted value is data, not a delimiter.
        { "=f(#C3R0)", "=f(\"a;b\")", 1, "param1=\"a;b\";paramcount=1" },
        // The last "(" names the function, and every ")" after one closes an argument.
        { "=a(b(c))", "=a(b(c))", 3, "param1=c;paramcount=1" },
        { "=(1)", "=(1)", 4, "param1=1;paramcount=1" },
        { "=f()", "=f()", 1, "paramcount=0" },
        { "=1+2", "=1+2", 4, "paramcount=0" },
        { "=#C0R1", "=\"\"", 3, "paramcount=0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        AnsiString text = c.formula;
        int nameLength = -1;
        AnsiString header = "old";
        PreprocessFormula(text, nameLength, header, reader);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(nameLength, c.nameLength);
        EXPECT_EQ(header, c.header);
    }
}

TEST_F(FormulaCasesTest, ACellReferringToItselfIsReadOnce)
{
    // The cell's own text is its reference: read once, never expanded again.
    editor.SetSheetText(0, 5, "#C0R5#C0R5");
    int reads = 0;
    const LinkedValueReader counting = [&](std::string_view base, std::string_view table, int col, int row) {
        ++reads;
        return reader(base, table, col, row);
    };
    const FormulaScript built = ComposeFormulaScript("=#C0R5", 0, 5, counting, library(Lib::L0));
    EXPECT_EQ(built.script, kAt05 + "echo \"#C0R5#C0R5\";");
    EXPECT_EQ(reads, 1);
}

TEST(EscapeScriptString, ValuesBecomeStringData)
{
    const struct {
        AnsiString value;
        AnsiString escaped;
    } cases[] = {
        { "plain text 1,5 #C0R0 ;()", "plain text 1,5 #C0R0 ;()" },
        { "a\\b\"c$d", "a\\\\b\\\"c\\$d" },
        { "<?php ?>", "<\\x3fphp ?>" },
        { "<<??", "<<\\x3f?" },
        { "x end var y", "x \\x65nd var y" },
        { "End var, endvar, end", "End var, endvar, end" },
        { "\\", "\\\\" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EscapeScriptString(c.value), c.escaped);
    }
}

TEST_F(FormulaCasesTest, ApplicationCommandScriptHasNoArguments)
{
    EXPECT_EQ(BuildAppCommandScript("Print", kTotalScript),
        "var\r\nnamefunc=Print;paramcount=0;\r\nend var" + kTotalScript);
}

} // namespace
} // namespace ql::kelmo::formulatest
