// This binary carries the operator new/delete replacement, as a program does.
#include "QMemory.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace ql;

namespace {

// Reads a fresh stats snapshot on each call and tests the half-open range [heapStart, heapEnd).
bool inHeap(const void* p)
{
    const QMemoryStats s = QMemoryStatus();
    return static_cast<const char*>(p) >= s.heapStart && static_cast<const char*>(p) < s.heapEnd;
}

// The 64-byte alignment makes new pick the aligned operator new overloads, which the tests below
// expect to be served outside the heap.
struct alignas(64) Wide {
    char bytes[64];
};

} // namespace

TEST(QMemoryNew, InstalledBeforeTheProgramRuns)
{
    EXPECT_TRUE(QMemoryInstalled());
    // Installation has already happened before the test runs, so a second install is refused with
    // -1.
    EXPECT_EQ(InstallQMemory(QHeap::DefaultInitialCommit, QHeap::DefaultReservation), -1);
    const QMemoryStats s = QMemoryStatus();
    EXPECT_EQ(s.regionSize, std::size_t(QHeap::DefaultReservation));
    // The test main's application object and its friends already live here.
    EXPECT_LT(s.freeBytes, std::size_t(s.heapEnd - s.heapStart));
}

TEST(QMemoryNew, OrdinaryFormsUseTheHeap)
{
    auto* i = new int(42);
    EXPECT_TRUE(inHeap(i));
    // Even a 4-byte object starts on a 32-byte boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(i) % 32, 0u);
    delete i;

    auto* arr = new std::uint64_t[1000];
    EXPECT_TRUE(inHeap(arr));
    delete[] arr;

    auto* quiet = new (std::nothrow) double(1.5);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(inHeap(quiet));
    delete quiet;

    // 200 characters exceed a string's inline buffer, so the text is allocated through operator
    // new.
    std::string text(200, 'x');
    EXPECT_TRUE(inHeap(text.data()));
    auto* object = new QObject;
    EXPECT_TRUE(inHeap(object));
    object->setObjectName("cell");
    delete object;
}

TEST(QMemoryNew, AlignedFormsUseTheSystemAllocator)
{
    auto* w = new Wide;
    EXPECT_FALSE(inHeap(w));
    // The system allocator must still honour the 64-byte alignment that Wide asks for.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    delete w;

    auto* many = new Wide[10];
    EXPECT_FALSE(inHeap(many));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(many) % 64, 0u);
    delete[] many;

    auto* quiet = new (std::nothrow) Wide;
    ASSERT_NE(quiet, nullptr);
    delete quiet;
}

TEST(QMemoryNew, BeyondTheRangeTheSystemTakesOver)
{
    // Larger than any block of the reserved range, yet the process has the memory.
    const std::size_t huge = (std::size_t(1) << 30) + 1;
    // 2^30 + 1 bytes has no block class in the heap, so the request is served by the system
    // allocator instead.
    std::unique_ptr<char[]> p(new char[huge]);
    EXPECT_FALSE(inHeap(p.get()));
    // Writing the first and last byte shows that the whole span is really usable.
    p[0] = 1;
    p[huge - 1] = 2;
    EXPECT_EQ(p[0] + p[huge - 1], 3);
}

TEST(QMemoryNew, ThreadsShareTheHeap)
{
    const QMemoryStats before = QMemoryStatus();
    {
        std::vector<std::thread> threads;
        std::vector<int> bad(6, 0);
        for (int t = 0; t < 6; ++t) {
            // Each thread builds maps of 2000 strings of 16 to 75 bytes, filled with its own
            // letter, and counts any value whose length, letter or heap address is wrong.
            threads.emplace_back([t, &bad] {
                for (int round = 0; round < 20; ++round) {
                    std::map<int, std::string> cells;
                    for (int i = 0; i < 2000; ++i)
                        cells[i] = std::string(std::size_t(16 + (i + t) % 60), char('a' + t));
                    for (const auto& [k, v] : cells)
                        if (v.size() != std::size_t(16 + (k + t) % 60) || v.front() != char('a' + t)
                            || !inHeap(v.data()))
                            ++bad[std::size_t(t)];
                }
            });
        }
        for (auto& th : threads)
            th.join();
        // Each thread writes only its own slot in bad, and the counts are read only after every
        // join.
        for (int b : bad)
            EXPECT_EQ(b, 0);
    }
    // Everything the threads took went back.
    EXPECT_EQ(QMemoryStatus().freeBytes, before.freeBytes);
}
