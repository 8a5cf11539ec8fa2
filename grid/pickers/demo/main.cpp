// Shows the pickers and the cell format dialog over a small sheet. "--shots DIR" writes a picture
// of every page of the dialog, of the colour drop-down and of a font box's drop-down into DIR
// (and of the whole screen while each drop-down is open) and exits, so that they can be looked
// at without a screen of one's own.
#include "ColorToolButton.h"
#include "FontBoxes.h"
#include "SpeedButtons.h"
#include "XLCellDesigner.h"
#include "XLColorBox.h"
#include "XLColorPanel.h"
#include "XLDesignerPictures.h"
#include "XLGrids.h"
#include "XLPopupPanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdio>

using namespace ql;

namespace {

// Runs the event loop five times with a 20 ms pause each time, about 100 ms in all. Events that
// handlers post while the loop runs, such as a drop-down's close message, are handled in a later
// pass. This lets windows lay out and paint before they are grabbed.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

// The picture's format follows the file name's extension. The path goes to stdout on success and a
// message to stderr on failure; the result feeds the caller's ok flag.
bool Save(const QPixmap& picture, const QString& dir, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// The whole primary screen, for drop-downs that open in windows of their own. Without a screen the
// pixmap is null, so its Save fails and the run reports an error.
QPixmap Screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0) : QPixmap();
}

// An 8-by-12 sheet of string cells. Cell 0,0 gets a mono font of size 11, a yellow fill, blue left
// and top lines of width 2, and centred text; cell 1,0 gets a serif font; cell 0,1 gets a red
// sBias1 line.
void FillSample(TXLSheet& sheet)
{
    namespace K = XLCellClasses;
    sheet.BaseClientStyle()->SetCellClass(&K::TXLCString);
    sheet.BaseTitleStyle()->SetCellClass(&K::TXLCString);
    sheet.SetColCount(8);
    sheet.SetRowCount(12);
    sheet.GetCell(0, 0)->SetAsString("Courier");
    sheet.GetCell(0, 0)->GetFont()->SetNameText(QStringLiteral("DejaVu Sans Mono"));
    sheet.GetCell(0, 0)->GetFont()->SetSize(11);
    sheet.GetCell(0, 0)->SetColor(MakeColor(255, 255, 146));
    sheet.GetCell(0, 0)->SetLines({ sLeft, sTop }, XLLine(clBlue, 2));
    sheet.GetCell(1, 0)->SetAsString("Serif");
    sheet.GetCell(1, 0)->GetFont()->SetNameText(QStringLiteral("DejaVu Serif"));
    sheet.GetCell(0, 1)->SetLine(sBias1, XLLine(clRed, 1));
    sheet.GetCell(0, 0)->SetHorzAlign(haCenter);
}

// The small controls on their own: a colour box, a tool button and a row of speed buttons.
QWidget* MakePickerWindow(TXLImageList* pictures)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Pickers"));
    auto* colors = new TXLColorBox(window);
    colors->setFixedSize(TXLColorBox::DefaultWidth, TXLColorBox::DefaultHeight);
    colors->SetActiveIndex(9);
    auto* tool = new TColorToolButton(window);
    tool->setText(QStringLiteral("A"));
    tool->SetColor(clRed);
    tool->setFixedSize(40, 26);
    auto* row = new QHBoxLayout;
    row->addWidget(tool);
    // One picture for each speed button; the loop below reads exactly five.
    const int pictureOf[] = { dpAll, dpInside, dpOutside, dpNoLines, dpFrameFirst + 3 };
    for (int i = 0; i < 5; ++i) {
        auto* b = new TSpeedButtons(window);
        b->setFixedSize(TSpeedButtons::DefaultWidth, TSpeedButtons::DefaultHeight);
        b->SetImages(pictures);
        b->SetImgIndex(pictureOf[i]);
        // The first three buttons share group 1, and the second of them starts pressed; the last
        // two are in group 0.
        b->SetGroupIndex(i < 3 ? 1 : 0);
        if (i == 1)
            b->SetDown(true);
        row->addWidget(b);
    }
    auto* text = new TSpeedButtons(window);
    text->SetCaption(QStringLiteral("&Текст"));
    text->SetDrawTxt(true);
    text->SetDefault(true);
    text->setFixedSize(60, 22);
    row->addWidget(text);
    row->addStretch();
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(colors);
    layout->addLayout(row);
    return window;
}

// The grid is never shown; it only supplies the selection that the dialog edits. The function
// returns 0 only when every picture was written and the colour drop-down opened, and 1 otherwise.
int Shots(const QString& dir)
{
    // Creates the folder and any missing parents. If that fails, it shows up as failed saves
    // later.
    QDir().mkpath(dir);
    TXLSheet sheet;
    FillSample(sheet);
    TXLGrid grid;
    grid.resize(500, 300);
    grid.SetSheet(&sheet);
    TXLView* pane = grid.Pane(sClient);
    pane->Select(TXLRect(0, 0, 2, 2), QPoint(0, 0), pane);

    bool ok = true;
    TXLCellDesigner dialog;
    dialog.SetTarget(grid.GetSelection());
    dialog.move(20, 20);
    dialog.show();
    Settle();
    auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("Pages"));
    const char* const names[] = { "format", "alignment", "colour", "font", "border" };
    for (int i = 0; i < 5; ++i) {
        pages->setCurrentIndex(i);
        Settle();
        // Save comes before && ok so that every picture is still tried after a failure; ok && Save
        // would skip the rest once ok turned false.
        ok = Save(dialog.grab(), dir, QStringLiteral("designer-%1.png").arg(QString::fromLatin1(names[i]))) && ok;
    }

    // The colour drop-down under the text colour panel of the font page.
    pages->setCurrentIndex(3);
    Settle();
    auto* panel = dialog.findChild<TXLColorPanel*>(QStringLiteral("PanelTColor"));
    // Opens the drop-down under the panel's button. Whether it opened is then checked on the popup
    // panel found by the name "PopupColors".
    dialog.PopupColor(panel->Button());
    Settle();
    auto* dropDown = dialog.findChild<TXLPopupPanel*>(QStringLiteral("PopupColors"));
    if (dropDown && dropDown->IsOpen()) {
        // The drop-down is a window of its own outside the dialog: it is grabbed alone and also on
        // the whole screen.
        ok = Save(dropDown->PopupWindow()->grab(), dir, QStringLiteral("dropdown-colours.png")) && ok;
        ok = Save(Screen(), dir, QStringLiteral("screen-colour-dropdown.png")) && ok;
        // ClosePopup only posts the close message. The Settle that follows lets it run, so the
        // controls are back in the panel before the dialog is used again.
        dropDown->ClosePopup();
        Settle();
    } else {
        std::fprintf(stderr, "the colour drop-down did not open\n");
        ok = false;
    }

    // A font box in the drop-down style, its list open.
    QWidget fontWindow;
    fontWindow.setWindowTitle(QStringLiteral("Font boxes"));
    auto* fontBox = new TFontBox(&fontWindow);
    auto* sizeBox = new TFontSizeBox(&fontWindow);
    auto* outlineBox = new TFontOutlineBox(&fontWindow);
    fontBox->SetSizeBox(sizeBox);
    fontBox->SetOutlineBox(outlineBox);
    fontBox->setGeometry(10, 10, 200, 24);
    outlineBox->setGeometry(220, 10, 170, 24);
    sizeBox->setGeometry(400, 10, 60, 24);
    fontWindow.resize(480, 300);
    fontWindow.move(560, 20);
    fontWindow.show();
    Settle();
    fontBox->showPopup();
    Settle();
    // A combo box's list lives in a top-level container, so the view's window is grabbed to get
    // the list with its frame.
    ok = Save(fontBox->view()->window()->grab(), dir, QStringLiteral("dropdown-fonts.png")) && ok;
    ok = Save(Screen(), dir, QStringLiteral("screen-font-dropdown.png")) && ok;
    // Closed before the dialog is captured again, so that the open list does not cover it.
    fontBox->hidePopup();

    // A base style: its error text and grid line colours show.
    dialog.SetTarget(sheet.BaseClientStyle());
    // With the base style as target, the font and border pages are grabbed again.
    pages->setCurrentIndex(3);
    Settle();
    ok = Save(dialog.grab(), dir, QStringLiteral("designer-basestyle-font.png")) && ok;
    pages->setCurrentIndex(4);
    Settle();
    ok = Save(dialog.grab(), dir, QStringLiteral("designer-basestyle-border.png")) && ok;

    auto* pictures = XLMakeDesignerPictures(&dialog);
    QWidget* pickers = MakePickerWindow(pictures);
    pickers->move(560, 360);
    pickers->show();
    Settle();
    ok = Save(pickers->grab(), dir, QStringLiteral("pickers.png")) && ok;
    // The picker window has no parent and is deleted here. The locals go in reverse order:
    // fontWindow, dialog, grid, then sheet, so the grid goes before the sheet it shows.
    delete pickers;
    return ok ? 0 : 1;
}

} // namespace

// "--shots" needs a following argument. For example, "demo --shots out" gives index 1, and 1 + 1 <
// 3, so Shots("out") runs; a trailing "--shots" alone starts the interactive grid instead.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype shots = args.indexOf(QStringLiteral("--shots"));
    if (shots >= 0 && shots + 1 < args.size())
        return Shots(args[shots + 1]);

    TXLSheet sheet;
    FillSample(sheet);
    TXLGrid grid;
    grid.resize(500, 300);
    grid.SetSheet(&sheet);
    grid.setWindowTitle(QStringLiteral("Double-click a cell for its format"));
    // Captures grid by reference, which stays valid because grid outlives app.exec().
    grid.OnCellDblClick = [&](QObject*, int, int) { ShowCellDesigner(grid.GetSelection(), &grid); };
    grid.show();
    return app.exec();
}
