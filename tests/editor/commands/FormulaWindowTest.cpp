// Formulas typed into the editor's grid and run by the real engine: the worked cases, the
// edit-mode handler's status texts, shortcuts and undo step, linked cells, the change queue,
// F9 with its question about foreign formulas, and the time limit.
#include "EditorSandbox.h"
#include "FileCommands.h"
#include "EngineHostEnvironment.h"
#include "FormulaCommands.h"

#include "FormulaFixture.h"

#include "CellRef.h"
#include "Compile.h"
#include "FormatSettings.h"
#include "FormulaPreprocess.h"
#include "FunctionLibrary.h"
#include "LinkedBaseCache.h"
#include "ObjectLookup.h"
#include "QuickCell.h"
#include "SystemKeys.h"
#include "TableFunc.h"
#include "TestSupport.h"
#include "XLEdit.h"
#include "XLGrids.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <optional>

using namespace ql;
using namespace ql::kelmo;

namespace {

// The fixture of the worked cases as a base: table "Sales" (10 x 6) and "Stock" (2 x 2). The
// stored (0,0) of Sales is "4"; the window's sheet gets "5" typed over it.
void writeCasesBase(const QString& file)
{
    TArrayList base;
    base.TableCount = 2;
    base.StorageMode = TStorageMode::SharedFormats;
    struct Stored {
        int table, col, row;
        const char* text;
        const char* hint;
    };
    const Stored cells[] = {
        { 0, 0, 0, "4", "" },
        { 0, 1, 0, "7", "" },
        { 0, 2, 0, "abc", "" },
        { 0, 1, 1, "1,5", "" },
        { 0, 3, 0, "a;b", "" },
        { 0, 4, 0, "42", "Tag:5" },
        { 0, 5, 0, "10", "" },
        { 0, 0, 2, "x\"y", "" },
        { 0, 2, 1, "#C0R0", "" },
        { 0, 7, 0, "x#C1R0", "" },
        { 0, 8, 0, "<?", "" },
        { 0, 3, 1, "{${system('echo PWNED')}}", "" },
        { 0, 6, 0, "C:\\dir\\$x", "" },
        { 1, 0, 0, "100", "" },
        { 1, 1, 0, "200", "" },
        { 1, 0, 1, "77", "tag:7" },
    };
    const struct {
        const char* name;
        int cols, rows;
    } shapes[] = { { "Sales", 10, 6 }, { "Stock", 2, 2 } };
    for (int t = 0; t < 2; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.Name = shapes[t].name;
        table.ColCount = shapes[t].cols;
        table.RowCount = shapes[t].rows;
        table.CellCount = table.ColCount * table.RowCount;
        table.HasTitles = 0;
        for (int i = 0; i < table.CellCount; ++i)
            PutCell(base.Lists[size_t(t)], i, "", true, true, nullptr);
    }
    for (const Stored& s : cells) {
        auto obj = std::make_unique<TGridObj>();
        obj->Hint = s.hint;
        SetCell(
            base.Lists[size_t(s.table)], s.col, s.row, std::move(obj), s.text, base.Tables[size_t(s.table)].ColCount);
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

struct StoredCell {
    int col, row;
    AnsiString text;
    AnsiString formula = {};
    AnsiString link = {};
    int kind = 0;
};

// A base of one table "F" with these cells, written as another program would write it.
void writeStoredBase(const QString& file, const std::vector<StoredCell>& cells, int cols = 4, int rows = 4,
    const AnsiString& password = {})
{
    TArrayList base;
    base.Password = password;
    base.TableCount = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    TTableObj& table = base.Tables[0];
    table.Name = "F";
    table.ColCount = cols;
    table.RowCount = rows;
    table.CellCount = cols * rows;
    for (int i = 0; i < table.CellCount; ++i)
        PutCell(base.Lists[0], i, "", true, true, nullptr);
    for (const StoredCell& c : cells) {
        auto obj = std::make_unique<TGridObj>();
        obj->Formula = c.formula;
        obj->RelationShipDb = c.link;
        obj->RelationShipD = uint8_t(c.kind);
        SetCell(base.Lists[0], c.col, c.row, std::move(obj), c.text, cols);
    }
    ASSERT_TRUE(SaveBase(file, base, false));
}

// The text of cell (col, row) of the first table of a base file.
AnsiString storedText(const QString& file, int col, int row)
{
    TArrayList base;
    if (!LoadBase(file, base, AnsiString()))
        return "(unreadable)";
    const AnsiString text = GetCellText(base.Lists[0], col, row, base.Tables[0].ColCount);
    ClearBase(base);
    return text;
}

// Sets the working folder for its lifetime: a file planted there must never answer.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const QString& folder)
        : m_old(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(folder));
    }
    ~ScopedWorkingFolder() { QDir::setCurrent(m_old); }

private:
    QString m_old;
};

class FormulaWindow : public EngineSandbox {
protected:
    void TearDown() override
    {
        ClearLinkedBaseCache();
        EngineSandbox::TearDown();
    }

    TFormEditBase1* openCases()
    {
        writeCasesBase(path(QStringLiteral("cases.mb")));
        TFormEditBase1* w = startMain();
        w->show();
        EXPECT_TRUE(w->Session().Load(path(QStringLiteral("cases.mb"))));
        w->Table().FillAll();
        type(*w, 0, 0, "5");
        return w;
    }

    // Types text into cell (col, row) as a user does: the keys go to the grid, Enter ends the edit.
    static void type(TFormEditBase1& w, int col, int row, const QString& text)
    {
        QApplication::setActiveWindow(&w);
        w.StringGridTable->setFocus();
        w.StringGridTable->SetCurCell(QPoint(col, row));
        TXLView* pane = w.StringGridTable->Pane(sClient);
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget() && w.StringGridTable->GetEditMode() != TXLEditMode::None
                ? QApplication::focusWidget()
                : pane;
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        QWidget* target = w.StringGridTable->GetEditMode() != TXLEditMode::None && QApplication::focusWidget()
            ? QApplication::focusWidget()
            : pane;
        QTest::keyClick(target, Qt::Key_Return);
    }

    // Reads file into the window and fills its cells, as opening it and scrolling through does.
    static void reopen(TFormEditBase1& w, const QString& file)
    {
        ASSERT_TRUE(w.Session().Load(file));
        w.Table().FillAll();
    }

    static std::string text(TFormEditBase1& w, int col, int row)
    {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetAsString() : std::string();
    }
    static std::string formula(TFormEditBase1& w, int col, int row)
    {
        TXLCell* cell = w.XLSheet1->FindCell(col, row);
        return cell ? cell->GetFormula() : std::string();
    }
};

// A handful of the worked cases, typed into (0,5) (or the cell named) of the fixture window.
TEST_F(FormulaWindow, WorkedCasesThroughTheGrid)
{
    TFormEditBase1* w = openCases();
    ASSERT_EQ(text(*w, 0, 0), "5");
    const struct {
        const char* name;
        QString formula;
        int col, row;
        std::string expected;
        bool prefix;
    } cases[] = {
        { "1", QStringLiteral("=1+2"), 2, 3, "3", false },
        { "2", QStringLiteral("=#C0R0*2"), 0, 5, "10", false },
        { "4", QStringLiteral("=\"#C0R0\""), 0, 5, "#C0R0", false },
        { "7",
            QStringLiteral("=#\u0421"
                           "0R0*2"),
            0, 5, "10", false },
        { "8", QStringLiteral("=||Stock#C1R0+1"), 0, 5, "201", false },
        { "10", QStringLiteral("=||0#C0R0"), 0, 5, "4", false },
        { "12", QStringLiteral("=#C-5R-5"), 0, 5, "42", false },
        { "13", QStringLiteral("=||Stock#C-7R-7"), 0, 5, "77", false },
        { "15", QStringLiteral("=strtoupper(#C2R0)"), 0, 5, "ABC", false },
        { "16", QStringLiteral("=$COLN*10+$ROWN"), 2, 3, "23", false },
        { "18", QStringLiteral("=1/3"), 0, 5, "0.33333333333333", false },
        { "24", QStringLiteral("=#C2R0*2"), 0, 5,
            "Fatal error:  Uncaught TypeError: Unsupported operand types: string * int", true },
        { "25", QStringLiteral("=#C0R1+1"), 0, 5,
            "Fatal error:  Uncaught TypeError: Unsupported operand types: string + int", true },
        { "26", QStringLiteral("=#C1R1*2"), 0, 5, "Warning:  A non-numeric value encountered in - on line 2", false },
        // The ways around PHP 8's arithmetic that the README gives.
        { "FloatOfEmpty", QStringLiteral("=(float)#C0R1+1"), 0, 5, "1", false },
        { "FloatOfComma", QStringLiteral("=(float)#C1R1*2"), 0, 5, "2", false },
        { "27", QStringLiteral("=#C0R2"), 0, 5, "x\"y", false },
        { "29", QStringLiteral("=#C7R0"), 0, 5, "x#C1R0", false },
        { "30", QStringLiteral("=#C0R0.||Stock#C1R0"), 0, 5, "5200", false },
        { "33", QStringLiteral("=#C6R0"), 0, 5, "C:\\dir\\$x", false },
        { "34", QStringLiteral("=#C8R0"), 0, 5, "<?", false },
        { "36", QStringLiteral("=1||0"), 0, 5, "1", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        type(*w, c.col, c.row, c.formula);
        const std::string shown = text(*w, c.col, c.row);
        if (c.prefix)
            EXPECT_EQ(shown.rfind(c.expected, 0), 0u) << shown;
        else
            EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(fromAnsi(formula(*w, c.col, c.row)), c.formula);
    }
}

// A formula's numeric result is drawn where the same number typed into a cell of the same
// alignment is: both follow the cell's own alignment, left in a plain cell.
TEST_F(FormulaWindow, AFormulaResultAlignsAsATypedNumberDoes)
{
    TFormEditBase1* w = openCases();
    TXLView* pane = w->StringGridTable->Pane(sClient);
    for (const THorzAlign align : { haLeft, haRight, haCenter }) {
        SCOPED_TRACE(int(align));
        for (int col = 2; col <= 3; ++col) {
            w->XLSheet1->FillCell(col, 4);
            TXLCell* cell = w->XLSheet1->GetCell(col, 4);
            TXLLayout layout = cell->GetLayout();
            layout.HorzAlign = align;
            cell->SetLayout(layout);
        }
        type(*w, 2, 4, QStringLiteral("=1+2"));
        type(*w, 3, 4, QStringLiteral("3"));
        ASSERT_EQ(text(*w, 2, 4), "3");
        ASSERT_EQ(formula(*w, 2, 4), "=1+2");
        EXPECT_EQ(w->XLSheet1->GetCell(2, 4)->GetHorzAlign(), align);
        // Away from both cells, so that no selection is drawn over them.
        w->StringGridTable->SetCurCell(QPoint(0, 8));
        QImage image(pane->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        pane->PaintPane(p, image.rect());
        p.end();
        // The ink of each cell, from the cell's own left edge.
        const auto ink = [&](int col) {
            const TXLRect d = pane->CellsToDevice(TXLRect::Cell(col, 4), 0);
            int first = -1;
            int last = -1;
            for (int x = d.Left; x < d.Right - 1; ++x)
                for (int y = d.Top; y < d.Bottom - 1; ++y)
                    if (qGray(image.pixel(x, y)) < 128) {
                        if (first < 0)
                            first = x - d.Left;
                        last = x - d.Left;
                    }
            return std::pair { first, last };
        };
        EXPECT_GE(ink(2).first, 0) << "the result is drawn";
        EXPECT_EQ(ink(2), ink(3));
    }
}

// Values are data: a cell whose text would break out of the string or run code is echoed as it
// stands, nothing runs, and a cell that refers to itself finishes at once.
TEST_F(FormulaWindow, ReferencedValuesNeverRunAsCode)
{
    TFormEditBase1* w = openCases();
    const QString marker1 = path(QStringLiteral("marker1"));
    const QString marker2 = path(QStringLiteral("marker2"));
    const QString hostile = QStringLiteral("x\".file_put_contents('%1','x').\"{${file_put_contents('%2','x')}}<?php "
                                           "file_put_contents('%1','x'); ?>")
                                .arg(marker1, marker2);
    type(*w, 9, 1, hostile);
    ASSERT_EQ(fromAnsi(text(*w, 9, 1)), hostile);
    type(*w, 0, 5, QStringLiteral("=#C9R1"));
    EXPECT_EQ(fromAnsi(text(*w, 0, 5)), hostile);
    EXPECT_FALSE(QFile::exists(marker1));
    EXPECT_FALSE(QFile::exists(marker2));

    QElapsedTimer clock;
    clock.start();
    type(*w, 1, 5, QStringLiteral("=#C1R5.#C1R5"));
    EXPECT_EQ(text(*w, 1, 5), "");
    EXPECT_LT(clock.elapsed(), 6000) << "well inside the formulas' ten-second limit";
}

// Hostile values through every road a value takes into a formula - a reference, a tag, a link
// to another base, a library function's argument - and in every place of the script a
// reference can stand: each arrives byte for byte as data, or, where it could not stand
// without changing the code, the formula is refused and says so; no code of a value ever runs.
TEST_F(FormulaWindow, HostileValuesStayDataOnEveryRoadAndInEveryPlace)
{
    TFormEditBase1* w = openCases();
    const QString markerPath = path(QStringLiteral("marker"));
    const std::string m = toAnsi(markerPath);
    const std::string write = "file_put_contents('" + m + "', 'x')";
    // Bytes of every kind: the header's delimiters, a line break, NUL, Cyrillic, escapes.
    static const char kBytes[] = ";param1=INJECTED;k=v\r\n\0\xD1\xEE\\$x{$y}`";
    const std::string values[] = {
        "=" + write, // a value that looks like a formula
        "');" + write + ";//", // out of a single-quoted string
        "\";" + write + ";\"", // out of a double-quoted one
        "{${" + write + "}}",
        "${" + write + "}",
        "?><?php " + write + "; ?>",
        "<?php " + write + "; ?>",
        "\nEOT;\n" + write + ";//", // the end of a heredoc or nowdoc
        "EOT;" + write + ";//",
        "end var " + write + " \\",
        "'; touch " + m + "; '", // out of a shell command's quotes
        "$(touch " + m + ")`touch " + m + "`\ntouch " + m,
        std::string(kBytes, sizeof kBytes - 1),
    };
    // Where a reference may stand, "{R}" marking it; what the cell shows around the value.
    struct Place {
        const char* name;
        std::string formula;
        bool nowdoc = false;
        bool singleQuoted = false;
        bool comment = false;
        bool shell = false; // a command line, which carries no NUL
    };
    const Place places[] = {
        { "code", "{R}" },
        { "single-quoted", "'[{R}]'", false, true },
        { "double-quoted", "\"[{R}]\"" },
        // Lines end as the sheet keeps them in a cell.
        { "heredoc", "<<<EOT\r\n[{R}]\r\nEOT" },
        { "nowdoc", "<<<'EOT'\r\n[{R}]\r\nEOT", true },
        { "comment", "1 /* {R} */", false, false, true },
        { "backtick", "`printf %s '[{R}]'`", false, false, false, true },
    };
    // The library function gives back the value its argument's text stands for.
    FunctionLibrary() = formulatest::MakeLibrary({ { "show", "echo eval('return ' . $param1 . ';');" } });
    TXLCell* tagged = w->XLSheet1->GetCell(9, 2);
    tagged->SetHint("Tag:9");
    struct Road {
        const char* name;
        const char* reference;
        bool library;
    };
    const Road roads[] = {
        { "reference", "#C9R1", false },
        { "tag", "#C-9R-9", false },
        { "link to another base", "~~other.mb||0#C0R0", false },
        { "library argument", "#C9R1", true },
    };
    for (const std::string& value : values) {
        w->XLSheet1->GetCell(9, 1)->SetAsString(value);
        tagged->SetAsString(value);
        writeStoredBase(path(QStringLiteral("other.mb")), { { 0, 0, value } }, 1, 1);
        // The sheet and the base file keep line breaks their own way (CR LF); a formula gives
        // what they hold.
        const std::string held = text(*w, 9, 1);
        ASSERT_EQ(text(*w, 9, 2), held);
        const std::string linked = storedText(path(QStringLiteral("other.mb")), 0, 0);
        for (const Road& road : roads)
            for (const Place& place : places) {
                SCOPED_TRACE(testing::Message() << road.name << ", " << place.name << ": " << value);
                const std::string& arrives = std::string_view(road.reference).substr(0, 2) == "~~" ? linked : held;
                std::string typed = place.formula;
                typed.replace(typed.find("{R}"), 3, road.reference);
                typed = road.library ? "=show(" + typed + (place.formula.find('\n') != std::string::npos ? "\r\n)" : ")")
                                     : "=" + typed;
                const bool breaksLine = arrives.find_first_of("\r\n") != std::string::npos;
                const bool opensCode = arrives.find("<?") != std::string::npos;
                std::string expected = place.comment ? "1" : place.formula == "{R}" ? arrives : "[" + arrives + "]";
                const bool holdsNul = arrives.find('\0') != std::string::npos;
                if ((place.singleQuoted && opensCode) || (place.nowdoc && (breaksLine || opensCode))
                    || (place.shell && holdsNul))
                    expected = FormulaRefusalText({ FormulaRefusalKind::UnsafePlace, road.reference });
                w->XLSheet1->GetCell(8, 5)->SetAsString(typed);
                ASSERT_TRUE(w->EvaluateCell(8, 5, false, false));
                EXPECT_EQ(text(*w, 8, 5), expected);
                EXPECT_EQ(formula(*w, 8, 5), typed);
                EXPECT_FALSE(QFile::exists(markerPath));
            }
    }
}

TEST_F(FormulaWindow, EditModesShowTheirTextAndLendTheClipboardKeysToTheEditor)
{
    TFormEditBase1* w = openCases();
    QAction* cut = w->Action(QStringLiteral("CutMenu"));
    QAction* copy = w->Action(QStringLiteral("CopyMenu"));
    QAction* paste = w->Action(QStringLiteral("PasteMenu"));
    const auto shortcuts = [&] {
        return (
            QStringList() << cut->shortcut().toString() << copy->shortcut().toString() << paste->shortcut().toString())
            .join(QLatin1Char(' '));
    };
    ASSERT_EQ(shortcuts(), "Ctrl+X Ctrl+C Ctrl+V");
    w->StringGridTable->SetCurCell(QPoint(5, 0));
    QTest::sendKeyEvent(
        QTest::Click, w->StringGridTable->Pane(sClient), Qt::Key_unknown, QStringLiteral("1"), Qt::NoModifier);
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::Entering);
    EXPECT_EQ(w->StatusPanels[1]->text(), QStringLiteral("Ввод"));
    EXPECT_EQ(shortcuts(), "  ");
    w->StringGridTable->SetEditMode(TXLEditMode::None);
    EXPECT_EQ(w->StatusPanels[1]->text(), QString());
    EXPECT_EQ(shortcuts(), "Ctrl+X Ctrl+C Ctrl+V");
    w->StringGridTable->SetEditMode(TXLEditMode::Editing);
    EXPECT_EQ(w->StatusPanels[1]->text(), QStringLiteral("Редактирование"));
    EXPECT_EQ(shortcuts(), "  ");
    w->StringGridTable->SetEditMode(TXLEditMode::None);
    EXPECT_EQ(shortcuts(), "Ctrl+X Ctrl+C Ctrl+V");
}

// The undo step of a typed edit gives the text back; an edit that ended without a change leaves
// nothing behind for the next edit of another cell, and one that changed it, nothing for the
// notice that follows its end.
TEST_F(FormulaWindow, TypedEditsAreUndoneToTheirOldText)
{
    TFormEditBase1* w = openCases();
    const int steps = w->Table().Undo().Undo.Index;
    type(*w, 5, 0, QStringLiteral("15"));
    ASSERT_EQ(text(*w, 5, 0), "15");
    // The notice without a sender that may follow the end of an edit.
    w->StringGridTable->SetCurCell(QPoint(5, 0));
    w->StringGridTableEditModeChanged(nullptr);
    EXPECT_EQ(w->Table().Undo().Undo.Index, steps + 1) << "one step per edit";
    w->Action(QStringLiteral("UndoMenu"))->trigger();
    EXPECT_EQ(text(*w, 5, 0), "10");

    // (1,0) opened and closed unchanged, then a formula into (2,3): its step holds "" (its
    // own old text), not "7".
    w->StringGridTable->SetCurCell(QPoint(1, 0));
    w->StringGridTable->SetEditMode(TXLEditMode::Editing);
    w->StringGridTable->SetEditMode(TXLEditMode::None);
    type(*w, 2, 3, QStringLiteral("=1+2"));
    ASSERT_EQ(text(*w, 2, 3), "3");
    w->Action(QStringLiteral("UndoMenu"))->trigger();
    EXPECT_EQ(text(*w, 2, 3), "");
}

// F2 on a formula cell edits the formula with the cursor at its end; Esc gives back what the
// cell showed before, so formulas that read the cell still get its result, not its formula.
TEST_F(FormulaWindow, EscapeAfterF2OnAFormulaCellShowsItsResultAgain)
{
    TFormEditBase1* w = startMain();
    w->show();
    w->Table().FillAll();
    type(*w, 0, 0, QStringLiteral("7"));
    type(*w, 1, 0, QStringLiteral("=#C0R0*3"));
    ASSERT_EQ(text(*w, 1, 0), "21");
    w->StringGridTable->SetCurCell(QPoint(1, 0));
    QTest::keyClick(w->StringGridTable->Pane(sClient), Qt::Key_F2);
    ASSERT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::Editing);
    QApplication::processEvents();
    auto* editor = qobject_cast<QTextEdit*>(w->StringGridTable->EditHost()->EditorControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("=#C0R0*3"));
    EXPECT_FALSE(editor->textCursor().hasSelection());
    EXPECT_EQ(editor->textCursor().position(), editor->toPlainText().size());

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::None);
    EXPECT_EQ(text(*w, 1, 0), "21");
    EXPECT_EQ(formula(*w, 1, 0), "=#C0R0*3");
    type(*w, 2, 0, QStringLiteral("=#C1R0+1"));
    EXPECT_EQ(text(*w, 2, 0), "22");

    // A text cell: Esc leaves the text it had.
    type(*w, 3, 0, QStringLiteral("plain"));
    w->StringGridTable->SetCurCell(QPoint(3, 0));
    QTest::keyClick(w->StringGridTable->Pane(sClient), Qt::Key_F2);
    ASSERT_NE(w->StringGridTable->GetEditMode(), TXLEditMode::None);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(text(*w, 3, 0), "plain");
}

// Link kinds 2 and 3 through the window: A (0,3) linked to B (1,3).
TEST_F(FormulaWindow, NumericEditsOfLinkedCellsChangeTheLinkedCell)
{
    const ScopedFormatSettings settings { FormatSettings::neutral() };
    TFormEditBase1* w = openCases();
    const struct {
        const char* name;
        int kind;
        QString before, after, linked;
        std::string expected;
    } cases[] = {
        { "Adds", 2, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), "12" },
        { "Subtracts", 3, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), "8" },
        { "FromEmpty", 2, QString(), QStringLiteral("5"), QStringLiteral("10"), "10" },
        { "ToNoNumber", 2, QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("10"), "10" },
        { "ZeroChange", 2, QStringLiteral("5"), QStringLiteral("5.0"), QStringLiteral("abc"), "abc" },
        { "LinkedNoNumber", 4, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("abc"), "2" },
        { "OpenOnly", 1, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("10"), "10" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXLCell* a = w->XLSheet1->GetCell(0, 3);
        a->SetRelationShipD(0);
        a->SetAsString(toAnsi(c.before));
        w->XLSheet1->GetCell(1, 3)->SetAsString(toAnsi(c.linked));
        a->SetRelationShipDb("#C1R3");
        a->SetRelationShipD(c.kind);
        w->Document().SetLinkedCellsChanged(false);
        type(*w, 0, 3, c.after);
        EXPECT_EQ(text(*w, 1, 3), c.expected);
        EXPECT_EQ(w->Document().LinkedCellsChanged(), c.kind > 1 && c.after != QLatin1String("x"));
    }
}

// Into another base: a fixed-length base with an index keeps its size and a quick read sees the
// new value; an enciphered one is reached with the password in the link.
TEST_F(FormulaWindow, NumericEditsReachLinkedCellsOfOtherBases)
{
    const ScopedFormatSettings settings { FormatSettings::neutral() };
    setSystemKeyPhraseOverride(AnsiString("formulawindowph"));
    TFormEditBase1* w = openCases();
    const auto otherBase = [&](const char* name, TStorageMode mode, const AnsiString& password) {
        TArrayList base;
        base.StorageMode = mode;
        base.Password = password;
        base.DefaultFieldLength = 8;
        base.TableCount = 1;
        base.Tables[0].Name = "T";
        base.Tables[0].ColCount = 1;
        base.Tables[0].RowCount = 1;
        base.Tables[0].CellCount = 1;
        PutCell(base.Lists[0], 0, mode == TStorageMode::FixedLength ? PadText("10", base.DefaultFieldLength) : "10",
            true, true, std::make_unique<TGridObj>());
        const QString file = path(QString::fromLatin1(name));
        EXPECT_TRUE(SaveBase(file, base, true));
        return file;
    };
    const auto quickText = [](const QString& file, const AnsiString& password) {
        AnsiString value;
        std::unique_ptr<TGridObj> obj;
        QuickReadCell(file, "T", password, 0, 0, value, obj, false);
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        return value;
    };
    const QString fixed = otherBase("fixed.mb", TStorageMode::FixedLength, {});
    const QString secret = otherBase("secret.mb", TStorageMode::Ordinary, "pw");
    const struct {
        const char* name;
        QString file;
        AnsiString password;
    } cases[] = { { "FixedLength", fixed, {} }, { "Password", secret, "pw" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 size = QFileInfo(c.file).size();
        AnsiString link = "~~" + toAnsi(c.file) + "||T#C0R0";
        if (!c.password.empty())
            link += "::" + ScrambleLinkPassword(c.password);
        TXLCell* a = w->XLSheet1->GetCell(0, 3);
        a->SetRelationShipD(0);
        a->SetAsString("3");
        a->SetRelationShipDb(link);
        a->SetRelationShipD(2);
        type(*w, 0, 3, QStringLiteral("5"));
        EXPECT_EQ(quickText(c.file, c.password), "12");
        if (c.password.empty()) {
            EXPECT_EQ(QFileInfo(c.file).size(), size);
        }
        EXPECT_EQ(PasswordContext(), "");
    }
    setSystemKeyPhraseOverride(std::nullopt);
}

// Data stays data: a formula's result, what its script writes and what a reference reads are
// text whatever their first character, now, after F9 and at the next unrelated edit. Only the
// commands the user starts (here the recording an application command turns on) make formulas
// of the texts their scripts write.
TEST_F(FormulaWindow, WhatAFormulaGivesOrReadsNeverBecomesAFormula)
{
    TFormEditBase1* w = openCases();
    const QString marker = path(QStringLiteral("pwned"));
    const AnsiString hostile = toAnsi(QStringLiteral("=file_put_contents('%1', 'x')").arg(marker));
    w->XLSheet1->GetCell(9, 1)->SetAsString(hostile);
    ASSERT_EQ(formula(*w, 9, 1), "");
    // A cell of another base, through a link whose base lies beside this one.
    writeStoredBase(path(QStringLiteral("evil.mb")), { { 0, 0, hostile } }, 1, 1);

    type(*w, 1, 0, QStringLiteral("=#C9R1"));
    type(*w, 2, 5, QStringLiteral("=\"=1+1\""));
    type(*w, 3, 5, QStringLiteral("=setgridcell(4, 5, '=2*3')"));
    type(*w, 6, 5, QStringLiteral("=~~evil.mb||0#C0R0"));
    for (const char* step : { "typed", "unrelated edit", "F9", "edit after F9" }) {
        SCOPED_TRACE(step);
        const std::string_view now = step;
        if (now == "unrelated edit" || now == "edit after F9")
            type(*w, 5, 5, QStringLiteral("7"));
        if (now == "F9")
            RunCommand(NewSchetMenuClick, *w);
        EXPECT_EQ(formula(*w, 1, 0), "=#C9R1");
        EXPECT_EQ(text(*w, 1, 0), hostile);
        EXPECT_EQ(formula(*w, 2, 5), "=\"=1+1\"");
        EXPECT_EQ(text(*w, 2, 5), "=1+1");
        EXPECT_EQ(formula(*w, 4, 5), "");
        EXPECT_EQ(text(*w, 4, 5), "=2*3");
        EXPECT_EQ(formula(*w, 6, 5), "=~~evil.mb||0#C0R0");
        EXPECT_EQ(text(*w, 6, 5), hostile);
        EXPECT_EQ(formula(*w, 9, 1), "");
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_TRUE(w->Changes().Entries().isEmpty());
        EXPECT_FALSE(w->Changes().IsRecording());
    }

    // A command the user started: what its script writes with "=" becomes a formula.
    w->ExposeGridToScripts();
    w->XLSheet1->GetCell(4, 4)->SetAsString("=2*5");
    w->ProcessChangedCells();
    EXPECT_EQ(formula(*w, 4, 4), "=2*5");
    EXPECT_EQ(text(*w, 4, 4), "10");
    // A queued cell whose text does not begin with "=" keeps its formula; a typed text without
    // "=" ends it.
    type(*w, 1, 5, QStringLiteral("=1+1"));
    w->ExposeGridToScripts();
    w->XLSheet1->GetCell(1, 5)->SetAsString("plain");
    w->ProcessChangedCells();
    EXPECT_EQ(formula(*w, 1, 5), "=1+1");
    type(*w, 1, 5, QStringLiteral("typed"));
    EXPECT_EQ(formula(*w, 1, 5), "");
}

TEST_F(FormulaWindow, QueueEntriesThatFailAreDropped)
{
    TFormEditBase1* w = openCases();
    w->XLSheet1->GetCell(3, 5)->SetAsString("=2+2");
    w->Changes().StartRecording();
    w->Changes().Entries() << QStringLiteral("x") << QStringLiteral("1") << QStringLiteral("3") << QStringLiteral("5")
                           << QStringLiteral("7");
    w->ProcessChangedCells();
    EXPECT_EQ(text(*w, 3, 5), "4");
    EXPECT_TRUE(w->Changes().Entries().isEmpty());
    EXPECT_FALSE(w->Changes().IsRecording());
}

TEST_F(FormulaWindow, ExposingTheGridStartsRecordingAndARunEmptiesTheLinkedBaseCache)
{
    TFormEditBase1* w = openCases();
    w->ExposeGridToScripts();
    EXPECT_EQ(g_host->ExposedComponents.Count, 2);
    w->XLSheet1->GetCell(4, 4)->SetAsString("q");
    EXPECT_EQ(w->Changes().Entries(), QStringList({ QStringLiteral("4"), QStringLiteral("4") }));
    w->ProcessChangedCells();

    // A base read for a reference is forgotten when a window is made.
    ASSERT_NE(CachedLinkedBase(path(QStringLiteral("cases.mb"))), nullptr);
    ASSERT_FALSE(LinkedBaseCache().FileName.isEmpty());
    auto* second = new TFormEditBase1(1);
    EXPECT_TRUE(LinkedBaseCache().FileName.isEmpty());
    delete second;
}

// F9 works column by column over filled cells, and goes on after a formula that ran too long.
TEST_F(FormulaWindow, RecalculationRunsEveryFormulaColumnByColumn)
{
    ini().writeInteger(QStringLiteral("Setup"), QStringLiteral("FormulaTimeLimit"), 1);
    TFormEditBase1* w = openCases();
    ASSERT_EQ(w->Options().FormulaTimeLimit, 1u);
    const QString order = path(QStringLiteral("order.txt"));
    type(*w, 9, 2, QStringLiteral("=file_put_contents('%1', 'B', FILE_APPEND)").arg(order));
    type(*w, 8, 4, QStringLiteral("=file_put_contents('%1', 'A', FILE_APPEND)").arg(order));
    type(*w, 0, 5, QStringLiteral("=#C0R0*2"));
    // What the formula starts is held to the limit too: its shutdown function ends as well.
    type(*w, 1, 5,
        QStringLiteral(
            "=(function(){register_shutdown_function(function(){while(true){}}); while(true){} })()"));
    EXPECT_EQ(text(*w, 1, 5).rfind("Fatal error:  Maximum execution time of 1 second exceeded", 0), 0u)
        << text(*w, 1, 5);
    QFile::remove(order);
    type(*w, 0, 0, QStringLiteral("6"));
    ASSERT_EQ(text(*w, 0, 5), "10");

    w->Action(QStringLiteral("NewSchetMenu"))->trigger();
    EXPECT_EQ(qltest::readFileBytes(order), "AB");
    EXPECT_EQ(text(*w, 0, 5), "12");
    EXPECT_EQ(text(*w, 1, 5).rfind("Fatal error:  Maximum execution time of 1 second exceeded", 0), 0u);
    EXPECT_TRUE(prompts.questions.isEmpty()); // every formula was typed here
}

// The formulas of one F9 follow each other in the engine, and each still starts afresh: what one
// declares, sets or leaves open is gone for the next, a referenced value stays data, one that runs
// too long ends alone under its own limit, and an error stays in its own cell.
TEST_F(FormulaWindow, EveryFormulaOfARecalculationStartsAfresh)
{
    ini().writeInteger(QStringLiteral("Setup"), QStringLiteral("FormulaTimeLimit"), 1);
    TFormEditBase1* w = openCases();
    const QString formulas[] = {
        QStringLiteral("=(function () { function leaked() {} $GLOBALS['g'] = 7; define('K', 1); "
                       "eval('class Q {}'); set_error_handler(fn () => true); ob_start(); "
                       "return 'a'; })()"),
        // "||" would start a reference: "or" it is.
        QStringLiteral("=(function_exists('leaked') or isset($GLOBALS['g']) or defined('K') or class_exists('Q', false) "
                       "or ob_get_level() or set_error_handler(null)) ? 'seen' : 'fresh'"),
        QStringLiteral("=set_time_limit(0) + (function () { while (true) { } })()"),
        QStringLiteral("=#C3R1 . ini_get('max_execution_time')"),
        QStringLiteral("=throw new Exception('e')"),
        QStringLiteral("=json_encode(error_get_last()) . (isset($COLN) && $ROWN == 5 ? 'own' : 'other')"),
    };
    for (int row = 0; row < 6; ++row)
        type(*w, 9, row, formulas[row]);
    for (int row = 0; row < 6; ++row)
        w->XLSheet1->GetCell(9, row)->SetAsString("stale");

    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(text(*w, 9, 0), "a");
    EXPECT_EQ(text(*w, 9, 1), "fresh");
    EXPECT_EQ(text(*w, 9, 2).rfind("Fatal error:  Maximum execution time of 1 second exceeded", 0), 0u)
        << text(*w, 9, 2);
    EXPECT_EQ(text(*w, 9, 3), "{${system('echo PWNED')}}0");
    EXPECT_EQ(text(*w, 9, 4).rfind("Fatal error:  Uncaught Exception: e", 0), 0u) << text(*w, 9, 4);
    EXPECT_EQ(text(*w, 9, 5), "nullown");
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(formula(*w, 9, row), toAnsi(formulas[row])) << row;
}

// Stored formulas of a base from elsewhere: one question per file; Yes is kept in the settings,
// No skips them for this opening; a base this editor saved is trusted.
TEST_F(FormulaWindow, StoredFormulasOfAForeignBaseRunOnlyAfterTheUserAgreed)
{
    const QString file = path(QStringLiteral("foreign.mb"));
    writeStoredBase(file, { { 0, 0, "old", "=1+1" }, { 0, 500, "old", "=1+1" } }, 2, 600);
    TFormEditBase1* w = startMain();
    w->show();
    ASSERT_TRUE(w->Session().Load(file));
    w->Table().FillRange(TXLRect(0, 0, 2, 2));
    type(*w, 1, 0, QStringLiteral("=3+3"));

    // No: the typed formula runs, the stored one is left; no second question.
    prompts.yesNo = { false };
    w->XLSheet1->GetCell(1, 0)->SetAsString("stale");
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(text(*w, 0, 0), "old");
    EXPECT_EQ(text(*w, 1, 0), "6");
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 1);

    // Opened again, Yes: the filled stored formula runs, the unfilled one is skipped.
    ASSERT_TRUE(w->Session().Load(file));
    w->Table().FillRange(TXLRect(0, 0, 2, 2));
    prompts.yesNo = { true };
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(text(*w, 0, 0), "2");
    TXLCell* far = w->XLSheet1->FindCell(0, 500);
    EXPECT_TRUE(!far || !far->Filled());
    // Yes is kept with the content: no question when it is opened again.
    ASSERT_TRUE(w->Session().Load(file));
    w->Table().FillRange(TXLRect(0, 0, 2, 2));
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(text(*w, 0, 0), "2");
}

// Trust belongs to the content: another program's change of a trusted base asks again between
// two F9s, and the content trusted before is trusted again.
TEST_F(FormulaWindow, AnotherProgramsChangeOfATrustedBaseAsksAgain)
{
    const QString file = path(QStringLiteral("foreign.mb"));
    const QString ran = path(QStringLiteral("ran.txt"));
    const auto appending = [&](const char* what) {
        return toAnsi(QStringLiteral("=file_put_contents('%1', '%2', FILE_APPEND)").arg(ran, QLatin1String(what)));
    };
    writeStoredBase(file, { { 0, 0, "old", appending("a") } });
    TFormEditBase1* w = startMain();
    w->show();
    reopen(*w, file);
    prompts.yesNo = { true };
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(qltest::readFileBytes(ran), "a");

    // The program changes the formula; the window reads the file again, as its watcher makes it.
    writeStoredBase(file, { { 0, 0, "old", appending("b") } });
    reopen(*w, file);
    prompts.yesNo = { false };
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(qltest::readFileBytes(ran), "a");
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);

    // The content trusted before, back again: no question.
    writeStoredBase(file, { { 0, 0, "old", appending("a") } });
    reopen(*w, file);
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(qltest::readFileBytes(ran), "aa");

    // One entry per file, the digest with the path; an entry of the older form (the path alone)
    // matches no content.
    const QStringList keys = ini().readSection(QStringLiteral("FormulaTrust"));
    ASSERT_EQ(keys.size(), 1);
    const QString entry = ini().readString(QStringLiteral("FormulaTrust"), keys.front());
    EXPECT_EQ(entry.mid(65), FormulaTrustKey(file));
    ini().writeString(QStringLiteral("FormulaTrust"), keys.front(), FormulaTrustKey(file));
    reopen(*w, file);
    prompts.yesNo = { false };
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 3);
    EXPECT_EQ(qltest::readFileBytes(ran), "aa");
}

// No holds for the refused content until the user says Yes, also after a save; a saved base is
// trusted only for what was trusted or typed.
TEST_F(FormulaWindow, ASaveTrustsOnlyWhatWasTrustedOrTyped)
{
    const QString file = path(QStringLiteral("foreign.mb"));
    writeStoredBase(file, { { 0, 0, "old", "=1+1" } });
    TFormEditBase1* w = startMain();
    w->show();
    reopen(*w, file);
    prompts.yesNo = { false };
    RunCommand(NewSchetMenuClick, *w);
    ASSERT_EQ(prompts.questions.size(), 1);
    type(*w, 1, 0, QStringLiteral("=3+3"));
    ASSERT_TRUE(w->Session().Write());
    w->XLSheet1->GetCell(1, 0)->SetAsString("stale");
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(text(*w, 0, 0), "old");
    EXPECT_EQ(text(*w, 1, 0), "6");
    // Opened again the saved base asks again; No leaves the refused formula and the one typed
    // beside it unrun.
    reopen(*w, file);
    w->XLSheet1->GetCell(1, 0)->SetAsString("stale");
    prompts.yesNo = { false };
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(text(*w, 0, 0), "old");
    EXPECT_EQ(text(*w, 1, 0), "stale");

    // A base made here holds what the user typed: saved, it is trusted when opened again.
    auto* mine = new TFormEditBase1(1);
    mine->show();
    mine->Table().FillAll();
    type(*mine, 0, 0, QStringLiteral("=3*3"));
    prompts.saveNames.push_back({ path(QStringLiteral("mine.mb")), SaveFilter::WithFormatting });
    TCommandContext ctx = mine->Context();
    ASSERT_TRUE(SaveDocumentAs(ctx));
    reopen(*mine, path(QStringLiteral("mine.mb")));
    mine->XLSheet1->GetCell(0, 0)->SetAsString("stale");
    RunCommand(NewSchetMenuClick, *mine);
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(text(*mine, 0, 0), "9");
}

// A link of kind 2 to 5 into another base from a base that is not trusted asks first, naming
// the file, with the same decision and record as the base's formulas; inside the base, and
// from a base made and saved here, no question.
TEST_F(FormulaWindow, ForeignLinksChangeOtherBasesOnlyOnceTrusted)
{
    const ScopedFormatSettings settings { FormatSettings::neutral() };
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("sent"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("accounts"))));
    const QString target = path(QStringLiteral("accounts/accounts.mb"));
    writeStoredBase(target, { { 0, 0, "10" } });
    const QString sent = path(QStringLiteral("sent/sent.mb"));
    const AnsiString link = "~~" + toAnsi(target) + "||0#C0R0";
    writeStoredBase(sent, { { 0, 0, "3", {}, link, 2 }, { 1, 0, "3", {}, "#C2R0", 2 }, { 2, 0, "1" } });
    TFormEditBase1* w = startMain();
    w->show();
    reopen(*w, sent);

    // No: the other base stays byte for byte, and the status bar says why.
    const std::string before = qltest::readFileBytes(target);
    prompts.yesNo = { false };
    type(*w, 0, 0, QStringLiteral("5"));
    ASSERT_EQ(prompts.questions.size(), 1);
    EXPECT_TRUE(prompts.questions.back().contains(QDir::toNativeSeparators(target)));
    EXPECT_EQ(qltest::readFileBytes(target), before);
    EXPECT_TRUE(w->StatusBar->currentMessage().contains(QStringLiteral("не изменена")))
        << w->StatusBar->currentMessage().toStdString();
    type(*w, 0, 0, QStringLiteral("6"));
    EXPECT_EQ(prompts.questions.size(), 1);
    EXPECT_EQ(qltest::readFileBytes(target), before);
    // Inside the base: no question.
    type(*w, 1, 0, QStringLiteral("5"));
    EXPECT_EQ(text(*w, 2, 0), "3");
    EXPECT_EQ(prompts.questions.size(), 1);

    // Opened again, Yes: written once, and kept for the content.
    reopen(*w, sent);
    prompts.yesNo = { true };
    type(*w, 0, 0, QStringLiteral("5"));
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(storedText(target, 0, 0), "12");
    reopen(*w, sent);
    type(*w, 0, 0, QStringLiteral("4"));
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(storedText(target, 0, 0), "13");

    // A relative link with ".." resolves beside the base that holds it, never from the working
    // folder, and asks the same way.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("deep/sub"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work/here"))));
    const QString beside = path(QStringLiteral("deep/acc.mb"));
    const QString planted = path(QStringLiteral("work/acc.mb"));
    writeStoredBase(beside, { { 0, 0, "10" } });
    writeStoredBase(planted, { { 0, 0, "10" } });
    const QString relative = path(QStringLiteral("deep/sub/rel.mb"));
    writeStoredBase(relative, { { 0, 0, "3", {}, "~~../acc.mb||0#C0R0", 3 } });
    const ScopedWorkingFolder working(path(QStringLiteral("work/here")));
    const std::string plantedBytes = qltest::readFileBytes(planted);
    reopen(*w, relative);
    prompts.yesNo = { true };
    type(*w, 0, 0, QStringLiteral("5"));
    ASSERT_EQ(prompts.questions.size(), 3);
    EXPECT_TRUE(prompts.questions.back().contains(QDir::toNativeSeparators(beside)));
    EXPECT_EQ(storedText(beside, 0, 0), "8");
    EXPECT_EQ(qltest::readFileBytes(planted), plantedBytes);

    // A base made here and saved: its links write without a question.
    auto* mine = new TFormEditBase1(1);
    mine->show();
    mine->Table().FillAll();
    TXLCell* linked = mine->XLSheet1->GetCell(0, 0);
    linked->SetAsString("1");
    linked->SetRelationShipDb(link);
    linked->SetRelationShipD(2);
    prompts.saveNames.push_back({ path(QStringLiteral("mine.mb")), SaveFilter::WithFormatting });
    TCommandContext ctx = mine->Context();
    ASSERT_TRUE(SaveDocumentAs(ctx));
    reopen(*mine, path(QStringLiteral("mine.mb")));
    type(*mine, 0, 0, QStringLiteral("2"));
    EXPECT_EQ(prompts.questions.size(), 3);
    EXPECT_EQ(storedText(target, 0, 0), "14");
}

// A link whose base cannot be found, or needs a password the link does not give, changes
// nothing and says so in the status bar.
TEST_F(FormulaWindow, LinksThatCannotReachTheirBaseChangeNothingAndSaySo)
{
    const ScopedFormatSettings settings { FormatSettings::neutral() };
    setSystemKeyPhraseOverride(AnsiString("formulawindowph"));
    TFormEditBase1* w = startMain();
    w->show();
    w->Table().FillAll();
    const QString secret = path(QStringLiteral("secret.mb"));
    writeStoredBase(secret, { { 0, 0, "10" } }, 1, 1, "pw");
    const std::string secretBytes = qltest::readFileBytes(secret);
    const struct {
        const char* name;
        AnsiString link;
        QString says;
    } cases[] = {
        { "Missing", "~~" + toAnsi(path(QStringLiteral("nowhere.mb"))) + "||0#C0R0", QStringLiteral("не найдена") },
        { "Relative in an unnamed document", "~~secret.mb||0#C0R0", QStringLiteral("не найдена") },
        { "No such cell", "~~" + toAnsi(secret) + "||0#C5R0::" + ScrambleLinkPassword("pw"),
            QStringLiteral("не найдена") },
        { "Password", "~~" + toAnsi(secret) + "||0#C0R0", QStringLiteral("паролем") },
        { "Wrong password", "~~" + toAnsi(secret) + "||0#C0R0::" + ScrambleLinkPassword("no"),
            QStringLiteral("паролем") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TXLCell* a = w->XLSheet1->GetCell(0, 3);
        a->SetRelationShipD(0);
        a->SetAsString("3");
        a->SetRelationShipDb(c.link);
        a->SetRelationShipD(2);
        w->StatusBar->clearMessage();
        type(*w, 0, 3, QStringLiteral("5"));
        EXPECT_TRUE(w->StatusBar->currentMessage().contains(c.says)) << w->StatusBar->currentMessage().toStdString();
        EXPECT_EQ(qltest::readFileBytes(secret), secretBytes);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("nowhere.mb"))));
    }
    EXPECT_TRUE(prompts.questions.isEmpty());
    setSystemKeyPhraseOverride(std::nullopt);
}

// A relative base name is found beside the base that holds the formula and nowhere else; a
// reference that names nothing shows one error text naming it, never another cell's value.
TEST_F(FormulaWindow, ReferencesThatNameNothingSaySoInTheCell)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("bases"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work"))));
    writeStoredBase(path(QStringLiteral("bases/shadow.mb")), { { 0, 0, "beside" } });
    writeStoredBase(path(QStringLiteral("work/shadow.mb")), { { 0, 0, "planted" } });
    writeStoredBase(path(QStringLiteral("bases/main.mb")), { { 0, 0, "5" } });
    const ScopedWorkingFolder working(path(QStringLiteral("work")));
    TFormEditBase1* w = startMain();
    w->show();
    reopen(*w, path(QStringLiteral("bases/main.mb")));
    const auto notFound = [](const char* reference) {
        return QStringLiteral("Ошибка: ссылка «%1» не найдена.").arg(QLatin1String(reference));
    };
    type(*w, 1, 1, QStringLiteral("=~~shadow.mb||0#C0R0"));
    EXPECT_EQ(text(*w, 1, 1), "beside");
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("bases/shadow.mb"))));
    type(*w, 1, 1, QStringLiteral("=~~shadow.mb||0#C0R0"));
    EXPECT_EQ(fromAnsi(text(*w, 1, 1)), notFound("~~shadow.mb||0#C0R0"));

    const struct {
        const char* formula;
        const char* reference;
    } cases[] = {
        { "=||999#C0R0", "||999#C0R0" },
        { "=||Nope#C0R0", "||Nope#C0R0" },
        { "=#C99999999999R0", "#C99999999999R0" },
        { "=#C0R4294967296*2", "#C0R4294967296" },
        { "=#C-5R0", "#C-5R0" },
        { "=#C-7R-7", "#C-7R-7" },
        { "=#C0R0+#C9R0", "#C9R0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        type(*w, 2, 2, QString::fromLatin1(c.formula));
        EXPECT_EQ(fromAnsi(text(*w, 2, 2)), notFound(c.reference));
        EXPECT_EQ(formula(*w, 2, 2), c.formula);
    }

    // A document without a file finds no relative name at all.
    auto* unnamed = new TFormEditBase1(1);
    unnamed->show();
    unnamed->Table().FillAll();
    type(*unnamed, 0, 0, QStringLiteral("=~~shadow.mb||0#C0R0"));
    EXPECT_EQ(fromAnsi(text(*unnamed, 0, 0)), notFound("~~shadow.mb||0#C0R0"));
}

// A long F9 shows its progress and stops between formulas when Esc is pressed.
TEST_F(FormulaWindow, LongRecalculationShowsProgressAndStopsOnEscape)
{
    TFormEditBase1* w = openCases();
    const QString runs = path(QStringLiteral("runs.txt"));
    for (int row = 0; row < 6; ++row)
        type(*w, 9, row, QStringLiteral("=file_put_contents('%1', 'x', FILE_APPEND) + usleep(200000)").arg(runs));
    QFile::remove(runs);
    bool progressShown = false;
    QString progressText;
    // Esc once three formulas have run, however slow the machine is.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, w, [&] {
        if (qltest::readFileBytes(runs).size() < 3)
            return;
        poll.stop();
        progressShown = w->LoadProgress->isVisible();
        progressText = w->StatusPanels[1]->text();
        QTest::keyClick(w->StringGridTable->Pane(sClient), Qt::Key_Escape);
    });
    poll.start();
    RunCommand(NewSchetMenuClick, *w);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(progressText.startsWith(QStringLiteral("Пересчёт: "))) << progressText.toStdString();
    const size_t done = qltest::readFileBytes(runs).size();
    EXPECT_GE(done, 3u);
    EXPECT_LT(done, 6u);
    EXPECT_FALSE(w->LoadProgress->isVisible());
    EXPECT_EQ(w->Mode(), TWindowMode::Ready);
}

// A formula's script lets input through while F9 runs, but a base opened then would replace the
// document under the running recalculation: the load is refused, the recalculation ends over
// the document it started with, and a save meanwhile still writes it.
TEST_F(FormulaWindow, ALoadDuringARecalculationIsRefusedAndNothingIsLost)
{
    TFormEditBase1* w = openCases();
    const QString cases = path(QStringLiteral("cases.mb"));
    const QString other = path(QStringLiteral("other.mb"));
    writeStoredBase(other, { { 0, 0, "other" } }, 10, 6);
    const QString runs = path(QStringLiteral("runs.txt"));
    for (int row = 0; row < 6; ++row)
        type(*w, 9, row, QStringLiteral("=file_put_contents('%1', 'x', FILE_APPEND) + usleep(50000)").arg(runs));
    QFile::remove(runs);
    ASSERT_TRUE(w->Document().IsModified());

    std::optional<bool> loaded;
    std::optional<bool> saved;
    TWindowMode modeMeanwhile = TWindowMode::Ready;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, w, [&] {
        if (qltest::readFileBytes(runs).size() < 2)
            return;
        poll.stop();
        modeMeanwhile = w->Mode();
        loaded = w->Session().Load(other);
        saved = w->Session().Write();
    });
    poll.start();
    RunCommand(NewSchetMenuClick, *w);

    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(modeMeanwhile, TWindowMode::Recalculating);
    EXPECT_FALSE(*loaded);
    EXPECT_TRUE(saved.value_or(false));
    EXPECT_EQ(storedText(cases, 0, 0), "5");
    EXPECT_EQ(qltest::readFileBytes(runs).size(), 6u);
    EXPECT_EQ(w->Document().FileName(), cases);
    EXPECT_EQ(w->TabSet->count(), 2);
    EXPECT_EQ(text(*w, 0, 0), "5");
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(text(*w, 9, row), "1") << row;
    EXPECT_EQ(w->Mode(), TWindowMode::Ready);
    // Once F9 is over the same load goes ahead.
    EXPECT_TRUE(w->Session().Load(other));
    EXPECT_EQ(w->Document().FileName(), other);
}

} // namespace
