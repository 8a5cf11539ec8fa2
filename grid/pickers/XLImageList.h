#pragma once
// A list of pictures of one size that buttons draw by index.
#include <QObject>
#include <QPixmap>
#include <vector>

class QPainter;

namespace ql {

class TXLImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width READ Width)
    Q_PROPERTY(int Height READ Height)
    Q_PROPERTY(int Count READ Count)
public:
    explicit TXLImageList(int width = 16, int height = 16, QObject* parent = nullptr);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    // Appends the picture, scaled to the list's size when it differs; answers its index.
    int Add(const QPixmap& picture);
    // None for an index out of range.
    QPixmap Image(int index) const;
    // Draws the picture with its top-left at point; disabled pictures are greyed. opacity below 1
    // lets the background show through.
    void Draw(QPainter& painter, QPoint point, int index, bool enabled, qreal opacity = 1.0) const;

private:
    int m_width;
    int m_height;
    std::vector<QPixmap> m_images;
};

} // namespace ql
