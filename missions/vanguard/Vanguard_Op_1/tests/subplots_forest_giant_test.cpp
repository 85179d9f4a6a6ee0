/*
 * Drives the built mission plug-in through host events and checks the exact host calls each
 * handler makes, across three stretches: the forest, the frost giant with victory and defeat, and
 * the way to the underworld. Each test builds a fresh Mission, calls Start, then fires events with
 * Fire or FireAndCalls and compares the returned call lines, some of them '*' patterns checked
 * with LineMatches. Unit and stream handles are not fixed; they are read back from earlier calls
 * (AllMade, Made, ArgsOf, StartedStreams) and spliced into the expected lines. Helpers such as
 * SpawnEttins, ReachFrostGiant, WithWolves and KillEveryBugbear chain the events a later stage
 * needs, so the order in which they fire events matters.
 */
#include "Story.h"

// Vanguard_Op_1, the forest: the forest ettins by difficulty, their trees,
// their soft cinematic and its end, the ettin stop, the kill goal; the
// rangers; the two faeries and the heart; the brambles. Driven through the
// built plug-in.
#include <algorithm>

namespace {

using namespace v1;

// Builds the waypoint name of the k-th ettin tree, so Tree(7) gives "WP_ETTIN_TREE_7"; the tests
// pass it both to Mission::Id for firing and into expected call lines.
std::string Tree(int k)
{
    return "WP_ETTIN_TREE_" + std::to_string(k);
}

// The forest ettins appear; returns them in the order they were made.
std::vector<std::string> SpawnEttins(Mission& m)
{
    // The player reaching the setup waypoint at radius 10 is the event that creates the ettins;
    // ForestEttins then returns them in creation order, so on hard index 2 is the ettin posted at
    // WP_ETTIN_4 and index 3 the one at WP_ETTIN_3.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    return ForestEttins(m);
}

// ---- The forest ettins ---------------------------------------------------------

TEST(VanguardOp1ForestEttins, WhichEttinsComeAndWhichTreesTheyWatchFollowTheDifficulty)
{
    // One row per difficulty: the override set expected on each ettin, and the posts in creation
    // order, where hard makes its WP_ETTIN_3 ettin after the WP_ETTIN_4 one.
    struct Case {
        std::uint32_t difficulty;
        const char* set; // "" when no override set applies
        std::vector<const char*> posts; // in the order they are made
    };
    // Difficulty 7 is none of the three named levels: it still gets the two base ettins, but no
    // override set line at all.
    const Case cases[] = {
        {kEasy, "21", {"WP_ETTIN_1", "WP_ETTIN_2"}},
        {kNormal, "17", {"WP_ETTIN_1", "WP_ETTIN_2", "WP_ETTIN_4"}},
        {kHard, "339", {"WP_ETTIN_1", "WP_ETTIN_2", "WP_ETTIN_4", "WP_ETTIN_3"}},
        {7, "", {"WP_ETTIN_1", "WP_ETTIN_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        // The mark taken before the setup event limits AllMade to the ettins this event created.
        const std::size_t mark = m.Mark();
        const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
        // The expected lines below put e[i] in the third argument of UnitCreate, so each entry is
        // the handle of one ettin of type 24 for player 1.
        const std::vector<std::string> e = m.AllMade("UnitCreate(24, 1, *", mark);
        // Stops the case before the lambdas index e past its end when the handler made a different
        // number of ettins.
        ASSERT_EQ(e.size(), c.posts.size());

        Calls expected;
        // Each ettin contributes its creation, an optional override line (skipped when the case's
        // set string is empty), its kill watch and its watch for hits by weapon type 210, in that
        // order.
        auto create = [&](std::size_t i) {
            expected.push_back("UnitCreate(24, 1, " + e[i] + ", " + c.posts[i] + ", false, true)");
            if (*c.set)
                expected.push_back("UnitSetOverrideParameters(" + e[i] + ", " + c.set + ")");
            expected.push_back("RegisterUnitKilled(" + e[i] + ")");
            expected.push_back("RegisterUnitHitByWeaponType(" + e[i] + ", 210)");
        };
        // Registers one watch per tree over the inclusive range at radius 3; watch(x, 1, 5) yields
        // five lines, trees 1 to 5.
        auto watch = [&](const std::string& ettin, int first, int last) {
            for (int k = first; k <= last; ++k)
                expected.push_back("RegisterUnitNearWaypoint(" + ettin + ", " + Tree(k) + ", 3)");
        };
        create(0);
        create(1);
        // On easy the override 21 is applied a second time to the first two ettins after both
        // exist, so each of them carries two override lines.
        if (c.difficulty == kEasy) {
            expected.push_back("UnitSetOverrideParameters(" + e[0] + ", 21)");
            expected.push_back("UnitSetOverrideParameters(" + e[1] + ", 21)");
        }
        // The third and fourth ettins are created and get their tree watches before the first two
        // get theirs; those two watches come last, and the exact comparison below checks that
        // order.
        if (e.size() >= 3) {
            create(2);
            watch(e[2], 1, 5);
        }
        if (e.size() == 4) {
            create(3);
            watch(e[3], 6, 9);
        }
        watch(e[0], 6, 9);
        watch(e[1], 1, 5);
        // EXPECT_EQ on Calls compares the whole sequence, so an extra, missing or reordered call
        // fails the case.
        EXPECT_EQ(calls, expected);
    }
}

TEST(VanguardOp1ForestEttins, AnEttinAtOneOfItsTreesShakesIt)
{
    Mission m(kHard);
    m.Start();
    const std::vector<std::string> e = SpawnEttins(m); // [0], [1], [3], [2]
    // The first ettin watches trees 6 to 9; tree 7, inside its stretch, also shakes, and the
    // animation goes to the OBJECT_ETTIN_TREE_ object with the same number as the waypoint.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[0]), m.Id(Tree(7))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_7, 0, 0, false)"}));
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[0]), m.Id(Tree(9))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_9, 0, 0, false)"}))
        << "the ninth tree has a waypoint of its own";
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[1]), m.Id(Tree(2))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_2, 0, 0, false)"}));
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[2]), m.Id(Tree(5))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_5, 0, 0, false)"}));
    // e[3] is the hard-only ettin posted at WP_ETTIN_3; its watches at trees 6 to 9 were
    // registered, yet its arrival at tree 8 produces no call.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[3]), m.Id(Tree(8))), Calls{})
        << "the hard-only ettin's trees are watched but not shaken";
}

// Each ettin shakes the trees at both ends of its own stretch: the first
// ettin trees 6 to 9, the second and the normal one trees 1 to 5; the
// hard-only ettin is watched at 6 to 9 but shakes none.
TEST(VanguardOp1ForestEttins, EachEttinShakesTheTreesAtBothEndsOfItsStretch)
{
    // A case names an ettin by its index in SpawnEttins' list, a tree number and whether an
    // animation is expected.
    struct Case {
        std::size_t ettin; // index into SpawnEttins' list: [0], [1], [3], [2]
        int tree;
        bool shakes;
    };
    // Indices 2 and 3 are the ettins at WP_ETTIN_4 and WP_ETTIN_3; each pair checks the two end
    // trees of that ettin's stretch.
    const Case cases[] = {{0, 6, true},  {0, 9, true},  {1, 1, true},   {1, 5, true},
                          {2, 1, true},  {2, 5, true},  {3, 6, false},  {3, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("ettin " + std::to_string(c.ettin) + " at tree " + std::to_string(c.tree));
        // A fresh hard mission per case, so a tree shaken in one case cannot affect the next.
        Mission m(kHard);
        m.Start();
        const std::vector<std::string> e = SpawnEttins(m);
        const Calls calls = m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[c.ettin]), m.Id(Tree(c.tree)));
        // The expected line is built from the tree number: tree 6 gives
        // "ObjectPlayAnimation(OBJECT_ETTIN_TREE_6, 0, 0, false)".
        EXPECT_EQ(calls, c.shakes ? Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_" + std::to_string(c.tree) + ", 0, 0, false)"}
                                  : Calls{});
    }
}

TEST(VanguardOp1ForestEttins, TheTriggerShowsTheSceneOnceAndSendsTheEttinsBackWhenThePlayerLeaves)
{
    struct Case {
        std::uint32_t difficulty;
        std::vector<const char*> posts; // the posts the ettins are sent back to
    };
    // Normal and easy differ in the number of ettins to send back: three posts against two.
    for (const Case& c : {Case{kNormal, {"WP_ETTIN_1", "WP_ETTIN_2", "WP_ETTIN_4"}},
                          Case{kEasy, {"WP_ETTIN_1", "WP_ETTIN_2"}}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const std::vector<std::string> e = SpawnEttins(m);
        const std::uint32_t trigger = m.Id("WP_TRIGGER_ETTINS");

        // Reaching the trigger at radius 8 must begin the soft cinematic exactly once and finish
        // with a message and a watch on the trigger at radius 50, which reports when the player's
        // units are gone.
        Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
        EXPECT_EQ(CountMatching(calls, "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRIGGER_ETTINS, *"), 1u);
        // Guarantees two calls before the last-two slice is built from the end iterator.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
                  (Calls{"AddGameMessageText(6, -1)",
                         "RegisterNumUnitsNearWaypoint(0, 0, WP_TRIGGER_ETTINS, 50, 0, 2, -1, false)"}));

        // The player draws off: back to their posts (an ettin the difficulty
        // never made is not ordered about), and the trigger is armed again.
        Calls expected;
        // On easy the third slot is left empty; the loop runs only over posts.size() entries, so
        // that empty name never reaches an expected line.
        const std::vector<std::string> ettinOf = {e[0], e[1], c.posts.size() == 3 ? e[2] : ""};
        for (std::size_t i = 0; i < c.posts.size(); ++i)
            expected.push_back("UnitMoveWaypoint(" + ettinOf[i] + ", " + c.posts[i] + ", true, false, false, true)");
        expected.push_back("RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8)");
        // The watch armed above reports as BSE_NUM_UNITS_NEAR_WAYPOINT with the trigger's id; the
        // handler sends each ettin to its post in post order, then re-arms the player trigger at
        // radius 8.
        EXPECT_EQ(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, trigger, 0), expected);

        // The second approach only re-arms the radius-50 watch: no second cinematic and no second
        // message.
        calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
        EXPECT_EQ(calls, (Calls{"RegisterNumUnitsNearWaypoint(0, 0, WP_TRIGGER_ETTINS, 50, 0, 2, -1, false)"}));
    }
}

TEST(VanguardOp1ForestEttins, DrawingOffBeforeTheEttinsExistMovesNobody)
{
    Mission m;
    m.Start();
    const std::uint32_t trigger = m.Id("WP_TRIGGER_ETTINS");
    // The trigger is reached without the setup event, so no ettin has been created yet.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
    // With no ettins to order, the draw-off handler only re-arms the trigger.
    EXPECT_EQ(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, trigger, 0),
              (Calls{"RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8)"}));
}

TEST(VanguardOp1ForestEttinScene, TheEttinsMoveAndTheViewIsPutBackAtTheEnd)
{
    // The scene is checked at every named difficulty because the timers move a different set of
    // ettins at each.
    for (std::uint32_t difficulty : {std::uint32_t{kEasy}, std::uint32_t{kNormal}, std::uint32_t{kHard}}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // The settings are given values that timer 88 must put back, so the expected calls can
        // carry them: cloth on, far clip 321.5, terrain LOD scale 0.75.
        vhost::CampaignSettings& view = vhost::Settings(m.b);
        view.clothEnabled = true;
        view.farClipPlane = 321.5f;
        view.terrainLodScale = 0.75f;
        const std::vector<std::string> e = SpawnEttins(m);
        // Reaching the trigger starts the scene whose timers are run below.
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);

        // Timer 89 moves the first ettin to WP_ETTIN_1_GOB and, only on hard, the hard-only ettin
        // to WP_ETTIN_2_GOB; on easy it moves just one ettin.
        Calls expected = {"UnitMoveWaypoint(" + e[0] + ", WP_ETTIN_1_GOB, true, false, false, true)"};
        if (difficulty == kHard)
            expected.push_back("UnitMoveWaypoint(" + e[3] + ", WP_ETTIN_2_GOB, true, false, false, true)");
        EXPECT_EQ(m.TimerCalls(89), expected);
        // Timer 90 moves the second ettin and, except on easy, the WP_ETTIN_4 ettin; on easy this
        // is one move, on normal and hard two.
        expected = {"UnitMoveWaypoint(" + e[1] + ", WP_ETTIN_2_GOB, true, false, false, true)"};
        if (difficulty != kEasy)
            expected.push_back("UnitMoveWaypoint(" + e[2] + ", WP_ETTIN_4_GOB, true, false, false, true)");
        EXPECT_EQ(m.TimerCalls(90), expected);

        // Timer 44 is what registers timer 88, so it must run before timer 88 is checked.
        EXPECT_THAT(m.TimerCalls(44), HasLine("RegisterCountdownGameTimer(88, 2, -1)")) << "the scene ends 2 s on";
        // The end of the scene: the cinematic ends, the three reveals stop, the saved view
        // settings return as given above, fog of war comes back and roadblocks 3 and 5 are closed.
        EXPECT_EQ(m.TimerCalls(88), (Calls{
                                        "CinematicEndSoftCinematicMode()",
                                        "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_TRIGGER_ETTINS, 30)",
                                        "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_1, 30)",
                                        "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_2, 30)",
                                        "EnableCloth(true)",
                                        "CameraSetFarClipPlane(321.5)",
                                        "EnableFogOfWar()",
                                        "SetHyperTerrainMaxDistanceROAMLevelsScale(0.75, 0)",
                                        "SetRoadblockPassability(3, false)",
                                        "SetRoadblockPassability(5, false)",
                                    }));
    }
}

// Whichever of the two stops the player reaches first halts the units; the
// other then does nothing.
TEST(VanguardOp1ForestEttinScene, TheEttinStopHaltsThePlayersUnitsOnce)
{
    // Each case names the stop reached first and the stop reached after it.
    struct Case {
        const char* first;
        const char* other;
    };
    // Both orders are run, so either stop can be the one that halts the units.
    for (const Case& c : {Case{"WP_ETTIN_STOP_1", "WP_ETTIN_STOP_2"}, Case{"WP_ETTIN_STOP_2", "WP_ETTIN_STOP_1"}}) {
        SCOPED_TRACE(c.first);
        Mission m;
        m.Start();
        // The trigger is fired first because the stops are checked here only while the scene is
        // running.
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);
        // Whichever stop is reached, the handler halts units around all four stops, radius 20 at
        // the first two and 10 at the last two.
        EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(c.first), 10),
                  (Calls{"UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_1, 20)",
                         "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_2, 20)",
                         "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_3, 10)",
                         "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_4, 10)"}));
        // The second stop then yields no call, so the halt happens once per scene.
        EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(c.other), 10), Calls{});
    }
}

TEST(VanguardOp1ForestEttinScene, NoEttinStopOnceTheSceneHasEnded)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);
    // Timer 44 registers timer 88 and timer 88 ends the scene, so they are run in that order.
    m.RunTimer(44);
    m.RunTimer(88);
    // After the scene has ended the stop produces nothing.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_STOP_1"), 10), Calls{});
}

TEST(VanguardOp1ForestEttinKills, TheGoalFollowsTheDifficulty)
{
    struct Case {
        std::uint32_t difficulty;
        std::size_t goal; // 0: never reached
    };
    // Goal 0 means no kill completes the objective; difficulty 7 makes two ettins and no kill of
    // them reaches a goal. On normal three ettins are made and the third kill completes it.
    for (const Case& c : {Case{kEasy, 2}, Case{kNormal, 3}, Case{kHard, 4}, Case{7, 0}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const std::vector<std::string> e = SpawnEttins(m);
        // The ettins are killed in creation order and i + 1 is the running kill count.
        for (std::size_t i = 0; i < e.size(); ++i) {
            const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(e[i]));
            // Only the kill that reaches the goal completes objective 1 and registers timer 32 for
            // 3 s; kills before it produce nothing.
            if (i + 1 == c.goal)
                EXPECT_EQ(calls, (Calls{"MissionObjectiveMarkAsComplete(1, true)",
                                        "RegisterCountdownGameTimer(32, 3, -1)"}));
            else
                EXPECT_EQ(calls, Calls{}) << "kill " << i + 1;
        }
        // Timer 32 arms the frost giant approach at radius 15, the event ReachFrostGiant fires
        // later.
        if (c.goal != 0) {
            EXPECT_EQ(m.TimerCalls(32), (Calls{"RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 15)"}));
        }
    }
}

// ---- The rangers ---------------------------------------------------------------

TEST(VanguardOp1ForestRangers, SeenTheyGreetAndAskForHealing)
{
    // Both camera states are run: seen at once, or seen only after the host reports Ranger 1 in
    // view.
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        Mission m;
        m.Start();
        // Only Ranger 1 is given a camera answer, so the handler's view check on that ranger
        // decides the path.
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id("Ranger 1"))}, Value::B(inView));
        const std::size_t mark = m.Mark();
        Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_RANGERS"), 10);
        // Out of view, the handler asks the camera, waits for Ranger 1 to come into view and
        // points the message camera at WP_RANGERS instead of starting the talk.
        if (!inView) {
            EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(Ranger 1)", "RegisterUnitInViewOfCamera(Ranger 1, 0)",
                                    "AddGameMessageText(6, -1)", "GameMessageSetCameraEndWaypoint(WP_RANGERS)"}));
            // The in-view report carries the greeting, so calls is replaced with its calls for the
            // checks below.
            calls = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.Id("Ranger 1"), 0);
        }
        // The health watch above 51 percent is armed before the talk starts, and the 30-second
        // timer after it.
        EXPECT_THAT(calls, ContainsInOrder({"RegisterUnitHealthAbovePercentage(Ranger 1, 51)", "DialogueStartDialogueStream(*",
                                    "RegisterCountdownGameTimer(17, 30, -1)"}));
        // One stream of three lines, spoken by Ranger 2 though the view check was on Ranger 1.
        ASSERT_EQ(m.StartedStreams(calls).size(), 1u);
        EXPECT_EQ(m.StreamLines(m.StartedStreams(calls)[0]), (LineNos{10000, 10002, 10004}));
        EXPECT_EQ(m.StreamSpeaker(m.StartedStreams(calls)[0]), "Ranger 2");
        // Its third line carries tag 107: the healing objective.
        EXPECT_EQ(m.TagCalls(107, mark), (Calls{"GetPlayer(0)", "MissionObjectiveEnable(9, 0, WP_RANGERS, true, false)",
                                                "MissionObjectiveSelect(9)"}));
        // Still wounded 30 s later: the healing hint.
        EXPECT_EQ(m.TimerCalls(17), (Calls{"AddHint(9)"}));
    }
}

TEST(VanguardOp1ForestRangers, HealedTheyJoinThePlayer)
{
    Mission m;
    m.Start();
    // An answer with no argument list puts every unit in view, so the greeting plays at the
    // approach and the health event can follow.
    m.b.Answer("GameCameraIsUnitInView", Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_RANGERS"), 10);
    // The health report for Ranger 1 is what hands the rangers to the player.
    const Calls calls = m.FireAndCalls(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, m.Id("Ranger 1"));
    // Healed, in its own byte; hint 97's beside it stays clear.
    EXPECT_EQ(m.Saved("g_RangersHealed"), 1u);
    EXPECT_EQ(m.Saved("g_Hint97Shown"), 0u);
    ASSERT_EQ(m.StartedStreams(calls).size(), 1u);
    const std::string stream = m.StartedStreams(calls)[0];
    // The join line is a one-line stream spoken by Ranger 1.
    EXPECT_EQ(m.StreamLines(stream), (LineNos{10000}));
    EXPECT_EQ(m.StreamSpeaker(stream), "Ranger 1");
    // The exact order: all three rangers change sides before any is moved, only rangers 1 and 3
    // walk to WP_RANGERS, objective 9 is enabled then completed, the hint timers 97, 19 and 20 are
    // set and the watch for training type 146 armed, before invincibility is lifted and the lore
    // entry added.
    EXPECT_EQ(calls, (Calls{
                         "UnitChangePlayer(Ranger 1, 0)",
                         "UnitChangePlayer(Ranger 2, 0)",
                         "UnitChangePlayer(Ranger 3, 0)",
                         "UnitSetCanRegenerateHealth(Ranger 1, true)",
                         "UnitMoveWaypoint(Ranger 1, WP_RANGERS, false, false, false, true)",
                         "UnitMoveWaypoint(Ranger 3, WP_RANGERS, false, false, false, true)",
                         "DialogueStartDialogueStream(" + stream + ")",
                         "GetPlayer(0)",
                         "MissionObjectiveEnable(9, 0, -1, false, false)",
                         "MissionObjectiveMarkAsComplete(9, true)",
                         "RemoveMinimapMarker(WP_RANGERS, 1)",
                         "EnableBuildingType(1, true)",
                         "RegisterCountdownGameTimer(97, 1, -1)",
                         "RegisterCountdownGameTimer(19, 10, -1)",
                         "RegisterCountdownGameTimer(20, 10, -1)",
                         "RegisterUnitTrainingStartedForType(0, 146)",
                         "UnitSetNPCDialogueState(Ranger 1, 0)",
                         "UnitSetInvincible(Ranger 1, false)",
                         "UnitSetInvincible(Ranger 2, false)",
                         "UnitSetInvincible(Ranger 3, false)",
                         "AddLoreEntry(47, true)",
                     }));
    // 10 s after they join, at one moment: the rangers' hint, then the
    // training hint.
    const std::size_t joined = m.Mark();
    // Timer 20 gives hint 11 when no training of type 146 has started.
    EXPECT_EQ(m.TimerCalls(20), (Calls{"AddHint(11)"}));
    // Timer 19's hint 10 is read from the report that follows the mark.
    EXPECT_EQ(m.CallsOf(m.AwaitReport(vtest::TimerReportLine(19), joined)), (Calls{"AddHint(10)"}));
    // Healed within the 30 s: no reminder.
    EXPECT_EQ(m.TimerCalls(17), Calls{});
}

TEST(VanguardOp1ForestRangers, NoTrainingHintOnceARangerIsInTraining)
{
    Mission m;
    m.Start();
    m.b.Answer("GameCameraIsUnitInView", Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_RANGERS"), 10);
    m.Fire(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, m.Id("Ranger 1"));
    // Training of type 146 for player 0 is the event the join registered.
    m.Fire(BSE_UNIT_TRAINING_STARTED_FOR_TYPE, 0, 146);
    const std::size_t trained = m.Mark();
    // Once training has started, timer 20 gives nothing, while timer 19 below still gives hint 10.
    EXPECT_EQ(m.TimerCalls(20), Calls{});
    EXPECT_EQ(m.CallsOf(m.AwaitReport(vtest::TimerReportLine(19), trained)), (Calls{"AddHint(10)"}));
}

// ---- The faeries and the heart -------------------------------------------------

struct Faerie {
    // A faerie case: the trigger waypoint and its radius, the faerie kept, the faerie deleted, and
    // the line numbers of her plea and of her later talks.
    const char* trigger;
    std::uint32_t radius;
    const char* kept;
    const char* other;
    LineNos plea, talk;
};
// The first trigger is reached at radius 12 and keeps UNIT_FAERIE_1; the second at radius 20 keeps
// UNIT_FAERIE_2.
const Faerie kFirst{"WP_FAERIE_TRIGGER_1", 12, "UNIT_FAERIE_1", "UNIT_FAERIE_2", {10000}, {10002}};
const Faerie kSecond{"WP_FAERIE_TRIGGER_2", 20, "UNIT_FAERIE_2", "UNIT_FAERIE_1", {10006}, {10008}};

// Puts the kept faerie in view before the approach, so the meeting and her plea play in the
// approach's own handler.
void MeetFaerie(Mission& m, const Faerie& f)
{
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id(f.kept))}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(f.trigger), f.radius);
}

TEST(VanguardOp1ForestFaeries, TheFaerieMetFirstIsKeptAndTheOtherGoes)
{
    // Every kept faerie is run with both camera states, each in a fresh mission.
    for (const Faerie& f : {kFirst, kSecond}) {
        SCOPED_TRACE(f.kept);
        for (bool inView : {true, false}) {
            SCOPED_TRACE(inView);
            Mission m;
            m.Start();
            m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id(f.kept))}, Value::B(inView));
            Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(f.trigger), f.radius);
            if (!inView) {
                const std::string k = f.kept;
                // Out of view the message comes before the in-view watch here, the reverse of the
                // rangers' order; the exact match checks it.
                EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(" + k + ")", "AddGameMessageText(6, -1)",
                                        "GameMessageSetCameraEndUnitPosition(" + k + ")",
                                        "RegisterUnitInViewOfCamera(" + k + ", 0)"}));
                calls = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.Id(f.kept), 0);
            }
            // The other faerie is deleted before the kept one turns to the player and her stream
            // starts.
            EXPECT_THAT(calls, ContainsInOrder({std::string("UnitDelete(") + f.other + ")",
                                        std::string("UnitFaceNearestPlayerUnit(") + f.kept + ", 0, true, false)",
                                        "DialogueStartDialogueStream(*"}));
            // Five monologue streams are created while only the plea is started.
            EXPECT_EQ(CountMatching(calls, "DialogueCreateMonologueStream(*"), 5u) << "the faerie's five streams";
            // StartedLines gives the line numbers of each started stream, here just the plea.
            EXPECT_EQ(StartedLines(m, calls), std::vector<LineNos>{f.plea});
            // Met, and which faerie was kept, each in its own byte.
            if (f.kept == kSecond.kept)
                vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v1test::Get,
                                          {"g_FaerieMet", "g_ReservedFlag_N", "g_Faerie2Chosen"},
                                          {"g_FaerieMet", "g_Faerie2Chosen"});
            else
                vtest::ExpectOnlyFlagsSet(m.SaveBlock(), v1test::Get,
                                          {"g_FaerieMet", "g_ReservedFlag_N", "g_Faerie2Chosen"}, {"g_FaerieMet"});

            // Met: the other trigger no longer does anything.
            const Faerie& g = f.kept == kFirst.kept ? kSecond : kFirst;
            EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(g.trigger), g.radius), Calls{});
        }
    }
}

TEST(VanguardOp1ForestFaeries, ThePleaGivesTheKeptFaeriesObjectiveAndLaterTalksFollowHer)
{
    for (const Faerie& f : {kFirst, kSecond}) {
        SCOPED_TRACE(f.kept);
        Mission m;
        m.Start();
        const std::size_t met = m.Mark();
        MeetFaerie(m, f);
        const std::string k = f.kept;
        // The same pointer comparison as above decides which objective pair is expected.
        const bool first = k == kFirst.kept;
        // Her plea's only line carries tag 78, reported as the stream starts.
        EXPECT_EQ(m.TagCalls(78, met),
                  (Calls{first ? "MissionObjectiveEnable(7, -1, -1, true, false)"
                               : "MissionObjectiveEnable(6, -1, -1, true, false)",
                         first ? "MissionObjectiveSetActive(6, false)" : "MissionObjectiveSetActive(7, false)",
                         "UnitSetNPCDialogueState(" + k + ", 2)", "RegisterDialogueWithNPC(" + k + ")"}));
        // Both pleas armed tag 78, so it reports twice; the quest is handed out once.
        const Calls sinceMet = m.CallsSince(met);
        // Counting her dialogue registration since the meeting shows the second report of tag 78
        // did not repeat the quest calls.
        EXPECT_EQ(std::count(sinceMet.begin(), sinceMet.end(), "RegisterDialogueWithNPC(" + k + ")"), 1);
        // Two talks in a row: each re-arms the talk and plays the same talk line, so talking again
        // never runs dry.
        for (int talk = 0; talk < 2; ++talk) {
            const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Id(f.kept));
            EXPECT_THAT(calls, ContainsInOrder({"UnitFaceNearestPlayerUnit(" + k + ", 0, true, false)",
                                        "RegisterDialogueWithNPC(" + k + ")", "DialogueStartDialogueStream(*"}));
            EXPECT_EQ(StartedLines(m, calls), std::vector<LineNos>{f.talk});
        }
    }
}

// Builds the expected calls of the heart's destruction; kept is null when no faerie was met, and
// second selects the second faerie's objective branch.
Calls HeartCalls(Mission& m, const char* kept, bool second)
{
    Calls c;
    // The first faerie, or no faerie, completes objective 7; only a kept first faerie is first
    // moved to WP_FAERIE_TRIGGER_2.
    if (!second) {
        if (kept)
            c.push_back(std::string("UnitSetPosition(") + kept + ", WP_FAERIE_TRIGGER_2)");
        c.push_back("MissionObjectiveMarkAsComplete(7, true)");
    } else {
        // The second faerie instead enables objective 6 for player 0 and completes it at once.
        c.push_back("GetPlayer(0)");
        c.push_back("MissionObjectiveEnable(6, 0, -1, false, false)");
        c.push_back("MissionObjectiveMarkAsComplete(6, true)");
    }
    const std::string r1 = "Faerie Ring - Mushroom Ring 1", r0 = "Faerie Ring - Mushroom Ring 0";
    // Both mushroom rings are linked and each gets context action 5, the action the ring-use case
    // below fires.
    c.push_back("ObjectConnectJumpLinks(" + r1 + ", " + r0 + ")");
    c.push_back("RegisterObjectContextAction(" + r1 + ", 5)");
    c.push_back("RegisterObjectContextAction(" + r0 + ", 5)");
    c.push_back("RegisterCountdownGameTimer(21, 1, -1)");
    // Only a kept faerie speaks, so her stream start and dialogue state are absent in the
    // no-faerie case; the stream handle is left as a '*' pattern.
    if (kept) {
        c.push_back("DialogueStartDialogueStream(*");
        c.push_back(std::string("UnitSetNPCDialogueState(") + kept + ", 0)");
    }
    // Both rings cross-fade over 10000 and loop their animation, ring 1 first.
    for (const std::string& r : {r1, r0}) {
        c.push_back("ObjectStartCrossFade(" + r + ", 10000, 0)");
        c.push_back("ObjectPlayAnimation(" + r + ", 0, -1, false)");
    }
    c.push_back("DecalKillDecal(VINES_DECAL)");
    c.push_back("DecalKillDecal(VINES_DECAL_2)");
    c.push_back("ObjectKillObject(HEART_HEAD, true)");
    c.push_back("SetRoadblockPassability(6, true)");
    // The four ring sounds started at setup.
    std::vector<std::string> sounds;
    // Scans the journal from its start and takes the handles returned by the first four
    // sound-at-waypoint calls; the scan stops at four, so the two such calls this handler makes
    // later are never taken.
    for (std::size_t i = 0; i < m.b.JournalSize() && sounds.size() < 4; ++i)
        if (LineMatches(m.b.JournalText(i), "SoundPlaySoundAtWaypoint(*"))
            sounds.push_back(m.b.ResultText(i));
    for (const std::string& s : sounds)
        c.push_back("SoundStopSound(" + s + ", 2)");
    // After the four ring sounds stop, one plain sound and two sounds at waypoints are started.
    c.push_back("SoundPlaySound(654, -1, 0, -1, false)");
    c.push_back("SoundPlaySoundAtWaypoint(559, WP_PIXIES, 0.4, 2, -1, false)");
    c.push_back("SoundPlaySoundAtWaypoint(559, WP_FAERIE_RING_2, 0.4, 2, -1, false)");
    return c;
}

TEST(VanguardOp1ForestHeart, TheHeartsFallOpensTheRingForTheFaerieKept)
{
    struct Case {
        const char* name;
        const Faerie* met;
    };
    // The three cases: the first faerie met, the second met, or none met before the heart falls.
    for (const Case& c : {Case{"first faerie", &kFirst}, Case{"second faerie", &kSecond}, Case{"none yet", nullptr}}) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        if (c.met)
            MeetFaerie(m, *c.met);
        // Tag 79's calls are gathered from this mark, so only those caused by the heart's fall
        // count.
        const std::size_t fell = m.Mark();
        const Calls calls = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("HEART_BODY"));
        // The expected list is built after the event because it needs the handles of the setup
        // sounds already in the journal.
        const Calls expected = HeartCalls(m, c.met ? c.met->kept : nullptr, c.met == &kSecond);
        // Lengths must match before the pairwise loop, and the full call list is printed when they
        // do not.
        ASSERT_EQ(calls.size(), expected.size()) << ::testing::PrintToString(calls);
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(LineMatches(calls[i], expected[i])) << calls[i] << " vs " << expected[i];
        if (c.met) {
            EXPECT_EQ(StartedLines(m, calls), (std::vector<LineNos>{{10004}}));
            // Stream 39's line carries tag 79: the faerie flies her round.
            const std::string k = c.met->kept;
            // Her round is four patrol legs; only the first leg has false as its second flag.
            EXPECT_EQ(m.TagCalls(79, fell),
                      (Calls{"UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_1, true, false, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_2, true, true, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_3, true, true, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_4, true, true, true)"}));
        }
        // Using the ring counts as the context action of the hint of timer 21;
        // a ring not used within the second gets the hint.
        for (bool used : {true, false}) {
            SCOPED_TRACE(used ? "ring used" : "ring not used");
            // A fresh mission for each branch, so running timer 21 in one branch cannot affect the
            // other.
            Mission n;
            n.Start();
            if (c.met)
                MeetFaerie(n, *c.met);
            n.Fire(BSE_OBJECT_DESTROYED, n.Id("HEART_BODY"));
            if (used)
                n.Fire(BSE_OBJECT_CONTEXT_ACTION, n.Id("Faerie Ring - Mushroom Ring 0"), 5);
            // Timer 21 gives hint 13 only when no ring was used.
            EXPECT_EQ(n.TimerCalls(21), used ? Calls{} : Calls{"AddHint(13)"});
        }
    }
}

TEST(VanguardOp1ForestBrambles, TheFirstBrambleBurnsTheRest)
{
    Mission m;
    m.Start();
    // Destroying the first bramble looks up and kills brambles 2 to 4 in order, each lookup just
    // before its kill, and then opens roadblock 2.
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("BRAMBLE_1")),
              (Calls{"GetObjectID(\"BRAMBLE_2\")", "ObjectKillObject(BRAMBLE_2, true)", "GetObjectID(\"BRAMBLE_3\")",
                     "ObjectKillObject(BRAMBLE_3, true)", "GetObjectID(\"BRAMBLE_4\")",
                     "ObjectKillObject(BRAMBLE_4, true)", "SetRoadblockPassability(2, true)"}));
}

} // namespace

// Vanguard_Op_1, the end: the giant at the potion merchant's, the frost
// giant and its wolves, the weapon-225 hits and the kill counter, victory
// with its bonus objectives (all bugbears dead among them), and defeat.
// Driven through the built plug-in.

namespace {

using namespace v1;

// Handles of the frost giant and its two wolves; the wolf names stay empty until WithWolves fills
// them.
struct Giant {
    std::string giant, wolf1, wolf2;
};

// The ettins are beaten and the player reaches the frost giant: the giant
// cinematic plays and creates the giant and its wolves.
Giant ReachFrostGiant(Mission& m)
{
    // The giant's approach is armed only by timer 32, which the ettin kill goal sets, so both
    // steps come before the approach.
    BeatEttins(m);
    m.RunTimer(32);
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_FROST_GIANT"), 15);
    Giant g;
    // The giant's handle is taken from the first argument of its weapon-225 hit watch.
    const std::size_t hit = FindMatching(calls, "RegisterUnitHitByWeaponType(*, 225)");
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a void function; when
    // missing, giant stays empty and later checks fail.
    EXPECT_NE(hit, npos);
    if (hit != npos)
        g.giant = vtest::ArgsOf(calls[hit]).at(0);
    return g;
}

// The player draws off: the giant and the wolves go back to their posts.
Calls DrawOff(Mission& m)
{
    // Fires the report of the radius-35 watch on WP_FROST_GIANT that the approach arms.
    return m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_FROST_GIANT"), 0);
}

// The wolves' handles show up only in the draw-off calls, matched by their retreat waypoints; g is
// taken by value and returned with them filled.
Giant WithWolves(Mission& m, Giant g, const Calls& drawOff)
{
    for (const std::string& c : drawOff) {
        if (LineMatches(c, "UnitMoveWaypoint(*, WP_WOLF1_RETREAT, *"))
            g.wolf1 = vtest::ArgsOf(c).at(0);
        if (LineMatches(c, "UnitMoveWaypoint(*, WP_WOLF2_RETREAT, *"))
            g.wolf2 = vtest::ArgsOf(c).at(0);
    }
    return g;
}

// ---- The giant at the potion merchant's ----------------------------------------

TEST(VanguardOp1FrostGiantMerchant, TheGiantTalksThenTurnsHostile)
{
    Mission m;
    m.Start();
    const std::uint32_t merchant = m.Id("WP_POTION_MERCHANT");
    // At radius 40 the merchant waypoint only completes objective 132.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, merchant, 40),
              (Calls{"MissionObjectiveMarkAsComplete(132, true)"}));

    const std::size_t talk = m.Mark();
    // At radius 15 the same waypoint starts the giant's talk; the mark before it scopes the tag
    // checks.
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, merchant, 15);
    const std::vector<std::string> started = m.StartedStreams(calls);
    ASSERT_EQ(started.size(), 1u);
    const std::string s = started[0];
    // A pattern for one node added to the started stream.
    const std::string node = "DialogueAddNodeToDialogueStream(" + s + ", *)";
    // Four nodes in all: tag 105 is registered once before the first three nodes and tag 103
    // before the fourth, and the stream starts last.
    EXPECT_THAT(calls, ElementsAreArray(LinesLike({"SetTerrainLayerToAboveGround()", "GameCameraScrollToUnit(FROST_GIANT, 1)",
                            "DialogueCreateMonologueStream(true, " + s + ", true, true, false)",
                            "RegisterDialogueLine(105)", node, node, node, "RegisterDialogueLine(103)", node,
                            "DialogueStartDialogueStream(" + s + ")"})));
    EXPECT_EQ(m.StreamLines(s), (LineNos{10000, 10002, 10004, 10006}));
    // The tags per line, in line order: 105 on the first three lines, 103 on the last.
    EXPECT_EQ(m.StreamTags(s), (LineNos{105, 105, 105, 103}));
    EXPECT_EQ(m.StreamSpeaker(s), "FROST_GIANT");

    // His first line (tag 105) turns him to the player, his last (tag 103)
    // turns him hostile; tag 105 was armed once, so the two lines that keep
    // it report nothing more.
    EXPECT_EQ(m.TagCalls(105, talk), (Calls{"UnitFaceNearestPlayerUnit(FROST_GIANT, 0, true, false)"}));
    EXPECT_EQ(m.TagCalls(103, talk), (Calls{"UnitChangePlayer(FROST_GIANT, 1)"}));
    // Tag 105 was reported once though three lines carry it.
    EXPECT_EQ(TagReports(m, 105, talk), 1u);
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("FROST_GIANT")), Calls{}) << "his death changes nothing";
}

// ---- The frost giant and its wolves --------------------------------------------

TEST(VanguardOp1FrostGiantPost, TheGiantGuardsItsPostAndFallsBackWhenThePlayerDrawsOff)
{
    Mission m;
    m.Start();
    // The post is reached the same way as in ReachFrostGiant, spelled out so the first approach's
    // calls can be checked.
    BeatEttins(m);
    m.RunTimer(32);
    const std::uint32_t wp = m.Id("WP_FROST_GIANT");
    const Calls first = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, wp, 15);
    ASSERT_FALSE(first.empty());
    // The first call reveals the fog at radius 20.
    EXPECT_EQ(first.front(), "RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)");
    ASSERT_GE(first.size(), 3u);
    // The second-to-last call is the weapon-225 watch, whose first argument is the giant's handle.
    const std::string giant = vtest::ArgsOf(first[first.size() - 2]).at(0);
    EXPECT_EQ(Calls(first.end() - 2, first.end()),
              (Calls{"RegisterUnitHitByWeaponType(" + giant + ", 225)",
                     "RegisterNumUnitsNearWaypoint(0, 0, WP_FROST_GIANT, 35, 0, 2, -1, false)"}));
    // The giant cinematic is marked by exactly one fade-out with argument 0.
    EXPECT_EQ(CountMatching(first, "CinematicFadeOutBeforeCinematic(0)"), 1u) << "the giant cinematic plays";

    // Two draw-off rounds, so the retreat and the return must behave the same each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Calls back = DrawOff(m);
        // The wolves are read from this round's draw-off, so the expected lines carry the current
        // handles.
        const Giant g = WithWolves(m, Giant{giant, "", ""}, back);
        // The three retreat, the approach is re-armed at radius 10 instead of 15, each retreat
        // point is watched (radius 3 for the giant, 2 for the wolves), line of sight is revealed
        // at the spawn and the radius-20 reveal stops.
        EXPECT_EQ(back, (Calls{
                            "UnitMoveWaypoint(" + giant + ", WP_GIANT_RETREAT, true, false, false, true)",
                            "UnitMoveWaypoint(" + g.wolf1 + ", WP_WOLF1_RETREAT, true, false, false, true)",
                            "UnitMoveWaypoint(" + g.wolf2 + ", WP_WOLF2_RETREAT, true, false, false, true)",
                            "RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 10)",
                            "RegisterUnitNearWaypoint(" + giant + ", WP_GIANT_RETREAT, 3)",
                            "RegisterUnitNearWaypoint(" + g.wolf1 + ", WP_WOLF1_RETREAT, 2)",
                            "RegisterUnitNearWaypoint(" + g.wolf2 + ", WP_WOLF2_RETREAT, 2)",
                            "PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, false)",
                            "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20)",
                        }));
        // The first wolf, back at its retreat point, turns to face WP_WOLVES_GO.
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(g.wolf1), m.Id("WP_WOLF1_RETREAT")),
                  (Calls{"UnitFaceWaypoint(" + g.wolf1 + ", WP_WOLVES_GO, true, false)"}));
        // Back within 10: no second cinematic, no second reveal.
        EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, wp, 10),
                  (Calls{"RegisterNumUnitsNearWaypoint(0, 0, WP_FROST_GIANT, 35, 0, 2, -1, false)"}));
    }
}

TEST(VanguardOp1FrostGiantWeapon, AHitOfWeapon225CountsOncePer5Seconds)
{
    Mission m;
    m.Start();
    const Giant g = ReachFrostGiant(m);
    const std::uint32_t giant = m.IdOf(g.giant);
    // A hit turns the giant's effect attachments on, sets timer 100 for 5 s and deals 325 damage,
    // in that order.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant, 225),
              (Calls{"UnitEnableEffectAttachments(" + g.giant + ", true, 34)", "RegisterCountdownGameTimer(100, 5, -1)",
                     "UnitDamageUnit(" + g.giant + ", 325)"}));
    // The hit in its own byte; the cube's kill beside it stays clear.
    EXPECT_EQ(m.Saved("g_GiantHitByWeapon"), 1u);
    EXPECT_EQ(m.Saved("g_CubeScoredKill"), 0u);
    // No hit watch is pending for the giant, so another hit inside the 5 s would not be reported.
    EXPECT_FALSE(m.b.FindPending(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant).has_value()) << "not armed again yet";
    // Timer 100 re-arms the hit watch and turns the attachments off again.
    EXPECT_EQ(m.TimerCalls(100), (Calls{"RegisterUnitHitByWeaponType(" + g.giant + ", 225)",
                                        "UnitEnableEffectAttachments(" + g.giant + ", false, 34)"}));
    // The next hit repeats all three calls.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_HIT_BY_WEAPON_TYPE, giant, 225).size(), 3u);
}

TEST(VanguardOp1FrostGiantKills, TheGiantAndItsWolvesCountTheirKillsTogether)
{
    Mission m;
    m.Start();
    const Giant reached = ReachFrostGiant(m);
    const Giant g = WithWolves(m, reached, DrawOff(m));
    const std::uint32_t giant = m.IdOf(g.giant), wolf1 = m.IdOf(g.wolf1), wolf2 = m.IdOf(g.wolf2);
    // One kill report: the unit, its own kill count and the calls expected.
    struct Step {
        std::uint32_t unit;
        std::uint32_t kills;
        Calls calls;
    };
    // The count is shared: each of the first four reports re-arms that unit at its count plus one,
    // wolf1 at 1 re-arming with 2; the fifth report overall gives hint 112 instead, the sixth
    // re-arms once more, and later ones do nothing.
    const Step steps[] = {
        {wolf1, 1, {"RegisterNumOfKillsForUnit(" + g.wolf1 + ", 2, 4)"}},
        {wolf1, 2, {"RegisterNumOfKillsForUnit(" + g.wolf1 + ", 3, 4)"}},
        {giant, 1, {"RegisterNumOfKillsForUnit(" + g.giant + ", 2, 4)"}},
        {wolf2, 1, {"RegisterNumOfKillsForUnit(" + g.wolf2 + ", 2, 4)"}},
        {wolf1, 3, {"AddHint(112)"}},                                     // the fifth: a hint, nothing armed
        {giant, 2, {"RegisterNumOfKillsForUnit(" + g.giant + ", 3, 4)"}}, // the sixth re-arms once more
        {wolf2, 2, {}},                                                   // from then on nothing
        {giant, 3, {}},
    };
    // The trace names the unit and its count, so a failing step is identified.
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << m.Name(s.unit) << " " << s.kills);
        EXPECT_EQ(m.FireAndCalls(BSE_NUM_OF_KILLS_FOR_UNIT, s.unit, s.kills), s.calls);
    }
}

// The calls without the host queries about who is alive.
Calls Acts(const Calls& calls)
{
    Calls out;
    for (const std::string& c : calls)
        if (!LineMatches(c, "UnitIsUnitAlive(*"))
            out.push_back(c);
    return out;
}

// Expected calls when both wolves have died: the giant plays animation 85, then each new wolf of
// type 301 is created, set up with the difficulty's set and no gold, and watched for death; after
// that both kill watches and moves to the giant.
Calls WolvesReturn(Mission& m, const std::string& giant, const std::string& w1, const std::string& w2,
                   const std::string& set)
{
    return {"UnitPlayAnimationOnce(" + giant + ", 85, -1)",
            "UnitCreate(301, 1, " + w1 + ", WP_WOLVES_SPAWN_1, false, true)",
            "UnitSetOverrideParameters(" + w1 + ", " + set + ")",
            "UnitSetGoldValue(" + w1 + ", 0)",
            "RegisterUnitKilled(" + w1 + ")",
            "UnitCreate(301, 1, " + w2 + ", WP_WOLVES_SPAWN_2, false, true)",
            "UnitSetOverrideParameters(" + w2 + ", " + set + ")",
            "UnitSetGoldValue(" + w2 + ", 0)",
            "RegisterUnitKilled(" + w2 + ")",
            "RegisterNumOfKillsForUnit(" + w1 + ", 1, 4)",
            "RegisterNumOfKillsForUnit(" + w2 + ", 1, 4)",
            "UnitMoveToUnit(" + w1 + ", " + giant + ", true, false, true)",
            "UnitMoveToUnit(" + w2 + ", " + giant + ", true, false, true)"};
}

TEST(VanguardOp1FrostGiantWolves, TheWolvesComeBackEachTimeBothAreDead)
{
    struct Case {
        std::uint32_t difficulty;
        const char* set;
    };
    // Each difficulty gives the wolves its own override set.
    for (const Case& c : {Case{kEasy, "345"}, Case{kNormal, "347"}, Case{kHard, "346"}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const Giant reached = ReachFrostGiant(m);
        Giant g = WithWolves(m, reached, DrawOff(m));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // With the first wolf still alive, the second one's death brings no action.
            EXPECT_EQ(Acts(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(g.wolf2))), Calls{}) << "the other wolf still lives";
            // The first wolf's death, with both now dead, brings the pair back.
            const Calls calls = Acts(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(g.wolf1)));
            // Collects the handles of the new wolves from the third argument of each type-301
            // creation, in creation order.
            const std::vector<std::string> made = [&] {
                std::vector<std::string> out;
                for (const std::string& l : calls)
                    if (LineMatches(l, "UnitCreate(301, *"))
                        out.push_back(vtest::ArgsOf(l).at(2));
                return out;
            }();
            ASSERT_EQ(made.size(), 2u);
            // The new first wolf has a new handle, not the dead one's.
            EXPECT_NE(made[0], g.wolf1);
            EXPECT_EQ(calls, WolvesReturn(m, g.giant, made[0], made[1], c.set));
            // The next round kills these replacements, so the return is checked to repeat for a
            // new pair.
            g.wolf1 = made[0];
            g.wolf2 = made[1];
        }
    }
}

// ---- Victory -------------------------------------------------------------------

Calls VictoryCalls(const Calls& calls)
{
    // The calls around the ending cinematic, in order.
    return vtest::Only(calls, {"MissionObjectiveMarkAsComplete(*", "CinematicFadeOutBeforeCinematic(1)",
                        "ZerthFallEnableZerthReplenish(*", "EnableAIManager(*",
                        "CinematicFadeInAfterCinematicWithoutWait(0, true)", "EndGame(*"});
}

TEST(VanguardOp1FrostGiantVictory, TheGiantsDeathWinsAfterTheEnding)
{
    // Both cases: the giant killed without any weapon-225 hit, and after one.
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        Mission m;
        m.Start();
        const Giant g = ReachFrostGiant(m);
        // A weapon-225 hit withholds objective 138, so it appears in the expected list only when
        // hit is false.
        if (hit)
            m.Fire(BSE_UNIT_HIT_BY_WEAPON_TYPE, m.IdOf(g.giant), 225);
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        // The order in which the ending is expected: main objective 0, fade-out, replenish and AI
        // off, bonus objectives, fade-in, then the end of the game.
        Calls expected = {"MissionObjectiveMarkAsComplete(0, false)", "CinematicFadeOutBeforeCinematic(1)",
                          "ZerthFallEnableZerthReplenish(false)", "EnableAIManager(false)"};
        if (!hit)
            expected.push_back("MissionObjectiveMarkAsComplete(138, false)");
        expected.push_back("CinematicFadeInAfterCinematicWithoutWait(0, true)");
        expected.push_back("EndGame(true, 7)");
        EXPECT_EQ(VictoryCalls(calls), expected);
        // EndGame must be the handler's very last call.
        EXPECT_EQ(calls.back(), "EndGame(true, 7)");
        EXPECT_TRUE(m.b.Won());
        EXPECT_EQ(m.b.Cause(), 7);
        EXPECT_EQ(m.b.EndGameCount(), 1);
        // The end of the game is checked to be reached once, as a win with cause 7, and with no
        // anomaly recorded.
        EXPECT_EQ(m.b.Anomalies(), std::vector<std::string>{});
        // Reports after the end (the host sends none) are not handled: the
        // giant's death again, the defeat, a timer, a talk.
        EXPECT_EQ(m.CallEventOutsideHost(BSE_UNIT_KILLED, m.IdOf(g.giant)), Calls{});
        EXPECT_EQ(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), Calls{});
        EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 0), Calls{});
        EXPECT_EQ(m.CallEventOutsideHost(BSE_DIALOGUE_WITH_NPC, m.IdOf(Mayor(m))), Calls{});
        EXPECT_EQ(m.b.EndGameCount(), 1);
    }
}

// Every bugbear the mission brings, killed: the village's, the camp's
// (crates, building, leader, cave and guards).
void KillEveryBugbear(Mission& m, bool spareOne, bool oneFlees)
{
    // Each helper reaches the next stage of the village and the camp, and the order follows that:
    // the camp needs its crates released before its building bugbears and leader are called.
    ClearVillage(m);
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // The second cave bugbear exists only after timer 45, so it runs before that bugbear is killed
    // or sent off.
    m.RunTimer(45); // the second cave bugbear comes out
    if (!spareOne)
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building2));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    if (oneFlees)
        m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), m.Id("WP_CRATE_BUGBEAR_1"));
    else
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave1));
    // The guards are killed last, after the leader and the cave bugbears.
    for (const std::string& guard : c.guards)
        m.Fire(BSE_UNIT_KILLED, m.IdOf(guard));
}

// The bonus for killing every bugbear compares the bugbears the mission
// brought with those killed; it used to be out of reach because the two
// sides counted different bugbears (the messenger counted as created, the
// building bugbears only as killed).
TEST(VanguardOp1FrostGiantVictory, TheBugbearBonusIsEarnedExactlyWhenEveryBugbearIsDead)
{
    // A case fixes the difficulty, which bugbear is left alive, whether the spawn groups answer as
    // eliminated and whether bonus 136 is expected.
    struct Case {
        const char* name;
        std::uint32_t difficulty;
        bool spareOne, oneFlees, groupsEliminated;
        bool earned;
    };
    const Case cases[] = {
        {"all dead, normal", kNormal, false, false, true, true},
        {"all dead, easy", kEasy, false, false, true, true},
        {"all dead, hard", kHard, false, false, true, true},
        {"a building bugbear lives", kNormal, true, false, true, false},
        {"a cave bugbear fled", kNormal, false, true, true, false},
        {"a spawn group lives", kNormal, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m(c.difficulty);
        m.Start();
        // Every spawn-group check answers with groupsEliminated, so the last case keeps the direct
        // kills complete and leaves only a group alive.
        m.b.Answer("IsUnitSpawnEliminated", Value::B(c.groupsEliminated));
        KillEveryBugbear(m, c.spareOne, c.oneFlees);
        // The giant is reached after the bugbears, so the victory handler sees the final kills.
        const Giant g = ReachFrostGiant(m);
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        // The bonus shows as objective 136, counted once when earned and absent otherwise; the
        // game is won in every case.
        EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(136, false)"), c.earned ? 1u : 0u);
        EXPECT_TRUE(m.b.Won());
        EXPECT_EQ(m.b.Anomalies(), std::vector<std::string>{});
    }
}

TEST(VanguardOp1FrostGiantVictory, TheSpawnGroupsCheckedFollowTheDifficultyAndStopAtTheFirstAlive)
{
    struct Case {
        std::uint32_t difficulty;
        const char* alive; // the group that is not eliminated, or ""
        std::vector<std::string> asked;
    };
    const std::string easy = "IsUnitSpawnEliminated(\"Bugbears_Easy\")";
    const std::string guards = "IsUnitSpawnEliminated(\"Bugbears_Medium_Guards\")";
    const std::string se = "IsUnitSpawnEliminated(\"Bugbears_Medium_SE\")";
    const std::string h1 = "IsUnitSpawnEliminated(\"Bugbear_Hard_1\")";
    const std::string h2 = "IsUnitSpawnEliminated(\"Bugbear_Hard_2\")";
    // Easy checks one group, normal three and hard five; on hard with the guards group alive the
    // checks stop after that group, two in all.
    const Case cases[] = {
        {kEasy, "", {easy}},
        {kNormal, "", {easy, guards, se}},
        {kHard, "", {easy, guards, se, h1, h2}},
        {kHard, "Bugbears_Medium_Guards", {easy, guards}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        // Every group answers eliminated unless the case names one that answers alive.
        m.b.Answer("IsUnitSpawnEliminated", Value::B(true));
        if (*c.alive)
            m.b.AnswerFor("IsUnitSpawnEliminated", {m.b.S(c.alive)}, Value::B(false));
        const Giant g = ReachFrostGiant(m);
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(g.giant));
        // Only the spawn-group checks are kept, in their order, and compared as a whole.
        EXPECT_EQ(vtest::Only(calls, {"IsUnitSpawnEliminated(*"}), c.asked);
    }
}

// ---- Defeat --------------------------------------------------------------------

TEST(VanguardOp1FrostGiantDefeat, NothingLeftAndNoMeansToRebuildLoses)
{
    Mission m;
    m.Start();
    // Game time is taken before the event to measure the wait inside the handler.
    const double before = m.b.GameTime();
    // The defeat moves the camera to the closest living unit, waits 10 s of game time and ends the
    // game lost with cause 141.
    EXPECT_EQ(m.FireAndCalls(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0),
              (Calls{"GameCameraMoveToClosestLivingUnit(0, 2)", "WaitGameTime(10)", "EndGame(false, 141)"}));
    EXPECT_NEAR(m.b.GameTime() - before, 10.0, 1e-6) << "the handler waits 10 s of game time";
    EXPECT_FALSE(m.b.Won());
    EXPECT_EQ(m.b.Cause(), 141);
    EXPECT_EQ(m.b.EndGameCount(), 1);
    // Nothing after the end is handled: the same report again, a timer, a talk.
    EXPECT_EQ(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), Calls{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 0), Calls{});
    EXPECT_EQ(m.CallEventOutsideHost(BSE_DIALOGUE_WITH_NPC, m.IdOf(Mayor(m))), Calls{});
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

TEST(VanguardOp1FrostGiantDefeat, LosingAllUnitsLosesOnlyBeforeTheVillageIsFree)
{
    struct Case {
        const char* name;
        bool freed, produced;
        Calls calls;
    };
    // Before the village is free the game ends with cause -1; after, hint 12 is given, unless a
    // unit was produced, in which case nothing happens.
    const Case cases[] = {
        {"village held", false, false, {"EndGame(false, -1)"}},
        {"village free", true, false, {"AddHint(12)"}},
        {"village free, a unit produced", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        // HandOverVillage frees the village before the report.
        if (c.freed)
            HandOverVillage(m);
        if (c.produced)
            m.Fire(BSE_UNIT_PRODUCED, 0);
        EXPECT_EQ(m.FireAndCalls(BSE_ALL_UNITS_DEAD, 0), c.calls);
        // The game ends only in the case where the village is still held.
        EXPECT_EQ(m.b.Ended(), !c.freed);
        if (!c.freed) {
            EXPECT_FALSE(m.b.Won());
            EXPECT_EQ(m.b.Cause(), -1);
        }
    }
}

TEST(VanguardOp1FrostGiantDefeat, TheBattleEndsOnce)
{
    // Everything lost before the village is free: both reports come.
    Mission m;
    m.Start();
    // BSE_ALL_UNITS_DEAD comes first and ends the game, so its cause -1 is the one kept.
    m.Fire(BSE_ALL_UNITS_DEAD, 0);
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    // CallsSince(0) counts from the start of the mission; the second report adds no EndGame.
    EXPECT_EQ(CountMatching(m.CallsSince(0), "EndGame(*"), 1u);
    EXPECT_EQ(m.b.EndGameCount(), 1);
    EXPECT_EQ(m.b.Cause(), -1);
    EXPECT_FALSE(m.b.Won());
}

} // namespace

// Vanguard_Op_1, the way to the underworld: the second wizard, the
// underworld guards and their jump link, the wizard guide's walk to the boss
// trigger, and the cube's death. Driven through the built plug-in.

namespace {

using namespace v1;

// Takes the unit made by the first creation of type 40 for player 2.
std::string SecondWizard(Mission& m)
{
    return m.Made("UnitCreate(40, 2, *"); // made at setup; the guide comes later
}

// The third and fourth creations of type 248 for player 2 are the underworld guards; at throws if
// fewer than four were made.
std::vector<std::string> UnderworldGuards(Mission& m)
{
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    return {guards.at(2), guards.at(3)}; // after the two barricade guards
}

// ---- The second wizard ---------------------------------------------------------

TEST(VanguardOp1WizardsSecond, GreetsWhenSeenAndHandsOutTheFrostGiantObjective)
{
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        Mission m;
        m.Start();
        const std::string wizard = SecondWizard(m);
        // Only the wizard gets a camera answer, so his view check decides the path.
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(wizard))}, Value::B(inView));
        const std::size_t met = m.Mark();
        Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_3"), 10);
        if (!inView) {
            // Out of view, the order is the rangers': check, in-view watch, message, camera end at
            // WP_WIZ_SPAWN_3.
            EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(" + wizard + ")",
                                    "RegisterUnitInViewOfCamera(" + wizard + ", 0)", "AddGameMessageText(6, -1)",
                                    "GameMessageSetCameraEndWaypoint(WP_WIZ_SPAWN_3)"}));
            calls = m.FireAndCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(wizard), 0);
        }
        // One stream of three lines, started on either path.
        EXPECT_EQ(StartedLines(m, calls), (std::vector<LineNos>{{10060, 10064, 10066}}));

        // His greeting's last line carries tag 42.
        EXPECT_EQ(m.TagCalls(42, met),
                  (Calls{"GetPlayer(0)", "MissionObjectiveEnable(2, 0, WP_FROST_GIANT, true, false)",
                         "MissionObjectiveSelect(2)", "UnitPlayAnimation(" + wizard + ", 11, -1, false)",
                         "RegisterAnimationComplete(" + wizard + ", 11)"}));
        // When animation 11 ends, the wizard is deleted.
        EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(wizard), 11), (Calls{"UnitDelete(" + wizard + ")"}));
        // The greeting in its own byte; the ettins' beside it stays clear.
        EXPECT_EQ(m.Saved("g_SecondWizardGreeted"), 1u);
        EXPECT_EQ(m.Saved("g_EttinsDefeated"), 0u);
    }
}

// ---- The underworld guards -----------------------------------------------------

TEST(VanguardOp1WizardsUnderworldGuards, BeforeTheVillageIsFreeTheyRefuseEveryTime)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    // Two talks, each answered the same way, showing the refusal repeats.
    for (int talk = 0; talk < 2; ++talk) {
        SCOPED_TRACE(talk);
        const std::size_t mark = m.Mark();
        const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
        // The refusal starts the stream, plays animations 72 and 74 on the two guards, then
        // re-arms the talk and watches tag 81.
        EXPECT_THAT(calls, ContainsInOrder({"DialogueStartDialogueStream(*", "UnitPlayAnimation(" + g[0] + ", 72, -1, false)",
                                    "UnitPlayAnimation(" + g[1] + ", 74, -1, false)",
                                    "RegisterDialogueWithNPC(" + g[0] + ")", "RegisterDialogueLine(81)"}));
        EXPECT_EQ(StartedLines(m, calls), (std::vector<LineNos>{{10020}}));
        // No jump link is connected before the village is free.
        EXPECT_EQ(CountMatching(calls, "ObjectConnectJumpLinks(*"), 0u);
        // Stream 16's only line carries the tag 81 the talk armed.
        EXPECT_EQ(m.TagCalls(81, mark), (Calls{"UnitPlayAnimation(" + g[0] + ", 73, -1, false)",
                                              "UnitPlayAnimation(" + g[1] + ", 73, -1, false)"}));
    }
}

TEST(VanguardOp1WizardsUnderworldGuards, OnceTheVillageIsFreeTheFirstTalkOpensTheJumpLink)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    // Handing over the village is what lets the guards open the way.
    HandOverVillage(m);
    // The reward is given and the way still shut: the two bytes differ here.
    EXPECT_EQ(m.Saved("g_VillageRewardGiven"), 1u);
    EXPECT_EQ(m.Saved("g_JumpLinkOpened"), 0u);
    const std::size_t talk = m.Mark();
    // The talk goes to the second guard; either guard's talk opens the way.
    const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[1]));
    // The stream starts, roadblock 0 opens, JUMP_1A and JUMP_1B are looked up and linked, both
    // guards stop offering talk and timer 95 is set for 20 s.
    EXPECT_THAT(calls, ContainsInOrder({"DialogueStartDialogueStream(*", "SetRoadblockPassability(0, true)",
                                "GetObjectID(\"JUMP_1A\")", "GetObjectID(\"JUMP_1B\")",
                                "ObjectConnectJumpLinks(JUMP_1A, JUMP_1B)", "UnitSetNPCDialogueState(" + g[0] + ", 0)",
                                "UnitSetNPCDialogueState(" + g[1] + ", 0)", "RegisterCountdownGameTimer(95, 20, -1)"}));
    EXPECT_EQ(StartedLines(m, calls), (std::vector<LineNos>{{10010}}));
    // The talk is not re-armed once the way is open.
    EXPECT_EQ(CountMatching(calls, "RegisterDialogueWithNPC(*"), 0u);

    // The other guard is still talkable, but the way is open already.
    const Calls again = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
    EXPECT_EQ(CountMatching(again, "DialogueStartDialogueStream(*"), 0u);
    EXPECT_EQ(CountMatching(again, "ObjectConnectJumpLinks(*"), 0u);

    // Stream 15's line carries tag 62: the guards step aside and face each
    // other on arrival.
    EXPECT_EQ(m.TagCalls(62, talk),
              (Calls{"UnitMoveWaypoint(" + g[0] + ", WP_GUARD_1_MOVE, false, false, false, true)",
                     "UnitMoveWaypoint(" + g[1] + ", WP_GUARD_2_MOVE, false, false, false, true)",
                     "RegisterUnitNearWaypoint(" + g[0] + ", WP_GUARD_1_MOVE, 3)",
                     "RegisterUnitNearWaypoint(" + g[1] + ", WP_GUARD_2_MOVE, 3)"}));
    // The first guard, on arrival, faces the second guard's point.
    EXPECT_EQ(m.FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(g[0]), m.Id("WP_GUARD_1_MOVE")),
              (Calls{"UnitFaceWaypoint(" + g[0] + ", WP_GUARD_2_MOVE, true, false)"}));

    // 20 s later, a reminder while the wizard guide has not appeared.
    const Calls reminder = m.TimerCalls(95);
    ASSERT_EQ(m.StartedStreams(reminder).size(), 1u);
    EXPECT_EQ(m.StreamLines(m.StartedStreams(reminder)[0]), (LineNos{10022}));
    EXPECT_EQ(m.StreamSpeaker(m.StartedStreams(reminder)[0]), g[0]);
    // The jump-link flag is set only by now; right after the handover it was still 0.
    EXPECT_EQ(m.Saved("g_JumpLinkOpened"), 1u);
}

TEST(VanguardOp1WizardsUnderworldGuards, NoReminderOnceTheGuideHasAppeared)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    HandOverVillage(m);
    // The way is opened first so that timer 95 is set.
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
    // The guide appears before timer 95 runs, so the timer yields nothing.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    EXPECT_EQ(m.TimerCalls(95), Calls{});
}

// ---- The wizard guide ----------------------------------------------------------

TEST(VanguardOp1WizardsGuide, AppearsHiddenShowsHimselfAndCasts)
{
    Mission m;
    m.Start();
    const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
    const std::size_t mark = m.Mark();
    // At radius 40 the handler arms closer approaches at 9 and 7, makes the guide hidden and
    // unable to attack, creates his monologue stream without starting it and leaves him talkable.
    Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
    const std::string guide = m.Made("UnitCreate(40, 2, *", mark);
    EXPECT_THAT(calls, ContainsInOrder({"ShowMinimap(1)", "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 9)",
                                "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 7)",
                                "UnitCreate(40, 2, " + guide + ", WP_WIZ_SPAWN_2, false, true)",
                                "UnitSetCanAttack(" + guide + ", false)", "UnitHide(" + guide + ", true, false)",
                                "DialogueCreateMonologueStream(true, *, false, true, false)",
                                "UnitSetNPCDialogueState(" + guide + ", 0)"}));
    EXPECT_EQ(calls.back(), "UnitSetNPCDialogueState(" + guide + ", 0)");
    EXPECT_EQ(m.StartedStreams(calls).size(), 0u);

    // At radius 9 the guide is shown.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 9), (Calls{"UnitHide(" + guide + ", false, false)"}));
    // At radius 7 he plays animation 71 once, and the handler watches for animation complete 96.
    EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7),
              (Calls{"UnitPlayAnimationOnce(" + guide + ", 71, -1)", "RegisterAnimationComplete(" + guide + ", 96)"}));
    // Each approach was armed once: coming back does not replay them.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, spawn).has_value());

    // Looked at after his spell, he talks (stream 20).
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(guide))}, Value::B(true));
    calls = m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(guide), 96);
    EXPECT_EQ(StartedLines(m, calls), (std::vector<LineNos>{{10050, 10052, 10054}}));
}

TEST(VanguardOp1WizardsGuide, WalksAheadStopByStopWaitingForThePlayer)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
    const std::string guide = m.Made("UnitCreate(40, 2, *", mark);

    // He casts, is looked at and talks (stream 20); its last line carries
    // tag 41.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(guide))}, Value::B(true));
    // The radius-7 approach is fired without the radius-9 one; his cast does not depend on it.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
    const std::size_t talk = m.Mark();
    m.Fire(BSE_ANIMATION_COMPLETE, m.IdOf(guide), 96);
    // Tag 41 opens roadblock 4, sends the guide to WP_WIZ_GO_2, watches that stop at radius 5 and
    // leaves him talkable.
    EXPECT_EQ(m.TagCalls(41, talk),
              (Calls{"SetRoadblockPassability(4, true)",
                     "UnitMoveWaypoint(" + guide + ", WP_WIZ_GO_2, false, false, false, true)",
                     "RegisterNumUnitsNearWaypoint(1, 0, WP_WIZ_GO_2, 5, 0, 4, -1, true)",
                     "UnitSetNPCDialogueState(" + guide + ", 0)"}));
    const char* stops[] = {"WP_WIZ_GO_2", "WP_WIZ_GO_3", "WP_WIZ_GO_4", "WP_WIZ_GO_5"};
    // Each stop runs through two reports: the watch at the stop, then the guide's own player, 2,
    // reaching it at radius 5.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(stops[k]);
        const std::uint32_t stop = m.Id(stops[k]);
        // The player has caught up with the stop he is heading for: the
        // guide walks there and waits for the player at it, from the first
        // stop of the table to its last.
        EXPECT_EQ(m.FireAndCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, stop, 0),
                  (Calls{"UnitMoveWaypoint(" + guide + ", " + stops[k] + ", false, false, false, true)",
                         "RegisterPlayerNearWaypoint(2, " + std::string(stops[k]) + ", 5)"}));
        const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 2, stop, 5);
        // At each of the first three stops he is sent to the next one and that stop is watched.
        if (k < 3) {
            const std::string next = stops[k + 1];
            EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(" + guide + ", " + next + ", false, false, false, true)",
                                    "RegisterNumUnitsNearWaypoint(1, 0, " + next + ", 5, 0, 4, -1, true)"}));
        } else {
            EXPECT_EQ(calls, Calls{}) << "at the last stop he stays";
        }
        // Sent on from the fourth stop to the last, in its own byte.
        EXPECT_EQ(m.Saved("g_WizardGuideAtLastStop"), k >= 2 ? 1u : 0u);
        EXPECT_EQ(m.Saved("g_ReservedFlag_H"), 0u);
    }
}

TEST(VanguardOp1WizardsGuide, AtTheBossTriggerTheCubeAttacksAndTheGuideTakesHisLeave)
{
    Mission m;
    m.Start();
    std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    const std::string guide = m.Made("UnitCreate(40, 2, *", mark);

    mark = m.Mark();
    // The boss trigger at radius 15 plays the cube's attack cinematic first.
    const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BOSS_TRIGGER"), 15);
    // The calls checked come after the cinematic's fade-in.
    const std::size_t fadeIn = FindMatching(calls, "CinematicFadeInAfterCinematic(1, true)");
    ASSERT_NE(fadeIn, npos) << "the cube attack cinematic plays first";
    // The index is cast to long for the iterator arithmetic.
    const Calls after(calls.begin() + static_cast<long>(fadeIn) + 1, calls.end());
    ASSERT_GE(after.size(), 7u);
    // The stream handle is the second argument of the monologue stream created right after the
    // timer.
    const std::string stream = vtest::ArgsOf(after[1]).at(1);
    EXPECT_THAT(Calls(after.begin() + 1, after.end()),
              ElementsAreArray(LinesLike({"DialogueCreateMonologueStream(true, " + stream + ", false, true, false)",
                     "DialogueAddNodeToDialogueStream(" + stream + ", *)", "RegisterDialogueLine(98)",
                     "DialogueStartDialogueStream(" + stream + ")", "RegisterNumOfKillsForUnit(UNIT_CUBE, 1, 4)",
                     "RegisterCountdownGameTimer(104, 5, -1)"})));
    // The first call after the fade-in sets timer 1 to 1.1 s.
    EXPECT_EQ(after[0], "RegisterCountdownGameTimer(1, 1.1, -1)");
    EXPECT_EQ(m.StreamLines(stream), (LineNos{10056}));
    EXPECT_EQ(m.StreamTags(stream), (LineNos{98}));
    EXPECT_EQ(m.StreamSpeaker(stream), guide);

    // Stream 40's only line carries tag 98, reported as soon as the handler
    // that started it returns.
    EXPECT_EQ(m.TagCalls(98, mark),
              (Calls{"UnitPlayAnimationOnce(" + guide + ", 11, -1)", "RegisterAnimationComplete(" + guide + ", 11)",
                     "AddLoreEntry(73, true)"}));
}

// ---- The cube ------------------------------------------------------------------

TEST(VanguardOp1WizardsCube, ItsDeathTakesTheGuideAndJudgesObjective137)
{
    struct Case {
        const char* name;
        bool guideCreated, cubeKilledSomeone;
    };
    // Three cases: a kill with no kill by the cube, a kill after the cube scored one, and no guide
    // at all.
    for (const Case& c : {Case{"clean kill", true, false}, Case{"the cube scored", true, true},
                          Case{"no guide ever", false, false}}) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        const std::size_t mark = m.Mark();
        std::string guide;
        if (c.guideCreated) {
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
            guide = m.Made("UnitCreate(40, 2, *", mark);
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BOSS_TRIGGER"), 15);
        }
        // A kill report of 1 for the cube sets the flag that withholds objective 137.
        if (c.cubeKilledSomeone)
            m.Fire(BSE_NUM_OF_KILLS_FOR_UNIT, m.Id("UNIT_CUBE"), 1);
        EXPECT_EQ(m.Saved("g_CubeScoredKill"), c.cubeKilledSomeone ? 1u : 0u);
        EXPECT_EQ(m.Saved("g_GiantHitByWeapon"), 0u);
        // The expected death: the guide deleted only if he was made, the music switched, the
        // player trigger at tree 9 armed at radius 10, and objective 137 completed only if the
        // cube scored nothing.
        Calls expected;
        if (c.guideCreated)
            expected.push_back("UnitDelete(" + guide + ")");
        expected.push_back("MusicStopMusic(1)");
        expected.push_back("MusicPlayMusic(11, 1, 0.75, 3, true, 0)");
        expected.push_back("RegisterPlayerNearWaypoint(0, WP_ETTIN_TREE_9, 10)");
        if (!c.cubeKilledSomeone)
            expected.push_back("MissionObjectiveMarkAsComplete(137, true)");
        EXPECT_EQ(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_CUBE")), expected);
        // The ninth tree's trigger gives its hint.
        EXPECT_EQ(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_TREE_9"), 10), (Calls{"AddHint(43)"}));
    }
}

} // namespace
