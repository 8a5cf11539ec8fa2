#pragma once
// List views: items with a caption and sub-item texts, shown under columns in the report style.
// Scripts reach items, their sub-items and the columns by index; the objects they get hold the
// view and the item's identity (or the column's index) and look the item up on every use, so an
// item freed meanwhile is found gone instead of being touched.
#include "ObjectRef.h"
#include "Strings.h"

#include <QPointer>
#include <QTreeWidget>

#include <vector>

class QListView;

namespace ql::comp {

struct ListColumnData {
    QString caption;
    int width = 50;
    int alignment = 0; // TAlignment ordinal
    bool autoSize = false;
    int imageIndex = -1;
    int maxWidth = 0;
    int minWidth = 0;
    int tag = 0;
};

class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    // ---- items ----
    int itemCount() const { return topLevelItemCount(); }
    // nullptr outside 0..count-1.
    QTreeWidgetItem* itemAtIndex(int index) const;
    QTreeWidgetItem* itemById(int id) const;
    int idOf(const QTreeWidgetItem* item) const;
    // A new empty item at index (clamped), raising OnInsert; its index.
    int insertItem(int index, const QString& caption = {});
    // Raises OnDeletion first.
    void deleteItem(int index);
    void clearItems();
    // Writes of the layer: they raise no OnEdited, which is for the user's edits.
    void setCaption(QTreeWidgetItem* item, const QString& text);
    QStringList subItems(const QTreeWidgetItem* item) const;
    void setSubItems(QTreeWidgetItem* item, const QStringList& texts);
    int imageIndex(const QTreeWidgetItem* item) const;
    void setImageIndex(QTreeWidgetItem* item, int value);
    int stateIndex(const QTreeWidgetItem* item) const;
    void setStateIndex(QTreeWidgetItem* item, int value);

    // ---- columns ----
    int columnTotal() const { return int(m_columns.size()); }
    // Raise std::out_of_range outside 0..count-1.
    const ListColumnData& column(int index) const;
    void setColumn(int index, const ListColumnData& data);
    int addColumn();

    int viewStyle() const { return m_viewStyle; }
    // vsReport shows the items in rows under the column headers; vsList in columns of small
    // images and captions, vsSmallIcon in rows of them, vsIcon as large images with the caption
    // below, side by side.
    void setViewStyle(int value);
    bool showColumnHeaders() const { return m_showHeaders; }
    void setShowColumnHeaders(bool value);

    // The view that shows the items in the current style.
    QAbstractItemView& shownView() const;
    // The item at a point of the control's client area, and an item's rectangle there.
    QTreeWidgetItem* itemAtClient(QPoint at) const;
    QRect itemClientRect(QTreeWidgetItem* item) const;
    // Where an item stands in the icon styles, which place items freely; in the others it stands
    // where its row puts it and cannot be moved.
    void setItemPosition(QTreeWidgetItem* item, QPoint at);

    // Opens the caption editor of an item in the shown view; false while the view is read-only.
    bool editCaption(QTreeWidgetItem* item);
    // Sorts the items by caption, without regard to case; the handlers then hear of each
    // comparison made (OnCompare with both items' places before the sort), which cannot change
    // the order.
    void sortByCaption();
    // A caption search in a list view whose data is the script's (OwnerData) asks its handlers
    // first: OnDataFind with the start index and the text.
    void findingCaption(int start, const QString& text);

protected:
    // The whole view's custom drawing (OnCustomDraw with the client rectangle) before the items;
    // an owner-data view also names the items it is about to draw (OnDataHint).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // OnChanging before the current item changes, OnChange after it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // OnEditing when an item's caption editor is about to open.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void applyColumns();
    void updateHeaderVisibility();
    bool ownerData() const;
    // Custom drawing and the owner-data hint, for a paint of either view.
    void beforeItemsDrawn(QWidget* viewport);
    // An item's tooltip: OnInfoTip.
    void infoTip(QAbstractItemView& view, QPoint at);
    void installItemDelegate();

    QListView* m_icons; // the views of the icon and list styles, over the report view
    bool m_sorting = false;
    std::vector<ListColumnData> m_columns;
    int m_nextId = 1;
    int m_viewStyle = 0; // vsIcon
    bool m_showHeaders = true;
};

// An item's place in a view, looked up on every use.
class ListItemRef {
public:
    ListItemRef(TListView* view, int id)
        : m_view(view)
        , m_id(id)
    {
    }
    // Raise when the view or the item is gone.
    TListView& view() const;
    QTreeWidgetItem& item() const;
    int index() const;

private:
    QPointer<TListView> m_view;
    int m_id;
};

class TListItem : public TPersistent, public ListItemRef {
public:
    using ListItemRef::ListItemRef;
    const ClassInfo& scriptClass() const override;
};

// The sub-item texts of one item.
class TListSubItems final : public TStrings, public ListItemRef {
public:
    using ListItemRef::ListItemRef;
    const ClassInfo& scriptClass() const override;
    int Count() const override;
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
};

// The view's item list and column list (its Items and Columns).
class TListItems : public TPersistent {
public:
    explicit TListItems(TListView* view)
        : m_view(view)
    {
    }
    const ClassInfo& scriptClass() const override;
    TListView& view() const;

private:
    QPointer<TListView> m_view;
};

class TListColumns : public TPersistent {
public:
    explicit TListColumns(TListView* view)
        : m_view(view)
    {
    }
    const ClassInfo& scriptClass() const override;
    TListView& view() const;

private:
    QPointer<TListView> m_view;
};

// One column by its index, checked on every use.
class TListColumn : public TPersistent {
public:
    TListColumn(TListView* view, int index)
        : m_view(view)
        , m_index(index)
    {
    }
    const ClassInfo& scriptClass() const override;
    TListView& view() const;
    int index() const { return m_index; }
    ListColumnData data() const;
    void setData(const ListColumnData& data);

private:
    QPointer<TListView> m_view;
    int m_index;
};

TListItems& listItems(TListView& view);
TListColumns& listColumns(TListView& view);

void declareListViewClasses();

} // namespace ql::comp
