// Pictures and hyperlinks in cells: a picture file merged into the selection as one picture
// cell, a picture's background made transparent, and a hyperlink cell with its hint.
#include "DocumentSession.h"
#include "FormEditBase.h"
#include "PictureCommands.h"
#include "FormatCommand.h"
#include "FormatPrompts.h"

#include "XLGrids.h"
#include "XLPictures.h"
#include "XLRange.h"
#include "XLSheet.h"
#include "XLValues.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

namespace ql::kelmo {
namespace {

TXLCPicture* PictureCellAt(TXLSheet& sheet, int col, int row)
{
    return dynamic_cast<TXLCPicture*>(sheet.FindCell(col, row));
}

// The image with every pixel of the colour see-through, as PNG bytes (which keep the mask).
QByteArray TransparentPng(const QImage& image, QRgb transparent)
{
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent & RGB_MASK;
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    masked.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void PictMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly())
        return;
    const QString file = FormatDialogs().OpenPicture(&w, w.Session().DialogFolder());
    if (file.isEmpty())
        return;
    // Read before anything changes: a file that is no picture leaves the cells as they were.
    TXLPicture picture;
    if (!picture.LoadFromFile(file)) {
        Prompts().ShowMessage(&w, QCoreApplication::translate("PictureCommands", "Рисунок"),
            QCoreApplication::translate("PictureCommands", "Файл «%1» не является рисунком известного формата.")
                .arg(QDir::toNativeSeparators(file)));
        return;
    }
    TXLSelection* selection = StartFormatCommand(w, { .Undo = true });
    if (!selection)
        return;
    selection->Merge();
    selection->SetCellClass(&XLCellClasses::TXLCPicture);
    const TXLRect cells = c.Selection();
    if (TXLCPicture* cell = PictureCellAt(*w.XLSheet1, cells.Left, cells.Top))
        cell->SetAsObject(&picture);
}

void TransPictPopupClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    const TXLRect cells = c.Selection();
    TXLCPicture* cell = PictureCellAt(*w.XLSheet1, cells.Left, cells.Top);
    // A picture that could not be decoded (a metafile) has no pixels to mask.
    if (!cell || cell->Picture().Image().isNull())
        return;
    if (!StartFormatCommand(w, { .Undo = true }))
        return;
    cell = PictureCellAt(*w.XLSheet1, cells.Left, cells.Top);
    if (!cell)
        return;
    const TColor background = cell->GetColor() == clNone ? clWindow : cell->GetColor();
    const QByteArray png = TransparentPng(cell->Picture().Image(), ToQColor(ColorToFixedRGB(background)).rgb());
    cell->Picture().SetGraphic(TXLPicture::ClassNameOfKind(TXLPicture::Kind::Png), png);
}

void TFormEditBase1::SelectionMenuPopup()
{
    const TXLRect cells = SelectionSheetRect(*StringGridTable);
    Action(QStringLiteral("TransPictPopup"))->setVisible(PictureCellAt(*XLSheet1, cells.Left, cells.Top) != nullptr);
}

void HyperLinkMenuClick(TCommandContext& c)
{
    TFormEditBase1& w = c.Window();
    if (w.IsReadOnly() || !w.StringGridTable->GetSelection())
        return;
    const int col = w.StringGridTable->GetCurCol();
    const int row = w.StringGridTable->GetCurRow();
    QString url = SelectionText(w);
    TXLCell* current = w.XLSheet1->FindCell(col, row);
    QString text = current ? fromAnsi(current->GetHint()) : QString();
    if (!FormatDialogs().EditHyperlink(&w, url, text))
        return;
    TXLSelection* selection = StartFormatCommand(w, { .Undo = true });
    if (!selection)
        return;
    selection->SetCellClass(&XLCellClasses::TXLCUrl);
    // The class change made new cell objects.
    current = w.XLSheet1->GetCell(col, row);
    current->SetHint(toAnsi(text));
    selection->SetValue(Variant::fromString(url));
    TFont* font = current->GetFont();
    font->SetColor(clBlue);
    font->SetStyle({ fsUnderline });
}

} // namespace ql::kelmo
