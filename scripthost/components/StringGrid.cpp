/*
 * Builds the string grid on a QTableWidget. Fixed rows and columns are ordinary cells: applyFixed
 * colours them and strips their selectable and editable flags, and it runs again after anything
 * that can change which cells are fixed or adds cells. The Options bit set is turned into the
 * table's grid, edit, selection, resize and tab settings. A left press on a fixed cell followed by
 * a release drags a column or row through moveColumn or moveRow, which also raise the script
 * events. declareStringGridClasses registers the class chain and the script properties, which
 * reach the grid through a QTableWidget reference.
 */
#include "StringGrid.h"

#include "Component.h"
#include "Controls.h"
#include "Graphics.h"
#include "PropAccess.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <stdexcept>

namespace ql::comp {

namespace {

enum GridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};

// Tests bit o of the set; with the default 0x1F, goVertLine (bit 2) is set and goEditing (bit 10)
// is not.
bool has(int bits, GridOption o)
{
    return (bits >> o) & 1;
}

} // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QTableWidget(5, 5, parent)
    , m_fixedColor(ql::clBtnFace)
{
    // The headers stay hidden because fixed lines are drawn as cells. A minimum section size of 0
    // lets scripts shrink a column or row to nothing.
    resize(320, 120);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    // Applies the default option bits to the view. applyFixed then colours the one fixed row and
    // the one fixed column that the member defaults give.
    setOptions(m_options);
    applyFixed();
}

void TStringGrid::setFixedCols(int value)
{
    // At least one non-fixed column must remain, so a 5-column grid accepts 0 to 4.
    if (value < 0 || value >= columnCount())
        throw std::runtime_error("Fixed column count must be less than column count");
    m_fixedCols = value;
    applyFixed();
}

void TStringGrid::setFixedRows(int value)
{
    if (value < 0 || value >= rowCount())
        throw std::runtime_error("Fixed row count must be less than row count");
    m_fixedRows = value;
    applyFixed();
}

void TStringGrid::setColCount(int value)
{
    // The column count is at least 1. Fixed columns shrink to leave one free: with 3 fixed
    // columns, setColCount(2) leaves 1.
    value = std::max(1, value);
    if (value <= m_fixedCols)
        m_fixedCols = value - 1;
    setColumnCount(value);
    applyFixed();
}

void TStringGrid::setRowCount(int value)
{
    value = std::max(1, value);
    if (value <= m_fixedRows)
        m_fixedRows = value - 1;
    // Qualified because this class's setRowCount hides the base one; an unqualified call would
    // recurse.
    QTableWidget::setRowCount(value);
    applyFixed();
}

void TStringGrid::setFixedColor(int color)
{
    m_fixedColor = color;
    applyFixed();
}

void TStringGrid::setOptions(int bits)
{
    m_options = bits;
    // The table can show all of its grid lines or none of them, so either line bit turns them on.
    setShowGrid(has(bits, goVertLine) || has(bits, goHorzLine));
    setEditTriggers(has(bits, goEditing) ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(has(bits, goRowSelect) ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(has(bits, goRangeSelect) ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionResizeMode(has(bits, goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(has(bits, goRowSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setTabKeyNavigation(has(bits, goTabs));
}

QString TStringGrid::cell(int col, int row) const
{
    // QTableWidget takes the row first, while this API takes the column first. A missing item, or
    // a position outside the table, gives an empty text.
    const QTableWidgetItem* i = item(row, col);
    return i ? i->text() : QString();
}

void TStringGrid::setCell(int col, int row, const QString& text)
{
    // Writes outside the table are dropped silently, with no exception.
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    QTableWidgetItem* i = item(row, col);
    if (!i) {
        i = new QTableWidgetItem;
        setItem(row, col, i);
        // Runs over the whole grid so that the new item gets the background and flags its place
        // calls for.
        applyFixed();
    }
    i->setText(text);
}

void TStringGrid::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= columnCount() || to >= columnCount())
        return;
    // A reinserted column gets the default width, so the old width is saved and restored.
    const int width = columnWidth(from);
    QList<QTableWidgetItem*> cells;
    // takeItem detaches each cell so that removeColumn does not delete it. Empty cells give null,
    // which is skipped when the cells are put back.
    for (int r = 0; r < rowCount(); ++r)
        cells.append(takeItem(r, from));
    removeColumn(from);
    // After the removal, index to refers to the shifted table. In a 5-column grid, moving 1 to 3
    // leaves the old columns 2 and 3 at 1 and 2.
    insertColumn(to);
    setColumnWidth(to, width);
    for (int r = 0; r < rowCount(); ++r)
        if (cells[r])
            setItem(r, to, cells[r]);
    // Indexes have shifted, so cells that moved across the fixed boundary get their new colour and
    // flags.
    applyFixed();
    raiseEvent(this, "OnColumnMoved", { ql::Variant::fromInt(from), ql::Variant::fromInt(to) });
}

void TStringGrid::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    // Mirrors moveColumn: the height is kept, the cells are detached, and they are put back at the
    // new row.
    const int height = rowHeight(from);
    QList<QTableWidgetItem*> cells;
    for (int c = 0; c < columnCount(); ++c)
        cells.append(takeItem(from, c));
    removeRow(from);
    insertRow(to);
    setRowHeight(to, height);
    for (int c = 0; c < columnCount(); ++c)
        if (cells[c])
            setItem(to, c, cells[c]);
    applyFixed();
    raiseEvent(this, "OnRowMoved", { ql::Variant::fromInt(from), ql::Variant::fromInt(to) });
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int col = columnAt(p.x()), row = rowAt(p.y());
    // Each press clears any earlier drag state.
    m_moving = Moving::None;
    if (event->button() == Qt::LeftButton && col >= 0 && row >= 0) {
        // A column drag starts only in a fixed row above a non-fixed column; a row drag only in a
        // fixed column beside a non-fixed row. The corner, where both are fixed, starts neither.
        if (has(m_options, goColMoving) && row < m_fixedRows && col >= m_fixedCols)
            m_moving = Moving::Column;
        else if (has(m_options, goRowMoving) && col < m_fixedCols && row >= m_fixedRows)
            m_moving = Moving::Row;
    }
    if (m_moving == Moving::None) {
        // Without a drag, the normal press handling selects or edits cells. During a drag it is
        // skipped, so nothing is selected.
        QTableWidget::mousePressEvent(event);
        return;
    }
    m_moveFrom = m_moving == Moving::Column ? col : row;
    viewport()->setCursor(m_moving == Moving::Column ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    // During a drag, moves are swallowed so the table does not extend a selection.
    if (m_moving == Moving::None)
        QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_moving == Moving::None || event->button() != Qt::LeftButton) {
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    // The drag state and cursor are reset before the move, so they are clean when the script event
    // runs.
    const Moving moving = m_moving;
    m_moving = Moving::None;
    viewport()->unsetCursor();
    const QPoint p = event->position().toPoint();
    // Fixed lines stay where they are.
    if (moving == Moving::Column) {
        const int to = columnAt(p.x());
        // columnAt gives -1 outside the cells, which is below any fixed count, so a release off
        // the grid or on a fixed column moves nothing.
        if (to >= m_fixedCols)
            moveColumn(m_moveFrom, to);
    } else {
        const int to = rowAt(p.y());
        if (to >= m_fixedRows)
            moveRow(m_moveFrom, to);
    }
}

void TStringGrid::applyFixed()
{
    const QColor fixed = toQColor(m_fixedColor);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const bool isFixed = r < m_fixedRows || c < m_fixedCols;
            QTableWidgetItem* i = item(r, c);
            if (!i) {
                // Non-fixed positions without an item stay empty; every fixed position gets an
                // item so it can be coloured.
                if (!isFixed)
                    continue;
                i = new QTableWidgetItem;
                setItem(r, c, i);
            }
            // Resetting non-fixed cells to the default brush and editable flags restores cells
            // that were fixed before the count shrank.
            i->setBackground(isFixed ? QBrush(fixed) : QBrush());
            i->setFlags(isFixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        }
    }
}

void declareStringGridClasses()
{
    declareClassInfo("TCustomGrid", "TCustomControl", Binding::QObject);
    declareClassInfo("TCustomDrawGrid", "TCustomGrid", Binding::QObject);
    declareClassInfo("TDrawGrid", "TCustomDrawGrid", Binding::QObject);
    ClassInfo& grid = declareClassInfo("TStringGrid", "TDrawGrid", Binding::QObject, &QTableWidget::staticMetaObject);
    // The parent argument is ignored; the grid is created without a parent.
    grid.createComponent = [](QObject*) -> QObject* { return new TStringGrid; };

    const TypeInfo& option = enumType("TGridOption",
        { "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect", "goDrawFocusSelected",
            "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing", "goTabs", "goRowSelect",
            "goAlwaysShowEditor", "goThumbTracking" });
    // Properties are bound on QTableWidget, so grid-only state needs this downcast; a plain table
    // raises EPropertyError.
    auto own = [](QTableWidget& t) -> TStringGrid& {
        auto* g = dynamic_cast<TStringGrid*>(&t);
        if (!g)
            throw EPropertyError("The table is not a string grid");
        return *g;
    };
    ClassInfo props;
    ClassBuilder<QTableWidget> b(props);
    // The count is read straight from the table, but it is set through the grid so that the fixed
    // counts are adjusted.
    b.integer("ColCount", [](QTableWidget& t) { return t.columnCount(); },
         [own](QTableWidget& t, int v) { own(t).setColCount(v); })
        .integer("DefaultColWidth", [](QTableWidget& t) { return t.horizontalHeader()->defaultSectionSize(); },
            [](QTableWidget& t, int v) { t.horizontalHeader()->setDefaultSectionSize(std::max(0, v)); })
        .integer("DefaultRowHeight", [](QTableWidget& t) { return t.verticalHeader()->defaultSectionSize(); },
            [](QTableWidget& t, int v) { t.verticalHeader()->setDefaultSectionSize(std::max(0, v)); })
        .stored("DefaultDrawing", tBoolean(), PropValue::ofOrd(1))
        .ord("FixedColor", tColor(), [own](QTableWidget& t) { return int64_t(own(t).fixedColor()); },
            [own](QTableWidget& t, int64_t v) { own(t).setFixedColor(int(v)); })
        .integer("FixedCols", [own](QTableWidget& t) { return own(t).fixedCols(); },
            [own](QTableWidget& t, int v) { own(t).setFixedCols(v); })
        .integer("RowCount", [](QTableWidget& t) { return t.rowCount(); },
            [own](QTableWidget& t, int v) { own(t).setRowCount(v); })
        .integer("FixedRows", [own](QTableWidget& t) { return own(t).fixedRows(); },
            [own](QTableWidget& t, int v) { own(t).setFixedRows(v); })
        .add(storedWithEffect("GridLineWidth", tInteger(), PropValue::ofOrd(1),
            [own](QWidget& w, const PropValue& v) {
                auto& g = own(static_cast<QTableWidget&>(w));
                // 0xC is the goVertLine and goHorzLine bits; a width of 0 hides the lines,
                // whatever the options say.
                g.setShowGrid(v.ord > 0 && (g.options() & 0xC));
            }))
        .ord("Options", setType("TGridOptions", option), [own](QTableWidget& t) { return int64_t(own(t).options()); },
            [own](QTableWidget& t, int64_t v) { own(t).setOptions(int(v)); })
        .ord("ScrollBars", enumType("TScrollStyle", { "ssNone", "ssHorizontal", "ssVertical", "ssBoth" }),
            [](QTableWidget& t) {
                const bool h = t.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                const bool v = t.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                // Bit 0 is the horizontal bar and bit 1 the vertical bar, matching the enum order:
                // both bars give 3, ssBoth. A bar that is always shown counts as present.
                return int64_t((h ? 1 : 0) + (v ? 2 : 0));
            },
            [](QTableWidget& t, int64_t v) {
                // Each set bit lets its bar appear as needed; a clear bit hides it.
                t.setHorizontalScrollBarPolicy(v & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
                t.setVerticalScrollBarPolicy(v & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            });
    // Publishes the listed names in this order, with props supplying the grid accessors built
    // above.
    publishInOrder(grid,
        "Align Anchors BevelEdges BevelInner BevelKind BevelOuter BiDiMode BorderStyle Color=clWindow ColCount "
        "Constraints Ctl3D DefaultColWidth DefaultRowHeight DefaultDrawing DragCursor DragKind DragMode Enabled "
        "FixedColor FixedCols RowCount FixedRows Font GridLineWidth Options ParentBiDiMode ParentColor=False "
        "ParentCtl3D ParentFont ParentShowHint PopupMenu ScrollBars ShowHint TabOrder TabStop=True Visible "
        "OnClick OnColumnMoved:TMovedEvent OnContextPopup OnDblClick OnDragDrop OnDragOver "
        "OnDrawCell:TDrawCellEvent OnEndDock OnEndDrag OnEnter OnExit OnGetEditMask:TGetEditEvent "
        "OnGetEditText:TGetEditEvent OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
        "OnMouseWheelDown OnMouseWheelUp OnRowMoved:TMovedEvent OnSelectCell:TSelectCellEvent "
        "OnSetEditText:TSetEditEvent OnStartDock OnStartDrag OnTopLeftChanged",
        &props);
}

} // namespace ql::comp
