#include "Canvas.h"

#include "BrushPen.h"
#include "ClassInfo.h"
#include "Graphics.h"

#include <QFontMetrics>

namespace ql::comp {

TCanvas::TCanvas()
    : m_brush(new TBrushObject)
    , m_font(new TFontObject)
    , m_pen(new TPenObject)
{
}

TCanvas::~TCanvas()
{
    delete m_brush;
    delete m_font;
    delete m_pen;
}

const ClassInfo& TCanvas::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TCanvas");
    return *cls;
}

QSize TCanvas::textExtent(const QString& text) const
{
    const QFontMetrics metrics(m_font->value().ToQFont());
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

bool TCanvas::tryLock()
{
    // One thread: the lock is always free to take again.
    lock();
    return true;
}

void declareCanvasClasses()
{
    ClassBuilder<TCanvas> canvas(declareClassInfo("TCanvas", "TPersistent", Binding::Persistent));
    canvas.info().createObject = [] { return new TCanvas; };
    canvas.object("Brush", "TBrush", [](TCanvas& c) { return ObjectRef(&c.brush()); },
        [](TCanvas& c, const ObjectRef& v) { c.brush().Assign(v); });
    canvas.integer("CopyMode", [](TCanvas& c) { return c.copyMode; }, [](TCanvas& c, int v) { c.copyMode = v; })
        .object("Font", "TFont", [](TCanvas& c) { return ObjectRef(&c.font()); },
            [](TCanvas& c, const ObjectRef& v) { c.font().Assign(v); })
        .object("Pen", "TPen", [](TCanvas& c) { return ObjectRef(&c.pen()); },
            [](TCanvas& c, const ObjectRef& v) { c.pen().Assign(v); })
        .event("OnChange")
        .event("OnChanging");
}

} // namespace ql::comp
