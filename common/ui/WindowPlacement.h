#pragma once
// The main window's place in section "MainWinPos" of a program's ini file, shared by the
// editor and the development environment:
//
//   Left, Top      2147483647 when not set
//   Width, Height  100 by default; a saved place counts only when both are above 100
//   State          0 normal, 1 minimised, 2 maximised
//
// A saved place is pulled back into the work area (right and bottom edges first, then the
// left and top edges), so a window closed on a wider screen opens where it can be seen. A
// window without a saved place is centred on the desktop at its own size. A maximised window
// writes only its State, so the place it goes back to survives.
#include <QRect>

#include <optional>
#include <vector>

class QWidget;

namespace ql {

class IniFile;

struct WindowPlacement {
    static constexpr int NotSet = 2147483647;
    int Left = NotSet;
    int Top = NotSet;
    int Width = 100;
    int Height = 100;
    int State = 0;
};

WindowPlacement ReadWindowPlacement(const IniFile& ini);

// The bounds a saved place gives in the work area; none when the place is not set.
std::optional<QRect> PlacedBounds(const WindowPlacement& placement, const QRect& workArea);

// Gives the window its saved bounds (or centres it) and its saved state.
void ApplyWindowPlacement(QWidget* window, const IniFile& ini);

// Where a further window of the same size as placed opens, so that it lies on none of the
// others: from placed's top-left, step by step down and to the right, the first top-left that
// no other window has, starting again at the work area's top-left where a window would reach
// past its right or bottom edge. Placed's own top-left when every such place is taken.
QPoint CascadedTopLeft(const QRect& placed, const std::vector<QPoint>& taken, const QRect& workArea, int step);

// Moves a window in the normal state to its cascaded place among the others.
void CascadeWindow(QWidget* window, const std::vector<const QWidget*>& others);

// 0 normal, 1 minimised, 2 maximised.
int WindowStateNumber(const QWidget* window);

// State always; Left, Top, Width and Height unless the window is maximised.
void WriteWindowPlacement(IniFile& ini, const QWidget* window);

} // namespace ql
