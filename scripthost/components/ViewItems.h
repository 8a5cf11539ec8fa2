#pragma once
// The items of tree and list views as scripts see them drawn: the image that the view's image
// list gives an item, and the item drawing events, raised once the platform has drawn the item
// (the handler draws over it on the view's canvas) or in its place (owner drawing).
#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace ql::comp {

class TImageList;

class ViewItemDelegate : public QStyledItemDelegate {
public:
    struct Hooks {
        // The item's image; a null icon for none.
        std::function<QIcon(const QModelIndex&)> icon;
        // Draws the item in the platform's place; false leaves it to the platform.
        std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> drawInstead;
        // After the platform (or drawInstead) drew the item.
        std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> drawn;
    };

    ViewItemDelegate(QObject* parent, Hooks hooks);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Hooks m_hooks;
};

// The image list that an object property of a control names (Images, SmallImages...); none
// while it names none.
TImageList* controlImageList(QObject* control, const char* property);
// The list's image at index as an icon; a null icon outside the list.
QIcon imageListIcon(const TImageList* list, int index);

} // namespace ql::comp
