// Vanguard_Op_1, the forest: the forest ettins by difficulty, their trees,
// their soft cinematic and its end, the ettin stop, the kill goal; the
// rangers; the two faeries and the heart; the brambles. Driven through the
// built plug-in.
#include <algorithm>
#include "subplots_support.h"

namespace {

using namespace subplots;

// Builds the waypoint name of the k-th ettin tree. For example, Tree(7) gives "WP_ETTIN_TREE_7".
// The tests pass the name to m.Id for the event argument, or splice it into the expected
// registration text.
std::string Tree(int k)
{
    return "WP_ETTIN_TREE_" + std::to_string(k);
}

// The forest ettins appear; returns them in the order they were made.
std::vector<std::string> SpawnEttins(Mission& m)
{
    // The player coming within 10 of WP_SETUP_ETTINS is the event that makes the ettins. The spawn
    // test below checks exactly what that event does at each difficulty.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    return ForestEttins(m);
}

// ---- The forest ettins ---------------------------------------------------------

TEST(ForestEttins, WhichEttinsComeAndWhichTreesTheyWatchFollowTheDifficulty)
{
    // One row per difficulty. set is the override set each new ettin receives. posts lists the
    // spawn waypoint of each ettin in creation order, so posts.size() is also the number of ettins
    // expected.
    struct Case {
        std::uint32_t difficulty;
        const char* set; // "" when no override set applies
        std::vector<const char*> posts; // in the order they are made
    };
    // Easy makes two ettins, normal adds one at WP_ETTIN_4, and hard adds a fourth at WP_ETTIN_3
    // after it. Difficulty 7 expects the first two ettins and no override call at all.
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
        // The mark limits AllMade to units created by this one event. The pattern "UnitCreate(24,
        // 1, *" ends in a wildcard, so any name and post match.
        const std::size_t mark = m.Mark();
        const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
        const std::vector<std::string> e = m.AllMade("UnitCreate(24, 1, *", mark);
        // This is ASSERT, not EXPECT, because the lambdas below index e by position. A shorter e
        // would make them read past its end.
        ASSERT_EQ(e.size(), c.posts.size());

        Calls expected;
        // Appends the calls the handler makes for ettin i, in order: create at its post, override
        // set (only when set is non-empty, tested through its first character), kill registration,
        // then a hit registration for weapon type 210.
        auto create = [&](std::size_t i) {
            expected.push_back("UnitCreate(24, 1, " + e[i] + ", " + c.posts[i] + ", false, true)");
            if (*c.set)
                expected.push_back("UnitSetOverrideParameters(" + e[i] + ", " + c.set + ")");
            expected.push_back("RegisterUnitKilled(" + e[i] + ")");
            expected.push_back("RegisterUnitHitByWeaponType(" + e[i] + ", 210)");
        };
        // Registers one ettin near each tree from first to last inclusive, with radius 3. For
        // example, watch(e[2], 1, 5) adds five calls, for trees 1 to 5.
        auto watch = [&](const std::string& ettin, int first, int last) {
            for (int k = first; k <= last; ++k)
                expected.push_back("RegisterUnitNearWaypoint(" + ettin + ", " + Tree(k) + ", 3)");
        };
        create(0);
        create(1);
        // On easy the first two ettins get set 21 again once both exist. Their expected lists
        // therefore carry that override twice.
        if (c.difficulty == kEasy) {
            expected.push_back("UnitSetOverrideParameters(" + e[0] + ", 21)");
            expected.push_back("UnitSetOverrideParameters(" + e[1] + ", 21)");
        }
        // The third and fourth ettins are made and given their trees before the first two are
        // given theirs. The block order mirrors the exact call order EXPECT_EQ compares. The first
        // and fourth ettins watch trees 6–9; the second and third watch trees 1–5.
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
        EXPECT_EQ(calls, expected);
    }
}

TEST(ForestEttins, AnEttinAtOneOfItsTreesShakesIt)
{
    Mission m(kHard);
    m.Start();
    const std::vector<std::string> e = SpawnEttins(m); // [0], [1], [3], [2]
    // Each event names an ettin and one of its own trees. The reply is a single animation on the
    // matching OBJECT_ETTIN_TREE_k object; here e[0] at tree 7 shakes tree 7.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[0]), m.Id(Tree(7))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_7, 0, 0, false)"}));
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[0]), m.Id(Tree(9))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_9, 0, 0, false)"}))
        << "the ninth tree has a waypoint of its own";
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[1]), m.Id(Tree(2))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_2, 0, 0, false)"}));
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[2]), m.Id(Tree(5))),
              (Calls{"ObjectPlayAnimation(OBJECT_ETTIN_TREE_5, 0, 0, false)"}));
    // e[3] is registered near trees 6–9 in the spawn test, yet its arrival at tree 8 produces no
    // call.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(e[3]), m.Id(Tree(8))), Calls{})
        << "the hard-only ettin's trees are watched but not shaken";
}

TEST(ForestEttins, TheTriggerShowsTheSceneOnceAndSendsTheEttinsBackWhenThePlayerLeaves)
{
    struct Case {
        std::uint32_t difficulty;
        std::vector<const char*> posts; // the posts the ettins are sent back to
    };
    // Only normal and easy are run. posts here are the spawn waypoints the ettins return to, so
    // easy has two and normal three.
    for (const Case& c : {Case{kNormal, {"WP_ETTIN_1", "WP_ETTIN_2", "WP_ETTIN_4"}},
                          Case{kEasy, {"WP_ETTIN_1", "WP_ETTIN_2"}}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const std::vector<std::string> e = SpawnEttins(m);
        const std::uint32_t trigger = m.Id("WP_TRIGGER_ETTINS");

        // The first approach within 8 of the trigger begins the soft cinematic exactly once. Per
        // the assertions below, it ends by showing message 6 and arming a count of units within 50
        // of the trigger.
        Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
        EXPECT_EQ(Count(calls, "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRIGGER_ETTINS, *"), 1u);
        ASSERT_GE(calls.size(), 2u);
        // Builds a vector from the last two calls, so whatever the cinematic does before them is
        // left unchecked.
        EXPECT_EQ(Calls(calls.end() - 2, calls.end()),
                  (Calls{"AddGameMessageText(6, -1)",
                         "RegisterNumUnitsNearWaypoint(0, 0, WP_TRIGGER_ETTINS, 50, 0, 2, -1, false)"}));

        // The player draws off: back to their posts (an ettin the difficulty
        // never made is not ordered about), and the trigger is armed again.
        Calls expected;
        // Maps post i to the ettin sent there. On easy the third slot is "" but is never read,
        // because the loop runs posts.size() times, which is two.
        const std::vector<std::string> ettinOf = {e[0], e[1], c.posts.size() == 3 ? e[2] : ""};
        for (std::size_t i = 0; i < c.posts.size(); ++i)
            expected.push_back("UnitMoveWaypoint(" + ettinOf[i] + ", " + c.posts[i] + ", true, false, false, true)");
        // The trigger is re-armed with radius 8 only after the ettins have been ordered back.
        expected.push_back("RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8)");
        EXPECT_EQ(m.FireCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, trigger, 0), expected);

        // A second approach repeats only the count registration: no cinematic and no message.
        calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
        EXPECT_EQ(calls, (Calls{"RegisterNumUnitsNearWaypoint(0, 0, WP_TRIGGER_ETTINS, 50, 0, 2, -1, false)"}));
    }
}

TEST(ForestEttins, DrawingOffBeforeTheEttinsExistMovesNobody)
{
    // A default Mission, no setup event: the trigger fires with no ettins in existence.
    Mission m;
    m.Start();
    const std::uint32_t trigger = m.Id("WP_TRIGGER_ETTINS");
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, trigger, 8);
    // With no ettins made, draw-off only re-arms the trigger.
    EXPECT_EQ(m.FireCalls(BSE_NUM_UNITS_NEAR_WAYPOINT, trigger, 0),
              (Calls{"RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8)"}));
}

TEST(ForestEttinScene, TheEttinsMoveAndTheViewIsPutBackAtTheEnd)
{
    for (std::uint32_t difficulty : {std::uint32_t{kEasy}, std::uint32_t{kNormal}, std::uint32_t{kHard}}) {
        SCOPED_TRACE(difficulty);
        Mission m(difficulty);
        m.Start();
        // The view settings are written into the host before the scene. The end of the scene must
        // hand back these exact values (cloth on, far clip 321.5, terrain scale 0.75), which shows
        // they are read at the start and restored at the end.
        vhost::CampaignSettings& view = vhost::Settings(m.b);
        view.clothEnabled = true;
        view.farClipPlane = 321.5f;
        view.terrainLodScale = 0.75f;
        const std::vector<std::string> e = SpawnEttins(m);
        m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);

        Calls expected = {"UnitMoveWaypoint(" + e[0] + ", WP_ETTIN_1_GOB, true, false, false, true)"};
        if (difficulty == kHard)
            expected.push_back("UnitMoveWaypoint(" + e[3] + ", WP_ETTIN_2_GOB, true, false, false, true)");
        // Timers 89 and 90 send ettins toward the _GOB waypoints. Hard adds e[3] to timer 89, and
        // every difficulty but easy adds e[2] to timer 90.
        EXPECT_EQ(m.TimerCalls(89), expected);
        expected = {"UnitMoveWaypoint(" + e[1] + ", WP_ETTIN_2_GOB, true, false, false, true)"};
        if (difficulty != kEasy)
            expected.push_back("UnitMoveWaypoint(" + e[2] + ", WP_ETTIN_4_GOB, true, false, false, true)");
        EXPECT_EQ(m.TimerCalls(90), expected);

        // Timer 44 is run before timer 88 is checked, as in the ettin-stop test below.
        m.RunTimer(44);
        // Timer 88 ends the soft cinematic, stops the three reveals, and restores the recorded
        // settings. It then turns fog of war back on and closes roadblocks 3 and 5.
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

TEST(ForestEttinScene, TheEttinStopHaltsThePlayersUnitsOnce)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);
    // Reaching any stop waypoint halts the player's units at all four, with radii 20, 20, 10 and
    // 10.
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_STOP_2"), 10),
              (Calls{"UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_1, 20)",
                     "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_2, 20)",
                     "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_3, 10)",
                     "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_4, 10)"}));
    // A second stop waypoint does nothing: the halt is single-use, whichever stop the player
    // reaches first.
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_STOP_1"), 10), Calls{});
}

TEST(ForestEttinScene, NoEttinStopOnceTheSceneHasEnded)
{
    Mission m;
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_TRIGGER_ETTINS"), 8);
    // Timers 44 and 88 together end the scene. After that the stop waypoints do nothing.
    m.RunTimer(44);
    m.RunTimer(88);
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_STOP_1"), 10), Calls{});
}

TEST(ForestEttinKills, TheGoalFollowsTheDifficulty)
{
    struct Case {
        std::uint32_t difficulty;
        // goal is the running kill count that completes objective 1.
        std::size_t goal; // 0: never reached
    };
    // Difficulty 7 makes two ettins (see the spawn test) but has goal 0, so no kill ever completes
    // the objective.
    for (const Case& c : {Case{kEasy, 2}, Case{kNormal, 3}, Case{kHard, 4}, Case{7, 0}}) {
        SCOPED_TRACE(c.difficulty);
        Mission m(c.difficulty);
        m.Start();
        const std::vector<std::string> e = SpawnEttins(m);
        for (std::size_t i = 0; i < e.size(); ++i) {
            const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(e[i]));
            // i + 1 is the running kill count. On normal, the third kill (i == 2) is the one that
            // marks objective 1 complete and starts the 3-second timer 32.
            if (i + 1 == c.goal)
                EXPECT_EQ(calls, (Calls{"MissionObjectiveMarkAsComplete(1, true)",
                                        "RegisterCountdownGameTimer(32, 3, -1)"}));
            else
                EXPECT_EQ(calls, Calls{}) << "kill " << i + 1;
        }
        if (c.goal != 0) {
            // Timer 32 arms the frost giant approach: the player within 15 of WP_FROST_GIANT.
            EXPECT_EQ(m.TimerCalls(32), (Calls{"RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 15)"}));
        }
    }
}

// ---- The rangers ---------------------------------------------------------------

TEST(ForestRangers, SeenTheyGreetAndAskForHealing)
{
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        Mission m;
        m.Start();
        // The host's in-view answer for Ranger 1 is fixed to inView. This decides whether the
        // greeting runs at once or waits for the camera.
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id("Ranger 1"))}, Value::B(inView));
        const std::size_t mark = m.Mark();
        Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_RANGERS"), 10);
        // When Ranger 1 is out of view, the handler only queries, registers for the in-view event,
        // and shows message 6 with its camera ending at WP_RANGERS. The greeting comes from the
        // in-view event fired next.
        if (!inView) {
            EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(Ranger 1)", "RegisterUnitInViewOfCamera(Ranger 1, 0)",
                                    "AddGameMessageText(6, -1)", "GameMessageSetCameraEndWaypoint(WP_RANGERS)"}));
            calls = m.FireCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.Id("Ranger 1"), 0);
        }
        // InOrder checks these appear in this order among the calls, with "*" as a wildcard.
        // Health above 51 is armed before the dialogue starts, and the 30-second timer 17 after
        // it.
        EXPECT_TRUE(InOrder(calls, {"RegisterUnitHealthAbovePercentage(Ranger 1, 51)", "DialogueStartDialogueStream(*",
                                    "RegisterCountdownGameTimer(17, 30, -1)"}));
        ASSERT_EQ(m.Started(calls).size(), 1u);
        // The greeting stream has three lines, 10000, 10002 and 10004, and Ranger 2 speaks them.
        EXPECT_EQ(m.StreamLines(m.Started(calls)[0]), (Lines{10000, 10002, 10004}));
        EXPECT_EQ(m.Speaker(m.Started(calls)[0]), "Ranger 2");
        // Its third line carries tag 107: the healing objective.
        EXPECT_EQ(m.TagCalls(107, mark), (Calls{"GetPlayer(0)", "MissionObjectiveEnable(9, 0, WP_RANGERS, true, false)",
                                                "MissionObjectiveSelect(9)"}));
    }
}

TEST(ForestRangers, HealedTheyJoinThePlayer)
{
    Mission m;
    m.Start();
    // With no arguments given, every in-view query answers true, so the greeting runs inside the
    // approach event.
    m.b.Answer("GameCameraIsUnitInView", Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_RANGERS"), 10);
    // Healing Ranger 1 past the armed threshold triggers the whole hand-over in one event.
    const Calls calls = m.FireCalls(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, m.Id("Ranger 1"));
    ASSERT_EQ(m.Started(calls).size(), 1u);
    const std::string stream = m.Started(calls)[0];
    EXPECT_EQ(m.StreamLines(stream), (Lines{10000}));
    EXPECT_EQ(m.Speaker(stream), "Ranger 1");
    // The three rangers change to player 0 before anything else. Objective 9 is then enabled and
    // completed, building type 1 is enabled, and timers 97, 19 and 20 start. Invincibility is
    // lifted from all three rangers.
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
    // Healed within the 30 s: no reminder.
    EXPECT_EQ(m.TimerCalls(17), Calls{});
}

// ---- The faeries and the heart -------------------------------------------------

struct Faerie {
    // Waypoint whose approach meets this faerie.
    const char* trigger;
    // Radius that the approach event carries.
    std::uint32_t radius;
    // The faerie that stays when this trigger is met first.
    const char* kept;
    // The faerie removed when this trigger is met first.
    const char* other;
    // plea is the line of the stream started on meeting; talk is the line of each later
    // conversation.
    Lines plea, talk;
};
// The two rows mirror each other: meeting at trigger 1 keeps faerie 1 and deletes faerie 2, and
// the reverse holds for trigger 2.
const Faerie kFirst{"WP_FAERIE_TRIGGER_1", 12, "UNIT_FAERIE_1", "UNIT_FAERIE_2", {10000}, {10002}};
const Faerie kSecond{"WP_FAERIE_TRIGGER_2", 20, "UNIT_FAERIE_2", "UNIT_FAERIE_1", {10006}, {10008}};

void MeetFaerie(Mission& m, const Faerie& f)
{
    // Forces the kept faerie into view, so the meeting completes inside the approach event.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id(f.kept))}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(f.trigger), f.radius);
}

TEST(ForestFaeries, TheFaerieMetFirstIsKeptAndTheOtherGoes)
{
    for (const Faerie& f : {kFirst, kSecond}) {
        SCOPED_TRACE(f.kept);
        for (bool inView : {true, false}) {
            SCOPED_TRACE(inView);
            Mission m;
            m.Start();
            m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.Id(f.kept))}, Value::B(inView));
            Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(f.trigger), f.radius);
            // Out of view, the meeting stops after the query, message 6 and the in-view
            // registration. The in-view event fired next finishes it.
            if (!inView) {
                const std::string k = f.kept;
                EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(" + k + ")", "AddGameMessageText(6, -1)",
                                        "GameMessageSetCameraEndUnitPosition(" + k + ")",
                                        "RegisterUnitInViewOfCamera(" + k + ", 0)"}));
                calls = m.FireCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.Id(f.kept), 0);
            }
            // The other faerie is deleted before the kept one turns to the player and her plea
            // starts.
            EXPECT_TRUE(InOrder(calls, {std::string("UnitDelete(") + f.other + ")",
                                        std::string("UnitFaceNearestPlayerUnit(") + f.kept + ", 0, true, false)",
                                        "DialogueStartDialogueStream(*"}));
            EXPECT_EQ(Count(calls, "DialogueCreateMonologueStream(*"), 5u) << "the faerie's five streams";
            // Of the five streams created, only the plea is started.
            EXPECT_EQ(m.StartedLines(calls), std::vector<Lines>{f.plea});

            // Met: the other trigger no longer does anything.
            const Faerie& g = f.kept == kFirst.kept ? kSecond : kFirst;
            // Meeting either faerie disables both triggers.
            EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id(g.trigger), g.radius), Calls{});
        }
    }
}

TEST(ForestFaeries, ThePleaGivesTheKeptFaeriesObjectiveAndLaterTalksFollowHer)
{
    for (const Faerie& f : {kFirst, kSecond}) {
        SCOPED_TRACE(f.kept);
        Mission m;
        m.Start();
        const std::size_t met = m.Mark();
        MeetFaerie(m, f);
        const std::string k = f.kept;
        // first selects which objective pair the plea swaps. Faerie 1 enables 7 and deactivates 6;
        // faerie 2 enables 6 and deactivates 7.
        const bool first = k == kFirst.kept;
        // Her plea's only line carries tag 78, reported as the stream starts.
        EXPECT_EQ(m.TagCalls(78, met),
                  (Calls{first ? "MissionObjectiveEnable(7, -1, -1, true, false)"
                               : "MissionObjectiveEnable(6, -1, -1, true, false)",
                         first ? "MissionObjectiveSetActive(6, false)" : "MissionObjectiveSetActive(7, false)",
                         "UnitSetNPCDialogueState(" + k + ", 2)", "RegisterDialogueWithNPC(" + k + ")"}));
        // Both pleas armed tag 78, so it reports twice; the quest is handed out once.
        const Calls sinceMet = m.CallsFrom(met);
        // A count of 1 over all calls since the meeting shows the tag handler hands out the quest
        // on one report only.
        EXPECT_EQ(std::count(sinceMet.begin(), sinceMet.end(), "RegisterDialogueWithNPC(" + k + ")"), 1);
        // Each talk re-registers dialogue with the faerie before starting the stream, which is why
        // the second talk is answered too.
        for (int talk = 0; talk < 2; ++talk) {
            const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.Id(f.kept));
            EXPECT_TRUE(InOrder(calls, {"UnitFaceNearestPlayerUnit(" + k + ", 0, true, false)",
                                        "RegisterDialogueWithNPC(" + k + ")", "DialogueStartDialogueStream(*"}));
            EXPECT_EQ(m.StartedLines(calls), std::vector<Lines>{f.talk});
        }
    }
}

// Builds the expected calls for the heart's destruction. kept is null when no faerie was met, and
// second picks the second faerie's objective. Entries ending in "*" are patterns, so the caller
// compares with Matches.
Calls HeartCalls(Mission& m, const char* kept, bool second)
{
    Calls c;
    // With the first faerie, or none, objective 7 is completed, and a kept faerie is first moved
    // to WP_FAERIE_TRIGGER_2. With the second faerie, objective 6 is enabled for player 0 and then
    // completed.
    if (!second) {
        if (kept)
            c.push_back(std::string("UnitSetPosition(") + kept + ", WP_FAERIE_TRIGGER_2)");
        c.push_back("MissionObjectiveMarkAsComplete(7, true)");
    } else {
        c.push_back("GetPlayer(0)");
        c.push_back("MissionObjectiveEnable(6, 0, -1, false, false)");
        c.push_back("MissionObjectiveMarkAsComplete(6, true)");
    }
    const std::string r1 = "Faerie Ring - Mushroom Ring 1", r0 = "Faerie Ring - Mushroom Ring 0";
    c.push_back("ObjectConnectJumpLinks(" + r1 + ", " + r0 + ")");
    c.push_back("RegisterObjectContextAction(" + r1 + ", 5)");
    c.push_back("RegisterObjectContextAction(" + r0 + ", 5)");
    c.push_back("RegisterCountdownGameTimer(21, 1, -1)");
    // The stream start and the dialogue-state reset appear only when a faerie was kept.
    if (kept) {
        c.push_back("DialogueStartDialogueStream(*");
        c.push_back(std::string("UnitSetNPCDialogueState(") + kept + ", 0)");
    }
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
    // Scans the journal from its start for the first four SoundPlaySoundAtWaypoint calls and takes
    // each result as the handle to stop. The stops therefore follow play order and name the
    // handles the host returned. If fewer than four were played, the list is shorter, and the
    // caller's size assertion fails.
    for (std::size_t i = 0; i < m.b.JournalSize() && sounds.size() < 4; ++i)
        if (Matches(m.b.JournalText(i), "SoundPlaySoundAtWaypoint(*"))
            sounds.push_back(m.b.ResultText(i));
    for (const std::string& s : sounds)
        c.push_back("SoundStopSound(" + s + ", 2)");
    c.push_back("SoundPlaySound(654, -1, 0, -1, false)");
    // The two waypoint sounds the heart starts are appended after the stops. They are expected to
    // come last.
    c.push_back("SoundPlaySoundAtWaypoint(559, WP_PIXIES, 0.4, 2, -1, false)");
    c.push_back("SoundPlaySoundAtWaypoint(559, WP_FAERIE_RING_2, 0.4, 2, -1, false)");
    return c;
}

TEST(ForestHeart, TheHeartsFallOpensTheRingForTheFaerieKept)
{
    struct Case {
        const char* name;
        const Faerie* met;
    };
    // The "none yet" case destroys the heart without meeting either faerie, so HeartCalls gets a
    // null kept.
    for (const Case& c : {Case{"first faerie", &kFirst}, Case{"second faerie", &kSecond}, Case{"none yet", nullptr}}) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        if (c.met)
            MeetFaerie(m, *c.met);
        const std::size_t fell = m.Mark();
        const Calls calls = m.FireCalls(BSE_OBJECT_DESTROYED, m.Id("HEART_BODY"));
        // c.met == &kSecond compares addresses, so only the second row takes the objective-6
        // branch.
        const Calls expected = HeartCalls(m, c.met ? c.met->kept : nullptr, c.met == &kSecond);
        // The sizes are asserted first, because the loop below indexes expected by the index of
        // calls.
        ASSERT_EQ(calls.size(), expected.size()) << ::testing::PrintToString(calls);
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(Matches(calls[i], expected[i])) << calls[i] << " vs " << expected[i];
        if (c.met) {
            EXPECT_EQ(m.StartedLines(calls), (std::vector<Lines>{{10004}}));
            // Stream 39's line carries tag 79: the faerie flies her round.
            const std::string k = c.met->kept;
            EXPECT_EQ(m.TagCalls(79, fell),
                      (Calls{"UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_1, true, false, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_2, true, true, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_3, true, true, true)",
                             "UnitPatrolToWaypoint(" + k + ", WP_FAERIE_B_PATROL_4, true, true, true)"}));
        }
        // Using the ring counts as the context action of the hint of timer 21.
        m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("Faerie Ring - Mushroom Ring 0"), 5);
        // After the ring's context action 5, timer 21 does nothing.
        EXPECT_EQ(m.TimerCalls(21), Calls{});
    }
}

TEST(ForestBrambles, TheFirstBrambleBurnsTheRest)
{
    Mission m;
    m.Start();
    // Destroying BRAMBLE_1 looks up and kills brambles 2 to 4 one by one, each lookup just before
    // its kill. Roadblock 2 opens last.
    EXPECT_EQ(m.FireCalls(BSE_OBJECT_DESTROYED, m.Id("BRAMBLE_1")),
              (Calls{"GetObjectID(\"BRAMBLE_2\")", "ObjectKillObject(BRAMBLE_2, true)", "GetObjectID(\"BRAMBLE_3\")",
                     "ObjectKillObject(BRAMBLE_3, true)", "GetObjectID(\"BRAMBLE_4\")",
                     "ObjectKillObject(BRAMBLE_4, true)", "SetRoadblockPassability(2, true)"}));
}

} // namespace
