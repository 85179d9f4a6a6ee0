#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "L_Archive.h"
#include "L_File.h"
#include "TestFiles.h"

namespace {

const Bytes kTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

// ---------------------------------------------------------------- memory files

TEST(FileMemory, ReadBounds)
{
    struct Case {
        unsigned int start;
        unsigned int size;
        unsigned int count;
        bool ok;
        unsigned int positionAfter;
    };
    const Case cases[] = {
        {8, 4, 1, false, 8}, // past the end: refused, position kept
        {8, 2, 1, true, 10},
        {8, 1, 2, true, 10},
        {0, 5, 2, true, 10}, // the whole block
        {10, 1, 1, false, 10},
        {10, 0, 5, true, 10},              // nothing asked at the end
        {8, 1, 0xFFFFFFFFu, false, 8},     // position + total wraps in 32 bits
        {0, 0x10000u, 0x10000u, false, 0}, // size x count wraps to 0 in 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.size << " x " << c.count);
        L_File f;
        ASSERT_TRUE(f.AttachMemory(kTen.data(), 10, false));
        ASSERT_TRUE(f.Seek(c.start));
        unsigned char out[16];
        std::memset(out, 0xEE, sizeof out);
        unsigned int bytesRead = 12345;
        const bool ok = f.Read(out, c.size, c.count, bytesRead);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(f.GetPosition(), c.positionAfter);
        if (ok) {
            EXPECT_EQ(bytesRead, c.size * c.count);
            EXPECT_EQ(0, std::memcmp(out, kTen.data() + c.start, c.size * c.count));
        } else {
            EXPECT_EQ(out[0], 0xEE) << "nothing is copied";
        }
    }
}

TEST(FileMemory, ProductWrapWithinTheBlockIsRefused)
{
    // 0x10000 x 0x10001 is 0x100010000; cut to 32 bits it would be 0x10000,
    // which this block could serve.
    Bytes block(0x20000, 0x5A);
    Bytes out(0x10000, 0);
    L_File f;
    ASSERT_TRUE(f.AttachMemory(block.data(), static_cast<unsigned int>(block.size()), false));
    EXPECT_FALSE(f.Read(out.data(), 0x10000u, 0x10001u));
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(out[0], 0);
}

TEST(FileMemory, SeekAndSize)
{
    L_File f;
    ASSERT_TRUE(f.AttachMemory(kTen.data(), 10, false));
    unsigned int size = 0;
    std::uint64_t size64 = 0;
    EXPECT_TRUE(f.GetSize(size));
    EXPECT_TRUE(f.GetSize64(size64));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(size64, 10u);
    EXPECT_TRUE(f.Seek(10));
    EXPECT_FALSE(f.Seek(11));
    EXPECT_EQ(f.GetPosition(), 10u);
    EXPECT_FALSE(f.Seek(-1));
    EXPECT_TRUE(f.Seek(3));
    unsigned char b = 0;
    EXPECT_TRUE(f.Read(&b, 1, 1));
    EXPECT_EQ(b, 3);
}

TEST(FileMemory, CannotBeWrittenWritableOrNot)
{
    for (bool writable : {false, true}) {
        Bytes block(4, 0);
        L_File f;
        ASSERT_TRUE(f.AttachMemory(block.data(), 4, false, writable));
        EXPECT_EQ(f.IsWritable(), writable);
        const unsigned char b = 7;
        EXPECT_FALSE(f.Write(&b, 1, 1));
        EXPECT_FALSE(f.Write(&b, 1, 1, true));
        EXPECT_EQ(block[0], 0);
    }
}

TEST(FileMemory, CloseFreesOnlyAnOwnedBlock)
{
    Bytes kept = kTen;
    L_File borrowed;
    ASSERT_TRUE(borrowed.AttachMemory(kept.data(), 10, false));
    EXPECT_TRUE(borrowed.Close());
    EXPECT_EQ(kept, kTen) << "a borrowed block is left alone";
    EXPECT_EQ(borrowed.GetMode(), 0u);

    // An owned block is freed by Close (the leak checker of the sanitizer
    // build would report it otherwise).
    void* owned = std::malloc(10);
    std::memcpy(owned, kTen.data(), 10);
    L_File f;
    ASSERT_TRUE(f.AttachMemory(owned, 10, true));
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(f.GetMode(), 0u);
    EXPECT_FALSE(f.IsWritable());
}

// ---------------------------------------------------------------- every mode

TEST(FileAnyMode, ZeroByteReadsAndMissingDestinations)
{
    TempDir dir;
    WriteAll(dir.File("d.bin"), kTen);
    L_Archive* archive = new L_Archive;
    L_ArchiveRegistry registry;
    L_ArchiveRegistryEntry* entry = registry.Add(archive);
    void* block = std::malloc(10);
    std::memcpy(block, kTen.data(), 10);

    L_File disk, memory, stream;
    ASSERT_TRUE(disk.OpenDisk(dir.File("d.bin").c_str(), false));
    ASSERT_TRUE(memory.AttachMemory(kTen.data(), 10, false));
    ASSERT_TRUE(stream.AttachArchiveStream(entry, archive->OpenMemoryStream(block, 10)));
    for (L_File* f : {&disk, &memory, &stream}) {
        SCOPED_TRACE(f->GetMode());
        unsigned char out[4] = {};
        EXPECT_TRUE(f->Read(nullptr, 0, 0));
        EXPECT_TRUE(f->Read(nullptr, 4, 0));
        EXPECT_TRUE(f->Read(out, 0, 3));
        EXPECT_FALSE(f->Read(nullptr, 1, 1));
        EXPECT_TRUE(f->Read(out, 2, 2));
        EXPECT_EQ(out[3], 3);
    }
    EXPECT_FALSE(stream.Write(kTen.data(), 1, 1)) << "archive streams cannot be written";
}

TEST(FileClosed, RefusesEverything)
{
    L_File f;
    unsigned char b = 0;
    unsigned int size = 99;
    std::uint64_t size64 = 99;
    EXPECT_FALSE(f.Read(&b, 1, 1));
    EXPECT_FALSE(f.Read(nullptr, 0, 0));
    EXPECT_FALSE(f.Write(&b, 1, 1));
    EXPECT_FALSE(f.Seek(0));
    EXPECT_FALSE(f.GetSize(size));
    EXPECT_FALSE(f.GetSize64(size64));
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(size64, 0u);
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(f.GetMode(), 0u);

    // Closing twice: the second close finds nothing open.
    L_File m;
    ASSERT_TRUE(m.AttachMemory(kTen.data(), 10, false));
    EXPECT_TRUE(m.Close());
    EXPECT_FALSE(m.Close());
}

// ---------------------------------------------------------------- disk files

TEST(FileDisk, WriteThenReadBack)
{
    TempDir dir;
    const std::string path = dir.File("a.bin");
    {
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
        EXPECT_EQ(f.GetMode(), 1u);
        EXPECT_TRUE(f.Write("abc", 1, 3));
        EXPECT_TRUE(f.Write("de", 2, 1, true));
        EXPECT_TRUE(f.Write(nullptr, 0, 7));
        EXPECT_FALSE(f.Write(nullptr, 1, 1));
        EXPECT_TRUE(f.Close());
    }
    EXPECT_EQ(ReadAll(path), (Bytes{'a', 'b', 'c', 'd', 'e'}));

    L_File f;
    ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
    EXPECT_FALSE(f.Write("x", 1, 1)) << "opened for reading";
    unsigned int size = 0;
    ASSERT_TRUE(f.GetSize(size));
    EXPECT_EQ(size, 5u);
    char out[8] = {};
    unsigned int bytesRead = 0;
    EXPECT_TRUE(f.Read(out, 1, 2, bytesRead));
    EXPECT_EQ(bytesRead, 2u);
    // A short read fails but says what arrived.
    EXPECT_FALSE(f.Read(out, 1, 8, bytesRead));
    EXPECT_EQ(bytesRead, 3u);
    EXPECT_EQ(std::string(out, 3), "cde");
}

TEST(FileDisk, OnlyAWritableFileMovesPastItsEnd)
{
    TempDir dir;
    const std::string path = dir.File("b.bin");
    WriteAll(path, kTen);
    {
        L_File reading;
        ASSERT_TRUE(reading.OpenDisk(path.c_str(), false));
        EXPECT_TRUE(reading.Seek(10));
        EXPECT_FALSE(reading.Seek(11));
        EXPECT_FALSE(reading.Seek(-1));
        EXPECT_TRUE(reading.Seek(4));
        unsigned char b = 0;
        EXPECT_TRUE(reading.Read(&b, 1, 1));
        EXPECT_EQ(b, 4) << "the refused seek did not move the file";
    }
    L_File writing;
    ASSERT_TRUE(writing.OpenDisk(path.c_str(), true));
    EXPECT_TRUE(writing.Seek(100));
    EXPECT_TRUE(writing.Write("z", 1, 1));
    std::uint64_t size = 0;
    EXPECT_TRUE(writing.GetSize64(size));
    EXPECT_EQ(size, 101u);
}

TEST(FileDisk, OpeningRules)
{
    TempDir dir;
    L_File f;
    EXPECT_FALSE(f.OpenDisk(dir.File("missing.bin").c_str(), false));
    EXPECT_EQ(f.GetMode(), 0u);
    ASSERT_TRUE(f.OpenDisk(dir.File("new.bin").c_str(), true));
    EXPECT_FALSE(f.OpenDisk(dir.File("other.bin").c_str(), true)) << "already open";
    EXPECT_FALSE(f.AttachMemory(kTen.data(), 10, false));
    EXPECT_TRUE(f.IsWritable());
    const std::u16string name(f.GetName().GetBuffer(), f.GetName().GetLength());
    EXPECT_EQ(name.substr(name.size() - 7), u"new.bin");
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsWritable());
}

TEST(FileDisk, FaultPlanFailsExactlyTheKthCall)
{
    TempDir dir;
    const std::string path = dir.File("faults.bin");
    const char* pieces[] = {"ab", "cd", "ef"};
    for (unsigned int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        {
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            ASSERT_TRUE(f.SetDiskFaults(0, k));
            for (unsigned int i = 1; i <= 3; ++i)
                EXPECT_EQ(f.Write(pieces[i - 1], 2, 1), i != k);
            unsigned int reads = 9, writes = 9;
            ASSERT_TRUE(f.GetDiskCallCounts(reads, writes));
            EXPECT_EQ(reads, 0u);
            EXPECT_EQ(writes, 3u);
        }
        Bytes expected;
        for (unsigned int i = 1; i <= 3; ++i) {
            if (i != k)
                expected.insert(expected.end(), pieces[i - 1], pieces[i - 1] + 2);
        }
        EXPECT_EQ(ReadAll(path), expected) << "the failed write moved no byte";
    }

    WriteAll(path, kTen);
    for (unsigned int k = 1; k <= 3; ++k) {
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
        ASSERT_TRUE(f.SetDiskFaults(k, 0));
        for (unsigned int i = 1; i <= 3; ++i) {
            unsigned char b = 0xEE;
            unsigned int bytesRead = 9;
            EXPECT_EQ(f.Read(&b, 1, 1, bytesRead), i != k) << "read " << i << " with fault at " << k;
            EXPECT_EQ(bytesRead, i != k ? 1u : 0u);
        }
    }

    L_File memory;
    ASSERT_TRUE(memory.AttachMemory(kTen.data(), 10, false));
    EXPECT_FALSE(memory.SetDiskFaults(1, 1)) << "only disk files carry a fault plan";
}
