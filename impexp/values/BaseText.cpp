/*
 * Converts UTF-16 text to Windows-1251 one code point at a time, joining surrogate pairs. A code
 * point the code page lacks is counted and written as the first letter of its decomposition when
 * that letter maps, otherwise as '?'. A BaseText keeps the count and up to kShownLetters distinct
 * missing letters across all convert calls.
 */
#include "BaseText.h"

namespace ql::impexp {
namespace {

// The letter without its accent, when the code page holds that; 0 when not.
char withoutAccent(char32_t letter)
{
    const QString decomposed = QChar::decomposition(letter);
    if (decomposed.isEmpty() || decomposed.front().isHighSurrogate())
        return 0;
    const char16_t base = decomposed.front().unicode();
    const char c = unicodeToAnsi(base);
    // unicodeToAnsi answers '?' for what it cannot map, so that means no base letter.
    return c == '?' ? 0 : c;
}

} // namespace

QStringList CharactersOf(QStringView text)
{
    QStringList each;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        each << text.mid(i, pair ? 2 : 1).toString();
        if (pair)
            ++i;
    }
    return each;
}

AnsiString BaseText::convert(QStringView text)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t letter = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            letter = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Code points above U+FFFF never map.
        const char c = letter < 0x10000 ? unicodeToAnsi(char16_t(letter)) : '?';
        // A '?' result is a missing letter unless the input was itself '?'.
        if (c != '?' || letter == U'?') {
            out += c;
            continue;
        }
        noteMissing(letter);
        const char plain = withoutAccent(letter);
        out += plain ? plain : '?';
    }
    return out;
}

void BaseText::noteMissing(char32_t letter)
{
    ++m_missing;
    show(QString::fromUcs4(&letter, 1));
}

void BaseText::show(QStringView letter)
{
    // A repeated letter is counted in m_missing but shown once.
    if (m_shown < kShownLetters && !m_letters.contains(letter)) {
        m_letters += letter;
        ++m_shown;
    }
}


} // namespace ql::impexp
