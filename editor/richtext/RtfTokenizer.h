#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter,
// control symbols, \'hh bytes, runs of text and \binN data. Line ends in the text are
// dropped, as RTF wants. A control word or parameter longer than the limits allow ends
// the stream with an error token; \binN never reads past the input.
#include "RtfLimits.h"

#include <QByteArrayView>
#include <string_view>

namespace ql::richtext {

struct RtfToken {
    enum class Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary, End, Error };
    Kind kind = Kind::End;
    std::string_view word; // ControlWord: its letters; Text, Binary: the bytes; Error: what is wrong
    bool hasParameter = false;
    int parameter = 0; // ControlWord: its parameter (clamped to int); HexByte: the byte
    char symbol = 0; // ControlSymbol: the character after the backslash
    qsizetype offset = 0; // where the token starts in the input
};

class RtfTokenizer {
public:
    RtfTokenizer(QByteArrayView input, const RtfLimits& limits);

    RtfToken next();
    qsizetype offset() const { return m_pos; }
    qsizetype size() const { return qsizetype(m_input.size()); }

private:
    RtfToken controlWord(qsizetype start);
    RtfToken error(qsizetype at, std::string_view what);

    std::string_view m_input;
    qsizetype m_pos = 0;
    int m_maxLetters;
    int m_maxDigits;
};

} // namespace ql::richtext
