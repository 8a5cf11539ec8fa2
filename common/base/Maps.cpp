/*
 * Opens a file with open(), takes an exclusive non-blocking flock on it, optionally empties and
 * resizes it, then maps it shared as one view. Each failing step stores its errno in m_error and
 * returns early, so a caller checks FileHandle() or Error() after construction instead of catching
 * an exception. Read and Write copy between the view and a buffer at the cursor after check() has
 * validated the range. The destructor unmaps before it closes the handle, and closing is what
 * drops the lock.
 */
#include "Maps.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql {

TMapFile::TMapFile(const QString& fileName, int32_t mode, int64_t size, bool mapNow)
    : m_fileName(fileName)
    , m_mode(mode)
    , m_mapNow(mapNow)
{
    // encodeName turns the QString into the file system's byte encoding, which open() needs.
    const QByteArray path = QFile::encodeName(fileName);
    int flags = O_CLOEXEC;
    if (mode == fmCreate)
        flags |= O_RDWR | O_CREAT;
    else if (mode == fmOpenWrite || mode == fmOpenReadWrite)
        flags |= O_RDWR; // a writable shared mapping needs read access to the file
    else
        flags |= O_RDONLY;
    m_handle = ::open(path.constData(), flags, 0666);
    if (m_handle < 0) {
        m_error = errno;
        return;
    }
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK instead of blocking; the
    // handle is closed and reset to -1 so FileHandle() reports the failure.
    if (::flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
        m_error = errno;
        ::close(m_handle);
        m_handle = -1;
        return;
    }
    // Truncate only once the lock is ours, so a file held by someone else stays intact.
    if (mode == fmCreate && ::ftruncate(m_handle, 0) != 0) {
        m_error = errno;
        ::close(m_handle);
        m_handle = -1;
        return;
    }
    // A negative size means the whole file: fstat supplies it and FileSize() keeps it. If fstat
    // fails the size becomes 0, so no view is mapped below.
    if (size < 0) {
        struct stat st { };
        if (::fstat(m_handle, &st) == 0) {
            size = st.st_size;
        } else {
            m_error = errno;
            size = 0;
        }
        m_fileSize = size;
    }
    m_size = size;
    // For fmCreate the file was truncated to zero above and is now extended, zero-filled, to size
    // bytes, so that the mapping lies within the file.
    if (mode == fmCreate && ::ftruncate(m_handle, off_t(size)) != 0) {
        m_error = errno;
        return;
    }
    // mmap rejects a zero length, so an empty file has no view, and every Read or Write then
    // throws.
    if (mapNow && size > 0) {
        const int prot = mode == fmOpenRead ? PROT_READ : PROT_READ | PROT_WRITE;
        void* view = ::mmap(nullptr, size_t(size), prot, MAP_SHARED, m_handle, 0);
        if (view != MAP_FAILED)
            m_view = static_cast<unsigned char*>(view);
        else
            m_error = errno;
    }
}

TMapFile::~TMapFile()
{
    Unmap();
    if (m_handle >= 0)
        ::close(m_handle); // also releases the lock
}

void TMapFile::Seek(int64_t offset, int origin)
{
    // Any other origin leaves the cursor alone. The cursor is not range-checked here; check()
    // rejects it on the next Read or Write.
    if (origin == 0)
        m_position = offset;
    else if (origin == 1)
        m_position += offset;
}

void TMapFile::check(int64_t count) const
{
    if (!m_view)
        throw EMapFileError("no view of the file is mapped");
    // Compares count with m_size - m_position so the sum cannot overflow. Example: with size 100
    // and position 90, a count of 10 passes and a count of 11 throws.
    if (count < 0 || m_position < 0 || m_position > m_size || count > m_size - m_position)
        throw EMapFileError("access beyond the end of the mapped file");
}

void TMapFile::Read(void* buffer, int64_t count)
{
    check(count);
    if (count > 0)
        std::memcpy(buffer, m_view + m_position, size_t(count));
    m_position += count;
}

void TMapFile::Write(const void* buffer, int64_t count)
{
    check(count);
    if (m_mode == fmOpenRead)
        throw EMapFileError("the file is open for reading only");
    if (count > 0)
        std::memcpy(m_view + m_position, buffer, size_t(count));
    m_position += count;
}

void TMapFile::Unmap()
{
    if (m_view) {
        ::munmap(m_view, size_t(m_size));
        m_view = nullptr;
    }
}

void TMapFile::Populate()
{
    if (!m_view)
        return;
#ifdef MADV_POPULATE_READ
    // MADV_POPULATE_READ faults the pages in before it returns. Where it is unknown or fails,
    // MADV_WILLNEED only starts read-ahead.
    if (::madvise(m_view, size_t(m_size), MADV_POPULATE_READ) == 0)
        return;
#endif
    ::madvise(m_view, size_t(m_size), MADV_WILLNEED);
}

bool TMapFile::Flush()
{
    if (m_handle < 0)
        return false;
    // A read-only view has no dirty pages, so only fsync runs for it.
    if (m_view && m_mode != fmOpenRead && ::msync(m_view, size_t(m_size), MS_SYNC) != 0)
        return false;
    return ::fsync(m_handle) == 0;
}

} // namespace ql
