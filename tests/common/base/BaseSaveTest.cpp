// Saving safely: every failing step, an interrupted save at every step, leftovers and names
// that are not ours, and two saves of one base at once. Faults are injected through the
// save's hook; an interruption is a child process that ends in the middle of a save.
#include "BaseFileReplace.h"
#include "TableFunc.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace ql;

namespace {

// One table of 2 x 2 cells whose first text is given.
TArrayList base2x2(const char* first)
{
    // Cell i goes to column i % 2 and row i / 2, so with two columns text i lands at entry i; only
    // the first text differs between the bases the tests compare.
    TArrayList base;
    base.Tables[0].Name = "Sheet";
    base.Tables[0].ColCount = 2;
    base.Tables[0].RowCount = 2;
    base.Tables[0].CellCount = 4;
    base.Lists[0] = std::make_shared<TCellList>();
    base.TableCount = 1;
    const char* texts[] = { first, "b", "c", "d" };
    for (int i = 0; i < 4; ++i)
        SetCellText(base.Lists[0], i % 2, i / 2, texts[i], 2);
    return base;
}

// The base and index files a save of base makes.
struct Files {
    std::string base;
    std::string index;
};
// The expected file contents come from writing the base in memory, so a test can compare the disk
// against what a completed save of that base would leave there.
Files filesOf(TArrayList base)
{
    Files f;
    EXPECT_TRUE(WriteBaseBytes(base, f.base, &f.index));
    return f;
}

QStringList filesIn(const QTemporaryDir& dir)
{
    // Hidden and System are included so that every entry a save leaves in the directory is listed,
    // sorted by name, for comparison with exact lists.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

struct HookScope {
    // The hook is installed for the scope and replaced by an empty one on exit, so later tests
    // save without faults even when an assertion returns early.
    explicit HookScope(BaseFileFaultHook hook) { SetBaseFileFaultHook(std::move(hook)); }
    ~HookScope() { SetBaseFileFaultHook({}); }
};

// Used only to label traces.
const char* stepName(BaseFileStep step)
{
    switch (step) {
    case BaseFileStep::Create:
        return "create";
    case BaseFileStep::Write:
        return "write";
    case BaseFileStep::Sync:
        return "sync";
    case BaseFileStep::ReadBack:
        return "read back";
    case BaseFileStep::Rename:
        return "rename";
    }
    return "?";
}

} // namespace

TEST(BaseSave, EveryFailingStepLeavesTheOldFilesAndSaysWhy)
{
    // Each case names one step and one file; the hook returns the case's error at that point only.
    // Scratch names are the final name, a dot, a token and ".ktmp"; the old index moved aside ends
    // in ".kold".
    enum class File { BaseScratch, IndexScratch, Aside, Base, Index };
    struct Case {
        BaseFileStep step;
        File file;
        int error;
        BaseFileReason expected;
    } cases[] = {
        { BaseFileStep::Create, File::BaseScratch, EACCES, BaseFileReason::WriteFailed },
        { BaseFileStep::Write, File::BaseScratch, ENOSPC, BaseFileReason::WriteFailed },
        { BaseFileStep::Sync, File::BaseScratch, EIO, BaseFileReason::WriteFailed },
        { BaseFileStep::ReadBack, File::BaseScratch, EIO, BaseFileReason::WriteFailed },
        { BaseFileStep::Create, File::IndexScratch, EMFILE, BaseFileReason::WriteFailed },
        { BaseFileStep::Write, File::IndexScratch, EDQUOT, BaseFileReason::WriteFailed },
        { BaseFileStep::Sync, File::IndexScratch, EIO, BaseFileReason::WriteFailed },
        { BaseFileStep::ReadBack, File::IndexScratch, EIO, BaseFileReason::WriteFailed },
        { BaseFileStep::Rename, File::Aside, EXDEV, BaseFileReason::WriteFailed },
        { BaseFileStep::Rename, File::Base, EBUSY, BaseFileReason::WriteFailed },
        // Past the point of no return: the new base stands, without an index.
        { BaseFileStep::Rename, File::Index, ENOSPC, BaseFileReason::IndexNotWritten },
    };
    // The bytes the two bases would have on disk, for checking what a failed save left.
    const Files oldFiles = filesOf(base2x2("old"));
    const Files newFiles = filesOf(base2x2("new"));
    for (const bool withIndex : { true, false }) {
        for (const Case& c : cases) {
            // The Aside case stays in the run without an index: the hook must still see the old
            // index moved aside once, so an old index is not left beside a new base.
            if (!withIndex && (c.file == File::IndexScratch || c.file == File::Index))
                continue;
            SCOPED_TRACE(
                testing::Message() << stepName(c.step) << " of file " << int(c.file) << " index " << withIndex);
            QTemporaryDir dir;
            const QString path = dir.filePath("b.mb");
            const QString indexPath = IndexFileName(path);
            TArrayList old = base2x2("old");
            // The old base is saved with its index first, so both b.mb and b.idx exist before the
            // faulty save.
            ASSERT_TRUE(SaveBase(path, old, true));
            int hits = 0;
            HookScope hook([&](BaseFileStep step, const QString& file) {
                const bool match = [&] {
                    switch (c.file) {
                    case File::BaseScratch:
                        return file.startsWith(path + ".") && file.endsWith(".ktmp");
                    case File::IndexScratch:
                        return file.startsWith(indexPath + ".") && file.endsWith(".ktmp");
                    case File::Aside:
                        return file.startsWith(indexPath + ".") && file.endsWith(".kold");
                    case File::Base:
                        return file == path;
                    case File::Index:
                        return file == indexPath;
                    }
                    return false;
                }();
                // A zero return lets the step go ahead; a non-zero one makes it fail with that
                // error.
                if (step != c.step || !match)
                    return 0;
                ++hits;
                return c.error;
            });
            TArrayList changed = base2x2("new");
            const BaseFileOutcome outcome = SaveBaseFile(path, changed, withIndex);
            // Exactly one hit shows that the fault struck once and the save stopped there instead
            // of retrying.
            EXPECT_EQ(hits, 1);
            EXPECT_EQ(outcome.What, c.expected);
            EXPECT_EQ(outcome.SysError, c.error);
            // The hook is still installed, so the same fault strikes again and the yes/no form
            // must report failure.
            EXPECT_FALSE(SaveBase(path, changed, withIndex)); // the same through the yes/no form
            // The base is already in place when the index rename fails. The old index, moved aside
            // earlier, must not come back, and no scratch or aside file may remain.
            if (c.expected == BaseFileReason::IndexNotWritten) {
                EXPECT_EQ(qltest::readFileBytes(path), newFiles.base);
                EXPECT_FALSE(QFile::exists(indexPath)); // never the old one beside the new base
                EXPECT_EQ(filesIn(dir), QStringList { "b.mb" });
            } else {
                // Every earlier failure leaves both old files byte for byte and removes every
                // scratch and aside file.
                EXPECT_EQ(qltest::readFileBytes(path), oldFiles.base);
                EXPECT_EQ(qltest::readFileBytes(indexPath), oldFiles.index);
                EXPECT_EQ(filesIn(dir), (QStringList { "b.idx", "b.mb" }));
            }
        }
    }
}

// What reaches the disk is read back before it replaces anything: a scratch file that does
// not hold the bytes the save wrote (changed, cut short or grown behind its back) fails it.
TEST(BaseSave, AScratchFileThatDoesNotReadBackAsWrittenKeepsTheOldFiles)
{
    struct Case {
        const char* what;
        bool index;
        // Each change works through a descriptor of its own on the scratch file, after the save
        // wrote it and before it is read back.
        void (*change)(int fd);
    } cases[] = {
        { "a byte of the base changed", false, [](int fd) { ASSERT_EQ(::pwrite(fd, "X", 1, 20), 1); } },
        { "the base cut short", false, [](int fd) { ASSERT_EQ(::ftruncate(fd, 10), 0); } },
        { "the base grown", false, [](int fd) { ASSERT_EQ(::pwrite(fd, "tail", 4, 4096), 4); } },
        { "a byte of the index changed", true, [](int fd) { ASSERT_EQ(::pwrite(fd, "X", 1, 2), 1); } },
    };
    const Files oldFiles = filesOf(base2x2("old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("b.mb");
        TArrayList old = base2x2("old");
        ASSERT_TRUE(SaveBase(path, old, true));
        // The scratch name starts with the final name of the file being changed.
        const QString scratchOf = c.index ? IndexFileName(path) : path;
        HookScope hook([&](BaseFileStep step, const QString& file) {
            if (step == BaseFileStep::ReadBack && file.startsWith(scratchOf + ".")) {
                // Opened without truncation, so only the case's change alters the file.
                const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
                EXPECT_GE(fd, 0);
                c.change(fd);
                ::close(fd);
            }
            return 0;
        });
        TArrayList changed = base2x2("new");
        EXPECT_EQ(SaveBaseFile(path, changed, true).What, BaseFileReason::NotReadBack);
        EXPECT_EQ(qltest::readFileBytes(path), oldFiles.base);
        EXPECT_EQ(qltest::readFileBytes(IndexFileName(path)), oldFiles.index);
        EXPECT_EQ(filesIn(dir), (QStringList { "b.idx", "b.mb" }));
    }
}

TEST(BaseSave, InterruptedAtAnyStepLeavesOldOrNewAndTheNextSaveCleansUp)
{
    // A save with an index passes the hook eleven times: create, write, sync and read back
    // of the base and of the index scratch, the old index aside, the base and the index into
    // place.
    const Files oldFiles = filesOf(base2x2("old"));
    const Files newFiles = filesOf(base2x2("new"));
    // Steps 1 to 4 are the base scratch, 5 to 8 the index scratch, 9 the old index aside, 10 the
    // base rename and 11 the index rename. Stop 12 is never reached, so that save completes.
    for (int stop = 1; stop <= 12; ++stop) {
        SCOPED_TRACE(testing::Message() << "ended before step " << stop);
        QTemporaryDir dir;
        const QString path = dir.filePath("b.mb");
        const QString indexPath = IndexFileName(path);
        TArrayList old = base2x2("old");
        ASSERT_TRUE(SaveBase(path, old, true));

        // The child has its own copy of the hook and base; the parent only waits for it and then
        // inspects the directory.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            SetBaseFileFaultHook([stop, &steps](BaseFileStep, const QString&) {
                if (++steps == stop)
                    ::_exit(0); // the process ends here, as if killed
                return 0;
            });
            TArrayList changed = base2x2("new");
            ::_exit(SaveBase(path, changed, true) ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Status 0 means the hook ended the child; 3 means the uninterrupted save reported
        // success.
        EXPECT_EQ(WEXITSTATUS(status), stop == 12 ? 3 : 0);

        // Old or new, never a mix; an index only when it describes the base beside it.
        const std::string base = qltest::readFileBytes(path);
        ASSERT_TRUE(base == oldFiles.base || base == newFiles.base);
        if (QFile::exists(indexPath)) {
            // Ending before step 10 or 11 leaves the old index moved aside, so no index exists
            // there; an index that is present must belong to the base beside it.
            EXPECT_EQ(qltest::readFileBytes(indexPath), base == oldFiles.base ? oldFiles.index : newFiles.index);
        }
        // The base renaming is step 10, so only a child that ended before step 11 or later has the
        // new base: stop 10 still shows the old one.
        EXPECT_EQ(base == newFiles.base, stop >= 11);
        // Stop 1 ends before any file is made, and stop 12 cleans up after itself. Every stop in
        // between leaves at least one scratch or aside file beyond the base and its index. For
        // example, stop 10 leaves four files.
        if (stop > 1 && stop < 12) {
            EXPECT_GT(filesIn(dir).size(), base == newFiles.base ? 1 : 2); // what the save left
        }

        TArrayList again = base2x2("again");
        // The next save must remove whatever the interrupted one left and write an index matching
        // its own base.
        ASSERT_TRUE(SaveBase(path, again, true));
        EXPECT_EQ(filesIn(dir), (QStringList { "b.idx", "b.mb" }));
        EXPECT_EQ(qltest::readFileBytes(indexPath), filesOf(base2x2("again")).index);
    }
}

TEST(BaseSave, OnlyLeftoversOfOurOwnNamingThatNobodyHoldsAreRemoved)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.mb");
    TArrayList base = base2x2("a");
    ASSERT_TRUE(SaveBase(path, base, true));
    const QString victim = dir.filePath("victim.txt");
    ASSERT_TRUE(qltest::writeFileBytes(victim, "keep me"));
    // The shapes accepted as ours here: the base or index name, a dot, an eight-character token of
    // lowercase letters and digits, then ".ktmp" or ".kold".
    const QStringList leftovers
        = { "b.mb.abcd1234.ktmp", "b.idx.abcd1234.ktmp", "b.idx.abcd1234.kold", "b.idx.zzzz0000.kold" };
    const QStringList strangers = {
        "b.mb.ktmp", // the fixed scratch name of older versions: no token
        "b.mb.abc.ktmp", // too short a token
        "b.mb.ABCD1234.ktmp", // not a token of ours
        "b.mb.abcd1234.ktmp.x",
        "c.mb.abcd1234.ktmp", // another base
        "b.mb.heldheld.ktmp", // a save in progress holds it
        "b.idx.heldheld.kold", // the old index of that save
    };
    for (const QString& name : leftovers + strangers)
        ASSERT_TRUE(qltest::writeFileBytes(dir.filePath(name), "x"));
    // A link of our naming: neither followed nor removed.
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                  QFile::encodeName(dir.filePath("b.mb.link0000.ktmp")).constData()),
        0);
    // flock locks belong to the open file description, so any other attempt to lock this file
    // fails while this lock is held, even in the same process.
    const int held = ::open(QFile::encodeName(dir.filePath("b.mb.heldheld.ktmp")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // The save meets every leftover and stranger at once.
    ASSERT_TRUE(SaveBase(path, base, true));
    ::close(held);
    // Only the four unheld leftovers disappear; the held pair, the strangers and the link stay.
    QStringList expected = strangers + QStringList { "b.mb", "b.idx", "victim.txt", "b.mb.link0000.ktmp" };
    expected.sort();
    EXPECT_EQ(filesIn(dir), expected);
    // The link was neither followed nor removed, so its target keeps its text.
    EXPECT_EQ(qltest::readFileBytes(victim), "keep me");
}

TEST(BaseSave, LinkAtTheOldFixedScratchNameIsNotFollowed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.mb");
    const QString victim = dir.filePath("victim.txt");
    ASSERT_TRUE(qltest::writeFileBytes(victim, "keep me"));
    // Links to the victim sit at the fixed names a save without a token would have used.
    for (const char* name : { "b.mb.ktmp", "b.idx.ktmp", "b.idx.old" })
        ASSERT_EQ(
            ::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(dir.filePath(name)).constData()), 0);
    TArrayList base = base2x2("a");
    ASSERT_TRUE(SaveBase(path, base, true));
    // The second save runs over the files and names the first one left.
    ASSERT_TRUE(SaveBase(path, base, true));
    EXPECT_EQ(qltest::readFileBytes(victim), "keep me");
    EXPECT_EQ(qltest::readFileBytes(path), filesOf(base2x2("a")).base);
}

TEST(BaseSave, TwoSavesOfOneBaseAtOnceLeaveOneWholeWithItsOwnIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.mb");
    const Files first = filesOf(base2x2("first"));
    const Files second = filesOf(base2x2("second"));
    // The save runs before the && on every turn, so a failure does not stop the later saves, and
    // it makes the flag false for good.
    auto saveMany = [&path](const char* text, bool& allSaved) {
        TArrayList base = base2x2(text);
        for (int i = 0; i < 25; ++i)
            allSaved = SaveBase(path, base, true) && allSaved;
    };
    bool firstSaved = true;
    bool secondSaved = true;
    // std::thread copies its arguments; std::ref lets each thread set the caller's flag.
    std::thread a(saveMany, "first", std::ref(firstSaved));
    std::thread b(saveMany, "second", std::ref(secondSaved));
    a.join();
    b.join();
    EXPECT_TRUE(firstSaved);
    EXPECT_TRUE(secondSaved);
    const std::string base = qltest::readFileBytes(path);
    // Whichever save finished last, the base is one whole version and its index belongs to it,
    // with no scratch files left.
    ASSERT_TRUE(base == first.base || base == second.base);
    EXPECT_EQ(qltest::readFileBytes(IndexFileName(path)), base == first.base ? first.index : second.index);
    EXPECT_EQ(filesIn(dir), (QStringList { "b.idx", "b.mb" }));
}
