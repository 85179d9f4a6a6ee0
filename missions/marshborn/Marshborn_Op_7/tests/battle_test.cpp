// Marshborn_Op_7 through the host: the endings, the enemy towns, the raids
// and restored pedestals, the caster and ritual groups' slots, each step
// fired only from what the mission armed.
#include "Story.h"
#include "vhost/testing/HeartDraws.h"
#include "vhost/testing/Slots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "L_Vector.h"

using namespace m7;

namespace {

constexpr int kTimerExpired = BSE_COUNTDOWN_TIMER_EXPIRED;

TEST(MarshbornOp7Endings, DefeatArmedTwiceBesideTheVictoryEndsTheBattleOnce)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 0);
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    ASSERT_TRUE(m.TimerArmed(36));
    ASSERT_TRUE(m.TimerArmed(37));
    const std::size_t mark = m.Mark();
    m.b.Advance(10.0);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "EndGame(*"), 1u);
    EXPECT_THAT(calls, HasLine("EndGame(false, 0)")) << "the first defeat timer fires first";
    EXPECT_THAT(calls, NoLine("CinematicBegin(*")) << "the victory after the end plays nothing";
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp7Endings, BothTownsWinWithTheEndingThenEndGame)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 1),
                ::testing::ElementsAre(vtest::Line("MissionObjectiveMarkAsComplete(123, true)")));
    EXPECT_FALSE(m.TimerArmed(37));
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 3),
                ::testing::ElementsAre(vtest::Line("MissionObjectiveMarkAsComplete(124, true)"),
                                       vtest::Line("MissionObjectiveMarkAsComplete(121, true)"),
                                       vtest::Line("RegisterCountdownGameTimer(37, 3, -1)")));
    const Calls calls = m.TimerCalls(37);
    EXPECT_THAT(calls, ContainsInOrder({"MissionObjectiveMarkAsComplete(123, true)",
                                        "MissionObjectiveMarkAsComplete(122, true)",
                                        "MissionObjectiveMarkAsComplete(124, true)", "CinematicFadeOutBeforeCinematic(1)",
                                        "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(true, 0)"}));
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp7Endings, AReportForATownAlreadyCountedDoesNotStandInForTheOther)
{
    // A block saved after the order town fell; its report arrives again.
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "Player1Beaten", 1);
    Layout().Set(block, "EnemyBasesDestroyed", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 1), ::testing::IsEmpty());
    EXPECT_FALSE(m.TimerArmed(37));
    EXPECT_EQ(m.Saved("EnemyBasesDestroyed"), 1u);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    EXPECT_TRUE(m.TimerArmed(37));
}

// A second battle in the plug-in already loaded starts with neither town
// beaten.
TEST(MarshbornOp7Endings, ASecondBattleStartsWithNeitherTownBeaten)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    ASSERT_EQ(m.Saved("Player1Beaten"), 1u);
    ASSERT_EQ(m.Saved("Player3Beaten"), 1u);
    m.Setup();
    EXPECT_EQ(m.Saved("Player1Beaten"), 0u);
    EXPECT_EQ(m.Saved("Player3Beaten"), 0u);
    EXPECT_EQ(m.Saved("EnemyBasesDestroyed"), 0u);
}

// The same for the pedestals: a battle resumed with every pedestal restored
// and cast at, and its line played; the next battle in the same plug-in
// starts with none restored, none cast at and the line still to come.
TEST(MarshbornOp7Endings, ASecondBattleStartsWithNoPedestalRestoredOrCastAt)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    for (int i = 0; i < 3; ++i) {
        Layout().Set(block, "PedestalRestored[" + std::to_string(i) + "]", 1);
        Layout().Set(block, "PedestalCasting[" + std::to_string(i) + "]", 1);
    }
    Layout().Set(block, "CastLinePlayed", 1);
    for (const char* side : {"CastActive", "RitualActive", "HeartFull"})
        Layout().Set(block, side, 1);
    ASSERT_TRUE(m.LoadBlock(block));
    m.Setup();
    for (const char* side : {"CastActive", "RitualActive", "HeartFull"})
        EXPECT_EQ(m.Saved(side), 0u) << side;
    for (int i = 0; i < 3; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        EXPECT_EQ(m.Saved("PedestalRestored" + n), 0u) << i;
        EXPECT_EQ(m.Saved("PedestalCasting" + n), 0u) << i;
        EXPECT_EQ(m.Saved("CasterGroups" + n), kNone) << i;
        EXPECT_EQ(m.Saved("RaiderGroups" + n), kNone) << i;
    }
    EXPECT_EQ(m.Saved("CastLinePlayed"), 0u);
}

// ---------------------------------------------------------------------------
// Caster groups and ritual groups: an empty slot is no group.

TEST(MarshbornOp7Casters, EmptySlotsAreNoLossesAndGetANewFullGroup)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    const std::uint32_t group = m.SendFirstCasterGroup();
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(144, 2, *, WP_ORDER_SPAWN, false, true)"), 3u);
    EXPECT_EQ(CountMatching(calls, "ScriptGroupAddUnit(" + m.Name(group) + ", *"), 3u);
    EXPECT_THAT(calls, HasLine("RegisterScriptGroupKilled(" + m.Name(group) + ", 2)"));
    EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(8, *, -1)"));
    EXPECT_EQ(m.Saved("CasterRefillSize"), 1u) << "three empty slots are not three losses";
    EXPECT_EQ(m.Saved("RitualRefillSize"), 1u);
    EXPECT_EQ(m.Saved("ActiveGroupCount"), 1u);
}

TEST(MarshbornOp7Casters, PlacedFacingCastingWeakenedAndKilled)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.SendFirstCasterGroup();
    const std::string g = m.Name(group);
    const Calls arrive = m.Arrive(group);
    EXPECT_EQ(CountMatching(arrive, "UnitMoveWaypoint(*, WP_PEDESTAL_*_CAST_*, true, false, false, true)"), 3u);
    EXPECT_EQ(CountMatching(arrive, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), 3u);
    // Each caster is taken out of the group before it walks to its cast
    // point, so that the next look-up finds another; then all three go back.
    const std::string out = "ScriptGroupRemoveUnitFromGroup(" + g + ", *)";
    const std::string back = "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")";
    EXPECT_THAT(arrive, ContainsInOrder({out, "UnitMoveWaypoint(*, WP_PEDESTAL_*_CAST_1, true, false, false, true)", out,
                                         "UnitMoveWaypoint(*, WP_PEDESTAL_*_CAST_2, true, false, false, true)", out,
                                         "UnitMoveWaypoint(*, WP_PEDESTAL_*_CAST_3, true, false, false, true)", back,
                                         back, back}));
    EXPECT_EQ(CountMatching(arrive, out), 3u);
    // The slot's face timer (15, 17 or 19), then its cast timer.
    unsigned int face = 0;
    for (unsigned int t : {15u, 17u, 19u})
        if (m.TimerArmed(t))
            face = t;
    ASSERT_NE(face, 0u);
    EXPECT_THAT(m.TimerCalls(face), HasLine("ScriptGroupAllUnitsFaceObject(" + g + ", SEAL_PEDESTAL_*, true, false)"));
    const Calls cast = m.TimerCalls(face + 1);
    EXPECT_THAT(cast, ContainsInOrder({"ScriptGroupAllUnitsPlayAnimation(" + g + ", 71, -1, true)",
                                       "ObjectPlayAnimation(SEAL_PEDESTAL_*, 79, -1, false)",
                                       "SoundPlaySound(1223, -1, 0, -1, false)",
                                       "RegisterScriptGroupTotalUnitsLessThan(" + g + ", 3, *)",
                                       "SoundPlaySoundAtWaypoint(552, WP_SEAL_PEDESTAL_*, -1, 0, -1, false)"}));
    // The heart's casting check begins the casting (message, sounds, the
    // first line's timer, battle music, the heart raised 0.15 points) and
    // turns the heart to its casting look.
    const std::size_t casting = m.Mark();
    const Calls begins = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0)", casting));
    EXPECT_THAT(begins, ::testing::ElementsAreArray(vtest::LinesLike(
                            {"ObjectGetHealthPercent(HEART_OF_VELSARIS)", "AddGameMessage(43, -1)",
                             "SoundPlaySound(2484, 1, 0, -1, false)",
                             "SoundPlaySoundAtWaypoint(1159, WP_MAP_CENTER, -1, 0, -1, false)",
                             "RegisterCountdownGameTimer(21, 0, -1)", "MusicPlayMusic(*, 2, 0.9, 2, false, 0)",
                             "MusicLockTheme()", "MusicSetMusicPlayList(false, *, *, *, -1, -1, -1, -1, -1, -1, -1)",
                             "ObjectSetHealthPercent(HEART_OF_VELSARIS, 50.15)", "SetScriptProgressBarTargetAlpha(0.501*)",
                             "RegisterCountdownGameTimer(4, 0.5, 0)", "ObjectGetAnimationState(DARK_RELIC_1)",
                             "ObjectGetAnimationState(DARK_RELIC_2)", "ObjectGetAnimationState(DARK_RELIC_3)",
                             "ObjectPlayAnimation(HEART_OF_VELSARIS, 0, -1, false)",
                             "SoundPlaySound(1160, 0.5, 0, -1, false)", "SoundPlaySound(1225, 0.9, 2, -1, false)",
                             "SoundStopSound(0, 2)", "SoundStopSound(0, 2)", "SoundStopSound(0, 2)",
                             "SoundStopSound(0, 2)", "SoundStopSound(0, 2)"})));

    const Calls weak = m.Weaken(group);
    EXPECT_THAT(weak, ContainsInOrder({"ScriptGroupAllUnitsPlayAnimation(" + g + ", 30, -1, false)",
                                       "ObjectPlayAnimation(SEAL_PEDESTAL_*, 1, -1, false)",
                                       "RegisterScriptGroupNumUnitsNearWaypoint(" + g + ", 3, WP_SEAL_PEDESTAL_*, 10)"}));
    m.Fire(BSE_SCRIPT_GROUP_KILLED, group, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.Saved("CasterGroups[" + std::to_string(i) + "]"), kNone);
    EXPECT_EQ(m.Saved("ActiveGroupCount"), 0u);
    // The first casting's two lines, the theme lowered for 7 s.
    EXPECT_EQ(m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 21, *", casting)),
              (Calls{"MusicSetThemeVolume(2, 0.5)", "DialoguePlayLine(44, 2105, false, 0, -1, -1, -1, true, -1, true)",
                     "RegisterCountdownGameTimer(42, 7, -1)", "RegisterCountdownGameTimer(22, 4, -1)"}));
    EXPECT_EQ(m.TimerCalls(22), (Calls{"DialoguePlayLine(44, 2110, false, 0, -1, -1, -1, true, -1, true)"}));
    EXPECT_EQ(m.TimerCalls(42), (Calls{"MusicSetThemeVolume(2, 0.9)"}));
}

// Three caster waves fill the three slots, one group each; a fourth finds
// every group full and makes none. Each slot's group is then placed at its
// own pedestal, faces it on its slot's timer, casts, and stops casting when
// weakened.
TEST(MarshbornOp7Casters, ThreeWavesFillTheThreeSlotsAndEachGroupCastsAndWeakens)
{
    Mission m;
    m.Start();
    // The dark ritual groups raised meanwhile are wiped out, so that the
    // shared cap of five groups does not stop the caster waves.
    auto wipeOutRituals = [&m] {
        for (int slot = 0; slot < 3; ++slot) {
            const std::uint32_t ritual = m.Saved("RitualGroups[" + std::to_string(slot) + "]");
            if (ritual != kNone)
                m.Fire(BSE_SCRIPT_GROUP_KILLED, ritual, 4);
        }
    };
    for (int wave = 0; wave < 3; ++wave) {
        m.RunTimer(8);
        wipeOutRituals();
    }
    std::set<std::uint32_t> groups;
    for (int slot = 0; slot < 3; ++slot) {
        const std::uint32_t group = m.Saved("CasterGroups[" + std::to_string(slot) + "]");
        ASSERT_NE(group, kNone) << "slot " << slot;
        groups.insert(group);
    }
    ASSERT_EQ(groups.size(), 3u) << "one group a slot";
    EXPECT_EQ(m.Saved("ActiveGroupCount"), 3u);
    const Calls fourth = m.TimerCalls(8);
    EXPECT_THAT(fourth, NoLine("ScriptGroupCreateGroup(*")) << "every slot holds a full group";
    EXPECT_THAT(fourth, NoLine("UnitCreate(*"));
    EXPECT_EQ(m.Saved("CasterRefillSize"), 1u) << "three full groups are no losses";
    wipeOutRituals();

    for (unsigned int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::uint32_t group = m.Saved("CasterGroups[" + std::to_string(slot) + "]");
        const std::string g = m.Name(group);
        const std::string pedestal = "SEAL_PEDESTAL_" + std::to_string(slot + 1);
        const std::string at = "WP_SEAL_PEDESTAL_" + std::to_string(slot + 1);
        const Calls arrive = m.Arrive(group);
        EXPECT_EQ(CountMatching(arrive, "UnitMoveWaypoint(*, WP_PEDESTAL_" + std::to_string(slot + 1) +
                                            "_CAST_*, true, false, false, true)"),
                  3u);
        EXPECT_THAT(arrive, HasLine("RegisterCountdownGameTimer(" + std::to_string(15 + 2 * slot) + ", 5, " +
                                    std::to_string(slot) + ")"));
        EXPECT_EQ(m.TimerCalls(15 + 2 * slot),
                  (Calls{"ScriptGroupAllUnitsFaceObject(" + g + ", " + pedestal + ", true, false)",
                         "RegisterCountdownGameTimer(" + std::to_string(16 + 2 * slot) + ", 1, " +
                             std::to_string(slot) + ")"}));
        m.RunTimer(16 + 2 * slot);
        EXPECT_EQ(m.Saved("PedestalCasting[" + std::to_string(slot) + "]"), 1u);
        EXPECT_EQ(m.Weaken(group), (Calls{"ScriptGroupAllUnitsPlayAnimation(" + g + ", 30, -1, false)",
                                          "ObjectPlayAnimation(" + pedestal + ", 1, -1, false)",
                                          "RegisterScriptGroupNumUnitsNearWaypoint(" + g + ", 3, " + at + ", 10)"}));
        EXPECT_EQ(m.Saved("PedestalCasting[" + std::to_string(slot) + "]"), 0u);
    }

    // Every slot holds a group: a caster lost from the second one is made
    // good by the next wave, at that group's pedestal.
    const std::uint32_t second = m.Saved("CasterGroups[1]");
    const std::uint32_t member = m.LastArg("ScriptGroupAddUnit(" + m.Name(second) + ", *", 1);
    ASSERT_NE(member, kNone);
    m.b.MarkDead(member);
    const Calls refill = m.TimerCalls(8);
    EXPECT_THAT(refill, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_EQ(CountMatching(refill, "UnitCreate(144, 2, *, WP_ORDER_SPAWN, false, true)"), 1u);
    EXPECT_THAT(refill, ContainsInOrder({"UnitCreate(144, 2, *, WP_ORDER_SPAWN, false, true)",
                                         "ScriptGroupAddUnitOnlyToUsedIndices(*, " + m.Name(second) + ")",
                                         "UnitMoveWaypoint(*, WP_SEAL_PEDESTAL_2, true, false, false, true)"}));

    // Each slot's group killed empties its own slot and frees its place
    // under the cap.
    const std::uint32_t active = m.Saved("ActiveGroupCount");
    ASSERT_GE(active, 3u);
    for (unsigned int slot = 0; slot < 3; ++slot) {
        const std::string s = "CasterGroups[" + std::to_string(slot) + "]";
        m.Fire(BSE_SCRIPT_GROUP_KILLED, m.Saved(s), 2);
        EXPECT_EQ(m.Saved(s), kNone) << slot;
        EXPECT_EQ(m.Saved("ActiveGroupCount"), active - slot - 1) << slot;
    }
}

TEST(MarshbornOp7Rituals, EmptySlotGetsAFullGroupThatChantsAndWeakens)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    const std::string g = m.Name(group);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 5u);
    EXPECT_THAT(calls, HasLine("RegisterScriptGroupKilled(" + g + ", 4)"));
    EXPECT_EQ(m.Saved("RitualRefillSize"), 1u) << "three empty slots are not three losses";
    EXPECT_EQ(m.Saved("RitualGroupsRaised"), 1u);

    const Calls arrive = m.Arrive(group);
    EXPECT_EQ(CountMatching(arrive, "UnitMoveWaypoint(*, WP_DARK_RELIC_*_CAST_*, true, false, false, true)"), 5u);
    EXPECT_THAT(arrive, HasLine("RegisterCountdownGameTimer(26, 5, *)"));
    EXPECT_THAT(arrive, ::testing::Not(HasLine("RegisterCountdownGameTimer(20, *")));
    EXPECT_THAT(arrive, HasLine("RegisterScriptGroupTotalUnitsLessThan(" + g + ", 5, -1)"));
    const std::size_t face = m.RunTimer(26);
    const std::string slot = vtest::ArgsOf(m.JournalSince(face).at(0)).at(3);
    const std::string relic = "DARK_RELIC_" + std::to_string(std::stoul(slot) + 1);
    EXPECT_EQ(m.CallsOf(face), (Calls{"ScriptGroupAllUnitsFaceObject(" + g + ", " + relic + ", true, false)",
                                              "RegisterCountdownGameTimer(27, 1, " + slot + ")"}));
    EXPECT_THAT(m.TimerCalls(27), ContainsInOrder({"ScriptGroupAllUnitsPlayAnimation(" + g + ", 71, -1, true)",
                                                   "ObjectPlayAnimation(DARK_RELIC_*, 1, -1, false)",
                                                   "SoundPlaySoundAtWaypoint(2010, WP_DARK_RELIC_*, 0.6, 3, -1, false)"}));
    const Calls weak = m.Weaken(group);
    EXPECT_THAT(weak, ContainsInOrder({"ScriptGroupAllUnitsSetIdle(" + g + ")",
                                       "ObjectPlayAnimation(DARK_RELIC_*, 30, -1, false)",
                                       "SoundStopSound(*, 2)"}));
}

// ---------------------------------------------------------------------------
// The raid wave by difficulty: the party's size and the next wave's delay.
// On normal no raid wave is ever armed.

struct RaidCase {
    const char* name;
    std::uint32_t difficulty;
    bool raids;
    unsigned raiders;
    const char* next; // the wave's re-arm
};
void PrintTo(const RaidCase& c, std::ostream* os)
{
    *os << c.name;
}
class MarshbornOp7RaidSize : public ::testing::TestWithParam<RaidCase> {};

TEST_P(MarshbornOp7RaidSize, EachWaveSendsThePartyOfTheLevelAndComesAgain)
{
    const RaidCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    ASSERT_EQ(m.TimerArmed(7), c.raids);
    if (!c.raids)
        return;
    for (int wave = 0; wave < 2; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        const Calls calls = m.TimerCalls(7);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(*, 2, *, WP_ORDER_SPAWN, false, true)"), c.raiders);
        EXPECT_EQ(CountMatching(calls, "ScriptGroupAddUnit(*"), c.raiders);
        EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(7, *"), 1u);
        EXPECT_THAT(calls, HasLine(c.next));
        // The party looks for loose relics within 10.
        EXPECT_THAT(calls, HasLine("RegisterScriptGroupMemberNearObjectType(*, 57, 10)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MarshbornOp7RaidSize,
                         ::testing::Values(RaidCase{"Easy", kEasy, true, 1, "RegisterCountdownGameTimer(7, 240, -1)"},
                                           RaidCase{"Normal", kNormal, false, 0, ""},
                                           RaidCase{"Hard", kHard, true, 5, "RegisterCountdownGameTimer(7, 90, -1)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Raids on hard: parties of five, carriers and the pedestals.

TEST(MarshbornOp7Raids, AHeldPedestalSendsTheCarrierOnAndAFreeOneTakesTheRelic)
{
    // Pedestals start holding their relics, so the host's own answer turns
    // every carrier away; a pedestal answered "not in state 1" takes it.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "free");
        Mission m(kHard);
        m.Start();
        const std::size_t wave = m.RunTimer(7);
        const Calls calls = m.CallsOf(wave);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(*, 2, *, WP_ORDER_SPAWN, false, true)"), 5u);
        EXPECT_THAT(calls, HasLine("RegisterScriptGroupKilled(*, -1)"));
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(7, 90, -1)"));
        const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, wave);
        const std::uint32_t raider = m.CreatedBy("UnitCreate(*, 2, *", 2, wave);
        const std::uint32_t relic = m.Id("LOOSE_RELIC");
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, group, 0, relic),
                    ::testing::ElementsAre(vtest::Line("ScriptGroupActivateObject(" + m.Name(group) +
                                                       ", LOOSE_RELIC, 48, true, false, true)")));
        m.b.Answer("UnitIsUnitOnTeam", Value::B(true));
        const Calls pick = m.FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, raider);
        EXPECT_THAT(pick, ContainsInOrder({"UnitAttachSpellType(*, 370)", "SoundPlaySound(64, 0.6, 0, -1, false)",
                                           "ObjectDeleteObject(LOOSE_RELIC)",
                                           "UnitSetObjectDrop(*, 12)", "RegisterUnitKilled(*)",
                                           "RegisterUnitNearWaypoint(*, WP_SEAL_PEDESTAL_*, 10)",
                                           "RegisterObjectTypeContextAction(57, 48)"}));
        if (!held)
            m.b.Answer("ObjectIsObjectInAnimationState", Value::B(false));
        std::string route;
        for (const std::string& line : pick)
            if (line.rfind("RegisterUnitNearWaypoint(", 0) == 0)
                route = line;
        ASSERT_FALSE(route.empty());
        const std::uint32_t waypoint = m.IdOf(vtest::ArgsOf(route).at(1));
        const Calls at = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, raider, waypoint);
        if (held) {
            EXPECT_THAT(at, HasLine("RegisterUnitNearWaypoint(*, WP_SEAL_PEDESTAL_*, 10)"));
            EXPECT_THAT(at, NoLine("UnitActivateObject(*"));
        } else {
            EXPECT_THAT(at, HasLine("UnitActivateObject(*, SEAL_PEDESTAL_*, 49, true, false, true)"));
            EXPECT_THAT(at, HasLine("RegisterCountdownGameTimer(*, 10, " + m.Name(raider) + ")"));
        }
    }
}

TEST(MarshbornOp7Raids, ThreePartiesRestoringTheThreePedestalsEndTheRaidsAndArmTheCasterWave)
{
    // The host answers "not in state 1" for a pedestal until a raider has
    // put a relic back on it.
    Mission m(kHard);
    m.Start();
    m.b.Answer("UnitIsUnitOnTeam", Value::B(true));
    m.b.Answer("ObjectIsObjectInAnimationState", Value::B(false));
    std::set<std::string> restored;
    for (int party = 0; party < 3; ++party) {
        SCOPED_TRACE("party " + std::to_string(party));
        const std::size_t wave = m.RunTimer(7);
        const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, wave);
        const std::uint32_t raider = m.CreatedBy("UnitCreate(*, 2, *", 2, wave);
        const std::uint32_t relic = m.Id("LOOSE_RELIC_" + std::to_string(party));
        m.Fire(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, group, 0, relic);
        m.Fire(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, raider);
        // The carrier walks on past pedestals already restored.
        Calls at;
        for (int step = 0; step < 60; ++step) {
            const std::uint32_t waypoint = m.LastArg("RegisterUnitNearWaypoint(" + m.Name(raider) + ", *", 1);
            at = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, raider, waypoint);
            if (CountMatching(at, "UnitActivateObject(*") > 0)
                break;
        }
        const std::uint32_t pedestal = m.LastArg("UnitActivateObject(" + m.Name(raider) + ", *", 1);
        ASSERT_EQ(restored.count(m.Name(pedestal)), 0u) << "a restored pedestal turns carriers away";
        // Resumed from a game saved just before the relic is laid down, the
        // generator reseeded: the third restored pedestal's caster wave
        // comes after the first number it draws over 30..120 s.
        m.SaveAndLoad();
        L_Random twin;
        twin.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));
        // Pedestal n's place check is timer 11 + n, 10 s on, for the carrier.
        const int n = m.Name(pedestal).back() - '0';
        EXPECT_THAT(at, HasLine("RegisterCountdownGameTimer(" + std::to_string(11 + n) + ", 10, " + m.Name(raider) + ")"));
        const Calls put = m.FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 49, pedestal, raider);
        // The carrier lays the relic down (its spell and drop gone, two
        // sounds, the pedestal holding again), then its party is found.
        const std::string u = m.Name(raider);
        const Calls laid = {"UnitIsUnitOnTeam(" + u + ", 2)", "UnitHasObjectDropType(" + u + ", 12)",
                            "UnitRemoveAttachedSpellType(" + u + ", 370)", "SoundPlaySound(2484, -1, 0, -1, false)",
                            "SoundPlaySound(353, -1, 0, -1, false)", "UnitClearObjectDrop(" + u + ")",
                            "ObjectPlayAnimation(" + m.Name(pedestal) + ", 1, -1, false)",
                            "ScriptGroupFindGroupFromUnit(" + u + ", " + m.Name(group) + ")"};
        ASSERT_GE(put.size(), laid.size());
        EXPECT_EQ(Calls(put.begin(), put.begin() + static_cast<std::ptrdiff_t>(laid.size())), laid);
        EXPECT_THAT(put, ContainsInOrder({"UnitRemoveAttachedSpellType(*, 370)", "UnitClearObjectDrop(*)",
                                          "ObjectPlayAnimation(" + m.Name(pedestal) + ", 1, -1, false)",
                                          "ScriptGroupRemoveGroup(" + m.Name(group) + ")",
                                          "ObjectResetContextActionState(" + m.Name(pedestal) + ", true)",
                                          "RegisterObjectTypeContextAction(899, 49)"}));
        if (party == 2) {
            // The third restored pedestal calls every party home, each
            // showing animation 30 once.
            EXPECT_EQ(CountMatching(put, "ScriptGroupAllUnitsPlayAnimation(*, 30, -1, false)"), 3u);
            EXPECT_EQ(CountMatching(put, "ScriptGroupMoveToWaypoint(*, WP_LIZARD_TOWN, true, false, false, false)"), 4u)
                << "the three parties, then the restoring party again";
        }
        restored.insert(m.Name(pedestal));
        // The saved game marks each restored pedestal in its own byte; the
        // heart's byte just before them stays clear.
        const Bytes block = m.SaveBlock();
        for (int i = 0; i < 3; ++i) {
            const std::string n = "[" + std::to_string(i) + "]";
            EXPECT_EQ(Layout().Get(block, "PedestalRestored" + n),
                      restored.count(m.Name(Layout().Get(block, "PedestalObjects" + n))))
                << i;
        }
        EXPECT_EQ(Layout().Get(block, "HeartFull"), 0u);
        m.b.AnswerFor("ObjectIsObjectInAnimationState", {Value::U(pedestal), Value::U(1)}, Value::B(true));
        EXPECT_EQ(m.TimerArmed(8), restored.size() == 3);
        if (restored.size() == 3) {
            EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(8)), twin.Range(30.0f, 120.0f));
        }
    }
    EXPECT_EQ(restored.size(), 3u);
    // The next raid wave sends nobody and stops.
    EXPECT_THAT(m.TimerCalls(7), ::testing::IsEmpty());
}

TEST(MarshbornOp7Raids, WithThreePartiesOutTheWaveSendsNobodyButKeepsItsTimer)
{
    Mission m(kHard);
    m.Start();
    for (int wave = 0; wave < 3; ++wave)
        EXPECT_THAT(m.TimerCalls(7), HasLine("ScriptGroupCreateGroup(*")) << "wave " << wave;
    std::set<std::uint32_t> parties;
    for (int slot = 0; slot < 3; ++slot)
        parties.insert(m.Saved("RaiderGroups[" + std::to_string(slot) + "]"));
    EXPECT_EQ(parties.size(), 3u);
    EXPECT_EQ(parties.count(kNone), 0u);
    EXPECT_EQ(m.TimerCalls(7), (Calls{"RegisterCountdownGameTimer(7, 90, -1)"}));
}

TEST(MarshbornOp7Raids, AKilledCarrierFreesItsSlotAndItsPartyPatrolsAgain)
{
    Mission m(kHard);
    m.Start();
    m.b.Answer("UnitIsUnitOnTeam", Value::B(true));
    const std::size_t wave = m.RunTimer(7);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, wave);
    const std::uint32_t raider = m.CreatedBy("UnitCreate(*, 2, *", 2, wave);
    const std::uint32_t relic = m.Id("LOOSE_RELIC");
    m.Fire(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, group, 0, relic);
    m.Fire(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, raider);
    EXPECT_EQ(m.Saved("RelicCarriers[0]"), raider);
    m.b.MarkDead(raider);
    const Calls killed = m.FireAndCalls(BSE_UNIT_KILLED, raider);
    EXPECT_THAT(killed, ContainsInOrder({"UnitRevealUnitToPlayer(0, *, false)",
                                         "ScriptGroupPatrolToWaypoint(" + m.Name(group) + ", WP_ORDER_PATROL_0, true, true, false)",
                                         "ScriptGroupPatrolToWaypoint(" + m.Name(group) + ", WP_ORDER_PATROL_6, true, true, false)",
                                         "RegisterScriptGroupMemberNearObjectType(" + m.Name(group) + ", 57, 10)"}));
    // The party walks the seven patrol points in order, each once.
    Calls patrol;
    for (int point = 0; point < 7; ++point)
        patrol.push_back("ScriptGroupPatrolToWaypoint(" + m.Name(group) + ", WP_ORDER_PATROL_" + std::to_string(point) +
                         ", true, true, false)");
    EXPECT_EQ(vtest::Matching(killed, "ScriptGroupPatrolToWaypoint(*"), patrol);
    EXPECT_EQ(m.Saved("RelicCarriers[0]"), kNone);
}

// A raid resumed from a game saved just before it (the generator reseeded
// from a clock that draws the slot first) sends its party from the drawn
// slot, the first and the last included.
class MarshbornOp7RaidSlot : public ::testing::TestWithParam<int> {};

TEST_P(MarshbornOp7RaidSlot, ThePartyTakesTheDrawnFreeSlot)
{
    const int slot = GetParam();
    Mission m(kHard);
    m.Start();
    m.b.Advance(m.TimerDelay(7) - 0.05);
    for (const std::uint32_t other : {25u, 30u, 33u})
        ASSERT_GT(m.TimerDelay(other), m.TimerDelay(7)) << "no draw between the load and the raid";
    vtest::ClockDrawingFirst(m, slot);
    m.SaveAndLoad();
    const std::size_t at = m.RunTimer(7);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, at);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(m.Saved(vtest::SlotField("RaiderGroups", s)), s == slot ? group : kNone) << s;
}

INSTANTIATE_TEST_SUITE_P(FirstDrawn, MarshbornOp7RaidSlot, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Slot" + std::to_string(info.param); });

// A raid resumed from a game saved just before it (the generator reseeded
// from the clock) draws, in order: its party's slot (0 to 2); each raider's
// kind over the ten kinds (0 to 9) until player 1 owns the kind's building,
// ten draws at most, else 143 (here only the first and last kinds' buildings
// stand, so every draw shows in a building query); then, for its carrier,
// a pedestal (0 to 2) at the pick-up and again at each held pedestal.
TEST(MarshbornOp7Raids, PartySlotKindsAndCarrierPedestalsFollowTheSeed)
{
    Mission m(kHard);
    m.b.SetSystemTimeMs(918273);
    m.Setup();
    m.b.Advance(m.TimerDelay(7) - 0.05);
    for (const std::uint32_t other : {25u, 30u, 33u})
        ASSERT_GT(m.TimerDelay(other), m.TimerDelay(7)) << "no draw between the load and the raid";
    m.SaveAndLoad();
    L_Random twin;
    twin.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));

    const std::uint32_t kinds[10] = {141, 142, 143, 144, 145, 146, 147, 148, 230, 150};
    const std::uint32_t buildings[10] = {10, 33, 3, 8, 6, 1, 2, 30, 40, 13};
    for (int k = 0; k < 10; ++k)
        m.b.AnswerOut("BuildingGetNumBuildingsOfType", {Value::U(1), Value::U(buildings[k])}, 2,
                      Value::U(k == 0 || k == 9 ? 1 : 0));
    const std::size_t at = m.RunTimer(7);
    const Calls raid = m.CallsOf(at);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, at);
    EXPECT_EQ(m.Saved("RaiderGroups[" + std::to_string(twin.Range(0, 2)) + "]"), group);
    Calls queries, created;
    bool drawn[10] = {};
    for (int raider = 0; raider < 5; ++raider) {
        std::uint32_t kind = 143;
        for (int check = 0; check < 10; ++check) {
            const int k = twin.Range(0, 9);
            drawn[k] = true;
            queries.push_back("BuildingGetNumBuildingsOfType(1, " + std::to_string(buildings[k]) + ", *)");
            if (k == 0 || k == 9) {
                kind = kinds[k];
                break;
            }
        }
        created.push_back("UnitCreate(" + std::to_string(kind) + ", 2, *, WP_ORDER_SPAWN, false, true)");
    }
    EXPECT_THAT(vtest::Matching(raid, "BuildingGetNumBuildingsOfType(*"), ::testing::ElementsAreArray(LinesLike(queries)));
    EXPECT_THAT(vtest::Matching(raid, "UnitCreate(*"), ::testing::ElementsAreArray(LinesLike(created)));
    EXPECT_TRUE(drawn[0] && drawn[9]) << "this clock draws both ends of the kinds";

    const std::uint32_t carrier = m.CreatedBy("UnitCreate(*, 2, *", 2, at);
    m.b.AnswerFor("UnitIsUnitOnTeam", {Value::U(carrier), Value::U(2)}, Value::B(true));
    Calls calls = m.FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, m.Id("LOOSE_RELIC"), carrier);
    bool pedestal[3] = {false, false, false};
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const int slot = twin.Range(0, 2);
        pedestal[slot] = true;
        const std::string waypoint = "WP_SEAL_PEDESTAL_" + std::to_string(slot + 1);
        EXPECT_THAT(calls, ContainsInOrder({"ScriptGroupMoveToWaypoint(" + m.Name(group) + ", " + waypoint +
                                                ", true, false, false, false)",
                                            "RegisterUnitNearWaypoint(" + m.Name(carrier) + ", " + waypoint + ", 10)"}));
        // The pedestal holds its relic: the carrier tries another.
        calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, carrier, m.Id(waypoint));
    }
    EXPECT_TRUE(pedestal[0] && pedestal[2]) << "this clock draws both ends of the pedestals";
}

// A casting that begins with no battle music playing draws the music set
// over 0..2: resumed from a game saved with a pedestal cast at, its
// generator reseeded from a clock that draws each set in turn, the next
// casting check begins it.
TEST(MarshbornOp7Heart, ACastingBeginsOneOfThreeMusicSetsAsDrawn)
{
    const char* sets[3][3] = {{"0", "14", "13"}, {"2", "14", "13"}, {"3", "4", "5"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("draw " + std::to_string(r));
        Mission m;
        m.Start();
        for (const std::uint32_t other : {30u, 33u})
            ASSERT_GT(m.TimerDelay(other), 0.5) << "no draw before the check";
        vtest::ClockDrawingFirst(m, r);
        Bytes block = m.SaveBlock();
        Layout().Set(block, "PedestalCasting[1]", 1);
        ASSERT_TRUE(m.LoadBlock(block));
        const std::string set = std::string(sets[r][0]) + ", " + sets[r][1] + ", " + sets[r][2];
        const Calls begins = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0)", m.Mark()));
        EXPECT_THAT(begins, ContainsInOrder({"AddGameMessage(43, -1)",
                                             "MusicPlayMusic(" + std::string(sets[r][0]) + ", 2, 0.9, 2, false, 0)",
                                             "MusicLockTheme()",
                                             "MusicSetMusicPlayList(false, " + set + ", -1, -1, -1, -1, -1, -1, -1)"}));
    }
}

// Only an empty-handed unit of the enemy takes a relic: a unit of the local
// player, or a raider already carrying one, leaves it where it lies, reset
// for another try, which an empty-handed raider then makes.
TEST(MarshbornOp7Raids, ALocalOrFullHandedUnitLeavesTheRelicResetForAnotherTry)
{
    Mission m(kHard);
    m.Start();
    const std::size_t wave = m.RunTimer(7);
    const std::vector<std::uint32_t> raiders = m.AllCreatedBy("UnitCreate(*, 2, *", 2, wave);
    ASSERT_GE(raiders.size(), 2u);
    for (const std::uint32_t raider : raiders)
        m.b.AnswerFor("UnitIsUnitOnTeam", {Value::U(raider), Value::U(2)}, Value::B(true));
    m.Fire(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, m.Id("LOOSE_RELIC_0"), raiders[0]);
    const std::uint32_t relic = m.Id("LOOSE_RELIC_1");
    struct Row {
        const char* who;
        std::uint32_t unit;
    };
    for (const Row& row : {Row{"a lizard of the local player", m.Id("A_LIZARD")}, Row{"a raider carrying a relic", raiders[0]}}) {
        SCOPED_TRACE(row.who);
        const Calls calls = m.FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, row.unit);
        EXPECT_EQ(vtest::Only(calls, {"ObjectResetContextActionState(*", "RegisterObjectTypeContextAction(*",
                                      "UnitAttachSpellType(*", "SoundPlaySound(*", "ObjectDeleteObject(*",
                                      "UnitSetObjectDrop(*", "RegisterUnitKilled(*", "ScriptGroupMoveToWaypoint(*",
                                      "RegisterUnitNearWaypoint(*"}),
                  (Calls{"ObjectResetContextActionState(LOOSE_RELIC_1, false)", "RegisterObjectTypeContextAction(57, 48)"}));
    }
    EXPECT_EQ(m.Saved("RelicCarriers[1]"), kNone);
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, raiders[1]),
                ContainsInOrder({"ObjectDeleteObject(LOOSE_RELIC_1)", "UnitSetObjectDrop(" + m.Name(raiders[1]) + ", 12)"}));
    EXPECT_EQ(m.Saved("RelicCarriers[1]"), raiders[1]);
}

// ---------------------------------------------------------------------------
// The heart.

TEST(MarshbornOp7Heart, AFullHeartDropsActionsArrivalsAndChecksThenLoses)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.SendFirstCasterGroup();
    m.Arrive(group);
    // Just below full: the next casting check fills it.
    m.b.AnswerFor("ObjectGetHealthPercent", {Value::U(m.Id("HEART_OF_VELSARIS"))}, Value::F(0.999f));
    std::size_t mark = m.Mark();
    m.b.Advance(8.0);
    Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"ObjectSetHealthPercent(HEART_OF_VELSARIS, 100.05*",
                                        "RegisterCountdownGameTimer(10, 1, -1)", "SoundStopSound(*, 0)",
                                        "SoundPlaySound(1160, -1, 0, -1, false)",
                                        "RegisterCountdownGameTimer(36, 3, -1)"}));
    // Every caster group and raiding party stops its animation and goes
    // home; the three raider slots are empty on normal.
    EXPECT_THAT(calls, ContainsInOrder({"RegisterCountdownGameTimer(36, 3, -1)",
                                        "ObjectPlayAnimation(SEAL_PEDESTAL_1, 30, -1, false)",
                                        "ScriptGroupAllUnitsPlayAnimation(*, 30, -1, false)",
                                        "ScriptGroupMoveToWaypoint(*, WP_LIZARD_TOWN, true, false, false, false)",
                                        "ScriptGroupAllUnitsPlayAnimation(-1, 30, -1, false)",
                                        "ScriptGroupMoveToWaypoint(-1, WP_LIZARD_TOWN, true, false, false, false)"}));
    EXPECT_THAT(calls, NoLine("ScriptGroupAllUnitsPlayAnimation(*, 30, -1, true)"));
    EXPECT_EQ(CountMatching(calls, "ScriptGroupMoveToWaypoint(*, WP_LIZARD_TOWN, true, false, false, false)"), 6u)
        << "three caster slots, then three raider slots";
    // Then every chant ends: each dark relic goes dark.
    EXPECT_THAT(calls, ContainsInOrder({"ScriptGroupMoveToWaypoint(-1, WP_LIZARD_TOWN, true, false, false, false)",
                                        "ObjectPlayAnimation(DARK_RELIC_1, 30, -1, false)",
                                        "ObjectPlayAnimation(DARK_RELIC_2, 30, -1, false)",
                                        "ObjectPlayAnimation(DARK_RELIC_3, 30, -1, false)"}));
    EXPECT_EQ(m.Saved("HeartFull"), 1u);
    // Checks are dropped: no heart update after the fill.
    mark = m.Mark();
    m.Fire(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, m.Id("LOOSE_RELIC"), m.Id("SOMEONE"));
    EXPECT_THAT(m.CallsSince(mark), ::testing::IsEmpty());
    m.b.Advance(5.0);
    EXPECT_THAT(m.CallsSince(0), HasLine("EndGame(false, 0)"));
    m.ExpectNoAnomalies();
}

// The casting check fills the heart at 100 points or more: one caster
// group casting adds 0.15 to what the heart holds, so 0.9985 reaches exactly
// 100 in single precision, and the fraction just below it stays short.
struct HeartFullCase {
    const char* name;
    float fraction;
    bool full;
};

void PrintTo(const HeartFullCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7HeartFull : public ::testing::TestWithParam<HeartFullCase> {};

TEST_P(MarshbornOp7HeartFull, TheCastingCheckFillsTheHeartFromExactlyAHundred)
{
    const HeartFullCase& c = GetParam();
    Mission m;
    m.Start();
    m.Arrive(m.SendFirstCasterGroup());
    m.b.AnswerFor("ObjectGetHealthPercent", {Value::U(m.Id("HEART_OF_VELSARIS"))}, Value::F(c.fraction));
    const std::size_t mark = m.Mark();
    m.b.Advance(8.0);
    const Calls calls = m.CallsSince(mark);
    ASSERT_THAT(calls, HasLine("ObjectSetHealthPercent(HEART_OF_VELSARIS, *)")) << "no casting check ran";
    if (c.full)
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(10, 1, -1)"));
    else
        EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(10, *"));
    EXPECT_EQ(m.Saved("HeartFull"), c.full ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Fractions, MarshbornOp7HeartFull,
                         ::testing::Values(HeartFullCase{"JustShortOfAHundred", 0.99849993f, false},
                                           HeartFullCase{"ExactlyAHundred", 0.9985f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing acting, the drift (timer 5, every second) moves the heart
// 0.75 points toward 50 and re-arms itself; a heart at exactly 50 stays and
// nothing is sent about it.
struct DriftCase {
    const char* name;
    float fraction;
    const char* set; // the heart's new value, or "" when nothing is sent
};

void PrintTo(const DriftCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7HeartDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(MarshbornOp7HeartDrift, TheDriftMovesTheHeartTowardFiftyAndStopsThere)
{
    const DriftCase& c = GetParam();
    Mission m;
    m.Start();
    m.b.AnswerFor("ObjectGetHealthPercent", {Value::U(m.Id("HEART_OF_VELSARIS"))}, Value::F(c.fraction));
    const Calls calls = m.TimerCalls(5);
    EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(5, 1, -1)"));
    if (*c.set) {
        EXPECT_THAT(calls, ContainsInOrder({std::string("ObjectSetHealthPercent(HEART_OF_VELSARIS, ") + c.set + ")",
                                            "SetScriptProgressBarTargetAlpha(*)"}));
    } else {
        EXPECT_THAT(calls, NoLine("ObjectSetHealthPercent(*"));
        EXPECT_THAT(calls, NoLine("SetScriptProgressBarTargetAlpha(*"));
    }
    EXPECT_THAT(calls, NoLine("ObjectPlayAnimation(HEART_OF_VELSARIS, *"));
}

INSTANTIATE_TEST_SUITE_P(Fractions, MarshbornOp7HeartDrift,
                         ::testing::Values(DriftCase{"BelowFiftyRises", 0.25f, "25.75"},
                                           DriftCase{"AtFiftyStays", 0.5f, ""},
                                           DriftCase{"AboveFiftyFalls", 0.75f, "74.25"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarshbornOp7Heart, AnEmptyHeartArmsTheDefeatOnceAndStopsTheRitualCheck)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    m.Arrive(group);
    m.RunTimer(26);
    m.RunTimer(27);
    // One chanted relic: 0.3 points a second from 50, empty in about 167 s.
    const std::size_t mark = m.Mark();
    m.b.Advance(200.0);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "RegisterCountdownGameTimer(36, 3, -1)"), 1u);
    EXPECT_THAT(calls, ContainsInOrder({"AddGameMessage(42, -1)", "RegisterCountdownGameTimer(36, 3, -1)",
                                        "SoundPlaySound(1161, -1, 0, -1, false)", "EndGame(false, 0)"}));
    m.ExpectNoAnomalies();
}

// A chant at one dark relic: the casting side's check turns the heart to
// its chanting look with the five chant sounds; the ritual side's check
// begins the ritual (message, sounds, the first-ritual line, battle music,
// the heart lowered 0.15 points); when the group is weakened the next
// ritual check ends it (music, message, sounds, the heart sounds and the
// ritual sound stopped).
TEST(MarshbornOp7Heart, AChantBeginsAndEndsWithItsLookSoundsAndMusic)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    m.Arrive(group);
    m.RunTimer(26);
    m.RunTimer(27);
    const std::size_t chant = m.Mark();
    const Calls look = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0)", chant));
    EXPECT_THAT(look, testing::ElementsAreArray(vtest::LinesLike(
                          {"ObjectGetHealthPercent(HEART_OF_VELSARIS)", "RegisterCountdownGameTimer(4, 0.5, 0)",
                           "ObjectGetAnimationState(DARK_RELIC_1)", "ObjectGetAnimationState(DARK_RELIC_2)",
                           "ObjectGetAnimationState(DARK_RELIC_3)", "ObjectPlayAnimation(HEART_OF_VELSARIS, 1, -1, false)",
                           "SoundStopSound(0, 1)", "SoundPlaySound(1253, 1, 0, -1, false)",
                           "SoundPlaySound(1250, 0.8, 2, -1, false)",
                           "SoundPlaySoundAtWaypoint(2016, WP_MAP_CENTER, 1, 0, -1, false)",
                           "SoundPlaySoundAtWaypoint(160, WP_MAP_CENTER, 0.9, 0, -1, false)",
                           "SoundPlaySound(2007, 0.9, 2, -1, false)", "SoundPlaySound(1707, 0.65, 0, -1, false)"})));
    const Calls begin = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 1)", chant));
    EXPECT_THAT(begin, testing::ElementsAreArray(vtest::LinesLike(
                           {"ObjectGetAnimationState(DARK_RELIC_1)", "ObjectGetAnimationState(DARK_RELIC_2)",
                            "ObjectGetAnimationState(DARK_RELIC_3)", "ObjectGetHealthPercent(HEART_OF_VELSARIS)",
                            "AddGameMessage(44, -1)", "SoundPlaySound(2484, 1, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(1162, WP_MAP_CENTER, -1, 0, -1, false)",
                            "MusicSetThemeVolume(2, 0.5)",
                            "DialoguePlayLine(34, 2120, false, 0, -1, -1, -1, true, -1, true)",
                            "RegisterCountdownGameTimer(40, 4, -1)", "RegisterCountdownGameTimer(43, 7, -1)",
                            "MusicPlayMusic(*, 2, 0.9, 2, false, 0)", "MusicLockTheme()",
                            "MusicSetMusicPlayList(false, *, *, *, -1, -1, -1, -1, -1, -1, -1)",
                            "ObjectSetHealthPercent(HEART_OF_VELSARIS, 49.85)",
                            "SetScriptProgressBarTargetAlpha(0.498*)", "ObjectGetHealthPercent(HEART_OF_VELSARIS)",
                            "RegisterCountdownGameTimer(4, 0.5, 1)", "ObjectGetAnimationState(DARK_RELIC_1)",
                            "ObjectGetAnimationState(DARK_RELIC_2)", "ObjectGetAnimationState(DARK_RELIC_3)"})));
    // The first ritual's second line 4 s in; the theme back up at 7 s.
    EXPECT_EQ(m.TimerCalls(40), (Calls{"DialoguePlayLine(34, 2125, false, 0, -1, -1, -1, true, -1, true)"}));
    EXPECT_EQ(m.TimerCalls(43), (Calls{"MusicSetThemeVolume(2, 0.9)"}));

    const Bytes block = m.SaveBlock();
    std::vector<std::string> end = {"ObjectGetAnimationState(DARK_RELIC_1)", "ObjectGetAnimationState(DARK_RELIC_2)",
                                    "ObjectGetAnimationState(DARK_RELIC_3)", "ObjectGetHealthPercent(HEART_OF_VELSARIS)",
                                    "MusicPlayMusic(23, 2, 0.9, 2, false, 0)", "MusicLockTheme()",
                                    "MusicSetMusicPlayList(false, 23, 24, 22, 18, 19, 21, 20, 17, -1, -1)",
                                    "AddGameMessage(45, -1)", "SoundPlaySound(2014, 1, 0, -1, false)",
                                    "SoundPlaySound(1253, -1, 0, -1, false)"};
    for (int k = 0; k < 6; ++k)
        end.push_back("SoundStopSound(" + m.Name(Layout().Get(block, "HeartSounds[" + std::to_string(k) + "]")) + ", 5)");
    end.push_back("SoundStopSound(" + m.Name(Layout().Get(block, "RitualSound")) + ", 5)");
    for (const char* line : {"ObjectGetHealthPercent(HEART_OF_VELSARIS)", "RegisterCountdownGameTimer(4, 0.5, 1)",
                             "ObjectGetAnimationState(DARK_RELIC_1)", "ObjectGetAnimationState(DARK_RELIC_2)",
                             "ObjectGetAnimationState(DARK_RELIC_3)"})
        end.push_back(line);
    m.Weaken(group);
    EXPECT_THAT(m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 1)", m.Mark())),
                testing::ElementsAreArray(vtest::LinesLike(end)));
}

// With both sides acting the heart takes the look of the stronger side, or
// its resting look when they are even; its sounds stay as they are.
TEST(MarshbornOp7Heart, BothSidesActingTheStrongerSetsTheLookAndEvenSidesRest)
{
    struct Row {
        const char* what;
        int pedestals; // cast at, from the first
        int relics;    // chanted at, from the first
        std::uint32_t before, look;
    };
    for (const Row& r : {Row{"one against one", 1, 1, 1, 30}, Row{"two against one", 2, 1, 30, 0},
                         Row{"one against two", 1, 2, 30, 1}}) {
        SCOPED_TRACE(r.what);
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        for (int i = 0; i < r.pedestals; ++i)
            Layout().Set(block, "PedestalCasting[" + std::to_string(i) + "]", 1);
        Layout().Set(block, "CastActive", 1);
        Layout().Set(block, "HeartAnimState", r.before);
        ASSERT_TRUE(m.LoadBlock(block));
        for (int i = 0; i < r.relics; ++i)
            m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("DARK_RELIC_" + std::to_string(i + 1)))}, Value::U(1));
        const Calls tick = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0)", m.Mark()));
        EXPECT_EQ(vtest::Only(tick, {"ObjectPlayAnimation(HEART_OF_VELSARIS, *", "Sound*"}),
                  (Calls{"ObjectPlayAnimation(HEART_OF_VELSARIS, " + std::to_string(r.look) + ", -1, false)"}));
        EXPECT_EQ(m.Saved("HeartAnimState"), r.look);
    }
}

// A heart brought to exactly 0 loses too: the defeat, its sound, every
// casting and chant stopped, then the chant's last two heart sounds.
TEST(MarshbornOp7Heart, AHeartBroughtToExactlyZeroLoses)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    m.Arrive(group);
    m.RunTimer(26);
    m.RunTimer(27);
    m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 1)", m.Mark()); // the chant has begun
    const Bytes block = m.SaveBlock();
    const std::string fourth = m.Name(Layout().Get(block, "HeartSounds[4]"));
    const std::string fifth = m.Name(Layout().Get(block, "HeartSounds[5]"));
    ASSERT_NE(fourth, fifth);
    // 0.0015 x 100 - 0.15 is exactly 0 in single precision.
    m.b.AnswerFor("ObjectGetHealthPercent", {Value::U(m.Id("HEART_OF_VELSARIS"))}, Value::F(0.0015f));
    const Calls empty = m.CallsOf(m.AwaitReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 1)", m.Mark()));
    EXPECT_THAT(empty, ContainsInOrder({"ObjectSetHealthPercent(HEART_OF_VELSARIS, 0)", "AddGameMessage(42, -1)",
                                        "RegisterCountdownGameTimer(36, 3, -1)", "SoundPlaySound(1161, -1, 0, -1, false)",
                                        "SoundStopSound(" + fourth + ", 2)", "SoundStopSound(" + fifth + ", 2)"}));
    // Every chant ends with the defeat: the chanting group drops its chant,
    // then its relic goes idle; all three relics go idle.
    int slot = -1;
    for (int i = 0; i < 3; ++i)
        if (Layout().Get(block, "RitualGroups[" + std::to_string(i) + "]") == group)
            slot = i;
    ASSERT_GE(slot, 0);
    EXPECT_THAT(empty, ContainsInOrder({"SoundPlaySound(1161, -1, 0, -1, false)",
                                        "ScriptGroupAllUnitsPlayAnimation(" + m.Name(group) + ", 30, -1, false)",
                                        "ObjectPlayAnimation(DARK_RELIC_" + std::to_string(slot + 1) + ", 30, -1, false)",
                                        "SoundStopSound(" + fourth + ", 2)"}));
    EXPECT_EQ(CountMatching(empty, "ObjectPlayAnimation(DARK_RELIC_*, 30, -1, false)"), 3u);
}

TEST(MarshbornOp7Heart, WhenTheLastCastingStopsItsCastSoundFadesWithTheHeartSounds)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.SendFirstCasterGroup();
    m.Arrive(group);
    m.b.Advance(7.0); // faced, cast, and the casting check begins the casting
    const std::uint32_t castSound = m.Saved("CastSound");
    ASSERT_NE(castSound, 0u);
    m.Weaken(group);
    const std::size_t mark = m.Mark();
    m.b.Advance(0.6);
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"MusicPlayMusic(19, 2, 0.9, 2, false, 0)", "MusicLockTheme()",
                                        "MusicSetMusicPlayList(false, 19, 18, 22, 23, 24, 21, 20, -1, -1, -1)",
                                        "SoundStopSound(" + m.Name(castSound) + ", 5)"}));
    // The casting check that ends it, call for call: all eight heart sounds
    // and the cast sound faded; then the heart, with neither side acting,
    // goes back to its idle look and fades the eight again.
    std::vector<std::string> eight;
    for (int k = 0; k < 8; ++k)
        eight.push_back("SoundStopSound(" + m.Name(m.Saved("HeartSounds[" + std::to_string(k) + "]")) + ", 5)");
    std::vector<std::string> ends = {"ObjectGetHealthPercent(HEART_OF_VELSARIS)", "MusicPlayMusic(19, 2, 0.9, 2, false, 0)",
                                     "MusicLockTheme()",
                                     "MusicSetMusicPlayList(false, 19, 18, 22, 23, 24, 21, 20, -1, -1, -1)"};
    ends.insert(ends.end(), eight.begin(), eight.end());
    ends.push_back("SoundStopSound(" + m.Name(castSound) + ", 5)");
    for (const char* line : {"RegisterCountdownGameTimer(4, 0.5, 0)", "ObjectGetAnimationState(DARK_RELIC_1)",
                             "ObjectGetAnimationState(DARK_RELIC_2)", "ObjectGetAnimationState(DARK_RELIC_3)",
                             "ObjectPlayAnimation(HEART_OF_VELSARIS, 30, -1, false)"})
        ends.push_back(line);
    ends.insert(ends.end(), eight.begin(), eight.end());
    EXPECT_THAT(m.CallsAfterReport("Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0)", mark),
                ::testing::ElementsAreArray(vtest::LinesLike(ends)));
    EXPECT_EQ(m.Saved("CastActive"), 0u);
    EXPECT_EQ(m.Saved("RitualMusicPlaying"), 0u);
}

// The caster wave (timer 8) and the ritual wave (timer 25) share one cap of
// five active groups: at four a wave still makes a group of its kind (and
// the count reaches five), at five it only refills.
struct GroupCapCase {
    const char* name;
    std::uint32_t wave;
    std::uint32_t active;
    bool created;
};

void PrintTo(const GroupCapCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7GroupCap : public ::testing::TestWithParam<GroupCapCase> {};

TEST_P(MarshbornOp7GroupCap, AWaveMakesANewGroupOnlyBelowFiveActive)
{
    const GroupCapCase& c = GetParam();
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "ActiveGroupCount", c.active);
    // The other kind's town is beaten, so that its wave, which may come
    // first, makes no group of its own.
    Layout().Set(block, c.wave == 8 ? "Player3Beaten" : "Player1Beaten", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t at = m.RunTimer(c.wave);
    const Calls calls = m.CallsOf(at);
    if (c.created) {
        EXPECT_EQ(CountMatching(calls, "ScriptGroupCreateGroup(*"), 1u);
        EXPECT_EQ(m.Saved("ActiveGroupCount"), c.active + 1);
    } else {
        EXPECT_THAT(calls, NoLine("ScriptGroupCreateGroup(*"));
        EXPECT_EQ(m.Saved("ActiveGroupCount"), c.active);
    }
    EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(" + std::to_string(c.wave) + ", *, -1)"));
}

INSTANTIATE_TEST_SUITE_P(Counts, MarshbornOp7GroupCap,
                         ::testing::Values(GroupCapCase{"CasterWaveAtFourMakesAGroup", 8, 4, true},
                                           GroupCapCase{"CasterWaveAtFiveOnlyRefills", 8, 5, false},
                                           GroupCapCase{"RitualWaveAtFourMakesAGroup", 25, 4, true},
                                           GroupCapCase{"RitualWaveAtFiveOnlyRefills", 25, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Beams and morphs.

TEST(MarshbornOp7Beams, ABeamFromAnOriginWithItsBlastAndBothEffectsEnded)
{
    Mission m;
    m.Start();
    const std::size_t at = m.RunTimer(30);
    const Calls calls = m.CallsOf(at);
    EXPECT_THAT(calls, ContainsInOrder({"GetWaypoint(WP_HEART_EFFECT_SOURCE, *",
                                        "GetWaypoint(BEAM_ORIGIN_*", "EffectPlayConnectedPosition(1003, 0, *",
                                        "RegisterCountdownGameTimer(31, 0.75, *)",
                                        "SoundPlaySoundAtWaypoint(73, WP_MAP_CENTER, 0.9, 0, -1, false)",
                                        "EffectPlayPosition(307, 0, *", "RegisterCountdownGameTimer(32, 0.3, *)",
                                        "SoundPlaySoundAtPosition(70, *, 0.9, 0, -1, false)",
                                        "RegisterCountdownGameTimer(30, *, -1)"}));
    EXPECT_THAT(m.TimerCalls(32), HasLine("EffectKillEffect(*)"));
    EXPECT_THAT(m.TimerCalls(31), HasLine("EffectKillEffect(*)"));
}

TEST(MarshbornOp7Beams, AMorphedCasterLeavesItsGroupAndTurnsBackAfter15Seconds)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.SendFirstCasterGroup();
    const std::uint32_t caster = m.CreatedBy("UnitCreate(144, 2, *", 2);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(caster));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(144));
    // The caster keeps its side through the morph and back.
    m.b.AnswerOut("UnitGetPlayerID", {Value::U(caster)}, 1, Value::U(2));
    const Calls morph = m.TimerCalls(33);
    const std::string u = m.Name(caster);
    EXPECT_THAT(morph, ContainsInOrder({"UnitMorphUnit(" + u + ", 9, 2)",
                                        "SoundPlaySoundAtPosition(2213, *, -1, 0, -1, false)",
                                        "RegisterCountdownGameTimer(35, 15, " + u + ")",
                                        "UnitAttachSpellType(" + u + ", 574)", "UnitPlayAnimation(" + u + ", 30, -1, false)",
                                        "ScriptGroupRemoveUnitFromGroup(" + m.Name(group) + ", " + u + ")",
                                        "RegisterCountdownGameTimer(33, *, -1)"}));
    m.b.Answer("UnitIsUnitAlive", Value::B(true));
    EXPECT_THAT(m.TimerCalls(35), ContainsInOrder({"UnitMorphUnit(" + u + ", 144, 2)",
                                                   "SoundPlaySound(1935, -1, 0, -1, false)"}));
    // Two casters left, both alive: the next wave adds one to the group and
    // sends it to its pedestal again.
    const std::string pedestal = vtest::ArgsOf(vtest::Matching(m.CallsSince(0), "ScriptGroupMoveToWaypoint(" + m.Name(group) + ", *").at(0)).at(1);
    const Calls wave = m.TimerCalls(8);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_THAT(wave, NoLine("ScriptGroupAddUnitOnlyToUsedIndices(*"));
    EXPECT_EQ(CountMatching(wave, "UnitCreate(144, 2, *, WP_ORDER_SPAWN, false, true)"), 1u);
    EXPECT_THAT(wave, ContainsInOrder({"ScriptGroupAddUnit(" + m.Name(group) + ", *)",
                                       "ScriptGroupMoveToWaypoint(" + m.Name(group) + ", " + pedestal +
                                           ", true, false, false, false)"}));
}

// A unit of no group turned by the heart only morphs: no animation, no
// group left.
TEST(MarshbornOp7Beams, AMorphedUnitOfNoGroupLeavesNoGroup)
{
    Mission m;
    m.Start();
    const std::uint32_t unit = m.Id("A_LIZARD");
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(unit));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(224));
    m.b.AnswerOut("UnitGetPlayerID", {Value::U(unit)}, 1, Value::U(0));
    const Calls morph = m.TimerCalls(33);
    EXPECT_THAT(morph, ContainsInOrder({"UnitMorphUnit(A_LIZARD, 9, 0)", "RegisterCountdownGameTimer(35, 15, A_LIZARD)",
                                        "UnitAttachSpellType(A_LIZARD, 574)", "RegisterCountdownGameTimer(33, *, -1)"}));
    EXPECT_THAT(morph, NoLine("UnitPlayAnimation(*"));
    EXPECT_THAT(morph, NoLine("ScriptGroupRemoveUnitFromGroup(*"));
}

// A morphed unit leaves its group whichever slot of the caster groups, the
// raiding parties or the ritual groups holds it, the first included.
TEST(MarshbornOp7Beams, AMorphedUnitLeavesItsGroupInAnySlotOfEachKind)
{
    constexpr std::uint32_t kGroup = 0x5150;
    for (const char* kind : {"CasterGroups", "RaiderGroups", "RitualGroups"})
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(std::string(kind) + "[" + std::to_string(slot) + "]");
            Mission m;
            m.Start();
            Bytes block = m.SaveBlock();
            Layout().Set(block, std::string(kind) + "[" + std::to_string(slot) + "]", kGroup);
            ASSERT_TRUE(m.LoadBlock(block));
            const std::uint32_t unit = m.Id("A_LIZARD");
            m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(unit));
            m.b.Answer("UnitIsRegular", Value::B(false));
            m.b.Answer("UnitGetUnitType", Value::U(224));
            m.b.AnswerOut("ScriptGroupFindGroupFromUnit", {Value::U(unit)}, 1, Value::U(kGroup));
            EXPECT_THAT(m.TimerCalls(33), ContainsInOrder({"UnitMorphUnit(A_LIZARD, 9, *)",
                                                           "UnitPlayAnimation(A_LIZARD, 30, -1, false)",
                                                           "ScriptGroupRemoveUnitFromGroup(" + m.Name(kGroup) + ", A_LIZARD)"}));
        }
}

// The first caster group sent since `mark` loses one caster to a morph
// (timer 33's pick) and another to death.
void LoseAMorphedAndADeadCaster(Mission& m, std::size_t mark)
{
    const std::vector<std::uint32_t> casters = m.AllCreatedBy("UnitCreate(144, 2, *", 2, mark);
    ASSERT_EQ(casters.size(), 3u);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(casters[0]));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(144));
    m.RunTimer(33);
    m.b.MarkDead(casters[1]);
}

// With the reinforcement size at 2 (as a block saved after three groups had
// losses holds it), a group of two, one of them dead, gets one caster in the
// dead one's place and one more for the missing third.
TEST(MarshbornOp7Casters, ARaisedRefillSizeReplacesTheDeadThenAddsTheMissing)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "CasterRefillSize", 2);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t mark = m.Mark();
    const std::uint32_t group = m.SendFirstCasterGroup();
    ASSERT_NO_FATAL_FAILURE(LoseAMorphedAndADeadCaster(m, mark));
    const std::string g = m.Name(group);
    const Calls wave = m.TimerCalls(8);
    EXPECT_EQ(CountMatching(wave, "UnitCreate(144, 2, *, WP_ORDER_SPAWN, false, true)"), 2u);
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), 1u);
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnit(" + g + ", *)"), 1u);
}

// The same group short of a morphed caster and a dead one, with five groups
// active: it is not reinforced (no new member, no march order for the
// group) but refilled in its places up to three living casters.
TEST(MarshbornOp7Casters, AtTheCapAShortGroupIsRefilledNotReinforced)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    const std::uint32_t group = m.SendFirstCasterGroup();
    ASSERT_NO_FATAL_FAILURE(LoseAMorphedAndADeadCaster(m, mark));
    Bytes block = m.SaveBlock();
    Layout().Set(block, "ActiveGroupCount", 5);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::string g = m.Name(group);
    const Calls wave = m.TimerCalls(8);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_THAT(wave, NoLine("ScriptGroupAddUnit(*"));
    EXPECT_THAT(wave, NoLine("ScriptGroupMoveToWaypoint(*"));
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), 2u);
    EXPECT_EQ(CountMatching(wave, "UnitMoveWaypoint(*, WP_SEAL_PEDESTAL_*, true, false, false, true)"), 2u);
}

// Three ritual waves fill the three dark relics' slots; each group is
// placed at its own relic, faces it, chants and stops when weakened. With
// every slot holding a group, a chanter lost from the first is made good.
TEST(MarshbornOp7Rituals, ThreeWavesFillTheThreeSlotsAndEachGroupChantsAndWeakens)
{
    Mission m;
    m.Start();
    // The caster groups sent meanwhile are wiped out, so that the shared
    // cap of five groups does not stop the ritual waves.
    auto wipeOutCasters = [&m] {
        for (int slot = 0; slot < 3; ++slot) {
            const std::uint32_t casters = m.Saved("CasterGroups[" + std::to_string(slot) + "]");
            if (casters != kNone)
                m.Fire(BSE_SCRIPT_GROUP_KILLED, casters, 2);
        }
    };
    for (int wave = 0; wave < 3; ++wave) {
        m.RunTimer(25);
        wipeOutCasters();
    }
    std::set<std::uint32_t> groups;
    for (int slot = 0; slot < 3; ++slot)
        groups.insert(m.Saved("RitualGroups[" + std::to_string(slot) + "]"));
    ASSERT_EQ(groups.size(), 3u);
    ASSERT_EQ(groups.count(kNone), 0u);

    for (unsigned int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const std::uint32_t group = m.Saved("RitualGroups[" + std::to_string(slot) + "]");
        const std::string g = m.Name(group);
        const std::string n = std::to_string(slot + 1);
        const Calls arrive = m.Arrive(group);
        EXPECT_EQ(CountMatching(arrive, "UnitMoveWaypoint(*, WP_DARK_RELIC_" + n + "_CAST_*, true, false, false, true)"),
                  5u);
        EXPECT_THAT(arrive, HasLine("RegisterCountdownGameTimer(26, 5, " + std::to_string(slot) + ")"));
        EXPECT_EQ(m.TimerCalls(26), (Calls{"ScriptGroupAllUnitsFaceObject(" + g + ", DARK_RELIC_" + n + ", true, false)",
                                           "RegisterCountdownGameTimer(27, 1, " + std::to_string(slot) + ")"}));
        m.RunTimer(27);
        const std::uint32_t chant = m.Saved("ChantSounds[" + std::to_string(slot) + "]");
        ASSERT_NE(chant, 0u);
        EXPECT_EQ(m.Weaken(group),
                  (Calls{"ScriptGroupAllUnitsPlayAnimation(" + g + ", 30, -1, false)",
                         "ScriptGroupAllUnitsSetIdle(" + g + ")", "ObjectPlayAnimation(DARK_RELIC_" + n + ", 30, -1, false)",
                         "RegisterScriptGroupNumUnitsNearWaypoint(" + g + ", 5, WP_DARK_RELIC_" + n + ", 10)",
                         "SoundStopSound(" + m.Name(chant) + ", 2)"}));
    }

    const std::uint32_t first = m.Saved("RitualGroups[0]");
    const std::uint32_t member = m.LastArg("ScriptGroupAddUnit(" + m.Name(first) + ", *", 1);
    m.b.MarkDead(member);
    const Calls refill = m.TimerCalls(25);
    EXPECT_THAT(refill, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_EQ(CountMatching(refill, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 1u);
    EXPECT_THAT(refill, ContainsInOrder({"UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)",
                                         "ScriptGroupAddUnitOnlyToUsedIndices(*, " + m.Name(first) + ")",
                                         "UnitMoveWaypoint(*, WP_DARK_RELIC_1, true, false, false, true)"}));
}

// A ritual group's killed report frees its own slot, the first and the
// last included: its relic rests (animation 30) and one group fewer counts
// against the cap.
class MarshbornOp7RitualKilled : public ::testing::TestWithParam<int> {};

TEST_P(MarshbornOp7RitualKilled, FreesItsSlotAndRestsItsRelic)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    Bytes block = m.SaveBlock();
    for (const auto& [field, value] : vtest::OneInSlot("RitualGroups", slot, group))
        Layout().Set(block, field, value);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::uint32_t active = m.Saved("ActiveGroupCount");
    EXPECT_EQ(m.FireAndCalls(BSE_SCRIPT_GROUP_KILLED, group, 4),
              (Calls{"ObjectPlayAnimation(DARK_RELIC_" + std::to_string(slot + 1) + ", 30, -1, false)"}));
    EXPECT_EQ(m.Saved(vtest::SlotField("RitualGroups", slot)), kNone);
    EXPECT_EQ(m.Saved("ActiveGroupCount"), active - 1);
}

INSTANTIATE_TEST_SUITE_P(Slots, MarshbornOp7RitualKilled, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Slot" + std::to_string(info.param); });

TEST(MarshbornOp7Rituals, AGroupThatLostAChanterToAMorphIsReinforcedNotReplaced)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    const std::uint32_t chanter = m.CreatedBy("UnitCreate(206, 4, *", 2);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(chanter));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(206));
    EXPECT_THAT(m.TimerCalls(33), HasLine("ScriptGroupRemoveUnitFromGroup(" + m.Name(group) + ", " +
                                          m.Name(chanter) + ")"));
    const Calls wave = m.TimerCalls(25);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_EQ(CountMatching(wave, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 1u);
    EXPECT_THAT(wave, ContainsInOrder({"ScriptGroupAddUnit(" + m.Name(group) + ", *)",
                                       "ScriptGroupMoveToWaypoint(" + m.Name(group) + ", WP_DARK_RELIC_*, true, "
                                                                                     "false, false, false)"}));
}

// The same group with the groups' cap reached (five active): the wave only
// tops it up to five live chanters, each sent to its relic; no new group,
// no reinforcement.
TEST(MarshbornOp7Rituals, AtTheCapAShortGroupIsRefilledNotReinforced)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.RaiseFirstRitualGroup();
    const std::uint32_t chanter = m.CreatedBy("UnitCreate(206, 4, *", 2);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(chanter));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(206));
    m.RunTimer(33);
    Bytes block = m.SaveBlock();
    Layout().Set(block, "ActiveGroupCount", 5);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::string g = m.Name(group);
    const Calls wave = m.TimerCalls(25);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_THAT(wave, NoLine("ScriptGroupAddUnit(*"));
    EXPECT_THAT(wave, NoLine("ScriptGroupMoveToWaypoint(*"));
    EXPECT_EQ(CountMatching(wave, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 1u);
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), 1u);
    EXPECT_EQ(CountMatching(wave, "UnitMoveWaypoint(*, WP_DARK_RELIC_*, true, false, false, true)"), 1u);
}

// Reinforcing a short group is also held by the cap: one group short of
// the cap (four active) the short group of either kind is reinforced (new
// members and a march order), at the cap (five) only refilled.
struct ShortGroupCase {
    const char* name;
    bool casters;
    std::uint32_t active;
    bool reinforced;
};

void PrintTo(const ShortGroupCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7ShortGroupCap : public ::testing::TestWithParam<ShortGroupCase> {};

TEST_P(MarshbornOp7ShortGroupCap, AShortGroupIsReinforcedOnlyBelowFiveActive)
{
    const ShortGroupCase& c = GetParam();
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    std::uint32_t group = kNone;
    if (c.casters) {
        group = m.SendFirstCasterGroup();
        ASSERT_NO_FATAL_FAILURE(LoseAMorphedAndADeadCaster(m, mark));
    } else {
        group = m.RaiseFirstRitualGroup();
        m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(m.CreatedBy("UnitCreate(206, 4, *", 2)));
        m.b.Answer("UnitIsRegular", Value::B(false));
        m.b.Answer("UnitGetUnitType", Value::U(206));
        m.RunTimer(33);
    }
    Bytes block = m.SaveBlock();
    Layout().Set(block, "ActiveGroupCount", c.active);
    Layout().Set(block, c.casters ? "Player3Beaten" : "Player1Beaten", 1); // the other wave makes no group
    ASSERT_TRUE(m.LoadBlock(block));
    const std::string g = m.Name(group);
    const Calls wave = m.TimerCalls(c.casters ? 8 : 25);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    const std::string march = "ScriptGroupMoveToWaypoint(" + g + ", *";
    if (c.reinforced) {
        EXPECT_THAT(wave, HasLine(march));
    } else {
        EXPECT_THAT(wave, NoLine(march));
        EXPECT_THAT(wave, NoLine("ScriptGroupAddUnit(" + g + ", *)"));
        EXPECT_THAT(wave, HasLine("ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"));
    }
    EXPECT_EQ(m.Saved("ActiveGroupCount"), c.active);
}

INSTANTIATE_TEST_SUITE_P(Counts, MarshbornOp7ShortGroupCap,
                         ::testing::Values(ShortGroupCase{"CastersAtFourReinforced", true, 4, true},
                                           ShortGroupCase{"CastersAtFiveRefilled", true, 5, false},
                                           ShortGroupCase{"RitualAtFourReinforced", false, 4, true},
                                           ShortGroupCase{"RitualAtFiveRefilled", false, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The third group of a kind with losses raises that kind's reinforcement
// size one step (ritual groups 1, 3, 5; caster groups 1, 2, 3); fewer
// groups with losses raise nothing.
struct RefillStepCase {
    const char* name;
    bool casters;       // the caster groups (else the ritual groups)
    int losses;         // groups with a dead unit
    std::uint32_t before;
    std::uint32_t after;
};

void PrintTo(const RefillStepCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7RefillStep : public ::testing::TestWithParam<RefillStepCase> {};

TEST_P(MarshbornOp7RefillStep, ThreeGroupsWithLossesRaiseTheReinforcementSizeOneStep)
{
    const RefillStepCase& c = GetParam();
    const std::uint32_t wave = c.casters ? 8 : 25;
    const std::string kind = c.casters ? "CasterGroups" : "RitualGroups";
    const std::string size = c.casters ? "CasterRefillSize" : "RitualRefillSize";
    Mission m;
    m.Start();
    for (int w = 0; w < 3; ++w) {
        m.RunTimer(wave);
        // The other kind's groups are wiped out, so that the shared cap of
        // five groups does not stop this kind's waves.
        for (int slot = 0; slot < 3; ++slot) {
            const std::uint32_t other = m.Saved((c.casters ? "RitualGroups[" : "CasterGroups[") + std::to_string(slot) + "]");
            if (other != kNone)
                m.Fire(BSE_SCRIPT_GROUP_KILLED, other, c.casters ? 4 : 2);
        }
    }
    // The timed steps (300 s, 600 s) out of the way first.
    for (const std::uint32_t timer : {28u, 29u})
        if (m.TimerArmed(timer))
            m.RunTimer(timer);
    const Calls all = m.CallsSince(0);
    for (int slot = 0; slot < 3; ++slot) {
        const std::uint32_t group = m.Saved(kind + "[" + std::to_string(slot) + "]");
        ASSERT_NE(group, kNone) << slot;
        const Calls added = vtest::Matching(all, "ScriptGroupAddUnit(" + m.Name(group) + ", *)");
        ASSERT_FALSE(added.empty()) << slot;
        if (slot < c.losses)
            m.b.MarkDead(m.IdOf(vtest::ArgsOf(added.front()).at(1)));
    }
    Bytes block = m.SaveBlock();
    Layout().Set(block, size, c.before);
    ASSERT_TRUE(m.LoadBlock(block));
    m.RunTimer(wave);
    EXPECT_EQ(m.Saved(size), c.after);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarshbornOp7RefillStep,
                         ::testing::Values(RefillStepCase{"OneToThree", false, 3, 1, 3},
                                           RefillStepCase{"ThreeToFive", false, 3, 3, 5},
                                           RefillStepCase{"FiveStays", false, 3, 5, 5},
                                           RefillStepCase{"TwoWithLossesLeaveOne", false, 2, 1, 1},
                                           RefillStepCase{"TwoWithLossesLeaveThree", false, 2, 3, 3},
                                           RefillStepCase{"CastersOneToTwo", true, 3, 1, 2},
                                           RefillStepCase{"CastersTwoToThree", true, 3, 2, 3},
                                           RefillStepCase{"CastersThreeStays", true, 3, 3, 3},
                                           RefillStepCase{"CastersTwoWithLossesLeaveOne", true, 2, 1, 1},
                                           RefillStepCase{"CastersTwoWithLossesLeaveTwo", true, 2, 2, 2}),
                         [](const ::testing::TestParamInfo<RefillStepCase>& info) { return std::string(info.param.name); });

// A group short of a morphed chanter and with a dead one, reinforced by up
// to three: the dead one is replaced once in its place, then the missing
// one is added.
TEST(MarshbornOp7Rituals, AReinforcementReplacesEachDeadChanterOnceThenAddsTheMissing)
{
    // The group where it was raised, and moved to the first slot: the slots
    // are searched from the first on.
    for (const bool firstSlot : {false, true}) {
        SCOPED_TRACE(firstSlot ? "the group in the first slot" : "the group where it was raised");
        Mission m;
        m.Start();
        const std::uint32_t group = m.RaiseFirstRitualGroup();
        const std::vector<std::uint32_t> chanters = m.AllCreatedBy("UnitCreate(206, 4, *", 2);
        ASSERT_EQ(chanters.size(), 5u);
        m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(chanters[0]));
        m.b.Answer("UnitIsRegular", Value::B(false));
        m.b.Answer("UnitGetUnitType", Value::U(206));
        m.RunTimer(33);
        m.b.MarkDead(chanters[1]);
        Bytes block = m.SaveBlock();
        Layout().Set(block, "RitualRefillSize", 3);
        if (firstSlot) {
            for (int slot = 1; slot < 3; ++slot) {
                const std::string at = "RitualGroups[" + std::to_string(slot) + "]";
                if (Layout().Get(block, at) == group) {
                    Layout().Set(block, at, Layout().Get(block, "RitualGroups[0]"));
                    Layout().Set(block, "RitualGroups[0]", group);
                }
            }
            ASSERT_EQ(Layout().Get(block, "RitualGroups[0]"), group);
        }
        ASSERT_TRUE(m.LoadBlock(block));
        const std::string g = m.Name(group);
        const Calls wave = m.TimerCalls(25);
        EXPECT_EQ(CountMatching(wave, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 2u);
        EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), 1u);
        EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnit(" + g + ", *)"), 1u);
    }
}

// With every slot holding a group, a caster wave refills an understrength
// one (a member dead): after the five draws that look for a free slot, up
// to three draws over 0..2 for a slot short of three living casters, then
// the first such slot in order. Each case names the slots short of a
// caster and the draws the clock gives.
struct RefillSlotCase {
    const char* name;
    bool shortSlot[3];
    bool (*draws)(const std::vector<int>& d); // the eight draws of the wave
    int refilled;
};

void PrintTo(const RefillSlotCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7CasterRefillSlot : public ::testing::TestWithParam<RefillSlotCase> {};

TEST_P(MarshbornOp7CasterRefillSlot, TheDrawnShortGroupElseTheFirstInOrder)
{
    const RefillSlotCase& c = GetParam();
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "Player3Beaten", 1); // no ritual group counts against the cap
    ASSERT_TRUE(m.LoadBlock(block));
    for (int wave = 0; wave < 3; ++wave)
        m.RunTimer(8);
    std::uint32_t groups[3];
    for (int slot = 0; slot < 3; ++slot) {
        groups[slot] = m.Saved(vtest::SlotField("CasterGroups", slot));
        ASSERT_NE(groups[slot], kNone) << slot;
        if (c.shortSlot[slot])
            m.b.MarkDead(m.LastArg("ScriptGroupAddUnit(" + m.Name(groups[slot]) + ", *", 1));
    }
    m.b.Advance(m.TimerDelay(8) - 0.05);
    for (const std::uint32_t other : {25u, 30u, 33u})
        ASSERT_GT(m.TimerDelay(other), m.TimerDelay(8)) << "no draw between the load and the wave";
    vtest::ClockDrawing(m, 8, c.draws);
    m.SaveAndLoad();
    const Calls wave = m.TimerCalls(8);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + m.Name(groups[slot]) + ")"),
                  slot == c.refilled ? 1u : 0u)
            << slot;
    EXPECT_THAT(wave, HasLine("UnitMoveWaypoint(*, WP_SEAL_PEDESTAL_" + std::to_string(c.refilled + 1) +
                              ", true, false, false, true)"));
}

INSTANTIATE_TEST_SUITE_P(
    Slots, MarshbornOp7CasterRefillSlot,
    ::testing::Values(
        RefillSlotCase{"AllShortSlot0Drawn", {true, true, true}, [](const std::vector<int>& d) { return d[5] == 0; }, 0},
        RefillSlotCase{"AllShortSlot2Drawn", {true, true, true}, [](const std::vector<int>& d) { return d[5] == 2; }, 2},
        RefillSlotCase{"Slots1And2ShortSlot2DrawnThird",
                       {false, true, true},
                       [](const std::vector<int>& d) { return d[5] == 0 && d[6] == 0 && d[7] == 2; },
                       2},
        RefillSlotCase{"Slot0ShortNeverDrawn",
                       {true, false, false},
                       [](const std::vector<int>& d) { return d[5] != 0 && d[6] != 0 && d[7] != 0; },
                       0},
        RefillSlotCase{"Slot2ShortNeverDrawn",
                       {false, false, true},
                       [](const std::vector<int>& d) { return d[5] != 2 && d[6] != 2 && d[7] != 2; },
                       2}),
    [](const ::testing::TestParamInfo<RefillSlotCase>& info) { return std::string(info.param.name); });

// A group one member short (a morphed one left it) with `dead` of its
// members dead, reinforced by a wave with the reinforcement size `size`:
// the dead are replaced in their places, no more of them than the size,
// then the missing member is added while the size allows. A group that
// lost more than the size gets no more than the size.
struct ReinforceCase {
    const char* name;
    bool casters;       // a caster group (else a ritual group)
    std::uint32_t size; // CasterRefillSize / RitualRefillSize
    unsigned int dead;
    unsigned int inPlace; // ScriptGroupAddUnitOnlyToUsedIndices
    unsigned int added;   // ScriptGroupAddUnit
    int slot = -1;        // the slot the group is moved to (-1: where it was made)
};

void PrintTo(const ReinforceCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp7Reinforcement : public ::testing::TestWithParam<ReinforceCase> {};

TEST_P(MarshbornOp7Reinforcement, TheDeadAreReplacedThenTheMissingAddedUpToTheSize)
{
    const ReinforceCase& c = GetParam();
    const std::string type = c.casters ? "UnitCreate(144, 2, *" : "UnitCreate(206, 4, *";
    const char* const own = c.casters ? "Player1Beaten" : "Player3Beaten";
    const char* const other = c.casters ? "Player3Beaten" : "Player1Beaten";
    Mission m;
    m.Start();
    // The timed size steps (300 s, 600 s) out of the way first, with both
    // towns beaten so that no wave makes a group meanwhile; then only this
    // kind's waves make groups.
    Bytes block = m.SaveBlock();
    Layout().Set(block, own, 1);
    Layout().Set(block, other, 1);
    ASSERT_TRUE(m.LoadBlock(block));
    m.RunTimer(28);
    m.RunTimer(29);
    block = m.SaveBlock();
    Layout().Set(block, own, 0);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t mark = m.Mark();
    const std::uint32_t group = c.casters ? m.SendFirstCasterGroup() : m.RaiseFirstRitualGroup();
    const std::vector<std::uint32_t> members = m.AllCreatedBy(type, 2, mark);
    ASSERT_EQ(members.size(), c.casters ? 3u : 5u);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(members[0]));
    m.b.Answer("UnitIsRegular", Value::B(false));
    m.b.Answer("UnitGetUnitType", Value::U(c.casters ? 144 : 206));
    m.RunTimer(33);
    for (unsigned int i = 1; i <= c.dead; ++i)
        m.b.MarkDead(members[i]);
    block = m.SaveBlock();
    Layout().Set(block, c.casters ? "CasterRefillSize" : "RitualRefillSize", c.size);
    if (c.slot >= 0) {
        for (const auto& [field, value] : vtest::OneInSlot(c.casters ? "CasterGroups" : "RitualGroups", c.slot, group))
            Layout().Set(block, field, value);
    }
    ASSERT_TRUE(m.LoadBlock(block));
    const std::string g = m.Name(group);
    const Calls wave = m.TimerCalls(c.casters ? 8 : 25);
    EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
    EXPECT_EQ(CountMatching(wave, type), c.inPlace + c.added);
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + g + ")"), c.inPlace);
    EXPECT_EQ(CountMatching(wave, "ScriptGroupAddUnit(" + g + ", *)"), c.added);
    EXPECT_THAT(wave, HasLine("ScriptGroupMoveToWaypoint(" + g + ", *, true, false, false, false)"));
    EXPECT_EQ(m.Saved(c.casters ? "CasterRefillSize" : "RitualRefillSize"), c.size)
        << "one group with losses raises no size";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MarshbornOp7Reinforcement,
    ::testing::Values(ReinforceCase{"CastersSizeOneOneDead", true, 1, 1, 1, 0},
                      ReinforceCase{"CastersSizeOneTwoDead", true, 1, 2, 1, 0},
                      ReinforceCase{"CastersSizeOneTwoDeadInSlot0", true, 1, 2, 1, 0, 0},
                      ReinforceCase{"CastersSizeTwoTwoDead", true, 2, 2, 2, 0},
                      ReinforceCase{"CastersSizeThreeOneDead", true, 3, 1, 1, 1},
                      ReinforceCase{"CastersSizeThreeTwoDead", true, 3, 2, 2, 1},
                      ReinforceCase{"CastersSizeThreeTwoDeadInSlot2", true, 3, 2, 2, 1, 2},
                      ReinforceCase{"RitualSizeOneOneDead", false, 1, 1, 1, 0},
                      ReinforceCase{"RitualSizeOneThreeDead", false, 1, 3, 1, 0},
                      ReinforceCase{"RitualSizeOneThreeDeadInSlot0", false, 1, 3, 1, 0, 0},
                      ReinforceCase{"RitualSizeThreeFourDead", false, 3, 4, 3, 0},
                      ReinforceCase{"RitualSizeFiveThreeDead", false, 5, 3, 3, 1},
                      ReinforceCase{"RitualSizeFiveFourDead", false, 5, 4, 4, 1},
                      ReinforceCase{"RitualSizeFiveFourDeadInSlot2", false, 5, 4, 4, 1, 2}),
    [](const ::testing::TestParamInfo<ReinforceCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---------------------------------------------------------------------------
// The mission's generator, seeded from the host's clock at Setup (and again
// at Load), gives every random number in the order it is drawn: at Setup on
// normal the caster and ritual waves (180 to 300 s), the beam and morph
// periods; for each strike its target's angle (0 to 6.28) and distance (10
// to 17) from the heart, then the next period (14.9 to 15); each morph's
// next period (59.9 to 60); for each chant that begins the music set (0 to
// 2); each wave's next period (30 to 120), the ritual wave's drawn before
// its group, the caster wave's after the slot (0 to 2) its first group takes.
TEST(MarshbornOp7Seed, SetupStrikesMorphsChantMusicAndWavesFollowTheSeed)
{
    Mission m;
    m.b.SetSystemTimeMs(918273);
    const std::size_t from = m.Mark();
    m.Setup();
    L_Random twin;
    auto reseed = [&m, &twin] { twin.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()")))); };
    reseed();
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(8)), twin.Range(180.0f, 300.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(25)), twin.Range(180.0f, 300.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(30)), twin.Range(14.9f, 15.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(33)), twin.Range(59.9f, 60.0f));

    // A dozen chants at the first dark relic begin and end.
    vtest::PlayTwelveChants(m);
    m.b.ClearAnswers("ObjectGetAnimationState");
    // More strikes and morphs, up to just before the first wave.
    m.b.Advance(std::min(m.TimerDelay(8), m.TimerDelay(25)) - 1.0);
    const vtest::HeartDrawsSeen seen = vtest::ExpectHeartDrawsFollow(m, twin, from, {30, 33, 44, "0.9"});
    EXPECT_GE(seen.strikes, 8);
    EXPECT_GE(seen.morphs, 2);
    EXPECT_EQ(seen.chants, 12);
    EXPECT_TRUE(seen.sets[0] && seen.sets[1] && seen.sets[2]) << "this clock draws every music set";

    // Each wave, resumed from a game saved just before it (the generator
    // reseeded), draws its next period first.
    for (const std::uint32_t wave : {25u, 8u}) {
        SCOPED_TRACE("wave timer " + std::to_string(wave));
        m.b.Advance(m.TimerDelay(wave) - 0.05);
        for (const std::uint32_t other : {30u, 33u})
            ASSERT_GT(m.TimerDelay(other), m.TimerDelay(wave)) << "no draw between the load and the wave";
        m.SaveAndLoad();
        reseed();
        const Calls calls = m.TimerCalls(wave);
        if (wave == 8) {
            const int slot = twin.Range(0, 2);
            EXPECT_THAT(calls, HasLine("ScriptGroupMoveToWaypoint(*, WP_SEAL_PEDESTAL_" + std::to_string(slot + 1) +
                                       ", true, false, false, false)"));
        }
        EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(wave)), twin.Range(30.0f, 120.0f));
    }
}

// ---------------------------------------------------------------------------
// Other players' reports. The lizard town is watched for players 1 and 3
// and the columns for players 0 to 4: through the host. The last stand is
// armed for player 0 only, the towns' falls for players 0, 1 and 3: other
// players' reports only through a direct call of Event.

TEST(MarshbornOp7Players, EitherEnemyNearTheLizardTownPlaysTheLineOnce)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 3, m.Id("WP_LIZARD_TOWN"), 25),
              (Calls{"MusicSetThemeVolume(2, 0.5)", "DialoguePlayLine(51, 2260, false, 0, -1, -1, -1, true, -1, true)",
                     "RegisterCountdownGameTimer(41, 5, -1)"}));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 1, m.Id("WP_LIZARD_TOWN"), 25), ::testing::IsEmpty());
    EXPECT_EQ(m.TimerCalls(41), (Calls{"MusicSetThemeVolume(2, 0.9)"}));
}

TEST(MarshbornOp7Players, AnyPlayerWakesTheColumnsOnce)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 4, m.Id("WP_COLUMN_TRIGGER"), 15),
              (Calls{"UnitSetNonInteractable(CARYATID_COLUMN_STAFF, false)",
                     "UnitPlayAnimationOnce(CARYATID_COLUMN_STAFF, 84, -1)",
                     "RegisterAnimationComplete(CARYATID_COLUMN_STAFF, 84)",
                     "UnitSetNonInteractable(CARYATID_COLUMN_AXE, false)",
                     "UnitPlayAnimationOnce(CARYATID_COLUMN_AXE, 84, -1)",
                     "RegisterAnimationComplete(CARYATID_COLUMN_AXE, 84)"}));
    EXPECT_EQ(m.Saved("ColumnsAwake"), 1u);
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_COLUMN_TRIGGER"), 15), ::testing::IsEmpty());
    // Each column turns hostile when its own waking animation ends.
    for (const char* column : {"CARYATID_COLUMN_STAFF", "CARYATID_COLUMN_AXE"})
        EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id(column), 84),
                  (Calls{"UnitChangePlayer(" + std::string(column) + ", 8)"}));
}

TEST(MarshbornOp7Players, AnyLastStandArmsTheDefeatButAnotherTownsFallDoesNothing)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 1),
              (Calls{"RegisterCountdownGameTimer(36, 3, -1)"}));
    for (const std::uint32_t player : {2u, 4u})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_BUILDINGS_DEAD, player), ::testing::IsEmpty()) << player;
}

// ---------------------------------------------------------------------------
// The two hints: the first a second into play, on its own timer; the map
// centre's when the player's units come near it.

TEST(MarshbornOp7Hints, TheFirstHintASecondIntoPlayAndTheCentresHintOnArrival)
{
    Mission m;
    m.Start();
    EXPECT_NEAR(m.TimerDelay(39), 1.0, 1e-3);
    EXPECT_EQ(m.TimerCalls(39), (Calls{"AddHint(135)"}));
    EXPECT_EQ(m.Near("WP_MAP_CENTER", 30), (Calls{"AddHint(143)"}));
}

// ---------------------------------------------------------------------------
// Guards the host never reaches, through a direct call of Event.

TEST(MarshbornOp7Guards, AfterEitherEndNoReportActs)
{
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Mission m;
        m.Start();
        if (won) {
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
            EXPECT_EQ(m.TimerCalls(37).back(), "EndGame(true, 0)");
        } else {
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 0);
            EXPECT_EQ(m.TimerCalls(36), (Calls{"EndGame(false, 0)"}));
        }
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 0), ::testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 36), ::testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 37), ::testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_BUILDINGS_DEAD, 0), ::testing::IsEmpty());
        EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 1, m.Id("WP_LIZARD_TOWN"), 25), ::testing::IsEmpty());
        EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
    }
}

TEST(MarshbornOp7Guards, APedestalOrSlotPastTheThreeDoesNothing)
{
    Mission m;
    m.Start();
    const std::uint32_t group = m.SendFirstCasterGroup();
    m.Arrive(group);
    for (std::uint32_t timer = 15; timer <= 20; ++timer)
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0, 3), ::testing::IsEmpty()) << timer;
    for (const std::uint32_t timer : {26u, 27u})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0, 3), ::testing::IsEmpty()) << timer;
    EXPECT_THAT(m.CallEventOutsideHost(BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN, group, 0, 3), ::testing::IsEmpty());
}

// Each branch the dispatcher picks by an ID answers only its own: the same
// report naming another thing the mission knows (a group of the other kind,
// a unit that carries nothing or is no column, an object that is no trap)
// leaves that branch's sub-plot untouched.
TEST(MarshbornOp7Guards, AReportNamingAnotherThingLeavesTheSubPlotAlone)
{
    Mission m;
    m.Start();
    const std::uint32_t caster = m.SendFirstCasterGroup();
    const std::uint32_t ritual = m.RaiseFirstRitualGroup();
    const std::uint32_t lizard = m.Id("A_LIZARD");
    const Bytes before = m.SaveBlock();
    struct Row {
        const char* what;
        int code;
        std::uint32_t a1, a2, a3;
        std::vector<std::string> none; // the sub-plot's calls; empty: no call at all
    };
    const std::vector<Row> rows = {
        {"a caster group killed as a ritual group", BSE_SCRIPT_GROUP_KILLED, caster, 4, 0, {}},
        {"a ritual group killed as a caster group", BSE_SCRIPT_GROUP_KILLED, ritual, 2, 0, {"ObjectPlayAnimation(*"}},
        {"a caster group at a dark relic", BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT, caster, 0, m.Id("WP_DARK_RELIC_1"),
         {"ScriptGroupRemoveUnitFromGroup(*", "UnitMoveWaypoint(*", "RegisterCountdownGameTimer(*"}},
        {"a ritual group at a pedestal", BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT, ritual, 0, m.Id("WP_SEAL_PEDESTAL_1"), {}},
        {"a unit that carries nothing killed", BSE_UNIT_KILLED, lizard, 0, 0, {}},
        {"a unit that is no column done animating", BSE_ANIMATION_COMPLETE, lizard, 84, 0, {}},
        {"a shrapnel object that is no trap", BSE_TRAP_ACTIVATION, m.Id("Exploding Shrapnel 1"), 0, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Calls calls = m.CallEventOutsideHost(r.code, r.a1, r.a2, r.a3);
        if (r.none.empty()) {
            EXPECT_THAT(calls, ::testing::IsEmpty());
        }
        for (const std::string& line : r.none)
            EXPECT_THAT(calls, NoLine(line));
        EXPECT_EQ(m.SaveBlock(), before) << "the saved game changed";
    }
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp7Guards, AHeartCheckOfNeitherSideOnlyLooksAtTheHeart)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 2),
              (Calls{"ObjectGetAnimationState(DARK_RELIC_1)", "ObjectGetAnimationState(DARK_RELIC_2)",
                     "ObjectGetAnimationState(DARK_RELIC_3)"}));
}

} // namespace
