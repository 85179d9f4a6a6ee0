#include "vhost/Plugin.h"

#include "BattleScriptInterface.h"
#include "PluginEntryPoints.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace vhost {

// Opening and closing a library (PluginWindows.cpp on Windows).
#ifndef _WIN32
namespace {
// The loader hands out one copy of a library per file, so every battle
// holding a plug-in at the same time needs a file of its own: the plug-in's
// file, or a private copy of it. A copy lives in memory (or in an unlinked
// temporary file) behind a descriptor that stays open and is loaded through
// /proc/self/fd, so it is made once and reused by later loads: a battle that
// resumes a saved game loads a second file beside the one it still holds and
// then lets the first go, without copying anything again. A file freed by
// dlclose is unloaded (the plug-ins have no unique symbols), so the next
// load of it starts from fresh statics.
struct Instance {
    std::string loadPath;
    int fd = -1;        // a private copy's descriptor; -1: the plug-in's file itself
    bool held = false;
    bool stale = false; // a copy of an older version of the file
};
struct PluginFile {
    struct stat st {};  // the file as its copies were made from it
    std::vector<Instance> instances;
};

std::map<std::string, PluginFile>& Files()
{
    static std::map<std::string, PluginFile> files;
    return files;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A private copy of the file behind an open descriptor; -1 on failure.
int PrivateCopy(const std::string& path)
{
    int out = memfd_create("velquor-plugin", MFD_CLOEXEC);
    if (out < 0) {
        const char* dir = std::getenv("TMPDIR");
        std::string name = std::string(dir && *dir ? dir : "/tmp") + "/velquor-plugin-XXXXXX.so";
        out = mkostemps(name.data(), 3, O_CLOEXEC);
        if (out < 0)
            return -1;
        unlink(name.c_str());
    }
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = in >= 0;
    char buf[65536];
    for (ssize_t n; ok && (n = read(in, buf, sizeof buf)) != 0;) {
        ok = n > 0;
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
            ok = w > 0;
            done += ok ? w : 0;
        }
    }
    if (in >= 0)
        close(in);
    if (!ok) {
        close(out);
        return -1;
    }
    return out;
}

// Takes a file of the plug-in that no battle holds (making a copy when
// there is none) and gives the path to load it by; "" on failure.
std::string TakeInstance(const std::string& key, const std::string& path, std::string* error)
{
    PluginFile& file = Files()[key];
    struct stat now {};
    if (stat(path.c_str(), &now) == 0 && !SameFile(now, file.st)) {
        // The file changed (rebuilt): its old copies are not loaded again;
        // held ones go once their battle lets them go.
        auto& list = file.instances;
        for (auto it = list.begin(); it != list.end();) {
            if (it->fd >= 0 && !it->held) {
                close(it->fd);
                it = list.erase(it);
            } else {
                it->stale = it->fd >= 0;
                ++it;
            }
        }
        file.st = now;
    }
    if (std::none_of(file.instances.begin(), file.instances.end(), [](const Instance& i) { return i.fd < 0; }))
        file.instances.insert(file.instances.begin(), Instance{key, -1, false, false});
    for (Instance& i : file.instances) {
        if (!i.held && !i.stale) {
            i.held = true;
            return i.loadPath;
        }
    }
    const int fd = PrivateCopy(path);
    if (fd < 0) {
        if (error)
            *error = path + ": cannot make a private copy for a second battle";
        return {};
    }
    file.instances.push_back(Instance{"/proc/self/fd/" + std::to_string(fd), fd, true, false});
    return file.instances.back().loadPath;
}

void ReleaseInstance(const std::string& key, const std::string& loadPath)
{
    auto f = Files().find(key);
    if (f == Files().end())
        return;
    auto& list = f->second.instances;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->loadPath != loadPath || !it->held)
            continue;
        it->held = false;
        if (it->stale) {
            close(it->fd);
            list.erase(it);
        }
        return;
    }
}
} // namespace

std::unique_ptr<Plugin> Plugin::Open(const std::string& path, std::string* error)
{
    char resolved[PATH_MAX];
    const std::string key = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    const std::string loadPath = TakeInstance(key, path, error);
    if (loadPath.empty())
        return nullptr;
    // RTLD_LOCAL keeps each plug-in's runtime to itself; RTLD_NOW reports a
    // missing facade method at load rather than mid-battle.
    void* handle = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            // The loader names what it loaded; a private copy's name
            // (/proc/self/fd/N) means nothing to a user: the plug-in's does.
            const char* why = dlerror();
            *error = why ? why : "the loader refused it";
            if (error->rfind(loadPath + ": ", 0) == 0)
                error->replace(0, loadPath.size(), path);
            else if (error->rfind(path + ": ", 0) != 0)
                *error = path + ": " + *error;
        }
        ReleaseInstance(key, loadPath);
        return nullptr;
    }
    std::unique_ptr<Plugin> p(new Plugin);
    p->m_Path = path;
    p->m_Key = key;
    p->m_LoadPath = loadPath;
    p->m_Handle = handle;
    if (!ResolveEntryPoints(*p, error))
        return nullptr;
    return p;
}

Plugin::~Plugin()
{
    if (m_Handle) {
        dlclose(m_Handle);
        ReleaseInstance(m_Key, m_LoadPath);
    }
}

void* Plugin::Symbol(const char* name) const
{
    return dlsym(m_Handle, name);
}
#endif

namespace {
template <class Fn>
Fn EntryPoint(const Plugin& plugin, const char* name)
{
    return reinterpret_cast<Fn>(plugin.Symbol(name));
}
} // namespace

bool ResolveEntryPoints(Plugin& plugin, std::string* error)
{
    plugin.setup = EntryPoint<BattleScriptInterface::SetupFunc>(plugin, "Setup");
    plugin.event = EntryPoint<BattleScriptInterface::EventFunc>(plugin, "Event");
    plugin.skip = EntryPoint<BattleScriptInterface::SkipFunc>(plugin, "Skip");
    plugin.abort = EntryPoint<BattleScriptInterface::AbortFunc>(plugin, "Abort");
    plugin.save = EntryPoint<BattleScriptInterface::SaveFunc>(plugin, "Save");
    plugin.load = EntryPoint<BattleScriptInterface::LoadFunc>(plugin, "Load");
    if (!plugin.setup || !plugin.event || !plugin.skip || !plugin.abort || !plugin.save || !plugin.load) {
        if (error)
            *error = plugin.path() + ": not a mission plug-in (an entry point is missing)";
        return false;
    }
    return true;
}

#ifndef VELQUOR_DEFAULT_PLUGIN_DIR
#define VELQUOR_DEFAULT_PLUGIN_DIR "."
#endif

std::string PluginDirectory()
{
    const char* env = std::getenv("VELQUOR_PLUGIN_DIR");
    if (env && *env)
        return env;
    return VELQUOR_DEFAULT_PLUGIN_DIR;
}

#ifdef _WIN32
constexpr const char* kPluginSuffix = ".dll";
constexpr const char* kPathSeparators = "/\\";
#else
constexpr const char* kPluginSuffix = ".so";
constexpr const char* kPathSeparators = "/";
#endif

std::string ResolveMission(const std::string& nameOrPath, std::string* error)
{
    struct stat st {};
    const std::string suffix = kPluginSuffix;
    const bool looksLikePath = nameOrPath.find_first_of(kPathSeparators) != std::string::npos ||
                               (nameOrPath.size() > suffix.size() &&
                                nameOrPath.compare(nameOrPath.size() - suffix.size(), suffix.size(), suffix) == 0);
    if (looksLikePath) {
        if (stat(nameOrPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            if (error)
                *error = "no such plug-in file: " + nameOrPath;
            return {};
        }
        return nameOrPath;
    }
    // A mission name is a plain identifier: nothing that could leave the
    // plug-in directory.
    if (nameOrPath.empty() || nameOrPath.find_first_not_of(
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
        if (error)
            *error = "unknown mission: " + nameOrPath;
        return {};
    }
    std::string path = PluginDirectory() + "/" + nameOrPath + kPluginSuffix;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "unknown mission: " + nameOrPath + " (no " + path + ")";
        return {};
    }
    return path;
}

} // namespace vhost
