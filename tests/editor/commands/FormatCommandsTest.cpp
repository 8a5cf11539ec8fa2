// The cell formatting commands of the editor window: which of them record an undo step, which act
// only on the client section, what they write into the cells, and what the selection handler
// shows of the selection.
#include "EditorSandbox.h"
#include "UndoCommands.h"

#include "ColorToolButton.h"
#include "FontSelectorDelegate.h"
#include "FormatCommand.h"
#include "FormatCommands.h"
#include "FormatPrompts.h"
#include "HyperlinkPasteForm.h"

#include "XLCell.h"
#include "XLCellDesigner.h"
#include "XLColorBox.h"
#include "XLGrids.h"
#include "XLPictures.h"
#include "XLPopupPanel.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <functional>

using namespace ql;
using namespace ql::kelmo;

namespace {

// What the formatting commands asked and what the test answers.
struct FakeFormatPrompts {
    // Stands in for the cell format dialog. It receives the range the command passes and returns
    // the dialog's answer; the default leaves the range alone and answers false. make() reads this
    // member through this at call time, so a test may assign a new one between commands.
    std::function<bool(TXLProRange*)> designCells = [](TXLProRange*) { return false; };
    // File name that OpenPicture hands back, whatever starting path the command offers; it stays
    // empty unless a test sets it.
    QString pictureFile;
    // When set, ChooseColour writes it into the caller's colour and answers true; otherwise the
    // caller's colour is left as it was.
    std::optional<TColor> colour; // nullopt: Cancel
    std::optional<std::pair<QString, QString>> hyperlink; // url, text; nullopt: Cancel
    // Recorded before the answer is applied, so it holds the url and text the command passed in,
    // even when the answer is Cancel.
    std::pair<QString, QString> hyperlinkShown; // what the dialog opened with
    // Returned by OpenLinkTarget; an empty value is what the browse test uses for a cancelled
    // browse.
    QString linkTarget;
    // Counts DesignCells calls; tests reset it by hand because the fixture keeps it across the
    // cases of one test.
    int designCalls = 0;

    // The callbacks capture this, so this object must outlive the installed prompts; the fixture
    // holds it as a member and puts the real dialogs back in TearDown.
    FormatPrompts make()
    {
        FormatPrompts p;
        p.DesignCells = [this](QWidget*, TXLProRange* range) {
            ++designCalls;
            return designCells(range);
        };
        p.OpenPicture = [this](QWidget*, const QString&) { return pictureFile; };
        // c is written only on a choice, so on Cancel the command keeps the value it passed in.
        p.ChooseColour = [this](QWidget*, TColor& c) {
            if (!colour)
                return false;
            c = *colour;
            return true;
        };
        p.EditHyperlink = [this](QWidget*, QString& url, QString& text) {
            hyperlinkShown = { url, text };
            if (!hyperlink)
                return false;
            url = hyperlink->first;
            text = hyperlink->second;
            return true;
        };
        p.OpenLinkTarget = [this](QWidget*) { return linkTarget; };
        return p;
    }
};

class FormatCommandsTest : public EditorSandbox {
public:
    // The sandbox is set up first, then the fake prompts are installed, so the formatting commands
    // ask this fixture instead of opening their dialogs.
    void SetUp() override
    {
        EditorSandbox::SetUp();
        SetFormatPrompts(format.make());
    }
    void TearDown() override
    {
        // The real dialogs go back before the sandbox is torn down, so no later test is left with
        // callbacks that point into this fixture's format member.
        SetFormatPrompts(FormatPrompts::Dialogs());
        EditorSandbox::TearDown();
    }

    // The main window with its first cells filled from the table, as a user's clicks fill them:
    // what a test writes into a cell not filled yet would be replaced by the first command.
    TFormEditBase1* open()
    {
        TFormEditBase1* w = startMain();
        // The filled block starts at the sheet's top-left cell and reaches past every coordinate
        // these tests select or read.
        w->Table().FillRange(TXLRect(0, 0, 12, 12));
        return w;
    }

    // Selects client cells (sheet coordinates, right and bottom exclusive).
    static void select(TFormEditBase1* w, const TXLRect& cells)
    {
        // The current cell moves to the range's top-left before the client pane's selection is
        // set, so the two agree; e.g. TXLRect(1, 1, 4, 4) makes (1, 1) current and selects columns
        // and rows 1 to 3.
        w->StringGridTable->SetCurCell(QPoint(cells.Left, cells.Top));
        w->StringGridTable->Pane(sClient)->Selection()->SetRect(cells);
    }

    // Clicks a tool button or menu item; a toggle button ends up down or up as asked.
    static void press(TFormEditBase1* w, const char* name, bool down = true)
    {
        QAction* item = w->Action(QString::fromLatin1(name));
        // A missing action ends only press, with a failure that names it; the calling test goes
        // on.
        ASSERT_NE(item, nullptr) << name;
        // A checkable action is first put in the opposite state, so trigger() toggles it to the
        // one asked for: for down it is unchecked, then checked by the trigger. The result thus
        // does not depend on what the selection handler last showed.
        if (item->isCheckable())
            item->setChecked(!down);
        item->trigger();
    }

    // Writes the whole sheet into memory; two snapshots are compared to tell whether a command
    // changed anything at all, formatting included.
    static QByteArray sheetBytes(TFormEditBase1* w)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        w->XLSheet1->WriteData(buffer);
        return bytes;
    }

    // Reads one side's line from the stored cell rather than the view, so checks see what the
    // command wrote into the model.
    static TXLLine line(TFormEditBase1* w, int col, int row, TXLSide side)
    {
        return w->XLSheet1->GetCell(col, row)->GetLine(side);
    }

    // Saves image as PNG under the sandbox path and returns the full name, for the fake file
    // dialog or a direct load; a failed save is a test failure, but the name is returned anyway.
    QString writePicture(const QString& name, const QImage& image)
    {
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }

    // A 4 by 2 image: columns 0 and 1 have the left colour, columns 2 and 3 the right one, so
    // pixel (0, 0) is left and (3, 1) is right, the two pixels the transparency test reads.
    static QImage twoColourImage(QColor left, QColor right)
    {
        QImage image(4, 2, QImage::Format_RGB32);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                image.setPixelColor(x, y, x < 2 ? left : right);
        return image;
    }

    // Lives as long as the fixture; SetUp installs its callbacks, and tests change its fields
    // between commands.
    FakeFormatPrompts format;
};

// Every command of the formatting bars and menus, under each sector the selection can last have
// changed in, and in a read-only document: does it record an undo step, does it change the cells.
TEST_F(FormatCommandsTest, EveryCommandKeepsItsUndoAndClientOnlyFlags)
{
    // One row of the table: prepare sets up the sheet before the selection, run triggers the
    // command, undo tells whether it records an undo step, clientOnly whether it does nothing
    // outside the client section, and changes whether its result shows in the sheet bytes.
    struct Command {
        const char* name;
        std::function<void(FormatCommandsTest&, TFormEditBase1*)> prepare; // before the selection is made
        std::function<void(TFormEditBase1*)> run;
        bool undo;
        bool clientOnly;
        bool changes = true; // the default cells differ from what it writes
    };
    // Returns a runner that presses the named action; the inner lambda copies name and down
    // because it is called after this one has returned.
    const auto pressing
        = [](const char* name, bool down = true) { return [name, down](TFormEditBase1* w) { press(w, name, down); }; };
    const auto nothing = [](FormatCommandsTest&, TFormEditBase1*) {};
    // Puts lines on the cells of the block before the selection, so the commands that remove lines
    // or raise a side button have something to remove.
    const auto allLines = [](FormatCommandsTest&, TFormEditBase1* w) {
        TXLProRange range(nullptr, w->XLSheet1->Section(sClient), TXLRect(1, 1, 4, 4));
        range.SetLines(TXLSides::FromBits(255), XLLine(clBlack, 1));
    };
    // Merges a block inside the later selection TXLRect(1, 1, 4, 4), so the split commands find a
    // merged range.
    const auto mergedInside
        = [](FormatCommandsTest&, TFormEditBase1* w) { w->XLSheet1->Section(sClient)->Merge(TXLRect(1, 1, 3, 2)); };
    // Gives the fake file dialog a real PNG, so the picture commands load a picture instead of
    // failing on an empty name.
    const auto pictureFile = [](FormatCommandsTest& t, TFormEditBase1*) {
        t.format.pictureFile = t.writePicture(QStringLiteral("p.png"), twoColourImage(Qt::white, Qt::blue));
    };
    // Makes (1, 1) a picture cell with a red background and a picture whose left half is red, so
    // the transparency command finds a picture cell with pixels of the cell's colour.
    const auto pictureCell = [](FormatCommandsTest& t, TFormEditBase1* w) {
        w->XLSheet1->SetCellClass(1, 1, &XLCellClasses::TXLCPicture);
        // The cast checks that SetCellClass really left a picture cell at (1, 1); a failed ASSERT
        // ends only this lambda.
        auto* cell = dynamic_cast<TXLCPicture*>(w->XLSheet1->GetCell(1, 1));
        ASSERT_NE(cell, nullptr);
        cell->SetColor(clRed);
        ASSERT_TRUE(
            cell->Picture().LoadFromFile(t.writePicture(QStringLiteral("q.png"), twoColourImage(Qt::red, Qt::blue))));
    };
    // Sets the palette tag as the colour buttons do, then runs the palette's click handler
    // directly. Judging by the table rows, tag 0 goes to the border colour, which records no undo
    // step and leaves the cell bytes alone, while 1 and 2 colour the text and the cells.
    const auto chooseColour = [](int tag) {
        return [tag](TFormEditBase1* w) {
            w->FPaletteTag = tag;
            w->Colors->SetActiveColor(clRed);
            RunCommand(ColorsClick, *w);
        };
    };
    // BLeft and BTop write what fresh cells already have, so they change no bytes; the split and
    // line-removal rows get a prepare step so they have something to act on.
    const std::vector<Command> commands = {
        { "FontSelector", nothing,
            [](TFormEditBase1* w) {
                // Takes whichever of the first two entries is not current, so the font name really
                // changes.
                const int other = w->FontSelector->currentIndex() == 0 ? 1 : 0;
                w->FontSelector->setCurrentIndex(other);
                RunCommand(FontSelectorClick, *w);
            },
            true, false },
        { "SizeSelector", nothing,
            [](TFormEditBase1* w) {
                // Not a number: the size falls back to 10, as the size test below shows. The table
                // expects a change in the cells from this handler, but no undo step.
                w->SizeSelector->setCurrentText(QStringLiteral("abc"));
                RunCommand(SizeSelectorClick, *w);
            },
            false, false },
        { "BBold", nothing, pressing("BBold"), true, false },
        { "BItalic", nothing, pressing("BItalic"), true, false },
        { "BUnderline", nothing, pressing("BUnderline"), true, false },
        { "BLeft", nothing, pressing("BLeft"), true, false, false },
        { "BCenter", nothing, pressing("BCenter"), true, false },
        { "BRight", nothing, pressing("BRight"), true, false },
        { "BTop", nothing, pressing("BTop"), true, false, false },
        { "BVCenter", nothing, pressing("BVCenter"), true, false },
        { "BBottom", nothing, pressing("BBottom"), true, false },
        { "BProtect", nothing, pressing("BProtect"), true, false },
        { "BMerge", nothing, pressing("BMerge"), true, true },
        { "MergeCells1", nothing, pressing("MergeCells1"), true, true },
        { "BMergeLines", nothing, pressing("BMergeLines"), true, true },
        { "BSplit", mergedInside, pressing("BSplit"), true, true },
        { "SplitCells1", mergedInside, pressing("SplitCells1"), true, true },
        { "FormatMenu", nothing, pressing("FormatMenu"), true, true },
        { "Properties1", nothing, pressing("Properties1"), true, true },
        { "BRemoveBorders", allLines, pressing("BRemoveBorders"), true, true },
        { "BAllBorders", nothing, pressing("BAllBorders"), true, true },
        { "BFrameBorders", nothing, pressing("BFrameBorders"), true, true },
        { "BInsideBorders", nothing, pressing("BInsideBorders"), true, true },
        { "BLeftBorder", nothing, pressing("BLeftBorder"), true, true },
        { "BTopBorder", nothing, pressing("BTopBorder"), true, true },
        { "BRightBorder", nothing, pressing("BRightBorder"), true, true },
        { "BBottomBorder", nothing, pressing("BBottomBorder"), true, true },
        { "BBias1Border", nothing, pressing("BBias1Border"), true, true },
        { "BBias2Border", nothing, pressing("BBias2Border"), true, true },
        { "BLeftBorder up", allLines, pressing("BLeftBorder", false), true, true },
        { "border colour chosen", nothing, chooseColour(0), false, false, false },
        { "text colour chosen", nothing, chooseColour(1), true, false },
        { "cell colour chosen", nothing, chooseColour(2), true, false },
        { "PictMenu", pictureFile, pressing("PictMenu"), true, false },
        { "PictPopup", pictureFile, pressing("PictPopup"), true, false },
        { "TransPictPopup", pictureCell, pressing("TransPictPopup"), true, false },
        { "HyperLinkMenu", nothing, pressing("HyperLinkMenu"), true, false },
        { "LinkTool", nothing, pressing("LinkTool"), true, false },
    };
    // Each command that opens the format dialog gets one that paints the range red and answers
    // true, so FormatMenu and Properties1 change the cells.
    format.designCells = [](TXLProRange* range) {
        range->SetColor(clRed);
        return true;
    };
    // Each hyperlink command gets an answer instead of Cancel.
    format.hyperlink = std::make_pair(QStringLiteral("https://example.org"), QStringLiteral("Пример"));

    // Client keeps the selection as made; Rows, Cols and Title tell the window the selection last
    // changed in that sector; ReadOnly keeps the client selection but shows the document as
    // read-only.
    enum class Situation { Client, Rows, Cols, Title, ReadOnly };
    for (const Command& c : commands) {
        for (Situation situation :
            { Situation::Client, Situation::Rows, Situation::Cols, Situation::Title, Situation::ReadOnly }) {
            SCOPED_TRACE(::testing::Message() << c.name << " situation " << int(situation));
            // Each combination gets a fresh window, so no state carries over from an earlier
            // command; the window is deleted at the end of the pass.
            TFormEditBase1* w = open();
            // Written before prepare and before the snapshot, so it is part of the state that the
            // command must change, or leave alone.
            w->XLSheet1->SetCellValue(1, 1, Variant::fromString(QStringLiteral("текст")));
            c.prepare(*this, w);
            select(w, TXLRect(1, 1, 4, 4));
            if (situation == Situation::Rows)
                w->UpdateSelProps(w->StringGridTable, sRows);
            else if (situation == Situation::Cols)
                w->UpdateSelProps(w->StringGridTable, sCols);
            else if (situation == Situation::Title)
                w->UpdateSelProps(w->StringGridTable, sTitle);
            else if (situation == Situation::ReadOnly)
                w->ShowReadOnlyState(true);
            // The undo history is cleared after all preparation, so an undo index of 0 or more
            // afterwards can only come from the command itself; the snapshot is likewise taken
            // after preparation.
            w->Table().ClearUndo();
            const QByteArray before = sheetBytes(w);

            c.run(w);

            // In the client every command acts; a command not limited to the client also acts
            // after a header sector, and none acts in a read-only document. E.g. BBold under Rows:
            // acts, so an undo step and a change are expected; BMerge under Rows: neither.
            const bool acts = situation == Situation::Client || (!c.clientOnly && situation != Situation::ReadOnly);
            // The index is -1 with nothing recorded, as the dialog test below expects, so 0 or
            // more means at least one step.
            EXPECT_EQ(w->Table().Undo().Undo.Index >= 0, acts && c.undo);
            EXPECT_EQ(sheetBytes(w) != before, acts && c.changes);
            EXPECT_EQ(w->XLSheet1->CheckConsistency(), "");
            // The window is deleted by hand, and settle() lets its pending events run before the
            // next pass opens another.
            delete w;
            settle();
        }
    }
}

TEST_F(FormatCommandsTest, AllAndInnerBordersOnThreeByThreeReadBackThroughTheModel)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 4, 4));
    // Every cell of the 3 by 3 block gets all four straight sides in the current border line,
    // black and 1 wide by default, and no diagonals.
    press(w, "BAllBorders");
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(::testing::Message() << "all, cell " << col << "," << row);
            for (TXLSide side : { sLeft, sTop, sRight, sBottom })
                EXPECT_EQ(line(w, col, row, side), XLLine(clBlack, 1)) << int(side);
            for (TXLSide side : { sBias1, sBias2 })
                EXPECT_EQ(line(w, col, row, side).Width, 0) << int(side);
        }

    // The inner command replaces the result: a side stays only where it faces another cell of the
    // block. E.g. cell (1, 2) keeps its right, top and bottom lines but loses its left one, which
    // lies on the frame.
    press(w, "BInsideBorders");
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(::testing::Message() << "inner, cell " << col << "," << row);
            EXPECT_EQ(line(w, col, row, sLeft).Width, col > 1 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sRight).Width, col < 3 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sTop).Width, row > 1 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sBottom).Width, row < 3 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sBias1).Width, 0);
        }
    // The cells around the range keep no line of the range's frame.
    EXPECT_EQ(line(w, 0, 2, sRight).Width, 0);
    EXPECT_EQ(line(w, 2, 4, sTop).Width, 0);

    // The frame command is the other half: only sides on the block's edge. E.g. the middle cell
    // (2, 2) ends with no line at all, and corner (1, 1) with left and top.
    press(w, "BFrameBorders");
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(::testing::Message() << "frame, cell " << col << "," << row);
            EXPECT_EQ(line(w, col, row, sLeft).Width, col == 1 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sRight).Width, col == 3 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sTop).Width, row == 1 ? 1 : 0);
            EXPECT_EQ(line(w, col, row, sBottom).Width, row == 3 ? 1 : 0);
        }

    // Removal clears every side, diagonals included; the loop walks every side value from sLeft to
    // sBias2.
    press(w, "BRemoveBorders");
    for (int col = 1; col <= 3; ++col)
        for (int row = 1; row <= 3; ++row)
            for (int side = sLeft; side <= sBias2; ++side)
                EXPECT_EQ(line(w, col, row, TXLSide(side)).Width, 0) << col << "," << row << " side " << side;
    EXPECT_EQ(w->XLSheet1->CheckConsistency(), "");
}

TEST_F(FormatCommandsTest, BorderButtonsDrawInThePickedColourAndSideButtonsFollowTheSelection)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 4, 4));
    // Before a colour is picked, the border line is black and 1 wide.
    EXPECT_EQ(w->CurrentBorderLine, XLLine(clBlack, 1));
    // Tag 0 sends the palette click to the border colour: the button takes blue, and later border
    // commands draw blue, still 1 wide.
    w->FPaletteTag = 0;
    w->Colors->SetActiveColor(clBlue);
    RunCommand(ColorsClick, *w);
    EXPECT_EQ(w->BBorderColor->Color(), clBlue);
    press(w, "BAllBorders");
    EXPECT_EQ(line(w, 2, 2, sTop), XLLine(clBlue, 1));

    // Up removes the left line of the selected cells; the others stay.
    select(w, TXLRect(2, 2, 3, 3));
    // After all borders, the single cell (2, 2) has a left line, so the handler shows that button
    // down.
    EXPECT_TRUE(w->Action(QStringLiteral("BLeftBorder"))->isChecked());
    press(w, "BLeftBorder", false);
    EXPECT_EQ(line(w, 2, 2, sLeft).Width, 0);
    EXPECT_EQ(line(w, 2, 2, sTop), XLLine(clBlue, 1));
    press(w, "BBias1Border");
    // The action's Tag property holds the side it draws, so the check reads the line through that
    // side instead of naming it.
    EXPECT_EQ(line(w, 2, 2, TXLSide(w->Action(QStringLiteral("BBias1Border"))->property("Tag").toInt())).Width, 1);

    // The side buttons show the lines of the selection, and are all up outside the client.
    select(w, TXLRect(3, 3, 4, 4));
    // Selecting another cell and coming back makes the handler read the buttons again from (2, 2):
    // left gone, top and bottom still there, colour still blue.
    select(w, TXLRect(2, 2, 3, 3));
    EXPECT_FALSE(w->Action(QStringLiteral("BLeftBorder"))->isChecked());
    EXPECT_TRUE(w->Action(QStringLiteral("BTopBorder"))->isChecked());
    EXPECT_TRUE(w->Action(QStringLiteral("BBottomBorder"))->isChecked());
    EXPECT_EQ(w->BBorderColor->Color(), clBlue);
    // A selection reported in the rows sector raises every side button, whatever the client cells
    // hold.
    w->UpdateSelProps(w->StringGridTable, sRows);
    for (const char* name :
        { "BLeftBorder", "BTopBorder", "BRightBorder", "BBottomBorder", "BBias1Border", "BBias2Border" })
        EXPECT_FALSE(w->Action(QString::fromLatin1(name))->isChecked()) << name;
}

// The window after the border buttons, as the user sees it: the grid's lines of the range.
TEST_F(FormatCommandsTest, BordersShowInThePaintedWindow)
{
    TFormEditBase1* w = open();
    // A fixed column width makes each column's pixel offset a plain multiple of it in the checks
    // below.
    w->XLSheet1->SetColDefWidth(60);
    w->resize(900, 600);
    w->show();
    w->StringGridTable->SetCurCell(QPoint(0, 0));
    w->Panel3->hide();
    // Lets the window lay itself out and paint before any command runs.
    QApplication::processEvents();
    select(w, TXLRect(1, 1, 4, 4));
    press(w, "BAllBorders");
    select(w, TXLRect(5, 1, 8, 4));
    press(w, "BInsideBorders");
    w->StringGridTable->SetCurCell(QPoint(0, 6));
    QApplication::processEvents();
    const QImage shot = w->grab().toImage();
    // The picture is saved to the test output folder for a look; nothing reads it back.
    shot.save(QStringLiteral(QL_TEST_OUTPUT_DIR "/format-borders.png"));

    // The client pane's picture: black pixels along the drawn lines, none where the inner
    // command removed the frame.
    TXLView* pane = w->StringGridTable->Pane(sClient);
    // The client pane itself is grabbed, so its pixels start at its own top-left corner, where
    // column 0 and row 0 begin.
    const QImage grid = pane->grab().toImage();
    // Counts exactly black pixels on row y, from x0 up to but not including x1.
    const auto blackRun = [&](int x0, int x1, int y) {
        int black = 0;
        for (int x = x0; x < x1; ++x)
            black += grid.pixelColor(x, y) == QColor(Qt::black);
        return black;
    };
    const int width = w->XLSheet1->ColDefWidth();
    const int height = w->XLSheet1->RowDefHeight();
    // Black pixels on the line at y (give or take one) inside column col, away from its ends.
    const auto lineAt = [&](int col, int y) {
        // Three rows are summed, so a line drawn one pixel off still counts. With columns 60 wide,
        // one column's full line gives at least 52 hits: the width less the 4 pixels skipped at
        // each end.
        int hits = 0;
        for (int dy = -1; dy <= 1; ++dy)
            hits += blackRun(col * width + 4, (col + 1) * width - 4, y + dy);
        return hits;
    };
    // Both ranges lie at (1..3, 1..3) and (5..7, 1..3) from the pane's top-left cell (0, 0).
    const int frameTop = height; // the top edge of row 1
    // E.g. with rows h high, row 1 starts at y = h and row 2 at 2h, where the line between them
    // lies.
    const int innerTop = 2 * height; // the line between rows 1 and 2
    for (int col : { 1, 2, 3 }) {
        EXPECT_GE(lineAt(col, frameTop), width - 8) << "all borders: the top line over column " << col;
        EXPECT_GE(lineAt(col, innerTop), width - 8) << "all borders: the inner line under column " << col;
    }
    for (int col : { 5, 6, 7 }) {
        // The inner command dropped the frame, so not one black pixel may lie near the top edge
        // over these columns.
        EXPECT_EQ(lineAt(col, frameTop), 0) << "inner borders: no top line over column " << col;
        EXPECT_GE(lineAt(col, innerTop), width - 8) << "inner borders: the inner line under column " << col;
    }
}

TEST_F(FormatCommandsTest, SelectionHandlerShowsTheSelection)
{
    TFormEditBase1* w = open();
    TXLCell* cell = w->XLSheet1->GetCell(2, 3);
    cell->SetAsStringText(QStringLiteral("abc"));
    TFont* font = cell->GetFont();
    // Lower case, while the font box lists the family as "Arial"; the check below expects the box
    // to find it all the same.
    font->SetName("arial");
    font->SetSize(14);
    font->SetStyle({ fsBold, fsUnderline });
    font->SetColor(clGreen);
    cell->SetHorzAlign(haCenter);
    cell->SetVertAlign(vaBottom);
    cell->SetStyles({ csProtect });
    cell->SetColor(clYellow);
    cell->SetLine(sLeft, XLLine(clRed, 2));
    // Marks the document changed, which the first status panel shows.
    w->Document().SetModified(true);

    // A one-cell selection on (2, 3), so the handler shows that cell's format.
    select(w, TXLRect(2, 3, 3, 4));
    const auto down = [&](const char* name) { return w->Action(QString::fromLatin1(name))->isChecked(); };
    EXPECT_TRUE(down("BBold"));
    EXPECT_FALSE(down("BItalic"));
    EXPECT_TRUE(down("BUnderline"));
    EXPECT_EQ(w->SizeSelector->currentText(), QStringLiteral("14"));
    // Qt::MatchFixedString compares without case, so this finds the list entry however it is
    // spelt.
    const int arial = w->FontSelector->findText(QStringLiteral("Arial"), Qt::MatchFixedString);
    EXPECT_EQ(w->FontSelector->currentIndex(), arial) << "the name is found without regard to case";
    EXPECT_FALSE(down("BLeft"));
    EXPECT_TRUE(down("BCenter"));
    EXPECT_FALSE(down("BRight"));
    EXPECT_FALSE(down("BTop"));
    EXPECT_FALSE(down("BVCenter"));
    EXPECT_TRUE(down("BBottom"));
    EXPECT_TRUE(down("BProtect"));
    // The red left line puts the left-border button down and gives the border colour button red.
    EXPECT_TRUE(down("BLeftBorder"));
    EXPECT_FALSE(down("BTopBorder"));
    EXPECT_EQ(w->BTextColor->Color(), clGreen);
    EXPECT_EQ(w->BCellColor->Color(), clYellow);
    EXPECT_EQ(w->BBorderColor->Color(), clRed);
    EXPECT_EQ(w->StatusPanels[0]->text(), QStringLiteral("Изменён"));
    // The second panel shows the current cell with column then row: C2R3 for (2, 3).
    EXPECT_EQ(w->StatusPanels[1]->text(), QStringLiteral("  C2R3"));
    EXPECT_EQ(w->StatusPanels[2]->text(), QStringLiteral("abc"));

    // One cell: nothing to merge or split.
    const auto enabled = [&](const char* name) { return w->Action(QString::fromLatin1(name))->isEnabled(); };
    const auto visible = [&](const char* name) { return w->Action(QString::fromLatin1(name))->isVisible(); };
    EXPECT_FALSE(enabled("BMerge"));
    EXPECT_FALSE(enabled("BSplit"));
    EXPECT_FALSE(enabled("BMergeLines"));
    EXPECT_FALSE(visible("MergeCells1"));
    EXPECT_FALSE(visible("SplitCells1"));
    // A range: merge; a range holding a merged range: split too.
    select(w, TXLRect(1, 1, 3, 3));
    EXPECT_TRUE(enabled("BMerge"));
    EXPECT_FALSE(enabled("BSplit"));
    EXPECT_TRUE(enabled("BMergeLines"));
    EXPECT_TRUE(visible("MergeCells1"));
    EXPECT_FALSE(visible("SplitCells1"));
    // Merges columns 4 and 5 of row 1; the next selection, columns 3 to 6 and rows 1 to 2, holds
    // the whole merged range.
    w->XLSheet1->Section(sClient)->Merge(TXLRect(4, 1, 6, 2));
    select(w, TXLRect(3, 1, 7, 3));
    EXPECT_TRUE(enabled("BSplit"));
    EXPECT_TRUE(visible("SplitCells1"));
    // Exactly the merged range: split, but no merge.
    select(w, TXLRect(4, 1, 6, 2));
    EXPECT_FALSE(enabled("BMerge"));
    EXPECT_TRUE(enabled("BSplit"));
    EXPECT_TRUE(enabled("BMergeLines"));
    // Splitting removes the only merged range, and the buttons are worked out again at once.
    press(w, "BSplit");
    EXPECT_EQ(w->XLSheet1->Section(sClient)->UnionCount(), 0);
    EXPECT_FALSE(enabled("BSplit")) << "split shows its result at once";
}

TEST_F(FormatCommandsTest, HeaderEditingFollowsTheSelectionIntoEachSection)
{
    TFormEditBase1* w = open();
    // The header-editing toggle; it is turned on after a client selection, so the sector changes
    // that follow are the ones it answers.
    QAction* headerTool = w->Action(QStringLiteral("UnFixColTool"));
    select(w, TXLRect(2, 3, 4, 5));
    headerTool->setChecked(true);
    // Selections made in the title panes, section-local.
    struct Case {
        TXLSector sector;
        TXLRect local;
        QPoint cell;
    };
    // Each case gives the section-local rect and the current cell expected in sheet terms, where a
    // header row or column is -1: column 2 of the column headers is (2, -1), row 4 of the row
    // headers is (-1, 4), and the title cell is (-1, -1).
    for (const Case& c : { Case { sCols, TXLRect(2, 0, 3, 1), { 2, -1 } },
             Case { sRows, TXLRect(0, 4, 1, 5), { -1, 4 } }, Case { sTitle, TXLRect(0, 0, 1, 1), { -1, -1 } } }) {
        SCOPED_TRACE(int(c.sector));
        // Edit mode is reset before each selection, so Entering can only come from this selection
        // change.
        w->StringGridTable->SetEditMode(TXLEditMode::None);
        w->StringGridTable->Pane(c.sector)->Selection()->SetRect(c.local);
        EXPECT_EQ(w->StringGridTable->GetCurCell(), c.cell);
        EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::Entering);
    }
    // The same sector again starts no new edit.
    w->StringGridTable->SetEditMode(TXLEditMode::None);
    // The title sector was the last one selected, so reporting it again starts no edit.
    w->UpdateSelProps(w->StringGridTable, sTitle);
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::None);

    // Without header editing the current cell stays.
    headerTool->setChecked(false);
    w->StringGridTable->SetCurCell(QPoint(1, 1));
    // With the tool off, a rows-sector selection leaves both the current cell and the edit mode as
    // they were.
    w->UpdateSelProps(w->StringGridTable, sRows);
    EXPECT_EQ(w->StringGridTable->GetCurCell(), QPoint(1, 1));
    EXPECT_EQ(w->StringGridTable->GetEditMode(), TXLEditMode::None);
}

TEST_F(FormatCommandsTest, FontSizeTakesWholeNumbersAndTenForAnythingElse)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 3, 2));
    struct Case {
        const char* text;
        int size;
    };
    // Only whole positive numbers are taken, and surrounding spaces are trimmed, so " 22 " gives
    // 22. "12.5", "0", "-3" and even "99999" all give 10, so large values are refused too.
    for (const Case& c : { Case { "14", 14 }, Case { "abc", 10 }, Case { "", 10 }, Case { "0", 10 }, Case { "-3", 10 },
             Case { " 22 ", 22 }, Case { "12.5", 10 }, Case { "99999", 10 } }) {
        SCOPED_TRACE(c.text);
        // Cell (2, 1) gets another size before each case, so each case must overwrite it rather
        // than find the expected size already there.
        w->XLSheet1->GetCell(2, 1)->GetFont()->SetSize(30);
        w->SizeSelector->setCurrentText(QString::fromLatin1(c.text));
        RunCommand(SizeSelectorClick, *w);
        EXPECT_EQ(w->XLSheet1->GetCell(1, 1)->FontInForce().GetSize(), c.size);
        EXPECT_EQ(w->XLSheet1->GetCell(2, 1)->FontInForce().GetSize(), c.size);
    }
    // Enter in the box applies the typed size once (as one click does), also for a size of the
    // list, which the box itself would choose as well.
    int changes = 0;
    // Counts sheet changes; one click gives the baseline that Enter must match.
    w->XLSheet1->OnModified = [&](QObject*) { ++changes; };
    w->SizeSelector->setCurrentText(QStringLiteral("16"));
    RunCommand(SizeSelectorClick, *w);
    const int oneClick = changes;
    ASSERT_GT(oneClick, 0);
    changes = 0;
    w->SizeSelector->setCurrentText(QStringLiteral("18"));
    // Return goes to the box's line edit, the way a typed size arrives. It must apply exactly as
    // often as the click handler does and add no item, leaving the list at 12 entries.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->SizeSelector->lineEdit(), &enter);
    EXPECT_EQ(w->XLSheet1->GetCell(1, 1)->FontInForce().GetSize(), 18);
    EXPECT_EQ(changes, oneClick);
    EXPECT_EQ(w->SizeSelector->count(), 12) << "a typed size is no new item";
}

TEST_F(FormatCommandsTest, FontNameAndStylesChangeOnlyTheirOwnPart)
{
    TFormEditBase1* w = open();
    // A size on one cell and italic on the other are the parts that the name and bold commands
    // must leave alone.
    w->XLSheet1->GetCell(1, 1)->GetFont()->SetSize(20);
    w->XLSheet1->GetCell(2, 1)->GetFont()->SetStyle({ fsItalic });
    select(w, TXLRect(1, 1, 3, 2));
    // An entry other than Arial: index 1 if Arial is first, else 0.
    const int index = w->FontSelector->findText(QStringLiteral("Arial")) == 0 ? 1 : 0;
    w->FontSelector->setCurrentIndex(index);
    RunCommand(FontSelectorClick, *w);
    press(w, "BBold");
    for (int col : { 1, 2 }) {
        const TFont& font = w->XLSheet1->GetCell(col, 1)->FontInForce();
        // fromAnsi turns the stored name back into a QString, to compare with the list text.
        EXPECT_EQ(fromAnsi(font.GetName()), w->FontSelector->itemText(index));
        EXPECT_TRUE(font.GetStyle().Contains(fsBold));
    }
    EXPECT_EQ(w->XLSheet1->GetCell(1, 1)->FontInForce().GetSize(), 20);
    EXPECT_TRUE(w->XLSheet1->GetCell(2, 1)->FontInForce().GetStyle().Contains(fsItalic));
    press(w, "BBold", false);
    EXPECT_FALSE(w->XLSheet1->GetCell(1, 1)->FontInForce().GetStyle().Contains(fsBold));
    // A merged range inside the selection takes the part once, through its top-left cell.
    w->XLSheet1->Section(sClient)->Merge(TXLRect(2, 2, 4, 4));
    w->XLSheet1->GetCell(1, 1)->GetFont()->SetSize(12);
    select(w, TXLRect(1, 1, 5, 5));
    w->SizeSelector->setCurrentText(QStringLiteral("12"));
    RunCommand(SizeSelectorClick, *w);
    EXPECT_EQ(w->XLSheet1->GetCell(2, 2)->FontInForce().GetSize(), 12);
    EXPECT_EQ(w->XLSheet1->GetCell(4, 4)->FontInForce().GetSize(), 12);
    EXPECT_EQ(w->XLSheet1->CheckConsistency(), "");
    // Undo brings the bold back.
    RunCommand(Undo, *w);
    EXPECT_TRUE(w->XLSheet1->GetCell(1, 1)->FontInForce().GetStyle().Contains(fsBold));
}

TEST_F(FormatCommandsTest, AlignmentAndProtectionButtons)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 3, 3));
    // Each button sets one property on every cell of the 2 by 2 selection; (2, 2), its
    // bottom-right cell, is the one checked.
    press(w, "BRight");
    press(w, "BVCenter");
    press(w, "BProtect");
    TXLCell* cell = w->XLSheet1->GetCell(2, 2);
    EXPECT_EQ(cell->GetHorzAlign(), haRight);
    EXPECT_EQ(cell->GetVertAlign(), vaCenter);
    EXPECT_TRUE(cell->GetStyles().Contains(csProtect));
    // Pressing Protect up clears the style again.
    press(w, "BProtect", false);
    EXPECT_FALSE(w->XLSheet1->GetCell(2, 2)->GetStyles().Contains(csProtect));
}

TEST_F(FormatCommandsTest, MergeByRowsMakesOneRangePerRow)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 4, 3));
    // A 3 by 2 block gives one merged range per row: columns 1 to 3 in row 1, and the same in row
    // 2.
    press(w, "BMergeLines");
    TXLSection* client = w->XLSheet1->Section(sClient);
    ASSERT_EQ(client->UnionCount(), 2);
    EXPECT_EQ(client->Union(0)->Rect(), TXLRect(1, 1, 4, 2));
    EXPECT_EQ(client->Union(1)->Rect(), TXLRect(1, 2, 4, 3));
}

// The format dialog closed without a change ("Закрыть", or OK with nothing changed) leaves no
// undo step, keeps what could be redone and marks nothing, so closing asks nothing; a change is
// one undo step that gives the cells back.
TEST_F(FormatCommandsTest, FormatDialogClosedUnchangedLeavesNoTrace)
{
    struct Case {
        const char* Name;
        std::function<bool(TXLProRange*)> Dialog;
    };
    const std::vector<Case> cases = {
        { "Закрыть in the dialog itself",
            [](TXLProRange* range) {
                // The designer is modal, so the click is queued: it runs once the dialog's event
                // loop has started and presses the dialog's own close button.
                QTimer::singleShot(0, [] {
                    QWidget* dialog = QApplication::activeModalWidget();
                    ASSERT_NE(dialog, nullptr);
                    auto* close = dialog->findChild<QPushButton*>(QStringLiteral("BClose"));
                    ASSERT_NE(close, nullptr);
                    close->click();
                });
                // Here the real designer opens, and the command gets whatever its close button
                // makes it return.
                return ShowCellDesigner(range, nullptr);
            } },
        { "closed", [](TXLProRange*) { return false; } },
        { "OK with nothing changed", [](TXLProRange*) { return true; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormEditBase1* w = open();
        // Shown, so that close() below closes a visible window, the case in which an unsaved
        // change would be asked about.
        w->show();
        select(w, TXLRect(1, 1, 3, 3));
        format.designCells = c.Dialog;
        press(w, "FormatMenu");
        EXPECT_EQ(format.designCalls, 1);
        EXPECT_EQ(w->Table().Undo().Undo.Index, -1);
        EXPECT_FALSE(w->Action(QStringLiteral("UndoMenu"))->isEnabled());
        EXPECT_FALSE(w->Document().IsModified());
        w->close();
        // prompts is the sandbox's record of questions; closing an unmodified document must ask
        // nothing.
        EXPECT_EQ(prompts.askSaveCount, 0) << "no question about unsaved changes";
        delete w;
        settle();
        // Counters are reset by hand, since the fixture lives through all the cases.
        format.designCalls = 0;
        prompts.askSaveCount = 0;
    }

    // Something to redo, then the dialog closed unchanged: the redo stays, no new undo step.
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 3, 3));
    press(w, "BBold");
    // Bold, then undo, leaves one step to redo.
    press(w, "UndoMenu");
    ASSERT_GE(w->Table().Undo().Redo.Index, 0);
    const int undoIndex = w->Table().Undo().Undo.Index;
    format.designCells = [](TXLProRange*) { return false; };
    press(w, "FormatMenu");
    EXPECT_EQ(w->Table().Undo().Undo.Index, undoIndex);
    EXPECT_TRUE(w->Action(QStringLiteral("RedoMenu"))->isEnabled());

    // A change: one undo step, which gives the cells back.
    w->Document().SetModified(false);
    // Answering false after changing the range still counts as a change: the checks expect the
    // command to judge by the range, not by the answer.
    format.designCells = [](TXLProRange* range) {
        range->SetColor(clRed);
        return false; // applied, then closed
    };
    press(w, "FormatMenu");
    EXPECT_EQ(w->XLSheet1->GetCell(2, 2)->GetColor(), clRed);
    EXPECT_TRUE(w->Document().IsModified());
    // The new step drops the redo left over from the bold.
    EXPECT_FALSE(w->Action(QStringLiteral("RedoMenu"))->isEnabled());
    press(w, "UndoMenu");
    EXPECT_NE(w->XLSheet1->GetCell(2, 2)->GetColor(), clRed);
}

TEST_F(FormatCommandsTest, FormatDialogWorksOnTheSelectionAndShowsTheResult)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 3, 3));
    TXLProRange* shown = nullptr;
    format.designCells = [&](TXLProRange* range) {
        shown = range;
        range->GetFont()->SetStyle({ fsItalic });
        return true;
    };
    press(w, "FormatMenu");
    // The dialog gets the grid's own selection object, so what it sets reaches the cells directly.
    EXPECT_EQ(shown, w->StringGridTable->GetSelection());
    EXPECT_TRUE(w->XLSheet1->GetCell(2, 2)->FontInForce().GetStyle().Contains(fsItalic));
    // The italic button is down at once, so the selection is read again after the dialog.
    EXPECT_TRUE(w->Action(QStringLiteral("BItalic"))->isChecked());
}

TEST_F(FormatCommandsTest, ColourButtonsDropThePaletteAndApplyTheChoice)
{
    TFormEditBase1* w = open();
    w->show();
    select(w, TXLRect(1, 1, 3, 2));
    // The button's colour becomes the palette's starting colour when it drops.
    w->BTextColor->SetColor(clNavy);
    // Pressing drops the palette under the button and sets tag 1, the text colour.
    press(w, "BTextColor");
    EXPECT_TRUE(w->PopupColors->IsOpen());
    EXPECT_EQ(w->FPaletteTag, 1);
    EXPECT_EQ(w->Colors->GetActiveColor(), clNavy);
    EXPECT_EQ(w->PopupColors->Control(), w->BTextColor);
    w->Colors->SetActiveColor(clRed);
    // The choice closes the palette and writes the text colour to the cells and to the button.
    RunCommand(ColorsClick, *w);
    settle();
    EXPECT_FALSE(w->PopupColors->IsOpen());
    EXPECT_EQ(w->XLSheet1->GetCell(2, 1)->FontInForce().GetColor(), clRed);
    EXPECT_EQ(w->BTextColor->Color(), clRed);

    // "Больше >>": the dialog opens on the button's colour; Cancel changes nothing.
    press(w, "BCellColor");
    EXPECT_EQ(w->FPaletteTag, 2);
    // No colour from the fake dialog means Cancel, so the cell keeps its colour.
    format.colour.reset();
    // The palette's button for more colours opens the colour dialog on the button's colour.
    w->ColorSpeedButtons->click();
    settle();
    EXPECT_NE(w->XLSheet1->GetCell(1, 1)->GetColor(), clTeal);
    format.colour = clTeal;
    press(w, "BCellColor");
    w->ColorSpeedButtons->click();
    settle();
    EXPECT_EQ(w->XLSheet1->GetCell(1, 1)->GetColor(), clTeal);
    EXPECT_EQ(w->BCellColor->Color(), clTeal);
    EXPECT_EQ(w->Colors->GetActiveColor(), clTeal);

    // Outside the client section the buttons drop nothing down.
    w->UpdateSelProps(w->StringGridTable, sCols);
    press(w, "BBorderColor");
    EXPECT_FALSE(w->PopupColors->IsOpen());
}

TEST_F(FormatCommandsTest, HyperlinkDialogMakesALinkCell)
{
    TFormEditBase1* w = open();
    TXLCell* cell = w->XLSheet1->GetCell(1, 1);
    // Text, hint and a bold italic font, all of which the link command must replace.
    cell->SetAsStringText(QStringLiteral("старый текст"));
    cell->SetHintText(QStringLiteral("подсказка"));
    cell->GetFont()->SetStyle({ fsBold, fsItalic });
    select(w, TXLRect(1, 1, 2, 2));

    // Cancel: the dialog showed the cell's text and hint, and nothing changed.
    format.hyperlink.reset();
    const QByteArray before = sheetBytes(w);
    press(w, "HyperLinkMenu");
    EXPECT_EQ(format.hyperlinkShown, std::make_pair(QStringLiteral("старый текст"), QStringLiteral("подсказка")));
    EXPECT_EQ(sheetBytes(w), before);

    format.hyperlink = std::make_pair(QStringLiteral("https://example.org/путь"), QStringLiteral("Пример"));
    // LinkTool does what HyperLinkMenu does: the cell becomes a link cell with the address as its
    // text and the dialog's text as its hint, blue and underlined only.
    press(w, "LinkTool");
    // The cell is fetched again after the command, since the old pointer may no longer be the
    // cell.
    cell = w->XLSheet1->GetCell(1, 1);
    EXPECT_EQ(cell->GetCellClass(), &XLCellClasses::TXLCUrl);
    EXPECT_EQ(cell->TextText(), QStringLiteral("https://example.org/путь"));
    EXPECT_EQ(cell->HintText(), QStringLiteral("Пример"));
    EXPECT_EQ(cell->FontInForce().GetColor(), clBlue);
    EXPECT_EQ(cell->FontInForce().GetStyle(), TFontStyles({ fsUnderline }));
    // One undo step brings the old cell back.
    RunCommand(Undo, *w);
    cell = w->XLSheet1->GetCell(1, 1);
    EXPECT_EQ(cell->TextText(), QStringLiteral("старый текст"));
    EXPECT_NE(cell->GetCellClass(), &XLCellClasses::TXLCUrl);
}

TEST_F(FormatCommandsTest, HyperlinkFormBrowsesForTheAddress)
{
    TFormHyperlinkPaste form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Вставка гиперссылки"));
    form.URLEdit->setText(QStringLiteral("http://a"));
    form.TextEdit->setText(QStringLiteral("Пример"));
    form.grab().save(QStringLiteral(QL_TEST_OUTPUT_DIR "/format-hyperlink.png"));
    // An empty answer from the browse stands for Cancel.
    format.linkTarget.clear();
    form.Button3->click();
    EXPECT_EQ(form.URLEdit->text(), QStringLiteral("http://a")) << "Cancel keeps the address";
    format.linkTarget = path(QStringLiteral("doc.txt"));
    form.Button3->click();
    // The picked file comes back with native separators.
    EXPECT_EQ(form.URLEdit->text(), QDir::toNativeSeparators(path(QStringLiteral("doc.txt"))));
}

TEST_F(FormatCommandsTest, PicturesMergeTheSelectionAndTurnTheCellColourTransparent)
{
    TFormEditBase1* w = open();
    w->XLSheet1->SetCellValue(2, 2, Variant::fromString(QStringLiteral("keep")));
    select(w, TXLRect(1, 1, 3, 3));

    // A file that is no picture: told, and nothing changed.
    format.pictureFile = path(QStringLiteral("not-a-picture.png"));
    {
        QFile f(format.pictureFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
    }
    const QByteArray before = sheetBytes(w);
    press(w, "PictMenu");
    // prompts.messages holds what was told to the user; exactly one message tells of the bad file.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(sheetBytes(w), before);
    // No undo step either.
    EXPECT_LT(w->Table().Undo().Undo.Index, 0);

    format.pictureFile = writePicture(QStringLiteral("pic.png"), twoColourImage(Qt::red, Qt::blue));
    // A real PNG merges the 2 by 2 selection into one range and makes its top-left a picture cell
    // of the image's 4 by 2 size.
    press(w, "PictMenu");
    TXLSection* client = w->XLSheet1->Section(sClient);
    ASSERT_EQ(client->UnionCount(), 1);
    EXPECT_EQ(client->Union(0)->Rect(), TXLRect(1, 1, 3, 3));
    auto* cell = dynamic_cast<TXLCPicture*>(w->XLSheet1->GetCell(1, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Picture().Size(), QSize(4, 2));

    // The context menu offers the transparent picture only on a picture cell.
    w->SelectionMenuPopup();
    EXPECT_TRUE(w->Action(QStringLiteral("TransPictPopup"))->isVisible());
    // Red, the colour of the image's left half: those pixels must turn see-through, and the blue
    // right half stays opaque.
    cell->SetColor(clRed);
    press(w, "TransPictPopup");
    // Fetched again, as the command may put another cell object in place.
    cell = dynamic_cast<TXLCPicture*>(w->XLSheet1->GetCell(1, 1));
    ASSERT_NE(cell, nullptr);
    const QImage image = cell->Picture().Image();
    // The result is stored as PNG, a format that keeps the alpha channel.
    EXPECT_EQ(cell->Picture().GetKind(), TXLPicture::Kind::Png);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "the cell's colour is see-through";
    EXPECT_EQ(qAlpha(image.pixel(3, 1)), 255);
    EXPECT_EQ(QColor(image.pixel(3, 1)), QColor(Qt::blue));

    // A plain cell outside the merged range gets no transparent-picture item.
    select(w, TXLRect(4, 4, 5, 5));
    w->SelectionMenuPopup();
    EXPECT_FALSE(w->Action(QStringLiteral("TransPictPopup"))->isVisible());
}

TEST_F(FormatCommandsTest, BuiltItemsAreEnabled)
{
    TFormEditBase1* w = open();
    select(w, TXLRect(1, 1, 3, 3));
    // Right after opening, with a client range selected, each listed item and both font boxes must
    // be enabled.
    for (const char* name : { "PictMenu", "HyperLinkMenu", "FormatMenu", "LinkTool", "BMerge", "BBold", "BAllBorders",
             "BTextColor", "Properties1", "PictPopup" }) {
        SCOPED_TRACE(name);
        QAction* item = w->Action(QString::fromLatin1(name));
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_TRUE(w->FontSelector->isEnabled());
    EXPECT_TRUE(w->SizeSelector->isEnabled());
}

TEST_F(FormatCommandsTest, FontListDrawsEachFamilyInItsOwnFace)
{
    // The first installed family; the test needs at least one.
    const QString family = QFontDatabase::families().value(0);
    ASSERT_FALSE(family.isEmpty());
    TFontSelectorDelegate delegate;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(family));
    const QModelIndex index = model.index(0, 0);
    // The list as the box drops it down, for a look at it.
    {
        // The dropped-down list is saved as a picture for a look; nothing below reads it.
        TFormEditBase1* w = open();
        w->show();
        w->FontSelector->showPopup();
        QApplication::processEvents();
        w->FontSelector->view()->grab().save(QStringLiteral(QL_TEST_OUTPUT_DIR "/format-fonts.png"));
        w->FontSelector->hidePopup();
    }
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 30);
    option.state = QStyle::State_Enabled;
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    const QFontMetrics metrics(TFontSelectorDelegate::ItemFont(family));
    // The item is 4 pixels taller than a line in the family's own face.
    EXPECT_EQ(delegate.sizeHint(option, index).height(), metrics.height() + 4);

    // A red background shows any pixel the delegate leaves unpainted; after paint, none may stay
    // red.
    QImage image(400, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
    }
    // The rectangle is cleared, and text stands both in the name's place and after it.
    const int nameEnd = 1 + QFontMetrics(TFontSelectorDelegate::ItemFont(family), &image).horizontalAdvance(family);
    int inName = 0, inCaption = 0, red = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 30; ++y) {
            const QColor c = image.pixelColor(x, y);
            red += c == QColor(Qt::red);
            // Only dark pixels count as text, those with lightness below 128 on the white base.
            if (c.lightness() >= 128)
                continue;
            if (x < nameEnd)
                ++inName;
            else if (x >= nameEnd + 2)
                ++inCaption;
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(inName, 0);
    EXPECT_GT(inCaption, 0);
}

} // namespace
