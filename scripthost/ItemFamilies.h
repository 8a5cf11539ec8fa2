#pragma once
// The dispatcher's families of tree views, list views and status bars and of the items they
// hold (nodes, list items, columns, panels). Node arguments are identities as the node-adding
// methods give them (0 for none) and navigation results are absolute indexes (-1 for none); a
// number that names no live node of the tree ends the call without a result.
#include "MethodArgs.h"

#include <string_view>

namespace ql::dispatch {

// nullptr when none of these families takes the class by its exact lowercase name.
const Family* itemFamilyOf(std::string_view lowerClassName);

} // namespace ql::dispatch
