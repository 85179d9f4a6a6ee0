// Vanguard_Op_3: the archeologist, who wants the medusa's item and rewards
// it (objectives 32 and 146), and the lost adventurer, who complains as she
// is hurt and walks to him once the player has lost her item (objective 26).
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

constexpr unsigned int ARCHEOLOGIST_ACTOR = 85;

// The record is passed by reference and only its line is replaced, so the tag and host words set
// earlier ride along on every later line added with the same record until they are changed or
// reset.
void AddLine(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// The archeologist's node record, reset.
void ResetArcheologistNode(DialogueStreamNodeParams& node)
{
    // Resetting before the speaker and actor are set keeps the previous stream's tag and host
    // words out of the next stream.
    node.Reset();
    node.speakerUnit = archeologist;
    node.actor = ARCHEOLOGIST_ACTOR;
}

// Host words 1 to 6.
void SetWords(DialogueStreamNodeParams& node, const unsigned int (&words)[6])
{
    // Copies words[0..5] into hostWords[1..6] and leaves hostWords[0] alone; for example words[2]
    // (2883 in itemWords) lands in hostWords[3].
    for (unsigned int i = 0; i < 6; ++i)
        node.hostWords[i + 1] = words[i];
}

// The mission items for the quest, the last by the champion's type.
void ArcheologistReward(BattleScriptInterface* bsi)
{
    // Item 145 is given to every player 0; then champion type 138, 139 or 140 adds item 144, 146
    // or 147. Any other type gets only 145.
    bsi->PlayerGiveMissionItem(0, 145, false);
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    case 138: bsi->PlayerGiveMissionItem(0, 144, true); break;
    case 139: bsi->PlayerGiveMissionItem(0, 146, true); break;
    case 140: bsi->PlayerGiveMissionItem(0, 147, true); break;
    default: break;
    }
}

// A one-node stream of the adventurer's, started at once.
void AdventurerLine(BattleScriptInterface* bsi, bool flag2, unsigned int line, unsigned int tag)
{
    // A fresh record each call, so nothing carries over from the built streams. The stream
    // variable starts at NONE_ID and goes to the create call, and the same variable is then used
    // to add and start the node.
    DialogueStreamNodeParams node;
    node.speakerUnit = lostAdventurer;
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, flag2, false);
    node.line = line;
    node.eventTag2 = tag;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

} // namespace

void BuildArcheologistStreams(BattleScriptInterface* bsi)
{
    // Shared by streams 3 and 5. After the odd slots are cleared, streams 6 to 8 keep
    // itemWords[1], [3] and [5] (1612, 2885, 3645) in hostWords[2], [4] and [6].
    const unsigned int itemWords[6] = {636, 1612, 2883, 2885, 432, 3645};
    DialogueStreamNodeParams node;

    // 2: the first meeting without the item; its last line gives the quest.
    ResetArcheologistNode(node);
    // The three opening lines go in with no tag. The tag and words are set only after the loop, so
    // only the last line, 10206, carries tag 12.
    bsi->DialogueCreateMonologueStream(true, streamIDs[2], false, false, false);
    for (unsigned int line : {10200u, 10202u, 10204u})
        AddLine(bsi, streamIDs[2], node, line);
    node.eventTag2 = 12;
    SetWords(node, {635, NONE_ID, 2882, NONE_ID, 432, NONE_ID});
    AddLine(bsi, streamIDs[2], node, 10206);
    // Pairs with the x == 12 branch of ArcheologistEvent, which enables objective 32 and marks the
    // quest active.
    bsi->RegisterDialogueLine(12);

    // 3: the first meeting with the item already found; its last line rewards.
    ResetArcheologistNode(node);
    bsi->DialogueCreateMonologueStream(true, streamIDs[3], false, false, false);
    for (unsigned int line : {10200u, 10202u, 10204u, 10208u})
        AddLine(bsi, streamIDs[3], node, line);
    node.eventTag2 = 46;
    SetWords(node, itemWords);
    bsi->RegisterDialogueLine(46);
    AddLine(bsi, streamIDs[3], node, 10210);

    // 4: talked to again, no item yet.
    ResetArcheologistNode(node);
    bsi->DialogueCreateMonologueStream(true, streamIDs[4], false, false, false);
    // One untagged line, played on each talk while neither the item nor the quest's end has
    // happened.
    AddLine(bsi, streamIDs[4], node, 10212);

    // 5: talked to again with the item: the quest ends.
    ResetArcheologistNode(node);
    bsi->DialogueCreateMonologueStream(true, streamIDs[5], false, false, false);
    node.eventTag2 = 37;
    SetWords(node, itemWords);
    bsi->RegisterDialogueLine(37);
    AddLine(bsi, streamIDs[5], node, 10214);

    // 6 to 8: after the quest; the record keeps tag 37 and words 2, 4 and 6.
    node.hostWords[1] = NONE_ID;
    node.hostWords[3] = NONE_ID;
    node.hostWords[5] = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, streamIDs[6], false, false, false);
    AddLine(bsi, streamIDs[6], node, 10216);
    bsi->DialogueCreateMonologueStream(true, streamIDs[7], false, false, false);
    AddLine(bsi, streamIDs[7], node, 10218);
    // Stream 7 plays both lines on the first talk after the rescue; stream 8 repeats only 10220 on
    // every later talk.
    AddLine(bsi, streamIDs[7], node, 10220);
    bsi->DialogueCreateMonologueStream(true, streamIDs[8], false, false, false);
    AddLine(bsi, streamIDs[8], node, 10220);
}

// One record serves streams 12 to 16 without a reset, so each tag and word set here stays until it
// is overwritten or cleared further down.
void BuildAdventurerStreams(BattleScriptInterface* bsi)
{
    DialogueStreamNodeParams node;
    node.speakerUnit = lostAdventurer;

    bsi->DialogueCreateMonologueStream(true, streamIDs[12], false, true, false);
    AddLine(bsi, streamIDs[12], node, 10200);

    bsi->DialogueCreateMonologueStream(true, streamIDs[13], false, false, false);
    node.eventTag2 = 11;
    node.hostWords[1] = 635;
    node.hostWords[3] = 2882;
    node.hostWords[5] = 454;
    AddLine(bsi, streamIDs[13], node, 10202);
    bsi->RegisterDialogueLine(11);

    bsi->DialogueCreateMonologueStream(true, streamIDs[14], false, false, false);
    // Stream 14 is the arrival talk that StartAdventurerArrivalTalk starts.
    node.eventTag2 = 6;
    node.hostWords[1] = 636;
    node.hostWords[3] = 2883;
    node.hostWords[5] = 454;
    AddLine(bsi, streamIDs[14], node, 10204);
    bsi->RegisterDialogueLine(6);

    bsi->DialogueCreateMonologueStream(true, streamIDs[15], false, false, false);
    // Cleared so that streams 15 and 16 carry no tag and no host words.
    node.eventTag2 = NONE_ID;
    node.hostWords[1] = NONE_ID;
    node.hostWords[3] = NONE_ID;
    node.hostWords[5] = NONE_ID;
    AddLine(bsi, streamIDs[15], node, 10206);

    bsi->DialogueCreateMonologueStream(true, streamIDs[16], false, false, false);
    AddLine(bsi, streamIDs[16], node, 10210);
}

void ArcheologistGreet(BattleScriptInterface* bsi)
{
    // Runs once. Both the waypoint report and the camera report (tag 18) end here, and whichever
    // comes first sets archeologistMet.
    if (archeologistMet)
        return;
    // Item already in hand at the first meeting: objective 32 is enabled and completed at once,
    // and the quest counts as done. Tag 46 in stream 3 then gives the reward.
    if (archeologistItemFound) {
        StartStream(bsi, 3);
        bsi->MissionObjectiveEnable(32, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(32, false);
        archeologistQuestDone = true;
        bsi->UnitSetNPCDialogueState(archeologist, 0);
    } else {
        StartStream(bsi, 2);
        bsi->UnitSetNPCDialogueState(archeologist, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
        bsi->UnitFaceNearestPlayerUnit(archeologist, 0, true, false);
    }
    // Registering makes the next talk raise BSE_DIALOGUE_WITH_NPC, which ArcheologistEvent turns
    // into one of streams 4 to 8.
    bsi->RegisterDialogueWithNPC(archeologist);
    archeologistMet = true;
}

void ArcheologistItemFound(BattleScriptInterface* bsi)
{
    archeologistItemFound = true;
    bsi->AddHint(99);
    bsi->UnitSetNPCDialogueState(archeologist, NPC_DIALOGUE_STATE_QUEST_DONE);
    // Before the first meeting only the flag and the hint change; ArcheologistGreet then takes its
    // item branch and completes objective 32 itself.
    if (archeologistMet) {
        bsi->MissionObjectiveMarkAsComplete(32, true);
        bsi->MissionObjectiveEnable(146, NONE_ID, NONE_ID, true, false);
    }
}

void ArcheologistEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        // Off screen, a camera watch tagged 18 and a message pointing the camera at his waypoint
        // stand in; OnUnitInViewOfCamera routes tag 18 back to ArcheologistGreet.
        if (bsi->GameCameraIsUnitInView(archeologist)) {
            ArcheologistGreet(bsi);
        } else {
            bsi->RegisterUnitInViewOfCamera(archeologist, 18);
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_ARCHEOLOGIST);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC:
        // Stream choice, traced: quest done and adventurer rescued plays 7 the first time and 8
        // after that; quest done without the rescue plays 6; item found but quest not done plays
        // 5; otherwise 4.
        if (archeologistQuestDone) {
            if (adventurerRescued) {
                StartStream(bsi, archeologistRepeatPlayed ? 8 : 7);
                archeologistRepeatPlayed = true;
            } else {
                StartStream(bsi, 6);
            }
        } else if (archeologistItemFound) {
            StartStream(bsi, 5);
        } else {
            StartStream(bsi, 4);
        }
        // Re-registered on every talk, since each talk needs a fresh registration to be reported.
        bsi->RegisterDialogueWithNPC(archeologist);
        break;
    case BSE_DIALOGUE_LINE:
        if (x == 12) {
            bsi->MissionObjectiveEnable(32, NONE_ID, NONE_ID, true, false);
            bsi->UnitSetNPCDialogueState(archeologist, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
        } else if (x == 37) {
            // The quest ends. When the first meeting already found the item
            // held, that meeting gave the reward (tag 46): not twice.
            const bool rewarded = archeologistQuestDone;
            // Trace without the item at the first meeting: stream 2, then stream 4 talks, then the
            // item is found, then stream 5 ends with tag 37 while archeologistQuestDone is false,
            // so the reward is given once. Trace with the item at the first meeting:
            // ArcheologistGreet sets archeologistQuestDone and tag 46 gives the reward, so
            // rewarded is true here.
            bsi->MissionObjectiveMarkAsComplete(32, false);
            bsi->MissionObjectiveEnable(146, bsi->GetPlayer(0), NONE_ID, false, false);
            bsi->MissionObjectiveMarkAsComplete(146, false);
            bsi->UnitSetNPCDialogueState(archeologist, NPC_DIALOGUE_STATE_NONE);
            archeologistQuestDone = true;
            if (!rewarded)
                ArcheologistReward(bsi);
        } else if (x == 46) {
            // Only stream 3 carries tag 46.
            ArcheologistReward(bsi);
        }
        break;
    default:
        break;
    }
}

void AdventurerGreet(BattleScriptInterface* bsi)
{
    StartStream(bsi, 12);
    bsi->RegisterDialogueWithNPC(lostAdventurer);
    bsi->UnitSetNPCDialogueState(lostAdventurer, NPC_DIALOGUE_STATE_QUEST_ACTIVE);
    // Watching for pickup item 43 starts a chain: the gain report registers a loss watch, and the
    // loss plays stream 13.
    bsi->RegisterPlayerGainedPickupItem(0, 43, NONE_ID);
}

void StartAdventurerArrivalTalk(BattleScriptInterface* bsi)
{
    StartStream(bsi, 14);
}

void AdventurerEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (bsi->GameCameraIsUnitInView(lostAdventurer)) {
            AdventurerGreet(bsi);
        } else {
            // Tag 16 comes back through BSE_UNIT_IN_VIEW_OF_CAMERA to AdventurerGreet; tag 17
            // starts the arrival talk instead.
            bsi->RegisterUnitInViewOfCamera(lostAdventurer, 16);
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_LOST_ADVENTURER);
        }
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        if (y == 16)
            AdventurerGreet(bsi);
        else if (y == 17)
            StartAdventurerArrivalTalk(bsi);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // The loss watch is armed only after a gain, so a loss report always follows a pickup.
        bsi->RegisterPlayerLostPickupItem(0, 43, NONE_ID);
        break;
    case BSE_PLAYER_LOST_PICKUP_ITEM:
        // Stream 12 is stopped before 13 starts. Stream 13's tag-11 line is what sets her walking.
        // Watching her death lets BSE_UNIT_KILLED fail objective 26.
        bsi->DialogueStopDialogueStream(streamIDs[12]);
        StartStream(bsi, 13);
        bsi->RegisterUnitKilled(lostAdventurer);
        adventurerItemLost = true;
        bsi->UnitSetNPCDialogueState(lostAdventurer, NPC_DIALOGUE_STATE_NONE);
        bsi->SoundPlaySound(1257, 0.1f, 0.0f, -1.0f, false);
        bsi->UnitPlayAnimation(lostAdventurer, 84, NONE_ID, false);
        bsi->SoundPlaySoundAtWaypoint(678, WP_LOST_ADVENTURER_2, 0.8f, 0.0f, -1.0f, false);
        break;
    case BSE_DIALOGUE_LINE:
        // Tag 11: she goes to player 3, cannot attack and walks to the archeologist. The radius-10
        // watch there marks the rescue.
        if (x == 11) {
            bsi->UnitSetNPCDialogueState(lostAdventurer, NPC_DIALOGUE_STATE_NONE);
            bsi->ShareLOS(0, 6, true);
            bsi->UnitChangePlayer(lostAdventurer, 3);
            bsi->UnitSetCanAttack(lostAdventurer, false);
            bsi->UnitMoveWaypoint(lostAdventurer, WP_ARCHEOLOGIST, true, false, false, true);
            bsi->RegisterUnitNearWaypoint(lostAdventurer, WP_ARCHEOLOGIST, 10);
            bsi->MissionObjectiveEnable(26, bsi->GetPlayer(0), WP_ADVENTURER_GO_7, true, false);
        } else if (x == 47) {
            // Tag 47 comes only from the first thanks line.
            bsi->UnitSetObjectDrop(lostAdventurer, 35);
            bsi->UnitDoObjectDrop(lostAdventurer);
        }
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // A watch at any other waypoint, such as WP_ADVENTURER_GO_7 after the guards fall, reaches
        // this case and does nothing.
        if (y == WP_ARCHEOLOGIST) {
            adventurerRescued = true;
            bsi->UnitSetNPCDialogueState(lostAdventurer, NPC_DIALOGUE_STATE_QUEST_AVAILABLE);
            bsi->MissionObjectiveMarkAsComplete(26, true);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC:
        // Return, not break, so talks with other NPCs do not re-register her.
        if (x != lostAdventurer)
            return;
        if (adventurerRescued) {
            bsi->UnitSetNPCDialogueState(lostAdventurer, 0);
            if (adventurerThanked) {
                AdventurerLine(bsi, false, 10206, NONE_ID);
            } else {
                AdventurerLine(bsi, false, 10204, 47);
                adventurerThanked = true;
                bsi->RegisterDialogueLine(47);
            }
        } else if (!adventurerItemLost) {
            // After the item is lost and before the rescue, no line plays, but she is still
            // re-registered below.
            StartStream(bsi, 16);
        }
        bsi->RegisterDialogueWithNPC(lostAdventurer);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE: {
        if (x != lostAdventurer)
            return;
        // A complaint every ten points of health, the last at 9.
        DialogueStreamNodeParams node;
        node.speakerUnit = lostAdventurer;
        unsigned int stream = NONE_ID;
        bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
        if (y >= 9 && y <= 99 && y % 10 == 9) {
            node.line = 10208;
            if (y > 9)
                bsi->RegisterUnitHealthBelow(lostAdventurer, y - 10);
        }
        bsi->DialogueAddNodeToDialogueStream(stream, node);
        bsi->DialogueStartDialogueStream(stream);
        break;
    }
    case BSE_UNIT_KILLED:
        if (x == lostAdventurer) {
            bsi->MissionObjectiveMarkAsFailed(26, true);
        } else if (x == adventurerGuards[0] || x == adventurerGuards[1]) {
            ++adventurerGuardKills;
            // Only the second counted death moves her, so the move is ordered once. Her radius-5
            // watch at WP_ADVENTURER_GO_7 is reported but does nothing in the WP_ARCHEOLOGIST
            // check.
            if (adventurerGuardKills == 2) {
                bsi->UnitMoveWaypoint(lostAdventurer, WP_ADVENTURER_GO_7, false, false, false, false);
                bsi->RegisterUnitNearWaypoint(lostAdventurer, WP_ADVENTURER_GO_7, 5);
            }
        }
        break;
    default:
        break;
    }
}
