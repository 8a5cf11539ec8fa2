#pragma once
// The open and save dialogs for pictures: file dialogs whose filter lists the image formats that
// Qt reads (or writes) and whose window shows the chosen picture beside the files.
#include "Dialogs.h"

namespace ql::comp {

class TOpenPictureDialog : public TOpenDialog {
    Q_OBJECT
public:
    explicit TOpenPictureDialog(QObject* parent = nullptr);
    // "All (*.bmp;*.png)|*.bmp;*.png|BMP image (*.bmp)|*.bmp|..." for Qt's readers or writers.
    static QString pictureFilter(bool writing);

protected:
    void prepareDialog(QFileDialog& dialog) override;
};

class TSavePictureDialog : public TOpenPictureDialog {
    Q_OBJECT
public:
    explicit TSavePictureDialog(QObject* parent = nullptr);

protected:
    bool saving() const override { return true; }
};

// Declares TOpenPictureDialog and TSavePictureDialog.
void declarePictureDialogClasses();

} // namespace ql::comp
