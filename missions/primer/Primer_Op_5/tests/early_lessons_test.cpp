// The opening, the underworld lesson and the trap-and-rest lesson.
#include "Primer5Fixture.h"

namespace p5 {
namespace {

TEST_F(Primer5, OpeningPlacesTheHeroWithItsSquadThenClearsFogAndShroud)
{
    b.Setup();
    // The host answers the soldier-type query with 150, which is why the squad soldier below is
    // created as type 150 and joins Unit#1's squad.
    b.Answer("UnitGetSoldierType", vhost::Value::U(150));
    RunTimer(0);
    RunTimer(3);
    RunTimer(4);
    // Each Handled compares the exact, ordered calls made for one timer report, including the next
    // timer it arms and that timer's delay.
    EXPECT_EQ(Handled(TimerReport(0)),
              (Lines{"UnitCreate(143, 0, Unit#1, WP_TRANSITION_BARBARIAN_SPAWN, false, true)",
                     "UnitSetLevel(Unit#1, 2)",
                     "UnitSetCanRegenerateHealth(Unit#1, false)",
                     "UnitGetSoldierType(Unit#1)",
                     "UnitCreate(150, 0, Unit#2, WP_TRANSITION_BARBARIAN_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#2, false)",
                     "UnitAddToSquad(Unit#2, Unit#1)",
                     "GameCameraScrollToUnit(Unit#1, 0.1)",
                     "FadeGameConsoleIn(2.5)",
                     "FadeScreen(0, 0, 0, 0, 2.5)",
                     Timer(3, "2")}));
    // Timer 3 speaks four lines and then arms timer 4 for 1 s.
    EXPECT_EQ(Handled(TimerReport(3)), Cat({Says({6000, 6005, 6010, 3507}), {Timer(4, "1")}}));
    EXPECT_EQ(Handled(TimerReport(4)), (Lines{"DisableFogOfWar(false)", "EnableShroud(false)", Timer(5, "1")}));
}

TEST_F(Primer5, UnderworldLessonGoesDownThroughTheJumpLinkAndBackUp)
{
    PlayOpening();
    EXPECT_EQ(Handled(TimerReport(5)),
              (Lines{Line(6295), "SetTerrainLayerToAboveGround()",
                     "GameCameraMoveToWaypoint(WP_TRANSITION_BARBARIAN_SPAWN)",
                     "RegisterLocalPlayerFirstEnterUnderworld()", "ObjectConnectJumpLinks(JUMPLINK_1, JUMPLINK_2)",
                     Timer(6, "0")}));

    // The mark makes Handled search only after this point, so the report found is the one this
    // step causes.
    std::size_t mark = Mark();
    Fire(107);
    EXPECT_EQ(Handled("Event(BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD, 0, 0, 0)", mark), (Lines{Timer(7, "1"), "GameCameraScrollToUnit(Unit#1, 0)"}));
    RunTimer(7);
    EXPECT_EQ(Handled(TimerReport(7), mark),
              (Lines{"SetTerrainLayerToBelowGround()", "GameCameraScrollToWayPoint(WP_TRANSITION_CAMERA, 1)",
                     Line(6305), Line(6310), Timer(9, "0"), "RegisterPlayerNearWaypoint(0, WP_TRANSITION_TOP, 20)"}));

    mark = Mark();
    // The arguments match the registration: player 0, the top waypoint's ID and a range of 20.
    Fire(34, 0, b.Id("WP_TRANSITION_TOP"), 20);
    EXPECT_EQ(Handled("Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_TRANSITION_TOP, 20)", mark),
              (Lines{Timer(8, "1"), "GameCameraScrollToUnit(Unit#1, 0)"}));
    RunTimer(8);
    EXPECT_EQ(Handled(TimerReport(8), mark),
              (Lines{"SetTerrainLayerToAboveGround()", "GameCameraScrollToWayPoint(WP_TRANSITION_TOP, 1)", Line(6320),
                     Timer(10, "2")}));
}

TEST_F(Primer5, TrapLessonSwapsTheHeroForThreeRestUnitsAndWaitsForTheTrap)
{
    PlayOpening();
    PlayUnderworld();
    // Taken before timer 10 so that both timer reports and the trap report are found after it.
    const std::size_t mark = Mark();
    RunTimer(10);
    RunTimer(11);
    EXPECT_EQ(Handled(TimerReport(10), mark), (Lines{Line(6325), "SetRoadblockPassability(1, true)", Timer(11, "2")}));
    // The hero and its soldier go whatever their state; rest unit 3 comes first.
    EXPECT_EQ(Handled(TimerReport(11), mark),
              (Lines{"UnitDelete(Unit#1)", "UnitDelete(Unit#2)", "RegisterTrapActivation(Spike 2402)",
                     "UnitCreate(148, 0, Unit#3, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#3, false)",
                     "UnitCreate(143, 0, Unit#4, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#4, false)",
                     "UnitCreate(143, 0, Unit#5, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#5, false)", "SetTerrainLayerToBelowGround()",
                     "GameCameraMoveToWaypoint(WP_TRAP_AND_REST_START_SPAWN)", Line(6330)}));
    // The trap going off only arms timer 12 for 2 s; the rest step starts when that timer reports.
    Fire(126, b.Id("Spike 2402"));
    EXPECT_EQ(Handled("Event(BSE_TRAP_ACTIVATION, Spike 2402, 0, 0)", mark), Lines{Timer(12, "2")});
}

// Rest units 1, 2 and 3 are Unit#4, Unit#5 and Unit#3 (rest unit 3 is made
// first). The host answers their health by name.
struct RestCase {
    // The order is rest units 1, 2, 3, which is Unit#4, Unit#5, Unit#3.
    unsigned health[3]; // rest units 1, 2, 3
    // Compared in the expected call text, for example "RegisterUnitInAnimationState(Unit#5, 4,
    // -1)".
    const char* asked;  // the unit asked to rest; "" when nobody is wounded
};

class Primer5Rest : public Primer5, public ::testing::WithParamInterface<RestCase> {
protected:
    // Makes UnitGetHealth answer by the queried unit's name. Any unit not in the table reads 0.
    void AnswerHealth(const unsigned (&health)[3])
    {
        const std::string names[3] = {"Unit#4", "Unit#5", "Unit#3"};
        b.SetBehaviour("UnitGetHealth", [this, names, health](vhost::Call& c) {
            const std::string name = b.NameOf(c.U(0));
            for (int k = 0; k < 3; ++k)
                if (name == names[k])
                    return vhost::Value::U(health[k]);
            return vhost::Value::U(0);
        });
    }
};

// What rested brings: the thief, sent to the trap and awaiting its order.
const Lines kThiefComes = Cat({Says({6365, 6370, 6375}),
                                {"UnitCreate(147, 0, Unit#6, WP_TRAPS_AND_REST_ROGUE_SPAWN, false, true)",
                                 "UnitSetCanRegenerateHealth(Unit#6, false)", "UnitSetInvincible(Unit#6, true)",
                                 "UnitMoveWaypoint(Unit#6, WP_TRAPS_AND_REST_ROGUE_DEST, true, false, false, true)",
                                 "RegisterUnitKilled(Unit#6)"},
                                Says({6380, 6385, 6390}),
                                {"SetRoadblockPassability(1, true)", Timer(14, "0"),
                                 "RegisterUnitHasOrderType(Unit#6, 29)"}});

TEST_P(Primer5Rest, AfterTheTrapTheFirstWoundedRestUnitIsAskedToRest)
{
    const RestCase& c = GetParam();
    AnswerHealth(c.health);
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();

    // Health reads are dropped here because only the choice is checked;
    // AllThreeHealthsAreReadBeforeTheChoice checks the reads.
    Lines handled;
    for (const std::string& line : Handled(TimerReport(12)))
        if (line.rfind("UnitGetHealth(", 0) != 0)
            handled.push_back(line);
    const Lines lines = Cat({{"SetRoadblockPassability(1, false)"}, Says({6335, 6340, 6345, 6350, 6355})});
    // An empty asked string marks the case with nobody wounded.
    if (*c.asked) {
        EXPECT_EQ(handled, Cat({lines, {"RegisterUnitInAnimationState(" + std::string(c.asked) + ", 4, -1)",
                                          Timer(13, "0")}}));
        // Resting completes the step.
        const std::size_t mark = Mark();
        // The report is fired on the unit that the animation-state trigger was armed on, with
        // kNone standing for the registration's -1.
        Fire(167, ArmedOn(167), 0, kNone);
        EXPECT_EQ(Handled("Event(BSE_UNIT_IN_ANIMATION_STATE, " + std::string(c.asked) + ", 0, -1)", mark), kThiefComes);
    } else {
        // Nobody to rest: the step completes at once, with no reminder.
        EXPECT_EQ(handled, Cat({lines, kThiefComes}));
        // With nobody wounded, no animation-state trigger is armed.
        EXPECT_FALSE(b.FindPending(167));
        b.Advance(120);
        EXPECT_EQ(CountPrefix(b.Calls(), Line(6360)), 0u);
    }
}

// The three healths are read, rest units 1, 2 and 3 in this order, after
// the trap's lines and before the choice, whichever unit turns out wounded.
TEST_P(Primer5Rest, AllThreeHealthsAreReadBeforeTheChoice)
{
    const RestCase& c = GetParam();
    AnswerHealth(c.health);
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();

    const Lines handled = Handled(TimerReport(12));
    const Lines reads = {"UnitGetHealth(Unit#4)", "UnitGetHealth(Unit#5)", "UnitGetHealth(Unit#3)"};
    const Lines lead = Cat({{"SetRoadblockPassability(1, false)"}, Says({6335, 6340, 6345, 6350, 6355}), reads});
    // Requires at least one line after the lead, so handled[lead.size()] below is in range.
    ASSERT_GE(handled.size(), lead.size() + 1);
    EXPECT_EQ(Lines(handled.begin(), handled.begin() + static_cast<std::ptrdiff_t>(lead.size())), lead);
    const std::string next = handled[lead.size()];
    if (*c.asked)
        EXPECT_EQ(next, "RegisterUnitInAnimationState(" + std::string(c.asked) + ", 4, -1)");
    else
        EXPECT_EQ(next, Line(6365)) << "nobody wounded: the rest step completes at once";
}

// Case {40,100,100} asks Unit#4. Case {100,99,10} asks Unit#5 even though Unit#3 is worse, because
// the first wounded unit in the order 1, 2, 3 wins. Case {100,100,0} asks Unit#3, and all 100 asks
// nobody.
INSTANTIATE_TEST_SUITE_P(Health, Primer5Rest,
                         ::testing::Values(RestCase{{40, 100, 100}, "Unit#4"}, RestCase{{100, 99, 10}, "Unit#5"},
                                           RestCase{{100, 100, 0}, "Unit#3"}, RestCase{{100, 100, 100}, ""}));

TEST_F(Primer5, DisarmOrderHandsTheThiefOverAndTheDisarmGivesItBack)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    const std::size_t mark = Mark();
    Fire(88, ArmedOn(88), 29);
    // The disarm order moves the thief to player 2, drops its invincibility, starts the disarm at
    // the fixed trap point below ground and arms timer 15 for 2 s.
    EXPECT_EQ(Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#6, 29, 0)", mark),
              Cat({{"UnitChangePlayer(Unit#6, 2)", "UnitSetInvincible(Unit#6, false)",
                     "UnitDisarmTrapAtLocation(Unit#6, (76.9, 130.9, -29.6), 1, true, true)",
                     "RegisterTrapDisarmed(Spike 2402)"},
                    Says({6400, 6405}),
                    {Timer(15, "2")}}));
    Fire(128, b.Id("Spike 2402"));
    EXPECT_EQ(Handled("Event(BSE_TRAP_DISARMED, Spike 2402, 0, 0)", mark), Lines{"UnitChangePlayer(Unit#6, 0)"});

    // Killed once the trap is disarmed, the thief is not replaced.
    const std::size_t later = Mark();
    // By now g_TrapDisarmed is true, so ThiefKilled returns before doing anything and no call is
    // recorded.
    Fire(7, ArmedOn(7));
    EXPECT_EQ(b.Calls(later), Lines{});
}

// The thief that comes in place of a lost one.
Lines ThiefReplaced(const std::string& thief)
{
    return {Line(3760),
            "UnitCreate(147, 0, " + thief + ", WP_TRAPS_AND_REST_ROGUE_SPAWN, false, true)",
            "UnitSetInvincible(" + thief + ", true)",
            "UnitMoveWaypoint(" + thief + ", WP_TRAPS_AND_REST_ROGUE_DEST, true, false, false, true)",
            "UnitSetCanRegenerateHealth(" + thief + ", false)",
            Timer(14, "0"),
            "RegisterUnitHasOrderType(" + thief + ", 29)",
            "RegisterUnitKilled(" + thief + ")"};
}

TEST_F(Primer5, ThiefLostBeforeItsOrderIsReplacedAndTheNewOneIsPrompted)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    const std::size_t mark = Mark();
    // The trap lesson has begun and the trap is not yet disarmed, so the lost thief is replaced by
    // a new one, Unit#7.
    Fire(7, ArmedOn(7));
    EXPECT_EQ(Handled("Event(BSE_UNIT_KILLED, Unit#6, 0, 0)", mark), ThiefReplaced("Unit#7"));
    // The new thief, alive and not yet ordered, hears the disarm prompt.
    b.Advance(1);
    EXPECT_GE(CountPrefix(b.Calls(mark), Line(6395)), 1u);

    // The lost thief's order trigger is still armed, but only the new
    // thief's order counts.
    Fire(88, ArmedOn(88), 29);
    // ArmedOn finds the first pending registration, which is the lost Unit#6's.
    EXPECT_EQ(Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#6, 29, 0)", mark), Lines{});
    // LatestArmedOn picks the registration with the highest sequence number, which is Unit#7's.
    Fire(88, LatestArmedOn(88), 29);
    const Lines disarm = Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#7, 29, 0)", mark);
    ASSERT_FALSE(disarm.empty());
    EXPECT_EQ(disarm[0], "UnitChangePlayer(Unit#7, 2)");
}

TEST_F(Primer5, ThiefLostAfterItsOrderRunsTheDisarmAgainButThePlaceOfPowerLessonOnce)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    // This order sets g_DisarmStarted, so every later order sees firstOrder false.
    Fire(88, ArmedOn(88), 29);
    // Killed while disarming, before the trap is disarmed.
    std::size_t mark = Mark();
    Fire(7, ArmedOn(7));
    EXPECT_EQ(Handled("Event(BSE_UNIT_KILLED, Unit#6, 0, 0)", mark), ThiefReplaced("Unit#7"));

    // The disarm has begun, so the new thief gets no prompt.
    RunTimer(14);
    // The reminder's done condition already holds because g_DisarmStarted is set, so the timer
    // speaks nothing.
    EXPECT_EQ(Handled(TimerReport(14), mark), Lines{});

    // Its own order runs the disarm step again.
    mark = Mark();
    Fire(88, ArmedOn(88), 29);
    const Lines again = Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#7, 29, 0)", mark);
    EXPECT_EQ(Lines(again.begin(), again.begin() + 4),
              (Lines{"UnitChangePlayer(Unit#7, 2)", "UnitSetInvincible(Unit#7, false)",
                     "UnitDisarmTrapAtLocation(Unit#7, (76.9, 130.9, -29.6), 1, true, true)",
                     "RegisterTrapDisarmed(Spike 2402)"}));
    // Timer 15 was armed only by the first order, so the second order must not arm it again.
    EXPECT_EQ(CountPrefix(again, "RegisterCountdownGameTimer(15,"), 0u) << "the next lesson is already on its way";

    // The place-of-power lesson begins once: three bugbears, one trigger.
    b.Advance(10);
    const Lines calls = b.Calls();
    EXPECT_EQ(CountPrefix(calls, "UnitCreate(79, 1, "), 1u);
    EXPECT_EQ(CountPrefix(calls, "UnitCreate(80, 1, "), 1u);
    EXPECT_EQ(CountPrefix(calls, "RegisterPlayerGainedPlaceOfPowerAtObject("), 1u);
    EXPECT_EQ(CountPrefix(calls, "RegisterAllUnitsDead("), 1u);
}

} // namespace
} // namespace p5
