// The general script functions, called from scripts through the host of the test binary.
#include "HostTest.h"

#include "TestSupport.h"
#include "Maps.h"
#include "TableFunc.h"
#include "AnsiText.h"
#include "DateTimeFormat.h"
#include "FormatSettings.h"
#include "NumberFormat.h"
#include "GeneralFunctions.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using hosttest::host;
using hosttest::run;
using ql::toAnsi;

namespace {

// Fixture for every test in this file: the script host is shared by the whole test binary, and
// SetUp refuses to run a test body while its engine is inactive.
class GeneralFunctions : public ::testing::Test {
protected:
    // An ASSERT failing in SetUp skips the test body, and the streamed engineError() reports why
    // the engine did not start.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
};

// ---- plus, today and the conversions of arguments to text ----

TEST_F(GeneralFunctions, PlusJoinsTextsOfBothValues)
{
    // Neutral settings are held for the whole test so the separators and boolean texts in the
    // expected strings do not depend on the machine or on another test.
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    // plus joins texts rather than adding: 1 and 2 give the string "12", not 3.
    EXPECT_EQ(run("$r = plus(1, 2); echo gettype($r), ':', $r;"), "string:12");
    // Booleans become "True" and "False" and null becomes empty text, so plus(false, null) is
    // "False" and plus(-7, 'x') is "-7x".
    EXPECT_EQ(run("echo plus(1.5, true), '|', plus(false, null), '|', plus(-7, 'x');"), "1.5True|False|-7x");
    // 1e20 prints as "1E20" with no fraction, and 1/3 keeps fifteen significant digits; with an
    // empty second value only the first value's text remains.
    EXPECT_EQ(run("echo plus(1e20, 0.1), '|', plus(1/3, '');"), "1E200.1|0.333333333333333");
}

TEST_F(GeneralFunctions, FloatsTakeTheDecimalSeparatorInForce)
{
    // Under the Russian settings the float separator is a comma: 2.5 prints "2,5", and -0.125
    // joined with 1 gives "-0,1251".
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    EXPECT_EQ(run("echo plus(2.5, ''), '|', plus(-0.125, 1);"), "2,5|-0,1251");
}

TEST_F(GeneralFunctions, TodayAsDayNumberAndAsText)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    // The two script runs are bracketed by now() readings, so each value the script reports must
    // fall between before and after.
    const ql::DateTime before = ql::now();
    const std::string number = run("echo today(false);");
    const std::string text = run("echo today(true);");
    const ql::DateTime after = ql::now();

    // today(false) printed its day number as text; the neutral settings in force make '.' its
    // separator, which strToFloat must read back.
    const auto day = ql::strToFloat(QString::fromStdString(number));
    ASSERT_TRUE(day.has_value()) << number;
    // Fifteen significant digits keep the day number to about 1E-10.
    const double digits = 1e-9;
    // A tolerance of 1e-9 day, about 86 microseconds, is ten times the rounding that fifteen
    // digits allow.
    EXPECT_GE(*day, before - digits);
    EXPECT_LE(*day, after + digits);
    // The fractional part holds the time of day, so a reading with no fraction means the time was
    // dropped.
    EXPECT_GT(*day - std::floor(*day), 0.0) << "the time of day is the fraction";

    // Seconds in the text: compare with both ends rounded to the second.
    const auto read = ql::strToDateTime(ql::fromAnsi(text));
    // today(true) must give a text that strToDateTime accepts once converted from Windows-1251.
    ASSERT_TRUE(read.has_value()) << text;
    // One second as a fraction of a day (1/86400); the text holds whole seconds, so the read value
    // may lie up to a second outside the bracket.
    const double second = 1.0 / 86400;
    EXPECT_GE(*read, before - second);
    EXPECT_LE(*read, after + second);
    // Formatting the parsed value must give back the same bytes, so the text is exactly in the
    // dateTimeToStr format.
    EXPECT_EQ(text, toAnsi(ql::dateTimeToStr(*read)));
}

// ---- host variables ----

TEST_F(GeneralFunctions, SetvarKeepsValuesAndKindsAcrossRuns)
{
    // setvar answers true for each kind it stores here: integer, float, text and boolean.
    EXPECT_EQ(run("var_dump(setvar('A', 5), setvar('Pi', 3.5), setvar('T', 'text'), setvar('F', false));"),
        "bool(true)\nbool(true)\nbool(true)\nbool(true)\n");
    // Names are read back in other cases and each value keeps its kind: 5 stays int, 3.5 stays
    // float.
    EXPECT_EQ(run("var_dump(getvar('a'), getvar('PI'), getvar('t'), getvar('f'));"),
        "int(5)\nfloat(3.5)\nstring(4) \"text\"\nbool(false)\n");
}

TEST_F(GeneralFunctions, SetvarUnderAnyCaseKeepsOneEntryWithTheLastValue)
{
    // toAnsi turns the Cyrillic names into Windows-1251 bytes, the form in which scripts pass them
    // to the host.
    const std::string upper = toAnsi(u"ИМЯ");
    const std::string lower = toAnsi(u"имя");
    run("setvar('Twice', 1); setvar('TWICE', 2); setvar('" + upper + "', 'x'); setvar('" + lower + "', 'y');");
    // Case folding covers Cyrillic too: 'ИМЯ' then 'имя' share one entry holding 'y', and 'Twice'
    // then 'TWICE' hold 2.
    EXPECT_EQ(run("echo getvar('twice'), getvar('" + upper + "');"), "2y");
    // Names holds the lowercase form, so each name appears there exactly once however often and in
    // whatever case it was set.
    const auto& names = host().HostVariables.Names;
    EXPECT_EQ(std::count(names.begin(), names.end(), "twice"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), lower), 1);
}

TEST_F(GeneralFunctions, GetvarOfUnknownNameIsNullAndArraysAreStoredAsNothing)
{
    EXPECT_EQ(run("var_dump(getvar('never stored'));"), "NULL\n");
    // Arrays and objects are not stored as values, and setting null after 4 leaves getvar
    // answering NULL as for a name never stored.
    EXPECT_EQ(run("setvar('list', [1, 2]); setvar('obj', new stdClass); setvar('gone', 4); setvar('gone', null);"
                  "var_dump(getvar('list'), getvar('obj'), getvar('gone'));"),
        "NULL\nNULL\nNULL\n");
}

// ---- parameter ----

TEST_F(GeneralFunctions, ParameterGivesTheProgramsArguments)
{
    // The saved arguments include the program itself at index 0, so the arguments a script can ask
    // for number one less.
    const auto& args = ql::savedProgramArguments();
    ASSERT_FALSE(args.empty());
    const int count = int(args.size()) - 1;
    // parameter(-1) answers the count of arguments as an integer.
    EXPECT_EQ(run("var_dump(parameter(-1));"), "int(" + std::to_string(count) + ")\n");
    // parameter(0) is the program's own path, given in Windows-1251.
    EXPECT_EQ(run("echo parameter(0);"), toAnsi(QCoreApplication::applicationFilePath()));
    const std::string past = std::to_string(count + 1);
    // One past the last argument and any index below -1 both answer an empty string, not null.
    EXPECT_EQ(run("var_dump(parameter(" + past + "), parameter(-2));"), "string(0) \"\"\nstring(0) \"\"\n");
    // Index 1 is checked only when the test binary was started with at least one argument.
    if (count >= 1) {
        EXPECT_EQ(run("echo parameter(1);"), args[1]);
    }
}

// ---- includefile ----

class IncludeFile : public GeneralFunctions {
protected:
    // IncludeDir ends in '/' because the host joins it to the name with no separator of its own.
    void SetUp() override
    {
        GeneralFunctions::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        host().IncludeDir = toAnsi(m_dir.path()) + "/";
    }
    // The host outlives the fixture, so the folder must not stay set for tests that look modules
    // up without one.
    void TearDown() override { host().IncludeDir.clear(); }
    // Writes the bytes under the temporary folder and returns the path in Windows-1251, the form
    // in which error messages name the file.
    std::string write(const QString& name, const std::string& code)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(qltest::writeFileBytes(path, code));
        return toAnsi(path);
    }
    // QTemporaryDir removes the folder and its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(IncludeFile, RunsTheFileFoundThroughIncludeDirAtThePlaceOfTheCall)
{
    write("lib.php", "function twice($x) { return 2 * $x; }\n$fromLib = 'set';\necho 'in';");
    // "ainNULL\n8set": the file's echo runs after 'a' at the call's place, includefile itself
    // answers NULL, and the file's function and variable stay visible to the script afterwards.
    EXPECT_EQ(run("echo 'a'; var_dump(includefile('lib.php')); echo twice(4), $fromLib;"), "ainNULL\n8set");
}

TEST_F(IncludeFile, NameIsJoinedToIncludeDirWithoutSeparator)
{
    write("prefix-lib.php", "echo 'joined';");
    // The folder setting ends in "prefix-", so 'lib.php' resolves to prefix-lib.php, showing the
    // plain concatenation.
    host().IncludeDir = toAnsi(m_dir.path()) + "/prefix-";
    EXPECT_EQ(run("includefile('lib.php');"), "joined");
}

TEST_F(IncludeFile, FallsBackToTheNameAsGiven)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString path = other.filePath(QStringLiteral("elsewhere.php"));
    ASSERT_TRUE(qltest::writeFileBytes(path, "echo 'there';"));
    // The file lies outside IncludeDir, so only the full path as given can find it.
    EXPECT_EQ(run("includefile('" + toAnsi(path) + "'); echo '.';"), "there.");
}

TEST_F(IncludeFile, MissingFileOrFolderDoesNothing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // A missing file, a folder and an empty name each do nothing silently, and the script reaches
    // its echo.
    EXPECT_EQ(run("includefile('none.php'); includefile('sub'); includefile(''); echo 'on';"), "on");
}

TEST_F(IncludeFile, ParseErrorNamesTheIncludedFileAndItsLine)
{
    const std::string file = write("bad.php", "$a = 1;\n\necho ;\n");
    // The error alone is the output: 'a' echoed before the include is dropped and 'b' never runs;
    // the line counts within bad.php, whose third line holds the bad echo.
    EXPECT_EQ(run("echo 'a';\nincludefile('bad.php');\necho 'b';"),
        "Parse error:  syntax error, unexpected token \";\" in " + file + " on line 3");
}

// A file as PHP files are written, opening with "<?php" and perhaps closing with "?>", is included
// as PHP's include would: its code runs, what stands outside the tags is output.
TEST_F(IncludeFile, FileWithOpeningTagIsIncludedAsPhpIncludesIt)
{
    // Each case rewrites helper.php with a different tag layout and names the output that
    // greet("x") and any text outside the tags must give.
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        { "long tag", "<?php function greet($w) { return \"Hello, $w\"; }", "Hello, x" },
        { "closing tag and text after it", "<?php\nfunction greet($w) { return \"Hi $w\"; }\n?>\nbefore ",
            "before Hi x" },
        { "short tag", "<? function greet($w) { return $w . $w; } ?>", "xx" },
        { "two blocks", "<?php function greet($w) { return \"[$w]\"; } ?>text<?php echo '!'; ", "text![x]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the same file name, so each run reads only that case's text.
        write("helper.php", c.text);
        EXPECT_EQ(run("includefile(\"helper.php\"); echo greet(\"x\");"), c.expected);
    }
}

// An included file is read as a script file is: UTF-8 (with or without its byte-order mark) or
// Windows-1251, the engine gets Windows-1251 either way.
TEST_F(IncludeFile, UtF8AndWindows1251FilesAlike)
{
    // The reference is the Windows-1251 form; every case, whatever its encoding on disk, must give
    // exactly these bytes.
    const std::string expected = toAnsi(u"Привет");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "UTF-8", "<?php function word() { return '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82'; }" },
        { "UTF-8 with its mark",
            "\xEF\xBB\xBF<?php function word() { return '\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82'; }" },
        { "Windows-1251", "<?php function word() { return '" + expected + "'; }" },
    };
    // The same file name is rewritten per case, so only the encoding changes between runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write("word.php", c.bytes);
        EXPECT_EQ(run("includefile('word.php'); echo word();"), expected);
    }
}

TEST_F(IncludeFile, ErrorsInsideAnIncludedFileNameTheFileAndItsLine)
{
    const std::string warn = write("warn.php", "\n$x = $undefinedThing;");
    EXPECT_EQ(run("includefile('warn.php'); echo 'b';"),
        "Warning:  Undefined variable $undefinedThing in " + warn + " on line 2");
    const std::string tagged = write("tagged.php", "<?php\n\n$x = $undefinedThing;\n");
    EXPECT_EQ(run("includefile('tagged.php'); echo 'b';"),
        "Warning:  Undefined variable $undefinedThing in " + tagged + " on line 3");
    const std::string parse = write("parse.php", "<?php\necho 'a'\necho 'b';\n");
    EXPECT_EQ(run("includefile('parse.php');"),
        "Parse error:  syntax error, unexpected token \"echo\", expecting \",\" or \";\" in " + parse + " on line 3");
}

// A file that an included file includes is looked for beside that file first, then where the main
// script's includes are looked for.
TEST_F(IncludeFile, AnIncludedFileFindsItsSiblingsFirst)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("lib")));
    // nested.php lives in lib/ and includes sibling.php, which may sit beside it or in the include
    // folder, then top.php, which exists only in the include folder.
    write(QStringLiteral("lib/nested.php"), "<?php\nincludefile('sibling.php');\nincludefile('top.php');\n");
    write(QStringLiteral("top.php"), "<?php function top() { return 'top'; }");
    // Each case states which copies of sibling.php exist and which sib() must win.
    const struct {
        const char* name;
        const char* besideNested; // nullptr: none
        const char* inIncludeDir; // nullptr: none
        const char* expected;
    } cases[] = {
        { "only beside the including file", "function sib() { return 'lib'; }", nullptr, "lib/top" },
        { "in both places", "function sib() { return 'lib'; }", "function sib() { return 'main'; }", "lib/top" },
        { "only in the include folder", nullptr, "function sib() { return 'main'; }", "main/top" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both copies are removed first so one case's files cannot leak into the next;
        // QFile::remove on a missing file just fails.
        QFile::remove(m_dir.filePath(QStringLiteral("lib/sibling.php")));
        QFile::remove(m_dir.filePath(QStringLiteral("sibling.php")));
        if (c.besideNested)
            write(QStringLiteral("lib/sibling.php"), c.besideNested);
        if (c.inIncludeDir)
            write(QStringLiteral("sibling.php"), c.inIncludeDir);
        // "in both places" gives 'lib', showing the including file's folder is searched before the
        // include folder.
        EXPECT_EQ(run("includefile('lib/nested.php'); echo sib(), '/', top();"), c.expected);
    }
    // The main script's own includes are looked for as before: in the include folder.
    write(QStringLiteral("lib/sibling.php"), "function sib() { return 'lib'; }");
    // Both copies now exist, yet the main script's include gets the include folder's copy: the
    // beside-first rule applies only inside included files.
    EXPECT_EQ(run("includefile('sibling.php'); echo sib();"), "main");
}

// A UTF-8 file with characters the engine's Windows-1251 lacks says so once, naming the file, the
// first of them and where it stands; the script goes on with '?' in their place.
TEST_F(IncludeFile, CharactersWindows1251LacksAreReportedOncePerFile)
{
    // Each case gives the UTF-8 text, the output the script must print and the warning's counts
    // and position, or empty when no warning must appear.
    const struct {
        const char* name;
        std::string text;
        std::string output;
        std::string reason; // empty: none
    } cases[] = {
        { "one character", "<?php\necho 'a\xC3\xBC';", "a?", "1; the first: U+00FC, line 2, column 8" },
        { "several, also outside the plane",
            "<?php echo '\xE2\x82\xAC';\n\n?>\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x97\xA5", "\x88? ??",
            "3; the first: U+1F600, line 3, column 3" },
        { "none lost", "<?php echo '\xD0\x9C\xE2\x82\xAC';", "\xCC\x88", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(QStringLiteral("lost.php"), c.text);
        // sourceName gives the main script the name that the warning cites for the includefile
        // call.
        ql::ScriptRunOptions options;
        options.sourceName = "main.php";
        // RunScriptFile is used instead of run because its result keeps warnings apart from output
        // and error.
        const ql::ScriptRunResult r = host().RunScriptFile("<?php\nincludefile('lost.php');", false, false, options);
        // The lost characters are a warning only: no error is set and the output goes on with '?'
        // in their place.
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.output, c.output);
        if (c.reason.empty()) {
            EXPECT_TRUE(r.warnings.empty()) << ::testing::PrintToString(r.warnings);
        } else {
            EXPECT_EQ(r.warnings,
                std::vector<std::string> { "Warning:  includefile(): the file '" + file
                    + "' holds characters that Windows-1251 does not have (" + c.reason
                    + "); the script gets '?' in their place in main.php on line 2" });
        }
    }
}

TEST_F(IncludeFile, FileThatCannotBeReadGivesNullAndTheScriptGoesOn)
{
    const std::string path = write("held.php", "function held() {}");
    // Every opener maps the file exclusively, so the include's own open fails while this one lives.
    ql::TMapFile holder(ql::fromAnsi(path), ql::TMapFile::fmOpenRead, -1);
    // A handle of 0 or more confirms the holder really opened the file before the include tries.
    ASSERT_GE(holder.FileHandle(), 0);
    // includefile answers NULL and the file's function is never defined, yet the script goes on to
    // its echo.
    EXPECT_EQ(
        run("var_dump(includefile('held.php')); echo function_exists('held') ? 'ran' : 'not run';"), "NULL\nnot run");
}

TEST_F(IncludeFile, EmptyFileRunsNothing)
{
    write("empty.php", "");
    // An empty file neither fails nor stops the script.
    EXPECT_EQ(run("includefile('empty.php'); echo 'on';"), "on");
}

TEST_F(GeneralFunctions, WithoutIncludeDirModulesAreLookedUpByName)
{
    // With no include folder, includefile looks the name up in the module table instead of on
    // disk.
    host().IncludeDir.clear();
    ql::TArrayList& modules = host().ModuleTable();
    // Column 0 holds module names and column 1 their code, row by row.
    ql::PutCell(modules.Lists[0], 0, "First", false, true, nullptr);
    ql::PutCell(modules.Lists[1], 0, "echo 'one';", false, true, nullptr);
    ql::PutCell(modules.Lists[0], 1, "Second", false, true, nullptr);
    ql::PutCell(modules.Lists[1], 1, "echo 'two';", false, true, nullptr);
    // Names match without regard to case, modules run in call order giving "twoone", and an
    // unknown name does nothing.
    EXPECT_EQ(run("includefile('SECOND'); includefile('first'); includefile('third'); echo '.';"), "twoone.");
    // The table is emptied again so no other test finds these modules; afterwards 'first' finds
    // nothing and only '.' is printed.
    modules.Lists[0].reset();
    modules.Lists[1].reset();
    EXPECT_EQ(run("includefile('first'); echo '.';"), ".");
}

// ---- sendmessage and message on a window of the program ----

class WindowFunctions : public GeneralFunctions {
protected:
    // Builds a shown form named ScriptForm with five named child controls that scripts address by
    // object name.
    void SetUp() override
    {
        GeneralFunctions::SetUp();
        m_form = std::make_unique<QWidget>();
        m_form->setObjectName(QStringLiteral("ScriptForm"));
        m_form->setWindowTitle(QStringLiteral("Form"));
        auto* layout = new QVBoxLayout(m_form.get());
        m_edit = add<QLineEdit>("Edit1", layout);
        m_memo = add<QPlainTextEdit>("Memo1", layout);
        m_list = add<QListWidget>("List1", layout);
        m_combo = add<QComboBox>("Combo1", layout);
        m_button = add<QPushButton>("Button1", layout);
        m_list->addItems({ QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
        m_combo->addItems({ QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
        // The form must be visible for the close and hide checks, which look for it turning
        // invisible.
        m_form->show();
    }
    // The message-box runner and exposed components live in the shared host, so both are reset
    // before the form and its children are destroyed.
    void TearDown() override
    {
        ql::setScriptMessageBoxRunner(nullptr);
        host().ExposedComponents.Count = 0;
        m_form.reset();
    }
    // Each control is parented to the form, which owns and deletes it; the raw pointers stay valid
    // until m_form is reset.
    template <typename W> W* add(const char* name, QVBoxLayout* layout)
    {
        auto* w = new W(m_form.get());
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }
    std::unique_ptr<QWidget> m_form;
    QLineEdit* m_edit = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QListWidget* m_list = nullptr;
    QComboBox* m_combo = nullptr;
    QPushButton* m_button = nullptr;
};

TEST_F(WindowFunctions, TextLengthOfControlsAndWindows)
{
    m_edit->setText(QStringLiteral("Привет"));
    m_memo->setPlainText(QStringLiteral("ab\ncd"));
    m_button->setText(QStringLiteral("OK"));
    // 0x0E and 14 are one value; 'edit1' finds Edit1 whatever its case; the lengths are 6, 6 (the
    // memo's line break counts as two), 2 and the form title's 4.
    EXPECT_EQ(run("echo sendmessage('edit1', 0x0E, 0, 0), sendmessage('Memo1', 14, 0, 0),"
                  " sendmessage('Button1', 14, 0, 0), sendmessage('ScriptForm', 14, 0, 0);"),
        "6624");
}

TEST_F(WindowFunctions, UnknownObjectGivesNullAndUnknownMessageZero)
{
    // An unknown name answers NULL, and a message the host does not handle answers int(0).
    EXPECT_EQ(run("var_dump(sendmessage('nosuch', 16, 0, 0), sendmessage('Edit1', 0x400, 1, 2));"), "NULL\nint(0)\n");
    // The 16 sent to a name that finds nothing must not reach the form.
    EXPECT_TRUE(m_form->isVisible());
}

TEST_F(WindowFunctions, EditSelectionAndCaret)
{
    m_edit->setText(QStringLiteral("abcdef"));
    // 0xB1 with 1 and 3 selects from index 1 up to but not including 3, leaving "bc"; the two
    // calls answer 0 and 1.
    EXPECT_EQ(run("echo sendmessage('Edit1', 0xB1, 1, 3), sendmessage('Edit1', 0xB7, 0, 0);"), "01");
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("bc"));
    // An end of -1 reaches the end of the text, so 0 to -1 selects everything.
    run("sendmessage('Edit1', 0xB1, 0, -1);");
    EXPECT_EQ(m_edit->selectedText(), QStringLiteral("abcdef"));
    // A start of -1 removes the selection.
    run("sendmessage('Edit1', 0xB1, -1, 0);");
    EXPECT_FALSE(m_edit->hasSelectedText());

    m_memo->setPlainText(QStringLiteral("line one"));
    run("sendmessage('Memo1', 0xB1, 5, 8); sendmessage('Memo1', 0xB7, 0, 0);");
    EXPECT_EQ(m_memo->textCursor().selectedText(), QStringLiteral("one"));
    // Line breaks count as CR LF: "cd" of "ab\ncd" lies at 4 to 6.
    m_memo->setPlainText(QStringLiteral("ab\ncd"));
    // Counting CR LF as two, "ab\ncd" gives a0 b1 CR2 LF3 c4 d5, so 4 to 6 covers "cd".
    run("sendmessage('Memo1', 0xB1, 4, 6);");
    EXPECT_EQ(m_memo->textCursor().selectedText(), QStringLiteral("cd"));
    run("sendmessage('Memo1', 0xB1, 0, -1);");
    // Selecting all of "ab\ncd" reads as 5 characters, because Qt's selectedText gives the break
    // as a single paragraph separator.
    EXPECT_EQ(m_memo->textCursor().selectedText().size(), 5);
}

TEST_F(WindowFunctions, ListAndComboSelection)
{
    // 0x18B answers the item count 3; 0x186 selects row 1 and answers 1; row 9 does not exist and
    // answers -1.
    EXPECT_EQ(run("echo sendmessage('List1', 0x18B, 0, 0), ',', sendmessage('List1', 0x186, 1, 0), ',',"
                  " sendmessage('List1', 0x186, 9, 0);"),
        "3,1,-1");
    EXPECT_EQ(m_list->currentRow(), 1);
    // -1 clears the list's selection.
    EXPECT_EQ(run("echo sendmessage('List1', 0x186, -1, 0);"), "-1");
    EXPECT_TRUE(m_list->selectedItems().isEmpty());

    EXPECT_EQ(run("echo sendmessage('Combo1', 0x14E, 2, 0);"), "2");
    EXPECT_EQ(m_combo->currentIndex(), 2);
    // An index past the end answers -1 and leaves the combo with no current item.
    EXPECT_EQ(run("echo sendmessage('Combo1', 0x14E, 5, 0);"), "-1");
    EXPECT_EQ(m_combo->currentIndex(), -1);
    // Messages of one kind of control do nothing to another.
    EXPECT_EQ(run("echo sendmessage('Edit1', 0x18B, 0, 0), sendmessage('List1', 0x14E, 0, 0);"), "00");
}

TEST_F(WindowFunctions, DropDownRedrawAndWindowCommands)
{
    // 0x14F with 1 opens the drop-down list and with 0 closes it.
    EXPECT_EQ(run("echo sendmessage('Combo1', 0x14F, 1, 0);"), "1");
    EXPECT_TRUE(m_combo->view()->isVisible());
    run("sendmessage('Combo1', 0x14F, 0, 0);");
    EXPECT_FALSE(m_combo->view()->isVisible());

    // 0x0B with 0 turns the memo's repainting off and with 1 back on.
    run("sendmessage('Memo1', 0x0B, 0, 0);");
    EXPECT_FALSE(m_memo->updatesEnabled());
    run("sendmessage('Memo1', 0x0B, 1, 0);");
    EXPECT_TRUE(m_memo->updatesEnabled());

    run("sendmessage('ScriptForm', 0x112, 0xF030, 0);");
    EXPECT_TRUE(m_form->windowState() & Qt::WindowMaximized);
    run("sendmessage('ScriptForm', 0x112, 0xF022, 0);"); // low bits are the system's and ignored
    EXPECT_TRUE(m_form->windowState() & Qt::WindowMinimized);
    // 0xF120 clears both the minimized and maximized state.
    run("sendmessage('ScriptForm', 0x112, 0xF120, 0);");
    EXPECT_FALSE(m_form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    // 0xF060 hides the form.
    run("sendmessage('ScriptForm', 0x112, 0xF060, 0);");
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(WindowFunctions, CloseMessageClosesTheWindow)
{
    // The close answers 0, and the form is no longer visible.
    EXPECT_EQ(run("echo sendmessage('ScriptForm', 16, 0, 0);"), "0");
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(WindowFunctions, ExposedComponentsAreFoundFirst)
{
    QLineEdit exposed;
    exposed.setObjectName(QStringLiteral("EDIT1"));
    exposed.setText(QStringLiteral("exposed text"));
    // The exposed list is searched before the widget tree, and 'Edit1' matches "EDIT1" regardless
    // of case, so "exposed text" gives 12.
    host().ExposedComponents.Items[0] = &exposed;
    host().ExposedComponents.Count = 1;
    m_edit->setText(QStringLiteral("form"));
    EXPECT_EQ(run("echo sendmessage('Edit1', 14, 0, 0);"), "12");
    // Once the count is 0 the exposed control is no longer looked at, and the form's own Edit1
    // with "form" gives 4.
    host().ExposedComponents.Count = 0;
    exposed.setObjectName(QStringLiteral("Elsewhere")); // a window of its own: the tree would find it too
    EXPECT_EQ(run("echo sendmessage('Edit1', 14, 0, 0);"), "4");
}

// A copy of what a message box showed, taken while the box exists so it can be compared after the
// runner returns.
struct ShownBox {
    QWidget* parent = nullptr;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Standard buttons get fixed English names so comparisons hold whatever translation labels them;
// other buttons are named by their text.
QString buttonName(QMessageBox& box, QAbstractButton* b)
{
    const auto standard = box.standardButton(b);
    switch (standard) {
    case QMessageBox::Ok:
        return QStringLiteral("Ok");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    case QMessageBox::Abort:
        return QStringLiteral("Abort");
    case QMessageBox::Retry:
        return QStringLiteral("Retry");
    case QMessageBox::Ignore:
        return QStringLiteral("Ignore");
    case QMessageBox::Yes:
        return QStringLiteral("Yes");
    case QMessageBox::No:
        return QStringLiteral("No");
    default:
        return b->text();
    }
}

// Sorting the names makes the comparison independent of the order the style lays buttons out in.
ShownBox record(QMessageBox& box)
{
    ShownBox s;
    s.parent = box.parentWidget();
    s.text = box.text();
    s.title = box.windowTitle();
    s.icon = box.icon();
    // The box lays its buttons out in the style's order, so only the set is compared.
    for (QAbstractButton* b : box.buttons())
        s.buttons << buttonName(box, b);
    s.buttons.sort();
    // A box without a default button leaves defaultButton empty.
    if (box.defaultButton())
        s.defaultButton = buttonName(box, box.defaultButton());
    return s;
}

TEST_F(WindowFunctions, MessageShowsABoxOwnedByTheObjectsWindow)
{
    std::vector<ShownBox> shown;
    // The runner receives each box instead of showing it, so the test never blocks on a modal
    // dialog.
    ql::setScriptMessageBoxRunner([&](QMessageBox& box) { shown.push_back(record(box)); });
    const std::string text = toAnsi(u"Сохранить?");
    // message answers NULL and the script continues; the text reaches the box converted back from
    // Windows-1251.
    EXPECT_EQ(run("var_dump(message('Edit1', '" + text + "', 'Title', 0x123)); echo 'on';"), "NULL\non");
    ASSERT_EQ(shown.size(), 1u);
    // The box's parent is the form holding Edit1, not the control itself.
    EXPECT_EQ(shown[0].parent, m_form.get());
    EXPECT_EQ(shown[0].text, QStringLiteral("Сохранить?"));
    EXPECT_EQ(shown[0].title, QStringLiteral("Title"));
    // For type 0x123 the assertions expect the question icon, Yes, No and Cancel, with No as
    // default.
    EXPECT_EQ(shown[0].icon, QMessageBox::Question);
    EXPECT_EQ(shown[0].buttons, QStringList({ "Cancel", "No", "Yes" }));
    EXPECT_EQ(shown[0].defaultButton, QStringLiteral("No"));

    // A name that finds nothing shows no box at all.
    run("message('nosuch', 'x', 'y', 0);");
    EXPECT_EQ(shown.size(), 1u) << "nothing is shown for a name that finds nothing";
}

TEST_F(WindowFunctions, MessageTypeFlags)
{
    struct Flags {
        int type;
        QMessageBox::Icon icon;
        QStringList buttons;
        QString defaultButton;
    };
    // The custom button's label is looked up through the same translation context the box uses, so
    // the comparison holds under any translation.
    const QString cont = QCoreApplication::translate("ScriptMessageBox", "&Продолжить");
    const std::vector<Flags> cases = {
        { 0x00, QMessageBox::NoIcon, { "Ok" }, "Ok" }, { 0x11, QMessageBox::Critical, { "Ok", "Cancel" }, "Ok" },
        { 0x132, QMessageBox::Warning, { "Abort", "Retry", "Ignore" }, "Retry" },
        { 0x244, QMessageBox::Information, { "Yes", "No" }, "Yes" }, // no third button: the first
        { 0x105, QMessageBox::NoIcon, { "Retry", "Cancel" }, "Cancel" },
        { 0x206, QMessageBox::NoIcon, { "Cancel", "Retry", cont }, cont },
        { 0x0F, QMessageBox::NoIcon, { "Ok" }, "Ok" }, // a button set the platform does not define
    };
    for (const Flags& f : cases) {
        // The box is built directly without a parent, so these checks test type flags alone,
        // without running a script.
        auto box = ql::makeScriptMessageBox(nullptr, QStringLiteral("t"), QStringLiteral("c"), f.type);
        const ShownBox s = record(*box);
        EXPECT_EQ(s.icon, f.icon) << f.type;
        QStringList buttons = f.buttons;
        buttons.sort();
        EXPECT_EQ(s.buttons, buttons) << f.type;
        EXPECT_EQ(s.defaultButton, f.defaultButton) << f.type;
        EXPECT_EQ(s.parent, nullptr);
    }
}

TEST_F(WindowFunctions, MessageOnTheApplicationHasNoOwner)
{
    std::vector<ShownBox> shown;
    ql::setScriptMessageBoxRunner([&](QMessageBox& box) { shown.push_back(record(box)); });
    // 'Application' finds no window, so the box is shown without an owner.
    run("message('Application', 'x', 'y', 0);");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].parent, nullptr);
}

// ---- processmessages ----

// Counts quit requests; lets them through while a script runs (so the host sees them) and keeps
// them from ending the test program otherwise.
class QuitCounter : public QObject {
public:
    // The filter sits on the application object for as long as the counter lives.
    QuitCounter() { qApp->installEventFilter(this); }
    ~QuitCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Quit events sent to the application itself are counted; everything else passes
        // untouched.
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        ++count;
        // Swallowed when no run is active, so a stray Quit cannot end the test program; during a
        // run it goes through for the host to see.
        return !host().runActive();
    }
};

class Receiver : public QObject {
public:
    int received = 0;

protected:
    bool event(QEvent* e) override
    {
        // User events are counted and accepted; any other event goes to QObject's handling.
        if (e->type() == QEvent::User) {
            ++received;
            return true;
        }
        return QObject::event(e);
    }
};

TEST_F(GeneralFunctions, ProcessmessagesHandlesPendingEventsAndAnswersZero)
{
    Receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    // Both posted events are delivered during the one call, and processmessages answers int(0).
    EXPECT_EQ(run("var_dump(processmessages());"), "int(0)\n");
    EXPECT_EQ(receiver.received, 2);
}

// Nothing pending: each call comes back at once, so a script's loop keeps its own pace and its
// own deadline. A ticking timer stands by to wake a call that waits for an event; it must never
// have to.
TEST_F(GeneralFunctions, ProcessmessagesReturnsWhenNothingIsPending)
{
    int wakeups = 0;
    QTimer waker;
    QObject::connect(&waker, &QTimer::timeout, [&wakeups] { ++wakeups; });
    // The waker fires only after a second, so a call that blocked waiting for an event would be
    // woken by it and counted.
    waker.start(1000);
    int timersDue = 0;
    // A zero-delay single shot is due at once; processmessages must handle it even though it never
    // waits.
    QTimer::singleShot(0, [&timersDue] { ++timersDue; });
    EXPECT_EQ(run("for ($i = 0; $i < 3; $i++) processmessages(); echo 'back';"), "back");
    waker.stop();
    EXPECT_EQ(wakeups, 0) << "processmessages waited for an event";
    EXPECT_EQ(timersDue, 1) << "a timer that was due is handled";
}

TEST_F(GeneralFunctions, ProcessmessagesTakesTheQuitRequest)
{
    QuitCounter quits;
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    // When it takes the quit request, processmessages answers 18 instead of 0 and the script goes
    // on.
    EXPECT_EQ(run("echo processmessages(), ' went on';"), "18 went on");
    // Pending events are processed after the run; the count staying 1 shows the host does not
    // repost a request the script took.
    QCoreApplication::processEvents();
    EXPECT_EQ(quits.count, 1) << "a request the script took is not passed on";
}

TEST_F(GeneralFunctions, QuitRequestTheScriptDidNotTakeIsPassedOnAfterTheRun)
{
    QuitCounter quits;
    // A request made inside a function of the script, as a window event would.
    ql::setScriptMessageBoxRunner([](QMessageBox&) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    });
    EXPECT_EQ(run("message('application', '', '', 0); echo 'went on';"), "went on");
    // The runner is cleared before events are processed so nothing else sends Quit.
    ql::setScriptMessageBoxRunner(nullptr);
    EXPECT_EQ(quits.count, 1);
    QCoreApplication::processEvents();
    // The host reposted the request it held once the run ended; the second count comes from that
    // delivery, which the filter swallows.
    EXPECT_EQ(quits.count, 2);
}

} // namespace
