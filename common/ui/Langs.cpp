/*
 * Names the languages and converts 8-bit text between code pages and Unicode. A locale's code page
 * comes from its language, and for a few languages from its script or territory; a code page maps
 * to a font character set number. Code page 1251 converts through fromAnsi and toAnsi, every other
 * code page through iconv. A code page that iconv cannot open also falls back to fromAnsi and
 * toAnsi.
 */
#include "Langs.h"

#include "AnsiText.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace ql {
namespace {

// Used when the locale's language has no entry in the table below.
constexpr int SystemCodePage = 1251;

// Returns 0 for a language without an entry; CodePageFromLocale then substitutes SystemCodePage.
int codePageOfLanguage(const QLocale& locale)
{
    const QLocale::Language lang = locale.language();
    const QLocale::Script script = locale.script();
    switch (lang) {
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Mongolian:
    case QLocale::Bashkir:
    case QLocale::Sakha:
    case QLocale::Tajik:
        return 1251;
    // Languages written in two scripts choose by the locale's script: Serbian in Cyrillic gives
    // 1251, in Latin script 1250.
    case QLocale::Serbian:
    case QLocale::Bosnian:
        return script == QLocale::CyrillicScript ? 1251 : 1250;
    case QLocale::Uzbek:
    case QLocale::Azerbaijani:
        return script == QLocale::CyrillicScript ? 1251 : 1254;
    case QLocale::Albanian:
    case QLocale::Croatian:
    case QLocale::Czech:
    case QLocale::Hungarian:
    case QLocale::Polish:
    case QLocale::Romanian:
    case QLocale::Slovak:
    case QLocale::Slovenian:
        return 1250;
    case QLocale::Afrikaans:
    case QLocale::Basque:
    case QLocale::Catalan:
    case QLocale::Danish:
    case QLocale::Dutch:
    case QLocale::English:
    case QLocale::Faroese:
    case QLocale::Finnish:
    case QLocale::French:
    case QLocale::Galician:
    case QLocale::German:
    case QLocale::Icelandic:
    case QLocale::Indonesian:
    case QLocale::Irish:
    case QLocale::Italian:
    case QLocale::Malay:
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
    case QLocale::Portuguese:
    case QLocale::Spanish:
    case QLocale::Swahili:
    case QLocale::Swedish:
        return 1252;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
        return 1254;
    case QLocale::Hebrew:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        if (script == QLocale::TraditionalChineseScript)
            return 950;
        if (script == QLocale::SimplifiedChineseScript)
            return 936;
        // Chinese with no script given follows the territory: Taiwan, Hong Kong and Macao give
        // 950, every other territory gives 936.
        return (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong
                   || locale.territory() == QLocale::Macao)
            ? 950
            : 936;
    default:
        return 0;
    }
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// The byte order is named explicitly, so the bytes iconv writes can be read directly as QChar
// units or as the 32-bit units of toUcs4.
constexpr const char* Utf16Host = "UTF-16LE";
constexpr const char* Utf32Host = "UTF-32LE";
#else
constexpr const char* Utf16Host = "UTF-16BE";
constexpr const char* Utf32Host = "UTF-32BE";
#endif

// The two Chinese pages are passed to iconv under these names; every other page goes as "CP" plus
// its number, for example "CP1250".
QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "BIG5";
    default:
        return "CP" + QByteArray::number(codePage);
    }
}

// An iconv descriptor that closes itself.
struct Converter {
    iconv_t cd;
    // iconv_open reports failure as iconv_t(-1); valid() tests for it, and the destructor closes
    // only a descriptor that opened.
    Converter(const QByteArray& to, const QByteArray& from)
        : cd(iconv_open(to.constData(), from.constData()))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(cd);
    }
    bool valid() const { return cd != iconv_t(-1); }
};

} // namespace

QString LanguageName(int number, bool asFileName)
{
    // Only 1 has a name. Every other number, 0 included, gives an empty string, which callers take
    // as "no pack".
    if (number != 1)
        return {};
    // With asFileName, ".Eng" is appended to the program's name, giving "Kelmo.Eng" for Kelmo.
    return asFileName ? ProgramName() + QStringLiteral(".Eng") : QStringLiteral("English");
}

int CodePageFromLocale(const QLocale& locale)
{
    const int cp = codePageOfLanguage(locale);
    return cp ? cp : SystemCodePage;
}

int CharSetFromCodePage(int codePage)
{
    // Each listed code page has one fixed number; any other code page, 0 included, falls to the
    // default.
    switch (codePage) {
    case 1250:
        return 238;
    case 1251:
        return 204;
    case 1252:
        return 0;
    case 1253:
        return 161;
    case 1254:
        return 162;
    case 1255:
        return 177;
    case 1256:
        return 178;
    case 1257:
        return 186;
    case 1258:
        return 163;
    case 874:
        return 222;
    case 932:
        return 128;
    case 936:
        return 134;
    case 949:
        return 129;
    case 950:
        return 136;
    default:
        return 1; // the "default" character set
    }
}

int CharSetFromLocale(const QLocale& locale)
{
    return CharSetFromCodePage(CodePageFromLocale(locale));
}

QString AnsiToWideCP(std::string_view text, int codePage)
{
    if (text.empty())
        return {};
    // 1251 skips iconv and uses the program's own conversion, as does any code page iconv cannot
    // open.
    if (codePage == 1251)
        return fromAnsi(text);
    Converter conv(Utf16Host, iconvName(codePage));
    if (!conv.valid())
        return fromAnsi(text);

    QString out;
    // Leaves room for four output bytes per input byte plus some spare. If iconv still reports
    // E2BIG, what it wrote is kept and the loop calls it again with the buffer empty.
    std::vector<char> buf(text.size() * 4 + 16);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        const size_t rc = iconv(conv.cd, &in, &inLeft, &dst, &dstLeft);
        // buf.size() - dstLeft is the number of bytes written; halved, it is the number of UTF-16
        // units. They are appended even when the call returned an error.
        out.append(reinterpret_cast<const QChar*>(buf.data()), qsizetype((buf.size() - dstLeft) / 2));
        // Any error other than a full buffer (an invalid byte, or a sequence cut off at the end)
        // costs exactly one input byte. A '?' is written, the byte is skipped and the state is
        // reset. So three input bytes with a bad middle byte give three characters, the middle one
        // '?'.
        if (rc == size_t(-1) && errno != E2BIG) {
            // An unassigned byte or a cut-off double-byte character.
            out.append(QLatin1Char('?'));
            ++in;
            --inLeft;
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string WideToAnsiCP(const QString& text, int codePage)
{
    if (text.isEmpty())
        return {};
    if (codePage == 1251)
        return toAnsi(text);
    Converter conv(iconvName(codePage), Utf32Host);
    if (!conv.valid())
        return toAnsi(text);

    // Whole code points, four bytes each, so a refused character is skipped cleanly.
    QList<uint> ucs = text.toUcs4();
    std::string out;
    // Four output bytes per code point plus spare; E2BIG is handled as in AnsiToWideCP, by
    // emptying the buffer and calling again.
    std::vector<char> buf(size_t(ucs.size()) * 4 + 16);
    char* in = reinterpret_cast<char*>(ucs.data());
    size_t inLeft = size_t(ucs.size()) * 4;
    while (inLeft > 0) {
        char* dst = buf.data();
        size_t dstLeft = buf.size();
        const size_t rc = iconv(conv.cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buf.data(), buf.size() - dstLeft);
        // On a refused character iconv stops in front of it without consuming it. Moving four
        // bytes therefore skips exactly that code point before the state is reset.
        if (rc == size_t(-1) && errno != E2BIG) {
            out.push_back('?');
            in += 4;
            inLeft -= 4;
            iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

} // namespace ql
