#pragma once
// The process-wide table of editor windows and what every window shares.
//
// Slot 0 holds the main window ("FormEditBase1"), slots 1 to 100 further windows named
// "FormEditBases1" and their slot number. A window's Tag is its slot. A closed window's slot
// is free again at once, and a new window takes the first free slot; WindowHighWater (one
// more than the highest slot ever handed out) only bounds the cycling commands, which skip
// empty slots below it.
#include <QFont>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

namespace ql::kelmo {

class TFormEditBase1;

inline constexpr int kWindowSlots = 101;
inline constexpr int kMainSlot = 0;

extern std::array<QPointer<TFormEditBase1>, kWindowSlots> EditorWindows;
extern int CurrentWindowIndex;
extern int WindowHighWater;
// The interface language number (0 Russian, 1 English).
extern int ProgramLanguage;

// The window in slot CurrentWindowIndex, or the main window when that slot is empty.
TFormEditBase1* CurrentEditor();
TFormEditBase1* MainWindow();

// The first empty slot from 1 to 100, or -1 when all are used; raises WindowHighWater past
// the slot found.
int FindFreeWindowSlot();

// The grid's font and the sheet's sizes as the last window creation found them; a table that
// has no stored data yet gets them.
struct SheetDefaults {
    std::optional<QFont> GridFont;
    int ColCount = 20;
    int RowCount = 100;
    int RowHeight = 19;
    int ColWidth = 200;
};
extern SheetDefaults DefaultSheet;

// The default data length of a column in storage mode 2 ("DefLenPole" of the settings).
extern int DefLenPole;

// Empties the table and resets the shared state (tests start every case from here).
void ResetWindowTable();

} // namespace ql::kelmo
