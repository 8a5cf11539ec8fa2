/*
 * TGraphic keeps one QImage and calls OnChange whenever setImage replaces it or a canvas reports
 * drawing into it. Loading and saving go through QImageReader and QImageWriter, and each subclass
 * names the format used when a file name has no extension. TBitmap creates its canvas on first
 * use, and graphicImage reads the image out of a graphic or picture for Assign.
 */
#include "Bitmaps.h"

#include "Canvas.h"
#include "ClassInfo.h"
#include "Graphics.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace ql::comp {

bool TGraphic::Assign(const ObjectRef& source)
{
    // A null source empties the image and still succeeds.
    if (!source) {
        setImage(QImage());
        return true;
    }
    const QImage image = graphicImage(source);
    // An empty graphic or picture is copied as emptiness. Any other object fails and leaves the
    // image as it was.
    if (image.isNull() && !source.as<TGraphic>() && !source.as<TPicture>())
        return false;
    setImage(image);
    return true;
}

void TGraphic::setImage(const QImage& image)
{
    m_image = image;
    if (OnChange)
        OnChange();
}

bool TGraphic::loadFromFile(const QString& fileName, QString* why)
{
    QImageReader reader(fileName);
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return false;
    }
    setImage(image);
    return true;
}

bool TGraphic::saveToFile(const QString& fileName, QString* why) const
{
    if (m_image.isNull()) {
        if (why)
            *why = QStringLiteral("The image is empty");
        return false;
    }
    const bool named = !QFileInfo(fileName).suffix().isEmpty();
    // An empty format lets the writer go by the extension. For example, "pic" with no extension is
    // written as bmp by a bitmap.
    QImageWriter writer(fileName, named ? QByteArray() : QByteArray(defaultFormat()));
    if (writer.write(m_image))
        return true;
    if (why)
        *why = writer.errorString();
    return false;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

TCanvasObject& TBitmap::canvas()
{
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvasObject>();
        // The canvas draws straight into m_image and calls changed afterwards, so OnChange fires.
        // It is made once and lives as long as the bitmap.
        m_canvas->attachImage(&imageForDrawing(), [this] { changed(); });
    }
    return *m_canvas;
}

const ClassInfo& TBitmap::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TBitmap");
    return *cls;
}

void TBitmap::mask(int32_t transparentColor)
{
    if (!empty())
        setImage(imageWithoutColor(image(), transparentColor));
}

QImage imageWithoutColor(const QImage& image, int32_t color)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull())
        return result;
    constexpr int32_t clDefault = 0x20000000;
    const QRgb key = color == clDefault ? result.pixel(0, result.height() - 1) : toQColor(ql::TColor(color)).rgb();
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Only the RGB bits compare, so alpha does not matter; a match becomes 0, which is fully
        // transparent.
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return result;
}

const ClassInfo& TIcon::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TIcon");
    return *cls;
}

QImage graphicImage(const ObjectRef& object)
{
    if (const auto* g = object.as<TGraphic>())
        return g->image();
    if (const auto* p = object.as<TPicture>())
        return p->image();
    return {};
}

void declareBitmapClasses()
{
    declareClassInfo("TGraphic", "TInterfacedPersistent", Binding::Persistent);
    ClassInfo& bitmap = declareClassInfo("TBitmap", "TGraphic", Binding::Persistent);
    bitmap.createObject = [] { return new TBitmap; };
    ClassInfo& icon = declareClassInfo("TIcon", "TGraphic", Binding::Persistent);
    icon.createObject = [] { return new TIcon; };
}

} // namespace ql::comp
