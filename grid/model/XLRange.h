#pragma once
// Ranges: a rectangle of a section through which properties are set on all of its cells at
// once. Items (lines, colour, frame, cell styles, layout) go to the section's layers over the
// whole rectangle in one write; font and control changes are copied into every cell, created
// where missing. The grids hear of such a write once, for the rectangle, not once per cell.
//
// TXLSelection is the range a grid pane shows as its selection. The pane is reached through
// IXLSelectionPane, so a selection works (and is tested) without a window.
//
// Also the small rectangle routines the panes and printing share.
#include "XLSheet.h"

#include <QPoint>
#include <array>
#include <functional>

class QObject;

namespace ql {

class TXLProRange : public TXLProCell {
    Q_GADGET
    Q_PROPERTY(int Lb READ GetLb)
    Q_PROPERTY(int Tb READ GetTb)
    Q_PROPERTY(int Rb READ GetRb)
    Q_PROPERTY(int Bb READ GetBb)
public:
    // owner: the view pane of a selection, or none. A free-standing range keeps its own
    // section and rectangle.
    explicit TXLProRange(void* owner, TXLSection* section = nullptr, const TXLRect& rect = {});
    ~TXLProRange() override;

    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    TXLSection* GetSection() const override { return m_section; }
    TXLRect GetRect() override { return m_rect; }
    void SetRect(const TXLRect& rect) override { m_rect = rect; }
    void SetSection(TXLSection* section) { m_section = section; }

    // Only the top-left cell takes a style.
    TXLPersistent* GetBasedOn() override;
    void SetBasedOn(TXLPersistent* style) override;
    // The class at the top-left position; setting it gives every cell of the range the class.
    TXLCellClass GetCellClass() override;
    void SetCellClass(TXLCellClass cellClass) override;
    using TXLProCell::GetItem;
    // Writes nothing while suppressed (a selection loading the properties of its cell).
    void SetItem(int item, int32_t value) override;
    // The write-through to the cells.
    void Changed(TXLProp group, int mask) override;
    // The value of the top-left cell; reading creates no cell.
    ql::Variant GetValue() override;
    void SetValue(const ql::Variant& value) override;
    // As a cell's, then the font copy takes the range's font.
    void Assign(TXLPersistent* source) override;

    // Merges the rectangle; false when it is one cell, exactly one merged range, or empty.
    virtual bool Merge();
    // Each row of the rectangle becomes a merged range of its own.
    virtual bool MergeRows();
    // Frees the cell objects; items, merged ranges and hints stay.
    virtual bool ClearCells();
    void ClearHints() { Changed(prHint, 0); }

    // The font as it was last copied into the cells.
    const TFont& FontCopy() const { return m_fontCopy; }

    int GetLb() { return GetRect().Left; }
    int GetTb() { return GetRect().Top; }
    int GetRb() { return GetRect().Right; }
    int GetBb() { return GetRect().Bottom; }

protected:
    // Setters that write several items count as one change of the sheet.
    void BeginChanges() override;
    void EndChanges() override;

private:
    // The parts of the font that differ from the font copy, as a font group mask.
    int FontChangeMask();
    // Calls f once for every cell of the rectangle (created when asked); a merged range's
    // top-left cell once, however many of its positions the rectangle covers.
    void ForEachCellOnce(bool create, const std::function<void(TXLCell*)>& f);

    TXLSection* m_section;
    TXLRect m_rect;
    TFont m_fontCopy;
};

// What a selection needs of the grid pane it belongs to.
class IXLSelectionPane {
public:
    virtual ~IXLSelectionPane() = default;
    // None while the grid has no sheet.
    virtual TXLSection* PaneSection() const = 0;
    // Section-local, right and bottom exclusive; empty for no selection.
    virtual TXLRect PaneSelection() const = 0;
    // The pane selects the rectangle (growing it as panes do).
    virtual void PaneSelect(const TXLRect& rect) = 0;
    // The grid's OnSelChanged with the pane's sector.
    virtual void PaneSelChanged() = 0;
    // The grid that owns the pane.
    virtual QObject* PaneGrid() const = 0;
};

class TXLSelection : public TXLProRange {
    Q_GADGET
public:
    // The owner (GetOwner) is the pane's interface pointer; use View() to reach the pane.
    explicit TXLSelection(IXLSelectionPane* pane);

    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    TXLSection* GetSection() const override { return m_pane->PaneSection(); }
    TXLRect GetRect() override { return m_pane->PaneSelection(); }
    void SetRect(const TXLRect& rect) override { m_pane->PaneSelect(rect); }

    void Changed(TXLProp group, int mask) override;
    bool Merge() override;
    bool MergeRows() override;
    bool ClearCells() override;

    // Takes the properties of the cell at the selection's top-left (the section's base style
    // when there is none) without passing anything on, so that the selection shows them.
    void LoadFromOrigin();

    IXLSelectionPane* View() const { return m_pane; }
    QObject* Grid() const { return m_pane->PaneGrid(); }

private:
    IXLSelectionPane* m_pane;
};

// ---- Rectangle routines ----

inline QPoint MakePoint(int x, int y)
{
    return QPoint(x, y);
}

// The cells from a to b, whichever way round they are given.
TXLRect CellsRect(QPoint a, QPoint b);

// Edges included: right and bottom count as inside.
bool PtInRectIncl(int x, int y, const TXLRect& r);

// Up to four rectangles that together cover exactly the area in one of a and b but not in
// both (what a pane repaints when its selection changes); unused ones are empty.
std::array<TXLRect, 4> XorRects(const TXLRect& a, const TXLRect& b);

// The part of a whole sheet's extent r (title extents negative, client extents positive, the
// corner at 0,0) that belongs to the sector.
TXLRect SectorArea(TXLSector sector, const TXLRect& r);

} // namespace ql
