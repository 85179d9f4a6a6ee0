// Vanguard_Op_6: the pentagram, the demon it calls up, and the item the
// demon drops.
#include "State.h"

// One handler serves four reports. The trigger waypoint wakes the pentagram and its sounds, and
// the marker waypoint creates the demon. The demon's death and the pickup of item 12 each update
// MissionState. Dispatch routes these reports here by waypoint, unit or item.
void OnDemonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2)
{
    MissionState& s = State;
    if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_HORNED_DEVIL_TRIGGER)) {
        bsi->ObjectPlayAnimation(s.PentagramObject, 0, NONE_ID, false);
        bsi->SoundPlaySoundAtWaypoint(2391, WP(WP_HORNED_DEVIL_TRIGGER), -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySoundAtWaypoint(568, WP(WP_HORNED_DEVIL_TRIGGER), -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySound(1259, 0.7f, 1.0f, -1.0f, false);
        // These handles are stopped over 20 s when TIMER_DEVIL_SOUNDS_FADE, armed 15 below,
        // expires.
        s.AmbientSound1 = bsi->SoundPlaySound(1207, 0.2f, 15.0f, -1.0f, false);
        s.AmbientSound2 = bsi->SoundPlaySound(1213, 0.2f, 10.0f, -1.0f, false);
        s.AmbientSound3 = bsi->SoundPlaySound(2602, 0.3f, 2.0f, -1.0f, false);
        bsi->RegisterCountdownGameTimer(TIMER_DEVIL_SOUNDS_FADE, 15, NONE_ID);
        bsi->MusicPlayMusic(22, 2, 0.8f, 2.0f, false, 88.0f);
        bsi->MusicLockTheme();
    } else if (code == BSE_PLAYER_NEAR_WAYPOINT && a2 == WP(WP_DEMON_MARKER)) {
        // The demon handle is written into MissionState through the out parameter, so OnUnitKilled
        // and the kill branch below can recognise it.
        bsi->UnitCreateWithStateAnimState(162, 2, s.DemonUnit, WP(WP_DEMON_MARKER), 74, false, true);
        SetOverrideByDifficulty(bsi, s.Difficulty, s.DemonUnit, 373, 8, 374);
        bsi->UnitSetObjectDrop(s.DemonUnit, 13);
        bsi->RegisterUnitKilled(s.DemonUnit);
    } else if (code == BSE_UNIT_KILLED && Owns(a1, s.DemonUnit)) {
        s.DemonSlain = true;
        bsi->ObjectPlayAnimation(s.PentagramObject, 30, NONE_ID, false);
        bsi->RegisterPlayerGainedPickupItem(0, 12, NONE_ID);
        bsi->MusicStopMusic(20.0f);
        // Objective 12 completes here only if the spirit has already been consulted. Otherwise the
        // spirit's TAG_REWARD or TAG_DEMON_DEAD line completes it later.
        if (s.SpiritConsulted != 0)
            bsi->MissionObjectiveMarkAsComplete(12, true);
    } else if (code == BSE_PLAYER_GAINED_PICKUP_ITEM && a2 == 12) {
        s.QuestItemFound = true;
        // Each of the two NPCs that exists moves to dialogue state 3; a handle still NONE_ID is
        // skipped.
        for (unsigned int unit : {s.QuestGiverUnit, s.SpiritUnit})
            if (unit != NONE_ID)
                bsi->UnitSetNPCDialogueState(unit, 3);
    }
}
