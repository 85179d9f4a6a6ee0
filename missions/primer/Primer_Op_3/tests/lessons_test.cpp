// Primer_Op_3's lessons from the crystals to the healed unit: what each
// step does, the two ways into the underworld, and the stage reminder.
#include "PrimerOp3Test.h"
#include "vhost/testing/BlockLayout.h"

namespace primer3 {
namespace {

class PrimerOp3Lessons : public PrimerOp3 {};

Lines Step4()
{
    return {"UnitChangePlayer(BARB_1, 2)",
            "UnitChangePlayer(BARB_2, 2)",
            "UnitMoveWaypoint(BARB_1, WP_UNDERWORLD, false, false, false, true)",
            "UnitMoveWaypoint(BARB_2, WP_UNDERWORLD, false, true, false, true)",
            "UnitChangePlayer(BARB_1, 0)",
            "UnitChangePlayer(BARB_2, 0)"};
}

Lines Step4b()
{
    Lines s = {"GameCameraScrollToUnit(BARB_1, 0)", "ShowMinimap(1)"};
    Append(s, Says({4110, 4115, 4120, 4125, 4127, 4155, 4160}));
    Append(s, {Reminder(4), "RegisterPlayerNearWaypoint(0, WP_GOLD_PILES, 10)"});
    return s;
}

TEST_F(PrimerOp3Lessons, StepsFromTheCrystalsToTheSecondChest)
{
    ToStage1();
    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10), ElementsAreArray(LinesLike({Said(4027), Reminder(2), "RegisterZerthsCollected(0, 1)"})));

    Lines s3 = Says({4035, 4040, 4045, 4055, 4060, 4085, 4090, 4095, 4100});
    Append(s3, {"RegisterUnitNearWaypoint(BARB_1, WP_UNDERWORLD, 18)",
                "RegisterUnitNearWaypoint(BARB_2, WP_UNDERWORLD, 18)",
                "RegisterPlayerNearWaypoint(0, WP_UNDERWORLD, 10)", Reminder(3)});
    EXPECT_THAT(FireAndCalls(BSE_ZERTHS_COLLECTED), ElementsAreArray(LinesLike(s3)));

    EXPECT_THAT(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_2"), Id("WP_UNDERWORLD")), ElementsAreArray(LinesLike(Step4())));
    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), ElementsAreArray(LinesLike(Step4b())));

    Lines s5 = {"SetRoadblockPassability(3, true)"};
    Append(s5, Says({4170, 4175, 4180}));
    Append(s5, {"RevealFogOfWarToPlayerAtWaypoint(0, WP_GOLD_CHESTS, 15)",
                "RegisterPlayerNearWaypoint(0, WP_GOLD_CHESTS, 7)", "RegisterObjectContextAction(CHEST_1, 2)",
                "RegisterObjectDestroyed(CHEST_1)", Reminder(5)});
    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_PILES"), 10), ElementsAreArray(LinesLike(s5)));

    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_CHESTS"), 7), ElementsAreArray(LinesLike({"SetRoadblockPassability(2, true)", Said(4195), Reminder(6)})));
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_1"), 2, Id("ROGUE")), ElementsAreArray(LinesLike({Said(4205), Said(4210), Reminder(7)})));

    Lines s8 = {"UnitMoveWaypoint(ROGUE, WP_GOLD_CHESTS, true, false, false, true)"};
    Append(s8, Says({4220, 4225, 4230}));
    Append(s8, {"UnitChangePlayer(ROGUE, 0)", "RegisterObjectContextAction(CHEST_2, 2)",
                "RegisterObjectDestroyed(CHEST_2)", Reminder(8)});
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_DESTROYED, Id("CHEST_1")), ElementsAreArray(LinesLike(s8)));

    EXPECT_THAT(FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_2"), 2, Id("ROGUE")), ElementsAreArray(LinesLike({Said(4240), Reminder(9)})));

    Lines s10 = Says({4250, 4255, 4260});
    Append(s10, {"SetRoadblockPassability(5, true)", "RegisterUnitKilled(MINOTAUR_1)",
                 "RegisterUnitKilled(MINOTAUR_2)", Said(4265)});
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_DESTROYED, Id("CHEST_2")), ElementsAreArray(LinesLike(s10)));
}

// Into the underworld: the player's arrival speaks without changing the
// stage; a barbarian's arrival walks both through while the stage is
// below 4, and only then.
TEST_F(PrimerOp3Lessons, UnderworldReachedByThePlayerFirst)
{
    ToStage3();
    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), ElementsAreArray(LinesLike(Step4b())));
    // Still stage 3: its reminder keeps prompting.
    EXPECT_EQ(RunReminder(3).at(0), Said(4105));
    EXPECT_THAT(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD")), ElementsAreArray(LinesLike(Step4())));
}

TEST_F(PrimerOp3Lessons, UnderworldReachedByABarbarianFirst)
{
    ToStage3();
    EXPECT_THAT(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD")), ElementsAreArray(LinesLike(Step4())));
    // The second barbarian's arrival comes too late to matter.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_2"), Id("WP_UNDERWORLD")).empty());
    EXPECT_THAT(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), ElementsAreArray(LinesLike(Step4b())));
}

// Each stage's reminder: the prompt 0.5 s after the stage is reached, then
// again every period while the stage has not passed it.
TEST_F(PrimerOp3Lessons, StageRemindersPromptUntilTheStageIsPassed)
{
    struct Case {
        unsigned stage;
        Lines prompt;
    };
    const Case cases[] = {
        {1, {Said(4025)}},
        {2, {Said(4030)}},
        {3, {Said(4105), "ObjectConnectJumpLinks(ABOVE_JUMPLINK, BELOW_JUMPLINK)"}},
        {4, {"SetRoadblockPassability(3, true)", Said(4165)}},
        {5, {"SetRoadblockPassability(2, true)", Said(4190)}},
        {6, {Said(4200)}},
        {7, {Said(4215)}},
        {8, {Said(4235)}},
        {9, {Said(4215)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Reach the stage from the previous one.
        switch (c.stage) {
        case 1: ToStage1(); break;
        case 2: Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10); break;
        case 3: Fire(BSE_ZERTHS_COLLECTED); break;
        case 4:
            Fire(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD"));
            Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10);
            break;
        case 5: Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_PILES"), 10); break;
        case 6: Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_CHESTS"), 7); break;
        case 7: Fire(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_1"), 2); break;
        case 8: Fire(BSE_OBJECT_DESTROYED, Id("CHEST_1")); break;
        case 9: Fire(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_2"), 2); break;
        }
        const std::size_t reached = m_Mark;
        Lines expected = c.prompt;
        expected.push_back(Reminder(c.stage, "10"));
        EXPECT_THAT(RunReminder(c.stage), ElementsAreArray(LinesLike(expected)));
        EXPECT_THAT(RunReminder(c.stage), ElementsAreArray(LinesLike(expected)));
        // The previous stage's reminder, passed, has stopped silently.
        if (c.stage > 1) {
            EXPECT_EQ(NoisyReminders(c.stage - 1, reached), 0);
            EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 10u, std::nullopt, c.stage - 1));
        }
    }
    // Stage 10 arms no reminder; the one of stage 9 stops.
    Fire(BSE_OBJECT_DESTROYED, Id("CHEST_2"));
    const std::size_t reached = m_Mark;
    for (int n = 0; n < 5 && b.RunNextTimer(); ++n) {
    }
    EXPECT_EQ(NoisyReminders(9, reached), 0);
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 10u));
    // The handler still holds a prompt of its own for stage 10, which no
    // step arms (called outside the host): the step's last line again,
    // every 20 s.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 10),
                ElementsAreArray(LinesLike({Said(4265), Reminder(10, "20")})));
    // A reminder value that no row names prompts nothing, even where the
    // stage has not passed it (no step arms one: called outside the host).
    ExpectNoCallsOutsideHost(m, {
        {"stage 11", BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 11},
        {"stage 15", BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 15},
        {"stage 16", BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 16},
        {"all-ones", BSE_COUNTDOWN_TIMER_EXPIRED, 10, 0, 0xFFFFFFFFu},
    });
}

TEST_F(PrimerOp3Lessons, BackpackAndHealingEndTheMission)
{
    ToStage12();
    EXPECT_THAT(RunReminder(12), ElementsAreArray(LinesLike({Said(4350), Reminder(12, "10")})));
    // Only player 0's backpack is watched (the host reports no other).
    ExpectNoCallsOutsideHost(m, {{"player 1's backpack closed", BSE_BACKPACK_CLOSED, 1},
                                 {"player 1's backpack opened", BSE_BACKPACK_OPENED, 1}});
    EXPECT_THAT(FireAndCalls(BSE_BACKPACK_CLOSED, 0), ElementsAreArray(LinesLike({Said(4355), "RegisterBackpackOpened(0)", Reminder(13)})));
    EXPECT_THAT(RunReminder(13), ElementsAreArray(LinesLike({Said(4360), Reminder(13, "10")})));
    ExpectNoCallsOutsideHost(m, {{"player 1's backpack opened", BSE_BACKPACK_OPENED, 1}});

    Lines s14 = {Said(4365), "UnitCreate(143, 0, Unit#1, WP_BARB_SPAWN, false, true)", "UnitSetHealth(Unit#1, 50)",
                 "UnitSetCanRegenerateHealth(Unit#1, false)",
                 "UnitMoveWaypoint(Unit#1, WP_BARB_RUN_TO, true, false, false, true)", Said(4370),
                 "RegisterUnitHealthAbovePercentage(Unit#1, 52)", Reminder(14)};
    EXPECT_THAT(FireAndCalls(BSE_BACKPACK_OPENED, 0), ElementsAreArray(LinesLike(s14)));
    EXPECT_THAT(RunReminder(14), ElementsAreArray(LinesLike({Said(4375), Reminder(14, "10")})));

    const unsigned healed = b.FindPending(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)->a[0];
    Lines s15 = Says({4380, 4382, 3775, 4390, 4395, 4400, 4405});
    s15.push_back("EndGame(true, 10)");
    EXPECT_THAT(FireAndCalls(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, healed), ElementsAreArray(LinesLike(s15)));
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_UNIT_HEALTH_ABOVE_PERCENTAGE);
    EXPECT_EQ(WordAt(m.SaveBlock(), 4 + 12 * 4), 15u) << "the winning step keeps its own stage";
    // Nothing that reaches the plug-in after the end is handled.
    ExpectNoCallsOutsideHost(m, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 0, 0, 0xFFFFFFFFu},
        {"at the crystal area", BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10},
        {"crystals collected", BSE_ZERTHS_COLLECTED},
        {"a unit badly hurt", BSE_UNIT_HEALTH_BELOW_PERCENTAGE, Id("BARB_1"), 25},
        {"the backpack opened", BSE_BACKPACK_OPENED, 0},
        {"healed again", BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, healed, 52},
    });
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

// ---- The two guards and their items: each item created once where its guard fell, both offered
// together once both guards are dead, picked up one at a time, and the check that follows the
// second pick-up.

const std::string kScroll = "Object#1";
const std::string kPotion = "Object#2";

Lines ScrollCreated(const std::string& id)
{
    return {"ObjectCreateObject(1018, 0, " + id + ", WP_DROP_SCROLL, 0)",
            "ObjectSetContextTargetable(" + id + ", false)"};
}
Lines PotionCreated(const std::string& id)
{
    return {"ObjectCreateObject(717, 0, " + id + ", WP_DROP_POTION, 0)",
            "ObjectSetContextTargetable(" + id + ", false)"};
}
// The step for both guards dead, with the items it still has to create.
Lines BothDead(const std::string& scroll, const std::string& potion, const Lines& created)
{
    Lines s = Says({4270, 4275, 4285, 4290});
    Append(s, created);
    Append(s, Says({4295, 4300, 4305, 4310}));
    Append(s, {"RegisterObjectDestroyed(" + potion + ")", "RegisterObjectDestroyed(" + scroll + ")",
               "ObjectSetContextTargetable(" + potion + ", true)", "ObjectSetContextTargetable(" + scroll + ", true)"});
    return s;
}
Lines MissionEndsAtTheItems()
{
    Lines s = Says({4390, 4395, 4400, 4405});
    s.push_back("EndGame(true, 55)");
    return s;
}

TEST_F(PrimerOp3Lessons, GuardsDyingOneAfterTheOther)
{
    ToStage10();
    // The first death only drops the scroll, not yet to be picked up.
    Lines first = ScrollCreated(kScroll);
    first.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), ElementsAreArray(LinesLike(first)));

    Lines second = PotionCreated(kPotion);
    second.push_back("UnitIsUnitAlive(MINOTAUR_1)");
    Append(second, BothDead(kScroll, kPotion, {}));
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2")), ElementsAreArray(LinesLike(second)));
    // Stage 11 arms no reminder.
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 10u));
}

TEST_F(PrimerOp3Lessons, SecondGuardFirstDropsThePotionFirst)
{
    ToStage10();
    Lines first = PotionCreated("Object#1");
    first.push_back("UnitIsUnitAlive(MINOTAUR_1)");
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2")), ElementsAreArray(LinesLike(first)));

    Lines second = ScrollCreated("Object#2");
    second.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    Append(second, BothDead("Object#2", "Object#1", {}));
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), ElementsAreArray(LinesLike(second)));
}

// Both guards fall in the same moment: the first report already finds the
// other guard dead and offers both items; the second report must neither
// drop its item again nor repeat the step.
TEST_F(PrimerOp3Lessons, GuardsDyingTogetherDropEachItemOnce)
{
    ToStage10();
    b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(Id("MINOTAUR_1"))}, vhost::Value::B(false));
    b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(Id("MINOTAUR_2"))}, vhost::Value::B(false));

    Lines first = ScrollCreated(kScroll);
    first.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    Append(first, BothDead(kScroll, kPotion, PotionCreated(kPotion)));
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), ElementsAreArray(LinesLike(first)));

    const Lines second = FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
    EXPECT_THAT(second, ::testing::Each(vtest::Line("UnitIsUnitAlive(*")));
    EXPECT_EQ(Count(PotionCreated(kPotion)[0]), 1u);
    EXPECT_EQ(Count(Said(4270)), 1u);

    // Both picked up with no potion held: the mission ends, once.
    std::vector<unsigned> items;
    for (const vhost::Registration& r : PendingOf(b, BSE_OBJECT_DESTROYED))
        items.push_back(r.a[0]);
    ASSERT_EQ(items.size(), 2u);
    for (unsigned item : items)
        EXPECT_EQ(Fire(BSE_OBJECT_DESTROYED, item), 1u);
    ExpectNoCallsOutsideHost(m, {{"an item picked up again", BSE_OBJECT_DESTROYED, items[0]},
                                 {"a guard killed again", BSE_UNIT_KILLED, Id("MINOTAUR_1")}});
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_EQ(b.Cause(), BSE_OBJECT_DESTROYED);
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(PrimerOp3Lessons, EachPickUpHidesTheOtherItemWhileItsLinesPlay)
{
    ToStage11();
    const std::string scroll = b.NameOf(m_Scroll), potion = b.NameOf(m_Potion);
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_DESTROYED, m_Potion), ElementsAreArray(LinesLike({"RegisterPlayerLostPickupItem(0, 2, -1)", "ObjectSetContextTargetable(" + scroll + ", false)",
                     Said(4330), Said(4335), "ObjectSetContextTargetable(" + scroll + ", true)"})));
    b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(1));
    EXPECT_THAT(FireAndCalls(BSE_OBJECT_DESTROYED, m_Scroll), ElementsAreArray(LinesLike({"ObjectSetContextTargetable(" + potion + ", false)", Said(4315),
                     "PlayerGetTotalPickupItemsOfType(0, 2)", Said(4340), "RegisterBackpackClosed(0)",
                     Reminder(12)})));
}

// After both pick-ups: the mission ends at once if the potion is gone (lost
// before, or none held); otherwise the backpack lesson begins.
struct ItemsCase {
    const char* what;
    bool lost;     // the potion item lost between the two pick-ups
    unsigned held; // what the item count answers
    bool ends;
};
void PrintTo(const ItemsCase& c, std::ostream* os)
{
    *os << c.what;
}

class PrimerOp3ItemsCheck : public PrimerOp3, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(PrimerOp3ItemsCheck, AfterTheSecondPickUp)
{
    const ItemsCase& c = GetParam();
    ToStage11();
    b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(c.held));
    Fire(BSE_OBJECT_DESTROYED, m_Potion);
    if (c.lost)
        Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 2);
    const Lines calls = FireAndCalls(BSE_OBJECT_DESTROYED, m_Scroll);
    ASSERT_GE(calls.size(), 2u);
    const Lines tail(calls.begin() + 2, calls.end()); // after hiding the potion and line 4315
    Lines expected;
    if (!c.lost)
        expected.push_back("PlayerGetTotalPickupItemsOfType(0, 2)");
    Append(expected, c.ends ? MissionEndsAtTheItems() : Lines{Said(4340), "RegisterBackpackClosed(0)", Reminder(12)});
    EXPECT_THAT(tail, ElementsAreArray(LinesLike(expected)));
    // The scroll's pick-up set stage 11; the check sets its own stage, which
    // a game saved now keeps (the stage word lies after the twelve IDs).
    EXPECT_EQ(WordAt(m.SaveBlock(), 4 + 12 * 4), c.ends ? 15u : 12u);
    EXPECT_EQ(b.Ended(), c.ends);
    if (c.ends) {
        EXPECT_EQ(b.Cause(), BSE_OBJECT_DESTROYED);
        EXPECT_EQ(b.EndGameCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrimerOp3ItemsCheck,
                         ::testing::Values(ItemsCase{"potion_lost", true, 1, true},
                                           ItemsCase{"no_potion_held", false, 0, true},
                                           ItemsCase{"potion_held", false, 1, false}),
                         [](const ::testing::TestParamInfo<ItemsCase>& info) { return std::string(info.param.what); });

// Every step that the dispatcher picks by a waypoint, a chest, a guard, an
// item or the healed unit: the same report naming another thing the
// mission knows (called outside the host, which reports only what was
// armed) changes nothing, not even the saved stage, and the step still runs
// on its own report. One row per branch, in the order a player meets them.
TEST_F(PrimerOp3Lessons, EachStepHearsOnlyItsOwnThing)
{
    struct Row {
        const char* branch;
        std::vector<OutsideReport> others;
        int code;
        unsigned a1, a2, a3;
        std::string first; // the step's first call on its own report
    };
    auto check = [&](const Row& r) {
        SCOPED_TRACE(r.branch);
        const Bytes before = m.SaveBlock();
        ExpectNoCallsOutsideHost(m, r.others);
        EXPECT_EQ(m.SaveBlock(), before) << "the stage and the IDs are untouched";
        const Lines calls = FireAndCalls(r.code, r.a1, r.a2, r.a3);
        ASSERT_THAT(calls, Not(IsEmpty()));
        EXPECT_EQ(calls.front(), r.first);
    };
    const unsigned camera = Id("WP_CAMERA_START"), spawn = Id("WP_BARB_SPAWN"), underworld = Id("WP_UNDERWORLD");
    const unsigned chest1 = Id("CHEST_1"), chest2 = Id("CHEST_2"), rogue = Id("ROGUE");
    const unsigned above = Id("ABOVE_JUMPLINK"), below = Id("BELOW_JUMPLINK");
    const OutsideReport playerAtCamera = {"player 0 at the camera's start", BSE_PLAYER_NEAR_WAYPOINT, 0, camera, 10};
    const OutsideReport playerAtSpawn = {"player 0 at the barbarian's spawn", BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 10};

    ToStage1();
    check({"the crystal area", {playerAtCamera, playerAtSpawn}, BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10,
           Said(4027)});
    Fire(BSE_ZERTHS_COLLECTED);
    check({"a barbarian at the underworld",
           {{"BARB_1 at the camera's start", BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), camera, 18},
            {"BARB_2 at the barbarian's spawn", BSE_UNIT_NEAR_WAYPOINT, Id("BARB_2"), spawn, 18}},
           BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), underworld, 0, "UnitChangePlayer(BARB_1, 2)"});
    check({"the player at the underworld", {playerAtCamera, playerAtSpawn}, BSE_PLAYER_NEAR_WAYPOINT, 0, underworld,
           10, "GameCameraScrollToUnit(BARB_1, 0)"});
    check({"the gold piles", {playerAtCamera, playerAtSpawn}, BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_PILES"), 10,
           "SetRoadblockPassability(3, true)"});
    check({"the chests", {playerAtCamera, playerAtSpawn}, BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_CHESTS"), 7,
           "SetRoadblockPassability(2, true)"});
    check({"the first chest's action",
           {{"the jump link's action", BSE_OBJECT_CONTEXT_ACTION, above, 2, rogue},
            {"the rogue's action", BSE_OBJECT_CONTEXT_ACTION, rogue, 2, rogue}},
           BSE_OBJECT_CONTEXT_ACTION, chest1, 2, rogue, Said(4205)});
    check({"the first chest opened",
           {{"the upper jump link destroyed", BSE_OBJECT_DESTROYED, above},
            {"the lower jump link destroyed", BSE_OBJECT_DESTROYED, below}},
           BSE_OBJECT_DESTROYED, chest1, 0, 0, "UnitMoveWaypoint(ROGUE, WP_GOLD_CHESTS, true, false, false, true)"});
    check({"the second chest's action",
           {{"the jump link's action", BSE_OBJECT_CONTEXT_ACTION, below, 2, rogue}},
           BSE_OBJECT_CONTEXT_ACTION, chest2, 2, rogue, Said(4240)});
    check({"the second chest opened",
           {{"the upper jump link destroyed", BSE_OBJECT_DESTROYED, above}},
           BSE_OBJECT_DESTROYED, chest2, 0, 0, Said(4250)});
    check({"a guard killed",
           {{"the rogue killed", BSE_UNIT_KILLED, rogue}, {"BARB_1 killed", BSE_UNIT_KILLED, Id("BARB_1")}},
           BSE_UNIT_KILLED, Id("MINOTAUR_1"), 0, 0, ScrollCreated(kScroll).front()});
    Fire(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
    const unsigned scroll = m.IdOf(kScroll), potion = m.IdOf(kPotion);
    b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(1));
    check({"the scroll picked up",
           {{"the upper jump link destroyed", BSE_OBJECT_DESTROYED, above}},
           BSE_OBJECT_DESTROYED, scroll, 0, 0, "ObjectSetContextTargetable(" + kPotion + ", false)"});
    check({"the potion picked up",
           {{"the lower jump link destroyed", BSE_OBJECT_DESTROYED, below}},
           BSE_OBJECT_DESTROYED, potion, 0, 0, "RegisterPlayerLostPickupItem(0, 2, -1)"});
    Fire(BSE_BACKPACK_CLOSED, 0);
    Fire(BSE_BACKPACK_OPENED, 0);
    const unsigned healed = b.FindPending(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)->a[0];
    check({"the wounded unit healed",
           {{"BARB_1 healed", BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, Id("BARB_1"), 52},
            {"the rogue healed", BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, rogue, 52}},
           BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, healed, 0, 0, Said(4380)});
    EXPECT_TRUE(b.Won());
}

} // namespace
} // namespace primer3
