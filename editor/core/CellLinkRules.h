#pragma once
// The rules of the link and tag commands that need no window: the link kind that the links
// dialog's action boxes give and the boxes a stored kind shows, the reference written into the
// next selected row, and the hint text that a typed tag number gives.
#include "AnsiText.h"
#include "LinkKind.h"

#include <QString>

#include <optional>
#include <string_view>

namespace ql::kelmo {

// The action boxes of the links dialog.
struct TLinkActions {
    bool Open = false; // "Открыть"
    bool Assign = false; // "Присвоить значение"
    bool Increase = false; // "Увеличить связанную"
    bool Decrease = false; // "Уменьшить связанную"
};

// The link kind the boxes give. The rules apply in this order, a later one overriding an
// earlier: Assign, Open, Increase, Decrease, Open and Increase, Open and Decrease; none of them
// None. So Assign gives Assign only alone.
TLinkKind LinkKindFromActions(const TLinkActions& actions);

// The Open, Increase and Decrease boxes of a kind (Assign follows the cell's formula).
TLinkActions ActionsFromLinkKind(TLinkKind kind);

// Open, OpenIncrease and OpenDecrease: a double click opens the linked cell.
bool OpensLinkedCell(TLinkKind kind);

// A reference split as ParseCellRef gives it.
struct TCellReference {
    AnsiString Base;
    AnsiString Table;
    int Col = 0;
    int Row = 0;
};

// The reference that text (blanks around it aside) begins with; nullopt when it holds none.
std::optional<TCellReference> ParseReferenceText(std::string_view text);

// A link text without its password part: everything before the first "::".
AnsiString LinkReferencePart(std::string_view linkText);

// The items of the dialog's "Увеличивать индекс" group.
enum class TLinkAdvance { ByTable = 0, ByCell = 1 };

// The reference of the next selected row. By table: the table becomes the decimal text of the
// table text as a number (0 when it is none) plus one. By cell: the next row, or for a tag
// reference the next tag (column and row one further below zero). Numbers stop at the ends of
// their range instead of wrapping.
void AdvanceReference(TCellReference& ref, TLinkAdvance advance);

// "Tag:" and the decimal value of typed when it is a whole number above 1 ("007" and "+7"
// give "Tag:7", so that the tag search finds it); nullopt for anything else.
std::optional<AnsiString> TagHintFromTyped(const QString& typed);

// A hint whose first four characters, ASCII letters lower-cased, are "tag:".
bool HintIsTag(std::string_view hint);

} // namespace ql::kelmo
