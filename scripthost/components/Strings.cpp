/*
 * Implements the lists of texts. TStrings builds Put, Add, Exchange, text conversion, file I/O and
 * Assign from the primitive Count, Get, Insert, Delete and the object accessors. TStringList
 * stores text/object pairs in a vector and keeps them ordered when sorted, with Find's binary
 * search serving both lookup and insertion. The control lists delegate to per-widget Items
 * structs: these read the widget on every call and hold no state of their own, while
 * TControlStrings does the index checks. declareStringsClasses must run before any scriptClass
 * call, because each class is looked up once and cached.
 */
#include "Strings.h"

#include "AnsiText.h"
#include "ClassInfo.h"
#include "Component.h"
#include "Controls.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QTabBar>

#include <algorithm>

namespace ql::comp {

namespace {

int compareTexts(const QString& a, const QString& b)
{
    // Both texts are compared through their ANSI forms by ansiCompareText, so ordering and
    // equality follow that function rather than QString.
    return ansiCompareText(toAnsi(a), toAnsi(b));
}

const ClassInfo& classNamed(const char* name)
{
    const ClassInfo* cls = findClassInfo(name);
    // A missing class means its declaration has not run yet.
    Q_ASSERT(cls);
    return *cls;
}

} // namespace

// ---- TStrings ----

void TStrings::checkIndex(int index, int count) const
{
    // Insert passes count + 1 so that appending at index == count is allowed.
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStrings::Put(int index, const QString& text)
{
    checkIndex(index, Count());
    // The object is saved and reinserted, so replacing a text keeps the line's object.
    const ObjectRef object = GetObject(index);
    Delete(index);
    InsertObject(index, text, object);
}

ObjectRef TStrings::GetObject(int index) const
{
    checkIndex(index, Count());
    // The base list has no objects: a valid index gives an empty reference and an invalid one
    // throws.
    return {};
}

void TStrings::PutObject(int index, const ObjectRef&)
{
    checkIndex(index, Count());
}

void TStrings::Clear()
{
    // Deletes from the end so that the remaining indexes stay valid.
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

int TStrings::Add(const QString& text)
{
    const int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const QString& text, const ObjectRef& object)
{
    const int index = Add(text);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const QString& text, const ObjectRef& object)
{
    Insert(index, text);
    PutObject(index, object);
}

int TStrings::IndexOf(const QString& text) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (compareTexts(Get(i), text) == 0)
            return i;
    return -1;
}

void TStrings::Exchange(int a, int b)
{
    const int count = Count();
    checkIndex(a, count);
    checkIndex(b, count);
    const QString ta = Get(a), tb = Get(b);
    const ObjectRef oa = GetObject(a), ob = GetObject(b);
    // Put keeps the object already at a, so PutObject then sets the swapped one.
    Put(a, tb);
    PutObject(a, ob);
    Put(b, ta);
    PutObject(b, oa);
}

QStringList TStrings::lines() const
{
    QStringList list;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        list << Get(i);
    return list;
}

QString TStrings::Text() const
{
    QString text;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        text += Get(i) + QStringLiteral("\r\n");
    return text;
}

void TStrings::SetText(const QString& text)
{
    Clear();
    QString normal = text;
    // CR LF becomes LF first, so that a lone CR then becomes LF without doubling breaks.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (normal.isEmpty())
        return;
    QStringList parts = normal.split(QLatin1Char('\n'));
    // A final break adds no empty line: "a\r\nb\r\n" gives ["a", "b"], while "a\n\n" gives ["a",
    // ""].
    if (normal.endsWith(QLatin1Char('\n')))
        parts.removeLast();
    for (const QString& line : parts)
        Add(line);
}

bool TStrings::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    SetText(fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size()))));
    return true;
}

bool TStrings::SaveToFile(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // leaves the old file, and commit returns false.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const AnsiString bytes = toAnsi(Text());
    file.write(bytes.data(), qint64(bytes.size()));
    return file.commit();
}

bool TStrings::Assign(const ObjectRef& source)
{
    const auto* other = source.as<TStrings>();
    if (!other)
        return false;
    // Without this check, Clear would empty the source before it is copied.
    if (other == this)
        return true;
    Clear();
    const int count = other->Count();
    for (int i = 0; i < count; ++i)
        AddObject(other->Get(i), other->GetObject(i));
    return true;
}

// ---- TStringList ----

const ClassInfo& TStringList::scriptClass() const
{
    // Looked up on the first call and cached for later calls.
    static const ClassInfo& cls = classNamed("TStringList");
    return cls;
}

QString TStringList::Get(int index) const
{
    checkIndex(index, Count());
    return m_items[size_t(index)].first;
}

void TStringList::Put(int index, const QString& text)
{
    // Changing a text in place could break the order that Find relies on.
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    checkIndex(index, Count());
    m_items[size_t(index)].first = text;
}

ObjectRef TStringList::GetObject(int index) const
{
    checkIndex(index, Count());
    return m_items[size_t(index)].second;
}

void TStringList::PutObject(int index, const ObjectRef& object)
{
    checkIndex(index, Count());
    m_items[size_t(index)].second = object;
}

void TStringList::Insert(int index, const QString& text)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    checkIndex(index, Count() + 1);
    m_items.insert(m_items.begin() + index, { text, ObjectRef() });
}

void TStringList::Delete(int index)
{
    checkIndex(index, Count());
    m_items.erase(m_items.begin() + index);
}

void TStringList::Clear()
{
    m_items.clear();
}

int TStringList::Add(const QString& text)
{
    if (!m_sorted) {
        // Unsorted lists append; sorted ones go through Find and insert directly, bypassing
        // Insert's refusal.
        m_items.emplace_back(text, ObjectRef());
        return Count() - 1;
    }
    int index = 0;
    if (Find(text, index)) {
        // With Ignore, the existing index is returned and nothing is added; with Accept, the text
        // goes in at the found index.
        if (duplicates == Duplicates::Ignore)
            return index;
        if (duplicates == Duplicates::Error)
            throw EListError("String list does not allow duplicates");
    }
    m_items.insert(m_items.begin() + index, { text, ObjectRef() });
    return index;
}

int TStringList::IndexOf(const QString& text) const
{
    if (!m_sorted)
        return TStrings::IndexOf(text);
    int index = 0;
    // Sorted lists use the binary search rather than the linear scan.
    return Find(text, index) ? index : -1;
}

void TStringList::Exchange(int a, int b)
{
    checkIndex(a, Count());
    checkIndex(b, Count());
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
}

bool TStringList::Find(const QString& text, int& index) const
{
    // A binary search, as the platform does; meaningful for sorted lists only.
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        // Example, ["b","b","b"] searching "b": with Accept the search narrows left to 0, the
        // first match. Otherwise it stops at once, with low = mid = 1.
        const int mid = (low + high) / 2;
        const int c = compareTexts(m_items[size_t(mid)].first, text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                if (duplicates != Duplicates::Accept)
                    low = mid;
            }
        }
    }
    // When nothing matches, low is the insertion point: "c" in ["a","b","d"] gives 2.
    index = low;
    return found;
}

void TStringList::Sort()
{
    // A stable sort keeps equal texts, and their objects, in their previous relative order.
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const auto& a, const auto& b) { return compareTexts(a.first, b.first) < 0; });
}

void TStringList::SetSorted(bool value)
{
    // Turning sorting off keeps the current order.
    if (value && !m_sorted)
        Sort();
    m_sorted = value;
}

// ---- lists held by controls ----

template <class Items> const ClassInfo& TControlStrings<Items>::scriptClass() const
{
    static const ClassInfo& cls = classNamed(Items::className);
    return cls;
}

// These produce the one definition per list kind that the extern declarations in the header refer
// to.
template class TControlStrings<ListBoxItems>;
template class TControlStrings<ComboBoxItems>;
template class TControlStrings<MemoLines>;
template class TControlStrings<TabSetTabs>;

const char* const ListBoxItems::className = "TListBoxStrings";

int ListBoxItems::count(const QListWidget& w)
{
    return w.count();
}

QString ListBoxItems::get(const QListWidget& w, int index)
{
    // TControlStrings has already checked the index, so the item exists.
    return w.item(index)->text();
}

void ListBoxItems::put(QListWidget& w, int index, const QString& text)
{
    w.item(index)->setText(text);
}

void ListBoxItems::insert(QListWidget& w, int index, const QString& text)
{
    w.insertItem(index, text);
}

void ListBoxItems::remove(QListWidget& w, int index)
{
    // takeItem detaches the item from the widget without freeing it, so it is deleted here.
    delete w.takeItem(index);
}

void ListBoxItems::clear(QListWidget& w)
{
    w.clear();
}

namespace {

// lbVirtual and lbVirtualOwnerDraw.
bool virtualListBox(QListWidget& w)
{
    const int64_t style = storedValue(ObjectRef(static_cast<QObject*>(&w)), "Style").ord;
    return style == 3 || style == 4;
}

bool raiseOnList(QListWidget& w, const char* event, const ql::Variant& arg)
{
    // Ordinary list boxes raise nothing and always report the list as present.
    if (!virtualListBox(w))
        return true;
    const QPointer<QListWidget> alive(&w);
    raiseEvent(&w, event, { arg });
    // QPointer becomes null if a handler destroyed the widget, so the result reports whether the
    // list box survived.
    return bool(alive);
}

} // namespace

bool ListBoxItems::finding(QListWidget& w, const QString& text)
{
    return raiseOnList(w, "OnDataFind", ql::Variant::fromString(text));
}

bool ListBoxItems::objectWanted(QListWidget& w, int index)
{
    return raiseOnList(w, "OnDataObject", ql::Variant::fromInt(index));
}

const char* const ComboBoxItems::className = "TComboBoxStrings";

int ComboBoxItems::count(const QComboBox& w)
{
    return w.count();
}

QString ComboBoxItems::get(const QComboBox& w, int index)
{
    return w.itemText(index);
}

void ComboBoxItems::put(QComboBox& w, int index, const QString& text)
{
    w.setItemText(index, text);
}

void ComboBoxItems::insert(QComboBox& w, int index, const QString& text)
{
    // Inserting into the list does not choose an item.
    const QString shown = w.currentText();
    const int current = w.currentIndex();
    w.insertItem(index, text);
    // Inserting into an empty combo box makes the first item current. When nothing was current,
    // that choice is undone, and the typed text cleared by the reset is put back.
    if (current < 0) {
        w.setCurrentIndex(-1);
        if (w.isEditable())
            w.setEditText(shown);
    }
}

void ComboBoxItems::remove(QComboBox& w, int index)
{
    w.removeItem(index);
}

void ComboBoxItems::clear(QComboBox& w)
{
    const QString shown = w.currentText();
    // clear also empties the edit text, which is restored for editable combo boxes.
    w.clear();
    if (w.isEditable())
        w.setEditText(shown);
}

namespace {

QStringList memoLines(const QPlainTextEdit& memo)
{
    // Each call re-splits the whole text, so count and get cost time in proportion to the memo's
    // length.
    const QString text = memo.toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

void setMemoLines(QPlainTextEdit& memo, const QStringList& lines)
{
    // Joined without a final break, so an edited memo that ended with a line break loses that
    // break.
    memo.setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace

const char* const MemoLines::className = "TMemoStrings";

int MemoLines::count(const QPlainTextEdit& w)
{
    return int(memoLines(w).size());
}

QString MemoLines::get(const QPlainTextEdit& w, int index)
{
    return memoLines(w)[index];
}

void MemoLines::put(QPlainTextEdit& w, int index, const QString& text)
{
    // Every change rebuilds the list and replaces the whole document.
    QStringList lines = memoLines(w);
    lines[index] = text;
    setMemoLines(w, lines);
}

void MemoLines::insert(QPlainTextEdit& w, int index, const QString& text)
{
    QStringList lines = memoLines(w);
    lines.insert(index, text);
    setMemoLines(w, lines);
}

void MemoLines::remove(QPlainTextEdit& w, int index)
{
    QStringList lines = memoLines(w);
    lines.removeAt(index);
    setMemoLines(w, lines);
}

void MemoLines::clear(QPlainTextEdit& w)
{
    w.clear();
}

const char* const TabSetTabs::className = "TTabSetStrings";

int TabSetTabs::count(const QTabBar& w)
{
    return w.count();
}

QString TabSetTabs::get(const QTabBar& w, int index)
{
    return w.tabText(index);
}

void TabSetTabs::put(QTabBar& w, int index, const QString& text)
{
    w.setTabText(index, text);
}

void TabSetTabs::insert(QTabBar& w, int index, const QString& text)
{
    w.insertTab(index, text);
}

void TabSetTabs::remove(QTabBar& w, int index)
{
    w.removeTab(index);
}

void TabSetTabs::clear(QTabBar& w)
{
    // Removes tabs from the end, one at a time, until none remain.
    while (w.count() > 0)
        w.removeTab(w.count() - 1);
}

void declareStringsClasses()
{
    declareClassInfo("TStrings", "TPersistent", Binding::Persistent);
    ClassInfo& list = declareClassInfo("TStringList", "TStrings", Binding::Persistent);
    // Only TStringList gets a factory here; the other lists exist only through their controls.
    list.createObject = [] { return new TStringList; };
    declareClassInfo("TListBoxStrings", "TStrings", Binding::Persistent);
    declareClassInfo("TComboBoxStrings", "TStrings", Binding::Persistent);
    declareClassInfo("TMemoStrings", "TStrings", Binding::Persistent);
    declareClassInfo("TTabSetStrings", "TStrings", Binding::Persistent);
}

} // namespace ql::comp
