/*
 * Brush and pen objects keep their colour, style, mode and width as the numbers scripts set, and
 * turn them into a QBrush or QPen for drawing. Each setter stores a changed value and calls
 * OnChange; setting the value already held does nothing. Assign copies every field from an object
 * of the same class and reports the change once. declareBrushPenClasses registers both classes
 * with enumerations whose order matches the style tables used in the conversions.
 */
#include "BrushPen.h"

#include "Graphics.h"

namespace ql::comp {

const ClassInfo& TBrushObject::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TBrush");
    return *cls;
}

bool TBrushObject::Assign(const ObjectRef& source)
{
    // Only another brush can be assigned; anything else returns false and changes nothing.
    const auto* other = source.as<TBrushObject>();
    if (!other)
        return false;
    m_color = other->m_color;
    m_style = other->m_style;
    // OnChange fires even when the copied values equal the old ones.
    changed();
    return true;
}

void TBrushObject::setColor(ql::TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    changed();
}

// Any int is stored; toQBrush maps values outside its table to solid.
void TBrushObject::setStyle(int value)
{
    if (m_style == value)
        return;
    m_style = value;
    changed();
}

QBrush TBrushObject::toQBrush() const
{
    // Indexed in TBrushStyle order, so bsClear (1) gives NoBrush. A style outside 0 to 7 falls
    // back to solid.
    static const Qt::BrushStyle styles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
    const Qt::BrushStyle s = m_style >= 0 && m_style < 8 ? styles[m_style] : Qt::SolidPattern;
    return s == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(toQColor(m_color), s);
}

void TBrushObject::changed()
{
    if (OnChange)
        OnChange();
}

const ClassInfo& TPenObject::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TPen");
    return *cls;
}

bool TPenObject::Assign(const ObjectRef& source)
{
    const auto* other = source.as<TPenObject>();
    if (!other)
        return false;
    m_color = other->m_color;
    m_mode = other->m_mode;
    m_style = other->m_style;
    m_width = other->m_width;
    changed();
    return true;
}

void TPenObject::setColor(ql::TColor value)
{
    if (m_color == value)
        return;
    m_color = value;
    changed();
}

void TPenObject::setMode(int value)
{
    if (m_mode == value)
        return;
    m_mode = value;
    changed();
}

void TPenObject::setStyle(int value)
{
    if (m_style == value)
        return;
    m_style = value;
    changed();
}

void TPenObject::setWidth(int value)
{
    if (m_width == value)
        return;
    m_width = value;
    changed();
}

QPen TPenObject::toQPen() const
{
    // Indexed in TPenStyle order: psClear (5) draws nothing, and psInsideFrame (6) draws as a
    // solid line.
    static const Qt::PenStyle styles[] = { Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
        Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine };
    const Qt::PenStyle s = m_style >= 0 && m_style < 7 ? styles[m_style] : Qt::SolidLine;
    if (s == Qt::NoPen)
        return QPen(Qt::NoPen);
    // A width of 0 or less is drawn 1 wide.
    QPen pen(toQColor(m_color), std::max(1, m_width), s);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void TPenObject::changed()
{
    if (OnChange)
        OnChange();
}

void declareBrushPenClasses()
{
    // Only TBrush is looked up, so a second call returns before declaring either class again.
    if (findClassInfo("TBrush"))
        return;
    const TypeInfo& brushStyle = enumType("TBrushStyle",
        { "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross" });
    ClassBuilder<TBrushObject> brush(declareClassInfo("TBrush", "TGraphicsObject", Binding::Persistent));
    // The setters narrow the script's 64-bit number to TColor or int.
    brush.ord("Color", tColor(), [](TBrushObject& b) { return int64_t(b.color()); },
             [](TBrushObject& b, int64_t v) { b.setColor(ql::TColor(v)); })
        .ord("Style", brushStyle, [](TBrushObject& b) { return int64_t(b.style()); },
            [](TBrushObject& b, int64_t v) { b.setStyle(int(v)); });

    const TypeInfo& penMode = enumType("TPenMode",
        { "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
            "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor" });
    const TypeInfo& penStyle = enumType(
        "TPenStyle", { "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame" });
    ClassBuilder<TPenObject> pen(declareClassInfo("TPen", "TGraphicsObject", Binding::Persistent));
    pen.ord("Color", tColor(), [](TPenObject& p) { return int64_t(p.color()); },
           [](TPenObject& p, int64_t v) { p.setColor(ql::TColor(v)); })
        .ord("Mode", penMode, [](TPenObject& p) { return int64_t(p.mode()); },
            [](TPenObject& p, int64_t v) { p.setMode(int(v)); })
        .ord("Style", penStyle, [](TPenObject& p) { return int64_t(p.style()); },
            [](TPenObject& p, int64_t v) { p.setStyle(int(v)); })
        .integer("Width", [](TPenObject& p) { return p.width(); }, [](TPenObject& p, int v) { p.setWidth(v); });
}

} // namespace ql::comp
