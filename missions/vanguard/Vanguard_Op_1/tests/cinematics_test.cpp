// Vanguard_Op_1 cinematics, driven through the built plug-in: the opening
// (start of play), the ettin soft cinematic, the crate bugbears' release, the
// frost giant and cube attack cinematics and the ending, each reached by the
// triggers the mission armed on the way there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BSEvent.h"
#include "CallText.h"
#include "vhost/Battle.h"

namespace {

using vhost::Value;
using Calls = std::vector<std::string>;

constexpr std::size_t npos = std::string::npos;

// ---- Reading the journal ----------------------------------------------------

// An expected call: exact text, or a prefix when it ends in '*'.
bool Matches(const std::string& line, const std::string& pattern)
{
    if (!pattern.empty() && pattern.back() == '*')
        return line.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return line == pattern;
}

std::size_t Find(const Calls& calls, const std::string& pattern, std::size_t from = 0)
{
    for (std::size_t i = from; i < calls.size(); ++i)
        if (Matches(calls[i], pattern))
            return i;
    return npos;
}

std::size_t FindLast(const Calls& calls, const std::string& pattern)
{
    for (std::size_t i = calls.size(); i-- > 0;)
        if (Matches(calls[i], pattern))
            return i;
    return npos;
}

std::size_t Count(const Calls& calls, const std::string& pattern)
{
    std::size_t n = 0;
    for (const std::string& line : calls)
        n += Matches(line, pattern) ? 1 : 0;
    return n;
}

// Every expected call occurs, in this order (other calls may come between).
::testing::AssertionResult InOrder(const Calls& calls, const Calls& expected)
{
    std::size_t at = 0;
    for (const std::string& want : expected) {
        const std::size_t i = Find(calls, want, at);
        if (i == npos) {
            auto r = ::testing::AssertionFailure() << "missing (in order) after call " << at << ": " << want;
            if (Find(calls, want) != npos)
                r << "  [it occurs earlier]";
            return r;
        }
        at = i + 1;
    }
    return ::testing::AssertionSuccess();
}

// The calls from `from` on are exactly these, one after another (a pattern
// ending in '*' matches by prefix).
::testing::AssertionResult Exactly(const Calls& calls, std::size_t from, const Calls& expected)
{
    if (from == npos)
        return ::testing::AssertionFailure() << "the sequence's first call is missing";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (from + i >= calls.size())
            return ::testing::AssertionFailure() << "ran out of calls at expected " << i << ": " << expected[i];
        if (!Matches(calls[from + i], expected[i]))
            return ::testing::AssertionFailure() << "expected " << i << ": " << expected[i] << "\n   but got: "
                                                 << calls[from + i];
    }
    return ::testing::AssertionSuccess();
}

using v1calls::Args;

// The thing a creating call made (its out-parameter), as the journal names it.
std::string Made(const Calls& calls, const std::string& pattern, std::size_t from = 0)
{
    const std::size_t i = Find(calls, pattern, from);
    return i == npos ? std::string("<not created: " + pattern + ">") : Args(calls[i]).at(2);
}

// Every thing made by calls matching the pattern, in order.
std::vector<std::string> AllMade(const Calls& calls, const std::string& pattern)
{
    std::vector<std::string> out;
    for (const std::string& line : calls)
        if (Matches(line, pattern))
            out.push_back(Args(line).at(2));
    return out;
}

// The seconds of every WaitSystemTime call, in order.
std::vector<std::string> SystemWaits(const Calls& calls)
{
    std::vector<std::string> out;
    for (const std::string& line : calls)
        if (Matches(line, "WaitSystemTime(*"))
            out.push_back(Args(line).at(0));
    return out;
}

// ---- Driving the mission ----------------------------------------------------

struct Mission {
    vhost::Battle b;

    explicit Mission(unsigned int difficulty = 0)
    {
        std::string error;
        EXPECT_TRUE(b.Attach(VANGUARD_OP_1_PLUGIN, &error)) << error;
        b.Answer("GetDifficultyLevel", Value::U(difficulty));
    }

    std::uint32_t Id(const char* name) { return b.Id(name); }
    std::size_t Mark() const { return b.JournalSize(); }
    Calls CallsFrom(std::size_t mark) const { return b.Calls(mark); }

    // Setup, then the start timer: the opening plays and the triggers are armed.
    void Start()
    {
        b.Setup();
        b.RunNextTimer();
    }

    // Reports something the mission armed; there must be such a registration.
    void Fire(int code, std::uint32_t a1, std::uint32_t a2 = 0, std::uint32_t a3 = 0)
    {
        EXPECT_GE(b.Fire(code, a1, a2, a3), 1u) << "nothing armed for Event(" << code << ", " << a1 << ", " << a2
                                                << ", " << a3 << ")";
    }

    void PlayerNear(const char* waypoint, std::uint32_t radius)
    {
        Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id(waypoint), radius);
    }

    // Reports the armed death of the unit the journal calls `name`.
    void Kill(const std::string& name)
    {
        for (const vhost::Registration& r : b.Pending()) {
            if (r.code == BSE_UNIT_KILLED && b.NameOf(r.a[0]) == name) {
                Fire(BSE_UNIT_KILLED, r.a[0]);
                return;
            }
        }
        ADD_FAILURE() << "no death armed for " << name;
    }

    std::uint64_t LastSeq() const
    {
        std::uint64_t s = 0;
        for (const vhost::Registration& r : b.Pending())
            s = std::max(s, r.seq);
        return s;
    }

    // The forest ettins appear and fall; 3 s later the frost giant's trigger
    // is armed.
    void DefeatForestEttins()
    {
        const std::uint64_t before = LastSeq();
        PlayerNear("WP_SETUP_ETTINS", 10);
        std::vector<std::uint32_t> ettins;
        for (const vhost::Registration& r : b.Pending())
            if (r.code == BSE_UNIT_KILLED && r.seq > before)
                ettins.push_back(r.a[0]);
        EXPECT_GE(ettins.size(), 2u);
        for (std::uint32_t ettin : ettins)
            Fire(BSE_UNIT_KILLED, ettin);
        b.Advance(3.0);
    }

    // The mission's state block as a save made now writes it.
    std::vector<unsigned char> SavedBlock(const std::string& tag)
    {
        const std::string path = ::testing::TempDir() + "vanguard_op_1_cine_" + tag + ".sav";
        std::string error;
        std::vector<unsigned char> block;
        EXPECT_TRUE(b.SaveGame(path, &error)) << error;
        EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block, &error)) << error;
        std::remove(path.c_str());
        return block;
    }
};

std::uint32_t U32At(const std::vector<unsigned char>& block, std::size_t offset)
{
    if (block.size() < offset + 4) {
        ADD_FAILURE() << "block of " << block.size() << " bytes has no word at " << offset;
        return 0;
    }
    return block[offset] | block[offset + 1] << 8 | block[offset + 2] << 16 |
           static_cast<std::uint32_t>(block[offset + 3]) << 24;
}

// Sound instances the host hands out, named after the sound played, so that
// the journal shows which sound a SoundStopSound stops.
void NameSounds(Mission& m, const std::vector<std::uint32_t>& sounds)
{
    for (std::uint32_t s : sounds) {
        const std::string name = "sound " + std::to_string(s);
        m.b.AnswerFor("SoundPlaySound", {Value::U(s)}, Value::U(m.Id(name.c_str())));
        m.b.AnswerFor("SoundPlaySoundAtWaypoint", {Value::U(s)}, Value::U(m.Id(name.c_str())));
    }
}

// ---- The opening --------------------------------------------------------------

TEST(VanguardOp1Opening, LauncherFadesAroundTheCinematicFirstThingWhenPlayStarts)
{
    Mission m;
    for (int i = 0; i < 4; ++i)
        m.b.AnswerOut("CinematicPrepareSound", {}, i, Value::F(0.25f * static_cast<float>(i + 1)));
    m.b.Setup();
    const std::size_t mark = m.Mark();
    m.b.RunNextTimer();
    const Calls calls = m.CallsFrom(mark);

    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "CinematicFadeOutBeforeCinematic(1)");
    EXPECT_TRUE(InOrder(calls, {
                                   "CinematicFadeOutBeforeCinematic(1)",
                                   "UnitHideAll(true, 1, false)",
                                   "UnitHideAll(true, 2, false)",
                                   "CinematicPrepareSound(0.25, 0.5, 0.75, 1, 3, 1, 1, 1)",
                                   "CameraEnable()",
                                   "UnitFaceUnit(UNIT_OPEN_CIN_KAEL, Lady Marryn 0, false, true)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_1, 30, -1, false)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_2, 30, -1, false)",
                                   "UnitPlayAnimation(UNIT_OPEN_CIN_3, 30, -1, false)",
                                   "MusicPlayMusic(9, 1, 1, 3, false, 0)",
                                   "CinematicBegin(1, true)",
                                   "DialoguePlayLine(10, 1000, true, 750, -1, -1, -1, true, -1, true)",
                                   "CameraMoveToCamWaypoint(\"CWP_OPEN_CIN_SHOT_1\", 0, true, true)",
                                   "CameraFollowPath(\"CP_INTRO_DIALOGUE_1_MARRYN\")",
                                   "DialoguePlayLine(14, 1000, true, 100, Bastion 0, 76, 1, true, -1, true)",
                                   "UnitMoveAllUnitsInRadiusWaypoint(0, WP_CHAMPION, 15, WP_VILLAGE_PATROL_2, true, false)",
                                   "MusicSetMusicPlayList(false, 12, 7, 8, 9, 10, -1, -1, -1, -1, -1)",
                                   "CinematicEnd(0, false)",
                                   "ResetShroud()",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                                   "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0)",
                                   "RegisterCountdownGameTimer(22, 30, -1)",
                                   "RegisterCountdownGameTimer(23, 40, -1)",
                                   "CinematicFadeInAfterCinematicWithoutWait(2, false)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_OPEN_CIN_FOG, 40)",
                               }));
    // The same calls whether skipped or not: the opening never asks.
    EXPECT_EQ(Count(calls, "CinematicIsCinematicBeingSkipped()"), 0u);

    // Timer 1 gives back the sound levels the cinematic kept.
    const std::size_t restore = m.Mark();
    m.b.Advance(1.2);
    EXPECT_EQ(Count(m.CallsFrom(restore), "CinematicRestoreSound(0.25, 0.5, 0.75, 1, 3)"), 1u);
}

TEST(VanguardOp1Opening, FlightPathLastsTheNarrationPlusEighteenAndAHalfSeconds)
{
    struct Case {
        float lines[5]; // narrator lines 1000, 1005, 1006, 1007, 1010 (seconds)
        const char* path;
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, "CameraFollowPath(\"Watch_Flying_Ship\", 18.5)"},
        {{4, 3, 5, 2, 1.5f}, "CameraFollowPath(\"Watch_Flying_Ship\", 34)"},
    };
    const std::uint32_t narration[5] = {1000, 1005, 1006, 1007, 1010};
    for (const Case& c : cases) {
        Mission m;
        for (int i = 0; i < 5; ++i)
            m.b.SetLineLength(10, narration[i], c.lines[i]);
        m.Start();
        const Calls calls = m.CallsFrom(0);
        EXPECT_EQ(Count(calls, c.path), 1u) << c.path;
        // The path starts before the narration does.
        EXPECT_LT(Find(calls, c.path), Find(calls, "DialoguePlayLine(10, 1000, *"));
    }
}

TEST(VanguardOp1Opening, ALongSecondLineIsWaitedOutAndItsFlockRemoved)
{
    struct Case {
        float line1006;       // seconds
        const char* extraWait; // after the fifth bird, or nullptr
    };
    const Case cases[] = {
        {6.0f, nullptr},                          // exactly the time already spent: no wait
        {4.0f, nullptr},                          // shorter: no wait, nothing negative
        {7.5f, "WaitSystemTime(1.5, false, 0)"}, // 1500 ms left
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(10, 1006, c.line1006);
        m.Start();
        const Calls calls = m.CallsFrom(0);
        const std::vector<std::string> birds = AllMade(calls, "UnitCreate(12, 2, *");
        ASSERT_EQ(birds.size(), 14u) << "three, five and six birds";
        const std::size_t fifth = Find(calls, "UnitFollowScriptPath(" + birds[7] + ", \"Bird5\", 70, true, false, -1)");
        ASSERT_NE(fifth, npos);
        const std::size_t line1007 = Find(calls, "DialoguePlayLine(10, 1007, *");
        ASSERT_NE(line1007, npos);
        const Calls between(calls.begin() + static_cast<std::ptrdiff_t>(fifth) + 1,
                            calls.begin() + static_cast<std::ptrdiff_t>(line1007));

        // The first flock goes after line 1005 in every case.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(Count(calls, "UnitDelete(" + birds[i] + ")"), 1u);
        for (std::size_t i = 3; i < 8; ++i)
            EXPECT_EQ(Count(calls, "UnitDelete(" + birds[i] + ")"), c.extraWait ? 1u : 0u) << c.line1006;
        for (std::size_t i = 8; i < 14; ++i)
            EXPECT_EQ(Count(calls, "UnitDelete(" + birds[i] + ")"), 0u) << "the last flock stays";
        if (c.extraWait) {
            ASSERT_FALSE(between.empty());
            EXPECT_EQ(between.front(), c.extraWait);
            EXPECT_TRUE(InOrder(between, {c.extraWait, "UnitDelete(" + birds[3] + ")", "UnitDelete(" + birds[7] + ")"}));
        } else {
            EXPECT_EQ(Count(between, "WaitSystemTime(*"), 0u) << c.line1006;
        }
    }
}

TEST(VanguardOp1Opening, ConversationWaitsOutOnlyWhatIsLeftOfEachLine)
{
    // Lines kept by the conversation: lady 1000 (3750 ms spent), warrior 1000
    // (2000), warrior 1002 (3000), seer 1000 (3000).
    struct Case {
        float lady, warrior1, warrior2, seer;
        std::vector<std::string> waits;
    };
    const Case cases[] = {
        {5.0f, 3.5f, 4.0f, 3.25f, {"3.75", "1.25", "2", "1.5", "3", "1", "2", "1", "0.25"}},
        {3.75f, 2.0f, 1.0f, 0.0f, {"3.75", "2", "3", "2", "1"}},
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(20, 1000, c.lady);
        m.b.SetLineLength(19, 1000, c.warrior1);
        m.b.SetLineLength(19, 1002, c.warrior2);
        m.b.SetLineLength(11, 1000, c.seer);
        m.Start();
        const Calls all = m.CallsFrom(0);
        const std::size_t from = Find(all, "CameraFollowPath(\"CP_INTRO_DIALOGUE_1_MARRYN\")");
        const std::size_t to = Find(all, "CinematicEnd(0, false)");
        ASSERT_NE(from, npos);
        ASSERT_NE(to, npos);
        const Calls talk(all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to));
        EXPECT_EQ(SystemWaits(talk), c.waits);
    }
}

TEST(VanguardOp1Opening, EndsWithTheOpeningUnitsMarchingAndEverySceneSoundStopped)
{
    Mission m;
    NameSounds(m, {1210, 1219, 1215, 1221, 2299});
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.6f)}, Value::U(m.Id("flight sound")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.25f)}, Value::U(m.Id("landing sound")));
    m.Start();
    const Calls calls = m.CallsFrom(0);
    const std::string flying = Made(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *");
    const std::string landed =
        Made(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *", Find(calls, "CameraMoveToCamWaypoint(*"));
    EXPECT_EQ(Count(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + flying +
                               ", WP_AIR_SHIP, (0.25, 0.25, 0.25), false, true)"),
              1u);
    EXPECT_EQ(Count(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + landed +
                               ", Skyship_Land, (0.25, 0.25, 0.25), false, true)"),
              1u);

    // The flight sounds fade as the screen goes black, before the cut.
    EXPECT_TRUE(InOrder(calls, {
                                   "DialoguePlayLine(10, 1010, true, 750, -1, -1, -1, true, -1, true)",
                                   "FadeScreen(0xFF000000, 2)",
                                   "SoundStopSound(flight sound, 1)",
                                   "SoundStopSound(sound 2299, 1)",
                                   "WaitGameTime(2)",
                                   "CameraMoveToCamWaypoint(\"CWP_OPEN_CIN_SHOT_1\", 0, true, true)",
                                   "UnitDelete(" + flying + ")",
                                   "FadeScreen(0x00000000, 2)",
                               }));
    EXPECT_TRUE(InOrder(calls, {
                                   "CinematicEnd(0, false)",
                                   "SoundStopSound(landing sound, 1)",
                                   "UnitDelete(Lady Marryn 0)",
                                   "UnitDelete(Bastion 0)",
                                   "UnitDelete(UNIT_OPEN_CIN_KAEL)",
                                   "UnitDelete(Amathor the Seer 0)",
                                   "UnitDelete(" + landed + ")",
                                   "UnitHideAll(false, 1, false)",
                                   "UnitHideAll(false, 2, false)",
                                   "GameCameraMoveToWaypoint(WP_GAME_CAMERA)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_1, WP_CHAMPION, true, false)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_2, WP_CHAMPION, true, false)",
                                   "UnitFaceWaypoint(UNIT_OPEN_CIN_3, WP_CHAMPION, true, false)",
                                   "SoundStopSound(sound 1210, 1)",
                                   "SoundStopSound(sound 1219, 1)",
                                   "SoundStopSound(sound 1215, 1)",
                                   "SoundStopSound(sound 1221, 1)",
                                   "ResetShroud()",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_1, WP_BARB_1, true, false, false, true)",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_2, WP_BARB_2, true, false, false, true)",
                                   "UnitMoveWaypoint(UNIT_OPEN_CIN_3, WP_BARB_3, true, false, false, true)",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                               }));
    // Waypoints are never ordered about as if they were units.
    EXPECT_EQ(Count(calls, "UnitMoveWaypoint(WP_*"), 0u);
}

// ---- The ettin soft cinematic -----------------------------------------------------

TEST(VanguardOp1EttinScene, ShowsTheEttinsAndItsEndPutsTheViewBack)
{
    Mission m;
    NameSounds(m, {1208, 1212});
    m.Start();
    m.b.Answer("CameraGetFarClipPlane", Value::F(180.5f));
    m.b.Answer("EnableCloth", Value::B(true));
    m.b.Answer("SetHyperTerrainMaxDistanceROAMLevelsScale", Value::F(0.625f));
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_TRIGGER_ETTINS", 8);
    const Calls calls = m.CallsFrom(mark);
    EXPECT_TRUE(InOrder(calls, {
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_TRIGGER_ETTINS, 30)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_1, 30)",
                                   "RevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_2, 30)",
                                   "CameraGetFarClipPlane()",
                                   "CameraSetFarClipPlane(100)",
                                   "DisableFogOfWar(false)",
                                   "SoundPlaySound(1208, 0.2, 1, -1, false)",
                                   "SoundPlaySound(1212, 0.2, 4, -1, false)",
                                   "EnableCloth(false)",
                                   "SetHyperTerrainMaxDistanceROAMLevelsScale(0, 0)",
                                   "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRIGGER_ETTINS, 30, true, false, true)",
                                   "CameraFollowPath(\"CP_Game_to_Ettins\", 2, 1)",
                                   "RegisterCountdownGameTimer(46, 7, -1)",
                                   "RegisterCountdownGameTimer(89, 3, -1)",
                                   "RegisterCountdownGameTimer(90, 8, -1)",
                                   "SoundStopSound(sound 1208, 10)",
                                   "SoundStopSound(sound 1212, 15)",
                                   "RegisterCountdownGameTimer(44, 10, -1)",
                                   "RegisterSoftCinematicDone(0)",
                                   "RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_1, 10)",
                                   "RegisterPlayerNearWaypoint(0, WP_ETTIN_STOP_2, 10)",
                               }));
    EXPECT_TRUE(m.b.FindPending(BSE_SOFT_CINEMATIC_DONE, 0u).has_value());

    // Timer 44 (10 s) arms timer 88 (2 s), which restores what was kept.
    const std::size_t end = m.Mark();
    m.b.Advance(12.0);
    const Calls after = m.CallsFrom(end);
    EXPECT_TRUE(InOrder(after, {"CinematicEndSoftCinematicMode()", "EnableCloth(true)", "CameraSetFarClipPlane(180.5)",
                                "SetHyperTerrainMaxDistanceROAMLevelsScale(0.625, 0)"}));
}

// ---- The crate bugbears ---------------------------------------------------------------

TEST(VanguardOp1CrateBugbears, ReleasedWithTheDifficultysOverrideSetAndBothCounted)
{
    struct Case {
        unsigned int difficulty;
        const char* set; // nullptr: no override set
    };
    const Case cases[] = {{1, "22"}, {0, "296"}, {2, "297"}, {7, nullptr}};
    // g_BugbearsCreated: the last word of the block's version-2 group.
    constexpr std::size_t kBugbearsCreatedAt = 685;

    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        Mission m(c.difficulty);
        m.Start();
        m.PlayerNear("WP_BUGBEAR_CAMP", 25);
        const std::uint32_t createdBefore = U32At(m.SavedBlock("before"), kBugbearsCreatedAt);
        const std::size_t mark = m.Mark();
        m.b.Advance(1.5); // timer 71
        const Calls calls = m.CallsFrom(mark);
        const std::string first = Made(calls, "UnitCreate(80, 1, *");
        const std::string second = Made(calls, "UnitCreate(79, 1, *");

        Calls expected = {"UnitCreate(80, 1, " + first + ", WP_CRATE_BUGBEAR_1, false, true)",
                          "UnitSetInvincible(" + first + ", true)", "UnitSetCanAttack(" + first + ", false)"};
        if (c.set)
            expected.push_back("UnitSetOverrideParameters(" + first + ", " + c.set + ")");
        for (const std::string& line :
             {"UnitCreate(79, 1, " + second + ", WP_CRATE_BUGBEAR_2, false, true)",
              "UnitSetInvincible(" + second + ", true)", "UnitSetCanAttack(" + second + ", false)"})
            expected.push_back(line);
        if (c.set)
            expected.push_back("UnitSetOverrideParameters(" + second + ", " + c.set + ")");
        for (const std::string& line :
             {std::string("DialogueCreateDialogueStream(*"), "RegisterUnitKilled(" + first + ")",
              "RegisterUnitKilled(" + second + ")", "RegisterUnitHasAttackOrder(" + first + ", true)",
              "RegisterUnitHasAttackOrder(" + second + ", true)",
              "UnitFollowScriptPath(" + first + ", \"UP_CRATE_BUGBEAR_2\", 71, false, false, -1)",
              "RegisterUnitFinishedScriptPath(" + first + ")", std::string("RegisterCountdownGameTimer(80, 2, -1)")})
            expected.push_back(line);
        EXPECT_TRUE(InOrder(calls, expected));
        if (!c.set) {
            EXPECT_EQ(Count(calls, "UnitSetOverrideParameters(*"), 0u);
        }

        EXPECT_EQ(U32At(m.SavedBlock("after"), kBugbearsCreatedAt), createdBefore + 2);
    }
}

// ---- The frost giant ----------------------------------------------------------------------

struct GiantRun {
    Calls calls;        // from the player's arrival at the giant on
    std::string giant;  // the giant as the cinematic left it
    std::string first;  // the giant first created
    std::string wolf1, wolf2;
};

// Plays to the frost giant's cinematic. `skips` answers the cinematic's
// questions whether it is being skipped, in turn (false once used up).
GiantRun PlayToFrostGiant(Mission& m, std::vector<bool> skips = {})
{
    m.Start();
    m.b.Advance(60.0); // the walk to the forest; the opening's idle timers run out
    m.DefeatForestEttins();
    auto answers = std::make_shared<std::vector<bool>>(std::move(skips));
    auto asked = std::make_shared<std::size_t>(0);
    m.b.SetBehaviour("CinematicIsCinematicBeingSkipped", [answers, asked](vhost::Call&) {
        const bool skipped = *asked < answers->size() && (*answers)[*asked];
        ++*asked;
        return Value::B(skipped);
    });
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_FROST_GIANT", 15);
    GiantRun run;
    run.calls = m.CallsFrom(mark);
    run.first = Made(run.calls, "UnitCreateWithScale(174, 2, *");
    const std::size_t last = FindLast(run.calls, "UnitCreateWithScale(174, *");
    run.giant = last == npos ? run.first : Args(run.calls[last]).at(2);
    run.wolf1 = Made(run.calls, "UnitCreateWithScale(301, 1, *");
    run.wolf2 = Made(run.calls, "UnitCreateWithScale(301, 1, *", Find(run.calls, "UnitCreateWithScale(301, 1, *") + 1);
    return run;
}

TEST(VanguardOp1FrostGiant, CinematicCreatesTheGiantAndSetsItAndTheWolvesOnThePlayer)
{
    Mission m;
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    const GiantRun r = PlayToFrostGiant(m);
    const std::string& g = r.giant;
    EXPECT_EQ(g, r.first) << "not skipped: the giant is not made again";
    EXPECT_TRUE(InOrder(r.calls, {
        "RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)",
        "CinematicEndSoftCinematicMode()",
        "CinematicFadeOutBeforeCinematic(0)",
        "GetVisibleTerrainLayer()",
        "SetTerrainLayerToAboveGround()",
        "DisableSilhouettes()",
        "UnitEnableGlobalUnitDamage(true)",
        "PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, true)",
        "DisableFogOfWar(false)",
        "EnableShroud(false)",
        "UnitCreateWithScale(174, 2, " + g + ", WP_FROST_GIANT_SPAWN_1, (0.9, 0.9, 0.9), false, true)",
        "UnitEnableEffectAttachments(" + g + ", false, 34)",
        "UnitSetGoldValue(" + g + ", 0)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitSetSpellEnergyPercent(" + g + ", 1)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitStandGround(" + g + ", false, false)",
        "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
        "UnitSetCanAttack(" + g + ", false)",
        "CinematicBegin(1, true)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_FROST_GIANT, 20, WP_END_CIN_ALLIANCE_2, true, false)",
        "CameraMoveToCamWaypoint(\"Watch_Guys_Freeze\", 3, 1, true, true)",
        "UnitCreateWithScale(301, 1, " + r.wolf1 + ", WP_WOLVES_SPAWN_1, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + r.wolf1 + ", 347)",
        "UnitSetGoldValue(" + r.wolf1 + ", 0)",
        "UnitSetCanAttack(" + r.wolf1 + ", false)",
        "RegisterUnitKilled(" + r.wolf1 + ")",
        "UnitCreateWithScale(301, 1, " + r.wolf2 + ", WP_WOLVES_SPAWN_2, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + r.wolf2 + ", 347)",
        "RegisterUnitKilled(" + r.wolf2 + ")",
        "UnitHide(" + g + ", true, false)",
        "UnitHide(" + g + ", false, false)",
        "CameraFollowPath(\"CP_Watch_Giant\")",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15, WP_UNITS_MOVE_FROST)",
        "UnitPlayAnimationOnce(" + g + ", 73, -1)",
        "UnitMoveWaypoint(" + g + ", WP_GIANT_MOVE_TO_THROW, true, false, false, true)",
        "UnitChangePlayer(" + g + ", 1)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 40, WP_FROST_GIANT, true, false)",
        "EnableSilhouettes()",
        "RegisterUnitKilled(" + g + ")",
        "UnitSetCanAttack(" + r.wolf1 + ", true)",
        "UnitSetCanAttack(" + r.wolf2 + ", true)",
        "UnitSetCanAttack(" + g + ", true)",
        "UnitSetPosition(" + r.wolf1 + ", WP_UNITS_MOVE_FROST)",
        "UnitSetPosition(" + r.wolf2 + ", WP_UNITS_MOVE_FROST)",
        "UnitAttackPlayerUnit(" + g + ", 0, false)",
        "UnitAttackPlayerUnit(" + r.wolf1 + ", 0, false)",
        "UnitAttackPlayerUnit(" + r.wolf2 + ", 0, false)",
        "MusicSetMusicPlayList(false, 8, 9, 7, 10, 11, 12, -1, -1, -1, -1)",
        "CinematicEnd(0, true)",
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "GameCameraScrollToWayPoint(WP_END_CIN_ALLIANCE_1, 0)",
        "RegisterNumOfKillsForUnit(" + g + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + r.wolf1 + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + r.wolf2 + ", 1, 4)",
        "SetVisibleTerrainLayer(1)",
        "CinematicFadeInAfterCinematic(0, true)",
        "RegisterUnitHitByWeaponType(" + g + ", 225)",
    }));
    EXPECT_EQ(Count(r.calls, "EffectKillAllEffectsOfType(*"), 0u);
    EXPECT_EQ(Count(r.calls, "UnitDelete(" + g + ")"), 0u);
    // Unlike the other launchers, the giant's arms no sound-restore timer.
    EXPECT_EQ(Count(r.calls, "RegisterCountdownGameTimer(1, *"), 0u);
    // The battle goes on; the giant's death is armed.
    EXPECT_FALSE(m.b.Ended());
    EXPECT_TRUE(m.b.FindPending(BSE_NUM_OF_KILLS_FOR_UNIT).has_value());
}

TEST(VanguardOp1FrostGiant, EachSkipQuestionDecidesItsOwnStep)
{
    // The cinematic asks three times: before the camera path (effects),
    // before moving the party, and before registering the giant.
    struct Case {
        std::vector<bool> skips;
        bool effectsCleared, partyMoved, giantMadeAgain;
    };
    const Case cases[] = {
        {{false, false, false}, false, true, false},
        {{true, true, true}, true, false, true},
        {{false, false, true}, false, true, true},
    };
    for (const Case& c : cases) {
        Mission m;
        const GiantRun r = PlayToFrostGiant(m, c.skips);
        const Calls& calls = r.calls;
        SCOPED_TRACE(testing::Message() << "skips " << c.skips[0] << c.skips[1] << c.skips[2]);
        EXPECT_EQ(Count(calls, "CinematicIsCinematicBeingSkipped()"), 3u);
        EXPECT_EQ(InOrder(calls, {"UnitHide(" + r.first + ", false, false)", "EffectKillAllEffectsOfType(944)",
                                  "EffectKillAllEffectsOfType(957)", "CameraFollowPath(\"CP_Watch_Giant\")"}),
                  c.effectsCleared);
        EXPECT_EQ(Count(calls, "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15, WP_UNITS_MOVE_FROST)"),
                  c.partyMoved ? 1u : 0u);
        if (c.giantMadeAgain) {
            const std::string& g = r.giant;
            EXPECT_NE(g, r.first);
            EXPECT_TRUE(InOrder(calls, {
                                           "EnableSilhouettes()",
                                           "UnitDelete(" + r.first + ")",
                                           "UnitCreateWithScale(174, 1, " + g +
                                               ", WP_END_CIN_ALLIANCE_1, (0.9, 0.9, 0.9), false, true)",
                                           "UnitSetGoldValue(" + g + ", 0)",
                                           "UnitSetOverrideParameters(" + g + ", 18)",
                                           "RegisterUnitKilled(" + g + ")",
                                           "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
                                           "UnitSetCanAttack(" + g + ", true)",
                                           "UnitAttackPlayerUnit(" + g + ", 0, false)",
                                           "RegisterNumOfKillsForUnit(" + g + ", 1, 4)",
                                           "RegisterUnitHitByWeaponType(" + g + ", 225)",
                                       }));
            // The new giant gets the difficulty's settings only (no first set 18).
            EXPECT_EQ(Count(calls, "UnitSetOverrideParameters(" + g + ", 18)"), 1u);
            EXPECT_EQ(Count(calls, "UnitSetSpellEnergyPercent(" + g + ", *"), 0u);
            EXPECT_EQ(Count(calls, "RegisterUnitKilled(" + r.first + ")"), 0u);
            EXPECT_EQ(Count(calls, "UnitAttackPlayerUnit(" + r.first + ", *"), 0u);
        } else {
            EXPECT_EQ(r.giant, r.first);
            EXPECT_EQ(Count(calls, "UnitDelete(" + r.first + ")"), 0u);
            EXPECT_EQ(Count(calls, "RegisterUnitKilled(" + r.first + ")"), 1u);
        }
    }
}

TEST(VanguardOp1FrostGiant, DifficultyGivesTheGiantItsHealthAndSetsAndTheWolvesTheirs)
{
    struct Case {
        unsigned int difficulty;
        bool skipped;
        std::vector<std::string> giant; // right after the giant's creation, in order ("@" is the giant)
        const char* wolfSet;
    };
    const std::vector<std::string> hard = {"UnitGetMaxHealth(174)", "UnitSetMaxHealth(@, 1250)",
                                           "UnitSetHealth(@, 100)", "UnitSetOverrideParameters(@, 19)"};
    const Case cases[] = {
        {1, false, {"UnitSetHealth(@, 33)", "UnitSetOverrideParameters(@, 20)"}, "345"},
        {0, false, {"UnitSetOverrideParameters(@, 18)"}, "347"},
        {2, false, hard, "346"},
        {2, true, hard, "346"}, // the giant made again gets the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << (c.skipped ? " skipped" : ""));
        Mission m(c.difficulty);
        m.b.AnswerFor("UnitGetMaxHealth", {Value::U(174)}, Value::U(1000));
        const GiantRun r = PlayToFrostGiant(m, std::vector<bool>(3, c.skipped));
        const std::string& g = r.giant;
        Calls expected = {c.skipped ? "UnitCreateWithScale(174, 1, " + g + ", *"
                                    : "UnitSetSpellEnergyPercent(" + g + ", 1)"};
        for (std::string line : c.giant) {
            const std::size_t at = line.find('@');
            expected.push_back(at == npos ? line : line.replace(at, 1, g));
        }
        expected.push_back(c.skipped ? "RegisterUnitKilled(" + g + ")" : "UnitStandGround(" + g + ", false, false)");
        EXPECT_TRUE(InOrder(r.calls, expected));
        for (const std::string& wolf : {r.wolf1, r.wolf2})
            EXPECT_EQ(Count(r.calls, "UnitSetOverrideParameters(" + wolf + ", " + c.wolfSet + ")"), 1u);
        if (c.difficulty != 2) {
            EXPECT_EQ(Count(r.calls, "UnitSetMaxHealth(*"), 0u);
        }
        if (c.difficulty != 1) {
            EXPECT_EQ(Count(r.calls, "UnitSetHealth(" + g + ", 33)"), 0u);
        }
    }
}

// ---- The cube attack ------------------------------------------------------------------------

TEST(VanguardOp1CubeAttack, BugbearIsLoosedOnTheCubeWhichThenHuntsThePlayer)
{
    Mission m;
    NameSounds(m, {2005, 1209, 2114, 613});
    m.b.Answer("GetVisibleTerrainLayer", Value::I(0));
    m.Start();
    const std::size_t met = m.Mark();
    m.PlayerNear("WP_WIZ_SPAWN_2", 40); // the wizard guide appears
    const std::string guide = Made(m.CallsFrom(met), "UnitCreate(40, 2, *");
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_BOSS_TRIGGER", 15);
    const Calls calls = m.CallsFrom(mark);
    EXPECT_TRUE(InOrder(calls, {
                                   "CinematicFadeOutBeforeCinematic(1)",
                                   "UnitSetInvincible(BUGBEAR_UNIT, true)",
                                   "UnitHideAll(true, 0, false)",
                                   "GetVisibleTerrainLayer()",
                                   "SetTerrainLayerToBelowGround()",
                                   "CinematicPrepareSound(*",
                                   "CameraEnable()",
                                   "MusicPlayMusic(4, 1, 0.75, 2, false, 0)",
                                   "SoundPlaySound(2005, 0.5, 7, -1, false)",
                                   "SoundPlaySound(1209, 0.9, 8, -1, false)",
                                   "CameraFollowPath(\"CP_CUBE_ATTACK\")",
                                   "CinematicBegin(1, true)",
                                   "UnitEnableGlobalUnitDamage(true)",
                                   "UnitChangePlayer(BUGBEAR_UNIT, 2)",
                                   "UnitSetGoldValue(BUGBEAR_UNIT, 0)",
                                   "UnitAttackUnit(BUGBEAR_UNIT, UNIT_CUBE, false)",
                                   "UnitAttackUnit(UNIT_CUBE, BUGBEAR_UNIT, false)",
                                   "SoundPlaySoundAtWaypoint(2114, WP_BUGBEAR_LOOK, 1, 0, -1, false)",
                                   "UnitSetCanAttack(UNIT_CUBE, true)",
                                   "SoundPlaySoundAtWaypoint(613, WP_BUGBEAR_LOOK, 0.9, 0, 1, false)",
                                   "SoundStopSound(sound 613, 0.5)",
                                   "CinematicEnd(1, true)",
                                   "SoundStopSound(sound 2114, 1)",
                                   "UnitPlayAnimationOnce(UNIT_CUBE, 82, 0)",
                                   "UnitSetInvincible(BUGBEAR_UNIT, false)",
                                   "UnitKillCritical(BUGBEAR_UNIT)",
                                   "GameCameraMoveToUnit(" + guide + ")",
                                   "SoundStopSound(sound 2005, 10)",
                                   "SoundStopSound(sound 1209, 10)",
                                   "MusicSetMusicPlayList(false, 4, 5, 15, 12, 11, -1, -1, -1, -1, -1)",
                                   "UnitAttackPlayerUnit(UNIT_CUBE, 0, false)",
                                   "SetVisibleTerrainLayer(0)",
                                   "UnitHideAll(false, 0, false)",
                                   "CinematicFadeInAfterCinematic(1, true)",
                                   "RegisterCountdownGameTimer(1, 1.1, -1)",
                               }));
}

TEST(VanguardOp1CubeAttack, ASkippedCubeAttackMakesTheSameCalls)
{
    Calls runs[2];
    for (int skipped = 0; skipped < 2; ++skipped) {
        Mission m;
        m.b.Answer("CinematicIsCinematicBeingSkipped", Value::B(skipped != 0));
        m.Start();
        m.PlayerNear("WP_WIZ_SPAWN_2", 40);
        const std::size_t mark = m.Mark();
        m.PlayerNear("WP_BOSS_TRIGGER", 15);
        runs[skipped] = m.CallsFrom(mark);
    }
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(VanguardOp1CubeAttack, WithTheWizardGuideNeverMetTheCameraIsNotSentToANonUnit)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_BOSS_TRIGGER", 15);
    const Calls calls = m.CallsFrom(mark);
    ASSERT_NE(Find(calls, "UnitKillCritical(BUGBEAR_UNIT)"), npos);
    EXPECT_EQ(Count(calls, "GameCameraMoveToUnit(*"), 0u);
    // The cinematic still runs to its end.
    EXPECT_TRUE(InOrder(calls, {"UnitKillCritical(BUGBEAR_UNIT)", "UnitAttackPlayerUnit(UNIT_CUBE, 0, false)",
                                "UnitHideAll(false, 0, false)", "CinematicFadeInAfterCinematic(1, true)"}));
}

// ---- The ending -----------------------------------------------------------------------------

struct EndingRun {
    Calls calls; // from the giant's death on
    GiantRun giant;
};

EndingRun PlayToTheEnd(Mission& m)
{
    EndingRun run;
    run.giant = PlayToFrostGiant(m);
    const std::size_t mark = m.Mark();
    m.Kill(run.giant.giant);
    run.calls = m.CallsFrom(mark);
    return run;
}

TEST(VanguardOp1Ending, VictoryPlaysTheEndingBetweenTheFadeAndTheEnd)
{
    Mission m;
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    m.b.Answer("CameraGetFarClipPlane", Value::F(222.5f));
    const EndingRun r = PlayToTheEnd(m);
    const Calls& calls = r.calls;
    const std::string scenery = Made(calls, "UnitCreate(174, 2, *");
    EXPECT_NE(scenery, r.giant.giant);
    EXPECT_TRUE(InOrder(calls, {
        "MissionObjectiveMarkAsComplete(0, false)",
        "CinematicFadeOutBeforeCinematic(1)",
        "CameraGetFarClipPlane()",
        "CameraSetFarClipPlane(75)",
        "EffectKillAllEffectsOfType(944)",
        "EffectKillAllEffectsOfType(957)",
        "BuildingDeleteAll(0)",
        "SetTerrainLayerToAboveGround()",
        "CinematicPrepareSound(*",
        "MusicPlayMusic(30, 1, 1, 1, false, 0)",
        "UnitDelete(" + r.giant.wolf1 + ")",
        "UnitDelete(" + r.giant.wolf2 + ")",
        "UnitDelete(" + r.giant.giant + ")",
        "KillAllUnitsForPlayer(1)",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40, WP_BEHIND_BARRICADE_ETTIN)",
        "UnitCreate(174, 2, " + scenery + ", DEAD_FROST_GIANT_SPAWN, false, true)",
        "UnitSetGoldValue(" + scenery + ", 0)",
        "UnitFaceWaypoint(" + scenery + ", DEAD_FG_LOOK_AT, false, false)",
        "CameraMoveToCamWaypoint(\"Giant_Slowmo_Death\", 0, true, true)",
        "UnitKill(" + scenery + ")",
        "CinematicBegin(1, true)",
        "MusicStopMusic(2)",
        "FadeScreen(0xFF000000, 1)",
        "DeleteAllUnits()",
        "GetVisibleTerrainLayer()",
        "WeatherSetMaxHumidity(100, 1)",
        "WeatherSetHumidity(100, 1)",
        "SetSunLight(175, 100, 80, 1)",
        "SetAmbientLight(110, 90, 95, 1)",
        "SetFillLight(60, 60, 60, 1)",
        "MusicPlayMusic(7, 2, 0.75, 1, false, 63.5)",
        "MusicLockTheme()",
        "FadeScreen(0x00000000, 1)",
        "CameraFollowPath(\"CP_END_CINEMATIC\")",
        "CameraSetFarClipPlane(50)",
        "CameraSetFarClipPlane(100)",
        "CameraFollowPath(\"Ending_Entering_Cave\")",
        "FadeScreen(0xFF000000, 2)",
        "MusicUnlockTheme()",
        "CinematicEnd(1, true)",
        "CameraSetFarClipPlane(222.5)",
        "ZerthFallEnableZerthReplenish(false)",
        "EnableAIManager(false)",
        "CinematicFadeInAfterCinematicWithoutWait(0, true)",
        "EndGame(true, 7)",
    }));
    // The far clip plane in force on entry is the one left at the end.
    const std::size_t lastClip = FindLast(calls, "CameraSetFarClipPlane(*");
    ASSERT_NE(lastClip, npos);
    EXPECT_EQ(calls[lastClip], "CameraSetFarClipPlane(222.5)");
    EXPECT_EQ(Count(calls, "CinematicIsCinematicBeingSkipped()"), 0u);
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_TRUE(m.b.Anomalies().empty()) << ::testing::PrintToString(m.b.Anomalies());
}

TEST(VanguardOp1Ending, TheCastIsDeletedAtTheCloseButTheRangerStays)
{
    Mission m;
    const EndingRun r = PlayToTheEnd(m);
    const Calls& calls = r.calls;
    const std::string lady = Made(calls, "UnitCreate(182, 0, *");
    const std::string seer = Made(calls, "UnitCreate(246, 0, *");
    const std::string warrior = Made(calls, "UnitCreate(185, 0, *");
    const std::string knight = Made(calls, "UnitCreate(247, 0, *");
    const std::string ranger = Made(calls, "UnitCreate(146, 0, *");
    EXPECT_TRUE(InOrder(calls, {
                                   "UnitCreate(182, 0, " + lady + ", WP_END_CINE_MARRYN_SPAWN, false, true)",
                                   "UnitCreate(246, 0, " + seer + ", WP_END_CINE_SEER_TARGET_1, false, true)",
                                   "UnitCreate(185, 0, " + warrior + ", WP_END_CINE_KAEL_SPAWN, false, true)",
                                   "UnitCreate(247, 0, " + knight + ", WP_END_CINE_BASTION_SPAWN, false, true)",
                                   "DialoguePlayLine(19, 1004, true, 750, " + warrior + ", 76, 0, true, -1, true)",
                                   "DialoguePlayLine(14, 1002, false, 0, -1, -1, -1, true, -1, true)",
                                   "UnitCreate(146, 0, " + ranger + ", WP_END_CINE_RANGER_TARGET, false, true)",
                                   "DialoguePlayLine(23, 1000, true, 1250, " + ranger + ", 76, 0, true, -1, true)",
                                   "DialoguePlayLine(20, 1010, true, 500, -1, -1, -1, true, -1, true)",
                                   "CinematicEnd(1, true)",
                                   "UnitDelete(" + lady + ")",
                                   "UnitDelete(" + seer + ")",
                                   "UnitDelete(" + warrior + ")",
                                   "UnitDelete(" + knight + ")",
                                   "EndGame(true, 7)",
                               }));
    EXPECT_EQ(Count(calls, "UnitDelete(" + ranger + ")"), 0u);
}

TEST(VanguardOp1Ending, KeptLinesAreWaitedOutOnlyBeyondTheTimeAlreadySpent)
{
    // The four lines the ending starts without waiting: knight 1002 (3000 ms
    // spent), seer 1004 (2000), lady 1008 (2000), seer 1006 (4000).
    struct Case {
        float knight, seer1, lady, seer2;
        std::vector<std::string> waits;
    };
    const Case cases[] = {
        {4.5f, 3.0f, 2.5f, 5.0f, {"2", "1", "1.5", "2.2", "1", "1", "1", "0.5", "4", "1"}},
        {3.0f, 2.0f, 2.0f, 4.0f, {"2", "1", "2.2", "1", "1", "4"}},
        {0.5f, 0.0f, 1.0f, 0.25f, {"2", "1", "2.2", "1", "1", "4"}},
    };
    for (const Case& c : cases) {
        Mission m;
        m.b.SetLineLength(14, 1002, c.knight);
        m.b.SetLineLength(11, 1004, c.seer1);
        m.b.SetLineLength(20, 1008, c.lady);
        m.b.SetLineLength(11, 1006, c.seer2);
        const EndingRun r = PlayToTheEnd(m);
        EXPECT_EQ(SystemWaits(r.calls), c.waits);
        EXPECT_TRUE(m.b.Won());
    }
}

// ---- Whole cinematics, call for call ------------------------------------------------------

// A bird leaving the village along a script path: its two calls.
void AddBird(Calls& out, const std::string& bird, const char* path)
{
    out.push_back("UnitCreate(12, 2, " + bird + ", WP_VILLAGE, false, true)");
    out.push_back("UnitFollowScriptPath(" + bird + ", \"" + path + "\", 70, true, false, -1)");
}

TEST(VanguardOp1Opening, PlaysEveryShotCallForCall)
{
    Mission m;
    NameSounds(m, {2299, 1210, 1219, 1215, 1221});
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.6f)}, Value::U(m.Id("flight sound")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(2331), Value::F(0.25f)}, Value::U(m.Id("landing sound")));
    // Narration of 15.5 s in all; line 1006 outlasts the 6 s its flock flies.
    m.b.SetLineLength(10, 1000, 2.0f);
    m.b.SetLineLength(10, 1005, 2.0f);
    m.b.SetLineLength(10, 1006, 7.0f);
    m.b.SetLineLength(10, 1007, 2.0f);
    m.b.SetLineLength(10, 1010, 2.5f);
    // The kept lines of the talk: 4 s (0.25 s left after 3.75), 2 s (none
    // left after 2), 3.5 s (0.5 left after 3), 3 s (none left after 3).
    m.b.SetLineLength(20, 1000, 4.0f);
    m.b.SetLineLength(19, 1000, 2.0f);
    m.b.SetLineLength(19, 1002, 3.5f);
    m.b.SetLineLength(11, 1000, 3.0f);
    m.b.Setup();
    const std::size_t mark = m.Mark();
    m.b.RunNextTimer();
    const Calls calls = m.CallsFrom(mark);

    const std::string ship = Made(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *");
    const std::string landed =
        Made(calls, "UnitCreateAtExactWaypointLocationWithScale(28, 0, *", Find(calls, "CameraMoveToCamWaypoint(*"));
    const std::vector<std::string> birds = AllMade(calls, "UnitCreate(12, 2, *");
    ASSERT_EQ(birds.size(), 14u);

    const std::string narrator = ", true, 750, -1, -1, -1, true, -1, true)";
    Calls expected = {
        "CinematicFadeOutBeforeCinematic(1)",
        // Preparation.
        "UnitHideAll(true, 1, false)",
        "UnitHideAll(true, 2, false)",
        "CinematicPrepareSound(*",
        "CameraEnable()",
        "GetObjectID(\"Lady Marryn 0\")",
        "GetObjectID(\"Bastion 0\")",
        "GetObjectID(\"UNIT_OPEN_CIN_KAEL\")",
        "GetObjectID(\"Amathor the Seer 0\")",
        "UnitFaceUnit(UNIT_OPEN_CIN_KAEL, Lady Marryn 0, false, true)",
        "GetObjectID(\"UNIT_OPEN_CIN_1\")",
        "GetObjectID(\"UNIT_OPEN_CIN_2\")",
        "GetObjectID(\"UNIT_OPEN_CIN_3\")",
        "UnitPlayAnimation(UNIT_OPEN_CIN_1, 30, -1, false)",
        "UnitPlayAnimation(UNIT_OPEN_CIN_2, 30, -1, false)",
        "UnitPlayAnimation(UNIT_OPEN_CIN_3, 30, -1, false)",
        "MusicPlayMusic(9, 1, 1, 3, false, 0)",
        "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + ship + ", WP_AIR_SHIP, (0.25, 0.25, 0.25), false, true)",
        "UnitSetCanAttack(" + ship + ", false)",
        "UnitForceModelToValidHeight(" + ship + ", false)",
        "UnitFaceWaypoint(" + ship + ", WP_TRIGGER_ETTINS, false, true)",
        "UnitPlayAnimation(" + ship + ", 71, 0, false)",
        "UnitSetNonInteractable(" + ship + ", true)",
        "DialogueGetDialogueLineLengthInSeconds(10, 1000)",
        "DialogueGetDialogueLineLengthInSeconds(10, 1005)",
        "DialogueGetDialogueLineLengthInSeconds(10, 1006)",
        "DialogueGetDialogueLineLengthInSeconds(10, 1007)",
        "DialogueGetDialogueLineLengthInSeconds(10, 1010)",
        "CameraFollowPath(\"Watch_Flying_Ship\", 34)",
        "SoundPlaySound(2331, 0.6, 0.5, -1, false)",
        "SoundPlaySound(2299, 0.9, 0.5, -1, false)",
        "CinematicBegin(1, true)",
        // Shot 1, the flight.
        "DialoguePlayLine(10, 1000" + narrator,
    };
    AddBird(expected, birds[0], "Bird3");
    AddBird(expected, birds[1], "Bird4");
    AddBird(expected, birds[2], "Bird5");
    for (const std::string& line : {std::string("WaitGameTime(0.1)"), "DialoguePlayLine(10, 1005" + narrator,
                                    "UnitDelete(" + birds[0] + ")", "UnitDelete(" + birds[1] + ")",
                                    "UnitDelete(" + birds[2] + ")",
                                    std::string("DialoguePlayLine(10, 1006, false, 0, -1, -1, -1, true, -1, true)"),
                                    std::string("WaitSystemTime(2.2, false, 0)")})
        expected.push_back(line);
    const char* flock[5] = {"Bird1", "Bird2", "Bird3", "Bird4", "Bird5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (i > 0)
            expected.push_back("WaitSystemTime(1, false, 0)");
        AddBird(expected, birds[3 + i], flock[i]);
    }
    expected.push_back("WaitSystemTime(1, false, 0)"); // 7000 ms beyond 6000
    for (std::size_t i = 3; i < 8; ++i)
        expected.push_back("UnitDelete(" + birds[i] + ")");
    expected.push_back("WaitGameTime(0.75)");
    expected.push_back("DialoguePlayLine(10, 1007" + narrator);
    AddBird(expected, birds[8], "Bird1");
    AddBird(expected, birds[9], "Bird3");
    expected.push_back("WaitGameTime(0.25)");
    AddBird(expected, birds[10], "Bird5");
    AddBird(expected, birds[11], "Bird2");
    expected.push_back("WaitGameTime(0.1)");
    AddBird(expected, birds[12], "Bird3");
    expected.push_back("WaitGameTime(0.1)");
    AddBird(expected, birds[13], "Bird4");
    expected.push_back("WaitGameTime(0.3)");
    const Calls rest = {
        "DialoguePlayLine(10, 1010" + narrator,
        "FadeScreen(0xFF000000, 2)",
        "SoundStopSound(flight sound, 1)",
        "SoundStopSound(sound 2299, 1)",
        "WaitGameTime(2)",
        // Shot 2, the landing.
        "CameraMoveToCamWaypoint(\"CWP_OPEN_CIN_SHOT_1\", 0, true, true)",
        "SoundPlaySound(1210, 0.4, 1, -1, false)",
        "SoundPlaySound(1219, 0.3, 1, -1, false)",
        "SoundPlaySound(1215, 0.4, 1, -1, false)",
        "SoundPlaySound(1221, 0.6, 1, -1, false)",
        "UnitDelete(" + ship + ")",
        "UnitFaceUnit(UNIT_OPEN_CIN_KAEL, Bastion 0, true, true)",
        "UnitCreateAtExactWaypointLocationWithScale(28, 0, " + landed + ", Skyship_Land, (0.25, 0.25, 0.25), false, true)",
        "UnitFaceWaypoint(" + landed + ", WP_PIXIES, true, false)",
        "UnitForceModelToValidHeight(" + landed + ", false)",
        "SoundPlaySound(2331, 0.25, 1, -1, false)",
        "WaitGameTime(0.75)",
        "FadeScreen(0x00000000, 2)",
        "WaitGameTime(0.5)",
        // Shot 3.
        "CameraFollowPath(\"CP_INTRO_DIALOGUE_1_MARRYN\")",
        "UnitMoveWaypoint(Lady Marryn 0, WP_INTRO_MARRYN_TARGET, true, true, false, true)",
        "UnitFaceUnit(Lady Marryn 0, Amathor the Seer 0, true, true)",
        "WaitGameTime(1.5)",
        "DialoguePlayLine(20, 1000, false, 0, -1, -1, -1, true, -1, true)",
        "WaitSystemTime(3.75, false, 0)",
        "UnitPlayAnimationOnce(Lady Marryn 0, 76, 4)",
        "WaitSystemTime(0.25, false, 0)",
        "WaitGameTime(0.5)",
        // Shot 4.
        "CameraMoveToCamWaypoint(\"CWP_INTRO_DIALOGUE_KAEL\", 0, true, true)",
        "WaitGameTime(0.33)",
        "DialoguePlayLine(19, 1000, false, 0, UNIT_OPEN_CIN_KAEL, 76, 5, true, -1, true)",
        "WaitSystemTime(2, false, 0)",
        "WaitGameTime(0.3)",
        // Shot 5.
        "CameraFollowPath(\"CP_INTRO_DIALOGUE_2_KAEL\")",
        "WaitGameTime(3)",
        "UnitFaceUnit(UNIT_OPEN_CIN_KAEL, Lady Marryn 0, true, true)",
        "DialoguePlayLine(19, 1002, false, 0, UNIT_OPEN_CIN_KAEL, 76, 0, true, -1, true)",
        "WaitSystemTime(3, false, 0)",
        "UnitFaceWaypoint(Amathor the Seer 0, WP_VILLAGE_PATROL_2, true, true)",
        "WaitSystemTime(0.5, false, 0)",
        "WaitGameTime(0.25)",
        // Shot 6.
        "CameraFollowPath(\"CP_INTRO_DIALOGUE_3_AMATHOR\")",
        "UnitFaceUnit(Amathor the Seer 0, Lady Marryn 0, true, false)",
        "DialoguePlayLine(11, 1000, false, 0, Amathor the Seer 0, 76, 2, true, -1, true)",
        "WaitSystemTime(2, false, 0)",
        "WaitSystemTime(1, false, 0)",
        "UnitPlayAnimationOnce(Amathor the Seer 0, 76, 2)",
        "WaitGameTime(0.35)",
        // Shot 7.
        "UnitFaceWaypoint(Bastion 0, WP_CHAMPION, true, true)",
        "CameraFollowPath(\"CP_INTRO_DIALOGUE_4_BASTION\")",
        "WaitGameTime(0.15)",
        "DialoguePlayLine(14, 1000, true, 100, Bastion 0, 76, 1, true, -1, true)",
        // Shot 8.
        "CameraFollowPath(\"CP_INTRO_DIALOGUE_6_ZOOM_OUT\")",
        "UnitFaceWaypoint(Lady Marryn 0, WP_VILLAGE_PATROL_2, true, true)",
        "UnitFaceWaypoint(UNIT_OPEN_CIN_KAEL, WP_BARBARIAN_RUN_TO, true, true)",
        "WaitGameTime(0.15)",
        "UnitFaceWaypoint(Amathor the Seer 0, WP_BARBARIAN_RUN_TO, *",
        "WaitGameTime(0.1)",
        "MusicPlayMusic(12, 1, 0.7, 2, false, 0)",
        "DialoguePlayLine(20, 1002, true, 250, Lady Marryn 0, 76, 7, true, -1, true)",
        "WaitGameTime(1)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_CHAMPION, 15, WP_VILLAGE_PATROL_2, true, false)",
        "WaitGameTime(2)",
        // The end.
        "MusicSetMusicPlayList(false, 12, 7, 8, 9, 10, -1, -1, -1, -1, -1)",
        "CinematicEnd(0, false)",
        "SoundStopSound(landing sound, 1)",
        "UnitDelete(Lady Marryn 0)",
        "UnitDelete(Bastion 0)",
        "UnitDelete(UNIT_OPEN_CIN_KAEL)",
        "UnitDelete(Amathor the Seer 0)",
        "UnitDelete(" + landed + ")",
        "UnitHideAll(false, 1, false)",
        "UnitHideAll(false, 2, false)",
        "GameCameraMoveToWaypoint(WP_GAME_CAMERA)",
        "RevealFogOfWarToPlayerAtWaypoint(0, WP_GAME_CAMERA, 30)",
        "UnitFaceWaypoint(UNIT_OPEN_CIN_1, WP_CHAMPION, true, false)",
        "UnitFaceWaypoint(UNIT_OPEN_CIN_2, WP_CHAMPION, true, false)",
        "UnitFaceWaypoint(UNIT_OPEN_CIN_3, WP_CHAMPION, true, false)",
        "SoundStopSound(sound 1210, 1)",
        "SoundStopSound(sound 1219, 1)",
        "SoundStopSound(sound 1215, 1)",
        "SoundStopSound(sound 1221, 1)",
        "ResetShroud()",
        "UnitMoveWaypoint(UNIT_OPEN_CIN_1, WP_BARB_1, true, false, false, true)",
        "UnitMoveWaypoint(UNIT_OPEN_CIN_2, WP_BARB_2, true, false, false, true)",
        "UnitMoveWaypoint(UNIT_OPEN_CIN_3, WP_BARB_3, true, false, false, true)",
        // Back in the launcher.
        "RegisterCountdownGameTimer(1, 1.1, -1)",
        "GameCameraScrollToWayPoint(WP_GAME_CAMERA, 0)",
        "RegisterCountdownGameTimer(22, 30, -1)",
        "RegisterCountdownGameTimer(23, 40, -1)",
        "CinematicFadeInAfterCinematicWithoutWait(2, false)",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_TRUE(Exactly(calls, 0, expected));
}

TEST(VanguardOp1FrostGiant, CinematicMakesEveryCallInTurn)
{
    Mission m;
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1211)}, Value::U(m.Id("sound 1211")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1213)}, Value::U(m.Id("sound 1213")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1225)}, Value::U(m.Id("sound 1225")));
    const GiantRun r = PlayToFrostGiant(m);
    const std::string& g = r.giant;
    const std::string& w1 = r.wolf1;
    const std::string& w2 = r.wolf2;
    const Calls expected = {
        "RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)",
        "CinematicEndSoftCinematicMode()",
        "CinematicFadeOutBeforeCinematic(0)",
        "GetVisibleTerrainLayer()",
        "SetTerrainLayerToAboveGround()",
        "DisableSilhouettes()",
        "UnitEnableGlobalUnitDamage(true)",
        "PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, true)",
        "DisableFogOfWar(false)",
        "EnableShroud(false)",
        "UnitCreateWithScale(174, 2, " + g + ", WP_FROST_GIANT_SPAWN_1, (0.9, 0.9, 0.9), false, true)",
        "UnitEnableEffectAttachments(" + g + ", false, 34)",
        "UnitSetGoldValue(" + g + ", 0)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitSetSpellEnergyPercent(" + g + ", 1)",
        "UnitSetOverrideParameters(" + g + ", 18)",
        "UnitStandGround(" + g + ", false, false)",
        "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
        "UnitSetCanAttack(" + g + ", false)",
        "CameraEnable()",
        "MusicPlayMusic(27, 1, 0.75, 2, false, 0)",
        "SoundPlaySound(1211, 0.6, 20, -1, false)",
        "SoundPlaySound(1213, 0.3, 1, -1, false)",
        "SoundPlaySound(1225, 0.4, 12, -1, false)",
        "CinematicBegin(1, true)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_FROST_GIANT, 20, WP_END_CIN_ALLIANCE_2, true, false)",
        "CameraMoveToCamWaypoint(\"Watch_Guys_Freeze\", 3, 1, true, true)",
        "SoundPlaySound(1256, 0.4, 0, -1, false)",
        "WaitGameTime(3)",
        "SoundPlaySound(1258, 0.3, 0, -1, false)",
        "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 30)",
        "WaitGameTime(0.25)",
        "UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_END_CIN_BASTION, 15, WP_FROST_GIANT_SPAWN_1, true)",
        "UnitFaceWaypoint(" + g + ", WP_WOLVES_GO, false, false)",
        "UnitBattleGearGiveBattleGear(" + g + ", 179)",
        "UnitBattleGearActivate(" + g + ", 179, false, false)",
        "WaitGameTime(1.5)",
        "SoundPlaySound(1713, 0.8, 0, -1, false)",
        "WaitGameTime(1.5)",
        "UnitCreateWithScale(301, 1, " + w1 + ", WP_WOLVES_SPAWN_1, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + w1 + ", 347)",
        "UnitSetGoldValue(" + w1 + ", 0)",
        "UnitSetCanAttack(" + w1 + ", false)",
        "RegisterUnitKilled(" + w1 + ")",
        "UnitCreateWithScale(301, 1, " + w2 + ", WP_WOLVES_SPAWN_2, (1, 1, 1), false, true)",
        "UnitSetOverrideParameters(" + w2 + ", 347)",
        "UnitSetGoldValue(" + w2 + ", 0)",
        "UnitSetCanAttack(" + w2 + ", false)",
        "RegisterUnitKilled(" + w2 + ")",
        "UnitHide(" + g + ", true, false)",
        "UnitFaceWaypoint(" + w1 + ", WOLF_LOOK_1, false, false)",
        "UnitFaceWaypoint(" + w2 + ", WP_END_CIN_ALLIANCE_4, false, false)",
        "UnitBattleGearActivate(" + w1 + ", 180, false, false)",
        "UnitBattleGearActivate(" + w2 + ", 180, false, false)",
        "UnitBattleGearActivate(" + w1 + ", 180, true, false)",
        "UnitBattleGearActivate(" + w2 + ", 180, true, false)",
        "UnitBattleGearActivate(" + w1 + ", 180, true, false)",
        "UnitBattleGearActivate(" + w2 + ", 180, true, false)",
        "SoundPlaySound(2295, 0.7, 0, -1, false)",
        "WaitGameTime(1.2)",
        "SoundPlaySound(2295, 0.4, 0, -1, false)",
        "UnitHide(" + g + ", false, false)",
        "UnitFaceWaypoint(" + g + ", WP_GIANT_RETREAT, false, false)",
        "WaitGameTime(1.2)",
        "CinematicIsCinematicBeingSkipped()",
        "CameraFollowPath(\"CP_Watch_Giant\")",
        "SoundPlaySoundAtWaypoint(1130, WP_FROST_GIANT, -1, 0, -1, false)",
        "WaitGameTime(3)",
        "CinematicIsCinematicBeingSkipped()",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15, WP_UNITS_MOVE_FROST)",
        "UnitPlayAnimationOnce(" + g + ", 73, -1)",
        "WaitSystemTime(3.25, false, 0)",
        "MusicPlayMusic(8, 2, 0.75, 2, true, 0)",
        "MusicLockTheme()",
        "UnitMoveWaypoint(" + g + ", WP_GIANT_MOVE_TO_THROW, true, false, false, true)",
        "WaitGameTime(3.5)",
        "UnitChangePlayer(" + g + ", 1)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 40, WP_FROST_GIANT, true, false)",
        "EnableSilhouettes()",
        "CinematicIsCinematicBeingSkipped()",
        "RegisterUnitKilled(" + g + ")",
        "UnitSetCanAttack(" + w1 + ", true)",
        "UnitSetCanAttack(" + w2 + ", true)",
        "UnitSetCanAttack(" + g + ", true)",
        "UnitSetPosition(" + w1 + ", WP_UNITS_MOVE_FROST)",
        "UnitSetPosition(" + w2 + ", WP_UNITS_MOVE_FROST)",
        "SoundStopSound(sound 1211, 7)",
        "SoundStopSound(sound 1213, 15)",
        "SoundStopSound(sound 1225, 15)",
        "UnitAttackPlayerUnit(" + g + ", 0, false)",
        "UnitAttackPlayerUnit(" + w1 + ", 0, false)",
        "UnitAttackPlayerUnit(" + w2 + ", 0, false)",
        "MusicSetMusicPlayList(false, 8, 9, 7, 10, 11, 12, -1, -1, -1, -1)",
        "CinematicEnd(0, true)",
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "GameCameraScrollToWayPoint(WP_END_CIN_ALLIANCE_1, 0)",
        "RegisterNumOfKillsForUnit(" + g + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + w1 + ", 1, 4)",
        "RegisterNumOfKillsForUnit(" + w2 + ", 1, 4)",
        "SetVisibleTerrainLayer(1)",
        "CinematicFadeInAfterCinematic(0, true)",
    };
    EXPECT_TRUE(Exactly(r.calls, Find(r.calls, expected.front()), expected));
}

TEST(VanguardOp1CubeAttack, CinematicMakesEveryCallInTurn)
{
    Mission m;
    NameSounds(m, {2005, 1209, 2114, 613});
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    m.Start();
    const std::size_t met = m.Mark();
    m.PlayerNear("WP_WIZ_SPAWN_2", 40);
    const std::string guide = Made(m.CallsFrom(met), "UnitCreate(40, 2, *");
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_BOSS_TRIGGER", 15);
    const Calls calls = m.CallsFrom(mark);
    const Calls expected = {
        "CinematicFadeOutBeforeCinematic(1)",
        "UnitSetInvincible(BUGBEAR_UNIT, true)",
        "UnitHideAll(true, 0, false)",
        "GetVisibleTerrainLayer()",
        "SetTerrainLayerToBelowGround()",
        "CinematicPrepareSound(*",
        "CameraEnable()",
        "MusicPlayMusic(4, 1, 0.75, 2, false, 0)",
        "SoundPlaySound(2005, 0.5, 7, -1, false)",
        "SoundPlaySound(1209, 0.9, 8, -1, false)",
        "CameraFollowPath(\"CP_CUBE_ATTACK\")",
        "CinematicBegin(1, true)",
        "UnitEnableGlobalUnitDamage(true)",
        "UnitChangePlayer(BUGBEAR_UNIT, 2)",
        "UnitSetGoldValue(BUGBEAR_UNIT, 0)",
        "SoundPlaySound(1980, 0.6, 0, 1, false)",
        "UnitAttackUnit(BUGBEAR_UNIT, UNIT_CUBE, false)",
        "UnitAttackUnit(UNIT_CUBE, BUGBEAR_UNIT, false)",
        "WaitGameTime(2)",
        "SoundPlaySound(2305, 0.5, 0, 1, false)",
        "WaitGameTime(4)",
        "SoundPlaySoundAtWaypoint(2114, WP_BUGBEAR_LOOK, 1, 0, -1, false)",
        "WaitGameTime(3)",
        "SoundPlaySound(1255, 0.3, 0, -1, false)",
        "UnitSetCanAttack(UNIT_CUBE, true)",
        "SoundPlaySoundAtWaypoint(2306, WP_BUGBEAR_LOOK, 0.5, 0, 1, false)",
        "SoundPlaySoundAtWaypoint(613, WP_BUGBEAR_LOOK, 0.9, 0, 1, false)",
        "SoundPlaySound(2540, 0.5, 1, -1, false)",
        "WaitGameTime(2)",
        "SoundStopSound(sound 613, 0.5)",
        "SoundPlaySound(2540, 0.5, 1, -1, false)",
        "WaitGameTime(1)",
        "CinematicEnd(1, true)",
        "SoundPlaySoundAtWaypoint(2572, WP_BUGBEAR_LOOK, 0.6, 0.4, -1, false)",
        "SoundStopSound(sound 2114, 1)",
        "UnitPlayAnimationOnce(UNIT_CUBE, 82, 0)",
        "SoundPlaySound(2540, 0.5, 1, -1, false)",
        "UnitSetInvincible(BUGBEAR_UNIT, false)",
        "UnitKillCritical(BUGBEAR_UNIT)",
        "GameCameraMoveToUnit(" + guide + ")",
        "SoundStopSound(sound 2005, 10)",
        "SoundStopSound(sound 1209, 10)",
        "MusicSetMusicPlayList(false, 4, 5, 15, 12, 11, -1, -1, -1, -1, -1)",
        "UnitAttackPlayerUnit(UNIT_CUBE, 0, false)",
        "SetVisibleTerrainLayer(1)",
        "UnitHideAll(false, 0, false)",
        "CinematicFadeInAfterCinematic(1, true)",
        "RegisterCountdownGameTimer(1, 1.1, -1)",
    };
    EXPECT_TRUE(Exactly(calls, Find(calls, expected.front()), expected));
}

TEST(VanguardOp1Ending, CinematicMakesEveryCallInTurn)
{
    Mission m;
    m.b.Answer("GetVisibleTerrainLayer", Value::I(1));
    m.b.Answer("CameraGetFarClipPlane", Value::F(222.5f));
    // The frost giant's three sounds, then the ending's own.
    m.b.AnswerFor("SoundPlaySound", {Value::U(1211), Value::F(0.6f)}, Value::U(m.Id("giant sound 1211")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1213)}, Value::U(m.Id("sound 1213")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1225)}, Value::U(m.Id("sound 1225")));
    m.b.AnswerFor("SoundPlaySound", {Value::U(1211), Value::F(0.5f)}, Value::U(m.Id("death sound 1211")));
    NameSounds(m, {1210, 1219, 1215, 227});
    // The kept lines: 3.5 s (0.5 left after 3), 2 s (none left after 2),
    // 2.75 s (0.75 left after 2), 4.5 s (0.5 left after 4).
    m.b.SetLineLength(14, 1002, 3.5f);
    m.b.SetLineLength(11, 1004, 2.0f);
    m.b.SetLineLength(20, 1008, 2.75f);
    m.b.SetLineLength(11, 1006, 4.5f);
    const EndingRun run = PlayToTheEnd(m);
    const Calls& calls = run.calls;
    const std::string giant = Made(calls, "UnitCreate(174, 2, *");
    const std::string w2 = Made(calls, "UnitCreateWithScale(301, 2, *");
    const std::string w1 = Made(calls, "UnitCreateWithScale(301, 2, *", Find(calls, "UnitCreateWithScale(301, 2, *") + 1);
    const std::string l = Made(calls, "UnitCreate(182, 0, *");
    const std::string s = Made(calls, "UnitCreate(246, 0, *");
    const std::string k = Made(calls, "UnitCreate(185, 0, *");
    const std::string b = Made(calls, "UnitCreate(247, 0, *");
    const std::string r = Made(calls, "UnitCreate(146, 0, *");
    const Calls expected = {
        "CinematicFadeOutBeforeCinematic(1)",
        // Clearing the field.
        "CameraGetFarClipPlane()",
        "CameraSetFarClipPlane(75)",
        "EffectKillAllEffectsOfType(944)",
        "EffectKillAllEffectsOfType(957)",
        "BuildingDeleteAll(0)",
        "SetTerrainLayerToAboveGround()",
        "CinematicPrepareSound(*",
        "SoundStopSound(giant sound 1211, 0.1)",
        "SoundStopSound(sound 1213, 0.1)",
        "SoundStopSound(sound 1225, 0.1)",
        "MusicPlayMusic(30, 1, 1, 1, false, 0)",
        "UnitDelete(" + run.giant.wolf1 + ")",
        "UnitDelete(" + run.giant.wolf2 + ")",
        "UnitDelete(" + run.giant.giant + ")",
        "KillAllUnitsForPlayer(1)",
        "UnitSetPostionOfAllUnitsInRadiusWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40, WP_BEHIND_BARRICADE_ETTIN)",
        "UnitCreate(174, 2, " + giant + ", DEAD_FROST_GIANT_SPAWN, *",
        "UnitSetGoldValue(" + giant + ", 0)",
        "UnitCreateWithScale(301, 2, " + w2 + ", WOLF_CREATE_END_CIN_2, (1, 1, 1), *",
        "UnitSetGoldValue(" + w2 + ", 0)",
        "UnitCreateWithScale(301, 2, " + w1 + ", WOLF_CREATE_END_CIN_1, (1, 1, 1), *",
        "UnitSetGoldValue(" + w1 + ", 0)",
        "UnitFaceWaypoint(" + giant + ", DEAD_FG_LOOK_AT, false, false)",
        "UnitFaceUnit(" + w1 + ", " + giant + ", false, true)",
        "UnitFaceUnit(" + w2 + ", " + giant + ", false, true)",
        "UnitFaceAllUnitsInRadiusAtWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40, DEAD_FROST_GIANT_SPAWN, true)",
        // The giant's death.
        "CameraEnable()",
        "SoundPlaySound(1210, 0.3, 1, -1, false)",
        "SoundPlaySound(1211, 0.5, 5, -1, false)",
        "CameraMoveToCamWaypoint(\"Giant_Slowmo_Death\", 0, true, true)",
        "UnitEnableGlobalUnitDamage(true)",
        "UnitKill(" + giant + ")",
        "CinematicBegin(1, true)",
        "SoundPlaySound(1124, -1, 0, -1, false)",
        "WaitGameTime(5)",
        "UnitMoveWaypoint(" + w1 + ", WOLF_SNIFF_1, false, false, false, true)",
        "UnitMoveWaypoint(" + w2 + ", WOLF_SNIFF_2, false, true, false, true)",
        "UnitFaceWaypoint(" + w1 + ", WP_WOLVES_FACE, true, false)",
        "UnitFaceWaypoint(" + w2 + ", WP_WOLVES_FACE, true, false)",
        "CameraFollowPath(\"CP_Dead_Giant\")",
        "WaitGameTime(1.5)",
        "SoundPlaySoundAtWaypoint(2296, WOLF_SNIFF_1, -1, 0, -1, false)",
        "WaitGameTime(3.5)",
        "SoundPlaySoundAtWaypoint(2296, WOLF_SNIFF_1, -1, 0, -1, false)",
        "WaitGameTime(1)",
        "UnitMoveWaypoint(" + w1 + ", WOLF_RUN_1_LEFT, true, false, false, true)",
        "UnitMoveWaypoint(" + w2 + ", WOLF_RUN_2, true, false, false, true)",
        "WaitGameTime(2)",
        "SoundPlaySoundAtWaypoint(2296, WOLF_RUN_1_LEFT, *",
        "WaitGameTime(1)",
        "SoundStopSound(death sound 1211, 2.9)",
        "UnitDelete(" + w1 + ")",
        "UnitDelete(" + w2 + ")",
        "WaitGameTime(1)",
        "MusicStopMusic(2)",
        "FadeScreen(0xFF000000, 1)",
        "WaitGameTime(1.25)",
        // The cave.
        "DeleteAllUnits()",
        "GetVisibleTerrainLayer()",
        "WeatherSetMaxHumidity(100, 1)",
        "WeatherSetHumidity(100, 1)",
        "SetSunLight(175, 100, 80, 1)",
        "SetAmbientLight(110, 90, 95, 1)",
        "SetFillLight(60, 60, 60, 1)",
        "SoundPlaySound(1219, 0.3, 2, -1, false)",
        "SoundPlaySound(1215, 0.4, 2, -1, false)",
        "SoundPlaySoundAtWaypoint(227, WP_END_CIN_ALLIANCE_1, 0.3, 2, -1, false)",
        "UnitCreate(182, 0, " + l + ", WP_END_CINE_MARRYN_SPAWN, false, true)",
        "UnitCreate(246, 0, " + s + ", WP_END_CINE_SEER_TARGET_1, false, true)",
        "UnitCreate(185, 0, " + k + ", WP_END_CINE_KAEL_SPAWN, false, true)",
        "UnitCreate(247, 0, " + b + ", WP_END_CINE_BASTION_SPAWN, false, true)",
        "UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_END_CINE_AVALANCHE, 20, WP_END_CINE_AVALANCHE, false)",
        "MusicPlayMusic(7, 2, 0.75, 1, false, 63.5)",
        "MusicLockTheme()",
        "CameraMoveToCamWaypoint(\"CWP_END_CINEMATIC_AVALANCHE_1\", 0, true, true)",
        "FadeScreen(0x00000000, 1)",
        "CameraMoveToCamWaypoint(\"CWP_END_CINEMATIC_AVALANCHE\", 2, true, true)",
        "WaitGameTime(3)",
        // Shot 1.
        "CameraFollowPath(\"CP_END_CINEMATIC\")",
        "WaitGameTime(2)",
        "UnitFaceWaypoint(" + k + ", WP_END_CINE_SEER_TARGET_1, true, false)",
        "DialoguePlayLine(19, 1004, true, 750, " + k + ", 76, 0, true, -1, true)",
        "UnitFaceWaypoint(" + l + ", WP_END_CINE_SEER_TARGET_1, *",
        "DialoguePlayLine(20, 1004, true, 250, " + l + ", 76, 6, true, -1, true)",
        "WaitGameTime(0.25)",
        "UnitMoveWaypoint(" + b + ", WP_END_CIN_BASTION, false, false, false, true)",
        "WaitGameTime(0.25)",
        // Shot 2.
        "CameraFollowPath(\"CP_END_CINEMATIC_2\")",
        "DialoguePlayLine(14, 1002, false, 0, -1, -1, -1, true, -1, true)",
        "WaitSystemTime(2, false, 0)",
        "UnitPlayAnimationOnce(" + b + ", 76, 0)",
        "WaitSystemTime(1, false, 0)",
        "UnitMoveWaypoint(" + k + ", WP_END_CIN_KAEL, true, false, false, true)",
        "UnitMoveWaypoint(" + l + ", WP_END_CIN_MARRYN, true, false, false, true)",
        "WaitSystemTime(0.5, false, 0)",
        "WaitGameTime(0.5)",
        "UnitFaceWaypoint(" + b + ", WP_FROST_GIANT_SPAWN_1, true, false)",
        "UnitFollowScriptPath(" + s + ", \"END_SEER_PATH\", 70, false, false, -1)",
        "WaitGameTime(5.25)",
        "UnitFaceWaypoint(" + s + ", WP_FROST_GIANT_SPAWN_1, *",
        "DialoguePlayLine(19, 1006, true, 250, " + k + ", 76, 3, true, -1, true)",
        "UnitFaceWaypoint(" + l + ", WP_FROST_GIANT_SPAWN_1, *",
        "UnitFaceWaypoint(" + s + ", WP_FROST_GIANT_SPAWN_1, *",
        // Shot 3.
        "CameraFollowPath(\"CP_END_CINEMATIC_3\")",
        "DialoguePlayLine(11, 1004, false, 0, " + s + ", 76, 1, true, -1, true)",
        "WaitSystemTime(2.2, false, 0)",
        "UnitFaceWaypoint(" + k + ", WP_FROST_GIANT_SPAWN_1, *",
        "WaitGameTime(0.25)",
        "WaitGameTime(0.25)",
        "DialoguePlayLine(19, 1008, true, 400, " + k + ", 76, 5, true, -1, true)",
        "DialoguePlayLine(20, 1008, false, 0, " + l + ", 76, 7, true, -1, true)",
        "WaitSystemTime(1, false, 0)",
        // Shot 4.
        "CameraFollowPath(\"CP_END_CINEMATIC_4\")",
        "WaitSystemTime(1, false, 0)",
        "UnitFaceWaypoint(" + k + ", WP_FROST_GIANT_SPAWN_1, *",
        "WaitSystemTime(0.75, false, 0)",
        "WaitGameTime(0.75)",
        "DialoguePlayLine(19, 1010, true, 500, " + k + ", 76, 1, true, -1, true)",
        "WaitGameTime(0.1)",
        "DialoguePlayLine(11, 1006, false, 0, " + s + ", 76, 2, true, -1, true)",
        "WaitSystemTime(4, false, 0)",
        "UnitPlayAnimationOnce(" + s + ", 76, 3)",
        "WaitSystemTime(0.5, false, 0)",
        "WaitGameTime(0.25)",
        // Shot 5.
        "CameraSetFarClipPlane(50)",
        "CameraMoveToCamWaypoint(\"CWP_END_CINEMATIC_CAVE_INSIDE\", 0, true, true)",
        "DialoguePlayLine(14, 1004, true, 0, " + b + ", 76, 1, true, -1, true)",
        "WaitGameTime(0.15)",
        "UnitFaceWaypoint(" + s + ", WP_END_CIN_GO, true, false)",
        "DialoguePlayLine(19, 1012, true, 250, " + k + ", 76, 10, true, -1, true)",
        "CameraSetFarClipPlane(100)",
        // Shot 6.
        "UnitCreate(146, 0, " + r + ", WP_END_CINE_RANGER_TARGET, false, true)",
        "UnitFaceUnit(" + r + ", " + k + ", true, true)",
        "UnitFaceUnit(" + k + ", " + r + ", false, true)",
        "CameraMoveToCamWaypoint(\"CWP_END_CINEMATIC_CAVE_OUTSIDE\", 0, true, true)",
        "WaitGameTime(0.25)",
        "UnitMoveWaypoint(" + r + ", WP_END_CINE_RANGER_SPAWN, true, false, false, true)",
        "DialoguePlayLine(19, 1014, true, 250, " + k + ", 76, 0, true, -1, true)",
        "DialoguePlayLine(23, 1000, true, 1250, " + r + ", 76, 0, true, -1, true)",
        "UnitMoveWaypoint(" + r + ", WP_END_CINE_RANGER_TARGET, *",
        "WaitGameTime(1)",
        // Shot 7.
        "CameraFollowPath(\"CP_END_CINEMATIC_5\")",
        "UnitMoveWaypoint(" + k + ", WP_GIANT_MOVE_TO_THROW, true, false, false, true)",
        "UnitFaceUnit(" + k + ", " + l + ", true, true)",
        "DialoguePlayLine(20, 1010, true, 500, -1, -1, -1, true, -1, true)",
        "DialoguePlayLine(19, 1016, true, 250, " + k + ", 76, 2, true, -1, true)",
        // Shot 8.
        "CameraFollowPath(\"Ending_Entering_Cave\")",
        "WaitGameTime(1.5)",
        "UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_MARRYN, 15, WP_END_CIN_GO, true, false)",
        "UnitMoveWaypoint(" + r + ", WP_TRIGGER_ETTINS, *",
        "WaitGameTime(0.5)",
        // Close.
        "FadeScreen(0xFF000000, 2)",
        "MusicUnlockTheme()",
        "WaitGameTime(3)",
        "SoundStopSound(sound 1210, 1)",
        "SoundStopSound(sound 1219, 1)",
        "SoundStopSound(sound 1215, 1)",
        "SoundStopSound(sound 227, 1)",
        "CinematicEnd(1, true)",
        "UnitDelete(" + l + ")",
        "UnitDelete(" + s + ")",
        "UnitDelete(" + k + ")",
        "UnitDelete(" + b + ")",
        "CameraSetFarClipPlane(222.5)",
    };
    EXPECT_TRUE(Exactly(calls, Find(calls, expected.front()), expected));
    EXPECT_TRUE(m.b.Won());
}

} // namespace
