// The editor window's ways out for its data: printing into PDF files (looked at with poppler),
// the page layout view, the report command on RTF templates, and the chart commands with the
// exchange base they leave for the chart viewer. Every question is answered by the test.
#include "EditorSandbox.h"

#include "ChartLaunch.h"
#include "OutputPrompts.h"

#include "AnsiText.h"
#include "RtfReader.h"
#include "TableFunc.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Turns the UTF-8 literals of this source, Cyrillic included, into QString; toAnsi then turns them
// into the base's own byte encoding where a table or template needs it.
QString utf(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A file that cannot be opened gives an empty array, so a missing report shows up as a failed
// comparison rather than an error inside the helper.
QByteArray fileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns only from the helper, not from the calling test, which goes
// on with the file unwritten.
void putFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// "Товары": 4 columns by 6 rows, column 3 the prices of rows 1 to 4; "Склад": 2 by 2.
void writeShop(const QString& file)
{
    TArrayList base;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    // Row 0 holds the titles (HasTitles is set below), rows 1 to 4 the goods, and row 5 stays
    // empty; column 3 holds the prices 30, 80, 900 and 150.
    const std::vector<std::vector<const char*>> goods = {
        { "имя", "кол", "ед", "цена" },
        { "хлеб", "2", "шт", "30" },
        { "молоко", "1", "л", "80" },
        { "сыр", "3", "кг", "900" },
        { "чай", "4", "уп", "150" },
        { "", "", "", "" },
    };
    // Takes the next free table slot from TableCount, so Tables[t] and Lists[t] belong to the same
    // table; cells are put row by row at index r * ColCount + c, e.g. the price 80 is row 2,
    // column 3, index 2 * 4 + 3 = 11.
    const auto add = [&](const char* name, const std::vector<std::vector<const char*>>& rows) {
        const int t = base.TableCount++;
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = toAnsi(utf(name));
        table.RowCount = int(rows.size());
        table.ColCount = int(rows[0].size());
        table.CellCount = table.RowCount * table.ColCount;
        table.HasTitles = 1;
        for (int r = 0; r < table.RowCount; ++r)
            for (int c = 0; c < table.ColCount; ++c)
                PutCell(base.Lists[size_t(t)], r * table.ColCount + c, toAnsi(utf(rows[size_t(r)][size_t(c)])), true,
                    true, nullptr);
    };
    add("Товары", goods);
    // The first cell of "Склад" holds "../x", which the report-name test uses as a file name taken
    // from the data.
    add("Склад", { { "../x", "b" }, { "c", "d" } });
    ASSERT_TRUE(SaveBase(file, base, false));
    // The tables have been written to the file by now, so the in-memory base is released.
    ClearBase(base);
}

// Cyrillic text in Windows-1251 bytes, as word processors write RTF.
QByteArray templateRtf(const char* body)
{
    // The header declares code page 1251 and font charset 204, so the reader decodes the toAnsi
    // bytes of the body back into the same Cyrillic text.
    const AnsiString bytes = toAnsi(utf(body));
    return QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\\f0\\fs20 ")
        + QByteArray(bytes.data(), qsizetype(bytes.size())) + "}";
}

// The paragraphs of a report as our reader reads them (table cells one by one), line breaks
// inside a paragraph kept as U+2028.
QStringList reportBlocks(const QString& file)
{
    // Each QTextBlock is one paragraph, and each table cell is a block of its own, which is why
    // the report's table comes back as a flat list.
    QTextDocument doc;
    const richtext::RtfReadResult r = richtext::readRtf(fileBytes(file), doc);
    EXPECT_TRUE(r.ok()) << r.status.Detail.toStdString();
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks << b.text();
    return blocks;
}

QString popplerTool(const char* name)
{
    // findExecutable gives an empty path when the tool is not on PATH; EXPECT rather than ASSERT
    // lets the caller go on, and the run then yields no output.
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(path.isEmpty()) << name << " (poppler-utils) is missing: run scripts/install-deps.sh";
    return path;
}

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds; only standard output is kept, decoded in the local 8-bit encoding.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// pdfinfo prints a line such as "Pages:          3"; mid(6) drops the six characters of "Pages:"
// and the rest is trimmed and parsed, giving 3.
int pdfPages(const QString& pdf)
{
    for (const QString& line : runTool(popplerTool("pdfinfo"), { pdf }).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    // No "Pages:" line, as when the tool is missing or the PDF is unreadable, gives -1, which
    // never equals a real page count.
    return -1;
}

QImage pdfPage(const QString& pdf, int page, const QString& prefix)
{
    // -f and -l both set to page render that one page at 150 dpi, and -singlefile writes
    // prefix.png without a page number, so the path below is known in advance.
    runTool(popplerTool("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-f"),
            QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf,
            prefix });
    return QImage(prefix + QStringLiteral(".png"));
}

// Dark pixels in the lower half of the page, where only empty client cells lie.
int inkInClientArea(const QImage& page)
{
    int ink = 0;
    for (int y = page.height() / 2; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 245)
                ++ink;
    return ink;
}

// Replaces every output prompt with a lambda that records what it was asked and answers from the
// fields below; TearDown puts the real dialogs back so no later test inherits these answers.
class OutputCommands : public EditorSandbox {
protected:
    void SetUp() override
    {
        EditorSandbox::SetUp();
        OutputPrompts p;
        // Each call records the page count offered. With no printTo it returns false, as a
        // cancelled dialog does; otherwise it prints to an A4 PDF at 150 dpi, from printFrom
        // (default 1) up to printUpTo (default every page).
        p.PrintDialog = [this](QWidget*, QPrinter& printer, PrintRange& range) {
            offeredPages << range.PageCount;
            if (!printTo)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(*printTo);
            printer.setResolution(150);
            printer.setPageSize(QPageSize(QPageSize::A4));
            range.From = printFrom.value_or(1);
            range.To = printUpTo.value_or(range.PageCount);
            return true;
        };
        // An empty templateName is how the tests stand for a cancelled template dialog.
        p.OpenTemplateName = [this](QWidget*, const QString&) { return templateName; };
        p.ReplaceReport = [this](QWidget*, const QString& file) {
            replaceQuestions << file;
            return replaceAnswer;
        };
        // Records the program, arguments and folder and reports success without starting anything,
        // so chart commands can be checked without a viewer.
        p.StartProgram = [this](const QString& program, const QStringList& arguments, const QString& folder) {
            started.push_back({ program, arguments, folder });
            return true;
        };
        SetOutputPrompts(p);
    }

    void TearDown() override
    {
        // Restores the real dialogs before the sandbox is torn down.
        SetOutputPrompts(OutputPrompts::Dialogs());
        EditorSandbox::TearDown();
    }

    // File names of the exchange folder, compared before and after a command to see whether it
    // wrote anything there.
    QStringList exchangeFiles() const { return QDir(exchangeFolder()).entryList(QDir::Files); }

    // The window on "Shop.mb" of the test's folder.
    TFormEditBase1* openShop()
    {
        // Writes a fresh base each call, so every test starts from the same six-row "Товары" and
        // two-by-two "Склад".
        writeShop(path(QStringLiteral("Shop.mb")));
        TFormEditBase1* w = startMain(path(QStringLiteral("Shop.mb")));
        EXPECT_EQ(w->Document().FileName(), path(QStringLiteral("Shop.mb")));
        return w;
    }

    struct Start {
        QString Program;
        QStringList Arguments;
        QString Folder;
    };

    // Options left empty take the defaults of the print dialog lambda: first page and last page.
    std::optional<QString> printTo; // none: the print dialog is cancelled
    std::optional<int> printFrom;
    std::optional<int> printUpTo;
    // One entry per print dialog shown, holding the page count it offered.
    QList<int> offeredPages;
    QString templateName;
    QStringList replaceQuestions;
    bool replaceAnswer = false;
    // One entry per program start requested, in order.
    std::vector<Start> started;
};

TEST_F(OutputCommands, TheCommandsAreInTheMenusAndEnabled)
{
    TFormEditBase1* w = startMain();
    // Each action is looked up by object name, so a renamed action fails here with its name shown
    // by SCOPED_TRACE.
    for (const char* name : { "PrintMenu", "PreviewPrintMenu", "CreateReport", "DiagramMenu", "OpenDiagramMenu",
             "PrintButton", "PrintGridLinesMenu" }) {
        SCOPED_TRACE(name);
        QAction* item = w->Action(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_TRUE(w->Menu(QStringLiteral("CreateMenu"))->menuAction()->isEnabled());
    EXPECT_TRUE(w->Menu(QStringLiteral("OpenMenu"))->menuAction()->isEnabled());
    EXPECT_EQ(w->Action(QStringLiteral("PrintMenu"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

// ---- Printing ----

TEST_F(OutputCommands, PrintingWritesEveryPageAndGridLinesOnlyWhenChecked)
{
    TFormEditBase1* w = openShop();
    // 150 rows at half scale still fill more than one page, so the page count of the PDF checks
    // that every page is printed.
    w->XLSheet1->SetRowCount(150);
    w->StringGridTable->SetScale(50);
    const QString withLines = path(QStringLiteral("lines.pdf"));
    const QString withoutLines = path(QStringLiteral("plain.pdf"));

    printTo = withLines;
    w->Action(QStringLiteral("PrintMenu"))->trigger();
    // An empty message list means the command raised no error message.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(w->XLSheet1->PrintScale, 50) << "the grid's scale";
    const int pages = w->XLSheet1->GetPageCount();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(pdfPages(withLines), pages);

    QAction* lines = w->Action(QStringLiteral("PrintGridLinesMenu"));
    ASSERT_TRUE(lines->isChecked()) << "on by default";
    // Triggering the checked action unchecks it and turns grid lines off for printing.
    lines->trigger();
    EXPECT_FALSE(w->XLSheet1->PrintGridLines);
    printTo = withoutLines;
    w->Action(QStringLiteral("PrintMenu"))->trigger();
    EXPECT_EQ(pdfPages(withoutLines), pages);

    // Only page 1 is compared: it holds the data rows at the top and empty cells in its lower
    // half.
    const QImage lined = pdfPage(withLines, 1, path(QStringLiteral("lined")));
    const QImage plain = pdfPage(withoutLines, 1, path(QStringLiteral("plain")));
    ASSERT_FALSE(lined.isNull());
    // QL_KEEP_PAGES=<folder> keeps the two first pages and the window in layout view to look at.
    if (const QByteArray keep = qgetenv("QL_KEEP_PAGES"); !keep.isEmpty()) {
        lined.save(QString::fromLocal8Bit(keep) + QStringLiteral("/lined.png"));
        plain.save(QString::fromLocal8Bit(keep) + QStringLiteral("/plain.png"));
        w->resize(900, 500);
        w->Action(QStringLiteral("PreviewPrintMenu"))->trigger();
        w->grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/window.png"));
    }
    ASSERT_FALSE(plain.isNull());
    // Without grid lines the lower half must be fully white, since only empty cells lie there.
    EXPECT_EQ(inkInClientArea(plain), 0) << "empty cells without grid lines leave the paper white";
    EXPECT_GT(inkInClientArea(lined), lined.width() / 2) << "grid lines cross the empty cells";
}

TEST_F(OutputCommands, TheSampleBasePrintsThePagesTheDialogAndThePreviewShow)
{
    // A copy is used so the sample base itself is never changed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QL_SAMPLE_BASE), path(QStringLiteral("sample.mb"))));
    TFormEditBase1* w = startMain(path(QStringLiteral("sample.mb")));
    const QString pdf = path(QStringLiteral("sample.pdf"));
    // As the print dialog does when printing into a file: the printer's own paper, every page.
    OutputPrompts p = OutputDialogs();
    p.PrintDialog = [&](QWidget*, QPrinter& printer, PrintRange& range) {
        offeredPages << range.PageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        range.From = 1;
        range.To = range.PageCount;
        return true;
    };
    SetOutputPrompts(p);

    w->Action(QStringLiteral("PreviewPrintMenu"))->trigger();
    const TXLView& preview = *w->StringGridTable->Pane(sClient);
    // The page layout view's page count is the number of column breaks times the number of row
    // breaks, e.g. 2 column breaks and 3 row breaks give 6 pages.
    const int previewPages = int(preview.ColBreaks.size() * preview.RowBreaks.size());
    w->Action(QStringLiteral("PrintMenu"))->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(offeredPages.size(), 1);
    EXPECT_EQ(pdfPages(pdf), offeredPages[0]);
    EXPECT_EQ(w->XLSheet1->GetPageCount(), offeredPages[0]);
    EXPECT_EQ(previewPages, offeredPages[0]);
    // Counted again after printing, so printing must leave the layout view's breaks as they were.
    EXPECT_EQ(int(preview.ColBreaks.size() * preview.RowBreaks.size()), offeredPages[0]);
}

TEST_F(OutputCommands, APageRangePrintsThosePagesAndACancelledDialogNothing)
{
    TFormEditBase1* w = openShop();
    // 300 rows give at least three pages, so a range of pages 2 to 3 exists.
    w->XLSheet1->SetRowCount(300);
    const QString pdf = path(QStringLiteral("range.pdf"));

    // printTo is unset, so the dialog is cancelled: it is shown once but no file appears.
    w->Action(QStringLiteral("PrintMenu"))->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(offeredPages.size(), 1);
    EXPECT_EQ(offeredPages[0], w->XLSheet1->GetPageCount()) << "the dialog offers every page";

    printTo = pdf;
    printFrom = 2;
    printUpTo = 3;
    w->Action(QStringLiteral("PrintMenu"))->trigger();
    // Pages 2 to 3 inclusive make 3 - 2 + 1 = 2 pages.
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(OutputCommands, ThePageLayoutViewFollowsItsCheckMark)
{
    TFormEditBase1* w = openShop();
    w->StringGridTable->SetScale(75);
    // Clearing PrintMetrics lets the check below tell that the view laid the pages out anew.
    w->XLSheet1->PrintMetrics = {};
    QAction* view = w->Action(QStringLiteral("PreviewPrintMenu"));
    view->trigger();
    EXPECT_TRUE(view->isChecked());
    EXPECT_TRUE(w->StringGridTable->Options().Contains(oPrintLayout));
    EXPECT_EQ(w->XLSheet1->PrintScale, 75);
    EXPECT_GT(w->XLSheet1->PrintMetrics[0], 0) << "the pages were laid out";
    // While it shows, the pages are laid out again at each new scale; once it is off, not.
    w->StringGridTable->SetScale(50);
    EXPECT_EQ(w->XLSheet1->PrintScale, 50);
    EXPECT_TRUE(w->StringGridTable->Options().Contains(oPrintLayout));
    view->trigger();
    EXPECT_FALSE(view->isChecked());
    EXPECT_FALSE(w->StringGridTable->Options().Contains(oPrintLayout));
    w->StringGridTable->SetScale(90);
    // With the view off, the new scale of 90 is not passed on and the print scale stays at 50.
    EXPECT_EQ(w->XLSheet1->PrintScale, 50);
    EXPECT_FALSE(w->StringGridTable->Options().Contains(oPrintLayout));
}

// ---- Reports ----

TEST_F(OutputCommands, AReportIsFilledFromTheStoredTablesAndWrittenBesideTheDocument)
{
    TFormEditBase1* w = openShop();
    // Typed but not saved yet: the command saves first, so the report shows it.
    w->XLSheet1->FillCell(3, 4);
    w->XLSheet1->GetCell(3, 4)->SetAsString("155");
    templateName = path(QStringLiteral("template.rtf"));
    // "||Товары#C3R" without a row number yields every data row, as line breaks within one
    // paragraph; in the table row the two placeholders repeat that row once per good; "||1#C0R1"
    // names the table by number, so table 1 ("Склад"), column 0, row 1 gives "c".
    const QByteArray templateBytes = templateRtf("Цена: ||Товары#C3R\\par "
                                                 "\\trowd\\cellx2000\\cellx4000\\intbl ||Товары#C0R\\cell"
                                                 "\\intbl ||Товары#C1R\\cell\\row\\pard "
                                                 "Первая ячейка склада: ||1#C0R1\\par");
    putFile(templateName, templateBytes);

    w->Action(QStringLiteral("CreateReport"))->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.saveDialogs, 0);
    EXPECT_FALSE(w->Document().IsModified()) << "saved first";
    // The expected file name is the first filled line of the report, "Цена: 30", in the document's
    // folder.
    const QString report = path(utf("Цена: 30.rtf"));
    ASSERT_TRUE(QFile::exists(report));
    // The name came from the data: the status bar says where the report went.
    EXPECT_EQ(w->StatusBar->currentMessage(), utf("Отчёт записан: ") + QDir::toNativeSeparators(report));
    const QStringList blocks = reportBlocks(report);
    ASSERT_FALSE(blocks.isEmpty());
    EXPECT_EQ(blocks[0],
        QStringList({ utf("Цена: 30"), utf("Цена: 80"), utf("Цена: 900"), utf("Цена: 155") }).join(QChar(0x2028)));
    // The table's template row repeated for the four goods, then the text after it.
    const QStringList expected = { utf("хлеб"), utf("2"), utf("молоко"), utf("1"), utf("сыр"), utf("3"), utf("чай"),
        utf("4"), utf("Первая ячейка склада: c") };
    // blocks.mid(1, ...) skips the first paragraph and compares the next nine blocks: two cells
    // for each of four goods, then the closing line.
    EXPECT_EQ(blocks.mid(1, expected.size()), expected) << blocks.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileBytes(templateName), templateBytes) << "the template is not changed";
}

TEST_F(OutputCommands, AReportNameFromTheDataStaysInTheDocumentFolder)
{
    // The document lies in a subfolder, so a name that leaves that folder would show up in the
    // parent.
    QDir(dir.path()).mkdir(QStringLiteral("docs"));
    const QString doc = path(QStringLiteral("docs/Shop.mb"));
    writeShop(doc);
    TFormEditBase1* w = startMain(doc);
    templateName = path(QStringLiteral("t.rtf"));
    // "||Склад#C0R0" holds "../x".
    putFile(templateName, templateRtf("||Склад#C0R0\\par"));
    w->Action(QStringLiteral("CreateReport"))->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    // The value "../x" becomes the file name ".._x.rtf" inside docs: each slash is written as an
    // underscore.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("docs/.._x.rtf"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.rtf"))));
    // The parent folder holds only the template afterwards.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("t.rtf") })
        << "nothing new outside the document's folder";
}

TEST_F(OutputCommands, AnExistingReportIsReplacedOnlyWhenTheUserAgrees)
{
    TFormEditBase1* w = openShop();
    templateName = path(QStringLiteral("t.rtf"));
    // Column 0, row 1 of "Товары" is "хлеб", which gives the report name below.
    putFile(templateName, templateRtf("Отчёт о ||Товары#C0R1\\par"));
    const QString report = path(utf("Отчёт о хлеб.rtf"));
    putFile(report, "old");

    replaceAnswer = false;
    w->Action(QStringLiteral("CreateReport"))->trigger();
    // Refusing is asked once with the report's full path and leaves the old content as it was.
    EXPECT_EQ(replaceQuestions, QStringList { report });
    EXPECT_EQ(fileBytes(report), "old");

    replaceAnswer = true;
    w->Action(QStringLiteral("CreateReport"))->trigger();
    EXPECT_EQ(replaceQuestions.size(), 2);
    EXPECT_EQ(reportBlocks(report).value(0), utf("Отчёт о хлеб"));
}

TEST_F(OutputCommands, ATemplateIsNeverOverwrittenByItsReport)
{
    TFormEditBase1* w = openShop();
    // No placeholder: the report takes the document's name, which is the template's.
    templateName = path(QStringLiteral("Shop.rtf"));
    const QByteArray bytes = templateRtf("Просто текст\\par");
    putFile(templateName, bytes);
    replaceAnswer = true;
    w->Action(QStringLiteral("CreateReport"))->trigger();
    EXPECT_EQ(fileBytes(templateName), bytes);
    // No replace question is asked; instead one message whose text contains "шаблон" (template) is
    // shown and the template's bytes stay the same.
    EXPECT_TRUE(replaceQuestions.isEmpty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].second.contains(utf("шаблон")));
}

TEST_F(OutputCommands, NoReportWithoutATemplateOrADocumentName)
{
    // A cancelled template dialog: nothing saved, nothing written.
    TFormEditBase1* w = startMain();
    templateName.clear();
    w->Action(QStringLiteral("CreateReport"))->trigger();
    // No save dialog is shown: the command ends before it saves anything.
    EXPECT_EQ(prompts.saveDialogs, 0);

    // An unnamed document asks for a name first; cancelling ends the command.
    templateName = path(QStringLiteral("t.rtf"));
    putFile(templateName, templateRtf("Текст\\par"));
    // An empty name answers the save dialog as a cancel.
    prompts.saveNames.push_back({ QString(), SaveFilter::WithFormatting });
    w->Action(QStringLiteral("CreateReport"))->trigger();
    EXPECT_EQ(prompts.saveDialogs, 1);
    // Only the template is among the folder's RTF files.
    EXPECT_EQ(QDir(dir.path()).entryList({ QStringLiteral("*.rtf") }), QStringList { QStringLiteral("t.rtf") });

    // A template that is no RTF is reported, and nothing is written.
    putFile(templateName, "plain text");
    // This time the save dialog gets a name, so the command reaches the template, whose content is
    // not RTF.
    prompts.saveNames.push_back({ path(QStringLiteral("New.mb")), SaveFilter::WithFormatting });
    w->Action(QStringLiteral("CreateReport"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("New.rtf"))));
}

// ---- Charts ----

TEST_F(OutputCommands, AChartedSelectionGoesToAnExchangeBaseOfItsOwn)
{
    TFormEditBase1* w = openShop();
    TXLSelection* selection = w->StringGridTable->GetSelection();
    ASSERT_NE(selection, nullptr);
    // The selection must be in the client sector so the rectangle below covers data cells.
    ASSERT_EQ(selection->GetSection()->Sector(), sClient);
    // Columns 2 and 3, rows 1 to 3: the units and prices of three goods.
    selection->SetRect(TXLRect(2, 1, 4, 4));
    w->Action(QStringLiteral("DiagramMenu"))->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_EQ(started.size(), 1u);
    // The viewer is "Charts" in the program folder, started in that folder with the exchange file
    // and "delete".
    EXPECT_EQ(started[0].Program, QDir(programFolder()).filePath(QStringLiteral("Charts")));
    EXPECT_EQ(started[0].Folder, programFolder());
    ASSERT_EQ(started[0].Arguments.size(), 2);
    const QString exchange = started[0].Arguments[0];
    EXPECT_EQ(started[0].Arguments[1], QStringLiteral("delete"));
    EXPECT_EQ(QFileInfo(exchange).absolutePath(), QDir(exchangeFolder()).absolutePath());

    // QL_KEEP_PAGES=<folder> keeps a copy to hand to the chart viewer.
    if (const QByteArray keep = qgetenv("QL_KEEP_PAGES"); !keep.isEmpty())
        QFile::copy(exchange, QString::fromLocal8Bit(keep) + QStringLiteral("/exchange.mb"));
    TArrayList base;
    // The exchange base is loaded with an empty password, matching the empty Password checked
    // below.
    ASSERT_TRUE(LoadBase(exchange, base, AnsiString()));
    // Two tables: the selected 2 by 3 cells without names, and one cell holding the document's
    // file name.
    EXPECT_EQ(base.TableCount, 2);
    EXPECT_EQ(base.Tables[0].ColCount, 2);
    EXPECT_EQ(base.Tables[0].RowCount, 3);
    EXPECT_EQ(base.Tables[0].CellCount, 6);
    QStringList cells;
    for (int i = 0; i < 6; ++i)
        cells << fromAnsi(GetCellTextAt(base.Lists[0], i));
    EXPECT_EQ(cells, utf("шт|30|л|80|кг|900").split(QLatin1Char('|')));
    EXPECT_EQ(base.Tables[1].CellCount, 1);
    EXPECT_EQ(fromAnsi(GetCellTextAt(base.Lists[1], 0)), w->Document().FileName());
    EXPECT_TRUE(base.Tables[0].Name.empty() && base.Tables[1].Name.empty());
    EXPECT_TRUE(base.Password.empty());
    EXPECT_FALSE(QFile::exists(IndexFileName(exchange)));
    ClearBase(base);

    // A second chart gets a file of its own; the first is the viewer's until it deletes it.
    w->Action(QStringLiteral("DiagramMenu"))->trigger();
    ASSERT_EQ(started.size(), 2u);
    // Each chart gets a new exchange file, and the first stays on disk since only the viewer
    // deletes it.
    EXPECT_NE(started[1].Arguments[0], exchange);
    EXPECT_TRUE(QFile::exists(exchange));
}

TEST_F(OutputCommands, OneSelectedColumnIsRefusedWithoutFileOrViewer)
{
    TFormEditBase1* w = openShop();
    const QStringList before = exchangeFiles();
    // Columns 1 to 1 only: a single column, below the minimum of two.
    w->StringGridTable->GetSelection()->SetRect(TXLRect(1, 0, 2, 5));
    w->Action(QStringLiteral("DiagramMenu"))->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].first, utf("Ошибка размера поля"));
    EXPECT_EQ(prompts.messages[0].second, utf("Количество выбранных столбцов должно быть не менее 2"));
    // The error comes before anything is written: no program started, and the exchange folder is
    // unchanged.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(exchangeFiles(), before);
}

TEST_F(OutputCommands, OpenChartPicksTheLowestExistingNumber)
{
    TFormEditBase1* w = openShop();
    struct Case {
        QStringList Present;
        QString Expected; // "openfile" or a file name of the folder
    };
    // The viewer gets "x" and either the lowest-numbered Shop<digit>.zqd that exists beside the
    // document or "openfile"; e.g. Shop1 and Shop3 present give Shop1.
    const std::vector<Case> cases = {
        { {}, QStringLiteral("openfile") },
        { { QStringLiteral("Shop1.zqd"), QStringLiteral("Shop3.zqd") }, QStringLiteral("Shop1.zqd") },
        { { QStringLiteral("Shop0.zqd") }, QStringLiteral("Shop0.zqd") },
        // Only 0 to 9 are looked for.
        { { QStringLiteral("Shop10.zqd") }, QStringLiteral("openfile") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Present.join(' ').toStdString());
        // Earlier cases' chart files are removed so each case sees only its own files.
        for (const QString& f : QDir(dir.path()).entryList({ QStringLiteral("*.zqd") }))
            QFile::remove(path(f));
        for (const QString& f : c.Present)
            putFile(path(f), "chart");
        started.clear();
        w->Action(QStringLiteral("OpenDiagramMenu"))->trigger();
        ASSERT_EQ(started.size(), 1u);
        const QString expected = c.Expected == QLatin1String("openfile") ? c.Expected : path(c.Expected);
        EXPECT_EQ(started[0].Arguments, (QStringList { QStringLiteral("x"), expected }));
    }
    // An unnamed document has no charts of its own.
    putFile(path(QStringLiteral("0.zqd")), "chart");
    w->Document().SetFileName({});
    started.clear();
    w->Action(QStringLiteral("OpenDiagramMenu"))->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].Arguments, (QStringList { QStringLiteral("x"), QStringLiteral("openfile") }));
}

TEST_F(OutputCommands, TheViewerGetsItsArgumentsAsTheyAre)
{
    // A stand-in viewer that writes down its arguments and working folder.
    const QString stub = ChartViewerProgram();
    putFile(stub,
        "#!/bin/sh\n"
        "out=\"$(dirname \"$0\")/viewer-args.txt\"\n"
        "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; pwd; } > \"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    // Owner execute permission lets the program be started as a shell script.
    QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The real prompts are restored so the program is actually started.
    SetOutputPrompts(OutputPrompts::Dialogs());

    TFormEditBase1* w = openShop();
    w->StringGridTable->GetSelection()->SetRect(TXLRect(0, 0, 2, 3));
    w->Action(QStringLiteral("DiagramMenu"))->trigger();
    const QString record = path(QStringLiteral("viewer-args.txt"));
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to 20 seconds, since the viewer runs apart from the test.
    while (!QFile::exists(record) && waited.elapsed() < 20000)
        QThread::msleep(20);
    const QStringList lines = QString::fromUtf8(fileBytes(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QFileInfo(lines[0]).absolutePath(), QDir(exchangeFolder()).absolutePath());
    // The exchange file is still there because the script does not delete it.
    EXPECT_TRUE(QFile::exists(lines[0]));
    EXPECT_EQ(lines[1], QStringLiteral("delete"));
    // Canonical paths are compared so symbolic links or relative forms of the same folder still
    // match.
    EXPECT_EQ(QDir(lines[2]).canonicalPath(), QDir(programFolder()).canonicalPath());
    EXPECT_TRUE(prompts.messages.empty());
}


} // namespace
