/*
 * Splits a number format text into sections of tokens in one left-to-right pass. run() hands each
 * character to quoted(), placeholder() or exponent(), which push tokens onto the last section and
 * then take() the characters they used into that section's text. A ";" opens a new section, and
 * after an exponent the m_tail flag turns every further character except "%", ";" and quotes into
 * literal text until that section ends.
 */
#include "NumberFormatLexer.h"

namespace ql {

namespace {

using Kind = NumberFormatToken::Kind;

class Lexer {
public:
    explicit Lexer(const QString& format)
        : m_format(format)
    {
    }

    std::vector<NumberFormatSection> run()
    {
        // The first section exists before any character is read, so an empty format still yields
        // one section, and a format ending in ";" yields an empty last section.
        m_sections.emplace_back();
        while (m_i < m_format.size()) {
            const QChar c = m_format[m_i];
            // A ";" inside quotes never gets here, because quoted() has already taken everything
            // up to its closing quote.
            if (c == u';') {
                m_sections.emplace_back();
                // m_tail belongs to one section, so an exponent in the positive section leaves the
                // negative section's placeholders as placeholders.
                m_tail = false;
                ++m_i;
            } else if (c == u'"' || c == u'\'') {
                quoted(c);
            } else if (c == u'%') {
                push(Kind::Percent, QStringLiteral("%"));
                section().percent = true;
                take(1);
            } else if (m_tail) {
                // What follows the exponent is text, placeholders too.
                push(Kind::Literal, QString(c));
                take(1);
            } else {
                placeholder(c);
            }
        }
        return std::move(m_sections);
    }

private:
    NumberFormatSection& section() { return m_sections.back(); }

    void push(Kind kind, const QString& text)
    {
        NumberFormatToken token;
        token.kind = kind;
        token.text = text;
        section().tokens.push_back(token);
    }

    // Moves n characters of the format into the current section's text.
    void take(qsizetype n)
    {
        section().text += QStringView(m_format).mid(m_i, n);
        m_i += n;
    }

    void quoted(QChar quote)
    {
        // For `a"x"b` with m_i at 1: close is 3 and end is 4, the literal is "x", and take(3)
        // moves `"x"` into the section text. With no closing quote, close is -1 and the literal
        // and the take run to the end of the format.
        const qsizetype close = m_format.indexOf(quote, m_i + 1);
        const qsizetype end = close < 0 ? m_format.size() : close + 1;
        push(Kind::Literal, m_format.mid(m_i + 1, (close < 0 ? end : close) - m_i - 1));
        take(end - m_i);
    }

    void placeholder(QChar c)
    {
        switch (c.unicode()) {
        case u'0':
            push(Kind::Zero, QString());
            break;
        case u'#':
            push(Kind::Hash, QString());
            break;
        case u'.':
            push(Kind::Point, QString());
            break;
        case u',':
            push(Kind::Grouping, QString());
            break;
        case u'E':
        case u'e':
            // "E" or "e" starts an exponent only when followed by "+" or "-"; the bounds test lets
            // a trailing "E" become literal text.
            if (m_i + 1 < m_format.size() && (m_format[m_i + 1] == u'+' || m_format[m_i + 1] == u'-')) {
                exponent(c);
                // This returns before take(1) because exponent() takes its own span of letter,
                // sign and zeros.
                return;
            }
            push(Kind::Literal, QString(c));
            break;
        default:
            push(Kind::Literal, QString(c));
            break;
        }
        take(1);
    }

    void exponent(QChar letter)
    {
        NumberFormatToken token;
        token.kind = Kind::Exponent;
        token.text = QString(letter);
        token.exponentPlus = m_format[m_i + 1] == u'+';
        // For "E+00", j starts after the sign and passes two zeros, so exponentWidth is 2 and
        // take(4) consumes all four characters; "E+" alone gives width 0.
        qsizetype j = m_i + 2;
        while (j < m_format.size() && m_format[j] == u'0') {
            ++token.exponentWidth;
            ++j;
        }
        section().tokens.push_back(token);
        take(j - m_i);
        m_tail = true;
    }

    // This holds a reference to the caller's string, so a Lexer must not outlive its format;
    // lexNumberFormat builds and runs it within one expression.
    const QString& m_format;
    qsizetype m_i = 0;
    bool m_tail = false; // after the section's exponent
    std::vector<NumberFormatSection> m_sections;
};

} // namespace

std::vector<NumberFormatSection> lexNumberFormat(const QString& format)
{
    return Lexer(format).run();
}

} // namespace ql
