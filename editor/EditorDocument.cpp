// A window's document and its file: opening (with the password prompt), saving, asking
// before changes are dropped, the edit lock and the access password, the read-only view,
// and the storage method with its data lengths.
//
// Invariants:
// 1. FDocument and FFileName change together and only after a file was read completely: a
//    failed or abandoned open leaves the window as it was, so a later Save cannot write
//    another document over the file that failed.
// 2. The modified mark is cleared only after the file was written.
// 3. No password is written anywhere but into the enciphered base itself.
#include "EditorSettings.h"
#include "EditorWindows.h"
#include "FormEditBase.h"
#include "StartPage.h"
#include "WaitCursor.h"

#include "AnsiText.h"
#include "SystemKeys.h"
#include "XLGrids.h"
#include "XLSheet.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <malloc.h>

namespace ql::kelmo {
namespace {

constexpr int kPasswordTries = 5;
constexpr size_t kPasswordLimit = 100;

QString folderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

// A new record with the window's lengths, which a base of another storage mode does not carry.
std::unique_ptr<TArrayList> freshDocument(const TArrayList& current)
{
    auto doc = std::make_unique<TArrayList>();
    doc->DefaultFieldLength = current.DefaultFieldLength;
    doc->FontNameLength = current.FontNameLength;
    doc->FormatLength = current.FormatLength;
    doc->FormulaLength = current.FormulaLength;
    doc->HintLength = current.HintLength;
    doc->LinkLength = current.LinkLength;
    return doc;
}

AnsiString cutPassword(const QString& typed)
{
    AnsiString password = toAnsi(typed);
    if (password.size() > kPasswordLimit)
        password.resize(kPasswordLimit);
    return password;
}

} // namespace

// Dialogs start in the folder of the open file; an untitled window falls back to BaseFolder, which
// each load and save sets.
QString TFormEditBase1::DialogFolder() const
{
    if (!FFileName.isEmpty())
        return folderOf(FFileName);
    return BaseFolder;
}

// Returns false when the name is empty or a document is being shown (FLoading). The file is read
// into a new record, and only a complete read reaches ShowDocument, so every failure or cancel
// leaves FDocument and FFileName untouched.
bool TFormEditBase1::LoadDocument(const QString& fileName)
{
    if (fileName.isEmpty() || FLoading)
        return false;
    std::unique_ptr<TArrayList> doc = freshDocument(*FDocument);
    {
        WaitCursor wait;
        bool read = false;
        // An enciphered base is tried with the system key phrase first, then with up to
        // kPasswordTries typed passwords; closing the prompt abandons the open without a message.
        if (IsEncryptedBase(fileName)) {
            // A base under the edit lock opens with the system key phrase.
            read = LoadBase(fileName, *doc, systemKeyPhrase());
            QString typed;
            for (int tries = 0; !read && tries < kPasswordTries; ++tries) {
                // The wait cursor is lifted around the prompt and set again afterwards, so the
                // restore that WaitCursor does on leaving stays balanced.
                QApplication::restoreOverrideCursor();
                const bool answered = Prompts().AskPassword(this, typed);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                if (!answered)
                    return false;
                // Each try reads into a new record, so nothing from a failed try carries into the
                // next one.
                doc = freshDocument(*FDocument);
                read = LoadBase(fileName, *doc, toAnsi(typed));
                // The typed password is kept only when it opened the base.
                if (read)
                    doc->Password = toAnsi(typed);
            }
            if (!read)
                return false;
        } else {
            read = LoadBase(fileName, *doc, AnsiString());
            doc->Password.clear();
        }
        // Only a plain base reaches this with a failed read; the enciphered path has already
        // returned.
        if (!read) {
            QApplication::restoreOverrideCursor();
            Prompts().ShowMessage(this, tr("Не удалось загрузить данные."), tr("Не удалось загрузить данные."));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return false;
        }
        ShowDocument(std::move(doc), fileName);
    }
    return true;
}

// Replaces the shown document by this one and refills tabs, sheet and menus; the flags are set for
// the whole refill so that a load started meanwhile is refused.
void TFormEditBase1::ShowDocument(std::unique_ptr<TArrayList> document, const QString& fileName)
{
    FLoading = true;
    XLSheet1->FillState = 2;
    // The grid is detached from the sheet before the old document is released.
    StringGridTable->SetSheet(nullptr);
    // The previous document goes whole; tables beyond the new count do not survive.
    FDocument = std::move(document);
    FFileName = fileName;

    while (TabSet->count() > 0)
        TabSet->removeTab(TabSet->count() - 1);
    // A document with no tables still gets one tab, named "Таблица 1".
    const int tables = std::max(FDocument->TableCount, 1);
    for (int t = 0; t < tables; ++t) {
        const AnsiString& name = FDocument->Tables[size_t(t)].Name;
        TabSet->addTab(t < FDocument->TableCount ? fromAnsi(name) : tr("Таблица 1"));
    }
    // The storage menu is checked only when the stored byte names a known mode.
    if (StorageModeFromNumber(StoredByte(FDocument->StorageMode)))
        CheckStorageItem(FDocument->StorageMode);
    ShowTableInSheet(0);
    TabSet->setCurrentIndex(0);
    FormShow(false);

    ShowReadOnlyState(FDocument->ReadOnlyLock != 0);

    // Change flags are cleared only after the sheet was filled, so change notices raised while
    // filling do not leave the new document marked modified.
    FModified = false;
    FLinkedChanged = false;
    BaseFolder = folderOf(FFileName);
    FSheetChanged = false;
    FLoading = false;
    StringGridTable->SetCurCell(QPoint(0, 0));
    // With the option on, malloc_trim(0) asks the C library to hand freed heap memory from the old
    // document back to the system.
    if (Action(QStringLiteral("AutoClearMemMenu"))->isChecked())
        malloc_trim(0);
}

bool TFormEditBase1::SaveDocument()
{
    WaitCursor wait;
    // The tab count becomes the table count and the shown sheet is stored before the record is
    // written; the third argument of SaveBase follows the CreateidxMenu item.
    FDocument->TableCount = TabSet->count();
    StoreSheet();
    // On failure the modified mark stays set, so the changes are still offered for saving.
    if (!SaveBase(FFileName, *FDocument, Action(QStringLiteral("CreateidxMenu"))->isChecked())) {
        QApplication::restoreOverrideCursor();
        Prompts().ShowMessage(this, tr("Не удалось сохранить данные."), tr("Не удалось сохранить данные."));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    FModified = false;
    BaseFolder = folderOf(FFileName);
    return true;
}

SaveAnswer TFormEditBase1::AskToSave()
{
    SaveAnswer answer = SaveAnswer::Yes;
    // With SaveSvyas checked and linked data changed, the question is skipped and the answer is
    // Yes.
    if (!(Action(QStringLiteral("SaveSvyas"))->isChecked() && FLinkedChanged))
        answer = Prompts().AskSave(this);
    // Yes that saved nothing (a cancelled dialog, a failed save) keeps everything as it is.
    if (answer == SaveAnswer::Yes && !SaveButtonClick())
        return SaveAnswer::Cancel;
    return answer;
}

void TFormEditBase1::OpenButtonClick()
{
    if (FModified && AskToSave() == SaveAnswer::Cancel)
        return;
    const QString file = Prompts().OpenBaseName(this, DialogFolder());
    if (file.isEmpty())
        return;
    // The start page is hidden before the load, so it stays hidden even when the load fails; only
    // a loaded file goes into the recent list.
    ShowStartPage(false);
    if (LoadDocument(file))
        AddRecentFile(file);
}

// A read-only window saves nothing and returns false, which AskToSave turns into Cancel; an
// untitled window goes to Save As.
bool TFormEditBase1::SaveButtonClick()
{
    if (IsReadOnly())
        return false;
    if (FFileName.isEmpty())
        return SaveAsButtonClick();
    return SaveDocument();
}

bool TFormEditBase1::SaveAsButtonClick()
{
    if (IsReadOnly())
        return false;
    // The filter is passed in and read back: WithFormatting is the default, and the dialog may
    // change it.
    SaveFilter filter = SaveFilter::WithFormatting;
    const QString file = Prompts().SaveBaseName(this, DialogFolder(), filter);
    if (file.isEmpty())
        return false;
    // The name and formatting flag are switched before the write and put back when it fails, so
    // the window keeps pointing at the file it came from.
    const QString previousName = FFileName;
    const uint8_t previousFormatting = FDocument->WithFormatting;
    FFileName = file;
    FDocument->WithFormatting = filter == SaveFilter::WithFormatting ? 1 : 0;
    if (!SaveDocument()) {
        FFileName = previousName;
        FDocument->WithFormatting = previousFormatting;
        return false;
    }
    FormShow(false);
    AddRecentFile(file);
    return true;
}

// Captions offer the opposite action, tooltips drop the '&' mnemonic marks, and Tag 1 marks
// read-only, which IsReadOnly reads back.
void TFormEditBase1::ShowReadOnlyState(bool readOnly)
{
    SetReadOnlyMode(readOnly);
    const QString caption = readOnly ? tr("Разрешить редактирование") : tr("Доступ только для чтения");
    for (const char* name : { "ReadOnlyMenu", "ReadOnlyDocTool" }) {
        QAction* item = Action(QString::fromLatin1(name));
        item->setText(caption);
        item->setToolTip(QString(caption).remove(QLatin1Char('&')));
        item->setProperty("Tag", readOnly ? 1 : 0);
    }
    TXLOptions options = StringGridTable->Options();
    if (readOnly)
        options.Include(oReadOnly);
    else
        options.Exclude(oReadOnly);
    StringGridTable->SetOptions(options);
}

// A missing ReadOnlyDocTool action counts as editable.
bool TFormEditBase1::IsReadOnly() const
{
    const QAction* tool = Action(QStringLiteral("ReadOnlyDocTool"));
    return tool && tool->property("Tag").toInt() == 1;
}

// Toggles the lock. In the read-only view a wrong password is ignored silently; unlocking only
// makes the window editable, while Password and ReadOnlyLock stay in the record.
void TFormEditBase1::ReadOnlyDocToolClick()
{
    QString typed;
    if (!Prompts().AskPassword(this, typed))
        return;
    if (IsReadOnly()) {
        // The right edit password makes the window editable; the lock stays for the next save.
        if (toAnsi(typed) != FDocument->Password)
            return;
        ShowReadOnlyState(false);
        return;
    }
    // Locking takes the password cut to kPasswordLimit bytes and leaves the window editable; the
    // read-only view comes with the next load of the saved file.
    FDocument->Password = cutPassword(typed);
    FDocument->ReadOnlyLock = 1;
    // The lock is a change of the document: it takes effect with the next save.
    FModified = true;
}

// Stores a password with ReadOnlyLock 0; the read-only view ignores the click.
void TFormEditBase1::BlockDocToolClick()
{
    if (IsReadOnly())
        return;
    QString typed;
    if (!Prompts().AskPassword(this, typed))
        return;
    FDocument->Password = cutPassword(typed);
    FDocument->ReadOnlyLock = 0;
    FModified = true;
}

// Read-only hides the second toolbar, disables the listed items and disables whole top menus
// through their menu actions.
void TFormEditBase1::SetReadOnlyMode(bool readOnly)
{
    ToolBarEditBase2->setVisible(!readOnly);
    for (const char* name : { "NomerVertSagolMenu", "NomerHorizSagolMenu", "UnFixColTool", "BlockDocTool", "SaveButton",
             "CutButton", "CopyButton", "PasteButton", "ReplaceTool", "SaveDocMenu", "SaveAsMenu", "BlockMenu" })
        SetItemEnabled(name, !readOnly);
    for (const char* name : { "EditMenu", "InsertMenu", "ServiceMenu", "FormatMainMenu", "DataMenu" })
        Menu(QString::fromLatin1(name))->menuAction()->setEnabled(!readOnly);
}

// Items StandartFormatMenu1 to 3 match stored mode numbers 1 to 3, so at most one item ends up
// checked.
void TFormEditBase1::CheckStorageItem(TStorageMode mode)
{
    // The items' numbers are the modes' numbers.
    for (int m = 1; m <= 3; ++m)
        Action(QStringLiteral("StandartFormatMenu%1").arg(m))->setChecked(m == StoredByte(mode));
}

// The clicked item's Tag is the mode number; an unknown number changes nothing.
void TFormEditBase1::StandartFormatMenuClick()
{
    QAction* item = ClickedItem();
    if (!item)
        return;
    const std::optional<TStorageMode> mode = StorageModeFromNumber(item->property("Tag").toInt());
    if (!mode)
        return;
    ChooseStorageMode(*mode);
    FModified = true;
}

// Fixed length needs an extra title row for the field lengths. Header on: fixed gives 2 title
// rows, other modes give 1. Header off: fixed gives 1, others give 0.
void TFormEditBase1::ChooseStorageMode(TStorageMode mode)
{
    const TStorageMode before = FDocument->StorageMode;
    CheckStorageItem(mode);
    FDocument->StorageMode = mode;
    const bool header = Action(QStringLiteral("CreateHeadMenu"))->isChecked();
    if (mode == TStorageMode::FixedLength) {
        if (before != TStorageMode::FixedLength && header) {
            // The column titles move out to the new outer row, which the lengths do not overwrite.
            XLSheet1->SetTitleRows(2);
            for (int c = -1; c < XLSheet1->ColCount(); ++c)
                if (TXLCell* title = XLSheet1->FindCell(c, -1))
                    XLSheet1->GetCell(c, -2)->SetAsString(title->GetAsString());
        }
        XLSheet1->SetTitleRows(header ? 2 : 1);
        FDocument->DefaultFieldLength = DefLenPole;
        FillLenPole();
    } else {
        // Leaving fixed length brings the titles back into row -1; a missing title becomes an
        // empty text.
        if (before == TStorageMode::FixedLength && header) {
            for (int c = -1; c < XLSheet1->ColCount(); ++c) {
                TXLCell* title = XLSheet1->FindCell(c, -2);
                XLSheet1->GetCell(c, -1)->SetAsString(title ? title->GetAsString() : AnsiString());
            }
        }
        XLSheet1->SetTitleRows(header ? 1 : 0);
    }
    FSheetChanged = true;
}

// Title rows are one per header and one for fixed length, so both give 2; titles are not moved
// here.
void TFormEditBase1::CreateHeadMenuClick()
{
    const bool header = Action(QStringLiteral("CreateHeadMenu"))->isChecked();
    const bool fixed = FDocument->StorageMode == TStorageMode::FixedLength;
    XLSheet1->SetTitleRows((header ? 1 : 0) + (fixed ? 1 : 0));
    XLSheet1->SetTitleCols(header ? 1 : 0);
    if (fixed)
        FillLenPole();
}

// Without a title row nothing is written; columns past the end of the shown table's FieldLengths
// get an empty text.
void TFormEditBase1::FillLenPole()
{
    if (XLSheet1->TitleRows() < 1)
        return;
    XLSheet1->GetCell(-1, -1)->SetAsString(toAnsi(tr("Длина поля")));
    const std::vector<int32_t>& lengths = FDocument->Tables[size_t(m_shownTable)].FieldLengths;
    for (int c = 0; c < XLSheet1->ColCount(); ++c)
        XLSheet1->GetCell(c, -1)->SetAsString(
            size_t(c) < lengths.size() ? std::to_string(lengths[size_t(c)]) : AnsiString());
}

void TFormEditBase1::LenPoleMenuClick()
{
    TArrayList& d = *FDocument;
    // This order must match the order of the texts in the data lengths dialog.
    int32_t* fields[6]
        = { &d.DefaultFieldLength, &d.FontNameLength, &d.FormatLength, &d.FormulaLength, &d.HintLength, &d.LinkLength };
    DataLengthTexts values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = QString::number(*fields[i]);
    if (!Prompts().EditDataLengths(this, values))
        return;
    for (size_t i = 0; i < values.size(); ++i) {
        bool ok = false;
        // Texts that do not parse as numbers and unchanged values are skipped, so only a real
        // change marks the document modified; " 12 " is read as 12.
        const int value = values[i].trimmed().toInt(&ok);
        if (ok && value != *fields[i]) {
            *fields[i] = value;
            FModified = true;
        }
    }
}

void TFormEditBase1::XLSheet1Modified()
{
    FSheetChanged = true;
    FModified = true;
}

} // namespace ql::kelmo
