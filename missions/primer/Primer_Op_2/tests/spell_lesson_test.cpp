// The spell lesson and the final fight: the caster, its two reminders, the
// fight that starts over when the caster dies, and the win that ends the
// battle once.
#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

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
    return {Line(3765), Line(3770), Line(3775), Line(3780), Line(3785), Line(3790), Line(3795),
            "EndGame(true, -1)"};
}

TEST_F(PrimerOp2, SpellLessonStepsAndReminders)
{
    ToBugbear();
    Fire(BSE_UNIT_KILLED, m_Bugbear);
    EXPECT_EQ(RunTimer(12), (Lines{"GameCameraMoveToWaypoint(WP_RAGE_BARBARIAN_SPAWN)",
                                   "UnitCreate(143, 0, " + kCaster + ", WP_RAGE_BARBARIAN_SPAWN, false, true)",
                                   Line(3625), "RegisterUnitSelected(" + kCaster + ")", Timer(13, "10")}));
    m_Caster = b.FindPending(BSE_UNIT_SELECTED)->a[0];
    EXPECT_EQ(RunTimer(13), (Lines{Line(3625), Timer(13, "10")}));

    EXPECT_EQ(FireAndCalls(BSE_UNIT_SELECTED, m_Caster),
              (Lines{Line(3700), Line(3705), Line(3710), Line(3715), Line(3720),
                     "RegisterUnitAffectedBySpellType(" + kCaster + ", 24)", Timer(14, "10")}));
    EXPECT_TRUE(RunTimer(13).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 13u));
    EXPECT_EQ(RunTimer(14), (Lines{Line(3720), Timer(14, "10")}));

    EXPECT_EQ(FireAndCalls(BSE_UNIT_AFFECTED_BY_SPELL_TYPE, m_Caster), (Lines{Timer(15, "2")}));
    Lines t15 = {Line(3725), Line(3730), Line(3735), Line(3740), Line(3745),
                 "UnitSetSpellEnergyPercent(" + kCaster + ", 100)", Line(3750), Line(3755)};
    Append(t15, FinalEnemies(kCaster, 17));
    EXPECT_EQ(RunTimer(15), t15);
    // The cast reminder's pending report is silent and arms nothing.
    EXPECT_TRUE(RunTimer(14).empty());
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 14u));
}

TEST_F(PrimerOp2, FinalFightWonEndsTheMissionThreeSecondsLater)
{
    ToFinalFight();
    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), (Lines{Timer(17, "3")}));
    const double won = b.GameTime();
    const std::size_t at = RunUntilTimer(17);
    EXPECT_NEAR(b.JournalEntry(at).time, won + 3, 1e-6);
    EXPECT_EQ(CallsOfDelivery(at), ClosingLines());
    EXPECT_TRUE(b.Ended());
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_NO_EVENT);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(PrimerOp2, CasterDeathRestartsTheFinalFight)
{
    ToFinalFight();
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, m_Caster),
              (Lines{"UnitDelete(Unit#17)", "UnitDelete(Unit#18)", Timer(16, "3")}));
    // Removing the enemies may report player 1 without units: ignored while
    // the caster is dead.
    EXPECT_TRUE(FireAndCalls(BSE_ALL_UNITS_DEAD, 1).empty());

    const std::string caster2 = "Unit#19";
    Lines t16 = {Line(3760, 0), "UnitCreate(143, 0, " + caster2 + ", WP_RAGE_BARBARIAN_SPAWN, false, true)",
                 "GameCameraScrollToUnit(" + caster2 + ", 0)", Line(3755)};
    Append(t16, FinalEnemies(caster2, 20));
    EXPECT_EQ(RunTimer(16), t16);

    EXPECT_EQ(FireAndCalls(BSE_ALL_UNITS_DEAD, 1), (Lines{Timer(17, "3")}));
    EXPECT_EQ(RunTimer(17), ClosingLines());
    EXPECT_EQ(b.EndGameCount(), 1);
}

// When the first final fight's registration for player 1 outlives the
// caster's death (nothing reported the enemies' removal), the restart adds
// a second one: one report satisfies both, and the battle ends once.
TEST_F(PrimerOp2, WinAfterARestartEndsTheBattleOnce)
{
    ToFinalFight();
    Fire(BSE_UNIT_KILLED, m_Caster);
    RunUntilTimer(16);
    EXPECT_EQ(PendingFor(BSE_ALL_UNITS_DEAD, 1), 2u);

    EXPECT_EQ(Fire(BSE_ALL_UNITS_DEAD, 1), 2u);
    for (int n = 0; n < 20 && b.RunNextTimer(); ++n) {
    }
    EXPECT_EQ(Count(Timer(17, "3")), 1);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Won());
    EXPECT_TRUE(b.Anomalies().empty());
}

// After the fight lesson ended by two wipe-outs, its registration for
// player 1 is still pending when the final fight is won.
TEST_F(PrimerOp2, WinAfterTheFightLessonWasLostEndsTheBattleOnce)
{
    m_EndFightByWipeOuts = true;
    ToFinalFight();
    EXPECT_EQ(Fire(BSE_ALL_UNITS_DEAD, 1), 2u);
    for (int n = 0; n < 20 && b.RunNextTimer(); ++n) {
    }
    EXPECT_EQ(Count(Timer(17, "3")), 1);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), BSE_NO_EVENT);
    EXPECT_TRUE(b.Anomalies().empty());
}

} // namespace
} // namespace primer2
