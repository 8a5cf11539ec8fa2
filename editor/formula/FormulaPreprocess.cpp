#include "FormulaPreprocess.h"

#include "CellRef.h"

#include <string>

namespace ql::kelmo {
namespace {

constexpr char kCyrillicCapitalEs = char(0xD1); // "С" in code page 1251
constexpr std::string_view kHeaderEnd = "end var";

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// A reference may start at 0-based index i.
bool startsReference(std::string_view text, size_t i)
{
    if (i + 1 >= text.size())
        return false;
    const char a = text[i];
    const char b = upperAscii(text[i + 1]);
    return (a == '#' && (b == 'C' || b == kCyrillicCapitalEs)) || (a == '|' && b == '|') || (a == '~' && b == '~');
}

} // namespace

AnsiString EscapeScriptString(std::string_view value)
{
    AnsiString out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\':
        case '"':
        case '$':
            out += '\\';
            out += c;
            break;
        case '<':
            if (i + 1 < value.size() && value[i + 1] == '?') {
                out += "<\\x3f";
                ++i;
            } else {
                out += c;
            }
            break;
        case 'e':
            // Arguments travel in the variable header, which ends at the first "end var".
            if (value.substr(i, kHeaderEnd.size()) == kHeaderEnd)
                out += "\\x65";
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

void PreprocessFormula(AnsiString& formula, int& nameLength, AnsiString& header, const LinkedValueReader& read)
{
    header.clear();
    nameLength = 0;
    size_t open = std::string::npos; // 0-based index of the delimiter that opened the argument
    int argument = 1;
    size_t i = 0;
    while (i < formula.size()) {
        const char c = formula[i];
        if (c == '(') {
            open = i;
            nameLength = int(i) - 1; // 1-based position minus 2
        }
        if ((c == ';' || c == ')') && open != std::string::npos) {
            const std::string_view arg = std::string_view(formula).substr(open + 1, i - open - 1);
            if (!arg.empty()) {
                header += "param" + std::to_string(argument) + "=";
                header += arg;
                header += ';';
                open = i;
                ++argument;
            }
        }
        if (i > 0 && formula[i - 1] == '"') {
            ++i;
            continue;
        }
        if (startsReference(formula, i)) {
            AnsiString base;
            AnsiString table;
            int col = 0;
            int row = 0;
            const int last = ParseCellRef(formula, int(i) + 1, base, table, col, row);
            if (last >= int(i) + 1) {
                const AnsiString value = '"' + EscapeScriptString(read ? read(base, table, col, row) : AnsiString()) + '"';
                formula.replace(i, size_t(last) - i, value);
                // The value is data: scanning goes on after it.
                i += value.size();
                continue;
            }
        }
        ++i;
    }
    header += "paramcount=" + std::to_string(argument - 1);
    if (nameLength < 1)
        nameLength = int(formula.size());
}

} // namespace ql::kelmo
