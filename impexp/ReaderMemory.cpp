#include "ReaderMemory.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <glib.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

namespace ql::impexp {
namespace {

int outOfMemoryCode = 1;
long pageBytes = 4096;
// An allocation fails this close to the address-space limit, whatever its size.
constexpr rlim_t kNearTheLimit = rlim_t(16) << 20;

[[noreturn]] void outOfMemory()
{
    _exit(outOfMemoryCode);
}

// glib ends the process when an allocation fails.
void glibFailed(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
    outOfMemory();
}

void quietGlib(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
}

// An exception nobody catches ends here: a std::bad_alloc (Qt throws one where its own
// allocation fails) is the memory limit, anything else the abort it always was.
[[noreturn]] void terminated()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

// Only what is safe in a signal handler: the limit, and the address space from /proc.
void aborted(int)
{
    rlimit space {};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY)
        return;
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char text[64];
    const ssize_t n = read(fd, text, sizeof text);
    close(fd);
    rlim_t pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + rlim_t(text[i] - '0');
    if (pages * rlim_t(pageBytes) + kNearTheLimit >= space.rlim_cur)
        outOfMemory();
    // Otherwise abort() goes on to end the process as it would have.
}

} // namespace

void ExitWhenOutOfMemory(int exitCode)
{
    outOfMemoryCode = exitCode;
    std::set_new_handler(outOfMemory);
    std::set_terminate(terminated);
    pageBytes = sysconf(_SC_PAGESIZE);
    struct sigaction onAbort { };
    onAbort.sa_handler = aborted;
    sigemptyset(&onAbort.sa_mask);
    sigaction(SIGABRT, &onAbort, nullptr);
    const auto fatal = GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL);
    g_log_set_default_handler(quietGlib, nullptr);
    g_log_set_handler(nullptr, fatal, glibFailed, nullptr);
    g_log_set_handler("GLib", fatal, glibFailed, nullptr);
}

} // namespace ql::impexp
