// Opens a mission plug-in the way the game does: load the library and
// resolve its six entry points by name.
#pragma once

#include <memory>
#include <string>

#include "BSEvent.h"

class BattleScriptInterface;
class L_File;

namespace vhost {

// The six entry points as the facade stores them (its SetupFunc ... LoadFunc).
using SetupFunc = void (*)(BattleScriptInterface*);
using EventFunc = void (*)(BattleScriptInterface*, BSEvent, unsigned int, unsigned int, unsigned int);
using SkipFunc = void (*)(BattleScriptInterface*);
using AbortFunc = void (*)(BattleScriptInterface*);
using SaveFunc = bool (*)(const BattleScriptInterface*, L_File&);
using LoadFunc = bool (*)(BattleScriptInterface*, L_File&);

class Plugin {
public:
    static std::unique_ptr<Plugin> Open(const std::string& path, std::string* error = nullptr);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::string& path() const { return m_Path; }
    void* handle() const { return m_Handle; }
    // Any exported symbol of the library (nullptr when absent).
    void* Symbol(const char* name) const;

    SetupFunc setup = nullptr;
    EventFunc event = nullptr;
    SkipFunc skip = nullptr;
    AbortFunc abort = nullptr;
    SaveFunc save = nullptr;
    LoadFunc load = nullptr;

private:
    Plugin() = default;
    std::string m_Path;
    std::string m_Key;      // the file's real path
    std::string m_LoadPath; // what was loaded: the file or a private copy of it
    void* m_Handle = nullptr;
};

// Where mission-host and the tests find a mission by name: the directory
// named by VELQUOR_PLUGIN_DIR, else the build's plug-in directory.
std::string PluginDirectory();
// A mission name ("Primer_Op_1") or a path to a plug-in file.
std::string ResolveMission(const std::string& nameOrPath, std::string* error = nullptr);

} // namespace vhost
