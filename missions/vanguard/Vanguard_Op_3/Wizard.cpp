// Vanguard_Op_3: the old wizard who greets the party, the winch that lowers
// the bridge (objective 27), and the wizard again at the bridge.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Sets only the line before adding the node; every other field of the shared record keeps its
// value from earlier calls.
void AddLine(BattleScriptInterface* bsi, unsigned int stream, DialogueStreamNodeParams& node, unsigned int line)
{
    node.line = line;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

} // namespace

// The creation writes the new unit's ID into wizard, which the streams and handlers use; he never
// attacks.
void CreateWizard(BattleScriptInterface* bsi)
{
    bsi->UnitCreateWithStateAnimState(40, 3, wizard, WP_ELDERLY_WIZARD_1_GO, 72, false, true);
    bsi->UnitSetCanAttack(wizard, false);
}

// Fills stream slots 0, 1, 9 and 10. Slot 0 is the only one created with its fourth argument true.
// The speaker is read from wizard when this runs, so it must run again once the wizard is
// recreated.
void BuildWizardStreams(BattleScriptInterface* bsi)
{
    // One record for every node: a field keeps its value until written again.
    DialogueStreamNodeParams node;
    node.speakerUnit = wizard;

    bsi->DialogueCreateMonologueStream(true, streamIDs[0], false, true, false);
    AddLine(bsi, streamIDs[0], node, 10200);
    node.eventTag2 = 45;
    // Tags 45 and 5 are registered so their lines reach WizardEvent as dialogue-line reports.
    bsi->RegisterDialogueLine(45);
    AddLine(bsi, streamIDs[0], node, 10202);
    node.eventTag2 = NONE_ID;
    for (unsigned int line : {10206u, 10208u, 10210u, 10212u})
        AddLine(bsi, streamIDs[0], node, line);
    node.eventTag2 = 5;
    AddLine(bsi, streamIDs[0], node, 10216);
    bsi->RegisterDialogueLine(5);

    // The later streams' nodes all carry tag 5 still.
    bsi->DialogueCreateMonologueStream(true, streamIDs[1], false, false, false);
    for (unsigned int line : {10218u, 10206u, 10208u, 10216u})
        AddLine(bsi, streamIDs[1], node, line);
    bsi->DialogueCreateMonologueStream(true, streamIDs[9], false, false, false);
    for (unsigned int line : {10220u, 10222u, 10224u, 10226u, 10228u})
        AddLine(bsi, streamIDs[9], node, line);
    bsi->DialogueCreateMonologueStream(true, streamIDs[10], false, false, false);
    for (unsigned int line : {10230u, 10224u, 10226u, 10228u})
        AddLine(bsi, streamIDs[10], node, line);
}

// Plays slot 9, clears his dialogue marker, and listens for the player's next talk.
void WizardBridgeTalk(BattleScriptInterface* bsi)
{
    StartStream(bsi, 9);
    bsi->UnitSetNPCDialogueState(wizard, 0);
    bsi->RegisterDialogueWithNPC(wizard);
}

// Timer 29 builds the streams and greets at once if the wizard is on screen. Otherwise it shows
// message 18, points the camera toward his waypoint and waits for the in-view report with cookie
// 0.
void WizardEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value != TIMER_WIZARD_GREETING)
            return;
        bsi->UnitSetNPCDialogueState(wizard, 0);
        BuildWizardStreams(bsi);
        if (bsi->GameCameraIsUnitInView(wizard)) {
            StartStream(bsi, 0);
            bsi->RegisterDialogueWithNPC(wizard);
        } else {
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_ELDERLY_WIZARD_1_GO);
            bsi->RegisterUnitInViewOfCamera(wizard, 0);
        }
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        StartStream(bsi, 0);
        bsi->RegisterDialogueWithNPC(wizard);
        break;
    // Tag 45 scrolls the camera to the nexus tutorial. Tag 5 comes from every node of slots 1, 9
    // and 10, so the saved wizardHintGiven word limits hint 50 to one showing, even across a load.
    case BSE_DIALOGUE_LINE:
        if (value == 45) {
            bsi->GameCameraScrollToWayPoint(WP_NEXUS_TUTORIAL, 2.0f);
        } else if (value == 5 && wizardHintGiven == 0) {
            bsi->AddHint(50);
            wizardHintGiven = 1;
        }
        break;
    default:
        break;
    }
}

// Drives the bridge: the approach enables objective 27, the winch lowers the bridge, and the
// wizard's bows move him and start his bridge talk.
void BridgeEvent(BattleScriptInterface* bsi, unsigned int code)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        bsi->MissionObjectiveEnable(27, bsi->GetPlayer(0), WP_BRIDGE_REVEAL_TRIGGER2, true, false);
        break;
    // The winch lowers the bridge (animation 19), completes 27, and has the wizard play 72, with a
    // watch for its end.
    case BSE_OBJECT_CONTEXT_ACTION:
        bsi->ObjectPlayAnimation(bridge, 19, NONE_ID, false);
        bsi->MissionObjectiveMarkAsComplete(27, true);
        bsi->UnitPlayAnimation(wizard, 72, NONE_ID, false);
        bsi->RegisterAnimationComplete(wizard, 72);
        break;
    // The first bow's end recreates him at the bridge and rebuilds the streams for the new ID. It
    // watches the next bow, and wizardAtBridge (saved) makes later ends take the talk path. Out of
    // view, the talk waits for the camera with cookie 19.
    case BSE_ANIMATION_COMPLETE:
        if (!wizardAtBridge) {
            // The wizard reappears at the bridge.
            bsi->UnitDelete(wizard);
            bsi->UnitCreateWithStateAnimState(40, 3, wizard, WP_WIZARD_BRIDGE, 71, false, true);
            bsi->UnitSetCanAttack(wizard, false);
            BuildWizardStreams(bsi);
            bsi->RegisterAnimationComplete(wizard, 72);
            wizardAtBridge = true;
        } else if (!bsi->GameCameraIsUnitInView(wizard)) {
            bsi->RegisterUnitInViewOfCamera(wizard, 19);
            bsi->AddGameMessageText(18, NONE_ID);
            bsi->GameMessageSetCameraEndWaypoint(WP_BRIDGE_REVEAL_TRIGGER2);
        } else {
            WizardBridgeTalk(bsi);
        }
        break;
    // Every talk with him here replays slot 10 and listens again.
    case BSE_DIALOGUE_WITH_NPC:
        StartStream(bsi, 10);
        bsi->RegisterDialogueWithNPC(wizard);
        break;
    default:
        break;
    }
}
