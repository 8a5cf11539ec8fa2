#include "BaseSlots.h"

#include "TableFunc.h"

#include <algorithm>

namespace ql {

BaseSlots::BaseSlots()
{
    m_loaded.fill(1);
}

BaseSlots::~BaseSlots() = default;

static void resetBase(TArrayList& base)
{
    base.Password.clear();
    base.TableCount = 1;
    base.ReadOnlyLock = 0;
    for (int t = 0; t < kTableSlots; ++t) {
        if (auto& list = base.Lists[size_t(t)]) {
            for (auto& entry : *list) {
                if (entry.Object) {
                    entry.Object.reset();
                    entry.Text.clear();
                }
            }
        }
        TTableObj& table = base.Tables[size_t(t)];
        table.Name.clear();
        table.ColCount = 100;
        table.RowCount = 100;
        std::fill(table.ColWidths.begin(), table.ColWidths.end(), 100);
        std::fill(table.RowHeights.begin(), table.RowHeights.end(), 20);
    }
}

TArrayList& BaseSlots::operator[](int n)
{
    auto& slot = m_bases.at(size_t(n));
    if (!slot) {
        // A slot takes memory only once a script reaches it.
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
    if (m_bases[size_t(n)])
        resetBase(*m_bases[size_t(n)]);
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
