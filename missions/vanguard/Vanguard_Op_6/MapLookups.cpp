// Vanguard_Op_6: the waypoints, objects and traps of the map, the start
// state of the compound, roads and guards, the spawn points' parameter sets,
// and the speaking actors.
#include "State.h"

namespace {

// Every entry of VANGUARD_OP_6_WAYPOINTS, in either X(name) or XN(var, name) form, becomes its
// name as a string. Index i here is therefore the name that LookupWaypoints resolves into
// WaypointIDs[i].
const char* const WAYPOINT_NAMES[WAYPOINT_COUNT] = {
#define X(name) #name,
#define XN(var, name) #name,
    VANGUARD_OP_6_WAYPOINTS(X)
#undef X
#undef XN
};

// id starts as NONE_ID, so that value is what is returned if GetObjectID leaves it untouched.
unsigned int LookupObject(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetObjectID(Name(name), id);
    return id;
}

// A placed guard that stands inert until its sub-plot wakes it.
void HoldInert(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
               unsigned int hard)
{
    SetOverrideByDifficulty(bsi, State.Difficulty, unit, easy, normal, hard);
    bsi->UnitPlayAnimationLooped(unit, 83, NONE_ID);
    bsi->UnitSetNonInteractable(unit, true);
}

// A row lists up to five spawn points that share one parameter set per difficulty. Unused name
// slots are null by aggregate initialisation and are skipped.
struct SpawnPointRow {
    const char* names[5];
    unsigned int easy, normal, hard;
};

// Spawn points 12129, 12130, 12131 and 12387 appear in two rows; the later row (518, 519, 520) is
// the last one applied to them.
const SpawnPointRow SPAWN_POINTS[] = {
    {{"Spawn Point 8450"}, 369, 14, 370},
    {{"Spawn Point 8453", "Spawn Point 8455"}, 488, 490, 489},
    {{"Spawn Point 8522", "Spawn Point 8523", "Spawn Point 8524"}, 491, 492, 493},
    {{"Spawn Point 8530"}, 494, 495, 496},
    {{"Spawn Point 9904", "Spawn Point 9897"}, 375, 13, 376},
    {{"Spawn Point 9901", "Spawn Point 9902", "Spawn Point 9903", "Spawn Point 9905", "Spawn Point 9906"}, 497, 498, 499},
    {{"Spawn Point 10503"}, 500, 501, 502},
    {{"Spawn Point 12129", "Spawn Point 12130", "Spawn Point 12131", "Spawn Point 12387"}, 515, 516, 517},
    {{"Spawn Point 12386", "Spawn Point 12216"}, 379, 380, 381},
    {{"Spawn Point 12051", "Spawn Point 12052", "Spawn Point 12053", "Spawn Point 12054"}, 467, 469, 468},
    {{"Spawn Point 12388", "Spawn Point 12129", "Spawn Point 12130", "Spawn Point 12131", "Spawn Point 12387"}, 518, 519, 520},
    {{"Spawn Point 11886", "Spawn Point 11887", "Spawn Point 11913", "Spawn Point 11914"}, 470, 471, 472},
    {{"Spawn Point 11888", "Spawn Point 11889", "Spawn Point 11915"}, 473, 475, 474},
};

void SetSpawnPointParameters(BattleScriptInterface* bsi)
{
    for (const SpawnPointRow& row : SPAWN_POINTS) {
        // When ByDifficulty yields NONE_ID, the function returns at once: this row and every row
        // after it are left unset, not just skipped.
        const unsigned int set = ByDifficulty(State.Difficulty, row.easy, row.normal, row.hard, NONE_ID);
        if (set == NONE_ID)
            return;
        for (const char* name : row.names)
            if (name != nullptr)
                bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(name), set);
    }
}

} // namespace

// Load calls this again after a saved game, because WaypointIDs are not part of the saved block.
void LookupWaypoints(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < WAYPOINT_COUNT; ++i)
        bsi->GetMapWaypointID(Name(WAYPOINT_NAMES[i]), WaypointIDs[i]);
}

// Sets the start state of a new mission. It clears flags and counters, resolves named objects and
// traps into State, and fixes which roadblocks are open. It also starts the frost giant's patrol
// and the turret beams, and applies the spawn point sets last.
void LookupObjects(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.PopObjectivesPending = NONE_ID;
    s.SpareFlag1 = false;
    s.QuestGiven = false;
    s.QuestItemFound = false;

    s.MausoleumObject = LookupObject(bsi, "MAUSOLEUM_PLACE_OF_POWER");
    s.GraveObject1 = LookupObject(bsi, "Tainted Grave 0");
    s.GraveObject3 = LookupObject(bsi, "Tainted Grave 1");
    s.GraveObject2 = LookupObject(bsi, "Tainted Grave 2");
    // Roadblock 4 opens here and roadblocks 1 and 3 close below. Roadblock 2 closes near the end
    // and stays closed until the ritual leader yields in Leaders.cpp.
    bsi->SetRoadblockPassability(4, true);

    for (unsigned int& guardian : s.GuardianUnits)
        guardian = NONE_ID;
    s.MausoleumRaised = false;
    for (bool& flag : s.SpareFlags2)
        flag = false;

    s.PressurePadObject = LookupObject(bsi, "PRESSURE_PAD_1");
    const char* const golems[GOLEM_COUNT] = {"Iron Golem 0", "Iron Golem 1", "Iron Golem 2"};
    for (unsigned int i = 0; i < GOLEM_COUNT; ++i) {
        s.GolemUnits[i] = LookupObject(bsi, golems[i]);
        // The golems, and the exploding vampires below, are placed map units held inert here, with
        // their override set chosen by difficulty.
        HoldInert(bsi, s.GolemUnits[i], 379, 380, 381);
    }
    s.GolemsSlain = 0;
    s.SpiritItemFound = false;
    s.SpareFlag3 = false;

    s.PentagramObject = LookupObject(bsi, "DEMON_PENTAGRAM");
    s.SpareWords4[5] = 0;

    const char* const vampires[2] = {"EXPLODING_VAMPIRE_1", "EXPLODING_VAMPIRE_2"};
    for (unsigned int i = 0; i < 2; ++i) {
        s.ExplodingVampireUnits[i] = LookupObject(bsi, vampires[i]);
        HoldInert(bsi, s.ExplodingVampireUnits[i], 470, 471, 472);
    }
    s.SarcophagusObjects[0] = LookupObject(bsi, "EXPLODING_SARCOPHAGUS_1");
    s.SarcophagusObjects[1] = LookupObject(bsi, "EXPLODING_SARCOPHAGUS_2");
    s.WatcherWounded = false;
    s.SecondLeaderYielded = false;
    s.WatcherSlain = false;
    s.ThirdGoalDone = 0;

    s.FortBuilding = LookupObject(bsi, "DUSKBORN_FORT");
    s.CompoundShieldObject = LookupObject(bsi, "DUSKBORN_COMPOUND_SHIELD");
    bsi->BuildingSetCanAttackOverride(s.FortBuilding, false);
    bsi->SetRoadblockPassability(1, false);
    bsi->SetRoadblockPassability(3, false);

    s.GeneratorObject = LookupObject(bsi, "DUSKBORN_GENERATOR");
    bsi->ObjectSetInvincible(s.GeneratorObject, true);

    const char* const turrets[TURRET_COUNT] = {"DUSKBORN_TURRET_1", "DUSKBORN_TURRET_2", "DUSKBORN_TURRET_3"};
    for (unsigned int i = 0; i < TURRET_COUNT; ++i)
        s.TurretBuildings[i] = LookupObject(bsi, turrets[i]);
    s.TurretsDestroyed = 0;

    s.WretchedCreatureObject = LookupObject(bsi, "POP_WRETCHED_CREATURE");
    s.CompoundApproached = false;
    s.ShieldDown = false;
    s.FortDestroyed = false;

    s.PotionMakerObject = LookupObject(bsi, "POTION_MAKER");
    // The generator is seeded from system time on a fresh start; Load reseeds it from game time
    // instead.
    MissionRandom.Seed(bsi->GetSystemTime());

    s.SpareFlag4 = false;
    s.ShrapnelObject0 = LookupObject(bsi, "Exploding Shrapnel 0");
    s.ShrapnelObject1 = LookupObject(bsi, "Exploding Shrapnel 1");
    s.HornedDevilTrap = bsi->GetTrapID(Name("Exploding Shrapnel - Horned Devil Area"));
    s.GraveyardWalkwayTrap = bsi->GetTrapID(Name("Exploding Shrapnel - Graveyard Walkway"));

    s.SpiritConsulted = 0;
    s.QuestGiverUnit = NONE_ID;
    s.SpiritUnit = NONE_ID;
    s.SpiritMet = false;

    // SpawnFrostGiantPatrol keeps the giant's ID in a local variable, so State holds nothing that
    // addresses the giant later.
    SpawnFrostGiantPatrol(bsi);
    bsi->PlaceOfPowerRemoveFromObject(55, s.MausoleumObject);
    bsi->SetRoadblockPassability(2, false);

    s.TeleportPadSouth = LookupObject(bsi, "TELEPORT_PAD_OROBUS_S");
    s.TeleportPadNorth = LookupObject(bsi, "TELEPORT_PAD_OROBUS_N");

    const unsigned int beams[TURRET_COUNT][2] = {
        {WP(WP_DUSKBORN_TURRET_1_BEAM_ORIGIN), WP(WP_DUSKBORN_TURRET_1_BEAM_TARGET)},
        {WP(WP_DUSKBORN_TURRET_2_BEAM_ORIGIN), WP(WP_DUSKBORN_TURRET_2_BEAM_TARGET)},
        {WP(WP_DUSKBORN_TURRET_3_BEAM_ORIGIN), WP(WP_DUSKBORN_TURRET_3_BEAM_TARGET)},
    };
    // Plays one effect 1003 per turret between its origin and target waypoints. The handles in
    // BeamEffects are saved from state version 3 on.
    for (unsigned int i = 0; i < TURRET_COUNT; ++i)
        bsi->EffectPlayConnectedWayPoints(1003, beams[i][0], beams[i][1], s.BeamEffects[i]);

    // Runs last, so an early return on a NONE_ID set can leave only spawn point rows undone;
    // everything above is already in place.
    SetSpawnPointParameters(bsi);
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    // Load also calls this after a saved game, since speech, subtitles and actors are set up here
    // rather than read from the block.
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {10u, 11u, 14u, 19u, 20u, 122u, 123u, 98u, 91u, 102u, 64u, 24u})
        bsi->DialogueLoadActor(actor);
}
