// Primer_Op_3's lessons from the crystals to the healed unit: what each
// step does, the two ways into the underworld, and the stage reminder.
#include "PrimerOp3Test.h"

namespace primer3 {
namespace {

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

TEST_F(PrimerOp3, StepsFromTheCrystalsToTheSecondChest)
{
    ToStage1();
    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_ZERTH_AREA"), 10),
              (Lines{Line(4027), Reminder(2), "RegisterZerthsCollected(0, 1)"}));

    Lines s3 = Says({4035, 4040, 4045, 4055, 4060, 4085, 4090, 4095, 4100});
    Append(s3, {"RegisterUnitNearWaypoint(BARB_1, WP_UNDERWORLD, 18)",
                "RegisterUnitNearWaypoint(BARB_2, WP_UNDERWORLD, 18)",
                "RegisterPlayerNearWaypoint(0, WP_UNDERWORLD, 10)", Reminder(3)});
    EXPECT_EQ(FireAndCalls(BSE_ZERTHS_COLLECTED), s3);

    EXPECT_EQ(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_2"), Id("WP_UNDERWORLD")), Step4());
    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), Step4b());

    Lines s5 = {"SetRoadblockPassability(3, true)"};
    Append(s5, Says({4170, 4175, 4180}));
    Append(s5, {"RevealFogOfWarToPlayerAtWaypoint(0, WP_GOLD_CHESTS, 15)",
                "RegisterPlayerNearWaypoint(0, WP_GOLD_CHESTS, 7)", "RegisterObjectContextAction(CHEST_1, 2)",
                "RegisterObjectDestroyed(CHEST_1)", Reminder(5)});
    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_PILES"), 10), s5);

    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_GOLD_CHESTS"), 7),
              (Lines{"SetRoadblockPassability(2, true)", Line(4195), Reminder(6)}));
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_1"), 2, Id("ROGUE")),
              (Lines{Line(4205), Line(4210), Reminder(7)}));

    Lines s8 = {"UnitMoveWaypoint(ROGUE, WP_GOLD_CHESTS, true, false, false, true)"};
    Append(s8, Says({4220, 4225, 4230}));
    Append(s8, {"UnitChangePlayer(ROGUE, 0)", "RegisterObjectContextAction(CHEST_2, 2)",
                "RegisterObjectDestroyed(CHEST_2)", Reminder(8)});
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_DESTROYED, Id("CHEST_1")), s8);

    EXPECT_EQ(FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, Id("CHEST_2"), 2, Id("ROGUE")),
              (Lines{Line(4240), Reminder(9)}));

    Lines s10 = Says({4250, 4255, 4260});
    Append(s10, {"SetRoadblockPassability(5, true)", "RegisterUnitKilled(MINOTAUR_1)",
                 "RegisterUnitKilled(MINOTAUR_2)", Line(4265)});
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_DESTROYED, Id("CHEST_2")), s10);
}

// Into the underworld: the player's arrival speaks without changing the
// stage; a barbarian's arrival walks both through while the stage is
// below 4, and only then.
TEST_F(PrimerOp3, UnderworldReachedByThePlayerFirst)
{
    ToStage3();
    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), Step4b());
    // Still stage 3: its reminder keeps prompting.
    EXPECT_EQ(RunReminder(3).at(0), Line(4105));
    EXPECT_EQ(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD")), Step4());
}

TEST_F(PrimerOp3, UnderworldReachedByABarbarianFirst)
{
    ToStage3();
    EXPECT_EQ(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_1"), Id("WP_UNDERWORLD")), Step4());
    // The second barbarian's arrival comes too late to matter.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_NEAR_WAYPOINT, Id("BARB_2"), Id("WP_UNDERWORLD")).empty());
    EXPECT_EQ(FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, Id("WP_UNDERWORLD"), 10), Step4b());
}

// Each stage's reminder: the prompt 0.5 s after the stage is reached, then
// again every period while the stage has not passed it.
TEST_F(PrimerOp3, StageRemindersPromptUntilTheStageIsPassed)
{
    struct Case {
        unsigned stage;
        Lines prompt;
    };
    const Case cases[] = {
        {1, {Line(4025)}},
        {2, {Line(4030)}},
        {3, {Line(4105), "ObjectConnectJumpLinks(ABOVE_JUMPLINK, BELOW_JUMPLINK)"}},
        {4, {"SetRoadblockPassability(3, true)", Line(4165)}},
        {5, {"SetRoadblockPassability(2, true)", Line(4190)}},
        {6, {Line(4200)}},
        {7, {Line(4215)}},
        {8, {Line(4235)}},
        {9, {Line(4215)}},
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
        EXPECT_EQ(RunReminder(c.stage), expected);
        EXPECT_EQ(RunReminder(c.stage), expected);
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
}

TEST_F(PrimerOp3, BackpackAndHealingEndTheMission)
{
    ToStage12();
    EXPECT_EQ(RunReminder(12), (Lines{Line(4350), Reminder(12, "10")}));
    EXPECT_EQ(FireAndCalls(BSE_BACKPACK_CLOSED, 0), (Lines{Line(4355), "RegisterBackpackOpened(0)", Reminder(13)}));
    EXPECT_EQ(RunReminder(13), (Lines{Line(4360), Reminder(13, "10")}));

    Lines s14 = {Line(4365), "UnitCreate(143, 0, Unit#1, WP_BARB_SPAWN, false, true)", "UnitSetHealth(Unit#1, 50)",
                 "UnitSetCanRegenerateHealth(Unit#1, false)",
                 "UnitMoveWaypoint(Unit#1, WP_BARB_RUN_TO, true, false, false, true)", Line(4370),
                 "RegisterUnitHealthAbovePercentage(Unit#1, 52)", Reminder(14)};
    EXPECT_EQ(FireAndCalls(BSE_BACKPACK_OPENED, 0), s14);
    EXPECT_EQ(RunReminder(14), (Lines{Line(4375), Reminder(14, "10")}));

    const unsigned healed = b.FindPending(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)->a[0];
    Lines s15 = Says({4380, 4382, 3775, 4390, 4395, 4400, 4405});
    s15.push_back("EndGame(true, 10)");
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HEALTH_ABOVE_PERCENTAGE, healed), s15);
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_UNIT_HEALTH_ABOVE_PERCENTAGE);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

} // namespace
} // namespace primer3
