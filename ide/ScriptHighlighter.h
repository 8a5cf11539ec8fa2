#pragma once
// The script memo's highlighter: PHP 8, on QScintilla's own HTML lexer with its PHP part.
//
// The host runs a text that holds "<?" as a template (the text outside the "<?" ... "?>" blocks
// is output) and any other text as plain code; the highlighter follows it: a template is styled
// as the lexer's hypertext, plain code in the lexer's PHP-only mode ("phpscript"), so a
// formula-like script without an opening tag is coloured as code too.
//
//   keywords    PHP 8's reserved words, constants and type names, any letter case; bold
//   comments    //, # and /* ... */; dark blue, italic
//   strings     '...' and "..." with their escapes, heredoc and nowdoc; blue, with the
//               variables inside a double-quoted string in the variables' colour
//   variables, numbers, the <?php and ?> tags in colours of their own
#include <Qsci/qscilexerhtml.h>

#include <string_view>

namespace ql::ide {

class TScriptHighlighter : public QsciLexerHTML {
    Q_OBJECT
public:
    explicit TScriptHighlighter(QObject* parent = nullptr);

    const char* lexer() const override;
    const char* keywords(int set) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;

    // A template holds "<?" somewhere; plain code does not. The memo re-attaches the lexer
    // when this changes.
    bool IsTemplate() const { return m_template; }
    void SetTemplate(bool on) { m_template = on; }

    // The memo's font for every style, bold for keywords and tags, italic for comments.
    void ApplyFont(const QFont& font);

    // One of PHP 8's keywords, compared without regard to case.
    static bool IsKeyword(std::string_view word);

private:
    bool m_template = false;
};

} // namespace ql::ide
