// Marshborn_Op_6: the Event entry point. For each code it calls a fixed
// list of module handlers in a fixed order; each handler filters on what
// it owns. Also the mission-wide timers and the loss.
#include "State.h"

namespace {

void HandleMissionTimer(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    // Event sends only countdown expiries here, but the check keeps this handler to the same rule
    // as the module handlers: it acts only on codes it owns.
    if (code != BSE_COUNTDOWN_TIMER_EXPIRED)
        return;
    switch (a1) {
    // The mission-start timer plays the opening cinematic and then calls each module's Start
    // function in a fixed order. The district and secret-passage Starts register their waypoint
    // and destruction watches and look up the buildings that their handlers later test. A module
    // whose Start is not called here has none of those watches or IDs.
    case TIMER_MISSION_START:
        RunOpeningCinematic(bsi);
        CreateChampion(bsi);
        StartSpires(bsi);
        StartPatrols(bsi);
        StartAmbience(bsi);
        StartShrineItemWatch(bsi);
        StartGate(bsi);
        StartGrove(bsi);
        StartWallSouth(bsi);
        StartWallWest(bsi);
        StartSealedRoom(bsi);
        StartSchematic(bsi);
        StartTomb(bsi);
        StartArmory(bsi);
        StartGuardian(bsi);
        StartGraveyard(bsi);
        StartShrine(bsi);
        StartNests(bsi);
        StartLair(bsi);
        StartInfiltration(bsi);
        StartFighterDistrict(bsi);
        StartGroveDistrict(bsi);
        StartMarshDistrict(bsi);
        StartAerieDistrict(bsi);
        StartGraveyardDistrict(bsi);
        StartSecretPassage(bsi);
        // Arms the loss watch for player 0 only. Event answers it in the
        // BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE case, which calls Lose only when a1 is 0.
        bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
        break;
    case TIMER_CINEMATIC_RESTORE:
        // -1 marks that no objectives screen is waiting. Resetting it after the pop stops a later
        // expiry of this timer from popping a second screen.
        if (ObjectivesScreenPending != -1) {
            bsi->PopObjectivesScreen();
            ObjectivesScreenPending = -1;
        }
        // Not after a load that came before it: the levels kept before the
        // save are not in the saved block, and giving back zeros would
        // silence the game.
        KeptSound.Restore(bsi);
        bsi->MusicStartMusic();
        break;
    // After a load the music is rebuilt: stopped, the playlist cleared and then set again,
    // restarted, and the theme volume set to 0.9.
    case TIMER_AFTER_LOAD:
        bsi->MusicStopMusic(1.0f);
        bsi->MusicClearPlaylist();
        // The list of track numbers is closed by NONE_ID as the last argument.
        bsi->MusicSetMusicPlayList(true, 20, 21, 22, 23, 24, 3, 4, 5, 6, NONE_ID);
        bsi->MusicStartMusic();
        bsi->MusicSetThemeVolume(1, 0.9f);
        break;
    case TIMER_ZERTH_REPLENISH:
        bsi->ZerthFallEnableZerthReplenish(true);
        break;
    case TIMER_ORB_PULSE:
        PulseOrbBeams(bsi);
        break;
    default:
        break;
    }
}

// Holds the addresses of the four surface spire waypoint variables rather than their values, so
// each lookup reads the waypoint ID at call time.
const unsigned int* const kSurfaceSpireWaypoints[] = {
    &WP_DARK_SPIRE_NW_ABOVE, &WP_DARK_SPIRE_SW_ABOVE, &WP_DARK_SPIRE_SE_ABOVE, &WP_DARK_SPIRE_NE_ABOVE};

// Hint 137 is added on the first near-waypoint event at any surface spire, and hint 136 comes with
// it if 136 is not yet latched. The second block adds 136 on its own when a spire is reached while
// 136 is still unlatched. Both flags are latched in S, so once set, later spire visits add neither
// hint again.
void GiveSpireHints(BattleScriptInterface* bsi, unsigned int waypoint)
{
    if (!S.SpireHintShown) {
        for (const unsigned int* wp : kSurfaceSpireWaypoints) {
            if (!Is(waypoint, *wp))
                continue;
            bsi->AddHint(137);
            if (!S.SpireApproachHintShown) {
                bsi->AddHint(136);
                S.SpireApproachHintShown = 1;
            }
            S.SpireHintShown = 1;
        }
    }
    if (!S.SpireApproachHintShown) {
        for (const unsigned int* wp : kSurfaceSpireWaypoints) {
            if (Is(waypoint, *wp)) {
                bsi->AddHint(136);
                S.SpireApproachHintShown = 1;
            }
        }
    }
}

void Lose(BattleScriptInterface* bsi)
{
    // The battle ends once: a boss kill reported during the wait or later
    // must not turn the loss into a win.
    MissionEnded = 1;
    // After three seconds of game time, EndGame reports the loss with the all-dead code as its
    // reason.
    bsi->WaitGameTime(3.0f);
    bsi->EndGame(false, BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE);
}

} // namespace

// Receives every engine event. a1 to a3 mean different things per code: a timer ID on countdowns,
// a unit on kills, a waypoint in a2 on near-waypoint events, a tag on dialogue lines. Each case
// calls its handlers in a fixed order, so within one event the earlier handlers make their engine
// calls first.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Once the mission is won or lost, every later event is dropped, including timers that expire
    // afterwards.
    if (MissionEnded)
        return;
    // The shrine watch timer is answered before the switch and returns, so none of the countdown
    // handlers below sees it. It registers a player-0 watch within 6 of the shrine waypoint.
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TIMER_SHRINE_WATCH) {
        bsi->RegisterPlayerNearWaypoint(0, WP_SHRINE_DARROC, 6);
        return;
    }

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // All countdown handlers see every expiry and each picks out its own timer IDs from a1.
        HandleReinforcementEvent(bsi, code, a1);
        HandleTombHeadEvent(bsi, code, a1);
        HandleMissionTimer(bsi, code, a1);
        HandleChampionEvent(bsi, code, a1, a2);
        HandleSpiresEvent(bsi, code, a1, a2);
        HandleAmbienceTimer(bsi, code, a1);
        HandleGateEvent(bsi, code, a1, a3);
        HandleGroveEvent(bsi, code, a1, a2, a3);
        HandleNestEvent(bsi, code, a1, a2, a3);
        HandleLairEvent(bsi, code, a1, a2, a3);
        HandleFinalBattleEvent(bsi, code, a1, a2);
        break;
    case BSE_UNIT_KILLED:
        HandleReinforcementEvent(bsi, code, a1);
        HandleTombHeadEvent(bsi, code, a1);
        HandleChampionEvent(bsi, code, a1, a2);
        HandleSpiresEvent(bsi, code, a1, a2);
        HandleGateEvent(bsi, code, a1, a3);
        HandleTombEvent(bsi, code, a1, a2);
        HandleGuardianEvent(bsi, code, a1, a2);
        HandleShrineEvent(bsi, code, a1, a2);
        HandleFinalBattleEvent(bsi, code, a1, a2);
        HandleLairEvent(bsi, code, a1, a2, a3);
        break;
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        HandleTombEvent(bsi, code, a1, a2);
        HandleShrineEvent(bsi, code, a1, a2);
        break;
    case BSE_BUILDING_SELECTED:
        HandleGroveDistrictEvent(bsi, code, a1, a2);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        HandleSpiresEvent(bsi, code, a1, a2);
        HandleGroveEvent(bsi, code, a1, a2, a3);
        HandleWallSouthEvent(bsi, code, a1, a2);
        HandleWallWestEvent(bsi, code, a1, a2);
        HandleSealedRoomEvent(bsi, code, a1, a2);
        HandleSchematicEvent(bsi, code, a2);
        HandleTombEvent(bsi, code, a1, a2);
        HandleArmoryEvent(bsi, code, a1, a2);
        HandleGuardianEvent(bsi, code, a1, a2);
        HandleShrineEvent(bsi, code, a1, a2);
        HandleNestEvent(bsi, code, a1, a2, a3);
        HandleLairEvent(bsi, code, a1, a2, a3);
        HandleInfiltrationEvent(bsi, code, a2);
        HandleFighterDistrictEvent(bsi, code, a1, a2);
        HandleGroveDistrictEvent(bsi, code, a1, a2);
        HandleMarshDistrictEvent(bsi, code, a1, a2);
        HandleAerieDistrictEvent(bsi, code, a1, a2);
        HandleGraveyardDistrictEvent(bsi, code, a1, a2);
        HandleFinalBattleEvent(bsi, code, a1, a2);
        // Runs after every module has seen the waypoint, and is passed a2 because for this code a2
        // carries the waypoint.
        GiveSpireHints(bsi, a2);
        break;
    case BSE_PLAYER_NEAR_OBJECT:
        HandleNestEvent(bsi, code, a1, a2, a3);
        HandleLairEvent(bsi, code, a1, a2, a3);
        break;
    case BSE_ANIMATION_COMPLETE:
        HandleSealedRoomEvent(bsi, code, a1, a2);
        HandleArmoryEvent(bsi, code, a1, a2);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        HandlePatrolEvent(bsi, code, a1, a2);
        HandleTombEvent(bsi, code, a1, a2);
        HandleFinalBattleEvent(bsi, code, a1, a2);
        break;
    case BSE_NUM_UNITS_ON_SIDE:
        HandleChampionEvent(bsi, code, a1, a2);
        break;
    case BSE_OBJECT_DESTROYED:
        HandleSpiresEvent(bsi, code, a1, a2);
        HandleSealedRoomEvent(bsi, code, a1, a2);
        HandleGuardianEvent(bsi, code, a1, a2);
        HandleNestEvent(bsi, code, a1, a2, a3);
        HandleLairEvent(bsi, code, a1, a2, a3);
        HandleGroveDistrictEvent(bsi, code, a1, a2);
        HandleWallSouthEvent(bsi, code, a1, a2);
        HandleWallWestEvent(bsi, code, a1, a2);
        HandleSecretPassageEvent(bsi, code, a1);
        break;
    case BSE_UNIT_NEAR_PLAYER_UNIT:
    case BSE_UNIT_NOT_NEAR_PLAYER_UNIT:
        HandlePatrolEvent(bsi, code, a1, a2);
        break;
    case BSE_OBJECT_HEALTH_BELOW_PERCENTAGE:
        HandleSpiresEvent(bsi, code, a1, a2);
        break;
    case BSE_BUILDING_DESTROYED:
        // Any destroyed building sets the flag; RunEndSequence then withholds bonus objective 176.
        S.DistrictBuildingLost = 1;
        break;
    case BSE_OBJECT_CONTEXT_ACTION:
        HandleGateEvent(bsi, code, a1, a3);
        HandleArmoryEvent(bsi, code, a1, a2);
        HandleGraveyardEvent(bsi, code, a1);
        HandleShrineEvent(bsi, code, a1, a2);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        HandleShrineItemEvent(bsi, code, a2);
        HandleGroveEvent(bsi, code, a1, a2, a3);
        HandleSealedRoomEvent(bsi, code, a1, a2);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        HandleGroveEvent(bsi, code, a1, a2, a3);
        break;
    case BSE_DIALOGUE_LINE:
        HandleGateEvent(bsi, code, a1, a3);
        HandleGroveEvent(bsi, code, a1, a2, a3);
        HandleTombEvent(bsi, code, a1, a2);
        HandleGraveyardEvent(bsi, code, a1);
        HandleShrineEvent(bsi, code, a1, a2);
        HandleMarshDistrictEvent(bsi, code, a1, a2);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        if (a1 == 0) // the local player's last stand; no other player is watched
            Lose(bsi);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT:
        HandleGateEvent(bsi, code, a1, a3);
        break;
    default:
        break;
    }
}
