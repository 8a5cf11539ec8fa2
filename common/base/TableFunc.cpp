/*
 * Holds the base-wide globals and the cell-level operations on a base. Cell lists are flat vectors
 * indexed as col + row * colCount and grow on write. Texts are stored without CRs and read back
 * with CRLF line breaks. A cell's TGridObj either owns its format (SharedFormat < 0) or borrows
 * the format of the owner whose index SharedFormat holds; GetCellObjAt repoints the borrowed
 * pointer on every read. PackedText keeps a length-prefixed heap block. Lookup helpers accept
 * either an integer text or a case-insensitive name.
 */
#include "TableFunc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ql {

QString BaseFolder;
std::unique_ptr<TGridObj> DefaultGridObj;
std::function<void()> OnUndoChanged;
std::function<void(int)> OnSheetFilled;

// --- PackedText ------------------------------------------------------------------------

PackedText& PackedText::operator=(const PackedText& other)
{
    // Guards self-assignment. assign builds the new block before it releases the old one.
    if (this != &other)
        assign(other.view());
    return *this;
}

PackedText& PackedText::operator=(PackedText&& other) noexcept
{
    if (this != &other) {
        release();
        // Takes the block and nulls other's pointer, so exactly one object owns it.
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

size_t PackedText::size() const
{
    // The block holds a 4-byte length followed by the bytes, with no terminator; a null block
    // means empty.
    if (!m_block)
        return 0;
    uint32_t n;
    std::memcpy(&n, m_block, sizeof n);
    return n;
}

const char* PackedText::data() const
{
    // The bytes are not nul-terminated, so use them with size(). An empty text gives a literal ""
    // so the pointer is never null.
    return m_block ? m_block + sizeof(uint32_t) : "";
}

void PackedText::assign(std::string_view text)
{
    if (text.empty()) {
        release();
        return;
    }
    // Texts of a cell never come near 4 GB; a longer one is cut rather than wrapped.
    const uint32_t n = uint32_t(std::min<size_t>(text.size(), std::numeric_limits<uint32_t>::max() - 8));
    char* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + n));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &n, sizeof n);
    std::memcpy(block + sizeof n, text.data(), n);
    // Release happens only after the copy succeeded, so a failed malloc leaves the old text in
    // place.
    release();
    m_block = block;
}

void PackedText::release()
{
    std::free(m_block);
    m_block = nullptr;
}

// --- Formats and cell objects ---------------------------------------------------------

TFormating TFormating::Default()
{
    TFormating f;
    f.Fonts.Name = "Arial";
    f.Fonts.Size = 8;
    f.Fonts.Charset = 1;
    f.Color = 0xFFFFFF;
    return f;
}

bool SameFormat(const TFormating& a, const TFormating& b)
{
    // Charset takes no part, which keeps this comparison consistent with FormatHash.
    return a.Color == b.Color && a.Fonts.Name == b.Fonts.Name && a.Fonts.Color == b.Fonts.Color
        && a.Fonts.Size == b.Fonts.Size && a.Fonts.Style == b.Fonts.Style && a.VertAlign == b.VertAlign
        && a.Indent == b.Indent && a.Frame == b.Frame && a.WrapMode == b.WrapMode && a.HorzAlign == b.HorzAlign
        && a.BorderStyles == b.BorderStyles && a.BorderColors == b.BorderColors;
}

std::unique_ptr<TGridObj> TGridObj::Clone() const
{
    auto c = std::make_unique<TGridObj>();
    c->Format = Format;
    c->Formula = Formula;
    c->RelationShipDb = RelationShipDb;
    c->Hint = Hint;
    c->SetData(Data.get(), DataSize);
    // The clone gets a private copy of the format and is therefore its own owner; hence
    // SharedFormat is -1 below.
    if (Formating)
        c->Formating = std::make_shared<TFormating>(*Formating);
    c->MergeRect = MergeRect;
    c->ItemIndex = ItemIndex;
    c->Reserved = Reserved;
    c->SharedFormat = -1;
    c->Protected = Protected;
    c->RelationShipD = RelationShipD;
    c->CellKind = CellKind;
    return c;
}

void TGridObj::SetData(const void* bytes, int32_t size)
{
    if (!bytes || size <= 0) {
        Data.reset();
        DataSize = 0;
        return;
    }
    // No zeroing is needed because memcpy fills every byte.
    Data = std::make_unique_for_overwrite<unsigned char[]>(size_t(size));
    std::memcpy(Data.get(), bytes, size_t(size));
    DataSize = size;
}

// --- Creating and clearing -------------------------------------------------------------

void InitBase(TArrayList& base)
{
    for (int i = 0; i < kTableSlots; ++i) {
        base.Lists[i].reset();
        TTableObj& t = base.Tables[i];
        t.Name.clear();
        t.TextLength = 0;
        t.CellCount = 0;
        t.ColCount = 0;
        t.RowCount = 0;
    }
    base.TableCount = 0;
    base.ReadOnlyLock = 0;
    base.Password.clear();
    base.WithFormatting = 0;
}

void ClearBase(TArrayList& base)
{
    // A list shared with another record stays alive for that record.
    for (auto& list : base.Lists)
        list.reset();
    InitBase(base);
}

// --- Reading cells -----------------------------------------------------------------------

namespace {

bool validIndex(const TCellListPtr& list, int64_t index)
{
    return list && index >= 0 && index < int64_t(list->size());
}

int64_t cellIndex(int col, int row, int colCount)
{
    // Row-major in 64 bits, so a large row times colCount cannot overflow int. Example: col 2, row
    // 3, colCount 10 gives 32.
    return int64_t(col) + int64_t(row) * colCount;
}

} // namespace

AnsiString LFToCRLF(std::string_view text)
{
    // Most texts have no line break: one copy, kept inside the string when it is short.
    const size_t breaks = size_t(std::count(text.begin(), text.end(), '\n'));
    if (breaks == 0)
        return AnsiString(text);
    AnsiString out;
    // Reserves one extra byte per LF: "a\nb" becomes "a\r\nb", 4 bytes.
    out.reserve(text.size() + breaks);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

AnsiString RemoveCR(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

AnsiString GetCellTextAt(const TCellListPtr& list, int index)
{
    if (!validIndex(list, index))
        return {};
    return LFToCRLF((*list)[size_t(index)].Text);
}

AnsiString GetCellText(const TCellListPtr& list, int col, int row, int colCount)
{
    const int64_t i = cellIndex(col, row, colCount);
    if (!validIndex(list, i))
        return {};
    return LFToCRLF((*list)[size_t(i)].Text);
}

TGridObj* GetCellObjAt(const TCellListPtr& list, int index)
{
    if (!validIndex(list, index))
        return nullptr;
    TGridObj* obj = (*list)[size_t(index)].Object.get();
    // The cell borrows its owner's format; repointing it on each read makes later changes to the
    // owner's format visible. An owner index that points back at the cell itself is ignored.
    if (obj && obj->SharedFormat >= 0 && validIndex(list, obj->SharedFormat)) {
        if (const TGridObj* owner = (*list)[size_t(obj->SharedFormat)].Object.get(); owner && owner != obj)
            obj->Formating = owner->Formating;
    }
    return obj;
}

TGridObj* GetCellObj(const TCellListPtr& list, int col, int row, int colCount)
{
    const int64_t i = cellIndex(col, row, colCount);
    // Rejects negative indexes and indexes beyond int before narrowing.
    if (i < 0 || i > std::numeric_limits<int>::max())
        return nullptr;
    return GetCellObjAt(list, int(i));
}

int SharedFormatOf(const TCellListPtr& list, int index)
{
    if (!validIndex(list, index))
        return 0;
    const TGridObj* obj = (*list)[size_t(index)].Object.get();
    if (!obj)
        return 0;
    // Gives the owner's index for a borrowing cell and -1 for a cell with its own format. It gives
    // 0 when there is no list, no entry or no object.
    return obj->SharedFormat >= 0 ? obj->SharedFormat : -1;
}

// --- Writing cells -------------------------------------------------------------------------

void PutCell(TCellListPtr& list, int index, std::string_view text, bool replaceObject, bool storeEmpty,
    std::unique_ptr<TGridObj> obj)
{
    if (!list)
        list = std::make_shared<TCellList>();
    if (index < 0)
        return;
    // Growing the list fills the gap with empty entries.
    if (size_t(index) >= list->size())
        list->resize(size_t(index) + 1);
    TCellEntry& entry = (*list)[size_t(index)];
    if (!text.empty() || storeEmpty)
        entry.Text = text.find('\r') == std::string_view::npos ? AnsiString(text) : RemoveCR(text);
    if (obj || replaceObject) {
        // Storing the same pointer again would let move-assignment destroy the live object, so
        // ownership is dropped from obj instead.
        if (obj && obj.get() == entry.Object.get()) {
            (void)obj.release(); // already stored there
            return;
        }
        entry.Object = std::move(obj);
    }
}

namespace {

int listIndex(int col, int row, int colCount)
{
    const int64_t i = cellIndex(col, row, colCount);
    // -1 makes PutCell return after it has created the list.
    return i < 0 || i > std::numeric_limits<int>::max() ? -1 : int(i);
}

} // namespace

void SetCell(TCellListPtr& list, int col, int row, std::unique_ptr<TGridObj> obj, std::string_view text, int colCount)
{
    // A null obj keeps the stored object, and empty text keeps the stored text.
    PutCell(list, listIndex(col, row, colCount), text, false, false, std::move(obj));
}

void SetCellObj(
    TCellListPtr& list, int col, int row, std::unique_ptr<TGridObj> obj, std::string_view text, int colCount)
{
    // replaceObject set: a null obj clears the stored object.
    PutCell(list, listIndex(col, row, colCount), text, true, false, std::move(obj));
}

void SetCellText(TCellListPtr& list, int col, int row, std::string_view text, int colCount)
{
    // storeEmpty set: an empty text blanks the cell, and the object stays as it is.
    PutCell(list, listIndex(col, row, colCount), text, false, true, nullptr);
}

// --- Formats and search ----------------------------------------------------------------------

int FindEqualFormat(const TCellListPtr& list, const TFormating& fmt, int n)
{
    if (!list)
        return -1;
    // n is clamped to the list size; a negative n runs no iterations.
    const int last = int(std::min<int64_t>(n, int64_t(list->size())));
    for (int i = 0; i < last; ++i) {
        const TGridObj* obj = (*list)[size_t(i)].Object.get();
        // Only owners count: a cell that borrows its format is skipped even if the formats match.
        if (obj && obj->SharedFormat < 0 && obj->Formating && SameFormat(*obj->Formating, fmt))
            return i;
    }
    return -1;
}

namespace {

// Integer text as the platform's conversion reads it: leading blanks, a sign, decimal
// digits or hex after "$" or "0x".
bool readsAsInteger(std::string_view s, int& value)
{
    // Examples: "  42" gives 42, "$FF" gives 255, "-0x10" gives -16. "42 " fails because of the
    // trailing blank, and "", "-" and "$" fail because they have no digits.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size())
        return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Stopping past 32 bits means the 64-bit accumulator can never overflow.
        if (v > int64_t(std::numeric_limits<uint32_t>::max()))
            return false;
    }
    if (base == 10) {
        // Example: "2147483648" fails, while "-2147483648" is accepted.
        if (negative ? -v < std::numeric_limits<int32_t>::min() : v > std::numeric_limits<int32_t>::max())
            return false;
        value = int(negative ? -v : v);
    } else {
        // Hex texts name the 32-bit pattern.
        value = int(int32_t(uint32_t(v)));
        if (negative)
            value = -value;
    }
    return true;
}

bool containsText(std::string_view haystackLower, std::string_view needleLower)
{
    return haystackLower.find(needleLower) != std::string_view::npos;
}

} // namespace

int FindListIndex(const std::vector<AnsiString>& strings, std::string_view key)
{
    int n;
    // An integer key is returned as it stands, without checking it against strings.size(): "5"
    // gives 5 even for two strings.
    if (readsAsInteger(key, n))
        return n;
    for (size_t i = 0; i < strings.size(); ++i)
        if (ansiSameText(strings[i], key))
            return int(i);
    return -1;
}

int FindTableIndex(const TArrayList& base, std::string_view key)
{
    int n;
    if (readsAsInteger(key, n))
        return n;
    // TableCount is clamped so a corrupt count cannot index past the slots.
    const int count = std::min(base.TableCount, kTableSlots);
    for (int i = 0; i < count; ++i)
        if (ansiSameText(base.Tables[size_t(i)].Name, key))
            return i;
    return -1;
}

bool FindCellText(const TCellListPtr& list, std::string_view text, int start, int& index)
{
    if (!list || start >= int64_t(list->size()))
        return false;
    // A negative start searches from the beginning.
    for (size_t i = size_t(std::max(start, 0)); i < list->size(); ++i) {
        if (ansiSameText((*list)[i].Text, text)) {
            index = int(i);
            return true;
        }
    }
    return false;
}

bool FindCellContaining(const TCellListPtr& list, std::string_view text, int startCol, int startRow, int colCount,
    int& foundCol, int& foundRow)
{
    if (!list)
        return false;
    const int64_t start = cellIndex(startCol, startRow, colCount);
    if (start >= int64_t(list->size()))
        return false;
    // An empty needle matches nothing.
    if (text.empty())
        return false;
    const AnsiString needle = ansiLowerCase(text);
    int col = startCol;
    int row = startRow;
    for (int64_t i = std::max<int64_t>(start, 0); i < int64_t(list->size()); ++i) {
        // The match ignores case because both sides are lowered first.
        if (containsText(ansiLowerCase((*list)[size_t(i)].Text), needle)) {
            foundCol = col;
            foundRow = row;
            return true;
        }
        // The row must advance before the column: NextRowWrap reads the old col, while NextColWrap
        // ignores row. Example with colCount 3: (2,0) becomes row 1, then col 0.
        row = NextRowWrap(col, row, colCount);
        col = NextColWrap(col, row, colCount);
    }
    return false;
}

int NextColWrap(int col, int, int colCount)
{
    return col + 1 >= colCount ? 0 : col + 1;
}

int NextRowWrap(int col, int row, int colCount)
{
    return col + 1 >= colCount ? row + 1 : row;
}

// --- Small file helpers ------------------------------------------------------------------------

AnsiString PadText(std::string_view text, int n)
{
    if (n <= 0)
        return {};
    // Truncates or pads with spaces to exactly n bytes: ("ab", 4) gives "ab  ".
    if (text.size() >= size_t(n))
        return AnsiString(text.substr(0, size_t(n)));
    AnsiString out(text);
    out.resize(size_t(n), ' ');
    return out;
}

std::string_view TrimPadding(std::string_view text)
{
    // Drops trailing spaces, control bytes and NULs, such as the padding PadText adds.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace ql
