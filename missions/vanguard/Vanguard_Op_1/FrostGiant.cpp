// Vanguard_Op_1: the end of the mission. A giant at the potion merchant's
// talks, then turns hostile; the frost giant and its wolves guard their post
// and fall back whenever the player draws off; the frost giant's death wins,
// and losing everything loses. OnUnitKilled sends every death to its
// sub-plot.
#include "DialogueStreamNodeParams.h"
#include "State.h"

bool g_BattleEnded = false;

namespace {

// The battle ends once: whichever end comes first stands.
void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause)
{
    if (g_BattleEnded)
        return;
    g_BattleEnded = true;
    bsi->EndGame(won, cause);
}

// Player 0 within 15 of the merchant: the giant has his say.
void MerchantGiantSpeaks(BattleScriptInterface* bsi)
{
    bsi->SetTerrainLayerToAboveGround();
    bsi->GameCameraScrollToUnit(g_MerchantGiant, 1.0f);

    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = g_MerchantGiant;
    bsi->RegisterDialogueLine(105);
    node.eventTag2 = 105; // he turns to the player
    for (unsigned int line : {10000u, 10002u, 10004u}) {
        node.line = line;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
    }
    bsi->RegisterDialogueLine(103);
    node.line = 10006;
    node.eventTag2 = 103; // and turns hostile
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}


void CreateWolf(BattleScriptInterface* bsi, unsigned int& wolf, unsigned int waypoint)
{
    bsi->UnitCreate(301, 1, wolf, waypoint, false, true);
    WolfOverride(bsi, wolf);
    bsi->UnitSetGoldValue(wolf, 0);
    bsi->RegisterUnitKilled(wolf);
}

// A wolf died: when both are dead, the giant howls and two new ones come.
void GiantWolfKilled(BattleScriptInterface* bsi)
{
    if (bsi->UnitIsUnitAlive(g_GiantWolf1) || bsi->UnitIsUnitAlive(g_GiantWolf2))
        return;
    bsi->UnitPlayAnimationOnce(g_FrostGiant, 85, NONE_ID);
    CreateWolf(bsi, g_GiantWolf1, WP_WOLVES_SPAWN_1);
    CreateWolf(bsi, g_GiantWolf2, WP_WOLVES_SPAWN_2);
    bsi->RegisterNumOfKillsForUnit(g_GiantWolf1, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->RegisterNumOfKillsForUnit(g_GiantWolf2, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->UnitMoveToUnit(g_GiantWolf1, g_FrostGiant, true, false, true);
    bsi->UnitMoveToUnit(g_GiantWolf2, g_FrostGiant, true, false, true);
}

// The frost giant is dead: the ending, the bonus objectives, victory.
void Victory(BattleScriptInterface* bsi, BSEvent code)
{
    if (g_BattleEnded)
        return;
    bsi->MissionObjectiveMarkAsComplete(0, false);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    EndingCinematic(bsi);
    bsi->ZerthFallEnableZerthReplenish(false);
    bsi->EnableAIManager(false);
    if (!g_GiantHitByWeapon)
        bsi->MissionObjectiveMarkAsComplete(138, false);
    if (AllBugbearsDead(bsi))
        bsi->MissionObjectiveMarkAsComplete(136, false);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    EndBattle(bsi, true, code);
}

} // namespace

void WolfOverride(BattleScriptInterface* bsi, unsigned int wolf)
{
    SetOverrideByDifficulty(bsi, g_Difficulty, wolf, 345, 347, 346);
}

void MerchantGiantHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2,
                          unsigned int value3)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT) {
        if (value1 != 0 || value2 != WP_POTION_MERCHANT)
            return;
        if (value3 == 40)
            bsi->MissionObjectiveMarkAsComplete(132, true);
        else
            MerchantGiantSpeaks(bsi);
    } else if (code == BSE_DIALOGUE_LINE) {
        if (value1 == 105)
            bsi->UnitFaceNearestPlayerUnit(g_MerchantGiant, 0, true, false);
        else if (value1 == 103)
            bsi->UnitChangePlayer(g_MerchantGiant, 1);
    }
}

void FrostGiantApproached(BattleScriptInterface* bsi)
{
    if (!g_GiantAreaReached) {
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20);
        LaunchFrostGiantCinematic(bsi);
        g_GiantSceneStarted = true;
        bsi->RegisterUnitHitByWeaponType(g_FrostGiant, 225);
    }
    // Reported once no unit of the player is left within 35.
    bsi->RegisterNumUnitsNearWaypoint(0, 0, WP_FROST_GIANT, 35.0f, 0, BSE_OPERATOR_LESS_OR_EQUAL, NONE_ID, false);
    g_GiantAreaReached = true;
}

void FrostGiantReturn(BattleScriptInterface* bsi)
{
    bsi->UnitMoveWaypoint(g_FrostGiant, WP_GIANT_RETREAT, true, false, false, true);
    bsi->UnitMoveWaypoint(g_GiantWolf1, WP_WOLF1_RETREAT, true, false, false, true);
    bsi->UnitMoveWaypoint(g_GiantWolf2, WP_WOLF2_RETREAT, true, false, false, true);
    bsi->RegisterPlayerNearWaypoint(0, WP_FROST_GIANT, 10);
    bsi->RegisterUnitNearWaypoint(g_FrostGiant, WP_GIANT_RETREAT, 3);
    bsi->RegisterUnitNearWaypoint(g_GiantWolf1, WP_WOLF1_RETREAT, 2);
    bsi->RegisterUnitNearWaypoint(g_GiantWolf2, WP_WOLF2_RETREAT, 2);
    bsi->PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, false);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FROST_GIANT, 20);
}

void FrostGiantHitByWeapon(BattleScriptInterface* bsi, unsigned int unit)
{
    if (!Is(unit, g_FrostGiant))
        return;
    g_GiantHitByWeapon = true;
    bsi->UnitEnableEffectAttachments(g_FrostGiant, true, 34);
    bsi->RegisterCountdownGameTimer(TIMER_GIANT_HIT_COOLDOWN, 5.0f, NONE_ID);
    bsi->UnitDamageUnit(g_FrostGiant, 325.0f);
}

void FrostGiantHitCooldownOver(BattleScriptInterface* bsi)
{
    bsi->RegisterUnitHitByWeaponType(g_FrostGiant, 225);
    bsi->UnitEnableEffectAttachments(g_FrostGiant, false, 34);
}

void GiantKillScored(BattleScriptInterface* bsi, unsigned int unit, unsigned int kills)
{
    if (g_GiantKillCount > 5)
        return;
    ++g_GiantKillCount;
    if (g_GiantKillCount == 5)
        bsi->AddHint(112);
    else
        bsi->RegisterNumOfKillsForUnit(unit, kills + 1, BSE_OPERATOR_GREATER_OR_EQUAL);
}

void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit, BSEvent code)
{
    // Empty slots hold "none": a report naming no unit matches none of them.
    if (unit == NONE_ID)
        return;
    if (Is(unit, g_Cube)) {
        OnCubeKilled(bsi);
    } else if (Is(unit, g_FrostGiant)) {
        Victory(bsi, code);
    } else if (Is(unit, g_MerchantGiant)) {
        // His death changes nothing.
    } else if (IsOneOf(unit, g_Ettins, ETTIN_COUNT)) {
        OnForestEttinKilled(bsi, unit);
    } else if (Is(unit, g_BarricadeEttin)) {
        g_BarricadeEttinKilled = true;
    } else if (IsOneOf(unit, g_VillageBugbears, VILLAGE_BUGBEAR_COUNT)) {
        OnVillageBugbearKilled(bsi, unit);
    } else if (Is(unit, g_CrateBugbear1) || Is(unit, g_CrateBugbear2) || Is(unit, g_BuildingBugbear1) ||
               Is(unit, g_BuildingBugbear2) || IsOneOf(unit, g_CaveBugbears, CAVE_BUGBEAR_COUNT) ||
               Is(unit, g_BugbearLeader)) {
        ++g_BugbearKills;
        BugbearCampHandler(bsi, code, unit);
    } else if (Is(unit, g_GiantWolf1) || Is(unit, g_GiantWolf2)) {
        GiantWolfKilled(bsi);
    } else if (IsOneOf(unit, g_CampBugbears, CAMP_BUGBEAR_COUNT)) {
        ++g_BugbearKills;
    }
}

void OnAllUnitsDead(BattleScriptInterface* bsi)
{
    if (g_VillageFreed) {
        // With a base to rebuild from, only a reminder to train units.
        if (!g_UnitProduced)
            bsi->AddHint(12);
        return;
    }
    EndBattle(bsi, false, BSE_NO_EVENT);
}

void OnAllUnitsDeadNoResources(BattleScriptInterface* bsi)
{
    if (g_BattleEnded)
        return;
    bsi->GameCameraMoveToClosestLivingUnit(0, 2.0f);
    bsi->WaitGameTime(10.0f);
    EndBattle(bsi, false, BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE);
}
