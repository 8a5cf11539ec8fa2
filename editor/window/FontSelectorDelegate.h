#pragma once
// Draws each family of the font box in its own face: the name in that font at 12 points, then,
// 2 pixels after it, the name in brackets in the system's interface font at 12 points, so that a
// family of symbols still shows which one it is.
#include <QStyledItemDelegate>

namespace ql::kelmo {

class TFontSelectorDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int PointSize = 12;

    using QStyledItemDelegate::QStyledItemDelegate;

    // FontSelectorDrawItem: a cleared rectangle (the selection colour for the chosen item), the
    // name at (left + 1, top + 1), then the bracketed name.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // FontSelectorMeasureItem: the height of "Wg" in the item's font plus 4.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The face an item is drawn in, and the one its bracketed name is drawn in.
    static QFont ItemFont(const QString& family);
    static QFont CaptionFont();
};

} // namespace ql::kelmo
