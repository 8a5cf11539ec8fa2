// The texts keep the translation context of the window they were written in
// ("ql::kelmo::TFormEditBase1"), so the translation file finds them where it always did.
#include "DocumentSession.h"

#include "EditorDocument.h"
#include "EditorOptions.h"
#include "ShownTable.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "SheetTransfer.h"
#include "SystemKeys.h"
#include "XLCell.h"
#include "XLSheet.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <malloc.h>

#include <map>
#include <new>
#include <stdexcept>
#include <utility>

namespace ql::kelmo {
namespace {

QString folderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

// A title cell that the sheet may not have (no title column): nothing to write then.
void setSheetText(TXLSheet& sheet, int col, int row, const AnsiString& text)
{
    if (TXLCell* cell = sheet.GetCell(col, row))
        cell->SetAsString(text);
}

// Texts of one table that storage mode 2 would cut, by column.
struct ColumnCut {
    int Cells = 0;
    int32_t Longest = 0;
};
using TableCuts = std::map<int, ColumnCut>;

// Whether the field keeps less of the text than its characters; trailing blanks are padding.
bool cutsText(std::string_view text, int32_t length)
{
    const size_t kept = TrimPadding(text).size();
    return kept > 0 && (length <= 0 || kept > size_t(length));
}

void noteCut(TableCuts& cuts, int col, std::string_view text)
{
    ColumnCut& cut = cuts[col];
    ++cut.Cells;
    cut.Longest = std::max(cut.Longest, int32_t(TrimPadding(text).size()));
}

// The length a stored table's column gets when it is next shown and stored.
int32_t storedFieldLength(const TArrayList& base, const TTableObj& table, int col)
{
    return size_t(col) < table.FieldLengths.size() ? table.FieldLengths[size_t(col)] : base.DefaultFieldLength;
}

TableCuts storedTableCuts(const TArrayList& base, int t)
{
    TableCuts cuts;
    const TCellList* list = base.Lists[size_t(t)].get();
    const TTableObj& table = base.Tables[size_t(t)];
    if (!list || table.ColCount < 1)
        return cuts;
    const size_t n = std::min(list->size(), size_t(std::max(table.CellCount, 0)));
    for (size_t i = 0; i < n; ++i) {
        const int col = int(i % size_t(table.ColCount));
        if (cutsText((*list)[i].Text, storedFieldLength(base, table, col)))
            noteCut(cuts, col, (*list)[i].Text);
    }
    return cuts;
}

} // namespace

TDocumentSession::TDocumentSession(TEditorDocument& document, TShownTable& table, const TEditorOptions& options,
    const int& defaultFieldLength, TWindowMode& mode, IDocumentView& view, IDocumentAsker& asker)
    : m_document(document)
    , m_table(table)
    , m_options(options)
    , m_defaultFieldLength(defaultFieldLength)
    , m_mode(mode)
    , m_view(view)
    , m_asker(asker)
{
}

QString TDocumentSession::DialogFolder() const
{
    if (!m_document.FileName().isEmpty())
        return m_document.Folder();
    return BaseFolder;
}

// ---- Opening ----

bool TDocumentSession::Open()
{
    if (!m_view.FinishCellEdit())
        return false;
    if (m_document.IsModified() && AskToSave() == SaveAnswer::Cancel)
        return false;
    const QString file = m_asker.OpenFileName(DialogFolder());
    // Only a file that opened is recorded; one that failed leaves the window as it was.
    if (file.isEmpty() || !Load(file))
        return false;
    m_view.RememberFile(file);
    return true;
}

bool TDocumentSession::Load(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const TModeScope loading(m_mode, TWindowMode::Loading);
    if (!loading.Entered())
        return false;
    m_view.WatchFile(false);
    std::unique_ptr<TArrayList> base = Read(fileName);
    const bool read = base != nullptr;
    if (read)
        Show(std::move(base), fileName);
    m_table.SetChanged(false);
    // The file shown now: the new one, or after a failed open the one still shown.
    m_view.WatchFile(true);
    return read;
}

std::unique_ptr<TArrayList> TDocumentSession::Read(const QString& fileName)
{
    const WaitCursor wait;
    const QString name = QFileInfo(fileName).fileName();
    const auto ask = [&](int tries, QString& typed) {
        // A file of random bytes looks just like an enciphered base, so a password that does not
        // fit may also mean the file is none.
        const QString first = tries == 0
            ? QCoreApplication::translate("ql::kelmo::TFormEditBase1", "База данных «%1» защищена паролем.").arg(name)
            : QCoreApplication::translate("ql::kelmo::TFormEditBase1",
                "Пароль не подходит к базе данных «%1», или файл повреждён и не является "
                "базой.")
                  .arg(name);
        const NormalCursor normal;
        return m_asker.AskPassword(first + QLatin1Char('\n') + PasswordPromptLine(), typed);
    };
    const auto run = [&](const std::function<void()>& work) {
        m_view.RunFileWork(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Загрузка %1...").arg(name), work);
    };
    TDocumentRead read = ReadDocumentFile(fileName, m_document.Base(), ask, run);
    // A cancelled prompt and five wrong passwords end the load without a message.
    if (!read.Base && !read.EndedAtPrompt()) {
        const NormalCursor normal;
        m_asker.ShowMessage(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Не удалось загрузить данные."),
            QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Не удалось загрузить данные.") + QLatin1Char('\n')
                + BaseFileMessage(read.Outcome, fileName));
    }
    return std::move(read.Base);
}

void TDocumentSession::Show(std::unique_ptr<TArrayList> base, const QString& fileName)
{
    TXLSheet& sheet = m_table.Sheet();
    sheet.FillState = TXLFillState::Stop;
    m_view.ReleaseSheet();
    m_document.Replace(std::move(base), fileName);

    QStringList captions;
    const TArrayList& read = m_document.Base();
    for (int t = 0; t < m_document.TableCount(); ++t)
        captions << (t < read.TableCount ? fromAnsi(read.Tables[size_t(t)].Name)
                                         : QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Таблица 1"));
    m_view.SetTabs(captions, 0);
    // Only the check mark: the title rows come with the table, and the default field length
    // stays the one stored in the file.
    if (StorageModeFromNumber(StoredByte(read.StorageMode)))
        m_view.ShowStorageMethod(read.StorageMode);
    m_view.ShowTable(0);
    m_view.ShowFileName();
    m_document.SetModified(false);

    m_view.ShowReadOnly(read.ReadOnlyLock != 0);
    m_view.LeaveHeaderEditing();

    // Showing the table may have marked the document.
    m_document.SetModified(false);
    m_document.SetLinkedCellsChanged(false);
    m_table.ClearUndo();
    BaseFolder = folderOf(m_document.FileName());
    // Filled first, so that its merged range and its font show before the cursor moves.
    if (sheet.ColCount() > 0 && sheet.RowCount() > 0)
        sheet.FillCell(0, 0);
    m_view.SetCurrentCell(QPoint(0, 0));
    m_view.ShowSelectionProps();
    if (m_options.TrimMemory)
        malloc_trim(0);
}

// ---- Saving ----

bool TDocumentSession::Save()
{
    if (m_view.IsReadOnly() || !m_view.FinishCellEdit())
        return false;
    if (m_document.FileName().isEmpty())
        return SaveAs();
    return Write();
}

bool TDocumentSession::SaveAs()
{
    if (m_view.IsReadOnly() || !m_view.FinishCellEdit())
        return false;
    SaveFilter filter = SaveFilter::WithFormatting;
    const QString file = m_asker.SaveFileName(DialogFolder(), filter);
    if (file.isEmpty())
        return false;
    return SaveAs(file, filter == SaveFilter::WithFormatting);
}

bool TDocumentSession::SaveAs(const QString& fileName, bool withFormatting)
{
    if (!m_document.SaveAs(fileName, withFormatting, [this] { return Write(); })) {
        // The watch goes back to the file the document kept.
        m_view.WatchFile(true);
        return false;
    }
    m_view.ShowFileName();
    m_document.SetModified(false);
    m_view.RememberFile(fileName);
    return true;
}

bool TDocumentSession::Write()
{
    // The window's own writing is no change from elsewhere: the watch restarts from the file
    // the save leaves.
    m_view.WatchFile(false);
    const bool saved = [this] {
        // Another save or a load has the document (unreachable by input, which waits for them).
        const TModeScope saving(m_mode, TWindowMode::Saving);
        if (!saving.Entered())
            return false;
        const WaitCursor wait;
        m_document.Base().TableCount = m_document.TableCount();
        if (m_document.Base().StorageMode == TStorageMode::FixedLength && !ConfirmFieldLengths(TFieldLengthCheck::Save))
            return false;
        StoreSheet();
        const BaseFileOutcome written = WriteWhilePainting();
        if (written.What == BaseFileReason::IndexNotWritten) {
            // The base itself is on disk; only the index beside it is missing.
            m_table.ClearUndo();
            BaseFolder = folderOf(m_document.FileName());
            const NormalCursor normal;
            m_asker.ShowMessage(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Индексный файл"),
                BaseFileMessage(written, m_document.FileName()));
            return true;
        }
        if (!written) {
            const NormalCursor normal;
            m_asker.ShowMessage(
                QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Не удалось сохранить данные."),
                QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Не удалось сохранить данные.")
                    + QLatin1Char('\n') + BaseFileMessage(written, m_document.FileName()));
            return false;
        }
        m_table.ClearUndo();
        BaseFolder = folderOf(m_document.FileName());
        return true;
    }();
    m_view.WatchFile(true);
    return saved;
}

// Writes the document to its file on a worker thread while the window keeps painting; after
// half a second the status bar says so. Until the file is written the document is the
// worker's: no sheet cell is filled from it (the filler waits; a cell painted meanwhile is
// filled when it is painted again), and reloads, table switches and closing wait, as while a
// file is read. The mode is Saving meanwhile (Write).
BaseFileOutcome TDocumentSession::WriteWhilePainting()
{
    TXLSheet& sheet = m_table.Sheet();
    const TXLFillCellEvent fill = std::exchange(sheet.OnFillCell, [](QObject*, int, int) {});
    const TXLFillState fillState = sheet.FillState;
    sheet.FillState = TXLFillState::Filling;
    bool painted = false;
    const BaseFileOutcome outcome = m_document.Save(m_options.WriteIndexFile, [&](const std::function<void()>& work) {
        painted = m_view.RunFileWork(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Сохранение %1...")
                                         .arg(QFileInfo(m_document.FileName()).fileName()),
            work);
    });
    sheet.OnFillCell = fill;
    sheet.FillState = fillState;
    if (painted)
        m_view.RepaintSheet();
    return outcome;
}

SaveAnswer TDocumentSession::AskToSave()
{
    SaveAnswer answer = SaveAnswer::Yes;
    if (!(m_options.SaveAfterLinkedChange && m_document.LinkedCellsChanged()))
        answer = m_asker.AskSave();
    // Yes that saved nothing (a cancelled dialog, a failed save) keeps everything as it is.
    if (answer == SaveAnswer::Yes && !Save())
        return SaveAnswer::Cancel;
    return answer;
}

void TDocumentSession::StoreSheet()
{
    // A shown table that was never stored is stored now, or a save would drop it.
    if (!m_table.NeedsStore())
        return;
    const WaitCursor wait;
    m_table.Store(toAnsi(m_view.TabCaption(m_table.Index())), m_options.CreateHeader);
}

bool TDocumentSession::TryStoreSheet()
{
    if (!m_view.FinishCellEdit())
        return false;
    // Texts the store would cut were told about; cancelled, nothing is stored.
    if (m_document.Base().StorageMode == TStorageMode::FixedLength
        && !ConfirmFieldLengths(TFieldLengthCheck::ShownSheet))
        return false;
    QString why;
    try {
        StoreSheet();
        return true;
    } catch (const std::bad_alloc&) {
        why = QCoreApplication::translate("ql::kelmo::TFormEditBase1", "не хватает памяти");
    } catch (const std::exception& e) {
        why = QString::fromLocal8Bit(e.what());
    }
    m_asker.ShowMessage(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Таблица"),
        QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Таблицу «%1» не удалось сохранить: %2.")
            .arg(m_view.TabCaption(m_table.Index()), why));
    return false;
}

// ---- The storage method ----

void TDocumentSession::ChooseStorageMode(TStorageMode mode)
{
    TArrayList& base = m_document.Base();
    TXLSheet& sheet = m_table.Sheet();
    const TStorageMode before = base.StorageMode;
    m_view.ShowStorageMethod(mode);
    base.StorageMode = mode;
    const bool header = m_options.CreateHeader;
    if (mode == TStorageMode::FixedLength) {
        if (before != TStorageMode::FixedLength && header) {
            // The column titles move out to the new outer row, which the lengths do not overwrite.
            sheet.SetTitleRows(2);
            for (int c = -1; c < sheet.ColCount(); ++c)
                if (TXLCell* title = sheet.FindCell(c, -1))
                    setSheetText(sheet, c, -2, title->GetAsString());
        }
        sheet.SetTitleRows(header ? 2 : 1);
        base.DefaultFieldLength = m_defaultFieldLength;
        FillLengthRow();
    } else {
        if (before == TStorageMode::FixedLength && header) {
            for (int c = -1; c < sheet.ColCount(); ++c) {
                TXLCell* title = sheet.FindCell(c, -2);
                setSheetText(sheet, c, -1, title ? title->GetAsString() : AnsiString());
            }
        }
        sheet.SetTitleRows(header ? 1 : 0);
    }
    m_table.MarkChanged();
}

bool TDocumentSession::ConfirmFieldLengths(TFieldLengthCheck check)
{
    const bool allTables = check != TFieldLengthCheck::ShownSheet;
    TArrayList& doc = m_document.Base();
    TXLSheet& sheet = m_table.Sheet();
    const int shown = m_table.Index();
    const TCellListPtr& shownList = doc.Lists[size_t(shown)];
    const TTableObj& shownTable = doc.Tables[size_t(shown)];
    const int cols = sheet.ColCount();
    const int rows = sheet.RowCount();
    std::vector<int32_t> lengths(size_t(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c)
        lengths[size_t(c)] = SheetFieldLength(doc, sheet, c);
    // The text of a sheet position: the cell's once filled, else the one stored for it.
    const auto textAt = [&](int c, int r, TXLCell*& cell) {
        cell = sheet.FindCell(c, r);
        if (cell && cell->Filled())
            return cell->GetAsString();
        cell = nullptr;
        if (shownList && c < shownTable.ColCount && r < shownTable.RowCount)
            return GetCellText(shownList, c, r, shownTable.ColCount);
        return AnsiString();
    };

    std::map<int, TableCuts> cuts;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            TXLCell* cell = nullptr;
            const AnsiString text = textAt(c, r, cell);
            if (cutsText(text, lengths[size_t(c)]) && !IsCovered(sheet, c, r))
                noteCut(cuts[shown], c, text);
        }
    if (allTables)
        for (int t = 0; t < m_document.TableCount(); ++t)
            if (t != shown) {
                TableCuts table = storedTableCuts(doc, t);
                if (!table.empty())
                    cuts[t] = std::move(table);
            }

    if (!cuts.empty()) {
        QStringList where;
        for (const auto& [t, table] : cuts) {
            int cells = 0;
            for (const auto& [c, cut] : table)
                cells += cut.Cells;
            where << QCoreApplication::translate("ql::kelmo::TFormEditBase1", "%1 в таблице «%2»")
                         .arg(cells)
                         .arg(m_view.TabCaption(t));
        }
        const CutAnswer answer = m_asker.AskCutTexts(QCoreApplication::translate("ql::kelmo::TFormEditBase1",
            "С фиксированной длиной данных тексты длиннее своего поля будут обрезаны (ячеек: %1).\n"
            "Расширить поля до длины текстов или обрезать тексты?")
                                                         .arg(where.join(QStringLiteral(", "))));
        if (answer == CutAnswer::Cancel)
            return false;
        if (answer == CutAnswer::Widen) {
            for (const auto& [t, table] : cuts)
                for (const auto& [c, cut] : table) {
                    if (t == shown) {
                        lengths[size_t(c)] = cut.Longest;
                        setSheetText(sheet, c, -1, std::to_string(cut.Longest));
                        continue;
                    }
                    TTableObj& stored = doc.Tables[size_t(t)];
                    for (int k = int(stored.FieldLengths.size()); k < stored.ColCount; ++k)
                        stored.FieldLengths.push_back(doc.DefaultFieldLength);
                    stored.FieldLengths[size_t(c)] = cut.Longest;
                }
        } else {
            for (const auto& [t, table] : cuts) {
                if (t == shown)
                    continue;
                const TTableObj& stored = doc.Tables[size_t(t)];
                TCellList& list = *doc.Lists[size_t(t)];
                for (size_t i = 0; i < list.size() && i < size_t(stored.CellCount); ++i) {
                    const int32_t length = storedFieldLength(doc, stored, int(i % size_t(stored.ColCount)));
                    if (cutsText(list[i].Text, length))
                        list[i].Text = FittedFieldText(list[i].Text, length);
                }
            }
        }
        m_document.SetModified(true);
    }

    // The sheet shows what the file keeps: cut texts and, once stored, no trailing blanks,
    // which a field cannot tell from its padding. Until then the switch leaves the blanks
    // typed under another method alone.
    sheet.WhileLoading([&] {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                TXLCell* cell = nullptr;
                const AnsiString text = textAt(c, r, cell);
                const int32_t length = lengths[size_t(c)];
                const AnsiString kept = FittedFieldText(text, length);
                const bool typedBlanksStay = check == TFieldLengthCheck::MethodSwitch && !cutsText(text, length);
                if (kept.size() == text.size() || typedBlanksStay || IsCovered(sheet, c, r))
                    continue;
                if (cell)
                    cell->SetAsString(kept);
                else if (shownList && size_t(c + r * shownTable.ColCount) < shownList->size())
                    (*shownList)[size_t(c + r * shownTable.ColCount)].Text = kept;
            }
    });
    m_table.MarkChanged();
    return true;
}

void TDocumentSession::FillLengthRow()
{
    TXLSheet& sheet = m_table.Sheet();
    if (sheet.TitleRows() < 1)
        return;
    // Without a title column there is no cell to name the row in.
    setSheetText(sheet, -1, -1, toAnsi(QCoreApplication::translate("ql::kelmo::TFormEditBase1", "Длина поля")));
    FitLengthRowTitle();
    const std::vector<int32_t>& lengths = m_document.Base().Tables[size_t(m_table.Index())].FieldLengths;
    for (int c = 0; c < sheet.ColCount(); ++c)
        setSheetText(sheet, c, -1, size_t(c) < lengths.size() ? std::to_string(lengths[size_t(c)]) : AnsiString());
}

void TDocumentSession::FitLengthRowTitle()
{
    // Row numbers leave the title column narrow; the length row's name shows whole.
    TXLSheet& sheet = m_table.Sheet();
    if (sheet.TitleCols() < 1)
        return;
    constexpr int kMargin = 6;
    const int fit = sheet.BestFit(-1, axCols) + kMargin;
    if (fit > sheet.GetSize(-1, axCols))
        sheet.SetSize(-1, axCols, fit);
}

} // namespace ql::kelmo
