#include "CommandContext.h"

#include "CellSelection.h"
#include "FormEditBase.h"
#include "XLGrids.h"

#include <QAction>

namespace ql::kelmo {

bool TCommandContext::Checked(TCommandId id) const
{
    const QAction* action = Window.Commands().CommandAction(id);
    return action && action->isChecked();
}

TXLRect TCommandContext::Selection() const
{
    return SelectionSheetRect(*Window.StringGridTable);
}

TXLRect TCommandContext::SelectionOrCurrent() const
{
    return SelectionSheetRectOrCurrent(*Window.StringGridTable);
}

} // namespace ql::kelmo
