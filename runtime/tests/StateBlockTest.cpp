/*
 * Tests the little-endian state-block format that StateBlockWriter and StateBlockReader produce
 * over an L_File. Each chains one call per field and reports through Ok() whether every disk call
 * succeeded. Fill sets one value of each field form. WriteAllFields and ReadAllFields walk those
 * fields in the same order, and ExpectedBlock spells out the bytes they must make. SetDiskFaults
 * makes the k-th disk read or write fail, and GetDiskCallCounts then shows that a chain stops at
 * that call. The free helpers StateReadFlags, ReadCountedArray, WriteCountedArray and
 * StateWriteVector are also checked on their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "StateBlock.h"
#include "TestFiles.h"

namespace {

// One field of every form, as a mission's block would hold them.
struct Fields {
    unsigned int version = 0;
    unsigned int id = 0;
    bool flag = false;
    float ratio = 0.0f;
    int stage = 0;
    unsigned int fixed[3] = {};
    L_Vector position;
    unsigned int counted[4] = {};
    // How many entries of counted the writer stores. The reader ignores it and takes its count
    // from the block.
    unsigned int countedLength = 0;
    L_String name;
};

void Fill(Fields& f)
{
    f.version = 7;
    // All bits set, so a lost high byte would show.
    f.id = 0xFFFFFFFFu;
    f.flag = true;
    f.ratio = 1.5f;
    // Stored as its two's-complement bits, 0xFFFFFFFF.
    f.stage = -1;
    f.fixed[0] = 1;
    // Four distinct bytes make byte order visible: the block must hold 04 03 02 01.
    f.fixed[1] = 0x01020304u;
    f.fixed[2] = 3;
    f.position = L_Vector(1.0f, 2.0f, 3.0f);
    f.position.pad = 0xDEADBEEFu; // whatever lies there must not reach the file
    f.counted[0] = 5;
    f.counted[1] = 6;
    // Only counted[0] and counted[1] are written, after a count word of 2.
    f.countedLength = 2;
    f.name.Assign(u"a");
}

bool WriteAllFields(L_File& file, const Fields& f)
{
    return StateBlockWriter(file)
        .Word(f.version)
        .Word(f.id)
        .Flag(f.flag)
        .Float(f.ratio)
        .Int(f.stage)
        .Words(f.fixed, 3)
        .Vector(f.position)
        .CountedWords(f.counted, f.countedLength)
        .String(f.name)
        .Ok();
}

bool ReadAllFields(L_File& file, Fields& f)
{
    // Passes the capacity 4 rather than a count, so the stored count decides how many slots are
    // filled.
    return StateBlockReader(file)
        .Word(f.version)
        .Word(f.id)
        .Flag(f.flag)
        .Float(f.ratio)
        .Int(f.stage)
        .Words(f.fixed, 3)
        .Vector(f.position)
        .CountedWords(f.counted, 4)
        .String(f.name)
        .Ok();
}

// The bytes the fields above must make, field by field.
Bytes ExpectedBlock()
{
    // 1.5f is IEEE bits 0x3FC00000, stored low byte first. The vector takes 16 bytes: x, y, z and
    // four zero bytes in place of pad.
    return Concat({
        Le32(7),
        Le32(0xFFFFFFFFu),
        {1},
        {0x00, 0x00, 0xC0, 0x3F}, // 1.5f
        Le32(0xFFFFFFFFu),        // -1
        Le32(1), {0x04, 0x03, 0x02, 0x01}, Le32(3),
        {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0, 0, 0, 0},
        Le32(2), Le32(5), Le32(6),
        {0, 2, 0, 0, 0, 'a', 0, 0, 0},
    });
}

// Calls each field write makes, in order (the string makes three).
constexpr unsigned int kWriteCalls = 1 + 1 + 1 + 1 + 1 + 3 + 1 + 3 + 3;

} // namespace

TEST(StateBlock, WritesEveryFormLittleEndianFieldByField)
{
    TempDir dir;
    Fields f;
    Fill(f);
    bool ok = false;
    const Bytes written = WrittenBy(dir, [&](L_File& file) { ok = WriteAllFields(file, f); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(written, ExpectedBlock());
}

TEST(StateBlock, ReadsBackWhatWasWritten)
{
    const Bytes block = ExpectedBlock();
    L_File file;
    ASSERT_TRUE(file.AttachMemory(block.data(), static_cast<unsigned int>(block.size()), false));
    Fields f;
    // The block stores a count of 2, so slot 2 must keep 42.
    f.counted[2] = 42; // past the stored count: kept
    f.position.pad = 99;
    ASSERT_TRUE(ReadAllFields(file, f));
    // The read consumes the block exactly, neither short of its end nor past it.
    EXPECT_EQ(file.GetPosition(), block.size());
    EXPECT_EQ(f.version, 7u);
    EXPECT_EQ(f.id, 0xFFFFFFFFu);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.ratio, 1.5f);
    EXPECT_EQ(f.stage, -1);
    EXPECT_EQ(f.fixed[1], 0x01020304u);
    EXPECT_EQ(f.position.x, 1.0f);
    EXPECT_EQ(f.position.y, 2.0f);
    EXPECT_EQ(f.position.z, 3.0f);
    EXPECT_EQ(f.position.pad, 0u);
    EXPECT_EQ(f.counted[0], 5u);
    EXPECT_EQ(f.counted[1], 6u);
    EXPECT_EQ(f.counted[2], 42u);
    EXPECT_EQ(std::u16string(f.name.GetBuffer(), f.name.GetLength()), u"a");
}

TEST(StateBlock, AnyNonZeroFlagByteReadsTrue)
{
    const Bytes block = {0, 1, 2, 0xFF};
    L_File file;
    ASSERT_TRUE(file.AttachMemory(block.data(), 4, false));
    // flags[0] starts true, so a zero byte must actively clear it.
    bool flags[4] = {true, false, false, false};
    ASSERT_TRUE(StateReadFlags(file, flags, 4));
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    EXPECT_TRUE(flags[2]);
    EXPECT_TRUE(flags[3]);
}

TEST(StateBlock, ReadCountedArrayKeepsCapacityAndPosition)
{
    struct Case {
        const char* name;
        std::vector<unsigned int> stored;
        unsigned int capacity;
        std::vector<unsigned int> after; // the four elements afterwards
    };
    // With 5 stored and room for 3, the extra two are still read past, so the sentinel after the
    // array lines up. Slots at or past the capacity keep 9.
    const Case cases[] = {
        {"more stored than room", {1, 2, 3, 4, 5}, 3, {1, 2, 3, 9}},
        {"none stored", {}, 3, {9, 9, 9, 9}},
        {"fewer stored than room", {1, 2}, 4, {1, 2, 9, 9}},
        {"no room", {1, 2}, 0, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Layout: a count word, the stored elements, then the sentinel 0xABCD.
        Bytes block = Le32(static_cast<unsigned int>(c.stored.size()));
        for (unsigned int v : c.stored)
            block = Concat({block, Le32(v)});
        block = Concat({block, Le32(0xABCD)}); // the field after the array
        L_File file;
        ASSERT_TRUE(file.AttachMemory(block.data(), static_cast<unsigned int>(block.size()), false));
        unsigned int elements[4] = {9, 9, 9, 9};
        ASSERT_TRUE(ReadCountedArray(4, file, elements, c.capacity));
        EXPECT_EQ(std::vector<unsigned int>(elements, elements + 4), c.after);
        unsigned int next = 0;
        ASSERT_TRUE(StateReadWord(file, next));
        EXPECT_EQ(next, 0xABCDu) << "the next field is read from the right place";
    }
}

TEST(StateBlock, CountedArrayHelpersTakeTheirArgumentsInTheirOrders)
{
    TempDir dir;
    const unsigned int values[3] = {10, 20, 30};
    bool ok = false;
    // The writer takes the file first and the reader takes it second; the test pins both orders.
    const Bytes written = WrittenBy(dir, [&](L_File& file) { ok = WriteCountedArray(file, 4, values, 3); });
    ASSERT_TRUE(ok);
    EXPECT_EQ(written, Concat({Le32(3), Le32(10), Le32(20), Le32(30)}));

    L_File file;
    ASSERT_TRUE(file.AttachMemory(written.data(), static_cast<unsigned int>(written.size()), false));
    unsigned int back[3] = {};
    ASSERT_TRUE(ReadCountedArray(4, file, back, 3));
    EXPECT_EQ(back[2], 30u);
}

TEST(StateBlock, ReadCountedArrayFailsOnAShortBlock)
{
    const Bytes block = Concat({Le32(3), Le32(1), Le32(2)});
    L_File file;
    ASSERT_TRUE(file.AttachMemory(block.data(), static_cast<unsigned int>(block.size()), false));
    unsigned int elements[3] = {9, 9, 9};
    // The count claims 3 elements but only two follow, so the read fails and slot 2 keeps 9.
    EXPECT_FALSE(ReadCountedArray(4, file, elements, 3));
    EXPECT_EQ(elements[2], 9u);
}

TEST(StateBlock, AFailedWriteEndsTheBlockThere)
{
    TempDir dir;
    Fields f;
    Fill(f);
    const Bytes full = ExpectedBlock();
    // Where each write call starts in the full block.
    std::vector<std::size_t> starts;
    {
        std::size_t at = 0;
        // Bytes per write call, in order. Words and CountedWords make one call per word, the
        // vector one 16-byte call, and the string three calls of 1, 4 and 4 bytes. They sum to 66,
        // the block's size.
        const std::size_t sizes[kWriteCalls] = {4, 4, 1, 4, 4, 4, 4, 4, 16, 4, 4, 4, 1, 4, 4};
        for (std::size_t s : sizes) {
            starts.push_back(at);
            at += s;
        }
        ASSERT_EQ(at, full.size());
    }
    // For k = 9, the vector's write fails, and the file must hold the first starts[8] = 29 bytes.
    for (unsigned int k = 1; k <= kWriteCalls; ++k) {
        SCOPED_TRACE(k);
        bool ok = true;
        unsigned int reads = 0, writes = 0;
        const Bytes written = WrittenBy(dir, [&](L_File& file) {
            // Read index 0 and write index k, so only the k-th write fails.
            file.SetDiskFaults(0, k);
            ok = WriteAllFields(file, f);
            file.GetDiskCallCounts(reads, writes);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(writes, k) << "nothing is tried after the failed write";
        EXPECT_EQ(written, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(starts[k - 1])));
    }
}

TEST(StateBlock, AFailedReadLeavesTheRestAsTheyWere)
{
    TempDir dir;
    const std::string path = dir.File("block.bin");
    WriteAll(path, ExpectedBlock());
    // The reader makes one disk call for each call the writer made, so kWriteCalls bounds k here
    // too.
    for (unsigned int k = 1; k <= kWriteCalls; ++k) {
        SCOPED_TRACE(k);
        L_File file;
        ASSERT_TRUE(file.OpenDisk(path.c_str(), false));
        ASSERT_TRUE(file.SetDiskFaults(k, 0));
        Fields f;
        f.stage = 1234;
        f.name.Assign(u"before");
        EXPECT_FALSE(ReadAllFields(file, f));
        unsigned int reads = 0, writes = 0;
        file.GetDiskCallCounts(reads, writes);
        EXPECT_EQ(reads, k) << "nothing is read after the failed read";
        // The version is read first, the stage fifth.
        EXPECT_EQ(f.version, k > 1 ? 7u : 0u);
        EXPECT_EQ(f.stage, k > 5 ? -1 : 1234);
    }
}

TEST(StateBlock, TheSamePositionAlwaysSavesTheSameBytes)
{
    TempDir dir;
    L_Vector a(4.0f, 5.0f, 6.0f);
    L_Vector b(4.0f, 5.0f, 6.0f);
    b.pad = 0x12345678u;
    // b differs from a only in pad, which must not reach the 16 bytes written.
    const Bytes first = WrittenBy(dir, [&](L_File& file) { StateWriteVector(file, a); });
    const Bytes second = WrittenBy(dir, [&](L_File& file) { StateWriteVector(file, b); });
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first, second);
}
