// Saved games: the host's own state followed by the mission's block.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif
#include <stdio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "BattleScriptInterface.h"
#include "HostState.h"
#include "L_File.h"
#include "Platform.h"
#include "vhost/Plugin.h"

namespace vhost {

namespace {
const char kFileMagic[8] = {'V', 'Q', 'S', 'A', 'V', 'E', '1', '\n'};
// The magic and the host state's length.
constexpr std::size_t kHeaderBytes = sizeof kFileMagic + 4;

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

// Writes the file header and the host state; the file is then positioned
// where the mission's block begins.
bool WriteHeader(L_File& file, const std::string& snapshot)
{
    const auto n = static_cast<std::uint32_t>(snapshot.size());
    const unsigned char len[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                  static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    return file.Write(kFileMagic, sizeof kFileMagic, 1) && file.Write(len, 4, 1) &&
           file.Write(snapshot.data(), 1, n);
}

// The host state a saved game's bytes hold, read in place, and where the
// mission's block begins; false when the bytes hold no saved game.
bool SplitSavedGame(const std::vector<unsigned char>& bytes, std::string_view& hostState, std::size_t& blockStart)
{
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kFileMagic, sizeof kFileMagic) != 0)
        return false;
    const unsigned char* len = bytes.data() + sizeof kFileMagic;
    const std::uint32_t n = len[0] | len[1] << 8 | len[2] << 16 | static_cast<std::uint32_t>(len[3]) << 24;
    if (n > bytes.size() - kHeaderBytes)
        return false;
    hostState = std::string_view(reinterpret_cast<const char*>(bytes.data()) + kHeaderBytes, n);
    blockStart = kHeaderBytes + n;
    return true;
}

// The most a saved game can hold. Its host state grows by some twenty
// bytes for each thing a mission creates and each name it looks up, its
// block is a few kilobytes: the largest a walkthrough or a long random
// play writes is a few tens of kilobytes. 64 MiB is room for millions of
// created things, which no battle reaches, and still a size the 32-bit
// host can take in one allocation. A larger file is refused before any of
// it is read beyond its header.
constexpr std::uint64_t kMaxSavedGameBytes = 64u << 20;

std::function<void(const std::string&)>& BeforeReadHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<void(const std::string&)>& BeforeOpenHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<long long(std::size_t)>& ReadHook()
{
    static std::function<long long(std::size_t)> hook;
    return hook;
}

// A saved game file opened for reading with the system's own calls, which
// read its bytes straight into the load's buffer (the runtime's disk files
// read ahead in pieces). Only a regular file opens: anything else is
// refused before it is read, without waiting.
class SavedGameFile {
public:
    SavedGameFile() = default;
    SavedGameFile(const SavedGameFile&) = delete;
    SavedGameFile& operator=(const SavedGameFile&) = delete;

#ifdef _WIN32
    ~SavedGameFile()
    {
        if (m_Handle != INVALID_HANDLE_VALUE) {
            platform::NoErrorBoxes quiet;
            ::CloseHandle(m_Handle);
        }
    }

    // False with `why` set (the load's message). The path's type is asked
    // of the system before anything is opened: a folder, or a device (a
    // DOS device's name such as NUL, COM1 or CON, which the system makes
    // \\.\NAME, a pipe, a mailslot, a volume or drive named in the
    // device space), is refused without being opened; GetFileType then
    // refuses whatever else turns out no disk file once opened.
    bool Open(const std::string& path, std::string& why)
    {
        platform::NoErrorBoxes quiet;
        const std::wstring wide = WidePath(path);
        if (IsDeviceName(wide)) {
            why = "cannot read " + path + ": it is no regular file";
            return false;
        }
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            why = "cannot read " + path + ": " + Reason(::GetLastError());
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            why = "cannot read " + path + ": it is a folder";
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_DEVICE) {
            why = "cannot read " + path + ": it is no regular file";
            return false;
        }
        m_Handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_Handle == INVALID_HANDLE_VALUE) {
            why = "cannot read " + path + ": " + Reason(::GetLastError());
            return false;
        }
        if (::GetFileType(m_Handle) != FILE_TYPE_DISK) {
            why = "cannot read " + path + ": it is no regular file";
            return false;
        }
        DWORD high = 0;
        ::SetLastError(NO_ERROR);
        const DWORD low = ::GetFileSize(m_Handle, &high);
        if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) {
            why = "cannot read " + path + ": its size is unknown";
            return false;
        }
        m_Size = static_cast<std::uint64_t>(high) << 32 | low;
        return true;
    }

    // One read of up to n bytes; what came, or -1 when the read failed.
    long long ReadOnce(void* destination, std::size_t n)
    {
        platform::NoErrorBoxes quiet;
        DWORD got = 0;
        if (!::ReadFile(m_Handle, destination, static_cast<DWORD>(n), &got, nullptr))
            return -1;
        return got;
    }

    // A narrow path of the host (ANSI code page) as UTF-16, as the system's
    // narrow calls would take it.
    static std::wstring WidePath(const std::string& path)
    {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
        if (n <= 0)
            return {};
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        if (::MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n) != n)
            return {};
        wide.resize(static_cast<std::size_t>(n - 1));
        return wide;
    }

    // Whether the path names a device by its name alone: its full form (in
    // which the system gives a DOS device's name as \\.\NAME) is in the
    // device space, \\.\ or \\?\, and is one name there (NUL, COM1,
    // CONIN$, C:, PhysicalDrive0) or a pipe's or a mailslot's. Files named
    // through that space (\\?\C:\..., \\?\UNC\...) are not.
    static bool IsDeviceName(const std::wstring& wide)
    {
        wchar_t full[MAX_PATH + 1];
        const DWORD n = wide.empty() ? 0 : ::GetFullPathNameW(wide.c_str(), MAX_PATH + 1, full, nullptr);
        std::wstring name = n != 0 && n <= MAX_PATH ? std::wstring(full, n) : wide;
        for (wchar_t& c : name)
            c = c == L'/' ? L'\\' : c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (name.size() <= 4 || name.compare(0, 2, L"\\\\") != 0 || (name[2] != L'.' && name[2] != L'?') ||
            name[3] != L'\\')
            return false;
        const std::wstring rest = name.substr(4);
        return rest.find(L'\\') == std::wstring::npos || rest.compare(0, 5, L"pipe\\") == 0 ||
               rest.compare(0, 9, L"mailslot\\") == 0;
    }

    static std::string Reason(DWORD e)
    {
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND)
            return "there is no such file";
        if (e == ERROR_ACCESS_DENIED)
            return "access is denied";
        return "the system refused to open it (error " + std::to_string(e) + ")";
    }

#else
    ~SavedGameFile()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }

    // The path's type is learnt before it is opened: opening has effects of
    // its own on what is no regular file (a FIFO's waiting writer is woken,
    // then dies of SIGPIPE when no byte is read; a device does what its
    // driver does). What is opened must then be the file that was looked
    // at, not one put in its place meanwhile: the path is first opened
    // only to name what it leads to (O_PATH, which has no such effects),
    // that is checked to be the regular file looked at, and only then is it
    // opened for reading, through the descriptor rather than the path.
    bool Open(const std::string& path, std::string& why)
    {
        struct stat looked;
        if (::stat(path.c_str(), &looked) != 0) {
            why = "cannot read " + path + ": " + Reason(errno);
            return false;
        }
        if (S_ISDIR(looked.st_mode)) {
            why = "cannot read " + path + ": it is a folder";
            return false;
        }
        if (!S_ISREG(looked.st_mode)) {
            why = "cannot read " + path + ": it is no regular file";
            return false;
        }
        if (const auto& hook = BeforeOpenHook())
            hook(path);
        // Whether descriptor `fd` holds the regular file looked at.
        struct stat st;
        const auto theFileLookedAt = [&](int fd) {
            if (::fstat(fd, &st) != 0) {
                why = "cannot read " + path + ": " + Reason(errno);
                return false;
            }
            if (!S_ISREG(st.st_mode) || st.st_dev != looked.st_dev || st.st_ino != looked.st_ino) {
                why = "cannot read " + path + ": it was replaced while it was opened";
                return false;
            }
            return true;
        };
        int named = -1;
        do {
            named = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        } while (named < 0 && errno == EINTR);
        if (named < 0) {
            why = "cannot read " + path + ": " + Reason(errno);
            return false;
        }
        struct Close {
            int fd;
            ~Close() { ::close(fd); }
        } closeNamed{named};
        if (!theFileLookedAt(named))
            return false;
        // The file the descriptor names, whatever the path leads to by now
        // (its name made without allocating).
        char byDescriptor[32];
        std::snprintf(byDescriptor, sizeof byDescriptor, "/proc/self/fd/%d", named);
        do {
            m_Fd = ::open(byDescriptor, O_RDONLY | O_NOCTTY | O_CLOEXEC);
        } while (m_Fd < 0 && errno == EINTR);
        if (m_Fd < 0) {
            const int e = errno;
            if (e == ENOENT && ::access("/proc/self/fd", F_OK) != 0)
                why = "cannot read " + path + ": it cannot be opened through /proc/self/fd, and /proc is not mounted";
            else
                why = "cannot read " + path + ": " + Reason(e);
            return false;
        }
        if (!theFileLookedAt(m_Fd))
            return false;
        m_Size = static_cast<std::uint64_t>(st.st_size);
        return true;
    }

    long long ReadOnce(void* destination, std::size_t n)
    {
        for (;;) {
            const ssize_t got = ::read(m_Fd, destination, n);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    }

    static std::string Reason(int e)
    {
        if (e == ENOENT || e == ENOTDIR)
            return "there is no such file";
        if (e == EACCES || e == EPERM)
            return "access is denied";
        return std::error_code(e, std::generic_category()).message();
    }

#endif
    std::uint64_t Size() const { return m_Size; }

private:
#ifdef _WIN32
    HANDLE m_Handle = INVALID_HANDLE_VALUE;
#else
    int m_Fd = -1;
#endif
    std::uint64_t m_Size = 0;
};

// Why the read that has just failed failed, in the system's words; and a
// failure with a given error, for the read hook.
#ifdef _WIN32
std::string ReadFailure()
{
    return "the system failed to read it (error " + std::to_string(::GetLastError()) + ")";
}

void FailWith(long long error)
{
    ::SetLastError(static_cast<DWORD>(error));
}
#else
std::string ReadFailure()
{
    return SavedGameFile::Reason(errno);
}

void FailWith(long long error)
{
    errno = static_cast<int>(error);
}
#endif

// Reads a saved game file at `path` into `bytes`, whole: what is resumed
// is the file as those reads found it. A read may bring fewer bytes than it
// asked for (network and user-space file systems serve a file in pieces):
// the file is read until its end, or until a byte more than its size has
// come. A file larger than any saved game is refused from its size, before
// any of it is read; a file whose size changed between its size query and
// the reads is refused, never taken in part. False with `why` set (the
// load's message): "cannot read" when the file could not be read (missing,
// a folder or no regular file, a failing read with the system's reason, no
// memory), "is too large" for one over the bound, "is not a saved game"
// only for bytes read that hold none.
bool ReadSavedGameFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)
{
    SavedGameFile file;
    if (!file.Open(path, why))
        return false;
    const std::uint64_t size = file.Size();
    if (size > kMaxSavedGameBytes) {
        why = path + " is too large for a saved game: it holds " + std::to_string(size) +
              " bytes, more than any saved game (" + std::to_string(kMaxSavedGameBytes) + ")";
        return false;
    }
    if (const auto& hook = BeforeReadHook())
        hook(path);
    // A byte more than the size: a file that grew since is seen to.
    try {
        bytes.assign(static_cast<std::size_t>(size) + 1, 0);
    } catch (const std::bad_alloc&) {
        why = "cannot read " + path + ": no memory for its " + std::to_string(size) + " bytes";
        return false;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        std::size_t ask = bytes.size() - got;
        long long came = 0;
        const long long allowed = ReadHook() ? ReadHook()(ask) : static_cast<long long>(ask);
        if (allowed < 0) {
            FailWith(-allowed);
            came = -1;
        } else {
            ask = std::min(ask, static_cast<std::size_t>(allowed));
            came = file.ReadOnce(bytes.data() + got, ask);
        }
        if (came < 0) {
            why = "cannot read " + path + ": " + ReadFailure();
            return false;
        }
        if (came == 0)
            break; // the end of the file
        got += static_cast<std::size_t>(came);
    }
    if (got != size) {
        why = "cannot read " + path + ": it changed size while it was read (" + std::to_string(size) + " bytes, then " +
              std::to_string(got) + (got > size ? " or more)" : ")");
        return false;
    }
    bytes.pop_back();
    if (size < kHeaderBytes || std::memcmp(bytes.data(), kFileMagic, sizeof kFileMagic) != 0) {
        why = path + " is not a saved game";
        return false;
    }
    return true;
}

// A load told to fail the mission's k-th read reads the saved game's bytes
// from a disk file, the only kind that carries a fault plan: an anonymous
// copy of them that no name in any folder reaches and the system removes
// when it is closed, whatever ends the process (on Linux a memory file; on
// Windows a file of the temporary folder, created under a name no other
// file has and deleted on close). Nothing is left behind, not even by a
// load that is killed. False when no copy can be made.
// On Windows the one handle that writes the copy also reads it back, and
// other handles may only read it while it is open: no other program can
// change the bytes the mission reads nor have the file deleted early.
bool OpenAnonymousCopy(L_File& file, const std::vector<unsigned char>& bytes)
{
#ifdef _WIN32
    platform::NoErrorBoxes quiet;
    wchar_t dir[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH)
        return false;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 1; attempt <= 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring name = std::wstring(dir, n) + L"velquor-load-" + std::to_wstring(::GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(attempt) + L".tmp";
        h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS &&
            ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        DWORD wrote = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        ok = ::WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote != 0;
        done += wrote;
    }
    platform::FileHandle* handle = ok ? platform::AdoptFile(reinterpret_cast<std::intptr_t>(h), false) : nullptr;
    if (handle == nullptr) {
        ::CloseHandle(h);
        return false;
    }
#else
    int fd = static_cast<int>(::syscall(SYS_memfd_create, "velquor-saved-game", 1u /* MFD_CLOEXEC */));
    if (fd < 0) {
        // No memory files: a file of the temporary folder that never has
        // a name.
        const char* dir = std::getenv("TMPDIR");
        fd = ::open(dir != nullptr && *dir != '\0' ? dir : "/tmp", O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
    }
    if (fd < 0)
        return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        ok = wrote > 0;
        if (ok)
            done += static_cast<std::size_t>(wrote);
    }
    platform::FileHandle* handle = ok ? platform::AdoptFile(fd, false) : nullptr;
    if (handle == nullptr) {
        ::close(fd);
        return false;
    }
#endif
    if (file.AdoptDisk(handle, ""))
        return true;
    platform::CloseFile(handle);
    return false;
}

// The file the readings of a saved game hand to the mission's Load: the
// saved game's bytes in memory, or, for a load told to fail the mission's
// k-th read, the anonymous copy of them on disk. Made once, before the
// battle changes; every reading starts it again where the block begins.
struct BlockReading {
    L_File file;
    std::int64_t at = 0;
    unsigned int failReadAt = 0;

    // False with `why` set when the reading cannot be made.
    bool Open(const std::vector<unsigned char>& bytes, std::int64_t blockStart, const std::string& path,
              unsigned int failAt, std::string& why)
    {
        at = blockStart;
        failReadAt = failAt;
        if (failReadAt == 0) {
            if (file.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false))
                return true;
            why = "cannot read " + path;
            return false;
        }
        if (!OpenAnonymousCopy(file, bytes)) {
            why = "cannot make the private copy of " + path + " that a read-fault plan needs";
            return false;
        }
        return true;
    }

    // Positions the file where the block begins, with the fault plan
    // counting from there; false when it cannot be.
    bool Start()
    {
        if (!file.Seek(at))
            return false;
        return failReadAt == 0 || file.SetDiskFaults(failReadAt, 0);
    }
};

// Puts the finished file at `path` in one step, so that `path` always holds
// a whole saved game. An existing file is swapped out rather than renamed
// over: on some file systems renaming over a file first writes the new one
// out to the disk, which would cost a walkthrough that saves at every step
// more than all the rest of its work.
// On Windows the rename that replaces an existing file does it in one step.
bool Replace(const std::string& from, const std::string& to)
{
#ifdef _WIN32
    platform::NoErrorBoxes quiet;
    return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        std::remove(from.c_str()); // now the old file
        return true;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}
} // namespace

bool Battle::SaveGame(const std::string& path, std::string* error, unsigned int failWriteAt)
{
    return SaveGameImpl(path, error, failWriteAt, false);
}

bool Battle::SaveGameIgnoringSwitch(const std::string& path, std::string* error, unsigned int failWriteAt)
{
    return SaveGameImpl(path, error, failWriteAt, true);
}

bool Battle::SaveGameImpl(const std::string& path, std::string* error, unsigned int failWriteAt, bool ignoreSwitch)
{
    m_LastSaveWrites = 0;
    if (Stopped())
        return Fail(error, "the battle has stopped: " + m_Stopped);
    if (!m_Plugin)
        return Fail(error, "no plug-in attached");
    if (InsideCall())
        return Fail(error, "a game can only be saved between calls");
    if (!m_SavingEnabled && !ignoreSwitch)
        return Fail(error, "the mission has switched saving off (EnableSaveLoad(false))");
    const std::string tmp = path + ".part";
    L_File file;
    if (!file.OpenDisk(tmp.c_str(), true))
        return Fail(error, "cannot write " + tmp);
    if (!WriteHeader(file, SaveSnapshot())) {
        file.Close();
        std::remove(tmp.c_str());
        return Fail(error, "cannot write " + tmp);
    }
    file.SetDiskFaults(0, failWriteAt);
    const bool saved = CallSave(file);
    unsigned int reads = 0;
    file.GetDiskCallCounts(reads, m_LastSaveWrites);
    const bool closed = file.Close();
    if (!saved || !closed) {
        std::remove(tmp.c_str());
        return Fail(error, saved ? "cannot close " + tmp : "the mission's Save failed");
    }
    if (!Replace(tmp, path)) {
        std::remove(tmp.c_str());
        return Fail(error, "cannot write " + path);
    }
    return true;
}

// A resumed battle runs in a freshly opened copy of the plug-in, loaded
// beside the copy the battle has, which stays until the mission's Load has
// accepted the block, so that a refusal leaves the battle exactly as it was.
//
// The C library keeps the exit slots (static destructors) of every copy in
// one list and reuses only the ones at its end: a copy closed while a newer
// one stays open leaves its slots stuck under the newer one's, about 2.4 KB
// a load, and every later open and close walks past them. So every few
// loads an accepted saved game is read a second time: the trial copy and
// the old one are closed, newest first, which frees every stuck slot above
// any other battle's copy, and a copy opened then reads it for good. Memory
// stays flat, for an open more every kLoadsBetweenReopens loads. The price:
// when that second reading fails, no copy holds the battle's game any more,
// and the battle stops (Battle::Stopped) until a load succeeds.
namespace {
constexpr unsigned kLoadsBetweenReopens = 8;
}

bool Battle::LoadGame(const std::string& path, std::string* error, unsigned int failReadAt)
{
    if (m_PluginPath.empty())
        return Fail(error, "no plug-in attached");
    if (InsideCall())
        return Fail(error, "a game can only be loaded between calls");
    m_Loading = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_Loading};
    // The saved game is taken from disk in one read, whole, and every
    // reading of it below reads those bytes: nothing done to the file
    // during the load (removed, renamed over, rewritten in place,
    // truncated) changes what is resumed.
    //
    // Everything a reading needs (the bytes, the host state parsed and
    // built, twice when the game is to be read twice, the file handed to the
    // mission, a fresh copy of the plug-in, what undoing takes, every message
    // the load may end with) is made before the battle changes at all: when
    // memory runs out there, the load fails with its message and the battle
    // is as it was. From the first swap on nothing can fail but the
    // mission's Load, whose running out of memory is undone like a refusal.
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadSavedGameFile(path, bytes, why))
        return Fail(error, why);
    std::string_view snapshot;
    std::size_t blockStart = 0;
    if (!SplitSavedGame(bytes, snapshot, blockStart))
        return Fail(error, path + " is not a saved game");
    const bool readTwice = m_LoadsSinceReopen + 1 >= kLoadsBetweenReopens;
    auto noMemory = [&](const char* forWhat) {
        return Fail(error, "cannot read " + path + ": no memory for " + forWhat);
    };
    // The host state is built whole, every extension's saved state loaded
    // into a copy of the extension, before any of it is swapped in.
    HostState state, again;
    try {
        if (!ParseSnapshot(snapshot, state, &why) || !BuildHostState(state, &why) ||
            (readTwice && (!ParseSnapshot(snapshot, again, &why) || !BuildHostState(again, &why))))
            return Fail(error, path + ": " + why);
    } catch (const std::bad_alloc&) {
        return noMemory("its host state");
    }
    BlockReading file;
    std::unique_ptr<Plugin> trial;
    std::vector<std::string> extensions;
    // The messages, each moved out (which cannot fail) where it is needed.
    struct Messages {
        std::string unreachable, refused, noMemory;
        // A second reading that fails stops the battle: why, then what the
        // battle and the load say, made again with the plug-in's own reason
        // when it could not be opened, or as they are when memory runs out
        // for that.
        std::string refusedSecond, anomaly, stopped, failed;
    } messages;
    try {
        if (!file.Open(bytes, static_cast<std::int64_t>(blockStart), path, failReadAt, why))
            return Fail(error, why);
        trial = Plugin::Open(m_PluginPath, &why);
        if (!trial)
            return Fail(error, "cannot read " + path + ": a fresh copy of the plug-in could not be opened: " + why);
        extensions.reserve(m_Extensions.size());
        for (const auto& [key, ext] : m_Extensions)
            extensions.push_back(key);
    } catch (const std::bad_alloc&) {
        return noMemory("a fresh copy of the plug-in");
    }
    try {
        messages.unreachable = "cannot read " + path;
        messages.refused = "the mission's Load failed";
        messages.noMemory = "cannot read " + path + ": no memory for the mission's Load";
        if (readTwice) {
            messages.refusedSecond = "the mission's Load accepted the saved game once and refused it the second time";
            messages.anomaly = "Load accepted a saved game once and then refused it";
            messages.stopped = "a load lost the copy of the plug-in that held its game";
            messages.failed = "reading the saved game again in a freshly opened copy of the plug-in failed; the "
                              "battle stops until a load succeeds";
            m_Anomalies.reserve(m_Anomalies.size() + 1);
        }
    } catch (const std::bad_alloc&) {
        return noMemory("its messages");
    }

    // What the load changes beyond the host's state, kept to undo it.
    alignas(BattleScriptInterface) unsigned char facade[sizeof(BattleScriptInterface)];
    std::memcpy(facade, static_cast<const void*>(m_Facade.get()), sizeof facade);
    const std::size_t journal = m_Journal.size(), journalArgs = m_JournalArgs.size(), nodes = m_Nodes.size();
    const int endCount = m_EndCount;
    const bool won = m_Won;
    const int cause = m_Cause;
    const std::size_t anomalies = m_Anomalies.size();

    // One reading of the saved game by `plugin`: the host's state swapped
    // in, then the mission's Load. Refused and NoMemory leave the host state
    // swapped in, for `undo`; Unreachable changes nothing (the block could
    // not be reached).
    enum class Reading { Accepted, Refused, NoMemory, Unreachable };
    auto read = [&](Plugin& plugin, HostState& applied) -> Reading {
        if (!file.Start())
            return Reading::Unreachable;
        SwapHostState(applied);
        m_Facade->m_Setup = plugin.setup;
        m_Facade->m_Event = plugin.event;
        m_Facade->m_Skip = plugin.skip;
        m_Facade->m_Abort = plugin.abort;
        m_Facade->m_Save = plugin.save;
        m_Facade->m_Load = plugin.load;
        // Entered by hand: `plugin` may not be the battle's yet, and a
        // stopped battle has none.
        if (m_Depth++ == 0)
            m_CallStart = m_GameTime;
        bool loaded = false;
        try {
            loaded = m_Facade->m_Load(m_Facade.get(), file.file);
        } catch (const std::bad_alloc&) {
            // What the mission did is taken back with the rest; the copy
            // that ran out goes.
            --m_Depth;
            return Reading::NoMemory;
        } catch (...) {
            --m_Depth;
            throw;
        }
        --m_Depth;
        return loaded ? Reading::Accepted : Reading::Refused;
    };
    // Puts the battle back as it was before the load. It cannot fail and
    // allocates nothing: what was added is cut off, the host state swapped
    // back, the extensions the mission's Load made dropped.
    auto undo = [&](HostState& applied) noexcept {
        m_Journal.erase(m_Journal.begin() + static_cast<std::ptrdiff_t>(journal), m_Journal.end());
        m_JournalArgs.erase(m_JournalArgs.begin() + static_cast<std::ptrdiff_t>(journalArgs), m_JournalArgs.end());
        m_Nodes.erase(m_Nodes.begin() + static_cast<std::ptrdiff_t>(nodes), m_Nodes.end());
        m_Anomalies.erase(m_Anomalies.begin() + static_cast<std::ptrdiff_t>(anomalies), m_Anomalies.end());
        SwapHostState(applied);
        for (auto it = m_Extensions.begin(); it != m_Extensions.end();) {
            if (std::find(extensions.begin(), extensions.end(), it->first) == extensions.end())
                it = m_Extensions.erase(it);
            else
                ++it;
        }
        m_EndCount = endCount;
        m_Won = won;
        m_Cause = cause;
        std::memcpy(static_cast<void*>(m_Facade.get()), facade, sizeof facade);
    };
    // The load's end with one of the messages.
    auto refuse = [&](std::string& message) noexcept {
        if (error)
            *error = std::move(message);
        return false;
    };

    Reading first = Reading::Unreachable;
    try {
        first = read(*trial, state);
    } catch (...) {
        // Stopped inside Load (a host check threw): the battle stays where
        // it was stopped, in the copy that was loading.
        std::unique_ptr<Plugin> old = std::move(m_Plugin);
        m_Plugin = std::move(trial);
        m_Stopped.clear();
        throw;
    }
    if (first != Reading::Accepted) {
        // Refused: the battle goes back to what it was, in its own plug-in.
        if (first == Reading::Unreachable)
            return refuse(messages.unreachable);
        undo(state);
        return refuse(first == Reading::Refused ? messages.refused : messages.noMemory);
    }
    if (!readTwice) {
        ++m_LoadsSinceReopen;
        // The trial copy goes on with the battle.
        std::unique_ptr<Plugin> old = std::move(m_Plugin);
        m_Plugin = std::move(trial);
        m_Stopped.clear();
        old.reset();
        // What fell due or was fired during Load comes now.
        DeliverDue(m_CallStart, m_GameTime);
        return true;
    }
    m_LoadsSinceReopen = 0;
    undo(state);
    state = HostState{};
    trial.reset();
    m_Plugin.reset();

    // Why the second reading failed, when the plug-in's own reason is known.
    std::string* reason = nullptr;
    Reading second = Reading::Unreachable;
    std::string opening;
    try {
        m_Plugin = Plugin::Open(m_PluginPath, &opening);
    } catch (const std::bad_alloc&) {
        opening = "no memory";
    }
    if (!m_Plugin) {
        try {
            opening = "the plug-in could not be opened again: " + opening;
            reason = &opening;
        } catch (const std::bad_alloc&) {
        }
    } else {
        m_Stopped.clear(); // a throw leaves the battle where it stopped, as above
        second = read(*m_Plugin, again);
        if (second == Reading::Accepted) {
            // What fell due or was fired during Load comes now.
            DeliverDue(m_CallStart, m_GameTime);
            return true;
        }
        reason = second == Reading::Unreachable ? &messages.unreachable
                 : second == Reading::NoMemory  ? &messages.noMemory
                                                : &messages.refusedSecond;
    }
    // The second reading failed, and the copy that held the battle's game
    // is closed: the battle keeps its state and journal as they were before
    // the load and stops, holding no copy, until a load succeeds.
    if (m_Plugin && second != Reading::Unreachable) {
        undo(again);
        if (second == Reading::Refused)
            m_Anomalies.push_back(std::move(messages.anomaly)); // room was made for it
    }
    DropPlugin();
    if (reason) {
        try {
            std::string stopped = messages.stopped + " (" + *reason + ")";
            std::string failed = "reading the saved game again in a freshly opened copy of the plug-in failed: " +
                                 *reason + "; the battle stops until a load succeeds";
            messages.stopped.swap(stopped);
            messages.failed.swap(failed);
        } catch (const std::bad_alloc&) {
            // Said without the reason.
        }
    }
    m_Stopped = std::move(messages.stopped);
    return refuse(messages.failed);
}

bool Battle::CallLoadOnBlock(const std::vector<unsigned char>& block)
{
    L_File file;
    if (!file.AttachMemory(block.data(), static_cast<unsigned int>(block.size()), false))
        return false;
    return CallLoad(file);
}

bool Battle::WriteGameWithBlock(const std::string& path, const std::vector<unsigned char>& block,
                                std::string* error) const
{
    L_File file;
    if (!file.OpenDisk(path.c_str(), true))
        return Fail(error, "cannot write " + path);
    const bool ok = WriteHeader(file, SaveSnapshot()) &&
                    (block.empty() || file.Write(block.data(), 1, static_cast<unsigned int>(block.size())));
    const bool closed = file.Close();
    if (!ok || !closed) {
        std::remove(path.c_str());
        return Fail(error, "cannot write " + path);
    }
    return true;
}

bool Battle::ReadSavedBlock(const std::string& path, std::vector<unsigned char>& block, std::string* error)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadSavedGameFile(path, bytes, why))
        return Fail(error, why);
    std::string_view snapshot;
    std::size_t blockStart = 0;
    if (!SplitSavedGame(bytes, snapshot, blockStart))
        return Fail(error, path + " is not a saved game");
    try {
        block.assign(bytes.begin() + static_cast<std::ptrdiff_t>(blockStart), bytes.end());
    } catch (const std::bad_alloc&) {
        return Fail(error, "cannot read " + path + ": no memory for its block of " +
                               std::to_string(bytes.size() - blockStart) + " bytes");
    }
    return true;
}

void Battle::SetBeforeSavedGameRead(std::function<void(const std::string& path)> hook)
{
    BeforeReadHook() = std::move(hook);
}

void Battle::SetBeforeSavedGameOpen(std::function<void(const std::string& path)> hook)
{
    BeforeOpenHook() = std::move(hook);
}

void Battle::SetSavedGameReadHook(std::function<long long(std::size_t asked)> hook)
{
    ReadHook() = std::move(hook);
}

} // namespace vhost
