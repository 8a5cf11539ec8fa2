#pragma once
// Windows-1251 text: the base model, base files, the script host and scripts keep
// text as 8-bit Windows-1251 bytes; Qt widgets work in QString. Every crossing between
// the two goes through fromAnsi()/toAnsi().
//
// The one rule of the crossing: a character that Windows-1251 cannot hold becomes '?'.
// Byte 0x98, unassigned in the code page, maps to U+0098 and back, so that any byte
// string survives a round trip unchanged.
#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace ql {

// Text in Windows-1251 bytes.
using AnsiString = std::string;

QString fromAnsi(std::string_view bytes);
AnsiString toAnsi(QStringView text);
inline AnsiString toAnsi(const QString& text)
{
    return toAnsi(QStringView(text));
}
inline AnsiString toAnsi(const char16_t* text)
{
    return toAnsi(QStringView(text));
}

// One character each way; '?' for a character outside the code page.
char16_t ansiToUnicode(unsigned char c);
char unicodeToAnsi(char16_t c);

// Case mapping of Windows-1251 letters: Latin, Cyrillic (Ё/ё included) and the
// other Cyrillic letters the code page holds.
char ansiUpperChar(char c);
char ansiLowerChar(char c);
AnsiString ansiUpperCase(std::string_view text);
AnsiString ansiLowerCase(std::string_view text);

// Comparison without regard to case: <0, 0 or >0, ordered by the lower-case bytes.
int ansiCompareText(std::string_view a, std::string_view b);
bool ansiSameText(std::string_view a, std::string_view b);

// Characters of a text that Windows-1251 cannot hold; the first one's place (1-based line and
// column, counted in characters) when there is one, so a caller can say so once instead of
// letting them turn into '?' unnoticed.
struct UnrepresentableChars {
    int Count = 0;
    int FirstLine = 0;
    int FirstColumn = 0;
    QString FirstChar;
    explicit operator bool() const { return Count > 0; }
};

UnrepresentableChars FindUnrepresentable(const QString& text);

// A text file's bytes as scripts are written: valid UTF-8 that holds a byte above 127, or opens
// with UTF-8's byte-order mark, is UTF-8 (scripts written on Linux usually are); any other file
// is Windows-1251, the suite's own code page. Plain ASCII is the same in both.
enum class ScriptEncoding { Windows1251, Utf8 };

struct ScriptFileText {
    QString Text;
    ScriptEncoding Encoding = ScriptEncoding::Windows1251;
    bool ByteOrderMark = false; // UTF-8 only
};

ScriptFileText DecodeScriptBytes(std::string_view bytes);

} // namespace ql
