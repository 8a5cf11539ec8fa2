#pragma once
// The scrolling pane that shows one section of a sheet: geometry between cells and pixels,
// scrolling by lines and pixels with its scroll bars, painting through the cell painter and the
// selection shown by inversion. Everything is drawn in paint events: a changed selection only
// asks for a repaint of the part that changed.
#include "XLPaint.h"
#include "XLRange.h"

#include <QRegion>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollBar;

namespace ql {

// What one axis's scroll bar shows, in bar units (content pixels divided by Factor).
struct TXLScrollBarInfo {
    bool Visible = false;
    int Factor = 1;
    int Max = 0; // range 0 .. Max, Max = extent / Factor - 1
    int Page = 0;
    int Position = 0;
};

enum TXLScrollRequest : uint8_t {
    srLineBack,
    srLineForward,
    srPageBack,
    srPageForward,
    srThumbReleased,
    srThumbMoving,
    srTop,
    srBottom,
};

class TXLView : public QWidget, public IXLSelectionPane {
    Q_OBJECT
public:
    explicit TXLView(TXLSector sector, QWidget* parent = nullptr);
    ~TXLView() override;

    TXLSector Sector() const { return m_sector; }
    TXLSection* Section() const { return m_section; }
    // The section shown (none: only the background is painted).
    void SetSection(TXLSection* section);
    // The grid's scaled lists of this pane's columns and rows, indexed by section-local line.
    void SetSizeLists(const TXLSizeList* cols, const TXLSizeList* rows);
    const TXLSizeList* ColSizes() const { return m_colSizes; }
    const TXLSizeList* RowSizes() const { return m_rowSizes; }
    // The panes that follow this one's horizontal and vertical scrolling.
    void SetScrollPartners(TXLView* horz, TXLView* vert);
    // The four panes of the grid, by sector (title panes follow the client selection).
    void SetPanes(const std::array<TXLView*, 4>& panes) { m_panes = panes; }

    // What the grid decides for its panes.
    int Scale = 100;
    bool VertLines = true;
    bool HorzLines = true;
    bool DrawFocus = true;
    bool PermEdit = false;
    bool RowSelect = false;
    bool Tracking = true;
    bool PrintLayout = false;
    bool Look3D = true;
    bool ScrollHorz = true;
    bool ScrollVert = true;
    // The pane that holds the editing host.
    bool Active = false;
    // Pane colour; clNone takes the section's base colour.
    TColor Color = clNone;
    // Page breaks for the page layout lines: the index of the line after each page, ascending.
    std::vector<int> ColBreaks;
    std::vector<int> RowBreaks;

    std::function<void(TXLView* pane)> OnSelChanged;
    std::function<void(TXLView* pane)> OnScrolled;
    // A scroll bar of the client pane was shown or hidden, so its client area changed.
    std::function<void(TXLView* pane)> OnScrollBarsShown;
    // The host's key hook: runs on every key down in the pane (and on the cursor keys an editor
    // hands back to it) before the pane acts. It may change the key; 0 uses it up, so that the
    // pane does nothing with it and types no character.
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // Section-local position in sheet coordinates.
    QPoint LocalToSheet(QPoint p) const;

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    int UpdateCount() const { return m_updateCount; }
    // The whole pane, unless updating or painting.
    void Invalidate();

    // Client area: the pane less its scroll bars.
    QSize ClientSize() const;
    QSize Extent() const { return m_extent; }
    QPoint Offset() const { return m_offset; }
    void SetExtent(int width, int height);
    // The extent from the size lists and the section's counts.
    void UpdateExtent();
    void ScrollTo(int x, int y);
    // Limits an offset to what the extent allows and scrolls there.
    void ClampOffset();
    void ScrollRequest(Qt::Orientation axis, TXLScrollRequest request, int thumbPosition = 0);
    void ScrollIntoView(const TXLRect& r);
    TXLScrollBarInfo ScrollBarInfo(Qt::Orientation axis) const;
    // Shows or hides the scroll bars for the pane's size and extent and sets their ranges.
    void UpdateScrollBars();
    // The square between the two scroll bars; empty unless both show.
    TXLRect ScrollBarCorner() const;

    // Geometry. kind 0: the lines' full pixels; 1 and 2: narrowed for the selection and focus.
    TXLRect CellsToDevice(const TXLRect& cells, int kind, bool* visible = nullptr) const;
    TXLRect UpdateRectToBlock(const TXLRect& device) const;
    // The cell at a pane point (origin of a merged range), clamped; inside tells whether the
    // point lies within the content.
    QPoint PointToCell(QPoint p, bool* inside = nullptr) const;

    void InvalidateCells(TXLRect r, bool expandToMerged, int mode);
    void LineSizeChanged(TXLAxis axis, int lineStart, int newSize, int oldSize);

    // The selection proxy: reports the properties of the selection's top-left cell.
    TXLSelection* Selection() const { return m_selectionProxy.get(); }
    const TXLRect& SelectionRect() const { return m_selection; }
    QPoint CurrentCell() const { return m_current; }
    void SetCurrentCell(QPoint cell);
    QPoint Cursor() const { return m_cursor; }
    void SetCursor(QPoint cell) { m_cursor = cell; }
    void Select(TXLRect r, QPoint current, TXLView* source);
    void SetSelection(const TXLRect& r, QPoint oldCurrent);
    void ClearSelection() { SetSelection(TXLRect(), m_current); }
    // The pixels inverted for a selection rectangle and current cell.
    QRegion SelectionRegion(const TXLRect& r, QPoint current) const;

    // Paints the part of the pane within update onto p (what the paint event does).
    void PaintPane(QPainter& p, const QRect& update);
    // Asks the sheet's host to fill the block's cells (section-local).
    void FillBlock(const TXLRect& block);

    // ---- Mouse sizing feedback, hints, 3-D look ----
    // A line of this pane is being sized with the mouse from oldSize to newSize pixels. Title
    // panes shift their contents at once; the client pane keeps showing the sizes from before
    // the drag and marks the line's new end with a tracking rectangle.
    void SizeFeedback(TXLAxis axis, int index, int lineStart, int oldSize, int newSize);
    // The client pane drops its tracking rectangle and shows the grid's sizes again.
    void EndSizeFeedback();
    // The tracking rectangle in pane pixels; empty when none is shown.
    TXLRect SizeTrackRect() const;
    // Tooltips with the hints of the cells under the mouse.
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value);
    void SetLook3D(bool value);

    // What the selection proxy asks of its pane.
    TXLSection* PaneSection() const override { return m_section; }
    TXLRect PaneSelection() const override { return m_selection; }
    void PaneSelect(const TXLRect& rect) override { Select(rect, m_current, this); }
    void PaneSelChanged() override
    {
        if (OnSelChanged)
            OnSelChanged(this);
    }
    QObject* PaneGrid() const override { return parentWidget(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const TXLSizeList* List(bool horizontal) const { return horizontal ? m_colSizes : m_rowSizes; }
    int Count(bool horizontal) const;
    TXLRect Bounds() const;
    void PaintBackground(QPainter& p, const TXLRect& update);
    void PaintPageLayout(QPainter& p, const TXLRect& blockRect);
    TXLRect PressedBand(const TXLRect& clientSelection) const;
    void ApplyBar(Qt::Orientation axis);
    int AxisOffset(bool horizontal, TXLScrollRequest request, int thumb) const;
    void BarAction(Qt::Orientation axis, int action);
    void BarReleased(Qt::Orientation axis);
    TXLRect ClientRect() const;

    TXLSector m_sector;
    TXLSection* m_section = nullptr;
    TXLView* m_horzPartner = nullptr;
    TXLView* m_vertPartner = nullptr;
    std::array<TXLView*, 4> m_panes {};
    int m_updateCount = 0;
    const TXLSizeList* m_colSizes = nullptr;
    const TXLSizeList* m_rowSizes = nullptr;
    std::array<int, 2> m_factor { 1, 1 };
    QSize m_extent { 0, 0 };
    QPoint m_offset { 0, 0 };
    TXLRect m_selection;
    QPoint m_cursor { 0, 0 };
    QPoint m_current { 0, 0 };
    TXLRect m_titleMark;
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    bool m_barsUpdating = false;
    std::unique_ptr<TXLSelection> m_selectionProxy;

    // ---- Mouse sizing feedback ----
    struct TXLSizeTrack {
        TXLAxis Axis;
        int LineStart;
        int Size;
    };
    std::optional<TXLSizeTrack> m_sizeTrack;
    // The sizes shown while a client line is dragged, and the grid's list they stand in for.
    std::unique_ptr<TXLSizeList> m_shownSizes;
    const TXLSizeList* m_liveSizes = nullptr;
    bool m_showHint = false;
};

} // namespace ql
