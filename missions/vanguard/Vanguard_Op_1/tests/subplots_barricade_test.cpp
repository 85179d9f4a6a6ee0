// Vanguard_Op_1, the barricade: the guards' scene with its chain of timers,
// its silence while the camp's scene runs, the ettin pacing behind the
// barricade, the way round it, and the guards' talk. Driven through the
// built plug-in.
#include "subplots_support.h"

namespace {

using namespace subplots;

// Holds the host names of the two barricade guards and of the barricade ettin.
struct Barricade {
    std::string guard1, guard2, ettin;
};

// Finds the units from the creation log: the guards are the first two units of type 248 made for
// player 2, the ettin the unit of type 24 made for player 1. at() throws if fewer than two guards
// were made.
Barricade Units(Mission& m)
{
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    return {guards.at(0), guards.at(1), m.Made("UnitCreate(24, 1, *")};
}

// Scripts the host's answer to the in-view query on guard 1. That answer decides whether the
// approach starts the scene at once or first asks the player to look.
void GuardsInView(Mission& m, bool inView)
{
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(Units(m).guard1))}, Value::B(inView));
}

// The scene's opening calls in their order: soft cinematic, fog and silhouettes off, the far plane
// read and set to 70, the ettin handed to player 2, and timer 63 armed for the first shot.
Calls SceneBegins(const Barricade& u)
{
    return {"CinematicBeginSoftCinematicMode(true, false, true)",
            "DisableSilhouettes()",
            "DisableFogOfWar(false)",
            "RegisterSoftCinematicDone(49)",
            "CameraGetFarClipPlane()",
            "CameraSetFarClipPlane(70)",
            "UnitChangePlayer(" + u.ettin + ", 2)",
            "RegisterCountdownGameTimer(63, 2, -1)"};
}

// One blow on the barricade: three sounds at the given volumes and a camera jitter of the given
// strength. Successive timers pass rising values, e.g. 0.6/0.55/0.45 then 0.7/0.65/0.45.
Calls Blows(const std::string& v2102, const std::string& v2182, const std::string& v2091, const std::string& jitter)
{
    return {"SoundPlaySound(2102, " + v2102 + ", 0, -1, false)", "SoundPlaySound(2182, " + v2182 + ", 0, -1, false)",
            "SoundPlaySound(2091, " + v2091 + ", 0, -1, false)", "CameraJitterFull(" + jitter + ", 0.08, 0)"};
}

// `a` is taken by value, so the caller's list is copied and extended; the result is `a` followed
// by `b`.
Calls Join(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With guard 1 in view, a single approach report turns both guards, asks the camera, and opens the
// scene.
TEST(BarricadeScene, TheGuardsInViewStartTheScene)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    GuardsInView(m, true);
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(calls, Join({"UnitFaceWaypoint(" + u.guard1 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                           "UnitFaceWaypoint(" + u.guard2 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                           "GameCameraIsUnitInView(" + u.guard1 + ")"},
                          SceneBegins(u)));
}

// With no in-view answer scripted, the approach shows message 6 and arms a camera-in-view trigger
// on guard 1; that trigger's report yields exactly the scene's opening.
TEST(BarricadeScene, OtherwiseThePlayerIsAskedToLookAndTheSightStartsIt)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(calls, (Calls{"UnitFaceWaypoint(" + u.guard1 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                            "UnitFaceWaypoint(" + u.guard2 + ", WP_BARRICADE_GUARDS_FACE, false, false)",
                            "GameCameraIsUnitInView(" + u.guard1 + ")", "AddGameMessageText(6, -1)",
                            "GameMessageSetCameraEndUnitPosition(" + u.guard1 + ")",
                            "RegisterUnitInViewOfCamera(" + u.guard1 + ", 0)"}));
    EXPECT_EQ(m.FireCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(u.guard1), 0), SceneBegins(u));
}

// Runs the scene from its first shot to its end, checking each step.
void RunQuietScene(Mission& m, const Barricade& u)
{
    // The host reports a far plane of 250 during the scene.
    vhost::Settings(m.b).farClipPlane = 250.0f;
    GuardsInView(m, true);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);

    // Each step below runs the next timer of the chain, checks what it does, and checks which
    // timer it arms next.
    Calls calls = m.TimerCalls(63);
    EXPECT_TRUE(InOrder(calls, {"CameraMoveToCamWaypoint(\"CWP_Barricade_View\", 3, 1, true, true)",
                                "DialogueCreateDialogueStream(*, true, true, false)", "DialogueStartDialogueStream(*",
                                "RegisterCountdownGameTimer(18, 5, -1)"}));
    // Arming timer 18 must be the last call of timer 63.
    EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(18, 5, -1)");
    const std::vector<std::string> started = m.Started(calls);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(m.StreamLines(started[0]), (Lines{10006, 10007}));
    EXPECT_EQ(m.Speaker(started[0]), u.guard1);

    // Timer 18 starts the music and two sounds; the two sound instances are stopped again when the
    // scene ends.
    calls = m.TimerCalls(18);
    EXPECT_EQ(calls, (Calls{"MusicPlayMusic(3, 1, 1, 0.3, false, 0)", "SoundPlaySound(1212, 0.3, 7, -1, false)",
                            "SoundPlaySound(90, 0.2, 1, -1, false)", "RegisterCountdownGameTimer(1181, 2, -1)"}));
    // The four blows come 2, 2, 1.8 and 1.5 s apart, growing louder and shaking the camera harder.
    EXPECT_EQ(m.TimerCalls(1181),
              Join(Blows("0.6", "0.55", "0.45", "0.2"), {"RegisterCountdownGameTimer(1186, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(1186),
              Join(Blows("0.7", "0.65", "0.45", "0.2"), {"RegisterCountdownGameTimer(1194, 1.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1194),
              Join(Blows("0.7", "0.75", "0.55", "0.3"), {"RegisterCountdownGameTimer(1202, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1202),
              Join(Blows("0.8", "0.75", "0.65", "0.3"), {"RegisterCountdownGameTimer(1210, 1.5, -1)"}));
    // Timer 1210 plays a full-volume blow without jitter, follows the camera path, and walks the
    // ettin to WP_ETTIN_GO_1 with an arrival trigger of radius 1.
    EXPECT_EQ(m.TimerCalls(1210),
              (Calls{"CameraFollowPath(\"CP_BARRICADE\")", "SoundPlaySound(2102, 1, 0, -1, false)",
                     "SoundPlaySound(2182, 0.75, 0, -1, false)", "SoundPlaySound(2091, 0.75, 0, -1, false)",
                     "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, true, false, true)",
                     "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)"}));

    // The ettin at the barricade: the scene turns it to face it (its pacing
    // sees the arrival too and arms its own blow).
    calls = m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1"));
    // Two handlers see the one arrival: the scene faces the ettin and arms 1220, and the pacing
    // arms 64 with a drawn delay, which is why that delay is a wildcard.
    EXPECT_TRUE(InOrder(calls, {"UnitFaceWaypoint(" + u.ettin + ", WP_BARRICADE, true, false)",
                                "RegisterCountdownGameTimer(1220, 1, -1)", "RegisterCountdownGameTimer(64, *, -1)"}));

    EXPECT_EQ(m.TimerCalls(1220), (Calls{"UnitPlayAnimationOnce(" + u.ettin + ", 71, -1)",
                                         "RegisterCountdownGameTimer(1222, 0.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1222), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                         "SoundPlaySound(1259, -1, 0, -1, false)",
                                         "RegisterCountdownGameTimer(1228, 1, -1)"}));
    // Timer 1228 only waits: it arms 1229 two seconds on.
    EXPECT_EQ(m.TimerCalls(1228), (Calls{"RegisterCountdownGameTimer(1229, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(1229), (Calls{"CameraSetFarClipPlane(100)", "SoundPlaySound(1259, -1, 0, -1, false)",
                                         "CameraSetFarClipPlane(100)",
                                         "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                         "RegisterCountdownGameTimer(1237, 2, -1)"}));
    calls = m.TimerCalls(1237);
    ASSERT_EQ(m.Started(calls).size(), 1u);
    EXPECT_EQ(m.StreamLines(m.Started(calls)[0]), (Lines{10008}));
    EXPECT_EQ(m.Actor(m.Started(calls)[0]), 84u);
    EXPECT_EQ(calls.back(), "RegisterCountdownGameTimer(1251, 4, -1)");
}

TEST(BarricadeScene, TheSceneRunsItsChainAndHandsTheGuardsBack)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    // ResultOf yields the sound instance that call returned, so the stop calls at the end can be
    // matched to the sounds.
    const std::string windSound = m.ResultOf("SoundPlaySound(1212, 0.3, 7, -1, false)");
    const std::string drumSound = m.ResultOf("SoundPlaySound(90, 0.2, 1, -1, false)");

    // The end restores the view, stops both sounds with the channels they were started on, makes
    // both guards talkative, gives the ettin to player 2 again with a kill trigger, and arms its
    // pacing at WP_ETTIN_GO_3 with radius 3.
    const Calls end = m.TimerCalls(1251);
    EXPECT_EQ(end, (Calls{
                       "CinematicEndSoftCinematicMode()",
                       "MusicStopMusic(3)",
                       "SoundStopSound(" + windSound + ", 7)",
                       "SoundStopSound(" + drumSound + ", 1)",
                       "RegisterCountdownGameTimer(13, 15, -1)",
                       "EnableSilhouettes()",
                       "EnableFogOfWar()",
                       "UnitSetNPCDialogueState(" + u.guard1 + ", 0)",
                       "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                       "RegisterDialogueWithNPC(" + u.guard1 + ")",
                       "RegisterDialogueWithNPC(" + u.guard2 + ")",
                       "UnitChangePlayer(" + u.ettin + ", 2)",
                       "RegisterUnitKilled(" + u.ettin + ")",
                       "MusicPlayMusic(3, 1, 0.9, 0.5, false, 0)",
                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, 3)",
                       "UnitSetNPCDialogueState(" + u.guard1 + ", 0)",
                       "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                   }));
    // The scene is over: its timers no longer see reports.
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_3"));
    // After the end, an arrival at WP_ETTIN_GO_3 must not arm the scene's timer 1220.
    EXPECT_FALSE(m.TimerPending(1220));
}

TEST(BarricadeScene, WhileTheCampSceneRunsNoSecondSceneBegins)
{
    Mission m;
    m.Start();
    // The camp's scene starts before the player reaches the barricade.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    GuardsInView(m, true);
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    EXPECT_EQ(Count(calls, "CinematicBeginSoftCinematicMode(*"), 0u);
    EXPECT_FALSE(m.TimerPending(63));

    // The approach trigger is consumed by its one report even though no scene began.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, m.Id("WP_BARRICADE")).has_value())
        << "the approach was armed once";
}

// Here the camp's scene starts after the barricade scene has begun. The chain still runs and arms
// each successor, but the dialogue, music, later blows and sounds are dropped.
TEST(BarricadeScene, ASceneOverlappedByTheCampSceneGoesOnSilently)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    GuardsInView(m, true);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);

    Calls calls = m.TimerCalls(63);
    EXPECT_EQ(calls, (Calls{"CameraMoveToCamWaypoint(\"CWP_Barricade_View\", 3, 1, true, true)",
                            "RegisterCountdownGameTimer(18, 5, -1)"}));
    EXPECT_EQ(m.TimerCalls(18).size(), 4u);
    EXPECT_EQ(m.TimerCalls(1181).size(), 5u) << "the first blow is heard anyway";
    EXPECT_EQ(m.TimerCalls(1186), (Calls{"RegisterCountdownGameTimer(1194, 1.8, -1)"}));
    EXPECT_EQ(m.TimerCalls(1194), (Calls{"RegisterCountdownGameTimer(1202, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1202), (Calls{"RegisterCountdownGameTimer(1210, 1.5, -1)"}));
    EXPECT_EQ(m.TimerCalls(1210), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, true, false, true)",
                                         "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)"}));
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1"));
    // RunTimer runs a timer without checking its calls; only the steps that differ from the quiet
    // scene are checked.
    m.RunTimer(1220);
    EXPECT_EQ(m.TimerCalls(1222), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                         "RegisterCountdownGameTimer(1228, 1, -1)"}));
    m.RunTimer(1228);
    EXPECT_EQ(m.TimerCalls(1229), (Calls{"CameraSetFarClipPlane(100)", "CameraSetFarClipPlane(100)",
                                         "UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                         "RegisterCountdownGameTimer(1237, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(1237), (Calls{"RegisterCountdownGameTimer(1251, 4, -1)"}));
}

// ---- The way round the barricade -----------------------------------------------

TEST(BarricadeWayRound, TheEttinTurnsOnThePlayerOnlyAfterHeStoodAtTheBarricade)
{
    // Each flag gets a fresh mission; SCOPED_TRACE labels any failure with the flag.
    for (bool stoodAtBarricade : {true, false}) {
        SCOPED_TRACE(stoodAtBarricade);
        Mission m;
        m.Start();
        const Barricade u = Units(m);
        if (stoodAtBarricade)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BARRICADE"), 10);
        // Going behind the barricade always arms guard 1's near-player trigger of radius 7 first.
        const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        Calls expected = {"RegisterUnitNearPlayerUnit(" + u.guard1 + ", 0, 7)"};
        // If the player stood at the barricade, the ettin goes over to player 1 and attacks.
        // Otherwise it walks to its post and gets an arrival trigger and a kill trigger.
        if (stoodAtBarricade) {
            expected.push_back("UnitChangePlayer(" + u.ettin + ", 1)");
            expected.push_back("UnitAttackPlayerUnit(" + u.ettin + ", 0, false)");
        } else {
            expected.push_back("UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, false, false, true)");
            expected.push_back("RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 1)");
            expected.push_back("RegisterUnitKilled(" + u.ettin + ")");
        }
        EXPECT_EQ(calls, expected);
        // Behind the barricade, the sight of the guards no longer starts the scene.
        if (stoodAtBarricade) {
            // No guards-in-view answer was scripted, so the approach armed the camera trigger;
            // once the player is behind the barricade, its report does nothing.
            EXPECT_EQ(m.FireCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(u.guard1), 0), Calls{});
        }
    }
}

TEST(BarricadeWayRound, NearTheGuardsTheyBecomeTalkativeBeforeTheirScene)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // Meeting guard 1 makes both guards talkative without their scene having run.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_PLAYER_UNIT, m.IdOf(u.guard1), 0),
              (Calls{"UnitSetNPCDialogueState(" + u.guard1 + ", 0)", "UnitSetNPCDialogueState(" + u.guard2 + ", 0)",
                     "RegisterDialogueWithNPC(" + u.guard1 + ")", "RegisterDialogueWithNPC(" + u.guard2 + ")"}));
}

// ---- The ettin's pacing --------------------------------------------------------

TEST(BarricadePacing, TheEttinWalksItsRoundAndBattersTheBarricade)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    m.RunTimer(1251);
    const std::uint32_t ettin = m.IdOf(u.ettin);

    // Waits 5 to 10 s at each post, drawn anew each time.
    auto arrive = [&](const char* wp, std::uint32_t timer) {
        const Calls calls = m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id(wp));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(Matches(calls[0], "RegisterCountdownGameTimer(" + std::to_string(timer) + ", *, -1)")) << calls[0];
        // TimerDelay reads the delay the pending timer was armed with; each post draws a wait
        // between 5 and 10 s.
        const double wait = m.TimerDelay(timer);
        EXPECT_GE(wait, 5.0);
        EXPECT_LE(wait, 10.0);
    };
    // The round: GO_3 waits on 66, walks to GO_2, waits on 65, walks to GO_1, waits on 64, faces
    // the barricade, swings on 67, shakes it on 28, and heads back to GO_3 on 68.
    arrive("WP_ETTIN_GO_3", 66);
    EXPECT_EQ(m.TimerCalls(66), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_2, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_2, 3)"}));
    arrive("WP_ETTIN_GO_2", 65);
    EXPECT_EQ(m.TimerCalls(65), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_1, 3)"}));
    arrive("WP_ETTIN_GO_1", 64);
    EXPECT_EQ(m.TimerCalls(64), (Calls{"UnitFaceWaypoint(" + u.ettin + ", WP_BARRICADE, true, false)",
                                       "RegisterCountdownGameTimer(67, 0.2, -1)"}));
    EXPECT_EQ(m.TimerCalls(67),
              (Calls{"UnitPlayAnimationOnce(" + u.ettin + ", 71, -1)", "RegisterCountdownGameTimer(28, 0.7, -1)"}));
    EXPECT_EQ(m.TimerCalls(28), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                       "RegisterCountdownGameTimer(68, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(68), (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)",
                                       "RegisterUnitNearWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, 3)"}));

    // The draws differ from one post to the next (the generator goes on).
    arrive("WP_ETTIN_GO_3", 66);
    const double first = m.TimerDelay(66);
    m.RunTimer(66);
    arrive("WP_ETTIN_GO_2", 65);
    // Comparing doubles exactly is enough here: this only checks that the generator moved on, not
    // how far.
    EXPECT_NE(first, m.TimerDelay(65));
}

TEST(BarricadePacing, BehindTheBarricadeThePacingStopsButABlowStruckStillShakesIt)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    RunQuietScene(m, u);
    m.RunTimer(1251);
    const std::uint32_t ettin = m.IdOf(u.ettin);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_3"));
    m.RunTimer(66);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_2"));
    m.RunTimer(65);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, ettin, m.Id("WP_ETTIN_GO_1"));
    m.RunTimer(64);
    m.RunTimer(67); // the blow: timer 28 is armed

    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // The blow struck before the player went behind the barricade still shakes it, but timer 68 no
    // longer sends the ettin back on its round.
    EXPECT_EQ(m.TimerCalls(28), (Calls{"ObjectPlayAnimation(Alliance Blockade 0, 0, -1, false)",
                                       "RegisterCountdownGameTimer(68, 2, -1)"}));
    EXPECT_EQ(m.TimerCalls(68), Calls{});
}

TEST(BarricadePacing, AtThePotionMerchantTheEttinTurnsBackAtAnyTime)
{
    Mission m;
    m.Start();
    const Barricade u = Units(m);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
    // The ettin's arrival at the merchant, a trigger armed in Setup with radius 23, turns it back
    // to WP_ETTIN_GO_3 without arming any arrival trigger.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_POTION_MERCHANT")),
              (Calls{"UnitMoveWaypoint(" + u.ettin + ", WP_ETTIN_GO_3, true, false, false, true)"}));
    // Past the barricade, its arrival at a post arms no wait.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(u.ettin), m.Id("WP_ETTIN_GO_1")), Calls{});
}

// ---- The guards' talk ----------------------------------------------------------

TEST(BarricadeGuards, WhatTheGuardsSayFollowsTheStory)
{
    struct Case {
        const char* name;
        bool passed, ettinKilled, ettinsDefeated;
        Lines lines;
    };
    // The line depends on the latest story step: 10000 until the barricade ettin dies, 10004 after
    // that, and 10002 once the forest ettins are beaten, which here always follows the ettin's
    // death.
    const Case cases[] = {
        {"after their scene", false, false, false, {10000}},
        {"behind the barricade", true, false, false, {10000}},
        {"the barricade ettin dead", true, true, false, {10004}},
        {"the forest ettins beaten", true, true, true, {10002}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mission m(kEasy);
        m.Start();
        const Barricade u = Units(m);
        RunQuietScene(m, u);
        m.RunTimer(1251);
        if (c.passed)
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BEHIND_BARRICADE_ETTIN"), 25);
        if (c.ettinKilled)
            m.Fire(BSE_UNIT_KILLED, m.IdOf(u.ettin));
        if (c.ettinsDefeated)
            BeatEttins(m);
        // Guard 2 is asked first, then guard 1. Each talk re-arms that guard's dialogue trigger
        // and starts exactly one stream holding the case's line.
        for (const std::string& guard : {u.guard2, u.guard1}) {
            const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(guard));
            EXPECT_TRUE(InOrder(calls, {"RegisterDialogueWithNPC(" + guard + ")"}));
            EXPECT_EQ(m.StartedLines(calls), std::vector<Lines>{c.lines});
        }
    }
}

} // namespace
