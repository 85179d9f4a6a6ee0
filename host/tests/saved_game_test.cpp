// Saved games through the host: the block goes through a real disk file,
// the host's own state goes with it, and a load runs in a fresh plug-in.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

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

// Writes a file; false (for an ASSERT) when it cannot.
[[nodiscard]] bool WriteText(const std::string& path, const std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && wrote;
}

// A file's text; false (for an ASSERT) when it cannot be read.
[[nodiscard]] bool ReadText(const std::string& path, std::string& text)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    text.clear();
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    return std::fclose(f) == 0;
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
    ASSERT_TRUE(WriteText(path, "not a saved game at all"));
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_NE(error.find("not a saved game"), std::string::npos) << error;
    EXPECT_FALSE(b.LoadGame(TempPath("missing.sav"), &error));
    std::remove(path.c_str());
}

// A file larger than any saved game is refused from its size, before any
// of it is read, with a message that says it is too large (whatever its
// header), and leaves the battle exactly as it was. The files are sparse: a
// load that read one whole would take seconds and gigabytes.
TEST(SavedGame, ALargeFileIsRefusedFromItsSizeAndChangesNothing)
{
    struct Case {
        const char* what;
        std::string head;
        std::uintmax_t size;
        const char* message;
    };
    const std::string magic("VQSAVE1\n", 8);
    const std::vector<Case> cases = {
        {"1 GiB that is no saved game", "MZ not a saved game", std::uintmax_t{1} << 30,
         " is too large for a saved game: it holds 1073741824 bytes, more than any saved game (67108864)"},
        {"a saved game's header on 1 GiB", magic + std::string("\x10\0\0\0", 4), std::uintmax_t{1} << 30,
         " is too large for a saved game: it holds 1073741824 bytes, more than any saved game (67108864)"},
        {"a saved game's header just over the bound", magic + std::string("\x10\0\0\0", 4),
         (std::uintmax_t{64} << 20) + 1,
         " is too large for a saved game: it holds 67108865 bytes, more than any saved game (67108864)"},
        {"a saved game's header on 5 GiB", magic + std::string("\xff\xff\xff\xff", 4), std::uintmax_t{5} << 30,
         " is too large for a saved game: it holds 5368709120 bytes, more than any saved game (67108864)"},
        {"a header cut short", magic.substr(0, 6), 6, " is not a saved game"},
    };
    const std::string path = TempPath("large.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    b.Facade()->RegisterCountdownGameTimer(7, 5.0f, 42);
    b.Advance(1.0);
    const std::string state = b.SaveSnapshot();
    const std::vector<std::string> calls = b.Calls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteText(path, c.head));
        std::error_code ec;
        std::filesystem::resize_file(path, c.size, ec);
        if (ec)
            GTEST_SKIP() << "cannot make a sparse file of " << c.size << " bytes: " << ec.message();
        std::string error;
        std::size_t reads = 0;
        vhost::Battle::SetSavedGameReadHook([&](std::size_t asked) {
            ++reads;
            return static_cast<long long>(asked);
        });
        EXPECT_FALSE(b.LoadGame(path, &error));
        vhost::Battle::SetSavedGameReadHook({});
        EXPECT_EQ(error, path + c.message);
        if (c.size > (std::uintmax_t{64} << 20)) {
            EXPECT_EQ(reads, 0u) << "refused before any of it is read";
        }
        EXPECT_FALSE(b.Stopped());
        EXPECT_EQ(b.SaveSnapshot(), state);
        EXPECT_EQ(b.Calls(), calls);
        std::string blockError;
        std::vector<unsigned char> block;
        EXPECT_FALSE(vhost::Battle::ReadSavedBlock(path, block, &blockError));
        EXPECT_EQ(blockError, error) << "the block reader refuses it alike";
    }
    std::remove(path.c_str());
    // The battle plays on.
    b.Advance(10);
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 7, 0, 42)");
}

// An unknown record's tag is whatever bytes a damaged or crafted file holds
// up to a space or a newline, of any length. The message shows its first 32
// bytes, those that are no printable character (and the backslash) as \xNN,
// and the length of a longer one; the battle stays as it was.
TEST(SavedGame, AnUnknownRecordIsNamedShortAndPrintable)
{
    struct Case {
        const char* what;
        std::string tag;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"a word", "bogus", "bogus"},
        {"bytes that are no characters", std::string("a\0b\x01\x7f\xff\\c\t", 9),
         "a\\x00b\\x01\\x7f\\xff\\x5cc\\x09"},
        {"32 bytes", std::string(32, 'z'), std::string(32, 'z')},
        {"33 bytes", std::string(33, 'y'), std::string(32, 'y') + "... (33 bytes)"},
        {"a megabyte", std::string(1 << 20, 'x'), std::string(32, 'x') + "... (1048576 bytes)"},
    };
    const std::string path = TempPath("unknown.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    b.Facade()->RegisterCountdownGameTimer(7, 5.0f, 42);
    const std::string state = b.SaveSnapshot();
    const std::vector<std::string> journal = b.Journal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = state;
        const auto at = text.find("\nsaving ");
        ASSERT_NE(at, std::string::npos);
        text.insert(at + 1, c.tag + " 1\n");
        vhost::Battle fresh;
        std::string error;
        EXPECT_FALSE(fresh.LoadSnapshot(text, &error));
        EXPECT_EQ(error, "bad host state: unknown record " + c.shown);

        const auto n = static_cast<std::uint32_t>(text.size());
        const char len[4] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
        ASSERT_TRUE(WriteText(path, std::string("VQSAVE1\n") + std::string(len, 4) + text));
        EXPECT_FALSE(b.LoadGame(path, &error));
        EXPECT_EQ(error, path + ": bad host state: unknown record " + c.shown);
        EXPECT_EQ(b.SaveSnapshot(), state);
        EXPECT_EQ(b.Journal(), journal);
    }
    std::remove(path.c_str());
}

// A battle handed the plug-in knows its path: it saves and loads, which
// opens the plug-in again by that path, and the battle that handed it over
// holds none.
TEST(SavedGame, ABattleHandedThePluginLoadsFromItsPath)
{
    const std::string path = TempPath("handed.sav");
    vhost::Battle a, b;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    a.HandPluginTo(b);
    EXPECT_EQ(a.plugin(), nullptr);
    ASSERT_NE(b.plugin(), nullptr);
    std::string error;
    EXPECT_FALSE(a.LoadGame(path, &error));
    EXPECT_EQ(error, "no plug-in attached");
    b.Setup();
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path, &error)) << error;
    b.Setup();
    b.ClearJournal();
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    EXPECT_EQ(b.Calls(), std::vector<std::string>{"SetScriptStatus(3)"}) << "the block counts a's Setup too";
    std::remove(path.c_str());
}

#ifndef _WIN32
// A fresh copy of the plug-in that the loader refuses (here the plug-in's
// file was replaced by one that is none) fails the load with "cannot read
// PATH" and the loader's reason, naming the plug-in's file, never the
// private copy's /proc/self/fd name; the battle plays on in its own copy.
TEST(SavedGame, AFreshCopyTheLoaderRefusesIsNamedByThePluginsPath)
{
    namespace fs = std::filesystem;
    const std::string plugin = TempPath("replaced.so"), path = TempPath("replaced.sav"), junk = TempPath("junk.so");
    fs::copy_file(vtest::FixturePath(), plugin, fs::copy_options::overwrite_existing);
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(plugin));
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path));
    ASSERT_TRUE(WriteText(junk, "no plug-in at all"));
    ASSERT_EQ(std::rename(junk.c_str(), plugin.c_str()), 0);
    const std::string state = b.SaveSnapshot();
    const std::vector<std::string> journal = b.Journal();
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    const std::string prefix = "cannot read " + path + ": a fresh copy of the plug-in could not be opened: " + plugin + ": ";
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    EXPECT_GT(error.size(), prefix.size()) << "the loader's reason";
    EXPECT_EQ(error.find("/proc/"), std::string::npos) << error;
    EXPECT_EQ(b.SaveSnapshot(), state);
    EXPECT_EQ(b.Journal(), journal);
    b.Setup();
    EXPECT_EQ(b.Calls().back(), "SetScriptStatus(2)");
    std::remove(path.c_str());
    std::remove(plugin.c_str());
}
#endif

// A load with a read-fault plan reads the saved game from a private copy on
// disk that has no name beside it. What already lies beside the saved game,
// under the name such copies once had or any other, is never written or
// removed, and the copy leaves nothing behind, whether the load is refused
// or accepted.
TEST(SavedGame, AReadFaultPlansCopyTouchesNothingElseAndLeavesNothing)
{
    namespace fs = std::filesystem;
    const fs::path dir = TempPath("copydir");
    fs::remove_all(dir);
    fs::create_directory(dir);
    const std::string path = (dir / "game.sav").string();
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    ASSERT_TRUE(a.SaveGame(path));
    // A user's file and a user's empty folder, under names a copy could
    // think its own.
    const std::string userFile = path + ".reading";
    ASSERT_TRUE(WriteText(userFile, "mine"));
    fs::create_directory(path + ".reading-0");
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    for (const unsigned k : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(k);
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        std::set<std::string> during;
        b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
            if (b.Loading())
                during = listing();
            return vhost::Value();
        });
        std::string error;
        EXPECT_EQ(b.LoadGame(path, &error, k), k == 4) << error;
        if (k < 4) {
            EXPECT_EQ(error, "the mission's Load failed");
        } else {
            EXPECT_EQ(during, before) << "while the mission reads, its copy has no name beside the saved game";
        }
        EXPECT_EQ(listing(), before);
        std::string mine;
        ASSERT_TRUE(ReadText(userFile, mine));
        EXPECT_EQ(mine, "mine");
    }
    fs::remove_all(dir);
}

#ifndef _WIN32 // a saved game whose name leaves room for ".part" but for no longer suffix
// The copy a read-fault plan reads has no name: a saved game whose name
// leaves no room for a longer one beside it is read through a plan all the
// same.
TEST(SavedGame, AReadFaultPlanNeedsNoNameBesideTheSavedGame)
{
    const std::string dir = TempPath("longname");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    const std::string path = dir + "/" + std::string(246, 'g') + ".sav";
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    ASSERT_TRUE(a.SaveGame(path));
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error, 1));
    EXPECT_EQ(error, "the mission's Load failed") << "the plan's first read failed, not the copy";
    EXPECT_TRUE(b.LoadGame(path, &error, 4)) << error;
    EXPECT_TRUE(b.LoadGame(path, &error)) << error;
    std::filesystem::remove_all(dir);
}
#endif

} // namespace
