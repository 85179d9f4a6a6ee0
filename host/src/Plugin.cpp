#include "vhost/Plugin.h"

#include "BattleScriptInterface.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>

namespace vhost {

namespace {
// How many Plugins hold each file open. The loader hands out one copy of a
// library per file, so a second battle of the same mission at the same time
// loads a private copy of the file: every battle gets its own statics.
std::map<std::string, int>& OpenFiles()
{
    static std::map<std::string, int> files;
    return files;
}

std::string PrivateCopy(const std::string& path)
{
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/velquor-plugin-XXXXXX.so";
    const int out = mkstemps(name.data(), 3);
    if (out < 0)
        return {};
    const int in = open(path.c_str(), O_RDONLY);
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
    ok = close(out) == 0 && ok;
    if (!ok) {
        unlink(name.c_str());
        return {};
    }
    return name;
}
} // namespace

std::unique_ptr<Plugin> Plugin::Open(const std::string& path, std::string* error)
{
    char resolved[PATH_MAX];
    const std::string key = realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::string loadPath = path;
    if (OpenFiles()[key] > 0) {
        loadPath = PrivateCopy(path);
        if (loadPath.empty()) {
            if (error)
                *error = path + ": cannot make a private copy for a second battle";
            return nullptr;
        }
    }
    // RTLD_LOCAL keeps each plug-in's runtime to itself; RTLD_NOW reports a
    // missing facade method at load rather than mid-battle.
    void* handle = dlopen(loadPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (loadPath != path)
        unlink(loadPath.c_str()); // the loaded copy stays mapped
    if (!handle) {
        if (error)
            *error = dlerror();
        return nullptr;
    }
    std::unique_ptr<Plugin> p(new Plugin);
    p->m_Path = path;
    p->m_Key = key;
    p->m_Handle = handle;
    ++OpenFiles()[key];
    p->setup = reinterpret_cast<BattleScriptInterface::SetupFunc>(dlsym(handle, "Setup"));
    p->event = reinterpret_cast<BattleScriptInterface::EventFunc>(dlsym(handle, "Event"));
    p->skip = reinterpret_cast<BattleScriptInterface::SkipFunc>(dlsym(handle, "Skip"));
    p->abort = reinterpret_cast<BattleScriptInterface::AbortFunc>(dlsym(handle, "Abort"));
    p->save = reinterpret_cast<BattleScriptInterface::SaveFunc>(dlsym(handle, "Save"));
    p->load = reinterpret_cast<BattleScriptInterface::LoadFunc>(dlsym(handle, "Load"));
    if (!p->setup || !p->event || !p->skip || !p->abort || !p->save || !p->load) {
        if (error)
            *error = path + ": not a mission plug-in (an entry point is missing)";
        return nullptr;
    }
    return p;
}

Plugin::~Plugin()
{
    if (m_Handle) {
        dlclose(m_Handle);
        if (--OpenFiles()[m_Key] <= 0)
            OpenFiles().erase(m_Key);
    }
}

void* Plugin::Symbol(const char* name) const
{
    return dlsym(m_Handle, name);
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

std::string ResolveMission(const std::string& nameOrPath, std::string* error)
{
    struct stat st {};
    const bool looksLikePath = nameOrPath.find('/') != std::string::npos ||
                               (nameOrPath.size() > 3 && nameOrPath.compare(nameOrPath.size() - 3, 3, ".so") == 0);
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
    std::string path = PluginDirectory() + "/" + nameOrPath + ".so";
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = "unknown mission: " + nameOrPath + " (no " + path + ")";
        return {};
    }
    return path;
}

} // namespace vhost
