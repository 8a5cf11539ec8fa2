#pragma once
// Page 0 (the database header) and page 1 (the database's free-page maps).
//
// The header names the format ("Standard Jet DB", version byte 0 = Jet 3) and, in a region
// the engine scrambles with a fixed RC4 key, the collating locale, the code page, the page
// cipher key (0: pages are stored plain) and the password (20 bytes, zero-padded).
#include "AnsiText.h"

#include <string>

namespace ql::jet {

// password: at most 20 bytes, no zero byte (checked by the caller).
std::string HeaderPage(const AnsiString& password);
// A new file has no free pages.
std::string FreePageMapPage();

} // namespace ql::jet
