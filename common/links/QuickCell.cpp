// Quick access to single cells of a base file through its index file.
#include "QuickCell.h"
#include "Log.h"

#include "BaseFileParts.h"
#include "Maps.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace ql {
namespace {

// Bounds-checked reads from a file's bytes; the index and the base both come from disk.
struct Bytes {
    std::string_view b;

    bool has(uint64_t at, uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
    std::optional<int32_t> i32(uint64_t at) const
    {
        if (!has(at, 4))
            return std::nullopt;
        int32_t v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
    // A non-negative int32 (offsets, lengths, counts).
    std::optional<uint64_t> u31(uint64_t at) const
    {
        const auto v = i32(at);
        if (!v || *v < 0)
            return std::nullopt;
        return uint64_t(*v);
    }
};

struct IndexTable {
    std::string_view name;
    int32_t cellCount = 0;
    int32_t colCount = 1; // as stored; the base file stores the same number
    uint64_t block = 0; // where the table's record offsets start; its text entries follow them

    int32_t columns() const { return std::max(colCount, 1); } // as the reader takes it
    uint64_t recordAt(uint64_t i) const { return block + 4 * i; }
    uint64_t textAt(uint64_t i) const { return block + 4 * uint64_t(cellCount) + 8 * i; }
};

// The index's header, checked to account for the index file's exact size.
struct IndexInfo {
    std::unique_ptr<TArrayList> layout; // header fields, and table names and counts for the lookup
    std::vector<IndexTable> tables;
};

std::optional<IndexInfo> readIndex(std::string_view bytes)
{
    const Bytes ix { bytes };
    if (!ix.has(0, 3))
        return std::nullopt;
    IndexInfo info;
    info.layout = std::make_unique<TArrayList>();
    TArrayList& l = *info.layout;
    l.StorageMode = TStorageMode(uint8_t(bytes[0]));
    l.WithFormatting = uint8_t(bytes[1]);
    l.TableCount = uint8_t(bytes[2]);
    uint64_t at = 3;
    for (int t = 0; t < l.TableCount; ++t) {
        const auto nameLength = ix.u31(at);
        if (!nameLength || !ix.has(at + 4, *nameLength))
            return std::nullopt;
        const std::string_view name = bytes.substr(size_t(at + 4), size_t(*nameLength));
        l.Tables[size_t(t)].Name.assign(name);
        at += 4 + *nameLength;
        const auto cells = ix.u31(at);
        const auto cols = ix.i32(at + 4);
        if (!cells || !cols)
            return std::nullopt;
        l.Tables[size_t(t)].CellCount = int32_t(*cells);
        l.Tables[size_t(t)].ColCount = std::max(*cols, 1);
        info.tables.push_back({ name, int32_t(*cells), *cols, 0 });
        at += 8;
    }
    if (l.StorageMode == TStorageMode::FixedLength) {
        int32_t* lengths[] = { &l.FontNameLength, &l.FormatLength, &l.FormulaLength, &l.HintLength, &l.LinkLength };
        for (int32_t* length : lengths) {
            const auto v = ix.u31(at);
            if (!v)
                return std::nullopt;
            *length = int32_t(*v);
            at += 4;
        }
    }
    for (IndexTable& t : info.tables) {
        t.block = at;
        at += 12 * uint64_t(t.cellCount);
    }
    if (at != bytes.size())
        return std::nullopt;
    return info;
}

// The base's header when the base is plain and agrees with the index: the same storage
// mode, formatting flag, stored table count and fixed widths. The index's layout then
// takes the base's default field length, which the index does not hold.
std::optional<BaseFileHead> headerAgrees(std::string_view base, TArrayList& l)
{
    const std::optional<BaseFileHead> head = ReadBaseFileHead(base); // an enciphered base shows no marker
    if (!head || head->StorageMode != l.StorageMode || head->TableCount != l.TableCount
        || head->WithFormatting != l.WithFormatting)
        return std::nullopt;
    if (l.StorageMode == TStorageMode::FixedLength) {
        const int32_t expected[] = { l.FontNameLength, l.FormatLength, l.FormulaLength, l.HintLength, l.LinkLength };
        if (!std::equal(std::begin(expected), std::end(expected), head->Lengths + 1))
            return std::nullopt;
        l.DefaultFieldLength = head->Lengths[0];
    }
    return head;
}

// A table of the base that its index describes, checked as a whole: where its texts lie,
// and whether its text blob holds more texts than cells (which loading the base shows).
struct CheckedTable {
    uint64_t blobStart = 0;
    bool surplus = false;
};

// The table record at `at` must be the one the index lists: the same column count as
// stored, cell count and name.
std::optional<TableRecordHead> matchingRecord(
    std::string_view base, uint64_t at, const TArrayList& l, const IndexTable& entry)
{
    std::optional<TableRecordHead> head = ReadTableRecordHead(base, at, l);
    if (!head || head->StoredColCount != entry.colCount || head->Table.CellCount != entry.cellCount
        || head->Table.Name != entry.name)
        return std::nullopt;
    return head;
}

// The table's entries as a whole. Record offsets: the first where the table's records
// start, each after the one before, the last one's record ending where the text blob starts;
// with records, every record parsed, each ending where the next begins. Text entries: the
// first where the blob starts, each right after the text before it and its CR LF, each text
// ending at the blob's own CR (so holding none); the data blocks after the blob end at the
// file's end or at the next table record.
std::optional<CheckedTable> checkEntries(std::string_view index, const IndexTable& entry, std::string_view base,
    const TableRecordHead& head, const TArrayList& l, bool records)
{
    const Bytes ix { index };
    const uint64_t n = uint64_t(entry.cellCount);
    uint64_t blobStart = head.Records;
    if (n > 0) {
        uint64_t previous = 0;
        for (uint64_t i = 0; i < n; ++i) {
            const auto at = ix.u31(entry.recordAt(i));
            if (!at || (i == 0 ? *at != head.Records : *at <= previous))
                return std::nullopt;
            previous = *at;
        }
        const int64_t last = CellRecordLength(base.substr(size_t(std::min<uint64_t>(previous, base.size()))), l);
        if (last <= 0)
            return std::nullopt;
        blobStart = previous + uint64_t(last);
        if (records) {
            const std::optional<uint64_t> end = WalkCellRecords(base, head.Records, entry.cellCount, l,
                [&ix, &entry](int32_t i, uint64_t at) { return ix.u31(entry.recordAt(uint64_t(i))) == at; });
            if (end != blobStart)
                return std::nullopt;
        }
    }
    const uint64_t blobEnd = blobStart + uint64_t(head.Table.TextLength);
    if (blobEnd > base.size())
        return std::nullopt;
    uint64_t at = blobStart;
    for (uint64_t i = 0; i < n; ++i) {
        const auto text = ix.u31(entry.textAt(i));
        const auto length = ix.u31(entry.textAt(i) + 4);
        if (text != at || !length || at + *length + 2 > blobEnd)
            return std::nullopt;
        const void* cr = std::memchr(base.data() + at, '\r', size_t(blobEnd - at));
        if (cr != base.data() + at + *length || base[size_t(at + *length + 1)] != '\n')
            return std::nullopt;
        at += *length + 2;
    }
    const std::optional<uint64_t> end = SkipDataBlocks(base, blobEnd, entry.cellCount);
    if (!end || (*end != base.size() && base.substr(size_t(*end), 8) != "ZRD Read"))
        return std::nullopt;
    return CheckedTable { blobStart, at < blobEnd };
}

// Table t as the index and the base agree on it, or none. The tables before it are found
// through the base's own chain of records: each must be the one the index lists, and the
// next one must start right after its data blocks.
std::optional<CheckedTable> checkTable(std::string_view index, const IndexInfo& info, int t, std::string_view base,
    const BaseFileHead& baseHead, bool records)
{
    const Bytes ix { index };
    const TArrayList& l = *info.layout;
    uint64_t at = baseHead.FirstTable;
    for (int k = 0; k < t; ++k) {
        const IndexTable& entry = info.tables[size_t(k)];
        const std::optional<TableRecordHead> head = matchingRecord(base, at, l, entry);
        if (!head)
            return std::nullopt;
        const auto blob = entry.cellCount > 0 ? ix.u31(entry.textAt(0)) : std::optional<uint64_t>(head->Records);
        if (!blob || *blob < head->Records)
            return std::nullopt;
        const auto next = SkipDataBlocks(base, *blob + uint64_t(head->Table.TextLength), entry.cellCount);
        if (!next)
            return std::nullopt;
        at = *next;
    }
    const IndexTable& entry = info.tables[size_t(t)];
    const std::optional<TableRecordHead> head = matchingRecord(base, at, l, entry);
    if (!head)
        return std::nullopt;
    return checkEntries(index, entry, base, *head, l, records);
}

// Where one cell lies in the base, read from an index whose table has been checked.
struct CellPlace {
    uint64_t record = 0;
    uint64_t recordLength = 0;
    uint64_t text = 0;
    uint64_t textLength = 0;
};

CellPlace placeOf(std::string_view index, const IndexTable& entry, const CheckedTable& table, uint64_t i)
{
    const Bytes ix { index };
    const uint64_t record = *ix.u31(entry.recordAt(i));
    const uint64_t next = i + 1 < uint64_t(entry.cellCount) ? *ix.u31(entry.recordAt(i + 1)) : table.blobStart;
    return { record, next - record, *ix.u31(entry.textAt(i)), *ix.u31(entry.textAt(i) + 4) };
}

std::string_view viewOf(const TMapFile& file)
{
    return { reinterpret_cast<const char*>(file.View()), size_t(file.Size()) };
}

// The entry of (col, row), or -1 when it lies outside the table's stored cells.
int64_t entryOf(int col, int row, int32_t colCount, int32_t cellCount)
{
    const int64_t i = int64_t(col) + int64_t(row) * colCount;
    return i >= 0 && i < cellCount ? i : -1;
}

// An index and its base, opened together (both locked), with the table asked for checked.
struct CheckedPair {
    std::unique_ptr<TMapFile> indexFile;
    std::unique_ptr<TMapFile> baseFile;
    std::string_view index;
    std::string_view base;
    std::optional<IndexInfo> info;
    const IndexTable* entry = nullptr;
    CheckedTable table;
};

// With records, every cell record of the table is checked too: for reading or writing a
// cell's attributes; the texts need only the text entries.
std::optional<CheckedPair> openChecked(
    const QString& fileName, std::string_view table, int32_t baseMode, bool needMode2, bool records)
{
    const QString indexName = IndexFileName(fileName);
    if (FileSizeOf(indexName) < 3 || FileSizeOf(fileName) < 1)
        return std::nullopt;
    CheckedPair p;
    p.indexFile = std::make_unique<TMapFile>(indexName, TMapFile::fmOpenRead, -1);
    if (p.indexFile->FileHandle() < 0 || !p.indexFile->View())
        return std::nullopt;
    p.index = viewOf(*p.indexFile);
    p.info = readIndex(p.index);
    if (!p.info || (needMode2 && p.info->layout->StorageMode != TStorageMode::FixedLength))
        return std::nullopt;
    TArrayList& l = *p.info->layout;
    // A name the index lacks may belong to a table renamed since; the base decides.
    const int t = FindTableIndex(l, table);
    if (t < 0 || t >= l.TableCount)
        return std::nullopt;
    p.baseFile = std::make_unique<TMapFile>(fileName, baseMode, -1);
    if (p.baseFile->FileHandle() < 0 || !p.baseFile->View())
        return std::nullopt;
    p.base = viewOf(*p.baseFile);
    const std::optional<BaseFileHead> head = headerAgrees(p.base, l);
    if (!head)
        return std::nullopt;
    const std::optional<CheckedTable> checked = checkTable(p.index, *p.info, t, p.base, *head, records);
    if (!checked)
        return std::nullopt;
    p.entry = &p.info->tables[size_t(t)];
    p.table = *checked;
    return p;
}

enum class Fast { Done, Missing, Unusable };

// Through the index: Done with the text, Missing when the cell does not exist, Unusable
// when the index cannot be trusted for this base (or the loaded base may show more).
Fast readFast(const QString& fileName, std::string_view table, int col, int row, AnsiString& text,
    std::unique_ptr<TGridObj>& obj, bool wantObj)
{
    const std::optional<CheckedPair> p = openChecked(fileName, table, TMapFile::fmOpenRead, false, wantObj);
    if (!p)
        return Fast::Unusable;
    const IndexTable& entry = *p->entry;
    // A column beyond the table's would be a cell of another row.
    if (col < 0 || row < 0 || col >= entry.columns())
        return Fast::Missing;
    const int64_t i = entryOf(col, row, entry.columns(), entry.cellCount);
    if (i < 0)
        return p->table.surplus && int64_t(col) + int64_t(row) * entry.columns() >= 0 ? Fast::Unusable : Fast::Missing;
    const CellPlace place = placeOf(p->index, entry, p->table, uint64_t(i));
    const TArrayList& l = *p->info->layout;
    if (wantObj) {
        auto cell = std::make_unique<TGridObj>();
        if (ReadCellRecord(p->base.substr(size_t(place.record), size_t(place.recordLength)), l, *cell)
            != int64_t(place.recordLength))
            return Fast::Unusable;
        obj = std::move(cell);
    }
    std::string_view stored = p->base.substr(size_t(place.text), size_t(place.textLength));
    if (l.StorageMode == TStorageMode::FixedLength)
        stored = TrimPadding(stored);
    text.assign(stored);
    return Fast::Done;
}

bool readFull(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    AnsiString& text, std::unique_ptr<TGridObj>& obj, bool wantObj)
{
    auto base = std::make_unique<TArrayList>();
    bool found = false;
    if (LoadBase(fileName, *base, password)) {
        const int t = FindTableIndex(*base, table);
        if (t >= 0 && t < base->TableCount && base->Lists[size_t(t)]) {
            const TCellListPtr& list = base->Lists[size_t(t)];
            const int32_t cols = std::max(base->Tables[size_t(t)].ColCount, 1);
            const int64_t i = int64_t(col) + int64_t(row) * cols;
            if (col >= 0 && row >= 0 && col < cols && i < int64_t(list->size())) {
                found = true;
                text = GetCellTextAt(list, int(i));
                if (wantObj)
                    if (const TGridObj* cell = GetCellObjAt(list, int(i)))
                        obj = cell->Clone();
            }
        }
    }
    ClearBase(*base);
    return found;
}

// Fixed width of column col's texts in storage mode 2; 0 when the base gives none.
int32_t fieldLength(const TArrayList& base, const TTableObj& t, int col)
{
    const int32_t length = size_t(col) < t.FieldLengths.size() ? t.FieldLengths[size_t(col)] : 0;
    return length >= 1 ? length : std::max(base.DefaultFieldLength, 0);
}

// Calls visit(text, width) for every text below CellCount of every table whose column
// has a fixed width.
template <class Visit> void forEachFixedText(TArrayList& base, Visit&& visit)
{
    for (int t = 0; t < base.TableCount; ++t) {
        TCellList* list = base.Lists[size_t(t)].get();
        if (!list)
            continue;
        const TTableObj& table = base.Tables[size_t(t)];
        const int32_t cols = std::max(table.ColCount, 1);
        const size_t n = std::min(list->size(), size_t(std::max(table.CellCount, 0)));
        for (size_t i = 0; i < n; ++i) {
            const int32_t width = fieldLength(base, table, int(i % size_t(cols)));
            if (width >= 1)
                visit((*list)[i].Text, width);
        }
    }
}

// Texts of storage mode 2 go to the file at their column's width, as the editor stores
// them, so that later writes in place have room; the reader has trimmed them. A loaded
// base has no width beyond its file's size, but many cells of such a width would still
// blow a small file up to the square of its size: past a budget texts are only cut.
void padFixedTexts(TArrayList& base, uint64_t fileSize)
{
    const uint64_t budget = (uint64_t(64) << 20) + 4 * fileSize;
    uint64_t padded = 0;
    forEachFixedText(base, [&padded](const AnsiString& text, int32_t width) {
        padded += std::max<uint64_t>(text.size(), uint64_t(width)) + 2;
    });
    const bool pad = padded <= budget;
    forEachFixedText(base, [pad](AnsiString& text, int32_t width) {
        if (pad || text.size() > size_t(width))
            text = PadText(text, width);
    });
}

enum class Write { Done, Unusable };

Write writeFast(
    const QString& fileName, std::string_view table, int col, int row, std::string_view text, const TGridObj* obj)
{
    // Held exclusively from the checks to the write, so they stay true.
    const std::optional<CheckedPair> p = openChecked(fileName, table, TMapFile::fmOpenReadWrite, true, obj != nullptr);
    if (!p)
        return Write::Unusable;
    const IndexTable& entry = *p->entry;
    const int32_t cols = entry.columns();
    if (col < 0 || col >= cols || row < 0 || row >= entry.cellCount / cols)
        return Write::Unusable;
    const CellPlace place = placeOf(p->index, entry, p->table, uint64_t(col) + uint64_t(row) * uint64_t(cols));
    const TArrayList& l = *p->info->layout;

    const AnsiString plain = RemoveCR(text);
    if (TrimPadding(plain).size() > place.textLength)
        return Write::Unusable; // cutting it here would lose what the full way keeps
    std::string record;
    if (obj) {
        WriteCellRecord(l, *obj, obj->Formating.get(), record);
        if (record.size() != place.recordLength)
            return Write::Unusable;
    }
    if (!obj && text.empty())
        return Write::Done;
    TMapFile& baseFile = *p->baseFile;
    if (obj) {
        baseFile.Seek(int64_t(place.record), 0);
        baseFile.Write(record.data(), int64_t(record.size()));
    }
    if (!text.empty()) {
        const AnsiString fitted = PadText(plain, int(place.textLength));
        baseFile.Seek(int64_t(place.text), 0);
        baseFile.Write(fitted.data(), int64_t(fitted.size()));
    }
    baseFile.Flush();
    return Write::Done;
}

BaseFileOutcome writeFull(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj, bool& stored)
{
    auto base = std::make_unique<TArrayList>();
    const int64_t fileSize = FileSizeOf(fileName);
    BaseFileOutcome outcome = LoadBaseFile(fileName, *base, password);
    if (outcome) {
        const int t = FindTableIndex(*base, table);
        if (t >= 0 && t < base->TableCount && base->Lists[size_t(t)]) {
            const TTableObj& tab = base->Tables[size_t(t)];
            const int32_t cols = std::max(tab.ColCount, 1);
            // Only cells the table stores: growing a table here could not keep its
            // sizes, titles and field lengths in step.
            if (col >= 0 && col < cols && row >= 0 && entryOf(col, row, cols, tab.CellCount) >= 0) {
                SetCell(base->Lists[size_t(t)], col, row, obj ? obj->Clone() : nullptr, text, cols);
                if (base->StorageMode == TStorageMode::FixedLength)
                    padFixedTexts(*base, uint64_t(fileSize));
                // A base under the edit lock carries its edit password and is enciphered
                // with the system key phrase; any other keeps the password it was read with.
                if (!base->ReadOnlyLock)
                    base->Password = password;
                outcome = SaveBaseFile(fileName, *base, true);
                stored = outcome.ok();
            }
        }
    }
    ClearBase(*base);
    return outcome;
}

bool existingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

namespace {

// The lookup of ResolveBaseFileName in folder; with workingFolder a relative name is tried in
// the process's working folder first. Empty when nothing exists.
QString resolveBaseFile(const QString& name, const QString& folderPath, bool workingFolder)
{
    if (name.isEmpty())
        return {};
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (workingFolder || QDir::isAbsolutePath(slashed)) {
        if (existingFile(name))
            return name;
        if (existingFile(slashed))
            return slashed;
    }
    if (folderPath.isEmpty())
        return {};
    const QDir folder(folderPath);
    const bool drive = slashed.size() >= 2 && slashed[1] == QLatin1Char(':') && slashed[0].isLetter();
    if (QDir::isRelativePath(slashed) && !drive) {
        const QString inFolder = QDir::cleanPath(folder.filePath(slashed));
        if (existingFile(inFolder))
            return inFolder;
    }
    const QString last = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty())
        return {};
    if (existingFile(folder.filePath(last)))
        return folder.filePath(last);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(last, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

} // namespace

QString ResolveBaseFileName(const QString& name)
{
    const QString found = resolveBaseFile(name, BaseFolder, true);
    return found.isEmpty() ? name : found;
}

QString ResolveBaseFileBeside(const QString& name, const QString& folder)
{
    return resolveBaseFile(name, folder, false);
}

bool QuickReadCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    AnsiString& text, std::unique_ptr<TGridObj>& obj, bool wantObj)
{
    text.clear();
    obj.reset();
    try {
        const QString path = ResolveBaseFileName(fileName);
        if (password.empty()) {
            switch (readFast(path, table, col, row, text, obj, wantObj)) {
            case Fast::Done:
                return true;
            case Fast::Missing:
                return false;
            case Fast::Unusable:
                break;
            }
        }
        text.clear();
        obj.reset();
        if (readFull(path, table, password, col, row, text, obj, wantObj))
            return true;
    } catch (...) {
        // Out of memory, or a file that changed under its mapping: nothing read.
        LogCaught(logLinks(), "Reading a cell of another base");
    }
    text.clear();
    obj.reset();
    return false;
}

bool QuickWriteCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj, BaseFileOutcome* why)
{
    try {
        const QString path = ResolveBaseFileName(fileName);
        if (password.empty() && writeFast(path, table, col, row, text, obj) == Write::Done)
            return true;
        bool stored = false;
        const BaseFileOutcome outcome = writeFull(path, table, password, col, row, text, obj, stored);
        if (why)
            *why = outcome;
        return stored;
    } catch (...) {
        LogCaught(logLinks(), "Writing a cell of another base");
        return false;
    }
}

} // namespace ql
