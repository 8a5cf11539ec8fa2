#pragma once
// The script memo's highlighter: a general-purpose one, not a PHP parser.
//
//   comments   (* ... *) and /* ... */, over several lines; dark blue, italic
//   strings    between double quotes, within one line; blue
//   keywords   bold; a word matches without regard to case
//   words      every printable character belongs to a word, so "if(" is one word and no keyword
//
// Each line keeps the comment it ends inside (its line state), so an edit restyles only from
// its own line on, and further only while the comment state of the following lines changes.
#include <Qsci/qscilexercustom.h>

#include <string_view>

namespace ql::ide {

class TScriptHighlighter : public QsciLexerCustom {
    Q_OBJECT
public:
    enum Style { Default = 0, Comment = 1, Keyword = 2, String = 3, Identifier = 4 };

    explicit TScriptHighlighter(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;

    // The memo's font for every style, italic for comments and bold for keywords.
    void ApplyFont(const QFont& font);

    // The keywords, in upper case.
    static bool IsKeyword(std::string_view word);

private:
    // Styles one line's bytes from the comment state it starts in; answers the state it ends in.
    int styleLine(const QByteArray& line, int state);
};

} // namespace ql::ide
