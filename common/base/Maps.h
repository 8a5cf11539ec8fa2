#pragma once
// A file mapped into memory as a whole, with a cursor that moves as bytes are read or
// written. Every open here is exclusive: the file is locked with an advisory
// flock(LOCK_EX | LOCK_NB) for as long as the object lives, so a second open of the same
// file (in this process or another that locks it the same way) fails.
//
// Reading or writing past the end of the view, or without a view, throws EMapFileError.
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace ql {

class EMapFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TMapFile {
public:
    // Mode: fmCreate creates the file (an existing one is truncated) at Size bytes;
    // otherwise 0 read only, 1 write only, 2 read and write. A negative Size maps the
    // whole file (its size also goes to FileSize()).
    static constexpr int32_t fmCreate = 0xFFFF;
    static constexpr int32_t fmOpenRead = 0;
    static constexpr int32_t fmOpenWrite = 1;
    static constexpr int32_t fmOpenReadWrite = 2;

    TMapFile(const QString& fileName, int32_t mode, int64_t size, bool mapNow = true);
    virtual ~TMapFile();
    TMapFile(const TMapFile&) = delete;
    TMapFile& operator=(const TMapFile&) = delete;

    // Origin 0: from the start of the view; 1: from the cursor.
    void Seek(int64_t offset, int origin);
    void Read(void* buffer, int64_t count);
    void Write(const void* buffer, int64_t count);
    // Releases the view; reads and writes fail afterwards.
    void Unmap();
    // Reads the whole view in now, for callers that will go through all of it.
    void Populate();
    // Writes the view's changes and the file through to the disk.
    bool Flush();

    const QString& FileName() const { return m_fileName; }
    int64_t Size() const { return m_size; }
    int64_t Position() const { return m_position; }
    int64_t FileSize() const { return m_fileSize; }
    int32_t Mode() const { return m_mode; }
    int FileHandle() const { return m_handle; } // negative when opening failed
    // The errno of the system call that failed while opening or mapping; 0 when none did
    // (EWOULDBLOCK: someone else holds the file).
    int Error() const { return m_error; }
    bool MapNow() const { return m_mapNow; }
    // Address at the cursor, or null without a view.
    unsigned char* Cursor() const { return m_view ? m_view + m_position : nullptr; }
    // Start of the view, or null.
    unsigned char* View() const { return m_view; }

private:
    void check(int64_t count) const;

    QString m_fileName;
    int64_t m_size = 0;
    int64_t m_position = 0;
    int64_t m_fileSize = 0;
    int32_t m_mode = 0;
    int m_handle = -1;
    int m_error = 0;
    bool m_mapNow = true;
    unsigned char* m_view = nullptr;
};

} // namespace ql
