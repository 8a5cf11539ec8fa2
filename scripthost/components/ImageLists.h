#pragma once
// The image list: a component holding images of one size, which scripts fill from bitmaps and
// icons (a wide bitmap gives one image per width), and read back into bitmaps and icons. Windows
// resources have nothing to load here: the resource loaders do nothing.
#include <QImage>
#include <QObject>

#include <vector>

namespace ql::comp {

class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QObject* parent = nullptr);
    ~TImageList() override;
    // The list at that address, when one lives there: controls hold image lists by address, and
    // a list may go before the controls that name it.
    static TImageList* live(const void* address);

    int allocBy = 4;
    int32_t blendColor = 0x1FFFFFFF; // clNone
    int32_t bkColor = 0x1FFFFFFF;
    int drawingStyle = 2; // dsNormal
    int imageType = 0; // itImage
    bool masked = true;
    bool shareImages = false;

    int width() const { return m_width; }
    int height() const { return m_height; }
    // A new size empties the list.
    void setWidth(int value);
    void setHeight(int value);

    int count() const { return int(m_images.size()); }
    // Throws std::out_of_range for an index the list does not have.
    const QImage& image(int index) const;

    // The pieces of an image one width wide (at least one), each scaled to the list's size;
    // white pixels of the mask, when there is one, are left out.
    std::vector<QImage> pieces(const QImage& image, const QImage& mask) const;
    // Adds the pieces; the index of the first, -1 when the image is empty.
    int add(const QImage& image, const QImage& mask = {});
    // Adds with the pixels of one colour left out (clDefault: the bottom-left pixel's colour).
    int addMasked(const QImage& image, int32_t maskColor);
    void insert(int index, const QImage& image, const QImage& mask = {});
    void replace(int index, const QImage& image, const QImage& mask = {});
    void remove(int index);
    void move(int from, int to);
    void clear();
    // Empties the list and adds the images of a file; false when the file holds none.
    bool fileLoad(const QString& fileName, int32_t maskColor);

private:
    void changed();
    void checkIndex(int index, int count) const;
    int m_width = 16, m_height = 16;
    std::vector<QImage> m_images;
};

// Declares TCustomImageList and TImageList.
void declareImageListClasses();

} // namespace ql::comp
