// Saving switched off by the mission, loads that fail and leave the battle
// as it was, and statics that never outlive a load.
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "../src/HostState.h"
#include "AllocationFaults.h"
#include "BattleScriptInterface.h"
#include "L_Color.h"
#include "TestSupport.h"

namespace vhost {
// A host state built from saved extension states as a load builds it (any
// list, repeats included, as no saved game may hold), swapped in and back.
struct HostStateProbe {
    // The battle's host state while `saved` is swapped in, after
    // `whileIn` (what a mission's Load does) ran.
    static std::string SwapInAndBack(Battle& b, std::vector<std::pair<std::string, std::string>> saved,
                                     const std::function<void()>& whileIn = {})
    {
        Battle::HostState s;
        s.extensions = std::move(saved);
        std::string error;
        if (!b.BuildHostState(s, &error))
            return "not built: " + error;
        b.SwapHostState(s);
        if (whileIn)
            whileIn();
        std::string in = b.SaveSnapshot();
        b.SwapHostState(s);
        return in;
    }
};
} // namespace vhost

namespace {

using V = std::vector<std::string>;
using Bytes = std::vector<unsigned char>;

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The fixture's timer 71 reports 1000 times a static counter plus the length
// of a static string, both growing by one at each report.
std::string LeftBehind(vhost::Battle& b, unsigned tag)
{
    b.Facade()->RegisterCountdownGameTimer(71, 0.0f, tag);
    b.Advance(0);
    return b.Calls().back();
}

class SavingSwitch : public vtest::MissionTest {
protected:
    SavingSwitch() : MissionTest(vtest::FixturePath()) {}
    vtest::TempFiles files{"vq_switch"};
};

TEST_F(SavingSwitch, OnUntilTheMissionSwitchesItOff)
{
    const std::string path = files.Path("a.sav");
    EXPECT_TRUE(b.SavingEnabled());
    std::string error;
    EXPECT_TRUE(b.SaveGame(path, &error)) << error;

    f()->EnableSaveLoad(false);
    std::remove(path.c_str());
    EXPECT_FALSE(b.SaveGame(path, &error));
    EXPECT_NE(error.find("switched saving off"), std::string::npos) << error;
    EXPECT_FALSE(Exists(path));
    EXPECT_FALSE(Exists(path + ".part"));

    f()->EnableSaveLoad(true); // the frame's Abort does this
    EXPECT_TRUE(b.SaveGame(path, &error)) << error;
}

// The switch is part of the saved game: a battle resumed from it has it as
// it was when saved, whatever the battle had before.
TEST_F(SavingSwitch, ASavedGameKeepsIt)
{
    const std::string on = files.Path("on.sav"), off = files.Path("off.sav");
    ASSERT_TRUE(b.SaveGame(on));
    f()->EnableSaveLoad(false);
    std::string error;
    ASSERT_TRUE(b.SaveGameIgnoringSwitch(off, &error)) << error;

    vhost::Battle r;
    ASSERT_TRUE(r.Attach(vtest::FixturePath()));
    ASSERT_TRUE(r.LoadGame(off, &error)) << error;
    EXPECT_FALSE(r.SavingEnabled());
    EXPECT_FALSE(r.SaveGame(files.Path("again.sav")));
    ASSERT_TRUE(r.LoadGame(on, &error)) << error;
    EXPECT_TRUE(r.SavingEnabled());
}

// A load that fails anywhere (the file, the host's state, the mission's
// Load) leaves the battle exactly as it was: same journal, registrations,
// clocks, map and saving switch, the same plug-in with its statics, still
// playable.
struct FailedLoad {
    const char* name;
    Bytes block;            // the block of the file to load; empty: the good save
    unsigned failReadAt = 0;
    bool damageHostState = false;
    bool notASave = false;
};

void PrintTo(const FailedLoad& c, std::ostream* os)
{
    *os << c.name;
}

class FailedLoads : public ::testing::TestWithParam<FailedLoad> {};

TEST_P(FailedLoads, LeaveTheBattleAsItWas)
{
    const FailedLoad c = GetParam();
    const std::string good = vtest::TempPath("vq_failed", std::string(c.name) + "_good.sav");
    const std::string bad = vtest::TempPath("vq_failed", std::string(c.name) + "_bad.sav");
    struct Remove {
        std::string a, b;
        ~Remove()
        {
            std::remove(a.c_str());
            std::remove(b.c_str());
        }
    } remove{good, bad};

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    BattleScriptInterface* f = b.Facade();
    b.Setup();
    const unsigned wp = b.Id("WP_A");
    f->RegisterCountdownGameTimer(7, 5.0f, 1);
    ASSERT_TRUE(b.SaveGame(good));
    // The battle moves on from the save.
    b.Setup();
    EXPECT_EQ(LeftBehind(b, 1), "SetScriptStatus(1001)");
    f->RegisterPlayerNearWaypoint(0, wp, 10);
    f->RegisterCountdownGameTimer(8, 30.0f, 2);
    const unsigned unit = b.Create("Unit");
    b.Advance(2);
    f->EnableSaveLoad(false);

    if (!c.block.empty())
        ASSERT_TRUE(b.WriteGameWithBlock(bad, c.block));
    else
        WriteFile(bad, ReadFile(good));
    if (c.damageHostState) {
        std::string bytes = ReadFile(bad);
        const auto at = bytes.find("\nnext ");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 1] = 'N';
        WriteFile(bad, bytes);
    }
    if (c.notASave)
        WriteFile(bad, "not a saved game");

    const V journal = b.Journal();
    const std::string state = b.SaveSnapshot();
    const double time = b.GameTime(), system = b.SystemTime();
    std::string error;
    EXPECT_FALSE(b.LoadGame(bad, &error, c.failReadAt));
    EXPECT_FALSE(error.empty());

    EXPECT_EQ(b.Journal(), journal);
    EXPECT_EQ(b.SaveSnapshot(), state) << "registrations, clocks, map and switch";
    EXPECT_EQ(b.GameTime(), time);
    EXPECT_EQ(b.SystemTime(), system);
    EXPECT_FALSE(b.SavingEnabled());
    EXPECT_EQ(b.NameOf(unit), "Unit#1");
    EXPECT_TRUE(b.Anomalies().empty());

    // Still the plug-in it had, statics and all, and still playable.
    b.Setup();
    EXPECT_EQ(b.Calls().back(), "SetScriptStatus(3)");
    EXPECT_EQ(LeftBehind(b, 2), "SetScriptStatus(2002)");
    EXPECT_EQ(b.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, wp, 10), 1u);
    b.Advance(40);
    EXPECT_EQ(vtest::Reports(b, journal.size()),
              (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 71, 0, 2)", "Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_A, 10)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 7, 0, 1)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 8, 0, 2)"}));

    // And a good load still works afterwards.
    f->EnableSaveLoad(true);
    ASSERT_TRUE(b.LoadGame(good, &error)) << error;
    EXPECT_TRUE(b.SavingEnabled());
    EXPECT_EQ(LeftBehind(b, 3), "SetScriptStatus(1001)");
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, FailedLoads,
    ::testing::Values(FailedLoad{"TruncatedBlock", {1, 0, 0, 0, 9, 0}},
                      FailedLoad{"NoBlock", {}, 0, false, true},
                      FailedLoad{"LoadRefusesTheVersion", {2, 0, 0, 0, 9, 0, 0, 0, 1}},
                      FailedLoad{"FirstReadFails", {}, 1}, FailedLoad{"SecondReadFails", {}, 2},
                      FailedLoad{"ThirdReadFails", {}, 3},
                      FailedLoad{"DamagedHostState", {}, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Behaviour state of a test's own, under keys on either side of the host's
// own extensions ("dialogue-background", "world-facts", ...): the first,
// one in the middle whose Load fails when told, the last.
int g_MiddleLoads = 0;      // calls of the middle one's Load
int g_MiddleFailsAt = 0;    // the call that fails (0: none)
bool g_MiddleNoMemory = false; // it fails for want of memory, else refuses

struct Held : vhost::BattleExtension {
    std::string text;
    std::string Save() const override { return text; }
    bool Load(const std::string& t) override
    {
        text = t;
        return true;
    }
};

struct Middle : Held {
    bool Load(const std::string& t) override
    {
        if (++g_MiddleLoads == g_MiddleFailsAt) {
            if (g_MiddleNoMemory)
                throw std::bad_alloc();
            return false;
        }
        return Held::Load(t);
    }
};

// A host state's lines, sorted: the map's records come in no fixed order.
std::multiset<std::string> SortedLines(const std::string& state)
{
    std::multiset<std::string> lines;
    std::istringstream in(state);
    for (std::string line; std::getline(in, line);)
        lines.insert(line);
    return lines;
}

struct ExtensionFailure {
    const char* name;
    bool noMemory;
    bool readTwice; // the load reads its game twice; the failure comes building the second reading's state
};

void PrintTo(const ExtensionFailure& c, std::ostream* os)
{
    *os << c.name;
}

class ExtensionFailures : public ::testing::TestWithParam<ExtensionFailure> {
protected:
    void TearDown() override
    {
        g_MiddleFailsAt = 0;
        g_MiddleNoMemory = false;
    }
};

// A saved game whose middle extension fails to load (refused, or memory runs
// out) is refused before anything changes: every extension, the host's own
// ones before and after it included, keeps the battle's state (the same
// objects, which behaviours may hold), and the battle's host state and
// journal are as they were; it plays on, and a good game still loads.
TEST_P(ExtensionFailures, LeaveEveryExtensionAsItWas)
{
    const ExtensionFailure& c = GetParam();
    vtest::TempFiles files("vq_extfail");
    const std::string path = files.Path("s.sav");
    auto own = [](vhost::Battle& b, const std::string& tag) {
        b.Extension<Held>("a-first").text = tag + " a";
        b.Extension<Middle>("m-middle").text = tag + " m";
        b.Extension<Held>("z-last").text = tag + " z";
        b.Facade()->DialogueSetInGameBackgroundColor(L_Color(tag == "file" ? 1.0f : 0.0f, 0.5f, 0.0f));
        unsigned unit = 0;
        b.Facade()->UnitCreate(tag == "file" ? 5 : 6, 0, unit, b.Id("WP_" + tag), false, false);
    };
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    own(a, "file");
    a.Facade()->RegisterCountdownGameTimer(9, 3.0f, 1);
    ASSERT_TRUE(a.SaveGame(path));
    const std::string saved = a.SaveSnapshot();

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    std::string error;
    if (c.readTwice) {
        // Seven loads of the game: the next one reads it twice.
        for (int n = 0; n < 7; ++n)
            ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    }
    b.Setup();
    own(b, "own");
    b.Facade()->RegisterCountdownGameTimer(8, 5.0f, 2);
    b.Advance(1);
    Held* const first = &b.Extension<Held>("a-first");
    Middle* const middle = &b.Extension<Middle>("m-middle");
    Held* const last = &b.Extension<Held>("z-last");
    const std::string state = b.SaveSnapshot();
    const V journal = b.Journal();
    ASSERT_NE(state.find("own m"), std::string::npos) << state;

    g_MiddleLoads = 0;
    g_MiddleFailsAt = c.readTwice ? 2 : 1;
    g_MiddleNoMemory = c.noMemory;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_EQ(g_MiddleLoads, g_MiddleFailsAt) << "the load stopped at the failure";
    EXPECT_EQ(error, c.noMemory ? "cannot read " + path + ": no memory for its host state"
                                : path + ": bad host state: extension m-middle");
    EXPECT_FALSE(b.Stopped());
    EXPECT_TRUE(b.SaveSnapshot() == state) << "now:\n" << b.SaveSnapshot() << "\nwas:\n" << state;
    EXPECT_EQ(b.Journal(), journal);
    EXPECT_EQ(&b.Extension<Held>("a-first"), first);
    EXPECT_EQ(&b.Extension<Middle>("m-middle"), middle);
    EXPECT_EQ(&b.Extension<Held>("z-last"), last);
    EXPECT_EQ(first->text, "own a");
    EXPECT_EQ(middle->text, "own m");
    EXPECT_EQ(last->text, "own z");

    // It plays on, and the game loads once nothing fails, into the same
    // extension objects.
    b.Advance(10);
    V reports{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 8, 0, 2)"};
    if (c.readTwice) // armed by the game loaded before
        reports.insert(reports.begin(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 9, 0, 1)");
    EXPECT_EQ(vtest::Reports(b, journal.size()), reports);
    g_MiddleFailsAt = 0;
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    EXPECT_EQ(SortedLines(b.SaveSnapshot()), SortedLines(saved));
    EXPECT_EQ(first->text, "file a");
    EXPECT_EQ(middle->text, "file m");
    EXPECT_EQ(last->text, "file z");
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, ExtensionFailures,
    ::testing::Values(ExtensionFailure{"Refused", false, false}, ExtensionFailure{"NoMemory", true, false},
                      ExtensionFailure{"RefusedForTheSecondReading", false, true},
                      ExtensionFailure{"NoMemoryForTheSecondReading", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a mission leaves in its statics (a counter, a string holding heap
// memory) is gone after a load, load after load, also while another battle
// of the same mission holds the plug-in.
TEST(SavedGame, StaticsLeftBehindAreGoneAfterEveryLoad)
{
    vtest::TempFiles files("vq_statics");
    const std::string path = files.Path("s.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path));
    vhost::Battle other;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(LeftBehind(b, 1), "SetScriptStatus(1001)");
        EXPECT_EQ(LeftBehind(b, 2), "SetScriptStatus(2002)");
        std::string error;
        ASSERT_TRUE(b.LoadGame(path, &error)) << error;
        EXPECT_EQ(LeftBehind(b, 3), "SetScriptStatus(1001)") << "the load began from fresh statics";
        ASSERT_TRUE(b.LoadGame(path, &error)) << error;
        if (round == 1) {
            // From now on another battle holds one of the plug-in's files.
            ASSERT_TRUE(other.Attach(vtest::FixturePath()));
            EXPECT_EQ(LeftBehind(other, 4), "SetScriptStatus(1001)");
        }
    }
    if (other.plugin()) {
        EXPECT_EQ(LeftBehind(other, 5), "SetScriptStatus(2002)") << "the other battle's statics are its own";
    }
}

// Heap stays flat over loads: every load opens a fresh copy of the plug-in,
// whose static destructors the C library records when it is opened, and a
// copy let go must give those records back for the next one. Every load
// begins from fresh statics and the battle's journal shows its calls once.
TEST(SavedGame, HeapInUseStaysFlatOverLoads)
{
#if defined(VELQUOR_SANITIZE) || defined(_WIN32) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocator keeps memory for every plug-in copy; mallinfo2 is glibc's";
#else
    vtest::TempFiles files("vq_flat");
    const std::string path = files.Path("s.sav");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path));
    std::size_t after200 = 0;
    std::string error;
    for (int n = 1; n <= 2000; ++n) {
        b.ClearJournal();
        ASSERT_TRUE(b.LoadGame(path, &error)) << "load " << n << ": " << error;
        ASSERT_EQ(b.Calls(), V{"SetScriptStatus(1)"}) << "load " << n;
        ASSERT_EQ(LeftBehind(b, 1), "SetScriptStatus(1001)") << "load " << n << " began from fresh statics";
        if (n == 200)
            after200 = mallinfo2().uordblks;
    }
    const std::size_t after2000 = mallinfo2().uordblks;
    // A copy's records are about 2.4 KB: 1,800 copies left behind would be
    // 4 MB.
    EXPECT_LE(after2000, after200 + 64 * 1024) << "heap in use after 200 loads " << after200 << " bytes, after 2000 "
                                               << after2000;
#endif
}

// Now and then a load reads an accepted game a second time, in a copy opened
// after the others are closed (so that memory stays flat). When that second
// reading fails, the copy that held the battle's game is gone: the load
// fails and says why, the battle's state and journal are as they were before
// it, and the battle stops, reaching the mission no more (no report, no time
// passing, no save) until a load succeeds.
void ExpectStoppedAsBefore(vhost::Battle& b, const V& journal, const std::string& state, const std::string& path)
{
    EXPECT_TRUE(b.Stopped());
    EXPECT_EQ(b.plugin(), nullptr);
    EXPECT_EQ(b.Journal(), journal);
    EXPECT_EQ(b.SaveSnapshot(), state);
    EXPECT_THROW(b.Fire(BSE_UNIT_SELECTED, 100, 0, 0), std::logic_error);
    EXPECT_THROW(b.Advance(30), std::logic_error);
    EXPECT_THROW(b.Setup(), std::logic_error);
    EXPECT_EQ(b.Journal(), journal) << "nothing reached the mission";
    EXPECT_EQ(b.SaveSnapshot(), state) << "nothing changed";
    std::string error;
    EXPECT_FALSE(b.SaveGame(path + ".after", &error));
    EXPECT_NE(error.find("the battle has stopped"), std::string::npos) << error;
}

TEST(SavedGame, ALoadRefusingOnItsSecondReadingStopsTheBattleAsItWas)
{
    vtest::TempFiles files("vq_second");
    const std::string path = files.Path("s.sav");
    files.Path("s.sav.after");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath("Fixture_LoadAsksTheHost")));
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path));
    int readings = 0;
    bool refuseSecond = false;
    b.SetBehaviour("GetScriptStatus", [&](vhost::Call&) {
        ++readings;
        return vhost::Value::I(refuseSecond && readings == 2 ? 7 : 0);
    });
    std::string error;
    // Loads until one reads the game twice.
    for (int n = 0; n < 64; ++n) {
        readings = 0;
        refuseSecond = true;
        b.Advance(1);
        const V journal = b.Journal();
        const std::string state = b.SaveSnapshot();
        if (b.LoadGame(path, &error)) {
            ASSERT_EQ(readings, 1) << "load " << n;
            continue;
        }
        EXPECT_EQ(n, 7) << "the eighth load reads its game twice";
        EXPECT_EQ(readings, 2);
        EXPECT_NE(error.find("refused it the second time"), std::string::npos) << error;
        EXPECT_NE(error.find("the battle stops"), std::string::npos) << error;
        ASSERT_EQ(b.Anomalies().size(), 1u);
        EXPECT_NE(b.Anomalies()[0].find("accepted a saved game once and then refused it"), std::string::npos)
            << b.Anomalies()[0];
        ExpectStoppedAsBefore(b, journal, state, path);

        // A load that succeeds goes on from the saved game.
        refuseSecond = false;
        readings = 0;
        ASSERT_TRUE(b.LoadGame(path, &error)) << error;
        EXPECT_FALSE(b.Stopped());
        EXPECT_EQ(b.GameTime(), 0.0) << "the saved game's clock";
        EXPECT_EQ(b.Fire(BSE_UNIT_SELECTED, 100, 0, 0), 1u);
        EXPECT_EQ(b.Calls().back(), "CinematicBegin(1, true)");
        return;
    }
    ADD_FAILURE() << "no load read its game twice";
}

// The plug-in's file gone between the two readings (moved away while the
// first one runs): the second reading cannot happen, and the battle stops as
// it was before the load, until the file is back and a load succeeds.
TEST(SavedGame, APlugInGoneBeforeTheSecondReadingStopsTheBattleAsItWas)
{
    vtest::TempFiles files("vq_gone");
    const std::string plugin = files.Path(std::string("Fixture") + VELQUOR_PLUGIN_SUFFIX);
    const std::string away = files.Path(std::string("Away") + VELQUOR_PLUGIN_SUFFIX);
    const std::string path = files.Path("s.sav");
    files.Path("s.sav.after");
    WriteFile(plugin, ReadFile(vtest::FixturePath()));
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(plugin));
    b.Setup();
    ASSERT_TRUE(b.SaveGame(path));
    b.Setup(); // the battle moves on from the save
    bool moveAway = false;
    b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
        // Fixture's Load reports the saved Setup count.
        if (moveAway && b.Loading()) {
            moveAway = false;
            EXPECT_EQ(std::rename(plugin.c_str(), away.c_str()), 0);
        }
        return vhost::Value();
    });
    std::string error;
    for (int n = 0; n < 64; ++n) {
        const V journal = b.Journal();
        const std::string state = b.SaveSnapshot();
        moveAway = true;
        const bool loaded = b.LoadGame(path, &error);
        ASSERT_FALSE(moveAway) << "load " << n << " did not call the mission's Load";
        if (loaded) {
            // The copy that read it holds the game; the file comes back.
            ASSERT_EQ(std::rename(away.c_str(), plugin.c_str()), 0);
            EXPECT_EQ(b.Calls().back(), "SetScriptStatus(1)");
            b.Setup();
            continue;
        }
        EXPECT_EQ(n, 7) << "the eighth load reads its game twice";
        EXPECT_NE(error.find("could not be opened again"), std::string::npos) << error;
        EXPECT_NE(error.find("the battle stops"), std::string::npos) << error;
        EXPECT_TRUE(b.Anomalies().empty()) << "no fault of the mission";
        ExpectStoppedAsBefore(b, journal, state, path);

        // No load while the file is gone; once it is back, the load goes on
        // from the saved game, in fresh statics.
        EXPECT_FALSE(b.LoadGame(path, &error));
        EXPECT_TRUE(b.Stopped());
        ASSERT_EQ(std::rename(away.c_str(), plugin.c_str()), 0);
        ASSERT_TRUE(b.LoadGame(path, &error)) << error;
        EXPECT_FALSE(b.Stopped());
        EXPECT_EQ(b.Calls().back(), "SetScriptStatus(1)");
        EXPECT_EQ(LeftBehind(b, 1), "SetScriptStatus(1001)");
        b.Setup();
        EXPECT_EQ(b.Calls().back(), "SetScriptStatus(2)");
        return;
    }
    ADD_FAILURE() << "no load read its game twice";
}

// The saved file removed, or replaced by another game, while its first
// reading runs: both readings read the game the load opened, so every load
// resumes it, the ones that read it twice too.
TEST(SavedGame, BothReadingsReadTheGameTheLoadOpened)
{
    vtest::TempFiles files("vq_both");
    const std::string path = files.Path("s.sav");
    const std::string other = files.Path("other.sav");
    const std::string part = files.Path("other.part");
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    b.Setup();
    ASSERT_TRUE(b.SaveGame(other)); // a game saved after two Setups
    b.Setup();
    b.Setup();
    b.Setup(); // and the game each load opens: after five
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "removed");
        bool meddle = false;
        b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
            if (meddle && b.Loading()) {
                meddle = false;
                if (replace) {
                    WriteFile(part, ReadFile(other));
                    std::rename(part.c_str(), path.c_str());
                } else {
                    std::remove(path.c_str());
                }
            }
            return vhost::Value();
        });
        for (int n = 0; n < 16; ++n) {
            b.ClearJournal();
            ASSERT_TRUE(b.SaveGame(path));
            meddle = true;
            std::string error;
            ASSERT_TRUE(b.LoadGame(path, &error)) << "load " << n << ": " << error;
            EXPECT_FALSE(meddle);
            ASSERT_EQ(b.Calls(), V{"SetScriptStatus(5)"}) << "load " << n;
        }
    }
}

// The saved file rewritten in place (the same file truncated and written
// over, as a save over it does) while its first reading runs, by a game
// whose host state is as long as the one loaded, or longer: every load
// resumes the game it first read, host state and block, the loads that read
// it twice too.
TEST(SavedGame, AFileRewrittenInPlaceDuringTheLoadChangesNothingResumed)
{
    vtest::TempFiles files("vq_inplace");
    const std::string path = files.Path("s.sav");
    const std::string same = files.Path("same.sav"), longer = files.Path("longer.sav");
    const auto headerLength = [](const std::string& bytes) {
        return bytes.size() < 12 ? 0u : unsigned(static_cast<unsigned char>(bytes[8])) |
                                            unsigned(static_cast<unsigned char>(bytes[9])) << 8;
    };
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    // The other games: two Setups, the clock at 7 s; and that with a timer
    // armed as well.
    b.Setup();
    b.Setup();
    b.Advance(7);
    ASSERT_TRUE(b.SaveGame(same));
    b.Facade()->RegisterCountdownGameTimer(71, 600.0f, 1);
    ASSERT_TRUE(b.SaveGame(longer));
    // The game each load opens: five Setups, the clock at 3 s.
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    for (int n = 0; n < 5; ++n)
        a.Setup();
    a.Advance(3);
    ASSERT_TRUE(a.SaveGame(path));
    const std::string game = ReadFile(path);
    ASSERT_EQ(headerLength(ReadFile(same)), headerLength(game)) << "the case needs host states of one length";
    ASSERT_GT(headerLength(ReadFile(longer)), headerLength(game));
    std::string error;
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    const std::string resumed = b.SaveSnapshot();
    ASSERT_EQ(b.GameTime(), 3.0);

    for (const std::string& other : {same, longer}) {
        SCOPED_TRACE(other == same ? "host state of the same length" : "a longer host state");
        const std::string otherBytes = ReadFile(other);
        bool meddle = false;
        b.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
            if (meddle && b.Loading()) {
                meddle = false;
                std::ofstream(path, std::ios::binary | std::ios::trunc) << otherBytes;
            }
            return vhost::Value();
        });
        for (int n = 0; n < 16; ++n) {
            WriteFile(path, game);
            b.ClearJournal();
            meddle = true;
            ASSERT_TRUE(b.LoadGame(path, &error)) << "load " << n << ": " << error;
            EXPECT_FALSE(meddle);
            ASSERT_EQ(ReadFile(path), otherBytes) << "load " << n << ": the file was rewritten";
            EXPECT_FALSE(b.Stopped()) << "load " << n;
            EXPECT_TRUE(b.Anomalies().empty()) << "load " << n;
            EXPECT_EQ(b.Calls(), V{"SetScriptStatus(5)"}) << "load " << n << ": the block";
            EXPECT_EQ(b.GameTime(), 3.0) << "load " << n;
            EXPECT_EQ(b.SaveSnapshot(), resumed) << "load " << n << ": the host state";
        }
    }
}


// ---------------------------------------------------------------- an extension saved twice

// The saved game at `path` with its host state edited.
void EditHostState(const std::string& path, const std::function<void(std::string&)>& edit)
{
    const std::string bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 12u);
    std::uint32_t n = 0;
    for (int k = 3; k >= 0; --k)
        n = n << 8 | static_cast<unsigned char>(bytes[8 + static_cast<std::size_t>(k)]);
    std::string state = bytes.substr(12, n);
    edit(state);
    const auto m = static_cast<std::uint32_t>(state.size());
    const char len[4] = {char(m), char(m >> 8), char(m >> 16), char(m >> 24)};
    WriteFile(path, bytes.substr(0, 8) + std::string(len, 4) + state + bytes.substr(12 + n));
}

std::string ExtRecord(const std::string& key, const std::string& data)
{
    return "ext " + std::to_string(key.size()) + ":" + key + " " + std::to_string(data.size()) + ":" + data + "\n";
}

struct RepeatedExtension {
    const char* name;
    std::string key;
    std::vector<std::string> added; // states given under `key` besides the saved one, if any
};

void PrintTo(const RepeatedExtension& c, std::ostream* os)
{
    *os << c.name;
}

class RepeatedExtensions : public ::testing::TestWithParam<RepeatedExtension> {};

// A host state that gives an extension's state twice is no state a battle
// saved: refused as a bad host state naming the extension, before anything
// changes (here with a block the mission's Load refuses, whose undoing once
// left the extension with the second state given).
TEST_P(RepeatedExtensions, AreRefusedAndChangeNothing)
{
    const RepeatedExtension& c = GetParam();
    vtest::TempFiles files("vq_twice");
    const std::string path = files.Path("s.sav");
    auto own = [](vhost::Battle& b, const std::string& tag) {
        b.Extension<Held>("a-first").text = tag + " a";
        b.Extension<Middle>("m-middle").text = tag + " m";
        b.Facade()->DialogueSetInGameBackgroundColor(L_Color(tag == "file" ? 1.0f : 0.0f, 0.5f, 0.0f));
    };
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    own(a, "file");
    ASSERT_TRUE(a.WriteGameWithBlock(path, {1, 0, 0, 0, 9, 0})); // a truncated block
    EditHostState(path, [&](std::string& state) {
        std::string records;
        for (const std::string& data : c.added)
            records += ExtRecord(c.key, data);
        const auto at = state.find("saving ");
        ASSERT_NE(at, std::string::npos);
        state.insert(at, records);
    });

    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    own(b, "own");
    b.Facade()->RegisterCountdownGameTimer(8, 5.0f, 2);
    const std::string state = b.SaveSnapshot();
    const V journal = b.Journal();
    std::string error;
    EXPECT_FALSE(b.LoadGame(path, &error));
    EXPECT_EQ(error, path + ": bad host state: extension " + c.key + " twice");
    EXPECT_FALSE(b.Stopped());
    EXPECT_TRUE(b.SaveSnapshot() == state) << "now:\n" << b.SaveSnapshot() << "\nwas:\n" << state;
    EXPECT_EQ(b.Journal(), journal);
    EXPECT_EQ(b.Extension<Held>("a-first").text, "own a");
    EXPECT_EQ(b.Extension<Middle>("m-middle").text, "own m");
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, RepeatedExtensions,
    ::testing::Values(RepeatedExtension{"TheHostsOwn", "dialogue-background", {"7 1056964608"}},
                      RepeatedExtension{"ATestsOwn", "m-middle", {"again m"}},
                      RepeatedExtension{"OneTheBattleHasNot", "x-unknown", {"1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Swapping a built host state back undoes every exchange exactly, whatever
// its list holds: extensions given twice or more, among others.
TEST(SavedGame, SwappingAHostStateBackRestoresEveryExtensionWhateverItsListHolds)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    b.Extension<Held>("a-first").text = "own a";
    b.Extension<Held>("z-last").text = "own z";
    b.Facade()->DialogueSetInGameBackgroundColor(L_Color(0.0f, 0.5f, 0.0f));
    const std::string state = b.SaveSnapshot();
    using List = std::vector<std::pair<std::string, std::string>>;
    const std::vector<List> lists = {
        {{"a-first", "one"}, {"a-first", "two"}},
        {{"a-first", "one"}, {"z-last", "y"}, {"a-first", "two"}, {"a-first", "three"}},
        {{"dialogue-background", "0 0"}, {"dialogue-background", "7 1056964608"}},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.front().first + " and " + std::to_string(list.size() - 1) + " more");
        const std::string in = vhost::HostStateProbe::SwapInAndBack(b, list);
        EXPECT_NE(in, state) << in;
        EXPECT_TRUE(b.SaveSnapshot() == state) << "now:\n" << b.SaveSnapshot() << "\nwas:\n" << state;
        EXPECT_EQ(b.Extension<Held>("a-first").text, "own a");
        EXPECT_EQ(b.Extension<Held>("z-last").text, "own z");
    }

    // Extensions the saved game does not name, changed by the mission's Load
    // while the state is in, are as they were after it goes back.
    const std::string in = vhost::HostStateProbe::SwapInAndBack(b, {{"a-first", "one"}}, [&b] {
        b.Extension<Held>("z-last").text = "the Load's z";
        b.Facade()->DialogueSetInGameBackgroundColor(L_Color(1.0f, 0.0f, 0.0f));
    });
    EXPECT_NE(in.find("the Load's z"), std::string::npos) << in;
    EXPECT_TRUE(b.SaveSnapshot() == state) << "now:\n" << b.SaveSnapshot() << "\nwas:\n" << state;
    EXPECT_EQ(b.Extension<Held>("z-last").text, "own z");
}


// ---------------------------------------------------------------- memory running out anywhere in a load

struct OutOfMemory {
    const char* name;
    bool readTwice; // the load reads its game twice
};

void PrintTo(const OutOfMemory& c, std::ostream* os)
{
    *os << c.name;
}

class LoadsOutOfMemory : public ::testing::TestWithParam<OutOfMemory> {};

// The load fails each of its allocations in turn, one per load, until one
// makes no allocation that fails. A load whose allocation fails says
// "cannot read PATH: no memory for ..." (memory is no fault of the file) and
// leaves the battle exactly as it was: its journal, its host state with
// every extension's state (the host's own script timer and dialogue colour,
// a test's own), the same plug-in and extension objects. Only a second
// reading that runs out stops the battle, as it was before the load, and
// says so. None ends in an exception, none in a half-resumed battle.
TEST_P(LoadsOutOfMemory, EveryAllocationFailingLeavesTheBattleAsItWas)
{
    if (!vtest::AllocationFaults::Available())
        GTEST_SKIP() << "no allocation reaches the host DLL's operator new from here";
    const OutOfMemory& c = GetParam();
    vtest::TempFiles files("vq_nomem");
    const std::string path = files.Path("s.sav");
    auto own = [](vhost::Battle& b, const std::string& tag) {
        b.Extension<Held>("a-first").text = tag + " a";
        BattleScriptInterface* f = b.Facade();
        f->DialogueSetInGameBackgroundColor(L_Color(tag == "file" ? 1.0f : 0.0f, 0.5f, 0.0f));
        f->TimerStartScriptTimer(tag == "file" ? 30.5f : 50.25f, 3501, 0xFFFFFFFFu);
        f->RegisterCountdownGameTimer(tag == "file" ? 9 : 8, 5.0f, 2);
        b.Create("Unit");
    };
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    own(a, "file");
    ASSERT_TRUE(a.SaveGame(path));
    const std::multiset<std::string> saved = SortedLines(a.SaveSnapshot());
    ASSERT_NE(a.SaveSnapshot().find("script-timers"), std::string::npos);

    std::unique_ptr<vhost::Battle> b;
    auto fresh = [&] {
        b = std::make_unique<vhost::Battle>();
        ASSERT_TRUE(b->Attach(vtest::FixturePath()));
        std::string error;
        for (int n = 0; c.readTwice && n < 7; ++n) // the next load reads its game twice
            ASSERT_TRUE(b->LoadGame(path, &error)) << error;
        b->Setup();
        own(*b, "own");
        b->Advance(1);
    };
    ASSERT_NO_FATAL_FAILURE(fresh());
    const std::string noMemory = "cannot read " + path + ": no memory for ";
    std::size_t failed = 0, stops = 0;
    for (std::size_t n = 1;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const std::string state = b->SaveSnapshot();
        const V journal = b->Journal();
        const vhost::Plugin* plugin = b->plugin();
        Held* const first = &b->Extension<Held>("a-first");
        std::string error;
        bool loaded = false;
        std::size_t seen = 0;
        try {
            const vtest::FailingAllocation plan(n);
            loaded = b->LoadGame(path, &error);
            seen = vtest::AllocationFaults::Seen();
        } catch (const std::exception& e) {
            FAIL() << "an exception left the load: " << e.what();
        }
        if (seen < n) {
            // No allocation failed: the game loads.
            ASSERT_TRUE(loaded) << error;
            EXPECT_EQ(SortedLines(b->SaveSnapshot()), saved);
            break;
        }
        ++failed;
        if (loaded) {
            // The mission made do without it.
            EXPECT_EQ(SortedLines(b->SaveSnapshot()), saved);
            ASSERT_NO_FATAL_FAILURE(fresh());
            continue;
        }
        EXPECT_TRUE(b->SaveSnapshot() == state) << error << "\nnow:\n" << b->SaveSnapshot() << "\nwas:\n" << state;
        EXPECT_EQ(b->Journal(), journal) << error;
        EXPECT_EQ(&b->Extension<Held>("a-first"), first);
        EXPECT_EQ(first->text, "own a");
        if (b->Stopped()) {
            ++stops;
            EXPECT_TRUE(c.readTwice) << error;
            EXPECT_EQ(error.rfind("reading the saved game again in a freshly opened copy of the plug-in failed", 0), 0u)
                << error;
            EXPECT_NE(error.find("the battle stops until a load succeeds"), std::string::npos) << error;
            ASSERT_NO_FATAL_FAILURE(fresh());
            continue;
        }
        EXPECT_EQ(error.rfind(noMemory, 0), 0u) << error;
        EXPECT_EQ(b->plugin(), plugin) << error;
        if (HasFailure())
            break; // one allocation's report is enough
    }
    EXPECT_GT(failed, 0u);
    EXPECT_EQ(stops > 0, c.readTwice) << "a second reading ran out of memory";
    RecordProperty("allocations", static_cast<int>(failed));
}

INSTANTIATE_TEST_SUITE_P(SavedGame, LoadsOutOfMemory,
                         ::testing::Values(OutOfMemory{"OneReading", false}, OutOfMemory{"TwoReadings", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
