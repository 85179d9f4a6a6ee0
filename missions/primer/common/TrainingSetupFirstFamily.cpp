// Setup of Primer_Op_1, Primer_Op_3 and Primer_Op_6: the screen goes
// black at once, the map is looked up, the narrator loaded, the start
// timer armed and the battle switched into its teaching state. The
// opening itself runs on the start timer's report.
#include "L_ColorConstants.h"
#include "L_Vector.h"
#include "TrainingFrame.h"

void TrainingSetupFirstFamily(BattleScriptInterface* bsi, unsigned int missionType)
{
    TrainingBattleBegins();
    bsi->EnableCheckForEndGame(false);
    bsi->SetScriptStatus(-1);
    bsi->FadeScreen(L_COLOR_BLACK, 0.0f);
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    TrainingNarratorSetup(bsi, missionType);
    ArmStartTimer(bsi, TrainingStartTimer(missionType));
    SetupTrainingBuildList(bsi);
    if (missionType == MISSION_TYPE_PRIMER_OP_6)
        bsi->SetShouldPauseOnPanelInit(false);
    else
        bsi->HideMinimap(L_TERRAIN_LAYER_BELOW_GROUND);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->ResourceSetZerths(0, 0.0f);
    bsi->ResourceSetSecondaryResource(0, 0.0f);
    bsi->EnableAIManager(false);
    bsi->SetMissionType(missionType);
    bsi->EnableAllTechniques(false);
    bsi->ZerthFallEnableZerthReplenish(false);
    if (missionType == MISSION_TYPE_PRIMER_OP_6)
        bsi->SetRoadblockPassability(1, false);
    bsi->SetCanSuicideUnits(false);
    if (missionType != MISSION_TYPE_PRIMER_OP_6)
        bsi->InterfaceEnableKingsScreenButton(false);
}
