/*
 * Checks where the program keeps its files. The program folder is the executable's folder unless
 * overridden. When that folder is writable, user configuration and data live there; otherwise they
 * fall back to an application subfolder under XDG_CONFIG_HOME and XDG_DATA_HOME. The exchange
 * folder lies inside the data folder and is created when first asked for. FolderOverride sets the
 * override for one test and clears it when destroyed, so later tests see the real folder again.
 */
#include "Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

namespace {
struct FolderOverride {
    explicit FolderOverride(const QString& f) { setProgramFolderOverride(f); }
    ~FolderOverride() { setProgramFolderOverride({}); }
};
} // namespace

TEST(Folders, ProgramFolderIsTheExecutablesFolder)
{
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}

TEST(Folders, WritableProgramFolderKeepsUserFiles)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    FolderOverride o(program.path());
    EXPECT_TRUE(isFolderWritable(program.path()));
    EXPECT_EQ(userConfigFolder(), program.path());
    EXPECT_EQ(userDataFolder(), program.path());
    // isFolderWritable must not leave its probe behind: the folder, hidden files included, has to
    // be empty after the check.
    EXPECT_TRUE(QDir(program.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "probe file left behind";
}

TEST(Folders, ExchangeFolderLiesInTheUserDataFolderAndIsCreated)
{
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    FolderOverride o(program.path());
    const QString expected = program.path() + "/exchange";
    ASSERT_FALSE(QDir(expected).exists());
    EXPECT_EQ(exchangeFolder(), expected);
    EXPECT_TRUE(QDir(expected).exists());
}

TEST(Folders, ReadOnlyProgramFolderFallsBackToXdgFolders)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The variables are restored at the end. Only EXPECT checks lie in between, and these do not
    // return early, so the restore always runs.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME"), oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (home.path() + "/cfg").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    // /proc refuses new files even to root, unlike a folder with its write bits cleared.
    FolderOverride o(QStringLiteral("/proc"));
    EXPECT_FALSE(isFolderWritable(QStringLiteral("/proc")));
    EXPECT_EQ(userConfigFolder(), home.path() + "/cfg/Quillane");
    EXPECT_EQ(userDataFolder(), home.path() + "/data/Quillane");
    EXPECT_TRUE(QDir(home.path() + "/cfg/Quillane").exists());
    EXPECT_EQ(exchangeFolder(), home.path() + "/data/Quillane/exchange");
    EXPECT_TRUE(QDir(home.path() + "/data/Quillane/exchange").exists());
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("XDG_DATA_HOME", oldData);
}

TEST(Folders, MissingFolderIsNotWritable)
{
    EXPECT_FALSE(isFolderWritable(QStringLiteral("/nonexistent/folder")));
    // An empty path counts as not writable rather than as the current folder.
    EXPECT_FALSE(isFolderWritable(QString()));
}
