// The BIFF8 workbook stream of a base.
//
// Layout: the globals (BOF, code page, window, fonts, number formats, cell formats, the
// Normal style, the workbook's palette when the default one lacks a colour, one BOUNDSHEET
// per sheet whose stream position is filled in once the sheet is written, the print-titles
// names of sheets whose tables have titles with the sheet references they need, the shared
// strings with their index, EOF), then per sheet BOF, DIMENSIONS, blocks of up to 32 ROW
// records each followed by the cells of those rows, WINDOW2, the merged areas and EOF.
// Every cell holds text (LABELSST) or, when its text is empty, only its format (BLANK).
//
// A table with titles gets them in its sheet's first row (the column titles) and, when it has
// row titles or a corner title, its first column; the print titles name that row and column,
// which is how the import knows them again.
#include "XlsWriter.h"

#include "BiffFormat.h"
#include "SheetNames.h"
#include "XlsMappings.h"
#include "XlsPalette.h"
#include "XlsTexts.h"
#include "XlsWorkbook.h"

#include "AnsiText.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace ql::xls {

namespace {

constexpr int kBuiltInFonts = 4;
constexpr int kBuiltInXfs = 16; // 15 style formats and the default cell format
constexpr uint16_t kDefaultCellXf = 15;
constexpr uint16_t kFirstCustomFormat = 164;
constexpr uint16_t kPatternBack = 65; // the automatic background of a pattern
constexpr int kRowBlock = 32; // rows whose ROW records go together before their cells
constexpr size_t kMinStreamSize = 4096; // keeps the stream out of the container's small blocks

[[noreturn]] void refuse(const QString& reason)
{
    throw XlsError(reason);
}

// --- Text as the records store it ----------------------------------------------------

std::u16string unicodeOf(std::string_view ansi)
{
    std::u16string u(ansi.size(), u'\0');
    for (size_t i = 0; i < ansi.size(); ++i)
        u[i] = ansiToUnicode(uint8_t(ansi[i]));
    return u;
}

// A cell's text as the base reads it: each line break CR LF.
std::u16string cellUnicodeOf(std::string_view ansi)
{
    std::u16string u;
    u.reserve(ansi.size());
    for (const char c : ansi) {
        if (c == '\n')
            u += u'\r';
        u += ansiToUnicode(uint8_t(c));
    }
    return u;
}

// Its length so written.
size_t cellTextLength(std::string_view ansi)
{
    return ansi.size() + size_t(std::count(ansi.begin(), ansi.end(), '\n'));
}

// A colour as the keys hold it: "no colour" and system colours are the automatic colour.
TColor keyColour(int32_t c)
{
    return c < 0 || c == kNoColor ? kNoColor : c;
}

bool fitsEightBits(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x100; });
}

// Characters with their option byte in front (0: 8-bit, 1: 16-bit).
void optionAndChars(Bytes& out, std::u16string_view text)
{
    const bool narrow = fitsEightBits(text);
    out.u8(narrow ? 0 : 1);
    for (char16_t c : text) {
        if (narrow)
            out.u8(c);
        else
            out.u16(c);
    }
}

void record(Bytes& out, uint16_t id, const Bytes& payload)
{
    out.u16(id);
    out.u16(uint32_t(payload.size()));
    out.append(payload.data());
}

void emptyRecord(Bytes& out, uint16_t id)
{
    out.u16(id);
    out.u16(0);
}

void bof(Bytes& out, uint16_t kind)
{
    Bytes p;
    p.u16(kBiff8);
    p.u16(kind);
    p.u16(0x0DBB); // build
    p.u16(0x07CC); // year
    p.u32(0); // file history
    p.u32(0x0006); // lowest version that can read it
    record(out, rec::Bof, p);
}

// Number formats every workbook knows by index; exact matches are written by index.
const std::map<AnsiString, uint16_t>& builtInFormatIndexes()
{
    static const std::map<AnsiString, uint16_t> formats = {
        { "0", 1 },
        { "0.00", 2 },
        { "#,##0", 3 },
        { "#,##0.00", 4 },
        { "0%", 9 },
        { "0.00%", 10 },
        { "0.00E+00", 11 },
        { "# ?/?", 12 },
        { "# ?\?/??", 13 },
        { "mm:ss", 45 },
        { "[h]:mm:ss", 46 },
        { "mm:ss.0", 47 },
        { "##0.0E+0", 48 },
        { "@", 49 },
    };
    return formats;
}

// --- Keys of the global tables -------------------------------------------------------

struct FontKey {
    AnsiString name;
    uint16_t height = 200;
    uint16_t weight = 400;
    bool italic = false;
    bool strikeOut = false;
    uint8_t underline = 0;
    TColor colour = kNoColor;
    uint8_t charset = 0;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const
    {
        size_t h = std::hash<std::string>()(k.name);
        for (uint32_t v : { uint32_t(k.height), uint32_t(k.weight), uint32_t(k.italic), uint32_t(k.strikeOut),
                 uint32_t(k.underline), uint32_t(k.colour), uint32_t(k.charset) })
            h = h * 31 + v;
        return h;
    }
};

// Sides left, top, right, bottom.
struct XfKey {
    uint16_t font = 0;
    uint16_t format = 0;
    bool locked = true;
    uint8_t horz = 0;
    uint8_t vert = 2;
    uint8_t indent = 0;
    std::array<uint8_t, 4> lineStyle {};
    std::array<TColor, 4> lineColour { kNoColor, kNoColor, kNoColor, kNoColor };
    uint8_t pattern = 0;
    TColor patternColour = kNoColor;
    friend bool operator==(const XfKey&, const XfKey&) = default;
};

struct XfKeyHash {
    size_t operator()(const XfKey& k) const
    {
        size_t h = 0;
        for (uint32_t v : { uint32_t(k.font), uint32_t(k.format), uint32_t(k.locked), uint32_t(k.horz),
                 uint32_t(k.vert), uint32_t(k.indent), uint32_t(k.pattern), uint32_t(k.patternColour) })
            h = h * 131 + v;
        for (size_t i = 0; i < 4; ++i)
            h = h * 131 + k.lineStyle[i] * 257u + uint32_t(k.lineColour[i]);
        return h;
    }
};

void fontRecord(Bytes& out, const FontKey& f, const WorkbookPalette& palette)
{
    Bytes p;
    p.u16(f.height);
    // Bit 0 repeats the weight for readers of the older versions.
    p.u16((f.weight >= 700 ? 0x0001 : 0) | (f.italic ? 0x0002 : 0) | (f.strikeOut ? 0x0008 : 0));
    const int colour = palette.indexOf(f.colour);
    p.u16(uint32_t(colour == kAutomaticIndex ? kFontAutomaticIndex : colour));
    p.u16(f.weight);
    p.u16(0); // escapement
    p.u8(f.underline);
    p.u8(0); // family
    p.u8(f.charset);
    p.u8(0);
    const std::u16string name = unicodeOf(f.name);
    p.u8(uint32_t(name.size()));
    optionAndChars(p, name);
    record(out, rec::Font, p);
}

void xfRecord(Bytes& out, const XfKey& k, bool style, uint8_t usedAttributes, const WorkbookPalette& palette)
{
    std::array<uint32_t, 4> line {};
    for (size_t side = 0; side < 4; ++side)
        line[side] = uint32_t(palette.indexOf(k.lineColour[side])) & 0x7F;
    const uint32_t fill = uint32_t(palette.indexOf(k.patternColour)) & 0x7F;
    Bytes p;
    p.u16(k.font);
    p.u16(k.format);
    // Locked, hidden, style, parent: style formats have no parent (0xFFF), cells have Normal.
    p.u16((k.locked ? 0x0001 : 0) | (style ? 0xFFF4 : 0));
    p.u8(k.horz | (k.vert << 4));
    p.u8(0); // rotation
    p.u8(k.indent & 0x0F);
    p.u8(usedAttributes);
    p.u32(uint32_t(k.lineStyle[0]) | (uint32_t(k.lineStyle[2]) << 4) | (uint32_t(k.lineStyle[1]) << 8)
        | (uint32_t(k.lineStyle[3]) << 12) | (line[0] << 16) | (line[2] << 23));
    p.u32(line[1] | (line[3] << 7) | (uint32_t(k.pattern) << 26));
    p.u16(fill | (uint32_t(kPatternBack) << 7));
    record(out, rec::Xf, p);
}

// --- Shared strings ------------------------------------------------------------------

// The SST record and its CONTINUE records, built string by string. A string never starts
// with less than its header and first character left in a record; when its characters go
// on in the next record, that record starts with the option byte again.
class SstBuilder {
public:
    SstBuilder() { m_records.emplace_back(); }

    void add(std::u16string_view text, uint32_t ordinal)
    {
        const bool narrow = fitsEightBits(text);
        const size_t width = narrow ? 1 : 2;
        const size_t header = 3;
        const size_t firstRecordHead = m_records.size() == 1 ? 8 : 0; // counts in front of the first
        if (room(firstRecordHead) < header + (text.empty() ? 0 : width))
            m_records.emplace_back();
        if (ordinal % m_bucketSize == 0)
            m_buckets.push_back({ m_records.size() - 1, current().size() });
        current().u16(uint32_t(text.size()));
        current().u8(narrow ? 0 : 1);
        size_t done = 0;
        while (done < text.size()) {
            size_t fit = room(m_records.size() == 1 ? 8 : 0) / width;
            if (fit == 0) {
                m_records.emplace_back();
                current().u8(narrow ? 0 : 1);
                fit = room(0) / width;
            }
            const size_t n = std::min(fit, text.size() - done);
            for (size_t i = 0; i < n; ++i) {
                if (narrow)
                    current().u8(text[done + i]);
                else
                    current().u16(text[done + i]);
            }
            done += n;
        }
    }

    void setBucketSize(uint32_t size) { m_bucketSize = size; }

    // Writes SST (with the two counts), its CONTINUE records and EXTSST.
    void write(Bytes& out, uint32_t references, uint32_t unique) const
    {
        std::vector<size_t> recordStart;
        for (size_t i = 0; i < m_records.size(); ++i) {
            recordStart.push_back(out.size());
            Bytes p;
            if (i == 0) {
                p.u32(references);
                p.u32(unique);
            }
            p.append(m_records[i].data());
            record(out, i == 0 ? rec::Sst : rec::Continue, p);
        }
        Bytes ext;
        ext.u16(m_bucketSize);
        for (const Bucket& b : m_buckets) {
            const size_t inRecord = 4 + b.offset + (b.record == 0 ? 8 : 0);
            ext.u32(uint32_t(recordStart[b.record] + inRecord));
            ext.u16(uint32_t(inRecord));
            ext.u16(0);
        }
        record(out, rec::ExtSst, ext);
    }

private:
    struct Bucket {
        size_t record;
        size_t offset; // in the record's strings, after any counts
    };
    Bytes& current() { return m_records.back(); }
    size_t room(size_t head) const { return kMaxRecordData - head - m_records.back().size(); }

    std::vector<Bytes> m_records;
    std::vector<Bucket> m_buckets;
    uint32_t m_bucketSize = 8;
};

// --- The workbook ----------------------------------------------------------------------

// A sheet's records between DIMENSIONS and WINDOW2: per block of up to 32 rows the ROW
// records of the rows that have cells, then those cells.
struct SheetData {
    int cols = 0; // title column included
    int rows = 0; // title row included
    int titleCols = 0; // 1 when the first column holds the row titles
    int titleRows = 0; // 1 when the first row holds the column titles
    bool hasCells = false;
    Bytes body;
    std::vector<XlsMerge> merges;
};

struct OutCell {
    uint16_t col = 0;
    uint16_t xf = 0;
    bool hasText = false;
    uint32_t string = 0;
};

class WorkbookWriter {
public:
    explicit WorkbookWriter(const TArrayList& base)
        : m_base(base)
    {
    }
    std::string write();

private:
    void checkShapes() const;
    SheetData collect(int table);
    uint16_t xfOf(const TGridObj* obj, const QString& table);
    uint16_t xfOfFormat(const TFormating& f, std::string_view numberFormat, bool locked, const QString& table);
    uint16_t fontOf(const TFonts& font, const QString& table);
    uint16_t formatOf(std::string_view format, const QString& table);
    uint16_t xfIndex(const XfKey& key, const QString& table);
    uint32_t stringOf(std::string_view text);

    void noteColour(TColor c);
    void addMerge(SheetData& sheet, const TMergeRect& m, int col, int row, std::vector<bool>& covered) const;

    void writeGlobals(Bytes& out, const QStringList& names, const std::vector<SheetData>& sheets,
        const WorkbookPalette& palette, std::vector<size_t>& positions) const;
    void writeSheet(Bytes& out, const SheetData& sheet, bool selected) const;

    const TArrayList& m_base;
    std::vector<FontKey> m_fonts;
    std::unordered_map<FontKey, uint16_t, FontKeyHash> m_fontIndex;
    std::vector<AnsiString> m_formats;
    std::unordered_map<AnsiString, uint16_t> m_formatIndex;
    std::vector<XfKey> m_xfs;
    std::unordered_map<XfKey, uint16_t, XfKeyHash> m_xfIndex;
    std::vector<std::string_view> m_strings; // the base's own texts, which outlive the writer
    std::vector<uint32_t> m_stringSlots; // a power of two in size
    uint32_t m_stringReferences = 0;
    // The colours of the fonts and cell formats, in the order first used.
    std::vector<TColor> m_colours;
    std::unordered_set<TColor> m_colourSeen;

    struct XfMemo {
        const TFormating* format = nullptr;
        AnsiString numberFormat;
        bool locked = false;
        uint16_t xf = 0;
    };
    std::array<XfMemo, 64> m_xfMemo;
    XfMemo m_last;
    TFormating m_lastFormat;
};

QString tableName(const TArrayList& base, int t)
{
    return fromAnsi(base.Tables[size_t(t)].Name);
}

// The title row and column a table's sheet gets.
int titleRowsOf(const TTableObj& table)
{
    return table.HasTitles ? 1 : 0;
}

int titleColsOf(const TTableObj& table)
{
    if (!table.HasTitles)
        return 0;
    const auto filled = [](const AnsiString& t) { return !t.empty(); };
    const bool corner = !table.ColTitles.empty() && !table.ColTitles.front().empty();
    return corner || std::any_of(table.RowTitles.begin(), table.RowTitles.end(), filled) ? 1 : 0;
}

void WorkbookWriter::checkShapes() const
{
    for (int t = 0; t < m_base.TableCount; ++t) {
        const TTableObj& table = m_base.Tables[size_t(t)];
        // The titles take a row (and a column) of the sheet.
        const int64_t rows = int64_t(std::max(0, table.RowCount)) + titleRowsOf(table);
        const int64_t cols = int64_t(std::max(0, table.ColCount)) + titleColsOf(table);
        if (rows > kMaxSheetRows)
            refuse(XlsTexts::tr("В таблице «%1» строк: %2, а лист книги Excel вмещает не больше %3.")
                       .arg(tableName(m_base, t))
                       .arg(rows)
                       .arg(kMaxSheetRows));
        if (cols > kMaxSheetColumns)
            refuse(XlsTexts::tr("В таблице «%1» столбцов: %2, а лист книги Excel вмещает не больше %3.")
                       .arg(tableName(m_base, t))
                       .arg(cols)
                       .arg(kMaxSheetColumns));
    }
}

void WorkbookWriter::noteColour(TColor c)
{
    if (c != kNoColor && m_colourSeen.insert(c).second)
        m_colours.push_back(c);
}

uint16_t WorkbookWriter::fontOf(const TFonts& font, const QString& table)
{
    FontKey k;
    k.name = font.Name;
    k.height = uint16_t(std::clamp<int32_t>(font.Size, 1, 409) * 20);
    k.weight = (font.Style & 1) ? 700 : 400;
    k.italic = font.Style & 2;
    k.underline = (font.Style & 4) ? 1 : 0;
    k.strikeOut = font.Style & 8;
    k.colour = keyColour(font.Color);
    k.charset = font.Charset;
    if (const auto it = m_fontIndex.find(k); it != m_fontIndex.end())
        return it->second;
    if (k.name.size() > 255)
        refuse(XlsTexts::tr("В таблице «%1» есть имя шрифта длиннее 255 символов.").arg(table));
    if (m_fonts.size() >= size_t(kMaxFonts))
        refuse(XlsTexts::tr("В базе больше %1 разных шрифтов, больше, чем вмещает книга Excel.").arg(kMaxFonts));
    // Font index 4 does not exist: the fifth font record is index 5.
    const uint16_t index = uint16_t(kBuiltInFonts + 1 + m_fonts.size());
    noteColour(k.colour);
    m_fonts.push_back(k);
    m_fontIndex.emplace(std::move(k), index);
    return index;
}

uint16_t WorkbookWriter::formatOf(std::string_view format, const QString& table)
{
    // A format text may carry an editor option after "|"; the number format is the mask.
    // Date formats in the workbook's letters (the editor writes minutes as "n").
    const AnsiString mask(xlsOfDateFormat(format.substr(0, format.find('|'))));
    if (mask.empty())
        return 0;
    if (const auto known = builtInFormatIndexes().find(mask); known != builtInFormatIndexes().end())
        return known->second;
    if (const auto it = m_formatIndex.find(mask); it != m_formatIndex.end())
        return it->second;
    if (mask.size() > size_t(kMaxNumberFormat))
        refuse(
            XlsTexts::tr("В таблице «%1» есть числовой формат длиннее %2 символов.").arg(table).arg(kMaxNumberFormat));
    const uint16_t index = uint16_t(kFirstCustomFormat + m_formats.size());
    m_formats.push_back(mask);
    m_formatIndex.emplace(mask, index);
    return index;
}

uint16_t WorkbookWriter::xfIndex(const XfKey& key, const QString& table)
{
    if (const auto it = m_xfIndex.find(key); it != m_xfIndex.end())
        return it->second;
    if (m_xfs.size() >= size_t(kMaxCellFormats))
        refuse(XlsTexts::tr("С таблицей «%1» в базе больше %2 разных форматов ячеек, больше, чем вмещает книга Excel.")
                   .arg(table)
                   .arg(kMaxCellFormats));
    const uint16_t index = uint16_t(kBuiltInXfs + m_xfs.size());
    for (const TColor c : key.lineColour)
        noteColour(c);
    noteColour(key.patternColour);
    m_xfs.push_back(key);
    m_xfIndex.emplace(key, index);
    return index;
}

uint16_t WorkbookWriter::xfOf(const TGridObj* obj, const QString& table)
{
    XfKey k;
    k.locked = obj && obj->Protected;
    if (!obj || !obj->Formating) {
        if (k.locked)
            return kDefaultCellXf;
        return xfIndex(k, table);
    }
    // Cells that share a format point to one object, and neighbours often hold equal ones:
    // both skip working out the key again.
    const TFormating* format = obj->Formating.get();
    const std::string_view numberFormat = obj->Format.view();
    XfMemo& memo = m_xfMemo[(reinterpret_cast<uintptr_t>(format) >> 4) % m_xfMemo.size()];
    if (memo.format == format && memo.locked == k.locked && memo.numberFormat == numberFormat)
        return memo.xf;
    if (m_last.format && m_last.locked == k.locked && m_last.numberFormat == numberFormat
        && SameFormat(m_lastFormat, *format) && m_lastFormat.Fonts.Charset == format->Fonts.Charset) {
        memo = { format, AnsiString(numberFormat), k.locked, m_last.xf };
        return m_last.xf;
    }
    const uint16_t xf = xfOfFormat(*format, numberFormat, k.locked, table);
    memo = { format, AnsiString(numberFormat), k.locked, xf };
    m_last = memo;
    m_lastFormat = *format;
    return xf;
}

uint16_t WorkbookWriter::xfOfFormat(
    const TFormating& f, std::string_view numberFormat, bool locked, const QString& table)
{
    XfKey k;
    k.locked = locked;
    k.font = fontOf(f.Fonts, table);
    k.format = formatOf(numberFormat, table);
    k.horz = uint8_t(xlsOfHorzAlign(f.HorzAlign));
    k.vert = uint8_t(xlsOfVertAlign(f.VertAlign));
    k.indent = uint8_t(std::clamp<int32_t>(f.Indent, 0, 15));
    for (size_t side = 0; side < 4; ++side) {
        k.lineStyle[side] = uint8_t(styleOfBorderWidth(f.BorderStyles[side]));
        k.lineColour[side] = keyColour(f.BorderColors[side]);
    }
    k.patternColour = keyColour(f.Color);
    k.pattern = k.patternColour == kNoColor ? 0 : 1;
    return xfIndex(k, table);
}

uint32_t WorkbookWriter::stringOf(std::string_view text)
{
    ++m_stringReferences;
    // Open addressing over the texts' numbers (+1; 0 is a free slot), at most half full: a
    // table of hundreds of thousands of texts costs no allocation per text.
    if (2 * (m_strings.size() + 1) > m_stringSlots.size()) {
        std::vector<uint32_t> grown(std::max<size_t>(1024, 4 * m_strings.size()), 0);
        for (uint32_t i = 0; i < m_strings.size(); ++i) {
            size_t at = std::hash<std::string_view>()(m_strings[i]) & (grown.size() - 1);
            while (grown[at])
                at = (at + 1) & (grown.size() - 1);
            grown[at] = i + 1;
        }
        m_stringSlots = std::move(grown);
    }
    size_t at = std::hash<std::string_view>()(text) & (m_stringSlots.size() - 1);
    while (const uint32_t taken = m_stringSlots[at]) {
        if (m_strings[taken - 1] == text)
            return taken - 1;
        at = (at + 1) & (m_stringSlots.size() - 1);
    }
    m_strings.push_back(text);
    m_stringSlots[at] = uint32_t(m_strings.size());
    return uint32_t(m_strings.size() - 1);
}

// A merged range of the cell at (col, row) of the sheet, inside the sheet; one that would
// cover a cell another range already covers is left out (no workbook holds such).
void WorkbookWriter::addMerge(
    SheetData& sheet, const TMergeRect& m, int col, int row, std::vector<bool>& covered) const
{
    if (m.Left == -1 || m.Top == -1)
        return;
    const int64_t width = int64_t(m.Right) - m.Left;
    const int64_t height = int64_t(m.Bottom) - m.Top;
    if (width < 1 || height < 1 || (width == 1 && height == 1))
        return;
    const int lastCol = int(std::min<int64_t>(col + width - 1, sheet.cols - 1));
    const int lastRow = int(std::min<int64_t>(row + height - 1, sheet.rows - 1));
    if (lastCol == col && lastRow == row)
        return;
    if (covered.empty())
        covered.assign(size_t(sheet.cols) * size_t(sheet.rows), false);
    for (int r = row; r <= lastRow; ++r)
        for (int c = col; c <= lastCol; ++c)
            if (covered[size_t(c) + size_t(r) * size_t(sheet.cols)])
                return;
    for (int r = row; r <= lastRow; ++r)
        for (int c = col; c <= lastCol; ++c)
            covered[size_t(c) + size_t(r) * size_t(sheet.cols)] = true;
    sheet.merges.push_back({ uint16_t(row), uint16_t(lastRow), uint16_t(col), uint16_t(lastCol) });
}

SheetData WorkbookWriter::collect(int t)
{
    const TTableObj& table = m_base.Tables[size_t(t)];
    const TCellListPtr& list = m_base.Lists[size_t(t)];
    const QString name = tableName(m_base, t);
    SheetData sheet;
    sheet.titleRows = titleRowsOf(table);
    sheet.titleCols = titleColsOf(table);
    const int dataCols = std::max(0, table.ColCount);
    const int dataRows = std::max(0, table.RowCount);
    sheet.cols = dataCols + sheet.titleCols;
    sheet.rows = dataRows + sheet.titleRows;
    sheet.body.reserve(
        std::min(list ? list->size() : 0, size_t(dataCols) * size_t(dataRows)) * 14 + size_t(sheet.rows) * 20);
    Bytes rowRecords;
    Bytes cellRecords;
    std::vector<OutCell> row;
    std::vector<bool> covered;
    int block = -1;
    auto flushBlock = [&] {
        sheet.body.append(rowRecords.data());
        sheet.body.append(cellRecords.data());
        rowRecords.clear();
        cellRecords.clear();
    };
    // A cell at (col, sheetRow) with its text and the format of obj, unless it has neither.
    auto add = [&](int col, int sheetRow, std::string_view text, const TGridObj* obj) {
        if (text.empty() && !obj)
            return;
        if (cellTextLength(text) > size_t(kMaxCellText))
            refuse(XlsTexts::tr("В ячейке (строка %1, столбец %2) таблицы «%3» символов: %4, а ячейка книги Excel "
                                "вмещает не больше %5.")
                       .arg(sheetRow + 1 - sheet.titleRows)
                       .arg(col + 1 - sheet.titleCols)
                       .arg(name)
                       .arg(cellTextLength(text))
                       .arg(kMaxCellText));
        OutCell cell;
        cell.col = uint16_t(col);
        cell.xf = xfOf(obj, name);
        cell.hasText = !text.empty();
        if (cell.hasText)
            cell.string = stringOf(text);
        row.push_back(cell);
    };
    const auto title = [](const std::vector<AnsiString>& titles, size_t i) {
        return i < titles.size() ? std::string_view(titles[i]) : std::string_view();
    };
    for (int sr = 0; sr < sheet.rows; ++sr) {
        row.clear();
        if (sr < sheet.titleRows) {
            if (sheet.titleCols)
                add(0, sr, title(table.ColTitles, 0), nullptr);
            for (int c = 0; c < dataCols; ++c)
                add(c + sheet.titleCols, sr, title(table.ColTitles, size_t(c) + 1), nullptr);
        } else {
            const int r = sr - sheet.titleRows;
            if (sheet.titleCols)
                add(0, sr, title(table.RowTitles, size_t(r)), nullptr);
            for (int c = 0; list && c < dataCols; ++c) {
                const size_t index = size_t(c) + size_t(r) * size_t(dataCols);
                if (index >= list->size())
                    break;
                // Shared formats are resolved to the owner's format.
                const TGridObj* obj = GetCellObjAt(list, int(index));
                add(c + sheet.titleCols, sr, (*list)[index].Text, obj);
                if (obj)
                    addMerge(sheet, obj->MergeRect, c + sheet.titleCols, sr, covered);
            }
        }
        if (row.empty())
            continue;
        sheet.hasCells = true;
        if (sr / kRowBlock != block) {
            flushBlock();
            block = sr / kRowBlock;
        }
        rowRecords.u16(rec::Row);
        rowRecords.u16(16);
        rowRecords.u16(uint32_t(sr));
        rowRecords.u16(row.front().col);
        rowRecords.u16(uint32_t(row.back().col) + 1);
        rowRecords.u16(0x00FF); // default height
        rowRecords.u16(0);
        rowRecords.u16(0);
        rowRecords.u16(0x0100);
        rowRecords.u16(kDefaultCellXf);
        for (const OutCell& c : row) {
            cellRecords.u16(c.hasText ? rec::LabelSst : rec::Blank);
            cellRecords.u16(c.hasText ? 10 : 6);
            cellRecords.u16(uint32_t(sr));
            cellRecords.u16(c.col);
            cellRecords.u16(c.xf);
            if (c.hasText)
                cellRecords.u32(c.string);
        }
    }
    flushBlock();
    return sheet;
}

// The print titles of a sheet (its first row; its first column too when it holds row
// titles) as the formula of the built-in name: an area of whole rows, or a list of an area of
// whole columns and one of whole rows.
Bytes printTitlesFormula(const SheetData& sheet, uint16_t xti)
{
    const auto area = [xti](Bytes& f, uint32_t firstRow, uint32_t lastRow, uint32_t firstCol, uint32_t lastCol) {
        f.u8(kPtgArea3d[0]);
        f.u16(xti);
        f.u16(firstRow);
        f.u16(lastRow);
        f.u16(firstCol);
        f.u16(lastCol);
    };
    Bytes rows;
    area(rows, 0, uint32_t(sheet.titleRows - 1), 0, kLastSheetColumn);
    if (!sheet.titleCols)
        return rows;
    Bytes list;
    area(list, 0, kLastSheetRow, 0, uint32_t(sheet.titleCols - 1));
    list.append(rows.data());
    list.u8(kPtgList);
    Bytes f;
    f.u8(kPtgMemFunc[0]);
    f.u16(uint32_t(list.size()));
    f.append(list.data());
    return f;
}

// The sheet references (an internal SUPBOOK and one EXTERNSHEET entry per titled sheet) and
// the print-titles names.
void writeTitleNames(Bytes& out, const std::vector<SheetData>& sheets)
{
    std::vector<uint16_t> titled;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].titleRows)
            titled.push_back(uint16_t(i));
    if (titled.empty())
        return;
    {
        Bytes p;
        p.u16(uint32_t(sheets.size()));
        p.u16(0x0401); // this workbook
        record(out, rec::SupBook, p);
    }
    {
        Bytes p;
        p.u16(uint32_t(titled.size()));
        for (const uint16_t sheet : titled) {
            p.u16(0);
            p.u16(sheet);
            p.u16(sheet);
        }
        record(out, rec::ExternSheet, p);
    }
    for (size_t x = 0; x < titled.size(); ++x) {
        const Bytes formula = printTitlesFormula(sheets[titled[x]], uint16_t(x));
        Bytes p;
        p.u16(kBuiltInNameFlag);
        p.u8(0); // no shortcut key
        p.u8(1); // the name: one character
        p.u16(uint32_t(formula.size()));
        p.u16(0);
        p.u16(uint32_t(titled[x]) + 1); // the sheet it belongs to, from 1
        p.u32(0); // no menu, description, help or status texts
        p.u8(0); // 8-bit characters
        p.u8(kPrintTitlesName);
        p.append(formula.data());
        record(out, rec::Name, p);
    }
}

void WorkbookWriter::writeGlobals(Bytes& out, const QStringList& names, const std::vector<SheetData>& sheets,
    const WorkbookPalette& palette, std::vector<size_t>& positions) const
{
    bof(out, kGlobals);
    {
        Bytes p;
        p.u16(1200); // texts are UTF-16
        record(out, rec::CodePage, p);
    }
    {
        Bytes p;
        for (uint32_t v : { 0u, 0u, 0x3000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u })
            p.u16(v);
        record(out, rec::Window1, p);
    }
    const FontKey standard { "Arial", 200, 400, false, false, 0, kNoColor, 0 };
    for (int i = 0; i < kBuiltInFonts; ++i)
        fontRecord(out, standard, palette);
    for (const FontKey& f : m_fonts)
        fontRecord(out, f, palette);
    for (size_t i = 0; i < m_formats.size(); ++i) {
        Bytes p;
        p.u16(uint32_t(kFirstCustomFormat + i));
        const std::u16string text = unicodeOf(m_formats[i]);
        p.u16(uint32_t(text.size()));
        optionAndChars(p, text);
        record(out, rec::Format, p);
    }
    const XfKey plain;
    for (int i = 0; i < kDefaultCellXf; ++i)
        xfRecord(out, plain, true, i == 0 ? 0x00 : 0xF4, palette);
    xfRecord(out, plain, false, 0x00, palette);
    for (const XfKey& k : m_xfs)
        xfRecord(out, k, false, 0xFC, palette);
    {
        Bytes p;
        p.u16(0x8000); // built-in style on XF 0
        p.u8(0); // Normal
        p.u8(0xFF);
        record(out, rec::Style, p);
    }
    if (!palette.isDefault()) {
        Bytes p;
        p.u16(kPaletteSize);
        for (const Rgb& c : palette.entries()) {
            p.u8(c.r);
            p.u8(c.g);
            p.u8(c.b);
            p.u8(0);
        }
        record(out, rec::Palette, p);
    }
    for (const QString& name : names) {
        Bytes p;
        positions.push_back(out.size() + 4);
        p.u32(0); // filled in when the sheet is written
        p.u8(0); // visible
        p.u8(0); // worksheet
        const std::u16string text = name.toStdU16String();
        p.u8(uint32_t(text.size()));
        optionAndChars(p, text);
        record(out, rec::BoundSheet, p);
    }
    writeTitleNames(out, sheets);
    SstBuilder sst;
    sst.setBucketSize(std::max<uint32_t>(8, uint32_t((m_strings.size() + 127) / 128)));
    for (size_t i = 0; i < m_strings.size(); ++i)
        sst.add(cellUnicodeOf(m_strings[i]), uint32_t(i));
    sst.write(out, m_stringReferences, uint32_t(m_strings.size()));
    emptyRecord(out, rec::Eof);
}

void WorkbookWriter::writeSheet(Bytes& out, const SheetData& sheet, bool selected) const
{
    bof(out, kWorksheet);
    {
        Bytes p;
        p.u32(0);
        p.u32(uint32_t(sheet.hasCells ? sheet.rows : 0));
        p.u16(0);
        p.u16(uint32_t(sheet.hasCells ? sheet.cols : 0));
        p.u16(0);
        record(out, rec::Dimensions, p);
    }
    out.append(sheet.body.data());
    {
        Bytes p;
        p.u16(selected ? 0x06B6 : 0x00B6); // grid, headers, zeros, outline symbols; selected and shown
        p.u16(0);
        p.u16(0);
        p.u32(kAutomaticIndex);
        p.u16(0);
        p.u16(0);
        p.u32(0);
        record(out, rec::Window2, p);
    }
    // At most 1,026 areas a record.
    constexpr size_t kMergesPerRecord = 1026;
    for (size_t first = 0; first < sheet.merges.size(); first += kMergesPerRecord) {
        const size_t n = std::min(kMergesPerRecord, sheet.merges.size() - first);
        Bytes p;
        p.u16(uint32_t(n));
        for (size_t i = first; i < first + n; ++i) {
            const XlsMerge& m = sheet.merges[i];
            p.u16(m.firstRow);
            p.u16(m.lastRow);
            p.u16(m.firstCol);
            p.u16(m.lastCol);
        }
        record(out, rec::MergedCells, p);
    }
    emptyRecord(out, rec::Eof);
}

std::string WorkbookWriter::write()
{
    checkShapes();
    // The format of cells without one of their own is the default cell format.
    m_xfIndex.emplace(XfKey {}, kDefaultCellXf);

    size_t cells = 0;
    for (int t = 0; t < m_base.TableCount; ++t)
        if (const TCellListPtr& list = m_base.Lists[size_t(t)])
            cells += list->size();
    m_strings.reserve(cells);

    std::vector<SheetData> sheets;
    sheets.reserve(size_t(std::max(1, m_base.TableCount)));
    QStringList wanted;
    for (int t = 0; t < m_base.TableCount; ++t) {
        sheets.push_back(collect(t));
        wanted.append(tableName(m_base, t));
    }
    // A workbook has at least one sheet: a base without tables gives an empty one.
    if (sheets.empty()) {
        sheets.emplace_back();
        wanted.append(QString::fromUtf16(kEmptyBookSheetName));
    }
    const QStringList names = uniqueSheetNames(wanted);
    const WorkbookPalette palette(m_colours);

    size_t estimate = kMinStreamSize + m_strings.size() * 8;
    for (const SheetData& sheet : sheets)
        estimate += sheet.body.size() + 64 + sheet.merges.size() * 8;
    for (std::string_view text : m_strings)
        estimate += text.size() * 2;
    Bytes out;
    out.reserve(estimate);
    std::vector<size_t> positions;
    writeGlobals(out, names, sheets, palette, positions);
    for (size_t i = 0; i < sheets.size(); ++i) {
        out.patch32(positions[i], uint32_t(out.size()));
        writeSheet(out, sheets[i], i == 0);
    }
    if (out.size() < kMinStreamSize)
        out.fill(kMinStreamSize - out.size());
    return std::move(out.data());
}

} // namespace

std::string writeWorkbookStream(const TArrayList& base)
{
    return WorkbookWriter(base).write();
}

} // namespace ql::xls
