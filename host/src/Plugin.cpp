#include "vhost/Plugin.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>

namespace vhost {

std::unique_ptr<Plugin> Plugin::Open(const std::string& path, std::string* error)
{
    // RTLD_LOCAL keeps each plug-in's runtime to itself; RTLD_NOW reports a
    // missing facade method at load rather than mid-battle.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = dlerror();
        return nullptr;
    }
    std::unique_ptr<Plugin> p(new Plugin);
    p->m_Path = path;
    p->m_Handle = handle;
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
    if (m_Handle)
        dlclose(m_Handle);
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
