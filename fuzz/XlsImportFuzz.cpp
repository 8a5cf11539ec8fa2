// Feeds arbitrary bytes to the Excel import: as a whole workbook file when they start like a
// compound file, else as the workbook stream inside one (so that mutations reach the records
// without having to keep the container's tables consistent). Besides "no crash, no hang, no
// huge allocation": an import either succeeds or gives a reason and leaves the base empty;
// what it imports can be written as a base, and exported and imported again.
#include "XlsContainer.h"
#include "XlsConvert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& reason = {})
{
    std::fprintf(stderr, "%s %s\n", what, reason.c_str());
    std::abort();
}

std::string asFile(std::string_view data)
{
    static constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (data.substr(0, 8) == kSignature)
        return std::string(data);
    std::string stream(data);
    if (stream.size() < 4096)
        stream.resize(4096, '\0');
    return ql::xls::writeWorkbookFile(stream);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = asFile(std::string_view(reinterpret_cast<const char*>(data), size));
    ql::XlsImportLimits limits;
    limits.maxCells = 1 << 12; // keeps every run quick; the bound itself is what is checked
    const int storageMode = 1 + int(size % 3);

    ql::TArrayList base;
    ql::InitBase(base);
    const ql::XlsOutcome imported = ql::ImportXlsBytes(file, storageMode, base, limits);
    if (!imported) {
        if (imported.Detail.isEmpty())
            fail("refused without a reason");
        if (base.TableCount != 0)
            fail("refused but left tables behind");
        return 0;
    }
    std::string baseFile;
    if (!ql::WriteBaseBytes(base, baseFile))
        fail("the imported base cannot be written");
    std::string exported;
    const ql::XlsOutcome written = ql::ExportXlsBytes(base, exported);
    if (written) {
        ql::TArrayList again;
        ql::InitBase(again);
        const ql::XlsOutcome reread = ql::ImportXlsBytes(exported, 1, again);
        if (!reread)
            fail("an export cannot be imported again:", reread.Detail.toStdString());
        if (again.TableCount != base.TableCount)
            fail("the export lost or added tables");
        ql::ClearBase(again);
    } else if (written.Detail.isEmpty()) {
        fail("export refused without a reason");
    }
    ql::ClearBase(base);
    return 0;
}
