// DravexAccess: the plug-in's reading program for Access databases. The plug-in starts it for
// every Access import (AccessImport.cpp) so that mdbtools, which damaged files can make crash,
// loop or grow without bound, runs in a process of its own under limits, and the program
// that asked for the import keeps running whatever happens here.
//
//   DravexAccess SOURCE BASE REPORT MEMORY-BYTES CPU-SECONDS
//
// Reads SOURCE, writes the base to BASE and what it came to (AccessReport) to REPORT. Exit
// code 0 when the report was written (whatever it says), 2 for wrong arguments, 3 when memory
// ran out, 4 when the report could not be written; any other end is a crash. The plug-in gives it no terminal: whatever mdbtools
// prints goes nowhere.
#include "AccessReader.h"
#include "AccessReport.h"
#include "ReaderMemory.h"

#include "TableFunc.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace ql;
using namespace ql::impexp;

constexpr int kBadArguments = 2;
constexpr int kOutOfMemory = 3;
constexpr int kNoReport = 4;

bool number(const char* text, long long& out)
{
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && out > 0;
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space this process already has (the libraries it was started with), which
// the memory limit comes on top of.
rlim_t addressSpaceNow()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (f) {
        if (std::fscanf(f, "%lu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}
#endif

void limit(long long memoryBytes, long long cpuSeconds)
{
    const rlimit cpu { rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1 };
    setrlimit(RLIMIT_CPU, &cpu);
    // AddressSanitizer reserves terabytes of address space for itself: there the plug-in's
    // watch over this process's memory is the limit.
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t space = addressSpaceNow() + rlim_t(memoryBytes);
    const rlimit as { space, space };
    setrlimit(RLIMIT_AS, &as);
#else
    (void)memoryBytes;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    long long memoryBytes = 0;
    long long cpuSeconds = 0;
    if (argc != 6 || !number(argv[4], memoryBytes) || !number(argv[5], cpuSeconds))
        return kBadArguments;
    limit(memoryBytes, cpuSeconds);
    ExitWhenOutOfMemory(kOutOfMemory);

    const QString source = QString::fromUtf8(argv[1]);
    const QString baseFile = QString::fromUtf8(argv[2]);
    auto base = std::make_unique<TArrayList>();
    InitBase(*base);
    AccessReport report = ReadAccessDatabase(source, *base);
    if (report.ok()) {
        const BaseFileOutcome saved = SaveBaseFile(baseFile, *base, false);
        if (!saved) {
            report = AccessReport::Failed(AccessReport::Fault::NotSaved);
            report.detail = BaseFileMessage(saved, baseFile);
        }
    }
    const QByteArray text = report.toText();
    const int fd = ::open(argv[3], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return kNoReport;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == ssize_t(text.size());
    const bool closed = ::close(fd) == 0;
    // The process ends here: the base's memory goes with it.
    std::_Exit(written && closed ? EXIT_SUCCESS : kNoReport);
}
