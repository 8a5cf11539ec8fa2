/*
 * Holds pictures of a single size in order, so an index answered by Add finds the same picture in
 * Image and Draw. Out-of-range indexes give an empty pixmap or draw nothing.
 */
#include "XLImageList.h"

#include <QImage>
#include <QPainter>

namespace ql {

TXLImageList::TXLImageList(int width, int height, QObject* parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
{
}

int TXLImageList::Add(const QPixmap& picture)
{
    // Pictures of another size are stretched without keeping their aspect ratio.
    if (picture.size() == QSize(m_width, m_height))
        m_images.push_back(picture);
    else
        m_images.push_back(picture.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap TXLImageList::Image(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_images[size_t(index)];
}

void TXLImageList::Draw(QPainter& painter, QPoint point, int index, bool enabled, qreal opacity) const
{
    if (index < 0 || index >= Count())
        return;
    QPixmap picture = m_images[size_t(index)];
    if (!enabled) {
        QImage grey = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < grey.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
            for (int x = 0; x < grey.width(); ++x) {
                // Halving the grey level and adding 96 squeezes every pixel into 96 to 223: black
                // becomes 96 and white 223, with alpha unchanged.
                const int g = qGray(line[x]) / 2 + 96;
                line[x] = qRgba(g, g, g, qAlpha(line[x]));
            }
        }
        picture = QPixmap::fromImage(grey);
    }
    const qreal before = painter.opacity();
    // The given opacity multiplies the painter's own, which is restored afterwards so later
    // drawing is unaffected.
    painter.setOpacity(before * opacity);
    painter.drawPixmap(point, picture);
    painter.setOpacity(before);
}

} // namespace ql
