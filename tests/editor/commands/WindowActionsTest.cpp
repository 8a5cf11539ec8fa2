// Every menu, pop-up and tool bar of the editor window, item by item in its order: the item
// at each place answers to its name through the window and keeps its check, shortcut,
// enabled and shown states, whether menus draw its picture, how the menu drawing shows it
// (wrapped caption, a shortcut text it only shows) and its caption. As the window starts and
// once the document is read-only: tests/data/editor/window-actions.txt.
#include "EditorSandbox.h"
#include "GoldenFile.h"
#include "MenuPainting.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidgetAction>

#include <map>

using namespace ql;
using namespace ql::kelmo;

namespace {

const QString kWindowActionsFile = QStringLiteral("editor/window-actions.txt");

// The name the golden file gives the item at "state container position".
std::map<QString, QString> goldenNames()
{
    std::map<QString, QString> names;
    const QString text = QString::fromStdString(qltest::readFileBytes(qltest::dataPath(kWindowActionsFile)));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() > 3 && !line.startsWith(QLatin1Char('#')))
            names[f[0] + QLatin1Char(' ') + f[1] + QLatin1Char(' ') + f[2]] = f[3];
    }
    return names;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

class ItemDump {
public:
    ItemDump(const TFormEditBase1& w, QString state)
        : w(w)
        , state(std::move(state))
        , golden(goldenNames())
    {
    }

    void container(const QString& name, const QList<QAction*>& items, bool menu)
    {
        int position = 0;
        for (QAction* item : items) {
            const QString place = state + QLatin1Char(' ') + name + QLatin1Char(' ') + QString::number(position++);
            if (item->isSeparator()) {
                lines << place + QStringLiteral(" - separator vis=") + onOff(item->isVisible());
                continue;
            }
            if (auto* widget = qobject_cast<QWidgetAction*>(item); widget || (!menu && item->objectName().isEmpty())) {
                const QWidget* shown = widget ? widget->defaultWidget() : nullptr;
                lines << place + QStringLiteral(" - widget ") + (shown ? shown->objectName() : QString());
                continue;
            }
            lines << place + QLatin1Char(' ') + nameOf(place, item) + describe(*item, menu);
        }
    }

    QStringList lines;

private:
    // The golden name when it still finds this very item, else the item's own name.
    QString nameOf(const QString& place, QAction* item) const
    {
        const auto it = golden.find(place);
        if (it != golden.end() && w.Action(it->second) == item)
            return it->second;
        return (w.Action(item->objectName()) == item ? QString() : QStringLiteral("(not found by name) "))
            + item->objectName();
    }

    static QString describe(const QAction& a, bool menu)
    {
        QString d = QStringLiteral(" check=%1%2 key=%3 en=%4 vis=%5")
                        .arg(onOff(a.isCheckable()), onOff(a.isChecked()),
                            a.shortcut().toString(QKeySequence::PortableText), onOff(a.isEnabled()), onOff(a.isVisible()));
        if (menu) {
            const bool wrapped = a.property("Tag").toInt() == 3;
            d += QStringLiteral(" picture=%1 wrap=%2 shows=%3")
                     .arg(onOff(!a.icon().isNull() && a.isIconVisibleInMenu()), onOff(wrapped), ShownShortcutText(a));
        } else {
            d += QStringLiteral(" picture=%1").arg(onOff(!a.icon().isNull()));
        }
        if (a.menu())
            d += QStringLiteral(" menu=") + a.menu()->objectName();
        return d + QStringLiteral(" text=") + a.text();
    }

    const TFormEditBase1& w;
    QString state;
    std::map<QString, QString> golden;
};

QStringList windowItems(const TFormEditBase1& w, const QString& state)
{
    ItemDump dump(w, state);
    dump.container(QStringLiteral("MainMenuEditBase1"), w.MainMenuEditBase1->actions(), true);
    QList<QMenu*> menus;
    for (QMenu* menu : w.findChildren<QMenu*>())
        if (!menu->objectName().isEmpty())
            menus << menu;
    std::sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) { return a->objectName() < b->objectName(); });
    for (QMenu* menu : menus)
        dump.container(menu->objectName(), menu->actions(), true);
    for (QToolBar* bar : { w.ToolBarEditBase3, w.ToolBarEditBase1, w.ToolBarEditBase2, w.FormattingBar, w.StandardBar })
        dump.container(bar->objectName(), bar->actions(), false);
    return dump.lines;
}

} // namespace

TEST_F(EditorSandbox, MenusPopupsAndToolBarsKeepTheirItems)
{
    TFormEditBase1* main = startMain();
    QStringList lines { QStringLiteral("# state container position name states") };
    lines << windowItems(*main, QStringLiteral("start"));
    main->ShowReadOnlyState(true);
    lines << windowItems(*main, QStringLiteral("read-only"));
    ExpectLinesAsInFile(lines, kWindowActionsFile);
}
