#pragma once
// Lists of texts: the abstract TStrings, the string list that scripts create, and the lists that
// controls hold (a list box's items, a memo's lines, a combo box's items, a tab set's tabs),
// which read and write the control itself. Each line may carry an object reference (not owned).
// Texts compare without regard to case, as the platform's lists of texts compare them.
#include "ObjectRef.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QTabBar;

namespace ql::comp {

// "List index out of bounds (%d)" and the like.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void Put(int index, const QString& text);
    virtual ObjectRef GetObject(int index) const;
    virtual void PutObject(int index, const ObjectRef& object);
    virtual void Insert(int index, const QString& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear();

    // The index of the new line.
    virtual int Add(const QString& text);
    int AddObject(const QString& text, const ObjectRef& object);
    void InsertObject(int index, const QString& text, const ObjectRef& object);
    virtual int IndexOf(const QString& text) const;
    virtual void Exchange(int a, int b);

    // Lines joined by CR LF, each followed by one; setting it splits at CR LF, LF or CR.
    QString Text() const;
    void SetText(const QString& text);
    QStringList lines() const;

    // Windows-1251 bytes, lines ended by CR LF.
    bool LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName) const;

    bool Assign(const ObjectRef& source) override;

protected:
    void checkIndex(int index, int count) const;
};

// A list of its own, optionally sorted (sorted lists keep lines in order and ignore Insert's
// position), with the platform's handling of duplicates in sorted lists.
class TStringList : public TStrings {
public:
    enum class Duplicates { Ignore, Accept, Error };

    const ClassInfo& scriptClass() const override;

    int Count() const override { return int(m_items.size()); }
    QString Get(int index) const override;
    void Put(int index, const QString& text) override;
    ObjectRef GetObject(int index) const override;
    void PutObject(int index, const ObjectRef& object) override;
    void Insert(int index, const QString& text) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const QString& text) override;
    int IndexOf(const QString& text) const override;
    void Exchange(int a, int b) override;

    // Where the text stands, or where it would be inserted (sorted lists); true when found.
    bool Find(const QString& text, int& index) const;
    void Sort();
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool value);
    Duplicates duplicates = Duplicates::Ignore;

private:
    std::vector<std::pair<QString, ObjectRef>> m_items;
    bool m_sorted = false;
};

// A list that reads and writes the items a control shows. Items says how, for one kind of
// widget: its class name and count, get, put, insert, remove and clear on the widget; the
// index checks and the class live here once for all of them.
template <class Items> class TControlStrings final : public TStrings {
public:
    using Widget = typename Items::Widget;
    explicit TControlStrings(Widget* widget)
        : m_widget(widget)
    {
    }
    const ClassInfo& scriptClass() const override;
    int Count() const override { return Items::count(*m_widget); }
    QString Get(int index) const override
    {
        checkIndex(index, Count());
        return Items::get(*m_widget, index);
    }
    void Put(int index, const QString& text) override
    {
        checkIndex(index, Count());
        Items::put(*m_widget, index, text);
    }
    void Insert(int index, const QString& text) override
    {
        checkIndex(index, Count() + 1);
        Items::insert(*m_widget, index, text);
    }
    void Delete(int index) override
    {
        checkIndex(index, Count());
        Items::remove(*m_widget, index);
    }
    void Clear() override { Items::clear(*m_widget); }
    // A list whose control asks its handlers first (a virtual list box) tells them; when a
    // handler freed the control, the list went with it.
    ObjectRef GetObject(int index) const override
    {
        checkIndex(index, Count());
        if constexpr (requires(Widget& w) { Items::objectWanted(w, index); })
            if (!Items::objectWanted(*m_widget, index))
                throw EListError("The list is gone");
        return {};
    }
    int IndexOf(const QString& text) const override
    {
        if constexpr (requires(Widget& w) { Items::finding(w, text); })
            if (!Items::finding(*m_widget, text))
                throw EListError("The list is gone");
        return TStrings::IndexOf(text);
    }

private:
    Widget* m_widget;
};

// The items of a list box.
struct ListBoxItems {
    using Widget = QListWidget;
    static const char* const className;
    static int count(const QListWidget& w);
    static QString get(const QListWidget& w, int index);
    static void put(QListWidget& w, int index, const QString& text);
    static void insert(QListWidget& w, int index, const QString& text);
    static void remove(QListWidget& w, int index);
    static void clear(QListWidget& w);
    // A virtual list box's handlers learn of a search (OnDataFind) and of an item's object
    // being read (OnDataObject); false when a handler freed the list box.
    static bool finding(QListWidget& w, const QString& text);
    static bool objectWanted(QListWidget& w, int index);
};

// The items of a combo box; the edit part keeps its text.
struct ComboBoxItems {
    using Widget = QComboBox;
    static const char* const className;
    static int count(const QComboBox& w);
    static QString get(const QComboBox& w, int index);
    static void put(QComboBox& w, int index, const QString& text);
    static void insert(QComboBox& w, int index, const QString& text);
    static void remove(QComboBox& w, int index);
    static void clear(QComboBox& w);
};

// The lines of a memo: an empty memo has no line; a text that ends with a line break has no
// empty line after it.
struct MemoLines {
    using Widget = QPlainTextEdit;
    static const char* const className;
    static int count(const QPlainTextEdit& w);
    static QString get(const QPlainTextEdit& w, int index);
    static void put(QPlainTextEdit& w, int index, const QString& text);
    static void insert(QPlainTextEdit& w, int index, const QString& text);
    static void remove(QPlainTextEdit& w, int index);
    static void clear(QPlainTextEdit& w);
};

// The tabs of a tab set.
struct TabSetTabs {
    using Widget = QTabBar;
    static const char* const className;
    static int count(const QTabBar& w);
    static QString get(const QTabBar& w, int index);
    static void put(QTabBar& w, int index, const QString& text);
    static void insert(QTabBar& w, int index, const QString& text);
    static void remove(QTabBar& w, int index);
    static void clear(QTabBar& w);
};

using TListBoxStrings = TControlStrings<ListBoxItems>;
using TComboBoxStrings = TControlStrings<ComboBoxItems>;
using TMemoStrings = TControlStrings<MemoLines>;
using TTabSetStrings = TControlStrings<TabSetTabs>;

extern template class TControlStrings<ListBoxItems>;
extern template class TControlStrings<ComboBoxItems>;
extern template class TControlStrings<MemoLines>;
extern template class TControlStrings<TabSetTabs>;

// Declares TStrings, TStringList and the lists that controls hold.
void declareStringsClasses();

} // namespace ql::comp
