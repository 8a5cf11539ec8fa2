#pragma once
// Sparse paged lists: everything of the grid that is indexed by a column or row number.
// Items live in fixed-size pages allocated on first write; an item of 0 means "nothing stored".
//
//   TSListBase                      what owners of lists of lists see (count, last, streams)
//   TSListPaged<Item>               pages and addressing for one item type
//     TSList                        32-bit items, with the stream form
//       TProZeroSList               values relative to Default; Offset and IndexAt
//         TZeroSList, TXLSizeList   changing Default drops every individual value
//         TDefSList                 stored = value + 1, so 0 can be held apart from "absent"
//     TObjectSList<T>               owned objects
//       TListSList                  sub-lists created on demand, with a stream form
//
// Object lists hold pointers, so their slots are pointer-sized; integer lists keep 32-bit slots
// (16 slots, 64 bytes, per page in size class 0). A read is one comparison and two array
// reads; a one-entry cache of the last read was measured slower than the lookup it saves, so
// there is none.
#include "XLPool.h"
#include "XLStream.h"
#include "XLTypes.h"

#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ql {

class TSListBase {
public:
    // The page directory is at most this long (its length is a 16-bit number in the stored
    // model), so an index stays below 65,536 pages.
    static constexpr int MaxPages = 65536;
    // One past the highest index: MaxPages pages of 256 slots. A list of small pages takes
    // large ones when it must hold an index beyond its own reach.
    static constexpr int MaxIndex = MaxPages * 256;

    TSListBase() = default;
    TSListBase(const TSListBase&) = delete;
    TSListBase& operator=(const TSListBase&) = delete;
    virtual ~TSListBase() = default;

    // Every row of a sheet has a list per layer: they come from the grid's slab pools.
    static void* operator new(size_t bytes) { return XLPoolAllocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { XLPoolFree(p, bytes); }

    // Logical count kept for the owner (columns, rows, ...); the list never uses it.
    int Count() const { return m_count; }
    void SetCount(int value) { m_count = value; }
    // Highest index holding a non-zero item, -1 when empty.
    int Last() const { return m_last; }
    bool IsEmpty() const { return m_last < 0; }
    // 0: pages of 16 slots, 1: pages of 256 slots.
    uint8_t SizeClass() const { return m_sizeClass; }
    int PageSize() const { return int(m_mask) + 1; }

    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToStream(QIODevice& stream) const = 0;
    // Tells the items in [first, last] their index; nothing for plain lists.
    virtual void Renumber(int first, int last);
    virtual void Clear() = 0;
    // Empty when the list's bookkeeping holds, else what is wrong.
    virtual std::string CheckConsistency() const = 0;

protected:
    void SetSizeClass(uint8_t sizeClass);

    // Small fields: a sheet has four lists a row, and the subclass's first field takes the
    // padding after these.
    int m_count = 0;
    int m_last = -1;
    uint8_t m_sizeClass = 0;
    uint8_t m_shift = 4;
    uint16_t m_mask = 15; // the page size less one
};

// The page directory: an array of page pointers that holds its first entry in place, so a
// list of one page (a row of a few columns) allocates no directory.
template <typename Item> class TSListDirectory {
public:
    TSListDirectory() = default;
    TSListDirectory(const TSListDirectory&) = delete;
    TSListDirectory& operator=(const TSListDirectory&) = delete;

    size_t size() const { return m_size; }
    Item*& operator[](size_t i) { return m_data[i]; }
    Item* operator[](size_t i) const { return m_data[i]; }
    Item* const* begin() const { return m_data; }
    Item* const* end() const { return m_data + m_size; }

    // Grows to n entries, the new ones empty; never shrinks.
    void Grow(size_t n)
    {
        if (n <= m_size)
            return;
        if (n > m_capacity) {
            const size_t capacity = std::max(n, 2 * size_t(m_capacity));
            auto grown = std::make_unique<Item*[]>(capacity);
            std::copy(m_data, m_data + m_size, grown.get());
            m_heap = std::move(grown);
            m_data = m_heap.get();
            m_capacity = uint32_t(capacity);
        }
        std::fill(m_data + m_size, m_data + n, nullptr);
        m_size = uint32_t(n);
    }
    // No entries, and no memory beyond the one in place.
    void Reset()
    {
        m_heap.reset();
        m_data = m_inline;
        m_inline[0] = nullptr;
        m_size = 0;
        m_capacity = 1;
    }

private:
    Item* m_inline[1] = { nullptr };
    Item** m_data = m_inline;
    // At most MaxPages entries.
    uint32_t m_size = 0;
    uint32_t m_capacity = 1;
    std::unique_ptr<Item*[]> m_heap;
};

template <typename Item> class TSListPaged : public TSListBase {
public:
    ~TSListPaged() override { FreePages(); }

    // The item at index, or 0. Negative indexes and those above Last read 0 without touching pages.
    Item Get(int index) const
    {
        // One unsigned comparison refuses negative indexes, indexes above Last and any index of
        // an empty list.
        if (unsigned(index) >= unsigned(m_last + 1))
            return Item {};
        // Last never lies beyond the directory, so the page number needs no check of its own.
        const Item* p = m_dir[size_t(unsigned(index) >> m_shift)];
        return p ? p[index & m_mask] : Item {};
    }

    // Stores an item; a negative index is ignored and storing 0 where nothing is stored
    // allocates nothing. Pages are never freed while the list lives.
    void Put(int index, Item item)
    {
        if (index < 0)
            return;
        if (item == Item {}) {
            if (Get(index) == Item {})
                return;
            Slot(index) = item;
            RecomputeLast();
            return;
        }
        Slot(index) = item;
    }

    // The slot of an index, creating the directory entries and the page as needed.
    // Raises EXLGridError for a negative index and beyond MaxPages pages.
    Item& Slot(int index)
    {
        const size_t page = unsigned(index) >> m_shift;
        if (page < m_dir.size()) {
            if (Item* p = m_dir[page]) {
                if (index > m_last)
                    m_last = index;
                return p[index & m_mask];
            }
        }
        return NewSlot(index);
    }

    // Calls f(index, item) for every non-zero item in ascending order; stops at the first
    // non-zero result and returns it (0 when every item was visited).
    template <typename F> int ForEach(F&& f) const
    {
        const size_t pages = m_dir.size();
        for (size_t page = 0; page < pages; ++page) {
            const Item* p = m_dir[page];
            if (!p)
                continue;
            for (int slot = 0; slot < PageSize(); ++slot) {
                if (p[slot] != Item {}) {
                    if (int r = f(int((page << m_shift) + size_t(slot)), p[slot]))
                        return r;
                }
            }
        }
        return 0;
    }

    // Number of allocated pages (also those whose slots all went back to 0).
    int AllocatedPages() const
    {
        int n = 0;
        for (const auto& p : m_dir)
            n += p ? 1 : 0;
        return n;
    }

    void Clear() override { FreePages(); }

    // Empty when the list's bookkeeping holds, else what is wrong: Last is the highest non-zero
    // index (or -1), every page lies in one of the list's chunks, and no page is used twice.
    std::string CheckConsistency() const override
    {
        int highest = -1;
        ForEach([&](int index, Item) {
            highest = index;
            return 0;
        });
        if (highest != m_last)
            return "Last is " + std::to_string(m_last) + ", the highest item is at " + std::to_string(highest);
        if (m_last >= 0 && (size_t(unsigned(m_last) >> m_shift)) >= m_dir.size())
            return "Last lies beyond the page directory";
        size_t chunkPages = m_firstPageUsed ? 1 : 0;
        for (const auto& c : m_chunks)
            chunkPages += c.second;
        if (m_chunkUsed > m_chunkPages || (!m_chunks.empty() && m_chunks.back().second != m_chunkPages))
            return "the last chunk's use is wrong";
        std::vector<const Item*> seen;
        for (const Item* page : m_dir) {
            if (!page)
                continue;
            const bool inChunk = (m_firstPageUsed && page == m_firstPage)
                || std::any_of(m_chunks.begin(), m_chunks.end(), [&](const auto& c) {
                       const Item* first = c.first.get();
                       return page >= first && page < first + c.second * size_t(PageSize())
                           && (page - first) % PageSize() == 0;
                   });
            if (!inChunk)
                return "a page lies outside the list's chunks";
            if (std::find(seen.begin(), seen.end(), page) != seen.end())
                return "a page is used twice";
            seen.push_back(page);
        }
        if (seen.size() > chunkPages)
            return "more pages than the chunks hold";
        return {};
    }

protected:
    // What freeing an item means; nothing for plain values.
    virtual void FreeItem(Item) { }

    void FreePages()
    {
        m_dir.Reset();
        m_chunks.clear();
        if (m_firstPageUsed)
            std::fill(std::begin(m_firstPage), std::end(m_firstPage), Item {});
        m_firstPageUsed = false;
        m_chunkPages = 0;
        m_chunkUsed = 0;
        m_last = -1;
    }

    // Pages are freed only all together, so they come from chunks that grow with the list
    // (1, 1, 2, 4 ... up to 256 pages): one allocation for many pages, little waste for
    // small lists. The first small page lives in the list itself: most lists of a sheet
    // are rows of a few columns, and a page allocated for each would double their count.
    Item* AllocatePage()
    {
        if (!m_firstPageUsed && m_chunks.empty() && PageSize() == kFirstPageSize) {
            m_firstPageUsed = true;
            return m_firstPage;
        }
        if (m_chunkUsed == m_chunkPages) {
            size_t pages = m_firstPageUsed ? 1 : 0;
            for (const auto& c : m_chunks)
                pages += c.second;
            m_chunkPages = uint32_t(std::clamp<size_t>(pages, 1, 256));
            m_chunks.emplace_back(std::unique_ptr<Item[]>(new Item[m_chunkPages * size_t(PageSize())]()), m_chunkPages);
            m_chunkUsed = 0;
        }
        return m_chunks.back().first.get() + (m_chunkUsed++) * size_t(PageSize());
    }

    // Slot() for an index whose page does not exist yet.
    Item& NewSlot(int index)
    {
        if (index < 0)
            RaiseGridError("List index out of bounds");
        unsigned page = unsigned(index) >> m_shift;
        if (page >= unsigned(MaxPages) && m_sizeClass == 0 && index < MaxIndex) {
            // Small pages reach 1,048,576 indexes, fewer than a table may have rows: the list
            // goes over to large pages, which reach MaxIndex.
            WidenPages();
            page = unsigned(index) >> m_shift;
        }
        if (page >= unsigned(MaxPages))
            RaiseGridError("List index out of bounds");
        m_dir.Grow(page + 1);
        Item*& p = m_dir[page];
        if (!p)
            p = AllocatePage();
        if (index > m_last)
            m_last = index;
        return p[index & m_mask];
    }

    // The same items on pages of 256 slots.
    void WidenPages()
    {
        std::vector<std::pair<int, Item>> items;
        ForEach([&](int index, Item item) {
            items.emplace_back(index, item);
            return 0;
        });
        FreePages();
        SetSizeClass(1);
        for (const auto& [index, item] : items)
            Slot(index) = item;
    }

    // Last := the highest non-zero index at or below the current Last, or -1.
    void RecomputeLast()
    {
        if (m_last < 0)
            return;
        long start = m_last;
        const long capacity = long(m_dir.size()) << m_shift;
        if (start >= capacity)
            start = capacity - 1;
        for (long page = start >> m_shift; page >= 0; --page) {
            const Item* p = m_dir[size_t(page)];
            if (!p)
                continue;
            const int top = page == (start >> m_shift) ? int(start & m_mask) : m_mask;
            for (int slot = top; slot >= 0; --slot) {
                if (p[slot] != Item {}) {
                    m_last = int((page << m_shift) + slot);
                    return;
                }
            }
        }
        m_last = -1;
    }

    const Item* Page(size_t page) const { return page < m_dir.size() ? m_dir[page] : nullptr; }
    size_t DirectoryLength() const { return m_dir.size(); }

    // First, in the padding at the end of the base.
    bool m_firstPageUsed = false;
    // Page directory: one entry per page number, none until a slot of the page is written.
    TSListDirectory<Item> m_dir;
    std::vector<std::pair<std::unique_ptr<Item[]>, size_t>> m_chunks;
    // At most 256.
    uint32_t m_chunkPages = 0;
    uint32_t m_chunkUsed = 0;
    static constexpr int kFirstPageSize = 16;
    Item m_firstPage[kFirstPageSize] = {};
};

// A list of 32-bit items with the stored form of the grid stream.
class TSList : public TSListPaged<int32_t> {
public:
    TSList() = default;

    // Empties the list, then reads size class, count and pages. A damaged stream raises
    // EXLGridError and leaves the list empty.
    void LoadFromStream(QIODevice& stream) override;
    void SaveToStream(QIODevice& stream) const override;
};

// Values stored relative to Default: an absent item reads Default.
class TProZeroSList : public TSList {
public:
    int Default() const { return m_default; }
    // Stores the new default only, so every stored value moves by the change.
    virtual void SetDefault(int value) { m_default = value; }

    int GetValue(int index) const { return int(uint32_t(Get(index)) + uint32_t(m_default)); }
    // Writing the default removes the item.
    void SetValue(int index, int value) { Put(index, int32_t(uint32_t(value) - uint32_t(m_default))); }

    // Sum of the values of indexes 0 .. n-1: the pixel position where line n starts.
    int Offset(int n) const;
    // Offset unclamped: printer positions of a large sheet pass 32 bits.
    int64_t Offset64(int n) const;
    // The index whose span holds the pixel position pos; pos moves to the start of that span.
    // A position on a boundary belongs to the next index; spans of size 0 are skipped.
    int IndexAt(int& pos) const;

protected:
    int m_default = 0;
};

// Changing the default drops every individual value.
class TZeroSList : public TProZeroSList {
public:
    void SetDefault(int value) override;
};

// Column widths and row heights in pixels.
class TXLSizeList : public TZeroSList { };

// Stored = value + 1, so a value of 0 differs from an absent item; absent reads Default.
class TDefSList : public TProZeroSList {
public:
    int GetValue(int index) const
    {
        const int32_t stored = Get(index);
        return stored != 0 ? int(uint32_t(stored) - 1u) : m_default;
    }
    void SetValue(int index, int value)
    {
        if (value == m_default)
            Put(index, 0);
        else
            Put(index, int32_t(uint32_t(value) + 1u));
    }
};

// A list that owns its items. Object lists are never written in the list stream form.
// A subclass that frees its items in its own way calls Clear() in its own destructor: by the
// time this destructor runs, the subclass's FreeItem is no longer reached.
template <typename T> class TObjectSList : public TSListPaged<T*> {
public:
    ~TObjectSList() override { FreeItems(); }

    void Clear() override
    {
        FreeItems();
        TSListPaged<T*>::Clear();
    }
    void LoadFromStream(QIODevice&) override { RaiseGridError("Object lists have no stream form"); }
    void SaveToStream(QIODevice&) const override { RaiseGridError("Object lists have no stream form"); }

protected:
    void FreeItem(T* item) override { delete item; }

private:
    void FreeItems()
    {
        // An item's destructor may reach back into the list; take each out before freeing it.
        for (size_t page = 0; page < this->m_dir.size(); ++page) {
            T** p = this->m_dir[page];
            if (!p)
                continue;
            for (int slot = 0; slot < this->PageSize(); ++slot) {
                if (T* item = p[slot]) {
                    p[slot] = nullptr;
                    this->FreeItem(item);
                }
            }
        }
    }
};

// A list of sub-lists created on demand with the item factory.
class TListSList : public TObjectSList<TSListBase> {
public:
    using ItemFactory = std::function<TSListBase*()>;

    explicit TListSList(ItemFactory factory);

    // The sub-list at index, created, stored and announced through ItemCreated when absent;
    // none for a negative index.
    TSListBase* GetList(int index)
    {
        if (TSListBase* list = Get(index))
            return list;
        return CreateList(index);
    }
    template <typename L> L* GetListAs(int index) { return static_cast<L*>(GetList(index)); }
    // The sub-list at index or none; creates nothing.
    TSListBase* FindList(int index) const { return Get(index); }

    // Count of non-empty sub-lists, then index and stream of each, ascending; empty sub-lists
    // are not written.
    void SaveToStream(QIODevice& stream) const override;
    // Reads what SaveToStream wrote into the sub-lists it names; the others stay as they are.
    void LoadFromStream(QIODevice& stream) override;

protected:
    virtual void ItemCreated(TSListBase* list, int index);

private:
    // GetList for an index without a sub-list.
    TSListBase* CreateList(int index);

    ItemFactory m_factory;
};

} // namespace ql
