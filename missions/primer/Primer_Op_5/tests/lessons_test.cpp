// The opening, the underworld lesson and the trap-and-rest lesson.
#include "BattleScriptInterface.h"
#include "Primer5Fixture.h"
#include "L_Color.h"

namespace p5 {
namespace {

// Uses the shared mission fixture unchanged.
class PrimerOp5Lessons : public Primer5 {};

TEST_F(PrimerOp5Lessons, OpeningPlacesTheHeroWithItsSquadThenClearsFogAndShroud)
{
    b.Setup();
    // The host answers the hero's soldier-type query with 150, and the squad soldier is then
    // created with that type.
    b.Answer("UnitGetSoldierType", vhost::Value::U(150));
    // Timers 3 and 4 run before any check. Each report's handled calls are looked up on their own
    // below.
    RunTimer(0);
    RunTimer(3);
    RunTimer(4);
    // The hero comes first, then its type query, then the soldier of that type joined to the
    // hero's squad.
    EXPECT_THAT(Handled(TimerReport(0)), ElementsAreArray(LinesLike({"UnitCreate(143, 0, Unit#1, WP_TRANSITION_BARBARIAN_SPAWN, false, true)",
                     "UnitSetLevel(Unit#1, 2)",
                     "UnitSetCanRegenerateHealth(Unit#1, false)",
                     "UnitGetSoldierType(Unit#1)",
                     "UnitCreate(150, 0, Unit#2, WP_TRANSITION_BARBARIAN_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#2, false)",
                     "UnitAddToSquad(Unit#2, Unit#1)",
                     "GameCameraScrollToUnit(Unit#1, 0.1)",
                     "FadeGameConsoleIn(2.5)",
                     "FadeScreen(0, 0, 0, 0, 2.5)",
                     Timer(3, "2")})));
    EXPECT_THAT(Handled(TimerReport(3)), ElementsAreArray(LinesLike(Cat({Says({6000, 6005, 6010, 3507}), {Timer(4, "1")}}))));
    // Fog and shroud go off only on timer 4, after the opening lines, and timer 5 then starts the
    // underworld lesson.
    EXPECT_THAT(Handled(TimerReport(4)), ElementsAreArray(LinesLike({"DisableFogOfWar(false)", "EnableShroud(false)", Timer(5, "1")})));
}

TEST_F(PrimerOp5Lessons, UnderworldLessonGoesDownThroughTheJumpLinkAndBackUp)
{
    PlayOpening();
    // Besides its line and camera move, timer 5 arms the first-entry watch and links the two jump
    // links, the way down for this lesson.
    EXPECT_THAT(Handled(TimerReport(5)), ElementsAreArray(LinesLike({Said(6295), "SetTerrainLayerToAboveGround()",
                     "GameCameraMoveToWaypoint(WP_TRANSITION_BARBARIAN_SPAWN)",
                     "RegisterLocalPlayerFirstEnterUnderworld()", "ObjectConnectJumpLinks(JUMPLINK_1, JUMPLINK_2)",
                     Timer(6, "0")})));

    std::size_t mark = Mark();
    // Entering the underworld only arms timer 7 and brings the camera back to the hero. The lesson
    // goes below ground when timer 7 runs.
    Fire(107);
    EXPECT_THAT(Handled("Event(BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD, 0, 0, 0)", mark), ElementsAreArray(LinesLike({Timer(7, "1"), "GameCameraScrollToUnit(Unit#1, 0)"})));
    RunTimer(7);
    EXPECT_THAT(Handled(TimerReport(7), mark), ElementsAreArray(LinesLike({"SetTerrainLayerToBelowGround()", "GameCameraScrollToWayPoint(WP_TRANSITION_CAMERA, 1)",
                     Said(6305), Said(6310), Timer(9, "0"), "RegisterPlayerNearWaypoint(0, WP_TRANSITION_TOP, 20)"})));

    mark = Mark();
    // The near-waypoint report carries player 0, the top waypoint's id and the radius 20
    // registered above.
    Fire(34, 0, b.Id("WP_TRANSITION_TOP"), 20);
    EXPECT_THAT(Handled("Event(BSE_PLAYER_NEAR_WAYPOINT, 0, WP_TRANSITION_TOP, 20)", mark), ElementsAreArray(LinesLike({Timer(8, "1"), "GameCameraScrollToUnit(Unit#1, 0)"})));
    RunTimer(8);
    EXPECT_THAT(Handled(TimerReport(8), mark), ElementsAreArray(LinesLike({"SetTerrainLayerToAboveGround()", "GameCameraScrollToWayPoint(WP_TRANSITION_TOP, 1)", Said(6320),
                     Timer(10, "2")})));
}

TEST_F(PrimerOp5Lessons, TrapLessonSwapsTheHeroForThreeRestUnitsAndWaitsForTheTrap)
{
    PlayOpening();
    PlayUnderworld();
    const std::size_t mark = Mark();
    // Timer 11 is armed two seconds after timer 10 and runs here before either report is checked.
    RunTimer(10);
    RunTimer(11);
    EXPECT_THAT(Handled(TimerReport(10), mark), ElementsAreArray(LinesLike({Said(6325), "SetRoadblockPassability(1, true)", Timer(11, "2")})));
    // The hero and its soldier go whatever their state; rest unit 3 comes first.
    EXPECT_THAT(Handled(TimerReport(11), mark), ElementsAreArray(LinesLike({"UnitDelete(Unit#1)", "UnitDelete(Unit#2)", "RegisterTrapActivation(Spike 2402)",
                     "UnitCreate(148, 0, Unit#3, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#3, false)",
                     "UnitCreate(143, 0, Unit#4, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#4, false)",
                     "UnitCreate(143, 0, Unit#5, WP_TRAP_AND_REST_START_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#5, false)", "SetTerrainLayerToBelowGround()",
                     "GameCameraMoveToWaypoint(WP_TRAP_AND_REST_START_SPAWN)", Said(6330)})));
    // The trap's report is fired with the trap's id looked up by name.
    Fire(126, b.Id("Spike 2402"));
    EXPECT_THAT(Handled("Event(BSE_TRAP_ACTIVATION, Spike 2402, 0, 0)", mark), ElementsAreArray(LinesLike({Timer(12, "2")})));
}

// Rest units 1, 2 and 3 are Unit#4, Unit#5 and Unit#3 (rest unit 3 is made
// first). The host answers their health by name.
struct RestCase {
    // Healths in the order rest unit 1, 2, 3, which is Unit#4, Unit#5, Unit#3, not creation order.
    unsigned health[3]; // rest units 1, 2, 3
    // Printed inside quotes, so the empty case shows as "".
    const char* asked;  // the unit asked to rest; "" when nobody is wounded
};
// gtest prints a failing case with this instead of the struct's raw bytes.
void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << "healths " << c.health[0] << ", " << c.health[1] << ", " << c.health[2] << "; asked: \"" << c.asked << '"';
}

class PrimerOp5Rest : public Primer5, public ::testing::WithParamInterface<RestCase> {
protected:
    // Answers every health query with the case's value for the named unit, and 0 for any other
    // unit. The lambda keeps its own copies of the names and healths.
    void AnswerHealth(const unsigned (&health)[3])
    {
        const std::string names[3] = {"Unit#4", "Unit#5", "Unit#3"};
        b.SetBehaviour("UnitGetHealth", [this, names, health](vhost::Call& c) {
            // The query's first argument is a unit id, turned back into its name to pick the
            // health.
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

TEST_P(PrimerOp5Rest, AfterTheTrapTheFirstWoundedRestUnitIsAskedToRest)
{
    const RestCase& c = GetParam();
    AnswerHealth(c.health);
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();

    Lines handled;
    // The health queries are dropped here; their number, order and place are the next test's
    // check.
    for (const std::string& line : Handled(TimerReport(12)))
        if (line.rfind("UnitGetHealth(", 0) != 0)
            handled.push_back(line);
    const Lines lines = Cat({{"SetRoadblockPassability(1, false)"}, Says({6335, 6340, 6345, 6350, 6355})});
    // A non-empty name means some rest unit is wounded and the lesson must wait for it to rest.
    if (*c.asked) {
        EXPECT_THAT(handled, ElementsAreArray(LinesLike(Cat({lines, {"RegisterUnitInAnimationState(" + std::string(c.asked) + ", 4, -1)",
                                          Timer(13, "0")}}))));
        // Resting completes the step.
        const std::size_t mark = Mark();
        // The resting report is fired on the unit the host armed it for, with 0 and kNone as the
        // other arguments, as the expected event string shows.
        Fire(167, ArmedOn(167), 0, kNone);
        EXPECT_THAT(Handled("Event(BSE_UNIT_IN_ANIMATION_STATE, " + std::string(c.asked) + ", 0, -1)", mark), ElementsAreArray(LinesLike(kThiefComes)));
    } else {
        // Nobody to rest: the step completes at once, with no reminder.
        EXPECT_THAT(handled, ElementsAreArray(LinesLike(Cat({lines, kThiefComes}))));
        // No resting trigger may be left armed when the step completed at once.
        EXPECT_FALSE(b.FindPending(167));
        b.Advance(120);
        // The rest step's reminder line (6360, as in the reminder cases) must not be spoken in the
        // 120 that follow.
        EXPECT_EQ(CountMatching(b.Calls(), Said(6360) + std::string("*")), 0u);
    }
}

// The three healths are read, rest units 1, 2 and 3 in this order, after
// the trap's lines and before the choice, whichever unit turns out wounded.
TEST_P(PrimerOp5Rest, AllThreeHealthsAreReadBeforeTheChoice)
{
    const RestCase& c = GetParam();
    AnswerHealth(c.health);
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();

    const Lines handled = Handled(TimerReport(12));
    const Lines reads = {"UnitGetHealth(Unit#4)", "UnitGetHealth(Unit#5)", "UnitGetHealth(Unit#3)"};
    const Lines lead = Cat({{"SetRoadblockPassability(1, false)"}, Says({6335, 6340, 6345, 6350, 6355}), reads});
    // Makes sure one call exists after the lead before it is read by index.
    ASSERT_GE(handled.size(), lead.size() + 1);
    EXPECT_THAT(Lines(handled.begin(), handled.begin() + static_cast<std::ptrdiff_t>(lead.size())), ElementsAreArray(LinesLike(lead)));
    // The call right after the three reads decides the case: a resting watch on the wounded unit,
    // or straight into the thief's first line.
    const std::string next = handled[lead.size()];
    if (*c.asked)
        EXPECT_EQ(next, "RegisterUnitInAnimationState(" + std::string(c.asked) + ", 4, -1)");
    else
        EXPECT_EQ(next, Said(6365)) << "nobody wounded: the rest step completes at once";
}

// Four cases: each rest unit wounded in turn, and none. {100, 99, 10} asks Unit#5: rest unit 2 at
// 99 is the first below 100 in order, though Unit#3 at 10 is worse.
INSTANTIATE_TEST_SUITE_P(Health, PrimerOp5Rest,
                         ::testing::Values(RestCase{{40, 100, 100}, "Unit#4"}, RestCase{{100, 99, 10}, "Unit#5"},
                                           RestCase{{100, 100, 0}, "Unit#3"}, RestCase{{100, 100, 100}, ""}),
                         [](const ::testing::TestParamInfo<RestCase>& info) {
                             const RestCase& c = info.param;
                             // Test names come from the healths, for example Healths40_100_100.
                             // The four cases differ, so the names are unique.
                             return "Healths" + std::to_string(c.health[0]) + "_" + std::to_string(c.health[1]) + "_" +
                                    std::to_string(c.health[2]);
                         });

TEST_F(PrimerOp5Lessons, DisarmOrderHandsTheThiefOverAndTheDisarmGivesItBack)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    const std::size_t mark = Mark();
    // The order report carries order type 29, the type registered for the thief.
    Fire(88, ArmedOn(88), 29);
    // The thief passes to player 2 and loses invincibility while it disarms at fixed coordinates.
    // Only then is the trap's disarm watched.
    EXPECT_THAT(Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#6, 29, 0)", mark), ElementsAreArray(LinesLike(Cat({{"UnitChangePlayer(Unit#6, 2)", "UnitSetInvincible(Unit#6, false)",
                     "UnitDisarmTrapAtLocation(Unit#6, (76.9, 130.9, -29.6), 1, true, true)",
                     "RegisterTrapDisarmed(Spike 2402)"},
                    Says({6400, 6405}),
                    {Timer(15, "2")}}))));
    Fire(128, b.Id("Spike 2402"));
    // The disarm report only hands the thief back to player 0. The next lesson comes from timer
    // 15, armed by the order.
    EXPECT_THAT(Handled("Event(BSE_TRAP_DISARMED, Spike 2402, 0, 0)", mark), ElementsAreArray(LinesLike({"UnitChangePlayer(Unit#6, 0)"})));

    // Killed once the trap is disarmed, the thief is not replaced.
    const std::size_t later = Mark();
    // The thief's kill trigger is still armed, and firing it must produce no call.
    Fire(7, ArmedOn(7));
    EXPECT_THAT(b.Calls(later), IsEmpty());
}

// The thief that comes in place of a lost one.
Lines ThiefReplaced(const std::string& thief)
{
    // A line first, then the new thief. Its calls come in a different order from the first thief's
    // in kThiefComes, and lists are compared in order. Its order watch is armed before its kill
    // watch.
    return {Said(3760),
            "UnitCreate(147, 0, " + thief + ", WP_TRAPS_AND_REST_ROGUE_SPAWN, false, true)",
            "UnitSetInvincible(" + thief + ", true)",
            "UnitMoveWaypoint(" + thief + ", WP_TRAPS_AND_REST_ROGUE_DEST, true, false, false, true)",
            "UnitSetCanRegenerateHealth(" + thief + ", false)",
            Timer(14, "0"),
            "RegisterUnitHasOrderType(" + thief + ", 29)",
            "RegisterUnitKilled(" + thief + ")"};
}

TEST_F(PrimerOp5Lessons, ThiefLostBeforeItsOrderIsReplacedAndTheNewOneIsPrompted)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    const std::size_t mark = Mark();
    Fire(7, ArmedOn(7));
    EXPECT_EQ(Handled("Event(BSE_UNIT_KILLED, Unit#6, 0, 0)", mark), ThiefReplaced("Unit#7"));
    // The new thief, alive and not yet ordered, hears the disarm prompt.
    b.Advance(1);
    // Advancing 1 lets the re-armed timer 14 run; the new thief is alive and has no order yet, so
    // it hears the disarm prompt at least once.
    EXPECT_GE(CountMatching(b.Calls(mark), Said(6395) + std::string("*")), 1u);

    // The lost thief's order trigger is still armed, but only the new
    // thief's order counts.
    Fire(88, ArmedOn(88), 29);
    // The old thief's order, though its trigger is still armed, is handled with no call.
    EXPECT_THAT(Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#6, 29, 0)", mark), IsEmpty());
    // The expected event names Unit#7, so the trigger fired here must be the new thief's, armed
    // after the old one.
    Fire(88, LatestArmedOn(88), 29);
    const Lines disarm = Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#7, 29, 0)", mark);
    ASSERT_FALSE(disarm.empty());
    EXPECT_EQ(disarm[0], "UnitChangePlayer(Unit#7, 2)");
}

TEST_F(PrimerOp5Lessons, ThiefLostAfterItsOrderRunsTheDisarmAgainButThePlaceOfPowerLessonOnce)
{
    PlayOpening();
    PlayUnderworld();
    PlayTrapGoesOff();
    PlayRest();
    // The first thief takes its order before it is lost, so the disarm has already begun.
    Fire(88, ArmedOn(88), 29);
    // Killed while disarming, before the trap is disarmed.
    std::size_t mark = Mark();
    Fire(7, ArmedOn(7));
    EXPECT_EQ(Handled("Event(BSE_UNIT_KILLED, Unit#6, 0, 0)", mark), ThiefReplaced("Unit#7"));

    // The disarm has begun, so the new thief gets no prompt.
    RunTimer(14);
    // The re-armed timer 14 reports but prompts nothing, because the disarm step has already
    // begun.
    EXPECT_THAT(Handled(TimerReport(14), mark), IsEmpty());

    // Its own order runs the disarm step again.
    mark = Mark();
    Fire(88, ArmedOn(88), 29);
    const Lines again = Handled("Event(BSE_UNIT_HAS_ORDER_TYPE, Unit#7, 29, 0)", mark);
    // Only the first four calls are compared. The rest of this report is checked by the count
    // below.
    EXPECT_THAT(Lines(again.begin(), again.begin() + 4), ElementsAreArray(LinesLike({"UnitChangePlayer(Unit#7, 2)", "UnitSetInvincible(Unit#7, false)",
                     "UnitDisarmTrapAtLocation(Unit#7, (76.9, 130.9, -29.6), 1, true, true)",
                     "RegisterTrapDisarmed(Spike 2402)"})));
    // Timer 15 is not armed a second time; the first order already armed it.
    EXPECT_EQ(CountMatching(again, "RegisterCountdownGameTimer(15," + std::string("*")), 0u) << "the next lesson is already on its way";

    // The place-of-power lesson begins once: three bugbears, one trigger.
    b.Advance(10);
    // After 10 more, timer 15 has run. One guard of each of the first two types and one of each
    // watch shows the lesson began only once.
    const Lines calls = b.Calls();
    EXPECT_EQ(CountMatching(calls, "UnitCreate(79, 1, " + std::string("*")), 1u);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(80, 1, " + std::string("*")), 1u);
    EXPECT_EQ(CountMatching(calls, "RegisterPlayerGainedPlaceOfPowerAtObject(" + std::string("*")), 1u);
    EXPECT_EQ(CountMatching(calls, "RegisterAllUnitsDead(" + std::string("*")), 1u);
}

// ---- The place-of-power, expansion, keep, king's-screen and damage-resistance lessons, and the
// end of the mission.

// The lessons that the dispatcher picks by the unit or waypoint of their
// report (back on top, a rest unit resting, the thief killed and ordered,
// unit A and unit B selected, the bugbear killed): just before each, the
// same report naming another unit or waypoint the mission knows (called
// outside the host, which reports only what was armed) does nothing, and
// the lesson still goes on with its own report.
TEST_F(PrimerOp5Lessons, EachLessonHearsOnlyItsOwnUnitOrWaypoint)
{
    // One lesson: the reports that must be ignored, its own report's code and three arguments, and
    // the call it must start with.
    struct Row {
        const char* branch;
        std::vector<OutsideReport> others;
        int code;
        unsigned a1, a2, a3;
        std::string first; // the lesson's first call on its own report
    };
    // Each row's other reports are called outside the host and must produce no call. Then the
    // lesson's own report is fired and its first call compared.
    auto check = [&](const Row& r) {
        SCOPED_TRACE(r.branch);
        ExpectNoCallsOutsideHost(m, r.others);
        const Lines calls = m.CallsOf(m.Fire(r.code, r.a1, r.a2, r.a3));
        // Stops this row before front() is read on an empty list.
        ASSERT_THAT(calls, Not(IsEmpty()));
        EXPECT_EQ(calls.front(), r.first);
    };
    PlayOpening();
    // Entering the underworld and running timer 7 leave the mission waiting for the top.
    Fire(BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD);
    RunTimer(7);
    check({"back on top",
           {{"player 0 at the transition camera", BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_TRANSITION_CAMERA"), 20},
            {"player 0 at the hero's spawn", BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_TRANSITION_BARBARIAN_SPAWN"), 20}},
           BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_TRANSITION_TOP"), 20, Timer(8, "1")});
    RunTimer(8);
    PlayTrapGoesOff();
    const unsigned hero = m.IdOf("Unit#1"), soldier = m.IdOf("Unit#2");
    // The resting unit is whichever rest unit the host armed. The hero and soldier were deleted at
    // timer 11, but their ids are still known, so their reports can be sent.
    const unsigned resting = ArmedOn(BSE_UNIT_IN_ANIMATION_STATE);
    check({"a rest unit resting",
           {{"the hero resting", BSE_UNIT_IN_ANIMATION_STATE, hero, 4},
            {"the squad soldier resting", BSE_UNIT_IN_ANIMATION_STATE, soldier, 4}},
           BSE_UNIT_IN_ANIMATION_STATE, resting, 0, kNone, Said(6365)});
    const unsigned thief = ArmedOn(BSE_UNIT_KILLED);
    check({"the thief killed",
           {{"a rest unit killed", BSE_UNIT_KILLED, resting}, {"the hero killed", BSE_UNIT_KILLED, hero}},
           BSE_UNIT_KILLED, thief, 0, 0, Said(3760)});
    // After the first thief's kill, the newest kill trigger belongs to the replacement thief.
    const unsigned newThief = LatestArmedOn(BSE_UNIT_KILLED);
    check({"the thief's disarm order",
           {{"a rest unit's order", BSE_UNIT_HAS_ORDER_TYPE, resting, 29},
            {"the hero's order", BSE_UNIT_HAS_ORDER_TYPE, hero, 29}},
           BSE_UNIT_HAS_ORDER_TYPE, newThief, 29, 0, "UnitChangePlayer(" + b.NameOf(newThief) + ", 2)"});
    // The disarm and the next four lessons bring the mission to the damage-resistance timers 22
    // and 23.
    Fire(BSE_TRAP_DISARMED, b.Id("Spike 2402"));
    PlayPlaceOfPower();
    PlayExpansion();
    PlayKeep();
    PlayKingsScreen();
    RunTimer(22);
    RunTimer(23);
    const unsigned unitA = ArmedOn(BSE_UNIT_SELECTED);
    check({"unit A selected",
           {{"the thief selected", BSE_UNIT_SELECTED, newThief}, {"the hero selected", BSE_UNIT_SELECTED, hero}},
           BSE_UNIT_SELECTED, unitA, 0, 0, Said(6695)});
    RunTimer(25);
    RunTimer(26);
    // After timers 25 and 26, the newest kill trigger is the bugbear's.
    const unsigned bugbear = LatestArmedOn(BSE_UNIT_KILLED);
    check({"the bugbear killed",
           {{"unit A killed", BSE_UNIT_KILLED, unitA}, {"a rest unit killed", BSE_UNIT_KILLED, resting}},
           BSE_UNIT_KILLED, bugbear, 0, 0, "UnitSetCanAttack(" + b.NameOf(unitA) + ", false)"});
    RunTimer(27);
    // The newest selection trigger after timer 27 is unit B's; unit A's may still be armed.
    const unsigned unitB = LatestArmedOn(BSE_UNIT_SELECTED);
    check({"unit B selected",
           {{"the bugbear selected", BSE_UNIT_SELECTED, bugbear}, {"the hero selected", BSE_UNIT_SELECTED, hero}},
           BSE_UNIT_SELECTED, unitB, 0, 0, Timer(29, "2")});
}

class PrimerOp5Later : public Primer5 {
protected:
    void PlayToPlaceOfPower()
    {
        PlayOpening();
        PlayUnderworld();
        PlayTrapGoesOff();
        PlayRest();
        PlayDisarm();
    }
};

// Player 0's units created to replace a lost party.
Lines FreshParty(unsigned firstUnit)
{
    Lines out;
    const unsigned types[4] = {143, 143, 148, 147};
    for (unsigned k = 0; k < 4; ++k) {
        const std::string unit = "Unit#" + std::to_string(firstUnit + k);
        out.push_back("UnitCreate(" + std::to_string(types[k]) + ", 0, " + unit + ", WP_POP_RESET_SPAWN, false, true)");
        out.push_back("UnitSetCanRegenerateHealth(" + unit + ", false)");
    }
    return out;
}

TEST_F(PrimerOp5Later, PlaceOfPowerLessonRestocksALostPartyUntilThePlaceIsTaken)
{
    // Replays the early lessons so that timer 15 is the next thing to run.
    PlayToPlaceOfPower();
    std::size_t mark = Mark();
    RunTimer(15);
    Lines guards;
    // k = 0, 1, 2 gives Unit#7 to Unit#9, of types 79 to 81, at spawn and facing waypoints
    // numbered 1 to 3.
    for (unsigned k = 0; k < 3; ++k) {
        const std::string unit = "Unit#" + std::to_string(7 + k), n = std::to_string(k + 1);
        guards.push_back("UnitCreate(" + std::to_string(79 + k) + ", 1, " + unit + ", WP_POP_BUGBEAR_SPAWN_" + n +
                         ", false, true)");
        guards.push_back("UnitFaceWaypoint(" + unit + ", WP_POP_BUGBEAR_FACE_" + n + ", false, false)");
        guards.push_back("UnitSetGoldValue(" + unit + ", 0)");
    }
    EXPECT_THAT(Handled(TimerReport(15), mark), ElementsAreArray(LinesLike(Cat({guards,
                    {"SetRoadblockPassability(4, true)", "SetRoadblockPassability(7, true)"},
                    Says({6440, 6445, 6450}),
                    {"RegisterPlayerGainedPlaceOfPowerAtObject(0, PLACE_OF_POWER)", "RegisterAllUnitsDead(0)"}}))));

    // Every unit of player 0 lost: a fresh party, and the watch re-armed.
    mark = Mark();
    Fire(29, 0);
    // Two lines, then the four-unit party from Unit#10 and the same watch armed again.
    EXPECT_THAT(Handled("Event(BSE_ALL_UNITS_DEAD, 0, 0, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({3760, 6450}), FreshParty(10), {"RegisterAllUnitsDead(0)"}}))));
    // Only player 0 is watched: the guards' player 1 (or any other) wiped
    // out brings no party (the host never reports it: called outside).
    ExpectNoCallsOutsideHost(m, {{"player 1 wiped out", BSE_ALL_UNITS_DEAD, 1},
                                 {"player 2 wiped out", BSE_ALL_UNITS_DEAD, 2}});

    mark = Mark();
    Fire(71);
    // Taking the place arms timer 16 two seconds on, which starts the expansion lesson.
    EXPECT_THAT(Handled("Event(BSE_PLAYER_GAINED_PLACE_OF_POWER_AT_OBJECT, 0, 0, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6455, 6460, 6465}), {Timer(16, "2")}}))));

    // Once the place is taken, a lost party is not replaced.
    mark = Mark();
    Fire(29, 0);
    // The same wipe-out after the place is taken produces no call at all, not even a re-arm.
    EXPECT_THAT(b.Calls(mark), IsEmpty());
}

TEST_F(PrimerOp5Later, ExpansionLessonClearsTheStageAndWaitsForTheGrid)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    const std::size_t mark = Mark();
    RunTimer(16);
    // Rest units 1 and 2, the thief, then rest unit 3.
    EXPECT_THAT(Handled(TimerReport(16), mark), ElementsAreArray(LinesLike(Cat({{"UnitDelete(Unit#4)", "UnitDelete(Unit#5)", "UnitDelete(Unit#6)", "UnitDelete(Unit#3)",
                     "PlaceOfPowerSetPlayerIDAtObject(PLACE_OF_POWER, 1)", Said(6490),
                     "UnitCreate(143, 0, Unit#10, WP_EXPANSION_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#10, false)", "SetTerrainLayerToAboveGround()",
                     "GameCameraMoveToWaypoint(WP_EXPANSION_CAMERA)"},
                    Says({6495, 6500, 6505, 6510}),
                    {"RegisterTownGridControlledByPlayer(0, EXPANSION_GRID)"}}))));
    // The grid report carries player 0 and the grid's id as its first two arguments, as
    // registered.
    Fire(129, 0, b.Id("EXPANSION_GRID"));
    EXPECT_THAT(Handled("Event(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, EXPANSION_GRID, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6515, 6520, 6525}), {Timer(17, "2")}}))));
}

TEST_F(PrimerOp5Later, KeepLessonPlacesAWoundedKeepToRepairThenDemolish)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    const std::size_t mark = Mark();
    RunTimer(17);
    Lines nodes;
    // Sixteen unselectable nodes: 0 to 16 with 3 left out.
    for (unsigned node = 0; node <= 16; ++node)
        if (node != 3)
            nodes.push_back("TownGridSetNodeSelectable(TOWN_GRID, " + std::to_string(node) + ", false)");
    // The keep is placed at 25% and watched above 26%, with both demolish buttons kept from fading
    // in until repair.
    EXPECT_THAT(Handled(TimerReport(17), mark), ElementsAreArray(LinesLike(Cat({{"UnitDelete(Unit#10)", "PlaceTownGrid(TOWN_GRID, 0, true)",
                     "BuildingSetBuildingDemolishButtonShouldFadeIn(false)",
                     "BuildingSetKeepDemolishButtonShouldFadeIn(false)",
                     "PlaceTownGridBuilding(TOWN_GRID, \"J_Grid_Location_03\", 8, Building#1)",
                     "BuildingSetHealthPct(Building#1, 25)"},
                    nodes,
                    {"SetTerrainLayerToAboveGround()", "GameCameraScrollToWayPoint(WP_TOWN_GRID, 1)"},
                    Says({6530, 6535}),
                    {Timer(18, "0"), "RegisterBuildingHealthAbovePercentage(Building#1, 26)"}}))));

    // The same building id answers both the health and the destroyed reports.
    const unsigned keep = ArmedOn(23);
    Fire(23, keep);
    EXPECT_THAT(Handled("Event(BSE_BUILDING_HEALTH_ABOVE_PERCENTAGE, Building#1, 0, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6545, 6550, 6555, 6560, 6565}),
                    {"BuildingSetBuildingDemolishButtonShouldFadeIn(true)", "RegisterBuildingDestroyed(Building#1)",
                     Timer(19, "0")}}))));
    Fire(99, keep);
    EXPECT_THAT(Handled("Event(BSE_BUILDING_DESTROYED, Building#1, 0, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6575, 6580, 6585, 6587}), {Timer(20, "0")}}))));
}

TEST_F(PrimerOp5Later, KingsScreenLessonUnlocksBuildingsAndRestoresTheDialogueBackground)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    const std::size_t mark = Mark();
    PlayKeep();
    RunTimer(20);
    Lines unlocked;
    // Fourteen types, compared in this order.
    for (unsigned type : {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93})
        unlocked.push_back("EnableBuildingType(" + std::to_string(type) + ", true)");
    EXPECT_THAT(Handled(TimerReport(20), mark), ElementsAreArray(LinesLike(Cat({unlocked, Says({6590, 6595}), {"RegisterKingsScreenOpen()", Timer(21, "0")}}))));

    // The background in force when the screen is opened.
    b.AnswerOut("DialogueGetInGameBackgroundColor", {}, 0, vhost::Value::C(0x80336699u));
    // With these answers the restore at the end must write back exactly 0x80336699 and 0.4.
    b.Answer("DialogueGetInGameBackgroundMaxAlpha", vhost::Value::F(0.4f));
    Fire(182);
    Lines lines;
    // Ten lines with identical colours, delay and flags; only the line number varies.
    for (unsigned line : {6605, 6610, 6615, 6620, 6625, 6630, 6635, 6640, 6645, 6650})
        lines.push_back("DialoguePlayLine(10, " + std::to_string(line) +
                        ", 0xFFFFFFFF, 0xFF000000, true, 800, -1, -1, -1, true, -1, true)");
    EXPECT_THAT(Handled("Event(BSE_KINGS_SCREEN_OPEN, 0, 0, 0)", mark), ElementsAreArray(LinesLike(Cat({{"DialogueGetInGameBackgroundColor(0x80336699)", "DialogueSetInGameBackgroundColor(0xFF000000)",
                     "DialogueGetInGameBackgroundMaxAlpha()", "DialogueSetInGameBackgroundMaxAlpha(1)"},
                    lines,
                    {"DialogueSetInGameBackgroundColor(0x80336699)", "DialogueSetInGameBackgroundMaxAlpha(0.4)",
                     Timer(22, "2")}}))));
}

TEST_F(PrimerOp5Later, KingsScreenLinesEachPlayToTheirEndBeforeTheNext)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    PlayKeep();
    RunTimer(20);
    // With lines of 2 s, ten lines at 0.8 s delay plus 2 s each come to 28 s.
    b.SetDefaultLineLength(2.0f);
    const double opened = b.GameTime();
    Fire(182);
    // Ten lines of 2 s, each after its 800 ms delay.
    EXPECT_NEAR(b.GameTime() - opened, 28.0, 1e-3);
}

TEST_F(PrimerOp5Later, KingsScreenLessonPutsBackWhatTheHostHeld)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    PlayKeep();
    RunTimer(20);
    // The game's background before the lesson (set on the host's side).
    b.Facade()->DialogueSetInGameBackgroundColor(L_Color(0.2f, 0.4f, 0.6f, 0.5f));
    b.Facade()->DialogueSetInGameBackgroundMaxAlpha(0.75f);
    Fire(182);
    L_Color after;
    b.Facade()->DialogueGetInGameBackgroundColor(after);
    // Compared as packed words, the form in which the host stores the colour.
    EXPECT_EQ(after.GetWord(), L_Color(0.2f, 0.4f, 0.6f, 0.5f).GetWord());
    EXPECT_FLOAT_EQ(b.Facade()->DialogueGetInGameBackgroundMaxAlpha(), 0.75f);
}

TEST_F(PrimerOp5Later, DamageResistanceLessonToTheWin)
{
    PlayToDamageResistance();
    std::size_t mark = Mark();
    RunTimer(22);
    RunTimer(23);
    // The roadblock is closed before the lesson's lines, and timer 23 is armed one second on.
    EXPECT_THAT(Handled(TimerReport(22), mark), ElementsAreArray(LinesLike(Cat({{"SetRoadblockPassability(8, false)"}, Says({6655, 6660, 6665, 6670, 6675, 6680}),
                    {Timer(23, "1")}}))));
    // Named in creation order after the expansion's Unit#10.
    const std::string a = "Unit#11", bugbear = "Unit#12", unitB = "Unit#13";
    EXPECT_THAT(Handled(TimerReport(23), mark), ElementsAreArray(LinesLike({"UnitCreate(148, 0, " + a + ", WP_DAMAGE_RESISTENCE_SORCERER, false, true)",
                     "UnitBattleGearRemoveBattleGear(" + a + ", 24)", "UnitSetOverrideParameters(" + a + ", 292)",
                     "UnitSetCanAttack(" + a + ", false)", "UnitSetCanRegenerateHealth(" + a + ", false)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + a + ", 0)", Said(6682),
                     Timer(24, "0"), "RegisterUnitSelected(" + a + ")"})));

    mark = Mark();
    Fire(5, ArmedOn(5));
    // Selecting unit A only speaks and arms timer 25; the bugbear comes from that timer.
    EXPECT_THAT(Handled("Event(BSE_UNIT_SELECTED, " + a + ", 0, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6695, 6700}), {Timer(25, "2")}}))));
    RunTimer(25);
    RunTimer(26);
    EXPECT_THAT(Handled(TimerReport(25), mark), ElementsAreArray(LinesLike(Cat({{"UnitCreate(79, 1, " + bugbear + ", WP_DAMAGE_RESISTENCE_BUGBEAR, false, true)",
                     "UnitSetOverrideParameters(" + bugbear + ", 290)", "UnitSetGoldValue(" + bugbear + ", 0)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + bugbear + ", 0)"},
                    Says({6705, 6710, 6715, 6720, 6725}),
                    {"RegisterUnitKilled(" + bugbear + ")", Timer(26, "0"), "UnitSetCanAttack(" + a + ", true)"}}))));
    EXPECT_THAT(Handled(TimerReport(26), mark), ElementsAreArray(LinesLike({Said(6730), "SetRoadblockPassability(8, true)"})));

    mark = Mark();
    Fire(7, LatestArmedOn(7));
    // Unit A is disarmed before the lines, then moved back to its spawn with an effect before and
    // after the move.
    EXPECT_THAT(Handled("Event(BSE_UNIT_KILLED, " + bugbear + ", 0, 0)", mark), ElementsAreArray(LinesLike(Cat({{"UnitSetCanAttack(" + a + ", false)"}, Says({6735, 6740, 6745}),
                    {"SetRoadblockPassability(8, false)", "EffectPlayAtUnitPosition(840, " + a + ", 0)",
                     "UnitSetPosition(" + a + ", WP_DAMAGE_RESISTENCE_SORCERER)",
                     "EffectPlayAtUnitPosition(840, " + a + ", 0)", Timer(27, "2")}}))));
    RunTimer(27);
    EXPECT_THAT(Handled(TimerReport(27), mark), ElementsAreArray(LinesLike({"UnitCreate(273, 1, " + unitB + ", WP_DAMAGE_RESISTENCE_BUGBEAR, false, true)",
                     "UnitSetOverrideParameters(" + unitB + ", 291)", "UnitSetGoldValue(" + unitB + ", 0)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + unitB + ", 0)", Said(6750),
                     "RegisterUnitSelected(" + unitB + ")", Timer(28, "0")})));

    mark = Mark();
    Fire(5, ArmedOn(5));
    // Unit B's selection only arms timer 29.
    EXPECT_THAT(Handled("Event(BSE_UNIT_SELECTED, " + unitB + ", 0, 0)", mark), ElementsAreArray(LinesLike({Timer(29, "2")})));
    RunTimer(29);
    EXPECT_THAT(Handled(TimerReport(29), mark), ElementsAreArray(LinesLike(Cat({Says({6760, 6765}),
                    {Timer(30, "0"), "RegisterUnitHealthBelowPercentage(" + unitB + ", 100)",
                     "UnitSetCanAttack(" + a + ", true)", "SetRoadblockPassability(2, true)",
                     "SetRoadblockPassability(8, true)"}}))));

    mark = Mark();
    Fire(11, ArmedOn(11), 100);
    EXPECT_THAT(Handled("Event(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, " + unitB + ", 100, 0)", mark), ElementsAreArray(LinesLike(Cat({Says({6775, 6780, 6785}), {Timer(31, "2")}}))));
    RunTimer(31);
    EXPECT_THAT(Handled(TimerReport(31), mark), ElementsAreArray(LinesLike(Cat({Says({6790, 6795, 6800, 6805, 6810}), {Timer(32, "2")}}))));
    // The game must still be running until timer 32 reports.
    EXPECT_FALSE(b.Ended());
    RunTimer(32);
    EXPECT_THAT(Handled(TimerReport(32), mark), ElementsAreArray(LinesLike({"EndGame(true, -1)"})));

    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), -1);
    // Nothing that reaches the plug-in after the end is handled.
    ExpectNoCallsOutsideHost(m, {
        {"the start timer", BSE_COUNTDOWN_TIMER_EXPIRED, 0, 0, kNone},
        {"the closing lines", BSE_COUNTDOWN_TIMER_EXPIRED, 31, 0, kNone},
        {"the win's timer", BSE_COUNTDOWN_TIMER_EXPIRED, 32, 0, kNone},
        {"a grid taken", BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, b.Id("EXPANSION_GRID")},
        {"unit B hurt", BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.IdOf(unitB), 100},
    });
    EXPECT_EQ(b.EndGameCount(), 1);
    // 600 more must not end the game a second time or record any anomaly.
    b.Advance(600);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(PrimerOp5Later, UnitACanAttackOnlyAgainstTheBugbearAndAfterUnitBIsChosen)
{
    PlayToDamageResistance();
    const std::size_t mark = Mark();
    RunTimer(22);
    RunTimer(23);
    Fire(5, ArmedOn(5));
    RunTimer(25);
    const unsigned bugbear = LatestArmedOn(7);
    RunTimer(26);
    Fire(7, bugbear);
    RunTimer(27);
    Fire(5, ArmedOn(5));
    RunTimer(29);

    // Unit A's attack switch and the reports around it, in order.
    Lines seen;
    // Keeps only unit A's attack switches and the four reports around them, in journal order.
    for (const std::string& line : b.Journal(mark))
        if (line.rfind("UnitSetCanAttack(", 0) == 0 || line == TimerReport(23) || line == TimerReport(25) ||
            line.rfind("Event(BSE_UNIT_KILLED, ", 0) == 0 || line == TimerReport(29))
            seen.push_back(line);
    // Attack is on from timer 25 until the bugbear's death, and again from timer 29.
    EXPECT_THAT(seen, ElementsAreArray(LinesLike({TimerReport(23), "UnitSetCanAttack(Unit#11, false)", TimerReport(25),
                           "UnitSetCanAttack(Unit#11, true)", "Event(BSE_UNIT_KILLED, Unit#12, 0, 0)",
                           "UnitSetCanAttack(Unit#11, false)", TimerReport(29), "UnitSetCanAttack(Unit#11, true)"})));
}

// ---- Every step's reminder: it prompts when the step begins and once per period after, and the
// first report after the step is done says nothing and arms nothing.

enum Step {
    // Steps in mission order. Reach depends on this order, returning earlier for earlier steps.
    EnterUnderworld,
    ReachTop,
    Rest,
    Disarm,
    // The disarm prompt again, but ended by the thief no longer being alive rather than by its
    // order.
    DisarmThiefGone,
    RepairKeep,
    DemolishKeep,
    OpenKingsScreen,
    SelectUnitA,
    SelectUnitB,
    HurtUnitB,
};

struct ReminderCase {
    // Which step the case reaches and completes.
    Step step;
    const char* name;
    // The reminder's own countdown timer, re-armed each period.
    unsigned timer;
    // The period exactly as the expected timer call writes it.
    const char* period;
    // The line the reminder speaks each period.
    unsigned line;
};

// Failures show the case by its name.
void PrintTo(const ReminderCase& c, std::ostream* os) { *os << c.name; }

class PrimerOp5Reminders : public Primer5, public ::testing::WithParamInterface<ReminderCase> {
protected:
    // Plays up to the step's beginning.
    void Reach(Step step)
    {
        PlayOpening();
        // The first prompt starts right after the opening.
        if (step == EnterUnderworld)
            return;
        // The top step is reached by entering the underworld and running timer 7 only. The full
        // underworld lesson would complete the step.
        if (step == ReachTop) {
            Fire(107);
            RunTimer(7);
            return;
        }
        PlayUnderworld();
        PlayTrapGoesOff();
        if (step == Rest)
            return;
        PlayRest();
        // Both disarm cases wait right after rest, when the thief's order is awaited.
        if (step == Disarm || step == DisarmThiefGone)
            return;
        PlayDisarm();
        PlayPlaceOfPower();
        PlayExpansion();
        // Timer 17 starts the keep lesson, so the repair step waits from here.
        RunTimer(17);
        if (step == RepairKeep)
            return;
        // Repair reaches the demolish step. Demolishing and timer 20 reach the king's screen.
        Fire(23, ArmedOn(23));
        if (step == DemolishKeep)
            return;
        Fire(99, ArmedOn(99));
        RunTimer(20);
        if (step == OpenKingsScreen)
            return;
        // Opening the screen and running timers 22 and 23 reach unit A's selection.
        Fire(182);
        RunTimer(22);
        RunTimer(23);
        if (step == SelectUnitA)
            return;
        Fire(5, ArmedOn(5));
        RunTimer(25);
        // The newest kill trigger here is the bugbear's; timer 27 then brings unit B.
        Fire(7, LatestArmedOn(7));
        RunTimer(27);
        if (step == SelectUnitB)
            return;
        // Unit B selected and timer 29 arm unit B's health watch, the last step.
        Fire(5, ArmedOn(5));
        RunTimer(29);
    }

    // Does what the step asks (or, for the thief, takes it out of play).
    void Complete(Step step)
    {
        switch (step) {
        case EnterUnderworld: Fire(107); break;
        case ReachTop: Fire(34, 0, b.Id("WP_TRANSITION_TOP"), 20); break;
        case Rest: PlayRest(); break;
        case Disarm: Fire(88, ArmedOn(88), 29); break;
        // The host reports the thief armed for the order as not alive, instead of a kill being
        // fired. The reminder must notice the loss through its own query.
        case DisarmThiefGone: b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(ArmedOn(88))}, vhost::Value::B(false)); break;
        case RepairKeep: Fire(23, ArmedOn(23)); break;
        case DemolishKeep: Fire(99, ArmedOn(99)); break;
        case OpenKingsScreen: Fire(182); break;
        case SelectUnitA:
        case SelectUnitB: Fire(5, ArmedOn(5)); break;
        case HurtUnitB: Fire(11, ArmedOn(11), 100); break;
        }
    }
};

// What a reminder's report did, its queries left out.
Lines Acts(const Lines& handled)
{
    Lines out;
    for (const std::string& line : handled)
        if (line.rfind("UnitIsUnitAlive(", 0) != 0)
            out.push_back(line);
    return out;
}

TEST_P(PrimerOp5Reminders, RepeatsUntilTheStepIsDone)
{
    const ReminderCase& c = GetParam();
    Reach(c.step);
    // The step's first prompt (a timer of 0 s may already have reported).
    const Lines journal = b.Journal();
    // A step timer armed at 0 s may already have reported during Reach. Running it again would
    // give a second prompt and break the next checks.
    if (std::find(journal.begin(), journal.end(), TimerReport(c.timer)) == journal.end())
        RunTimer(c.timer);
    // Each prompt speaks the step's line and re-arms the step's timer with its period.
    const Lines prompt = {Said(c.line), Timer(c.timer, c.period)};
    EXPECT_THAT(Acts(Handled(TimerReport(c.timer))), ElementsAreArray(LinesLike(prompt)));

    std::size_t mark = Mark();
    // The second report must repeat the prompt exactly, showing the timer re-arms itself every
    // period.
    RunTimer(c.timer);
    EXPECT_THAT(Acts(Handled(TimerReport(c.timer), mark)), ElementsAreArray(LinesLike(prompt)));

    // Its next report may fall due while the completion speaks.
    mark = Mark();
    // Completing first makes the next report the first one after the step is done.
    Complete(c.step);
    RunTimer(c.timer);
    EXPECT_THAT(Acts(Handled(TimerReport(c.timer), mark)), IsEmpty());
    // No report of the step's timer may be left pending after that report.
    EXPECT_FALSE(b.FindPending(0, c.timer));
    EXPECT_EQ(CountMatching(b.Calls(mark), Said(c.line) + std::string("*")), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrimerOp5Reminders,
    ::testing::Values(ReminderCase{EnterUnderworld, "EnterUnderworld", 6, "20", 6300},
                      ReminderCase{ReachTop, "ReachTop", 9, "10", 6315},
                      ReminderCase{Rest, "Rest", 13, "30", 6360},
                      ReminderCase{Disarm, "Disarm", 14, "20", 6395},
                      ReminderCase{DisarmThiefGone, "DisarmThiefGone", 14, "20", 6395},
                      ReminderCase{RepairKeep, "RepairKeep", 18, "30", 6540},
                      ReminderCase{DemolishKeep, "DemolishKeep", 19, "35", 6570},
                      ReminderCase{OpenKingsScreen, "OpenKingsScreen", 21, "10", 6600},
                      ReminderCase{SelectUnitA, "SelectUnitA", 24, "20", 6685},
                      ReminderCase{SelectUnitB, "SelectUnitB", 28, "10", 6755},
                      ReminderCase{HurtUnitB, "HurtUnitB", 30, "10", 6770}),
    [](const ::testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace p5
