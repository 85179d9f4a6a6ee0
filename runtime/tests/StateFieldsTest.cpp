#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StateFields.h"
#include "TestFiles.h"

namespace {

constexpr unsigned int kNewest = 3;
constexpr unsigned int kAbsentWord = 0xFFFFFFFFu;

// A mission's block in small: every kind of field, and fields that
// versions 2 and 3 added.
struct Block {
    unsigned int id = 0;
    bool flag = false;
    unsigned char byteFlag = 0; // a byte kept as it lies
    float ratio = 0.0f;
    unsigned int counted[3] = {};
    unsigned int packed[2] = {};
    unsigned int list[4] = {};
    unsigned int listCount = 0;
    unsigned int next = 0; // indexes `packed`
    unsigned int addedIn2 = 0;
    bool flagIn3 = false;
    unsigned int wordIn3 = 0;
};

template <class Fields>
void BlockFields(Fields& b, Block& s)
{
    b.Word(s.id).Flag(s.flag).Byte(s.byteFlag).Float(s.ratio);
    b.Counted(s.counted);
    b.Packed(s.packed);
    b.List(s.list, s.listCount);
    b.Index(s.next, 2);
    b.Since(2, [&] { b.Word(s.addedIn2); }, [&] { s.addedIn2 = kAbsentWord; });
    b.Since(3).Flag(s.flagIn3, true).Word(s.wordIn3, 1);
}

Block Filled()
{
    Block s;
    s.id = 0x11223344u;
    s.flag = true;
    s.byteFlag = 0xA5;
    s.ratio = 1.5f;
    s.counted[0] = 7;
    s.counted[1] = 8;
    s.counted[2] = 9;
    s.packed[0] = 21;
    s.packed[1] = 22;
    s.list[0] = 31;
    s.list[1] = 32;
    s.listCount = 2;
    s.next = 1;
    s.addedIn2 = 40;
    s.flagIn3 = false;
    s.wordIn3 = 50;
    return s;
}

// What a block of each version holds, byte for byte.
Bytes Stored(unsigned int version)
{
    Bytes b = Concat({Le32(version), Le32(0x11223344u), {1}, {0xA5}, {0x00, 0x00, 0xC0, 0x3F}, Le32(3), Le32(7),
                      Le32(8), Le32(9), Le32(21), Le32(22), Le32(2), Le32(31), Le32(32), Le32(1)});
    if (version >= 2)
        b = Concat({b, Le32(40)});
    if (version >= 3)
        b = Concat({b, {0}, Le32(50)});
    return b;
}

// L_File calls each version's block takes (the packed array is one).
unsigned int Calls(unsigned int version)
{
    const unsigned int v1 = 1 + 4 + 4 + 1 + 3 + 1; // version, singles, counted, packed, list, index
    return v1 + (version >= 2 ? 1 : 0) + (version >= 3 ? 2 : 0);
}

// Reads `bytes` from a memory file into `s`; false when Load would refuse it.
bool ReadFrom(const Bytes& bytes, Block& s)
{
    L_File file;
    if (!file.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false))
        return false;
    StateFieldReader r(file, 1, kNewest);
    BlockFields(r, s);
    return r.Ok();
}

// A block with fresh values that a read must not touch unless it says so.
Block Untouched()
{
    Block s;
    s.id = 0xAAAA;
    s.addedIn2 = 0xBBBB;
    s.flagIn3 = false;
    s.wordIn3 = 0xCCCC;
    s.listCount = 1;
    s.list[0] = 0xDDDD;
    s.next = 0;
    return s;
}

} // namespace

TEST(StateFields, WriterWritesEveryFieldAtTheCurrentVersion)
{
    TempDir dir;
    Block s = Filled();
    bool ok = false;
    unsigned int reads = 0, writes = 0;
    const Bytes written = WrittenBy(dir, [&](L_File& file) {
        StateFieldWriter w(file, kNewest);
        BlockFields(w, s);
        ok = w.Ok();
        file.GetDiskCallCounts(reads, writes);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(written, Stored(kNewest));
    EXPECT_EQ(writes, Calls(kNewest));
}

TEST(StateFields, EachVersionReadsItsFieldsAndDefaultsTheLaterOnes)
{
    struct Case {
        unsigned int version;
        unsigned int addedIn2;
        bool flagIn3;
        unsigned int wordIn3;
    };
    const Case cases[] = {
        {1, kAbsentWord, true, 1},
        {2, 40, true, 1},
        {3, 40, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        Block s = Untouched();
        const Bytes bytes = Stored(c.version);
        L_File file;
        ASSERT_TRUE(file.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false));
        StateFieldReader r(file, 1, kNewest);
        BlockFields(r, s);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.Version(), c.version);
        EXPECT_EQ(file.GetPosition(), bytes.size()) << "the whole block is read, nothing past it";
        EXPECT_EQ(s.id, 0x11223344u);
        EXPECT_EQ(s.byteFlag, 0xA5);
        EXPECT_EQ(s.ratio, 1.5f);
        EXPECT_EQ(s.counted[2], 9u);
        EXPECT_EQ(s.packed[1], 22u);
        EXPECT_EQ(s.listCount, 2u);
        EXPECT_EQ(s.list[1], 32u);
        EXPECT_EQ(s.next, 1u);
        EXPECT_EQ(s.addedIn2, c.addedIn2);
        EXPECT_EQ(s.flagIn3, c.flagIn3);
        EXPECT_EQ(s.wordIn3, c.wordIn3);
    }
}

TEST(StateFields, VersionsOutsideTheRangeAreRefusedBeforeAnyField)
{
    for (unsigned int version : {0u, kNewest + 1, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        Bytes bytes = Stored(kNewest);
        const Bytes v = Le32(version);
        std::copy(v.begin(), v.end(), bytes.begin());
        Block s = Untouched();
        EXPECT_FALSE(ReadFrom(bytes, s));
        EXPECT_EQ(s.id, 0xAAAAu);
        EXPECT_EQ(s.addedIn2, 0xBBBBu) << "no default for a refused block";
        EXPECT_EQ(s.wordIn3, 0xCCCCu);
    }
}

// A block cut anywhere fails; an older block cut inside its own fields
// gives none of the later defaults.
TEST(StateFields, TruncatedBlockFailsAndGivesNoDefaults)
{
    for (unsigned int version = 1; version <= kNewest; ++version) {
        const Bytes full = Stored(version);
        for (std::size_t size = 0; size < full.size(); ++size) {
            SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(size) + " bytes");
            Block s = Untouched();
            EXPECT_FALSE(ReadFrom(Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)), s));
            if (version < 2) {
                EXPECT_EQ(s.addedIn2, 0xBBBBu);
            }
            EXPECT_EQ(s.wordIn3, 0xCCCCu);
            EXPECT_FALSE(s.flagIn3);
        }
    }
}

// Values from the block that would index past an array are refused: the
// read fails there and the target keeps its value. A counted array that
// always holds its capacity drops what lies past it instead.
TEST(StateFields, ValuesPastTheirBoundsAreRefused)
{
    const std::size_t listCountAt = 4 + 4 + 1 + 1 + 4 + 16 + 8;
    const std::size_t nextAt = listCountAt + 12;
    struct Case {
        const char* name;
        std::size_t at;
        unsigned int value;
        bool loads;
    };
    const Case cases[] = {
        {"list count past capacity", listCountAt, 5, false},
        {"list count huge", listCountAt, 0xFFFFFFFFu, false},
        {"index at the bound", nextAt, 2, false},
        {"index huge", nextAt, 0xFFFFFFFFu, false},
        {"index below the bound", nextAt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Stored(kNewest);
        const Bytes v = Le32(c.value);
        std::copy(v.begin(), v.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        Block s = Untouched();
        EXPECT_EQ(ReadFrom(bytes, s), c.loads);
        if (!c.loads) {
            EXPECT_EQ(s.listCount, c.at == listCountAt ? 1u : 2u);
            EXPECT_LT(s.next, 2u);
            EXPECT_EQ(s.addedIn2, 0xBBBBu);
        }
    }

    // A list whose stored count passes its capacity is refused even when
    // the elements are all there.
    Bytes wide = Stored(kNewest);
    const Bytes five = Le32(5);
    std::copy(five.begin(), five.end(), wide.begin() + static_cast<std::ptrdiff_t>(listCountAt));
    wide.insert(wide.begin() + static_cast<std::ptrdiff_t>(listCountAt + 12), 12, 0x55);
    Block s = Untouched();
    EXPECT_FALSE(ReadFrom(wide, s));
    EXPECT_EQ(s.list[0], 0xDDDDu);
    EXPECT_EQ(s.listCount, 1u);

    // The full-capacity array reads five, keeps three, and goes on.
    Bytes counted = Stored(kNewest);
    const Bytes countFive = Le32(5);
    std::copy(countFive.begin(), countFive.end(), counted.begin() + 14);
    counted.insert(counted.begin() + 14 + 4 + 12, 8, 0x66);
    Block t = Untouched();
    EXPECT_TRUE(ReadFrom(counted, t));
    EXPECT_EQ(t.counted[2], 9u);
    EXPECT_EQ(t.wordIn3, 50u);
}

TEST(StateFields, WriterRefusesAListPastItsCapacity)
{
    TempDir dir;
    Block s = Filled();
    s.listCount = 5;
    bool ok = true;
    WrittenBy(dir, [&](L_File& file) {
        StateFieldWriter w(file, kNewest);
        BlockFields(w, s);
        ok = w.Ok();
    });
    EXPECT_FALSE(ok);
}

// The k-th read fails: the read stops there (no later call), and the
// defaults of an older block are given only once all its fields were read.
TEST(StateFields, KthFailedReadStopsTheBlockThere)
{
    TempDir dir;
    for (unsigned int version = 1; version <= kNewest; ++version) {
        const std::string path = dir.File("v" + std::to_string(version) + ".bin");
        WriteAll(path, Stored(version));
        for (unsigned int k = 1; k <= Calls(version) + 1; ++k) {
            SCOPED_TRACE("version " + std::to_string(version) + ", read " + std::to_string(k));
            L_File file;
            ASSERT_TRUE(file.OpenDisk(path.c_str(), false));
            ASSERT_TRUE(file.SetDiskFaults(k, 0));
            Block s = Untouched();
            StateFieldReader r(file, 1, kNewest);
            BlockFields(r, s);
            unsigned int reads = 0, writes = 0;
            file.GetDiskCallCounts(reads, writes);
            const bool failed = k <= Calls(version);
            EXPECT_EQ(r.Ok(), !failed);
            EXPECT_EQ(reads, failed ? k : Calls(version)) << "nothing is read after the failed read";
            EXPECT_EQ(s.id, k > 2 ? 0x11223344u : 0xAAAAu);
            if (failed) {
                EXPECT_EQ(s.wordIn3, 0xCCCCu);
                if (version < 2) {
                    EXPECT_EQ(s.addedIn2, 0xBBBBu);
                }
            }
        }
    }
}

TEST(StateFields, KthFailedWriteStopsTheBlockThere)
{
    TempDir dir;
    Block s = Filled();
    for (unsigned int k = 1; k <= Calls(kNewest); ++k) {
        SCOPED_TRACE(k);
        bool ok = true;
        unsigned int reads = 0, writes = 0;
        WrittenBy(dir, [&](L_File& file) {
            file.SetDiskFaults(0, k);
            StateFieldWriter w(file, kNewest);
            BlockFields(w, s);
            ok = w.Ok();
            file.GetDiskCallCounts(reads, writes);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(writes, k);
    }
}

// Only the first K slots of an array are saved: K goes out as the count;
// a read keeps at most K elements, drops the rest of a longer stored array,
// and leaves the slots from K on as they were.
TEST(StateFields, CountedFirstSavesAndReadsThePrefixOnly)
{
    TempDir dir;
    unsigned int slots[4] = {11, 12, 13, 14};
    const Bytes written = WrittenBy(dir, [&](L_File& file) {
        StateFieldWriter w(file, 1);
        w.CountedFirst<2>(slots).Word(slots[3]);
        EXPECT_TRUE(w.Ok());
    });
    EXPECT_EQ(written, Concat({Le32(1), Le32(2), Le32(11), Le32(12), Le32(14)}));

    // A stored count of 3: the third element is read and dropped, the word
    // after the array lands where it belongs.
    const Bytes longer = Concat({Le32(1), Le32(3), Le32(21), Le32(22), Le32(23), Le32(24)});
    L_File file;
    ASSERT_TRUE(file.AttachMemory(longer.data(), static_cast<unsigned int>(longer.size()), false));
    unsigned int read[4] = {0, 0, 0xEE, 0xFF};
    unsigned int after = 0;
    StateFieldReader r(file, 1, 1);
    r.CountedFirst<2>(read).Word(after);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(read[0], 21u);
    EXPECT_EQ(read[1], 22u);
    EXPECT_EQ(read[2], 0xEEu);
    EXPECT_EQ(read[3], 0xFFu);
    EXPECT_EQ(after, 24u);
}
