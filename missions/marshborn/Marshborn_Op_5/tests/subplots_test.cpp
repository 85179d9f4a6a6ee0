// Marshborn_Op_5: the sub-plots through the host, firing only what the
// mission armed: the trials and the egg, victory in either order, the lever
// gate, the captives, the mantis patrol, the portal and the summoner, the
// nomads' first talk.
#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "Platform.h"
#include "Story.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

using namespace m5;
using vhost::Value;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// Of the flag bytes `flags` of a save made now, exactly those in `set` hold
// 1. Saved while play has set some of a group and not the others, each
// flag's byte is told from its neighbours'.
void ExpectOnlySet(Mission& m, std::initializer_list<const char*> flags, std::initializer_list<const char*> set)
{
    vtest::ExpectOnlyFlagsSet(
        m.SaveBlock(), [](const Bytes& block, const char* flag) { return Layout().Get(block, flag); }, flags, set);
}

const auto kStrengthFlags = {"StrengthSpiritSpawned", "StrengthTrialOffered", "StrengthTrialPassed",
                             "StrengthTrialRunning",  "StrengthTrialFailed",  "StrengthRetryOffered"};
const auto kWitsFlags = {"WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialPassed",
                         "WitsTrialRunning",  "WitsTrialFailed",  "WitsRetryOffered"};

// ---- The trial of wits -----------------------------------------------------

TEST(MarshbornOp5Wits, AWrongCastAfterThePassOnlySpringsItsTraps)
{
    Mission m;
    m.Start();
    const std::string spirit = PassWitsTrial(m);
    TakeReward(m, spirit, 54);
    // The moon pedestal is still armed for the sun's and the sword's spells.
    const std::size_t from = m.Mark();
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 334);
    const Calls calls = m.CallsSince(from);
    EXPECT_THAT(calls, ContainsInOrder({"ActivateTrap(OBJECT_SUN_TRAP)", "ObjectCreateObject(975, 0, *, WP_SUN_HOLDER, 90)",
                                        "RegisterSpellActivatedOnObject(OBJECT_MOON_PEDESTAL, 334)",
                                        "ActivateTrap(INTELI_TRAP)"}));
    EXPECT_THAT(calls, NoLine("ObjectPlayAnimation(OBJECT_TRIAL_2_DOOR, 0, *"));
    EXPECT_THAT(calls, NoLine("SetRoadblockPassability(3, true)"));
    EXPECT_THAT(calls, NoLine("UnitSetNPCDialogueState(*"));
    EXPECT_THAT(calls, NoLine("MissionObjective*(203, *"));
}

TEST(MarshbornOp5Wits, AWrongCastDuringTheTrialPutsTheItemBackAndTheRightPedestalStaysArmed)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_SPIRIT_2", 30);
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_2", 10);
    m.AwaitTag(53, from);
    // The trial's hint three seconds after it was accepted.
    EXPECT_DOUBLE_EQ(m.TimerDelay(35), 3.0);
    EXPECT_THAT(m.TimerCalls(35), testing::ElementsAre("AddHint(133)"));
    m.PlayerNear("WP_TRIAL_2", 12);
    m.RunTimer(55);
    const std::size_t wrong = m.Mark();
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SUN_PEDESTAL"), 333);
    EXPECT_THAT(m.CallsSince(wrong), ContainsInOrder({"ActivateTrap(OBJECT_MOON_TRAP)",
                                                      "ObjectCreateObject(974, 0, *, WP_MOON_HOLDER, 90)",
                                                      "RegisterSpellActivatedOnObject(OBJECT_SUN_PEDESTAL, 333)",
                                                      "ActivateTrap(INTELI_TRAP)"}));
    // The right pedestal still takes the moon.
    const std::size_t right = m.Mark();
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 333);
    EXPECT_THAT(m.CallsSince(right), HasLine("ObjectPlayAnimation(OBJECT_MOON_PEDESTAL, 0, -1, false)"));
    EXPECT_THAT(m.CallsSince(right), NoLine("ActivateTrap(*"));
    // The sun on its pedestal too: two of three placed, the trial still
    // running, each flag in its own byte.
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SUN_PEDESTAL"), 334);
    ExpectOnlySet(m,
                  {"WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialPassed", "WitsTrialRunning", "WitsTrialFailed",
                   "WitsRetryOffered", "SunPlaced", "MoonPlaced", "SwordPlaced"},
                  {"WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialRunning", "SunPlaced", "MoonPlaced"});
    // The third item placed passes the trial: the door opens at once, the
    // roadblock with it, and the spirit waits with its reward. The lever
    // puzzle is not solved: no bonus objective.
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *");
    const Calls passed = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SWORD_PEDESTAL"), 335);
    EXPECT_THAT(passed, ContainsInOrder({"ObjectPlayAnimation(OBJECT_SWORD_PEDESTAL, 0, -1, false)",
                                         "ObjectPlayAnimation(OBJECT_TRIAL_2_DOOR, 0, -1, false)",
                                         "SetRoadblockPassability(3, true)",
                                         "UnitSetNPCDialogueState(" + spirit + ", 3)"}));
    EXPECT_THAT(passed, NoLine("MissionObjective*(203, *"));
}

// A spell cast on a pedestal picks its row of the wits trial's table, the
// first (moon, 333) and the last (sword, 335) too: cast on its own pedestal
// the item is placed; cast on another, that spell's trap springs and its
// item goes back to its holder.
struct PedestalCastCase {
    const char* name;
    std::uint32_t spell;
    const char* pedestal;
    std::vector<std::string> calls;
};
void PrintTo(const PedestalCastCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5PedestalCast : public testing::TestWithParam<PedestalCastCase> {};

TEST_P(MarshbornOp5PedestalCast, PlacesOrSpringsThatSpellsRow)
{
    const PedestalCastCase& c = GetParam();
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id(c.pedestal), c.spell),
                testing::ElementsAreArray(vtest::LinesLike(c.calls)));
}

INSTANTIATE_TEST_SUITE_P(
    MarshbornOp5Wits, MarshbornOp5PedestalCast,
    testing::Values(
        PedestalCastCase{"MoonOnItsPedestal", 333, "OBJECT_MOON_PEDESTAL",
                         {"ObjectPlayAnimation(OBJECT_MOON_PEDESTAL, 0, -1, false)"}},
        PedestalCastCase{"MoonOnTheSuns", 333, "OBJECT_SUN_PEDESTAL",
                         {"ActivateTrap(OBJECT_MOON_TRAP)", "ObjectCreateObject(974, 0, *, WP_MOON_HOLDER, 90)",
                          "RegisterSpellActivatedOnObject(OBJECT_SUN_PEDESTAL, 333)", "ActivateTrap(INTELI_TRAP)"}},
        PedestalCastCase{"SwordOnItsPedestal", 335, "OBJECT_SWORD_PEDESTAL",
                         {"ObjectPlayAnimation(OBJECT_SWORD_PEDESTAL, 0, -1, false)"}},
        PedestalCastCase{"SwordOnTheMoons", 335, "OBJECT_MOON_PEDESTAL",
                         {"ActivateTrap(OBJECT_SWORD_TRAP)", "ObjectCreateObject(976, 0, *, WP_SWORD_HOLDER, 90)",
                          "RegisterSpellActivatedOnObject(OBJECT_MOON_PEDESTAL, 335)", "ActivateTrap(INTELI_TRAP)"}}),
    [](const testing::TestParamInfo<PedestalCastCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp5Wits, LeavingTheChamberFailsObjective203AndTheTrialCanBeRetried)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_SPIRIT_2", 30);
    ExpectOnlySet(m, kWitsFlags, {"WitsSpiritSpawned"});
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_2", 10);
    // The trial taken: its three items, one at each holder, in order.
    EXPECT_THAT(vtest::Matching(m.CallsOf(m.AwaitTag(53, from)), "ObjectCreateObject(*"),
                testing::ElementsAre(vtest::Line("ObjectCreateObject(974, 0, *, WP_MOON_HOLDER, 90)"),
                                     vtest::Line("ObjectCreateObject(975, 0, *, WP_SUN_HOLDER, 90)"),
                                     vtest::Line("ObjectCreateObject(976, 0, *, WP_SWORD_HOLDER, 90)")));
    m.PlayerNear("WP_TRIAL_2", 12);
    m.RunTimer(55);
    ExpectOnlySet(m, kWitsFlags, {"WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialRunning"});
    // The door closes behind the player a second later; the soft mode ends
    // and the roadblock closes a further 2 s on.
    EXPECT_DOUBLE_EQ(m.TimerDelay(14), 1.0);
    EXPECT_THAT(m.TimerCalls(14),
                testing::ElementsAre(vtest::Line("SoundPlaySound(1259, -1, 0, -1, false)*"),
                                     vtest::Line("ObjectPlayAnimation(OBJECT_TRIAL_2_DOOR, 19, -1, false)"),
                                     vtest::Line("RegisterCountdownGameTimer(15, 2, -1)")));
    EXPECT_THAT(m.TimerCalls(15), testing::ElementsAre(vtest::Line("CinematicEndSoftCinematicMode()"),
                                                       vtest::Line("SetRoadblockPassability(3, false)")));
    const Calls lost = m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_TRIAL_2"), 56);
    // Failed, and no retry offered until the spirit is talked to.
    ExpectOnlySet(m, kWitsFlags, {"WitsSpiritSpawned", "WitsTrialOffered", "WitsTrialFailed"});
    EXPECT_THAT(lost, ContainsInOrder({"RegisterPlayerNearWaypoint(0, WP_SPIRIT_2, 7)", "RegisterDialogueLine(53)",
                                       "GetPlayer(0)*", "MissionObjectiveEnable(203, 0, -1, false, false)",
                                       "MissionObjectiveMarkAsFailed(203, true)",
                                       "CinematicBeginSoftCinematicMode(false, false, true)",
                                       "RevealFogOfWarToPlayerAtWaypoint(0, WP_TRIAL_2, 30)",
                                       "CameraMoveToCamWaypoint(\"CWP_WITS_DOOR\", 1, true, true)",
                                       "RegisterPlayerNearWaypoint(0, WP_TRIAL_2, 12)"}));
    // The door opens a second later and the soft mode ends a further 2 s on.
    EXPECT_DOUBLE_EQ(m.TimerDelay(12), 1.0);
    EXPECT_THAT(m.TimerCalls(12), testing::ElementsAre(vtest::Line("ObjectPlayAnimation(OBJECT_TRIAL_2_DOOR, 0, -1, false)"),
                                                       vtest::Line("RegisterCountdownGameTimer(13, 2, -1)")));
    EXPECT_THAT(m.TimerCalls(13), testing::ElementsAre(vtest::Line("CinematicEndSoftCinematicMode()"),
                                                       vtest::Line("SetRoadblockPassability(3, true)")));
    // Back in: the trial runs again.
    m.PlayerNear("WP_TRIAL_2", 12);
    EXPECT_THAT(m.TimerCalls(55), HasLine("RegisterNumUnitsNearWaypoint(0, 0, WP_TRIAL_2, 18, 56, 0, -1, true)"));
}

// The reward stream's tag: the spirit leaves the egg's half, plays its
// farewell once and is deleted when that animation ends.
struct RewardCase {
    const char* name;
    bool strength;
    std::uint32_t tag;
    std::uint32_t animationCookie;
    std::vector<std::string> calls; // with SPIRIT for the spirit
};
void PrintTo(const RewardCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5Reward : public testing::TestWithParam<RewardCase> {};

TEST_P(MarshbornOp5Reward, LeavesTheHalfAndTheSpiritGoes)
{
    const RewardCase& c = GetParam();
    Mission m;
    m.Start();
    const std::string spirit = c.strength ? PassStrengthTrial(m) : PassWitsTrial(m);
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(spirit));
    const Calls calls = m.CallsOf(m.AwaitTag(c.tag, from));
    std::vector<std::string> expected;
    for (std::string line : c.calls) {
        const std::size_t at = line.find("SPIRIT");
        if (at != std::string::npos)
            line.replace(at, 6, spirit);
        expected.push_back(line);
    }
    EXPECT_THAT(calls, ContainsInOrder(expected));
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.U(spirit), c.animationCookie),
                testing::ElementsAre("UnitDelete(" + spirit + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Trials, MarshbornOp5Reward,
    testing::Values(RewardCase{"Strength", true, 39, 52,
                               {"UnitSetNPCDialogueState(SPIRIT, -1)", "ObjectCreateObject(1113, 0, *, WP_EGG_HALF_2, 0)",
                                "RegisterPlayerGainedPickupItem(0, 119, -1)", "ObjectGetPosition(*",
                                "UnitPlayAnimation(SPIRIT, 71, -1, false)", "RegisterAnimationComplete(SPIRIT, 52)",
                                "PlayerRevealLOSAtWaypoint(0, WP_CHAMBER_1_CENTER, 30, false)",
                                "MissionObjectiveMarkAsComplete(162, true)"}},
                    RewardCase{"Wits", false, 54, 57,
                               {"UnitSetNPCDialogueState(SPIRIT, -1)", "MissionObjectiveMarkAsComplete(161, true)",
                                "ObjectCreateObject(1021, 0, *, WP_EGG_HALF_1, 0)",
                                "RegisterPlayerGainedPickupItem(0, 111, -1)", "ObjectGetPosition(*",
                                "UnitPlayAnimation(SPIRIT, 71, -1, false)", "RegisterAnimationComplete(SPIRIT, 57)"}}),
    [](const testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

// ---- The trial of strength -------------------------------------------------

TEST(MarshbornOp5Strength, LossDeletesTheLivingMonsterAndALaterKillArmsNothing)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_SPIRIT_1", 30);
    // The spirit is there; nothing is offered yet.
    ExpectOnlySet(m, kStrengthFlags, {"StrengthSpiritSpawned"});
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_1", 10);
    m.AwaitTag(38, from);
    m.PlayerNear("WP_CHAMBER_1_CENTER", 7);
    m.RunTimer(40);
    m.RunTimer(41);
    ExpectOnlySet(m, kStrengthFlags, {"StrengthSpiritSpawned", "StrengthTrialOffered", "StrengthTrialRunning"});
    const std::uint32_t monster = m.CreatedBy("UnitCreateAtExactWaypointLocation(26, 8, *", 2, m.RunTimer(42));
    const Calls lost = m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_CHAMBER_1_CENTER"), 51);
    EXPECT_THAT(lost, ContainsInOrder({"UnitIsUnitAlive(" + m.Name(monster) + ")*", "UnitDelete(" + m.Name(monster) + ")",
                                       "ObjectPlayAnimation(TRIAL_OF_STRENGTH_MEDUSA, 30, -1, false)",
                                       "ObjectPlayAnimation(TRIAL_OF_STRENGTH_WOLF_TAUR, 30, -1, false)",
                                       "ObjectPlayAnimation(TRIAL_OF_STRENGTH_BEHOLDER, 30, -1, false)",
                                       "RegisterPlayerNearWaypoint(0, WP_SPIRIT_1, 7)", "RegisterDialogueLine(38)",
                                       "RegisterPlayerNearWaypoint(0, WP_CHAMBER_1_CENTER, 7)",
                                       "PlayerRevealLOSAtWaypoint(0, WP_CHAMBER_1_CENTER, 30, false)"}));
    ExpectOnlySet(m, kStrengthFlags, {"StrengthSpiritSpawned", "StrengthTrialOffered", "StrengthTrialFailed"});
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, monster), NoLine("RegisterCountdownGameTimer(43, *"));
    // Entering again restarts with timer 40 and the first statue.
    m.PlayerNear("WP_CHAMBER_1_CENTER", 7);
    m.RunTimer(40);
    EXPECT_THAT(m.TimerCalls(41), HasLine("ObjectPlayAnimation(TRIAL_OF_STRENGTH_MEDUSA, 1, -1, false)"));
}

// Each monster replaces the trial's ambience: the second stops the first
// pair of sounds in their order and starts its own, which timer 74 fades
// 10 s later, again in their order.
TEST(MarshbornOp5Strength, TheSecondMonsterTakesOverTheAmbienceAndTimer74FadesIt)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_1", 30);
    m.PlayerNear("WP_SPIRIT_1", 10);
    m.AwaitTag(38, from);
    // Offered and not yet entered: a talk plays the one-line reminder.
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *", from);
    const Calls started = Mission::StartedStreams(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.U(spirit)));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), std::vector<std::uint32_t>{11610});
    m.PlayerNear("WP_CHAMBER_1_CENTER", 7);
    m.RunTimer(40);
    m.RunTimer(41);
    const std::size_t first = m.RunTimer(42);
    const std::string slot0 = m.ResultOf("SoundPlaySound(1213, 0.5, 9, -1, false)");
    const std::string slot1 = m.ResultOf("SoundPlaySound(1209, 0.5, 9, -1, false)");
    m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocation(*, 8, *, WP_TRIAL_1_SPAWN, *", 2, first));
    m.RunTimer(43);
    m.RunTimer(44);
    const Calls second = m.TimerCalls(45);
    const std::string slot2 = m.ResultOf("SoundPlaySound(1213, 0.5, 9, -1, false)");
    const std::string slot3 = m.ResultOf("SoundPlaySound(1209, 0.6, 9, -1, false)");
    ASSERT_NE(slot2, slot0);
    EXPECT_THAT(second, ContainsInOrder({"SoundStopSound(" + slot0 + ", 5)", "SoundStopSound(" + slot1 + ", 5)",
                                         "SoundPlaySound(1213, 0.5, 9, -1, false)*",
                                         "SoundPlaySound(1209, 0.6, 9, -1, false)*",
                                         "RegisterCountdownGameTimer(74, 10, -1)"}));
    EXPECT_EQ(m.TimerCalls(74), (Calls{"SoundStopSound(" + slot2 + ", 20)", "SoundStopSound(" + slot3 + ", 20)"}));
}

// Each spirit after a lost trial: a talk is answered once, the first with
// the stream of the loss, every later one with the retry stream.
struct SpiritTalkCase {
    const char* name;
    const char* spiritWaypoint;
    std::uint32_t acceptTag;
    const char* chamber;
    std::uint32_t chamberRadius;
    std::uint32_t startTimer;
    std::uint32_t lostCookie;
};
void PrintTo(const SpiritTalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5SpiritTalk : public testing::TestWithParam<SpiritTalkCase> {};

TEST_P(MarshbornOp5SpiritTalk, OneTalkAfterALossIsAnsweredOnceThenTheRetryStream)
{
    const SpiritTalkCase& c = GetParam();
    Mission m;
    m.Start();
    m.PlayerNear(c.spiritWaypoint, 30);
    const std::uint32_t spirit = m.CreatedBy("UnitCreateAtExactWaypointLocation(104, 7, *", 2);
    const std::size_t from = m.Mark();
    m.PlayerNear(c.spiritWaypoint, 10);
    m.AwaitTag(c.acceptTag, from);
    m.PlayerNear(c.chamber, c.chamberRadius);
    m.RunTimer(c.startTimer);
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id(c.chamber), c.lostCookie);
    // The spirit's streams are Dialogue#1 to #6: the first talk after the
    // loss plays stream 3 (Dialogue#4), the next ones stream 4 (Dialogue#5).
    for (const char* stream : {"Dialogue#4", "Dialogue#5", "Dialogue#5"}) {
        const std::size_t talk = m.Mark();
        m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
        EXPECT_THAT(Mission::StartedStreams(m.CallsSince(talk)), testing::ElementsAre(stream));
        EXPECT_EQ(m.PendingFor(BSE_DIALOGUE_WITH_NPC, spirit), 1u) << "the talk is armed again, once";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Trials, MarshbornOp5SpiritTalk,
    testing::Values(SpiritTalkCase{"Strength", "WP_SPIRIT_1", 38, "WP_CHAMBER_1_CENTER", 7, 40, 51},
                    SpiritTalkCase{"Wits", "WP_SPIRIT_2", 53, "WP_TRIAL_2", 12, 55, 56}),
    [](const testing::TestParamInfo<SpiritTalkCase>& info) { return std::string(info.param.name); });

// ---- The egg, the altar and victory ----------------------------------------

class MarshbornOp5Egg : public testing::TestWithParam<bool> {};

TEST_P(MarshbornOp5Egg, HalvesInEitherOrderGiveTheWholeEggAfterThreeSeconds)
{
    Mission m;
    m.Start();
    const std::string strength = PassStrengthTrial(m);
    TakeReward(m, strength, 39);
    const std::string wits = PassWitsTrial(m);
    TakeReward(m, wits, 54);
    const bool strengthFirst = GetParam();
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, strengthFirst ? 119 : 111, kNone),
                NoLine("ObjectCreateObjectAtPosition(*"));
    const Calls second = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, strengthFirst ? 111 : 119, kNone);
    EXPECT_THAT(second, ContainsInOrder({"ObjectCreateObjectAtPosition(1094, 0, *", "ObjectPlayAnimation(Object#*, 0, -1, false)",
                                         "RegisterCountdownGameTimer(71, 3, -1)"}));
    EXPECT_THAT(m.TimerCalls(71),
                ContainsInOrder({"ObjectDeleteObject(Object#*)", "PlayerGiveMissionItem(0, 78, true)",
                                 "PlayerRemoveMissionItem(0, 111)", "PlayerRemoveMissionItem(0, 119)",
                                 "MissionObjectiveMarkAsComplete(102, true)",
                                 "MissionObjectiveEnable(103, 0, WP_BIRTHING_ALTAR, true, false)",
                                 "RegisterPlayerNearWaypoint(0, WP_BIRTHING_ALTAR, 12)"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, MarshbornOp5Egg, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "StrengthHalfFirst" : "WitsHalfFirst");
});

class MarshbornOp5Victory : public testing::TestWithParam<bool> {};

TEST_P(MarshbornOp5Victory, WhicheverComesSecondArmsTheEnding)
{
    Mission m;
    m.Start();
    JoinEgg(m);
    const bool buildingsFirst = GetParam();
    if (buildingsFirst) {
        const Calls first = m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 1);
        EXPECT_THAT(first, HasLine("MissionObjectiveMarkAsComplete(104, true)"));
        EXPECT_FALSE(m.TimerArmed(72));
        m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    } else {
        const Calls rite = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BIRTHING_ALTAR"), 12);
        EXPECT_THAT(rite, ContainsInOrder({"ObjectPlayAnimation(OBJECT_BIRTHING_ALTAR, 0, -1, false)",
                                           "EnableBuildingType(39, true)", "MissionObjectiveMarkAsComplete(103, true)",
                                           "MissionObjectiveMarkAsComplete(101, true)", "PlayerRemoveMissionItem(0, 78)"}));
        // The rite's four sounds stop in pairs: the first and third slowly,
        // then the second and fourth as the scene ends.
        const std::string slot[4] = {m.ResultOf("SoundPlaySound(1207, 0.7, 4, -1, false)"),
                                     m.ResultOf("SoundPlaySound(1233, 0.3, 1, -1, false)"),
                                     m.ResultOf("SoundPlaySound(1212, 0.2, 3, -1, false)"),
                                     m.ResultOf("SoundPlaySound(1240, 0.25, 1, -1, false)")};
        EXPECT_THAT(rite, ContainsInOrder({"SoundStopSound(" + slot[0] + ", 20)", "SoundStopSound(" + slot[2] + ", 20)",
                                           "SoundStopSound(" + slot[1] + ", 1)", "SoundStopSound(" + slot[3] + ", 1)",
                                           "CinematicEnd(2.5, true)"}));
        EXPECT_FALSE(m.TimerArmed(72));
        m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    }
    EXPECT_NEAR(m.TimerDelay(72), 5.0, 1e-6);
    const Calls ending = m.TimerCalls(72);
    EXPECT_THAT(ending, ContainsInOrder({"KillAllUnitsForPlayer(1)", "CinematicEnd(2.5, true)",
                                         "EndGame(true, 0)"}));
    EXPECT_THAT(ending, NoLine("MissionObjectiveMarkAsComplete(204, true)")) << "no captive was ever freed";
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(Orders, MarshbornOp5Victory, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "BuildingsFirst" : "AltarFirst");
});

TEST(MarshbornOp5Victory, AllFiveWarriorsAliveCompleteObjective204AtTheEnd)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_YUAN_TI_1", 15);
    for (const char* wp : {"WP_YUAN_SPAWN", "WP_MIND_SPAWN_02", "WP_YUAN_SPAWN_03"})
        m.PlayerNear(wp, 20);
    JoinEgg(m);
    m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    const Calls ending = m.TimerCalls(72);
    // Counted before the ending cinematic deletes every unit, completed after it.
    EXPECT_THAT(ending, ContainsInOrder({"UnitIsUnitAlive(*", "UnitIsUnitAlive(*", "UnitIsUnitAlive(*",
                                         "UnitIsUnitAlive(*", "UnitIsUnitAlive(*", "DeleteAllUnits()",
                                         "MissionObjectiveMarkAsComplete(204, true)",
                                         "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(true, 0)"}));
}

TEST(MarshbornOp5Victory, ALostWarriorLeavesObjective204FailedAtTheEnd)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_YUAN_TI_1", 15);
    for (const char* wp : {"WP_YUAN_SPAWN", "WP_MIND_SPAWN_02", "WP_YUAN_SPAWN_03"})
        m.PlayerNear(wp, 20);
    const std::uint32_t ally = m.CreatedBy("UnitCreateAtExactWaypointLocation(101, 2, *, WP_YUAN_TI_2, *", 2, at);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, ally), HasLine("MissionObjectiveMarkAsFailed(204, true)"));
    JoinEgg(m);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.PlayerNear("WP_BIRTHING_ALTAR", 12);
    EXPECT_THAT(m.TimerCalls(72), NoLine("MissionObjectiveMarkAsComplete(204, true)"));
}

TEST(MarshbornOp5Victory, TheAltarWithoutTheWholeEggDoesNothing)
{
    Mission m;
    m.Start();
    const std::string strength = PassStrengthTrial(m);
    TakeReward(m, strength, 39);
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BIRTHING_ALTAR")).has_value());
}

// ---- The lever gate --------------------------------------------------------

// A pull of a lever: context action 55 on the happy lever, 53 on the sad one.
Calls Pull(Mission& m, std::uint32_t lever)
{
    return m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, lever, lever == m.Id("OBJECT_HAPPY_LEVER") ? 55 : 53);
}

TEST(MarshbornOp5Levers, HappySadHappySadOpensTheGate)
{
    Mission m;
    m.Start();
    const std::uint32_t sad = m.Id("OBJECT_SAD_LEVER");
    const std::uint32_t happy = m.Id("OBJECT_HAPPY_LEVER");
    const std::size_t from = m.Mark();
    for (std::uint32_t lever : {happy, sad, happy})
        EXPECT_THAT(Pull(m, lever), NoLine("ActivateTrap(*"));
    const Calls last = Pull(m, sad);
    EXPECT_THAT(last, ContainsInOrder({"ObjectPlayAnimation(OBJECT_GATE, 0, -1, false)", "SetRoadblockPassability(0, true)",
                                       "ObjectSetContextTargetable(OBJECT_SAD_LEVER, false)",
                                       "ObjectSetContextTargetable(OBJECT_HAPPY_LEVER, false)"}));
    EXPECT_THAT(m.CallsSince(from), NoLine("MissionObjective*(203, *")) << "the trial of wits is not passed yet";
    // A pull after the gate opened changes nothing.
    EXPECT_THAT(Pull(m, happy), testing::IsEmpty());
}

TEST(MarshbornOp5Levers, SadFirstIsWrongFailsObjective203AndResets)
{
    Mission m;
    m.Start();
    const std::uint32_t sad = m.Id("OBJECT_SAD_LEVER");
    // On this map both levers rest in animation 0 until pulled.
    m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("OBJECT_HAPPY_LEVER"))}, Value::U(0));
    const Calls pull = Pull(m, sad);
    EXPECT_THAT(pull, ContainsInOrder({"ObjectResetContextActionState(OBJECT_SAD_LEVER, false)",
                                       "RegisterObjectContextAction(OBJECT_SAD_LEVER, 53)",
                                       "ObjectPlayAnimation(OBJECT_SAD_LEVER, 19, -1, false)",
                                       "ObjectSetContextTargetable(OBJECT_SAD_LEVER, false)",
                                       "ObjectSetContextTargetable(OBJECT_HAPPY_LEVER, false)",
                                       "ActivateTrap(HAPPY_SAD_TRAP)", "RegisterCountdownGameTimer(37, 2, -1)"}));
    // The sad lever stands in 19, the happy one never moved: only it is set to 19.
    const Calls reset = m.TimerCalls(37);
    EXPECT_THAT(reset, ContainsInOrder({"GetPlayer(0)*", "MissionObjectiveEnable(203, 0, -1, false, false)",
                                        "MissionObjectiveMarkAsFailed(203, true)",
                                        "ObjectGetAnimationState(OBJECT_SAD_LEVER)*",
                                        "ObjectGetAnimationState(OBJECT_HAPPY_LEVER)*",
                                        "ObjectPlayAnimation(OBJECT_HAPPY_LEVER, 19, -1, false)",
                                        "ObjectSetContextTargetable(OBJECT_SAD_LEVER, true)",
                                        "ObjectSetContextTargetable(OBJECT_HAPPY_LEVER, true)"}));
    EXPECT_THAT(reset, NoLine("ObjectPlayAnimation(OBJECT_SAD_LEVER, *"));
    {
        // Happy pulled twice: the second pull is wrong and both levers
        // stand at 0, so the reset raises both to 19.
        Mission twice;
        twice.Start();
        const std::uint32_t h = twice.Id("OBJECT_HAPPY_LEVER");
        Pull(twice, h);
        Pull(twice, h);
        twice.b.Answer("ObjectGetAnimationState", Value::U(0));
        EXPECT_THAT(twice.TimerCalls(37), ContainsInOrder({"ObjectGetAnimationState(OBJECT_SAD_LEVER)*",
                                                          "ObjectPlayAnimation(OBJECT_SAD_LEVER, 19, -1, false)",
                                                          "ObjectGetAnimationState(OBJECT_HAPPY_LEVER)*",
                                                          "ObjectPlayAnimation(OBJECT_HAPPY_LEVER, 19, -1, false)"}));
    }
    // From both at 19 the order is again happy, sad, happy, sad; the gate
    // opens but objective 203 stays failed even with the trial passed.
    const std::string spirit = PassWitsTrial(m);
    (void)spirit;
    const std::uint32_t happy = m.Id("OBJECT_HAPPY_LEVER");
    const std::size_t from = m.Mark();
    for (std::uint32_t lever : {happy, sad, happy, sad})
        Pull(m, lever);
    EXPECT_THAT(m.CallsSince(from), HasLine("SetRoadblockPassability(0, true)"));
    EXPECT_THAT(m.CallsSince(from), NoLine("MissionObjectiveMarkAsComplete(203, true)"));
}

// From both levers at rest, pulls in the order of `pulls` (H happy, S sad):
// the first wrong one springs the trap at `wrongAt`; after the reset the
// count starts again, so four right pulls are needed to open the gate.
struct LeverOrderCase {
    const char* pulls;
    int wrongAt;
};
void PrintTo(const LeverOrderCase& c, std::ostream* os)
{
    *os << c.pulls;
}

class MarshbornOp5LeverOrder : public testing::TestWithParam<LeverOrderCase> {};

TEST_P(MarshbornOp5LeverOrder, TheFirstWrongPullSpringsTheTrapAndTheCountStartsAgain)
{
    const LeverOrderCase& c = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t sad = m.Id("OBJECT_SAD_LEVER");
    const std::uint32_t happy = m.Id("OBJECT_HAPPY_LEVER");
    const std::string pulls = c.pulls;
    for (std::size_t i = 0; i < pulls.size(); ++i) {
        const Calls calls = Pull(m, pulls[i] == 'H' ? happy : sad);
        if (static_cast<int>(i) == c.wrongAt)
            EXPECT_THAT(calls, HasLine("ActivateTrap(HAPPY_SAD_TRAP)")) << "pull " << i;
        else
            EXPECT_THAT(calls, NoLine("ActivateTrap(*")) << "pull " << i;
        EXPECT_THAT(calls, NoLine("SetRoadblockPassability(*")) << "pull " << i;
    }
    // Both levers reported at rest: the reset raises both to 19.
    m.b.Answer("ObjectGetAnimationState", Value::U(0));
    m.RunTimer(37);
    for (std::uint32_t lever : {happy, sad, happy})
        EXPECT_THAT(Pull(m, lever), NoLine("SetRoadblockPassability(*")) << "not yet four right pulls";
    EXPECT_THAT(Pull(m, sad), HasLine("SetRoadblockPassability(0, true)"));
}

INSTANTIATE_TEST_SUITE_P(Orders, MarshbornOp5LeverOrder,
                         testing::Values(LeverOrderCase{"S", 0}, LeverOrderCase{"HH", 1},
                                         LeverOrderCase{"HSS", 2}, LeverOrderCase{"HSHH", 3}),
                         [](const testing::TestParamInfo<LeverOrderCase>& info) {
                             return std::string(info.param.pulls);
                         });

TEST(MarshbornOp5Levers, GateAndTrialWithoutAFailureCompleteObjective203Once)
{
    Mission m;
    m.Start();
    const std::uint32_t sad = m.Id("OBJECT_SAD_LEVER");
    const std::uint32_t happy = m.Id("OBJECT_HAPPY_LEVER");
    for (std::uint32_t lever : {happy, sad, happy, sad})
        Pull(m, lever);
    const std::size_t from = m.Mark();
    const std::string spirit = PassWitsTrial(m);
    TakeReward(m, spirit, 54);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SUN_PEDESTAL"), 333); // a wrong cast after the pass
    const Calls calls = m.CallsSince(from);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& l) { return l == "MissionObjectiveMarkAsComplete(203, true)"; }),
              1);
    // The third item completes it, for the player the host names as player 0.
    const auto enable = std::find(calls.begin(), calls.end(), "MissionObjectiveEnable(203, 0, -1, false, false)");
    ASSERT_NE(enable, calls.end());
    ASSERT_NE(enable, calls.begin());
    EXPECT_TRUE(vtest::LineMatches(*(enable - 1), "GetPlayer(0)*")) << *(enable - 1);
    EXPECT_THAT(std::vector<std::string>(enable, calls.end()),
                ContainsInOrder({"MissionObjectiveEnable(203, 0, -1, false, false)",
                                 "MissionObjectiveMarkAsComplete(203, true)"}));

    // The other order: the trial passed first, the fourth right pull opens
    // the gate and completes the bonus objective.
    Mission late;
    late.Start();
    TakeReward(late, PassWitsTrial(late), 54);
    const std::uint32_t lateSad = late.Id("OBJECT_SAD_LEVER");
    const std::uint32_t lateHappy = late.Id("OBJECT_HAPPY_LEVER");
    for (std::uint32_t lever : {lateHappy, lateSad, lateHappy})
        Pull(late, lever);
    EXPECT_THAT(Pull(late, lateSad), ContainsInOrder({"ObjectPlayAnimation(OBJECT_GATE, 0, -1, false)",
                                                      "SetRoadblockPassability(0, true)",
                                                      "GetPlayer(0)*", "MissionObjectiveEnable(203, 0, -1, false, false)",
                                                      "MissionObjectiveMarkAsComplete(203, true)"}));
}

// ---- The captives ----------------------------------------------------------

TEST(MarshbornOp5Captives, ObjectiveFailsOnceAndTheLocationClearsInvincibility)
{
    Mission m;
    m.Start();
    std::vector<std::uint32_t> captives;
    std::vector<std::uint32_t> captors;
    std::vector<Calls> spawned;
    for (const char* wp : {"WP_MIND_SPAWN", "WP_YUAN_SPAWN_02"}) {
        const std::size_t at = m.PlayerNear(wp, 20);
        spawned.push_back(m.CallsOf(at));
        captives.push_back(m.CreatedBy("UnitCreate(101, 2, *", 2, at));
        captors.push_back(m.CreatedBy("UnitCreate(59, 4, *", 2, at));
    }
    // Either waypoint of a group places it at the group's own two: both
    // invincible until their place comes on screen.
    for (std::size_t g = 0; g < 2; ++g) {
        const std::string captive = m.Name(captives[g]);
        const std::string captor = m.Name(captors[g]);
        const std::string suffix = g == 0 ? "" : "_02";
        EXPECT_THAT(spawned[g],
                    ContainsInOrder({"UnitCreate(101, 2, " + captive + ", WP_YUAN_SPAWN" + suffix + ", false, true)",
                                     "UnitSetInvincible(" + captive + ", true)", "RegisterUnitKilled(" + captive + ")",
                                     "UnitSetHealth(" + captive + ", 50)",
                                     "UnitCreate(59, 4, " + captor + ", WP_MIND_SPAWN" + suffix + ", false, true)",
                                     "UnitSetInvincible(" + captor + ", true)",
                                     "UnitSetOverrideParameters(" + captor + ", 433)",
                                     "UnitSetOverrideParameters(" + captive + ", 437)",
                                     "UnitSetGoldValue(" + captive + ", 0)", "RegisterUnitKilled(" + captor + ")",
                                     "RegisterLocationOnScreen(*, 1, " + std::to_string(76 + g) + ")"}))
            << "group " << g;
        EXPECT_EQ(vtest::CountMatching(spawned[g], "UnitSetInvincible(*"), 2u) << "group " << g;
    }
    // The first two groups out, each in its own byte after the reserved one.
    ExpectOnlySet(m,
                  {"PortalQuestGiven", "Reserved57", "CaptiveGroupSpawned[0]", "CaptiveGroupSpawned[1]",
                   "CaptiveGroupSpawned[2]"},
                  {"CaptiveGroupSpawned[0]", "CaptiveGroupSpawned[1]"});
    // The group's other waypoint creates nothing more.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_YUAN_SPAWN"), 20), NoLine("UnitCreate*"));
    EXPECT_THAT(m.FireAndCalls(BSE_LOCATION_ON_SCREEN, 76),
                testing::ElementsAre("UnitSetInvincible(" + m.Name(captives[0]) + ", false)",
                                     "UnitSetInvincible(" + m.Name(captors[0]) + ", false)"));
    for (std::size_t g = 0; g < 2; ++g)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, captors[g]),
                    HasLine("UnitMoveWaypoint(" + m.Name(captives[g]) + ", WP_YUAN_TI_RALLY, true, false, false, true)"))
            << "group " << g;
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, captives[0]), HasLine("MissionObjectiveMarkAsFailed(204, true)"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, captives[1]), NoLine("MissionObjective*"));
}

TEST(MarshbornOp5Captives, AfterALoadTheLostCaptorIsNoUnit)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_YUAN_SPAWN_03", 20);
    const std::uint32_t captive = m.CreatedBy("UnitCreate(101, 2, *", 2, at);
    m.SaveAndLoad();
    EXPECT_THAT(m.FireAndCalls(BSE_LOCATION_ON_SCREEN, 78),
                testing::ElementsAre("UnitSetInvincible(" + m.Name(captive) + ", false)"));
}

// A captor of the last battle in the loaded plug-in is no captor of this
// one: the second group's captor, killed, sends its own captive to the
// rally point, though it has the ID the last battle's first captor had.
TEST(MarshbornOp5Captives, ANewBattleKnowsNoCaptorOfTheLast)
{
    Mission first;
    first.Start();
    first.PlayerNear("WP_YUAN_SPAWN", 20);
    const std::unique_ptr<vtest::Mission> second = vtest::Mission::NextBattleIn(first);
    second->Start();
    const std::size_t at = second->PlayerNear("WP_YUAN_SPAWN_02", 20);
    const std::uint32_t captive = second->CreatedBy("UnitCreate(101, 2, *", 2, at);
    const std::uint32_t captor = second->CreatedBy("UnitCreate(59, 4, *", 2, at);
    EXPECT_THAT(second->KillCalls(captor),
                testing::ElementsAre("UnitMoveWaypoint(" + second->Name(captive) + ", WP_YUAN_TI_RALLY, true, false, false, true)"));
}

// ---- The mantis patrol -----------------------------------------------------

// The player at the mantis radius (within 30) starts the patrol, which
// watches for six of the player's units within 45; those six there end it
// and the radius is watched again.
TEST(MarshbornOp5Mantis, TheRadiusStartsThePatrolAndSixUnitsInItEndIt)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.Near("WP_MANTIS_RADIUS", 30),
                testing::ElementsAre(vtest::Line("RegisterNumUnitsNearWaypoint(0, 0, WP_MANTIS_RADIUS, 45, 6, 0, -1, true)"),
                                     vtest::Line("RegisterCountdownGameTimer(27, 4, -1)")));
    EXPECT_THAT(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_MANTIS_RADIUS"), 6),
                testing::ElementsAre(vtest::Line("RegisterPlayerNearWaypoint(0, WP_MANTIS_RADIUS, 30)")));
    ExpectOnlySet(m, {"MantisPatrolActive"}, {});
}

TEST(MarshbornOp5Mantis, PatrolStopsAtTwentyAndForGoodWhenTheBurrowFalls)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_MANTIS_RADIUS", 30);
    const std::size_t from = m.Mark();
    // Each tick sends one mantis (normal set) along the burrow's route, the
    // first leg alone not queued after the others, and ticks again in 4 s.
    const Calls first = m.TimerCalls(27);
    const std::string u = m.Made("UnitCreate(69, 8, *", from);
    Calls expected = {"UnitCreate(69, 8, " + u + ", WP_THRI_KREEN_SPAWN, false, true)",
                      "UnitSetOverrideParameters(" + u + ", 429)",
                      "UnitPatrolToWaypoint(" + u + ", WP_THRIKEEN_PATROL_1, false, false, false)"};
    for (const char* leg : {"2", "3", "4", "5", "6", "3", "2"})
        expected.push_back("UnitPatrolToWaypoint(" + u + ", WP_THRIKEEN_PATROL_" + leg + ", false, true, false)");
    expected.push_back("RegisterCountdownGameTimer(27, 4, -1)");
    EXPECT_EQ(first, expected);
    for (int tick = 1; tick < 20; ++tick)
        m.RunTimer(27);
    EXPECT_EQ(m.AllCreatedBy("UnitCreate(69, 8, *, WP_THRI_KREEN_SPAWN, *", 2, from).size(), 20u);
    EXPECT_THAT(m.TimerCalls(27), testing::IsEmpty()) << "the twenty-first tick spawns nothing";
    EXPECT_FALSE(m.TimerArmed(27));

    Mission burrow;
    burrow.Start();
    burrow.PlayerNear("WP_MANTIS_RADIUS", 30);
    ExpectOnlySet(burrow, {"NomadLeaderTalked", "MantisPatrolActive", "BurrowDestroyed"}, {"MantisPatrolActive"});
    burrow.Fire(BSE_OBJECT_DESTROYED, burrow.Id("THRIKEEN_BURROW"));
    EXPECT_THAT(burrow.TimerCalls(27), testing::IsEmpty());
    ExpectOnlySet(burrow, {"NomadLeaderTalked", "MantisPatrolActive", "BurrowDestroyed"},
                  {"MantisPatrolActive", "BurrowDestroyed"});
}

// ---- The portal ------------------------------------------------------------

struct Portal {
    explicit Portal(Mission& mission) : m(mission) {}
    Mission& m;

    void Start()
    {
        m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
        m.PlayerNear("WP_YUAN_TI_1", 15);
        m.PlayerNear("WP_PORTAL_UNITS_NEAR", 35);
    }
    Calls Wipe() { return m.FireAndCalls(BSE_ALL_UNITS_DEAD, 3); }
    Calls Hit() { return m.FireAndCalls(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("OBJECT_PORTAL")); }
};

TEST(MarshbornOp5Portal, ThresholdsSeventyFortyTenThenTheSummoner)
{
    Mission m;
    m.Start();
    Portal p(m);
    const std::size_t start = m.Mark();
    p.Start();
    // The leader, not yet joined, turns invincible below 20 % health.
    const std::string leader = m.Made("UnitCreateAtExactWaypointLocation(101, 2, *, WP_YUAN_TI_1, *", start);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.U(leader), 20),
                testing::ElementsAre("UnitSetInvincible(" + leader + ", true)"));
    // The fight starts with the portal shut and its sounds: three once, two
    // looping ones kept for later.
    EXPECT_THAT(m.CallsSince(start),
                ContainsInOrder({"ObjectSetHealthPercent(OBJECT_PORTAL, 100)",
                                 "ObjectPlayAnimation(OBJECT_PORTAL, 0, -1, false)",
                                 "ObjectSetIsAttackable(OBJECT_PORTAL, false)", "ObjectSetInvincible(OBJECT_PORTAL, true)",
                                 "SoundPlaySoundAtWaypoint(1111, WP_ILLITHID_SPAWN, -1, 0, -1, false)*",
                                 "SoundPlaySoundAtWaypoint(2530, WP_ILLITHID_SPAWN, -1, 0, -1, false)*",
                                 "SoundPlaySoundAtWaypoint(331, WP_ILLITHID_SPAWN, -1, 0, -1, false)*",
                                 "SoundPlaySoundAtWaypoint(606, WP_ILLITHID_SPAWN, 0.6, 1, -1, false)*",
                                 "SoundPlaySoundAtWaypoint(552, WP_ILLITHID_SPAWN, 0.8, 1, -1, false)*",
                                 "RegisterAllUnitsDead(3)"}));
    for (const char* threshold : {"70", "40", "10"}) {
        // Wiped out: the portal opens to attack.
        EXPECT_THAT(p.Wipe(), ContainsInOrder({"ObjectFlash(OBJECT_PORTAL, 1, 0xFFFFFFFF, 2, 1)",
                                               "ObjectSetInvincible(OBJECT_PORTAL, false)",
                                               "ObjectSetIsAttackable(OBJECT_PORTAL, true)",
                                               "ObjectPlayAnimation(OBJECT_PORTAL, 19, -1, false)",
                                               "RegisterObjectHealthBelowPercentage(OBJECT_PORTAL, " +
                                                   std::string(threshold) + ")"}));
        // Hit: the portal closes again, unhurt, at its new health.
        EXPECT_THAT(p.Hit(), ContainsInOrder({"ObjectSetIsAttackable(OBJECT_PORTAL, false)",
                                              "ObjectPlayAnimation(OBJECT_PORTAL, 0, -1, false)",
                                              "ObjectSetInvincible(OBJECT_PORTAL, true)",
                                              "ObjectSetHealthPercent(OBJECT_PORTAL, " + std::string(threshold) + ")",
                                              "EffectPlayWayPoint(1469, WP_PORTAL_KNOCKBACK_SOURCE, 0, *",
                                              "SoundPlaySound(2093, 1, 0, -1, false)*",
                                              "GrowingMagicRadiusCreateKnockbackUnits(3, *, *, 15, 0.5, 20, 20, false)",
                                              "UnitDazeAllUnitsInRadius(0, WP_PORTAL_KNOCKBACK_SOURCE, 15, 4)",
                                              "GameCameraJitterFull(1, 1)",
                                              "SetPlayerNeutralOn(0, 3)", "SetPlayerNeutralOn(3, 0)",
                                              "RegisterCountdownGameTimer(23, 1, -1)"}));
        const Calls next = m.TimerCalls(23);
        if (std::string(threshold) != "10")
            EXPECT_THAT(next, HasLine("UnitGuardWaypoint(*"));
        else
            EXPECT_THAT(next, HasLine("UnitCreateAtExactWaypointLocationWithScale(255, 3, *"));
    }
}

TEST(MarshbornOp5Portal, EightMinionsEachReportAndTheLastDeathEndsTheRound)
{
    constexpr std::uint32_t kTick = 9005;
    platform::SetTickCount(kTick);
    Mission m;
    m.Start();
    platform::ClearTickCount();
    // Where the summoner stands, as the host reports it.
    m.b.AnswerOut("UnitGetPosition", {}, 2, Value::V(100.0f, 200.0f, 7.0f));
    Portal p(m);
    p.Start();
    Calls summoner;
    for (int hit = 0; hit < 3; ++hit) {
        p.Wipe();
        p.Hit();
        summoner = m.TimerCalls(23);
    }
    // After the third hit the summoner calls its minions 4 s on, and the
    // neutrality ends 8 s on.
    EXPECT_THAT(summoner, ContainsInOrder({"RegisterUnitKilled(*", "RegisterAllUnitsDead(3)",
                                           "RegisterCountdownGameTimer(19, 4, -1)",
                                           "RegisterCountdownGameTimer(25, 8, -1)"}));
    // The eight minions come 0.75 s apart from the first second on, one
    // timer each with its slot as the cookie; the player's neutrality ends
    // after 9 s.
    EXPECT_THAT(m.TimerCalls(19),
                ContainsInOrder({"UnitPlayAnimationOnce(*, 12, -1)", "RegisterCountdownGameTimer(20, 1, 0)",
                                 "RegisterCountdownGameTimer(20, 1.75, 1)", "RegisterCountdownGameTimer(20, 2.5, 2)",
                                 "RegisterCountdownGameTimer(20, 3.25, 3)", "RegisterCountdownGameTimer(20, 4, 4)",
                                 "RegisterCountdownGameTimer(20, 4.75, 5)", "RegisterCountdownGameTimer(20, 5.5, 6)",
                                 "RegisterCountdownGameTimer(20, 6.25, 7)", "RegisterCountdownGameTimer(25, 9, -1)"}));
    // Each minion stands at a spot drawn within 5 of the summoner on x, then
    // on y, from the generator Setup seeded (after the two waves' draws:
    // six types and six posts each); z stays 0.
    L_Random r;
    r.Seed(kTick);
    for (int i = 0; i < 24; ++i)
        r.Range(1, i % 2 == 0 ? 3 : 2);
    float lowest = 1000.0f, highest = 0.0f;
    std::vector<std::uint32_t> minions;
    for (int i = 0; i < 8; ++i) {
        const std::size_t at = m.RunTimer(20);
        const float x = r.Range(95.0f, 105.0f);
        const float y = r.Range(195.0f, 205.0f);
        lowest = std::min({lowest, x - 100.0f, y - 200.0f});
        highest = std::max({highest, x - 100.0f, y - 200.0f});
        const std::string made = vtest::Matching(m.CallsOf(at), "UnitCreateAtLocationWithStateAnimState(*").at(0);
        EXPECT_THAT(made, vtest::Line("UnitCreateAtLocationWithStateAnimState(256, 3, *, 1, *, 84, false, true)"));
        const std::string position = vtest::ArgOf(made, 4);
        float gotX = 0, gotY = 0, gotZ = -1;
        ASSERT_EQ(std::sscanf(position.c_str(), "(%f, %f, %f)", &gotX, &gotY, &gotZ), 3) << made;
        EXPECT_NEAR(gotX, x, 1e-3) << made;
        EXPECT_NEAR(gotY, y, 1e-3) << made;
        EXPECT_EQ(gotZ, 0.0f) << made;
        minions.push_back(m.CreatedBy("UnitCreateAtLocationWithStateAnimState(256, 3, *", 2, at));
    }
    // The seed puts minions near both ends of the spread.
    EXPECT_LT(lowest, -4.0f);
    EXPECT_GT(highest, 4.0f);
    EXPECT_FALSE(m.TimerArmed(20));
    for (int i = 0; i < 7; ++i)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, minions[static_cast<std::size_t>(i)]),
                    NoLine("RegisterCountdownGameTimer(18, *"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, minions[7]), HasLine("RegisterCountdownGameTimer(18, 4, -1)"));
}

TEST(MarshbornOp5Portal, LeavingResetsAndTheFreshWaveKnocksBackAtOnce)
{
    Mission m;
    m.Start();
    Portal p(m);
    p.Start();
    p.Wipe();
    // Open to attack: the threshold is armed, the portal not yet damaged.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalThresholdArmed"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalDamaged"), 0u);
    p.Hit();
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalThresholdArmed"), 0u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalDamaged"), 1u);
    m.RunTimer(23);
    const Calls left = m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_PORTAL_UNITS_NEAR"), kNone);
    EXPECT_THAT(left, ContainsInOrder({"UnitKillAll(3, -1)", "UnitDelete(*", "UnitDelete(*", "UnitDelete(*",
                                       "RegisterPlayerNearWaypoint(0, WP_PORTAL_UNITS_NEAR, 35)"}));
    // Reset with the summoner alive: its byte, not the summoner's.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalEncounterReset"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "SummonerKilled"), 0u);
    const Calls back = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_PORTAL_UNITS_NEAR"), 35);
    EXPECT_THAT(back, HasLine("ObjectSetHealthPercent(OBJECT_PORTAL, 70)"));
    const Calls wipe = p.Wipe();
    EXPECT_THAT(wipe, HasLine("GrowingMagicRadiusCreateKnockbackUnits(*"));
    EXPECT_THAT(wipe, NoLine("ObjectFlash(*"));
}

// A portal ally that enters animation state 33 dies.
TEST(MarshbornOp5Portal, AnAllyInAnimationState33IsKilled)
{
    Mission m;
    m.Start();
    Portal p(m);
    const std::size_t from = m.Mark();
    p.Start();
    const std::vector<std::uint32_t> allies = m.AllCreatedBy("UnitCreateAtExactWaypointLocation(101, 2, *, WP_Y*_TI_*", 2, from);
    ASSERT_EQ(allies.size(), 5u) << "the leader and its warrior, then the three at the portal";
    const std::uint32_t ally = allies[3];
    EXPECT_THAT(m.CallsSince(from), HasLine("RegisterUnitInAnimationState(" + m.Name(ally) + ", 33, 22)"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_IN_ANIMATION_STATE, ally, 33, 22),
                testing::ElementsAre(vtest::Line("UnitKill(" + m.Name(ally) + ")")));
}

TEST(MarshbornOp5Portal, NoPlayerNearLeavesThePortalClosed)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_YUAN_TI_1", 15);
    m.PlayerNear("WP_PORTAL_UNITS_NEAR", 35);
    const Calls wipe = m.FireAndCalls(BSE_ALL_UNITS_DEAD, 3);
    EXPECT_THAT(wipe, testing::ElementsAre(testing::StartsWith("UnitGetNumUnitsNearWaypoint(0, WP_PORTAL_UNITS_NEAR, 40")));
}

// ---- The nomads -------------------------------------------------------------

TEST(MarshbornOp5Nomads, FirstTalkPlaysTheStreamOfTheItemFound)
{
    for (bool found : {false, true}) {
        Mission m;
        m.Start();
        if (found)
            m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone);
        m.PlayerNear("WP_NOMAD_1", 15);
        const auto flags = {"NomadQuestGiven", "NomadItemFound", "Reserved17", "NomadsMet", "NomadLeaderTalked"};
        // Met, not yet talked to: the two flags in their own bytes.
        if (found)
            ExpectOnlySet(m, flags, {"NomadItemFound", "NomadsMet"});
        else
            ExpectOnlySet(m, flags, {"NomadsMet"});
        const Calls talk = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_NOMAD_1"), 30);
        const Calls started = Mission::StartedStreams(talk);
        ASSERT_EQ(started.size(), 1u);
        const std::vector<std::uint32_t> lines = m.StreamLines(started[0]);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), found ? 11637u : 11635u) << (found ? "item found" : "item not found");
        const std::vector<std::uint32_t> tags = m.StreamTags(started[0]);
        EXPECT_THAT(tags, testing::Contains(found ? 59u : 58u));
        // Met and talked to, the quest not yet given: the item's flag in its
        // own byte, beside the reserved one that play never sets.
        if (found)
            ExpectOnlySet(m, flags, {"NomadItemFound", "NomadsMet", "NomadLeaderTalked"});
        else
            ExpectOnlySet(m, flags, {"NomadsMet", "NomadLeaderTalked"});
    }
}

} // namespace

namespace {

// ---- After a load -------------------------------------------------------------

struct CopyCase {
    const char* name;
    const char* waypoint;
    std::uint32_t radius;
    const char* effect;
};

void PrintTo(const CopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5TriggerCopies : public testing::TestWithParam<CopyCase> {};

// The trigger copies are looked up again by Load, so the registrations the
// host kept still reach their handlers.
TEST_P(MarshbornOp5TriggerCopies, StillReachTheirHandlersAfterALoad)
{
    const CopyCase& c = GetParam();
    Mission m;
    m.Start();
    m.SaveAndLoad();
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(c.waypoint), c.radius), HasLine(c.effect));
}

INSTANTIATE_TEST_SUITE_P(
    Waypoints, MarshbornOp5TriggerCopies,
    testing::Values(CopyCase{"Nomads", "WP_NOMAD_1", 15, "UnitCreateAtExactWaypointLocation(105, 7, *"},
                    CopyCase{"Pass", "WP_PASS_MINO_1", 30, "UnitCreateAtExactWaypointLocation(7, 8, *"},
                    CopyCase{"Mantis", "WP_THRIKREEN_1", 30, "UnitCreateAtExactWaypointLocation(52, 8, *"},
                    CopyCase{"PortalQuest", "WP_YUAN_TI_1", 15, "UnitCreateAtExactWaypointLocation(59, 3, *"}),
    [](const testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp5Portal, MinionsKilledAfterAResetDoNotCountDown)
{
    Mission m;
    m.Start();
    Portal p(m);
    p.Start();
    for (int hit = 0; hit < 3; ++hit) {
        p.Wipe();
        p.Hit();
        m.RunTimer(23);
    }
    m.RunTimer(19);
    std::vector<std::uint32_t> minions;
    for (int i = 0; i < 8; ++i)
        minions.push_back(m.CreatedBy("UnitCreateAtLocationWithStateAnimState(256, 3, *", 2, m.RunTimer(20)));
    m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_PORTAL_UNITS_NEAR"), kNone);
    for (std::uint32_t minion : minions)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, minion), testing::IsEmpty());
    EXPECT_FALSE(m.TimerArmed(18));
}

TEST(MarshbornOp5Portal, TheSummonersDeathMakesThePortalDestroyableAndItsFallClosesIt)
{
    Mission m;
    m.Start();
    Portal p(m);
    p.Start();
    for (int hit = 0; hit < 3; ++hit) {
        p.Wipe();
        p.Hit();
        m.RunTimer(23);
    }
    const std::uint32_t summoner = m.CreatedBy("UnitCreateAtExactWaypointLocationWithScale(255, 3, *", 2);
    // The summoner's word, after the hits and beside a reserved word that
    // stays zero.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalHits"), 3u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "Reserved45"), 0u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "SummonerUnit"), summoner);
    m.RunTimer(19);
    const std::size_t at = m.RunTimer(20);
    const std::uint32_t minion = m.CreatedBy("UnitCreateAtLocationWithStateAnimState(256, 3, *", 2, at);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, summoner),
                ContainsInOrder({"UnitIsUnitAlive(" + m.Name(minion) + ")*", "UnitKill(" + m.Name(minion) + ")",
                                 "ObjectSetCanBeDestroyed(OBJECT_PORTAL, true)",
                                 "ObjectSetIsAttackable(OBJECT_PORTAL, true)"}));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "SummonerKilled"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalEncounterReset"), 0u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalClosed"), 0u);
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("OBJECT_PORTAL")),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(160, true)", "UnitSetNPCDialogueState(*, 3)",
                                 "SoundStopSound(*, 2)", "SoundStopSound(*, 2)",
                                 "SoundPlaySoundAtWaypoint(603, WP_ILLITHID_SPAWN, -1, 0, -1, false)*",
                                 "SoundPlaySoundAtWaypoint(2387, WP_ILLITHID_SPAWN, -1, 0, -1, false)*"}));
    // Closed; the leader has not joined yet.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PortalClosed"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "AllyLeaderJoined"), 0u);
}

// The portal closed, the leader's next talk plays its third stream, whose
// tag rewards the player and hands both warriors over.
TEST(MarshbornOp5Portal, TheLeaderRewardsTheClosedPortalAndJoinsThePlayer)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    Portal p(m);
    p.Start();
    const std::string leader = m.Made("UnitCreateAtExactWaypointLocation(101, 2, *, WP_YUAN_TI_1, *", from);
    const std::string ally = m.Made("UnitCreateAtExactWaypointLocation(101, 2, *, WP_YUAN_TI_2, *", from);
    m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocation(59, 3, *, WP_MIND_FLAYER_1, *", 2, from));
    for (int hit = 0; hit < 3; ++hit) {
        p.Wipe();
        p.Hit();
        m.RunTimer(23);
    }
    m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocationWithScale(255, 3, *", 2));
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("OBJECT_PORTAL"));
    // Two captive groups are out; the first group's captive lives, the
    // third group's has died.
    std::vector<std::string> captives;
    for (const char* wp : {"WP_YUAN_SPAWN", "WP_MIND_SPAWN_03"})
        captives.push_back(m.Made("UnitCreate(101, 2, *", m.PlayerNear(wp, 20)));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.U(leader))}, Value::B(true));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.U(ally))}, Value::B(true));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.U(captives[0]))}, Value::B(true));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.U(captives[1]))}, Value::B(false));
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(0)}, Value::B(false)); // the second group never came
    const std::size_t talk = m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(leader));
    EXPECT_THAT(m.CallsOf(talk), HasLine("DialogueStartDialogueStream(*"));
    // That talk has the leader joined: falling below 20 % no longer makes
    // it invincible.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.U(leader), 20), testing::IsEmpty());
    const Calls rewarded = m.CallsOf(m.AwaitTag(17, talk));
    EXPECT_THAT(rewarded,
                ContainsInOrder({"PlayerGiveGlobalExperience(0, 500, true, -1, true)",
                                 "MissionObjectiveMarkAsComplete(29, true)", "MissionObjectiveMarkAsComplete(159, true)",
                                 "PlayerGiveMissionItem(0, 82, true)", "UnitSetNPCDialogueState(" + leader + ", -1)",
                                 "UnitChangePlayer(" + leader + ", 0)", "UnitSetInvincible(" + leader + ", false)",
                                 "UnitChangePlayer(" + ally + ", 0)", "UnitChangePlayer(" + captives[0] + ", 0)"}));
    // Only the living change sides: the leader, the ally and one captive.
    EXPECT_EQ(vtest::CountMatching(rewarded, "UnitChangePlayer(*"), 3u);
}

// ---- Override sets chosen by difficulty during play -----------------------

// The override sets of `calls`, in call order.
std::vector<unsigned> OverrideSets(const Calls& calls)
{
    std::vector<unsigned> sets;
    for (const std::string& call : calls)
        if (vtest::LineMatches(call, "UnitSetOverrideParameters(*"))
            sets.push_back(static_cast<unsigned>(std::stoul(call.substr(call.rfind(", ") + 2))));
    return sets;
}

struct PlaySetsCase {
    const char* name;
    std::uint32_t difficulty;
    std::vector<unsigned> mantisCamp;   // the five of the camp, in index order
    unsigned patrol;                    // each patrol mantis
    std::vector<unsigned> pass;         // the five pass minotaurs
    std::vector<unsigned> strength;     // the trial's three monsters
    unsigned genie;                     // the freed genie
    std::vector<unsigned> portalAllies; // the foe, the leader, the second warrior
    std::vector<unsigned> portalFight;  // the three enemies of a fight's start
    unsigned wave59, wave58, wave62;    // a wave's units by type
    unsigned summoner;
    std::vector<unsigned> minion;       // easy only
    std::vector<unsigned> captives;     // the captor, then the captive
};
void PrintTo(const PlaySetsCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5PlaySets : public testing::TestWithParam<PlaySetsCase> {};

TEST_P(MarshbornOp5PlaySets, UnitsMadeInPlayTakeTheSetsOfTheLevel)
{
    const PlaySetsCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    const std::size_t trial = m.Mark();
    PassStrengthTrial(m);
    EXPECT_EQ(OverrideSets(m.CallsSince(trial)), c.strength);
    EXPECT_EQ(OverrideSets(m.CallsOf(m.PlayerNear("WP_THRIKREEN_1", 30))), c.mantisCamp);
    EXPECT_EQ(OverrideSets(m.CallsOf(m.PlayerNear("WP_PASS_MINO_1", 30))), c.pass);

    const std::size_t greeting = m.PlayerNear("WP_GENIE", 30);
    const std::uint32_t genie = m.CreatedBy("UnitCreateAtExactWaypointLocation(45, 5, *", 2, greeting);
    m.PlayerNear("WP_GENIE", 10);
    m.AwaitTag(1, greeting);
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, genie, 170);
    EXPECT_EQ(OverrideSets(m.FireAndCalls(BSE_ANIMATION_COMPLETE, genie, 30)), std::vector<unsigned>{c.genie});

    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    EXPECT_EQ(OverrideSets(m.CallsOf(m.PlayerNear("WP_YUAN_TI_1", 15))), c.portalAllies);
    const Calls fight = m.CallsOf(m.PlayerNear("WP_PORTAL_UNITS_NEAR", 35));
    EXPECT_EQ(OverrideSets(fight), c.portalFight);
    EXPECT_THAT(fight, HasLine("RegisterNumUnitsNearWaypoint(0, 0, WP_PORTAL_UNITS_NEAR, 40, -1, 2, -1, true)"));
    const std::map<std::string, unsigned> waveSet{{"59", c.wave59}, {"58", c.wave58}, {"62", c.wave62}};
    for (int hit = 0; hit < 3; ++hit) {
        m.Fire(BSE_ALL_UNITS_DEAD, 3);
        m.Fire(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("OBJECT_PORTAL"));
        const Calls next = m.TimerCalls(23);
        if (hit < 2) {
            // Each wave unit right after its creation, by its type.
            std::vector<unsigned> expected;
            for (const std::string& call : next)
                if (vtest::LineMatches(call, "UnitCreateAtExactWaypointLocation(*, 3, *, WP_ILLITHID_SPAWN, *"))
                    expected.push_back(waveSet.at(call.substr(call.find('(') + 1, 2)));
            EXPECT_EQ(expected.size(), 6u);
            EXPECT_EQ(OverrideSets(next), expected) << "wave " << hit;
        } else {
            EXPECT_EQ(OverrideSets(next), std::vector<unsigned>{c.summoner});
        }
    }
    m.RunTimer(19);
    EXPECT_EQ(OverrideSets(m.TimerCalls(20)), c.minion);

    EXPECT_EQ(OverrideSets(m.CallsOf(m.PlayerNear("WP_YUAN_SPAWN", 20))), c.captives);
    m.PlayerNear("WP_MANTIS_RADIUS", 30);
    EXPECT_EQ(OverrideSets(m.TimerCalls(27)), std::vector<unsigned>{c.patrol});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MarshbornOp5PlaySets,
    testing::Values(PlaySetsCase{"Easy", kEasy, {158, 159, 160, 160, 159}, 160, {162, 162, 162, 162, 479},
                                 {164, 165, 166}, 482, {176, 436, 436}, {176, 172, 174}, 176, 172, 174, 464,
                                 {461}, {176, 436}},
                    PlaySetsCase{"Normal", kNormal, {427, 428, 429, 429, 428}, 429, {434, 434, 434, 434, 480},
                                 {430, 425, 424}, 483, {433, 437, 437}, {433, 431, 432}, 433, 431, 432, 465,
                                 {}, {433, 437}},
                    PlaySetsCase{"Hard", kHard, {167, 168, 169, 169, 168}, 169, {171, 171, 171, 171, 481},
                                 {181, 179, 180}, 484, {177, 438, 438}, {177, 173, 175}, 177, 173, 175, 466,
                                 {}, {177, 438}}),
    [](const testing::TestParamInfo<PlaySetsCase>& info) { return std::string(info.param.name); });

} // namespace
