// Typing not yet confirmed with Enter, then a command that reads or stores the document: the
// command first ends the edit as Enter would, so what was typed is in what it saves, prints,
// exports or charts. A value the cell refuses stops the command with the editor left open.
//
// The plug-ins load once per process: this binary gives every test the same list (Dravex).
#include "EditorSandbox.h"
#include "WindowCommands.h"

#include "ImportExportMenus.h"
#include "OutputPrompts.h"
#include "PluginHost.h"

#include "AnsiText.h"
#include "Folders.h"
#include "TableFunc.h"
#include "TestSupport.h"
#include "XLEdit.h"
#include "XLGrids.h"
#include "XLRange.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

#include <functional>

using namespace ql;
using namespace ql::kelmo;

namespace {

// Two tables "A" and "B" of 3 x 3 cells without titles; every cell of A reads "old".
void writeTwoTables(const QString& file)
{
    // Built in memory, saved once and freed with ClearBase.
    TArrayList base;
    base.TableCount = 2;
    base.WithFormatting = 1;
    // Written in the SharedFormats storage mode.
    base.StorageMode = TStorageMode::SharedFormats;
    for (int t = 0; t < 2; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = t == 0 ? "A" : "B";
        table.ColCount = 3;
        table.RowCount = 3;
        table.CellCount = 9;
        table.HasTitles = 0;
        for (int i = 0; i < 9; ++i)
            PutCell(base.Lists[size_t(t)], i, t == 0 ? "old" : "b", true, true, nullptr);
    }
    ASSERT_TRUE(SaveBase(file, base, false));
    ClearBase(base);
}

// The text of cell (col, row) of a table of a base file.
QString storedText(const QString& file, int col, int row, int tableIndex = 0)
{
    // Read from disk rather than from the window; "(unreadable)" makes a failed load show up in
    // the comparison instead of an empty text.
    TArrayList base;
    if (!LoadBase(file, base, AnsiString()))
        return QStringLiteral("(unreadable)");
    const QString text
        = fromAnsi(GetCellText(base.Lists[size_t(tableIndex)], col, row, base.Tables[size_t(tableIndex)].ColCount));
    ClearBase(base);
    return text;
}

// The text of cell (col, row) of the window's stored table.
QString documentText(TFormEditBase1& w, int tableIndex, int col, int row)
{
    // The window's stored base, not the live sheet; a table is stored there when the window leaves
    // it.
    const TArrayList& doc = w.Document().Base();
    return fromAnsi(GetCellText(doc.Lists[size_t(tableIndex)], col, row, doc.Tables[size_t(tableIndex)].ColCount));
}

QString sheetText(TFormEditBase1& w, int col, int row)
{
    TXLCell* cell = w.XLSheet1->FindCell(col, row);
    // A missing cell reads as empty text.
    return cell ? fromAnsi(cell->GetAsString()) : QString();
}

// Types text into the current cell as a user does, without Enter: the editor stays open.
void typeWithoutEnter(TFormEditBase1& w, const QString& text)
{
    // The window is made active so focusWidget can find the editor once it opens.
    QApplication::setActiveWindow(&w);
    TXLView* pane = w.StringGridTable->Pane(sClient);
    for (const QChar ch : text) {
        // Decided per character: the first key goes to the pane and opens the editor, and later
        // keys go to the focused editor.
        QWidget* target = w.StringGridTable->GetEditMode() != TXLEditMode::None && QApplication::focusWidget()
            ? QApplication::focusWidget()
            : pane;
        // Key_unknown with text delivers the character as typed text only.
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Where the keys go now: the open editor, else the grid's pane.
QWidget* keyTarget(TFormEditBase1& w)
{
    QWidget* focus = QApplication::focusWidget();
    // Same rule as typeWithoutEnter, so shortcuts reach the editor while it is open.
    return w.StringGridTable->GetEditMode() != TXLEditMode::None && focus ? focus : w.StringGridTable->Pane(sClient);
}

QString pdfText(const QString& pdf)
{
    // An external pdftotext is needed; without it a failure is recorded and the text is empty.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(tool.isEmpty()) << "pdftotext (poppler-utils) is missing: run scripts/install-deps.sh";
    QProcess p;
    // The "-" argument sends the extracted text to standard output.
    p.start(tool, { pdf, QStringLiteral("-") });
    // Waits up to 60 seconds for the conversion.
    EXPECT_TRUE(p.waitForFinished(60000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

class OpenEditCommands : public EditorSandbox {
public:
    using EditorSandbox::path;
    using EditorSandbox::prompts;

    void SetUp() override
    {
        EditorSandbox::SetUp();
        // The plug-in is linked into the sandbox's plug-in folder and listed in the list file, one
        // name per CRLF line, the same in every test.
        const QString folder = ImpExpPlugins::pluginFolder(dir.path());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(QStringLiteral(QL_DRAVEX_FILE), QDir(folder).filePath(QStringLiteral("Dravex.so"))));
        ASSERT_TRUE(qltest::writeFileBytes(QDir(folder).filePath(ImpExpPlugins::listFileName()), "Dravex\r\n"));
        ImpExpDialogs files;
        // Any open dialog fails the test; a save dialog answers with exportTo.
        files.OpenFile = [](QWidget*, const QString&, const QStringList&) {
            ADD_FAILURE() << "unexpected open dialog";
            return QString();
        };
        files.SaveFile = [this](QWidget*, const QString&, const QStringList&, const QString&) { return exportTo; };
        SetImpExpFileDialogs(files);
        OutputPrompts p;
        // Printing goes to the PDF file printTo, every page.
        p.PrintDialog = [this](QWidget*, QPrinter& printer, PrintRange& range) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
            range.From = 1;
            range.To = range.PageCount;
            return true;
        };
        p.OpenTemplateName = [this](QWidget*, const QString&) { return templateName; };
        p.ReplaceReport = [](QWidget*, const QString&) { return true; };
        // No program starts; its arguments are kept, and the chart case reads the first as a base
        // file.
        p.StartProgram = [this](const QString&, const QStringList& arguments, const QString&) {
            chartArguments = arguments;
            return true;
        };
        SetOutputPrompts(p);
        // BaseFolder is restored in TearDown so one test's value does not reach the next.
        previousBaseFolder = BaseFolder;
    }

    void TearDown() override
    {
        // Real dialogs are put back for whatever runs after this fixture.
        SetOutputPrompts(OutputPrompts::Dialogs());
        SetImpExpFileDialogs(ImpExpDialogs::Dialogs());
        BaseFolder = previousBaseFolder;
        EditorSandbox::TearDown();
    }

    // The main window on "doc.mb", shown, its current cell (1,1) of table A.
    TFormEditBase1* openDocument()
    {
        writeTwoTables(docFile());
        TFormEditBase1* w = startMain(docFile());
        EXPECT_EQ(w->Document().FileName(), docFile());
        w->show();
        QApplication::setActiveWindow(w);
        // FillAll and focus come before choosing (1, 1), so typing reaches a filled grid.
        w->Table().FillAll();
        w->StringGridTable->setFocus();
        w->StringGridTable->SetCurCell(QPoint(1, 1));
        return w;
    }

    QString docFile() const { return path(QStringLiteral("doc.mb")); }

    // Every window gone and every answer and count fresh, for the next case of a table.
    void nextCase()
    {
        // Deleting a null slot does nothing, and settle lets pending events run before the window
        // table is reset.
        for (int slot = kWindowSlots - 1; slot >= 0; --slot)
            delete EditorWindows[size_t(slot)].data();
        settle();
        ResetWindowTable();
        // Fresh prompts also empty the save answers and message lists checked at the end of each
        // case.
        prompts = FakePrompts {};
        chartArguments.clear();
    }

    QAction* exportItem(TFormEditBase1& w, const QString& text)
    {
        // Export items are found by their shown text, for example "DBF".
        for (QAction* a : w.ImpExpMenus->ExportItems())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no export item " << text.toStdString();
        return nullptr;
    }

    QString exportTo;
    QString printTo;
    QString templateName;
    QStringList chartArguments;
    QString previousBaseFolder;
};

// One row per command: "abc" typed into (1,1) without Enter, the command run, and the typed
// text found where that command puts the document.
TEST_F(OpenEditCommands, EveryCommandThatReadsOrStoresTheDocumentTakesTheTypedText)
{
    struct Case {
        const char* Name;
        std::function<void(OpenEditCommands&, TFormEditBase1&)> Prepare; // before typing
        std::function<void(OpenEditCommands&, TFormEditBase1&)> Run;
        std::function<QString(OpenEditCommands&, TFormEditBase1&)> Kept; // where the text must be
    };
    const auto none = [](OpenEditCommands&, TFormEditBase1&) {};
    // An ASSERT inside the returned lambda returns only from that lambda.
    const auto trigger = [](const char* name) {
        return [name](OpenEditCommands&, TFormEditBase1& w) {
            QAction* item = w.Action(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            item->trigger();
        };
    };
    // savedFile reads the file on disk, inSheet the live sheet, inStoredTableA the window's stored
    // table 0.
    const auto savedFile = [](OpenEditCommands& t, TFormEditBase1&) { return storedText(t.docFile(), 1, 1); };
    const auto inSheet = [](OpenEditCommands&, TFormEditBase1& w) { return sheetText(w, 1, 1); };
    const auto inStoredTableA = [](OpenEditCommands&, TFormEditBase1& w) { return documentText(w, 0, 1, 1); };
    // One Yes for the unsaved-changes question; the queue must be empty afterwards, proving the
    // question was asked.
    const auto answerYes
        = [](OpenEditCommands& t, TFormEditBase1&) { t.prompts.saveAnswers.push_back(SaveAnswer::Yes); };

    const std::vector<Case> cases = {
        { "save (Ctrl+S)", none,
            [](OpenEditCommands&, TFormEditBase1& w) { QTest::keyClick(keyTarget(w), Qt::Key_S, Qt::ControlModifier); },
            savedFile },
        { "save as", none,
            [](OpenEditCommands& t, TFormEditBase1& w) {
                t.prompts.saveNames.emplace_back(t.path(QStringLiteral("as.mb")), SaveFilter::WithFormatting);
                w.Action(QStringLiteral("SaveAsMenu"))->trigger();
            },
            [](OpenEditCommands& t, TFormEditBase1&) { return storedText(t.path(QStringLiteral("as.mb")), 1, 1); } },
        { "close (title bar)", answerYes, [](OpenEditCommands&, TFormEditBase1& w) { w.close(); }, savedFile },
        { "exit", answerYes, trigger("ExitMenu"), savedFile },
        { "open another document", answerYes,
            [](OpenEditCommands& t, TFormEditBase1& w) {
                writeTwoTables(t.path(QStringLiteral("other.mb")));
                t.prompts.openNames.push_back(t.path(QStringLiteral("other.mb")));
                w.Action(QStringLiteral("OpenDocMenu"))->trigger();
            },
            savedFile },
        { "recalculate (F9)", none,
            [](OpenEditCommands&, TFormEditBase1& w) { QTest::keyClick(keyTarget(w), Qt::Key_F9); }, inSheet },
        { "next table", none, trigger("NextTableMenu"), inStoredTableA },
        { "tab click", none, [](OpenEditCommands&, TFormEditBase1& w) { w.TabSet->setCurrentIndex(1); },
            inStoredTableA },
        { "next window (F12)",
            [](OpenEditCommands&, TFormEditBase1& w) {
                TCommandContext c = w.Context();
                NewDocMenuClick(c);
                QApplication::setActiveWindow(&w);
                CurrentWindowIndex = 0;
                w.StringGridTable->setFocus();
            },
            trigger("NextWindowMenu"), inSheet },
        { "export", none,
            [](OpenEditCommands& t, TFormEditBase1& w) {
                t.exportTo = t.path(QStringLiteral("out.dbf"));
                if (QAction* item = t.exportItem(w, QStringLiteral("DBF")))
                    item->trigger();
                // The export must write its file as well as keep the typed text.
                EXPECT_TRUE(QFileInfo(t.exportTo).isFile());
            },
            savedFile },
        { "print", none,
            [](OpenEditCommands& t, TFormEditBase1& w) {
                t.printTo = t.path(QStringLiteral("page.pdf"));
                w.Action(QStringLiteral("PrintMenu"))->trigger();
            },
            [](OpenEditCommands& t, TFormEditBase1&) {
                return pdfText(t.printTo).contains(QStringLiteral("abc")) ? QStringLiteral("abc") : QString();
            } },
        { "report", none,
            [](OpenEditCommands& t, TFormEditBase1& w) {
                t.templateName = t.path(QStringLiteral("template.rtf"));
                // The template holds the field "||0#C1R1"; the case passes only if a file "X
                // abc.rtf" appears in the sandbox.
                ASSERT_TRUE(qltest::writeFileBytes(
                    t.templateName, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 X ||0#C1R1\\par}"));
                w.Action(QStringLiteral("CreateReport"))->trigger();
            },
            [](OpenEditCommands& t, TFormEditBase1&) {
                return QFile::exists(t.path(QStringLiteral("X abc.rtf"))) ? QStringLiteral("abc") : QString();
            } },
        { "chart",
            [](OpenEditCommands&, TFormEditBase1& w) {
                // The selection is set again after the current cell, so it ends as columns 0 and 1
                // of row 1.
                w.StringGridTable->Pane(sClient)->Selection()->SetRect(TXLRect(0, 1, 2, 2));
                w.StringGridTable->SetCurCell(QPoint(1, 1));
                w.StringGridTable->Pane(sClient)->Selection()->SetRect(TXLRect(0, 1, 2, 2));
            },
            trigger("DiagramMenu"),
            [](OpenEditCommands& t, TFormEditBase1&) {
                // No recorded start means no chart was made.
                if (t.chartArguments.isEmpty())
                    return QStringLiteral("(no chart)");
                TArrayList base;
                if (!LoadBase(t.chartArguments[0], base, AnsiString()))
                    return QStringLiteral("(unreadable)");
                // The value at cell index 1 of the base handed to the chart program.
                const QString text = fromAnsi(GetCellTextAt(base.Lists[0], 1));
                ClearBase(base);
                return text;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormEditBase1* w = openDocument();
        c.Prepare(*this, *w);
        typeWithoutEnter(*w, QStringLiteral("abc"));
        // The editor is open and the sheet still reads "old", so only the command can bring "abc"
        // into what it keeps.
        ASSERT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None);
        ASSERT_EQ(sheetText(*w, 1, 1), QStringLiteral("old")) << "not stored before the command";

        c.Run(*this, *w);

        EXPECT_EQ(c.Kept(*this, *w), QStringLiteral("abc"));
        EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::None);
        // An unanswered Yes left in the queue means the question about unsaved changes was never
        // asked.
        EXPECT_TRUE(prompts.saveAnswers.empty()) << "the question about unsaved changes was asked";
        // The streamed text is built only when the check fails, so front() is read only when there
        // is a message.
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front().second.toStdString();
        nextCase();
    }
}

// A value the cell refuses (a character Windows-1251 has not) stops the command: nothing is
// saved, switched or closed, the editor stays open with the typed text and says why.
TEST_F(OpenEditCommands, ARefusedValueStopsTheCommandWithTheEditorOpen)
{
    struct Case {
        const char* Name;
        std::function<void(TFormEditBase1&)> Run;
    };
    const std::vector<Case> cases = {
        { "save (Ctrl+S)", [](TFormEditBase1& w) { QTest::keyClick(keyTarget(w), Qt::Key_S, Qt::ControlModifier); } },
        { "close (title bar)", [](TFormEditBase1& w) { w.close(); } },
        { "exit", [](TFormEditBase1& w) { w.Action(QStringLiteral("ExitMenu"))->trigger(); } },
        { "tab click", [](TFormEditBase1& w) { w.TabSet->setCurrentIndex(1); } },
        { "print", [](TFormEditBase1& w) { w.Action(QStringLiteral("PrintMenu"))->trigger(); } },
    };
    // "a" followed by U+2713, a character Windows-1251 lacks.
    const QString typed = QStringLiteral("a") + QChar(0x2713);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormEditBase1* w = openDocument();
        // A print target is set, so a print that went ahead would leave this file behind.
        printTo = path(QStringLiteral("page.pdf"));
        // The file bytes before, to show that nothing was written.
        const std::string fileBefore = qltest::readFileBytes(docFile());
        typeWithoutEnter(*w, typed);
        ASSERT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None);

        c.Run(*w);

        EXPECT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None) << "the editor stays open";
        auto* editor = qobject_cast<QTextEdit*>(w->StringGridTable->EditHost()->EditorControl());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->toPlainText(), typed);
        // The tooltip names the refused character by its code.
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("U+2713"))) << QToolTip::text().toStdString();
        EXPECT_EQ(qltest::readFileBytes(docFile()), fileBefore);
        EXPECT_FALSE(QFile::exists(printTo)) << "nothing printed";
        EXPECT_EQ(w->TabSet->currentIndex(), 0);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(prompts.askSaveCount, 0);
        EXPECT_EQ(prompts.quits, 0);
        // Hidden so the next case's tooltip check cannot see this one.
        QToolTip::hideText();
        nextCase();
    }
}

} // namespace
