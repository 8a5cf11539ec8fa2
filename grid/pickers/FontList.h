#pragma once
// The one list of the screen's font families that the font boxes offer: sorted, without
// duplicates (letter case ignored), each with a flag word telling which faces the family has
// and whether it is scalable. Built on first use, which needs the GUI application.
//
// Qt reports scalable outline fonts (TrueType, OpenType, Type 1 under fontconfig) as smoothly
// scalable; those count as "TrueType" here. Fixed-size bitmap fonts count as raster fonts.
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ql {

enum : uint32_t {
    ffRegular = 1,
    ffBold = 2,
    ffItalic = 4,
    ffBoldItalic = 8,
    ffAllFaces = 15,
    ffTrueType = 0x10000,
};

struct TXLFontEntry {
    QString Name;
    uint32_t Flags = 0;
};

// One face of a family as the font database describes it.
struct TXLFontFace {
    enum class Kind { Raster, Scalable, Other };
    Kind FaceKind = Kind::Scalable;
    int Weight = 400;
    bool Italic = false;
};

// A family name without the foundry Qt adds when several foundries make the family
// ("Nimbus Sans [urw]" gives "Nimbus Sans"): cells store the plain name.
QString XLPlainFamily(const QString& family);

// Builds the list from family names (foundries dropped) and their faces: a raster face gives the family every face
// bit and ends its enumeration; a scalable face adds ffTrueType and its own face bit (bold above
// weight 500) and goes on; any other face ends it. Sorted and unique without regard to case;
// the pseudo-family "Default" is left out.
std::vector<TXLFontEntry> XLBuildFontList(
    const QStringList& families, const std::function<std::vector<TXLFontFace>(const QString&)>& faces);

// The list of the screen's fonts, built once.
const std::vector<TXLFontEntry>& XLFontList();
// The faces of a family in the screen's font database.
std::vector<TXLFontFace> XLScreenFontFaces(const QString& family);

// The small transparent picture drawn before scalable fonts in the font boxes.
const QPixmap& XLTrueTypeMarker();

} // namespace ql
