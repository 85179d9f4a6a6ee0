// The fight lesson: the timed opening, the enemies' re-targeting, the
// second chance after the first wipe-out, and the two ways the fight ends.
#include "L_Vector.h"
#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

class PrimerOp2Lessons : public PrimerOp2 {};

// Enemies 1 to 6 are the seventh to twelfth units created (after the six
// fighters of the opening).
std::string Enemy(int i)
{
    return "Unit#" + std::to_string(6 + i);
}

TEST_F(PrimerOp2Lessons, FightLessonTimersInOrder)
{
    RunTimer(0);
    EXPECT_THAT(RunTimer(3), ElementsAreArray(LinesLike({Said(3500, 0), Said(3505, 0), Said(3507, 0), Timer(4, "2")})));
    EXPECT_THAT(RunTimer(4), ElementsAreArray(LinesLike({"EnableShroud(false)", "DisableFogOfWar(false)", Timer(5, "2")})));

    const unsigned types[6] = {79, 79, 80, 80, 81, 81};
    Lines expected = {Said(3510, 0)};
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitCreate(" + std::to_string(types[i - 1]) + ", 1, " + Enemy(i) +
                           ", WP_6_BUGBEAR_SPAWN, false, true)");
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitMoveWaypoint(" + Enemy(i) + ", WP_6_BARBARIAN_SPAWN, true, false, false, false)");
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitSetGoldValue(" + Enemy(i) + ", 0)");
    Append(expected, {"RegisterAllUnitsDead(0)", "RegisterAllUnitsDead(1)", Timer(6, "3"), Said(3515, 0)});
    EXPECT_THAT(RunTimer(5), ElementsAreArray(LinesLike(expected)));
}

// Every 3 s the enemies are sent to the player's first fighter, if there is
// one and it lives; the timer goes on either way.
TEST_F(PrimerOp2Lessons, RetargetFollowsTheFirstLivingFighter)
{
    ToFight();
    ForgetSoFar(); // re-targets already made while the fight began
    const unsigned fighter = b.Id("FIGHTER");
    b.AnswerOut("UnitGetPosition", {vhost::Value::U(fighter)}, 1, vhost::Value::I(0));
    b.AnswerOut("UnitGetPosition", {vhost::Value::U(fighter)}, 2, vhost::Value::V(10, 20, 3));

    struct Case {
        const char* what;
        unsigned first;
        bool alive;
        bool moves;
    };
    const Case cases[] = {
        {"no fighter", 0xFFFFFFFFu, true, false},
        {"dead fighter", fighter, false, false},
        {"living fighter", fighter, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b.ClearAnswers("UnitGetFirstUnitOfType");
        b.ClearAnswers("UnitIsUnitAlive");
        b.AnswerFor("UnitGetFirstUnitOfType", {vhost::Value::U(0), vhost::Value::U(143)}, vhost::Value::U(c.first));
        b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(fighter)}, vhost::Value::B(c.alive));
        // Call by call: the timer again, the first fighter, whether it lives
        // (not asked of no unit), and only then where it is and the moves.
        Lines expected = {Timer(6, "3"), "UnitGetFirstUnitOfType(0, 143)"};
        if (c.first != 0xFFFFFFFFu)
            expected.push_back("UnitIsUnitAlive(FIGHTER)");
        if (c.moves) {
            expected.push_back("UnitGetPosition(FIGHTER, 0, (10, 20, 3))");
            for (int i = 1; i <= 6; ++i)
                expected.push_back("UnitMovePosition(" + Enemy(i) + ", 0, (10, 20, 3), true, false, false, false)");
        }
        EXPECT_THAT(RunTimer(6), ElementsAreArray(LinesLike(expected)));
    }
}

TEST_F(PrimerOp2Lessons, FightWonEndsTheLessonAndStopsTheRetargeting)
{
    ToFight();
    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), ElementsAreArray(LinesLike({Said(3560), Said(3565), Said(3570), Said(3575),
                                                          Said(3580), Timer(7, "2")})));
    // The re-target timer reports once more, silently, and is not armed
    // again.
    const std::size_t over = m_Mark;
    RunUntilTimer(8);
    EXPECT_EQ(Count(TimerReport(6), over), 1u);
    EXPECT_EQ(NoisyReports(TimerReport(6), over), 0);
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 6u));
    // The player's own wipe-out no longer counts.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 0).empty());
}

TEST_F(PrimerOp2Lessons, FirstWipeOutGivesASecondChanceAndTheSecondEndsTheFight)
{
    ToFight();
    Lines second = {Said(3540, 0)};
    for (int i = 13; i <= 18; ++i) {
        const std::string unit = "Unit#" + std::to_string(i);
        second.push_back("UnitCreate(143, 0, " + unit + ", WP_6_BARBARIAN_SPAWN, false, true)");
        second.push_back("UnitBattleGearRemoveBattleGear(" + unit + ", 10)");
    }
    Append(second, {"RegisterAllUnitsDead(0)", "GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 2)", Said(3545)});
    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 0), ElementsAreArray(LinesLike(second)));

    Lines end = {"GameCameraMoveToClosestLivingUnit(1, 2)", Said(3550, 0)};
    for (int i = 1; i <= 6; ++i)
        end.push_back("UnitKillCritical(" + Enemy(i) + ")");
    end.push_back(Said(3555));
    Append(end, FightLessonClose());
    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 0), ElementsAreArray(LinesLike(end)));
    const std::size_t over = m_Mark;

    // The enemies killed by script: their side's report changes nothing,
    // the re-target timer stops and the attack-move lesson follows.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 1).empty());
    EXPECT_EQ(RunTimer(7).at(0), Said(3585));
    RunUntilTimer(8);
    EXPECT_EQ(Count(TimerReport(6), over), 1u);
    EXPECT_EQ(NoisyReports(TimerReport(6), over), 0);
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 6u));
}

// ---- The attack-move lesson: the trainee, the bugbear and the spider; the selection reminder; a
// plain move order undone; the attack-move order that sends the trainee at the bugbear.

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
            Said(3650),
            Said(3655),
            Said(3660),
            "UnitChangePlayer(" + kTrainee + ", 0)",
            "SetRoadblockPassability(2, true)"};
}

Lines AttackMoveCalls()
{
    return {"UnitChangePlayer(" + kTrainee + ", 2)",
            "UnitMoveWaypoint(" + kTrainee + ", WP_ATTACK_MOVE_BUGBEAR_SPAWN, true, false, false, false)",
            "RegisterUnitKilled(" + kBugbear + ")",
            Said(3665),
            Said(3670),
            Said(3675),
            Said(3680),
            Said(3685)};
}

TEST_F(PrimerOp2Lessons, LessonBeginsWithTraineeBugbearAndSpider)
{
    ToFightWon();
    Lines t7 = {Said(3585), Said(3590), Said(3595), Said(3600), Said(3605)};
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
    EXPECT_THAT(RunTimer(7), ElementsAreArray(LinesLike(t7)));
    EXPECT_THAT(RunTimer(8), ElementsAreArray(LinesLike({Said(3610), Said(3615), Said(3620), Said(3625),
                                  "RegisterUnitSelected(" + kTrainee + ")", Timer(9, "10")})));
}

TEST_F(PrimerOp2Lessons, SelectionReminderRepeatsUntilTheTraineeIsSelected)
{
    ToSelectTrainee();
    EXPECT_THAT(RunTimer(9), ElementsAreArray(LinesLike({Said(3625, 0), Timer(9, "10")})));
    EXPECT_THAT(RunTimer(9), ElementsAreArray(LinesLike({Said(3625, 0), Timer(9, "10")})));

    EXPECT_THAT(FireAndCalls(BSE_UNIT_SELECTED, m_Trainee), ElementsAreArray(LinesLike({Said(3630), "RegisterAttackMoveCursorActive()"})));
    // The pending reminder reports once more, silently, and stops.
    EXPECT_TRUE(RunTimer(9).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 9u));

    EXPECT_THAT(FireAndCalls(BSE_ATTACK_MOVE_CURSOR_ACTIVE), ElementsAreArray(LinesLike({Said(3635), Said(3640), Said(3645), "SetRoadblockPassability(2, true)",
                     "RegisterUnitHasAttackMoveOrder(" + kTrainee + ")",
                     "RegisterUnitHasOrderType(" + kTrainee + ", 4)",
                     "RegisterUnitHasOrderType(" + kTrainee + ", 9)"})));
}

// Either plain move order (4 or 9) is undone, and the order type that was
// given is watched again; the other stays armed.
class PrimerOp2PlainMove : public PrimerOp2, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PrimerOp2PlainMove, IsUndoneAndWatchedAgain)
{
    const unsigned type = GetParam();
    const unsigned other = type == 4 ? 9 : 4;
    ToOrders();
    EXPECT_THAT(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, type),
                ElementsAreArray(LinesLike({"UnitChangePlayer(" + kTrainee + ", 2)", Timer(10, "1"),
                                            "RegisterUnitHasOrderType(" + kTrainee + ", " + std::to_string(type) + ")"})));
    // A second plain order while the correction runs does nothing and is
    // not watched again.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, other).empty());
    EXPECT_FALSE(b.FindPending(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, other));

    EXPECT_THAT(RunTimer(10), ElementsAreArray(LinesLike(CorrectionCalls())));

    // Handed back, the trainee is corrected again on the next plain order.
    EXPECT_EQ(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, type).at(0), "UnitChangePlayer(" + kTrainee + ", 2)");
    EXPECT_THAT(RunTimer(10), ElementsAreArray(LinesLike(CorrectionCalls())));
}

INSTANTIATE_TEST_SUITE_P(PrimerOp2, PrimerOp2PlainMove, ::testing::Values(4u, 9u),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return "OrderType" + std::to_string(i.param); });

// An attack-move order given while the trainee is being put back does not
// count, but the lesson must still see the next one.
TEST_F(PrimerOp2Lessons, AttackMoveDuringACorrectionIsIgnoredButStillWatched)
{
    ToOrders();
    Fire(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4);
    const std::size_t from = b.JournalSize();
    Fire(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee);
    EXPECT_THAT(b.Calls(from), ::testing::Each(vtest::Line("RegisterUnitHasAttackMoveOrder(*")));
    EXPECT_THAT(RunTimer(10), ElementsAreArray(LinesLike(CorrectionCalls())));

    ASSERT_TRUE(b.FindPending(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee));
    EXPECT_THAT(FireAndCalls(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee), ElementsAreArray(LinesLike(AttackMoveCalls())));
}

TEST_F(PrimerOp2Lessons, AttackMoveSendsTheTraineeAtTheBugbear)
{
    ToOrders();
    EXPECT_THAT(FireAndCalls(BSE_UNIT_HAS_ATTACK_MOVE_ORDER, m_Trainee), ElementsAreArray(LinesLike(AttackMoveCalls())));
    // No caster exists yet (its ID is 0): a kill reported for ID 0 is not
    // its death (only the bugbear's death is armed: called outside the host).
    ExpectNoCallsOutsideHost(m, {{"ID 0 killed before any caster", BSE_UNIT_KILLED, 0}});
    // A plain order afterwards changes nothing and is not watched again.
    EXPECT_TRUE(FireAndCalls(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4).empty());
    EXPECT_FALSE(b.FindPending(BSE_UNIT_HAS_ORDER_TYPE, m_Trainee, 4u));

    auto killed = b.FindPending(BSE_UNIT_KILLED);
    ASSERT_TRUE(killed);
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, killed->a[0]), ElementsAreArray(LinesLike({Timer(11, "1.5")})));
    EXPECT_THAT(RunTimer(11), ElementsAreArray(LinesLike({"UnitDelete(" + kTrainee + ")", Said(3690), Timer(12, "1.5")})));
}

// ---- The spell lesson and the final fight: the caster, its two reminders, the fight that starts
// over when the caster dies, and the win that ends the battle once.

// After a won first fight and the attack-move lesson (units 1 to 15).
const std::string kCaster = "Unit#16";

Lines FinalEnemies(const std::string& caster, int firstEnemy)
{
    const std::string a = "Unit#" + std::to_string(firstEnemy);
    const std::string b = "Unit#" + std::to_string(firstEnemy + 1);
    return {"UnitCreate(79, 1, " + a + ", WP_RAGE_BUGBEAR_SPAWN, false, true)",
            "UnitAttackUnit(" + a + ", " + caster + ", false)",
            "UnitSetGoldValue(" + a + ", 0)",
            "UnitCreate(81, 1, " + b + ", WP_RAGE_BUGBEAR_SPAWN, false, true)",
            "UnitAttackUnit(" + b + ", " + caster + ", false)",
            "UnitSetGoldValue(" + b + ", 0)",
            "RegisterAllUnitsDead(1)",
            "RegisterUnitKilled(" + caster + ")"};
}

Lines ClosingLines()
{
    return {Said(3765), Said(3770), Said(3775), Said(3780), Said(3785), Said(3790), Said(3795),
            "EndGame(true, -1)"};
}

TEST_F(PrimerOp2Lessons, SpellLessonStepsAndReminders)
{
    ToBugbear();
    Fire(BSE_UNIT_KILLED, m_Bugbear);
    EXPECT_THAT(RunTimer(12), ElementsAreArray(LinesLike({"GameCameraMoveToWaypoint(WP_RAGE_BARBARIAN_SPAWN)",
                                   "UnitCreate(143, 0, " + kCaster + ", WP_RAGE_BARBARIAN_SPAWN, false, true)",
                                   Said(3625), "RegisterUnitSelected(" + kCaster + ")", Timer(13, "10")})));
    m_Caster = b.FindPending(BSE_UNIT_SELECTED)->a[0];
    EXPECT_THAT(RunTimer(13), ElementsAreArray(LinesLike({Said(3625), Timer(13, "10")})));

    EXPECT_THAT(FireAndCalls(BSE_UNIT_SELECTED, m_Caster), ElementsAreArray(LinesLike({Said(3700), Said(3705), Said(3710), Said(3715), Said(3720),
                     "RegisterUnitAffectedBySpellType(" + kCaster + ", 24)", Timer(14, "10")})));
    EXPECT_TRUE(RunTimer(13).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 13u));
    EXPECT_THAT(RunTimer(14), ElementsAreArray(LinesLike({Said(3720), Timer(14, "10")})));

    EXPECT_THAT(FireAndCalls(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster), ElementsAreArray(LinesLike({Timer(15, "2")})));
    Lines t15 = {Said(3725), Said(3730), Said(3735), Said(3740), Said(3745),
                 "UnitSetSpellEnergyPercent(" + kCaster + ", 100)", Said(3750), Said(3755)};
    Append(t15, FinalEnemies(kCaster, 17));
    EXPECT_THAT(RunTimer(15), ElementsAreArray(LinesLike(t15)));
    // The cast reminder's pending report is silent and arms nothing.
    EXPECT_TRUE(RunTimer(14).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 14u));
}

TEST_F(PrimerOp2Lessons, FinalFightWonEndsTheMissionThreeSecondsLater)
{
    ToFinalFight();
    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), ElementsAreArray(LinesLike({Timer(17, "3")})));
    const double won = b.GameTime();
    const std::size_t at = RunUntilTimer(17);
    EXPECT_NEAR(b.JournalEntry(at).time, won + 3, 1e-6);
    EXPECT_THAT(CallsOfDelivery(at), ElementsAreArray(LinesLike(ClosingLines())));
    EXPECT_TRUE(b.Ended());
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_NO_EVENT);
    // Nothing that reaches the plug-in after the end is handled: the
    // opening and the lesson timers, the caster's death, the final fight won
    // again, the winning timer again.
    ExpectNoCallsOutsideHost(m, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 0, 0, 0xFFFFFFFFu},
        {"the fight's first lines", BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 0xFFFFFFFFu},
        {"the final fight", BSE_COUNTDOWN_TIMER_EXPIRED, 15, 0, 0xFFFFFFFFu},
        {"the caster's death", BSE_UNIT_KILLED, m_Caster},
        {"player 1 wiped out", BSE_ALL_UNITS_DEAD, 1},
        {"the win's timer", BSE_COUNTDOWN_TIMER_EXPIRED, 17, 0, 0xFFFFFFFFu},
    });
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

// Only players 0 and 1 are watched for being wiped out; the spider's
// player 3, or any other, changes neither fight (the host never reports
// them: nothing is armed for them).
std::vector<OutsideReport> OtherPlayersWipedOut()
{
    return {
        {"player 2", BSE_ALL_UNITS_DEAD, 2},
        {"player 3", BSE_ALL_UNITS_DEAD, 3},
        {"no player", BSE_ALL_UNITS_DEAD, 0xFFFFFFFFu},
    };
}

// Before timer 5 sends the enemies no side's wipe-out counts (nothing is
// armed for one yet: called outside the host).
TEST_F(PrimerOp2Lessons, NoWipeOutCountsBeforeTheFightBegins)
{
    RunUntilTimer(4);
    ExpectNoCallsOutsideHost(m, {{"player 0 wiped out", BSE_ALL_UNITS_DEAD, 0},
                                 {"player 1 wiped out", BSE_ALL_UNITS_DEAD, 1}});
}

TEST_F(PrimerOp2Lessons, OtherPlayersWipedOutDoNotEndTheFightLesson)
{
    ToFight();
    ExpectNoCallsOutsideHost(m, OtherPlayersWipedOut());
    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 1).at(0), Said(3560)) << "the fight lesson is still on";
}

TEST_F(PrimerOp2Lessons, OtherPlayersWipedOutDoNotWinTheFinalFight)
{
    ToFinalFight();
    ExpectNoCallsOutsideHost(m, OtherPlayersWipedOut());
    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), ElementsAreArray(LinesLike({Timer(17, "3")})));
}

TEST_F(PrimerOp2Lessons, CasterDeathRestartsTheFinalFight)
{
    ToFinalFight();
    EXPECT_THAT(FireAndCalls(BSE_UNIT_KILLED, m_Caster), ElementsAreArray(LinesLike({"UnitDelete(Unit#17)", "UnitDelete(Unit#18)", Timer(16, "3")})));
    // Removing the enemies may report player 1 without units: ignored while
    // the caster is dead.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 1).empty());

    const std::string caster2 = "Unit#19";
    Lines t16 = {Said(3760, 0), "UnitCreate(143, 0, " + caster2 + ", WP_RAGE_BARBARIAN_SPAWN, false, true)",
                 "GameCameraScrollToUnit(" + caster2 + ", 0)", Said(3755)};
    Append(t16, FinalEnemies(caster2, 20));
    EXPECT_THAT(RunTimer(16), ElementsAreArray(LinesLike(t16)));

    EXPECT_THAT(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), ElementsAreArray(LinesLike({Timer(17, "3")})));
    EXPECT_THAT(RunTimer(17), ElementsAreArray(LinesLike(ClosingLines())));
    EXPECT_EQ(b.EndGameCount(), 1);
}

// When the first final fight's registration for player 1 outlives the
// caster's death (nothing reported the enemies' removal), the restart adds
// a second one: one report satisfies both, and the battle ends once.
TEST_F(PrimerOp2Lessons, WinAfterARestartEndsTheBattleOnce)
{
    ToFinalFight();
    Fire(BSE_UNIT_KILLED, m_Caster);
    RunUntilTimer(16);
    EXPECT_EQ(PendingFor(BSE_ALL_UNITS_DEAD, 1), 2u);

    EXPECT_EQ(Fire(BSE_ALL_UNITS_DEAD, 1), 2u);
    for (int n = 0; n < 20 && b.RunNextTimer(); ++n) {
    }
    EXPECT_EQ(Count(Timer(17, "3")), 1u);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Won());
    EXPECT_TRUE(b.Anomalies().empty());
}

// After the fight lesson ended by two wipe-outs, its registration for
// player 1 is still pending when the final fight is won.
TEST_F(PrimerOp2Lessons, WinAfterTheFightLessonWasLostEndsTheBattleOnce)
{
    m_EndFightByWipeOuts = true;
    ToFinalFight();
    EXPECT_EQ(Fire(BSE_ALL_UNITS_DEAD, 1), 2u);
    for (int n = 0; n < 20 && b.RunNextTimer(); ++n) {
    }
    EXPECT_EQ(Count(Timer(17, "3")), 1u);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_NO_EVENT);
    EXPECT_TRUE(b.Anomalies().empty());
}

// The lessons that are chosen by the unit of their report (the trainee
// selected and given its attack-move order, the bugbear killed, the caster
// selected and killed): the same report for another unit the mission made
// (called outside the host, which reports only what was armed) changes
// nothing, and the lesson still goes on with its own unit's report.
TEST_F(PrimerOp2Lessons, EachLessonHearsOnlyItsOwnUnit)
{
    struct Row {
        const char* branch;
        std::vector<OutsideReport> others;
        int code;
        unsigned unit;
        std::string first; // the lesson's first call on its own unit
    };
    auto check = [&](const Row& r) {
        SCOPED_TRACE(r.branch);
        ExpectNoCallsOutsideHost(m, r.others);
        const Lines calls = FireAndCalls(r.code, r.unit);
        ASSERT_THAT(calls, Not(IsEmpty()));
        EXPECT_EQ(calls.front(), r.first);
    };
    ToSelectTrainee();
    const unsigned bugbear = m.IdOf(kBugbear), spider = m.IdOf(kSpider), trainee = m_Trainee;
    check({"the trainee selected",
           {{"the bugbear selected", BSE_UNIT_SELECTED, bugbear}, {"the spider selected", BSE_UNIT_SELECTED, spider}},
           BSE_UNIT_SELECTED, trainee, Said(3630)});
    Fire(BSE_ATTACK_MOVE_CURSOR_ACTIVE);
    check({"the trainee's attack-move order",
           {{"the spider's attack-move order", BSE_UNIT_HAS_ATTACK_MOVE_ORDER, spider},
            {"the bugbear's attack-move order", BSE_UNIT_HAS_ATTACK_MOVE_ORDER, bugbear}},
           BSE_UNIT_HAS_ATTACK_MOVE_ORDER, trainee, "UnitChangePlayer(" + kTrainee + ", 2)"});
    check({"the bugbear killed",
           {{"the spider killed", BSE_UNIT_KILLED, spider}, {"the trainee killed", BSE_UNIT_KILLED, trainee}},
           BSE_UNIT_KILLED, bugbear, Timer(11, "1.5")});
    RunUntilTimer(12);
    const unsigned caster = b.FindPending(BSE_UNIT_SELECTED)->a[0];
    check({"the caster selected",
           {{"the spider selected", BSE_UNIT_SELECTED, spider}, {"the bugbear selected", BSE_UNIT_SELECTED, bugbear}},
           BSE_UNIT_SELECTED, caster, Said(3700)});
    Fire(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, caster);
    RunUntilTimer(15);
    const unsigned enemyA = m.IdOf("Unit#17");
    check({"the caster killed",
           {{"final enemy A killed", BSE_UNIT_KILLED, enemyA}, {"the spider killed", BSE_UNIT_KILLED, spider}},
           BSE_UNIT_KILLED, caster, "UnitDelete(Unit#17)"});
}

} // namespace
} // namespace primer2
