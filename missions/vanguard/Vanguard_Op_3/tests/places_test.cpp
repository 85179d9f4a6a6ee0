// Vanguard_Op_3's places and goals through the replacement host, firing
// only what the mission armed: the medusa chain in either order, the
// scouting ranger, the captive and bonus 150, the lizard spawns, the tribal
// goals, the archons and the place of power, the temple, the traps, the
// mummies, the paladin's tome and horses.
#include "Vanguard3.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace v3test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;
using vhost::Value;
using vtest::CallTo;
using vtest::ContainsInOrder;
using vtest::Line;
using vtest::LinesLike;
using vtest::Only;

// ---- The medusa chain ------------------------------------------------------------------

TEST(VanguardOp3Medusa, HerCobrasAreSummonedWithTheirSoundsAndWatched)
{
    auto m = Started();
    // The cobras' spawn report must make exactly these six calls in this order, since ElementsAre
    // fails on any extra, missing or reordered line. The second argument of
    // RegisterCountdownGameTimer is a delay in seconds, as the captive and trap tests' names bear
    // out, so timer 30 falls due eight seconds later.
    const Lines calls = m->FireAndCalls(BSE_UNIT_SPAWN_TRIGGERED, m->Id(COBRAS));
    EXPECT_THAT(calls, ElementsAre("UnitPlayAnimationOnce(UNIT_MONSTER_MEDUSA, 72, -1)",
                                   "SoundPlaySoundAtWaypoint(2520, WP_EXIT_2, 0.4, 0, -1, false)",
                                   "SoundPlaySound(1210, 0.3, 8, -1, false)", "SoundPlaySound(1213, 0.4, 8, -1, false)",
                                   "RegisterCountdownGameTimer(30, 8, -1)",
                                   "RegisterUnitSpawnEliminated(Medusa - Cobras - Easy)"));
    // Timer 30 fades out the two cobra sounds, her death the one at the exit.
    EXPECT_THAT(m->TimerCalls(30), ElementsAre("SoundStopSound(Sound#11, 20)", "SoundStopSound(Sound#12, 20)"));
    // The exit sound, started first, has handle Sound#10, and the two cobra sounds have Sound#11
    // and Sound#12, so her death stops only the first of the three.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, m->Id("UNIT_MONSTER_MEDUSA")), ElementsAre("SoundStopSound(Sound#10, 2)"));
}

// One way through the medusa chain: its three steps in the order they run, with a name for the
// test's output.
struct ChainCase {
    const char* name;
    std::vector<int> order; // 0 summon, 1 her death, 2 the spawn eliminated
};

// Lets GoogleTest print a case by its name instead of dumping the struct's bytes when a check
// fails.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs the chain test once for each ChainCase instantiated below.
class VanguardOp3MedusaChain : public ::testing::TestWithParam<ChainCase> {};

// Whatever the order of summons, death and elimination, the seal is deleted and objective 20
// completed exactly once. The closing calls must come in the report that supplied the last missing
// step, and the save block then records all three flags.
TEST_P(VanguardOp3MedusaChain, EndsOnceInTheReportThatCompletesIt)
{
    auto m = Started();
    // Holds the mark taken before the most recent step; after the loop it points just before the
    // final one.
    std::size_t last = 0;
    for (int step : GetParam().order) {
        const std::size_t before = m->Mark();
        if (step == 0)
            SummonCobras(*m);
        else if (step == 1)
            KillMedusa(*m);
        else
            EliminateCobras(*m);
        // Overwritten on each pass, so only the final step's calls lie after it. If the chain
        // closed in an earlier step, CallsSince would miss the closing lines and the check would
        // fail.
        last = before;
    }
    const Lines all = m->b.Calls();
    // Counted over every call of the run, so a second closing in a later step fails here even when
    // the last step's check passes.
    EXPECT_EQ(vtest::CountMatching(all, "ObjectDeleteObject(MEDUSA_TRANSITION_SEAL)"), 1u);
    EXPECT_EQ(vtest::CountMatching(all, "MissionObjectiveMarkAsComplete(20, true)"), 1u);
    // Only the calls made since the final step began, e.g. for SpawnThenDeath those of KillMedusa
    // alone.
    const Lines lastCalls = m->CallsSince(last);
    EXPECT_THAT(lastCalls, ContainsInOrder({"ObjectDeleteObject(MEDUSA_TRANSITION_SEAL)", "CinematicFadeOutBeforeCinematic(1)",
                                            "CinematicFadeInAfterCinematic(1, true)",
                                            "MissionObjectiveMarkAsComplete(20, true)",
                                            "ObjectConnectJumpLinks(OVERWORLD_STAIRCASE_2, UNDERWORLD_STAIRCASE_2)",
                                            "RegisterPlayerGainedPickupItem(0, 29, -1)"}));
    // The save block is read as raw bytes; each AT_ constant indexes a one-byte flag that reads 1
    // once its event has happened.
    const Bytes block = m->SaveBlock();
    EXPECT_EQ(block[AT_MEDUSA_KILLED], 1u);
    EXPECT_EQ(block[AT_COBRAS_ELIMINATED], 1u);
    EXPECT_EQ(block[AT_MEDUSA_SCENE_DONE], 1u);
}

// DeathBeforeTheSummons kills her before the cobras exist, so the chain has to keep her death
// until the summons and the elimination complete it.
INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3MedusaChain,
                         ::testing::Values(ChainCase{"DeathThenSpawn", {0, 1, 2}}, ChainCase{"SpawnThenDeath", {0, 2, 1}},
                                           ChainCase{"DeathBeforeTheSummons", {1, 0, 2}}),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// Her death with no cobras summoned or eliminated must neither delete the seal nor arm the watch
// for player 0 picking up item 29, which the closing calls register.
TEST(VanguardOp3Medusa, HerDeathAloneOpensNothing)
{
    auto m = Started();
    KillMedusa(*m);
    EXPECT_THAT(m->b.Calls(), Not(Contains("ObjectDeleteObject(MEDUSA_TRANSITION_SEAL)")));
    EXPECT_FALSE(m->b.FindPending(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 29));
}

// ---- Scouting ranger ---------------------------------------------------------------------

class VanguardOp3Ranger : public ::testing::TestWithParam<bool> {};

// The parameter is what CinematicIsScriptCameraEnabled answers; both ways end in the same dialogue
// and the same completions.
TEST_P(VanguardOp3Ranger, ReportsInASoftCinematicAndWakesTheLizardArmy)
{
    auto m = Started();
    // Player 0 within 15 of the ranger's target arms the watch timer 41, creates the ranger, sends
    // him to the target and arms timer 27 for six seconds. The asterisks in LinesLike are
    // wildcards, here for the created unit's ID.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_SCOUTING_RANGER_TARGET"), 15),
                ElementsAreArray(LinesLike({"RegisterCountdownGameTimer(41, 40, WP_SCOUTING_RANGER_TARGET)",
                                            "UnitCreate(146, 3, *, WP_SCOUTING_RANGER_SPAWN, false, true)",
                                            "UnitMoveWaypoint(*, WP_SCOUTING_RANGER_TARGET, true, false, false, true)",
                                            "RegisterCountdownGameTimer(27, 6, -1)"})));
    // Finds the unit that call created; his name stands in for him in the expected dialogue and
    // facing lines.
    const std::uint32_t ranger = Created(*m, "UnitCreate(146, 3, *, WP_SCOUTING_RANGER_SPAWN, *)");
    const std::string r = m->b.NameOf(ranger);
    // Fixes the value the host returns for the camera query.
    m->b.Answer("CinematicIsScriptCameraEnabled", Value::B(GetParam()));
    // Calls that open the soft cinematic; in the camera-finds-him branch they run a second time
    // when he comes into view.
    const std::vector<std::string> scene = {
        "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_SCOUTING_RANGER_SPAWN, 50, true, false, true)",
        "CameraMoveToCamWaypoint(\"CWP_SCOUTING_REPORT\", 2, 1, true, true)"};
    // The two-node report: the second node carries tag 28, RegisterDialogueLine(28) watches for
    // it, and that tag's report is where the completions below happen.
    const std::vector<std::string> report = {
        "DialogueCreateDialogueStream(*, false, true, false)",
        "DialogueAddNodeToDialogueStream(*, {10200, " + r + ", 23, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
        "DialogueAddNodeToDialogueStream(*, {10205, " + r + ", 23, -1, -1, 28, [-1, -1, -1, -1, -1, -1, -1, -1]})", "RegisterDialogueLine(28)",
        "UnitFaceNearestPlayerUnit(" + r + ", 0, true, false)", "DialogueStartDialogueStream(*)"};
    // AwaitTag searches for the tag 28 report only from this mark, so nothing before the timer can
    // satisfy it.
    const std::size_t from = m->Mark();
    const Lines timer = m->TimerCalls(27);
    std::vector<std::string> expected = scene;
    expected.push_back("CinematicIsScriptCameraEnabled()");
    // With the script camera on, the report follows the camera query within the same timer report.
    if (GetParam()) {
        expected.insert(expected.end(), report.begin(), report.end());
        EXPECT_THAT(timer, ElementsAreArray(LinesLike(expected)));
    } else {
        // Otherwise the timer ends by watching for the ranger in view of camera 0 and pointing a
        // game message at him, and the report waits for that event.
        expected.insert(expected.end(), {"RegisterUnitInViewOfCamera(" + r + ", 0)", "AddGameMessageText(6, -1)",
                                         "GameMessageSetCameraEndUnitPosition(" + r + ")"});
        EXPECT_THAT(timer, ElementsAreArray(LinesLike(expected)));
        // The in-view event replays the scene opening before the report, so this branch starts the
        // soft cinematic twice.
        expected = scene;
        expected.insert(expected.end(), report.begin(), report.end());
        EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, ranger, 0), ElementsAreArray(LinesLike(expected)));
    }
    // When dialogue tag 28 is reported, the ranger passes to player 0, objective 19 is completed
    // and objectives 33, 24, 23 and 22 are enabled, each after its own GetPlayer(0). AI player 5
    // is enabled and the oratory attack spawn allowed, and the soft cinematic ends between these
    // calls.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(28, from)),
                ElementsAre("UnitChangePlayer(" + r + ", 0)", "MissionObjectiveMarkAsComplete(19, true)", "GetPlayer(0)",
                            "MissionObjectiveEnable(33, 0, WP_MARRYN_CAGE, true, false)", "GetPlayer(0)",
                            "MissionObjectiveEnable(24, 0, WP_LIZARD_EXPANSION_GRID, false, false)",
                            "PlayerSetMaxCaptainPopulation(5, 40)", "EnableAIManager(true)", "EnableAIPlayer(5, true)",
                            "EnableAIPickingUpItems(5, false)", "UnitSpawnEnable(\"Oratory Attack - Easy\", true)",
                            "CinematicEndSoftCinematicMode()", "GetPlayer(0)",
                            "MissionObjectiveEnable(23, 0, WP_LIZARD_BASE, false, false)", "GetPlayer(0)",
                            "MissionObjectiveEnable(22, 0, WP_LIZARD_ARMY_1, false, false)"));
}

// Names the runs ScriptCamera for true and CameraFindsHim for false.
INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3Ranger, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ScriptCamera" : "CameraFindsHim");
                         });

// ---- Other players near the mission's places ------------------------------------------------

// The mission arms every place for player 0 only. Another player's report
// (called outside the host, which never sends it) reaches the adventurer's
// place as player 0's does; anywhere else only the horses' watch sees it
// (timer 41 with the place), as it sees every such report.
TEST(VanguardOp3OtherPlayers, OnlyTheAdventurersPlaceAnswersAnyPlayer)
{
    // One row per place: the waypoint, the radius its report carries, and whether another player's
    // report acts there as player 0's does.
    const struct {
        const char* waypoint;
        std::uint32_t radius;
        bool anyPlayer;
    } rows[] = {
        {"WP_LOST_ADVENTURER", 8, true},  {"WP_ARCHEOLOGIST", 5, false},     {"WP_ZOMBIE_BOG", 8, false},
        {"WP_ARCHWAY", 5, false},         {"WP_TEMPLE_DAIS", 20, false},     {"WP_CAPTIVE_MARRYN", 10, false},
        {"WP_ELDAVRIN_SPIRIT_1", 5, false}, {"WP_BRIDGE_REVEAL_TRIGGER1", 5, false},
    };
    // Each row uses two fresh missions, so player 0's report cannot change the state that player
    // 3's report meets.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.waypoint);
        auto player0 = Started();
        const Lines own = player0->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, player0->Id(r.waypoint), r.radius);
        auto player3 = Started();
        const Lines other =
            player3->CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 3, player3->Id(r.waypoint), r.radius);
        // The single call every near-waypoint report makes: timer 41 armed for 40 seconds with the
        // place.
        const Lines watch = {"RegisterCountdownGameTimer(41, 40, " + std::string(r.waypoint) + ")"};
        if (r.anyPlayer) {
            // At the adventurer's place both reports must make identical calls, and more than the
            // watch alone.
            EXPECT_EQ(other, own);
            EXPECT_NE(other, watch);
        } else {
            // Elsewhere player 3 gets only the watch, while player 0 must get more, which proves
            // the place acts at all.
            EXPECT_EQ(other, watch);
            EXPECT_NE(own, watch) << "player 0's report acts there";
        }
    }
}

// ---- The captive ----------------------------------------------------------------------------

TEST(VanguardOp3Captive, IsFreedBySpellThreeSecondsLaterAndJoinsAsASecondChampion)
{
    // Captive gives the prisoner's unit; his name appears in the expected calls.
    auto m = Started();
    const std::string c = m->b.NameOf(Captive(*m));
    // Reaching the cage within 10 starts his one-node monologue, an animation and hint 53, but
    // frees nothing.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_CAPTIVE_MARRYN"), 10),
                ElementsAreArray(LinesLike({"RegisterCountdownGameTimer(41, 40, WP_CAPTIVE_MARRYN)",
                                            "DialogueCreateMonologueStream(true, *, false, false, false)",
                                            "DialogueAddNodeToDialogueStream(*, {10200, " + c + ", -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueStartDialogueStream(*)", "UnitPlayAnimationOnce(" + c + ", 6, -1)",
                                            "AddHint(53)"})));
    // Spell 469 on the prison animates it and arms timer 8 for three seconds; the freeing happens
    // only when that timer falls due.
    const Lines spell = m->FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m->Id("OBJECT_PRISON"), 469);
    EXPECT_THAT(spell, ContainsInOrder({"ObjectPlayAnimation(OBJECT_PRISON, 0, -1, false)",
                                        "RegisterCountdownGameTimer(8, 3, -1)"}));
    // With no counts answered for the gate, both checks, for players 5 and 2, find nobody and
    // objective 150 is enabled and completed twice, as in the NoOne case below. Then he joins
    // player 0, the roadblock opens and the mission switches to several champions.
    EXPECT_THAT(m->TimerCalls(8),
                ElementsAreArray(LinesLike(
                    {"UnitSetInvincible(" + c + ", false)", "MissionObjectiveMarkAsComplete(33, true)",
                     "MissionObjectiveMarkAsComplete(8, false)", "UnitGetNumUnitsNearWaypoint(5, WP_PRISON_GATE, 25, 0)",
                     "GetPlayer(0)", "MissionObjectiveEnable(150, 0, -1, false, false)",
                     "MissionObjectiveMarkAsComplete(150, false)", "UnitGetNumUnitsNearWaypoint(2, WP_PRISON_GATE, 25, 0)",
                     "GetPlayer(0)", "MissionObjectiveEnable(150, 0, -1, false, false)",
                     "MissionObjectiveMarkAsComplete(150, false)", "UnitChangePlayer(" + c + ", 0)",
                     "UnitPlayAnimationOnce(" + c + ", 85, -1)", "SetRoadblockPassability(0, true)",
                     "DialogueCreateMonologueStream(true, *, true, false, false)",
                     "DialogueAddNodeToDialogueStream(*, {10205, " + c + ", -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                     "DialogueStartDialogueStream(*)", "SetIsUsingMultipleChampions(true)", "AddScriptChampion(2)",
                     "EnableUnitType(0, 137, true)",
                     "SoundPlaySoundAtWaypoint(2576, WP_OPEN_CIN_MARRYN_SPAWN_2, -1, 0, -1, false)"})));
    // The freed flag is saved and the prison's spell watch is gone, so a second spell cannot free
    // him again.
    EXPECT_EQ(m->SaveBlock()[AT_CAPTIVE_FREED], 1u);
    EXPECT_FALSE(m->b.FindPending(BSE_SPELL_ACTIVATED_ON_OBJECT, m->Id("OBJECT_PRISON")));
}

// The unit counts the host reports near the prison gate, and how often objective 150 should be
// awarded for them.
struct BonusCase {
    const char* name;
    std::uint32_t lizards, allies; // units of players 5 and 2 near the gate
    std::size_t awarded;           // enable-and-complete pairs
};

void PrintTo(const BonusCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3CaptiveBonus : public ::testing::TestWithParam<BonusCase> {};

// Each side with no unit near the gate earns one award. E.g. OnlyLizards answers 3 for player 5
// and 0 for player 2, so only the player 2 check awards and one pair appears.
TEST_P(VanguardOp3CaptiveBonus, Objective150ComesForEitherPlayerWithNoOneNearTheGate)
{
    auto m = Started();
    const std::uint32_t gate = m->Id("WP_PRISON_GATE");
    // Sets the count the host hands back for queries whose first two arguments are player 5 and
    // the gate; the next line does the same for player 2.
    m->b.AnswerOut("UnitGetNumUnitsNearWaypoint", {Value::U(5), Value::U(gate)}, 3, Value::U(GetParam().lizards));
    m->b.AnswerOut("UnitGetNumUnitsNearWaypoint", {Value::U(2), Value::U(gate)}, 3, Value::U(GetParam().allies));
    m->Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m->Id("OBJECT_PRISON"), 469);
    const Lines calls = m->TimerCalls(8);
    // Enabling and completing are counted apart, so an award with only one of the two calls fails.
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveEnable(150, 0, -1, false, false)"), GetParam().awarded);
    EXPECT_EQ(vtest::CountMatching(calls, "MissionObjectiveMarkAsComplete(150, false)"), GetParam().awarded);
}

// A single unit already blocks its side's award, as OneLizardOnly and OneAllyOnly show; Both
// blocks the two.
INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3CaptiveBonus,
                         ::testing::Values(BonusCase{"NoOne", 0, 0, 2}, BonusCase{"OnlyAllies", 0, 4, 1},
                                           BonusCase{"OnlyLizards", 3, 0, 1}, BonusCase{"Both", 3, 4, 0},
                                           BonusCase{"OneLizardOnly", 1, 0, 1}, BonusCase{"OneAllyOnly", 0, 1, 1}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

// ---- Lizard forces and tribal goals ----------------------------------------------------------

struct SpawnCase {
    const char* name;
    // What IsUnitSpawnEliminated answers for each of the three LIZARD_FORCES spawns.
    bool eliminated[3];
    // How many spawns are queried: up to the first one standing, or all three.
    std::size_t asked;
    // Whether objective 22 completes and its flag is saved.
    bool done;
};

void PrintTo(const SpawnCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3LizardForces : public ::testing::TestWithParam<SpawnCase> {};

// An elimination queries the spawns in order and stops at the first still standing. E.g.
// SecondStands answers true, false, true, so spawns 0 and 1 are queried, two pairs of calls, and
// objective 22 stays open.
TEST_P(VanguardOp3LizardForces, EveryEliminationAsksTheThreeSpawnsInOrderUntilOneStands)
{
    auto m = Started();
    // AnswerFor ties each answer to the spawn's ID, so the answers do not depend on the order of
    // the queries.
    for (int i = 0; i < 3; ++i)
        m->b.AnswerFor("IsUnitSpawnEliminated", {Value::U(m->Id(LIZARD_FORCES[i]))},
                       Value::B(GetParam().eliminated[i]));
    // The report names the third spawn, yet the queries still start from the first.
    const Lines calls = m->FireAndCalls(BSE_UNIT_SPAWN_ELIMINATED, m->Id(LIZARD_FORCES[2]));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < GetParam().asked; ++i) {
        expected.push_back("GetUnitSpawn(\"" + std::string(LIZARD_FORCES[i]) + "\")");
        expected.push_back("IsUnitSpawnEliminated(" + std::string(LIZARD_FORCES[i]) + ")");
    }
    if (GetParam().done)
        expected.push_back("MissionObjectiveMarkAsComplete(22, true)");
    EXPECT_THAT(calls, ElementsAreArray(LinesLike(expected)));
    EXPECT_EQ(m->SaveBlock()[AT_LIZARD_FORCES_DONE], GetParam().done ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3LizardForces,
                         ::testing::Values(SpawnCase{"FirstStands", {false, true, true}, 1, false},
                                           SpawnCase{"SecondStands", {true, false, true}, 2, false},
                                           SpawnCase{"ThirdStands", {true, true, false}, 3, false},
                                           SpawnCase{"AllFallen", {true, true, true}, 3, true}),
                         [](const ::testing::TestParamInfo<SpawnCase>& info) { return std::string(info.param.name); });

// Eliminating the summoned cobras runs the same query, beginning with the open-area lizard force.
TEST(VanguardOp3LizardForces, TheCobraSpawnsEliminationAsksToo)
{
    auto m = Started();
    SummonCobras(*m);
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_SPAWN_ELIMINATED, m->Id(COBRAS)),
                ContainsInOrder({"GetUnitSpawn(\"Lizard Forces - Open Area - Easy\")",
                                 "IsUnitSpawnEliminated(Lizard Forces - Open Area - Easy)"}));
}

// Defenders 0 and 1 complete one goal, with no call to check; defenders 2 and 5 together with
// Redfang form the boss group, whose third kill completes objective 21.
TEST(VanguardOp3Tribal, TwoDefendersMakeOneGoalAndTheBossWithTwoMoreAnother)
{
    auto m = Started();
    m->Fire(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 1"));
    // One defender destroyed leaves the goal open.
    EXPECT_EQ(m->SaveBlock()[AT_DEFENDERS_DONE], 0u);
    m->Fire(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 0"));
    Bytes block = m->SaveBlock();
    EXPECT_EQ(block[AT_DEFENDERS_DONE], 1u);
    // The defender counter is a saved word, read with WordAt, holding one per defender destroyed.
    EXPECT_EQ(WordAt(block, AT_DEFENDER_KILLS), 2u);

    // The boss group's first two kills only count: no calls, and the flag stays 0.
    EXPECT_THAT(m->FireAndCalls(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 2")), IsEmpty());
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, m->Id("UNIT_REDFANG")), IsEmpty());
    EXPECT_EQ(m->SaveBlock()[AT_BOSS_GROUP_DONE], 0u);
    // The group's third kill, here defender 5, completes objective 21, and the counter reads 3.
    EXPECT_THAT(m->FireAndCalls(BSE_BUILDING_DESTROYED, m->Id("Tribal Defender 5")),
                ElementsAre("MissionObjectiveMarkAsComplete(21, true)"));
    block = m->SaveBlock();
    EXPECT_EQ(block[AT_BOSS_GROUP_DONE], 1u);
    EXPECT_EQ(WordAt(block, AT_BOSS_GROUP_KILLS), 3u);
}

// Each destroyed lizard town grid completes its own objective, the expansion 24 and the base 23,
// the two the ranger's report enabled.
TEST(VanguardOp3Tribal, TheLizardTownGridsCompleteTheirObjectives)
{
    auto m = Started();
    EXPECT_THAT(m->FireAndCalls(BSE_TOWN_GRID_DESTROYED, m->Id("LIZARD_EXPANSION")),
                ElementsAre("MissionObjectiveMarkAsComplete(24, true)"));
    EXPECT_THAT(m->FireAndCalls(BSE_TOWN_GRID_DESTROYED, m->Id("LIZARD_BASE")),
                ElementsAre("MissionObjectiveMarkAsComplete(23, true)"));
}

// ---- Temple, archons, traps, mummies --------------------------------------------------------

TEST(VanguardOp3Temple, TheTempleGivesObjective31AndItsDaisCompletesIt)
{
    // Reaching the temple within 25 enables objective 31 at the temple; the dais within 20 then
    // creates the archons.
    auto m = Started();
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_TEMPLE"), 25),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_TEMPLE)", "GetPlayer(0)",
                            "MissionObjectiveEnable(31, 0, WP_TEMPLE, true, false)"));
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_TEMPLE_DAIS"), 20);
    // Three archons of type 141 stay with the player.
    EXPECT_EQ(vtest::CountMatching(m->b.Calls(), "UnitCreate(141, 0, *)"), 3u);
    EXPECT_THAT(m->b.Calls(), Not(Contains(Line("UnitDelete(Unit#14)"))));
}

// The objects the archon spells are cast on, each paired by index with its spell in WATCHED_SPELL;
// the last is the prison, which the captive test also casts 469 on.
const char* const WATCHED[4] = {"Replacement#1", "Replacement#2", "Replacement#3", "OBJECT_PRISON"};
const std::uint32_t WATCHED_SPELL[4] = {89, 96, 100, 469};

// Looks for an object already carrying the name and falls back to the mission's Id for it when
// none is found.
std::uint32_t WatchedObject(Mission& m, int i)
{
    auto id = m.b.FindNamed(WATCHED[i]);
    return id ? *id : m.Id(WATCHED[i]);
}

// The parameter is the index of the object that takes the first spell.
class VanguardOp3Archons : public ::testing::TestWithParam<int> {};

// Spells on the watched objects (the three statues and the cage) raise the
// place of power at the oratory on the third; a fourth plays its sounds only.
TEST_P(VanguardOp3Archons, TheThirdSpellRaisesThePlaceOfPowerOnce)
{
    auto m = Started();
    // Reaching the oratory within 10 enables objective 30, which the third spell completes.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ORATORY"), 10),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ORATORY)", "GetPlayer(0)",
                            "MissionObjectiveEnable(30, 0, WP_ORATORY, true, false)"));
    // Rotating starts the order at the parameter and wraps: for 2 the spells go to objects 2, 3,
    // 0, 1, so the prison may come first, second, third or last.
    int order[4] = {0, 1, 2, 3};
    std::rotate(order, order + GetParam(), order + 4);
    for (int n = 0; n < 4; ++n) {
        const int i = order[n];
        const std::string object = WATCHED[i];
        // Each object gets its own spell ID, passed as the report's second argument.
        const Lines calls = m->FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, WatchedObject(*m, i), WATCHED_SPELL[i]);
        // Every spell, the fourth included, animates its object, makes it unselectable and plays
        // the oratory sounds.
        EXPECT_THAT(calls, ContainsInOrder({"ObjectPlayAnimation(" + object + ", 0, -1, false)",
                                            "ObjectSetOverrideObjectIsSelectable(" + object + ", false)",
                                            "SoundPlaySound(2482, 0.8, 0, -1, false)",
                                            "SoundPlaySoundAtWaypoint(1137, WP_ORATORY, -1, 0, -1, false)",
                                            "SoundPlaySoundAtWaypoint(678, WP_ORATORY, 1, 0, -1, false)",
                                            "SoundPlaySoundAtWaypoint(2533, WP_ORATORY, 0.8, 0, -1, false)",
                                            "SoundPlaySound(1260, 0.7, 0, -1, false)"}))
            << "spell " << n + 1;
        // Only the third spell, on whichever object, raises place of power 57 at the oratory and
        // completes objective 30; every other spell must not create it.
        if (n == 2)
            EXPECT_THAT(calls, ContainsInOrder({"ObjectPlayAnimation(OBJECT_ORATORY, 0, -1, false)",
                                                "PlaceOfPowerCreateAtObject(57, OBJECT_ORATORY)",
                                                "MissionObjectiveMarkAsComplete(30, true)", "AddHint(98)",
                                                "SoundPlaySoundAtWaypoint(119, WP_ORATORY, -1, 0, -1, false)",
                                                "SoundPlaySoundAtWaypoint(273, WP_ORATORY, -1, 0, -1, false)",
                                                "SoundPlaySoundAtWaypoint(160, WP_ORATORY, -1, 1, -1, false)",
                                                "SoundPlaySound(1257, -1, 0, -1, false)"}));
        else
            EXPECT_THAT(calls, Not(Contains(CallTo("PlaceOfPowerCreateAtObject"))));
    }
    // The spell counter keeps counting past three, so after four spells it reads 4.
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_ARCHON_SPELLS), 4u);
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3Archons, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "StartingAtObject" + std::to_string(info.param);
                         });

// The boulder trap sends the boulder toward its target, arms timer 15 for five seconds and
// disables itself, which keeps it to one fall.
TEST(VanguardOp3Traps, TheBouldersFallOnceWithAHintFiveSecondsLater)
{
    auto m = Started();
    EXPECT_THAT(m->FireAndCalls(BSE_TRAP_ACTIVATION, m->Id("TRAP_BOULDERS")),
                ElementsAre("ObjectActivatePhysics(OBJECT_BOULDER_1, WP_BOULDER_TARGET, 35)",
                            "RegisterCountdownGameTimer(15, 5, -1)", "EnableTrap(TRAP_BOULDERS, false)"));
    EXPECT_THAT(m->TimerCalls(15), ElementsAre("AddHint(55)"));
}

// The bog arms three staggered timers that each make no call when due; the archway opens with its
// sounds and arms timer 26 for three more after 1.1 seconds.
TEST(VanguardOp3Traps, TheBogArmsThreeTimersThatDoNothingAndTheArchwayOpensWithItsSounds)
{
    auto m = Started();
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ZOMBIE_BOG"), 8),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ZOMBIE_BOG)", "RegisterCountdownGameTimer(23, 0.3, -1)",
                            "RegisterCountdownGameTimer(24, 0.6, -1)", "RegisterCountdownGameTimer(25, 0.9, -1)"));
    // Each of timers 23, 24 and 25 must make no call at all.
    for (std::uint32_t timer : {23u, 24u, 25u})
        EXPECT_THAT(m->TimerCalls(timer), IsEmpty()) << "timer " << timer;

    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHWAY"), 5),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ARCHWAY)", "ObjectActivateMetaObject(OBJECT_ARCHWAY, 15)",
                            "SoundPlaySoundAtWaypoint(356, WP_ARCHWAY, -1, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(678, WP_ARCHWAY, -1, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(1709, WP_ARCHWAY, 1, 0, -1, false)",
                            "RegisterCountdownGameTimer(26, 1.1, -1)"));
    EXPECT_THAT(m->TimerCalls(26), ElementsAre("SoundPlaySoundAtWaypoint(679, WP_ARCHWAY, 0.7, 0, -1, false)",
                                               "SoundPlaySoundAtWaypoint(2590, WP_ARCHWAY, -1, 0, -1, false)",
                                               "SoundPlaySoundAtWaypoint(168, WP_ARCHWAY, -1, 0, -1, false)"));
    // Either of the bridge's two triggers reveals it.
    for (const std::string trigger : {"WP_BRIDGE_REVEAL_TRIGGER1", "WP_BRIDGE_REVEAL_TRIGGER2"})
        EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id(trigger), 5),
                    ElementsAre("RegisterCountdownGameTimer(41, 40, " + trigger + ")",
                                "RevealFogOfWarToPlayerAtWaypoint(0, WP_BRIDGE_REVEAL, 10)"))
            << trigger;
}

// The mission is built at the hard level and run through setup and the opening timer 0, which
// gives the mummies override set 119 below.
TEST(VanguardOp3Mummies, FeastThenAmbushGuardWhenHurtAndStopTheRevealWhenAllAreDead)
{
    auto m = Make(vtest::kHard);
    m->Setup();
    m->RunTimer(0);
    // Created looks only past this mark for the creation calls.
    const std::size_t from = m->Mark();
    const Lines setup = m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_MUMMY_FEAST_SETUP"), 10);
    std::uint32_t mummy[3];
    std::string name[3];
    for (int i = 0; i < 3; ++i) {
        mummy[i] = Created(*m, "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_" + std::to_string(i + 1) + ", *)", from);
        name[i] = m->b.NameOf(mummy[i]);
    }
    // The three in their own words, not in the zombie slots after them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WordAt(m->SaveBlock(), AT_MUMMIES + 4 * static_cast<std::size_t>(i)), mummy[i]) << "mummy " << i;
    // Setup creates each mummy with its drop, then sets all overrides, health-below-99 and kill
    // watches, starts the first feast animation, staggers the other two with timers 38 and 39, and
    // watches one waypoint at radii 10 and 35.
    EXPECT_THAT(setup, ElementsAreArray(LinesLike(
                           {"RegisterCountdownGameTimer(41, 40, WP_MUMMY_FEAST_SETUP)",
                            "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_1, (1.25, 1.25, 1.25), false, true)",
                            "UnitSetObjectDrop(" + name[0] + ", 75)",
                            "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_2, (1.25, 1.25, 1.25), false, true)",
                            "UnitSetObjectDrop(" + name[1] + ", 75)",
                            "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_3, (1.25, 1.25, 1.25), false, true)",
                            "UnitSetObjectDrop(" + name[2] + ", 75)", "UnitSetOverrideParameters(" + name[0] + ", 119)",
                            "UnitSetOverrideParameters(" + name[1] + ", 119)",
                            "UnitSetOverrideParameters(" + name[2] + ", 119)",
                            "RegisterUnitHealthBelowPercentage(" + name[0] + ", 99)",
                            "RegisterUnitHealthBelowPercentage(" + name[1] + ", 99)",
                            "RegisterUnitHealthBelowPercentage(" + name[2] + ", 99)", "RegisterUnitKilled(" + name[0] + ")",
                            "RegisterUnitKilled(" + name[1] + ")", "RegisterUnitKilled(" + name[2] + ")",
                            "UnitPlayAnimation(" + name[0] + ", 71, 3, false)", "RegisterCountdownGameTimer(38, 0.7, -1)",
                            "RegisterCountdownGameTimer(39, 1.8, -1)",
                            "RegisterPlayerNearWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10)",
                            "RegisterPlayerNearWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 35)"})));
    // Timers 38 and 39 bring the second and third mummies into the feast after 0.7 and 1.8
    // seconds.
    EXPECT_THAT(m->TimerCalls(38), ElementsAre("UnitPlayAnimation(" + name[1] + ", 71, 1, false)"));
    EXPECT_THAT(m->TimerCalls(39), ElementsAre("UnitPlayAnimation(" + name[2] + ", 71, 2, false)"));
    const std::uint32_t attack = m->Id("WP_FEASTING_MUMMY_ATTACK");
    // The same waypoint reports twice, told apart by radius: the wide 35 reveals fog around it,
    // the near 10 sends all three mummies to attack player 0.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, attack, 35),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_FEASTING_MUMMY_ATTACK)",
                            "RevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10)"));
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, attack, 10),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_FEASTING_MUMMY_ATTACK)",
                            "UnitAttackPlayerUnit(" + name[0] + ", 0, false)", "UnitAttackPlayerUnit(" + name[1] + ", 0, false)",
                            "UnitAttackPlayerUnit(" + name[2] + ", 0, false)"));
    // Hurting any one mummy, here the second, sends all three to guard their own feast waypoints.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, mummy[1], 99),
                ElementsAre("UnitGuardWaypoint(" + name[0] + ", WP_FEASTING_MUMMY_1, false, false)",
                            "UnitGuardWaypoint(" + name[1] + ", WP_FEASTING_MUMMY_2, false, false)",
                            "UnitGuardWaypoint(" + name[2] + ", WP_FEASTING_MUMMY_3, false, false)"));
    // A death checks the mummies in order and stops at the first alive: the third's death asks
    // only about the first, the first's death then asks about it and the second, and the last
    // death finds all three dead and stops the reveal.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, mummy[2]), ElementsAre("UnitIsUnitAlive(" + name[0] + ")"));
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, mummy[0]),
                ElementsAre("UnitIsUnitAlive(" + name[0] + ")", "UnitIsUnitAlive(" + name[1] + ")"));
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, mummy[1]),
                ElementsAre("UnitIsUnitAlive(" + name[0] + ")", "UnitIsUnitAlive(" + name[1] + ")",
                            "UnitIsUnitAlive(" + name[2] + ")",
                            "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10)"));
}

// The feast's three mummies take the level's override set; another level
// value gives them none.
struct MummyLevelCase {
    const char* name;
    // The level the mission starts with; 5 is none of the three named levels.
    std::uint32_t difficulty;
    const char* set; // nullptr: no override
};

void PrintTo(const MummyLevelCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3MummyLevels : public ::testing::TestWithParam<MummyLevelCase> {};

// For each level the override calls must be exactly one per mummy with the level's set, in
// creation order, or none at all when set is null.
TEST_P(VanguardOp3MummyLevels, TheFeastsMummiesTakeTheLevelsSet)
{
    const MummyLevelCase& c = GetParam();
    auto m = Started(c.difficulty);
    const std::size_t from = m->Mark();
    const Lines setup = m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_MUMMY_FEAST_SETUP"), 10);
    // Built from the created mummies' names, so it stays empty for a level with no set.
    std::vector<std::string> sets;
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t mummy =
            Created(*m, "UnitCreateWithScale(274, 8, *, WP_FEASTING_MUMMY_" + std::to_string(i + 1) + ", *)", from);
        if (c.set)
            sets.push_back("UnitSetOverrideParameters(" + m->b.NameOf(mummy) + ", " + c.set + ")");
    }
    // Matching keeps only the override lines from the setup calls before comparing.
    EXPECT_THAT(vtest::Matching(setup, "UnitSetOverrideParameters(*)"), ElementsAreArray(LinesLike(sets)));
}

// The three named levels take 117, 118 and 119; level 5 takes none.
INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3MummyLevels,
                         ::testing::Values(MummyLevelCase{"easy", vtest::kEasy, "117"},
                                           MummyLevelCase{"normal", vtest::kNormal, "118"},
                                           MummyLevelCase{"hard", vtest::kHard, "119"},
                                           MummyLevelCase{"other", 5, nullptr}),
                         [](const ::testing::TestParamInfo<MummyLevelCase>& info) { return std::string(info.param.name); });

// ---- The paladin's tome and horses ----------------------------------------------------------

TEST(VanguardOp3Paladin, OnlyTheTomesFirstUseBringsTheScene)
{
    // The tome's first use plays the scene, which ends when timer 31 reports; a second use only
    // repeats the line and re-arms the tome.
    auto m = Started();
    const std::uint32_t tome = m->Id("PALADIN_TOME");
    const std::size_t first = m->Mark();
    m->Fire(BSE_OBJECT_CONTEXT_ACTION, tome, 44);
    // Waits from the first mark for timer 31's report, so the flag is read after the scene ends.
    m->AwaitReport(vtest::TimerReportLine(31), first);
    EXPECT_EQ(m->SaveBlock()[AT_PALADIN_SCENE], 1u);
    // After the scene two knights of type 145 stay; horses 2 and 3 are gone.
    const Lines all = m->b.Calls();
    EXPECT_EQ(vtest::CountMatching(all, "UnitCreate(145, 0, *)"), 2u);
    EXPECT_THAT(all, IsSupersetOf(LinesLike({"UnitDelete(PALADIN_HORSE_2)", "UnitDelete(PALADIN_HORSE_3)"})));
    EXPECT_THAT(all, Not(Contains("UnitDelete(PALADIN_HORSE_1)")));

    // Used again, with a unit of the player by the knights' spawn: the line
    // again, the tome armed again, no second scene.
    m->b.AnswerOut("UnitGetFirstUnitNearWaypoint", {}, 3, Value::U(m->Id("A_PLAYER_UNIT")));
    const std::size_t again = m->Mark();
    // The node carries tag 32, whose report re-arms the tome.
    EXPECT_THAT(m->FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, tome, 44),
                Contains(Line("DialogueAddNodeToDialogueStream(*, {10200, A_PLAYER_UNIT, 157, -1, -1, 32, [-1, -1, -1, -1, -1, -1, -1, 868]})")));
    // Dialogue tag 32's report resets the tome's context state and registers action 44 again, so
    // the tome can be used repeatedly.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(32, again)),
                ElementsAre("ObjectResetContextActionState(PALADIN_TOME, false)",
                            "RegisterObjectContextAction(PALADIN_TOME, 44)"));
    // Timer 31 is not armed again, so no second scene starts.
    EXPECT_FALSE(m->TimerArmed(31));
}

// Only horse 1's rear completing leads the cycle: timer 34 follows after seven seconds, timer 33
// after twenty more rears them again, and two rounds show it repeats.
TEST(VanguardOp3Paladin, TheHorsesIdleInTheirCycleForever)
{
    auto m = Started();
    // Timer 33 fell due during the opening; its calls are the rearing.
    const Lines all = m->b.Calls();
    EXPECT_THAT(all, ContainsInOrder({"UnitPlayAnimationOnce(PALADIN_HORSE_1, 72, -1)",
                                      "RegisterAnimationComplete(PALADIN_HORSE_1, 72)",
                                      "UnitPlayAnimationOnce(PALADIN_HORSE_2, 72, -1)",
                                      "RegisterAnimationComplete(PALADIN_HORSE_2, 72)",
                                      "UnitPlayAnimationOnce(PALADIN_HORSE_3, 72, -1)",
                                      "RegisterAnimationComplete(PALADIN_HORSE_3, 72)"}));
    for (int cycle = 0; cycle < 2; ++cycle) {
        // Horse 2's completion drives nothing; horse 1's starts the next animation for all three.
        EXPECT_THAT(m->FireAndCalls(BSE_ANIMATION_COMPLETE, m->Id("PALADIN_HORSE_2"), 72), IsEmpty());
        EXPECT_THAT(m->FireAndCalls(BSE_ANIMATION_COMPLETE, m->Id("PALADIN_HORSE_1"), 72),
                    ElementsAre("UnitPlayAnimation(PALADIN_HORSE_1, 30, -1, false)",
                                "UnitPlayAnimation(PALADIN_HORSE_2, 30, -1, false)",
                                "UnitPlayAnimation(PALADIN_HORSE_3, 30, -1, false)", "RegisterCountdownGameTimer(34, 7, -1)"));
        EXPECT_THAT(m->TimerCalls(34), ElementsAre("UnitPlayAnimation(PALADIN_HORSE_1, 83, -1, false)",
                                                   "UnitPlayAnimation(PALADIN_HORSE_2, 83, -1, false)",
                                                   "UnitPlayAnimation(PALADIN_HORSE_3, 83, -1, false)",
                                                   "RegisterCountdownGameTimer(33, 20, -1)"));
        // Horse 3's completion is fired without a check, so all three reports have come before
        // timer 33 falls due.
        m->Fire(BSE_ANIMATION_COMPLETE, m->Id("PALADIN_HORSE_3"), 72);
        EXPECT_THAT(m->TimerCalls(33), ElementsAre("UnitPlayAnimationOnce(PALADIN_HORSE_1, 72, -1)",
                                                   "RegisterAnimationComplete(PALADIN_HORSE_1, 72)",
                                                   "UnitPlayAnimationOnce(PALADIN_HORSE_2, 72, -1)",
                                                   "RegisterAnimationComplete(PALADIN_HORSE_2, 72)",
                                                   "UnitPlayAnimationOnce(PALADIN_HORSE_3, 72, -1)",
                                                   "RegisterAnimationComplete(PALADIN_HORSE_3, 72)"));
    }
}

struct HorseCase {
    const char* waypoint;
    const char* horse;        // "" when none rears
    const char* watchedAgain; // "" when nothing is watched again
};

void PrintTo(const HorseCase& c, std::ostream* os)
{
    *os << c.waypoint;
}

class VanguardOp3Horses : public ::testing::TestWithParam<HorseCase> {};

// Each horse waypoint rears its horse and arms the watch timer 41, which when due watches one
// place again at radius 3; the temple gets the watch but nothing from the timer.
TEST_P(VanguardOp3Horses, AHorseRearsAtItsWaypointAndTimer41WatchesAgain)
{
    auto m = Started();
    const HorseCase& c = GetParam();
    const std::uint32_t waypoint = m->Id(c.waypoint);
    const std::string w = c.waypoint;
    // The horse waypoints are reported at radius 3, any other at 25, the radius the temple test
    // uses.
    const std::uint32_t radius = w == "WP_PALADIN_HORSE_3_SPAWN" || w == "WP_PALADIN_HORSE_1_SPAWN" ||
                                         w == "WP_PALADIN_HORSE_2_TARGET"
                                     ? 3
                                     : 25;
    const Lines calls = m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint, radius);
    // Asserted first, so front() below never reads an empty list.
    ASSERT_FALSE(calls.empty());
    if (*c.horse)
        EXPECT_THAT(calls, ElementsAre("UnitPlayAnimationOnce(" + std::string(c.horse) + ", 42, -1)",
                                       "RegisterCountdownGameTimer(41, 40, " + w + ")"));
    else
        EXPECT_EQ(calls.front(), "RegisterCountdownGameTimer(41, 40, " + w + ")");
    // E.g. horse 1's spawn makes timer 41 watch knight 1's spawn, while horse 2's target watches
    // itself again.
    const Lines timer = m->TimerCalls(41);
    if (*c.watchedAgain)
        EXPECT_THAT(timer, ElementsAre("RegisterPlayerNearWaypoint(0, " + std::string(c.watchedAgain) + ", 3)"));
    else
        EXPECT_THAT(timer, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3Horses,
    ::testing::Values(HorseCase{"WP_PALADIN_HORSE_1_SPAWN", "PALADIN_HORSE_1", "WP_PALADIN_KNIGHT_1_SPAWN"},
                      HorseCase{"WP_PALADIN_HORSE_2_TARGET", "PALADIN_HORSE_2", "WP_PALADIN_HORSE_2_TARGET"},
                      HorseCase{"WP_PALADIN_HORSE_3_SPAWN", "PALADIN_HORSE_3", "WP_PALADIN_KNIGHT_2_SPAWN"},
                      HorseCase{"WP_TEMPLE", "", ""}),
    [](const ::testing::TestParamInfo<HorseCase>& info) {
        // Skips the first three characters and drops underscores: WP_PALADIN_HORSE_1_SPAWN becomes
        // PALADINHORSE1SPAWN.
        std::string name;
        for (const char* p = info.param.waypoint + 3; *p; ++p)
            if (*p != '_')
                name += *p;
        return name;
    });

// ---- One report, one sub-plot -----------------------------------------------------------------

// Where the mission picks a sub-plot by the ID a report carries (the unit
// killed, the building destroyed, the object used or struck by a spell, the
// item picked up, the spawn eliminated, the unit whose animation ended), the
// same report for another ID the mission watches leaves that sub-plot alone:
// none of its calls, its saved counters and flags as they were.
constexpr std::uint32_t ANY_EVENT_TAG = 0xFFFFFFFFu; // the pick-up watch names no tag

// One report to fire with an ID that another sub-plot watches, and what that other sub-plot must
// then not do.
struct OtherIdRow {
    const char* what;
    std::function<void(Mission&)> before; // brings the other report within reach
    // The event code; FireAndCalls takes it with the ID and a2 as its first three arguments.
    int code;
    // Computed inside the row's own fresh mission, since IDs come from that mission.
    std::function<std::uint32_t(Mission&)> id;
    std::uint32_t a2;
    std::vector<std::string> absent; // calls of the sub-plot left alone
    std::vector<std::pair<std::size_t, std::uint32_t>> bytes; // saved bytes that stay
    std::vector<std::pair<std::size_t, std::uint32_t>> words; // saved words that stay
};

// Defers the name lookup until a row runs, so each row resolves the name in its own mission.
std::function<std::uint32_t(Mission&)> Named(const char* name)
{
    return [name](Mission& m) { return m.Id(name); };
}

TEST(VanguardOp3OneReportOneSubPlot, AnotherIdLeavesTheBranchsSubPlotAlone)
{
    const auto nothing = [](Mission&) {};
    const auto statue = [](Mission& m) { return WatchedObject(m, 0); };
    // Finds the unit created at WP_CHAMPION by the matching call.
    const auto champion = [](Mission& m) { return Created(m, "UnitCreate(138, 0, *, WP_CHAMPION, *)"); };
    const auto wizard = [](Mission& m) { return Wizard(m); };
    // The horses reared when timer 33 fell due during the opening.
    const auto winchUsed = [](Mission& m) { m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_WINCH"), 47); };
    // Each row expects none of its absent calls and every saved value it lists still at 0.
    const OtherIdRow rows[] = {
        // Unit deaths: the boss, the medusa, the thrall's master, the champion.
        {"the medusa's death is not the boss's nor the thrall master's", nothing, BSE_UNIT_KILLED,
         Named("UNIT_MONSTER_MEDUSA"), 0, {"UnitChangePlayer(UNIT_BEHOLDER_THRALL, *)", "RegisterDialogueLine(42)"},
         {{AT_MASTER_KILLED, 0}}, {{AT_BOSS_GROUP_KILLS, 0}}},
        {"the boss's death is not the medusa's", nothing, BSE_UNIT_KILLED, Named("UNIT_REDFANG"), 0,
         {"SoundStopSound(*)", "UnitChangePlayer(UNIT_BEHOLDER_THRALL, *)"},
         {{AT_MEDUSA_KILLED, 0}, {AT_MASTER_KILLED, 0}}, {}},
        {"the thrall master's death is neither the boss's nor the medusa's", nothing, BSE_UNIT_KILLED,
         Named("UNIT_BEHOLDER"), 0, {"SoundStopSound(*)", "MissionObjectiveMarkAsFailed(26, *)"},
         {{AT_MEDUSA_KILLED, 0}}, {{AT_BOSS_GROUP_KILLS, 0}}},
        {"the champion's death touches no goal", nothing, BSE_UNIT_KILLED, champion, 0,
         {"SoundStopSound(*)", "UnitChangePlayer(UNIT_BEHOLDER_THRALL, *)", "MissionObjectiveMarkAsFailed(26, *)"},
         {{AT_MEDUSA_KILLED, 0}, {AT_MASTER_KILLED, 0}}, {{AT_BOSS_GROUP_KILLS, 0}}},
        // Buildings: two defenders for one goal, two more with the boss for another.
        {"a boss-group defender is not one of the two defenders", nothing, BSE_BUILDING_DESTROYED,
         Named("Tribal Defender 5"), 0, {}, {{AT_DEFENDERS_DONE, 0}}, {{AT_DEFENDER_KILLS, 0}}},
        {"the other boss-group defender is not one of the two defenders", nothing, BSE_BUILDING_DESTROYED,
         Named("Tribal Defender 2"), 0, {}, {{AT_DEFENDERS_DONE, 0}}, {{AT_DEFENDER_KILLS, 0}}},
        {"one of the two defenders is not the boss group's", nothing, BSE_BUILDING_DESTROYED,
         Named("Tribal Defender 0"), 0, {}, {{AT_BOSS_GROUP_DONE, 0}}, {{AT_BOSS_GROUP_KILLS, 0}}},
        // Objects used: the winch lowers the bridge, the tome speaks.
        {"the winch does not read the tome", nothing, BSE_OBJECT_CONTEXT_ACTION, Named("OBJECT_WINCH"), 47,
         {"UnitGetFirstUnitNearWaypoint(*)", "DialogueAddNodeToDialogueStream(*)", "RegisterDialogueLine(32)"},
         {{AT_PALADIN_SCENE, 0}}, {}},
        {"the tome does not lower the bridge", nothing, BSE_OBJECT_CONTEXT_ACTION, Named("PALADIN_TOME"), 44,
         {"ObjectPlayAnimation(OBJECT_BRIDGE, *)", "MissionObjectiveMarkAsComplete(27, *)",
          "RegisterAnimationComplete(*)"},
         {}, {}},
        // A spell on a statue does not open the cage.
        {"a spell on a statue does not open the cage", nothing, BSE_SPELL_ACTIVATED_ON_OBJECT, statue, 89,
         {"ObjectPlayAnimation(OBJECT_PRISON, *)", "RegisterCountdownGameTimer(8, *)"}, {{AT_CAPTIVE_FREED, 0}}, {}},
        // Spawns: a lizard force is not the medusa's cobras.
        {"a lizard force eliminated is not the cobras", nothing, BSE_UNIT_SPAWN_ELIMINATED,
         Named("Lizard Forces - Open Area - Easy"), 0, {"MissionObjectiveMarkAsComplete(20, *)"},
         {{AT_COBRAS_ELIMINATED, 0}}, {}},
        // Items: the thrall's item is neither the archeologist's nor the adventurer's.
        {"item 27 is not the archeologist's item", nothing, BSE_PLAYER_GAINED_PICKUP_ITEM,
         [](Mission&) { return 0u; }, 27, {"RegisterPlayerLostPickupItem(*)"}, {{AT_ITEM_FOUND, 0}}, {}},
        // Animations: horse 1's rearing is not the wizard's spell at the winch.
        {"horse 1's rearing does not move the wizard", winchUsed,
         BSE_ANIMATION_COMPLETE, Named("PALADIN_HORSE_1"), 72,
         {"UnitDelete(*)", "UnitCreateWithStateAnimState(*)", "UnitDoObjectDrop(*)"}, {}, {}},
        {"the wizard's spell does not lead the horses' cycle", winchUsed,
         BSE_ANIMATION_COMPLETE, wizard, 72, {"UnitPlayAnimation(PALADIN_HORSE_*)", "RegisterCountdownGameTimer(34, *)"},
         {}, {}},
    };
    // Every row starts from a fresh mission, so no row's report changes another row's state.
    for (const OtherIdRow& r : rows) {
        SCOPED_TRACE(r.what);
        auto m = Started();
        r.before(*m);
        // Only the pick-up report gets ANY_EVENT_TAG as its fourth argument, since that watch
        // names no tag; the rest pass 0. The item row reports player 0 with item 27.
        const Lines calls = m->FireAndCalls(r.code, r.id(*m), r.a2, r.code == BSE_PLAYER_GAINED_PICKUP_ITEM ? ANY_EVENT_TAG : 0);
        for (const std::string& call : r.absent)
            EXPECT_THAT(calls, Not(Contains(Line(call))));
        const Bytes block = m->SaveBlock();
        // Each pair names a save block offset and the value expected there.
        for (const auto& [at, value] : r.bytes)
            EXPECT_EQ(block[at], value) << "byte at " << at;
        for (const auto& [at, value] : r.words)
            EXPECT_EQ(WordAt(block, at), value) << "word at " << at;
    }
}

} // namespace
