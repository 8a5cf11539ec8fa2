/*
 * Holds the method tables that the dispatcher picks by exact lowercase class name. Each family is
 * a table from lowercase method name to Method, built once in a function-local static on first
 * use. familyOf joins them, first through its own map of class names, then through controlFamilyOf
 * and itemFamilyOf. A method reads its arguments with the arg helpers and fails by throwing
 * ArgumentError, which the dispatcher turns into an empty result. Methods with outputs write them
 * into argument elements, several class names share one family, and some entries accept a call and
 * do nothing.
 */
#include "MethodFamilies.h"

#include "AnsiText.h"
#include "ClassFamilies.h"
#include "ClassInfo.h"
#include "Component.h"
#include "ControlMethodFamilies.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Forms.h"
#include "CanvasMethods.h"
#include "Graphics.h"
#include "ItemFamilies.h"
#include "Menus.h"
#include "PageControls.h"
#include "PlatformObjects.h"
#include "PropAccess.h"
#include "Strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ql::dispatch {

namespace {

using comp::ObjectRef;

// Gives a found object's name as the result. Finding nothing is an error, so the script gets an
// empty result and a warning instead of an empty name.
ScriptValue nameOf(const QObject* object)
{
    if (!object)
        throw ArgumentError("Nothing found");
    return ScriptValue::text(toAnsi(object->objectName()));
}

// ---- lists of texts ----

comp::TStringList& sortedList(comp::TStrings& list)
{
    // Find and Sort exist only on TStringList; on any other list of texts these methods fail.
    auto* sl = dynamic_cast<comp::TStringList*>(&list);
    if (!sl)
        throw ArgumentError("Not a string list");
    return *sl;
}

const Family& strings()
{
    using L = comp::TStrings;
    static const Family table = {
        { "add", on<L>([](L& l, Args& a) { return ScriptValue::integer(l.Add(argText(a, 1))); }) },
        { "addobject", on<L>([](L& l, Args& a) {
             const QString text = argText(a, 1);
             const ObjectRef object = argObject(a, 2);
             return ScriptValue::integer(l.AddObject(text, object));
         }) },
        { "clear", on<L>([](L& l, Args&) { l.Clear(); }) },
        { "delete", on<L>([](L& l, Args& a) { l.Delete(argInt(a, 1)); }) },
        { "exchange", on<L>([](L& l, Args& a) {
             // Both indexes are read before the list is touched, so a bad second argument leaves
             // the list unchanged.
             const int i = argInt(a, 1), j = argInt(a, 2);
             l.Exchange(i, j);
         }) },
        { "find", on<L>([](L& l, Args& a) {
             const QString text = argText(a, 1);
             // The result is the index that Find leaves in this variable, which starts at -1;
             // Find's own return value is not used.
             int index = -1;
             sortedList(l).Find(text, index);
             return ScriptValue::integer(index);
         }) },
        { "indexof", on<L>([](L& l, Args& a) { return ScriptValue::integer(l.IndexOf(argText(a, 1))); }) },
        { "insert", on<L>([](L& l, Args& a) {
             const int i = argInt(a, 1);
             l.Insert(i, argText(a, 2));
         }) },
        { "insertobject", on<L>([](L& l, Args& a) {
             const int i = argInt(a, 1);
             const QString text = argText(a, 2);
             l.InsertObject(i, text, argObject(a, 3));
         }) },
        { "sort", on<L>([](L& l, Args&) { sortedList(l).Sort(); }) },
        { "loadfromfile", on<L>([](L& l, Args& a) {
             // A false return from the list becomes an error, so the script gets a warning instead
             // of a silent failure.
             if (!l.LoadFromFile(argText(a, 1)))
                 throw ArgumentError("Cannot read the file");
         }) },
        { "savetofile", on<L>([](L& l, Args& a) {
             if (!l.SaveToFile(argText(a, 1)))
                 throw ArgumentError("Cannot write the file");
         }) },
    };
    return table;
}

// ---- edits and memos ----

// One method of the edit widgets: a line, and the plain and rich text editors alike.
template <class OnLine, class OnMemo> Method editMethod(OnLine onLine, OnMemo onMemo)
{
    // The widget's type picks the branch, tried as line edit, then plain text edit, then rich text
    // edit. onMemo is generic, so one lambda serves both editors. Every edit method gives an empty
    // result.
    return [onLine, onMemo](const ObjectRef& object, Args&) -> ScriptValue {
        if (auto* line = object.as<QLineEdit>())
            onLine(*line);
        else if (auto* memo = object.as<QPlainTextEdit>())
            onMemo(*memo);
        else if (auto* rich = object.as<QTextEdit>())
            onMemo(*rich);
        else
            throw ArgumentError("Not an edit");
        return {};
    };
}

// A line edit forgets its undo steps only when its text is set; the cursor, the selection and
// the modified flag stay as they were.
void clearLineUndo(QLineEdit& e)
{
    // The state is saved first because setText clears the undo history but also drops the
    // selection and moves the cursor; selectionStart is -1 when nothing is selected.
    const int cursor = e.cursorPosition();
    const int start = e.selectionStart();
    const int length = int(e.selectedText().size());
    const bool modified = e.isModified();
    // Blocks the widget's signals while the same text is set again, so no text-change handler sees
    // a change that is not one.
    const QSignalBlocker quiet(e);
    e.setText(e.text());
    if (start >= 0)
        e.setSelection(start, length);
    else
        e.setCursorPosition(cursor);
    // setText resets the modified flag, so the saved value is put back last.
    e.setModified(modified);
}

const Family& edits()
{
    static const Family table = {
        { "clear", editMethod([](QLineEdit& e) { e.clear(); }, [](auto& m) { m.clear(); }) },
        { "clearselection",
            editMethod(
                [](QLineEdit& e) {
                    // With no selection, del() deletes the character after the cursor, so it runs
                    // only when text is selected.
                    if (e.hasSelectedText())
                        e.del();
                },
                [](auto& m) { m.textCursor().removeSelectedText(); }) },
        { "copytoclipboard", editMethod([](QLineEdit& e) { e.copy(); }, [](auto& m) { m.copy(); }) },
        { "cuttoclipboard", editMethod([](QLineEdit& e) { e.cut(); }, [](auto& m) { m.cut(); }) },
        { "pastefromclipboard", editMethod([](QLineEdit& e) { e.paste(); }, [](auto& m) { m.paste(); }) },
        { "undo", editMethod([](QLineEdit& e) { e.undo(); }, [](auto& m) { m.undo(); }) },
        { "clearundo", editMethod(clearLineUndo, [](auto& m) { m.document()->clearUndoRedoStacks(); }) },
        { "selectall", editMethod([](QLineEdit& e) { e.selectAll(); }, [](auto& m) { m.selectAll(); }) },
    };
    return table;
}

// ---- buttons ----

// Right-to-left alignment: a right-to-left BiDiMode in a program that runs right to left. The
// widget's own layout direction says nothing here: check boxes use it to put the text left.
bool rightToLeft(QWidget& w)
{
    // Both the program's direction and the stored BiDiMode must say right to left; either one
    // alone gives false.
    constexpr int64_t bdRightToLeft = 1;
    return QGuiApplication::isRightToLeft() && comp::storedValue(ObjectRef(&w), "BiDiMode").ord == bdRightToLeft;
}

const Family& buttons()
{
    static const Family table = {
        { "click", on<QAbstractButton>([](QAbstractButton& b, Args&) { b.click(); }) },
        { "userighttoleftalignment",
            on<QWidget>([](QWidget& w, Args&) { return ScriptValue::boolean(rightToLeft(w)); }) },
    };
    return table;
}

// Where the text stands beside the box: 0 left, 1 right; a right-to-left control mirrors it.
const Family& checkButtons()
{
    static const Family table = {
        { "getcontrolsalignment", on<QWidget>([](QWidget& w, Args&) {
             // Mirroring turns a stored 1 into 0 and any other value into 1.
             int64_t side = comp::storedValue(ObjectRef(&w), "Alignment").ord;
             if (rightToLeft(w))
                 side = side == 1 ? 0 : 1;
             return ScriptValue::integer(side);
         }) },
    };
    return table;
}

// ---- list boxes ----

// An item's rectangle in the control's client coordinates, as "left,top,right,bottom".
ScriptValue itemRect(QListWidget& l, Args& a)
{
    // Only existing rows are accepted: with 3 items, indexes 0 to 2.
    const int index = argInt(a, 1);
    if (index < 0 || index >= l.count())
        throw ArgumentError("No such item");
    // visualItemRect is in viewport coordinates; moving it by the viewport's offset inside the
    // control gives client coordinates.
    const QRect r = l.visualItemRect(l.item(index)).translated(l.viewport()->geometry().topLeft());
    // Right and bottom are left plus width and top plus height, one past the last pixel: an item
    // at 2,4 of size 100 by 16 gives "2,4,102,20".
    return ScriptValue::text(std::to_string(r.left()) + "," + std::to_string(r.top()) + ","
        + std::to_string(r.left() + r.width()) + "," + std::to_string(r.top() + r.height()));
}

ScriptValue itemAtPos(QListWidget& l, Args& a)
{
    // All three arguments are read before the lookup, so a bad one fails the call whatever lies at
    // the point.
    const QPoint at(argInt(a, 1), argInt(a, 2));
    const bool existing = argBool(a, 3);
    // The point is in the control's coordinates and is mapped into the viewport, where the items
    // lie.
    const QListWidgetItem* item = l.itemAt(l.viewport()->mapFrom(&l, at));
    if (item)
        return ScriptValue::integer(l.row(item));
    // With no item there, the third argument decides: -1 when only existing items count, otherwise
    // count, the index one past the last item.
    return ScriptValue::integer(existing ? -1 : l.count());
}

const Family& listBoxes()
{
    using L = QListWidget;
    static const Family table = {
        { "additem", on<L>([](L& l, Args& a) { l.addItem(argText(a, 1)); }) },
        { "clear", on<L>([](L& l, Args&) { l.clear(); }) },
        { "clearselection", on<L>([](L& l, Args&) { l.clearSelection(); }) },
        { "deleteselected", on<L>([](L& l, Args&) {
             // Runs from the last row down, so taking an item out does not shift the rows still to
             // be checked; each taken item is deleted here.
             for (int i = l.count() - 1; i >= 0; --i)
                 if (l.item(i)->isSelected())
                     delete l.takeItem(i);
         }) },
        { "itematpos", on<L>(itemAtPos) },
        { "itemrect", on<L>(itemRect) },
        { "selectall", on<L>([](L& l, Args&) {
             // In single-selection or no-selection modes the call does nothing instead of failing.
             if (l.selectionMode() == QAbstractItemView::MultiSelection
                 || l.selectionMode() == QAbstractItemView::ExtendedSelection)
                 l.selectAll();
         }) },
    };
    return table;
}

// ---- menus ----

comp::TMenuItem& itemArgument(Args& a)
{
    // Argument 1 must name a TMenuItem; anything else, including no object, fails the call.
    auto* item = argObject(a, 1).as<comp::TMenuItem>();
    if (!item)
        throw ArgumentError("Not a menu item");
    return *item;
}

const Family& popupMenus()
{
    static const Family table = {
        { "popup", on<comp::TPopupMenu>([](comp::TPopupMenu& m, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             m.popup(at);
         }) },
    };
    return table;
}

const Family& menuItems()
{
    using M = comp::TMenuItem;
    static const Family table = {
        { "add", on<M>([](M& m, Args& a) { m.add(&itemArgument(a)); }) },
        { "remove", on<M>([](M& m, Args& a) { m.remove(&itemArgument(a)); }) },
    };
    return table;
}

// ---- forms ----

// The visible child control at a client point: windowed controls lie above graphic ones, and
// of each kind the one added last lies on top.
ScriptValue controlAtPos(QWidget& form, Args& a)
{
    // The client point is shifted by the form's client origin to match the children's geometry,
    // which is in the form's coordinates.
    const QPoint at = QPoint(argInt(a, 1), argInt(a, 2)) + comp::clientOrigin(&form);
    const bool allowDisabled = argBool(a, 3);
    const bool allowWindowed = argBool(a, 4);
    const QObjectList& children = form.children();
    // The windowed pass runs first, so a windowed control wins over a graphic one at the same
    // point. When allowWindowed is false that pass is skipped, while graphic controls are always
    // searched.
    for (const bool windowed : { true, false }) {
        if (windowed && !allowWindowed)
            continue;
        // children() keeps the order of adding, so walking it backwards meets the topmost control
        // of each kind first.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            const comp::ClassInfo* cls = child ? comp::classOf(child) : nullptr;
            if (!cls || !cls->isControl() || qobject_cast<QMenuBar*>(child) || cls->name == "TObjectComp")
                continue;
            if (cls->inheritsFrom("TWinControl") != windowed || !comp::ownVisible(child))
                continue;
            if (!allowDisabled && !comp::ownEnabled(child))
                continue;
            if (child->geometry().contains(at))
                return nameOf(child);
        }
    }
    throw ArgumentError("No control there");
}

// The program's windows are not a script's to show modally.
comp::TForm& scriptForm(QWidget& w)
{
    auto* form = qobject_cast<comp::TForm*>(&w);
    if (!form)
        throw ArgumentError("Not a script's form");
    return *form;
}

const Family& forms()
{
    // Child windows inside a form are never made, so their arrangement has nothing to do.
    auto noChildWindows = on<QWidget>([](QWidget&, Args&) {});
    static const Family table = {
        { "arrangeicons", noChildWindows },
        { "cascade", noChildWindows },
        { "next", noChildWindows },
        { "previous", noChildWindows },
        { "tile", noChildWindows },
        { "show", on<QWidget>([](QWidget& w, Args&) { comp::setOwnVisible(&w, true); }) },
        { "showmodal", on<QWidget>([](QWidget& w, Args&) { scriptForm(w).showModal(); }) },
        { "controlatpos", on<QWidget>(controlAtPos) },
    };
    return table;
}

// ---- screen and application ----

int64_t distanceSquared(const QRect& r, const QPoint& p)
{
    // Gives the distance from the point to the nearest edge on each axis, zero where the point
    // lies within. It is 64-bit so the squares cannot overflow: 10 right of and 5 below the
    // bottom-right corner gives 100 + 25 = 125.
    const int64_t dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const int64_t dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

// Monitors are numbered from 1 in the order of the screens; 0 is none.
ScriptValue monitorNearest(const QRect& area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    int best = -1;
    int64_t bestOverlap = -1, bestDistance = INT64_MAX;
    for (int i = 0; i < int(screens.size()); ++i) {
        const QRect g = screens[i]->geometry();
        const QRect common = g.intersected(area);
        const int64_t overlap = common.isEmpty() ? 0 : int64_t(common.width()) * common.height();
        const int64_t distance = distanceSquared(g, area.center());
        // The largest overlap wins. Ties, including an area off every screen where all overlaps
        // are 0, go to the screen whose edge lies closest to the area's centre. A later screen
        // must be strictly better to replace an earlier one.
        if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    if (best < 0)
        throw ArgumentError("No screen");
    return ScriptValue::integer(best + 1);
}

const Family& screens()
{
    using S = comp::TScreen;
    // Forms are never aligned to the screen and fonts are read afresh each time: nothing to do.
    auto nothingToDo = on<S>([](S&, Args&) {});
    static const Family table = {
        { "disablealign", nothingToDo },
        { "enablealign", nothingToDo },
        { "realign", nothingToDo },
        { "resetfonts", nothingToDo },
        { "monitorfrompoint", on<S>([](S&, Args& a) {
             const QPoint p(argInt(a, 1), argInt(a, 2));
             // A point is treated as a 1 by 1 area, so it overlaps only the screens that contain
             // it.
             return monitorNearest(QRect(p, QSize(1, 1)));
         }) },
        { "monitorfromrect", on<S>([](S&, Args& a) {
             const int l = argInt(a, 1), t = argInt(a, 2), r = argInt(a, 3), b = argInt(a, 4);
             // Right and bottom are exclusive, hence the minus one: 0,0,100,50 gives a 100 by 50
             // area. normalized puts the corners back in order when they come reversed.
             return monitorNearest(QRect(QPoint(l, t), QPoint(r - 1, b - 1)).normalized());
         }) },
        // A window handle names a window of another system: refused.
        { "monitorfromwindow",
            on<S>([](S&, Args&) -> ScriptValue { throw ArgumentError("Window handles are refused"); }) },
    };
    return table;
}

// The hint a control shows: the text before the first "|" of the nearest Hint up its parents.
QString hintAt(QWidget* w)
{
    // Parents without a Hint property are passed by, and so are those whose Hint is empty; the
    // first non-empty one decides.
    for (; w; w = w->parentWidget()) {
        const ObjectRef ref(w);
        if (!comp::findPropInfo(ref, "Hint"))
            continue;
        const QString hint = comp::GetPropValue(ref, "Hint").toString();
        // Only the part before the first bar is shown: "Save|Saves the file" gives "Save".
        if (!hint.isEmpty())
            return hint.section(QLatin1Char('|'), 0, 0);
    }
    return {};
}

const Family& applications()
{
    using A = comp::TApplication;
    static const Family table = {
        { "activatehint", on<A>([](A&, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             // The point is in global coordinates and serves both to find the widget and to place
             // the tip; no widget there, or no hint, hides any tip.
             const QString hint = hintAt(QApplication::widgetAt(at));
             if (hint.isEmpty())
                 QToolTip::hideText();
             else
                 QToolTip::showText(at, hint);
         }) },
        { "bringtofront", on<A>([](A&, Args&) {
             QWidget* window = QApplication::activeWindow();
             // Without an active window, the last visible top-level window in the list is taken,
             // since the loop keeps overwriting.
             if (!window)
                 for (QWidget* w : QApplication::topLevelWidgets())
                     if (w->isVisible() && w->isWindow())
                         window = w;
             if (window) {
                 window->raise();
                 window->activateWindow();
             }
         }) },
        { "cancelhint", on<A>([](A&, Args&) { QToolTip::hideText(); }) },
    };
    return table;
}

// ---- page controls ----

// The page after (or before) current, round the end; only pages with a visible tab when asked.
// None when there are no pages or no other page qualifies.
comp::TTabSheet* findNextPage(
    const comp::TPageControl& pc, const comp::TTabSheet* current, bool forward, bool visibleOnly)
{
    const int count = pc.pageCount();
    if (count == 0)
        return nullptr;
    // A missing or foreign current page starts the search just outside the ends: forward from
    // count - 1 so the first step lands on 0, backward from 0 so it lands on the last page.
    int start = current ? pc.indexOf(current) : -1;
    if (start < 0)
        start = forward ? count - 1 : 0;
    int i = start;
    do {
        // Every page is visited once and the start page last, so the current page itself is
        // returned when it alone qualifies. With 3 pages and current 2, going forward, the order
        // is 0, 1, 2.
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        comp::TTabSheet* page = pc.page(i);
        if (page && (!visibleOnly || page->tabVisible()))
            return page;
    } while (i != start);
    return nullptr;
}

const Family& pageControls()
{
    using P = comp::TPageControl;
    static const Family table = {
        { "findnextpage", on<P>([](P& p, Args& a) {
             const ObjectRef current = argObject(a, 1);
             const bool forward = argBool(a, 2), visibleOnly = argBool(a, 3);
             // current.as gives null when the argument names no tab sheet, and the search then
             // begins at an end; finding no page fails the call.
             return nameOf(findNextPage(p, current.as<comp::TTabSheet>(), forward, visibleOnly));
         }) },
        { "selectnextpage", on<P>([](P& p, Args& a) {
             const bool forward = argBool(a, 1), visibleOnly = argBool(a, 2);
             comp::TTabSheet* page = findNextPage(p, p.activePage(), forward, visibleOnly);
             // Nothing changes, and no event fires, when no page qualifies or the only one that
             // does is already active.
             if (!page || page == p.activePage())
                 return;
             // The order matters: OnChanging handlers see the old page active, and OnChange
             // handlers see the new one.
             comp::raiseEvent(&p, "OnChanging");
             p.setActivePage(page);
             comp::raiseEvent(&p, "OnChange");
         }) },
    };
    return table;
}

// ---- dialogs, mouse, pictures ----

const Family& fileDialogs()
{
    static const Family table = {
        { "execute",
            on<comp::TOpenDialog>([](comp::TOpenDialog& d, Args&) { d.Execute(QApplication::activeWindow()); }) },
    };
    return table;
}

const Family& mice()
{
    static const Family table = {
        { "cursorpos", on<comp::TMouse>([](comp::TMouse& m, Args& a) {
             // The two elements the position goes to must hold integers.
             argInt(a, 1);
             argInt(a, 2);
             // The position is handed back through elements 1 and 2, x then y.
             const QPoint at = m.cursorPos();
             a[1] = ScriptValue::integer(at.x());
             a[2] = ScriptValue::integer(at.y());
         }) },
    };
    return table;
}

const Family& pictures()
{
    using P = comp::TPicture;
    // Clipboard formats with data and palette handles belong to another system: refused.
    auto handlesRefused = on<P>([](P&, Args&) -> ScriptValue { throw ArgumentError("Handles are refused"); });
    static const Family table = {
        { "loadfromfile", on<P>([](P& p, Args& a) {
             if (!p.loadFromFile(argText(a, 1)))
                 throw ArgumentError("Cannot read the picture");
         }) },
        { "savetofile", on<P>([](P& p, Args& a) {
             if (!p.saveToFile(argText(a, 1)))
                 throw ArgumentError("Cannot write the picture");
         }) },
        { "loadfromclipboardformat", handlesRefused },
        { "savetoclipboardformat", handlesRefused },
        // No clipboard format of the platform's carries a picture here.
        { "supportsclipboardformat", on<P>([](P&, Args& a) {
             // The argument is still read, so a missing or non-integer format fails as it does in
             // other calls.
             argInt(a, 1);
             return ScriptValue::boolean(false);
         }) },
    };
    return table;
}

} // namespace

const Family& stringsFamily()
{
    return strings();
}

const Family& editFamily()
{
    return edits();
}

const Family* familyOf(std::string_view lowerClassName)
{
    // std::less<> lets find take the string_view without building a std::string. The map is built
    // once, and building it calls every listed family function, which builds those tables too.
    static const std::map<std::string, const Family*, std::less<>> families = {
        { "tedit", &edits() },
        { "tmemo", &edits() },
        { "tbutton", &buttons() },
        { "tcheckbox", &checkButtons() },
        { "tradiobutton", &checkButtons() },
        { "tlistbox", &listBoxes() },
        { "tpopupmenu", &popupMenus() },
        { "tmenuitem", &menuItems() },
        { "tform", &forms() },
        { "tscreen", &screens() },
        { "tapplication", &applications() },
        { "tpagecontrol", &pageControls() },
        { "topendialog", &fileDialogs() },
        { "tsavedialog", &fileDialogs() },
        { "tmouse", &mice() },
        { "tpicture", &pictures() },
        { "topenpicturedialog", &fileDialogs() },
        { "tsavepicturedialog", &fileDialogs() },
        { "tfontdialog", &commonDialogFamily() },
        { "tcolordialog", &commonDialogFamily() },
        { "tprintdialog", &commonDialogFamily() },
        { "tfinddialog", &findDialogFamily() },
        // The replace dialog is shown and closed as the find dialog is.
        { "treplacedialog", &findDialogFamily() },
        { "timagelist", &imageListFamily() },
        { "tbitmap", &bitmapFamily() },
        { "ticon", &iconFamily() },
        { "tcanvas", &canvasMethods() },
        { "tanimate", &animateFamily() },
        { "trichedit98", &richEditFamily() },
        { "tprintpreview", &printPreviewFamily() },
        // The family the method table names after the thumbnail is the thumbnail preview's.
        { "tthumbnailpreview", &thumbnailFamily() },
        { "tdropfilesource", &dropFileSourceFamily() },
    };
    const auto found = families.find(lowerClassName);
    if (found != families.end())
        return found->second;
    // Names not in this map go to the control families and then to the item families; a null from
    // the last lookup means no family takes the class.
    if (const Family* control = controlFamilyOf(lowerClassName))
        return control;
    return itemFamilyOf(lowerClassName);
}

} // namespace ql::dispatch
