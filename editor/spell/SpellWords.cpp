/*
 * Scans cell text byte by byte. NextWord skips a run of separators and takes the run of
 * non-separators that follows as a word, and IsCheckableWord then keeps only all-letter words.
 * EditorPosition and StoredBreaksLength convert between the stored CR LF form and the in-place
 * editor's, and ResumeAfterChange compares old and new text to pick where scanning goes on.
 */
#include "SpellWords.h"

#include <algorithm>

namespace ql::spell {

bool IsWordSeparator(unsigned char c)
{
    switch (c) {
    case ' ':
    case '.':
    case ';':
    case ',':
    case ':':
    case '(':
    case ')':
    case '{':
    case '}':
    case '"':
    case '/':
    case '\\':
    case '<':
    case '>':
    case '!':
    case '?':
    case '[':
    case ']':
    case '-':
    case '+':
    case '*':
    case '=':
    case '&':
    case 0x84:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0x94:
    case 0xA0:
        return true;
    default:
        return false;
    }
}

bool IsSpellLetter(unsigned char c)
{
    // Digits fail this test, so NextWord cuts out "abc1" as a word but it is never checked.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xAF;
}

bool IsCheckableWord(std::string_view word)
{
    return !word.empty()
        && std::all_of(word.begin(), word.end(), [](char c) { return IsSpellLetter(static_cast<unsigned char>(c)); });
}

std::optional<TWordSpan> NextWord(std::string_view text, int from)
{
    int p = std::max(from, 0);
    const int size = int(text.size());
    while (p < size && IsWordSeparator(static_cast<unsigned char>(text[size_t(p)])))
        ++p;
    if (p >= size)
        return std::nullopt;
    int end = p;
    while (end < size && !IsWordSeparator(static_cast<unsigned char>(text[size_t(end)])))
        ++end;
    // For "  ab,c" from 0, p skips to 2 and end stops at the comma at 4, giving {2, 2}; a negative
    // from starts at 0.
    return TWordSpan { p, end - p };
}

int EditorPosition(std::string_view cellText, int position)
{
    int pairs = 0;
    const int limit = std::min(position, int(cellText.size()));
    // A pair counts only when its LF also lies before position: for "a\r\nb", position 3 gives 2.
    for (int i = 0; i + 1 < limit; ++i) {
        if (cellText[size_t(i)] == '\r' && cellText[size_t(i + 1)] == '\n')
            ++pairs;
    }
    return position - pairs;
}

int StoredBreaksLength(std::string_view text)
{
    int length = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        // "a\nb\r\nc" gives 1+2+1+2+1 = 7; the CR LF pair is stepped over to its LF and counted
        // once.
        length += text[i] == '\r' || text[i] == '\n' ? 2 : 1;
    }
    return length;
}

int ResumeAfterChange(std::string_view oldText, std::string_view newText, int from)
{
    if (oldText == newText)
        return from;
    size_t head = 0;
    while (head < oldText.size() && head < newText.size() && oldText[head] == newText[head])
        ++head;
    size_t tail = 0;
    while (tail < oldText.size() - head && tail < newText.size() - head
        && oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    // A stretch that ends inside a word goes on to that word's end: its rest is no word of its own.
    size_t end = newText.size() - tail;
    if (end > 0 && !IsWordSeparator(static_cast<unsigned char>(newText[end - 1]))) {
        while (end < newText.size() && !IsWordSeparator(static_cast<unsigned char>(newText[end])))
            ++end;
    }
    // Old "teh cat" and new "the cat" give head 1 and tail 4, so end is 3; the blank at 3 stops
    // the extension, and the result is max(from, 3).
    return std::max(from, int(end));
}

} // namespace ql::spell
