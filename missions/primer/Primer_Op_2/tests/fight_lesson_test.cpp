// The fight lesson: the timed opening, the enemies' re-targeting, the
// second chance after the first wipe-out, and the two ways the fight ends.
#include "L_Vector.h"
#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

// Enemies 1 to 6 are the seventh to twelfth units created (after the six
// fighters of the opening).
std::string Enemy(int i)
{
    return "Unit#" + std::to_string(6 + i);
}

TEST_F(PrimerOp2, FightLessonTimersInOrder)
{
    RunTimer(0);
    EXPECT_EQ(RunTimer(3), (Lines{Line(3500, 0), Line(3505, 0), Line(3507, 0), Timer(4, "2")}));
    EXPECT_EQ(RunTimer(4), (Lines{"EnableShroud(false)", "DisableFogOfWar(false)", Timer(5, "2")}));

    const unsigned types[6] = {79, 79, 80, 80, 81, 81};
    Lines expected = {Line(3510, 0)};
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitCreate(" + std::to_string(types[i - 1]) + ", 1, " + Enemy(i) +
                           ", WP_6_BUGBEAR_SPAWN, false, true)");
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitMoveWaypoint(" + Enemy(i) + ", WP_6_BARBARIAN_SPAWN, true, false, false, false)");
    for (int i = 1; i <= 6; ++i)
        expected.push_back("UnitSetGoldValue(" + Enemy(i) + ", 0)");
    Append(expected, {"RegisterAllUnitsDead(0)", "RegisterAllUnitsDead(1)", Timer(6, "3"), Line(3515, 0)});
    EXPECT_EQ(RunTimer(5), expected);
}

// Every 3 s the enemies are sent to the player's first fighter, if there is
// one and it lives; the timer goes on either way.
TEST_F(PrimerOp2, RetargetFollowsTheFirstLivingFighter)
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
        const Lines calls = RunTimer(6);
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], Timer(6, "3"));
        EXPECT_EQ(calls[1], "UnitGetFirstUnitOfType(0, 143)");
        Lines moves;
        for (const std::string& s : calls)
            if (s.rfind("UnitMovePosition(", 0) == 0)
                moves.push_back(s);
        if (!c.moves) {
            EXPECT_TRUE(moves.empty());
            continue;
        }
        Lines expected;
        for (int i = 1; i <= 6; ++i)
            expected.push_back("UnitMovePosition(" + Enemy(i) + ", 0, (10, 20, 3), true, false, false, false)");
        EXPECT_EQ(moves, expected);
    }
}

TEST_F(PrimerOp2, FightWonEndsTheLessonAndStopsTheRetargeting)
{
    ToFight();
    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), (Lines{Line(3560), Line(3565), Line(3570), Line(3575),
                                                          Line(3580), Timer(7, "2")}));
    // The re-target timer reports once more, silently, and is not armed
    // again.
    const std::size_t over = m_Mark;
    RunUntilTimer(8);
    EXPECT_EQ(Count(TimerReport(6), over), 1);
    EXPECT_EQ(NoisyReports(TimerReport(6), over), 0);
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 6u));
    // The player's own wipe-out no longer counts.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 0).empty());
}

TEST_F(PrimerOp2, FirstWipeOutGivesASecondChanceAndTheSecondEndsTheFight)
{
    ToFight();
    Lines second = {Line(3540, 0)};
    for (int i = 13; i <= 18; ++i) {
        const std::string unit = "Unit#" + std::to_string(i);
        second.push_back("UnitCreate(143, 0, " + unit + ", WP_6_BARBARIAN_SPAWN, false, true)");
        second.push_back("UnitBattleGearRemoveBattleGear(" + unit + ", 10)");
    }
    Append(second, {"RegisterAllUnitsDead(0)", "GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 2)", Line(3545)});
    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 0), second);

    Lines end = {"GameCameraMoveToClosestLivingUnit(1, 2)", Line(3550, 0)};
    for (int i = 1; i <= 6; ++i)
        end.push_back("UnitKillCritical(" + Enemy(i) + ")");
    end.push_back(Line(3555));
    Append(end, FightLessonClose());
    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 0), end);
    const std::size_t over = m_Mark;

    // The enemies killed by script: their side's report changes nothing,
    // the re-target timer stops and the attack-move lesson follows.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 1).empty());
    EXPECT_EQ(RunTimer(7).at(0), Line(3585));
    RunUntilTimer(8);
    EXPECT_EQ(Count(TimerReport(6), over), 1);
    EXPECT_EQ(NoisyReports(TimerReport(6), over), 0);
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 6u));
}

} // namespace
} // namespace primer2
