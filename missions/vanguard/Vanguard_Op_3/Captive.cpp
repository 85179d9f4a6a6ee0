// Vanguard_Op_3: the main road. The scouting ranger's report wakes the
// lizard army and hands out the objectives against it; the captive is freed
// from her cage by a spell and joins as a second champion; the lizard
// forces, the two tribal defenders and the tribal boss's group are the
// other goals.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

const char* const LIZARD_FORCES[] = {"Lizard Forces - Open Area - Easy", "Lizard Forces - Fortified - Easy",
                                     "Lizard Forces - Blackclaw Guards - Easy"};

void BuildCaptiveStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = captive;
    bsi->DialogueCreateMonologueStream(true, streamIDs[19], false, false, false);
    node.line = 10200;
    bsi->DialogueAddNodeToDialogueStream(streamIDs[19], node);
}

void BuildRangerStream(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = scoutingRanger;
    node.actor = 23;
    bsi->DialogueCreateDialogueStream(streamIDs[21], false, true, false);
    node.line = 10200;
    bsi->DialogueAddNodeToDialogueStream(streamIDs[21], node);
    node.line = 10205;
    node.eventTag2 = 28;
    bsi->DialogueAddNodeToDialogueStream(streamIDs[21], node);
    bsi->RegisterDialogueLine(28);
}

void StartRangerReport(BattleScriptInterface* bsi)
{
    BuildRangerStream(bsi);
    bsi->UnitFaceNearestPlayerUnit(scoutingRanger, 0, true, false);
    StartStream(bsi, 21);
}

void BeginRangerScene(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_SCOUTING_RANGER_SPAWN, 50.0f, true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_SCOUTING_REPORT"), 2.0f, 1u, true, true);
}

// Bonus 150: the player freed her with no enemy (or its ally) near the gate.
void CaptiveBonus(BattleScriptInterface* bsi)
{
    unsigned int n = 0;
    for (unsigned int player : {5u, 2u}) {
        bsi->UnitGetNumUnitsNearWaypoint(player, WP_PRISON_GATE, 25.0f, n);
        if (n == 0) {
            bsi->MissionObjectiveEnable(150, bsi->GetPlayer(0), NONE_ID, false, false);
            bsi->MissionObjectiveMarkAsComplete(150, false);
        }
    }
}

} // namespace

void ArmScoutingTrigger(BattleScriptInterface* bsi)
{
    WatchPlayerNear(bsi, 0, WP_SCOUTING_RANGER_TARGET, 15);
}

void RegisterTribalBossGroup(BattleScriptInterface* bsi)
{
    bsi->RegisterUnitKilled(tribalBoss);
    bsi->RegisterBuildingDestroyed(tribalDefender5);
    bsi->RegisterBuildingDestroyed(tribalDefender2);
}

void PrisonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && x == WP_CAPTIVE_MARRYN) {
        BuildCaptiveStream(bsi);
        StartStream(bsi, 19);
        bsi->UnitPlayAnimationOnce(captive, 6, NONE_ID);
        bsi->AddHint(53);
    } else if (code == BSE_SPELL_ACTIVATED_ON_OBJECT && x == prison) {
        bsi->ObjectPlayAnimation(prison, 0, NONE_ID, false);
        ArmTimer(bsi, TIMER_FREE_CAPTIVE, 3.0f);
    }
}

void FreeCaptive(BattleScriptInterface* bsi)
{
    captiveFreed = true;
    bsi->UnitSetInvincible(captive, false);
    // When she was the last goal the battle is won here; her own steps still
    // follow (her objectives, the bonus, her joining the party).
    CheckVictory(bsi, BSE_COUNTDOWN_TIMER_EXPIRED);
    bsi->MissionObjectiveMarkAsComplete(33, true);
    bsi->MissionObjectiveMarkAsComplete(8, false);
    CaptiveBonus(bsi);
    bsi->UnitChangePlayer(captive, 0);
    bsi->UnitPlayAnimationOnce(captive, 85, NONE_ID);
    bsi->SetRoadblockPassability(0, true);

    DialogueStreamNodeParams node;
    node.speakerUnit = captive;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    node.line = 10205;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);

    bsi->SetIsUsingMultipleChampions(true);
    bsi->AddScriptChampion(2);
    bsi->EnableUnitType(0, 137, true);
}

void ScoutingRangerEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        bsi->UnitCreate(146, 3, scoutingRanger, WP_SCOUTING_RANGER_SPAWN, false, true);
        bsi->UnitMoveWaypoint(scoutingRanger, WP_SCOUTING_RANGER_TARGET, true, false, false, true);
        ArmTimer(bsi, TIMER_RANGER_REPORT, 6.0f);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (x != TIMER_RANGER_REPORT)
            break;
        BeginRangerScene(bsi);
        if (bsi->CinematicIsScriptCameraEnabled()) {
            StartRangerReport(bsi);
        } else {
            bsi->RegisterUnitInViewOfCamera(scoutingRanger, 0);
            bsi->AddGameMessageText(6, NONE_ID);
            bsi->GameMessageSetCameraEndUnitPosition(scoutingRanger);
        }
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        if (x != scoutingRanger)
            break;
        BeginRangerScene(bsi);
        StartRangerReport(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        if (x != 28)
            break;
        bsi->UnitChangePlayer(scoutingRanger, 0);
        bsi->MissionObjectiveMarkAsComplete(19, true);
        bsi->MissionObjectiveEnable(33, bsi->GetPlayer(0), WP_MARRYN_CAGE, true, false);
        bsi->MissionObjectiveEnable(24, bsi->GetPlayer(0), WP_LIZARD_EXPANSION_GRID, false, false);
        bsi->PlayerSetMaxCaptainPopulation(5, 40);
        bsi->EnableAIManager(true);
        bsi->EnableAIPlayer(5, true);
        bsi->EnableAIPickingUpItems(5, false);
        bsi->UnitSpawnEnable(Name("Oratory Attack - Easy"), true);
        bsi->CinematicEndSoftCinematicMode();
        bsi->MissionObjectiveEnable(23, bsi->GetPlayer(0), WP_LIZARD_BASE, false, false);
        bsi->MissionObjectiveEnable(22, bsi->GetPlayer(0), WP_LIZARD_ARMY_1, false, false);
        break;
    default:
        break;
    }
}

void LizardForcesEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1)
{
    if (code == BSE_UNIT_SPAWN_ELIMINATED) {
        for (const char* name : LIZARD_FORCES)
            if (!bsi->IsUnitSpawnEliminated(bsi->GetUnitSpawn(Name(name))))
                return;
        lizardForcesDone = true;
        bsi->MissionObjectiveMarkAsComplete(22, true);
        CheckVictory(bsi, code);
    } else if (code == BSE_BUILDING_DESTROYED) {
        if (a1 == tribalDefender0 || a1 == tribalDefender1)
            ++tribalDefenderKills;
        if (tribalDefenderKills >= 2) {
            tribalDefendersDone = true;
            CheckVictory(bsi, code);
        }
    }
}

namespace {

// The boss and each of the two defender buildings the mission knows. Not a
// slip that this is not always three: a game saved before those buildings
// were part of the goal holds none for them (all-ones), and would otherwise
// never complete objective 21 nor be won; such a game needs the boss alone.
unsigned int BossGroupNeeded()
{
    return 1 + (tribalDefender5 != NONE_ID ? 1 : 0) + (tribalDefender2 != NONE_ID ? 1 : 0);
}

} // namespace

void TribalBossGroupEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1)
{
    if ((code == BSE_UNIT_KILLED && a1 == tribalBoss) ||
        (code == BSE_BUILDING_DESTROYED && (a1 == tribalDefender5 || a1 == tribalDefender2)))
        ++tribalBossGroupKills;
    if (tribalBossGroupKills >= BossGroupNeeded()) {
        bsi->MissionObjectiveMarkAsComplete(21, true);
        tribalBossGroupDone = true;
        CheckVictory(bsi, code);
    }
}

void TribalBossGroupAfterLoad(BattleScriptInterface* bsi)
{
    // On purpose, with the count above: the boss of an older game may have
    // fallen before it was saved, and that game has nothing else to wait for.
    if (!tribalBossGroupDone && tribalBossGroupKills >= BossGroupNeeded()) {
        bsi->MissionObjectiveMarkAsComplete(21, true);
        tribalBossGroupDone = true;
    }
}
