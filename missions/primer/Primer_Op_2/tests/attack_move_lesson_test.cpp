// The attack-move lesson: the trainee, the bugbear and the spider; the
// selection reminder; a plain move order undone; the attack-move order that
// sends the trainee at the bugbear.
#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

// After a won first fight: fighters Unit#1-6, enemies Unit#7-12, then the
// trainee, the bugbear and the spider.
const std::string kTrainee = "Unit#13";
const std::string kBugbear = "Unit#14";
const std::string kSpider = "Unit#15";

Lines CorrectionCalls()
{
    return {"UnitSetIdle(" + kTrainee + ")",
            "EffectPlayAtUnitPosition(840, " + kTrainee + ", 0)",
            "UnitSetWaypoint(" + kTrainee + ", WP_ATTACK_MOVE_BARBARIAN_SPAWN)",
            "EffectPlayAtUnitPosition(840, " + kTrainee + ", 0)",
            "SetRoadblockPassability(2, false)",
            Line(3650),
            Line(3655),
            Line(3660),
            "UnitChangePlayer(" + kTrainee + ", 0)",
            "SetRoadblockPassability(2, true)"};
}

Lines AttackMoveCalls()
{
    return {"UnitChangePlayer(" + kTrainee + ", 2)",
            "UnitMoveWaypoint(" + kTrainee + ", WP_ATTACK_MOVE_BUGBEAR_SPAWN, true, false, false, false)",
            "RegisterUnitKilled(" + kBugbear + ")",
            Line(3665),
            Line(3670),
            Line(3675),
            Line(3680),
            Line(3685)};
}

TEST_F(PrimerOp2, LessonBeginsWithTraineeBugbearAndSpider)
{
    ToFightWon();
    Lines t7 = {Line(3585), Line(3590), Line(3595), Line(3600), Line(3605)};
    Append(t7, {"UnitKillAll(0, -1)",
                "SetRoadblockPassability(1, true)",
                "GameCameraScrollToWayPoint(WP_ATTACK_MOVE_BARBARIAN_SPAWN, 0)",
                "UnitCreate(143, 0, " + kTrainee + ", WP_ATTACK_MOVE_BARBARIAN_SPAWN, false, true)",
                "UnitBattleGearRemoveBattleGear(" + kTrainee + ", 10)",
                "UnitCreate(81, 1, " + kBugbear + ", WP_ATTACK_MOVE_BUGBEAR_SPAWN, false, true)",
                "UnitFaceWaypoint(" + kBugbear + ", WP_ATTACK_MOVE_BUGBEAR_FACE, true, false)",
                "UnitSetGoldValue(" + kBugbear + ", 0)",
                "UnitCreate(44, 3, " + kSpider + ", WP_ATTACK_MOVE_SPIDER_SPAWN, false, true)",
                "UnitFaceWaypoint(" + kSpider + ", WP_ATTACK_MOVE_SPIDER_FACE, true, false)",
                "UnitSetGoldValue(" + kSpider + ", 0)",
                Timer(8, "2")});
    EXPECT_EQ(RunTimer(7), t7);
    EXPECT_EQ(RunTimer(8), (Lines{Line(3610), Line(3615), Line(3620), Line(3625),
                                  "RegisterUnitSelected(" + kTrainee + ")", Timer(9, "10")}));
}

TEST_F(PrimerOp2, SelectionReminderRepeatsUntilTheTraineeIsSelected)
{
    ToSelectTrainee();
    EXPECT_EQ(RunTimer(9), (Lines{Line(3625, 0), Timer(9, "10")}));
    EXPECT_EQ(RunTimer(9), (Lines{Line(3625, 0), Timer(9, "10")}));

    EXPECT_EQ(FireAndCalls(BSE_UNIT_SELECTED, m_Trainee),
              (Lines{Line(3630), "RegisterAttackMoveCursorActive()"}));
    // The pending reminder reports once more, silently, and stops.
    EXPECT_TRUE(RunTimer(9).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 9u));

    EXPECT_EQ(FireAndCalls(BSE_ATTACK_MOVE_CURSOR_ACTIVE),
              (Lines{Line(3635), Line(3640), Line(3645), "SetRoadblockPassability(2, true)",
                     "RegisterUnitHasAttackMoveOrder(" + kTrainee + ")",
                     "RegisterUnitHasOrderType(" + kTrainee + ", 4)",
                     "RegisterUnitHasOrderType(" + kTrainee + ", 9)"}));
}

TEST_F(PrimerOp2, PlainMoveOrderIsUndoneAndWatchedAgain)
{
    ToOrders();
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4),
              (Lines{"UnitChangePlayer(" + kTrainee + ", 2)", Timer(10, "1"),
                     "RegisterUnitHasOrderType(" + kTrainee + ", 4)"}));
    // A second plain order while the correction runs does nothing and is
    // not watched again.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 9).empty());
    EXPECT_FALSE(b.FindPending(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 9u));

    EXPECT_EQ(RunTimer(10), CorrectionCalls());

    // Handed back, the trainee is corrected again on the next plain order.
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4).at(0), "UnitChangePlayer(" + kTrainee + ", 2)");
    EXPECT_EQ(RunTimer(10), CorrectionCalls());
}

// An attack-move order given while the trainee is being put back does not
// count, but the lesson must still see the next one.
TEST_F(PrimerOp2, AttackMoveDuringACorrectionIsIgnoredButStillWatched)
{
    ToOrders();
    Fire(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4);
    const std::size_t from = b.JournalSize();
    Fire(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee);
    for (const std::string& call : b.Calls(from))
        EXPECT_EQ(call.rfind("RegisterUnitHasAttackMoveOrder(", 0), 0u) << call;
    EXPECT_EQ(RunTimer(10), CorrectionCalls());

    ASSERT_TRUE(b.FindPending(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee));
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee), AttackMoveCalls());
}

TEST_F(PrimerOp2, AttackMoveSendsTheTraineeAtTheBugbear)
{
    ToOrders();
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee), AttackMoveCalls());
    // A plain order afterwards changes nothing and is not watched again.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4).empty());
    EXPECT_FALSE(b.FindPending(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4u));

    auto killed = b.FindPending(BSE_UNIT_KILLED);
    ASSERT_TRUE(killed);
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, killed->a[0]), (Lines{Timer(11, "1.5")}));
    EXPECT_EQ(RunTimer(11), (Lines{"UnitDelete(" + kTrainee + ")", Line(3690), Timer(12, "1.5")}));
}

} // namespace
} // namespace primer2
