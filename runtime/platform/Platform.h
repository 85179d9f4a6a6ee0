// Our stand-in for the operating-system services the runtime uses: open
// files, the one lock, narrow-to-UTF-16 text, the current directory, the
// running program's path and the millisecond tick count. Everything here is
// compiled into each copy of the runtime (every plug-in and the host carry
// one), so nothing here may rely on state shared between copies except
// through objects handed from one copy to another.
//
// The test hooks (the fault plan and call counters of a file, the observer
// of locks, on Windows the observer of system file calls, the tick count
// fixed through the environment) exist only where
// VELQUOR_TEST_HOOKS is defined: always in the host's copy and the tests',
// and in the plug-ins' copies unless they are built as shipped (the 32-bit
// Windows DLLs). A file handle keeps the same fields either way, so a copy
// with the hooks and one without still read each other's handles.
#pragma once

#include <cstdint>
#ifndef _WIN32
#include <mutex>
#endif

namespace platform {

// ---------------------------------------------------------------- files

// An open file as the runtime holds it (the "handle" of a disk L_File).
// The object is created by whichever copy of the runtime opened the file
// (in practice the host) and is then used by the plug-in's copy as plain
// data, so the fault plan below travels with the file and the opener
// controls it, whichever copy does the reading and writing.
//
// Fault plan (a test hook): failReadAt / failWriteAt name the k-th read /
// write call (1-based, counted since the plan was set; 0 = never) that
// fails without moving a byte. Only that one call fails, so code that
// carries on after a failure shows up in what it writes next and in the
// call counters. A copy built without the hooks neither counts nor fails.
//
// The handle buffers in user space, since a saved game is written and read
// one small field per call: writes are held and handed to the system when
// the buffer fills, on a flush, a seek, a size query, a read or the close;
// reads are served from one read-ahead. Either way each call still counts
// as one call for the fault plan. A held write the system then refuses
// makes the handle fail: every later write and the close report it, so a
// file cut short never passes for a whole one.
struct FileHandle {
#ifdef _WIN32
    void* handle = nullptr; // the system's file handle
#else
    int fd = -1;
#endif
    std::uint32_t readCalls = 0;
    std::uint32_t writeCalls = 0;
    std::uint32_t failReadAt = 0;
    std::uint32_t failWriteAt = 0;
    // The buffer (malloc'd on first use, freed by CloseFile): held writes
    // [0, held), or read-ahead bytes [readAt, readEnd); never both.
    unsigned char* buffer = nullptr;
    std::uint32_t held = 0;
    std::uint32_t readAt = 0;
    std::uint32_t readEnd = 0;
    bool writable = false;
    bool failed = false; // held bytes were lost
};

// The buffer's size; a call moving at least this much bypasses it. Kept
// under 64 KiB, from which size freeing a block makes malloc consolidate
// all its free lists (at every close).
constexpr std::uint32_t kFileBufferSize = 32 * 1024;

// Opens a file; writable creates or truncates it. Null on failure.
FileHandle* OpenFile(const char* path, bool writable);
// Reads up to total bytes; got receives what arrived. True only when all
// total bytes came.
bool ReadFile(FileHandle& file, void* destination, std::uint32_t total, std::uint32_t& got);
// Writes total bytes; written receives how many went out (were taken into
// the buffer or handed to the system). True only when all did.
bool WriteFile(FileHandle& file, const void* source, std::uint32_t total, std::uint32_t& written);
// Hands held writes to the system and has it put the file on the disk.
bool FlushFile(FileHandle& file);
// Moves to offset from the start; newPosition receives where it landed.
bool SeekFile(FileHandle& file, std::uint64_t offset, std::uint64_t& newPosition);
bool GetFileSize(FileHandle& file, std::uint64_t& size);
// Hands held writes to the system, closes the descriptor and frees the
// handle; false when a write or the close failed.
bool CloseFile(FileHandle* file);
// Makes a handle over a file the caller opened with the system itself (a
// descriptor on Linux, a HANDLE on Windows, passed as an integer), which
// the handle then owns: CloseFile closes it. Null when no handle can be
// made; the system's file stays the caller's then.
FileHandle* AdoptFile(std::intptr_t native, bool writable);

#ifdef _WIN32
// Adds SEM_NOOPENFILEERRORBOX and SEM_FAILCRITICALERRORS to the error mode
// for the length of a scope, so that the system shows no message box when
// it cannot find or open a file, nor the critical-error box of a failing
// drive during any other call on a file (the caller gets the error
// instead), and gives the old mode back, whichever way the scope is left.
// Every system call on a file runs inside one, the host's own too.
class NoErrorBoxes {
public:
    NoErrorBoxes();
    ~NoErrorBoxes();
    NoErrorBoxes(const NoErrorBoxes&) = delete;
    NoErrorBoxes& operator=(const NoErrorBoxes&) = delete;

private:
    unsigned int m_Old; // the system's UINT
};
#endif

// ---------------------------------------------------------------- the lock

#ifdef _WIN32
// The system's critical section, kept in storage of its size so that this
// header needs no system header.
class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;
    void Enter();
    void Leave();

private:
    alignas(void*) unsigned char m_Storage[6 * sizeof(void*)];
};
#else
class CriticalSection {
public:
    void Enter() { m_Mutex.lock(); }
    void Leave() { m_Mutex.unlock(); }

private:
    std::mutex m_Mutex;
};
#endif

// Holds a critical section for the length of a scope.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection& section) : m_Section(section) { m_Section.Enter(); }
    ~CriticalSectionGuard() { m_Section.Leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection& m_Section;
};

// Creating and deleting a critical section. With the test hooks, a process
// that wants to watch every copy of the runtime do so (each plug-in has its
// own lock) defines,
// with default visibility (an executable links with -rdynamic; on Windows
// the executable exports it),
//     extern "C" void VelquorRuntimeLockEvent(const void* lock, int created,
//                                             const void* module);
// which is looked up by name and called with created 1 after a creation and
// 0 before a deletion; module is an address inside the reporting copy's
// library, for dladdr (on Windows GetModuleHandleExW) to name it.
CriticalSection* CreateCriticalSection();
void DeleteCriticalSection(CriticalSection* section);

// ---------------------------------------------------------------- text

// Converts len narrow bytes of the ANSI code page into at most capacity
// UTF-16 units; gives the number of units written. On Windows the system
// converts with its ANSI page; elsewhere the Windows-1252 page (one unit per
// byte) stands in for it. Either way ASCII stays ASCII and, on the 1252 page
// the game's machines use, 0x96 becomes U+2013.
std::uint32_t NarrowToUtf16(const char* source, std::uint32_t len, char16_t* destination, std::uint32_t capacity);

// Lower-case mapping of one UTF-16 unit, fixed (no process locale): ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic capitals.
char16_t ToLowerUnit(char16_t unit);

// ---------------------------------------------------------------- paths

// The current directory as UTF-16, terminated. As the system call it stands
// for: 0 on failure; the number of units written (terminator not counted)
// when it fits in size units; else the size needed, terminator included,
// and nothing written.
std::uint32_t GetCurrentDirectory(char16_t* destination, std::uint32_t size);

// The running program's file name (not a plug-in's) as UTF-16, cut to
// size - 1 units and terminated; gives the units written (0 on failure, in
// which case the destination holds an empty text when size is not 0).
std::uint32_t GetModuleFileName(char16_t* destination, std::uint32_t size);

// ---------------------------------------------------------------- time

// Milliseconds since an arbitrary start, wrapping at 2^32 (on Windows the
// system's tick count); with the test hooks, the value of the environment
// variable VELQUOR_TICK_COUNT instead when it is set.
std::uint32_t GetTickCount();
#ifdef VELQUOR_TEST_HOOKS
// Sets the count GetTickCount gives, in every copy of the runtime in this
// process (the host's and each plug-in's), so that a generator a mission
// seeds from it draws what a test expects. ClearTickCount goes back to the
// clock.
void SetTickCount(std::uint32_t ticks);
void ClearTickCount();
#endif

} // namespace platform
