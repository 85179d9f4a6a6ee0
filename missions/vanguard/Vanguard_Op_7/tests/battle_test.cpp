// Vanguard_Op_7 through the replacement host: Setup by difficulty, the
// relics and pedestals, the lizard side, the rituals, the heart and the
// end of the battle.
#include "Story.h"
#include "vhost/testing/HeartDraws.h"
#include "vhost/testing/Slots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "L_Vector.h"
#include "vhost/CampaignHost.h"

using namespace v7;
using ::testing::Contains;
using ::testing::Not;

namespace {

// ---- Setup by difficulty ---------------------------------------------------

struct SetupCase {
    const char* name;
    std::uint32_t difficulty;
    int spawnCalls;
    const char* hydra;   // the set given to "HYDRA" ("" when none)
    const char* mummy;   // to "MUMMY_2"
    const char* minotaur; // to "MINOTAUR_LORD"
    bool waves;          // attack and caster waves armed
    int ritualGroups;    // groups ever raised
    int raiders;         // units a raid takes beside its shaman
};

void PrintTo(const SetupCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp7Setup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(VanguardOp7Setup, SpawnSetsWaveTimersAndRitualCap)
{
    const SetupCase& c = GetParam();
    Mission m(c.difficulty);
    const std::size_t mark = m.Mark();
    m.Setup();
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitSpawnOverrideSpawnPointUnitOverrideParameters(*"),
              static_cast<std::size_t>(c.spawnCalls));
    if (c.spawnCalls) {
        EXPECT_THAT(calls, HasLine(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"HYDRA\", ") +
                                   c.hydra + ")"));
        EXPECT_THAT(calls, HasLine(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"MUMMY_2\", ") +
                                   c.mummy + ")"));
        EXPECT_THAT(calls,
                    HasLine(std::string("UnitSpawnOverrideSpawnPointUnitOverrideParameters(\"MINOTAUR_LORD\", ") +
                            c.minotaur + ")"));
    }
    // Resources and experience do not depend on the difficulty.
    EXPECT_THAT(calls, ContainsInOrder({"PlayerGiveGlobalExperience(0, 3000, false, -1, true)",
                                        "ResourceSetZerths(0, 750)", "ResourceSetSecondaryResource(0, 700)",
                                        "ResourceSetZerths(1, 2000)", "ResourceSetSecondaryResource(1, 2000)",
                                        "ResourceSetZerths(3, 2000)", "ResourceSetSecondaryResource(3, 2000)"}));
    EXPECT_DOUBLE_EQ(m.TimerDelay(16), 300.0);
    EXPECT_DOUBLE_EQ(m.TimerDelay(19), 300.0);
    if (c.waves) {
        EXPECT_DOUBLE_EQ(m.TimerDelay(9), 480.0);
        EXPECT_DOUBLE_EQ(m.TimerDelay(10), 480.0);
    } else {
        EXPECT_FALSE(m.TimerArmed(9));
        EXPECT_FALSE(m.TimerArmed(10));
    }

    // The ritual wave at 300 s, then every 90 s: new groups up to the cap.
    const std::size_t play = m.Mark();
    m.Script({"wait 700"});
    EXPECT_EQ(CountMatching(m.CallsSince(play), "RegisterScriptGroupKilled(*, 4)"),
              static_cast<std::size_t>(c.ritualGroups));
    if (c.waves) {
        // The waves of 480 s came and re-armed at 300 s: next at 780 s.
        EXPECT_NEAR(m.TimerDelay(9), 80.0, 0.01);
        EXPECT_NEAR(m.TimerDelay(10), 80.0, 0.01);
    }
    m.ExpectNoAnomalies();

    // A raid on a relic far from the lizards: a shaman and the level's
    // number of raiders (the index stays at normal's on an unknown level).
    Mission r(c.difficulty);
    r.Start();
    const std::uint32_t relic = r.Relics().at(0);
    const std::uint32_t lizard = r.LizardHero(0);
    r.b.AnswerOut("ObjectGetClosestObjectOfTypeToPosition", {Value::U(57)}, 3, Value::U(relic));
    r.b.AnswerOut("ObjectGetPosition", {Value::U(relic)}, 2, Value::V(60.0f, 0.0f, 0.0f));
    r.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {Value::U(2)}, 1, Value::U(lizard));
    r.b.AnswerOut("UnitGetPosition", {Value::U(lizard)}, 2, Value::V(0.0f, 0.0f, 7.0f));
    const Calls raid = r.TimerCalls(16);
    EXPECT_DOUBLE_EQ(r.TimerDelay(16), 300.0) << "the raid check comes again";
    ASSERT_EQ(CountMatching(raid, "ScriptGroupCreateGroup(*"), 1u);
    EXPECT_EQ(CountMatching(raid, "ScriptGroupAddUnit(*"), static_cast<std::size_t>(1 + c.raiders));
    EXPECT_EQ(CountMatching(raid, "UnitCreate(220, *"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, VanguardOp7Setup,
                         ::testing::Values(SetupCase{"easy", kEasy, 36, "308", "321", "554", true, 1, 1},
                                           SetupCase{"normal", kNormal, 36, "447", "446", "555", true, 2, 2},
                                           SetupCase{"hard", kHard, 36, "309", "320", "556", true, 3, 3},
                                           SetupCase{"unknown", 7, 0, "", "", "", false, 2, 2},
                                           // The first level past hard: no waves.
                                           SetupCase{"pastHard", 3, 0, "", "", "", false, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp7Start, RelicsAtTheStartSealsAndTheHeroes)
{
    Mission m;
    const float game[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    std::copy(std::begin(game), std::end(game), vhost::Settings(m.b).soundLevels);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    EXPECT_THAT(calls, ContainsInOrder({
                           "CinematicFadeOutBeforeCinematic(1)",
                           "UnitKillAll(5, -1)",
                           "CinematicFadeInAfterCinematic(1, true)",
                           "RegisterCountdownGameTimer(1, 1.1, -1)",
                           "SetIsUsingMultipleChampions(true)",
                           "RegisterCountdownGameTimer(29, 6, -1)",
                           "RegisterCountdownGameTimer(6, 3, -1)",
                           "RegisterCountdownGameTimer(7, 1, -1)",
                           "ObjectCreateObject(57, 0, *, WP_START_SEAL_1, 0)",
                           "ObjectCreateObject(57, 0, *, WP_START_SEAL_2, 0)",
                           "ObjectCreateObject(57, 0, *, WP_START_SEAL_3, 0)",
                           "UnitCreate(138, 0, *, WP_ORDER_SPAWN, false, true)",
                           "UnitCreate(231, 1, *, WP_SHAMAN_SPAWN, false, true)",
                           "UnitCreate(213, 3, *, WP_VAMPIRESS_SPAWN, false, true)",
                       }));
    // The objectives screen is popped once, by the restore timer, which
    // gives back the game's four levels (each its own) in their order.
    EXPECT_THAT(m.TimerCalls(1),
                ContainsInOrder({"PopObjectivesScreen()", "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"}));
}

// ---- Relics and pedestals ----------------------------------------------------

TEST(VanguardOp7Relics, ThirdPlacementCompletesObjective73AndEachPlacementSendsARaid)
{
    Mission m;
    m.Start();
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    const auto relics = m.Relics();
    for (unsigned int i = 0; i < 3; ++i) {
        m.PickUp(hero, relics.at(i));
        const Calls calls = m.ActOnPedestal(hero, i + 1);
        const std::string pedestal = "SEAL_PEDESTAL_" + std::to_string(i + 1);
        EXPECT_THAT(calls, HasLine("ObjectPlayAnimation(" + pedestal + ", 1, -1, false)"));
        // An empty slot is free: a raid goes out at once, no question asked
        // about a group that does not exist.
        EXPECT_THAT(calls, NoLine("ScriptGroupIsGroupKilled(*"));
        EXPECT_THAT(calls, HasLine("ScriptGroupMoveToWaypoint(*, WP_" + pedestal + ", true, false, false, false)"));
        if (i < 2)
            EXPECT_THAT(calls, NoLine("MissionObjectiveMarkAsComplete(73, true)"));
        else
            EXPECT_THAT(calls, HasLine("MissionObjectiveMarkAsComplete(73, true)"));
    }
    EXPECT_EQ(CountMatching(m.CallsSince(0), "MissionObjectiveEnable(75, *"), 1u);
}

TEST(VanguardOp7Relics, WithPlayer1BeatenAPlacementSendsNoRaid)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    m.PickUp(hero, m.Relics().at(0));
    EXPECT_THAT(m.ActOnPedestal(hero, 1), NoLine("ScriptGroupCreateGroup(*"));
}

TEST(VanguardOp7Relics, AnEmptyPedestalYieldsNoRelic)
{
    Mission m;
    m.Start();
    const std::uint32_t thief = m.LizardHero(0);
    m.OnTeam(thief, 2);
    const Calls calls = m.ActOnPedestal(thief, 2);
    EXPECT_THAT(calls, NoLine("UnitSetObjectDrop(*"));
    EXPECT_THAT(calls, NoLine("SoundPlaySound(353, *"));
    EXPECT_THAT(calls, NoLine("UnitMoveWaypoint(*"));
    EXPECT_THAT(calls, ContainsInOrder({"ObjectResetContextActionState(SEAL_PEDESTAL_2, true)",
                                        "RegisterObjectTypeContextAction(899, 49)"}));
}

TEST(VanguardOp7Relics, AThiefWithNoFreeBearerSlotKeepsTheRelicAndItsGroup)
{
    Mission m;
    m.Start();
    m.PlaceAllRelics();
    // Every bearer slot is taken by an earlier thief.
    m.LoadWith({{"RelicBearers[0]", 0x501}, {"RelicBearers[1]", 0x502}, {"RelicBearers[2]", 0x503}});
    const std::uint32_t thief = m.LizardHero(1);
    m.OnTeam(thief, 2);
    const Calls calls = m.ActOnPedestal(thief, 3);
    EXPECT_THAT(calls, HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_3, 30, -1, false)"));
    EXPECT_THAT(calls, HasLine("UnitSetObjectDrop(" + m.Name(thief) + ", 12)"));
    EXPECT_THAT(calls, NoLine("UnitMoveWaypoint(*"));
    EXPECT_THAT(calls, NoLine("ScriptGroupRemoveUnitFromGroup(*"));
    EXPECT_EQ(m.Saved("RelicBearers[0]"), 0x501u);
    EXPECT_EQ(m.Saved("RelicBearers[1]"), 0x502u);
    EXPECT_EQ(m.Saved("RelicBearers[2]"), 0x503u);
    m.ExpectNoAnomalies();
}

TEST(VanguardOp7Relics, FirstTheftPlaysLine1610OnceWhicheverRoad)
{
    Mission m;
    m.Start();
    const std::uint32_t a = m.LizardHero(0), c = m.LizardHero(1);
    m.OnTeam(a, 2);
    m.OnTeam(c, 2);
    const auto relics = m.Relics();
    EXPECT_THAT(m.PickUp(a, relics.at(0)), HasLine("DialoguePlayLine(11, 1610, false, *"));
    EXPECT_THAT(m.PickUp(c, relics.at(1)), NoLine("DialoguePlayLine(*"));
    // 9 s after the line the theme comes back up.
    EXPECT_THAT(m.TimerCalls(33), ::testing::ElementsAre(vtest::Line("MusicSetThemeVolume(2, 0.9)")));
}

// Either town may fall first: the first shows objective 76, the second
// shows it again and completes 72 and 76.
TEST(VanguardOp7End, TheTownsFallInEitherOrder)
{
    for (std::uint32_t first : {1u, 3u}) {
        Mission m;
        m.Start();
        EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, first),
                    ::testing::ElementsAre(vtest::Line("MissionObjectiveEnable(76, -1, -1, true, false)")))
            << "player " << first;
        EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 4 - first),
                    ::testing::ElementsAre(vtest::Line("MissionObjectiveEnable(76, -1, -1, true, false)"),
                                           vtest::Line("MissionObjectiveEnable(72, -1, -1, true, false)"),
                                           vtest::Line("MissionObjectiveMarkAsComplete(72, true)"),
                                           vtest::Line("MissionObjectiveEnable(76, -1, -1, true, false)"),
                                           vtest::Line("MissionObjectiveMarkAsComplete(76, true)")))
            << "player " << 4 - first;
        EXPECT_EQ(m.Saved("Player1Beaten"), 1u);
        EXPECT_EQ(m.Saved("Player3Beaten"), 1u);
        m.ExpectNoAnomalies();
    }
}

// ---- The lizard side -------------------------------------------------------

TEST(VanguardOp7Attack, RaidersOnlyForARelicFartherThan50)
{
    struct Case {
        float x;
        bool raid;
    };
    for (const Case& c : {Case{50.0f, false}, Case{50.01f, true}}) {
        Mission m;
        m.Start();
        const std::uint32_t relic = m.Relics().at(0);
        const std::uint32_t lizard = m.LizardHero(0);
        m.b.AnswerOut("ObjectGetClosestObjectOfTypeToPosition", {Value::U(57)}, 3, Value::U(relic));
        m.b.AnswerOut("ObjectGetPosition", {Value::U(relic)}, 2, Value::V(c.x, 0.0f, 0.0f));
        m.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {Value::U(2)}, 1, Value::U(lizard));
        m.b.AnswerOut("UnitGetPosition", {Value::U(lizard)}, 2, Value::V(0.0f, 0.0f, 7.0f));
        const Calls calls = m.TimerCalls(16);
        EXPECT_EQ(CountMatching(calls, "ScriptGroupCreateGroup(*"), c.raid ? 1u : 0u) << "relic at " << c.x;
    }
}

// Each raider's kind is drawn over the seven lizard kinds (0 to 6) until
// player 1 owns the kind's building, seven draws at most, else 224: with
// only the first and the last kinds' buildings standing, a raid resumed
// from a game saved just before it (the generator reseeded from the clock)
// shows every draw in its building queries.
TEST(VanguardOp7Attack, RaiderKindsFollowTheSeed)
{
    Mission m(kHard);
    m.b.SetSystemTimeMs(918273);
    m.Setup();
    m.b.Advance(m.TimerDelay(16) - 0.05);
    for (const std::uint32_t other : {22u, 25u})
        ASSERT_GT(m.TimerDelay(other), m.TimerDelay(16)) << "no draw between the load and the raid";
    m.SaveAndLoad();
    L_Random twin;
    twin.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));

    const std::uint32_t relic = m.Relics().at(0);
    const std::uint32_t lizard = m.LizardHero(0);
    m.b.AnswerOut("ObjectGetClosestObjectOfTypeToPosition", {Value::U(57)}, 3, Value::U(relic));
    m.b.AnswerOut("ObjectGetPosition", {Value::U(relic)}, 2, Value::V(60.0f, 0.0f, 0.0f));
    m.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {Value::U(2)}, 1, Value::U(lizard));
    m.b.AnswerOut("UnitGetPosition", {Value::U(lizard)}, 2, Value::V(0.0f, 0.0f, 7.0f));
    const std::uint32_t kinds[7] = {222, 224, 225, 226, 228, 229, 230};
    const std::uint32_t buildings[7] = {49, 39, 7, 42, 17, 11, 40};
    for (int k = 0; k < 7; ++k)
        m.b.AnswerOut("BuildingGetNumBuildingsOfType", {Value::U(1), Value::U(buildings[k])}, 2,
                      Value::U(k == 0 || k == 6 ? 1 : 0));
    const Calls raid = m.TimerCalls(16);

    Calls queries, created;
    bool drawn[7] = {};
    for (int raider = 0; raider < 3; ++raider) {
        std::uint32_t kind = 224;
        for (int attempt = 0; attempt < 7; ++attempt) {
            const int k = twin.Range(0, 6);
            drawn[k] = true;
            queries.push_back("BuildingGetNumBuildingsOfType(1, " + std::to_string(buildings[k]) + ", *)");
            if (k == 0 || k == 6) {
                kind = kinds[k];
                break;
            }
        }
        created.push_back("UnitCreate(" + std::to_string(kind) + ", 2, *, WP_SHAMAN_SPAWN, false, true)");
    }
    EXPECT_THAT(vtest::Matching(raid, "BuildingGetNumBuildingsOfType(*"), ::testing::ElementsAreArray(LinesLike(queries)));
    created.insert(created.begin(), "UnitCreate(220, 2, *, WP_SHAMAN_SPAWN, false, true)");
    EXPECT_THAT(vtest::Matching(raid, "UnitCreate(*"), ::testing::ElementsAreArray(LinesLike(created)));
    EXPECT_TRUE(drawn[0] && drawn[6]) << "this clock draws both ends";
}

// A thief heading to destroy point `slot`+1; the slot comes from the block.
// Given a `slot` (with that bearer slot free), the game is first resumed
// from a save with the clock set so that the generator's first draw, the
// bearer slot's, picks it.
int StealToDestroyPoint(Mission& m, std::uint32_t thief, std::uint32_t relic, int slot = -1)
{
    if (slot >= 0) {
        vtest::ClockDrawingFirst(m, slot);
        m.SaveAndLoad();
    }
    m.OnTeam(thief, 2);
    m.PickUp(thief, relic);
    for (int s = 0; s < 3; ++s)
        if (m.Saved("RelicBearers[" + std::to_string(s) + "]") == thief) {
            EXPECT_TRUE(slot < 0 || s == slot) << "the draw took slot " << s << ", not " << slot;
            return s;
        }
    ADD_FAILURE() << "the thief took no bearer slot";
    return 0;
}

// At every destroy point, the first and the last included: the slot's
// bearer and caster meet there, and a thief arriving second leaves its
// carrier slot, whichever it holds.
TEST(VanguardOp7Attack, HandOverWithTheCasterArrivingFirstOrSecond)
{
    for (int run = 0; run < 6; ++run) {
        const int drawn = run / 2;
        const bool casterFirst = run % 2 == 0;
        SCOPED_TRACE("destroy point " + std::to_string(drawn + 1));
        Mission m;
        m.Setup();
        m.Script({"wait 1081"}); // three caster waves: a caster at every destroy point
        const std::uint32_t thief = m.LizardHero(0);
        const int slot = StealToDestroyPoint(m, thief, m.Relics().at(0), drawn);
        if (casterFirst) {
            m.LoadWith(vtest::OneInSlot("RelicCarriers", slot, thief, 3, "", 0x5C0));
        }
        const std::uint32_t dp = m.Id("WP_DESTROY_POINT_" + std::to_string(slot + 1));
        const std::uint32_t caster = m.Saved("Casters[" + std::to_string(slot) + "].unit");
        const std::uint32_t first = casterFirst ? caster : thief;
        const std::uint32_t second = casterFirst ? thief : caster;

        // The other one is still far: the one who arrived waits.
        m.b.AnswerOut("UnitGetDistanceToUnit", {}, 2, Value::F(15.5f));
        const Calls early = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, first, dp);
        EXPECT_THAT(early, HasLine("UnitStandGround(" + m.Name(first) + ", false, false)"));
        EXPECT_THAT(early, NoLine("ObjectCreateObjectAtPosition(*"));
        m.b.ClearAnswers("UnitGetDistanceToUnit");

        // The second arrival, within 15 (exactly 15 is near enough), makes
        // the hand-over.
        m.b.AnswerOut("UnitGetDistanceToUnit", {}, 2, Value::F(15.0f));
        const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, second, dp);
        EXPECT_THAT(calls, ContainsInOrder({"ObjectCreateObjectAtPosition(57, 0, *",
                                            "UnitClearObjectDrop(" + m.Name(thief) + ")",
                                            "UnitRevealUnitToPlayer(0, " + m.Name(thief) + ", false)",
                                            "UnitRemoveAttachedSpellType(" + m.Name(thief) + ", 370)",
                                            "UnitAttackPlayerUnit(" + m.Name(thief) + ", 0, false)",
                                            "UnitChangePlayer(" + m.Name(thief) + ", 1)",
                                            "ObjectSetContextTargetable(*, false)",
                                            "UnitMoveToObject(" + m.Name(caster) + ", *, true, false, true)",
                                            "RegisterUnitNearObject(" + m.Name(caster) + ", *, 3)"}))
            << (casterFirst ? "caster first" : "caster second");
        EXPECT_EQ(m.Saved("RelicBearers[" + std::to_string(slot) + "]"), kNone);
        EXPECT_EQ(m.Saved("DroppedRelics[" + std::to_string(slot) + "]"),
                  m.IdOf(m.ResultOf("ObjectCreateObjectAtPosition(57, 0, *")));
        for (int s = 0; s < 3 && casterFirst; ++s)
            EXPECT_EQ(m.Saved("RelicCarriers[" + std::to_string(s) + "]"), s == slot ? kNone : 0x5C0u) << s;
    }
}

TEST(VanguardOp7Attack, ASecondBearerDoesNotDropOverALyingRelic)
{
    Mission m;
    m.Start();
    const std::uint32_t thief = m.LizardHero(0);
    const int slot = StealToDestroyPoint(m, thief, m.Relics().at(0));
    const std::string s = std::to_string(slot);
    // A relic already lies at this destroy point for the slot's caster.
    m.LoadWith({{"Casters[" + s + "].unit", m.LizardHero(2)}, {"DroppedRelics[" + s + "]", 0x777}});
    const Calls calls =
        m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, thief, m.Id("WP_DESTROY_POINT_" + std::to_string(slot + 1)));
    EXPECT_THAT(calls, HasLine("UnitStandGround(" + m.Name(thief) + ", false, false)"));
    EXPECT_THAT(calls, NoLine("ObjectCreateObjectAtPosition(*"));
    EXPECT_EQ(m.Saved("DroppedRelics[" + s + "]"), 0x777u);
    EXPECT_EQ(m.Saved("RelicBearers[" + s + "]"), thief);
}

// At every destroy point, the first and the last included.
TEST(VanguardOp7Attack, KillingAChannellingCasterStopsItsTimerAndNoDefeatFollows)
{
  for (int drawn = 0; drawn < 3; ++drawn) {
    SCOPED_TRACE("destroy point " + std::to_string(drawn + 1));
    Mission m;
    m.Setup();
    m.Script({"wait 1081"}); // three caster waves: a caster at every destroy point
    const std::uint32_t thief = m.LizardHero(0);
    const int slot = StealToDestroyPoint(m, thief, m.Relics().at(0), drawn);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, thief, m.Id("WP_DESTROY_POINT_" + std::to_string(slot + 1)));
    const std::string relic = m.Name(m.Saved("DroppedRelics[" + std::to_string(slot) + "]"));
    const std::uint32_t caster = m.Saved("Casters[" + std::to_string(slot) + "].unit");
    const Calls channel = m.FireAndCalls(BSE_UNIT_NEAR_OBJECT, caster);
    EXPECT_THAT(channel, HasLine("TimerStartScriptTimer(120, 3501, -1)"));
    EXPECT_EQ(m.Saved("Casters[" + std::to_string(slot) + "].timer"), 1u);
    const Calls killed = m.FireAndCalls(BSE_UNIT_KILLED, caster);
    EXPECT_THAT(killed, HasLine("TimerStopScriptTimer(1)"));
    EXPECT_THAT(killed, HasLine("ObjectSetContextTargetable(" + relic + ", true)"));
    EXPECT_EQ(m.Saved("Casters[" + std::to_string(slot) + "].unit"), kNone);
    EXPECT_EQ(m.Saved("DroppedRelics[" + std::to_string(slot) + "]"), kNone);
    m.Script({"wait 130"});
    EXPECT_THAT(m.CallsSince(0), NoLine("EndGame(*"));
  }
}

// ---- Rituals ---------------------------------------------------------------

TEST(VanguardOp7Ritual, AGroupKilledDuringStagingNeverChants)
{
    Mission m;
    m.Setup();
    m.RunTimer(19);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT " + m.Name(group)});
    ASSERT_TRUE(m.TimerArmed(20));
    m.Fire(BSE_SCRIPT_GROUP_KILLED, group, 4);
    const std::size_t mark = m.Mark();
    m.Script({"wait 10"});
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, NoLine("ScriptGroupAllUnitsFaceObject(*"));
    EXPECT_THAT(calls, NoLine("ObjectPlayAnimation(DARK_RELIC_*, 1, -1, false)"));
    EXPECT_THAT(calls, NoLine("SoundPlaySoundAtWaypoint(2010, *"));
}

// The chant begins only with the whole group of five standing: one short
// of it at the chant timer, the group does not chant.
TEST(VanguardOp7Ritual, TheChantNeedsAllFiveCasters)
{
    for (const std::uint32_t live : {4u, 5u}) {
        SCOPED_TRACE(std::to_string(live) + " casters standing");
        Mission m;
        m.Setup();
        m.RunTimer(19);
        const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
        m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT " + m.Name(group)});
        m.RunTimer(20);
        m.b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {Value::U(group)}, 1, Value::U(live));
        const Calls chant = m.TimerCalls(21);
        EXPECT_EQ(CountMatching(chant, "ObjectPlayAnimation(DARK_RELIC_*, 1, -1, false)"), live == 5 ? 1u : 0u);
        EXPECT_EQ(CountMatching(chant, "SoundPlaySoundAtWaypoint(2010, *"), live == 5 ? 1u : 0u);
    }
}

// Once the cap is reached the wave refills a weakened group in whichever
// slot it stands, the first included: the missing casters go to that slot's
// dark relic.
TEST(VanguardOp7Ritual, AtTheCapTheWaveRefillsAWeakenedGroupInAnySlot)
{
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        Mission m(kEasy); // a cap of one group
        m.Setup();
        m.RunTimer(19);
        const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
        std::vector<std::pair<std::string, std::uint32_t>> slots;
        for (int s = 0; s < 3; ++s)
            slots.push_back({"RitualGroups[" + std::to_string(s) + "]", s == slot ? group : kNone});
        m.LoadWith(slots);
        // The loaded plug-in counts its groups from 0 again: the next wave
        // raises the one group of the cap in another slot, at full strength.
        m.RunTimer(19);
        const std::uint32_t second = m.AllCreatedBy("ScriptGroupCreateGroup(*", 0).back();
        ASSERT_NE(second, group);
        m.b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {Value::U(second)}, 1, Value::U(5));
        m.b.AnswerOut("ScriptGroupGetNumberOfLiveUnits", {Value::U(group)}, 1, Value::U(3));
        const Calls calls = m.TimerCalls(19);
        EXPECT_THAT(calls, NoLine("ScriptGroupCreateGroup(*"));
        const std::string relic = "WP_DARK_RELIC_" + std::to_string(slot + 1);
        EXPECT_EQ(CountMatching(calls, "UnitCreate(206, 4, *, WP_VAMPIRESS_SPAWN, false, true)"), 2u);
        EXPECT_EQ(CountMatching(calls, "ScriptGroupAddUnitOnlyToUsedIndices(*, " + m.Name(group) + ")"), 2u);
        EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*, " + relic + ", true, false, false, true)"), 2u);
    }
}

TEST(VanguardOp7Ritual, FirstChantPlaysLine1615AndEnablesObjective74)
{
    Mission m;
    m.Setup();
    const Calls raised = m.TimerCalls(19);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    const std::string g = m.Name(group);
    EXPECT_THAT(raised, ContainsInOrder({"ScriptGroupMoveToWaypoint(" + g + ", WP_DARK_RELIC_*, true, false, false, false)",
                                         "RegisterScriptGroupNumUnitsNearWaypoint(" + g + ", 5, WP_DARK_RELIC_*, 10)",
                                         "RegisterScriptGroupKilled(" + g + ", 4)"}));
    m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT " + m.Name(group)});
    m.RunTimer(20);
    const Calls chant = m.TimerCalls(21);
    EXPECT_THAT(chant, ContainsInOrder({"ScriptGroupAllUnitsPlayAnimation(*, 71, -1, true)",
                                        "ObjectPlayAnimation(DARK_RELIC_*, 1, -1, false)",
                                        "SoundPlaySoundAtWaypoint(2010, WP_DARK_RELIC_*, 0.5, 3, -1, false)",
                                        "DialoguePlayLine(11, 1615, false, *",
                                        "MissionObjectiveEnable(74, 0, -1, true, false)"}));
}

// ---- The heart -------------------------------------------------------------

TEST(VanguardOp7Heart, DriftsBackToFiftyAndStaysThere)
{
    Mission m;
    m.Setup();
    m.b.Answer("ObjectGetHealthPercent", Value::F(0.5075f));
    EXPECT_THAT(m.TimerCalls(5), HasLine("SetScriptProgressBarTargetAlpha(0.5)"));
    m.b.Answer("ObjectGetHealthPercent", Value::F(0.5f));
    EXPECT_THAT(m.TimerCalls(5), NoLine("ObjectSetHealthPercent(*"));
}

TEST(VanguardOp7Heart, TheSealCrossesHundredThenOnlyTheDriftAndBeamsRun)
{
    Mission m;
    m.Start();
    m.PlaceAllRelics();
    m.b.Answer("ObjectGetHealthPercent", Value::F(0.999f));
    const std::size_t at = m.RunTimer(4);
    const Calls tick = m.CallsOf(at);
    EXPECT_THAT(tick, HasLine("RegisterCountdownGameTimer(8, 1, -1)"));
    EXPECT_THAT(tick, HasLine("SoundPlaySound(1160, -1, 0, -1, false)"));
    EXPECT_EQ(m.Saved("HeartSealed"), 1u);
    // A second later the seals are complete: objective 75 is shown already,
    // 74 is shown and all three marked, the technique given; with the towns
    // standing objective 76 follows.
    EXPECT_THAT(m.TimerCalls(8),
                ::testing::ElementsAre(vtest::Line("MissionObjectiveEnable(74, -1, -1, true, false)"),
                                       vtest::Line("MissionObjectiveMarkAsComplete(73, true)"),
                                       vtest::Line("MissionObjectiveMarkAsComplete(75, true)"),
                                       vtest::Line("MissionObjectiveMarkAsComplete(74, true)"),
                                       vtest::Line("PlayerAddTechnique(0, 726)"),
                                       vtest::Line("MissionObjectiveEnable(76, -1, -1, true, false)")));
    EXPECT_EQ(m.Saved("Objective76Shown"), 1u);
    // Sealed: the heart checks and the context actions do nothing more.
    const std::size_t mark = m.Mark();
    m.Script({"wait 20"});
    const Calls after = m.CallsSince(mark);
    EXPECT_THAT(after, NoLine("RegisterCountdownGameTimer(4, *"));
    EXPECT_THAT(after, NoLine("ObjectSetHealthPercent(*"));
    EXPECT_THAT(after, HasLine("RegisterCountdownGameTimer(5, 1, -1)"));
    EXPECT_THAT(after, HasLine("RegisterCountdownGameTimer(22, *, -1)"));
    EXPECT_THAT(m.PickUp(m.Hero(), m.Relics().at(0)), ::testing::IsEmpty());
    // A raid group's arrival is dropped; its reach of a relic (code 155) still runs.
    const std::uint32_t raid = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_NEAR_WAYPOINT, raid, m.Id("WP_SEAL_PEDESTAL_1")), ::testing::IsEmpty());
    // Its shaman, alive and empty-handed, takes the relic: the pick-up action
    // with the flags (true, false, true).
    const std::string shaman = m.Made("UnitCreate(220, 2, *");
    const std::string relic = m.Name(m.Relics().at(1));
    EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, raid, 0, m.Relics().at(1)),
                ContainsInOrder({"ScriptGroupFindFirstUnitOfTypeInGroup(" + m.Name(raid) + ", 220, " + shaman + ")",
                                 "UnitActivateObject(" + shaman + ", " + relic + ", 48, true, false, true)"}));
}

// The heart's two ends, at and just short of them: the seal wins at 100
// exactly (0.998949945 x 100 + 0.105 is 100 in float), the ritual loses at
// 0 exactly (0.0015 x 100 - 0.15 is 0).
struct HeartEdgeCase {
    const char* name;
    bool seal;    // all three relics placed; else one dark relic chanted
    float health; // as the host reads it back
    bool ends;    // timer 8 (seal) or the defeat (ritual) armed
};
void PrintTo(const HeartEdgeCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp7HeartEdges : public ::testing::TestWithParam<HeartEdgeCase> {};

TEST_P(VanguardOp7HeartEdges, EachSideEndsAtItsEndExactly)
{
    const HeartEdgeCase& c = GetParam();
    Mission m;
    m.Start();
    if (c.seal)
        m.PlaceAllRelics();
    else
        m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("DARK_RELIC_1"))}, Value::U(1));
    m.b.Answer("ObjectGetHealthPercent", Value::F(c.health));
    const std::size_t at =
        m.AwaitReport(std::string("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, ") + (c.seal ? "0)" : "1)"), m.Mark());
    const Calls tick = m.CallsOf(at);
    const char* end = c.seal ? "RegisterCountdownGameTimer(8, 1, -1)" : "RegisterCountdownGameTimer(30, 3, -1)";
    EXPECT_EQ(CountMatching(tick, end), c.ends ? 1u : 0u);
    EXPECT_EQ(m.Saved("HeartSealed"), c.seal && c.ends ? 1u : 0u);
    if (!c.seal && c.ends) {
        // The chanting look's ambience is playing; two of its sounds stop.
        EXPECT_THAT(tick, ContainsInOrder({"AddGameMessage(10, -1)", "RegisterCountdownGameTimer(30, 3, -1)",
                                           "SoundPlaySound(1161, -1, 0, -1, false)",
                                           "SoundStopSound(" + m.ResultOf("SoundPlaySoundAtWaypoint(160, *") + ", 2)",
                                           "SoundStopSound(" + m.ResultOf("SoundPlaySound(2007, *") + ", 2)"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, VanguardOp7HeartEdges,
                         ::testing::Values(HeartEdgeCase{"SealAtHundred", true, 0.998949945f, true},
                                           HeartEdgeCase{"SealJustShort", true, 0.998949885f, false},
                                           HeartEdgeCase{"RitualAtZero", false, 0.0015f, true},
                                           HeartEdgeCase{"RitualJustShort", false, 0.00150000025f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tick that seals the heart lets the lizard side loose: every attack
// group slot attacks the player and every caster slot goes over to player 1;
// then every ritual slot stops its chant and its dark relic goes dark.
TEST(VanguardOp7Heart, TheSealingTickReleasesTheAttackersAndStopsEveryChant)
{
    Mission m;
    m.Setup();
    m.Script({"wait 1081"}); // casters at every destroy point, raids out, two ritual groups
    m.PlaceAllRelics();
    m.b.Answer("ObjectGetHealthPercent", Value::F(0.999f));
    const std::size_t at = m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 0)", m.Mark());
    ASSERT_EQ(m.Saved("HeartSealed"), 1u);
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        expected.push_back("ScriptGroupAttackPlayer(" + m.Name(m.Saved("AttackGroups[" + n + "]")) + ", 0)");
        expected.push_back("UnitChangePlayer(" + m.Name(m.Saved("Casters[" + n + "].unit")) + ", 1)");
    }
    for (int i = 0; i < 3; ++i) {
        const std::string group = m.Name(m.Saved("RitualGroups[" + std::to_string(i) + "]"));
        expected.push_back("ScriptGroupAllUnitsPlayAnimation(" + group + ", 30, -1, false)");
        expected.push_back("ObjectPlayAnimation(DARK_RELIC_" + std::to_string(i + 1) + ", 30, -1, false)");
    }
    Calls released;
    for (const std::string& line : m.CallsOf(at))
        for (const char* kind : {"ScriptGroupAttackPlayer(*", "UnitChangePlayer(*", "ScriptGroupAllUnitsPlayAnimation(*",
                                 "ObjectPlayAnimation(DARK_RELIC_*"})
            if (vtest::LineMatches(line, kind))
                released.push_back(line);
    EXPECT_THAT(released, ::testing::ElementsAreArray(expected));
}

TEST(VanguardOp7Heart, AHeartAtZeroArmsTheDefeatOnce)
{
    Mission m;
    m.Setup();
    m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("DARK_RELIC_1"))}, Value::U(1));
    m.b.Facade()->ObjectSetHealthPercent(m.Id("HEART_OF_VELSARIS"), 0.1f);
    const std::size_t mark = m.Mark();
    m.Script({"wait 30"}); // the opening, then the ritual check
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "RegisterCountdownGameTimer(30, 3, -1)"), 1u);
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "RegisterCountdownGameTimer(4, 0.5, 1)"), 0u);
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "EndGame(false, 0)"), 1u);
    m.ExpectNoAnomalies();
}

TEST(VanguardOp7Heart, DriftRestsAtFiftyWithoutOvershooting)
{
    struct Case {
        float health;  // as the host reads it back
        const char* percent; // what the drift sets
    };
    for (const Case& c : {Case{0.503f, "50"}, Case{0.496f, "50"}, Case{0.52f, "51.25"}, Case{0.48f, "48.75"}}) {
        Mission m;
        m.Setup();
        m.b.Answer("ObjectGetHealthPercent", Value::F(c.health));
        EXPECT_THAT(m.TimerCalls(5), HasLine(std::string("ObjectSetHealthPercent(HEART_OF_VELSARIS, ") + c.percent + ")"))
            << "heart at " << c.health;
    }
}

// ---- Map furniture and the dispatcher -----------------------------------------

TEST(VanguardOp7Furniture, ColumnsWakeForTheFirstPlayerOnlyAndTrapsFireTheirShrapnel)
{
    Mission m;
    m.Start();
    const std::uint32_t trigger = m.Id("WP_COLUMN_TRIGGER");
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 3, trigger, 15),
                ContainsInOrder({"UnitSetNonInteractable(CARYATID_COLUMN_STAFF, false)",
                                 "UnitPlayAnimationOnce(CARYATID_COLUMN_STAFF, 84, -1)",
                                 "RegisterAnimationComplete(CARYATID_COLUMN_STAFF, 84)",
                                 "UnitSetNonInteractable(CARYATID_COLUMN_AXE, false)",
                                 "UnitPlayAnimationOnce(CARYATID_COLUMN_AXE, 84, -1)",
                                 "RegisterAnimationComplete(CARYATID_COLUMN_AXE, 84)"}));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 15), ::testing::IsEmpty());
    // Each column, the staff and the axe, turns hostile when its own wake
    // animation ends.
    for (const std::string column : {"CARYATID_COLUMN_STAFF", "CARYATID_COLUMN_AXE"})
        EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.Id(column), 84),
                    ::testing::ElementsAre(vtest::Line("UnitChangePlayer(" + column + ", 8)")));

    const Calls shrapnel = m.FireAndCalls(BSE_TRAP_ACTIVATION, m.Id("Exploding Shrapnel 1954"));
    EXPECT_EQ(CountMatching(shrapnel, "ObjectActivateMetaObject(Exploding Shrapnel *, 20)"), 6u);
    EXPECT_THAT(m.FireAndCalls(BSE_TRAP_ACTIVATION, m.Id("Exploding Shrapnel 4494")),
                ::testing::ElementsAre(vtest::Line("ObjectActivateMetaObject(Exploding Shrapnel 0, 20)")));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_MAP_CENTER"), 30),
                ::testing::ElementsAre(vtest::Line("AddHint(143)")));
}

TEST(VanguardOp7Furniture, AKilledThiefStopsTheChannelSoundsThenIsForgotten)
{
    Mission m;
    m.Start();
    const std::uint32_t thief = m.LizardHero(0);
    const int slot = StealToDestroyPoint(m, thief, m.Relics().at(0));
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, thief);
    EXPECT_EQ(CountMatching(calls, "SoundStopSound(*, 2)"), 3u);
    EXPECT_THAT(calls, ContainsInOrder({"SoundStopSound(*, 2)", "SoundStopSound(*, 2)", "SoundStopSound(*, 2)",
                                        "UnitRevealUnitToPlayer(0, " + m.Name(thief) + ", false)"}));
    EXPECT_EQ(m.Saved("RelicBearers[" + std::to_string(slot) + "]"), kNone);
    EXPECT_EQ(m.Saved("RelicCarriers[0]"), kNone);
}

TEST(VanguardOp7Furniture, BeamTargetsLieTenToSeventeenFromTheHeartAtHeightMinusTen)
{
    Mission m;
    m.Start();
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    float cx = 0, cy = 0, cz = 0;
    m.b.Facade()->GetWaypoint(m.Id("WP_HEART_EFFECT_SOURCE"), layer, cx, cy, cz);
    for (int strike = 0; strike < 5; ++strike) {
        const Calls calls = m.TimerCalls(22);
        const auto it = std::find_if(calls.begin(), calls.end(), [](const std::string& l) {
            return l.rfind("SoundPlaySoundAtPosition(70, (", 0) == 0;
        });
        ASSERT_NE(it, calls.end());
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(it->c_str(), "SoundPlaySoundAtPosition(70, (%f, %f, %f)", &x, &y, &z), 3);
        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        EXPECT_GE(d, 9.999f);
        EXPECT_LE(d, 17.001f);
        EXPECT_FLOAT_EQ(z, -10.0f);
        EXPECT_THAT(calls, HasLine("GrowingMagicRadiusCreateDamageUnits(8, *, 0, 10, 0.1, 50, false)"));
        EXPECT_THAT(calls, HasLine("GrowingMagicRadiusCreateKnockbackUnits(8, *, 0, 10, 0.1, 30, 15, false)"));
        EXPECT_GE(m.TimerDelay(22), 14.9);
        EXPECT_LE(m.TimerDelay(22), 15.0);
    }
}

// Lizard hero k steals relic k and brings it to its destroy point; the
// caster waiting there reaches it and channels on the battle's one script
// timer. The caster and its slot.
struct Channel {
    std::uint32_t caster;
    int slot;
};
Channel StartChannel(Mission& m, unsigned int k, int drawn = -1)
{
    const std::uint32_t thief = m.LizardHero(k);
    const int slot = StealToDestroyPoint(m, thief, m.Relics().at(k), drawn);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, thief, m.Id("WP_DESTROY_POINT_" + std::to_string(slot + 1)));
    const std::uint32_t caster = m.Saved("Casters[" + std::to_string(slot) + "].unit");
    const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_OBJECT, caster);
    EXPECT_THAT(calls, ContainsInOrder({"TimerStartScriptTimer(120, 3501, -1)", "RegisterScriptTimerCompleted(1)"}));
    return {caster, slot};
}

// A caster that begins to channel with no battle music playing draws the
// music set over 0..2 (resumed from a game saved just before, its generator
// reseeded from a clock that draws each set in turn).
TEST(VanguardOp7Attack, AChannelBeginsOneOfThreeMusicSetsAsDrawn)
{
    const char* sets[3][3] = {{"19", "18", "17"}, {"20", "18", "17"}, {"21", "22", "23"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE("draw " + std::to_string(r));
        Mission m;
        m.Setup();
        m.Script({"wait 1081"}); // a caster at every destroy point
        const std::uint32_t thief = m.LizardHero(0);
        const int slot = StealToDestroyPoint(m, thief, m.Relics().at(0));
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, thief, m.Id("WP_DESTROY_POINT_" + std::to_string(slot + 1)));
        const std::uint32_t caster = m.Saved("Casters[" + std::to_string(slot) + "].unit");
        vtest::ClockDrawingFirst(m, r);
        m.SaveAndLoad();
        const std::string set = std::string(sets[r][0]) + ", " + sets[r][1] + ", " + sets[r][2];
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_OBJECT, caster),
                    ContainsInOrder({"AddGameMessage(38, -1)",
                                     "MusicPlayMusic(" + std::string(sets[r][0]) + ", 2, 0.8, 2, false, 0)",
                                     "MusicLockTheme()",
                                     "MusicSetMusicPlayList(false, " + set + ", -1, -1, -1, -1, -1, -1, -1)",
                                     "SoundPlaySound(2484, 1, 0, -1, false)"}));
    }
}

// Two casters share the one script timer: a later channel restarts it, its
// completion (reported by the host) destroys one relic and loses the battle
// once, and a killed caster stops it only when no other still channels.
struct SharedTimerCase {
    const char* name;
    bool secondBeforeKill; // B channels before A is killed
    bool killFirst;        // A is killed
    int slotA = -1, slotB = -1; // the destroy points (slots) A and B take; -1 as drawn
};
void PrintTo(const SharedTimerCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp7ScriptTimer : public ::testing::TestWithParam<SharedTimerCase> {};

TEST_P(VanguardOp7ScriptTimer, OneCompletionDestroysOneRelicAndLosesOnce)
{
    const SharedTimerCase& c = GetParam();
    Mission m;
    m.Setup();
    m.Script({"wait 1081"}); // a caster at every destroy point
    const Channel a = StartChannel(m, 0, c.slotA);
    m.Script({"wait 60"});
    Channel b{kNone, -1};
    if (c.secondBeforeKill)
        b = StartChannel(m, 1, c.slotB);
    if (c.killFirst) {
        const Calls killed = m.FireAndCalls(BSE_UNIT_KILLED, a.caster);
        EXPECT_THAT(killed, HasLine("ObjectSetContextTargetable(*, true)"));
        // The timer still counts for B's channel; with none left it stops.
        EXPECT_EQ(CountMatching(killed, "TimerStopScriptTimer(*"), c.secondBeforeKill ? 0u : 1u);
    }
    if (!c.secondBeforeKill)
        b = StartChannel(m, 1, c.slotB);

    // The relic the completion destroys: the first slot still channelling.
    const int doomed = c.killFirst ? b.slot : std::min(a.slot, b.slot);
    const std::string relic = m.Name(m.Saved("DroppedRelics[" + std::to_string(doomed) + "]"));
    const std::uint32_t caster = doomed == b.slot ? b.caster : a.caster;

    const std::size_t mark = m.Mark();
    m.Script({"wait 119"});
    EXPECT_EQ(m.CountInJournal("*Event(BSE_SCRIPT_TIMER_COMPLETED, *", mark), 0u)
        << "the last channel's start restarted the timer";
    const std::size_t done = m.AwaitScriptTimer(mark);
    EXPECT_THAT(m.CallsOf(done),
                ::testing::ElementsAre(vtest::Line("UnitIsUnitAlive(" + m.Name(caster) + ")"),
                                       vtest::Line("UnitPlayAnimationOnce(" + m.Name(caster) + ", 30, -1)"),
                                       vtest::Line("ObjectDeleteObject(" + relic + ")"),
                                       vtest::Line("AddGameMessage(8, -1)"),
                                       vtest::Line("SoundPlaySound(1161, -1, 0, -1, false)"),
                                       vtest::Line("SoundStopSound(*, 2)"), vtest::Line("SoundStopSound(*, 2)"),
                                       vtest::Line("RegisterCountdownGameTimer(30, 3, -1)")));
    m.Script({"wait 5"});
    EXPECT_EQ(m.CountCalls("ObjectDeleteObject(*", mark), 1u);
    EXPECT_EQ(m.CountCalls("AddGameMessage(8, -1)", mark), 1u);
    EXPECT_EQ(m.CountCalls("RegisterCountdownGameTimer(30, 3, -1)", mark), 1u);
    EXPECT_EQ(m.CountCalls("EndGame(*", mark), 1u);
    EXPECT_THAT(m.CallsSince(mark), HasLine("EndGame(false, 0)"));
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    Channels, VanguardOp7ScriptTimer,
    ::testing::Values(SharedTimerCase{"AKilledThenBChannelsToTheEnd", false, true},
                      SharedTimerCase{"BothChannelAKilledBRunsToTheEnd", true, true},
                      SharedTimerCase{"BothChannelNoneKilled", true, false},
                      // The first and the last slot, in both orders: the
                      // completion finds and clears either one.
                      SharedTimerCase{"AKilledThenBChannelsFirstThenLast", false, true, 0, 2},
                      SharedTimerCase{"AKilledThenBChannelsLastThenFirst", false, true, 2, 0},
                      SharedTimerCase{"BothChannelAKilledFirstThenLast", true, true, 0, 2},
                      SharedTimerCase{"BothChannelAKilledLastThenFirst", true, true, 2, 0},
                      SharedTimerCase{"BothChannelNoneKilledFirstThenLast", true, false, 0, 2},
                      SharedTimerCase{"BothChannelNoneKilledLastThenFirst", true, false, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp7Heart, TakingARelicOffTheSealEndsItAtTheNextCheck)
{
    Mission m;
    m.Start();
    m.PlaceAllRelics();
    const Calls begin = m.TimerCalls(4); // the seal begins: pedestals to 79
    EXPECT_THAT(begin, HasLine("AddGameMessage(3, -1)"));
    EXPECT_THAT(begin, HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_2, 79, -1, false)"));
    const std::uint32_t thief = m.LizardHero(0);
    m.OnTeam(thief, 2);
    EXPECT_THAT(m.ActOnPedestal(thief, 2), HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_2, 30, -1, false)"));
    // The seal side's next check (cookie 0).
    const std::size_t at = m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 0)", m.Mark());
    const Calls end = m.CallsOf(at);
    EXPECT_THAT(end, ContainsInOrder({"AddGameMessage(7, -1)", "SoundPlaySound(2484, 1, 0, -1, false)",
                                      "SoundStopSound(*, 0)"}));
    EXPECT_THAT(end, HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_1, 1, -1, false)"));
    EXPECT_THAT(end, HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_3, 1, -1, false)"));
    EXPECT_THAT(end, NoLine("ObjectSetHealthPercent(*"));
    EXPECT_EQ(m.Saved("SealActive"), 0u);
}

TEST(VanguardOp7Attack, RaidersTakeTheRelicTheirRegistrationNamed)
{
    Mission m;
    m.Start();
    const std::uint32_t relic = m.Relics().at(1);
    const std::uint32_t lizard = m.LizardHero(0);
    m.b.AnswerOut("ObjectGetClosestObjectOfTypeToPosition", {Value::U(57)}, 3, Value::U(relic));
    m.b.AnswerOut("ObjectGetPosition", {Value::U(relic)}, 2, Value::V(100.0f, 0.0f, 0.0f));
    m.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {Value::U(2)}, 1, Value::U(lizard));
    const Calls raid = m.TimerCalls(16);
    EXPECT_THAT(raid, ContainsInOrder({"ScriptGroupCreateGroup(*", "UnitCreate(220, 2, *, WP_SHAMAN_SPAWN, false, true)",
                                       "ScriptGroupAddUnit(*", "UnitCreate(*, 2, *", "UnitCreate(*, 2, *",
                                       "RegisterScriptGroupNumUnitsNearLocation(*, 1, 100, 0, 0, 15, " + m.Name(relic) + ")",
                                       "ScriptGroupMoveToLocation(*", "RegisterScriptGroupKilled(*, 2)"}));
    EXPECT_EQ(CountMatching(raid, "UnitCreate(*"), 3u) << "the shaman and two raiders on normal";
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    const std::uint32_t shaman = m.CreatedBy("UnitCreate(220, 2, *", 2);
    m.b.AnswerFor("ObjectIsObjectInAnimationState", {Value::U(relic), Value::U(30)}, Value::B(true));
    const std::size_t at = m.Mark();
    m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_LOCATION " + m.Name(group)});
    EXPECT_THAT(m.JournalSince(at), HasLine("*Event(BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_LOCATION, " + m.Name(group) +
                                            ", *, " + m.Name(relic) + ")"));
    EXPECT_THAT(m.CallsSince(at), HasLine("UnitActivateObject(" + m.Name(shaman) + ", " + m.Name(relic) +
                                          ", 48, true, false, true)"));
}

// Whichever ritual slot holds its group (the first included), a morphed
// caster leaves it.
TEST(VanguardOp7Beams, AMorphedRitualCasterLeavesItsGroupAndReturnsAfter15Seconds)
{
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    Mission m;
    m.Setup();
    m.RunTimer(19);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    const std::uint32_t caster = m.CreatedBy("UnitCreate(206, 4, *", 2);
    std::vector<std::pair<std::string, std::uint32_t>> slots;
    for (int s = 0; s < 3; ++s)
        slots.push_back({"RitualGroups[" + std::to_string(s) + "]", s == slot ? group : kNone});
    m.LoadWith(slots);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(caster));
    m.b.Answer("UnitGetUnitType", Value::U(206));
    m.b.AnswerOut("UnitGetPlayerID", {Value::U(caster)}, 1, Value::U(4));
    const std::string c = m.Name(caster);
    const Calls morph = m.TimerCalls(25);
    EXPECT_THAT(morph, ::testing::ElementsAre(
                           vtest::Line("UnitGetRandomUnitInRadiusOfWaypoint(" + c + ", WP_MAP_CENTER, 20)"),
                           vtest::Line("UnitIsRegular(" + c + ")"), vtest::Line("UnitGetPlayerID(" + c + ", 4)"),
                           vtest::Line("UnitGetUnitType(" + c + ")"), vtest::Line("UnitMorphUnit(" + c + ", 9, 4)"),
                           vtest::Line("UnitGetPosition(" + c + ", *)"),
                           vtest::Line("SoundPlaySoundAtPosition(2213, *, -1, 0, -1, false)"),
                           vtest::Line("UnitAttachSpellType(" + c + ", 574)"),
                           vtest::Line("RegisterCountdownGameTimer(27, 15, " + c + ")"),
                           vtest::Line("ScriptGroupFindGroupFromUnit(" + c + ", " + m.Name(group) + ")"),
                           vtest::Line("UnitPlayAnimation(" + c + ", 30, -1, false)"),
                           vtest::Line("ScriptGroupRemoveUnitFromGroup(" + m.Name(group) + ", " + c + ")"),
                           vtest::Line("RegisterCountdownGameTimer(25, *, -1)")));
    EXPECT_GE(m.TimerDelay(25), 59.9);
    EXPECT_LE(m.TimerDelay(25), 60.0);
    EXPECT_THAT(m.TimerCalls(27),
                ::testing::ElementsAre(vtest::Line("UnitIsUnitAlive(" + c + ")"),
                                       vtest::Line("UnitGetPlayerID(" + c + ", 4)"),
                                       vtest::Line("UnitMorphUnit(" + c + ", 206, 4)"),
                                       vtest::Line("SoundPlaySound(1935, -1, 0, -1, false)")));
  }
}

TEST(VanguardOp7Beams, NoUnitOrARegularUnitIsNotMorphed)
{
    for (bool regular : {false, true}) {
        Mission m;
        m.Setup();
        if (regular) {
            m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(m.Id("CARYATID_COLUMN_AXE")));
            m.b.Answer("UnitIsRegular", Value::B(true));
        }
        const Calls calls = m.TimerCalls(25);
        EXPECT_THAT(calls, NoLine("UnitMorphUnit(*"));
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(25, *, -1)"));
        EXPECT_GE(m.TimerDelay(25), 59.9);
        EXPECT_LE(m.TimerDelay(25), 60.0);
    }
}

// The mission's generator, seeded from the host's clock at Setup, gives
// every random number of the battle's first minutes in the order they are
// drawn: the beam and morph periods at Setup; for each strike its target's
// angle (0 to 6.28) and distance (10 to 17) from the heart, then the next
// period (14.9 to 15); each morph's next period (59.9 to 60); and for each
// chant that begins the music set (0 to 2).
TEST(VanguardOp7Beams, StrikesMorphsAndChantMusicFollowTheSeed)
{
    Mission m;
    m.b.SetSystemTimeMs(918273);
    const std::size_t from = m.Mark();
    m.Setup();
    L_Random twin;
    twin.Seed(static_cast<unsigned int>(std::stoul(m.ResultOf("GetSystemTime()"))));
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(22)), twin.Range(14.9f, 15.0f));
    EXPECT_FLOAT_EQ(static_cast<float>(m.TimerDelay(25)), twin.Range(59.9f, 60.0f));

    // A dozen chants at the first dark relic begin and end.
    vtest::PlayTwelveChants(m);
    m.Script({"wait 200"}); // more strikes and morphs, before the waves of 300 s
    const vtest::HeartDrawsSeen seen = vtest::ExpectHeartDrawsFollow(m, twin, from, {22, 25, 4, "0.8"});
    EXPECT_GE(seen.strikes, 12);
    EXPECT_GE(seen.morphs, 3);
    EXPECT_EQ(seen.chants, 12);
    EXPECT_TRUE(seen.sets[0] && seen.sets[1] && seen.sets[2]) << "this clock draws every music set";
}

// ---- The end of the battle --------------------------------------------------

// The local player without units or resources loses 3 s later.
TEST(VanguardOp7End, AllUnitsDeadArmsTheDefeatThreeSecondsLater)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                HasLine("RegisterCountdownGameTimer(30, 3, -1)"));
    m.RunTimer(30);
    EXPECT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
}

// A second battle in the plug-in already loaded starts with neither town
// beaten.
TEST(VanguardOp7End, ASecondBattleStartsWithNeitherTownBeaten)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    ASSERT_EQ(m.Saved("Player1Beaten"), 1u);
    ASSERT_EQ(m.Saved("Player3Beaten"), 1u);
    // ... and with no carrier, bearer, attack group, caster, ritual group or relic
    // at a destroy point left over from a resumed battle.
    const std::vector<std::string> slotted = {"RelicCarriers", "RelicBearers", "AttackGroups", "DroppedRelics",
                                              "RitualGroups"};
    std::vector<std::pair<std::string, std::uint32_t>> held;
    for (int i = 0; i < 3; ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        for (const std::string& table : slotted)
            held.push_back({table + n, 0x600u + static_cast<std::uint32_t>(i)});
        held.push_back({"Casters" + n + ".unit", 0x700u + static_cast<std::uint32_t>(i)});
        held.push_back({"Casters" + n + ".timer", 1});
    }
    m.LoadWith(held);
    m.Setup();
    EXPECT_EQ(m.Saved("Player1Beaten"), 0u);
    EXPECT_EQ(m.Saved("Player3Beaten"), 0u);
    for (const auto& [field, value] : held)
        EXPECT_EQ(m.Saved(field), kNone) << field;
}

// A second battle in the plug-in already loaded counts its ritual groups
// afresh: on easy (a cap of one) the first battle's group does not use up
// the second's.
TEST(VanguardOp7End, ASecondBattleRaisesItsOwnRitualGroups)
{
    Mission m(kEasy);
    m.Setup();
    EXPECT_THAT(m.TimerCalls(19), HasLine("ScriptGroupCreateGroup(*"));
    m.Setup();
    EXPECT_THAT(m.TimerCalls(19), HasLine("ScriptGroupCreateGroup(*"));
}

TEST(VanguardOp7End, TheSecondTownFallingBeforeTimer8WinsOnce)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.PlaceAllRelics();
    m.b.Answer("ObjectGetHealthPercent", Value::F(0.999f));
    m.RunTimer(4); // sealed; timer 8 in 1 s
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 0); // the defeat is pending beside the victory
    m.Script({"wait 10"});
    const Calls all = m.CallsSince(0);
    EXPECT_EQ(CountMatching(all, "RegisterCountdownGameTimer(28, 3, -1)"), 1u);
    EXPECT_EQ(CountMatching(all, "UnitHideAll(true, 0, false)"), 1u);
    EXPECT_EQ(CountMatching(all, "EndGame(*"), 1u);
    EXPECT_THAT(all, HasLine("EndGame(true, 0)"));
    m.ExpectNoAnomalies();
}

TEST(VanguardOp7End, DefeatAndVictoryTimersPendingTogetherEndOnce)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 0);
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE);
    m.Script({"wait 5"});
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
    m.ExpectNoAnomalies();
}

} // namespace

namespace {

// ---- Guards the host never reaches ----------------------------------------------

// Once the battle is lost, or won, no report acts, whatever it is.
TEST(VanguardOp7Guards, AfterTheEndNoReportActs)
{
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Mission m;
        m.Start();
        if (won) {
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
            m.PlaceAllRelics();
            m.b.Answer("ObjectGetHealthPercent", Value::F(0.999f));
            m.RunTimer(4); // sealed: the seals complete 1 s later, the victory 3 s after
            m.Script({"wait 5"});
            ASSERT_EQ(m.CountCalls("EndGame(true, 0)"), 1u);
        } else {
            m.Fire(BSE_ALL_BUILDINGS_DEAD, 0);
            m.Script({"wait 4"});
            ASSERT_EQ(m.CountCalls("EndGame(false, 0)"), 1u);
        }
        struct Report {
            int code;
            std::uint32_t a1, a2, a3;
        };
        for (const Report& r : {Report{BSE_COUNTDOWN_TIMER_EXPIRED, 30, 0, kNone}, Report{BSE_COUNTDOWN_TIMER_EXPIRED, 28, 0, kNone},
                                Report{BSE_COUNTDOWN_TIMER_EXPIRED, 5, 0, kNone}, Report{BSE_COUNTDOWN_TIMER_EXPIRED, 22, 0, kNone},
                                Report{BSE_ALL_BUILDINGS_DEAD, 0, 0, 0}, Report{BSE_ALL_BUILDINGS_DEAD, 3, 0, 0},
                                Report{BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0, 0, 0},
                                Report{BSE_SCRIPT_TIMER_COMPLETED, 1, 0, 0},
                                Report{BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_MAP_CENTER"), 30}})
            EXPECT_THAT(m.CallEventOutsideHost(r.code, r.a1, r.a2, r.a3), ::testing::IsEmpty())
                << "code " << r.code << " " << r.a1;
        EXPECT_EQ(m.CountCalls("EndGame(*"), 1u);
    }
}

// A slot cookie past the three slots, a cookie the heart does not know, a
// town of a player the mission never watches: nothing acts.
TEST(VanguardOp7Guards, ValuesPastTheSlotsAndUnwatchedPlayersDoNothing)
{
    Mission m;
    m.Start();
    struct Report {
        const char* what;
        int code;
        std::uint32_t a1, a2, a3;
    };
    for (const Report& r : {Report{"facing, slot 3", BSE_COUNTDOWN_TIMER_EXPIRED, 20, 0, 3},
                            Report{"facing, no slot", BSE_COUNTDOWN_TIMER_EXPIRED, 20, 0, kNone},
                            Report{"chant, slot 3", BSE_COUNTDOWN_TIMER_EXPIRED, 21, 0, 3},
                            Report{"chant, no slot", BSE_COUNTDOWN_TIMER_EXPIRED, 21, 0, kNone},
                            Report{"heart check, cookie 2", BSE_COUNTDOWN_TIMER_EXPIRED, 4, 0, 2},
                            Report{"player 2's buildings", BSE_ALL_BUILDINGS_DEAD, 2, 0, 0},
                            Report{"player 4's buildings", BSE_ALL_BUILDINGS_DEAD, 4, 0, 0},
                            Report{"a unit at no destroy point", BSE_UNIT_NEAR_WAYPOINT, m.LizardHero(0),
                                   m.Id("WP_ORDER_TOWN"), 3},
                            Report{"a completion of no caster's timer", BSE_SCRIPT_TIMER_COMPLETED, 7, 0, 0}})
        EXPECT_THAT(m.CallEventOutsideHost(r.code, r.a1, r.a2, r.a3), ::testing::IsEmpty()) << r.what;
    m.ExpectNoAnomalies();
}

// Each branch the dispatcher picks by an ID answers only its own: the same
// report naming another thing the mission knows (a group of the other kind,
// a unit that is no caster or column, an object that is no trap) leaves that
// branch's sub-plot untouched.
TEST(VanguardOp7Guards, AReportNamingAnotherThingLeavesTheSubPlotAlone)
{
    Mission m;
    m.Setup();
    m.Script({"wait 1081"}); // casters at every destroy point, attack groups out, two ritual groups
    const std::uint32_t attack = m.Saved("AttackGroups[0]") != kNone ? m.Saved("AttackGroups[0]") : m.Saved("AttackGroups[1]");
    const std::uint32_t ritual = m.Saved("RitualGroups[0]") != kNone ? m.Saved("RitualGroups[0]") : m.Saved("RitualGroups[1]");
    ASSERT_NE(attack, kNone);
    ASSERT_NE(ritual, kNone);
    const std::uint32_t lizard = m.LizardHero(0);
    const Bytes before = m.SaveBlock();
    struct Row {
        const char* what;
        int code;
        std::uint32_t a1, a2, a3;
        std::vector<std::string> none; // the sub-plot's calls; empty: no call at all
    };
    const std::vector<Row> rows = {
        {"an attack group killed as a ritual group", BSE_SCRIPT_GROUP_KILLED, attack, 4, 0, {}},
        {"an attack group below five", BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN, attack, 0, kNone, {}},
        {"a ritual group at a pedestal", BSE_SCRIPT_GROUP_NEAR_WAYPOINT, ritual, m.Id("WP_SEAL_PEDESTAL_1"), 0, {}},
        {"a unit that is no caster at a relic", BSE_UNIT_NEAR_OBJECT, lizard, 0, 0,
         {"AddGameMessage(38, -1)", "TimerStartScriptTimer(*", "MusicPlayMusic(*", "SoundPlaySound(1213, *"}},
        {"a unit that is no caster killed", BSE_UNIT_KILLED, lizard, 0, 0,
         {"ObjectSetContextTargetable(*", "TimerStopScriptTimer(*", "MusicPlayMusic(*", "SoundStopSound(*, 5)"}},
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

// The order town's line comes for whichever enemy player nears it first,
// once.
TEST(VanguardOp7Furniture, EitherEnemyNearTheOrderTownPlaysItsLineOnce)
{
    for (std::uint32_t first : {1u, 3u}) {
        Mission m;
        m.Start();
        const std::uint32_t town = m.Id("WP_ORDER_TOWN");
        EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, first, town, 25),
                    ::testing::ElementsAre(vtest::Line("MusicSetThemeVolume(2, 0.6)"),
                                           vtest::Line("DialoguePlayLine(20, 1635, false, 0, -1, -1, -1, true, -1, true)"),
                                           vtest::Line("RegisterCountdownGameTimer(32, 11, -1)")))
            << "player " << first;
        EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 4 - first, town, 25), ::testing::IsEmpty());
        EXPECT_THAT(m.TimerCalls(32), ::testing::ElementsAre(vtest::Line("MusicSetThemeVolume(2, 0.8)")));
    }
}

} // namespace
