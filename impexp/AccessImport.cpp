// Access import: the reading program DravexAccess runs mdbtools in a process of its own; this
// side starts it under limits, watches it, and takes back its report and its base.
#include "AccessImport.h"

#include "AccessReport.h"
#include "ImportedTable.h"
#include "TargetFile.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The host's environment, passed unchanged to the reader by posix_spawn.
extern char** environ;

namespace ql::impexp {
namespace {

using Fault = AccessReport::Fault;

// Used for the processor-time allowance per mebibyte and to show memory limits in megabytes.
constexpr int64_t kMiB = int64_t(1) << 20;
// The reading program's exit codes (DravexAccess.cpp): its memory ran out, its report could
// not be written. Any other code but 0 is a crash (AddressSanitizer builds end so).
constexpr int kReaderOutOfMemory = 3;
constexpr int kReaderNoReport = 4;

// Jet files start with 00 01 00 00 and the engine's name.
bool looksLikeJet(const QString& path)
{
    // The header is 4 marker bytes plus a 15-character engine name, 19 bytes in all; a shorter
    // file is no Access base. Both the Jet and the ACE names are accepted.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    return head.size() == 19 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        && (head.mid(4) == "Standard Jet DB" || head.mid(4) == "Standard ACE DB");
}

// The meaning of value depends on kind: exit code for Exited, signal number for Signalled and for
// OverProcessorTime when it came by signal, the posix_spawn error for NotStarted, and 0 when the
// watcher stopped the reader.
struct ChildEnd {
    enum class Kind { Exited, Signalled, OverProcessorTime, OverTime, OverMemory, NotStarted };
    Kind kind = Kind::NotStarted;
    int value = 0; // exit code, signal or errno
};

// The start of a file of /proc about a running process; empty when it cannot be read.
std::string processFile(pid_t pid, const char* name)
{
    // Room for "/proc/", any pid and the short file names used here.
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/%s", int(pid), name);
    std::string text(1024, '\0');
    // The "e" mode flag of glibc opens the file close-on-exec, so the descriptor is not inherited
    // by a reader spawned meanwhile.
    FILE* f = std::fopen(path, "re");
    if (!f)
        return {};
    // At most 1023 bytes are kept; the string shrinks to what was read, empty when nothing was.
    text.resize(std::fread(text.data(), 1, text.size() - 1, f));
    std::fclose(f);
    return text;
}

// Resident memory of a running process; 0 when it cannot be read.
int64_t residentBytes(pid_t pid)
{
    unsigned long size = 0;
    unsigned long resident = 0;
    // statm gives total and resident size in pages; e.g. 262144 resident pages of 4096 bytes make
    // 1 GiB.
    if (std::sscanf(processFile(pid, "statm").c_str(), "%lu %lu", &size, &resident) != 2)
        return 0;
    return int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE));
}

// Processor time a running process has used, user and system, in milliseconds; 0 when it
// cannot be read.
int64_t processorMilliseconds(pid_t pid)
{
    const std::string stat = processFile(pid, "stat");
    // The program's name (in brackets) may hold blanks: the fields count from its end.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    unsigned long user = 0;
    unsigned long system = 0;
    // The state, ten fields, then the user and system times in clock ticks.
    if (std::sscanf(stat.c_str() + close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system)
        != 2)
        return 0;
    // Ticks to milliseconds: with 100 ticks a second, 250 user plus 50 system ticks give 3000 ms.
    return int64_t(user + system) * 1000 / int64_t(sysconf(_SC_CLK_TCK));
}

// Pairs each init with its destroy so every return of runReader releases both; copying is deleted
// so each object is destroyed once.
class SpawnSetup {
public:
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
};

// Runs the program with no terminal, stops it at the limits, and says how it ended.
ChildEnd runReader(const QString& reader, const QStringList& arguments, const AccessLimits& limits)
{
    SpawnSetup setup;
    // No terminal: mdbtools prints warnings (hundreds of thousands a second on some damaged
    // files) on both streams.
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // The host's blocked and ignored signals are no business of the reader's.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigfillset(&defaults);
    // Without these flags posix_spawn ignores the empty mask and the default set; with them the
    // child starts with nothing blocked and every signal at its default action.
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The program path goes in the file-system encoding, the arguments as UTF-8.
    const QByteArray program = QFile::encodeName(reader);
    std::vector<QByteArray> args { program };
    for (const QString& a : arguments)
        args.push_back(a.toUtf8());
    std::vector<char*> argv;
    // argv points into the buffers of args, which must outlive posix_spawn; the closing null is
    // required.
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, and that number is kept.
    const int spawned = posix_spawn(&pid, program.constData(), &setup.actions, &setup.attr, argv.data(), environ);
    if (spawned != 0)
        return { ChildEnd::Kind::NotStarted, spawned };

    using Clock = std::chrono::steady_clock;
    // Wall-clock limit measured from the start, on a steady clock that system time changes do not
    // move.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
    // Polling pause: 0.5, 1, 2, 4, 8 ms, then 10 ms from there on.
    std::chrono::microseconds pause(500);
    ChildEnd end;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            // SIGXCPU is the signal for exceeding a processor-time limit, so it counts as
            // OverProcessorTime like the watcher's own check.
            if (WIFSIGNALED(status))
                end = { WTERMSIG(status) == SIGXCPU ? ChildEnd::Kind::OverProcessorTime : ChildEnd::Kind::Signalled,
                    WTERMSIG(status) };
            else
                end = { ChildEnd::Kind::Exited, WEXITSTATUS(status) };
            return end;
        }
        // A host that ignores SIGCHLD has its children reaped for it: how it ended is unknown,
        // and its report says whether it finished.
        if (done < 0 && errno == ECHILD)
            return { ChildEnd::Kind::Exited, 0 };
        std::optional<ChildEnd::Kind> over;
        // Checked in order memory, processor, wall time; a figure that cannot be read is 0 and so
        // never exceeds a positive limit.
        if (residentBytes(pid) > limits.memoryBytes)
            over = ChildEnd::Kind::OverMemory;
        else if (processorMilliseconds(pid) > limits.processorMilliseconds)
            over = ChildEnd::Kind::OverProcessorTime;
        else if (Clock::now() >= deadline)
            over = ChildEnd::Kind::OverTime;
        if (over) {
            // Killed and then waited for, retrying on EINTR, so the child is reaped before the
            // return.
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return { *over, 0 };
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
    }
}

// What first, second, third and detail hold depends on the fault; each case uses only the fields
// its sentence names.
QString reasonOf(const AccessReport& r, const QString& source)
{
    switch (r.fault) {
    case Fault::None:
        return {};
    case Fault::Unreadable:
        return Dravex::tr("Базу данных Access «%1» не удалось прочитать").arg(source);
    case Fault::CatalogueShort:
        return Dravex::tr("База данных Access «%1» повреждена: из её каталога прочитано записей: %2 из %3")
            .arg(source)
            .arg(r.first)
            .arg(r.second);
    case Fault::TablePageMissing:
        return Dravex::tr("База данных Access «%1» повреждена: таблица «%2» описана на странице %3, а в файле "
                          "только %4 страниц")
            .arg(source, r.table)
            .arg(r.first)
            .arg(r.second);
    case Fault::TableUnreadable:
        return Dravex::tr("База данных Access «%1»: таблица «%2» не читается").arg(source, r.table);
    case Fault::RowsShort:
        return Dravex::tr("База данных Access «%1» повреждена: в таблице «%2» прочитано строк: %3 из %4")
            .arg(source, r.table)
            .arg(r.first)
            .arg(r.second);
    case Fault::MemoUnreadable:
        return Dravex::tr("База данных Access «%1» повреждена: в таблице «%2» не читается текст поля «%3» (строка %4)")
            .arg(source, r.table, r.column)
            .arg(r.first);
    case Fault::MemoShort:
        return Dravex::tr("База данных Access «%1» повреждена: в таблице «%2» текст поля «%3» (строка %4) обрывается: "
                          "прочитано байт: %5 из %6")
            .arg(source, r.table, r.column)
            .arg(r.first)
            .arg(r.third)
            .arg(r.second);
    case Fault::CatalogueRowDamaged:
        return Dravex::tr("База данных Access «%1» повреждена: в её каталоге у объекта «%2» неверный вид (%3) или "
                          "признаки (%4)")
            .arg(source, r.table)
            .arg(r.first)
            .arg(r.second);
    case Fault::TableUnclaimed:
        return Dravex::tr("База данных Access «%1» повреждена: таблица, описанная на странице %2, не названа в её "
                          "каталоге")
            .arg(source)
            .arg(r.first);
    case Fault::DefinitionDamaged:
        // A non-empty detail names a second field overlapping the first; otherwise only the
        // field's place in the record is wrong.
        if (!r.detail.isEmpty())
            return Dravex::tr("База данных Access «%1» повреждена: по описанию таблицы «%2» поля «%3» и «%4» "
                              "занимают в записи одни и те же байты")
                .arg(source, r.table, r.column, r.detail);
        return Dravex::tr("База данных Access «%1» повреждена: в описании таблицы «%2» неверно место поля «%3» в "
                          "записи")
            .arg(source, r.table, r.column);
    case Fault::TableTooLarge:
        return Dravex::tr("База данных Access «%1»: таблица «%2» слишком велика").arg(source, r.table);
    case Fault::NoTables:
        return Dravex::tr("В базе данных Access «%1» нет таблиц").arg(source);
    case Fault::PartialPage:
        return Dravex::tr("База данных Access «%1» повреждена: файл длиной %2 байт обрывается внутри страницы "
                          "(страница — %3 байт)")
            .arg(source)
            .arg(r.first)
            .arg(r.second);
    case Fault::NotSaved:
        return Dravex::tr("Базу данных Access «%1» не удалось перенести: %2").arg(source, r.detail);
    }
    return {};
}

// One line per kind of note, joined by line breaks; empty when the report has none.
QString notesOf(const AccessReport& r)
{
    QStringList notes;
    if (r.missingLetters > 0)
        notes << MissingLettersNote(r.missingLetters, r.letters);
    if (!r.objects.empty()) {
        QStringList fields;
        for (const AccessReport::Objects& o : r.objects)
            fields << QStringLiteral("%1.%2: %3").arg(o.table, o.column).arg(o.cells);
        notes << Dravex::tr("Объекты OLE (рисунки, документы) и значения полей неизвестных типов не переносятся, их ячейки "
                              "пусты: %1.")
                     .arg(fields.join(QStringLiteral(", ")));
    }
    if (!r.leftOut.empty())
        notes << Dravex::tr("База вмещает не больше 255 таблиц; не перенесены: %1.")
                     .arg(QStringList(r.leftOut.begin(), r.leftOut.end()).join(QStringLiteral(", ")));
    return notes.join(QLatin1Char('\n'));
}

// Used when no report could be taken, so even an exit code of 0 lands here when the report was
// missing or unparseable.
QString endReason(const ChildEnd& end, const AccessLimits& limits, const QString& source, const QString& reader)
{
    switch (end.kind) {
    case ChildEnd::Kind::NotStarted:
        return Dravex::tr("Не удалось запустить программу чтения баз данных Access «%1»: %2")
            .arg(QDir::toNativeSeparators(reader), SystemReason(end.value));
    case ChildEnd::Kind::OverProcessorTime:
        // Seconds are rounded up: 10001 ms show as 11 s, 10000 ms as 10 s.
        return Dravex::tr("Базу данных Access «%1» не удалось прочитать за %2 с работы процессора; файл, вероятно, "
                          "повреждён")
            .arg(source)
            .arg((limits.processorMilliseconds + 999) / 1000);
    case ChildEnd::Kind::OverTime:
        return Dravex::tr("Базу данных Access «%1» не удалось прочитать за %2 с; файл, вероятно, повреждён или не "
                          "читается")
            .arg(source)
            .arg((limits.wallMilliseconds + 999) / 1000);
    case ChildEnd::Kind::OverMemory:
        return Dravex::tr("Чтение базы данных Access «%1» потребовало больше %2 МБ памяти и остановлено; файл, "
                          "вероятно, повреждён")
            .arg(source)
            .arg(limits.memoryBytes / kMiB);
    case ChildEnd::Kind::Signalled:
        return Dravex::tr("Чтение базы данных Access «%1» завершилось аварийно (сигнал %2); файл, вероятно, повреждён")
            .arg(source)
            .arg(end.value);
    case ChildEnd::Kind::Exited:
        if (end.value == kReaderOutOfMemory)
            return Dravex::tr("Чтение базы данных Access «%1» потребовало больше %2 МБ памяти и остановлено; "
                              "файл, вероятно, повреждён")
                .arg(source)
                .arg(limits.memoryBytes / kMiB);
        // Code 0 reaches this only when the report file could not be read.
        if (end.value == kReaderNoReport || end.value == 0)
            return Dravex::tr("Программа чтения баз данных Access не смогла передать прочитанное из «%1»")
                .arg(source);
        return Dravex::tr("Чтение базы данных Access «%1» завершилось аварийно (код %2); файл, вероятно, повреждён")
            .arg(source)
            .arg(end.value);
    }
    return {};
}

// The base the reader wrote holds exactly the tables and rows its report names.
bool matchesReport(const TArrayList& base, const AccessReport& report)
{
    // Tables must agree in number and, position by position, in row count.
    if (base.TableCount != int(report.tables.size()))
        return false;
    for (int t = 0; t < base.TableCount; ++t)
        if (base.Tables[size_t(t)].RowCount != report.tables[size_t(t)].rows)
            return false;
    return true;
}

} // namespace

AccessLimits AccessLimits::ForFile(int64_t fileBytes)
{
    const int64_t bytes = std::max<int64_t>(fileBytes, 0);
    AccessLimits l;
    l.memoryBytes = (int64_t(1) << 30) + 16 * bytes;
    l.processorMilliseconds = 10000 + 4000 * (bytes / kMiB);
    l.wallMilliseconds = 60000 + 10 * l.processorMilliseconds;
    return l;
}

QString AccessReaderName()
{
    return QStringLiteral("DravexAccess");
}

QString AccessReaderBesideModule()
{
    // dladdr finds the module that holds this function; when it cannot, the bare reader name is
    // returned.
    Dl_info info {};
    if (!dladdr(reinterpret_cast<const void*>(&AccessReaderBesideModule), &info) || !info.dli_fname)
        return AccessReaderName();
    // Beside the module as it was loaded, else beside the file a link to it names.
    const QFileInfo module(QFile::decodeName(info.dli_fname));
    const QString beside = module.absoluteDir().filePath(AccessReaderName());
    if (QFileInfo(beside).isFile())
        return beside;
    // canonicalFilePath follows links and is empty for a missing file, in which case the path
    // beside the loaded module is returned.
    const QString real = module.canonicalFilePath();
    return real.isEmpty() ? beside : QFileInfo(real).absoluteDir().filePath(AccessReaderName());
}

ConversionOutcome ImportAccessWith(
    const QString& reader, const AccessLimits& limits, const QString& source, TArrayList& base)
{
    // Both checks run before any process is started.
    if (!QFileInfo(source).isFile())
        return ConversionOutcome::failed(ConversionReason::Failed, 0, Dravex::tr("Файл «%1» не найден").arg(source));
    if (!looksLikeJet(source))
        return ConversionOutcome::failed(
            ConversionReason::Failed, 0, Dravex::tr("Файл «%1» не является базой данных Access").arg(source));
    // The folder and both files in it are removed when scratch goes out of scope, after the base
    // has been loaded into memory.
    QTemporaryDir scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("dravex-access-XXXXXX")));
    if (!scratch.isValid())
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("Не удалось создать временную папку для импорта: %1").arg(scratch.errorString()));
    const QString baseFile = scratch.filePath(QStringLiteral("access.mb"));
    const QString reportFile = scratch.filePath(QStringLiteral("report.txt"));
    // The reader's own limit backs the watch over it.
    const int64_t cpuSeconds = std::max<int64_t>(1, (limits.processorMilliseconds + 999) / 1000 + 1);
    const ChildEnd end = runReader(reader,
        { QFileInfo(source).absoluteFilePath(), baseFile, reportFile, QString::number(limits.memoryBytes),
            QString::number(cpuSeconds) },
        limits);
    std::optional<AccessReport> report;
    // The report is read only after an exit with code 0; any other end leaves it absent.
    if (end.kind == ChildEnd::Kind::Exited && end.value == 0) {
        QFile f(reportFile);
        if (f.open(QIODevice::ReadOnly))
            report = AccessReport::fromText(f.readAll());
    }
    if (!report)
        return ConversionOutcome::failed(ConversionReason::Failed, 0, endReason(end, limits, source, reader));
    // A report that names a fault is given in its own words.
    if (!report->ok())
        return ConversionOutcome::failed(ConversionReason::Failed, 0, reasonOf(*report, source));
    const BaseFileOutcome loaded = LoadBaseFile(baseFile, base, AnsiString());
    // The base is cleared on mismatch or failed load, so the caller never gets a partial base.
    if (!loaded || !matchesReport(base, *report)) {
        ClearBase(base);
        return ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("Базу данных Access «%1» не удалось перенести: %2")
                .arg(source,
                    loaded ? Dravex::tr("база не совпадает с отчётом о чтении") : BaseFileMessage(loaded, baseFile)));
    }
    // Success, with notes on what was not carried over.
    return DoneWithNotes(notesOf(*report));
}

ConversionOutcome ImportAccess(const QString& source, TArrayList& base)
{
    // The reader beside this module, with limits drawn from the source file's size.
    return ImportAccessWith(AccessReaderBesideModule(), AccessLimits::ForFile(QFileInfo(source).size()), source, base);
}

} // namespace ql::impexp
