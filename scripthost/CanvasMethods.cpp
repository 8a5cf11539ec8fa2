#include "CanvasMethods.h"

#include "Bitmaps.h"
#include "Canvas.h"
#include "Component.h"
#include "MethodDispatch.h"

#include <QWidget>

#include <string>

namespace ql::dispatch {

namespace {

using C = comp::TCanvasObject;

// Four elements from i on as the platform's rectangle: left, top, right, bottom.
QRect canvasRectArg(const Args& a, size_t i)
{
    const int left = argInt(a, i), top = argInt(a, i + 1), right = argInt(a, i + 2), bottom = argInt(a, i + 3);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPoint canvasPointArg(const Args& a, size_t i)
{
    return QPoint(argInt(a, i), argInt(a, i + 1));
}

// The image of a named bitmap, icon or picture; a name that finds none ends the call.
QImage canvasGraphicArg(const Args& a, size_t i)
{
    QImage image = comp::graphicImage(argObject(a, i));
    if (image.isNull())
        throw ArgumentError("No image to draw");
    return image;
}

// What a named canvas has drawn. A bitmap's or a control's canvas has no name of its own, so the
// bitmap's (as any graphic's) or the control's name stands for it; a canvas without pixels to
// read ends the call.
QImage canvasSourceArg(const Args& a, size_t i)
{
    const comp::ObjectRef source = argObject(a, i);
    QImage image;
    if (const auto* canvas = source.as<C>())
        image = canvas->pixels();
    else if (auto* control = source.as<QWidget>(); control && comp::findComponentState(control)
             && comp::findComponentState(control)->parts.count("Canvas"))
        image = comp::controlCanvas(control).pixels();
    else
        image = comp::graphicImage(source);
    if (image.isNull())
        throw ArgumentError("No pixels to copy");
    return image;
}

template <void (C::*Draw)(const QRect&)> Method rectMethod()
{
    return on<C>([](C& c, Args& a) { (c.*Draw)(canvasRectArg(a, 1)); });
}

// The arc family: the bounding rectangle, then the points whose rays start and end the curve.
template <void (C::*Draw)(const QRect&, QPoint, QPoint)> Method arcMethod()
{
    return on<C>([](C& c, Args& a) {
        const QRect box = canvasRectArg(a, 1);
        const QPoint start = canvasPointArg(a, 5), end = canvasPointArg(a, 7);
        (c.*Draw)(box, start, end);
    });
}

template <void (C::*Draw)(const std::vector<QPoint>&)> Method pointsMethod()
{
    return on<C>([](C& c, Args& a) { (c.*Draw)(PointsFromArray(a)); });
}

} // namespace

const Family& canvasMethods()
{
    // Scripts run on one thread: the lock is a count that nothing waits on.
    static const Family table = {
        { "arc", arcMethod<&C::arc>() },
        { "chord", arcMethod<&C::chord>() },
        { "pie", arcMethod<&C::pie>() },
        { "brushcopy", on<C>([](C& c, Args& a) {
             const QRect dest = canvasRectArg(a, 1);
             const QImage bitmap = canvasGraphicArg(a, 5);
             const QRect src = canvasRectArg(a, 6);
             c.brushCopy(dest, bitmap, src, argInt(a, 10));
         }) },
        { "copyrect", on<C>([](C& c, Args& a) {
             const QRect dest = canvasRectArg(a, 1);
             const QImage source = canvasSourceArg(a, 5);
             c.copyRect(dest, source, canvasRectArg(a, 6));
         }) },
        { "draw", on<C>([](C& c, Args& a) {
             const QPoint at = canvasPointArg(a, 1);
             c.draw(at, canvasGraphicArg(a, 3));
         }) },
        { "stretchdraw", on<C>([](C& c, Args& a) {
             const QRect r = canvasRectArg(a, 1);
             c.stretchDraw(r, canvasGraphicArg(a, 5));
         }) },
        { "fillrect", rectMethod<&C::fillRect>() },
        { "framerect", rectMethod<&C::frameRect>() },
        { "drawfocusrect", rectMethod<&C::drawFocusRect>() },
        { "rectangle", rectMethod<&C::rectangle>() },
        { "ellipse", rectMethod<&C::ellipse>() },
        { "roundrect", on<C>([](C& c, Args& a) { c.roundRect(canvasRectArg(a, 1), argInt(a, 5), argInt(a, 6)); }) },
        { "floodfill", on<C>([](C& c, Args& a) {
             const QPoint at = canvasPointArg(a, 1);
             const int colour = argInt(a, 3), style = argInt(a, 4);
             c.floodFill(at, colour, style == 1 ? C::FillStyle::Border : C::FillStyle::Surface);
         }) },
        { "moveto", on<C>([](C& c, Args& a) { c.moveTo(canvasPointArg(a, 1)); }) },
        { "lineto", on<C>([](C& c, Args& a) { c.lineTo(canvasPointArg(a, 1)); }) },
        { "polygon", pointsMethod<&C::polygon>() },
        { "polyline", pointsMethod<&C::polyline>() },
        { "polybezier", pointsMethod<&C::polyBezier>() },
        { "polybezierto", pointsMethod<&C::polyBezierTo>() },
        { "textout", on<C>([](C& c, Args& a) { c.textOut(canvasPointArg(a, 1), argText(a, 3)); }) },
        { "textrect", on<C>([](C& c, Args& a) {
             c.textRect(canvasRectArg(a, 1), canvasPointArg(a, 5), argText(a, 7));
         }) },
        // The size as "width,height", as points and rectangles are given.
        { "textextent", on<C>([](C& c, Args& a) {
             const QSize size = c.textExtent(argText(a, 1));
             return ScriptValue::text(std::to_string(size.width()) + "," + std::to_string(size.height()));
         }) },
        { "textwidth", on<C>([](C& c, Args& a) { return ScriptValue::integer(c.textWidth(argText(a, 1))); }) },
        { "textheight", on<C>([](C& c, Args& a) { return ScriptValue::integer(c.textHeight(argText(a, 1))); }) },
        { "handleallocated", on<C>([](C& c, Args&) { return ScriptValue::boolean(c.hasSurface()); }) },
        { "lock", on<C>([](C& c, Args&) { c.lock(); }) },
        { "unlock", on<C>([](C& c, Args&) { c.unlock(); }) },
        { "trylock", on<C>([](C& c, Args&) { return ScriptValue::boolean(c.tryLock()); }) },
        { "refresh", on<C>([](C&, Args&) {}) },
    };
    return table;
}

} // namespace ql::dispatch
