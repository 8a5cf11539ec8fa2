// The cell format dialog over a grid's selection, driven through its controls by object name:
// what it shows for a cell and for ranges, which groups OK and Apply write, and that the cells
// of a range keep whatever the user did not change.
#include "TestSupport.h"
#include "XLCellDesigner.h"
#include "FontBoxes.h"
#include "SpeedButtons.h"
#include "XLColorBox.h"
#include "XLColorPanel.h"
#include "XLGrids.h"
#include "XLPopupPanel.h"
#include "XLValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace ql;

namespace {

namespace K = XLCellClasses;

// Looks up a descendant of the given type by object name. A missing control records a non-fatal
// failure naming it, but the test goes on and the caller gets null.
template <class T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Each test gets a fresh sheet of 6 columns by 8 rows whose client and title base styles use the
// string cell class. The sheet is shown in a 400 by 300 grid, and two counters record the sheet's
// modified and cell-changed notifications. Dialogs are made by Open or by the test itself and live
// in the dialog member.
class CellDesignerTest : public testing::Test {
protected:
    void SetUp() override
    {
        sheet = std::make_unique<TXLSheet>();
        sheet->BaseClientStyle()->SetCellClass(&K::TXLCString);
        sheet->BaseTitleStyle()->SetCellClass(&K::TXLCString);
        sheet->SetColCount(6);
        sheet->SetRowCount(8);
        // Clears the flag after the setup calls so that tests start from an unmodified sheet.
        sheet->SetModified(false);
        // The callbacks only count, so tests can compare how many notifications a write produced;
        // tests reset the counters after their own setup writes.
        sheet->OnModified = [this](QObject*) { ++modified; };
        sheet->OnCellChanged = [this](QObject*, TXLCell*, int, int) { ++cellChanges; };
        grid = std::make_unique<TXLGrid>();
        grid->resize(400, 300);
        grid->SetSheet(sheet.get());
    }
    void TearDown() override
    {
        // Destroys in the reverse order of dependence: the dialog targets the grid's selection,
        // and the grid shows the sheet.
        dialog.reset();
        grid.reset();
        sheet.reset();
    }

    // Selects a client rectangle in the grid and opens a dialog on the selection.
    TXLCellDesigner* Open(const TXLRect& rect)
    {
        // Selecting through the client pane, with the anchor at the rectangle's top-left, makes
        // GetSelection describe exactly this rectangle.
        TXLView* pane = grid->Pane(sClient);
        pane->Select(rect, QPoint(rect.Left, rect.Top), pane);
        // Replacing the member destroys any dialog from an earlier Open, so a pointer returned
        // before is no longer valid after the next call.
        dialog = std::make_unique<TXLCellDesigner>();
        dialog->SetTarget(grid->GetSelection());
        dialog->show();
        return dialog.get();
    }
    void ShowPage(const char* name)
    {
        // Makes the named page current, so that its controls are on screen before they are clicked
        // or measured.
        auto* pages = Child<QTabWidget>(dialog.get(), "Pages");
        pages->setCurrentWidget(Child<QWidget>(dialog.get(), name));
    }
    void Click(const char* name)
    {
        QWidget* w = Child<QWidget>(dialog.get(), name);
        // Clicks the left button with no modifiers at the widget's centre.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    }
    void ClickColor(TXLColorBox* box, int index)
    {
        // Clicks the centre of the cell the box's layout paints for this index, so the index is
        // the same one the tests look up in XLStandardPalette.
        QTest::mouseClick(box, Qt::LeftButton, {}, box->Layout().PaintCell(index).center());
    }
    void ChooseListItem(const char* name, const QString& text)
    {
        auto* list = Child<QListWidget>(dialog.get(), name);
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        // The text must match exactly one item; an ASSERT in a helper only leaves the helper, so
        // the calling test keeps running after a failure here.
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        // Scrolling first keeps the item's visual rectangle inside the viewport, where the click
        // can reach it.
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }
    void ChooseInBox(const char* name, const QString& text)
    {
        auto* box = Child<TProPickBox>(dialog.get(), name);
        // findText gives the row in the box's model, or a negative value when the text is absent.
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << text.toStdString();
        // The click goes through the list view the box exposes as SimpleList, at the model column
        // the box displays.
        QListView* list = box->SimpleList();
        const QModelIndex index = list->model()->index(row, box->modelColumn());
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }
    TXLCell* Cell(int col, int row) { return sheet->GetCell(col, row); }
    // The groups the dialog counts as edited and not yet written; an Apply empties it.
    TXLDesignerGroups Changes() const { return dialog->Changes(); }

    std::unique_ptr<TXLSheet> sheet;
    std::unique_ptr<TXLGrid> grid;
    std::unique_ptr<TXLCellDesigner> dialog;
    // Both counters are reset inside tests after their setup writes, so that they count only what
    // the dialog writes.
    int modified = 0;
    int cellChanges = 0;
};

TEST_F(CellDesignerTest, ASingleCellAndRanges)
{
    // A single cell has no inner sides, so only the two inner side buttons are disabled, and the
    // merge box shows but cannot be used.
    TXLCellDesigner* d = Open(TXLRect::Cell(2, 3));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cell [2, 3] Свойства"));
    EXPECT_FALSE(Child<TSpeedButtons>(d, "SBHInside")->isEnabled());
    EXPECT_FALSE(Child<TSpeedButtons>(d, "SBVInside")->isEnabled());
    for (const char* side : { "SBLeft", "SBTop", "SBRight", "SBBottom", "SBBias1", "SBBias2" })
        EXPECT_TRUE(Child<TSpeedButtons>(d, side)->isEnabled()) << side;
    auto* merged = Child<QCheckBox>(d, "CBMerged");
    EXPECT_FALSE(merged->isEnabled());
    EXPECT_FALSE(merged->isHidden());
    // Apply stays disabled until some group has changed.
    EXPECT_FALSE(Child<QPushButton>(d, "BApply")->isEnabled());
    // Controls for base styles only stay hidden.
    EXPECT_TRUE(Child<QWidget>(d, "ErrorColorControls")->isHidden());
    EXPECT_TRUE(Child<QWidget>(d, "GridColorControls")->isHidden());
    // A value class of the nine, the editor list and the formats of a text cell.
    EXPECT_EQ(Child<QListWidget>(d, "LBClass")->currentItem()->text(), QStringLiteral("Текст"));
    auto* editors = Child<QListWidget>(d, "LBEditor");
    // A text cell offers three editors; their order is part of what is checked.
    ASSERT_EQ(editors->count(), 3);
    EXPECT_EQ(editors->item(0)->text(), QStringLiteral("PickEdit"));
    EXPECT_EQ(editors->item(1)->text(), QStringLiteral("Memo"));
    EXPECT_EQ(editors->item(2)->text(), QStringLiteral("MaskEdit"));
    EXPECT_EQ(Child<QComboBox>(d, "CBFormat")->count(), 12);

    // A 2 x 2 range: every side button, the merge box unchecked and enabled.
    d = Open(TXLRect(0, 0, 2, 2));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cells [0, 0 : 1, 1] Свойства"));
    for (const char* side :
        { "SBLeft", "SBTop", "SBRight", "SBBottom", "SBBias1", "SBBias2", "SBHInside", "SBVInside" })
        EXPECT_TRUE(Child<TSpeedButtons>(d, side)->isEnabled()) << side;
    EXPECT_TRUE(Child<QCheckBox>(d, "CBMerged")->isEnabled());
    EXPECT_EQ(Child<QCheckBox>(d, "CBMerged")->checkState(), Qt::Unchecked);

    // One row: no inner horizontal side.
    d = Open(TXLRect(0, 0, 3, 1));
    EXPECT_FALSE(Child<TSpeedButtons>(d, "SBHInside")->isEnabled());
    EXPECT_TRUE(Child<TSpeedButtons>(d, "SBVInside")->isEnabled());

    // Without a target: no caption and every page disabled.
    d->SetTarget(nullptr);
    EXPECT_EQ(d->windowTitle(), QString());
    auto* pages = Child<QTabWidget>(d, "Pages");
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_FALSE(pages->isTabEnabled(i)) << i;
    // The hidden page stays hidden.
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(Child<QWidget>(d, "TSBasedOn"))));
}

TEST_F(CellDesignerTest, MergeBoxStates)
{
    // Merges columns 0 and 1 of row 0 into one union before any dialog opens.
    sheet->Section(sClient)->Merge(TXLRect(0, 0, 2, 1));
    // Exactly one merged range: checked.
    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 1));
    // A selection that is exactly one merged range is titled as a single cell, by its top-left
    // position.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cell [0, 0] Свойства"));
    EXPECT_EQ(Child<QCheckBox>(d, "CBMerged")->checkState(), Qt::Checked);
    EXPECT_TRUE(Child<QCheckBox>(d, "CBMerged")->isEnabled());
    // A merged range inside a larger one: grey.
    d = Open(TXLRect(0, 0, 3, 3));
    auto* merged = Child<QCheckBox>(d, "CBMerged");
    EXPECT_EQ(merged->checkState(), Qt::PartiallyChecked);
    // A click decides: merged.
    ShowPage("TSAlign");
    // The click at x = 5 lands on the check indicator near the left edge. From the partial state
    // one click goes to Checked, and only the Merge group counts as changed.
    QTest::mouseClick(merged, Qt::LeftButton, {}, QPoint(5, merged->height() / 2));
    EXPECT_EQ(merged->checkState(), Qt::Checked);
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Merge }));
    Click("BOk");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // After OK the whole 3 by 3 selection is one union; the smaller union it contained is not kept
    // beside it.
    ASSERT_EQ(sheet->Section(sClient)->UnionCount(), 1);
    EXPECT_EQ(sheet->Section(sClient)->Union(0)->Rect(), TXLRect(0, 0, 3, 3));

    // Unchecking the merged range unmerges it.
    d = Open(TXLRect(0, 0, 3, 3));
    merged = Child<QCheckBox>(d, "CBMerged");
    ShowPage("TSAlign");
    QTest::mouseClick(merged, Qt::LeftButton, {}, QPoint(5, merged->height() / 2));
    EXPECT_EQ(merged->checkState(), Qt::Unchecked);
    Click("BOk");
    EXPECT_EQ(sheet->Section(sClient)->UnionCount(), 0);
}

TEST_F(CellDesignerTest, OkWithoutChangesWritesNothing)
{
    Cell(0, 0)->SetAsString("a");
    Cell(0, 0)->GetFont()->SetNameText(QStringLiteral("Courier"));
    Cell(1, 1)->SetLine(sBottom, XLLine(clRed, 2));
    // The setup writes above would otherwise show up in the flag and in both counters.
    sheet->SetModified(false);
    modified = 0;
    cellChanges = 0;

    // Selects without Open, because ShowCellDesigner builds and runs its own modal dialog.
    TXLView* pane = grid->Pane(sClient);
    pane->Select(TXLRect(0, 0, 2, 2), QPoint(0, 0), pane);
    const TXLProps props = Cell(0, 0)->GetProps();
    bool shown = false;
    // A zero timer fires only once the modal loop of ShowCellDesigner is running, so the lambda
    // finds that dialog as the active modal widget and presses OK.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TXLCellDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_FALSE(Child<QPushButton>(d, "BApply")->isEnabled());
        Child<QPushButton>(d, "BOk")->click();
    });
    // ShowCellDesigner answers true when the dialog closed with OK.
    EXPECT_TRUE(ShowCellDesigner(grid->GetSelection()));
    EXPECT_TRUE(shown);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(cellChanges, 0);
    EXPECT_FALSE(sheet->Modified());
    // The top-left cell's properties are compared whole against the snapshot taken before the
    // dialog opened.
    EXPECT_EQ(Cell(0, 0)->GetProps(), props);
    EXPECT_EQ(sheet->FindCell(1, 0), nullptr); // no cell made where there was none
    EXPECT_EQ(Cell(1, 1)->GetLine(sBottom), XLLine(clRed, 2));

    // "Закрыть" answers false.
    QTimer::singleShot(0, [&] { Child<QPushButton>(QApplication::activeModalWidget(), "BClose")->click(); });
    EXPECT_FALSE(ShowCellDesigner(grid->GetSelection()));
    EXPECT_EQ(modified, 0);
}

TEST_F(CellDesignerTest, OnlyTheBackgroundKeepsEachCellsFont)
{
    // The two cells differ in font, style, alignment and bottom line, so a write that copied one
    // cell's properties onto the other would be seen below.
    Cell(0, 0)->GetFont()->SetNameText(QStringLiteral("Courier"));
    Cell(0, 0)->GetFont()->SetSize(12);
    Cell(0, 0)->SetHorzAlign(haCenter);
    Cell(0, 0)->SetLine(sBottom, XLLine(clRed, 2));
    Cell(1, 0)->GetFont()->SetNameText(QStringLiteral("Times"));
    Cell(1, 0)->GetFont()->SetStyle({ fsItalic });
    Cell(1, 0)->SetLine(sBottom, XLLine(clBlue, 3));
    sheet->SetModified(false);
    modified = 0;

    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 1));
    ShowPage("TSColor");
    auto* colors = Child<TXLColorBox>(d, "Colors");
    // Index 9 of the colour box is the same entry as XLStandardPalette()[9], checked after Apply.
    ClickColor(colors, 9);
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Color }));
    auto* apply = Child<QPushButton>(d, "BApply");
    EXPECT_TRUE(apply->isEnabled());
    // Apply writes and keeps the dialog open. It disables itself, empties Changes, and the sheet
    // reports a single modification for the whole range.
    Click("BApply");
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(Changes().IsEmpty());
    EXPECT_EQ(modified, 1);
    EXPECT_TRUE(sheet->Modified());

    for (int c : { 0, 1 })
        EXPECT_EQ(Cell(c, 0)->GetColor(), XLStandardPalette()[9]) << c;
    EXPECT_EQ(Cell(0, 0)->GetFont()->NameText(), QStringLiteral("Courier"));
    EXPECT_EQ(Cell(0, 0)->GetFont()->GetSize(), 12);
    EXPECT_EQ(Cell(1, 0)->GetFont()->NameText(), QStringLiteral("Times"));
    EXPECT_EQ(Cell(1, 0)->GetFont()->GetStyle(), TFontStyles({ fsItalic }));
    EXPECT_EQ(Cell(0, 0)->GetHorzAlign(), haCenter);
    // Cell(1, 0) never had an alignment set and still reads haLeft after the background write.
    EXPECT_EQ(Cell(1, 0)->GetHorzAlign(), haLeft);
    EXPECT_EQ(Cell(0, 0)->GetLine(sBottom), XLLine(clRed, 2));
    EXPECT_EQ(Cell(1, 0)->GetLine(sBottom), XLLine(clBlue, 3));

    // Then only the size: each cell keeps its name and style and takes the size.
    ShowPage("TSFont");
    // Only the size changes, and the Font group then writes the size into each cell without
    // replacing the name or the style.
    ChooseInBox("SizeBox", QStringLiteral("16"));
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Font }));
    Click("BOk");
    EXPECT_EQ(Cell(0, 0)->GetFont()->GetSize(), 16);
    EXPECT_EQ(Cell(1, 0)->GetFont()->GetSize(), 16);
    EXPECT_EQ(Cell(0, 0)->GetFont()->NameText(), QStringLiteral("Courier"));
    EXPECT_EQ(Cell(1, 0)->GetFont()->NameText(), QStringLiteral("Times"));
    EXPECT_EQ(Cell(1, 0)->GetFont()->GetStyle(), TFontStyles({ fsItalic }));
    EXPECT_EQ(Cell(0, 0)->GetColor(), XLStandardPalette()[9]);
}

TEST_F(CellDesignerTest, HyperlinkClassMakesBlueUnderlinedLinks)
{
    Cell(0, 0)->SetAsString("http://example.org");
    Cell(0, 1)->SetAsString("mailto:someone@example.org");
    // The second cell has a number format and its own font name, so the checks below show which of
    // these the link class replaces and which it keeps.
    Cell(0, 1)->SetFormat("0.00");
    Cell(0, 1)->GetFont()->SetNameText(QStringLiteral("Courier"));
    TXLCellDesigner* d = Open(TXLRect(0, 0, 1, 2));
    ShowPage("TSFormat");
    // Picks the class by its listed text; it is item 8 of the class list, as the language test
    // also shows.
    ChooseListItem("LBClass", QStringLiteral("Ссылка"));
    EXPECT_EQ(d->ValueClass(), &K::TXLCUrl);
    // Links have no editors and no formats.
    EXPECT_FALSE(Child<QWidget>(d, "PanelEditor")->isVisibleTo(d));
    EXPECT_FALSE(Child<QWidget>(d, "PanelFormat")->isVisibleTo(d));
    // Choosing the class counts only as a Control change, yet OK below still gives each cell the
    // blue, underlined link look.
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Control }));
    Click("BOk");
    for (int r : { 0, 1 }) {
        SCOPED_TRACE(r);
        TXLCell* cell = Cell(0, r);
        EXPECT_EQ(cell->GetCellClass(), &K::TXLCUrl);
        EXPECT_EQ(cell->GetFont()->GetColor(), clBlue);
        EXPECT_TRUE(cell->GetFont()->GetStyle().Contains(fsUnderline));
        // No format kept from the class before, so the link shows as it is.
        EXPECT_EQ(cell->GetFormat(), "");
    }
    // The values are kept as strings through the class change.
    EXPECT_EQ(Cell(0, 0)->GetAsString(), "http://example.org");
    EXPECT_EQ(Cell(0, 1)->GetText(), "mailto:someone@example.org");
    EXPECT_EQ(Cell(0, 1)->GetFont()->NameText(), QStringLiteral("Courier"));
}

TEST_F(CellDesignerTest, HyperlinkLookSurvivesAFontChangedWithIt)
{
    Cell(0, 0)->SetAsString("http://example.org");
    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 1));
    ShowPage("TSFormat");
    ChooseListItem("LBClass", QStringLiteral("Ссылка"));
    // Choosing the link class sets the font page's colour panel and underline box at once, so a
    // later Font write carries the link look with it.
    EXPECT_EQ(Child<TXLColorPanel>(d, "PanelTColor")->Color(), clBlue);
    EXPECT_TRUE(Child<QCheckBox>(d, "CBUnderline")->isChecked());
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Control }));
    ShowPage("TSFont");
    // Adding a size change makes the Font group write too. Each cell, including the empty Cell(1,
    // 0), still ends blue and underlined at size 16.
    ChooseInBox("SizeBox", QStringLiteral("16"));
    Click("BOk");
    for (int c : { 0, 1 }) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Cell(c, 0)->GetCellClass(), &K::TXLCUrl);
        EXPECT_EQ(Cell(c, 0)->GetFont()->GetColor(), clBlue);
        EXPECT_TRUE(Cell(c, 0)->GetFont()->GetStyle().Contains(fsUnderline));
        EXPECT_EQ(Cell(c, 0)->GetFont()->GetSize(), 16);
    }
}

TEST_F(CellDesignerTest, AnotherClassWritesClassEditorAndFormatTogether)
{
    Cell(0, 0)->SetAsString("2.5");
    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 1));
    ShowPage("TSFormat");
    ChooseListItem("LBClass", QStringLiteral("Десятичное"));
    // The part after the bar is not used in the sample, which equals FormatNumber of "0.00" on 0.
    // Choosing the decimal class also moves the editor list to NumEdit.
    ChooseInBox("CBFormat", QStringLiteral("0.00|spin"));
    EXPECT_EQ(Child<QLineEdit>(d, "ESample")->text(), FormatNumber(QStringLiteral("0.00"), 0));
    EXPECT_EQ(Child<QListWidget>(d, "LBEditor")->currentItem()->text(), QStringLiteral("NumEdit"));
    // Class, format and editor are written together to both cells, although only Cell(0, 0) held a
    // value.
    Click("BOk");
    for (int c : { 0, 1 }) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Cell(c, 0)->GetCellClass(), &K::TXLCDouble);
        EXPECT_EQ(Cell(c, 0)->GetFormat(), "0.00|spin");
        EXPECT_EQ(Cell(c, 0)->GetEditor(), 0);
    }
    // The string value 2.5 converts to the decimal class without loss.
    EXPECT_EQ(Cell(0, 0)->GetAsDouble(), 2.5);

    // The format typed in the box is written as typed; the sample follows it.
    d = Open(TXLRect(0, 0, 1, 1));
    ShowPage("TSFormat");
    auto* format = Child<TProPickBox>(d, "CBFormat");
    // The line edit is cleared and typed into key by key, and the sample follows each keystroke.
    // The typed text is written as it is.
    format->lineEdit()->clear();
    QTest::keyClicks(format, QStringLiteral("#,##0.0"));
    EXPECT_EQ(Child<QLineEdit>(d, "ESample")->text(), FormatNumber(QStringLiteral("#,##0.0"), 0));
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Control }));
    Click("BApply");
    EXPECT_EQ(Cell(0, 0)->GetFormat(), "#,##0.0");
    // The second cell lies outside this selection and keeps the format the first dialog wrote.
    EXPECT_EQ(Cell(1, 0)->GetFormat(), "0.00|spin");
    EXPECT_EQ(Cell(0, 0)->GetCellClass(), &K::TXLCDouble);

    // The sample of the other kinds of class.
    EXPECT_EQ(TXLCellDesigner::SampleText(&K::TXLCBoolean, QStringLiteral("Истина;Ложь")), QString());
    EXPECT_EQ(TXLCellDesigner::SampleText(&K::TXLCString, QString()), QStringLiteral("Sample"));
    EXPECT_EQ(
        TXLCellDesigner::SampleText(&K::TXLCInteger, QStringLiteral("0%")), FormatNumber(QStringLiteral("0%"), 0));
}

TEST_F(CellDesignerTest, PreviewMiddleSetsAndDoubleClickRemovesTheInnerSide)
{
    // A single cell: the middle of the preview means nothing.
    TXLCellDesigner* d = Open(TXLRect::Cell(1, 1));
    ShowPage("TSBorder");
    auto* box = Child<TXLBordersBox>(d, "BordersBox");
    // The same middle point is used for the boxes of the later dialogs, which are laid out at the
    // same size.
    const QPoint middle(box->width() / 2, box->height() / 2);
    // A single cell has neither inner side enabled, so the middle falls on no side and no group
    // changes.
    QTest::mouseClick(box, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(Changes().IsEmpty());

    // A 2 x 2 range: the inner vertical side.
    d = Open(TXLRect(0, 0, 2, 2));
    ShowPage("TSBorder");
    box = Child<TXLBordersBox>(d, "BordersBox");
    auto* vInside = Child<TSpeedButtons>(d, "SBVInside");
    // With both inner sides enabled, the middle goes to the vertical one (see the HitZones case at
    // 65, 48). It takes the default pen, black at width 1, and the horizontal side stays empty.
    QTest::mouseClick(box, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(vInside->Down());
    EXPECT_EQ(d->Lines()[sVInside], XLLine(clBlack, 1));
    EXPECT_EQ(d->Lines()[sHInside].Width, 0);
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Borders }));
    Click("BApply");
    // A range over the client section is used to read the lines back as the whole selection has
    // them.
    TXLProRange range(nullptr, sheet->Section(sClient), TXLRect(0, 0, 2, 2));
    EXPECT_EQ(range.GetLine(sVInside), XLLine(clBlack, 1));
    EXPECT_EQ(range.GetLine(sHInside).Width, 0);
    // The outer left side was never touched and stays without a line.
    EXPECT_EQ(range.GetLine(sLeft).Width, 0);

    // A double click on the side that has a line removes it.
    QTest::mouseDClick(box, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(vInside->Down());
    EXPECT_EQ(d->Lines()[sVInside].Width, 0);
    Click("BOk");
    EXPECT_EQ(range.GetLine(sVInside).Width, 0);

    // A wider pen in another colour, from the line colour drop-down.
    d = Open(TXLRect(0, 0, 2, 2));
    ShowPage("TSBorder");
    box = Child<TXLBordersBox>(d, "BordersBox");
    Click("SBWidth3");
    // SBWidth3 sets the pen to width 3.
    EXPECT_EQ(d->Pen().Width, 3);
    auto* lineColor = Child<TXLColorPanel>(d, "PanelLColor");
    // The line-colour panel's button opens the shared colour drop-down.
    QTest::mouseClick(lineColor->Button(), Qt::LeftButton);
    auto* dropDown = Child<TXLPopupPanel>(d, "PopupColors");
    ASSERT_TRUE(dropDown->IsOpen());
    ClickColor(Child<TXLColorBox>(dropDown->PopupWindow(), "Colors2"), 16);
    // Posted events are processed so that the drop-down finishes closing before its state is
    // checked.
    qltest::processPosted();
    EXPECT_FALSE(dropDown->IsOpen());
    EXPECT_EQ(d->Pen(), XLLine(XLStandardPalette()[16], 3));
    EXPECT_TRUE(Changes().IsEmpty()); // a pen is no change of the cells yet
    // x = 3 at the middle height is inside the left side's zone, since in the hit test x = 9 at
    // the middle height already gives the left side. The left side takes the current pen.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, middle.y()));
    Click("BOk");
    EXPECT_EQ(range.GetLine(sLeft), XLLine(XLStandardPalette()[16], 3));
}

TEST_F(CellDesignerTest, SidesNotTouchedKeepEachCellsLines)
{
    Cell(0, 0)->SetLine(sBottom, XLLine(clRed, 2));
    Cell(1, 0)->SetLine(sBottom, XLLine(clBlue, 1));
    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 1));
    ShowPage("TSBorder");
    // Only the left side is touched, so OK writes that side alone and leaves every bottom line as
    // each cell had it.
    Click("SBLeft");
    EXPECT_EQ(d->TouchedSides(), TXLSides({ sLeft }));
    Click("BOk");
    // The left side took the default pen, black at width 1.
    EXPECT_EQ(Cell(0, 0)->GetLine(sLeft), XLLine(clBlack, 1));
    EXPECT_EQ(Cell(0, 0)->GetLine(sBottom), XLLine(clRed, 2));
    EXPECT_EQ(Cell(1, 0)->GetLine(sBottom), XLLine(clBlue, 1));

    // A range shows the line at the first position of each side: here the inner horizontal side
    // between the rows is the red bottom line of the top-left cell.
    d = Open(TXLRect(0, 0, 2, 2));
    // SBBottom stays up because the first position of the bottom side, cell (0, 1), has no line.
    EXPECT_TRUE(Child<TSpeedButtons>(d, "SBHInside")->Down());
    EXPECT_EQ(d->Lines()[sHInside], XLLine(clRed, 2));
    EXPECT_FALSE(Child<TSpeedButtons>(d, "SBBottom")->Down());

    // The quick buttons: outer lines on, then no lines at all.
    d = Open(TXLRect(2, 2, 4, 4));
    ShowPage("TSBorder");
    Click("SBOutside");
    for (const char* side : { "SBLeft", "SBTop", "SBRight", "SBBottom" })
        EXPECT_TRUE(Child<TSpeedButtons>(d, side)->Down()) << side;
    EXPECT_FALSE(Child<TSpeedButtons>(d, "SBHInside")->Down());
    Click("SBAll");
    EXPECT_TRUE(Child<TSpeedButtons>(d, "SBHInside")->Down());
    Click("BApply");
    // Cell(2, 2)'s bottom is the inner horizontal line between rows 2 and 3; Cell(3, 3)'s right is
    // the range's outer right side.
    EXPECT_EQ(Cell(2, 2)->GetLine(sBottom), XLLine(clBlack, 1));
    EXPECT_EQ(Cell(3, 3)->GetLine(sRight), XLLine(clBlack, 1));
    Click("SBNoLines");
    // All eight sides, inner and diagonal ones included, are emptied.
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(d->Lines()[size_t(s)].Width, 0) << s;
    Click("BOk");
    EXPECT_EQ(Cell(2, 2)->GetLine(sBottom).Width, 0);
    EXPECT_EQ(Cell(3, 3)->GetLine(sRight).Width, 0);
    // Cell(0, 0) lies outside the range and keeps its red bottom line.
    EXPECT_EQ(Cell(0, 0)->GetLine(sBottom), XLLine(clRed, 2));
}

TEST_F(CellDesignerTest, LayoutStylesFrameAndTextColour)
{
    // Gives the top-left cell the hidden style, so the check below shows that Styles writes the
    // box state and does not drop that bit.
    Cell(0, 0)->SetStyles({ csHidden });
    TXLCellDesigner* d = Open(TXLRect(0, 0, 2, 2));
    ShowPage("TSAlign");
    auto* horz = Child<QComboBox>(d, "CBHorzAlign");
    // The combo box needs focus for the key press to step its choice.
    horz->setFocus();
    QTest::keyClick(horz, Qt::Key_Down); // Вправо
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::Layout }));
    auto* indent = Child<QSpinBox>(d, "EIndent");
    // The indent is set directly; it joins the Layout group that the alignment change already
    // opened.
    indent->setValue(4);
    auto* protect = Child<QCheckBox>(d, "CBProtect");
    // x = 5 lands on the check indicator; this click alone opens the Styles group.
    QTest::mouseClick(protect, Qt::LeftButton, {}, QPoint(5, protect->height() / 2));
    ShowPage("TSBorder");
    // Choosing a frame opens the Frame group; the third frame button is frDeepUp.
    Click("SBFrame3");
    EXPECT_EQ(d->ChosenFrame(), frDeepUp);
    ShowPage("TSFont");
    auto* textColor = Child<TXLColorPanel>(d, "PanelTColor");
    // A click on the panel itself, not only its button, opens the drop-down here.
    QTest::mouseClick(textColor, Qt::LeftButton, {}, QPoint(5, 5));
    auto* dropDown = Child<TXLPopupPanel>(d, "PopupColors");
    ASSERT_TRUE(dropDown->IsOpen());
    // Opening the drop-down changes nothing.
    EXPECT_FALSE(Changes().Contains(TXLDesignerGroup::Font));
    ClickColor(Child<TXLColorBox>(dropDown->PopupWindow(), "Colors2"), 13);
    qltest::processPosted();
    EXPECT_EQ(textColor->Color(), XLStandardPalette()[13]);
    // Each control above opened one group, four in all; the drop-down opened none until a colour
    // was picked.
    EXPECT_EQ(Changes(),
        TXLDesignerGroups(
            { TXLDesignerGroup::Layout, TXLDesignerGroup::Styles, TXLDesignerGroup::Frame, TXLDesignerGroup::Font }));
    Click("BOk");
    // Two opposite corners of the 2 by 2 range are checked as samples of all four cells.
    for (TXLCell* cell : { Cell(0, 0), Cell(1, 1) }) {
        EXPECT_EQ(cell->GetHorzAlign(), haRight);
        EXPECT_EQ(cell->GetIndent(), 4);
        EXPECT_EQ(cell->GetFrame(), frDeepUp);
        EXPECT_EQ(cell->GetFont()->GetColor(), XLStandardPalette()[13]);
    }
    // Protected added, the hidden bit the top-left cell had written from its box.
    EXPECT_EQ(Cell(0, 0)->GetStyles(), TXLCellStyles({ csHidden, csProtect }));
}

TEST_F(CellDesignerTest, BaseStyleShowsItsOwnColours)
{
    // Targets the base client style directly instead of a grid selection.
    dialog = std::make_unique<TXLCellDesigner>();
    TXLBaseStyle* base = sheet->BaseClientStyle();
    dialog->SetTarget(base);
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), ql::fromAnsi(base->NamePath()) + QStringLiteral(" Свойства"));
    // Controls for base styles only are shown, and the merge box, which belongs only to cell
    // ranges, is hidden.
    EXPECT_FALSE(Child<QWidget>(dialog.get(), "ErrorColorControls")->isHidden());
    EXPECT_FALSE(Child<QWidget>(dialog.get(), "GridColorControls")->isHidden());
    EXPECT_TRUE(Child<QCheckBox>(dialog.get(), "CBMerged")->isHidden());
    // Styles have no inner sides.
    EXPECT_FALSE(Child<TSpeedButtons>(dialog.get(), "SBHInside")->isEnabled());
    // The error-colour panel starts from the style's own error colour.
    EXPECT_EQ(Child<TXLColorPanel>(dialog.get(), "PanelEColor")->Color(), base->GetErrorColor());
    ShowPage("TSBorder");
    auto* gridColor = Child<TXLColorPanel>(dialog.get(), "PanelGColor");
    // Picking a grid colour through the drop-down counts as the BaseColors group, which OK writes
    // as the style's lines colour.
    QTest::mouseClick(gridColor->Button(), Qt::LeftButton);
    auto* dropDown = Child<TXLPopupPanel>(dialog.get(), "PopupColors");
    ClickColor(Child<TXLColorBox>(dropDown->PopupWindow(), "Colors2"), 5);
    qltest::processPosted();
    EXPECT_EQ(Changes(), TXLDesignerGroups({ TXLDesignerGroup::BaseColors }));
    Click("BOk");
    EXPECT_EQ(base->GetLinesColor(), XLStandardPalette()[5]);
}

TEST_F(CellDesignerTest, ClosingWithTheDropDownOpen)
{
    Open(TXLRect(0, 0, 2, 2));
    ShowPage("TSFont");
    QTest::mouseClick(Child<TXLColorPanel>(dialog.get(), "PanelTColor"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Child<TXLPopupPanel>(dialog.get(), "PopupColors")->IsOpen());
    // The dialog is destroyed while its drop-down is still open, and the posted events are then
    // processed; the test expects neither step to fail.
    dialog.reset();
    qltest::processPosted();
}

TEST_F(CellDesignerTest, TheLanguagePackReplacesTheTexts)
{
    QTranslator english;
    // The language pack is loaded from beside the test executable, and the test stops if it cannot
    // be loaded.
    ASSERT_TRUE(english.load(QCoreApplication::applicationDirPath() + QStringLiteral("/PickersProbe.Eng.qm")));
    QCoreApplication::installTranslator(&english);
    TXLCellDesigner* d = Open(TXLRect::Cell(0, 0));
    // The translator is removed right after the dialog is built. The checks below then show that
    // the texts were set at construction and kept.
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Cell [0, 0] Properties"));
    auto* pages = Child<QTabWidget>(d, "Pages");
    // Tab index 2 is the colour page, and class item 8 is the link class.
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Colour"));
    EXPECT_EQ(Child<QListWidget>(d, "LBClass")->item(8)->text(), QStringLiteral("Link"));
    EXPECT_EQ(Child<QPushButton>(d, "BClose")->text(), QStringLiteral("Close"));
    // The style box keeps its fixed texts.
    EXPECT_EQ(Child<QComboBox>(d, "OutlineBox")->itemText(0), QStringLiteral("Обычное"));
}

// The font page's preview lies whole inside its page, frame and text, in either language and
// for the fonts a cell commonly has, and its frame shows on all four sides: nothing of it looks
// cut at the right or at the bottom.
TEST_F(CellDesignerTest, TheFontPreviewIsShownWhole)
{
    // Two languages times four sizes give eight runs, and each Open replaces the previous run's
    // dialog.
    for (const bool english : { false, true }) {
        for (const int size : { 8, 10, 14, 20 }) {
            SCOPED_TRACE(std::string(english ? "English " : "Russian ") + std::to_string(size));
            QTranslator translator;
            if (english) {
                ASSERT_TRUE(
                    translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/PickersProbe.Eng.qm")));
                QCoreApplication::installTranslator(&translator);
            }
            // Starts from a copy of the font in force for the cell, changing only its name and
            // size, so that each run differs in those two alone.
            TFont font(Cell(0, 0)->FontInForce());
            font.SetName("DejaVu Sans");
            font.SetSize(size);
            Cell(0, 0)->SetFontInForce(font);
            TXLCellDesigner* d = Open(TXLRect::Cell(0, 0));
            // As in the language test, the translator is needed only while the dialog is built.
            if (english)
                QCoreApplication::removeTranslator(&translator);
            ShowPage("TSFont");
            // Processing posted events lets the page's layout settle before the preview's position
            // and size are measured.
            qltest::processPosted();
            QWidget* page = Child<QWidget>(d, "TSFont");
            auto* preview = Child<QLabel>(d, "Preview");
            ASSERT_TRUE(preview->isVisible());
            // The preview's rectangle in page coordinates has to lie fully inside the page's own
            // rectangle.
            const QRect placed(preview->mapTo(page, QPoint(0, 0)), preview->size());
            EXPECT_TRUE(page->rect().contains(placed))
                << "page " << page->width() << " x " << page->height() << ", preview at " << placed.x() << ", "
                << placed.y() << " size " << placed.width() << " x " << placed.height();
            // The text is measured with the preview's own font and no flags, and it must fit the
            // label's contents rectangle in both directions.
            const QSize text = QFontMetrics(preview->font()).size(0, preview->text());
            EXPECT_LE(text.width(), preview->contentsRect().width());
            EXPECT_LE(text.height(), preview->contentsRect().height());
            // The outermost pixels of each side, at its middle, are frame, not the white inside.
            const QImage shown = preview->grab().toImage();
            const int w = shown.width();
            const int h = shown.height();
            const struct {
                const char* side;
                QPoint at;
            } edges[] = { { "left", { 0, h / 2 } }, { "top", { w / 2, 0 } }, { "right", { w - 1, h / 2 } },
                { "bottom", { w / 2, h - 1 } } };
            for (const auto& e : edges)
                EXPECT_LT(qGray(shown.pixel(e.at)), 235) << e.side;
        }
    }
}

TEST(XLBordersBox, HitZones)
{
    // The box is 130 by 96, so its middle is at (65, 48). The cases trace the zone edges: the
    // vertical inner side covers x = 65 to 69 at y = 30 but not x = 70. With only the horizontal
    // inner side enabled, y = 44 hits it and y = 43 does not. The bottom side starts at y = 87,
    // not y = 86. The top side starts at x = 10, while x = 9 at the middle height is still the
    // left side.
    const QSize size(130, 96); // middle at 65, 48
    const struct {
        QPoint point;
        bool h;
        bool v;
        std::optional<TXLSide> side;
    } cases[] = {
        { { 9, 48 }, true, true, sLeft },
        { { 10, 5 }, true, true, sTop },
        { { 121, 48 }, true, true, sRight },
        { { 120, 30 }, true, true, std::nullopt },
        { { 120, 48 }, true, true, sHInside },
        { { 60, 87 }, true, true, sBottom },
        { { 60, 86 }, true, true, std::nullopt },
        { { 65, 48 }, true, true, sVInside },
        { { 69, 30 }, true, true, sVInside },
        { { 70, 30 }, true, true, std::nullopt },
        { { 65, 48 }, true, false, sHInside }, // vertical disabled: the horizontal one
        { { 30, 44 }, true, false, sHInside },
        { { 30, 43 }, true, false, std::nullopt },
        { { 65, 48 }, false, false, std::nullopt },
        { { 3, 3 }, false, false, sLeft }, // the corners go to the left and right sides
        { { 127, 3 }, false, false, sRight },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y() << " " << c.h << c.v);
        // The hit test answers the side as an optional, which is empty where a point falls on no
        // side.
        EXPECT_EQ(XLBordersBoxHit(c.point, size, c.h, c.v), c.side);
    }
}

TEST(XLBordersBox, PaintingOrder)
{
    const QSize size(60, 40);
    const auto paint = [&](const TXLBorderLines& lines, bool h, bool v) {
        // Each call paints into a fresh 60 by 40 RGB32 image.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        XLPaintBordersBox(painter, size, lines, h, v);
        return image;
    };
    // Value-initialised, so every side starts without a line.
    TXLBorderLines lines {};
    lines[sTop] = XLLine(clRed, 1);
    lines[sRight] = XLLine(clLime, 1);
    lines[sBottom] = XLLine(clBlue, 1);
    lines[sLeft] = XLLine(clYellow, 1);
    const QImage outer = paint(lines, true, true);
    const auto at = [](const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); };
    // Each corner shows the side drawn later: top, right, bottom, left in this order.
    EXPECT_EQ(at(outer, 5, 5), QColor(255, 255, 0)); // left over top
    EXPECT_EQ(at(outer, 55, 5), QColor(0, 255, 0)); // right over top
    EXPECT_EQ(at(outer, 55, 35), QColor(0, 0, 255)); // bottom over right
    EXPECT_EQ(at(outer, 5, 35), QColor(255, 255, 0)); // left over bottom
    EXPECT_EQ(at(outer, 30, 5), QColor(255, 0, 0));
    // White ground with dotted guides through the sides' places.
    EXPECT_EQ(at(outer, 20, 20), QColor(Qt::white));
    EXPECT_EQ(at(outer, 2, 2), QColor(Qt::white));
    // With no lines at all, the sides' places still show guides: some pixels near the top are not
    // white, and vertically adjacent pixels on the left guide differ, so the guide is dotted
    // rather than solid.
    const QImage empty = paint(TXLBorderLines {}, true, true);
    bool dotted = false;
    for (int x = 6; x < 12; ++x)
        dotted = dotted || at(empty, x, 5) != QColor(Qt::white);
    EXPECT_TRUE(dotted);
    EXPECT_NE(at(empty, 5, 20), at(empty, 5, 21)); // dots, not a line

    // Inner lines only where their buttons are enabled; then both diagonals in every cell, last.
    lines[sVInside] = XLLine(clAqua, 1);
    lines[sHInside] = XLLine(clGray, 1);
    lines[sBias1] = XLLine(clFuchsia, 1);
    // Only the vertical inner side enabled: the box splits into two halves. The aqua line runs
    // through the middle at x = 30, and the gray horizontal line is not drawn.
    const QImage halves = paint(lines, false, true);
    EXPECT_EQ(at(halves, 30, 20), QColor(0, 255, 255));
    EXPECT_EQ(at(halves, 20, 20), QColor(Qt::white)); // no inner horizontal line
    // The diagonal is drawn in each half after the sides, so it covers the corner at (5, 5) and
    // starts again on the inner line at (30, 5).
    EXPECT_EQ(at(halves, 5, 5), QColor(255, 0, 255)); // the first half's diagonal over the corner
    EXPECT_EQ(at(halves, 30, 5), QColor(255, 0, 255)); // the second half's starts on the inner line
    EXPECT_EQ(at(halves, 30, 35), QColor(255, 0, 255));
    bool crossing = false;
    // The first half's diagonal passes the middle row somewhere between x = 15 and 20.
    for (int x = 15; x <= 20; ++x)
        crossing = crossing || at(halves, x, 20) == QColor(255, 0, 255);
    EXPECT_TRUE(crossing);
    // With both inner sides enabled, the gray horizontal line shows at (20, 20). The middle pixel
    // (30, 20) shows the diagonal, because each quarter's diagonal ends there and is drawn last.
    const QImage quarters = paint(lines, true, true);
    EXPECT_EQ(at(quarters, 20, 20), QColor(128, 128, 128));
    EXPECT_EQ(at(quarters, 30, 20), QColor(255, 0, 255)); // a quarter's diagonal ends in the middle
}

} // namespace
