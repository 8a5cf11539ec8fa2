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

// The script of C0R5's formula echoes `expression`; an empty one means the formula is refused for
// the place of the reference #C9R9.
void ExpectWrittenOrRefusedForItsPlace(const FormulaScript& built, const AnsiString& expression)
{
    if (expression.empty()) {
        EXPECT_EQ(built.script, "");
        ASSERT_TRUE(built.refused);
        EXPECT_EQ(built.refused->kind, FormulaRefusalKind::UnsafePlace);
        EXPECT_EQ(built.refused->reference, "#C9R9");
    } else {
        EXPECT_FALSE(built.refused);
        EXPECT_EQ(built.script, kAt05 + "echo " + expression);
    }
}

struct FormulaCase {
    const char* id;
    AnsiString formula;
    Lib lib;
    AnsiString script; // '' when the formula is refused
    int col = 0;
    int row = 5;
    FormulaVariables variables = {};
    AnsiString refusedReference = {}; // the reference a refusal names
};

// A formula refused because the reference names nothing.
FormulaCase refused(const char* id, AnsiString formula, AnsiString reference)
{
    return { id, std::move(formula), Lib::L0, "", 0, 5, {}, std::move(reference) };
}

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
        refused("11 unknown table", "=||Nope#C0R0", "||Nope#C0R0"),
        { "12 tag in the sheet", "=#C-5R-5", Lib::L0, kAt05 + "echo \"42\";" },
        { "13 tag in a table", "=||Stock#C-7R-7", Lib::L0, kAt05 + "echo \"77\";" },
        refused("14 no tag, no such cell", "=#C-5R3", "#C-5R3"),
        { "15", "=strtoupper(#C2R0)", Lib::L0, kAt05 + "echo strtoupper(\"abc\");" },
        { "16", "=$COLN*10+$ROWN", Lib::L0, "var\r\nCOLN=2;ROWN=3;\r\nend var\r\necho $COLN*10+$ROWN;", 2, 3 },
        { "17", "=(1+2)*3", Lib::L0, kAt05 + "echo (1+2)*3;" },
        { "18", "=1/3", Lib::L0, kAt05 + "echo 1/3;" },
        { "19", "=#C5R0/4", Lib::L0, kAt05 + "echo \"10\"/4;" },
        { "20 library", "=sum(#C0R0;#C1R0)", Lib::L1, "var\r\nparamcount=2;\r\nend var\r\n" + kSumScript, 0, 5,
            { { "param1", "\"5\"" }, { "param2", "\"7\"" }, { "namefunc", "sum" } } },
        { "21 no library", "=sum(#C0R0;#C1R0)", Lib::L0, kAt05 + "echo sum(\"5\";\"7\");" },
        { "22 empty argument", "=f(a;;b)", Lib::L1, "var\r\nparamcount=2;\r\nend var\r\n" + kFScript, 0, 5,
            { { "param1", "a" }, { "param2", ";b" }, { "namefunc", "f" } } },
        { "23 whole text as name", "=a", Lib::L2, "var\r\nparamcount=0;\r\nend var\r\n" + kTotalScript, 0, 5,
            { { "namefunc", "a" } } },
        // A value with the header's delimiters arrives whole (it travels beside the text).
        { "library argument a;b", "=f(#C3R0;x)", Lib::L1, "var\r\nparamcount=2;\r\nend var\r\n" + kFScript, 0, 5,
            { { "param1", "\"a;b\"" }, { "param2", "x" }, { "namefunc", "f" } } },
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
        refused("35 table 300", "=||300#C0R0", "||300#C0R0"),
        refused("35 table -3", "=||-3#C0R0", "||-3#C0R0"),
        refused("numbers beyond an int", "=#C99999999999R0+1", "#C99999999999R0"),
        refused("negative column, no tag", "=#C-5R0", "#C-5R0"),
        refused("row beyond the sheet", "=#C0R10", "#C0R10"),
        refused("the first reference that names nothing", "=#C0R0+||Nope#C0R0+||Gone#C1R1", "||Nope#C0R0"),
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
        EXPECT_EQ(built.variables, c.variables);
        EXPECT_EQ(built.libraryEntry.has_value(), !c.variables.empty());
        ASSERT_EQ(built.refused.has_value(), !c.refusedReference.empty());
        if (built.refused) {
            EXPECT_EQ(built.refused->kind, FormulaRefusalKind::NotFound);
            EXPECT_EQ(built.refused->reference, c.refusedReference);
            EXPECT_EQ(FormulaRefusalText(*built.refused),
                toAnsi(u"Ошибка: ссылка «") + c.refusedReference + toAnsi(u"» не найдена."));
        }
    }
}

TEST_F(FormulaCasesTest, PreprocessingGivesNameLengthAndArguments)
{
    const struct {
        AnsiString formula;
        AnsiString text;
        int nameLength;
        std::vector<AnsiString> arguments;
    } cases[] = {
        { "=strtoupper(#C2R0)", "=strtoupper(\"abc\")", 10, { "\"abc\"" } },
        // A ";" inside an inserted value is data, not a delimiter.
        { "=f(#C3R0)", "=f(\"a;b\")", 1, { "\"a;b\"" } },
        // The last "(" names the function, and every ")" after one closes an argument.
        { "=a(b(c))", "=a(b(c))", 3, { "c" } },
        { "=(1)", "=(1)", 4, { "1" } },
        { "=f()", "=f()", 1, {} },
        { "=1+2", "=1+2", 4, {} },
        { "=#C0R1", "=\"\"", 3, {} },
        // Inside a string the value joins its text.
        { "=f('#C0R2')", "=f('x\"y')", 1, { "'x\"y'" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const PreprocessedFormula pre = PreprocessFormula(c.formula, reader);
        EXPECT_EQ(pre.text, c.text);
        EXPECT_EQ(pre.nameLength, c.nameLength);
        EXPECT_EQ(pre.arguments, c.arguments);
        EXPECT_FALSE(pre.refused);
        EXPECT_FALSE(pre.unsafeAsCode);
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

// Where a reference stands decides how its value is written: in code a string literal, inside a
// string as that string's text, escaped for it; in a comment it stays as written. Where no form
// keeps the value inside its place (a nowdoc, text outside the code), the formula is refused.
TEST_F(FormulaCasesTest, ReferencesAreWrittenForThePlaceTheyStandIn)
{
    editor.SetSheetText(9, 9, "a'b\"c\\d$e{f}<?g");
    const struct {
        const char* name;
        AnsiString formula;
        AnsiString expression; // the script after "echo ", or '' when refused
    } cases[] = {
        { "code", "=#C9R9", R"("a'b\"c\\d\$e{f}<\x3fg";)" },
        { "single-quoted", "='x#C9R9'", "" }, // "<?" cannot be escaped there
        { "double-quoted", "=\"x#C9R9y\"", R"("x\x61'b\x22c\\d\$e{f}\x3C?\x67y";)" },
        // One quoted word of the shell command, whose quotes the engine's own escapes keep.
        { "backtick", "=`x#C9R9`", R"(`x\x27a'\\''b"c\\d\$e{f}\x3C?g\x27`;)" },
        { "heredoc", "=<<<EOT\r\nx#C9R9\r\nEOT", "<<<EOT\r\nx\\x61'b\"c\\\\d\\$e{f}\\x3C?\\x67\r\nEOT;" },
        { "nowdoc", "=<<<'EOT'\r\nx#C9R9\r\nEOT", "" },
        { "block comment", "=1 /* #C9R9 */", "1 /* #C9R9 */;" },
        { "line comment", "=1 // #C9R9\r\n+2", "1 // #C9R9\r\n+2;" },
        { "hash comment", "=1 # #C9R9\r\n+2", "1 # #C9R9\r\n+2;" },
        { "after a line comment", "=1 // x\r\n+#C0R0", "1 // x\r\n+\"5\";" },
        { "interpolated code", "=\"{$a[#C0R0]}\"", R"("{$a["5"]}";)" },
        { "after a variable", "=\"$#C0R0\"", R"("$\x35";)" },
        { "after a backslash", "=\"\\#C0R0\"", R"("\#C0R0";)" },
        { "single after a string", "='a'.'#C0R0'", "'a'.'5';" },
        { "in a template", "=1 ?>x#C0R0<? echo 2", "1 ?>x5<? echo 2;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWrittenOrRefusedForItsPlace(
            ComposeFormulaScript(c.formula, 0, 5, reader, library(Lib::L0)), c.expression);
    }
}

// Inside a backtick string the value becomes one quoted word of the shell command, written for
// the shell's place it stands in (plain, in single or double quotes, in "$(...)", in a comment);
// where the shell's place cannot be known or no word keeps the value, the formula is refused.
TEST_F(FormulaCasesTest, BacktickValuesAreOneShellWordOrRefused)
{
    const struct {
        const char* name;
        AnsiString value;
        AnsiString formula;
        AnsiString expression; // the script after "echo ", or '' when refused
    } cases[] = {
        { "plain", "a'b", "=`x #C9R9`", R"(`x \x27a'\\''b\x27`;)" },
        { "empty", "", "=`x #C9R9 y`", R"(`x \x27\x27 y`;)" },
        { "single-quoted", "a'b", "=`x '#C9R9'`", R"(`x '\x61'\\''\x62'`;)" },
        { "double-quoted", "a'b", "=`x \"[#C9R9]\"`", R"(`x "[\x22'a'\\''b'\x22]"`;)" },
        { "in $(...)", "$(y)", "=`x $(z #C9R9)`", R"x(`x $(z \x27\$(y)\x27)`;)x" },
        { "double-quoted $(...)", "`y`", "=`x \"$(z #C9R9)\"`", R"x(`x "$(z \x27\x60y\x60\x27)"`;)x" },
        { "quotes in $(...)", "a", "=`x \"$(z 'q)' \")\")\" #C9R9`", R"x(`x "$(z 'q)' ")")" \x27a\x27`;)x" },
        { "after a subshell in $(...)", "a", "=`x \"$( (y) #C9R9)\"`", R"x(`x "$( (y) \x27a\x27)"`;)x" },
        { "after an earlier value", "a b", "=`x #C9R9 '#C9R9`", R"(`x \x27a b\x27 '\x61 \x62`;)" },
        // Quotes the engine's escapes make are the shell's quotes.
        { "in quotes made by \\x", "a'b", "=`x \\x27#C9R9'`", R"(`x \x27\x61'\\''\x62'`;)" },
        { "in quotes made by octal", "a'b", "=`x \\047#C9R9'`", R"(`x \047\x61'\\''\x62'`;)" },
        { "in quotes made by \\u", "a'b", "=`x \\u{27}#C9R9'`", R"(`x \u{27}\x61'\\''\x62'`;)" },
        { "in double quotes made by \\x", "a", "=`x \\x22[#C9R9]\\x22`", R"(`x \x22[\x22'a'\x22]\x22`;)" },
        { "comment", "a'b", "=`x # #C9R9`", R"(`x # \x61'\x62`;)" },
        { "line break in a comment", "a\nb", "=`x # #C9R9`", "" },
        { "no comment inside a word", "a\nb", "=`x#y #C9R9`", R"(`x#y \x27a\nb\x27`;)" },
        { "NUL", AnsiString("a\0b", 3), "=`x #C9R9`", "" },
        { "after a backslash", "a", "=`x \\\\#C9R9`", "" },
        { "after a backslash in double quotes", "a", "=`x \"\\\\#C9R9\"`", "" },
        { "after a dollar", "a", "=`x $#C9R9`", "" },
        { "after a variable", "a", "=`x $y #C9R9`", "" },
        { "after an interpolation", "a", "=`x {$y} #C9R9`", "" },
        { "in interpolated code", "a", "=`x {$y[#C9R9]}`", "" },
        { "in ${...} of the engine", "a", "=`x ${#C9R9}`", "" },
        { "in a nested backquote", "a", "=`x \\`#C9R9\\``", "" },
        { "in a here-document", "a", "=`cat <<E\r\n#C9R9\r\nE`", "" },
        { "in arithmetic", "a", "=`x $((#C9R9))`", "" },
        { "in an arithmetic command", "a", "=`((#C9R9))`", "" },
        { "in a parameter expansion", "a", "=`x \\${y:-#C9R9}`", "" },
        { "in a case inside $(...)", "a", "=`x \"$(case y in y) #C9R9;; esac)\"`", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.SetSheetText(9, 9, c.value);
        ExpectWrittenOrRefusedForItsPlace(
            ComposeFormulaScript(c.formula, 0, 5, reader, library(Lib::L0)), c.expression);
    }
}

// In a nowdoc and outside the code nothing can be escaped: a value stands as it is when it
// cannot end its place, and is refused otherwise - a line break, the nowdoc's label at a line's
// start, "<?" (also made with the text beside the reference).
TEST_F(FormulaCasesTest, RawPlacesRefuseValuesThatWouldEndThem)
{
    const struct {
        AnsiString value;
        AnsiString formula;
        bool refused;
    } cases[] = {
        { "plain 'text' \\ $x", "=<<<'EOT'\r\n[#C9R9]\r\nEOT", false },
        { "two\r\nlines", "=<<<'EOT'\r\n[#C9R9]\r\nEOT", true },
        { "EOT;", "=<<<'EOT'\r\n[#C9R9]\r\nEOT", false }, // not at a line's start
        { "EOT;", "=<<<'EOT'\r\n#C9R9\r\nEOT", true },
        { "  EOTX", "=<<<'EOT'\r\n#C9R9\r\nEOT", true },
        { "xEOT", "=<<<'EOT'\r\n#C9R9\r\nEOT", false },
        { "", "=<<<'EOT'\r\n#C9R9EOT;\r\nEOT", true }, // the text after an empty value
        { "", "=<<<EOT\r\n#C9R9EOT;\r\nEOT", true },
        { "E", "=<<<EOT\r\n#C9R9OT;\r\nEOT", false }, // escaped in a heredoc
        { "<", "='#C9R9?'", true },
        { "?", "='<#C9R9'", true },
        { "a<", "=1 ?>#C9R9?x<? echo 1", true },
        { "x", "=1 ?>#C9R9<? echo 1", false },
        { "two\r\nlines", "=1 ?>#C9R9<? echo 1", false }, // outside code a line break is text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula + " with " + c.value);
        editor.SetSheetText(9, 9, c.value);
        const FormulaScript built = ComposeFormulaScript(c.formula, 0, 5, reader, library(Lib::L0));
        EXPECT_EQ(built.refused.has_value(), c.refused) << built.script;
        EXPECT_EQ(built.script.empty(), c.refused);
    }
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
        { "x end var y", "x end var y" },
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
    EXPECT_EQ(BuildAppCommandScript(kTotalScript), "var\r\nparamcount=0;\r\nend var" + kTotalScript);
}

} // namespace
} // namespace ql::kelmo::formulatest
