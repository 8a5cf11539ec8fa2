/*
 * A process-wide heap built on one anonymous mapping: a reserved region whose 64 KiB granules are
 * made accessible on first use, followed by a read-write pool of extent descriptors and a stack of
 * unused descriptor numbers. Free space is tracked as extents kept in an address-ordered doubly
 * linked list, and an extent whose size is exactly 2^k may also sit in bucket k for quick reuse.
 * Each block is a power-of-two size with a 4-byte size header in front of the user pointer.
 * Allocation, free and resize go through one mutex, and a bitmap at the region's start records
 * committed granules. The Q* functions route to the installed heap, or to malloc, free and realloc
 * before InstallQMemory succeeds.
 */
#include "QMemory.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace ql {

namespace {

// The block size stored in front of every user pointer; user addresses are header start plus this.
constexpr std::uint32_t HeaderSize = 4;
// Smallest block and the alignment of every user address; blockHeader rejects any pointer not on
// this boundary.
constexpr std::uint32_t MinBlock = 32;
constexpr int GranuleShift = 16;
static_assert(QHeap::Granule == std::size_t(1) << GranuleShift);

std::size_t roundUp(std::size_t n, std::size_t step)
{
    return (n + step - 1) / step * step;
}

} // namespace

// Header included, rounded up to a power of two of at least MinBlock: a request of 100 needs 104
// and gets 128, a request of 28 gets 32, and 29 gets 64. Zero means too large, so callers treat
// zero as failure.
std::size_t QHeap::blockSize(std::size_t request)
{
    // The largest block is half the largest range: headers are 32-bit and bucket 30 is the last.
    constexpr std::size_t largest = std::size_t(1) << (BucketCount - 1);
    if (request > largest - HeaderSize)
        return 0;
    return std::max<std::size_t>(MinBlock, std::bit_ceil(request + HeaderSize));
}

QHeap::~QHeap()
{
    if (m_base)
        munmap(m_base, m_mapped);
}

// Fails if already created or given a bad size. On failure the whole mapping is released and no
// member is set, so the object stays uncreated.
bool QHeap::create(std::int64_t initialCommit, std::int64_t reservation, std::uint32_t descriptors)
{
    if (m_base || reservation <= 0 || reservation > MaxReservation || descriptors == 0)
        return false;
    // The rounded region must still fit in 32-bit offsets, which is why it is checked again
    // against MaxReservation.
    const std::size_t regionSize = roundUp(std::size_t(reservation), ReservationStep);
    if (regionSize > std::size_t(MaxReservation))
        return false;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Each descriptor needs one Extent plus one slot in the free stack.
    const std::size_t poolSize = roundUp(std::size_t(descriptors) * (sizeof(Extent) + sizeof(std::uint32_t)), page);

    // Address space only: no access and no swap reservation until a granule is committed.
    void* mapped = mmap(nullptr, regionSize + poolSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return false;
    char* base = static_cast<char*>(mapped);
    if (mprotect(base + regionSize, poolSize, PROT_READ | PROT_WRITE) != 0) {
        munmap(mapped, regionSize + poolSize);
        return false;
    }
    // At least one granule is committed, because the bitmap and the heap start live at the
    // region's front.
    std::size_t commitSize = Granule;
    if (initialCommit > std::int64_t(Granule))
        commitSize = std::min(roundUp(std::size_t(initialCommit), Granule), regionSize);
    if (mprotect(base, commitSize, PROT_READ | PROT_WRITE) != 0) {
        munmap(mapped, regionSize + poolSize);
        return false;
    }

    m_base = base;
    m_mapped = regionSize + poolSize;
    m_regionSize = std::uint32_t(regionSize);
    m_bitmap = reinterpret_cast<std::uint8_t*>(base);
    const std::size_t granules = regionSize / Granule;
    // Bits of granules beyond the initial commit start clear, and commit() sets them later.
    std::memset(m_bitmap, 0, granules / 8);
    for (std::size_t g = 0; g < commitSize / Granule; ++g)
        m_bitmap[g >> 3] |= std::uint8_t(1u << (g & 7));
    m_committed = commitSize;
    // The first block's user address is the first 32-byte boundary with room for a header after the bitmap.
    m_heapStart = std::uint32_t(roundUp(granules / 8 + HeaderSize, MinBlock) - HeaderSize);

    // The pool directly follows the region: all Extents first, then the free stack of descriptor
    // numbers.
    m_extents = reinterpret_cast<Extent*>(base + regionSize);
    m_freeStack = reinterpret_cast<std::uint32_t*>(m_extents + descriptors);
    m_descriptors = descriptors;
    m_freeCount = 0;
    // Pushed in reverse so that the first pop yields descriptor 0.
    for (std::uint32_t i = descriptors; i-- > 0;)
        pushDescriptor(i);
    for (auto& b : m_buckets)
        b = None;
    m_first = m_last = None;

    const std::uint32_t d = popDescriptor();
    // One free extent spans from the heap start to the region's end. It stays out of the buckets
    // and is found by the first-fit scan.
    m_extents[d] = Extent { m_heapStart, m_regionSize - m_heapStart, None, None, Unbucketed, None };
    m_first = m_last = d;
    return true;
}

// True for any address in the mapping, pool included. blockHeader then rejects pool addresses
// through its region bound.
bool QHeap::owns(const void* p) const
{
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const auto b = reinterpret_cast<std::uintptr_t>(m_base);
    return m_base && a >= b && a - b < m_mapped;
}

bool QHeap::isCommitted(std::uint32_t granule) const
{
    // Read without the lock by the realloc fast path; bits are only ever set.
    return std::atomic_ref<std::uint8_t>(m_bitmap[granule >> 3]).load(std::memory_order_relaxed)
        & (1u << (granule & 7));
}

// Commits every granule touched by [offset, offset+length). It returns true at once when all are
// already committed, and false if mprotect fails, leaving the bitmap unchanged.
bool QHeap::commit(std::uint32_t offset, std::uint32_t length)
{
    const std::uint32_t g0 = offset >> GranuleShift;
    const std::uint32_t g1 = (offset + length - 1) >> GranuleShift;
    std::uint32_t first = g0;
    while (first <= g1 && isCommitted(first))
        ++first;
    if (first > g1)
        return true;
    // Stops at the latest at `first`, which is known to be uncommitted.
    std::uint32_t last = g1;
    while (isCommitted(last))
        --last;
    // One call for the whole run; granules inside it that were committed keep their contents.
    if (mprotect(m_base + std::size_t(first) * Granule, std::size_t(last - first + 1) * Granule, PROT_READ | PROT_WRITE)
        != 0)
        return false;
    for (std::uint32_t g = first; g <= last; ++g) {
        if (!isCommitted(g)) {
            std::atomic_ref<std::uint8_t>(m_bitmap[g >> 3])
                .fetch_or(std::uint8_t(1u << (g & 7)), std::memory_order_relaxed);
            m_committed += Granule;
        }
    }
    return true;
}

std::uint32_t QHeap::popDescriptor()
{
    // None when every descriptor is in use, and callers must handle that.
    return m_freeCount ? m_freeStack[--m_freeCount] : None;
}

void QHeap::pushDescriptor(std::uint32_t d)
{
    m_freeStack[m_freeCount++] = d;
}

// Inserts d into the address list right after prev, or at the front when prev is None, updating
// m_first and m_last as needed.
void QHeap::linkAfter(std::uint32_t d, std::uint32_t prev)
{
    Extent& e = m_extents[d];
    e.prevAddr = prev;
    e.nextAddr = prev == None ? m_first : m_extents[prev].nextAddr;
    if (prev == None)
        m_first = d;
    else
        m_extents[prev].nextAddr = d;
    if (e.nextAddr == None)
        m_last = d;
    else
        m_extents[e.nextAddr].prevAddr = d;
}

void QHeap::unlinkAddr(std::uint32_t d)
{
    const Extent& e = m_extents[d];
    if (e.prevAddr == None)
        m_first = e.nextAddr;
    else
        m_extents[e.prevAddr].nextAddr = e.nextAddr;
    if (e.nextAddr == None)
        m_last = e.prevAddr;
    else
        m_extents[e.nextAddr].prevAddr = e.prevAddr;
}

// Bucket index is the exponent of the size, so only extents whose size is a power of two are ever
// put here. Unbucketed extents are left to the first-fit scan.
void QHeap::putInBucket(std::uint32_t d)
{
    Extent& e = m_extents[d];
    const int k = std::countr_zero(e.size);
    e.prevBucket = None;
    e.nextBucket = m_buckets[k];
    if (e.nextBucket != None)
        m_extents[e.nextBucket].prevBucket = d;
    m_buckets[k] = d;
}

// A no-op for an extent marked Unbucketed, so callers may call it on any extent before resizing
// it.
void QHeap::takeFromBucket(std::uint32_t d)
{
    Extent& e = m_extents[d];
    if (e.prevBucket == Unbucketed)
        return;
    if (e.prevBucket == None)
        m_buckets[std::countr_zero(e.size)] = e.nextBucket;
    else
        m_extents[e.prevBucket].nextBucket = e.nextBucket;
    if (e.nextBucket != None)
        m_extents[e.nextBucket].prevBucket = e.prevBucket;
    e.prevBucket = Unbucketed;
    e.nextBucket = None;
}

// The last free extent starting at or before offset, found by walking back from the list's end.
// The cost is linear in the number of free extents.
std::uint32_t QHeap::extentBefore(std::uint32_t offset) const
{
    std::uint32_t d = m_last;
    while (d != None && m_extents[d].start > offset)
        d = m_extents[d].prevAddr;
    return d;
}

// Checks that p could be a live block: inside the heap, 32-byte aligned, its header's granule
// committed, and the stored size a power of two that fits before the region's end. It does not
// prove that the block was allocated.
bool QHeap::blockHeader(const void* p, std::uint32_t& header, std::uint32_t& size) const
{
    const std::size_t off = std::size_t(static_cast<const char*>(p) - m_base);
    if (off < m_heapStart + HeaderSize || off >= m_regionSize || off % MinBlock != 0)
        return false;
    header = std::uint32_t(off - HeaderSize);
    if (!isCommitted(header >> GranuleShift))
        return false;
    std::memcpy(&size, m_base + header, sizeof size);
    return size >= MinBlock && std::has_single_bit(size) && size <= m_regionSize - header;
}

void* QHeap::getMem(std::size_t size)
{
    std::lock_guard guard(m_lock);
    return getMemLocked(size);
}

// An exact-size bucket hit is used first. Otherwise the first extent in address order that is
// large enough is used, and the block is cut from its front.
void* QHeap::getMemLocked(std::size_t size)
{
    const std::size_t bs = blockSize(size);
    if (bs == 0 || bs > m_regionSize)
        return nullptr;
    const auto b = std::uint32_t(bs);
    std::uint32_t d = m_buckets[std::countr_zero(b)];
    if (d == None) {
        d = m_first;
        while (d != None && m_extents[d].size < b)
            d = m_extents[d].nextAddr;
        if (d == None)
            return nullptr;
    }
    Extent& e = m_extents[d];
    const std::uint32_t start = e.start;
    // Commits before writing the header, since the extent's granules may still be inaccessible.
    if (!commit(start, b))
        return nullptr;
    std::memcpy(m_base + start, &b, sizeof b);
    takeFromBucket(d);
    // An exactly used extent gives its descriptor back. Otherwise the remainder shrinks from the
    // front and stays unbucketed, because its size may no longer be a power of two.
    if (e.size == b) {
        unlinkAddr(d);
        pushDescriptor(d);
    } else {
        e.start += b;
        e.size -= b;
    }
    return m_base + start + HeaderSize;
}

void QHeap::freeMem(void* p)
{
    if (!owns(p)) {
        std::free(p);
        return;
    }
    std::lock_guard guard(m_lock);
    std::uint32_t header = 0, size = 0;
    if (blockHeader(p, header, size))
        freeMemLocked(header, size);
}

// Returns the block to the free list, merging with an adjacent free extent on either side. Only a
// block that touches neither becomes a new extent and goes into its size's bucket.
void QHeap::freeMemLocked(std::uint32_t header, std::uint32_t size)
{
    const std::uint32_t prev = extentBefore(header);
    if (prev != None && header < m_extents[prev].start + m_extents[prev].size)
        return; // freed twice: the block already lies in a free extent
    const std::uint32_t next = prev == None ? m_first : m_extents[prev].nextAddr;
    if (next != None && m_extents[next].start < header + size)
        return; // overlaps a free extent: no live block
    const bool joinsPrev = prev != None && m_extents[prev].start + m_extents[prev].size == header;
    const bool joinsNext = next != None && m_extents[next].start == header + size;
    // Both sides join: next absorbs prev and the block, and prev's descriptor is released. The
    // merged extent stays out of the buckets.
    if (joinsPrev && joinsNext) {
        takeFromBucket(prev);
        takeFromBucket(next);
        m_extents[next].size += m_extents[prev].size + size;
        m_extents[next].start = m_extents[prev].start;
        unlinkAddr(prev);
        pushDescriptor(prev);
    } else if (joinsPrev) {
        takeFromBucket(prev);
        m_extents[prev].size += size;
    } else if (joinsNext) {
        takeFromBucket(next);
        m_extents[next].start = header;
        m_extents[next].size += size;
    } else {
        const std::uint32_t d = popDescriptor();
        if (d == None)
            return; // no descriptor left: the block stays unusable
        m_extents[d] = Extent { header, size, None, None, Unbucketed, None };
        linkAfter(d, prev);
        putInBucket(d);
    }
}

// A null p acts as getMem, and foreign pointers go to realloc. On any failure nullptr is returned
// and p is left valid and unchanged.
void* QHeap::reallocMem(void* p, std::size_t size)
{
    if (!p)
        return getMem(size);
    if (!owns(p))
        return std::realloc(p, size ? size : 1); // realloc(p, 0) would free p and answer nullptr
    std::uint32_t header = 0, oldSize = 0;
    if (!blockHeader(p, header, oldSize))
        return nullptr;
    const std::size_t bs = blockSize(size);
    if (bs == oldSize)
        return p; // same class: the caller's own header decides, no lock needed
    if (bs == 0 || bs > m_regionSize)
        return nullptr;
    const auto newSize = std::uint32_t(bs);

    std::lock_guard guard(m_lock);
    const std::uint32_t prev = extentBefore(header);
    if (prev != None && header < m_extents[prev].start + m_extents[prev].size)
        return nullptr;
    const std::uint32_t next = prev == None ? m_first : m_extents[prev].nextAddr;
    if (next != None && m_extents[next].start < header + oldSize)
        return nullptr;

    const bool followed = next != None && m_extents[next].start == header + oldSize;
    // Shrinking is always done in place. Growing is done in place only when a free extent starts
    // right at the block's end and together they cover the new size; otherwise it allocates,
    // copies and frees.
    const bool inPlace = newSize < oldSize || (followed && std::size_t(oldSize) + m_extents[next].size >= newSize);
    if (!inPlace) {
        void* q = getMemLocked(size);
        if (!q)
            return nullptr;
        // Reached only when growing, so the whole old payload of oldSize minus 4 bytes fits in the
        // new block.
        std::memcpy(q, p, oldSize - HeaderSize);
        freeMemLocked(header, oldSize);
        return q;
    }
    // With a free neighbour, growing takes bytes from its front, and a fully used neighbour is
    // dropped. Shrinking hands the tail to the neighbour by moving its start back.
    if (followed) {
        if (newSize > oldSize && !commit(header, newSize))
            return nullptr;
        Extent& e = m_extents[next];
        takeFromBucket(next);
        if (newSize > oldSize) {
            e.start += newSize - oldSize;
            e.size -= newSize - oldSize;
            if (e.size == 0) {
                unlinkAddr(next);
                pushDescriptor(next);
            }
        } else {
            e.start -= oldSize - newSize;
            e.size += oldSize - newSize;
        }
    } else {
        // Shrinking with no free extent behind: the tail becomes one, outside the buckets.
        const std::uint32_t d = popDescriptor();
        if (d == None)
            return nullptr;
        m_extents[d] = Extent { header + newSize, oldSize - newSize, None, None, Unbucketed, None };
        linkAfter(d, prev);
    }
    // The header is rewritten last, after every step that could fail, so a failed resize leaves
    // the old size in place.
    std::memcpy(m_base + header, &newSize, sizeof newSize);
    return p;
}

// Counts free extents and bytes by walking the address list under the lock. An uncreated heap
// yields default stats without locking.
QMemoryStats QHeap::stats() const
{
    QMemoryStats s;
    if (!m_base)
        return s;
    std::lock_guard guard(m_lock);
    s.regionStart = m_base;
    s.regionSize = m_regionSize;
    s.heapStart = m_base + m_heapStart;
    s.heapEnd = m_base + m_regionSize;
    s.committedBytes = m_committed;
    for (std::uint32_t d = m_first; d != None; d = m_extents[d].nextAddr) {
        ++s.freeExtents;
        s.freeBytes += m_extents[d].size;
    }
    s.freeDescriptors = m_freeCount;
    return s;
}

// Walks the address list, the buckets and the free stack, marking each descriptor in `seen` as 1,
// 2 or 3 respectively. Every descriptor must be seen in exactly one of the list or the stack, and
// each bucketed one must also be listed.
bool QHeap::isConsistent() const
{
    if (!m_base)
        return false;
    // Allocated before locking: this heap may be the one behind operator new.
    std::vector<std::uint8_t> seen(m_descriptors, 0);
    std::lock_guard guard(m_lock);
    std::size_t listed = 0, bucketed = 0;
    std::uint64_t lastEnd = 0;
    std::uint32_t prev = None;
    // Extents must be in strictly increasing address order, separated by gaps, with back links
    // that match.
    for (std::uint32_t d = m_first; d != None; prev = d, d = m_extents[d].nextAddr) {
        if (d >= m_descriptors || seen[d] || m_extents[d].prevAddr != prev)
            return false;
        seen[d] = 1;
        const Extent& e = m_extents[d];
        // Touching extents would mean a free that failed to join its neighbour.
        if (e.size == 0 || e.start < m_heapStart || (listed && e.start <= lastEnd)
            || std::uint64_t(e.start) + e.size > m_regionSize)
            return false;
        lastEnd = std::uint64_t(e.start) + e.size;
        if (e.prevBucket != Unbucketed)
            ++bucketed;
        ++listed;
    }
    if (prev != m_last)
        return false;
    std::size_t inBuckets = 0;
    // Bucket k may hold only listed extents of size exactly 2^k, each with a matching back link.
    for (int k = 0; k < BucketCount; ++k) {
        std::uint32_t before = None;
        for (std::uint32_t d = m_buckets[k]; d != None; before = d, d = m_extents[d].nextBucket) {
            if (d >= m_descriptors || seen[d] != 1)
                return false;
            const Extent& e = m_extents[d];
            if (e.prevBucket != before || e.size != (1u << k))
                return false;
            seen[d] = 2;
            ++inBuckets;
        }
    }
    // Every descriptor is either listed or on the free stack, and the bucket count agrees with the
    // Unbucketed marks found in the list walk.
    if (inBuckets != bucketed || listed + m_freeCount != m_descriptors)
        return false;
    for (std::uint32_t i = 0; i < m_freeCount; ++i) {
        const std::uint32_t d = m_freeStack[i];
        if (d >= m_descriptors || seen[d])
            return false;
        seen[d] = 3;
    }
    std::size_t bits = 0;
    for (std::uint32_t g = 0; g < m_regionSize / Granule; ++g)
        bits += isCommitted(g) ? 1 : 0;
    return bits * Granule == m_committed;
}

namespace {

// Published with release once the heap is fully created, so readers that acquire it see a usable
// heap.
std::atomic<QHeap*> g_heap { nullptr };
alignas(QHeap) unsigned char g_heapStorage[sizeof(QHeap)];
std::mutex g_installLock;

// Takes the heap lock before fork so that the child never inherits it held mid-operation. Both
// parent and child release it afterwards.
void forkPrepare()
{
    if (QHeap* h = g_heap.load(std::memory_order_acquire))
        h->lockForFork();
}

void forkDone()
{
    if (QHeap* h = g_heap.load(std::memory_order_acquire))
        h->unlockAfterFork();
}

} // namespace

// Returns -1 if a heap is already installed or creation fails, and 0 on success. The install lock
// makes concurrent calls install at most one heap.
int InstallQMemory(std::int64_t initialCommit, std::int64_t reservation)
{
    std::lock_guard guard(g_installLock);
    if (g_heap.load(std::memory_order_acquire))
        return -1;
    // Static storage that is never destroyed: frees keep arriving after static destructors.
    auto* heap = new (g_heapStorage) QHeap;
    if (!heap->create(initialCommit, reservation)) {
        heap->~QHeap();
        return -1;
    }
    // Registered only after creation succeeds, so the fork handlers always find a created heap
    // once g_heap is set.
    pthread_atfork(forkPrepare, forkDone, forkDone);
    g_heap.store(heap, std::memory_order_release);
    return 0;
}

bool QMemoryInstalled()
{
    return g_heap.load(std::memory_order_acquire) != nullptr;
}

// Before installation plain malloc is used. Later frees of such pointers still work, because
// freeMem passes unowned pointers to free.
void* QGetMem(std::size_t size)
{
    QHeap* h = g_heap.load(std::memory_order_acquire);
    return h ? h->getMem(size) : std::malloc(size);
}

void QFreeMem(void* p)
{
    QHeap* h = g_heap.load(std::memory_order_acquire);
    if (h)
        h->freeMem(p);
    else
        std::free(p);
}

// A zero size is passed to realloc as 1 so that it never frees p and returns nullptr.
void* QReallocMem(void* p, std::size_t size)
{
    QHeap* h = g_heap.load(std::memory_order_acquire);
    return h ? h->reallocMem(p, size) : std::realloc(p, size ? size : 1);
}

QMemoryStats QMemoryStatus()
{
    QHeap* h = g_heap.load(std::memory_order_acquire);
    return h ? h->stats() : QMemoryStats {};
}

} // namespace ql
