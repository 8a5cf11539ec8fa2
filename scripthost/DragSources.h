#pragma once
// Dragging between script controls: a control whose DragMode is dmAutomatic starts a drag when
// the left button goes down on it and the mouse then moves past the platform's drag distance.
// While it drags, the control under the mouse gets OnDragOver (the source's name, the position
// in its own coordinates and the state: 0 entering, 1 leaving, 2 moving); releasing the button
// over a control that takes drags (one with an OnDragOver handler, which always accepts) drops
// there: OnDragDrop (the source's name and the position), then the source's OnEndDrag with the
// same position. A drop elsewhere or Esc ends the drag with a leaving notice and OnEndDrag at 0, 0.
//
// A script's control whose DragKind is dkDock docks instead: OnStartDock when the drag starts;
// the dock site under the mouse (the nearest container with DockSite set) gets OnGetSiteInfo and
// OnDockOver (the client's name, the position, the state); letting go over a site moves the
// client into it where it was let go: the site it leaves gets OnUnDock (the client's name, the new
// site's name), the new site OnDockDrop (the client's name, the position), the client OnEndDock
// (the site's name, the position). Let go elsewhere, the client stays and gets OnEndDock with an
// empty name at 0, 0.
#include <string>

class QObject;

namespace ql {

// Starts following the mouse for drags once a script binds one of the drag events.
void watchDragSources(QObject* object, const std::string& event);

} // namespace ql
