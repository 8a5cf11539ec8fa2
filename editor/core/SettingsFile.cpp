/*
 * Hands on the shared folder code's settings file name as the editor's own.
 */
#include "SettingsFile.h"

#include "Folders.h"

namespace ql::kelmo {

QString EditorSettingsFile()
{
    return SettingsFileName();
}

} // namespace ql::kelmo
