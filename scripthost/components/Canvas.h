#pragma once
// The canvas that scripts create: a drawing surface's tools (brush, font, pen) without a surface
// of its own. Text measures through its font; drawing on it is
// dropped, as on the platform's canvas without a device.
#include "ObjectRef.h"

#include <QSize>
#include <QString>

namespace ql::comp {

class TBrushObject;
class TFontObject;
class TPenObject;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    const ClassInfo& scriptClass() const override;

    TBrushObject& brush() { return *m_brush; }
    TFontObject& font() { return *m_font; }
    TPenObject& pen() { return *m_pen; }
    int copyMode = 13369376; // cmSrcCopy
    // The size of a text in the canvas's font, in pixels.
    QSize textExtent(const QString& text) const;
    // A standalone canvas has no surface: false.
    bool handleAllocated() const { return false; }

    // The lock that drawing threads of the platform take; counted, never blocking here.
    void lock() { ++m_locks; }
    void unlock() { m_locks = m_locks > 0 ? m_locks - 1 : 0; }
    bool tryLock();
    int lockCount() const { return m_locks; }

private:
    TBrushObject* m_brush;
    TFontObject* m_font;
    TPenObject* m_pen;
    int m_locks = 0;
};

// Declares TCanvas.
void declareCanvasClasses();

} // namespace ql::comp
