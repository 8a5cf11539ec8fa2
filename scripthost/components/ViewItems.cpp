/*
 * Supplies an item delegate that lets tree and list views replace or add to the drawing of an item
 * and supply its image through optional callbacks, plus helpers that take those images from a
 * control's image list.
 */
#include "ViewItems.h"

#include "Controls.h"
#include "ImageLists.h"

#include <QPixmap>

namespace ql::comp {

ViewItemDelegate::ViewItemDelegate(QObject* parent, Hooks hooks)
    : QStyledItemDelegate(parent)
    , m_hooks(std::move(hooks))
{
}

void ViewItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // With no drawInstead hook, or one that returns false, the style draws the item; drawn then
    // runs in both cases, over whatever was drawn.
    if (!m_hooks.drawInstead || !m_hooks.drawInstead(painter, option, index))
        QStyledItemDelegate::paint(painter, option, index);
    if (m_hooks.drawn)
        m_hooks.drawn(painter, option, index);
}

void ViewItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_hooks.icon)
        return;
    const QIcon icon = m_hooks.icon(index);
    if (icon.isNull())
        return;
    option->icon = icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
    // The decoration takes the icon's first available size and keeps the style's size when the
    // icon reports none.
    option->decorationSize = icon.availableSizes().value(0, option->decorationSize);
}

TImageList* controlImageList(QObject* control, const char* property)
{
    return TImageList::live(storedValue(ObjectRef(control), property).object.address());
}

QIcon imageListIcon(const TImageList* list, int index)
{
    // A null list or an index outside 0..count()-1 gives a null icon.
    if (!list || index < 0 || index >= list->count())
        return {};
    return QIcon(QPixmap::fromImage(list->image(index)));
}

} // namespace ql::comp
