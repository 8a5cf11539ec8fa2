/*
 * Builds, once, the list of font families the font boxes offer, from Qt's font database. Each
 * family loses its foundry suffix and gets flag bits from its faces, and the list is sorted and
 * deduplicated without regard to case. XLBuildFontList takes the face lookup as a function, so it
 * works on any names and faces; XLFontList feeds it the screen's families through
 * XLScreenFontFaces. The marker picture is likewise painted once, on first use.
 */
#include "FontList.h"

#include <QFontDatabase>
#include <QPainter>
#include <algorithm>

namespace ql {

QString XLPlainFamily(const QString& family)
{
    // Qt names a family that several foundries make "Family [Foundry]".
    const qsizetype open = family.lastIndexOf(QLatin1String(" ["));
    // open > 0 keeps whole a name that starts with " ["; e.g. "Serif [abc]" gives "Serif".
    if (open > 0 && family.endsWith(QLatin1Char(']')))
        return family.left(open);
    return family;
}

std::vector<TXLFontEntry> XLBuildFontList(
    const QStringList& families, const std::function<std::vector<TXLFontFace>(const QString&)>& faces)
{
    std::vector<TXLFontEntry> list;
    for (const QString& qualified : families) {
        const QString family = XLPlainFamily(qualified);
        TXLFontEntry entry { family, 0 };
        // Faces are looked up under the plain name, so a family made by several foundries is
        // looked up the same way each time.
        for (const TXLFontFace& face : faces(family)) {
            if (face.FaceKind == TXLFontFace::Kind::Raster) {
                entry.Flags = ffAllFaces;
                break;
            }
            if (face.FaceKind != TXLFontFace::Kind::Scalable)
                break;
            // Weights above 500 count as bold: 600 and 700 do, 500 does not.
            const bool bold = face.Weight > 500;
            entry.Flags |= ffTrueType;
            // Bits accumulate over the faces; e.g. a regular and a bold italic face give
            // ffTrueType | 1 | 8.
            entry.Flags |= bold && face.Italic ? ffBoldItalic : bold ? ffBold : face.Italic ? ffItalic : ffRegular;
        }
        list.push_back(entry);
    }
    // A stable sort keeps the first of names that differ only in case.
    std::stable_sort(list.begin(), list.end(),
        [](const TXLFontEntry& a, const TXLFontEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });
    const auto sameName
        = [](const TXLFontEntry& a, const TXLFontEntry& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0; };
    // After the sort, names that differ only in case are adjacent, so unique keeps the first of
    // each run.
    list.erase(std::unique(list.begin(), list.end(), sameName), list.end());
    std::erase_if(list, [](const TXLFontEntry& e) { return e.Name == QLatin1String("Default"); });
    return list;
}

std::vector<TXLFontFace> XLScreenFontFaces(const QString& family)
{
    std::vector<TXLFontFace> faces;
    const bool scalable = QFontDatabase::isSmoothlyScalable(family);
    // These are family-level checks, so every face of a family gets the same kind; a bitmap-scaled
    // family counts as raster.
    const bool raster = !QFontDatabase::isScalable(family) || QFontDatabase::isBitmapScalable(family);
    for (const QString& style : QFontDatabase::styles(family)) {
        TXLFontFace face;
        face.FaceKind = scalable ? TXLFontFace::Kind::Scalable
            : raster             ? TXLFontFace::Kind::Raster
                                 : TXLFontFace::Kind::Other;
        face.Weight = QFontDatabase::weight(family, style);
        face.Italic = QFontDatabase::italic(family, style);
        faces.push_back(face);
    }
    return faces;
}

const std::vector<TXLFontEntry>& XLFontList()
{
    // A static local, so the list is built on the first call only, and that initialisation is
    // thread-safe in C++11 and later.
    static const std::vector<TXLFontEntry> list = XLBuildFontList(QFontDatabase::families(), XLScreenFontFaces);
    return list;
}

const QPixmap& XLTrueTypeMarker()
{
    static const QPixmap marker = [] {
        // Two overlapping letters T, the usual mark of an outline font.
        QPixmap picture(16, 12);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        const auto letterT = [&](int x, int y, const QColor& color) {
            painter.fillRect(x, y, 7, 2, color);
            painter.fillRect(x + 2, y, 3, 9, color);
        };
        letterT(1, 0, QColor(128, 128, 128));
        letterT(6, 3, QColor(0, 0, 0));
        return picture;
    }();
    return marker;
}

} // namespace ql
