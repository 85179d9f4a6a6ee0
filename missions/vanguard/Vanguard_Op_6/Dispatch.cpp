// Vanguard_Op_6: the Event entry point, the countdown timers, the local
// player's arrivals at waypoints, and the end of the battle.
#include "State.h"

namespace {

// Maps a countdown timer id to its handler. The golem, spirit, vampire and turret timers are
// passed on as a BSE_COUNTDOWN_TIMER_EXPIRED report with the timer id as a1, so those handlers
// tell their timers apart themselves. userValue is the report's a3.
void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int userValue)
{
    MissionState& s = State;
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartPlay(bsi);
        bsi->GameCameraMoveToWaypoint(WP(WP_LEADERS_START));
        bsi->ResetShroud();
        return;
    case TIMER_CINEMATIC_RESTORE:
        // LaunchCannonCinematic sets PopObjectivesPending to 0 just before arming this timer. The
        // objectives screen therefore pops once after that cinematic, and the flag returns to
        // NONE_ID.
        if (s.PopObjectivesPending != NONE_ID) {
            bsi->PopObjectivesScreen();
            s.PopObjectivesPending = NONE_ID;
        }
        // The four levels in CinematicSoundLevels are restored over 3 s.
        bsi->CinematicRestoreSound(s.CinematicSoundLevels[0], s.CinematicSoundLevels[1], s.CinematicSoundLevels[2],
                                   s.CinematicSoundLevels[3], 3.0f);
        return;
    case TIMER_AFTER_LOAD:
        bsi->MusicStopMusic(1.0f);
        bsi->MusicClearPlaylist();
        bsi->MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
        bsi->MusicStartMusic();
        bsi->MusicSetThemeVolume(1, 0.9f);
        return;
    case TIMER_AI_FEED:
        OnAIFeed(bsi);
        return;
    case TIMER_AI_FEED_END:
        OnAIFeedEnd();
        return;
    case TIMER_VAMPIRE_FOLLOWUP:
        OnVampireFollowup(bsi);
        return;
    case TIMER_GRAVE_WATCH:
        OnGraveWatch(bsi);
        return;
    case TIMER_GUARDIAN_RESPAWN_1:
        OnGuardianRespawn(bsi, 0);
        return;
    case TIMER_GUARDIAN_RESPAWN_2:
        OnGuardianRespawn(bsi, 1);
        return;
    case TIMER_GUARDIAN_RESPAWN_3:
        OnGuardianRespawn(bsi, 2);
        return;
    case TIMER_GOLEM_WAKE_1:
    case TIMER_GOLEM_WAKE_2:
    case TIMER_GOLEM_WAKE_3:
    case TIMER_SPIRIT_ARRIVES:
        OnGolemAndSpiritEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0);
        return;
    case TIMER_FALLING_VAMPIRE_1:
    case TIMER_FALLING_VAMPIRE_2:
        OnFallingVampiresEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, 0);
        return;
    case TIMER_TURRET_RECOVER:
        // OnTurretEvent registers this timer with the turret's id as its value, and that id comes
        // back here as userValue, so the right turret recovers.
        OnTurretEvent(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, TIMER_TURRET_RECOVER, userValue);
        return;
    case TIMER_AI_WAKE:
        OnAIWake(bsi);
        return;
    case TIMER_DEVIL_SOUNDS_FADE:
        // These are the handles OnDemonEvent stored; each fades over 20 s.
        bsi->SoundStopSound(s.AmbientSound1, 20.0f);
        bsi->SoundStopSound(s.AmbientSound2, 20.0f);
        bsi->SoundStopSound(s.AmbientSound3, 20.0f);
        return;
    }
}

// Only player 0's arrivals count. Waypoints are tested in order, each arrival reaches at most one
// handler, and an unmatched waypoint is ignored.
void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint)
{
    if (player != 0)
        return;
    const auto at = [waypoint](unsigned int id) { return waypoint == id; };
    if (at(WP(WP_EFREETI_TRIGGER)))
        SpawnQuestGiver(bsi);
    else if (at(WP(WP_VAMP_SPAWN_2)))
        SpawnVampSpawn2(bsi);
    else if (at(WP(WP_VAMP_SPAWN_3)))
        SpawnVampSpawn3(bsi);
    else if (at(WP(WP_MAUSOLEUM_EVENT)))
        OnMausoleumReached(bsi);
    else if (at(WP(WP_PRESSURE_PAD_TRIGGER)))
        OnGolemAndSpiritEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    else if (at(WP(WP_DUSKBORN_RITUAL_TRIGGER)) || at(WP(WP_DUSKBORN_FORCE_OROBUS)))
        OnRitualLeaderEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    else if (at(WP(WP_VAMPIRE_EVENT_2_TRIGGER)))
        OnFallingVampiresEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    else if (at(WP(WP_UMBRASCARRED_TRIGGER)) || at(WP(WP_UMBRASCARRED_BEHOLDER_SPAWN)))
        OnSecondLeaderEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    else if (at(WP(WP_DEMON_MARKER)) || at(WP(WP_HORNED_DEVIL_TRIGGER)))
        OnDemonEvent(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    else if (at(WP(WP_DUSKBORN_COMPOUND_CINEMATIC_1)) || at(WP(WP_DUSKBORN_COMPOUND_CINEMATIC_2)) ||
             at(WP(WP_DUSKBORN_COMPOUND_CINEMATIC_3)))
        OnCompoundApproached(waypoint);
}

// The dead unit is matched against the tracked units in order, and the first match wins. The two
// vampire spawns leave objects 717 and 720 in front of the body. The object handle filled by
// ObjectCreateInFrontOfUnit is not used further.
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit, unsigned int a2)
{
    MissionState& s = State;
    unsigned int object = NONE_ID;
    if (Owns(unit, s.VampSpawn2Unit)) {
        bsi->ObjectCreateInFrontOfUnit(717, 0, unit, object);
    } else if (Owns(unit, s.VampSpawn4Unit)) {
        bsi->ObjectCreateInFrontOfUnit(720, 0, unit, object);
    } else if (Owns(unit, s.GuardianUnits[0])) {
        OnGuardianKilled(bsi, 0);
    } else if (Owns(unit, s.GuardianUnits[1])) {
        OnGuardianKilled(bsi, 1);
    } else if (Owns(unit, s.GuardianUnits[2])) {
        OnGuardianKilled(bsi, 2);
    } else if (Owns(unit, s.GraveKeeperUnit)) {
        // TryRaiseMausoleum runs both here and after every cleansed grave, so the mausoleum rises
        // on whichever of the two comes last.
        s.GraveKeeperSlain = true;
        TryRaiseMausoleum(bsi);
    } else if (Owns(unit, s.GolemUnits[0]) || Owns(unit, s.GolemUnits[1]) || Owns(unit, s.GolemUnits[2])) {
        OnGolemAndSpiritEvent(bsi, BSE_UNIT_KILLED, unit, a2);
    } else if (Owns(unit, s.DemonUnit)) {
        OnDemonEvent(bsi, BSE_UNIT_KILLED, unit, a2);
    } else if (Owns(unit, s.SecondLeaderUnit) || Owns(unit, s.WatcherUnit)) {
        OnSecondLeaderEvent(bsi, BSE_UNIT_KILLED, unit, a2);
    }
}

// True when the object is any of the three graves.
bool IsGrave(unsigned int object)
{
    const MissionState& s = State;
    return Owns(object, s.GraveObject1) || Owns(object, s.GraveObject2) || Owns(object, s.GraveObject3);
}

} // namespace

// BattleEnded is set before EndGame, so Event drops every report that arrives afterwards.
void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause)
{
    State.BattleEnded = true;
    bsi->EndGame(won, cause);
}

// The single entry point for battle reports. What a1, a2 and a3 carry depends on code, and each
// case passes on only the values its handlers read.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    MissionState& s = State;
    // A battle ends once: after it, no report changes anything.
    if (s.BattleEnded)
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1, a3);
        break;
    case BSE_UNIT_KILLED:
        OnUnitKilled(bsi, a1, a2);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        // Every health report reaches the ritual leader handler. Only reports about the watcher or
        // the second leader also reach the second leader handler.
        OnRitualLeaderEvent(bsi, code, a1, a2);
        if (Owns(a1, s.WatcherUnit) || Owns(a1, s.SecondLeaderUnit))
            OnSecondLeaderEvent(bsi, code, a1, a2);
        break;
    case BSE_BUILDING_KILLED:
        if (IsOneOf(a1, s.TurretBuildings) && a1 != NONE_ID)
            OnTurretEvent(bsi, code, a1, a3);
        break;
    case BSE_BUILDING_HEALTH_BELOW_PERCENTAGE:
        if (Owns(a1, s.FortBuilding))
            OnFortressEvent(bsi, code, a1, a2);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2);
        break;
    case BSE_ANIMATION_COMPLETE:
        // Animation ids 2 and 3 go to the second leader whatever the unit. The quest giver's
        // animations come next. Golem ids 12 to 14, and 36 for the spirit leaving, go to the golem
        // and spirit handler.
        if (a2 == 2 || a2 == 3)
            OnSecondLeaderEvent(bsi, code, a1, a2);
        else if (Owns(a1, s.QuestGiverUnit))
            OnQuestGiverEvent(bsi, code, a1, a2);
        else if (a2 == 12 || a2 == 13 || a2 == 14 || a2 == 36)
            OnGolemAndSpiritEvent(bsi, code, a1, a2);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        OnRitualLeaderEvent(bsi, code, a1, a2);
        break;
    case BSE_OBJECT_DESTROYED:
        if (Owns(a1, s.GeneratorObject))
            OnFortressEvent(bsi, code, a1, a2);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // A single pickup can reach several handlers. The second leader handler sees every pickup,
        // the spirit item check runs only when a3 is 0, item 12 goes to the demon, and item 36
        // counts as the third goal.
        OnSecondLeaderEvent(bsi, code, a1, a2);
        if (a3 == 0)
            OnSpiritItemGained(code, a2);
        if (a2 == 12)
            OnDemonEvent(bsi, code, a1, 12);
        if (a2 == 36)
            OnThirdGoalItem(bsi);
        break;
    case BSE_TRAP_ACTIVATION:
        OnTrapActivated(bsi, a1);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        if (Owns(a1, s.QuestGiverUnit))
            OnQuestGiverEvent(bsi, code, a1, a2);
        else if (Owns(a1, s.SpiritUnit))
            OnGolemAndSpiritEvent(bsi, code, a1, a2);
        break;
    case BSE_DIALOGUE_LINE:
        // Every dialogue line reaches all four handlers. OnGolemAndSpiritEvent, through
        // OnSpiritLine, ignores tags it does not know.
        OnGolemAndSpiritEvent(bsi, code, a1, a2);
        OnQuestGiverEvent(bsi, code, a1, a2);
        OnSecondLeaderEvent(bsi, code, a1, a2);
        OnRitualLeaderEvent(bsi, code, a1, a2);
        break;
    case BSE_OBJECT_HAS_SPELL_ATTACHED:
        // An a3 of 0 is handled as the taint leaving a grave, and 1 as the taint coming back.
        // Graves.cpp alternates its registrations between the two.
        if (IsGrave(a1) && a3 == 0) {
            OnGraveCleansed(bsi, a1);
            TryRaiseMausoleum(bsi);
        } else if (IsGrave(a1) && a3 == 1) {
            OnGraveTainted(bsi, a1);
        }
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        // Losing every unit with nothing left to build more ends the battle as a defeat, with no
        // cause event.
        EndBattle(bsi, false, BSE_NO_EVENT);
        break;
    case BSE_OBJECT_TYPE_CONTEXT_ACTION:
        OnFortressEvent(bsi, code, a1, a2);
        break;
    case BSE_SPELL_ACTIVATED_ON_BUILDING:
        if (IsOneOf(a1, s.TurretBuildings) && a1 != NONE_ID)
            OnTurretEvent(bsi, code, a1, a3);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        if (Owns(a1, s.PotionMakerObject) && a2 == 369)
            OnPotionMakerSpell(bsi);
        break;
    default:
        break;
    }
}
