// The file watcher with short intervals: which changes it reports, when, and what it never
// does to the file.
#include "FileWatcher.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace ql::kelmo;

namespace {

// The watcher's poll and writer-probe intervals are kept short, so a test sees several of each
// within kQuietMs.
constexpr int kPollMs = 40;
constexpr int kProbeMs = 40;
// Long enough for several polls and probes.
constexpr int kQuietMs = 400;

// Truncates and rewrites the file; true only when it opened and every byte was written.
bool writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Counts OnChanged calls. The intervals are set before Start, so the first poll already uses them.
struct Watch {
    TFileWatcher watcher;
    int changes = 0;

    explicit Watch(const QString& file)
    {
        watcher.SetIntervals(kPollMs, kProbeMs);
        watcher.OnChanged = [this] { ++changes; };
        watcher.Start(file);
    }
};

// The file's times set an hour back, so that a rewrite now gives it another time however
// coarse the file system's clock is.
bool age(const QString& file)
{
    struct stat st { };
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    // Seconds only: both times drop by 3600 s and lose their fraction, so a modification time of T
    // s becomes T - 3600 s.
    const timespec times[2] = { { st.st_atim.tv_sec - 3600, 0 }, { st.st_mtim.tv_sec - 3600, 0 } };
    return ::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0) == 0;
}

// Another file with the same bytes and times renamed over it: only the file itself differs.
void replaceByATwin(const QString& file)
{
    const QString twin = file + QStringLiteral(".twin");
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    ASSERT_TRUE(QFile::copy(file, twin));
    // The twin gets the original's exact access and modification times, nanoseconds included,
    // before the rename puts it in place. Size, bytes and times then all match.
    const timespec times[2] = { st.st_atim, st.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(twin).constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(twin).constData(), QFile::encodeName(file).constData()), 0);
}

// An unopened file probing as NoWriter shows the probe can see writers here; tests that need it
// skip otherwise.
bool leasesWork(const QString& file)
{
    return ProbeWriters(file) == TWriterState::NoWriter;
}

} // namespace

TEST(FileWatcher, ReportsAChangeOfTheFileOnceAndNothingElse)
{
    struct Case {
        const char* what;
        std::function<void(const QString& file)> act;
        int expectChanges;
    };
    // The watched file starts as "0123456789", aged an hour, so even a rewrite with the same size
    // or bytes gives it a new time. The twin case keeps size and times and still expects one
    // report.
    const Case cases[] = {
        { "rewritten longer", [](const QString& f) { writeFile(f, "0123456789-more"); }, 1 },
        { "rewritten shorter", [](const QString& f) { writeFile(f, "01"); }, 1 },
        { "rewritten with the same size", [](const QString& f) { writeFile(f, "abcdefghij"); }, 1 },
        { "rewritten with the same bytes", [](const QString& f) { writeFile(f, "0123456789"); }, 1 },
        { "replaced by a file of the same size and time", replaceByATwin, 1 },
        { "read",
            [](const QString& f) {
                QFile r(f);
                ASSERT_TRUE(r.open(QIODevice::ReadOnly));
                r.readAll();
            },
            0 },
        { "deleted", [](const QString& f) { QFile::remove(f); }, 0 },
        { "deleted and written again, longer",
            [](const QString& f) {
                QFile::remove(f);
                // Three polls pass with the file gone, so the watcher sees it missing before the
                // new, longer file appears.
                QTest::qWait(3 * kPollMs);
                writeFile(f, "0123456789-more");
            },
            1 },
        { "renamed away", [](const QString& f) { QFile::rename(f, f + QStringLiteral(".old")); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own directory and a fresh ten-byte file, so one case's watch never
        // sees another case's file.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("watched.mb"));
        ASSERT_TRUE(writeFile(file, "0123456789"));
        ASSERT_TRUE(age(file));
        Watch w(file);
        c.act(file);
        QTest::qWait(kQuietMs);
        // Deleting, renaming away and reading count as no change.
        EXPECT_EQ(w.changes, c.expectChanges);
        // A reported change ends the watch; an unreported one keeps it going.
        EXPECT_EQ(w.watcher.Phase() == TFileWatcher::TPhase::Idle, c.expectChanges == 1);
    }
}

TEST(FileWatcher, NeverCreatesAMissingFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("gone.mb"));
    ASSERT_TRUE(writeFile(file, "0123456789"));
    Watch w(file);
    ASSERT_TRUE(QFile::remove(file));
    QTest::qWait(kQuietMs);
    // The file stays absent after several polls.
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(w.changes, 0);
}

TEST(FileWatcher, ProbeTellsWhetherTheFileIsOpenForWriting)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("probe.mb"));
    ASSERT_TRUE(writeFile(file, "x"));
    // A path that does not exist gives Unknown rather than NoWriter.
    EXPECT_EQ(ProbeWriters(dir.filePath(QStringLiteral("missing.mb"))), TWriterState::Unknown);
    if (!leasesWork(file))
        GTEST_SKIP() << "this file system refuses leases; the watcher falls back to a stable size";
    QFile reader(file);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(ProbeWriters(file), TWriterState::NoWriter) << "a reader is no writer";
    {
        QFile writer(file);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        EXPECT_EQ(ProbeWriters(file), TWriterState::Writing);
    }
    // The writer closed at the end of the block, so the file counts as unwritten again.
    EXPECT_EQ(ProbeWriters(file), TWriterState::NoWriter);
}

TEST(FileWatcher, AWriterThatKeepsTheFileOpenDelaysTheReportUntilItCloses)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("busy.mb"));
    ASSERT_TRUE(writeFile(file, "0123456789"));
    if (!leasesWork(file))
        GTEST_SKIP() << "this file system refuses leases";
    Watch w(file);
    {
        QFile writer(file);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        ASSERT_EQ(writer.write("more"), 4);
        ASSERT_TRUE(writer.flush());
        QTest::qWait(kQuietMs);
        EXPECT_EQ(w.changes, 0) << "reported while the writer still had the file open";
        // Still open after several probes: the watcher holds the change in Settling instead of
        // reporting it.
        EXPECT_EQ(w.watcher.Phase(), TFileWatcher::TPhase::Settling);
    }
    // The writer closed at the brace above, so the report must follow within 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.changes == 1; }, 2000));
}

TEST(FileWatcher, AWriterThatKeepsGrowingTheFileDelaysTheReport)
{
    // Holds with leases and without them: the size moves at every probe.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("growing.mb"));
    ASSERT_TRUE(writeFile(file, "0123456789"));
    Watch w(file);
    QFile writer(file);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    QTimer grow;
    QObject::connect(&grow, &QTimer::timeout, [&] {
        writer.write("+");
        writer.flush();
    });
    // A byte every 10 ms, faster than the 40 ms probe, so the size differs at each probe and the
    // change never settles.
    grow.start(10);
    QTest::qWait(kQuietMs);
    EXPECT_EQ(w.changes, 0);
    grow.stop();
    writer.close();
    // Once growth stops and the writer closes, the report arrives within 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.changes == 1; }, 2000));
}

TEST(FileWatcher, StopEndsTheWatchWithoutAReport)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stopped.mb"));
    ASSERT_TRUE(writeFile(file, "0123456789"));
    Watch w(file);
    // Stopped before the rewrite, so the longer file must not be reported.
    w.watcher.Stop();
    ASSERT_TRUE(writeFile(file, "0123456789-more"));
    QTest::qWait(kQuietMs);
    EXPECT_EQ(w.changes, 0);
    // A new start takes the present size: the earlier change is no change to it.
    w.watcher.Start(file);
    QTest::qWait(kQuietMs);
    EXPECT_EQ(w.changes, 0);
}
