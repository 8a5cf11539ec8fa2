/*
 * Implements picture open and save dialogs that build their filters from the image formats Qt can
 * read or write. When the dialog uses the non-native grid layout, they also add a preview label
 * that is redrawn whenever the current file changes. The save dialog reuses the open one, replaces
 * its filter and reports saving().
 */
#include "PictureDialogs.h"

#include "ClassInfo.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>

namespace ql::comp {

TOpenPictureDialog::TOpenPictureDialog(QObject* parent)
    : TOpenDialog(parent)
{
    filter = pictureFilter(false);
}

TSavePictureDialog::TSavePictureDialog(QObject* parent)
    : TOpenPictureDialog(parent)
{
    // Replaces the read filter set by the base constructor with the formats Qt can write.
    filter = pictureFilter(true);
}

// Each format gives a lower-case mask and an upper-case name; e.g. formats png and jpg give "All
// (*.png;*.jpg)|*.png;*.jpg|PNG image (*.png)|*.png|JPG image (*.jpg)|*.jpg".
QString TOpenPictureDialog::pictureFilter(bool writing)
{
    const QList<QByteArray> formats
        = writing ? QImageWriter::supportedImageFormats() : QImageReader::supportedImageFormats();
    QStringList masks, entries;
    for (const QByteArray& f : formats) {
        const QString mask = QStringLiteral("*.") + QString::fromLatin1(f).toLower();
        masks << mask;
        entries << QStringLiteral("%1 image (%2)|%2").arg(QString::fromLatin1(f).toUpper(), mask);
    }
    const QString all = masks.join(QLatin1Char(';'));
    return QStringLiteral("All (%1)|%1|").arg(all) + entries.join(QLatin1Char('|'));
}

void TOpenPictureDialog::prepareDialog(QFileDialog& dialog)
{
    // The non-native dialog lays itself out in a grid: the preview takes a column of its own.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // A native dialog has no grid layout, so it gets no preview.
    if (!grid)
        return;
    auto* preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("PicturePreview"));
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Placed in a new last column, spanning from row 1 through the last existing row.
    grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        QImageReader reader(path);
        const QImage image = reader.read();
        // Folders and unreadable files clear the preview.
        if (image.isNull()) {
            preview->setPixmap(QPixmap());
            preview->setText(QString());
            return;
        }
        // Images that fit within the 160×160 label are shown at their own size; larger ones are
        // scaled down with their aspect ratio kept.
        preview->setPixmap(QPixmap::fromImage(image.size().boundedTo(preview->size()) == image.size()
                ? image
                : image.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
}

void declarePictureDialogClasses()
{
    ClassInfo& open = declareClassInfo(
        "TOpenPictureDialog", "TOpenDialog", Binding::QObject, &TOpenPictureDialog::staticMetaObject);
    open.createComponent = [](QObject*) -> QObject* { return new TOpenPictureDialog; };
    ClassInfo& save = declareClassInfo(
        "TSavePictureDialog", "TOpenPictureDialog", Binding::QObject, &TSavePictureDialog::staticMetaObject);
    save.createComponent = [](QObject*) -> QObject* { return new TSavePictureDialog; };
}

} // namespace ql::comp
