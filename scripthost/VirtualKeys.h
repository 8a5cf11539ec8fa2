#pragma once
// Keys as the platform's virtual-key numbers that scripts compare with: letters and digits by
// their upper-case character, the function, cursor and editing keys by their own codes, and the
// punctuation keys of the US layout by the key that carries the character, shifted or not.
#include <Qt>

namespace ql {

// 0 for keys that have no virtual-key number.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace ql
