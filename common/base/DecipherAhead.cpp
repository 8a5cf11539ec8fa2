#include "DecipherAhead.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace ql {

namespace {

// Small enough that the reader starts on a piece soon, large enough that waking it costs little.
constexpr size_t kDecipherPiece = size_t(256) << 10;

std::atomic<int64_t> decipherPauseUs { 0 };

} // namespace

void setDecipherPauseForTests(std::chrono::microseconds pause)
{
    decipherPauseUs.store(pause.count(), std::memory_order_relaxed);
}

DecipherAhead::DecipherAhead(
    Rc4Stream stream, const char* src, char* dest, size_t size, size_t done, DecipheredSource source)
    : m_stream(std::move(stream))
    , m_src(src)
    , m_dest(dest)
    , m_size(size)
    , m_source(source)
    , m_ready(std::min(done, size))
{
    if (m_ready.load() == m_size)
        return;
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        Run(); // no thread to be had: everything now, as before
    }
}

DecipherAhead::~DecipherAhead()
{
    m_stop.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

void DecipherAhead::Run()
{
    size_t done = m_ready.load(std::memory_order_relaxed);
    while (done < m_size && !m_stop.load(std::memory_order_relaxed)) {
        const size_t n = std::min(kDecipherPiece, m_size - done);
        m_stream.apply(m_src + done, m_dest + done, n);
        done += n;
        m_ready.store(done, std::memory_order_release);
        m_ready.notify_all();
        ReleaseSource(done);
        if (const int64_t pause = decipherPauseUs.load(std::memory_order_relaxed); pause > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(pause));
    }
}

void DecipherAhead::ReleaseSource(size_t end)
{
    if (m_source != DecipheredSource::Release)
        return;
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // Only a page-aligned mapping can be let go page by page.
    if (page == 0 || reinterpret_cast<uintptr_t>(m_src) % page != 0)
        return;
    end -= end % page;
    if (end <= m_released)
        return;
    // Advice only: a refusal leaves the pages resident, as without it.
    ::madvise(const_cast<char*>(m_src) + m_released, end - m_released, MADV_DONTNEED);
    m_released = end;
}

size_t DecipherAhead::WaitFor(size_t n) const
{
    n = std::min(n, m_size);
    size_t ready = m_ready.load(std::memory_order_acquire);
    while (ready < n) {
        m_ready.wait(ready, std::memory_order_acquire);
        ready = m_ready.load(std::memory_order_acquire);
    }
    return ready;
}

} // namespace ql
