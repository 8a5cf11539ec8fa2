// The plug-in's entry points (DravexApi.h): the format table, the checks every conversion
// shares (format number, paths, reading the base of an export, saving the base of an
// import) and the boundary that no exception crosses.
#include "DravexApi.h"

#include "BaseOpen.h"
#include "Conversions.h"
#include "Texts.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace ql::impexp {
namespace {

// A format's menu caption and file-dialog filter, as FormatDB hands them out.
struct Format {
    const char* caption;
    const char* filter;
};

// Kept in format-number order: kind k is entry k - 1.
constexpr std::array<Format, 3> kFormats { {
    { "Ms Access(DAO)", "Ms Access|*.mdb" },
    { "Ms Excel", "Ms Excel|*.xls" },
    { "DBF", "DBF|*.dbf" },
} };

bool knownKind(int kind)
{
    return kind >= 1 && kind <= int(kFormats.size());
}

// One string per thread, matching DravexLastError's promise; the pointer it gives stays valid
// until finish assigns again on that thread.
thread_local std::string lastError;

// The last error is the reason of a failure, or the notes of a success.
int finish(const ConversionOutcome& outcome)
{
    // QString::toStdString gives UTF-8, the encoding the interface promises for reasons.
    lastError = outcome.Detail.toStdString();
    return outcome.ok() ? 1 : 0;
}

// Runs a conversion; whatever it throws becomes its reason.
template <class Conversion> int guarded(Conversion&& conversion)
{
    try {
        return finish(conversion());
    } catch (const std::bad_alloc&) {
        return finish(ConversionOutcome::failed(
            ConversionReason::OutOfMemory, 0, Dravex::tr("Недостаточно памяти для преобразования")));
    } catch (const std::exception& e) {
        return finish(ConversionOutcome::failed(ConversionReason::Failed, 0,
            Dravex::tr("Ошибка преобразования: %1").arg(QString::fromLocal8Bit(e.what()))));
    } catch (...) {
        return finish(ConversionOutcome::failed(ConversionReason::Failed, 0, Dravex::tr("Ошибка преобразования")));
    }
}

ConversionOutcome unknownKind(int kind)
{
    return ConversionOutcome::failed(
        ConversionReason::UnknownFormat, 0, Dravex::tr("Неизвестный номер формата: %1").arg(kind));
}

QString pathOf(const char* path)
{
    // A null path becomes an empty QString, which the conversions report as no file name.
    return path ? QString::fromUtf8(path) : QString();
}

ConversionOutcome saveImported(TArrayList& base, const QString& dest)
{
    const BaseFileOutcome saved = SaveBaseFile(dest, base, false);
    return saved
        ? ConversionOutcome::done()
        : ConversionOutcome::failed(ConversionReason::WriteFailed, saved.SysError, BaseFileMessage(saved, dest));
}

ConversionOutcome importToMb(int kind, int storageMode, const QString& source, const QString& dest)
{
    if (!knownKind(kind))
        return unknownKind(kind);
    if (source.isEmpty() || dest.isEmpty())
        return ConversionOutcome::failed(ConversionReason::NoFileName, 0, Dravex::tr("Не задано имя файла"));
    // InitBase must come before the base is filled, and ClearBase runs after the conversion
    // whether it succeeded or failed.
    auto base = std::make_unique<TArrayList>();
    InitBase(*base);
    // kind is already known to be 1 to 3, so anything that is not Access or Excel is DBF.
    ConversionOutcome outcome = kind == DRAVEX_KIND_ACCESS ? ImportAccess(source, *base)
        : kind == DRAVEX_KIND_EXCEL                        ? ImportExcel(source, storageMode, *base)
                                                           : ImportDbf(source, *base);
    // dest is written only after a complete import; a save failure replaces the outcome, while a
    // success keeps the import's notes.
    if (outcome.ok()) {
        const ConversionOutcome saved = saveImported(*base, dest);
        if (!saved.ok())
            outcome = saved;
    }
    ClearBase(*base);
    return outcome;
}

// Why a base could not be read, in the plug-in's words: the user can do something about a
// password, and about a file the system refused to read.
ConversionOutcome unreadableBase(const BaseFileOutcome& opened, const QString& mb)
{
    switch (opened.What) {
    case BaseFileReason::NotFound:
        return ConversionOutcome::failed(ConversionReason::NotFound, 0, Dravex::tr("База «%1» не найдена").arg(mb));
    case BaseFileReason::PasswordNeeded:
        return ConversionOutcome::failed(
            ConversionReason::PasswordNeeded, 0, Dravex::tr("База «%1» защищена паролем").arg(mb));
    case BaseFileReason::WrongPassword:
        return ConversionOutcome::failed(
            ConversionReason::WrongPassword, 0, Dravex::tr("Неверный пароль базы «%1»").arg(mb));
    case BaseFileReason::ReadFailed:
        // A SysError of 0 means there is no system error, so the message leaves out the system's
        // text.
        return ConversionOutcome::failed(ConversionReason::ReadFailed, opened.SysError,
            opened.SysError ? Dravex::tr("Базу «%1» не удалось прочитать: %2").arg(mb, qt_error_string(opened.SysError))
                            : Dravex::tr("Базу «%1» не удалось прочитать").arg(mb));
    case BaseFileReason::OutOfMemory:
        return ConversionOutcome::failed(
            ConversionReason::OutOfMemory, 0, Dravex::tr("Недостаточно памяти для преобразования"));
    // Any other reason is reported as a damaged or foreign file.
    default:
        return ConversionOutcome::failed(
            ConversionReason::Damaged, 0, Dravex::tr("База «%1» повреждена или не является базой").arg(mb));
    }
}

ConversionOutcome exportFromMb(
    int kind, int tableIndex, const QString& mb, const QString& dest, const AnsiString& password)
{
    if (!knownKind(kind))
        return unknownKind(kind);
    if (mb.isEmpty() || dest.isEmpty())
        return ConversionOutcome::failed(ConversionReason::NoFileName, 0, Dravex::tr("Не задано имя файла"));
    auto base = std::make_unique<TArrayList>();
    InitBase(*base);
    ConversionOutcome outcome = ConversionOutcome::done();
    if (const BaseFileOutcome opened = OpenBase(mb, *base, password); !opened)
        outcome = unreadableBase(opened, mb);
    else if (kind == DRAVEX_KIND_ACCESS)
        // The system key phrase opens an edit-locked base; it is no password of the user's, so
        // such a base gives a database without one.
        outcome = ExportAccess(*base, dest, base->ReadOnlyLock ? AnsiString() : password);
    else if (kind == DRAVEX_KIND_EXCEL)
        outcome = ExportExcel(*base, dest);
    else
        outcome = ExportDbf(*base, tableIndex, dest);
    ClearBase(*base);
    return outcome;
}

} // namespace
} // namespace ql::impexp

using namespace ql::impexp;

extern "C" {

DRAVEX_EXPORT int FormatDB(int kind, int asFilter, char* buf, int cap)
{
    char count[16] = {};
    const char* text = nullptr;
    // Kind -1 asks for the number of formats, written in decimal into count.
    if (kind == -1) {
        std::snprintf(count, sizeof count, "%zu", kFormats.size());
        text = count;
    } else if (knownKind(kind)) {
        // Kinds are numbered from 1, so kind 2 reads kFormats[1].
        text = asFilter ? kFormats[size_t(kind - 1)].filter : kFormats[size_t(kind - 1)].caption;
    } else {
        return -1;
    }
    const std::string_view view(text);
    // With cap 5 and "Ms Excel", this writes "Ms E" and a zero and still answers 8, so the caller
    // can ask again with a bigger buffer.
    if (buf && cap > 0) {
        const size_t n = std::min(view.size(), size_t(cap) - 1);
        std::memcpy(buf, view.data(), n);
        buf[n] = '\0';
    }
    return int(view.size());
}

DRAVEX_EXPORT int ImportToMb(int kind, int storageMode, const char* source, const char* dest)
{
    // The paths are converted inside the guarded call, so anything this throws also becomes a
    // reason.
    return guarded([&] { return importToMb(kind, storageMode, pathOf(source), pathOf(dest)); });
}

DRAVEX_EXPORT int ExportFromMb(int kind, int tableIndex, const char* mb, const char* dest, const char* password)
{
    return guarded([&] {
        return exportFromMb(
            kind, tableIndex, pathOf(mb), pathOf(dest), password ? ql::AnsiString(password) : ql::AnsiString());
    });
}

DRAVEX_EXPORT const char* DravexLastError(void)
{
    // Points into this thread's own string, so calls on other threads do not change it.
    return lastError.c_str();
}

} // extern "C"
