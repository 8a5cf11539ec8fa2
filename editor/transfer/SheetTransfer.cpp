#include "SheetTransfer.h"

#include "FormatOwners.h"
#include "XLPictures.h"
#include "XLSheet.h"
#include "XLValues.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>

namespace ql {

namespace {

// What one StoreSheetToTable has read so far. Most cells of a table repeat a few kinds and
// formats: a cell whose class and editor, or whose raw items and font, are those of a cell
// read before takes that cell's answer instead of reading and looking it up again.
class TStorePass {
public:
    TCellKind KindOf(TXLCellClass cellClass, int editor, TXLPersistent& src)
    {
        for (const Kind& k : FKinds)
            if (k.cellClass == cellClass && k.editor == editor)
                return k.kind;
        const TXLEditorClass editorClass = src.GetEditorClass();
        const TCellKind kind = CellKindCode(cellClass ? cellClass->Name : "", editorClass ? editorClass->Name : "");
        FKinds[FNextKind] = Kind { cellClass, editor, kind };
        FNextKind = (FNextKind + 1) % FKinds.size();
        return kind;
    }

    // The items and the font (by address: nothing in the sheet changes while it is stored) of
    // a format read before, with what it was read as and, in storage mode 3, its owner.
    struct Format {
        std::array<int32_t, XLItemCount> items {};
        const TFont* font = nullptr;
        TFormating value;
        int32_t owner = -1;
        bool used = false;
    };

    Format& Slot(const std::array<int32_t, XLItemCount>& items, const TFont* font)
    {
        // The items two by two, each pair times an odd number of its own: the products do not
        // wait for one another. Multiplying carries changes upwards, so the slot is the top bits.
        static constexpr uint64_t odd[XLItemCount / 2 + 1] = { 0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL,
            0x165667B19E3779F9ULL, 0xD6E8FEB86659FD93ULL, 0xFF51AFD7ED558CCDULL, 0xC4CEB9FE1A85EC53ULL,
            0x94D049BB133111EBULL };
        uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(font)) * odd[XLItemCount / 2];
        for (size_t k = 0; k < size_t(XLItemCount); k += 2)
            h += (uint64_t(uint32_t(items[k])) | uint64_t(uint32_t(items[k + 1])) << 32) * odd[k / 2];
        static_assert(std::tuple_size_v<decltype(FFormats)> == 64);
        return FFormats[size_t(h >> 58)];
    }
    static bool Holds(const Format& slot, const std::array<int32_t, XLItemCount>& items, const TFont* font)
    {
        return slot.used && slot.font == font && slot.items == items;
    }

    TFormatOwners Owners;

private:
    struct Kind {
        TXLCellClass cellClass = nullptr;
        int editor = -1;
        TCellKind kind = TCellKind::Plain;
    };
    std::array<Kind, 8> FKinds {};
    size_t FNextKind = 0;
    std::array<Format, 64> FFormats {};
};

// A sheet position as it is read for storing.
struct TStoredCellSource {
    TXLCell* cell; // the position's cell; at a covered position the range's top-left cell
    TXLPersistent* src; // what the attributes are read from: the cell, or a base style
    bool covered;
};

void readGridObj(TGridObj& obj, const TCellListPtr& list, TXLSheet& sheet, int col, int row,
    const TStoredCellSource& at, bool withFormatting, TStorageMode storageMode, TStorePass* pass);

bool SameName(std::string_view a, const char* b)
{
    return b && a == b;
}

// The title row of the column titles: the field lengths take row -1 in storage mode 2.
int TitleRowOf(const TArrayList& base)
{
    return base.StorageMode == TStorageMode::FixedLength ? -2 : -1;
}

AnsiString CellText(TXLSheet& sheet, int col, int row)
{
    TXLCell* cell = sheet.FindCell(col, row);
    return cell ? cell->GetAsString() : AnsiString();
}

void SetCellText(TXLSheet& sheet, int col, int row, const AnsiString& text)
{
    if (TXLCell* cell = sheet.GetCell(col, row))
        cell->SetAsString(text);
}

bool ParseInt(std::string_view text, int32_t& value)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

void SetLayerDefaults(TXLCell* cell)
{
    TFont font(cell->FontInForce());
    font.SetName("Arial");
    font.SetSize(10);
    font.SetColor(clBlack);
    font.SetStyle(TFontStyles {});
    TXLFormatItems items;
    for (int side = 0; side < kBorderSides; ++side)
        items.Set(side, int32_t(TXLLine {}.Pack()));
    items.Set(itColor, clNone);
    items.Font = &font;
    cell->SetFormatItems(items);
    cell->SetRect(TXLRect(0, 0, 1, 1));
    cell->SetFormat(AnsiString());
    cell->SetFormula(AnsiString());
    cell->SetRelationShipDb(AnsiString());
    cell->SetRelationShipD(0);
    cell->SetHint(AnsiString());
    cell->SetIndent(0);
    cell->SetAsString(AnsiString());
}

// The font a format's font parts make of an inherited font, and what it was made of last: a
// table gives cell after cell the same parts over the same inherited font, which is then not
// copied and changed again for every cell. Compared by value, so nothing it was made of needs
// to stay alive.
class TFormatFont {
public:
    const TFont& Of(const TFont& inherited, const TFonts& parts)
    {
        const uint8_t style = uint8_t(parts.Style & 0x0F);
        if (m_font && m_size == parts.Size && m_color == parts.Color && m_style == style && m_name == parts.Name
            && m_inherited->Equals(inherited))
            return *m_font;
        m_font.reset();
        m_inherited.emplace(inherited);
        m_name = parts.Name;
        m_size = parts.Size;
        m_color = parts.Color;
        m_style = style;
        return Make(m_font, inherited, parts);
    }
    static const TFont& Make(std::optional<TFont>& into, const TFont& inherited, const TFonts& parts)
    {
        TFont& font = into.emplace(inherited);
        font.SetName(parts.Name);
        font.SetSize(parts.Size);
        font.SetColor(parts.Color);
        font.SetStyle(TFontStyles::FromBits(uint8_t(parts.Style & 0x0F)));
        return font;
    }

private:
    std::optional<TFont> m_inherited;
    std::optional<TFont> m_font;
    AnsiString m_name;
    int32_t m_size = 0;
    int32_t m_color = 0;
    uint8_t m_style = 0;
};

void ApplyFormat(TXLCell* cell, const TGridObj& obj, const TFormating& f)
{
    // One value, shared with every cell of the same format. A format applied from a handler of
    // the cell's notifications makes its own, leaving the font in use alone.
    thread_local TFormatFont formatFont;
    thread_local bool formatFontInUse = false;
    std::optional<TFont> own;
    const bool reused = !formatFontInUse;
    const TFont& font = reused ? formatFont.Of(cell->FontInForce(), f.Fonts)
                               : TFormatFont::Make(own, cell->FontInForce(), f.Fonts);
    struct InUse {
        bool reused;
        ~InUse()
        {
            if (reused)
                formatFontInUse = false;
        }
    } inUse { reused };
    formatFontInUse = true;
    TXLFormatItems items;
    if (obj.Protected)
        items.Set(itStyles, TXLCellStyles { csProtect }.ToBits());
    items.Set(itColor, f.Color);
    items.Set(itFrame, int32_t(TXLFrame(f.Frame)));
    for (int side = 0; side < kBorderSides; ++side)
        items.Set(side, int32_t(TXLLine { f.BorderStyles[size_t(side)], f.BorderColors[size_t(side)] }.Pack()));
    TXLLayout layout;
    layout.HorzAlign = THorzAlign(f.HorzAlign);
    layout.VertAlign = TVertAlign(f.VertAlign);
    layout.Indent = uint16_t(std::clamp<int32_t>(f.Indent, 0, 65535));
    layout.WrapMode = TWrapMode(f.WrapMode);
    items.Set(itLayout, int32_t(layout.Pack()));
    items.Font = &font;
    // Every item in one pass: a sheet is filled cell by cell, a million times over.
    cell->SetFormatItems(items);
}

// items: the raw items of a set, read in one pass; font: the font in force there.
void ReadFormat(const std::array<int32_t, XLItemCount>& items, const TFont& font, TFormating& f)
{
    f.Color = items[itColor];
    f.Fonts.Name = font.GetName();
    f.Fonts.Size = font.GetSize();
    f.Fonts.Color = font.GetColor();
    f.Fonts.Style = font.GetStyle().ToBits();
    f.Fonts.Charset = 0;
    const TXLLayout layout = TXLLayout::Unpack(uint32_t(items[itLayout]));
    f.VertAlign = uint8_t(layout.VertAlign);
    f.HorzAlign = uint8_t(layout.HorzAlign);
    f.WrapMode = uint8_t(layout.WrapMode);
    f.Indent = layout.Indent;
    f.Frame = uint8_t(TXLFrame(items[itFrame]));
    for (int side = 0; side < kBorderSides; ++side) {
        const TXLLine line = TXLLine::Unpack(uint32_t(items[size_t(side)]));
        f.BorderStyles[size_t(side)] = line.Width;
        // A side without a line has no colour; the file form of that is 0.
        f.BorderColors[size_t(side)] = line.Width ? line.Color : 0;
    }
}

} // namespace

int32_t SheetFieldLength(const TArrayList& base, TXLSheet& sheet, int col)
{
    int32_t length = 0;
    return ParseInt(CellText(sheet, col, -1), length) ? length : base.DefaultFieldLength;
}

AnsiString FittedFieldText(std::string_view text, int32_t length)
{
    if (length <= 0)
        return {};
    return AnsiString(TrimPadding(text.substr(0, std::min(text.size(), size_t(length)))));
}

bool IsCovered(TXLSheet& sheet, int col, int row)
{
    QPoint local;
    TXLSection* section = sheet.SheetToSection(col, row, local);
    return section && section->UnionAt(local, false) != nullptr;
}

std::string PictureData(std::string_view className, std::string_view graphic)
{
    std::string out;
    const int32_t n = int32_t(className.size());
    out.resize(4);
    std::memcpy(out.data(), &n, 4);
    out.append(className);
    out.append(graphic);
    return out;
}

bool SplitPictureData(std::string_view data, std::string_view& className, std::string_view& graphic)
{
    if (data.size() < 4)
        return false;
    int32_t n = 0;
    std::memcpy(&n, data.data(), 4);
    if (n < 0 || size_t(n) > data.size() - 4)
        return false;
    className = data.substr(4, size_t(n));
    graphic = data.substr(4 + size_t(n));
    return true;
}

TCellKind CellKindCode(std::string_view valueClassName, std::string_view editorName)
{
    namespace C = XLCellClasses;
    namespace E = XLEditorClasses;
    const bool date = SameName(valueClassName, C::TXLCDateTime.Name);
    if (date && SameName(editorName, E::TXLPickEdit.Name))
        return TCellKind::DatePickList;
    if (SameName(editorName, E::TXLPickEdit.Name))
        return TCellKind::PickList;
    if (SameName(editorName, E::TXLMemo.Name))
        return TCellKind::Memo;
    if (SameName(editorName, E::TXLMaskEdit.Name))
        return TCellKind::Masked;
    if (SameName(editorName, E::TXLComboBox.Name))
        return TCellKind::ComboBox;
    if (SameName(valueClassName, C::TXLCInteger.Name))
        return TCellKind::Integer;
    if (SameName(valueClassName, C::TXLCDouble.Name))
        return TCellKind::Double;
    if (SameName(valueClassName, C::TXLCCurrency.Name))
        return TCellKind::Currency;
    if (date)
        return TCellKind::DateTime;
    if (SameName(valueClassName, C::TXLCBoolean.Name))
        return TCellKind::Boolean;
    if (SameName(valueClassName, C::TXLCPicture.Name))
        return TCellKind::Picture;
    if (SameName(valueClassName, C::TXLCUrl.Name))
        return TCellKind::Url;
    return TCellKind::Plain;
}

namespace {

// ApplyCellKind, then the cell of the position (made when there is none), looked up once for
// both.
TXLCell* CellOfKind(TXLSheet& sheet, int col, int row, TCellKind kind)
{
    namespace C = XLCellClasses;
    namespace E = XLEditorClasses;
    struct Kind {
        TXLCellClass cellClass;
        TXLEditorClass editor;
    };
    static const Kind kinds[kLastCellKind + 1] = { { nullptr, nullptr }, { &C::TXLCString, &E::TXLPickEdit },
        { &C::TXLCStrings, &E::TXLMemo }, { &C::TXLCStrings, &E::TXLMaskEdit }, { &C::TXLCStrings, &E::TXLComboBox },
        { &C::TXLCInteger, nullptr }, { &C::TXLCDouble, nullptr }, { &C::TXLCCurrency, nullptr },
        { &C::TXLCDateTime, nullptr }, { &C::TXLCDateTime, &E::TXLPickEdit }, { &C::TXLCBoolean, nullptr },
        { &C::TXLCPicture, nullptr }, { &C::TXLCUrl, nullptr } };
    if (kind == TCellKind::Plain || !IsKnown(kind))
        return sheet.GetCell(col, row);
    const Kind& k = kinds[StoredByte(kind)];
    TXLCell* cell = sheet.CellOfClass(col, row, k.cellClass);
    if (!cell)
        return nullptr;
    // An editor the class does not list is refused by the cell: it keeps its editor.
    if (k.editor)
        cell->SetEditorClass(k.editor);
    // A date cell whose editor is the pick list would read back as a date pick list.
    if (kind == TCellKind::DateTime && cell->GetEditorClass() == &E::TXLPickEdit)
        cell->SetEditorClass(&E::TXLDateEdit);
    return cell;
}

} // namespace

void ApplyCellKind(TXLSheet& sheet, int col, int row, TCellKind kind)
{
    if (kind != TCellKind::Plain && IsKnown(kind))
        CellOfKind(sheet, col, row, kind);
}

void SetWholeText(TXLCell& cell, const AnsiString& text)
{
    const bool endsInBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    if (endsInBreak && cell.GetCellClass() == &XLCellClasses::TXLCStrings
        && cell.GetEditorClass() != &XLEditorClasses::TXLComboBox)
        cell.SetAsString(text + "\r\n");
    else
        cell.SetAsString(text);
}

void ResetSheet(TXLSheet& sheet)
{
    sheet.WhileUpdating([&] {
        sheet.SetColCount(20);
        sheet.SetRowCount(100);
        for (int row = 0; row < 100; ++row)
            for (int col = 0; col < 20; ++col) {
                sheet.SetCellClass(col, row, &XLCellClasses::TXLCStrings);
                TXLCell* cell = sheet.GetCell(col, row);
                cell->SetEditorClass(&XLEditorClasses::TXLMemo);
                SetLayerDefaults(cell);
            }
    });
    if (OnSheetFilled)
        OnSheetFilled(1);
}

void LoadTableToSheet(
    const TArrayList& base, int /*tableIndex*/, const TCellListPtr& list, const TTableObj& table, TXLSheet& sheet)
{
    if (!list) {
        ResetSheet(sheet);
        return;
    }
    sheet.WhileUpdating([&] {
        sheet.WhileLoading([&] {
            if (OnSheetFilled)
                OnSheetFilled(1);
            const bool titles = table.HasTitles != 0;
            const bool fixed = base.StorageMode == TStorageMode::FixedLength;
            // The sheet needs the title lines that the titles and the field lengths are shown in.
            sheet.SetTitleCols(titles ? 1 : 0);
            sheet.SetTitleRows((titles ? 1 : 0) + (fixed ? 1 : 0));
            sheet.SetColCount(table.ColCount);
            sheet.SetRowCount(table.RowCount);
            const int j = titles ? -1 : 0;
            for (size_t k = 0; k < table.ColWidths.size(); ++k)
                if (int(k) + j < table.ColCount)
                    sheet.SetSize(int(k) + j, axCols, table.ColWidths[k]);
            for (size_t k = 0; k < table.RowHeights.size(); ++k)
                if (int(k) + j < table.RowCount)
                    sheet.SetSize(int(k) + j, axRows, table.RowHeights[k]);
            if (titles) {
                const int t = TitleRowOf(base);
                const auto title
                    = [](const std::vector<AnsiString>& v, size_t i) { return i < v.size() ? v[i] : AnsiString(); };
                SetCellText(sheet, -1, t, title(table.ColTitles, 0));
                for (int k = 0; k < table.ColCount; ++k)
                    SetCellText(sheet, k, t, title(table.ColTitles, size_t(k) + 1));
                for (int k = 0; k < table.RowCount; ++k)
                    SetCellText(sheet, -1, k, title(table.RowTitles, size_t(k)));
            }
            if (fixed)
                for (int k = 0; k < table.ColCount; ++k) {
                    const int32_t length = size_t(k) < table.FieldLengths.size() ? table.FieldLengths[size_t(k)]
                                                                                 : base.DefaultFieldLength;
                    SetCellText(sheet, k, -1, std::to_string(length));
                }
        });
    });
}

void StoreSheetToTable(bool onlyFilled, const TArrayList& base, TCellListPtr& list, TTableObj& table,
    std::string_view name, TXLSheet& sheet)
{
    if (!list)
        list = std::make_shared<TCellList>();
    const int cols = sheet.ColCount();
    const int rows = sheet.RowCount();
    table.ColCount = cols;
    table.RowCount = rows;
    const bool titles = table.HasTitles != 0;
    const bool fixed = base.StorageMode == TStorageMode::FixedLength;
    if (titles) {
        const int t = TitleRowOf(base);
        table.ColTitles.assign(size_t(cols) + 1, AnsiString());
        table.ColTitles[0] = CellText(sheet, -1, t);
        for (int k = 0; k < cols; ++k)
            table.ColTitles[size_t(k) + 1] = CellText(sheet, k, t);
        table.RowTitles.assign(size_t(rows), AnsiString());
        for (int k = 0; k < rows; ++k)
            table.RowTitles[size_t(k)] = CellText(sheet, -1, k);
    }
    if (fixed) {
        table.FieldLengths.assign(size_t(cols), 0);
        for (int k = 0; k < cols; ++k)
            table.FieldLengths[size_t(k)] = SheetFieldLength(base, sheet, k);
    }
    table.Name = AnsiString(name);
    const int j = titles ? -1 : 0;
    table.ColWidths.assign(size_t(cols - j), 0);
    for (int k = j; k < cols; ++k)
        table.ColWidths[size_t(k - j)] = sheet.GetSize(k, axCols);
    table.RowHeights.assign(size_t(rows - j), 0);
    for (int k = j; k < rows; ++k)
        table.RowHeights[size_t(k - j)] = sheet.GetSize(k, axRows);
    table.CellCount = cols * rows;

    // Cells are stored in index order and each looks for its format below itself, as the
    // owners' index needs. A stored cell's object is written over in place.
    TStorePass pass;
    TXLSection* client = sheet.Section(sClient);
    for (int r = 0; r < rows; ++r) {
        // Without merged ranges a position's cell is the row's own; otherwise the sheet maps a
        // covered position to its range's top-left cell.
        const TXLRow* rowCells = client && client->UnionCount() == 0 ? client->Row(r) : nullptr;
        for (int c = 0; c < cols; ++c) {
            TXLCell* cell = rowCells ? rowCells->Get(c) : nullptr;
            if (!cell)
                cell = onlyFilled ? sheet.FindCell(c, r) : sheet.GetCell(c, r);
            const bool covered = !rowCells && IsCovered(sheet, c, r);
            if (onlyFilled && (covered || !cell || !cell->Filled()))
                continue;
            const int index = c + r * cols;
            if (size_t(index) >= list->size())
                list->resize(size_t(index) + 1);
            TCellEntry& entry = (*list)[size_t(index)];
            // What the sheet does not show stays as it was stored: a data block of another kind
            // of cell and the reserved field of the format block.
            if (!entry.Object)
                entry.Object = std::make_unique<TGridObj>();
            readGridObj(*entry.Object, list, sheet, c, r, TStoredCellSource { cell, cell, covered },
                base.WithFormatting != 0, base.StorageMode, &pass);
            AnsiString text = covered || !cell ? AnsiString() : cell->GetAsString();
            // The field's padding is the file's: the table holds what the file gives back.
            if (fixed)
                text = FittedFieldText(text, table.FieldLengths[size_t(c)]);
            if (text.find('\r') != AnsiString::npos)
                text = RemoveCR(text);
            entry.Text = std::move(text);
        }
    }
}

void ApplyGridObjToSheet(
    const TArrayList& base, int /*tableIndex*/, const TGridObj* obj, TXLSheet& sheet, int col, int row)
{
    if (!obj) {
        if (!DefaultGridObj)
            DefaultGridObj = GridObjFromSheetCell(nullptr, sheet, -2, -2, true, base.StorageMode);
        obj = DefaultGridObj.get();
    }
    // Writing to a covered position would write over the merged range's top-left cell.
    if (IsCovered(sheet, col, row))
        return;
    if (!IsKnown(obj->CellKind))
        return;
    TXLCell* cell = CellOfKind(sheet, col, row, obj->CellKind);
    if (!cell)
        return;
    // An empty text on a cell without one changes nothing: most cells of a table have none, and
    // each setter would build a text to compare.
    if (!obj->Formula.empty() || !cell->GetFormula().empty())
        cell->SetFormula(obj->Formula);
    if (!obj->RelationShipDb.empty() || !cell->GetRelationShipDb().empty())
        cell->SetRelationShipDb(obj->RelationShipDb);
    cell->SetRelationShipD(obj->RelationShipD);
    if (!obj->Format.empty() || !cell->GetFormat().empty())
        cell->SetFormat(obj->Format);
    if (!obj->Hint.empty() || cell->GetProps().Contains(prHint))
        cell->SetHint(obj->Hint);
    if (col >= 0)
        cell->SetAsInteger(obj->ItemIndex);

    const TMergeRect& m = obj->MergeRect;
    if (m.Left != -1 && m.Top != -1)
        cell->SetRect(TXLRect(col, row, col + (m.Right - m.Left), row + (m.Bottom - m.Top)));
    else
        cell->SetRect(TXLRect::Cell(col, row));

    if (obj->CellKind == TCellKind::Picture && obj->DataSize > 0 && obj->Data) {
        if (auto* picture = dynamic_cast<TXLCPicture*>(cell)) {
            std::string_view className;
            std::string_view graphic;
            const std::string_view data(reinterpret_cast<const char*>(obj->Data.get()), size_t(obj->DataSize));
            if (SplitPictureData(data, className, graphic)
                && TXLPicture::KindOfClassName(className) != TXLPicture::Kind::None)
                picture->Picture().SetGraphic(className, QByteArray(graphic.data(), qsizetype(graphic.size())));
            else
                picture->Picture().Clear();
        }
    }

    if ((base.WithFormatting || obj == DefaultGridObj.get()) && obj->Formating)
        ApplyFormat(cell, *obj, *obj->Formating);
}

namespace {

void AssignText(PackedText& to, std::string_view text)
{
    // A cell stored again mostly keeps its texts.
    if (to.view() != text)
        to = text;
}

// The sheet's cell into obj, a new object or the one stored for the position before: every
// field is set but Data and Reserved, which keep what the sheet does not show (a data block of
// another kind of cell, the format block's reserved field). With pass, the equal earlier format
// is found through the pass.
void readGridObj(TGridObj& obj, const TCellListPtr& list, TXLSheet& sheet, int col, int row,
    const TStoredCellSource& at, bool withFormatting, TStorageMode storageMode, TStorePass* pass)
{
    obj.Formating = nullptr;
    obj.SharedFormat = -1;
    obj.MergeRect = TMergeRect {};
    obj.ItemIndex = 0;
    obj.Protected = 0;
    obj.RelationShipD = 0;
    obj.CellKind = TCellKind::Plain;
    TXLCell* cell = at.cell;
    TXLPersistent* src = at.src;
    if (!src) {
        obj.Format.clear();
        obj.Formula.clear();
        obj.RelationShipDb.clear();
        obj.Hint.clear();
        return;
    }
    if (cell && col >= 0)
        AssignText(obj.Hint, cell->GetHint());
    else
        obj.Hint.clear();
    AssignText(obj.Format, src->GetFormat());
    AssignText(obj.Formula, src->GetFormula());
    AssignText(obj.RelationShipDb, src->GetRelationShipDb());
    obj.RelationShipD = uint8_t(src->GetRelationShipD() & 0xFF);
    const TXLCellClass cellClass = src->GetCellClass();
    if (pass) {
        obj.CellKind = pass->KindOf(cellClass, src->GetEditor(), *src);
    } else {
        const TXLEditorClass editor = src->GetEditorClass();
        obj.CellKind = CellKindCode(cellClass ? cellClass->Name : "", editor ? editor->Name : "");
    }
    std::array<int32_t, XLItemCount> items {};
    if (withFormatting)
        src->GetItems(items);
    else
        items[itStyles] = src->GetItem(itStyles);
    obj.Protected = TXLCellStyles::FromBits(uint8_t(items[itStyles])).Contains(csProtect) ? 1 : 0;
    if (cell && col >= 0 && row >= 0)
        obj.ItemIndex = cell->GetAsInteger();

    // The picture goes with the cell whether or not the base keeps formats: the writer stores
    // the block either way and the reader shows it either way.
    bool pictureStored = false;
    if (cell && obj.CellKind == TCellKind::Picture && !at.covered) {
        if (auto* picture = dynamic_cast<TXLCPicture*>(cell); picture && !picture->Picture().IsEmpty()) {
            const QByteArray& bytes = picture->Picture().Data();
            const std::string data = PictureData(
                picture->Picture().GraphicClassName(), std::string_view(bytes.constData(), size_t(bytes.size())));
            obj.SetData(data.data(), int32_t(data.size()));
            pictureStored = true;
        }
    }
    if (!pictureStored && (obj.CellKind == TCellKind::Picture || obj.DataSize <= 0 || !obj.Data))
        obj.SetData(nullptr, 0);

    if (!withFormatting)
        return;
    if (cell && col >= 0) {
        // Only the range's top-left position carries the range; a cell that is no range's
        // top-left one covers itself alone.
        const TXLRect r = cell->HasFlag(TXLPersistent::flUnionOrigin) ? cell->GetSheetRect() : TXLRect::Cell(col, row);
        if (!at.covered && (r.Right > col + 1 || r.Bottom > row + 1))
            obj.MergeRect = TMergeRect { r.Left, r.Top, r.Right, r.Bottom };
        else
            obj.MergeRect = TMergeRect { -1, -1, -1, -1 };
    }
    TXLPersistent* fontSource = src->GetGroupSource(prFont);
    static const TFont noFont;
    const TFont& font = fontSource ? fontSource->FontInForce() : noFont;
    const int index = col + row * sheet.ColCount();
    const bool shares = storageMode == TStorageMode::SharedFormats && col >= 0 && list;
    TStorePass::Format* seen = pass ? &pass->Slot(items, &font) : nullptr;
    if (seen && TStorePass::Holds(*seen, items, &font)) {
        // In mode 3 the format was first read at its owner, an entry below this one.
        if (shares)
            obj.SharedFormat = seen->owner;
        else
            obj.Formating = std::make_shared<TFormating>(seen->value);
        return;
    }
    // Read on the stack: in mode 3 most cells refer to an earlier equal format and need no
    // copy of their own.
    TFormating format {};
    ReadFormat(items, font, format);
    int shared = -1;
    if (shares)
        shared = pass ? pass->Owners.FindBelow(*list, format, index) : FindEqualFormat(list, format, index);
    if (shared >= 0)
        obj.SharedFormat = shared;
    else
        obj.Formating = std::make_shared<TFormating>(format);
    if (seen)
        *seen = TStorePass::Format { items, &font, std::move(format), shared >= 0 ? shared : index, true };
}

} // namespace

std::unique_ptr<TGridObj> GridObjFromSheetCell(
    const TCellListPtr& list, TXLSheet& sheet, int col, int row, bool withFormatting, TStorageMode storageMode)
{
    auto obj = std::make_unique<TGridObj>();
    const bool styleSource = col == -2 && row == -2;
    const bool covered = !styleSource && IsCovered(sheet, col, row);
    TXLCell* cell = styleSource ? nullptr : sheet.GetCell(col, row);
    TXLPersistent* src = styleSource ? static_cast<TXLPersistent*>(sheet.BaseClientStyle()) : cell;
    readGridObj(*obj, list, sheet, col, row, TStoredCellSource { cell, src, covered }, withFormatting, storageMode,
        nullptr);
    return obj;
}

} // namespace ql
