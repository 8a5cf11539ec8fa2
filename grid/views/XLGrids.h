#pragma once
// The grid control: four scrolling panes over one sheet, the scaled line sizes they share, the
// current cell, cursor keys with range extension and the events the host follows.
#include "XLSheet.h"
#include "XLView.h"

#include <QBasicTimer>
#include <QWidget>

class QInputMethodEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
#include <array>
#include <functional>

namespace ql {

class TXLEdit;

inline namespace XLGridTypes {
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


using TSelNotifyEvent = std::function<void(QObject* sender, TXLSector sector)>;
// Sender the pane; the point in the grid's client coordinates.
using TXLMouseEvent
    = std::function<void(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint point)>;

// ---- Mouse actions ----
// What a mouse action sees of the keys and buttons; ssDouble marks the second press of a double
// click.
enum TXLShift : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TXLShiftState = XLSet<TXLShift, uint8_t>;
TXLShiftState XLShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool dbl = false);

// The action the next left press in a pane starts.
enum TXLDragAction : uint8_t { daNone, daSelect, daSize };

// What a point of a pane is over.
enum class TXLHitArea : uint8_t { Nothing, Cell, ColBorder, RowBorder };

// The cursor a pane shows over a point; the numbers are the platform cursor codes that
// scripts know.
enum class TXLCursor : int8_t { Default = 0, HSplit = -14, VSplit = -15 };

// One phase of a mouse action.
enum class TXLMousePhase : uint8_t { Press = 1, Move, Release, Cancel };

// Where a mouse action stands: pressed, dragging, released after a drag, or ended without a
// drag (a click) or by Esc. Each phase leaves the state of the same number.
enum class TXLMouseState : uint8_t { Idle, Pressed, Dragging, Released, Ended };

// In-place editing: no cell edited, entering (cursor keys leave the cell), editing.
enum class TXLEditMode : int { None = 0, Entering = 1, Editing = 2 };

// The line being sized with the mouse; sizes in pixels at the grid's scale.
struct TXLDragRecord {
    bool Moved = false; // the mouse state was 2 when the current event arrived
    TXLAxis Axis = axCols;
    bool ClientLine = false; // a client line, not a title line
    int LineIndex = 0; // in the grid's scaled list of that axis and kind
    int LineStart = 0; // content pixels from the pane's first line
    int InitialSize = 0;
    int LastSize = 0; // last shown
    int NewSize = 0;
    // Sized from the client pane and not yet 5 pixels away from where it started.
    bool DeadZone = false;
    // The action ends by Esc (or a lost release), not by a release.
    bool Cancelled = false;
};

// Drag and drop over the panes, with the point in the grid's client coordinates.
enum TXLDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
using TXLDragOverEvent = std::function<void(
    QObject* sender, QObject* source, const QMimeData* data, QPoint point, TXLDragState state, bool& accept)>;
using TXLDragDropEvent = std::function<void(QObject* sender, QObject* source, const QMimeData* data, QPoint point)>;

class TXLCustomGrid : public QWidget, public IXLSheetView {
    Q_OBJECT
public:
    // Scale is raised to MinScale; above it only the 16-bit field limits it. The wheel zooms
    // within MinScale .. WheelMaxScale.
    static constexpr int MinScale = 25;
    static constexpr int WheelMaxScale = 200;
    static constexpr int ScaleFieldMax = 65535;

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
    // False when an open edit could not be stored: the current cell stays.
    bool SetCurrent(TXLView* pane, QPoint p, bool selectCell, bool scroll);
    // Over a cell: cell is that cell's origin; over a border: the line whose border it is.
    TXLHitArea HitTest(const TXLView* pane, QPoint point, QPoint& cell) const;
    void CellClick(TXLView* pane, QPoint p);
    void CellDblClick(TXLView* pane, QPoint p);
    TXLEditMode GetEditMode() const;
    void SetEditMode(TXLEditMode mode);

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
    // The focus comes into the grid (a pane or the editor) from another control of its window,
    // or leaves it for one; switching windows moves no focus within the window and raises
    // neither.
    TXLNotifyEvent OnEnter;
    TXLNotifyEvent OnExit;
    // After the grid changed its size and laid its panes out again.
    TXLNotifyEvent OnResize;
    // Whether the focus is within the grid, as OnEnter and OnExit last told it.
    bool FocusInside() const { return m_focusInside; }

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

    // ---- Mouse actions, wheel, hints, drag and drop ----
    // Chooses what the next left press at a pane point starts and answers the cursor to show.
    virtual TXLCursor PrepareMouseAction(TXLView* pane, QPoint point);
    // One phase of the chosen action; pane pixels.
    void MouseAction(TXLView* pane, TXLMousePhase phase, TXLShiftState shift, QPoint point);
    TXLMouseState MouseState() const { return m_mouseState; }
    TXLDragAction DragAction() const { return m_dragAction; }
    const TXLDragRecord& DragRecord() const { return m_drag; }
    // The pane whose selection drag the timer continues; none while no drag runs.
    TXLView* AutoScrollPane() const { return m_autoScrollPane; }
    // What the automatic scrolling does on each tick of its 40 ms timer.
    void AutoScrollTick();
    // The mouse wheel over a pane (delta in eighths of a degree, 120 a notch); answers whether
    // the grid used it.
    bool DoMouseWheel(TXLShiftState shift, int delta, QPoint point);
    // Writing the selection: the active pane's selection takes the range's rectangle, then its
    // properties.
    void SetSelection(TXLProRange* range);
    // Tooltips with the hint of the cell under the mouse; every pane follows the grid.
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool value);
    // The 3-D look of the panes (pressed title bands, the active selection's outline).
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);
    // Sender the grid. Without a handler nothing dropped is accepted.
    TXLDragOverEvent OnDragOver;
    TXLDragDropEvent OnDragDrop;

    // ---- In-place editing ----
    // The editing host; its pane is the active pane.
    TXLEdit* EditHost() const { return m_edit; }
    // The sheet, the options, the position's styles and its cell class allow editing in place.
    bool IsEditable(const TXLView* pane, QPoint p) const;
    // Attaches the host to the cell at p when it can be edited (the cell made if needed), else
    // switches editing off when the host is on this pane.
    void PrepareEditor(TXLView* pane, QPoint p);
    // Ends editing where it cannot stay open (sheet detached, grid destroyed): a store that
    // fails abandons the edit, reported all the same.
    void EndEditing();
    // A typed value the editor could not store, in one line. Without a handler the grid shows
    // it as a tooltip over the cell.
    std::function<void(QObject* sender, const QString& message)> OnEditError;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // What the panes leave uncovered beside the client pane's scroll bars.
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyOptions();
    void FocusMoved(QWidget* now);
    // Runs f with painting of all four panes held; each pane repaints once at the end, also when f throws.
    template <class F> void UpdatingPanes(F&& f)
    {
        struct End {
            std::array<TXLView*, 4>& panes;
            ~End()
            {
                for (TXLView* pane : panes)
                    pane->EndUpdate();
            }
        };
        for (TXLView* pane : m_panes)
            pane->BeginUpdate();
        End end { m_panes };
        f();
    }
    void RebindPanes();
    QPoint SheetPoint(const TXLView* pane, QPoint local) const;
    void ExtendSelection(TXLView* pane, int key);
    // False when an open edit could not be stored: the active pane stays.
    bool SetActive(TXLSector sector);
    void SetLink(TXLCustomGrid*& link, TXLCustomGrid* grid, bool horizontal);
    bool PaneKeyPress(TXLView* pane, QKeyEvent* ke);
    // A key down in a pane: the pane's key hook first, then the pane's keys (PaneKeyDown) and
    // the character it types (PaneChar). True when the key was used.
    bool PaneKeyEvent(TXLView* pane, QKeyEvent* ke);
    // In-place editing: a character or an input-method event in a pane may start an edit.
    friend class TXLEdit;
    bool PaneChar(TXLView* pane, QKeyEvent* ke);
    bool PaneInputMethod(TXLView* pane, QInputMethodEvent* ie);
    void RaiseMouse(const TXLMouseEvent& event, TXLView* pane, QMouseEvent* me);

    // ---- Mouse actions, wheel, hints, drag and drop ----
    // Mouse, wheel, context menu and drag events of a pane; true when the grid used the event.
    bool PaneMouseEvent(TXLView* pane, QEvent* event);
    void PanePress(TXLView* pane, QMouseEvent* me);
    void ChooseMouseAction(TXLView* pane, QPoint point);
    void PaneHint(TXLView* pane, QPoint point);
    void SelectDrag(TXLView* pane, QPoint point, TXLShiftState shift);
    void SizeDrag(TXLView* pane, QPoint point, TXLShiftState shift);
    // A size proposed by the mouse, checked as the sheet checks a size that is set.
    int CheckedSize(int sheetIndex, int size) const;
    // Puts a line being sized back to where it started (the handler failed).
    void RestoreSizing();
    void SetAutoScroll(TXLView* pane);
    void timerEvent(QTimerEvent* event) override;

    TXLMouseState m_mouseState = TXLMouseState::Idle;
    // A press or a drag holds the panes where they are.
    bool MouseHeld() const
    {
        return m_mouseState == TXLMouseState::Pressed || m_mouseState == TXLMouseState::Dragging;
    }
    TXLDragAction m_dragAction = daNone;
    TXLDragRecord m_drag;
    // The pane the action under way was pressed in.
    TXLView* m_dragPane = nullptr;
    TXLView* m_autoScrollPane = nullptr;
    QBasicTimer m_autoScrollTimer;
    // Where the mouse was last seen, in that pane's coordinates.
    TXLView* m_hitPane = nullptr;
    QPoint m_hitPoint;
    // The last press selected in a title strip: the strip shows the clicked title as its current
    // cell, and the active pane's current cell lies somewhere under the selection. Typing then
    // writes into no cell until a key moves the current cell or a press lands in the active pane.
    bool m_typingHeld = false;
    // A layout asked for while a press or drag held it back.
    bool m_alignPending = false;
    // This grid stores a dragged size itself: the sheet's echo is not for it.
    bool m_ownLineSize = false;
    bool m_showHint = false;
    bool m_ctl3D = true;
    bool m_focusInside = false;
    QMetaObject::Connection m_focusWatch;
    // The panes are being laid out: a scroll bar shown meanwhile needs no other layout.
    bool m_aligning = false;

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
    // In-place editing host, owned through the active pane.
    TXLEdit* m_edit = nullptr;
};

// The grid as scripts and forms see it: its published properties and events, by name through
// Qt's meta-object system. Set-valued properties read and write as bits, their member
// enumeration named by "SetOf:<property>"; an event property holds the handler and names its
// event type by "Event:<property>".
class TXLGrid : public TXLCustomGrid {
    Q_OBJECT
    Q_PROPERTY(ql::TXLCustomSheet* Sheet READ Sheet WRITE SetSheet)
    Q_PROPERTY(int Scale READ Scale WRITE SetScale)
    Q_PROPERTY(int Options READ OptionsBits WRITE SetOptionsBits)
    Q_PROPERTY(int Scrolls READ ScrollsBits WRITE SetScrollsBits)
    Q_PROPERTY(ql::TXLGridEvent OnColDblClick READ OnColDblClickHandler WRITE SetOnColDblClickHandler)
    Q_PROPERTY(ql::TXLGridEvent OnRowDblClick READ OnRowDblClickHandler WRITE SetOnRowDblClickHandler)
    Q_PROPERTY(ql::TXLGridEvent OnCellClick READ OnCellClickHandler WRITE SetOnCellClickHandler)
    Q_PROPERTY(ql::TXLGridEvent OnCellDblClick READ OnCellDblClickHandler WRITE SetOnCellDblClickHandler)
    Q_PROPERTY(ql::TSelNotifyEvent OnSelChanged READ OnSelChangedHandler WRITE SetOnSelChangedHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnCurChanged READ OnCurChangedHandler WRITE SetOnCurChangedHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnSheetChanged READ OnSheetChangedHandler WRITE SetOnSheetChangedHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnEditModeChanged READ OnEditModeChangedHandler WRITE SetOnEditModeChangedHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnScaleChanged READ OnScaleChangedHandler WRITE SetOnScaleChangedHandler)
    Q_PROPERTY(ql::TXLCustomGrid* HorzLink READ HorzLink WRITE SetHorzLink)
    Q_PROPERTY(ql::TXLCustomGrid* VertLink READ VertLink WRITE SetVertLink)
    Q_PROPERTY(XLGridTypes::TXLDirection EnterDir MEMBER EnterDir)
    // Reads the active pane's selection (none without a sheet); writing assigns a range to it.
    Q_PROPERTY(ql::TXLProRange* Selection READ SelectionRange WRITE SetSelection)
    // Of the panel's properties, those whose effect is the grid's own.
    Q_PROPERTY(int Color READ ColorValue WRITE SetColorValue)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(ql::TXLNotifyEvent OnClick READ OnClickHandler WRITE SetOnClickHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnDblClick READ OnDblClickHandler WRITE SetOnDblClickHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnEnter READ OnEnterHandler WRITE SetOnEnterHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnExit READ OnExitHandler WRITE SetOnExitHandler)
    Q_PROPERTY(ql::TXLMouseEvent OnMouseDown READ OnMouseDownHandler WRITE SetOnMouseDownHandler)
    Q_PROPERTY(ql::TXLMouseEvent OnMouseMove READ OnMouseMoveHandler WRITE SetOnMouseMoveHandler)
    Q_PROPERTY(ql::TXLMouseEvent OnMouseUp READ OnMouseUpHandler WRITE SetOnMouseUpHandler)
    Q_PROPERTY(ql::TXLDragDropEvent OnDragDrop READ OnDragDropHandler WRITE SetOnDragDropHandler)
    Q_PROPERTY(ql::TXLDragOverEvent OnDragOver READ OnDragOverHandler WRITE SetOnDragOverHandler)
    Q_PROPERTY(ql::TXLNotifyEvent OnResize READ OnResizeHandler WRITE SetOnResizeHandler)
    Q_CLASSINFO("SetOf:Options", "TXLOption")
    Q_CLASSINFO("SetOf:Scrolls", "TXLScroll")
    Q_CLASSINFO("Event:OnColDblClick", "TXLGridEvent")
    Q_CLASSINFO("Event:OnRowDblClick", "TXLGridEvent")
    Q_CLASSINFO("Event:OnCellClick", "TXLGridEvent")
    Q_CLASSINFO("Event:OnCellDblClick", "TXLGridEvent")
    Q_CLASSINFO("Event:OnSelChanged", "TSelNotifyEvent")
    Q_CLASSINFO("Event:OnCurChanged", "TNotifyEvent")
    Q_CLASSINFO("Event:OnSheetChanged", "TNotifyEvent")
    Q_CLASSINFO("Event:OnEditModeChanged", "TNotifyEvent")
    Q_CLASSINFO("Event:OnScaleChanged", "TNotifyEvent")
    Q_CLASSINFO("Event:OnClick", "TNotifyEvent")
    Q_CLASSINFO("Event:OnDblClick", "TNotifyEvent")
    Q_CLASSINFO("Event:OnEnter", "TNotifyEvent")
    Q_CLASSINFO("Event:OnExit", "TNotifyEvent")
    Q_CLASSINFO("Event:OnMouseDown", "TMouseEvent")
    Q_CLASSINFO("Event:OnMouseMove", "TMouseMoveEvent")
    Q_CLASSINFO("Event:OnMouseUp", "TMouseEvent")
    Q_CLASSINFO("Event:OnDragDrop", "TDragDropEvent")
    Q_CLASSINFO("Event:OnDragOver", "TDragOverEvent")
    Q_CLASSINFO("Event:OnResize", "TNotifyEvent")
public:
    using TXLCustomGrid::TXLCustomGrid;

    QL_XL_EVENT_ACCESSORS(TXLGridEvent, OnColDblClick)
    QL_XL_EVENT_ACCESSORS(TXLGridEvent, OnRowDblClick)
    QL_XL_EVENT_ACCESSORS(TXLGridEvent, OnCellClick)
    QL_XL_EVENT_ACCESSORS(TXLGridEvent, OnCellDblClick)
    QL_XL_EVENT_ACCESSORS(TSelNotifyEvent, OnSelChanged)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnCurChanged)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnSheetChanged)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnEditModeChanged)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnScaleChanged)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnClick)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnDblClick)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnEnter)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnExit)
    QL_XL_EVENT_ACCESSORS(TXLMouseEvent, OnMouseDown)
    QL_XL_EVENT_ACCESSORS(TXLMouseEvent, OnMouseMove)
    QL_XL_EVENT_ACCESSORS(TXLMouseEvent, OnMouseUp)
    QL_XL_EVENT_ACCESSORS(TXLDragDropEvent, OnDragDrop)
    QL_XL_EVENT_ACCESSORS(TXLDragOverEvent, OnDragOver)
    QL_XL_EVENT_ACCESSORS(TXLNotifyEvent, OnResize)

    int OptionsBits() const { return Options().ToBits(); }
    void SetOptionsBits(int bits) { SetOptions(TXLOptions::FromBits(uint16_t(bits))); }
    int ScrollsBits() const { return Scrolls().ToBits(); }
    void SetScrollsBits(int bits) { SetScrolls(TXLScrolls::FromBits(uint8_t(bits))); }
    TXLProRange* SelectionRange() const;
    int ColorValue() const { return int(Color); }
    void SetColorValue(int value);
};

} // namespace ql
