// The slot functions: opening, saving and emptying a slot, its password and edit lock, and the
// texts of its cells.
#include "AnsiText.h"
#include "BaseAccess.h"
#include "BaseFunctions.h"
#include "SystemKeys.h"

#include <algorithm>

namespace ql {

using namespace basefn;

namespace {

// Loads fn into base as an opener does: an enciphered base with the system key phrase first (a
// base under the edit lock, which keeps its edit password), then with pass.
bool loadForScript(const QString& fn, const AnsiString& pass, TArrayList& base)
{
    if (!IsEncryptedBase(fn))
        return LoadBase(fn, base, AnsiString());
    if (LoadBase(fn, base, systemKeyPhrase()))
        return true;
    if (!LoadBase(fn, base, pass))
        return false;
    base.Password = pass;
    return true;
}

// Every table the script counts is written, also one it never wrote to: the writer leaves out
// tables without a list, which would renumber the tables after it. Every entry of a list gets a
// record, so the attributes of cells past the count are stored too.
void coverCountedTables(TArrayList& base)
{
    for (int t = 0; t < std::min(base.TableCount, kTableSlots); ++t) {
        TCellListPtr& list = base.Lists[size_t(t)];
        if (!list)
            list = std::make_shared<TCellList>();
        TTableObj& table = base.Tables[size_t(t)];
        table.CellCount = std::max<int32_t>(table.CellCount, int32_t(list->size()));
    }
}

// Storage mode 2 stores texts at fixed widths: each text below the count is padded or cut to its
// column's length, the default length where the column has none (or fewer lengths than columns
// are set). A length below 1 fixes no width and leaves the text as it is.
void padFixedTexts(TArrayList& base)
{
    for (int t = 0; t < std::min(base.TableCount, kTableSlots); ++t) {
        TCellList& list = *base.Lists[size_t(t)];
        TTableObj& table = base.Tables[size_t(t)];
        const int32_t cols = std::max<int32_t>(table.ColCount, 1);
        const size_t cells = std::min(list.size(), size_t(std::max<int32_t>(table.CellCount, 0)));
        for (size_t i = 0; i < cells; ++i) {
            const size_t col = i % size_t(cols);
            int32_t width = base.DefaultFieldLength;
            if (col < table.FieldLengths.size()) {
                if (table.FieldLengths[col] < 1)
                    table.FieldLengths[col] = base.DefaultFieldLength;
                width = table.FieldLengths[col];
            }
            if (width >= 1)
                list[i].Text = PadText(list[i].Text, width);
        }
    }
}

} // namespace

ScriptValue openbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<int> n = slotNumber(call.integer("nomer"));
    if (!n)
        return {};
    BaseSlots& bases = host.BaseSlotsTable;
    // One base per slot: nothing of the one before (its password least of all) mixes into it.
    bases.Reset(*n);
    const bool loaded = loadForScript(fromAnsi(call.text("fn")), call.text("pass"), bases[*n]);
    // A base under the edit lock that could not be read whole leaves nothing readable behind.
    if (!loaded && bases[*n].ReadOnlyLock)
        bases.Reset(*n);
    ownSharedFormats(bases[*n]);
    bases.SlotLocked(*n) = bases[*n].ReadOnlyLock;
    bases.SlotLoaded(*n) = loaded ? 1 : 0;
    return ScriptValue::boolean(loaded);
}

ScriptValue savebaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    TArrayList* base = slotBase(host, call.integer("nomer"), true);
    if (!base)
        return {};
    // A base without a table reads back as damaged: the file on disk is better kept.
    if (base->TableCount < 1)
        return ScriptValue::boolean(false);
    coverCountedTables(*base);
    if (base->StorageMode == TStorageMode::SharedFormats)
        for (int t = 0; t < std::min(base->TableCount, kTableSlots); ++t)
            ShareEqualFormats(*base->Lists[size_t(t)], base->Tables[size_t(t)].CellCount);
    if (base->StorageMode == TStorageMode::FixedLength)
        padFixedTexts(*base);
    const bool saved = SaveBaseFile(fromAnsi(call.text("fn")), *base, call.boolean("Idx")).ok();
    ownSharedFormats(*base);
    return ScriptValue::boolean(saved);
}

ScriptValue newbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<int> n = slotNumber(call.integer("nomer"));
    if (!n)
        return {};
    host.BaseSlotsTable.Reset(*n);
    return ScriptValue::boolean(true);
}

ScriptValue setpassbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<int> n = slotNumber(call.integer("nomer"));
    if (!n)
        return {};
    BaseSlots& bases = host.BaseSlotsTable;
    const std::string pass = call.text("pass");
    if (bases.SlotLocked(*n)) {
        if (pass == bases[*n].Password)
            bases.SlotLocked(*n) = 0;
    } else {
        bases[*n].Password = pass;
    }
    return {};
}

ScriptValue ispassbaseFunction(TFormCompileAndRun&, ScriptCall& call)
{
    return ScriptValue::boolean(IsEncryptedBase(fromAnsi(call.text("fn"))));
}

ScriptValue writebaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<CellPlace> at
        = cellPlace(host, call.integer("nomer"), call.integer("ntable"), call.integer("X"), call.integer("Y"), true);
    if (!at)
        return {};
    SetCellText(at->list(), at->col, at->row, call.text("str"), at->tableObj().ColCount);
    return ScriptValue::boolean(true);
}

ScriptValue readbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<CellPlace> at
        = cellPlace(host, call.integer("nomer"), call.integer("ntable"), call.integer("X"), call.integer("Y"), false);
    if (!at)
        return {};
    const TCellListPtr& list = at->list();
    if (!list)
        return ScriptValue::text({});
    if (size_t(at->index) >= list->size())
        return {}; // past the end of the list
    return ScriptValue::text(GetCellTextAt(list, at->index));
}

ScriptValue findbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<CellPlace> at
        = cellPlace(host, call.integer("nomer"), call.integer("ntable"), call.integer("X"), call.integer("Y"), false);
    if (!at)
        return {};
    int col = 0;
    int row = 0;
    if (!FindCellContaining(at->list(), call.text("str"), at->col, at->row, at->tableObj().ColCount, col, row)) {
        col = 0;
        row = 0;
    }
    return integerArray({ col, row });
}

} // namespace ql
