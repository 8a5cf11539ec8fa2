#include "ScriptHighlighter.h"

#include <Qsci/qsciscintilla.h>

#include <QFont>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace ql::ide {
namespace {

// Comment states a line can end in.
enum LineState { Outside = 0, InSlashComment = 1, InParenComment = 2 };

constexpr std::array<std::string_view, 19> kKeywords
    = { "{", "}", "ARRAY", "BREAK", "CASE", "CLASS", "CONTINUE", "DO_WHILE", "ELSE", "FOR", "FUNCTION", "IF",
          "IF_ENDIF", "IFELSE", "INCLUDE", "OLD_FUNCTION", "REQUIRE", "SWITCH", "WHILE" };

bool isBlank(unsigned char c)
{
    return c <= ' ';
}

// Colours as the form keeps them: 0x00BBGGRR.
QColor fromStoredColor(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

} // namespace

TScriptHighlighter::TScriptHighlighter(QObject* parent)
    : QsciLexerCustom(parent)
{
    setObjectName(QStringLiteral("SynGeneralSyn1"));
}

const char* TScriptHighlighter::language() const
{
    return "General";
}

QString TScriptHighlighter::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Default");
    case Comment:
        return QStringLiteral("Comment");
    case Keyword:
        return QStringLiteral("Keyword");
    case String:
        return QStringLiteral("String");
    case Identifier:
        return QStringLiteral("Identifier");
    default:
        return {};
    }
}

QColor TScriptHighlighter::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return fromStoredColor(10747904);
    case String:
        return fromStoredColor(13001472);
    default:
        return QColor(Qt::black);
    }
}

QFont TScriptHighlighter::defaultFont(int style) const
{
    QFont f = editor() ? editor()->font() : QsciLexerCustom::defaultFont(style);
    f.setItalic(style == Comment);
    f.setBold(style == Keyword);
    return f;
}

void TScriptHighlighter::ApplyFont(const QFont& font)
{
    setDefaultFont(font);
    for (const int style : { Default, Comment, Keyword, String, Identifier }) {
        QFont f = font;
        f.setItalic(style == Comment);
        f.setBold(style == Keyword);
        setFont(f, style);
    }
}

bool TScriptHighlighter::IsKeyword(std::string_view word)
{
    std::string upper(word);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return std::find(kKeywords.begin(), kKeywords.end(), upper) != kKeywords.end();
}

int TScriptHighlighter::styleLine(const QByteArray& line, int state)
{
    const int n = int(line.size());
    int i = 0;
    auto paint = [this](int length, int style) {
        if (length > 0)
            setStyling(length, style);
    };
    while (i < n) {
        const int from = i;
        if (state != Outside) {
            const char* close = state == InSlashComment ? "*/" : "*)";
            const int at = int(line.indexOf(close, i));
            if (at < 0) {
                paint(n - i, Comment);
                return state;
            }
            i = at + 2;
            state = Outside;
            paint(i - from, Comment);
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (isBlank(c)) {
            while (i < n && isBlank(static_cast<unsigned char>(line[i])))
                ++i;
            paint(i - from, Default);
        } else if ((c == '/' || c == '(') && i + 1 < n && line[i + 1] == '*') {
            state = c == '/' ? InSlashComment : InParenComment;
            i += 2;
            paint(i - from, Comment);
        } else if (c == '"') {
            const int at = int(line.indexOf('"', i + 1));
            int stop = at < 0 ? n : at + 1;
            // A string without its closing quote ends with the line.
            if (at < 0)
                while (stop > i + 1 && (line[stop - 1] == '\n' || line[stop - 1] == '\r'))
                    --stop;
            i = stop;
            paint(i - from, String);
        } else {
            while (i < n && !isBlank(static_cast<unsigned char>(line[i])))
                ++i;
            const std::string_view word(line.constData() + from, size_t(i - from));
            paint(i - from, IsKeyword(word) ? Keyword : Identifier);
        }
    }
    return state;
}

void TScriptHighlighter::styleText(int start, int end)
{
    QsciScintilla* memo = editor();
    if (!memo)
        return;
    const int length = int(memo->SendScintilla(QsciScintilla::SCI_GETLENGTH));
    const int lines = int(memo->SendScintilla(QsciScintilla::SCI_GETLINECOUNT));
    int line = int(memo->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
    const int lastRequested = int(memo->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, std::max(start, end - 1)));
    int state = line > 0 ? int(memo->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line - 1)) : Outside;
    const int from = int(memo->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    startStyling(from);
    for (; line < lines; ++line) {
        const int lineStart = int(memo->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
        const int lineEnd
            = line + 1 < lines ? int(memo->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line + 1)) : length;
        // The range is copied with a closing zero byte.
        QByteArray bytes(lineEnd - lineStart + 1, '\0');
        memo->SendScintilla(QsciScintilla::SCI_GETTEXTRANGE, long(lineStart), long(lineEnd), bytes.data());
        bytes.chop(1);
        const int before = int(memo->SendScintilla(QsciScintilla::SCI_GETLINESTATE, line));
        state = styleLine(bytes, state);
        memo->SendScintilla(QsciScintilla::SCI_SETLINESTATE, line, state);
        // Past the requested lines, go on only while a comment opened or closed above changes them.
        if (line >= lastRequested && before == state)
            break;
    }
}

} // namespace ql::ide
