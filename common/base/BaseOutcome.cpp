/*
 * Turns a base file outcome into a translated message that names the file in native separators;
 * read, write and index failures append the system's text for SysError through withReason, while
 * the other reasons ignore it.
 */
#include "BaseOutcome.h"

#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>
#include <cerrno>

namespace ql {
namespace {

QString tr(const char* text)
{
    // All messages share the "BaseFile" translation context, so the language pack must list them
    // under it.
    return QCoreApplication::translate("BaseFile", text);
}

// The system's own words for an error number, or an empty text without one.
QString systemText(int error)
{
    if (error == 0)
        return {};
    // A lock that cannot be taken without waiting gets its own text, saying another program holds
    // the file, rather than the system's wording.
    if (error == EWOULDBLOCK)
        return tr("файл занят другой программой");
    return qt_error_string(error);
}

QString withReason(const QString& sentence, int error)
{
    const QString reason = systemText(error);
    // With no system text the sentence only gains a period; with an error it becomes sentence,
    // colon, reason, period.
    return reason.isEmpty() ? sentence + u'.' : sentence + QStringLiteral(": ") + reason + u'.';
}

} // namespace

QString BaseFileMessage(const BaseFileOutcome& outcome, const QString& fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    switch (outcome.What) {
    case BaseFileReason::Done:
        return {};
    case BaseFileReason::NotFound:
        return tr("Файл «%1» не найден.").arg(name);
    case BaseFileReason::PasswordNeeded:
        return tr("База «%1» защищена паролем.").arg(name);
    case BaseFileReason::WrongPassword:
        return tr("Пароль не подходит к базе «%1».").arg(name);
    case BaseFileReason::Damaged:
        return tr("Файл «%1» повреждён или не является базой.").arg(name);
    case BaseFileReason::ReadFailed:
        return withReason(tr("Не удалось прочитать файл «%1»").arg(name), outcome.SysError);
    case BaseFileReason::WriteFailed:
        return withReason(tr("Не удалось записать файл «%1»; прежний файл не изменён").arg(name), outcome.SysError);
    case BaseFileReason::IndexNotWritten:
        return withReason(
            tr("База «%1» сохранена, но её индексный файл записать не удалось").arg(name), outcome.SysError);
    case BaseFileReason::CannotStore:
        return tr("Базу «%1» нельзя записать: в ней больше 255 таблиц, отрицательная длина поля или "
                  "число ячеек, или данных больше 2 ГБ.")
            .arg(name);
    case BaseFileReason::NotReadBack:
        return tr("Записанная копия базы «%1» не читается обратно; прежний файл не изменён.").arg(name);
    case BaseFileReason::OutOfMemory:
        return tr("Недостаточно памяти для базы «%1».").arg(name);
    }
    // Reached only for a value outside the enumeration, which gets an empty text like Done.
    return {};
}

} // namespace ql
