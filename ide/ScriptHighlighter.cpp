#include "ScriptHighlighter.h"

#include <QFont>

#include <cctype>
#include <string>

namespace ql::ide {
namespace {

// PHP 8's reserved words, the constants that read as words, the names of the types and the
// magic constants; lower case, as the lexer compares them. One blank between words, as the
// lexer's word lists want.
constexpr const char* kPhpKeywords
    = "__class__ __dir__ __file__ __function__ __halt_compiler __line__ __method__ __namespace__ __trait__ "
      "abstract and array as bool break callable case catch class clone const continue declare default die do "
      "echo else elseif empty enddeclare endfor endforeach endif endswitch endwhile enum eval exit extends false "
      "final finally float fn for foreach function global goto if implements include include_once instanceof "
      "insteadof int interface isset iterable list match mixed namespace never new null object or parent print "
      "private protected public readonly require require_once return self static string switch throw trait true "
      "try unset use var void while xor yield";

// Colours as the form keeps them: 0x00BBGGRR.
QColor fromStoredColor(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

bool isComment(int style)
{
    return style == QsciLexerHTML::PHPComment || style == QsciLexerHTML::PHPCommentLine
        || style == QsciLexerHTML::HTMLComment;
}

bool isBold(int style)
{
    return style == QsciLexerHTML::PHPKeyword || style == QsciLexerHTML::PHPStart;
}

} // namespace

TScriptHighlighter::TScriptHighlighter(QObject* parent)
    : QsciLexerHTML(parent)
{
    setObjectName(QStringLiteral("SynGeneralSyn1"));
}

const char* TScriptHighlighter::lexer() const
{
    return m_template ? "hypertext" : "phpscript";
}

const char* TScriptHighlighter::keywords(int set) const
{
    // The PHP set of the lexer's word lists.
    if (set == 5)
        return kPhpKeywords;
    return QsciLexerHTML::keywords(set);
}

QColor TScriptHighlighter::defaultColor(int style) const
{
    switch (style) {
    case PHPComment:
    case PHPCommentLine:
        return fromStoredColor(10747904); // the editor's comment colour from the start
    case PHPDoubleQuotedString:
    case PHPSingleQuotedString:
        return fromStoredColor(13001472); // and its string colour
    case PHPKeyword:
        return QColor(0, 0, 0x80);
    case PHPVariable:
    case PHPDoubleQuotedVariable:
        return QColor(0x80, 0, 0x80);
    case PHPNumber:
        return QColor(0, 0x80, 0x80);
    case PHPStart:
        return QColor(0x80, 0, 0);
    case PHPDefault:
    case PHPOperator:
        return QColor(Qt::black);
    default:
        return QsciLexerHTML::defaultColor(style);
    }
}

QColor TScriptHighlighter::defaultPaper(int) const
{
    return QColor(Qt::white);
}

QFont TScriptHighlighter::defaultFont(int style) const
{
    QFont f = QsciLexerHTML::defaultFont(style);
    f.setBold(isBold(style));
    f.setItalic(isComment(style));
    return f;
}

void TScriptHighlighter::ApplyFont(const QFont& font)
{
    setDefaultFont(font);
    for (int style = 0; style <= 127; ++style) {
        if (description(style).isEmpty())
            continue;
        QFont f = font;
        f.setBold(isBold(style));
        f.setItalic(isComment(style));
        setFont(f, style);
        setPaper(defaultPaper(style), style);
    }
}

bool TScriptHighlighter::IsKeyword(std::string_view word)
{
    std::string lower(word);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view list(kPhpKeywords);
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(' ', start);
        if (end == std::string_view::npos)
            end = list.size();
        if (list.substr(start, end - start) == lower)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace ql::ide
