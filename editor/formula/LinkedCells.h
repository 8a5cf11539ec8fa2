#pragma once
// Reading and writing the cell a reference names: a cell of the shown sheet, of a stored table
// of the current editor's document, or of another base file.
//
// The editor window implements ILinkedCellHost; the functions take the current editor (null
// when there is none: references inside the document then read '' and write nothing).
//
// Reading, for (base, table, col, row) as ParseCellRef gives them:
//  - No base, and no table or a table the document does not have (a name no tab has, or a
//    number outside 0 <= t < table count): the shown sheet. A direct reference reads the cell
//    (filled from its table first when it is not yet); a tag reference the cell that
//    FindTaggedCellInSheet finds.
//  - No base, table t found: the stored data of table t (also when t is the shown table).
//  - A base file, a direct reference and no password context: QuickReadCell.
//  - A base file otherwise: through LinkedBaseCache (LinkedBaseCache.h).
//  Anything not found reads ''.
//
// A relative base name is found from the host's LinkFolder, by ResolveBaseFileName.
//
// Writing: into another base, direct references only, through QuickWriteCell with the password
// context (the one the read used); into the document, the stored table t (and, when t is the
// shown table, the sheet's cell too when it is filled, so that the sheet does not store the old
// text back), or without a table the shown sheet. An unknown table writes nothing.
#include "TableFunc.h"

#include <QString>
#include <string_view>

namespace ql {
class TXLSheet;
}

namespace ql::kelmo {

// What the linked-cell code needs of an editor window.
class ILinkedCellHost {
public:
    virtual ~ILinkedCellHost() = default;
    // The sheet the window shows.
    virtual TXLSheet& ShownSheet() = 0;
    // Index of the shown table in the document.
    virtual int ShownTableIndex() const = 0;
    // FindListIndex over the window's tab texts (unchecked: a number text is returned as it is).
    virtual int FindTabIndex(std::string_view table) const = 0;
    // The window's document.
    virtual TArrayList& Document() = 0;
    // Sets the window's modified mark.
    virtual void MarkModified() = 0;
    // The folder that relative base names in the window's links are found from: the folder of
    // the base that holds them. Empty: BaseFolder as it stands.
    virtual QString LinkFolder() const { return {}; }
};

// BaseFolder, which ResolveBaseFileName (QuickCell.h) finds relative base names from, set to
// folder for the scope's lifetime; an empty folder leaves it as it is.
class ScopedBaseFolder {
public:
    explicit ScopedBaseFolder(const QString& folder);
    ~ScopedBaseFolder();
    ScopedBaseFolder(const ScopedBaseFolder&) = delete;
    ScopedBaseFolder& operator=(const ScopedBaseFolder&) = delete;

private:
    QString m_previous;
    bool m_set = false;
};

// The referenced value, '' when it cannot be found.
AnsiString ReadLinkedValue(ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row);

enum class LinkedWriteOutcome {
    Written,
    NotFound, // no such table, cell or tag; a tag reference into another base
    Failed, // the other base could not be written (missing, wrong password, I/O)
};

// Stores value in the referenced cell.
LinkedWriteOutcome WriteLinkedValue(
    ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row, std::string_view value);

} // namespace ql::kelmo
