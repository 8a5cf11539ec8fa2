/*
 * Drives a shown grid widget and the sheet it displays with a stream of random keys, text,
 * input-method events, mouse and wheel events, context menus, grid API calls and sheet edits, all
 * drawn from one seeded generator so a seed replays the same run. Run calls Step once per step;
 * Step picks one sender, and each sender records what it did through Note into the step's text.
 * After each step Check tests invariants on the grid, its panes, its editor and the sheet, and
 * stores a failure message on the first break. The last steps stay in a short trail for reporting,
 * and a mouse button held across steps is carried in shared state until its release.
 */
#include "GridMonkey.h"

#include "MouseEvents.h"

#include "XLEdit.h"
#include "XLManager.h"
#include "XLValues.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <exception>

using namespace ql;

namespace ql::gridmonkey {

namespace K = XLCellClasses;

namespace {

// Cell classes that BuildSheet lays out one per row and that SheetChange assigns at random; the
// order fixes which row of the initial sheet holds which class.
TXLCellClass const ValueClasses[] = { &K::TXLCString, &K::TXLCStrings, &K::TXLCUrl, &K::TXLCInteger, &K::TXLCDouble,
    &K::TXLCCurrency, &K::TXLCDateTime, &K::TXLCBoolean, &K::TXLCPicture, &K::TXLCell };

// Keys SendKey picks from uniformly; they cover navigation, editing and editor open/close keys
// rather than printable text, which SendText sends.
const int NavKeys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
    Qt::Key_F2, Qt::Key_Insert, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space, Qt::Key_F4, Qt::Key_Alt };

// Formats a point as "x,y" for the step log.
std::string Str(QPoint p)
{
    return std::to_string(p.x()) + "," + std::to_string(p.y());
}

// Encodes Shift, Control and Alt as S, C and A in that order, so Shift+Alt gives "SA" and no
// modifier gives "-".
std::string ModsStr(Qt::KeyboardModifiers m)
{
    std::string s;
    if (m & Qt::ShiftModifier)
        s += "S";
    if (m & Qt::ControlModifier)
        s += "C";
    if (m & Qt::AltModifier)
        s += "A";
    return s.empty() ? "-" : s;
}

// Names a widget for the log: "none" for null, "paneN" for the pane of sector N, "grid", the
// editor's input control or its host, otherwise the Qt class name.
std::string WidgetName(QWidget* w, TXLGrid* grid)
{
    if (!w)
        return "none";
    // Panes are checked first, so a pane that is also the input control is logged as a pane.
    for (int s = 0; s < 4; ++s)
        if (grid->Pane(TXLSector(s)) == w)
            return "pane" + std::to_string(s);
    if (w == grid)
        return "grid";
    // Each lookup checks EditHost for null first because the grid may have no editor at that
    // moment.
    if (grid->EditHost() && w == grid->EditHost()->InputControl())
        return std::string("input:") + w->metaObject()->className();
    if (grid->EditHost() && w == grid->EditHost())
        return "host";
    return w->metaObject()->className();
}

} // namespace

// Builds the sheet before the grid and attaches it, then shows and activates the window and
// focuses the active pane so KeyTarget finds a focus widget from the first step.
Monkey::Monkey(uint32_t seed)
    : m_rng(seed)
{
    // A link's double click neither asks nor opens anything.
    TXLCUrl::Actions().Confirm = [](const QString&) { return true; };
    // Both link actions are stubbed to return at once, so no dialog or browser can block the run.
    TXLCUrl::Actions().Open = [](const QUrl&) { return true; };
    m_sheet = std::make_unique<TXLSheet>();
    BuildSheet();
    m_grid = std::make_unique<TXLGrid>();
    m_grid->resize(420, 300);
    m_grid->SetSheet(m_sheet.get());
    // Edit errors are swallowed so an invalid value typed by the monkey does not open a message
    // box.
    m_grid->OnEditError = [](QObject*, const QString&) {};
    m_grid->show();
    // Key and focus events reach the grid as they would in use only once its window is active.
    QApplication::setActiveWindow(m_grid.get());
    (void)QTest::qWaitForWindowActive(m_grid.get());
    m_grid->ActivePane()->setFocus();
}

Monkey::~Monkey()
{
    // The grid is destroyed first, while the sheet it points at still exists, whatever the
    // members' declaration order.
    m_grid.reset();
    m_sheet.reset();
}

// Inclusive on both ends: Rand(0, 9) yields ten values, 0 through 9.
int Monkey::Rand(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(m_rng);
}

// Builds the current step's description as "; "-separated parts; Run clears it before each step,
// and its first part decides whether an exception counts as an event-handler fault.
void Monkey::Note(std::string text)
{
    if (Trace)
        std::fprintf(stderr, "  > %s\n", text.c_str());
    if (!m_step.empty())
        m_step += "; ";
    m_step += text;
}

// Fills a fresh sheet with 12 columns by 30 rows plus title lines, hidden and one-pixel lines, a
// block of every value class and editor, styled cells, a formula and merged ranges.
void Monkey::BuildSheet()
{
    TXLSheet& s = *m_sheet;
    s.SetColDefWidth(50);
    s.SetRowDefHeight(18);
    s.SetColCount(12);
    s.SetRowCount(30);
    s.SetTitleCols(2);
    s.SetTitleRows(1);
    // Lines -1 and -2 are set as well as 0 upward; row -1 holds the column letters and column -1
    // the row numbers written below.
    s.SetSize(-1, axCols, 30);
    s.SetSize(-2, axCols, 0);
    s.SetSize(-1, axRows, 16);
    // Hidden lines.
    s.SetSize(3, axCols, 0);
    s.SetSize(5, axRows, 0);
    s.SetSize(6, axRows, 1);
    // Column c's title cell gets 'A' + c, so column 0 reads "A" and column 11 reads "L".
    for (int c = 0; c < s.ColCount(); ++c)
        s.GetCell(c, -1)->SetAsString(ql::AnsiString(1, char('A' + c)));
    // Row titles are 1-based: row 0 shows "1".
    for (int r = 0; r < s.RowCount(); ++r)
        s.GetCell(-1, r)->SetAsString(std::to_string(r + 1));
    // Every value class with every editor index, in a block of rows.
    int row = 0;
    // One row per class in ValueClasses order, editors 0, 1 and 2 in columns 1, 4 and 7;
    // TXLCInteger is fourth, so row 3 holds it, and with editor 2 in column 7 it gets 3 * 10 + 2 =
    // 32.
    for (TXLCellClass cls : ValueClasses) {
        for (int editor = 0; editor < 3; ++editor) {
            const int col = editor * 3 + 1;
            // Each cell has its own try, so a class and editor pair the sheet refuses skips only
            // that cell and the rest of the block is still built.
            try {
                s.SetCellClass(col, row, cls);
                TXLCell* cell = s.GetCell(col, row);
                // Date-time cells get 46000.25 plus the row, so row 6 holds 46006.25; picture
                // cells get no value, and the plain cell class falls to the string branch.
                if (cls == &K::TXLCDateTime)
                    cell->SetValue(ql::Variant::fromDouble(46000.25 + row));
                else if (cls == &K::TXLCInteger || cls == &K::TXLCDouble || cls == &K::TXLCCurrency)
                    cell->SetValue(ql::Variant::fromInt(row * 10 + editor));
                else if (cls == &K::TXLCBoolean)
                    cell->SetValue(ql::Variant::fromBool(editor == 1));
                else if (cls != &K::TXLCPicture)
                    cell->SetValue(ql::Variant::fromString(QStringLiteral("v%1").arg(row)));
                // The editor index is set after the value, so a refused index still leaves the
                // value in place.
                cell->SetEditor(editor);
            } catch (const std::exception&) {
            }
        }
        ++row;
    }
    // Protected, read-only and hidden cells.
    s.GetCell(2, 12)->SetStyles(TXLCellStyles { csProtect });
    s.GetCell(4, 12)->SetStyles(TXLCellStyles { csReadOnly });
    s.GetCell(7, 12)->SetStyles(TXLCellStyles { csHidden });
    s.GetCell(-1, 14)->SetStyles(TXLCellStyles { csProtect });
    // Row 13 holds a formula cell next to the value block.
    s.GetCell(1, 13)->SetFormula("=A1");
    // Merged ranges, one over a hidden column, one of a whole title band.
    try {
        // All five merges share one try: the first refusal is printed and the merges after it are
        // skipped, the sheet stays usable.
        s.Section(sClient)->Merge(TXLRect(1, 15, 4, 17));
        s.Section(sClient)->Merge(TXLRect(2, 20, 5, 21));
        s.Section(sClient)->Merge(TXLRect(7, 22, 8, 26));
        s.Section(sCols)->Merge(TXLRect(0, 0, 3, 1));
        s.Section(sRows)->Merge(TXLRect(0, 3, 2, 5));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "merge: %s\n", e.what());
    }
}

// Each modifier is drawn on its own, so any combination, none included, can come out.
Qt::KeyboardModifiers Monkey::RandomMods()
{
    Qt::KeyboardModifiers m;
    if (Chance(25))
        m |= Qt::ShiftModifier;
    if (Chance(15))
        m |= Qt::ControlModifier;
    if (Chance(8))
        m |= Qt::AltModifier;
    return m;
}

// Picks where a key goes; of Rand(0, 9), 0–5 take the focus widget when there is one, and 6–7, or
// 0–5 without focus, take the editor's control if it is visible or HiddenInput is set.
QWidget* Monkey::KeyTarget()
{
    const int pick = Rand(0, 9);
    if (pick < 6) {
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
    }
    // The editor's control while it is shown: a hidden one gets no input from the user.
    if (pick < 8 && m_grid->EditHost() && m_grid->EditHost()->InputControl()
        && (HiddenInput || m_grid->EditHost()->InputControl()->isVisible()))
        return m_grid->EditHost()->InputControl();
    // 9 sends to the grid itself; 8, and 6–7 without a usable control, go to one of the four
    // panes.
    if (pick == 9)
        return m_grid.get();
    return m_grid->Pane(TXLSector(Rand(0, 3)));
}

// Picks a mouse target and writes a point in its local coordinates into point; 0–7 of the first
// draw take a pane, and 6 in 10 of those take the client pane.
QWidget* Monkey::MouseTarget(QPoint& point)
{
    QWidget* w = nullptr;
    const int pick = Rand(0, 9);
    // The inner draw is separate from pick, so the client pane is chosen in 6 of 10 pane picks and
    // the other four sectors share the rest.
    if (pick < 8)
        w = m_grid->Pane(Rand(0, 9) < 6 ? sClient : TXLSector(Rand(0, 3)));
    else if (pick == 8 && m_grid->EditHost() && m_grid->EditHost()->InputControl()
        && (HiddenInput || m_grid->EditHost()->InputControl()->isVisible()))
        w = m_grid->EditHost()->InputControl();
    else
        w = m_grid.get();
    // Points are drawn from the chosen widget's current size, so a zero-sized widget still gets
    // points at or around its origin.
    const QSize size = w->size();
    // Edge points lie from 30 pixels outside to 3 inside on either side; half the time x is then
    // moved back inside the width so only the y edge is crossed.
    if (Chance(15)) {
        // On or just beyond the edges.
        point = QPoint(Rand(0, 1) ? Rand(-30, 3) : size.width() + Rand(-3, 30),
            Rand(0, 1) ? Rand(-30, 3) : size.height() + Rand(-3, 30));
        if (Chance(50))
            point.setX(Rand(0, qMax(0, size.width())));
    } else if (Chance(30)) {
        // Near line borders of the pane.
        TXLView* pane = qobject_cast<TXLView*>(w);
        // A random point inside is drawn first and only the axes with known line sizes are moved
        // onto a border.
        point = QPoint(Rand(0, qMax(0, size.width())), Rand(0, qMax(0, size.height())));
        // x is the right edge of column n: with column sizes 30, 50, 50, offset 0 and n = 1 it is
        // 80, and the final point falls in 77..83, the range where resizing grips and cell hits
        // meet.
        if (pane && pane->ColSizes() && pane->ColSizes()->Count() > 0) {
            int x = -pane->Offset().x();
            const int n = Rand(0, pane->ColSizes()->Count() - 1);
            for (int i = 0; i <= n; ++i)
                x += pane->ColSizes()->GetValue(i);
            point.setX(x + Rand(-3, 3));
        }
        // Rows are moved onto a border only some of the time, so column borders are also hit away
        // from row borders.
        if (pane && pane->RowSizes() && pane->RowSizes()->Count() > 0 && Chance(50)) {
            int y = -pane->Offset().y();
            const int n = Rand(0, pane->RowSizes()->Count() - 1);
            for (int i = 0; i <= n; ++i)
                y += pane->RowSizes()->GetValue(i);
            point.setY(y + Rand(-3, 3));
        }
    } else {
        point = QPoint(Rand(0, qMax(0, size.width())), Rand(0, qMax(0, size.height())));
    }
    return w;
}

// Sends one key from NavKeys with random modifiers to a KeyTarget widget as a press and a release.
void Monkey::SendKey()
{
    QWidget* w = KeyTarget();
    const int key = NavKeys[Rand(0, int(std::size(NavKeys)) - 1)];
    Qt::KeyboardModifiers mods = RandomMods();
    // Backtab always carries Shift, as a keyboard delivers it.
    if (key == Qt::Key_Backtab)
        mods |= Qt::ShiftModifier;
    // Keys that type a control character carry it as event text, since editors may read the text
    // rather than the key code; the other keys send none.
    QString text;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        text = QStringLiteral("\r");
    else if (key == Qt::Key_Tab)
        text = QStringLiteral("\t");
    else if (key == Qt::Key_Escape)
        text = QString(QChar(27));
    else if (key == Qt::Key_Backspace)
        text = QString(QChar(8));
    else if (key == Qt::Key_Space)
        text = QStringLiteral(" ");
    Note("key " + std::to_string(key) + " " + ModsStr(mods) + " -> " + WidgetName(w, m_grid.get()));
    // The press may destroy the target, for example when an editor closes, so the guarded pointer
    // is checked before the release is sent.
    QPointer<QWidget> target(w);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    if (target) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(target, &release);
    }
}

// Sends a single printable character as a key press only, with no release.
void Monkey::SendText()
{
    // The string ends in one multi-byte UTF-8 character that is handled as a unit.
    static const char chars[] = "a1Z.,-+ 0e9:/\xd0\xb6";
    QWidget* w = KeyTarget();
    QString text;
    // sizeof counts the terminating null: 13 ASCII chars, 2 bytes and the null make 16, so Rand(0,
    // 13) reaches the lead byte at 13 but never the trailing byte or the null.
    const int pick = Rand(0, int(sizeof(chars)) - 3);
    if (chars[pick] == '\xd0')
        text = QString::fromUtf8("\xd0\xb6");
    else
        text = QString(QChar(chars[pick]));
    // ASCII text sets the key code to its uppercase code, so 'a' sends key 0x41 with text "a";
    // other text sends Key_unknown.
    const int key = text[0].unicode() < 0x80 ? text[0].toUpper().unicode() : int(Qt::Key_unknown);
    const Qt::KeyboardModifiers mods = Chance(20) ? Qt::KeyboardModifiers(Qt::ShiftModifier) : Qt::NoModifier;
    Note("char '" + text.toStdString() + "' " + ModsStr(mods) + " -> " + WidgetName(w, m_grid.get()));
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

// Sends a committed input-method string, sometimes with a preedit string, to a KeyTarget widget.
void Monkey::SendInputMethod()
{
    QWidget* w = KeyTarget();
    const QString texts[] = { QStringLiteral("x"), QStringLiteral("12"), QString::fromUtf8("\xe6\xbc\xa2"),
        QString::fromUtf8("\xd0\xbf\xd1\x80"), QString() };
    // Index 4 is an empty commit, which editors must accept as a no-op.
    const QString text = texts[Rand(0, 4)];
    Note("im '" + text.toStdString() + "' -> " + WidgetName(w, m_grid.get()));
    // The preedit text and the commit arrive in one event.
    QInputMethodEvent e(Chance(20) ? QStringLiteral("pre") : QString(), {});
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// Sends one mouse action; while a button is held it sends only moves and releases to the pressing
// widget, otherwise a press, double click, click or hover at a MouseTarget point.
void Monkey::SendMouse()
{
    QPoint p;
    const int kind = Rand(0, 9);
    // m_held holds the buttons down since the last press; a press sets it and releases clear their
    // bits.
    if (m_held) {
        // A button is down: moves, then the release.
        if (!m_heldTarget) {
            m_held = {};
            return;
        }
        // Held moves range up to 60 pixels beyond the widget so drags leave it and can trigger
        // auto-scrolling.
        QWidget* w = m_heldTarget;
        p = QPoint(Rand(-60, w->width() + 60), Rand(-60, w->height() + 60));
        const Qt::KeyboardModifiers mods = RandomMods();
        if (kind < 6) {
            Note("move " + Str(p) + " " + ModsStr(mods) + " -> " + WidgetName(w, m_grid.get()));
            sheettest::SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, m_held, mods);
            if (Chance(20)) {
                Note("tick");
                m_grid->AutoScrollTick();
            }
        } else {
            // With both buttons held the left one is released first.
            const Qt::MouseButton button = (m_held & Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
            Note("release " + Str(p) + " -> " + WidgetName(w, m_grid.get()));
            // The bit is cleared before the event is sent, so the release carries the buttons
            // still down after it.
            m_held &= ~button;
            sheettest::SendMouse(w, QEvent::MouseButtonRelease, p, button, m_held, mods);
            // Check requires an idle mouse state after a release only once every button is up.
            m_released = !m_held;
        }
        return;
    }
    QWidget* w = MouseTarget(p);
    const Qt::KeyboardModifiers mods = RandomMods();
    const std::string name = WidgetName(w, m_grid.get());
    // kind 0–3 presses and holds, 4–5 double-click, 6 clicks, 7–9 hover; the first two are not
    // released here and leave m_held set.
    if (kind < 4) {
        const Qt::MouseButton button = Chance(80) ? Qt::LeftButton : Qt::RightButton;
        Note(std::string(button == Qt::LeftButton ? "press " : "rpress ") + Str(p) + " " + ModsStr(mods) + " -> "
            + name);
        // A press replaces the held set with one button, since it is sent only when no button is
        // held.
        m_held = button;
        m_heldTarget = w;
        sheettest::SendMouse(w, QEvent::MouseButtonPress, p, button, button, mods);
    } else if (kind < 6) {
        Note("dblclick " + Str(p) + " " + ModsStr(mods) + " -> " + name);
        // The order press, release, double click, release follows Qt's own double-click sequence;
        // the guard stops the events that follow once a handler destroys the widget.
        QPointer<QWidget> t(w);
        sheettest::SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        if (t)
            sheettest::SendMouse(t, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
        if (t)
            sheettest::SendMouse(t, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods);
        if (t)
            sheettest::SendMouse(t, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
        // Every double click and click ends with its buttons up, so Check expects the mouse state
        // to be idle.
        m_released = true;
    } else if (kind < 7) {
        Note("click " + Str(p) + " " + ModsStr(mods) + " -> " + name);
        QPointer<QWidget> t(w);
        sheettest::SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        if (t)
            sheettest::SendMouse(t, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
        m_released = true;
    } else {
        // A move with no buttons, which exercises hover and cursor-shape handling.
        Note("hover " + Str(p) + " -> " + name);
        sheettest::SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, mods);
    }
}

// Sends one wheel event of a fixed set of deltas at a MouseTarget point, including zero, sub-notch
// and very large steps, often with Control alone.
void Monkey::SendWheel()
{
    QPoint p;
    QWidget* w = MouseTarget(p);
    const int deltas[] = { 120, -120, 240, -360, 15, -7, 0, 1200 };
    const int delta = deltas[Rand(0, 7)];
    Qt::KeyboardModifiers mods = Chance(40) ? Qt::KeyboardModifiers(Qt::ControlModifier) : RandomMods();
    Note("wheel " + std::to_string(delta) + " " + ModsStr(mods) + " at " + Str(p) + " -> "
        + WidgetName(w, m_grid.get()));
    sheettest::Wheel(w, p, delta, mods);
}

// Sends a context-menu event, by mouse or keyboard reason, at a MouseTarget point given in local
// and global coordinates.
void Monkey::SendContextMenu()
{
    QPoint p;
    QWidget* w = MouseTarget(p);
    // An editor's own menu runs modally: the menu goes to the panes and the grid only.
    if (m_grid->EditHost() && w == m_grid->EditHost()->InputControl())
        w = m_grid->Pane(sClient);
    const bool mouse = Chance(70);
    Note(std::string("menu ") + (mouse ? "mouse " : "key ") + Str(p) + " -> " + WidgetName(w, m_grid.get()));
    QContextMenuEvent e(mouse ? QContextMenuEvent::Mouse : QContextMenuEvent::Keyboard, p, w->mapToGlobal(p));
    QApplication::sendEvent(w, &e);
}

// Calls one grid method directly with random, sometimes out-of-range, arguments; Rand(0, 10) gives
// eleven cases, with 2 and 3 both setting the current cell and 10 pumping the event loop.
void Monkey::ApiCall()
{
    TXLGrid& g = *m_grid;
    switch (Rand(0, 10)) {
    case 0: {
        // Scales are mostly 20..300, otherwise -50..1000, reaching zero, negative and very large
        // values.
        const int scale = Chance(80) ? Rand(20, 300) : Rand(-50, 1000);
        Note("SetScale " + std::to_string(scale));
        g.SetScale(scale);
        break;
    }
    case 1: {
        // Random 14-bit option sets; the other branch starts from the defaults and flips each
        // listed option independently.
        uint16_t bits = uint16_t(Rand(0, (1 << 14) - 1));
        // Mostly the default set with a few of the interesting options flipped.
        if (Chance(60)) {
            bits = DefaultXLOptions.ToBits();
            for (TXLOption o : { oPermEdit, oRowSelect, oReadOnly, oWrapKeys, oColSizing, oRowSizing, oTitleCols,
                     oTitleRows, oRangeSelect })
                if (Chance(30))
                    bits = uint16_t(bits ^ (1u << o));
        }
        Note("SetOptions " + std::to_string(bits));
        g.SetOptions(TXLOptions::FromBits(bits));
        break;
    }
    case 2:
    case 3: {
        // Mostly near the 12 x 30 sheet including title lines and just beyond, sometimes far out
        // of range in both directions.
        QPoint p(Rand(-4, 14), Rand(-3, 32));
        if (Chance(10))
            p = QPoint(Rand(-100000, 100000), Rand(-100000, 100000));
        Note("SetCurCell " + Str(p));
        g.SetCurCell(p);
        break;
    }
    case 4: {
        const int mode = Rand(0, 2);
        Note("SetEditMode " + std::to_string(mode));
        g.SetEditMode(TXLEditMode(mode));
        break;
    }
    case 5: {
        // Sizes down to 0 x 0 collapse every pane.
        const QSize size(Rand(0, 600), Rand(0, 400));
        Note("resize " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
        g.resize(size);
        break;
    }
    case 6: {
        const TXLDirection dir = TXLDirection(Rand(0, 5));
        const bool reverse = Chance(50);
        Note("MoveCursor " + std::to_string(dir) + (reverse ? " rev" : ""));
        g.MoveCursor(dir, reverse);
        break;
    }
    case 7: {
        // The old sheet is destroyed while the grid still points at it, and only then is a new one
        // built and attached.
        if (Chance(15)) {
            Note("sheet destroyed, a new one");
            m_sheet.reset();
            m_sheet = std::make_unique<TXLSheet>();
            BuildSheet();
            g.SetSheet(m_sheet.get());
            break;
        }
        Note("SetSheet null and back");
        // Detaching always happens; reattaching follows at once or, if left detached, in the next
        // Step.
        g.SetSheet(nullptr);
        if (Chance(80))
            g.SetSheet(m_sheet.get());
        else {
            Note("(left detached)");
            // With m_attached false the next Step reattaches and does nothing else.
            m_attached = false;
        }
        break;
    }
    case 8: {
        TXLView* pane = Chance(70) ? g.ActivePane() : g.Pane(TXLSector(Rand(0, 3)));
        // As the grid calls it: at the pane's current cell.
        const QPoint p = pane->CurrentCell();
        Note("PrepareEditor pane " + std::to_string(pane->Sector()) + " " + Str(p));
        g.PrepareEditor(pane, p);
        break;
    }
    case 9: {
        const bool on = Chance(50);
        Note(std::string("sheet ReadOnly ") + (on ? "1" : "0"));
        m_sheet->ReadOnly = on;
        break;
    }
    default: {
        Note("processEvents");
        // While a button is held, waiting lets the grid's timers fire between moves before the
        // queue is drained.
        if (m_held && Chance(50))
            QTest::qWait(45);
        QCoreApplication::processEvents();
        // Objects queued with deleteLater are destroyed now, not at some later loop turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    }
    }
}

// Changes the sheet under the grid with one of twelve random edits, many of them aimed at the
// current cell so the edited cell is resized, merged, freed or retyped.
void Monkey::SheetChange()
{
    TXLSheet& s = *m_sheet;
    // The current cell is read once before the edit; after it the value may point outside the
    // changed sheet.
    const QPoint cur = m_grid->GetCurCell();
    switch (Rand(0, 11)) {
    case 0: {
        // Counts include 0, which empties the client area.
        const int n = Chance(10) ? 0 : Rand(1, 16);
        Note("SetColCount " + std::to_string(n));
        s.SetColCount(n);
        break;
    }
    case 1: {
        const int n = Chance(10) ? 0 : Rand(1, 34);
        Note("SetRowCount " + std::to_string(n));
        s.SetRowCount(n);
        break;
    }
    case 2: {
        const int n = Rand(0, 3);
        const bool cols = Chance(50);
        Note(std::string(cols ? "SetTitleCols " : "SetTitleRows ") + std::to_string(n));
        if (cols)
            s.SetTitleCols(n);
        else
            s.SetTitleRows(n);
        break;
    }
    case 3: {
        const TXLAxis axis = Chance(50) ? axCols : axRows;
        const int index = Rand(-3, 14);
        const int size = Chance(30) ? 0 : Rand(1, 90);
        Note("SetSize " + std::to_string(index) + " axis " + std::to_string(axis) + " = " + std::to_string(size));
        s.SetSize(index, axis, size);
        break;
    }
    case 4: {
        const TXLSector sector = Chance(70) ? sClient : TXLSector(Rand(0, 3));
        const int l = Rand(0, 10);
        const int t = Rand(0, 28);
        const TXLRect r(l, t, l + Rand(1, 3), t + Rand(1, 3));
        Note("Merge " + std::to_string(sector) + " " + Str(QPoint(r.Left, r.Top)) + "-"
            + Str(QPoint(r.Right, r.Bottom)));
        s.Section(sector)->Merge(r);
        break;
    }
    case 5: {
        const int l = Rand(0, 10);
        const int t = Rand(0, 28);
        const TXLRect r(l, t, l + Rand(1, 4), t + Rand(1, 4));
        Note("Unmerge " + Str(QPoint(r.Left, r.Top)) + "-" + Str(QPoint(r.Right, r.Bottom)));
        s.Section(sClient)->Unmerge(r);
        break;
    }
    case 6: {
        // Deleting cells, often the edited one.
        QPoint local;
        TXLSection* section = nullptr;
        // SheetToSection maps sheet coordinates to a section and its local coordinates; when the
        // current cell maps to none a random client position is used.
        if (Chance(60))
            section = s.SheetToSection(cur.x(), cur.y(), local);
        if (!section) {
            section = s.Section(sClient);
            local = QPoint(Rand(0, 10), Rand(0, 28));
        }
        // The freed block spans 2 to 4 lines each way starting at the local position.
        const TXLRect r(local.x(), local.y(), local.x() + Rand(1, 3), local.y() + Rand(1, 3));
        Note("FreeCells " + std::to_string(section->Sector()) + " " + Str(local));
        section->FreeCells(r);
        break;
    }
    case 7:
    case 8: {
        // The current cell (often the edited one) changes class.
        const QPoint p = Chance(70) ? cur : QPoint(Rand(-2, 11), Rand(-1, 29));
        // The class is set even at coordinates outside the sheet; the editor index 0..3 reaches
        // one past the indices BuildSheet uses.
        TXLCellClass cls = ValueClasses[Rand(0, int(std::size(ValueClasses)) - 1)];
        Note("SetCellClass " + Str(p) + " " + cls->Name);
        s.SetCellClass(p.x(), p.y(), cls);
        if (Chance(50)) {
            // FindCell is used so that setting an editor never creates a cell that SetCellClass
            // did not.
            if (TXLCell* cell = s.FindCell(p.x(), p.y())) {
                const int editor = Rand(0, 3);
                Note("SetEditor " + std::to_string(editor));
                cell->SetEditor(editor);
            }
        }
        break;
    }
    case 9: {
        const QPoint p = Chance(70) ? cur : QPoint(Rand(-2, 11), Rand(-1, 29));
        const ql::Variant values[] = { ql::Variant::fromString(QStringLiteral("abc")), ql::Variant::fromInt(42),
            ql::Variant::fromDouble(46001.5), ql::Variant::fromBool(true), ql::Variant() };
        const int v = Rand(0, 4);
        Note("SetCellValue " + Str(p) + " #" + std::to_string(v));
        s.SetCellValue(p.x(), p.y(), values[v]);
        break;
    }
    case 10: {
        const QPoint p = Chance(70) ? cur : QPoint(Rand(-2, 11), Rand(-1, 29));
        // Three style bits give the eight combinations, 0 through 7.
        const uint8_t bits = uint8_t(Rand(0, 7));
        Note("SetStyles " + Str(p) + " " + std::to_string(bits));
        // GetCell may return null for coordinates outside the sheet, and then no style is set.
        if (TXLCell* cell = s.GetCell(p.x(), p.y()))
            cell->SetStyles(TXLCellStyles::FromBits(bits));
        break;
    }
    default: {
        const TXLAxis axis = Chance(50) ? axCols : axRows;
        const int size = Rand(0, 60);
        Note("SetDefSize axis " + std::to_string(axis) + " = " + std::to_string(size));
        s.SetDefSize(axis, size);
        break;
    }
    }
}

// Performs one random action; when the sheet was left detached the step only reattaches it.
void Monkey::Step()
{
    if (!m_attached) {
        Note("SetSheet back");
        m_grid->SetSheet(m_sheet.get());
        m_attached = true;
        return;
    }
    // Of Rand(0, 99): 0–21 keys, 22–39 text, 40–43 input method, 44–63 mouse, 64–69 wheel, 70–71
    // menus, 72–85 API calls, 86–99 sheet changes.
    const int pick = Rand(0, 99);
    // While a button is held, picks 0–59 all go to the mouse, so a drag is usually released within
    // a few steps.
    if (m_held && pick < 60)
        SendMouse();
    else if (pick < 22)
        SendKey();
    else if (pick < 40)
        SendText();
    else if (pick < 44)
        SendInputMethod();
    else if (pick < 64)
        SendMouse();
    else if (pick < 70)
        SendWheel();
    else if (pick < 72)
        SendContextMenu();
    else if (pick < 86)
        ApiCall();
    else
        SheetChange();
}

// Tests the grid after a step and stores the first broken rule in m_failure; the mouse check comes
// first because it holds even without a sheet.
bool Monkey::Check(const std::string& step)
{

    // Every failure message names the step index and its description.
    auto fail = [&](const std::string& what) {
        m_failure = "step " + std::to_string(m_index) + " (" + step + "): " + what;
        return false;
    };
    TXLGrid& g = *m_grid;
    const int mode = int(g.GetEditMode());
    // The edit mode must stay one of the three values SetEditMode accepts.
    if (mode < 0 || mode > 2)
        return fail("edit mode " + std::to_string(mode));
    // m_released with no buttons held means every button has been let go this step, so the grid
    // must no longer be in a drag or press state.
    if (m_released && !m_held && g.MouseState() != TXLMouseState::Idle)
        return fail("mouse state " + std::to_string(int(g.MouseState())) + " after the release");
    // Without a sheet only mode 0, not editing, is valid, and nothing else can be checked.
    if (!g.Sheet())
        return mode == 0 ? true : fail("editing without a sheet");
    // An empty string from CheckConsistency means the sheet passed.
    if (const std::string why = g.Sheet()->CheckConsistency(); !why.empty())
        return fail("sheet: " + why);
    TXLView* pane = g.ActivePane();
    // The active pane must always keep its current cell inside its section's bounds; other panes,
    // and every selection, only when StrictPanes is set. Empty bounds skip both checks.
    for (int s = 0; s < 4; ++s) {
        TXLView* p = g.Pane(TXLSector(s));
        TXLSection* section = p->Section();
        if (!section)
            continue;
        const TXLRect bounds = section->GetBounds();
        const QPoint c = p->CurrentCell();
        const std::string where = " of pane " + std::to_string(s) + " (" + std::to_string(bounds.Right) + "x"
            + std::to_string(bounds.Bottom) + ")";
        if (!bounds.IsEmpty() && !bounds.Contains(c.x(), c.y()) && (p == pane || StrictPanes))
            return fail("current cell " + Str(c) + " outside the section" + where);
        const TXLRect sel = p->SelectionRect();
        if (StrictPanes && !sel.IsEmpty() && !bounds.IsEmpty() && !bounds.Contains(sel))
            return fail("selection " + Str(QPoint(sel.Left, sel.Top)) + "-" + Str(QPoint(sel.Right, sel.Bottom))
                + " outside the section" + where);
    }
    TXLEdit* host = g.EditHost();
    // A text editor's cursor stays inside its document (Qt crashes on the next edit otherwise).
    if (auto* text = host ? qobject_cast<QTextEdit*>(host->InputControl()) : nullptr) {
        const int pos = text->textCursor().position();
        // characterCount includes the final paragraph separator, so an empty document counts 1 and
        // the only valid position is 0.
        if (pos < 0 || pos >= text->document()->characterCount())
            return fail("the memo's cursor " + std::to_string(pos) + " is outside its "
                + std::to_string(text->document()->characterCount()) + " characters");
    }
    TXLCell* edited = nullptr;
    // While editing, the host must hold a cell on the active pane, in that pane's section, marked
    // as editing and at the current cell's origin.
    if (mode != 0) {
        if (!host || !host->Cell())
            return fail("editing without a cell");
        edited = host->Cell();
        if (host->Pane() != pane)
            return fail("the host is not on the active pane");
        if (edited->GetSection() != pane->Section())
            return fail("the edited cell is not in the active pane's section");
        if (!edited->HasFlag(TXLPersistent::flEditing))
            return fail("the edited cell has no editing flag");
        // The edited cell is the one at the pane's current cell.
        const QPoint origin = pane->Section()->CellOrigin(pane->CurrentCell());
        // The origin of a merged current cell is compared, so editing inside a merge must be held
        // by the merge's origin cell; a cell without a row gives row -1.
        const QPoint at(edited->Column(), edited->GetRow() ? edited->GetRow()->Index() : -1);
        if (at != origin)
            return fail("the edited cell " + Str(at) + " is not the current cell " + Str(origin));
    }
    // Only the edited cell may carry the editing flag; when not editing, edited is null and no
    // cell may carry it.
    for (int s = 0; s < 4; ++s) {
        for (TXLCell* cell : g.Sheet()->Section(TXLSector(s))->AllCells())
            if (cell != edited && cell->HasFlag(TXLPersistent::flEditing))
                return fail("a cell not edited has the editing flag (section " + std::to_string(s) + ")");
    }
    return true;
}

// Runs the given number of steps, returning false at the first failure with m_failure set, and
// true if all pass.
bool Monkey::Run(int steps)
{
    for (m_index = 0; m_index < steps; ++m_index) {
        // Each step starts with an empty description and no release seen, so Check judges only
        // this step's events.
        m_step.clear();
        // Only SendMouse sets m_released, and only when no button is left held.
        m_released = false;
        try {
            // Exceptions are caught per step so an argument the sheet refuses does not end the
            // run.
            Step();
        } catch (const std::exception& e) {
            // The sheet's own refusals of bad arguments are expected; anything thrown out of an event
            // handler is not, but it shows here too: the step says which it was.
            const bool api = m_step.rfind("key", 0) != 0 && m_step.rfind("char", 0) != 0 && m_step.rfind("im", 0) != 0
                && m_step.rfind("press", 0) != 0 && m_step.rfind("rpress", 0) != 0 && m_step.rfind("move", 0) != 0
                && m_step.rfind("release", 0) != 0 && m_step.rfind("dblclick", 0) != 0 && m_step.rfind("click", 0) != 0
                && m_step.rfind("wheel", 0) != 0 && m_step.rfind("menu", 0) != 0 && m_step.rfind("hover", 0) != 0;
            // The exception is logged in the step either way; a step whose first note begins with
            // an event label is a failure, any other one goes on to Check.
            Note(std::string("threw: ") + e.what());
            if (!api) {
                m_failure = "step " + std::to_string(m_index) + " (" + m_step + "): an event handler threw";
                return false;
            }
        }
        if (Trace)
            std::fprintf(stderr, "%d: %s [mode %d cur %s ms %d]\n", m_index, m_step.c_str(), int(m_grid->GetEditMode()),
                Str(m_grid->GetCurCell()).c_str(), int(m_grid->MouseState()));
        // The trail keeps only the last 40 steps; older ones are dropped from the front.
        m_trail.push_back(std::to_string(m_index) + ": " + m_step);
        if (m_trail.size() > 40)
            m_trail.pop_front();
        // Check runs even after a caught exception, so a refused call that left the grid
        // inconsistent still fails.
        if (!Check(m_step))
            return false;
    }
    return true;
}

// Joins the kept steps, oldest first, one per line, for a failure report.
std::string Monkey::Trail() const
{
    std::string s;
    for (const std::string& line : m_trail)
        s += line + "\n";
    return s;
}

} // namespace ql::gridmonkey
