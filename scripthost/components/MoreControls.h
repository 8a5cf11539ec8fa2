#pragma once
// The further visual controls scripts create: scroll boxes and page scrollers, radio groups,
// bitmap and speed buttons, shapes, splitters, track bars, progress bars, up-down buttons, month
// calendars, hot keys, tool bars and tool buttons.
namespace ql::comp {

void declareMoreControlClasses();

} // namespace ql::comp
