/*
 * Implements the out-of-line parts of the paged lists: size-class setup, the stream form of 32-bit
 * lists, pixel offsets and hit-testing over size lists, and creating and streaming sub-lists. A
 * 32-bit list is streamed as its size class, its count and its allocated page count, then each
 * page's number and its slots in little-endian order. A list of lists writes each non-empty
 * sub-list's index before that sub-list's stream.
 */
#include "XLLists.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace ql {

void TSListBase::Renumber(int, int)
{
}

void TSListBase::SetSizeClass(uint8_t sizeClass)
{
    m_sizeClass = sizeClass;
    // In size class 0, index 37 gives page 37 >> 4 = 2 and slot 37 & 15 = 5.
    m_mask = sizeClass == 0 ? 15 : 255;
    m_shift = sizeClass == 0 ? 4 : 8;
}

// ---- TSList ----

void TSList::LoadFromStream(QIODevice& stream)
{
    Clear();
    try {
        const uint8_t sizeClass = ReadByte(stream);
        if (sizeClass > 1)
            RaiseGridError("Invalid list size class");
        const int32_t count = ReadInteger(stream);
        if (count < 0)
            RaiseGridError("Invalid list count");
        SetSizeClass(sizeClass);
        m_count = count;
        const int32_t pages = ReadInteger(stream);
        // A stored page is its 4-byte number plus its slots: 68 bytes in size class 0, 1028 in
        // class 1.
        const qint64 pageBytes = 4 + qint64(PageSize()) * 4;
        if (pages < 0 || pages > MaxPages)
            RaiseGridError("Invalid list page count");
        CheckStreamHolds(stream, qint64(pages) * pageBytes);
        for (int32_t i = 0; i < pages; ++i) {
            const int32_t number = ReadInteger(stream);
            if (number < 0 || number >= MaxPages)
                RaiseGridError("Invalid list page number");
            int32_t* page = &Slot(number << m_shift);
            ReadBuffer(stream, page, qint64(PageSize()) * 4);
            for (int s = 0; s < PageSize(); ++s)
                page[s] = qFromLittleEndian(page[s]);
            // Last first moves to the page's end (63 for page 3 in class 0); RecomputeLast then
            // scans back from there to the highest non-zero item.
            m_last = std::max(m_last, ((number + 1) << m_shift) - 1);
        }
        RecomputeLast();
    } catch (...) {
        // A failed load leaves an empty list, not the pages read so far.
        Clear();
        throw;
    }
}

void TSList::SaveToStream(QIODevice& stream) const
{
    WriteByte(stream, m_sizeClass);
    WriteInteger(stream, m_count);
    WriteInteger(stream, AllocatedPages());
    std::vector<int32_t> buffer(static_cast<size_t>(PageSize()));
    for (size_t page = 0; page < m_dir.size(); ++page) {
        const int32_t* p = m_dir[page];
        if (!p)
            continue;
        WriteInteger(stream, int32_t(page));
        for (int s = 0; s < PageSize(); ++s)
            buffer[size_t(s)] = qToLittleEndian(p[s]);
        WriteBuffer(stream, buffer.data(), qint64(PageSize()) * 4);
    }
}

// ---- TProZeroSList ----

int TProZeroSList::Offset(int n) const
{
    // Sizes come from files; a sum beyond 32 bits saturates instead of wrapping.
    return int(std::clamp<int64_t>(Offset64(n), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t TProZeroSList::Offset64(int n) const
{
    if (n <= 0)
        return 0;
    // With Default 20, n = 20, a stored 5 at index 3 and -4 at index 17, the sum is 400 + 5 - 4 =
    // 401; in the page holding n, only the slots below n count.
    int64_t sum = int64_t(n) * m_default;
    const int64_t size = PageSize();
    for (size_t page = 0; page < m_dir.size(); ++page) {
        const int64_t first = int64_t(page) * size;
        if (first >= n)
            break;
        const int32_t* p = m_dir[page];
        if (!p)
            continue;
        const int used = int(std::min<int64_t>(size, n - first));
        for (int s = 0; s < used; ++s)
            sum += p[s];
    }
    return sum;
}

int TProZeroSList::IndexAt(int& pos) const
{
    // This also keeps the final division from dividing by zero.
    if (pos <= 0 || m_default <= 0) {
        pos = 0;
        return 0;
    }
    int64_t r = pos;
    int64_t base = 0;
    const int64_t nilSpan = int64_t(PageSize()) * m_default;
    for (size_t page = 0; page < m_dir.size(); ++page) {
        const int32_t* p = m_dir[page];
        if (!p) {
            // A missing page spans PageSize times Default and is skipped whole; when pos falls
            // inside it, the division after the loop finds the index.
            if (r >= nilSpan) {
                r -= nilSpan;
                base += PageSize();
                continue;
            }
            break;
        }
        for (int s = 0; s < PageSize(); ++s) {
            const int64_t span = int64_t(p[s]) + m_default;
            r -= span;
            if (r < 0) {
                // r + span is how far pos lay inside this span.
                pos = int(pos - (r + span));
                return int(std::min<int64_t>(base + s, std::numeric_limits<int>::max()));
            }
        }
        base += PageSize();
    }
    // Beyond the directory every page is nil: one division covers them all.
    const int64_t index = base + r / m_default;
    // With Default 20 and no pages, pos 45 gives index 2 and moves pos to 40.
    pos = int(pos - r % m_default);
    return int(std::min<int64_t>(index, std::numeric_limits<int>::max()));
}

// ---- TZeroSList ----

void TZeroSList::SetDefault(int value)
{
    m_default = value;
    // Stored values are differences from the old default, so they are dropped rather than shifted.
    Clear();
}

// ---- TListSList ----

TListSList::TListSList(ItemFactory factory)
    : m_factory(std::move(factory))
{
}

TSListBase* TListSList::CreateList(int index)
{
    if (index < 0)
        return nullptr;
    // If Slot raises, for example for an index at or beyond MaxIndex, the new list is freed; once
    // stored, it is owned by this list and deleted through FreeItem.
    std::unique_ptr<TSListBase> created(m_factory());
    Slot(index) = created.get();
    TSListBase* list = created.release();
    ItemCreated(list, index);
    return list;
}

void TListSList::ItemCreated(TSListBase*, int)
{
}

void TListSList::SaveToStream(QIODevice& stream) const
{
    // The count comes before the entries, so one pass counts and a second pass writes.
    int32_t count = 0;
    ForEach([&](int, TSListBase* list) {
        count += list->IsEmpty() ? 0 : 1;
        return 0;
    });
    WriteInteger(stream, count);
    ForEach([&](int index, TSListBase* list) {
        if (!list->IsEmpty()) {
            WriteInteger(stream, index);
            list->SaveToStream(stream);
        }
        return 0;
    });
}

void TListSList::LoadFromStream(QIODevice& stream)
{
    const int32_t count = ReadInteger(stream);
    // Each entry takes at least its index and an empty list stream (13 bytes).
    if (count < 0)
        RaiseGridError("Invalid list count");
    // The 13 bytes are a 4-byte index plus an empty list's size class byte, count and page count
    // (1 + 4 + 4).
    CheckStreamHolds(stream, qint64(count) * 13);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = ReadInteger(stream);
        if (index < 0 || index >= MaxIndex)
            RaiseGridError("Invalid list index");
        GetList(index)->LoadFromStream(stream);
    }
}

} // namespace ql
