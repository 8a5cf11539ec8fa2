// scriptrun: runs one script file (or standard input) through the script host and prints
// what it echoed, or the engine's error text. A way to try the engine without a window.
#include "AnsiText.h"
#include "Application.h"
#include "Compile.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    // A terminal tool: without a display, Qt's offscreen platform will do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ql::Application app(argc, argv);
    QByteArray script;
    if (argc > 1) {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "scriptrun: cannot open %s\n", argv[1]);
            return 2;
        }
        script = f.readAll();
    } else {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 2;
        script = in.readAll();
    }

    ql::TFormCompileAndRun host;
    const std::string out = host.RunScript(std::string(script.constData(), size_t(script.size())), false, true);
    // Scripts speak Windows-1251; the terminal gets its own encoding.
    const QByteArray text = ql::fromAnsi(out).toLocal8Bit();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
