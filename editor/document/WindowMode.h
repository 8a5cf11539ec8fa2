#pragma once
// What an editor window is doing. One mode at a time; a change the table in CanEnter refuses
// is logged and does not happen, and the caller leaves its work undone.
//
//   Starting -> Ready, Loading (the command line's file)
//   Ready -> Loading, Saving, Recalculating, each back to Ready when done
//   Recalculating -> Saving (and back); never Loading
//   any -> Closing, which is final
//
// Loading and Saving lend the document to another thread: until it comes back nothing may
// replace it, store into it or fill from it. A load is refused while F9 runs, since the
// recalculation goes on over the document it started with.
#include <cstdint>

namespace ql::kelmo {

enum class TWindowMode : std::uint8_t { Starting, Ready, Loading, Saving, Recalculating, Closing };

bool CanEnter(TWindowMode from, TWindowMode to);
const char* ModeName(TWindowMode mode);

// Changes mode to `to` when the table allows it; logs and keeps mode otherwise. Closing a
// window that is closing already is no change and succeeds.
bool EnterMode(TWindowMode& mode, TWindowMode to);

// Enters a mode for the length of a scope and goes back to the mode it came from; a window
// that began closing meanwhile stays closing. Test Entered() before doing the scope's work.
class TModeScope {
public:
    TModeScope(TWindowMode& mode, TWindowMode to);
    ~TModeScope();
    TModeScope(const TModeScope&) = delete;
    TModeScope& operator=(const TModeScope&) = delete;
    bool Entered() const { return m_entered; }

private:
    TWindowMode& m_mode;
    TWindowMode m_before;
    bool m_entered;
};

} // namespace ql::kelmo
