// Marshborn_Op_1: the unholy golem and the twelve pike creatures around the
// device, the potion shelves, and the prison pit released in a cinematic.
#include "State.h"

void SetupUnholyGolem(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Players 1 and 8 are allied both ways. The golem is made for player 1 and the pike creatures
    // for player 8, so they stay allied before and after WakeUnholyGolem moves the golem to player
    // 8.
    bsi->SetAllianceOn(1, 8);
    bsi->SetAllianceOn(8, 1);
    bsi->UnitCreateWithStateAnimState(75, 1, s.UnholyGolem, WAYPOINT("WP_UNHOLY_GOLEM"), 83, false, true);
    bsi->UnitSetObjectDrop(s.UnholyGolem, 90);
    bsi->RegisterUnitKilled(s.UnholyGolem);
    SetOverrideByDifficulty(bsi, s.Difficulty, s.UnholyGolem, 31, 394, 32);

    // Both arrays are cleared before creation, so FindPikeCreature and WakePikeCreature never see
    // stale ids or awake flags.
    for (unsigned int i = 0; i < PIKE_CREATURE_COUNT; ++i) {
        s.PikeCreatures[i] = NONE_ID;
        s.PikeCreatureAwake[i] = 0;
    }
    constexpr unsigned int firstPike = WaypointSlot("WP_UNHOLY_PIKE_1");
    // The static_assert keeps the twelve pike waypoints in consecutive slots, so firstPike + i,
    // with i from 0 to 11, names pike waypoint i + 1.
    static_assert(WaypointSlot("WP_UNHOLY_PIKE_12") == firstPike + 11);
    for (unsigned int i = 0; i < PIKE_CREATURE_COUNT; ++i) {
        unsigned int& creature = s.PikeCreatures[i];
        bsi->UnitCreate(32, 8, creature, WaypointIDs[firstPike + i], false, true);
        bsi->UnitPlayAnimationLooped(creature, 73, NONE_ID);
        SetOverrideByDifficulty(bsi, s.Difficulty, creature, 29, 396, 30);
        // A creature can be woken either by player 0 coming within 10 or by a first hit that takes
        // it below 99.5% health. Its kill is registered only in WakePikeCreature.
        bsi->RegisterUnitNearPlayerUnit(creature, 0, 10);
        bsi->RegisterUnitHealthBelowPercentage(creature, 99.5f);
    }

    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_UNHOLY_GOLEM_TRIGGER"), 10);
    bsi->RegisterPlayerUnitKilledNearWaypoint(0, WAYPOINT("WP_UNHOLY_GOLEM"), 16, false);

    bsi->RegisterObjectDestroyed(s.UnholyDevice);
    // The destruction of each shelf is registered. ShelvesStanding then starts at SHELF_COUNT, and
    // OnObjectDestroyed counts it down.
    for (unsigned int shelf : s.PotionShelves) {
        bsi->RegisterObjectDestroyed(shelf);
        bsi->SoundPlaySoundAtWaypoint(2600, WAYPOINT("WP_UNHOLY_GOLEM"), 1.0f, 0, -1.0f, false);
    }
    s.ReservedShelfWord = 0;
    s.ShelvesStanding = SHELF_COUNT;
}

void WakeUnholyGolem(BattleScriptInterface* bsi)
{
    bsi->UnitChangePlayer(State.UnholyGolem, 8);
}

int FindPikeCreature(unsigned int unit)
{
    // NONE_ID is refused up front because a killed creature leaves NONE_ID in its slot. The result
    // is the slot index, or -1 when the unit is not found.
    if (unit == NONE_ID)
        return -1;
    for (unsigned int i = 0; i < PIKE_CREATURE_COUNT; ++i)
        if (Is(unit, State.PikeCreatures[i]))
            return static_cast<int>(i);
    return -1;
}

void WakePikeCreature(BattleScriptInterface* bsi, int index, unsigned int unit)
{
    // An index out of range, including -1 from FindPikeCreature, is ignored. The awake flag makes
    // any later wake of the same creature do nothing.
    if (index < 0 || index >= static_cast<int>(PIKE_CREATURE_COUNT))
        return;
    unsigned int& awake = State.PikeCreatureAwake[index];
    if (awake)
        return;
    awake = 1;
    bsi->RegisterUnitKilled(unit);
    bsi->UnitPlayAnimationOnce(unit, 74, NONE_ID);
}

void PikeCreatureKilled(BattleScriptInterface* bsi, int index)
{
    // The tomb objective is checked before the slot is cleared. An index out of range only skips
    // the clearing.
    CheckTombObjective(bsi);
    if (index >= 0 && index < static_cast<int>(PIKE_CREATURE_COUNT))
        State.PikeCreatures[index] = NONE_ID;
}

void OnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    MissionState& s = State;
    // A matching shelf slot is set to NONE_ID, so a repeated report of the same object is not
    // counted twice, and the function returns without checking the device or the baskets. A
    // NONE_ID object that meets an already cleared slot breaks out and falls through to those
    // checks.
    for (unsigned int& shelf : s.PotionShelves) {
        if (object != shelf)
            continue;
        if (object == NONE_ID)
            break;
        shelf = NONE_ID;
        --s.ShelvesStanding;
        return;
    }
    // Destroying the device leaves two reward objects at one waypoint; the reward variable is
    // overwritten by the second call.
    if (Is(object, s.UnholyDevice)) {
        unsigned int reward = NONE_ID;
        const unsigned int at = WAYPOINT("WP_UNHOLY_DEVICE_DESTROYED_REWARD");
        bsi->ObjectCreateObject(939, 0, reward, at, 0.0f);
        bsi->ObjectCreateObject(1156, 0, reward, at, 0.0f);
        return;
    }
    // Any other object goes to the basket handling.
    BasketDestroyed(bsi, object);
}

void SetupPrisonPit(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The three minotaurs start as player 1 units and are handed to player 7 when the pit scene
    // plays.
    bsi->UnitCreate(7, 1, s.PitMinotaurs[0], WAYPOINT("WP_PRISON_PIT_MINO_1"), false, true);
    bsi->UnitCreate(7, 1, s.PitMinotaurs[1], WAYPOINT("WP_PRISON_PIT_MINO_2"), false, true);
    bsi->UnitCreate(7, 1, s.PitMinotaurs[2], WAYPOINT("WP_PRISON_PIT_MINO_3"), false, true);
    for (unsigned int minotaur : s.PitMinotaurs)
        SetOverrideByDifficulty(bsi, s.Difficulty, minotaur, 28, 395, 27);
    for (unsigned int pit : s.PrisonPits)
        bsi->ObjectPlayAnimation(pit, 30, NONE_ID, false);
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_PRISON_PIT_TRIGGER"), 15);
}

void PlayPrisonPitScene(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    for (unsigned int minotaur : s.PitMinotaurs)
        bsi->UnitChangePlayer(minotaur, 7);
    // All units are hidden while the rogues are made and the cinematic runs, then shown again
    // before the fade-in.
    bsi->UnitHideAll(true, 0, false);
    bsi->UnitCreate(147, 2, s.PitRogues[0], WAYPOINT("WP_PRISON_PIT_ROGUE"), false, true);
    bsi->UnitCreate(147, 2, s.PitRogues[1], WAYPOINT("WP_PRISON_PIT_ROGUE_02"), false, true);
    bsi->UnitCreate(147, 2, s.PitRogues[2], WAYPOINT("WP_PRISON_PIT_ROGUE_03"), false, true);
    for (unsigned int rogue : s.PitRogues)
        bsi->UnitSetLevel(rogue, s.EnemyLevel);
    PlayPrisonPitCinematic(bsi);
    bsi->MusicSetMusicPlayList(false, 17, 18, 19, 20, 7, 8, 9, 10, 11, NONE_ID);
    bsi->MusicStartMusic();
    bsi->UnitHideAll(false, 0, false);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}
