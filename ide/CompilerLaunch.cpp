/*
 * Describes how the external compiler is launched: its path in the program's folder, its single
 * argument, and the message shown when it is missing.
 */
#include "CompilerLaunch.h"

#include "About.h"
#include "Folders.h"

#include <QCoreApplication>

namespace ql::ide {

QString CompilerPath()
{
    return programFolder() + QStringLiteral("/compile");
}

QString CompilerArgument(const QString& projectFile, const QString& scriptFile)
{
    // The project file wins; the script file, which may itself be empty, is used only when there
    // is no project.
    return projectFile.isEmpty() ? scriptFile : projectFile;
}

QString MissingCompilerText()
{
    return QCoreApplication::translate(
               "TFormEditorRunAndCompile", "Компилятор поставляется отдельно, справки по адресу: ")
        + ProductSiteAddress() + QLatin1Char('.');
}

} // namespace ql::ide
