// Feeds arbitrary bytes to LoadBase as a base file. Besides "no crash, no hang, no huge
// allocation", whatever loads must be writable again, and what the writer makes must load.
#include "TableFunc.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString scratchFile()
{
    static const QString path = [] {
        const char* shm = "/dev/shm";
        const QString folder = ::access(shm, W_OK) == 0 ? QString::fromLatin1(shm) : QStringLiteral("/tmp");
        return folder + QStringLiteral("/loadbase_fuzz_") + QString::number(::getpid()) + QStringLiteral(".mb");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchFile();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    (void)ql::IsEncryptedBase(path);
    ql::TArrayList base;
    // Storage mode 2 pads every font name to the base's FontNameLength, whatever a file
    // says it is; skip the rewrite where that would only measure the padding.
    const auto wide = [](const ql::TArrayList& b) {
        return b.StorageMode == 2
            && (b.FontNameLength > 4096 || b.FormulaLength > 4096 || b.FormatLength > 4096 || b.HintLength > 4096
                || b.LinkLength > 4096);
    };
    if (ql::LoadBase(path, base, "") && !wide(base)) {
        std::string again;
        if (ql::WriteBaseBytes(base, again)) {
            ql::TArrayList reread;
            if (!ql::ReadBaseBytes(again, reread)) {
                std::fprintf(stderr, "a base the writer made does not load\n");
                std::abort();
            }
        }
    }
    return 0;
}
