#include "LinkedCells.h"

#include "FormulaPreprocess.h"
#include "LinkedBaseCache.h"
#include "QuickCell.h"
#include "SystemKeys.h"
#include "TaggedCells.h"
#include "XLSheet.h"

#include <algorithm>
#include <cstdlib>

namespace ql::kelmo {
namespace {

// A table index that names a stored table of base; -1 otherwise.
int checkedTable(const TArrayList& base, int t)
{
    return (t >= 0 && t < base.TableCount && t < kTableSlots) ? t : -1;
}

int documentTable(ILinkedCellHost& host, std::string_view table)
{
    return checkedTable(host.Document(), host.FindTabIndex(table));
}

bool insideSheet(const TXLCustomSheet& sheet, int col, int row)
{
    return col >= -sheet.TitleCols() && col < sheet.ColCount() && row >= -sheet.TitleRows() && row < sheet.RowCount();
}

// The cell of the host's shown sheet a reference names: a direct one as it is, a tag one where
// the tag is, filled or not.
bool sheetTarget(ILinkedCellHost& host, int col, int row, int& atCol, int& atRow)
{
    TXLSheet& sheet = host.ShownSheet();
    if (IsTagReference(col, row))
        return FindTaggedCellInSheet(sheet, host.Document(), host.ShownTableIndex(), col, atCol, atRow);
    atCol = col;
    atRow = row;
    return insideSheet(sheet, col, row);
}

// The stored cell a reference names inside table t's stored cells.
bool tableTarget(const TArrayList& base, int t, int col, int row, int& atCol, int& atRow)
{
    const TTableObj& table = base.Tables[size_t(t)];
    const TCellListPtr& list = base.Lists[size_t(t)];
    if (IsTagReference(col, row))
        return FindTaggedCellInTable(list, table.ColCount, table.RowCount, col, atCol, atRow);
    // Outside the table's columns the entry would be a cell of another row.
    if (col < 0 || row < 0 || col >= table.ColCount || row >= table.RowCount)
        return false;
    atCol = col;
    atRow = row;
    return true;
}

LinkedRead found(AnsiString text)
{
    return { std::move(text), LinkedReadStatus::Found };
}

LinkedRead notFound()
{
    return { {}, LinkedReadStatus::NotFound };
}

LinkedRead readSheet(ILinkedCellHost& host, int col, int row)
{
    TXLSheet& sheet = host.ShownSheet();
    int c = 0;
    int r = 0;
    if (!sheetTarget(host, col, row, c, r))
        return notFound();
    // A cell the table has not handed to the sheet yet would read empty.
    sheet.FillCell(c, r);
    TXLCell* cell = sheet.FindCell(c, r);
    return found(cell ? cell->GetAsString() : AnsiString());
}

LinkedRead readTable(const TArrayList& base, int t, int col, int row)
{
    int c = 0;
    int r = 0;
    if (!tableTarget(base, t, col, row, c, r))
        return notFound();
    return found(GetCellText(base.Lists[size_t(t)], c, r, base.Tables[size_t(t)].ColCount));
}

LinkedRead readOtherBase(const QString& fileName, std::string_view table, int col, int row)
{
    const bool enciphered = IsEncryptedBase(fileName);
    if (!IsTagReference(col, row) && PasswordContext().empty()) {
        if (enciphered)
            return { {}, LinkedReadStatus::NeedsPassword };
        AnsiString text;
        std::unique_ptr<TGridObj> obj;
        if (QuickReadCell(fileName, table, AnsiString(), col, row, text, obj, false))
            return found(std::move(text));
        // No such cell, or one the index does not reach: the whole base tells which.
    }
    const TArrayList* base = CachedLinkedBase(fileName);
    if (!base)
        return enciphered ? LinkedRead { {}, LinkedReadStatus::NeedsPassword } : notFound();
    const int t = checkedTable(*base, FindTableIndex(*base, table));
    if (t < 0)
        return notFound();
    return readTable(*base, t, col, row);
}

// The password that opens fileName for writing under the current context: for a base under
// the edit lock that the cache opened, the system key phrase when the context is its edit
// password.
AnsiString writePassword(const QString& resolved)
{
    const TLinkedBaseCache& cache = LinkedBaseCache();
    if (cache.UnderEditLock && cache.Readable && cache.Context == PasswordContext()
        && cache.FileName.compare(resolved, Qt::CaseInsensitive) == 0)
        return systemKeyPhrase();
    return PasswordContext();
}

void writeSheetCell(TXLSheet& sheet, int col, int row, std::string_view value)
{
    // Filled first, so that a later fill does not put the table's old text over the value.
    sheet.FillCell(col, row);
    if (TXLCell* cell = sheet.GetCell(col, row))
        cell->SetAsString(AnsiString(value));
}

} // namespace

QString ResolveLinkedBase(const ILinkedCellHost* host, std::string_view base)
{
    return ResolveBaseFileBeside(fromAnsi(base), host ? host->LinkFolder() : QString());
}

LinkedRead ReadLinkedValue(ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row)
{
    if (!base.empty()) {
        const QString file = ResolveLinkedBase(host, base);
        if (file.isEmpty())
            return notFound();
        return readOtherBase(file, table, col, row);
    }
    if (!host)
        return notFound();
    if (table.empty())
        return readSheet(*host, col, row);
    const int t = documentTable(*host, table);
    if (t < 0)
        return notFound();
    return readTable(host->Document(), t, col, row);
}

AnsiString LinkedValueOrError(const LinkedRead& read, std::string_view reference)
{
    if (read.found())
        return read.text;
    const FormulaRefusalKind kind = read.status == LinkedReadStatus::NeedsPassword ? FormulaRefusalKind::NeedsPassword
                                                                                 : FormulaRefusalKind::NotFound;
    return FormulaRefusalText({ kind, AnsiString(reference) });
}

LinkedWriteOutcome WriteLinkedValue(
    ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row, std::string_view value)
{
    if (!base.empty()) {
        if (IsTagReference(col, row))
            return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
        const QString resolved = ResolveLinkedBase(host, base);
        if (resolved.isEmpty())
            return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
        // Read first: what the context cannot read, it does not write either.
        const LinkedRead now = readOtherBase(resolved, table, col, row);
        if (now.status == LinkedReadStatus::NeedsPassword)
            return LinkedWriteOutcome::failed(LinkedWriteReason::NeedsPassword);
        if (!now.found())
            return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
        if (host && !host->MayWriteOtherBase(resolved))
            return LinkedWriteOutcome::failed(LinkedWriteReason::Refused);
        BaseFileOutcome why;
        const bool ok = QuickWriteCell(resolved, table, writePassword(resolved), col, row, value, nullptr, &why);
        // The cache would go on serving the old value.
        ForgetCachedBase(resolved);
        if (ok)
            return LinkedWriteOutcome::done();
        return LinkedWriteOutcome::failed(LinkedWriteReason::Failed, why.SysError, BaseFileMessage(why, resolved));
    }
    if (!host)
        return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
    if (!table.empty()) {
        const int t = documentTable(*host, table);
        if (t < 0)
            // An unknown table of this document: nothing.
            return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
        TArrayList& doc = host->Document();
        int c = 0;
        int r = 0;
        if (!tableTarget(doc, t, col, row, c, r))
            return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
        TTableObj& stored = doc.Tables[size_t(t)];
        SetCell(doc.Lists[size_t(t)], c, r, nullptr, value, stored.ColCount);
        // The writer stores CellCount cells: a cell beyond them would be lost on saving.
        stored.CellCount = std::max<int32_t>(stored.CellCount, c + r * stored.ColCount + 1);
        if (t == host->ShownTableIndex()) {
            // The sheet stores its filled cells back into the table: it must hold the value too.
            TXLSheet& sheet = host->ShownSheet();
            if (TXLCell* cell = sheet.FindCell(c, r); cell && cell->Filled())
                cell->SetAsString(AnsiString(value));
        }
        host->MarkModified();
        return LinkedWriteOutcome::done();
    }
    int c = 0;
    int r = 0;
    if (!sheetTarget(*host, col, row, c, r))
        return LinkedWriteOutcome::failed(LinkedWriteReason::NotFound);
    writeSheetCell(host->ShownSheet(), c, r, value);
    host->MarkModified();
    return LinkedWriteOutcome::done();
}

} // namespace ql::kelmo
