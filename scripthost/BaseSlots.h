#pragma once
// The 256 numbered in-memory bases that scripts open, read, change and save.
// Every run starts with all of them reset; only slots that scripts reached since the last reset
// need the work, so a run that touches no base pays nothing for them.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>

namespace ql {

struct TArrayList;

class BaseSlots {
public:
    static constexpr int kCount = 256;

    BaseSlots();
    ~BaseSlots();
    BaseSlots(const BaseSlots&) = delete;
    BaseSlots& operator=(const BaseSlots&) = delete;

    // The base in slot n (0..255), in its reset state the first time after a reset; marks the
    // slot as used.
    TArrayList& operator[](int n);
    // The edit lock of a loaded base, and whether the slot's last load succeeded.
    uint8_t& SlotLocked(int n) { return m_locked[size_t(n)]; }
    uint8_t& SlotLoaded(int n) { return m_loaded[size_t(n)]; }

    // A locked base that was loaded: the slot refuses reads and changes.
    bool Refuses(int n) const { return m_locked[size_t(n)] != 0 && m_loaded[size_t(n)] != 0; }

    // ResetBaseSlot: lock cleared, loaded set, and the base as on first use: one table of 100 by
    // 100 and nothing else (no cell, title, password, mode or length of the base before).
    void Reset(int n);
    // Every slot 0..255 in order; slots nobody reached since their last reset are already so.
    void ResetAll();

    // For tests: whether a slot was reached since its last reset.
    bool touched(int n) const { return m_touched.test(size_t(n)); }

private:
    std::array<std::unique_ptr<TArrayList>, kCount> m_bases;
    std::array<uint8_t, kCount> m_locked {};
    std::array<uint8_t, kCount> m_loaded {};
    std::bitset<kCount> m_touched;
};

} // namespace ql
