#pragma once
// Owner-drawn and virtual controls raise the events through which a script draws their items:
// list and combo boxes in their owner-draw styles (OnDrawItem, and OnMeasureItem for the
// variable ones; a combo box also draws its chosen item in its field), menu items of menus with
// OwnerDraw, virtual list boxes (OnData), string grids (OnDrawCell for every cell painted,
// OnGetEditMask and OnGetEditText when the cell editor opens), page controls with OwnerDraw and
// tab sets in their owner-draw style (OnDrawTab). The handler draws on the control's canvas,
// which draws through the paint in progress.
#include <string>

class QComboBox;
class QObject;
class QRect;
class QWidget;

namespace ql {

// Starts raising that lowercase event of the object, if it is one of those above; once per
// object and kind of source.
void watchOwnerDrawSource(QObject* object, const std::string& event);

// Where a combo box shows its chosen item (the item an owner-drawn box draws there).
QRect comboEditField(QComboBox* combo);

// The string grid's cells: installed before anything connects to the grid's delegate.
void installStringGridCellSource(QWidget* grid);

} // namespace ql
