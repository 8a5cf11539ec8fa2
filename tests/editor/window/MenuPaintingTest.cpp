// The window's menus, drawn by the editor: what an open menu shows at a few pixels, the
// measured sizes, the shortcut texts an item only shows, and that every menu of the window,
// later ones too, is drawn so.
#include "EditorSandbox.h"

#include "MenuPainting.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace ql;
using namespace ql::kelmo;

namespace {

const QColor White(255, 255, 255);

// A gray level below 110 out of 255 counts as ink, such as text or a check mark.
bool isDark(QRgb c)
{
    return qGray(c) < 110;
}

// Keeps the menus it pops up and closes them in TearDown, before the sandbox and its windows go
// away.
class MenuPainting : public EditorSandbox {
protected:
    void TearDown() override
    {
        for (QMenu* menu : opened)
            menu->close();
        EditorSandbox::TearDown();
    }

    // The menu opened by itself, item active (selected) when given; what it shows.
    QImage openAndGrab(QMenu* menu, QAction* active = nullptr)
    {
        // A menu that is already open is not popped up again, so a second call only moves the
        // selection and grabs the menu again.
        if (!menu->isVisible()) {
            menu->popup(QPoint(50, 50));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
            opened << menu;
        }
        menu->setActiveAction(active);
        // Lets the menu repaint with its new active item before the grab.
        QCoreApplication::processEvents();
        return menu->grab().toImage();
    }

    static QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

    QList<QMenu*> opened;
};

TEST(MenuShortcutText, AnItemShowsItsOwnShortcutOrThatOfItsTag)
{
    struct Case {
        const char* name;
        int tag;
        const char* ownShortcut;
        QString shown;
    };
    // A Tag over 100 carries a key value in Tag minus 100, with 0x4000 for Ctrl, 0x2000 for Shift
    // and 0x8000 for Alt, as the cases show. For example, 146 gives 46, shown as "Del". A Tag of
    // exactly 100 or below leaves the item's own shortcut.
    const Case cases[] = {
        { "own shortcut, Tag 0", 0, "Ctrl+N", QStringLiteral("Ctrl+N") },
        { "own shortcut, Tag 100 still its own", 100, "F9", QStringLiteral("F9") },
        { "Tag 146: the Delete key's text", 146, nullptr, QStringLiteral("Del") },
        { "Tag over 100 wins over an own shortcut", 146, "Ctrl+N", QStringLiteral("Del") },
        { "Ctrl and a letter", 100 + 0x4000 + 'S', nullptr, QStringLiteral("Ctrl+S") },
        { "Shift+Alt and F5", 100 + 0x2000 + 0x8000 + 0x74, nullptr, QStringLiteral("Alt+Shift+F5") },
        { "a key value with no key", 100 + 0xFF, nullptr, QString() },
        { "nothing", 3, nullptr, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction item(QStringLiteral("Item"));
        item.setProperty("Tag", c.tag);
        if (c.ownShortcut)
            item.setShortcut(QKeySequence(QString::fromLatin1(c.ownShortcut)));
        EXPECT_EQ(ShownShortcutText(item), c.shown);
    }
}

TEST_F(MenuPainting, TheClearContentsItemShowsDelWithoutOwningTheKey)
{
    TFormEditBase1* w = startMain();
    QAction* contents = w->Action(QStringLiteral("DeleteMenu"));
    ASSERT_NE(contents, nullptr);
    // The item owns no shortcut, so pressing Delete is not taken by this action, yet the item
    // still shows "Del".
    EXPECT_TRUE(contents->shortcut().isEmpty());
    EXPECT_EQ(ShownShortcutText(*contents), QStringLiteral("Del"));
    // Drawn too: the item's row holds dark text at its right end.
    QMenu* clear = w->Menu(QStringLiteral("ClearMenu"));
    const QImage shot = openAndGrab(clear);
    const QRect r = clear->actionGeometry(contents);
    bool ink = false;
    // Looks for any pixel that is not white in a strip 26 pixels wide, ending 4 pixels before the
    // row's right edge and starting 6 pixels below its top.
    for (int x = r.right() - 30; x < r.right() - 4; ++x)
        for (int y = r.top() + 6; y < r.bottom(); ++y)
            ink = ink || shot.pixel(x, y) != QColor(Qt::white).rgb();
    EXPECT_TRUE(ink) << "no shortcut text drawn";
}

TEST_F(MenuPainting, AnOpenMenuAtAFewPixels)
{
    TFormEditBase1* w = startMain();
    QMenu* file = w->Menu(QStringLiteral("FileMenu"));
    QAction* selected = w->Action(QStringLiteral("NewDocMenu"));
    QAction* plain = w->Action(QStringLiteral("OpenDocMenu"));
    QAction* separator = w->Action(QStringLiteral("N1"));
    const QImage shot = openAndGrab(file, selected);
    const QColor face = file->palette().color(QPalette::Button);
    // If the button face were white, the image-column checks below could not tell the column from
    // the text area.
    ASSERT_NE(face, White) << "the image column could not be told from the text area";

    const QRect s = file->actionGeometry(selected);
    // The selected row is filled with MenuHighlight across its whole width, image column included.
    // A one-pixel frame in the palette's highlight colour sits one pixel inside the row.
    EXPECT_EQ(at(shot, s.center().x(), s.top() + 3), MenuHighlight) << "highlight of the selected item";
    EXPECT_EQ(at(shot, s.left() + 8, s.top() + 3), MenuHighlight) << "its image column too";
    EXPECT_EQ(at(shot, s.left() + 1, s.center().y()), file->palette().color(QPalette::Active, QPalette::Highlight))
        << "the frame inset by one";
    EXPECT_EQ(at(shot, s.left(), s.center().y()), MenuHighlight) << "outside the frame";

    const QRect p = file->actionGeometry(plain);
    // The text area starts after the image column's left offset, its width and the gap. Every
    // pixel before that is button face, and every pixel from there to the right edge is white.
    const int textLeft = p.left() + kMenuImageLeft + kMenuImageWidth + kMenuTextAreaGap;
    EXPECT_EQ(at(shot, p.left() + 1, p.top() + 2), face) << "image column";
    EXPECT_EQ(at(shot, textLeft - 1, p.top() + 2), face) << "last pixel of the image column";
    EXPECT_EQ(at(shot, textLeft, p.top() + 2), White) << "first pixel of the text area";
    EXPECT_EQ(at(shot, p.right() - 1, p.top() + 2), White) << "text area to the right edge";

    const QRect sep = file->actionGeometry(separator);
    EXPECT_EQ(sep.height(), kMenuSeparatorHeight);
    const int lineY = sep.top() + 3;
    // The separator line starts at kMenuSeparatorIndent. Just before it lies white, further left
    // lies the face of the image column, and the row above the line stays white.
    EXPECT_EQ(at(shot, sep.left() + kMenuSeparatorIndent, lineY), MenuSilver) << "the line starts at 30";
    EXPECT_EQ(at(shot, sep.right() - 1, lineY), MenuSilver) << "and runs to the right edge";
    EXPECT_EQ(at(shot, sep.left() + kMenuSeparatorIndent - 1, lineY), White);
    EXPECT_EQ(at(shot, sep.left() + 10, lineY), face);
    EXPECT_EQ(at(shot, sep.left() + kMenuSeparatorIndent + 5, lineY - 1), White);

    // Measured: the font's height (at least the picture's) and 9 more.
    const int expected = std::max(QFontMetrics(file->font()).height(), kMenuImageWidth) + 9;
    EXPECT_EQ(s.height(), expected);
    EXPECT_EQ(p.height(), expected);
}

TEST_F(MenuPainting, TheCheckMarkAndItsShadowInTheImageColumn)
{
    TFormEditBase1* w = startMain();
    QMenu* settings = w->Menu(QStringLiteral("ParamMenu"));
    QAction* checked = w->Action(QStringLiteral("CreateHeadMenu"));
    QAction* unchecked = w->Action(QStringLiteral("CutAsTextMenu"));
    ASSERT_TRUE(checked->isChecked());
    ASSERT_FALSE(unchecked->isChecked());
    const QColor face = settings->palette().color(QPalette::Button);

    // What the image column (x + 0..17, y + 0..19 from left + 2, top + 4) holds.
    struct Column {
        int dark = 0;
        int shadow = 0; // neither dark nor the background
    };
    // Counts dark pixels, and pixels that are neither dark nor the given background, in an 18 by
    // 20 block starting 2 pixels right of the row's left edge and 4 pixels below its top.
    const auto column = [&](const QImage& shot, QAction* item, const QColor& background) {
        const QRect r = settings->actionGeometry(item);
        Column c;
        for (int x = r.left() + 2; x < r.left() + 2 + 18; ++x)
            for (int y = r.top() + 4; y < r.top() + 4 + 20; ++y) {
                const QRgb px = shot.pixel(x, y);
                if (isDark(px))
                    ++c.dark;
                else if (QColor(px) != background)
                    ++c.shadow;
            }
        return c;
    };
    // The unchecked item is selected here, which leaves the checked item drawn unselected on the
    // face colour. It also puts the unchecked item on MenuHighlight, the background its own count
    // uses.
    const QImage idle = openAndGrab(settings, unchecked);
    const Column checkedIdle = column(idle, checked, face);
    EXPECT_GT(checkedIdle.dark, 5) << "the check mark";
    EXPECT_EQ(checkedIdle.shadow, 0) << "the mark alone is ink on the background";
    EXPECT_EQ(column(idle, unchecked, MenuHighlight).dark, 0) << "no mark without a check";

    const QImage active = openAndGrab(settings, checked);
    // With the checked item now selected, its block has the highlight as background. Pixels that
    // are neither dark nor that background are the mark's shadow.
    const Column checkedActive = column(active, checked, MenuHighlight);
    EXPECT_GT(checkedActive.dark, 5) << "the check mark";
    EXPECT_GT(checkedActive.shadow, 3) << "its shadow, a disabled copy one pixel down and right";

    // Unselected, the mark is drawn 2 pixels lower than selected.
    const auto firstDarkRow = [&](const QImage& shot) {
        const QRect r = settings->actionGeometry(checked);
        for (int y = r.top(); y < r.bottom(); ++y)
            for (int x = r.left() + 2; x < r.left() + 20; ++x)
                if (isDark(shot.pixel(x, y)))
                    return y - r.top();
        return -1;
    };
    EXPECT_EQ(firstDarkRow(idle), firstDarkRow(active) + 2);
}

TEST_F(MenuPainting, TagThreeItemsAreMeasuredAndDrawnAtTenPoints)
{
    TFormEditBase1* w = startMain();
    QMenu* storage = w->Menu(QStringLiteral("StorageMethodMenu"));
    QAction* shared = w->Action(QStringLiteral("StandartFormatMenu3"));
    ASSERT_EQ(shared->property("Tag").toInt(), 3);
    openAndGrab(storage);
    EXPECT_EQ(shared->font().pointSize(), 10);
    QFont ten = storage->font();
    ten.setPointSize(10);
    // An item whose Tag is 3 is measured with its 10-point font, while a plain item of the same
    // menu is measured with the menu's own font.
    EXPECT_EQ(storage->actionGeometry(shared).height(), std::max(QFontMetrics(ten).height(), kMenuImageWidth) + 9);
    QAction* plain = w->Action(QStringLiteral("StandartFormatMenu1"));
    EXPECT_EQ(
        storage->actionGeometry(plain).height(), std::max(QFontMetrics(storage->font()).height(), kMenuImageWidth) + 9);
}

TEST_F(MenuPainting, EveryMenuOfTheWindowIsDrawnByTheEditorLaterOnesToo)
{
    TFormEditBase1* w = startMain();
    // The bar is kept out of the native menu bar so that the editor's style draws it.
    EXPECT_FALSE(w->MainMenuEditBase1->isNativeMenuBar());
    EXPECT_EQ(w->MainMenuEditBase1->style(), MenuStyle());
    for (QMenu* menu : w->findChildren<QMenu*>())
        EXPECT_EQ(menu->style(), MenuStyle()) << menu->objectName().toStdString();

    // A submenu added to a menu later, and a menu the window gets later (a drop-down).
    auto* sub = new QMenu(w);
    sub->setObjectName(QStringLiteral("LaterSub"));
    auto* dropDown = new QMenu(w);
    w->Menu(QStringLiteral("FormulaMenu"))->addMenu(sub);
    // A submenu takes the editor's style as soon as it is added to a menu.
    EXPECT_EQ(sub->style(), MenuStyle());
    // A menu given to the window without being added anywhere is checked only after events are
    // processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dropDown->style(), MenuStyle());
}

TEST_F(MenuPainting, TheMenuBar)
{
    TFormEditBase1* w = startMain();
    w->resize(900, 500);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QMenuBar* bar = w->MainMenuEditBase1;
    const QImage shot = bar->grab().toImage();
    const QColor face = bar->palette().color(QPalette::Button);
    // Three pixels from the bar's right edge, past the last item, the bar shows its plain button
    // face.
    EXPECT_EQ(at(shot, shot.width() - 3, shot.height() / 2), face) << "the empty part of the bar";
    QAction* file = w->Menu(QStringLiteral("FileMenu"))->menuAction();
    const QRect r = bar->actionGeometry(file);
    // An item that is not selected has no highlight, so its corner shows the face colour, while
    // its caption leaves dark pixels inside the item.
    EXPECT_EQ(at(shot, r.left() + 1, r.top() + 1), face) << "an item not selected";
    bool ink = false;
    for (int x = r.left() + 4; x < r.right(); ++x)
        for (int y = r.top() + 2; y < r.bottom(); ++y)
            ink = ink || isDark(shot.pixel(x, y));
    EXPECT_TRUE(ink) << "its caption";
}

} // namespace
