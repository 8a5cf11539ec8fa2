// Parsing a workbook stream into an XlsWorkbook.
//
// Every count and length in the stream is checked against the bytes that are there: a record
// may not run past the stream, a string past its record and the CONTINUE records after it, a
// cell table may not claim more entries than its record holds. Sheets are read in the order
// of their position in the stream and none may run into the next, so no byte is read twice
// however the sheet positions point.
#include "XlsTexts.h"
#include "XlsWorkbook.h"

#include "AnsiText.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace ql::xls {

namespace {

// Oldest BIFF cell records address columns 0..255; addCell refuses any cell at or beyond this, and
// merges and column widths are cut or dropped to fit the same range.
constexpr int kMaxColumns = 256;
// More worksheets than this makes read() refuse the workbook, as its message says the base holds
// at most this many tables.
constexpr size_t kMaxSheets = 255;

// One worksheet as the globals describe it: the BOUNDSHEET offset of its BOF in the stream, its
// name, and whether its print titles mark a title row or column.
struct SheetEntry {
    uint32_t position = 0;
    AnsiText name;
    bool titleRow = false;
    bool titleCol = false;
};

// A print-titles name: the sheet it belongs to (its place among all sheets, from 1) and
// whether it names exactly the first row, exactly the first column.
struct PrintTitles {
    // Taken from the NAME record's sheet field, which counts every sheet (charts and macro sheets
    // too) from 1; 0 means a global name, which is rejected.
    uint16_t sheet = 0;
    bool row = false;
    bool col = false;
};

// Linear search of a small constant table of token kinds, used so that every variant of a token
// (reference, value, array class) is matched by one test.
template <size_t N> bool isOneOf(uint8_t ptg, const uint8_t (&kinds)[N])
{
    return std::find(std::begin(kinds), std::end(kinds), ptg) != std::end(kinds);
}

// Reads a BIFF8 NAME record; nothing for any other name, or a formula other than areas of
// whole rows or columns (which no title marking holds). A name that cannot be read is no
// reason to refuse the workbook: it is passed over.
std::optional<PrintTitles> parsePrintTitles(std::string_view data)
{
    try {
        FieldReader f(data);
        const uint16_t flags = f.u16();
        f.u8(); // shortcut key
        const uint8_t length = f.u8();
        const uint16_t formulaLength = f.u16();
        // Two bytes that are not used here lie between the formula length and the sheet number.
        f.u16();
        PrintTitles titles;
        titles.sheet = f.u16();
        // Four one-byte lengths of texts that follow the name and are not read.
        f.skip(4);
        // Only a built-in name of one character can be the print titles; anything else is skipped
        // before its name is even read.
        if (!(flags & kBuiltInNameFlag) || length != 1 || titles.sheet == 0)
            return std::nullopt;
        const uint8_t option = f.u8();
        // Bit 0 of the option byte says whether the characters are 16 bits wide, so the
        // one-character name is read as one or two bytes.
        const uint16_t name = (option & 0x01) ? f.u16() : f.u8();
        // The formula must fit in what is left of the record; a longer claim is treated like any
        // other unreadable name.
        if (name != kPrintTitlesName || formulaLength > f.remaining())
            return std::nullopt;
        FieldReader formula(f.bytes(formulaLength));
        // Walks the tokens one by one; each kind accepted here has a known size, so the reader
        // stays aligned. Example: a list of two 3-D areas, rows 1..1 and columns A..A, sets both
        // row and col.
        while (formula.remaining() > 0) {
            const uint8_t ptg = formula.u8();
            // Each 3-D area token carries ten bytes: the sheet reference, first and last row,
            // first and last column, the columns with their two high flag bits masked off.
            if (isOneOf(ptg, kPtgArea3d)) {
                formula.u16(); // the sheet reference: the name's own sheet is the one meant
                const uint16_t firstRow = formula.u16();
                const uint16_t lastRow = formula.u16();
                const uint16_t firstCol = formula.u16() & 0x3FFF;
                const uint16_t lastCol = formula.u16() & 0x3FFF;
                // A whole first row is rows 0..0 across every column; a whole first column is
                // columns 0..0 down every row. Areas of any other shape are passed over without
                // rejecting the name.
                if (firstCol == 0 && lastCol >= kLastSheetColumn && firstRow == 0 && lastRow == 0)
                    titles.row = true;
                else if (firstRow == 0 && lastRow == kLastSheetRow && firstCol == 0 && lastCol == 0)
                    titles.col = true;
            } else if (isOneOf(ptg, kPtgMemFunc)) {
                // The areas this token covers follow as ordinary tokens and are read by the loop
                // itself, so only the length is skipped.
                formula.u16(); // the length of the areas that follow
            } else if (ptg != kPtgList && ptg != kPtgParen) {
                return std::nullopt;
            }
        }
        return titles;
    } catch (const XlsError&) {
        // A FieldReader that runs out of bytes throws XlsError; catching it here is what lets a
        // short or odd NAME record be skipped instead of stopping the import.
        return std::nullopt;
    }
}

// Number formats every workbook knows by index without a FORMAT record.
const std::map<uint16_t, AnsiText>& builtInFormats()
{
    // Built once on first use and shared by every later call; indexes the map lacks fall back to
    // nothing in formatText.
    static const std::map<uint16_t, AnsiText> formats = {
        { 1, "0" },
        { 2, "0.00" },
        { 3, "#,##0" },
        { 4, "#,##0.00" },
        { 5, "\"$\"#,##0_);(\"$\"#,##0)" },
        { 6, "\"$\"#,##0_);[Red](\"$\"#,##0)" },
        { 7, "\"$\"#,##0.00_);(\"$\"#,##0.00)" },
        { 8, "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)" },
        { 9, "0%" },
        { 10, "0.00%" },
        { 11, "0.00E+00" },
        { 12, "# ?/?" },
        { 13, "# ?\?/??" },
        { 14, "m/d/yy" },
        { 15, "d-mmm-yy" },
        { 16, "d-mmm" },
        { 17, "mmm-yy" },
        { 18, "h:mm AM/PM" },
        { 19, "h:mm:ss AM/PM" },
        { 20, "h:mm" },
        { 21, "h:mm:ss" },
        { 22, "m/d/yy h:mm" },
        { 37, "#,##0_);(#,##0)" },
        { 38, "#,##0_);[Red](#,##0)" },
        { 39, "#,##0.00_);(#,##0.00)" },
        { 40, "#,##0.00_);[Red](#,##0.00)" },
        { 41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)" },
        { 42, "_(\"$\"* #,##0_);_(\"$\"* (#,##0);_(\"$\"* \"-\"_);_(@_)" },
        { 43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)" },
        { 44, "_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"?\?_);_(@_)" },
        { 45, "mm:ss" },
        { 46, "[h]:mm:ss" },
        { 47, "mm:ss.0" },
        { 48, "##0.0E+0" },
        { 49, "@" },
    };
    return formats;
}

// Reads one stream once: read() walks the globals, then each worksheet, filling m_book, which it
// then moves out, so an instance is used for a single call.
class WorkbookReader {
public:
    // maxCellRecords becomes the cell budget shared by all sheets, not a per-sheet limit.
    WorkbookReader(std::string_view stream, int64_t maxCellRecords)
        : m_stream(stream)
        , m_cellBudget(maxCellRecords)
    {
    }

    XlsWorkbook read();

private:
    std::vector<SheetEntry> readGlobals();
    void readSheet(const SheetEntry& entry, size_t limit, XlsSheet& sheet);

    // Global records.
    XlsFont parseFont(std::string_view data) const;
    void parseFormat(std::string_view data);
    XlsXf parseXf(std::string_view data) const;
    void parsePalette(std::string_view data);
    void parseSharedStrings(const std::vector<std::string_view>& segments);
    AnsiText shortString(std::string_view data) const;

    // Sheet records.
    XlsCell& addCell(XlsSheet& sheet, uint16_t row, uint16_t col, uint16_t xf);
    AnsiText cellString(const std::vector<std::string_view>& segments) const;
    void parseMerges(std::string_view data, XlsSheet& sheet) const;
    void parseColInfo(std::string_view data, XlsSheet& sheet) const;

    std::string_view m_stream;
    // Decremented by addCell for every cell kept; when it goes below zero the workbook is refused.
    int64_t m_cellBudget;
    XlsWorkbook m_book;
    // Decodes byte strings of the BIFF5 records; it uses whatever code page the CODEPAGE record
    // set, which must come before the texts it applies to.
    ByteStringDecoder m_decoder;
    // A formula whose result is a text gets it from the STRING record that follows; any
    // other cell in between ends the wait.
    std::optional<size_t> m_pendingString;
};

// Sheets are filled in BOUNDSHEET order, while each one's end is taken from the stream order of
// all sheets.
XlsWorkbook WorkbookReader::read()
{
    std::vector<SheetEntry> entries = readGlobals();
    if (entries.empty())
        throw XlsError(XlsTexts::tr("В книге Excel нет листов для импорта."));
    // An empty workbook has already been refused above, so this test only concerns too many
    // worksheets.
    if (entries.size() > kMaxSheets)
        throw XlsError(XlsTexts::tr("В книге Excel листов: %1, а база вмещает не больше %2 таблиц.")
                           .arg(entries.size())
                           .arg(kMaxSheets));

    // Each sheet may run up to the next one in stream order, and no further.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting indexes rather than entries keeps m_book.sheets in the workbook's order. Example:
    // positions 5000, 1000, 3000 give order 1, 2, 0.
    std::sort(
        order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].position < entries[b].position; });
    // The last sheet in stream order may run to the end of the stream; every other limit is
    // replaced in the loop below.
    std::vector<size_t> limit(entries.size(), m_stream.size());
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        // Two sheets at one offset would read the same bytes twice, so this is reported as damage
        // rather than given an empty span.
        if (entries[order[k]].position == entries[order[k + 1]].position)
            WorkbookDamaged(XlsTexts::tr("два листа начинаются в одном месте"));
        // Continuing the example: entry 1 ends at 3000, entry 2 at 5000, entry 0 at the stream's
        // end.
        limit[order[k]] = entries[order[k + 1]].position;
    }
    m_book.sheets.resize(entries.size());
    // Each sheet is written in place in the vector sized just before, so its index matches its
    // entry.
    for (size_t i = 0; i < entries.size(); ++i)
        readSheet(entries[i], limit[i], m_book.sheets[i]);
    return std::move(m_book);
}

// Reads records from offset 0 until the EOF that closes the globals, collecting fonts, formats,
// XFs, palette, shared strings and worksheet entries, and returns the worksheets with their title
// flags applied.
std::vector<SheetEntry> WorkbookReader::readGlobals()
{
    // The first record must be the globals' BOF; its version decides biff8, which later decides
    // how every string is read.
    RecordStream s(m_stream, 0);
    const BiffRecord bof = s.next();
    if (bof.id != rec::Bof)
        throw XlsError(XlsTexts::tr("Файл не является книгой Excel версии 5 или новее."));
    FieldReader head(bof.data);
    const uint16_t version = head.u16();
    const uint16_t kind = head.u16();
    // BIFF5 and BIFF7 share a version number, so both are accepted and both read as not biff8.
    if (version < kBiff5)
        throw XlsError(XlsTexts::tr("Книга записана версией Excel ранее 5-й; такие книги не импортируются."));
    if (kind != kGlobals)
        WorkbookDamaged(XlsTexts::tr("поток книги не начинается с её общих записей"));
    m_book.biff8 = version >= kBiff8;

    std::vector<SheetEntry> sheets;
    // Every sheet's place among all of them (charts included), from 1, and the worksheet
    // entry it is when it is one.
    std::map<uint16_t, size_t> worksheetAt;
    // Counts every BOUNDSHEET, worksheets or not, because NAME records refer to sheets by this
    // count.
    uint16_t sheetNumber = 0;
    std::vector<PrintTitles> titles;
    // Records between a nested BOF and its EOF belong to an embedded substream and are skipped, so
    // only records at depth 0 are read.
    int depth = 0;
    for (;;) {
        const BiffRecord r = s.next();
        if (r.id == rec::Bof) {
            ++depth;
            continue;
        }
        if (r.id == rec::Eof) {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        switch (r.id) {
        case rec::FilePass:
            throw XlsError(XlsTexts::tr("Книга Excel защищена паролем. Сохраните её без пароля и импортируйте снова."));
        case rec::CodePage:
            // Only the first two bytes are read; later byte strings are decoded with this code
            // page.
            m_decoder.setCodePage(FieldReader(r.data).u16());
            break;
        case rec::Font:
            m_book.fonts.push_back(parseFont(r.data));
            break;
        case rec::Format:
            parseFormat(r.data);
            break;
        case rec::Xf:
            m_book.xfs.push_back(parseXf(r.data));
            break;
        case rec::Palette:
            parsePalette(r.data);
            break;
        case rec::BoundSheet: {
            FieldReader f(r.data);
            SheetEntry e;
            // The stream offset of the sheet's BOF; read() and readSheet check it against the
            // stream and the other sheets.
            e.position = f.u32();
            f.u8(); // visibility
            const uint8_t type = f.u8();
            // The name starts after the offset, visibility and type bytes, six bytes in.
            e.name = shortString(r.data.substr(6));
            ++sheetNumber;
            // Charts and macro sheets hold no cells.
            if (type == 0) {
                // Maps the sheet's place among all sheets to its index in the returned list, for
                // the print titles.
                worksheetAt[sheetNumber] = sheets.size();
                sheets.push_back(std::move(e));
            }
            break;
        }
        case rec::DateMode:
            m_book.date1904 = FieldReader(r.data).u16() == 1;
            break;
        case rec::Name:
            // Print titles are read only from BIFF8 NAME records; BIFF5 workbooks get no title
            // flags.
            if (m_book.biff8)
                if (std::optional<PrintTitles> t = parsePrintTitles(r.data))
                    titles.push_back(*t);
            break;
        case rec::Sst:
            // takeContinued gathers the SST record with the CONTINUE records after it, since a
            // string may be split between them.
            if (m_book.biff8)
                parseSharedStrings(takeContinued(s, r));
            break;
        default:
            break;
        }
    }
    // Applied after the loop so that every BOUNDSHEET has been seen; a name whose sheet is not a
    // worksheet is ignored, and a later name for the same sheet overwrites an earlier one.
    for (const PrintTitles& t : titles) {
        if (const auto it = worksheetAt.find(t.sheet); it != worksheetAt.end()) {
            sheets[it->second].titleRow = t.row;
            sheets[it->second].titleCol = t.col;
        }
    }
    return sheets;
}

// A sheet or font name: in BIFF8 through SegmentReader::stringBiff8 with its flag set; otherwise a
// one-byte length followed by that many bytes in the code page.
AnsiText WorkbookReader::shortString(std::string_view data) const
{
    if (m_book.biff8)
        return SegmentReader({ data }).stringBiff8(true);
    FieldReader f(data);
    const uint8_t length = f.u8();
    return m_decoder.decode(f.bytes(length));
}

// Bit 1 of the options is italic and bit 3 strike-out; the escapement, family and one more byte
// are read only to keep the position.
XlsFont WorkbookReader::parseFont(std::string_view data) const
{
    FieldReader f(data);
    XlsFont font;
    font.height = f.u16();
    const uint16_t options = f.u16();
    font.italic = options & 0x0002;
    font.strikeOut = options & 0x0008;
    font.colour = f.u16();
    font.weight = f.u16();
    f.u16(); // escapement
    font.underline = f.u8();
    f.u8(); // family
    font.charset = f.u8();
    f.u8();
    // The name starts after fourteen fixed bytes; the reads above only check that they are
    // present.
    font.name = shortString(data.substr(14));
    return font;
}

void WorkbookReader::parseFormat(std::string_view data)
{
    FieldReader f(data);
    const uint16_t index = f.u16();
    if (m_book.biff8) {
        m_book.formats[index] = SegmentReader({ data.substr(2) }).stringBiff8();
    } else {
        const uint8_t length = f.u8();
        m_book.formats[index] = m_decoder.decode(f.bytes(length));
    }
}

// Splits the border and fill bits of an XF into lineStyle and lineColour in the order left, top,
// right, bottom; BIFF8 and BIFF5 place these bits differently.
XlsXf WorkbookReader::parseXf(std::string_view data) const
{
    FieldReader f(data);
    XlsXf xf;
    xf.font = f.u16();
    xf.format = f.u16();
    xf.locked = f.u16() & 0x0001;
    const uint8_t align = f.u8();
    xf.horz = align & 0x07;
    xf.vert = (align >> 4) & 0x07;
    // BIFF8 keeps the four styles in bits 0-15 of the first word as left, right, top, bottom, and
    // the colours of left and right in that word, of top and bottom in the next; both are
    // reordered below.
    if (m_book.biff8) {
        f.u8(); // rotation
        xf.indent = f.u8() & 0x0F;
        f.u8(); // used attributes
        const uint32_t lines = f.u32();
        const uint32_t more = f.u32();
        const uint16_t fill = f.u16();
        // Taken in the order left (bits 0-3), top (8-11), right (4-7), bottom (12-15).
        xf.lineStyle = { uint8_t(lines & 0x0F), uint8_t((lines >> 8) & 0x0F), uint8_t((lines >> 4) & 0x0F),
            uint8_t((lines >> 12) & 0x0F) };
        // Left colour from bits 16-22 and right from 23-29 of the first word, top from bits 0-6
        // and bottom from 7-13 of the second.
        xf.lineColour = { uint8_t((lines >> 16) & 0x7F), uint8_t(more & 0x7F), uint8_t((lines >> 23) & 0x7F),
            uint8_t((more >> 7) & 0x7F) };
        // The fill pattern is the top six bits of the second word; its colour is the low seven
        // bits of the last two bytes.
        xf.pattern = uint8_t((more >> 26) & 0x3F);
        xf.patternColour = uint8_t(fill & 0x7F);
    } else {
        // BIFF5 keeps the fill and the bottom line in the first word, and the other three sides in
        // the second.
        f.u8(); // orientation and used attributes
        const uint32_t area = f.u32();
        const uint32_t lines = f.u32();
        xf.patternColour = uint8_t(area & 0x7F);
        xf.pattern = uint8_t((area >> 16) & 0x3F);
        // Left from bits 3-5, top from 0-2, right from 6-8 of the second word; bottom from bits
        // 22-24 of the first.
        xf.lineStyle = { uint8_t((lines >> 3) & 0x07), uint8_t(lines & 0x07), uint8_t((lines >> 6) & 0x07),
            uint8_t((area >> 22) & 0x07) };
        // Left from bits 16-22, top from 9-15, right from 23-29 of the second word; bottom from
        // bits 25-31 of the first.
        xf.lineColour = { uint8_t((lines >> 16) & 0x7F), uint8_t((lines >> 9) & 0x7F), uint8_t((lines >> 23) & 0x7F),
            uint8_t((area >> 25) & 0x7F) };
    }
    return xf;
}

// Overwrites palette entries from index 8 onwards, one per four-byte entry; the fourth byte of
// each is not used.
void WorkbookReader::parsePalette(std::string_view data)
{
    FieldReader f(data);
    // A count above 56 is cut to 56, and the loop also stops where the record runs out, so a short
    // record changes only the entries it holds.
    const size_t count = std::min<size_t>(f.u16(), kPaletteSize);
    for (size_t i = 0; i < count && f.remaining() >= 4; ++i) {
        Rgb c;
        c.r = f.u8();
        c.g = f.u8();
        c.b = f.u8();
        f.u8();
        m_book.palette.set(kFirstPaletteIndex + int(i), c);
    }
}

// Fills sharedStrings in order; LABELSST cells address them by this position.
void WorkbookReader::parseSharedStrings(const std::vector<std::string_view>& segments)
{
    SegmentReader r(segments);
    r.u32(); // references in the workbook
    const uint32_t unique = r.u32();
    // Each string takes at least three bytes: never reserve for more than can be there.
    m_book.sharedStrings.reserve(size_t(std::min<uint64_t>(unique, r.remaining() / 3)));
    // Stops at the data's end even when the header claims more, so the list may be shorter than
    // unique; the LABELSST check then refuses indexes past it.
    for (uint32_t i = 0; i < unique && !r.atEnd(); ++i)
        m_book.sharedStrings.push_back(r.stringBiff8());
}

// --- Sheets ----------------------------------------------------------------------------

XlsCell& WorkbookReader::addCell(XlsSheet& sheet, uint16_t row, uint16_t col, uint16_t xf)
{
    // Checked before the budget, so a cell too far right refuses the workbook even when the budget
    // would have run out anyway.
    if (col >= kMaxColumns)
        throw XlsError(XlsTexts::tr("На листе «%1» есть ячейки правее столбца 256, а книга такого вида их не вмещает.")
                           .arg(fromAnsi(sheet.name)));
    // Any cell ends the wait for a STRING record; a formula cell sets the wait again after this
    // call.
    m_pendingString.reset();
    // Example: with maxCellRecords 2, the third cell over all sheets takes the budget to -1 and
    // the import stops.
    if (--m_cellBudget < 0)
        throw XlsError(XlsTexts::tr("В книге Excel слишком много ячеек для импорта."));
    XlsCell& cell = sheet.cells.emplace_back();
    cell.row = row;
    cell.col = col;
    cell.xf = xf;
    return cell;
}

// The text of a LABEL, RSTRING or STRING record whose header has already been removed from the
// first segment.
AnsiText WorkbookReader::cellString(const std::vector<std::string_view>& segments) const
{
    if (m_book.biff8)
        return SegmentReader(segments).stringBiff8();
    // BIFF5 text is a two-byte length and that many bytes in the first record; CONTINUE segments
    // are not used here.
    FieldReader f(segments.front());
    const uint16_t length = f.u16();
    return m_decoder.decode(f.bytes(length));
}

// Keeps only areas whose first row and column come no later than their last and whose last column
// fits in 256 columns; others are dropped without an error.
void WorkbookReader::parseMerges(std::string_view data, XlsSheet& sheet) const
{
    FieldReader f(data);
    const uint16_t count = f.u16();
    // Dividing the remaining bytes, rather than multiplying the count, keeps the comparison free
    // of overflow; each area takes eight bytes.
    if (f.remaining() / 8 < count)
        WorkbookDamaged(XlsTexts::tr("список объединённых областей длиннее своей записи"));
    for (uint16_t i = 0; i < count; ++i) {
        XlsMerge m;
        m.firstRow = f.u16();
        m.lastRow = f.u16();
        m.firstCol = f.u16();
        m.lastCol = f.u16();
        if (m.firstRow <= m.lastRow && m.firstCol <= m.lastCol && m.lastCol < kMaxColumns)
            sheet.merges.push_back(m);
    }
}

// One COLINFO record gives one width for a range of columns.
void WorkbookReader::parseColInfo(std::string_view data, XlsSheet& sheet) const
{
    FieldReader f(data);
    XlsColWidth w;
    w.first = f.u16();
    // The last column is cut to 255; a range that then ends before it starts is dropped. Example:
    // columns 300..400 become 300..255 and are dropped.
    w.last = std::min<uint16_t>(f.u16(), kMaxColumns - 1);
    w.width = f.u16();
    if (w.first <= w.last)
        sheet.widths.push_back(w);
}

// Reads one worksheet's records between its BOF and matching EOF, never past limit, adding its
// cells, texts, merges and widths.
void WorkbookReader::readSheet(const SheetEntry& entry, size_t limit, XlsSheet& sheet)
{
    sheet.name = entry.name;
    sheet.titleRow = entry.titleRow;
    sheet.titleCol = entry.titleCol;
    // A cell record takes at least ten bytes of the sheet's part of the stream.
    if (entry.position < limit)
        sheet.cells.reserve(
            size_t(std::min<int64_t>(std::max<int64_t>(m_cellBudget, 0), (limit - entry.position) / 10)));
    // The stream is cut at the limit, so a record that would run into the next sheet is not read;
    // a position at or past the limit starts the reader at its end, which the next check reports.
    RecordStream s(m_stream.substr(0, limit), std::min<size_t>(entry.position, limit));
    // A worksheet begins with its own BOF; anything else means the position is wrong.
    if (s.atEnd() || s.peekId() != rec::Bof)
        WorkbookDamaged(XlsTexts::tr("лист «%1» начинается не там, где указано в книге").arg(fromAnsi(entry.name)));
    // Skips the version and checks the substream type, so that a BOF of a chart or of the globals
    // is not taken for a worksheet.
    FieldReader head(s.next().data);
    head.u16();
    if (head.u16() != kWorksheet)
        WorkbookDamaged(XlsTexts::tr("лист «%1» начинается не там, где указано в книге").arg(fromAnsi(entry.name)));

    // A formula left waiting at the end of the previous sheet must not take a STRING record of
    // this one.
    m_pendingString.reset();
    // As in the globals, nested substreams such as embedded charts are skipped up to their EOF.
    int depth = 0;
    for (;;) {
        if (s.atEnd())
            WorkbookDamaged(XlsTexts::tr("лист «%1» обрывается до своей конечной записи").arg(fromAnsi(entry.name)));
        const BiffRecord r = s.next();
        if (r.id == rec::Bof) {
            ++depth;
            continue;
        }
        if (r.id == rec::Eof) {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        FieldReader f(r.data);
        switch (r.id) {
        case rec::LabelSst: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            const uint32_t index = f.u32();
            // Checked before addCell so a bad index never reaches the cells; the message counts
            // texts from 1.
            if (index >= m_book.sharedStrings.size())
                WorkbookDamaged(XlsTexts::tr("ячейка ссылается на текст %1 из %2")
                            .arg(uint64_t(index) + 1)
                            .arg(m_book.sharedStrings.size()));
            XlsCell& c = addCell(sheet, row, col, xf);
            c.kind = XlsCell::Kind::Shared;
            c.index = index;
            break;
        }
        case rec::Label:
        case rec::RString: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            std::vector<std::string_view> segments = takeContinued(s, r);
            // The six-byte cell header is cut from the first segment only; the text that follows
            // may continue into later segments.
            segments.front() = segments.front().substr(6);
            AnsiText text = cellString(segments);
            XlsCell& c = addCell(sheet, row, col, xf);
            c.kind = XlsCell::Kind::Inline;
            // Inline cells point into sheet.texts, which grows by one per text cell, so the index
            // is the position the text is pushed to.
            c.index = uint32_t(sheet.texts.size());
            sheet.texts.push_back(std::move(text));
            break;
        }
        case rec::Number: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            const double value = f.f64();
            XlsCell& c = addCell(sheet, row, col, xf);
            c.kind = XlsCell::Kind::Number;
            c.number = value;
            break;
        }
        case rec::Rk: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            const uint32_t rk = f.u32();
            XlsCell& c = addCell(sheet, row, col, xf);
            c.kind = XlsCell::Kind::Number;
            c.number = decodeRk(rk);
            break;
        }
        case rec::MulRk: {
            const uint16_t row = f.u16(), first = f.u16();
            // After row and first column come six-byte entries of XF and RK, then two bytes of
            // last column. Example: 20 bytes left give (20 - 2) / 6 = 3 cells.
            if (f.remaining() < 2 || (f.remaining() - 2) % 6 != 0)
                WorkbookDamaged(XlsTexts::tr("ряд чисел не помещается в свою запись"));
            const size_t count = (f.remaining() - 2) / 6;
            for (size_t i = 0; i < count; ++i) {
                const uint16_t xf = f.u16();
                const uint32_t rk = f.u32();
                // Columns follow on from the first; the cap at 0xFFFF only keeps the cast from
                // wrapping, and addCell then refuses any column past 255.
                XlsCell& c = addCell(sheet, row, uint16_t(std::min<size_t>(first + i, 0xFFFF)), xf);
                c.kind = XlsCell::Kind::Number;
                c.number = decodeRk(rk);
            }
            break;
        }
        case rec::Blank: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            addCell(sheet, row, col, xf);
            break;
        }
        case rec::MulBlank: {
            const uint16_t row = f.u16(), first = f.u16();
            // The same layout as MULRK with two-byte entries that are only the XF of each blank
            // cell.
            if (f.remaining() < 2 || (f.remaining() - 2) % 2 != 0)
                WorkbookDamaged(XlsTexts::tr("ряд пустых ячеек не помещается в свою запись"));
            const size_t count = (f.remaining() - 2) / 2;
            for (size_t i = 0; i < count; ++i)
                addCell(sheet, row, uint16_t(std::min<size_t>(first + i, 0xFFFF)), f.u16());
            break;
        }
        case rec::BoolErr: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            const uint8_t value = f.u8();
            const uint8_t isError = f.u8();
            XlsCell& c = addCell(sheet, row, col, xf);
            // Both kinds keep the byte code in index: 0 or 1 for a boolean, the error code
            // otherwise.
            c.kind = isError ? XlsCell::Kind::Error : XlsCell::Kind::Bool;
            c.index = value;
            break;
        }
        case rec::Formula: {
            const uint16_t row = f.u16(), col = f.u16(), xf = f.u16();
            // The eight result bytes are a double unless the last two are 0xFFFF; then the first
            // byte says what the result is.
            const std::string_view result = f.bytes(8);
            XlsCell& c = addCell(sheet, row, col, xf);
            if (le16(result.data() + 6) != 0xFFFF) {
                c.kind = XlsCell::Kind::Number;
                c.number = leDouble(result.data());
                break;
            }
            // Types 1 and 2 keep their value in the third byte; types other than 0, 1 and 2 are
            // taken as empty text.
            switch (uint8_t(result[0])) {
            case 0: // text, in the STRING record that follows
                c.kind = XlsCell::Kind::Inline;
                c.index = uint32_t(sheet.texts.size());
                sheet.texts.emplace_back();
                // Set only after addCell, which clears the wait, so the STRING record that follows
                // fills this empty text.
                m_pendingString = c.index;
                break;
            case 1:
                c.kind = XlsCell::Kind::Bool;
                c.index = uint8_t(result[2]);
                break;
            case 2:
                c.kind = XlsCell::Kind::Error;
                c.index = uint8_t(result[2]);
                break;
            default: // an empty text
                c.kind = XlsCell::Kind::Inline;
                c.index = uint32_t(sheet.texts.size());
                sheet.texts.emplace_back();
                break;
            }
            break;
        }
        case rec::String: {
            std::vector<std::string_view> segments = takeContinued(s, r);
            // A STRING without a waiting formula is still taken with its CONTINUE records, and
            // simply not kept.
            if (m_pendingString) {
                sheet.texts[*m_pendingString] = cellString(segments);
                m_pendingString.reset();
            }
            break;
        }
        case rec::MergedCells:
            parseMerges(r.data, sheet);
            break;
        case rec::ColInfo:
            parseColInfo(r.data, sheet);
            break;
        default:
            break;
        }
    }
}

} // namespace

// Bit 1 chooses a 30-bit signed integer, taken by an arithmetic shift, or the top 30 bits of a
// double whose low 34 bits are zero; bit 0 divides the result by 100.
double decodeRk(uint32_t rk)
{
    double value;
    // Example: rk 0x193 is 403, with bits 0 and 1 set; 403 >> 2 is 100, divided by 100 gives 1.0.
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        // Example: rk 0x3FF00000 has both flag bits clear; it becomes the high word of the double
        // 1.0.
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100.0 : value;
}

// Font indexes skip 4: index 4 reads as font 0, and from 5 on one is subtracted. Example: font 5
// is fonts[4]. An index past the list gives the first font, or a default one when there are none.
const XlsFont& XlsWorkbook::fontOf(const XlsXf& xf) const
{
    static const XlsFont fallback;
    size_t index = xf.font;
    if (index == 4)
        index = 0;
    else if (index > 4)
        --index;
    if (index < fonts.size())
        return fonts[index];
    return fonts.empty() ? fallback : fonts.front();
}

const XlsXf& XlsWorkbook::xfOf(uint16_t index) const
{
    // Shared default returned for an index past the list.
    static const XlsXf fallback;
    return index < xfs.size() ? xfs[index] : fallback;
}

// The workbook's own format takes precedence over the built-in one with the same index; an index
// known to neither gives an empty text.
AnsiText XlsWorkbook::formatText(uint16_t index) const
{
    AnsiText text;
    if (auto own = formats.find(index); own != formats.end())
        text = own->second;
    else if (auto known = builtInFormats().find(index); known != builtInFormats().end())
        text = known->second;
    // Text equal to "General" by ansiSameText is returned empty, the same as the built-in general
    // format.
    return ansiSameText(text, "General") ? AnsiText() : text;
}

namespace {

// A number format's first section shows a date or a time: it holds a day, month, year, hour
// or second outside quoted text, escaped characters and brackets (an elapsed time in brackets,
// "[h]", counts too).
bool showsDateOrTime(std::string_view format)
{
    // Scans the first section only. Example: "[Red]0.00" skips the bracket and finds no date
    // letter; "[h]:mm" returns true at the bracket; "0;m" stops at the semicolon and is not a
    // date.
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        switch (c) {
        // Quoted text is skipped whole; an unclosed quote ends the scan with false.
        case '"': {
            const size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end;
            continue;
        }
        // These characters take the next one with them, so the escaped, padded or repeated
        // character is never taken for a date letter.
        case '\\':
        case '_':
        case '*':
            ++i;
            continue;
        case ';':
            return false;
        // A colour or condition in brackets is skipped, but brackets holding only h, m and s
        // letters are an elapsed time.
        case '[': {
            const size_t end = format.find(']', i + 1);
            if (end == std::string_view::npos)
                return false;
            const std::string_view inside = format.substr(i + 1, end - i - 1);
            // Requires a non-empty inside, so "[]" is skipped rather than counted as a time.
            if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
            continue;
        }
        default:
            break;
        }
        // Setting bit 5 maps the ASCII upper-case letters onto lower case, so "D" and "d" both
        // count.
        switch (c | 0x20) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
            return true;
        default:
            break;
        }
    }
    return false;
}

// Built-in formats that show dates and times, also those whose text depends on the language
// the workbook was written in (27-36, 50-58).
bool builtInDateFormat(uint16_t index)
{
    // Inclusive ranges of built-in indexes; any index outside them is not a date unless the
    // workbook gives its own format.
    return (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47)
        || (index >= 50 && index <= 58);
}

} // namespace

// An own FORMAT record decides by its text; without one the built-in ranges decide, so a built-in
// index redefined by the workbook as a plain number is not a date.
bool XlsWorkbook::isDateFormat(uint16_t index) const
{
    // Checked first, so even a FORMAT record that redefines index 0 cannot make it a date.
    if (index == 0) // the general format, whatever its text
        return false;
    if (auto own = formats.find(index); own != formats.end())
        return showsDateOrTime(own->second);
    return builtInDateFormat(index);
}

// Each call builds a fresh reader, so code page, budget and pending string start anew.
XlsWorkbook readWorkbook(std::string_view stream, int64_t maxCellRecords)
{
    return WorkbookReader(stream, maxCellRecords).read();
}

} // namespace ql::xls
