// Reader and writer of base files (".mb") and of the index file written beside them.
//
// Invariants, kept by every routine here:
//  1. The index never describes another base. A save moves the old index aside before the
//     new base takes the base's name, and puts the new index in place only after it; a save
//     without an index, or whose index cannot be written, leaves none. (The quick cell access
//     checks an index against its base before using it, for indexes made by anyone else.)
//  2. No plaintext of an enciphered base touches the disk. It is enciphered and deciphered in
//     memory; only the index (table names, counts and text positions, as the format has it)
//     is written in clear.
//  3. The old files survive any failure. New files are written under scratch names beside
//     the old ones and renamed over them once complete and flushed; a failure before that
//     rename removes the scratch files and leaves the old base and index as they were.
//  4. Nothing from the file is trusted: every count, length and width is checked against the
//     bytes that are left (or, for fixed widths, against the file's size) before it is used,
//     so a damaged file is refused without reading beyond it or allocating for what it lacks.
//
// A save moves through these states; a failure in any of them before 6 leaves 0:
//  0. Old: the old base (and index) on disk, the caller's lists as the caller left them.
//  1. Prepared: every cell below CellCount has an object and a format in the caller's lists
//     (PrepareBaseForSave; the only change a save makes to the caller's record).
//  2. Encoded: base and index bytes built in memory; the base enciphered there when it has a
//     password.
//  3. Written: leftovers of interrupted saves of this base removed; the new base and index
//     written and flushed under scratch names, which this save keeps locked.
//  4. Index aside: the old index renamed to an aside name (so it describes nothing).
//  5. Base placed: the new base renamed over the old one.
//  6. Index placed: the new index renamed into place (or none, without an index); the aside
//     removed. Failing here leaves the new base without an index (IndexNotWritten).
// Removing leftovers, creating the scratch files, and states 4 to 6 hold a lock on the
// folder, so that concurrent saves of one base never mix their files (BaseFileReplace.h).
// Loading reads the mapped file (or a deciphered copy in memory) and changes only the slots
// it reads and the header fields.
#include "BaseCipher.h"
#include "BaseFileParts.h"
#include "BaseFileReplace.h"
#include "DecipherAhead.h"
#include "FormatOwners.h"
#include "Maps.h"
#include "SystemKeys.h"
#include "TableFunc.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

static_assert(std::endian::native == std::endian::little, "base files are little-endian");

namespace ql {
namespace {

constexpr std::string_view kTableMarker("ZRD Read", 8);
constexpr uint8_t kSome = 'r';
constexpr uint8_t kNone = 'n';
// The editor keeps edit passwords to this length; the reader takes no more of one.
constexpr int32_t kMaxEditPassword = 100;

struct DamagedFile { };

bool isMode2(TStorageMode mode)
{
    return mode == TStorageMode::FixedLength;
}
bool isMode3(TStorageMode mode)
{
    return mode == TStorageMode::SharedFormats;
}

// Bounds-checked cursor over the file's bytes: every read is tested against what is left,
// so no count from the file can make us read beyond it or allocate for data it lacks.
class In {
public:
    // With ahead, bytes are being deciphered into while they are read: a read waits for them.
    explicit In(std::string_view bytes, const DecipherAhead* ahead = nullptr)
        : m_begin(reinterpret_cast<const uint8_t*>(bytes.data()))
        , m_p(m_begin)
        , m_end(m_begin + bytes.size())
        , m_ready(ahead ? m_begin : m_end)
        , m_ahead(ahead)
    {
    }

    uint64_t left() const { return uint64_t(m_end - m_p); }
    uint64_t size() const { return uint64_t(m_end - m_begin); }
    uint64_t offset() const { return uint64_t(m_p - m_begin); }
    void need(uint64_t n) const
    {
        if (n > left())
            throw DamagedFile();
        if (n > uint64_t(m_ready - m_p))
            m_ready = m_begin + m_ahead->WaitFor(size_t(offset() + n));
    }
    uint8_t u8()
    {
        need(1);
        return *m_p++;
    }
    int32_t i32()
    {
        need(4);
        int32_t v;
        std::memcpy(&v, m_p, 4);
        m_p += 4;
        return v;
    }
    std::string_view bytes(uint64_t n)
    {
        need(n);
        std::string_view s(reinterpret_cast<const char*>(m_p), size_t(n));
        m_p += n;
        return s;
    }
    int32_t count()
    {
        const int32_t n = i32();
        if (n < 0)
            throw DamagedFile();
        return n;
    }
    std::string_view counted() { return bytes(uint64_t(count())); }
    void stepBack() { --m_p; }

private:
    const uint8_t* m_begin;
    const uint8_t* m_p;
    const uint8_t* m_end;
    mutable const uint8_t* m_ready; // bytes below are there to be read
    const DecipherAhead* m_ahead;
};

// Output buffer, written in one pass; large ones come from the bulk allocator.
class Out {
public:
    // Large: a large buffer in large pages (bulkAllocateLargePages).
    enum class Pages { Small, Large };
    explicit Out(size_t estimate, Pages pages = Pages::Small)
        : m_cap(std::max<size_t>(estimate, 256))
        , m_p(pages == Pages::Large && m_cap >= kBulkThreshold ? static_cast<char*>(bulkAllocateLargePages(m_cap))
                                                               : allocate(m_cap))
    {
    }
    ~Out() { release(m_p, m_cap); }
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    size_t pos() const { return m_n; }
    void clear() { m_n = 0; }
    char* data() { return m_p; }
    std::string_view view() const { return { m_p, m_n }; }
    void wipe() { std::memset(m_p, 0, m_n); }
    // n more bytes, left for the caller to write.
    char* extend(size_t n)
    {
        room(n);
        m_n += n;
        return m_p + m_n - n;
    }

    // Makes room for k bytes, which the put* calls below may then write unchecked.
    void reserve(size_t k) { room(k); }
    void put8(uint8_t v) { m_p[m_n++] = char(v); }
    void put32(int32_t v)
    {
        std::memcpy(m_p + m_n, &v, 4);
        m_n += 4;
    }
    void putBytes(const char* b, size_t n)
    {
        std::memcpy(m_p + m_n, b, n);
        m_n += n;
    }
    void putBlanks(size_t n)
    {
        std::memset(m_p + m_n, ' ', n);
        m_n += n;
    }
    void patch32(size_t at, int32_t v) { std::memcpy(m_p + at, &v, 4); }

    void u8(uint8_t v)
    {
        room(1);
        m_p[m_n++] = char(v);
    }
    void i32(int32_t v)
    {
        room(4);
        std::memcpy(m_p + m_n, &v, 4);
        m_n += 4;
    }
    void bytes(std::string_view b)
    {
        room(b.size());
        if (!b.empty())
            std::memcpy(m_p + m_n, b.data(), b.size());
        m_n += b.size();
    }
    void blanks(size_t n)
    {
        room(n);
        std::memset(m_p + m_n, ' ', n);
        m_n += n;
    }
    void counted(std::string_view b)
    {
        i32(int32_t(b.size()));
        bytes(b);
    }
    // Exactly width bytes: cut or padded with blanks.
    void fixed(std::string_view b, int32_t width)
    {
        const size_t w = size_t(std::max(width, 0));
        const size_t n = std::min(b.size(), w);
        bytes(b.substr(0, n));
        blanks(w - n);
    }

private:
    static char* allocate(size_t n)
    {
        if (n >= kBulkThreshold)
            return static_cast<char*>(bulkAllocate(n));
        char* p = static_cast<char*>(std::malloc(n));
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    static void release(char* p, size_t n)
    {
        if (n >= kBulkThreshold)
            bulkFree(p, n);
        else
            std::free(p);
    }
    void room(size_t k)
    {
        if (m_n + k <= m_cap)
            return;
        const size_t cap = std::max(m_cap * 2, m_n + k);
        if (m_cap >= kBulkThreshold) {
            m_p = static_cast<char*>(bulkResize(m_p, m_cap, cap));
        } else {
            char* p = allocate(cap);
            std::memcpy(p, m_p, m_n);
            release(m_p, m_cap);
            m_p = p;
        }
        m_cap = cap;
    }

    size_t m_cap;
    char* m_p;
    size_t m_n = 0;
};

// --- Header ------------------------------------------------------------------------------------

struct Header {
    TStorageMode mode = TStorageMode::Ordinary;
    int32_t lengths[6] {}; // default field, font name, format, formula, hint, link
    uint8_t lock = 0;
    uint8_t tableCount = 0;
    uint8_t formatting = 0;
    std::string_view password;
};

Header readHeader(In& in)
{
    Header h;
    h.mode = TStorageMode(in.u8());
    if (isMode2(h.mode))
        for (int32_t& l : h.lengths)
            l = in.i32();
    h.lock = in.u8();
    h.tableCount = in.u8();
    h.formatting = in.u8();
    if (h.lock) {
        const int32_t n = in.count();
        const int32_t kept = std::min(n, kMaxEditPassword);
        h.password = in.bytes(uint64_t(kept));
        in.bytes(uint64_t(n - kept)); // the rest is skipped so that the tables stay in reach
    }
    return h;
}

enum class MarkerState { Shown, Missing, Unreadable };

MarkerState markerState(std::string_view bytes)
{
    try {
        In in(bytes);
        readHeader(in);
        return in.bytes(kTableMarker.size()) == kTableMarker ? MarkerState::Shown : MarkerState::Missing;
    } catch (const DamagedFile&) {
        return MarkerState::Unreadable;
    }
}

// --- Cell records -------------------------------------------------------------------------------

struct Layout {
    TStorageMode mode = TStorageMode::Ordinary;
    bool formatting = false;
    int32_t formulaLength = 0;
    int32_t formatLength = 0;
    int32_t linkLength = 0;
    int32_t hintLength = 0;
    int32_t fontNameLength = 0;
    int32_t defaultFieldLength = 0;
    // Storage mode 2: cell texts are written at their column's width.
    bool padTexts = false;

    static Layout of(const TArrayList& base)
    {
        return { base.StorageMode, base.WithFormatting != 0, base.FormulaLength, base.FormatLength, base.LinkLength,
            base.HintLength, base.FontNameLength, base.DefaultFieldLength };
    }
    static Layout of(const Header& h)
    {
        return { h.mode, h.formatting != 0, h.lengths[3], h.lengths[2], h.lengths[5], h.lengths[4], h.lengths[1],
            h.lengths[0] };
    }
    // The width a save pads the texts of a column to (storage mode 2), 0 for none.
    int32_t fieldLength(const TTableObj& t, int32_t col) const
    {
        const int32_t own = size_t(col) < t.FieldLengths.size() ? t.FieldLengths[size_t(col)] : 0;
        return own >= 1 ? own : std::max(defaultFieldLength, 0);
    }
    bool widthsValid() const
    {
        return !isMode2(mode)
            || (formulaLength >= 0 && formatLength >= 0 && linkLength >= 0 && hintLength >= 0 && fontNameLength >= 0);
    }
    // Fewest bytes a cell record can take; bounds the cell count a file can claim.
    uint64_t minRecordSize() const
    {
        if (isMode2(mode))
            return 8 + uint64_t(formulaLength) + uint64_t(formatLength) + uint64_t(linkLength) + uint64_t(hintLength);
        return 12;
    }
};

// The four texts of a record. Without a target object the reads only move the cursor, so
// that a whole table's records can be walked without building cells.
void readFixedText(In& in, int32_t width, PackedText* target)
{
    const std::string_view text = in.bytes(uint64_t(width));
    if (target)
        *target = TrimPadding(text);
}

void readMarkedText(In& in, PackedText* target)
{
    if (in.u8() == kSome) {
        const std::string_view text = in.counted();
        if (target)
            *target = text;
    }
}

// Bytes of a format block before the font name and after it.
constexpr uint64_t kFormatBeforeName = 4 + 1 + 4 + 4 + 1 + kBorderSides * 5 + 1 + 1 + 4 + 4;
constexpr uint64_t kFormatAfterName = 4 + 1;

// Exact equality, the character set included: cells that share a format read the same (the
// hash leaves the character set out, which a stricter equality keeps sound).
struct FormatSameBytes {
    bool operator()(const TFormating* a, const TFormating* b) const
    {
        return SameFormat(*a, *b) && a->Fonts.Charset == b->Fonts.Charset;
    }
};

// The formats a table's cells have read so far, by value. Cells whose own formats are equal
// share one object (storage modes 1 and 2 store a format per cell), as cells referring to an
// owner's format in mode 3 do; formats are replaced, never changed in place, so sharing changes
// nothing a cell reads. Each format is read on the stack and an object made only for a new one:
// a million formats made and then dropped for their equals leave the heap's pages resident.
using ReadFormats = std::unordered_map<const TFormating*, std::shared_ptr<TFormating>, FormatHash, FormatSameBytes>;

void readFormatBlock(In& in, const Layout& layout, TGridObj* obj, ReadFormats* formats)
{
    if (!obj) {
        in.bytes(kFormatBeforeName);
        in.counted();
        in.bytes(kFormatAfterName);
        return;
    }
    TFormating f;
    f.Color = in.i32();
    f.VertAlign = in.u8();
    obj->Reserved = in.i32();
    f.Indent = in.i32();
    f.Frame = in.u8();
    for (int i = 0; i < kBorderSides; ++i) {
        f.BorderStyles[size_t(i)] = in.u8();
        f.BorderColors[size_t(i)] = in.i32();
    }
    f.WrapMode = in.u8();
    f.HorzAlign = in.u8();
    f.Fonts.Size = in.i32();
    f.Fonts.Color = in.i32();
    const std::string_view name = in.counted();
    f.Fonts.Name = isMode2(layout.mode) ? TrimPadding(name) : name;
    uint8_t style = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (in.u8() == 1)
            style |= uint8_t(1 << bit);
    f.Fonts.Style = style;
    f.Fonts.Charset = in.u8();
    if (!formats) {
        obj->Formating = std::make_shared<TFormating>(std::move(f));
        return;
    }
    if (const auto it = formats->find(&f); it != formats->end()) {
        obj->Formating = it->second;
        return;
    }
    auto own = std::make_shared<TFormating>(std::move(f));
    formats->emplace(own.get(), own);
    obj->Formating = std::move(own);
}

void readCellTail(In& in, const Layout& layout, TGridObj* obj, ReadFormats* formats)
{
    const uint8_t relation = in.u8();
    const uint8_t kind = in.u8();
    const int32_t itemIndex = in.i32();
    const uint8_t locked = in.u8();
    if (obj) {
        obj->RelationShipD = relation;
        obj->CellKind = TCellKind(kind);
        obj->ItemIndex = itemIndex;
        obj->Protected = locked;
    }
    if (in.u8() != kSome)
        return;
    TMergeRect rect { -1, -1, -1, -1 };
    const uint8_t merge = in.u8();
    if (merge != kNone) {
        if (merge != kSome)
            in.stepBack(); // a rectangle written without its marker
        rect.Left = in.i32();
        rect.Top = in.i32();
        rect.Right = in.i32();
        rect.Bottom = in.i32();
    }
    if (obj)
        obj->MergeRect = rect;
    if (isMode3(layout.mode)) {
        const int32_t shared = in.i32();
        if (shared >= 0) {
            if (obj)
                obj->SharedFormat = shared;
            return;
        }
    }
    readFormatBlock(in, layout, obj, formats);
}

void readCell(In& in, const Layout& layout, TGridObj* obj, ReadFormats* formats = nullptr)
{
    if (isMode2(layout.mode)) {
        readFixedText(in, layout.formulaLength, obj ? &obj->Formula : nullptr);
        readFixedText(in, layout.formatLength, obj ? &obj->Format : nullptr);
        readFixedText(in, layout.linkLength, obj ? &obj->RelationShipDb : nullptr);
        readFixedText(in, layout.hintLength, obj ? &obj->Hint : nullptr);
    } else {
        readMarkedText(in, obj ? &obj->Formula : nullptr);
        readMarkedText(in, obj ? &obj->Format : nullptr);
        readMarkedText(in, obj ? &obj->RelationShipDb : nullptr);
        readMarkedText(in, obj ? &obj->Hint : nullptr);
    }
    readCellTail(in, layout, obj, formats);
}

void writeFormatBlock(Out& out, const Layout& layout, const TFormating& f, int32_t reserved)
{
    out.i32(f.Color);
    out.u8(f.VertAlign);
    out.i32(reserved);
    out.i32(f.Indent);
    out.u8(f.Frame);
    for (int i = 0; i < kBorderSides; ++i) {
        out.u8(f.BorderStyles[size_t(i)]);
        out.i32(f.BorderColors[size_t(i)]);
    }
    out.u8(f.WrapMode);
    out.u8(f.HorzAlign);
    out.i32(f.Fonts.Size);
    out.i32(f.Fonts.Color);
    if (isMode2(layout.mode)) {
        out.i32(layout.fontNameLength);
        out.fixed(f.Fonts.Name, layout.fontNameLength);
    } else {
        out.counted(f.Fonts.Name);
    }
    for (int bit = 0; bit < 4; ++bit)
        out.u8((f.Fonts.Style >> bit) & 1);
    out.u8(f.Fonts.Charset);
}

// A marked text; the caller has reserved 5 bytes and the text's length.
inline void putMarkedText(Out& out, const PackedText& text)
{
    if (text.empty()) {
        out.put8(kNone);
    } else {
        out.put8(kSome);
        out.put32(int32_t(text.size()));
        out.putBytes(text.data(), text.size());
    }
}

const TFormating& defaultFormat()
{
    static const TFormating f = TFormating::Default();
    return f;
}

void writeCell(Out& out, const Layout& layout, const TGridObj& obj, const TFormating* shown)
{
    if (isMode2(layout.mode)) {
        out.fixed(obj.Formula, layout.formulaLength);
        out.fixed(obj.Format, layout.formatLength);
        out.fixed(obj.RelationShipDb, layout.linkLength);
        out.fixed(obj.Hint, layout.hintLength);
    } else {
        if (obj.Formula.empty() && obj.Format.empty() && obj.RelationShipDb.empty() && obj.Hint.empty()) {
            // Most cells carry none of the four texts.
            out.reserve(4);
            out.putBytes("nnnn", 4);
        } else {
            out.reserve(20 + obj.Formula.size() + obj.Format.size() + obj.RelationShipDb.size() + obj.Hint.size());
            putMarkedText(out, obj.Formula);
            putMarkedText(out, obj.Format);
            putMarkedText(out, obj.RelationShipDb);
            putMarkedText(out, obj.Hint);
        }
    }
    // The fixed fields, the merge part and the shared format index.
    out.reserve(32);
    out.put8(obj.RelationShipD);
    out.put8(StoredByte(obj.CellKind));
    out.put32(obj.ItemIndex);
    out.put8(obj.Protected);
    if (!layout.formatting) {
        out.put8(kNone);
        return;
    }
    out.put8(kSome);
    const TMergeRect& m = obj.MergeRect;
    if (m.Left == -1 || m.Top == -1) {
        out.put8(kNone);
    } else {
        out.put8(kSome);
        out.put32(m.Left);
        out.put32(m.Top);
        out.put32(m.Right);
        out.put32(m.Bottom);
    }
    if (isMode3(layout.mode)) {
        out.put32(obj.SharedFormat >= 0 ? obj.SharedFormat : -1);
        if (obj.SharedFormat >= 0)
            return;
    }
    writeFormatBlock(out, layout, shown ? *shown : defaultFormat(), obj.Reserved);
}

// --- Tables --------------------------------------------------------------------------------------

void splitCellText(TCellList& list, std::string_view blob)
{
    size_t k = 0;
    size_t start = 0;
    auto store = [&](std::string_view piece) {
        if (k < list.size())
            list[k].Text.assign(piece);
        else
            list.push_back({ AnsiString(piece), nullptr });
        ++k;
    };
    while (start < blob.size()) {
        const void* cr = std::memchr(blob.data() + start, '\r', blob.size() - start);
        if (!cr) {
            store(blob.substr(start)); // a last text without its line end
            break;
        }
        const size_t end = size_t(static_cast<const char*>(cr) - blob.data());
        store(blob.substr(start, end - start));
        start = end + 2; // the LF after the CR
    }
}

// A table record up to its first cell record, into t: the shape, the titles (only with
// keepTitles; otherwise skipped), field lengths, name, sizes and counts. Checks that the
// file can hold the cells and text the counts claim.
void readTableHead(In& in, const Layout& layout, TTableObj& t, bool keepTitles)
{
    if (in.bytes(kTableMarker.size()) != kTableMarker)
        throw DamagedFile();
    const int32_t cols = std::max(in.i32(), 1);
    const int32_t rows = in.i32();
    t.ColCount = cols;
    t.RowCount = rows;
    t.HasTitles = in.u8();
    if (t.HasTitles) {
        if (rows < 0)
            throw DamagedFile();
        const uint64_t titles = uint64_t(cols) + 1 + uint64_t(rows);
        in.need(titles * 4);
        if (keepTitles) {
            t.ColTitles.assign(size_t(cols) + 1, {});
            for (AnsiString& s : t.ColTitles)
                s = in.counted();
            t.RowTitles.assign(size_t(rows), {});
            for (AnsiString& s : t.RowTitles)
                s = in.counted();
        } else {
            for (uint64_t i = 0; i < titles; ++i)
                in.counted();
        }
    }
    if (isMode2(layout.mode)) {
        in.need(uint64_t(cols) * 4);
        t.FieldLengths.resize(size_t(cols));
        for (int32_t& l : t.FieldLengths)
            l = in.i32();
    }
    t.Name = in.counted();
    if (in.u8() == kSome) {
        if (rows < 0)
            throw DamagedFile();
        in.need((uint64_t(cols) + uint64_t(rows)) * 4);
        t.ColWidths.resize(size_t(cols));
        for (int32_t& w : t.ColWidths)
            w = in.i32();
        t.RowHeights.resize(size_t(rows));
        for (int32_t& h : t.RowHeights)
            h = in.i32();
    }
    const int32_t cells = in.count();
    t.CellCount = cells;
    if (cols == 1)
        t.RowCount = cells;
    t.TextLength = in.count();
    if (uint64_t(cells) > in.left() / layout.minRecordSize() || uint64_t(t.TextLength) > in.left())
        throw DamagedFile();
    if (isMode2(layout.mode) && cells > 0) {
        // A save pads every text of a column to its width, and with formatting every cell's
        // font name to its own: the file must be able to hold one of each.
        if (layout.formatting && uint64_t(layout.fontNameLength) > in.size())
            throw DamagedFile();
        const int32_t usedCols = std::min(cols, cells);
        for (int32_t c = 0; c < usedCols; ++c)
            if (uint64_t(layout.fieldLength(t, c)) > in.size())
                throw DamagedFile();
    }
}

// Data blocks: 'r', entry index below cells, size, the bytes; then 'n'.
template <class Block> void readDataBlocks(In& in, int32_t cells, Block&& block)
{
    while (in.u8() == kSome) {
        const int32_t index = in.i32();
        const int32_t size = in.count();
        if (index < 0 || index >= cells)
            throw DamagedFile();
        block(index, in.bytes(uint64_t(size)));
    }
}

void readTable(In& in, const Layout& layout, TArrayList& base, int slot)
{
    TCellListPtr& list = base.Lists[size_t(slot)];
    if (list)
        list->clear();
    else
        list = std::make_shared<TCellList>();
    TTableObj& t = base.Tables[size_t(slot)];
    readTableHead(in, layout, t, true);
    const int32_t cells = t.CellCount;

    list->resize(size_t(cells));
    ReadFormats formats;
    for (TCellEntry& entry : *list) {
        entry.Object = std::make_unique<TGridObj>();
        readCell(in, layout, entry.Object.get(), &formats);
    }
    splitCellText(*list, in.bytes(uint64_t(t.TextLength)));
    if (isMode2(layout.mode))
        for (TCellEntry& entry : *list)
            entry.Text.resize(TrimPadding(entry.Text).size());

    readDataBlocks(in, cells, [&list](int32_t index, std::string_view data) {
        (*list)[size_t(index)].Object->SetData(data.data(), int32_t(data.size()));
    });
}

// Step 2 of saving: every cell below CellCount gets an object and a format, sharing an
// earlier cell's equal format where there is one.
void prepareCells(TCellList& list, int32_t cellCount)
{
    if (list.size() < size_t(cellCount))
        list.resize(size_t(cellCount));
    // Built only when a cell without format turns up: the first owner of each format.
    TFormatOwners owners;
    bool ownersBuilt = false;
    int32_t defaultOwner = -1;
    for (int32_t i = 0; i < cellCount; ++i) {
        auto& obj = list[size_t(i)].Object;
        if (!obj) {
            obj = std::make_unique<TGridObj>();
            obj->CellKind = TCellKind::Memo;
        }
        if (obj->SharedFormat >= 0)
            continue;
        if (obj->Formating) {
            if (ownersBuilt)
                owners.Add(obj->Formating.get(), i);
            continue;
        }
        if (!ownersBuilt) {
            for (int32_t j = 0; j < i; ++j) {
                const TGridObj* o = list[size_t(j)].Object.get();
                if (o->SharedFormat < 0 && o->Formating)
                    owners.Add(o->Formating.get(), j);
            }
            ownersBuilt = true;
        }
        if (defaultOwner < 0)
            defaultOwner = owners.Owner(defaultFormat());
        if (defaultOwner >= 0) {
            obj->SharedFormat = defaultOwner;
            obj->Formating = list[size_t(defaultOwner)].Object->Formating;
        } else {
            obj->SharedFormat = -1;
            obj->Formating = std::make_shared<TFormating>(defaultFormat());
            owners.Add(obj->Formating.get(), i);
            defaultOwner = i;
        }
    }
}

bool writeTable(Out& out, Out* index, const Layout& layout, const TArrayList& base, int slot)
{
    const TTableObj& t = base.Tables[size_t(slot)];
    const TCellList& list = *base.Lists[size_t(slot)];
    const int32_t cols = std::max(t.ColCount, 1); // what the reader will take
    const int32_t rows = t.RowCount;
    out.bytes(kTableMarker);
    out.i32(t.ColCount);
    out.i32(t.RowCount);
    // A table of 0 or 1 rows keeps its titles too (the reader has always read them).
    const bool titles
        = t.HasTitles && rows >= 0 && t.ColTitles.size() >= size_t(cols) + 1 && t.RowTitles.size() >= size_t(rows);
    out.u8(titles ? t.HasTitles : 0);
    if (titles) {
        for (int32_t i = 0; i <= cols; ++i)
            out.counted(t.ColTitles[size_t(i)]);
        for (int32_t i = 0; i < rows; ++i)
            out.counted(t.RowTitles[size_t(i)]);
    }
    if (isMode2(layout.mode))
        for (int32_t i = 0; i < cols; ++i)
            out.i32(size_t(i) < t.FieldLengths.size() ? t.FieldLengths[size_t(i)] : base.DefaultFieldLength);
    out.counted(t.Name);
    const size_t widths = t.ColWidths.size();
    const size_t heights = t.RowHeights.size();
    const bool sizes = rows >= 0 && (widths == size_t(cols) || widths == size_t(cols) + 1)
        && (heights == size_t(rows) || heights == size_t(rows) + 1) && widths >= 2 && heights >= 2;
    if (sizes) {
        out.u8(kSome);
        for (int32_t i = 0; i < cols; ++i)
            out.i32(t.ColWidths[size_t(i)]);
        for (int32_t i = 0; i < rows; ++i)
            out.i32(t.RowHeights[size_t(i)]);
    } else {
        out.u8(kNone);
    }
    out.i32(t.CellCount);
    const size_t textLengthAt = out.pos();
    out.i32(0); // known once the texts are written

    for (int32_t i = 0; i < t.CellCount; ++i) {
        const TGridObj& obj = *list[size_t(i)].Object;
        if (index)
            index->i32(int32_t(out.pos()));
        writeCell(out, layout, obj, isMode3(layout.mode) ? obj.Formating.get() : ShownFormat(list, obj));
    }
    const size_t blobStart = out.pos();
    size_t textOffset = blobStart;
    for (size_t i = 0; i < list.size(); ++i) {
        const AnsiString& text = list[i].Text;
        const size_t width = layout.padTexts && i < size_t(t.CellCount)
            ? size_t(layout.fieldLength(t, int32_t(i % size_t(cols))))
            : 0;
        size_t written = text.size();
        if (text.find('\r') == AnsiString::npos) {
            out.reserve(std::max(written, width) + 2);
            out.putBytes(text.data(), written);
        } else {
            const AnsiString plain = RemoveCR(text); // entries never should hold one; keep the blob sound
            written = plain.size();
            out.reserve(std::max(written, width) + 2);
            out.putBytes(plain.data(), written);
        }
        if (written < width) {
            out.putBlanks(width - written);
            written = width;
        }
        out.put8('\r');
        out.put8('\n');
        if (index && i < size_t(t.CellCount)) {
            index->i32(int32_t(textOffset));
            index->i32(int32_t(written));
        }
        textOffset += written + 2;
    }
    const size_t textLength = out.pos() - blobStart;
    if (textLength > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    out.patch32(textLengthAt, int32_t(textLength));
    for (int32_t i = 0; i < t.CellCount; ++i) {
        const TGridObj& obj = *list[size_t(i)].Object;
        if (obj.DataSize > 0 && obj.Data) {
            out.u8(kSome);
            out.i32(i);
            out.i32(obj.DataSize);
            out.bytes({ reinterpret_cast<const char*>(obj.Data.get()), size_t(obj.DataSize) });
        }
    }
    out.u8(kNone);
    return true;
}

// A wrong key shows in the header: the key lengths are tried on a prefix of this size.
constexpr size_t kCipherProbe = size_t(1) << 20;

// Tries both key lengths, the configured one first, on the first bytes of src deciphered into
// dest; the stream of the key that shows the table marker, set to go on after them, or none.
std::optional<Rc4Stream> startDeciphering(const char* src, char* dest, size_t size, std::string_view key)
{
    const int first = cipherKeyBits();
    const int lengths[2] = { first, first == 40 ? 128 : 40 };
    const size_t probe = std::min(size, kCipherProbe);
    for (const int bits : lengths) {
        Rc4Stream stream(rc4KeyFor(key, bits));
        stream.apply(src, dest, probe);
        if (markerState(std::string_view(dest, probe)) == MarkerState::Shown)
            return stream;
    }
    return std::nullopt;
}

// As startDeciphering, all of data in place; data is left as it was when no key fits.
bool decipherBase(char* data, size_t size, std::string_view key)
{
    const std::string head(data, std::min(size, kCipherProbe));
    std::optional<Rc4Stream> stream = startDeciphering(head.data(), data, size, key);
    if (!stream) {
        std::memcpy(data, head.data(), head.size());
        return false;
    }
    stream->apply(data + head.size(), data + head.size(), size - head.size());
    return true;
}

bool writable(const TArrayList& base)
{
    if (base.TableCount > kMaxStoredTables || !Layout::of(base).widthsValid())
        return false;
    for (int slot = 0; slot < std::max(base.TableCount, 0); ++slot)
        if (base.Lists[size_t(slot)] && base.Tables[size_t(slot)].CellCount < 0)
            return false;
    return true;
}

// The size the file will roughly take; the output buffer grows where it is more.
uint64_t estimateSize(const TArrayList& base)
{
    const Layout layout = Layout::of(base);
    const uint64_t perCell = 16 + (layout.formatting ? (isMode3(layout.mode) ? 8 : 90) : 0)
        + (isMode2(layout.mode) ? uint64_t(layout.minRecordSize()) : 0);
    uint64_t estimate = 64 + base.Password.size();
    for (int slot = 0; slot < std::max(base.TableCount, 0); ++slot) {
        if (const TCellList* list = base.Lists[size_t(slot)].get()) {
            const TTableObj& t = base.Tables[size_t(slot)];
            // Texts average a dozen bytes.
            estimate += uint64_t(list->size()) * 14 + uint64_t(t.CellCount) * perCell + 256 + t.Name.size()
                + 8 * (uint64_t(t.ColWidths.size()) + t.RowHeights.size() + t.FieldLengths.size());
        }
    }
    return estimate;
}

// Whether storage mode 2 may write every cell text at its column's width. A hostile file may
// declare widths as large as itself for each of its cells: past a budget the texts are written
// as they are.
bool padsTexts(const TArrayList& base)
{
    if (!isMode2(base.StorageMode))
        return false;
    const Layout layout = Layout::of(base);
    const uint64_t budget = (uint64_t(64) << 20) + 4 * estimateSize(base);
    uint64_t blanks = 0;
    for (int slot = 0; slot < std::max(base.TableCount, 0); ++slot) {
        const TCellList* list = base.Lists[size_t(slot)].get();
        if (!list)
            continue;
        const TTableObj& t = base.Tables[size_t(slot)];
        const size_t cols = size_t(std::max(t.ColCount, 1));
        const size_t n = std::min(list->size(), size_t(std::max(t.CellCount, 0)));
        for (size_t i = 0; i < n; ++i) {
            const size_t width = size_t(layout.fieldLength(t, int32_t(i % cols)));
            const size_t length = (*list)[i].Text.size();
            blanks += width > length ? width - length : 0;
            if (blanks > budget)
                return false;
        }
    }
    return true;
}

bool writeBase(const TArrayList& base, Out& o, Out* ix, bool padTexts)
{
    Layout layout = Layout::of(base);
    layout.padTexts = padTexts;
    const int slotCount = std::max(base.TableCount, 0);
    int written = 0;
    for (int slot = 0; slot < slotCount; ++slot)
        if (base.Lists[size_t(slot)])
            ++written;
    if (ix) {
        // Only the tables written: the index numbers tables as the base file does, and a
        // slot without a list would otherwise shift every later table's blocks.
        ix->u8(StoredByte(base.StorageMode));
        ix->u8(base.WithFormatting);
        ix->u8(uint8_t(written));
        for (int slot = 0; slot < slotCount; ++slot) {
            if (!base.Lists[size_t(slot)])
                continue;
            const TTableObj& t = base.Tables[size_t(slot)];
            ix->counted(t.Name);
            ix->i32(t.CellCount);
            ix->i32(t.ColCount);
        }
        if (isMode2(base.StorageMode)) {
            ix->i32(base.FontNameLength);
            ix->i32(base.FormatLength);
            ix->i32(base.FormulaLength);
            ix->i32(base.HintLength);
            ix->i32(base.LinkLength);
        }
    }
    o.u8(StoredByte(base.StorageMode));
    if (isMode2(base.StorageMode)) {
        o.i32(base.DefaultFieldLength);
        o.i32(base.FontNameLength);
        o.i32(base.FormatLength);
        o.i32(base.FormulaLength);
        o.i32(base.HintLength);
        o.i32(base.LinkLength);
    }
    o.u8(base.ReadOnlyLock);
    o.u8(uint8_t(written));
    o.u8(base.WithFormatting);
    if (base.ReadOnlyLock)
        o.counted(std::string_view(base.Password).substr(0, size_t(kMaxEditPassword)));
    for (int slot = 0; slot < slotCount; ++slot)
        if (base.Lists[size_t(slot)] && !writeTable(o, ix, layout, base, slot))
            return false;
    // Offsets in the index are 32-bit.
    return !ix || o.pos() <= size_t(std::numeric_limits<int32_t>::max());
}

// A table record read as readTable reads it, without building its cells.
void skipTable(In& in, const Layout& layout)
{
    TTableObj t;
    readTableHead(in, layout, t, false);
    for (int32_t i = 0; i < t.CellCount; ++i)
        readCell(in, layout, nullptr);
    in.bytes(uint64_t(t.TextLength));
    readDataBlocks(in, t.CellCount, [](int32_t, std::string_view) {});
}

// Whether the bytes read back as a base file: every table record whole, read as readBase
// reads it and with its checks, without building the base. A base without tables is its
// header alone (which LoadBase refuses, as it refuses any base without tables).
bool readsBack(std::string_view bytes)
{
    try {
        In in(bytes);
        const Header h = readHeader(in);
        const Layout layout = Layout::of(h);
        if (!layout.widthsValid())
            return false;
        for (int slot = 0; slot < h.tableCount; ++slot)
            skipTable(in, layout);
        return true;
    } catch (const DamagedFile&) {
        return false;
    }
}

// Builds the file's bytes into o (and, with ix, the index's) and reads them back: Done, or
// why no file may be made of them. Prepares the caller's cells first (state 1 of a save).
BaseFileReason encodeBase(TArrayList& base, std::optional<Out>& o, Out* ix)
{
    if (!writable(base))
        return BaseFileReason::CannotStore;
    PrepareBaseForSave(base);
    // Storage mode 2 writes every cell text at its column's width (the padding is the file's,
    // never the texts'), so that a cell can later be written in place; past a budget of blanks
    // (widths a hostile file declared) the texts are written as they are.
    o.emplace(size_t(estimateSize(base)));
    if (ix)
        ix->clear();
    if (!writeBase(base, *o, ix, padsTexts(base)))
        return BaseFileReason::CannotStore;
    // What no reader would take must not replace a file that reads.
    return readsBack(o->view()) ? BaseFileReason::Done : BaseFileReason::NotReadBack;
}

BaseFileReason readBase(std::string_view bytes, TArrayList& base, const DecipherAhead* ahead = nullptr)
{
    try {
        In in(bytes, ahead);
        const Header h = readHeader(in);
        base.StorageMode = h.mode;
        if (isMode2(h.mode)) {
            base.DefaultFieldLength = h.lengths[0];
            base.FontNameLength = h.lengths[1];
            base.FormatLength = h.lengths[2];
            base.FormulaLength = h.lengths[3];
            base.HintLength = h.lengths[4];
            base.LinkLength = h.lengths[5];
        }
        base.ReadOnlyLock = h.lock;
        base.TableCount = h.tableCount;
        base.WithFormatting = h.formatting;
        if (h.lock)
            base.Password = h.password;
        const Layout layout = Layout::of(base);
        if (h.tableCount == 0 || !layout.widthsValid())
            return BaseFileReason::Damaged;
        for (int slot = 0; slot < h.tableCount; ++slot)
            readTable(in, layout, base, slot);
        return BaseFileReason::Done;
    } catch (const DamagedFile&) {
        return BaseFileReason::Damaged;
    } catch (const std::bad_alloc&) {
        // Memory for a table that the file's size allowed but the machine not.
        return BaseFileReason::OutOfMemory;
    } catch (const std::length_error&) {
        return BaseFileReason::OutOfMemory;
    }
}

int64_t readCellRecord(std::string_view bytes, const TArrayList& layout, TGridObj* obj)
{
    const Layout l = Layout::of(layout);
    if (!l.widthsValid())
        return -1;
    try {
        In in(bytes);
        readCell(in, l, obj);
        return int64_t(in.offset());
    } catch (const DamagedFile&) {
        return -1;
    }
}

// The smallest plain base that holds a table: header, marker, counts, titles flag, empty
// name, sizes marker, cell count, text length and the end of the data blocks. Enciphering
// keeps the length, so a shorter file is no base, enciphered or not.
constexpr uint64_t kSmallestBase = 4 + 8 + 4 + 4 + 1 + 4 + 1 + 4 + 4 + 1;

enum class Look { Plain, Enciphered, Damaged };

// Whether bytes are spread over the 256 values as a key stream spreads them. The chi-square
// of the byte counts of an enciphered base follows the distribution of 255 degrees of freedom
// (mean 255, deviation 23); the bound lies so far above it (beyond 1e-20, also for a few
// bytes) that no enciphered base is ever taken for damaged, while text, runs of one byte and
// most other files reach it within a few dozen bytes.
bool spreadLikeCipherText(std::string_view bytes)
{
    if (bytes.empty())
        return false;
    std::array<uint64_t, 256> counts {};
    for (const char c : bytes)
        ++counts[static_cast<unsigned char>(c)];
    double squares = 0;
    for (const uint64_t count : counts)
        squares += double(count) * double(count);
    const double n = double(bytes.size());
    return 256.0 * squares / n - n < 600.0;
}

// What a file's first bytes (head) and its size tell of it.
Look lookOf(std::string_view head, uint64_t fileSize)
{
    if (markerState(head) == MarkerState::Shown)
        return Look::Plain;
    if (fileSize < kSmallestBase || !spreadLikeCipherText(head))
        return Look::Damaged;
    return Look::Enciphered;
}

// The answer for a name that is no readable file, before opening it.
std::optional<BaseFileOutcome> refuseBeforeOpening(const QString& fileName)
{
    struct stat st { };
    if (fileName.isEmpty())
        return BaseFileOutcome::failed(BaseFileReason::NotFound, ENOENT);
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) {
        const int error = errno;
        return BaseFileOutcome::failed(
            error == ENOENT || error == ENOTDIR ? BaseFileReason::NotFound : BaseFileReason::ReadFailed, error);
    }
    if (S_ISDIR(st.st_mode))
        return BaseFileOutcome::failed(BaseFileReason::ReadFailed, EISDIR);
    if (st.st_size < 1)
        return BaseFileOutcome::failed(BaseFileReason::Damaged); // an empty file
    return std::nullopt;
}

// The header, the edit password (at most what a sane file holds) and the marker: the first
// megabyte at most. None (errno set) when the file cannot be read.
std::optional<std::string> readHead(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st { };
    const int64_t size = ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : 0;
    std::string head(size_t(std::clamp<int64_t>(size, 0, int64_t(1) << 20)), '\0');
    size_t done = 0;
    while (done < head.size()) {
        const ssize_t n = ::read(fd, head.data() + done, head.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    head.resize(done);
    return head;
}

// Clears a buffer that held the plain text of an enciphered base.
struct WipeOnExit {
    Out& out;
    ~WipeOnExit() { out.wipe(); }
};

} // namespace

// --- Public routines -------------------------------------------------------------------------------

int64_t FileSizeOf(const QString& fileName)
{
    struct stat st { };
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return 0;
    return int64_t(st.st_size);
}

QString IndexFileName(const QString& baseFileName)
{
    const qsizetype slash = baseFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = baseFileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return baseFileName.left(dot) + QStringLiteral(".idx");
    return baseFileName + QStringLiteral(".idx");
}

bool ReadBaseBytes(std::string_view bytes, TArrayList& base)
{
    return readBase(bytes, base) == BaseFileReason::Done;
}

void PrepareBaseForSave(TArrayList& base)
{
    for (int slot = 0; slot < std::clamp(base.TableCount, 0, kTableSlots); ++slot)
        if (TCellList* list = base.Lists[size_t(slot)].get())
            prepareCells(*list, std::max(base.Tables[size_t(slot)].CellCount, 0));
}

bool WriteBaseBytes(TArrayList& base, std::string& out, std::string* index)
{
    try {
        std::optional<Out> ix;
        if (index)
            ix.emplace(size_t(base.TableCount) * 32 + 64);
        std::optional<Out> o;
        if (encodeBase(base, o, ix ? &*ix : nullptr) != BaseFileReason::Done)
            return false;
        out.append(o->view());
        if (index)
            index->assign(ix->view());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

const TFormating* ShownFormat(const TCellList& list, const TGridObj& obj)
{
    if (obj.SharedFormat >= 0 && size_t(obj.SharedFormat) < list.size()) {
        if (const TGridObj* owner = list[size_t(obj.SharedFormat)].Object.get(); owner && owner->Formating)
            return owner->Formating.get();
    }
    return obj.Formating.get();
}

void WriteCellRecord(const TArrayList& layout, const TGridObj& obj, const TFormating* shown, std::string& out)
{
    Out o(64);
    writeCell(o, Layout::of(layout), obj, shown);
    out.append(o.view());
}

int64_t ReadCellRecord(std::string_view bytes, const TArrayList& layout, TGridObj& obj)
{
    return readCellRecord(bytes, layout, &obj);
}

int64_t CellRecordLength(std::string_view bytes, const TArrayList& layout)
{
    return readCellRecord(bytes, layout, nullptr);
}

std::optional<uint64_t> WalkCellRecords(std::string_view file, uint64_t at, int32_t count, const TArrayList& layout,
    const std::function<bool(int32_t, uint64_t)>& start)
{
    const Layout l = Layout::of(layout);
    if (at > file.size() || !l.widthsValid())
        return std::nullopt;
    try {
        In in(file);
        in.bytes(at);
        for (int32_t i = 0; i < count; ++i) {
            if (!start(i, in.offset()))
                return std::nullopt;
            readCell(in, l, nullptr);
        }
        return in.offset();
    } catch (const DamagedFile&) {
        return std::nullopt;
    }
}

std::optional<BaseFileHead> ReadBaseFileHead(std::string_view file)
{
    try {
        In in(file);
        const Header h = readHeader(in);
        BaseFileHead head;
        head.StorageMode = h.mode;
        std::copy(std::begin(h.lengths), std::end(h.lengths), std::begin(head.Lengths));
        head.ReadOnlyLock = h.lock;
        head.TableCount = h.tableCount;
        head.WithFormatting = h.formatting;
        head.FirstTable = in.offset();
        if (in.bytes(kTableMarker.size()) != kTableMarker)
            return std::nullopt;
        return head;
    } catch (const DamagedFile&) {
        return std::nullopt;
    }
}

std::optional<TableRecordHead> ReadTableRecordHead(std::string_view file, uint64_t at, const TArrayList& layout)
{
    const Layout l = Layout::of(layout);
    if (at > file.size() || !l.widthsValid())
        return std::nullopt;
    try {
        In in(file);
        in.bytes(at);
        TableRecordHead head;
        readTableHead(in, l, head.Table, false);
        int32_t stored;
        std::memcpy(&stored, file.data() + at + kTableMarker.size(), 4);
        head.StoredColCount = stored;
        head.Records = in.offset();
        return head;
    } catch (const DamagedFile&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<uint64_t> SkipDataBlocks(std::string_view file, uint64_t at, int32_t cellCount)
{
    if (at > file.size())
        return std::nullopt;
    try {
        In in(file);
        in.bytes(at);
        readDataBlocks(in, cellCount, [](int32_t, std::string_view) {});
        return in.offset();
    } catch (const DamagedFile&) {
        return std::nullopt;
    }
}

BaseFileOutcome SaveBaseFile(const QString& fileName, TArrayList& base, bool makeIndex)
{
    try {
        std::optional<Out> ix;
        if (makeIndex)
            ix.emplace(size_t(base.TableCount) * 32 + 64);
        std::optional<Out> o;
        if (const BaseFileReason encoded = encodeBase(base, o, ix ? &*ix : nullptr); encoded != BaseFileReason::Done)
            return BaseFileOutcome::failed(encoded);
        if (!base.Password.empty()) {
            // Enciphered in memory: the plain text never reaches the disk.
            const AnsiString key = base.ReadOnlyLock ? systemKeyPhrase() : base.Password;
            rc4Apply(rc4KeyFor(key, cipherKeyBits()), o->data(), o->pos());
        }
        return ReplaceBaseFiles(fileName, o->view(), makeIndex ? IndexAction::Write : IndexAction::Remove,
            IndexFileName(fileName), ix ? ix->view() : std::string_view());
    } catch (const std::bad_alloc&) {
        return BaseFileOutcome::failed(BaseFileReason::OutOfMemory);
    } catch (const std::length_error&) {
        return BaseFileOutcome::failed(BaseFileReason::OutOfMemory);
    }
}

bool SaveBase(const QString& fileName, TArrayList& base, bool makeIndex)
{
    return SaveBaseFile(fileName, base, makeIndex).ok();
}

BaseFileOutcome LoadBaseFile(const QString& fileName, TArrayList& base, const AnsiString& password)
{
    try {
        if (const std::optional<BaseFileOutcome> refused = refuseBeforeOpening(fileName))
            return *refused;
        TMapFile file(fileName, TMapFile::fmOpenRead, -1);
        if (file.FileHandle() < 0 || !file.View())
            return BaseFileOutcome::failed(BaseFileReason::ReadFailed, file.Error() ? file.Error() : EIO);
        file.Populate();
        const std::string_view view(reinterpret_cast<const char*>(file.View()), size_t(file.Size()));
        if (password.empty()) {
            const BaseFileReason read = readBase(view, base);
            if (read == BaseFileReason::Damaged && lookOf(view, view.size()) == Look::Enciphered)
                return BaseFileOutcome::failed(BaseFileReason::PasswordNeeded);
            return BaseFileOutcome::failed(read);
        }
        const Look look = lookOf(view, view.size());
        // The plain text of an enciphered base stays in memory. It is deciphered straight from
        // the mapping, and the tables are read while the rest is deciphered behind the key check.
        // Written once from end to end by the deciphering thread: in large pages it takes few
        // page faults.
        Out plain(view.size(), Out::Pages::Large);
        const WipeOnExit wipe { plain };
        char* dest = plain.extend(view.size());
        std::optional<Rc4Stream> stream = startDeciphering(view.data(), dest, view.size(), password);
        if (!stream)
            return BaseFileOutcome::failed(
                look == Look::Damaged ? BaseFileReason::Damaged : BaseFileReason::WrongPassword);
        // Destroyed first: the thread stops writing before the wipe and the unmapping. Nothing
        // reads the mapping after the thread, which lets its pages go behind it.
        const DecipherAhead ahead(
            std::move(*stream), view.data(), dest, view.size(), kCipherProbe, DecipheredSource::Release);
        return BaseFileOutcome::failed(readBase(plain.view(), base, &ahead));
    } catch (const std::bad_alloc&) {
        return BaseFileOutcome::failed(BaseFileReason::OutOfMemory);
    }
}

bool LoadBase(const QString& fileName, TArrayList& base, const AnsiString& password)
{
    return LoadBaseFile(fileName, base, password).ok();
}

BaseFileOutcome ProbeBaseFile(const QString& fileName)
{
    if (const std::optional<BaseFileOutcome> refused = refuseBeforeOpening(fileName))
        return *refused;
    const std::optional<std::string> head = readHead(fileName);
    if (!head)
        return BaseFileOutcome::failed(BaseFileReason::ReadFailed, errno ? errno : EIO);
    switch (lookOf(*head, uint64_t(FileSizeOf(fileName)))) {
    case Look::Plain:
        return BaseFileOutcome::done();
    case Look::Enciphered:
        return BaseFileOutcome::failed(BaseFileReason::PasswordNeeded);
    case Look::Damaged:
        break;
    }
    return BaseFileOutcome::failed(BaseFileReason::Damaged);
}

bool IsEncryptedBase(const QString& fileName)
{
    if (FileSizeOf(fileName) < 4)
        return false;
    const std::optional<std::string> head = readHead(fileName);
    return head && markerState(*head) != MarkerState::Shown;
}

bool CryptFile(const QString& source, const QString& dest, const AnsiString& key, bool encrypt)
{
    try {
        std::optional<Out> data;
        {
            TMapFile file(source, TMapFile::fmOpenRead, -1);
            if (file.FileHandle() < 0)
                return false;
            data.emplace(size_t(file.Size()));
            if (file.Size() > 0) {
                if (!file.View())
                    return false;
                data->bytes({ reinterpret_cast<const char*>(file.View()), size_t(file.Size()) });
            }
        }
        const WipeOnExit wipe { *data };
        if (encrypt || !decipherBase(data->data(), data->pos(), key))
            rc4Apply(rc4KeyFor(key, cipherKeyBits()), data->data(), data->pos());
        return ReplaceBaseFiles(dest, data->view(), IndexAction::Keep).ok();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void ShareEqualFormats(TCellList& list, int32_t cellCount)
{
    const size_t cells = std::min(list.size(), size_t(std::max(cellCount, 0)));
    // The first owner of each format; a later owner of an equal one joins it.
    TFormatOwners owners;
    std::unordered_map<int32_t, int32_t> joined; // former owner -> the owner it now shares
    for (size_t i = 0; i < cells; ++i) {
        TGridObj* obj = list[i].Object.get();
        if (!obj || obj->SharedFormat >= 0 || !obj->Formating)
            continue; // cells that share are never compared: their format is another cell's
        const auto [owner, first] = owners.Add(obj->Formating.get(), int32_t(i));
        if (first)
            continue;
        obj->SharedFormat = owner;
        obj->Formating = list[size_t(owner)].Object->Formating;
        joined.emplace(int32_t(i), owner);
    }
    if (joined.empty())
        return;
    // Cells that shared a cell that now shares follow it to its owner, so no cell refers to a
    // cell without a format of its own.
    for (size_t i = 0; i < list.size(); ++i) {
        TGridObj* obj = list[i].Object.get();
        if (!obj || obj->SharedFormat < 0 || joined.contains(int32_t(i)))
            continue;
        if (const auto to = joined.find(obj->SharedFormat); to != joined.end()) {
            obj->SharedFormat = to->second;
            obj->Formating = list[size_t(to->second)].Object->Formating;
        }
    }
}

} // namespace ql
