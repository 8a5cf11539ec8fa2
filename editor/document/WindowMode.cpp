#include "WindowMode.h"

#include "Log.h"

namespace ql::kelmo {

bool CanEnter(TWindowMode from, TWindowMode to)
{
    using M = TWindowMode;
    if (from == M::Closing)
        return false;
    if (to == M::Closing)
        return true;
    switch (from) {
    case M::Starting:
        // The main window opens the file of its command line while it is being made.
        return to == M::Ready || to == M::Loading;
    case M::Ready:
        return to == M::Loading || to == M::Saving || to == M::Recalculating;
    case M::Recalculating:
        // A formula's script lets input through: a save may run, a load may not.
        return to == M::Saving;
    case M::Loading:
    case M::Saving:
    case M::Closing:
        return false;
    }
    return false;
}

const char* ModeName(TWindowMode mode)
{
    switch (mode) {
    case TWindowMode::Starting:
        return "Starting";
    case TWindowMode::Ready:
        return "Ready";
    case TWindowMode::Loading:
        return "Loading";
    case TWindowMode::Saving:
        return "Saving";
    case TWindowMode::Recalculating:
        return "Recalculating";
    case TWindowMode::Closing:
        return "Closing";
    }
    return "?";
}

bool EnterMode(TWindowMode& mode, TWindowMode to)
{
    // A window is closed from more than one road (its own close, the program's end); the later
    // ones find it closing already, as they want it.
    if (mode == TWindowMode::Closing && to == TWindowMode::Closing)
        return true;
    if (!CanEnter(mode, to)) {
        qCWarning(logKelmo, "Editor window: %s refused while %s", ModeName(to), ModeName(mode));
        return false;
    }
    mode = to;
    return true;
}

TModeScope::TModeScope(TWindowMode& mode, TWindowMode to)
    : m_mode(mode)
    , m_before(mode)
    , m_entered(EnterMode(mode, to))
{
}

TModeScope::~TModeScope()
{
    if (m_entered && m_mode != TWindowMode::Closing)
        m_mode = m_before;
}

} // namespace ql::kelmo
