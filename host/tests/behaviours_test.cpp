// The host's behaviours: installed from one list, one behaviour per method,
// and what they keep for a battle carried by its saved games.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "BattleScriptInterface.h"
#include "L_Color.h"
#include "L_String.h"
#include "TestSupport.h"
#include "vhost/Behaviours.h"
#include "vhost/StateText.h"

namespace {

// A behaviour that ignores its call and answers a default-constructed Value. These tests only need
// something to add, not a particular answer.
vhost::Value Nothing(vhost::Call&)
{
    return vhost::Value();
}

// What adding the behaviour throws ("" when it is accepted).
template <class Fn>
std::string Refusal(Fn add)
{
    // Only std::logic_error is caught. Any other exception thrown by add escapes and fails the
    // test, rather than reading as a refusal.
    try {
        add();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    // The empty string stands for an accepted add. The checks compare whole messages, so an add
    // that should have been refused shows up as "" against the expected text.
    return "";
}

TEST(HostBehaviours, ASecondBehaviourForAMethodIsRefused)
{
    vhost::Battle b;
    vhost::BehaviourSet set(b);
    set.Add("UnitIsUnitAlive", Nothing);
    // The first Add of UnitIsUnitAlive stays in place. Only the repeat throws, and its message
    // names the method.
    EXPECT_EQ(Refusal([&] { set.Add("UnitIsUnitAlive", Nothing); }), "a second host behaviour for UnitIsUnitAlive");
    // Every overload of a name is one method.
    set.Add("DialoguePlayLine", Nothing);
    EXPECT_EQ(Refusal([&] { set.Add("DialoguePlayLine", Nothing); }), "a second host behaviour for DialoguePlayLine");
    // A name the facade does not have gets a message of its own, distinct from the duplicate
    // refusal. So Add checks each name against the facade's methods before it counts duplicates.
    EXPECT_EQ(Refusal([&] { set.Add("NoSuchMethod", Nothing); }), "no facade method named NoSuchMethod");
}

// Each file's installer adds through the set it is given: a method one of
// them behaves for, taken before the list runs, stops the installation.
TEST(HostBehaviours, TheListRefusesAMethodThatAlreadyHasABehaviour)
{
    // Each case gets a fresh Battle and BehaviourSet. That way exactly one method is taken before
    // the list runs, and the refusal must name that method and no other.
    for (const char* method : {"UnitIsUnitAlive", "PlaceTownGridBuilding", "DialogueSetInGameBackgroundColor",
                               "DialogueCreateMonologueStream", "SoundPlaySound"}) {
        vhost::Battle b;
        vhost::BehaviourSet set(b);
        set.Add(method, Nothing);
        EXPECT_EQ(Refusal([&] { vhost::InstallHostBehaviours(set); }),
                  std::string("a second host behaviour for ") + method);
    }
}

TEST(HostBehaviours, ATestMayStillReplaceOneAfterwards)
{
    vhost::Battle b;
    // Id gives the stable ID for a name. The ASSERT confirms that the installed behaviour reports
    // this unit alive before anything replaces it.
    const unsigned unit = b.Id("UNIT_A");
    ASSERT_TRUE(b.Facade()->UnitIsUnitAlive(unit));
    // SetBehaviour, unlike BehaviourSet::Add, replaces an existing behaviour without throwing. The
    // lambda answers false for every call, whatever the unit.
    b.SetBehaviour("UnitIsUnitAlive", [](vhost::Call&) { return vhost::Value::B(false); });
    EXPECT_FALSE(b.Facade()->UnitIsUnitAlive(unit));
}

TEST(HostBehaviours, TheDialogueBackgroundComesBackFromASavedGame)
{
    // The file is only removed at the end. An ASSERT that fails returns early and leaves it
    // behind.
    const std::string path = vtest::TempPath("background", "state.sav");
    const L_Color color(0.2f, 0.4f, 0.6f, 0.5f);
    vhost::Battle a;
    ASSERT_TRUE(a.Attach(vtest::FixturePath()));
    a.Setup();
    a.Facade()->DialogueSetInGameBackgroundColor(color);
    a.Facade()->DialogueSetInGameBackgroundMaxAlpha(0.3f);
    ASSERT_TRUE(a.SaveGame(path));

    // A second battle attached to the same fixture does the load. The colour and alpha can only
    // reach it through the saved file.
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    ASSERT_TRUE(b.LoadGame(path));
    L_Color after;
    b.Facade()->DialogueGetInGameBackgroundColor(after);
    // Only the packed words are compared, so the check holds if each component comes back as the
    // same packed byte.
    EXPECT_EQ(after.GetWord(), color.GetWord());
    // An exact EXPECT_EQ, not a tolerance: the maximum alpha must survive the save bit for bit.
    EXPECT_EQ(b.Facade()->DialogueGetInGameBackgroundMaxAlpha(), 0.3f) << "the alpha comes back exact";
    std::remove(path.c_str());
}

TEST(HostBehaviours, ADamagedDialogueBackgroundRecordFailsTheLoad)
{
    vhost::Battle a;
    a.Facade()->DialogueSetInGameBackgroundColor(L_Color(1.0f, 0.0f, 0.0f));
    // SaveSnapshot gives the host's state as text with no file. Each extension's line is "ext",
    // its length-prefixed name, then its length-prefixed state; here the name is 19 bytes.
    std::string text = a.SaveSnapshot();
    const std::string record = "ext 19:dialogue-background ";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t begin = at + record.size();
    // Everything from the state's length up to the line end becomes "1:z". This is a well-framed
    // one-byte state, so the framing still reads and the extension's own Load is what refuses it.
    text.replace(begin, text.find('\n', begin) - begin, "1:z");

    vhost::Battle b;
    std::string error;
    EXPECT_FALSE(b.LoadSnapshot(text, &error));
    // The error names the extension that refused its state. Contrast the framing failure below,
    // whose message names none.
    EXPECT_EQ(error, "bad host state: extension dialogue-background");
}

// ---- Behaviour state as text ------------------------------------------------

TEST(HostStateText, EveryKindOfValueComesBackExactly)
{
    // This NaN is negated in the Put call, so the reader must keep the sign bit of a NaN too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    vhost::StateTextWriter w;
    // Put takes any number of mixed values and returns the writer for chaining; Line ends a line.
    // The floats cover shortest form, negative zero, infinity, the smallest denormal and a signed
    // NaN.
    w.Put(0.3f, -0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(), -nan)
        .Line()
        .Put(true, false, -1, 0xFFFFFFFFu, std::uint64_t{1} << 63, 0.1)
        .Line();
    const std::string text = w.Take();
    // 0.3f is written as "0.3", not as a longer exact expansion, and still reads back equal below.
    EXPECT_EQ(text.find("0.3 "), 0u) << "readable: " << text;
    // true and false are written as 1 and 0. The int -1 and the unsigned all-ones are both written
    // as -1.
    EXPECT_NE(text.find("1 0 -1 -1 "), std::string::npos) << "none is -1: " << text;

    vhost::StateTextReader r(text);
    float f[5] = {};
    bool t = false, u = true;
    int i = 0;
    std::uint32_t none = 0;
    std::uint64_t big = 0;
    double d = 0;
    // One Get reads all eleven values across the line break, in the order they were written.
    ASSERT_TRUE(r.Get(f[0], f[1], f[2], f[3], f[4], t, u, i, none, big, d)) << text;
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(f[0], 0.3f);
    // == cannot tell -0 from 0, so signbit checks the sign.
    EXPECT_TRUE(f[1] == 0.0f && std::signbit(f[1]));
    EXPECT_EQ(f[2], std::numeric_limits<float>::infinity());
    EXPECT_EQ(f[3], std::numeric_limits<float>::denorm_min());
    // A NaN never equals itself, so isnan and signbit are checked instead.
    EXPECT_TRUE(std::isnan(f[4]) && std::signbit(f[4]));
    EXPECT_TRUE(t);
    EXPECT_FALSE(u);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(none, 0xFFFFFFFFu);
    EXPECT_EQ(big, std::uint64_t{1} << 63);
    EXPECT_EQ(d, 0.1);
}

TEST(HostStateText, MalformedValuesAreRefused)
{
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"missing", "7"},
        {"trailing letters", "7 8x"},
        {"no separator", "7,8"},
        {"negative unsigned", "7 -2"},
        {"minus one and more", "7 -12"},
        {"too large", "7 4294967296"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        vhost::StateTextReader r(c.text);
        std::uint32_t a = 0, b = 0;
        EXPECT_FALSE(r.Get(a, b)) << c.name;
    }
    // Only the exact texts 0 and 1 are bools. "10" is not taken as nonzero-true, and "-0" is not
    // taken as 0.
    for (const char* text : {"2", "10", "t", "-0"}) {
        vhost::StateTextReader r(text);
        bool flag = false;
        EXPECT_FALSE(r.Get(flag)) << "a bool is 0 or 1: " << text;
    }
    vhost::StateTextReader r("1 2 3");
    std::uint32_t a = 0, b = 0;
    // Get succeeds after reading only part of the text. Leftover values show only through AtEnd,
    // so a loader must check AtEnd itself.
    ASSERT_TRUE(r.Get(a, b));
    EXPECT_FALSE(r.AtEnd()) << "a value is left";
}

// An extension whose state is any bytes, to see the host's part of a saved
// game carry them untouched.
struct RawState : vhost::BattleExtension {
    // Save returns the bytes untouched and Load accepts any text. Any change across a save
    // therefore comes from the host's framing.
    std::string bytes;
    std::string Save() const override { return bytes; }
    bool Load(const std::string& text) override
    {
        bytes = text;
        return true;
    }
};

TEST(HostBehaviours, ExtensionStateOfAnyBytesComesBackExactly)
{
    const std::string path = vtest::TempPath("vq", "rawext.sav");
    // The bytes hold newlines, an inner NUL, text shaped like a record header, and a 0xff byte.
    // sizeof - 1 drops only the literal's terminating NUL.
    const char raw[] = "line\nend\n\0 ext 3:abc\n\xff:";
    const std::string tricky(raw, sizeof raw - 1);
    // The empty state and 100000 newlines are run through the same save and load as the tricky
    // bytes.
    for (const std::string& bytes : {std::string(), tricky, std::string(100000, '\n')}) {
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Extension<RawState>("raw").bytes = bytes;
        a.Id("WP_AFTER"); // a record after the extension's
        ASSERT_TRUE(a.SaveGame(path));

        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        // Seeded with "before", so an empty saved state must overwrite it rather than being
        // skipped.
        b.Extension<RawState>("raw").bytes = "before";
        std::string error;
        ASSERT_TRUE(b.LoadGame(path, &error)) << error;
        EXPECT_EQ(b.Extension<RawState>("raw").bytes, bytes);
        // WP_AFTER's record comes after the extension's. Equal IDs show the reader resumed at the
        // right place after the extension's bytes.
        EXPECT_EQ(b.FindNamed("WP_AFTER"), a.FindNamed("WP_AFTER"));
    }
    std::remove(path.c_str());

    // A length past the end of the host's state is refused.
    vhost::Battle a;
    a.Extension<RawState>("raw").bytes = "abc";
    std::string text = a.SaveSnapshot();
    const std::string record = "ext 3:raw 3:abc\n";
    const std::size_t at = text.find(record);
    ASSERT_NE(at, std::string::npos) << text;
    // The payload starts past offset 0, so a length equal to the whole snapshot's size always runs
    // past the end.
    text.replace(at, record.size(), "ext 3:raw " + std::to_string(text.size()) + ":abc\n");
    vhost::Battle b;
    b.Extension<RawState>("raw").bytes = "kept";
    std::string error;
    EXPECT_FALSE(b.LoadSnapshot(text, &error));
    // The message names no extension: the framing failed before any extension was handed its
    // state.
    EXPECT_EQ(error, "bad host state: extension");
    // A refused load leaves the extension's state as it was before the load.
    EXPECT_EQ(b.Extension<RawState>("raw").bytes, "kept");
}

} // namespace

namespace {

// A replacing object and a wall piece's building are things of their own.
TEST(HostBehaviours, ReplacementsAndJointBuildingsAreFreshThings)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    const unsigned shrine = b.Id("SHRINE");
    const unsigned first = f->ObjectReplaceObject(shrine, 981, 0, false);
    // Replacing a replacement gives yet another ID, so no replacement reuses the ID of the thing
    // it replaced.
    const unsigned second = f->ObjectReplaceObject(first, 980, 0, false);
    EXPECT_NE(first, shrine);
    EXPECT_NE(second, first);
    // rfind(prefix, 0) == 0 is a starts-with test. The replacement is named by kind and number,
    // not by the shrine's name.
    EXPECT_EQ(b.NameOf(first).rfind("Replacement#", 0), 0u);
    unsigned gate = 0, tower = 0;
    f->BuildingGetBuildingIDByJointIndex(b.Id("GRID"), L_String("%s", "J_Wall_Gate_01"), gate);
    f->BuildingGetBuildingIDByJointIndex(b.Id("GRID"), L_String("%s", "J_Wall_Tower_01"), tower);
    EXPECT_EQ(b.NameOf(gate).rfind("Building#", 0), 0u);
    // Two joints of one grid name two distinct buildings.
    EXPECT_NE(gate, tower);
}

// Both forms of a look-up by name give the name's stable ID; an absent name
// gives none through either.
TEST(HostBehaviours, LookupsByNameAnswerThroughEitherForm)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    unsigned out = 0;
    f->GetMapWaypointID(L_String("%s", "WP_A"), out);
    // The out-parameter form and the returning form must give the same ID.
    EXPECT_EQ(out, f->GetMapWaypointID(L_String("%s", "WP_A")));
    f->GetObjectID(L_String("%s", "OBJ_B"), out);
    EXPECT_EQ(out, b.Id("OBJ_B"));
    b.DeclareAbsent("WP_GONE");
    // out is reset so the value checked comes from this look-up, not from OBJ_B's.
    out = 0;
    f->GetMapWaypointID(L_String("%s", "WP_GONE"), out);
    EXPECT_EQ(out, vhost::kNone);
}

// The first unit of a type: none by default through the out-parameter; one
// answer serves both forms.
TEST(HostBehaviours, FirstUnitOfTypeAnswersThroughEitherForm)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    unsigned unit = 0;
    f->UnitGetFirstUnitOfType(0, 226, unit);
    // With no answer set, the out-parameter form writes kNone.
    EXPECT_EQ(unit, vhost::kNone);
    const unsigned skink = b.Id("SKINK");
    // The answer is keyed by the exact arguments (0, 226). Both the out-parameter form and the
    // returning form use it.
    b.AnswerFor("UnitGetFirstUnitOfType", {vhost::Value::U(0), vhost::Value::U(226)}, vhost::Value::U(skink));
    f->UnitGetFirstUnitOfType(0, 226, unit);
    EXPECT_EQ(unit, skink);
    EXPECT_EQ(f->UnitGetFirstUnitOfType(0, 226), skink);
    // Type 227 matches no answer, so it gets kNone again.
    f->UnitGetFirstUnitOfType(0, 227, unit);
    EXPECT_EQ(unit, vhost::kNone);
}

} // namespace

namespace {

// A second building placed at a grid's location takes the first one's
// place: the player's counts see only the later.
TEST(HostBehaviours, TheLaterBuildingAtAGridLocationStands)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    const unsigned grid = b.Id("GRID");
    f->PlaceTownGrid(grid, 1, true);
    f->PlaceTownGridBuilding(grid, L_String("%s", "J_Grid_Location_08"), 34);
    f->PlaceTownGridBuilding(grid, L_String("%s", "J_Grid_Location_11"), 46);
    // Location 08 already holds type 34, and type 38 replaces it.
    f->PlaceTownGridBuilding(grid, L_String("%s", "J_Grid_Location_08"), 38);
    auto count = [&](unsigned type) {
        // n starts at 99, so a call that leaves it unwritten cannot pass as a count of 0.
        unsigned n = 99;
        f->BuildingGetNumBuildingsOfType(1, type, n);
        return n;
    };
    EXPECT_EQ(count(34), 0u);
    EXPECT_EQ(count(38), 1u);
    EXPECT_EQ(count(46), 1u);
    // Another grid's location of the same name is another place.
    const unsigned other = b.Id("OTHER_GRID");
    f->PlaceTownGrid(other, 1, true);
    f->PlaceTownGridBuilding(other, L_String("%s", "J_Grid_Location_11"), 46);
    // The same location name on OTHER_GRID adds a second building of type 46 instead of replacing
    // the first grid's.
    EXPECT_EQ(count(46), 2u);
}

} // namespace

namespace {

// ---- The battle's script timer -------------------------------------------------

int ScriptTimerReports(const vhost::Battle& b, std::size_t from, const std::string& line)
{
    // Counts the timer-completion events in the journal from index from onward. Each one must also
    // contain line; an empty line matches any.
    int n = 0;
    for (const std::string& l : b.Journal(from))
        if (l.find("Event(BSE_SCRIPT_TIMER_COMPLETED") != std::string::npos) {
            EXPECT_NE(l.find(line), std::string::npos) << l;
            ++n;
        }
    return n;
}

// The battle has one script timer, named 1: every start answers 1 and
// restarts it; its completion reports 1 once to each registration pending.
TEST(HostBehaviours, EveryScriptTimerStartAnswersOneAndRestartsTheOneTimer)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(vtest::FixturePath()));
    b.Setup();
    BattleScriptInterface* f = b.Facade();
    EXPECT_EQ(f->TimerStartScriptTimer(120.0f, 3501, 0xFFFFFFFFu), 1u);
    f->RegisterScriptTimerCompleted(1);
    b.Advance(60.0);
    EXPECT_EQ(f->TimerStartScriptTimer(120.0f, 3501, 0xFFFFFFFFu), 1u) << "a second start";
    f->RegisterScriptTimerCompleted(1);
    // A stop followed by a start must still answer 1.
    f->TimerStopScriptTimer(1);
    EXPECT_EQ(f->TimerStartScriptTimer(120.0f, 3501, 0xFFFFFFFFu), 1u) << "a start after a stop";
    const std::size_t mark = b.JournalSize();
    b.Advance(119.0);
    // 119 s into the latest 120 s start, nothing has completed, even though earlier starts would
    // have run out by now.
    EXPECT_EQ(ScriptTimerReports(b, mark, ""), 0) << "the latest start counts";
    b.Advance(2.0);
    // Two reports, one for each RegisterScriptTimerCompleted made while the timer ran.
    EXPECT_EQ(ScriptTimerReports(b, mark, "Event(BSE_SCRIPT_TIMER_COMPLETED, 1, "), 2);
}

// Battles saved while every start was numbered anew (1, 2, 3...) still
// load: the count alone, or the count with a running or a held timer, which
// reports 1 when it runs out.
TEST(HostBehaviours, AScriptTimerSavedByAnOlderHostStillLoads)
{
    enum Timer { None, Running, Held };
    struct Case {
        const char* name;
        Timer timer;
        const char* state; // the script-timers record an older host wrote
    };
    for (const Case& c : {Case{"count only", None, "3"}, Case{"running", Running, "2 1 130 0"},
                          Case{"held", Held, "2 2 0 130"}}) {
        vhost::Battle a;
        ASSERT_TRUE(a.Attach(vtest::FixturePath()));
        a.Setup();
        a.Facade()->RegisterScriptTimerCompleted(1);
        // The running and held cases start a 130 s timer; the held case also pauses it.
        if (c.timer != None)
            a.Facade()->TimerStartScriptTimer(130.0f, 3501, 0xFFFFFFFFu);
        if (c.timer == Held)
            a.Facade()->TimerPauseScriptTimer(true, 1);
        std::string text = a.SaveSnapshot();
        const std::string record = "ext 13:script-timers ";
        const std::size_t at = text.find(record);
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t begin = at + record.size();
        // The script-timers state is swapped for the older host's text. Its length prefix is
        // computed so the framing stays valid.
        text.replace(begin, text.find('\n', begin) - begin,
                     std::to_string(std::string(c.state).size()) + ":" + c.state);

        vhost::Battle b;
        ASSERT_TRUE(b.Attach(vtest::FixturePath()));
        std::string error;
        ASSERT_TRUE(b.LoadSnapshot(text, &error)) << c.name << ": " << error;
        if (c.timer == Held)
            b.Facade()->TimerPauseScriptTimer(false, 1);
        const std::size_t mark = b.JournalSize();
        // AdvanceTo takes an absolute game time, just past the 130 s timer.
        b.AdvanceTo(131.0);
        EXPECT_EQ(ScriptTimerReports(b, mark, "Event(BSE_SCRIPT_TIMER_COMPLETED, 1, "), c.timer == None ? 0 : 1)
            << c.name;
        // After an older numbering is loaded, a new start still answers 1.
        EXPECT_EQ(b.Facade()->TimerStartScriptTimer(10.0f, 3501, 0xFFFFFFFFu), 1u) << c.name;
    }
}

} // namespace
