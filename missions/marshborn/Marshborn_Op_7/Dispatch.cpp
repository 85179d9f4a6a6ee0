// Marshborn_Op_7: the Event entry point, the countdown timers, the start of
// play and the roads to the end of the battle.
//
// Once the heart is full the context actions, the arrival reports and the
// heart checks are dropped; everything else still runs. Several ending
// timers may be armed (defeat more than once, or beside the victory): the
// first to fire ends the battle and nothing acts after it.
#include "State.h"

namespace {

// Runs when TIMER_MISSION_START fires. The opening plays in full first, then the champions are set
// up, and the hint and first objectives follow one and three seconds later.
void StartOfPlay(BattleScriptInterface* bsi)
{
    PlayOpening(bsi);
    bsi->SetIsUsingMultipleChampions(true);
    bsi->SetChampionType(0, 8);
    bsi->AddScriptChampion(9);
    bsi->AddScriptChampion(10);
    bsi->AddScriptChampion(11);
    ArmTimer(bsi, TIMER_FIRST_OBJECTIVES, 3.0f);
    ArmTimer(bsi, TIMER_FIRST_HINT, 1.0f);
}

void AfterLoad(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 20, 21, 22, 23, 24, 3, 4, 5, 6, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(2, 0.9f);
}

// Routes each timer by its ID and passes the cookie from the third value to the managers that use
// it.
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int value2, unsigned int cookie)
{
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        break;
    case TIMER_CINEMATIC_RESTORE:
        // Pops the objectives screen only after PlayOpening has set the flag to 0. Setting it to
        // -1 blocks a second pop.
        if (ObjectivesScreenPending != -1) {
            bsi->PopObjectivesScreen();
            ObjectivesScreenPending = -1;
        }
        bsi->CinematicRestoreSound(SoundLevels[0], SoundLevels[1], SoundLevels[2], SoundLevels[3], 3.0f);
        break;
    case TIMER_AFTER_LOAD:
        AfterLoad(bsi);
        break;
    case TIMER_HEART_CHECK:
        if (!HeartFull)
            HeartManager(bsi, timer, cookie);
        break;
    case TIMER_HEART_DRIFT:
        HeartDrift(bsi);
        break;
    // Timers owned by the attack manager go back through AttackManager as a timer report, with the
    // cookie kept.
    case TIMER_RAID_WAVE:
    case TIMER_CASTER_GROUP_WAVE:
    case TIMER_HEART_FULL:
    case TIMER_PLACE_CHECK_1:
    case TIMER_PLACE_CHECK_2:
    case TIMER_PLACE_CHECK_3:
    case TIMER_CASTERS_FACE_1:
    case TIMER_CASTERS_CAST_1:
    case TIMER_CASTERS_FACE_2:
    case TIMER_CASTERS_CAST_2:
    case TIMER_CASTERS_FACE_3:
    case TIMER_CASTERS_CAST_3:
    case TIMER_CAST_LINE:
    case TIMER_CAST_SECOND_LINE:
    case TIMER_CAST_LINE_END:
        AttackManager(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, value2, cookie);
        break;
    case TIMER_RITUAL_WAVE:
    case TIMER_RITUAL_FACE:
    case TIMER_RITUAL_CHANT:
    case TIMER_RITUAL_SIZE_3:
    case TIMER_RITUAL_SIZE_5:
    case TIMER_RITUAL_LINE:
    case TIMER_RITUAL_LINE_END:
        RitualManager(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, cookie);
        break;
    case TIMER_BEAM_STRIKE:
    case TIMER_BEAM_EFFECT_END:
    case TIMER_BLAST_EFFECT_END:
    case TIMER_MORPH_STRIKE:
    case TIMER_MORPH_END:
        BeamManager(bsi, timer, cookie);
        break;
    case TIMER_DEFEAT:
        // battleEnded is set before EndGame, so Event ignores every later report, including any
        // other ending timer already armed.
        battleEnded = true;
        bsi->EndGame(false, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_VICTORY:
        battleEnded = true;
        bsi->MissionObjectiveMarkAsComplete(123, true);
        bsi->MissionObjectiveMarkAsComplete(122, true);
        bsi->MissionObjectiveMarkAsComplete(124, true);
        // The ending cinematic plays inside this call, before the game is ended as a win.
        PlayEnding(bsi);
        bsi->EndGame(true, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_FIRST_OBJECTIVES:
        bsi->MissionObjectiveEnable(122, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveEnable(121, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveEnable(123, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveEnable(124, NONE_ID, NONE_ID, false, false);
        break;
    case TIMER_FIRST_HINT:
        bsi->AddHint(135);
        break;
    case TIMER_TOWN_LINE_END:
        bsi->MusicSetThemeVolume(2, 0.9f);
        break;
    }
}

void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint)
{
    if (waypoint == WP_COLUMN_TRIGGER)
        AwakenColumnGuardians(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint);
    else if (waypoint == WP_LIZARD_TOWN)
        OnEnemyNearLizardTown(bsi);
    else if (waypoint == WP_MAP_CENTER)
        bsi->AddHint(143);
}

void OnArrival(BattleScriptInterface* bsi, unsigned int code, unsigned int group, unsigned int value2,
               unsigned int waypoint)
{
    // Arrivals are routed by the waypoint reached. Pedestal waypoints go to the attack manager and
    // dark relic waypoints to the ritual manager; any other waypoint is dropped.
    if (PedestalWaypointSlot(waypoint) >= 0)
        AttackManager(bsi, code, group, value2, waypoint);
    else if (DarkRelicWaypointSlot(waypoint) >= 0)
        RitualManager(bsi, code, group, waypoint);
}

// Finds whose group fell short. For each slot the caster group is checked before the ritual group,
// and the first match handles the report. Reports with no group, or a group in no slot, are
// dropped.
void OnGroupWeakened(BattleScriptInterface* bsi, unsigned int group, unsigned int value2, unsigned int value3)
{
    if (group == NONE_ID)
        return;
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        if (CasterGroups[slot] == group) {
            AttackManager(bsi, BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN, group, value2, value3);
            return;
        }
        if (RitualGroups[slot] == group) {
            RitualManager(bsi, BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN, group, value3);
            return;
        }
    }
}

} // namespace

// Both endings take effect three seconds after being armed, through TIMER_DEFEAT and
// TIMER_VICTORY.
void ArmDefeat(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_DEFEAT, 3.0f);
}

void ArmVictory(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_VICTORY, 3.0f);
}

extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Once the battle has ended, no report reaches any handler.
    if (battleEnded)
        return;

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdownTimer(bsi, a1, a2, a3);
        break;
    case BSE_UNIT_KILLED:
        OnCarrierKilled(bsi, a1);
        break;
    case BSE_ALL_BUILDINGS_DEAD:
        // Player 0 losing all buildings means defeat. Players 1 and 3 go to OnEnemyBaseDestroyed,
        // and any other player is ignored.
        if (a1 == 0)
            ArmDefeat(bsi);
        else if (a1 == 1 || a1 == 3)
            OnEnemyBaseDestroyed(bsi, a1);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        OnPlayerNearWaypoint(bsi, a1, a2);
        break;
    case BSE_ANIMATION_COMPLETE:
        if (a1 == ColumnStaffUnit || a1 == ColumnAxeUnit)
            AwakenColumnGuardians(bsi, BSE_ANIMATION_COMPLETE, a1, a2);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        AttackManager(bsi, code, a1, a2, a3);
        break;
    case BSE_TRAP_ACTIVATION:
        if (a1 == FirstTrap)
            ActivateShrapnelTraps(bsi);
        else if (a1 == SecondTrap)
            ActivateLoneShrapnel(bsi);
        break;
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        ArmDefeat(bsi);
        break;
    case BSE_OBJECT_TYPE_CONTEXT_ACTION:
        if (HeartFull)
            break;
        // The relic and pedestal handlers receive the third value before the second.
        if (a1 == RELIC_ACTION)
            OnRelicPickedUp(bsi, a3, a2);
        else if (a1 == PEDESTAL_ACTION)
            OnPedestalAction(bsi, a3, a2);
        break;
    case BSE_SCRIPT_GROUP_KILLED:
        // The kind is the one given to RegisterScriptGroupKilled, so each group's death returns to
        // the manager that registered it.
        if (a2 == CASTER_KIND)
            AttackManager(bsi, code, a1, a2, a3);
        else if (a2 == RITUAL_KIND)
            RitualManager(bsi, code, a1, a3);
        break;
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT:
        if (!HeartFull)
            OnArrival(bsi, code, a1, a2, a3);
        break;
    case BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN:
        OnGroupWeakened(bsi, a1, a2, a3);
        break;
    case BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE:
        AttackManager(bsi, code, a1, a2, a3);
        break;
    default:
        break;
    }
}
