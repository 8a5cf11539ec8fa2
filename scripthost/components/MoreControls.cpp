/*
 * Declares the script classes of each further control family in turn, through one declare function
 * per family header.
 */
#include "MoreControls.h"

#include "ButtonControls.h"
#include "CalendarControls.h"
#include "RangeControls.h"
#include "ScrollBoxes.h"
#include "Shapes.h"
#include "Splitters.h"
#include "ToolBars.h"

namespace ql::comp {

void declareMoreControlClasses()
{
    declareScrollBoxClasses();
    declareButtonControlClasses();
    declareShapeClasses();
    declareSplitterClasses();
    declareRangeControlClasses();
    declareCalendarControlClasses();
    declareToolBarClasses();
}

} // namespace ql::comp
