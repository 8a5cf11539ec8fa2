// A small program for the console tests: runs one script with the console flag in a host of its
// own, so that echocon and readcon meet real piped standard streams.
// Arguments: the file that receives the run's result, the script file, then anything further
// (which the script may read with parameter). QL_HELPER_STDOUT=closed runs without stdout,
// QL_HELPER_STDOUT=broken with a pipe whose reading end is gone.
#include "Compile.h"

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QFile scriptFile(QFile::decodeName(argv[2]));
    if (!scriptFile.open(QIODevice::ReadOnly))
        return 3;
    const QByteArray script = scriptFile.readAll();

    ql::HostOptions options;
#ifdef QL_ENGINE_MODULE
    options.engineModule = QStringLiteral(QL_ENGINE_MODULE);
#endif
    std::string result;
    {
        ql::TFormCompileAndRun host(std::move(options));
        if (!host.engineActive()) {
            std::fprintf(stderr, "%s\n", host.engineError().c_str());
            return 4;
        }
        const QByteArray stdoutMode = qgetenv("QL_HELPER_STDOUT");
        if (stdoutMode == "closed") {
            ::close(1);
        } else if (stdoutMode == "broken") {
            // As started from a shell: the test's process ignores the signal, and children inherit that.
            std::signal(SIGPIPE, SIG_DFL);
            int ends[2];
            if (::pipe(ends) != 0)
                return 6;
            ::close(ends[0]);
            ::dup2(ends[1], 1);
            ::close(ends[1]);
        }
        result = host.RunScript(std::string(script.constData(), size_t(script.size())), false, true);
    }
    QFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly))
        return 5;
    out.write(result.data(), qint64(result.size()));
    return 0;
}
