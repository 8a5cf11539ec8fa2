// Writes the user function library that ships beside the program from readable script files:
// one entry per file, named by the file's name without its extension, the file's text (UTF-8)
// as its script, not shown as an application command.
//
//   kelmo_function_library OUT.mb SCRIPT.php...
#include "FunctionLibraryEntries.h"

#include "AnsiText.h"
#include "TableFunc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace ql;
using namespace ql::kelmo;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelmo_function_library OUT.mb SCRIPT.php...\n");
        return 2;
    }
    TArrayList library;
    library.StorageMode = TStorageMode::Ordinary;
    for (int i = 2; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QString script = QString::fromUtf8(in.readAll());
        // The base holds Windows-1251: a script that does not fit would change on the way.
        if (fromAnsi(toAnsi(script)) != script) {
            std::fprintf(stderr, "%s holds characters outside Windows-1251\n", argv[i]);
            return 1;
        }
        AddLibraryEntry(library, { toAnsi(QFileInfo(file).completeBaseName()), toAnsi(script), false });
    }
    if (!SaveBase(QString::fromLocal8Bit(argv[1]), library, false)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
