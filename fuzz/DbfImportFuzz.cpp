// Feeds arbitrary bytes to the DBF import as a table with its memo file: the first two bytes
// (little-endian) give the length of the table, the rest after it is the ".dbt" memo file
// beside it (none when nothing is left). Besides "no crash, no hang, no huge allocation" (the
// header's record count is only a claim): an import either succeeds or gives a reason and
// leaves the base as it came; what it imports is a table of whole rows that can be written as
// a base and read back.
//
// Seeds: fuzz/seeds/dbf (made by fuzz/seeds/make_dbf_seeds.py).
#include "Conversions.h"
#include "FuzzSupport.h"
#include "TableFunc.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const QString& reason = {})
{
    std::fprintf(stderr, "%s %s\n", what, reason.toUtf8().constData());
    std::abort();
}

void writeFile(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        fail("cannot write", path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t tableSize = std::min<size_t>(size_t(data[0]) | (size_t(data[1]) << 8), size - 2);
    const QString dbf = QDir(qlfuzz::scratchFolder("dbfimport_fuzz")).filePath(QStringLiteral("t.dbf"));
    const QString dbt = QDir(qlfuzz::scratchFolder("dbfimport_fuzz")).filePath(QStringLiteral("t.dbt"));
    writeFile(dbf, data + 2, tableSize);
    const size_t memoSize = size - 2 - tableSize;
    if (memoSize > 0)
        writeFile(dbt, data + 2 + tableSize, memoSize);
    else
        QFile::remove(dbt);

    ql::TArrayList base;
    ql::InitBase(base);
    const ql::impexp::ConversionOutcome outcome = ql::impexp::ImportDbf(dbf, base);
    if (!outcome.ok()) {
        if (outcome.Detail.isEmpty())
            fail("refused without a reason");
        ql::ClearBase(base);
        return 0;
    }
    if (base.TableCount != 1)
        fail("an imported DBF is not one table");
    const ql::TTableObj& t = base.Tables[0];
    if (t.ColCount < 1 || t.CellCount != t.ColCount * t.RowCount || int64_t(base.Lists[0]->size()) != t.CellCount
        || int64_t(t.ColTitles.size()) != t.ColCount + 1 || int64_t(t.RowTitles.size()) != t.RowCount)
        fail("the imported table is not whole");
    std::string file;
    if (!ql::WriteBaseBytes(base, file))
        fail("the imported base cannot be written");
    ql::TArrayList again;
    ql::InitBase(again);
    if (!ql::ReadBaseBytes(file, again) || again.TableCount != 1 || again.Tables[0].RowCount != t.RowCount)
        fail("the written base does not read back");
    ql::ClearBase(again);
    ql::ClearBase(base);
    return 0;
}
