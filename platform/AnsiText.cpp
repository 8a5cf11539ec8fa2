/*
 * Converts between 8-bit code-page bytes and UTF-16 through one 128-entry table for the upper
 * half, while bytes below 0x80 pass through as themselves. Case mapping and case-blind comparison
 * are built on those two conversions through lazily filled 256-byte tables. Script files are
 * decoded as UTF-8 when possible and through the table otherwise, and FindUnrepresentable reports
 * what narrowing would turn into '?'.
 */
#include "AnsiText.h"

#include <QChar>
#include <QStringDecoder>
#include <array>

namespace ql {
namespace {

// Unicode of bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

struct Tables {
    std::array<char, 256> upper {};
    std::array<char, 256> lower {};
    Tables()
    {
        // Each byte's other case is found by widening it, changing its case with QChar and
        // narrowing it back; '?' from narrowing means that case has no byte, but the byte '?' must
        // still map to itself.
        for (int b = 0; b < 256; ++b) {
            const QChar ch(ansiToUnicode(static_cast<unsigned char>(b)));
            const char up = unicodeToAnsi(ch.toUpper().unicode());
            const char lo = unicodeToAnsi(ch.toLower().unicode());
            // Keep the byte when its other case is not in the code page.
            upper[size_t(b)] = (up == '?' && b != '?') ? char(b) : up;
            lower[size_t(b)] = (lo == '?' && b != '?') ? char(b) : lo;
        }
    }
};

const Tables& tables()
{
    // A function-local static is initialized once, even with concurrent callers, on the first case
    // call.
    static const Tables t;
    return t;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Pure ASCII reads the same in both encodings, so only a byte above 0x7F makes a UTF-8 attempt
// worthwhile.
bool hasHighByte(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 127)
            return true;
    return false;
}

} // namespace

char16_t ansiToUnicode(unsigned char c)
{
    return c < 0x80 ? char16_t(c) : kHigh[c - 0x80];
}

char unicodeToAnsi(char16_t c)
{
    // Inside the Cyrillic run the byte is 0xC0 plus the offset: U+044F gives 0xC0 + 0x3F = 0xFF.
    if (c < 0x80)
        return char(c);
    // Cyrillic А..я is one contiguous run; everything else is a short search.
    if (c >= 0x0410 && c <= 0x044F)
        return char(0xC0 + (c - 0x0410));
    // Any other character is found by a linear search of the table; one found nowhere becomes '?',
    // which the case tables and FindUnrepresentable read as lost.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return char(0x80 + i);
    return '?';
}

QString fromAnsi(std::string_view bytes)
{
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(ansiToUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

AnsiString toAnsi(QStringView text)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A surrogate pair is a single character that no byte can hold, so it yields one '?'
        // rather than two.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i; // one character outside the BMP: one '?'
            out.push_back('?');
            continue;
        }
        out.push_back(unicodeToAnsi(ch.unicode()));
    }
    return out;
}

char ansiUpperChar(char c)
{
    return tables().upper[static_cast<unsigned char>(c)];
}

char ansiLowerChar(char c)
{
    return tables().lower[static_cast<unsigned char>(c)];
}

AnsiString ansiUpperCase(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        c = ansiUpperChar(c);
    return out;
}

AnsiString ansiLowerCase(std::string_view text)
{
    AnsiString out(text);
    for (char& c : out)
        c = ansiLowerChar(c);
    return out;
}

// Lower-case forms are compared as unsigned bytes, so upper-half bytes sort after ASCII; when one
// text is a prefix of the other, the shorter sorts first: "ab" comes before "ABC".
int ansiCompareText(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(ansiLowerChar(a[i]));
        const auto cb = static_cast<unsigned char>(ansiLowerChar(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool ansiSameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ansiCompareText(a, b) == 0;
}

ScriptFileText DecodeScriptBytes(std::string_view bytes)
{
    ScriptFileText file;
    std::string_view body = bytes;
    const bool bom = body.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
    if (bom)
        body.remove_prefix(kUtf8ByteOrderMark.size());
    // On a decoding error the input falls through to the table, and all of bytes is read that way,
    // the mark included.
    if (hasHighByte(body) || bom) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8.decode(QByteArrayView(body.data(), qsizetype(body.size())));
        if (!utf8.hasError()) {
            file.Text = std::move(text);
            file.Encoding = ScriptEncoding::Utf8;
            file.ByteOrderMark = bom;
            return file;
        }
    }
    file.Text = fromAnsi(bytes);
    return file;
}

UnrepresentableChars FindUnrepresentable(const QString& text)
{
    UnrepresentableChars lost;
    int line = 1;
    int column = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // A surrogate pair counts as one lost character and one column, and FirstChar holds both
        // of its units.
        const bool pair = ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // '?' itself maps to '?': anything else that comes out as '?' is lost.
        const bool fits = !pair && (ch == u'?' || unicodeToAnsi(ch.unicode()) != '?');
        if (!fits) {
            if (lost.Count++ == 0) {
                lost.FirstLine = line;
                lost.FirstColumn = column;
                lost.FirstChar = pair ? text.mid(i, 2) : QString(ch);
            }
        }
        if (pair)
            ++i;
        if (ch == u'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return lost;
}

} // namespace ql
