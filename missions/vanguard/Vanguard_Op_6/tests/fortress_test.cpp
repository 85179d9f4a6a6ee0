// Vanguard_Op_6's compound: the turrets, the generator, the fortress, the
// three conditions of the victory in every order, and a battle that ends once.
#include "Story.h"

#include "BattleScriptInterface.h"
#include "vhost/Plugin.h"

using namespace v6;

namespace {

// The four steps a victory order is built from. ContextAction and Item36 serve as alternatives in
// the table below.
enum class Step { Generator, Fortress, ContextAction, Item36 };

const char* StepName(Step s)
{
    switch (s) {
    case Step::Generator:
        return "Generator";
    case Step::Fortress:
        return "Fortress";
    case Step::ContextAction:
        return "ContextAction";
    case Step::Item36:
        return "Item36";
    }
    // Unreachable for any enumerator; it only keeps every path returning.
    return "?";
}

void Do(Mission& m, Step s)
{
    switch (s) {
    case Step::Generator:
        m.DestroyGenerator();
        break;
    case Step::Fortress:
        m.FortressFalls();
        break;
    case Step::ContextAction:
        m.ContextAction();
        break;
    case Step::Item36:
        m.PickUpItem36();
        break;
    }
}

struct VictoryOrder {
    std::vector<Step> steps;
    int cause;
};

// Lets the test framework print a parameter as its step names.
void PrintTo(const VictoryOrder& o, std::ostream* os)
{
    for (Step s : o.steps)
        *os << StepName(s) << ' ';
}

class VanguardOp6VictoryOrder : public testing::TestWithParam<VictoryOrder> {};

} // namespace

// Setup for every order: the turrets fall, and the second leader is met and killed, which arms the
// context action. No step before the last may end the battle; the last must win with its own
// report as the cause, and EndGame runs exactly once.
TEST_P(VanguardOp6VictoryOrder, TheReportThatCompletesTheLastConditionIsTheCause)
{
    Mission m;
    m.Start();
    m.DestroyTurrets();
    m.Near("WP_UMBRASCARRED_TRIGGER", 12);
    m.KillSaved("SecondLeaderUnit"); // the context action is armed from here on
    const std::vector<Step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FALSE(m.b.Ended()) << "before step " << i;
        Do(m, steps[i]);
    }
    ASSERT_TRUE(m.b.Ended());
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.Cause(), GetParam().cause);
    EXPECT_EQ(m.b.EndGameCount(), 1);
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    AllOrders, VanguardOp6VictoryOrder,
    testing::Values(VictoryOrder{{Step::Generator, Step::Fortress, Step::ContextAction}, 144},
                    VictoryOrder{{Step::Generator, Step::ContextAction, Step::Fortress}, 24},
                    VictoryOrder{{Step::Fortress, Step::ContextAction, Step::Generator}, 55},
                    VictoryOrder{{Step::ContextAction, Step::Fortress, Step::Generator}, 55},
                    VictoryOrder{{Step::Fortress, Step::Generator, Step::Item36}, 121},
                    VictoryOrder{{Step::Item36, Step::Generator, Step::Fortress}, 24},
                    VictoryOrder{{Step::Fortress, Step::Item36, Step::Generator}, 55}),
    [](const testing::TestParamInfo<VictoryOrder>& info) {
        // Names each case by its steps run together, e.g. GeneratorFortressContextAction.
        std::string name;
        for (Step s : info.param.steps)
            name += StepName(s);
        return name;
    });

TEST(VanguardOp6Fortress, TheEightyPercentReportChangesNothing)
{
    Mission m;
    m.Start();
    const Bytes before = m.SaveBlock();
    // The 80 percent report makes no calls, and the whole save block stays byte for byte the same.
    EXPECT_THAT(m.FireAndCalls(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("DUSKBORN_FORT"), 80), testing::IsEmpty());
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(VanguardOp6Fortress, TheFortressFallingLeavesTheVictoryObjectInItsPlace)
{
    Mission m;
    m.Start();
    // The cannon cinematic, once the generator falls, starts the fortress's
    // two sounds that its fall stops.
    m.DestroyTurrets();
    m.DestroyGenerator();
    const std::string first = m.SavedName("FortressSound1");
    const std::string second = m.SavedName("FortressSound2");
    ASSERT_NE(first, second);
    const Calls calls = m.FortressFalls();
    // The fall's exact calls in order. Both fortress sounds stop, which is why the two names must
    // differ.
    EXPECT_THAT(calls, testing::ElementsAre("BuildingUnsetOverrideAnimation(DUSKBORN_FORT)",
                                            "MissionObjectiveMarkAsComplete(69, true)",
                                            "SoundStopSound(" + first + ", 6)", "SoundStopSound(" + second + ", 6)",
                                            "BuildingDeleteBuilding(DUSKBORN_FORT)",
                                            "ObjectCreateObjectAtPosition(203, 0, 0, 122.67, 204.32, -0.34, -11.14)"));
    // The first object the host creates is named Object#1. The battle goes on because the third
    // condition is still missing.
    EXPECT_EQ(m.SavedName("VictoryObject"), "Object#1");
    EXPECT_EQ(m.Saved("FortDestroyed"), 1u);
    EXPECT_FALSE(m.b.Ended());
}

// In the closing, the seer's line 1425 earns its extra animation and real
// wait only when it lasts more than 2400 ms; the army's line 1505 is padded
// to 8 s by a game-time wait only while it lasts less than 8000 ms.
TEST(VanguardOp6Fortress, TheClosingsTwoTimedLinesActOnlyPastTheirBounds)
{
    struct Case {
        std::uint32_t seer, army;
    };
    // Each case straddles both bounds: seer at 2400 with the army just under 8000, then seer just
    // over with the army at 8000.
    for (const Case c : {Case{2400u, 7999u}, Case{2401u, 8000u}}) {
        SCOPED_TRACE(std::to_string(c.seer) + " " + std::to_string(c.army));
        Mission m;
        m.Start();
        m.b.AnswerFor("DialoguePlayLine", {Value::U(11), Value::U(1425)}, Value::U(c.seer));
        m.b.AnswerFor("DialoguePlayLine", {Value::U(20), Value::U(1505)}, Value::U(c.army));
        m.DestroyTurrets();
        m.FortressFalls();
        m.PickUpItem36();
        const Calls closing = m.DestroyGenerator();
        ASSERT_TRUE(m.b.Won());
        const std::size_t at = vtest::FindMatching(closing, "DialoguePlayLine(11, 1425, *");
        ASSERT_LT(at + 2, closing.size());
        // The fixed 2.4 s wait follows the seer's line in both cases; only the line after it
        // depends on the length.
        EXPECT_EQ(closing[at + 1], "WaitSystemTime(2.4, false, 0)");
        if (c.seer > 2400) {
            EXPECT_TRUE(vtest::LineMatches(closing[at + 2], "UnitPlayAnimationOnce(*, 76, 5)")) << closing[at + 2];
        } else {
            EXPECT_THAT(closing, NoLine("UnitPlayAnimationOnce(*, 76, 5)"));
        }
        const std::size_t army = vtest::FindMatching(closing, "DialoguePlayLine(20, 1505, *");
        ASSERT_LT(army + 1, closing.size());
        if (c.army < 8000) {
            EXPECT_EQ(closing[army + 1], "WaitGameTime(0.001)");
        } else {
            EXPECT_EQ(closing[army + 1], "CameraMoveToCamWaypoint(\"CWP_END_AMATHOR_CLOSE_UP\", 0, true, true)");
        }
    }
}

// Item 36 before the generator falls marks goal 175 and sets ThirdGoalDone without ending the
// battle; the generator then wins with cause 55.
TEST(VanguardOp6Fortress, ItemThirtySixWithTheGeneratorStandingMarksTheGoalAndTheGeneratorThenWins)
{
    Mission m;
    m.Start();
    m.DestroyTurrets();
    m.FortressFalls();
    const Calls calls = m.PickUpItem36();
    EXPECT_THAT(calls, HasLine("MissionObjectiveMarkAsComplete(175, true)"));
    EXPECT_FALSE(m.b.Ended());
    EXPECT_EQ(m.Saved("ThirdGoalDone"), 1u);
    m.DestroyGenerator();
    EXPECT_TRUE(m.b.Won());
    EXPECT_EQ(m.b.Cause(), 55);
}

TEST(VanguardOp6Fortress, TheWinEndsTheBattleOnceThoughTheClosingCinematicLeavesThePlayerWithoutUnits)
{
    // The game answers the cinematic's clearing of the field with the
    // defeat report the start of play armed.
    Mission m;
    m.Start();
    m.DestroyTurrets();
    m.DestroyGenerator();
    m.FortressFalls();
    m.Near("WP_UMBRASCARRED_TRIGGER", 12);
    m.KillSaved("SecondLeaderUnit");
    vhost::Battle& b = m.b;
    // Every DeleteAllUnits call now fires player 0's defeat report in the middle of the closing
    // cinematic.
    b.SetBehaviour("DeleteAllUnits", [&b](vhost::Call&) {
        b.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0, 0, 0);
        return vhost::Value();
    });
    const std::size_t mark = m.Mark();
    m.ContextAction();
    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), 144);
    EXPECT_EQ(b.EndGameCount(), 1);
    // One EndGame and one fade-out after the mark show that the late defeat neither ends the
    // battle again nor restarts the ending.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "EndGame(*"), 1u);
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "CinematicFadeOutBeforeCinematic(*"), 1u);
}

TEST(VanguardOp6Fortress, ReportsAfterTheWinReplayNeitherTheEndingNorEndGame)
{
    // The plug-in is called directly here: the replacement host delivers no
    // report after the end, the game might.
    Mission m;
    m.Start();
    m.DestroyTurrets();
    m.DestroyGenerator();
    m.FortressFalls();
    m.PickUpItem36();
    ASSERT_TRUE(m.b.Won());
    // Each report after the win, including timer 1 and the defeat, makes no call at all.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, m.Id("SEAL_OBJECT")), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_BUILDING_HEALTH_BELOW_PERCENTAGE, m.Id("DUSKBORN_FORT"), 1), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 36, kNone), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_COUNTDOWN_TIMER_EXPIRED, 1, 0, kNone), testing::IsEmpty());
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

TEST(VanguardOp6Fortress, ATurretKilledWhileStunnedEndsItsBeamCountsAndStillRecovers)
{
    Mission m;
    m.Start();
    const std::uint32_t turret = m.Id("DUSKBORN_TURRET_1");
    // Spell 291 stuns the turret: animation 19, no attacks, and timer 21 set for 30 with the
    // turret as its user value.
    EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_BUILDING, turret, 291),
                testing::ElementsAreArray(vtest::LinesLike({"BuildingPlayAnimation(DUSKBORN_TURRET_1, 19, 0, false, false)",
                                                            "BuildingSetCanAttackOverride(DUSKBORN_TURRET_1, false)",
                                                            "RegisterCountdownGameTimer(21, 30, DUSKBORN_TURRET_1)"})));
    // Killed while stunned, the turret only kills its beam effect, and the count still rises.
    EXPECT_THAT(m.FireAndCalls(BSE_BUILDING_KILLED, turret),
                testing::ElementsAre("EffectKillEffect(Effect#1)"));
    EXPECT_EQ(m.Saved("TurretsDestroyed"), 1u);
    // The pending timer then plays animation 30 and restores attacks on the dead turret.
    EXPECT_THAT(m.TimerCalls(21),
                testing::ElementsAreArray(vtest::LinesLike({"BuildingPlayAnimation(DUSKBORN_TURRET_1, 30, 0, false, false)",
                                                            "BuildingSetCanAttackOverride(DUSKBORN_TURRET_1, true)"})));
}

TEST(VanguardOp6Fortress, TheThirdTurretReplacesTheGeneratorOnce)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.DestroyTurrets();
    const Calls calls = m.CallsSince(mark);
    // All three beams end before the generator is replaced, with type 449, and the replacement's
    // destruction is armed.
    EXPECT_THAT(calls, ContainsInOrder({"EffectKillEffect(Effect#1)", "EffectKillEffect(Effect#2)",
                                        "EffectKillEffect(Effect#3)",
                                        "ObjectReplaceObject(DUSKBORN_GENERATOR, 449, 1, true)",
                                        "RegisterObjectDestroyed(Replacement#1)"}));
    EXPECT_EQ(CountMatching(calls, "ObjectReplaceObject(*"), 1u);
    EXPECT_EQ(m.SavedName("GeneratorObject"), "Replacement#1");
    // The original generator's report, still armed from the start, no longer counts.
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("DUSKBORN_GENERATOR")), testing::IsEmpty());
    EXPECT_EQ(m.Saved("ShieldDown"), 0u);
}

TEST(VanguardOp6Fortress, TheDefeatEndsTheBattleLost)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    EXPECT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
    // A defeat carries cause -1.
    EXPECT_EQ(m.b.Cause(), -1);
    // Nothing after it acts (the plug-in called directly: the host delivers
    // nothing after the end).
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0), testing::IsEmpty());
    EXPECT_THAT(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_EFREETI_TRIGGER"), 6), testing::IsEmpty());
    EXPECT_EQ(m.b.EndGameCount(), 1);
}

// The defeat report ends the battle whichever player it names; the mission
// arms it for player 0 only, so the plug-in is called directly for another.
TEST(VanguardOp6Fortress, TheDefeatReportForAnotherPlayerEndsTheBattleToo)
{
    Mission m;
    m.Start();
    // The report for player 3 ends the battle lost at once, the same as for player 0.
    EXPECT_THAT(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 3),
                testing::ElementsAre("EndGame(false, -1)"));
    EXPECT_TRUE(m.b.Ended());
    EXPECT_FALSE(m.b.Won());
}
