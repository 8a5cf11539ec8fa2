/*
 * Exercises reading and writing keys in sectioned settings files. Missing files or keys give the
 * caller's default, and section and key names ignore case. Values come back trimmed, integers may
 * be hex, booleans are stored as "1" and "0", and the text on disk is Windows-1251. Writes reach
 * the file at once, so a second instance on the same path sees them, and comments and other
 * sections survive. A write that cannot be made, including one holding a line break, returns false
 * and leaves the file as it was.
 */
#include "IniFile.h"
#include "AnsiText.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

class IniFileTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder in which the file does not exist yet.
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Kelmo.ini"; }
};

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString("Setup", "IncludeDir", "none"), "none");
    EXPECT_EQ(ini.readInteger("Setup", "Lang", 7), 7);
    EXPECT_TRUE(ini.readBool("Setup", "Flag", true));
    EXPECT_FALSE(ini.sectionExists("Setup"));
    EXPECT_TRUE(ini.readSection("Setup").isEmpty());
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger("Setup", "Lang", 1));
    EXPECT_EQ(ini.readInteger("SETUP", "lang", 0), 1);
    // The second spelling overwrites the existing key, and readSection shows the first spelling
    // "Lang" is kept.
    ASSERT_TRUE(ini.writeInteger("setup", "LANG", 2)); // same key, not a second one
    EXPECT_EQ(ini.readSection("Setup"), QStringList { "Lang" });
    EXPECT_EQ(ini.readInteger("Setup", "Lang", 0), 2);
    ASSERT_TRUE(ini.writeString(QStringLiteral(u"Раздел"), QStringLiteral(u"Ключ"), QStringLiteral(u"значение")));
    EXPECT_EQ(ini.readString(QStringLiteral(u"РАЗДЕЛ"), QStringLiteral(u"ключ")), QStringLiteral(u"значение"));
}

TEST_F(IniFileTest, ValuesStayText)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("OldFile", "1", "/home/u/a,b,c.mb"));
    EXPECT_EQ(ini.readString("OldFile", "1"), "/home/u/a,b,c.mb");
    ASSERT_TRUE(ini.writeString("Setup", "Spaced", "  x = y  "));
    // Blanks around a value are trimmed on reading, while "=" and "," inside it stay as written.
    EXPECT_EQ(ini.readString("Setup", "Spaced"), "x = y");
    // The file holds Windows-1251 bytes.
    ASSERT_TRUE(ini.writeString("Setup", "Ru", QStringLiteral(u"Ёж")));
    EXPECT_NE(qltest::readFileBytes(path()).find(toAnsi(u"Ru=Ёж")), std::string::npos);
}

TEST_F(IniFileTest, IntegersAndBooleans)
{
    struct Case {
        const char* text;
        int expected;
    };
    // "$1F" and "0x10" are hex and blanks around a number are trimmed. Text, an empty value and a
    // number too large for an int all give the default -1.
    const Case cases[] = { { "42", 42 }, { "-3", -3 }, { "$1F", 31 }, { "0x10", 16 }, { " 5 ", 5 }, { "abc", -1 },
        { "", -1 }, { "99999999999", -1 } };
    IniFile ini(path());
    for (const Case& c : cases) {
        ASSERT_TRUE(ini.writeString("N", "v", c.text));
        EXPECT_EQ(ini.readInteger("N", "v", -1), c.expected) << c.text;
    }
    ASSERT_TRUE(ini.writeBool("N", "b", true));
    EXPECT_EQ(ini.readString("N", "b"), "1");
    EXPECT_TRUE(ini.readBool("N", "b", false));
    ASSERT_TRUE(ini.writeString("N", "b", "0"));
    EXPECT_FALSE(ini.readBool("N", "b", true));
}

TEST_F(IniFileTest, WritesAreSeenAtOnceByASecondReader)
{
    IniFile writer(path());
    IniFile reader(path());
    ASSERT_TRUE(writer.writeString("MainWinPos", "Left", "10"));
    EXPECT_EQ(reader.readInteger("MainWinPos", "Left", 0), 10);
    ASSERT_TRUE(writer.writeString("MainWinPos", "Left", "20"));
    EXPECT_EQ(reader.readInteger("MainWinPos", "Left", 0), 20);
    // A delete made through one instance is seen by the other just as writes are.
    ASSERT_TRUE(reader.deleteKey("MainWinPos", "Left"));
    EXPECT_FALSE(writer.valueExists("MainWinPos", "Left"));
}

TEST_F(IniFileTest, CommentsAndOtherSectionsSurviveWrites)
{
    // The new key z goes after x at the end of section A, ahead of the blank line. Erasing B
    // removes its header and keys but keeps the blank line before it, and the CRLF line ends stay.
    ASSERT_TRUE(qltest::writeFileBytes(path(), "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"));
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("A", "z", "3"));
    ASSERT_TRUE(ini.eraseSection("B"));
    EXPECT_EQ(qltest::readFileBytes(path()), "; settings\r\n[A]\r\nx=1\r\nz=3\r\n\r\n");
    EXPECT_EQ(ini.readSections(), QStringList { "A" });
}

TEST_F(IniFileTest, UnwritableFileReportsFailure)
{
    // Nothing can be created under /proc, so the write fails and says so.
    IniFile ini("/proc/no/such/Kelmo.ini");
    EXPECT_FALSE(ini.writeString("Setup", "Lang", "1"));
}

// A line of the file cannot hold a line break: a value (say a recent file's name) with one
// is refused, and the lines after the break never become keys or sections of their own.
TEST_F(IniFileTest, ALineBreakInAValueIsRefusedAndAddsNoKeys)
{
    const std::string before = "[Setup]\r\nLang=0\r\n";
    ASSERT_TRUE(qltest::writeFileBytes(path(), before));
    IniFile ini(path());
    // CRLF, a lone LF and a lone CR are each refused, whether the section is new or existing, and
    // the bytes on disk stay the same.
    for (const char* value : { "a.mb\r\n[Setup]\r\nLang=1", "a.mb\nLang=1", "a.mb\rLang=1" }) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(ini.writeString("OldFile", "1", value));
        EXPECT_FALSE(ini.writeString("Setup", "Path", value));
        EXPECT_EQ(qltest::readFileBytes(path()), before);
    }
    // A line break in a section or key name is refused too.
    EXPECT_FALSE(ini.writeString("Old\nFile", "1", "a.mb"));
    EXPECT_FALSE(ini.writeString("OldFile", "1\r\nLang", "1"));
    EXPECT_EQ(ini.readInteger("Setup", "Lang", -1), 0);
    EXPECT_EQ(qltest::readFileBytes(path()), before);
}
