/*
 * A QTreeWidget serves as the scripts' list view: each item is a top-level tree item, and its id,
 * sub-item texts, image index and state index are kept as data roles on column 0. For the icon,
 * small-icon and list styles, a QListView child shares the tree's model and selection model and is
 * laid over the whole widget, so both views show the same items and the same selection. Script
 * handlers are reached through raiseEvent, and a handler may free the view, so each step after a
 * raise first checks a QPointer. The script-side wrappers find items by id, so they keep pointing
 * at the same item when items are inserted, deleted or sorted. declareListViewClasses registers
 * the script classes and their properties.
 */
#include "ListView.h"

#include "Canvas.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "ImageLists.h"
#include "ViewItems.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

namespace ql::comp {

namespace {

// Roles stored on column 0 of each item: a stable id, the sub-item texts, the image index and the
// state index.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kSubItemsRole = Qt::UserRole + 2;
constexpr int kImageRole = Qt::UserRole + 3;
constexpr int kStateRole = Qt::UserRole + 4;
// The style numbers follow the order of TViewStyle declared at the end: vsIcon 0, vsSmallIcon 1,
// vsList 2, vsReport 3.
constexpr int vsReport = 3;

// Takes a TAlignment ordinal: 1 (taRightJustify) aligns right, 2 (taCenter) centres, and any other
// value aligns left; the text is vertically centred in every case.
Qt::Alignment qtAlignment(int alignment)
{
    return alignment == 1 ? Qt::AlignRight | Qt::AlignVCenter
        : alignment == 2  ? Qt::AlignHCenter | Qt::AlignVCenter
                          : Qt::AlignLeft | Qt::AlignVCenter;
}

constexpr int vsIcon = 0;
constexpr int vsList = 2;

ql::Variant number(int v)
{
    return ql::Variant::fromInt(v);
}

// The items of the icon and list styles: a list view over the report view's items, whose caption
// editor opens as the report view's does.
class IconItemsView : public QListView {
public:
    // The editing callback raises OnEditing and returns false when the owning view was freed by a
    // handler.
    IconItemsView(TListView* owner, std::function<bool(const QModelIndex&)> editing)
        : QListView(owner)
        , m_editing(std::move(editing))
    {
    }

    void place(QPoint at, const QModelIndex& index) { setPositionForIndex(at, index); }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        // The same checks the base class makes before opening an editor, so the callback only runs
        // when an editor would really open, never for a click on a read-only item or while an
        // editor is already open.
        const bool opens = index.isValid() && state() != EditingState && (model()->flags(index) & Qt::ItemIsEditable)
            && (trigger == AllEditTriggers || (editTriggers() & trigger));
        // The icon view is a child of the owner, so a freed owner means this view must not be
        // touched again.
        if (opens && !m_editing(index))
            return false;
        return QListView::edit(index, trigger, event);
    }

private:
    std::function<bool(const QModelIndex&)> m_editing;
};

} // namespace

TListView::TListView(QWidget* parent)
    : QTreeWidget(parent)
{
    resize(250, 150);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setColumnCount(1);
    // The callback reports whether the view survived the OnEditing handler.
    auto* icons = new IconItemsView(this, [this](const QModelIndex& index) {
        const QPointer<TListView> self(this);
        raiseEvent(this, "OnEditing", { number(index.row()) });
        return bool(self);
    });
    m_icons = icons;
    // With one model and one selection model, a style switch keeps the items, the current item and
    // the selection.
    m_icons->setModel(model());
    m_icons->setSelectionModel(selectionModel());
    m_icons->setEditTriggers(editTriggers());
    m_icons->hide();
    // Paints and tooltips of the icon viewport go through eventFilter, so OnDataHint, OnCustomDraw
    // and OnInfoTip are raised for that view too.
    m_icons->viewport()->installEventFilter(this);
    installItemDelegate();
    updateHeaderVisibility();
    // Columns are clicked and dragged to new places by their headers; a right click on one
    // names it.
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(true);
    header()->setFirstSectionMovable(true);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::sectionMoved, this, [this] { raiseEvent(this, "OnColumnDragged"); });
    connect(header(), &QHeaderView::customContextMenuRequested, this, [this](QPoint at) {
        const int column = header()->logicalIndexAt(at);
        if (column >= 0)
            raiseEvent(this, "OnColumnRightClick", { number(column) });
    });
    // An owner-data view tells its handlers which items changed their state.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this](const QItemSelection& selected, const QItemSelection& deselected) {
            // Only an owner-data view raises OnDataStateChange.
            if (!ownerData())
                return;
            // All selected and deselected ranges merge into one span: selecting rows 3 to 5 while
            // row 8 loses its selection gives one OnDataStateChange(3, 8).
            int first = INT_MAX, last = -1;
            for (const QItemSelection* part : { &selected, &deselected })
                for (const QItemSelectionRange& range : *part) {
                    first = std::min(first, range.top());
                    last = std::max(last, range.bottom());
                }
            // last stays -1 when both selections are empty, and then nothing is raised.
            if (last >= 0)
                raiseEvent(this, "OnDataStateChange", { number(first), number(last) });
        });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // A null current item (for example after the list is emptied) gives -1, and no event is
        // raised.
        const int index = indexOfTopLevelItem(current);
        if (index < 0)
            return;
        // The first handler may free the view.
        const QPointer<TListView> self(this);
        // OnSelectItem follows OnChange only when the view survived it.
        raiseEvent(this, "OnChange", { ql::Variant::fromInt(index) });
        if (self)
            raiseEvent(this, "OnSelectItem", { ql::Variant::fromInt(index) });
    });
    // Data changes that reach the signal come from the user's in-place edits: the layer's own
    // writes are made with the signals blocked.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int index = indexOfTopLevelItem(item);
        // Only column 0 holds the caption; the sub-item columns are written by setSubItems with
        // the signals blocked.
        if (column == 0 && index >= 0)
            raiseEvent(this, "OnEdited", { ql::Variant::fromInt(index) });
    });
    connect(header(), &QHeaderView::sectionClicked, this,
        [this](int section) { raiseEvent(this, "OnColumnClick", { ql::Variant::fromInt(section) }); });
}

QTreeWidgetItem* TListView::itemAtIndex(int index) const
{
    return index >= 0 && index < itemCount() ? topLevelItem(index) : nullptr;
}

QTreeWidgetItem* TListView::itemById(int id) const
{
    for (int i = 0; i < itemCount(); ++i)
        if (topLevelItem(i)->data(0, kIdRole).toInt() == id)
            return topLevelItem(i);
    return nullptr;
}

int TListView::idOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kIdRole).toInt() : 0;
}

int TListView::insertItem(int index, const QString& caption)
{
    auto* item = new QTreeWidgetItem;
    // Ids only grow within a view and are never reused, so a deleted item's id matches no later
    // item.
    item->setData(0, kIdRole, m_nextId++);
    item->setText(0, caption);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // An index below 0 inserts first, and one past the count appends; the index actually used is
    // returned and passed to OnInsert.
    index = std::clamp(index, 0, itemCount());
    {
        const QSignalBlocker quiet(this);
        insertTopLevelItem(index, item);
    }
    raiseEvent(this, "OnInsert", { ql::Variant::fromInt(index) });
    return index;
}

void TListView::deleteItem(int index)
{
    QTreeWidgetItem* item = itemAtIndex(index);
    if (!item)
        throw std::out_of_range("List index out of bounds");
    const QPointer<TListView> self(this);
    // The id is taken before the handler runs, because the handler may insert or delete items and
    // shift the indexes.
    const int id = idOf(item);
    raiseEvent(this, "OnDeletion", { ql::Variant::fromInt(index) });
    // A handler may have freed the item, or the view.
    if (self)
        delete itemById(id);
}

void TListView::clearItems()
{
    const QPointer<TListView> self(this);
    // Deleting from the end keeps the remaining indexes steady; the loop stops as soon as a
    // handler frees the view.
    while (self && itemCount() > 0)
        deleteItem(itemCount() - 1);
}

QStringList TListView::subItems(const QTreeWidgetItem* item) const
{
    return item->data(0, kSubItemsRole).toStringList();
}

void TListView::setSubItems(QTreeWidgetItem* item, const QStringList& texts)
{
    const QSignalBlocker quiet(this);
    const QStringList old = subItems(item);
    // Sub-item i is shown in column i + 1. Columns the old list filled but the new one does not
    // are cleared: going from three texts to one sets column 1 and empties columns 2 and 3.
    item->setData(0, kSubItemsRole, texts);
    for (int i = 0; i < std::max(old.size(), texts.size()); ++i)
        item->setText(i + 1, i < texts.size() ? texts[i] : QString());
}

int TListView::imageIndex(const QTreeWidgetItem* item) const
{
    const QVariant v = item->data(0, kImageRole);
    // -1 when no image index was ever set on the item.
    return v.isValid() ? v.toInt() : -1;
}

void TListView::setImageIndex(QTreeWidgetItem* item, int value)
{
    const QSignalBlocker quiet(this);
    item->setData(0, kImageRole, value);
}

int TListView::stateIndex(const QTreeWidgetItem* item) const
{
    const QVariant v = item->data(0, kStateRole);
    return v.isValid() ? v.toInt() : -1;
}

void TListView::setStateIndex(QTreeWidgetItem* item, int value)
{
    const QSignalBlocker quiet(this);
    item->setData(0, kStateRole, value);
}

const ListColumnData& TListView::column(int index) const
{
    if (index < 0 || index >= columnTotal())
        throw std::out_of_range("List index out of bounds");
    return m_columns[size_t(index)];
}

void TListView::setColumn(int index, const ListColumnData& data)
{
    // Called only for its range check, so an out-of-range index throws before anything is written.
    column(index);
    m_columns[size_t(index)] = data;
    applyColumns();
}

int TListView::addColumn()
{
    m_columns.emplace_back();
    applyColumns();
    return columnTotal() - 1;
}

void TListView::applyColumns()
{
    // The tree keeps at least one column, so items still show with no columns declared.
    setColumnCount(std::max(1, columnTotal()));
    QTreeWidgetItem* head = headerItem();
    for (int i = 0; i < columnTotal(); ++i) {
        const ListColumnData& c = m_columns[size_t(i)];
        head->setText(i, c.caption);
        head->setTextAlignment(i, qtAlignment(c.alignment));
        // Limits of 0 or less are ignored, and the maximum is applied last, so it wins: width 50,
        // minimum 80 and maximum 60 give 60; a negative result becomes 0.
        int width = c.width;
        if (c.minWidth > 0)
            width = std::max(width, c.minWidth);
        if (c.maxWidth > 0)
            width = std::min(width, c.maxWidth);
        header()->resizeSection(i, std::max(width, 0));
    }
}

void TListView::setCaption(QTreeWidgetItem* item, const QString& text)
{
    const QSignalBlocker quiet(this);
    item->setText(0, text);
}

void TListView::setViewStyle(int value)
{
    m_viewStyle = value;
    const bool report = value == vsReport;
    if (!report) {
        const bool large = value == vsIcon;
        // vsIcon uses icon mode; vsSmallIcon and vsList use list mode. vsList flows top to bottom
        // with fixed places, and the others flow left to right with items the user can move.
        m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
        m_icons->setFlow(value == vsList ? QListView::TopToBottom : QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setResizeMode(QListView::Adjust);
        m_icons->setMovement(value == vsList ? QListView::Static : QListView::Free);
        const TImageList* images = controlImageList(this, large ? "LargeImages" : "SmallImages");
        // The icon size comes from the style's image list, or 32 by 32 for vsIcon and 16 by 16
        // otherwise when none is set.
        m_icons->setIconSize(images ? QSize(images->width(), images->height()) : large ? QSize(32, 32) : QSize(16, 16));
        m_icons->setEditTriggers(editTriggers());
        // The icon view covers the whole widget, header included, and sits above the tree.
        m_icons->setGeometry(rect());
        m_icons->raise();
    }
    m_icons->setVisible(!report);
    // Keyboard focus goes to the icon view in the non-report styles.
    setFocusProxy(report ? nullptr : m_icons);
    updateHeaderVisibility();
}

QAbstractItemView& TListView::shownView() const
{
    // The const_cast lets a const method hand out the view as a mutable reference.
    if (m_viewStyle == vsReport)
        return *const_cast<TListView*>(this);
    return *m_icons;
}

QTreeWidgetItem* TListView::itemAtClient(QPoint at) const
{
    const QAbstractItemView& view = shownView();
    // at is in TListView coordinates and is mapped into the shown view's viewport.
    const QModelIndex index = view.indexAt(view.viewport()->mapFrom(this, at));
    return index.isValid() ? itemAtIndex(index.row()) : nullptr;
}

QRect TListView::itemClientRect(QTreeWidgetItem* item) const
{
    const QAbstractItemView& view = shownView();
    const QModelIndex index = indexFromItem(item);
    QRect r = view.visualRect(index);
    // In the report style the rectangle spans the whole row across all columns, not just the
    // caption cell.
    if (&view == this) // the whole row
        r = visualItemRect(item);
    // Mapped back from the viewport to TListView coordinates.
    return r.translated(view.viewport()->mapTo(this, QPoint(0, 0)));
}

void TListView::setItemPosition(QTreeWidgetItem* item, QPoint at)
{
    // Positions apply only in vsIcon and vsSmallIcon; in the list and report styles the call does
    // nothing.
    if (m_viewStyle != vsIcon && m_viewStyle != 1) // vsSmallIcon
        return;
    static_cast<IconItemsView*>(m_icons)->place(m_icons->viewport()->mapFrom(this, at), indexFromItem(item));
}

void TListView::sortByCaption()
{
    // Comparisons are recorded only when a script handles OnCompare.
    const bool tell = handlesEvent(this, "OnCompare");
    std::map<const QTreeWidgetItem*, int> placeBefore;
    // Each item's index before sorting, so OnCompare gets the indexes the items had when the sort
    // started.
    for (int i = 0; tell && i < itemCount(); ++i)
        placeBefore[topLevelItem(i)] = i;
    std::vector<std::pair<int, int>> compared;
    {
        const QSignalBlocker quiet(this);
        // m_sorting keeps currentChanged from raising OnChanging while items are taken out and put
        // back.
        m_sorting = true;
        QList<QTreeWidgetItem*> items;
        while (topLevelItemCount() > 0)
            items.append(takeTopLevelItem(0));
        // A stable, case-insensitive sort by caption: equal captions keep their order. Each
        // comparison is recorded and replayed afterwards as OnCompare with a third argument of 0,
        // so the handlers cannot change the resulting order.
        std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            if (tell)
                compared.emplace_back(placeBefore[a], placeBefore[b]);
            return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
        });
        addTopLevelItems(items);
        m_sorting = false;
    }
    // The recorded comparisons are raised after the signals are unblocked and the items are back,
    // and raising stops if a handler frees the view.
    const QPointer<TListView> self(this);
    for (const auto& [a, b] : compared) {
        if (!self)
            return;
        raiseEvent(this, "OnCompare", { number(a), number(b), number(0) });
    }
}

bool TListView::editCaption(QTreeWidgetItem* item)
{
    QAbstractItemView& view = shownView();
    // ReadOnly sets NoEditTriggers, and then no editor opens and false is returned.
    if (view.editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    // This goes through the overridden edit of the shown view, so OnEditing is raised first.
    view.edit(indexFromItem(item));
    return true;
}

void TListView::findingCaption(int start, const QString& text)
{
    // The view does not search anything itself; only an owner-data view tells its handler.
    if (ownerData())
        raiseEvent(this, "OnDataFind", { number(start), ql::Variant::fromString(text) });
}

bool TListView::ownerData() const
{
    // OwnerData is a stored property with no effect of its own; a nonzero ordinal means true.
    return storedValue(ObjectRef(const_cast<TListView*>(this)), "OwnerData").ord != 0;
}

void TListView::installItemDelegate()
{
    ViewItemDelegate::Hooks hooks;
    // An item's image from the image list of the style (the large images for vsIcon, the small
    // ones for the others); the view asks its handlers as it draws: OnGetImageIndex for the item,
    // OnGetSubItemImage for a sub-item's column, and OnData for each item of an owner-data view.
    hooks.icon = [this](const QModelIndex& index) {
        QTreeWidgetItem* item = itemAtIndex(index.row());
        if (!item)
            return QIcon();
        const QPointer<TListView> self(this);
        const int row = index.row();
        // OnData is raised each time column 0's icon is asked for, which happens as the item is
        // drawn.
        if (index.column() == 0 && ownerData())
            raiseEvent(this, "OnData", { number(row) });
        // The image list is looked up only when the view survived OnData; vsIcon uses LargeImages,
        // and every other style uses SmallImages.
        TImageList* images = self ? controlImageList(this, m_viewStyle == vsIcon ? "LargeImages" : "SmallImages") : nullptr;
        if (!images)
            return QIcon();
        // For sub-item columns the event is raised, but no icon is drawn whatever the handler
        // does.
        if (index.column() > 0) {
            raiseEvent(this, "OnGetSubItemImage", { number(row), number(index.column()) });
            return QIcon();
        }
        raiseEvent(this, "OnGetImageIndex", { number(row) });
        // The item is looked up again after the handler, which may delete items or set the image
        // index that is read next.
        item = self ? itemAtIndex(row) : nullptr;
        return item ? imageListIcon(images, imageIndex(item)) : QIcon();
    };
    // An owner-drawn report view draws each item itself (OnDrawItem with the item's index and the
    // whole row's rectangle), in place of the platform.
    hooks.drawInstead = [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        // Owner drawing applies only in the report style with OwnerDraw set.
        if (m_viewStyle != vsReport || storedValue(ObjectRef(this), "OwnerDraw").ord == 0)
            return false;
        // Other columns draw nothing when OnDrawItem is handled, because column 0's call draws the
        // whole row.
        if (index.column() > 0)
            return handlesEvent(this, "OnDrawItem");
        QTreeWidgetItem* item = itemAtIndex(index.row());
        if (!item)
            return false;
        // The scope is held while the handler runs and is given the painter and whether the item
        // is selected.
        const CanvasPaintScope scope(this, painter, option.state & QStyle::State_Selected);
        const QRect r = visualItemRect(item);
        // Right and bottom are passed exclusive: a row QRect(0, 0, 100, 20) has right() 99 and
        // gives 0, 0, 100, 20.
        return raiseEvent(this, "OnDrawItem", { number(index.row()), number(r.left()), number(r.top()),
            number(r.right() + 1), number(r.bottom() + 1) });
    };
    // Custom drawing of each item (column 0) and sub-item (its column), over what was drawn.
    hooks.drawn = [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        const bool sub = index.column() > 0;
        // Without a handler, no canvas scope is set up.
        if (!handlesEvent(this, sub ? "OnCustomDrawSubItem" : "OnCustomDrawItem"))
            return;
        const CanvasPaintScope scope(this, painter, option.state & QStyle::State_Selected);
        if (sub)
            raiseEvent(this, "OnCustomDrawSubItem", { number(index.row()), number(index.column()) });
        else
            raiseEvent(this, "OnCustomDrawItem", { number(index.row()) });
    };
    auto* delegate = new ViewItemDelegate(this, std::move(hooks));
    setItemDelegate(delegate);
    m_icons->setItemDelegate(delegate);
}

void TListView::beforeItemsDrawn(QWidget* viewport)
{
    const QPointer<TListView> self(this);
    if (ownerData() && itemCount() > 0) {
        const QAbstractItemView& view = shownView();
        // Points one pixel inside the top and bottom edges find the first and last visible rows.
        // With no item there, the range falls back to 0 and to the last item: a 200-pixel viewport
        // with 20-pixel rows scrolled to row 10 gives rows 10 to 19.
        const QModelIndex first = view.indexAt(QPoint(1, 1));
        const QModelIndex last = view.indexAt(QPoint(1, viewport->height() - 2));
        const int from = first.isValid() ? first.row() : 0;
        const int to = last.isValid() ? last.row() : itemCount() - 1;
        raiseEvent(this, "OnDataHint", { number(from), number(to) });
    }
    // OnDataHint may have freed the view, so it is checked before drawing with it.
    if (!self || !handlesEvent(this, "OnCustomDraw"))
        return;
    QPainter painter(viewport);
    const CanvasPaintScope scope(this, &painter, false);
    const QRect r = viewport->rect();
    raiseEvent(this, "OnCustomDraw", { number(r.left()), number(r.top()), number(r.right() + 1), number(r.bottom() + 1) });
}

void TListView::paintEvent(QPaintEvent* event)
{
    // In the other styles the icon view shows the items and tells of its own paints.
    const QPointer<TListView> self(this);
    // In the other styles the icon view's paints reach beforeItemsDrawn through eventFilter.
    if (m_viewStyle == vsReport)
        beforeItemsDrawn(viewport());
    if (self)
        QTreeWidget::paintEvent(event);
}

void TListView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Keeps the icon view over the whole widget as the widget resizes.
    m_icons->setGeometry(rect());
}

void TListView::infoTip(QAbstractItemView& view, QPoint at)
{
    const QModelIndex index = view.indexAt(at);
    if (index.isValid())
        raiseEvent(this, "OnInfoTip", { number(index.row()) });
}

bool TListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPointer<TListView> self(this);
        // OnInfoTip is raised before the base class shows any tooltip.
        infoTip(*this, static_cast<QHelpEvent*>(event)->pos());
        // When the handler freed the view, the event counts as handled so the base class is not
        // reached.
        if (!self)
            return true;
    }
    return QTreeWidget::viewportEvent(event);
}

bool TListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_icons->viewport()) {
        if (event->type() == QEvent::Paint) {
            const QPointer<TListView> self(this);
            beforeItemsDrawn(m_icons->viewport());
            // The paint is swallowed when the view is gone.
            if (!self)
                return true;
        } else if (event->type() == QEvent::ToolTip) {
            const QPointer<TListView> self(this);
            infoTip(*m_icons, static_cast<QHelpEvent*>(event)->pos());
            if (!self)
                return true;
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

void TListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    const QPointer<TListView> self(this);
    // OnChanging is not raised for current-item moves caused by sortByCaption.
    if (current.isValid() && !m_sorting)
        raiseEvent(this, "OnChanging", { number(current.row()) });
    if (self)
        QTreeWidget::currentChanged(current, previous);
}

bool TListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only the caption (column 0) raises OnEditing, and only when the base class would open an
    // editor.
    const bool opens = index.isValid() && index.column() == 0 && state() != EditingState
        && (model()->flags(index) & Qt::ItemIsEditable) && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opens) {
        const QPointer<TListView> self(this);
        raiseEvent(this, "OnEditing", { number(index.row()) });
        if (!self)
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

void TListView::setShowColumnHeaders(bool value)
{
    m_showHeaders = value;
    updateHeaderVisibility();
}

void TListView::updateHeaderVisibility()
{
    // Headers show only in the report style with ShowColumnHeaders set.
    setHeaderHidden(!(m_viewStyle == vsReport && m_showHeaders));
}

// ---- items as scripts reach them ----

TListView& ListItemRef::view() const
{
    // Throws once the view is gone, so script calls on a stale wrapper fail instead of touching
    // freed memory.
    if (!m_view)
        throw std::runtime_error("The list view is gone");
    return *m_view;
}

QTreeWidgetItem& ListItemRef::item() const
{
    // Lookup by id finds the item wherever it has moved, and throws once it is deleted.
    QTreeWidgetItem* found = view().itemById(m_id);
    if (!found)
        throw std::runtime_error("The list item is gone");
    return *found;
}

int ListItemRef::index() const
{
    // Recomputed on each call, since sorts, inserts and deletes move items.
    return view().indexOfTopLevelItem(&item());
}

const ClassInfo& TListItem::scriptClass() const
{
    return *findClassInfo("TListItem");
}

const ClassInfo& TListSubItems::scriptClass() const
{
    return *findClassInfo("TListSubItems");
}

int TListSubItems::Count() const
{
    // The count comes from the stored texts, not from the tree's column count.
    return int(view().subItems(&item()).size());
}

QString TListSubItems::Get(int index) const
{
    // Valid indexes run from 0 to Count() - 1.
    checkIndex(index, Count());
    return view().subItems(&item())[index];
}

void TListSubItems::Put(int index, const QString& text)
{
    checkIndex(index, Count());
    QStringList texts = view().subItems(&item());
    texts[index] = text;
    view().setSubItems(&item(), texts);
}

void TListSubItems::Insert(int index, const QString& text)
{
    // Checked against Count() + 1, so an index equal to Count() appends.
    checkIndex(index, Count() + 1);
    QStringList texts = view().subItems(&item());
    texts.insert(index, text);
    view().setSubItems(&item(), texts);
}

void TListSubItems::Delete(int index)
{
    checkIndex(index, Count());
    QStringList texts = view().subItems(&item());
    texts.removeAt(index);
    view().setSubItems(&item(), texts);
}

const ClassInfo& TListItems::scriptClass() const
{
    return *findClassInfo("TListItems");
}

TListView& TListItems::view() const
{
    if (!m_view)
        throw std::runtime_error("The list view is gone");
    return *m_view;
}

const ClassInfo& TListColumns::scriptClass() const
{
    return *findClassInfo("TListColumns");
}

TListView& TListColumns::view() const
{
    if (!m_view)
        throw std::runtime_error("The list view is gone");
    return *m_view;
}

const ClassInfo& TListColumn::scriptClass() const
{
    return *findClassInfo("TListColumn");
}

TListView& TListColumn::view() const
{
    if (!m_view)
        throw std::runtime_error("The list view is gone");
    return *m_view;
}

ListColumnData TListColumn::data() const
{
    // A copy of the column's data; column() throws for an index the view no longer has.
    return view().column(m_index);
}

void TListColumn::setData(const ListColumnData& data)
{
    // Each write replaces the whole column and re-applies every column to the header.
    view().setColumn(m_index, data);
}

TListItems& listItems(TListView& view)
{
    // The factory builds the part for the name Items, owned by the view.
    return componentPart<TListItems>(&view, "Items", [&view] { return new TListItems(&view); });
}

TListColumns& listColumns(TListView& view)
{
    return componentPart<TListColumns>(&view, "Columns", [&view] { return new TListColumns(&view); });
}

namespace {

// A column property: reads and writes one field of the column's data.
template <class F> void columnField(ClassBuilder<TListColumn>& b, const char* name, F field)
{
    // Reads and writes one int field through the member pointer, each write going through setData.
    b.integer(name, [field](TListColumn& c) { return int(c.data().*field); },
        [field](TListColumn& c, int v) {
            ListColumnData d = c.data();
            d.*field = v;
            c.setData(d);
        });
}

void declareColumnClass()
{
    using C = TListColumn;
    // Every setter reads the column's whole data, changes one field and writes it back.
    ClassBuilder<C> b(declareClassInfo("TListColumn", "TCollectionItem", Binding::Persistent));
    b.ord("Alignment", enumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" }),
         [](C& c) { return int64_t(c.data().alignment); },
         [](C& c, int64_t v) {
             ListColumnData d = c.data();
             d.alignment = int(v);
             c.setData(d);
         })
        .boolean("AutoSize", [](C& c) { return c.data().autoSize; },
            [](C& c, bool v) {
                ListColumnData d = c.data();
                d.autoSize = v;
                c.setData(d);
            })
        .text("Caption", [](C& c) { return c.data().caption; },
            [](C& c, const QString& v) {
                ListColumnData d = c.data();
                d.caption = v;
                c.setData(d);
            });
    columnField(b, "ImageIndex", &ListColumnData::imageIndex);
    columnField(b, "MaxWidth", &ListColumnData::maxWidth);
    columnField(b, "MinWidth", &ListColumnData::minWidth);
    columnField(b, "Tag", &ListColumnData::tag);
    columnField(b, "Width", &ListColumnData::width);
}

} // namespace

void declareListViewClasses()
{
    declareClassInfo("TCollection", "TPersistent", Binding::Persistent);
    declareClassInfo("TCollectionItem", "TPersistent", Binding::Persistent);
    declareClassInfo("TListColumns", "TCollection", Binding::Persistent);
    declareClassInfo("TListItems", "TPersistent", Binding::Persistent);
    declareClassInfo("TListItem", "TPersistent", Binding::Persistent);
    declareClassInfo("TListSubItems", "TStrings", Binding::Persistent);
    declareColumnClass();

    declareClassInfo("TCustomListView", "TCustomMultiSelectListControl", Binding::QObject);
    ClassInfo& list = declareClassInfo("TListView", "TCustomListView", Binding::QObject, &TListView::staticMetaObject);
    // The parent argument is ignored; the view is created without one.
    list.createComponent = [](QObject*) -> QObject* { return new TListView; };

    using L = TListView;
    ClassInfo own;
    ClassBuilder<L> b(own);
    // Setting Checkboxes gives every existing item an unchecked box, and clearing it removes the
    // check state; the signals are blocked, so no OnEdited is raised.
    b.add(storedWithEffect("Checkboxes", tBoolean(), {}, [](QWidget& w, const PropValue& v) {
         auto& l = static_cast<L&>(w);
         const QSignalBlocker quiet(&l);
         for (int i = 0; i < l.itemCount(); ++i) {
             QTreeWidgetItem* item = l.topLevelItem(i);
             if (v.ord)
                 item->setCheckState(0, Qt::Unchecked);
             else
                 item->setData(0, Qt::CheckStateRole, QVariant());
         }
     }))
        .add(storedWithEffect("ColumnClick", tBoolean(), PropValue::ofOrd(1),
            [](QWidget& w, const PropValue& v) { static_cast<L&>(w).header()->setSectionsClickable(v.ord != 0); }))
        .object("Columns", "TListColumns", [](L& l) { return ObjectRef(&listColumns(l)); })
        .stored("GridLines", tBoolean())
        .stored("HotTrack", tBoolean())
        .object("Items", "TListItems", [](L& l) { return ObjectRef(&listItems(l)); })
        .stored("LargeImages", classType("TCustomImageList"))
        .boolean("MultiSelect", [](L& l) { return l.selectionMode() != QAbstractItemView::SingleSelection; },
            [](L& l, bool v) {
                // True selects extended selection; the getter counts any mode other than single
                // selection as multi-select.
                l.setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            })
        .stored("OwnerData", tBoolean())
        .stored("OwnerDraw", tBoolean())
        .boolean("ReadOnly", [](L& l) { return l.editTriggers() == QAbstractItemView::NoEditTriggers; },
            [](L& l, bool v) {
                // Read-write items open their editor on a click on a selected item or on the edit
                // key.
                const auto triggers = v ? QAbstractItemView::NoEditTriggers
                                        : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed;
                l.setEditTriggers(triggers);
                // In the report style the shown view is this view itself; the icon view also
                // copies the triggers on each style change.
                l.shownView().setEditTriggers(triggers);
            })
        .stored("RowSelect", tBoolean())
        .boolean("ShowColumnHeaders", [](L& l) { return l.showColumnHeaders(); },
            [](L& l, bool v) { l.setShowColumnHeaders(v); })
        .stored("SmallImages", classType("TCustomImageList"))
        .stored("SortType", enumType("TSortType", { "stNone", "stData", "stText", "stBoth" }))
        .stored("StateImages", classType("TCustomImageList"))
        .ord("ViewStyle", enumType("TViewStyle", { "vsIcon", "vsSmallIcon", "vsList", "vsReport" }),
            [](L& l) { return int64_t(l.viewStyle()); }, [](L& l, int64_t v) { l.setViewStyle(int(v)); });
    // Published names are separated by spaces and kept in this order; an event name may carry its
    // event type after a colon.
    publishInOrder(list,
        "Align Anchors BevelEdges BevelInner BevelOuter BevelKind BevelWidth BiDiMode BorderStyle BorderWidth "
        "Checkboxes Color Columns ColumnClick Constraints Ctl3D DragCursor DragKind DragMode Enabled Font GridLines "
        "HideSelection HotTrack Items LargeImages MultiSelect OwnerData OwnerDraw ReadOnly RowSelect ParentBiDiMode "
        "ParentColor ParentFont ParentShowHint PopupMenu ShowColumnHeaders ShowHint SmallImages SortType StateImages "
        "TabOrder TabStop=True ViewStyle Visible "
        "OnChange:TLVChangeEvent OnChanging:TLVChangingEvent OnClick OnColumnClick:TLVColumnClickEvent "
        "OnColumnDragged OnColumnRightClick:TLVColumnRClickEvent OnCompare:TLVCompareEvent OnContextPopup "
        "OnCustomDraw:TLVCustomDrawEvent OnCustomDrawItem:TLVCustomDrawItemEvent "
        "OnCustomDrawSubItem:TLVCustomDrawSubItemEvent OnData:TLVOwnerDataEvent OnDataFind:TLVOwnerDataFindEvent "
        "OnDataHint:TLVOwnerDataHintEvent OnDataStateChange:TLVOwnerDataStateChangeEvent OnDblClick "
        "OnDeletion:TLVDeletedEvent OnDrawItem:TLVDrawItemEvent OnEdited:TLVEditedEvent OnEditing:TLVEditingEvent "
        "OnEndDock OnEndDrag OnEnter OnExit OnDragDrop OnDragOver OnGetImageIndex:TLVNotifyEvent "
        "OnGetSubItemImage:TLVSubItemImageEvent OnInfoTip:TLVInfoTipEvent OnInsert:TLVDeletedEvent OnKeyDown "
        "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnResize OnSelectItem:TLVSelectItemEvent "
        "OnStartDock OnStartDrag",
        &own);
}

} // namespace ql::comp
