// Routines of the final battle's map that Vanguard_Op_7 owns and
// Marshborn_Op_7 compiles in (the same map, fought from the other side):
// the waking columns, the shrapnel traps, the beam origins and blasts, and
// the three ritual-group slots. Each copy works on the including mission's
// own tables: the mission defines FinalBattleTablesOf() to hand them over.
//
// To use them, a mission adds ${VELQUOR_FINAL_BATTLE_DIR} to its include
// directories and FinalBattleRoutines.cpp to its sources.
#pragma once

#include "BattleScriptInterface.h"
#include "L_Random.h"
#include "L_Vector.h"

constexpr unsigned int FINAL_BATTLE_SLOTS = 3;
constexpr unsigned int FINAL_BATTLE_BEAM_ORIGINS = 6;
constexpr unsigned int FINAL_BATTLE_SHRAPNEL_OBJECTS = 6;

// The mission's own variables the routines read and write.
struct FinalBattleTables {
    unsigned int& columnTrigger;                                 // waypoint WP_COLUMN_TRIGGER
    unsigned int* const (&beamOrigins)[FINAL_BATTLE_BEAM_ORIGINS]; // BEAM_ORIGIN_1 .. 6
    unsigned int& columnStaffUnit;
    unsigned int& columnAxeUnit;
    unsigned char& columnsAwake;
    unsigned int& firstTrap;
    unsigned int& secondTrap;
    unsigned int (&shrapnelObjects)[FINAL_BATTLE_SHRAPNEL_OBJECTS];
    unsigned int& loneShrapnelObject;
    unsigned int (&ritualGroups)[FINAL_BATTLE_SLOTS];
    L_Random& random;
};

// Defined by each mission that compiles the routines in.
FinalBattleTables& FinalBattleTablesOf();

void RegisterEnemyBuildingsDead(BattleScriptInterface* bsi);
void RegisterColumnTrigger(BattleScriptInterface* bsi);
void ArmFirstTrapActivation(BattleScriptInterface* bsi);
void ArmSecondTrapActivation(BattleScriptInterface* bsi);
void ActivateShrapnelTraps(BattleScriptInterface* bsi);
void ActivateLoneShrapnel(BattleScriptInterface* bsi);
void AwakenColumnGuardians(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2);
void FindNearestBeamOrigin(BattleScriptInterface* bsi, const L_Vector& position, unsigned int& origin);
void GrowingBlastAtPosition(BattleScriptInterface* bsi, const L_Vector& position);
int PickFreeGroupSlot();
int PickUnderstrengthGroupSlot(BattleScriptInterface* bsi);
bool FindGroupSlotOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int& group);

// The slot logic, for any three-slot table of the mission: three draws over
// 0..2 from `random`, the first that is free wins; then the first free slot
// in order; else -1.
template <class IsFree>
int PickFreeSlotWith(L_Random& random, IsFree isFree)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int slot = random.Range(0, 2);
        if (isFree(slot))
            return slot;
    }
    for (int slot = 0; slot < 3; ++slot)
        if (isFree(slot))
            return slot;
    return -1;
}

// Whether the unit's script group is one of `groups` (written to `group`).
bool FindGroupOfUnitIn(BattleScriptInterface* bsi, unsigned int unit, const unsigned int (&groups)[FINAL_BATTLE_SLOTS],
                       unsigned int& group);
