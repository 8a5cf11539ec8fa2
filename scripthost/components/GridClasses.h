#pragma once
// The grid's classes as scripts see them: the grid control, its sheet, the sheet's cells,
// ranges, styles and fonts, published through the same property tables as every other class.
// The cell and style property sets keep their own property declarations; these tables read
// and write them through the grid's accessors.
#include "ObjectRef.h"

namespace ql {
class TXLPersistent;
class TFont;
}

namespace ql::comp {

// A property set of the grid (a cell, a range, a style) with its most derived class known here.
ObjectRef gridObjectRef(ql::TXLPersistent* object);
// A font of the grid's property sets.
ObjectRef gridFontRef(ql::TFont* font);

void declareGridClasses();

} // namespace ql::comp
