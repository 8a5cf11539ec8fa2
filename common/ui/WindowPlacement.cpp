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
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

WindowPlacement ReadWindowPlacement(const IniFile& ini)
{
    WindowPlacement p;
    p.Left = ini.readInteger(Section, QStringLiteral("Left"), WindowPlacement::NotSet);
    p.Top = ini.readInteger(Section, QStringLiteral("Top"), WindowPlacement::NotSet);
    p.Width = ini.readInteger(Section, QStringLiteral("Width"), 100);
    p.Height = ini.readInteger(Section, QStringLiteral("Height"), 100);
    p.State = ini.readInteger(Section, QStringLiteral("State"), 0);
    return p;
}

std::optional<QRect> PlacedBounds(const WindowPlacement& p, const QRect& workArea)
{
    if (p.Left == WindowPlacement::NotSet || p.Top == WindowPlacement::NotSet || p.Width <= 100 || p.Height <= 100)
        return std::nullopt;
    int left = p.Left;
    int top = p.Top;
    if (workArea.isValid()) {
        const int right = workArea.x() + workArea.width();
        const int bottom = workArea.y() + workArea.height();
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
        QRect r(QPoint(), window->size());
        r.moveCenter(area.center());
        window->move(r.topLeft());
    }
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
    const QRect r = state == 1 && window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    ini.writeInteger(Section, QStringLiteral("Left"), r.x());
    ini.writeInteger(Section, QStringLiteral("Top"), r.y());
    ini.writeInteger(Section, QStringLiteral("Width"), r.width());
    ini.writeInteger(Section, QStringLiteral("Height"), r.height());
}

} // namespace ql
