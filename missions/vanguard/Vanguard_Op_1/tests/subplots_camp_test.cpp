// Vanguard_Op_1, the bugbear camp: the camp scene, the crate bugbears, the
// building bugbears, the leader and the cave bugbears on their leash, the
// camp beaten and the flight into the mine. Driven through the built plug-in.
#include "subplots_support.h"

namespace {

using namespace subplots;

// The crate bugbears' two streams (33, then 34), made when they came out.
std::pair<std::string, std::string> CrateStreams(Mission& m)
{
    const std::vector<std::string> s = m.AllMade("DialogueCreateDialogueStream(*", 0, 0);
    std::string s33, s34;
    for (const std::string& name : s) {
        // If two streams had the same lines, the later one in the list would win, since each match
        // overwrites the last.
        if (m.StreamLines(name) == Lines{10012})
            s33 = name;
        else if (m.StreamLines(name) == Lines{10014, 10016})
            s34 = name;
    }
    return {s33, s34};
}

// Arriving at the camp starts the scene, and timer 71 then releases the crate bugbears.
TEST(CampScene, ArrivingAtTheCampPlaysTheSceneAndReleasesTheCrateBugbears)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEARS_GO"), 10), Calls{})
        << "the same code at \"WP_BUGBEARS_GO\" does nothing here";
    // EXPECT_EQ on Calls compares the whole sequence, so any extra, missing or reordered call
    // fails. The fog reveal made here is the one that timer 91 stops after the mine collapses.
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    EXPECT_EQ(calls, (Calls{
                         "RevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40)",
                         "UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_BUGBEAR_CAMP, 40)",
                         "CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_BUGBEAR_CAMP, 50, true, false, true)",
                         "RegisterSoftCinematicDone(76)",
                         "CameraFollowPath(\"CP_BUGBEAR_CAMP\", 2, 1)",
                         "RegisterCountdownGameTimer(71, 1.5, -1)",
                     }));
    // These are the calls made when timer 71 runs. The two UnitCreate calls are the two crate
    // bugbears, and the last call chains timer 73, which starts stream 33.
    const Calls release = m.TimerCalls(71);
    ASSERT_FALSE(release.empty());
    EXPECT_EQ(Count(release, "UnitCreate(*"), 2u);
    EXPECT_EQ(release.back(), "RegisterCountdownGameTimer(73, 6, -1)");
}

// Follows the crate bugbears while the camp scene runs, from the first path to the moment they
// join the fight.
TEST(CampCrates, WhileTheSceneRunsTheCrateBugbearsTalkDropTheirCratesAndFight)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // Both streams must already exist here, because they are made when the crate bugbears come
    // out.
    const auto [s33, s34] = CrateStreams(m);
    ASSERT_FALSE(s33.empty());
    ASSERT_FALSE(s34.empty());

    // Timer 80 sends the second crate bugbear along the first crate path and watches for the end
    // of that path.
    EXPECT_EQ(m.TimerCalls(80),
              (Calls{"UnitFollowScriptPath(" + c.crate2 + ", \"UP_CRATE_BUGBEAR_1\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate2 + ")"}));
    // Timer 73 starts stream 33 only because the scene is still running. After
    // BSE_SOFT_CINEMATIC_DONE the same timer starts nothing.
    EXPECT_EQ(m.TimerCalls(73), (Calls{"DialogueStartDialogueStream(" + s33 + ")"}));

    // The end of the first path: the bugbear waits with its crate.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1)),
              (Calls{"UnitPlayAnimationLooped(" + c.crate1 + ", 73, -1)", "RegisterCountdownGameTimer(74, 1, -1)"}));
    // Stream 33 is stopped before stream 34 starts, so only one crate line plays at a time.
    EXPECT_EQ(m.TimerCalls(74),
              (Calls{"DialogueStopDialogueStream(" + s33 + ")", "DialogueStartDialogueStream(" + s34 + ")"}));

    // Stream 34 reaches its last line: the first crate drops, then the second.
    EXPECT_EQ(m.TagCalls(99),
              (Calls{"UnitFollowScriptPath(" + c.crate1 + ", \"UP_BUGBEAR_DROP_CRATE_2\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate1 + ")", "RegisterCountdownGameTimer(101, 1, -1)"}));
    EXPECT_EQ(m.TimerCalls(101),
              (Calls{"UnitFollowScriptPath(" + c.crate2 + ", \"UP_BUGBEAR_DROP_CRATE_1\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate2 + ")"}));

    // This event is the same one that earlier gave the looped wait animation. It now plays
    // animation 72 once, so the handler's answer depends on how far the bugbear has got, not on
    // the event alone.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1)),
              (Calls{"UnitPlayAnimationOnce(" + c.crate1 + ", 72, -1)",
                     "RegisterAnimationComplete(" + c.crate1 + ", 72)"}));
    // When animation 72 completes, the bugbear becomes a fighter: it is made mortal and able to
    // attack. Stream 34 stops before the soft cinematic ends.
    const Calls fight = m.FireCalls(BSE_ANIMATION_COMPLETE, m.IdOf(c.crate1), 72);
    EXPECT_EQ(fight, (Calls{
                         "UnitMoveWaypoint(" + c.crate1 + ", WP_BUGBEAR_CAMP, true, false, false, false)",
                         "UnitSetInvincible(" + c.crate1 + ", false)",
                         "UnitSetCanAttack(" + c.crate1 + ", true)",
                         "DialogueStopDialogueStream(" + s34 + ")",
                         "CinematicEndSoftCinematicMode()",
                     }));
}

// When the scene is already over, the crates drop straight away and stream 34 never starts.
TEST(CampCrates, OnceTheSceneIsOverTheCrateDropsWithoutTheirTalk)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    const auto [s33, s34] = CrateStreams(m);
    // Firing BSE_SOFT_CINEMATIC_DONE with 76 matches the RegisterSoftCinematicDone(76) made when
    // the scene began, and so ends the camp scene.
    m.Fire(BSE_SOFT_CINEMATIC_DONE, 76);
    EXPECT_EQ(m.Started(m.TimerCalls(73)), std::vector<std::string>{}) << "stream 33 waits for a running scene";
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    // Timer 74 still stops stream 33, but instead of starting stream 34 it goes straight to the
    // first drop. The drop no longer waits for tag 99.
    EXPECT_EQ(m.TimerCalls(74),
              (Calls{"DialogueStopDialogueStream(" + s33 + ")",
                     "UnitFollowScriptPath(" + c.crate1 + ", \"UP_BUGBEAR_DROP_CRATE_2\", 71, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.crate1 + ")", "RegisterCountdownGameTimer(101, 1, -1)"}));
    // After the drop, the end of a path puts the crate down.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate2)),
              (Calls{"UnitPlayAnimationOnce(" + c.crate2 + ", 72, -1)",
                     "RegisterAnimationComplete(" + c.crate2 + ", 72)"}));
}

// When the barricade scene is already running, the camp's speech gives way: its streams and the
// soft cinematic are left alone.
TEST(CampCrates, TheBarricadeScenesSpeechHasPriority)
{
    Mission m;
    m.Start();
    // The barricade scene starts first; the camp scene then starts too.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(m.Made("UnitCreate(248, 2, *")))}, Value::B(true));
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    // CallsFrom(0) holds every call since the start. Exactly one plain soft-cinematic begin shows
    // that the barricade scene runs before the camp scene begins.
    ASSERT_EQ(Count(m.CallsFrom(0), "CinematicBeginSoftCinematicMode(true, false, true)"), 1u);
    Camp c = ReleaseCrates(m);
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    const Calls calls = m.TimerCalls(74);
    // Nothing is stopped, because stream 33 was never started while the barricade scene ran.
    // Stream 34 still starts, as the next check shows.
    EXPECT_EQ(Count(calls, "DialogueStopDialogueStream(*"), 0u);
    EXPECT_EQ(m.Started(calls).size(), 1u) << "stream 34 still starts while the camp scene runs";

    // The crate bugbear dropping its crate neither stops stream 34 nor ends
    // the soft cinematic of the barricade.
    m.TagCalls(99);
    m.Fire(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.crate1));
    // Completing the drop animation still makes the bugbear fight, but it leaves both the
    // barricade's cinematic and stream 34 running.
    const Calls fight = m.FireCalls(BSE_ANIMATION_COMPLETE, m.IdOf(c.crate1), 72);
    EXPECT_EQ(Count(fight, "DialogueStopDialogueStream(*"), 0u);
    EXPECT_EQ(Count(fight, "CinematicEndSoftCinematicMode()"), 0u);

    // Nor does the leader's arrival bring the cave bugbear's line.
    CallBuildingBugbears(m, c);
    // These are the second, third and fourth camp kills. The third one brings the leader (unit
    // type 41), as in CampLeader, but here with no stream started.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    const Calls leader = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.building1));
    EXPECT_EQ(Count(leader, "UnitCreate(41, 1, *"), 1u);
    EXPECT_EQ(Count(leader, "DialogueStartDialogueStream(*"), 0u);
}

// An attack order on a crate bugbear calls the building bugbears, and only the first order counts.
TEST(CampBuildingBugbears, AnAttackOrderCallsThemOnce)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    // The order prepares a line without starting it, and arms timer 43 with 8 s. A second order
    // from the other crate bugbear returns no calls at all.
    Calls calls = m.FireCalls(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate2));
    EXPECT_EQ(m.Started(calls).size(), 0u) << "the line prepared here is not started";
    EXPECT_EQ(Count(calls, "RegisterCountdownGameTimer(43, 8, -1)"), 1u);
    EXPECT_EQ(m.FireCalls(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate1)), Calls{});

    const Calls first = m.TimerCalls(43);
    ASSERT_NE(Find(first, "UnitCreate(80, 1, *"), npos);
    // Args splits a recorded call into its arguments. In UnitCreate, index 2 is the new unit's
    // handle, which the calls that follow must reuse.
    const std::string b1 = Args(first[Find(first, "UnitCreate(80, 1, *")]).at(2);
    // The first building bugbear (type 80) spawns, guards WP_BUGBEARS_GO and is watched for death.
    // Timer 72 then brings the second one.
    EXPECT_TRUE(InOrder(first, {"UnitCreate(80, 1, " + b1 + ", WP_BUGBEAR_BUILDING_SPAWN, false, true)",
                                "UnitSetOverrideParameters(" + b1 + ", 296)",
                                "UnitGuardWaypoint(" + b1 + ", WP_BUGBEARS_GO, true, false)",
                                "RegisterUnitKilled(" + b1 + ")", "RegisterCountdownGameTimer(72, 1, -1)"}));
    EXPECT_EQ(m.Started(first).size(), 0u);
    const Calls second = m.TimerCalls(72);
    // Timer 72 makes the second building bugbear (type 79) the same way but chains no further
    // timer, so it makes exactly four calls.
    ASSERT_EQ(second.size(), 4u);
    const std::string b2 = Args(second[0]).at(2);
    EXPECT_EQ(second, (Calls{"UnitCreate(79, 1, " + b2 + ", WP_BUGBEAR_BUILDING_SPAWN, false, true)",
                             "UnitSetOverrideParameters(" + b2 + ", 296)",
                             "UnitGuardWaypoint(" + b2 + ", WP_BUGBEARS_GO, true, false)",
                             "RegisterUnitKilled(" + b2 + ")"}));
}

// Killing both crate bugbears calls the building bugbears even without an attack order.
TEST(CampBuildingBugbears, BothCrateBugbearsDeadCallsThem)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    EXPECT_FALSE(m.TimerPending(43));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    EXPECT_FALSE(m.TimerPending(43)) << "one crate bugbear still lives";
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    EXPECT_TRUE(m.TimerPending(43));
    // The delay is the same 8 s that an attack order arms.
    EXPECT_NEAR(m.TimerDelay(43), 8.0, 1e-6);
}

// ---- The leader ----------------------------------------------------------------

TEST(CampLeader, TheThirdCampKillBringsTheLeaderAndTheGuardsOfTheDifficulty)
{
    // One row per difficulty: the override sets for the leader and for the cave bugbears, and the
    // number of guards at WP_BUGBEAR_6.
    struct Case {
        std::uint32_t difficulty;
        std::uint32_t leaderSet, bugbearSet;
        std::size_t guards;
    };
    // Easy uses sets 293 and 22 with no guards, Normal uses 295 and 296 with one guard, and Hard
    // uses 294 and 297 with three guards.
    for (const Case& k : {Case{kEasy, 293, 22, 0}, Case{kNormal, 295, 296, 1}, Case{kHard, 294, 297, 3}}) {
        SCOPED_TRACE(k.difficulty);
        Mission m(k.difficulty);
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        // The first two camp kills create nothing. It is the count of kills that matters, not
        // which bugbear dies, since a building bugbear and a crate bugbear fall first here.
        EXPECT_EQ(Count(m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.building2)), "UnitCreate(*"), 0u);
        EXPECT_EQ(Count(m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.crate2)), "UnitCreate(*"), 0u);

        // Mark records the current end of the call log, so that Made, AllMade and CallsFrom look
        // only at calls made after it.
        const std::size_t mark = m.Mark();
        const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.crate1));
        const std::string leader = m.Made("UnitCreate(41, 1, *", mark);
        const std::string cave0 = m.Made("UnitCreate(79, 1, *", mark);
        const std::string cave1 = m.Made("UnitCreate(80, 1, *", mark);
        const std::vector<std::string> guards = m.AllMade("UnitCreate(80, 1, *, WP_BUGBEAR_6, false, true)", mark);
        ASSERT_EQ(guards.size(), k.guards);
        const std::string bs = std::to_string(k.bugbearSet);
        // The leader gets its set and drop 11. Cave0 is watched for death before its set is
        // applied, and it starts walking out of the cave at once, while cave1 waits for timer 45.
        Calls expected = {
            "UnitCreate(41, 1, " + leader + ", WP_CRATE_BUGBEAR_1, false, true)",
            "UnitSetOverrideParameters(" + leader + ", " + std::to_string(k.leaderSet) + ")",
            "RegisterUnitKilled(" + leader + ")",
            "UnitSetObjectDrop(" + leader + ", 11)",
            "UnitCreate(79, 1, " + cave0 + ", WP_CRATE_BUGBEAR_1, false, true)",
            "RegisterUnitKilled(" + cave0 + ")",
            "UnitSetOverrideParameters(" + cave0 + ", " + bs + ")",
            "UnitFollowScriptPath(" + cave0 + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, false, -1)",
            "RegisterUnitFinishedScriptPath(" + cave0 + ")",
            "UnitCreate(80, 1, " + cave1 + ", WP_CRATE_BUGBEAR_1, false, true)",
            "RegisterUnitKilled(" + cave1 + ")",
            "UnitSetOverrideParameters(" + cave1 + ", " + bs + ")",
        };
        for (const std::string& g : guards) {
            expected.push_back("UnitCreate(80, 1, " + g + ", WP_BUGBEAR_6, false, true)");
            expected.push_back("UnitSetOverrideParameters(" + g + ", " + bs + ")");
            expected.push_back("RegisterUnitKilled(" + g + ")");
            expected.push_back("UnitGuardWaypoint(" + g + ", WP_BUGBEAR_CAMP, true, false)");
        }
        // Timer 45 closes the sequence. Its runs bring out cave1 and then the leader.
        expected.push_back("RegisterCountdownGameTimer(45, 1, -1)");
        EXPECT_TRUE(InOrder(calls, expected));
        // Three units (the leader and two cave bugbears) plus the guards, so Hard expects 3 + 3 =
        // 6 creates.
        EXPECT_EQ(Count(calls, "UnitCreate(*"), 3 + k.guards);
        // The first cave bugbear calls out as he comes.
        const std::vector<std::string> started = m.Started(calls);
        ASSERT_EQ(started.size(), 1u);
        // The only line started is 10004, spoken by cave0 with actor 78. The same speaker and
        // actor say the mine line.
        EXPECT_EQ(m.StreamLines(started[0]), (Lines{10004}));
        EXPECT_EQ(m.Speaker(started[0]), cave0);
        EXPECT_EQ(m.Actor(started[0]), 78u);

        // A fourth camp kill brings no second leader.
        m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building1));
        // Building1 is the fourth camp kill, and the log after the mark still holds just one
        // leader create.
        EXPECT_EQ(Count(m.CallsFrom(mark), "UnitCreate(41, *"), 1u);
    }
}

// Timer 45 runs twice: the first run walks cave1 out and re-arms the timer for 1 s, and the second
// walks the leader out and re-arms nothing.
TEST(CampLeader, TheCaveBugbearsComeOutOneByOneThenTheLeader)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    EXPECT_EQ(m.TimerCalls(45),
              (Calls{"UnitFollowScriptPath(" + c.cave1 + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, true, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.cave1 + ")", "RegisterCountdownGameTimer(45, 1, -1)"}));
    EXPECT_EQ(m.TimerCalls(45),
              (Calls{"UnitFollowScriptPath(" + c.leader + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, false, -1)",
                     "RegisterUnitFinishedScriptPath(" + c.leader + ")"}));
    EXPECT_FALSE(m.TimerPending(45));
}

// A cave bugbear that falls while the leader is being brought out used to
// leave the leader in the cave for good (the counter of bugbears out fell
// short of two, or wrapped below zero); he must still come out.
TEST(CampLeader, TheLeaderStillComesOutWhenCaveBugbearsFallBeforeTheirTurn)
{
    struct Case {
        const char* name;
        bool killCave0, killCave1;
    };
    for (const Case& k : {Case{"first cave bugbear", true, false}, Case{"both cave bugbears", true, true},
                          Case{"second cave bugbear", false, true}}) {
        SCOPED_TRACE(k.name);
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        if (k.killCave0)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
        if (k.killCave1)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave1));
        const std::size_t mark = m.Mark();
        // At most four runs, so a timer that kept re-arming would end the loop rather than spin.
        // Whichever cave bugbears died, the leader must be walked out exactly once.
        for (int i = 0; i < 4 && m.TimerPending(45); ++i)
            m.RunTimer(45);
        EXPECT_FALSE(m.TimerPending(45));
        EXPECT_EQ(Count(m.CallsFrom(mark), "UnitFollowScriptPath(" + c.leader + ", \"UP_BUGBEARS_OUT_OF_CAVE\"*"), 1u);
    }
}

// ---- The leash -----------------------------------------------------------------

TEST(CampLeash, TheCaveBugbearsAreKeptNearTheCamp)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // Events carry numeric unit ids, so the handle is turned into its id once and reused.
    const std::uint32_t cave0 = m.IdOf(c.cave0);

    // Out of the cave, with no unit of the player about.
    Calls calls = m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, cave0);
    EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, true, false, false, true)",
                            "UnitGetClosestPlayerUnitID(0, " + c.cave0 + ", -1)",
                            "RegisterUnitNotNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 25)"}));

    // Strayed beyond 25: back it goes, and is watched again once within 15.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NOT_NEAR_WAYPOINT, cave0),
              (Calls{"UnitMoveWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, true, false, false, true)",
                     "RegisterUnitNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 15)"}));
    // Coming back within 15 arms the 25 leash again. The gap between 15 and 25 means a unit pulled
    // back is not watched again until it is well inside.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, cave0, m.Id("WP_BUGBEARS_GO")),
              (Calls{"RegisterUnitNotNearWaypoint(" + c.cave0 + ", WP_BUGBEARS_GO, 25)"}));

    // After the leader's death, the end of a path no longer leashes...
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    // This run of timer 45 walks cave1 out. Because the leader is dead, the end of its path makes
    // no calls.
    m.RunTimer(45);
    EXPECT_EQ(m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, m.IdOf(c.cave1)), Calls{});
    // ...but a leash armed before still pulls the unit back.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NOT_NEAR_WAYPOINT, cave0).size(), 2u);
}

TEST(CampLeash, ACloseUnitOfThePlayerDrawsTheBugbearToIt)
{
    struct Case {
        float distance;
        bool valid;
        bool drawn;
    };
    // A distance of 30 or 12.5 draws the leader, 30.5 does not, and a distance reported as invalid
    // blocks the draw even at 10.
    for (const Case& k : {Case{30.0f, true, true}, Case{12.5f, true, true}, Case{30.5f, true, false},
                          Case{10.0f, false, false}}) {
        SCOPED_TRACE(testing::Message() << k.distance << (k.valid ? " valid" : " invalid"));
        Mission m;
        m.Start();
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        const std::uint32_t leader = m.IdOf(c.leader);
        // The player's unit of type 137, made at the start, serves as the closest player unit.
        const std::string champion = m.Made("UnitCreate(137, 0, *");
        const std::uint32_t hero = m.IdOf(champion);
        // AnswerOut fills the numbered out-argument of a call whose inputs match: the closest-unit
        // id, the distance and its validity flag, and the hero's position with its result.
        m.b.AnswerOut("UnitGetClosestPlayerUnitID", {Value::U(0), Value::U(leader)}, 2, Value::U(hero));
        m.b.AnswerOut("UnitGetDistanceToUnit", {Value::U(leader), Value::U(hero)}, 2, Value::F(k.distance));
        m.b.AnswerOut("UnitGetDistanceToUnit", {Value::U(leader), Value::U(hero)}, 3, Value::B(k.valid));
        m.b.AnswerOut("UnitGetPosition", {Value::U(hero)}, 1, Value::I(1));
        m.b.AnswerOut("UnitGetPosition", {Value::U(hero)}, 2, Value::V(10, 20, 30));
        m.RunTimer(45);
        // The first run walks cave1 out and the second walks the leader out, so the leader's path
        // end is the event under test.
        m.RunTimer(45); // the leader leaves the cave
        const Calls calls = m.FireCalls(BSE_UNIT_FINISHED_SCRIPT_PATH, leader);
        // Whether or not it is drawn, the leader is first sent back to WP_BUGBEARS_GO, and the
        // leash is armed last. The draw toward the hero's position sits between the two.
        Calls expected = {"UnitMoveWaypoint(" + c.leader + ", WP_BUGBEARS_GO, true, false, false, true)",
                          "UnitGetClosestPlayerUnitID(0, " + c.leader + ", " + champion + ")",
                          "UnitGetDistanceToUnit(" + c.leader + ", " + champion + ", *)"};
        if (k.drawn) {
            expected.push_back("UnitGetPosition(" + champion + ", 1, (10, 20, 30))");
            expected.push_back("UnitMovePosition(" + c.leader + ", 1, (10, 20, 30), false, false, false, false)");
        }
        expected.push_back("RegisterUnitNotNearWaypoint(" + c.leader + ", WP_BUGBEARS_GO, 25)");
        ASSERT_EQ(calls.size(), expected.size()) << ::testing::PrintToString(calls);
        // Matches compares each call with its pattern, so the * stands for the distance call's
        // third argument.
        for (std::size_t i = 0; i < calls.size(); ++i)
            EXPECT_TRUE(Matches(calls[i], expected[i])) << calls[i] << " vs " << expected[i];
    }
}

// ---- The camp beaten and the mine ----------------------------------------------

Calls CampBeatenCalls(Mission& m, const Camp& c, bool villageReached, bool greeted)
{
    // The mayor is the unit made by UnitCreate(144, 2, ...). His dialogue state changes only once
    // the village has been reached.
    const std::string mayor = m.Made("UnitCreate(144, 2, *");
    Calls e;
    if (villageReached)
        e.push_back("UnitSetNPCDialogueState(" + mayor + ", 3)");
    // Timer 102, at 15 s, brings down the mine when nobody reaches it first.
    e.push_back("RegisterCountdownGameTimer(102, 15, -1)");
    e.push_back("UnitGetNumUnitsNearWaypoint(1, WP_BUGBEARS_GO, 10, 0)");
    e.push_back("SetRoadblockPassability(1, true)");
    // Six slots, the two cave bugbears and then four printed as -1. Each slot moves to player 6,
    // runs for WP_CRATE_BUGBEAR_1 and is watched within 7 of it.
    for (const std::string& slot : {c.cave0, c.cave1, std::string("-1"), std::string("-1"), std::string("-1"),
                                    std::string("-1")}) {
        e.push_back("UnitChangePlayer(" + slot + ", 6)");
        e.push_back("UnitMoveWaypoint(" + slot + ", WP_CRATE_BUGBEAR_1, true, false, false, true)");
        e.push_back("RegisterUnitNearWaypoint(" + slot + ", WP_CRATE_BUGBEAR_1, 7)");
    }
    e.push_back("RegisterCountdownGameTimer(92, 5, -1)");
    // After a greeting, beating the camp enables objective 3, then enables objective 4 and marks
    // it complete.
    if (greeted) {
        for (const char* s : {"GetPlayer(0)", "MissionObjectiveEnable(3, 0, -1, true, false)", "GetPlayer(0)",
                              "MissionObjectiveEnable(4, 0, -1, false, false)",
                              "MissionObjectiveMarkAsComplete(4, false)"})
            e.push_back(s);
    }
    e.push_back("RemoveMinimapMarker(WP_BUGBEARS_GO, 1)");
    e.push_back("RegisterCountdownGameTimer(87, 3, -1)");
    e.push_back("MusicPlayMusic(11, 1, 0.75, 3, false, 0)");
    e.push_back("RegisterCountdownGameTimer(92, 5, -1)");
    return e;
}

TEST(CampBeaten, TheLeadersDeathBeatsTheCamp)
{
    // One flag drives both the village-reached and the greeted branches of the expected list.
    for (bool progressed : {false, true}) {
        SCOPED_TRACE(progressed);
        Mission m;
        m.Start();
        if (progressed) {
            // The player reached "WP_VILLAGE_2" and greeted the mayor.
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE_2"), 6);
            ClearVillage(m);
            m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(m.Made("UnitCreate(144, 2, *")));
        }
        Camp c = ReleaseCrates(m);
        CallBuildingBugbears(m, c);
        BringLeader(m, c);
        const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.leader));
        EXPECT_EQ(calls, CampBeatenCalls(m, c, progressed, progressed));
    }
}

TEST(CampBeaten, ALineIsPreparedButNotStartedWhenBugbearsAreStillAtTheCamp)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // An empty input list makes the answer apply to any call of UnitGetNumUnitsNearWaypoint,
    // reporting two units still at the camp.
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    // With cave0 dead, the only cave bugbear left to speak is cave1.
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    const Calls calls = m.FireCalls(BSE_UNIT_KILLED, m.IdOf(c.leader));
    ASSERT_NE(Find(calls, "DialogueCreateMonologueStream(*"), npos);
    // In DialogueCreateMonologueStream the stream handle is argument 1, while in UnitCreate the
    // handle is argument 2.
    const std::string stream = Args(calls[Find(calls, "DialogueCreateMonologueStream(*")]).at(1);
    EXPECT_EQ(m.StreamLines(stream), (Lines{10006}));
    EXPECT_EQ(m.Speaker(stream), c.cave1) << "the first cave bugbear still alive speaks";
    EXPECT_EQ(m.Started(calls).size(), 0u);
}

TEST(CampMine, TheMineCollapsesWhenTheLastBugbearOutHasFled)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    // This run brings cave1 out, so both cave bugbears are out when the leader dies.
    m.RunTimer(45); // the second cave bugbear comes out: two are out
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    const std::uint32_t mine = m.Id("WP_CRATE_BUGBEAR_1");

    // The first bugbear to reach the mine is only deleted. The collapse waits for the last one
    // out.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), mine), (Calls{"UnitDelete(" + c.cave1 + ")"}));
    const Calls calls = m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave0), mine);
    // The last arrival collapses the mine, closes the roadblock, arms timer 91 and starts the
    // line. The unit is deleted only after its line has started.
    EXPECT_TRUE(InOrder(calls, {"ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)", "SetRoadblockPassability(1, false)",
                                "RegisterCountdownGameTimer(91, 1, -1)", "DialogueStartDialogueStream(*",
                                "UnitDelete(" + c.cave0 + ")"}));
    const std::vector<std::string> started = m.Started(calls);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), (Lines{10010}));
    EXPECT_EQ(m.Speaker(started[0]), c.cave0);
    EXPECT_EQ(m.Actor(started[0]), 78u);

    // Timer 91 damages every unit of players 0, 6 and 1 within 13 of WP_CRATE_BUGBEAR_2, then
    // stops the fog reveal from the camp scene.
    EXPECT_EQ(m.TimerCalls(91), (Calls{"UnitDamageAllUnitsInRadiusOfWaypoint(0, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "UnitDamageAllUnitsInRadiusOfWaypoint(6, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "UnitDamageAllUnitsInRadiusOfWaypoint(1, WP_CRATE_BUGBEAR_2, 13, 1e+05)",
                                       "StopRevealFogOfWarToPlayerAtWaypoint(0, WP_BUGBEARS_GO, 40)"}));
    // When timer 102 later runs, it finds the mine already fallen and does not play the animation
    // again.
    EXPECT_EQ(Count(m.TimerCalls(102), "ObjectPlayAnimation(*"), 0u) << "the mine falls once";
}

// Cave0 dies before the leader, so it is not counted as fleeing, and cave1's arrival alone brings
// down the mine.
TEST(CampMine, ABugbearKilledBeforeTheFlightIsNotWaitedFor)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    m.RunTimer(45);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.cave0));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    const Calls calls = m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(c.cave1), m.Id("WP_CRATE_BUGBEAR_1"));
    EXPECT_EQ(Count(calls, "ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)"), 1u);
}

TEST(CampMine, WithNobodyFledTheMineCollapses15SecondsAfterTheLeadersDeath)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    // TimerDelay reads the delay of the pending timer 102.
    EXPECT_NEAR(m.TimerDelay(102), 15.0, 1e-6);
    // Meanwhile the fleeing bugbears are sent to the mine every 3 s.
    EXPECT_EQ(m.TimerCalls(87), (Calls{"UnitMoveAllUnitsInRadiusWaypoint(6, WP_BUGBEARS_GO, 20, WP_CRATE_BUGBEAR_1, "
                                       "true, true)",
                                       "RegisterCountdownGameTimer(87, 3, -1)"}));
    // Before the collapse, timer 102 hands each cave bugbear still fleeing back to player 1.
    const Calls calls = m.TimerCalls(102);
    EXPECT_TRUE(InOrder(calls, {"UnitChangePlayer(" + c.cave0 + ", 1)", "UnitChangePlayer(" + c.cave1 + ", 1)",
                                "ObjectPlayAnimation(OBJECT_MINE, 0, -1, false)", "SetRoadblockPassability(1, false)",
                                "RegisterCountdownGameTimer(91, 1, -1)"}));
}

TEST(CampResourceTask, StoringTheResourceCompletesObjective5OnlyAfterAGreeting)
{
    for (bool greeted : {false, true}) {
        SCOPED_TRACE(greeted);
        Mission m;
        m.Start();
        if (greeted) {
            ClearVillage(m);
            m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(m.Made("UnitCreate(144, 2, *")));
        }
        // Player 0 storing the secondary resource triggers this event.
        const Calls calls = m.FireCalls(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
        // Without a greeting the event makes no calls at all. After one, it only marks objective 5
        // complete.
        EXPECT_EQ(calls, greeted ? Calls{"MissionObjectiveMarkAsComplete(5, false)"} : Calls{});
    }
}

} // namespace
