/*
 * Turns a numeric edit of a linked cell into a new value for the cell it links to. EditChange
 * measures the edit, and LinkedValueAfterEdit applies it to the linked text.
 * ApplyNumericChangeRule runs the whole rule: it parses the link, sets the link's password
 * context, reads the linked cell, then writes back through WriteLinkedValue.
 */
#include "NumericChange.h"

#include "CellRef.h"
#include "LinkedBaseCache.h"
#include "NumberFormat.h"

namespace ql::kelmo {
namespace {

std::optional<double> numberOf(std::string_view text)
{
    return strToFloat(fromAnsi(text));
}

bool addsChange(TLinkKind kind)
{
    return kind == TLinkKind::Increase || kind == TLinkKind::OpenIncrease;
}

bool subtractsChange(TLinkKind kind)
{
    return kind == TLinkKind::Decrease || kind == TLinkKind::OpenDecrease;
}

} // namespace

std::optional<double> EditChange(std::string_view editStartText, std::string_view newText)
{
    const std::optional<double> now = numberOf(newText);
    if (!now)
        return std::nullopt;
    const std::optional<double> before = numberOf(editStartText);
    // For example, "3" edited to "5" gives 2, and "abc" edited to "5" gives 0, which writes
    // nothing.
    return before ? *now - *before : 0.0;
}

std::optional<AnsiString> LinkedValueAfterEdit(
    TLinkKind kind, std::string_view editStartText, std::string_view newText, std::string_view linkedText)
{
    if (!addsChange(kind) && !subtractsChange(kind))
        return std::nullopt;
    const std::optional<double> change = EditChange(editStartText, newText);
    if (!change || *change == 0.0)
        return std::nullopt;
    const double linked = numberOf(linkedText).value_or(0.0);
    // For example, Decrease with "10" edited to "7" gives a change of -3, and a linked "20"
    // becomes 20 - (-3) = 23.
    const double value = addsChange(kind) ? linked + *change : linked - *change;
    return toAnsi(floatToStr(value));
}

NumericChangeResult ApplyNumericChangeRule(ILinkedCellHost* host, TLinkKind kind, std::string_view linkText,
    std::string_view editStartText, std::string_view newText)
{
    NumericChangeResult result;
    if (kind == TLinkKind::None || kind == TLinkKind::Open || !numberOf(newText))
        return result;
    // Set before the change is checked, so Assign marks the linked change without writing
    // anything.
    result.linkedChanged = true;
    const std::optional<double> change = EditChange(editStartText, newText);
    if ((!addsChange(kind) && !subtractsChange(kind)) || !change || *change == 0.0)
        return result;
    AnsiString base;
    AnsiString table;
    int col = 0;
    int row = 0;
    // An unparsable link returns with no outcome and an empty base.
    if (ParseCellRef(linkText, 1, base, table, col, row) < 1)
        return result; // no reference: nothing to change
    result.base = base;
    // Lives until the return, so both the read and the write below (including the write password)
    // use the link's password.
    const ScopedPasswordContext context(ExtractLinkPassword(linkText));
    const LinkedRead linked = ReadLinkedValue(host, base, table, col, row);
    if (!linked.found()) {
        // A failed read is reported as a write outcome, though no write is attempted.
        result.outcome = LinkedWriteOutcome::failed(linked.status == LinkedReadStatus::NeedsPassword
                ? LinkedWriteReason::NeedsPassword
                : LinkedWriteReason::NotFound);
        return result;
    }
    if (const std::optional<AnsiString> value = LinkedValueAfterEdit(kind, editStartText, newText, linked.text)) {
        result.outcome = WriteLinkedValue(host, base, table, col, row, *value);
        // True only when WriteLinkedValue reports success.
        result.written = result.outcome->ok();
    }
    return result;
}

} // namespace ql::kelmo
