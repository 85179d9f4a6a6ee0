// Marshborn_Op_1: the ruined shrine, its shamans, the two mission items and
// the two offerings that restore it.
#include "DialogueStreamNodeParams.h"
#include "State.h"
#include "UnitFacing.h"

namespace {

constexpr unsigned int EASY_SHAMAN = 1; // slot 2 of ShrineShamans, easy only

// Applies three facing helpers around the shaman, for players 0 and 1 within radius 15 and then
// player 0's nearest unit. Each talk branch in TalkToShaman, and the meeting, calls it before
// starting a stream.
void FaceShaman(BattleScriptInterface* bsi)
{
    UnitFaceAllUnitsInRadiusOfUnit(bsi, State.Shaman, 0, 15);
    UnitFaceAllUnitsInRadiusOfUnit(bsi, State.Shaman, 1, 15);
    UnitFaceNearestUnitOfPlayer(bsi, State.Shaman, 0);
}

// Runs on every MissionItemGained call, a repeated item included: 250 global experience for player
// 0 and dialogue state 3 on the shaman.
void RewardMissionItem(BattleScriptInterface* bsi)
{
    bsi->PlayerGiveGlobalExperience(0, 250, true, NONE_ID, true);
    bsi->UnitSetNPCDialogueState(State.Shaman, 3);
}

// The final offering talk, built anew at each such talk.
void BuildFinalOfferingStream(BattleScriptInterface* bsi)
{
    // The stream is recreated at each final talk, so the first node's extra words follow
    // FirstOfferingMade as it stands at that moment.
    MissionState& s = State;
    unsigned int& stream = s.DialogueStreams[STREAM_SHAMAN_FINAL];
    bsi->DialogueCreateMonologueStream(true, stream, false, false, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = s.Shaman;
    node.line = 11040;
    node.hostWords[1] = 287;
    node.hostWords[3] = 2886;
    node.hostWords[5] = 1886;
    // Words 2, 4 and 6 go into the first node only while no first offering has been made.
    if (!s.FirstOfferingMade) {
        node.hostWords[2] = 287;
        node.hostWords[4] = 2886;
        node.hostWords[6] = 1884;
    }
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    // The node object is reused, so speakerUnit carries over and words 1, 3 and 5 are overwritten.
    // Words 2, 4 and 6 are reset to NONE_ID, and only this second node carries TAG_FINAL_OFFERING.
    node.line = 11045;
    node.eventTag1 = TAG_FINAL_OFFERING;
    node.hostWords[1] = 636;
    node.hostWords[3] = 2883;
    node.hostWords[5] = 2216;
    node.hostWords[2] = NONE_ID;
    node.hostWords[4] = NONE_ID;
    node.hostWords[6] = NONE_ID;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
}

// Opens the soft cinematic that both offerings play in. MakeFirstOffering and RestoreShrine each
// close it with CinematicEndSoftCinematicMode as their last step.
void BeginOfferingScene(BattleScriptInterface* bsi)
{
    bsi->CinematicBeginSoftCinematicMode(true, true, true);
    bsi->HideCinematicBars(0);
    bsi->CameraMoveToCamWaypoint(Name("DARROC_SHRINE_DIALOGUE"), 0.5f, true, true);
}

} // namespace

void SetupShrine(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The item and offering flags are cleared before the shrine units are created.
    s.HasMissionItem52 = 0;
    s.HasMissionItem51 = 0;
    s.HasBothMissionItems = 0;
    s.FirstOfferingMade = 0;
    s.OfferingTalkDone = 0;
    s.ShrineRestored = 0;

    // The keeper and shamans 0 and 2 are always created. Slot 1 is created only on easy, and on
    // other difficulties it keeps whatever value State already holds.
    bsi->UnitCreate(228, 1, s.Shaman, WAYPOINT("WP_DARROC_SHRINE_SHAMAN_1"), false, true);
    bsi->UnitCreate(228, 1, s.ShrineShamans[0], WAYPOINT("WP_DARROC_SHRINE_SHAMAN_2"), false, true);
    bsi->UnitCreate(228, 1, s.ShrineShamans[2], WAYPOINT("WP_DARROC_SHRINE_SHAMAN_4"), false, true);
    if (IsEasy())
        bsi->UnitCreate(228, 1, s.ShrineShamans[EASY_SHAMAN], WAYPOINT("WP_DARROC_SHRINE_SHAMAN_3"), false, true);

    bsi->UnitSetInvincible(s.Shaman, true);
    bsi->RegisterDialogueWithNPC(s.Shaman);
    // The dialogue state goes to 1 here, 2 after the meeting, 3 after each item reward, and
    // NONE_ID once the final talk starts.
    bsi->UnitSetNPCDialogueState(s.Shaman, 1);
    // Registers player 0 coming within 10 of the keeper's waypoint.
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_DARROC_SHRINE_SHAMAN_1"), 10);
}

void MeetShaman(BattleScriptInterface* bsi)
{
    // ShamanMet limits the meeting to one run. TalkToShaman also calls it only while the flag is
    // clear.
    if (State.ShamanMet)
        return;
    State.ShamanMet = 1;
    // Meeting the keeper is also what places the crypt and maze rogues.
    PlaceCryptAndMazeRogues(bsi);
    FaceShaman(bsi);
    StartStream(bsi, STREAM_SHAMAN_TASKS);
    bsi->UnitSetNPCDialogueState(State.Shaman, 2);
}

void JoinShamans(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Objective 63 is enabled with true as its fourth argument, while 64 and 65 get false.
    bsi->MissionObjectiveEnable(63, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveEnable(64, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveEnable(65, NONE_ID, NONE_ID, false, false);
    // Only shamans 0 and 2 join player 0 and head for the rally point here. The keeper, and on
    // easy shaman 1, stand guard as non-interactable units until RestoreShrine changes them.
    bsi->UnitChangePlayer(s.ShrineShamans[0], 0);
    bsi->UnitChangePlayer(s.ShrineShamans[2], 0);
    bsi->UnitMoveWaypoint(s.ShrineShamans[0], WAYPOINT("WP_SHAMAN_RALLY"), false, false, false, true);
    bsi->UnitMoveWaypoint(s.ShrineShamans[2], WAYPOINT("WP_SHAMAN_RALLY"), false, false, false, true);
    bsi->RegisterCountdownGameTimer(TIMER_LORE_SHAMANS, 2.0f, NONE_ID);
    bsi->UnitStandGuard(s.Shaman, false, false);
    bsi->UnitSetNonInteractable(s.Shaman, true);
    if (IsEasy()) {
        bsi->UnitStandGuard(s.ShrineShamans[EASY_SHAMAN], false, false);
        bsi->UnitSetNonInteractable(s.ShrineShamans[EASY_SHAMAN], true);
    }
    bsi->EnableBuildingType(17, true);
}

void MissionItemGained(BattleScriptInterface* bsi, unsigned int item)
{
    MissionState& s = State;
    // Any item number other than 52 counts as 51. HasBothMissionItems is set by whichever item
    // arrives second: 51 then 52 sets it on the 52 call. Getting 52 twice never sets it, though
    // both calls give the reward.
    if (item == 52) {
        s.HasMissionItem52 = 1;
        if (s.HasMissionItem51)
            s.HasBothMissionItems = 1;
    } else {
        s.HasMissionItem51 = 1;
        if (s.HasMissionItem52)
            s.HasBothMissionItems = 1;
    }
    RewardMissionItem(bsi);
}

void TalkToShaman(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The branch order is a priority: the meeting first, then nothing once the shrine is restored,
    // then the final offering when both items are held, then the one-time offering talk, and
    // otherwise the waiting lines.
    if (!s.ShamanMet) {
        MeetShaman(bsi);
    } else if (s.ShrineRestored) {
        // The shrine stands restored and its keeper has joined the player:
        // a talk still pending from before has nothing left to give.
        return;
    } else if (s.HasBothMissionItems) {
        BuildFinalOfferingStream(bsi);
        FaceShaman(bsi);
        bsi->DialogueStartDialogueStream(s.DialogueStreams[STREAM_SHAMAN_FINAL]);
        bsi->RegisterDialogueLine(TAG_FINAL_OFFERING);
        // Only this branch leaves out RegisterDialogueWithNPC, and it clears the keeper's dialogue
        // state.
        bsi->UnitSetNPCDialogueState(s.Shaman, NONE_ID);
    } else if ((s.HasMissionItem51 || s.HasMissionItem52) && !s.OfferingTalkDone) {
        // The flag is set before the stream starts, so later talks while holding one item fall
        // through to the waiting lines.
        s.OfferingTalkDone = 1;
        FaceShaman(bsi);
        StartStream(bsi, STREAM_SHAMAN_OFFERING);
        bsi->RegisterDialogueLine(TAG_OFFERING_TALK);
        bsi->RegisterDialogueWithNPC(s.Shaman);
    } else {
        FaceShaman(bsi);
        StartStream(bsi, STREAM_SHAMAN_WAITING);
        bsi->RegisterDialogueWithNPC(s.Shaman);
    }
}

void MakeFirstOffering(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.FirstOfferingMade)
        return;
    s.FirstOfferingMade = 1;
    BeginOfferingScene(bsi);
    // When both items are held, 52 is the one given up here.
    bsi->PlayerRemoveMissionItem(0, s.HasMissionItem52 ? 52 : 51);
    bsi->MissionObjectiveMarkAsComplete(64, true);
    bsi->WaitGameTime(2.0f);
    // ObjectReplaceObject returns the new object's ID. Storing it in ShrineObject makes the
    // animation call and RestoreShrine act on the replacement.
    s.ShrineObject = bsi->ObjectReplaceObject(s.ShrineObject, 894, 0, false);
    bsi->ObjectPlayAnimation(s.ShrineObject, 0, NONE_ID, false);
    bsi->CinematicEndSoftCinematicMode();
}

void RestoreShrine(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The shaman's talk may be registered twice (at the meeting and after
    // it), so one talk can arm the final offering twice: it is made once.
    if (s.ShrineRestored)
        return;
    s.ShrineRestored = 1;
    BeginOfferingScene(bsi);
    // Item 52 is taken, with its sound, when no first offering was made or the 52 flag is set.
    // Item 51 is taken after it in every case.
    if (!s.FirstOfferingMade || s.HasMissionItem52) {
        bsi->PlayerRemoveMissionItem(0, 52);
        bsi->SoundPlaySound(2012, 1.0f, 0, -1.0f, false);
    }
    bsi->PlayerRemoveMissionItem(0, 51);
    bsi->MissionObjectiveMarkAsComplete(65, true);
    bsi->MissionObjectiveMarkAsComplete(63, true);
    bsi->SoundPlaySound(1256, 1.0f, 0, -1.0f, false);
    bsi->WaitGameTime(2.0f);
    s.ShrineObject = bsi->ObjectReplaceObject(s.ShrineObject, 981, 0, false);
    // The animation's third argument is 0 when the first offering was made and 1 otherwise.
    bsi->ObjectPlayAnimation(s.ShrineObject, 0, s.FirstOfferingMade ? 0 : 1, false);
    // The keeper loses invincibility and joins player 0 at the rally point, and on easy shaman 1
    // does the same.
    bsi->UnitSetInvincible(s.Shaman, false);
    bsi->UnitSetNonInteractable(s.Shaman, false);
    if (IsEasy())
        bsi->UnitSetNonInteractable(s.ShrineShamans[EASY_SHAMAN], false);
    bsi->UnitChangePlayer(s.Shaman, 0);
    bsi->UnitMoveWaypoint(s.Shaman, WAYPOINT("WP_SHAMAN_RALLY"), false, false, false, true);
    if (IsEasy()) {
        bsi->UnitChangePlayer(s.ShrineShamans[EASY_SHAMAN], 0);
        bsi->UnitMoveWaypoint(s.ShrineShamans[EASY_SHAMAN], WAYPOINT("WP_SHAMAN_RALLY"), false, false, false, true);
    }
    bsi->CinematicEndSoftCinematicMode();
}
