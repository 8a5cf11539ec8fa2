#include "XLPool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <thread>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define QL_XL_NO_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QL_XL_NO_POOL 1
#endif
#endif

namespace ql {

namespace {

constexpr size_t kFirstSlab = size_t(64) << 10;
constexpr size_t kLargestSlab = size_t(4) << 20;

void* mapSlab(size_t bytes)
{
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
#ifdef MADV_POPULATE_WRITE
    // One call instead of a fault per page; a kernel that does not know it faults them as used.
    ::madvise(p, bytes, MADV_POPULATE_WRITE);
#endif
    return p;
}

} // namespace

TXLSlabPool::TXLSlabPool(size_t objectSize)
    : m_objectSize((std::max<size_t>(objectSize, sizeof(Node)) + 15) / 16 * 16)
{
}

TXLSlabPool::~TXLSlabPool()
{
    ReleaseSlabs();
}

void* TXLSlabPool::Allocate()
{
    if (m_free) {
        Node* n = m_free;
        m_free = n->next;
        ++m_live;
        return n;
    }
    if (m_next == nullptr || size_t(m_end - m_next) < m_objectSize) {
        if (m_next != nullptr && m_slab + 1 < m_slabs.size()) {
            ++m_slab; // a slab kept from before
        } else {
            // Each slab as large as all before it: few slabs for a large sheet, little for a small one.
            const size_t bytes = std::clamp(m_slabBytes, std::max(kFirstSlab, m_objectSize), kLargestSlab);
            char* slab = static_cast<char*>(mapSlab(bytes));
            m_slabs.emplace_back(slab, bytes);
            m_slabBytes += bytes;
            m_slab = m_slabs.size() - 1;
        }
        m_next = m_slabs[m_slab].first;
        m_end = m_next + m_slabs[m_slab].second;
    }
    void* p = m_next;
    m_next += m_objectSize;
    ++m_live;
    return p;
}

void TXLSlabPool::Free(void* p) noexcept
{
    if (!p)
        return;
    Node* n = static_cast<Node*>(p);
    n->next = m_free;
    m_free = n;
    if (--m_live == 0) {
        // Every block is free: start again at the first slab instead of following the free list.
        m_free = nullptr;
        m_slab = 0;
        m_next = m_slabs.empty() ? nullptr : m_slabs[0].first;
        m_end = m_slabs.empty() ? nullptr : m_next + m_slabs[0].second;
    }
}

bool TXLSlabPool::Trim() noexcept
{
    if (m_live != 0)
        return false;
    ReleaseSlabs();
    return true;
}

void TXLSlabPool::ReleaseSlabs() noexcept
{
    for (const auto& [slab, bytes] : m_slabs)
        ::munmap(slab, bytes);
    m_slabs.clear();
    m_free = nullptr;
    m_slab = 0;
    m_next = m_end = nullptr;
    m_slabBytes = 0;
}

#ifndef QL_XL_NO_POOL
namespace {

constexpr size_t kClasses = kXLPoolLargest / 16;

// The pools are held for a few instructions, nearly always by the main thread alone: taking a
// flag costs less than a mutex's lock and unlock, paid for every cell made and freed.
class TXLPoolLock {
public:
    void lock() noexcept
    {
        while (m_held.exchange(true, std::memory_order_acquire))
            while (m_held.load(std::memory_order_relaxed))
                std::this_thread::yield();
    }
    void unlock() noexcept { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held { false };
};

struct SharedPools {
    TXLPoolLock lock;
    std::array<TXLSlabPool*, kClasses> pools {};

    TXLSlabPool& Of(size_t bytes)
    {
        const size_t k = (std::max<size_t>(bytes, 1) - 1) / 16;
        if (!pools[k])
            pools[k] = new TXLSlabPool((k + 1) * 16);
        return *pools[k];
    }
};

SharedPools& sharedPools()
{
    // Never destroyed: objects held by globals may be freed after static destruction.
    static SharedPools* pools = new SharedPools;
    return *pools;
}

} // namespace
#endif

void* XLPoolAllocate(size_t bytes)
{
#ifndef QL_XL_NO_POOL
    if (bytes <= kXLPoolLargest) {
        SharedPools& s = sharedPools();
        std::lock_guard g(s.lock);
        return s.Of(bytes).Allocate();
    }
#endif
    return ::operator new(bytes);
}

void XLPoolFree(void* p, size_t bytes) noexcept
{
    if (!p)
        return;
#ifndef QL_XL_NO_POOL
    if (bytes <= kXLPoolLargest) {
        SharedPools& s = sharedPools();
        std::lock_guard g(s.lock);
        s.Of(bytes).Free(p);
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(p);
}

size_t XLPoolBytesInUse()
{
    size_t total = 0;
#ifndef QL_XL_NO_POOL
    SharedPools& s = sharedPools();
    std::lock_guard g(s.lock);
    for (const TXLSlabPool* pool : s.pools)
        total += pool ? pool->Live() * pool->ObjectSize() : 0;
#endif
    return total;
}

void XLPoolTrim()
{
#ifndef QL_XL_NO_POOL
    SharedPools& s = sharedPools();
    std::lock_guard g(s.lock);
    for (TXLSlabPool* pool : s.pools)
        if (pool)
            pool->Trim();
#endif
}

} // namespace ql
