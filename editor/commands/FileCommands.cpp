// The document's file commands: open, save, save as, the edit lock and the access password,
// the storage method, the data lengths and the title rows and column the header option asks
// for. The document's own steps (reading, writing, asking before changes are dropped) are the
// window's (WindowDocument.cpp).
#include "FileCommands.h"

#include "EditorSettings.h"
#include "FormEditBase.h"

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

// The password prompt for a new lock; false when cancelled or not storable.
bool askNewPassword(TCommandContext& c, PasswordKind kind, AnsiString& password)
{
    QString typed;
    if (!Prompts().AskPassword(&c.Window(), newPasswordPrompt(kind), typed))
        return false;
    // The base keeps passwords in Windows-1251; another character would silently become "?".
    if (fromAnsi(toAnsi(typed)) != typed) {
        Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("FileCommands", "Ввод пароля"),
            QCoreApplication::translate(
                "FileCommands", "В пароле есть знаки, которых нет в кодировке базы (Windows-1251). Пароль не изменён."));
        return false;
    }
    // The typing is hidden: a slip would lock the base with a password nobody knows. An empty
    // password locks nothing away.
    if (!typed.isEmpty()) {
        QString again;
        const QString repeat = kind == PasswordKind::Edit
            ? QCoreApplication::translate("FileCommands", "Повторите пароль редактирования:")
            : QCoreApplication::translate("FileCommands", "Повторите пароль:");
        if (!Prompts().AskPassword(&c.Window(), repeat, again))
            return false;
        if (again != typed) {
            Prompts().ShowMessage(&c.Window(), QCoreApplication::translate("FileCommands", "Ввод пароля"),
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
    c.Window().ChooseStorageMode(mode);
    // Cancelled: the method stays the one before.
    if (mode == TStorageMode::FixedLength && !c.Window().ConfirmFieldLengths(TFieldLengthCheck::MethodSwitch)) {
        c.Window().ChooseStorageMode(before);
        c.Document.Base().DefaultFieldLength = defaultBefore;
        return;
    }
    c.Document.SetModified(true);
}

} // namespace

void OpenButtonClick(TCommandContext& c)
{
    if (!c.Window().FinishCellEdit())
        return;
    if (c.Document.IsModified() && c.Window().AskToSave() == SaveAnswer::Cancel)
        return;
    const QString file = Prompts().OpenBaseName(&c.Window(), c.Window().DialogFolder());
    if (file.isEmpty())
        return;
    // Only a file that opened is recorded; one that failed leaves the window as it was.
    if (!c.Window().LoadDocument(file))
        return;
    c.Window().ShowStartPage(false);
    AddRecentFile(file);
}

bool SaveButtonClick(TCommandContext& c)
{
    if (c.Window().IsReadOnly() || !c.Window().FinishCellEdit())
        return false;
    if (c.Document.FileName().isEmpty())
        return SaveAsButtonClick(c);
    return c.Window().SaveDocument();
}

bool SaveAsButtonClick(TCommandContext& c)
{
    if (c.Window().IsReadOnly() || !c.Window().FinishCellEdit())
        return false;
    SaveFilter filter = SaveFilter::WithFormatting;
    const QString file = Prompts().SaveBaseName(&c.Window(), c.Window().DialogFolder(), filter);
    if (file.isEmpty())
        return false;
    if (!c.Document.SaveAs(file, filter == SaveFilter::WithFormatting, [&c] { return c.Window().SaveDocument(); })) {
        c.Window().StartFileWatcher();
        return false;
    }
    c.Window().FormShow(false);
    AddRecentFile(file);
    return true;
}

void ReadOnlyDocToolClick(TCommandContext& c)
{
    if (c.Window().IsReadOnly()) {
        QString typed;
        const QString prompt
            = QCoreApplication::translate("FileCommands",
                  "Пароль редактирования: база данных открыта только для чтения, он разрешит её изменять.")
            + QLatin1Char('\n') + PasswordPromptLine();
        if (!Prompts().AskPassword(&c.Window(), prompt, typed))
            return;
        // The right edit password makes the window editable; the lock stays for the next save.
        // A wrong one changes nothing and says nothing.
        if (c.Document.IsEditPassword(typed))
            c.Window().ShowReadOnlyState(false);
        return;
    }
    AnsiString password;
    if (!askNewPassword(c, PasswordKind::Edit, password))
        return;
    // The lock takes effect with the next save, so closing now asks about it.
    c.Document.Lock(password, true);
}

void BlockDocToolClick(TCommandContext& c)
{
    if (c.Window().IsReadOnly())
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

void LenPoleMenuClick(TCommandContext& c)
{
    TArrayList& d = c.Document.Base();
    int32_t* fields[6]
        = { &d.DefaultFieldLength, &d.FontNameLength, &d.FormatLength, &d.FormulaLength, &d.HintLength, &d.LinkLength };
    DataLengthTexts values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = QString::number(*fields[i]);
    if (!Prompts().EditDataLengths(&c.Window(), values))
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

void CreateHeadMenuClick(TCommandContext& c)
{
    TXLSheet& sheet = *c.Window().XLSheet1;
    const bool header = c.Options.CreateHeader;
    const bool fixed = c.Document.Base().StorageMode == TStorageMode::FixedLength;
    sheet.SetTitleRows((header ? 1 : 0) + (fixed ? 1 : 0));
    sheet.SetTitleCols(header ? 1 : 0);
    if (header && c.Options.NumberHeader)
        c.Window().AutoNumberHeader(true);
    if (fixed)
        c.Window().FillLenPole();
}

} // namespace ql::kelmo
