/*
 * Checks a base read back from a saved file against the base it was saved from, and reports only
 * the first difference. RoundTripDifference checks the header, then each slot that has a list. For
 * each, compareTable checks shape, titles, field lengths, sizes and entries, then calls
 * compareCell for each cell record; compareCell calls compareFormats for the format the file
 * stores. Before comparing, the saved side is reduced to what the writer stores (cut texts,
 * clamped counts, the empty merge rectangle), so equality means the round trip kept all it can.
 */
#include "BaseCompare.h"

#include "BaseFileParts.h"

#include <algorithm>
#include <cstring>
#include <ranges>
#include <sstream>
#include <type_traits>
#include <vector>

namespace ql {
namespace {

// A text of a record as it reads back: in storage mode 2 cut to its width and trimmed.
std::string_view stored(std::string_view text, bool fixed, int32_t width)
{
    // A negative width counts as 0. For example, "ab  xyz" at width 4 becomes "ab  " and then,
    // with trailing blanks trimmed, "ab".
    return fixed ? TrimPadding(text.substr(0, size_t(std::max(width, 0)))) : text;
}

class Differ {
public:
    bool differs() const { return !m_out.str().empty(); }
    std::string text() const { return m_out.str(); }

    template <class A, class B> bool check(const A& saved, const B& loaded, const char* what)
    {
        // After the first recorded difference, every later check returns false and writes nothing,
        // even when its values agree, so the text holds a single difference.
        if (differs() || saved == loaded)
            return !differs();
        m_out << m_where << what << ": saved " << shown(saved) << ", read back " << shown(loaded);
        return false;
    }
    void at(std::string where) { m_where = std::move(where); }

private:
    template <class T> static void put(std::ostream& s, const T& v)
    {
        // Texts are quoted; enums, bytes and bools are printed as numbers so a byte does not print
        // as a character; ranges print element by element, recursively.
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            s << '"' << std::string_view(v) << '"';
        } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, uint8_t> || std::is_same_v<T, bool>) {
            s << int(v);
        } else if constexpr (std::is_same_v<T, TMergeRect>) {
            s << v.Left << ',' << v.Top << ',' << v.Right << ',' << v.Bottom;
        } else if constexpr (std::ranges::range<T>) {
            for (const auto& x : v) {
                put(s, x);
                s << ' ';
            }
        } else {
            s << v;
        }
    }
    template <class T> static std::string shown(const T& v)
    {
        std::ostringstream s;
        put(s, v);
        return s.str();
    }

    std::ostringstream m_out;
    std::string m_where;
};

void compareFormats(Differ& d, const TFormating& s, const TFormating& l, const TArrayList& base)
{
    const bool fixed = base.StorageMode == TStorageMode::FixedLength;
    d.check(s.Color, l.Color, "background colour");
    d.check(s.VertAlign, l.VertAlign, "vertical alignment");
    d.check(s.Indent, l.Indent, "indent");
    d.check(s.Frame, l.Frame, "frame");
    d.check(s.BorderStyles, l.BorderStyles, "border styles");
    d.check(s.BorderColors, l.BorderColors, "border colours");
    d.check(s.WrapMode, l.WrapMode, "wrap mode");
    d.check(s.HorzAlign, l.HorzAlign, "horizontal alignment");
    d.check(s.Fonts.Size, l.Fonts.Size, "font size");
    d.check(s.Fonts.Color, l.Fonts.Color, "font colour");
    // The saved font name as the writer leaves it in storage mode 2.
    d.check(stored(s.Fonts.Name, fixed, base.FontNameLength), std::string_view(l.Fonts.Name), "font name");
    // Only the four low style bits are written, so a saved style of 0x13 is expected back as 0x03.
    d.check(uint8_t(s.Fonts.Style & 0x0F), l.Fonts.Style, "font style");
    d.check(s.Fonts.Charset, l.Fonts.Charset, "character set");
}

void compareCell(Differ& d, const TCellList& list, const TGridObj& s, const TGridObj* l, const TArrayList& base)
{
    if (!l) {
        // A cell without a loaded object is reported through a check of two unequal texts.
        d.check(std::string_view("a cell record"), std::string_view("none"), "object");
        return;
    }
    const bool fixed = base.StorageMode == TStorageMode::FixedLength;
    d.check(stored(s.Formula, fixed, base.FormulaLength), l->Formula.view(), "formula");
    d.check(stored(s.Format, fixed, base.FormatLength), l->Format.view(), "format text");
    d.check(stored(s.RelationShipDb, fixed, base.LinkLength), l->RelationShipDb.view(), "link text");
    d.check(stored(s.Hint, fixed, base.HintLength), l->Hint.view(), "hint");
    d.check(s.RelationShipD, l->RelationShipD, "link kind");
    d.check(s.CellKind, l->CellKind, "cell kind");
    d.check(s.ItemIndex, l->ItemIndex, "integer value");
    d.check(s.Protected, l->Protected, "protection");
    // Data counts only with a positive size and a buffer; otherwise size 0 is expected. Bytes are
    // compared only when the sizes agree, since a size mismatch is already reported.
    const bool data = s.DataSize > 0 && s.Data;
    d.check(data ? s.DataSize : 0, l->DataSize, "data size");
    if (data && l->DataSize == s.DataSize && std::memcmp(s.Data.get(), l->Data.get(), size_t(s.DataSize)) != 0)
        d.check(std::string_view("its bytes"), std::string_view("other bytes"), "data");
    // Without formatting, the file holds no merge range, reserved field or format, so nothing
    // further is checked.
    if (!base.WithFormatting)
        return;
    const TMergeRect none { -1, -1, -1, -1 };
    // A saved range such as {-1,5,7,9} is expected back as all -1.
    d.check(s.MergeRect.Left == -1 || s.MergeRect.Top == -1 ? none : s.MergeRect, l->MergeRect, "merged range");
    d.check(s.Reserved, l->Reserved, "reserved field");
    // A cell is expected to share only in storage mode 3 with an index of 0 or more; otherwise the
    // loaded index must be -1.
    const bool shares = base.StorageMode == TStorageMode::SharedFormats && s.SharedFormat >= 0;
    d.check(shares ? s.SharedFormat : -1, l->SharedFormat, "shared format");
    if (shares)
        return;
    // Mode 3 writes the cell's own format; modes 1 and 2 write the format it shows, which is its
    // owner's when it shares.
    const TFormating* written
        = base.StorageMode == TStorageMode::SharedFormats ? s.Formating.get() : ShownFormat(list, s);
    if (!l->Formating) {
        d.check(std::string_view("a format"), std::string_view("none"), "format");
        return;
    }
    // A missing format is written as the default, so it is compared as the default.
    compareFormats(d, written ? *written : TFormating::Default(), *l->Formating, base);
}

void compareTable(Differ& d, const TArrayList& saved, int from, const TArrayList& loaded, int to)
{
    const TTableObj& s = saved.Tables[size_t(from)];
    const TTableObj& l = loaded.Tables[size_t(to)];
    d.at("table " + std::to_string(from) + ": ");
    const int32_t cols = std::max(s.ColCount, 1);
    const int32_t rows = s.RowCount;
    d.check(std::string_view(s.Name), std::string_view(l.Name), "name");
    d.check(cols, l.ColCount, "columns");
    d.check(cols == 1 ? s.CellCount : rows, l.RowCount, "rows");
    d.check(s.CellCount, l.CellCount, "cells");
    // Titles are written only when there are at least cols+1 column titles and rows row titles.
    // For cols 3 and rows 2, that needs 4 and 2; extra titles are not compared.
    const bool titles
        = s.HasTitles && rows >= 0 && s.ColTitles.size() >= size_t(cols) + 1 && s.RowTitles.size() >= size_t(rows);
    d.check(titles ? s.HasTitles : uint8_t(0), l.HasTitles, "titles flag");
    if (titles) {
        d.check(std::vector<AnsiString>(s.ColTitles.begin(), s.ColTitles.begin() + cols + 1), l.ColTitles,
            "column titles");
        d.check(std::vector<AnsiString>(s.RowTitles.begin(), s.RowTitles.begin() + rows), l.RowTitles, "row titles");
    }
    if (saved.StorageMode == TStorageMode::FixedLength) {
        // Missing widths take the default. For example, cols 3 with FieldLengths {8} is expected
        // back as {8, d, d}, where d is DefaultFieldLength.
        std::vector<int32_t> lengths(size_t(cols), saved.DefaultFieldLength);
        std::copy_n(s.FieldLengths.begin(), std::min(s.FieldLengths.size(), lengths.size()), lengths.begin());
        d.check(lengths, l.FieldLengths, "field lengths");
    }
    const size_t widths = s.ColWidths.size();
    const size_t heights = s.RowHeights.size();
    // Sizes are stored only under these counts, and only the first cols widths and rows heights
    // are written.
    if (rows >= 0 && (widths == size_t(cols) || widths == size_t(cols) + 1)
        && (heights == size_t(rows) || heights == size_t(rows) + 1) && widths >= 2 && heights >= 2) {
        d.check(std::vector<int32_t>(s.ColWidths.begin(), s.ColWidths.begin() + cols), l.ColWidths, "column widths");
        d.check(std::vector<int32_t>(s.RowHeights.begin(), s.RowHeights.begin() + rows), l.RowHeights, "row heights");
    }
    // Not null: the caller skips slots without a list, and a prepared base has an object for each
    // cell below CellCount.
    const TCellList& sl = *saved.Lists[size_t(from)];
    static const TCellList noCells;
    // A missing loaded list compares as empty.
    const TCellList& ll = loaded.Lists[size_t(to)] ? *loaded.Lists[size_t(to)] : noCells;
    d.check(sl.size(), ll.size(), "entries");
    const bool fixed = saved.StorageMode == TStorageMode::FixedLength;
    // Entries are paired up to the shorter list; a count mismatch is already reported above.
    for (size_t i = 0; i < std::min(sl.size(), ll.size()) && !d.differs(); ++i) {
        d.at("table " + std::to_string(from) + ", entry " + std::to_string(i) + ": ");
        const AnsiString text = RemoveCR(sl[i].Text);
        d.check(fixed ? TrimPadding(text) : std::string_view(text), std::string_view(ll[i].Text), "text");
        // Only entries below CellCount carry cell records; any entry beyond that must read back
        // without an object.
        if (i < size_t(std::max(s.CellCount, 0)))
            compareCell(d, sl, *sl[i].Object, ll[i].Object.get(), saved);
        else
            d.check(false, bool(ll[i].Object), "object beyond the cells");
    }
}

} // namespace

std::string RoundTripDifference(const TArrayList& saved, const TArrayList& loaded)
{
    Differ d;
    d.at("header: ");
    d.check(saved.StorageMode, loaded.StorageMode, "storage mode");
    d.check(saved.ReadOnlyLock, loaded.ReadOnlyLock, "edit lock");
    d.check(saved.WithFormatting, loaded.WithFormatting, "formatting");
    // The password is written only under the edit lock, and only its first 100 bytes.
    if (saved.ReadOnlyLock)
        d.check(std::string_view(saved.Password).substr(0, 100), std::string_view(loaded.Password), "edit password");
    if (saved.StorageMode == TStorageMode::FixedLength) {
        d.check(saved.DefaultFieldLength, loaded.DefaultFieldLength, "default field length");
        d.check(saved.FontNameLength, loaded.FontNameLength, "font name length");
        d.check(saved.FormatLength, loaded.FormatLength, "format length");
        d.check(saved.FormulaLength, loaded.FormulaLength, "formula length");
        d.check(saved.HintLength, loaded.HintLength, "hint length");
        d.check(saved.LinkLength, loaded.LinkLength, "link length");
    }
    int to = 0;
    // to counts the tables written. With lists in slots 0 and 2 but not in 1, saved table 2 is
    // compared with loaded table 1.
    for (int from = 0; from < std::clamp(saved.TableCount, 0, kTableSlots) && !d.differs(); ++from) {
        if (!saved.Lists[size_t(from)])
            continue;
        compareTable(d, saved, from, loaded, to);
        ++to;
    }
    d.at("header: ");
    // Checked after the loop, under the header location again.
    d.check(to, loaded.TableCount, "tables");
    return d.text();
}

} // namespace ql
