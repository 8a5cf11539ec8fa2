#pragma once
// The grid control: four scrolling panes over one sheet, the scaled line sizes they share, the
// current cell, cursor keys with range extension and the events the host follows.
#include "grid/XLSheet.h"
#include "grid/XLView.h"

#include <QWidget>

class QKeyEvent;
class QMouseEvent;
#include <array>
#include <functional>

namespace XLGridTypes {
Q_NAMESPACE

// Scripts read these by name and as bit masks: the member order is fixed for good.
enum TXLOption : uint8_t {
    oTitleCols,
    oTitleRows,
    oVertLines,
    oHorzLines,
    oColSizing,
    oRowSizing,
    oDrawFocus,
    oPrintLayout,
    oReadOnly,
    oPermEdit,
    oRowSelect,
    oRangeSelect,
    oTracking,
    oWrapKeys
};
Q_ENUM_NS(TXLOption)

enum TXLScroll : uint8_t { sbHorizontal, sbVertical };
Q_ENUM_NS(TXLScroll)

enum TXLDirection : uint8_t { dNone, dAuto, dLeft, dUp, dRight, dDown };
Q_ENUM_NS(TXLDirection)

using TXLOptions = XLSet<TXLOption, uint16_t>;
using TXLScrolls = XLSet<TXLScroll, uint8_t>;

inline constexpr TXLOptions DefaultXLOptions { oTitleCols, oTitleRows, oVertLines, oHorzLines, oDrawFocus, oRangeSelect,
    oTracking };

} // namespace XLGridTypes

using namespace XLGridTypes;

using TSelNotifyEvent = std::function<void(QObject* sender, TXLSector sector)>;
// Sender the pane; the point in the grid's client coordinates.
using TXLMouseEvent
    = std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point)>;

class TXLCustomGrid : public QWidget, public IXLSheetView {
    Q_OBJECT
public:
    static constexpr int MinScale = 25;
    static constexpr int MaxScale = 500;

    explicit TXLCustomGrid(QWidget* parent = nullptr);
    ~TXLCustomGrid() override;

    TXLCustomSheet* Sheet() const { return m_sheet; }
    void SetSheet(TXLCustomSheet* sheet);

    int Scale() const { return m_scale; }
    void SetScale(int value);
    int ScaleValue(int value) const;
    int UnscaleValue(int value) const;

    TXLOptions Options() const { return m_options; }
    void SetOptions(TXLOptions value);
    TXLScrolls Scrolls() const { return m_scrolls; }
    void SetScrolls(TXLScrolls value);
    TXLDirection EnterDir = dAuto;
    // What the panes show without a sheet.
    TColor Color = clBtnFace;
    TXLDirection LastDirection() const { return m_lastDir; }

    // Grids that scroll together with this one; the link is kept on both sides.
    TXLCustomGrid* HorzLink() const { return m_horzLink; }
    TXLCustomGrid* VertLink() const { return m_vertLink; }
    void SetHorzLink(TXLCustomGrid* grid);
    void SetVertLink(TXLCustomGrid* grid);
    // Passes the client pane's offset to the linked grids, unscaled and scaled again.
    void SyncLinkedGrids();

    TXLView* Pane(TXLSector sector) const { return m_panes[sector]; }
    // The pane that holds the editing host.
    TXLView* ActivePane() const { return m_panes[m_activeSector]; }
    const TXLSizeList& ScaledList(TXLAxis axis, TXLSizeKind kind) const { return m_scaled[axis * 2 + kind]; }

    // The current cell of the active pane in sheet coordinates.
    QPoint GetCurCell() const;
    void SetCurCell(QPoint p);
    int GetCurCol() const { return GetCurCell().x(); }
    int GetCurRow() const { return GetCurCell().y(); }
    void SetCurCol(int col) { SetCurCell(QPoint(col, GetCurRow())); }
    void SetCurRow(int row) { SetCurCell(QPoint(GetCurCol(), row)); }
    // The active pane's selection proxy; none without a sheet.
    TXLSelection* GetSelection() const;

    // Pane operations of the keyboard and the mouse, section-local positions.
    bool IsSelectable(const TXLView* pane, QPoint p) const;
    bool NextCell(TXLView* pane, QPoint& p, TXLDirection direction, bool inSelection) const;
    void SetCurrent(TXLView* pane, QPoint p, bool selectCell, bool scroll);
    // 0 nothing, 1 a cell, 2 a column border, 3 a row border.
    int HitTest(const TXLView* pane, QPoint point, QPoint& cell) const;
    void CellClick(TXLView* pane, QPoint p);
    void CellDblClick(TXLView* pane, QPoint p);
    // In-place editing: 0 no cell edited, 1 entering (cursor keys leave the cell), 2 editing.
    int GetEditMode() const;
    void SetEditMode(int mode);

    // Enter while editing; answers whether the current cell moved.
    bool MoveCursor(TXLDirection direction, bool reverse);
    // The cursor keys of a pane; answers whether the key was used.
    bool PaneKeyDown(TXLView* pane, int key, Qt::KeyboardModifiers modifiers);

    // Events; title lines are reported in sheet coordinates (negative).
    TXLGridEvent OnCellClick;
    TXLGridEvent OnCellDblClick;
    TXLGridEvent OnColDblClick;
    TXLGridEvent OnRowDblClick;
    TSelNotifyEvent OnSelChanged;
    TXLNotifyEvent OnCurChanged;
    TXLNotifyEvent OnSheetChanged;
    TXLNotifyEvent OnEditModeChanged;
    TXLNotifyEvent OnScaleChanged;
    TXLMouseEvent OnMouseDown;
    TXLMouseEvent OnMouseUp;
    TXLMouseEvent OnMouseMove;
    TXLNotifyEvent OnClick;
    TXLNotifyEvent OnDblClick;

    // IXLSheetView.
    void InvalidateCells(TXLSector sector, const TXLRect& rect, bool border) override;
    void InvalidateSector(TXLSector sector) override;
    void InvalidateAll() override;
    void PrintLayoutChanged() override;
    void SizesChanged(TXLAxes axes, TXLSizeKind kind) override;
    void LineSizeChanged(TXLAxis axis, TXLSizeKind kind, int index) override;
    void SectorChanged(TXLSector sector, const std::optional<TXLRect>& rect) override;
    void SheetDestroyed() override;
    void StopEditing(TXLCell* cell) override;
    void SelectionsChanged(bool flag) override;

    // Lays the four panes out over the grid.
    void AlignPanes();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyOptions();
    void RebindPanes();
    QPoint SheetPoint(const TXLView* pane, QPoint local) const;
    void ExtendSelection(TXLView* pane, int key);
    void SetActive(TXLSector sector);
    void SetLink(TXLCustomGrid*& link, TXLCustomGrid* grid, bool horizontal);
    bool PaneKeyPress(TXLView* pane, QKeyEvent* ke);
    bool PanePress(TXLView* pane, QMouseEvent* me);
    void RaiseMouse(const TXLMouseEvent& event, TXLView* pane, QMouseEvent* me);

    TXLCustomSheet* m_sheet = nullptr;
    std::array<TXLView*, 4> m_panes {};
    // Columns title, client; rows title, client; title lists in pane order (outer line first).
    std::array<TXLSizeList, 4> m_scaled;
    TXLSector m_activeSector = sClient;
    int m_scale = 100;
    TXLOptions m_options = DefaultXLOptions;
    TXLScrolls m_scrolls { sbHorizontal, sbVertical };
    TXLDirection m_lastDir = dDown;
    bool m_destroying = false;
    TXLCustomGrid* m_horzLink = nullptr;
    TXLCustomGrid* m_vertLink = nullptr;
    // The button pressed in a pane, for the click on its release.
    TXLView* m_pressPane = nullptr;
    bool m_titleScrolling = false;
};

class TXLGrid : public TXLCustomGrid {
    Q_OBJECT
public:
    using TXLCustomGrid::TXLCustomGrid;
};
