// getbase and setbase: the stored attributes of one cell, by code.
//
// Formats are copied on write: a cell's format object may be shown by other cells too (the slot
// keeps formats that cells shared in the file or in a save as one object, BaseAccess.h), so a
// change never alters a format in place. Reading attaches nothing: a cell without a format reads
// the default one.
#include "AnsiText.h"
#include "BaseAccess.h"
#include "BaseFunctions.h"
#include "CellRef.h"
#include "Graphics.h"
#include "NumberFormat.h"
#include "ObjectLookup.h"

#include <algorithm>
#include <limits>

namespace ql {

using namespace basefn;

namespace {

// Attribute codes of getbase and setbase.
enum class CellAttr : int64_t {
    // Code 3 has no attribute: getbase and setbase reject it by hand, and both take Color and
    // BorderColors as the lowest and highest codes, so a new code must lie inside that range or
    // both checks must change.
    Color = 1,
    Font = 2,
    ItemIndex = 4,
    Format = 5,
    Frame = 6,
    HorzAlign = 7,
    Indent = 8,
    Hint = 9,
    Protected = 10,
    CellKind = 11,
    VertAlign = 12,
    WrapMode = 13,
    MergeRect = 14,
    DataSize = 15,
    Data = 16,
    Link = 17,
    LinkKind = 18,
    BorderStyles = 19,
    BorderColors = 20,
};

// The font object that scripts name "fontbase" (a font they created under that name).
comp::TFontObject* scriptFontBase()
{
    // Null when no such font object exists; Font reads then answer null, and Font writes fail in
    // checkedValue and change nothing.
    return FindScriptObject("fontbase", true).as<comp::TFontObject>();
}

// Made once on first use; cells without a format read it and ownFormatFor copies it, but nothing
// writes it, as every change goes to a copy.
const TFormating& defaultFormating()
{
    static const TFormating f = TFormating::Default();
    return f;
}

// The link as a reference text without the access password; empty for a cell that links nowhere.
AnsiString linkReference(std::string_view link)
{
    AnsiString base;
    AnsiString table;
    int col = 0;
    int row = 0;
    // A result below 1 counts as no reference, so an empty or unreadable link reads as an empty
    // text.
    if (ParseCellRef(link, 1, base, table, col, row) < 1)
        return {};
    // For base b, table t, column 3 and row 5 this gives ~~b||t#C3R5.
    return "~~" + base + "||" + table + "#C" + std::to_string(col) + "R" + std::to_string(row);
}

// Fields of the cell come from obj and format fields from f, which getbase passes as the cell's
// format or the default one; nothing here changes the cell.
ScriptValue readAttribute(const TGridObj& obj, const TFormating& f, CellAttr code)
{
    switch (code) {
    case CellAttr::Color:
        return ScriptValue::integer(f.Color);
    case CellAttr::Font: {
        // Font answers no font: it writes the stored font into the script's fontbase object and
        // answers true, keeping only the low four style bits.
        comp::TFontObject* font = scriptFontBase();
        if (!font)
            return {};
        TFont& target = font->value();
        target.SetName(f.Fonts.Name);
        target.SetColor(TColor(f.Fonts.Color));
        target.SetStyle(TFontStyles::FromBits(uint8_t(f.Fonts.Style & 0x0F)));
        target.SetSize(f.Fonts.Size);
        target.SetCharset(f.Fonts.Charset);
        return ScriptValue::boolean(true);
    }
    case CellAttr::ItemIndex:
        return ScriptValue::integer(obj.ItemIndex);
    case CellAttr::Format:
        return ScriptValue::text(obj.Format.str());
    case CellAttr::Frame:
        return ScriptValue::integer(f.Frame);
    case CellAttr::HorzAlign:
        return ScriptValue::integer(f.HorzAlign);
    case CellAttr::Indent:
        return ScriptValue::integer(f.Indent);
    case CellAttr::Hint:
        return ScriptValue::text(obj.Hint.str());
    case CellAttr::Protected:
        return ScriptValue::boolean(obj.Protected != 0);
    case CellAttr::CellKind:
        return ScriptValue::integer(StoredByte(obj.CellKind));
    case CellAttr::VertAlign:
        return ScriptValue::integer(f.VertAlign);
    case CellAttr::WrapMode:
        return ScriptValue::integer(f.WrapMode);
    case CellAttr::MergeRect: {
        const TMergeRect& m = obj.MergeRect;
        return integerArray({ m.Left, m.Top, m.Right, m.Bottom });
    }
    case CellAttr::DataSize:
        return ScriptValue::integer(obj.DataSize);
    case CellAttr::Data: {
        // Data answers an array of one text holding the raw bytes; with no block, or a size of 0
        // or less, that text is empty.
        ScriptValue a = ScriptValue::array();
        const char* bytes = reinterpret_cast<const char*>(obj.Data.get());
        a.append(
            ScriptValue::text(bytes && obj.DataSize > 0 ? std::string(bytes, size_t(obj.DataSize)) : std::string()));
        return a;
    }
    case CellAttr::Link:
        return ScriptValue::text(linkReference(obj.RelationShipDb));
    case CellAttr::LinkKind:
        return ScriptValue::integer(obj.RelationShipD);
    case CellAttr::BorderStyles:
        return integerArray({ f.BorderStyles.begin(), f.BorderStyles.end() });
    case CellAttr::BorderColors:
        return integerArray({ f.BorderColors.begin(), f.BorderColors.end() });
    }
    // Answers a code that has no case above; getbase rejects every such code before it calls.
    return ScriptValue::integer(-1);
}

// True for the attributes held in the TFormating object; setbase gives the cell its own copy
// before writing any of them, while the other codes write the cell's own fields.
bool changesFormat(CellAttr code)
{
    switch (code) {
    case CellAttr::Color:
    case CellAttr::Font:
    case CellAttr::Frame:
    case CellAttr::HorzAlign:
    case CellAttr::Indent:
    case CellAttr::VertAlign:
    case CellAttr::WrapMode:
    case CellAttr::BorderStyles:
    case CellAttr::BorderColors:
        return true;
    default:
        return false;
    }
}

// A value that setbase checked and can store without failing.
struct NewValue {
    int64_t number = 0;
    bool flag = false;
    std::string text;
    // The elements of an array Param, kept for MergeRect, the two border codes and Data.
    std::vector<int64_t> numbers;
    // The fontbase object whose font a Font write copies; set only for Font.
    comp::TFontObject* font = nullptr;
};

// Reads and checks Param for code; none when it cannot be stored (the call then changes nothing).
std::optional<NewValue> checkedValue(CellAttr code, const ScriptValue& param, const TGridObj* current)
{
    NewValue v;
    // Every reading of Param is taken whatever the code; storeAttribute then uses only the one its
    // code needs.
    v.number = param.toInteger();
    v.text = param.toText();
    v.flag = param.toBoolean();
    switch (code) {
    case CellAttr::Font:
        v.font = scriptFontBase();
        return v.font ? std::optional(v) : std::nullopt;
    case CellAttr::MergeRect: {
        auto numbers = arrayNumbers(param);
        // Exactly four numbers, stored as left, top, right and bottom in that order.
        if (!numbers || numbers->size() != 4)
            return std::nullopt;
        v.numbers = std::move(*numbers);
        return v;
    }
    case CellAttr::BorderStyles:
    case CellAttr::BorderColors: {
        auto numbers = arrayNumbers(param);
        // Up to kBorderSides numbers; fewer change only the first sides, so two numbers set sides
        // 0 and 1 and keep the rest.
        if (!numbers || numbers->size() > size_t(kBorderSides))
            return std::nullopt;
        v.numbers = std::move(*numbers);
        return v;
    }
    case CellAttr::Data: {
        auto numbers = arrayNumbers(param);
        // The count must fit the int32 size that SetData is given.
        if (!numbers || numbers->size() > size_t(std::numeric_limits<int32_t>::max()))
            return std::nullopt;
        v.numbers = std::move(*numbers);
        return v;
    }
    // Only keeping or shrinking passes: with a 10-byte block, 0 to 10 pass and 11 fails; a cell
    // not yet made counts as size 0.
    case CellAttr::DataSize:
        // The size never claims more than the block holds.
        if (v.number < 0 || v.number > (current ? current->DataSize : 0))
            return std::nullopt;
        return v;
    default:
        return v;
    }
}

// Needs obj.Formating set and v passed by checkedValue for the same code, which keeps the indexes
// below in range. Numbers are cut to the field's width without a range check: a HorzAlign of 257
// stores 1.
void storeAttribute(TGridObj& obj, CellAttr code, const NewValue& v)
{
    TFormating& f = *obj.Formating;
    switch (code) {
    case CellAttr::Color:
        f.Color = int32_t(v.number);
        break;
    case CellAttr::Font: {
        const TFont& font = v.font->value();
        f.Fonts.Name = font.GetName();
        f.Fonts.Color = int32_t(font.GetColor());
        f.Fonts.Size = font.GetSize();
        f.Fonts.Style = font.GetStyle().ToBits();
        break;
    }
    case CellAttr::ItemIndex:
        obj.ItemIndex = int32_t(v.number);
        break;
    case CellAttr::Format:
        obj.Format = v.text;
        break;
    case CellAttr::Frame:
        f.Frame = uint8_t(v.number);
        break;
    case CellAttr::HorzAlign:
        f.HorzAlign = uint8_t(v.number);
        break;
    case CellAttr::Indent:
        f.Indent = int32_t(v.number);
        break;
    case CellAttr::Hint:
        obj.Hint = v.text;
        break;
    case CellAttr::Protected:
        obj.Protected = v.flag ? 1 : 0;
        break;
    case CellAttr::CellKind:
        obj.CellKind = TCellKind(uint8_t(v.number));
        break;
    case CellAttr::VertAlign:
        f.VertAlign = uint8_t(v.number);
        break;
    case CellAttr::WrapMode:
        f.WrapMode = uint8_t(v.number);
        break;
    case CellAttr::MergeRect:
        obj.MergeRect = { int32_t(v.numbers[0]), int32_t(v.numbers[1]), int32_t(v.numbers[2]), int32_t(v.numbers[3]) };
        break;
    case CellAttr::DataSize:
        // An equal or larger size changes nothing, so the stored size is never raised here.
        if (v.number < obj.DataSize) {
            // Cut the block itself, so that the size and the block never disagree.
            const auto old = std::move(obj.Data);
            obj.SetData(old.get(), int32_t(v.number));
        }
        break;
    case CellAttr::Data: {
        std::string bytes(v.numbers.size(), '\0');
        // Each number keeps its low byte only: 300 stores 44 and -1 stores 255.
        std::transform(v.numbers.begin(), v.numbers.end(), bytes.begin(), [](int64_t b) { return char(uint8_t(b)); });
        obj.SetData(bytes.data(), int32_t(bytes.size()));
        break;
    }
    case CellAttr::Link:
        obj.RelationShipDb = v.text;
        break;
    case CellAttr::LinkKind:
        obj.RelationShipD = uint8_t(v.number);
        break;
    case CellAttr::BorderStyles:
        // Only as many sides as numbers were given are written; checkedValue keeps that count at
        // most kBorderSides.
        for (size_t i = 0; i < v.numbers.size(); ++i)
            f.BorderStyles[i] = uint8_t(v.numbers[i]);
        break;
    case CellAttr::BorderColors:
        for (size_t i = 0; i < v.numbers.size(); ++i)
            f.BorderColors[i] = int32_t(v.numbers[i]);
        break;
    }
}

// A format of the cell's own, copied from the one it shows (or the default one), so that the
// change shows in no other cell.
void ownFormatFor(TGridObj& obj)
{
    obj.SharedFormat = -1;
    obj.Formating = std::make_shared<TFormating>(obj.Formating ? *obj.Formating : defaultFormating());
}

// Null for a text that is not an integer or lies outside int, such as 3000000000; setbase then
// changes nothing.
std::optional<int> numberText(const std::string& text)
{
    const std::optional<int64_t> n = strToInt64(fromAnsi(text));
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*n);
}

} // namespace

// Null when cellPlace finds no place; -1 for a place without a cell, or for a code outside 1 to 20
// or equal to 3.
ScriptValue getbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    const std::optional<CellPlace> at
        = cellPlace(host, call.integer("nomer"), call.integer("ntable"), call.integer("X"), call.integer("Y"), false);
    if (!at)
        return {};
    const TGridObj* obj = GetCellObjAt(at->list(), at->index);
    if (!obj)
        return ScriptValue::integer(-1);
    const int64_t n = call.integer("n");
    if (n < int64_t(CellAttr::Color) || n > int64_t(CellAttr::BorderColors) || n == 3)
        return ScriptValue::integer(-1);
    return readAttribute(*obj, obj->Formating ? *obj->Formating : defaultFormating(), CellAttr(n));
}

ScriptValue setbaseFunction(TFormCompileAndRun& host, ScriptCall& call)
{
    // The slot and table numbers come as texts.
    const std::optional<int> nomer = numberText(call.text("nomer"));
    const std::optional<int> ntable = numberText(call.text("ntable"));
    if (!nomer || !ntable)
        return {};
    const std::optional<CellPlace> at = cellPlace(host, *nomer, *ntable, call.integer("X"), call.integer("Y"), true);
    if (!at)
        return {};
    const int64_t n = call.integer("n");
    // An unknown code is no error: the cell is still made and given a format, and the call answers
    // true without storing anything.
    const bool known = n >= int64_t(CellAttr::Color) && n <= int64_t(CellAttr::BorderColors) && n != 3;
    TGridObj* current = GetCellObjAt(at->list(), at->index);
    std::optional<NewValue> value;
    if (known) {
        // Checked before a cell is made, so a Param that fails leaves the place as it was.
        value = checkedValue(CellAttr(n), call.value("Param"), current);
        if (!value)
            return {};
    }
    if (!current) {
        // SetCellObj takes the new object, so the cell is looked up again to get the pointer it
        // now holds.
        SetCellObj(at->list(), at->col, at->row, std::make_unique<TGridObj>(), {}, at->tableObj().ColCount);
        current = GetCellObjAt(at->list(), at->index);
    }
    // A cell lacking a format gets one even for a code that stores nothing; format codes copy a
    // present one as well.
    if (!current->Formating || (known && changesFormat(CellAttr(n))))
        ownFormatFor(*current);
    if (known)
        storeAttribute(*current, CellAttr(n), *value);
    return ScriptValue::boolean(true);
}

} // namespace ql
