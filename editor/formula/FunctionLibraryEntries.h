#pragma once
// Reading and editing the entries of the user function library (FunctionLibrary.h): entry i is
// cell i of the names, scripts and flags tables. These are the library dialog's and the
// application commands' operations, free of widgets.
//
// Invariant after every add: the library has three tables, without formatting, and the three
// tables' cell counts are equal (CheckLibraryConsistency). A library read from a file may break
// it; readers then take a missing cell as empty.
#include "TableFunc.h"

#include <string>
#include <string_view>
#include <vector>

namespace ql::kelmo {

struct LibraryEntry {
    AnsiString Name; // one name, or several separated by ";"
    AnsiString Script;
    bool InMenu = false; // shown as an application command
};

// The flags table's text read as a boolean: a non-zero number ("-1") is true; "0", an empty or
// unreadable text is false.
bool IsTrueLibraryFlag(std::string_view text);

// The number of entries: the cell count of the names table (0 without tables).
int LibraryEntryCount(const TArrayList& library);
LibraryEntry LibraryEntryAt(const TArrayList& library, int entry);

// Appends an entry and answers its index. An empty name is accepted.
int AddLibraryEntry(TArrayList& library, const LibraryEntry& entry);
// Overwrites an existing entry; nothing for an index outside the entries.
void ChangeLibraryEntry(TArrayList& library, int entry, const LibraryEntry& value);

// The entries a list of names shows, in entry order: those with a non-empty name. Row r of
// such a list is entry ListedLibraryEntries(...)[r], not entry r.
std::vector<int> ListedLibraryEntries(const TArrayList& library);

// Some non-empty name of the library equals name after lower-casing ASCII letters.
bool LibraryHasName(const TArrayList& library, std::string_view name);

// Adds every entry of source (a base of the library's shape) whose non-empty name the library
// does not have yet (LibraryHasName), in source order; entries already present stay as they
// are. Answers the indices of the added entries.
std::vector<int> SyncLibraryFrom(TArrayList& library, const TArrayList& source);

// The entries shown as application commands: 0 .. the flags table's cell count - 1 whose flag
// is true.
std::vector<int> FlaggedLibraryEntries(const TArrayList& library);

// Item n (from 1) of a ";"-separated text; n = -1 gives the number of items as decimal text.
// A text's last character always closes the last item and belongs to it, so "a;" is the one
// item "a;"; an empty text has no items; a missing item is ''.
AnsiString SemicolonListItem(std::string_view text, int n);
// Every item, in order, as SemicolonListItem counts them.
std::vector<AnsiString> SemicolonListItems(std::string_view text);

// Empty when the library keeps the invariant above; else what is wrong.
std::string CheckLibraryConsistency(const TArrayList& library);

} // namespace ql::kelmo
