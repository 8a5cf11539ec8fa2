#pragma once
// What the grid views give the model layer below them: the questions the model may ask the
// user (it links no widgets and so cannot ask itself), and small widget helpers.
class QWidget;

namespace ql {

// Installs the views' answers into the model's hooks; called when the first grid is made.
void InstallXLViewHooks();

// True when first is second or one of second's parent windows.
bool IsAncestorWindow(const QWidget* first, const QWidget* second);

} // namespace ql
