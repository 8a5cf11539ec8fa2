#pragma once
// What every bench of the editor window starts with: a headless display unless one is set, the
// application, and a temporary program folder under the program's name, so that the window
// reads and writes no settings of the user's.
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

namespace ql::bench {

// Chooses the offscreen platform when no display is set; constructed before the application.
struct HeadlessUnlessDisplay {
    HeadlessUnlessDisplay();
};

class KelmoBenchStart {
public:
    KelmoBenchStart(int& argc, char** argv);
    // A file of that name in the program folder.
    QString file(const char* name) const;

private:
    HeadlessUnlessDisplay m_headless;
    QApplication m_app;
    QTemporaryDir m_folder;
};

// Milliseconds since the timer started, to the nanosecond.
double msSince(const QElapsedTimer& timer);

} // namespace ql::bench
