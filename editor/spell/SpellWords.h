#pragma once
// How the spell check cuts a cell's text into words and which words it asks about. The text is
// the cell's own Windows-1251 bytes, so a position is a byte index and a character index alike.
//
// Separators: blank . ; , : ( ) { } " / \ < > ! ? [ ] - + * = & and the bytes 0x84, 0x91-0x94
// (typographic quotes) and 0xA0 (no-break space). Everything else belongs to a word: digits,
// tabs and line breaks too. A word is asked about only when every byte is a Latin letter or a
// byte from 0xAF up (the code page's Cyrillic letters lie there).
#include "AnsiText.h"

#include <QString>

#include <optional>
#include <string_view>

namespace ql::spell {

bool IsWordSeparator(unsigned char c);
bool IsSpellLetter(unsigned char c);
// Not empty, letters only.
bool IsCheckableWord(std::string_view word);

// A word of a text: its first byte and its length.
struct TWordSpan {
    int Start = 0;
    int Length = 0;
    bool operator==(const TWordSpan&) const = default;
};

// The next non-empty word at or after position from; none when only separators remain.
std::optional<TWordSpan> NextWord(std::string_view text, int from);

// The position in the in-place editor that shows the cell text: the editor shows each CR LF
// pair as one line feed, so each pair before the position takes one off.
int EditorPosition(std::string_view cellText, int position);

// The length of the text once the in-place editor has stored it back: every line break (CR LF,
// a lone CR, a lone LF) becomes CR LF.
int StoredBreaksLength(std::string_view text);

// Where the check goes on after the user rewrote a cell's whole text (oldText into newText): after
// the changed stretch, found by the texts' common start and end, and after the word it ends in;
// from when nothing changed, and never before from.
int ResumeAfterChange(std::string_view oldText, std::string_view newText, int from);

} // namespace ql::spell
