// Marshborn_Op_6: the four pairs of dark spires, their defenders and force
// fields; the fourth fallen pair opens the dome.
#include "State.h"

namespace {

// Layer indices: the first index into SpireDefenders, the waypoint tables and Spire(); loops run
// from SURFACE to UNDERGROUND inclusive.
constexpr unsigned int SURFACE = 0;
constexpr unsigned int UNDERGROUND = 1;

// Refill picks an entry with MissionRandom.Range(0, 5), so this array must cover every value that
// call returns.
const unsigned int kDefenderTypes[] = {202, 272, 205, 201, 203, 207};

// Flat index (layer * DIRECTIONS + dir) * DEFENDER_SLOTS + slot; underground (1), SE (2), slot 3
// gives (4 + 2) * 4 + 3 = 27, inside the 32 entries.
unsigned int& Defender(unsigned int layer, unsigned int dir, unsigned int slot)
{
    return S.SpireDefenders[(layer * DIRECTIONS + dir) * DEFENDER_SLOTS + slot];
}

// Any layer other than SURFACE gives the underground spire.
unsigned int& Spire(unsigned int layer, unsigned int dir)
{
    return layer == SURFACE ? S.SpireAbove[dir] : S.SpireBelow[dir];
}

// Built per call from pointers so it reads the IDs LookupWaypoints filled in; columns follow NW,
// SW, SE, NE, the same order as the names in StartSpires.
unsigned int SpireWaypoint(unsigned int layer, unsigned int dir)
{
    const unsigned int* const waypoints[2][DIRECTIONS] = {
        {&WP_DARK_SPIRE_NW_ABOVE, &WP_DARK_SPIRE_SW_ABOVE, &WP_DARK_SPIRE_SE_ABOVE, &WP_DARK_SPIRE_NE_ABOVE},
        {&WP_DARK_SPIRE_NW_BELOW, &WP_DARK_SPIRE_SW_BELOW, &WP_DARK_SPIRE_SE_BELOW, &WP_DARK_SPIRE_NE_BELOW},
    };
    return *waypoints[layer][dir];
}

// Same layout as SpireWaypoint with a third index for the defender slot, each slot rallying at its
// own waypoint.
unsigned int RallyWaypoint(unsigned int layer, unsigned int dir, unsigned int slot)
{
    const unsigned int* const rallies[2][DIRECTIONS][DEFENDER_SLOTS] = {
        {{&WP_DARK_SPIRE_NW_ABOVE_RALLY_1, &WP_DARK_SPIRE_NW_ABOVE_RALLY_2, &WP_DARK_SPIRE_NW_ABOVE_RALLY_3,
          &WP_DARK_SPIRE_NW_ABOVE_RALLY_4},
         {&WP_DARK_SPIRE_SW_ABOVE_RALLY_1, &WP_DARK_SPIRE_SW_ABOVE_RALLY_2, &WP_DARK_SPIRE_SW_ABOVE_RALLY_3,
          &WP_DARK_SPIRE_SW_ABOVE_RALLY_4},
         {&WP_DARK_SPIRE_SE_ABOVE_RALLY_1, &WP_DARK_SPIRE_SE_ABOVE_RALLY_2, &WP_DARK_SPIRE_SE_ABOVE_RALLY_3,
          &WP_DARK_SPIRE_SE_ABOVE_RALLY_4},
         {&WP_DARK_SPIRE_NE_ABOVE_RALLY_1, &WP_DARK_SPIRE_NE_ABOVE_RALLY_2, &WP_DARK_SPIRE_NE_ABOVE_RALLY_3,
          &WP_DARK_SPIRE_NE_ABOVE_RALLY_4}},
        {{&WP_DARK_SPIRE_NW_BELOW_RALLY_1, &WP_DARK_SPIRE_NW_BELOW_RALLY_2, &WP_DARK_SPIRE_NW_BELOW_RALLY_3,
          &WP_DARK_SPIRE_NW_BELOW_RALLY_4},
         {&WP_DARK_SPIRE_SW_BELOW_RALLY_1, &WP_DARK_SPIRE_SW_BELOW_RALLY_2, &WP_DARK_SPIRE_SW_BELOW_RALLY_3,
          &WP_DARK_SPIRE_SW_BELOW_RALLY_4},
         {&WP_DARK_SPIRE_SE_BELOW_RALLY_1, &WP_DARK_SPIRE_SE_BELOW_RALLY_2, &WP_DARK_SPIRE_SE_BELOW_RALLY_3,
          &WP_DARK_SPIRE_SE_BELOW_RALLY_4},
         {&WP_DARK_SPIRE_NE_BELOW_RALLY_1, &WP_DARK_SPIRE_NE_BELOW_RALLY_2, &WP_DARK_SPIRE_NE_BELOW_RALLY_3,
          &WP_DARK_SPIRE_NE_BELOW_RALLY_4}},
    };
    return *rallies[layer][dir][slot];
}

// Runs on each TIMER_SPIRE_REFILL expiry and re-arms it for 40 s, so it keeps repeating; the first
// run comes 0.1 s after StartSpires. A fallen pair is skipped on both layers.
void Refill(BattleScriptInterface* bsi)
{
    for (unsigned int layer = SURFACE; layer <= UNDERGROUND; ++layer) {
        for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
            if (S.SpirePairFallen[dir])
                continue;
            for (unsigned int slot = 0; slot < DEFENDER_SLOTS; ++slot) {
                unsigned int& unit = Defender(layer, dir, slot);
                // Only empty slots are refilled; BSE_UNIT_KILLED empties them.
                if (unit != NONE_ID)
                    continue;
                const unsigned int rally = RallyWaypoint(layer, dir, slot);
                // Type and level (Range(3, 5)) are drawn afresh for each new defender.
                const unsigned int type = kDefenderTypes[MissionRandom.Range(0, 5)];
                bsi->UnitCreate(type, 1, unit, rally, false, true);
                unsigned int effect = NONE_ID;
                bsi->EffectPlayWayPoint(1321, rally, effect);
                // Needed so HandleSpiresEvent can clear this slot when the unit dies.
                bsi->RegisterUnitKilled(unit);
                bsi->UnitSetLevel(unit, static_cast<unsigned int>(MissionRandom.Range(3, 5)));
                bsi->UnitFillOutSquad(unit);
                // At most one new defender per spire per run: a spire with slots 1 and 3 empty
                // gets slot 1 now and slot 3 forty seconds later.
                break;
            }
        }
    }
    bsi->RegisterCountdownGameTimer(TIMER_SPIRE_REFILL, 40.0f, NONE_ID);
}

// Orders every defender still in a slot of one spire to attack player 0.
void SendDefenders(BattleScriptInterface* bsi, unsigned int layer, unsigned int dir)
{
    for (unsigned int slot = 0; slot < DEFENDER_SLOTS; ++slot)
        if (Defender(layer, dir, slot) != NONE_ID)
            bsi->UnitAttackPlayerUnit(Defender(layer, dir, slot), 0, false);
}

// The visible terrain layer is saved before the scene and set back after it, so the player returns
// to the layer they were viewing.
void RunSpiresFallenCinematic(BattleScriptInterface* bsi)
{
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CinematicFadeOutBeforeCinematic(0.0f);
    PlaySpiresFallenCinematic(bsi);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->CinematicFadeInAfterCinematic(0.0f, true);
}

// Called once per direction, for whichever spire of the pair is destroyed first.
void PairFalls(BattleScriptInterface* bsi, unsigned int layer, unsigned int dir)
{
    S.SpirePairsFallen += 1;
    // Set before the partner spire is killed, so the partner's own destroyed report fails the
    // SpirePairFallen check in HandleSpiresEvent and the pair counts once; it also stops Refill
    // for this direction.
    S.SpirePairFallen[dir] = 1;
    // Removes the underground marker added for this direction at the first approach.
    bsi->RemoveMinimapMarker(SpireWaypoint(UNDERGROUND, dir), 0);
    // A surface fall kills only the underground spire; an underground fall kills the surface spire
    // and this direction's force field.
    if (layer == SURFACE) {
        bsi->ObjectKillObject(S.SpireBelow[dir], true);
    } else {
        bsi->ObjectKillObject(S.SpireAbove[dir], true);
        bsi->ObjectKillObject(S.ForceFields[dir], true);
    }
    // Exactly at four: a count the block brought past four opens nothing twice.
    if (S.SpirePairsFallen == DIRECTIONS) {
        // The cinematic plays before the roadblock opens and the final-battle objective and
        // trigger are set up.
        RunSpiresFallenCinematic(bsi);
        bsi->SetRoadblockPassability(1, true);
        bsi->MissionObjectiveMarkAsComplete(86, true);
        bsi->PlayerGiveGlobalExperience(0, 1000, false, NONE_ID, true);
        bsi->RegisterPlayerNearWaypoint(0, WP_FINALBATTLE_TRIGGER, 30);
        bsi->MissionObjectiveEnable(85, bsi->GetPlayer(0), WP_FINALBATTLE_OROBUS, true, false);
    }
}

} // namespace

// Looks up the eight spires, four force fields and the dome by name, then registers destruction,
// approach and damage reports for each spire and schedules the first Refill.
void StartSpires(BattleScriptInterface* bsi)
{
    // Each list follows NW, SW, SE, NE, so index dir names the same corner as the waypoint tables.
    const char* const above[] = {"DARK_SPIRE_NW_ABOVE", "DARK_SPIRE_SW_ABOVE", "DARK_SPIRE_SE_ABOVE",
                                 "DARK_SPIRE_NE_ABOVE"};
    const char* const below[] = {"DARK_SPIRE_NW_BELOW", "DARK_SPIRE_SW_BELOW", "DARK_SPIRE_SE_BELOW",
                                 "DARK_SPIRE_NE_BELOW"};
    const char* const fields[] = {"DARK_SPIRE_NW_ABOVE_FORCE_FIELD", "DARK_SPIRE_SW_ABOVE_FORCE_FIELD",
                                  "DARK_SPIRE_SE_ABOVE_FORCE_FIELD", "DARK_SPIRE_NE_ABOVE_FORCE_FIELD"};
    for (unsigned int dir = 0; dir < DIRECTIONS; ++dir)
        bsi->GetObjectID(L_String(above[dir]), S.SpireAbove[dir]);
    for (unsigned int dir = 0; dir < DIRECTIONS; ++dir)
        bsi->GetObjectID(L_String(below[dir]), S.SpireBelow[dir]);
    for (unsigned int dir = 0; dir < DIRECTIONS; ++dir)
        bsi->GetObjectID(L_String(fields[dir]), S.ForceFields[dir]);
    bsi->GetObjectID(L_String("FINALBATTLE_DOME"), S.Dome);

    // Stays 0 until the first approach to any spire waypoint shows objective 86.
    S.SpiresObjectiveShown = 0;
    for (unsigned int layer = SURFACE; layer <= UNDERGROUND; ++layer) {
        for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
            bsi->RegisterObjectDestroyed(Spire(layer, dir));
            bsi->RegisterPlayerNearWaypoint(0, SpireWaypoint(layer, dir), 25);
            // At 99 percent the first damage sends that spire's defenders at the player.
            bsi->RegisterObjectHealthBelowPercentage(Spire(layer, dir), 99.0f);
            for (unsigned int slot = 0; slot < DEFENDER_SLOTS; ++slot)
                Defender(layer, dir, slot) = NONE_ID;
        }
    }
    for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
        S.SpirePairFallen[dir] = 0;
        bsi->RegisterObjectHealthBelowPercentage(S.ForceFields[dir], 99.0f);
    }
    bsi->EffectPlayWayPoint(360, WP_DARK_SPIRE_DOME_EFFECT, S.DomeEffect);
    // Counts fallen pairs; PairFalls acts on the fourth.
    S.SpirePairsFallen = 0;
    // 0.1 s so the first defenders appear almost at once rather than after Refill's 40 s.
    bsi->RegisterCountdownGameTimer(TIMER_SPIRE_REFILL, 0.1f, NONE_ID);
}

void HandleSpiresEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (a1 == TIMER_SPIRE_REFILL)
            Refill(bsi);
        break;
    case BSE_UNIT_KILLED:
        // Empty slots hold NONE_ID, so a report carrying NONE_ID is dropped before the search.
        if (a1 == NONE_ID)
            break;
        for (auto& unit : S.SpireDefenders) {
            // Defender IDs are distinct, so the first match is the only one.
            if (unit == a1) {
                unit = NONE_ID;
                break;
            }
        }
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // The objective and markers come on the first approach only.
        if (S.SpiresObjectiveShown != 0)
            break;
        for (unsigned int layer = SURFACE; layer <= UNDERGROUND; ++layer) {
            for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
                // The second test keeps a later matching waypoint in the same pass from running
                // the body again.
                if (!Is(a2, SpireWaypoint(layer, dir)) || S.SpiresObjectiveShown != 0)
                    continue;
                S.SpiresObjectiveShown = 1;
                bsi->MissionObjectiveEnable(86, bsi->GetPlayer(0), NONE_ID, true, false);
                for (unsigned int d = 0; d < DIRECTIONS; ++d)
                    bsi->AddMinimapMarker(SpireWaypoint(UNDERGROUND, d), 0, true);
            }
        }
        break;
    case BSE_OBJECT_HEALTH_BELOW_PERCENTAGE:
        for (unsigned int layer = SURFACE; layer <= UNDERGROUND; ++layer) {
            for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
                // A damaged spire sends its own defenders; a damaged force field sends the surface
                // defenders of its direction.
                if (Is(a1, Spire(layer, dir)))
                    SendDefenders(bsi, layer, dir);
                else if (Is(a1, S.ForceFields[dir])) // matched in both passes: two orders each
                    SendDefenders(bsi, SURFACE, dir);
            }
        }
        break;
    case BSE_OBJECT_DESTROYED:
        for (unsigned int layer = SURFACE; layer <= UNDERGROUND; ++layer) {
            for (unsigned int dir = 0; dir < DIRECTIONS; ++dir) {
                // Only the first destroyed spire of a pair calls PairFalls; see the flag set
                // there.
                if (!S.SpirePairFallen[dir] && Is(a1, Spire(layer, dir)))
                    PairFalls(bsi, layer, dir);
            }
        }
        break;
    default:
        break;
    }
}
