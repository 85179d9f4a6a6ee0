// Marshborn_Op_4: the tomb guardian and the spirits, the quest giver, the
// lore, the shrine, the illusion wall, the spider guard, the bases and the
// three-condition victory.
#include <functional>

#include "Story.h"
#include "vhost/testing/Slots.h"

using namespace m4;
using testing::ElementsAre;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// The guardian's streams A to F, by their journal names.
std::vector<std::string> GuardianStreams(Mission& m)
{
    // Each id recorded for a call matching this pattern becomes its journal name, in the order
    // AllCreatedBy returns them. The flags ending "true, false" set these streams apart from the
    // quest giver's, which QuestStreams matches by flags ending "false, false, false".
    std::vector<std::string> out;
    for (std::uint32_t id : m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, true, false)", 1))
        out.push_back(m.Name(id));
    return out;
}

// Fires one talk report at npc and returns the single stream it started. If none or several
// started, it returns an empty string, so an EXPECT_EQ against a stream name fails instead of
// picking one.
std::string TalkStream(Mission& m, std::uint32_t npc)
{
    const Calls started = vtest::Mission::StartedStreams(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, npc));
    return started.size() == 1 ? started[0] : "";
}

// Kills every spirit in the order Spirits() lists them, for checks where the order of the deaths
// is not under test.
void KillSpirits(Mission& m)
{
    for (std::uint32_t spirit : m.Spirits())
        m.Kill(spirit);
}

// Streams A to F are s[0] to s[5]. Each must carry the listed line ids and the guardian as
// speaker, and each must carry actor value 8.
TEST(MarshbornOp4Guardian, StreamsAToFCarryTheirLinesAndTags)
{
    Mission m;
    m.Start();
    const auto s = GuardianStreams(m);
    // An assertion rather than an expectation, because the loop below indexes s[0] to s[5] and
    // would read past a shorter vector.
    ASSERT_EQ(s.size(), 6u);
    struct Expect {
        std::vector<std::uint32_t> lines;
        std::vector<std::uint32_t> tags;
    };
    // Rows in stream order A to F, each holding the line ids and then the tags. C and D carry no
    // tag, and E and F have identical rows.
    const Expect expected[6] = {
        {{11400, 11405}, {5}}, {{11410, 11415}, {6}}, {{11425}, {}},
        {{11430}, {}},         {{11420}, {7, 8}},     {{11420}, {7, 8}},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        // 'A' + i turns the index into the stream letter for failure messages; for example, i = 4
        // gives 'E'.
        SCOPED_TRACE("stream " + std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(m.StreamLines(s[i]), expected[i].lines);
        EXPECT_EQ(m.StreamSpeaker(s[i]), m.Name(m.Guardian()));
        EXPECT_EQ(m.StreamActor(s[i]), 8u);
    }
    // Each tag is armed once, right after the stream that carries it.
    const Calls all = m.CallsSince(0);
    // Counted over every call since index 0. E and F both carry 7 and 8, yet each of those is
    // still expected to be registered only once.
    EXPECT_EQ(CountMatching(all, "RegisterDialogueLine(5)"), 1u);
    EXPECT_EQ(CountMatching(all, "RegisterDialogueLine(6)"), 1u);
    EXPECT_EQ(CountMatching(all, "RegisterDialogueLine(7)"), 1u);
    EXPECT_EQ(CountMatching(all, "RegisterDialogueLine(8)"), 1u);
}

// The first talk plays A, and a later talk before the break plays C. Because the guardian has
// already been talked to, the break itself arms the five spirit waypoints, and the talk after it
// plays D.
TEST(MarshbornOp4Guardian, TalkBeforeTheBreakPlaysAThenCAndTheBreakArmsTheSpirits)
{
    Mission m;
    m.Start();
    const auto s = GuardianStreams(m);
    const std::uint32_t guardian = m.Guardian();
    // The guardian turns to the player's unit nearest to it, when there is one.
    const std::uint32_t champion = m.CreatedBy("UnitCreate(231, 0, *", 2);
    // Scripts the host's reply to the nearest-unit query so that the mission receives champion.
    m.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {}, 1, Value::U(champion));
    const std::size_t firstAt = m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
    // This is the exact sequence of the first talk: the guardian's position, the nearest-unit
    // query around it, the turn, stream A, talk state 2 and a fresh talk registration.
    const Calls first = m.CallsOf(firstAt);
    EXPECT_THAT(first, ElementsAreArray(LinesLike({"UnitGetPosition(" + m.Name(guardian) + ", *",
                                                   "UnitGetNearestPlayerUnitToLocation(0, *",
                                                   "UnitFaceUnit(" + m.Name(guardian) + ", " + m.Name(champion) +
                                                       ", true, false)",
                                                   "DialogueStartDialogueStream(" + s[0] + ")",
                                                   "UnitSetNPCDialogueState(" + m.Name(guardian) + ", 2)",
                                                   "RegisterDialogueWithNPC(" + m.Name(guardian) + ")"})));
    // Stream A's tag shows the quest's three objectives, 211 first.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(5, firstAt)),
                ElementsAreArray(LinesLike({"MissionObjectiveEnable(211, -1, -1, true, false)",
                                            "MissionObjectiveEnable(212, -1, -1, false, false)",
                                            "MissionObjectiveEnable(210, -1, -1, false, false)"})));
    // The champion reply is dropped and replaced by kNone, so the next talk's query finds no unit.
    m.b.ClearAnswers("UnitGetNearestPlayerUnitToLocation");
    m.b.AnswerOut("UnitGetNearestPlayerUnitToLocation", {}, 1, Value::U(kNone));
    EXPECT_THAT(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, guardian), NoLine("UnitFaceUnit(*"))
        << "no player unit found: the guardian does not turn";
    // This is the third talk, still before the break; like every talk after A but before the
    // break, it is expected to play C.
    EXPECT_EQ(TalkStream(m, guardian), s[2]);
    m.Discover();
    // Discover is called before BreakRitual in every test here that breaks the ritual.
    const Calls broken = m.CallsOf(m.BreakRitual(false));
    // Five registrations with radius 20, one for each WP_TRAPPED_SPIRIT_0n waypoint. The next test
    // shows that without an earlier talk the break arms none of them.
    EXPECT_EQ(CountMatching(broken, "RegisterPlayerNearWaypoint(0, WP_TRAPPED_SPIRIT_0*, 20)"), 5u);
    EXPECT_EQ(TalkStream(m, guardian), s[3]);
}

// The reverse order to the previous test. A break with no earlier talk arms nothing, the first
// talk then plays B, and B's tag 6 arms the spirits instead.
TEST(MarshbornOp4Guardian, TalkAfterTheBreakPlaysBWhoseTagArmsTheSpirits)
{
    Mission m;
    m.Start();
    const auto s = GuardianStreams(m);
    m.Discover();
    EXPECT_THAT(m.CallsOf(m.BreakRitual(false)), NoLine("RegisterPlayerNearWaypoint(*"));
    EXPECT_EQ(TalkStream(m, m.Guardian()), s[1]);
    // Waits, from the current mark, for stream B to report tag 6.
    const Calls tag6 = m.CallsOf(m.AwaitTag(6, m.Mark()));
    // Order matters here: 211 and 212 are enabled without focus, 210 with it, and only after that
    // is 212 marked complete.
    EXPECT_THAT(tag6, ContainsInOrder({"MissionObjectiveEnable(211, -1, -1, false, false)",
                                       "MissionObjectiveEnable(212, -1, -1, false, false)",
                                       "MissionObjectiveEnable(210, -1, -1, true, false)",
                                       "MissionObjectiveMarkAsComplete(212, true)"}));
    // The same five registrations the break makes in the other order, now coming from tag 6.
    EXPECT_EQ(CountMatching(tag6, "RegisterPlayerNearWaypoint(0, WP_TRAPPED_SPIRIT_0*, 20)"), 5u);
}

// Each spirit, approached after the break, awakens once and attacks; the
// third and the fourth also set the roadblock each of them guards.
struct SpiritCase {
    // The spirit number is 1-based; the test maps it to slot spirit - 1 of Spirits().
    int spirit; // 1 to 5
    std::vector<std::string> nearRoadblock;   // after the approach's animation call
    std::vector<std::string> awakeRoadblock;  // after the attack order
};
// gtest uses this overload in failure messages and parameter listings, printing "spirit n" instead
// of raw bytes.
void PrintTo(const SpiritCase& c, std::ostream* os)
{
    *os << "spirit " << c.spirit;
}

class MarshbornOp4Spirit : public testing::TestWithParam<SpiritCase> {};

// The setup talks to the guardian first and then breaks the ritual, which arms every spirit
// waypoint as the earlier test shows.
TEST_P(MarshbornOp4Spirit, AwakensOnceAttacksAndSetsItsRoadblock)
{
    const SpiritCase& c = GetParam();
    Mission m;
    m.Start();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
    m.Discover();
    m.BreakRitual(false);
    const auto spirits = m.Spirits();
    // For example, spirit 3 gives the unit name FREE_SPIRIT_3 and the waypoint
    // WP_TRAPPED_SPIRIT_03.
    const std::string n = std::to_string(c.spirit);
    const std::string name = "FREE_SPIRIT_" + n;
    const std::string waypoint = "WP_TRAPPED_SPIRIT_0" + n;
    // Every approach makes the spirit interactable, plays animation 84 once and registers for that
    // animation's end. The case's own roadblock calls are appended after these.
    std::vector<std::string> near = {"UnitSetNonInteractable(" + name + ", false)",
                                     "UnitPlayAnimationOnce(" + name + ", 84, -1)",
                                     "RegisterAnimationComplete(" + name + ", -1)"};
    near.insert(near.end(), c.nearRoadblock.begin(), c.nearRoadblock.end());
    EXPECT_THAT(m.CallsOf(m.PlayerNear(waypoint, 20)), ElementsAreArray(LinesLike(near)));
    std::vector<std::string> awake = {"UnitAttackPlayerUnit(" + name + ", 0, false)"};
    awake.insert(awake.end(), c.awakeRoadblock.begin(), c.awakeRoadblock.end());
    // The animation-complete report is sent for the spirit's id, found by slot c.spirit - 1, with
    // kNone as its last argument. The attack order must come first, followed only by that case's
    // roadblock calls.
    EXPECT_THAT(m.FireAndCalls(BSE_ANIMATION_COMPLETE, spirits[c.spirit - 1], kNone),
                ElementsAreArray(LinesLike(awake)));
    // The waypoint is armed once: nothing left to report.
    EXPECT_EQ(m.b.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(waypoint), 20), 0u);
}

// Only spirits 3 and 4 touch roadblocks. Spirit 3 closes roadblock 1 when it awakens; spirit 4
// opens roadblock 2 on approach and closes it on awakening.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4Guardian, MarshbornOp4Spirit,
                         testing::Values(SpiritCase{1, {}, {}}, SpiritCase{2, {}, {}},
                                         SpiritCase{3, {}, {"SetRoadblockPassability(1, false)"}},
                                         SpiritCase{4, {"SetRoadblockPassability(2, true)"},
                                                    {"SetRoadblockPassability(2, false)"}},
                                         SpiritCase{5, {}, {}}),
                         [](const testing::TestParamInfo<SpiritCase>& info) {
                             // Test names become Spirit1 to Spirit5.
                             return "Spirit" + std::to_string(info.param.spirit);
                         });

// After the break, the spirit of the first slot or of the last dies last:
// only that death ends the spirits' fight (the guardian's talk state 3).
class MarshbornOp4SpiritDiesLast : public testing::TestWithParam<std::size_t> {};

// The shared helper receives the spirits, the slot that must die last and the line that only that
// last death may produce.
TEST_P(MarshbornOp4SpiritDiesLast, TheLastSpiritsDeathEndsTheFightWhicheverSlotItHolds)
{
    Mission m;
    m.Start();
    const std::uint32_t guardian = m.Guardian();
    // Talking before the break makes the break arm the spirits, as in the earlier test.
    m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
    m.Discover();
    m.BreakRitual(false);
    vtest::ExpectLastDeathDecides(m, m.Spirits(), GetParam(), "UnitSetNPCDialogueState(" + m.Name(guardian) + ", 3)");
}

// Slots 0 and 4 are the first and last of the five spirits.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4Guardian, MarshbornOp4SpiritDiesLast, testing::Values(0u, 4u),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "Slot" + std::to_string(info.param);
                         });

// The path from the break to the end of the quest: talk B, the spirits' deaths, talk E with its
// tags 7 and 8, the scrolls, and two pick-ups.
TEST(MarshbornOp4Guardian, LastSpiritAfterTheBreakSetsState3AndTheLastTalkPlacesScrolls)
{
    Mission m;
    m.Start();
    const auto s = GuardianStreams(m);
    const std::uint32_t guardian = m.Guardian();
    m.Discover();
    m.BreakRitual(false);
    // With no talk before the break, the first talk after it is B.
    EXPECT_EQ(TalkStream(m, guardian), s[1]) << "B: the first talk after the break";
    const auto spirits = m.Spirits();
    // The condition i + 1 < size kills every spirit but the last; with five spirits that is slots
    // 0 to 3. None of these deaths may change the guardian's talk state.
    for (std::size_t i = 0; i + 1 < spirits.size(); ++i)
        EXPECT_THAT(m.CallsOf(m.Kill(spirits[i])), NoLine("UnitSetNPCDialogueState(*"));
    // Slot 4 is the last of the five, so this death must play effect 858 and then set state 3.
    const Calls last = m.CallsOf(m.Kill(spirits[4]));
    EXPECT_THAT(last, ContainsInOrder({"EffectPlayPosition(858, *", "UnitSetNPCDialogueState(" + m.Name(guardian) + ", 3)"}));

    // talkAt is kept because tags 7 and 8 are awaited from this talk's index.
    const std::size_t talkAt = m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
    const Calls talk = m.CallsOf(talkAt);
    EXPECT_THAT(talk, HasLine("DialogueStartDialogueStream(" + s[4] + ")")) << "E";
    // State -1 with no fresh talk registration, so the guardian is left with no further talk.
    EXPECT_THAT(talk, HasLine("UnitSetNPCDialogueState(" + m.Name(guardian) + ", -1)"));
    EXPECT_THAT(talk, NoLine("RegisterDialogueWithNPC(*"));

    // The stream reports its node's two tags as it plays.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(7, talkAt)),
                ElementsAreArray(LinesLike({"MissionObjectiveMarkAsComplete(212, false)",
                                            "MissionObjectiveMarkAsComplete(210, false)",
                                            "MissionObjectiveMarkAsComplete(211, true)"})));
    // Tag 8 places four scroll objects at the tomb waypoints and then registers four pick-ups,
    // with cookies 18 to 21.
    const Calls scrolls = m.CallsOf(m.AwaitTag(8, talkAt));
    EXPECT_THAT(scrolls, ElementsAreArray(LinesLike({
                             "ObjectCreateObject(917, 0, *, WP_TOMB_SCROLL_01, 0)",
                             "ObjectCreateObject(921, 0, *, WP_TOMB_SCROLL_02, 0)",
                             "ObjectCreateObject(925, 0, *, WP_TOMB_SCROLL_03, 0)",
                             "ObjectCreateObject(923, 0, *, WP_TOMB_SCROLL_04, 0)",
                             "RegisterPlayerGainedPickupItem(0, 72, 18)",
                             "RegisterPlayerGainedPickupItem(0, 63, 19)",
                             "RegisterPlayerGainedPickupItem(0, 75, 20)",
                             "RegisterPlayerGainedPickupItem(0, 65, 21)",
                         })));
    // The first pick-up (item 63, cookie 19) must make no call at all.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 63, 19), testing::IsEmpty());
    const Calls second = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 65, 21);
    // The second pick-up removes all four scroll objects and the guardian in one report.
    EXPECT_EQ(CountMatching(second, "ObjectDeleteObject(*"), 4u);
    EXPECT_THAT(second, HasLine("UnitDelete(" + m.Name(guardian) + ")"));
    // A third pick-up finds the quest over.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 72, 18), testing::IsEmpty());
}

// Any two of the four scrolls (cookies 18 to 21, both ends of the range
// among them) end the quest: the first pick-up changes nothing, the second
// deletes the scrolls and the guardian.
struct ScrollPairCase {
    // Item id and cookie for each pick-up, in the order the pick-up report takes them after player
    // 0.
    std::uint32_t firstItem, firstCookie, secondItem, secondCookie;
};
// Failure messages show the cookie order, such as "cookies 18 then 20".
void PrintTo(const ScrollPairCase& c, std::ostream* os)
{
    *os << "cookies " << c.firstCookie << " then " << c.secondCookie;
}

class MarshbornOp4Scrolls : public testing::TestWithParam<ScrollPairCase> {};

// Plays to the guardian's last talk, whose tag 8 lays out the scrolls; the
// guardian.
std::uint32_t PlayToTheScrolls(Mission& m)
{
    // This helper starts the mission itself, so callers must pass one that has not been started.
    m.Start();
    const std::uint32_t guardian = m.Guardian();
    m.Discover();
    m.BreakRitual(false);
    // This first talk after the break plays B. Killing all five spirits then sets state 3, so the
    // next talk plays E.
    m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
    for (std::uint32_t spirit : m.Spirits())
        m.Kill(spirit);
    // The helper returns only after tag 8 has arrived, so the scrolls exist and their pick-ups are
    // registered.
    m.AwaitTag(8, m.Fire(BSE_DIALOGUE_WITH_NPC, guardian));
    return guardian;
}

TEST_P(MarshbornOp4Scrolls, TheSecondPickUpEndsTheQuest)
{
    const ScrollPairCase& c = GetParam();
    Mission m;
    const std::uint32_t guardian = PlayToTheScrolls(m);
    // The first pick-up of the pair must change nothing.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.firstItem, c.firstCookie), testing::IsEmpty());
    const Calls second = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, c.secondItem, c.secondCookie);
    EXPECT_EQ(CountMatching(second, "ObjectDeleteObject(*"), 4u);
    EXPECT_THAT(second, HasLine("UnitDelete(" + m.Name(guardian) + ")"));
}

// The pairs use every cookie, including both ends 18 and 21, and each pair is tried in both
// orders.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4Guardian, MarshbornOp4Scrolls,
                         testing::Values(ScrollPairCase{72, 18, 75, 20}, ScrollPairCase{75, 20, 72, 18},
                                         ScrollPairCase{63, 19, 65, 21}, ScrollPairCase{65, 21, 63, 19}),
                         [](const testing::TestParamInfo<ScrollPairCase>& info) {
                             // Names such as Cookies18Then20 keep the rows of each pair apart.
                             return "Cookies" + std::to_string(info.param.firstCookie) + "Then" +
                                    std::to_string(info.param.secondCookie);
                         });

// The count of pick-ups belongs to a battle: in a new battle in the plug-in
// still loaded, after one whose quest was done, it is again the second
// pick-up that ends the quest.
TEST(MarshbornOp4Guardian, ANewBattleInTheLoadedPlugInEndsItsQuestAtItsOwnSecondPickUp)
{
    // The first battle ends its quest with two pick-ups.
    Mission first;
    PlayToTheScrolls(first);
    first.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 72, 18);
    first.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 75, 20);

    Mission second;
    // The second battle reuses the first one's loaded plug-in. If the first battle's count carried
    // over, the first pick-up below would not be empty.
    second.TakePluginFrom(first);
    const std::uint32_t guardian = PlayToTheScrolls(second);
    EXPECT_THAT(second.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 72, 18), testing::IsEmpty());
    const Calls ends = second.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 75, 20);
    EXPECT_EQ(CountMatching(ends, "ObjectDeleteObject(*"), 4u);
    EXPECT_THAT(ends, HasLine("UnitDelete(" + second.Name(guardian) + ")"));
}

// Spirits that all die before the break leave the talk state alone. The break then sets state 3 at
// once, and the next talk plays F, which has the same lines and tags as E.
TEST(MarshbornOp4Guardian, SpiritsBeforeTheBreakWaitForItAndEarlyTalkPlaysF)
{
    Mission m;
    m.Start();
    const auto s = GuardianStreams(m);
    const std::uint32_t guardian = m.Guardian();
    // The first talk, with no break yet, plays A.
    EXPECT_EQ(TalkStream(m, guardian), s[0]);
    const std::size_t mark = m.Mark();
    // All five die before the break, and nothing since the mark may touch a talk state.
    KillSpirits(m);
    EXPECT_THAT(m.CallsSince(mark), NoLine("UnitSetNPCDialogueState(*"));
    m.Discover();
    // Because no spirit is left alive, the break itself sets state 3.
    EXPECT_THAT(m.CallsOf(m.BreakRitual(false)), HasLine("UnitSetNPCDialogueState(" + m.Name(guardian) + ", 3)"));
    EXPECT_EQ(TalkStream(m, guardian), s[5]) << "F";
}

// ---- The quest giver ------------------------------------------------------------

std::vector<std::string> QuestStreams(Mission& m, std::size_t from)
{
    // Only streams recorded from index from onward are kept, which leaves out streams made before
    // the approach.
    std::vector<std::string> out;
    for (std::uint32_t id : m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, false, false)", 1, from))
        out.push_back(m.Name(id));
    return out;
}

TEST(MarshbornOp4QuestGiver, WalkUpStartsStreamOneAndTheTalkThatFollowsStartsNothing)
{
    Mission m;
    m.Start();
    const std::uint32_t giver = m.QuestGiver();
    // PlayerNear returns the index of the approach's report; that index anchors the stream search
    // and the awaited tags.
    const std::size_t at = m.PlayerNear("WP_GREATHAWK", 10);
    const auto streams = QuestStreams(m, at);
    ASSERT_EQ(streams.size(), 3u);
    // Stream 1 has four lines, stream 2 repeats only 11405, and stream 3 plays 11410.
    EXPECT_EQ(m.StreamLines(streams[0]), (std::vector<std::uint32_t>{11400, 11402, 11403, 11405}));
    EXPECT_EQ(m.StreamLines(streams[1]), std::vector<std::uint32_t>{11405});
    EXPECT_EQ(m.StreamLines(streams[2]), std::vector<std::uint32_t>{11410});
    EXPECT_EQ(m.StreamSpeaker(streams[0]), m.Name(giver));
    // One node for the three streams: the giver speaks with no actor of its
    // own, the tags set on the first stream's last node ride on into the
    // second, and the third changes only the second tag.
    const std::string g = m.Name(giver);
    // The shared ending of every node: eight -1 values and the closing braces.
    const std::string none = ", [-1, -1, -1, -1, -1, -1, -1, -1]})";
    // Only the node-adding calls are compared, in full and in order, so an extra, missing or
    // reordered node fails.
    EXPECT_THAT(vtest::Matching(m.CallsOf(at), "DialogueAddNodeToDialogueStream(*"),
                ElementsAreArray(LinesLike({
                    "DialogueAddNodeToDialogueStream(" + streams[0] + ", {11400, " + g + ", -1, -1, -1, -1" + none,
                    "DialogueAddNodeToDialogueStream(" + streams[0] + ", {11402, " + g + ", -1, -1, -1, -1" + none,
                    "DialogueAddNodeToDialogueStream(" + streams[0] + ", {11403, " + g + ", -1, -1, -1, -1" + none,
                    "DialogueAddNodeToDialogueStream(" + streams[0] + ", {11405, " + g + ", -1, -1, 2, 3" + none,
                    "DialogueAddNodeToDialogueStream(" + streams[1] + ", {11405, " + g + ", -1, -1, 2, 3" + none,
                    "DialogueAddNodeToDialogueStream(" + streams[2] + ", {11410, " + g + ", -1, -1, 2, 4" + none,
                })));
    // Tag 3 is registered before stream 1 starts, so the stream's report of it has a listener.
    EXPECT_THAT(m.CallsOf(at), ContainsInOrder({"RegisterDialogueLine(3)", "DialogueStartDialogueStream(" + streams[0] + ")"}));
    // A talk that follows the walk-up while its stream is still playing starts no stream.
    EXPECT_THAT(vtest::Mission::StartedStreams(m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, giver)), testing::IsEmpty());

    // Tag 3 from the walk-up re-arms talk, enables objective 99 with focus and sets the giver's
    // state 2.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(3, at)),
                ElementsAreArray(LinesLike({"RegisterDialogueWithNPC(" + m.Name(giver) + ")",
                                            "MissionObjectiveEnable(99, -1, -1, true, false)",
                                            "UnitSetNPCDialogueState(" + m.Name(giver) + ", 2)"})));
    // The boss alive: stream 2; dead: state 3, then stream 3 and the reward.
    std::size_t talk = m.Fire(BSE_DIALOGUE_WITH_NPC, giver);
    // With the boss alive, the next talk plays stream 2.
    EXPECT_THAT(vtest::Mission::StartedStreams(m.CallsOf(talk)), ElementsAre(streams[1]));
    // Stream 2 carries tag 3 as well, but this time the objective must not be enabled again.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(3, talk)), NoLine("MissionObjectiveEnable(*")) << "the quest is given once";
    // The boss's death sets the giver's state 3.
    EXPECT_THAT(m.CallsOf(m.Kill(m.Id("UNIT_BOSS"))), HasLine("UnitSetNPCDialogueState(" + m.Name(giver) + ", 3)"));
    talk = m.Fire(BSE_DIALOGUE_WITH_NPC, giver);
    EXPECT_THAT(vtest::Mission::StartedStreams(m.CallsOf(talk)), ElementsAre(streams[2]));
    // Tag 4 from stream 3 gives the reward: effect 840, object 1240 at a position, removal of the
    // giver, then completion of 99.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(4, talk)),
                ContainsInOrder({"EffectPlayPosition(840, *", "ObjectCreateObjectAtPosition(1240, 0, *, *, *, 0)",
                                 "UnitDelete(" + m.Name(giver) + ")", "MissionObjectiveMarkAsComplete(99, true)"}));
}

// Killing the boss before any talk does not skip the quest's opening.
TEST(MarshbornOp4QuestGiver, BossDeadBeforeTheQuestStillPlaysStreamOneFirst)
{
    Mission m;
    m.Start();
    const std::uint32_t giver = m.QuestGiver();
    m.Kill(m.Id("UNIT_BOSS"));
    // A talk with no walk-up still creates the three streams and starts stream 1.
    const std::size_t at = m.Fire(BSE_DIALOGUE_WITH_NPC, giver);
    const auto streams = QuestStreams(m, at);
    ASSERT_EQ(streams.size(), 3u);
    EXPECT_THAT(m.CallsOf(at), HasLine("DialogueStartDialogueStream(" + streams[0] + ")"));
    EXPECT_THAT(m.CallsOf(m.AwaitTag(3, at)), HasLine("MissionObjectiveEnable(99, -1, -1, true, false)"));
    // The next talk goes straight to stream 3, because the boss is already dead.
    EXPECT_EQ(TalkStream(m, giver), streams[2]);
}

// ---- Lore, shrine, wall, spider guard ------------------------------------------

struct LoreCase {
    // name: the test name and printed label.
    const char* name;
    // type: the value scripted as the reader's unit type.
    std::uint32_t type;
    // lines: the line ids the started stream must hold, in order.
    std::vector<std::uint32_t> lines;
    // tag: the tag only the last node carries; 1 and 0 lead to different results.
    std::uint32_t tag;
};
void PrintTo(const LoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4Lore : public testing::TestWithParam<LoreCase> {};

// Reading lore picks its text and its tag from the reader's unit type.
TEST_P(MarshbornOp4Lore, ReaderTypeChoosesTheText)
{
    const LoreCase& c = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t reader = m.CreatedBy("UnitCreate(231, 0, *", 2);
    // The reply to UnitGetUnitType is scripted for this reader alone, so the case's type drives
    // the choice.
    m.b.AnswerFor("UnitGetUnitType", {Value::U(reader)}, Value::U(c.type));
    // Context action 46 on the lore object, performed by the reader.
    const std::size_t at = m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("OBJECT_SHAMAN_LORE"), 46, reader);
    const Calls calls = m.CallsOf(at);
    const Calls started = vtest::Mission::StartedStreams(calls);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), c.lines);
    EXPECT_EQ(m.StreamActor(started[0]), 9u);
    EXPECT_EQ(m.StreamSpeaker(started[0]), m.Name(reader));
    // Every node: the reader speaking with voice 9 and host word 7 at 871;
    // the last node alone carries the tag, as its second.
    std::vector<std::string> nodes;
    // Builds the expected nodes. Only the last one (i + 1 == size) holds c.tag; the others hold
    // -1. For example, three lines with tag 1 put the 1 on the third node only.
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        nodes.push_back("DialogueAddNodeToDialogueStream(" + started[0] + ", {" + std::to_string(c.lines[i]) + ", " +
                        m.Name(reader) + ", 9, -1, -1, " +
                        (i + 1 == c.lines.size() ? std::to_string(c.tag) : std::string("-1")) +
                        ", [-1, -1, -1, -1, -1, -1, -1, 871]})");
    EXPECT_THAT(vtest::Matching(calls, "DialogueAddNodeToDialogueStream(*"), ElementsAreArray(LinesLike(nodes)));
    // The object stops being targetable first, and the tag is registered before the stream starts.
    EXPECT_THAT(calls, ContainsInOrder({"ObjectSetContextTargetable(OBJECT_SHAMAN_LORE, false)",
                                        "DialogueCreateMonologueStream(true, " + started[0] + ", true, true, false)",
                                        "RegisterDialogueLine(" + std::to_string(c.tag) + ")",
                                        "DialogueStartDialogueStream(*"}));
    const Calls tag = m.CallsOf(m.AwaitTag(c.tag, at));
    // Tag 1 (shaman types 234 and 228) grants technique 296. Tag 0 (type 231) resets the lore
    // object and re-registers action 46, so that reader can read it again.
    if (c.tag == 1)
        EXPECT_THAT(tag, ElementsAre(vtest::Line("PlayerAddTechnique(0, 296)")));
    else
        EXPECT_THAT(tag, ElementsAreArray(LinesLike({"ObjectResetContextActionState(OBJECT_SHAMAN_LORE, true)",
                                                     "RegisterObjectContextAction(OBJECT_SHAMAN_LORE, 46)"})));
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Lore,
                         testing::Values(LoreCase{"Shaman234", 234, {11400, 11402, 11403}, 1},
                                         LoreCase{"Shaman228", 228, {11400, 11402, 11403}, 1},
                                         LoreCase{"OtherReader", 231, {11405, 11407}, 0}),
                         [](const testing::TestParamInfo<LoreCase>& info) { return std::string(info.param.name); });

struct ShrineCase {
    // name: test name and printed label.
    const char* name;
    // difficulty: passed to the Mission constructor.
    std::uint32_t difficulty;
    // rewards: the expected son creations and the waits between them, in order.
    std::vector<std::string> rewards;
};
void PrintTo(const ShrineCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4Shrine : public testing::TestWithParam<ShrineCase> {};

// Using the shrine spawns sons whose number and timing depend on difficulty; the rest of the scene
// is the same for every row.
TEST_P(MarshbornOp4Shrine, GivesItsUnitsByDifficulty)
{
    const ShrineCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    // Approaching within 15 enables objective 98 and registers spell 499 on the shrine.
    EXPECT_THAT(m.CallsOf(m.PlayerNear("WP_NATURE_SHRINE", 15)),
                ElementsAreArray(LinesLike({"MissionObjectiveEnable(98, -1, -1, true, false)",
                                            "RegisterSpellActivatedOnObject(SHRINE_OF_NATURE, 499)"})));
    const Calls calls = m.CallsOf(m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("SHRINE_OF_NATURE"), 499));
    // Only son creations and the three known waits are kept, so each difficulty's sequence can be
    // compared exactly.
    Calls rewards;
    for (const std::string& call : calls)
        if (vtest::LineMatches(call, "UnitCreateWithStateAnimState(229, *") ||
            vtest::LineMatches(call, "WaitGameTime(0.9)") || vtest::LineMatches(call, "WaitGameTime(0.6)") ||
            vtest::LineMatches(call, "WaitGameTime(1.1)"))
            rewards.push_back(call);
    EXPECT_THAT(rewards, ElementsAreArray(LinesLike(c.rewards)));
    // Each son is kept in his own slot, the first in the first.
    const auto sons = m.AllCreatedBy("UnitCreateWithStateAnimState(229, 0, *", 2);
    // The save block must hold each son's id in RewardUnits[i], in creation order. With difficulty
    // 7 there are no sons, and the loop runs zero times.
    const Bytes block = m.SaveBlock();
    for (std::size_t i = 0; i < sons.size(); ++i)
        EXPECT_EQ(WordAt(block, m4::Layout().Offset("RewardUnits[" + std::to_string(i) + "]")), sons[i]) << "son " << i;
    // The rest of the scene, in order, from removing mission item 168 to lore entry 72.
    EXPECT_THAT(calls, ContainsInOrder({"PlayerRemoveMissionItem(0, 168)", "CinematicFadeOutBeforeCinematic(2.5)",
                                        "ObjectStartCrossFade(SHRINE_OF_NATURE, 3000, 0)",
                                        "SoundPlaySoundAtWaypoint(1137, WP_SON_2, -1, 0, -1, false)",
                                        "CinematicFadeInAfterCinematic(2.5, true)",
                                        "MissionObjectiveMarkAsComplete(98, true)", "EnableBuildingType(11, true)",
                                        "AddHint(76)", "AddLoreEntry(72, true)"}));
    // The third sound fades during the scene, the first and second, in
    // that order, once it has ended.
    const std::string first = m.ResultOf("SoundPlaySound(1207, 1, 8, -1, false)");
    const std::string second = m.ResultOf("SoundPlaySound(1212, 1, 5, -1, false)");
    const std::string third = m.ResultOf("SoundPlaySound(2006, 0.8, 9, -1, false)");
    // The third sound stops before CinematicEnd; the first and then the second stop after it,
    // followed by the music volume change.
    EXPECT_THAT(calls, ContainsInOrder({"SoundStopSound(" + third + ", 5)", "CinematicEnd(2.5, true)",
                                        "SoundStopSound(" + first + ", 5)", "SoundStopSound(" + second + ", 5)",
                                        "MusicSetVolume(0.8, 20)"}));
}

// Easy gives three sons with waits of 0.9 and 0.6. Normal gives two with a wait of 1.1, and Hard
// gives one. Difficulty 7 gives none.
INSTANTIATE_TEST_SUITE_P(
    MarshbornOp4, MarshbornOp4Shrine,
    testing::Values(ShrineCase{"Easy", kEasy,
                               {"UnitCreateWithStateAnimState(229, 0, *, WP_SON_1, 71, false, true)",
                                "WaitGameTime(0.9)",
                                "UnitCreateWithStateAnimState(229, 0, *, WP_SON_2, 71, false, true)",
                                "WaitGameTime(0.6)",
                                "UnitCreateWithStateAnimState(229, 0, *, WP_SON_3, 71, false, true)"}},
                    ShrineCase{"Normal", kNormal,
                               {"UnitCreateWithStateAnimState(229, 0, *, WP_SON_1, 71, false, true)",
                                "WaitGameTime(1.1)",
                                "UnitCreateWithStateAnimState(229, 0, *, WP_SON_2, 71, false, true)"}},
                    ShrineCase{"Hard", kHard, {"UnitCreateWithStateAnimState(229, 0, *, WP_SON_1, 71, false, true)"}},
                    ShrineCase{"Seven", 7, {}}),
    [](const testing::TestParamInfo<ShrineCase>& info) { return std::string(info.param.name); });

// A unit of type 231 near the wall opens it with a short scene; type 226 does nothing.
TEST(MarshbornOp4IllusionWall, OpensForType231Only)
{
    Mission m;
    m.Start();
    // The unit of type 231 that cannot attack during the scene.
    const std::string champion = m.Name(m.CreatedBy("UnitCreate(231, 0, *", 2));
    // Type 226 at the same waypoint must make no call.
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_TYPE_NEAR_WAYPOINT, 226, m.Id("WP_ILLUSION_WALL")), testing::IsEmpty());
    // Attacks are switched off before the fade and back on after the fade-in, and roadblock 0
    // opens last.
    const Calls calls = m.FireAndCalls(BSE_UNIT_TYPE_NEAR_WAYPOINT, 231, m.Id("WP_ILLUSION_WALL"));
    EXPECT_THAT(calls, ContainsInOrder({"UnitSetCanAttack(" + champion + ", false)",
                                        "CinematicFadeOutBeforeCinematic(1)",
                                        "GameCameraMoveToWaypoint(WP_ILLUSION_WALL_CIN_SHOT_1)",
                                        "DialoguePlayLine(34, 2335, *", "DialoguePlayLine(34, 2345, *",
                                        "ObjectPlayAnimation(OBJECT_ILLUSION_WALL, 0, -1, false)",
                                        "CinematicFadeInAfterCinematic(1, true)",
                                        "UnitSetCanAttack(" + champion + ", true)",
                                        "SetRoadblockPassability(0, true)"}));
}

struct SpiderCase {
    // name: test name and printed label.
    const char* name;
    // difficulty: passed to the Mission constructor.
    std::uint32_t difficulty;
    // override: the expected parameter-override call pattern, or an empty string when none is
    // expected.
    const char* override;
};
void PrintTo(const SpiderCase& c, std::ostream* os)
{
    *os << c.name;
}
class MarshbornOp4SpiderGuard : public testing::TestWithParam<SpiderCase> {};

// The spawn trigger only arms a 2-second countdown timer, 23. The spider guard is created when
// that timer ends.
TEST_P(MarshbornOp4SpiderGuard, ArrivesTwoSecondsAfterTheSpawn)
{
    const SpiderCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_SPAWN_TRIGGERED, m.Id("SPIDER_GUARD")),
                ElementsAre(vtest::Line("RegisterCountdownGameTimer(23, 2, -1)")));
    std::vector<std::string> expected = {"UnitCreateWithStateAnimState(270, 8, *, WP_DRIDER_SPAWN, 72, false, true)",
                                         "UnitSetObjectDrop(*, 127)"};
    // *c.override is false only for the empty string, so the Seven row expects creation and drop
    // alone.
    if (*c.override)
        expected.push_back(c.override);
    // TimerCalls(23) gives the calls made when timer 23 ends.
    EXPECT_THAT(m.TimerCalls(23), ElementsAreArray(LinesLike(expected)));
}

// Easy, Normal and Hard each use a different override value (232, 414 and 233); difficulty 7 uses
// none.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4SpiderGuard,
                         testing::Values(SpiderCase{"Easy", kEasy, "UnitSetOverrideParameters(*, 232)"},
                                         SpiderCase{"Normal", kNormal, "UnitSetOverrideParameters(*, 414)"},
                                         SpiderCase{"Hard", kHard, "UnitSetOverrideParameters(*, 233)"},
                                         SpiderCase{"Seven", 7, ""}),
                         [](const testing::TestParamInfo<SpiderCase>& info) { return std::string(info.param.name); });

// ---- Bases and victory ------------------------------------------------------------

class MarshbornOp4Bases : public testing::TestWithParam<bool> {};

// Each base completes its own objective, alliance 95 and duskborn 97. Objective 96 follows only
// with the second base, in either order.
TEST_P(MarshbornOp4Bases, EitherOrderCompletes96WithTheSecond)
{
    // true destroys the alliance base first.
    const bool humanFirst = GetParam();
    Mission m;
    m.Start();
    const char* first = humanFirst ? "OBJECT_ALLIANCE_BASE" : "OBJECT_DUSKBORN_BASE";
    const char* second = humanFirst ? "OBJECT_DUSKBORN_BASE" : "OBJECT_ALLIANCE_BASE";
    const Calls a = m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id(first));
    EXPECT_THAT(a, ElementsAre(vtest::Line(humanFirst ? "MissionObjectiveMarkAsComplete(95, true)"
                                                      : "MissionObjectiveMarkAsComplete(97, true)")));
    const Calls b = m.FireAndCalls(BSE_TOWN_GRID_DESTROYED, m.Id(second));
    EXPECT_THAT(b, ElementsAreArray(LinesLike({humanFirst ? "MissionObjectiveMarkAsComplete(97, true)"
                                                          : "MissionObjectiveMarkAsComplete(95, true)",
                                               "MissionObjectiveMarkAsComplete(96, true)"})));
    // Destroying both bases completes only one of the victory conditions, so the battle must go
    // on.
    EXPECT_FALSE(m.b.Ended());
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Bases, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Rows are named HumanFirst or DarkFirst.
                             return std::string(info.param ? "HumanFirst" : "DarkFirst");
                         });

// The three conditions in any order: the last one ends the battle, once.
enum Condition { Ritual, Bases, Building };
struct VictoryCase {
    // name: test name and printed label.
    const char* name;
    // order: the conditions in the order they are met.
    std::vector<Condition> order;
};
void PrintTo(const VictoryCase& c, std::ostream* os)
{
    *os << c.name;
}
class MarshbornOp4Victory : public testing::TestWithParam<VictoryCase> {};

// The battle must stay open until all three conditions are met; the last one, whichever it is,
// ends it with a win exactly once.
TEST_P(MarshbornOp4Victory, TheLastConditionEndsTheBattle)
{
    Mission m;
    m.Start();
    const auto& order = GetParam().order;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Checked before each condition, so none of the earlier conditions may end the battle.
        EXPECT_FALSE(m.b.Ended()) << "before condition " << i;
        // The mark makes the last condition's calls checkable apart from the rest.
        std::size_t mark = m.Mark();
        switch (order[i]) {
        case Ritual:
            m.Discover();
            m.BreakRitual();
            break;
        // Both bases count as one condition; 96 completes with the second base.
        case Bases:
            m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_BASE"));
            m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_DUSKBORN_BASE"));
            break;
        case Building:
            // Taking the lizard base only registers for building 25. Its construction then
            // completes 93.
            EXPECT_THAT(m.FireAndCalls(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, m.Id("OBJECT_LIZARD_BASE")),
                        ElementsAre(vtest::Line("RegisterBuildingConstructed(25, 1, 0, 4)")));
            EXPECT_THAT(m.CallsOf(m.Fire(BSE_BUILDING_CONSTRUCTED, 25)),
                        HasLine("MissionObjectiveMarkAsComplete(93, true)"));
            break;
        }
        // Only the last condition must produce the ending: AI players 1 and 2 switched off, both
        // hidden, the end camera shot, then EndGame(true).
        if (i + 1 == order.size()) {
            EXPECT_THAT(m.CallsSince(mark),
                        ContainsInOrder({"EnableAIPlayer(1, false)", "EnableAIPlayer(2, false)",
                                         "CinematicFadeOutBeforeCinematic(1)", "UnitHideAll(true, 1, false)",
                                         "UnitHideAll(true, 2, false)",
                                         "CameraMoveToCamWaypoint(\"CWP_END_CINE_01\", 0, true, true)",
                                         "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(true, -1)"}));
        }
    }
    EXPECT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    // Counted over the whole battle, EndGame occurs exactly once.
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
    m.ExpectNoAnomalies();
}

// Each condition is the last one in exactly one row.
INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4Victory,
                         testing::Values(VictoryCase{"RitualLast", {Bases, Building, Ritual}},
                                         VictoryCase{"BasesLast", {Ritual, Building, Bases}},
                                         VictoryCase{"BuildingLast", {Bases, Ritual, Building}}),
                         [](const testing::TestParamInfo<VictoryCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp4Victory, NothingLeftLosesAtOnceAndOnce)
{
    Mission m;
    m.Start();
    // The report of no units and no resources for player 0 makes EndGame(false) its only call.
    EXPECT_THAT(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
                ElementsAre(vtest::Line("EndGame(false, -1)")));
    m.ExpectNoAnomalies();
}

// After the end the host reports nothing more; the mission's own guard is
// reached from outside: no report, not even one that would end the battle
// again or run a stage, makes a call.
class MarshbornOp4AfterTheEnd : public testing::TestWithParam<bool> {};

// Reports sent after a win or a loss must make no call.
TEST_P(MarshbornOp4AfterTheEnd, NoReportMakesACall)
{
    const bool won = GetParam();
    Mission m;
    m.Start();
    // The same reports the victory test uses, so that all three conditions are met.
    if (won) {
        m.Discover();
        m.BreakRitual();
        m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_BASE"));
        m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_DUSKBORN_BASE"));
        m.Fire(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, m.Id("OBJECT_LIZARD_BASE"));
        m.Fire(BSE_BUILDING_CONSTRUCTED, 25);
    } else {
        m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    }
    ASSERT_TRUE(m.b.Ended());
    ASSERT_EQ(m.b.Won(), won);
    // These reports cover the losing report, a condition report, two timer reports and a talk, all
    // sent after the end.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_BUILDING_CONSTRUCTED, 25), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_SCRIPT_TIMER_COMPLETED, 1), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 14), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_DIALOGUE_WITH_NPC, m.QuestGiver()), testing::IsEmpty());
    // After everything above, EndGame must still have been called exactly once.
    EXPECT_EQ(m.CountCalls("EndGame(*"), 1u);
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4AfterTheEnd, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Won" : "Lost");
                         });

// A report that picks its sub-plot by an ID, sent for another ID the
// mission watches with the same report, leaves that sub-plot alone: one row
// per branch of the dispatcher, each in a fresh battle.
struct OtherIdCase {
    const char* name; // the branch, then the report that must not reach it
    // check: the row's own setup and expectations, run against a started mission.
    std::function<void(Mission&)> check;
};
void PrintTo(const OtherIdCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4OtherId : public testing::TestWithParam<OtherIdCase> {};

TEST_P(MarshbornOp4OtherId, LeavesTheSubPlotAlone)
{
    Mission m;
    m.Start();
    // Every row runs in its own fresh mission, so no row's state reaches another.
    GetParam().check(m);
}

// Each row's name gives the sub-plot first and then the report that must not reach it.
const OtherIdCase kOtherIds[] = {
    {"BossKilledBySpiritsDeath",
     [](Mission& m) {
         // A spirit's death plays effect 858 but must not touch the quest giver's state, which
         // only the boss's death sets.
         const Calls calls = m.KillCalls(m.Spirits()[0]);
         EXPECT_THAT(calls, HasLine("EffectPlayPosition(858, *"));
         EXPECT_THAT(calls, NoLine("UnitSetNPCDialogueState(" + m.Name(m.QuestGiver()) + ", *"));
     }},
    {"SpiritKilledByBossDeath",
     [](Mission& m) {
         // The boss's death makes exactly one call, setting the giver's state 3.
         EXPECT_THAT(m.KillCalls(m.Id("UNIT_BOSS")),
                     ElementsAre(vtest::Line("UnitSetNPCDialogueState(" + m.Name(m.QuestGiver()) + ", 3)")));
     }},
    {"LeaderKilledByBossAndSpiritDeaths",
     [](Mission& m) {
         // Neither the boss's death nor a spirit's death may complete 202; only the leader's
         // death, checked next, does.
         m.Discover();
         const std::size_t from = m.Mark();
         m.Kill(m.Id("UNIT_BOSS"));
         m.Kill(m.Spirits()[1]);
         EXPECT_THAT(m.CallsSince(from), NoLine("MissionObjectiveMarkAsComplete(202, *"));
         EXPECT_THAT(m.KillCalls(m.Leader()), ElementsAre(vtest::Line("MissionObjectiveMarkAsComplete(202, true)")));
     }},
    {"TalkToQuestGiverByGuardianTalk",
     [](Mission& m) {
         m.PlayerNear("WP_GREATHAWK", 10); // the walk-up's talk is still to come
         const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Guardian());
         const Calls started = vtest::Mission::StartedStreams(calls);
         ASSERT_EQ(started.size(), 1u);
         EXPECT_EQ(m.StreamSpeaker(started[0]), m.Name(m.Guardian()));
         EXPECT_THAT(calls, NoLine("RegisterDialogueLine(*"));
         // The pending-talk byte stays 1, so the guardian talk did not use up the giver's waiting
         // talk.
         EXPECT_EQ(m.SaveBlock()[offset::QuestGiverTalkPending], 1u);
     }},
    {"TalkToGuardianByQuestGiverTalk",
     [](Mission& m) {
         const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.QuestGiver());
         const Calls started = vtest::Mission::StartedStreams(calls);
         ASSERT_EQ(started.size(), 1u);
         EXPECT_EQ(m.StreamSpeaker(started[0]), m.Name(m.QuestGiver()));
         EXPECT_THAT(calls, NoLine("UnitSetNPCDialogueState(" + m.Name(m.Guardian()) + ", *"));
         // The guardian's talked byte stays 0 after a talk with the giver.
         EXPECT_EQ(m.SaveBlock()[offset::GuardianTalked], 0u);
     }},
    {"QuestGiverApproachedByRitualFound",
     [](Mission& m) {
         // Discover returns a report index; the calls it makes must create no stream and register
         // no tag.
         const Calls calls = m.CallsOf(m.Discover());
         EXPECT_THAT(calls, NoLine("DialogueCreateMonologueStream(*"));
         EXPECT_THAT(calls, NoLine("RegisterDialogueLine(*"));
         // Finding the ritual must not set the giver's pending talk.
         EXPECT_EQ(m.SaveBlock()[offset::QuestGiverTalkPending], 0u);
     }},
    {"RitualAndShrineByQuestGiverApproached",
     [](Mission& m) {
         // Near returns the calls directly, unlike PlayerNear, which returns an index.
         const Calls calls = m.Near("WP_GREATHAWK", 10);
         // No ritual timer pause, no unit creation, and none of the shrine's objective or spell
         // registration.
         EXPECT_THAT(calls, NoLine("TimerPauseScriptTimer(*"));
         EXPECT_THAT(calls, NoLine("UnitCreate(*"));
         EXPECT_THAT(calls, NoLine("MissionObjectiveEnable(98, *"));
         EXPECT_THAT(calls, NoLine("RegisterSpellActivatedOnObject(*"));
     }},
    {"SpiritApproachedByRitualFound",
     [](Mission& m) {
         // The guardian is talked to first, so only the discovery is left to wrongly awaken a
         // spirit.
         m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
         EXPECT_THAT(m.CallsOf(m.Discover()), NoLine("UnitSetNonInteractable(FREE_SPIRIT_*"));
     }},
};

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4OtherId, testing::ValuesIn(kOtherIds),
                         [](const testing::TestParamInfo<OtherIdCase>& info) { return std::string(info.param.name); });

// Reports the host never sends as the mission armed them: every unit dead
// for a player other than the ritual's, and a timer the mission never arms.
TEST(MarshbornOp4Reports, OtherPlayersAndUnknownTimersDoNothing)
{
    Mission m;
    m.Start();
    m.Discover();
    // Player 4 is left out; the last check shows that player 4's report stops script timer 1.
    for (std::uint32_t player : {0u, 1u, 3u, 5u}) {
        SCOPED_TRACE("player " + std::to_string(player));
        EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD, player), testing::IsEmpty());
    }
    // None of these timer ids is armed by the mission; the report also carries 0 and kNone.
    for (std::uint32_t timer : {4u, 13u, 25u, 99u})
        EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0, kNone), testing::IsEmpty()) << timer;
    // The ritual was not broken by any of them.
    EXPECT_THAT(m.CallsOf(m.Fire(BSE_ALL_UNITS_DEAD, 4)), HasLine("TimerStopScriptTimer(1)"));
}

} // namespace
