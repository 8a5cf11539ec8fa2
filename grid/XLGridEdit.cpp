// The grid's edit modes over its in-place editing host.
#include "grid/XLGrids.h"

// Placeholders until the editing host is attached to the grid.
int TXLCustomGrid::GetEditMode() const { return 0; }

void TXLCustomGrid::SetEditMode(int mode) { (void)mode; }
