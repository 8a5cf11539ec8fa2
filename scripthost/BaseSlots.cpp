#include "BaseSlots.h"

#include "TableFunc.h"

namespace ql {

BaseSlots::BaseSlots()
{
    m_loaded.fill(1);
}

BaseSlots::~BaseSlots() = default;

// The state of a slot no script has reached: one table, 100 by 100, nothing else.
static void resetBase(TArrayList& base)
{
    base.TableCount = 1;
    for (TTableObj& table : base.Tables) {
        table.ColCount = 100;
        table.RowCount = 100;
    }
}

TArrayList& BaseSlots::operator[](int n)
{
    auto& slot = m_bases.at(size_t(n));
    if (!slot) {
        // A slot takes memory only once a script reaches it, and again after each reset.
        slot = std::make_unique<TArrayList>();
        resetBase(*slot);
    }
    m_touched.set(size_t(n));
    return *slot;
}

void BaseSlots::Reset(int n)
{
    m_locked.at(size_t(n)) = 0;
    m_loaded.at(size_t(n)) = 1;
    // The whole base goes, so nothing of it (a base under the edit lock included) stays readable:
    // the next use starts from a fresh one. A list shared with a record elsewhere lives on there.
    m_bases[size_t(n)].reset();
    m_touched.reset(size_t(n));
}

void BaseSlots::ResetAll()
{
    m_locked.fill(0);
    m_loaded.fill(1);
    if (m_touched.none())
        return;
    for (int n = 0; n < kCount; ++n)
        if (m_touched.test(size_t(n)))
            Reset(n);
}

} // namespace ql
