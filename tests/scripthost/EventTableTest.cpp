// Every event that a class scripts can make publishes: a script binds each one, the test causes
// it (keys, mouse, or the call that causes it) while the script waits, and each must reach its
// function with as many arguments as its handler passes. Pieces that cannot be built here are
// not published: the class's property list leaves them out and setevent refuses them.
#include "ClassInfo.h"
#include "Component.h"
#include "Menus.h"
#include "EventBridge.h"
#include "HostTest.h"
#include "ModalLoops.h"
#include "ObjectLookup.h"
#include "ScriptClasses.h"
#include "BridgeScripts.h"

#include <QAbstractButton>
#include <QAction>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QPointer>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using hosttest::host;

namespace eventtable {

// What a cause acts on: the object made (unwrapped), its widget, the form.
struct Ctx {
    // X1 as the lookup finds it. This may be an object that is not a widget, such as a timer,
    // canvas, dialog or menu item.
    QObject* object = nullptr;
    // Null when X1 is not a widget. The generic causes are then skipped, so such a class needs its
    // own cause for each event.
    QWidget* widget = nullptr;
    // F1, the shown form on which the prelude puts its helper controls.
    QWidget* form = nullptr;
    // The row's class name, as it appears in failure messages.
    std::string cls;
    // Where the user meets the control itself rather than a control inside it.
    QPoint spot;
};

using Drive = std::function<void(const Ctx&)>;

// Returns null when the object is not a QWidget. The second argument of FindScriptObject is passed
// as true, the same as everywhere else in these tests.
QWidget* named(const char* name)
{
    return qobject_cast<QWidget*>(ql::FindScriptObject(name, true).qobject());
}

// The code runs inside the script run that is already under way. The ASSERT returns only from this
// function, so the cause loop checks HasFatalFailure before it runs the next cause.
void eval(const std::string& code)
{
    ASSERT_TRUE(host().EvalInRun(code)) << code;
}

QPoint middle(QWidget* w)
{
    // QRect's centre rounds down. A 100 by 40 widget gives (49, 19).
    return w->rect().center();
}

void settle()
{
    // Three passes, so that events posted while handling earlier ones are delivered before the
    // next cause runs.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Declared ahead of its definition because sendWheel and dragOnto call it.
QWidget* hitAt(QWidget* w, QPoint& p);

void sendWheel(QWidget* w, QPoint p, int delta)
{
    // The wheel goes to the child under the point, and p becomes that child's coordinates. An
    // angle delta of 120 is one notch, and a positive value turns up.
    w = hitAt(w, p);
    const QPointF at(p);
    QWheelEvent wheel(at, w->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
        false);
    QApplication::sendEvent(w, &wheel);
}

// Presses on the source, moves past the drag distance, over the target, and lets go there.
void dragOnto(QWidget* source, QPoint from, QWidget* target, QPoint to)
{
    // Only the source is swapped for its child under the point. The moves and the release over the
    // target go to the target widget itself.
    source = hitAt(source, from);
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    QTest::mouseMove(source, from + QPoint(15, 15));
    QTest::mouseMove(target, to);
    // A second move inside the target gives an over event after the one on entering, and the
    // release lands on that same point.
    QTest::mouseMove(target, to + QPoint(1, 1));
    QTest::mouseRelease(target, Qt::LeftButton, {}, to + QPoint(1, 1));
    settle();
}

// Runs the code in the run, while a modal window it opens is closed by close().
[[maybe_unused]] void evalModal(const std::string& code, std::function<void()> close)
{
    // The timer is set before eval, because eval blocks in the modal loop that the code opens.
    // After 30 ms it calls close() and then ends any modal loops still running, so eval returns
    // even if close() found no window.
    QTimer::singleShot(30, [close] {
        close();
        ql::comp::endModalLoops();
    });
    eval(code);
}

// The child of a control that the user would hit at p (p becomes its own coordinates).
QWidget* hitAt(QWidget* w, QPoint& p)
{
    // p is a reference: when a child is hit, p is rewritten into that child's coordinates. Callers
    // pass their own copy for that reason.
    if (QWidget* child = w->childAt(p)) {
        p = child->mapFrom(w, p);
        return child;
    }
    return w;
}

void clickAt(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* target = hitAt(w, p);
    QTest::mouseClick(target, button, {}, p);
}

void doubleClickAt(QWidget* w, QPoint p)
{
    QWidget* target = hitAt(w, p);
    QTest::mouseDClick(target, Qt::LeftButton, {}, p);
}

void moveOver(QWidget* w, QPoint p)
{
    QWidget* target = hitAt(w, p);
    // A move with no button held, sent straight to the widget under the point without moving the
    // real cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(target->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void contextMenuAt(QWidget* w, QPoint p)
{
    QWidget* target = hitAt(w, p);
    // A mouse-reason context menu event at the point, with the matching screen position.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, p, target->mapToGlobal(p));
    QApplication::sendEvent(target, &menu);
}

// Keys go where the focus is: the control, or the part of it that takes the focus.
void typeInto(QWidget* w, Qt::Key key)
{
    // setFocus may leave the focus elsewhere, for example on an inner part of a compound control
    // or while the window is inactive. The key then goes to whichever widget has the focus, and to
    // the control itself only when none does.
    w->setFocus();
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = w->window()->focusWidget();
    QTest::keyClick(focus ? focus : w, key);
}

// ---- causes by event name, for any control ----

const std::map<std::string, Drive>& genericCauses()
{
    // Causes keyed by event name, used when a row gives no cause of its own. A click serves
    // OnClick, OnMouseDown and OnMouseUp, but the cause loop's done set runs only the first of
    // these. Both wheel directions send one notch.
    static const std::map<std::string, Drive> causes = {
        { "OnClick", [](const Ctx& c) { clickAt(c.widget, c.spot); } },
        { "OnDblClick", [](const Ctx& c) { doubleClickAt(c.widget, c.spot); } },
        { "OnMouseDown", [](const Ctx& c) { clickAt(c.widget, c.spot); } },
        { "OnMouseUp", [](const Ctx& c) { clickAt(c.widget, c.spot); } },
        { "OnMouseMove", [](const Ctx& c) { moveOver(c.widget, c.spot); } },
        { "OnMouseEnter",
            [](const Ctx& c) {
                // The enter event is sent directly rather than produced by moving the cursor onto
                // the control.
                QEnterEvent enter(c.spot, c.widget->mapToGlobal(c.spot), c.widget->mapToGlobal(c.spot));
                QApplication::sendEvent(c.widget, &enter);
            } },
        { "OnMouseLeave",
            [](const Ctx& c) {
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(c.widget, &leave);
            } },
        { "OnMouseWheel", [](const Ctx& c) { sendWheel(c.widget, c.spot, 120); } },
        { "OnMouseWheelUp", [](const Ctx& c) { sendWheel(c.widget, c.spot, 120); } },
        { "OnMouseWheelDown", [](const Ctx& c) { sendWheel(c.widget, c.spot, -120); } },
        { "OnContextPopup", [](const Ctx& c) { contextMenuAt(c.widget, c.spot); } },
        { "OnKeyDown", [](const Ctx& c) { typeInto(c.widget, Qt::Key_A); } },
        { "OnEnter",
            [](const Ctx& c) {
                // Focus moves in and out of the control twice and ends on E1. This raises OnEnter,
                // and OnExit, which causedWith sends here.
                c.widget->setFocus();
                named("E1")->setFocus();
                c.widget->setFocus();
                named("E1")->setFocus();
            } },
        { "OnResize", [](const Ctx&) { eval("setprop('X1', 'Width', getprop('X1', 'Width') + 7);"); } },
        { "OnPaint", [](const Ctx& c) { c.widget->repaint(); } },
        { "OnShow", [](const Ctx&) { eval("setprop('X1', 'Visible', false); setprop('X1', 'Visible', true);"); } },
        { "OnDragOver",
            [](const Ctx& c) {
                // B1 is draggable only for this drag. P1 and E1 accept drags only once they bind
                // ondragover; the prelude binds P1's.
                eval("setprop('B1', 'DragMode', 'dmAutomatic');");
                dragOnto(named("B1"), QPoint(3, 3), c.widget, c.spot);
                eval("setprop('B1', 'DragMode', 'dmManual');");
            } },
        { "OnStartDrag",
            [](const Ctx& c) {
                // X1 is dragged onto P1, which accepts drags because the prelude binds its
                // ondragover. DragMode goes back to manual afterwards, so later clicks on X1 start
                // no drag.
                eval("setprop('X1', 'DragMode', 'dmAutomatic');");
                dragOnto(c.widget, c.spot, named("P1"), QPoint(5, 5));
                eval("setprop('X1', 'DragMode', 'dmManual');");
            } },
        { "OnStartDock",
            [](const Ctx& c) {
                // The position is kept because docking moves X1 into P1. The step after the drag
                // returns it to F1 at the same place, so later causes find it where they expect.
                eval("setprop('X1', 'DragKind', 'dkDock'); setprop('X1', 'DragMode', 'dmAutomatic');"
                     " $GLOBALS['at'] = [getprop('X1', 'Left'), getprop('X1', 'Top')];");
                dragOnto(c.widget, c.spot, named("P1"), QPoint(5, 5));
                // Docked into the panel: back where it was.
                eval("setprop('X1', 'DragMode', 'dmManual'); setprop('X1', 'DragKind', 'dkDrag');"
                     " callfunc('X1', 'parent', ['F1']); setprop('X1', 'Left', $GLOBALS['at'][0]);"
                     " setprop('X1', 'Top', $GLOBALS['at'][1]);");
            } },
        { "OnDockOver",
            [](const Ctx& c) {
                // X1 becomes a dock site, and D1 is docked into it and then into P1. The second
                // drag takes D1 out of X1 again, which gives OnUnDock, and the first drag gives
                // OnGetSiteInfo and OnDockDrop.
                eval("setprop('X1', 'DockSite', true); setprop('D1', 'DragKind', 'dkDock');"
                     " setprop('D1', 'DragMode', 'dmAutomatic');");
                dragOnto(named("D1"), QPoint(3, 3), c.widget, c.spot);
                // Out again, into another site.
                dragOnto(named("D1"), QPoint(3, 3), named("P1"), QPoint(5, 5));
            } },
    };
    return causes;
}

// Events that one cause above also causes.
const std::map<std::string, std::string>& causedWith()
{
    // Events that have no cause of their own in genericCauses. The test runs the named cause for
    // them instead, and its done set keeps a shared cause, such as OnKeyDown for three key events,
    // from running twice.
    static const std::map<std::string, std::string> with = {
        { "OnKeyPress", "OnKeyDown" },
        { "OnKeyUp", "OnKeyDown" },
        { "OnExit", "OnEnter" },
        { "OnCanResize", "OnResize" },
        { "OnConstrainedResize", "OnResize" },
        { "OnHide", "OnShow" },
        { "OnDragDrop", "OnDragOver" },
        { "OnEndDrag", "OnStartDrag" },
        { "OnEndDock", "OnStartDock" },
        { "OnDockDrop", "OnDockOver" },
        { "OnGetSiteInfo", "OnDockOver" },
        { "OnUnDock", "OnDockOver" },
    };
    return with;
}

// ---- the classes ----

struct ClassRow {
    // The class to create. It is also the instance's test name.
    const char* cls;
    // Makes X1 (and what it needs) on the shown form F1.
    std::string setup;
    // Causes of this class's own events, by event name; they take the place of the generic ones.
    std::map<std::string, Drive> causes = {};
    // Where the generic causes meet the control (from its top right corner when negative); its
    // middle by default.
    QPoint spot = QPoint(-1000, -1000);
    // Events that only a platform that drags can cause (the offscreen one ends every drag at
    // once); DropSourceX11Test causes them on an X server.
    std::set<std::string> needDrag = {};
};

// Lets gtest print a row as its class name.
void PrintTo(const ClassRow& r, std::ostream* os)
{
    *os << r.cls;
}

// For example, make("TToolButton", "TB") gives "createobj('TToolButton', 'X1', 'TB');".
std::string make(const char* cls, const char* parent = "F1")
{
    return std::string("createobj('") + cls + "', 'X1', '" + parent + "');";
}

// The events a class publishes, in its property order.
std::vector<std::string> publishedEvents(const std::string& cls)
{
    // Stays empty for a class with no class info. The caller asserts that the list is not empty.
    std::vector<std::string> events;
    const ql::comp::ClassInfo* info = ql::comp::findClassInfo(cls);
    if (!info)
        return events;
    for (const ql::comp::PropInfo& p : info->props)
        if (p.type && p.type->kind == ql::comp::TypeKind::Method)
            events.push_back(p.name);
    return events;
}

// How many texts the bound function receives for that event of that class.
int expectedArguments(const std::string& cls, const std::string& event)
{
    // -1 when no handler is known, which no count that fires can equal. For example, a handler
    // with two arguments that also passes its sender gives 3.
    const ql::GenericHandler* h = ql::GenericHandlerFor(cls, event);
    if (!h)
        return -1;
    return h->argumentCount + (h->form == ql::ArgumentForm::WithSender ? 1 : 0);
}

// rec keeps only the first call's arguments for each event. nop makes P1 take drags, the prelude
// makes P1 a dock site, D1 is a button to dock, and E1 is a place to send the focus. The controls
// sit to the right and bottom of the form, away from X1 at the top left.
const std::string kTablePrelude = R"(
$GLOBALS['fired'] = [];
function rec($ev, $a) { if (!isset($GLOBALS['fired'][$ev])) $GLOBALS['fired'][$ev] = $a; }
function nop(...$a) { }
$GLOBALS['stopped'] = false;
function stopwaiting() { $GLOBALS['stopped'] = true; }
createobj('TForm', 'F1', ''); setprop('F1', 'Width', 500); setprop('F1', 'Height', 400);
createobj('TButton', 'B1', 'F1'); setprop('B1', 'Left', 420); setprop('B1', 'Top', 10);
createobj('TButton', 'D1', 'F1'); setprop('D1', 'Left', 420); setprop('D1', 'Top', 50);
createobj('TPanel', 'P1', 'F1'); setprop('P1', 'Left', 380); setprop('P1', 'Top', 300);
setprop('P1', 'DockSite', true); setevent('P1', 'ondragover', 'nop');
createobj('TEdit', 'E1', 'F1'); setprop('E1', 'Left', 380); setprop('E1', 'Top', 250);
)";

class EventTable : public ::testing::TestWithParam<ClassRow> {
protected:
    // The test needs the script engine running before it starts.
    void SetUp() override { ASSERT_TRUE(host().engineActive()) << host().engineError(); }
    void TearDown() override
    {
        // Ends any modal loop that a cause left open, before the script objects are freed.
        ql::comp::endModalLoops();
        bridgetest::freeScriptObjects();
    }
};

// The script binds every event the class publishes to its own recording function, then waits. A
// zero timer runs one cause for each event. When the wait ends, the script prints each event that
// fired as "Event=count:args;", and the test parses that output.
TEST_P(EventTable, EveryPublishedEventFiresWithItsArguments)
{
    const ClassRow& row = GetParam();
    const std::vector<std::string> events = publishedEvents(row.cls);
    ASSERT_FALSE(events.empty()) << row.cls;

    // For each event, a function such as h_onclick is made through eval, and it forwards its
    // arguments to rec under the event's name. A refused binding prints "refused X;". That item
    // has no '=', so the parse below fails the test and shows the output.
    std::string binds = "foreach ([";
    for (const std::string& e : events)
        binds += "'" + e + "',";
    binds += "] as $ev) { $f = 'h_' . strtolower($ev);"
             " eval(\"function $f(...\\$a) { rec('$ev', \\$a); }\");"
             " if (!setevent('X1', $ev, $f)) echo 'refused ', $ev, ';'; }";

    // The form is shown only after the row's setup has run, and the bindings come after that, so
    // neither setup nor showing is recorded.
    const std::string script = kTablePrelude + row.setup + " setprop('F1', 'Visible', true);" + binds
        + " while (!$GLOBALS['stopped']) processmessages();"
          " foreach ($GLOBALS['fired'] as $ev => $a) echo $ev, '=', count($a), ':', implode('|', $a), ';';";

    std::vector<std::string> missingCause;
    // The zero timer fires in the script's first processmessages, after every binding is made.
    QTimer::singleShot(0, [&] {
        Ctx c;
        c.object = ql::FindScriptObject("X1", true).qobject();
        c.widget = qobject_cast<QWidget*>(c.object);
        c.form = named("F1");
        c.cls = row.cls;
        if (c.widget) {
            // The sentinel (-1000, -1000) means the widget's middle. A negative x counts from the
            // right edge: on a control 300 wide, QPoint(-5, 8) gives (295, 8).
            c.spot = row.spot == QPoint(-1000, -1000) ? middle(c.widget)
                : row.spot.x() < 0                   ? QPoint(c.widget->width() + row.spot.x(), row.spot.y())
                                                     : row.spot;
        }
        std::set<std::string> done;
        // Own causes come first. A generic cause needs a widget, and an event with neither kind of
        // cause is listed in missingCause. The done set lets each cause run once, however many
        // events name it.
        auto cause = [&](const std::string& event) {
            if (!done.insert(event).second)
                return;
            if (const auto own = row.causes.find(event); own != row.causes.end()) {
                own->second(c);
                return;
            }
            const auto generic = genericCauses().find(event);
            if (generic != genericCauses().end() && c.widget) {
                generic->second(c);
                return;
            }
            missingCause.push_back(event);
        };
        // Events that dock the object elsewhere come late, those that free part of it later, and
        // those that free it last.
        auto rank = [](const std::string& e) {
            // Docking moves X1 into P1, so it comes after the rank-0 causes that act on X1 in
            // place. OnDeletion is ranked after docking, and the two causes that free X1,
            // OnSaveClipboard and OnDestroy, come last.
            return e == "OnStartDock" || e == "OnEndDock" ? 1
                : e == "OnDeletion"                       ? 2
                : e == "OnSaveClipboard" || e == "OnDestroy" ? 3
                                                             : 0;
        };
        std::vector<std::string> order = events;
        // A stable sort keeps the property order within each rank.
        std::stable_sort(order.begin(), order.end(), [&rank](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
        for (const std::string& e : order) {
            // An ASSERT failure inside a cause stops the remaining causes.
            if (::testing::Test::HasFatalFailure())
                break;
            const auto with = causedWith().find(e);
            const bool own = row.causes.count(e) > 0;
            // The row's own cause takes precedence over causedWith. An event the row marks as
            // causedAbove runs the empty cause, and the event that shares its cause brings it on.
            cause(with != causedWith().end() && !own ? with->second : e);
            settle();
        }
        // The results are read only after every cause has run, so the order in which events fire
        // does not matter.
        host().EvalInRun("stopwaiting();");
    });
    QTimer guard;
    guard.setSingleShot(true);
    // If the causes hang, in a modal loop or otherwise, this guard ends both the modal loops and
    // the wait after 20 seconds.
    QObject::connect(&guard, &QTimer::timeout, [] {
        ql::comp::endModalLoops();
        host().EvalInRun("stopwaiting();");
    });
    guard.start(20000);
    const std::string out = hosttest::run(script);

    std::map<std::string, std::pair<int, std::string>> fired;
    std::istringstream parts(out);
    // Each item has the form "Event=count:args". For example, "OnClick=1:X1" gives
    // fired["OnClick"] = {1, "X1"}.
    for (std::string item; std::getline(parts, item, ';');) {
        const size_t eq = item.find('='), colon = item.find(':');
        ASSERT_TRUE(eq != std::string::npos && colon != std::string::npos) << out;
        fired[item.substr(0, eq)] = { std::atoi(item.substr(eq + 1, colon - eq - 1).c_str()), item.substr(colon + 1) };
    }
    EXPECT_TRUE(missingCause.empty()) << "no cause for " << ::testing::PrintToString(missingCause);
    std::vector<std::string> silent;
    // The offscreen platform ends every drag at once. Only there are the row's needDrag events let
    // off when they never fire.
    const bool platformDrags = QGuiApplication::platformName() != QLatin1String("offscreen");
    for (const std::string& e : events) {
        const auto f = fired.find(e);
        if (f == fired.end() && row.needDrag.count(e) && !platformDrags)
            continue;
        if (f == fired.end()) {
            silent.push_back(e);
            continue;
        }
        // The count the script saw must match the handler's argument count, with the sender
        // included when the handler passes it.
        EXPECT_EQ(f->second.first, expectedArguments(row.cls, e)) << e << ": " << f->second.second;
    }
    EXPECT_TRUE(silent.empty()) << row.cls << " never fired " << ::testing::PrintToString(silent) << "\n" << out;
}

// Declared ahead so that the instantiation below can call it. Its definition writes the fixture
// files first.
std::vector<ClassRow> rows();

// Each instance is named after its row's class.
INSTANTIATE_TEST_SUITE_P(Classes, EventTable, ::testing::ValuesIn(rows()),
    [](const ::testing::TestParamInfo<ClassRow>& info) { return std::string(info.param.cls); });

// A picture and a two-frame animation for the rows that load files.
const QTemporaryDir& fixtureDir()
{
    // A static directory, made on first use and kept for the whole program, so that rows can name
    // files in it.
    static QTemporaryDir dir;
    return dir;
}

std::string fixtureFile(const char* name)
{
    return fixtureDir().filePath(QString::fromLatin1(name)).toStdString();
}

void writeFixtures()
{
    // rows() calls this and runs again on each call, writing the same two files again. The link
    // page gives the rich edit a link to move over and click.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    picture.save(QString::fromStdString(fixtureFile("picture.bmp")));
    QFile link(QString::fromStdString(fixtureFile("link.html")));
    if (link.open(QIODevice::WriteOnly))
        link.write("<html><body><p>Go <a href=\"http://example.org/\">here</a> now</p></body></html>");
}

Drive script(std::string code)
{
    // A cause that only runs the given script code.
    return [code](const Ctx&) { eval(code); };
}

// Opens the first item's editor with the script's method, types a letter and ends the edit.
Drive editFirstItem(const char* method)
{
    // The editor is opened through an item path on X1, with ReadOnly turned off first. Z and
    // Return then end the edit, which raises OnEditing and OnEdited.
    const std::string code = std::string("setprop('X1', 'ReadOnly', false); getordprop('X1', ['items', 'item[0]'], '") + method + "');";
    return [code](const Ctx& c) {
        eval(code);
        settle();
        // The opened editor takes the window's focus, so that is where the keys go.
        QWidget* editor = c.widget->window()->focusWidget();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_Z);
        QTest::keyClick(editor, Qt::Key_Return);
    };
}

// An event that another event's cause causes too.
Drive causedAbove()
{
    // Does nothing. Running it marks the event as done, and the event is expected to fire from
    // another event's cause.
    return [](const Ctx&) {};
}

Drive typeKey()
{
    return [](const Ctx& c) { typeInto(c.widget, Qt::Key_A); };
}

// Closes the application's active modal dialog or pop-up when it shows.
void closeActiveWindow()
{
    // A pop-up is closed before a modal dialog is rejected, so that a pop-up open over a dialog
    // goes first.
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget* modal = QApplication::activeModalWidget())
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
}

Drive modal(std::string code, std::function<void()> inside = {})
{
    // inside acts on the open window before it is closed. evalModal then ends any modal loop that
    // is still running.
    return [code, inside](const Ctx&) {
        evalModal(code, [inside] {
            if (inside)
                inside();
            closeActiveWindow();
        });
    };
}

std::vector<ClassRow> rows()
{
    // The fixture files must exist before rows that load or list them are built.
    writeFixtures();
    std::vector<ClassRow> r;
    r.push_back({ "TMainMenu", make("TMainMenu") + "createobj('TMenuItem', 'MI', 'F1');",
        { { "OnChange", script("callfunc2('X1', ['Items'], 'add', ['MI']);") } } });
    r.push_back({ "TPopupMenu", make("TPopupMenu") + "createobj('TMenuItem', 'MI', 'F1');",
        { { "OnChange", script("callfunc2('X1', ['Items'], 'add', ['MI']);") },
            { "OnPopup", modal("callfunc('X1', 'popup', [10, 10]);") } } });
    // The popup is owner-drawn, so showing it makes X1 measure and draw. Its click comes from
    // triggering the item's action directly.
    r.push_back({ "TMenuItem",
        make("TMenuItem") + "setprop('X1', 'Caption', 'Item'); createobj('TPopupMenu', 'PM', 'F1');"
                            " setprop('PM', 'OwnerDraw', true); callfunc2('PM', ['Items'], 'add', ['X1']);",
        { { "OnClick",
              [](const Ctx& c) {
                  auto* item = dynamic_cast<ql::comp::TMenuItem*>(c.object);
                  ASSERT_TRUE(item);
                  item->action()->trigger();
              } },
            { "OnDrawItem", modal("callfunc('PM', 'popup', [10, 10]);", [] {
                 // A repaint while the popup is open draws the items.
                 if (QWidget* popup = QApplication::activePopupWidget())
                     popup->repaint();
             }) },
            { "OnMeasureItem", causedAbove() }, { "OnAdvancedDrawItem", causedAbove() } } });
    r.push_back({ "TLabel", make("TLabel") + "setprop('X1', 'Caption', 'Label text');" });
    r.push_back({ "TEdit", make("TEdit"), { { "OnChange", typeKey() } } });
    r.push_back({ "TMemo", make("TMemo"), { { "OnChange", typeKey() } } });
    r.push_back({ "TButton", make("TButton") });
    r.push_back({ "TCheckBox", make("TCheckBox"),
        { { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(6, c.widget->height() / 2)); } } } });
    r.push_back({ "TRadioButton", make("TRadioButton"),
        { { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(6, c.widget->height() / 2)); } } } });
    // Each drawing cause changes the style and then repaints. Those style changes stay in force
    // for the causes that follow. L2 receives X1's items in the OnDataObject cause.
    r.push_back({ "TListBox",
        make("TListBox") + "callfunc2('X1', ['Items'], 'add', ['one']); callfunc2('X1', ['Items'], 'add', ['two']);"
                           " createobj('TListBox', 'L2', 'F1'); setprop('L2', 'Left', 200);",
        { { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(10, 5)); } },
            { "OnDrawItem", [](const Ctx& c) {
                 eval("setprop('X1', 'Style', 'lbOwnerDrawFixed');");
                 c.widget->repaint();
             } },
            { "OnMeasureItem", [](const Ctx& c) {
                 eval("setprop('X1', 'Style', 'lbOwnerDrawVariable');");
                 c.widget->repaint();
             } },
            { "OnData", [](const Ctx& c) {
                 eval("setprop('X1', 'Style', 'lbVirtual');");
                 c.widget->repaint();
             } },
            // Searching the items of a virtual list box, and copying them with their objects.
            { "OnDataFind", script("setprop('X1', 'Style', 'lbVirtual'); callfunc2('X1', ['Items'], 'indexof', ['two']);") },
            { "OnDataObject", script("setprop('X1', 'Style', 'lbVirtual'); setpropasprop('L2', 'Items', 'X1', 'Items');") } } });
    r.push_back({ "TComboBox",
        make("TComboBox") + "callfunc2('X1', ['Items'], 'add', ['a']); callfunc2('X1', ['Items'], 'add', ['b']);",
        { { "OnChange", typeKey() },
            { "OnDropDown", [](const Ctx& c) {
                 // Showing and then hiding the popup raises OnDropDown and OnCloseUp.
                 static_cast<QComboBox*>(c.widget)->showPopup();
                 settle();
                 static_cast<QComboBox*>(c.widget)->hidePopup();
             } },
            { "OnCloseUp", causedAbove() }, { "OnMeasureItem", causedAbove() },
            { "OnDrawItem", [](const Ctx& c) {
                 // With the variable owner-drawn style, the open popup measures and draws. The
                 // style returns to csDropDown afterwards, so the box has an edit again.
                 eval("setprop('X1', 'Style', 'csOwnerDrawVariable');");
                 static_cast<QComboBox*>(c.widget)->showPopup();
                 settle();
                 if (QWidget* popup = QApplication::activePopupWidget())
                     popup->repaint();
                 static_cast<QComboBox*>(c.widget)->hidePopup();
                 eval("setprop('X1', 'Style', 'csDropDown');");
             } },
            { "OnSelect", [](const Ctx& c) {
                 eval("setprop('X1', 'Style', 'csDropDownList');");
                 c.widget->setFocus();
                 // In a list-style box, Down and Up each change the choice, which raises OnSelect.
                 QTest::keyClick(c.widget, Qt::Key_Down);
                 QTest::keyClick(c.widget, Qt::Key_Up);
                 eval("setprop('X1', 'Style', 'csDropDown');");
             } } } });
    for (const char* cls : { "TScrollBox", "TGroupBox", "TPanel" })
        r.push_back({ cls, make(cls) + "setprop('X1', 'Width', 150); setprop('X1', 'Height', 120);" });
    r.push_back({ "TRadioGroup",
        make("TRadioGroup") + "callfunc2('X1', ['Items'], 'add', ['one']); callfunc2('X1', ['Items'], 'add', ['two']);",
        { { "OnClick", [](const Ctx& c) {
              // The group's first radio button is clicked, which raises the group's OnClick.
              auto* button = c.widget->findChild<QAbstractButton*>();
              ASSERT_TRUE(button);
              QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
          } } } });
    r.push_back({ "TBitBtn", make("TBitBtn") });
    r.push_back({ "TSpeedButton", make("TSpeedButton") });
    // With rows 20 high, y = 30 falls in row 1 (20 to 39) and y = 50 in row 2. y = 10 and x = 10
    // are in the top and left rows of cells, which the moves below treat as fixed cells.
    r.push_back({ "TStringGrid",
        make("TStringGrid") + "setprop('X1', 'Options', 'goFixedVertLine,goFixedHorzLine,goVertLine,goHorzLine,"
                              "goEditing,goColMoving,goRowMoving'); setprop('X1', 'DefaultRowHeight', 20);",
        { { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(100, 30)); } },
            { "OnSelectCell", [](const Ctx& c) { clickAt(c.widget, QPoint(140, 50)); } },
            { "OnGetEditText", [](const Ctx& c) {
                 // The click chooses a cell, F2 opens its editor, and B with Return commits. This
                 // raises OnGetEditText, OnGetEditMask and OnSetEditText.
                 clickAt(c.widget, QPoint(100, 30));
                 QWidget* focus = QApplication::focusWidget();
                 QTest::keyClick(focus ? focus : c.widget, Qt::Key_F2);
                 focus = QApplication::focusWidget();
                 QTest::keyClick(focus, Qt::Key_B);
                 QTest::keyClick(focus, Qt::Key_Return);
             } },
            { "OnGetEditMask", causedAbove() }, { "OnSetEditText", causedAbove() },
            { "OnTopLeftChanged", [](const Ctx& c) {
                 // Fifty rows make the grid scroll, so one notch down changes the top row.
                 eval("setprop('X1', 'RowCount', 50);");
                 sendWheel(c.widget, QPoint(100, 50), -120);
             } },
            { "OnDrawCell", [](const Ctx& c) { c.widget->repaint(); } },
            // A fixed cell dragged sideways moves its column; one dragged down moves its row.
            { "OnColumnMoved", [](const Ctx& c) {
                 QPoint from(80, 10);
                 QWidget* target = hitAt(c.widget, from);
                 // Dragging 70 pixels sideways moves the fixed cell's column.
                 QTest::mousePress(target, Qt::LeftButton, {}, from);
                 QTest::mouseMove(target, from + QPoint(30, 0));
                 QTest::mouseMove(target, from + QPoint(70, 0));
                 QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(70, 0));
             } },
            { "OnRowMoved", [](const Ctx& c) {
                 QPoint from(10, 30);
                 QWidget* target = hitAt(c.widget, from);
                 // Dragging 45 pixels down moves the fixed cell's row.
                 QTest::mousePress(target, Qt::LeftButton, {}, from);
                 QTest::mouseMove(target, from + QPoint(0, 15));
                 QTest::mouseMove(target, from + QPoint(0, 45));
                 QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(0, 45));
             } },
            { "OnMouseWheelDown", [](const Ctx& c) { sendWheel(c.widget, QPoint(100, 50), -120); } } } });
    r.push_back({ "TImage", make("TImage"),
        { { "OnProgress", script("callfunc2('X1', ['Picture'], 'loadfromfile', ['" + fixtureFile("picture.bmp") + "']);") } } });
    r.push_back({ "TShape", make("TShape") });
    // The panel fills the left 100 pixels and the splitter sits at its edge. With rsUpdate, the
    // splitter resizes the panel while it is dragged.
    r.push_back({ "TSplitter",
        "createobj('TPanel', 'PL', 'F1'); setprop('PL', 'Align', 'alLeft'); setprop('PL', 'Width', 100);"
        " createobj('TSplitter', 'X1', 'F1'); setprop('X1', 'Left', 100); setprop('X1', 'Align', 'alLeft');"
        " setprop('X1', 'ResizeStyle', 'rsUpdate');",
        { { "OnCanResize", [](const Ctx& c) {
              // Pressing at x = 1 and letting go at x = 20 moves the splitter 19 pixels, which
              // raises OnCanResize and then OnMoved.
              QTest::mousePress(c.widget, Qt::LeftButton, {}, QPoint(1, 50));
              QTest::mouseMove(c.widget, QPoint(20, 50));
              QTest::mouseRelease(c.widget, Qt::LeftButton, {}, QPoint(20, 50));
          } },
            { "OnMoved", causedAbove() }, { "OnPaint", [](const Ctx& c) { c.widget->repaint(); } } } });
    // The image list makes the tabs ask for image indexes. The spot (-5, 8) is near the top right,
    // at the level of the tabs.
    r.push_back({ "TPageControl",
        make("TPageControl") + "createobj('TTabSheet', 'S1', 'X1'); createobj('TTabSheet', 'S2', 'X1');"
                               " createobj('TImageList', 'IL', 'F1'); setpropasprop('X1', 'Images', 'IL', '');",
        { { "OnChange", [](const Ctx& c) {
              auto* bar = c.widget->findChild<QTabBar*>();
              ASSERT_TRUE(bar);
              // Clicking the second tab raises OnChanging and OnChange.
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
          } },
            { "OnChanging", causedAbove() },
            { "OnDrawTab", [](const Ctx& c) {
                 eval("setprop('X1', 'OwnerDraw', true);");
                 // Once OwnerDraw is on, repainting the tab bar draws each tab through OnDrawTab.
                 c.widget->findChild<QTabBar*>()->repaint();
             } },
            { "OnGetImageIndex", [](const Ctx& c) { c.widget->findChild<QTabBar*>()->repaint(); } } },
        QPoint(-5, 8) });
    r.push_back({ "TImageList", make("TImageList") + "createobj('TBitmap', 'BM', 'F1');"
                                                     " callfunc('BM', 'loadfromfile', ['" + fixtureFile("picture.bmp") + "']);",
        { { "OnChange", script("callfunc('X1', 'add', ['BM', '']);") } } });
    r.push_back({ "TTrackBar", make("TTrackBar"), { { "OnChange", script("setprop('X1', 'Position', 4);") } } });
    r.push_back({ "TProgressBar", make("TProgressBar") });
    // A click 3 pixels from the top hits the upper half of the control.
    r.push_back({ "TUpDown", make("TUpDown"),
        { { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(c.widget->width() / 2, 3)); } },
            { "OnChanging", causedAbove() }, { "OnChangingEx", causedAbove() } } });
    r.push_back({ "THotKey", make("THotKey"), { { "OnChange", typeKey() } } });
    // Each cause sets the state it needs through properties. OnClose opens the file again, because
    // the open state may already have changed.
    r.push_back({ "TAnimate", make("TAnimate"),
        { { "OnOpen", script("setprop('X1', 'FileName', '" + std::string(QL_TEST_DATA) + "/scripthost/two-frames.gif');"
                             " setprop('X1', 'Open', true);") },
            { "OnStart", script("setprop('X1', 'Active', true);") },
            { "OnStop", script("setprop('X1', 'Active', false);") },
            { "OnClose", script("setprop('X1', 'FileName', '" + std::string(QL_TEST_DATA) + "/scripthost/two-frames.gif');"
                                "setprop('X1', 'Open', true); setprop('X1', 'Open', false);") } } });
    r.push_back({ "TMonthCalendar", make("TMonthCalendar"),
        { { "OnClick", [](const Ctx& c) {
              QWidget* view = c.widget->findChild<QAbstractScrollArea*>();
              ASSERT_TRUE(view);
              // The click goes to the viewport of the calendar's scroll area, which takes its
              // mouse input.
              QTest::mouseClick(view->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")), Qt::LeftButton, {},
                  QPoint(60, 60));
          } },
            { "OnGetMonthInfo", script("setprop('X1', 'Date', getprop('X1', 'Date') + 40);") },
            // A typed letter starts the calendar's date entry; Esc ends it (else Qt keeps it
            // beyond the calendar's life).
            { "OnKeyDown", [](const Ctx& c) {
                 typeInto(c.widget, Qt::Key_A);
                 typeInto(c.widget, Qt::Key_Escape);
             } } } });
    // Item 0, "b", has a child, so it can expand and collapse. "a" is added after "b", so
    // alphasort has items to reorder. The image list makes the tree ask for image indexes.
    r.push_back({ "TTreeView",
        make("TTreeView") + "setprop('X1', 'Width', 200); setprop('X1', 'Height', 150);"
                            " createobj('TImageList', 'IL', 'F1'); setpropasprop('X1', 'Images', 'IL', '');"
                            " $a = callfunc2('X1', ['Items'], 'add', [0, 'b'])[0];"
                            " callfunc2('X1', ['Items'], 'addchild', [$a, 'child']);"
                            " callfunc2('X1', ['Items'], 'add', [0, 'a']);",
        { { "OnCreateNodeClass", script("callfunc2('X1', ['Items'], 'add', [0, 'c']);") },
            { "OnAddition", causedAbove() },
            { "OnChange", script("setordprop('X1', ['items', 'item[1]'], 'selected', 'True');") },
            { "OnChanging", causedAbove() },
            { "OnExpanding", script("setordprop('X1', ['items', 'item[0]'], 'expand', 'False');") },
            { "OnExpanded", causedAbove() },
            { "OnCollapsing", script("setordprop('X1', ['items', 'item[0]'], 'expand', 'False');"
                                     " setordprop('X1', ['items', 'item[0]'], 'collapse', 'False');") },
            { "OnCollapsed", causedAbove() },
            { "OnCompare", script("callfunc('X1', 'alphasort', [1]);") },
            { "OnCustomDraw", [](const Ctx& c) { static_cast<QAbstractScrollArea*>(c.widget)->viewport()->repaint(); } },
            { "OnAdvancedCustomDraw", causedAbove() }, { "OnCustomDrawItem", causedAbove() },
            { "OnAdvancedCustomDrawItem", causedAbove() }, { "OnGetImageIndex", causedAbove() },
            { "OnGetSelectedIndex", causedAbove() },
            { "OnEdited", editFirstItem("edittext") },
            { "OnEditing", causedAbove() },
            { "OnDeletion", script("setordprop('X1', ['items', 'item[0]'], 'delete', '');") } } });
    // Two columns and two items, with the first item holding a subitem. The report view shows a
    // header that the column causes can click.
    r.push_back({ "TListView",
        make("TListView") + "setprop('X1', 'Width', 200); setprop('X1', 'Height', 150);"
                            " setprop('X1', 'ViewStyle', 'vsReport');"
                            " createobj('TImageList', 'IL', 'F1'); setpropasprop('X1', 'SmallImages', 'IL', '');"
                            " callfunc2('X1', ['Columns'], 'add', []); callfunc2('X1', ['Columns'], 'add', []);"
                            " callfunc('X1', 'additem', ['b']); callfunc('X1', 'additem', ['a']);"
                            " setordprop('X1', ['items', 'item[0]', 'subitems[0]'], '', 'sub');",
        { { "OnInsert", script("callfunc('X1', 'additem', ['c']);") },
            { "OnChange", script("setordprop('X1', ['items', 'item[1]'], 'selected', 'True');") },
            { "OnChanging", causedAbove() }, { "OnSelectItem", causedAbove() },
            { "OnCompare", script("callfunc('X1', 'alphasort', []);") },
            { "OnColumnClick", [](const Ctx& c) {
                 // A header's own widget is a scroll area: the input goes to its viewport.
                 QWidget* header = nullptr;
                 // The last visible header found is the one used.
                 for (QWidget* w : c.widget->findChildren<QWidget*>())
                     if (w->inherits("QHeaderView") && w->isVisible())
                         header = static_cast<QAbstractScrollArea*>(w)->viewport();
                 ASSERT_TRUE(header);
                 const int y = header->height() / 2;
                 QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(10, y));
                 // A click raises OnColumnClick, and the context menu event raises
                 // OnColumnRightClick. The first column is then dragged past the middle of the
                 // second, which raises OnColumnDragged.
                 QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(10, y), header->mapToGlobal(QPoint(10, y)));
                 QApplication::sendEvent(header, &menu);
                 QTest::mousePress(header, Qt::LeftButton, {}, QPoint(10, y));
                 // The first column dragged past the middle of the second.
                 QTest::mouseMove(header, QPoint(40, y));
                 QTest::mouseMove(header, QPoint(header->width() - 10, y));
                 QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(header->width() - 10, y));
             } },
            { "OnColumnRightClick", causedAbove() }, { "OnColumnDragged", causedAbove() },
            { "OnCustomDraw", [](const Ctx& c) { static_cast<QAbstractScrollArea*>(c.widget)->viewport()->repaint(); } },
            { "OnCustomDrawItem", causedAbove() }, { "OnCustomDrawSubItem", causedAbove() }, { "OnGetImageIndex", causedAbove() },
            { "OnGetSubItemImage", causedAbove() },
            { "OnDrawItem", [](const Ctx& c) {
                 eval("setprop('X1', 'OwnerDraw', true);");
                 static_cast<QAbstractScrollArea*>(c.widget)->viewport()->repaint();
                 eval("setprop('X1', 'OwnerDraw', false);");
             } },
            { "OnData", [](const Ctx& c) {
                 // With OwnerData on, painting asks for data. findcaption and updateitems raise
                 // OnDataFind and OnDataHint, and selecting an item raises OnDataStateChange
                 // before OwnerData is turned off again.
                 eval("setprop('X1', 'OwnerData', true);");
                 static_cast<QAbstractScrollArea*>(c.widget)->viewport()->repaint();
                 eval("callfunc('X1', 'findcaption', [0, 'a', 1, 1, 1]);"
                      " callfunc('X1', 'updateitems', [0, 1]);");
                 eval("setordprop('X1', ['items', 'item[0]'], 'selected', 'True'); setprop('X1', 'OwnerData', false);");
             } },
            { "OnDataFind", causedAbove() }, { "OnDataHint", causedAbove() }, { "OnDataStateChange", causedAbove() },
            { "OnInfoTip", [](const Ctx& c) {
                 QWidget* view = static_cast<QAbstractScrollArea*>(c.widget)->viewport();
                 const QPoint at(20, 5);
                 // A tooltip request near the top of the viewport, at (20, 5), asks for an info
                 // tip.
                 QHelpEvent tip(QEvent::ToolTip, at, view->mapToGlobal(at));
                 QApplication::sendEvent(view, &tip);
             } },
            { "OnEdited", editFirstItem("editcaption") },
            { "OnEditing", causedAbove() },
            { "OnDeletion", script("callfunc2('X1', ['Items'], 'delete', [0]);") } } });
    // AutoHint sends B1's hint to the status bar when the mouse enters B1.
    r.push_back({ "TStatusBar",
        make("TStatusBar") + "setprop('X1', 'AutoHint', true); callfunc2('X1', ['Panels'], 'add', []);"
                             " setprop('B1', 'Hint', 'Button hint');",
        { { "OnDrawPanel", [](const Ctx& c) {
              // An owner-drawn panel is drawn through OnDrawPanel when the bar repaints.
              eval("setordprop('X1', ['panels[0]'], 'Style', 'psOwnerDraw');");
              c.widget->repaint();
          } },
            { "OnHint", [](const Ctx&) {
                 QWidget* b = named("B1");
                 QEnterEvent enter(QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), b->mapToGlobal(QPointF(3, 3)));
                 QApplication::sendEvent(b, &enter);
             } } } });
    r.push_back({ "TToolBar", make("TToolBar") + "createobj('TToolButton', 'TB1', 'X1');",
        { { "OnCustomDraw", [](const Ctx& c) { c.widget->repaint(); } },
            { "OnAdvancedCustomDraw", causedAbove() }, { "OnCustomDrawButton", causedAbove() },
            { "OnAdvancedCustomDrawButton", causedAbove() },
            { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(c.widget->width() - 5, 5)); } } },
        QPoint(-5, 8) });
    r.push_back({ "TToolButton", "createobj('TToolBar', 'TB', 'F1');" + make("TToolButton", "TB") });
    // Each cause types into the edit. The OnURLMove cause loads the link page.
    r.push_back({ "TRichEdit98", make("TRichEdit98"),
        { { "OnChange", typeKey() }, { "OnSelectionChange", typeKey() },
            { "OnResizeRequest", [](const Ctx& c) {
                 // Eight new lines add to the text's height, which raises OnResizeRequest.
                 for (int i = 0; i < 8; ++i)
                     typeInto(c.widget, Qt::Key_Return);
             } },
            // A link read from a file: the mouse over it, then a click on it.
            { "OnURLMove", [](const Ctx& c) {
                 eval("callfunc('X1', 'clear', []); callfunc('X1', 'insertfromfile', ['" + fixtureFile("link.html") + "']);");
                 auto* edit = static_cast<QTextEdit*>(c.widget);
                 // find selects "here", and cursorRect gives the cursor's place after that word.
                 // Four pixels to the left lies on the link, and the move and the click there
                 // raise OnURLMove and OnURLClick.
                 const QRect link = edit->cursorRect(edit->document()->find(QStringLiteral("here")));
                 moveOver(c.widget, edit->viewport()->mapTo(c.widget, link.center() - QPoint(4, 0)));
                 clickAt(c.widget, edit->viewport()->mapTo(c.widget, link.center() - QPoint(4, 0)));
             } },
            { "OnURLClick", causedAbove() },
            { "OnSaveClipboard", script("callfunc('X1', 'selectall', []); callfunc('X1', 'copytoclipboard', []);"
                                        " delobj('X1');") } } });
    r.push_back({ "TTimer", make("TTimer") + "setprop('X1', 'Interval', 5);",
        { { "OnTimer", [](const Ctx&) { QTest::qWait(30); } } } });
    r.push_back({ "TPrintPreview", make("TPrintPreview"),
        { { "OnBeginDoc", script("callfunc('X1', 'begindoc', []); callfunc('X1', 'newpage', []);"
                                 " callfunc('X1', 'enddoc', []);") },
            { "OnNewPage", causedAbove() }, { "OnEndDoc", causedAbove() }, { "OnChange", causedAbove() } } });
    r.push_back({ "TThumbnailPreview", make("TThumbnailPreview") });
    r.push_back({ "TPageScroller",
        make("TPageScroller") + "createobj('TPanel', 'Wide', 'X1'); setprop('Wide', 'Width', 600);"
                                " setpropasprop('X1', 'Control', 'Wide', '');",
        { { "OnScroll", script("setprop('X1', 'Position', 40);") } }, QPoint(-4, 10) });
    r.push_back({ "TCanvas", make("TCanvas"),
        { { "OnChange", script("callfunc('X1', 'rectangle', [0, 0, 5, 5]);") }, { "OnChanging", causedAbove() } } });
    for (const char* cls : { "TOpenDialog", "TSaveDialog", "TOpenPictureDialog", "TSavePictureDialog" })
        r.push_back({ cls, make(cls) + "setprop('X1', 'Options', 'ofEnableIncludeNotify');"
                                       " setprop('X1', 'Filter', 'Pictures|*.bmp|Pages|*.html');"
                                       " setprop('X1', 'InitialDir', '" + fixtureDir().path().toStdString() + "');",
            { { "OnShow", modal("callfunc('X1', 'execute', []);", [] {
                  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                  ASSERT_TRUE(dialog);
                  // The user picks a file in the list, then a file type, goes up a folder and back,
                  // and opens the file.
                  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                  auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
                  auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                  auto* up = dialog->findChild<QAbstractButton*>(QStringLiteral("toParentButton"));
                  auto* back = dialog->findChild<QAbstractButton*>(QStringLiteral("backButton"));
                  ASSERT_TRUE(name && list && types && up && back);
                  // The folder is listed in the background, so the test waits until the list has a
                  // row.
                  ASSERT_TRUE(QTest::qWaitFor([list] { return list->model()->rowCount(list->rootIndex()) > 0; }));
                  const QModelIndex file = list->model()->index(0, 0, list->rootIndex());
                  // Each action raises a different event. Selecting a file raises
                  // OnSelectionChange, changing the type raises OnTypeChange, and going up a
                  // folder and back raises OnFolderChange. Accepting with the picture's name
                  // raises OnCanClose and OnClose.
                  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(file).center());
                  types->setFocus();
                  QTest::keyClick(types, Qt::Key_Down);
                  up->click();
                  back->click();
                  name->setText(QString::fromStdString(fixtureFile("picture.bmp")));
                  QMetaObject::invokeMethod(dialog, "accept");
              }) },
                { "OnClose", causedAbove() }, { "OnCanClose", causedAbove() }, { "OnFolderChange", causedAbove() },
                { "OnSelectionChange", causedAbove() }, { "OnTypeChange", causedAbove() }, { "OnIncludeItem", causedAbove() } } });
    r.push_back({ "TFontDialog", make("TFontDialog") + "setprop('X1', 'Options', 'fdEffects,fdApplyButton');",
        { { "OnShow", modal("callfunc('X1', 'execute', []);", [] {
              QWidget* dialog = QApplication::activeModalWidget();
              ASSERT_TRUE(dialog);
              // Apply raises OnApply while the dialog stays open. The modal cause then rejects it.
              for (auto* box : dialog->findChildren<QDialogButtonBox*>())
                  if (QPushButton* apply = box->button(QDialogButtonBox::Apply))
                      apply->click();
          }) },
            { "OnClose", causedAbove() }, { "OnApply", causedAbove() } } });
    for (const char* cls : { "TColorDialog", "TPrintDialog" })
        r.push_back({ cls, make(cls), { { "OnShow", modal("callfunc('X1', 'execute', []);") }, { "OnClose", causedAbove() } } });
    for (const char* cls : { "TFindDialog", "TReplaceDialog" })
        r.push_back({ cls, make(cls) + "setprop('X1', 'FindText', 'x');",
            { { "OnShow", [](const Ctx&) {
                  // These dialogs do not block. After settling, the cause presses FindNext,
                  // Replace and Cancel, each only if it is visible. Cancel comes last and closes
                  // the dialog.
                  eval("callfunc('X1', 'execute', []);");
                  settle();
                  for (QWidget* w : QApplication::topLevelWidgets())
                      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                          for (const char* button : { "FindNext", "Replace", "Cancel" })
                              if (auto* b = d->findChild<QAbstractButton*>(QString::fromLatin1(button)); b && b->isVisible())
                                  b->click();
              } },
                { "OnClose", causedAbove() }, { "OnFind", causedAbove() }, { "OnReplace", causedAbove() } } });
    // The three events named last need a platform that drags, so they are let off on the offscreen
    // one.
    r.push_back({ "TDropFileSource", make("TDropFileSource") + "callfunc2('X1', ['Files'], 'add', ['" + fixtureFile("picture.bmp") + "']);",
        { { "OnDrop", [](const Ctx& c) {
              // The drag starts in the run and ends over the edit, with input as the window gets it.
              QWindow* window = c.form->windowHandle();
              ASSERT_TRUE(window);
              // Both points are in form coordinates, because the input goes to the form's window.
              const QPoint from = named("P1")->mapTo(c.form, QPoint(5, 5));
              const QPoint to = named("E1")->mapTo(c.form, QPoint(8, 6));
              // The moves and the release are queued, because execute blocks in the drag until the
              // button is released. QPointer skips them if the window has gone by then.
              QTimer::singleShot(20, [window = QPointer<QWindow>(window), to] {
                  if (!window)
                      return;
                  QTest::mouseMove(window, to - QPoint(3, 1));
                  QTest::mouseMove(window, to);
                  QTest::mouseRelease(window, Qt::LeftButton, {}, to);
              });
              // The button is held down before execute, so the drag starts with a pressed button.
              QTest::mousePress(window, Qt::LeftButton, {}, from);
              eval("callfunc('X1', 'execute', []);");
          } },
            { "OnAfterDrop", causedAbove() }, { "OnFeedback", causedAbove() }, { "OnGetData", causedAbove() } },
        {}, { "OnDrop", "OnFeedback", "OnGetData" } });
    r.push_back({ "TTabSheet", "createobj('TPageControl', 'PC', 'F1'); setprop('PC', 'Width', 300);"
                               " setprop('PC', 'Height', 200);" + make("TTabSheet", "PC") + "createobj('TTabSheet', 'S2', 'PC');",
        { { "OnShow", script("setprop('PC', 'TabIndex', 1); setprop('PC', 'TabIndex', 0);") },
            { "OnResize", script("setprop('PC', 'Width', 320);") } } });
    r.push_back({ "TTabSet", make("TTabSet") + "callfunc2('X1', ['Tabs'], 'add', ['one']); callfunc2('X1', ['Tabs'], 'add', ['two']);",
        { { "OnClick", [](const Ctx& c) {
              auto* bar = static_cast<QTabBar*>(c.widget);
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
          } },
            { "OnChange", script("setprop('X1', 'TabIndex', 0);") },
            { "OnDrawTab", [](const Ctx& c) {
                 eval("setprop('X1', 'Style', 'tsOwnerDraw');");
                 c.widget->repaint();
             } },
            { "OnMeasureTab", [](const Ctx& c) {
                 // A tab added while the style is owner-drawn is measured on the next repaint.
                 eval("setprop('X1', 'Style', 'tsOwnerDraw'); callfunc2('X1', ['Tabs'], 'add', ['three']);");
                 c.widget->repaint();
             } } } });
    // X1 is a second, shown form to the right of F1. It has its own button and a dock-site panel,
    // so the form's events can be caused on it.
    r.push_back({ "TForm",
        "createobj('TForm', 'X1', ''); setprop('X1', 'Left', 520); setprop('X1', 'Width', 260); setprop('X1', 'Height', 250);"
        " setprop('X1', 'Visible', true); setprop('X1', 'HelpContext', 3);"
        " createobj('TButton', 'XB', 'X1'); setprop('XB', 'Top', 200);"
        " createobj('TPanel', 'XP', 'X1'); setprop('XP', 'Top', 150); setprop('XP', 'DockSite', true);",
        { { "OnActivate", [](const Ctx& c) {
              // Activating X1 and then F1 raises OnActivate and OnDeactivate.
              QApplication::setActiveWindow(c.widget);
              settle();
              QApplication::setActiveWindow(c.form);
              settle();
          } },
            { "OnDeactivate", causedAbove() },
            { "OnClick", [](const Ctx& c) { clickAt(c.widget, QPoint(200, 20)); } },
            { "OnClose", [](const Ctx& c) {
                 // The form is shown again after closing, so later causes still act on a shown
                 // form.
                 c.widget->close();
                 eval("setprop('X1', 'Visible', true);");
             } },
            { "OnCloseQuery", causedAbove() },
            // Keys of the form's own button, with the form active.
            { "OnHelp", [](const Ctx& c) {
                 // F1 is typed in X1's button while X1 is active. The form's HelpContext of 3
                 // applies.
                 QApplication::setActiveWindow(c.widget);
                 typeInto(named("XB"), Qt::Key_F1);
             } },
            { "OnShortCut", [](const Ctx& c) {
                 QApplication::setActiveWindow(c.widget);
                 QWidget* b = named("XB");
                 b->setFocus();
                 QTest::keyClick(b, Qt::Key_S, Qt::ControlModifier);
             } },
            // Docking into the form: a button of its own.
            { "OnDockOver", [](const Ctx& c) {
                 eval("setprop('X1', 'DockSite', true); setprop('XB', 'DragKind', 'dkDock'); setprop('XB', 'DragMode', 'dmAutomatic');");
                 // XB is docked into the form and then out again into XP.
                 dragOnto(named("XB"), QPoint(3, 3), c.widget, QPoint(150, 30));
                 dragOnto(named("XB"), QPoint(3, 3), named("XP"), QPoint(5, 5));
             } },
            { "OnStartDock", [](const Ctx&) {
                 eval("setprop('X1', 'DragKind', 'dkDock'); setprop('X1', 'DragMode', 'dmAutomatic');");
                 QWidget* x = named("X1");
                 // The form itself is dragged by a point inside it onto P1, which raises
                 // OnStartDock.
                 dragOnto(x, QPoint(100, 40), named("P1"), QPoint(5, 5));
             } },
            { "OnDestroy", script("delobj('X1');") } } });
    return r;
}

// Every registered class that can be created and publishes events must have a row in the table.
TEST(EventTableRows, CoverEveryRegisteredClassThatPublishesEvents)
{
    std::set<std::string> covered;
    for (const ClassRow& r : rows())
        covered.insert(r.cls);
    std::vector<std::string> uncovered;
    for (int i = 0; i < ql::ScriptClassRegistry::instance().count(); ++i) {
        const std::string& name = ql::ScriptClassRegistry::instance().at(i).name;
        const ql::comp::ClassInfo* info = ql::comp::findClassInfo(name);
        // A class counts only when it has class info, can be created and publishes at least one
        // event.
        if (info && info->creatable() && !publishedEvents(name).empty() && !covered.count(name))
            uncovered.push_back(name);
    }
    EXPECT_TRUE(uncovered.empty()) << ::testing::PrintToString(uncovered);
}

} // namespace eventtable
