// Scripts that load native libraries and call their functions: a small library built beside the
// test binary, and the C and maths libraries of the system.
#include "HostTest.h"

#include "Folders.h"
#include "FormatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

using hosttest::host;
using hosttest::run;

namespace {

const std::string kFixture = QL_NATIVE_FIXTURE;

// e() prints a value as var_export does, an array as [a,b,...] of such values.
const std::string kShow = "function e($x) { echo is_array($x) ? '[' . implode(',', array_map("
                          "fn($v) => var_export($v, true), $x)) . ']' : var_export($x, true); }\n";
const std::string kPrelude = kShow + "$h = loadlib('" + kFixture + "');\n";

std::string script(const std::string& body)
{
    return kPrelude + body;
}

struct Case {
    const char* name;
    std::string body;
    std::string expected;
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class NativeLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
};

class NativeCalls : public NativeLibraryTest, public ::testing::WithParamInterface<Case> { };

TEST_P(NativeCalls, GiveTheArgumentsAfterTheCallAndTheValue)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    EXPECT_EQ(run(script(GetParam().body)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fixture, NativeCalls,
    ::testing::Values(
        // A 32-bit -1 comes back as the unsigned 4294967295.
        Case { "NoArguments", "e(calllib($h, 'minus1', []));", "[4294967295.0]" },
        Case { "Integers", "e(calllib($h, 'add2', [2, 3]));", "[2.0,3.0,5.0]" },
        Case { "IntegersAsTexts", "e(calllib($h, 'add2', ['2', '-3']));", "[2.0,-3.0,4294967295.0]" },
        // A function taking an int sees the low 32 bits of its 64-bit slot.
        Case { "LowHalfOfABigInteger", "e(calllib($h, 'add2', [4294967301, 1]));", "[4294967301.0,1.0,6.0]" },
        Case { "FullSlotForA64BitParameter", "e(calllib($h, 'negate64:i64', ['5000000000']));",
            "[5000000000.0,-5000000000]" },
        Case { "Unsigned32ByDefault", "e(calllib($h, 'negate64', [5]));", "[5.0,4294967291.0]" },
        Case { "BufferFilledByTheFunction", "e(calllib($h, 'fill', ['', 255]));", "['hello',5.0]" },
        Case { "TextCutToItsSize", "e(calllib($h, 'length', ['abcdef', 3]));", "['abc',3.0]" },
        Case { "SizeThatIsNoNumberIsZero", "e(calllib($h, 'length', ['abc', 'many']));", "['',0.0]" },
        Case { "BufferZeroFilledAfterTheText", "e(calllib($h, 'tailclear', ['ab', 64, 64]));", "['ab',64.0,1.0]" },
        Case { "DoubleArgumentAndResult", "e(calllib($h, 'half:d', ['5.0']));", "[5.0,2.5]" },
        Case { "IntegersAroundADouble", "e(calllib($h, 'mixed', [2, '4.5', 3]));", "[2.0,4.5,3.0,6.0]" },
        Case { "NumberBelowTwoUsesTheCurrentLibrary",
            "e(calllib(0, 'add2', [1, 1])); e(calllib(1, 'add2', [2, 2])); e(calllib(-7, 'add2', [3, 3]));",
            "[1.0,1.0,2.0][2.0,2.0,4.0][3.0,3.0,6.0]" },
        // The count that the refusals below rely on.
        Case {
            "CountedCall", "$a = calllib($h, 'touch', [0]); $b = calllib($h, 'touch', [0]); echo $b[1] - $a[1];", "1" },
        Case { "LibcStrlen", "$c = loadlib('libc.so.6'); e(calllib($c, 'strlen:i64', ['hello', 5]));", "['hello',5]" },
        Case {
            "LibmPow", "$m = loadlib('libm.so.6'); e(calllib($m, 'pow:d', ['2.0', '10.0']));", "[2.0,10.0,1024.0]" }),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the host refuses: nothing is called (the fixture counts its calls) and the script goes on.
class NativeRefusals : public NativeLibraryTest, public ::testing::WithParamInterface<Case> { };

TEST_P(NativeRefusals, MakeNoCallAndGiveNull)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    const std::string out = run(script("$before = calllib($h, 'touchcount', [])[0];\n" + GetParam().body
        + "\necho '|', calllib($h, 'touchcount', [])[0] - $before, '|alive';"));
    EXPECT_EQ(out, GetParam().expected + "|0|alive");
}

INSTANTIATE_TEST_SUITE_P(Host, NativeRefusals,
    ::testing::Values(Case { "MissingExport", "e(calllib($h, 'nosuchfunction', []));", "NULL" },
        Case { "UnknownReturnKind", "e(calllib($h, 'touch:x', []));", "NULL" },
        Case { "EmptyName", "e(calllib($h, ':d', []));", "NULL" },
        Case { "ForeignHandle", "e(calllib(987654321, 'touch', []));", "NULL" },
        Case { "ForeignStructureAddress", "e(calllib($h, 'touch', ['typedef struct140737488355328']));", "NULL" },
        Case { "StructurePrefixWithoutAddress", "e(calllib($h, 'touch', ['typedef struct']));", "NULL" },
        Case { "TextWithoutItsSize", "e(calllib($h, 'touch', ['text']));", "NULL" },
        Case { "NegativeSize", "e(calllib($h, 'touch', ['text', -1]));", "NULL" },
        Case { "SizeBeyondTheLimit", "e(calllib($h, 'touch', ['text', 4294967296]));", "NULL" },
        Case { "ParamNotAnArray", "e(calllib($h, 'touch', null));", "NULL" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeLibraryTest, ForeignHandleLeavesTheCurrentLibrary)
{
    EXPECT_EQ(run(script("e(calllib(987654321, 'minus1', [])); e(calllib(0, 'add2', [1, 2]));")), "NULL[1.0,2.0,3.0]");
}

TEST_F(NativeLibraryTest, StructureUnderADecimalCommaLocale)
{
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    const std::string make = "$s = createstruc(['1', '3000000000', '2,5', 'word']);\n";
    EXPECT_EQ(run(script(make + "e(calllib($h, 'sumstruct', [$s]));")), "['',3000000007.0]");
    // 4 + 8 + 8 bytes of numbers, little-endian and unaligned, then the word's 8-byte address.
    EXPECT_EQ(run(script(make + "e(calllib($h, 'hexbytes', [$s, 20, '', 64]));")),
        "['',20.0,'01000000005ed0b2000000000000000000000440',20.0]");
    EXPECT_EQ(run(script(make + "e(calllib($h, 'textat', [$s, 20, '', 16]));")), "['',20.0,'word',4.0]");
    // The reference text names the address the function receives.
    EXPECT_EQ(run(script(make
                  + "$r = calllib($h, 'addressof:i64', [$s]); echo $r[1] === (int)substr($s, 14) "
                    "? 'same' : 'differs';")),
        "same");
    // A float written as scripts write it reads as one under this locale too.
    EXPECT_EQ(
        run(script("e(calllib($h, 'half:d', ['2,5'])); e(calllib($h, 'half:d', ['2.5']));")), "[2.5,1.25][2.5,1.25]");
}

// A float of the script, and a number written with a point, pass as a double whatever the
// decimal separator of the user's settings; a number with the user's separator too.
TEST_F(NativeLibraryTest, FloatsPassAsDoublesUnderEverySetting)
{
    const struct {
        const char* name;
        ql::FormatSettings settings;
    } settings[] = { { "neutral", ql::FormatSettings::neutral() }, { "russian", ql::FormatSettings::russian() } };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.name);
        ql::ScopedFormatSettings scoped(s.settings);
        EXPECT_EQ(
            run(script("$m = loadlib('libm.so.6'); e(calllib($m, 'cos:d', [M_PI]));")), "[3.141592653589793,-1.0]");
        EXPECT_EQ(
            run(script("e(calllib($h, 'half:d', [0.5])); e(calllib($h, 'half:d', ['0.5']));")), "[0.5,0.25][0.5,0.25]");
        EXPECT_EQ(run(script("e(calllib($h, 'half:d', [-3.0])); e(calllib($h, 'half:d', ['1e3']));")),
            "[-3.0,-1.5][1000.0,500.0]");
        EXPECT_EQ(run(script("e(calllib($h, 'mixed', [2, 4.5, 3]));")), "[2.0,4.5,3.0,6.0]");
        // In a structure a float is its 8-byte double, written as a float or as a text with a point.
        EXPECT_EQ(run(script("e(calllib($h, 'hexbytes', [createstruc([1.5, '2.5']), 16, '', 64]));")),
            "['',16.0,'000000000000f83f0000000000000440',16.0]");
    }
    ql::ScopedFormatSettings russian(ql::FormatSettings::russian());
    EXPECT_EQ(run(script("e(calllib($h, 'half:d', ['1,5']));")), "[1.5,0.75]");
}

TEST_F(NativeLibraryTest, StructureElementSizesAndLimits)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    // 2147483647 fits 4 bytes, 2147483648 takes 8, a negative integer 4.
    EXPECT_EQ(run(script("e(calllib($h, 'hexbytes', [createstruc(['2147483647', '2147483648', '-2']), 16, '', 64]));")),
        "['',16.0,'ffffff7f0000008000000000feffffff',16.0]");
    EXPECT_EQ(run(script("e(createstruc(['-2147483649'])); echo '|'; e(createstruc(null));")), "NULL|NULL");
    // An empty structure still has an address of its own, which calls accept.
    EXPECT_EQ(run(script("$s = createstruc([]); echo substr($s, 0, 14), '|'; $r = calllib($h, 'addressof:i64', [$s]);"
                         "echo $r[1] === (int)substr($s, 14) ? 'passed' : 'not passed';")),
        "typedef struct|passed");
    EXPECT_EQ(run(script("var_dump(retstruc(5));")), "NULL\n");
}

TEST_F(NativeLibraryTest, StructuresAndTheCurrentLibraryLastAcrossRuns)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    run(script("setvar('kept', createstruc(['7', '1.5', 'abc']));"));
    EXPECT_EQ(run("$r = calllib(0, 'textat', [getvar('kept'), 12, '', 8]); echo $r[2];"), "abc");
}

// freelib takes the library it names; 0 or 1 name the current one, as they do for calllib.
TEST_F(NativeLibraryTest, FreelibFreesTheLibraryItNames)
{
    ql::ScopedFormatSettings neutral(ql::FormatSettings::neutral());
    EXPECT_EQ(run(script("$a = $h; $m = loadlib('libm.so.6');\n"
                         "echo $a >= 2 && $m >= 2 && $a != $m ? 'two' : 'one', '|';\n"
                         "freelib($a);\n" // the fixture goes, libm (the current one) stays
                         "e(calllib($a, 'add2', [1, 2])); e(calllib($m, 'pow:d', ['2.0', '3.0']));\n"
                         "e(calllib(0, 'pow:d', ['2.0', '4.0']));\n"
                         "freelib($a);\n" // freed already: nothing to unload twice
                         "freelib(12345);\n" // no library of ours: nothing goes
                         "e(calllib($m, 'pow:d', ['2.0', '5.0']));\n"
                         "freelib(0);\n" // the current one, libm
                         "e(calllib($m, 'pow:d', ['2.0', '6.0'])); e(calllib(0, 'pow:d', ['2.0', '7.0']));")),
        "two|NULL[2.0,3.0,8.0][2.0,4.0,16.0][2.0,5.0,32.0]NULLNULL");
    // The process is still here for the next run.
    EXPECT_EQ(run("echo 'alive';"), "alive");
}

TEST_F(NativeLibraryTest, LibraryThatCannotBeLoadedGivesZeroAndBecomesCurrent)
{
    EXPECT_EQ(run(script("var_dump(loadlib('libnosuchlibrary.so'), loadlib('')); e(calllib(0, 'minus1', []));")),
        "int(0)\nint(0)\nNULL");
}

// Bare names are looked up beside the program, then by the loader's search; never in the working folder.
class LibraryNames : public NativeLibraryTest {
protected:
    void SetUp() override
    {
        NativeLibraryTest::SetUp();
        ASSERT_TRUE(m_program.isValid() && m_work.isValid());
        m_fixturePath = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(kFixture));
        ASSERT_TRUE(QFile::copy(m_fixturePath, m_program.filePath(QStringLiteral("libbeside.so"))));
        ASSERT_TRUE(QFile::copy(m_fixturePath, m_work.filePath(QStringLiteral("libworking.so"))));
        m_oldCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_work.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldCurrent);
        ql::setProgramFolderOverride(QString());
    }
    QTemporaryDir m_program;
    QTemporaryDir m_work;
    QString m_fixturePath;
    QString m_oldCurrent;
};

TEST_F(LibraryNames, ProgramFolderFirstNeverTheWorkingFolder)
{
    const std::string call = "e(calllib(0, 'add2', [20, 22]));";
    // The fixture itself lies beside the test binary, the program.
    EXPECT_EQ(run(script(call)), "[20.0,22.0,42.0]");
    EXPECT_EQ(run("var_dump(loadlib('libworking.so'));"), "int(0)\n");
    EXPECT_EQ(run("var_dump(loadlib('libbeside.so'));"), "int(0)\n");
    ql::setProgramFolderOverride(m_program.path());
    EXPECT_EQ(run(kShow + "loadlib('libbeside.so'); " + call), "[20.0,22.0,42.0]");
    // A path is taken as it is, relative ones from the working folder.
    EXPECT_EQ(run(kShow + "loadlib('./libworking.so'); e(calllib(0, 'add2', [1, 2]));"), "[1.0,2.0,3.0]");
}

} // namespace
