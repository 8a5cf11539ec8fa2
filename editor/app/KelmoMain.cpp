/*
 * Starts the editor: it builds the application, reads the command line and the interface language,
 * creates the script host and the main window in slot 0, then runs the message loop. With --grab
 * or --report-first-paint, the main window's first-paint hook reports or saves and then quits.
 * After the loop, DeleteWindows removes every window before the host and the application go out of
 * scope.
 */
#include "KelmoMain.h"

#include "EditorPrompts.h"
#include "EditorWindows.h"
#include "FormEditBase.h"

#include "About.h"
#include "Application.h"
#include "Compile.h"
#include "KelmoLang.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace ql::kelmo {
namespace {

struct StartOptions {
    QString File;
    QString GrabFile;
    bool ReportFirstPaint = false;
};

StartOptions ParseArguments(const QStringList& args)
{
    StartOptions options;
    // Index 0 is the program. Only the first non-option argument becomes the file, and a trailing
    // --grab with no file name after it is ignored.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--grab") && i + 1 < args.size())
            options.GrabFile = args[++i];
        else if (a == QLatin1String("--report-first-paint"))
            options.ReportFirstPaint = true;
        else if (options.File.isEmpty() && !a.startsWith(QLatin1String("--")))
            options.File = a;
    }
    return options;
}

void DeleteWindows()
{
    // Pending deferred deletions run first, so windows already closed through deleteLater are gone
    // and their QPointers empty before the remaining windows are deleted from the highest slot
    // down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int slot = kWindowSlots - 1; slot >= 0; --slot)
        delete EditorWindows[size_t(slot)].data();
}

} // namespace

int KelmoMain(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    Application app(argc, argv);
    // The loop ends only when the code quits it, not when the last window closes.
    app.setQuitOnLastWindowClosed(false);
    const StartOptions options = ParseArguments(QCoreApplication::arguments());

    ProgramLanguage = ReadProgramLanguage();
    SetLanguage(ProgramLanguage);
    SetQtLanguage(ProgramLanguage);
    AboutLanguage = std::uint8_t(ProgramLanguage);
    SetApplicationTitle(QCoreApplication::translate("KelmoMain", "Quillane: Редактор баз данных"));

    // The host first: the windows give it the includefile folder from their settings.
    const auto host = std::make_unique<TFormCompileAndRun>();
    auto* main = new TFormEditBase1(kMainSlot, options.File);
    WindowHighWater = 1;

    if (!options.GrabFile.isEmpty() || options.ReportFirstPaint) {
        // sinceStart is captured by reference; it lives until KelmoMain returns, which is after
        // the loop in which the hook runs.
        main->OnFirstPaint = [main, options, &sinceStart] {
            if (options.ReportFirstPaint)
                std::printf("first-paint %lld\n", static_cast<long long>(sinceStart.elapsed()));
            if (!options.GrabFile.isEmpty() && !main->grab().save(options.GrabFile))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(options.GrabFile));
            std::fflush(stdout);
            QCoreApplication::quit();
        };
    }
    main->show();
    const int code = app.exec();
    DeleteWindows();
    return code;
}

} // namespace ql::kelmo
