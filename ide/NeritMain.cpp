#include "NeritMain.h"

#include "CommandLineRun.h"
#include "ScriptEditorWindow.h"

#include "About.h"
#include "Application.h"
#include "Compile.h"
#include "KelmoLang.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace ql::ide {
namespace {

// A run needs no screen unless its script makes windows: without a display Qt's offscreen
// platform will do, so unattended runs work on a machine without one.
void chooseHeadlessPlatform(int argc, char** argv)
{
    if (argc < 2 || !IsRunCommand(QString::fromLocal8Bit(argv[1])))
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int NeritMain(int argc, char** argv)
{
    chooseHeadlessPlatform(argc, argv);
    Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();

    const int language = ReadProgramLanguage();
    SetLanguage(language);
    SetQtLanguage(language);
    AboutLanguage = std::uint8_t(language);
    SetApplicationTitle(QCoreApplication::translate("NeritMain", "Quillane: Среда разработки"));

    if (args.size() > 1 && IsRunCommand(args[1])) {
        const auto host = std::make_unique<TFormCompileAndRun>();
        return RunFromCommandLine(args.value(2), ScriptArgumentsOfCommandLine(), *host, stdout, stderr);
    }
    EditorLanguage = language;
    const auto window = std::make_unique<TFormEditorRunAndCompile>(0);
    window->show();
    // A file on the command line is opened, not run; the engine is not needed for that.
    if (args.size() > 1)
        window->OpenCommandLineFile(args[1]);
    const auto host = std::make_unique<TFormCompileAndRun>();
    app.exec();
    return 0;
}

} // namespace ql::ide
