#include "Canvas.h"

#include "ClassInfo.h"
#include "Graphics.h"

#include <QFontMetrics>

namespace ql::comp {

TCanvas::TCanvas()
    : m_font(new TFontObject)
{
}

TCanvas::~TCanvas()
{
    delete m_font;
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
    canvas.integer("CopyMode", [](TCanvas& c) { return c.copyMode; }, [](TCanvas& c, int v) { c.copyMode = v; })
        .object("Font", "TFont", [](TCanvas& c) { return ObjectRef(&c.font()); },
            [](TCanvas& c, const ObjectRef& v) { c.font().Assign(v); })
        .event("OnChange")
        .event("OnChanging");
}

} // namespace ql::comp
