// Vanguard_Op_5: the tortured spirit, the jailmaster of the torture chamber
// and the password gate.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Runs when the local player nears WP_TORTURED_SPIRIT (see ChamberOnPlayerNearWaypoint). It
// creates the spirit as a creature that cannot attack and cannot be hurt, plays a sound at its
// waypoint, and starts a one-second TIMER_SPIRIT_CALLS countdown that carries no slot.
void SpiritAppears(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitCreateWithStateAnimState(34, PLAYER_CREATURES, s.TorturedSpirit, W(WP_TORTURED_SPIRIT), 71, false, true);
    bsi->UnitSetCanAttack(s.TorturedSpirit, false);
    // The spirit stays invincible for good; it leaves the map through ChamberOnAnimationComplete,
    // which deletes it, not by being killed.
    bsi->UnitSetInvincible(s.TorturedSpirit, true);
    bsi->SoundPlaySoundAtWaypoint(496, W(WP_TORTURED_SPIRIT), 1.0f, 0.0f, -1.0f, false);
    bsi->RegisterCountdownGameTimer(TIMER_SPIRIT_CALLS, 1.0f, NONE_ID);
}

// Plays the chamber scene. If the script camera is not running afterwards, it points the camera at
// the jailmaster and waits for the jailmaster to come into view. OnUnitInViewOfCamera then runs
// TortureChamberScene again.
void ChamberReached(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    TortureChamberScene(bsi);
    if (!bsi->CinematicIsScriptCameraEnabled()) {
        bsi->RegisterUnitInViewOfCamera(s.Jailmaster, 0);
        bsi->AddGameMessageText(6, NONE_ID);
        bsi->GameMessageSetCameraEndUnitPosition(s.Jailmaster);
    }
}

// With the password known, it opens roadblock 1, plays the gate animation and stops watching.
// Without the password, it shows the hint once and starts a ten-second TIMER_PASSWORD_GATE_WATCH
// countdown. ReopenPasswordGateWatch is the call that registers the gate's proximity watch again.
void PasswordGateReached(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // PasswordKnown is set only by dialogue tag 6 in ChamberOnDialogueLine, after the spirit has
    // given the password.
    if (s.PasswordKnown) {
        bsi->SetRoadblockPassability(1, true);
        bsi->ObjectPlayAnimation(s.PasswordGate, 0, NONE_ID, false);
        return;
    }
    // PasswordHintShown is a saved flag, so the hint appears on the first failed visit only, even
    // across save and load.
    if (!s.PasswordHintShown) {
        bsi->AddHint(24);
        s.PasswordHintShown = true;
    }
    bsi->RegisterCountdownGameTimer(TIMER_PASSWORD_GATE_WATCH, 10.0f, NONE_ID);
}

void SpiritTalk(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitFaceNearestPlayerUnit(s.TorturedSpirit, PLAYER_LOCAL, true, false);
    DialogueStreamNodeParams node;
    node.Reset();
    node.speakerUnit = s.TorturedSpirit;
    node.actor = 93;
    unsigned int stream = NONE_ID;
    // The NPC state and the dialogue registration are set again here so that the player can repeat
    // this talk until the jailmaster dies.
    if (!s.JailmasterDead) {
        bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
        node.line = 10420;
        bsi->DialogueAddNodeToDialogueStream(stream, node);
        bsi->DialogueStartDialogueStream(stream);
        bsi->UnitSetNPCDialogueState(s.TorturedSpirit, 2);
        bsi->RegisterDialogueWithNPC(s.TorturedSpirit);
        return;
    }
    bsi->DialogueCreateMonologueStream(true, stream, true, false, false);
    node.line = 10410;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.line = 10415;
    // The node is reused, so the tag and the host words set here go on 10415 only; 10410 was
    // already added without them.
    node.eventTag2 = 6;
    node.hostWords[1] = 636;
    node.hostWords[3] = 2883;
    node.hostWords[5] = 3851;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    bsi->RegisterDialogueLine(6);
}

} // namespace

// Returns false for waypoints outside the chamber, so the caller can offer them to other handlers.
bool ChamberOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint)
{
    if (waypoint == W(WP_TORTURED_SPIRIT))
        SpiritAppears(bsi);
    else if (waypoint == W(WP_TORTURE_CHAMBER))
        ChamberReached(bsi);
    else if (waypoint == W(WP_PASSWORD_GATE))
        PasswordGateReached(bsi);
    else
        return false;
    return true;
}

// If the spirit is already on screen, its monologue plays at once. Otherwise a message steers the
// camera to it, and OnUnitInViewOfCamera plays the monologue when the spirit comes into view.
void SpiritCalls(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (bsi->GameCameraIsUnitInView(s.TorturedSpirit)) {
        SpiritMonologue(bsi);
        return;
    }
    bsi->AddGameMessageText(6, NONE_ID);
    bsi->GameMessageSetCameraEndUnitPosition(s.TorturedSpirit);
    bsi->RegisterUnitInViewOfCamera(s.TorturedSpirit, 0);
}

void ReopenPasswordGateWatch(BattleScriptInterface* bsi)
{
    // Range 3 is tighter than the chamber watch (5) and the tribe watches (10).
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_PASSWORD_GATE), 3);
}

// Handles the chamber's dialogue event tags and returns false for any other tag. Tag 5 opens the
// chamber quest (objective 208). Tag 6 gives the password and completes that objective. Tag 22
// turns the jailmaster into a fighter, and tag 40 makes him face the player.
bool ChamberOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag)
{
    Op5State& s = g_Op5State;
    switch (tag) {
    case 5:
        bsi->UnitSetNPCDialogueState(s.TorturedSpirit, 2);
        bsi->RegisterDialogueWithNPC(s.TorturedSpirit);
        bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_TORTURE_CHAMBER), 5);
        bsi->MissionObjectiveEnable(208, NONE_ID, NONE_ID, true, false);
        return true;
    case 6:
        bsi->UnitPlayAnimationOnce(s.TorturedSpirit, 72, NONE_ID);
        bsi->SoundPlaySoundAtWaypoint(496, W(WP_TORTURED_SPIRIT), 1.0f, 0.0f, -1.0f, false);
        // Registering this callback lets ChamberOnAnimationComplete delete the spirit once
        // animation 72 ends.
        bsi->RegisterAnimationComplete(s.TorturedSpirit, NONE_ID);
        s.PasswordKnown = true;
        bsi->MissionObjectiveMarkAsComplete(208, true);
        return true;
    case 22:
        // The same change to hostile and interactable happens in OnUnitNearPlayerUnit. Whichever
        // comes first, the dialogue or the local player's approach, starts the fight.
        bsi->UnitChangePlayer(s.Jailmaster, PLAYER_HOSTILE);
        bsi->UnitSetNonInteractable(s.Jailmaster, false);
        bsi->UnitGuardWaypoint(s.Jailmaster, W(WP_TORTURE_CHAMBER), false, false);
        bsi->CinematicEndSoftCinematicMode();
        return true;
    case 40:
        bsi->UnitSetNormal(s.Jailmaster);
        bsi->UnitFaceNearestPlayerUnit(s.Jailmaster, PLAYER_LOCAL, true, false);
        return true;
    default:
        return false;
    }
}

bool ChamberOnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit)
{
    if (!Names(unit, g_Op5State.TorturedSpirit))
        return false;
    SpiritTalk(bsi);
    return true;
}

bool ChamberOnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit)
{
    if (!Names(unit, g_Op5State.TorturedSpirit))
        return false;
    bsi->UnitDelete(g_Op5State.TorturedSpirit);
    return true;
}

// On the jailmaster's death, it stops the chamber sounds and the torches, deletes the chamber
// object and reveals line of sight around the chamber. Setting JailmasterDead switches SpiritTalk
// to its password branch.
bool ChamberOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (!Names(unit, s.Jailmaster))
        return false;
    for (unsigned int sound : s.ChamberSounds)
        bsi->SoundStopSound(sound, 2.0f);
    for (unsigned int torch : s.Torches)
        bsi->ObjectPlayAnimation(torch, 30, NONE_ID, false);
    bsi->ObjectDeleteObject(s.ChamberObject);
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_TORTURE_CHAMBER), 20, false);
    s.JailmasterDead = true;
    bsi->UnitSetNPCDialogueState(s.TorturedSpirit, 3);
    return true;
}

// Units that none of the four match are ignored.
void OnUnitInViewOfCamera(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (Names(unit, s.TorturedSpirit))
        SpiritMonologue(bsi);
    else if (Names(unit, s.GreenSpeaker))
        GreenSpeakerMonologue(bsi);
    else if (Names(unit, s.RedSpeaker))
        RedSpeakerMonologue(bsi);
    else if (Names(unit, s.Jailmaster))
        TortureChamberScene(bsi);
}

void OnUnitNearPlayerUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int player)
{
    Op5State& s = g_Op5State;
    if (player == PLAYER_LOCAL && Names(unit, s.Jailmaster)) {
        bsi->UnitChangePlayer(s.Jailmaster, PLAYER_HOSTILE);
        bsi->UnitSetNonInteractable(s.Jailmaster, false);
    }
}
