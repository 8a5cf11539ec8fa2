// From a parsed workbook to the base: one table per worksheet, one entry per cell of the
// used area, an attributes object for every cell the sheet has.
#include "XlsContainer.h"
#include "XlsConvert.h"
#include "XlsMappings.h"
#include "XlsTexts.h"
#include "XlsWorkbook.h"

#include "AnsiText.h"
#include "ValueText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <unordered_map>

namespace ql {

namespace {

using namespace xls;

constexpr int kDefaultColumnWidth = 2500; // 1/256 character, for a column without its own
constexpr int kWidthDivisor = 42;
constexpr int kRowHeight = 18;
constexpr uint32_t kNoCell = std::numeric_limits<uint32_t>::max();

// The fixed lengths a base in storage mode 2 gets: the editor's defaults for new documents,
// widened to the longest imported value so that saving cuts nothing.
constexpr int32_t kDefaultFieldLength = 200;
constexpr int32_t kFontNameLength = 40;
constexpr int32_t kFormatLength = 30;
constexpr int32_t kFormulaLength = 100;
constexpr int32_t kHintLength = 30;
constexpr int32_t kLinkLength = 50;

AnsiString errorText(uint32_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default:
        return "#N/A";
    }
}

// Days between the day the base counts dates from (30.12.1899) and 01.01.1904, from which
// workbooks of the 1904 date system count theirs.
constexpr double kDays1904 = 1462;
constexpr double kSecondsPerDay = 86400;

// A number that a date or time format shows, by the imports' one value rule (dd.mm.yyyy, with
// hh:nn:ss when not midnight; a value between 0 and one day is a time of day, in either date
// system, while 0 is that system's day 0); the number itself when it is no day a date can be.
AnsiString dateText(double serial, bool date1904)
{
    const double v = std::round(serial * kSecondsPerDay) / kSecondsPerDay;
    AnsiString text;
    if (v > 0 && v < 1) {
        text = impexp::TimeText(v);
    } else if (date1904) {
        text = v >= 0 ? impexp::DateTimeText(v + kDays1904) : AnsiString();
    } else if (v >= 1 && v < 60) {
        // The 1900 system counts a 29.02.1900 that never was: before it, one day less.
        text = impexp::DateTimeText(v + 1);
    } else if (v >= 60 && v < 61) {
        // That day itself, as the workbook shows it.
        const AnsiString time = impexp::DateTimeText(v - 60);
        const size_t blank = time.find(' ');
        text = "29.02.1900" + (blank == AnsiString::npos ? AnsiString() : time.substr(blank));
    } else if (v >= 0) {
        text = impexp::DateTimeText(v);
    }
    return text.empty() ? impexp::DoubleText(serial) : text;
}

// The base keeps line breaks as LF: a CR LF is one break, and so is a CR alone.
AnsiString lineBreaks(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 == text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

// The cell formats of a workbook as the base stores them, one per XF, plus the format for a
// cell whose XF index names none (the last entry).
struct FormatTable {
    std::vector<TFormating> formats;
    std::vector<AnsiString> numberFormats;
    // Numbers in these formats are dates and times.
    std::vector<bool> dates;
    // Equal formats (as format sharing compares them) get one number.
    std::vector<uint32_t> shareKey;

    size_t slotOf(uint16_t xf) const { return std::min<size_t>(xf, formats.size() - 1); }
};

TFormating formatOfXf(const XlsWorkbook& book, const XlsXf& xf)
{
    TFormating f;
    const XlsFont& font = book.fontOf(xf);
    f.Fonts.Charset = font.charset;
    f.Fonts.Color = book.palette.colorOf(font.colour, kBlack);
    f.Fonts.Name = font.name;
    f.Fonts.Size = (int32_t(font.height) + 10) / 20;
    f.Fonts.Style = uint8_t(
        (font.weight >= 600 ? 1 : 0) | (font.italic ? 2 : 0) | (font.underline ? 4 : 0) | (font.strikeOut ? 8 : 0));
    // Only a solid pattern is a fill colour; the automatic fill is none.
    f.Color = xf.pattern == 1 ? book.palette.colorOf(xf.patternColour, kNoColor) : kNoColor;
    f.VertAlign = vertAlignOfXls(xf.vert);
    f.HorzAlign = horzAlignOfXls(xf.horz);
    f.Indent = xf.indent;
    for (size_t side = 0; side < 4; ++side) {
        f.BorderStyles[side] = borderWidthOfStyle(xf.lineStyle[side]);
        f.BorderColors[side] = book.palette.colorOf(xf.lineColour[side], kBlack);
    }
    return f;
}

// The fields format sharing compares (all but the font's character set), as one key.
std::string sharingKey(const TFormating& f)
{
    Bytes k;
    k.u32(uint32_t(f.Color));
    k.u32(uint32_t(f.Fonts.Color));
    k.u32(uint32_t(f.Fonts.Size));
    k.u8(f.Fonts.Style);
    k.u8(f.VertAlign);
    k.u32(uint32_t(f.Indent));
    k.u8(f.Frame);
    k.u8(f.WrapMode);
    k.u8(f.HorzAlign);
    for (size_t i = 0; i < f.BorderStyles.size(); ++i) {
        k.u8(f.BorderStyles[i]);
        k.u32(uint32_t(f.BorderColors[i]));
    }
    k.append(f.Fonts.Name);
    return std::move(k.data());
}

FormatTable buildFormats(const XlsWorkbook& book)
{
    FormatTable table;
    const size_t count = book.xfs.size() + 1;
    table.formats.reserve(count);
    table.numberFormats.reserve(count);
    std::unordered_map<std::string, uint32_t> keys;
    for (size_t i = 0; i < count; ++i) {
        const XlsXf& xf = i < book.xfs.size() ? book.xfs[i] : book.xfOf(0xFFFF);
        table.formats.push_back(formatOfXf(book, xf));
        table.dates.push_back(book.isDateFormat(xf.format));
        // A date format is kept in the letters the editor shows dates with.
        const AnsiText text = book.formatText(xf.format);
        table.numberFormats.push_back(table.dates.back() ? AnsiText(dateFormatOfXls(text)) : text);
        const auto [it, added] = keys.try_emplace(sharingKey(table.formats.back()), uint32_t(keys.size()));
        table.shareKey.push_back(it->second);
    }
    return table;
}

struct Extent {
    int cols = 1;
    int rows = 1;
};

Extent extentOf(const XlsSheet& sheet)
{
    int lastCol = 0;
    int lastRow = 0;
    for (const XlsCell& c : sheet.cells) {
        lastCol = std::max<int>(lastCol, c.col);
        lastRow = std::max<int>(lastRow, c.row);
    }
    // A merged area keeps its size even where it reaches beyond the last cell.
    for (const XlsMerge& m : sheet.merges) {
        lastCol = std::max<int>(lastCol, m.lastCol);
        lastRow = std::max<int>(lastRow, m.lastRow);
    }
    return { lastCol + 1, lastRow + 1 };
}

class BaseFiller {
public:
    BaseFiller(const XlsWorkbook& book, TStorageMode storageMode)
        : m_book(book)
        , m_mode(storageMode)
        , m_formats(buildFormats(book))
    {
    }

    void fillTable(const XlsSheet& sheet, Extent extent, TTableObj& table, TCellListPtr& list);

private:
    AnsiString textOf(const XlsSheet& sheet, const XlsCell& cell) const;
    // The text at a sheet position; empty where the sheet has no cell.
    AnsiString textAt(const XlsSheet& sheet, const std::vector<uint32_t>& at, int cols, int col, int row) const;
    std::unique_ptr<TGridObj> objectFor(uint16_t xf, int index);

    const XlsWorkbook& m_book;
    TStorageMode m_mode;
    FormatTable m_formats;
    // Storage mode 3: the entry that owns each shared format in the current table.
    std::vector<int> m_owner;
};

AnsiString BaseFiller::textOf(const XlsSheet& sheet, const XlsCell& cell) const
{
    switch (cell.kind) {
    case XlsCell::Kind::Blank:
        return {};
    case XlsCell::Kind::Number:
        if (m_formats.dates[m_formats.slotOf(cell.xf)])
            return dateText(cell.number, m_book.date1904);
        return impexp::DoubleText(cell.number);
    case XlsCell::Kind::Shared:
        return lineBreaks(m_book.sharedStrings[cell.index]);
    case XlsCell::Kind::Inline:
        return lineBreaks(sheet.texts[cell.index]);
    case XlsCell::Kind::Bool:
        return cell.index ? "True" : "False";
    case XlsCell::Kind::Error:
        return errorText(cell.index);
    }
    return {};
}

std::unique_ptr<TGridObj> BaseFiller::objectFor(uint16_t xf, int index)
{
    const size_t slot = m_formats.slotOf(xf);
    auto obj = std::make_unique<TGridObj>();
    obj->CellKind = TCellKind::Memo;
    obj->Protected = 0;
    obj->MergeRect = { -1, -1, -1, -1 };
    obj->Format = m_formats.numberFormats[slot];
    obj->SharedFormat = -1;
    if (m_mode == TStorageMode::SharedFormats) {
        int& owner = m_owner[m_formats.shareKey[slot]];
        if (owner >= 0) {
            obj->SharedFormat = owner;
            return obj;
        }
        owner = index;
    }
    obj->Formating = std::make_shared<TFormating>(m_formats.formats[slot]);
    return obj;
}

AnsiString BaseFiller::textAt(
    const XlsSheet& sheet, const std::vector<uint32_t>& at, int cols, int col, int row) const
{
    const uint32_t k = at[size_t(col) + size_t(row) * size_t(cols)];
    return k == kNoCell ? AnsiString() : textOf(sheet, sheet.cells[k]);
}

void BaseFiller::fillTable(const XlsSheet& sheet, Extent extent, TTableObj& table, TCellListPtr& list)
{
    // The print titles mark the table's titles: its first row the column titles, its first
    // column the row titles and the corner one. A table keeps at least one column.
    const int titleCol = sheet.titleCol && extent.cols > 1 ? 1 : 0;
    const bool titles = sheet.titleRow || titleCol;
    const int rowOffset = sheet.titleRow ? 1 : 0;
    const int colOffset = titleCol;
    const int cols = extent.cols - colOffset;
    const int rows = std::max(extent.rows - rowOffset, 0);
    table = TTableObj {};
    table.Name = sheet.name;
    table.HasTitles = titles ? 1 : 0;
    table.ColCount = cols;
    table.RowCount = rows;
    // With titles element 0 is the title column's.
    table.ColWidths.assign(size_t(cols), kDefaultColumnWidth / kWidthDivisor);
    const int widthShift = titles ? 1 - colOffset : 0;
    for (const XlsColWidth& w : sheet.widths)
        for (int c = w.first; c <= w.last; ++c)
            if (c + widthShift >= 0 && c + widthShift < cols)
                table.ColWidths[size_t(c + widthShift)] = w.width / kWidthDivisor;
    table.RowHeights.assign(size_t(rows), kRowHeight);

    // The cell record at each sheet position (a later record for the same cell wins).
    const size_t sheetCells = size_t(extent.cols) * size_t(extent.rows);
    std::vector<uint32_t> at(sheetCells, kNoCell);
    for (size_t k = 0; k < sheet.cells.size(); ++k)
        at[size_t(sheet.cells[k].col) + size_t(sheet.cells[k].row) * size_t(extent.cols)] = uint32_t(k);
    if (titles) {
        table.ColTitles.assign(size_t(cols) + 1, AnsiString());
        table.RowTitles.assign(size_t(rows), AnsiString());
        if (sheet.titleRow)
            for (int c = 0; c < extent.cols; ++c)
                table.ColTitles[size_t(c - colOffset + 1)] = textAt(sheet, at, extent.cols, c, 0);
        if (colOffset)
            for (int r = rowOffset; r < extent.rows; ++r)
                table.RowTitles[size_t(r - rowOffset)] = textAt(sheet, at, extent.cols, 0, r);
    }

    const size_t cells = size_t(cols) * size_t(rows);
    list = std::make_shared<TCellList>(cells);
    table.CellCount = int32_t(cells);

    // The merged area that begins at a data position (the first one listed wins); areas in
    // the titles are not the table's.
    std::unordered_map<size_t, TMergeRect> merges;
    for (const XlsMerge& m : sheet.merges) {
        if (m.firstCol < colOffset || m.firstRow < rowOffset)
            continue;
        const int c = m.firstCol - colOffset;
        const int r = m.firstRow - rowOffset;
        merges.try_emplace(size_t(c) + size_t(r) * size_t(cols),
            TMergeRect { c, r, m.lastCol - colOffset + 1, m.lastRow - rowOffset + 1 });
    }

    m_owner.assign(m_formats.formats.size(), -1);
    // Columns outer, rows inner: the order in which equal formats find their owner.
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const size_t index = size_t(c) + size_t(r) * size_t(cols);
            const uint32_t k = at[size_t(c + colOffset) + size_t(r + rowOffset) * size_t(extent.cols)];
            const auto merge = merges.find(index);
            if (k == kNoCell && merge == merges.end())
                continue;
            // A merged area keeps its top-left cell even where the sheet stores none there.
            static constexpr uint16_t kDefaultCellXf = 15;
            const uint16_t xf = k == kNoCell ? kDefaultCellXf : sheet.cells[k].xf;
            std::unique_ptr<TGridObj> obj = objectFor(xf, int(index));
            if (merge != merges.end())
                obj->MergeRect = merge->second;
            TCellEntry& entry = (*list)[index];
            if (k != kNoCell)
                entry.Text = textOf(sheet, sheet.cells[k]);
            entry.Object = std::move(obj);
        }
    }
}

// Storage mode 2 keeps texts in fixed widths: make them wide enough for what was imported.
void setFixedLengths(TArrayList& base)
{
    base.DefaultFieldLength = kDefaultFieldLength;
    base.FontNameLength = kFontNameLength;
    base.FormatLength = kFormatLength;
    base.FormulaLength = kFormulaLength;
    base.HintLength = kHintLength;
    base.LinkLength = kLinkLength;
    for (int t = 0; t < base.TableCount; ++t) {
        TTableObj& table = base.Tables[size_t(t)];
        table.FieldLengths.assign(size_t(table.ColCount), kDefaultFieldLength);
        const TCellListPtr& list = base.Lists[size_t(t)];
        for (size_t i = 0; i < list->size(); ++i) {
            const TCellEntry& e = (*list)[i];
            int32_t& field = table.FieldLengths[i % size_t(table.ColCount)];
            field = std::max(field, int32_t(e.Text.size()));
            if (const TGridObj* obj = GetCellObjAt(list, int(i))) {
                base.FormatLength = std::max(base.FormatLength, int32_t(obj->Format.size()));
                if (obj->Formating)
                    base.FontNameLength = std::max(base.FontNameLength, int32_t(obj->Formating->Fonts.Name.size()));
            }
        }
    }
}

void fillBase(const XlsWorkbook& book, TStorageMode storageMode, const XlsImportLimits& limits, TArrayList& base)
{
    std::vector<Extent> extents;
    int64_t total = 0;
    for (const XlsSheet& sheet : book.sheets) {
        extents.push_back(extentOf(sheet));
        total += int64_t(extents.back().cols) * extents.back().rows;
    }
    if (total > limits.maxCells)
        throw XlsError(XlsTexts::tr("Книга Excel слишком велика для импорта: её листы занимают %1 ячеек, больше %2, "
                                    "которые база принимает за один раз.")
                           .arg(total)
                           .arg(limits.maxCells));

    base.TableCount = int(book.sheets.size());
    base.ReadOnlyLock = 0;
    base.WithFormatting = 1;
    base.StorageMode = storageMode;
    BaseFiller filler(book, storageMode);
    for (size_t i = 0; i < book.sheets.size(); ++i)
        filler.fillTable(book.sheets[i], extents[i], base.Tables[i], base.Lists[i]);
    if (storageMode == TStorageMode::FixedLength)
        setFixedLengths(base);
}

XlsOutcome failAndClear(TArrayList& base, XlsReason why, const QString& reason)
{
    ClearBase(base);
    return XlsOutcome::failed(why, 0, reason);
}

} // namespace

XlsOutcome ImportXlsBytes(std::string_view bytes, int storageMode, TArrayList& base, const XlsImportLimits& limits)
{
    ClearBase(base);
    const std::optional<TStorageMode> mode = StorageModeFromNumber(storageMode);
    if (!mode)
        return XlsOutcome::failed(
            XlsReason::Refused, 0, XlsTexts::tr("Неизвестный режим хранения %1.").arg(storageMode));
    if (int64_t(bytes.size()) > limits.maxFileBytes)
        return XlsOutcome::failed(
            XlsReason::Refused, 0, XlsTexts::tr("Книга Excel слишком велика для импорта (%1 байт).").arg(bytes.size()));
    try {
        const WorkbookStream stream = readWorkbookStream(bytes);
        const XlsWorkbook book = readWorkbook(stream.bytes, limits.maxCells);
        fillBase(book, *mode, limits, base);
        return XlsOutcome::done();
    } catch (const XlsError& e) {
        return failAndClear(base, XlsReason::Refused, e.reason());
    } catch (const std::bad_alloc&) {
        return failAndClear(
            base, XlsReason::OutOfMemory, XlsTexts::tr("Недостаточно памяти, чтобы импортировать книгу Excel."));
    } catch (const std::exception& e) {
        return failAndClear(base, XlsReason::Refused,
            XlsTexts::tr("Книгу Excel не удалось импортировать: %1").arg(QString::fromUtf8(e.what())));
    }
}

XlsOutcome ImportXls(const QString& source, int storageMode, TArrayList& base, const XlsImportLimits& limits)
{
    ClearBase(base);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return XlsOutcome::failed(XlsReason::ReadFailed, 0,
            XlsTexts::tr("Не удалось открыть «%1»: %2.").arg(QFileInfo(source).fileName(), file.errorString()));
    if (file.size() > limits.maxFileBytes)
        return XlsOutcome::failed(XlsReason::Refused, 0,
            XlsTexts::tr("Книга Excel «%1» слишком велика для импорта (%2 байт).")
                .arg(QFileInfo(source).fileName())
                .arg(file.size()));
    QByteArray bytes;
    try {
        bytes = file.readAll();
    } catch (const std::bad_alloc&) {
        return XlsOutcome::failed(
            XlsReason::OutOfMemory, 0, XlsTexts::tr("Недостаточно памяти, чтобы прочитать книгу Excel."));
    }
    if (file.error() != QFileDevice::NoError)
        return XlsOutcome::failed(XlsReason::ReadFailed, 0,
            XlsTexts::tr("Не удалось прочитать «%1»: %2.").arg(QFileInfo(source).fileName(), file.errorString()));
    return ImportXlsBytes(std::string_view(bytes.constData(), size_t(bytes.size())), storageMode, base, limits);
}

} // namespace ql
