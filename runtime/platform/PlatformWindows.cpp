// The Windows services behind the platform interface: file handles with
// critical-error boxes suppressed around every read and write, a critical
// section, the ANSI code page's conversion, the current directory, the
// running executable's file name and the system's tick count.
#include "Platform.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// The interface's names, not the system's A/W macros.
#undef GetCurrentDirectory
#undef GetModuleFileName

namespace platform {

// ---------------------------------------------------------------- files

namespace {
HANDLE Sys(const FileHandle& file)
{
    return static_cast<HANDLE>(file.handle);
}

// Holds SEM_NOOPENFILEERRORBOX for the length of a scope, so that a failing
// drive shows no system dialog, and gives the old mode back.
class NoErrorBoxes {
public:
    NoErrorBoxes() : m_Old(::SetErrorMode(0)) { ::SetErrorMode(m_Old | SEM_NOOPENFILEERRORBOX); }
    ~NoErrorBoxes() { ::SetErrorMode(m_Old); }
    NoErrorBoxes(const NoErrorBoxes&) = delete;
    NoErrorBoxes& operator=(const NoErrorBoxes&) = delete;

private:
    UINT m_Old;
};

// Hands n bytes to the system, retrying partial writes; done receives how
// many went.
bool WriteOut(HANDLE h, const unsigned char* in, std::uint32_t n, std::uint32_t& done)
{
    NoErrorBoxes quiet;
    done = 0;
    while (done < n) {
        DWORD w = 0;
        if (!::WriteFile(h, in + done, n - done, &w, nullptr) || w == 0)
            return false;
        done += w;
    }
    return true;
}

// Reads once into destination; -1 on error, 0 at the end of the file.
long long ReadOnce(HANDLE h, unsigned char* destination, std::uint32_t n)
{
    NoErrorBoxes quiet;
    DWORD r = 0;
    if (!::ReadFile(h, destination, n, &r, nullptr))
        return -1;
    return r;
}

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
    const bool ok = WriteOut(Sys(file), file.buffer, file.held, done);
    file.held = 0;
    if (!ok)
        file.failed = true;
    return ok;
}

// Gives back the read-ahead bytes not yet consumed, moving the handle back
// to where the reader is.
bool DropReadAhead(FileHandle& file)
{
    const std::uint32_t unread = file.readEnd - file.readAt;
    file.readAt = file.readEnd = 0;
    if (unread == 0)
        return true;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(unread);
    return ::SetFilePointerEx(Sys(file), back, nullptr, FILE_CURRENT) != 0;
}

// A narrow path of the host (ANSI code page) as UTF-16.
std::wstring WidePath(const char* path)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), n) != n)
        return {};
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}
} // namespace

FileHandle* OpenFile(const char* path, bool writable)
{
    if (path == nullptr)
        return nullptr;
    const std::wstring wide = WidePath(path);
    if (wide.empty())
        return nullptr;
    HANDLE h;
    {
        NoErrorBoxes quiet;
        h = ::CreateFileW(wide.c_str(), writable ? (GENERIC_READ | GENERIC_WRITE) : GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          writable ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    FileHandle* file = new (std::nothrow) FileHandle;
    if (file == nullptr) {
        ::CloseHandle(h);
        return nullptr;
    }
    file->handle = h;
    file->writable = writable;
    return file;
}

bool ReadFile(FileHandle& file, void* destination, std::uint32_t total, std::uint32_t& got)
{
    got = 0;
    ++file.readCalls;
    if (file.failReadAt != 0 && file.readCalls == file.failReadAt)
        return false;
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
            const long long n = ReadOnce(Sys(file), out + got, want);
            if (n < 0)
                return false;
            if (n == 0)
                break; // end of file
            got += static_cast<std::uint32_t>(n);
            continue;
        }
        const long long n = ReadOnce(Sys(file), file.buffer, kFileBufferSize);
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
    ++file.writeCalls;
    if (file.failWriteAt != 0 && file.writeCalls == file.failWriteAt)
        return false;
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
    return WriteOut(Sys(file), in, total, written);
}

bool FlushFile(FileHandle& file)
{
    if (!Drain(file))
        return false;
    NoErrorBoxes quiet;
    return ::FlushFileBuffers(Sys(file)) != 0;
}

bool SeekFile(FileHandle& file, std::uint64_t offset, std::uint64_t& newPosition)
{
    newPosition = 0;
    if (offset > static_cast<std::uint64_t>(0x7FFFFFFFFFFFFFFFull))
        return false;
    if (!Drain(file))
        return false;
    file.readAt = file.readEnd = 0;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    LARGE_INTEGER at;
    if (!::SetFilePointerEx(Sys(file), to, &at, FILE_BEGIN))
        return false;
    newPosition = static_cast<std::uint64_t>(at.QuadPart);
    return true;
}

bool GetFileSize(FileHandle& file, std::uint64_t& size)
{
    size = 0;
    if (!Drain(file))
        return false;
    LARGE_INTEGER n;
    if (!::GetFileSizeEx(Sys(file), &n))
        return false;
    size = static_cast<std::uint64_t>(n.QuadPart);
    return true;
}

bool CloseFile(FileHandle* file)
{
    if (file == nullptr)
        return false;
    const bool drained = Drain(*file) && !file->failed;
    const bool closed = ::CloseHandle(Sys(*file)) != 0;
    std::free(file->buffer);
    delete file;
    return drained && closed;
}

// ---------------------------------------------------------------- the lock

static_assert(sizeof(CRITICAL_SECTION) <= 6 * sizeof(void*), "the lock's storage is too small");

CriticalSection::CriticalSection()
{
    ::InitializeCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_Storage));
}

CriticalSection::~CriticalSection()
{
    ::DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_Storage));
}

void CriticalSection::Enter()
{
    ::EnterCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_Storage));
}

void CriticalSection::Leave()
{
    ::LeaveCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(m_Storage));
}

namespace {
using LockEventFn = void (*)(const void*, int, const void*);

// Its address identifies this copy's module.
const char kModuleMarker = 0;

void ReportLockEvent(const void* lock, int created)
{
    // The executable exports the observer when it wants the events.
    const FARPROC symbol = ::GetProcAddress(::GetModuleHandleW(nullptr), "VelquorRuntimeLockEvent");
    if (symbol == nullptr)
        return;
    LockEventFn fn;
    static_assert(sizeof(fn) == sizeof(symbol));
    std::memcpy(&fn, &symbol, sizeof(fn));
    fn(lock, created, &kModuleMarker);
}
} // namespace

CriticalSection* CreateCriticalSection()
{
    CriticalSection* section = new CriticalSection;
    ReportLockEvent(section, 1);
    return section;
}

void DeleteCriticalSection(CriticalSection* section)
{
    if (section == nullptr)
        return;
    ReportLockEvent(section, 0);
    delete section;
}

// ---------------------------------------------------------------- text

std::uint32_t NarrowToUtf16(const char* source, std::uint32_t len, char16_t* destination, std::uint32_t capacity)
{
    if (len == 0 || capacity == 0)
        return 0;
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    // A single-byte page gives one unit per byte; the cut to capacity is
    // made on the bytes, so a text too long keeps its first characters.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, source, static_cast<int>(std::min(len, capacity)),
                                        reinterpret_cast<wchar_t*>(destination), static_cast<int>(capacity));
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

// ---------------------------------------------------------------- paths

std::uint32_t GetCurrentDirectory(char16_t* destination, std::uint32_t size)
{
    return ::GetCurrentDirectoryW(destination != nullptr ? size : 0, reinterpret_cast<wchar_t*>(destination));
}

std::uint32_t GetModuleFileName(char16_t* destination, std::uint32_t size)
{
    if (destination == nullptr || size == 0)
        return 0;
    destination[0] = 0;
    // Null names the running executable, not the plug-in.
    const DWORD n = ::GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(destination), size);
    if (n == 0) {
        destination[0] = 0;
        return 0;
    }
    // A name that does not fit comes back cut to size units.
    const std::uint32_t written = n < size ? n : size - 1;
    destination[written] = 0;
    return written;
}

// ---------------------------------------------------------------- time

namespace {
// The set count travels in the process's environment: it is the one thing
// every copy of the runtime in the process shares.
constexpr const char* kTickCountVariable = "VELQUOR_TICK_COUNT";
} // namespace

void SetTickCount(std::uint32_t ticks)
{
    const std::string text = std::to_string(ticks);
    ::SetEnvironmentVariableA(kTickCountVariable, text.c_str());
}

void ClearTickCount()
{
    ::SetEnvironmentVariableA(kTickCountVariable, nullptr);
}

std::uint32_t GetTickCount()
{
    // A test or a replay fixes the tick count through the environment, so
    // that what a mission seeds from it repeats.
    char fixed[32];
    const DWORD n = ::GetEnvironmentVariableA(kTickCountVariable, fixed, sizeof fixed);
    if (n > 0 && n < sizeof fixed)
        return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
    return ::GetTickCount();
}

} // namespace platform

#endif // _WIN32
