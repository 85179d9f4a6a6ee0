// The Windows services behind the platform interface: file handles with
// the system's message boxes suppressed around every call on them (open,
// read, write, flush, seek, size, close: SEM_NOOPENFILEERRORBOX,
// SEM_FAILCRITICALERRORS), a critical section, the ANSI code page's
// conversion, the current directory, the running executable's file name
// and the system's tick count.
#include "Platform.h"

#ifdef _WIN32

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "PlatformCommon.h"

// The interface's names, not the system's A/W macros.
#undef GetCurrentDirectory
#undef GetModuleFileName

namespace platform {

// ---------------------------------------------------------------- files
//
// The buffering is PlatformCommon.h's; here are the system's primitives
// under it.

static_assert(sizeof(UINT) == sizeof(unsigned int));

NoErrorBoxes::NoErrorBoxes() : m_Old(::SetErrorMode(0))
{
    ::SetErrorMode(m_Old | SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
}

NoErrorBoxes::~NoErrorBoxes()
{
    ::SetErrorMode(m_Old);
}

namespace {
HANDLE Sys(const FileHandle& file)
{
    return static_cast<HANDLE>(file.handle);
}

bool WriteOut(FileHandle& file, const unsigned char* in, std::uint32_t n, std::uint32_t& done)
{
    NoErrorBoxes quiet;
    done = 0;
    while (done < n) {
        DWORD w = 0;
        if (!::WriteFile(Sys(file), in + done, n - done, &w, nullptr) || w == 0)
            return false;
        done += w;
    }
    return true;
}

long long ReadOnce(FileHandle& file, unsigned char* destination, std::uint32_t n)
{
    NoErrorBoxes quiet;
    DWORD r = 0;
    if (!::ReadFile(Sys(file), destination, n, &r, nullptr))
        return -1;
    return r;
}

// SetFilePointer and GetFileSize rather than their -Ex forms: the plug-ins
// must load on the oldest Windows the game ran on. Both answer all ones
// for a failure and for a value that happens to be all ones, told apart by
// the last error.
bool StepBack(FileHandle& file, std::uint32_t n)
{
    NoErrorBoxes quiet;
    const LONGLONG back = -static_cast<LONGLONG>(n);
    LONG high = static_cast<LONG>(back >> 32);
    ::SetLastError(NO_ERROR);
    const DWORD low = ::SetFilePointer(Sys(file), static_cast<LONG>(back & 0xFFFFFFFF), &high, FILE_CURRENT);
    return !(low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR);
}

bool SeekTo(FileHandle& file, std::uint64_t offset, std::uint64_t& at)
{
    NoErrorBoxes quiet;
    LONG high = static_cast<LONG>(offset >> 32);
    ::SetLastError(NO_ERROR);
    const DWORD low = ::SetFilePointer(Sys(file), static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
        return false;
    at = static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32 | low;
    return true;
}

bool SizeOf(FileHandle& file, std::uint64_t& size)
{
    NoErrorBoxes quiet;
    DWORD high = 0;
    ::SetLastError(NO_ERROR);
    const DWORD low = ::GetFileSize(Sys(file), &high);
    if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
        return false;
    size = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
}

bool SyncToDisk(FileHandle& file)
{
    NoErrorBoxes quiet;
    return ::FlushFileBuffers(Sys(file)) != 0;
}

bool CloseHandleQuietly(HANDLE h)
{
    NoErrorBoxes quiet;
    return ::CloseHandle(h) != 0;
}

bool CloseSystemFile(FileHandle& file)
{
    return CloseHandleQuietly(Sys(file));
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
        CloseHandleQuietly(h);
        return nullptr;
    }
    file->handle = h;
    file->writable = writable;
    return file;
}

FileHandle* AdoptFile(std::intptr_t native, bool writable)
{
    const HANDLE h = reinterpret_cast<HANDLE>(native);
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return nullptr;
    FileHandle* file = new (std::nothrow) FileHandle;
    if (file == nullptr)
        return nullptr;
    file->handle = h;
    file->writable = writable;
    return file;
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

#ifdef VELQUOR_TEST_HOOKS
namespace {
LockEventFn FindLockObserver()
{
    // The executable exports the observer when it wants the events.
    return ToLockObserver(::GetProcAddress(::GetModuleHandleW(nullptr), kLockObserverName));
}
} // namespace
#endif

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

#ifdef VELQUOR_TEST_HOOKS
namespace {
void SetEnvironment(const char* name, const char* value)
{
    ::SetEnvironmentVariableA(name, value);
}
} // namespace
#endif

std::uint32_t GetTickCount()
{
#ifdef VELQUOR_TEST_HOOKS
    // A test or a replay fixes the tick count through the environment, so
    // that what a mission seeds from it repeats.
    char fixed[32];
    const DWORD n = ::GetEnvironmentVariableA(kTickCountVariable, fixed, sizeof fixed);
    if (n > 0 && n < sizeof fixed)
        return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
#endif
    return ::GetTickCount();
}

} // namespace platform

#endif // _WIN32
