// The document's file commands: open, save, save as, the edit lock and the access password,
// the storage method, the data lengths and the title rows and column the header option asks
// for. Opening and saving themselves are the document session's (DocumentSession.h); what the
// commands show goes through the view.
#include "FileCommands.h"

#include "DocumentSession.h"
#include "EditorDocument.h"
#include "EditorOptions.h"
#include "EditorPrompts.h"
#include "EditorView.h"
#include "SheetHeader.h"
#include "ShownTable.h"

#include "AnsiText.h"
#include "XLSheet.h"

#include <QCoreApplication>

namespace ql::kelmo {
namespace {

constexpr size_t kPasswordLimit = 100;

AnsiString cutPassword(const QString& typed)
{
    AnsiString password = toAnsi(typed);
    if (password.size() > kPasswordLimit)
        password.resize(kPasswordLimit);
    return password;
}

// Which password a new lock asks for: the access password, with the prompt's line alone, or the
// edit password, named in a first line above it.
enum class PasswordKind : uint8_t { Access, Edit };

QString newPasswordPrompt(PasswordKind kind)
{
    if (kind == PasswordKind::Access)
        return PasswordPromptLine();
    return QCoreApplication::translate("FileCommands",
               "Пароль редактирования: сохранённая база будет открываться только для чтения, пока его не введут.")
        + QLatin1Char('\n') + PasswordPromptLine();
}

QString lockCaption()
{
    return QCoreApplication::translate("FileCommands", "Защита базы данных");
}

// The password prompt for a new lock; false when cancelled or not storable.
bool askNewPassword(TCommandContext& c, PasswordKind kind, AnsiString& password)
{
    QString typed;
    if (!Prompts().AskPassword(c.View.DialogParent(), newPasswordPrompt(kind), typed))
        return false;
    // The base keeps passwords in Windows-1251; another character would silently become "?".
    if (fromAnsi(toAnsi(typed)) != typed) {
        Prompts().ShowMessage(c.View.DialogParent(), QCoreApplication::translate("FileCommands", "Ввод пароля"),
            QCoreApplication::translate("FileCommands",
                "В пароле есть знаки, которых нет в кодировке базы (Windows-1251). Пароль не изменён."));
        return false;
    }
    // The typing is hidden: a slip would lock the base with a password nobody knows. An empty
    // password locks nothing away.
    if (!typed.isEmpty()) {
        QString again;
        const QString repeat = kind == PasswordKind::Edit
            ? QCoreApplication::translate("FileCommands", "Повторите пароль редактирования:")
            : QCoreApplication::translate("FileCommands", "Повторите пароль:");
        if (!Prompts().AskPassword(c.View.DialogParent(), repeat, again))
            return false;
        if (again != typed) {
            Prompts().ShowMessage(c.View.DialogParent(), QCoreApplication::translate("FileCommands", "Ввод пароля"),
                QCoreApplication::translate("FileCommands", "Пароли не совпадают. Пароль не изменён."));
            return false;
        }
    }
    password = cutPassword(typed);
    return true;
}

// The storage method a settings item chose; for a fixed length, the lengths are asked.
void chooseStorageMethod(TCommandContext& c, TStorageMode mode)
{
    const TStorageMode before = c.Document.Base().StorageMode;
    const int32_t defaultBefore = c.Document.Base().DefaultFieldLength;
    c.Session.ChooseStorageMode(mode);
    // Cancelled: the method stays the one before.
    if (mode == TStorageMode::FixedLength && !c.Session.ConfirmFieldLengths(TFieldLengthCheck::MethodSwitch)) {
        c.Session.ChooseStorageMode(before);
        c.Document.Base().DefaultFieldLength = defaultBefore;
        return;
    }
    c.Document.SetModified(true);
}

} // namespace

void OpenDocument(TCommandContext& c)
{
    if (c.Session.Open())
        c.View.ShowStartPage(false);
}

bool SaveDocument(TCommandContext& c)
{
    return c.Session.Save();
}

bool SaveDocumentAs(TCommandContext& c)
{
    return c.Session.SaveAs();
}

void ToggleEditLock(TCommandContext& c)
{
    if (c.View.IsReadOnly()) {
        QString typed;
        const QString prompt
            = QCoreApplication::translate("FileCommands",
                  "Пароль редактирования: база данных открыта только для чтения, он разрешит её изменять.")
            + QLatin1Char('\n') + PasswordPromptLine();
        if (!Prompts().AskPassword(c.View.DialogParent(), prompt, typed))
            return;
        // The right edit password makes the window editable; the lock stays for the next save.
        // A wrong one changes nothing and says nothing.
        if (c.Document.IsEditPassword(typed))
            c.View.ShowReadOnly(false);
        return;
    }
    // The base holds one password: an edit lock takes the access password's place.
    const TArrayList& base = c.Document.Base();
    if (!base.ReadOnlyLock && !base.Password.empty()
        && !Prompts().AskYesNo(c.View.DialogParent(), lockCaption(),
            QCoreApplication::translate("FileCommands",
                "У базы данных есть пароль доступа. Пароль редактирования заменит его: база будет открываться "
                "без пароля, только для чтения. Продолжить?")))
        return;
    AnsiString password;
    if (!askNewPassword(c, PasswordKind::Edit, password))
        return;
    // The lock takes effect with the next save, so closing now asks about it.
    c.Document.Lock(password, true);
}

void SetAccessPassword(TCommandContext& c)
{
    if (c.View.IsReadOnly())
        return;
    // And an access password takes the edit lock's.
    if (c.Document.Base().ReadOnlyLock
        && !Prompts().AskYesNo(c.View.DialogParent(), lockCaption(),
            QCoreApplication::translate("FileCommands",
                "База данных защищена паролем редактирования. Пароль доступа заменит его: база будет открываться "
                "для изменения всем, кто знает пароль доступа. Продолжить?")))
        return;
    AnsiString password;
    if (!askNewPassword(c, PasswordKind::Access, password))
        return;
    c.Document.Lock(password, false);
}

void UseOrdinaryStorage(TCommandContext& c)
{
    chooseStorageMethod(c, TStorageMode::Ordinary);
}

void UseFixedLengthStorage(TCommandContext& c)
{
    chooseStorageMethod(c, TStorageMode::FixedLength);
}

void UseSharedFormatStorage(TCommandContext& c)
{
    chooseStorageMethod(c, TStorageMode::SharedFormats);
}

void EditDataLengths(TCommandContext& c)
{
    TArrayList& d = c.Document.Base();
    int32_t* fields[6]
        = { &d.DefaultFieldLength, &d.FontNameLength, &d.FormatLength, &d.FormulaLength, &d.HintLength, &d.LinkLength };
    DataLengthTexts values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = QString::number(*fields[i]);
    if (!Prompts().EditDataLengths(c.View.DialogParent(), values))
        return;
    for (size_t i = 0; i < values.size(); ++i) {
        bool ok = false;
        const int value = values[i].trimmed().toInt(&ok);
        if (ok && value != *fields[i]) {
            *fields[i] = value;
            c.Document.SetModified(true);
        }
    }
}

void ApplyHeaderOption(TCommandContext& c)
{
    TXLSheet& sheet = c.Table.Sheet();
    const bool header = c.Options.CreateHeader;
    const bool fixed = c.Document.Base().StorageMode == TStorageMode::FixedLength;
    sheet.SetTitleRows((header ? 1 : 0) + (fixed ? 1 : 0));
    sheet.SetTitleCols(header ? 1 : 0);
    if (header && c.Options.NumberHeader)
        AutoNumberHeader(sheet, c.Document.Base(), c.Options, true);
    if (fixed)
        c.Session.FillLengthRow();
}

} // namespace ql::kelmo
