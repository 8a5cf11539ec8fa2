/*
 * Exercises TMapFile, a file mapped into memory with a cursor over its view. Creating sizes the
 * file to the requested length, reads and writes move the cursor, and seeks count from the start
 * (origin 0) or from the cursor (origin 1). Writing to a read-only mapping, reading past the end
 * or before the start, and reading after Unmap all throw EMapFileError. An empty file opens with a
 * handle but no view. While one TMapFile holds a file, other opens of it, including creating, are
 * refused.
 */
#include "Maps.h"

#include "TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

TEST(MapFile, CreateSetsExactSizeAndCursorMoves)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.bin");
    {
        TMapFile f(path, TMapFile::fmCreate, 100);
        ASSERT_GE(f.FileHandle(), 0);
        ASSERT_NE(f.View(), nullptr);
        EXPECT_EQ(f.Cursor(), f.View());
        f.Write("abc", 3);
        EXPECT_EQ(f.Position(), 3);
        EXPECT_EQ(f.Cursor(), f.View() + 3);
        // While the mapping is open, FileSize reports 0 for the new file, yet the file measures
        // 100 bytes once the object is gone.
        EXPECT_EQ(f.FileSize(), 0);
        EXPECT_TRUE(f.Flush());
    }
    EXPECT_EQ(QFileInfo(path).size(), 100);

    TMapFile r(path, TMapFile::fmOpenRead, -1);
    ASSERT_GE(r.FileHandle(), 0);
    EXPECT_EQ(r.Size(), 100);
    EXPECT_EQ(r.FileSize(), 100);
    char c = 0;
    r.Read(&c, 1);
    EXPECT_EQ(c, 'a');
    // Origin 1 counts from the cursor: one byte back returns to the byte just read.
    r.Seek(-1, 1);
    r.Read(&c, 1);
    EXPECT_EQ(c, 'a');
    r.Seek(2, 0);
    r.Read(&c, 1);
    EXPECT_EQ(c, 'c');
    EXPECT_THROW(r.Write("x", 1), EMapFileError);
    r.Seek(99, 0);
    char two[2];
    // Two bytes from position 99 run past the 100-byte end.
    EXPECT_THROW(r.Read(two, 2), EMapFileError);
    // Seek accepts a position before the start; the following read throws.
    r.Seek(-5, 0);
    EXPECT_THROW(r.Read(two, 1), EMapFileError);
    r.Unmap();
    EXPECT_EQ(r.Cursor(), nullptr);
    r.Seek(0, 0);
    // Once unmapped, any read throws, even from position 0.
    EXPECT_THROW(r.Read(two, 1), EMapFileError);
}

TEST(MapFile, EmptyFileHasNoViewAndMissingFileNoHandle)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.bin");
    ASSERT_TRUE(qltest::writeFileBytes(path, ""));
    TMapFile f(path, TMapFile::fmOpenRead, -1);
    EXPECT_GE(f.FileHandle(), 0);
    EXPECT_EQ(f.View(), nullptr);
    char c;
    EXPECT_THROW(f.Read(&c, 1), EMapFileError);

    TMapFile missing(dir.filePath("nope.bin"), TMapFile::fmOpenRead, -1);
    EXPECT_LT(missing.FileHandle(), 0);
}

TEST(MapFile, OpensAreExclusive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.bin");
    ASSERT_TRUE(qltest::writeFileBytes(path, "hello"));
    {
        TMapFile first(path, TMapFile::fmOpenRead, -1);
        ASSERT_GE(first.FileHandle(), 0);
        // Refused while the first object holds the file, even for reading and writing.
        TMapFile second(path, TMapFile::fmOpenReadWrite, -1);
        EXPECT_LT(second.FileHandle(), 0);
        TMapFile creator(path, TMapFile::fmCreate, 10);
        EXPECT_LT(creator.FileHandle(), 0);
    }
    // The refused create must not have truncated the file.
    EXPECT_EQ(qltest::readFileBytes(path), "hello");
    TMapFile rw(path, TMapFile::fmOpenReadWrite, -1);
    ASSERT_GE(rw.FileHandle(), 0);
    rw.Seek(1, 0);
    rw.Write("E", 1);
    EXPECT_TRUE(rw.Flush());
    EXPECT_EQ(qltest::readFileBytes(path), "hEllo");
}
