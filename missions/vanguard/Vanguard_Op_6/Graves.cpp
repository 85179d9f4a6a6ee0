// Vanguard_Op_6: the tainted graves, the grave keeper who taints them again,
// the guardians a tainted grave raises, and the mausoleum's place of power.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// The spell whose presence on a grave marks it as tainted.
constexpr unsigned int SPELL_TAINT = 285;

// slot must be below GUARDIAN_COUNT; it picks the grave for that guardian.
unsigned int GraveOf(unsigned int slot)
{
    const MissionState& s = State;
    const unsigned int graves[GUARDIAN_COUNT] = {s.GraveObject1, s.GraveObject2, s.GraveObject3};
    return graves[slot];
}

// Each guardian rises at its own zombie spawn waypoint. The fourth spawn is used only by the place
// of power.
unsigned int SpawnWaypointOf(unsigned int slot)
{
    const unsigned int waypoints[GUARDIAN_COUNT] = {WP(WP_ZOMBIE_SPAWN_01), WP(WP_ZOMBIE_SPAWN_02),
                                                    WP(WP_ZOMBIE_SPAWN_03)};
    return waypoints[slot];
}

void CreateGuardian(BattleScriptInterface* bsi, unsigned int slot)
{
    // The reference writes the new handle straight into GuardianUnits, where OnUnitKilled and the
    // respawn checks look for it.
    unsigned int& guardian = State.GuardianUnits[slot];
    bsi->UnitCreateWithStateAnimState(85, 2, guardian, SpawnWaypointOf(slot), 84, false, true);
    SetOverrideByDifficulty(bsi, State.Difficulty, guardian, 467, 469, 468);
    bsi->RegisterUnitKilled(guardian);
}

} // namespace

// Reaching the mausoleum spawns the grave keeper, sends it to its destination and has it speak.
// The watch timer starts observing the graves 5 s later.
void OnMausoleumReached(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->UnitCreate(75, 2, s.GraveKeeperUnit, WP(WP_GRAVEKEEPER_SPAWN), false, true);
    SetOverrideByDifficulty(bsi, s.Difficulty, s.GraveKeeperUnit, 385, 386, 387);
    bsi->RegisterUnitKilled(s.GraveKeeperUnit);
    bsi->UnitSetObjectDrop(s.GraveKeeperUnit, 106);
    bsi->UnitMoveWaypoint(s.GraveKeeperUnit, WP(WP_GRAVEKEEPER_DEST), true, false, false, true);
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateMonologueStream(true, stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = s.GraveKeeperUnit;
    node.line = 10500;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    bsi->RegisterCountdownGameTimer(TIMER_GRAVE_WATCH, 5, NONE_ID);
}

void OnGraveWatch(BattleScriptInterface* bsi)
{
    const MissionState& s = State;
    // Registering with false on each grave makes the taint leaving it arrive as a report with a3
    // 0.
    for (unsigned int grave : {s.GraveObject3, s.GraveObject1, s.GraveObject2})
        bsi->RegisterObjectHasSpellAttached(grave, SPELL_TAINT, false);
}

void OnGraveCleansed(BattleScriptInterface* bsi, unsigned int grave)
{
    // Sends the keeper's gear 178 at the cleansed grave, then watches for the taint to return.
    bsi->UnitBattleGearActivateTargetObject(State.GraveKeeperUnit, 178, grave, true, false, true);
    bsi->RegisterObjectHasSpellAttached(grave, SPELL_TAINT, true);
}

void OnGraveTainted(BattleScriptInterface* bsi, unsigned int grave)
{
    // Switches the grave back to watching for cleansing. A guardian is raised only if that slot is
    // empty.
    bsi->RegisterObjectHasSpellAttached(grave, SPELL_TAINT, false);
    for (unsigned int slot = 0; slot < GUARDIAN_COUNT; ++slot)
        if (Owns(grave, GraveOf(slot))) {
            if (State.GuardianUnits[slot] == NONE_ID)
                CreateGuardian(bsi, slot);
            return;
        }
}

void OnGuardianKilled(BattleScriptInterface* bsi, unsigned int slot)
{
    // The slot is freed at once. The timer id is TIMER_GUARDIAN_RESPAWN_1 plus slot, which relies
    // on the three respawn timers having consecutive ids, as OnTimer maps them.
    State.GuardianUnits[slot] = NONE_ID;
    bsi->RegisterCountdownGameTimer(TIMER_GUARDIAN_RESPAWN_1 + slot, 8, NONE_ID);
}

void OnGuardianRespawn(BattleScriptInterface* bsi, unsigned int slot)
{
    // With the grave no longer tainted, no guardian returns until it is tainted again.
    if (!bsi->ObjectDoesObjectHaveSpellAttached(GraveOf(slot), SPELL_TAINT))
        return; // the next taint raises it
    // A re-taint within the wait has already raised this guardian: a second
    // one would take its slot and its death would go unheard.
    if (State.GuardianUnits[slot] != NONE_ID)
        return;
    CreateGuardian(bsi, slot);
    bsi->SoundPlaySoundAtWaypoint(1155, SpawnWaypointOf(slot), -1.0f, 0.0f, -1.0f, false);
}

// Raises the mausoleum only after the keeper is dead and while no grave holds the taint.
// MausoleumRaised makes this happen once.
void TryRaiseMausoleum(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    if (s.MausoleumRaised || !s.GraveKeeperSlain)
        return;
    for (unsigned int grave : {s.GraveObject1, s.GraveObject2, s.GraveObject3})
        if (bsi->ObjectDoesObjectHaveSpellAttached(grave, SPELL_TAINT))
            return;
    s.MausoleumRaised = true;
    // The place of power goes to player 0. Its id is fetched so all four zombie spawns can be
    // added to its spawn list.
    bsi->PlaceOfPowerCreateAtObject(55, s.MausoleumObject);
    bsi->PlaceOfPowerSetPlayerIDAtObject(s.MausoleumObject, 0);
    unsigned int pop = NONE_ID;
    bsi->GetPlaceofPowerID(s.MausoleumObject, pop);
    for (unsigned int w : {WP(WP_ZOMBIE_SPAWN_01), WP(WP_ZOMBIE_SPAWN_02), WP(WP_ZOMBIE_SPAWN_03),
                           WP(WP_ZOMBIE_SPAWN_04)})
        bsi->PlaceOfPowerAddWaypointToSpawnList(pop, w);
}
