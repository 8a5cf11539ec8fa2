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

// 0 normal, 1 minimised, 2 maximised.
int WindowStateNumber(const QWidget* window);

// State always; Left, Top, Width and Height unless the window is maximised.
void WriteWindowPlacement(IniFile& ini, const QWidget* window);

} // namespace ql
