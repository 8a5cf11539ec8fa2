#pragma once
// Pictures in cells. TXLPicture holds one graphic as its class name and its own stored bytes
// (the file form: a bitmap, icon, JPEG, PNG or GIF file, or a Windows metafile) and the image
// decoded from them. The bytes are kept as they came, so a picture survives a load and a save
// unchanged, also one that cannot be decoded here (a metafile): that one draws a placeholder.
//
// Data from files is decoded with Qt's image readers under an allocation limit, so that a
// picture announcing a huge size cannot exhaust memory.
#include "XLCell.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>

namespace ql {

class TXLFiler;

class TXLPicture : public TXLValueObject {
public:
    // The graphic classes of the stored picture form.
    enum class Kind { None, Bitmap, Icon, Metafile, Jpeg, Png, Gif };

    // Megabytes that decoding one picture may allocate.
    static constexpr int AllocationLimitMB = 128;
    // Size of a metafile whose header gives none.
    static constexpr int DefaultMetafileSize = 32;

    TXLPicture() = default;
    TXLPicture(const TXLPicture&) = delete;
    TXLPicture& operator=(const TXLPicture&) = delete;

    bool IsEmpty() const { return m_kind == Kind::None; }
    Kind GetKind() const { return m_kind; }
    // "TBitmap", "TIcon", "TMetafile", "TJPEGImage", "TPNGObject", "TGIFImage"; empty for none.
    ql::AnsiString GraphicClassName() const;
    // The graphic's own stored bytes.
    const QByteArray& Data() const { return m_data; }
    // The decoded image; null for a metafile and for bytes that could not be decoded.
    const QImage& Image() const { return m_image; }
    // Natural size in pixels (a metafile's from its header).
    QSize Size() const { return m_size; }
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }

    static Kind KindOfClassName(std::string_view name);
    static const char* ClassNameOfKind(Kind kind);
    // The kind the bytes begin like; None when none matches.
    static Kind DetectKind(const QByteArray& data);

    // Takes a graphic of a registered class with its own bytes; raises EXLGridError for another
    // class name. Empty bytes leave no graphic. Notifies.
    void SetGraphic(std::string_view className, const QByteArray& data);
    // Loads a picture file of one of the supported kinds (by content); false when it is none.
    bool LoadFromFile(const QString& path);
    void Clear();
    // A copy of the other picture's graphic; none clears. Notifies.
    void Assign(const TXLPicture* other);

    // Called after every change.
    std::function<void()> OnChange;

    // The stored form through a filer: one binary property.
    void DefineProperties(TXLFiler& filer);
    // The class name (one length byte and the characters), then the graphic's bytes as an int32
    // count and the bytes. Reading raises EXLGridError for a class that is not registered.
    void ReadData(QIODevice& stream);
    void WriteData(QIODevice& stream) const;

    // Draws the picture stretched into rect; a placeholder when there is no decoded image.
    void Draw(QPainter& canvas, const QRect& rect) const;

private:
    // Stores without notifying.
    void Load(Kind kind, const QByteArray& data);
    void Changed();

    Kind m_kind = Kind::None;
    QByteArray m_data;
    QImage m_image;
    QSize m_size;
};

// The minimal filer of the stored picture form: for each binary property one byte telling
// whether data follows, then the property's data.
class TXLFiler {
public:
    TXLFiler(QIODevice& stream, bool reading)
        : m_stream(stream)
        , m_reading(reading)
    {
    }
    bool Reading() const { return m_reading; }
    QIODevice& Stream() { return m_stream; }
    void DefineBinaryProperty(const char* name, const std::function<void(QIODevice&)>& read,
        const std::function<void(QIODevice&)>& write, bool hasData);

private:
    QIODevice& m_stream;
    bool m_reading;
};

class TXLCPicture : public TXLCell {
    Q_GADGET
public:
    TXLCPicture(TXLSection* section, QPoint position)
        : TXLCell(section, position)
    {
    }
    const QMetaObject* metaObject() const override { return &staticMetaObject; }
    TXLCellClass GetCellClass() override;

    // The picture; setting copies the given picture's graphic (its change notifies).
    TXLValueObject* GetAsObject() override { return m_picture.get(); }
    void SetAsObject(TXLValueObject* value) override;
    TXLPicture& Picture() { return *m_picture; }

    // Picture size by the grid scale, placed by the layout and fitted by the wrap mode.
    void Draw(TXLDrawInfo& info, QRect& rect) override;
    // The picture's size (plus indent) when clipped; nothing otherwise.
    QSize GetTextExtent(QPainter& canvas) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;

    // Where the picture is drawn in a cell rectangle (empty when nothing is drawn).
    QRect PictureRect(const TXLDrawInfo& info, const QRect& cell);

protected:
    void InitValue() override;
    void DoneValue() override;

private:
    std::unique_ptr<TXLPicture> m_picture;
};

} // namespace ql
