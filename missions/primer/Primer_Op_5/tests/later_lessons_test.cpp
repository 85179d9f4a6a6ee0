// The place-of-power, expansion, keep, king's-screen and damage-resistance
// lessons, and the end of the mission.
#include "L_Color.h"
#include "Primer5Fixture.h"

namespace p5 {
namespace {

class Primer5Later : public Primer5 {
protected:
    // Plays the opening, underworld, trap, rest and disarm lessons in that order. Each one waits
    // on the state the one before leaves, so none can be skipped or reordered.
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
    // Four units per party: two of type 143, then a 148 and a 147. The expected lines are compared
    // in order, so this table fixes the order the restock must create them in.
    const unsigned types[4] = {143, 143, 148, 147};
    for (unsigned k = 0; k < 4; ++k) {
        // Names count up from firstUnit. FreshParty(10) gives Unit#10 to Unit#13: eight lines, a
        // create and a no-regeneration line for each.
        const std::string unit = "Unit#" + std::to_string(firstUnit + k);
        out.push_back("UnitCreate(" + std::to_string(types[k]) + ", 0, " + unit + ", WP_POP_RESET_SPAWN, false, true)");
        out.push_back("UnitSetCanRegenerateHealth(" + unit + ", false)");
    }
    return out;
}

TEST_F(Primer5Later, PlaceOfPowerLessonRestocksALostPartyUntilThePlaceIsTaken)
{
    PlayToPlaceOfPower();
    std::size_t mark = Mark();
    RunTimer(15);
    Lines guards;
    // Three guards for player 1. k = 0, 1, 2 gives Unit#7, Unit#8, Unit#9 of types 79, 80, 81,
    // each with its own numbered spawn and facing waypoint.
    for (unsigned k = 0; k < 3; ++k) {
        const std::string unit = "Unit#" + std::to_string(7 + k), n = std::to_string(k + 1);
        guards.push_back("UnitCreate(" + std::to_string(79 + k) + ", 1, " + unit + ", WP_POP_BUGBEAR_SPAWN_" + n +
                         ", false, true)");
        guards.push_back("UnitFaceWaypoint(" + unit + ", WP_POP_BUGBEAR_FACE_" + n + ", false, false)");
        guards.push_back("UnitSetGoldValue(" + unit + ", 0)");
    }
    // Guards first, then two roadblocks opened and the lines, and only then the two watches, place
    // taken and party lost.
    EXPECT_EQ(Handled(TimerReport(15), mark),
              Cat({guards,
                    {"SetRoadblockPassability(4, true)", "SetRoadblockPassability(7, true)"},
                    Says({6440, 6445, 6450}),
                    {"RegisterPlayerGainedPlaceOfPowerAtObject(0, PLACE_OF_POWER)", "RegisterAllUnitsDead(0)"}}));

    // Every unit of player 0 lost: a fresh party, and the watch re-armed.
    mark = Mark();
    // The party-lost report for player 0. The expected list ends with the same watch armed again,
    // so a second wipe-out before the place is taken restocks too.
    Fire(29, 0);
    EXPECT_EQ(Handled("Event(BSE_ALL_UNITS_DEAD, 0, 0, 0)", mark),
              Cat({Says({3760, 6450}), FreshParty(10), {"RegisterAllUnitsDead(0)"}}));

    mark = Mark();
    // Taking the place ends the lesson: three lines and timer 16 armed for two seconds on.
    Fire(71);
    EXPECT_EQ(Handled("Event(BSE_PLAYER_GAINED_PLACE_OF_POWER_AT_OBJECT, 0, 0, 0)", mark), Cat({Says({6455, 6460, 6465}), {Timer(16, "2")}}));

    // Once the place is taken, a lost party is not replaced.
    mark = Mark();
    Fire(29, 0);
    // The empty list means not even the watch is re-armed after the place is taken.
    EXPECT_EQ(b.Calls(mark), Lines{});
}

TEST_F(Primer5Later, ExpansionLessonClearsTheStageAndWaitsForTheGrid)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    const std::size_t mark = Mark();
    // Timer 16, armed when the place was taken, starts the expansion lesson.
    RunTimer(16);
    // Rest units 1 and 2, the thief, then rest unit 3.
    EXPECT_EQ(Handled(TimerReport(16), mark),
              Cat({{"UnitDelete(Unit#4)", "UnitDelete(Unit#5)", "UnitDelete(Unit#6)", "UnitDelete(Unit#3)",
                     "PlaceOfPowerSetPlayerIDAtObject(PLACE_OF_POWER, 1)", Line(6490),
                     "UnitCreate(143, 0, Unit#10, WP_EXPANSION_SPAWN, false, true)",
                     "UnitSetCanRegenerateHealth(Unit#10, false)", "SetTerrainLayerToAboveGround()",
                     "GameCameraMoveToWaypoint(WP_EXPANSION_CAMERA)"},
                    Says({6495, 6500, 6505, 6510}),
                    {"RegisterTownGridControlledByPlayer(0, EXPANSION_GRID)"}}));
    // The grid report carries player 0 and the grid's id as its first two arguments, matching the
    // registration expected above.
    Fire(129, 0, b.Id("EXPANSION_GRID"));
    EXPECT_EQ(Handled("Event(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, EXPANSION_GRID, 0)", mark), Cat({Says({6515, 6520, 6525}), {Timer(17, "2")}}));
}

TEST_F(Primer5Later, KeepLessonPlacesAWoundedKeepToRepairThenDemolish)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    const std::size_t mark = Mark();
    RunTimer(17);
    Lines nodes;
    // Nodes 0 to 16 except 3 are made unselectable: sixteen lines, leaving node 3 as the only node
    // not switched off.
    for (unsigned node = 0; node <= 16; ++node)
        if (node != 3)
            nodes.push_back("TownGridSetNodeSelectable(TOWN_GRID, " + std::to_string(node) + ", false)");
    // The keep is placed at 25% health and watched for rising above 26%. Any repair past one point
    // completes the step.
    EXPECT_EQ(Handled(TimerReport(17), mark),
              Cat({{"UnitDelete(Unit#10)", "PlaceTownGrid(TOWN_GRID, 0, true)",
                     "BuildingSetBuildingDemolishButtonShouldFadeIn(false)",
                     "BuildingSetKeepDemolishButtonShouldFadeIn(false)",
                     "PlaceTownGridBuilding(TOWN_GRID, \"J_Grid_Location_03\", 8, Building#1)",
                     "BuildingSetHealthPct(Building#1, 25)"},
                    nodes,
                    {"SetTerrainLayerToAboveGround()", "GameCameraScrollToWayPoint(WP_TOWN_GRID, 1)"},
                    Says({6530, 6535}),
                    {Timer(18, "0"), "RegisterBuildingHealthAbovePercentage(Building#1, 26)"}}));

    // The building id is taken from the trigger the host armed for the health report, not assumed.
    // The same id then serves the destroyed report below.
    const unsigned keep = ArmedOn(23);
    Fire(23, keep);
    EXPECT_EQ(Handled("Event(BSE_BUILDING_HEALTH_ABOVE_PERCENTAGE, Building#1, 0, 0)", mark),
              Cat({Says({6545, 6550, 6555, 6560, 6565}),
                    {"BuildingSetBuildingDemolishButtonShouldFadeIn(true)", "RegisterBuildingDestroyed(Building#1)",
                     Timer(19, "0")}}));
    // Demolishing the repaired keep ends the lesson with four lines and timer 20 at 0 s.
    Fire(99, keep);
    EXPECT_EQ(Handled("Event(BSE_BUILDING_DESTROYED, Building#1, 0, 0)", mark), Cat({Says({6575, 6580, 6585, 6587}), {Timer(20, "0")}}));
}

TEST_F(Primer5Later, KingsScreenLessonUnlocksBuildingsAndRestoresTheDialogueBackground)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    const std::size_t mark = Mark();
    PlayKeep();
    RunTimer(20);
    Lines unlocked;
    // Fourteen building types are unlocked, in exactly this order, before the lesson's lines.
    for (unsigned type : {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93})
        unlocked.push_back("EnableBuildingType(" + std::to_string(type) + ", true)");
    EXPECT_EQ(Handled(TimerReport(20), mark),
              Cat({unlocked, Says({6590, 6595}), {"RegisterKingsScreenOpen()", Timer(21, "0")}}));

    // The background in force when the screen is opened.
    b.AnswerOut("DialogueGetInGameBackgroundColor", {}, 0, vhost::Value::C(0x80336699u));
    // The host's answers for the two background queries. The expected list checks both are read
    // before being overwritten with opaque black and alpha 1, and written back unchanged after the
    // tenth line.
    b.Answer("DialogueGetInGameBackgroundMaxAlpha", vhost::Value::F(0.4f));
    Fire(182);
    Lines lines;
    // Ten lines, all with the same colours, 800 delay and flags. Only the line number changes.
    for (unsigned line : {6605, 6610, 6615, 6620, 6625, 6630, 6635, 6640, 6645, 6650})
        lines.push_back("DialoguePlayLine(10, " + std::to_string(line) +
                        ", 0xFFFFFFFF, 0xFF000000, true, 800, -1, -1, -1, true, -1, true)");
    EXPECT_EQ(Handled("Event(BSE_KINGS_SCREEN_OPEN, 0, 0, 0)", mark),
              Cat({{"DialogueGetInGameBackgroundColor(0x80336699)", "DialogueSetInGameBackgroundColor(0xFF000000)",
                     "DialogueGetInGameBackgroundMaxAlpha()", "DialogueSetInGameBackgroundMaxAlpha(1)"},
                    lines,
                    {"DialogueSetInGameBackgroundColor(0x80336699)", "DialogueSetInGameBackgroundMaxAlpha(0.4)",
                     Timer(22, "2")}}));
}

TEST_F(Primer5Later, KingsScreenLinesEachPlayToTheirEndBeforeTheNext)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    PlayKeep();
    RunTimer(20);
    // Every dialogue line lasts 2 s in this run, so the elapsed game time shows whether the lines
    // wait for each other.
    b.SetDefaultLineLength(2.0f);
    // Worked: ten lines × (0.8 s delay + 2 s) = 28 s. Lines that overlapped would take far less.
    const double opened = b.GameTime();
    Fire(182);
    // Ten lines of 2 s, each after its 800 ms delay.
    EXPECT_NEAR(b.GameTime() - opened, 28.0, 1e-3);
}

TEST_F(Primer5Later, KingsScreenLessonPutsBackWhatTheHostHeld)
{
    PlayToPlaceOfPower();
    PlayPlaceOfPower();
    PlayExpansion();
    PlayKeep();
    RunTimer(20);
    // The game's background before the lesson (set on the host's side).
    b.Facade()->DialogueSetInGameBackgroundColor(L_Color(0.2f, 0.4f, 0.6f, 0.5f));
    b.Facade()->DialogueSetInGameBackgroundMaxAlpha(0.75f);
    // The background is set through the host's own interface rather than answered, so the lesson
    // must read and restore the values actually stored.
    Fire(182);
    L_Color after;
    b.Facade()->DialogueGetInGameBackgroundColor(after);
    // Colours are compared as packed words, so what must match is the channels after rounding into
    // the word.
    EXPECT_EQ(after.GetWord(), L_Color(0.2f, 0.4f, 0.6f, 0.5f).GetWord());
    EXPECT_FLOAT_EQ(b.Facade()->DialogueGetInGameBackgroundMaxAlpha(), 0.75f);
}

TEST_F(Primer5Later, DamageResistanceLessonToTheWin)
{
    PlayToDamageResistance();
    std::size_t mark = Mark();
    RunTimer(22);
    // Timers 22 and 23 both run before either report is checked. Each report's calls are picked
    // out separately below.
    RunTimer(23);
    EXPECT_EQ(Handled(TimerReport(22), mark),
              Cat({{"SetRoadblockPassability(8, false)"}, Says({6655, 6660, 6665, 6670, 6675, 6680}),
                    {Timer(23, "1")}}));
    // The three units are named in creation order, Unit#11 to Unit#13, following the expansion's
    // Unit#10.
    const std::string a = "Unit#11", bugbear = "Unit#12", unitB = "Unit#13";
    EXPECT_EQ(Handled(TimerReport(23), mark),
              (Lines{"UnitCreate(148, 0, " + a + ", WP_DAMAGE_RESISTENCE_SORCERER, false, true)",
                     "UnitBattleGearRemoveBattleGear(" + a + ", 24)", "UnitSetOverrideParameters(" + a + ", 292)",
                     "UnitSetCanAttack(" + a + ", false)", "UnitSetCanRegenerateHealth(" + a + ", false)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + a + ", 0)", Line(6682),
                     Timer(24, "0"), "RegisterUnitSelected(" + a + ")"}));

    mark = Mark();
    // Unit A's selection is fired on the unit the host armed the selected report for.
    Fire(5, ArmedOn(5));
    EXPECT_EQ(Handled("Event(BSE_UNIT_SELECTED, " + a + ", 0, 0)", mark), Cat({Says({6695, 6700}), {Timer(25, "2")}}));
    RunTimer(25);
    RunTimer(26);
    EXPECT_EQ(Handled(TimerReport(25), mark),
              Cat({{"UnitCreate(79, 1, " + bugbear + ", WP_DAMAGE_RESISTENCE_BUGBEAR, false, true)",
                     "UnitSetOverrideParameters(" + bugbear + ", 290)", "UnitSetGoldValue(" + bugbear + ", 0)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + bugbear + ", 0)"},
                    Says({6705, 6710, 6715, 6720, 6725}),
                    {"RegisterUnitKilled(" + bugbear + ")", Timer(26, "0"), "UnitSetCanAttack(" + a + ", true)"}}));
    EXPECT_EQ(Handled(TimerReport(26), mark), (Lines{Line(6730), "SetRoadblockPassability(8, true)"}));

    mark = Mark();
    // The expected event names Unit#12, so the trigger taken here must be the bugbear's, armed
    // after any earlier kill triggers.
    Fire(7, LatestArmedOn(7));
    // Unit A loses its attack first, then goes back to its spawn, with an effect played at its
    // position before and after the move.
    EXPECT_EQ(Handled("Event(BSE_UNIT_KILLED, " + bugbear + ", 0, 0)", mark),
              Cat({{"UnitSetCanAttack(" + a + ", false)"}, Says({6735, 6740, 6745}),
                    {"SetRoadblockPassability(8, false)", "EffectPlayAtUnitPosition(840, " + a + ", 0)",
                     "UnitSetPosition(" + a + ", WP_DAMAGE_RESISTENCE_SORCERER)",
                     "EffectPlayAtUnitPosition(840, " + a + ", 0)", Timer(27, "2")}}));
    RunTimer(27);
    EXPECT_EQ(Handled(TimerReport(27), mark),
              (Lines{"UnitCreate(273, 1, " + unitB + ", WP_DAMAGE_RESISTENCE_BUGBEAR, false, true)",
                     "UnitSetOverrideParameters(" + unitB + ", 291)", "UnitSetGoldValue(" + unitB + ", 0)",
                     "SetTerrainLayerToBelowGround()", "GameCameraScrollToUnit(" + unitB + ", 0)", Line(6750),
                     "RegisterUnitSelected(" + unitB + ")", Timer(28, "0")}));

    mark = Mark();
    Fire(5, ArmedOn(5));
    // Selecting unit B only arms timer 29. The lines and unit A's attack come from that timer.
    EXPECT_EQ(Handled("Event(BSE_UNIT_SELECTED, " + unitB + ", 0, 0)", mark), Lines{Timer(29, "2")});
    RunTimer(29);
    EXPECT_EQ(Handled(TimerReport(29), mark),
              Cat({Says({6760, 6765}),
                    {Timer(30, "0"), "RegisterUnitHealthBelowPercentage(" + unitB + ", 100)",
                     "UnitSetCanAttack(" + a + ", true)", "SetRoadblockPassability(2, true)",
                     "SetRoadblockPassability(8, true)"}}));

    mark = Mark();
    // The health report carries 100 as its second argument, the threshold registered for unit B.
    Fire(11, ArmedOn(11), 100);
    EXPECT_EQ(Handled("Event(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, " + unitB + ", 100, 0)", mark),
              Cat({Says({6775, 6780, 6785}), {Timer(31, "2")}}));
    RunTimer(31);
    EXPECT_EQ(Handled(TimerReport(31), mark), Cat({Says({6790, 6795, 6800, 6805, 6810}), {Timer(32, "2")}}));
    // The game must not end before timer 32 has run.
    EXPECT_FALSE(b.Ended());
    RunTimer(32);
    EXPECT_EQ(Handled(TimerReport(32), mark), Lines{"EndGame(true, -1)"});

    EXPECT_TRUE(b.Won());
    EXPECT_EQ(b.Cause(), -1);
    EXPECT_EQ(b.EndGameCount(), 1);
    // Advancing 600 more must leave the end count at one and record no anomaly.
    b.Advance(600);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(Primer5Later, UnitACanAttackOnlyAgainstTheBugbearAndAfterUnitBIsChosen)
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
    // Keeps only unit A's attack switches and the reports around them, so their relative order can
    // be checked apart from everything else in the journal.
    for (const std::string& line : b.Journal(mark))
        if (line.rfind("UnitSetCanAttack(", 0) == 0 || line == TimerReport(23) || line == TimerReport(25) ||
            line.rfind("Event(BSE_UNIT_KILLED, ", 0) == 0 || line == TimerReport(29))
            seen.push_back(line);
    // Unit A may attack only from timer 25 until the bugbear dies, and again from timer 29.
    EXPECT_EQ(seen, (Lines{TimerReport(23), "UnitSetCanAttack(Unit#11, false)", TimerReport(25),
                           "UnitSetCanAttack(Unit#11, true)", "Event(BSE_UNIT_KILLED, Unit#12, 0, 0)",
                           "UnitSetCanAttack(Unit#11, false)", TimerReport(29), "UnitSetCanAttack(Unit#11, true)"}));
}

} // namespace
} // namespace p5
