#include "QMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QL_ASAN 1
#endif

using namespace ql;

namespace {

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

char* at(void* p)
{
    return static_cast<char*>(p);
}

// Bytes of the region that the kernel maps readable and writable: what was really committed.
std::size_t writableBytesIn(const QMemoryStats& s)
{
    const auto lo = reinterpret_cast<std::uintptr_t>(s.regionStart);
    const auto hi = lo + s.regionSize;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::size_t total = 0;
    while (std::getline(maps, line)) {
        std::istringstream in(line);
        std::string range, perms;
        in >> range >> perms;
        const auto dash = range.find('-');
        const std::uintptr_t a = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uintptr_t b = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (perms.compare(0, 2, "rw") == 0 && b > lo && a < hi)
            total += std::min(b, hi) - std::max(a, lo);
    }
    return total;
}

struct Fresh {
    QHeap heap;
    explicit Fresh(std::int64_t reservation = 8 * MiB, std::int64_t initialCommit = 64 * KiB,
        std::uint32_t descriptors = QHeap::DefaultDescriptors)
    {
        EXPECT_TRUE(heap.create(initialCommit, reservation, descriptors));
    }
    QMemoryStats stats() const { return heap.stats(); }
    std::size_t heapBytes() const
    {
        const auto s = heap.stats();
        return std::size_t(s.heapEnd - s.heapStart);
    }
};

void fill(void* p, std::size_t n, std::uint8_t seed)
{
    for (std::size_t i = 0; i < n; ++i)
        at(p)[i] = char(seed + i * 7);
}

bool holds(const void* p, std::size_t n, std::uint8_t seed)
{
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<const char*>(p)[i] != char(seed + i * 7))
            return false;
    return true;
}

} // namespace

// Runs first in the binary, so that a direct run sees the heap not yet installed.
TEST(QMemoryGlobal, InstallsOnceAndRefusesBadArguments)
{
    EXPECT_EQ(InstallQMemory(64 * KiB, 0), -1);
    EXPECT_EQ(InstallQMemory(64 * KiB, -1), -1);
    EXPECT_EQ(InstallQMemory(64 * KiB, 3 * GiB), -1);

    const bool wasInstalled = QMemoryInstalled();
    void* early = nullptr;
    if (!wasInstalled) {
        EXPECT_EQ(QMemoryStatus().regionStart, nullptr); // a refused install changed nothing
        early = QGetMem(40); // the system allocator's
        std::memset(early, 1, 40);
    }
    EXPECT_EQ(InstallQMemory(64 * KiB, 1 * GiB), wasInstalled ? -1 : 0);
    EXPECT_TRUE(QMemoryInstalled());
    EXPECT_EQ(InstallQMemory(64 * KiB, 1 * GiB), -1);

    const QMemoryStats s = QMemoryStatus();
    EXPECT_EQ(s.regionSize, std::size_t(GiB));
    void* p = QGetMem(100);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(at(p) >= s.heapStart && at(p) < s.heapEnd);
    void* q = QReallocMem(p, 1000);
    ASSERT_NE(q, nullptr);
    QFreeMem(q);
    if (early) {
        EXPECT_FALSE(at(early) >= s.regionStart && at(early) < s.regionStart + s.regionSize);
        QFreeMem(early); // back to the manager that was replaced
#ifdef QL_ASAN
        EXPECT_TRUE(__asan_address_is_poisoned(early));
#endif
    }
}

TEST(QMemoryBlocks, SizeClasses)
{
    const std::vector<std::pair<std::size_t, std::size_t>> cases
        = { { 0, 32 }, { 1, 32 }, { 28, 32 }, { 29, 64 }, { 60, 64 }, { 61, 128 }, { 124, 128 }, { 125, 256 },
              { 4092, 4096 }, { 4093, 8192 }, { (std::size_t(1) << 30) - 4, std::size_t(1) << 30 },
              { (std::size_t(1) << 30) - 3, 0 }, { ~std::size_t(0), 0 } };
    for (const auto& [request, block] : cases)
        EXPECT_EQ(QHeap::blockSize(request), block) << request;

    // Blocks are carved one after another from a fresh heap: the distances are the block sizes.
    Fresh f;
    std::vector<char*> p;
    for (std::size_t request : { 1, 28, 29, 60, 61, 1 })
        p.push_back(at(f.heap.getMem(request)));
    const std::array<std::ptrdiff_t, 5> distances = { 32, 32, 64, 64, 128 };
    for (std::size_t i = 0; i < distances.size(); ++i)
        EXPECT_EQ(p[i + 1] - p[i], distances[i]) << i;
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryBlocks, RegionLayout)
{
    struct Case {
        std::int64_t reservation;
        std::size_t regionSize;
        std::size_t headerOffset; // of the first block
    };
    const Case cases[] = {
        { 1, 512 * KiB, 28 }, // 8 granules: 1 byte of bitmap
        { 512 * KiB + 1, 1 * MiB, 28 },
        { 1 * GiB, 1 * GiB, 2076 }, // 2048 bytes of bitmap
        { 2 * GiB, 2 * GiB, 4124 },
    };
    for (const Case& c : cases) {
        QHeap heap;
        ASSERT_TRUE(heap.create(0, c.reservation)) << c.reservation;
        const QMemoryStats s = heap.stats();
        EXPECT_EQ(s.regionSize, c.regionSize);
        EXPECT_EQ(std::size_t(s.heapStart - s.regionStart), c.headerOffset);
        EXPECT_EQ(s.heapEnd, s.regionStart + c.regionSize);
        EXPECT_EQ(s.freeExtents, 1u);
        EXPECT_EQ(s.freeBytes, c.regionSize - c.headerOffset);
        void* p = heap.getMem(1);
        EXPECT_EQ(at(p), s.heapStart + 4);
        EXPECT_TRUE(heap.owns(p) && heap.owns(s.regionStart) && !heap.owns(s.regionStart - 1));
    }

    QHeap heap;
    EXPECT_FALSE(heap.create(0, 0));
    EXPECT_FALSE(heap.create(0, -5));
    EXPECT_FALSE(heap.create(0, 2 * GiB + 1));
    EXPECT_FALSE(heap.create(0, 1 * MiB, 0));
    EXPECT_FALSE(heap.isCreated());
    ASSERT_TRUE(heap.create(0, 1 * MiB));
    EXPECT_FALSE(heap.create(0, 1 * MiB)); // once only
}

TEST(QMemoryBlocks, AlignedAndSeparate)
{
    Fresh f(64 * MiB);
    std::mt19937 rng(7);
    struct Live {
        void* p;
        std::size_t usable;
        std::uint8_t seed;
    };
    std::vector<Live> live;
    for (int i = 0; i < 3000; ++i) {
        const std::size_t n = rng() % 3000;
        void* p = f.heap.getMem(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
        // The whole block past its header is the caller's.
        const std::size_t usable = QHeap::blockSize(n) - 4;
        fill(p, usable, std::uint8_t(i));
        live.push_back({ p, usable, std::uint8_t(i) });
        if (rng() % 3 == 0) {
            const auto k = rng() % live.size();
            f.heap.freeMem(live[k].p);
            live.erase(live.begin() + std::ptrdiff_t(k));
        }
    }
    // Surviving blocks still hold what was written: no block overlapped another.
    for (const Live& b : live)
        EXPECT_TRUE(holds(b.p, b.usable, b.seed));
    EXPECT_TRUE(f.heap.isConsistent());
    for (const Live& b : live)
        f.heap.freeMem(b.p);
    EXPECT_EQ(f.stats().freeExtents, 1u);
    EXPECT_EQ(f.stats().freeBytes, f.heapBytes());
}

TEST(QMemoryFree, AdjacentBlocksJoinInAnyOrder)
{
    std::array<int, 3> order = { 0, 1, 2 };
    do {
        Fresh f;
        void* b[4];
        for (auto& p : b)
            p = f.heap.getMem(100); // 128-byte blocks; the fourth keeps the tail away
        const std::size_t before = f.stats().freeBytes;
        for (int i : order)
            f.heap.freeMem(b[i]);
        const QMemoryStats s = f.stats();
        EXPECT_EQ(s.freeExtents, 2u) << order[0] << order[1] << order[2];
        EXPECT_EQ(s.freeBytes, before + 3 * 128);
        EXPECT_TRUE(f.heap.isConsistent());
        // The joined extent is unbucketed and first fit finds it for a larger block.
        EXPECT_EQ(f.heap.getMem(200), b[0]);
        f.heap.freeMem(b[0]);
        f.heap.freeMem(b[3]);
        EXPECT_EQ(f.stats().freeExtents, 1u);
        EXPECT_EQ(f.stats().freeBytes, f.heapBytes());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(QMemoryFree, LoneHoleIsReusedFromItsBucket)
{
    Fresh f;
    void* a = f.heap.getMem(60); // 64
    void* guard1 = f.heap.getMem(1);
    void* c = f.heap.getMem(1); // 32
    void* guard2 = f.heap.getMem(1);
    f.heap.freeMem(a);
    f.heap.freeMem(c);
    // First fit would give a's hole; the exact bucket gives c's.
    EXPECT_EQ(f.heap.getMem(20), c);
    EXPECT_EQ(f.heap.getMem(60), a);

    // A hole that grew leaves its bucket: the 32-byte request is carved from the joined extent.
    f.heap.freeMem(a);
    f.heap.freeMem(guard1);
    EXPECT_TRUE(f.heap.isConsistent());
    EXPECT_EQ(f.heap.getMem(1), a);
    EXPECT_EQ(f.heap.getMem(1), at(a) + 32);
    EXPECT_EQ(f.heap.getMem(1), guard1);
    (void)guard2;
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryFree, DoubleFreeAndStrayAddressesChangeNothing)
{
    Fresh f;
    void* a = f.heap.getMem(100);
    void* b = f.heap.getMem(100);
    void* c = f.heap.getMem(100);
    f.heap.freeMem(b);
    auto same = [&](const QMemoryStats& x) {
        const QMemoryStats y = f.stats();
        return x.freeExtents == y.freeExtents && x.freeBytes == y.freeBytes && x.freeDescriptors == y.freeDescriptors;
    };
    const QMemoryStats once = f.stats();
    f.heap.freeMem(b); // lone hole
    EXPECT_TRUE(same(once));
    f.heap.freeMem(a); // b's hole now starts at a
    const QMemoryStats joined = f.stats();
    f.heap.freeMem(b);
    f.heap.freeMem(a);
    EXPECT_TRUE(same(joined));
    // Addresses inside the range that are no block: misaligned, before the heap, uncommitted.
    const QMemoryStats s = f.stats();
    f.heap.freeMem(at(c) + 8);
    f.heap.freeMem(s.regionStart);
    f.heap.freeMem(s.heapEnd - 32);
    EXPECT_TRUE(same(joined));
    EXPECT_EQ(f.heap.reallocMem(b, 500), nullptr); // a free block cannot be resized
    EXPECT_TRUE(f.heap.isConsistent());
    f.heap.freeMem(c);
    EXPECT_EQ(f.stats().freeExtents, 1u);
}

TEST(QMemoryFree, ForeignBlocksGoToTheSystemAllocator)
{
    Fresh f;
    const QMemoryStats before = f.stats();
    char* p = static_cast<char*>(std::malloc(48));
    std::strcpy(p, "system block");
    EXPECT_FALSE(f.heap.owns(p));
    char* q = static_cast<char*>(f.heap.reallocMem(p, 4000));
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(f.heap.owns(q));
    EXPECT_STREQ(q, "system block");
    f.heap.freeMem(q);
#ifdef QL_ASAN
    EXPECT_TRUE(__asan_address_is_poisoned(q)); // free() has taken it
#endif
    const QMemoryStats after = f.stats();
    EXPECT_EQ(after.freeExtents, before.freeExtents);
    EXPECT_EQ(after.freeBytes, before.freeBytes);
    f.heap.freeMem(nullptr);

    // A null block is a new block of this heap.
    void* n = f.heap.reallocMem(nullptr, 10);
    EXPECT_TRUE(f.heap.owns(n));
    f.heap.freeMem(n);
    EXPECT_EQ(f.stats().freeBytes, before.freeBytes);
}

TEST(QMemoryRealloc, SameClassKeepsTheAddress)
{
    Fresh f;
    void* p = f.heap.getMem(33); // 64
    fill(p, 60, 3);
    for (std::size_t n : { 29, 40, 60 })
        EXPECT_EQ(f.heap.reallocMem(p, n), p) << n;
    EXPECT_TRUE(holds(p, 60, 3));
}

TEST(QMemoryRealloc, GrowsInPlaceIntoTheFollowingExtent)
{
    Fresh f;
    void* a = f.heap.getMem(28);
    void* b = f.heap.getMem(28);
    void* c = f.heap.getMem(28);
    fill(a, 28, 5);
    f.heap.freeMem(b);
    const std::size_t extents = f.stats().freeExtents;
    EXPECT_EQ(f.heap.reallocMem(a, 60), a); // takes b's hole whole
    EXPECT_EQ(f.stats().freeExtents, extents - 1);
    EXPECT_TRUE(holds(a, 28, 5));

    // The last block grows into the tail.
    EXPECT_EQ(f.heap.reallocMem(c, 1000), c);
    EXPECT_EQ(f.heap.getMem(1), at(c) + 1024);
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryRealloc, MovesWhenItCannotGrowInPlace)
{
    Fresh f;
    void* a = f.heap.getMem(28);
    void* b = f.heap.getMem(28);
    void* c = f.heap.getMem(28);
    f.heap.freeMem(b);
    fill(a, 28, 9);
    // a + b's hole are 64 bytes: too small for 128.
    void* moved = f.heap.reallocMem(a, 100);
    ASSERT_NE(moved, a);
    EXPECT_TRUE(holds(moved, 28, 9));
    // a's block went back and joined b's hole.
    EXPECT_EQ(f.heap.getMem(60), a);

    // c is now followed by the moved block: no free extent behind it.
    fill(c, 28, 11);
    void* c2 = f.heap.reallocMem(c, 200);
    ASSERT_NE(c2, c);
    EXPECT_TRUE(holds(c2, 28, 11));
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryRealloc, ShrinksInPlace)
{
    Fresh f;
    void* a = f.heap.getMem(250); // 256, followed by the tail
    EXPECT_EQ(f.heap.reallocMem(a, 20), a);
    EXPECT_EQ(f.heap.getMem(1), at(a) + 32); // the tail took the rest back

    void* b = f.heap.getMem(250);
    void* guard = f.heap.getMem(1);
    fill(b, 60, 2);
    EXPECT_EQ(f.heap.reallocMem(b, 60), b);
    EXPECT_TRUE(holds(b, 60, 2));
    // The cut-off 192 bytes are a free extent outside the buckets; first fit finds it.
    EXPECT_EQ(f.heap.getMem(100), at(b) + 64);
    EXPECT_EQ(f.heap.getMem(60), at(b) + 64 + 128);
    (void)guard;
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryCommit, GrowsOnlyAsTheHeapReachesIt)
{
    Fresh f(8 * MiB, 0);
    const QMemoryStats s0 = f.stats();
    EXPECT_EQ(s0.committedBytes, std::size_t(64 * KiB));
    EXPECT_EQ(writableBytesIn(s0), std::size_t(64 * KiB));
    const std::size_t headerOffset = std::size_t(s0.heapStart - s0.regionStart);

    // 1 KiB blocks: committed memory always just covers the last block's end.
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) {
        void* p = f.heap.getMem(1020);
        ASSERT_NE(p, nullptr);
        std::memset(p, 0xAB, 1020);
        blocks.push_back(p);
        const std::size_t end = headerOffset + std::size_t(i + 1) * 1024;
        const std::size_t expected = (end + 64 * KiB - 1) / (64 * KiB) * (64 * KiB);
        ASSERT_EQ(f.stats().committedBytes, expected) << i;
    }
    EXPECT_EQ(writableBytesIn(f.stats()), std::size_t(256 * KiB));

    // A block over several granules commits the run up to its end in one go.
    void* big = f.heap.getMem(1 * MiB); // a 2 MiB block
    std::memset(big, 1, 1 * MiB);
    const std::size_t bigEnd = std::size_t(at(big) - 4 - s0.regionStart) + 2 * MiB;
    const std::size_t committed = (bigEnd + 64 * KiB - 1) / (64 * KiB) * (64 * KiB);
    EXPECT_EQ(f.stats().committedBytes, committed);
    EXPECT_EQ(writableBytesIn(f.stats()), committed);

    // Memory is never given back; growing in place commits, reuse does not.
    for (void* p : blocks)
        f.heap.freeMem(p);
    f.heap.freeMem(big);
    EXPECT_EQ(f.stats().committedBytes, committed);
    void* again = f.heap.getMem(100 * KiB);
    EXPECT_EQ(f.stats().committedBytes, committed);
    EXPECT_EQ(f.heap.reallocMem(again, 3 * MiB), again);
    EXPECT_EQ(f.stats().committedBytes, std::size_t(4 * MiB + 64 * KiB)); // the 4 MiB block's end
    EXPECT_EQ(writableBytesIn(f.stats()), f.stats().committedBytes);
    EXPECT_TRUE(f.heap.isConsistent());
}

TEST(QMemoryCommit, InitialCommit)
{
    const std::vector<std::array<std::int64_t, 3>> cases = {
        // initial commit, reservation, committed
        { 0, 1 * MiB, 64 * KiB },
        { -1, 1 * MiB, 64 * KiB },
        { 64 * KiB, 1 * MiB, 64 * KiB },
        { 64 * KiB + 1, 1 * MiB, 128 * KiB },
        { 300 * KiB, 1 * MiB, 320 * KiB },
        { 10 * MiB, 1 * MiB, 1 * MiB },
    };
    for (const auto& [initial, reservation, expected] : cases) {
        QHeap heap;
        ASSERT_TRUE(heap.create(initial, reservation));
        EXPECT_EQ(heap.stats().committedBytes, std::size_t(expected)) << initial;
        EXPECT_EQ(writableBytesIn(heap.stats()), std::size_t(expected)) << initial;
    }
}

TEST(QMemoryLimits, FullHeapAndNoDescriptorsLeft)
{
    Fresh f(512 * KiB, 512 * KiB, 3);
    EXPECT_EQ(f.heap.getMem(512 * KiB), nullptr);
    std::vector<void*> blocks;
    while (void* p = f.heap.getMem(60))
        blocks.push_back(p);
    EXPECT_EQ(blocks.size(), (512 * KiB - 28) / 64);
    EXPECT_EQ(f.stats().freeExtents, 1u); // the unusable remainder below 64 bytes
    EXPECT_EQ(f.heap.reallocMem(blocks[0], 100), nullptr); // nothing to move to; the block stays

    // Three descriptors: the remainder and two lone holes; a third lone hole is lost.
    f.heap.freeMem(blocks[10]);
    f.heap.freeMem(blocks[20]);
    EXPECT_EQ(f.stats().freeDescriptors, 0u);
    f.heap.freeMem(blocks[30]);
    EXPECT_EQ(f.stats().freeExtents, 3u);
    EXPECT_EQ(f.heap.getMem(60), blocks[20]); // from its bucket
    EXPECT_EQ(f.heap.getMem(60), blocks[10]);
    EXPECT_EQ(f.heap.getMem(60), nullptr); // blocks[30] stays unusable
    // Shrinking needs a descriptor for the cut-off tail when nothing free follows.
    f.heap.freeMem(blocks[40]);
    f.heap.freeMem(blocks[50]);
    EXPECT_EQ(f.stats().freeDescriptors, 0u);
    EXPECT_EQ(f.heap.reallocMem(blocks[60], 1), nullptr);
    // Joining needs none.
    f.heap.freeMem(blocks[41]);
    EXPECT_EQ(f.heap.getMem(100), blocks[40]);
    EXPECT_TRUE(f.heap.isConsistent());
}

namespace {

struct Api {
    void* (*get)(void* heap, std::size_t);
    void (*free)(void* heap, void*);
    void* (*realloc)(void* heap, void*, std::size_t);
};

// Each thread keeps its blocks filled with its own pattern and checks them before every change.
void hammer(const Api& api, void* heap, int threads, int steps)
{
    std::vector<std::thread> pool;
    std::vector<int> failures(std::size_t(threads), 0);
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            std::mt19937 rng(std::uint32_t(t + 1));
            struct Block {
                void* p;
                std::size_t n;
                std::uint8_t seed;
            };
            std::vector<Block> mine;
            for (int i = 0; i < steps; ++i) {
                const unsigned op = rng() % 10;
                if (op < 5 || mine.empty()) {
                    const std::size_t n = rng() % 20 == 0 ? rng() % 20000 : rng() % 200;
                    void* p = api.get(heap, n);
                    if (!p) {
                        ++failures[std::size_t(t)];
                        continue;
                    }
                    const auto seed = std::uint8_t(rng());
                    fill(p, n, seed);
                    mine.push_back({ p, n, seed });
                    continue;
                }
                const std::size_t k = rng() % mine.size();
                Block& b = mine[k];
                if (!holds(b.p, b.n, b.seed))
                    ++failures[std::size_t(t)];
                if (op < 8) {
                    api.free(heap, b.p);
                    mine[k] = mine.back();
                    mine.pop_back();
                } else {
                    const std::size_t n = rng() % 2000;
                    void* q = api.realloc(heap, b.p, n);
                    if (!q) {
                        ++failures[std::size_t(t)];
                        continue;
                    }
                    if (!holds(q, std::min(n, b.n), b.seed))
                        ++failures[std::size_t(t)];
                    b.p = q;
                    b.n = n;
                    fill(q, n, b.seed);
                }
            }
            for (const Block& b : mine) {
                if (!holds(b.p, b.n, b.seed))
                    ++failures[std::size_t(t)];
                api.free(heap, b.p);
            }
        });
    }
    for (auto& th : pool)
        th.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(failures[std::size_t(t)], 0) << "thread " << t;
}

} // namespace

TEST(QMemoryThreads, StressOnOneHeap)
{
    Fresh f(512 * MiB);
    const Api api = {
        [](void* h, std::size_t n) { return static_cast<QHeap*>(h)->getMem(n); },
        [](void* h, void* p) { static_cast<QHeap*>(h)->freeMem(p); },
        [](void* h, void* p, std::size_t n) { return static_cast<QHeap*>(h)->reallocMem(p, n); },
    };
    hammer(api, &f.heap, 8, 20000);
    // Everything went back and joined up again.
    EXPECT_TRUE(f.heap.isConsistent());
    EXPECT_EQ(f.stats().freeExtents, 1u);
    EXPECT_EQ(f.stats().freeBytes, f.heapBytes());
}

TEST(QMemoryThreads, StressThroughTheEntryPoints)
{
    if (!QMemoryInstalled()) {
        ASSERT_EQ(InstallQMemory(QHeap::DefaultInitialCommit, QHeap::DefaultReservation), 0);
    }
    const QMemoryStats before = QMemoryStatus();
    const Api api = {
        [](void*, std::size_t n) { return QGetMem(n); },
        [](void*, void* p) { QFreeMem(p); },
        [](void*, void* p, std::size_t n) { return QReallocMem(p, n); },
    };
    hammer(api, nullptr, 8, 20000);
    const QMemoryStats after = QMemoryStatus();
    EXPECT_EQ(after.freeExtents, before.freeExtents);
    EXPECT_EQ(after.freeBytes, before.freeBytes);
}
