#include "JetWriter.h"

#include "JetCatalog.h"
#include "JetFailure.h"
#include "JetHeader.h"
#include "JetTablePlan.h"
#include "JetTableStore.h"

#include <QDateTime>
#include <QSaveFile>
#include <QTimeZone>
#include <new>

namespace ql::jet {

namespace {

// A table as written: where its definition goes and where its pages went.
struct WrittenTable {
    TableDefinition definition;
    std::vector<uint32_t> definitionPages;
    std::vector<uint32_t> dataPages;
    std::vector<std::vector<uint32_t>> longValuePages; // per long-value column
};

// Days since 1899-12-30, the engine's date form.
double jetNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), now.timeZone());
    return double(epoch.msecsTo(now)) / 86400000.0;
}

std::vector<int> longValueColumns(const TableDefinition& d)
{
    std::vector<int> out;
    for (size_t i = 0; i < d.columns.size(); ++i)
        if (d.columns[i].longValue())
            out.push_back(int(i));
    return out;
}

// Reserves the definition pages of d; the definition's size does not depend on the map
// pointers it receives later.
std::vector<uint32_t> reserveDefinition(PageFile& file, const TableDefinition& d)
{
    const int count = DefinitionPageCount(SerializeDefinition(d).size());
    const uint32_t first = file.allocateRun(count);
    std::vector<uint32_t> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back(first + uint32_t(i));
    return pages;
}

WrittenTable writeUserTable(PageFile& file, const TArrayList& base, const TablePlan& plan)
{
    WrittenTable t;
    std::vector<std::pair<AnsiString, ColumnType>> fields;
    for (int c = 0; c < plan.columns(); ++c)
        fields.emplace_back(plan.fields[size_t(c)], plan.memo[size_t(c)] ? ColumnType::Memo : ColumnType::Text);
    t.definition.columns = VariableColumns(fields);
    t.definition.rowCount = uint32_t(plan.rows);
    t.definitionPages = reserveDefinition(file, t.definition);

    const std::vector<int> longColumns = longValueColumns(t.definition);
    std::vector<int> longSlot(size_t(plan.columns()), -1);
    for (size_t k = 0; k < longColumns.size(); ++k)
        longSlot[size_t(longColumns[k])] = int(k);

    const std::vector<ColumnSlot> places = SlotsOf(t.definition.columns);
    const TCellListPtr& list = base.Lists[size_t(plan.slot)];
    const int colCount = base.Tables[size_t(plan.slot)].ColCount;
    TableStore store(file, t.definitionPages.front(), int(longColumns.size()));
    std::vector<AnsiString> texts(size_t(plan.columns()));
    std::vector<std::optional<std::string_view>> values(size_t(plan.columns()));
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < plan.columns(); ++c) {
            AnsiString& text = texts[size_t(c)];
            text = GetCellText(list, c, r, colCount);
            if (!text.empty() && longSlot[size_t(c)] >= 0)
                text = store.storeLongValue(longSlot[size_t(c)], text);
            values[size_t(c)] = text.empty() ? std::nullopt : std::optional<std::string_view>(text);
        }
        const std::string row = PackRow(places, values);
        // The plan made every record fit.
        Q_ASSERT(row.size() <= size_t(kMaxRowBytes));
        store.addRow(row);
    }
    store.finish();
    t.dataPages = store.dataPages();
    for (size_t k = 0; k < longColumns.size(); ++k)
        t.longValuePages.push_back(store.longValuePages(int(k)));
    return t;
}

WrittenTable writeCatalog(PageFile& file, const std::vector<CatalogEntry>& entries, const TableDefinition& definition)
{
    WrittenTable t;
    t.definition = definition;
    t.definition.rowCount = uint32_t(entries.size());
    t.definitionPages = { kCatalogPage };
    TableStore store(file, kCatalogPage, int(longValueColumns(definition).size()));
    const double now = jetNow();
    for (const CatalogEntry& e : entries)
        store.addRow(CatalogRow(e, now));
    store.finish();
    t.dataPages = store.dataPages();
    t.longValuePages.resize(longValueColumns(definition).size());
    return t;
}

// Gives the table its usage maps and writes its definition.
void writeDefinition(PageFile& file, MapStore& maps, WrittenTable& t)
{
    t.definition.usedPages = maps.store(t.dataPages);
    t.definition.freePages = maps.store({});
    const std::vector<int> longColumns = longValueColumns(t.definition);
    t.definition.longValues.clear();
    for (size_t k = 0; k < longColumns.size(); ++k) {
        LongValueMaps lv;
        lv.column = longColumns[k];
        lv.usedPages = maps.store(t.longValuePages[k]);
        lv.freePages = maps.store({});
        t.definition.longValues.push_back(lv);
    }
    const std::vector<std::string> pages = DefinitionPages(SerializeDefinition(t.definition), t.definitionPages);
    for (size_t i = 0; i < pages.size(); ++i)
        file.write(t.definitionPages[i], pages[i]);
}

// The order of writing follows what each part must know of the others:
// 1. every table is planned first, so a base that cannot be written is refused before any page;
// 2. pages 0..5 are reserved (header, free-page map, the four system definitions);
// 3. each user table reserves its definition pages (its data pages name the first), then
//    writes its records and long values;
// 4. the catalogue's records, which name every table's definition page;
// 5. the usage maps, which list every table's pages, then the definitions, which point at them;
// 6. the header and the free-page map; every page handed out must have been written.
void writeDatabase(QSaveFile& out, const TArrayList& base, const AnsiString& password)
{
    if (password.size() > size_t(kPasswordBytes) || password.find('\0') != AnsiString::npos)
        failBadPassword(int(password.size()));

    NameSet tableNames(SystemTableNames());
    std::vector<TablePlan> plans;
    for (int slot = 0; slot < std::min(base.TableCount, kTableSlots); ++slot)
        plans.push_back(PlanTable(base, slot, tableNames));

    PageFile file(out, out.fileName());
    file.allocateRun(int(kFirstFreePage));

    std::vector<WrittenTable> tables;
    std::vector<CatalogEntry> catalog = SystemCatalog();
    for (const TablePlan& plan : plans) {
        tables.push_back(writeUserTable(file, base, plan));
        catalog.push_back(UserTableEntry(tables.back().definitionPages.front(), plan.name));
    }
    for (const SystemTable& s : SystemTables()) {
        TableDefinition d;
        d.tableType = kSystemTable;
        d.columns = s.columns;
        if (s.page == kCatalogPage) {
            tables.push_back(writeCatalog(file, catalog, d));
        } else {
            WrittenTable t;
            t.definition = d;
            t.definitionPages = { s.page };
            t.longValuePages.resize(longValueColumns(d).size());
            tables.push_back(std::move(t));
        }
    }

    MapStore maps(file);
    for (WrittenTable& t : tables)
        writeDefinition(file, maps, t);
    maps.finish();
    file.write(0, HeaderPage(password));
    file.write(1, FreePageMapPage());
    file.checkComplete();
}

} // namespace

JetWriteOutcome WriteJetDatabase(
    const TArrayList& base, [[maybe_unused]] int tableIndex, const QString& fileName, const AnsiString& password)
{
    try {
        // Written beside the target and renamed over it once complete; dropped on failure.
        QSaveFile out(fileName);
        if (!out.open(QIODevice::WriteOnly))
            failWrite(fileName, out.errorString());
        writeDatabase(out, base, password);
        if (!out.commit())
            failWrite(fileName, out.errorString());
        return {};
    } catch (const JetError& e) {
        return e.outcome();
    } catch (const std::bad_alloc&) {
        return outOfMemory(fileName);
    }
}

} // namespace ql::jet
