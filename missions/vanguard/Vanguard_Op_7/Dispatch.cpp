// Vanguard_Op_7: the Event entry point, the countdown timers, the start of
// play and the two roads to the end of the battle.
//
// Once the heart is sealed the raids, rituals and relic actions are
// dropped; the heart drift, the beams and the endings still run. Once the
// battle has ended nothing acts any more: the first EndGame stands.
#include <initializer_list>

#include "State.h"

namespace {

// Runs when TIMER_MISSION_START fires. The opening plays first, then champions are set up. The
// hint and objective timers fire at 1, 3 and 6 s whatever order they are armed in. A relic is
// placed at each slot's start seal, and the heroes spawn.
void StartOfPlay(BattleScriptInterface* bsi)
{
    PlayOpening(bsi);

    bsi->SetIsUsingMultipleChampions(true);
    bsi->SetChampionType(0, 0);
    bsi->AddScriptChampion(1);
    bsi->AddScriptChampion(2);
    bsi->AddScriptChampion(3);

    ArmTimer(bsi, TIMER_SECOND_HINT, 6.0f);
    ArmTimer(bsi, TIMER_FIRST_OBJECTIVES, 3.0f);
    ArmTimer(bsi, TIMER_FIRST_HINT, 1.0f);

    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        unsigned int relic = NONE_ID;
        bsi->ObjectCreateObject(RELIC_OBJECT_TYPE, 0, relic, StartSealWaypoint(slot), 0.0f);
    }

    // Each side's hero types spawn in list order at that side's waypoint, for that side's player.
    struct Heroes {
        unsigned int player;
        unsigned int waypoint;
        std::initializer_list<unsigned int> types;
    };
    const Heroes heroes[] = {
        {0, WP_ORDER_SPAWN, {138, 137, 139, 140}},
        {1, WP_SHAMAN_SPAWN, {231, 234, 233, 232}},
        {3, WP_VAMPIRESS_SPAWN, {210, 212, 213}},
    };
    for (const Heroes& side : heroes) {
        for (unsigned int type : side.types) {
            unsigned int hero = NONE_ID;
            bsi->UnitCreate(type, side.player, hero, side.waypoint, false, true);
        }
    }
}

// Rebuilds the looping music playlist after a load.
void AfterLoad(BattleScriptInterface* bsi)
{
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->MusicSetMusicPlayList(true, 10, 11, 12, 15, 16, 3, 4, 5, 6, NONE_ID);
    bsi->MusicStartMusic();
    bsi->MusicSetThemeVolume(2, 0.9f);
}

// Heart checks, attack timers and ritual timers are dropped once the heart is sealed; the drift
// and beam timers keep running.
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int value2, unsigned int cookie)
{
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START:
        StartOfPlay(bsi);
        break;
    case TIMER_CINEMATIC_RESTORE:
        // -1 marks the objectives screen as popped, so it pops only once.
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
        if (!HeartSealed)
            HeartManager(bsi, timer, cookie);
        break;
    case TIMER_HEART_DRIFT:
        HeartManager(bsi, timer, NONE_ID);
        break;
    case TIMER_FIRST_OBJECTIVES:
        bsi->MissionObjectiveEnable(72, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveEnable(73, NONE_ID, NONE_ID, false, false);
        break;
    case TIMER_FIRST_HINT:
        bsi->AddHint(135);
        break;
    case TIMER_SEALS_COMPLETE:
    case TIMER_SECOND_HINT:
    case TIMER_RELIC_LINE_END:
        OnSealTimers(bsi, timer);
        break;
    case TIMER_ATTACK_WAVE:
    case TIMER_CASTER_WAVE:
    case TIMER_RAID_CHECK:
    case TIMER_HIDE_DESTROY_POINTS:
    case TIMER_RELIC_RETRY:
        // A dropped wave or check timer is not re-armed, because re-arming happens inside its
        // handler.
        if (!HeartSealed)
            AttackManager(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, value2, cookie);
        break;
    case TIMER_RITUAL_WAVE:
    case TIMER_RITUAL_FACE:
    case TIMER_RITUAL_CHANT:
        if (!HeartSealed)
            RitualManager(bsi, BSE_COUNTDOWN_TIMER_EXPIRED, timer, cookie);
        break;
    case TIMER_BEAM_STRIKE:
    case TIMER_BEAM_EFFECT_END:
    case TIMER_BLAST_EFFECT_END:
    case TIMER_MORPH_STRIKE:
    case TIMER_MORPH_END:
        BeamManager(bsi, timer, cookie);
        break;
    case TIMER_VICTORY:
        // battleEnded is set before the ending plays, so from then on Event returns at its first
        // check.
        battleEnded = true;
        PlayEnding(bsi);
        bsi->CinematicFadeInAfterCinematicWithoutWait(0, true);
        bsi->EndGame(true, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_DEFEAT:
        battleEnded = true;
        bsi->EndGame(false, BSE_COUNTDOWN_TIMER_EXPIRED);
        break;
    case TIMER_RITUAL_LINE:
        bsi->DialoguePlayLine(11, 1617, true, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
        break;
    case TIMER_ORDER_LINE_END:
    case TIMER_RITUAL_LINE_END:
        bsi->MusicSetThemeVolume(2, 0.8f);
        break;
    }
}

// A dead caster ends its ritual through OnCasterKilled; any other unit goes to ForgetKilledUnit.
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    bool caster = false;
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        if (Casters[slot].unit == unit && unit != NONE_ID) {
            caster = true;
            OnCasterKilled(bsi, slot);
        }
        bsi->SoundStopSound(ChannelSounds[slot], 2.0f);
    }
    if (!caster)
        ForgetKilledUnit(bsi, unit);
}

// Any waypoint other than the column trigger and the map centre counts as an approach to the order
// town.
void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint)
{
    if (waypoint == WP_COLUMN_TRIGGER)
        AwakenColumnGuardians(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint);
    else if (waypoint == WP_MAP_CENTER)
        bsi->AddHint(143);
    else
        OnEnemyNearOrderTown(bsi, player);
}

} // namespace

// Unlike ArmVictory, this has no armed flag: each call arms the defeat timer 3 s out.
void ArmDefeat(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_DEFEAT, 3.0f);
}

// victoryArmed lets only the first call arm the victory timer.
void ArmVictory(BattleScriptInterface* bsi)
{
    if (victoryArmed)
        return;
    victoryArmed = true;
    ArmTimer(bsi, TIMER_VICTORY, 3.0f);
}

// a1 to a3 change meaning with the code and are passed on as they arrive.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (battleEnded)
        return;

    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdownTimer(bsi, a1, a2, a3);
        break;
    case BSE_UNIT_KILLED:
        if (!HeartSealed)
            OnUnitKilled(bsi, a1);
        break;
    case BSE_ALL_BUILDINGS_DEAD:
        // Losing all buildings defeats player 0. For players 1 and 3 it counts as an enemy base
        // destroyed, and other players are ignored.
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
        // Only arrivals at a destroy point reach the attack manager.
        if (!HeartSealed && DestroyPointSlot(a2) >= 0)
            AttackManager(bsi, code, a1, a2, a3);
        break;
    case BSE_SCRIPT_TIMER_COMPLETED:
    case BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE:
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_LOCATION:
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
        if (HeartSealed)
            break;
        // Context actions pass a3 and then a2 to the relic and pedestal handlers.
        if (a1 == RELIC_ACTION)
            OnRelicPickedUp(bsi, a3, a2);
        else if (a1 == PEDESTAL_ACTION)
            OnPedestalAction(bsi, a3, a2);
        break;
    case BSE_SCRIPT_GROUP_NEAR_WAYPOINT:
    case BSE_UNIT_NEAR_OBJECT:
        if (!HeartSealed)
            AttackManager(bsi, code, a1, a2, a3);
        break;
    case BSE_SCRIPT_GROUP_KILLED:
        if (HeartSealed)
            break;
        // The kind given at registration picks the handler. RAID_KIND, registered by SendRaiders
        // and SendAttackGroup, goes to the attack manager, RITUAL_KIND goes to the ritual manager,
        // and any other kind is ignored.
        if (a2 == RAID_KIND)
            AttackManager(bsi, code, a1, a2, a3);
        else if (a2 == RITUAL_KIND)
            RitualManager(bsi, code, a1, a3);
        break;
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT:
    case BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN:
        if (!HeartSealed)
            RitualManager(bsi, code, a1, a3);
        break;
    default:
        break;
    }
}
