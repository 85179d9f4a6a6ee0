#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "L_Archive.h"
#include "L_File.h"
#include "Platform.h"
#include "TestFiles.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StateBlock.h"
#include "vhost/testing/ImportSlots.h"
#endif

namespace {

const Bytes kTen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Opens a disk file that takes the open and refuses every write: /dev/full
// on Linux; on Windows a pipe whose other end is closed once the file is
// open. False when the system offers none.
bool OpenRefusingFile(L_File& file)
{
#ifdef _WIN32
    static unsigned int made = 0;
    const std::string name =
        "\\\\.\\pipe\\vq-refusing-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++made);
    const HANDLE server = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0,
                                             nullptr);
    if (server == INVALID_HANDLE_VALUE)
        return false;
    const bool opened = file.OpenDisk(name.c_str(), true);
    ::CloseHandle(server);
    return opened;
#else
    return file.OpenDisk("/dev/full", true);
#endif
}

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

// ---------------------------------------------------------------- buffered disk files
//
// A disk handle holds small writes and reads ahead in user space; these
// cases cross its buffer's edge, where held bytes must reach the file in
// order and the fault plan must still count calls, not system calls.

namespace {
// Piece i of a stream of small writes: i's low byte, repeated (i % 7 + 1) times.
Bytes Piece(unsigned int i)
{
    return Bytes(i % 7 + 1, static_cast<unsigned char>(i));
}
} // namespace

TEST(FileDiskBuffered, ManySmallWritesPastTheBufferComeBackInOrder)
{
    TempDir dir;
    const std::string path = dir.File("many.bin");
    const unsigned int count = 40000; // about 160 KiB: the buffer fills several times
    Bytes expected;
    {
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
        for (unsigned int i = 0; i < count; ++i) {
            const Bytes p = Piece(i);
            ASSERT_TRUE(f.Write(p.data(), 1, static_cast<unsigned int>(p.size()))) << i;
            expected.insert(expected.end(), p.begin(), p.end());
        }
        std::uint64_t size = 0;
        ASSERT_TRUE(f.GetSize64(size));
        EXPECT_EQ(size, expected.size()) << "the size counts what is still held";
        ASSERT_TRUE(f.Close());
    }
    EXPECT_EQ(ReadAll(path), expected);

    // Read back in the same small pieces, then one large read past the end.
    L_File f;
    ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
    for (unsigned int i = 0; i < count; ++i) {
        const Bytes p = Piece(i);
        Bytes out(p.size(), 0xEE);
        ASSERT_TRUE(f.Read(out.data(), 1, static_cast<unsigned int>(out.size()))) << i;
        ASSERT_EQ(out, p) << i;
    }
    Bytes rest(platform::kFileBufferSize, 0);
    unsigned int got = 9;
    EXPECT_FALSE(f.Read(rest.data(), 1, static_cast<unsigned int>(rest.size()), got)) << "nothing is left";
    EXPECT_EQ(got, 0u);
}

TEST(FileDiskBuffered, FaultPlanCountsCallsAcrossTheBuffersEdge)
{
    // Writes of 1000 bytes: the one after the first `per` is the first that
    // does not fit in the buffer with the ones before it.
    TempDir dir;
    const std::string path = dir.File("edge.bin");
    const unsigned int per = platform::kFileBufferSize / 1000;
    const unsigned int calls = 2 * per + 10;
    auto chunk = [](unsigned int i) { return Bytes(1000, static_cast<unsigned char>(i)); };
    for (unsigned int k : {1u, per, per + 1, per + 2, 2 * per + 1, calls}) {
        SCOPED_TRACE(k);
        Bytes expected;
        {
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            ASSERT_TRUE(f.SetDiskFaults(0, k));
            for (unsigned int i = 1; i <= calls; ++i) {
                const Bytes c = chunk(i);
                EXPECT_EQ(f.Write(c.data(), 1000, 1), i != k) << i;
                if (i != k)
                    expected.insert(expected.end(), c.begin(), c.end());
            }
            unsigned int reads = 9, writes = 9;
            ASSERT_TRUE(f.GetDiskCallCounts(reads, writes));
            EXPECT_EQ(writes, calls);
            EXPECT_TRUE(f.Close());
        }
        ASSERT_EQ(ReadAll(path), expected) << "only the failed call's bytes are missing";

        // Reading the file back 1000 bytes a call: the failed read takes
        // nothing, so the next one reads what it would have.
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
        ASSERT_TRUE(f.SetDiskFaults(k, 0));
        std::size_t at = 0;
        for (unsigned int i = 1; i < calls; ++i) {
            Bytes out(1000, 0xEE);
            unsigned int got = 9;
            const bool ok = f.Read(out.data(), 1000, 1, got);
            ASSERT_EQ(ok, i != k) << i;
            if (!ok) {
                EXPECT_EQ(got, 0u);
                continue;
            }
            ASSERT_EQ(out, Bytes(expected.begin() + static_cast<std::ptrdiff_t>(at),
                                 expected.begin() + static_cast<std::ptrdiff_t>(at + 1000)))
                << i;
            at += 1000;
        }
        unsigned int reads = 9, writes = 9;
        ASSERT_TRUE(f.GetDiskCallCounts(reads, writes));
        EXPECT_EQ(reads, calls - 1);
    }
}

TEST(FileDiskBuffered, ReadsSeeHeldWritesAndWritesFollowReads)
{
    TempDir dir;
    const std::string path = dir.File("mixed.bin");
    L_File f;
    ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
    ASSERT_TRUE(f.Write(kTen.data(), 1, 10));
    ASSERT_TRUE(f.Seek(2));
    unsigned char two[2] = {};
    ASSERT_TRUE(f.Read(two, 1, 2));
    EXPECT_EQ(two[0], 2);
    EXPECT_EQ(two[1], 3);
    // The read took the rest of the file ahead; the write goes where the
    // reader stopped, not past what was read ahead.
    const unsigned char x = 0xAA;
    ASSERT_TRUE(f.Write(&x, 1, 1));
    // A read right after a write starts after it, with the held byte in place.
    ASSERT_TRUE(f.Read(two, 1, 2));
    EXPECT_EQ(two[0], 5);
    EXPECT_EQ(two[1], 6);
    ASSERT_TRUE(f.Write(&x, 1, 1));
    ASSERT_TRUE(f.Seek(0));
    const Bytes expected{0, 1, 2, 3, 0xAA, 5, 6, 0xAA, 8, 9};
    Bytes all(10, 0);
    ASSERT_TRUE(f.Read(all.data(), 1, 10));
    EXPECT_EQ(all, expected);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadAll(path), expected);
}

#ifdef _WIN32
// The system calls on files, caught where the program makes them: the
// program's import slots for them (the runtime is linked into it) point at
// stand-ins that note the error mode each call runs under, can make the
// next call of one kind fail, and otherwise pass it on to the system.
enum CallKind { kOpen, kRead, kWrite, kFlush, kSeek, kSize, kClose };
const char* const kCallNames[] = {"open", "read", "write", "flush", "seek", "size", "close"};

struct SeenFileCall {
    CallKind kind;
    UINT mode;
};
std::vector<SeenFileCall> g_SeenFileCalls;
int g_FailNext = -1; // the kind of call to fail next, once

using vtest::Convert;

// Notes a call of `kind`; true when it is to fail (the last error is set).
bool Note(CallKind kind)
{
    g_SeenFileCalls.push_back({kind, ::GetErrorMode()});
    if (g_FailNext != kind)
        return false;
    g_FailNext = -1;
    ::SetLastError(ERROR_NOT_READY); // what a drive with no disk answers
    return true;
}

decltype(&::CreateFileW) g_CreateFileW;
decltype(&::ReadFile) g_ReadFile;
decltype(&::WriteFile) g_WriteFile;
decltype(&::FlushFileBuffers) g_FlushFileBuffers;
decltype(&::SetFilePointer) g_SetFilePointer;
decltype(&::GetFileSize) g_GetFileSize;
decltype(&::CloseHandle) g_CloseHandle;

// An open's arguments as the system received them.
struct SeenOpen {
    std::wstring name;
    DWORD access;
    DWORD share;
    bool security; // security attributes were passed
    DWORD disposition;
    DWORD flags;
    bool model; // a template handle was passed
};
std::vector<SeenOpen> g_SeenOpens;

// How the write stand-in treats the calls that are not made to fail:
// hands on at most g_WriteAtMost bytes of each (0: all of them), and
// answers the next g_ZeroWrites calls with success and nothing written,
// writing nothing. g_ZeroWrites < 0 answers every call so, up to
// kZeroWritesGiveUp calls in a row, after which it fails them: a loop that
// never stops on its own ends there.
DWORD g_WriteAtMost = 0;
int g_ZeroWrites = 0;
int g_ZeroWritesInARow = 0;
constexpr int kZeroWritesGiveUp = 1000;

HANDLE WINAPI StandInCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD flags, HANDLE model)
{
    g_SeenOpens.push_back({name != nullptr ? name : L"", access, share, security != nullptr, disposition, flags,
                           model != nullptr});
    if (Note(kOpen))
        return INVALID_HANDLE_VALUE;
    return g_CreateFileW(name, access, share, security, disposition, flags, model);
}
WINBOOL WINAPI StandInReadFile(HANDLE h, LPVOID to, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    return Note(kRead) ? FALSE : g_ReadFile(h, to, n, done, o);
}
WINBOOL WINAPI StandInWriteFile(HANDLE h, LPCVOID from, DWORD n, LPDWORD done, LPOVERLAPPED o)
{
    if (Note(kWrite))
        return FALSE;
    if (g_ZeroWrites != 0) {
        if (g_ZeroWrites > 0)
            --g_ZeroWrites;
        if (++g_ZeroWritesInARow > kZeroWritesGiveUp) {
            ::SetLastError(ERROR_NOT_READY);
            return FALSE;
        }
        *done = 0;
        return TRUE;
    }
    g_ZeroWritesInARow = 0;
    return g_WriteFile(h, from, g_WriteAtMost != 0 ? std::min(n, g_WriteAtMost) : n, done, o);
}
WINBOOL WINAPI StandInFlushFileBuffers(HANDLE h)
{
    return Note(kFlush) ? FALSE : g_FlushFileBuffers(h);
}
DWORD WINAPI StandInSetFilePointer(HANDLE h, LONG low, PLONG high, DWORD method)
{
    return Note(kSeek) ? INVALID_SET_FILE_POINTER : g_SetFilePointer(h, low, high, method);
}
DWORD WINAPI StandInGetFileSize(HANDLE h, LPDWORD high)
{
    return Note(kSize) ? INVALID_FILE_SIZE : g_GetFileSize(h, high);
}
WINBOOL WINAPI StandInCloseHandle(HANDLE h)
{
    // A failing close still lets the handle go, as the system's does.
    if (Note(kClose)) {
        g_CloseHandle(h);
        ::SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    return g_CloseHandle(h);
}

// Points every import slot of the program for the function `name` at `to`;
// the count of slots changed. What a slot held is stored in `was`.
template <typename Fn>
int Redirect(const char* name, Fn to, Fn& was)
{
    return vtest::Redirect(::GetModuleHandleW(nullptr), name, Fn(nullptr), to, was);
}

// The stand-ins for the length of a test.
class FileCallsCaught {
public:
    FileCallsCaught()
    {
        Reset();
        Swap();
    }
    ~FileCallsCaught()
    {
        Swap();
        Reset();
    }
    FileCallsCaught(const FileCallsCaught&) = delete;
    FileCallsCaught& operator=(const FileCallsCaught&) = delete;

private:
    // Nothing seen, nothing to fail, every call passed on whole.
    static void Reset()
    {
        g_SeenFileCalls.clear();
        g_SeenOpens.clear();
        g_FailNext = -1;
        g_WriteAtMost = 0;
        g_ZeroWrites = 0;
        g_ZeroWritesInARow = 0;
    }
    // Puts the stand-ins in, or the system's functions back.
    void Swap()
    {
        m_In = !m_In;
        One("CreateFileW", g_CreateFileW, &StandInCreateFileW);
        One("ReadFile", g_ReadFile, &StandInReadFile);
        One("WriteFile", g_WriteFile, &StandInWriteFile);
        One("FlushFileBuffers", g_FlushFileBuffers, &StandInFlushFileBuffers);
        One("SetFilePointer", g_SetFilePointer, &StandInSetFilePointer);
        One("GetFileSize", g_GetFileSize, &StandInGetFileSize);
        One("CloseHandle", g_CloseHandle, &StandInCloseHandle);
    }
    template <typename Fn>
    void One(const char* name, Fn& system, Fn standIn)
    {
        Fn was = nullptr;
        const int slots = m_In ? Redirect(name, standIn, was) : Redirect(name, system, was);
        EXPECT_EQ(slots, 1) << "the program's import slot for " << name;
        if (m_In)
            system = was;
    }
    bool m_In = false;
};

TEST(FileDiskWindows, EveryCallOnAFileRunsWithNoErrorBoxesAndTheModeComesBackWhateverItReturns)
{
    // A failing drive must show neither the box for a file the system cannot
    // open nor the critical-error box: both flags are added to whatever mode
    // the game had set, for the length of each system call on a file, and
    // the game's mode is given back after it, whether it worked or failed.
    const UINT quiet = SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS;
    TempDir dir;
    const std::string path = dir.File("mode.bin");
    const std::string missing = dir.File("absent.bin");
    const std::string shortPath = dir.File("short.bin");
    const UINT before = ::GetErrorMode();
    FileCallsCaught caught;
    for (const UINT game : {0u, static_cast<UINT>(SEM_NOGPFAULTERRORBOX), static_cast<UINT>(SEM_FAILCRITICALERRORS),
                            static_cast<UINT>(SEM_NOOPENFILEERRORBOX | SEM_NOGPFAULTERRORBOX)}) {
        SCOPED_TRACE("the game's mode " + std::to_string(game));
        ::SetErrorMode(game);
        // `what` made exactly the calls `kinds`, each under the game's mode
        // plus both flags, and left the game's mode.
        const auto expectCalls = [&](const char* what, std::vector<CallKind> kinds) {
            std::vector<CallKind> made;
            for (const SeenFileCall& seen : g_SeenFileCalls) {
                made.push_back(seen.kind);
                EXPECT_EQ(seen.mode, game | quiet) << what << ": during the system's " << kCallNames[seen.kind];
            }
            EXPECT_EQ(made, kinds) << what;
            EXPECT_EQ(::GetErrorMode(), game) << what << ": after it";
            EXPECT_EQ(g_FailNext, -1) << what << ": the call to fail was not made";
            g_SeenFileCalls.clear();
            g_FailNext = -1;
        };
        const Bytes large(platform::kFileBufferSize, 3);
        const auto largeSize = static_cast<unsigned int>(large.size());
        Bytes back(large.size());
        std::uint64_t size = 0;
        g_SeenFileCalls.clear();

        // Every call working.
        {
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            expectCalls("open to write", {kOpen});
            EXPECT_TRUE(f.Write(large.data(), 1, largeSize));
            expectCalls("a write", {kWrite});
            EXPECT_TRUE(f.Write(large.data(), 1, 1, true));
            expectCalls("a flushed write", {kWrite, kFlush});
            EXPECT_TRUE(f.GetSize64(size));
            EXPECT_EQ(size, large.size() + 1);
            expectCalls("the size", {kSize});
            EXPECT_TRUE(f.Seek(0));
            expectCalls("a seek", {kSeek});
            EXPECT_TRUE(f.Read(back.data(), 1, 1));
            expectCalls("a read", {kRead});
            EXPECT_TRUE(f.Write(large.data(), 1, 1));
            expectCalls("a write after a read: the read-ahead given back", {kSeek});
            EXPECT_TRUE(f.Close());
            expectCalls("a close with a write held", {kWrite, kClose});

            L_File g;
            ASSERT_TRUE(g.OpenDisk(path.c_str(), false));
            expectCalls("open to read", {kOpen});
            EXPECT_TRUE(g.Read(back.data(), 1, largeSize));
            EXPECT_EQ(back, large);
            expectCalls("a large read", {kRead});
            EXPECT_TRUE(g.Seek(1));
            expectCalls("a seek in a file being read: its size first", {kSize, kSeek});
            EXPECT_TRUE(g.Close());
            expectCalls("a close", {kClose});

            L_File absent;
            EXPECT_FALSE(absent.OpenDisk(missing.c_str(), false));
            expectCalls("open of a file the system cannot find", {kOpen});

            // A read past the end of a short file, as of a short saved
            // game: the system's last read answers with nothing, the end of
            // the file, and the mode comes back after that one too.
            {
                L_File w;
                ASSERT_TRUE(w.OpenDisk(shortPath.c_str(), true));
                ASSERT_TRUE(w.Write(large.data(), 1, 3));
                ASSERT_TRUE(w.Close());
            }
            L_File s;
            ASSERT_TRUE(s.OpenDisk(shortPath.c_str(), false));
            g_SeenFileCalls.clear();
            EXPECT_FALSE(s.Read(back.data(), 1, 10));
            expectCalls("a small read past the end: three bytes, then the end", {kRead, kRead});
            ASSERT_TRUE(s.Seek(0));
            g_SeenFileCalls.clear();
            EXPECT_FALSE(s.Read(back.data(), 1, largeSize));
            expectCalls("a large read past the end: three bytes, then the end", {kRead, kRead});
            EXPECT_TRUE(s.Close());
            g_SeenFileCalls.clear();

            // A file another handle holds with no sharing at all: the
            // system refuses the open (a sharing violation), and the open is
            // the one call made, under both flags.
            const std::wstring shortWide = (dir.Path() / "short.bin").wstring();
            const HANDLE holder =
                g_CreateFileW(shortWide.c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
            const HANDLE shared =
                g_CreateFileW(shortWide.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_EQ(shared, INVALID_HANDLE_VALUE);
            EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << "the path this drives";
            for (const bool writable : {false, true}) {
                L_File held;
                EXPECT_FALSE(held.OpenDisk(shortPath.c_str(), writable));
                expectCalls(writable ? "open to write of a file held unshared" : "open to read of a file held unshared",
                            {kOpen});
            }
            g_CloseHandle(holder);
        }

        // Each kind of call failing, as on a failing drive.
        {
            L_File f;
            g_FailNext = kOpen;
            EXPECT_FALSE(f.OpenDisk(path.c_str(), true));
            expectCalls("a failed open", {kOpen});

            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            g_SeenFileCalls.clear();
            g_FailNext = kWrite;
            EXPECT_FALSE(f.Write(large.data(), 1, largeSize));
            expectCalls("a failed write", {kWrite});
            f.Close();
            g_SeenFileCalls.clear();

            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            ASSERT_TRUE(f.Write(large.data(), 1, largeSize));
            g_SeenFileCalls.clear();
            g_FailNext = kFlush;
            EXPECT_FALSE(f.Write(large.data(), 1, 1, true));
            expectCalls("a failed flush", {kWrite, kFlush});
            g_FailNext = kSize;
            EXPECT_FALSE(f.GetSize64(size));
            expectCalls("a failed size", {kSize});
            g_FailNext = kSeek;
            EXPECT_FALSE(f.Seek(0));
            expectCalls("a failed seek", {kSeek});
            ASSERT_TRUE(f.Seek(0));
            ASSERT_TRUE(f.Read(back.data(), 1, 1));
            g_SeenFileCalls.clear();
            g_FailNext = kSeek;
            EXPECT_FALSE(f.Write(large.data(), 1, 1));
            expectCalls("a failed step back before a write", {kSeek});
            g_FailNext = kClose;
            EXPECT_FALSE(f.Close());
            expectCalls("a failed close", {kClose});

            L_File g;
            ASSERT_TRUE(g.OpenDisk(path.c_str(), false));
            g_SeenFileCalls.clear();
            g_FailNext = kRead;
            EXPECT_FALSE(g.Read(back.data(), 1, largeSize));
            expectCalls("a failed read", {kRead});
            EXPECT_TRUE(g.Close());
            g_SeenFileCalls.clear();
        }
    }
    ::SetErrorMode(before);
}

// ---------------------------------------------------------------- how a file is opened

namespace {
// The whole content of a file, through the system's wide API; empty when
// it cannot be opened.
Bytes ReadAllWide(const std::wstring& path)
{
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    Bytes all;
    unsigned char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got != 0)
        all.insert(all.end(), chunk, chunk + got);
    ::CloseHandle(h);
    return all;
}
} // namespace

// The runtime opens a disk file as the Linux build does (O_RDONLY, or
// O_RDWR | O_CREAT | O_TRUNC): to read, the file must be there; to write,
// it is created or emptied, and can be read back through the same handle.
// Neither locks anyone out, as POSIX has no share modes: while the runtime
// holds a file, others may read it, write it, rename it and delete it.
TEST(FileDiskWindows, EachOpenPassesItsAccessShareModeDispositionAndFlags)
{
    struct Case {
        const char* what;
        bool writable;
        DWORD access;
        DWORD disposition;
    };
    const Case cases[] = {
        {"open to read", false, GENERIC_READ, OPEN_EXISTING},
        {"open to write", true, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS},
    };
    TempDir dir;
    const std::string path = dir.File("opened.bin");
    WriteAll(path, kTen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileCallsCaught caught;
        L_File f;
        ASSERT_TRUE(f.OpenDisk(path.c_str(), c.writable));
        ASSERT_EQ(g_SeenOpens.size(), 1u);
        const SeenOpen& seen = g_SeenOpens[0];
        EXPECT_EQ(seen.name, (dir.Path() / "opened.bin").wstring());
        EXPECT_EQ(seen.access, c.access) << "access";
        EXPECT_EQ(seen.share, static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
            << "share mode";
        EXPECT_EQ(seen.disposition, c.disposition) << "creation disposition";
        EXPECT_EQ(seen.flags, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) << "flags and attributes";
        EXPECT_FALSE(seen.security) << "security attributes";
        EXPECT_FALSE(seen.model) << "template file";
        EXPECT_TRUE(f.Close());
        WriteAll(path, kTen);
    }
}

TEST(FileDiskWindows, WhatEachOpenDoesToTheFileAndLetsOthersDo)
{
    TempDir dir;
    const std::string path = dir.File("held.bin");
    const std::wstring wide = (dir.Path() / "held.bin").wstring();
    const std::wstring other = (dir.Path() / "other.bin").wstring();

    // What the open leaves in the file, whether it was there or not.
    struct Opening {
        const char* what;
        bool writable;
        bool there;
        bool opens;
        bool thereAfter;
        Bytes contentAfter;
    };
    const Opening openings[] = {
        {"to read a missing file: refused, nothing created", false, false, false, false, {}},
        {"to read a file: kept as it is", false, true, true, true, kTen},
        {"to write a missing file: created empty", true, false, true, true, {}},
        {"to write a file: emptied", true, true, true, true, {}},
    };
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.what);
        ::DeleteFileW(wide.c_str());
        if (o.there)
            WriteAll(path, kTen);
        L_File f;
        EXPECT_EQ(f.OpenDisk(path.c_str(), o.writable), o.opens);
        f.Close();
        EXPECT_EQ(::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES, o.thereAfter);
        EXPECT_EQ(ReadAllWide(wide), o.contentAfter);
    }

    // What another handle may do to a file the runtime holds open.
    const auto openBesides = [&](DWORD access) {
        const HANDLE h = ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(h);
        return true;
    };
    struct Other {
        const char* what;
        std::function<bool()> act;
    };
    const Other others[] = {
        {"read it", [&] { return openBesides(GENERIC_READ); }},
        {"write it", [&] { return openBesides(GENERIC_WRITE); }},
        {"rename it", [&] { return ::MoveFileW(wide.c_str(), other.c_str()) != 0; }},
        {"delete it", [&] { return ::DeleteFileW(wide.c_str()) != 0; }},
    };
    for (const bool writable : {false, true}) {
        for (const Other& o : others) {
            SCOPED_TRACE(std::string(writable ? "held open to write: " : "held open to read: ") + o.what);
            ::DeleteFileW(other.c_str());
            WriteAll(path, kTen);
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), writable));
            EXPECT_TRUE(o.act()) << "refused, error " << ::GetLastError();
            f.Close();
        }
    }
}

// ---------------------------------------------------------------- narrow paths

namespace {
// Letters outside ASCII that the running ANSI code page holds as one byte
// each, as wide text and as that page's bytes. Tried in turn: the first
// three are Windows-1252's (the last two where it differs from Latin-1),
// then one each of the Cyrillic, Greek, Hebrew, Thai and Japanese pages.
struct PageLetters {
    std::wstring wide;
    std::string narrow;
};
PageLetters LettersOfTheAnsiCodePage()
{
    PageLetters letters;
    for (const wchar_t letter : {L'\u00E9', L'\u0152', L'\u20AC', L'\u0436', L'\u03B1', L'\u05D0', L'\u0E01',
                                 L'\uFF71'}) {
        char bytes[8];
        BOOL defaulted = FALSE;
        const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &letter, 1, bytes, sizeof bytes, nullptr,
                                            &defaulted);
        if (n != 1 || defaulted || static_cast<unsigned char>(bytes[0]) < 0x80)
            continue;
        letters.wide += letter;
        letters.narrow += bytes[0];
    }
    return letters;
}
} // namespace

// The host hands the runtime narrow paths in the ANSI code page: a folder
// and a file whose names hold letters of that page outside ASCII are
// written and read back through their narrow names, and what is on disk
// has the wide names those letters stand for.
TEST(FileDiskWindows, NarrowPathsAreInTheAnsiCodePage)
{
    const PageLetters letters = LettersOfTheAnsiCodePage();
    ASSERT_FALSE(letters.wide.empty()) << "the ANSI code page " << ::GetACP()
                                       << " holds none of the letters tried as one byte; run under "
                                          "scripts/wine-run.sh, which sets 1252";
    TempDir dir;
    const std::wstring folder = dir.Path().wstring() + L"\\d" + letters.wide;
    const std::wstring wideFile = folder + L"\\s" + letters.wide + L".bin";
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << "the folder, error " << ::GetLastError();
    // The temporary folder's own path is ASCII, the same in both forms.
    const std::string narrowFile = dir.Path().string() + "\\d" + letters.narrow + "\\s" + letters.narrow + ".bin";

    const std::u16string name(wideFile.begin(), wideFile.end());
    L_String text;
    text.Assign(name.c_str());
    {
        L_File f;
        ASSERT_TRUE(f.OpenDisk(narrowFile.c_str(), true)) << "open to write";
        EXPECT_EQ(std::u16string(f.GetName().GetBuffer(), f.GetName().GetLength()), name) << "the file's name";
        EXPECT_TRUE(StateWriteWord(f, 0x12345678u));
        EXPECT_TRUE(StateWriteString(f, text));
        EXPECT_TRUE(f.Close());
    }
    // Exactly one file, under the wide name.
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "the folder";
    std::vector<std::wstring> names;
    do {
        if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
            names.emplace_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    EXPECT_EQ(names, std::vector<std::wstring>{L"s" + letters.wide + L".bin"}) << "what the folder holds";
    EXPECT_EQ(ReadAllWide(wideFile).size(), 4u + 1u + 4u + 2u * (name.size() + 1)) << "the saved word and text";

    L_File f;
    ASSERT_TRUE(f.OpenDisk(narrowFile.c_str(), false)) << "open to read";
    unsigned int word = 0;
    L_String back;
    EXPECT_TRUE(StateReadWord(f, word));
    EXPECT_TRUE(StateReadString(f, back));
    EXPECT_EQ(word, 0x12345678u);
    EXPECT_EQ(std::u16string(back.GetBuffer(), back.GetLength()), name);
    EXPECT_TRUE(f.Close());
}

// ---------------------------------------------------------------- short writes

// The system may write less than it was asked (a pipe, a full disk, a
// network drive). A write or close the runtime reports whole has every
// byte on disk; a system that keeps answering success with nothing written
// fails the write, and soon, rather than looping.
TEST(FileDiskWindows, AShortWriteIsNeverReportedWhole)
{
    struct System {
        const char* what;
        DWORD atMost;
        int zeroWrites;
        bool mustFail;
    };
    const System systems[] = {
        {"1000 bytes a call", 1000, 0, false},
        {"all but the last bytes, then the rest", platform::kFileBufferSize - 1, 0, false},
        {"one byte a call", 1, 0, false},
        {"nothing with success once, then all", 0, 1, false},
        {"nothing with success, every time", 0, -1, true},
    };
    // Each way bytes reach the system; the operation whose result counts.
    struct Path {
        const char* what;
        std::uint32_t size;
        bool flush;
        bool atClose;
    };
    const Path paths[] = {
        {"a write past the buffer", platform::kFileBufferSize + 100, false, false},
        {"a flushed small write", 100, true, false},
        {"small writes held until the close", 100, false, true},
    };
    TempDir dir;
    const std::string path = dir.File("short.bin");
    for (const System& s : systems) {
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(p.what) + ", the system writing " + s.what);
            Bytes expected(p.size);
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<unsigned char>(i * 7 + 1);
            FileCallsCaught caught;
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            g_SeenFileCalls.clear();
            g_WriteAtMost = s.atMost;
            g_ZeroWrites = s.zeroWrites;
            bool ok = f.Write(expected.data(), 1, p.size, p.flush);
            if (p.atClose)
                ok = ok && f.Close();
            const bool wentToTheSystem = std::any_of(g_SeenFileCalls.begin(), g_SeenFileCalls.end(),
                                                     [](const SeenFileCall& c) { return c.kind == kWrite; });
            const int zeroesInARow = g_ZeroWritesInARow;
            g_WriteAtMost = 0;
            g_ZeroWrites = 0;
            const bool closed = p.atClose || f.Close();
            ASSERT_TRUE(wentToTheSystem) << "the path reached the system's write";
            if (s.mustFail) {
                EXPECT_FALSE(ok) << "reported whole";
                EXPECT_LT(zeroesInARow, 10) << "kept asking a system that writes nothing";
            } else if (ok && closed) {
                EXPECT_EQ(ReadAll(path), expected) << "reported whole";
            }
        }
    }
}

// ---------------------------------------------------------------- 4 GiB and more

namespace {
// Makes a file of `size` bytes ending in `tail`, sparse where the system
// allows, through the wide API.
bool MakeFileEndingIn(const std::wstring& path, std::uint64_t size, const Bytes& tail)
{
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(size - tail.size());
    DWORD written = 0;
    const bool ok = ::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) &&
                    ::WriteFile(h, tail.data(), static_cast<DWORD>(tail.size()), &written, nullptr) &&
                    written == tail.size();
    ::CloseHandle(h);
    return ok;
}

// `n` bytes at `offset` of a file, through the wide API; the file's size
// in `size`.
Bytes ReadAtWide(const std::wstring& path, std::uint64_t offset, DWORD n, std::uint64_t& size)
{
    size = 0;
    const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    LARGE_INTEGER whole;
    if (::GetFileSizeEx(h, &whole))
        size = static_cast<std::uint64_t>(whole.QuadPart);
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    Bytes out(n);
    DWORD got = 0;
    if (!::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !::ReadFile(h, out.data(), n, &got, nullptr))
        got = 0;
    out.resize(got);
    ::CloseHandle(h);
    return out;
}
} // namespace

// Sizes and positions of 4 GiB and more keep their high 32 bits, and a low
// part of all ones (what the system's calls answer on failure too) is a
// size or a position like any other. The files are sparse: nothing is
// written but their last bytes.
TEST(FileDiskWindows, SizesAndPositionsFrom4GiBKeepTheirHighPart)
{
    const std::uint64_t k4GiB = std::uint64_t{1} << 32;
    const std::uint64_t sizes[] = {k4GiB - 1, k4GiB, k4GiB + 10, 2 * k4GiB - 1, 3 * k4GiB + 7};
    const Bytes tail = {'t', 'a', 'i', 'l'};
    TempDir dir;
    const std::string path = dir.File("large.bin");
    const std::wstring wide = (dir.Path() / "large.bin").wstring();
    for (const std::uint64_t size : sizes) {
        SCOPED_TRACE("a file of " + std::to_string(size) + " bytes");
        const std::uint64_t tailAt = size - tail.size();
        {
            SCOPED_TRACE("read");
            ASSERT_TRUE(MakeFileEndingIn(wide, size, tail));
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), false));
            std::uint64_t size64 = 0;
            EXPECT_TRUE(f.GetSize64(size64));
            EXPECT_EQ(size64, size) << "GetSize64";
            unsigned int size32 = 99;
            EXPECT_EQ(f.GetSize(size32), size < k4GiB) << "GetSize";
            EXPECT_EQ(size32, size < k4GiB ? static_cast<unsigned int>(size) : 0u) << "GetSize";
            EXPECT_TRUE(f.Seek(static_cast<std::int64_t>(tailAt))) << "to the tail";
            Bytes got(tail.size(), 0xEE);
            EXPECT_TRUE(f.Read(got.data(), 1, static_cast<unsigned int>(got.size())));
            EXPECT_EQ(got, tail) << "read at the tail";
            EXPECT_TRUE(f.Seek(static_cast<std::int64_t>(size))) << "to the end";
            EXPECT_FALSE(f.Seek(static_cast<std::int64_t>(size + 1))) << "past the end of a file being read";
            EXPECT_TRUE(f.Close());
        }
        {
            SCOPED_TRACE("write");
            L_File f;
            ASSERT_TRUE(f.OpenDisk(path.c_str(), true));
            EXPECT_TRUE(f.Seek(static_cast<std::int64_t>(tailAt))) << "past the end of a file being written";
            EXPECT_TRUE(f.Write(tail.data(), 1, static_cast<unsigned int>(tail.size())));
            std::uint64_t size64 = 0;
            EXPECT_TRUE(f.GetSize64(size64));
            EXPECT_EQ(size64, size) << "GetSize64";
            EXPECT_TRUE(f.Close());
            std::uint64_t onDisk = 0;
            EXPECT_EQ(ReadAtWide(wide, tailAt, static_cast<DWORD>(tail.size()), onDisk), tail) << "the tail on disk";
            EXPECT_EQ(onDisk, size) << "the size on disk";
        }
    }
}
#endif

TEST(FileDiskBuffered, HeldBytesTheSystemRefusesFailTheCloseAndLaterWrites)
{
    // The file takes the open and refuses every write: the held write
    // looks accepted until the bytes are handed over.
    L_File f;
    if (!OpenRefusingFile(f))
        GTEST_SKIP() << "no file that refuses writes";
    const Bytes small(100, 1);
    EXPECT_TRUE(f.Write(small.data(), 1, 100)) << "held, not yet written";
    EXPECT_FALSE(f.Close()) << "the close hands them over and reports the loss";

    L_File g;
    ASSERT_TRUE(OpenRefusingFile(g));
    EXPECT_TRUE(g.Write(small.data(), 1, 100));
    const Bytes large(platform::kFileBufferSize, 2);
    EXPECT_FALSE(g.Write(large.data(), 1, static_cast<unsigned int>(large.size())))
        << "the held bytes go first and are refused";
    EXPECT_FALSE(g.Write(small.data(), 1, 100)) << "what follows lost bytes is refused too";
    EXPECT_FALSE(g.Write(small.data(), 1, 100, true));
    EXPECT_FALSE(g.Close());
}
