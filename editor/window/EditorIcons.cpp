/*
 * Paints the pictures of the toolbar buttons in code instead of loading image files. ToolIcon
 * looks up a button's object name in a static table of painter functions, and each call paints a
 * fresh QIcon. Every picture is a 20 x 20 pixmap drawn through painted(), which also adds a faded
 * variant for the disabled state. Small helpers draw families of related pictures: text glyphs,
 * border boxes, alignment lines, pages, padlocks and colour bars. Table entries call these helpers
 * with different arguments, and a name missing from the table gives a null icon.
 */
#include "EditorIcons.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>

namespace ql::kelmo {
namespace {

// Matches the 20 x 20 icon size that EditorBuild.cpp sets on every toolbar, so the pictures are
// shown unscaled.
constexpr int kSize = 20;
const QColor Ink(40, 40, 40);
const QColor Faint(170, 170, 170);
const QColor Accent(30, 90, 200);

// Antialiasing starts off so that the one- and two-pixel lines stay crisp on the pixel grid;
// painters that draw curves or text turn it on themselves.
QIcon painted(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    p.end();
    // The plain pixmap becomes the icon's Normal-mode picture.
    QIcon icon(pm);
    // The style greys a disabled picture only so far: its two-pixel lines stayed nearly as dark
    // as enabled ones, and a read-only window's bars looked usable.
    QPixmap off(kSize, kSize);
    off.fill(Qt::transparent);
    QPainter faded(&off);
    // A painter opacity of 0.3 scales every pixel's alpha to 30% when the finished picture is
    // copied, so lines, fills and text all fade evenly.
    faded.setOpacity(0.3);
    faded.drawPixmap(0, 0, pm);
    faded.end();
    icon.addPixmap(off, QIcon::Disabled);
    return icon;
}

// Draws a short text centred in the square; the weight, italic, underline and colour arguments
// give the text-style buttons their look.
QIcon glyph(const QString& text, QFont::Weight weight = QFont::Normal, bool italic = false, bool underline = false,
    const QColor& colour = Ink)
{
    return painted([=](QPainter& p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // size() counts UTF-16 units, so one character such as an arrow gets 14 px, while "a→b" or
        // "www" (three units) drop to 10 px to fit the 20 px width.
        f.setPixelSize(text.size() > 1 ? 10 : 14);
        f.setWeight(weight);
        f.setItalic(italic);
        f.setUnderline(underline);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
    });
}

// A 3 x 3 cell box: faint inner lines, the given sides in ink. Sides: bit 0 left, 1 top,
// 2 right, 3 bottom, 4 inner lines, 5 and 6 the diagonals.
QIcon borders(int sides)
{
    // Lines run from 3 to 17 with the middle at 10. For example, BAllBorders passes 31 (bits 0 to
    // 4) and gets all four sides plus the inner cross in ink; BFrameBorders passes 15 and keeps
    // the cross faint.
    return painted([=](QPainter& p) {
        const QRect r(3, 3, 14, 14);
        // The faint dotted grid is drawn first so that any ink side drawn over it covers it.
        p.setPen(QPen(Faint, 1, Qt::DotLine));
        p.drawRect(r);
        p.drawLine(3, 10, 17, 10);
        p.drawLine(10, 3, 10, 17);
        p.setPen(QPen(Ink, 2));
        if (sides & 1)
            p.drawLine(3, 3, 3, 17);
        if (sides & 2)
            p.drawLine(3, 3, 17, 3);
        if (sides & 4)
            p.drawLine(17, 3, 17, 17);
        if (sides & 8)
            p.drawLine(3, 17, 17, 17);
        if (sides & 16) {
            p.drawLine(3, 10, 17, 10);
            p.drawLine(10, 3, 10, 17);
        }
        // Diagonals use a one-pixel pen: bit 5 runs from top-left to bottom-right, bit 6 from
        // bottom-left to top-right.
        p.setPen(QPen(Ink, 1));
        if (sides & 32)
            p.drawLine(3, 3, 17, 17);
        if (sides & 64)
            p.drawLine(3, 17, 17, 3);
    });
}

// Four text lines aligned left (0), right (1) or centred (2).
QIcon horizontal(int align)
{
    return painted([=](QPainter& p) {
        p.setPen(QPen(Ink, 2));
        // Lines alternate between 14 and 9 px, at y = 4, 8, 12 and 16.
        const int widths[4] = { 14, 9, 14, 9 };
        for (int i = 0; i < 4; ++i) {
            const int w = widths[i];
            // Right alignment starts at 17 - w (3 or 8). Centring uses integer halving: 10 - 7 = 3
            // for 14 px and 10 - 4 = 6 for 9 px.
            const int x = align == 0 ? 3 : align == 1 ? 17 - w : 10 - w / 2;
            p.drawLine(x, 4 + i * 4, x + w, 4 + i * 4);
        }
    });
}

// A block of lines at the top (0), bottom (1) or middle (2) of a frame.
QIcon vertical(int align)
{
    return painted([=](QPainter& p) {
        p.setPen(QPen(Faint, 1));
        p.drawRect(3, 2, 14, 16);
        p.setPen(QPen(Ink, 2));
        // The two lines sit at top and top + 4: 5 and 9 at the top, 11 and 15 at the bottom, 8 and
        // 12 in the middle of the 2 to 18 frame.
        const int top = align == 0 ? 5 : align == 1 ? 11 : 8;
        p.drawLine(6, top, 14, top);
        p.drawLine(6, top + 4, 14, top + 4);
    });
}

// A white page from x 4 to 15 and y 2 to 18. The optional extra painter draws on top of the filled
// page.
QIcon page(bool folded, const std::function<void(QPainter&)>& extra = {})
{
    return painted([=](QPainter& p) {
        p.setPen(Ink);
        p.setBrush(Qt::white);
        QPolygon outline;
        // A folded page cuts its top-right corner from (12, 2) to (15, 5); the two lines below
        // draw the fold's edges.
        outline << QPoint(4, 2) << QPoint(folded ? 12 : 15, 2) << QPoint(15, folded ? 5 : 2) << QPoint(15, 18)
                << QPoint(4, 18);
        p.drawPolygon(outline);
        if (folded) {
            p.drawLine(12, 2, 12, 5);
            p.drawLine(12, 5, 15, 5);
        }
        if (extra)
            extra(p);
    });
}

QIcon padlock(const QColor& body)
{
    return painted([=](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Ink, 2));
        p.setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the 8
        // x 10 rectangle as the shackle.
        p.drawArc(QRect(6, 2, 8, 10), 0, 180 * 16);
        p.drawLine(6, 7, 6, 9);
        p.drawLine(14, 7, 14, 9);
        p.setPen(Ink);
        p.setBrush(body);
        // The body is drawn after the shackle; its top edge at y = 9 is where the shackle's legs
        // end.
        p.drawRect(4, 9, 12, 9);
    });
}

// A glyph over a bar of the colour; the colour buttons paint their own bar, so theirs is transparent.
QIcon colourBar(const QString& text, const QColor& colour)
{
    // The text fills the top 15 rows and the colour bar rows 15 to 18. Every entry in the table
    // passes a transparent colour, which leaves those rows empty.
    return painted([=](QPainter& p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRect(0, 0, kSize, 15), Qt::AlignCenter, text);
        p.fillRect(3, 15, 14, 4, colour);
    });
}

// The function-local static table is built once, on the first call; its lambdas only paint when
// ToolIcon invokes them.
const std::map<QString, std::function<QIcon()>>& painters()
{
    static const std::map<QString, std::function<QIcon()>> table = {
        { QStringLiteral("NewButton"), [] { return page(true); } },
        { QStringLiteral("OpenButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.setBrush(QColor(240, 200, 90));
                    p.drawRect(2, 6, 15, 11);
                    p.drawRect(2, 4, 6, 2);
                });
            } },
        { QStringLiteral("SaveButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.setBrush(Accent);
                    p.drawRect(3, 3, 14, 14);
                    p.setBrush(Qt::white);
                    p.drawRect(6, 3, 8, 5);
                    p.drawRect(5, 11, 10, 6);
                });
            } },
        { QStringLiteral("PrintButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.setBrush(Qt::white);
                    p.drawRect(6, 2, 8, 6);
                    p.setBrush(QColor(200, 200, 200));
                    p.drawRect(2, 8, 16, 7);
                    p.setBrush(Qt::white);
                    p.drawRect(6, 13, 8, 5);
                });
            } },
        { QStringLiteral("UndoButton"), [] { return glyph(QStringLiteral("\u21B6")); } },
        { QStringLiteral("RedoButton"), [] { return glyph(QStringLiteral("\u21B7")); } },
        { QStringLiteral("CutButton"), [] { return glyph(QStringLiteral("\u2702")); } },
        { QStringLiteral("CopyButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.setBrush(Qt::white);
                    p.drawRect(3, 2, 9, 11);
                    p.drawRect(8, 7, 9, 11);
                });
            } },
        { QStringLiteral("PasteButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.setBrush(QColor(200, 160, 100));
                    p.drawRect(3, 4, 12, 14);
                    p.setBrush(Qt::white);
                    p.drawRect(7, 2, 4, 4);
                    p.drawRect(9, 9, 8, 9);
                });
            } },
        { QStringLiteral("FindButton"),
            [] {
                return painted([](QPainter& p) {
                    p.setRenderHint(QPainter::Antialiasing);
                    p.setPen(QPen(Ink, 2));
                    p.drawEllipse(3, 3, 9, 9);
                    p.drawLine(11, 11, 17, 17);
                });
            } },
        { QStringLiteral("ReplaceTool"), [] { return glyph(QStringLiteral("a\u2192b")); } },
        { QStringLiteral("UnFixColTool"), [] { return glyph(QStringLiteral("[A]"), QFont::Bold); } },
        { QStringLiteral("FormatA1Tool"), [] { return glyph(QStringLiteral("1\u20262")); } },
        { QStringLiteral("ReadOnlyDocTool"),
            [] {
                return page(true, [](QPainter& p) {
                    p.setPen(QPen(Ink, 1));
                    p.drawLine(6, 8, 13, 8);
                    p.drawLine(6, 11, 13, 11);
                    p.drawLine(6, 14, 11, 14);
                });
            } },
        { QStringLiteral("BlockDocTool"), [] { return padlock(QColor(230, 180, 40)); } },
        { QStringLiteral("BProtect"), [] { return padlock(QColor(120, 170, 230)); } },
        { QStringLiteral("AppButton"), [] { return glyph(QStringLiteral("f"), QFont::Bold, true, false, Accent); } },
        { QStringLiteral("LinkTool"), [] { return glyph(QStringLiteral("www"), QFont::Bold, false, true, Accent); } },
        { QStringLiteral("SortTool"), [] { return glyph(QStringLiteral("A\u2193Z")); } },
        { QStringLiteral("WidthFromTextTool"), [] { return glyph(QStringLiteral("\u2194")); } },
        { QStringLiteral("HeightFromTextTool"), [] { return glyph(QStringLiteral("\u2195")); } },
        { QStringLiteral("BBorderColor"), [] { return colourBar(QStringLiteral("\u25A1"), Qt::transparent); } },
        { QStringLiteral("BRemoveBorders"), [] { return borders(0); } },
        { QStringLiteral("BAllBorders"), [] { return borders(1 | 2 | 4 | 8 | 16); } },
        { QStringLiteral("BFrameBorders"), [] { return borders(1 | 2 | 4 | 8); } },
        { QStringLiteral("BInsideBorders"), [] { return borders(16); } },
        { QStringLiteral("BLeftBorder"), [] { return borders(1); } },
        { QStringLiteral("BTopBorder"), [] { return borders(2); } },
        { QStringLiteral("BRightBorder"), [] { return borders(4); } },
        { QStringLiteral("BBottomBorder"), [] { return borders(8); } },
        { QStringLiteral("BBias2Border"), [] { return borders(32); } },
        { QStringLiteral("BBias1Border"), [] { return borders(64); } },
        { QStringLiteral("BMerge"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.drawRect(2, 5, 16, 10);
                    p.drawText(QRect(2, 5, 16, 10), Qt::AlignCenter, QStringLiteral("\u2194"));
                });
            } },
        { QStringLiteral("BMergeLines"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.drawRect(2, 3, 16, 6);
                    p.drawRect(2, 11, 16, 6);
                });
            } },
        { QStringLiteral("BSplit"),
            [] {
                return painted([](QPainter& p) {
                    p.setPen(Ink);
                    p.drawRect(2, 5, 7, 10);
                    p.drawRect(11, 5, 7, 10);
                });
            } },
        // The first letters of the words for bold, italic and underline in the interface language.
        { QStringLiteral("BBold"),
            [] { return glyph(QCoreApplication::translate("EditorIcons", "Ж", "bold button"), QFont::Bold); } },
        { QStringLiteral("BItalic"),
            [] {
                return glyph(
                    QCoreApplication::translate("EditorIcons", "К", "italic button"), QFont::Normal, true);
            } },
        { QStringLiteral("BUnderline"),
            [] {
                return glyph(QCoreApplication::translate("EditorIcons", "Ч", "underline button"), QFont::Normal,
                    false, true);
            } },
        { QStringLiteral("BLeft"), [] { return horizontal(0); } },
        { QStringLiteral("BRight"), [] { return horizontal(1); } },
        { QStringLiteral("BCenter"), [] { return horizontal(2); } },
        { QStringLiteral("BTop"), [] { return vertical(0); } },
        { QStringLiteral("BBottom"), [] { return vertical(1); } },
        { QStringLiteral("BVCenter"), [] { return vertical(2); } },
        { QStringLiteral("BTextColor"), [] { return colourBar(QStringLiteral("A"), Qt::transparent); } },
        { QStringLiteral("BCellColor"), [] { return colourBar(QStringLiteral("\u25A0"), Qt::transparent); } },
    };
    return table;
}

} // namespace

// Each call paints again rather than caching. A name missing from the table returns a null QIcon,
// which EditorBuild.cpp turns into a text-only button.
QIcon ToolIcon(const QString& buttonName)
{
    const auto& table = painters();
    const auto it = table.find(buttonName);
    return it == table.end() ? QIcon() : it->second();
}

} // namespace ql::kelmo
