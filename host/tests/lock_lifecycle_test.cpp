// A plug-in's one string lock: created once while the library loads (the
// first formatting of its static strings) and deleted once when it unloads.
#include <dlfcn.h>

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
extern "C" __attribute__((visibility("default"))) void VelquorRuntimeLockEvent(const void*, int created, const void* module)
{
    Dl_info info{};
    std::string name = dladdr(module, &info) && info.dli_fname ? info.dli_fname : "?";
    auto& e = Events()[name.substr(name.rfind('/') + 1)];
    (created ? e.created : e.deleted)++;
}

namespace {

TEST(PluginLifecycle, LoadAndUnloadCreateAndDeleteTheLockOnce)
{
    Events().clear();
    {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_B")));
        EXPECT_EQ(Events()["Fixture_B.so"].created, 1);
        EXPECT_EQ(Events()["Fixture_B.so"].deleted, 0);
    }
    EXPECT_EQ(Events()["Fixture_B.so"].created, 1);
    EXPECT_EQ(Events()["Fixture_B.so"].deleted, 1);
    {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_B")));
    }
    EXPECT_EQ(Events()["Fixture_B.so"].created, 2) << "a second load builds its statics afresh";
    EXPECT_EQ(Events()["Fixture_B.so"].deleted, 2);
}

} // namespace
