/*
 * A lexer over a view of the caller's bytes. next() skips line ends, returns braces and runs of
 * plain text, and passes each backslash to controlWord. controlWord decodes control symbols, \'hh
 * bytes, control words with an optional signed parameter, and \binN payloads. The views in the
 * tokens point into the input, so the input must outlive them. After an error the position sits at
 * the end, so every later call returns End.
 */
#include "RtfTokenizer.h"

#include <limits>

namespace ql::richtext {
namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(QByteArrayView input, const RtfLimits& limits)
    : m_input(input.data(), size_t(input.size()))
    , m_maxLetters(limits.maxControlWordLetters)
    , m_maxDigits(limits.maxParameterDigits)
{
}

// Moving the position to the end makes the error the last real token; later calls return End at
// offset size().
RtfToken RtfTokenizer::error(qsizetype at, std::string_view what)
{
    m_pos = size();
    RtfToken t;
    t.kind = RtfToken::Kind::Error;
    t.word = what;
    t.offset = at;
    return t;
}

RtfToken RtfTokenizer::next()
{
    const qsizetype n = size();
    // Line ends between tokens mean nothing.
    while (m_pos < n && (m_input[size_t(m_pos)] == '\r' || m_input[size_t(m_pos)] == '\n'))
        ++m_pos;
    RtfToken t;
    t.offset = m_pos;
    // The default kind is End.
    if (m_pos >= n)
        return t;
    const char c = m_input[size_t(m_pos)];
    if (c == '{' || c == '}') {
        ++m_pos;
        t.kind = c == '{' ? RtfToken::Kind::GroupStart : RtfToken::Kind::GroupEnd;
        return t;
    }
    if (c == '\\')
        return controlWord(m_pos);
    // A text run also stops at a line end, which the skip loop of the next call then drops.
    const qsizetype start = m_pos;
    while (m_pos < n) {
        const char d = m_input[size_t(m_pos)];
        if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n')
            break;
        ++m_pos;
    }
    t.kind = RtfToken::Kind::Text;
    t.word = m_input.substr(size_t(start), size_t(m_pos - start));
    return t;
}

RtfToken RtfTokenizer::controlWord(qsizetype start)
{
    const qsizetype n = size();
    RtfToken t;
    t.offset = start;
    m_pos = start + 1;
    // A backslash as the last byte becomes the control symbol '\\'.
    if (m_pos >= n) {
        t.kind = RtfToken::Kind::ControlSymbol;
        t.symbol = '\\';
        return t;
    }
    const char c = m_input[size_t(m_pos)];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Each hex digit is checked for presence and validity before use. For "\'4g" the
            // tokens are the symbol '\'' and then the text "4g".
            const int hi = m_pos < n ? hexValue(m_input[size_t(m_pos)]) : -1;
            const int lo = m_pos + 1 < n ? hexValue(m_input[size_t(m_pos + 1)]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken \'h: the symbol alone, the rest is text again.
                t.kind = RtfToken::Kind::ControlSymbol;
                t.symbol = c;
                return t;
            }
            m_pos += 2;
            t.kind = RtfToken::Kind::HexByte;
            // For example, \'e9 gives 14 * 16 + 9 = 233.
            t.parameter = hi * 16 + lo;
            return t;
        }
        if (c == '\r' || c == '\n') {
            // A backslash before a line end is a paragraph end.
            t.kind = RtfToken::Kind::ControlWord;
            t.word = "par";
            return t;
        }
        t.kind = RtfToken::Kind::ControlSymbol;
        t.symbol = c;
        return t;
    }
    const qsizetype letters = m_pos;
    while (m_pos < n && isLetter(m_input[size_t(m_pos)]))
        ++m_pos;
    // The whole letter run is scanned before the check, and the error reports the offset of the
    // backslash.
    if (m_pos - letters > m_maxLetters)
        return error(start, "a control word longer than the limit");
    t.kind = RtfToken::Kind::ControlWord;
    t.word = m_input.substr(size_t(letters), size_t(m_pos - letters));
    bool negative = false;
    // A minus counts only before a digit. "\li-x" gives the word li without a parameter, followed
    // by the text "-x".
    if (m_pos + 1 < n && m_input[size_t(m_pos)] == '-' && isDigit(m_input[size_t(m_pos + 1)])) {
        negative = true;
        ++m_pos;
    }
    const qsizetype digits = m_pos;
    qint64 value = 0;
    while (m_pos < n && isDigit(m_input[size_t(m_pos)])) {
        // The limit is checked before each digit is added, so a longer run of digits is an error
        // rather than being cut short.
        if (m_pos - digits >= m_maxDigits)
            return error(start, "a numeric parameter longer than the limit");
        value = value * 10 + (m_input[size_t(m_pos)] - '0');
        ++m_pos;
    }
    if (m_pos > digits) {
        t.hasParameter = true;
        if (negative)
            value = -value;
        // The parameter is clamped to the int range, so a huge \fs value becomes INT_MAX.
        value = qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max()));
        t.parameter = int(value);
    }
    // Only one blank is taken; any further blanks are text.
    if (m_pos < n && m_input[size_t(m_pos)] == ' ')
        ++m_pos; // the delimiting blank belongs to the control word
    if (t.word == "bin") {
        // Binary data: exactly N bytes follow, whatever they are.
        const qsizetype count = t.hasParameter && t.parameter > 0 ? qMin(qsizetype(t.parameter), n - m_pos) : 0;
        t.kind = RtfToken::Kind::Binary;
        t.word = m_input.substr(size_t(m_pos), size_t(count));
        m_pos += count;
    }
    return t;
}

} // namespace ql::richtext
