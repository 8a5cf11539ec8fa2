#include "CanvasMethods.h"

#include "Canvas.h"
#include "MethodDispatch.h"

namespace ql::dispatch {

namespace {

using C = comp::TCanvasObject;

// Four elements from i on as the platform's rectangle: left, top, right, bottom.
QRect canvasRectArg(const Args& a, size_t i)
{
    const int left = argInt(a, i), top = argInt(a, i + 1), right = argInt(a, i + 2), bottom = argInt(a, i + 3);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

template <void (C::*Draw)(const QRect&)> Method rectMethod()
{
    return on<C>([](C& c, Args& a) { (c.*Draw)(canvasRectArg(a, 1)); });
}

} // namespace

const Family& canvasMethods()
{
    // Locking guards a canvas shared between threads; scripts run on one.
    auto nothing = on<C>([](C&, Args&) {});
    static const Family table = {
        { "fillrect", rectMethod<&C::fillRect>() },
        { "framerect", rectMethod<&C::frameRect>() },
        { "drawfocusrect", rectMethod<&C::drawFocusRect>() },
        { "rectangle", rectMethod<&C::rectangle>() },
        { "ellipse", rectMethod<&C::ellipse>() },
        { "roundrect", on<C>([](C& c, Args& a) { c.roundRect(canvasRectArg(a, 1), argInt(a, 5), argInt(a, 6)); }) },
        { "moveto", on<C>([](C& c, Args& a) { c.moveTo(QPoint(argInt(a, 1), argInt(a, 2))); }) },
        { "lineto", on<C>([](C& c, Args& a) { c.lineTo(QPoint(argInt(a, 1), argInt(a, 2))); }) },
        { "polygon", on<C>([](C& c, Args& a) { c.polygon(PointsFromArray(a)); }) },
        { "polyline", on<C>([](C& c, Args& a) { c.polyline(PointsFromArray(a)); }) },
        { "textout", on<C>([](C& c, Args& a) { c.textOut(QPoint(argInt(a, 1), argInt(a, 2)), argText(a, 3)); }) },
        { "textrect", on<C>([](C& c, Args& a) {
             c.textRect(canvasRectArg(a, 1), QPoint(argInt(a, 5), argInt(a, 6)), argText(a, 7));
         }) },
        { "textwidth", on<C>([](C& c, Args& a) { return ScriptValue::integer(c.textWidth(argText(a, 1))); }) },
        { "textheight", on<C>([](C& c, Args& a) { return ScriptValue::integer(c.textHeight(argText(a, 1))); }) },
        { "handleallocated", on<C>([](C& c, Args&) { return ScriptValue::boolean(c.hasSurface()); }) },
        { "lock", nothing },
        { "unlock", nothing },
        { "trylock", on<C>([](C&, Args&) { return ScriptValue::boolean(true); }) },
        { "refresh", nothing },
    };
    return table;
}

} // namespace ql::dispatch
