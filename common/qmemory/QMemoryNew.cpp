// The program's global operator new/delete on top of the own heap. Linked as an object
// into programs only (ql_use_qmemory), never into the libraries.
//
// Blocks allocated before the heap is installed, and any pointer outside its range, go
// back to the system allocator, which is decided by the address alone. The aligned forms
// stay with the system allocator entirely.
#include "QMemory.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Runs before the program's other static initialisers (priority 101 is the first one
// available to user code); what libraries allocated earlier stays with malloc.
__attribute__((constructor(101))) void installProgramHeap()
{
    ql::InstallQMemory(ql::QHeap::DefaultInitialCommit, ql::QHeap::DefaultReservation);
}

void* allocate(std::size_t size)
{
    for (;;) {
        void* p = ql::QGetMem(size);
        // A full range must not fail a program that still has memory: the system takes over.
        if (!p)
            p = std::malloc(size ? size : 1);
        if (p)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, size ? size : 1) == 0)
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

template <class F> void* noThrow(F f) noexcept
{
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return noThrow([size] { return allocate(size); });
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return noThrow([size] { return allocate(size); });
}

void operator delete(void* p) noexcept
{
    ql::QFreeMem(p);
}

void operator delete[](void* p) noexcept
{
    ql::QFreeMem(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    ql::QFreeMem(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    ql::QFreeMem(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    ql::QFreeMem(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    ql::QFreeMem(p);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return noThrow([=] { return allocateAligned(size, alignment); });
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return noThrow([=] { return allocateAligned(size, alignment); });
}

void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
