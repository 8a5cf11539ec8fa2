#pragma once
// The sheet: the data side of the grid. It owns one table's cells in four sections (one per
// quadrant: title rows, title columns, corner, client), the line sizes, the two base styles,
// the merged ranges and the item layers, and tells every attached grid what changed.
//
// Sheet coordinates: columns -TitleCols .. ColCount-1, rows -TitleRows .. RowCount-1; negative
// indexes are title lines. Each section numbers its positions from 0, so title line
// -TitleCount is local 0. Title sizes count outwards from the client area (item 0 is line -1).
#include "XLCell.h"
#include "XLLists.h"
#include "XLStyles.h"
#include "XLUnionIndex.h"

#include <QImage>
#include <QObject>
#include <string>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ql {

class TXLSheet;
class IXLPrintTarget;
struct TXLPrintOutcome;

// Which of the two size lists of an axis: the title lines or the client lines.
enum TXLSizeKind : uint8_t { skTitle = 0, skClient = 1 };
using TXLAxes = XLSet<TXLAxis, uint8_t>;

// What a sheet tells each attached grid.
class IXLSheetView {
public:
    virtual ~IXLSheetView() = default;
    virtual void InvalidateCells(TXLSector sector, const TXLRect& rect, bool border) = 0;
    virtual void InvalidateSector(TXLSector sector) = 0;
    virtual void InvalidateAll() = 0;
    virtual void PrintLayoutChanged() = 0;
    // An empty set stands for both axes.
    virtual void SizesChanged(TXLAxes axes, TXLSizeKind kind) = 0;
    virtual void LineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index) = 0;
    // No rectangle: the whole sector (a layer default changed).
    virtual void SectorChanged(TXLSector sector, const std::optional<TXLRect>& rect) = 0;
    virtual void SheetDestroyed() = 0;
    virtual void StopEditing(TXLCell* cell) = 0;
    virtual void SelectionsChanged(bool flag) = 0;
};

// A row of a section: cell objects by local column.
class TXLRow : public TObjectSList<TXLCell> {
public:
    TXLRow() = default;
    ~TXLRow() override { Clear(); }

    int Index() const { return m_index; }
    TXLSection* Section() const { return m_section; }
    void SetPlace(TXLSection* section, int index)
    {
        m_section = section;
        m_index = index;
    }
    // The cells leave with the row index at -1, so they do not take themselves out one by one.
    void Clear() override;
    void Renumber(int first, int last) override;

protected:
    void FreeItem(TXLCell* cell) override { TXLCell::Free(cell); }

private:
    TXLSection* m_section = nullptr;
    int m_index = -1;
};

// One merged range of a section: a rectangle shown as one cell, whose top-left cell object
// carries the content.
class TXLUnion {
public:
    TXLUnion(TXLSection* section, TXLCell* cell, const TXLRect& rect);
    ~TXLUnion();
    TXLUnion(const TXLUnion&) = delete;
    TXLUnion& operator=(const TXLUnion&) = delete;

    TXLSection* Section() const { return m_section; }
    const TXLRect& Rect() const { return m_rect; }
    TXLCell* Cell() const { return m_cell; }
    void SetCell(TXLCell* cell);
    // Stores and applies the rectangle: other ranges over it go, lines are normalised, the cells
    // inside except the top-left one are freed.
    void SetRect(const TXLRect& rect);
    // For a shrinking count: true when the range starts at or beyond it (the caller frees the
    // range); else its far edge is lowered to the count.
    bool Cut(TXLAxis axis, int count);
    // Applies the stored rectangle again (after items were written over it).
    void Apply();
    // Stores the rectangle without applying it (a stream reader fills the section afterwards);
    // the section's index follows it.
    void SetRectDirect(const TXLRect& rect);
    // Rises with each range the section adds: the section's list is in this order.
    uint64_t Order() const { return m_order; }

private:
    friend class TXLSection;

    TXLSection* m_section;
    TXLRect m_rect;
    TXLCell* m_cell;
    uint64_t m_order = 0;
};

class TXLSection : public TListSList {
public:
    static constexpr int LayerCount = 8;

    TXLSection(TXLCustomSheet* sheet, TXLSector sector, TXLBaseStyle* baseStyle);
    ~TXLSection() override;

    // Draws a block of this section (grid/XLPaint.cpp).
    void Paint(struct TXLPaintInfo& info);

    TXLCustomSheet* Sheet() const { return m_sheet; }
    TXLSector Sector() const { return m_sector; }
    TXLBaseStyle* BaseStyle() const { return m_baseStyle; }
    void SetBaseStyle(TXLBaseStyle* style) { m_baseStyle = style; }
    TXLRow* Row(int index) const { return static_cast<TXLRow*>(Get(index)); }
    TXLRow* RowForNewCell(QPoint position) { return static_cast<TXLRow*>(GetList(CellOrigin(position).y())); }

    QPoint SectionToSheet(QPoint p) const;
    TXLRect SectionToSheet(const TXLRect& r) const;
    TXLRect GetBounds() const;
    TXLRect ClipToBounds(const TXLRect& r) const { return r.Intersected(GetBounds()); }

    QPoint CellOrigin(QPoint p) const;
    TXLCell* GetCell(QPoint p);
    TXLCell* FindCell(QPoint p) const;
    TXLCellClass GetCellClass(QPoint p) const;
    TXLCell* SetCellClass(QPoint p, TXLCellClass cellClass);

    // Visits R row by row; a callback answering false stops the walk. Returns the calls made.
    int ForEachCell(const TXLRect& r, bool create, const std::function<bool(TXLCell*)>& callback);
    int ForEachPosition(const TXLRect& r, const std::function<bool(QPoint)>& callback);

    // Layers 2 to 7: the stored item, or the row's default, or the base style's item.
    int32_t GetLayerItem(int layer, int col, int row) const;
    void SetLayerItems(int layer, TXLRect r, int32_t value);
    // Layers 0 and 1, inclusive index ranges.
    void PutLines(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t value);
    bool UniformItem(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t& uniform) const;
    // The raw items of mask over r as TXLProCell::SetItem writes them one by one (the same
    // layers, lines and merged ranges), with one range check and each repaint and sector
    // change sent once.
    void PutItems(const TXLRect& r, const std::array<int32_t, XLItemCount>& items, uint16_t mask);
    void SetLayerDefault(int layer, int32_t value);
    TListSList& Layer(int layer) { return *m_layers[size_t(layer)]; }
    static constexpr int LayerOfItem(int item)
    {
        constexpr int layers[XLItemCount] = { 0, 1, 0, 1, 2, 3, 1, 0, 4, 5, 6, 7 };
        return unsigned(item) < unsigned(XLItemCount) ? layers[item] : -1;
    }
    static constexpr int ItemOfLayer(int layer)
    {
        constexpr int items[LayerCount] = { sLeft, sTop, sBias1, sBias2, itColor, itFrame, itStyles, itLayout };
        return unsigned(layer) < unsigned(LayerCount) ? items[layer] : 0;
    }

    // Merged ranges, in the order they were added. Look-ups go through an index by row
    // (XLUnionIndex.h) and answer what a walk over the list in that order answers.
    int UnionCount() const { return int(m_unions.size()); }
    TXLUnion* Union(int index) const { return m_unions[size_t(index)].get(); }
    void Merge(TXLRect r);
    void Unmerge(const TXLRect& r);
    TXLUnion* UnionAt(QPoint p, bool includeOrigin) const
    {
        return m_unions.empty() ? nullptr : FindUnionAt(p, includeOrigin);
    }
    TXLUnion* UnionOfCell(const TXLCell* cell) const { return m_unions.empty() ? nullptr : FindUnionOfCell(cell); }
    TXLUnion* FindUnion(const TXLRect& r, const TXLUnion* except) const;
    // Every range that intersects r, in the order they were added.
    std::vector<TXLUnion*> UnionsIn(const TXLRect& r) const;
    bool HasUnion(const TXLRect& r) const;
    TXLRect ExpandToUnions(TXLRect r) const;
    void RefreshUnions(const TXLRect& r);
    TXLUnion* AddUnion(TXLCell* cell, const TXLRect& r);
    void RemoveUnion(TXLUnion* u);
    // Ranges that start at or beyond count go, the others end there.
    void CutUnions(TXLAxis axis, int count);
    // Empty when the section's structure holds, else what is wrong: its row and layer lists,
    // and merged ranges that are not empty, lie in the section, overlap no other range, and
    // have at most their top-left cell, which alone carries the origin mark.
    std::string CheckConsistency() const override;

    void SetHintText(const TXLCell* cell, const ql::AnsiString& text);
    ql::AnsiString GetHintText(const TXLCell* cell) const;
    void DeleteHint(const TXLCell* cell);
    int HintCount() const { return int(m_hints.size()); }
    // The cell's own hint, or for csExtHint cells the host's through OnGetCellHint.
    ql::AnsiString GetCellHint(QPoint p);

    // Based-on styles of cells; a number (read from a stream) until the sheet resolves it.
    TXLStyle* CellStyle(const TXLCell* cell) const;
    // Some cell has a style or a pending style number.
    bool HasCellStyles() const { return !m_styles.empty(); }
    int CellStyleNumber(const TXLCell* cell) const;
    void SetCellStyle(const TXLCell* cell, TXLStyle* style);
    void SetCellStyleNumber(const TXLCell* cell, int number);
    void ForgetCell(const TXLCell* cell);
    // Cells based on style (every cell when none) inherit the group.
    void StyleChanged(TXLStyle* style, TXLProp group, int mask);
    // Style numbers become styles of styler; without one, styles are dropped.
    void ResolveStyles(TXLStyler* styler);
    // Every cell loses its style (its own groups with it).
    void ClearStyles();
    // (local row, local column, alias) of every cell based on a style; their styles cleared.
    std::vector<std::tuple<int, int, ql::AnsiString>> TakeStyleAliases();

    // Every cell object in row order, also those beyond the counts.
    std::vector<TXLCell*> AllCells() const;
    // Creates a cell of the class; raises when the class cannot make cells.
    TXLCell* CreateCell(TXLCellClass cellClass, QPoint p);

    void NotifyValueChanged(TXLCell* cell);
    void FreeCells(const TXLRect& r);
    void Clear() override;
    void Renumber(int first, int last) override;

    // One section of the sheet's "XLData" stream (XLSheetStream.cpp). The reader expects an
    // emptied section.
    void WriteData(QIODevice& stream);
    void ReadData(QIODevice& stream);

protected:
    void ItemCreated(TSListBase* list, int index) override;

private:
    std::vector<std::unique_ptr<TXLUnion>> m_unions;
    TXLUnionIndex m_unionIndex;
    uint64_t m_nextUnionOrder = 0;
    std::unordered_map<const TXLCell*, ql::AnsiString> m_hints;
    // A style pointer, or a pending number n stored as 2n+1.
    std::unordered_map<const TXLCell*, uintptr_t> m_styles;
    TXLCustomSheet* m_sheet;
    TXLSector m_sector;
    TXLBaseStyle* m_baseStyle;
    std::array<std::unique_ptr<TListSList>, LayerCount> m_layers;

    // UnionAt and UnionOfCell with some range in the section.
    TXLUnion* FindUnionAt(QPoint p, bool includeOrigin) const;
    TXLUnion* FindUnionOfCell(const TXLCell* cell) const;
    int32_t BaseItem(int layer) const { return m_baseStyle ? m_baseStyle->ItemDirect(ItemOfLayer(layer)) : 0; }
    // Numbers the range, lists it last and indexes it.
    TXLUnion* AppendUnion(std::unique_ptr<TXLUnion> u);
    // The range's place in the list, or UnionCount() when it is not there (u may have been
    // freed: only its number is read).
    size_t FindUnionEntry(uint64_t order, const TXLUnion* u) const;
    // Calls f with every range that intersects r, some more than once, through the index or
    // the list, whichever is cheaper.
    template <class F> void ForEachUnionIn(const TXLRect& r, F&& f) const;
    // SetLayerItems over a rectangle already grown to its merged ranges, and PutLines, without
    // their notifications; PutLines' answers whether a list was in reach.
    void StoreLayerItems(int layer, const TXLRect& r, int32_t value);
    bool StoreLines(int layer, int firstOuter, int lastOuter, int firstInner, int lastInner, int32_t value);
    // PutItems for the one cell (col, row) outside merged ranges; the sides stored, as a mask.
    uint32_t StoreCellItems(int col, int row, const std::array<int32_t, XLItemCount>& items, uint32_t written);
    bool UniformValue(int layer, const TXLRect& r, int32_t& value) const;
    friend class TXLUnion;
};

using TXLGridEvent = std::function<void(QObject* sender, int col, int row)>;
// Raised by a cell (cell given, section-local position) or by the section for csNotify cells
// (no cell, sheet coordinates).
using TXLCellChangedEvent = std::function<void(QObject* sheet, TXLCell* cell, int col, int row)>;
using TXLCellTextEvent = std::function<void(QObject* sender, int col, int row, ql::AnsiString& text)>;
using TXLSizingEvent = std::function<void(QObject* sender, TXLAxis axis, int index, int& value)>;
using TXLFillCellEvent = std::function<void(QObject* sender, int col, int row)>;

// What the host's background filler of a sheet may do: fill (Idle), wait while another fill
// runs (Filling), or end (Stop).
enum class TXLFillState : uint8_t { Idle = 0, Filling = 1, Stop = 2 };
using TXLNotifyEvent = std::function<void(QObject* sender)>;

// A published event: its handler member read and written by name, as a property of the event's
// type named Name ("Name READ NameHandler WRITE SetNameHandler").
// clang-format off
#define QL_XL_EVENT_ACCESSORS(Type, Name)                                                                    \
    Type Name##Handler() const { return Name; }                                                              \
    void Set##Name##Handler(const Type& handler) { Name = handler; }
// clang-format on

class TXLCustomSheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ TitleText WRITE SetTitleText)
    Q_PROPERTY(int PrintLeftMargin MEMBER PrintLeftMargin)
    Q_PROPERTY(int PrintTopMargin MEMBER PrintTopMargin)
    Q_PROPERTY(int PrintRightMargin MEMBER PrintRightMargin)
    Q_PROPERTY(int PrintBottomMargin MEMBER PrintBottomMargin)
    Q_PROPERTY(bool PrintGridLines MEMBER PrintGridLines)
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int ColDefWidth READ ColDefWidth WRITE SetColDefWidth)
    Q_PROPERTY(int ColMaxWidth READ ColMaxWidth WRITE SetColMaxWidth)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int RowDefHeight READ RowDefHeight WRITE SetRowDefHeight)
    Q_PROPERTY(int RowMaxHeight READ RowMaxHeight WRITE SetRowMaxHeight)
    Q_PROPERTY(int TitleCols READ TitleCols WRITE SetTitleCols)
    Q_PROPERTY(int TitleRows READ TitleRows WRITE SetTitleRows)
    Q_PROPERTY(bool ReadOnly MEMBER ReadOnly)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)

public:
    explicit TXLCustomSheet(QObject* parent = nullptr);
    ~TXLCustomSheet() override;

    // Counts and sizes.
    int GetCount(TXLAxis axis) const { return SizeList(axis, skClient).Count(); }
    void SetCount(TXLAxis axis, int value);
    int GetTitleCount(TXLAxis axis) const { return SizeList(axis, skTitle).Count(); }
    void SetTitleCount(TXLAxis axis, int value);
    int GetDefSize(TXLAxis axis) const { return SizeList(axis, skClient).Default(); }
    void SetDefSize(TXLAxis axis, int value);
    int GetMaxSize(TXLAxis axis) const { return m_maxSize[axis]; }
    void SetMaxSize(TXLAxis axis, int value);
    // By sheet index; title lines negative.
    int GetSize(int index, TXLAxis axis) const;
    // -1 asks for the best fit.
    void SetSize(int index, TXLAxis axis, int value);
    // The size a line's texts need; the default size when none has text.
    int BestFit(int index, TXLAxis axis);
    TXLSizeList& SizeList(TXLAxis axis, TXLSizeKind kind) { return m_sizes[axis * 2 + kind]; }
    const TXLSizeList& SizeList(TXLAxis axis, TXLSizeKind kind) const { return m_sizes[axis * 2 + kind]; }

    int ColCount() const { return GetCount(axCols); }
    void SetColCount(int v) { SetCount(axCols, v); }
    int RowCount() const { return GetCount(axRows); }
    void SetRowCount(int v) { SetCount(axRows, v); }
    int TitleCols() const { return GetTitleCount(axCols); }
    void SetTitleCols(int v) { SetTitleCount(axCols, v); }
    int TitleRows() const { return GetTitleCount(axRows); }
    void SetTitleRows(int v) { SetTitleCount(axRows, v); }
    int ColDefWidth() const { return GetDefSize(axCols); }
    void SetColDefWidth(int v) { SetDefSize(axCols, v); }
    int RowDefHeight() const { return GetDefSize(axRows); }
    void SetRowDefHeight(int v) { SetDefSize(axRows, v); }
    int ColMaxWidth() const { return GetMaxSize(axCols); }
    void SetColMaxWidth(int v) { SetMaxSize(axCols, v); }
    int RowMaxHeight() const { return GetMaxSize(axRows); }
    void SetRowMaxHeight(int v) { SetMaxSize(axRows, v); }

    // Sections and coordinates.
    TXLSection* Section(TXLSector sector) const { return m_sections[sector].get(); }
    static constexpr TXLSector SectorOf(int col, int row)
    {
        if (col >= 0)
            return row < 0 ? sCols : sClient;
        return row < 0 ? sTitle : sRows;
    }
    // The section of a sheet position and the local position in it.
    TXLSection* SheetToSection(int col, int row, QPoint& local) const;
    TXLBaseStyle* BaseClientStyle() const { return m_baseClient.get(); }
    TXLBaseStyle* BaseTitleStyle() const { return m_baseTitle.get(); }
    TXLStyler* Styler() const { return m_styler; }

    // Cells by sheet coordinates.
    TXLCell* GetCell(int col, int row);
    TXLCell* FindCell(int col, int row) const;
    TXLCellClass GetCellClass(int col, int row) const;
    void SetCellClass(int col, int row, TXLCellClass cellClass);
    // SetCellClass, then GetCell: the cell of the position, of the class when the class makes
    // cells.
    TXLCell* CellOfClass(int col, int row, TXLCellClass cellClass);
    ql::Variant GetCellValue(int col, int row) const;
    void SetCellValue(int col, int row, const ql::Variant& value);

    // Asks the host for a cell that is not filled yet; nothing for a filled one.
    void FillCell(int col, int row);

    // Grids and updates.
    void AddGrid(IXLSheetView* view);
    void RemoveGrid(IXLSheetView* view);
    int GridCount() const { return int(m_grids.size()); }
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }
    bool Updating() const { return m_updateCount > 0; }
    // While held, InvalidateCells is not sent: a range that repaints its whole rectangle itself
    // writes through to its cells without one repaint request per cell.
    void HoldCellRepaints() { ++m_cellRepaintHold; }
    void ReleaseCellRepaints() { --m_cellRepaintHold; }

    // Empty when the sheet's structure holds, else what is wrong: its size lists and each
    // section (TXLSection::CheckConsistency). Tests call it after every change.
    std::string CheckConsistency() const;

    bool Modified() const { return m_modified; }
    void SetModified(bool value) { m_modified = value; }

    // Changes made through the sheet: OnModified is raised once when the outermost change
    // ends, never while loading or filling.
    void BeginChange() { ++m_changeDepth; }
    void EndChange()
    {
        if (m_changeDepth > 0)
            --m_changeDepth;
        if (m_changeDepth == 0 && m_changed)
            ChangesEnded();
    }
    // A cell or base style changed something.
    void NoteChange()
    {
        if (Loading())
            return;
        m_modified = true;
        if (m_changeDepth > 0)
            m_changed = true;
        else if (OnModified)
            OnModified(this);
    }
    // Loading a stream or filling cells: nothing counts as a change by the user.
    void BeginLoading() { ++m_loading; }
    void EndLoading() { --m_loading; }
    bool Loading() const { return m_loading > 0; }
    // f as one change, while loading, or inside an update; the bracket closes also when f
    // throws.
    template <class F> void WhileChanging(F&& f)
    {
        XLBracketed([this] { BeginChange(); }, [this] { EndChange(); }, f);
    }
    template <class F> void WhileLoading(F&& f)
    {
        XLBracketed([this] { BeginLoading(); }, [this] { EndLoading(); }, f);
    }
    template <class F> void WhileUpdating(F&& f)
    {
        XLBracketed([this] { BeginUpdate(); }, [this] { EndUpdate(); }, f);
    }

    // Resolves the style numbers that cells read from a stream.
    void Loaded();

    // The binary property "XLData" (XLSheetStream.cpp). Reading replaces cells, layers, merged
    // ranges, hints, base styles and individual sizes; a stream that cannot be read raises
    // EXLGridError and leaves the sheet with its properties as before and no cells.
    void WriteData(QIODevice& stream);
    void ReadData(QIODevice& stream);

    // Notifications to every grid; the repaints are held back while updating.
    void NotifyInvalidateCells(TXLSector sector, const TXLRect& rect, bool border);
    void NotifyInvalidateSector(TXLSector sector);
    void NotifyInvalidateAll();
    void NotifySizesChanged(TXLAxes axes, TXLSizeKind kind);
    void NotifyLineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index);
    void NotifySectorChanged(TXLSector sector, const std::optional<TXLRect>& rect);
    void NotifyStopEditing(TXLCell* cell);
    void NotifySelectionsChanged(bool flag);
    void NotifyPrintLayoutChanged();

    // Printing (XLPrint.cpp). PreparePrint computes the print metrics for the printer (none: a
    // default page) and PrintScale, and tells the grids; below PrintScale 25 it does nothing.
    // Print prints pages fromPage..toPage (from 1, down first; toPage is clamped to the count)
    // and aborts the job on the first error.
    TXLPrintOutcome PreparePrint(const IXLPrintTarget* printer = nullptr);
    int GetPageCount() const;
    TXLPrintOutcome Print(IXLPrintTarget& printer, int fromPage, int toPage);

    const QImage& Background() const { return m_background; }
    void SetBackground(const QImage& picture);

    QString TitleText() const { return ql::fromAnsi(Title); }
    void SetTitleText(const QString& v) { Title = ql::toAnsi(v); }

    ql::AnsiString Title;
    int PrintLeftMargin = 0;
    int PrintTopMargin = 0;
    int PrintRightMargin = 0;
    int PrintBottomMargin = 0;
    bool PrintGridLines = false;
    bool ReadOnly = false;
    // Printer pixels per inch across and down, page left, top, right, bottom.
    std::array<int32_t, 6> PrintMetrics {};
    uint16_t PrintScale = 0;

    TXLSizingEvent OnSizing;
    TXLNotifyEvent OnStylerChanged;
    TXLNotifyEvent OnModified;
    TXLGridEvent OnCellClick;
    TXLGridEvent OnCellDblClick;
    TXLCellChangedEvent OnCellChanged;
    TXLCellTextEvent OnGetCellHint;
    TXLFillCellEvent OnFillCell;
    bool NewCellsFilled = false;
    // The host's filler reads it from its own thread.
    std::atomic<TXLFillState> FillState { TXLFillState::Idle };

protected:
    void SetStylerLink(TXLStyler* styler) { m_styler = styler; }
    bool Destroying() const { return m_destroying; }
    void SetDestroying() { m_destroying = true; }

private:
    void CutSections(TXLAxis axis, TXLSizeKind kind, int count);
    // The outermost change with something changed has ended.
    void ChangesEnded();

    std::vector<IXLSheetView*> m_grids;
    std::unique_ptr<TXLBaseStyle> m_baseClient;
    std::unique_ptr<TXLBaseStyle> m_baseTitle;
    TXLStyler* m_styler = nullptr;
    // Columns title, client; rows title, client.
    std::array<TXLSizeList, 4> m_sizes;
    std::array<std::unique_ptr<TXLSection>, 4> m_sections;
    std::array<int, 2> m_maxSize {};
    // An image, not a pixmap: sheets also live in programs without a screen.
    QImage m_background;
    int m_updateCount = 0;
    int m_cellRepaintHold = 0;
    int m_changeDepth = 0;
    int m_loading = 0;
    bool m_changed = false;
    bool m_modified = false;
    bool m_destroying = false;
};

class TXLSheet : public TXLCustomSheet {
    Q_OBJECT
public:
    explicit TXLSheet(QObject* parent = nullptr);
    ~TXLSheet() override;

    // Cells keep their styles by alias when moving between two stylers.
    void SetStyler(TXLStyler* styler);
};

} // namespace ql
