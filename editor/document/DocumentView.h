#pragma once
// What the document session (DocumentSession.h) asks of whoever shows its document: the view
// (the window's sheet, tabs, caption and status bar) and the asker (the questions to the
// user). The window implements both (TWindowView, TPromptsAsker); tests give fakes. Nothing
// here needs a widget: a dialog's owner is only named.
#include "TableFunc.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

namespace ql::kelmo {

class IDocumentView {
public:
    virtual ~IDocumentView() = default;

    // Ends the open in-place edit as Enter does; false when the cell refused the typed value
    // (the editor stays open and said why): the caller stops.
    virtual bool FinishCellEdit() = 0;
    // The edit lock's view: edits are refused until the edit password is given.
    virtual bool IsReadOnly() const = 0;
    virtual void ShowReadOnly(bool readOnly) = 0;

    // The grid lets go of the sheet until the next ShowTable (the document is replaced).
    virtual void ReleaseSheet() = 0;
    // The sheet shows the stored table `table` (its shape, then its cells on demand).
    virtual void ShowTable(int table) = 0;
    // The tabs, one per table, as the program sets them: no tab change is the user's choosing.
    virtual QString TabCaption(int table) const = 0;
    virtual void SetTabs(const QStringList& captions, int current) = 0;
    // The current cell, in sheet coordinates.
    virtual void SetCurrentCell(QPoint cell) = 0;
    // The tool bars and the status bar show the selection's properties again.
    virtual void ShowSelectionProps() = 0;
    virtual void LeaveHeaderEditing() = 0;

    // The caption names the document's file.
    virtual void ShowFileName() = 0;
    // The check marks of the storage-method items.
    virtual void ShowStorageMethod(TStorageMode mode) = 0;
    // Runs a file's work on a worker thread while the window paints; past half a second the
    // status bar shows progressText with the progress bar. True when it was shown.
    virtual bool RunFileWork(const QString& progressText, const std::function<void()>& work) = 0;
    // Every cell is painted again (cells painted while the document was away).
    virtual void RepaintSheet() = 0;
    // The document's file is watched for changes made elsewhere; off while the window's own load
    // or save runs.
    virtual void WatchFile(bool on) = 0;
    // A file the user opened or saved under a new name joins the recent files.
    virtual void RememberFile(const QString& fileName) = 0;
};

enum class SaveAnswer { Yes, No, Cancel };

// The filters of the save dialog, in the order they are offered.
enum class SaveFilter { WithFormatting = 0, WithoutFormatting = 1 };

// Storage mode 2 would cut texts longer than their fields: widen the fields to the texts, cut
// the texts, or do nothing.
enum class CutAnswer { Widen, Cut, Cancel };

class IDocumentAsker {
public:
    virtual ~IDocumentAsker() = default;
    // "Файл был изменён..." with Yes, No and Cancel.
    virtual SaveAnswer AskSave() = 0;
    // The password prompt; typed holds the text to start with and, on OK, the typed text.
    virtual bool AskPassword(const QString& prompt, QString& typed) = 0;
    // Texts longer than their fields: text says how many cells of which tables.
    virtual CutAnswer AskCutTexts(const QString& text) = 0;
    virtual void ShowMessage(const QString& caption, const QString& text) = 0;
    // The open and save dialogs of bases, starting in folder; empty when cancelled.
    virtual QString OpenFileName(const QString& folder) = 0;
    virtual QString SaveFileName(const QString& folder, SaveFilter& filter) = 0;
};

// The line every password prompt ends with, "Введите пароль для доступа к базе данных:".
QString PasswordPromptLine();

} // namespace ql::kelmo
