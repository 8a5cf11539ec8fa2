#pragma once
// A small picture of one colour as PNG bytes, for fixtures that store or read pictures.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace qltest {

inline QByteArray pngBytes(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace qltest
