// Vanguard_Op_4: the trapped duergar. Once their six guards are dead they
// speak; their leader asks for the brambles to be broken; freed, they lead
// the player to a reward place, where the leader's words depend on the
// treasure left untouched.
#include "State.h"

namespace {

void LinkDuergarStairs(BattleScriptInterface* bsi)
{
    bsi->ObjectConnectJumpLinks(g_DuergarStairsAbove, g_DuergarStairsBelow);
}

void DuergarSpeech(BattleScriptInterface* bsi)
{
    // Both paths start soft cinematic mode and move the camera before the script-camera check.
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(WP_TRAPPED_DUERGAR_1, 50.0f, true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CWP_DUERGAR_SPEAK"), 2.0f, true, true);
    if (bsi->CinematicIsScriptCameraEnabled()) {
        bsi->RegisterSoftCinematicDone(53);
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20);
        bsi->UnitMoveWaypoint(g_TrappedDuergar[0], WP_TRAPPED_DUERGAR, true, false, false, true);
        bsi->UnitFaceNearestPlayerUnit(g_TrappedDuergar[1], 0, true, false);
        StartStream(bsi, 6);
        return;
    }
    // With the script camera off the speech waits for the second duergar to
    // come into view.
    bsi->RegisterUnitInViewOfCamera(g_TrappedDuergar[1], 0);
    bsi->AddGameMessageText(6, NONE_ID);
    bsi->GameMessageSetCameraEndUnitPosition(g_TrappedDuergar[1]);
}

void BreakBrambles(BattleScriptInterface* bsi)
{
    // This is set first, so a bramble destroyed later fails the check in DuergarObjectDestroyed
    // and does not break them again.
    g_DuergarFreed = true;
    LinkDuergarStairs(bsi);
    // Each bramble plays the break animation and two sounds at the same waypoint.
    for (unsigned int bramble : g_DuergarBrambles) {
        bsi->ObjectPlayAnimation(bramble, 24, NONE_ID, false);
        bsi->SoundPlaySoundAtWaypoint(1946, WP_TRAPPED_DUERGAR, 0.6f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(287, WP_TRAPPED_DUERGAR, 1.0f, 0.0f, -1.0f, false);
    }
    bsi->ObjectPlayAnimation(g_DuergarBramblesBelow, 24, NONE_ID, false);
    // The brambles are deleted only when this 3.0 countdown expires, through
    // RemoveDuergarBrambles.
    bsi->RegisterCountdownGameTimer(TIMER_REMOVE_DUERGAR_BRAMBLES, 3.0f, NONE_ID);
    // Stream 5's only node carries tag 38. Registering it lets the leader's line reach DuergarTag,
    // which starts the walk to the reward.
    StartStream(bsi, 5);
    bsi->RegisterDialogueLine(38);
}

// Tag 38: the freed duergar walk to their reward place.
void DuergarWalkToReward(BattleScriptInterface* bsi)
{
    // Opens roadblock 7 for the walk. The leader's dialogue state is cleared on the way. Arrival
    // within 30 reaches DuergarAtRewardPlace through OnUnitNearWaypoint.
    bsi->SetRoadblockPassability(7, true);
    for (unsigned int duergar : g_TrappedDuergar)
        bsi->UnitMoveWaypoint(duergar, WP_TRAPPED_DUERGAR_REWARD, false, false, false, true);
    bsi->UnitSetNPCDialogueState(g_TrappedDuergar[0], NPC_STATE_NONE);
    bsi->RegisterUnitNearWaypoint(g_TrappedDuergar[0], WP_TRAPPED_DUERGAR_REWARD, 30);
}

// The leader talked to at the reward place. Several talks may be armed on
// him by then; the reward is given once, while objective 48 is open.
void DuergarReward(BattleScriptInterface* bsi)
{
    if (bsi->MissionObjectivesIsComplete(48))
        return;
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraFollowPath(Name("CINE_TRAPPED_DUERGAR_REWARD"));
    // With no treasure destroyed, the count equals TREASURE_COUNT and stream 10 plays. With one
    // piece destroyed it is lower but above 0, so stream 11 plays. With all destroyed it is 0, so
    // stream 12 plays.
    if (g_DuergarTreasureLeft == TREASURE_COUNT)
        StartStream(bsi, 10);
    else if (g_DuergarTreasureLeft > 0)
        StartStream(bsi, 11);
    else
        StartStream(bsi, 12);
    // Both duergar pass to player 0 before the objective closes.
    for (unsigned int duergar : g_TrappedDuergar)
        bsi->UnitChangePlayer(duergar, 0);
    bsi->UnitSetNPCDialogueState(g_TrappedDuergar[0], NPC_STATE_NONE);
    // Completing 48 makes the check above return on any later talk and ends the hint in
    // DuergarRewardPlaceReached.
    bsi->MissionObjectiveMarkAsComplete(48, true);
}

} // namespace

void DuergarGuardKilled(BattleScriptInterface* bsi)
{
    // The pre-increment starts the speech on exactly the sixth kill. Any later kill pushes the
    // count past 6, so the speech never starts again.
    if (++g_DuergarGuardKills == 6)
        DuergarSpeech(bsi);
}

void DuergarSpeechSeen(BattleScriptInterface* bsi)
{
    DuergarSoftCinematic(bsi);
}

void DuergarSoftCinematicDone(BattleScriptInterface* bsi)
{
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_TRAPPED_DUERGAR_1, 20);
}

void DuergarTag(BattleScriptInterface* bsi, unsigned int tag)
{
    // Tag 15 ends the soft cinematic, offers the quest and enables objective 48. It also makes the
    // brambles vulnerable and attackable here, so they can be broken only after the speech.
    switch (tag) {
    case 13:
        bsi->UnitFaceUnit(g_TrappedDuergar[1], g_TrappedDuergar[0], true, false);
        break;
    case 14:
        bsi->UnitFaceUnit(g_TrappedDuergar[0], g_TrappedDuergar[1], true, false);
        bsi->RegisterDialogueWithNPC(g_TrappedDuergar[0]);
        break;
    case 15:
        bsi->CinematicEndSoftCinematicMode();
        bsi->UnitSetNPCDialogueState(g_TrappedDuergar[0], NPC_STATE_QUEST_AVAILABLE);
        bsi->AddHint(96);
        bsi->MissionObjectiveEnable(48, NONE_ID, NONE_ID, true, false);
        g_DuergarQuestGiven = true;
        for (unsigned int bramble : g_DuergarBrambles) {
            bsi->ObjectSetInvincible(bramble, false);
            bsi->ObjectSetIsAttackable(bramble, true);
        }
        break;
    case 48:
        bsi->UnitFaceNearestPlayerUnit(g_TrappedDuergar[0], 0, true, false);
        break;
    case 38:
        DuergarWalkToReward(bsi);
        break;
    default:
        break;
    }
}

void DuergarLeaderTalk(BattleScriptInterface* bsi)
{
    // While the duergar are still trapped, stream 9 plays and the talk is registered again before
    // returning.
    if (!g_DuergarFreed) {
        StartStream(bsi, 9);
        bsi->RegisterDialogueWithNPC(g_TrappedDuergar[0]);
        return;
    }
    DuergarReward(bsi);
}

void DuergarObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    // The lower bramble is ignored. Only a bramble in g_DuergarBrambles breaks them, and only
    // once.
    if (Is(object, g_DuergarBramblesBelow))
        return;
    if (IsOneOf(object, g_DuergarBrambles)) {
        if (!g_DuergarFreed)
            BreakBrambles(bsi);
        return;
    }
    // The treasure count stops at 0 and never goes below it.
    if (IsOneOf(object, g_DuergarTreasure) && g_DuergarTreasureLeft > 0)
        --g_DuergarTreasureLeft;
}

void RemoveDuergarBrambles(BattleScriptInterface* bsi)
{
    for (unsigned int bramble : g_DuergarBrambles)
        bsi->ObjectDeleteObject(bramble);
    bsi->ObjectDeleteObject(g_DuergarBramblesBelow);
}

void DuergarAtRewardPlace(BattleScriptInterface* bsi)
{
    // Arms the talk that, with g_DuergarFreed set, leads from OnDialogueWithNPC through
    // DuergarLeaderTalk to DuergarReward.
    bsi->UnitSetNPCDialogueState(g_TrappedDuergar[0], NPC_STATE_QUEST_AVAILABLE);
    bsi->RegisterDialogueWithNPC(g_TrappedDuergar[0]);
}

void DuergarRewardPlaceReached(BattleScriptInterface* bsi)
{
    // Hint 45 is given only after the quest is given and before objective 48 is complete.
    if (g_DuergarQuestGiven && !bsi->MissionObjectivesIsComplete(48))
        bsi->AddHint(45);
}
