// Feeds arbitrary bytes to LoadBase as a base file. Besides "no crash, no hang, no huge
// allocation": the outcome agrees with the yes/no answers and with the probe, and whatever
// loads saves into bytes that load back equal (RoundTripDifference).
//
// The file lives in memory (memfd) and is opened by its /proc name, so no run leaves a file
// behind, wherever it ends.
#include "BaseCompare.h"
#include "TableFunc.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

int memoryFile()
{
    static const int fd = [] {
        const int f = ::memfd_create("loadbase_fuzz", MFD_CLOEXEC);
        if (f < 0)
            Fail("no memory file");
        return f;
    }();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = memoryFile();
    if (::ftruncate(fd, 0) != 0 || (size > 0 && ::pwrite(fd, data, size, 0) != ssize_t(size)))
        Fail("cannot write the memory file");
    const QString path = QStringLiteral("/proc/self/fd/") + QString::number(fd);

    const bool encrypted = ql::IsEncryptedBase(path);
    const ql::BaseFileOutcome probe = ql::ProbeBaseFile(path);
    ql::TArrayList base;
    const ql::BaseFileOutcome load = ql::LoadBaseFile(path, base, "");
    ql::TArrayList again;
    if (ql::LoadBase(path, again, "") != load.ok())
        Fail("LoadBase and LoadBaseFile disagree");
    if (load.ok() && (probe.What != ql::BaseFileReason::Done || encrypted))
        Fail("a base that loads is not probed as plain");
    if (probe.What == ql::BaseFileReason::Damaged && load.What != ql::BaseFileReason::Damaged)
        Fail("a file probed as damaged is not refused as damaged");
    if (load.What == ql::BaseFileReason::PasswordNeeded && probe.What != ql::BaseFileReason::PasswordNeeded)
        Fail("a file that needs a password is not probed as enciphered");
    if (load.ok()) {
        std::string bytes;
        if (!ql::WriteBaseBytes(base, bytes))
            Fail("a base that loads cannot be saved");
        ql::TArrayList reread;
        if (!ql::ReadBaseBytes(bytes, reread))
            Fail("a base the writer made does not load");
        if (const std::string difference = ql::RoundTripDifference(base, reread); !difference.empty())
            Fail(("a saved base reads back changed: " + difference).c_str());
    }
    return 0;
}
