/*
 * Decodes code-page bytes to a QString with iconv converting to UTF-16LE. CodePageDecoder keeps
 * one Converter per code page in m_converters, created by converter() on first use: single-byte
 * pages get a 256-entry table filled by converting each byte alone, and multi-byte pages keep the
 * iconv handle for converting whole runs. decode takes a fast path for pure ASCII, otherwise uses
 * the table, or converts run by run and inserts U+FFFD for each byte iconv stops at.
 */
#include "RtfCodePage.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <vector>

namespace ql::richtext {
namespace {

bool isMultiByte(int codePage)
{
    // 65001 (UTF-8) counts as multi-byte because its sequences span several bytes.
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361
        || codePage == 65001;
}

QByteArray iconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    case 1361:
        return "JOHAB";
    default:
        // For example 1252 gives "CP1252" and 437 gives "CP437".
        return "CP" + QByteArray::number(codePage);
    }
}

constexpr char16_t kReplacement = 0xFFFD;

} // namespace

int codePageOfCharSet(int charSet)
{
    switch (charSet) {
    case 0:
    case 2: // symbol fonts: their bytes are shown as Latin letters
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

struct CodePageDecoder::Converter {
    // iconv_t(-1) is iconv_open's failure value, so the destructor closes only a handle that was
    // opened.
    iconv_t handle = iconv_t(-1);
    bool multiByte = false;
    std::array<char16_t, 256> table {}; // single-byte code pages

    ~Converter()
    {
        if (handle != iconv_t(-1))
            iconv_close(handle);
    }

    // Converts one byte run; stops at the first byte it cannot take and says how many it took.
    size_t convert(const char* in, size_t length, std::vector<char16_t>& out)
    {
        // Resets the conversion state, so nothing from an earlier run carries over into this one.
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        size_t srcLeft = length;
        // Gives room for length + 4 UTF-16 units; the vector is shrunk afterwards to what iconv
        // wrote.
        out.resize(length + 4);
        char* dst = reinterpret_cast<char*>(out.data());
        size_t dstLeft = out.size() * sizeof(char16_t);
        const size_t r = iconv(handle, &src, &srcLeft, &dst, &dstLeft);
        // dstLeft counts unused bytes, so this keeps only the units written.
        out.resize(out.size() - dstLeft / sizeof(char16_t));
        (void)r;
        // iconv's result is ignored; the count of bytes it consumed tells the caller where it
        // stopped.
        return length - srcLeft;
    }
};

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Converter& CodePageDecoder::converter(int codePage)
{
    auto found = m_converters.find(codePage);
    if (found != m_converters.end())
        return *found->second;
    auto conv = std::make_shared<Converter>();
    conv->handle = iconv_open("UTF-16LE", iconvName(codePage).constData());
    // The 1252 converter is fetched or created, and its shared pointer is also stored under this
    // code page, so later calls find it in the map directly.
    if (conv->handle == iconv_t(-1) && codePage != 1252) {
        // A code page iconv does not know is read as 1252, and stays so.
        Converter& fallback = converter(1252);
        m_converters.emplace(codePage, m_converters.at(1252));
        return fallback;
    }
    // A multi-byte page keeps run conversion only when its handle opened.
    conv->multiByte = isMultiByte(codePage) && conv->handle != iconv_t(-1);
    if (!conv->multiByte) {
        std::vector<char16_t> out;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            // When even 1252 cannot be opened, each byte maps to the code point of the same value.
            if (conv->handle == iconv_t(-1))
                conv->table[size_t(b)] = char16_t(b);
            else
                conv->table[size_t(b)] = conv->convert(&byte, 1, out) == 1 && out.size() == 1 ? out[0] : kReplacement;
        }
    }
    return *m_converters.emplace(codePage, std::move(conv)).first->second;
}

QString CodePageDecoder::decode(int codePage, QByteArrayView bytes)
{
    bool ascii = true;
    // Bytes below 0x80 mean the same in Latin-1, so pure ASCII needs no converter.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    Converter& conv = converter(codePage);
    QString text;
    text.reserve(bytes.size());
    if (!conv.multiByte) {
        for (char c : bytes)
            text.append(QChar(conv.table[static_cast<unsigned char>(c)]));
        return text;
    }
    std::vector<char16_t> out;
    const char* p = bytes.data();
    size_t left = size_t(bytes.size());
    // Each pass either ends the input or skips the byte iconv stopped at. Example: with three
    // bytes of which iconv takes two, their character is appended, then U+FFFD for the third byte,
    // and the loop ends.
    while (left > 0) {
        const size_t taken = conv.convert(p, left, out);
        text.append(reinterpret_cast<const QChar*>(out.data()), qsizetype(out.size()));
        p += taken;
        left -= taken;
        if (left > 0) {
            text.append(QChar(kReplacement)); // an undefined or cut-off sequence
            ++p;
            --left;
        }
    }
    return text;
}

} // namespace ql::richtext
