// Marshborn_Op_3: the sub-plots through the replacement host, firing only
// what the mission armed: the clan trials, the hives and fissures, the
// flyer, the hermit and the turtles, the tunnels scene, the monk, the war
// party, the statues and the tomb.
#include <functional>
#include <set>

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "vhost/testing/MissionTest.h"
#include "Story.h"
#include "vhost/testing/Slots.h"

namespace m3 {
namespace {

using ::testing::ElementsAre;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

// The lines of the streams started among `calls`, stream by stream.
std::vector<std::vector<std::uint32_t>> Started(Mission& m, const Calls& calls)
{
    std::vector<std::vector<std::uint32_t>> out;
    for (const std::string& s : vtest::Mission::StartedStreams(calls))
        out.push_back(m.StreamLines(s));
    return out;
}

std::vector<std::uint32_t> Lines(std::initializer_list<std::uint32_t> l)
{
    return l;
}

// The IDs of units as the journal names them.
std::vector<std::uint32_t> Ids(Mission& m, const std::vector<std::string>& units)
{
    std::vector<std::uint32_t> ids;
    for (const std::string& u : units)
        ids.push_back(m.IdOf(u));
    return ids;
}

// ---- The clan trials ------------------------------------------------------------

struct Trial {
    const char* name;
    std::uint32_t champion;
    const char* ground;
    const char* stone;      // the stone the champion touches
    std::uint32_t action;   // 52 white, 51 black
    std::uint32_t offerTag; // the tag that offers the stones
    std::uint32_t taskTag;  // the tag that sets the task (0: none, the task is done at once)
    std::uint32_t taskObjective;
    std::uint32_t rewardTag;
    const char* reward; // ObjectCreateAroundWaypoint's object and waypoint
    std::uint32_t completes; // the task objective the reward completes (0: none)
    // The spirits' talk counters once the reward is given: green, black,
    // red away from the ground, red on it (offsets 248 to 260).
    std::uint32_t talks[4];
};

void PrintTo(const Trial& t, std::ostream* os)
{
    *os << t.name;
}

// The clan's statue rises and its spirit appears.
std::string SummonClanSpirit(Mission& m, std::uint32_t champion)
{
    if (champion == 232) {
        KillHiveKeepers(m, WakeHiveKeepers(m));
        EnemyEnds(m, 3);
    } else {
        EnemyEnds(m, champion == 234 ? 1 : 2);
    }
    return Spirit(m);
}

// The task of each trial, done.
void DoTask(Mission& m, const Trial& t, std::size_t taskAt)
{
    if (std::string(t.name) == "green_white") {
        const auto wasps = m.AllMade("UnitCreateAtExactWaypointLocation(99, 4, *", taskAt);
        ASSERT_EQ(wasps.size(), 5u);
        // A talk sends a wasp home; one that comes back untalked still counts.
        const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(wasps[0]));
        EXPECT_THAT(talk, HasLine("UnitMoveWaypoint(" + wasps[0] + ", WP_TRIAL_WOWEN_TRIGGER, false, false, false, true)"));
        EXPECT_THAT(Started(m, talk), ElementsAre(Lines({11200}))) << "the wasp's first stream";
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(wasps[i]), m.Id("WP_TRIAL_WOWEN_TRIGGER")),
                        NoLine("UnitDelete(*"));
        // Four returned, none killed: the two counters (755, 759) differ.
        EXPECT_EQ(WordAt(m.SaveBlock(), 755), 0u) << "WaspsKilled";
        EXPECT_EQ(WordAt(m.SaveBlock(), 759), 4u) << "WaspsReturned";
        const Calls fifth = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(wasps[4]), m.Id("WP_TRIAL_WOWEN_TRIGGER"));
        EXPECT_EQ(vtest::CountMatching(fifth, "UnitDelete(*"), 5u);
        // The task done, its outcome not yet told: the two bytes (729, 730) differ.
        EXPECT_EQ(m.SaveBlock()[729], 1u) << "TrialDone";
        EXPECT_EQ(m.SaveBlock()[730], 0u) << "TrialOutcomeTold";
    } else if (std::string(t.name) == "green_black" || std::string(t.name) == "red_white" ||
               std::string(t.name) == "red_black") {
        const std::string pattern = std::string(t.name) == "green_black" ? "UnitCreateAtExactWaypointLocation(99, 5, *"
                                                                          : "UnitCreateAtExactWaypointLocation(*, 5, *";
        const auto foes = m.AllMade(pattern, taskAt);
        ASSERT_EQ(foes.size(), std::string(t.name) == "red_black" ? 12u : 3u);
        for (std::size_t i = 0; i + 1 < foes.size(); ++i)
            EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(foes[i])), NoLine("UnitSetNPCDialogueState(*"));
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(foes.back())), HasLine("UnitSetNPCDialogueState(*, 3)"));
    } else if (std::string(t.name) == "black_black") {
        const std::uint32_t point = m.Id("WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT");
        m.b.AnswerOut("UnitGetTotalCaptainsNearWaypoint", {Value::U(point)}, 3, Value::U(1));
        m.b.AnswerOut("UnitGetTotalSoldiersNearWaypoint", {Value::U(point)}, 3, Value::U(3));
        m.b.AnswerOut("UnitGetFirstUnitNearWaypoint", {Value::U(point)}, 3, Value::U(m.Id("a captain")));
        const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id(t.stone), 51);
        EXPECT_EQ(vtest::CountMatching(calls, "UnitKill(a captain)"), 4u);
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(24, 2, -1)"));
    }
}

class MarshbornOp3ClanTrials : public ::testing::TestWithParam<Trial> {};

TEST_P(MarshbornOp3ClanTrials, RunFromTheSpiritToTheReward)
{
    const Trial& t = GetParam();
    Mission m(kNormal, t.champion);
    m.Start();
    const std::string spirit = SummonClanSpirit(m, t.champion);
    ASSERT_NE(spirit, "-1");
    // The spirit turns to its clan's point; only the red one's flag is false.
    const std::string face = t.champion == 234 ? "WP_GREEN_SPIRIT_FACE, true"
                             : t.champion == 232 ? "WP_RED_SPIRIT_FACE, false"
                                                 : "WP_BLACK_SPIRIT_FACE, true";
    EXPECT_THAT(m.CallsSince(0), HasLine("UnitFaceWaypoint(" + spirit + ", " + face + ", false)"));
    ChampionOnGround(m, t.ground, t.champion, true);
    const std::size_t talk = m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit);
    EXPECT_THAT(m.CallsOf(talk), HasLine("UnitSetNPCDialogueState(" + spirit + ", -1)"));
    // The clan's two stones become selectable and usable, flash, and wait
    // for their touch, the white one first.
    const std::string clanStone = std::string(t.stone).substr(0, std::string(t.stone).rfind('_') + 1);
    const std::string white = clanStone + "WHITE", black = clanStone + "BLACK";
    const Calls offered = m.CallsOf(m.AwaitTag(t.offerTag, talk));
    EXPECT_THAT(offered, ::testing::ElementsAreArray(vtest::LinesLike(
                             {"ObjectSetOverrideObjectIsSelectable(" + white + ", true)",
                              "ObjectSetOverrideObjectIsSelectable(" + black + ", true)",
                              "ObjectSetContextTargetable(" + white + ", true)",
                              "ObjectSetContextTargetable(" + black + ", true)",
                              "ObjectFlash(" + white + ", 0.5, 0xFFFFFFFF, 4, 1)",
                              "ObjectFlash(" + black + ", 0.5, 0xFFFFFFFF, 4, 1)",
                              "MissionObjectiveEnable(186, -1, -1, true, false)",
                              "RegisterObjectContextAction(" + white + ", 52)",
                              "RegisterObjectContextAction(" + black + ", 51)",
                              "UnitSetNPCDialogueState(" + spirit + ", 2)"})));

    const std::size_t used = m.FireOn(BSE_OBJECT_CONTEXT_ACTION, t.stone, t.action);
    // A stone touched: both go out of use, and the spirit has nothing more
    // to say until the task is done.
    EXPECT_THAT(m.CallsOf(used), ::testing::IsSupersetOf(vtest::LinesLike(
                                     {"ObjectSetOverrideObjectIsNotSelectable(" + white + ", true)",
                                      "ObjectSetContextTargetable(" + white + ", false)",
                                      "ObjectSetOverrideObjectIsNotSelectable(" + black + ", true)",
                                      "ObjectSetContextTargetable(" + black + ", false)",
                                      "UnitSetNPCDialogueState(" + spirit + ", -1)"})));
    std::size_t taskAt = used;
    if (t.taskTag != 0) {
        taskAt = m.AwaitTag(t.taskTag, used);
        EXPECT_THAT(m.CallsOf(taskAt),
                    HasLine("MissionObjectiveEnable(" + std::to_string(t.taskObjective) + ", -1, -1, true, false)"));
    }
    if (std::string(t.name) == "black_black") { // the stone is armed again for the sacrifice
        EXPECT_EQ(m.SaveBlock().at(709), 1u);
    }
    DoTask(m, t, taskAt);
    if (t.champion == 234) { // the green spirit, the task done, the champion away: its third reminder
        ChampionOnGround(m, t.ground, t.champion, false);
        EXPECT_THAT(Started(m, m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(spirit))), ElementsAre(Lines({11210})));
        ChampionOnGround(m, t.ground, t.champion, true);
    }

    // The green and red spirits name the outcome at the next talk on the
    // ground; the black one by its timer.
    std::size_t from = m.Mark();
    if (t.champion != 231)
        m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit);
    const Calls reward = m.CallsOf(m.AwaitTag(t.rewardTag, from));
    EXPECT_THAT(reward, ContainsInOrder({"UnitDelete(" + spirit + ")",
                                         "ObjectCreateAroundWaypoint(" + std::string(t.reward) +
                                             ", 0, 1, 1, 0, false)",
                                         "MissionObjectiveMarkAsComplete(186, true)"}));
    if (t.completes) {
        EXPECT_THAT(reward, HasLine("MissionObjectiveMarkAsComplete(" + std::to_string(t.completes) + ", true)"));
    } else {
        EXPECT_EQ(vtest::CountMatching(reward, "MissionObjectiveMarkAsComplete(*"), 1u);
    }
    const Bytes block = m.SaveBlock();
    const char* counters[] = {"GreenSpiritTalks", "BlackSpiritTalks", "RedSpiritFarTalks", "RedSpiritNearTalks"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(WordAt(block, 248 + 4 * i), t.talks[i]) << counters[i];
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    , MarshbornOp3ClanTrials,
    ::testing::Values(
        Trial{"green_white", 234, "WP_TRIAL_WOWEN_TRIGGER", "TRIAL_WOWEN_STONE_WHITE", 52, 6, 19, 189, 7,
              "1233, 0, WP_TRIAL_WOWEN_REWARD", 189, {3, 0, 0, 0}},
        Trial{"green_black", 234, "WP_TRIAL_WOWEN_TRIGGER", "TRIAL_WOWEN_STONE_BLACK", 51, 6, 20, 190, 8,
              "1233, 0, WP_TRIAL_WOWEN_REWARD", 190, {3, 0, 0, 0}},
        Trial{"red_white", 232, "WP_TRIAL_REDFANG_TRIGGER", "TRIAL_REDFANG_STONE_WHITE", 52, 16, 14, 188, 17,
              "1232, 0, WP_TRIAL_REDFANG_REWARD", 188, {0, 0, 0, 2}},
        Trial{"red_black", 232, "WP_TRIAL_REDFANG_TRIGGER", "TRIAL_REDFANG_STONE_BLACK", 51, 16, 15, 187, 18,
              "1232, 0, WP_TRIAL_REDFANG_REWARD", 187, {0, 0, 0, 2}},
        Trial{"black_white", 231, "WP_TRIAL_BLACKCLAW_TRIGGER", "TRIAL_BLACKCLAW_STONE_WHITE", 52, 23, 0, 0, 24,
              "1235, 0, WP_TRIAL_BLACKCLAW_REWARD", 0, {0, 1, 0, 0}},
        Trial{"black_black", 231, "WP_TRIAL_BLACKCLAW_TRIGGER", "TRIAL_BLACKCLAW_STONE_BLACK", 51, 23, 22, 191, 25,
              "1235, 0, WP_TRIAL_BLACKCLAW_REWARD", 191, {0, 1, 0, 0}}),
    [](const ::testing::TestParamInfo<Trial>& i) { return std::string(i.param.name); });

// The foes of a trial's task die with the first of their table last, or the
// last: the last death does the task whichever it is, and none before it.
struct TaskFoes {
    const char* name;
    std::uint32_t champion;
    const char* ground;
    const char* stone;
    std::uint32_t action;
    std::uint32_t offerTag;
    std::uint32_t taskTag;
    const char* made; // the calls that make the foes, in slot order
    std::size_t count;
    // Each three foes in turn: their type and the name of their places but
    // its last digit.
    const char* kinds[4];
    const char* places[4];
};

struct TaskFoesEnd {
    TaskFoes trial;
    bool firstDiesLast;
};

void PrintTo(const TaskFoesEnd& e, std::ostream* os)
{
    *os << e.trial.name << (e.firstDiesLast ? "_FirstSlotLast" : "_LastSlotLast");
}

class MarshbornOp3TaskFoes : public ::testing::TestWithParam<TaskFoesEnd> {};

TEST_P(MarshbornOp3TaskFoes, TheLastFoeDoesTheTaskWhicheverSlotItHolds)
{
    const TaskFoes& t = GetParam().trial;
    Mission m(kNormal, t.champion);
    m.Start();
    const std::string spirit = SummonClanSpirit(m, t.champion);
    ChampionOnGround(m, t.ground, t.champion, true);
    m.AwaitTag(t.offerTag, m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit));
    const std::size_t taskAt = m.AwaitTag(t.taskTag, m.FireOn(BSE_OBJECT_CONTEXT_ACTION, t.stone, t.action));
    const auto foes = m.AllMade(t.made, taskAt);
    ASSERT_EQ(foes.size(), t.count);
    // Each foe of player 5 at its own place, made (false, true).
    std::vector<std::string> made;
    for (std::size_t i = 0; i < foes.size(); ++i)
        made.push_back("UnitCreateAtExactWaypointLocation(" + std::string(t.kinds[i / 3]) + ", 5, " + foes[i] + ", " +
                       t.places[i / 3] + std::to_string(i % 3 + 1) + ", false, true)");
    EXPECT_THAT(vtest::Matching(m.CallsOf(taskAt), "UnitCreateAtExactWaypointLocation(*"),
                ::testing::ElementsAreArray(vtest::LinesLike(made)));
    vtest::ExpectLastDeathDecides(m, Ids(m, foes), GetParam().firstDiesLast ? 0 : foes.size() - 1,
                                  "UnitSetNPCDialogueState(" + spirit + ", 3)");
}

std::vector<TaskFoesEnd> TaskFoesEnds()
{
    const TaskFoes trials[] = {
        {"green_black_wasps", 234, "WP_TRIAL_WOWEN_TRIGGER", "TRIAL_WOWEN_STONE_BLACK", 51, 6, 20,
         "UnitCreateAtExactWaypointLocation(99, 5, *", 3, {"99"}, {"WP_TRIAL_WOWEN_WASP_"}},
        {"red_white_lizards", 232, "WP_TRIAL_REDFANG_TRIGGER", "TRIAL_REDFANG_STONE_WHITE", 52, 16, 14,
         "UnitCreateAtExactWaypointLocation(*, 5, *", 3, {"224"}, {"WP_TRIAL_REDFANG_LIZARD_"}},
        {"red_black_fighters", 232, "WP_TRIAL_REDFANG_TRIGGER", "TRIAL_REDFANG_STONE_BLACK", 51, 16, 15,
         "UnitCreateAtExactWaypointLocation(*, 5, *", 12, {"224", "228", "222", "220"},
         {"WP_TRIAL_REDFANG_LIZARD_", "WP_TRIAL_REDFANG_SHAMAN_", "WP_TRIAL_REDFANG_ARCHER_",
          "WP_TRIAL_REDFANG_CHAMELEON_"}},
    };
    std::vector<TaskFoesEnd> ends;
    for (const TaskFoes& t : trials)
        for (bool first : {true, false})
            ends.push_back({t, first});
    return ends;
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3TaskFoes, ::testing::ValuesIn(TaskFoesEnds()),
                         [](const ::testing::TestParamInfo<TaskFoesEnd>& i) { return ::testing::PrintToString(i.param); });

// The black clan's trial up to its armed sacrifice.
std::string ToSacrifice(Mission& m)
{
    m.Start();
    const std::string spirit = SummonClanSpirit(m, 231);
    ChampionOnGround(m, "WP_TRIAL_BLACKCLAW_TRIGGER", 231, true);
    const std::size_t talk = m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(23, talk);
    m.AwaitTag(22, m.FireOn(BSE_OBJECT_CONTEXT_ACTION, "TRIAL_BLACKCLAW_STONE_BLACK", 51));
    return spirit;
}

TEST(MarshbornOp3ClanTrial, ASacrificeWithThreeUnitsAtThePointLeavesTheStoneArmed)
{
    Mission m;
    ToSacrifice(m);
    const std::uint32_t point = m.Id("WP_BLACKCLAWS_TRIAL_SACRIFICE_POINT");
    m.b.AnswerOut("UnitGetTotalCaptainsNearWaypoint", {Value::U(point)}, 3, Value::U(1));
    m.b.AnswerOut("UnitGetTotalSoldiersNearWaypoint", {Value::U(point)}, 3, Value::U(2));
    // The touch's calls, one by one: journals/sacrifice.journal.
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("TRIAL_BLACKCLAW_STONE_BLACK"), 51);
    EXPECT_EQ(vtest::PendingFor(m.b, BSE_OBJECT_CONTEXT_ACTION, m.Id("TRIAL_BLACKCLAW_STONE_BLACK")), 1u);
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, 709), 1u); // still armed
    EXPECT_EQ(block.at(729), 0u);      // the trial not done
    // The effect at the point in its own word (713), the three reserved
    // words after it (717 to 725) untouched: a loaded game kills that effect.
    EXPECT_EQ(WordAt(block, 713), m.CreatedBy("EffectPlayWayPoint(1541, *", 3)) << "SacrificeEffect";
    for (std::size_t at : {717u, 721u, 725u})
        EXPECT_EQ(WordAt(block, at), 0u) << "reserved word at " << at;
}

TEST(MarshbornOp3ClanTrial, TheWhiteStoneOfTheBlackClanWeakensTheChampionFor300Seconds)
{
    Mission m;
    m.Start();
    const std::string spirit = SummonClanSpirit(m, 231);
    ChampionOnGround(m, "WP_TRIAL_BLACKCLAW_TRIGGER", 231, true);
    m.AwaitTag(23, m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit));
    m.b.AnswerOut("UnitGetFirstUnitOfType", {Value::U(0), Value::U(231)}, 2, Value::U(m.Id("the champion")));
    const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id("TRIAL_BLACKCLAW_STONE_WHITE"), 52);
    EXPECT_THAT(calls, ContainsInOrder({"UnitGetFirstUnitOfType(0, 231, the champion)", "UnitSetHealthExact(the champion, 1)",
                                        "RegisterCountdownGameTimer(31, 300, -1)",
                                        "UnitSetCanRegenerateHealth(the champion, false)",
                                        "RegisterCountdownGameTimer(24, 2, -1)"}));
    // The trial is done at the touch, its outcome not yet told (729, 730).
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block.at(729), 1u) << "TrialDone";
    EXPECT_EQ(block.at(730), 0u) << "TrialOutcomeTold";
    EXPECT_THAT(m.TimerCalls(31), ElementsAre("UnitGetFirstUnitOfType(0, 231, the champion)",
                                              "UnitSetCanRegenerateHealth(the champion, true)"));
}

// Talks away from the trial ground remind: the first three talks three
// lines, every later one the third again.
TEST(MarshbornOp3ClanTrial, TalksAwayFromTheGroundRepeatTheThirdReminder)
{
    Mission m;
    m.Start();
    const std::string spirit = SummonClanSpirit(m, 231);
    std::vector<std::vector<std::uint32_t>> lines;
    for (int i = 0; i < 4; ++i) {
        const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(spirit));
        for (const auto& l : Started(m, calls))
            lines.push_back(l);
    }
    EXPECT_THAT(lines, ElementsAre(Lines({11310}), Lines({11315}), Lines({11320}), Lines({11320})));
}

// A wasp killed while the white stone is the choice and the trial is not
// done: the first three wasps flee, the choice is undone, the spirit's talks
// count one again and it waits in state 3. The escaped wasps are never armed
// for a kill (and the fighters of the black stone come only with choice 2),
// so the report is called directly.
TEST(MarshbornOp3ClanTrial, AWaspKilledWhileTheWhiteStoneIsTheChoiceSendsTheWaspsFleeing)
{
    Mission m(kNormal, 234);
    m.Start();
    const std::string spirit = SummonClanSpirit(m, 234);
    m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit); // away from the ground: a reminder
    ChampionOnGround(m, "WP_TRIAL_WOWEN_TRIGGER", 234, true);
    m.AwaitTag(6, m.FireOn(BSE_DIALOGUE_WITH_NPC, spirit));
    EXPECT_EQ(WordAt(m.SaveBlock(), 248), 2u) << "GreenSpiritTalks";
    const std::size_t white = m.FireOn(BSE_OBJECT_CONTEXT_ACTION, "TRIAL_WOWEN_STONE_WHITE", 52);
    const auto wasps = m.AllMade("UnitCreateAtExactWaypointLocation(99, 4, *", white);
    ASSERT_EQ(wasps.size(), 5u);
    const auto flee = [](const std::string& wasp) {
        return "UnitMoveWaypoint(" + wasp + ", WP_TRIAL_WOWEN_WASP_FLEE, true, false, false, true)";
    };
    EXPECT_THAT(m.CallEventOutsideHost(BSE_UNIT_KILLED, m.IdOf(wasps[1])),
                ElementsAre(flee(wasps[0]), flee(wasps[1]), flee(wasps[2]), "UnitSetNPCDialogueState(" + spirit + ", 3)"));
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, at::StoneChoice), 0u) << "StoneChoice";
    EXPECT_EQ(WordAt(block, 248), 1u) << "GreenSpiritTalks";
    EXPECT_EQ(WordAt(block, 755), 0u) << "WaspsKilled";
    EXPECT_EQ(block[729], 0u) << "TrialDone";
    // The fourth and fifth wasps are not among the first three: nothing.
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_UNIT_KILLED, m.IdOf(wasps[3])).empty());
}

TEST(MarshbornOp3ClanTrial, TheMonksChampionHasNoSpiritAndAStoneReportChangesOnlyTheChoice)
{
    Mission m(kNormal, 233);
    m.Start();
    EnemyEnds(m, 2);
    EXPECT_THAT(m.Since(0), NoLine("UnitCreateAtExactWaypointLocation(5, 6, *"));
    EXPECT_THAT(m.Since(0), NoLine("CameraFollowPath(\"CP_BLACK_HEAD_SPIRIT\")"));
}

// ---- Hives, fissures and objective 205 ------------------------------------------

TEST(MarshbornOp3Hives, AHiveFallingWhileAKeeperLivesFailsObjective205Once)
{
    Mission m;
    m.Start();
    const auto keepers = WakeHiveKeepers(m);
    const char* hives[] = {"KEEPER_HIVE_2", "KEEPER_HIVE_4", "KEEPER_HIVE_3", "KEEPER_HIVE_1"};
    std::vector<Calls> falls;
    for (const char* hive : hives)
        falls.push_back(m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id(hive), 1));
    EXPECT_THAT(falls[0], ContainsInOrder({"MissionObjectiveEnable(205, -1, -1, false, false)",
                                           "MissionObjectiveMarkAsFailed(205, true)",
                                           "ObjectCreateObjectAtPosition(903, 0, *)", "BuildingDeleteBuilding(DARK_FISSURE_2)",
                                           "BuildingPlayAnimation(KEEPER_HIVE_2, 24, 1, false, false)"}));
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_THAT(falls[i], NoLine("MissionObjectiveMarkAsFailed(*"));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_THAT(falls[i], NoLine("UnitSetNPCDialogueState(*"));
    EXPECT_THAT(falls[3], HasLine("UnitSetNPCDialogueState(*, 3)"));
    // The keepers' deaths decide nothing more.
    KillHiveKeepers(m, keepers);
    EXPECT_EQ(vtest::CountMatching(m.Since(0), "MissionObjectiveMarkAs*(205, *"), 1u);
}

struct KeeperEnd {
    const char* name;
    bool hiveKilled; // what BuildingIsBuildingKilled answers when the last keeper dies
    const char* decision;
};

void PrintTo(const KeeperEnd& k, std::ostream* os)
{
    *os << k.name;
}

class MarshbornOp3HiveKeepers : public ::testing::TestWithParam<KeeperEnd> {};

TEST_P(MarshbornOp3HiveKeepers, TheLastKeeperDecidesObjective205)
{
    Mission m;
    m.Start();
    m.b.Answer("BuildingIsBuildingKilled", Value::B(GetParam().hiveKilled));
    const auto keepers = WakeHiveKeepers(m);
    for (std::size_t i = 0; i + 1 < keepers.size(); ++i)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(keepers[i])), NoLine("MissionObjective*"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(keepers.back())),
                ContainsInOrder({"MissionObjectiveEnable(205, -1, -1, false, false)", GetParam().decision}));
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3HiveKeepers,
                         ::testing::Values(KeeperEnd{"hives_standing", false, "MissionObjectiveMarkAsComplete(205, true)"},
                                           KeeperEnd{"a_hive_killed", true, "MissionObjectiveMarkAsFailed(205, true)"}),
                         [](const ::testing::TestParamInfo<KeeperEnd>& i) { return std::string(i.param.name); });

TEST(MarshbornOp3Fissures, ACollapsedFissureStandsAgain14Point45SecondsLater)
{
    Mission m;
    m.Start();
    const std::uint32_t fissure = m.Id("DARK_FISSURE_4");
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 66);
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 33);
    m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 1);
    const std::size_t from = m.Mark();
    m.Wait(14.44);
    EXPECT_THAT(m.Since(from), NoLine("BuildingSetCanBeAttacked(DARK_FISSURE_4, true)"));
    m.Wait(0.02);
    EXPECT_THAT(m.Since(from), HasLine("BuildingSetCanBeAttacked(DARK_FISSURE_4, true)"));
    EXPECT_THAT(m.Since(from), HasLine("BuildingSetHealthPct(DARK_FISSURE_4, 100)"));
    // Its ambience (the second fissure's sound waypoint) started again.
    EXPECT_THAT(m.Since(from), HasLine("SoundPlaySoundAtWaypoint(2532, WP_HIVE_SOUND_2, 1, 1, -1, false)"));
    EXPECT_TRUE(m.b.FindPending(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, fissure, 66u).has_value());
}

// ---- The flyer ------------------------------------------------------------------

// The flyers appear, the flyer reaches its post and greets the player.
std::string GreetFlyer(Mission& m)
{
    const std::size_t at = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    const std::string flyer = m.Made("UnitCreateAtExactWaypointLocation(227, 7, *", at);
    m.Fire(BSE_UNIT_IN_LOS, m.IdOf(flyer), 0);
    m.RunTimer(8);
    const Calls greeting = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET"), 20);
    EXPECT_THAT(Started(m, greeting), ElementsAre(Lines({11200, 11205, 11210, 11215, 11220, 11225})));
    // The talk report the greeting causes is swallowed.
    EXPECT_TRUE(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(flyer)).empty());
    // Greeted, the greeting's own talk no longer pending: the two bytes
    // (619, 620) differ; one talk counted, no hive fallen (611, 615).
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block[619], 1u) << "FlyerGreeted";
    EXPECT_EQ(block[620], 0u) << "FlyerTalkPending";
    EXPECT_EQ(WordAt(block, 611), 1u) << "FlyerTalks";
    EXPECT_EQ(WordAt(block, 615), 0u) << "HivesFallen";
    EXPECT_THAT(m.CallsOf(m.AwaitTag(12, at)), ElementsAre("MissionObjectiveEnable(82, -1, -1, true, false)",
                                                             "RegisterDialogueWithNPC(" + flyer + ")"));
    return flyer;
}

// The flyer greeted in a battle greets the player again in the next one in
// the same loaded plug-in.
TEST(MarshbornOp3Flyer, GreetsAgainInTheNextBattle)
{
    Mission first;
    first.Start();
    GreetFlyer(first);
    Mission second;
    second.TakePluginFrom(first);
    second.Start();
    GreetFlyer(second);
}

TEST(MarshbornOp3Flyer, TalksBeforeTheHivesFallRemindThenRewardAfter)
{
    Mission m(kEasy);
    m.Start();
    const std::string flyer = GreetFlyer(m);
    std::vector<std::vector<std::uint32_t>> lines;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = m.FireOn(BSE_DIALOGUE_WITH_NPC, flyer);
        for (const auto& l : Started(m, m.CallsOf(at)))
            lines.push_back(l);
        // Each reminder ends by arming the talk again.
        EXPECT_THAT(m.CallsOf(m.AwaitTag(13, at)), ElementsAre("RegisterDialogueWithNPC(" + flyer + ")"));
    }
    EXPECT_THAT(lines, ElementsAre(Lines({11230}), Lines({11235}), Lines({11235})));

    for (const char* hive : {"KEEPER_HIVE_2", "KEEPER_HIVE_4", "KEEPER_HIVE_3", "KEEPER_HIVE_1"})
        m.Fire(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id(hive), 1);
    const std::size_t at = m.FireOn(BSE_DIALOGUE_WITH_NPC, flyer);
    EXPECT_THAT(m.CallsOf(at), ContainsInOrder({"MissionObjectiveMarkAsComplete(82, true)",
                                                "MissionObjectiveMarkAsComplete(185, true)",
                                                "PlayerGiveGlobalExperience(0, 1000, false, -1, true)",
                                                "ResourceAddSecondaryResource(0, 500)", "DialogueStartDialogueStream(*)",
                                                "UnitSetNPCDialogueState(" + flyer + ", -1)"}));
    EXPECT_THAT(Started(m, m.CallsOf(at)), ElementsAre(Lines({11240})));
    m.AwaitTag(11, at);
    const Calls join = m.TimerCalls(28);
    EXPECT_EQ(vtest::CountMatching(join, "UnitChangePlayer(*, 0)"), 3u); // easy: three flyers
    EXPECT_THAT(join, HasLine("EnableBuildingType(32, true)"));
}

// ---- The hermit and the turtles -------------------------------------------------

std::string MeetHermit(Mission& m)
{
    const std::size_t at = m.PlayerNear("WP_BEASTKIN", 30);
    return m.Made("UnitCreateAtExactWaypointLocation(236, 4, *", at);
}

// The lines of the hermit's next talk; `at` gets the journal index of its report.
std::vector<std::vector<std::uint32_t>> TalkTo(Mission& m, const std::string& hermit, std::size_t* at = nullptr)
{
    const std::size_t i = m.FireOn(BSE_DIALOGUE_WITH_NPC, hermit);
    if (at)
        *at = i;
    return Started(m, m.CallsOf(i));
}

// The hermit comes talkable and invincible, his first state telling what
// is already done: news (3) only when both his tasks are.
struct HermitComes {
    const char* name;
    bool turtlesFreed, marshBaseDown;
    int state;
};

void PrintTo(const HermitComes& h, std::ostream* os)
{
    *os << h.name;
}

class MarshbornOp3HermitComes : public ::testing::TestWithParam<HermitComes> {};

TEST_P(MarshbornOp3HermitComes, WithTheStateOfWhatIsDone)
{
    const HermitComes& h = GetParam();
    Mission m;
    m.Start();
    if (h.turtlesFreed)
        m.Fire(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_03"));
    if (h.marshBaseDown)
        EnemyEnds(m, 2);
    const std::size_t at = m.PlayerNear("WP_BEASTKIN", 30);
    const std::string hermit = m.Made("UnitCreateAtExactWaypointLocation(236, 4, *", at);
    EXPECT_THAT(m.CallsOf(at),
                ContainsInOrder({"UnitCreateAtExactWaypointLocation(236, 4, " + hermit + ", WP_BEASTKIN_NPC, false, true)",
                                 "UnitSetNPCDialogueState(" + hermit + ", " + std::to_string(h.state) + ")",
                                 "RegisterDialogueWithNPC(" + hermit + ")", "UnitSetInvincible(" + hermit + ", true)",
                                 "RegisterPlayerNearWaypoint(0, WP_BEASTKIN_NPC, 8)"}));
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3HermitComes,
                         ::testing::Values(HermitComes{"nothing_done", false, false, 1},
                                           HermitComes{"turtles_freed", true, false, 1},
                                           HermitComes{"base_down", false, true, 1},
                                           HermitComes{"both_done", true, true, 3}),
                         [](const ::testing::TestParamInfo<HermitComes>& i) { return std::string(i.param.name); });

TEST(MarshbornOp3Hermit, HisTalksFollowTheQuestAndEndWithHisReward)
{
    Mission m;
    m.Start();
    const std::string hermit = MeetHermit(m);
    // Walking up starts the quest talk; its own talk report is swallowed.
    const std::size_t walked = m.PlayerNear("WP_BEASTKIN_NPC", 8);
    EXPECT_THAT(Started(m, m.CallsOf(walked)), ElementsAre(Lines({11200, 11205, 11210, 11211, 11212, 11213})));
    EXPECT_TRUE(TalkTo(m, hermit).empty());
    // The swallowed report cleared the pending talk; the quest stays taken.
    EXPECT_EQ(m.SaveBlock()[535], 1u) << "HermitQuestTaken";
    EXPECT_EQ(m.SaveBlock()[536], 0u) << "HermitTalkPending";
    EXPECT_THAT(m.CallsOf(m.AwaitTag(0, walked)),
                ElementsAre("MissionObjectiveEnable(182, -1, -1, true, false)",
                            "MissionObjectiveEnable(81, -1, WP_BEASTKIN_TURTLE_1_SPAWN, false, false)",
                            "MissionObjectiveEnable(183, -1, WP_MARSH_BASE, false, false)",
                            "RegisterDialogueWithNPC(" + hermit + ")"));
    EXPECT_THAT(TalkTo(m, hermit), ElementsAre(Lines({11215})));
    m.Wait(10);
    const Calls freed = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_03"));
    EXPECT_THAT(freed, ContainsInOrder({"MissionObjectiveMarkAsComplete(81, true)",
                                        "UnitSetNPCDialogueState(" + hermit + ", 3)"}));
    // The turtles freed, the marsh base standing: the two bytes (537, 538) differ.
    EXPECT_EQ(m.SaveBlock()[537], 0u) << "MarshBaseDestroyed";
    EXPECT_EQ(m.SaveBlock()[538], 1u) << "TurtlesFreed";
    EXPECT_THAT(TalkTo(m, hermit), ElementsAre(Lines({11216})));
    m.Wait(10);
    EnemyEnds(m, 2);
    // The marsh base down, no talk pending: the two bytes (536, 537) differ.
    EXPECT_EQ(m.SaveBlock()[536], 0u) << "HermitTalkPending";
    EXPECT_EQ(m.SaveBlock()[537], 1u) << "MarshBaseDestroyed";
    std::size_t last = 0;
    EXPECT_THAT(TalkTo(m, hermit, &last), ElementsAre(Lines({11220})));
    EXPECT_EQ(vtest::CountMatching(m.Since(0), "MissionObjectiveMarkAsComplete(81, *"), 1u);
    EXPECT_EQ(vtest::CountMatching(m.Since(0), "MissionObjectiveMarkAsComplete(183, *"), 1u);
    const Calls reward = m.CallsOf(m.AwaitTag(9, last));
    EXPECT_THAT(reward, ContainsInOrder({"PlayerGiveGlobalExperience(0, 1000, false, -1, true)",
                                         "MissionObjectiveMarkAsComplete(182, true)",
                                         "RegisterCountdownGameTimer(29, 15, -1)"}));
    EXPECT_THAT(m.TimerCalls(29), ElementsAre("UnitHide(" + hermit + ", true, true)", "RegisterCountdownGameTimer(30, 10, -1)"));
    EXPECT_THAT(m.TimerCalls(30), ElementsAre("UnitDelete(" + hermit + ")"));
}

TEST(MarshbornOp3Hermit, TurtlesFreedBeforeTheQuestCompleteObjective81AtTheNextTalkOnce)
{
    Mission m(kHard);
    m.Start();
    const Calls freed = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_01"));
    EXPECT_THAT(freed, NoLine("MissionObjectiveMarkAsComplete(*"));
    // On hard only the first turtle exists; the others are none.
    EXPECT_THAT(freed, ContainsInOrder({"UnitChangePlayer(Unit#17, 0)", "UnitChangePlayer(-1, 0)", "UnitChangePlayer(-1, 0)",
                                        "UnitMoveWaypoint(Unit#17, WP_BEASTKIN_TURTLE_1_TARGET, true, false, false, false)",
                                        "UnitMoveWaypoint(-1, WP_BEASTKIN_TURTLE_2_TARGET, true, false, false, false)"}));
    // The other posts find the cage down.
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_02")).empty());
    const std::string hermit = MeetHermit(m);
    std::size_t at = 0;
    EXPECT_THAT(TalkTo(m, hermit, &at), ElementsAre(Lines({11200, 11205, 11210, 11211, 11212, 11213})));
    m.AwaitTag(0, at);
    EXPECT_THAT(TalkTo(m, hermit, &at), ElementsAre(Lines({11216})));
    m.AwaitTag(10, at);
    EXPECT_THAT(TalkTo(m, hermit, &at), ElementsAre(Lines({11216})));
    EXPECT_EQ(vtest::CountMatching(m.Since(0), "MissionObjectiveMarkAsComplete(81, true)"), 1u);
}

// ---- The tunnels scene ----------------------------------------------------------

TEST(MarshbornOp3Tunnels, AnEarlyEndClosesTheSceneAtOnceAndTheAnswerNeverComes)
{
    Mission m;
    m.b.SetDefaultLineLength(2.0f); // the thralls' three lines take 6 s
    m.Start();
    const std::size_t at = m.PlayerNear("WP_TUNNELS_INTRO", 10);
    const std::size_t done = m.Fire(BSE_SOFT_CINEMATIC_DONE, 0);
    EXPECT_THAT(m.CallsOf(done), ElementsAre("RegisterCountdownGameTimer(1, 0, 4)"));
    // The 0 s close comes at the same game moment as the early end: no
    // game is saved between them, both bytes (637, 638) are set. A game
    // saved here still leaves the answer unsaid after a load.
    const Bytes early = m.SaveBlock();
    EXPECT_EQ(early[637], 1u) << "TunnelsSceneEnded";
    EXPECT_EQ(early[638], 1u) << "TunnelsSceneClosed";
    m.SaveAndLoad();
    // Timer 1 reports at once and closes the scene.
    m.Wait(0.1);
    EXPECT_THAT(m.Since(done), ContainsInOrder({"CinematicEndSoftCinematicMode()", "RegisterCountdownGameTimer(32, 7, -1)",
                                                "UnitChangePlayer(*, 5)", "UnitChangePlayer(*, 5)",
                                                "UnitChangePlayer(*, 5)"}));
    EXPECT_THAT(m.Since(done), NoLine("UnitMoveWaypoint(*"));
    // The thralls' last line still arms the answer, which then says nothing.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(1, at)), ElementsAre("RegisterCountdownGameTimer(2, 2, -1)"));
    EXPECT_TRUE(m.TimerCalls(2).empty());
    EXPECT_FALSE(m.TimerArmed(1));
    // The intro's tyrant, handed over, dies: its byte alone of the three
    // tyrants' (951 to 953).
    // Its two thralls join the player, the second one first.
    const auto introThralls = m.AllMade("UnitCreateAtExactWaypointLocation(228, 4, *", at);
    ASSERT_EQ(introThralls.size(), 2u);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.CreatedBy("UnitCreateAtExactWaypointLocation(23, 4, *", 2, at)),
                ElementsAre("UnitChangePlayer(" + introThralls[1] + ", 0)", "UnitChangePlayer(" + introThralls[0] + ", 0)"));
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block[951], 1u) << "IntroTyrantDead";
    EXPECT_EQ(block[952], 0u) << "TunnelTyrant1Dead";
    EXPECT_EQ(block[953], 0u) << "TunnelTyrant3Dead";
}

TEST(MarshbornOp3Tunnels, AThrallKilledBeforeItsMasterFailsObjective206AndOneAfterDoesNothing)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_TUNNEL_TYRANTS_TRIGGER", 10);
    const auto tyrants = m.AllMade("UnitCreateAtExactWaypointLocation(23, 5, *", at);
    const auto thralls = m.AllMade("UnitCreateAtExactWaypointLocation(228, 5, *", at);
    ASSERT_EQ(thralls.size(), 3u);
    const Calls killed = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(thralls[1]));
    EXPECT_THAT(killed, ElementsAre("MissionObjectiveEnable(206, -1, -1, false, false)",
                                    "MissionObjectiveMarkAsFailed(206, true)"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(tyrants[0])), ElementsAre("UnitChangePlayer(" + thralls[0] + ", 0)"));
    EXPECT_TRUE(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(thralls[0])).empty());
    // The third tyrant's two thralls join the player, the dead one too.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(tyrants[2])),
                ElementsAre("UnitChangePlayer(" + thralls[1] + ", 0)", "UnitChangePlayer(" + thralls[2] + ", 0)"));
}

TEST(MarshbornOp3Tunnels, TheFourthLairTyrantOpensTheTombWall)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_BEHOLDER_LAIR", 20);
    const auto tyrants = m.AllMade("UnitCreateAtExactWaypointLocation(*, 0, *, WP_BEHOLDER_LAIR_BEHOLDER_*", at);
    ASSERT_EQ(tyrants.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(tyrants[static_cast<std::size_t>(i)])).empty());
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(tyrants[3])),
                ElementsAre("SetRoadblockPassability(1, true)", "EffectKillEffect(DARROC_TOMB_WALL)",
                            "MissionObjectiveMarkAsComplete(209, true)"));
}

// ---- The monk -------------------------------------------------------------------

TEST(MarshbornOp3Monk, TheSpikeTrapPulsesUntilTheMonkIsFreed)
{
    Mission m;
    m.Start();
    const std::uint32_t trap = m.Id("Spike 3866");
    EXPECT_THAT(m.FireAndCalls(BSE_TRAP_ACTIVATION, trap),
                ElementsAre("SoundPlaySoundAtWaypoint(1138, WP_TRIAL_SILVERBLADE_MONK_SPAWN, -1, 0, -1, false)",
                            "RegisterTrapDeactivate(Spike 3866)"));
    EXPECT_THAT(m.FireAndCalls(BSE_TRAP_DEACTIVATE, trap), ElementsAre("RegisterTrapActivation(Spike 3866)"));
    m.Fire(BSE_SPELL_ACTIVATED_ON_UNIT, m.Id("NPC_OBSIDIAN_MONK"), 418);
    EXPECT_TRUE(m.FireAndCalls(BSE_TRAP_ACTIVATION, trap).empty());
    EXPECT_FALSE(m.b.FindPending(BSE_TRAP_DEACTIVATE).has_value());
}

TEST(MarshbornOp3Monk, TheSecondGuardsDeathLetsTheMonkSpeakAndEachTalkDrawsAnIdleLine)
{
    Mission m;
    m.Start();
    const std::size_t at = m.Fire(BSE_TRAP_DISARMED, m.Id("Statue - Eyebeams - Pair 2983"));
    EXPECT_THAT(m.CallsOf(at), ContainsInOrder({"ObjectPlayAnimation(MONK_WALL, 19, -1, false)",
                                                "SetRoadblockPassability(2, true)"}));
    const auto guards = m.AllMade("UnitCreate(204, 3, *", at);
    ASSERT_EQ(guards.size(), 2u);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(guards[1])), NoLine("RegisterCountdownGameTimer(*"));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(guards[0])), HasLine("RegisterCountdownGameTimer(11, 2, -1)"));
    EXPECT_THAT(Started(m, m.TimerCalls(11)), ElementsAre(Lines({11200, 11205})));

    // The mission's generator, seeded with the tick count at Setup, draws
    // each idle line.
    L_Random mine;
    mine.Seed(kTickCount);
    const std::uint32_t idle[] = {11225, 11230, 11235};
    std::set<int> drawn;
    for (int i = 0; i < 4; ++i) {
        const int slot = mine.Range(46, 48);
        drawn.insert(slot);
        const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Id("NPC_OBSIDIAN_MONK"));
        EXPECT_THAT(Started(m, calls), ElementsAre(Lines({idle[slot - 46]}))) << "talk " << i;
        EXPECT_THAT(calls, HasLine("RegisterDialogueWithNPC(NPC_OBSIDIAN_MONK)"));
    }
    // The talks reach both ends of the range, so a narrower one shows.
    EXPECT_THAT(drawn, ::testing::Contains(46));
    EXPECT_THAT(drawn, ::testing::Contains(48));
}

TEST(MarshbornOp3Monk, AMonkDeadBeforeHisTimeStaysSilent)
{
    Mission m;
    m.Start();
    const std::size_t at = m.Fire(BSE_TRAP_DISARMED, m.Id("Statue - Eyebeams - Pair 2983"));
    const auto guards = m.AllMade("UnitCreate(204, 3, *", at);
    m.FireOn(BSE_UNIT_KILLED, guards[0]);
    m.FireOn(BSE_UNIT_KILLED, guards[1]);
    // His remains lie where he stood, and he has no talk left.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("NPC_OBSIDIAN_MONK")),
                ElementsAre(vtest::Line("ObjectCreateObject(1102, 0, *, WP_TRIAL_SILVERBLADE_MONK_SPAWN, 0)"),
                            "UnitSetNPCDialogueState(NPC_OBSIDIAN_MONK, -1)"));
    EXPECT_THAT(m.TimerCalls(11), ElementsAre("UnitIsUnitAlive(NPC_OBSIDIAN_MONK)"));
}

struct Treasure {
    std::uint32_t champion, object;
};

void PrintTo(const Treasure& t, std::ostream* os)
{
    *os << "champion " << t.champion;
}

class MarshbornOp3MonkTreasure : public ::testing::TestWithParam<Treasure> {};

TEST_P(MarshbornOp3MonkTreasure, DependsOnTheChampion)
{
    Mission m(kNormal, GetParam().champion);
    m.Start();
    const Calls calls = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("TRIAL_SILVERBLADE_CHEST"), 417);
    EXPECT_THAT(calls, ContainsInOrder({"ObjectPlayAnimation(TRIAL_SILVERBLADE_CHEST, 0, -1, false)",
                                        "ObjectCreateObject(" + std::to_string(GetParam().object) +
                                            ", 0, *, WP_MONK_TREASURE, 0)",
                                        "MissionObjectiveMarkAsComplete(180, true)",
                                        "MissionObjectiveEnable(115, -1, -1, true, false)",
                                        "MissionObjectiveMarkAsComplete(115, true)"}));
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3MonkTreasure,
                         ::testing::Values(Treasure{233, 1234}, Treasure{231, 796}, Treasure{234, 796}),
                         [](const ::testing::TestParamInfo<Treasure>& i) {
                             return "champion" + std::to_string(i.param.champion);
                         });

TEST(MarshbornOp3Monk, TheDoctrinesEnableObjective179AndTheItemCompletesIt)
{
    Mission m;
    m.Start();
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("Resource Item - Obsidian Doctrine - Enemies 0")).empty());
    // One doctrine gone: its byte alone (908 enemies, 909 training).
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(block[908], 1u) << "DoctrineEnemiesGone";
    EXPECT_EQ(block[909], 0u) << "DoctrineTrainingGone";
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("Resource Item - Obsidian Doctrine - Training 0")),
                ElementsAre("MissionObjectiveEnable(179, -1, -1, true, false)"));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 115, kNone),
                ElementsAre("MissionObjectiveEnable(179, -1, -1, true, false)", "MissionObjectiveMarkAsComplete(179, true)",
                            "MissionObjectiveEnable(180, -1, -1, true, false)"));

    // The other order: the training doctrine alone enables nothing.
    Mission other;
    other.Start();
    EXPECT_TRUE(other.FireAndCalls(BSE_OBJECT_DESTROYED, other.Id("Resource Item - Obsidian Doctrine - Training 0")).empty());
    EXPECT_THAT(other.FireAndCalls(BSE_OBJECT_DESTROYED, other.Id("Resource Item - Obsidian Doctrine - Enemies 0")),
                ElementsAre("MissionObjectiveEnable(179, -1, -1, true, false)"));
}

// ---- The war party, the bases, the statues and the tomb ------------------------

TEST(MarshbornOp3Dispatch, AWarPartyOfTwoToFourSquadsComesUntilTheCliffBaseFalls)
{
    Mission m;
    m.Start();
    L_Random mine;
    mine.Seed(kTickCount);
    std::set<int> sizes;
    for (int party = 0; party < 3; ++party) {
        const Calls calls = m.TimerCalls(33);
        const int n = mine.Range(2, 4);
        sizes.insert(n);
        EXPECT_EQ(vtest::CountMatching(calls, "UnitCreate(208, 1, *, WP_CLIFF_BASE, false, true)"), static_cast<std::size_t>(n));
        EXPECT_EQ(vtest::CountMatching(calls, "UnitFillOutSquad(*"), static_cast<std::size_t>(n));
        EXPECT_EQ(vtest::CountMatching(calls, "UnitGuardWaypoint(*, WP_INTRO_CHAMPION_SPAWN, false, false)"),
                  static_cast<std::size_t>(n));
        EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(33, 300, -1)");
    }
    // The parties reach both ends of the range, so a narrower one shows.
    EXPECT_THAT(sizes, ::testing::Contains(2));
    EXPECT_THAT(sizes, ::testing::Contains(4));
    EnemyEnds(m, 1);
    EXPECT_TRUE(m.TimerCalls(33).empty());
    EXPECT_FALSE(m.TimerArmed(33));
}

TEST(MarshbornOp3Dispatch, EachCliffBaseRegistrationGivesItsBonus)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_CLIFF_BASE", 30);
    m.PlayerNear("WP_CLIFF_BASE", 24);
    m.PlayerNear("WP_MARSH_BASE", 30);
    EXPECT_THAT(m.Since(from), ElementsAre("ResourceAddZerths(1, 300)", "ResourceAddSecondaryResource(1, 300)",
                                           "ResourceAddZerths(1, 300)", "ResourceAddSecondaryResource(1, 300)",
                                           "ResourceAddZerths(2, 300)", "ResourceAddSecondaryResource(2, 300)"));
}

TEST(MarshbornOp3Dispatch, ASeenFlyerWalksToItsPostOnlyForPlayer0)
{
    Mission m;
    m.Start();
    const std::size_t at = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    const std::string flyer = m.Made("UnitCreateAtExactWaypointLocation(227, 7, *", at);
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_IN_LOS, m.IdOf(flyer), 0), ElementsAre("RegisterCountdownGameTimer(8, 1.5, -1)"));
}

// Raising the statues in any order: the entrance's animation counts the
// others already raised, its ambience starts once, and the third opens the
// tomb and completes objective 39.
struct Order {
    const char* name;
    std::uint32_t players[3];
};

void PrintTo(const Order& o, std::ostream* os)
{
    *os << o.name;
}

class MarshbornOp3Statues : public ::testing::TestWithParam<Order> {};

TEST_P(MarshbornOp3Statues, TheThirdOpensTheTomb)
{
    Mission m(kNormal, 137);
    m.Start();
    KillHiveKeepers(m, WakeHiveKeepers(m));
    for (int i = 0; i < 3; ++i) {
        const std::size_t from = m.Mark();
        EnemyEnds(m, GetParam().players[i]);
        const Calls calls = m.Since(from);
        EXPECT_THAT(calls, HasLine("ObjectPlayAnimation(DARROC_TOMB_ENTRANCE, 0, " + std::to_string(i) + ", true)"));
        if (i < 2) {
            EXPECT_THAT(calls, NoLine("ObjectConnectJumpLinks(*"));
            EXPECT_THAT(calls, NoLine("MissionObjectiveMarkAsComplete(39, *"));
        } else {
            EXPECT_THAT(calls, ContainsInOrder({"ObjectConnectJumpLinks(DARROC_TOMB_ENTRANCE, DARROCS_TOMB_UNDERGROUND)",
                                                "MissionObjectiveEnable(181, -1, -1, true, false)",
                                                "MissionObjectiveMarkAsComplete(39, true)"}));
        }
    }
    EXPECT_EQ(vtest::CountMatching(m.Since(0), "SoundPlaySoundAtWaypoint(2095, WP_VORM_ENTRANCE_AMBIENT, *"), 1u);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3Statues,
                         ::testing::Values(Order{"red_green_black", {3, 1, 2}}, Order{"black_red_green", {2, 3, 1}},
                                           Order{"green_black_red", {1, 2, 3}}),
                         [](const ::testing::TestParamInfo<Order>& i) { return std::string(i.param.name); });

// Near the faerie ring's south-west half and the tomb entrance the player
// gets a hint each; the ring's vines destroyed join its two halves.
TEST(MarshbornOp3FaerieRing, ItsHalfAndTheTombEntranceGiveHintsAndItsVinesJoinIt)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_OBJECT, 0, m.Id("FAERIE_RING_SW"), 10), ElementsAre("AddHint(87)"));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_OBJECT, 0, m.Id("DARROC_TOMB_ENTRANCE"), 15), ElementsAre("AddHint(84)"));
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("FAERIE_RING_NE_VINES")),
                ElementsAre("ObjectConnectJumpLinks(FAERIE_RING_SW, FAERIE_RING_NE)",
                            "ObjectPlayAnimation(FAERIE_RING_SW, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(654, Faerie_Ring_Ambient_1, 0.6, 1, -1, false)",
                            "ObjectPlayAnimation(FAERIE_RING_NE, 0, -1, false)",
                            "DecalKillDecal(Faerie Ring Vines Tainted 2)", "DecalKillDecal(Faerie Ring Vines Tainted 0)",
                            "ObjectKillObject(Heart Root - Head 0, true)",
                            "SoundPlaySoundAtWaypoint(559, Faerie_Ring_Ambient_1, 0.4, 1, -1, false)",
                            "SoundPlaySoundAtWaypoint(559, Faerie_Ring_Ambient_2, 0.4, 1, -1, false)"));
}

TEST(MarshbornOp3Dispatch, ReachingTheTombWinsOnceAndTheLossEndsTheBattle)
{
    Mission won;
    won.Start();
    const Calls calls = won.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, won.Id("WP_DARROC_TOMB"), 5);
    EXPECT_EQ(calls.front(), "MissionObjectiveMarkAsComplete(181, true)");
    EXPECT_THAT(calls, ContainsInOrder({"CinematicFadeOutBeforeCinematic(1)", "CinematicFadeInAfterCinematicWithoutWait(0, true)",
                                        "EndGame(true, 34)"}));
    won.ExpectNoAnomalies();

    // Reports after the end (the game sends none: called directly) do nothing.
    EXPECT_TRUE(won.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0).empty());
    EXPECT_TRUE(won.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, won.Id("WP_DARROC_TOMB"), 5).empty());
    EXPECT_EQ(won.CountCalls("EndGame(*"), 1u);

    Mission lost;
    lost.Start();
    EXPECT_THAT(lost.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), ElementsAre("EndGame(false, -1)"));
    EXPECT_TRUE(lost.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, lost.Id("WP_DARROC_TOMB"), 5).empty());
    EXPECT_EQ(lost.CountCalls("EndGame(*"), 1u);
    lost.ExpectNoAnomalies();
}

// The mission arms its approaches, sights and object approaches for player 0
// only; the rows for other players are called directly. Only the hermit's
// own place and the flyer's post answer any player.
TEST(MarshbornOp3Dispatch, OtherPlayersReachOnlyTheHermitAndTheFlyersPost)
{
    Mission m;
    m.Start();
    const std::vector<vhost::Registration> near = vtest::PendingOf(m.b, BSE_PLAYER_NEAR_WAYPOINT);
    ASSERT_GT(near.size(), 10u);
    for (const vhost::Registration& r : near)
        for (std::uint32_t player : {1u, 2u})
            EXPECT_TRUE(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, r.a[1], r.a[2]).empty())
                << m.Name(r.a[1]) << " for player " << player;
    for (const char* object : {"FAERIE_RING_SW", "DARROC_TOMB_ENTRANCE"})
        EXPECT_TRUE(m.CallEventOutsideHost(BSE_PLAYER_NEAR_OBJECT, 1, m.Id(object), 10).empty()) << object;

    const std::size_t at = m.PlayerNear("WP_BEASTKIN", 30);
    const std::string hermit = m.Made("UnitCreateAtExactWaypointLocation(236, 4, *", at);
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 1, m.Id("WP_BEASTKIN_NPC"), 8),
                ElementsAre("RegisterDialogueLine(0)", vtest::Line("DialogueStartDialogueStream(*)"),
                            "UnitSetNPCDialogueState(" + hermit + ", 2)"));

    const std::size_t altar = m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    const std::string flyer = m.Made("UnitCreateAtExactWaypointLocation(227, 7, *", altar);
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_UNIT_IN_LOS, m.IdOf(flyer), 1).empty()) << "seen by another player";
    m.Fire(BSE_UNIT_IN_LOS, m.IdOf(flyer), 0);
    m.RunTimer(8);
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 2, m.Id("WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET"), 20),
                ElementsAre(vtest::Line("DialogueStartDialogueStream(*)"), "UnitSetNPCDialogueState(" + flyer + ", 2)"));
}

// A fissure's step timer whose cookie names no fissure (the game never
// sends one: called directly) does nothing.
TEST(MarshbornOp3Dispatch, AFissureTimerForNoFissureDoesNothing)
{
    Mission m;
    m.Start();
    // The ten step timers of a fissure's cycle.
    for (std::uint32_t timer : {21u, 22u, 23u, 13u, 19u, 14u, 18u, 15u, 17u, 16u})
        for (std::uint32_t cookie : {0u, 7u, kNone, m.Id("KEEPER_HIVE_1")})
            EXPECT_TRUE(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0, cookie).empty())
                << "timer " << timer << ", cookie " << cookie;
}

} // namespace
} // namespace m3

namespace m3 {
namespace {

using Nodes = std::vector<std::uint32_t>;

// The streams made by the calls matching `pattern` from journal index
// `from` on: each one's lines and tags, in the order they were made.
struct Made {
    std::vector<Nodes> lines, tags;
};

Made StreamsMade(Mission& m, std::size_t from)
{
    Made out;
    for (const std::string& line : vtest::Matching(m.Since(from), "DialogueCreate*Stream(*")) {
        const std::string stream = vtest::ArgOf(line, line.rfind("DialogueCreateMonologueStream", 0) == 0 ? 1 : 0);
        out.lines.push_back(m.StreamLines(stream));
        out.tags.push_back(m.StreamTags(stream));
    }
    return out;
}

constexpr std::uint32_t N = kNone;

TEST(MarshbornOp3Streams, TheGreenSpiritsStreamsCarryTheirTagsOnTheirLastNodes)
{
    Mission m(kNormal, 234);
    m.Start();
    const std::size_t from = m.Mark();
    EnemyEnds(m, 1);
    const Made s = StreamsMade(m, from);
    // Slots 16, 17, 18, 19, 20, 22, 21, 24, 23 in the order they are built.
    EXPECT_THAT(s.lines, ElementsAre(Nodes{11200}, Nodes{11205}, Nodes{11210}, Nodes{11215, 11220, 11225, 11230, 11235},
                                     Nodes{11225, 11230, 11235}, Nodes{11236}, Nodes{11237}, Nodes{11240}, Nodes{11245}));
    EXPECT_THAT(s.tags, ElementsAre(Nodes{N}, Nodes{N}, Nodes{N}, Nodes{N, N, N, N, 6}, Nodes{6, 6, 6}, Nodes{20},
                                    Nodes{19}, Nodes{8}, Nodes{7}));
}

TEST(MarshbornOp3Streams, TheHermitsFlyersAndMonksStreams)
{
    Mission m;
    const std::size_t setup = m.Mark();
    m.Start();
    const Made monk = StreamsMade(m, setup);
    EXPECT_THAT(monk.lines, ElementsAre(Nodes{11200, 11205}, Nodes{11225}, Nodes{11230}, Nodes{11235}));
    EXPECT_THAT(monk.tags, ElementsAre(Nodes{N, N}, Nodes{N}, Nodes{N}, Nodes{N}));

    std::size_t from = m.Mark();
    MeetHermit(m);
    const Made hermit = StreamsMade(m, from);
    // Slots 0, 2, 3, 1, 4.
    EXPECT_THAT(hermit.lines, ElementsAre(Nodes{11200, 11205, 11210, 11211, 11212, 11213}, Nodes{11218}, Nodes{11216},
                                          Nodes{11215}, Nodes{11220}));
    EXPECT_THAT(hermit.tags, ElementsAre(Nodes{N, N, N, N, N, 0}, Nodes{10}, Nodes{10}, Nodes{10}, Nodes{9}));

    from = m.Mark();
    m.PlayerNear("WP_ELEMENTAL_ALTAR", 40);
    const Made flyer = StreamsMade(m, from);
    // Slots 11, 12, 13, 15.
    EXPECT_THAT(flyer.lines, ElementsAre(Nodes{11200, 11205, 11210, 11215, 11220, 11225}, Nodes{11230}, Nodes{11235},
                                         Nodes{11240}));
    EXPECT_THAT(flyer.tags, ElementsAre(Nodes{N, N, N, N, N, 12}, Nodes{13}, Nodes{13}, Nodes{11}));
    EXPECT_THAT(vtest::Matching(m.Since(from), "DialogueCreate*"),
                ElementsAre(vtest::Line("DialogueCreateMonologueStream(true, *, false, true, false)"),
                            vtest::Line("DialogueCreateMonologueStream(true, *, false, false, false)"),
                            vtest::Line("DialogueCreateMonologueStream(true, *, false, false, false)"),
                            vtest::Line("DialogueCreateMonologueStream(true, *, false, false, false)")));
}

} // namespace
} // namespace m3

namespace m3 {
namespace {

// Each hive belongs to the fissure of its slot: when it falls, the rubble
// goes where Setup found that fissure (position, layer, angle), its two
// ambience sounds stop and the fissure is removed.
TEST(MarshbornOp3Hives, AFallenHiveLeavesRubbleWhereItsFissureStood)
{
    Mission m;
    const std::uint32_t fissure = m.Id("DARK_FISSURE_4"); // slot 2, with KEEPER_HIVE_4
    m.b.AnswerOut("BuildingGetPosition", {Value::U(fissure)}, 1, Value::V(120.5f, 64.0f, 3.25f));
    m.b.AnswerOut("BuildingGetPosition", {Value::U(fissure)}, 2, Value::I(1));
    m.b.AnswerOut("BuildingGetRotationAngle", {Value::U(fissure)}, 1, Value::F(1.5f));
    m.b.AnswerFor("SoundPlaySoundAtWaypoint", {Value::U(2532), Value::U(m.Id("WP_HIVE_SOUND_2"))}, Value::U(m.Id("hum 2")));
    m.b.AnswerFor("SoundPlaySoundAtWaypoint", {Value::U(2532), Value::U(m.Id("WP_HIVE_SOUND_6"))}, Value::U(m.Id("hum 6")));
    m.Start();
    // Slot 2's layer and angle (float bits) in their own words of the
    // block: FissureLayers from 387, FissureAngles from 403.
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, 387 + 4), 1u) << "FissureLayers[2]";
    EXPECT_EQ(WordAt(block, 403 + 4), 0x3FC00000u) << "FissureAngles[2], 1.5";
    // Its position: x, y and z as float bits in the second 16 bytes from 323.
    EXPECT_EQ(WordAt(block, 323 + 16), vtest::FloatBits(120.5f)) << "FissurePositions[2].x";
    EXPECT_EQ(WordAt(block, 323 + 20), vtest::FloatBits(64.0f)) << "FissurePositions[2].y";
    EXPECT_EQ(WordAt(block, 323 + 24), vtest::FloatBits(3.25f)) << "FissurePositions[2].z";
    m.SaveAndLoad(); // the position, layer, angle and sounds come through a saved game
    const Calls calls = m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("KEEPER_HIVE_4"), 1);
    EXPECT_THAT(calls, ContainsInOrder({"ObjectCreateObjectAtPosition(903, 0, 1, 120.5, 64, 3.25, 1.5)",
                                        "SoundStopSound(hum 2, 1)", "SoundStopSound(hum 6, 1)",
                                        "BuildingDeleteBuilding(DARK_FISSURE_4)",
                                        "BuildingSetCanBeAttacked(KEEPER_HIVE_4, false)",
                                        "BuildingSetCanAttackOverride(KEEPER_HIVE_4, false)"}));
}

} // namespace
} // namespace m3

namespace m3 {
namespace {

// A report that picks its sub-plot by an ID, sent for another ID the
// mission watches with the same report, leaves that sub-plot alone: one row
// per branch of the dispatcher, each in a fresh battle.
struct OtherIdCase {
    const char* name; // the branch, then the reports that must not reach it
    std::function<void(Mission&)> check;
    std::uint32_t champion = 231;
};

void PrintTo(const OtherIdCase& c, std::ostream* os)
{
    *os << c.name;
}

// The four who can be talked to at once: the green clan's spirit, the
// hermit, the greeted flyer and the monk whose guards are dead.
struct Talkers {
    std::string spirit, hermit, flyer;
    const std::string monk = "NPC_OBSIDIAN_MONK";
};

Talkers AllTalking(Mission& m)
{
    Talkers t;
    EnemyEnds(m, 1);
    t.spirit = Spirit(m);
    t.hermit = MeetHermit(m);
    t.flyer = GreetFlyer(m);
    const std::size_t at = m.Fire(BSE_TRAP_DISARMED, m.Id("Statue - Eyebeams - Pair 2983"));
    for (const std::string& guard : m.AllMade("UnitCreate(204, 3, *", at))
        m.FireOn(BSE_UNIT_KILLED, guard);
    m.RunTimer(11);
    return t;
}

// The calls of talks with each of `npcs`, one after the other.
Calls TalkWith(Mission& m, const std::vector<std::string>& npcs)
{
    const std::size_t from = m.Mark();
    for (const std::string& npc : npcs)
        m.FireOn(BSE_DIALOGUE_WITH_NPC, npc);
    return m.Since(from);
}

// The monk's guards, made when the eyebeam trap is disarmed.
std::vector<std::string> MonkGuards(Mission& m)
{
    const std::size_t at = m.Fire(BSE_TRAP_DISARMED, m.Id("Statue - Eyebeams - Pair 2983"));
    return m.AllMade("UnitCreate(204, 3, *", at);
}

class MarshbornOp3OtherId : public ::testing::TestWithParam<OtherIdCase> {};

TEST_P(MarshbornOp3OtherId, LeavesTheSubPlotAlone)
{
    Mission m(kNormal, GetParam().champion);
    m.Start();
    GetParam().check(m);
}

const OtherIdCase kOtherIds[] = {
    {"FaerieRingByTurtlePost",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_01"));
         EXPECT_THAT(calls, HasLine("SetRoadblockPassability(3, true)"));
         EXPECT_THAT(calls, NoLine("ObjectConnectJumpLinks(*"));
         EXPECT_THAT(calls, NoLine("DecalKillDecal(*"));
     }},
    {"TurtleCageByVines",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("FAERIE_RING_NE_VINES"));
         EXPECT_THAT(calls, NoLine("ObjectKillObject(TURTLE_*"));
         EXPECT_THAT(calls, NoLine("SetRoadblockPassability(*"));
         const Bytes block = m.SaveBlock();
         EXPECT_EQ(block[538], 0u) << "TurtlesFreed";
         EXPECT_EQ(WordAt(block, 583), 0u) << "TurtleWallsDown";
     }},
    {"DoctrinesByVinesAndTurtlePost",
     [](Mission& m) {
         m.Fire(BSE_OBJECT_DESTROYED, m.Id("FAERIE_RING_NE_VINES"));
         m.Fire(BSE_OBJECT_DESTROYED, m.Id("TURTLE_POST_01"));
         const Bytes block = m.SaveBlock();
         EXPECT_EQ(block[908], 0u) << "DoctrineEnemiesGone";
         EXPECT_EQ(block[909], 0u) << "DoctrineTrainingGone";
         EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("Resource Item - Obsidian Doctrine - Training 0")),
                     ::testing::IsEmpty());
     }},
    {"FissureCycleByHiveFalling",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("KEEPER_HIVE_2"), 1);
         EXPECT_THAT(calls, HasLine("BuildingDeleteBuilding(DARK_FISSURE_2)"));
         EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(*"));
         EXPECT_THAT(calls, NoLine("BuildingPlayAnimation(KEEPER_HIVE_2, 46, *"));
     }},
    {"HiveFallsByFissureWorn",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("DARK_FISSURE_2"), 66);
         EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(21, 0.4, DARK_FISSURE_2)"));
         EXPECT_THAT(calls, NoLine("ObjectCreateObjectAtPosition(*"));
         EXPECT_THAT(calls, NoLine("BuildingDeleteBuilding(*"));
         EXPECT_THAT(calls, NoLine("SoundStopSound(*"));
         EXPECT_EQ(WordAt(m.SaveBlock(), 615), 0u) << "HivesFallen";
     }},
    {"HermitByOtherTalks",
     [](Mission& m) {
         const Talkers t = AllTalking(m);
         EXPECT_THAT(TalkWith(m, {t.flyer, t.spirit, t.monk}), NoLine("RegisterDialogueLine(0)"));
         const Bytes block = m.SaveBlock();
         EXPECT_EQ(block[535], 0u) << "HermitQuestTaken";
         EXPECT_EQ(block[536], 0u) << "HermitTalkPending";
     },
     234},
    {"FlyerByOtherTalks",
     [](Mission& m) {
         const Talkers t = AllTalking(m);
         EXPECT_THAT(TalkWith(m, {t.hermit, t.spirit, t.monk}), NoLine("RegisterDialogueLine(13)"));
         EXPECT_EQ(WordAt(m.SaveBlock(), 611), 1u) << "FlyerTalks: the greeting's alone";
     },
     234},
    {"SpiritByOtherTalks",
     [](Mission& m) {
         const Talkers t = AllTalking(m);
         EXPECT_THAT(TalkWith(m, {t.hermit, t.flyer, t.monk}), NoLine("UnitGetFirstUnitOfTypeNearWaypoint(*"));
         EXPECT_EQ(WordAt(m.SaveBlock(), 248), 0u) << "GreenSpiritTalks";
     },
     234},
    {"MonkByOtherTalks",
     [](Mission& m) {
         const Talkers t = AllTalking(m);
         EXPECT_THAT(TalkWith(m, {t.hermit, t.flyer, t.spirit}),
                     NoLine("RegisterDialogueWithNPC(NPC_OBSIDIAN_MONK)"));
     },
     234},
    {"HiveKeepersByMonkGuard",
     [](Mission& m) {
         KillHiveKeepers(m, WakeHiveKeepers(m)); // objective 205 won
         EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(MonkGuards(m)[0])), NoLine("MissionObjective*(205, *"));
     }},
    {"MonkGuardsByHiveKeeper",
     [](Mission& m) {
         const auto keepers = WakeHiveKeepers(m);
         for (const std::string& guard : MonkGuards(m))
             m.FireOn(BSE_UNIT_KILLED, guard);
         m.RunTimer(11); // the monk has spoken
         EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(keepers[0])), NoLine("RegisterCountdownGameTimer(*"));
         EXPECT_FALSE(m.TimerArmed(11));
     }},
    {"MonkKilledByGuard",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(MonkGuards(m)[0]));
         EXPECT_THAT(calls, NoLine("ObjectCreateObject(1102, *"));
         EXPECT_THAT(calls, NoLine("UnitSetNPCDialogueState(NPC_OBSIDIAN_MONK, *"));
     }},
};

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3OtherId, ::testing::ValuesIn(kOtherIds),
                         [](const ::testing::TestParamInfo<OtherIdCase>& i) { return std::string(i.param.name); });

// ---- Groups decided by their last death, slot by slot -----------------------------

// A group of watched units made in slot order, and the call its last death
// makes.
struct DiesLastGroup {
    const char* name;
    std::vector<std::string> (*reach)(Mission&);
    const char* outcome;
};

struct DiesLastEnd {
    DiesLastGroup group;
    bool firstDiesLast;
};

void PrintTo(const DiesLastEnd& e, std::ostream* os)
{
    *os << e.group.name << (e.firstDiesLast ? "_FirstSlotLast" : "_LastSlotLast");
}

std::vector<std::string> LairTyrants(Mission& m)
{
    const std::size_t at = m.PlayerNear("WP_BEHOLDER_LAIR", 20);
    return m.AllMade("UnitCreateAtExactWaypointLocation(*, 0, *, WP_BEHOLDER_LAIR_BEHOLDER_*", at);
}

class MarshbornOp3DiesLast : public ::testing::TestWithParam<DiesLastEnd> {};

TEST_P(MarshbornOp3DiesLast, TheGroupsLastDeathDecidesWhicheverEndItIs)
{
    const DiesLastGroup& g = GetParam().group;
    Mission m;
    m.Start();
    const std::vector<std::string> units = g.reach(m);
    ASSERT_GE(units.size(), 2u);
    vtest::ExpectLastDeathDecides(m, Ids(m, units), GetParam().firstDiesLast ? 0 : units.size() - 1, g.outcome);
}

std::vector<DiesLastEnd> DiesLastEnds()
{
    const DiesLastGroup groups[] = {
        {"HiveKeepersWinObjective205", WakeHiveKeepers, "MissionObjectiveMarkAsComplete(205, true)"},
        {"LairTyrantsOpenTheTombWall", LairTyrants, "MissionObjectiveMarkAsComplete(209, true)"},
        {"MonkGuardsLetTheMonkSpeak", MonkGuards, "RegisterCountdownGameTimer(11, 2, -1)"},
    };
    std::vector<DiesLastEnd> ends;
    for (const DiesLastGroup& g : groups)
        for (bool first : {true, false})
            ends.push_back({g, first});
    return ends;
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3DiesLast, ::testing::ValuesIn(DiesLastEnds()),
                         [](const ::testing::TestParamInfo<DiesLastEnd>& i) { return ::testing::PrintToString(i.param); });

// One hive fallen, in the first slot of the four or the last, when the last
// keeper dies: objective 205 fails.
class MarshbornOp3FallenHive : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp3FallenHive, FailsObjective205WhicheverSlotItHolds)
{
    Mission m;
    m.Start();
    const std::uint32_t hive = WordAt(m.SaveBlock(), 307 + 4 * GetParam()); // KeeperHives
    m.b.AnswerFor("BuildingIsBuildingKilled", {Value::U(hive)}, Value::B(true));
    const auto keepers = WakeHiveKeepers(m);
    for (std::size_t i = 0; i + 1 < keepers.size(); ++i)
        m.FireOn(BSE_UNIT_KILLED, keepers[i]);
    const Calls last = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(keepers.back()));
    EXPECT_THAT(last, HasLine("MissionObjectiveMarkAsFailed(205, true)"));
    EXPECT_THAT(last, NoLine("MissionObjectiveMarkAsComplete(205, *"));
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp3FallenHive, ::testing::Values(0u, 3u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& i) { return "Slot" + std::to_string(i.param); });

} // namespace
} // namespace m3
