// The part of the platform services that is the same on both systems, over
// a few system primitives declared below that the including source defines.
// Only Platform.cpp (POSIX) and PlatformWindows.cpp (Windows) include it,
// once each.
//
// Files: the user-space buffer (held writes, one read-ahead), the fault
// plan of the k-th read or write (a test hook), and the rule that a lost
// held write fails every later write and the close; this defines the
// interface's ReadFile, WriteFile, FlushFile, SeekFile, GetFileSize and
// CloseFile.
// The lock: creating and deleting one, reported to the executable's
// observer when it has one (a test hook). Time: setting and clearing the
// fixed tick count (a test hook).
#pragma once

#include "Platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

// ---------------------------------------------------------------- the system's part

namespace {
// Hands n bytes to the system, retrying partial writes; done receives how
// many went.
bool WriteOut(FileHandle& file, const unsigned char* in, std::uint32_t n, std::uint32_t& done);
// Reads once into destination; -1 on error, 0 at the end of the file.
long long ReadOnce(FileHandle& file, unsigned char* destination, std::uint32_t n);
// Moves the system's position n bytes back from where it is.
bool StepBack(FileHandle& file, std::uint32_t n);
// Moves the system's position to offset (at most INT64_MAX); at receives it.
bool SeekTo(FileHandle& file, std::uint64_t offset, std::uint64_t& at);
// The file's size as the system has it.
bool SizeOf(FileHandle& file, std::uint64_t& size);
// Has the system put what it was handed on the disk.
bool SyncToDisk(FileHandle& file);
// Releases the system's file; true when the close succeeded.
bool CloseSystemFile(FileHandle& file);

#ifdef VELQUOR_TEST_HOOKS
using LockEventFn = void (*)(const void*, int, const void*);
// The observer of locks the executable exports (kLockObserverName), or null.
LockEventFn FindLockObserver();

// Sets a variable of the process's environment; null removes it.
void SetEnvironment(const char* name, const char* value);
#endif
} // namespace

// ---------------------------------------------------------------- the buffer

namespace {
bool HaveBuffer(FileHandle& file)
{
    if (file.buffer == nullptr)
        file.buffer = static_cast<unsigned char*>(std::malloc(kFileBufferSize));
    return file.buffer != nullptr;
}

// Hands the held writes to the system. On failure they are lost, and the
// handle remembers it.
bool Drain(FileHandle& file)
{
    if (file.held == 0)
        return true;
    std::uint32_t done = 0;
    const bool ok = WriteOut(file, file.buffer, file.held, done);
    file.held = 0;
    if (!ok)
        file.failed = true;
    return ok;
}

// Gives back the read-ahead bytes not yet consumed, moving the system's
// position back to where the reader is.
bool DropReadAhead(FileHandle& file)
{
    const std::uint32_t unread = file.readEnd - file.readAt;
    file.readAt = file.readEnd = 0;
    return unread == 0 || StepBack(file, unread);
}
} // namespace

bool ReadFile(FileHandle& file, void* destination, std::uint32_t total, std::uint32_t& got)
{
    got = 0;
#ifdef VELQUOR_TEST_HOOKS
    ++file.readCalls;
    if (file.failReadAt != 0 && file.readCalls == file.failReadAt)
        return false;
#endif
    // A file being written gives what was written before it is read.
    if (!Drain(file))
        return false;
    auto* out = static_cast<unsigned char*>(destination);
    while (got < total) {
        if (file.readAt < file.readEnd) {
            const std::uint32_t n = std::min(total - got, file.readEnd - file.readAt);
            std::memcpy(out + got, file.buffer + file.readAt, n);
            file.readAt += n;
            got += n;
            continue;
        }
        file.readAt = file.readEnd = 0;
        const std::uint32_t want = total - got;
        if (want >= kFileBufferSize || !HaveBuffer(file)) {
            const long long n = ReadOnce(file, out + got, want);
            if (n < 0)
                return false;
            if (n == 0)
                break; // end of file
            got += static_cast<std::uint32_t>(n);
            continue;
        }
        const long long n = ReadOnce(file, file.buffer, kFileBufferSize);
        if (n < 0)
            return false;
        if (n == 0)
            break; // end of file
        file.readEnd = static_cast<std::uint32_t>(n);
    }
    return got == total;
}

bool WriteFile(FileHandle& file, const void* source, std::uint32_t total, std::uint32_t& written)
{
    written = 0;
#ifdef VELQUOR_TEST_HOOKS
    ++file.writeCalls;
    if (file.failWriteAt != 0 && file.writeCalls == file.failWriteAt)
        return false;
#endif
    // Bytes held earlier are lost: what follows them would not be where
    // the writer thinks.
    if (!file.writable || file.failed || !DropReadAhead(file))
        return false;
    const auto* in = static_cast<const unsigned char*>(source);
    if (total < kFileBufferSize - file.held && HaveBuffer(file)) {
        std::memcpy(file.buffer + file.held, in, total);
        file.held += total;
        written = total;
        return true;
    }
    if (!Drain(file))
        return false;
    if (total < kFileBufferSize && HaveBuffer(file)) {
        std::memcpy(file.buffer, in, total);
        file.held = total;
        written = total;
        return true;
    }
    return WriteOut(file, in, total, written);
}

bool FlushFile(FileHandle& file)
{
    return Drain(file) && SyncToDisk(file);
}

bool SeekFile(FileHandle& file, std::uint64_t offset, std::uint64_t& newPosition)
{
    newPosition = 0;
    if (offset > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    if (!Drain(file))
        return false;
    file.readAt = file.readEnd = 0;
    return SeekTo(file, offset, newPosition);
}

bool GetFileSize(FileHandle& file, std::uint64_t& size)
{
    size = 0;
    if (!Drain(file))
        return false;
    return SizeOf(file, size);
}

bool CloseFile(FileHandle* file)
{
    if (file == nullptr)
        return false;
    const bool drained = Drain(*file) && !file->failed;
    const bool closed = CloseSystemFile(*file);
    std::free(file->buffer);
    delete file;
    return drained && closed;
}

// ---------------------------------------------------------------- the lock

#ifdef VELQUOR_TEST_HOOKS
namespace {
constexpr const char* kLockObserverName = "VelquorRuntimeLockEvent";

// The function at the address the system's lookup gave (null when absent).
template <typename Fn, typename Symbol>
Fn ToFunction(Symbol symbol)
{
    if (symbol == nullptr)
        return nullptr;
    Fn fn;
    static_assert(sizeof(fn) == sizeof(symbol));
    std::memcpy(&fn, &symbol, sizeof(fn));
    return fn;
}

template <typename Symbol>
LockEventFn ToLockObserver(Symbol symbol)
{
    return ToFunction<LockEventFn>(symbol);
}

// Its address identifies this copy's module.
const char kModuleMarker = 0;

void ReportLockEvent(const void* lock, int created)
{
    if (const LockEventFn fn = FindLockObserver(); fn != nullptr)
        fn(lock, created, &kModuleMarker);
}
} // namespace
#endif

CriticalSection* CreateCriticalSection()
{
    CriticalSection* section = new CriticalSection;
#ifdef VELQUOR_TEST_HOOKS
    ReportLockEvent(section, 1);
#endif
    return section;
}

void DeleteCriticalSection(CriticalSection* section)
{
    if (section == nullptr)
        return;
#ifdef VELQUOR_TEST_HOOKS
    ReportLockEvent(section, 0);
#endif
    delete section;
}

// ---------------------------------------------------------------- time

#ifdef VELQUOR_TEST_HOOKS
namespace {
// The set count travels in the process's environment: it is the one thing
// every copy of the runtime in the process shares.
constexpr const char* kTickCountVariable = "VELQUOR_TICK_COUNT";
} // namespace

void SetTickCount(std::uint32_t ticks)
{
    const std::string text = std::to_string(ticks);
    SetEnvironment(kTickCountVariable, text.c_str());
}

void ClearTickCount()
{
    SetEnvironment(kTickCountVariable, nullptr);
}
#endif

} // namespace platform
