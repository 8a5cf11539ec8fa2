/*
 * Gives objects the identity numbers scripts see, and frees a TPersistent's side data. Numbers
 * come from a table keyed by address, counting up from 1 so that 0 can mean none. A QObject's
 * entry is dropped by its destroyed signal, a TPersistent's by its destructor.
 */
#include "ObjectRef.h"

#include "ClassInfo.h"
#include "PersistentEvents.h"

#include <unordered_map>

namespace ql::comp {

namespace {

struct IdentityTable {
    std::unordered_map<const void*, int64_t> ids;
    int64_t next = 1;
};

IdentityTable& identities()
{
    static IdentityTable table;
    return table;
}

void forgetIdentity(const void* address)
{
    identities().ids.erase(address);
}

} // namespace

TPersistent::~TPersistent()
{
    forgetIdentity(this);
    forgetPersistentEvents(this);
    // Stored values exist only after the first storedValues call; deleting a null pointer does
    // nothing.
    delete m_stored;
}

bool TPersistent::Assign(const ObjectRef&)
{
    return false;
}

StoredValues& TPersistent::storedValues()
{
    if (!m_stored)
        m_stored = new StoredValues;
    return *m_stored;
}

ObjectRef::ObjectRef(QObject* object)
{
    // A null object leaves the reference empty: kind None, no class.
    if (!object)
        return;
    m_kind = Kind::QObj;
    m_ptr = object;
    m_class = classOf(object);
}

ObjectRef::ObjectRef(TPersistent* object)
{
    if (!object)
        return;
    m_kind = Kind::Persistent;
    m_ptr = object;
    m_class = &object->scriptClass();
}

ObjectRef::ObjectRef(void* object, const ClassInfo& cls)
{
    if (!object)
        return;
    m_kind = Kind::Gadget;
    m_ptr = object;
    m_class = &cls;
}

int64_t identityOf(const ObjectRef& object)
{
    if (!object)
        return 0;
    IdentityTable& table = identities();
    const void* address = object.address();
    if (auto found = table.ids.find(address); found != table.ids.end())
        return found->second;
    // The counter only grows, so no number is handed out twice.
    const int64_t id = table.next++;
    table.ids.emplace(address, id);
    // A freed object gives up its number, so that a new object at the same address gets a new one.
    if (QObject* q = object.qobject())
        QObject::connect(q, &QObject::destroyed, [address] { forgetIdentity(address); });
    return id;
}

} // namespace ql::comp
