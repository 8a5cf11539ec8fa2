/*
 * Reads, fits, applies and writes the main window's place in the MainWinPos ini section, and picks
 * a free spot for a further window. PlacedBounds and CascadedTopLeft take the work area as a
 * value. ApplyWindowPlacement and CascadeWindow find the work area from the window's screen.
 * WriteWindowPlacement stores the values that ReadWindowPlacement reads back.
 */
#include "WindowPlacement.h"

#include "IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ql {
namespace {

const QString Section = QStringLiteral("MainWinPos");

QRect workAreaOf(const QWidget* window)
{
    // A window not yet on a screen uses the primary screen. With no screen at all the empty QRect
    // is invalid, and every caller then skips fitting to the work area.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QPoint CascadedTopLeft(const QRect& placed, const std::vector<QPoint>& taken, const QRect& workArea, int step)
{
    // Without a valid work area every place fits, so only the limit on tries ends the search.
    const auto fits = [&](const QPoint& p) { return !workArea.isValid() || workArea.contains(QRect(p, placed.size())); };
    const auto isFree = [&](const QPoint& p) {
        return std::none_of(taken.begin(), taken.end(), [&](const QPoint& t) { return t == p; });
    };
    QPoint p = placed.topLeft();
    // Twice along the work area's diagonal at most.
    const int tries
        = workArea.isValid() ? 2 * (std::max(workArea.width(), workArea.height()) / std::max(step, 1) + 1) : 100;
    for (int i = 0; i < tries; ++i) {
        if (isFree(p))
            return p;
        QPoint next = p + QPoint(step, step);
        // A step that would reach past the right or bottom edge wraps to the area's top-left.
        if (!fits(next)) {
            next = workArea.topLeft();
            // A window larger than the work area.
            if (!fits(next))
                break;
        }
        p = next;
    }
    // Every place tried was taken, or the window cannot fit: it keeps its own top-left.
    return placed.topLeft();
}

void CascadeWindow(QWidget* window, const std::vector<const QWidget*>& others)
{
    // Minimised, maximised and full-screen windows keep their place.
    if (window->windowState() != Qt::WindowNoState)
        return;
    // Inner bounds throughout: a window not shown yet has no frame to count.
    std::vector<QPoint> taken;
    for (const QWidget* other : others)
        if (other && other != window && other->windowState() == Qt::WindowNoState)
            taken.push_back(other->geometry().topLeft());
    // About a title bar's height, as desktops step the windows they cascade.
    constexpr int kStep = 28;
    const QRect placed = window->geometry();
    window->setGeometry(QRect(CascadedTopLeft(placed, taken, workAreaOf(window), kStep), placed.size()));
}

WindowPlacement ReadWindowPlacement(const IniFile& ini)
{
    WindowPlacement p;
    // Missing Left and Top read as NotSet, and missing sizes as 100, which PlacedBounds treats as
    // no saved place.
    p.Left = ini.readInteger(Section, QStringLiteral("Left"), WindowPlacement::NotSet);
    p.Top = ini.readInteger(Section, QStringLiteral("Top"), WindowPlacement::NotSet);
    p.Width = ini.readInteger(Section, QStringLiteral("Width"), 100);
    p.Height = ini.readInteger(Section, QStringLiteral("Height"), 100);
    p.State = ini.readInteger(Section, QStringLiteral("State"), 0);
    return p;
}

std::optional<QRect> PlacedBounds(const WindowPlacement& p, const QRect& workArea)
{
    // Sizes must be strictly above 100, so the defaults, or a saved size of exactly 100, mean no
    // saved place.
    if (p.Left == WindowPlacement::NotSet || p.Top == WindowPlacement::NotSet || p.Width <= 100 || p.Height <= 100)
        return std::nullopt;
    int left = p.Left;
    int top = p.Top;
    if (workArea.isValid()) {
        const int right = workArea.x() + workArea.width();
        const int bottom = workArea.y() + workArea.height();
        // Work area 0,0 1920x1040 with saved Left 1800 and Width 800: 1800 + 800 > 1920, so left
        // becomes 1120. A width of 2000 gives -80 here, which the max below raises to 0.
        if (left + p.Width > right)
            left = right - p.Width;
        if (top + p.Height > bottom)
            top = bottom - p.Height;
        // A window wider than the work area keeps its left edge (and its title bar) on screen.
        left = std::max(left, workArea.x());
        top = std::max(top, workArea.y());
    }
    return QRect(left, top, p.Width, p.Height);
}

void ApplyWindowPlacement(QWidget* window, const IniFile& ini)
{
    const WindowPlacement p = ReadWindowPlacement(ini);
    const QRect area = workAreaOf(window);
    if (const std::optional<QRect> bounds = PlacedBounds(p, area)) {
        window->setGeometry(*bounds);
    } else if (area.isValid()) {
        // Centres the window at its current size; without a work area the window stays where it
        // is.
        QRect r(QPoint(), window->size());
        r.moveCenter(area.center());
        window->move(r.topLeft());
    }
    // Any State other than 1 or 2 is taken as normal.
    const Qt::WindowStates states = p.State == 1 ? Qt::WindowMinimized
        : p.State == 2                           ? Qt::WindowMaximized
                                                 : Qt::WindowNoState;
    window->setWindowState(states);
}

int WindowStateNumber(const QWidget* window)
{
    if (window->isMinimized())
        return 1;
    if (window->isMaximized())
        return 2;
    return 0;
}

void WriteWindowPlacement(IniFile& ini, const QWidget* window)
{
    const int state = WindowStateNumber(window);
    ini.writeInteger(Section, QStringLiteral("State"), state);
    if (state == 2)
        return;
    // A minimised window stores its normal geometry when that is valid; otherwise, and in the
    // normal state, it stores its current geometry.
    const QRect r = state == 1 && window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    ini.writeInteger(Section, QStringLiteral("Left"), r.x());
    ini.writeInteger(Section, QStringLiteral("Top"), r.y());
    ini.writeInteger(Section, QStringLiteral("Width"), r.width());
    ini.writeInteger(Section, QStringLiteral("Height"), r.height());
}

} // namespace ql
