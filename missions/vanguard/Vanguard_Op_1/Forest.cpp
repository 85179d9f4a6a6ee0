// Vanguard_Op_1: the forest. Forest ettins that shake the trees and must be
// killed (shown once by a soft cinematic), a wounded ranger whose healing
// brings three rangers to the player, two faeries of whom the player keeps
// the one met first, a heart whose fall opens the faerie ring, and a wall of
// brambles that burns.
#include "State.h"

namespace {

void EttinOverride(BattleScriptInterface* bsi, unsigned int unit)
{
    SetOverrideByDifficulty(bsi, g_Difficulty, unit, 21, 17, 339);
}

void CreateForestEttin(BattleScriptInterface* bsi, unsigned int slot, unsigned int waypoint)
{
    bsi->UnitCreate(24, 1, g_Ettins[slot], waypoint, false, true);
    EttinOverride(bsi, g_Ettins[slot]);
    bsi->RegisterUnitKilled(g_Ettins[slot]);
    bsi->RegisterUnitHitByWeaponType(g_Ettins[slot], 210);
}

const unsigned int* TreeWaypoint(unsigned int k)
{
    const unsigned int* const trees[ETTIN_TREE_COUNT] = {
        &WP_ETTIN_TREE_1, &WP_ETTIN_TREE_2, &WP_ETTIN_TREE_3, &WP_ETTIN_TREE_4, &WP_ETTIN_TREE_5,
        &WP_ETTIN_TREE_6, &WP_ETTIN_TREE_7, &WP_ETTIN_TREE_8, &WP_ETTIN_TREE_9,
    };
    return trees[k - 1];
}

// The ettin watches for its arrival at trees first to last (1-based).
void WatchTrees(BattleScriptInterface* bsi, unsigned int ettin, unsigned int first, unsigned int last)
{
    for (unsigned int k = first; k <= last; ++k)
        bsi->RegisterUnitNearWaypoint(ettin, *TreeWaypoint(k), 3);
}

// The tree (1-based) at a waypoint, or 0 when it is none of the nine.
unsigned int TreeAt(unsigned int waypoint)
{
    for (unsigned int k = 1; k <= ETTIN_TREE_COUNT; ++k)
        if (waypoint == *TreeWaypoint(k))
            return k;
    return 0;
}

// A unit the mission never created (0) is not ordered about.
void MoveIfThere(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    if (unit != 0)
        bsi->UnitMoveWaypoint(unit, waypoint, true, false, false, true);
}

bool NormalOrHard()
{
    return g_Difficulty == DIFFICULTY_NORMAL || g_Difficulty == DIFFICULTY_HARD;
}

// The wounded ranger is in view: the rangers greet the player and wait for
// him to be healed.
void RangersGreet(BattleScriptInterface* bsi)
{
    bsi->RegisterUnitHealthAbovePercentage(g_WoundedRanger, 51.0f);
    StartStream(bsi, 25); // carries tag 107
    bsi->RegisterCountdownGameTimer(TIMER_HINT_HEAL_RANGER, 30.0f, NONE_ID);
}

// The faerie asks the player to look at her; being seen keeps her.
void AskToBeSeen(BattleScriptInterface* bsi, unsigned int faerie)
{
    bsi->AddGameMessageText(6, NONE_ID);
    bsi->GameMessageSetCameraEndUnitPosition(faerie);
    bsi->RegisterUnitInViewOfCamera(faerie, 0);
}

void FaerieTriggerReached(BattleScriptInterface* bsi, unsigned int waypoint)
{
    if (g_FaerieMet)
        return;
    if (waypoint == WP_FAERIE_TRIGGER_1) {
        if (bsi->GameCameraIsUnitInView(g_Faerie1))
            KeepFaerie1(bsi);
        else
            AskToBeSeen(bsi, g_Faerie1);
    } else if (waypoint == WP_FAERIE_TRIGGER_2) {
        if (bsi->GameCameraIsUnitInView(g_Faerie2))
            KeepFaerie2(bsi);
        else
            AskToBeSeen(bsi, g_Faerie2);
    }
}

namespace {
// Both pleas arm tag 78, so the one plea that plays reports it twice; her
// quest is handed out once. Not saved: both reports come in one instant.
bool s_PleaHeard = false;
} // namespace

void FaerieDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag == 78) {
        if (s_PleaHeard)
            return;
        s_PleaHeard = true;
        // Each faerie has her own objective; the other one's is set aside.
        if (g_Faerie2Chosen) {
            bsi->MissionObjectiveEnable(6, NONE_ID, NONE_ID, true, false);
            bsi->MissionObjectiveSetActive(7, false);
        } else {
            bsi->MissionObjectiveEnable(7, NONE_ID, NONE_ID, true, false);
            bsi->MissionObjectiveSetActive(6, false);
        }
        bsi->UnitSetNPCDialogueState(g_Faerie, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
        bsi->RegisterDialogueWithNPC(g_Faerie);
    } else if (tag == 79) {
        bsi->UnitPatrolToWaypoint(g_Faerie, WP_FAERIE_B_PATROL_1, true, false, true);
        bsi->UnitPatrolToWaypoint(g_Faerie, WP_FAERIE_B_PATROL_2, true, true, true);
        bsi->UnitPatrolToWaypoint(g_Faerie, WP_FAERIE_B_PATROL_3, true, true, true);
        bsi->UnitPatrolToWaypoint(g_Faerie, WP_FAERIE_B_PATROL_4, true, true, true);
    }
}

// The heart falls: the faerie ring becomes a jump link and the vines go.
void HeartDestroyed(BattleScriptInterface* bsi)
{
    if (!g_Faerie2Chosen) {
        // Also when no faerie was met yet (g_Faerie still 0: nobody to move).
        if (g_Faerie != 0)
            bsi->UnitSetPosition(g_Faerie, WP_FAERIE_TRIGGER_2);
        bsi->MissionObjectiveMarkAsComplete(7, true);
    } else {
        bsi->MissionObjectiveEnable(6, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(6, true);
    }

    bsi->ObjectConnectJumpLinks(g_FaerieRing1, g_FaerieRing0);
    bsi->RegisterObjectContextAction(g_FaerieRing1, 5);
    bsi->RegisterObjectContextAction(g_FaerieRing0, 5);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_FAERIE_RING, 1.0f, NONE_ID);
    StartStream(bsi, 39);
    if (g_Faerie != 0)
        bsi->UnitSetNPCDialogueState(g_Faerie, NPC_DIALOGUE_STATE_NONE);

    for (unsigned int ring : {g_FaerieRing1, g_FaerieRing0}) {
        bsi->ObjectStartCrossFade(ring, 10000, 0.0f);
        bsi->ObjectPlayAnimation(ring, 0, NONE_ID, false);
    }

    bsi->DecalKillDecal(g_VinesDecal1);
    bsi->DecalKillDecal(g_VinesDecal2);
    bsi->ObjectKillObject(g_HeartHead, true);
    bsi->SetRoadblockPassability(6, true);

    for (unsigned int sound : g_FaerieSounds)
        bsi->SoundStopSound(sound, 2.0f);
    bsi->SoundPlaySound(654, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(559, WP_PIXIES, 0.4f, 2.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(559, WP_FAERIE_RING_2, 0.4f, 2.0f, -1.0f, false);
}

} // namespace

void ForgetFaeriePlea()
{
    s_PleaHeard = false;
}

void SpawnForestEttins(BattleScriptInterface* bsi)
{
    CreateForestEttin(bsi, 0, WP_ETTIN_1);
    CreateForestEttin(bsi, 1, WP_ETTIN_2);
    if (g_Difficulty == DIFFICULTY_EASY) {
        bsi->UnitSetOverrideParameters(g_Ettins[0], 21);
        bsi->UnitSetOverrideParameters(g_Ettins[1], 21);
    }
    if (NormalOrHard()) {
        CreateForestEttin(bsi, 3, WP_ETTIN_4);
        WatchTrees(bsi, g_Ettins[3], 1, 5);
    }
    if (g_Difficulty == DIFFICULTY_HARD) {
        CreateForestEttin(bsi, 2, WP_ETTIN_3);
        WatchTrees(bsi, g_Ettins[2], 6, 9);
    }
    WatchTrees(bsi, g_Ettins[0], 6, 9);
    WatchTrees(bsi, g_Ettins[1], 1, 5);
}

void EttinShakesTree(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    const unsigned int k = TreeAt(waypoint);
    if (k == 0)
        return;
    const bool shakes = (unit == g_Ettins[0] && k >= 6) ||
                        ((unit == g_Ettins[1] || unit == g_Ettins[3]) && k <= 5);
    if (shakes)
        bsi->ObjectPlayAnimation(g_EttinTrees[k - 1], 0, 0, false);
}

void OnEttinTrigger(BattleScriptInterface* bsi)
{
    if (!g_EttinSceneShown) {
        StartEttinSoftCinematic(bsi);
        g_EttinSceneShown = true;
        bsi->AddGameMessageText(6, NONE_ID);
    }
    // Reported once no unit of the player is left within 50.
    bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_TRIGGER_ETTINS, 50.0f, 0, BSE_OPERATOR_LESS_OR_EQUAL, NONE_ID, false);
}

void ForestEttinsReturn(BattleScriptInterface* bsi)
{
    MoveIfThere(bsi, g_Ettins[0], WP_ETTIN_1);
    MoveIfThere(bsi, g_Ettins[1], WP_ETTIN_2);
    MoveIfThere(bsi, g_Ettins[3], WP_ETTIN_4);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8);
}

void MoveEttinsInScene(BattleScriptInterface* bsi, unsigned int timer)
{
    if (timer == TIMER_ETTIN_SCENE_MOVE_1) {
        MoveIfThere(bsi, g_Ettins[0], WP_ETTIN_1_GOB);
        if (g_Difficulty == DIFFICULTY_HARD)
            MoveIfThere(bsi, g_Ettins[2], WP_ETTIN_2_GOB);
    } else if (timer == TIMER_ETTIN_SCENE_MOVE_2) {
        MoveIfThere(bsi, g_Ettins[1], WP_ETTIN_2_GOB);
        if (NormalOrHard())
            MoveIfThere(bsi, g_Ettins[3], WP_ETTIN_4_GOB);
    }
}

void EndEttinScene(BattleScriptInterface* bsi)
{
    bsi->CinematicEndSoftCinematicMode();
    g_EttinStopPending = 0;
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_TRIGGER_ETTINS, 30);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_1, 30);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_ETTIN_2, 30);
    // The view as it was before the scene.
    bsi->EnableCloth(g_SavedClothEnabled);
    bsi->CameraSetFarClipPlane(g_SavedFarClipPlane);
    bsi->EnableFogOfWar();
    bsi->SetHyperTerrainMaxDistanceROAMLevelsScale(g_SavedTerrainLodScale, L_TERRAIN_LAYER_ABOVE_GROUND);
    bsi->SetRoadblockPassability(3, false);
    bsi->SetRoadblockPassability(5, false);
}

void EttinStopReached(BattleScriptInterface* bsi)
{
    if (g_EttinStopPending == 0)
        return;
    g_EttinStopPending = 0;
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_1, 20.0f);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_2, 20.0f);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_3, 10.0f);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_ETTIN_STOP_4, 10.0f);
}

void OnForestEttinKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    ++g_EttinKills;
    unsigned int goal = 3;
    if (g_Difficulty == DIFFICULTY_EASY)
        goal = 2;
    else if (g_Difficulty == DIFFICULTY_HARD)
        goal = 4;
    if (g_EttinKills != goal)
        return;
    g_EttinsDefeated = true;
    bsi->MissionObjectiveMarkAsComplete(1, true);
    bsi->RegisterCountdownGameTimer(TIMER_ARM_FROST_GIANT_TRIGGER, 3.0f, NONE_ID); // arms the frost giant's trigger
}

void RangersApproached(BattleScriptInterface* bsi)
{
    if (bsi->GameCameraIsUnitInView(g_WoundedRanger)) {
        RangersGreet(bsi);
    } else {
        bsi->RegisterUnitInViewOfCamera(g_WoundedRanger, 0);
        bsi->AddGameMessageText(6, NONE_ID);
        bsi->GameMessageSetCameraEndWaypoint(WP_RANGERS);
    }
}

void RangersJoin(BattleScriptInterface* bsi)
{
    g_RangersHealed = true;
    for (unsigned int ranger : g_Rangers)
        bsi->UnitChangePlayer(ranger, 0);
    bsi->UnitSetCanRegenerateHealth(g_WoundedRanger, true);
    bsi->UnitMoveWaypoint(g_WoundedRanger, WP_RANGERS, false, false, false, true);
    bsi->UnitMoveWaypoint(g_Rangers[2], WP_RANGERS, false, false, false, true);
    StartStream(bsi, 24);
    bsi->MissionObjectiveEnable(9, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(9, true);
    bsi->RemoveMinimapMarker(WP_RANGERS, 1);
    bsi->EnableBuildingType(1, true);
    bsi->RegisterCountdownGameTimer(TIMER_RANGERS_FACE, 1.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_RANGERS_JOINED, 10.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_START_TRAINING, 10.0f, NONE_ID);
    bsi->RegisterUnitTrainingStartedForType(0, 146);
    bsi->UnitSetNPCDialogueState(g_WoundedRanger, NPC_DIALOGUE_STATE_NONE);
    for (unsigned int ranger : g_Rangers)
        bsi->UnitSetInvincible(ranger, false);
    bsi->AddLoreEntry(47, true);
}

void KeepFaerie1(BattleScriptInterface* bsi)
{
    s_PleaHeard = false; // her plea is still to come
    g_FaerieMet = true;
    g_Faerie = g_Faerie1;
    bsi->UnitDelete(g_Faerie2);
    BuildFaerieStreams(bsi);
    bsi->UnitFaceNearestPlayerUnit(g_Faerie, 0, true, false);
    StartStream(bsi, 36);
}

void KeepFaerie2(BattleScriptInterface* bsi)
{
    s_PleaHeard = false; // her plea is still to come
    g_FaerieMet = true;
    g_Faerie2Chosen = true;
    g_Faerie = g_Faerie2;
    bsi->UnitDelete(g_Faerie1);
    BuildFaerieStreams(bsi);
    bsi->UnitFaceNearestPlayerUnit(g_Faerie, 0, true, false);
    StartStream(bsi, 35);
}

void FaerieHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && value1 == 0)
        FaerieTriggerReached(bsi, value2);
    else if (code == BSE_DIALOGUE_LINE)
        FaerieDialogueLine(bsi, value1);
    else if (code == BSE_OBJECT_DESTROYED && value1 == g_HeartBody)
        HeartDestroyed(bsi);
}

void FaerieTalk(BattleScriptInterface* bsi)
{
    bsi->UnitFaceNearestPlayerUnit(g_Faerie, 0, true, false);
    bsi->RegisterDialogueWithNPC(g_Faerie);
    StartStream(bsi, g_Faerie2Chosen ? 38 : 37);
}

void BurnBrambles(BattleScriptInterface* bsi)
{
    for (const char* name : {"BRAMBLE_2", "BRAMBLE_3", "BRAMBLE_4"}) {
        const unsigned int bramble = bsi->GetObjectID(Name(name));
        bsi->ObjectKillObject(bramble, true);
    }
    bsi->SetRoadblockPassability(2, true);
}
