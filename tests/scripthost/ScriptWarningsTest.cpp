// The reasons scripts are given for answers that do not end them: the answer stays what it was
// (false or null), a warning names the function, the reason, the script's file and line, and
// the script goes on.
#include "BridgeScripts.h"
#include "HostTest.h"

#include "AnsiText.h"
#include "BaseOutcome.h"
#include "TableFunc.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using hosttest::host;

namespace {

// One row of the table: the name shown for the case, the statement the script assigns to $r, the
// text var_export gives for that answer, and the reason expected in the warning.
struct Reasoned {
    const char* name;
    std::string statement; // line 2 of the script; its answer is printed
    std::string answer;
    std::string warning; // what follows "Warning:  " up to " in "
};

// Makes GoogleTest show a failing case by its name rather than by the bytes of the struct.
[[maybe_unused]] void PrintTo(const Reasoned& r, std::ostream* os)
{
    *os << r.name;
}

// Each test gets a fresh temporary directory that the prelude fills with files, and the objects a
// run creates are freed both before each run and after each test.
class ScriptWarnings : public ::testing::TestWithParam<Reasoned> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host().engineActive()) << host().engineError();
        // The prelude writes its files into this directory, so without a valid one every case
        // would fail on a file error instead of on its own reason.
        ASSERT_TRUE(m_dir.isValid());
    }
    // Frees the objects the last run left, so the next test's prelude can create F1, LB and Gone
    // under the same names again.
    void TearDown() override { bridgetest::freeScriptObjects(); }

    // Runs the prelude on line 1 and the statement on line 2 of a script named "w.php".
    ql::ScriptRunResult runFile(const std::string& statement)
    {
        // A test may call runFile more than once; the prelude of a second run would otherwise meet
        // F1 and LB still alive and give name-taken warnings of its own.
        bridgetest::freeScriptObjects();
        m_streamed.clear();
        ql::ScriptRunOptions options;
        options.sourceName = "w.php";
        // Collects each warning the moment it is handed on, so the test can compare this stream
        // with the list in the result.
        options.onWarning = [this](const std::string& w) { m_streamed.push_back(w); };
        std::string output;
        // The output arrives in pieces; they are joined here and placed in r.output below, so the
        // check sees everything the script wrote.
        options.onOutput = [&output](std::string_view piece) { output.append(piece); };
        ql::ScriptRunResult r = host().RunScriptFile(
            "<?php " + prelude() + "\n$r = " + statement + "; echo var_export($r, true), ' went on';", false, false,
            options);
        r.output = output;
        return r;
    }

    std::string prelude() const
    {
        // The same absolute path is written into the prelude and later masked in the warnings, so
        // both must be built the same way.
        const std::string dir = QDir(m_dir.path()).absolutePath().toStdString();
        // Sets $dir, writes junk.mb (eighty bytes of "junk") and text.mb (ten text lines), and
        // makes a form F1 holding a list box LB. The button Gone is created and at once deleted,
        // so its name stands for a freed object.
        return "$dir = '" + dir
            + "'; file_put_contents(\"$dir/junk.mb\", str_repeat('junk', 20));"
              " file_put_contents(\"$dir/text.mb\", str_repeat(\"a line of text\\n\", 10));"
              " createobj('TForm', 'F1', ''); createobj('TListBox', 'LB', 'F1');"
              " createobj('TButton', 'Gone', 'F1'); delobj('Gone');";
    }

    QTemporaryDir m_dir;
    std::vector<std::string> m_streamed;
};

// Every case must end with no error, print its answer followed by " went on", and give exactly one
// warning.
TEST_P(ScriptWarnings, GiveTheAnswerAndTheReasonAndGoOn)
{
    const Reasoned& c = GetParam();
    const ql::ScriptRunResult r = runFile(c.statement);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.output, c.answer + " went on");
    // When the count is wrong, the last warning is printed, so the failure shows what was said.
    ASSERT_EQ(r.warnings.size(), 1u) << (r.warnings.empty() ? std::string() : r.warnings.back());
    std::string warning = r.warnings[0];
    const std::string dir = QDir(m_dir.path()).absolutePath().toStdString();
    // Replaces every occurrence of the temporary path with "DIR", so an expected text such as
    // 'DIR/text.mb' does not depend on where the directory lies.
    for (size_t at; (at = warning.find(dir)) != std::string::npos;)
        warning.replace(at, dir.size(), "DIR");
    EXPECT_EQ(warning, "Warning:  " + c.warning + " in w.php on line 2");
    // Checks that the warnings handed to onWarning are the same, in the same order, as those in
    // the result.
    EXPECT_EQ(m_streamed, r.warnings) << "each reason is handed on as it is given";
}

// Object lookups answer false and property, library and base calls answer NULL. setevent and
// savebase answer true, since they still finish. Each tablebase case first needs newbase(4), and a
// failing newbase would print 'no base' instead of NULL.
INSTANTIATE_TEST_SUITE_P(Reasons, ScriptWarnings,
    ::testing::Values(Reasoned { "UnknownClass", "createobj('TNoSuch', 'X1', 'F1')", "false",
                          "createobj(): unknown class 'TNoSuch'" },
        Reasoned { "ParentNotFound", "createobj('TButton', 'X1', 'Nobody')", "false",
            "createobj(): there is no object named 'Nobody'" },
        Reasoned { "NameTaken", "createobj('TButton', 'lb', 'F1')", "false",
            "createobj(): an object named 'lb' already exists" },
        Reasoned {
            "UnknownObject", "getprop('Nobody', 'Caption')", "false", "getprop(): there is no object named 'Nobody'" },
        Reasoned {
            "FreedObject", "setprop('Gone', 'Caption', 'x')", "false", "setprop(): there is no object named 'Gone'" },
        Reasoned { "UnknownProperty", "getprop('F1', 'NoSuchProperty')", "NULL",
            "getprop(): Property NoSuchProperty does not exist" },
        Reasoned { "UnknownMethod", "callfunc('LB', 'nosuchmethod', [])", "array (\n  0 => '',\n)",
            "callfunc(): TListBox has no method 'nosuchmethod'" },
        Reasoned {
            "IndexOutOfRange", "getordprop('LB', ['items[3]'], '')", "NULL", "getordprop(): Line index out of bounds" },
        Reasoned { "UnknownEvent", "setevent('LB', 'OnNoSuchEvent', 'f')", "true",
            "setevent(): TListBox has no event 'OnNoSuchEvent'" },
        Reasoned {
            "WrongLibrary", "calllib(424242, 'strlen', [])", "NULL", "calllib(): there is no library numbered 424242" },
        Reasoned { "WrongFunction", "calllib(loadlib('libc.so.6'), 'no_such_function', [])", "NULL",
            "calllib(): the library has no function 'no_such_function'" },
        Reasoned { "NativeTextWithoutItsSize", "calllib(loadlib('libc.so.6'), 'strlen', ['abc'])", "NULL",
            "calllib(): the text of element 0 ('abc') is no number, and no buffer size follows it" },
        Reasoned { "NativeBoolean", "calllib(loadlib('libc.so.6'), 'strlen', [true])", "NULL",
            "calllib(): element 0 is a boolean; a native call takes integers, floats, texts (each followed by its "
            "buffer size) and structures" },
        Reasoned { "TextIsNoEncipheredBase", "ispassbase(\"$dir/text.mb\", 0)", "false",
            "ispassbase(): 'DIR/text.mb' is a text file, no base" },
        Reasoned { "StructuresAreNotReadBack", "retstruc(5)", "NULL",
            "retstruc(): structures are not read back; a text argument of calllib gives back what the function wrote" },
        Reasoned { "SlotOutOfRange", "readbase(300, 0, 0, 0)", "NULL",
            "readbase(): there is no base slot 300; slots are 0 to 255" },
        Reasoned { "UnknownStorageMode", "newbase(4) ? tablebase(4, 0, 0, 15, 0) : 'no base'", "NULL",
            "tablebase(): there is no storage mode 0; modes are 1 to 3" },
        Reasoned { "StorageModeBelowTheFirst", "newbase(4) ? tablebase(4, 0, 0, 15, -1) : 'no base'", "NULL",
            "tablebase(): there is no storage mode -1; modes are 1 to 3" },
        Reasoned { "UnknownFieldCode", "newbase(4) ? tablebase(4, 0, 0, 36, 1) : 'no base'", "NULL",
            "tablebase(): there is no field code 36; codes are 0 to 35" },
        Reasoned { "FieldValueOutOfRange", "newbase(4) ? tablebase(4, 0, 0, 5, 0) : 'no base'", "NULL",
            "tablebase(): the value 0 lies outside 1 to 2147483647" },
        Reasoned { "NoSuchElement", "newbase(4) ? tablebase(4, 0, 7, 8, '') : 'no base'", "NULL",
            "tablebase(): there is no element 7; the array holds 0" },
        Reasoned { "TitlesNoArray", "newbase(4) ? tablebase(4, 0, 0, 31, 'x') : 'no base'", "NULL",
            "tablebase(): the titles are no array" },
        Reasoned { "StructureOfABoolean", "createstruc([1, true])", "NULL",
            "createstruc(): element 1 is a boolean; a structure holds integers, floats and texts" },
        Reasoned { "StructureOfAnArray", "createstruc([[2], 'x'])", "NULL",
            "createstruc(): element 0 is an array; a structure holds integers, floats and texts" },
        Reasoned { "NativeNull", "calllib(loadlib('libc.so.6'), 'strlen', [null])", "NULL",
            "calllib(): element 0 is null, which passes as an empty text, and no buffer size follows it" },
        Reasoned { "SavedWithoutFormats",
            "newbase(4) && (tablebase(4, 0, 0, 13, false) || 1) && setbase('4', '0', 1, 0, 1, 255)"
            " ? savebase(4, \"$dir/plain.mb\", false) : 'not set'",
            "true",
            "savebase(): the base of slot 4 was saved without the formats of its cells (colours, fonts, alignment, "
            "borders, merged ranges): its formatting flag (WithFormatting) is off; tablebase(4, 0, 0, 13, true) "
            "turns it on before savebase" }));

// Bases that do not open say why, in the interface language's words.
TEST_F(ScriptWarnings, BasesThatDoNotOpenSayWhy)
{
    // Builds the path the same way the host does, so the expected message names the very same
    // file.
    const QString missing = QDir(m_dir.path()).absoluteFilePath(QStringLiteral("none.mb"));
    const ql::ScriptRunResult none = runFile("openbase(3, \"$dir/none.mb\", '')");
    EXPECT_EQ(none.output, "false went on");
    // The expected text comes from the same message function and ANSI conversion the host uses, so
    // it holds in whatever language the interface has.
    EXPECT_EQ(none.warnings,
        std::vector<std::string> { "Warning:  openbase(): "
            + ql::toAnsi(ql::BaseFileMessage(ql::BaseFileOutcome::failed(ql::BaseFileReason::NotFound), missing))
            + " in w.php on line 2" });

    const ql::ScriptRunResult junk = runFile("openbase(3, \"$dir/junk.mb\", 'pass')");
    EXPECT_EQ(junk.output, "false went on");
    // For a file that is no base, the wording of the reason is not fixed; only the function prefix
    // and the file name are checked.
    ASSERT_EQ(junk.warnings.size(), 1u) << ::testing::PrintToString(junk.warnings);
    EXPECT_EQ(junk.warnings[0].rfind("Warning:  openbase(): ", 0), 0u) << junk.warnings[0];
    EXPECT_NE(junk.warnings[0].find("junk.mb"), std::string::npos) << junk.warnings[0];
}

// A base whose formatting flag is on keeps its cells' formats without a word; one whose flag is off
// was told above what it lost, and a cell with nothing but a text or a hint loses nothing.
TEST_F(ScriptWarnings, FormatsKeptWithTheFlagAndNothingToLoseWithout)
{
    // The && chain prints 'failed' if any step fails, and the "|| 1" keeps the chain going
    // whatever tablebase answers. Reopening the saved file in slot 5 and reading 255 back shows
    // the format survived with no warning.
    const ql::ScriptRunResult kept
        = runFile("newbase(4) && (tablebase(4, 0, 0, 13, true) || 1)"
                  " && setbase('4', '0', 1, 0, 1, 255) && savebase(4, \"$dir/kept.mb\", false)"
                  " && openbase(5, \"$dir/kept.mb\", '') ? getbase(5, 0, 1, 0, 1) : 'failed'");
    EXPECT_EQ(kept.output, "255 went on");
    EXPECT_TRUE(kept.warnings.empty()) << ::testing::PrintToString(kept.warnings);

    // The flag is off, yet the cell holds only a hint and the base only a text, so savebase
    // answers true and gives no warning.
    const ql::ScriptRunResult plain
        = runFile("newbase(4) && (tablebase(4, 0, 0, 13, false) || 1)"
                  " && setbase('4', '0', 1, 0, 9, 'a hint') && (writebase(4, 0, 0, 0, 'x') || 1)"
                  " ? savebase(4, \"$dir/hint.mb\", false) : 'failed'");
    EXPECT_EQ(plain.output, "true went on");
    EXPECT_TRUE(plain.warnings.empty()) << ::testing::PrintToString(plain.warnings);
}

// A base with a password opened with another one: false, and why.
TEST_F(ScriptWarnings, WrongPasswordOfABase)
{
    const ql::ScriptRunResult made = runFile("newbase(1) || 1; setpassbase(1, 'secret'); writebase(1, 0, 0, 0, 'x');"
                                             " savebase(1, \"$dir/locked.mb\", false)");
    ASSERT_EQ(made.error, "");
    // A wrong password gives false and one reason that names openbase and the file; the reason's
    // wording is not fixed.
    const ql::ScriptRunResult r = runFile("openbase(2, \"$dir/locked.mb\", 'wrong')");
    EXPECT_EQ(r.output, "false went on");
    ASSERT_EQ(r.warnings.size(), 1u) << ::testing::PrintToString(r.warnings);
    EXPECT_NE(r.warnings[0].find("openbase(): "), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[0].find("locked.mb"), std::string::npos) << r.warnings[0];
    // The right password opens the same file silently, so the earlier failure came from the
    // password alone.
    const ql::ScriptRunResult right = runFile("openbase(2, \"$dir/locked.mb\", 'secret')");
    EXPECT_EQ(right.output, "true went on");
    EXPECT_TRUE(right.warnings.empty());
}

} // namespace
