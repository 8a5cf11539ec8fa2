#pragma once
// A base opened in an editor window: the base, the file it came from, whether it differs from
// that file, whether a link of it changed another base, and whose formulas may run. No widget:
// a window holds one for its whole life, and tests drive one alone.
//
// Invariants:
// 1. Base() and FileName() change together after a complete read (Replace): a failed or
//    abandoned open leaves both as they were, so a later save cannot write another document
//    over the file that failed. SaveAs gives the old name back when its save fails.
// 2. Save clears the modified mark only when the file was written.
// 3. No password is written anywhere but into the enciphered base itself (Base().Password).
#include "DocumentFile.h"
#include "FormulaTrust.h"
#include "TableFunc.h"

#include <QString>

#include <functional>
#include <memory>

namespace ql::kelmo {

// The modified mark of a document: setting it also shows it (through the function given), so
// the window never tells of changes that a save or a load has just made good.
class TModifiedMark {
public:
    explicit TModifiedMark(std::function<void(bool modified)> shown)
        : m_shown(std::move(shown))
    {
    }
    TModifiedMark(const TModifiedMark&) = delete;
    TModifiedMark& operator=(const TModifiedMark&) = delete;

    TModifiedMark& operator=(bool value)
    {
        if (value != m_value) {
            m_value = value;
            if (m_shown)
                m_shown(value);
        }
        return *this;
    }
    operator bool() const { return m_value; }

private:
    std::function<void(bool)> m_shown;
    bool m_value = false;
};

class TEditorDocument {
public:
    // A blank base record without a file; modifiedShown hears every change of the modified mark.
    explicit TEditorDocument(std::function<void(bool modified)> modifiedShown = {});

    TArrayList& Base() { return *m_base; }
    const TArrayList& Base() const { return *m_base; }
    // The tables the document has: those stored, and always the first, which a new document
    // shows before anything is stored. What a save writes and the window shows tabs for.
    int TableCount() const;
    // A table after the last one, its cells to come with its first store: its slot, or -1 when
    // the document has as many tables as a base may hold.
    int AddTable();
    const QString& FileName() const { return m_fileName; }
    // The file the document is saved under from now on; the base stays (a window letting go of
    // its file, an import that names none).
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    // The file's folder with a closing "/", empty for an unnamed document.
    QString Folder() const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified = true) { m_modified = modified; }
    // A link of this document changed a cell of another base since it was opened.
    bool LinkedCellsChanged() const { return m_linkedChanged; }
    void SetLinkedCellsChanged(bool changed = true) { m_linkedChanged = changed; }
    TFormulaTrust& Trust() { return m_trust; }
    const TFormulaTrust& Trust() const { return m_trust; }

    // A base read from fileName takes the place of this one, unmodified, its formulas trusted
    // as the settings say.
    void Replace(std::unique_ptr<TArrayList> base, const QString& fileName);
    // Writes the base under FileName() through run; when the base is on disk (also when only the
    // index beside it was not written) the mark is cleared and the save noted in Trust().
    BaseFileOutcome Save(bool makeIndex, const TFileWork& run);
    // Saves under fileName with or without formatting: save (the caller's whole save, which
    // ends in Save) runs with the new name and flag, and they go back to what they were when it
    // returns false.
    bool SaveAs(const QString& fileName, bool withFormatting, const std::function<bool()>& save);

    // typed is the edit password of a base under the edit lock.
    bool IsEditPassword(const QString& typed) const;
    // The base is written under the password from the next save on: with editLock it opens
    // read-only until the password is typed, else it opens only with it. A change to save.
    void Lock(const AnsiString& password, bool editLock);

private:
    std::unique_ptr<TArrayList> m_base;
    QString m_fileName;
    TModifiedMark m_modified;
    bool m_linkedChanged = false;
    TFormulaTrust m_trust;
};

} // namespace ql::kelmo
