// Project files: the two tables on disk, reading them back, and the files that are no project.
#include "ScriptProject.h"

#include "AnsiText.h"
#include "BaseOutcome.h"
#include "TableFunc.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql::ide;

namespace {

// Fixture that gives each test its own temporary directory; path() joins a file name onto it, so
// files written by one test never reach another.
class ProjectFileTest : public ::testing::Test {
protected:
    // Every test writes into m_dir, so a directory that could not be created stops the test here
    // rather than letting it write elsewhere.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir m_dir;
};

TEST_F(ProjectFileTest, TwoScriptsTitleAndConsoleAsTwoTables)
{
    ScriptProject project;
    // The second path has Cyrillic letters and a space, so the round trip also checks that texts
    // inside the code page come back unchanged.
    project.Scripts = { path("a.php"), path("папка b.php") };
    project.Title = QStringLiteral(u"Мой проект");
    project.IconFile = path("app.ico");
    project.Console = true;
    const QString file = path("p.vxr");
    // The project goes out as two tables: the first holds the script paths, the second holds the
    // title, the icon file and the console flag.
    ASSERT_TRUE(WriteProjectFile(file, project).ok());

    // The file as any base reader sees it.
    ql::TArrayList base;
    ql::InitBase(base);
    // The file is read with the general base loader, not the project reader, to check the layout
    // any base reader would see.
    ASSERT_TRUE(ql::LoadBase(file, base, {}));
    EXPECT_EQ(base.TableCount, 2);
    EXPECT_EQ(base.WithFormatting, 0);
    EXPECT_EQ(base.StorageMode, ql::TStorageMode::Ordinary);
    EXPECT_TRUE(base.Password.empty());
    EXPECT_EQ(base.ReadOnlyLock, 0);
    // Neither table carries a name; the reader tells them apart by position only.
    EXPECT_EQ(base.Tables[0].Name, "");
    EXPECT_EQ(base.Tables[1].Name, "");
    EXPECT_EQ(base.Tables[0].CellCount, 2);
    // Three settings cells: title at 0, icon at 1, console flag at 2.
    EXPECT_EQ(base.Tables[1].CellCount, 3);
    EXPECT_EQ(ql::GetCellTextAt(base.Lists[0], 0), ql::toAnsi(project.Scripts[0]));
    EXPECT_EQ(ql::GetCellTextAt(base.Lists[0], 1), ql::toAnsi(project.Scripts[1]));
    EXPECT_EQ(ql::GetCellTextAt(base.Lists[1], 0), ql::toAnsi(project.Title));
    EXPECT_EQ(ql::GetCellTextAt(base.Lists[1], 1), ql::toAnsi(project.IconFile));
    // A true console flag is stored as the text "-1".
    EXPECT_EQ(ql::GetCellTextAt(base.Lists[1], 2), "-1");
    // ClearBase frees what LoadBase filled in before the base goes out of scope.
    ql::ClearBase(base);
    // Writing a project leaves no index file beside it.
    EXPECT_FALSE(QFile::exists(ql::IndexFileName(file)));

    ScriptProject back;
    ASSERT_TRUE(ReadProjectFile(file, back).ok());
    EXPECT_EQ(back.Scripts, project.Scripts);
    EXPECT_EQ(back.Title, project.Title);
    EXPECT_EQ(back.IconFile, project.IconFile);
    EXPECT_TRUE(back.Console);

    // Console off is stored as "0" and read back off.
    project.Console = false;
    // Writing again to the same file replaces its contents, so the flag read back reflects only
    // this write.
    ASSERT_TRUE(WriteProjectFile(file, project).ok());
    ASSERT_TRUE(ReadProjectFile(file, back).ok());
    EXPECT_FALSE(back.Console);
}

TEST_F(ProjectFileTest, AnEmptyListWritesNothing)
{
    ScriptProject project;
    project.Title = QStringLiteral("t");
    // A project with no scripts is refused with EmptyProject even when it has a title, and no file
    // is created.
    EXPECT_EQ(WriteProjectFile(path("e.vxr"), project).What, ProjectFileReason::EmptyProject);
    EXPECT_FALSE(QFile::exists(path("e.vxr")));
}

TEST_F(ProjectFileTest, TextsOutsideTheCodePageAreRefusedNotMangled)
{
    ScriptProject project;
    project.Scripts = { path("日本.php") };
    // The path holds characters the code page lacks, so the write is refused instead of storing a
    // replaced form; Detail names the first text that failed, and no file is left behind.
    const auto outcome = WriteProjectFile(path("u.vxr"), project);
    EXPECT_EQ(outcome.What, ProjectFileReason::Unrepresentable);
    EXPECT_EQ(outcome.Detail, project.Scripts[0]);
    EXPECT_FALSE(QFile::exists(path("u.vxr")));
}

TEST_F(ProjectFileTest, FilesThatAreNoProject)
{
    ScriptProject project;
    EXPECT_EQ(ReadProjectFile(path("missing.vxr"), project).What, ProjectFileReason::NotRead);
    // A failed read leaves the script list empty.
    EXPECT_TRUE(project.Scripts.isEmpty());

    QFile junk(path("junk.vxr"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a base at all");
    junk.close();
    EXPECT_EQ(ReadProjectFile(junk.fileName(), project).What, ProjectFileReason::NotRead);

    // One table only: the scripts are read, the settings are missing.
    ql::TArrayList one;
    ql::InitBase(one);
    // The base is built by hand, with its table and cell counts set explicitly, so that the
    // settings table is absent.
    ql::PutCell(one.Lists[0], 0, "a.php", false, true, nullptr);
    one.TableCount = 1;
    one.Tables[0].CellCount = 1;
    ASSERT_TRUE(ql::SaveBase(path("one.vxr"), one, false));
    ql::ClearBase(one);
    EXPECT_EQ(ReadProjectFile(path("one.vxr"), project).What, ProjectFileReason::NoSettingsTable);
    // The scripts read before the fault are kept in the project even though the outcome reports a
    // missing settings table.
    EXPECT_EQ(project.Scripts, QStringList { QStringLiteral("a.php") });

    // A console entry that is no yes/no text.
    ql::TArrayList bad;
    ql::InitBase(bad);
    ql::PutCell(bad.Lists[0], 0, "a.php", false, true, nullptr);
    // Cells 0 and 1 (title and icon) hold "x", which the reader accepts; cell 2, the console
    // entry, holds "yes", which ParseProjectFlag refuses.
    for (int i = 0; i < 3; ++i)
        ql::PutCell(bad.Lists[1], i, i == 2 ? "yes" : "x", false, true, nullptr);
    bad.TableCount = 2;
    bad.Tables[0].CellCount = 1;
    bad.Tables[1].CellCount = 3;
    ASSERT_TRUE(ql::SaveBase(path("bad.vxr"), bad, false));
    ql::ClearBase(bad);
    const auto outcome = ReadProjectFile(path("bad.vxr"), project);
    EXPECT_EQ(outcome.What, ProjectFileReason::BadConsoleFlag);
    // Detail carries the console text that could not be parsed.
    EXPECT_EQ(outcome.Detail, QStringLiteral("yes"));
}

// A file that claims more cells than it holds is damaged: the claim bounds nothing that is
// read, and the reader neither loops over it nor reports a settings fault.
TEST_F(ProjectFileTest, AClaimBeyondTheFileIsDamaged)
{
    ScriptProject project;
    const QString file = qltest::dataPath(QStringLiteral("ide/vxr_cellcount_loop.vxr"));
    const ProjectFileOutcome outcome = ReadProjectFile(file, project);
    EXPECT_EQ(outcome.What, ProjectFileReason::NotRead);
    EXPECT_TRUE(project.Scripts.isEmpty());
    // The message for the outcome names the file it concerns.
    EXPECT_TRUE(ProjectFileMessage(outcome, file).contains(QStringLiteral("vxr_cellcount_loop.vxr")));
}

// A file that is no project is called so, not "no base": the user opened a project.
TEST_F(ProjectFileTest, AFileThatIsNoProjectIsCalledSo)
{
    const QString junk = path("junk.vxr");
    ASSERT_TRUE(qltest::writeFileBytes(junk, std::string(200, 'j')));
    const QString damaged = qltest::dataPath(QStringLiteral("ide/vxr_cellcount_loop.vxr"));
    // A file of junk bytes and a file with a damaged cell count both get the same project-level
    // message, with the path in native separators.
    for (const QString& file : { junk, damaged }) {
        SCOPED_TRACE(file.toStdString());
        ScriptProject project;
        const ProjectFileOutcome outcome = ReadProjectFile(file, project);
        ASSERT_EQ(outcome.What, ProjectFileReason::NotRead);
        EXPECT_EQ(ProjectFileMessage(outcome, file),
            QStringLiteral(u"Файл «%1» повреждён или не является проектом.").arg(QDir::toNativeSeparators(file)));
    }
    // A file that is not there keeps the base layer's words for it.
    ScriptProject project;
    const QString missing = path("missing.vxr");
    const ProjectFileOutcome outcome = ReadProjectFile(missing, project);
    EXPECT_EQ(ProjectFileMessage(outcome, missing),
        ql::BaseFileMessage(ql::BaseFileOutcome::failed(ql::BaseFileReason::NotFound), missing));
}

// A project file cut short at any point is damaged, whatever its console entry would have read;
// the scripts listed are those written, in order, as far as the file reaches.
TEST_F(ProjectFileTest, AFileCutShortIsDamagedAndKeepsTheScriptsBeforeTheCut)
{
    ScriptProject project;
    project.Scripts = { path("a.php"), path("b.php"), path("c.php") };
    project.Title = QStringLiteral("Title");
    project.Console = true;
    const QString whole = path("whole.vxr");
    ASSERT_TRUE(WriteProjectFile(whole, project).ok());
    const std::string bytes = qltest::readFileBytes(whole);
    ASSERT_FALSE(bytes.empty());

    const QString cut = path("cut.vxr");
    bool someScriptsKept = false;
    // Every prefix from the empty file up to one byte short of the whole file is tried, and each
    // must read as NotRead with a reason.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(qltest::writeFileBytes(cut, bytes.substr(0, n)));
        ScriptProject read;
        const ProjectFileOutcome outcome = ReadProjectFile(cut, read);
        EXPECT_EQ(outcome.What, ProjectFileReason::NotRead);
        EXPECT_FALSE(outcome.Detail.isEmpty());
        // The scripts recovered must be a leading part of those written; for example, two scripts
        // read must be a.php and b.php, in that order.
        EXPECT_EQ(read.Scripts, project.Scripts.mid(0, read.Scripts.size()));
        someScriptsKept = someScriptsKept || !read.Scripts.isEmpty();
    }
    // At least one cut must fall late enough that some scripts survive; otherwise the prefix check
    // above would only ever compare empty lists.
    EXPECT_TRUE(someScriptsKept);
}

// Number texts parse, and any nonzero value counts as true, so "5" and "1.5" are true. TRUE and
// false parse in either case, while "yes", "no" and the empty text are refused.
TEST(ProjectFlag, YesNoTexts)
{
    struct Case {
        const char* text;
        bool parses;
        bool value;
    } cases[] = {
        { "-1", true, true },
        { "0", true, false },
        { "5", true, true },
        { "TRUE", true, true },
        { "false", true, false },
        { "yes", false, false },
        { "", false, false },
        { "1.5", true, true },
        { "no", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The value starts as the opposite of the expected result, so a parse that never writes it
        // fails the check below.
        bool value = !c.value;
        EXPECT_EQ(ParseProjectFlag(QString::fromLatin1(c.text), value), c.parses);
        // After a refused parse, the value is left unchecked.
        if (c.parses) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(ProjectFileName, ExtensionInAnyCase)
{
    // The extension is matched in any letter case.
    EXPECT_TRUE(IsProjectFileName(QStringLiteral("/a/p.vxr")));
    EXPECT_TRUE(IsProjectFileName(QStringLiteral("P.VXR")));
    EXPECT_FALSE(IsProjectFileName(QStringLiteral("p.php")));
    // "vxr" with no dot before it is not a project name.
    EXPECT_FALSE(IsProjectFileName(QStringLiteral("vxr")));
}

} // namespace
