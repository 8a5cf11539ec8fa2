/*
 * Rules for links between cells. They convert a link's action flags to its single kind and back,
 * cut the reference out of a link text, parse it and advance it. A reference advances to the next
 * table, to the next row, or one step back in both column and row when it is a tag reference. The
 * helpers share no state. Number parsing and stepping stop at int's limits instead of wrapping.
 */
#include "CellLinkRules.h"

#include "CellRef.h"
#include "TaggedCells.h"

#include <climits>

namespace ql::kelmo {
namespace {

// An optional sign and the digits '0'..'9' only; nullopt for anything else or beyond int.
std::optional<long long> linkWholeNumber(std::string_view text, bool allowMinus)
{
    // Only '+' counts as a sign unless allowMinus is set, so "-12" gives -12 only then. A lone
    // sign leaves empty text and fails.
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
        // Checking after every digit keeps the value within long long. The lowest result is
        // -INT_MAX.
        if (value > INT_MAX)
            return std::nullopt;
    }
    return negative ? -value : value;
}

// Moves one step by the sign of step, held at INT_MAX or INT_MIN instead of overflowing.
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

TLinkKind LinkKindFromActions(const TLinkActions& a)
{
    // Later flags override earlier ones. Decrease beats Increase, Open with Increase gives
    // OpenIncrease, and Assign counts only when no other flag is set.
    TLinkKind kind = TLinkKind::None;
    if (a.Assign)
        kind = TLinkKind::Assign;
    if (a.Open)
        kind = TLinkKind::Open;
    if (a.Increase)
        kind = TLinkKind::Increase;
    if (a.Decrease)
        kind = TLinkKind::Decrease;
    if (a.Open && a.Increase)
        kind = TLinkKind::OpenIncrease;
    if (a.Open && a.Decrease)
        kind = TLinkKind::OpenDecrease;
    return kind;
}

TLinkActions ActionsFromLinkKind(TLinkKind kind)
{
    // Only Open, Increase and Decrease are set from the kind.
    TLinkActions a;
    a.Open = OpensLinkedCell(kind);
    a.Increase = kind == TLinkKind::Increase || kind == TLinkKind::OpenIncrease;
    a.Decrease = kind == TLinkKind::Decrease || kind == TLinkKind::OpenDecrease;
    return a;
}

bool OpensLinkedCell(TLinkKind kind)
{
    return kind == TLinkKind::Open || kind == TLinkKind::OpenIncrease || kind == TLinkKind::OpenDecrease;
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
    // The text before the first "::", or all of it when there is none.
    const size_t at = linkText.find("::");
    return AnsiString(at == std::string_view::npos ? linkText : linkText.substr(0, at));
}

void AdvanceReference(TCellReference& ref, TLinkAdvance advance)
{
    if (advance == TLinkAdvance::ByTable) {
        // A table that is no number counts as 0 and so becomes "1". INT_MAX stays as it is.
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
    // No sign is allowed here. " 3 " gives "Tag:3", while "1", "0" and "-3" give nothing.
    const std::optional<long long> n = linkWholeNumber(toAnsi(typed.trimmed()), false);
    if (!n || *n <= 1)
        return std::nullopt;
    return "Tag:" + std::to_string(*n);
}

bool HintIsTag(std::string_view hint)
{
    if (hint.size() < 4)
        return false;
    // The match ignores case: "TAG:5" and "tag:5" both count.
    AnsiString head(hint.substr(0, 4));
    for (char& ch : head)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return head == "tag:";
}

} // namespace ql::kelmo
