#pragma once
// Small objects of the grid (cells, the rows' sparse lists) come from slabs, one set of slabs per
// size class: a sheet of a million cells makes and frees millions of them, and the general heap
// spends more time sorting its bins after a sheet is freed than filling the next one. Slabs are
// mapped with their pages faulted in at once. Once the last object of a size class is freed its
// slabs are kept for the next sheet, as the heap keeps its freed blocks: pages mapped anew cost
// a fault each, which on some machines takes longer than filling the cells (XLPoolTrim returns
// them).
//
// Under the address sanitizer every object comes from operator new, so that it is checked.
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace ql {

// Objects of one size class (a multiple of 16 bytes) from slabs that grow from 64 KB to 4 MB.
// Not thread-safe; XLPoolAllocate guards the shared pools.
class TXLSlabPool {
public:
    explicit TXLSlabPool(size_t objectSize);
    ~TXLSlabPool();
    TXLSlabPool(const TXLSlabPool&) = delete;
    TXLSlabPool& operator=(const TXLSlabPool&) = delete;

    void* Allocate(); // throws std::bad_alloc
    // p came from Allocate. Once no object is left the slabs are kept and used again from the
    // first one.
    void Free(void* p) noexcept;
    // Returns every slab to the system when no object is left; false otherwise.
    bool Trim() noexcept;

    size_t ObjectSize() const { return m_objectSize; }
    size_t Live() const { return m_live; }
    // Bytes mapped for slabs.
    size_t SlabBytes() const { return m_slabBytes; }
    size_t SlabCount() const { return m_slabs.size(); }

private:
    struct Node {
        Node* next;
    };
    void ReleaseSlabs() noexcept;

    size_t m_objectSize;
    std::vector<std::pair<char*, size_t>> m_slabs;
    Node* m_free = nullptr;
    size_t m_slab = 0; // the slab m_next points into
    char* m_next = nullptr;
    char* m_end = nullptr;
    size_t m_live = 0;
    size_t m_slabBytes = 0;
};

// Objects up to this size are pooled; larger ones come from operator new.
constexpr size_t kXLPoolLargest = 512;

void* XLPoolAllocate(size_t bytes); // throws std::bad_alloc
void XLPoolFree(void* p, size_t bytes) noexcept;
// Bytes of the shared pools' objects in use (0 under the address sanitizer), for memory figures:
// the heap statistics do not see them.
size_t XLPoolBytesInUse();
// Returns the slabs of every size class without objects to the system.
void XLPoolTrim();

} // namespace ql
