#include "XlsMappings.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <vector>

namespace ql::xls {

namespace {

// Base ordinals, as the base file stores them.
constexpr uint8_t kHaLeft = 0;
constexpr uint8_t kHaRight = 1;
constexpr uint8_t kHaCenter = 2;
constexpr uint8_t kVaTop = 0;
constexpr uint8_t kVaBottom = 1;
constexpr uint8_t kVaCenter = 2;

// Import: workbook style -> width; every style not listed is a thin line.
constexpr std::array<uint8_t, 8> kWidthOfStyle = { 0, 1, 2, 1, 1, 3, 3, 1 };
// Export: width -> workbook style (none, thin, medium, thick): the widest line stays the
// widest, not a double one.
constexpr std::array<int, 4> kStyleOfWidth = { 0, 1, 2, 5 };

// Import, indexed by the workbook code 0..6.
constexpr std::array<uint8_t, 7> kHorzOfXls = { kHaLeft, kHaLeft, kHaCenter, kHaRight, kHaLeft, kHaLeft, kHaCenter };
// Export, indexed by the base ordinal.
constexpr std::array<int, 3> kXlsOfHorz = { 1, 3, 2 };

constexpr std::array<uint8_t, 4> kVertOfXls = { kVaTop, kVaCenter, kVaBottom, kVaTop };
constexpr std::array<int, 3> kXlsOfVert = { 0, 2, 1 };

} // namespace

uint8_t borderWidthOfStyle(int xlsStyle)
{
    if (xlsStyle >= 0 && size_t(xlsStyle) < kWidthOfStyle.size())
        return kWidthOfStyle[size_t(xlsStyle)];
    return 1;
}

int styleOfBorderWidth(uint8_t width)
{
    // A width beyond the base's three is drawn as the widest.
    return kStyleOfWidth[width < kStyleOfWidth.size() ? width : kStyleOfWidth.size() - 1];
}

uint8_t horzAlignOfXls(int xlsAlign)
{
    if (xlsAlign >= 0 && size_t(xlsAlign) < kHorzOfXls.size())
        return kHorzOfXls[size_t(xlsAlign)];
    return kHaLeft;
}

int xlsOfHorzAlign(uint8_t horzAlign)
{
    return kXlsOfHorz[horzAlign < kXlsOfHorz.size() ? horzAlign : kHaLeft];
}

uint8_t vertAlignOfXls(int xlsAlign)
{
    if (xlsAlign >= 0 && size_t(xlsAlign) < kVertOfXls.size())
        return kVertOfXls[size_t(xlsAlign)];
    return kVaTop;
}

int xlsOfVertAlign(uint8_t vertAlign)
{
    return kXlsOfVert[vertAlign < kXlsOfVert.size() ? vertAlign : kVaTop];
}

namespace {

char lower(char c)
{
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithNoCase(std::string_view s, size_t at, std::string_view word)
{
    if (s.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(s[at + i]) != word[i])
            return false;
    return true;
}

// A piece of a date format: a run of one format letter, or text shown as it is.
struct DatePiece {
    char letter = 0; // lower case; 0 for text
    std::string text; // as written (the letters' case kept)
};

void addText(std::vector<DatePiece>& pieces, std::string_view text)
{
    if (pieces.empty() || pieces.back().letter)
        pieces.push_back({});
    pieces.back().text += text;
}

// Text that holds a letter is quoted: the editor would read its letters as a format.
std::string quotedText(const std::string& text)
{
    for (const char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            return '"' + text + '"';
    return text;
}

} // namespace

std::string dateFormatOfXls(std::string_view f)
{
    std::vector<DatePiece> pieces;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        const char l = lower(c);
        if (c == ';')
            break;
        if (c == '"') {
            const size_t end = f.find('"', i + 1);
            addText(pieces, f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1));
            i = end == std::string_view::npos ? f.size() : end;
        } else if (c == '\\' && i + 1 < f.size()) {
            addText(pieces, f.substr(++i, 1));
        } else if (c == '_' && i + 1 < f.size()) {
            addText(pieces, " ");
            ++i;
        } else if (c == '*' && i + 1 < f.size()) {
            ++i;
        } else if (c == '[') {
            const size_t end = f.find(']', i + 1);
            const std::string_view inside = f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1);
            // An elapsed time counts on past a day in the workbook; here it is the time of day.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                pieces.push_back({ lower(inside[0]) == 'm' ? 'n' : lower(inside[0]), std::string(inside) });
            i = end == std::string_view::npos ? f.size() : end;
        } else if (startsWithNoCase(f, i, "am/pm") || startsWithNoCase(f, i, "a/p")) {
            const size_t n = startsWithNoCase(f, i, "am/pm") ? 5 : 3;
            pieces.push_back({ 'a', std::string(f.substr(i, n)) });
            i += n - 1;
        } else if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's' || l == 'e' || c == '0') {
            size_t n = 1;
            while (i + n < f.size() && lower(f[i + n]) == l)
                ++n;
            if (c == '0')
                pieces.push_back({ 'z', "zzz" });
            else if (l == 'e') // the year, in full
                pieces.push_back({ 'y', "yyyy" });
            else
                pieces.push_back({ l, std::string(f.substr(i, n)) });
            i += n - 1;
        } else {
            addText(pieces, f.substr(i, 1));
        }
    }
    // The workbook's minute rule: an "m" or "mm" after an hour or before a second.
    const auto letterNear = [&](size_t at, int step) -> char {
        for (size_t k = at + size_t(step); k < pieces.size(); k += size_t(step))
            if (pieces[k].letter)
                return pieces[k].letter;
        return 0;
    };
    std::string out;
    for (size_t k = 0; k < pieces.size(); ++k) {
        DatePiece& p = pieces[k];
        if (p.letter == 'm' && p.text.size() <= 2 && (letterNear(k, -1) == 'h' || letterNear(k, 1) == 's'))
            for (char& c : p.text)
                c = c == 'M' ? 'N' : 'n';
        else if (p.letter == 'n')
            p.text = std::string(std::min<size_t>(p.text.size(), 2), 'n');
        out += p.letter ? p.text : quotedText(p.text);
    }
    return out;
}

std::string xlsOfDateFormat(std::string_view f)
{
    // Only a format of date and time letters: one with digits or number signs shows numbers.
    bool date = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"') {
            const size_t end = f.find('"', i + 1);
            if (end == std::string_view::npos)
                return std::string(f);
            i = end;
            continue;
        }
        if (c == '0' || c == '#' || c == '?' || c == '@' || c == ';' || c == '\\' || c == '[')
            return std::string(f);
        const char l = lower(c);
        if (std::isalpha(static_cast<unsigned char>(c))
            && std::string_view("cdmyhnsztap").find(l) == std::string_view::npos)
            return std::string(f);
        date = date || l == 'd' || l == 'y' || l == 'h' || l == 'n' || l == 's';
    }
    if (!date)
        return std::string(f);
    std::string out;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"') {
            const size_t end = f.find('"', i + 1);
            out.append(f.substr(i, end - i + 1));
            i = end;
            continue;
        }
        const char l = lower(c);
        out += l == 'n' ? char(c == 'N' ? 'M' : 'm') : l == 'z' ? '0' : c;
    }
    return out;
}

} // namespace ql::xls
