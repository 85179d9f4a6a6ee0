// The first lessons of Primer_Op_4: raising a building, training soldiers
// and starting and learning a technique, up to sending the player to the
// base.
#include "Primer_Op_4.h"
#include "TrainingFrame.h"

namespace {

// Everything the player may not build or train until a lesson opens it.
const unsigned int kClosedBuildingTypes[] = {3, 8, 10, 33, 1, 6, 0, 2, 13, 30, 26, 25, 93, 50};
const unsigned int kClosedUnitTypes[] = {139, 140, 138, 137, 151, 144};

} // namespace

// The start timer's report: back to full speed, the camera on the base,
// the screen in, everything closed but the first building.
void Opening(BattleScriptInterface* bsi)
{
    bsi->SetGlobalConstructionSpeed(1.0f);
    bsi->GameCameraScrollToWayPoint(WP_BASE, 0.0f);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->DisableFogOfWar(true);
    bsi->EnableShroud(false);
    bsi->EnableRally(false);
    bsi->EnableAllTechniques(false);
    for (unsigned int type : kClosedBuildingTypes)
        bsi->EnableBuildingType(type, false);
    for (unsigned int type : kClosedUnitTypes)
        bsi->EnableUnitType(0, type, false);
    bsi->BuildingSetBuildingDemolishButtonShouldFadeIn(false);
    bsi->BuildingSetKeepDemolishButtonShouldFadeIn(false);
    SayLineRange(bsi, 5000, 5025);
    bsi->EnableBuildingType(BUILDING_TYPE_FIRST, true);
    bsi->RegisterBuildingTypeIsConstructing(0, BUILDING_TYPE_FIRST);
    // The stage word stays 0: the reminder for stage 1 speaks until the
    // first construction moves it on.
    ArmReminder(bsi, 1);
}

void FirstConstructionStarted(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FIRST_CONSTRUCTION_STARTED))
        return;
    g_Stage = 2;
    bsi->EnableBuildingType(BUILDING_TYPE_FIRST, false);
    SayLineRange(bsi, 5035, 5055);
    bsi->RegisterBuildingConstructed(BUILDING_TYPE_FIRST, 1, 0, BUILDING_TYPE_FIRST);
    ArmFollowUp(bsi, FOLLOW_UP_CONSTRUCTION);
}

void FirstBuildingConstructed(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FIRST_BUILDING_CONSTRUCTED))
        return;
    g_Stage = 3;
    NarratorLine(bsi, 5065);
    bsi->EnableUnitType(0, UNIT_TYPE_SOLDIER, true);
    NarratorLine(bsi, 5070);
    bsi->RegisterUnitTypeInProduction(UNIT_TYPE_SOLDIER, 0);
    ArmReminder(bsi, 3);
}

void SoldierInProduction(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SOLDIER_IN_PRODUCTION))
        return;
    g_Stage = 4;
    SayLineRange(bsi, 5080, 5095);
    bsi->RegisterNumUnitsOnSide(0, 1, 1, BSE_OPERATOR_GREATER_OR_EQUAL, UNIT_TYPE_SOLDIER);
    ArmFollowUp(bsi, FOLLOW_UP_SOLDIER_TRAINING);
}

void FirstSoldierTrained(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FIRST_SOLDIER_TRAINED))
        return;
    static const unsigned int kLines[] = {5105, 5110, 5115, 5215};
    g_Stage = 5;
    SayLines(bsi, kLines, 4);
    SayLineRange(bsi, 5225, 5280);
    bsi->EnableAllTechniques(true);
    bsi->RegisterTechniqueStarted(0, TECHNIQUE_FIRST);
    ArmReminder(bsi, 5);
}

void TechniqueStarted(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_TECHNIQUE_STARTED))
        return;
    g_Stage = 6;
    SayLineRange(bsi, 5290, 5300);
    bsi->RegisterTechniqueLearned(0, TECHNIQUE_FIRST);
    ArmFollowUp(bsi, FOLLOW_UP_TECHNIQUE);
}

void FirstTechniqueLearned(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_FIRST_TECHNIQUE_LEARNED))
        return;
    g_Stage = 7;
    SayLineRange(bsi, 5310, 5320);
    bsi->RegisterUnitTypeInProduction(UNIT_TYPE_SOLDIER, 0);
    bsi->RegisterNumUnitsOnSide(0, 2, 2, BSE_OPERATOR_GREATER_OR_EQUAL, UNIT_TYPE_SOLDIER);
    ArmReminder(bsi, 7);
}

// The second soldier going into production only moves the stage on (which
// quiets the stage-7 reminder) and says the training line again.
void SecondSoldierInProduction(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SECOND_SOLDIER_IN_PRODUCTION))
        return;
    g_Stage = 8;
    NarratorLine(bsi, 5080);
}

void SecondSoldierTrained(BattleScriptInterface* bsi)
{
    if (!FirstTime(STEP_SECOND_SOLDIER_TRAINED))
        return;
    g_Stage = 8;
    SayLineRange(bsi, 5120, 5130);
    bsi->RegisterPlayerNearWaypoint(0, WP_BASE, 32);
    ArmReminder(bsi, 8);
}
