// Vanguard_Op_4: the places near the citadel: the land bridge held by six
// lizard men, the sleeping golem and its frogs, the bog that keeps sending
// toads, and the graveyard with its patrols, generator and cleansing.
#include "State.h"

namespace {

// Tags the leave-watch registration, and GolemLeft ignores reports that carry any other cookie.
constexpr unsigned int GOLEM_LEAVE_COOKIE = 1;
// Marks the graveyard's empty-of-enemies count trigger, so GraveyardStep can tell its report apart
// from other count reports.
constexpr unsigned int GRAVEYARD_EMPTY_COOKIE = 46;

void LandbridgeCinematic(BattleScriptInterface* bsi)
{
    // Once the brambles are open, the report scene is skipped entirely and the waves are left as
    // they were.
    if (g_BramblesOpened)
        return;
    g_WavesRunning = 0;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    LandbridgeReportCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// Its report (code 48 with the cookie) comes when player 0 has no unit
// within the radius.
void WatchPlayerLeaving(BattleScriptInterface* bsi, unsigned int cookie, unsigned int waypoint, float radius)
{
    bsi->RegisterNumUnitsNearWaypoint(0, 0, waypoint, radius, cookie, BSE_OPERATOR_EQUAL, NONE_ID, false);
}

void FrogSound(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySound(656, -1.0f, 0.0f, -1.0f, false);
}

// Sends each of the three frogs to its own flee waypoint and registers an arrival trigger there.
// It also clears g_FrogsSettled and starts the croak timer, which FrogCroak keeps renewing until
// FrogArrived has counted the third arrival.
void SendFrogsAway(BattleScriptInterface* bsi)
{
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_ZERTH_GOLEM, 8);
    g_FrogsSettled = false;
    FrogSound(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_FROG_CROAK, 5.0f, NONE_ID);
    const unsigned int flee[] = {WP_ZERTH_GOLEM_FROGS_FLEE_1, WP_ZERTH_GOLEM_FROGS_FLEE_2,
                                 WP_ZERTH_GOLEM_FROGS_FLEE_3};
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitMoveWaypoint(g_GolemFrogs[i], flee[i], true, false, false, true);
        bsi->RegisterUnitNearWaypoint(g_GolemFrogs[i], flee[i], 1);
    }
}

void GolemCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    GolemWakeCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// Writes the new toad's handle into the caller's slot and registers its death for BogToadKilled.
// It also counts the toad toward BOG_TOAD_LIMIT, which NextBogToad checks.
void SpawnBogToad(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int& toad)
{
    bsi->UnitCreate(16, 4, toad, waypoint, false, true);
    SetOverrideByDifficulty(bsi, g_Difficulty, toad, 365, 366, 367);
    bsi->UnitPlayAnimationOnce(toad, 9, NONE_ID);
    bsi->RegisterUnitKilled(toad);
    ++g_BogToadsSpawned;
}

// Builds a level 5 leader with four squad members and gives the leader a drop. The leader patrols
// between first and second.
void GraveyardPatrol(BattleScriptInterface* bsi, unsigned int& leader, unsigned int spawn, unsigned int drop,
                     unsigned int first, unsigned int second)
{
    bsi->UnitCreate(226, 7, leader, spawn, true, true);
    bsi->UnitSetLevel(leader, 5);
    for (unsigned int i = 0; i < 4; ++i) {
        unsigned int member = NONE_ID;
        bsi->UnitCreate(238, 7, member, spawn, false, true);
        bsi->UnitAddToSquad(member, leader);
    }
    bsi->SoundPlaySoundAtWaypoint(496, spawn, 1.0f, 0.0f, -1.0f, false);
    bsi->UnitSetLevel(leader, 5);
    bsi->UnitSetObjectDrop(leader, drop);
    bsi->UnitPatrolToWaypoint(leader, first, false, false, false);
    bsi->UnitPatrolToWaypoint(leader, second, false, true, false);
}

void GraveyardTrigger(BattleScriptInterface* bsi)
{
    // The two patrols receive the same pair of waypoints in opposite order, so they walk the route
    // in opposite directions.
    GraveyardPatrol(bsi, g_GraveyardSkinks[0], WP_GRAVEYARD_SKINK_1, 14, WP_GRAVEYARD_PATROL_1,
                    WP_GRAVEYARD_PATROL_2);
    GraveyardPatrol(bsi, g_GraveyardSkinks[1], WP_GRAVEYARD_SKINK_2, 15, WP_GRAVEYARD_PATROL_2,
                    WP_GRAVEYARD_PATROL_1);
    // The generator is reset to NONE_ID so that GraveyardBuildingDestroyed sees no generator when
    // none was created.
    g_GraveyardGenerator = NONE_ID;
    // A building already destroyed sends nobody: no generator is started
    // that nothing would ever stop.
    if (!g_GraveyardBuildingDown) {
        bsi->UnitGeneratorCreate(WP_GRAVEYARD_SOLD_SPAWN, 7, 238, 0, 7.0f, 1, 10, g_GraveyardGenerator);
        bsi->UnitGeneratorStart(g_GraveyardGenerator);
    }
    bsi->RegisterUnitKilled(g_GraveyardSkinks[0]);
    bsi->RegisterUnitKilled(g_GraveyardSkinks[1]);
    bsi->MissionObjectiveEnable(50, bsi->GetPlayer(0), WP_GRAVEYARD_TRIGGER, true, false);
}

void GraveyardBuildingDestroyed(BattleScriptInterface* bsi)
{
    g_GraveyardBuildingDown = true;
    // Only a generator that was made is stopped.
    if (g_GraveyardGenerator != 0 && g_GraveyardGenerator != NONE_ID)
        bsi->UnitGeneratorStop(g_GraveyardGenerator);
}

void GraveyardCleansed(BattleScriptInterface* bsi)
{
    // Once: a count trigger armed more than once reports more than once.
    if (g_GraveyardCleansed)
        return;
    g_GraveyardCleansed = true;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    GraveyardCleansedCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->MissionObjectiveMarkAsComplete(50, true);
}

} // namespace

void LandbridgeReached(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(47, NONE_ID, NONE_ID, true, false);
    bsi->AddHint(102);
}

void LandbridgeGuardKilled(BattleScriptInterface* bsi)
{
    ++g_LandbridgeKills;
    // The test is for exactly six rather than six or more, so the objective and cinematic run only
    // on the sixth kill and never on any later kill.
    if (g_LandbridgeKills != 6)
        return;
    g_LandbridgeCleared = 1;
    bsi->MissionObjectiveMarkAsComplete(47, true);
    LandbridgeCinematic(bsi);
}

// Radii above 20 are ignored. A radius from 16 to 20 is the outer ring: the frogs flee the first
// time, the pile animates, and a watch for the player leaving is set. A radius of 15 or less wakes
// the golem. For example, 20 uses the outer ring and 15 plays the cinematic.
void GolemRingReached(BattleScriptInterface* bsi, unsigned int radius)
{
    if (g_GolemWoken || radius > 20)
        return;
    if (radius > 15) {
        if (!g_FrogsFled) {
            SendFrogsAway(bsi);
            g_FrogsFled = true;
        }
        bsi->ObjectPlayAnimation(g_ZerthGolemPile, 0, NONE_ID, false);
        WatchPlayerLeaving(bsi, GOLEM_LEAVE_COOKIE, WP_ZERTH_GOLEM, GOLEM_WATCH_RADIUS);
        return;
    }
    GolemCinematic(bsi);
}

void GolemLeft(BattleScriptInterface* bsi, unsigned int cookie)
{
    if (g_GolemWoken || cookie != GOLEM_LEAVE_COOKIE)
        return;
    // Plays the pile animation again and re-arms the 20 radius player trigger, so a later return
    // goes through the ring logic once more.
    bsi->ObjectPlayAnimation(g_ZerthGolemPile, 30, NONE_ID, false);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTH_GOLEM, 20);
}

void FrogCroak(BattleScriptInterface* bsi)
{
    if (g_FrogsSettled)
        return;
    FrogSound(bsi);
    bsi->RegisterCountdownGameTimer(TIMER_FROG_CROAK, 5.0f, NONE_ID);
}

void FrogArrived(BattleScriptInterface* bsi)
{
    // The counter is post-incremented, so the arrivals read 0, 1 and 2, and only the third arrival
    // settles the frogs, which ends the croak chain.
    if (g_FrogArrivals++ == 2)
        g_FrogsSettled = true;
}

void BogReached(BattleScriptInterface* bsi)
{
    SpawnBogToad(bsi, WP_BOG_TOAD_1, g_BogToads[0]);
    SpawnBogToad(bsi, WP_BOG_TOAD_2, g_BogToads[1]);
}

void BogToadKilled(BattleScriptInterface* bsi, unsigned int slot)
{
    // Slot 0 uses the first toad timer and any other slot uses the second. Every kill gives player
    // 0 mission item 71.
    bsi->RegisterCountdownGameTimer(slot == 0 ? TIMER_BOG_TOAD_1 : TIMER_BOG_TOAD_2, 10.0f, NONE_ID);
    bsi->PlayerGiveMissionItem(0, 71, true);
}

void NextBogToad(BattleScriptInterface* bsi, unsigned int slot)
{
    // The limit counts every toad spawned, including the two from BogReached.
    if (g_BogToadsSpawned >= BOG_TOAD_LIMIT)
        return;
    SpawnBogToad(bsi, slot == 0 ? WP_BOG_TOAD_1 : WP_BOG_TOAD_2, g_BogToads[slot == 0 ? 0 : 1]);
}

void GraveyardStep(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        GraveyardTrigger(bsi);
        break;
    case BSE_UNIT_KILLED:
        // The guard keeps the unsigned count from wrapping when more kills are reported than there
        // are leaders.
        if (g_GraveyardLeadersLeft > 0)
            --g_GraveyardLeadersLeft;
        break;
    case BSE_BUILDING_DESTROYED:
        GraveyardBuildingDestroyed(bsi);
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        if (value2 == GRAVEYARD_EMPTY_COOKIE)
            GraveyardCleansed(bsi);
        break;
    default:
        break;
    }
    // Both leaders dead and the building down: the graveyard is cleansed once
    // player 7 has nobody left near it.
    if (!g_GraveyardCleansed && g_GraveyardBuildingDown && g_GraveyardLeadersLeft == 0)
        bsi->RegisterNumUnitsNearWaypoint(0, 7, WP_GRAVEYARD_TRIGGER, 40.0f, GRAVEYARD_EMPTY_COOKIE,
                                          BSE_OPERATOR_LESS_OR_EQUAL, NONE_ID, false);
}
