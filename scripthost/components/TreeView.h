#pragma once
// Tree views and their nodes. Scripts hold nodes only as numbers: an identity that the
// node-adding methods hand out (stable for the node's life, never reused) or an absolute index
// (the node's place when every node of the tree is counted from the top, from 0). Both are looked
// up in the view's table of live nodes on every use; a number that names no live node of the
// tree finds nothing, so a stale number can never reach a freed node.
#include "ObjectRef.h"

#include <QPointer>
#include <QTreeWidget>

#include <unordered_map>

namespace ql::comp {

class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);
    ~TTreeView() override;

    // A new node with that text under parent (none: top level) at position index among its
    // siblings (past the end: last); gives its identity.
    int addNode(QTreeWidgetItem* parent, int index, const QString& text);
    // Frees the node with its children, raising OnDeletion for each, children first.
    void deleteNode(QTreeWidgetItem* node);
    void deleteChildren(QTreeWidgetItem* node);
    void clearNodes();

    // nullptr when the number names no live node of this tree.
    QTreeWidgetItem* nodeById(int id) const;
    QTreeWidgetItem* nodeAt(int absoluteIndex) const;
    int idOf(const QTreeWidgetItem* node) const;
    // -1 for none.
    int absoluteIndex(const QTreeWidgetItem* node) const;
    int nodeCount() const { return int(m_nodes.size()); }

    // Sorts the children of node (none: the top level) by text, without regard to case.
    void sortChildren(QTreeWidgetItem* node, bool recurse);
    void expandNode(QTreeWidgetItem* node, bool recurse);
    void collapseNode(QTreeWidgetItem* node, bool recurse);
    // Siblings of node (parent's children or the top level).
    QTreeWidgetItem* parentOrRoot(QTreeWidgetItem* node) const;

    // The nodes as lines of text, each indented by one tab per level.
    QStringList toLines() const;
    void fromLines(const QStringList& lines);

protected:
    // The view's custom drawing: OnCustomDraw and OnAdvancedCustomDraw with the client
    // rectangle before the nodes are drawn (so the nodes stand over what a handler draws).
    void paintEvent(QPaintEvent* event) override;
    // OnChanging before the selected node changes, OnChange after it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // OnEditing when a node's text editor is about to open.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class TreeNodeItem;
    void forget(int id) { m_nodes.erase(id); }
    void raiseNodeEvent(const char* event, const QTreeWidgetItem* node);

    std::unordered_map<int, QTreeWidgetItem*> m_nodes;
    int m_nextId = 1;
    bool m_sorting = false;
};

// The node list of a tree view (its Items).
class TTreeNodes : public TPersistent {
public:
    explicit TTreeNodes(TTreeView* view)
        : m_view(view)
    {
    }
    const ClassInfo& scriptClass() const override;
    // Raises when the view is gone.
    TTreeView& view() const;

private:
    QPointer<TTreeView> m_view;
};

// One node as scripts reach it through a path: the view and the node's identity, looked up on
// every use.
class TTreeNode : public TPersistent {
public:
    TTreeNode(TTreeView* view, int id)
        : m_view(view)
        , m_id(id)
    {
    }
    const ClassInfo& scriptClass() const override;
    // Raise when the view or the node is gone.
    TTreeView& view() const;
    QTreeWidgetItem& item() const;

private:
    QPointer<TTreeView> m_view;
    int m_id;
};

// The view's node list, made on first use.
TTreeNodes& treeNodes(TTreeView& view);

void declareTreeViewClasses();

} // namespace ql::comp
