#pragma once
// The script memo's highlighter: PHP 8, styled by QScintilla's own HTML lexer with its PHP part.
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
//
// That lexer ends a heredoc or nowdoc only at a closing marker that starts its line and is
// followed by the line's end (or ";" and the line's end), as PHP did before 7.3. Since 7.3 the
// marker may be indented and followed by more code ("    EOT);"). The highlighter therefore lexes
// a copy of the text in which each such marker stands where the lexer looks for it (moved to
// the line's start, a line end after it, the bytes kept in number) and gives the memo the
// copy's styles, each byte its own.
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerhtml.h> // the style numbers

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QsciScintilla;

namespace ql::ide {

class TScriptHighlighter : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TScriptHighlighter(QObject* parent = nullptr);
    ~TScriptHighlighter() override;

    const char* language() const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    int styleBitsNeeded() const override;
    void styleText(int start, int end) override;

    // A template holds "<?" somewhere; plain code does not. The memo restyles its text when
    // this changes.
    bool IsTemplate() const { return m_template; }
    void SetTemplate(bool on) { m_template = on; }

    // The memo's font for every style, bold for keywords and tags, italic for comments.
    void ApplyFont(const QFont& font);

    // One of PHP 8's keywords, compared without regard to case.
    static bool IsKeyword(std::string_view word);

    // The style of every byte of a UTF-8 text, as the memo shows it.
    std::vector<unsigned char> StylesOf(const std::string& text);

private:
    std::unique_ptr<QsciLexerHTML> m_reference; // the styles' names and default looks
    std::unique_ptr<QsciScintilla> m_copy; // lexes the copy; never shown
    QsciLexerHTML* m_copyLexer = nullptr;
    bool m_copyTemplate = false; // the mode the copy's lexer was attached in
    bool m_template = false;
};

} // namespace ql::ide
