// Exports read by programs that are not ours: Debian's python3-xlrd, cell by cell and format
// by format, and a spreadsheet program (gnumeric's ssconvert or LibreOffice) when one is
// installed. Each test skips, saying why, when its program is missing.
#include "XlsTestSupport.h"

#include "XLColors.h"
#include "AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;
using namespace xlstest;

namespace {

// Debian's interpreter: python3-xlrd installs for it, not for others on the path.
const QString kPython = QStringLiteral("/usr/bin/python3");

struct ReadBack {
    QJsonObject book;
    QString skipReason;
};

// Reads the workbook back with xlrd into r. A read that fails stops the test (check with
// ASSERT_NO_FATAL_FAILURE), so that no assertion runs on an empty book; a missing interpreter
// or xlrd leaves the reason to skip in r.
void readBack(const QString& file, ReadBack& r)
{
    if (!QFileInfo::exists(kPython)) {
        r.skipReason = QStringLiteral("no /usr/bin/python3");
        return;
    }
    QProcess p;
    p.start(kPython, { QStringLiteral(QL_XLS_READ_BACK), file });
    ASSERT_TRUE(p.waitForFinished(120000)) << "read_back.py did not finish";
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << "read_back.py crashed";
    if (p.exitCode() == 3) {
        r.skipReason = QStringLiteral("python3-xlrd is not installed");
        return;
    }
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(document.isObject()) << "read_back.py wrote no workbook";
    r.book = document.object();
}

QJsonObject cellOf(const QJsonObject& sheet, int row, int col)
{
    for (const QJsonValue& v : sheet[QStringLiteral("cells")].toArray()) {
        const QJsonObject c = v.toObject();
        if (c[QStringLiteral("row")].toInt() == row && c[QStringLiteral("col")].toInt() == col)
            return c;
    }
    ADD_FAILURE() << "no cell at row " << row << ", column " << col;
    return {};
}

QJsonArray ints(std::initializer_list<int> values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// The base the read-back tests export: one table of formatted cells, and a second one whose
// name clashes with the empty first sheet.
TArrayList sampleBase()
{
    TArrayList base = makeBase({ { "Prices", 3, 3 }, { "Sheet1", 1, 1 }, { "a/b:c", 1, 1 } });

    TFormating boldRed = TFormating::Default();
    boldRed.Fonts.Name = "Arial";
    boldRed.Fonts.Size = 10;
    boldRed.Fonts.Style = 1;
    boldRed.Fonts.Color = clRed;
    boldRed.Color = clNone;
    boldRed.BorderStyles[0] = 1;
    boldRed.BorderColors[0] = clBlue;
    put(base, 0, 0, 0, "Bold red", formatted(boldRed, "", 1));

    TFormating dbl = TFormating::Default();
    dbl.BorderStyles[3] = 3;
    dbl.BorderColors[3] = clGreen;
    put(base, 0, 1, 0, "Double", formatted(dbl));

    TFormating silver = TFormating::Default();
    silver.Color = clSilver;
    put(base, 0, 2, 0, "Silver", formatted(silver));

    put(base, 0, 0, 1, "3.50", formatted(TFormating::Default(), "0.00"));

    TFormating aligned = TFormating::Default();
    aligned.HorzAlign = 1; // right
    aligned.VertAlign = 2; // centre
    put(base, 0, 1, 1, "", formatted(aligned));

    TFormating fancy = TFormating::Default();
    fancy.Fonts.Name = "Times New Roman";
    fancy.Fonts.Size = 14;
    fancy.Fonts.Style = 2 | 4 | 8;
    fancy.Fonts.Charset = 204;
    fancy.Fonts.Color = MakeColor(250, 0, 0);
    put(base, 0, 2, 1, ansi("Итого"), formatted(fancy));

    TFormating indented = TFormating::Default();
    indented.Indent = 4;
    put(base, 0, 0, 2, "indent", formatted(indented, "0.000%"));

    put(base, 0, 1, 2, ansi("две\nстроки"));
    put(base, 1, 0, 0, "clash");
    put(base, 2, 0, 0, "renamed");
    return base;
}

TEST(XlsReadBack, XlrdReadsTheExportCellByCellAndFormatByFormat)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xls"));
    TArrayList base = sampleBase();
    const XlsOutcome outcome = ExportXls(base, 0, file);
    ClearBase(base);
    ASSERT_TRUE(outcome.ok) << outcome.reason;

    ReadBack r;
    ASSERT_NO_FATAL_FAILURE(readBack(file, r));
    if (!r.skipReason.isEmpty())
        GTEST_SKIP() << r.skipReason.toStdString();
    EXPECT_EQ(r.book[QStringLiteral("biff")].toInt(), 80);
    const QJsonArray sheets = r.book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 4);
    QStringList names;
    for (const QJsonValue& s : sheets)
        names.append(s.toObject()[QStringLiteral("name")].toString());
    EXPECT_EQ(names, (QStringList { "Sheet1", "Prices", "Sheet1 (2)", "a_b_c" }));
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("rows")].toInt(), 0);

    const QJsonObject prices = sheets[1].toObject();
    EXPECT_EQ(prices[QStringLiteral("rows")].toInt(), 3);
    EXPECT_EQ(prices[QStringLiteral("cols")].toInt(), 3);

    const QJsonObject a1 = cellOf(prices, 0, 0);
    EXPECT_EQ(a1["value"].toString(), "Bold red");
    EXPECT_EQ(a1["font"]["name"].toString(), "Arial");
    EXPECT_EQ(a1["font"]["height"].toInt(), 200);
    EXPECT_TRUE(a1["font"]["bold"].toBool());
    EXPECT_EQ(a1["font"]["colour"].toInt(), 10);
    EXPECT_EQ(a1["lines"].toArray(), ints({ 1, 0, 0, 0 }));
    EXPECT_EQ(a1["line_colours"].toArray()[0].toInt(), 12);
    EXPECT_EQ(a1["fill"].toArray()[0].toInt(), 0); // no colour: no pattern
    EXPECT_EQ(a1["horz"].toInt(), 1);
    EXPECT_EQ(a1["vert"].toInt(), 0);
    EXPECT_TRUE(a1["locked"].toBool());
    EXPECT_EQ(a1["format"].toString(), "General");

    const QJsonObject b1 = cellOf(prices, 0, 1);
    EXPECT_EQ(b1["lines"].toArray(), ints({ 0, 0, 0, 6 })); // width 3 is a double line
    EXPECT_EQ(b1["line_colours"].toArray()[3].toInt(), 17);
    EXPECT_FALSE(b1["locked"].toBool());

    const QJsonObject c1 = cellOf(prices, 0, 2);
    EXPECT_EQ(c1["fill"].toArray(), ints({ 1, 22 })); // silver
    // The default format's font and white background.
    EXPECT_EQ(c1["font"]["name"].toString(), "Arial");
    EXPECT_EQ(c1["font"]["height"].toInt(), 160);
    EXPECT_EQ(cellOf(prices, 1, 0)["fill"].toArray(), ints({ 1, 9 }));

    const QJsonObject a2 = cellOf(prices, 1, 0);
    EXPECT_EQ(a2["value"].toString(), "3.50");
    EXPECT_EQ(a2["format"].toString(), "0.00");

    const QJsonObject b2 = cellOf(prices, 1, 1);
    EXPECT_TRUE(b2["blank"].toBool());
    EXPECT_EQ(b2["horz"].toInt(), 3);
    EXPECT_EQ(b2["vert"].toInt(), 1);

    const QJsonObject c2 = cellOf(prices, 1, 2);
    EXPECT_EQ(c2["value"].toString(), QString::fromUtf8("Итого"));
    EXPECT_EQ(c2["font"]["name"].toString(), "Times New Roman");
    EXPECT_EQ(c2["font"]["height"].toInt(), 280);
    EXPECT_FALSE(c2["font"]["bold"].toBool());
    EXPECT_TRUE(c2["font"]["italic"].toBool());
    EXPECT_EQ(c2["font"]["underline"].toInt(), 1);
    EXPECT_TRUE(c2["font"]["struck_out"].toBool());
    EXPECT_EQ(c2["font"]["charset"].toInt(), 204);
    EXPECT_EQ(c2["font"]["colour"].toInt(), 10); // nearest to (250, 0, 0)

    const QJsonObject a3 = cellOf(prices, 2, 0);
    EXPECT_EQ(a3["indent"].toInt(), 4);
    EXPECT_EQ(a3["format"].toString(), "0.000%");
    EXPECT_EQ(cellOf(prices, 2, 1)["value"].toString(), QString::fromUtf8("две\nстроки"));

    EXPECT_EQ(cellOf(sheets[2].toObject(), 0, 0)["value"].toString(), "clash");
    EXPECT_EQ(cellOf(sheets[3].toObject(), 0, 0)["value"].toString(), "renamed");
}

TEST(XlsReadBack, XlrdReadsSharedStringsAcrossRecords)
{
    TArrayList base = makeBase({ { "Texts", 2, 3000 } });
    for (int r = 0; r < 3000; ++r)
        put(base, 0, 0, r, ansi("текст ") + std::to_string(r));
    put(base, 0, 1, 0, std::string(30000, 'z'));
    AnsiString wide;
    for (int i = 0; i < 5000; ++i)
        wide += ansi("юa");
    put(base, 0, 1, 1, wide);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.xls"));
    ASSERT_TRUE(ExportXls(base, 0, file).ok);
    ClearBase(base);

    ReadBack r;
    ASSERT_NO_FATAL_FAILURE(readBack(file, r));
    if (!r.skipReason.isEmpty())
        GTEST_SKIP() << r.skipReason.toStdString();
    const QJsonObject sheet = r.book["sheets"].toArray()[1].toObject();
    EXPECT_EQ(sheet["rows"].toInt(), 3000);
    for (int row : { 0, 1, 999, 2000, 2999 })
        EXPECT_EQ(cellOf(sheet, row, 0)["value"].toString(), QString::fromUtf8("текст ") + QString::number(row));
    EXPECT_EQ(cellOf(sheet, 0, 1)["value"].toString(), QString(30000, u'z'));
    EXPECT_EQ(cellOf(sheet, 1, 1)["value"].toString(), fromAnsi(wide));
}

// Each sheet of a workbook as CSV text, by whichever spreadsheet program is installed.
struct Converted {
    QStringList sheets;
    QString program;
};

Converted convertToCsv(const QString& file, const QString& folder)
{
    Converted out;
    const QString ssconvert = QStandardPaths::findExecutable(QStringLiteral("ssconvert"));
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!ssconvert.isEmpty()) {
        out.program = QStringLiteral("ssconvert");
        p.start(ssconvert, { QStringLiteral("-S"), file, folder + QStringLiteral("/sheet_%n.csv") });
    } else if (!soffice.isEmpty()) {
        out.program = QStringLiteral("LibreOffice");
        // Every sheet to its own UTF-8 file (the last filter option, -1), with a profile of its own.
        p.start(soffice,
            { QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                QStringLiteral("--outdir"), folder, file });
    } else {
        return out;
    }
    if (!p.waitForFinished(240000)) {
        ADD_FAILURE() << out.program.toStdString() << " did not finish";
        return out;
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    QStringList files = QDir(folder).entryList({ QStringLiteral("*.csv") }, QDir::Files, QDir::Name);
    if (out.program == QLatin1String("LibreOffice")) {
        // Named after the sheets: put them back in sheet order.
        QStringList ordered;
        for (const char* name : { "Sheet1", "Prices", "Sheet1 (2)", "a_b_c" })
            for (const QString& f : files)
                if (f.endsWith(QStringLiteral("-%1.csv").arg(QLatin1String(name))))
                    ordered.append(f);
        files = ordered;
    }
    for (const QString& f : files) {
        QFile csv(folder + u'/' + f);
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly));
        out.sheets.append(QString::fromUtf8(csv.readAll()));
    }
    return out;
}

TEST(XlsReadBack, ASpreadsheetProgramOpensTheExport)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("export.xls"));
    TArrayList base = sampleBase();
    ASSERT_TRUE(ExportXls(base, 0, file).ok);
    ClearBase(base);

    const Converted c = convertToCsv(file, dir.path());
    if (c.program.isEmpty())
        GTEST_SKIP() << "no spreadsheet program (ssconvert or soffice) is installed";
    SCOPED_TRACE(c.program.toStdString());
    ASSERT_EQ(c.sheets.size(), 4);
    EXPECT_TRUE(c.sheets[0].trimmed().isEmpty());
    const QString prices = c.sheets[1];
    for (const char* text : { "Bold red", "Double", "Silver", "3.50", "Итого", "indent" })
        EXPECT_TRUE(prices.contains(QString::fromUtf8(text))) << text << " in\n" << prices.toStdString();
    EXPECT_TRUE(prices.contains(QString::fromUtf8("две\nстроки"))) << prices.toStdString();
    EXPECT_TRUE(c.sheets[2].contains(QStringLiteral("clash")));
    EXPECT_TRUE(c.sheets[3].contains(QStringLiteral("renamed")));
}

} // namespace
