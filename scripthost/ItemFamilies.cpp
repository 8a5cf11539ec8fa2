/*
 * Holds the dispatcher's method tables for tree views, list views and status bars and for the
 * items, columns and panels they hold. Each family is a function-local static map built on first
 * use, from lowercase method name to a Method made by on<T>, which rejects an object of another
 * class before the lambda runs. itemFamilyOf hands out one of these tables by the exact lowercase
 * class name. Tree methods turn node arguments into items through argNode and report nodes through
 * indexResult. List methods work with positions among the view's top-level items.
 */
#include "ItemFamilies.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"
#include "ListView.h"
#include "PropAccess.h"
#include "StatusBar.h"
#include "Strings.h"
#include "TreeView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>
#include <map>

namespace ql::dispatch {

namespace {

using comp::ObjectRef;
using comp::TListView;
using comp::TTreeView;

// ---- shared ----

// A rectangle as "left,top,right,bottom" (right and bottom exclusive), in the control's client
// coordinates.
ScriptValue rectText(const QRect& r)
{
    // QRect::right() is left + width - 1, so right and bottom are rebuilt from the width and
    // height to make them exclusive: left 10 and width 20 give a right of 30.
    return ScriptValue::text(std::to_string(r.left()) + "," + std::to_string(r.top()) + ","
        + std::to_string(r.left() + r.width()) + "," + std::to_string(r.top() + r.height()));
}

QRect itemRectIn(QTreeWidget& view, QTreeWidgetItem& item)
{
    // visualItemRect is in viewport coordinates. Shifting it by the viewport's place inside the
    // view, for example below a header row, gives a rectangle in the view's own coordinates.
    return view.visualItemRect(&item).translated(view.viewport()->geometry().topLeft());
}

// The in-place editor open in the view: a shown child of its viewport; nullptr when none.
QWidget* openEditor(QAbstractItemView& view)
{
    // Only direct children of the viewport are searched and the first visible one is taken.
    // isVisibleTo(&view) judges visibility relative to the view, so the answer holds even while
    // the view itself is hidden.
    for (QWidget* child : view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&view))
            return child;
    return nullptr;
}

bool editorOpen(QAbstractItemView& view)
{
    return openEditor(view) != nullptr;
}

// Ends an in-place edit as the user would: Enter keeps the text, Escape drops it.
void endEditing(QAbstractItemView& view, bool cancel)
{
    QWidget* editor = openEditor(view);
    if (!editor)
        return;
    // sendEvent delivers the key synchronously, so the edit has ended, kept or dropped, when this
    // returns. No editor means nothing is sent.
    QKeyEvent key(QEvent::KeyPress, cancel ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &key);
}

QPoint viewportPoint(QAbstractScrollArea& view, Args& a)
{
    // Elements 1 and 2 are a point in the view's coordinates. It is mapped into the viewport,
    // whose coordinates itemAt expects.
    const QPoint at(argInt(a, 1), argInt(a, 2));
    return view.viewport()->mapFrom(&view, at);
}

// ---- tree views ----

// Node arguments: an identity of a live node of this tree; 0 is none.
QTreeWidgetItem* argNode(TTreeView& view, Args& a, size_t i)
{
    // An identity of 0 gives nullptr without a lookup; any other number must name a live node of
    // this view or the call ends with ArgumentError.
    const int id = argInt(a, i);
    if (id == 0)
        return nullptr;
    QTreeWidgetItem* node = view.nodeById(id);
    if (!node)
        throw ArgumentError("No such node");
    return node;
}

QTreeWidgetItem& requiredNode(TTreeView& view, Args& a, size_t i)
{
    // Unlike argNode, 0 is refused here too, for methods that need a real node.
    QTreeWidgetItem* node = argNode(view, a, i);
    if (!node)
        throw ArgumentError("No node");
    return *node;
}

ScriptValue indexResult(TTreeView& view, const QTreeWidgetItem* node)
{
    return ScriptValue::integer(view.absoluteIndex(node));
}

QTreeWidgetItem* siblingAt(QTreeWidgetItem* parent, int index)
{
    // Any index outside 0..childCount-1 gives nullptr, so navigation past either end reports none.
    // parent must not be null; callers pass parentOrRoot or a node.
    return index >= 0 && index < parent->childCount() ? parent->child(index) : nullptr;
}

// Where a node goes relative to another: 0 add (last sibling), 1 add first, 2 add child (last),
// 3 add child first, 4 insert (before it). Gives the parent (none: top level) and the index.
std::pair<QTreeWidgetItem*, int> placeFor(TTreeView& view, QTreeWidgetItem* relative, int mode)
{
    // INT_MAX stands for the end of the parent's children; moveNode clamps it. With no relative,
    // modes 0 to 4 all place at the top level. Mode 4 before the third child of P gives {P, 2}, so
    // the new node takes index 2 and the old one moves to 3.
    QTreeWidgetItem* root = view.invisibleRootItem();
    switch (mode) {
    case 0:
    case 1: {
        QTreeWidgetItem* parent = relative ? view.parentOrRoot(relative) : root;
        // The invisible root is turned into nullptr because callers take a null parent as the top
        // level.
        return { parent == root ? nullptr : parent, mode == 0 ? INT_MAX : 0 };
    }
    case 2:
    case 3:
        return { relative, mode == 2 ? INT_MAX : 0 };
    case 4: {
        if (!relative)
            return { nullptr, INT_MAX };
        QTreeWidgetItem* parent = view.parentOrRoot(relative);
        return { parent == root ? nullptr : parent, parent->indexOfChild(relative) };
    }
    default:
        throw ArgumentError("Unknown mode");
    }
}

ScriptValue addNodeAt(TTreeView& view, QTreeWidgetItem* relative, int mode, const QString& text)
{
    // The result is the identity addNode gives for the new node, the number later node arguments
    // take.
    const auto [parent, index] = placeFor(view, relative, mode);
    return ScriptValue::integer(view.addNode(parent, index, text));
}

const Family& treeNodes()
{
    using N = comp::TTreeNodes;
    // One method per mode; a 0 in element 1 means no relative node, which placeFor maps to the top
    // level.
    auto adder = [](int mode) {
        return on<N>([mode](N& n, Args& a) {
            TTreeView& v = n.view();
            QTreeWidgetItem* relative = argNode(v, a, 1);
            return addNodeAt(v, relative, mode, argText(a, 2));
        });
    };
    static const Family table = {
        { "add", adder(0) },
        { "addfirst", adder(1) },
        { "addchild", adder(2) },
        { "addchildfirst", adder(3) },
        { "insert", adder(4) },
        { "alphasort", on<N>([](N& n, Args& a) {
             // nullptr sorts the top-level nodes. The method always reports true.
             n.view().sortChildren(nullptr, argBool(a, 1));
             return ScriptValue::boolean(true);
         }) },
        { "beginupdate", on<N>([](N& n, Args&) { n.view().setUpdatesEnabled(false); }) },
        { "endupdate", on<N>([](N& n, Args&) { n.view().setUpdatesEnabled(true); }) },
        { "clear", on<N>([](N& n, Args&) { n.view().clearNodes(); }) },
        { "delete", on<N>([](N& n, Args& a) {
             TTreeView& v = n.view();
             // The node is resolved first, so an unknown or 0 identity raises before anything is
             // deleted.
             v.deleteNode(&requiredNode(v, a, 1));
         }) },
        { "getfirstnode", on<N>([](N& n, Args&) { return indexResult(n.view(), n.view().topLevelItem(0)); }) },
    };
    return table;
}

QTreeWidgetItem* nextInOrder(TTreeView&, QTreeWidgetItem& node)
{
    // The iterator walks the whole tree in preorder, collapsed branches included. Stepping past
    // the last node yields nullptr. The unused view parameter lets this function fit navigation's
    // step type.
    QTreeWidgetItemIterator it(&node);
    ++it;
    return *it;
}

QTreeWidgetItem* previousInOrder(QTreeWidgetItem& node)
{
    // Stepping back from the tree's first node yields nullptr.
    QTreeWidgetItemIterator it(&node);
    --it;
    return *it;
}

void moveNode(TTreeView& view, QTreeWidgetItem& node, QTreeWidgetItem* destination, int mode)
{
    // The walk starts at the destination itself, so moving a node relative to itself or to any of
    // its descendants is refused before the tree changes.
    for (QTreeWidgetItem* p = destination; p; p = p->parent())
        if (p == &node)
            throw ArgumentError("A node cannot move under itself");
    QTreeWidgetItem* from = view.parentOrRoot(&node);
    // The view's signals stay blocked until the function returns, so handlers connected to them do
    // not run while the node is out of the tree.
    const QSignalBlocker quiet(&view);
    // The node is taken out before placeFor runs, so mode 4 counts indexes without it. Moving
    // child 0 before child 2 of the same parent finds child 2 at index 1 and inserts there,
    // directly before it.
    from->takeChild(from->indexOfChild(&node));
    const auto [parent, index] = placeFor(view, destination, mode);
    QTreeWidgetItem* to = parent ? parent : view.invisibleRootItem();
    // The clamp turns INT_MAX into the current end of the children.
    to->insertChild(std::clamp(index, 0, to->childCount()), &node);
}

const Family& treeNode()
{
    using N = comp::TTreeNode;
    // step is a plain function pointer, so only non-capturing lambdas and free functions such as
    // nextInOrder can be passed.
    auto navigation = [](QTreeWidgetItem* (*step)(TTreeView&, QTreeWidgetItem&)) {
        return on<N>([step](N& n, Args&) { return indexResult(n.view(), step(n.view(), n.item())); });
    };
    static const Family table = {
        { "alphasort", on<N>([](N& n, Args& a) {
             n.view().sortChildren(&n.item(), argBool(a, 1));
             return ScriptValue::boolean(true);
         }) },
        { "collapse", on<N>([](N& n, Args& a) { n.view().collapseNode(&n.item(), argBool(a, 1)); }) },
        { "expand", on<N>([](N& n, Args& a) { n.view().expandNode(&n.item(), argBool(a, 1)); }) },
        { "delete", on<N>([](N& n, Args&) { n.view().deleteNode(&n.item()); }) },
        { "deletechildren", on<N>([](N& n, Args&) { n.view().deleteChildren(&n.item()); }) },
        { "displayrect", on<N>([](N& n, Args& a) {
             // Element 1 is converted only so that a call without it fails; its value does not
             // change the rectangle.
             argBool(a, 1);
             return rectText(itemRectIn(n.view(), n.item()));
         }) },
        { "edittext", on<N>([](N& n, Args&) {
             TTreeView& v = n.view();
             // With no edit trigger set, no editor is opened and the script gets false.
             if (v.editTriggers() == QAbstractItemView::NoEditTriggers)
                 return ScriptValue::boolean(false);
             v.editItem(&n.item());
             return ScriptValue::boolean(true);
         }) },
        { "endedit", on<N>([](N& n, Args& a) {
             n.item();
             endEditing(n.view(), argBool(a, 1));
         }) },
        { "getfirstchild", navigation([](TTreeView&, QTreeWidgetItem& i) { return i.child(0); }) },
        { "getlastchild", navigation([](TTreeView&, QTreeWidgetItem& i) { return i.child(i.childCount() - 1); }) },
        { "getnext", navigation(nextInOrder) },
        { "getprev", navigation([](TTreeView&, QTreeWidgetItem& i) { return previousInOrder(i); }) },
        { "getnextsibling", navigation([](TTreeView& v, QTreeWidgetItem& i) {
             QTreeWidgetItem* parent = v.parentOrRoot(&i);
             // parentOrRoot makes top-level nodes siblings under the invisible root.
             return siblingAt(parent, parent->indexOfChild(&i) + 1);
         }) },
        { "getprevsibling", navigation([](TTreeView& v, QTreeWidgetItem& i) {
             QTreeWidgetItem* parent = v.parentOrRoot(&i);
             return siblingAt(parent, parent->indexOfChild(&i) - 1);
         }) },
        { "getnextvisible", navigation([](TTreeView& v, QTreeWidgetItem& i) { return v.itemBelow(&i); }) },
        { "getprevvisible", navigation([](TTreeView& v, QTreeWidgetItem& i) { return v.itemAbove(&i); }) },
        { "getnextchild", on<N>([](N& n, Args& a) {
             TTreeView& v = n.view();
             QTreeWidgetItem& child = requiredNode(v, a, 1);
             QTreeWidgetItem& self = n.item();
             // A node that is not a direct child of this one gives -1 here, which yields none
             // rather than a sibling.
             const int at = self.indexOfChild(&child);
             return indexResult(v, at < 0 ? nullptr : siblingAt(&self, at + 1));
         }) },
        { "getprevchild", on<N>([](N& n, Args& a) {
             TTreeView& v = n.view();
             QTreeWidgetItem& child = requiredNode(v, a, 1);
             QTreeWidgetItem& self = n.item();
             const int at = self.indexOfChild(&child);
             return indexResult(v, at < 0 ? nullptr : siblingAt(&self, at - 1));
         }) },
        { "hasasparent", on<N>([](N& n, Args& a) {
             // A 0 argument answers true. The walk starts at the parent, so the node is not its
             // own parent, and a top-level node has no parent to match.
             QTreeWidgetItem* other = argNode(n.view(), a, 1);
             if (!other)
                 return ScriptValue::boolean(true);
             for (QTreeWidgetItem* p = n.item().parent(); p; p = p->parent())
                 if (p == other)
                     return ScriptValue::boolean(true);
             return ScriptValue::boolean(false);
         }) },
        // The window that shows the node's tree: the platform's window of its form (0 while the
        // form has none).
        { "gethandle", on<N>([](N& n, Args&) {
             n.item();
             // The platform window id is cut to 32 unsigned bits and then widened, so the script
             // always gets a non-negative number.
             return ScriptValue::integer(int64_t(quint32(n.view().effectiveWinId())));
         }) },
        { "indexof", on<N>([](N& n, Args& a) {
             QTreeWidgetItem& child = requiredNode(n.view(), a, 1);
             return ScriptValue::integer(n.item().indexOfChild(&child));
         }) },
        { "makevisible", on<N>([](N& n, Args&) {
             QTreeWidgetItem& self = n.item();
             // Every ancestor is expanded first, so the node has a shown row before the view
             // scrolls to it.
             for (QTreeWidgetItem* p = self.parent(); p; p = p->parent())
                 p->setExpanded(true);
             n.view().scrollToItem(&self);
         }) },
        { "moveto", on<N>([](N& n, Args& a) {
             TTreeView& v = n.view();
             QTreeWidgetItem* destination = argNode(v, a, 1);
             // A 0 destination is allowed: placeFor then puts the node at the top level for every
             // mode.
             const int mode = argInt(a, 2);
             moveNode(v, n.item(), destination, mode);
         }) },
        { "isfirstnode", on<N>([](N& n, Args&) {
             QTreeWidgetItem& self = n.item();
             // Only the top-level node at index 0 counts as first.
             return ScriptValue::boolean(!self.parent() && n.view().indexOfTopLevelItem(&self) == 0);
         }) },
    };
    return table;
}

// The node to select when the selected node goes: its next sibling, else its previous one, else
// its parent.
QTreeWidgetItem* nextToSelect(TTreeView& v)
{
    // For children A, B, C with B selected this gives C; with C selected, B. For an only child it
    // gives the parent, and for an only top-level node nullptr.
    QTreeWidgetItem* current = v.currentItem();
    if (!current)
        return nullptr;
    QTreeWidgetItem* parent = v.parentOrRoot(current);
    const int at = parent->indexOfChild(current);
    if (QTreeWidgetItem* next = siblingAt(parent, at + 1))
        return next;
    if (QTreeWidgetItem* previous = siblingAt(parent, at - 1))
        return previous;
    return current->parent();
}

const Family& treeViews()
{
    using T = TTreeView;
    static const Family table = {
        { "alphasort", on<T>([](T& t, Args& a) {
             t.sortChildren(nullptr, argBool(a, 1));
             return ScriptValue::boolean(true);
         }) },
        { "fullcollapse", on<T>([](T& t, Args&) {
             // collapseNode may run handlers that free the view; the guard stops the loop then,
             // and the count is re-read on each pass.
             const QPointer<T> view(&t);
             for (int i = 0; view && i < t.topLevelItemCount(); ++i)
                 t.collapseNode(t.topLevelItem(i), true);
         }) },
        { "fullexpand", on<T>([](T& t, Args&) {
             const QPointer<T> view(&t);
             for (int i = 0; view && i < t.topLevelItemCount(); ++i)
                 t.expandNode(t.topLevelItem(i), true);
         }) },
        { "getnodeat", on<T>([](T& t, Args& a) { return indexResult(t, t.itemAt(viewportPoint(t, a))); }) },
        { "isediting", on<T>([](T& t, Args&) { return ScriptValue::boolean(editorOpen(t)); }) },
        { "loadfromfile", on<T>([](T& t, Args& a) {
             comp::TStringList lines;
             // A file that cannot be read raises before the tree is touched.
             if (!lines.LoadFromFile(argText(a, 1)))
                 throw ArgumentError("Cannot read the file");
             t.fromLines(lines.lines());
         }) },
        { "savetofile", on<T>([](T& t, Args& a) {
             comp::TStringList lines;
             // The tree is read into the list first; a failed write raises and leaves the tree
             // unchanged.
             for (const QString& line : t.toLines())
                 lines.Add(line);
             if (!lines.SaveToFile(argText(a, 1)))
                 throw ArgumentError("Cannot write the file");
         }) },
        { "select", on<T>([](T& t, Args& a) {
             QTreeWidgetItem& node = requiredNode(t, a, 1);
             // The old selection is cleared first and the node is both made current and selected,
             // so it ends as the only selected node in any selection mode.
             t.clearSelection();
             t.setCurrentItem(&node);
             node.setSelected(true);
         }) },
        { "deselect", on<T>([](T& t, Args& a) { requiredNode(t, a, 1).setSelected(false); }) },
        { "subselect", on<T>([](T& t, Args& a) {
             QTreeWidgetItem& node = requiredNode(t, a, 1);
             // Element 2 is read but does not change what happens: the node is only added to the
             // selection.
             argBool(a, 2);
             node.setSelected(true);
         }) },
        { "clearselection", on<T>([](T& t, Args& a) {
             // The current item is kept before clearing so that, when asked, it alone is selected
             // again.
             const bool keepPrimary = argBool(a, 1);
             QTreeWidgetItem* primary = t.currentItem();
             t.clearSelection();
             if (keepPrimary && primary)
                 primary->setSelected(true);
         }) },
        // The list gets the absolute indexes of the selected nodes; the result is the primary one.
        { "getselections", on<T>([](T& t, Args& a) {
             auto* list = argObject(a, 1).as<comp::TStrings>();
             if (!list)
                 throw ArgumentError("Not a list");
             list->Clear();
             // The list is cleared first, then filled with the selected nodes in preorder, each as
             // its absolute index.
             for (QTreeWidgetItemIterator it(&t, QTreeWidgetItemIterator::Selected); *it; ++it)
                 list->Add(QString::number(t.absoluteIndex(*it)));
             QTreeWidgetItem* primary = t.currentItem();
             // When the current node is not selected, the first entry of selectedItems is
             // reported, or none when nothing is selected.
             if (!primary || !primary->isSelected()) {
                 const QList<QTreeWidgetItem*> selected = t.selectedItems();
                 primary = selected.isEmpty() ? nullptr : selected.front();
             }
             return indexResult(t, primary);
         }) },
        { "findnexttoselect", on<T>([](T& t, Args&) { return indexResult(t, nextToSelect(t)); }) },
    };
    return table;
}

// ---- list views ----

QTreeWidgetItem& listItem(TListView& view, int index)
{
    QTreeWidgetItem* item = view.itemAtIndex(index);
    if (!item)
        throw ArgumentError("List index out of bounds");
    return *item;
}

// The first item from start on (after it, unless inclusive) whose caption is the text (or begins
// with it), without regard to case; round to the top when wrap. -1 for none.
int findCaption(TListView& view, int start, const QString& text, bool partial, bool inclusive, bool wrap)
{
    // With count 5, start 3, not inclusive and no wrap, first is 4 and one step checks only item
    // 4. With wrap, five steps check 4, 0, 1, 2, 3, so the start item comes last. A start of -1
    // with inclusive begins at 0.
    const int count = view.itemCount();
    if (count == 0)
        return -1;
    int first = inclusive ? start : start + 1;
    first = std::max(first, 0);
    // Without wrap, a first index at or beyond count gives no steps and -1.
    const int steps = wrap ? count : std::max(0, count - first);
    for (int k = 0; k < steps; ++k) {
        const int i = (first + k) % count;
        const QString caption = view.topLevelItem(i)->text(0);
        const bool match = partial ? caption.startsWith(text, Qt::CaseInsensitive)
                                   : caption.compare(text, Qt::CaseInsensitive) == 0;
        if (match)
            return i;
    }
    return -1;
}

ScriptValue itemIndexOrNothing(int index)
{
    // A negative index raises, so the script gets no result rather than -1.
    if (index < 0)
        throw ArgumentError("No item");
    return ScriptValue::integer(index);
}

// The item at a client point, else the one whose row (or place) is nearest to it.
int nearestItem(TListView& view, const QPoint& at)
{
    if (QTreeWidgetItem* hit = view.itemAtClient(at))
        return view.indexOfTopLevelItem(hit);
    int best = -1;
    int bestDistance = INT_MAX;
    for (int i = 0; i < view.itemCount(); ++i) {
        const QRect r = view.itemClientRect(view.topLevelItem(i));
        // The distance is horizontal plus vertical distance to the rectangle's edges, 0 inside it.
        // Ties keep the earlier item, and an empty view gives -1.
        const int dy = at.y() < r.top() ? r.top() - at.y() : at.y() > r.bottom() ? at.y() - r.bottom() : 0;
        const int dx = at.x() < r.left() ? r.left() - at.x() : at.x() > r.right() ? at.x() - r.right() : 0;
        if (dx + dy < bestDistance) {
            best = i;
            bestDistance = dx + dy;
        }
    }
    return best;
}

const Family& listViews()
{
    using L = TListView;
    static const Family table = {
        { "additem", on<L>([](L& l, Args& a) { l.insertItem(l.itemCount(), argText(a, 1)); }) },
        { "alphasort", on<L>([](L& l, Args&) {
             l.sortByCaption();
             return ScriptValue::boolean(true);
         }) },
        { "arrange", on<L>([](L&, Args& a) { argInt(a, 1); }) },
        { "clear", on<L>([](L& l, Args&) { l.clearItems(); }) },
        { "clearselection", on<L>([](L& l, Args&) { l.clearSelection(); }) },
        { "deleteselected", on<L>([](L& l, Args&) {
             // A handler of OnDeletion may free the view.
             const QPointer<L> view(&l);
             // Deleting from the end keeps the indexes still to be visited valid. The count is
             // checked again because a deletion handler may remove other items.
             for (int i = l.itemCount() - 1; view && i >= 0; --i)
                 if (i < l.itemCount() && l.topLevelItem(i)->isSelected())
                     l.deleteItem(i);
         }) },
        { "findcaption", on<L>([](L& l, Args& a) {
             const int start = argInt(a, 1);
             const QString text = argText(a, 2);
             const bool partial = argBool(a, 3), inclusive = argBool(a, 4), wrap = argBool(a, 5);
             const QPointer<L> view(&l);
             // findingCaption may run script handlers; the guard ends the call when the view has
             // been freed by them.
             l.findingCaption(start, text);
             if (!view)
                 throw ArgumentError("The list view is gone");
             return itemIndexOrNothing(findCaption(l, start, text, partial, inclusive, wrap));
         }) },
        { "getitemat", on<L>([](L& l, Args& a) {
             QTreeWidgetItem* hit = l.itemAtClient(QPoint(argInt(a, 1), argInt(a, 2)));
             return itemIndexOrNothing(hit ? l.indexOfTopLevelItem(hit) : -1);
         }) },
        { "getnearestitem", on<L>([](L& l, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             // Element 3 is read but does not affect the search.
             argInt(a, 3);
             return itemIndexOrNothing(nearestItem(l, at));
         }) },
        // Typing to search is the platform's own; no search text is kept.
        { "getsearchstring", on<L>([](L&, Args&) { return ScriptValue::text(std::string()); }) },
        { "isediting", on<L>([](L& l, Args&) { return ScriptValue::boolean(editorOpen(l)); }) },
        { "selectall", on<L>([](L& l, Args&) {
             // In single selection selectAll is not called, so the selection stays as it is.
             if (l.selectionMode() != QAbstractItemView::SingleSelection)
                 l.selectAll();
         }) },
        { "scroll", on<L>([](L& l, Args& a) {
             const int dx = argInt(a, 1), dy = argInt(a, 2);
             // setValue clamps to the scroll bar's range, so a large dx or dy stops at the end.
             l.horizontalScrollBar()->setValue(l.horizontalScrollBar()->value() + dx);
             l.verticalScrollBar()->setValue(l.verticalScrollBar()->value() + dy);
         }) },
        { "stringwidth", on<L>([](L& l, Args& a) { return ScriptValue::integer(l.fontMetrics().horizontalAdvance(argText(a, 1))); }) },
        { "updateitems", on<L>([](L& l, Args& a) {
             argInt(a, 1);
             argInt(a, 2);
             l.viewport()->update();
         }) },
    };
    return table;
}

const Family& listItemsFamily()
{
    using I = comp::TListItems;
    static const Family table = {
        { "add", on<I>([](I& i, Args&) { return ScriptValue::integer(i.view().insertItem(i.view().itemCount())); }) },
        // A copy of the given item (none: an empty one) at index; below 0 at the end.
        { "additem", on<I>([](I& i, Args& a) {
             const ObjectRef source = argObject(a, 1);
             int index = argInt(a, 2);
             TListView& v = i.view();
             // An index outside 0..count, such as 7 in a view of four items, appends at 4.
             if (index < 0 || index > v.itemCount())
                 index = v.itemCount();
             QString caption;
             QStringList subItems;
             // A source that is not a list item, or none, gives an empty caption and no sub-items.
             if (const auto* from = source.as<comp::TListItem>()) {
                 caption = from->item().text(0);
                 subItems = from->view().subItems(&from->item());
             }
             const QPointer<TListView> alive(&v);
             // at is looked up again instead of keeping a pointer, so sub-items go only to an item
             // that still exists.
             const int at = v.insertItem(index, caption);
             // A handler of OnInsert may have freed the item or the view.
             if (QTreeWidgetItem* added = alive ? v.itemAtIndex(at) : nullptr)
                 v.setSubItems(added, subItems);
             return ScriptValue::integer(at);
         }) },
        { "beginupdate", on<I>([](I& i, Args&) { i.view().setUpdatesEnabled(false); }) },
        { "endupdate", on<I>([](I& i, Args&) { i.view().setUpdatesEnabled(true); }) },
        { "clear", on<I>([](I& i, Args&) { i.view().clearItems(); }) },
        { "delete", on<I>([](I& i, Args& a) {
             const int index = argInt(a, 1);
             // listItem raises for an index outside the items before deleteItem runs.
             listItem(i.view(), index);
             i.view().deleteItem(index);
         }) },
        { "indexof", on<I>([](I& i, Args& a) {
             const auto* item = argObject(a, 1).as<comp::TListItem>();
             // A list item of another view, or an object that is not a list item, gives -1.
             if (!item || &item->view() != &i.view())
                 return ScriptValue::integer(-1);
             return ScriptValue::integer(item->index());
         }) },
        { "insert", on<I>([](I& i, Args& a) {
             const int index = argInt(a, 1);
             // Unlike delete, an index equal to the count is allowed and appends.
             if (index < 0 || index > i.view().itemCount())
                 throw ArgumentError("List index out of bounds");
             return ScriptValue::integer(i.view().insertItem(index));
         }) },
    };
    return table;
}

const Family& listItemFamily()
{
    using I = comp::TListItem;
    static const Family table = {
        { "canceledit", on<I>([](I& i, Args&) {
             i.item();
             endEditing(i.view(), true);
         }) },
        { "delete", on<I>([](I& i, Args&) { i.view().deleteItem(i.index()); }) },
        { "displayrect", on<I>([](I& i, Args& a) {
             argInt(a, 1);
             return rectText(i.view().itemClientRect(&i.item()));
         }) },
        { "editcaption", on<I>([](I& i, Args&) { return ScriptValue::boolean(i.view().editCaption(&i.item())); }) },
        { "getposition", on<I>([](I& i, Args&) {
             const QRect r = i.view().itemClientRect(&i.item());
             ScriptValue point = ScriptValue::array();
             point.append(ScriptValue::integer(r.left()));
             point.append(ScriptValue::integer(r.top()));
             return point;
         }) },
        { "makevisible", on<I>([](I& i, Args& a) {
             argBool(a, 1);
             i.view().scrollToItem(&i.item());
         }) },
        { "update", on<I>([](I& i, Args&) { i.item(); }) },
        // Only the icon styles place items freely; in the others an item stands in its row.
        { "setposition", on<I>([](I& i, Args& a) {
             const QPoint at(argInt(a, 1), argInt(a, 2));
             // Elements 1 and 2 are a point in the view's client coordinates.
             i.view().setItemPosition(&i.item(), at);
         }) },
        // No work areas exist.
        { "workarea", on<I>([](I& i, Args&) {
             i.item();
             return ScriptValue::integer(-1);
         }) },
    };
    return table;
}

const Family& listColumnsFamily()
{
    using C = comp::TListColumns;
    static const Family table = {
        { "add", on<C>([](C& c, Args&) { return ScriptValue::integer(c.view().addColumn()); }) },
        { "owner", on<C>([](C& c, Args&) { return ScriptValue::text(toAnsi(c.view().objectName())); }) },
    };
    return table;
}

// ---- status bars ----

bool rightToLeftPanel(comp::TStatusPanel& panel)
{
    // The answer is true only when the application lays out right to left and the panel's stored
    // BiDiMode equals bdRightToLeft. No stored values or no BiDiMode entry gives false.
    constexpr int64_t bdRightToLeft = 1;
    if (!QGuiApplication::isRightToLeft())
        return false;
    const comp::StoredValues* stored = comp::storedValuesOf(ObjectRef(&panel), false);
    if (!stored)
        return false;
    const auto found = stored->find("BiDiMode");
    return found != stored->end() && found->second.ord == bdRightToLeft;
}

const Family& statusPanels()
{
    using P = comp::TStatusPanels;
    static const Family table = {
        { "add", on<P>([](P& p, Args&) { return ScriptValue::integer(p.bar().insertPanel(p.bar().panelCount())); }) },
        { "additem", on<P>([](P& p, Args& a) {
             const ObjectRef source = argObject(a, 1);
             int index = argInt(a, 2);
             comp::TStatusBar& bar = p.bar();
             // An index outside 0..count appends, as additem of list items does.
             if (index < 0 || index > bar.panelCount())
                 index = bar.panelCount();
             const int at = bar.insertPanel(index);
             // Without a source, the new panel keeps the values insertPanel gave it.
             if (source)
                 bar.panel(at)->Assign(source);
             return ScriptValue::integer(at);
         }) },
        { "insert", on<P>([](P& p, Args& a) {
             const int index = argInt(a, 1);
             if (index < 0 || index > p.bar().panelCount())
                 throw ArgumentError("List index out of bounds");
             return ScriptValue::integer(p.bar().insertPanel(index));
         }) },
    };
    return table;
}

const Family& statusPanel()
{
    using P = comp::TStatusPanel;
    static const Family table = {
        { "parentbidimodechanged", on<P>([](P&, Args&) {}) },
        { "userighttoleftalignment", on<P>([](P& p, Args&) { return ScriptValue::boolean(rightToLeftPanel(p)); }) },
        { "userighttoleftreading", on<P>([](P& p, Args&) { return ScriptValue::boolean(rightToLeftPanel(p)); }) },
    };
    return table;
}

const Family& statusBars()
{
    // A status bar holds no child controls to mirror.
    static const Family table = {
        { "flipchildren", on<comp::TStatusBar>([](comp::TStatusBar&, Args& a) { argBool(a, 1); }) },
    };
    return table;
}

} // namespace

const Family* itemFamilyOf(std::string_view lowerClassName)
{
    // std::less<> lets find take the string_view without building a std::string. Only these exact
    // names match, so a class derived from one of them finds no family here.
    static const std::map<std::string, const Family*, std::less<>> families = {
        { "ttreeview", &treeViews() },
        { "ttreenodes", &treeNodes() },
        { "ttreenode", &treeNode() },
        { "tlistview", &listViews() },
        { "tlistitems", &listItemsFamily() },
        { "tlistitem", &listItemFamily() },
        { "tlistcolumns", &listColumnsFamily() },
        { "tstatuspanels", &statusPanels() },
        { "tstatuspanel", &statusPanel() },
        { "tstatusbar", &statusBars() },
    };
    const auto found = families.find(lowerClassName);
    return found == families.end() ? nullptr : found->second;
}

} // namespace ql::dispatch
