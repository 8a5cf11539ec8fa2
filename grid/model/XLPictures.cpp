/*
 * Keeps a cell's picture as its kind and its raw bytes, decodes raster kinds through Qt's image
 * readers into a QImage, and takes a metafile's size from its header without decoding it. Load is
 * the one path that resets and fills kind, bytes, image and size. SetGraphic, LoadFromFile, Clear
 * and ReadData all go through it, and all but ReadData then call Changed, which fires OnChange.
 * TXLFiler brackets each binary property with a presence byte. TXLCPicture owns one TXLPicture,
 * created in InitValue with OnChange routed to ValueChanged, and fits it into a cell by wrap mode
 * and scale.
 */
#include "XLPictures.h"

#include "XLSheet.h"
#include "XLValues.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ql {

namespace {

// One row per stored class name. Metafile has no Qt format, since Load never hands a metafile to a
// reader.
struct KindName {
    TXLPicture::Kind kind;
    const char* name;
    const char* format; // Qt's image format
};

// The first name of a kind is the one written.
constexpr KindName KindNames[] = {
    { TXLPicture::Kind::Bitmap, "TBitmap", "bmp" },
    { TXLPicture::Kind::Icon, "TIcon", "ico" },
    { TXLPicture::Kind::Metafile, "TMetafile", nullptr },
    { TXLPicture::Kind::Jpeg, "TJPEGImage", "jpeg" },
    { TXLPicture::Kind::Png, "TPNGObject", "png" },
    { TXLPicture::Kind::Png, "TPngImage", "png" },
    { TXLPicture::Kind::Gif, "TGIFImage", "gif" },
};

// The first row of the kind wins; both Png rows give "png", so the duplicate changes nothing here.
const char* QtFormat(TXLPicture::Kind kind)
{
    for (const KindName& k : KindNames) {
        if (k.kind == kind)
            return k.format;
    }
    return nullptr;
}

// Little-endian numbers of a header; callers check the size first.
uint16_t Word(const QByteArray& d, int at)
{
    // Each byte is cast to uint8_t before shifting so a negative char cannot sign-extend; bytes
    // 0x34, 0x12 give 0x1234.
    return uint16_t(uint8_t(d.at(at)) | uint8_t(d.at(at + 1)) << 8);
}

uint32_t DWord(const QByteArray& d, int at)
{
    // Low word first, so bytes 01 00 00 00 give 1.
    return uint32_t(Word(d, at)) | uint32_t(Word(d, at + 2)) << 16;
}

bool IsEnhancedMetafile(const QByteArray& d)
{
    // The size check keeps the reads at 0 and 40..43 inside the data.
    return d.size() >= 44 && DWord(d, 0) == 1 && d.mid(40, 4) == QByteArrayLiteral(" EMF");
}

int Clamped(double pixels)
{
    // The negated test also sends NaN to 0, which MetafileSize then replaces by the default;
    // otherwise it rounds half up and caps at 32767, so 95.6 gives 96.
    if (!(pixels >= 1))
        return 0;
    return int(std::min(pixels, 32767.0) + 0.5);
}

// The size a metafile announces: a placeable metafile's box in its units per inch, an enhanced
// metafile's frame in hundredths of a millimetre; at 96 pixels per inch.
QSize MetafileSize(const QByteArray& d)
{
    // Placeable: a box of 0..1440 at 1440 units per inch gives 96 pixels. Enhanced: a frame 2540
    // hundredths of a millimetre wide is one inch, also 96 pixels. The fields are signed, and abs
    // makes a reversed box count the same.
    QSize size;
    if (d.size() >= 22 && DWord(d, 0) == 0x9AC6CDD7u) {
        const int left = int16_t(Word(d, 6));
        const int top = int16_t(Word(d, 8));
        const int right = int16_t(Word(d, 10));
        const int bottom = int16_t(Word(d, 12));
        const int inch = Word(d, 14);
        // A zero unit count would divide by zero; the size stays invalid and falls back to the
        // default below.
        if (inch > 0)
            size = QSize(Clamped(std::abs(right - left) * 96.0 / inch), Clamped(std::abs(bottom - top) * 96.0 / inch));
    } else if (IsEnhancedMetafile(d)) {
        const double left = int32_t(DWord(d, 24));
        const double top = int32_t(DWord(d, 28));
        const double right = int32_t(DWord(d, 32));
        const double bottom = int32_t(DWord(d, 36));
        size = QSize(Clamped(std::abs(right - left) * 96.0 / 2540), Clamped(std::abs(bottom - top) * 96.0 / 2540));
    }
    if (size.width() <= 0 || size.height() <= 0)
        size = QSize(TXLPicture::DefaultMetafileSize, TXLPicture::DefaultMetafileSize);
    return size;
}

// Qt's limit is process-wide: it is narrowed to ours while a picture decodes.
class AllocationLimitScope {
public:
    // The limit is only ever narrowed: a saved value of 0 or below, or one above ours, is
    // replaced; the destructor puts back whatever was saved.
    AllocationLimitScope()
        : m_saved(QImageReader::allocationLimit())
    {
        if (m_saved <= 0 || m_saved > TXLPicture::AllocationLimitMB)
            QImageReader::setAllocationLimit(TXLPicture::AllocationLimitMB);
    }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(m_saved); }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int m_saved;
};

} // namespace

// ---- TXLPicture ----

ql::AnsiString TXLPicture::GraphicClassName() const
{
    // Png writes "TPNGObject", its first row; "TPngImage" is only ever read.
    const char* name = ClassNameOfKind(m_kind);
    return name ? ql::AnsiString(name) : ql::AnsiString();
}

TXLPicture::Kind TXLPicture::KindOfClassName(std::string_view name)
{
    // Both Png names map to Kind::Png; an unmatched name gives None, which callers raise on.
    for (const KindName& k : KindNames) {
        if (ql::ansiSameText(name, k.name))
            return k.kind;
    }
    return Kind::None;
}

const char* TXLPicture::ClassNameOfKind(Kind kind)
{
    for (const KindName& k : KindNames) {
        if (k.kind == kind)
            return k.name;
    }
    return nullptr;
}

// Checked by leading bytes in this order; each startsWith is safe on short data, and the placeable
// test needs only four bytes.
TXLPicture::Kind TXLPicture::DetectKind(const QByteArray& d)
{
    if (d.startsWith("BM"))
        return Kind::Bitmap;
    if (d.startsWith(QByteArrayLiteral("\x00\x00\x01\x00")))
        return Kind::Icon;
    if (d.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    if (d.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::Png;
    if (d.startsWith("GIF87a") || d.startsWith("GIF89a"))
        return Kind::Gif;
    if (d.size() >= 4 && DWord(d, 0) == 0x9AC6CDD7u)
        return Kind::Metafile;
    if (IsEnhancedMetafile(d))
        return Kind::Metafile;
    // A metafile without the placeable header: type 1 or 2, a header of 9 words, version 1 or 3.
    if (d.size() >= 18 && (Word(d, 0) == 1 || Word(d, 0) == 2) && Word(d, 2) == 9
        && (Word(d, 4) == 0x0100 || Word(d, 4) == 0x0300))
        return Kind::Metafile;
    return Kind::None;
}

void TXLPicture::Load(Kind kind, const QByteArray& data)
{
    // Image and size are cleared first so a failed decode below leaves nothing stale from the
    // previous graphic.
    m_image = QImage();
    m_size = QSize();
    // None or empty bytes drop the graphic entirely, so SetGraphic with empty data ends up empty.
    if (kind == Kind::None || data.isEmpty()) {
        m_kind = Kind::None;
        m_data.clear();
        return;
    }
    m_kind = kind;
    m_data = data;
    // The image stays null for a metafile, so Draw shows the placeholder at the header's size.
    if (kind == Kind::Metafile) {
        m_size = MetafileSize(data);
        return;
    }
    // The buffer reads m_data itself, which outlives the reader within this call.
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QtFormat(kind));
    // Reads only the header; invalid when the header gives no size.
    const QSize announced = reader.size();
    // Four bytes a pixel against the limit, and the comparison is strict: 8192×4096 is exactly 128
    // MiB and is decoded, while 8192×4097 is refused without reading.
    const bool tooLarge = announced.isValid()
        && qint64(announced.width()) * announced.height() * 4 > qint64(AllocationLimitMB) * 1024 * 1024;
    if (!tooLarge) {
        AllocationLimitScope limit;
        QImage image;
        if (reader.read(&image) && !image.isNull())
            m_image = std::move(image);
    }
    // Bytes that do not decode are kept as they are and drawn as a placeholder.
    if (!m_image.isNull())
        m_size = m_image.size();
    else if (announced.isValid() && announced.width() > 0 && announced.height() > 0)
        m_size = QSize(std::min(announced.width(), 32767), std::min(announced.height(), 32767));
    else
        m_size = QSize(DefaultMetafileSize, DefaultMetafileSize);
}

void TXLPicture::Changed()
{
    // Changes notify only when a handler is set.
    if (OnChange)
        OnChange();
}

void TXLPicture::SetGraphic(std::string_view className, const QByteArray& data)
{
    const Kind kind = KindOfClassName(className);
    // An unknown name raises before Load, so the picture keeps its current graphic.
    if (kind == Kind::None)
        RaiseGridError("Unknown picture format (" + ql::AnsiString(className) + ")");
    Load(kind, data);
    Changed();
}

bool TXLPicture::LoadFromFile(const QString& path)
{
    QFile file(path);
    // On any false return the picture is left untouched and nothing notifies.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A picture file larger than what decoding may take is refused before it is read.
    if (file.size() > qint64(AllocationLimitMB) * 1024 * 1024)
        return false;
    const QByteArray data = file.readAll();
    // The kind comes from the content, not the file's extension.
    const Kind kind = DetectKind(data);
    if (kind == Kind::None)
        return false;
    Load(kind, data);
    Changed();
    return true;
}

void TXLPicture::Clear()
{
    Load(Kind::None, {});
    Changed();
}

void TXLPicture::Assign(const TXLPicture* other)
{
    // Assigning to itself neither copies nor notifies.
    if (other == this)
        return;
    if (!other) {
        Clear();
        return;
    }
    // All four fields are copied, so nothing is decoded again; OnChange stays this picture's own.
    m_kind = other->m_kind;
    m_data = other->m_data;
    m_image = other->m_image;
    m_size = other->m_size;
    Changed();
}

void TXLPicture::DefineProperties(TXLFiler& filer)
{
    // An empty picture writes only the zero presence byte, and WriteData is not called.
    filer.DefineBinaryProperty(
        "Data", [this](QIODevice& s) { ReadData(s); }, [this](QIODevice& s) { WriteData(s); }, !IsEmpty());
}

void TXLPicture::ReadData(QIODevice& stream)
{
    // One length byte, so a class name is at most 255 characters.
    const uint8_t length = ReadByte(stream);
    ql::AnsiString name(length, '\0');
    if (length)
        ReadBuffer(stream, name.data(), length);
    const Kind kind = KindOfClassName(name);
    if (kind == Kind::None)
        RaiseGridError("Unknown picture format (" + name + ")");
    // A negative count raises, and CheckStreamHolds runs before a buffer of that many bytes is
    // allocated.
    const int32_t size = ReadInteger(stream);
    if (size < 0)
        RaiseGridError("Invalid picture data");
    CheckStreamHolds(stream, size);
    QByteArray data(size, Qt::Uninitialized);
    if (size)
        ReadBuffer(stream, data.data(), size);
    // Load without Changed: the caller decides whether reading counts as a change.
    Load(kind, data);
}

void TXLPicture::WriteData(QIODevice& stream) const
{
    const ql::AnsiString name = GraphicClassName();
    // The reverse of ReadData: length byte, name, int32 count, bytes.
    WriteByte(stream, uint8_t(name.size()));
    WriteBuffer(stream, name.data(), qint64(name.size()));
    WriteInteger(stream, int32_t(m_data.size()));
    WriteBuffer(stream, m_data.constData(), m_data.size());
}

void TXLPicture::Draw(QPainter& canvas, const QRect& rect) const
{
    if (IsEmpty() || rect.isEmpty())
        return;
    // Save and restore keep the render hint, pen and brush from reaching later drawing.
    canvas.save();
    if (!m_image.isNull()) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(rect, m_image);
    } else {
        // What cannot be shown here is marked: a grey box, crossed.
        canvas.setPen(QPen(ToQColor(clGray), 0));
        canvas.setBrush(Qt::NoBrush);
        // A zero-width pen is a cosmetic one-pixel line, and shrinking by one keeps the right and
        // bottom edges inside rect.
        const QRect box = rect.adjusted(0, 0, -1, -1);
        canvas.drawRect(box);
        canvas.drawLine(box.topLeft(), box.bottomRight());
        canvas.drawLine(box.topRight(), box.bottomLeft());
    }
    canvas.restore();
}

// ---- TXLFiler ----

void TXLFiler::DefineBinaryProperty(const char*, const std::function<void(QIODevice&)>& read,
    const std::function<void(QIODevice&)>& write, bool hasData)
{
    // When reading, the byte written by the branch below decides whether the reader runs.
    if (m_reading) {
        if (ReadByte(m_stream) != 0 && read)
            read(m_stream);
        return;
    }
    WriteByte(m_stream, hasData ? 1 : 0);
    if (hasData && write)
        write(m_stream);
}

// ---- TXLCPicture ----

TXLCellClass TXLCPicture::GetCellClass()
{
    return &XLCellClasses::TXLCPicture;
}

void TXLCPicture::InitValue()
{
    // The lambda captures this; the cell owns the picture, so the handler never outlives the cell.
    m_picture = std::make_unique<TXLPicture>();
    m_picture->OnChange = [this] { ValueChanged(); };
}

void TXLCPicture::DoneValue()
{
    m_picture.reset();
}

void TXLCPicture::SetAsObject(TXLValueObject* value)
{
    // An object that is not a picture is ignored; null reaches Assign, which clears.
    auto* picture = dynamic_cast<TXLPicture*>(value);
    if (value && !picture)
        return;
    m_picture->Assign(picture);
}

QRect TXLCPicture::PictureRect(const TXLDrawInfo& info, const QRect& cell)
{
    const TXLPicture& p = *m_picture;
    // An empty or zero-sized picture gives an empty rectangle, and Draw then paints nothing.
    if (p.IsEmpty() || p.Width() <= 0 || p.Height() <= 0)
        return {};
    // An icon always keeps its scaled natural size, whatever the layout's wrap mode.
    const TWrapMode mode = p.GetKind() == TXLPicture::Kind::Icon ? wmClip : info.Layout.WrapMode;
    QSize size;
    switch (mode) {
    case wmWrapWords:
        // The whole cell: the picture is stretched to fill it.
        return cell;
    case wmEllipsis: {
        // The largest size of the picture's proportions that fits; the other side rounded.
        const qint64 w = p.Width();
        const qint64 h = p.Height();
        // The aspect ratios are compared by cross-multiplying in 64 bits; 200×100 in a 50×50 cell
        // gives 10000 ≥ 5000, so the size is 50×25.
        if (w * cell.height() >= h * cell.width())
            size = QSize(cell.width(), int(std::llround(double(h) * cell.width() / double(w))));
        else
            size = QSize(int(std::llround(double(w) * cell.height() / double(h))), cell.height());
        break;
    }
    default:
        // Every other mode scales by percent: 200 pixels wide at Scale 150 gives 300.
        size = QSize(MulDiv(p.Width(), info.Scale, 100), MulDiv(p.Height(), info.Scale, 100));
        break;
    }
    return XLPlaceRect(cell, size, info.Layout.HorzAlign, info.Layout.VertAlign);
}

void TXLCPicture::Draw(TXLDrawInfo& info, QRect& rect)
{
    const QRect target = PictureRect(info, rect);
    if (target.isEmpty() || !info.Canvas)
        return;
    // The caller's rect becomes where the picture went; with no target or no canvas it is left as
    // given.
    rect = target;
    m_picture->Draw(*info.Canvas, rect);
}

QSize TXLCPicture::GetTextExtent(QPainter&)
{
    // Only clip mode reports a natural extent; the other modes size the picture to the cell.
    if (m_picture->IsEmpty() || GetWrapMode() != wmClip)
        return QSize(0, 0);
    return QSize(m_picture->Width() + GetIndent(), m_picture->Height());
}

void TXLCPicture::ReadData(QIODevice& stream)
{
    // Base cell data first, in the same order WriteData writes it.
    TXLCell::ReadData(stream);
    TXLFiler filer(stream, true);
    // Read straight into the picture: reading is no change of the value.
    auto onChange = std::move(m_picture->OnChange);
    m_picture->OnChange = nullptr;
    try {
        m_picture->Clear();
        m_picture->DefineProperties(filer);
    } catch (...) {
        m_picture->OnChange = std::move(onChange);
        SetFlag(flTextStale);
        throw;
    }
    m_picture->OnChange = std::move(onChange);
    SetFlag(flTextStale);
}

void TXLCPicture::WriteData(QIODevice& stream)
{
    TXLCell::WriteData(stream);
    TXLFiler filer(stream, false);
    m_picture->DefineProperties(filer);
}

} // namespace ql
