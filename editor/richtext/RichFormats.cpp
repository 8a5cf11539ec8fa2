/*
 * Translates between Qt's table-cell format properties and the CellProps value, reads the font
 * character-set property, and stores pictures as named image resources of a document. cellProps
 * reads each of the four sides through the kSides property triples, and applyCellProps writes them
 * back the same way, so a round trip keeps borders, background, vertical alignment and hint.
 * Picture names come from a counter kept as a dynamic property on the document, so each added
 * picture gets a new name within that document. pictureImage and pictureBytes look that name up
 * again among the document's resources.
 */
#include "RichFormats.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

namespace ql::richtext {
namespace {

// Per side: width, brush and style property of QTextTableCellFormat.
struct SideProperties {
    int width;
    int brush;
    int style;
};
// Ordered left, top, right, bottom, the CellSide order, so index i here matches
// CellProps::borders[i].
constexpr std::array<SideProperties, 4> kSides = { {
    { QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderBrush, QTextFormat::TableCellLeftBorderStyle },
    { QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderBrush, QTextFormat::TableCellTopBorderStyle },
    { QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderBrush,
        QTextFormat::TableCellRightBorderStyle },
    { QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderBrush,
        QTextFormat::TableCellBottomBorderStyle },
} };

// Name of the dynamic property on the QTextDocument object that holds the last picture number
// handed out.
const char* const kPictureCounter = "qlPictureCount";

QString newPictureName(QTextDocument& doc)
{
    // An unset property converts to 0, so the first picture of a document is "ql-picture:1" and
    // the next "ql-picture:2".
    const int n = doc.property(kPictureCounter).toInt() + 1;
    doc.setProperty(kPictureCounter, n);
    return QStringLiteral("ql-picture:%1").arg(n);
}

} // namespace

CellProps cellProps(const QTextTableCellFormat& format)
{
    CellProps props;
    for (size_t i = 0; i < kSides.size(); ++i) {
        CellBorder& b = props.borders[i];
        // doubleProperty gives 0 when the side has no width, so an unset side reads as not drawn.
        b.width = format.doubleProperty(kSides[i].width);
        // An absent brush leaves the colour invalid and an absent style leaves the default Solid.
        if (format.hasProperty(kSides[i].brush))
            b.color = format.brushProperty(kSides[i].brush).color();
        if (format.hasProperty(kSides[i].style))
            b.style = QTextFrameFormat::BorderStyle(format.intProperty(kSides[i].style));
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        props.background = format.background().color();
    // Any other alignment Qt may hold reads as Top.
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        props.vAlign = CellVAlign::Middle;
        break;
    case QTextCharFormat::AlignBottom:
        props.vAlign = CellVAlign::Bottom;
        break;
    default:
        props.vAlign = CellVAlign::Top;
        break;
    }
    // Empty when the cell has no hint property.
    props.hint = format.stringProperty(CellHintProperty);
    return props;
}

void applyCellProps(QTextTableCellFormat& format, const CellProps& props)
{
    for (size_t i = 0; i < kSides.size(); ++i) {
        const CellBorder& b = props.borders[i];
        // Width and style are always written, width 0 included; the brush is cleared when the
        // colour is invalid, so a colour already in format does not survive.
        format.setProperty(kSides[i].width, b.width);
        format.setProperty(kSides[i].style, int(b.style));
        if (b.color.isValid())
            format.setProperty(kSides[i].brush, QBrush(b.color));
        else
            format.clearProperty(kSides[i].brush);
    }
    if (props.background.isValid())
        format.setBackground(props.background);
    else
        format.clearBackground();
    switch (props.vAlign) {
    case CellVAlign::Top:
        format.setVerticalAlignment(QTextCharFormat::AlignTop);
        break;
    case CellVAlign::Middle:
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        break;
    case CellVAlign::Bottom:
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
        break;
    }
    // An empty hint removes the property instead of storing an empty string, which cellProps reads
    // back as the same empty hint.
    if (props.hint.isEmpty())
        format.clearProperty(CellHintProperty);
    else
        format.setProperty(CellHintProperty, props.hint);
}

CellProps cellProps(const QTextTableCell& cell)
{
    return cellProps(cell.format().toTableCellFormat());
}

void setCellProps(QTextTableCell& cell, const CellProps& props)
{
    // Starts from the cell's current format, so properties CellProps does not cover, such as spans
    // or the row height property, are kept.
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    applyCellProps(format, props);
    cell.setFormat(format);
}

int fontCharSet(const QTextCharFormat& format)
{
    // -1 keeps "no character set given" apart from character set 0.
    return format.hasProperty(FontCharSetProperty) ? format.intProperty(FontCharSetProperty) : -1;
}

PictureKind pictureKind(const QByteArray& encoded)
{
    // Checks the leading bytes for the PNG and JPEG file signatures.
    if (encoded.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (encoded.startsWith("\xff\xd8\xff"))
        return PictureKind::Jpeg;
    // Any other non-empty bytes are Other, even when Qt can read them.
    return encoded.isEmpty() ? PictureKind::None : PictureKind::Other;
}

QTextImageFormat addPicture(QTextDocument& doc, const QByteArray& encoded)
{
    // The reader only checks the bytes and gives their size; the bytes themselves are stored
    // unchanged as the resource.
    QBuffer buffer;
    buffer.setData(encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    QTextImageFormat format;
    // An unreadable or zero-size picture returns a format with an empty name, and no number is
    // taken from the counter.
    if (!reader.canRead() || size.isEmpty())
        return format;
    const QString name = newPictureName(doc);
    // Stored as a QByteArray, which pictureImage decodes on each call.
    doc.addResource(QTextDocument::ImageResource, QUrl(name), encoded);
    format.setName(name);
    format.setWidth(size.width());
    format.setHeight(size.height());
    return format;
}

QTextImageFormat addPicture(QTextDocument& doc, const QImage& image)
{
    QTextImageFormat format;
    if (image.isNull())
        return format;
    const QString name = newPictureName(doc);
    // Stored as a QImage, so pictureBytes has to encode it as PNG.
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    return format;
}

QImage pictureImage(const QTextDocument& doc, const QTextImageFormat& format)
{
    const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // addPicture stores either a QImage or a QByteArray; any other value, a missing resource
    // included, gives a null image.
    if (data.userType() == QMetaType::QImage)
        return data.value<QImage>();
    if (data.userType() == QMetaType::QByteArray)
        return QImage::fromData(data.toByteArray());
    return {};
}

QByteArray pictureBytes(const QTextDocument& doc, const QTextImageFormat& format)
{
    const QVariant data = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // Stored bytes are returned unchanged only when they are PNG or JPEG; other encodings are
    // decoded and re-encoded as PNG below.
    if (data.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = data.toByteArray();
        const PictureKind kind = pictureKind(bytes);
        if (kind == PictureKind::Png || kind == PictureKind::Jpeg)
            return bytes;
    }
    const QImage image = pictureImage(doc, format);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace ql::richtext
