#pragma once
// Reading and writing the cell a reference names: a cell of the shown sheet, of a stored table
// of the current editor's document, or of another base file.
//
// The editor window implements ILinkedCellHost; the functions take the current editor (null
// when there is none: references inside the document then name nothing).
//
// Reading, for (base, table, col, row) as ParseCellRef gives them:
//  - No base and no table: the shown sheet. A direct reference reads the cell (filled from its
//    table first when it is not yet); a tag reference the cell that FindTaggedCellInSheet finds.
//  - No base, a table: the stored data of that table (also when it is the shown table).
//  - A base file, a direct reference and no password context: QuickReadCell.
//  - A base file otherwise: through LinkedBaseCache (LinkedBaseCache.h).
// A reference that names nothing - a table the document or the base does not have, a column or
// row outside the table (title lines only in the sheet), a tag no cell carries, a base file not
// found - reads NotFound, never another cell; an enciphered base that the password context does
// not open reads NeedsPassword.
//
// A relative base name is found beside the base that holds the reference (the host's
// LinkFolder), never in the working folder; a document without a file finds none.
//
// Writing: into another base, direct references only, through QuickWriteCell with the password
// context (the one the read used), once the host allowed it (MayWriteOtherBase); into the
// document, the stored table (and, when it is the shown table, the sheet's cell too when it is
// filled, so that the sheet does not store the old text back), or without a table the shown
// sheet. What names nothing is not written.
#include "LinkedValue.h"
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
    // the base that holds them. Empty (a document without a file): no relative name is found.
    virtual QString LinkFolder() const { return {}; }
    // Whether a link of the window may change another base file (resolved path): the window
    // asks when its base is not trusted. Writes inside the document are not asked about.
    virtual bool MayWriteOtherBase(const QString& fileName)
    {
        (void)fileName;
        return true;
    }
};

// The file a base name of a reference stands for, found beside the host's base (see above);
// empty when there is none.
QString ResolveLinkedBase(const ILinkedCellHost* host, std::string_view base);

// The referenced value, or why there is none.
LinkedRead ReadLinkedValue(ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row);

// The text a cell shows for a reference: the value, or the error text naming reference.
AnsiString LinkedValueOrError(const LinkedRead& read, std::string_view reference);

enum class LinkedWriteReason {
    Written,
    NotFound, // no such base, table, cell or tag; a tag reference into another base
    NeedsPassword, // another base that the password context does not open
    Refused, // the host did not allow the change of another base
    Failed, // the other base could not be written: its SysError, and in Detail why (BaseFileMessage)
};
using LinkedWriteOutcome = Outcome<LinkedWriteReason>;

// Stores value in the referenced cell.
LinkedWriteOutcome WriteLinkedValue(
    ILinkedCellHost* host, std::string_view base, std::string_view table, int col, int row, std::string_view value);

} // namespace ql::kelmo
