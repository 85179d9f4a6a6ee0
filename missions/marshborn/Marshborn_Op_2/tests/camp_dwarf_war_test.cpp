// Marshborn_Op_2: the giant camp, the dwarf quest and the war between them.
#include "Story.h"

#include <algorithm>

#include "BattleScriptInterface.h"

using namespace m2;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// The first line of each stream the calls started.
std::vector<std::uint32_t> FirstLines(Mission& m, const Calls& calls)
{
    // Gives one entry per stream started in calls, in start order, and gives 0 for a stream with
    // no lines. The vector's length therefore still equals the number of started streams.
    std::vector<std::uint32_t> out;
    for (const std::string& s : vtest::Mission::StartedStreams(calls)) {
        const auto lines = m.StreamLines(s);
        out.push_back(lines.empty() ? 0 : lines[0]);
    }
    return out;
}

// ---- The giant camp ---------------------------------------------------------------

TEST(MarshbornOp2GiantCamp, TheLeaderLeadsThePlayerToTheCamp)
{
    Mission m;
    m.Start();
    // The mark taken before the talk lets AwaitTag search from the talk's own calls onward for tag
    // 43, the last line of the leader's stream.
    std::size_t mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(GiantLeader()));
    const Calls talk = m.CallsSince(mark);
    // The talk starts exactly one stream, whose first line is 11100, and it also clears the dwarf
    // leader's talk state.
    EXPECT_THAT(FirstLines(m, talk), ElementsAreArray({11100u}));
    EXPECT_THAT(talk, HasLine("UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, -1)"));

    // When the stream reaches tag 43, the mission opens roadblock 0 and moves both giants in two
    // legs toward the camp. It then watches the halfway waypoint and arms timer 44 for 2 seconds.
    const Calls walk = m.CallsOf(m.AwaitTag(43, mark));
    EXPECT_THAT(walk, ElementsAreArray(LinesLike({
                          "SetRoadblockPassability(0, true)",
                          "UnitSetNPCDialogueState(Unit#34, -1)",
                          "UnitMoveWaypoint(Unit#34, WP_ETTIN_ONE_FOURTH_TO_CAMP, true, false, false, true)",
                          "UnitMoveWaypoint(Unit#35, WP_ETTIN_ONE_FOURTH_TO_CAMP, true, false, false, true)",
                          "UnitMoveWaypoint(Unit#34, WP_ETTIN_HALF_WAY_TO_CAMP, true, false, true, true)",
                          "UnitMoveWaypoint(Unit#35, WP_ETTIN_HALF_WAY_TO_CAMP, true, false, true, true)",
                          "RegisterNumUnitsNearWaypoint(1, 0, WP_ETTIN_HALF_WAY_TO_CAMP, 10, 0, *, -1, true)",
                          "RegisterCountdownGameTimer(44, 2, -1)",
                      })));
    // Timer 44 does nothing but enable objective 109 at the camp trigger for player 0.
    EXPECT_THAT(m.CallsOf(m.RunTimer(44)),
                ElementsAreArray(LinesLike({"GetPlayer(0)", "MissionObjectiveEnable(109, 0, WP_ETTIN_CAMP_TRIGGER, true, false)"})));
    // Reaching the halfway waypoint sends both giants on to the camp trigger and to nowhere else.
    EXPECT_THAT(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_ETTIN_HALF_WAY_TO_CAMP"), 0),
                ElementsAreArray(LinesLike({
                    "UnitMoveWaypoint(Unit#34, WP_ETTIN_CAMP_TRIGGER, true, false, false, true)",
                    "UnitMoveWaypoint(Unit#35, WP_ETTIN_CAMP_TRIGGER, true, false, false, true)",
                })));
}

TEST(MarshbornOp2GiantCamp, FightClearedRestsAndTheWarCountdown)
{
    Mission m;
    m.Start();
    TalkToGiantLeader(m);
    // Arriving within 15 of the camp trigger lifts invincibility from 20 units and starts one
    // stream, whose first line is 11120.
    const Calls arrive = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_CAMP_TRIGGER"), 15);
    EXPECT_EQ(CountMatching(arrive, "UnitSetInvincible(*, false)"), 20u);
    EXPECT_THAT(FirstLines(m, arrive), ElementsAreArray({11120u}));

    const auto members = CampMembers();
    // The condition i + 1 < size keeps the last of the 13 members out of the loop, so each of the
    // first 12 kills is checked to leave timer 63 unarmed.
    for (std::size_t i = 0; i + 1 < members.size(); ++i)
        EXPECT_THAT(m.CallsOf(m.Kill(m.Id(members[i]))), NoLine("RegisterCountdownGameTimer(63, *")) << members[i];
    const std::size_t last = m.Kill(m.Id(members.back()));
    const Calls cleared = m.CallsOf(last);
    EXPECT_THAT(cleared, ContainsInOrder({
                             "DialogueCreateMonologueStream(true, *, false, true, false)",
                             "DialogueAddNodeToDialogueStream(*, {11125, " + GiantFollower() +
                                 ", -1, -1, 10, 11, [-1, 635, 636, 2882, 2883, 2907, 2279, -1]})",
                             "RegisterDialogueLine(11)",
                             "RegisterDialogueLine(10)",
                             "DialogueStartDialogueStream(*)",
                             "TimerStartScriptTimer(120, 2907, -1)",
                             "RegisterCountdownGameTimer(63, 120, -1)",
                             "UnitSetNPCDialogueState(Unit#34, -1)",
                         }));
    const auto started = vtest::Mission::StartedStreams(cleared);
    // ASSERT rather than EXPECT, because the checks below index started[0].
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamSpeaker(started[0]), GiantFollower()) << "the last giant slot speaks";
    EXPECT_THAT(m.StreamTags(started[0]), ElementsAreArray({11u}));
    EXPECT_THAT(m.StreamLines(started[0]), ElementsAreArray({11125u}));
    // Byte 608 of the block is CampCleared, and it turns to 1 at this kill.
    EXPECT_EQ(ByteAt(m.SaveBlock(), 608), 1u) << "CampCleared";
    // Further kills of the camp do nothing there.
    EXPECT_THAT(m.CallsOf(m.Kill(m.Id("Ettin 1"))), NoLine("UnitCreate(*"));

    // When the follower's stream reaches tag 11, the giants walk to their rest waypoints. Then
    // objective 109 completes and objective 142 is enabled.
    const Calls rest = m.CallsOf(m.AwaitTag(11, last));
    EXPECT_THAT(rest, ContainsInOrder({
                          "UnitMoveWaypoint(Ettin 0, WP_ETTIN_CAMP_REST_1, false, false, false, true)",
                          "UnitMoveWaypoint(Unit#35, WP_ETTIN_CAMP_REST_5, false, false, false, true)",
                          "RegisterUnitNearWaypoint(Ettin 0, WP_ETTIN_CAMP_REST_1, 2)",
                          "RegisterUnitNearWaypoint(Unit#35, WP_ETTIN_CAMP_REST_5, 2)",
                          "MissionObjectiveMarkAsComplete(109, true)",
                          "MissionObjectiveEnable(142, -1, -1, true, false)",
                      }));
    // Ettin 1 died after the camp was cleared: its slot keeps the dead one.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.U(GiantLeader()), m.Id("WP_ETTIN_CAMP_REST_4")),
                ElementsAreArray(LinesLike({"UnitFaceWaypoint(Unit#34, WP_ETTIN_CAMP_REST_FACE_2, true, false)",
                                            "RegisterCountdownGameTimer(49, 2, -1)"})));
    // Timer 49 plays the sit-down animation 74 and arms timer 54 for 3.333 s, which starts the
    // looped rest animation 75.
    EXPECT_THAT(m.CallsOf(m.RunTimer(49)), ElementsAreArray(LinesLike({"UnitPlayAnimation(Unit#34, 74, 1, false)",
                                                                       "RegisterCountdownGameTimer(54, 3.333, -1)"})));
    EXPECT_THAT(m.CallsOf(m.RunTimer(54)), ElementsAreArray(LinesLike({"UnitPlayAnimationLooped(Unit#34, 75, -1)"})));
}

TEST(MarshbornOp2GiantCamp, CampGiantsComeBackUntilTheCampIsCleared)
{
    Mission m;
    m.Start();
    // Before the camp is cleared, a killed giant is replaced at WP_CAMP_ETTIN_SPAWN with override
    // 405, and a kill watch is registered on the new one.
    std::size_t at = m.Kill(m.Id("Ettin 0"));
    Calls calls = m.CallsOf(at);
    EXPECT_THAT(calls, ElementsAreArray(LinesLike({"UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, false, true)",
                                                   "RegisterUnitKilled(*)", "UnitSetOverrideParameters(*, 405)"})));
    // Made gives the journal name of the unit the respawn created, so its ID can be compared with
    // GiantSlots[0], the word at offset 613.
    const std::string again = m.Made("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, *", at);
    EXPECT_EQ(WordAt(m.SaveBlock(), 613), m.U(again)) << "GiantSlots[0] holds the new giant";
    // Word 604 is CampMembersKilled, and giants are not among the 13 counted members, so a giant's
    // kill leaves it at 0.
    EXPECT_EQ(WordAt(m.SaveBlock(), 604), 0u) << "a giant does not count toward the camp";
    // The new one comes back too; the leader keeps his first ID.
    at = m.Kill(m.U(again));
    EXPECT_THAT(m.CallsOf(at), HasLine("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, false, true)"));
    at = m.Kill(m.U(GiantLeader()));
    EXPECT_THAT(m.CallsOf(at), HasLine("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, false, true)"));
    // The GiantLeader word at offset 38 still holds the ID from creation after his respawn.
    EXPECT_EQ(WordAt(m.SaveBlock(), 38), m.U(GiantLeader())) << "GiantLeader";
    // The giants of the other slots come back in their own slots as well.
    for (std::size_t slot : {1u, 2u, 4u}) {
        // The word for slot n sits at 613 + 4 * n, so slot 2 is at 621 and slot 4 at 629. Slot 3
        // holds the leader, already checked above.
        const std::uint32_t giant = WordAt(m.SaveBlock(), 613 + 4 * slot);
        at = m.Kill(giant);
        EXPECT_THAT(m.CallsOf(at), HasLine("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, false, true)")) << slot;
        EXPECT_EQ(m.Name(WordAt(m.SaveBlock(), 613 + 4 * slot)),
                  m.Made("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, *", at))
            << "GiantSlots[" << slot << "]";
    }

    // Once the camp is cleared none comes back: the giant of each of the
    // five slots dies and stays dead, its slot keeping the dead one.
    ClearCamp(m);
    const Bytes cleared = m.SaveBlock();
    ASSERT_EQ(ByteAt(cleared, 608), 1u) << "CampCleared";
    // After ClearCamp, each of the five slots' giants dies without a replacement or a new kill
    // watch. Its slot word still names the dead unit.
    for (std::size_t slot = 0; slot < 5; ++slot) {
        const std::uint32_t giant = WordAt(cleared, 613 + 4 * slot);
        const Calls calls = m.CallsOf(m.Kill(giant));
        EXPECT_THAT(calls, NoLine("UnitCreate(*")) << slot;
        EXPECT_THAT(calls, NoLine("RegisterUnitKilled(*")) << slot;
        EXPECT_EQ(WordAt(m.SaveBlock(), 613 + 4 * slot), giant) << "GiantSlots[" << slot << "]";
    }
}

// The once-flags of timers 46 to 50: the dwarf's reward arms them from the
// giants' arrival and again from timer 45; each giant sits down once.
TEST(MarshbornOp2GiantCamp, EachGiantSitsDownOnce)
{
    Mission m;
    m.Start();
    // Taking the quest and then bringing the item rewards the dwarf, which arms the timers this
    // test counts.
    TakeDwarfQuest(m);
    TalkToDwarf(m, true);
    const std::size_t mark = m.Mark();
    // Each giant's arrival at its own rest waypoint. The leader and the follower are journal
    // units, and the rest are map units.
    const std::pair<std::string, const char*> arrivals[] = {
        {"Ettin 0", "WP_ETTIN_CAMP_REST_1"}, {"Ettin 1", "WP_ETTIN_CAMP_REST_2"}, {"Ettin 2", "WP_ETTIN_CAMP_REST_3"},
        {GiantLeader(), "WP_ETTIN_CAMP_REST_4"}, {GiantFollower(), "WP_ETTIN_CAMP_REST_5"}};
    for (const auto& [unit, wp] : arrivals) {
        // A name starting with Unit# is a journal name resolved by U, and any other name is a map
        // name resolved by Id.
        const std::uint32_t id = unit.rfind("Unit#", 0) == 0 ? m.U(unit) : m.Id(unit);
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, id, m.Id(wp));
    }
    // Running timer 45 arms the sit-down timers a second time. Advancing 10 s then lets the
    // pending timers and the later rest loops fire.
    m.RunTimer(45);
    m.b.Advance(10);
    // Each of timers 46 to 50 reports twice, once for each arming. Yet the check below finds only
    // five sit-downs, so the second firing of each plays nothing.
    for (std::uint32_t t = 46; t <= 50; ++t)
        EXPECT_EQ(CountMatching(m.JournalSince(mark), vtest::TimerReportLine(t)), 2u) << t;
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitPlayAnimation(*, 74, *, false)"), 5u);
    EXPECT_THAT(calls, ContainsInOrder({"UnitPlayAnimation(Ettin 0, 74, 0, false)", "UnitPlayAnimation(Ettin 1, 74, 1, false)",
                                        "UnitPlayAnimation(Ettin 2, 74, 0, false)", "UnitPlayAnimation(Unit#34, 74, 1, false)",
                                        "UnitPlayAnimation(Unit#35, 74, 0, false)"}));
    // Then each giant's resting loop, once, with its own animation (the
    // loops 3.333 s after their sit-downs come before those after 5 s).
    EXPECT_THAT(vtest::Matching(calls, "UnitPlayAnimationLooped(*"),
                testing::UnorderedElementsAreArray(LinesLike({"UnitPlayAnimationLooped(Ettin 0, 83, -1)",
                                            "UnitPlayAnimationLooped(Ettin 1, 75, -1)",
                                            "UnitPlayAnimationLooped(Ettin 2, 83, -1)",
                                            "UnitPlayAnimationLooped(Unit#34, 75, -1)",
                                            "UnitPlayAnimationLooped(Unit#35, 83, -1)"})));
}

// Only a loaded block can halt the camp: then its handler ignores every
// report, and the talk only clears the dwarf leader's talk state.
TEST(MarshbornOp2GiantCamp, AHaltedCampIgnoresEveryReport)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    // Offset 52 is GiantCampHalted, set here in a loaded block because play itself does not set
    // it.
    block[52] = 1; // GiantCampHalted
    ASSERT_TRUE(m.LoadBlock(block));
    // With the camp halted, the giant leader's talk clears only the dwarf leader's talk state and
    // starts no stream.
    EXPECT_THAT(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.U(GiantLeader())),
                ElementsAreArray(LinesLike({"UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, -1)"})));
    EXPECT_TRUE(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_CAMP_TRIGGER"), 15).empty());
    for (const std::string& name : CampMembers())
        EXPECT_THAT(m.CallsOf(m.Kill(m.Id(name))), NoLine("RegisterCountdownGameTimer(63, *"));
    EXPECT_EQ(ByteAt(m.SaveBlock(), 52), 1u);
    EXPECT_EQ(ByteAt(m.SaveBlock(), 608), 0u) << "CampCleared";
}

// The kill tail: before the camp is cleared and while the player has not
// sided with the dwarf, camp kills count and giants come back; once sided
// with the dwarf, neither.
TEST(MarshbornOp2KillTail, CampKillsCountOnlyUntilTheDwarfIsHelped)
{
    Mission m;
    m.Start();
    // One counted kill before the dwarf is helped raises CampMembersKilled (word 604) from 0 to 1.
    m.Kill(m.Id("Ranger 0"));
    EXPECT_EQ(WordAt(m.SaveBlock(), 604), 1u) << "CampMembersKilled";
    TakeDwarfQuest(m);
    TalkToDwarf(m, true);
    // After the reward, a counted member's kill creates nothing, and a giant's kill brings no
    // replacement at the camp spawn.
    EXPECT_THAT(m.CallsOf(m.Kill(m.Id("Ranger 1"))), NoLine("UnitCreate(*"));
    EXPECT_THAT(m.CallsOf(m.Kill(m.Id("Ettin 0"))), NoLine("UnitCreate(24, 3, *, WP_CAMP_ETTIN_SPAWN, *"));
    EXPECT_EQ(WordAt(m.SaveBlock(), 604), 1u) << "no further count";
    EXPECT_EQ(ByteAt(m.SaveBlock(), 608), 0u) << "CampCleared";
}

// ---- The dwarf quest ------------------------------------------------------------------

struct QuestCase {
    const char* name;
    std::vector<bool> talksWithItem; // the talks in order: whether the item is held
    // The first line of each stream started over all the talks, in start order.
    std::vector<std::uint32_t> firstLines;
};

// Lets googletest print a case by its name instead of by its bytes.
void PrintTo(const QuestCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2DwarfQuest : public testing::TestWithParam<QuestCase> {};

TEST_P(MarshbornOp2DwarfQuest, StreamsFollowTheOrderAndTheRewardComesOnce)
{
    const QuestCase& c = GetParam();
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    // A talk with the item held needs the item trigger still pending. The failure is recorded, but
    // the talk still runs so the remaining checks report too.
    for (bool held : c.talksWithItem) {
        if (held && !m.b.FindPending(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 105))
            ADD_FAILURE() << "the item trigger is gone";
        TalkToDwarf(m, held);
    }
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(FirstLines(m, calls), ElementsAreArray(c.firstLines));
    // Item 105 is removed exactly once, however many talks came before the one that brings it.
    EXPECT_EQ(CountMatching(calls, "PlayerRemoveMissionItem(0, 105)"), 1u);
    EXPECT_THAT(calls, ContainsInOrder({"SetRoadblockPassability(0, true)", "UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, -1)",
                                        "MissionObjectiveMarkAsComplete(110, true)",
                                        "PlayerGiveGlobalExperience(0, 2000, false, -1, true)",
                                        "PlayerRemoveMissionItem(0, 105)", "ResourceAddSecondaryResource(0, 600)",
                                        "RemoveMinimapMarker(WP_LOST_DUERGAR_ITEM, 0)",
                                        "UnitSetInvincible(Ettin 0, false)", "UnitKill(Ranger 0)",
                                        "RegisterCountdownGameTimer(45, 15, -1)",
                                        "TimerStartScriptTimer(120, 2907, -1)", "RegisterCountdownGameTimer(64, 120, -1)",
                                        "UnitSetNPCDialogueState(Unit#34, -1)"}));
    EXPECT_THAT(calls, NoLine("UnitKill(Ettin 0)")) << "the giants survive";
    // Held at the very first talk: objective 110 is handed out for the
    // player right before it is complete.
    if (c.talksWithItem.front()) {
        EXPECT_THAT(calls, ContainsInOrder({"GetPlayer(0)", "MissionObjectiveEnable(110, 0, WP_LOST_DUERGAR_ITEM, true, false)",
                                            "MissionObjectiveMarkAsComplete(110, true)"}));
    }
    EXPECT_EQ(ByteAt(m.SaveBlock(), 769), 1u) << "SidedWithDwarf";
    // The quest's bytes as play left them: asked for the item only when a
    // talk came without it, the war counting down but not decided.
    const Bytes block = m.SaveBlock();
    // asked is true when any talk came without the item. For BroughtAtOnce it is false, so
    // DwarfItemAsked at byte 58 must stay 0.
    const bool asked = std::find(c.talksWithItem.begin(), c.talksWithItem.end(), false) != c.talksWithItem.end();
    EXPECT_EQ(ByteAt(block, 57), 1u) << "DwarfQuestTaken";
    EXPECT_EQ(ByteAt(block, 58), asked ? 1u : 0u) << "DwarfItemAsked";
    EXPECT_EQ(ByteAt(block, 60), 1u) << "DwarfRewarded";
    EXPECT_EQ(ByteAt(block, 770), 0u) << "WarDecided";
    EXPECT_EQ(ByteAt(block, 771), 1u) << "WarPending";
    // After the reward, no dialogue trigger on the dwarf leader is left pending.
    EXPECT_FALSE(m.b.FindPending(BSE_DIALOGUE_WITH_NPC, m.Id("UNIT_DUERGAR_LEADER"))) << "no further talk";
}

const QuestCase kQuestCases[] = {
    {"AskedThenBrought", {false, true}, {11100, 11120}},
    {"AskedTwiceThenBrought", {false, false, true}, {11100, 11115, 11120}},
    {"BroughtAtOnce", {true}, {11140}},
};

// Names each instance after its case, so a failure shows, for example, BroughtAtOnce instead of a
// parameter index.
INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2DwarfQuest, testing::ValuesIn(kQuestCases),
                         [](const testing::TestParamInfo<QuestCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp2DwarfQuest, TheRequestAndTheFoundItem)
{
    Mission m;
    m.Start();
    const std::size_t talk = TalkToDwarf(m, false);
    // A talk without the item sets the dwarf's talk state to 2, registers the next talk with him
    // and clears the giant leader's talk state.
    EXPECT_THAT(m.CallsOf(talk), ContainsInOrder({"DialogueStartDialogueStream(*)", "UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, 2)",
                                                  "RegisterDialogueWithNPC(UNIT_DUERGAR_LEADER)",
                                                  "UnitSetNPCDialogueState(Unit#34, -1)"}));
    // Tag 41 of that talk's stream hands objective 110 at the lost item's waypoint to player 0.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(41, talk)),
                ElementsAreArray(LinesLike({"GetPlayer(0)", "MissionObjectiveEnable(110, 0, WP_LOST_DUERGAR_ITEM, true, false)"})));
    // Picking up item 105 adds and selects lore entry 29 and moves the dwarf's talk state to 3.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 105, kNone),
                ElementsAreArray(LinesLike({"AddLoreEntry(29, true)", "SelectLoreEntry(29)",
                                            "UnitSetNPCDialogueState(UNIT_DUERGAR_LEADER, 3)"})));
    // Once the dwarf's quest is taken, the giant leader has nothing to say.
    EXPECT_TRUE(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.U(GiantLeader())).empty());
}

TEST(MarshbornOp2DwarfQuest, AfterTheGiantLeaderWasHeardTheDwarfSaysNothing)
{
    Mission m;
    m.Start();
    TalkToGiantLeader(m);
    // Once the giant leader has been heard, even a talk holding the item yields no call.
    // DwarfQuestTaken (57) and SidedWithDwarf (769) stay 0.
    EXPECT_TRUE(m.CallsOf(TalkToDwarf(m, true)).empty());
    EXPECT_EQ(ByteAt(m.SaveBlock(), 57), 0u) << "DwarfQuestTaken";
    EXPECT_EQ(ByteAt(m.SaveBlock(), 769), 0u) << "SidedWithDwarf";
}

// ---- The war ----------------------------------------------------------------------------

struct WarCase {
    const char* name;
    bool dwarfSide;
    bool playerWins;
};

void PrintTo(const WarCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp2War : public testing::TestWithParam<WarCase> {};

TEST_P(MarshbornOp2War, ObjectiveDecidedByTheSideThatFalls)
{
    const WarCase& c = GetParam();
    Mission m;
    m.Start();
    // Each side arms its own countdown: the dwarf's reward arms timer 64, and clearing the camp
    // after the leader's talk arms timer 63.
    std::uint32_t timer = 0;
    if (c.dwarfSide) {
        TakeDwarfQuest(m);
        TalkToDwarf(m, true);
        timer = 64;
    } else {
        TalkToGiantLeader(m);
        ClearCamp(m);
        timer = 63;
    }
    const std::size_t war = m.RunTimer(timer);
    const Calls scene = m.CallsOf(war);
    // The war scene fades out and kills the camp's giants while global damage is on, then plays
    // the music and camera path. Before fading back in, it registers the dwarf leader's kill.
    EXPECT_THAT(scene, ContainsInOrder({"TimerStopScriptTimer(1)", "CinematicFadeOutBeforeCinematic(1)",
                                        "UnitHideAll(true, 0, false)", "UnitEnableGlobalUnitDamage(true)",
                                        "UnitKill(Unit#34)", "UnitKill(Unit#35)", "UnitKill(Ettin 0)",
                                        "UnitEnableGlobalUnitDamage(false)", "MusicPlayMusic(17, 2, 1, 1, false, 15)",
                                        "CameraFollowPath(\"CP_WAR_BEGIN\")", "WaitGameTime(12)",
                                        "MusicSetVolume(0.8, 120)", "GameCameraMoveToWaypoint(WP_ETTIN_DUERGAR_WAR)",
                                        "RegisterUnitKilled(UNIT_DUERGAR_LEADER)", "CinematicFadeInAfterCinematic(1, true)"}));

    std::vector<std::uint32_t> giants, dwarf;
    // On the dwarf side, ten giants of player 4 come at the reinforcement waypoint. On the giant
    // side, five giants of player 3 come, the dwarf leader and dwarves 1 to 7 turn to player 4,
    // and units spawned at WP_DUERGARS_SPAWN join them.
    if (c.dwarfSide) {
        // Every unit of the war is made full size, with the flags (true, true).
        giants = m.Units("UnitCreateWithScale(24, 4, *, WP_ETTIN_REINFORCEMENT, (1, 1, 1), true, true)", war);
        EXPECT_EQ(giants.size(), 10u);
        dwarf.push_back(m.Id("UNIT_DUERGAR_LEADER"));
        for (int i = 1; i <= 7; ++i)
            dwarf.push_back(m.Id("UNIT_DUERGAR_" + std::to_string(i)));
    } else {
        giants = m.Units("UnitCreateWithScale(24, 3, *, WP_ETTIN_REINFORCEMENT, (1, 1, 1), true, true)", war);
        EXPECT_EQ(giants.size(), 5u);
        EXPECT_THAT(scene, ContainsInOrder({"UnitChangePlayer(UNIT_DUERGAR_LEADER, 4)", "UnitChangePlayer(UNIT_DUERGAR_7, 4)",
                                            "UnitCreateWithScale(33, 4, *, WP_DUERGARS_SPAWN, (1, 1, 1), true, true)",
                                            "UnitCreateWithScale(253, 4, *, WP_DUERGARS_SPAWN, (1, 1, 1), true, true)",
                                            "UnitCreateWithScale(33, 4, *, WP_DUERGARS_SPAWN, (1, 1, 1), true, true)",
                                            "UnitCreateWithScale(253, 4, *, WP_DUERGARS_SPAWN, (1, 1, 1), true, true)"}));
        // The dwarf leader who changed sides gets no override parameters in the scene.
        EXPECT_THAT(scene, NoLine("UnitSetOverrideParameters(UNIT_DUERGAR_LEADER, *"));
        dwarf.push_back(m.Id("UNIT_DUERGAR_LEADER"));
        for (int i = 1; i <= 7; ++i)
            dwarf.push_back(m.Id("UNIT_DUERGAR_" + std::to_string(i)));
        for (std::uint32_t id : m.Units("UnitCreateWithScale(*, 4, *, WP_DUERGARS_SPAWN, *", war))
            dwarf.push_back(id);
    }
    // The player's side loses when its units all die; wins when the enemy's do.
    const bool enemyIsGiants = c.dwarfSide;
    // falling is the giants when playerWins equals enemyIsGiants. A dwarf-side win (true, true)
    // kills the giants, and a dwarf-side loss kills the dwarves. A giant-side win (true, false)
    // kills the dwarves, and a giant-side loss (false, false) kills the giants.
    const std::vector<std::uint32_t>& falling = (c.playerWins == enemyIsGiants) ? giants : dwarf;
    const std::size_t mark = m.Mark();
    for (std::size_t i = 0; i < falling.size(); ++i) {
        m.Kill(falling[i]);
        // Objective 142 must stay undecided until the last unit of the falling side dies.
        if (i + 1 < falling.size()) {
            EXPECT_THAT(m.CallsSince(mark), NoLine("MissionObjectiveMark*(142, *")) << "after " << i + 1 << " kills";
        }
    }
    const Calls end = m.CallsSince(mark);
    EXPECT_THAT(end, HasLine(c.playerWins ? "MissionObjectiveMarkAsComplete(142, true)"
                                          : "MissionObjectiveMarkAsFailed(142, true)"));
    // Exactly one mark of objective 142, whichever way it went.
    EXPECT_EQ(CountMatching(end, "MissionObjectiveMark*(142, *"), 1u);
    if (c.playerWins) {
        // On a win, 12 units pass to player 0 on the dwarf side and 10 on the giant side.
        EXPECT_EQ(CountMatching(end, "UnitChangePlayer(*, 0)"), c.dwarfSide ? 12u : 10u);
    }
    // Byte 770 is WarDecided, which is still 0 after the reward in the quest tests.
    EXPECT_EQ(ByteAt(m.SaveBlock(), 770), 1u) << "WarDecided";
}

const WarCase kWarCases[] = {
    {"DwarfSideWins", true, true},
    {"DwarfSideLoses", true, false},
    {"GiantSideWins", false, true},
    {"GiantSideLoses", false, false},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2War, testing::ValuesIn(kWarCases),
                         [](const testing::TestParamInfo<WarCase>& info) { return std::string(info.param.name); });

// The camp cleared without the giant leader's talk while the dwarf quest is
// taken, then the dwarf rewarded: timers 63 and 64 are both armed. The
// first plays the war; the second raises no second enemy side, and the
// objective is won once the side of the first scene is dead.
TEST(MarshbornOp2War, FoughtOnceWhenBothCountdownsRun)
{
    Mission m;
    m.Start();
    TakeDwarfQuest(m);
    ClearCamp(m);
    // The 30-second advance between clearing the camp and the reward leaves both countdowns armed
    // at once, which the asserts below require.
    m.b.Advance(30);
    TalkToDwarf(m, true);
    ASSERT_TRUE(m.TimerArmed(63));
    ASSERT_TRUE(m.TimerArmed(64));
    const std::size_t war = m.RunTimer(63);
    // The scene started by timer 63 brings ten giants, the count seen in the dwarf-side war.
    const auto giants = m.Units("UnitCreateWithScale(24, *, *, WP_ETTIN_REINFORCEMENT, *", war);
    ASSERT_EQ(giants.size(), 10u);
    // The second countdown runs after the scene has played and produces no call.
    EXPECT_TRUE(m.CallsOf(m.RunTimer(64)).empty()) << "the second countdown plays nothing";
    const std::size_t mark = m.Mark();
    // Killing only those ten giants completes objective 142, so no second enemy side was raised.
    for (std::uint32_t g : giants)
        m.Kill(g);
    EXPECT_THAT(m.CallsSince(mark), HasLine("MissionObjectiveMarkAsComplete(142, true)"));
}

// A kill before the war scene never decides objective 142; a kill report
// for an empty slot is ignored entirely.
TEST(MarshbornOp2War, NothingDecidesBeforeTheSceneAndANoneKillIsIgnored)
{
    Mission m;
    m.Start();
    TakeDwarfQuest(m);
    TalkToDwarf(m, true);
    // Ambushers 0 to 6 (journal units 13 to 19) die before the war scene, and none of their kills
    // marks objective 142.
    for (std::uint32_t a = 0; a < 7; ++a)
        EXPECT_THAT(m.CallsOf(m.Kill(m.U(Ambusher(static_cast<int>(a))))), NoLine("MissionObjectiveMark*(142, *"));
    m.RunTimer(64);
    // After the scene, a kill watch on kNone is pending for the dwarf slots that hold no unit. A
    // kill report for kNone produces no call.
    ASSERT_TRUE(m.b.FindPending(BSE_UNIT_KILLED, kNone)) << "the empty dwarf slots are registered";
    EXPECT_TRUE(m.CallsOf(m.Kill(kNone)).empty());
}

} // namespace
