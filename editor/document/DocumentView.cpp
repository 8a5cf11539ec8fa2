/*
 * Gives the translatable closing line that every password prompt shares.
 */
#include "DocumentView.h"

#include <QCoreApplication>

namespace ql::kelmo {

QString PasswordPromptLine()
{
    return QCoreApplication::translate("EditorPrompts", "Введите пароль для доступа к базе данных:");
}

} // namespace ql::kelmo
