/*
 * Maps the name of an arming method to a TriggerSpec in a fixed table, and tells whether a name
 * belongs to a separate short list of arming methods whose reports the host records without
 * keeping anything pending. FindTrigger looks names up through a hash index built over the table
 * on its first call and hands back a pointer into the table itself. IsHostOwnArming walks its list
 * in order. No name appears in both lists, and a name found in neither gets nullptr and false.
 */
#include "Triggers.h"

#include <unordered_map>

namespace vhost {

namespace {
// Each entry holds a method name, the code its registration arms and three slot characters as
// TriggerSpec describes. For RegisterNumUnitsNearWaypoint, "24-" takes a1 from argument 2 and a2
// from argument 4, while a3 comes with the report. For RegisterScriptGroupNumUnitsNearLocation,
// "0-6" takes a1 from argument 0 and a3 from argument 6. Two names may share a code, as the two
// unit-health-below entries do with 11, but each name must appear only once, because the index
// keeps a single entry per name.
const TriggerSpec kTriggers[] = {
    {"RegisterCountdownGameTimer", 0, "0-2"},
    {"RegisterUnitSelected", 5, "0--"},
    {"RegisterUnitKilled", 7, "0--"},
    {"RegisterUnitHealthAbovePercentage", 10, "0--"},
    {"RegisterUnitHealthBelowPercentage", 11, "01-"},
    {"RegisterUnitHealthBelow", 11, "01-"},
    {"RegisterBuildingSelected", 13, "0--"},
    {"RegisterTownGridWallsAbovePercentageHealth", 19, "---"},
    {"RegisterBuildingKilled", 20, "0--"},
    {"RegisterBuildingHealthAbovePercentage", 23, "0--"},
    {"RegisterBuildingHealthBelowPercentage", 24, "01-"},
    {"RegisterAllBuildingsDead", 28, "0--"},
    {"RegisterAllUnitsDead", 29, "0--"},
    {"RegisterEverythingDead", 30, "0--"},
    {"RegisterUnitInLOS", 31, "01-"},
    {"RegisterNumBuildingsBuilt", 33, "---"},
    {"RegisterPlayerNearWaypoint", 34, "012"},
    {"RegisterPlayerNearObject", 36, "01-"},
    {"RegisterTotalSecondaryResourceStored", 40, "---"},
    {"RegisterZerthsCollected", 41, "---"},
    {"RegisterSecondaryResourceCollected", 42, "---"},
    {"RegisterAnimationComplete", 45, "01-"},
    {"RegisterUnitNearWaypoint", 46, "01-"},
    {"RegisterUnitTypeNearWaypoint", 47, "02-"},
    {"RegisterNumUnitsNearWaypoint", 48, "24-"},
    {"RegisterNumUnitsOnSide", 51, "-2-"},
    {"RegisterLocationOnScreen", 52, "4--"},
    {"RegisterObjectDestroyed", 55, "0--"},
    {"RegisterTechniqueLearned", 56, "1--"},
    {"RegisterTechniqueStarted", 57, "---"},
    {"RegisterBuildingTypeIsConstructing", 60, "-1-"},
    {"RegisterUnitNearUnit", 63, "---"},
    {"RegisterUnitNearPlayerUnit", 64, "01-"},
    {"RegisterUnitNotNearPlayerUnit", 65, "01-"},
    {"RegisterPlayerGainedPlaceOfPowerAtObject", 71, "---"},
    {"RegisterObjectHealthBelowPercentage", 75, "0--"},
    {"RegisterScriptTimerCompleted", 82, "0--"},
    {"RegisterPlayerScrolledWithKeyboard", 86, "---"},
    {"RegisterUnitHasOrderType", 88, "01-"},
    {"RegisterUnitHasAttackMoveOrder", 90, "0--"},
    {"RegisterUnitHasAttackOrder", 91, "0--"},
    {"RegisterUnitTrainingStartedForType", 92, "---"},
    {"RegisterUnitAffectedBySpellType", 95, "0--"},
    {"RegisterBuildingDestroyed", 99, "0--"},
    {"RegisterScriptTimerHasSpecificTimeRemaining", 101, "1--"},
    {"RegisterObjectContextAction", 103, "01-"},
    {"RegisterZerthsBelowAmount", 104, "---"},
    {"RegisterSecondaryResourceBelowAmount", 105, "---"},
    {"RegisterLocalPlayerFirstEnterUnderworld", 107, "---"},
    {"RegisterZerthStormStarted", 110, "---"},
    {"RegisterTownGridDestroyed", 115, "0--"},
    {"RegisterUnitProduced", 118, "---"},
    {"RegisterBuildingConstructed", 119, "0--"},
    {"RegisterPlayerGainedPickupItem", 121, "012"},
    {"RegisterPlayerGainedNumPickupItemsOfType", 122, "-12"},
    {"RegisterPlayerLostPickupItem", 123, "01-"},
    {"RegisterUnitFinishedScriptPath", 125, "0--"},
    {"RegisterTrapActivation", 126, "0--"},
    {"RegisterTrapDeactivate", 127, "0--"},
    {"RegisterTrapDisarmed", 128, "0--"},
    {"RegisterTownGridControlledByPlayer", 129, "-1-"},
    {"RegisterDialogueWithNPC", 130, "0--"},
    {"RegisterDialogueLine", 131, "0--"},
    {"RegisterAnyPlayerUnitSelected", 133, "---"},
    {"RegisterAnyPlayerUnitInMoveOrder", 134, "---"},
    {"RegisterAnyPlayerUnitGivenCombatOrder", 135, "---"},
    {"RegisterAnyPlayerUnitInCombat", 136, "0--"},
    {"RegisterPlayerUnitKilledNearWaypoint", 138, "---"},
    {"RegisterObjectHasSpellAttached", 139, "0-2"},
    {"RegisterSoftCinematicDone", 140, "0--"},
    {"RegisterAllUnitsDeadAndNoResourcesForMore", 141, "0--"},
    {"RegisterUnitInViewOfCamera", 142, "01-"},
    {"RegisterObjectTypeContextAction", 144, "1--"},
    {"RegisterScriptGroupNearWaypoint", 146, "01-"},
    {"RegisterScriptGroupKilled", 147, "01-"},
    {"RegisterUnitNearObject", 148, "0--"},
    {"RegisterScriptGroupNumUnitsNearWaypoint", 149, "0-2"},
    {"RegisterScriptGroupTotalUnitsLessThan", 150, "0--"},
    {"RegisterSpellActivatedOnUnit", 151, "01-"},
    {"RegisterSpellActivatedOnBuilding", 152, "0--"},
    {"RegisterSpellActivatedOnObject", 153, "01-"},
    {"RegisterScriptGroupMemberNearObjectType", 155, "0--"},
    {"RegisterScriptGroupNumUnitsNearLocation", 157, "0-6"},
    {"RegisterUnitSpawnEliminated", 158, "0--"},
    {"RegisterUnitSpawnTriggered", 159, "0--"},
    {"RegisterUnitHitByWeaponType", 160, "01-"},
    {"RegisterNumOfKillsForUnit", 161, "01-"},
    {"RegisterUnitSpellUsagePointsAbovePercentage", 164, "---"},
    {"RegisterUnitNotNearWaypoint", 165, "0--"},
    {"RegisterUnitInAnimationState", 167, "0-2"},
    {"RegisterNumUnitsInSelectionGroup", 168, "---"},
    {"RegisterBackpackOpened", 169, "0--"},
    {"RegisterBackpackClosed", 170, "0--"},
    {"RegisterUnitTypeInProduction", 171, "0--"},
    {"RegisterNumTownGridWallsUpgrading", 172, "---"},
    {"RegisterAttackMoveCursorActive", 173, "---"},
    {"RegisterQuestSummaryOpen", 174, "---"},
    {"RegisterLoreJournalOpen", 176, "---"},
    {"RegisterDialogueHistoryOpen", 178, "---"},
    {"RegisterKingsScreenOpen", 182, "---"},
};

// The object-type context action carries the action first and the object
// reached second: its registration fixes the action (argument 1) in a1.

const char* const kHostOwnArming[] = {
    "RegisterPlayerGatheringZerths",
    "RegisterResourcesTooLowForUnitProduction",
    "RegisterNextKeyEvent",
    "RegisterPrevKeyEvent",
    "RegisterObjectAttemptedToOpen",
    "RegisterPlayerReachedMaxPopulationCapacity",
};
} // namespace

// Returns the table entry whose method equals the given name exactly, with case mattering, or
// nullptr when there is none. The pointer refers to static storage and stays valid for the whole
// run of the program.
const TriggerSpec* FindTrigger(const std::string& method)
{
    // Built once, on the first call, by a lambda run as a function-local static initializer; C++
    // guarantees that this runs only once even when several threads call at the same time.
    static const std::unordered_map<std::string, const TriggerSpec*> index = [] {
        std::unordered_map<std::string, const TriggerSpec*> m;
        // Stores addresses into kTriggers rather than copies of the entries; a name listed twice
        // would keep its last entry.
        for (const auto& t : kTriggers)
            m[t.method] = &t;
        return m;
    }();
    auto it = index.find(method);
    return it == index.end() ? nullptr : it->second;
}

// A linear scan over six names, returning true only when the whole string matches one of them
// exactly.
bool IsHostOwnArming(const std::string& method)
{
    for (const char* m : kHostOwnArming)
        if (method == m)
            return true;
    return false;
}

} // namespace vhost
