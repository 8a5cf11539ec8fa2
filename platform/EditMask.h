#pragma once
// Edit masks of the masked edits: "mask;save;blank".
//
//   mask   L l  letter (required / optional)      A a  letter or digit
//          C c  any character                     0 9  digit          #  digit, + or - (optional)
//          :  /  the settings' time / date separator
//          _  a blank                             \x   x as a literal
//          >  upper case from here, <  lower case, <> no conversion
//          !  optional characters are blanks at the front instead of the end
//          any other character is a literal
//   save   "0": the stored value leaves the literals out; anything else (or no field) keeps them
//   blank  the character an edit shows for an empty position (default "_")
// The mask part ends at the first ";" that is not escaped.
#include "FormatSettings.h"

#include <QString>
#include <optional>
#include <vector>

namespace ql {

class EditMask {
public:
    enum class CharClass { Literal, Letter, AlphaNum, Any, Digit, DigitOrSign };
    enum class Case { None, Upper, Lower };
    struct Position {
        CharClass charClass = CharClass::Literal;
        bool required = false;
        QChar literal; // for CharClass::Literal
        Case caseConversion = Case::None;
    };

    EditMask() = default;
    explicit EditMask(const QString& text, const FormatSettings& fs = formatSettings());

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_positions.empty(); }
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }
    bool blanksFirst() const { return m_blanksFirst; } // the "!" directive
    const std::vector<Position>& positions() const { return m_positions; }

    // Whether c may stand at position index (literal positions take only their literal).
    bool accepts(qsizetype index, QChar c) const;
    // c with the case conversion of position index.
    QChar convertCase(qsizetype index, QChar c) const;

    // The platform's mask formatting of a stored value for display: literals at their places,
    // value characters in the input positions (no check, no case conversion), missing ones as
    // spaces; characters beyond the mask follow at the end.
    QString formatText(const QString& value) const;
    // What an edit shows for a stored value: as formatText, with empty input positions as blank().
    QString editText(const QString& value) const;
    // The stored value of an edit text: blank() becomes a space; literals stay only when saved.
    QString valueFromEditText(const QString& editText) const;
    // Index of the first position of an edit text that is required but empty or holds a
    // character it does not accept; -1 when the text is complete.
    qsizetype firstInvalidPosition(const QString& editText) const;
    // valueFromEditText of a complete edit text; none when firstInvalidPosition finds a fault.
    std::optional<QString> parse(const QString& editText) const;

    // The same positions as a QLineEdit input mask. Letters and letter-or-digit positions
    // become "any character" there (Qt's letter class is ASCII only): check them with accepts().
    QString toQtInputMask() const;

private:
    QString place(const QString& value, QChar emptyChar) const;

    QString m_text;
    std::vector<Position> m_positions;
    bool m_saveLiterals = true;
    bool m_blanksFirst = false;
    QChar m_blank = u'_';
};

// EditMask(mask).formatText(value): the display of a text under a format used as an edit mask.
QString formatMaskText(const QString& mask, const QString& value, const FormatSettings& fs = formatSettings());

} // namespace ql
