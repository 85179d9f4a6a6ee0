// The later lessons of Primer_Op_4, at the base: its town grid, a second
// technique, the champion, a further unit, the special building and the
// wall upgrades that end the mission.
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

namespace {

// Nodes 1 to 15 are closed; node 16 is never closed here, only reopened with its group.
constexpr unsigned int kLastUnselectableNode = 15;
constexpr unsigned int kNodesPerGroup = 4;
constexpr unsigned int kLastGroupNode = 16;

// Only the group of four nodes around the player's building stays open:
// nodes 1 to 15 other than that building's are closed, then its group
// (1-4, 5-8, 9-12 or 13-16) is opened. A node outside 1 to 16 opens none.
void OpenOnlyTheBuildingsGroup(BattleScriptInterface* bsi)
{
    // Nodes are numbered from 1. A result of 0 matches no node, so the loop below closes all
    // fifteen.
    const unsigned int node = bsi->TownGridGetAnyNodeWithBuilding(g_TownGrid);
    for (unsigned int i = 1; i <= kLastUnselectableNode; ++i)
        if (i != node)
            bsi->TownGridSetNodeSelectable(g_TownGrid, i, false);
    // Returns with nodes 1 to 15 closed and none reopened.
    if (node < 1 || node > kLastGroupNode)
        return;
    // Rounds down to the group start: node 7 gives (6 / 4) * 4 + 1 = 5, opening 5 to 8; node 16
    // gives 13, opening 13 to 16.
    const unsigned int first = (node - 1) / kNodesPerGroup * kNodesPerGroup + 1;
    for (unsigned int i = first; i < first + kNodesPerGroup; ++i)
        bsi->TownGridSetNodeSelectable(g_TownGrid, i, true);
}

} // namespace

// Reached only through the WP_BASE proximity report, which is registered once two soldiers are
// trained.
void BaseReached(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_BASE_REACHED))
        return;
    // The count is taken from the array size, so editing the list keeps SayLines in step.
    static const unsigned int kLines[] = {5341, 5345, 5350, 5360, 5365, 5370, 5135,
                                          5140, 5145, 5150, 5155, 5375, 5380};
    g_Stage = 9;
    bsi->EnableRally(true);
    SayLines(bsi, kLines, sizeof kLines / sizeof kLines[0]);
    bsi->EnableBuildingType(BUILDING_TYPE_FIRST, true);
    // OnConstructing reads this flag, so from here on a first-type construction report reaches
    // BaseConstructionStarted instead of FirstConstructionStarted.
    g_BaseReached = 1;
    bsi->RegisterBuildingTypeIsConstructing(0, BUILDING_TYPE_FIRST);
    ArmReminder(bsi, 9);
    // Runs last, after the building type is opened and the reminder is armed.
    OpenOnlyTheBuildingsGroup(bsi);
}

void BaseConstructionStarted(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_BASE_CONSTRUCTION_STARTED))
        return;
    g_Stage = 10;
    bsi->EnableBuildingType(BUILDING_TYPE_FIRST, false);
    // SayLineRange steps by 5, so 5390 to 5420 says seven lines.
    SayLineRange(bsi, 5390, 5420);
    bsi->RegisterTechniqueLearned(0, TECHNIQUE_SECOND);
    ArmReminder(bsi, 10);
}

void SecondTechniqueLearned(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SECOND_TECHNIQUE_LEARNED))
        return;
    g_Stage = 11;
    SayLineRange(bsi, 5430, 5460);
    bsi->EnableUnitType(0, UNIT_TYPE_CHAMPION, true);
    // Both resources are topped up by 1000 so the player can afford the champion that is opened
    // above.
    bsi->ResourceAddSecondaryResource(0, 1000.0f);
    bsi->ResourceAddZerths(0, 1000.0f);
    bsi->EnableUnitType(0, UNIT_TYPE_SOLDIER, true);
    NarratorLine(bsi, 5465);
    bsi->RegisterUnitTypeInProduction(UNIT_TYPE_CHAMPION, 0);
    ArmReminder(bsi, 11);
}

void ChampionInProduction(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_CHAMPION_IN_PRODUCTION))
        return;
    static const unsigned int kLines[] = {5475, 5480, 5482};
    g_Stage = 12;
    bsi->EnableUnitType(0, UNIT_TYPE_CHAMPION, false);
    SayLines(bsi, kLines, 3);
    // The third argument, UNIT_TYPE_CHAMPION, comes back as the report's user value, and
    // OnUnitsOnSide matches it to ChampionTrained.
    bsi->RegisterNumUnitsOnSide(0, 1, UNIT_TYPE_CHAMPION, BSE_OPERATOR_GREATER_OR_EQUAL, UNIT_TYPE_CHAMPION);
    // This is a one-shot line, not a repeating reminder; kFollowUps says it only while g_Stage is
    // still at most 12.
    ArmFollowUp(bsi, FOLLOW_UP_CHAMPION_TRAINING);
}

void ChampionTrained(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_CHAMPION_TRAINED))
        return;
    g_Stage = 13;
    SayLineRange(bsi, 5490, 5555);
    bsi->EnableUnitType(0, UNIT_TYPE_FURTHER, true);
    bsi->ResourceAddSecondaryResource(0, 1000.0f);
    bsi->ResourceAddZerths(0, 1000.0f);
    bsi->RegisterUnitTypeInProduction(UNIT_TYPE_FURTHER, 0);
    ArmReminder(bsi, 13);
}

void FurtherUnitInProduction(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FURTHER_UNIT_IN_PRODUCTION))
        return;
    g_Stage = 14;
    SayLineRange(bsi, 5565, 5570);
    // Same pattern as the champion: the user value UNIT_TYPE_FURTHER routes to FurtherUnitTrained,
    // and the follow-up speaks only while g_Stage is at most 14.
    bsi->RegisterNumUnitsOnSide(0, 1, UNIT_TYPE_FURTHER, BSE_OPERATOR_GREATER_OR_EQUAL, UNIT_TYPE_FURTHER);
    ArmFollowUp(bsi, FOLLOW_UP_FURTHER_UNIT_TRAINING);
}

// An archon walks in to the base, and the special building is
// opened. The archon is not kept.
void FurtherUnitTrained(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FURTHER_UNIT_TRAINED))
        return;
    g_Stage = 15;
    bsi->EnableUnitType(0, UNIT_TYPE_FURTHER, false);
    SayLineRange(bsi, 5580, 5615);
    // Starts at 0. The value left after UnitCreate is the unit that the move order is given to.
    unsigned int archon = 0;
    bsi->UnitCreate(UNIT_TYPE_ARCHON, 0, archon, ARCHON_SPAWN, false, true);
    bsi->UnitMoveWaypoint(archon, ARCHON_MOVE, true, false, false, true);
    bsi->GameCameraScrollToWayPoint(ARCHON_MOVE, 2.0f);
    SayLineRange(bsi, 5620, 5660);
    bsi->EnableBuildingType(BUILDING_TYPE_SPECIAL, true);
    // The constructing report reaches SpecialBuildingStarted and the constructed report reaches
    // SpecialBuildingConstructed, because OnConstructing and OnConstructed check this type first.
    bsi->RegisterBuildingTypeIsConstructing(0, BUILDING_TYPE_SPECIAL);
    bsi->RegisterBuildingConstructed(BUILDING_TYPE_SPECIAL, 1, 0, BUILDING_TYPE_SPECIAL);
    ArmReminder(bsi, 15);
}

void SpecialBuildingStarted(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SPECIAL_BUILDING_STARTED))
        return;
    // Stage 16 is set here and again on completion; only the completion arms the stage-16
    // reminder.
    g_Stage = 16;
    NarratorLine(bsi, 5670);
}

void SpecialBuildingConstructed(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SPECIAL_BUILDING_CONSTRUCTED))
        return;
    g_Stage = 16;
    SayLineRange(bsi, 5675, 5720);
    bsi->BuildingSetWallUpgradeButtonShouldFadeIn(true);
    // Fires once three of the town grid's walls are upgrading; Event sends that report to
    // WallsUpgrading.
    bsi->RegisterNumTownGridWallsUpgrading(g_TownGrid, 3, true);
    // The first wall reminder comes late: the lines above already explain.
    bsi->RegisterCountdownGameTimer(TIMER_STAGE_REMINDER, 45.0f, 16);
}

void WallsUpgrading(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_WALLS_UPGRADING))
        return;
    g_Stage = 17;
    SayLineRange(bsi, 5725, 5765);
    // true ends the mission as won, with the walls report named as the cause.
    TrainingEndGame(bsi, true, BSE_NUM_TOWN_GRID_WALLS_UPGRADING);
}
