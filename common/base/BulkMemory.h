#pragma once
// Large blocks for bases of a million cells: mapped directly and faulted in at once, which
// costs far less than taking the page faults one by one as the blocks fill up. Also the
// allocator of cell lists and the pool behind TGridObj's operator new.
#include <cstddef>
#include <new>

namespace ql {

// Blocks of at least this size come from the bulk allocator; smaller ones from malloc.
constexpr size_t kBulkThreshold = size_t(1) << 20;

void* bulkAllocate(size_t bytes); // throws std::bad_alloc
// As bulkAllocate, in large pages where the system lends them: a block written end to end once,
// as a deciphered file is, then takes a page fault per 2 MB rather than per 4 KB, which on some
// virtual machines costs as much as the deciphering. Freed with bulkFree.
void* bulkAllocateLargePages(size_t bytes);
void bulkFree(void* block, size_t bytes) noexcept;
// Grows (or shrinks) a block from bulkAllocate, moving it when needed; throws std::bad_alloc.
void* bulkResize(void* block, size_t oldBytes, size_t newBytes);

// std::allocator for vectors that may grow to many megabytes.
template <class T> struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U> BulkAllocator(const BulkAllocator<U>&) noexcept { }

    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        if (bytes >= kBulkThreshold)
            return static_cast<T*>(bulkAllocate(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= kBulkThreshold)
            bulkFree(p, bytes);
        else
            ::operator delete(p);
    }
    template <class U> bool operator==(const BulkAllocator<U>&) const noexcept { return true; }
};

// Fixed-size blocks for TGridObj, taken from populated slabs; thread-safe.
void* cellPoolAllocate(size_t bytes);
void cellPoolFree(void* p, size_t bytes) noexcept;

} // namespace ql
