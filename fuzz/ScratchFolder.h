#pragma once
// A folder of a fuzz target's own for the files its inputs become (for readers that take a
// file name, and files beside it): made once, in memory where the system has a place for it,
// and removed when the run ends (a crash leaves it for a look).
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline const QString& ScratchFolder(const char* targetName)
{
    // The name outlives every static, so that the removal at the end still has it.
    static std::string* made = nullptr;
    static const QString path = [targetName] {
        const std::string parent = QFile::exists(QStringLiteral("/dev/shm")) ? "/dev/shm" : "/tmp";
        std::string templ = parent + "/" + targetName + "-XXXXXX";
        if (!::mkdtemp(templ.data())) {
            std::fprintf(stderr, "no scratch folder in %s\n", parent.c_str());
            std::abort();
        }
        made = new std::string(templ);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(*made, ignored);
        });
        return QString::fromStdString(templ);
    }();
    return path;
}
