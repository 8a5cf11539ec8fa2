/*
 * Forwards check-mark and selection queries to the view and hands out the window, ending the
 * program through qFatal when the context was built without one.
 */
#include "CommandContext.h"

#include "EditorView.h"

#include <QtGlobal>

namespace ql::kelmo {

bool TCommandContext::Checked(TCommandId id) const
{
    return View.Checked(id);
}

TXLRect TCommandContext::Selection() const
{
    return View.Selection();
}

TXLRect TCommandContext::SelectionOrCurrent() const
{
    return View.SelectionOrCurrent();
}

TFormEditBase1& TCommandContext::Window() const
{
    if (!m_window)
        qFatal("A command not yet ported to the view ran without a window");
    return *m_window;
}

} // namespace ql::kelmo
