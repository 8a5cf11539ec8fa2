#pragma once
// The programs' own heap: one reserved address range, handed out in power-of-two blocks.
//
// - The range is reserved once (no access) and committed in 64 KiB granules as the heap
//   first reaches them; a bitmap at the start of the range records the committed ones.
//   Nothing is ever decommitted.
// - A block is a power of two of at least 32 bytes; its first 4 bytes hold that size and the
//   caller gets the address right after them, which is 32-byte aligned.
// - Free extents are described by a fixed pool of descriptors: an address-ordered list
//   (first fit) and 31 size buckets for exactly sized holes that a free left behind. When
//   the pool runs dry, a freed block that joins no neighbour stays unusable.
// - A pointer outside the reserved range belongs to the system allocator and goes there
//   (malloc/free/realloc); that is decided by its address alone.
// - Every entry point takes the heap's mutex: libraries start threads of their own, so
//   the heap cannot know when it runs single-threaded.
//
// A program gets this heap behind its global operator new/delete by linking the
// replacement (see common/qmemory.cmake); InstallQMemory then runs before other
// static initialisers.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace ql {

struct QMemoryStats {
    char* regionStart = nullptr; // the reserved heap range (without the descriptor pool)
    std::size_t regionSize = 0;
    char* heapStart = nullptr; // header address of the first block
    char* heapEnd = nullptr;
    std::size_t committedBytes = 0;
    std::size_t freeExtents = 0;
    std::size_t freeBytes = 0;
    std::size_t freeDescriptors = 0;
};

class QHeap {
public:
    static constexpr std::size_t Granule = 64 * 1024;
    static constexpr std::size_t ReservationStep = 512 * 1024;
    static constexpr std::int64_t DefaultInitialCommit = 64 * 1024;
    static constexpr std::int64_t DefaultReservation = std::int64_t(1) << 30;
    // Offsets and block headers are 32-bit and the buckets stop at 2^30.
    static constexpr std::int64_t MaxReservation = std::int64_t(1) << 31;
    static constexpr std::uint32_t DefaultDescriptors = 65536;
    static constexpr int BucketCount = 31;

    QHeap() = default;
    ~QHeap();
    QHeap(const QHeap&) = delete;
    QHeap& operator=(const QHeap&) = delete;

    // Reserves and commits the range; false (and nothing held) when the arguments are
    // out of range or the system refuses. A heap is created once.
    bool create(std::int64_t initialCommit, std::int64_t reservation, std::uint32_t descriptors = DefaultDescriptors);
    bool isCreated() const { return m_base != nullptr; }

    // Whether the address lies in the reserved range (heap, bitmap or descriptor pool).
    bool owns(const void* p) const;

    // nullptr when no free extent is large enough or committing fails.
    void* getMem(std::size_t size);
    // Foreign pointers go to free(); a block freed twice, or an address of the range that
    // is no block, changes nothing.
    void freeMem(void* p);
    // nullptr gives a new block; foreign pointers go to realloc(). nullptr when the block
    // cannot grow (the old block stays valid) or the address is no live block.
    void* reallocMem(void* p, std::size_t size);

    QMemoryStats stats() const;
    // Held across fork() so that a child never inherits a heap locked by another thread.
    void lockForFork() { m_lock.lock(); }
    void unlockAfterFork() { m_lock.unlock(); }
    // Walks every structure and answers whether they agree (address order, no overlapping
    // or touching extents, bucket membership, descriptor count, commit bitmap).
    bool isConsistent() const;

    // The block size for a request: the smallest power of two >= size + 4, at least 32;
    // 0 when no block of a heap could hold it.
    static std::size_t blockSize(std::size_t request);

private:
    struct Extent {
        std::uint32_t start; // offset from the region start
        std::uint32_t size;
        std::uint32_t prevAddr;
        std::uint32_t nextAddr;
        std::uint32_t prevBucket;
        std::uint32_t nextBucket;
    };
    static constexpr std::uint32_t None = 0xFFFFFFFFu;
    static constexpr std::uint32_t Unbucketed = 0xFFFFFFFEu; // in prevBucket: in no bucket

    void* getMemLocked(std::size_t size);
    void freeMemLocked(std::uint32_t header, std::uint32_t size);
    bool commit(std::uint32_t offset, std::uint32_t length);
    bool isCommitted(std::uint32_t granule) const;
    std::uint32_t extentBefore(std::uint32_t offset) const;
    std::uint32_t popDescriptor();
    void pushDescriptor(std::uint32_t d);
    void linkAfter(std::uint32_t d, std::uint32_t prev);
    void unlinkAddr(std::uint32_t d);
    void putInBucket(std::uint32_t d);
    void takeFromBucket(std::uint32_t d);
    bool blockHeader(const void* p, std::uint32_t& header, std::uint32_t& size) const;

    char* m_base = nullptr; // region, then the descriptor pool
    std::size_t m_mapped = 0;
    std::uint32_t m_regionSize = 0;
    std::uint32_t m_heapStart = 0;
    std::uint8_t* m_bitmap = nullptr;
    Extent* m_extents = nullptr;
    std::uint32_t* m_freeStack = nullptr;
    std::uint32_t m_descriptors = 0;
    std::uint32_t m_freeCount = 0;
    std::uint32_t m_first = None;
    std::uint32_t m_last = None;
    std::uint32_t m_buckets[BucketCount] = {};
    std::size_t m_committed = 0;
    mutable std::mutex m_lock;
};

// The process heap. 0 on success; -1 when it is already installed, Reservation is not
// positive or too large, or reserving or committing fails (nothing changes then).
int InstallQMemory(std::int64_t initialCommit, std::int64_t reservation);
bool QMemoryInstalled();
// Before installation these three are the system allocator's.
void* QGetMem(std::size_t size);
void QFreeMem(void* p);
void* QReallocMem(void* p, std::size_t size);
// Zeroes when not installed.
QMemoryStats QMemoryStatus();

} // namespace ql
