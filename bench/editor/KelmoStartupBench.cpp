// Start-up of the database editor: from starting the process to the first painted frame of the
// main window's grid, with the sample base open. Starts Kelmo repeatedly with
// --report-first-paint and prints the wall time seen from here and the time the program
// measured from its own main() (the difference is the loader and the libraries' set-up).
//
//   kelmo_startup_bench [RUNS]     (QT_QPA_PLATFORM=offscreen unless a display is set)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double wallMs = 0;
    double programMs = 0;
};

bool StartOnce(Run& run)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(
        QStringLiteral(QL_KELMO_PROGRAM), { QStringLiteral(QL_SAMPLE_BASE), QStringLiteral("--report-first-paint") });
    QByteArray out;
    while (!out.contains("first-paint")) {
        if (!process.waitForReadyRead(30000))
            return false;
        out += process.readAllStandardOutput();
    }
    run.wallMs = double(timer.nsecsElapsed()) / 1e6;
    const int at = int(out.indexOf("first-paint"));
    run.programMs = out.mid(at + 12).trimmed().toDouble();
    process.waitForFinished(30000);
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> wall;
    std::vector<double> program;
    Run warm;
    if (!StartOnce(warm)) { // the first start fills the file caches
        std::fprintf(stderr, "Kelmo did not report its first paint\n");
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!StartOnce(run)) {
            std::fprintf(stderr, "Kelmo did not report its first paint\n");
            return 1;
        }
        wall.push_back(run.wallMs);
        program.push_back(run.programMs);
    }
    const char* platform = qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "offscreen";
    std::printf("Kelmo start-up to the first painted grid (%d runs, %s, sample base)\n", runs, platform);
    std::printf("  process start -> first paint: median %.0f ms, best %.0f ms, worst %.0f ms\n", Median(wall),
        *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()));
    std::printf("  main() -> first paint:        median %.0f ms\n", Median(program));
    std::printf("  target 500 ms: median at %.2f of it\n", Median(wall) / 500.0);
    return 0;
}
