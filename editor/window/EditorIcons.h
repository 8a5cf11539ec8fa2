#pragma once
// The tool-bar pictures, drawn at run time: the program ships no image files.
#include <QIcon>
#include <QString>

namespace ql::kelmo {

// The picture of a tool button by its object name; a null icon for a button that shows its
// caption instead.
QIcon ToolIcon(const QString& buttonName);

} // namespace ql::kelmo
