// Dates of workbooks written by another program (Debian's python3-xlwt, run here), imported and
// shown as the editor shows a stored cell. Each cell showed its format's letters glued to the
// date ("dd.mm.yyyy01.09.2024", "m.d.yy01.09.2024"); each shows its date as its format gives it.
#include "XlsTestSupport.h"

#include "AnsiText.h"
#include "FormatSettings.h"
#include "SheetTransfer.h"
#include "TestSupport.h"
#include "XLSheet.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;
using namespace xlstest;

namespace {

// Debian's interpreter, for which python3-xlwt installs.
const QString kDebianPython = QStringLiteral("/usr/bin/python3");

// The six formats, one date each in column 1 (column 0 names the format), as xlwt writes them.
constexpr const char* kWriteWorkbook = R"(
import sys, datetime
try:
    import xlwt
except ImportError:
    sys.exit(3)
book = xlwt.Workbook()
sheet = book.add_sheet('Dates')
formats = ['dd.mm.yyyy', 'DD.MM.YYYY', 'D-MMM-YY', 'yyyy-mm-dd', 'M/D/YY', 'dd/mm/yyyy hh:mm']
for row, f in enumerate(formats):
    sheet.write(row, 0, f)
    when = datetime.datetime(2024, 9, 1, 13, 30) if 'hh' in f else datetime.datetime(2024, 9, 1)
    sheet.write(row, 1, when, xlwt.easyxf(num_format_str=f))
book.save(sys.argv[1])
)";

struct ShownDate {
    const char* format;
    const char16_t* russian;
    const char16_t* neutral;
};
const ShownDate kShown[] = {
    { "dd.mm.yyyy", u"01.09.2024", u"01.09.2024" },
    { "DD.MM.YYYY", u"01.09.2024", u"01.09.2024" },
    { "D-MMM-YY", u"1-сен-24", u"1-Sep-24" },
    { "yyyy-mm-dd", u"2024-09-01", u"2024-09-01" },
    { "M/D/YY", u"9.1.24", u"9/1/24" },
    { "dd/mm/yyyy hh:mm", u"01.09.2024 13:30", u"01/09/2024 13:30" },
};

// Imports the workbook and compares what the editor shows in column 1 with kShown.
void expectShownDates(const QString& file, int dateColumn)
{
    TArrayList base;
    const XlsOutcome imported = ImportXls(file, 1, base);
    ASSERT_TRUE(imported.ok()) << imported.Detail.toStdString();
    ASSERT_EQ(base.TableCount, 1);
    TTableObj& table = base.Tables[0];
    ASSERT_EQ(table.RowCount, int(std::size(kShown)));
    for (bool russian : { true, false }) {
        ScopedFormatSettings settings(russian ? FormatSettings::russian() : FormatSettings::neutral());
        TXLSheet sheet;
        LoadTableToSheet(base, 0, base.Lists[0], table, sheet);
        for (int r = 0; r < table.RowCount; ++r) {
            const ShownDate& s = kShown[r];
            SCOPED_TRACE(std::string(s.format) + (russian ? " (russian)" : " (neutral)"));
            ApplyGridObjToSheet(
                base, 0, GetCellObj(base.Lists[0], dateColumn, r, table.ColCount), sheet, dateColumn, r);
            TXLCell* cell = sheet.GetCell(dateColumn, r);
            ASSERT_NE(cell, nullptr);
            cell->SetAsString(GetCellText(base.Lists[0], dateColumn, r, table.ColCount));
            EXPECT_EQ(fromAnsi(cell->GetText()), QString::fromUtf16(russian ? s.russian : s.neutral));
        }
    }
    ClearBase(base);
}

TEST(XlsDateDisplay, DatesOfAnotherProgramsWorkbookShowAsTheirFormatGivesThem)
{
    if (!QFileInfo::exists(kDebianPython))
        GTEST_SKIP() << "no /usr/bin/python3";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dates.xls"));
    QProcess p;
    p.start(kDebianPython, { QStringLiteral("-c"), QString::fromUtf8(kWriteWorkbook), file });
    ASSERT_TRUE(p.waitForFinished(120000));
    if (p.exitCode() == 3)
        GTEST_SKIP() << "python3-xlwt is not installed";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    expectShownDates(file, 1);
}

// The workbook that showed the fault, written by xlwt as well.
TEST(XlsDateDisplay, TheWorkbookThatShowedTheFault)
{
    const QString file = QStringLiteral(QL_FAULT_SAMPLES "/xls_dates_six_formats.xls");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "not found: " << file.toStdString() << " (set QL_FAULT_SAMPLES)";
    expectShownDates(file, 1);
}

} // namespace
