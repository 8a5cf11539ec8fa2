/*
 * Implements the persistent objects behind fonts, size constraints and pictures, maps cursor codes
 * to Qt cursors, and registers the matching script classes. Each object reports its changes
 * through an OnChange callback that its owner installs, and size constraints also raise a script
 * OnChange event. A picture keeps one QImage that setImage, Assign, file loading and its lazily
 * made canvas all write to, and every such write fires OnChange. Loading also reports its progress
 * in percent through OnProgress.
 */
#include "Graphics.h"

#include "AnsiText.h"
#include "Bitmaps.h"
#include "Canvas.h"
#include "PersistentEvents.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QWidget>

namespace ql::comp {

TFontObject::TFontObject()
{
    m_font.SetName("MS Sans Serif");
    // Changes to the wrapped font are passed on through this object's OnChange, so the owner sees
    // edits made through any font property.
    m_font.OnChange = [this] {
        if (OnChange)
            OnChange();
    };
}

const ClassInfo& TFontObject::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TFont");
    return *cls;
}

bool TFontObject::Assign(const ObjectRef& source)
{
    // Only another TFont is accepted, and false reports a rejected source. Pitch is copied
    // separately because it lives here rather than in the wrapped font.
    const auto* other = source.as<TFontObject>();
    if (!other)
        return false;
    m_pitch = other->m_pitch;
    m_font.Assign(other->m_font);
    return true;
}

void TFontObject::setPitch(int value)
{
    // Setting the same pitch again raises no change.
    if (m_pitch == value)
        return;
    m_pitch = value;
    if (OnChange)
        OnChange();
}

const ClassInfo& TSizeConstraints::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TSizeConstraints");
    return *cls;
}

bool TSizeConstraints::Assign(const ObjectRef& source)
{
    const auto* other = source.as<TSizeConstraints>();
    if (!other)
        return false;
    MaxHeight = other->MaxHeight;
    MaxWidth = other->MaxWidth;
    MinHeight = other->MinHeight;
    MinWidth = other->MinWidth;
    // All four limits are copied before a single change notification, so listeners see the new set
    // once.
    changed();
    return true;
}

void TSizeConstraints::changed()
{
    // Native listeners are notified first, then the script's OnChange handler.
    if (OnChange)
        OnChange();
    raisePersistentEvent(this, "OnChange");
}

// A limit of 0 or less means no limit. Minimums are applied after maximums, so a minimum wins when
// the two conflict: with MaxWidth 100 and MinWidth 150, a width of 200 becomes 100 and then 150.
QSize TSizeConstraints::clamp(QSize size) const
{
    int w = size.width(), h = size.height();
    if (MaxWidth > 0 && w > MaxWidth)
        w = MaxWidth;
    if (MinWidth > 0 && w < MinWidth)
        w = MinWidth;
    if (MaxHeight > 0 && h > MaxHeight)
        h = MaxHeight;
    if (MinHeight > 0 && h < MinHeight)
        h = MinHeight;
    return { w, h };
}

const ClassInfo& TPicture::scriptClass() const
{
    static const ClassInfo* cls = findClassInfo("TPicture");
    return *cls;
}

bool TPicture::Assign(const ObjectRef& source)
{
    // A nil source empties the picture and counts as success.
    if (!source) {
        setImage(QImage());
        return true;
    }
    // A picture takes a bitmap or an icon as well.
    if (const auto* graphic = source.as<TGraphic>()) {
        setImage(graphic->image());
        return true;
    }
    const auto* other = source.as<TPicture>();
    if (!other)
        return false;
    setImage(other->m_image);
    return true;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

TCanvasObject& TPicture::canvas()
{
    // The canvas is made on first use and draws straight into m_image. Each drawing operation
    // fires OnChange, so an image control showing the picture repaints.
    if (!m_canvas) {
        m_canvas = std::make_unique<TCanvasObject>();
        m_canvas->attachImage(&m_image, [this] {
            if (OnChange)
                OnChange();
        });
    }
    return *m_canvas;
}

void TPicture::setImage(const QImage& image)
{
    m_image = image;
    if (OnChange)
        OnChange();
}

namespace {

// A file that tells how much of it has been read, in percent, each time that number grows.
class ProgressFile : public QFile {
public:
    ProgressFile(const QString& name, std::function<void(int)> report)
        : QFile(name)
        , m_report(std::move(report))
    {
    }

protected:
    // Progress is pos()*100/size() after each read, so 1024 bytes read of 4096 reports 25. Only
    // increases are reported, and 100 is held back so that it follows a successful decode.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QFile::readData(data, maxSize);
        if (m_report && n > 0 && size() > 0) {
            const int percent = int(std::min<qint64>(100, pos() * 100 / size()));
            if (percent > m_percent && percent < 100) {
                m_percent = percent;
                m_report(percent);
            }
        }
        return n;
    }

private:
    std::function<void(int)> m_report;
    int m_percent = 0;
};

} // namespace

// Reports 0 before opening the file. On failure the reason goes into why when it is given, no 100
// is reported, and the picture keeps its old image. On success the new image is set, firing
// OnChange, before 100 is reported.
bool TPicture::loadFromFile(const QString& fileName, QString* why)
{
    // Reading starts at 0 and ends at 100 percent; the reader's progress lies between.
    if (OnProgress)
        OnProgress(0);
    ProgressFile file(fileName, OnProgress);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    // The file name's suffix is passed to the reader as its format hint.
    QImageReader reader(&file, QFileInfo(fileName).suffix().toLatin1());
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return false;
    }
    setImage(image);
    if (OnProgress)
        OnProgress(100);
    return true;
}

bool TPicture::saveToFile(const QString& fileName, QString* why) const
{
    if (m_image.isNull()) {
        if (why)
            *why = QStringLiteral("The picture is empty");
        return false;
    }
    // A file name with a suffix lets QImageWriter choose the format from it; a name without one is
    // written as BMP.
    const bool named = !QFileInfo(fileName).suffix().isEmpty();
    QImageWriter writer(fileName, named ? QByteArray() : QByteArray("bmp"));
    if (writer.write(m_image))
        return true;
    if (why)
        *why = writer.errorString();
    return false;
}

QColor toQColor(ql::TColor color)
{
    return ql::ToQColor(color);
}

// Any code not listed, including 0 and positive codes, gives the standard arrow. -13 and -18 share
// one shape, as do -17 and -19.
Qt::CursorShape cursorShape(int code)
{
    switch (code) {
    case -1:
        return Qt::BlankCursor;
    case -3:
        return Qt::CrossCursor;
    case -4:
        return Qt::IBeamCursor;
    case -6:
        return Qt::SizeBDiagCursor;
    case -7:
        return Qt::SizeVerCursor;
    case -8:
        return Qt::SizeFDiagCursor;
    case -9:
        return Qt::SizeHorCursor;
    case -10:
        return Qt::UpArrowCursor;
    case -11:
        return Qt::WaitCursor;
    case -12:
        return Qt::DragMoveCursor;
    case -13:
    case -18:
        return Qt::ForbiddenCursor;
    case -14:
        return Qt::SplitHCursor;
    case -15:
        return Qt::SplitVCursor;
    case -16:
        return Qt::DragCopyCursor;
    case -17:
    case -19:
        return Qt::BusyCursor;
    case -20:
        return Qt::WhatsThisCursor;
    case -21:
        return Qt::PointingHandCursor;
    case -22:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void applyCursor(QWidget* widget, int code)
{
    // Code 0 removes the widget's own cursor, so the widget shows its parent's cursor.
    if (code == 0)
        widget->unsetCursor();
    else
        widget->setCursor(cursorShape(code));
}

void declareGraphicsClasses()
{
    const TypeInfo& pitch = enumType("TFontPitch", { "fpDefault", "fpVariable", "fpFixed" });
    const TypeInfo& fontStyle = enumType("TFontStyle", { "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut" });
    const TypeInfo& fontStyles = setType("TFontStyles", fontStyle);

    declareClassInfo("TGraphicsObject", "TPersistent", Binding::Persistent);
    ClassBuilder<TFontObject> font(declareClassInfo("TFont", "TGraphicsObject", Binding::Persistent));
    font.info().createObject = [] { return new TFontObject; };
    // Style is a set of four members stored as bits, and only the low four bits are kept when it
    // is set.
    font.ord("Charset", tByte(), [](TFontObject& f) { return int64_t(f.value().GetCharset()); },
            [](TFontObject& f, int64_t v) { f.value().SetCharset(uint8_t(v)); })
        .ord("Color", tColor(), [](TFontObject& f) { return int64_t(f.value().GetColor()); },
            [](TFontObject& f, int64_t v) { f.value().SetColor(ql::TColor(v)); })
        .integer("Height", [](TFontObject& f) { return f.value().GetHeight(); },
            [](TFontObject& f, int v) { f.value().SetHeight(v); })
        .text("Name", [](TFontObject& f) { return fromAnsi(f.value().GetName()); },
            [](TFontObject& f, const QString& v) { f.value().SetName(toAnsi(v)); })
        .ord("Pitch", pitch, [](TFontObject& f) { return int64_t(f.pitch()); },
            [](TFontObject& f, int64_t v) { f.setPitch(int(v)); })
        .integer("Size", [](TFontObject& f) { return f.value().GetSize(); },
            [](TFontObject& f, int v) { f.value().SetSize(v); })
        .ord("Style", fontStyles, [](TFontObject& f) { return int64_t(f.value().GetStyle().ToBits()); },
            [](TFontObject& f, int64_t v) { f.value().SetStyle(ql::TFontStyles::FromBits(uint8_t(v & 0x0F))); });

    ClassBuilder<TSizeConstraints> constraints(
        declareClassInfo("TSizeConstraints", "TPersistent", Binding::Persistent));
    // Registers a limit property whose setter stores the value and notifies only when it actually
    // differs from the current one.
    auto limit = [&constraints](const char* name, int TSizeConstraints::*field) {
        constraints.integer(name, [field](TSizeConstraints& c) { return c.*field; },
            [field](TSizeConstraints& c, int v) {
                if (c.*field != v) {
                    c.*field = v;
                    c.changed();
                }
            });
    };
    limit("MaxHeight", &TSizeConstraints::MaxHeight);
    limit("MaxWidth", &TSizeConstraints::MaxWidth);
    limit("MinHeight", &TSizeConstraints::MinHeight);
    limit("MinWidth", &TSizeConstraints::MinWidth);
    constraints.event("OnChange");

    declareClassInfo("TInterfacedPersistent", "TPersistent", Binding::Persistent);
    ClassInfo& picture = declareClassInfo("TPicture", "TInterfacedPersistent", Binding::Persistent);
    picture.createObject = [] { return new TPicture; };
}

} // namespace ql::comp
