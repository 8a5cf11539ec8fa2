#include "XLSheetStream.h"
#include "Log.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace ql {

namespace {

// What the reader may still let the list directories take; see XLSheetStream.h, rule 3.
class TReadAllowance {
public:
    explicit TReadAllowance(qint64 bytes)
        : m_left(bytes)
    {
    }
    void Charge(qint64 bytes)
    {
        if (bytes <= 0)
            return;
        if (m_left >= 0 && bytes > m_left)
            RaiseGridError("Stream needs too much memory");
        if (m_left >= 0)
            m_left -= bytes;
    }

private:
    // -1: no limit (a device of unknown size, whose reads fail at its end anyway).
    qint64 m_left;
};

// The allowance of the sheet reader that is running, for the sections it reads.
thread_local TReadAllowance* ActiveAllowance = nullptr;

constexpr int32_t SectionFlagUnions = 1;
constexpr int32_t SectionFlagCells = 2;
constexpr int32_t SectionFlagLayer0 = 4;
constexpr int32_t SectionFlagsAll = SectionFlagUnions | SectionFlagCells | (0xFF * SectionFlagLayer0);

// Bytes a directory of pointers takes when it must reach index.
qint64 DirectoryBytes(const TSListBase& list, int index)
{
    return index < 0 ? 0 : (qint64(index / list.PageSize()) + 1) * qint64(sizeof(void*));
}

bool IndexFits(const TSListBase& list, int index)
{
    return index >= 0 && index / list.PageSize() < TSListBase::MaxPages;
}

// Looks ahead at a sparse list stream: the bytes that loading it will allocate. The position
// is left where it was.
qint64 ScanListStream(QIODevice& stream)
{
    const qint64 start = stream.pos();
    const uint8_t sizeClass = ReadByte(stream);
    if (sizeClass > 1)
        RaiseGridError("Invalid list size class");
    ReadInteger(stream);
    const int32_t pages = ReadInteger(stream);
    const qint64 pageSize = sizeClass == 0 ? 16 : 256;
    if (pages < 0 || pages > TSListBase::MaxPages)
        RaiseGridError("Invalid list page count");
    CheckStreamHolds(stream, qint64(pages) * (4 + pageSize * 4));
    qint64 highest = -1;
    for (int32_t i = 0; i < pages; ++i) {
        const int32_t number = ReadInteger(stream);
        if (number < 0 || number >= TSListBase::MaxPages)
            RaiseGridError("Invalid list page number");
        highest = std::max<qint64>(highest, number);
        StreamSeek(stream, stream.pos() + pageSize * 4);
    }
    StreamSeek(stream, start);
    return (highest + 1) * qint64(sizeof(void*)) + qint64(pages) * pageSize * 4;
}

// Reads a nested list stream into an emptied layer.
void ReadLayer(QIODevice& stream, TListSList& layer, TReadAllowance& allowance)
{
    const int32_t count = ReadInteger(stream);
    // Each entry takes at least its index and an empty list stream.
    if (count < 0)
        RaiseGridError("Invalid list count");
    CheckStreamHolds(stream, qint64(count) * 13);
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = ReadInteger(stream);
        if (index <= previous || !IndexFits(layer, index))
            RaiseGridError("Invalid list index");
        allowance.Charge(DirectoryBytes(layer, index) - DirectoryBytes(layer, previous));
        allowance.Charge(ScanListStream(stream));
        layer.GetList(index)->LoadFromStream(stream);
        previous = index;
    }
}

// A layer counts as not empty when one of its lists holds an item: lists whose items all went
// back to nothing are not written, so a written layer reads back as it was written.
bool LayerHoldsItems(const TListSList& layer)
{
    return layer.ForEach([](int, TSListBase* list) { return list->IsEmpty() ? 0 : 1; }) != 0;
}

// Skips a block whose object is not created.
void SkipBlock(QIODevice& stream)
{
    const qint64 start = stream.pos();
    const int32_t length = ReadInteger(stream);
    if (length < 4)
        RaiseGridError("Invalid block length");
    CheckStreamHolds(stream, qint64(length) - 4);
    StreamSeek(stream, start + length);
}

// What a base style holds, to put back when a stream cannot be read.
struct TBaseStyleState {
    explicit TBaseStyleState(TXLBaseStyle& style)
        : font(*style.GetFont())
        , cellClass(style.GetCellClass())
        , editor(style.GetEditor())
        , format(style.GetFormat())
        , errorColor(style.GetErrorColor())
        , linesColor(style.GetLinesColor())
    {
        for (int i = 0; i < XLItemCount; ++i)
            items[size_t(i)] = style.GetItem(i);
    }

    void Restore(TXLBaseStyle& style) const
    {
        style.SetCellClass(cellClass);
        style.SetEditor(editor);
        style.SetFormat(format);
        style.GetFont()->Assign(font);
        for (int i = 0; i < XLItemCount; ++i)
            style.SetItem(i, items[size_t(i)]);
        style.SetErrorColor(errorColor);
        style.SetLinesColor(linesColor);
        style.SetPropsDirect(AllXLProps);
    }

    TFont font;
    TXLCellClass cellClass;
    int editor;
    ql::AnsiString format;
    TColor errorColor;
    TColor linesColor;
    std::array<int32_t, XLItemCount> items {};
};

QByteArray SaveList(const TSList& list)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    list.SaveToStream(buffer);
    return bytes;
}

void RestoreList(TSList& list, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    list.LoadFromStream(buffer);
}

// Size lists in stream order: title column widths, title row heights, client column widths,
// client row heights.
constexpr std::pair<TXLAxis, TXLSizeKind> SizeListOrder[4]
    = { { axCols, skTitle }, { axRows, skTitle }, { axCols, skClient }, { axRows, skClient } };

// Whether the sheet's counts let the section be stored.
bool SectionStored(const TXLCustomSheet& sheet, TXLSector sector)
{
    switch (sector) {
    case sCols:
        return sheet.ColCount() > 0 && sheet.TitleRows() > 0;
    case sRows:
        return sheet.RowCount() > 0 && sheet.TitleCols() > 0;
    case sTitle:
        return sheet.TitleCols() > 0 && sheet.TitleRows() > 0;
    case sClient:
        return sheet.ColCount() > 0 && sheet.RowCount() > 0;
    }
    return false;
}

} // namespace

qint64 XLDataMemoryAllowance(qint64 streamSize)
{
    if (streamSize < 0)
        return -1;
    // Room for any sheet a person makes, and a generous multiple for what the stream describes.
    return qint64(64) * 1024 * 1024 + streamSize * 64;
}

// ---- TXLSection ----

void TXLSection::WriteData(QIODevice& stream)
{
    int32_t flags = 0;
    if (!m_unions.empty())
        flags |= SectionFlagUnions;
    // A row object counts even when all its cells were freed.
    if (!IsEmpty())
        flags |= SectionFlagCells;
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (LayerHoldsItems(*m_layers[size_t(layer)]))
            flags |= SectionFlagLayer0 << layer;
    }
    WriteInteger(stream, flags);
    if (flags & SectionFlagUnions) {
        WriteInteger(stream, int32_t(m_unions.size()));
        for (const auto& u : m_unions) {
            const TXLRect& r = u->Rect();
            WriteInteger(stream, r.Left);
            WriteInteger(stream, r.Top);
            WriteInteger(stream, r.Right);
            WriteInteger(stream, r.Bottom);
        }
    }
    if (flags & SectionFlagCells) {
        ForEach([&](int index, TSListBase* list) {
            auto* row = static_cast<TXLRow*>(list);
            if (row->IsEmpty())
                return 0;
            WriteInteger(stream, index);
            row->ForEach([&](int column, TXLCell* cell) {
                WriteInteger(stream, column);
                WriteInteger(stream, TXLManager::ClassID(cell->GetCellClass()));
                cell->WriteBlock(stream);
                return 0;
            });
            WriteInteger(stream, -1);
            return 0;
        });
        WriteInteger(stream, -1);
    }
    for (int layer = 0; layer < LayerCount; ++layer) {
        if (flags & (SectionFlagLayer0 << layer))
            m_layers[size_t(layer)]->SaveToStream(stream);
    }
}

void TXLSection::ReadData(QIODevice& stream)
{
    std::optional<TReadAllowance> own;
    TReadAllowance* allowance = ActiveAllowance;
    if (!allowance)
        allowance = &own.emplace(XLDataMemoryAllowance(StreamRemaining(stream)));

    const int32_t flags = ReadInteger(stream);
    if (flags & ~SectionFlagsAll)
        RaiseGridError("Invalid section flags");

    if (flags & SectionFlagUnions) {
        const int32_t count = ReadInteger(stream);
        if (count < 0)
            RaiseGridError("Invalid merged range count");
        CheckStreamHolds(stream, qint64(count) * 16);
        // Ranges never reach beyond the counts: shrinking a count cuts them.
        const TXLRect bounds = GetBounds();
        for (int32_t i = 0; i < count; ++i) {
            TXLRect r;
            r.Left = ReadInteger(stream);
            r.Top = ReadInteger(stream);
            r.Right = ReadInteger(stream);
            r.Bottom = ReadInteger(stream);
            if (r.IsEmpty() || !bounds.Contains(r))
                RaiseGridError("Invalid merged range");
            // As when applying a range: a later one replaces those it overlaps.
            while (TXLUnion* other = FindUnion(r, nullptr))
                RemoveUnion(other);
            // The section is still empty: applying the range (lines, items, cells) would find
            // nothing to change and cost a walk over its whole area.
            AppendUnion(std::make_unique<TXLUnion>(this, nullptr, r))->SetRectDirect(r);
        }
    }

    if (flags & SectionFlagCells) {
        int32_t previousRow = -1;
        for (;;) {
            const int32_t rowIndex = ReadInteger(stream);
            if (rowIndex == -1)
                break;
            if (rowIndex <= previousRow || !IndexFits(*this, rowIndex))
                RaiseGridError("Invalid row in stream");
            allowance->Charge(DirectoryBytes(*this, rowIndex) - DirectoryBytes(*this, previousRow));
            previousRow = rowIndex;
            int32_t previousColumn = -1;
            qint64 charged = 0;
            for (;;) {
                const int32_t column = ReadInteger(stream);
                if (column == -1)
                    break;
                const TXLRow* row = Row(rowIndex);
                if (column <= previousColumn || !IndexFits(row ? *static_cast<const TSListBase*>(row) : *this, column))
                    RaiseGridError("Invalid column in stream");
                previousColumn = column;
                const int32_t id = ReadInteger(stream);
                const TXLCellClass cellClass = XLManager().FindClassByID(id);
                const QPoint p(column, rowIndex);
                // A cell inside a merged range would be moved onto the range's own cell.
                if (!cellClass || !cellClass->Create || UnionAt(p, false)) {
                    SkipBlock(stream);
                    continue;
                }
                const qint64 directory = DirectoryBytes(row ? *static_cast<const TSListBase*>(row) : *this, column);
                allowance->Charge(directory - charged);
                charged = std::max(charged, directory);
                TXLCell* cell = CreateCell(cellClass, p);
                cell->ReadBlock(stream);
            }
        }
    }

    for (int layer = 0; layer < LayerCount; ++layer) {
        if (flags & (SectionFlagLayer0 << layer))
            ReadLayer(stream, *m_layers[size_t(layer)], *allowance);
    }
}

// ---- TXLCustomSheet ----

void TXLCustomSheet::WriteData(QIODevice& stream)
{
    WriteBuffer(stream, XLDataSignature, 3);
    WriteByte(stream, XLDataVersion);
    m_baseClient->WriteBlock(stream);
    m_baseTitle->WriteBlock(stream);
    uint8_t sizeFlags = 0;
    for (int i = 0; i < 4; ++i) {
        if (!SizeList(SizeListOrder[i].first, SizeListOrder[i].second).IsEmpty())
            sizeFlags = uint8_t(sizeFlags | (1 << i));
    }
    WriteByte(stream, sizeFlags);
    for (int i = 0; i < 4; ++i) {
        if (sizeFlags & (1 << i))
            SizeList(SizeListOrder[i].first, SizeListOrder[i].second).SaveToStream(stream);
    }
    for (TXLSector sector : { sCols, sRows, sTitle, sClient }) {
        if (SectionStored(*this, sector))
            m_sections[sector]->WriteData(stream);
    }
    SetModified(false);
}

void TXLCustomSheet::ReadData(QIODevice& stream)
{
    BeginUpdate();
    BeginLoading();
    const TBaseStyleState client(*m_baseClient);
    const TBaseStyleState title(*m_baseTitle);
    std::array<QByteArray, 4> sizes;
    for (int i = 0; i < 4; ++i)
        sizes[size_t(i)] = SaveList(SizeList(SizeListOrder[i].first, SizeListOrder[i].second));
    for (auto& section : m_sections)
        section->Clear();

    TReadAllowance allowance(XLDataMemoryAllowance(StreamRemaining(stream)));
    const auto finish = [&] {
        ActiveAllowance = nullptr;
        NotifySizesChanged(TXLAxes {}, skClient);
        NotifySelectionsChanged(true);
        NotifyInvalidateAll();
        EndLoading();
        EndUpdate();
        SetModified(false);
    };
    try {
        ActiveAllowance = &allowance;
        const qint64 start = stream.pos();
        char signature[4] = {};
        if (StreamRemaining(stream) >= 0 && StreamRemaining(stream) < 4)
            RaiseGridError("Unknown XLGrid Stream format!");
        ReadBuffer(stream, signature, 4);
        if (std::memcmp(signature, XLDataSignature, 3) != 0) {
            StreamSeek(stream, start);
            RaiseGridError("Unknown XLGrid Stream format!");
        }
        // The version byte is not checked.
        for (TXLBaseStyle* style : { m_baseClient.get(), m_baseTitle.get() }) {
            style->ReadBlock(stream);
            // Whatever the payload said, a base style holds every group: cells fall back on it.
            style->SetPropsDirect(AllXLProps);
        }
        const uint8_t sizeFlags = ReadByte(stream);
        if (sizeFlags & 0xF0)
            RaiseGridError("Invalid size flags");
        for (int i = 0; i < 4; ++i) {
            if (sizeFlags & (1 << i))
                SizeList(SizeListOrder[i].first, SizeListOrder[i].second).LoadFromStream(stream);
        }
        for (TXLSector sector : { sCols, sRows, sTitle, sClient }) {
            if (SectionStored(*this, sector))
                m_sections[sector]->ReadData(stream);
        }
        for (auto& section : m_sections) {
            for (int layer = 2; layer < TXLSection::LayerCount; ++layer)
                section->SetLayerDefault(layer, section->BaseStyle()->GetItem(TXLSection::ItemOfLayer(layer)));
        }
    } catch (...) {
        ActiveAllowance = nullptr;
        // Nothing half-read stays: no cells, and the base styles and sizes of before.
        try {
            for (auto& section : m_sections)
                section->Clear();
            client.Restore(*m_baseClient);
            title.Restore(*m_baseTitle);
            for (int i = 0; i < 4; ++i)
                RestoreList(SizeList(SizeListOrder[i].first, SizeListOrder[i].second), sizes[size_t(i)]);
        } catch (...) {
            LogCaught(logGrid(), "Restoring a sheet after a failed read");
        }
        finish();
        throw;
    }
    finish();
}

QByteArray SaveSheetData(TXLCustomSheet& sheet)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    sheet.WriteData(buffer);
    return bytes;
}

void LoadSheetData(TXLCustomSheet& sheet, const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    sheet.ReadData(buffer);
}

} // namespace ql
