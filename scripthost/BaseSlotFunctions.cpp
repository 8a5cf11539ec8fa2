// The slot functions: opening, saving and emptying a slot, its password and edit lock, and the
// texts of its cells.
#include "AnsiText.h"
#include "BaseAccess.h"
#include "BaseFunctions.h"
#include "BaseOpen.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace ql {

using namespace basefn;

namespace {

// How much of a file's start tells whether it is text.
constexpr size_t kTextProbe = 4096;

// A file that reads as text (UTF-8, or Windows-1251 over a long enough stretch, with no control
// characters but line breaks and tabs) is no enciphered base: a cipher's bytes would not keep to
// that. Files shorter than the smallest base are no base either way.
bool looksLikeText(const QString& fn)
{
    QFile file(fn);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(kTextProbe);
    if (head.isEmpty())
        return false;
    bool ascii = true;
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f')
            return false;
        if (b == 0x7F)
            return false;
        ascii = ascii && b < 0x80;
    }
    if (ascii)
        return true;
    // A sequence cut off at the probe's end waits in the decoder and is no error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(head);
    Q_UNUSED(decoded);
    if (!utf8.hasError())
        return true;
    // Windows-1251 leaves one byte undefined; any stretch of bytes could be that text, so only a
    // long one counts.
    return head.size() >= 512 && !head.contains('\x98');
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

// Whether a cell of the counted tables holds a format or a merged range that the writer leaves
// out while the base's formatting flag is off. The default format (what setbase gives a cell
// that had none) and one of nothing but zeros set nothing that a reader would not give again.
bool holdsFormats(const TArrayList& base)
{
    const TFormating none;
    const TFormating plain = TFormating::Default();
    for (int t = 0; t < std::min(base.TableCount, kTableSlots); ++t) {
        const TCellListPtr& list = base.Lists[size_t(t)];
        if (!list)
            continue;
        const size_t cells = std::min(list->size(), size_t(std::max<int32_t>(base.Tables[size_t(t)].CellCount, 0)));
        for (size_t i = 0; i < cells; ++i) {
            const TGridObj* obj = (*list)[i].Object.get();
            if (!obj)
                continue;
            const TMergeRect& m = obj->MergeRect;
            if (m.Left >= 0 && m.Top >= 0 && (m.Right > m.Left + 1 || m.Bottom > m.Top + 1))
                return true;
            if (obj->Formating && !SameFormat(*obj->Formating, none) && !SameFormat(*obj->Formating, plain))
                return true;
        }
    }
    return false;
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
    const QString fn = fromAnsi(call.text("fn"));
    const BaseFileOutcome outcome = OpenBase(fn, bases[*n], call.text("pass"));
    const bool loaded = outcome.ok();
    if (!loaded)
        host.ScriptWarning(baseFailure(outcome, fn));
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
    if (base->TableCount < 1) {
        host.ScriptWarning("the base in the slot has no table; the file is not written");
        return ScriptValue::boolean(false);
    }
    coverCountedTables(*base);
    if (base->StorageMode == TStorageMode::SharedFormats)
        for (int t = 0; t < std::min(base->TableCount, kTableSlots); ++t)
            ShareEqualFormats(*base->Lists[size_t(t)], base->Tables[size_t(t)].CellCount);
    if (base->StorageMode == TStorageMode::FixedLength)
        padFixedTexts(*base);
    // The flag decides, as the file format has it; the script learns what it cost.
    const bool formatsLeftOut = !base->WithFormatting && holdsFormats(*base);
    const QString fn = fromAnsi(call.text("fn"));
    const BaseFileOutcome saved = SaveBaseFile(fn, *base, call.boolean("Idx"));
    ownSharedFormats(*base);
    if (!saved) {
        host.ScriptWarning(baseFailure(saved, fn));
    } else if (formatsLeftOut) {
        const std::string n = std::to_string(call.integer("nomer"));
        host.ScriptWarning("the base of slot " + n
            + " was saved without the formats of its cells (colours, fonts, alignment, borders, merged "
              "ranges): its formatting flag (WithFormatting) is off; tablebase("
            + n + ", 0, 0, 13, true) turns it on before savebase");
    }
    return ScriptValue::boolean(saved.ok());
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
        else
            host.ScriptWarning("the password does not unlock the base in slot " + std::to_string(*n));
    } else {
        bases[*n].Password = pass;
    }
    return {};
}

ScriptValue ispassbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    // A cipher's bytes cannot be told from random ones without the key: what is too short to be
    // a base or reads as text is none, anything else unreadable as a plain base may be one.
    const QString fn = fromAnsi(call.text("fn"));
    const BaseFileOutcome probe = ProbeBaseFile(fn);
    if (probe.What == BaseFileReason::PasswordNeeded && !looksLikeText(fn))
        return ScriptValue::boolean(true);
    if (!probe.ok())
        host.ScriptWarning((probe.What == BaseFileReason::PasswordNeeded || probe.What == BaseFileReason::Damaged)
                    && looksLikeText(fn)
                ? "'" + call.text("fn") + "' is a text file, no base"
                : baseFailure(probe, fn));
    return ScriptValue::boolean(false);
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
