/*
 * Tests the word scanner for spell checking over single-byte text: NextWord finds each word's
 * span, IsCheckableWord decides which spans are checked, EditorPosition and StoredBreaksLength
 * convert between stored offsets and editor offsets when line breaks are CR LF pairs, and
 * ResumeAfterChange picks where checking goes on after the text was rewritten. wordsOf walks the
 * text the way the check does.
 */
#include "SpellWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ql::spell;

namespace {

// Every word of the text with whether it is asked about, as "word" or "(word)" when skipped.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    // Each search starts right after the previous word, so spans never overlap; the loop ends when
    // NextWord finds none.
    int p = 0;
    while (std::optional<TWordSpan> w = NextWord(text, p)) {
        const std::string word(text.substr(size_t(w->Start), size_t(w->Length)));
        // Skipped spans are put in parentheses so one list shows both how the text is split and
        // what is filtered.
        words.push_back(IsCheckableWord(word) ? word : "(" + word + ")");
        p = w->Start + w->Length;
    }
    return words;
}

} // namespace

TEST(SpellWords, SplitsAndSkipsAsTheCheckDoes)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
    };
    // Line breaks and tabs do not end a span, so "one\r\ntwo" is one unchecked span; digits,
    // underscore and an apostrophe make a span unchecked, while a hyphen splits it.
    const Case cases[] = {
        { "punctuation", "Hello, wrld!", { "Hello", "wrld" } },
        { "digits and hyphen", "abc123 e-mail", { "(abc123)", "e", "mail" } },
        { "line break joins", "one\r\ntwo three", { "(one\r\ntwo)", "three" } },
        { "tab joins", "a\tb", { "(a\tb)" } },
        { "underscore", "snake_case", { "(snake_case)" } },
        { "apostrophe belongs", "don't", { "(don't)" } },
        { "cyrillic", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", { "\xCF\xF0\xE8\xE2\xE5\xF2", "\xEC\xE8\xF0" } },
        { "typographic quotes", "\x93quoted\x94 \x91single\x92 \x84low\x93", { "quoted", "single", "low" } },
        { "no-break space", "two\xA0words", { "two", "words" } },
        { "brackets and operators", "{a}[b]<c>(d)+e*f=g&h/i\\j", { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" } },
        { "only separators", " .,;:!? ", {} },
        { "empty", "", {} },
        { "0xAF counts as a letter", "x\xAFy", { "x\xAFy" } },
        { "0xAE does not", "x\xAEy", { "(x\xAEy)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wordsOf(c.text), c.words);
    }
}

TEST(SpellWords, WordPositions)
{
    // "wrld" is offered at [7, 11).
    EXPECT_EQ(NextWord("Hello, wrld!", 5), (TWordSpan { 7, 4 }));
    EXPECT_EQ(NextWord(" wrld", 0), (TWordSpan { 1, 4 }));
    // Starting at the text's end finds nothing.
    EXPECT_EQ(NextWord("abc", 3), std::nullopt);
    // Starting inside a word gives the span from there: "bc", at 1 with length 2.
    EXPECT_EQ(NextWord("abc", 1), (TWordSpan { 1, 2 }));
}

TEST(SpellWords, EditorPositionCountsLineBreakPairs)
{
    // Stored offsets: "c" at 4, "e" at 8 and "g" at 12, with a lone CR at 11.
    const std::string text = "ab\r\ncd\r\nef \rgh";
    EXPECT_EQ(EditorPosition(text, 0), 0);
    // One CR LF pair lies before offset 4, so 4 - 1 = 3.
    EXPECT_EQ(EditorPosition(text, 4), 3); // "cd"
    // Two pairs before offset 8: 8 - 2 = 6.
    EXPECT_EQ(EditorPosition(text, 8), 6); // "ef"
    // The lone CR at 11 is not subtracted: 12 - 2 = 10.
    EXPECT_EQ(EditorPosition(text, 12), 10); // a lone CR is one character in the editor too
}

TEST(SpellWords, StoredTextHasCrLfBreaks)
{
    EXPECT_EQ(StoredBreaksLength(""), 0);
    EXPECT_EQ(StoredBreaksLength("ab"), 2);
    EXPECT_EQ(StoredBreaksLength("a\r\nb"), 4);
    // Each lone CR or LF grows to a pair: 5 bytes plus 2 make 7.
    EXPECT_EQ(StoredBreaksLength("a\rb\nc"), 7);
    // An existing CR LF pair keeps its length, as "a\r\nb" stays 4.
    EXPECT_EQ(StoredBreaksLength("\n\r"), 4); // LF then CR: two breaks
}

TEST(SpellWords, ResumeAfterARewrittenText)
{
    struct Case {
        const char* name;
        std::string before, after;
        int from, expected;
    };
    // In "word fixed", 11 is the end of "world" (6 + 5); in the next case, 13 is the end of
    // "there" (8 + 5); a change wholly before from leaves from as it was, even though the word
    // moved to 6.
    const Case cases[] = {
        { "unchanged", "Hello wrld there", "Hello wrld there", 6, 6 },
        // The change ends inside "world": the check goes on after it, not at "ld".
        { "word fixed", "Hello wrld there", "Hello world there", 6, 11 },
        { "word and the next fixed", "a wrld thre x", "a world there x", 2, 13 },
        { "text shortened to the word's start", "Hello wrld there", "Hello ", 6, 6 },
        { "change before the word", "Helo wrld", "Hello wrld", 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResumeAfterChange(c.before, c.after, c.from), c.expected);
    }
}
