/*
 * Implements an image list whose entries all have the list's width and height: each added image is
 * cut into strips of that width and each strip is scaled to that size. A process-wide set of live
 * list addresses lets a raw pointer be turned back into a list only while that list exists. Every
 * change to the contents goes through changed(), which raises the script event OnChange, and any
 * change of width or height empties the list. declareImageListClasses publishes the class with a
 * factory and its properties.
 */
#include "ImageLists.h"

#include "ClassInfo.h"
#include "Component.h"
#include "Bitmaps.h"

#include <QImageReader>

#include <set>
#include <stdexcept>

namespace ql::comp {

namespace {

// The constructor inserts each list's address into this set and the destructor erases it, so the
// set holds exactly the lists that currently exist.
std::set<const void*>& liveLists()
{
    static std::set<const void*> lists;
    return lists;
}

} // namespace

TImageList::TImageList(QObject* parent)
    : QObject(parent)
{
    liveLists().insert(this);
}

TImageList::~TImageList()
{
    liveLists().erase(this);
}

// Gives the list only when the address is registered; the address of a destroyed list gives
// nullptr.
TImageList* TImageList::live(const void* address)
{
    return liveLists().count(address) ? static_cast<TImageList*>(const_cast<void*>(address)) : nullptr;
}

// Setting the same value returns before validation. A value below 1 throws, and a real change
// clears every image, because each was cut to the old size.
void TImageList::setWidth(int value)
{
    if (value == m_width)
        return;
    if (value < 1)
        throw std::invalid_argument("Invalid image size");
    m_width = value;
    clear();
}

void TImageList::setHeight(int value)
{
    if (value == m_height)
        return;
    if (value < 1)
        throw std::invalid_argument("Invalid image size");
    m_height = value;
    clear();
}

// Valid indexes run from 0 to limit minus 1; insert passes count() + 1 so that index == count()
// appends.
void TImageList::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw std::out_of_range("Invalid image index");
}

const QImage& TImageList::image(int index) const
{
    checkIndex(index, count());
    return m_images[size_t(index)];
}

// A null image gives no pieces. The source is converted to ARGB32 so that masked pixels can be set
// to transparent 0.
std::vector<QImage> TImageList::pieces(const QImage& image, const QImage& mask) const
{
    std::vector<QImage> result;
    if (image.isNull())
        return result;
    QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // The mask is used only when masked is set. It is stretched to the image's size, and each
    // pixel whose mask gray level is above 127 is cleared.
    if (!mask.isNull() && masked) {
        const QImage m = mask.convertToFormat(QImage::Format_RGB32).scaled(source.size());
        for (int y = 0; y < source.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            const auto* bits = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            for (int x = 0; x < source.width(); ++x)
                if (qGray(bits[x]) > 127)
                    line[x] = 0;
        }
    }
    // Example with m_width 16: a 50-wide strip gives 3 pieces, columns 0 to 47, and drops the last
    // 2 columns. A 10-wide image gives a single 10-wide piece, scaled up to 16 by m_height.
    const int n = std::max(1, source.width() / m_width);
    const int pieceWidth = source.width() >= m_width ? m_width : source.width();
    for (int i = 0; i < n; ++i) {
        QImage piece = source.copy(i * pieceWidth, 0, pieceWidth, source.height());
        if (piece.size() != QSize(m_width, m_height))
            piece = piece.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result.push_back(piece);
    }
    return result;
}

// Returns the index of the first piece added. An empty image returns -1 and raises no OnChange.
int TImageList::add(const QImage& image, const QImage& mask)
{
    const std::vector<QImage> added = pieces(image, mask);
    if (added.empty())
        return -1;
    const int first = count();
    m_images.insert(m_images.end(), added.begin(), added.end());
    changed();
    return first;
}

// With masked set, pixels of maskColor are taken out by imageWithoutColor before adding; otherwise
// the image is added as it is.
int TImageList::addMasked(const QImage& image, int32_t maskColor)
{
    return add(masked ? imageWithoutColor(image, maskColor) : image);
}

// An empty image inserts nothing but still raises OnChange.
void TImageList::insert(int index, const QImage& image, const QImage& mask)
{
    checkIndex(index, count() + 1);
    const std::vector<QImage> added = pieces(image, mask);
    m_images.insert(m_images.begin() + index, added.begin(), added.end());
    changed();
}

// Only the first piece replaces the entry, so the rest of a wide strip is dropped; an empty image
// throws.
void TImageList::replace(int index, const QImage& image, const QImage& mask)
{
    checkIndex(index, count());
    const std::vector<QImage> added = pieces(image, mask);
    if (added.empty())
        throw std::invalid_argument("The image is empty");
    m_images[size_t(index)] = added.front();
    changed();
}

void TImageList::remove(int index)
{
    checkIndex(index, count());
    m_images.erase(m_images.begin() + index);
    changed();
}

// Both indexes must be existing entries. Erasing before inserting puts the image at index to:
// moving 0 to 2 turns [A,B,C] into [B,C,A].
void TImageList::move(int from, int to)
{
    checkIndex(from, count());
    checkIndex(to, count());
    if (from == to)
        return;
    QImage moved = m_images[size_t(from)];
    m_images.erase(m_images.begin() + from);
    m_images.insert(m_images.begin() + to, moved);
    changed();
}

// OnChange is raised only if something was removed.
void TImageList::clear()
{
    const bool had = !m_images.empty();
    m_images.clear();
    if (had)
        changed();
}

// An unreadable file returns false and leaves the list untouched. Clearing m_images directly
// rather than calling clear() means the reload raises one OnChange, from add, instead of two.
bool TImageList::fileLoad(const QString& fileName, int32_t maskColor)
{
    QImageReader reader(fileName);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_images.clear();
    addMasked(image, maskColor);
    return true;
}

void TImageList::changed()
{
    raiseEvent(this, "OnChange");
}

void declareImageListClasses()
{
    declareClassInfo("TCustomImageList", "TComponent", Binding::QObject);
    ClassBuilder<TImageList> list(
        declareClassInfo("TImageList", "TCustomImageList", Binding::QObject, &TImageList::staticMetaObject));
    // The factory ignores the parent argument and creates a list without a parent.
    list.info().createComponent = [](QObject*) -> QObject* { return new TImageList; };
    // Height and Width go through the setters, so a value below 1 throws and a change clears the
    // list; the other properties store their fields directly, narrowing to int32_t or int.
    list.integer("AllocBy", [](TImageList& l) { return l.allocBy; }, [](TImageList& l, int v) { l.allocBy = v; })
        .ord("BlendColor", tColor(), [](TImageList& l) { return int64_t(l.blendColor); },
            [](TImageList& l, int64_t v) { l.blendColor = int32_t(v); })
        .ord("BkColor", tColor(), [](TImageList& l) { return int64_t(l.bkColor); },
            [](TImageList& l, int64_t v) { l.bkColor = int32_t(v); })
        .ord("DrawingStyle", enumType("TDrawingStyle", { "dsFocus", "dsSelected", "dsNormal", "dsTransparent" }),
            [](TImageList& l) { return int64_t(l.drawingStyle); },
            [](TImageList& l, int64_t v) { l.drawingStyle = int(v); })
        .integer("Height", [](TImageList& l) { return l.height(); }, [](TImageList& l, int v) { l.setHeight(v); })
        .ord("ImageType", enumType("TImageType", { "itImage", "itMask" }),
            [](TImageList& l) { return int64_t(l.imageType); }, [](TImageList& l, int64_t v) { l.imageType = int(v); })
        .boolean("Masked", [](TImageList& l) { return l.masked; }, [](TImageList& l, bool v) { l.masked = v; })
        .boolean("ShareImages", [](TImageList& l) { return l.shareImages; },
            [](TImageList& l, bool v) { l.shareImages = v; })
        .integer("Width", [](TImageList& l) { return l.width(); }, [](TImageList& l, int v) { l.setWidth(v); })
        .event("OnChange");
}

} // namespace ql::comp
