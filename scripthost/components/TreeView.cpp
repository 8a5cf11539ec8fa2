/*
 * Wraps QTreeWidget as a scripted tree view whose nodes carry integer ids, listed in m_nodes, so
 * that TTreeNode handles (view plus id) find out when their node has been freed. Adding, deleting,
 * sorting, expanding and collapsing nodes raise script events. Because a handler may free nodes or
 * the view itself, each such method keeps a QPointer to the view and the ids of its nodes and
 * looks them up again before every later step. Events name a node by its pre-order position in the
 * whole tree. Drawing and image requests reach scripts through ViewItemDelegate hooks, and toLines
 * and fromLines turn the tree into tab-indented text and back.
 */
#include "TreeView.h"

#include "Canvas.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "Strings.h"
#include "ViewItems.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>
#include <vector>

namespace ql::comp {

// A node that tells its view when it goes, so that the view's table never holds a freed node.
class TreeNodeItem : public QTreeWidgetItem {
public:
    TreeNodeItem(TTreeView* view, int id)
        : m_view(view)
        , m_id(id)
    {
    }
    // Removing its id makes nodeById return null afterwards. Deleting a node also deletes its
    // children, and each of them forgets its own id the same way.
    ~TreeNodeItem() override { m_view->forget(m_id); }
    int id() const { return m_id; }

private:
    // Held raw, so a node must not outlive its view; the view's destructor clears its nodes first.
    TTreeView* m_view;
    int m_id;
};

TTreeView::TTreeView(QWidget* parent)
    : QTreeWidget(parent)
{
    resize(121, 97);
    setHeaderHidden(true);
    // All node text lives in column 0, which every method here reads.
    setColumnCount(1);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { raiseNodeEvent("OnExpanded", n); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { raiseNodeEvent("OnCollapsed", n); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { raiseEvent(this, "OnChange"); });
    // Fires when a node's data changes, such as an in-place rename. Nodes outside the tree (index
    // -1) raise nothing.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* n, int) {
        const int index = absoluteIndex(n);
        if (index >= 0)
            raiseEvent(this, "OnEdited", { ql::Variant::fromInt(index), ql::Variant::fromString(n->text(0)) });
    });
    ViewItemDelegate::Hooks hooks;
    // With an image list, every node shows its image 0 (scripts reach no node's image index),
    // and the view asks its handlers for the node's images as it draws it.
    hooks.icon = [this](const QModelIndex& index) {
        // The image list is the one stored in the view's Images property.
        TImageList* images = controlImageList(this, "Images");
        QTreeWidgetItem* node = itemFromIndex(index);
        if (!images || !node)
            return QIcon();
        const QPointer<TTreeView> self(this);
        // The text is read before any handler runs, since OnGetImageIndex may free the node.
        const QString text = node->text(0);
        raiseNodeEvent("OnGetImageIndex", node);
        if (self)
            raiseEvent(this, "OnGetSelectedIndex", { ql::Variant::fromString(text) });
        // A null icon is returned when a handler destroyed the view.
        return self ? imageListIcon(images, 0) : QIcon();
    };
    // A node's own drawing events once the platform has drawn it: handlers draw over it.
    hooks.drawn = [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        QTreeWidgetItem* node = itemFromIndex(index);
        // Without handlers for either event, the platform's drawing stands alone.
        if (!node || (!handlesEvent(this, "OnCustomDrawItem") && !handlesEvent(this, "OnAdvancedCustomDrawItem")))
            return;
        const QPointer<TTreeView> self(this);
        // The third argument passes whether the node is drawn selected.
        const CanvasPaintScope scope(this, painter, option.state & QStyle::State_Selected);
        raiseNodeEvent("OnCustomDrawItem", node);
        if (self)
            raiseNodeEvent("OnAdvancedCustomDrawItem", node);
    };
    setItemDelegate(new ViewItemDelegate(this, std::move(hooks)));
}

void TTreeView::paintEvent(QPaintEvent* event)
{
    // Handlers draw first, on the viewport; the tree then paints over them.
    if (handlesEvent(this, "OnCustomDraw") || handlesEvent(this, "OnAdvancedCustomDraw")) {
        const QPointer<TTreeView> self(this);
        {
            // The painter closes at the end of this block, before the base class opens its own
            // painter on the same viewport, since Qt allows one active painter per device.
            QPainter painter(viewport());
            const CanvasPaintScope scope(this, &painter, false);
            const QRect r = viewport()->rect();
            // Bounds are left, top, right, bottom with an exclusive right and bottom, for example
            // 0, 0, 121, 97.
            const std::vector<ql::Variant> bounds { ql::Variant::fromInt(r.left()), ql::Variant::fromInt(r.top()),
                ql::Variant::fromInt(r.right() + 1), ql::Variant::fromInt(r.bottom() + 1) };
            raiseEvent(this, "OnCustomDraw", bounds);
            if (self)
                raiseEvent(this, "OnAdvancedCustomDraw", bounds);
        }
        // When a handler destroyed the view, nothing more is painted.
        if (!self)
            return;
    }
    QTreeWidget::paintEvent(event);
}

void TTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    const QPointer<TTreeView> self(this);
    // Nodes taken out while they are sorted are no change of the user's.
    if (current.isValid() && !m_sorting)
        raiseEvent(this, "OnChanging");
    // When an OnChanging handler destroyed the view, the base update is skipped.
    if (self)
        QTreeWidget::currentChanged(current, previous);
}

bool TTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    QTreeWidgetItem* node = index.isValid() ? itemFromIndex(index) : nullptr;
    // The event is raised only for a request that will really open an editor: an editable node, no
    // edit already open, and a trigger the view accepts. AllEditTriggers stands for a request made
    // from code.
    const bool opens = node && state() != EditingState && (node->flags() & Qt::ItemIsEditable)
        && (trigger == AllEditTriggers || (editTriggers() & trigger));
    if (opens) {
        const QPointer<TTreeView> self(this);
        // The id is taken before the handler runs, so a freed node can be told apart afterwards.
        const int id = idOf(node);
        raiseNodeEvent("OnEditing", node);
        // Cancels the edit when the handler freed the view or the node.
        if (!self || nodeById(id) != node)
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

TTreeView::~TTreeView()
{
    // The nodes go while the table they leave still exists.
    const QSignalBlocker quiet(this);
    // With signals blocked, clearing raises no OnChange through currentItemChanged on a view that
    // is being destroyed.
    clear();
}

void TTreeView::raiseNodeEvent(const char* event, const QTreeWidgetItem* node)
{
    // Nodes outside the tree get index -1 and raise no event.
    const int index = absoluteIndex(node);
    if (index >= 0)
        raiseEvent(this, event, { ql::Variant::fromInt(index) });
}

int TTreeView::addNode(QTreeWidgetItem* parent, int index, const QString& text)
{
    // The node's class is asked for first; every node here is a TTreeNode.
    const QPointer<TTreeView> self(this);
    // For a null parent idOf gives 0, and the check below is skipped because the node goes at the
    // top level.
    const int parentId = idOf(parent);
    // Handlers are told the class name TTreeNode; nothing they do here changes the class of the
    // node made.
    raiseEvent(this, "OnCreateNodeClass", { ql::Variant::fromString(QStringLiteral("TTreeNode")) });
    // Throws to the calling script when a handler freed the view or the parent node.
    if (!self || (parent && nodeById(parentId) != parent))
        throw std::runtime_error("The tree node is gone");
    // The counter only grows, so a handle to a freed node does not find a later node under the
    // same id.
    const int id = m_nextId++;
    auto* node = new TreeNodeItem(this, id);
    node->setText(0, text);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    // The id is registered before insertion, so the node's destructor always finds its entry.
    m_nodes.emplace(id, node);
    {
        // Insertion raises no widget signals; OnAddition below is raised on purpose instead.
        const QSignalBlocker quiet(this);
        QTreeWidgetItem* root = parent ? parent : invisibleRootItem();
        // Out-of-range places are pulled into range: INT32_MAX appends and -5 inserts first.
        root->insertChild(std::clamp(index, 0, root->childCount()), node);
    }
    raiseNodeEvent("OnAddition", node);
    return id;
}

void TTreeView::deleteChildren(QTreeWidgetItem* node)
{
    // A handler of OnDeletion may free nodes, or the view itself: look everything up again.
    const QPointer<TTreeView> self(this);
    const int id = idOf(node);
    // Deletes from the last child backwards, and rechecks the view and the node before each step.
    while (self && nodeById(id) == node && node->childCount() > 0)
        deleteNode(node->child(node->childCount() - 1));
}

void TTreeView::deleteNode(QTreeWidgetItem* node)
{
    const QPointer<TTreeView> self(this);
    const int id = idOf(node);
    // Children go first, so each OnDeletion handler runs while the node's parent still exists.
    deleteChildren(node);
    // Children's handlers may have freed this node or the view.
    if (!self || nodeById(id) != node)
        return;
    raiseNodeEvent("OnDeletion", node);
    // An OnDeletion handler may already have freed the node, so it is deleted only if it is still
    // registered.
    if (self && nodeById(id) == node)
        delete node;
}

void TTreeView::clearNodes()
{
    const QPointer<TTreeView> self(this);
    // Unlike clear(), this raises OnDeletion for every node, from the last top-level node
    // backwards.
    while (self && topLevelItemCount() > 0)
        deleteNode(topLevelItem(topLevelItemCount() - 1));
}

QTreeWidgetItem* TTreeView::nodeById(int id) const
{
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : found->second;
}

QTreeWidgetItem* TTreeView::nodeAt(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= nodeCount())
        return nullptr;
    int i = 0;
    // A linear pre-order walk over all nodes, expanded or not; index 0 is the first top-level
    // node.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, ++i)
        if (i == absoluteIndex)
            return *it;
    return nullptr;
}

int TTreeView::idOf(const QTreeWidgetItem* node) const
{
    // 0 for null, or for an item that is not a TreeNodeItem.
    const auto* n = dynamic_cast<const TreeNodeItem*>(node);
    return n ? n->id() : 0;
}

int TTreeView::absoluteIndex(const QTreeWidgetItem* node) const
{
    if (!node)
        return -1;
    int i = 0;
    // The pre-order position: for A with children A1 and A2, followed by B, the indexes are A 0,
    // A1 1, A2 2, B 3.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it, ++i)
        if (*it == node)
            return i;
    return -1;
}

QTreeWidgetItem* TTreeView::parentOrRoot(QTreeWidgetItem* node) const
{
    return node && node->parent() ? node->parent() : invisibleRootItem();
}

void TTreeView::sortChildren(QTreeWidgetItem* node, bool recurse)
{
    QTreeWidgetItem* root = node ? node : invisibleRootItem();
    // Taking and re-adding children raises no widget signals.
    const QSignalBlocker quiet(this);
    // The handlers hear of each comparison once the order is settled (they cannot change it), by
    // the nodes' places before the sort.
    const bool tell = handlesEvent(this, "OnCompare");
    // Pre-sort indexes let handlers hear each comparison in terms of where the nodes stood before.
    std::map<const QTreeWidgetItem*, int> placeBefore;
    if (tell)
        for (int i = 0; i < root->childCount(); ++i)
            placeBefore[root->child(i)] = absoluteIndex(root->child(i));
    std::vector<std::pair<int, int>> compared;
    QList<QTreeWidgetItem*> children;
    // currentChanged is a virtual call, not a signal, so the blocker does not silence it; this
    // flag keeps it from raising OnChanging while the children are out.
    m_sorting = true;
    children = root->takeChildren();
    // Case-insensitive text order; stable_sort keeps nodes with equal text in their previous
    // order.
    std::stable_sort(children.begin(), children.end(), [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        if (tell)
            compared.emplace_back(placeBefore[a], placeBefore[b]);
        return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0;
    });
    root->addChildren(children);
    m_sorting = false;
    const QPointer<TTreeView> self(this);
    // Ids are captured before any handler runs, so the recursion below skips nodes that handlers
    // freed.
    std::vector<int> ids;
    for (QTreeWidgetItem* child : children)
        ids.push_back(idOf(child));
    for (const auto& [a, b] : compared) {
        if (!self)
            return;
        // Handlers get the two pre-sort indexes and a third argument of 0.
        raiseEvent(this, "OnCompare", { ql::Variant::fromInt(a), ql::Variant::fromInt(b), ql::Variant::fromInt(0) });
    }
    // Sorting descends through every child that is still registered, by id.
    if (recurse)
        for (const int id : ids)
            if (QTreeWidgetItem* child = self ? nodeById(id) : nullptr)
                sortChildren(child, true);
}

void TTreeView::expandNode(QTreeWidgetItem* node, bool recurse)
{
    // Handlers of OnExpanding may free nodes or the view: each step looks them up again.
    const QPointer<TTreeView> self(this);
    const int id = idOf(node);
    // OnExpanding is raised only when the node has children and is collapsed.
    if (node->childCount() > 0 && !node->isExpanded()) {
        raiseNodeEvent("OnExpanding", node);
        if (!self || nodeById(id) != node)
            return;
        // setExpanded emits itemExpanded, which raises OnExpanded through the constructor's
        // connection.
        node->setExpanded(true);
    }
    if (!recurse)
        return;
    // Children are snapshot by id, since each expansion may run handlers that free nodes.
    std::vector<int> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.push_back(idOf(node->child(i)));
    for (const int child : children)
        if (QTreeWidgetItem* c = self ? nodeById(child) : nullptr)
            expandNode(c, true);
}

void TTreeView::collapseNode(QTreeWidgetItem* node, bool recurse)
{
    const QPointer<TTreeView> self(this);
    const int id = idOf(node);
    // Children collapse first, deepest first, so the node's own OnCollapsing comes last.
    if (recurse) {
        std::vector<int> children;
        for (int i = 0; i < node->childCount(); ++i)
            children.push_back(idOf(node->child(i)));
        for (const int child : children)
            if (QTreeWidgetItem* c = self ? nodeById(child) : nullptr)
                collapseNode(c, true);
        // The children's handlers may have freed this node or the view.
        if (!self || nodeById(id) != node)
            return;
    }
    if (node->isExpanded()) {
        raiseNodeEvent("OnCollapsing", node);
        // An OnCollapsing handler may have freed the node or the view, so it is looked up again
        // first.
        if (self && nodeById(id) == node)
            node->setExpanded(false);
    }
}

QStringList TTreeView::toLines() const
{
    QStringList lines;
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        // One tab per ancestor: a child of a top-level node is written as a tab followed by its
        // text.
        lines << QString(depth, QLatin1Char('\t')) + (*it)->text(0);
    }
    return lines;
}

void TTreeView::fromLines(const QStringList& lines)
{
    // Existing nodes go through clearNodes, so their OnDeletion handlers run.
    clearNodes();
    // The last node of each level; a line deeper than one below its predecessor hangs there.
    std::vector<QTreeWidgetItem*> path;
    for (const QString& line : lines) {
        // Blank or whitespace-only lines make no node.
        if (line.trimmed().isEmpty())
            continue;
        int depth = 0;
        // Each leading tab or space counts as one level.
        while (depth < line.size() && (line[depth] == QLatin1Char('\t') || line[depth] == QLatin1Char(' ')))
            ++depth;
        // A line can sit at most one level below the previous one. After "A", a line with three
        // tabs gets depth 1 and becomes A's child.
        depth = std::min<int>(depth, int(path.size()));
        // Cuts the path back to the ancestors of the new node.
        path.resize(size_t(depth));
        QTreeWidgetItem* parent = path.empty() ? nullptr : path.back();
        // INT32_MAX appends the node after its siblings.
        const int id = addNode(parent, INT32_MAX, line.mid(depth));
        path.push_back(nodeById(id));
    }
}

// ---- nodes as scripts reach them ----

const ClassInfo& TTreeNodes::scriptClass() const
{
    return *findClassInfo("TTreeNodes");
}

TTreeView& TTreeNodes::view() const
{
    // Throws to the calling script when the view has been destroyed.
    if (!m_view)
        throw std::runtime_error("The tree view is gone");
    return *m_view;
}

const ClassInfo& TTreeNode::scriptClass() const
{
    return *findClassInfo("TTreeNode");
}

TTreeView& TTreeNode::view() const
{
    if (!m_view)
        throw std::runtime_error("The tree view is gone");
    return *m_view;
}

QTreeWidgetItem& TTreeNode::item() const
{
    // Looks the node up by id on each access, so a freed node throws instead of being used.
    QTreeWidgetItem* node = view().nodeById(m_id);
    if (!node)
        throw std::runtime_error("The tree node is gone");
    return *node;
}

TTreeNodes& treeNodes(TTreeView& view)
{
    // Returns the TTreeNodes kept for this view under the name Items; the lambda builds one when
    // it is needed.
    return componentPart<TTreeNodes>(&view, "Items", [&view] { return new TTreeNodes(&view); });
}

void declareTreeViewClasses()
{
    declareClassInfo("TTreeNodes", "TPersistent", Binding::Persistent);
    declareClassInfo("TTreeNode", "TPersistent", Binding::Persistent);
    declareClassInfo("TCustomTreeView", "TWinControl", Binding::QObject);
    ClassInfo& tree = declareClassInfo("TTreeView", "TCustomTreeView", Binding::QObject, &TTreeView::staticMetaObject);
    tree.createComponent = [](QObject*) -> QObject* { return new TTreeView; };

    using T = TTreeView;
    ClassInfo own;
    ClassBuilder<T> b(own);
    // Several properties here only store a value. Indent clamps negative values to 0, and
    // MultiSelect maps to extended selection.
    b.stored("AutoExpand", tBoolean())
        .stored("ChangeDelay", tInteger())
        .stored("HotTrack", tBoolean())
        .stored("Images", classType("TCustomImageList"))
        .integer("Indent", [](T& t) { return t.indentation(); }, [](T& t, int v) { t.setIndentation(std::max(v, 0)); })
        .boolean("MultiSelect", [](T& t) { return t.selectionMode() != QAbstractItemView::SingleSelection; },
            [](T& t, bool v) {
                t.setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
            })
        .stored("MultiSelectStyle",
            setType("TMultiSelectStyle",
                enumType("TMultiSelectStyleType", { "msControlSelect", "msShiftSelect", "msVisibleOnly", "msSiblingOnly" })),
            PropValue::ofOrd(1))
        .boolean("ReadOnly", [](T& t) { return t.editTriggers() == QAbstractItemView::NoEditTriggers; },
            [](T& t, bool v) {
                // Editable nodes open on a click on an already selected node or on the edit key.
                t.setEditTriggers(v ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
            })
        .stored("RightClickSelect", tBoolean())
        .stored("RowSelect", tBoolean())
        .boolean("ShowButtons", [](T& t) { return t.itemsExpandable(); }, [](T& t, bool v) { t.setItemsExpandable(v); })
        .stored("ShowLines", tBoolean(), PropValue::ofOrd(1))
        .boolean("ShowRoot", [](T& t) { return t.rootIsDecorated(); }, [](T& t, bool v) { t.setRootIsDecorated(v); })
        .add(storedWithEffect("SortType", enumType("TSortType", { "stNone", "stData", "stText", "stBoth" }), {},
            [](QWidget& w, const PropValue& v) {
                // Setting stText or stBoth sorts the whole tree once; stNone and stData leave the
                // current order.
                if (v.ord >= 2)
                    static_cast<T&>(w).sortChildren(nullptr, true);
            }))
        .stored("StateImages", classType("TCustomImageList"))
        .stored("ToolTips", tBoolean(), PropValue::ofOrd(1))
        .object("Items", "TTreeNodes", [](T& t) { return ObjectRef(&treeNodes(t)); });
    // Items is read-only from scripts: its property has a getter and no setter.
    publishInOrder(tree,
        "Align Anchors AutoExpand BevelEdges BevelInner BevelOuter BevelKind BevelWidth BiDiMode BorderStyle "
        "BorderWidth ChangeDelay Color Ctl3D Constraints DragKind DragCursor DragMode Enabled Font HideSelection "
        "HotTrack Images Indent MultiSelect MultiSelectStyle ParentBiDiMode ParentColor ParentCtl3D ParentFont "
        "ParentShowHint PopupMenu ReadOnly RightClickSelect RowSelect ShowButtons ShowHint ShowLines ShowRoot "
        "SortType StateImages TabOrder TabStop=True ToolTips Visible "
        "OnAddition:TTVExpandedEvent OnAdvancedCustomDraw:TTVAdvancedCustomDrawEvent "
        "OnAdvancedCustomDrawItem:TTVAdvancedCustomDrawItemEvent OnChange:TTVChangedEvent "
        "OnChanging:TTVChangingEvent OnClick OnCollapsed:TTVExpandedEvent OnCollapsing:TTVCollapsingEvent "
        "OnCompare:TTVCompareEvent OnContextPopup OnCreateNodeClass:TTVCreateNodeClassEvent "
        "OnCustomDraw:TTVCustomDrawEvent OnCustomDrawItem:TTVCustomDrawItemEvent OnDblClick "
        "OnDeletion:TTVExpandedEvent OnDragDrop OnDragOver OnEdited:TTVEditedEvent OnEditing:TTVEditingEvent "
        "OnEndDock OnEndDrag OnEnter OnExit OnExpanding:TTVExpandingEvent OnExpanded:TTVExpandedEvent "
        "OnGetImageIndex:TTVExpandedEvent OnGetSelectedIndex:TTVExpandedEvent OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag Items",
        &own);
}

} // namespace ql::comp
