/*
 * Paints and measures the font box's items: each family name in its own face, then the bracketed
 * name in the system's general font, both at PointSize. paint and sizeHint lay out the two texts
 * with the same 1-pixel margin and 2-pixel gap, so the measured width fits what is drawn.
 */
#include "FontSelectorDelegate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

namespace ql::kelmo {

QFont TFontSelectorDelegate::ItemFont(const QString& family)
{
    QFont font(family);
    font.setPointSize(PointSize);
    return font;
}

QFont TFontSelectorDelegate::CaptionFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(PointSize);
    return font;
}

void TFontSelectorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const bool chosen = option.state & QStyle::State_Selected;
    // A disabled box takes both the fill and the text colour from the palette's Disabled group.
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->fillRect(option.rect, option.palette.brush(group, chosen ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(group, chosen ? QPalette::HighlightedText : QPalette::Text));
    // Clipped to the item, so a name wider than the box cannot spill onto the neighbouring items.
    painter->setClipRect(option.rect);

    const QFont face = ItemFont(name);
    // Metrics for the painter's device, so the ascent and advance match the drawing there rather
    // than the screen default.
    const QFontMetrics faceMetrics(face, painter->device());
    painter->setFont(face);
    const QPoint origin = option.rect.topLeft() + QPoint(1, 1);
    painter->drawText(origin + QPoint(0, faceMetrics.ascent()), name);

    const QFont caption = CaptionFont();
    const QFontMetrics captionMetrics(caption, painter->device());
    painter->setFont(caption);
    const int x = origin.x() + faceMetrics.horizontalAdvance(name) + 2;
    painter->drawText(QPoint(x, origin.y() + captionMetrics.ascent()), QStringLiteral("(%1)").arg(name));
    painter->restore();
}

QSize TFontSelectorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(ItemFont(name));
    const QFontMetrics captionMetrics(CaptionFont());
    const int width
        = 1 + metrics.horizontalAdvance(name) + 2 + captionMetrics.horizontalAdvance(QStringLiteral("(%1)").arg(name));
    // Never narrower than the view's item rectangle; the height comes from the face's line height,
    // not the caption's, plus 4.
    return { std::max(width, option.rect.width()),
        metrics.size(Qt::TextSingleLine, QStringLiteral("Wg")).height() + 4 };
}

} // namespace ql::kelmo
