// Saved games: the host's own state followed by the mission's block.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif
#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>

#include "BattleScriptInterface.h"
#include "HostState.h"
#include "L_File.h"
#include "vhost/Plugin.h"

namespace vhost {

namespace {
const char kFileMagic[8] = {'V', 'Q', 'S', 'A', 'V', 'E', '1', '\n'};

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

bool ReadHeader(L_File& file, std::string& snapshot)
{
    char magic[sizeof kFileMagic];
    unsigned char len[4];
    if (!file.Read(magic, sizeof magic, 1) || std::memcmp(magic, kFileMagic, sizeof magic) != 0)
        return false;
    if (!file.Read(len, 4, 1))
        return false;
    const std::uint32_t n = len[0] | len[1] << 8 | len[2] << 16 | static_cast<std::uint32_t>(len[3]) << 24;
    std::uint64_t size = 0;
    if (!file.GetSize64(size) || n > size)
        return false;
    snapshot.resize(n);
    return file.Read(snapshot.data(), 1, n);
}
// The most a saved game can hold. Its host state grows by some twenty
// bytes for each thing a mission creates and each name it looks up, its
// block is a few kilobytes: the largest a walkthrough or a long random
// play writes is a few tens of kilobytes. 64 MiB is room for millions of
// created things, which no battle reaches, and still a size the 32-bit
// host can take in one allocation. A larger file is refused before any of
// it is read beyond its header.
constexpr std::uint64_t kMaxSavedGameBytes = 64u << 20;

// Reads a saved game file at `path` into `bytes`, whole, after checking its
// header: a file that is no saved game is refused from its first bytes,
// without reading the rest. False with `why` set (the load's message) when
// the file cannot be read, is no saved game, or is too large for one.
bool ReadSavedGameFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)
{
    L_File file;
    std::uint64_t size = 0;
    if (!file.OpenDisk(path.c_str(), false) || !file.GetSize64(size)) {
        why = "cannot read " + path;
        return false;
    }
    unsigned char head[sizeof kFileMagic + 4];
    if (size < sizeof head || !file.Read(head, sizeof head, 1) ||
        std::memcmp(head, kFileMagic, sizeof kFileMagic) != 0) {
        why = path + " is not a saved game";
        return false;
    }
    if (size > kMaxSavedGameBytes) {
        why = path + " is not a saved game: it holds " + std::to_string(size) + " bytes, more than any saved game (" +
              std::to_string(kMaxSavedGameBytes) + ")";
        return false;
    }
    try {
        bytes.assign(static_cast<std::size_t>(size), 0);
    } catch (const std::exception&) {
        why = "cannot read " + path + ": no memory for its " + std::to_string(size) + " bytes";
        return false;
    }
    std::memcpy(bytes.data(), head, sizeof head);
    const auto rest = static_cast<unsigned int>(size - sizeof head);
    if (rest != 0 && !file.Read(bytes.data() + sizeof head, 1, rest)) {
        why = "cannot read " + path;
        return false;
    }
    return true;
}

// A private copy of a saved game's bytes on disk, made only for a load told
// to fail the mission's k-th read: only a disk file carries a fault plan.
// The copy is created beside the saved game under a name of its own that
// no other file has (the creation fails rather than open an existing file,
// and another name is tried), so it never touches what is there already,
// and removing it removes only what this reading created.
class PrivateCopy {
public:
    PrivateCopy() = default;
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    ~PrivateCopy()
    {
        if (!m_Path.empty())
            Remove(m_Path);
    }

    const std::string& Path() const { return m_Path; }

    bool Make(const std::string& beside, const std::vector<unsigned char>& bytes)
    {
        static unsigned serial = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = beside + ".reading-" + std::to_string(ProcessId()) + "-" +
                                     std::to_string(++serial);
            switch (CreateNew(name, bytes)) {
            case Created::Yes:
                m_Path = name;
                return true;
            case Created::NameTaken:
                continue;
            case Created::Failed:
                return false;
            }
        }
        return false;
    }

private:
    enum class Created { Yes, NameTaken, Failed };

#ifdef _WIN32
    static unsigned long ProcessId() { return ::GetCurrentProcessId(); }
    static void Remove(const std::string& path) { ::DeleteFileA(path.c_str()); }
    static Created CreateNew(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        HANDLE h = ::CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD e = ::GetLastError();
            return e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS ? Created::NameTaken : Created::Failed;
        }
        bool ok = true;
        for (std::size_t done = 0; ok && done < bytes.size();) {
            DWORD wrote = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
            ok = ::WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote != 0;
            done += wrote;
        }
        ok = ::CloseHandle(h) && ok;
        if (!ok)
            ::DeleteFileA(name.c_str());
        return ok ? Created::Yes : Created::Failed;
    }
#else
    static long ProcessId() { return static_cast<long>(::getpid()); }
    static void Remove(const std::string& path) { ::unlink(path.c_str()); }
    static Created CreateNew(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno == EEXIST ? Created::NameTaken : Created::Failed;
        bool ok = true;
        for (std::size_t done = 0; ok && done < bytes.size();) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR)
                continue;
            ok = wrote > 0;
            if (ok)
                done += static_cast<std::size_t>(wrote);
        }
        ok = ::close(fd) == 0 && ok;
        if (!ok)
            ::unlink(name.c_str());
        return ok ? Created::Yes : Created::Failed;
    }
#endif

    std::string m_Path;
};

// The file one reading of a saved game hands to the mission's Load,
// positioned where the block begins: the saved game's bytes in memory, or,
// for a load told to fail the mission's k-th read, a private copy of them
// on disk that goes with the reading.
struct BlockReading {
    PrivateCopy copy;
    L_File file;

    // False with `why` set when the reading cannot be opened.
    bool Open(const std::vector<unsigned char>& bytes, std::int64_t at, const std::string& path,
              unsigned int failReadAt, std::string& why)
    {
        if (failReadAt == 0) {
            if (file.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false) && file.Seek(at))
                return true;
            why = "cannot read " + path;
            return false;
        }
        if (!copy.Make(path, bytes)) {
            why = "cannot make the private copy of " + path + " that a read-fault plan needs beside it";
            return false;
        }
        if (file.OpenDisk(copy.Path().c_str(), false) && file.Seek(at) && file.SetDiskFaults(failReadAt, 0))
            return true;
        why = "cannot read " + copy.Path();
        return false;
    }
    // The file closes before its copy goes (members end in reverse order).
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
    // The saved game is read from disk once, whole (a few kilobytes), once
    // its header shows one, and every reading of it below reads these
    // bytes: nothing done to the file during the load (removed, renamed
    // over, rewritten in place, truncated) changes what is resumed.
    std::vector<unsigned char> bytes;
    std::string why;
    if (!ReadSavedGameFile(path, bytes, why))
        return Fail(error, why);
    std::string snapshot;
    {
        L_File header;
        if (!header.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false) ||
            !ReadHeader(header, snapshot))
            return Fail(error, path + " is not a saved game");
    }
    const std::int64_t blockStart = static_cast<std::int64_t>(sizeof kFileMagic + 4 + snapshot.size());
    HostState state;
    try {
        if (!ParseSnapshot(snapshot, state, &why))
            return Fail(error, path + ": " + why);
    } catch (const std::bad_alloc&) {
        return Fail(error, "cannot read " + path + ": no memory for its host state");
    }
    std::unique_ptr<Plugin> trial = Plugin::Open(m_PluginPath, &why);
    if (!trial)
        return Fail(error, why);

    // What the load changes beyond the host's state, kept to undo it.
    alignas(BattleScriptInterface) unsigned char facade[sizeof(BattleScriptInterface)];
    std::memcpy(facade, static_cast<const void*>(m_Facade.get()), sizeof facade);
    const std::size_t journal = m_Journal.size(), journalArgs = m_JournalArgs.size(), nodes = m_Nodes.size();
    const int endCount = m_EndCount;
    const bool won = m_Won;
    const int cause = m_Cause;
    const std::size_t anomalies = m_Anomalies.size();
    std::vector<std::string> extensions;
    for (const auto& [key, ext] : m_Extensions)
        extensions.push_back(key);

    // One reading of the saved game by `plugin`: the host's state applied,
    // then the mission's Load. 1: accepted; 0: refused (the host state stays
    // applied, for `undo`); -1: the host state itself was refused (nothing
    // changed).
    auto read = [&](Plugin& plugin, HostState& applied) -> int {
        BlockReading file;
        if (!file.Open(bytes, blockStart, path, failReadAt, why))
            return -1;
        if (!SwapHostState(applied, &why)) {
            why = path + ": " + why;
            return -1;
        }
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
        } catch (...) {
            --m_Depth;
            throw;
        }
        --m_Depth;
        why = "the mission's Load failed";
        return loaded ? 1 : 0;
    };
    // Puts the battle back as it was before the load.
    auto undo = [&](HostState& applied) {
        SwapHostState(applied, nullptr);
        for (auto it = m_Extensions.begin(); it != m_Extensions.end();) {
            if (std::find(extensions.begin(), extensions.end(), it->first) == extensions.end())
                it = m_Extensions.erase(it);
            else
                ++it;
        }
        m_Journal.resize(journal);
        m_JournalArgs.resize(journalArgs);
        m_Nodes.resize(nodes);
        m_EndCount = endCount;
        m_Won = won;
        m_Cause = cause;
        m_Anomalies.resize(anomalies);
        std::memcpy(static_cast<void*>(m_Facade.get()), facade, sizeof facade);
    };

    int first = 0;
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
    if (first != 1) {
        // Refused: the battle goes back to what it was, in its own plug-in.
        if (first == 0)
            undo(state);
        return Fail(error, why);
    }
    if (++m_LoadsSinceReopen < kLoadsBetweenReopens) {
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
    trial.reset();
    m_Plugin.reset();

    HostState again;
    m_Plugin = Plugin::Open(m_PluginPath, &why);
    int second = -1;
    if (!m_Plugin)
        why = "the plug-in could not be opened again: " + why;
    else if (ParseSnapshot(snapshot, again, &why)) {
        m_Stopped.clear(); // a throw leaves the battle where it stopped, as above
        second = read(*m_Plugin, again);
    }
    if (second == 1) {
        // What fell due or was fired during Load comes now.
        DeliverDue(m_CallStart, m_GameTime);
        return true;
    }
    // The second reading failed, and the copy that held the battle's game
    // is closed: the battle keeps its state and journal as they were before
    // the load and stops, holding no copy, until a load succeeds.
    if (second == 0) {
        undo(again);
        why = "the mission's Load accepted the saved game once and refused it the second time";
        m_Anomalies.push_back("Load accepted a saved game once and then refused it");
    }
    DropPlugin();
    m_Stopped = "a load lost the copy of the plug-in that held its game (" + why + ")";
    return Fail(error, "reading the saved game again in a freshly opened copy of the plug-in failed: " + why +
                           "; the battle stops until a load succeeds");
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
    L_File header;
    std::string snapshot;
    if (!header.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false) ||
        !ReadHeader(header, snapshot))
        return Fail(error, path + " is not a saved game");
    block.assign(bytes.begin() + static_cast<std::ptrdiff_t>(sizeof kFileMagic + 4 + snapshot.size()), bytes.end());
    return true;
}

} // namespace vhost
