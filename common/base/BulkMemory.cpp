#include "BulkMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QL_NO_CELL_POOL 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QL_NO_CELL_POOL 1
#endif
#endif

namespace ql {
#ifndef QL_NO_CELL_POOL
namespace {

size_t pageRound(size_t bytes)
{
    const size_t page = 4096;
    return (bytes + page - 1) / page * page;
}

void populate(void* block, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Not every kernel knows it; then the pages come one by one as before.
    ::madvise(block, bytes, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace
#endif

void* bulkAllocate(size_t bytes)
{
#ifdef QL_NO_CELL_POOL
    // Under the address sanitizer every block goes through malloc, so that it is checked.
    void* p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
#else
    const size_t size = pageRound(bytes ? bytes : 1);
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    populate(p, size);
    return p;
#endif
}

void* bulkAllocateLargePages(size_t bytes)
{
#if defined(QL_NO_CELL_POOL) || !defined(MADV_HUGEPAGE)
    return bulkAllocate(bytes);
#else
    constexpr size_t kLargePage = size_t(2) << 20;
    const size_t size = pageRound(bytes ? bytes : 1);
    if (size < kLargePage)
        return bulkAllocate(bytes);
    // Mapped with a large page's room to spare and cut to a large page's boundary, so that every
    // whole large page of the block can be one.
    char* p = static_cast<char*>(
        ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    const size_t head = (kLargePage - reinterpret_cast<uintptr_t>(p) % kLargePage) % kLargePage;
    if (head > 0)
        ::munmap(p, head);
    ::munmap(p + head + size, kLargePage - head);
    p += head;
    // Advice only: refused, the block has small pages as bulkAllocate's have.
    ::madvise(p, size, MADV_HUGEPAGE);
    populate(p, size);
    return p;
#endif
}

void bulkFree(void* block, size_t bytes) noexcept
{
    if (!block)
        return;
#ifdef QL_NO_CELL_POOL
    (void)bytes;
    std::free(block);
#else
    ::munmap(block, pageRound(bytes ? bytes : 1));
#endif
}

void* bulkResize(void* block, size_t oldBytes, size_t newBytes)
{
#ifdef QL_NO_CELL_POOL
    (void)oldBytes;
    void* p = std::realloc(block, newBytes ? newBytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
#else
    const size_t oldSize = pageRound(oldBytes ? oldBytes : 1);
    const size_t newSize = pageRound(newBytes ? newBytes : 1);
    if (oldSize == newSize)
        return block;
    void* p = ::mremap(block, oldSize, newSize, MREMAP_MAYMOVE);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    if (newSize > oldSize)
        populate(static_cast<char*>(p) + oldSize, newSize - oldSize);
    return p;
#endif
}

#ifndef QL_NO_CELL_POOL
namespace {

// Slabs of cell objects. Freed objects are kept on a free list; once the last object is
// freed every slab goes back to the system.
class CellPool {
public:
    void* allocate(size_t bytes)
    {
        std::lock_guard g(m_lock);
        if (m_objectSize == 0)
            m_objectSize = (bytes + 15) / 16 * 16;
        if (bytes > m_objectSize)
            throw std::bad_alloc();
        ++m_live;
        if (m_free) {
            Node* n = m_free;
            m_free = n->next;
            return n;
        }
        if (m_next + m_objectSize > m_end) {
            char* slab = static_cast<char*>(bulkAllocate(kSlabBytes));
            m_slabs.push_back(slab);
            m_next = slab;
            m_end = slab + kSlabBytes;
        }
        void* p = m_next;
        m_next += m_objectSize;
        return p;
    }

    void release(void* p) noexcept
    {
        std::lock_guard g(m_lock);
        Node* n = static_cast<Node*>(p);
        n->next = m_free;
        m_free = n;
        if (--m_live == 0) {
            for (char* slab : m_slabs)
                bulkFree(slab, kSlabBytes);
            m_slabs.clear();
            m_free = nullptr;
            m_next = m_end = nullptr;
        }
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr size_t kSlabBytes = size_t(4) << 20;

    std::mutex m_lock;
    std::vector<char*> m_slabs;
    Node* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_objectSize = 0;
    size_t m_live = 0;
};

CellPool& cellPool()
{
    // Never destroyed: cell objects held by globals may be freed after static destruction.
    static CellPool* pool = new CellPool;
    return *pool;
}

} // namespace
#endif

void* cellPoolAllocate(size_t bytes)
{
#ifdef QL_NO_CELL_POOL
    return ::operator new(bytes);
#else
    return cellPool().allocate(bytes);
#endif
}

void cellPoolFree(void* p, size_t bytes) noexcept
{
    if (!p)
        return;
#ifdef QL_NO_CELL_POOL
    (void)bytes;
    ::operator delete(p);
#else
    (void)bytes;
    cellPool().release(p);
#endif
}

} // namespace ql
