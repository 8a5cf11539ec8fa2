#pragma once
// Bitmaps and icons: images that scripts create, load, save and hand to image lists, pictures
// and canvases. Both hold a QImage; what the platform keeps in handles, palettes and resources
// of its own has nothing here (those methods do nothing, see the method families).
#include "ObjectRef.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace ql::comp {

class TGraphic : public TPersistent {
public:
    bool Assign(const ObjectRef& source) override;

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    bool empty() const { return m_image.isNull(); }
    // Reads what Qt's image readers read; false with the reason when it cannot.
    bool loadFromFile(const QString& fileName, QString* why = nullptr);
    // Writes in the format the file name's extension names (the class's own without one); an
    // empty image writes nothing.
    bool saveToFile(const QString& fileName, QString* why = nullptr) const;

    std::function<void()> OnChange;

protected:
    virtual const char* defaultFormat() const = 0;
    // The image itself, for a canvas that draws into it; changed() after drawing.
    QImage& imageForDrawing() { return m_image; }
    void changed()
    {
        if (OnChange)
            OnChange();
    }

private:
    QImage m_image;
};

class TCanvasObject;

class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    const ClassInfo& scriptClass() const override;
    // The canvas that draws into the image (public, not published: chains reach it).
    TCanvasObject& canvas();
    // Makes the pixels of one colour transparent (the bitmap's mask); clDefault takes the
    // colour of the bottom-left pixel, as the platform does.
    void mask(int32_t transparentColor);

protected:
    const char* defaultFormat() const override { return "bmp"; }

private:
    std::unique_ptr<TCanvasObject> m_canvas;
};

class TIcon : public TGraphic {
public:
    const ClassInfo& scriptClass() const override;

protected:
    const char* defaultFormat() const override { return "ico"; }
};

// The image with the pixels of one colour transparent; clDefault takes the colour of the
// bottom-left pixel, as the platform does.
QImage imageWithoutColor(const QImage& image, int32_t color);

// The image of any graphic object scripts hold (a bitmap, an icon, a picture); a null image
// for other objects.
QImage graphicImage(const ObjectRef& object);

// Declares TGraphic, TBitmap, TIcon.
void declareBitmapClasses();

} // namespace ql::comp
