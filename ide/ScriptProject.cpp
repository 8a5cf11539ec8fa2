/*
 * Reads and writes a script project as a two-table base through the base layer, converting each
 * text between Qt strings and Windows-1251 with fromAnsi and toAnsi. Reading fills the
 * ScriptProject step by step (the script list from table 0, then title, icon and console flag from
 * table 1) and returns at the first failing step, so the caller keeps what was read before it.
 * Writing checks the texts for characters Windows-1251 lacks before building anything, then fills
 * a fresh in-memory base whose holder clears it on every return path. ProjectFileMessage turns an
 * outcome's reason and detail into the sentence shown to the user.
 */
#include "ScriptProject.h"

#include "AnsiText.h"
#include "BaseOutcome.h"
#include "ScriptText.h"
#include "TableFunc.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>

namespace ql::ide {
namespace {

// Positions of the two tables in the base and of the three settings entries in table 1;
// kSettingsCount is the cell count written for table 1.
constexpr int kScriptsTable = 0;
constexpr int kSettingsTable = 1;
constexpr int kTitleEntry = 0;
constexpr int kIconEntry = 1;
constexpr int kConsoleEntry = 2;
constexpr int kSettingsCount = 3;

// Owns the in-memory base for the length of one read or write.
struct ProjectBaseHolder {
    // Initialised on construction and cleared on destruction, so every early return in a read or
    // write releases the base.
    TArrayList Base;
    ProjectBaseHolder() { InitBase(Base); }
    ~ProjectBaseHolder() { ClearBase(Base); }
};

// Text of one entry of a table, taken from the file's Windows-1251 bytes.
QString entryText(const TArrayList& base, int table, int index)
{
    return fromAnsi(GetCellTextAt(base.Lists[size_t(table)], index));
}

} // namespace

bool IsProjectFileName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(kProjectExtension), Qt::CaseInsensitive);
}

bool ParseProjectFlag(const QString& text, bool& value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    bool isNumber = false;
    // On a false return `value` is left as it was.
    const double n = t.toDouble(&isNumber);
    if (!isNumber)
        return false;
    value = n != 0;
    return true;
}

namespace {

// A project is a base, but the user opened a project: a file that no base reader takes (or one
// enciphered, which no project is) is called what it failed to be.
QString notReadMessage(const BaseFileOutcome& loaded, const QString& fileName)
{
    // Both reasons become one sentence, since a file that needs a password cannot be a project.
    if (loaded.What == BaseFileReason::Damaged || loaded.What == BaseFileReason::PasswordNeeded)
        return QCoreApplication::translate("ScriptProject", "Файл «%1» повреждён или не является проектом.")
            .arg(QDir::toNativeSeparators(fileName));
    return BaseFileMessage(loaded, fileName);
}

} // namespace

ProjectFileOutcome ReadProjectFile(const QString& fileName, ScriptProject& project)
{
    // Cleared first so that after a failure the project holds only what this read filled in.
    project = {};
    ProjectBaseHolder holder;
    TArrayList& base = holder.Base;
    // A base cut short keeps the tables before the damage; the scripts are then still listed.
    const BaseFileOutcome loaded = LoadBaseFile(fileName, base, {});
    // No table read and a failed load leaves nothing to list, so the base layer's reason is
    // returned at once.
    if (base.TableCount < 1 && !loaded)
        return { ProjectFileReason::NotRead, notReadMessage(loaded, fileName) };

    // The count is the file's claim: only the entries it held were read. A table whose texts
    // were cut off has entries without text, which name no script.
    const TCellListPtr& list = base.Lists[kScriptsTable];
    // The smaller of the claimed count and the entries in the list: a table that claims 5 cells
    // but holds 3 entries yields 3 scripts; a null list yields none.
    const qsizetype scripts
        = std::min<qsizetype>(base.Tables[kScriptsTable].CellCount, list ? qsizetype(list->size()) : 0);
    for (qsizetype i = 0; i < scripts; ++i) {
        const QString path = entryText(base, kScriptsTable, int(i));
        // After a complete load every entry is kept, empty ones included, so the list keeps the
        // file's positions; after a damaged load empty entries are dropped.
        if (loaded || !path.isEmpty())
            project.Scripts << path;
    }
    // Cut short or damaged: that is the reason, not a setting the read never reached.
    if (!loaded)
        return { ProjectFileReason::NotRead, notReadMessage(loaded, fileName) };

    // Scripts are kept in `project` when the settings table is missing.
    if (base.TableCount < 2)
        return { ProjectFileReason::NoSettingsTable, {} };
    project.Title = entryText(base, kSettingsTable, kTitleEntry);
    project.IconFile = entryText(base, kSettingsTable, kIconEntry);
    const QString flag = entryText(base, kSettingsTable, kConsoleEntry);
    // The detail is the offending text itself; title and icon are already set.
    if (!ParseProjectFlag(flag, project.Console))
        return { ProjectFileReason::BadConsoleFlag, flag };
    return {};
}

ProjectFileOutcome WriteProjectFile(const QString& fileName, const ScriptProject& project)
{
    // Nothing is written, so an existing file stays as it was.
    if (project.Scripts.isEmpty())
        return { ProjectFileReason::EmptyProject, {} };
    // The console entry is not checked since it is written as "-1" or "0".
    QStringList texts = project.Scripts;
    texts << project.Title << project.IconFile;
    for (const QString& t : texts)
        if (FindUnrepresentable(t))
            return { ProjectFileReason::Unrepresentable, t };

    ProjectBaseHolder holder;
    TArrayList& base = holder.Base;
    // Entry i of table 0 is script i, so the list order is the file order.
    for (int i = 0; i < project.Scripts.size(); ++i)
        PutCell(base.Lists[kScriptsTable], i, toAnsi(project.Scripts[i]), false, true, nullptr);
    PutCell(base.Lists[kSettingsTable], kTitleEntry, toAnsi(project.Title), false, true, nullptr);
    PutCell(base.Lists[kSettingsTable], kIconEntry, toAnsi(project.IconFile), false, true, nullptr);
    // The values ParseProjectFlag reads back as true and false.
    PutCell(base.Lists[kSettingsTable], kConsoleEntry, project.Console ? "-1" : "0", false, true, nullptr);

    // Header fields are set after the cells: the table count, and per table a cell count, e.g. 4
    // scripts make table 0 claim 4 cells and table 1 claim 3.
    base.TableCount = 2;
    base.WithFormatting = 0;
    base.StorageMode = TStorageMode::Ordinary;
    base.Tables[kScriptsTable].CellCount = int32_t(project.Scripts.size());
    base.Tables[kSettingsTable].CellCount = kSettingsCount;
    const BaseFileOutcome saved = SaveBaseFile(fileName, base, false);
    if (!saved)
        return { ProjectFileReason::NotWritten, BaseFileMessage(saved, fileName) };
    return {};
}

// NotRead and NotWritten already carry the base layer's sentence in Detail; the other reasons are
// built here with the file name in native separators.
QString ProjectFileMessage(const ProjectFileOutcome& outcome, const QString& fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    switch (outcome.What) {
    case ProjectFileReason::Done:
        return {};
    case ProjectFileReason::NotRead:
        return outcome.Detail;
    case ProjectFileReason::NoSettingsTable:
        return QCoreApplication::translate("ScriptProject", "В проекте %1 нет таблицы его параметров.").arg(name);
    case ProjectFileReason::BadConsoleFlag:
        return QCoreApplication::translate(
            "ScriptProject", "В проекте %1 признак консольного приложения «%2» не является логическим значением.")
            .arg(name, outcome.Detail);
    case ProjectFileReason::EmptyProject:
        return QCoreApplication::translate("ScriptProject", "В проекте нет ни одного скрипта: файл %1 не записан.")
            .arg(name);
    case ProjectFileReason::Unrepresentable:
        return QCoreApplication::translate(
            "ScriptProject", "Текст «%1» нельзя записать в проект %2: в нём есть символы вне кодировки Windows-1251.")
            .arg(outcome.Detail, name);
    case ProjectFileReason::NotWritten:
        return outcome.Detail;
    }
    // Reached only for a value outside the listed reasons.
    return {};
}

} // namespace ql::ide
