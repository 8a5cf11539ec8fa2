#pragma once
// A window's document as the user opens and saves it: reading a file into the document and
// showing it, saving under its name or another, asking before changes are dropped, the storage
// method with its title rows and the field lengths it keeps. No widget: what is shown and asked
// goes through the view and the asker (DocumentView.h); tests drive a session with fakes.
//
// Invariants:
// 1. A load or a save runs in the window's mode Loading or Saving (WindowMode.h): while the
//    document is on the worker thread nothing replaces it, stores into it or fills from it; a
//    load or save the mode refuses does nothing.
// 2. Save and Save as are one path: Save as sets the name and writes through Write(); asking
//    before changes are dropped saves through Save(). Nothing calls back into the commands.
// 3. The tables written are the document's (TEditorDocument::TableCount), never the tabs'.
// 4. The file watch is off while the session reads or writes the document's file, and is on
//    again afterwards for the file the document then has.
#include "DocumentView.h"
#include "WindowMode.h"

#include <QString>

#include <memory>

namespace ql::kelmo {

class TEditorDocument;
class TShownTable;
struct TEditorOptions;

// Which texts the question before a fixed-length store counts.
enum class TFieldLengthCheck : unsigned char {
    ShownSheet, // the shown sheet goes into its table
    Save, // the document is written: the shown sheet and every stored table
    MethodSwitch, // the method was chosen: every table; blanks typed before stay until a store
};

class TDocumentSession {
public:
    // defaultFieldLength is the settings' default length of a field under the fixed-length
    // method, read when the method is chosen. mode is the window's: a session loads and saves
    // in it, the window closes and recalculates in it.
    TDocumentSession(TEditorDocument& document, TShownTable& table, const TEditorOptions& options,
        const int& defaultFieldLength, TWindowMode& mode, IDocumentView& view, IDocumentAsker& asker);
    TDocumentSession(const TDocumentSession&) = delete;
    TDocumentSession& operator=(const TDocumentSession&) = delete;

    // ---- Opening ----
    // The Open command: the open edit ends, unsaved changes are asked about, the user picks the
    // file and it is loaded. True when it was opened (it joins the recent files).
    bool Open();
    // Opens the file into the window; the document and its file name change only when the file
    // was read. False when it was not (the user was told why, unless a password prompt was
    // cancelled).
    bool Load(const QString& fileName);

    // ---- Saving ----
    // The Save command: refused while read-only or when the open edit does not end; an unnamed
    // document is saved as a file the user names. True when the file was written.
    bool Save();
    // The Save as command: the user names the file and its formatting.
    bool SaveAs();
    // Saves under fileName, with or without formatting; name and flag go back to what they were
    // when the file was not written.
    bool SaveAs(const QString& fileName, bool withFormatting);
    // Writes the document under its name: the fixed-length question, the sheet stored, the file
    // written while the window paints. True when the file was written.
    bool Write();
    // Yes, No or Cancel; Yes saves first and turns into Cancel when nothing was saved.
    SaveAnswer AskToSave();
    // The sheet goes into the shown table when a store has something to do (named as its tab).
    void StoreSheet();
    // StoreSheet after the edit ends and the fixed-length question, telling the user why the
    // table could not be stored; false then, and when the edit or the question stopped it.
    bool TryStoreSheet();

    // ---- The storage method ----
    // The method's title rows and field lengths in the sheet, and its item checked.
    void ChooseStorageMode(TStorageMode mode);
    // Storage mode 2 keeps a text only up to its field's length. Before a store would cut
    // texts, the user hears how many cells of which tables and widens the fields, lets the
    // texts be cut, or cancels (false); `check` says which tables count. Afterwards the sheet
    // shows the texts as the file keeps them.
    bool ConfirmFieldLengths(TFieldLengthCheck check);
    // The row of field lengths under the titles, named in the title column.
    void FillLengthRow();
    // Widens the title column, never narrows it, so the length row's name is not cut.
    void FitLengthRowTitle();

    // Where the file dialogs start: the document's folder, else the last one used.
    QString DialogFolder() const;

    TWindowMode Mode() const { return m_mode; }

private:
    std::unique_ptr<TArrayList> Read(const QString& fileName);
    void Show(std::unique_ptr<TArrayList> base, const QString& fileName);
    BaseFileOutcome WriteWhilePainting();

    TEditorDocument& m_document;
    TShownTable& m_table;
    const TEditorOptions& m_options;
    const int& m_defaultFieldLength;
    TWindowMode& m_mode;
    IDocumentView& m_view;
    IDocumentAsker& m_asker;
};

} // namespace ql::kelmo
