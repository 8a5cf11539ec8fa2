#pragma once
// The class manager of the grid: the cell value classes in their fixed order, each with its
// stream identifier, its display formats and its in-place editor classes.
//
// Classes are named by descriptors. The descriptors of the nine value classes and of the
// seven in-place editors exist from the start with their names, so that a cell's Editor index
// and a stream's class numbers keep their meaning before the classes themselves are linked
// in; the value classes and the editing host bind their constructors to the descriptors.
#include "XLTypes.h"

#include <QPoint>
#include <vector>

class QWidget;

namespace ql {

class TXLCell;
class TXLSection;

struct TXLCellClassInfo {
    const char* Name;
    const TXLCellClassInfo* Parent;
    // Bound by the value classes: creates a cell of this class at a section-local position.
    TXLCell* (*Create)(TXLSection* section, QPoint position) = nullptr;

    // True when this class is other or descends from it.
    bool InheritsFrom(const TXLCellClassInfo* other) const;
};
using TXLCellClass = const TXLCellClassInfo*;

struct TXLEditorClassInfo {
    const char* Name;
    // Bound by the editor controls: creates the editor control inside the editing host.
    QWidget* (*Create)(QWidget* grid) = nullptr;
};
using TXLEditorClass = const TXLEditorClassInfo*;

// Descriptors of the value classes (TXLCell and TXLCNumber are bases, not registered).
namespace XLCellClasses {
extern TXLCellClassInfo TXLCell;
extern TXLCellClassInfo TXLCString;
extern TXLCellClassInfo TXLCStrings;
extern TXLCellClassInfo TXLCUrl;
extern TXLCellClassInfo TXLCNumber;
extern TXLCellClassInfo TXLCInteger;
extern TXLCellClassInfo TXLCDouble;
extern TXLCellClassInfo TXLCCurrency;
extern TXLCellClassInfo TXLCDateTime;
extern TXLCellClassInfo TXLCBoolean;
extern TXLCellClassInfo TXLCPicture;
} // namespace XLCellClasses

// Descriptors of the in-place editor classes.
namespace XLEditorClasses {
extern TXLEditorClassInfo TXLPickEdit;
extern TXLEditorClassInfo TXLMemo;
extern TXLEditorClassInfo TXLMaskEdit;
extern TXLEditorClassInfo TXLComboBox;
extern TXLEditorClassInfo TXLNumEdit;
extern TXLEditorClassInfo TXLDateEdit;
extern TXLEditorClassInfo TXLTimeEdit;
} // namespace XLEditorClasses

using TXLFormatList = std::vector<ql::AnsiString>;

class TXLManager {
public:
    // Empty; XLManager() gives the one registry of the grid, filled with the value classes.
    TXLManager() = default;

    // The class's index; a class not yet registered is appended with empty lists.
    int RegisterClass(TXLCellClass cellClass);
    void RegisterClasses(std::initializer_list<TXLCellClass> classes);
    // Appends each editor to each class's list unless it is there already.
    void RegisterEditors(std::initializer_list<TXLCellClass> classes, std::initializer_list<TXLEditorClass> editors);

    int GetCellClassCount() const { return int(m_entries.size()); }
    // None for an index out of range.
    TXLCellClass GetCellClass(int index) const;
    // -1 when not registered.
    int IndexOfClass(TXLCellClass cellClass) const;

    // 0 for none, else the sum of the character codes of the class name.
    static int ClassID(TXLCellClass cellClass);
    // The first registered class with that identifier, or none.
    TXLCellClass FindClassByID(int id) const;

    // The format list, none for a class that is not registered.
    TXLFormatList* GetFormats(TXLCellClass cellClass);
    const TXLFormatList* GetFormats(TXLCellClass cellClass) const;

    int GetEditorCount(TXLCellClass cellClass) const;
    // None when the class is not registered or the index is out of range.
    TXLEditorClass GetEditorClass(TXLCellClass cellClass, int index) const;
    // -1 when the class is not registered or the editor is not in its list.
    int IndexOfEditor(TXLCellClass cellClass, TXLEditorClass editor) const;

private:
    struct Entry {
        TXLCellClass cellClass;
        std::vector<TXLEditorClass> editors;
        TXLFormatList formats;
    };
    Entry* Find(TXLCellClass cellClass);
    const Entry* Find(TXLCellClass cellClass) const;

    std::vector<Entry> m_entries;
};

// The one manager of the grid, created and filled on first use: the nine value classes in
// their order, their format lists and their in-place editors.
TXLManager& XLManager();

} // namespace ql
