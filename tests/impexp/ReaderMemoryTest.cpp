// How the Access reading program ends when its memory runs out: the exit code the plug-in
// reads as the memory limit, whichever allocator failed. At the address-space limit glib
// failed while making the message of a failed allocation, and the program aborted: the
// plug-in said "завершилось аварийно (сигнал 6)".
#include "ReaderMemory.h"

#include <QByteArray>
#include <csignal>
#include <cstdio>
#include <glib.h>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using namespace ql::impexp;

namespace {

constexpr int kOutOfMemory = 3;

// A glib error raised while glib handles another message: what a failed allocation inside
// the making of an error message comes to. glib aborts there, whatever handlers are set.
void errorWhileLogging(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
    g_log("GLib", G_LOG_LEVEL_ERROR, "failed to allocate %d bytes", 64);
}

// The address space as it is now, as the limit: the next mapping fails.
void limitAddressSpaceToNow()
{
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%lu", &pages), 1);
    std::fclose(f);
    const rlim_t now = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
    const rlimit space { now, now };
    ASSERT_EQ(setrlimit(RLIMIT_AS, &space), 0);
}

void qtAllocationFails()
{
    qBadAlloc(); // what Qt does where its own allocation fails
}

void qtAllocationFailsInsideNoexcept() noexcept
{
    qtAllocationFails();
}

TEST(ReaderMemoryDeathTest, RunningOutOfMemoryEndsWithItsExitCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            g_log("GLib", G_LOG_LEVEL_ERROR, "failed to allocate %d bytes", 64);
        },
        testing::ExitedWithCode(kOutOfMemory), "")
        << "glib's allocator";
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            g_log_set_handler("Reader", G_LOG_LEVEL_WARNING, errorWhileLogging, nullptr);
            limitAddressSpaceToNow();
            g_log("Reader", G_LOG_LEVEL_WARNING, "a warning");
        },
        testing::ExitedWithCode(kOutOfMemory), "")
        << "glib's allocator while glib makes a message";
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            // Nothing catches it there, as nothing does in the reading program's main.
            std::thread(qtAllocationFails).join();
        },
        testing::ExitedWithCode(kOutOfMemory), "")
        << "Qt's allocation";
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            qtAllocationFailsInsideNoexcept();
        },
        testing::ExitedWithCode(kOutOfMemory), "")
        << "inside a function that lets no exception out";
}

// Other ends stay what they were: an exception that is not about memory, or glib's abort far
// from the limit, is still an abort.
TEST(ReaderMemoryDeathTest, OtherAbortsStayAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            g_log_set_handler("Reader", G_LOG_LEVEL_WARNING, errorWhileLogging, nullptr);
            g_log("Reader", G_LOG_LEVEL_WARNING, "a warning");
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(
        {
            ExitWhenOutOfMemory(kOutOfMemory);
            std::thread([] { throw std::runtime_error("not about memory"); }).join();
        },
        testing::KilledBySignal(SIGABRT), "");
}

} // namespace
