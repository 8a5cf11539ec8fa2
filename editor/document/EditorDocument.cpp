/*
 * Keeps a window's base together with its file name, its modified mark, its linked-change flag and
 * its formula trust, and moves them as one through opening, saving and locking. Replace and Save
 * both report to the trust record, which recomputes the content digest each time. SaveAs puts the
 * new name and formatting flag in place only while the caller's save runs, and takes them back
 * when that save fails.
 */
#include "EditorDocument.h"

#include "AnsiText.h"

#include <QFileInfo>

#include <algorithm>

namespace ql::kelmo {

TEditorDocument::TEditorDocument(std::function<void(bool modified)> modifiedShown)
    : m_base(std::make_unique<TArrayList>())
    , m_modified(std::move(modifiedShown))
{
}

QString TEditorDocument::Folder() const
{
    if (m_fileName.isEmpty())
        return {};
    return QFileInfo(m_fileName).absolutePath() + QLatin1Char('/');
}

int TEditorDocument::TableCount() const
{
    // A base whose TableCount is 0 still counts as one table, so a new document shows its first
    // tab.
    return std::max(m_base->TableCount, 1);
}

int TEditorDocument::AddTable()
{
    // The new table takes the slot equal to the current count. With three tables it gets slot 3
    // and the count becomes 4; at kMaxStoredTables nothing changes.
    const int table = TableCount();
    if (table >= kMaxStoredTables)
        return -1;
    m_base->TableCount = table + 1;
    return table;
}

void TEditorDocument::Replace(std::unique_ptr<TArrayList> base, const QString& fileName)
{
    // The previous base goes whole; tables beyond the new count do not survive.
    m_base = std::move(base);
    m_fileName = fileName;
    m_trust.Opened(fileName, *m_base);
    m_modified = false;
    m_linkedChanged = false;
}

BaseFileOutcome TEditorDocument::Save(bool makeIndex, const TFileWork& run)
{
    BaseFileOutcome saved;
    run([&] { saved = SaveBaseFile(m_fileName, *m_base, makeIndex); });
    // A missing index file still counts as saved because the base itself was written. Any other
    // failure leaves the mark set and the trust entry unchanged.
    if (saved || saved.What == BaseFileReason::IndexNotWritten) {
        m_trust.Saved(m_fileName, *m_base);
        m_modified = false;
    }
    return saved;
}

bool TEditorDocument::SaveAs(const QString& fileName, bool withFormatting, const std::function<bool()>& save)
{
    const QString previousName = m_fileName;
    const uint8_t previousFormatting = m_base->WithFormatting;
    m_fileName = fileName;
    m_base->WithFormatting = withFormatting ? 1 : 0;
    if (save())
        return true;
    // The save failed, so the name and flag go back and the document still points at the file it
    // came from.
    m_fileName = previousName;
    m_base->WithFormatting = previousFormatting;
    return false;
}

bool TEditorDocument::IsEditPassword(const QString& typed) const
{
    // Both directions are compared. A typed text whose ANSI conversion matches the stored bytes
    // but does not read back as the same text is refused.
    return toAnsi(typed) == m_base->Password && fromAnsi(m_base->Password) == typed;
}

void TEditorDocument::Lock(const AnsiString& password, bool editLock)
{
    m_base->Password = password;
    m_base->ReadOnlyLock = editLock ? 1 : 0;
    m_modified = true;
}

} // namespace ql::kelmo
