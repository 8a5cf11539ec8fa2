#pragma once
// The graphic objects that controls hold and scripts reach through object-valued properties:
// fonts, size constraints and pictures; and the conversions of colours and cursors to Qt.
#include "ClassInfo.h"
#include "ObjectRef.h"
#include "XLColors.h"
#include "XLFonts.h"

#include <QCursor>
#include <QImage>

#include <functional>
#include <memory>

class QWidget;

namespace ql::comp {

// A font object: the grid's font value under the platform's defaults ("MS Sans Serif", 8
// points), with a pitch that has no effect. OnChange runs after every change of a part.
class TFontObject : public TPersistent {
public:
    TFontObject();
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;

    ql::TFont& value() { return m_font; }
    const ql::TFont& value() const { return m_font; }
    int pitch() const { return m_pitch; }
    void setPitch(int value);

    std::function<void()> OnChange;

private:
    ql::TFont m_font;
    int m_pitch = 0;
};

// Minimum and maximum sizes of a control; 0 is no limit.
class TSizeConstraints : public TPersistent {
public:
    const ClassInfo& scriptClass() const override;
    bool Assign(const ObjectRef& source) override;

    int MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
    void changed();
    // Clamps a size to the limits.
    QSize clamp(QSize size) const;

    std::function<void()> OnChange;
};

class TCanvasObject;

// A picture: an image that the image control shows; empty until something is loaded.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    const ClassInfo& scriptClass() const override;
    // The canvas that draws into the image (the image control's canvas).
    TCanvasObject& canvas();
    bool Assign(const ObjectRef& source) override;

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // Reads what Qt's image readers read; false with the reason when it cannot.
    bool loadFromFile(const QString& fileName, QString* why = nullptr);
    // Writes the image in the format its file name's extension names (a bitmap without one);
    // false with the reason when it cannot, and an empty picture writes nothing.
    bool saveToFile(const QString& fileName, QString* why = nullptr) const;

    std::function<void()> OnChange;
    // While loadFromFile reads: the percentage read, from 0 to 100.
    std::function<void(int percent)> OnProgress;

private:
    QImage m_image;
    std::unique_ptr<TCanvasObject> m_canvas;
};

// Colours: TColor to what Qt paints (system colours through the palette, clNone transparent).
QColor toQColor(ql::TColor color);
// Cursors: the platform's cursor codes and their Qt shapes; codes without a shape show the arrow.
Qt::CursorShape cursorShape(int code);
// Applies a cursor code to a widget; crDefault (0) takes the parent's.
void applyCursor(QWidget* widget, int code);

// Declares TFont, TSizeConstraints, TPicture.
void declareGraphicsClasses();

} // namespace ql::comp
