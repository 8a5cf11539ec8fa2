/*
 * Parses the mask text once into a list of positions, each a literal or an input class with its
 * required flag and case conversion. That list then moves a value between its stored form, its
 * display form and the text an edit shows. place() lays a value out for formatText() and
 * editText(). valueFromEditText() and firstInvalidPosition() read an edit text back position by
 * position, and parse() joins the two. toQtInputMask() writes the same positions in Qt's mask
 * letters.
 */
#include "EditMask.h"

#include <algorithm>

namespace ql {

EditMask::EditMask(const QString& text, const FormatSettings& fs)
    : m_text(text)
{
    // Fields: the mask up to the first unescaped ";", then the save flag, then the blank.
    qsizetype end = text.size();
    // A backslash skips the next character, so an escaped ";" stays in the mask part.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;
        } else if (text[i] == u';') {
            end = i;
            break;
        }
    }
    if (end < text.size()) {
        const QString fields = text.mid(end + 1);
        const qsizetype second = fields.indexOf(u';');
        const QString save = second < 0 ? fields : fields.left(second);
        // An empty or missing save field keeps the literals; only a field starting with "0" drops
        // them. For "99/99;0;_" the save field is "0" and the blank is "_".
        m_saveLiterals = !save.startsWith(u'0');
        // A blank is taken only when the third field has a character; anything after that
        // character is ignored.
        if (second >= 0 && second + 1 < fields.size())
            m_blank = fields[second + 1];
    }

    Case currentCase = Case::None;
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        Position p;
        switch (c.unicode()) {
        // Directives add no position, so index i of m_positions is character i of an edit text.
        case u'!':
            m_blanksFirst = true;
            continue;
        case u'>':
            currentCase = Case::Upper;
            continue;
        case u'<':
            // Both characters of "<>" are consumed here, so its ">" does not switch to upper case.
            if (i + 1 < end && text[i + 1] == u'>') {
                currentCase = Case::None;
                ++i;
            } else {
                currentCase = Case::Lower;
            }
            continue;
        case u'\\':
            // A backslash that ends the mask part is dropped and adds no position.
            if (i + 1 >= end)
                continue;
            p.literal = text[++i];
            break;
        case u'L':
        case u'l':
            p.charClass = CharClass::Letter;
            p.required = c == u'L';
            break;
        case u'A':
        case u'a':
            p.charClass = CharClass::AlphaNum;
            p.required = c == u'A';
            break;
        case u'C':
        case u'c':
            p.charClass = CharClass::Any;
            p.required = c == u'C';
            break;
        case u'0':
        case u'9':
            p.charClass = CharClass::Digit;
            p.required = c == u'0';
            break;
        case u'#':
            p.charClass = CharClass::DigitOrSign;
            break;
        case u':':
            p.literal = fs.timeSeparator;
            break;
        case u'/':
            p.literal = fs.dateSeparator;
            break;
        case u'_':
            p.literal = u' ';
            break;
        default:
            p.literal = c;
            break;
        }
        p.caseConversion = currentCase;
        m_positions.push_back(p);
    }
}

bool EditMask::accepts(qsizetype index, QChar c) const
{
    if (index < 0 || index >= qsizetype(m_positions.size()))
        return false;
    const Position& p = m_positions[index];
    switch (p.charClass) {
    case CharClass::Literal:
        return c == p.literal;
    case CharClass::Letter:
        return c.isLetter();
    case CharClass::AlphaNum:
        return c.isLetterOrNumber();
    case CharClass::Any:
        return true;
    case CharClass::Digit:
        // Only ASCII digits pass here, while Letter and AlphaNum use Qt's Unicode classes.
        return c >= u'0' && c <= u'9';
    case CharClass::DigitOrSign:
        return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
    }
    return false;
}

QChar EditMask::convertCase(qsizetype index, QChar c) const
{
    if (index < 0 || index >= qsizetype(m_positions.size()))
        return c;
    switch (m_positions[index].caseConversion) {
    case Case::Upper:
        return c.toUpper();
    case Case::Lower:
        return c.toLower();
    default:
        return c;
    }
}

QString EditMask::place(const QString& value, QChar emptyChar) const
{
    // With "!" the value fills the mask from its end, so missing characters show at the front.
    std::vector<Position> positions = m_positions;
    QString source = value;
    // Take mask "99/99" with "." as the date separator and save "0": value "1234" gives "12.34".
    // With "!" and value "34", the reversed walk gives "43.  ", which reverses back to "  .34".
    if (m_blanksFirst) {
        std::reverse(positions.begin(), positions.end());
        std::reverse(source.begin(), source.end());
    }
    QString out;
    qsizetype j = 0;
    // Each position emits exactly one character, so out is at least as long as the mask.
    for (const Position& p : positions) {
        if (p.charClass == CharClass::Literal) {
            // A stored value that keeps literals has them in place already.
            if (m_saveLiterals && j < source.size() && source[j] == p.literal)
                ++j;
            out += p.literal;
        } else if (j < source.size()) {
            out += source[j++];
        } else {
            out += emptyChar;
        }
    }
    // With "!" these leftover characters end up at the front, in their original order, after the
    // final reverse.
    out += source.mid(j);
    if (m_blanksFirst)
        std::reverse(out.begin(), out.end());
    return out;
}

QString EditMask::formatText(const QString& value) const
{
    if (isEmpty())
        return value;
    return place(value, u' ');
}

QString EditMask::editText(const QString& value) const
{
    if (isEmpty())
        return value;
    QString shown = place(value, m_blank);
    // A stored space is an empty position too.
    for (qsizetype i = 0; i < qsizetype(m_positions.size()) && i < shown.size(); ++i) {
        // With "!" any leftover characters sit at the front of shown, so the index is shifted to
        // line position i up with its character.
        const qsizetype k = m_blanksFirst ? shown.size() - qsizetype(m_positions.size()) + i : i;
        if (m_positions[i].charClass != CharClass::Literal && shown[k] == u' ')
            shown[k] = m_blank;
    }
    return shown;
}

QString EditMask::valueFromEditText(const QString& editText) const
{
    if (isEmpty())
        return editText;
    QString out;
    for (qsizetype i = 0; i < qsizetype(m_positions.size()); ++i) {
        const Position& p = m_positions[i];
        if (p.charClass == CharClass::Literal) {
            // Saved literals come from the mask, not from the edit text.
            if (m_saveLiterals)
                out += p.literal;
            continue;
        }
        // Characters are matched to positions by index. A short text counts as blanks, and
        // characters beyond the mask are dropped.
        const QChar c = i < editText.size() ? editText[i] : m_blank;
        out += c == m_blank ? QChar(u' ') : convertCase(i, c);
    }
    return out;
}

qsizetype EditMask::firstInvalidPosition(const QString& editText) const
{
    for (qsizetype i = 0; i < qsizetype(m_positions.size()); ++i) {
        const Position& p = m_positions[i];
        const QChar c = i < editText.size() ? editText[i] : m_blank;
        if (p.charClass == CharClass::Literal) {
            if (c != p.literal)
                return i;
            continue;
        }
        // A space counts as empty as well as blank(), the same rule editText() uses for stored
        // spaces.
        const bool empty = c == m_blank || c == u' ';
        if (empty ? p.required : !accepts(i, c))
            return i;
    }
    // Extra characters past the mask are reported at the index just after the last position.
    return editText.size() > qsizetype(m_positions.size()) ? qsizetype(m_positions.size()) : -1;
}

std::optional<QString> EditMask::parse(const QString& editText) const
{
    if (firstInvalidPosition(editText) >= 0)
        return std::nullopt;
    return valueFromEditText(editText);
}

QString EditMask::toQtInputMask() const
{
    if (isEmpty())
        return QString();
    // These characters are read by Qt's input mask as directives or classes, so a literal that is
    // one of them gets a backslash.
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\;{}[]");
    QString out;
    Case current = Case::None;
    for (const Position& p : m_positions) {
        // Qt switches case per run (">" upper, "<" lower, "!" off), so a switch is written only
        // where the conversion changes.
        if (p.caseConversion != current) {
            out += p.caseConversion == Case::Upper ? u'>' : p.caseConversion == Case::Lower ? u'<' : u'!';
            current = p.caseConversion;
        }
        switch (p.charClass) {
        case CharClass::Literal:
            if (special.contains(p.literal))
                out += u'\\';
            out += p.literal;
            break;
        case CharClass::Letter:
        case CharClass::AlphaNum:
        case CharClass::Any:
            out += p.required ? u'X' : u'x';
            break;
        case CharClass::Digit:
            // Qt's "9" is a required digit and "0" an optional one, the reverse of this mask's
            // letters.
            out += p.required ? u'9' : u'0';
            break;
        case CharClass::DigitOrSign:
            out += u'#';
            break;
        }
    }
    // Qt reads the character after ";" as its blank character.
    out += u';';
    out += m_blank;
    return out;
}

QString formatMaskText(const QString& mask, const QString& value, const FormatSettings& fs)
{
    // The mask is parsed anew on every call.
    return EditMask(mask, fs).formatText(value);
}

} // namespace ql
