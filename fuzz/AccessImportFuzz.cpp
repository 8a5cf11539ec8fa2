// Feeds arbitrary bytes to the Access import through the plug-in's entry point, the way a
// program calls it: the built plug-in is loaded and ImportToMb runs on the bytes as a ".mdb"
// file. mdbtools reads it in the plug-in's reading program, in a process of its own, so this
// process sees the plug-in's side only: whatever the reader does (crash, loop, grow), the call
// comes back, with 1 and a base that loads, or with 0, a reason and no base written.
//
// The reader's own limits apply (10 s for small files): run with -timeout above that.
// Seeds: fuzz/seeds/access.
#include "DravexApi.h"
#include "FuzzSupport.h"
#include "TableFunc.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const char* detail = "")
{
    std::fprintf(stderr, "%s %s\n", what, detail);
    std::abort();
}

struct Plugin {
    DravexImportToMbFn importToMb = nullptr;
    DravexLastErrorFn lastError = nullptr;
};

const Plugin& plugin()
{
    static const Plugin p = [] {
        void* lib = ::dlopen(QL_DRAVEX_FILE, RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            fail("the plug-in does not load:", ::dlerror());
        Plugin found;
        found.importToMb = reinterpret_cast<DravexImportToMbFn>(::dlsym(lib, "ImportToMb"));
        found.lastError = reinterpret_cast<DravexLastErrorFn>(::dlsym(lib, "DravexLastError"));
        if (!found.importToMb || !found.lastError)
            fail("the plug-in lacks its entry points");
        return found;
    }();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = QDir(qlfuzz::scratchFolder("accessimport_fuzz")).filePath(QStringLiteral("in.mdb"));
    const QString dest = QDir(qlfuzz::scratchFolder("accessimport_fuzz")).filePath(QStringLiteral("out.mb"));
    {
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            fail("cannot write the input");
    }
    QFile::remove(dest);
    const int answer = plugin().importToMb(DRAVEX_KIND_ACCESS, 1, source.toUtf8().constData(), dest.toUtf8().constData());
    const std::string said = plugin().lastError();
    if (answer == 0) {
        if (said.empty())
            fail("refused without a reason");
        if (QFile::exists(dest))
            fail("a refused import wrote a base:", said.c_str());
        return 0;
    }
    if (answer != 1)
        fail("an answer that is neither 0 nor 1");
    ql::TArrayList base;
    ql::InitBase(base);
    if (!ql::LoadBase(dest, base, {}))
        fail("the imported base does not load");
    if (base.TableCount < 1)
        fail("an import without tables");
    ql::ClearBase(base);
    return 0;
}
