/*
 * Works out which code page a DBF file's texts use and turns those bytes into base text.
 * DbfCodePageNumber reads either shapelib's "LDID/n" form, via the language-driver table, or the
 * text of a ".cpg" file, and yields a number or 0. DbfText makes a Qt decoder only for the pages
 * decoderName knows, and passes bytes through unchanged otherwise.
 */
#include "DbfCodePage.h"

#include <QByteArray>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace ql::impexp {
namespace {

// Language driver numbers of the dBase family and their code pages.
constexpr std::array<std::pair<int, int>, 14> kLanguageDrivers { {
    { 0x01, 437 },
    { 0x02, 850 },
    { 0x03, 1252 },
    { 0x26, 866 },
    { 0x57, 1251 },
    { 0x64, 852 },
    { 0x65, 866 },
    { 0x6A, 737 },
    { 0xC8, 1250 },
    { 0xC9, 1251 },
    { 0xCA, 1254 },
    { 0xCB, 1253 },
    { 0xCC, 1257 },
    { 0x7D, 1255 },
} };

// 1251 has no case here, so no decoder is made for it and its bytes go into the base unchanged.
// Any unlisted number gives nullptr.
const char* decoderName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 737:
        return "IBM737";
    case 850:
        return "IBM850";
    case 852:
        return "IBM852";
    case 866:
        return "IBM866";
    case 1250:
        return "windows-1250";
    case 1252:
        return "windows-1252";
    case 1253:
        return "windows-1253";
    case 1254:
        return "windows-1254";
    case 1255:
        return "windows-1255";
    case 1257:
        return "windows-1257";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

} // namespace

int DbfCodePageNumber(const char* shapelibCodePage)
{
    if (!shapelibCodePage)
        return 0;
    // Trimming and upper-casing make " ldid/201" and "cp1251" match the forms tested below.
    const QByteArray text = QByteArray(shapelibCodePage).trimmed().toUpper();
    if (text.startsWith("LDID/")) {
        const int id = std::atoi(text.constData() + 5);
        for (const auto& [driver, codePage] : kLanguageDrivers)
            if (driver == id)
                return codePage;
        return 0;
    }
    // ".cpg" files: "UTF-8", "1251", "CP1251", "ANSI 1251", "OEM 866", "WINDOWS-1251", "IBM866".
    if (text == "UTF-8" || text == "UTF8")
        return 65001;
    // Only the trailing digits count: "ANSI 1251" gives 1251 and "IBM866" gives 866. Text with no
    // digits gives 0, and so does a number decoderName does not know, such as "CP9999".
    qsizetype digits = text.size();
    while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9')
        --digits;
    const int number = text.mid(digits).toInt();
    return number == 1251 || decoderName(number) ? number : 0;
}

DbfText::DbfText(int codePage)
{
    if (const char* name = decoderName(codePage))
        m_decoder = std::make_unique<QStringDecoder>(name);
    // A name this Qt build cannot decode leaves no decoder, so such texts are taken byte for byte.
    if (m_decoder && !m_decoder->isValid())
        m_decoder.reset();
}

AnsiString DbfText::toBase(std::string_view bytes)
{
    if (!m_decoder)
        return AnsiString(bytes);
    // The reset keeps a multi-byte sequence left unfinished by the previous field from running
    // into this one.
    m_decoder->resetState();
    const QString text = m_decoder->decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return m_base.convert(text);
}

} // namespace ql::impexp
