#include "CellLinkRules.h"

#include "CellRef.h"
#include "TaggedCells.h"

#include <climits>

namespace ql::kelmo {
namespace {

// An optional sign and the digits '0'..'9' only; nullopt for anything else or beyond int.
std::optional<long long> linkWholeNumber(std::string_view text, bool allowMinus)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || (allowMinus && text[0] == '-'))) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
        if (value > INT_MAX)
            return std::nullopt;
    }
    return negative ? -value : value;
}

int linkStepAway(int value, int step)
{
    if (step > 0)
        return value == INT_MAX ? value : value + 1;
    return value == INT_MIN ? value : value - 1;
}

std::string_view linkTrimmedBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

int LinkKindFromActions(const TLinkActions& a)
{
    int kind = 0;
    if (a.Assign)
        kind = 6;
    if (a.Open)
        kind = 1;
    if (a.Increase)
        kind = 2;
    if (a.Decrease)
        kind = 3;
    if (a.Open && a.Increase)
        kind = 4;
    if (a.Open && a.Decrease)
        kind = 5;
    return kind;
}

TLinkActions ActionsFromLinkKind(int kind)
{
    TLinkActions a;
    a.Open = OpensLinkedCell(kind);
    a.Increase = kind == 2 || kind == 4;
    a.Decrease = kind == 3 || kind == 5;
    return a;
}

bool OpensLinkedCell(int kind)
{
    return kind == 1 || kind == 4 || kind == 5;
}

std::optional<TCellReference> ParseReferenceText(std::string_view text)
{
    text = linkTrimmedBlanks(text);
    if (text.empty())
        return std::nullopt;
    TCellReference ref;
    if (ParseCellRef(text, 1, ref.Base, ref.Table, ref.Col, ref.Row) < 1)
        return std::nullopt;
    return ref;
}

AnsiString LinkReferencePart(std::string_view linkText)
{
    const size_t at = linkText.find("::");
    return AnsiString(at == std::string_view::npos ? linkText : linkText.substr(0, at));
}

void AdvanceReference(TCellReference& ref, TLinkAdvance advance)
{
    if (advance == TLinkAdvance::ByTable) {
        const long long table = linkWholeNumber(ref.Table, true).value_or(0);
        ref.Table = std::to_string(table == INT_MAX ? table : table + 1);
        return;
    }
    // Only a tag reference walks the tags; a title column (-1) walks its rows like any column.
    if (IsTagReference(ref.Col, ref.Row)) {
        ref.Col = linkStepAway(ref.Col, -1);
        ref.Row = linkStepAway(ref.Row, -1);
        return;
    }
    ref.Row = linkStepAway(ref.Row, +1);
}

std::optional<AnsiString> TagHintFromTyped(const QString& typed)
{
    const std::optional<long long> n = linkWholeNumber(toAnsi(typed.trimmed()), false);
    if (!n || *n <= 1)
        return std::nullopt;
    return "Tag:" + std::to_string(*n);
}

bool HintIsTag(std::string_view hint)
{
    if (hint.size() < 4)
        return false;
    AnsiString head(hint.substr(0, 4));
    for (char& ch : head)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return head == "tag:";
}

} // namespace ql::kelmo
