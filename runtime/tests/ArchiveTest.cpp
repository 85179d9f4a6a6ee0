/*
 * Tests the pooled L_List, registry teardown, bounds on archive entry streams, multi-volume entry
 * lookup, L_File over every archive stream kind, and L_Archive::Reset. MakeArchive fills an
 * archive's header and entry table directly over bytes the test keeps alive, so no archive file is
 * parsed. Blocks given to memory streams come from MallocCopy, and the sanitizer build's leak
 * checker shows whether teardown released them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "L_Archive.h"
#include "L_List.h"
#include "TestFiles.h"

namespace {

// Bytes of s without a terminating zero, so entry offsets count from the first character.
Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

std::string AsString(const unsigned char* p, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), n);
}

// One row of the entry table: where an entry starts in the archive's data and how many bytes it
// holds.
struct EntryAt {
    std::uint64_t offset;
    unsigned int size;
};

// An archive over data held by the caller, with the given entry table.
L_Archive* MakeArchive(const Bytes& data, const std::vector<EntryAt>& entries)
{
    auto* a = new L_Archive;
    // The file borrows data rather than owning it, so data must outlive the archive.
    a->m_File.AttachMemory(data.data(), static_cast<unsigned int>(data.size()), false);
    a->m_Header = new L_ArchiveHeader;
    a->m_Header->entryCount = static_cast<unsigned int>(entries.size());
    a->m_Entries = new L_ArchiveEntry[entries.size()];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        a->m_Entries[i].offset = entries[i].offset;
        a->m_Entries[i].size = entries[i].size;
    }
    return a;
}

// Copies the text into a malloc block with no trailing zero, for the streams and files given
// ownership of it, which release it themselves.
void* MallocCopy(const std::string& s)
{
    void* p = std::malloc(s.size());
    std::memcpy(p, s.data(), s.size());
    return p;
}

} // namespace

// ---------------------------------------------------------------- the list

namespace {
// next and prev are the links L_List maintains; value is the only payload, used to check order and
// zeroing.
struct TestNode {
    TestNode* next;
    TestNode* prev;
    int value;
};
} // namespace

TEST(List, AddIterateRemoveAndReuse)
{
    L_List<TestNode> list;
    std::vector<TestNode*> nodes;
    for (int i = 0; i < 200; ++i) { // more than one block of 128
        TestNode* n = list.Add();
        ASSERT_NE(n, nullptr);
        n->value = i;
        nodes.push_back(n);
    }
    EXPECT_EQ(list.Count(), 200u);
    int expected = 0;
    for (TestNode* n = list.First(); n != nullptr; n = list.Next())
        EXPECT_EQ(n->value, expected++);
    EXPECT_EQ(expected, 200);

    // Removing the node under the cursor moves the cursor to the next one.
    list.First();
    list.Next(); // on value 1
    list.Remove(nodes[1]);
    EXPECT_EQ(list.Next()->value, 3) << "the cursor stood on 2 after the removal";
    list.Remove(nodes[0]);   // the head
    list.Remove(nodes[199]); // the tail
    // With 0, 1 and 199 gone, 197 of the 200 remain, value 2 leads and value 198 ends the list.
    EXPECT_EQ(list.Head()->value, 2);
    EXPECT_EQ(list.Tail()->value, 198);
    EXPECT_EQ(list.Count(), 197u);

    // The last node freed is the first handed out again, zeroed.
    TestNode* reused = list.Add();
    EXPECT_EQ(reused, nodes[199]);
    EXPECT_EQ(reused->value, 0);
    EXPECT_EQ(list.Tail(), reused);
    // A reused node goes to the tail, so its prev link points at the old tail, value 198.
    EXPECT_EQ(reused->prev->value, 198);

    list.FreeAll();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_FALSE(list.HasBlocks());
    EXPECT_NE(list.Add(), nullptr) << "usable again after FreeAll";
}

// ---------------------------------------------------------------- the registry

TEST(Registry, DestroyingAnEmptyRegistryFreesNothingAndMarksIt)
{
    L_ArchiveRegistry registry;
    registry.DestroyAll();
    EXPECT_TRUE(registry.List().IsDestroyed());
    EXPECT_FALSE(registry.List().HasBlocks());
    EXPECT_EQ(registry.List().Count(), 0u);

    EXPECT_EQ(g_ArchiveRegistry.List().Count(), 0u) << "nothing in the runtime registers an archive";
    EXPECT_FALSE(g_ArchiveRegistry.List().HasBlocks());
}

TEST(Registry, DestroyAllDestroysEveryArchive)
{
    // Everything below is freed by DestroyAll; the sanitizer build's leak
    // checker reports anything left.
    const Bytes data = Text("0123456789");
    L_ArchiveRegistry registry;
    for (int i = 0; i < 3; ++i) {
        L_Archive* a = MakeArchive(data, {{0, 10}});
        // Each archive holds one of every resource DestroyAll has to release: a memory stream and
        // an entry stream, a nested archive with its own stream, strings, a buffer and volumes.
        a->OpenMemoryStream(MallocCopy("block"), 5);
        a->OpenEntryStream(0);
        a->m_Nested = MakeArchive(data, {{2, 3}});
        a->m_Nested->OpenMemoryStream(MallocCopy("nested"), 6);
        a->m_Strings = new L_String[2];
        a->m_StringCount = 2;
        a->m_Buffer = new unsigned char[32];
        a->m_BufferSize = 32;
        a->m_VolumeCount = 2;
        a->m_Volumes = new L_ArchiveVolume[2];
        // Only volume 1 holds an owned file; volume 0 stays closed, so teardown must cope with
        // both.
        a->m_Volumes[1].file.AttachMemory(MallocCopy("vol"), 3, true);
        ASSERT_NE(registry.Add(a), nullptr);
    }
    EXPECT_EQ(registry.List().Count(), 3u);
    registry.DestroyAll();
    EXPECT_TRUE(registry.List().IsDestroyed());
    EXPECT_FALSE(registry.List().HasBlocks());
}

// ---------------------------------------------------------------- entry streams

TEST(ArchiveEntry, ReadsStayInsideTheEntry)
{
    // Entry 1 starts at offset 9 and holds five bytes, WORLD.
    const Bytes data = Text("hdr:HELLOWORLD:end");
    L_Archive* a = MakeArchive(data, {{4, 5}, {9, 5}});
    L_ArchiveStream* s = a->OpenEntryStream(1);
    unsigned char out[8];
    unsigned int bytesRead = 0;

    ASSERT_TRUE(a->ReadStream(s, out, 1, 3, bytesRead));
    EXPECT_EQ(AsString(out, 3), "WOR");
    EXPECT_EQ(bytesRead, 3u);

    std::memset(out, '#', sizeof out);
    EXPECT_FALSE(a->ReadStream(s, out, 3, 1, bytesRead)) << "would pass the end of the entry";
    EXPECT_EQ(out[0], '#') << "nothing was read";
    EXPECT_FALSE(a->ReadStream(s, out, 1, 0xFFFFFFFFu, bytesRead)) << "position + total wraps in 32 bits";

    // Two bytes remain, so this 2x1 read fits exactly and reaches the entry's end.
    ASSERT_TRUE(a->ReadStream(s, out, 2, 1, bytesRead));
    EXPECT_EQ(AsString(out, 2), "LD") << "the refused reads did not move the stream";

    unsigned int size = 0;
    EXPECT_TRUE(a->GetStreamSize(s, size));
    EXPECT_EQ(size, 5u);
    EXPECT_TRUE(a->SeekStream(s, 5));
    EXPECT_FALSE(a->SeekStream(s, 6));
    EXPECT_TRUE(a->SeekStream(s, 0));
    ASSERT_TRUE(a->ReadStream(s, out, 5, 1, bytesRead));
    EXPECT_EQ(AsString(out, 5), "WORLD");
    delete a;
}

TEST(ArchiveEntry, ProductWrapWithinTheEntryIsRefused)
{
    // 0x10000 x 0x10001 cut to 32 bits is 0x10000, which this entry holds.
    const Bytes data(0x20000, 0x5A);
    L_Archive* a = MakeArchive(data, {{0, 0x20000}});
    L_ArchiveStream* s = a->OpenEntryStream(0);
    Bytes out(0x10000, 0);
    unsigned int bytesRead = 0;
    // The product is checked at full width, so this read fails and out keeps its zeros.
    EXPECT_FALSE(a->ReadStream(s, out.data(), 0x10000u, 0x10001u, bytesRead));
    EXPECT_EQ(out[0], 0);
    delete a;
}

TEST(ArchiveEntry, MultiVolumeTables)
{
    // One table layout per case: entriesPerVolume splits the entry table across volumes, and ok is
    // whether a four-byte read of entryIndex succeeds.
    struct Case {
        const char* name;
        unsigned int entriesPerVolume;
        unsigned int entryCount;
        unsigned int entryIndex;
        bool ok;
        std::string content;
    };
    const Case cases[] = {
        {"entry in volume 0", 2, 4, 1, true, "v0e1"},
        {"entry in volume 1", 2, 4, 3, true, "v1e3"},
        {"no entries per volume", 0, 4, 1, false, ""},
        {"volume that does not exist", 2, 6, 5, false, ""},
        {"entry that does not exist", 2, 4, 4, false, ""},
    };
    const Bytes volume0 = Text("v0e0v0e1");
    const Bytes volume1 = Text("v1e2v1e3");
    const Bytes own = Text("not this file");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EntryAt> entries;
        for (unsigned int i = 0; i < c.entryCount; ++i)
            entries.push_back({(i % 2) * 4u, 4});
        L_Archive* a = MakeArchive(own, entries);
        a->m_Header->multiVolume = 1;
        a->m_Header->entriesPerVolume = c.entriesPerVolume;
        // With two entries per volume, index 3 lies in volume 1 and index 5 in volume 2, which the
        // two-slot volume list lacks.
        a->m_VolumeCount = 2;
        a->m_Volumes = new L_ArchiveVolume[2];
        a->m_Volumes[0].file.AttachMemory(volume0.data(), 8, false);
        a->m_Volumes[1].file.AttachMemory(volume1.data(), 8, false);
        L_ArchiveStream* s = a->OpenEntryStream(c.entryIndex);
        unsigned char out[4] = {};
        unsigned int bytesRead = 0;
        EXPECT_EQ(a->ReadStream(s, out, 4, 1, bytesRead), c.ok);
        if (c.ok) {
            EXPECT_EQ(AsString(out, 4), c.content);
        }
        delete a;
    }
}

// ---------------------------------------------------------------- archive-mode files

TEST(ArchiveFile, EveryStreamKindThroughAnArchiveModeFile)
{
    const Bytes data = Text("hdr:HELLOWORLD:end");
    L_ArchiveRegistry registry;
    L_Archive* a = MakeArchive(data, {{4, 5}, {9, 5}});
    // The nested archive reads the same bytes; its single entry is the last four, :end.
    a->m_Nested = MakeArchive(data, {{14, 4}});
    L_ArchiveRegistryEntry* entry = registry.Add(a);

    auto* plain = new L_File;
    plain->AttachMemory(data.data(), static_cast<unsigned int>(data.size()), false);
    struct Case {
        const char* name;
        L_ArchiveStream* stream;
        std::string start;
        unsigned int size;
    };
    // Each case pairs a stream kind with the first three bytes it yields and the size GetSize must
    // report: the whole 18-byte text, the nested :end, entry 0 HELLO, or the six-byte memory
    // block.
    const Case cases[] = {
        {"plain file", a->OpenFileStream(plain), "hdr", 18},
        {"nested archive", a->OpenNestedStream(a->m_Nested->OpenEntryStream(0)), ":en", 4},
        {"entry", a->OpenEntryStream(0), "HEL", 5},
        {"memory", a->OpenMemoryStream(MallocCopy("memory"), 6), "mem", 6},
    };
    // All four streams are opened on a before any file is attached, and each close below removes
    // one.
    ASSERT_EQ(a->m_Streams.Count(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        L_File f;
        ASSERT_TRUE(f.AttachArchiveStream(entry, c.stream));
        // Mode 2 marks a file backed by an archive stream; disk files report 1 and closed files 0.
        EXPECT_EQ(f.GetMode(), 2u);
        unsigned int size = 0;
        ASSERT_TRUE(f.GetSize(size));
        EXPECT_EQ(size, c.size);
        unsigned char out[4] = {};
        ASSERT_TRUE(f.Read(out, 3, 1));
        EXPECT_EQ(AsString(out, 3), c.start);
        EXPECT_TRUE(f.Seek(1));
        // A position of 2^32 does not fit the 32-bit stream positions and is refused.
        EXPECT_FALSE(f.Seek(0x100000000LL));
        EXPECT_FALSE(f.Seek(c.size + 1));
        // Archive streams are read-only whatever stream sits below.
        EXPECT_FALSE(f.Write(out, 1, 1));
        EXPECT_TRUE(f.Close());
    }
    EXPECT_EQ(a->m_Streams.Count(), 0u) << "closing each file closed its stream";
    EXPECT_EQ(a->m_Nested->m_Streams.Count(), 0u) << "and the nested stream under it";
}

TEST(ArchiveFile, MissingArchiveRefusesReads)
{
    // Attaching needs no archive behind the entry; only the later read and seek notice it is
    // empty.
    L_ArchiveRegistryEntry entry; // holds no archive
    L_Archive other;
    L_ArchiveStream* s = other.OpenMemoryStream(MallocCopy("abc"), 3);
    L_File f;
    ASSERT_TRUE(f.AttachArchiveStream(&entry, s));
    unsigned char out[2];
    EXPECT_FALSE(f.Read(out, 1, 1));
    EXPECT_FALSE(f.Seek(0));
    EXPECT_TRUE(f.Close());
}

TEST(Archive, ResetClosesAndFreesEverything)
{
    const Bytes data = Text("0123456789");
    L_Archive a;
    a.m_File.AttachMemory(data.data(), 10, false);
    a.m_Header = new L_ArchiveHeader;
    a.m_Entries = new L_ArchiveEntry[1];
    a.m_Name.Assign(u"pack");
    // Values other than the defaults, so the test sees Reset restore the all-ones word and clear
    // the flag.
    a.m_ResetWord = 5;
    a.m_Flag1 = true;
    a.OpenMemoryStream(MallocCopy("x"), 1);
    a.OpenFileStream(new L_File);
    a.Reset();
    EXPECT_EQ(a.m_Streams.Count(), 0u);
    EXPECT_EQ(a.m_File.GetMode(), 0u);
    EXPECT_EQ(a.m_Header, nullptr);
    EXPECT_EQ(a.m_Entries, nullptr);
    EXPECT_EQ(a.m_Name.GetLength(), 0u);
    EXPECT_EQ(a.m_ResetWord, 0xFFFFFFFFu);
    EXPECT_FALSE(a.m_Flag1);
}
