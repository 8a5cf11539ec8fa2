#pragma once
// Cell reference texts and link texts.
//
// A reference names a cell of this table, another table or another base:
//   ["~~" base file] ["||" table name or number] "#C" column "R" row
// ("#С" with the Cyrillic letter is read like "#C"; any single letter is skipped there,
// and "r" may be lower case). Column and row are data coordinates from 0; negative
// numbers are kept as they are (the editor reads both below -1 as a tag lookup).
//
// A link text is a reference, optionally followed by "::" and the access password of
// the linked base, scrambled so that it cannot be read in the cell's properties.
//
// Positions in texts are 1-based, as the formula code that walks a text counts them.
#include "AnsiText.h"

#include <string_view>

namespace ql {

AnsiString FormatCellRef(std::string_view base, std::string_view table, int col, int row);

// Parses the reference that begins at position from (1-based) of text and returns the
// position of its last character (the last character of the row number). A text with no
// "#" and "R" after from is not a reference: the result is then from - 1, with empty
// parts and zero numbers. Any text and any from are safe to pass. A column or row that is no
// number reads as 0, one with digits too many for an int too; numbersFit, when given, is false
// in that last case, so that a reader can refuse the reference instead of reading cell 0.
int ParseCellRef(std::string_view text, int from, AnsiString& base, AnsiString& table, int& col, int& row,
    bool* numbersFit = nullptr);

// digits := the run of '0'..'9' starting at pos, with a '-' allowed only as its first
// character; nextPos := the position after it.
void ParseDigits(std::string_view text, int pos, int& nextPos, AnsiString& digits);

// The scrambler of link passwords and its inverse; both keep the length.
AnsiString ScrambleText(std::string_view text);
AnsiString UnscrambleText(std::string_view text);

AnsiString ScrambleLinkPassword(std::string_view password);
// Empty when the link text holds no "::"; else the unscrambled text after the first "::".
AnsiString ExtractLinkPassword(std::string_view linkText);

} // namespace ql
