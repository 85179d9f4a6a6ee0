// Vanguard_Op_1, the way to the underworld: the second wizard, the
// underworld guards and their jump link, the wizard guide's walk to the boss
// trigger, and the cube's death. Driven through the built plug-in.
#include "subplots_support.h"

namespace {

using namespace subplots;

// Without a mark, the pattern finds the wizard made at setup. Later guide lookups with the same
// pattern pass a mark to Made instead.
std::string SecondWizard(Mission& m)
{
    return m.Made("UnitCreate(40, 2, *"); // made at setup; the guide comes later
}

std::vector<std::string> UnderworldGuards(Mission& m)
{
    // std::vector::at throws if fewer than four units came from this UnitCreate pattern.
    const std::vector<std::string> guards = m.AllMade("UnitCreate(248, 2, *");
    return {guards.at(2), guards.at(3)}; // after the two barricade guards
}

// ---- The second wizard ---------------------------------------------------------

TEST(WizardsSecond, GreetsWhenSeenAndHandsOutTheFrostGiantObjective)
{
    // If the wizard is in view, he greets at once. If he is out of view, the plug-in first waits
    // for the camera to see him.
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView);
        Mission m;
        m.Start();
        const std::string wizard = SecondWizard(m);
        // Every camera-view query for the wizard's id answers inView, and that answer selects the
        // branch.
        m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(wizard))}, Value::B(inView));
        // The mark is taken before the approach, so it covers the greeting's tag reports on both
        // paths.
        const std::size_t met = m.Mark();
        Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_3"), 10);
        // Out of view, the approach registers a camera-view event and shows message 6 ending at
        // WP_WIZ_SPAWN_3. Firing that event then starts the greeting.
        if (!inView) {
            EXPECT_EQ(calls, (Calls{"GameCameraIsUnitInView(" + wizard + ")",
                                    "RegisterUnitInViewOfCamera(" + wizard + ", 0)", "AddGameMessageText(6, -1)",
                                    "GameMessageSetCameraEndWaypoint(WP_WIZ_SPAWN_3)"}));
            calls = m.FireCalls(BSE_UNIT_IN_VIEW_OF_CAMERA, m.IdOf(wizard), 0);
        }
        EXPECT_EQ(m.StartedLines(calls), (std::vector<Lines>{{10060, 10064, 10066}}));

        // His greeting's last line carries tag 42.
        EXPECT_EQ(m.TagCalls(42, met),
                  (Calls{"GetPlayer(0)", "MissionObjectiveEnable(2, 0, WP_FROST_GIANT, true, false)",
                         "MissionObjectiveSelect(2)", "UnitPlayAnimation(" + wizard + ", 11, -1, false)",
                         "RegisterAnimationComplete(" + wizard + ", 11)"}));
        // When the animation registered under tag 42 completes, the wizard is deleted.
        EXPECT_EQ(m.FireCalls(BSE_ANIMATION_COMPLETE, m.IdOf(wizard), 11), (Calls{"UnitDelete(" + wizard + ")"}));
    }
}

// ---- The underworld guards -----------------------------------------------------

TEST(WizardsUnderworldGuards, BeforeTheVillageIsFreeTheyRefuseEveryTime)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    // Two identical refusals show that talking before the hand-over changes nothing.
    for (int talk = 0; talk < 2; ++talk) {
        SCOPED_TRACE(talk);
        const std::size_t mark = m.Mark();
        const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
        // During a refusal, the guards play animations 72 and 74 while the stream plays. The talk
        // is re-registered, and tag 81 is armed for the line.
        EXPECT_TRUE(InOrder(calls, {"DialogueStartDialogueStream(*", "UnitPlayAnimation(" + g[0] + ", 72, -1, false)",
                                    "UnitPlayAnimation(" + g[1] + ", 74, -1, false)",
                                    "RegisterDialogueWithNPC(" + g[0] + ")", "RegisterDialogueLine(81)"}));
        EXPECT_EQ(m.StartedLines(calls), (std::vector<Lines>{{10020}}));
        // Before the hand-over, no talk connects the jump objects.
        EXPECT_EQ(Count(calls, "ObjectConnectJumpLinks(*"), 0u);
        // Stream 16's only line carries the tag 81 the talk armed.
        EXPECT_EQ(m.TagCalls(81, mark), (Calls{"UnitPlayAnimation(" + g[0] + ", 73, -1, false)",
                                              "UnitPlayAnimation(" + g[1] + ", 73, -1, false)"}));
    }
}

TEST(WizardsUnderworldGuards, OnceTheVillageIsFreeTheFirstTalkOpensTheJumpLink)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    // The village is handed over by the default way before the guards are addressed.
    HandOverVillage(m);
    const std::size_t talk = m.Mark();
    // The second guard is addressed here, to show that either guard opens the way.
    const Calls calls = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[1]));
    // In order: roadblock 0 opens, the two jump objects are looked up and connected, both guards'
    // dialogue states are set to 0, and timer 95 is armed for 20.
    EXPECT_TRUE(InOrder(calls, {"DialogueStartDialogueStream(*", "SetRoadblockPassability(0, true)",
                                "GetObjectID(\"JUMP_1A\")", "GetObjectID(\"JUMP_1B\")",
                                "ObjectConnectJumpLinks(JUMP_1A, JUMP_1B)", "UnitSetNPCDialogueState(" + g[0] + ", 0)",
                                "UnitSetNPCDialogueState(" + g[1] + ", 0)", "RegisterCountdownGameTimer(95, 20, -1)"}));
    EXPECT_EQ(m.StartedLines(calls), (std::vector<Lines>{{10010}}));
    // No RegisterDialogueWithNPC follows, unlike a refusal.
    EXPECT_EQ(Count(calls, "RegisterDialogueWithNPC(*"), 0u);

    // The other guard is still talkable, but the way is open already.
    const Calls again = m.FireCalls(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
    // The second talk starts no stream and leaves the jump link alone.
    EXPECT_EQ(Count(again, "DialogueStartDialogueStream(*"), 0u);
    EXPECT_EQ(Count(again, "ObjectConnectJumpLinks(*"), 0u);

    // Stream 15's line carries tag 62: the guards step aside and face each
    // other on arrival.
    EXPECT_EQ(m.TagCalls(62, talk),
              (Calls{"UnitMoveWaypoint(" + g[0] + ", WP_GUARD_1_MOVE, false, false, false, true)",
                     "UnitMoveWaypoint(" + g[1] + ", WP_GUARD_2_MOVE, false, false, false, true)",
                     "RegisterUnitNearWaypoint(" + g[0] + ", WP_GUARD_1_MOVE, 3)",
                     "RegisterUnitNearWaypoint(" + g[1] + ", WP_GUARD_2_MOVE, 3)"}));
    // A guard reaching his move point turns toward the other guard's point.
    EXPECT_EQ(m.FireCalls(BSE_UNIT_NEAR_WAYPOINT, m.IdOf(g[0]), m.Id("WP_GUARD_1_MOVE")),
              (Calls{"UnitFaceWaypoint(" + g[0] + ", WP_GUARD_2_MOVE, true, false)"}));

    // 20 s later, a reminder while the wizard guide has not appeared.
    const Calls reminder = m.TimerCalls(95);
    // The reminder is a single line spoken by the first guard.
    ASSERT_EQ(m.Started(reminder).size(), 1u);
    EXPECT_EQ(m.StreamLines(m.Started(reminder)[0]), (Lines{10022}));
    EXPECT_EQ(m.Speaker(m.Started(reminder)[0]), g[0]);
}

TEST(WizardsUnderworldGuards, NoReminderOnceTheGuideHasAppeared)
{
    Mission m;
    m.Start();
    const std::vector<std::string> g = UnderworldGuards(m);
    HandOverVillage(m);
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(g[0]));
    // The guide's approach at WP_WIZ_SPAWN_2 happens before timer 95 fires. The timer must then
    // produce no calls.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    EXPECT_EQ(m.TimerCalls(95), Calls{});
}

// ---- The wizard guide ----------------------------------------------------------

TEST(WizardsGuide, AppearsHiddenShowsHimselfAndCasts)
{
    Mission m;
    m.Start();
    const std::uint32_t spawn = m.Id("WP_WIZ_SPAWN_2");
    const std::size_t mark = m.Mark();
    // The first approach, with third argument 40, arms two closer approaches at 9 and 7. It also
    // makes the guide hidden and unable to attack, and creates his stream without starting it.
    Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 40);
    const std::string guide = m.Made("UnitCreate(40, 2, *", mark);
    EXPECT_TRUE(InOrder(calls, {"ShowMinimap(1)", "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 9)",
                                "RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 7)",
                                "UnitCreate(40, 2, " + guide + ", WP_WIZ_SPAWN_2, false, true)",
                                "UnitSetCanAttack(" + guide + ", false)", "UnitHide(" + guide + ", true, false)",
                                "DialogueCreateMonologueStream(true, *, false, true, false)",
                                "UnitSetNPCDialogueState(" + guide + ", 0)"}));
    // Setting his dialogue state to 0 must be the last call of this approach.
    EXPECT_EQ(calls.back(), "UnitSetNPCDialogueState(" + guide + ", 0)");
    // The stream is created here, but nothing may start until after his spell.
    EXPECT_EQ(m.Started(calls).size(), 0u);

    // The closer approach only unhides him. The closest one plays animation 71 and arms completion
    // event 96.
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 9), (Calls{"UnitHide(" + guide + ", false, false)"}));
    EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7),
              (Calls{"UnitPlayAnimationOnce(" + guide + ", 71, -1)", "RegisterAnimationComplete(" + guide + ", 96)"}));
    // Each approach was armed once: coming back does not replay them.
    EXPECT_FALSE(m.b.FindPending(BSE_PLAYER_NEAR_WAYPOINT, 0u, spawn).has_value());

    // Looked at after his spell, he talks (stream 20).
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(guide))}, Value::B(true));
    // With the camera answering true, completion 96 starts stream 20 straight away.
    calls = m.FireCalls(BSE_ANIMATION_COMPLETE, m.IdOf(guide), 96);
    EXPECT_EQ(m.StartedLines(calls), (std::vector<Lines>{{10050, 10052, 10054}}));
}

TEST(WizardsGuide, WalksAheadStopByStopWaitingForThePlayer)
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
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, spawn, 7);
    const std::size_t talk = m.Mark();
    m.Fire(BSE_ANIMATION_COMPLETE, m.IdOf(guide), 96);
    // Tag 41 opens roadblock 4, sends the guide to WP_WIZ_GO_2 and arms the count of units near
    // it.
    EXPECT_EQ(m.TagCalls(41, talk),
              (Calls{"SetRoadblockPassability(4, true)",
                     "UnitMoveWaypoint(" + guide + ", WP_WIZ_GO_2, false, false, false, true)",
                     "RegisterNumUnitsNearWaypoint(1, 0, WP_WIZ_GO_2, 5, 0, 4, -1, true)",
                     "UnitSetNPCDialogueState(" + guide + ", 0)"}));
    const char* stops[] = {"WP_WIZ_GO_2", "WP_WIZ_GO_3", "WP_WIZ_GO_4", "WP_WIZ_GO_5"};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(stops[k]);
        const std::uint32_t stop = m.Id(stops[k]);
        // The player has caught up with the stop he is heading for.
        m.Fire(BSE_NUM_UNITS_NEAR_WAYPOINT, stop, 0);
        const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 2, stop, 5);
        // Stops 0 to 2 send him to the next stop and arm a new count there. WP_WIZ_GO_5 is the end
        // of his walk.
        if (k < 3) {
            const std::string next = stops[k + 1];
            EXPECT_EQ(calls, (Calls{"UnitMoveWaypoint(" + guide + ", " + next + ", false, false, false, true)",
                                    "RegisterNumUnitsNearWaypoint(1, 0, " + next + ", 5, 0, 4, -1, true)"}));
        } else {
            EXPECT_EQ(calls, Calls{}) << "at the last stop he stays";
        }
    }
}

TEST(WizardsGuide, AtTheBossTriggerTheCubeAttacksAndTheGuideTakesHisLeave)
{
    Mission m;
    m.Start();
    std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
    const std::string guide = m.Made("UnitCreate(40, 2, *", mark);

    mark = m.Mark();
    // The boss trigger fires with third argument 15, and the tag search below starts from the mark
    // set just before it.
    const Calls calls = m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BOSS_TRIGGER"), 15);
    const std::size_t fadeIn = Find(calls, "CinematicFadeInAfterCinematic(1, true)");
    // Find returns npos when the fade-in is missing. The assertion stops the test before the slice
    // below is built.
    ASSERT_NE(fadeIn, npos) << "the cube attack cinematic plays first";
    const Calls after(calls.begin() + static_cast<long>(fadeIn) + 1, calls.end());
    // Seven calls are needed: after[0] for the timer and after[1] through after[6] for the
    // patterns checked by Are.
    ASSERT_GE(after.size(), 7u);
    // after[1] is the stream's create call, and its second argument is the new stream's handle.
    const std::string stream = Args(after[1]).at(1);
    EXPECT_TRUE(Are(Calls(after.begin() + 1, after.end()),
              (Calls{"DialogueCreateMonologueStream(true, " + stream + ", false, true, false)",
                     "DialogueAddNodeToDialogueStream(" + stream + ", *)", "RegisterDialogueLine(98)",
                     "DialogueStartDialogueStream(" + stream + ")", "RegisterNumOfKillsForUnit(UNIT_CUBE, 1, 4)",
                     "RegisterCountdownGameTimer(104, 5, -1)"})));
    // Timer 1, set to 1.1, comes right after the fade-in and before the stream is created.
    EXPECT_EQ(after[0], "RegisterCountdownGameTimer(1, 1.1, -1)");
    EXPECT_EQ(m.StreamLines(stream), (Lines{10056}));
    EXPECT_EQ(m.StreamTags(stream), (Lines{98}));
    EXPECT_EQ(m.Speaker(stream), guide);

    // Stream 40's only line carries tag 98, reported as soon as the handler
    // that started it returns.
    EXPECT_EQ(m.TagCalls(98, mark),
              (Calls{"UnitPlayAnimationOnce(" + guide + ", 11, -1)", "RegisterAnimationComplete(" + guide + ", 11)",
                     "AddLoreEntry(73, true)"}));
}

// ---- The cube ------------------------------------------------------------------

TEST(WizardsCube, ItsDeathTakesTheGuideAndJudgesObjective137)
{
    struct Case {
        const char* name;
        // The flags say whether the guide reached the boss trigger and whether the cube was
        // credited with a kill.
        bool guideCreated, cubeKilledSomeone;
    };
    for (const Case& c : {Case{"clean kill", true, false}, Case{"the cube scored", true, true},
                          Case{"no guide ever", false, false}}) {
        SCOPED_TRACE(c.name);
        Mission m;
        m.Start();
        const std::size_t mark = m.Mark();
        std::string guide;
        // The boss trigger is fired only when a guide exists. In the no-guide case, the cube dies
        // without its attack ever being registered.
        if (c.guideCreated) {
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_WIZ_SPAWN_2"), 40);
            guide = m.Made("UnitCreate(40, 2, *", mark);
            m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BOSS_TRIGGER"), 15);
        }
        // A kill reported for the cube is what takes away objective 137 when it dies.
        if (c.cubeKilledSomeone)
            m.Fire(BSE_NUM_OF_KILLS_FOR_UNIT, m.Id("UNIT_CUBE"), 1);
        // On the cube's death, the guide, if he exists, is deleted. The music is stopped and
        // replaced, the tree 9 approach is armed, and objective 137 is completed only when the
        // cube scored no kill.
        Calls expected;
        if (c.guideCreated)
            expected.push_back("UnitDelete(" + guide + ")");
        expected.push_back("MusicStopMusic(1)");
        expected.push_back("MusicPlayMusic(11, 1, 0.75, 3, true, 0)");
        expected.push_back("RegisterPlayerNearWaypoint(0, WP_ETTIN_TREE_9, 10)");
        if (!c.cubeKilledSomeone)
            expected.push_back("MissionObjectiveMarkAsComplete(137, true)");
        EXPECT_EQ(m.FireCalls(BSE_UNIT_KILLED, m.Id("UNIT_CUBE")), expected);
        // The ninth tree's trigger gives its hint.
        EXPECT_EQ(m.FireCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ETTIN_TREE_9"), 10), (Calls{"AddHint(43)"}));
    }
}

} // namespace
