/*
 * Defines the descriptors of the cell value classes and the in-place editor classes, and a
 * registry that keeps an editor list and a format list for each registered cell class. Entries sit
 * in a vector in registration order, and a class's position there is its index. Every lookup is a
 * linear search by descriptor pointer. XLManager() builds the single registry on its first call:
 * it registers the nine value classes, fills their formats and editors, then has the value classes
 * bind themselves.
 */
#include "XLManager.h"

#include <algorithm>

namespace ql {

// In XLValues.cpp (its classes share their names with the descriptors used below).
void XLBindValueClasses();

namespace XLCellClasses {
TXLCellClassInfo TXLCell { "TXLCell", nullptr };
// Parent links form the chains that InheritsFrom walks, e.g. TXLCStrings to TXLCString to TXLCell.
TXLCellClassInfo TXLCString { "TXLCString", &TXLCell };
TXLCellClassInfo TXLCStrings { "TXLCStrings", &TXLCString };
TXLCellClassInfo TXLCUrl { "TXLCUrl", &TXLCString };
TXLCellClassInfo TXLCNumber { "TXLCNumber", &TXLCell };
TXLCellClassInfo TXLCInteger { "TXLCInteger", &TXLCNumber };
TXLCellClassInfo TXLCDouble { "TXLCDouble", &TXLCNumber };
TXLCellClassInfo TXLCCurrency { "TXLCCurrency", &TXLCNumber };
TXLCellClassInfo TXLCDateTime { "TXLCDateTime", &TXLCell };
TXLCellClassInfo TXLCBoolean { "TXLCBoolean", &TXLCell };
TXLCellClassInfo TXLCPicture { "TXLCPicture", &TXLCell };
} // namespace XLCellClasses

namespace XLEditorClasses {
TXLEditorClassInfo TXLPickEdit { "TXLPickEdit" };
TXLEditorClassInfo TXLMemo { "TXLMemo" };
TXLEditorClassInfo TXLMaskEdit { "TXLMaskEdit" };
TXLEditorClassInfo TXLComboBox { "TXLComboBox" };
TXLEditorClassInfo TXLNumEdit { "TXLNumEdit" };
TXLEditorClassInfo TXLDateEdit { "TXLDateEdit" };
TXLEditorClassInfo TXLTimeEdit { "TXLTimeEdit" };
} // namespace XLEditorClasses

bool TXLCellClassInfo::InheritsFrom(const TXLCellClassInfo* other) const
{
    // The walk starts at this class itself, so a class inherits from itself; a null other never
    // matches.
    for (const TXLCellClassInfo* c = this; c; c = c->Parent) {
        if (c == other)
            return true;
    }
    return false;
}

TXLManager::Entry* TXLManager::Find(TXLCellClass cellClass)
{
    auto it
        = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.cellClass == cellClass; });
    return it == m_entries.end() ? nullptr : &*it;
}

const TXLManager::Entry* TXLManager::Find(TXLCellClass cellClass) const
{
    // The non-const search changes nothing, so the const overload reuses it.
    return const_cast<TXLManager*>(this)->Find(cellClass);
}

int TXLManager::RegisterClass(TXLCellClass cellClass)
{
    if (!cellClass)
        return -1;
    const int index = IndexOfClass(cellClass);
    // A duplicate keeps its first index, so registering a class again never changes the order.
    if (index >= 0)
        return index;
    m_entries.push_back(Entry { cellClass, {}, {} });
    return int(m_entries.size()) - 1;
}

void TXLManager::RegisterClasses(std::initializer_list<TXLCellClass> classes)
{
    for (TXLCellClass c : classes)
        RegisterClass(c);
}

void TXLManager::RegisterEditors(
    std::initializer_list<TXLCellClass> classes, std::initializer_list<TXLEditorClass> editors)
{
    for (TXLCellClass c : classes) {
        // A class not yet registered is appended here, and a null one is skipped. Null and
        // duplicate editors are also skipped, so each list keeps the order in which its editors
        // first appeared.
        if (RegisterClass(c) < 0)
            continue;
        Entry* e = Find(c);
        for (TXLEditorClass editor : editors) {
            if (editor && std::find(e->editors.begin(), e->editors.end(), editor) == e->editors.end())
                e->editors.push_back(editor);
        }
    }
}

TXLCellClass TXLManager::GetCellClass(int index) const
{
    return index >= 0 && index < int(m_entries.size()) ? m_entries[size_t(index)].cellClass : nullptr;
}

int TXLManager::IndexOfClass(TXLCellClass cellClass) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].cellClass == cellClass)
            return int(i);
    }
    return -1;
}

int TXLManager::ClassID(TXLCellClass cellClass)
{
    if (!cellClass)
        return 0;
    int sum = 0;
    // For a name such as TXLCUrl the sum is 84 + 88 + 76 + 67 + 85 + 114 + 108 = 622. Names with
    // the same characters in any order give the same identifier.
    for (const char* p = cellClass->Name; *p; ++p)
        sum += static_cast<unsigned char>(*p);
    return sum;
}

TXLCellClass TXLManager::FindClassByID(int id) const
{
    for (const Entry& e : m_entries) {
        // When two classes share an identifier, the one registered first is returned.
        if (ClassID(e.cellClass) == id)
            return e.cellClass;
    }
    return nullptr;
}

TXLFormatList* TXLManager::GetFormats(TXLCellClass cellClass)
{
    Entry* e = Find(cellClass);
    return e ? &e->formats : nullptr;
}

const TXLFormatList* TXLManager::GetFormats(TXLCellClass cellClass) const
{
    const Entry* e = Find(cellClass);
    return e ? &e->formats : nullptr;
}

int TXLManager::GetEditorCount(TXLCellClass cellClass) const
{
    const Entry* e = Find(cellClass);
    return e ? int(e->editors.size()) : 0;
}

TXLEditorClass TXLManager::GetEditorClass(TXLCellClass cellClass, int index) const
{
    const Entry* e = Find(cellClass);
    if (!e || index < 0 || index >= int(e->editors.size()))
        return nullptr;
    return e->editors[size_t(index)];
}

int TXLManager::IndexOfEditor(TXLCellClass cellClass, TXLEditorClass editor) const
{
    const Entry* e = Find(cellClass);
    if (!e)
        return -1;
    auto it = std::find(e->editors.begin(), e->editors.end(), editor);
    // An editor's position in the list, which follows the order of the RegisterEditors calls, is
    // its index.
    return it == e->editors.end() ? -1 : int(it - e->editors.begin());
}

namespace {

void RegisterGridClasses(TXLManager& m)
{
    using namespace XLCellClasses;
    // This order fixes the indexes: TXLCString is 0 and TXLCUrl is 8; TXLCell and TXLCNumber are
    // not registered.
    m.RegisterClasses({ &TXLCString, &TXLCStrings, &TXLCInteger, &TXLCDouble, &TXLCCurrency, &TXLCDateTime,
        &TXLCBoolean, &TXLCPicture, &TXLCUrl });

    const TXLFormatList numbers { "0", "0|spin", "0.00", "0.00|spin", "#,##0", "#,##0|spin", "#,##0.00",
        "#,##0.00|spin", "0.##%", "0.##%|spin", "0.00%", "0.00%|spin" };
    // GetFormats is not null here because each of these classes was registered above; the four
    // classes each get a copy of the same list.
    for (TXLCellClass c : { &TXLCString, &TXLCStrings, &TXLCInteger, &TXLCDouble })
        *m.GetFormats(c) = numbers;
    // The currency sign is the Cyrillic letter er.
    const ql::AnsiString er = ql::toAnsi(u"р");
    *m.GetFormats(&TXLCCurrency) = { "#,##0" + er, "#,##0" + er + "|spin", "$#,##0.00" + er + "|spin", "$# ##0",
        "$# ##0|spin", "$# ##0.00", "$# ##0.00|spin" };
    *m.GetFormats(&TXLCDateTime) = { "DD.MM.YYYY", "DD.MM.YY", "DD.MM", "MM.YY", "HH.MM.SS", "h:nn AM/PM",
        "h:nn:ss AM/PM", "h:nn", "h:nn:ss", "DD.MM.YYYY h:nn" };
    *m.GetFormats(&TXLCBoolean) = { ql::toAnsi(u"Истина;Ложь") };

    using namespace XLEditorClasses;
    // Editor indexes for each class follow this order: TXLPickEdit is 0 for TXLCString, and
    // TXLMemo is 0 for TXLCStrings.
    m.RegisterEditors({ &TXLCString }, { &TXLPickEdit, &TXLMemo, &TXLMaskEdit });
    m.RegisterEditors({ &TXLCStrings }, { &TXLMemo, &TXLPickEdit, &TXLComboBox });
    m.RegisterEditors({ &TXLCInteger, &TXLCDouble, &TXLCCurrency }, { &TXLNumEdit });
    m.RegisterEditors({ &TXLCDateTime }, { &TXLPickEdit, &TXLDateEdit, &TXLTimeEdit });
}

} // namespace

TXLManager& XLManager()
{
    // A function-local static is initialised once, on the first call, with the registry the lambda
    // fills; C++ makes that initialisation thread-safe.
    static TXLManager manager = [] {
        TXLManager m;
        RegisterGridClasses(m);
        // The value classes make the cells of every sheet from now on.
        XLBindValueClasses();
        return m;
    }();
    return manager;
}

} // namespace ql
