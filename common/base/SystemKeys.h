#pragma once
// Key settings that every program reading or writing bases must share. They live in one
// settings file, "Quillane.ini" in the user configuration folder, section "Security":
//
//   SystemKeyPhrase  the phrase that enciphers bases under the edit lock; every opener
//                    tries it first (default: the built-in phrase below)
//   CipherKeyBits    RC4 key length for newly enciphered bases: 128 (default) or 40;
//                    readers accept both whatever this says
//   LinkKey1/2       the two strings of 11 decimal digits that key the scrambler of
//                    link passwords (defaults below); a value that is not 11 digits
//                    is ignored, since it would garble every stored link password
//
// Tests set the values directly with the overrides, leaving the file alone.
#include "AnsiText.h"

#include <QString>
#include <optional>
#include <utility>

namespace ql {

// Path of the shared settings file.
QString sharedSettingsFile();

AnsiString systemKeyPhrase();
int cipherKeyBits();

// The two link key strings (K1, K2), 11 decimal digits each.
std::pair<AnsiString, AnsiString> linkKeyStrings();

// Values to use instead of the settings file; std::nullopt returns to the file.
void setSystemKeyPhraseOverride(std::optional<AnsiString> phrase);
void setCipherKeyBitsOverride(std::optional<int> bits);
void setLinkKeyStringsOverride(std::optional<std::pair<AnsiString, AnsiString>> keys);

} // namespace ql
