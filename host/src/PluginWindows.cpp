// Opening and closing a plug-in on Windows: LoadLibraryW, GetProcAddress,
// FreeLibrary.
#ifdef _WIN32

#include "vhost/Plugin.h"

#include "BattleScriptInterface.h"
#include "Platform.h"
#include "PluginEntryPoints.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vhost {

namespace {
// The loader hands out one copy of a library per file, so every battle
// holding a plug-in at the same time needs a file of its own: the plug-in's
// file, or a private copy of it in the temporary directory. A copy is made
// once and reused by later loads: a battle that resumes a saved game loads
// a second file beside the one it still holds and then lets the first go,
// without copying anything again. FreeLibrary of the last reference
// unloads the module, so the next load of its file starts from fresh
// statics. Copies are deleted when the process ends (a loaded module's file
// cannot be deleted before). Every call on a file, the load of the library
// among them, runs with no error box of the system (platform::NoErrorBoxes):
// the caller reports what failed.
struct Instance {
    std::wstring loadPath;
    bool copy = false;  // a private copy; false: the plug-in's file itself
    bool held = false;
    bool stale = false; // a copy of an older version of the file
};
struct Stamp {
    ULONGLONG size = 0;
    FILETIME written{};
    bool operator==(const Stamp& o) const
    {
        return size == o.size && written.dwLowDateTime == o.written.dwLowDateTime &&
               written.dwHighDateTime == o.written.dwHighDateTime;
    }
};
struct PluginFile {
    Stamp stamp; // the file as its copies were made from it
    std::vector<Instance> instances;
};

struct Files {
    std::map<std::wstring, PluginFile> byKey;
    ~Files()
    {
        platform::NoErrorBoxes quiet;
        for (auto& [key, file] : byKey)
            for (const Instance& i : file.instances)
                if (i.copy && !i.held)
                    ::DeleteFileW(i.loadPath.c_str());
    }
};

Files& AllFiles()
{
    static Files files;
    return files;
}

// A narrow path of the host (ANSI code page) as UTF-16.
std::wstring Wide(const std::string& text)
{
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    wide.resize(static_cast<std::size_t>(n - 1));
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), n, nullptr, nullptr);
    narrow.resize(static_cast<std::size_t>(n - 1));
    return narrow;
}

bool StampOf(const std::wstring& path, Stamp& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    stamp.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written = data.ftLastWriteTime;
    return true;
}

// A private copy of the file; "" on failure.
std::wstring PrivateCopy(const std::wstring& path)
{
    static unsigned int made = 0;
    wchar_t dir[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH)
        return {};
    const std::wstring base = path.substr(path.find_last_of(L"\\/") + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring copy = std::wstring(dir) + L"velquor-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(++made) + L"-" + base;
        if (::CopyFileW(path.c_str(), copy.c_str(), TRUE))
            return copy;
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return {};
    }
    return {};
}

// Takes a file of the plug-in that no battle holds (making a copy when
// there is none) and gives the path to load it by; "" on failure.
std::wstring TakeInstance(const std::wstring& key, std::string* error, const std::string& path)
{
    PluginFile& file = AllFiles().byKey[key];
    Stamp now;
    if (StampOf(key, now) && !(now == file.stamp)) {
        // The file changed (rebuilt): its old copies are not loaded again;
        // held ones go once their battle lets them go.
        auto& list = file.instances;
        for (auto it = list.begin(); it != list.end();) {
            if (it->copy && !it->held) {
                ::DeleteFileW(it->loadPath.c_str());
                it = list.erase(it);
            } else {
                it->stale = it->copy;
                ++it;
            }
        }
        file.stamp = now;
    }
    if (std::none_of(file.instances.begin(), file.instances.end(), [](const Instance& i) { return !i.copy; }))
        file.instances.insert(file.instances.begin(), Instance{key, false, false, false});
    for (Instance& i : file.instances) {
        if (!i.held && !i.stale) {
            i.held = true;
            return i.loadPath;
        }
    }
    const std::wstring copy = PrivateCopy(key);
    if (copy.empty()) {
        if (error)
            *error = path + ": cannot make a private copy for a second battle";
        return {};
    }
    file.instances.push_back(Instance{copy, true, true, false});
    return copy;
}

void ReleaseInstance(const std::wstring& key, const std::wstring& loadPath)
{
    auto f = AllFiles().byKey.find(key);
    if (f == AllFiles().byKey.end())
        return;
    auto& list = f->second.instances;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->loadPath != loadPath || !it->held)
            continue;
        it->held = false;
        if (it->stale) {
            ::DeleteFileW(it->loadPath.c_str());
            list.erase(it);
        }
        return;
    }
}

std::string LastErrorText()
{
    const DWORD code = ::GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n != 0 && text != nullptr ? Narrow(text) : "error " + std::to_string(code);
    if (text != nullptr)
        ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}
} // namespace

std::unique_ptr<Plugin> Plugin::Open(const std::string& path, std::string* error)
{
    platform::NoErrorBoxes quiet;
    const std::wstring wide = Wide(path);
    wchar_t full[32768];
    const DWORD n = wide.empty() ? 0 : ::GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
    const std::wstring key = n != 0 && n < 32768 ? std::wstring(full) : wide;
    const std::wstring loadPath = TakeInstance(key, error, path);
    if (loadPath.empty())
        return nullptr;
    const HMODULE module = ::LoadLibraryW(loadPath.c_str());
    const std::string why = module ? std::string() : path + ": " + LastErrorText();
    if (!module) {
        if (error)
            *error = why;
        ReleaseInstance(key, loadPath);
        return nullptr;
    }
    std::unique_ptr<Plugin> p(new Plugin);
    p->m_Path = path;
    p->m_Key = Narrow(key);
    p->m_LoadPath = Narrow(loadPath);
    p->m_Handle = module;
    if (!ResolveEntryPoints(*p, error))
        return nullptr;
    return p;
}

Plugin::~Plugin()
{
    if (m_Handle) {
        platform::NoErrorBoxes quiet;
        ::FreeLibrary(static_cast<HMODULE>(m_Handle));
        ReleaseInstance(Wide(m_Key), Wide(m_LoadPath));
    }
}

void* Plugin::Symbol(const char* name) const
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(m_Handle), name));
}

} // namespace vhost

#endif // _WIN32
