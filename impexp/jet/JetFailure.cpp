/*
 * Turns each writer failure into a translated message and throws it as a JetError that holds a
 * failed JetWriteOutcome, so a writer part can abort from any depth and the code catching JetError
 * receives a ready outcome. Table names arrive in Windows-1251 and are converted before they go
 * into the text. The limits quoted in the messages are taken from the format constants, so the
 * messages change with them. outOfMemory is the only one that returns its outcome instead of
 * throwing it.
 */
#include "JetFailure.h"

#include "JetFormat.h"
#include "AnsiText.h"

#include <QCoreApplication>

namespace ql::jet {

namespace {

// Uses the "JetWriter" context, the same one PageFile::checkComplete uses, so all writer messages
// share one translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("JetWriter", text);
}

[[noreturn]] void fail(JetWriteFailure failure, QString reason)
{
    throw JetError(JetWriteOutcome::failed(failure, 0, std::move(reason)));
}

} // namespace

void failBadPassword(int length)
{
    fail(JetWriteFailure::BadPassword,
        tr("Пароль базы Access 97 не длиннее %1 символов и без нулевых символов; в этом пароле %2 символов.")
            .arg(kPasswordBytes)
            .arg(length));
}

void failTooManyColumns(std::string_view table, int columns)
{
    fail(JetWriteFailure::TooManyColumns,
        tr("В таблице «%1» %2 столбцов, а таблица Access может иметь не больше %3 полей.")
            .arg(fromAnsi(table))
            .arg(columns)
            .arg(kMaxColumns));
}

void failRecordTooLong(std::string_view table, int row, int bytes)
{
    fail(JetWriteFailure::RecordTooLong,
        tr("Строка %2 таблицы «%1» не помещается в запись Access: нужно %3 байт, а запись вмещает %4.")
            .arg(fromAnsi(table))
            .arg(row)
            .arg(bytes)
            .arg(kMaxRowBytes));
}

void failValueTooLong(std::string_view table, int column, int row, size_t bytes)
{
    fail(JetWriteFailure::ValueTooLong,
        tr("Ячейка в столбце %2 строки %3 таблицы «%1» длиной %4 байт, а поле MEMO базы Access 97 "
           "вмещает не больше %5.")
            .arg(fromAnsi(table))
            .arg(column)
            .arg(row)
            .arg(qulonglong(bytes))
            .arg(kMaxMemoBytes));
}

void failFileTooLarge()
{
    fail(JetWriteFailure::FileTooLarge, tr("Данных больше, чем вмещает база Access 97 (1 ГБ)."));
}

void failWrite(const QString& fileName, const QString& why)
{
    // The two-argument arg fills %1 and %2 in one pass, so a percent sign inside the file name or
    // the error text is not taken for a placeholder.
    fail(JetWriteFailure::WriteFailed, tr("Не удалось записать файл «%1»: %2").arg(fileName, why));
}

JetWriteOutcome outOfMemory(const QString& fileName)
{
    return JetWriteOutcome::failed(
        JetWriteFailure::OutOfMemory, 0, tr("Недостаточно памяти для записи файла «%1».").arg(fileName));
}

} // namespace ql::jet
