// Marshborn_Op_6: the roads into the city, the champion's return after a
// load, the patrols, the spires, the end of the battle, and the
// walkthroughs.
#include "Story.h"

#include "vhost/testing/MissionTest.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace m6;
using vtest::CountMatching;

namespace {

// ---- Objective 87: once, by the first road ---------------------------------

enum class Road { Keeper, Spell, Champion, Infiltration, WallSouth, WallWest };

// Gives each Road the letters-only name that PrintTo and the test-name generator join with "Then",
// so every generated test name is a valid identifier. The final "?" is reached only for a value
// outside the enum, and it keeps every path returning.
const char* RoadName(Road r)
{
    switch (r) {
    case Road::Keeper:
        return "Keeper";
    case Road::Spell:
        return "Spell";
    case Road::Champion:
        return "Champion";
    case Road::Infiltration:
        return "Infiltration";
    case Road::WallSouth:
        return "WallSouth";
    case Road::WallWest:
        return "WallWest";
    }
    return "?";
}

// Drives the mission down one road into the city through Mission helpers alone, so each test
// states which road to take and not which event carries it. Roads are taken in the order the
// caller gives, and each call acts at once on the mission's current state.
void Take(Mission& m, Road r)
{
    switch (r) {
    case Road::Keeper:
        m.Kill(m.Keeper());
        break;
    case Road::Spell:
        // The spell road fires the spell-activated report on MAIN_GATE with value 371. The
        // gate-worker test expects this same report to add nothing once a champion has begun
        // opening the gate.
        m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("MAIN_GATE"), 371);
        break;
    case Road::Champion: {
        // The champion road is context action 47 on MAIN_GATE by the current champion, the same
        // action the gate-worker and other-ID tests fire. AwaitTag(9, 0) runs before the case
        // ends, so the next road starts only after that step.
        m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("MAIN_GATE"), 47, m.Champion());
        m.AwaitTag(9, 0);
        break;
    }
    case Road::Infiltration:
        // The infiltration road puts the player within 10 of WP_INFILTRATE_2. The two wall roads
        // below destroy one city wall each.
        m.PlayerNear("WP_INFILTRATE_2", 10);
        break;
    case Road::WallSouth:
        m.Destroy("CITY_WALL_S_DESTRUCTABLE");
        break;
    case Road::WallWest:
        m.Destroy("CITY_WALL_W_DESTRUCTABLE");
        break;
    }
}

// One ordered pair of roads. The test needs the pair's combined calls, not each road's calls on
// its own.
struct RoadsCase {
    Road first;
    Road second;
};

// gtest printer, so a failing case reads as, say, "SpellThenKeeper" rather than raw bytes.
void PrintTo(const RoadsCase& c, std::ostream* os)
{
    *os << RoadName(c.first) << "Then" << RoadName(c.second);
}

class MarshbornOp6Roads : public testing::TestWithParam<RoadsCase> {};

// Whatever order two roads are taken in, objective 87 must be marked complete exactly once and
// hint 140 added exactly once. For WallSouthThenKeeper the wall and the keeper's death together
// must yield one completion, not two.
TEST_P(MarshbornOp6Roads, ObjectiveEightySevenCompletesOnceAndHint140Once)
{
    const RoadsCase& c = GetParam();
    Mission m;
    m.Start();
    // The mark keeps the calls made by Start out of the count, so only calls caused by the two
    // roads are checked.
    const std::size_t mark = m.Mark();
    Take(m, c.first);
    Take(m, c.second);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(87, true)"), 1u);
    EXPECT_EQ(CountMatching(calls, "AddHint(140)"), 1u);
}

// Nine pairs. Each gate road (Spell, Champion, Infiltration) is followed by the keeper or a wall.
// The keeper and the south wall come in both orders, and the west wall is followed by
// infiltration.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MarshbornOp6Roads,
    testing::Values(RoadsCase{Road::Spell, Road::Keeper}, RoadsCase{Road::Champion, Road::Keeper},
                    RoadsCase{Road::Infiltration, Road::Keeper}, RoadsCase{Road::Spell, Road::WallSouth},
                    RoadsCase{Road::Champion, Road::WallWest}, RoadsCase{Road::Infiltration, Road::WallWest},
                    RoadsCase{Road::Keeper, Road::WallSouth}, RoadsCase{Road::WallSouth, Road::Keeper},
                    RoadsCase{Road::WallWest, Road::Infiltration}),
    [](const testing::TestParamInfo<RoadsCase>& info) {
        return std::string(RoadName(info.param.first)) + "Then" + RoadName(info.param.second);
    });

// Who may work the gate: the first and the fourth champion speak their
// two lines (each with its own actor) and get hint 107; the second and the
// third are refused with hint 70, and the gate can be worked again.
struct GateWorkerCase {
    const char* name;
    // Champion type given to the Mission constructor; the cases cover 231 to 234.
    std::uint32_t champion;
    std::uint32_t actor; // 0: refused
};

void PrintTo(const GateWorkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6GateWorker : public testing::TestWithParam<GateWorkerCase> {};

// Fires the gate's context action once for the case's champion. A refused champion must produce
// exactly five calls in this order: type query, hint 70, a reset and re-registration of action 47
// so the gate can be worked again, then animation 30.
TEST_P(MarshbornOp6GateWorker, OnlyTheFirstAndFourthChampionsWorkTheGate)
{
    const GateWorkerCase& c = GetParam();
    Mission m(kNormal, c.champion);
    m.Start();
    // The champion's name is read before the action, because the expected call lines and the
    // stream speaker are built from it.
    const std::string champion = m.Name(m.Champion());
    const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("MAIN_GATE"), 47, m.Champion());
    if (c.actor == 0) {
        EXPECT_THAT(calls, testing::ElementsAreArray(vtest::LinesLike(
                               {"UnitGetUnitType(" + champion + ")*", "AddHint(70)",
                                "ObjectResetContextActionState(MAIN_GATE, true)", "RegisterObjectContextAction(MAIN_GATE, 47)",
                                "ObjectPlayAnimation(MAIN_GATE, 30, -1, false)"})));
        return;
    }
    // An accepted champion must start exactly one stream. Its lines are 11800 then 11805, its
    // actor comes from the case (34 for 231, 51 for 234), and the champion speaks.
    const Calls streams = Mission::StartedStreams(calls);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(m.StreamLines(streams[0]), (std::vector<std::uint32_t>{11800, 11805}));
    EXPECT_EQ(m.StreamActor(streams[0]), c.actor);
    EXPECT_EQ(m.StreamSpeaker(streams[0]), champion);
    EXPECT_THAT(calls, ContainsInOrder(Calls{"ObjectSetContextTargetable(MAIN_GATE, false)", "RegisterDialogueLine(9)",
                                             "AddHint(107)", "ObjectPlayAnimation(MAIN_GATE, 30, -1, false)"}));
    EXPECT_EQ(CountMatching(calls, "AddHint(70)"), 0u);
    // Once a champion has begun to open it, the spell on the gate adds nothing.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("MAIN_GATE"), 371), testing::IsEmpty());
}

// Actor 0 marks the refused types 232 and 233; the names become the test suffixes.
INSTANTIATE_TEST_SUITE_P(Champions, MarshbornOp6GateWorker,
                         testing::Values(GateWorkerCase{"First231", 231, 34}, GateWorkerCase{"Second232", 232, 0},
                                         GateWorkerCase{"Third233", 233, 0}, GateWorkerCase{"Fourth234", 234, 51}),
                         [](const testing::TestParamInfo<GateWorkerCase>& info) { return std::string(info.param.name); });

// Infiltration first, then the keeper's death. The kill must still play gate animation 0 and open
// roadblock 0, each exactly once, but it must not mark objective 87 either way.
TEST(MarshbornOp6Gate, TheKeepersDeathAfterTheInfiltrationStillSwingsTheGateOpen)
{
    Mission m;
    m.Start();
    Take(m, Road::Infiltration);
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Keeper());
    EXPECT_EQ(CountMatching(calls, "ObjectPlayAnimation(MAIN_GATE, 0, -1, false)"), 1u);
    EXPECT_EQ(CountMatching(calls, "SetRoadblockPassability(0, true)"), 1u);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(87, *"), 0u);
    // The gate swung open can no longer be worked.
    EXPECT_EQ(CountMatching(calls, "ObjectSetContextTargetable(MAIN_GATE, false)"), 1u);
    // A true targetable call here would let the opened gate be worked a second time.
    EXPECT_EQ(CountMatching(calls, "ObjectSetContextTargetable(MAIN_GATE, true)"), 0u);
}

// After the south wall the keeper's death plays no animation and enables no objective. Its only
// effect checked here is GateKeeperDead becoming 1 in the save block read through Layout.
TEST(MarshbornOp6Gate, AfterAWallTheKeepersDeathChangesNothingButItsFlag)
{
    Mission m;
    m.Start();
    Take(m, Road::WallSouth);
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Keeper());
    EXPECT_EQ(CountMatching(calls, "ObjectPlayAnimation(*"), 0u);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveEnable(*"), 0u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GateKeeperDead"), 1u);
}

// ---- The champion's return after a load ----------------------------------------

TEST(MarshbornOp6Champion, ReturnsAfterALoadIntoAFreshPlugin)
{
    // Champion type 233 dies. The return watch is held in timer 4 with a 10.0 s delay, and its
    // only call registers a side-0 unit count for type 233.
    Mission m(kNormal, 233);
    m.Start();
    m.Kill(m.Champion());
    // Ten seconds after the death the return watch asks for a unit of the
    // champion's type; it is armed before the save.
    EXPECT_DOUBLE_EQ(m.TimerDelay(4), 10.0);
    EXPECT_THAT(m.TimerCalls(4), testing::ElementsAre(vtest::Line("RegisterNumUnitsOnSide(0, 1, 233, *, 233)")));
    // The save and load come between arming the watch and the count report, so the report is
    // handled from the loaded state alone.
    m.SaveAndLoad();
    const Calls calls = m.FireAndCalls(BSE_NUM_UNITS_ON_SIDE, 0, 233);
    // The loaded mission must find the returned unit once and watch its death once. It must not
    // watch the tomb waypoint, because TombReady is not set on this path.
    EXPECT_EQ(CountMatching(calls, "UnitGetFirstUnitOfType(0, 233, *"), 1u);
    EXPECT_EQ(CountMatching(calls, "RegisterUnitKilled(*"), 1u);
    EXPECT_THAT(calls, NoLine("RegisterUnitNearWaypoint(*"));
}

// A champion that comes back while the tomb waits for it is watched for
// within 3 of the tomb.
TEST(MarshbornOp6Champion, ReturnsToAWaitingTomb)
{
    Mission m(kNormal, 233);
    m.Start();
    m.Kill(m.Champion());
    // Running timer 4 registers the count watch before the save. TombReady is then set by editing
    // the saved bytes, so the loaded mission learns the tomb is waiting only from the block.
    m.RunTimer(4);
    Bytes block = m.SaveBlock();
    Layout().Set(block, "TombReady", 1);
    // ASSERT, because a rejected block would leave the following report acting on a mission that
    // never loaded the edit.
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls calls = m.FireAndCalls(BSE_NUM_UNITS_ON_SIDE, 0, 233);
    // Order matters: the unit is found first, then its death is watched, then it is watched within
    // 3 of WP_TOMB_TRIGGER.
    EXPECT_THAT(calls, ContainsInOrder(Calls{"UnitGetFirstUnitOfType(0, 233, *", "RegisterUnitKilled(*",
                                             "RegisterUnitNearWaypoint(*, WP_TOMB_TRIGGER, 3)"}));
}

// ---- The champion by its type -----------------------------------------------

// Only the four lizard champions (231 to 234) are placed at the game camera;
// a type just outside that range gets no unit, the rest of the start alike.
struct ChampionTypeCase {
    const char* name;
    std::uint32_t type;
    // True when the type should get a unit at the intro camera; in the cases, 231 and 234 only.
    bool placed;
};
void PrintTo(const ChampionTypeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6ChampionType : public testing::TestWithParam<ChampionTypeCase> {};

// Only Setup runs, and the calls of timer 0 are inspected. A placed champion is created at
// WP_INTRO_GAME_CAMERA before the camera moves there. An unplaced type gets neither call.
TEST_P(MarshbornOp6ChampionType, OnlyAChampionOfTheRangeIsPlaced)
{
    const ChampionTypeCase& c = GetParam();
    Mission m(kNormal, c.type);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    // Decimal text of the type, so Below230 checks that no "UnitCreate(230, *" line appears.
    const std::string type = std::to_string(c.type);
    if (c.placed) {
        EXPECT_THAT(calls, ContainsInOrder(Calls{"UnitCreate(" + type + ", 0, *, WP_INTRO_GAME_CAMERA, false, true)",
                                                 "GameCameraMoveToWaypoint(WP_INTRO_GAME_CAMERA)"}));
    } else {
        EXPECT_THAT(calls, vtest::NoLine("UnitCreate(" + type + ", *"));
        EXPECT_THAT(calls, vtest::NoLine("GameCameraMoveToWaypoint(WP_INTRO_GAME_CAMERA)"));
    }
    // Whether the champion is placed or not, the shared start keeps its order: select champion 0,
    // watch a death, then enable objectives 84 and 87 with their waypoints.
    EXPECT_THAT(calls, ContainsInOrder(Calls{"SelectChampion(0)", "RegisterUnitKilled(*",
                                             "MissionObjectiveEnable(84, 0, WP_FINALBATTLE_TRIGGER, true, false)",
                                             "MissionObjectiveEnable(87, 0, WP_GATES_KEEPER, false, false)"}));
}

// Both ends of the range and one type just outside each end.
INSTANTIATE_TEST_SUITE_P(Types, MarshbornOp6ChampionType,
                         testing::Values(ChampionTypeCase{"First231", 231, true}, ChampionTypeCase{"Last234", 234, true},
                                         ChampionTypeCase{"Below230", 230, false},
                                         ChampionTypeCase{"Above235", 235, false}),
                         [](const testing::TestParamInfo<ChampionTypeCase>& info) { return std::string(info.param.name); });

// ---- The opening's long line ---------------------------------------------------

// The opening pauses 7.1 s on line 2225, then waits the rest of the line in
// game time only when the line is longer than that pause.
struct LongLineCase {
    const char* name;
    float seconds;
    const char* rest; // the game-time wait after the pause, or "" for none
};
void PrintTo(const LongLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6OpeningLine : public testing::TestWithParam<LongLineCase> {};

TEST_P(MarshbornOp6OpeningLine, WaitsTheRestOfALineLongerThanItsPause)
{
    const LongLineCase& c = GetParam();
    Mission m;
    m.b.SetLineLength(51, 2225, c.seconds);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    // The pause is found by exact text; a missing pause stops the test before any slicing.
    const auto pause = std::find(calls.begin(), calls.end(), "WaitSystemTime(7.1, false, 0)");
    ASSERT_NE(pause, calls.end());
    // Four is the longest expected run (pause, animation, rest, short wait), so the slice below
    // never passes calls.end().
    ASSERT_GE(calls.end() - pause, 4);
    // With a 9.1 s line, 9.1 minus the 7.1 s pause leaves a 2 s game-time wait, matched by
    // "WaitGameTime(2*)". With 7.1 s nothing is left, so the 0.3 s wait follows the animation
    // directly.
    std::vector<std::string> expected = {"WaitSystemTime(7.1, false, 0)", "UnitPlayAnimationOnce(*, 76, 1)"};
    // The rest is added only when the case names one.
    if (*c.rest)
        expected.push_back(c.rest);
    expected.push_back("WaitSystemTime(0.3, false, 0)");
    // The slice has exactly as many calls as expected, so only the steps right after the pause are
    // compared.
    EXPECT_THAT(Calls(pause, pause + static_cast<std::ptrdiff_t>(expected.size())),
                testing::ElementsAreArray(vtest::LinesLike(expected)));
}

INSTANTIATE_TEST_SUITE_P(Lengths, MarshbornOp6OpeningLine,
                         testing::Values(LongLineCase{"AsLongAsThePause", 7.1f, ""},
                                         LongLineCase{"TwoSecondsLonger", 9.1f, "WaitGameTime(2*)"}),
                         [](const testing::TestParamInfo<LongLineCase>& info) { return std::string(info.param.name); });

// ---- Patrols ------------------------------------------------------------------

TEST(MarshbornOp6Patrol, AStaleArrivalAfterADisengageDoesNotSkipAPoint)
{
    Mission m;
    m.Start();
    // Patrol A and its first point. Patrols().at throws if the mission made no patrol.
    const std::uint32_t patrol = m.Patrols().at(0);
    const std::uint32_t path1 = m.Id("WP_GUARD_PHANTASM_A_PATH_1");
    // Near the player's units the patrol attacks and watches for them to leave.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_PLAYER_UNIT, patrol, 0),
              (Calls{"UnitAttackPlayerUnit(" + m.Name(patrol) + ", 0, false)",
                     "RegisterUnitNotNearPlayerUnit(" + m.Name(patrol) + ", 0, 20)"}));
    m.Fire(BSE_UNIT_NOT_NEAR_PLAYER_UNIT, patrol, 0); // re-arms PATH_1 while the first is pending
    // The arrival is reported to both registrations: the second must not
    // move the patrol on again.
    const std::size_t mark = m.Mark();
    // One arrival is fired, yet the journal shows two reports, one for each registration. Between
    // them they must move the patrol once, to PATH_2, and save step 1.
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, patrol, path1);
    const Calls calls = m.JournalSince(mark);
    EXPECT_EQ(CountMatching(calls, "Event(BSE_UNIT_NEAR_WAYPOINT, *"), 2u) << "both registrations report";
    EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*"), 1u);
    EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*, WP_GUARD_PHANTASM_A_PATH_2, *"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PatrolStep[0]"), 1u);
}

TEST(MarshbornOp6Patrol, TurnsBackToTheFirstPointAfterTheSixth)
{
    // Patrol B walks its six points in turn, and each arrival must send it on to the next point.
    Mission m;
    m.Start();
    const std::uint32_t patrol = m.Patrols().at(1);
    for (int step = 1; step <= 6; ++step) {
        const std::string at = "WP_GUARD_PHANTASM_B_PATH_" + std::to_string(step);
        // step % 6 + 1 gives 1→2 up to 5→6, then 6 % 6 + 1 = 1, so the sixth point sends the
        // patrol back to the first.
        const std::string next = "WP_GUARD_PHANTASM_B_PATH_" + std::to_string(step % 6 + 1);
        const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, patrol, m.Id(at));
        EXPECT_EQ(CountMatching(calls, "UnitMoveWaypoint(*, " + next + ", *"), 1u) << at;
    }
}

// Each patrol answers only for itself, the first (A) and the last (C):
// near the player's units it attacks, and at its first point it walks on
// to the second.
class MarshbornOp6PatrolSlot : public testing::TestWithParam<int> {};

TEST_P(MarshbornOp6PatrolSlot, AttacksAndWalksOnForItself)
{
    const int p = GetParam();
    // 'A' plus p gives the patrol letter: p = 0 builds "WP_GUARD_PHANTASM_A_PATH_" and p = 2
    // builds "..._C_PATH_".
    const std::string path = std::string("WP_GUARD_PHANTASM_") + static_cast<char>('A' + p) + "_PATH_";
    Mission m;
    m.Start();
    const std::uint32_t patrol = m.Patrols().at(static_cast<std::size_t>(p));
    // Arrival at point 1 must move this patrol, by its own name, to point 2 and save its own step
    // as 1.
    const Calls walked = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, patrol, m.Id(path + "1"));
    EXPECT_EQ(CountMatching(walked, "UnitMoveWaypoint(" + m.Name(patrol) + ", " + path + "2, *"), 1u);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PatrolStep[" + std::to_string(p) + "]"), 1u);
    // Near the player's units it attacks player 0 and watches for them to leave within 20; its own
    // engaged flag is saved as 1.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_PLAYER_UNIT, patrol, 0),
              (Calls{"UnitAttackPlayerUnit(" + m.Name(patrol) + ", 0, false)",
                     "RegisterUnitNotNearPlayerUnit(" + m.Name(patrol) + ", 0, 20)"}));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "PatrolEngaged[" + std::to_string(p) + "]"), 1u);
}

// Slots 0 and 2, named "A" and "C".
INSTANTIATE_TEST_SUITE_P(Patrols, MarshbornOp6PatrolSlot, testing::Values(0, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(1, static_cast<char>('A' + info.param));
                         });

// ---- Spires and the end ------------------------------------------------------------

TEST(MarshbornOp6Spires, APairCountsOnceAndTheFourthOpensTheDomeOnce)
{
    Mission m;
    m.Start();
    // The mark keeps Start's calls out of the later counts.
    const std::size_t mark = m.Mark();
    // An underground spire takes its surface partner and the force field
    // with it; a surface spire its underground partner.
    EXPECT_EQ(m.CallsOf(m.Destroy("DARK_SPIRE_NW_BELOW")),
              (Calls{"RemoveMinimapMarker(WP_DARK_SPIRE_NW_BELOW, 0)", "ObjectKillObject(DARK_SPIRE_NW_ABOVE, true)",
                     "ObjectKillObject(DARK_SPIRE_NW_ABOVE_FORCE_FIELD, true)"}));
    // The partner the mission killed reports its own destruction: nothing more.
    const Calls partner = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("DARK_SPIRE_NW_ABOVE"));
    // Killing the surface partner already removed the NW marker, so the partner's own destruction
    // report must remove nothing again.
    EXPECT_EQ(CountMatching(partner, "RemoveMinimapMarker(*"), 0u);
    // A surface spire kills its underground partner; unlike the NW case, no force field is killed
    // here.
    EXPECT_EQ(m.CallsOf(m.Destroy("DARK_SPIRE_SW_ABOVE")),
              (Calls{"RemoveMinimapMarker(WP_DARK_SPIRE_SW_BELOW, 0)", "ObjectKillObject(DARK_SPIRE_SW_BELOW, true)"}));
    m.Destroy("DARK_SPIRE_SE_ABOVE");
    // After three pairs no unit of type 39 exists yet.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitCreate(39, *"), 0u);
    // The fourth pair must create one type-39 unit for side 1, enable objective 85, give player 0
    // 1000 experience and arm timer 46. It must create no objects.
    m.Destroy("DARK_SPIRE_NE_ABOVE");
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(39, 1, *"), 1u);
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveEnable(85, *"), 1u);
    EXPECT_EQ(CountMatching(calls, "PlayerGiveGlobalExperience(0, 1000, *"), 1u);
    // The objects of the scene have no waypoint: they are not made.
    EXPECT_EQ(CountMatching(calls, "ObjectCreateObject(77?, *"), 0u);
    EXPECT_EQ(CountMatching(calls, "ObjectCreateObject(*"), 0u);
    EXPECT_TRUE(m.TimerArmed(46));
}

TEST(MarshbornOp6End, TheBossKillWinsOnceWithTheBonusesEarned)
{
    // All three counted ways in, the spires down and the player within 30 of the final trigger.
    // The boss kill must then settle the three bonus objectives and end the game as won exactly
    // once.
    Mission m;
    m.Start();
    Take(m, Road::Champion);
    Take(m, Road::WallSouth);
    Take(m, Road::WallWest);
    m.BringDownSpires();
    m.PlayerNear("WP_FINALBATTLE_TRIGGER", 30);
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Boss());
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(177, false)"), 1u) << "three ways in";
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(176, false)"), 1u) << "no district lost";
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(178, false)"), 0u) << "no unit of type 31";
    EXPECT_EQ(CountMatching(calls, "EndGame(true, 7)"), 1u);
    // ExpectNoAnomalies runs after the win, so the whole run, the ending included, is checked.
    m.ExpectNoAnomalies();
}

TEST(MarshbornOp6End, ALostDistrictBuildingCostsBonus176AndTheSpellDoesNotCountAsAWayIn)
{
    // The spell, two walls and a district building destroyed, with no final-trigger approach. The
    // boss kill must enable no objective numbered 170 to 179 and still win once.
    Mission m;
    m.Start();
    Take(m, Road::Spell);
    Take(m, Road::WallSouth);
    Take(m, Road::WallWest);
    m.Fire(BSE_BUILDING_DESTROYED, m.Id("DISTRICT_MARSH_BAYOU"));
    m.BringDownSpires();
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Boss());
    EXPECT_EQ(CountMatching(calls, "MissionObjectiveEnable(17?, *"), 0u);
    EXPECT_EQ(CountMatching(calls, "EndGame(true, 7)"), 1u);
}

TEST(MarshbornOp6End, TheLossEndsTheBattleOnceAfterThreeSeconds)
{
    Mission m;
    m.Start();
    // The local player's last stand waits 3 s of game time before ending the game as lost with
    // 141. Only one EndGame may come of it.
    const Calls calls = m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    EXPECT_THAT(calls, vtest::ContainsInOrder(Calls{"WaitGameTime(3)",
                                                    "EndGame(false, 141)"}));
    EXPECT_EQ(CountMatching(calls, "EndGame(*"), 1u);
    m.ExpectNoAnomalies();
}

// ---- Guards the host never reaches ----------------------------------------------
// Called on Event directly: the host delivers nothing after the end, arms
// the loss for player 0 only and gives the healers' timers their own
// slots.

// ---- A report for one module's thing runs no other module's branch ------------

// Every module hears every report and picks its own by the ID; the same
// report for another ID the mission armed (another item, object, unit)
// leaves the module's sub-plot untouched: none of its calls, its saved
// state unchanged.
struct OtherIdCase {
    const char* name;
    // Runs after Start and before the report, to put the mission where the branch could be
    // reached.
    std::function<void(Mission&)> arrange;
    std::function<Calls(Mission&)> report;       // the report for the other ID
    // NoLine patterns; * matches any text, as in "MissionObjective*".
    std::vector<std::string> branchCalls;        // none of these may appear
    std::function<void(Mission&)> stateUnchanged; // may be empty
};

void PrintTo(const OtherIdCase& c, std::ostream* os)
{
    *os << c.name;
}

// Player 0 gains the item, with kNone as the last argument of the report.
Calls Gained(Mission& m, std::uint32_t item)
{
    return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, item, kNone);
}

// Only the calls caused by destroying that object.
Calls Destroyed(Mission& m, const char* object)
{
    return m.CallsOf(m.Destroy(object));
}

// Streams the field name so a failure says which saved field changed.
void ExpectSaved(Mission& m, const char* field, std::uint32_t value)
{
    EXPECT_EQ(Layout().Get(m.SaveBlock(), field), value) << field;
}

// Each row reads: name, arrangement, report for the other ID, calls that must not appear, and an
// optional check of the saved state.
const OtherIdCase kOtherIdCases[] = {
    {"ShrineItemByTheSealedRoomsItem", [](Mission&) {}, [](Mission& m) { return Gained(m, 93); },
     {"MissionObjectiveEnable(89, *"}, {}},
    {"SealedRoomsItemByTheShrineItem", [](Mission& m) { m.PlayerNear("WP_SEALED_ROOM_TRIGGER", 20); },
     [](Mission& m) { return Gained(m, 53); }, {"UnitPlayAnimationOnce(*", "RegisterAnimationComplete(*"}, {}},
    {"ToyByTheShrineItem", [](Mission& m) { m.PlayerNear("WP_SHAMAN_TOY", 20); },
     [](Mission& m) { return Gained(m, 53); }, {"MissionObjectiveEnable(91, *", "UnitSetNPCDialogueState(*"},
     [](Mission& m) { ExpectSaved(m, "ToyQuestActive", 0); }},
    {"WallsByTheBramble", [](Mission&) {}, [](Mission& m) { return Destroyed(m, "BRAMBLE_KILL_1"); },
     {"SetRoadblockPassability(*", "MissionObjective*", "AddHint(*"},
     [](Mission& m) {
         // The bramble is not a wall: ways into the city and the gate objective must both stay 0.
         ExpectSaved(m, "WaysIntoCity", 0);
         ExpectSaved(m, "GateObjectiveDone", 0);
     }},
    {"TheOtherWallAndTheBrambleByTheSouthWall", [](Mission&) {},
     [](Mission& m) { return Destroyed(m, "CITY_WALL_S_DESTRUCTABLE"); }, {"ObjectConnectJumpLinks(*"},
     [](Mission& m) { ExpectSaved(m, "WaysIntoCity", 1); }},
    {"GateByAMound", [](Mission&) {},
     [](Mission& m) {
         // The same action 47 the gate takes, aimed at a graveyard mound, must touch nothing of
         // the gate and set no objective.
         return m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("GRAVEYARD_SOLDIER_2_MOUND"), 47, m.Champion());
     },
     {"*MAIN_GATE*", "MissionObjective*"}, [](Mission& m) { ExpectSaved(m, "GateOpened", 0); }},
    {"MoundsByTheGate", [](Mission&) {},
     [](Mission& m) { return m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("MAIN_GATE"), 47, m.Champion()); },
     {"*GRAVEYARD_*_MOUND*"}, {}},
    {"ChampionReinforcementsAndKeeperByADefender", [](Mission& m) { m.RunTimer(5); },
     [](Mission& m) { return m.KillCalls(m.CreatedBy("UnitCreate(*, 1, *, WP_DARK_SPIRE_NW_ABOVE_RALLY_1, *", 2)); },
     {"RegisterCountdownGameTimer(4, *", "RegisterCountdownGameTimer(46, *", "MissionObjective*", "EndGame(*"},
     [](Mission& m) { ExpectSaved(m, "GateKeeperDead", 0); }},
    {"DefendersByTheChampion", [](Mission& m) { m.RunTimer(5); }, [](Mission& m) { return m.KillCalls(m.Champion()); },
     {"UnitCreate(*", "EndGame(*"},
     [](Mission& m) {
         // Killing the champion must leave every fourth defender slot, 0, 4 and so on up to 28
         // (eight slots), still holding something other than kNone.
         const Bytes block = m.SaveBlock();
         for (int i = 0; i < 32; i += 4)
             EXPECT_NE(Layout().Get(block, "SpireDefenders[" + std::to_string(i) + "]"), kNone) << "slot " << i;
     }},
};

class MarshbornOp6OtherId : public testing::TestWithParam<OtherIdCase> {};

TEST_P(MarshbornOp6OtherId, LeavesTheBranchUntouched)
{
    // Each case gets a fresh, started mission, so the cases cannot affect one another.
    const OtherIdCase& c = GetParam();
    Mission m;
    m.Start();
    c.arrange(m);
    const Calls calls = c.report(m);
    for (const std::string& pattern : c.branchCalls)
        EXPECT_THAT(calls, vtest::NoLine(pattern));
    // Calling an empty std::function throws bad_function_call, so cases with no state check skip
    // this step.
    if (c.stateUnchanged) {
        c.stateUnchanged(m);
    }
}

// ValuesIn walks the whole table; each case's name becomes its test suffix.
INSTANTIATE_TEST_SUITE_P(Branches, MarshbornOp6OtherId, testing::ValuesIn(kOtherIdCases),
                         [](const testing::TestParamInfo<OtherIdCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp6Guards, AfterTheWinNoReportActs)
{
    Mission m;
    m.Start();
    m.BringDownSpires();
    const std::uint32_t boss = m.Boss();
    // The boss is read before the kill, and the win must end with EndGame so that all of its steps
    // run before it.
    const Calls won = m.FireAndCalls(BSE_UNIT_KILLED, boss);
    ASSERT_THAT(won, testing::Contains("EndGame(true, 7)"));
    EXPECT_EQ(won.back(), "EndGame(true, 7)") << "the winning handler ends with EndGame, its steps done";
    // CallEventOutsideHost calls Event directly. After the win a repeated boss kill, timer 46 and
    // a last stand must each produce no calls.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_UNIT_KILLED, boss), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 46), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
}

TEST(MarshbornOp6Guards, AfterTheLossNoReportActs)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    // After the loss, a second last stand and a waypoint approach produce nothing. CallsSince(0)
    // counts from the very start, so exactly one EndGame must be in the whole run.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_DISTRICT_FIGHTER_TRIGGER"), 30),
                testing::IsEmpty());
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
}

TEST(MarshbornOp6Guards, AnotherPlayersLastStandLosesNothing)
{
    Mission m;
    m.Start();
    // Player 1's last stand, sent straight to Event, must do nothing. Player 0's, through the
    // host, must produce exactly the 3 s wait and the loss.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 1), testing::IsEmpty());
    // The local player's, through the host, still loses the battle.
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                testing::ElementsAre(vtest::Line("WaitGameTime(3)"), vtest::Line("EndGame(false, 141)")));
}

TEST(MarshbornOp6Guards, AHealersTimerPastTheThreeHealersDoesNothing)
{
    Mission m;
    m.Start();
    // Healer 3 and the largest uint32 are both tried on timers 12 and 13; neither may produce a
    // call.
    for (const std::uint32_t healer : {3u, 0xFFFFFFFFu}) {
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 12, 0, healer), testing::IsEmpty()) << healer;
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 13, 0, healer), testing::IsEmpty()) << healer;
    }
}

// ---- Walkthroughs ----------------------------------------------------------------

TEST(MarshbornOp6Walkthrough, VictoryReloadedAfterEveryLineStillWinsWithTheSameBytes)
{
    Mission m;
    // Setup only; the victory walkthrough is replayed with a reload after each of its lines. The
    // game must still be won and no anomaly reported.
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(std::string(MARSHBORN_OP_6_WALKTHROUGHS) + "/victory.txt"));
    EXPECT_THAT(m.CallsSince(0), testing::Contains("EndGame(true, 7)"));
    m.ExpectNoAnomalies();
}

class MarshbornOp6Play : public testing::TestWithParam<vtest::OutcomeCase> {};

TEST_P(MarshbornOp6Play, MissionHostReachesTheOutcome)
{
    // Runs the built plugin through the mission host on a walkthrough script and checks the
    // outcome the case expects.
    EXPECT_TRUE(vtest::PlaysToOutcome(MARSHBORN_OP_6_PLUGIN, MARSHBORN_OP_6_WALKTHROUGHS, GetParam()));
}

// Two scripts: victory, expected to win with cause 7, and defeat by all units dead, expected to
// lose with cause 141.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MarshbornOp6Play,
    testing::Values(vtest::OutcomeCase{"victory", "victory.txt", "", 0, "won (cause 7 BSE_UNIT_KILLED)"},
                    vtest::OutcomeCase{"defeat_all_units_dead", "defeat_all_units_dead.txt", "", 1,
                                       "lost (cause 141 BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE)"}),
    vtest::OutcomeCaseName);

} // namespace
