// Saved games through the host: the block goes through a real disk file,
// the host's own state goes with it, and a load runs in a fresh plug-in.
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string TempPath(const std::string& name)
{
    return vtest::TempPath("vq", name);
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

TEST(SavedGame, RoundTripIntoAFreshPluginKeepsTheHostsState)
{
    const std::string path = TempPath("round.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    a.Setup(); // the block holds 2
    const unsigned wp = a.Id("WP_A");
    const unsigned unit = a.Create("Unit");
    a.Facade()->RegisterCountdownGameTimer(7, 5.0f, 42);
    a.Facade()->RegisterPlayerNearWaypoint(0, wp, 10);
    a.Advance(1.0);
    std::string error;
    ASSERT_TRUE(a.SaveGame(path, &error)) << error;
    Bytes block;
    ASSERT_TRUE(vhost::Battle::ReadSavedBlock(path, block));
    EXPECT_EQ(block, (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 1}));

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    EXPECT_EQ(b.Calls(), (std::vector<std::string>{"SetScriptStatus(2)"}));
    EXPECT_EQ(b.Id("WP_A"), wp) << "one name, one ID, across a save";
    EXPECT_EQ(b.NameOf(unit), "Unit#1");
    EXPECT_NE(b.Create("Unit"), unit);
    EXPECT_DOUBLE_EQ(b.GameTime(), 1.0);
    EXPECT_EQ(b.Fire(34, 0, wp, 10), 1u) << "pending registrations survive";
    b.Advance(10);
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 7, 0, 42)");
    // The plug-in was loaded afresh: its statics hold what Load put there.
    b.Setup();
    EXPECT_EQ(b.Calls().back(), "SetScriptStatus(3)");
    std::remove(path.c_str());
}

TEST(SavedGame, AFailedWriteLeavesNoFile)
{
    for (unsigned k = 1; k <= 3; ++k) {
        const std::string path = TempPath("fail" + std::to_string(k) + ".sav");
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Setup();
        std::string error;
        EXPECT_FALSE(a.SaveGame(path, &error, k)) << k;
        EXPECT_FALSE(Exists(path)) << k;
        EXPECT_FALSE(Exists(path + ".part")) << k;
        EXPECT_TRUE(a.SaveGame(path, &error, 4)) << "a fourth write never comes";
        std::remove(path.c_str());
    }
}

#ifndef _WIN32 // /dev/full: a device that takes every open and refuses every write
TEST(SavedGame, BytesTheDiskRefusesAtTheCloseLeaveTheOldFile)
{
    // The file being written is /dev/full behind a link: every write is
    // taken into the handle's buffer and refused only when handed over.
    const std::string path = TempPath("full.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    std::string error;
    ASSERT_TRUE(a.SaveGame(path, &error)) << error;
    Bytes before;
    ASSERT_TRUE(vhost::Battle::ReadSavedBlock(path, before));
    a.Setup();
    if (symlink("/dev/full", (path + ".part").c_str()) != 0)
        GTEST_SKIP() << "cannot link to /dev/full";
    EXPECT_FALSE(a.SaveGame(path, &error));
    EXPECT_FALSE(Exists(path + ".part"));
    Bytes after;
    ASSERT_TRUE(vhost::Battle::ReadSavedBlock(path, after)) << "the last good save stays";
    EXPECT_EQ(after, before);
    std::remove(path.c_str());
}
#endif

TEST(SavedGame, AFailedReadFailsTheLoad)
{
    const std::string path = TempPath("readfail.sav");
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    ASSERT_TRUE(a.SaveGame(path));
    for (unsigned k = 1; k <= 3; ++k) {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        EXPECT_FALSE(b.LoadGame(path, nullptr, k)) << k;
    }
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    EXPECT_TRUE(b.LoadGame(path, nullptr, 4));
    std::remove(path.c_str());
}

TEST(SavedGame, BlocksBuiltByHand)
{
    struct Case {
        Bytes block;
        bool loads;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0, 0, 9, 0, 0, 0, 0}, true, "a valid block"},
        {{2, 0, 0, 0, 9, 0, 0, 0, 0}, false, "another version"},
        {{1, 0, 0, 0, 9, 0}, false, "a short block"},
        {{}, false, "no block at all"},
    };
    const std::string path = TempPath("hand.sav");
    for (const Case& c : cases) {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        ASSERT_TRUE(b.WriteGameWithBlock(path, c.block));
        EXPECT_EQ(b.LoadGame(path), c.loads) << c.what;
        if (c.loads) {
            EXPECT_EQ(b.Calls().back(), "SetScriptStatus(9)");
        }
    }
    std::remove(path.c_str());
}

TEST(SavedGame, WhatIsNoSavedGameIsRefused)
{
    const std::string path = TempPath("junk.sav");
    { FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("not a saved game at all", f); std::fclose(f); }
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_NE(error.find("not a saved game"), std::string::npos) << error;
    EXPECT_FALSE(b.LoadGame(TempPath("missing.sav"), &error));
    std::remove(path.c_str());
}

} // namespace
