// Marshborn_Op_1: the crypt, whose plate raises ten undead one by one, and
// the maze with its ten minotaurs and the rogue guarding its gold.
#include "L_Vector.h"
#include "State.h"

// Crypt animation 19 is the same one CryptUndeadKilled plays after each kill.
void SetupCrypt(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(140, NONE_ID, NONE_ID, true, false);
    bsi->ObjectPlayAnimation(State.Crypt, 19, NONE_ID, false);
}

// Both rogues get the enemy level and lose battle gear 18. The crypt rogue gets a kill
// registration and a radius-12 trigger at its spawn; the maze rogue faces the gold, drops object
// 21, loops animation 62 and is watched two ways, by a radius-10 trigger and by its health falling
// below 95 percent.
void PlaceCryptAndMazeRogues(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreate(147, 1, s.CryptRogue, WAYPOINT("WP_CRYPT_ROGUE_SPAWN"), false, true);
    bsi->UnitSetLevel(s.CryptRogue, s.EnemyLevel);
    bsi->UnitBattleGearRemoveBattleGear(s.CryptRogue, 18);
    bsi->RegisterUnitKilled(s.CryptRogue);
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_CRYPT_ROGUE_SPAWN"), 12);

    bsi->UnitCreate(147, 1, s.MazeRogue, WAYPOINT("WP_MAZE_ROGUE"), false, true);
    bsi->UnitSetLevel(s.MazeRogue, s.EnemyLevel);
    bsi->UnitFaceWaypoint(s.MazeRogue, WAYPOINT("WP_MAZE_ROGUE_FACE_GOLD"), false, false);
    bsi->UnitBattleGearRemoveBattleGear(s.MazeRogue, 18);
    bsi->UnitSetObjectDrop(s.MazeRogue, 21);
    bsi->UnitPlayAnimationLooped(s.MazeRogue, 62, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_MAZE_ROGUE"), 10);
    bsi->RegisterUnitHealthBelowPercentage(s.MazeRogue, 95);
}

// The crypt rogue becomes unkillable and unable to attack, goes to player 2 at 25 health and walks
// to WP_CRYPT_ROGUE_TARGET, the waypoint PlayCryptRogueScene works around.
void CryptRogueFlees(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitSetInvincible(s.CryptRogue, true);
    bsi->UnitSetCanAttack(s.CryptRogue, false);
    bsi->UnitChangePlayer(s.CryptRogue, 2);
    bsi->UnitBattleGearRemoveBattleGear(s.CryptRogue, 18);
    bsi->UnitSetHealth(s.CryptRogue, 25);
    bsi->UnitMoveWaypoint(s.CryptRogue, WAYPOINT("WP_CRYPT_ROGUE_TARGET"), true, false, false, true);
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_CRYPT_ROGUE_TARGET"), 12);
}

// Player 0 is allied with players 2 and 8, each pair in both orders, only while the cinematic
// plays; player 8 owns the crypt undead. Afterwards player 0's units within 20 of the target are
// moved onto it.
void PlayCryptRogueScene(BattleScriptInterface* bsi)
{
    const unsigned int target = WAYPOINT("WP_CRYPT_ROGUE_TARGET");
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, target, 20);
    bsi->SetAllianceOn(0, 2);
    bsi->SetAllianceOn(2, 0);
    bsi->SetAllianceOn(0, 8);
    bsi->SetAllianceOn(8, 0);
    PlayCryptRogueCinematic(bsi);
    bsi->SetAllianceOff(0, 2);
    bsi->SetAllianceOff(2, 0);
    bsi->SetAllianceOff(0, 8);
    bsi->SetAllianceOff(8, 0);
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, target, 20, target, true, false);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

// Returns NONE_ID and creates nothing once CRYPT_UNDEAD_COUNT are raised. k is the count before
// the increment, so the tenth (k = 9) gets scale 1.4 and drop 65. The sound always plays at
// WP_CRYPT_SPAWN, whatever waypoint is passed.
unsigned int RaiseCryptUndead(BattleScriptInterface* bsi, unsigned int waypoint)
{
    static const float scales[CRYPT_UNDEAD_COUNT] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.4f};
    static const unsigned int drops[CRYPT_UNDEAD_COUNT] = {5, 75, 28, 42, 76, 44, 77, 37, 77, 65};
    MissionState& s = State;
    if (s.CryptSpawnCount >= CRYPT_UNDEAD_COUNT)
        return NONE_ID;
    const unsigned int k = s.CryptSpawnCount++;
    unsigned int unit = NONE_ID;
    const L_Vector scale(scales[k], scales[k], scales[k]);
    bsi->UnitCreateWithScale(85, 8, unit, waypoint, scale, false, true);
    bsi->RegisterUnitKilled(unit);
    s.LastCryptSpawn = unit;
    bsi->UnitSetObjectDrop(unit, drops[k]);
    // Unlike SetOverrideByDifficulty, any level but easy or hard takes 398, so every raised undead
    // gets an override.
    const unsigned int set = s.Difficulty == DIFFICULTY_EASY ? 26 : s.Difficulty == DIFFICULTY_HARD ? 25 : 398;
    bsi->UnitSetOverrideParameters(unit, set);
    bsi->SoundPlaySoundAtWaypoint(2599, WAYPOINT("WP_CRYPT_SPAWN"), -1.0f, 0, -1.0f, false);
    return unit;
}

// The final branch tests how many were raised, not how many died, so it runs on every kill once
// the tenth is raised.
void CryptUndeadKilled(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->ObjectPlayAnimation(s.Crypt, 19, NONE_ID, false);
    bsi->RegisterCountdownGameTimer(TIMER_CRYPT_PLATE_RISES, 2.0f, NONE_ID);
    if (s.CryptSpawnCount >= CRYPT_UNDEAD_COUNT) {
        CheckTombObjective(bsi);
        bsi->ObjectPlayAnimation(s.Crypt, 24, NONE_ID, false);
    }
}

// Chain: kill, two seconds, plate rises, four seconds, plate armed; after the last raise the plate
// rises but is not armed again.
void CryptPlateRises(BattleScriptInterface* bsi)
{
    bsi->ObjectPlayAnimation(State.CryptPlate, 19, NONE_ID, false);
    if (State.CryptSpawnCount < CRYPT_UNDEAD_COUNT)
        bsi->RegisterCountdownGameTimer(TIMER_CRYPT_PLATE_ARMED, 4.0f, NONE_ID);
}

void ArmCryptPlateTrigger(BattleScriptInterface* bsi, unsigned int waypoint, float radius, unsigned int cookie)
{
    bsi->RegisterNumUnitsNearWaypoint(1, NONE_ID, waypoint, radius, cookie, BSE_OPERATOR_GREATER_OR_EQUAL, NONE_ID,
                                      false);
}

// Sound and animations play on every step even after RaiseCryptUndead stops creating; its returned
// ID is not used.
void CryptPlateSteppedOn(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySound(2461, 0.7f, 0, -1.0f, false);
    bsi->ObjectPlayAnimation(State.CryptPlate, 0, NONE_ID, false);
    bsi->ObjectPlayAnimation(State.Crypt, 30, NONE_ID, false);
    RaiseCryptUndead(bsi, WAYPOINT("WP_CRYPT_SPAWN"));
}

// The ten spawn points follow one another in the waypoint list.
constexpr unsigned int FIRST_MINOTAUR_SPAWN = WaypointSlot("WP_MAZE_MINOTAUR_1_SPAWN");
// Fails the build unless the tenth spawn is nine slots past the first, as SetupMaze's
// FIRST_MINOTAUR_SPAWN + i needs; the slots between are not checked.
static_assert(WaypointSlot("WP_MAZE_MINOTAUR_10_SPAWN") == FIRST_MINOTAUR_SPAWN + 9);

// Minotaurs go to player 7 with override 28 on easy, 395 on normal, 27 on hard and none at other
// levels.
void SetupMaze(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    for (unsigned int i = 0; i < MAZE_MINOTAUR_COUNT; ++i) {
        bsi->UnitCreate(38, 7, s.MazeMinotaurs[i], WaypointIDs[FIRST_MINOTAUR_SPAWN + i], false, true);
        SetOverrideByDifficulty(bsi, s.Difficulty, s.MazeMinotaurs[i], 28, 395, 27);
        bsi->RegisterUnitKilled(s.MazeMinotaurs[i]);
    }
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_MAZE_TRIGGER_1"), 12);
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_MAZE_TRIGGER_2"), 12);
    StartMinotaurPatrols(bsi);
    bsi->MissionObjectiveEnable(139, NONE_ID, NONE_ID, true, false);
}

// Patrols start at point 1, skipping point 0, and use at most points 1 to 3. Example: length 6
// gives points 1, 2, 3; length 2 gives point 1 only; length 0 or 1 gives none.
void StartMinotaurPatrols(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < MAZE_MINOTAUR_COUNT; ++i) {
        const MinotaurRoute& route = MinotaurRoutes[i];
        const unsigned int length = route.length < 4 ? route.length : 4;
        if (length > 1)
            bsi->UnitPatrolToWaypoint(State.MazeMinotaurs[i], route.points[1], false, false, false);
        for (unsigned int p = 2; p < length; ++p)
            bsi->UnitPatrolToWaypoint(State.MazeMinotaurs[i], route.points[p], false, true, false);
    }
}

// A stored ID of 0 matches nothing, as Is requires.
bool IsMazeMinotaur(unsigned int unit)
{
    return IsOneOf(unit, State.MazeMinotaurs);
}

// Hands the maze rogue to player 2, sends it at player 0's units and removes battle gear 18 once
// more.
void MazeRogueTurns(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitSetNormal(s.MazeRogue);
    bsi->UnitChangePlayer(s.MazeRogue, 2);
    bsi->UnitAttackPlayerUnit(s.MazeRogue, 0, false);
    bsi->UnitBattleGearRemoveBattleGear(s.MazeRogue, 18);
}
