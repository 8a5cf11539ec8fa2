#pragma once
// The open and save dialogs: non-visual components whose Execute shows Qt's file dialog with the
// platform's filter text ("Texts|*.txt;*.log|All|*.*"), initial folder, file name and options.
#include <QObject>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace ql::comp {

class TStringList;

class TOpenDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDialog(QObject* parent = nullptr);
    ~TOpenDialog() override;

    QString defaultExt, fileName, filter, initialDir, title;
    int filterIndex = 1;
    int options; // TOpenOptions bits
    // The files chosen by the last Execute (several with ofAllowMultiSelect).
    TStringList& files();

    // Shows the dialog until the user closes it; true when a file was chosen. Cancel leaves the
    // file name as it was.
    bool Execute(QWidget* owner = nullptr);
    // Qt's name filters for the platform's filter text.
    static QStringList nameFilters(const QString& filter);

protected:
    virtual bool saving() const { return false; }
    // Adds what a kind of dialog shows beyond the files (a picture's preview).
    virtual void prepareDialog(QFileDialog&) { }

private:
    TStringList* m_files;
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool saving() const override { return true; }
};

void declareDialogClasses();

} // namespace ql::comp
