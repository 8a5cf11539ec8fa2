/*
 * Defines the shared window table and the state every window reads, with lookups that fall back to
 * the main window.
 */
#include "EditorWindows.h"

#include "FormEditBase.h"

namespace ql::kelmo {

std::array<QPointer<TFormEditBase1>, kWindowSlots> EditorWindows;
int CurrentWindowIndex = 0;
int WindowHighWater = 1;
int ProgramLanguage = 0;
SheetDefaults DefaultSheet;
int DefLenPole = 200;

TFormEditBase1* MainWindow()
{
    return EditorWindows[kMainSlot];
}

TFormEditBase1* CurrentEditor()
{
    // A current index of 0, out of range, or naming a closed window (a QPointer empties itself
    // when its window is deleted) falls back to the main window.
    if (CurrentWindowIndex > 0 && CurrentWindowIndex < kWindowSlots && EditorWindows[size_t(CurrentWindowIndex)])
        return EditorWindows[size_t(CurrentWindowIndex)];
    return MainWindow();
}

int FindFreeWindowSlot()
{
    for (int slot = 1; slot < kWindowSlots; ++slot) {
        if (!EditorWindows[size_t(slot)]) {
            // Reusing a freed lower slot leaves the mark as it is.
            if (slot >= WindowHighWater)
                WindowHighWater = slot + 1;
            return slot;
        }
    }
    return -1;
}

void ResetWindowTable()
{
    for (auto& slot : EditorWindows)
        slot = nullptr;
    CurrentWindowIndex = 0;
    WindowHighWater = 1;
    DefaultSheet = SheetDefaults();
    DefLenPole = 200;
}

} // namespace ql::kelmo
