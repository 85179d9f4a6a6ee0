// Setup of Primer_Op_2, Primer_Op_4 and Primer_Op_5: the same teaching
// state as the first family, reached in another order, with each
// mission's own tail at the end.
#include "L_Vector.h"
#include "TrainingFrame.h"

namespace {

// Building types that Primer_Op_5 keeps switched off until its king's
// screen lesson.
const unsigned int kPrimerOp5LockedBuildings[] = {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93};

// This runs last in Setup, after the shared switches; any other mission type adds nothing.
void SecondFamilyTail(BattleScriptInterface* bsi, unsigned int missionType)
{
    switch (missionType) {
    case MISSION_TYPE_PRIMER_OP_2:
        bsi->SetRoadblockPassability(0, false);
        bsi->SetRoadblockPassability(1, false);
        bsi->SetRoadblockPassability(2, false);
        bsi->SetCanSuicideUnits(false);
        bsi->InterfaceEnableKingsScreenButton(false);
        break;
    case MISSION_TYPE_PRIMER_OP_4:
        bsi->BuildingSetWallUpgradeButtonShouldFadeIn(false);
        // Gives player 0 10000 experience at the start.
        bsi->PlayerGiveGlobalExperience(0, 10000, false, 0xFFFFFFFFu, true);
        bsi->SetCanSuicideUnits(false);
        bsi->InterfaceEnableKingsScreenButton(false);
        break;
    case MISSION_TYPE_PRIMER_OP_5:
        bsi->BuildingSetBuildingDemolishButtonShouldFadeIn(false);
        // This runs after the build list, so these types stay off, including 25, 26, 50 and 93,
        // which the list never names.
        for (unsigned int type : kPrimerOp5LockedBuildings)
            bsi->EnableBuildingType(type, false);
        // Primer_Op_5 leaves the king's screen button as it is.
        bsi->SetCanSuicideUnits(false);
        break;
    default:
        break;
    }
}

} // namespace

void TrainingSetupSecondFamily(BattleScriptInterface* bsi, unsigned int missionType)
{
    TrainingBattleBegins();
    const bool op4 = missionType == MISSION_TYPE_PRIMER_OP_4;
    // Primer_Op_2 starts with 0 zerths and 0 secondary resource; _4 and _5 start with 5000 of
    // each.
    const float resources = missionType == MISSION_TYPE_PRIMER_OP_2 ? 0.0f : 5000.0f;

    bsi->EnableCheckForEndGame(false);
    // Fades with four float channels instead of L_COLOR_BLACK, so this family needs no colour
    // constants.
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    // Loads the narrator without subtitles; DialogueEnableSubtitles follows near the end of Setup.
    LoadNarrator(bsi);
    if (op4)
        bsi->RegisterNextKeyEvent(); // nothing acts on its report
    // Primer_Op_4's list leaves out EnableUnitType(144, true), giving 59 calls instead of 60.
    if (op4)
        SetupTrainingBuildListNo144(bsi);
    else
        SetupTrainingBuildList(bsi);
    bsi->ResourceSetZerths(0, resources);
    bsi->ResourceSetSecondaryResource(0, resources);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->EnableAIManager(false);
    bsi->SetMissionType(missionType);
    // TrainingStartTimer gives 0 for all three missions of this family.
    ArmStartTimer(bsi, TrainingStartTimer(missionType));
    bsi->ZerthFallEnableZerthReplenish(false);
    bsi->ZerthFallSetAmbientEnabled(false, false);
    // Primer_Op_5 keeps its below-ground minimap.
    if (missionType != MISSION_TYPE_PRIMER_OP_5)
        bsi->HideMinimap(L_TERRAIN_LAYER_BELOW_GROUND);
    bsi->DialogueEnableSubtitles();
    SecondFamilyTail(bsi, missionType);
}
