// Marshborn_Op_5: the genie, the hint objects, the gate lore, the
// portcullis, the golems, the nomads' objectives, the war parties, and the
// reports that change nothing.
#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "Platform.h"
#include "Story.h"

#include <functional>
#include <ostream>
#include <set>
#include <string>

using namespace m5;
using vhost::Value;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// ---- First match in OnPlayerNearWaypoint ------------------------------------

TEST(MarshbornOp5Waypoints, TwiceArmedWaypointsTakeTheFirstBranchThenTheSecond)
{
    // Both WP_GENIE reports name the same waypoint; only the distance differs (30, then 10). Which
    // branch runs depends on the mission's first match, so the first report must create the genie
    // and the second must greet it without creating anything.
    Mission m;
    m.Start();
    // The genie: placed on the first report, greeted on the second.
    const Calls first = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_GENIE"), 30);
    EXPECT_THAT(first, ContainsInOrder({"UnitCreateAtExactWaypointLocation(45, 5, *, WP_GENIE, false, true)",
                                        "RegisterDialogueLine(1)"}));
    const std::uint32_t genie = m.CreatedBy("UnitCreateAtExactWaypointLocation(45, 5, *", 2);
    const Calls second = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_GENIE"), 10);
    EXPECT_THAT(second, ContainsInOrder({"RegisterDialogueWithNPC(" + m.Name(genie) + ")", "RegisterDialogueLine(4)",
                                         "DialogueStartDialogueStream(*",
                                         "UnitSetNPCDialogueState(" + m.Name(genie) + ", 2)"}));
    // One talk trigger: a talk is answered once.
    EXPECT_EQ(m.b.PendingCount(BSE_DIALOGUE_WITH_NPC), 1u);
    // The mark isolates the talk's calls. Exactly one started stream shows the greeting armed one
    // talk trigger, and that talk is answered by a single stream.
    const std::size_t talk = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, genie);
    EXPECT_THAT(Mission::StartedStreams(m.CallsSince(talk)), testing::SizeIs(1));
    // This is checked on the second report's calls: a second run of the creation branch would
    // place another genie.
    EXPECT_THAT(second, NoLine("UnitCreate*"));
    // The nomads: placed, then the leader talks.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_NOMAD_1"), 15),
                HasLine("UnitCreateAtExactWaypointLocation(105, 7, *, WP_NOMAD_1, true, true)"));
    // The nomads follow the same pattern. Distance 15 creates the leader at WP_NOMAD_1, and 30
    // turns it to the nearest player unit before its stream starts.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_NOMAD_1"), 30),
                ContainsInOrder({"UnitFaceNearestPlayerUnit(*, 0, true, false)", "DialogueStartDialogueStream(*"}));
}

// ---- The genie ---------------------------------------------------------------

TEST(MarshbornOp5Genie, FreedTransformedSpeaksTurnsHostileAndGivesExperience)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_GENIE", 30);
    const std::uint32_t genie = m.CreatedBy("UnitCreateAtExactWaypointLocation(45, 5, *", 2);
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_GENIE", 10);
    m.AwaitTag(1, from);
    // Timer 31 is armed by the time tag 1 has been reached, with a 2-second delay; running it adds
    // hint 130.
    EXPECT_DOUBLE_EQ(m.TimerDelay(31), 2.0);
    EXPECT_THAT(m.TimerCalls(31), HasLine("AddHint(130)"));
    // Spell 170 on the genie starts animation 20 and registers its completion under 30, the value
    // the next report carries. It then sets the genie's dialogue state to 0.
    const Calls cast = m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_UNIT, genie, 170);
    EXPECT_THAT(cast, ContainsInOrder({"UnitPlayAnimation(" + m.Name(genie) + ", 20, -1, false)",
                                       "RegisterAnimationComplete(" + m.Name(genie) + ", 30)",
                                       "UnitSetNPCDialogueState(" + m.Name(genie) + ", 0)"}));
    const std::size_t transformed = m.Mark();
    // Completion 30 swaps the genie for a scaled creature of type 273. The position is read before
    // the delete, which is why the calls are checked in order.
    const Calls transform = m.FireAndCalls(BSE_ANIMATION_COMPLETE, genie, 30);
    EXPECT_THAT(transform, ContainsInOrder({"UnitGetPosition(" + m.Name(genie) + ", *", "UnitDelete(" + m.Name(genie) + ")",
                                            "UnitCreateAtLocationWithScale(273, 2, *, (1.3, 1.3, 1.3), *",
                                            "RegisterDialogueLine(28)", "UnitSetObjectDrop(*, 30)",
                                            "UnitSetOverrideParameters(*, 483)"}));
    const std::uint32_t freed = m.CreatedBy("UnitCreateAtLocationWithScale(273, 2, *", 2);
    // Its last stream, built now, is spoken by the freed creature.
    const std::string last = m.Made("DialogueCreateMonologueStream(*", transformed, 1);
    EXPECT_EQ(m.StreamLines(last), (std::vector<std::uint32_t>{11610, 11615}));
    EXPECT_EQ(m.StreamSpeaker(last), m.Name(freed));
    // The freed creature plays its appearance once, then speaks.
    EXPECT_THAT(transform, ContainsInOrder({"UnitPlayAnimation(" + m.Name(freed) + ", 63, -1, false)",
                                            "RegisterAnimationComplete(" + m.Name(freed) + ", 29)",
                                            "RegisterUnitKilled(" + m.Name(freed) + ")"}));
    const std::size_t talk = m.Mark();
    // This is an exact list: completion 29 only faces the player and starts the stream built at
    // the transform.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, freed, 29),
              (Calls{"UnitFaceNearestPlayerUnit(" + m.Name(freed) + ", 0, true, false)",
                     "DialogueStartDialogueStream(" + last + ")"}));
    // Tag 28 ends that stream. It takes the creature out of dialogue, hands it to player 8 and
    // sets it on player 0.
    m.AwaitTag(28, talk);
    EXPECT_THAT(m.CallsSince(talk), ContainsInOrder({"UnitSetNPCDialogueState(" + m.Name(freed) + ", -1)",
                                                     "UnitChangePlayer(" + m.Name(freed) + ", 8)",
                                                     "UnitAttackPlayerUnit(" + m.Name(freed) + ", 0, false)"}));
    // Its death makes exactly one call, giving 500 experience to player 0.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, freed),
                testing::ElementsAre("PlayerGiveGlobalExperience(0, 500, false, -1, true)"));
}

// ---- Hint objects and the gate lore ------------------------------------------

TEST(MarshbornOp5Hints, ASecondHintStopsTheFirstMonologueAndCode3ClearsIt)
{
    Mission m;
    m.Start();
    const std::uint32_t spear = m.Id("OBJECT_SPEAR_HINT");
    const std::uint32_t club = m.Id("OBJECT_CLUB_HINT");
    const std::uint32_t reader = m.U("Unit#21");
    // The first hint by Unit#21 builds a one-node monologue tagged 3. It then resets and re-arms
    // the object's action 47, so the same object stays usable.
    const Calls first = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, spear, 47, reader);
    EXPECT_THAT(first, ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, true, true)",
                                        "DialogueAddNodeToDialogueStream(*, {11630, Unit#21, 4, -1, -1, 3, [-1, -1, -1, -1, -1, -1, -1, 871]})",
                                        "DialogueStartDialogueStream(*", "RegisterDialogueLine(3)",
                                        "ObjectResetContextActionState(OBJECT_SPEAR_HINT, false)",
                                        "RegisterObjectContextAction(OBJECT_SPEAR_HINT, 47)"}));
    // No monologue was playing yet, so nothing is stopped.
    EXPECT_THAT(first, NoLine("DialogueStopDialogueStream(*"));
    const Calls second = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, club, 47, reader);
    EXPECT_THAT(second, ContainsInOrder({"DialogueStopDialogueStream(*", "DialogueCreateMonologueStream(*",
                                         "DialogueAddNodeToDialogueStream(*, {11625, *"}));
    // The host's code 3 ends the monologue: the next one stops nothing.
    m.Fire(BSE_HOST_EVENT_3);
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, spear, 47, reader), NoLine("DialogueStopDialogueStream(*"));
}

// A monologue still playing when a battle ends is not this battle's: the
// next battle in the loaded plug-in stops no stream at its first hint.
TEST(MarshbornOp5Hints, ANewBattleStopsNoMonologueOfTheLast)
{
    Mission first;
    first.Start();
    first.Fire(BSE_OBJECT_CONTEXT_ACTION, first.Id("OBJECT_SPEAR_HINT"), 47, first.U("Unit#21"));
    // NextBattleIn gives a new battle in the plug-in already loaded by first, so anything the
    // plug-in keeps between battles carries over. The spear's monologue from the first battle
    // never reaches tag 3.
    const std::unique_ptr<vtest::Mission> second = vtest::Mission::NextBattleIn(first);
    second->Start();
    const Calls hint =
        second->FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, second->Id("OBJECT_CLUB_HINT"), 47, second->IdOf("Unit#21"));
    EXPECT_THAT(hint, HasLine("DialogueCreateMonologueStream(true, *, true, true, true)"));
    EXPECT_THAT(hint, NoLine("DialogueStopDialogueStream(*"));
}

// Each hint object makes the acting unit speak its own line, and stays usable.
struct HintObjectCase {
    // The object's map name, used both to look up its ID and in the expected calls.
    const char* object;
    unsigned line;
};
// Lets gtest show the object's name in failure output for this parameter.
void PrintTo(const HintObjectCase& c, std::ostream* os)
{
    *os << c.object;
}

class MarshbornOp5HintObject : public testing::TestWithParam<HintObjectCase> {};

TEST_P(MarshbornOp5HintObject, SpeaksItsLineAndCanBeUsedAgain)
{
    const HintObjectCase& c = GetParam();
    Mission m;
    m.Start();
    const std::string object = c.object;
    const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id(object), 47, m.U("Unit#21"));
    EXPECT_THAT(calls, ContainsInOrder({"DialogueAddNodeToDialogueStream(*, {" + std::to_string(c.line) +
                                            ", Unit#21, 4, -1, -1, 3, [-1, -1, -1, -1, -1, -1, -1, 871]})",
                                        "DialogueStartDialogueStream(*", "RegisterDialogueLine(3)",
                                        "ObjectResetContextActionState(" + object + ", false)",
                                        "RegisterObjectContextAction(" + object + ", 47)"}));
    // Exactly one node is added: the object's own line and no other object's.
    EXPECT_EQ(vtest::CountMatching(calls, "DialogueAddNodeToDialogueStream(*"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Objects, MarshbornOp5HintObject,
                         testing::Values(HintObjectCase{"OBJECT_SPEAR_HINT", 11630},
                                         HintObjectCase{"OBJECT_CLUB_HINT", 11625},
                                         HintObjectCase{"OBJECT_FANG_HINT", 11620}),
                         [](const testing::TestParamInfo<HintObjectCase>& info) {
                             std::string name = info.param.object;
                             // Drops the seven-character "OBJECT_" prefix and the five-character
                             // "_HINT" suffix. "OBJECT_SPEAR_HINT" has 17 characters, so 17 - 12 =
                             // 5 characters from index 7 give "SPEAR".
                             return name.substr(7, name.size() - 12); // SPEAR, CLUB, FANG
                         });

// The two lore entries of the map: the Vorm lore object read once, and the
// illithid lore at its waypoint.
TEST(MarshbornOp5Lore, TheVormLoreIsReadOnceAndTheIllithidTriggerAddsItsEntry)
{
    Mission m;
    m.Start();
    const std::uint32_t vorm = m.Id("OBJECT_VORM_LORE");
    // Action 46 on the Vorm lore object makes one call only, lore entry 17.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, vorm, 46, m.U("Unit#21")),
                testing::ElementsAre("AddLoreEntry(17, true)"));
    // No trigger for the object is pending after the read, so a second use finds nothing armed.
    EXPECT_FALSE(m.b.FindPending(BSE_OBJECT_CONTEXT_ACTION, vorm).has_value()) << "not armed again";
    // The illithid lore needs only the player within 15 of its trigger waypoint; entry 77 is its
    // single call.
    EXPECT_THAT(m.Near("WP_ILLITHID_LORE_TRIGGER", 15), testing::ElementsAre("AddLoreEntry(77, true)"));
}

TEST(MarshbornOp5Hints, GateLoreCanBeReadAgainOnlyAfterTag2)
{
    Mission m;
    m.Start();
    const std::uint32_t lore = m.Id("OBJECT_GATE_LORE");
    const std::size_t from = m.Mark();
    // Read by Unit#22, the stream has three nodes, and tag 2 is registered before the stream
    // starts.
    const Calls read = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, lore, 46, m.U("Unit#22"));
    EXPECT_THAT(read, ContainsInOrder({"DialogueCreateMonologueStream(true, *, true, true, false)",
                                       "DialogueAddNodeToDialogueStream(*, {11600, Unit#22, 152, -1, -1, -1, *871]})",
                                       "DialogueAddNodeToDialogueStream(*, {11605, *",
                                       "DialogueAddNodeToDialogueStream(*, {11610, Unit#22, 152, -1, 2, -1, *871]})",
                                       "RegisterDialogueLine(2)", "DialogueStartDialogueStream(*"}));
    // While the stream plays, the object's action is not armed, so it cannot be read a second time
    // at once.
    EXPECT_FALSE(m.b.FindPending(BSE_OBJECT_CONTEXT_ACTION, lore).has_value()) << "not readable while it plays";
    m.AwaitTag(2, from);
    // Tag 2 re-arms action 46 on the same object.
    EXPECT_TRUE(m.b.FindPending(BSE_OBJECT_CONTEXT_ACTION, lore, 46).has_value());
}

TEST(MarshbornOp5Hints, PortcullisOpensWithTheKey)
{
    Mission m;
    m.Start();
    // Spell 365 on the portcullis makes exactly three calls in order. Mission item 82 is taken
    // from player 0, the portcullis animates and roadblock 2 becomes passable.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_PORTCULLIS"), 365),
                testing::ElementsAre("PlayerRemoveMissionItem(0, 82)",
                                     "ObjectPlayAnimation(OBJECT_PORTCULLIS, 0, -1, false)",
                                     "SetRoadblockPassability(2, true)"));
}

// ---- The underworld's hoard ---------------------------------------------------

// Coming near the lair shows objective 105; the first of the thirteen hoard
// objects destroyed completes it, and the others change nothing.
TEST(MarshbornOp5Hoard, TheLairShowsObjective105AndTheFirstHoardTakenCompletesIt)
{
    Mission m;
    m.Start();
    // Coming within 8 of the lair makes one call, enabling objective 105.
    EXPECT_THAT(m.Near("WP_MINOTAUR_LAIR", 8), testing::ElementsAre("MissionObjectiveEnable(105, -1, -1, true, false)"));
    // HORDE_GOLD_5 is not the lowest-numbered piece, so this shows any piece completes the
    // objective. The objective is enabled again with false and then marked complete.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("HORDE_GOLD_5")),
                testing::ElementsAre("MissionObjectiveEnable(105, -1, -1, false, false)",
                                     "MissionObjectiveMarkAsComplete(105, true)"));
    // A later piece finds the objective done and makes no call.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("HORDE_GOLD_13")), testing::IsEmpty());
}

// ---- Golems -----------------------------------------------------------------

class MarshbornOp5Golems : public testing::TestWithParam<int> {};

TEST_P(MarshbornOp5Golems, AGolemWakesAndTurnsHostileWhenItsAnimationEnds)
{
    Mission m;
    m.Start();
    // Golem(n) is Unit#13 or Unit#14. Its waypoint name puts n after a zero: WP_ZERTH_GOLEM_01 and
    // _02.
    const std::string golem = Golem(GetParam());
    // The approach makes the golem interactable and plays animation 71 once. It then sets it
    // non-interactable again and waits for a completion registered with -1.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ZERTH_GOLEM_0" + std::to_string(GetParam())), 15),
                testing::ElementsAre("UnitSetNonInteractable(" + golem + ", false)",
                                     "UnitPlayAnimationOnce(" + golem + ", 71, -1)",
                                     "UnitSetNonInteractable(" + golem + ", true)",
                                     "RegisterAnimationComplete(" + golem + ", -1)"));
    // The completion, reported with kNone, makes the golem interactable and hands it to player 8.
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.U(golem), kNone),
                testing::ElementsAre("UnitSetNonInteractable(" + golem + ", false)",
                                     "UnitChangePlayer(" + golem + ", 8)"));
}

INSTANTIATE_TEST_SUITE_P(Golems, MarshbornOp5Golems, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Golem" + std::to_string(info.param); });

// ---- The nomads' objectives ------------------------------------------------

TEST(MarshbornOp5Nomads, QuestObjectivesAndThePassage)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 15);
    m.PlayerNear("WP_NOMAD_1", 30);
    // AwaitTag returns the position of the tag's report, so CallsOf(tag) holds only what the
    // quest-giving tag did.
    const std::size_t tag = m.AwaitTag(58, from);
    // Each objective is given to the player the host names as player 0.
    EXPECT_THAT(m.CallsOf(tag), ContainsInOrder({"GetPlayer(0)*", "MissionObjectiveEnable(111, 0, WP_NOMAD_1, true, false)",
                                                 "GetPlayer(0)*", "MissionObjectiveEnable(112, 0, -1, false, false)",
                                                 "GetPlayer(0)*", "MissionObjectiveEnable(113, 0, -1, false, false)"}));
    // Three GetPlayer calls for three objectives: each objective asks for player 0 on its own.
    EXPECT_EQ(vtest::CountMatching(m.CallsOf(tag), "GetPlayer(*"), 3u);
    // Item 59 completes 113 and then asks whether 112 is done, while the pass is still held.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(113, true)", "MissionObjectivesIsComplete(112)*"}));
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    const std::vector<std::uint32_t> minotaurs = m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at);
    // ASSERT ends the test when the count differs, so minotaurs[4] below is never out of range.
    ASSERT_EQ(minotaurs.size(), 5u);
    // Four of the five dead complete nothing.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, minotaurs[i]), NoLine("MissionObjective*"));
    // The fifth completes 112, finds 113 already done and sets the leader's dialogue state to 3.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, minotaurs[4]),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(112, true)", "MissionObjectivesIsComplete(113)*",
                                 "UnitSetNPCDialogueState(*, 3)"}));
    // After the delivery, the war-party timer 75 and timers 64 and 69 are armed.
    DeliverNomadItem(m);
    EXPECT_TRUE(m.TimerArmed(75));
    EXPECT_TRUE(m.TimerArmed(64));
    EXPECT_TRUE(m.TimerArmed(69));
}

// The other order: the pass cleared first completes 112 alone; the item
// then completes 113 and, with 112 done, turns the leader to state 3.
TEST(MarshbornOp5Nomads, ThePassBeforeTheItemTurnsTheLeaderWhenTheItemComes)
{
    Mission m;
    m.Start();
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 15);
    m.PlayerNear("WP_NOMAD_1", 30);
    m.AwaitTag(58, from);
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    const std::vector<std::uint32_t> minotaurs = m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at);
    ASSERT_EQ(minotaurs.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i)
        m.Fire(BSE_UNIT_KILLED, minotaurs[i]);
    const Calls cleared = m.FireAndCalls(BSE_UNIT_KILLED, minotaurs[4]);
    EXPECT_THAT(cleared, ContainsInOrder({"MissionObjectiveMarkAsComplete(112, true)", "MissionObjectivesIsComplete(113)*"}));
    // 113 is still open here, so the leader's dialogue state is left as it was.
    EXPECT_THAT(cleared, NoLine("UnitSetNPCDialogueState(*"));
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone),
                ContainsInOrder({"MissionObjectiveMarkAsComplete(113, true)", "MissionObjectivesIsComplete(112)*",
                                 "UnitSetNPCDialogueState(*, 3)"}));
}

// ---- War parties -----------------------------------------------------------

// A portal wave's six units, each type and guard post drawn in turn from
// the generator seeded as Setup seeds it (nothing draws before the wave);
// the players' truce ends 2 s later, player 0's side first.
TEST(MarshbornOp5PortalWave, TypesAndGuardPostsAreDrawnInTurn)
{
    // A fixed tick count makes the plug-in's seed known. It is cleared after Start, since only
    // Setup's seeding has to match.
    constexpr std::uint32_t kTick = 4242;
    platform::SetTickCount(kTick);
    Mission m;
    m.Start();
    platform::ClearTickCount();
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    // The steps that lead to the wave: the player at WP_YUAN_TI_1, then near the portal units,
    // then all of player 3's units dead, then the portal's health below its threshold.
    m.PlayerNear("WP_YUAN_TI_1", 15);
    m.PlayerNear("WP_PORTAL_UNITS_NEAR", 35);
    m.Fire(BSE_ALL_UNITS_DEAD, 3);
    m.Fire(BSE_OBJECT_HEALTH_BELOW_PERCENTAGE, m.Id("OBJECT_PORTAL"));
    // A generator seeded with the same tick replays the plug-in's draws, as long as both draw in
    // the same order: type, then post, for each of the six units.
    L_Random r;
    r.Seed(kTick);
    std::vector<std::string> expected;
    std::set<int> typesDrawn, postsDrawn;
    for (int i = 0; i < 6; ++i) {
        const int type = r.Range(1, 3);
        const int postDrawn = r.Range(1, 2);
        typesDrawn.insert(type);
        postsDrawn.insert(postDrawn);
        // Types 1, 2 and 3 create units 59, 58 and 62; post 1 or 2 picks WP_MIND_FLAYER_2 or _3.
        const char* made = type == 1 ? "59" : type == 2 ? "58" : "62";
        const char* post = postDrawn == 1 ? "WP_MIND_FLAYER_2" : "WP_MIND_FLAYER_3";
        expected.push_back(std::string("UnitCreateAtExactWaypointLocation(") + made + ", 3, *, WP_ILLITHID_SPAWN, false, true)*");
        expected.push_back(std::string("UnitGuardWaypoint(*, ") + post + ", false, false)");
    }
    // Running timer 23 releases the wave. Only creation and guard lines are kept, so other calls
    // may sit between them.
    const Calls wave = m.TimerCalls(23);
    Calls drawn;
    for (const std::string& call : wave)
        if (vtest::LineMatches(call, "UnitCreateAtExactWaypointLocation(*") || vtest::LineMatches(call, "UnitGuardWaypoint(*"))
            drawn.push_back(call);
    EXPECT_THAT(drawn, testing::ElementsAreArray(vtest::LinesLike(expected)));
    // The seed draws every type and both posts, so a narrowed range shows.
    EXPECT_EQ(typesDrawn, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(postsDrawn, (std::set<int>{1, 2}));
    // Timer 25 makes exactly two calls, ending neutrality both ways, 0 towards 3 first.
    EXPECT_EQ(m.TimerCalls(25), (Calls{"SetPlayerNeutralOff(0, 3)", "SetPlayerNeutralOff(3, 0)"}));
}

TEST(MarshbornOp5WarParties, DrawnInOrderAndEndedOnceTheGridIsLost)
{
    constexpr std::uint32_t kTick = 31337;
    platform::SetTickCount(kTick);
    Mission m;
    m.Start();
    // The player near the enemy's town: it fights and regenerates faster.
    EXPECT_EQ(m.CallsOf(m.PlayerNear("WP_DUSKBORN_AI_TRIGGER", 30)),
              (Calls{"EnableAIFighting(1, true)", "AISetRegenerationRateZerths(1, 2)", "AISetRenegerationRateGold(1, 2)"}));
    // The nomad steps and the delivery arm timer 75. The tick is cleared only afterwards, once
    // Start has taken Setup's seed.
    OpenNomadPassageUpToDelivery(m);
    DeliverNomadItem(m);
    platform::ClearTickCount();

    // The same draws from a generator seeded as Setup seeds it: the delay,
    // then for each party its size, one type per unit, the next delay. The
    // seed draws every size and both types within the parties played.
    L_Random r;
    r.Seed(kTick);
    // The first draw is timer 75's delay, between 120 and 240 seconds; the 1e-3 margin allows for
    // float rounding.
    const float delay = r.Range(120.0f, 240.0f);
    EXPECT_NEAR(m.TimerDelay(75), delay, 1e-3);
    // While player 1 holds the city's grid, each run of timer 75 builds and sends a party.
    m.b.Answer("TownGridIsControlledByPlayer", Value::B(true));
    std::set<int> sizes;
    std::set<unsigned int> types;
    // Six parties. Each draws a size from 3 to 5, then one draw per unit (1 gives type 209, 0
    // gives 208), then the next delay.
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE("party " + std::to_string(p));
        const int n = r.Range(3, 5);
        sizes.insert(n);
        std::vector<std::string> expected = {"TownGridIsControlledByPlayer(OBJECT_DUSKBORN_CITY, 1)*",
                                             "CreateAssaultWarParty(1, *"};
        for (int i = 0; i < n; ++i) {
            const unsigned int type = r.Range(0, 1) == 1 ? 209 : 208;
            types.insert(type);
            expected.push_back("UnitCreate(" + std::to_string(type) + ", 1, *, WP_DUSKBORN_BASE_SPAWN, false, true)");
            expected.push_back("AddUnitToWarParty(1, *, 0)");
        }
        const float next = r.Range(120.0f, 240.0f);
        // The timer is re-armed before the party is deployed, and its delay is the one drawn after
        // the units.
        expected.push_back("RegisterCountdownGameTimer(75, *");
        expected.push_back("DeployWarPartyToPlayerID(1, *, 0)");
        const Calls party = m.TimerCalls(75);
        EXPECT_THAT(party, testing::ElementsAreArray(vtest::LinesLike(expected)));
        EXPECT_NEAR(m.TimerDelay(75), next, 1e-3);
    }
    // The seed reaches every size and both types, so a narrowed range in the plug-in would change
    // the sequence.
    EXPECT_EQ(sizes, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(types, (std::set<unsigned int>{208, 209}));

    // With the grid lost, timer 75 only checks control. It neither builds a party nor arms itself
    // again.
    m.b.Answer("TownGridIsControlledByPlayer", Value::B(false));
    EXPECT_THAT(m.TimerCalls(75), testing::ElementsAre(testing::StartsWith("TownGridIsControlledByPlayer(")));
    EXPECT_FALSE(m.TimerArmed(75)) << "no war party after the grid is lost";
}

// ---- Reports that change nothing ---------------------------------------------

// ---- A report for one thing runs no other thing's branch ---------------------

// Each branch the dispatcher picks by an ID (the item picked up, the object
// acted on or destroyed, the spell's object, the unit killed or whose
// animation ended) stays untouched by the same report for another ID the
// mission armed: none of its calls, its saved flag unchanged.
struct OtherIdCase {
    // The case name; it is also what PrintTo and the generated test name show.
    const char* name;
    // Puts the battle in the state where the other report's branch is armed.
    std::function<void(Mission&)> arrange;
    std::function<Calls(Mission&)> report; // the report for the other ID
    std::vector<std::string> branchCalls;  // none of these may appear
    const char* branchFlag;                // stays 0 (nullptr: none saved)
};

void PrintTo(const OtherIdCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reports a context action on a named object as done by Unit#21.
Calls ActOn(Mission& m, const char* object, std::uint32_t action)
{
    return m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m.Id(object), action, m.U("Unit#21"));
}

// Each name gives the branch that must stay quiet, then the report that must not reach it. For
// example, ItemFiftyNineByAnEggHalf first rewards the wits spirit so that egg half 111 can be
// picked up. It then checks that the pickup is not taken for item 59.
const OtherIdCase kOtherIdCases[] = {
    {"ItemFiftyNineByAnEggHalf",
     [](Mission& m) { TakeReward(m, PassWitsTrial(m), 54); },
     [](Mission& m) { return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 111, kNone); },
     {"MissionObjectiveMarkAsComplete(113, *", "UnitSetNPCDialogueState(*, 3)"},
     "NomadItemFound"},
    {"EggHalvesByItemFiftyNine", [](Mission&) {},
     [](Mission& m) { return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone); },
     {"ObjectCreateObjectAtPosition(*", "RegisterCountdownGameTimer(71, *"},
     "EggHalfFound"},
    {"GateLoreByALever", [](Mission&) {}, [](Mission& m) { return ActOn(m, "OBJECT_HAPPY_LEVER", 55); },
     {"DialogueCreateMonologueStream(*", "RegisterDialogueLine(2)", "*OBJECT_GATE_LORE*"},
     nullptr},
    {"VormLoreByTheGateLore", [](Mission&) {}, [](Mission& m) { return ActOn(m, "OBJECT_GATE_LORE", 46); },
     {"AddLoreEntry(17, *"},
     nullptr},
    {"LeversByAHint", [](Mission&) {}, [](Mission& m) { return ActOn(m, "OBJECT_SPEAR_HINT", 47); },
     {"*OBJECT_HAPPY_LEVER*", "*OBJECT_SAD_LEVER*", "ActivateTrap(*", "RegisterCountdownGameTimer(37, *"},
     "LeverMatches"},
    {"HintsByTheVormLore", [](Mission&) {}, [](Mission& m) { return ActOn(m, "OBJECT_VORM_LORE", 46); },
     {"Dialogue*", "RegisterObjectContextAction(*, 47)", "ObjectResetContextActionState(*"},
     nullptr},
    {"HintsByALever", [](Mission&) {}, [](Mission& m) { return ActOn(m, "OBJECT_SAD_LEVER", 53); },
     {"Dialogue*", "RegisterObjectContextAction(*, 47)", "RegisterDialogueLine(3)"},
     nullptr},
    {"PortalAndHoardByTheBurrow", [](Mission&) {},
     [](Mission& m) { return m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("THRIKEEN_BURROW")); },
     {"MissionObjective*", "UnitSetNPCDialogueState(*", "Sound*"},
     "HordeGoldTaken"},
    {"BurrowByAHoardPiece", [](Mission&) {},
     [](Mission& m) { return m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("HORDE_GOLD_7")); },
     {"MissionObjectiveMarkAsComplete(160, *", "UnitSetNPCDialogueState(*"},
     "BurrowDestroyed"},
    {"PortcullisByAPedestal", [](Mission&) {},
     [](Mission& m) { return m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 333); },
     {"PlayerRemoveMissionItem(0, 82)", "*OBJECT_PORTCULLIS*", "SetRoadblockPassability(2, *"},
     nullptr},
    {"GenieAndSpiritsByAGolem", [](Mission& m) { m.PlayerNear("WP_ZERTH_GOLEM_01", 15); },
     [](Mission& m) { return m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.U(Golem(1)), kNone); },
     {"UnitDelete(*", "Dialogue*", "UnitGetPosition(*", "UnitFaceNearestPlayerUnit(*"},
     nullptr},
    {"CaptiveLostByItsCaptor", [](Mission& m) { m.PlayerNear("WP_YUAN_SPAWN", 20); },
     [](Mission& m) { return m.KillCalls(m.CreatedBy("UnitCreate(59, 4, *", 2)); },
     {"MissionObjectiveMarkAsFailed(204, *"},
     "CaptiveLost"},
    {"SpiritByTheGenie",
     [](Mission& m) {
         // The genie is placed and greeted, and the strength spirit is placed. The talk goes to
         // the genie (type 45), so the spirit's branch must make no call and StrengthTrialOffered
         // must stay 0.
         m.PlayerNear("WP_GENIE", 30);
         m.PlayerNear("WP_GENIE", 10);
         m.PlayerNear("WP_SPIRIT_1", 30);
     },
     [](Mission& m) { return m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.CreatedBy("UnitCreateAtExactWaypointLocation(45, *", 2)); },
     {"UnitFaceNearestPlayerUnit(*", "UnitSetNPCDialogueState(*"},
     "StrengthTrialOffered"},
    {"GenieBySpirit",
     [](Mission& m) {
         m.PlayerNear("WP_GENIE", 30);
         m.PlayerNear("WP_SPIRIT_1", 30);
     },
     [](Mission& m) {
         return m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.CreatedBy("UnitCreateAtExactWaypointLocation(104, 7, *", 2));
     },
     {"RegisterDialogueLine(4)"},
     nullptr},
    {"CaptorByItsCaptive", [](Mission& m) { m.PlayerNear("WP_YUAN_SPAWN", 20); },
     [](Mission& m) { return m.KillCalls(m.CreatedBy("UnitCreate(101, 2, *", 2)); },
     {"UnitMoveWaypoint(*"},
     nullptr},
};

class MarshbornOp5OtherId : public testing::TestWithParam<OtherIdCase> {};

TEST_P(MarshbornOp5OtherId, LeavesTheBranchUntouched)
{
    const OtherIdCase& c = GetParam();
    Mission m;
    m.Start();
    // arrange runs after Start, so every case begins from a fresh battle with only its own
    // preparation.
    c.arrange(m);
    const Calls calls = c.report(m);
    for (const std::string& pattern : c.branchCalls)
        EXPECT_THAT(calls, NoLine(pattern));
    // The flag is read by name from a saved block decoded through Layout, so a branch that set its
    // flag without making calls would still show.
    if (c.branchFlag) {
        EXPECT_EQ(Layout().Get(m.SaveBlock(), c.branchFlag), 0u) << c.branchFlag;
    }
}

INSTANTIATE_TEST_SUITE_P(Branches, MarshbornOp5OtherId, testing::ValuesIn(kOtherIdCases),
                         [](const testing::TestParamInfo<OtherIdCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp5Quiet, Tags3And4AndCode47DoNothing)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_GENIE", 30);
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_GENIE", 10); // arms tag 4
    m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_FANG_HINT"), 47, m.U("Unit#21")); // arms tag 3
    // No stream carries tag 4, so the host never reports it: its report is
    // made from outside.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_DIALOGUE_LINE, 4), testing::IsEmpty());
    // Tag 3 arrives when the fang hint's monologue ends; its report makes no call.
    const std::size_t t3 = m.AwaitTag(3, from);
    EXPECT_THAT(m.CallsOf(t3), testing::IsEmpty());
    // Unit type 232 near the lair also makes no call.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_TYPE_NEAR_WAYPOINT, 232, m.Id("WP_MINOTAUR_LAIR")), testing::IsEmpty());
}

// Reports the host never sends as the mission armed them: the buildings of
// a player other than 1 gone, the units of a player other than 3 dead, a
// location other than the captives' three on screen, a minion's timer
// with a slot past the eight.
TEST(MarshbornOp5Quiet, OtherPlayersLocationsAndSlotsDoNothing)
{
    Mission m;
    m.Start();
    // Only player 1's buildings were armed; 0, 2 and 3 are reported from outside and must do
    // nothing.
    for (std::uint32_t player : {0u, 2u, 3u}) {
        SCOPED_TRACE("player " + std::to_string(player));
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_BUILDINGS_DEAD, player), testing::IsEmpty());
    }
    // Only player 3's units were armed; players 0, 1 and 4 do nothing.
    for (std::uint32_t player : {0u, 1u, 4u}) {
        SCOPED_TRACE("player " + std::to_string(player));
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD, player), testing::IsEmpty());
    }
    for (std::uint32_t location : {0u, 75u, 79u})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_LOCATION_ON_SCREEN, location), testing::IsEmpty()) << location;
    // Timer 20 is reported with slots 8, 9 and kNone.
    for (std::uint32_t slot : {8u, 9u, kNone})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 20, 0, slot), testing::IsEmpty()) << slot;
    // Objective 104 is still to come.
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_BUILDINGS_DEAD, 1), HasLine("MissionObjectiveMarkAsComplete(104, true)"));
}

// After the end the host reports nothing more; the mission's own guard is
// reached from outside: no report makes a call, none ends the battle again.
class MarshbornOp5AfterTheEnd : public testing::TestWithParam<bool> {};

TEST_P(MarshbornOp5AfterTheEnd, NoReportMakesACall)
{
    const bool won = GetParam();
    Mission m;
    m.Start();
    // The win: the egg joined, the altar reached, player 1's buildings gone, then timer 72 ends
    // the game.
    if (won) {
        JoinEgg(m);
        m.PlayerNear("WP_BIRTHING_ALTAR", 12);
        m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
        m.RunTimer(72);
    } else {
        // The loss: player 0 without units or resources ends the game at once, with one call.
        EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                    testing::ElementsAre(vtest::Line("EndGame(false, -1)")));
    }
    // ASSERT, so the later reports are tried only on a battle that ended as expected.
    ASSERT_TRUE(m.b.Ended());
    ASSERT_EQ(m.b.Won(), won);
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 72, 0, kNone), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_BUILDINGS_DEAD, 1), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_GENIE"), 30), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_HOST_EVENT_3), testing::IsEmpty());
    // One EndGame over the whole battle: none of the outside reports ended it again.
    EXPECT_EQ(m.CountCalls("EndGame(*"), 1u);
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(Ends, MarshbornOp5AfterTheEnd, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Won" : "Lost");
                         });

} // namespace

namespace {

// ---- The nomad leader's later talks ---------------------------------------------

struct LeaderTalk {
    const char* name;
    // Item 59 reported picked up before the talk.
    bool itemFound;
    // The answer given to PlayerHasPickupItem.
    bool carried;
    // All pass minotaurs killed before the talk.
    bool passCleared;
    const char* stream; // the leader's streams are Dialogue#1 to #7
    const char* after;  // a call that follows the stream, "" for none
};

void PrintTo(const LeaderTalk& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp5LeaderTalk : public testing::TestWithParam<LeaderTalk> {};

TEST_P(MarshbornOp5LeaderTalk, PlaysTheStreamOfTheQuestsState)
{
    const LeaderTalk& c = GetParam();
    Mission m;
    m.Start();
    m.PlayerNear("WP_NOMAD_1", 15);
    const std::size_t first = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 30); // the first talk, whose end gives the quest
    m.AwaitTag(58, first);
    if (c.itemFound)
        m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone);
    // This is answered before the talk. The carried value separates the case where the item is
    // handed over now (Dialogue#4) from the case where it was already given (Dialogue#5).
    m.b.Answer("PlayerHasPickupItem", Value::B(c.carried));
    if (c.passCleared) {
        const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
        for (std::uint32_t minotaur : m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at))
            m.Kill(minotaur);
    }
    // Unit#23 is the leader the WP_NOMAD_1 approach created.
    const Calls talk = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.U("Unit#23"));
    EXPECT_THAT(Mission::StartedStreams(talk), testing::ElementsAre(c.stream));
    // An empty after means no item may be taken; every row in the table names a call, so the
    // second branch is the one that runs.
    if (std::string(c.after).empty())
        EXPECT_THAT(talk, NoLine("PlayerRemoveMissionItem(*"));
    else
        EXPECT_THAT(talk, ContainsInOrder({"DialogueStartDialogueStream(*", c.after}));
}

// Streams by state: nothing yet gives #3 and pass only gives #6. Item carried gives #4 and then
// takes item 59, item already given gives #5, and both give #7, which ends the leader's dialogue
// with state -1.
INSTANTIATE_TEST_SUITE_P(
    States, MarshbornOp5LeaderTalk,
    testing::Values(LeaderTalk{"NothingYet", false, false, false, "Dialogue#3", "RegisterDialogueWithNPC(Unit#23)"},
                    LeaderTalk{"PassCleared", false, false, true, "Dialogue#6", "RegisterDialogueWithNPC(Unit#23)"},
                    LeaderTalk{"ItemCarried", true, true, false, "Dialogue#4", "PlayerRemoveMissionItem(0, 59)"},
                    LeaderTalk{"ItemHandedOver", true, false, false, "Dialogue#5", "RegisterDialogueWithNPC(Unit#23)"},
                    LeaderTalk{"Both", true, false, true, "Dialogue#7", "UnitSetNPCDialogueState(Unit#23, -1)"}),
    [](const testing::TestParamInfo<LeaderTalk>& info) { return std::string(info.param.name); });

TEST(MarshbornOp5LeaderTalk, ItemFoundBeforeTheQuestIsHandedOverWhenTheQuestStarts)
{
    Mission m;
    m.Start();
    // Item 59 is found and still carried before the nomads exist.
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone);
    m.b.Answer("PlayerHasPickupItem", Value::B(true));
    m.PlayerNear("WP_NOMAD_1", 15);
    const std::size_t from = m.Mark();
    // With the item already in hand, the first talk plays Dialogue#2.
    EXPECT_THAT(Mission::StartedStreams(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_NOMAD_1"), 30)),
                testing::ElementsAre("Dialogue#2"));
    // Its end, tag 59, enables 113 and then takes item 59 and completes 113 in the same report.
    const std::size_t tag = m.AwaitTag(59, from);
    const std::string leader = m.Made("UnitCreateAtExactWaypointLocation(105, 7, *, WP_NOMAD_1, *");
    EXPECT_THAT(m.CallsOf(tag), ContainsInOrder({"UnitSetNPCDialogueState(" + leader + ", 2)",
                                                 "RegisterDialogueWithNPC(" + leader + ")",
                                                 "MissionObjectiveEnable(113, 0, -1, false, false)",
                                                 "PlayerHasPickupItem(0, 59)*", "PlayerRemoveMissionItem(0, 59)",
                                                 "MissionObjectiveMarkAsComplete(113, true)"}));
}

} // namespace

namespace {

// ---- Streams built without a reset -----------------------------------------------

TEST(MarshbornOp5Streams, RewardStreamsKeepTheSpeakerAndActorOfTheStreamBefore)
{
    Mission m;
    m.Start();
    // Stream names count up in creation order across the battle, so these approaches must come in
    // this order for the names below to hold.
    m.PlayerNear("WP_SPIRIT_1", 30); // Dialogue#1 to #6
    // The wits spirit's offer and reward carry their host words beside the
    // tagged line (the reward's speaker and actor those of the stream before).
    EXPECT_THAT(m.Near("WP_SPIRIT_2", 30), // Dialogue#7 to #12
                ContainsInOrder({"DialogueAddNodeToDialogueStream(Dialogue#7, {11650, *, 3, -1, -1, 53, "
                                 "[-1, 637, -1, 2880, -1, 3170, -1, -1]})",
                                 "DialogueAddNodeToDialogueStream(Dialogue#9, {11660, *, 3, -1, -1, 54, "
                                 "[-1, 637, -1, 2881, -1, 3170, -1, -1]})"}));
    m.PlayerNear("WP_YUAN_TI_1", 15); // Dialogue#13 to #16
    m.PlayerNear("WP_GENIE", 30);     // Dialogue#17 and #18
    // The actor, lines and tags expected when each stream is read back.
    struct Expect {
        const char* stream;
        std::uint32_t actor;
        std::vector<std::uint32_t> lines;
        std::vector<std::uint32_t> tags;
    };
    // A reward stream keeps the speaker and actor of the stream built before it. Dialogue#3 has
    // actor 135 like the strength offer, and #9 has 3 like the wits streams.
    const Expect expected[] = {
        {"Dialogue#3", 135, {11620}, {39}},                  // strength reward
        {"Dialogue#9", 3, {11660}, {54}},                    // wits reward
        {"Dialogue#1", 135, {11600, 11605, 11610}, {38}},    // strength offer
        {"Dialogue#13", kNone, {11600, 11605, 11610}, {16}}, // the ally leader's first talk
        {"Dialogue#15", kNone, {11620}, {17}},               // the portal closed
        {"Dialogue#16", kNone, {11625}, {}},                 // built, never started
        {"Dialogue#7", 3, {11640, 11645, 11650}, {53}},      // wits offer
        {"Dialogue#8", 3, {11650}, {}},                      // wits offered
        {"Dialogue#10", 3, {11665}, {}},                     // wits: first talk after a loss
        {"Dialogue#11", 3, {11670}, {}},                     // wits: later talks after a loss
        {"Dialogue#12", 3, {11675}, {}},                     // wits: during the trial
        {"Dialogue#17", kNone, {11600}, {1}},                // the genie's first greeting
        {"Dialogue#18", kNone, {11605}, {1}},                // its later greetings
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(m.StreamActor(e.stream), e.actor) << e.stream;
        EXPECT_EQ(m.StreamLines(e.stream), e.lines) << e.stream;
        std::vector<std::uint32_t> tags;
        // kNone marks an untagged node, so those are dropped before comparing.
        for (std::uint32_t t : m.StreamTags(e.stream))
            if (t != kNone)
                tags.push_back(t);
        EXPECT_EQ(tags, e.tags) << e.stream;
    }
    // The strength reward shares the offer's speaker, and the portal-closed stream shares the ally
    // leader's first talk.
    EXPECT_EQ(m.StreamSpeaker("Dialogue#3"), m.StreamSpeaker("Dialogue#1"));
    EXPECT_EQ(m.StreamSpeaker("Dialogue#15"), m.StreamSpeaker("Dialogue#13"));
}

// The pass cleared before the quest: the quest's start completes objective
// 112 at once, and 113 stays open.
TEST(MarshbornOp5Nomads, PassClearedBeforeTheQuestCompletesObjective112WhenTheQuestStarts)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_NOMAD_1", 15);
    // The pass minotaurs are created and killed with only the nomads placed, before any quest is
    // given.
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    for (std::uint32_t minotaur : m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at))
        m.Kill(minotaur);
    const std::size_t from = m.Mark();
    // The talk that gives the quest, reported after the pass is clear.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_NOMAD_1"), 30);
    const Calls quest = m.CallsOf(m.AwaitTag(58, from));
    EXPECT_THAT(quest, ContainsInOrder({"MissionObjectiveEnable(113, 0, -1, false, false)",
                                        "MissionObjectiveMarkAsComplete(112, true)"}));
    // Item 59 was never found, so 113 stays open.
    EXPECT_THAT(quest, NoLine("MissionObjectiveMarkAsComplete(113, *"));
}

} // namespace
