#pragma once
// An open dialog that asks to be told of the items it lists (ofEnableIncludeNotify) raises
// OnIncludeItem with each item's path (at most 255 characters) the first time it lists it. The
// handler cannot leave an item out: every item stays.
class QFileDialog;
class QObject;

namespace ql::comp {

void notifyIncludedItems(QFileDialog& dialog, QObject* openDialog);

} // namespace ql::comp
