/*
 * Tests the sparse lists and the little-endian stream helpers they are saved with. A list keeps
 * int32 items by index in pages of 16 slots or, in the large size class, 256, reading 0 wherever
 * nothing is stored. The tests check reads and writes across page boundaries, Last, the
 * consistency check, the variants that store values relative to a default, offset and index lookup
 * against brute force, stream layouts byte by byte, streams that must be refused, lists of lists,
 * and lists that own objects. Bytes builds expected streams, and save and load route a list
 * through a QBuffer.
 */
#include "XLLists.h"
#include "XLStream.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace ql;

namespace {

// Bytes of a little-endian stream built by hand.
struct Bytes {
    // Holds the bytes in call order; each builder returns *this so calls chain.
    QByteArray data;
    Bytes& byte(uint8_t v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes& i32(int32_t v)
    {
        // qToLittleEndian reorders from host order, so the four bytes appended are little-endian
        // on any host: i32(1) appends 01 00 00 00.
        const int32_t le = qToLittleEndian(v);
        data.append(reinterpret_cast<const char*>(&le), 4);
        return *this;
    }
    // Writes count copies of value; page(16, 0) is the 64 bytes of an empty small page.
    Bytes& page(int count, int32_t value)
    {
        for (int i = 0; i < count; ++i)
            i32(value);
        return *this;
    }
};

// Writes the whole list into a fresh array through a write-only buffer and returns it.
QByteArray save(const TSListBase& list)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    list.SaveToStream(b);
    return out;
}

// data is taken by value because QBuffer needs a non-const array; any exception from
// LoadFromStream reaches the caller, which the hostile-stream tests rely on.
void load(TSListBase& list, QByteArray data)
{
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    list.LoadFromStream(b);
}

} // namespace

TEST(SparseList, ReadsAndWritesAroundPageBoundaries)
{
    TSList list;
    EXPECT_TRUE(list.IsEmpty());
    // A negative index, or one with nothing stored, reads 0.
    EXPECT_EQ(list.Get(-1), 0);
    EXPECT_EQ(list.Get(0), 0);
    // A write to a negative index is dropped: Last stays -1 and no page is allocated.
    list.Put(-1, 5);
    EXPECT_EQ(list.Last(), -1);
    EXPECT_EQ(list.AllocatedPages(), 0);

    // Storing 0 where nothing is stored allocates nothing.
    list.Put(1000, 0);
    EXPECT_EQ(list.AllocatedPages(), 0);

    // The indexes sit on page edges: 15, 16 and 17 around the first 16-slot page, 255 and 256,
    // 4095, 65536, and 1048575, the last index small pages reach.
    const std::map<int, int32_t> values { { 0, 1 }, { 15, -2 }, { 16, 3 }, { 17, 4 }, { 255, 5 }, { 256, 6 },
        { 4095, 7 }, { 65536, 8 }, { 1048575, 9 } };
    for (auto [i, v] : values)
        list.Put(i, v);
    EXPECT_EQ(list.CheckConsistency(), "");
    EXPECT_EQ(list.Last(), 1048575);
    // Every index not written, including the gaps between allocated pages, must read 0.
    for (int i = -2; i < 70000; ++i) {
        auto it = values.find(i);
        ASSERT_EQ(list.Get(i), it == values.end() ? 0 : it->second) << i;
    }
    EXPECT_EQ(list.Get(1048575), 9);
    EXPECT_EQ(list.Get(1048576), 0);
    // Beyond the largest directory of large pages a write is refused loudly, not wrapped.
    EXPECT_THROW(list.Put(TSListBase::MaxIndex, 1), EXLGridError);
    // The refused write does not move the list to large pages.
    EXPECT_EQ(list.SizeClass(), 0);

    // Removing items lowers Last to the highest remaining one; pages stay.
    const int pages = list.AllocatedPages();
    list.Put(1048575, 0);
    EXPECT_EQ(list.Last(), 65536);
    list.Put(65536, 0);
    list.Put(4095, 0);
    EXPECT_EQ(list.Last(), 256);
    list.Put(100, 0); // nothing stored there: no change
    EXPECT_EQ(list.Last(), 256);
    EXPECT_EQ(list.AllocatedPages(), pages);
    EXPECT_EQ(list.CheckConsistency(), "");
    for (auto [i, v] : values)
        list.Put(i, 0);
    EXPECT_EQ(list.CheckConsistency(), "");
    EXPECT_EQ(list.Last(), -1);
    EXPECT_TRUE(list.IsEmpty());

    // Clear drops items and pages but keeps Count.
    list.SetCount(42);
    list.Put(3, 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 42);
    EXPECT_EQ(list.Get(3), 0);
    EXPECT_EQ(list.AllocatedPages(), 0);
}

// The first small page lives in the list itself, later ones in chunks; emptied, the list
// starts again from the page in place.
TEST(SparseList, FirstPageInPlaceThenChunks)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TSList list;
        std::map<int, int32_t> written;
        // These indexes fall in pages 0, 1, 2, 62 and 312 (index divided by 16), the five pages
        // expected below; removing 15 leaves page 0 allocated.
        for (int index : { 3, 15, 0, 16, 40, 1000, 17, 5000, 2 }) {
            list.Put(index, index + 7);
            written[index] = index + 7;
        }
        list.Put(15, 0);
        written.erase(15);
        EXPECT_EQ(list.CheckConsistency(), "");
        EXPECT_EQ(list.AllocatedPages(), 5);
        for (int i = -1; i <= 5100; ++i)
            EXPECT_EQ(list.Get(i), written.count(i) ? written[i] : 0) << i;
        list.Clear();
        EXPECT_EQ(list.AllocatedPages(), 0);
        EXPECT_EQ(list.Get(3), 0);
        // After Clear one write allocates one page again, the page kept in the list itself.
        list.Put(1, 9);
        EXPECT_EQ(list.Get(1), 9);
        EXPECT_EQ(list.Get(3), 0);
        EXPECT_EQ(list.AllocatedPages(), 1);
        EXPECT_EQ(list.CheckConsistency(), "");
    }
}

// A list whose bookkeeping a test can break, to see the check find it.
class BreakableList : public TSList {
public:
    // Writes m_last without Put, so Last can disagree with the stored items.
    void SetLastDirect(int last) { m_last = last; }
};

TEST(SparseList, ConsistencyCheckFindsAWrongLast)
{
    BreakableList list;
    list.Put(3, 1);
    list.Put(40, 2);
    EXPECT_EQ(list.CheckConsistency(), "");
    // 3 is below the highest stored index, 40, and 41 is above it; the check flags both.
    list.SetLastDirect(3);
    EXPECT_NE(list.CheckConsistency(), "");
    list.SetLastDirect(41);
    EXPECT_NE(list.CheckConsistency(), "");
    list.SetLastDirect(40);
    EXPECT_EQ(list.CheckConsistency(), "");
}

TEST(SparseList, ReadsSeeEveryWrite)
{
    TSList list;
    list.Put(5, 1);
    EXPECT_EQ(list.Get(5), 1);
    list.Put(5, 2);
    EXPECT_EQ(list.Get(5), 2);
    // Slot returns a reference to the stored item, and a write through it is seen by Get.
    list.Slot(5) = 3;
    EXPECT_EQ(list.Get(5), 3);
}

TEST(SparseList, ForEachVisitsInOrderAndStops)
{
    TSList list;
    for (int i : { 300, 2, 17, 40 })
        list.Put(i, i * 10);
    std::vector<int> seen;
    // Only stored items are visited, in ascending index; a callback returning 0 continues, and a
    // full walk returns 0.
    EXPECT_EQ(list.ForEach([&](int i, int32_t v) {
        EXPECT_EQ(v, i * 10);
        seen.push_back(i);
        return 0;
    }),
        0);
    EXPECT_EQ(seen, (std::vector<int> { 2, 17, 40, 300 }));
    // A nonzero return stops the walk and becomes the result of ForEach.
    EXPECT_EQ(list.ForEach([](int i, int32_t) { return i == 17 ? 99 : 0; }), 99);
}

TEST(SparseList, ValuesRelativeToDefault)
{
    // Stored items are differences from the default: 80 with default 60 is kept as 20, so raising
    // the default to 70 reads it as 90.
    TProZeroSList pro;
    pro.SetDefault(60);
    EXPECT_EQ(pro.GetValue(7), 60);
    pro.SetValue(3, 80);
    pro.SetValue(9, 10);
    EXPECT_EQ(pro.Last(), 9);
    pro.SetValue(9, 60); // the default removes the item
    EXPECT_EQ(pro.Last(), 3);
    EXPECT_EQ(pro.Get(9), 0);
    pro.SetDefault(70); // every stored value moves with the default
    EXPECT_EQ(pro.GetValue(3), 90);
    EXPECT_EQ(pro.GetValue(4), 70);

    // For sizes, changing the default drops every individual size but not Count.
    TXLSizeList sizes;
    sizes.SetDefault(60);
    sizes.SetValue(3, 80);
    sizes.SetCount(5);
    sizes.SetDefault(70); // drops every individual size
    EXPECT_EQ(sizes.GetValue(3), 70);
    EXPECT_TRUE(sizes.IsEmpty());
    EXPECT_EQ(sizes.Count(), 5);

    // A stored 0 means the default here, so a real 0 needs another stored form, which the test
    // shows as 1.
    TDefSList def;
    def.SetDefault(7);
    EXPECT_EQ(def.GetValue(2), 7);
    def.SetValue(2, 0); // 0 is a value of its own, stored as 1
    EXPECT_EQ(def.Get(2), 1);
    EXPECT_EQ(def.GetValue(2), 0);
    def.SetValue(4, -5);
    EXPECT_EQ(def.GetValue(4), -5);
    def.SetValue(4, 7);
    def.SetValue(2, 7);
    EXPECT_TRUE(def.IsEmpty());
}

TEST(SparseList, OffsetAndIndexAtExamples)
{
    TProZeroSList list;
    list.SetDefault(60);
    // pos goes in as a position and comes back as the start of the found index's span; with
    // default 60, position 1000 lies in index 16 (1000 / 60 is 16.67), which starts at 960.
    struct Case {
        int pos, index, start;
    };
    for (const Case& c : { Case { 0, 0, 0 }, Case { 59, 0, 0 }, Case { 60, 1, 60 }, Case { 1000, 16, 960 },
             Case { -5, 0, 0 }, Case { 100000, 1666, 99960 } }) {
        int pos = c.pos;
        EXPECT_EQ(list.IndexAt(pos), c.index) << c.pos;
        EXPECT_EQ(pos, c.start) << c.pos;
    }
    EXPECT_EQ(list.Offset(0), 0);
    EXPECT_EQ(list.Offset(-3), 0);
    list.SetValue(1, 100);
    // Spans 60, 100 and 60 end index 2 at 220.
    EXPECT_EQ(list.Offset(3), 220);

    // With default 0 every span is empty; IndexAt gives 0 and sets pos to 0.
    TProZeroSList zeroDefault;
    int pos = 500;
    EXPECT_EQ(zeroDefault.IndexAt(pos), 0);
    EXPECT_EQ(pos, 0);
}

TEST(SparseList, OffsetAndIndexAtMatchBruteForce)
{
    // A fixed seed makes any failure reproducible.
    std::mt19937 rng(7);
    for (int round = 0; round < 4; ++round) {
        TProZeroSList list;
        const int def = 5 + round * 7;
        list.SetDefault(def);
        std::vector<int> sizes(3000, def);
        // Sparse pockets of custom sizes (zeros included), far apart so that nil pages
        // lie between them.
        for (int k = 0; k < 200; ++k) {
            const int i = int(rng() % 3000);
            // Only indexes whose remainder modulo 97 is at most 40 get custom sizes, leaving runs
            // of 56 default indexes between the pockets.
            if (i % 97 > 40)
                continue;
            const int v = int(rng() % 50);
            sizes[size_t(i)] = v;
            list.SetValue(i, v);
        }
        // prefix[n] sums the first n sizes, the value Offset(n) must give.
        std::vector<int> prefix(sizes.size() + 1, 0);
        for (size_t i = 0; i < sizes.size(); ++i)
            prefix[i + 1] = prefix[i] + sizes[i];
        for (int n = 0; n <= 3000; n += 7)
            ASSERT_EQ(list.Offset(n), prefix[size_t(n)]) << n;
        for (int p = 1; p < prefix.back(); p += 3) {
            // Brute force: the first index whose span holds p (a boundary belongs to the next).
            size_t expect = 0;
            // A span of size 0 never satisfies the test, so the search passes over empty indexes
            // to the one that really holds p.
            while (!(prefix[expect] <= p && p < prefix[expect + 1]))
                ++expect;
            int pos = p;
            ASSERT_EQ(list.IndexAt(pos), int(expect)) << "pos " << p;
            ASSERT_EQ(pos, prefix[expect]) << "pos " << p;
        }
    }
}

TEST(SparseList, StreamRoundTrip)
{
    TSList list;
    list.SetCount(1234);
    list.Put(0, 1);
    list.Put(17, -7);
    list.Put(5000, 0x7FFFFFFF);
    const QByteArray bytes = save(list);
    // Size class, count, page count, then three pages of 16 slots.
    EXPECT_EQ(bytes.size(), 1 + 4 + 4 + 3 * (4 + 64));
    // A leading 0 for the small size class, then Count 1234 and three pages.
    EXPECT_EQ(bytes.left(9), Bytes().byte(0).i32(1234).i32(3).data);
    // Page numbers, not first indexes.
    EXPECT_EQ(bytes.mid(9, 4), Bytes().i32(0).data);
    // Each page record is a 4-byte page number plus 16 slots of 4 bytes, 68 bytes; index 5000 lies
    // in page 312 since 5000 / 16 is 312.5.
    EXPECT_EQ(bytes.mid(9 + 68, 4), Bytes().i32(1).data);
    EXPECT_EQ(bytes.mid(9 + 2 * 68, 4), Bytes().i32(312).data);

    TSList back;
    back.Put(3, 3); // replaced by the read
    load(back, bytes);
    EXPECT_EQ(back.Count(), 1234);
    EXPECT_EQ(back.Get(3), 0);
    EXPECT_EQ(back.Get(0), 1);
    EXPECT_EQ(back.Get(17), -7);
    EXPECT_EQ(back.Get(5000), 0x7FFFFFFF);
    EXPECT_EQ(back.Last(), 5000);
    EXPECT_EQ(save(back), bytes);
}

TEST(SparseList, EmptiedPagesAreWrittenAndReadBackEmpty)
{
    TSList list;
    list.Put(20, 5);
    list.Put(20, 0);
    const QByteArray bytes = save(list);
    // An emptied page is still written: size class 0, count 0, one page, page number 1 (index 20 /
    // 16), and 16 zero slots; read back, the list is empty but keeps that page.
    EXPECT_EQ(bytes, Bytes().byte(0).i32(0).i32(1).i32(1).page(16, 0).data);
    TSList back;
    load(back, bytes);
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_EQ(back.AllocatedPages(), 1);
}

TEST(SparseList, ReadsTheLargePageSizeClass)
{
    Bytes b;
    // Slot 3 of page 2 is index 2 * 256 + 3 = 515.
    b.byte(1).i32(7).i32(1).i32(2); // page 2 of 256 slots: indexes 512..767
    for (int i = 0; i < 256; ++i)
        b.i32(i == 3 ? 42 : 0);
    TSList list;
    load(list, b.data);
    EXPECT_EQ(list.SizeClass(), 1);
    EXPECT_EQ(list.PageSize(), 256);
    EXPECT_EQ(list.Get(515), 42);
    EXPECT_EQ(list.Last(), 515);
    // Index 1000 lies in page 3 (768 to 1023), a second large page.
    list.Put(1000, 9);
    EXPECT_EQ(list.Get(1000), 9);
    EXPECT_EQ(list.AllocatedPages(), 2);
    // A 9-byte header, then two pages of a 4-byte number and 256 slots of 4 bytes.
    EXPECT_EQ(save(list).size(), 9 + 2 * (4 + 1024));
    list.Clear(); // keeps the size class
    EXPECT_EQ(list.SizeClass(), 1);
}

TEST(SparseList, HostileStreamsFailCleanly)
{
    // A valid stream of one small page, page number 0, every slot 1; truncating it by one byte
    // must fail.
    const QByteArray onePage = Bytes().byte(0).i32(1).i32(1).i32(0).page(16, 1).data;
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        { "empty", {} },
        { "size class 2", Bytes().byte(2).i32(0).i32(0).data },
        { "negative count", Bytes().byte(0).i32(-1).i32(0).data },
        { "negative page count", Bytes().byte(0).i32(0).i32(-1).data },
        { "huge page count", Bytes().byte(0).i32(0).i32(0x7FFFFFFF).data },
        { "page count beyond the data", Bytes().byte(0).i32(0).i32(2).i32(0).page(16, 1).data },
        { "negative page number", Bytes().byte(0).i32(0).i32(1).i32(-1).page(16, 1).data },
        { "page number beyond the directory", Bytes().byte(0).i32(0).i32(1).i32(65536).page(16, 1).data },
        { "truncated page", onePage.left(onePage.size() - 1) },
    };
    for (const Case& c : cases) {
        TSList list;
        // The item put here must not survive a failed load: afterwards the list is empty, has no
        // pages and passes its check.
        list.Put(2, 2);
        EXPECT_THROW(load(list, c.data), EXLGridError) << c.name;
        EXPECT_EQ(list.CheckConsistency(), "") << c.name;
        EXPECT_TRUE(list.IsEmpty()) << c.name;
        EXPECT_EQ(list.AllocatedPages(), 0) << c.name;
    }

    // A list of lists starts with the number of sub-lists written, then gives an index and a
    // sub-list stream for each; a size class of 9 makes the sub-list bad.
    const Case nested[] = {
        { "negative count", Bytes().i32(-3).data },
        { "huge count", Bytes().i32(0x40000000).data },
        { "negative index", Bytes().i32(1).i32(-1).byte(0).i32(0).i32(0).data },
        { "index beyond the directory", Bytes().i32(1).i32(0x7FFFFFFF).byte(0).i32(0).i32(0).data },
        { "bad sub-list", Bytes().i32(1).i32(4).byte(9).i32(0).i32(0).data },
    };
    for (const Case& c : nested) {
        // The factory makes each sub-list the load needs.
        TListSList list([] { return new TSList; });
        EXPECT_THROW(load(list, c.data), EXLGridError) << c.name;
    }
}

TEST(SparseList, AnIndexBeyondSmallPagesTakesLargePages)
{
    // A table of 16,777,216 rows: a row list of small pages reaches 1,048,576 of them.
    TSList list;
    list.SetCount(77);
    const std::map<int, int32_t> values { { 0, 1 }, { 17, -2 }, { 1048575, 3 }, { 1048576, 4 },
        { TSListBase::MaxIndex - 1, 5 } };
    for (auto [i, v] : values)
        list.Put(i, v);
    // Index 1048576 is beyond small pages, so the list moves to the large size class while keeping
    // earlier items and Count.
    EXPECT_EQ(list.SizeClass(), 1);
    EXPECT_EQ(list.CheckConsistency(), "");
    EXPECT_EQ(list.Last(), TSListBase::MaxIndex - 1);
    EXPECT_EQ(list.Count(), 77);
    std::map<int, int32_t> seen;
    list.ForEach([&](int index, int32_t item) {
        seen[index] = item;
        return 0;
    });
    EXPECT_EQ(seen, values);
    EXPECT_THROW(list.Put(TSListBase::MaxIndex, 1), EXLGridError);

    TSList back;
    load(back, save(list));
    EXPECT_EQ(back.SizeClass(), 1);
    EXPECT_EQ(back.Get(TSListBase::MaxIndex - 1), 5);
    EXPECT_EQ(back.Get(1048576), 4);

    // Lists of rows and of cells own their items across the change.
    static int alive = 0;
    struct Counted {
        Counted() { ++alive; }
        ~Counted() { --alive; }
    };
    {
        TObjectSList<Counted> rows;
        Counted* first = new Counted;
        rows.Put(3, first);
        // Index 5000000 moves the object list to large pages; both objects must stay alive and be
        // destroyed with the list.
        rows.Put(5000000, new Counted);
        EXPECT_EQ(rows.Get(3), first);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);

    // The stream of a list of lists names rows up to the largest index.
    TListSList layer([] { return new TSList; });
    // GetListAs creates the sub-list at that index on first use.
    layer.GetListAs<TSList>(TSListBase::MaxIndex - 1)->Put(0, 8);
    TListSList layerBack([] { return new TSList; });
    load(layerBack, save(layer));
    EXPECT_EQ(static_cast<TSList*>(layerBack.FindList(TSListBase::MaxIndex - 1))->Get(0), 8);
}

TEST(SparseList, ListOfListsStream)
{
    int created = 0;
    // Counts each sub-list made, checks that the factory's default of 4 is in place, and sets the
    // new list's Count to its index, which is why list 3 reads back with Count 3.
    struct Announcing : TListSList {
        int* counter;
        Announcing(int* c)
            : TListSList([] {
                auto* l = new TDefSList;
                l->SetDefault(4);
                return l;
            })
            , counter(c)
        {
        }
        void ItemCreated(TSListBase* list, int index) override
        {
            ++*counter;
            EXPECT_EQ(static_cast<TDefSList*>(list)->Default(), 4);
            list->SetCount(index);
        }
    } layer(&created);

    // A negative index gives null and creates nothing.
    EXPECT_EQ(layer.GetList(-1), nullptr);
    layer.GetListAs<TDefSList>(3)->SetValue(7, 0);
    layer.GetListAs<TDefSList>(40)->SetValue(1, 9);
    layer.GetList(10); // stays empty: not written
    EXPECT_EQ(created, 3);
    // Asking again returns the same list and creates no other.
    EXPECT_EQ(layer.GetList(3), layer.GetList(3));
    EXPECT_EQ(created, 3);

    const QByteArray bytes = save(layer);
    // Only the two sub-lists with items are written, so the stream starts with 2 and then the
    // first index, 3.
    EXPECT_EQ(bytes.left(8), Bytes().i32(2).i32(3).data);

    Announcing back(&created);
    back.GetListAs<TDefSList>(99)->SetValue(0, 1); // not named by the stream: left as it is
    load(back, bytes);
    EXPECT_EQ(back.GetListAs<TDefSList>(3)->GetValue(7), 0);
    // Count 3 comes from ItemCreated on the reading side, not from the stream.
    EXPECT_EQ(back.GetListAs<TDefSList>(3)->Count(), 3);
    EXPECT_EQ(back.GetListAs<TDefSList>(40)->GetValue(1), 9);
    EXPECT_EQ(back.GetListAs<TDefSList>(99)->GetValue(0), 1);
    EXPECT_EQ(back.FindList(10), nullptr);

    TListSList onlyEmpty([] { return new TSList; });
    onlyEmpty.GetList(0);
    onlyEmpty.GetList(500)->SetCount(3);
    // Sub-lists with a Count but no items are skipped, leaving a count of 0 alone.
    EXPECT_EQ(save(onlyEmpty), Bytes().i32(0).data);
}

TEST(SparseList, ObjectListsOwnTheirItems)
{
    static int alive = 0;
    struct Counted {
        Counted() { ++alive; }
        ~Counted() { --alive; }
    };
    {
        TObjectSList<Counted> list;
        list.Put(0, new Counted);
        list.Put(100, new Counted);
        EXPECT_EQ(alive, 2);
        list.Clear();
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(list.IsEmpty());
        list.Put(5, new Counted);
        // Object lists cannot be saved and throw; the item put here is still freed when the list
        // goes out of scope.
        EXPECT_THROW(save(list), EXLGridError);
    }
    EXPECT_EQ(alive, 0);
}

TEST(XLStream, IntegersAndStringsAreLittleEndian)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::ReadWrite);
    WriteInteger(b, 0x01020304);
    WriteDouble(b, 1.5);
    WriteString(b, "ab");
    WriteString(b, "");
    WriteWord(b, 0x0A0B);
    EXPECT_EQ(out.left(4), QByteArray("\x04\x03\x02\x01", 4));
    // The double is written as its 8 IEEE 754 bytes in little-endian order.
    EXPECT_EQ(out.mid(4, 8), QByteArray("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8));
    // A string is an int32 length followed by its bytes with no terminator; the empty string is a
    // zero length alone.
    EXPECT_EQ(out.mid(12, 6),
        QByteArray("\x02\x00\x00\x00"
                   "ab",
            6));
    EXPECT_EQ(out.mid(18, 4), QByteArray(4, '\0'));
    b.seek(0);
    EXPECT_EQ(ReadInteger(b), 0x01020304);
    EXPECT_EQ(ReadDouble(b), 1.5);
    EXPECT_EQ(ReadString(b), "ab");
    EXPECT_EQ(ReadString(b), "");
    EXPECT_EQ(ReadWord(b), 0x0A0B);
    // Reading past the end of the stream throws.
    EXPECT_THROW(ReadByte(b), EXLGridError);
}

TEST(XLStream, StringLengthsFromTheStreamAreChecked)
{
    // A negative length reads as empty and consumes only the length.
    QByteArray data = Bytes().i32(-5).byte(7).data;
    QBuffer b(&data);
    b.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadString(b), "");
    EXPECT_EQ(ReadByte(b), 7);

    // A length beyond the stream raises before anything is allocated for it.
    QByteArray huge = Bytes().i32(0x7FFFFFF0).byte('x').data;
    QBuffer h(&huge);
    h.open(QIODevice::ReadOnly);
    EXPECT_THROW(ReadString(h), EXLGridError);
}
