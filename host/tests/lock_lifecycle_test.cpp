// A plug-in's one string lock: created once while the library loads (the
// first formatting of its static strings) and deleted once when it unloads.
#ifdef _WIN32
#include <windows.h>
#define VQ_OBSERVER __declspec(dllexport)
#else
#include <dlfcn.h>
#define VQ_OBSERVER __attribute__((visibility("default")))
#endif

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {
struct LockEvents {
    int created = 0;
    int deleted = 0;
};
// By the reporting library's file name. Built on first use and never
// destroyed: the host library's own runtime reports while it loads, before
// this program's statics exist, and again while it unloads, after them.
std::map<std::string, LockEvents>& Events()
{
    static auto* events = new std::map<std::string, LockEvents>;
    return *events;
}
} // namespace

// Every copy of the runtime reports its lock's creation and deletion here
// when the process defines this function.
extern "C" VQ_OBSERVER void VelquorRuntimeLockEvent(const void*, int created, const void* module)
{
#ifdef _WIN32
    HMODULE owner = nullptr;
    char path[MAX_PATH + 1];
    std::string name = ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                            static_cast<const char*>(module), &owner) &&
                               ::GetModuleFileNameA(owner, path, sizeof path) != 0
                           ? path
                           : "?";
    auto& e = Events()[name.substr(name.find_last_of("/\\") + 1)];
#else
    Dl_info info{};
    std::string name = dladdr(module, &info) && info.dli_fname ? info.dli_fname : "?";
    auto& e = Events()[name.substr(name.rfind('/') + 1)];
#endif
    (created ? e.created : e.deleted)++;
}

namespace {

const std::string kFixtureB = std::string("Fixture_B") + VELQUOR_PLUGIN_SUFFIX;

TEST(PluginLifecycle, LoadAndUnloadCreateAndDeleteTheLockOnce)
{
    Events().clear();
    {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_B")));
        EXPECT_EQ(Events()[kFixtureB].created, 1);
        EXPECT_EQ(Events()[kFixtureB].deleted, 0);
    }
    EXPECT_EQ(Events()[kFixtureB].created, 1);
    EXPECT_EQ(Events()[kFixtureB].deleted, 1);
    {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_B")));
    }
    EXPECT_EQ(Events()[kFixtureB].created, 2) << "a second load builds its statics afresh";
    EXPECT_EQ(Events()[kFixtureB].deleted, 2);
}

} // namespace
