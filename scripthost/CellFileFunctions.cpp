// The base functions without a slot: single cells of base files, and the parts of a text that
// names a cell.
#include "AnsiText.h"
#include "BaseAccess.h"
#include "BaseFunctions.h"
#include "CellRef.h"
#include "QuickCell.h"

#include <algorithm>
#include <limits>

namespace ql {

namespace {

// Parts of a reference and of a numbered text that retindex gives.
enum class TextPart : int64_t {
    // Codes 1 and 2 split a text that begins with digits; 3 to 6 read the parts of a cell
    // reference.
    LeadingDigits = 1,
    AfterDigits = 2,
    BaseName = 3,
    Table = 4,
    Column = 5,
    Row = 6,
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

ScriptValue referencePart(const std::string& text, int64_t code)
{
    AnsiString base;
    AnsiString table;
    int col = 0;
    int row = 0;
    // The parse result is not checked: parts it did not find stay empty or 0.
    ParseCellRef(text, 1, base, table, col, row);
    switch (TextPart(code)) {
    case TextPart::BaseName:
        return ScriptValue::text(base);
    case TextPart::Table:
        return ScriptValue::text(table);
    case TextPart::Column:
        return ScriptValue::integer(col);
    case TextPart::Row:
        return ScriptValue::integer(row);
    default:
        // Codes above 6 answer an empty text.
        return ScriptValue::text({});
    }
}

ScriptValue numberedPart(const std::string& text, int64_t code)
{
    // retindex never passes an empty text, so front() has a character; a text not starting with a
    // digit, or a code of 0 or less, gives an empty text.
    if (!isDigit(text.front()) || (code != 1 && code != 2))
        return ScriptValue::text({});
    // For 12ab there are 2 digits, so code 1 gives 12 and code 2 gives ab; 123 with code 2 gives
    // an empty text.
    const size_t digits = size_t(std::find_if_not(text.begin(), text.end(), isDigit) - text.begin());
    if (TextPart(code) == TextPart::LeadingDigits)
        return ScriptValue::text(text.substr(0, digits));
    return ScriptValue::text(text.substr(digits));
}

bool validPosition(ScriptCall& call)
{
    const int64_t x = call.integer("X");
    const int64_t y = call.integer("Y");
    // Both must fit an int, as the callers cast them to int for the quick read and write.
    return x >= 0 && y >= 0 && x <= std::numeric_limits<int>::max() && y <= std::numeric_limits<int>::max();
}

// Why a quick read or write of a cell of a base file failed.
void warnCellFile(ScriptCall& call, const char* fileParam, const char* passParam, const char* verb)
{
    // The file is probed to choose the reason: a file-level failure other than a needed password,
    // or a needed password when none was given, is reported as the probe found it; anything else
    // names the cell, table and file.
    const QString fn = fromAnsi(call.text(fileParam));
    const BaseFileOutcome probe = ProbeBaseFile(fn);
    std::string reason;
    if (!probe.ok() && probe.What != BaseFileReason::PasswordNeeded)
        reason = basefn::baseFailure(probe, fn);
    else if (probe.What == BaseFileReason::PasswordNeeded && call.text(passParam).empty())
        reason = basefn::baseFailure(probe, fn);
    else
        reason = std::string("the cell (") + std::to_string(call.integer("X")) + ", "
            + std::to_string(call.integer("Y")) + ") of table '" + call.text("Table") + "' of '" + call.text(fileParam)
            + "' could not be " + verb + " (no such table or cell, or a wrong password)";
    WarnScript(reason);
}

} // namespace

ScriptValue retindexFunction(TFormCompileAndRun&, ScriptCall& call)
{
    const std::string text = call.text("Param1");
    const int64_t code = call.integer("Param2");
    if (text.empty())
        return ScriptValue::text({});
    // Codes above 2 read a reference and the rest split numbered text, so codes below 1 answer an
    // empty text.
    return code > 2 ? referencePart(text, code) : numberedPart(text, code);
}

ScriptValue quickreaddbFunction(TFormCompileAndRun&, ScriptCall& call)
{
    if (!validPosition(call)) {
        WarnScript("a cell's column and row are numbers from 0");
        return {};
    }
    AnsiString text;
    std::unique_ptr<TGridObj> none;
    if (!QuickReadCell(fromAnsi(call.text("FN")), call.text("Table"), call.text("passwrd"), int(call.integer("X")),
            int(call.integer("Y")), text, none, false)) {
        warnCellFile(call, "FN", "passwrd", "read");
        return {};
    }
    // Line breaks as readbase gives them, whether the index or the whole base was read.
    return ScriptValue::text(LFToCRLF(RemoveCR(text)));
}

ScriptValue quickwritedbFunction(TFormCompileAndRun&, ScriptCall& call)
{
    if (!validPosition(call)) {
        WarnScript("a cell's column and row are numbers from 0");
        return {};
    }
    const bool written = QuickWriteCell(fromAnsi(call.text("FN")), call.text("Table"), call.text("Passwrd"),
        int(call.integer("X")), int(call.integer("Y")), call.text("Data"), nullptr);
    if (!written)
        warnCellFile(call, "FN", "Passwrd", "written");
    // Answers false after the warning, so the script can test the result.
    return ScriptValue::boolean(written);
}

} // namespace ql
