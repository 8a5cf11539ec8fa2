#include "CellRef.h"

#include "SystemKeys.h"

#include <charconv>

namespace ql {
namespace {

constexpr size_t npos = std::string_view::npos;

// Value of a digit run; 0 when the run is not a whole number that fits, and then fits false
// when it has digits (too many of them).
int digitsValue(std::string_view digits, bool& fits)
{
    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto r = std::from_chars(digits.data(), end, value);
    const bool whole = !digits.empty() && r.ec == std::errc() && r.ptr == end;
    fits = whole || digits.find_first_of("0123456789") == std::string_view::npos;
    return whole ? value : 0;
}

struct Keys {
    AnsiString k1, k2;
};

Keys keys()
{
    const auto [k1, k2] = linkKeyStrings();
    return { k1, k2 };
}

// Key bytes for 1-based position p.
unsigned keySum(const Keys& k, size_t p)
{
    const size_t m = (p - 1) % 11;
    return static_cast<unsigned char>(k.k1[m]) + static_cast<unsigned char>(k.k2[m]);
}

} // namespace

AnsiString FormatCellRef(std::string_view base, std::string_view table, int col, int row)
{
    AnsiString out;
    if (!base.empty()) {
        out += "~~";
        out += base;
    }
    if (!table.empty()) {
        out += "||";
        out += table;
    }
    out += "#C" + std::to_string(col) + "R" + std::to_string(row);
    return out;
}

void ParseDigits(std::string_view text, int pos, int& nextPos, AnsiString& digits)
{
    size_t i = pos > 0 ? size_t(pos - 1) : 0;
    const size_t start = std::min(i, text.size());
    i = start;
    // A sign only at the start: in "#C1R2-#C1R3" the '-' is the formula's, not the row's.
    if (i < text.size() && text[i] == '-')
        ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    digits.assign(text.substr(start, i - start));
    nextPos = int(i) + 1;
}

int ParseCellRef(
    std::string_view text, int from, AnsiString& base, AnsiString& table, int& col, int& row, bool* numbersFit)
{
    bool colFits = true;
    bool rowFits = true;
    if (numbersFit)
        *numbersFit = true;
    base.clear();
    table.clear();
    col = 0;
    row = 0;
    const size_t f = from > 0 ? size_t(from - 1) : 0;
    const size_t hash = text.find('#', f);
    if (hash == npos)
        return from - 1;
    // A "||" or "~~" counts only before this reference's "#": later ones belong to
    // other references of the same formula.
    const size_t bars = text.find("||", f);
    const bool hasTable = bars != npos && bars < hash;
    if (text.substr(f, 2) == "~~") {
        const size_t end = hasTable ? bars : hash;
        base.assign(text.substr(f + 2, end - (f + 2)));
    }
    if (hasTable)
        table.assign(text.substr(bars + 2, hash - (bars + 2)));

    int next = 0;
    AnsiString digits;
    const int afterLetter = int(hash) + 3; // 1-based position past "#" and its letter
    ParseDigits(text, afterLetter, next, digits);
    col = digitsValue(digits, colFits);

    const size_t r = text.find_first_of("Rr", std::min(text.size(), size_t(afterLetter - 1)));
    if (r == npos) {
        // "#" without a row part is not a reference.
        base.clear();
        table.clear();
        col = 0;
        return from - 1;
    }
    ParseDigits(text, int(r) + 2, next, digits);
    row = digitsValue(digits, rowFits);
    if (numbersFit)
        *numbersFit = colFits && rowFits;
    return next - 1;
}

AnsiString ScrambleText(std::string_view text)
{
    const Keys k = keys();
    const size_t n = text.size();
    AnsiString out(n, '\0');
    for (size_t p = 1; p <= n; ++p) {
        const unsigned in = static_cast<unsigned char>(text[p - 1]);
        const unsigned v = p < n ? in + static_cast<unsigned char>(text[p]) - keySum(k, p) : in - keySum(k, p) + 100;
        out[p - 1] = char(v & 0xFF);
    }
    return out;
}

AnsiString UnscrambleText(std::string_view text)
{
    const Keys k = keys();
    const size_t n = text.size();
    AnsiString out(n, '\0');
    if (n == 0)
        return out;
    out[n - 1] = char((static_cast<unsigned char>(text[n - 1]) + keySum(k, n) - 100) & 0xFF);
    for (size_t p = n - 1; p >= 1; --p) {
        const unsigned v = static_cast<unsigned char>(text[p - 1]) + keySum(k, p) - static_cast<unsigned char>(out[p]);
        out[p - 1] = char(v & 0xFF);
    }
    return out;
}

AnsiString ScrambleLinkPassword(std::string_view password)
{
    return ScrambleText(password);
}

AnsiString ExtractLinkPassword(std::string_view linkText)
{
    const size_t sep = linkText.find("::");
    if (sep == npos)
        return {};
    return UnscrambleText(linkText.substr(sep + 2));
}

} // namespace ql
