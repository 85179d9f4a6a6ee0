// Marshborn_Op_6: the two breakable stretches of the city wall, and the
// three patrols outside it.
#include "State.h"

namespace {

// The fields are references into the saved state S and the waypoint globals. StartWall's
// GetObjectID therefore writes straight into S, and HandleWall compares against the current
// values.
struct Wall {
    unsigned int& object;
    const char* name;
    const unsigned int& approach;
    unsigned int hint;
    unsigned int passages[2];
};

// The south wall uses hint 72 and opens roadblocks 3 and 5 when it falls; the west wall below uses
// hint 71 and roadblocks 2 and 6.
Wall South()
{
    return {S.WallSouth, "CITY_WALL_S_DESTRUCTABLE", WP_ATTACKABLE_WALL_SOUTH, 72, {3, 5}};
}

Wall West()
{
    return {S.WallWest, "CITY_WALL_W_DESTRUCTABLE", WP_ATTACKABLE_WALL_WEST, 71, {2, 6}};
}

void StartWall(BattleScriptInterface* bsi, const Wall& wall)
{
    // Looks the object up by name into S.WallSouth or S.WallWest; every later call here uses that
    // ID.
    bsi->GetObjectID(L_String(wall.name), wall.object);
    bsi->RegisterPlayerNearWaypoint(0, wall.approach, 8);
    // General destruction is switched off, then unit types 232 and 235 are each allowed to destroy
    // it, and context targeting is turned off.
    bsi->ObjectSetDestroyable(wall.object, false);
    bsi->ObjectSetDestroyableByUnitType(wall.object, 232);
    bsi->ObjectSetDestroyableByUnitType(wall.object, 235);
    bsi->RegisterObjectDestroyed(wall.object);
    bsi->ObjectSetContextTargetable(wall.object, false);
}

void HandleWall(BattleScriptInterface* bsi, const Wall& wall, BSEvent code, unsigned int a1, unsigned int a2)
{
    // A player report within 8 of the wall's waypoint gives that wall's hint.
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, wall.approach)) {
        bsi->AddHint(wall.hint);
    } else if (code == BSE_OBJECT_DESTROYED && Is(a1, wall.object)) {
        // Each breach counts one more way into the city and opens both of its roadblocks.
        // GateObjectiveDone, shared by both walls, lets only the first breach complete the entry
        // objective and enable objective 86. GiveEntryHint runs on every breach.
        S.WaysIntoCity += 1;
        bsi->SetRoadblockPassability(wall.passages[0], true);
        bsi->SetRoadblockPassability(wall.passages[1], true);
        if (!S.GateObjectiveDone) {
            S.GateObjectiveDone = 1;
            CompleteEntryObjective(bsi);
            bsi->MissionObjectiveEnable(86, NONE_ID, NONE_ID, true, false);
        }
        GiveEntryHint(bsi);
    }
}

unsigned int PatrolSpawn(unsigned int patrol)
{
    const unsigned int* const spawns[PATROLS] = {&WP_GUARD_PHANTASM_A_SPAWN, &WP_GUARD_PHANTASM_B_SPAWN,
                                                 &WP_GUARD_PHANTASM_C_SPAWN};
    return *spawns[patrol];
}

// The step is wrapped by PATROL_POINTS, so PatrolPoint(1, 7) gives patrol B's second point; patrol
// must be below PATROLS.
unsigned int PatrolPoint(unsigned int patrol, unsigned int step)
{
    const unsigned int* const points[PATROLS][PATROL_POINTS] = {
        {&WP_GUARD_PHANTASM_A_PATH_1, &WP_GUARD_PHANTASM_A_PATH_2, &WP_GUARD_PHANTASM_A_PATH_3,
         &WP_GUARD_PHANTASM_A_PATH_4, &WP_GUARD_PHANTASM_A_PATH_5, &WP_GUARD_PHANTASM_A_PATH_6},
        {&WP_GUARD_PHANTASM_B_PATH_1, &WP_GUARD_PHANTASM_B_PATH_2, &WP_GUARD_PHANTASM_B_PATH_3,
         &WP_GUARD_PHANTASM_B_PATH_4, &WP_GUARD_PHANTASM_B_PATH_5, &WP_GUARD_PHANTASM_B_PATH_6},
        {&WP_GUARD_PHANTASM_C_PATH_1, &WP_GUARD_PHANTASM_C_PATH_2, &WP_GUARD_PHANTASM_C_PATH_3,
         &WP_GUARD_PHANTASM_C_PATH_4, &WP_GUARD_PHANTASM_C_PATH_5, &WP_GUARD_PHANTASM_C_PATH_6},
    };
    return *points[patrol][step % PATROL_POINTS];
}

// Heads for the point of the patrol's current step and arms an arrival check within 5.
// HandlePatrolEvent advances the step only when that same point is reported.
void WalkTo(BattleScriptInterface* bsi, unsigned int patrol)
{
    const unsigned int point = PatrolPoint(patrol, S.PatrolStep[patrol]);
    bsi->UnitMoveWaypoint(S.PatrolUnits[patrol], point, false, false, false, true);
    bsi->RegisterUnitNearWaypoint(S.PatrolUnits[patrol], point, 5);
}

} // namespace

void StartWallSouth(BattleScriptInterface* bsi) { StartWall(bsi, South()); }
void StartWallWest(BattleScriptInterface* bsi) { StartWall(bsi, West()); }

void HandleWallSouthEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    HandleWall(bsi, South(), code, a1, a2);
}

void HandleWallWestEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    HandleWall(bsi, West(), code, a1, a2);
}

void StartPatrols(BattleScriptInterface* bsi)
{
    // Each patrol starts at step 0, so its first walk is to PATH_1, and it starts disengaged with
    // a 20-unit watch on player 0.
    for (unsigned int p = 0; p < PATROLS; ++p) {
        bsi->UnitCreate(208, 1, S.PatrolUnits[p], PatrolSpawn(p), false, true);
        bsi->UnitFillOutSquad(S.PatrolUnits[p]);
        S.PatrolStep[p] = 0;
        WalkTo(bsi, p);
        S.PatrolEngaged[p] = 0;
        bsi->RegisterUnitNearPlayerUnit(S.PatrolUnits[p], 0, 20.0f);
    }
}

void HandlePatrolEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    for (unsigned int p = 0; p < PATROLS; ++p) {
        // Reports about other units skip this patrol, since a1 is the unit in each handled event.
        if (!Is(a1, S.PatrolUnits[p]))
            continue;
        switch (code) {
        case BSE_UNIT_NEAR_WAYPOINT:
            // Only the arrival at the point it is heading for counts: an
            // older arrival report still pending after a disengage must not
            // make it skip a point.
            if (S.PatrolEngaged[p] || a2 != PatrolPoint(p, S.PatrolStep[p]))
                break;
            // Wraps to 0 after the last point: step 5 becomes 0 and step 2 becomes 3.
            S.PatrolStep[p] = S.PatrolStep[p] + 1 >= PATROL_POINTS ? 0 : S.PatrolStep[p] + 1;
            WalkTo(bsi, p);
            break;
        case BSE_UNIT_NEAR_PLAYER_UNIT:
            // Engaging swaps the near watch for a not-near watch at the same radius of 20, so the
            // two reports alternate.
            S.PatrolEngaged[p] = 1;
            bsi->UnitAttackPlayerUnit(S.PatrolUnits[p], 0, false);
            bsi->RegisterUnitNotNearPlayerUnit(S.PatrolUnits[p], 0, 20.0f);
            break;
        case BSE_UNIT_NOT_NEAR_PLAYER_UNIT:
            S.PatrolEngaged[p] = 0;
            // The step was left unchanged while engaged, so the patrol resumes toward the point it
            // was heading for.
            WalkTo(bsi, p);
            bsi->RegisterUnitNearPlayerUnit(S.PatrolUnits[p], 0, 20.0f);
            break;
        default:
            break;
        }
    }
}
