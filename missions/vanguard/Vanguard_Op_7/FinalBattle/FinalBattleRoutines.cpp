// The final battle's shared routines, on the including mission's tables.
#include <initializer_list>

#include "FinalBattleRoutines.h"

#include "BSEvent.h"
#include "L_String.h"

namespace {

// All-ones marks an empty slot in ritualGroups and a lookup that wrote no group; it is also the
// third argument of UnitPlayAnimationOnce below.
constexpr unsigned int NO_ID = 0xFFFFFFFFu;
// The woken columns change to this player, and both growing blasts are created for it.
constexpr unsigned int COLUMN_PLAYER = 8;
constexpr unsigned int COLUMN_WAKE_ANIMATION = 84;
// A group with 0 to 4 live units counts as understrength; at 5 it is full.
constexpr unsigned int UNDERSTRENGTH = 5;

} // namespace

void RegisterEnemyBuildingsDead(BattleScriptInterface* bsi)
{
    // Players 1 and 3 are registered separately, which matches the player argument that
    // OnEnemyBaseDestroyed receives.
    bsi->RegisterAllBuildingsDead(1);
    bsi->RegisterAllBuildingsDead(3);
}

void RegisterColumnTrigger(BattleScriptInterface* bsi)
{
    // Players 0 to 4 inclusive each get a range-15 registration on the same waypoint;
    // AwakenColumnGuardians compares value2 against this waypoint.
    for (unsigned int player = 0; player <= 4; ++player)
        bsi->RegisterPlayerNearWaypoint(player, FinalBattleTablesOf().columnTrigger, 15);
}

void ArmFirstTrapActivation(BattleScriptInterface* bsi)
{
    bsi->RegisterTrapActivation(FinalBattleTablesOf().firstTrap);
}

void ArmSecondTrapActivation(BattleScriptInterface* bsi)
{
    bsi->RegisterTrapActivation(FinalBattleTablesOf().secondTrap);
}

void ActivateShrapnelTraps(BattleScriptInterface* bsi)
{
    // All six shrapnel objects get the same 20.0f argument; ActivateLoneShrapnel does the same for
    // the single extra object.
    for (unsigned int object : FinalBattleTablesOf().shrapnelObjects)
        bsi->ObjectActivateMetaObject(object, 20.0f);
}

void ActivateLoneShrapnel(BattleScriptInterface* bsi)
{
    bsi->ObjectActivateMetaObject(FinalBattleTablesOf().loneShrapnelObject, 20.0f);
}

void AwakenColumnGuardians(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2)
{
    // t refers to the mission's own variables, so columnsAwake keeps its value between events.
    FinalBattleTables& t = FinalBattleTablesOf();
    if (code == BSE_PLAYER_NEAR_WAYPOINT) {
        // Events for other waypoints are ignored, and so is every trigger after the first wake, so
        // a second player arriving does not replay the wake.
        if (value2 != t.columnTrigger || t.columnsAwake)
            return;
        t.columnsAwake = 1;
        // Each guardian registers completion of the wake animation, and that event takes it into
        // the branch below.
        for (unsigned int unit : {t.columnStaffUnit, t.columnAxeUnit}) {
            bsi->UnitSetNonInteractable(unit, false);
            bsi->UnitPlayAnimationOnce(unit, COLUMN_WAKE_ANIMATION, NO_ID);
            bsi->RegisterAnimationComplete(unit, COLUMN_WAKE_ANIMATION);
        }
    } else if (code == BSE_ANIMATION_COMPLETE) {
        // Animation-complete events for other units fall through; each guardian changes side when
        // its own wake ends.
        if (value1 == t.columnStaffUnit || value1 == t.columnAxeUnit)
            bsi->UnitChangePlayer(value1, COLUMN_PLAYER);
    }
}

void FindNearestBeamOrigin(BattleScriptInterface* bsi, const L_Vector& position, unsigned int& origin)
{
    // Starts at the largest finite float, so any finite distance beats it and the first waypoint
    // writes origin.
    float best = 3.4028235e38f;
    // Entries point at the mission's waypoint variables and are read at call time; strict < keeps
    // the earlier waypoint on a tie.
    for (unsigned int* waypoint : FinalBattleTablesOf().beamOrigins) {
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
        L_Vector at;
        bsi->GetWaypoint(*waypoint, layer, at.x, at.y, at.z);
        const float distance = L_Vector::Distance(at, position);
        if (distance < best) {
            best = distance;
            origin = *waypoint;
        }
    }
}

void GrowingBlastAtPosition(BattleScriptInterface* bsi, const L_Vector& position)
{
    bsi->GrowingMagicRadiusCreateDamageUnits(COLUMN_PLAYER, position, L_TERRAIN_LAYER_ABOVE_GROUND, 10.0f, 0.1f, 50.0f,
                                             false);
    bsi->GrowingMagicRadiusCreateKnockbackUnits(COLUMN_PLAYER, position, L_TERRAIN_LAYER_ABOVE_GROUND, 10.0f, 0.1f,
                                                30.0f, 15.0f, false);
}

int PickFreeGroupSlot()
{
    FinalBattleTables& t = FinalBattleTablesOf();
    // A slot is free when it holds NO_ID; the result is -1 only when all three slots hold groups.
    return PickFreeSlotWith(t.random, [&t](int slot) { return t.ritualGroups[slot] == NO_ID; });
}

int PickUnderstrengthGroupSlot(BattleScriptInterface* bsi)
{
    FinalBattleTables& t = FinalBattleTablesOf();
    // An empty slot's count answers all-ones: never understrength.
    auto understrength = [&](int slot, unsigned int& live) {
        bsi->ScriptGroupGetNumberOfLiveUnits(t.ritualGroups[slot], live);
        // Example: a group with 3 live units qualifies, one with 5 does not.
        return live != NO_ID && live < UNDERSTRENGTH;
    };
    unsigned int live = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Three random tries spread the choice among slots; the ordered scan after them still
        // finds an understrength group whenever one exists.
        const int slot = t.random.Range(0, 2);
        if (understrength(slot, live))
            return slot;
    }
    live = 0;
    for (int slot = 0; slot < 3; ++slot)
        if (understrength(slot, live))
            return slot;
    return -1;
}

bool FindGroupOfUnitIn(BattleScriptInterface* bsi, unsigned int unit, const unsigned int (&groups)[FINAL_BATTLE_SLOTS],
                       unsigned int& group)
{
    unsigned int found = NO_ID;
    // found starts as NO_ID, and the loop matches only a value other than NO_ID, so an empty slot
    // never matches a unit without a group.
    bsi->ScriptGroupFindGroupFromUnit(unit, found);
    for (unsigned int g : groups) {
        if (found != NO_ID && g == found) {
            // group is written only on success; on false the caller's value is left as it was.
            group = g;
            return true;
        }
    }
    return false;
}

bool FindGroupSlotOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int& group)
{
    return FindGroupOfUnitIn(bsi, unit, FinalBattleTablesOf().ritualGroups, group);
}
