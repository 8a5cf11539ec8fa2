#pragma once
// The code page of a DBF file's texts and their way into the base's Windows-1251.
//
// A DBF file names its code page in the language driver byte of its header ("LDID/n" as
// shapelib reports it) or in a ".cpg" file beside it. Windows-1251 texts, and files that
// name no code page, are taken byte for byte; texts in another code page we know (DOS 866,
// the other Windows and DOS code pages of Europe, UTF-8) are converted, and a character that
// Windows-1251 lacks is counted (BaseText.h).
#include "AnsiText.h"
#include "BaseText.h"

#include <QStringDecoder>
#include <memory>
#include <string_view>

namespace ql::impexp {

// The code page number (65001 for UTF-8) that shapelib's code-page text names; 0 when it
// names none we know.
int DbfCodePageNumber(const char* shapelibCodePage);

class DbfText {
public:
    explicit DbfText(int codePage);
    bool converts() const { return m_decoder != nullptr; }
    AnsiString toBase(std::string_view bytes);
    // What the conversions so far could not carry.
    const BaseText& converted() const { return m_base; }

private:
    std::unique_ptr<QStringDecoder> m_decoder;
    BaseText m_base;
};

} // namespace ql::impexp
