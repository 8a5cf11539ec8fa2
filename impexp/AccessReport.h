#pragma once
// What reading an Access database came to, as the reading program (DravexAccess, which runs
// mdbtools in a process of its own) tells it to the plug-in: the tables it wrote into the
// scratch base with their rows, or the fault that stopped it, and what the user should know
// about a base that was read (letters Windows-1251 lacks, objects that have no text, tables
// beyond what a base holds). The plug-in turns it into the user's words.
//
// Its text form is one line per fact, fields separated by tabs and percent-encoded (UTF-8).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ql::impexp {

struct AccessReport {
    enum class Fault {
        None,
        Unreadable, // mdbtools cannot open the file or its catalogue
        CatalogueShort, // first: catalogue rows read, second: rows the catalogue claims
        TablePageMissing, // table; first: its definition page, second: pages in the file
        TableUnreadable, // table
        RowsShort, // table; first: rows read, second: rows the table claims
        MemoUnreadable, // table, column; first: the row (from 1)
        MemoShort, // table, column; first: the row (from 1), second: bytes the memo states, third: bytes read
        CatalogueRowDamaged, // table: the row's name; first: its kind, second: its flags
        TableUnclaimed, // first: a table definition page no catalogue row names
        DefinitionDamaged, // table, column: the column whose place in the row is wrong
        TableTooLarge, // table
        NoTables,
        PartialPage, // first: the file's length, second: the page size
        NotSaved, // detail: the base writer's reason
    };

    struct Table {
        QString name;
        int64_t rows = 0;
        friend bool operator==(const Table&, const Table&) = default;
    };
    // Cells of a field whose values have no text (OLE objects: pictures, documents; fields of a
    // type the reader does not know).
    struct Objects {
        QString table;
        QString column;
        int64_t cells = 0;
        friend bool operator==(const Objects&, const Objects&) = default;
    };

    Fault fault = Fault::None;
    QString table;
    QString column;
    int64_t first = 0;
    int64_t second = 0;
    int64_t third = 0;
    QString detail;

    std::vector<Table> tables; // in the base's order
    int64_t missingLetters = 0;
    QString letters; // the distinct ones, the first few
    std::vector<Objects> objects;
    std::vector<QString> leftOut; // tables beyond what a base holds

    bool ok() const { return fault == Fault::None; }
    static AccessReport Failed(Fault fault, QString table = {}, int64_t first = 0, int64_t second = 0);

    QByteArray toText() const;
    // Nothing when the text is not such a report.
    static std::optional<AccessReport> fromText(const QByteArray& text);

    friend bool operator==(const AccessReport&, const AccessReport&) = default;
};

} // namespace ql::impexp
