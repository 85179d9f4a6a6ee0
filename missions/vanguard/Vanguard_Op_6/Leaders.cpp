// Vanguard_Op_6: the ritual leader who yields and walks away, and the second
// leader with its watcher, whose death opens the third goal.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Tags 41 and 42 come back as a1 of a BSE_DIALOGUE_LINE event when their node plays. The handlers
// below match on them to take the next step.
constexpr unsigned int TAG_RITUAL_LEADER_YIELDS = 41;
constexpr unsigned int TAG_SECOND_LEADER_SPEAKS = 42;
// Passed to RegisterAnimationComplete for the watcher, then matched against a2 of the
// BSE_ANIMATION_COMPLETE event.
constexpr unsigned int ANIMATION_WATCHER_TURNS = 2;

void SetLeaderParameters(BattleScriptInterface* bsi, unsigned int leader)
{
    // Picks one of the override sets 382, 383 or 384 by mission difficulty; both leaders use the
    // same three sets.
    SetOverrideByDifficulty(bsi, State.Difficulty, leader, 382, 383, 384);
}

// A one-node stream for `speaker`: a dialogue stream when the script camera
// is on (`withCamera`), else a monologue; `tag` armed before the node goes in.
void SpeakOneLine(BattleScriptInterface* bsi, bool dialogue, unsigned int speaker, unsigned int line,
                  unsigned int tag)
{
    // stream starts as NONE_ID and receives the new stream's ID from whichever create call runs;
    // that same ID is then used to add the node and to start it.
    unsigned int stream = NONE_ID;
    if (dialogue)
        bsi->DialogueCreateDialogueStream(stream, true, true, false);
    else
        bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = speaker;
    node.line = line;
    node.eventTag2 = tag;
    bsi->RegisterDialogueLine(tag);
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
}

} // namespace

void OnRitualLeaderEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_DUSKBORN_RITUAL_TRIGGER)) {
        bsi->UnitCreate(211, 1, s.RitualLeaderUnit, WP(WP_DUSKBORN_FORCE_OROBUS), false, true);
        SetLeaderParameters(bsi, s.RitualLeaderUnit);
        bsi->UnitAttachSpellType(s.RitualLeaderUnit, 370);
        bsi->UnitSetCannotDieCritically(s.RitualLeaderUnit, false);
        // This registration is what later triggers the yielding branch below.
        bsi->RegisterUnitHealthBelowPercentage(s.RitualLeaderUnit, 40.0f);
        bsi->UnitStandGround(s.RitualLeaderUnit, true, false);
    } else if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_DUSKBORN_FORCE_OROBUS)) {
        unsigned int stream = NONE_ID;
        bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
        DialogueStreamNodeParams node;
        node.speakerUnit = Speaker(s.RitualLeaderUnit);
        node.line = 10500;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
        bsi->DialogueStartDialogueStream(stream);
        bsi->MusicPlayMusic(7, 2, 0.8f, 0.0f, false, 0.0f);
        bsi->MusicLockTheme();
    } else if (code == BSE_UNIT_HEALTH_BELOW_PERCENTAGE && Owns(a1, s.RitualLeaderUnit)) {
        const unsigned int leader = s.RitualLeaderUnit;
        // The soft cinematic begun here stays on through the line and the walk; only the last
        // branch, when the leader arrives, ends it.
        bsi->CinematicBeginSoftCinematicModeWithUnitThreshold(leader, 50.0f, true, false, true);
        // LookupObjects closes roadblock 2 at mission start; it opens only when the ritual leader
        // yields.
        bsi->SetRoadblockPassability(2, true);
        bsi->UnitChangePlayer(leader, 4);
        // The leader is made invincible and unable to attack before it walks off, so it can
        // neither be killed on the way nor fight back.
        bsi->UnitSetInvincible(leader, true);
        bsi->UnitSetCanAttack(leader, false);
        // With the script camera on, the camera flies to the seal and the line plays as a dialogue
        // stream. Without it, the line plays as a monologue with no camera move.
        const bool camera = bsi->CinematicIsScriptCameraEnabled();
        if (camera)
            bsi->CameraMoveToCamWaypoint(Name("CWP_OROBUS_SEAL"), 2.0f, true, true);
        SpeakOneLine(bsi, camera, leader, 10520, TAG_RITUAL_LEADER_YIELDS);
    } else if (code == BSE_DIALOGUE_LINE && a1 == TAG_RITUAL_LEADER_YIELDS) {
        bsi->ObjectConnectJumpLinks(s.TeleportPadSouth, s.TeleportPadNorth);
        // The near-waypoint watch with radius 10, registered right after the move order, is what
        // leads to the last branch.
        bsi->UnitMoveWaypoint(s.RitualLeaderUnit, WP(WP_MUMMY_ENCOUNTER_TRIGGER), true, false, false, true);
        bsi->RegisterUnitNearWaypoint(s.RitualLeaderUnit, WP(WP_MUMMY_ENCOUNTER_TRIGGER), 10);
    } else if (code == BSE_UNIT_NEAR_WAYPOINT && Owns(a1, s.RitualLeaderUnit)) {
        bsi->UnitDelete(s.RitualLeaderUnit);
        bsi->SoundPlaySound(2337, 0.65f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(2600, WP(WP_DUSKBORN_FORCE_OROBUS), 1.0f, 0.0f, -1.0f, false);
        // Closes the soft cinematic begun in the health branch.
        bsi->CinematicEndSoftCinematicMode();
    }
}

void OnSecondLeaderEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_UMBRASCARRED_TRIGGER)) {
        const unsigned int spawn = WP(WP_OROBUS_UMBRASCARRED_SPAWN);
        bsi->UnitCreate(211, 4, s.SecondLeaderUnit, spawn, false, true);
        SetLeaderParameters(bsi, s.SecondLeaderUnit);
        bsi->UnitAttachSpellType(s.SecondLeaderUnit, 370);
        bsi->UnitSetObjectDrop(s.SecondLeaderUnit, 12);
        bsi->RegisterUnitKilled(s.SecondLeaderUnit);
        bsi->UnitGuardWaypoint(s.SecondLeaderUnit, spawn, false, false);
        bsi->UnitSetCannotDieCritically(s.SecondLeaderUnit, false);
        bsi->UnitSetObjectDrop(s.SecondLeaderUnit, 126);
        bsi->UnitCreate(214, 4, s.WatcherUnit, WP(WP_UMBRASCARRED_BEHOLDER_SPAWN), false, true);
        SetOverrideByDifficulty(bsi, s.Difficulty, s.WatcherUnit, 377, 9, 378);
        bsi->MusicSetMusicPlayList(false, 17, 23, 20, 18, 22, 3, 6, NONE_ID, NONE_ID, NONE_ID);
        bsi->MusicStartMusic();
        // Radius 15 around the watcher's spawn leads to the scene branch. The 99 % health watch
        // fires once the watcher's health drops under 99 %, and only sets WatcherWounded.
        bsi->RegisterPlayerNearWaypoint(0, WP(WP_UMBRASCARRED_BEHOLDER_SPAWN), 15);
        bsi->RegisterUnitHealthBelowPercentage(s.WatcherUnit, 99.0f);
        bsi->RegisterUnitKilled(s.WatcherUnit);
    } else if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_UMBRASCARRED_BEHOLDER_SPAWN)) {
        bsi->CinematicBeginSoftCinematicModeWithUnitThreshold(s.SecondLeaderUnit, 50.0f, true, false, true);
        // Unlike the ritual leader's scene, the camera moves here whether or not the script camera
        // is on; only the kind of stream depends on it.
        bsi->CameraMoveToCamWaypoint(Name("CWP_OROBUS_EXIT"), 2.0f, true, true);
        SpeakOneLine(bsi, bsi->CinematicIsScriptCameraEnabled(), s.SecondLeaderUnit, 10510,
                     TAG_SECOND_LEADER_SPEAKS);
    } else if (code == BSE_DIALOGUE_LINE && a1 == TAG_SECOND_LEADER_SPEAKS) {
        bsi->CinematicEndSoftCinematicMode();
        bsi->UnitPlayAnimationOnce(s.WatcherUnit, 12, NONE_ID);
        bsi->RegisterAnimationComplete(s.WatcherUnit, ANIMATION_WATCHER_TURNS);
    } else if (code == BSE_ANIMATION_COMPLETE && a2 == ANIMATION_WATCHER_TURNS) {
        // Both units change from player 4, as created, to player 8 only after the watcher's
        // animation has finished.
        bsi->UnitChangePlayer(s.WatcherUnit, 8);
        bsi->UnitChangePlayer(s.SecondLeaderUnit, 8);
    } else if (code == BSE_UNIT_HEALTH_BELOW_PERCENTAGE && Owns(a1, s.WatcherUnit)) {
        s.WatcherWounded = true;
    } else if (code == BSE_PLAYER_GAINED_PICKUP_ITEM && a2 == 36) {
        bsi->MissionObjectiveMarkAsComplete(175, true);
    } else if (code == BSE_UNIT_KILLED && Owns(a1, s.WatcherUnit)) {
        unsigned int object = NONE_ID;
        // object starts as NONE_ID and receives the created object's ID, which is not kept once
        // this branch ends.
        bsi->ObjectCreateInFrontOfUnit(880, 0, s.WatcherUnit, object);
        s.WatcherSlain = true;
    } else if (code == BSE_UNIT_KILLED && Owns(a1, s.SecondLeaderUnit)) {
        bsi->RegisterObjectTypeContextAction(57, 48);
    }
}
