// The POSIX services behind the platform interface (Linux); the Windows
// ones are in PlatformWindows.cpp.
#include "Platform.h"

#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlatformCommon.h"

namespace platform {

// ---------------------------------------------------------------- files
//
// The buffering is PlatformCommon.h's; here are the system's primitives
// under it. Linux shows no dialog for a failing drive, so there is nothing
// to suppress around reads and writes.

namespace {
bool WriteOut(FileHandle& file, const unsigned char* in, std::uint32_t n, std::uint32_t& done)
{
    done = 0;
    while (done < n) {
        const ssize_t w = ::write(file.fd, in + done, n - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0)
            return false;
        done += static_cast<std::uint32_t>(w);
    }
    return true;
}

// Retries an interrupted read.
long long ReadOnce(FileHandle& file, unsigned char* destination, std::uint32_t n)
{
    for (;;) {
        const ssize_t r = ::read(file.fd, destination, n);
        if (r >= 0 || errno != EINTR)
            return r;
    }
}

bool StepBack(FileHandle& file, std::uint32_t n)
{
    return ::lseek(file.fd, -static_cast<off_t>(n), SEEK_CUR) >= 0;
}

bool SeekTo(FileHandle& file, std::uint64_t offset, std::uint64_t& at)
{
    const off_t to = ::lseek(file.fd, static_cast<off_t>(offset), SEEK_SET);
    if (to < 0)
        return false;
    at = static_cast<std::uint64_t>(to);
    return true;
}

bool SizeOf(FileHandle& file, std::uint64_t& size)
{
    struct stat st;
    if (::fstat(file.fd, &st) != 0)
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool SyncToDisk(FileHandle& file)
{
    return ::fsync(file.fd) == 0;
}

bool CloseSystemFile(FileHandle& file)
{
    // A close interrupted by a signal has still released the descriptor on
    // Linux; retrying could close someone else's.
    return ::close(file.fd) == 0 || errno == EINTR;
}
} // namespace

FileHandle* OpenFile(const char* path, bool writable)
{
    if (path == nullptr)
        return nullptr;
    const int flags = writable ? (O_RDWR | O_CREAT | O_TRUNC) : O_RDONLY;
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return nullptr;
    FileHandle* file = new (std::nothrow) FileHandle;
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    file->fd = fd;
    file->writable = writable;
    return file;
}

FileHandle* AdoptFile(std::intptr_t native, bool writable)
{
    if (native < 0 || native > INT_MAX)
        return nullptr;
    FileHandle* file = new (std::nothrow) FileHandle;
    if (file == nullptr)
        return nullptr;
    file->fd = static_cast<int>(native);
    file->writable = writable;
    return file;
}

// ---------------------------------------------------------------- the lock

#ifdef VELQUOR_TEST_HOOKS
namespace {
LockEventFn FindLockObserver()
{
    return ToLockObserver(::dlsym(RTLD_DEFAULT, kLockObserverName));
}
} // namespace
#endif

// ---------------------------------------------------------------- text

namespace {
// Windows-1252 at 0x80..0x9F; the five bytes the page leaves undefined map
// to the control characters of the same value, as the system's table does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

std::uint32_t NarrowToUtf16(const char* source, std::uint32_t len, char16_t* destination, std::uint32_t capacity)
{
    const std::uint32_t n = len < capacity ? len : capacity;
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(source[i]);
        destination[i] = (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return n;
}

// ---------------------------------------------------------------- paths

namespace {
// Decodes UTF-8 (the encoding of Linux paths) into UTF-16. Writes at most
// capacity units when destination is not null; gives the units the whole
// text needs. Malformed bytes become U+FFFD.
std::uint32_t Utf8ToUtf16(const char* text, char16_t* destination, std::uint32_t capacity)
{
    std::uint32_t count = 0;
    auto put = [&](char16_t unit) {
        if (destination != nullptr && count < capacity)
            destination[count] = unit;
        ++count;
    };
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        const unsigned char lead = *s;
        std::uint32_t cp;
        int extra;
        if (lead < 0x80) {
            cp = lead;
            extra = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1Fu;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0Fu;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07u;
            extra = 3;
        } else {
            put(0xFFFD);
            ++s;
            continue;
        }
        int i = 1;
        for (; i <= extra; ++i) {
            if ((s[i] & 0xC0u) != 0x80u)
                break;
            cp = (cp << 6) | (s[i] & 0x3Fu);
        }
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (i <= extra || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            put(0xFFFD);
            s += i; // skip the lead and the continuation bytes that matched
            continue;
        }
        s += extra + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FFu)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return count;
}
} // namespace

std::uint32_t GetCurrentDirectory(char16_t* destination, std::uint32_t size)
{
    char path[PATH_MAX + 1];
    if (::getcwd(path, sizeof path) == nullptr)
        return 0;
    const std::uint32_t needed = Utf8ToUtf16(path, nullptr, 0);
    if (destination == nullptr || needed + 1 > size)
        return needed + 1;
    Utf8ToUtf16(path, destination, size);
    destination[needed] = 0;
    return needed;
}

std::uint32_t GetModuleFileName(char16_t* destination, std::uint32_t size)
{
    if (destination == nullptr || size == 0)
        return 0;
    destination[0] = 0;
    char path[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    const std::uint32_t needed = Utf8ToUtf16(path, destination, size - 1);
    const std::uint32_t written = needed < size - 1 ? needed : size - 1;
    destination[written] = 0;
    return written;
}

// ---------------------------------------------------------------- time

#ifdef VELQUOR_TEST_HOOKS
namespace {
void SetEnvironment(const char* name, const char* value)
{
    if (value != nullptr)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}
} // namespace
#endif

std::uint32_t GetTickCount()
{
#ifdef VELQUOR_TEST_HOOKS
    // A test or a replay fixes the tick count through the environment, so
    // that what a mission seeds from it repeats.
    if (const char* fixed = std::getenv(kTickCountVariable); fixed != nullptr && *fixed != '\0')
        return static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
#endif
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

} // namespace platform

#endif // !_WIN32
