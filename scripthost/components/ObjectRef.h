#pragma once
// What scripts can hold of an object: a component (a QObject), an object of the layer that is
// not a component (a TPersistent: fonts, lists of texts, pictures), or an object of a foreign
// class that is neither (the grid's cells), each with its class. Scripts see an object as an
// identity number (an object-valued property read) but never hand one back: the number is not
// an address and nothing turns it into an object again.
#include <QObject>

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace ql::comp {

class ClassInfo;
class ObjectRef;
struct PropValue;

// Values of stored properties (those the layer keeps without an effect of their own), by name.
using StoredValues = std::map<std::string, PropValue, std::less<>>;

// Base of every object of the layer that is not a component.
class TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent();

    virtual const ClassInfo& scriptClass() const = 0;
    // Copies source into this object; false when this class cannot take that source.
    virtual bool Assign(const ObjectRef& source);

    StoredValues& storedValues();

private:
    StoredValues* m_stored = nullptr;
};

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(QObject* object);
    ObjectRef(TPersistent* object);
    // An object of a gadget class (no QObject, no TPersistent): the caller vouches for the class.
    ObjectRef(void* object, const ClassInfo& cls);

    bool isNull() const { return m_ptr == nullptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    // nullptr for an object whose class the layer does not know.
    const ClassInfo* classInfo() const { return m_class; }
    QObject* qobject() const { return m_kind == Kind::QObj ? static_cast<QObject*>(m_ptr) : nullptr; }
    TPersistent* persistent() const
    {
        return m_kind == Kind::Persistent ? static_cast<TPersistent*>(m_ptr) : nullptr;
    }
    void* gadget() const { return m_kind == Kind::Gadget ? m_ptr : nullptr; }
    const void* address() const { return m_ptr; }

    // The object as T, or nullptr when it is not one.
    template <class T> T* as() const
    {
        if constexpr (std::is_base_of_v<QObject, T>)
            return dynamic_cast<T*>(qobject());
        else if constexpr (std::is_base_of_v<TPersistent, T>)
            return dynamic_cast<T*>(persistent());
        else
            return static_cast<T*>(gadget());
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.m_ptr == b.m_ptr; }

private:
    enum class Kind : uint8_t { None, QObj, Persistent, Gadget };
    Kind m_kind = Kind::None;
    void* m_ptr = nullptr;
    const ClassInfo* m_class = nullptr;
};

// The identity that scripts read for an object: a number above 0, the same for the object's
// life, never the object's address; 0 for none.
int64_t identityOf(const ObjectRef& object);

} // namespace ql::comp
