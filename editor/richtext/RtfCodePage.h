#pragma once
// Bytes of an RTF text in a Windows code page (\ansicpg, a font's \fcharset) to Unicode,
// through iconv. Single-byte code pages are decoded through a table built once per code
// page; multi-byte ones (932, 936, 949, 950, 1361, 65001) byte run by byte run, so that a
// lead byte and its trail byte given as two \'hh decode together. A byte or sequence the
// code page does not define becomes U+FFFD; an unknown code page decodes as 1252.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <map>
#include <memory>

namespace ql::richtext {

// The code page of an RTF font character set (\fcharsetN); 0 when the charset says
// "the document's default" (DEFAULT_CHARSET) or is unknown.
int codePageOfCharSet(int charSet);

class CodePageDecoder {
public:
    CodePageDecoder();
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    QString decode(int codePage, QByteArrayView bytes);

private:
    struct Converter;
    Converter& converter(int codePage);

    std::map<int, std::shared_ptr<Converter>> m_converters;
};

} // namespace ql::richtext
