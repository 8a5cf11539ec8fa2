/*
 * Draws every picture for the border and frame buttons into one 16 by 16 image list. Border
 * pictures start from dotted grey guides and add black lines for their sides; width pictures are
 * centred bars; frame pictures draw each frame style with a fixed palette. XLMakeDesignerPictures
 * adds them in the order that TXLDesignerPicture numbers them, so the enum indexes stay right only
 * while the two agree.
 */
#include "XLDesignerPictures.h"

#include "XLTypes.h"

#include <QPainter>
#include <QPalette>

#include <qdrawutil.h>

namespace ql {

namespace {

constexpr int Size = 16;
// The square the border pictures draw in: 1 to 14 both ways, middle at 7.
constexpr int Lo = 1;
constexpr int Hi = 14;
constexpr int Mid = 7;

QPixmap Blank()
{
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    return picture;
}

// The dotted outline and middle lines every border picture starts from.
void Guides(QPainter& p)
{
    // These dotted grey guides lie under every border picture; the picture for no lines shows only
    // these.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    p.drawRect(Lo, Lo, Hi - Lo, Hi - Lo);
    p.drawLine(Mid, Lo, Mid, Hi);
    p.drawLine(Lo, Mid, Hi, Mid);
}

void Solid(QPainter& p, int x1, int y1, int x2, int y2)
{
    // Lines are two pixels wide with square caps, so perpendicular sides meet at the corners.
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(x1, y1, x2, y2);
}

void SideLine(QPainter& p, TXLSide side)
{
    switch (side) {
    case sLeft:
        Solid(p, Lo, Lo, Lo, Hi);
        break;
    case sTop:
        Solid(p, Lo, Lo, Hi, Lo);
        break;
    case sRight:
        Solid(p, Hi, Lo, Hi, Hi);
        break;
    case sBottom:
        Solid(p, Lo, Hi, Hi, Hi);
        break;
    case sBias1:
        // The diagonals are one pixel wide.
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(Lo, Lo, Hi, Hi);
        break;
    case sBias2:
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(Lo, Hi, Hi, Lo);
        break;
    case sHInside:
        Solid(p, Lo, Mid, Hi, Mid);
        break;
    case sVInside:
        Solid(p, Mid, Lo, Mid, Hi);
        break;
    }
}

QPixmap Sides(std::initializer_list<TXLSide> sides)
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    Guides(p);
    for (TXLSide side : sides)
        SideLine(p, side);
    return picture;
}

QPixmap Width(int width)
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    // Draws a bar width rows high, centred on row 7, across the 14-pixel square. Width 3 covers
    // rows 6 to 8, width 2 rows 6 and 7, and width 1 row 7.
    p.fillRect(Lo, Mid - width / 2, Hi - Lo + 1, width, Qt::black);
    return picture;
}

QPixmap Frame(int frame)
{
    QPixmap picture = Blank();
    QPainter p(&picture);
    // Fixed colours keep the frame pictures the same whatever the platform palette.
    QPalette palette;
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(220, 220, 220));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    const QRect r(Lo, Lo, Hi - Lo + 1, Hi - Lo + 1);
    p.fillRect(r, palette.button());
    switch (frame) {
    case frFlatUp:
        qDrawShadeRect(&p, r, palette, false, 1);
        break;
    case frFlatDown:
        qDrawShadeRect(&p, r, palette, true, 1);
        break;
    case frDeepUp:
        qDrawShadePanel(&p, r, palette, false, 2);
        break;
    case frDeepDown:
        qDrawShadePanel(&p, r, palette, true, 2);
        break;
    case frBevelUp:
        qDrawWinPanel(&p, r, palette, false);
        break;
    case frBevelDown:
        qDrawWinPanel(&p, r, palette, true);
        break;
    default:
        // frNone and any value without a case show only a dotted outline.
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        break;
    }
    return picture;
}

} // namespace

TXLImageList* XLMakeDesignerPictures(QObject* parent)
{
    auto* list = new TXLImageList(Size, Size, parent);
    // Side pictures fill indexes 0 to 7 in side order (dpSideFirst), followed by dpAll 8, dpInside
    // 9, dpOutside 10 and dpNoLines 11.
    for (TXLSide side : { sLeft, sTop, sRight, sBottom, sBias1, sBias2, sHInside, sVInside })
        list->Add(Sides({ side }));
    list->Add(Sides({ sLeft, sTop, sRight, sBottom, sHInside, sVInside }));
    list->Add(Sides({ sHInside, sVInside }));
    list->Add(Sides({ sLeft, sTop, sRight, sBottom }));
    list->Add(Sides({}));
    // Widths take indexes 12 to 14 (dpWidthFirst) and frames start at 15 (dpFrameFirst). The frame
    // loop must add as many pictures as dpCount leaves room for.
    for (int width = 1; width <= 3; ++width)
        list->Add(Width(width));
    for (int frame = frNone; frame <= frBevelDown; ++frame)
        list->Add(Frame(frame));
    return list;
}

} // namespace ql
