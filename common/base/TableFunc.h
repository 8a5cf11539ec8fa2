#pragma once
// The in-memory base and its file form.
//
// A base (TArrayList) holds up to 256 table slots. Each used slot has a cell list
// (TCellList: one entry per cell, entry index = column + row x ColCount, each a text
// and an optional TGridObj with the cell's stored attributes) and a TTableObj with the
// table's shape. Texts are Windows-1251 bytes (ql::AnsiString); line breaks inside a
// cell are kept as LF alone and shown as CR LF by the readers.
//
// Everything lives in namespace ql.
#include "AnsiText.h"
#include "BaseOutcome.h"
#include "BulkMemory.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ql {

// A compact text for the rarely used strings of a cell (8 bytes; empty costs nothing).
// Converts to and from AnsiString / std::string_view, so it reads like a string field.
class PackedText {
public:
    PackedText() = default;
    PackedText(std::string_view text) { assign(text); }
    PackedText(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    PackedText(const AnsiString& text) { assign(text); }
    PackedText(const PackedText& other) { assign(other.view()); }
    PackedText(PackedText&& other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    ~PackedText() { release(); }

    PackedText& operator=(const PackedText& other);
    PackedText& operator=(PackedText&& other) noexcept;
    PackedText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    PackedText& operator=(const AnsiString& text) { return *this = std::string_view(text); }
    PackedText& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }

    bool empty() const { return m_block == nullptr; }
    size_t size() const;
    const char* data() const;
    std::string_view view() const { return { data(), size() }; }
    AnsiString str() const { return AnsiString(view()); }
    operator std::string_view() const { return view(); }
    operator AnsiString() const { return str(); }
    void clear() { release(); }

    friend bool operator==(const PackedText& a, const PackedText& b) { return a.view() == b.view(); }
    friend bool operator==(const PackedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const PackedText& a, const char* b) { return a.view() == std::string_view(b); }

private:
    void assign(std::string_view text);
    void release();

    char* m_block = nullptr; // 4-byte length, then the bytes
};

// Font of a stored cell format. Style: bit 0 bold, 1 italic, 2 underline, 3 strikeout.
struct TFonts {
    uint8_t Charset = 0;
    int32_t Color = 0;
    AnsiString Name;
    int32_t Size = 0;
    uint8_t Style = 0;
};

// Border sides in the grid's order: left, top, right, bottom, the two diagonals,
// the inner horizontal and the inner vertical lines.
constexpr int kBorderSides = 8;

// A stored cell format. A new one has every field zero.
class TFormating {
public:
    int32_t Color = 0; // background
    TFonts Fonts;
    uint8_t VertAlign = 0;
    int32_t Indent = 0;
    uint8_t Frame = 0;
    uint8_t WrapMode = 0;
    uint8_t HorzAlign = 0;
    std::array<uint8_t, kBorderSides> BorderStyles {}; // line width 0 (none) .. 3
    std::array<int32_t, kBorderSides> BorderColors {};

    // The format a cell without one receives when it is saved: Arial 8, charset 1,
    // white background.
    static TFormating Default();
};

// Equality used by format sharing: every field except Fonts.Charset; the font name
// is compared exactly.
bool SameFormat(const TFormating& a, const TFormating& b);

// Merged range of cells in data coordinates, right and bottom exclusive.
struct TMergeRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TMergeRect&, const TMergeRect&) = default;
};

// How a base stores its cells; the number is the header byte. A byte outside 1..3 read from a
// file is kept as it is (the file is read like an ordinary one) so that saving writes it back.
enum class TStorageMode : uint8_t {
    Ordinary = 1,
    FixedLength = 2, // every text of a record has a fixed width; cells can be written in place
    SharedFormats = 3, // a cell with a format equal to an earlier one's refers to it
};

// The kind of a cell: its value class and editor. The number is the record's byte and what
// scripts see; an unknown byte read from a file stays as it is.
enum class TCellKind : uint8_t {
    Plain = 0,
    PickList = 1,
    Memo = 2,
    Masked = 3,
    ComboBox = 4,
    Integer = 5,
    Double = 6,
    Currency = 7,
    DateTime = 8,
    DatePickList = 9,
    Boolean = 10,
    Picture = 11,
    Url = 12,
};
constexpr int kLastCellKind = 12;

constexpr uint8_t StoredByte(TStorageMode mode)
{
    return uint8_t(mode);
}
constexpr uint8_t StoredByte(TCellKind kind)
{
    return uint8_t(kind);
}
// The mode a setting or a menu item names; none outside 1..3.
constexpr std::optional<TStorageMode> StorageModeFromNumber(int number)
{
    if (number < 1 || number > 3)
        return std::nullopt;
    return TStorageMode(number);
}
constexpr bool IsKnown(TCellKind kind)
{
    return uint8_t(kind) <= kLastCellKind;
}

// Stored attributes of one cell. Owned by the cell list entry that holds it.
class TGridObj {
public:
    TGridObj() = default;
    TGridObj(const TGridObj&) = delete;
    TGridObj& operator=(const TGridObj&) = delete;

    // Cells come from a pool: a loaded base holds a million of them.
    static void* operator new(size_t bytes) { return cellPoolAllocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { cellPoolFree(p, bytes); }

    // A copy that owns a copy of the format it shows (a shared format is resolved).
    std::unique_ptr<TGridObj> Clone() const;

    // Replaces the binary block (a picture); an empty block clears it.
    void SetData(const void* bytes, int32_t size);

    PackedText Format; // the grid's format text
    PackedText Formula;
    PackedText RelationShipDb; // link text
    PackedText Hint;
    std::unique_ptr<unsigned char[]> Data; // DataSize bytes
    // The cell's format. With SharedFormat >= 0 this refers to the format of entry
    // SharedFormat of the same list (set by GetCellObj/GetCellObjAt) and is not the cell's own.
    std::shared_ptr<TFormating> Formating;
    // All -1 when not merged; a new object starts at zeros, which readers also take as a single cell.
    TMergeRect MergeRect;
    int32_t DataSize = 0;
    int32_t ItemIndex = 0; // the cell's integer value
    int32_t Reserved = 0; // stored with the format block
    int32_t SharedFormat = -1; // -1: own format; n >= 0: shares entry n's format
    uint8_t Protected = 0;
    uint8_t RelationShipD = 0; // link kind 0..6
    TCellKind CellKind = TCellKind::Plain;
};

struct TCellEntry {
    AnsiString Text;
    std::unique_ptr<TGridObj> Object;
};

// One table's cells; the list owns the objects of its entries.
using TCellList = std::vector<TCellEntry, BulkAllocator<TCellEntry>>;
// A slot's list; records copied from one another share their lists.
using TCellListPtr = std::shared_ptr<TCellList>;

// One table's record.
struct TTableObj {
    AnsiString Name;
    int32_t TextLength = 0; // byte length of the text blob in the file
    int32_t CellCount = 0;
    int32_t ColCount = 0;
    int32_t RowCount = 0;
    // With titles element 0 is the title column (row); otherwise element k is data column (row) k.
    std::vector<int32_t> ColWidths;
    std::vector<int32_t> RowHeights;
    std::vector<int32_t> FieldLengths; // storage mode 2: one data length per column
    std::vector<AnsiString> ColTitles; // corner title, then one per column
    std::vector<AnsiString> RowTitles; // one per row
    uint8_t HasTitles = 0;
};

constexpr int kTableSlots = 256;
constexpr int kMaxStoredTables = 255;

// The in-memory base.
struct TArrayList {
    // Used slots are 0 .. TableCount - 1. Kept wider than the file's count byte so that
    // a count beyond 255 is refused by the writer instead of wrapping.
    int TableCount = 0;
    AnsiString Password; // with ReadOnlyLock: the edit password
    uint8_t ReadOnlyLock = 0;
    uint8_t WithFormatting = 0;
    TStorageMode StorageMode = TStorageMode::Ordinary;
    int32_t DefaultFieldLength = 0;
    std::array<TCellListPtr, kTableSlots> Lists; // null: the slot has no list
    std::array<TTableObj, kTableSlots> Tables;
    // Fixed byte widths of storage mode 2.
    int32_t FormatLength = 0;
    int32_t FormulaLength = 0;
    int32_t HintLength = 0;
    int32_t LinkLength = 0;
    int32_t FontNameLength = 0;
};

// One undo step (a nil Cell marks a group).
class TArrayUndo {
public:
    int32_t Col = 0;
    int32_t Row = 0;
    int32_t TableIndex = 0;
    std::unique_ptr<TGridObj> Cell;
};

// Folder (with trailing separator) of the document the editor has open.
extern QString BaseFolder;
// Attributes shown for a cell that has none stored; built by the sheet transfer.
extern std::unique_ptr<TGridObj> DefaultGridObj;
// Called after every change of an undo or redo list.
extern std::function<void()> OnUndoChanged;
// Called with 1 when a sheet has been loaded from a table or reset.
extern std::function<void(int)> OnSheetFilled;

// --- Creating and clearing -------------------------------------------------------

// Drops every list reference and resets names, counts, TableCount, ReadOnlyLock,
// Password and WithFormatting; modes, lengths, sizes and titles keep their values.
void InitBase(TArrayList& base);
// Releases every list (and its objects) and resets the record as InitBase does.
void ClearBase(TArrayList& base);

// --- Reading cells (a null list reads as empty) ----------------------------------

// The text with CR LF line breaks; empty when the list is null or the entry missing.
AnsiString GetCellText(const TCellListPtr& list, int col, int row, int colCount);
AnsiString GetCellTextAt(const TCellListPtr& list, int index);
// The entry's attributes, or null. A shared cell first gets its Formating pointed at
// the owner's format, so every reader sees the format the cell shows.
TGridObj* GetCellObj(const TCellListPtr& list, int col, int row, int colCount);
TGridObj* GetCellObjAt(const TCellListPtr& list, int index);
// -1 when the entry owns its format, its SharedFormat when >= 0, 0 when there is no
// object (any value >= 0 means: no own format).
int SharedFormatOf(const TCellListPtr& list, int index);

// --- Writing cells -----------------------------------------------------------------

// Creates the list when needed and grows it with empty entries up to index; stores the
// text without CRs when it is non-empty or storeEmpty; stores obj when it is non-null
// or replaceObject (the previous object is freed).
void PutCell(TCellListPtr& list, int index, std::string_view text, bool replaceObject, bool storeEmpty,
    std::unique_ptr<TGridObj> obj);
// Empty text keeps the old text, null obj keeps the old object.
void SetCell(TCellListPtr& list, int col, int row, std::unique_ptr<TGridObj> obj, std::string_view text, int colCount);
// As SetCell, but a null obj removes the old object.
void SetCellObj(
    TCellListPtr& list, int col, int row, std::unique_ptr<TGridObj> obj, std::string_view text, int colCount);
// Stores the text even when empty; keeps the object.
void SetCellText(TCellListPtr& list, int col, int row, std::string_view text, int colCount);

AnsiString RemoveCR(std::string_view text);
AnsiString LFToCRLF(std::string_view text);

// --- Formats and search ----------------------------------------------------------------

// First index below n whose entry owns a non-null format equal to fmt; -1 when none.
int FindEqualFormat(const TCellListPtr& list, const TFormating& fmt, int n);

// Storage mode 3's compression: among entries below cellCount that own a format, each whose
// format equals an earlier owner's shares that owner's instead (SharedFormat := its index);
// entries that shared a cell that now shares follow it to its owner. Entries that share are
// never compared, so no format that another cell shows is dropped.
void ShareEqualFormats(TCellList& list, int32_t cellCount);

// Text comparisons below ignore letter case (Windows-1251).
// A key that reads as an integer is taken as an index as it is, unchecked.
int FindListIndex(const std::vector<AnsiString>& strings, std::string_view key);
int FindTableIndex(const TArrayList& base, std::string_view key);
bool FindCellText(const TCellListPtr& list, std::string_view text, int start, int& index);
bool FindCellContaining(const TCellListPtr& list, std::string_view text, int startCol, int startRow, int colCount,
    int& foundCol, int& foundRow);
// The cell after (col, row), row by row.
int NextColWrap(int col, int row, int colCount);
int NextRowWrap(int col, int row, int colCount);

// --- Base files ----------------------------------------------------------------------
//
// Each routine that reads or writes a file has a form with a yes/no answer (the one the
// rest of the suite was written against) and one with the outcome (BaseOutcome.h) for
// callers that must say why: LoadBase / LoadBaseFile, SaveBase / SaveBaseFile, and for
// telling plain, enciphered and damaged files apart, IsEncryptedBase / ProbeBaseFile.

// The first step of every save, which SaveBase takes itself: every cell below CellCount of
// every table with a list gets an object (kind Memo) and a format (the default one, shared
// where an earlier cell has an equal one). These changes stay in the caller's lists; they
// are the only change a save makes to the record.
void PrepareBaseForSave(TArrayList& base);

// Writes the base (enciphered when Password is not empty: with the system key phrase
// under the edit lock, else with Password) and, with makeIndex, its index file; without
// makeIndex an existing index file is removed. The new files replace the old ones only
// once they are complete on disk; on failure the old ones stay as they were. Prepares the
// caller's cells first (PrepareBaseForSave).
BaseFileOutcome SaveBaseFile(const QString& fileName, TArrayList& base, bool makeIndex);
bool SaveBase(const QString& fileName, TArrayList& base, bool makeIndex);
// Reads the base (deciphered with password when it is not empty) into the slots
// 0 .. stored count - 1 and the header fields; done when every table was read. The tables
// read before a damaged one stay in the record.
BaseFileOutcome LoadBaseFile(const QString& fileName, TArrayList& base, const AnsiString& password);
bool LoadBase(const QString& fileName, TArrayList& base, const AnsiString& password);
// What an opener needs before it asks for a password: Done for a plain base, PasswordNeeded
// for one that looks enciphered, Damaged for a file that can be no base, enciphered or not
// (empty, shorter than the smallest base with a table, or bytes no key stream gives, such as
// text), NotFound or ReadFailed. Random bytes look enciphered: nothing tells them apart.
BaseFileOutcome ProbeBaseFile(const QString& fileName);
// True when the file does not show the table marker where a plain base has it (so also
// for most damaged files; ProbeBaseFile tells those apart). False for files shorter than
// 4 bytes and for files that cannot be read. Never throws.
bool IsEncryptedBase(const QString& fileName);
// Enciphers or deciphers the whole of source into dest (which may be the same file).
bool CryptFile(const QString& source, const QString& dest, const AnsiString& key, bool encrypt);
// Size in bytes; 0 when the file does not exist.
int64_t FileSizeOf(const QString& fileName);
// The first n bytes of text, or text padded with blanks to n bytes.
AnsiString PadText(std::string_view text, int n);
// A fixed-width text (storage mode 2) as it reads back: without its trailing blanks and
// control characters, which are the field's padding.
std::string_view TrimPadding(std::string_view text);

// The same reader and writer on bytes in memory (plain, not enciphered).
bool ReadBaseBytes(std::string_view bytes, TArrayList& base);
// The plain file form of the base (and, when index is given, of its index file);
// false when the base cannot be stored. Prepares the caller's cells as SaveBase does.
bool WriteBaseBytes(TArrayList& base, std::string& out, std::string* index = nullptr);

// One cell record in the layout of layout's storage mode and formatting flag; shown is
// the format written for the cell (its own, or the one it shares). For in-place access.
void WriteCellRecord(const TArrayList& layout, const TGridObj& obj, const TFormating* shown, std::string& out);
// Reads the record at the start of bytes into obj; the bytes it took, or -1 when damaged.
int64_t ReadCellRecord(std::string_view bytes, const TArrayList& layout, TGridObj& obj);

// The index file that SaveBase writes beside a base: the base's name with ".idx".
QString IndexFileName(const QString& baseFileName);

} // namespace ql
