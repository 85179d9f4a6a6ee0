// Vanguard_Op_1: the way down into the underworld. The second wizard hands
// out the frost giant objective and vanishes; the underworld guards open the
// jump link once the village is free; the wizard guide appears, talks and
// walks ahead stop by stop to the boss trigger, where the cube attacks.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Player 0 first comes within 40 of "WP_WIZ_SPAWN_2": the guide is made,
// hidden, and the minimap of the underworld shown.
void CreateWizardGuide(BattleScriptInterface* bsi)
{
    g_WizardGuideSpawned = true;
    bsi->ShowMinimap(L_TERRAIN_LAYER_BELOW_GROUND);
    bsi->RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 9);
    bsi->RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 7);
    g_WizardGuideCreated = true;
    bsi->UnitCreate(40, 2, g_WizardGuide, WP_WIZ_SPAWN_2, false, true);
    bsi->UnitSetCanAttack(g_WizardGuide, false);
    bsi->UnitHide(g_WizardGuide, true, false);
    BuildWizardGuideStream(bsi);
    bsi->UnitSetNPCDialogueState(g_WizardGuide, NPC_DIALOGUE_STATE_NONE);
}

// At the boss trigger: the cube attacks, then the guide's parting words.
void BossTriggerReached(BattleScriptInterface* bsi)
{
    LaunchCubeAttackCinematic(bsi);

    // A guide the player never met (ID 0) has no parting words.
    if (g_WizardGuide != 0) {
        bsi->DialogueCreateMonologueStream(true, g_StreamIDs[40], false, true, false);
        DialogueStreamNodeParams node;
        node.speakerUnit = g_WizardGuide;
        node.line = 10056;
        node.eventTag2 = 98;
        bsi->DialogueAddNodeToDialogueStream(g_StreamIDs[40], node);
        bsi->RegisterDialogueLine(98);
        StartStream(bsi, 40);
    }

    bsi->RegisterNumOfKillsForUnit(g_Cube, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->RegisterCountdownGameTimer(TIMER_WIZARD_GUIDE_LEAVES, 5.0f, NONE_ID);
}

// The guide heads for `stop` and waits there for the player.
void GuideHeadsFor(BattleScriptInterface* bsi, unsigned int stop)
{
    bsi->UnitMoveWaypoint(g_WizardGuide, stop, false, false, false, true);
    bsi->RegisterNumUnitsNearWaypoint(1, 0, stop, 5.0f, 0, BSE_OPERATOR_GREATER_OR_EQUAL, NONE_ID, true);
}

void OnGuideNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int radius)
{
    if (waypoint == WP_BOSS_TRIGGER) {
        BossTriggerReached(bsi);
    } else if (waypoint == WP_WIZ_SPAWN_2) {
        if (radius == 40) {
            CreateWizardGuide(bsi);
        } else if (radius == 9) {
            bsi->UnitHide(g_WizardGuide, false, false);
        } else {
            // Close enough: he casts, then waits to be looked at.
            bsi->UnitPlayAnimationOnce(g_WizardGuide, 71, NONE_ID);
            bsi->RegisterAnimationComplete(g_WizardGuide, 96);
        }
    }
}

void OnGuideDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    if (tag == 41) {
        // The end of his talk: the way opens and he sets out.
        bsi->SetRoadblockPassability(4, true);
        GuideHeadsFor(bsi, WP_WIZ_GO_2);
        bsi->UnitSetNPCDialogueState(g_WizardGuide, NPC_DIALOGUE_STATE_NONE);
    } else if (tag == 98 && g_WizardGuide != 0) {
        // His parting words are over: he vanishes (a guide that never
        // appeared has nothing to play).
        bsi->UnitPlayAnimationOnce(g_WizardGuide, 11, NONE_ID);
        bsi->RegisterAnimationComplete(g_WizardGuide, 11);
    }
}

void GuardsOpenTheWay(BattleScriptInterface* bsi)
{
    g_JumpLinkOpened = true;
    StartStream(bsi, 15); // carries tag 62
    bsi->SetRoadblockPassability(0, true);
    const unsigned int first = bsi->GetObjectID(Name("JUMP_1A"));
    const unsigned int second = bsi->GetObjectID(Name("JUMP_1B"));
    bsi->ObjectConnectJumpLinks(first, second);
    bsi->UnitSetNPCDialogueState(g_UnderworldGuard1, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetNPCDialogueState(g_UnderworldGuard2, NPC_DIALOGUE_STATE_NONE);
    bsi->RegisterCountdownGameTimer(TIMER_UNDERWORLD_GUARD_REMINDER, 20.0f, NONE_ID);
}

void GuardsTalk(BattleScriptInterface* bsi, unsigned int guard)
{
    if (g_VillageFreed) {
        if (!g_JumpLinkOpened)
            GuardsOpenTheWay(bsi);
        return;
    }
    // Not before the village is free.
    StartStream(bsi, 16); // carries tag 81
    bsi->UnitPlayAnimation(g_UnderworldGuard1, 72, NONE_ID, false);
    bsi->UnitPlayAnimation(g_UnderworldGuard2, 74, NONE_ID, false);
    bsi->RegisterDialogueWithNPC(guard);
    bsi->RegisterDialogueLine(81);
}

} // namespace

void WizardGuideHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int player, unsigned int waypoint,
                        unsigned int radius)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && player == 0)
        OnGuideNearWaypoint(bsi, waypoint, radius);
    else if (code == BSE_DIALOGUE_LINE)
        OnGuideDialogueLine(bsi, player);
}

void WizardGuideWalksOn(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // The guide has reached the stop he was heading for: on to the next.
    if (waypoint == WP_WIZ_GO_2) {
        GuideHeadsFor(bsi, WP_WIZ_GO_3);
    } else if (waypoint == WP_WIZ_GO_3) {
        GuideHeadsFor(bsi, WP_WIZ_GO_4);
    } else if (waypoint == WP_WIZ_GO_4) {
        GuideHeadsFor(bsi, WP_WIZ_GO_5);
        g_WizardGuideAtLastStop = true;
    }
}

void UnderworldGuardsHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    if (code == BSE_DIALOGUE_WITH_NPC) {
        GuardsTalk(bsi, value);
    } else if (code == BSE_DIALOGUE_LINE && value == 62) {
        // The guards step aside.
        bsi->UnitMoveWaypoint(g_UnderworldGuard1, WP_GUARD_1_MOVE, false, false, false, true);
        bsi->UnitMoveWaypoint(g_UnderworldGuard2, WP_GUARD_2_MOVE, false, false, false, true);
        bsi->RegisterUnitNearWaypoint(g_UnderworldGuard1, WP_GUARD_1_MOVE, 3);
        bsi->RegisterUnitNearWaypoint(g_UnderworldGuard2, WP_GUARD_2_MOVE, 3);
    } else if (code == BSE_DIALOGUE_LINE && value == 81) {
        bsi->UnitPlayAnimation(g_UnderworldGuard1, 73, NONE_ID, false);
        bsi->UnitPlayAnimation(g_UnderworldGuard2, 73, NONE_ID, false);
    }
}

void UnderworldGuardReminder(BattleScriptInterface* bsi)
{
    if (!g_WizardGuideSpawned)
        PlayOneNodeMonologue(bsi, g_UnderworldGuard1, 10022);
}

void SecondWizardApproached(BattleScriptInterface* bsi)
{
    if (bsi->GameCameraIsUnitInView(g_SecondWizard)) {
        StartStream(bsi, 21);
        g_SecondWizardGreeted = true;
    } else {
        bsi->RegisterUnitInViewOfCamera(g_SecondWizard, 0);
        bsi->AddGameMessageText(6, NONE_ID);
        bsi->GameMessageSetCameraEndWaypoint(WP_WIZ_SPAWN_3);
    }
}

void SecondWizardGivesObjective(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(2, bsi->GetPlayer(0), WP_FROST_GIANT, true, false);
    bsi->MissionObjectiveSelect(2);
    bsi->UnitPlayAnimation(g_SecondWizard, 11, NONE_ID, false);
    bsi->RegisterAnimationComplete(g_SecondWizard, 11);
}

void OnCubeKilled(BattleScriptInterface* bsi)
{
    // The guide goes with the cube, whether or not he has vanished already;
    // a guide that never appeared is not there to delete.
    if (g_WizardGuide != 0)
        bsi->UnitDelete(g_WizardGuide);
    bsi->MusicStopMusic(1.0f);
    bsi->MusicPlayMusic(11, 1, 0.75f, 3.0f, true, 0.0f);
    bsi->RegisterPlayerNearWaypoint(0, WP_ETTIN_TREE_9, 10);
    if (!g_CubeScoredKill)
        bsi->MissionObjectiveMarkAsComplete(137, true);
}
