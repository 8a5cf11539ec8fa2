// Quick access to single cells of a base file through its index file.
#include "QuickCell.h"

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
    int32_t cellCount = 0;
    int32_t colCount = 1; // as the reader takes it: at least 1
    uint64_t block = 0; // where the table's record offsets start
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
    l.StorageMode = uint8_t(bytes[0]);
    l.WithFormatting = uint8_t(bytes[1]);
    l.TableCount = uint8_t(bytes[2]);
    uint64_t at = 3;
    for (int t = 0; t < l.TableCount; ++t) {
        const auto nameLength = ix.u31(at);
        if (!nameLength || !ix.has(at + 4, *nameLength))
            return std::nullopt;
        l.Tables[size_t(t)].Name.assign(bytes.substr(size_t(at + 4), size_t(*nameLength)));
        at += 4 + *nameLength;
        const auto cells = ix.u31(at);
        const auto cols = ix.i32(at + 4);
        if (!cells || !cols)
            return std::nullopt;
        l.Tables[size_t(t)].CellCount = int32_t(*cells);
        l.Tables[size_t(t)].ColCount = std::max(*cols, 1);
        info.tables.push_back({ int32_t(*cells), std::max(*cols, 1), 0 });
        at += 8;
    }
    if (l.StorageMode == 2) {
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

// True when the base is plain and its header agrees with the index's: the same storage
// mode, formatting flag, stored table count and fixed widths. Reads only the header.
bool headerAgrees(std::string_view base, const TArrayList& l)
{
    const Bytes b { base };
    if (!b.has(0, 1) || uint8_t(base[0]) != l.StorageMode)
        return false;
    uint64_t at = 1;
    if (l.StorageMode == 2) {
        // Stored as default length, font name, format, formula, hint, link.
        const int32_t expected[] = { l.FontNameLength, l.FormatLength, l.FormulaLength, l.HintLength, l.LinkLength };
        for (int k = 0; k < 5; ++k)
            if (b.i32(at + 4 + 4 * uint64_t(k)) != expected[k])
                return false;
        at += 24;
    }
    if (!b.has(at, 3))
        return false;
    const uint8_t lock = uint8_t(base[size_t(at)]);
    if (uint8_t(base[size_t(at) + 1]) != l.TableCount || uint8_t(base[size_t(at) + 2]) != l.WithFormatting)
        return false;
    at += 3;
    if (lock) {
        const auto password = b.u31(at);
        if (!password)
            return false;
        at += 4 + *password;
    }
    // The first table's marker: an enciphered base does not show it.
    return b.has(at, 8) && base.substr(size_t(at), 8) == "ZRD Read";
}

// Where one cell lies in the base, as checked against the base's bytes.
struct CellPlace {
    uint64_t record = 0;
    uint64_t recordLength = 0;
    uint64_t text = 0;
    uint64_t textLength = 0;
};

// Reads entry i's blocks from the index and checks them against the base: the table's
// cell count before its first record, the record chain (entry i's record parses and ends
// where the next begins), and the text (inside the blob, between line ends, without CR).
// obj receives the parsed record.
std::optional<CellPlace> placeCell(
    std::string_view index, const IndexTable& t, int64_t i, std::string_view base, const TArrayList& l, TGridObj& obj)
{
    const Bytes ix { index };
    const Bytes b { base };
    const uint64_t n = uint64_t(t.cellCount);
    const uint64_t k = uint64_t(i);
    const uint64_t texts = t.block + 4 * n;
    const auto first = ix.u31(t.block);
    const auto record = ix.u31(t.block + 4 * k);
    const auto blob = ix.u31(texts);
    const auto text = ix.u31(texts + 8 * k);
    const auto textLength = ix.u31(texts + 8 * k + 4);
    if (!first || !record || !blob || !text || !textLength)
        return std::nullopt;
    const auto next = k + 1 < n ? ix.u31(t.block + 4 * (k + 1)) : blob;
    if (!next || *first < 8 || b.i32(*first - 8) != t.cellCount)
        return std::nullopt;
    const auto blobLength = b.u31(*first - 4);
    if (!blobLength || !b.has(*blob, *blobLength))
        return std::nullopt;
    if (*record < *first || *next <= *record || *next > *blob)
        return std::nullopt;
    const uint64_t recordLength = *next - *record;
    if (ReadCellRecord(base.substr(size_t(*record), size_t(recordLength)), l, obj) != int64_t(recordLength))
        return std::nullopt;
    const uint64_t blobEnd = *blob + *blobLength;
    if (*text < *blob || (k == 0 && *text != *blob) || *text + *textLength + 2 > blobEnd)
        return std::nullopt;
    if (k > 0) {
        // Each text starts right after the previous one and its CR LF.
        const auto before = ix.u31(texts + 8 * (k - 1));
        const auto beforeLength = ix.u31(texts + 8 * (k - 1) + 4);
        if (!before || !beforeLength || *before + *beforeLength + 2 != *text
            || base.substr(size_t(*text) - 2, 2) != "\r\n")
            return std::nullopt;
    }
    const std::string_view stored = base.substr(size_t(*text), size_t(*textLength));
    if (base.substr(size_t(*text + *textLength), 2) != "\r\n" || stored.find('\r') != std::string_view::npos)
        return std::nullopt;
    return CellPlace { *record, recordLength, *text, *textLength };
}

// True when the base still stores the table with the index's cell count, so that a cell
// beyond it is missing indeed.
bool cellCountHolds(std::string_view index, const IndexTable& t, std::string_view base)
{
    const auto first = Bytes { index }.u31(t.block);
    return t.cellCount > 0 && first && *first >= 8 && Bytes { base }.i32(*first - 8) == t.cellCount;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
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

enum class Fast { Done, Missing, Unusable };

// Through the index: Done with the text, Missing when the table or cell does not exist,
// Unusable when the index cannot be trusted for this base.
Fast readFast(const QString& fileName, std::string_view table, int col, int row, AnsiString& text,
    std::unique_ptr<TGridObj>& obj, bool wantObj)
{
    const QString indexName = IndexFileName(fileName);
    if (FileSizeOf(indexName) < 3 || FileSizeOf(fileName) < 1)
        return Fast::Unusable;
    TMapFile indexFile(indexName, TMapFile::fmOpenRead, -1);
    if (indexFile.FileHandle() < 0 || !indexFile.View())
        return Fast::Unusable;
    const std::string_view index = viewOf(indexFile);
    const std::optional<IndexInfo> info = readIndex(index);
    if (!info)
        return Fast::Unusable;
    TMapFile baseFile(fileName, TMapFile::fmOpenRead, -1);
    if (baseFile.FileHandle() < 0 || !baseFile.View())
        return Fast::Unusable;
    const std::string_view base = viewOf(baseFile);
    const TArrayList& l = *info->layout;
    if (!headerAgrees(base, l))
        return Fast::Unusable;
    // A name the index lacks may belong to a table renamed since; the base decides.
    const int t = FindTableIndex(l, table);
    if (t < 0 || t >= l.TableCount)
        return Fast::Unusable;
    const IndexTable& it = info->tables[size_t(t)];
    const int64_t i = entryOf(col, row, it.colCount, it.cellCount);
    if (i < 0)
        return cellCountHolds(index, it, base) ? Fast::Missing : Fast::Unusable;
    auto cell = std::make_unique<TGridObj>();
    const std::optional<CellPlace> place = placeCell(index, it, i, base, l, *cell);
    if (!place)
        return Fast::Unusable;
    std::string_view stored = base.substr(size_t(place->text), size_t(place->textLength));
    if (l.StorageMode == 2)
        stored = trimRight(stored);
    text.assign(stored);
    if (wantObj)
        obj = std::move(cell);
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
            const int64_t i = int64_t(col) + int64_t(row) * std::max(base->Tables[size_t(t)].ColCount, 1);
            if (i >= 0 && i < int64_t(list->size())) {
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

// Texts of storage mode 2 go to the file at their column's width, as the editor stores
// them, so that later writes in place have room; the reader has trimmed them.
void padFixedTexts(TArrayList& base)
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
                (*list)[i].Text = PadText((*list)[i].Text, width);
        }
    }
}

enum class Write { Done, Unusable };

Write writeFast(
    const QString& fileName, std::string_view table, int col, int row, std::string_view text, const TGridObj* obj)
{
    const QString indexName = IndexFileName(fileName);
    if (FileSizeOf(indexName) < 3 || FileSizeOf(fileName) < 1)
        return Write::Unusable;
    TMapFile indexFile(indexName, TMapFile::fmOpenRead, -1);
    if (indexFile.FileHandle() < 0 || !indexFile.View())
        return Write::Unusable;
    const std::string_view index = viewOf(indexFile);
    const std::optional<IndexInfo> info = readIndex(index);
    if (!info || info->layout->StorageMode != 2)
        return Write::Unusable;
    const TArrayList& l = *info->layout;
    const int t = FindTableIndex(l, table);
    if (t < 0 || t >= l.TableCount)
        return Write::Unusable;
    const IndexTable& it = info->tables[size_t(t)];
    if (col < 0 || col >= it.colCount || row < 0 || row >= it.cellCount / it.colCount)
        return Write::Unusable;
    const int64_t i = int64_t(col) + int64_t(row) * it.colCount;

    // Held exclusively from the checks to the write, so they stay true.
    TMapFile baseFile(fileName, TMapFile::fmOpenReadWrite, -1);
    if (baseFile.FileHandle() < 0 || !baseFile.View())
        return Write::Unusable;
    const std::string_view base = viewOf(baseFile);
    if (!headerAgrees(base, l))
        return Write::Unusable;
    TGridObj stored;
    const std::optional<CellPlace> place = placeCell(index, it, i, base, l, stored);
    if (!place)
        return Write::Unusable;

    const AnsiString plain = RemoveCR(text);
    if (trimRight(plain).size() > place->textLength)
        return Write::Unusable; // cutting it here would lose what the full way keeps
    std::string record;
    if (obj) {
        WriteCellRecord(l, *obj, obj->Formating.get(), record);
        if (record.size() != place->recordLength)
            return Write::Unusable;
    }
    if (!obj && text.empty())
        return Write::Done;
    if (obj) {
        baseFile.Seek(int64_t(place->record), 0);
        baseFile.Write(record.data(), int64_t(record.size()));
    }
    if (!text.empty()) {
        const AnsiString fitted = PadText(plain, int(place->textLength));
        baseFile.Seek(int64_t(place->text), 0);
        baseFile.Write(fitted.data(), int64_t(fitted.size()));
    }
    baseFile.Flush();
    return Write::Done;
}

bool writeFull(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj)
{
    auto base = std::make_unique<TArrayList>();
    bool ok = false;
    if (LoadBase(fileName, *base, password)) {
        const int t = FindTableIndex(*base, table);
        if (t >= 0 && t < base->TableCount && base->Lists[size_t(t)]) {
            const TTableObj& tab = base->Tables[size_t(t)];
            const int32_t cols = std::max(tab.ColCount, 1);
            // Only cells the table stores: growing a table here could not keep its
            // sizes, titles and field lengths in step.
            if (col >= 0 && col < cols && row >= 0 && entryOf(col, row, cols, tab.CellCount) >= 0) {
                SetCell(base->Lists[size_t(t)], col, row, obj ? obj->Clone() : nullptr, text, cols);
                if (base->StorageMode == 2)
                    padFixedTexts(*base);
                // A base under the edit lock carries its edit password and is enciphered
                // with the system key phrase; any other keeps the password it was read with.
                if (!base->ReadOnlyLock)
                    base->Password = password;
                ok = SaveBase(fileName, *base, true);
            }
        }
    }
    ClearBase(*base);
    return ok;
}

bool existingFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

QString ResolveBaseFileName(const QString& name)
{
    if (name.isEmpty() || existingFile(name))
        return name;
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (existingFile(slashed))
        return slashed;
    if (BaseFolder.isEmpty())
        return name;
    const QDir folder(BaseFolder);
    const bool drive = slashed.size() >= 2 && slashed[1] == QLatin1Char(':') && slashed[0].isLetter();
    if (QDir::isRelativePath(slashed) && !drive) {
        const QString inFolder = folder.filePath(slashed);
        if (existingFile(inFolder))
            return inFolder;
    }
    const QString last = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty())
        return name;
    if (existingFile(folder.filePath(last)))
        return folder.filePath(last);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(last, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return name;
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
    }
    text.clear();
    obj.reset();
    return false;
}

bool QuickWriteCell(const QString& fileName, std::string_view table, const AnsiString& password, int col, int row,
    std::string_view text, const TGridObj* obj)
{
    try {
        const QString path = ResolveBaseFileName(fileName);
        if (password.empty() && writeFast(path, table, col, row, text, obj) == Write::Done)
            return true;
        return writeFull(path, table, password, col, row, text, obj);
    } catch (...) {
        return false;
    }
}

} // namespace ql
