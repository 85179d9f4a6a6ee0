// Marshborn_Op_2: the twenty marked places (objective 144) and the
// gathering quest for items of types 0, 1, 2 and 15 (objective 143).
#include "State.h"

namespace {

constexpr unsigned int PLACE_COUNT = 20;

void Places(unsigned int (&places)[PLACE_COUNT])
{
    const unsigned int all[PLACE_COUNT] = {
        WP_EXPLORATION_01, WP_EXPLORATION_02, WP_EXPLORATION_03, WP_EXPLORATION_04, WP_EXPLORATION_05,
        WP_EXPLORATION_06, WP_EXPLORATION_07, WP_EXPLORATION_08, WP_EXPLORATION_09, WP_EXPLORATION_10,
        WP_EXPLORATION_11, WP_EXPLORATION_12, WP_EXPLORATION_13, WP_EXPLORATION_14, WP_EXPLORATION_15,
        WP_EXPLORATION_16, WP_EXPLORATION_17, WP_EXPLORATION_18, WP_EXPLORATION_19, WP_EXPLORATION_20,
    };
    for (unsigned int i = 0; i < PLACE_COUNT; ++i)
        places[i] = all[i];
}

// The lost and pair bytes of an item type that counts in pairs; null for
// another type.
bool PairedType(unsigned int type, u8*& lost, u8*& pair)
{
    // Only types 0, 2 and 15 count in pairs. Type 1 is also registered in SetupGatheringQuest, but
    // it takes the default branch and counts on every single pickup.
    switch (type) {
    case 0: lost = &S.Item0Lost; pair = &S.Item0Pair; return true;
    case 2: lost = &S.Item2Lost; pair = &S.Item2Pair; return true;
    case 15: lost = &S.Item15Lost; pair = &S.Item15Pair; return true;
    default: return false;
    }
}

void CheckGatheringQuest(BattleScriptInterface* bsi)
{
    // Single pickups and completed pairs add to the same counter, so any mix of five completes
    // objective 143. The check runs after each count, so a later gathering marks the objective
    // again.
    if (S.GatheringCount >= 5)
        bsi->MissionObjectiveMarkAsComplete(143, true);
}

} // namespace

// A linear scan over the twenty places. The list is rebuilt from the WP_ names on every call, so
// it reflects their values at that moment.
bool IsExplorationWaypoint(unsigned int wp)
{
    unsigned int places[PLACE_COUNT];
    Places(places);
    for (unsigned int place : places)
        if (wp == place)
            return true;
    return false;
}

void SetupGatheringQuest(BattleScriptInterface* bsi)
{
    S.GatheringCount = 0;
    S.Item0Lost = S.Item0Pair = S.Item2Lost = S.Item2Pair = S.Item15Lost = S.Item15Pair = 0;
    S.PlacesVisited = 0;
    bsi->MissionObjectiveEnable(143, NONE_ID, NONE_ID, true, false);
    // Each of the four item types is armed for a single gain by player 0.
    for (unsigned int type : {15u, 2u, 0u, 1u})
        bsi->RegisterPlayerGainedPickupItem(0, type, 0);
}

void RegisterMarkedPlaces(BattleScriptInterface* bsi)
{
    static const unsigned int radii[PLACE_COUNT] = {10, 15, 5, 10, 10, 10, 10, 15, 10, 10,
                                                    10, 10, 10, 10, 10, 10, 10, 10, 20, 10};
    unsigned int places[PLACE_COUNT];
    Places(places);
    bsi->MissionObjectiveEnable(144, NONE_ID, NONE_ID, true, false);
    // Each place is armed with its own radius from the table. For example, index 2 uses 5 and
    // index 18 uses 20.
    for (unsigned int i = 0; i < PLACE_COUNT; ++i)
        bsi->RegisterPlayerNearWaypoint(0, places[i], radii[i]);
}

void HandleGathering(BattleScriptInterface* bsi, BSEvent code, unsigned int value, unsigned int a3)
{
    u8* lost = nullptr;
    u8* pair = nullptr;
    // The item type is resolved before the switch. For a near-waypoint event, value is not an item
    // type, and paired goes unused.
    const bool paired = PairedType(value, lost, pair);
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        // Every near-waypoint event that reaches here adds one, whatever waypoint it names. Twenty
        // reports complete objective 144.
        ++S.PlacesVisited;
        if (S.PlacesVisited >= PLACE_COUNT)
            bsi->MissionObjectiveMarkAsComplete(144, true);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        // The first single pickup of a paired type does not count; it arms a loss watch and a
        // watch for holding two. Example with type 2: gain one, then reach two, and the pair flag
        // is set and the count rises by one. If the item is lost first, the lost flag is set, and
        // later single pickups of type 2 count directly.
        if (paired && !*lost) {
            bsi->RegisterPlayerLostPickupItem(0, value, 0);
            bsi->RegisterPlayerGainedNumPickupItemsOfType(0, value, 2);
        } else {
            ++S.GatheringCount;
        }
        CheckGatheringQuest(bsi);
        break;
    case BSE_PLAYER_GAINED_NUM_PICKUP_ITEMS_OF_TYPE:
        // a3 is the number reached. Only a count of 2 sets the pair flag, but every count event
        // still adds one gathering.
        if (paired && a3 == 2)
            *pair = 1;
        ++S.GatheringCount;
        CheckGatheringQuest(bsi);
        break;
    case BSE_PLAYER_LOST_PICKUP_ITEM:
        // Once the pair flag is set, a loss no longer switches the type to single counting.
        if (paired && !*pair) {
            *lost = 1;
            bsi->RegisterPlayerGainedPickupItem(0, value, 0);
        }
        break;
    default: break;
    }
}
