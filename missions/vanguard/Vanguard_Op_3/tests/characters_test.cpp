// Vanguard_Op_3's characters through the replacement host, firing only what
// the mission armed: the start of play and the champion, the wizard and the
// bridge, the archeologist in both meeting orders, the lost adventurer, the
// spirit and the thrall.
#include "Vanguard3.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace v3test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;
using vhost::Value;
using vtest::CallTo;
using vtest::ContainsInOrder;
using vtest::Line;
using vtest::LinesLike;
using vtest::Only;

// Matches NONE_ID; the journal prints it as -1.
constexpr std::uint32_t NO_TAG = 0xFFFFFFFFu;

// Sets what every later GameCameraIsUnitInView call answers, until it is set again.
void InView(Mission& m, bool inView)
{
    m.b.Answer("GameCameraIsUnitInView", Value::B(inView));
}

// The stream of a slot as the journal names it.
std::string StreamOf(Mission& m, unsigned int slot)
{
    // Reads the slot's stream ID out of the saved block. For example, slot 9 is the word at 8 + 36
    // = 44. It then gives the name the journal uses for that ID.
    return m.b.NameOf(WordAt(m.SaveBlock(), AT_STREAMS + 4 * slot));
}

// What each stream slot says when it is started: its lines in order, and
// the tag each node reports (-1: none). Slots 14 and 15 are never started.
const std::vector<Mission::StreamText>& SlotTexts()
{
    constexpr std::uint32_t N = NO_TAG;
    // Built once. Each entry is a slot, its lines in order, and the tag each node reports, with
    // the same count of lines and tags.
    static const std::vector<Mission::StreamText> table = {
        // The wizard: the greeting, the talk before the bridge, the bridge talk, the talk after it.
        {0, {10200, 10202, 10206, 10208, 10210, 10212, 10216}, {N, 45, N, N, N, N, 5}},
        {1, {10218, 10206, 10208, 10216}, {5, 5, 5, 5}},
        {9, {10220, 10222, 10224, 10226, 10228}, {5, 5, 5, 5, 5}},
        {10, {10230, 10224, 10226, 10228}, {5, 5, 5, 5}},
        // The archeologist: first meetings without and with the item, talks before and after the quest.
        {2, {10200, 10202, 10204, 10206}, {N, N, N, 12}},
        {3, {10200, 10202, 10204, 10208, 10210}, {N, N, N, N, 46}},
        {4, {10212}, {N}},
        {5, {10214}, {37}},
        {6, {10216}, {37}},
        {7, {10218, 10220}, {37, 37}},
        {8, {10220}, {37}},
        // The lost adventurer: found, her item lost, talked to while she waits.
        {12, {10200}, {N}},
        {13, {10202}, {11}},
        {16, {10210}, {N}},
        // The spirit: its greeting and its talk at the altar.
        {17, {10200, 10205, 10210, 10215, 10220}, {N, N, N, N, 7}},
        {18, {10230, 10235, 10240}, {7, 7, 9}},
    };
    return table;
}

// The start of a slot's stream as the journal names it; the stream in that
// slot must hold the slot's lines and tags at that moment.
std::string StartOf(Mission& m, unsigned int slot)
{
    // Fails the test if the slot's stream does not hold the table's lines and tags right now, so
    // each StartOf in an expectation also checks the content.
    const std::string stream = StreamOf(m, slot);
    m.ExpectStreamText(stream, static_cast<int>(slot), SlotTexts(), "stream slot");
    return "DialogueStartDialogueStream(" + stream + ")";
}

// ---- Start of play ------------------------------------------------------------------

struct ChampionCase {
    std::uint32_t type;
    std::vector<std::string> expected;
};

void PrintTo(const ChampionCase& c, std::ostream* os)
{
    *os << "champion type " << c.type;
}

class VanguardOp3StartOfPlay : public ::testing::TestWithParam<ChampionCase> {};

// Takes only timer 0's champion creation, type locks and near-waypoint watches from the calls. The
// three companions (143, 144, 146) are always created. Type 138, 139 or 140 is then created at
// WP_CHAMPION, and the other two are locked for player 0.
TEST_P(VanguardOp3StartOfPlay, CreatesTheChosenChampionAndLocksTheOtherTwo)
{
    auto m = Make(vtest::kNormal, GetParam().type);
    m->Setup();
    // The calls made while timer 0 runs, after Setup has armed it.
    const Lines calls = m->TimerCalls(0);
    EXPECT_THAT(Only(calls, {"UnitCreate(*, 0, *, WP_CHAMPION, false, true)", "EnableUnitType(0, *",
                             "RegisterUnitNearWaypoint(*"}),
                ElementsAreArray(LinesLike(GetParam().expected)));
}

// Type 140 alone adds a genie watch. Type 137 creates no champion of its own and locks nothing.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3StartOfPlay,
    ::testing::Values(
        ChampionCase{138,
                     {"UnitCreate(143, *)", "UnitCreate(144, *)", "UnitCreate(146, *)",
                      "UnitCreate(138, 0, *, WP_CHAMPION, false, true)", "EnableUnitType(0, 139, false)",
                      "EnableUnitType(0, 140, false)"}},
        ChampionCase{139,
                     {"UnitCreate(143, *)", "UnitCreate(144, *)", "UnitCreate(146, *)",
                      "UnitCreate(139, 0, *, WP_CHAMPION, false, true)", "EnableUnitType(0, 138, false)",
                      "EnableUnitType(0, 140, false)"}},
        ChampionCase{140,
                     {"UnitCreate(143, *)", "UnitCreate(144, *)", "UnitCreate(146, *)",
                      "UnitCreate(140, 0, *, WP_CHAMPION, false, true)", "EnableUnitType(0, 139, false)",
                      "EnableUnitType(0, 138, false)", "RegisterUnitNearWaypoint(Unit#12, WP_GENIE, 5)"}},
        ChampionCase{137, {"UnitCreate(143, *)", "UnitCreate(144, *)", "UnitCreate(146, *)"}}),
    [](const ::testing::TestParamInfo<ChampionCase>& info) { return "Type" + std::to_string(info.param.type); });

// The opening waits out what two of its lines run beyond the time it has
// already spent on them: nothing for a line that ends just then, the one
// millisecond more of a line a millisecond longer.
struct OpeningLineCase {
    const char* name;
    std::uint32_t actor, line;
    float seconds;
    const char* until;              // the wait that follows the wait-out
    // Empty when the line needs no wait beyond the time already spent on it.
    std::vector<std::string> waits; // WaitSystemTime calls from the line to `until`
};

void PrintTo(const OpeningLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp3OpeningLines : public ::testing::TestWithParam<OpeningLineCase> {};

TEST_P(VanguardOp3OpeningLines, ALineIsWaitedOutOnlyBeyondItsTime)
{
    const OpeningLineCase& c = GetParam();
    auto m = Make();
    m->b.SetLineLength(c.actor, c.line, c.seconds);
    m->Setup();
    const Lines calls = m->TimerCalls(0);
    // Finds where the actor's line is played, then the first `until` wait after it, and compares
    // the WaitSystemTime calls between the two.
    const std::size_t from =
        vtest::FindMatching(calls, "DialoguePlayLine(" + std::to_string(c.actor) + ", " + std::to_string(c.line) + ", *");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = vtest::FindMatching(calls, c.until, from);
    ASSERT_NE(to, std::string::npos);
    const Lines between(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.begin() + static_cast<std::ptrdiff_t>(to));
    EXPECT_EQ(vtest::Matching(between, "WaitSystemTime(*"), c.waits);
}

// The waits come in whole seconds and then the remainder. A 1.0 second snatch line needs none and
// 1.001 needs 0.001. Bastion's 2.0 needs 1 + 1, and 2.001 needs 1 + 1 + 0.001.
INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3OpeningLines,
    ::testing::Values(
        OpeningLineCase{"SnatchLineOfOneSecond", 19, 1205, 1.0f, "WaitGameTime(0.75)", {}},
        OpeningLineCase{"SnatchLineOneMillisecondLonger", 19, 1205, 1.001f, "WaitGameTime(0.75)",
                        {"WaitSystemTime(0.001, false, 0)"}},
        OpeningLineCase{"BastionLineOfTwoSeconds", 14, 1200, 2.0f, "WaitGameTime(0.25)",
                        {"WaitSystemTime(1, false, 0)", "WaitSystemTime(1, false, 0)"}},
        OpeningLineCase{"BastionLineOneMillisecondLonger", 14, 1200, 2.001f, "WaitGameTime(0.25)",
                        {"WaitSystemTime(1, false, 0)", "WaitSystemTime(1, false, 0)", "WaitSystemTime(0.001, false, 0)"}}),
    [](const ::testing::TestParamInfo<OpeningLineCase>& info) { return std::string(info.param.name); });

TEST(VanguardOp3Champion, IsFoundAgainAfterItDiesAndReturns)
{
    auto m = Started(vtest::kNormal, 139);
    const std::uint32_t first = Created(*m, "UnitCreate(139, 0, *, WP_CHAMPION, *)");
    // The champion's death is not final: the mission asks the champion type and watches for one
    // unit of type 139 on side 0 again.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, first),
                ContainsInOrder({"GetChampionType(0)", "RegisterNumUnitsOnSide(0, 1, 0, 0, 139)"}));

    const std::uint32_t back = m->Id("THE_CHAMPION_RETURNED");
    // The host will name this unit as the first of the champion's type.
    m->b.Answer("UnitGetFirstUnitOfType", Value::U(back));
    // The mission's one registration carries cookie 0; a report with another
    // cookie (the host never sends one) does nothing.
    EXPECT_THAT(m->CallEventOutsideHost(BSE_NUM_UNITS_ON_SIDE, 0, 1, 0), IsEmpty());
    // The report with cookie 0 finds the returned champion, watches its death, and writes its ID
    // into the champion word of the saved block.
    EXPECT_THAT(m->FireAndCalls(BSE_NUM_UNITS_ON_SIDE, 0, 0, 0),
                ElementsAre("GetChampionType(0)", "UnitGetFirstUnitOfType(0, 139)",
                            "RegisterUnitKilled(THE_CHAMPION_RETURNED)"));
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_CHAMPION), back);
    // Its next death is watched the same way.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, back), Contains(Line("RegisterNumUnitsOnSide(0, 1, 0, 0, 139)")));
}

// ---- Wizard and bridge ----------------------------------------------------------------

class VanguardOp3WizardGreeting : public ::testing::TestWithParam<bool> {};

TEST_P(VanguardOp3WizardGreeting, StartsNowWhenInViewElseWhenTheCameraFindsHim)
{
    auto m = Make();
    m->Setup();
    m->RunTimer(0);
    InView(*m, GetParam());
    const Lines calls = m->TimerCalls(29);
    const std::uint32_t wizard = Wizard(*m);
    const std::string w = m->b.NameOf(wizard);
    // All four wizard streams are built when the greeting timer runs, whatever the camera shows.
    EXPECT_EQ(vtest::CountMatching(calls, "DialogueCreateMonologueStream(*)"), 4u) << "streams 0, 1, 9 and 10";
    if (GetParam()) {
        EXPECT_THAT(calls, ContainsInOrder({"UnitSetNPCDialogueState(" + w + ", 0)", StartOf(*m, 0),
                                            "RegisterDialogueWithNPC(" + w + ")"}));
        // In view, nothing is left waiting for the camera.
        EXPECT_FALSE(m->b.FindPending(BSE_UNIT_IN_VIEW_OF_CAMERA, wizard));
    } else {
        EXPECT_THAT(calls, ContainsInOrder({"AddGameMessageText(18, -1)",
                                            "GameMessageSetCameraEndWaypoint(WP_ELDERLY_WIZARD_1_GO)",
                                            "RegisterUnitInViewOfCamera(" + w + ", 0)"}));
        // Out of view, no stream starts until the camera's report with cookie 0.
        EXPECT_THAT(calls, Not(Contains(CallTo("DialogueStartDialogueStream"))));
        EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, wizard, 0),
                    ElementsAre(StartOf(*m, 0), "RegisterDialogueWithNPC(" + w + ")"));
    }
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3WizardGreeting, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InView" : "OutOfView");
                         });

TEST(VanguardOp3Wizard, TheBridgeStoryGivesHint50OnceAndMovesHimOnce)
{
    auto m = Started();
    InView(*m, true);
    // A journal position; AwaitTag and JournalSince look only after it.
    const std::size_t from = m->Mark();
    m->RunTimer(29);
    const std::uint32_t wizard = Wizard(*m);
    const std::string w = m->b.NameOf(wizard);
    // AwaitTag advances time until the tag's dialogue-line report arrives and returns its place;
    // CallsOf gives the calls made in handling it.
    const std::size_t tag45 = m->AwaitTag(45, from);
    EXPECT_THAT(m->CallsOf(tag45), Contains("GameCameraScrollToWayPoint(WP_NEXUS_TUTORIAL, 2)"));
    m->AwaitTag(5, from);
    // Hint 50 given: its word is 1, the adventurer's guard kills beside it 0.
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_WIZARD_HINT), 1u);
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_WIZARD_HINT + 4), 0u);

    // Before the bridge, every talk plays slot 1 and listens again.
    for (int talk = 0; talk < 2; ++talk)
        EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, wizard),
                    ElementsAre(StartOf(*m, 1), "RegisterDialogueWithNPC(" + w + ")"));

    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_BRIDGE"), 10);
    // The winch: the bridge comes down, the wizard bows.
    EXPECT_THAT(m->FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, m->Id("OBJECT_WINCH"), 47),
                ElementsAre("ObjectPlayAnimation(OBJECT_BRIDGE, 19, -1, false)", "MissionObjectiveMarkAsComplete(27, true)",
                            "UnitPlayAnimation(" + w + ", 72, -1, false)", "RegisterAnimationComplete(" + w + ", 72)"));
    // The first bow's end moves him: delete, recreate at the bridge, rebuild, and watch the next
    // bow.
    const Lines moved = m->FireAndCalls(BSE_ANIMATION_COMPLETE, wizard, 72);
    EXPECT_THAT(moved, ContainsInOrder({"UnitDelete(" + w + ")",
                                        "UnitCreateWithStateAnimState(40, 3, *, WP_WIZARD_BRIDGE, 71, false, true)",
                                        "UnitSetCanAttack(*, false)", "DialogueCreateMonologueStream(*)",
                                        "RegisterAnimationComplete(*, 72)"}));
    // The four streams rebuilt: slot 0 as a cinematic one, slots 1, 9, 10 alike.
    EXPECT_THAT(Only(moved, {"DialogueCreateMonologueStream(*"}),
                ElementsAreArray(LinesLike({"DialogueCreateMonologueStream(true, *, false, true, false)",
                                            "DialogueCreateMonologueStream(true, *, false, false, false)",
                                            "DialogueCreateMonologueStream(true, *, false, false, false)",
                                            "DialogueCreateMonologueStream(true, *, false, false, false)"})));
    const std::uint32_t atBridge = Created(*m, "UnitCreateWithStateAnimState(40, 3, *, WP_WIZARD_BRIDGE, *)");
    // The recreated wizard is a new unit, so the greeting's ID no longer speaks for him.
    ASSERT_NE(atBridge, wizard);
    const std::string b = m->b.NameOf(atBridge);
    // The wizard at the bridge, like the one who waited, never fights.
    EXPECT_THAT(Only(moved, {"UnitSetCanAttack(*"}), ElementsAre("UnitSetCanAttack(" + b + ", false)"));
    // The bridge byte is set once he has moved, so a loaded game takes the talk path.
    EXPECT_EQ(m->SaveBlock()[AT_WIZARD_AT_BRIDGE], 1u);

    // His next bow starts the bridge talk (he is in view), and nothing more is armed.
    const std::size_t before = m->Mark();
    // The second bow's end checks the camera first and starts slot 9 at once when he is in view.
    EXPECT_THAT(m->FireAndCalls(BSE_ANIMATION_COMPLETE, atBridge, 72),
                ElementsAre("GameCameraIsUnitInView(" + b + ")", StartOf(*m, 9), "UnitSetNPCDialogueState(" + b + ", 0)",
                            "RegisterDialogueWithNPC(" + b + ")"));
    EXPECT_FALSE(m->b.FindPending(BSE_ANIMATION_COMPLETE, atBridge));
    // Letting slot 9 play delivers tag 5 reports again, since the rebuilt streams registered tag 5
    // anew.
    m->b.Advance(30); // slot 9's nodes carry tag 5, armed again by the rebuilt streams
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, atBridge),
                ElementsAre(StartOf(*m, 10), "RegisterDialogueWithNPC(" + b + ")"));
    m->b.Advance(30);
    // Hint 50 shows once though tag 5 came from the greeting, slot 9 and slot 10.
    EXPECT_EQ(vtest::CountMatching(m->b.Calls(), "AddHint(50)"), 1u);
    EXPECT_GE(vtest::CountMatching(m->JournalSince(before), "Event(BSE_DIALOGUE_LINE, 5, *)"), 1u);
}

TEST(VanguardOp3Wizard, TheBridgeObjectiveIsEnabledOnApproachAndTheBridgeTalkWaitsForTheCamera)
{
    auto m = Started();
    // Reaching the bridge arms timer 41 for 40 at that waypoint before enabling objective 27,
    // pointed at the second reveal trigger.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_BRIDGE"), 10),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_BRIDGE)", "GetPlayer(0)",
                            "MissionObjectiveEnable(27, 0, WP_BRIDGE_REVEAL_TRIGGER2, true, false)"));
    m->Fire(BSE_OBJECT_CONTEXT_ACTION, m->Id("OBJECT_WINCH"), 47);
    m->Fire(BSE_ANIMATION_COMPLETE, Wizard(*m), 72);
    const std::uint32_t atBridge = Created(*m, "UnitCreateWithStateAnimState(40, 3, *, WP_WIZARD_BRIDGE, *)");
    const std::string b = m->b.NameOf(atBridge);
    // Out of view, the bridge talk waits for the camera with cookie 19.
    EXPECT_THAT(m->FireAndCalls(BSE_ANIMATION_COMPLETE, atBridge, 72),
                ElementsAre("GameCameraIsUnitInView(" + b + ")", "RegisterUnitInViewOfCamera(" + b + ", 19)",
                            "AddGameMessageText(18, -1)", "GameMessageSetCameraEndWaypoint(WP_BRIDGE_REVEAL_TRIGGER2)"));
    // Tag 19 is the bridge talk, not the greeting.
    m->RunTimer(29); // builds the greeting streams again; harmless here
    // The cookie 19 report starts the bridge talk, slot 9, and not the greeting, slot 0, that the
    // greeting timer rebuilt.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, atBridge, 19),
                ElementsAre(StartOf(*m, 9), "UnitSetNPCDialogueState(" + b + ", 0)", "RegisterDialogueWithNPC(" + b + ")"));
}

// ---- Archeologist ---------------------------------------------------------------------------

void EndMedusaChain(Mission& m)
{
    SummonCobras(m);
    KillMedusa(m);
    EliminateCobras(m);
}

Lines GainItem29(Mission& m)
{
    // Player 0 gains pickup item 29 with no tag.
    return m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 29, NO_TAG);
}

std::uint32_t Archeologist(Mission& m)
{
    return m.Id("UNIT_ARCHEOLOGIST");
}

TEST(VanguardOp3Archeologist, MetBeforeTheItemGivesTheQuestAndRewardsOnceWhenItIsBrought)
{
    auto m = Started(vtest::kNormal, 138);
    InView(*m, true);
    const std::size_t from = m->Mark();
    // Met in view, without the item: slot 2, his marker set to quest available (1), and he turns
    // to face the party.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHEOLOGIST"), 5),
                ContainsInOrder({"GameCameraIsUnitInView(UNIT_ARCHEOLOGIST)", StartOf(*m, 2),
                                 "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 1)",
                                 "UnitFaceNearestPlayerUnit(UNIT_ARCHEOLOGIST, 0, true, false)",
                                 "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"}));
    // Tag 12 from slot 2's last line opens objective 32 with no player or waypoint and marks the
    // quest as active (2).
    EXPECT_THAT(m->CallsOf(m->AwaitTag(12, from)),
                ElementsAre("MissionObjectiveEnable(32, -1, -1, true, false)",
                            "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 2)"));
    // Met, without the item and with the quest open: only the meeting's byte.
    {
        const Bytes block = m->SaveBlock();
        EXPECT_EQ(block[AT_ITEM_FOUND], 0u);
        EXPECT_EQ(block[AT_ARCHEOLOGIST_MET], 1u);
        EXPECT_EQ(block[AT_QUEST_DONE], 0u);
    }
    // Talked to before the item: slot 4.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)),
                ElementsAre(StartOf(*m, 4), "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"));

    // Item 29 after the quest was given: hint 99, the quest marked done (3), objective 32
    // completed, and 146 enabled.
    EndMedusaChain(*m);
    EXPECT_THAT(GainItem29(*m), ElementsAre("AddHint(99)", "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 3)",
                                            "MissionObjectiveMarkAsComplete(32, true)",
                                            "MissionObjectiveEnable(146, -1, -1, true, false)"));
    const std::size_t talk = m->Mark();
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)),
                ElementsAre(StartOf(*m, 5), "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"));
    // Tag 37 from slot 5 closes 32 and 146, clears his marker, and gives item 145 plus an item
    // chosen by champion type (144 for type 138).
    EXPECT_THAT(m->CallsOf(m->AwaitTag(37, talk)),
                ElementsAre("MissionObjectiveMarkAsComplete(32, false)", "GetPlayer(0)",
                            "MissionObjectiveEnable(146, 0, -1, false, false)",
                            "MissionObjectiveMarkAsComplete(146, false)", "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 0)",
                            "PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)",
                            "PlayerGiveMissionItem(0, 144, true)"));
    // Afterwards, the adventurer not rescued: slot 6.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)),
                ElementsAre(StartOf(*m, 6), "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"));
    m->b.Advance(20);
    // The reward is given once though the later talk's slot 6 also carries tag 37.
    EXPECT_EQ(vtest::CountMatching(m->b.Calls(), "PlayerGiveMissionItem(0, 145, false)"), 1u);
}

// The item held at the first meeting: the meeting rewards (tag 46); the tag
// 37 still armed from Setup comes with the next talk (slots 6 to 8 carry it)
// and must not reward a second time.
TEST(VanguardOp3Archeologist, MetWithTheItemHeldRewardsOnceThoughTag37ComesLater)
{
    auto m = Started(vtest::kNormal, 140);
    EndMedusaChain(*m);
    // Item found before any meeting: only the hint and the done marker; no objective is touched.
    EXPECT_THAT(GainItem29(*m), ElementsAre("AddHint(99)", "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 3)"));
    // The item found before any meeting: only its byte.
    {
        const Bytes block = m->SaveBlock();
        EXPECT_EQ(block[AT_ITEM_FOUND], 1u);
        EXPECT_EQ(block[AT_ARCHEOLOGIST_MET], 0u);
        EXPECT_EQ(block[AT_QUEST_DONE], 0u);
    }
    InView(*m, false);
    // Out of view: the camera message first; the meeting waits for the camera.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHEOLOGIST"), 5),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ARCHEOLOGIST)", "GameCameraIsUnitInView(UNIT_ARCHEOLOGIST)",
                            "RegisterUnitInViewOfCamera(UNIT_ARCHEOLOGIST, 18)", "AddGameMessageText(18, -1)",
                            "GameMessageSetCameraEndWaypoint(WP_ARCHEOLOGIST)"));
    const std::size_t meet = m->Mark();
    // The cookie 18 report plays slot 3, the meeting with the item held, and closes objective 32
    // at once.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, Archeologist(*m), 18),
                ElementsAre(StartOf(*m, 3), "GetPlayer(0)", "MissionObjectiveEnable(32, 0, -1, false, false)",
                            "MissionObjectiveMarkAsComplete(32, false)", "UnitSetNPCDialogueState(UNIT_ARCHEOLOGIST, 0)",
                            "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"));
    // Tag 46 from slot 3 gives the rewards: 145, then 147 for champion type 140.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(46, meet)),
                ElementsAre("PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)",
                            "PlayerGiveMissionItem(0, 147, true)"));

    const std::size_t talk = m->Mark();
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)),
                ElementsAre(StartOf(*m, 6), "RegisterDialogueWithNPC(UNIT_ARCHEOLOGIST)"));
    const Lines tag37 = m->CallsOf(m->AwaitTag(37, talk));
    EXPECT_THAT(tag37, ContainsInOrder({"MissionObjectiveMarkAsComplete(32, false)",
                                        "MissionObjectiveEnable(146, 0, -1, false, false)",
                                        "MissionObjectiveMarkAsComplete(146, false)"}));
    // Tag 37 from slot 6 closes the objectives again but gives no item.
    EXPECT_THAT(tag37, Not(Contains(CallTo("PlayerGiveMissionItem"))));
    m->b.Advance(30);
    // Two gifts in all: 145 and the champion's item, from tag 46 only.
    EXPECT_EQ(vtest::CountMatching(m->b.Calls(), "PlayerGiveMissionItem(*"), 2u);
}

class VanguardOp3ArcheologistReward : public ::testing::TestWithParam<ChampionCase> {};

TEST_P(VanguardOp3ArcheologistReward, FollowsTheChampionsType)
{
    auto m = Started(vtest::kNormal, GetParam().type);
    EndMedusaChain(*m);
    GainItem29(*m);
    InView(*m, true);
    const std::size_t meet = m->Mark();
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHEOLOGIST"), 5);
    // Tag 46's calls follow the champion type: 144, 146 or 147 for types 138 to 140, and only 145
    // for type 137.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(46, meet)), ElementsAreArray(LinesLike(GetParam().expected)));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp3, VanguardOp3ArcheologistReward,
    ::testing::Values(ChampionCase{138, {"PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)",
                                         "PlayerGiveMissionItem(0, 144, true)"}},
                      ChampionCase{139, {"PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)",
                                         "PlayerGiveMissionItem(0, 146, true)"}},
                      ChampionCase{140, {"PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)",
                                         "PlayerGiveMissionItem(0, 147, true)"}},
                      ChampionCase{137, {"PlayerGiveMissionItem(0, 145, false)", "PlayerGetSelectedChampionType(0)"}}),
    [](const ::testing::TestParamInfo<ChampionCase>& info) { return "Type" + std::to_string(info.param.type); });

// ---- Lost adventurer ------------------------------------------------------------------------

std::uint32_t Adventurer(Mission& m)
{
    return m.Id("Lost Adventurer 0");
}

TEST(VanguardOp3Adventurer, ComplainsEveryTenPointsDownTo9)
{
    auto m = Started();
    // The thresholds run 99, 89, down to 9, ten reports in all. The break at 9 comes before t -=
    // 10, which on an unsigned t would wrap.
    for (std::uint32_t t = 99;; t -= 10) {
        const Lines calls = m->FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, Adventurer(*m), t);
        std::vector<std::string> expected = {"DialogueCreateMonologueStream(true, *, true, true, false)"};
        // Each report above 9 registers the next threshold ten points lower; the report at 9
        // registers none.
        if (t > 9)
            expected.push_back("RegisterUnitHealthBelow(Lost Adventurer 0, " + std::to_string(t - 10) + ")");
        expected.push_back("DialogueAddNodeToDialogueStream(*, {10208, Lost Adventurer 0, -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})");
        expected.push_back("DialogueStartDialogueStream(*)");
        EXPECT_THAT(calls, ElementsAreArray(LinesLike(expected))) << "threshold " << t;
        if (t == 9)
            break;
    }
    // After threshold 9 no health watch on her is left pending.
    EXPECT_FALSE(m->b.FindPending(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, Adventurer(*m)));
}

// The adventurer met, her item gained then lost, her walk to the
// archeologist, her thanks once, and the archeologist's slots 7 then 8.
TEST(VanguardOp3Adventurer, LosingHerItemSendsHerToTheArcheologist)
{
    auto m = Started();
    const std::uint32_t adv = Adventurer(*m);
    InView(*m, true);
    // Found in view: slot 12, her marker set to 2, and a watch for player 0 gaining item 43.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_LOST_ADVENTURER"), 8),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_LOST_ADVENTURER)",
                            "GameCameraIsUnitInView(Lost Adventurer 0)", StartOf(*m, 12),
                            "RegisterDialogueWithNPC(Lost Adventurer 0)", "UnitSetNPCDialogueState(Lost Adventurer 0, 2)",
                            "RegisterPlayerGainedPickupItem(0, 43, -1)"));
    // Talked to while she waits: slot 16.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, adv),
                ElementsAre(StartOf(*m, 16), "RegisterDialogueWithNPC(Lost Adventurer 0)"));
    // Only a loss after the gain counts: the gain arms the loss.
    EXPECT_FALSE(m->b.FindPending(BSE_PLAYER_LOST_PICKUP_ITEM));
    // Gaining item 43 only arms the watch for its loss.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 43, NO_TAG),
                ElementsAre("RegisterPlayerLostPickupItem(0, 43, -1)"));
    const std::size_t lost = m->Mark();
    // The loss stops slot 12's stream, plays slot 13 (tag 11), watches her death, and plays her
    // animation 84 with two sounds.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 43),
                ElementsAre("DialogueStopDialogueStream(" + StreamOf(*m, 12) + ")", StartOf(*m, 13),
                            "RegisterUnitKilled(Lost Adventurer 0)", "UnitSetNPCDialogueState(Lost Adventurer 0, 0)",
                            "SoundPlaySound(1257, 0.1, 0, -1, false)", "UnitPlayAnimation(Lost Adventurer 0, 84, -1, false)",
                            "SoundPlaySoundAtWaypoint(678, WP_LOST_ADVENTURER_2, 0.8, 0, -1, false)"));
    EXPECT_EQ(m->SaveBlock()[AT_ITEM_LOST], 1u);
    // Tag 11 hands her to player 3, unable to attack, walking to the archeologist, and enables
    // objective 26.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(11, lost)),
                ElementsAre("UnitSetNPCDialogueState(Lost Adventurer 0, 0)", "ShareLOS(0, 6, true)",
                            "UnitChangePlayer(Lost Adventurer 0, 3)", "UnitSetCanAttack(Lost Adventurer 0, false)",
                            "UnitMoveWaypoint(Lost Adventurer 0, WP_ARCHEOLOGIST, true, false, false, true)",
                            "RegisterUnitNearWaypoint(Lost Adventurer 0, WP_ARCHEOLOGIST, 10)", "GetPlayer(0)",
                            "MissionObjectiveEnable(26, 0, WP_ADVENTURER_GO_7, true, false)"));
    // Talked to after losing the item, before arriving: nothing but listening.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, adv), ElementsAre("RegisterDialogueWithNPC(Lost Adventurer 0)"));

    // Her arrival completes objective 26 and sets her marker to 1; the rescued byte follows.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, adv, m->Id("WP_ARCHEOLOGIST")),
                ElementsAre("UnitSetNPCDialogueState(Lost Adventurer 0, 1)", "MissionObjectiveMarkAsComplete(26, true)"));
    EXPECT_EQ(m->SaveBlock()[AT_RESCUED], 1u);

    // Her thanks (tag 47: she drops object type 35) once, then line 10206.
    const std::size_t thanks = m->Mark();
    // The first talk after the rescue builds a one-line stream on the spot whose tag 47 makes her
    // drop object type 35.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, adv),
                ElementsAreArray(LinesLike({"UnitSetNPCDialogueState(Lost Adventurer 0, 0)",
                                            "DialogueCreateMonologueStream(true, *, true, false, false)",
                                            "DialogueAddNodeToDialogueStream(*, {10204, Lost Adventurer 0, -1, -1, -1, 47, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueStartDialogueStream(*)", "RegisterDialogueLine(47)",
                                            "RegisterDialogueWithNPC(Lost Adventurer 0)"})));
    EXPECT_THAT(m->CallsOf(m->AwaitTag(47, thanks)),
                ElementsAre("UnitSetObjectDrop(Lost Adventurer 0, 35)", "UnitDoObjectDrop(Lost Adventurer 0)"));
    // Thanked; the archeologist's repeat not yet played: the two bytes differ.
    EXPECT_EQ(m->SaveBlock()[AT_THANKED], 1u);
    EXPECT_EQ(m->SaveBlock()[AT_REPEAT_PLAYED], 0u);
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, adv),
                ElementsAreArray(LinesLike({"UnitSetNPCDialogueState(Lost Adventurer 0, 0)",
                                            "DialogueCreateMonologueStream(true, *, true, false, false)",
                                            "DialogueAddNodeToDialogueStream(*, {10206, Lost Adventurer 0, -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueStartDialogueStream(*)", "RegisterDialogueWithNPC(Lost Adventurer 0)"})));

    // The archeologist's quest done: slot 7 on the first talk after the rescue, 8 later.
    EndMedusaChain(*m);
    GainItem29(*m);
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ARCHEOLOGIST"), 5);
    // The first archeologist talk after her rescue plays slot 7, and each later talk plays slot 8.
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)), Contains(StartOf(*m, 7)));
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)), Contains(StartOf(*m, 8)));
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, Archeologist(*m)), Contains(StartOf(*m, 8)));

    // Her death fails objective 26.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_KILLED, adv), Contains("MissionObjectiveMarkAsFailed(26, true)"));
}

// The two guard slots are never filled by the mission, nor their deaths
// watched; a resumed game whose slots hold two units shows what the reports
// of their deaths do: the second sends her on to her last waypoint, once.
TEST(VanguardOp3Adventurer, TheSecondDeathInTheGuardSlotsSendsHerOnOnce)
{
    auto m = Started();
    Bytes block = m->SaveBlock();
    // Arbitrary unit IDs placed in the two guard words; the host never created them.
    const std::uint32_t guards[2] = {0x5A000141u, 0x5A000145u};
    SetWordAt(block, AT_ADVENTURER_GUARDS, guards[0]);
    SetWordAt(block, AT_ADVENTURER_GUARDS + 4, guards[1]);
    // The edited block is loaded back, so the mission's guard slots hold these two IDs.
    ASSERT_TRUE(m->LoadBlock(block));
    // Delivered straight to the mission because no watch was registered for these units. The first
    // death only counts, to 1.
    EXPECT_THAT(m->CallEventOutsideHost(BSE_UNIT_KILLED, guards[1]), IsEmpty());
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_GUARD_KILLS), 1u);
    // The second death, at count 2, sends her on to WP_ADVENTURER_GO_7 and watches her arrival
    // there.
    EXPECT_THAT(m->CallEventOutsideHost(BSE_UNIT_KILLED, guards[0]),
                ElementsAre("UnitMoveWaypoint(Lost Adventurer 0, WP_ADVENTURER_GO_7, false, false, false, false)",
                            "RegisterUnitNearWaypoint(Lost Adventurer 0, WP_ADVENTURER_GO_7, 5)"));
    EXPECT_THAT(m->CallEventOutsideHost(BSE_UNIT_KILLED, guards[1]), IsEmpty()) << "a third death counts on, nothing more";
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_GUARD_KILLS), 3u);
}

TEST(VanguardOp3Adventurer, OutOfViewSheIsGreetedWhenTheCameraFindsHer)
{
    auto m = Started();
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_LOST_ADVENTURER"), 8),
                ContainsInOrder({"RegisterUnitInViewOfCamera(Lost Adventurer 0, 16)", "AddGameMessageText(18, -1)",
                                 "GameMessageSetCameraEndWaypoint(WP_LOST_ADVENTURER)"}));
    // Cookie 16 is the adventurer's camera report; it gives the same greeting as the in-view path.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, Adventurer(*m), 16),
                ElementsAre(StartOf(*m, 12), "RegisterDialogueWithNPC(Lost Adventurer 0)",
                            "UnitSetNPCDialogueState(Lost Adventurer 0, 2)", "RegisterPlayerGainedPickupItem(0, 43, -1)"));
}

// ---- Spirit and thrall -------------------------------------------------------------------------

// The spirit risen, greeted (tag 7) and at its shrine; its ID.
std::uint32_t SpiritAtShrine(Mission& m)
{
    // Raises the spirit, runs timer 22, delivers the camera report with cookie 20, waits for tag
    // 7, and reports its arrival at the shrine.
    const std::size_t from = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ELDAVRIN_SPIRIT_1"), 5);
    const std::uint32_t spirit = Created(m, "UnitCreateWithStateAnimState(34, 3, *, WP_ELDAVRIN_SPIRIT_1, 71, *)", from);
    m.RunTimer(22);
    m.Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, spirit, 20);
    m.AwaitTag(7, from);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, spirit, m.Id("WP_ELDAVRIN_SPIRIT_2"));
    return spirit;
}

TEST(VanguardOp3Spirit, RisesGreetsWalksToItsShrineGivesTheAltarObjectivesAndVanishes)
{
    auto m = Started();
    const std::size_t from = m->Mark();
    // Reaching the spirit's waypoint creates it, plays two sounds, builds a stream, and arms timer
    // 22 for 1.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_1"), 5),
                ContainsInOrder({"UnitCreateWithStateAnimState(34, 3, *, WP_ELDAVRIN_SPIRIT_1, 71, false, true)",
                                 "SoundPlaySound(1256, 0.2, 1, -1, false)", "DialogueCreateMonologueStream(*)",
                                 "SoundPlaySoundAtWaypoint(496, WP_ELDAVRIN_SPIRIT_1, 0.8, 0, -1, false)",
                                 "RegisterCountdownGameTimer(22, 1, -1)"}));
    const std::uint32_t spirit = Created(*m, "UnitCreateWithStateAnimState(34, 3, *, WP_ELDAVRIN_SPIRIT_1, *)", from);
    const std::string s = m->b.NameOf(spirit);
    // No view answer was set here, so timer 22 takes the camera path with cookie 20.
    EXPECT_THAT(m->TimerCalls(22), ElementsAre("GameCameraIsUnitInView(" + s + ")",
                                               "RegisterUnitInViewOfCamera(" + s + ", 20)", "AddGameMessageText(18, -1)",
                                               "GameMessageSetCameraEndWaypoint(WP_ELDAVRIN_SPIRIT_1)"));
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, spirit, 20), ElementsAre(StartOf(*m, 17)));
    // Tag 7 from slot 17's last line walks it to the shrine and enables objective 20.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(7, from)),
                ElementsAre("UnitMoveWaypoint(" + s + ", WP_ELDAVRIN_SPIRIT_2, false, false, false, true)",
                            "RegisterUnitNearWaypoint(" + s + ", WP_ELDAVRIN_SPIRIT_2, 5)", "GetPlayer(0)",
                            "MissionObjectiveEnable(20, 0, WP_MEDUSA_CIN_SPIRIT_1, true, false)"));
    // Its arrival only arms a watch for player 0 within 10 of the shrine.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, spirit, m->Id("WP_ELDAVRIN_SPIRIT_2")),
                ElementsAre("RegisterPlayerNearWaypoint(0, WP_ELDAVRIN_SPIRIT_2, 10)"));
    InView(*m, true);
    const std::size_t talk = m->Mark();
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_2"), 10),
                ContainsInOrder({"UnitIsUnitAlive(" + s + ")", "GameCameraIsUnitInView(" + s + ")", StartOf(*m, 18)}));
    // Tag 9 from slot 18 opens objectives 25, 152 and 153 and sets 154 inactive. The spirit then
    // plays its vanishing animation 84, roadblock 2 opens, and the medusa wall is deleted.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(9, talk)),
                ElementsAre("GetPlayer(0)", "MissionObjectiveEnable(25, 0, WP_ALTAR, true, false)", "GetPlayer(0)",
                            "MissionObjectiveEnable(152, 0, -1, false, false)", "GetPlayer(0)",
                            "MissionObjectiveEnable(153, 0, WP_ALTAR, false, false)",
                            "MissionObjectiveSetActive(154, false)", "UnitPlayAnimation(" + s + ", 84, -1, false)",
                            "RegisterAnimationComplete(" + s + ", 84)", "SetRoadblockPassability(2, true)",
                            "ObjectDeleteObject(MEDUSA_WALL)"));
    EXPECT_EQ(m->SaveBlock()[AT_SPIRIT_SPOKE], 1u);
    // The spirit in its own word; the excluded object's before it is never
    // assigned and holds 0 as in every new game.
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_SPIRIT), spirit);
    // The word just before the spirit's is the excluded object's, never assigned by the mission,
    // so it stays 0.
    EXPECT_EQ(WordAt(m->SaveBlock(), AT_SPIRIT - 4), 0u);
    // The end of animation 84 deletes the spirit.
    EXPECT_THAT(m->FireAndCalls(BSE_ANIMATION_COMPLETE, spirit, 84), Contains("UnitDelete(" + s + ")"));
}

// Out of view at its shrine, the spirit asks the camera first; the camera's
// report (tag 21) starts the altar talk.
TEST(VanguardOp3Spirit, OutOfViewAtTheShrineItWaitsForTheCamera)
{
    auto m = Started();
    const std::size_t from = m->Mark();
    m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_1"), 5);
    const std::uint32_t spirit = Created(*m, "UnitCreateWithStateAnimState(34, 3, *, WP_ELDAVRIN_SPIRIT_1, *)", from);
    const std::string s = m->b.NameOf(spirit);
    m->RunTimer(22);
    m->Fire(BSE_UNIT_IN_VIEW_OF_CAMERA, spirit, 20);
    m->AwaitTag(7, from);
    m->Fire(BSE_UNIT_NEAR_WAYPOINT, spirit, m->Id("WP_ELDAVRIN_SPIRIT_2"));
    // The host answers that this spirit is alive, so the camera check is reached.
    m->b.AnswerFor("UnitIsUnitAlive", {Value::U(spirit)}, Value::B(true));
    InView(*m, false);
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_2"), 10),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ELDAVRIN_SPIRIT_2)", "UnitIsUnitAlive(" + s + ")",
                            "GameCameraIsUnitInView(" + s + ")", "RegisterUnitInViewOfCamera(" + s + ", 21)", "AddGameMessageText(18, -1)",
                            "GameMessageSetCameraEndWaypoint(WP_ELDAVRIN_SPIRIT_2)"));
    // Cookie 21 is the altar talk's camera report and starts slot 18.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, spirit, 21), Contains(StartOf(*m, 18)));
}

TEST(VanguardOp3Spirit, OffersNoAltarTalkOnceDead)
{
    auto m = Started();
    const std::uint32_t spirit = SpiritAtShrine(*m);
    m->b.AnswerFor("UnitIsUnitAlive", {Value::U(spirit)}, Value::B(false));
    // A dead spirit stops the handling after the alive check; no talk and no camera wait.
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_2"), 10),
                ElementsAre("RegisterCountdownGameTimer(41, 40, WP_ELDAVRIN_SPIRIT_2)",
                            "UnitIsUnitAlive(" + m->b.NameOf(spirit) + ")"));
}

class VanguardOp3Thrall : public ::testing::TestWithParam<bool> {};

// The thrall freed by its master's death, brought to the altar; objective
// 154 is given by its first line only when the spirit has not spoken.
TEST_P(VanguardOp3Thrall, OpensTheAltarDoorAndObjective154FollowsWhoSpokeFirst)
{
    const bool spiritFirst = GetParam();
    auto m = Started();
    if (spiritFirst) {
        SpiritAtShrine(*m);
        InView(*m, true);
        const std::size_t talk = m->Mark();
        m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_2"), 10);
        m->AwaitTag(9, talk);
    }
    const std::size_t freed = m->Mark();
    // The master's death builds a one-line stream for the thrall and hands the thrall to player 0.
    const Lines master = m->FireAndCalls(BSE_UNIT_KILLED, m->Id("UNIT_BEHOLDER"));
    // When the spirit has not spoken, the node's list carries three extra entries. They are given
    // as the journal prints them.
    const std::string node = spiritFirst ? "{10200, UNIT_BEHOLDER_THRALL, -1, -1, -1, 42, [-1, -1, -1, -1, -1, -1, -1, -1]}"
                                         : "{10200, UNIT_BEHOLDER_THRALL, -1, -1, -1, 42, [-1, 635, -1, 2882, -1, 3129, -1, -1]}";
    EXPECT_THAT(master, ElementsAreArray(LinesLike({"DialogueCreateMonologueStream(true, *, true, true, false)",
                                                    "RegisterDialogueLine(42)", "DialogueAddNodeToDialogueStream(*, " + node + ")",
                                                    "DialogueStartDialogueStream(*)",
                                                    "UnitChangePlayer(UNIT_BEHOLDER_THRALL, 0)"})));
    // Tag 42 watches the thrall reaching the altar, and first enables objective 154 when the
    // spirit had not spoken.
    const Lines tag42 = m->CallsOf(m->AwaitTag(42, freed));
    if (spiritFirst)
        EXPECT_THAT(tag42, ElementsAre("RegisterUnitNearWaypoint(UNIT_BEHOLDER_THRALL, WP_ALTAR, 10)"));
    else
        EXPECT_THAT(tag42, ElementsAre("MissionObjectiveEnable(154, -1, -1, true, false)",
                                       "RegisterUnitNearWaypoint(UNIT_BEHOLDER_THRALL, WP_ALTAR, 10)"));
    if (!spiritFirst) {
        // The spirit speaking after the master fell completes objective 152
        // where it would otherwise set 154 inactive.
        SpiritAtShrine(*m);
        InView(*m, true);
        const std::size_t talk = m->Mark();
        m->Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m->Id("WP_ELDAVRIN_SPIRIT_2"), 10);
        const Lines tag9 = m->CallsOf(m->AwaitTag(9, talk));
        // Speaking after the master fell completes 152 in the place of setting 154 inactive.
        EXPECT_THAT(tag9, ContainsInOrder({"MissionObjectiveEnable(153, 0, WP_ALTAR, false, false)",
                                           "MissionObjectiveMarkAsComplete(152, false)", "UnitPlayAnimation(*, 84, -1, false)"}));
        EXPECT_THAT(tag9, Not(Contains(CallTo("MissionObjectiveSetActive"))));
    }

    const std::size_t altar = m->Mark();
    // At the altar the thrall speaks two lines, the second tagged 43.
    EXPECT_THAT(m->FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m->Id("UNIT_BEHOLDER_THRALL"), m->Id("WP_ALTAR")),
                ElementsAreArray(LinesLike(
                    {"DialogueCreateMonologueStream(true, *, true, true, false)",
                     "DialogueAddNodeToDialogueStream(*, {10205, UNIT_BEHOLDER_THRALL, -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                     "RegisterDialogueLine(43)",
                     "DialogueAddNodeToDialogueStream(*, {10210, UNIT_BEHOLDER_THRALL, -1, -1, -1, 43, [-1, 636, -1, 2883, -1, 3127, -1, -1]})",
                     "DialogueStartDialogueStream(*)"})));
    // Tag 43 hands the thrall to player 3, closes objectives 154, 153 and 25, opens the altar
    // door, and opens roadblock 1.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(43, altar)),
                ElementsAre("UnitChangePlayer(UNIT_BEHOLDER_THRALL, 3)", "RegisterDialogueWithNPC(UNIT_BEHOLDER_THRALL)",
                            "UnitSetNPCDialogueState(UNIT_BEHOLDER_THRALL, 0)", "MissionObjectiveMarkAsComplete(154, false)",
                            "MissionObjectiveMarkAsComplete(153, false)", "MissionObjectiveMarkAsComplete(25, true)",
                            "ObjectPlayAnimation(OBJECT_ALTAR_DOOR, 0, -1, false)", "SetRoadblockPassability(1, true)"));
    EXPECT_THAT(m->FireAndCalls(BSE_DIALOGUE_WITH_NPC, m->Id("UNIT_BEHOLDER_THRALL")),
                ElementsAreArray(LinesLike({"RegisterDialogueWithNPC(UNIT_BEHOLDER_THRALL)",
                                            "DialogueCreateMonologueStream(true, *, true, true, false)",
                                            "DialogueAddNodeToDialogueStream(*, {10205, UNIT_BEHOLDER_THRALL, -1, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueStartDialogueStream(*)"})));
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3Thrall, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SpiritSpokeFirst" : "MasterKilledFirst");
                         });

class VanguardOp3ThrallHostile : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(VanguardOp3ThrallHostile, Item27TurnsItAgainstThePlayerWithTheLevelsOverride)
{
    auto m = Started(GetParam());
    const std::size_t from = m->Mark();
    EXPECT_THAT(m->FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 27, NO_TAG),
                ElementsAreArray(LinesLike({"DialogueCreateMonologueStream(true, *, true, true, false)",
                                            "RegisterDialogueLine(44)",
                                            "DialogueAddNodeToDialogueStream(*, {10215, UNIT_BEHOLDER_THRALL, -1, -1, -1, 44, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueStartDialogueStream(*)"})));
    // The override set chosen by difficulty: 358 on easy, 359 on normal and 360 on hard.
    const std::string set = GetParam() == vtest::kEasy ? "358" : GetParam() == vtest::kHard ? "360" : "359";
    // Tag 44 gives the thrall drop 131, turns it over to player 1, plays a sound at the shrine,
    // and applies the difficulty's override.
    EXPECT_THAT(m->CallsOf(m->AwaitTag(44, from)),
                ElementsAre("UnitSetObjectDrop(UNIT_BEHOLDER_THRALL, 131)", "UnitChangePlayer(UNIT_BEHOLDER_THRALL, 1)",
                            "SoundPlaySoundAtWaypoint(2180, WP_ELDAVRIN_SPIRIT_2, 1, 0, -1, false)",
                            "UnitSetOverrideParameters(UNIT_BEHOLDER_THRALL, " + set + ")",
                            "UnitSetNPCDialogueState(UNIT_BEHOLDER_THRALL, 0)"));
}

INSTANTIATE_TEST_SUITE_P(VanguardOp3, VanguardOp3ThrallHostile,
                         ::testing::Values(vtest::kEasy, vtest::kNormal, vtest::kHard),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return std::string(vtest::DifficultyName(info.param));
                         });

} // namespace
