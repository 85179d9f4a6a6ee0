// Saved games: the host's own state followed by the mission's block.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif
#include <stdio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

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
// Reads the whole of a file at `path` into `bytes`. A file of 4 GiB or more
// is no saved game, and fails here like an unreadable one.
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    L_File file;
    std::uint64_t size = 0;
    if (!file.OpenDisk(path.c_str(), false) || !file.GetSize64(size) || size > 0xFFFFFFFFu)
        return false;
    bytes.assign(static_cast<std::size_t>(size), 0);
    return bytes.empty() || file.Read(bytes.data(), 1, static_cast<unsigned int>(size));
}

// The file one reading of a saved game hands to the mission's Load,
// positioned where the block begins: the saved game's bytes in memory. A
// load told to fail the mission's k-th read instead reads them from a
// private copy on disk, since only a disk file carries a fault plan; the
// copy goes with the reading.
struct BlockReading {
    L_File file;
    std::string copy;

    bool Open(const std::vector<unsigned char>& bytes, std::int64_t at, const std::string& path,
              unsigned int failReadAt)
    {
        const auto size = static_cast<unsigned int>(bytes.size());
        if (failReadAt == 0)
            return file.AttachMemory(bytes.data(), size, false) && file.Seek(at);
        copy = path + ".reading";
        L_File out;
        const bool written = out.OpenDisk(copy.c_str(), true) && out.Write(bytes.data(), 1, size);
        if (!out.Close() || !written)
            return false;
        return file.OpenDisk(copy.c_str(), false) && file.Seek(at) && file.SetDiskFaults(failReadAt, 0);
    }
    ~BlockReading()
    {
        file.Close();
        if (!copy.empty())
            std::remove(copy.c_str());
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
    // The saved game is read from disk once, whole (a few kilobytes), and
    // every reading of it below reads these bytes: nothing done to the file
    // during the load (removed, renamed over, rewritten in place,
    // truncated) changes what is resumed.
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes))
        return Fail(error, "cannot read " + path);
    std::string snapshot;
    {
        L_File header;
        if (bytes.empty() || !header.AttachMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), false) ||
            !ReadHeader(header, snapshot))
            return Fail(error, path + " is not a saved game");
    }
    const std::int64_t blockStart = static_cast<std::int64_t>(sizeof kFileMagic + 4 + snapshot.size());
    HostState state;
    std::string why;
    if (!ParseSnapshot(snapshot, state, &why))
        return Fail(error, path + ": " + why);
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
        if (!file.Open(bytes, blockStart, path, failReadAt)) {
            why = "cannot read " + path;
            return -1;
        }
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
    L_File file;
    if (!file.OpenDisk(path.c_str(), false))
        return Fail(error, "cannot read " + path);
    std::string snapshot;
    std::uint64_t size = 0;
    if (!ReadHeader(file, snapshot) || !file.GetSize64(size))
        return Fail(error, path + " is not a saved game");
    const std::uint64_t start = sizeof kFileMagic + 4 + snapshot.size();
    block.assign(static_cast<std::size_t>(size - start), 0);
    if (!block.empty() && !file.Read(block.data(), 1, static_cast<unsigned int>(block.size())))
        return Fail(error, "cannot read " + path);
    return true;
}

} // namespace vhost
