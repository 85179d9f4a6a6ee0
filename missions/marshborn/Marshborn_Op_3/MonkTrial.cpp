// Marshborn_Op_3: the bound monk, the pulsing spike trap, the eyebeam trap
// that guards his wall, his treasure chest and the doctrine items
// (objectives 115, 179 and 180).
#include "State.h"

namespace {

// Runs when the eyebeam trap registered in SetupMonkTrial is disarmed. Two type-204 units for
// player 3 appear at the skulk waypoints, get the enemy level and full squads, and lose battle
// gear 117; the second also gets object drop 82. The monk's wall then plays animation 19 and
// roadblock 2 is made passable.
void Guards(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreate(204, 3, s.MonkGuards[0], Waypoint(WP_TRIAL_SILVERBLADE_SKULK_1), false, true);
    bsi->UnitCreate(204, 3, s.MonkGuards[1], Waypoint(WP_TRIAL_SILVERBLADE_SKULK_2), false, true);
    for (unsigned int guard : s.MonkGuards)
        bsi->UnitSetLevel(guard, EnemyLevel);
    for (unsigned int guard : s.MonkGuards)
        bsi->UnitFillOutSquad(guard);
    for (unsigned int guard : s.MonkGuards)
        bsi->UnitBattleGearRemoveBattleGear(guard, 117);
    bsi->UnitSetObjectDrop(s.MonkGuards[1], 82);
    bsi->UnitGuardWaypoint(s.MonkGuards[0], Waypoint(WP_TRIAL_SILVERBLADE_SKULK_1), false, false);
    bsi->UnitGuardWaypoint(s.MonkGuards[1], Waypoint(WP_TRIAL_SILVERBLADE_SKULK_2), false, false);
    // These kill reports drive the BSE_UNIT_KILLED case in MonkTrial, which waits until both
    // guards are dead.
    for (unsigned int guard : s.MonkGuards)
        bsi->RegisterUnitKilled(guard);
    bsi->ObjectPlayAnimation(s.MonkWall, 19, NONE_ID, false);
    bsi->SetRoadblockPassability(2, true);
}

// Runs on a spell cast on a unit. It drops the invincibility SetupMonkTrial gave the monk, plays
// two sounds at his spawn point, loops animation 72 and clears his NPC dialogue state.
void Freed(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const unsigned int at = Waypoint(WP_TRIAL_SILVERBLADE_MONK_SPAWN);
    bsi->UnitSetInvincible(s.Monk, false);
    // With this set, the spike trap handlers in MonkTrial stop re-registering each other.
    s.MonkFreed = true;
    bsi->SoundPlaySoundAtWaypoint(1139, at, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1140, at, -1.0f, 0.0f, -1.0f, false);
    bsi->UnitPlayAnimationLooped(s.Monk, 72, NONE_ID);
    bsi->UnitSetNPCDialogueState(s.Monk, NONE_ID);
}

void ChestOpened(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->ObjectPlayAnimation(s.MonkTrialChest, 0, NONE_ID, false);
    unsigned int treasure = NONE_ID;
    // The treasure depends on player 0's champion: 1234 for a monk champion, 796 for any other.
    const unsigned int type = bsi->GetChampionType(0) == CHAMPION_MONK ? 1234 : 796;
    bsi->ObjectCreateObject(type, 0, treasure, Waypoint(WP_MONK_TREASURE), 0.0f);
    bsi->MissionObjectiveMarkAsComplete(180, true);
    // Objective 115 is enabled here as well as at the trial trigger, so it is enabled before being
    // marked complete even if that trigger never fired.
    bsi->MissionObjectiveEnable(115, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveMarkAsComplete(115, true);
}

} // namespace

// Called from RegisterTriggers. It registers the trial's reports, keeps the chest from being a
// context target and the monk invincible, and starts the spike trap cycle by registering the
// trap's first activation.
void SetupMonkTrial(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->ObjectSetContextTargetable(s.MonkTrialChest, false);
    bsi->RegisterTrapDisarmed(s.EyebeamTrap);
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_TRIAL_SILVERBLADE_TRIGGER), 8);
    s.DoctrineEnemiesGone = false;
    s.DoctrineTrainingGone = false;
    s.DoctrineEnemies = bsi->GetObjectID(Name("Resource Item - Obsidian Doctrine - Enemies 0"));
    s.DoctrineTraining = bsi->GetObjectID(Name("Resource Item - Obsidian Doctrine - Training 0"));
    bsi->RegisterObjectDestroyed(s.DoctrineEnemies);
    bsi->RegisterObjectDestroyed(s.DoctrineTraining);
    bsi->RegisterUnitKilled(s.Monk);
    bsi->UnitSetInvincible(s.Monk, true);
    bsi->RegisterTrapActivation(s.SpikeTrap);
    bsi->RegisterPlayerNearWaypoint(0, Waypoint(WP_MONK_TREASURE), 8);
    BuildMonkStreams(bsi);
}

void MonkTrial(BattleScriptInterface* bsi, unsigned int code, unsigned int p1, unsigned int p2)
{
    MissionState& s = State;
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (p2 == Waypoint(WP_TRIAL_SILVERBLADE_TRIGGER)) {
            bsi->MissionObjectiveEnable(115, NONE_ID, NONE_ID, true, false);
            bsi->UnitSetNonInteractable(s.Monk, false);
        } else if (p2 == Waypoint(WP_MONK_TREASURE)) {
            bsi->AddHint(95);
        }
        break;
    // Activation and deactivation re-register each other while the monk is bound, so the trap
    // keeps cycling and each activation plays sound 1138. Once Freed sets MonkFreed, neither
    // report is re-registered and the cycle stops.
    case BSE_TRAP_ACTIVATION:
        if (!s.MonkFreed) {
            bsi->SoundPlaySoundAtWaypoint(1138, Waypoint(WP_TRIAL_SILVERBLADE_MONK_SPAWN), -1.0f, 0.0f, -1.0f, false);
            bsi->RegisterTrapDeactivate(s.SpikeTrap);
        }
        break;
    case BSE_TRAP_DEACTIVATE:
        if (!s.MonkFreed)
            bsi->RegisterTrapActivation(s.SpikeTrap);
        break;
    case BSE_SPELL_ACTIVATED_ON_UNIT: Freed(bsi); break;
    case BSE_TRAP_DISARMED: Guards(bsi); break;
    case BSE_UNIT_KILLED:
        // Only the kill that leaves both guards dead starts the two-second timer.
        if (!bsi->UnitIsUnitAlive(s.MonkGuards[0]) && !bsi->UnitIsUnitAlive(s.MonkGuards[1]))
            bsi->RegisterCountdownGameTimer(TIMER_MONK_SPEAKS, 2.0f, NONE_ID);
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // The monk's line is skipped if he died during those two seconds. Otherwise stream 45
        // plays and he becomes available to talk to.
        if (p1 == TIMER_MONK_SPEAKS && bsi->UnitIsUnitAlive(s.Monk)) {
            StartStream(bsi, 45);
            bsi->RegisterDialogueWithNPC(s.Monk);
            bsi->UnitSetNPCDialogueState(s.Monk, 1);
        }
        break;
    case BSE_DIALOGUE_WITH_NPC:
        // Each talk plays a stream picked by MissionRandom.Range(46, 48), then registers for the
        // next talk, so the monk can be spoken to again and again.
        StartStream(bsi, static_cast<unsigned int>(MissionRandom.Range(46, 48)));
        bsi->RegisterDialogueWithNPC(s.Monk);
        break;
    case BSE_SPELL_ACTIVATED_ON_OBJECT: ChestOpened(bsi); break;
    default: break;
    }
}

void MonkKilled(BattleScriptInterface* bsi)
{
    unsigned int remains = NONE_ID;
    bsi->ObjectCreateObject(1102, 0, remains, Waypoint(WP_TRIAL_SILVERBLADE_MONK_SPAWN), 0.0f);
    bsi->UnitSetNPCDialogueState(State.Monk, NONE_ID);
}

// Any object other than DoctrineEnemies counts as the training item. For example, destroying the
// enemies item first sets only its flag; destroying the training item later sets the second, and
// only then is objective 179 enabled. A repeated report for the same item changes nothing.
void DoctrineDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    MissionState& s = State;
    if (Is(object, s.DoctrineEnemies))
        s.DoctrineEnemiesGone = true;
    else
        s.DoctrineTrainingGone = true;
    if (s.DoctrineEnemiesGone && s.DoctrineTrainingGone)
        bsi->MissionObjectiveEnable(179, NONE_ID, NONE_ID, true, false);
}

// Completes objective 179 and opens 180, which ChestOpened completes later.
void PickupItemGained(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(179, NONE_ID, NONE_ID, true, false);
    bsi->MissionObjectiveMarkAsComplete(179, true);
    bsi->MissionObjectiveEnable(180, NONE_ID, NONE_ID, true, false);
}
