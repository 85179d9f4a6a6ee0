// Vanguard_Op_4: the map's named things, and the map put into its starting
// state (the units that wait on it, the objects' first states, the
// difficulty's spawns and techniques).
#include "State.h"

namespace {

// One look-up of LookupWaypoints: a name into one ID, or a "%d" name into
// `count` IDs, element i holding the name formatted with i+1.
struct WaypointLookup {
    // Passed to GetMapWaypointID. When count is above 0, it is a printf-style format that takes
    // one integer.
    const char* name;
    // With count 0, this is the single variable to fill. Otherwise it is the first element of an
    // array with at least count slots.
    unsigned int* ids;
    // 0 means one lookup of name as written. n above 0 means n lookups with names formatted from 1
    // to n.
    unsigned int count;
};

// LookupWaypoints reads the rows in order. Array rows pass the array itself. For example, the
// WP_TEST2_DRIP row with 6 fills WP_TEST2_DRIP[0] to [5] from WP_TEST2_DRIP_1 to WP_TEST2_DRIP_6.
const WaypointLookup kWaypointLookups[] = {
    {"WP_CINE_INTRO_PART2_LOOKAT", &WP_CINE_INTRO_PART2_LOOKAT, 0},
    {"WP_CINE_INTRO_ARTIFICER_1_TARGET_PART2", &WP_CINE_INTRO_ARTIFICER_1_TARGET_PART2, 0},
    {"WP_INTRO_MARRYN_DEPARTURE", &WP_INTRO_MARRYN_DEPARTURE, 0},
    {"WP_CINE_INTRO_SEER_SPAWN", &WP_CINE_INTRO_SEER_SPAWN, 0},
    {"WP_CINE_INTRO_BASTION_SPAWN", &WP_CINE_INTRO_BASTION_SPAWN, 0},
    {"WP_CINE_INTRO_KAEL_SPAWN", &WP_CINE_INTRO_KAEL_SPAWN, 0},
    {"WP_CINE_INTRO_MARRYN_SPAWN", &WP_CINE_INTRO_MARRYN_SPAWN, 0},
    {"WP_CINE_INTRO_SEER_TARGET", &WP_CINE_INTRO_SEER_TARGET, 0},
    {"WP_CINE_INTRO_BASTION_TARGET", &WP_CINE_INTRO_BASTION_TARGET, 0},
    {"WP_CINE_INTRO_KAEL_TARGET", &WP_CINE_INTRO_KAEL_TARGET, 0},
    {"WP_CINE_INTRO_MARRYN_TARGET", &WP_CINE_INTRO_MARRYN_TARGET, 0},
    {"WP_CINE_INTRO_ARTIFICER_1_TARGET", &WP_CINE_INTRO_ARTIFICER_1_TARGET, 0},
    {"WP_CINE_INTRO_ARTIFICER_1_SPAWN", &WP_CINE_INTRO_ARTIFICER_1_SPAWN, 0},
    {"WP_CINE_INTRO_RANGER_1_SPAWN", &WP_CINE_INTRO_RANGER_1_SPAWN, 0},
    {"WP_CINE_INTRO_RANGER_2_SPAWN", &WP_CINE_INTRO_RANGER_2_SPAWN, 0},
    {"WP_CINE_INTRO_PALADIN_1_SPAWN", &WP_CINE_INTRO_PALADIN_1_SPAWN, 0},
    {"WP_CINE_INTRO_PALADIN_2_SPAWN", &WP_CINE_INTRO_PALADIN_2_SPAWN, 0},
    {"WP_CINE_INTRO_ARTIFICER_1_TARGET", &WP_CINE_INTRO_ARTIFICER_1_TARGET, 0},
    {"WP_CINE_INTRO_RANGER_1_TARGET", &WP_CINE_INTRO_RANGER_1_TARGET, 0},
    {"WP_CINE_INTRO_RANGER_2_TARGET", &WP_CINE_INTRO_RANGER_2_TARGET, 0},
    {"WP_CINE_INTRO_PALADIN_1_TARGET", &WP_CINE_INTRO_PALADIN_1_TARGET, 0},
    {"WP_CINE_INTRO_PALADIN_2_TARGET", &WP_CINE_INTRO_PALADIN_2_TARGET, 0},
    {"WP_MISSION_START_ARTIFICER_1_SPAWN", &WP_MISSION_START_ARTIFICER_1_SPAWN, 0},
    {"WP_MISSION_START_RANGER_1_SPAWN", &WP_MISSION_START_RANGER_1_SPAWN, 0},
    {"WP_MISSION_START_RANGER_2_SPAWN", &WP_MISSION_START_RANGER_2_SPAWN, 0},
    {"WP_MISSION_START_PALADIN_1_SPAWN", &WP_MISSION_START_PALADIN_1_SPAWN, 0},
    {"WP_MISSION_START_PALADIN_2_SPAWN", &WP_MISSION_START_PALADIN_2_SPAWN, 0},
    {"WP_MISSION_START_LOCATION", &WP_MISSION_START_LOCATION, 0},
    {"WP_CITADEL_WOWEN", &WP_CITADEL_WOWEN, 0},
    {"WP_CITADEL_SHAMAN_1", &WP_CITADEL_SHAMAN_1, 0},
    {"WP_CITADEL_SHAMAN_2", &WP_CITADEL_SHAMAN_2, 0},
    {"WP_CITADEL_ARCHER_1", &WP_CITADEL_ARCHER_1, 0},
    {"WP_CITADEL_ARCHER_2", &WP_CITADEL_ARCHER_2, 0},
    {"WP_CITADEL_ARCHER_3", &WP_CITADEL_ARCHER_3, 0},
    {"WP_CITADEL_ARCHER_4", &WP_CITADEL_ARCHER_4, 0},
    {"WP_CITADEL_TURTLE_1", &WP_CITADEL_TURTLE_1, 0},
    {"WP_CITADEL_TURTLE_2", &WP_CITADEL_TURTLE_2, 0},
    {"WP_INVADERS_TARGET", &WP_INVADERS_TARGET, 0},
    {"WP_CITADEL_FIGHTER_1", &WP_CITADEL_FIGHTER_1, 0},
    {"WP_CITADEL_FIGHTER_2", &WP_CITADEL_FIGHTER_2, 0},
    {"WP_INVASION_SPAWN", &WP_INVASION_SPAWN, 0},
    {"WP_INVADERS_TARGET", &WP_INVADERS_TARGET, 0},
    {"WP_CITADEL_ARCHER_1", &WP_CITADEL_ARCHER_1, 0},
    {"WP_CITADEL_WOWEN_REPORT", &WP_CITADEL_WOWEN_REPORT, 0},
    {"WP_ZERTH_GOLEM", &WP_ZERTH_GOLEM, 0},
    {"WP_ZERTHGOLEM_FROG_1", &WP_ZERTHGOLEM_FROG_1, 0},
    {"WP_ZERTHGOLEM_FROG_2", &WP_ZERTHGOLEM_FROG_2, 0},
    {"WP_ZERTHGOLEM_FROG_3", &WP_ZERTHGOLEM_FROG_3, 0},
    {"WP_ZERTH_GOLEM_FROGS_FLEE_1", &WP_ZERTH_GOLEM_FROGS_FLEE_1, 0},
    {"WP_ZERTH_GOLEM_FROGS_FLEE_2", &WP_ZERTH_GOLEM_FROGS_FLEE_2, 0},
    {"WP_ZERTH_GOLEM_FROGS_FLEE_3", &WP_ZERTH_GOLEM_FROGS_FLEE_3, 0},
    {"WP_LANDBRIDGE_LIZARDMAN_1", &WP_LANDBRIDGE_LIZARDMAN_1, 0},
    {"WP_LANDBRIDGE_LIZARDMAN_2", &WP_LANDBRIDGE_LIZARDMAN_2, 0},
    {"WP_LANDBRIDGE_ARCHER_1", &WP_LANDBRIDGE_ARCHER_1, 0},
    {"WP_LANDBRIDGE_ARCHER_2", &WP_LANDBRIDGE_ARCHER_2, 0},
    {"WP_LANDBRIDGE_TURTLE_1", &WP_LANDBRIDGE_TURTLE_1, 0},
    {"WP_LANDBRIDGE_TURTLE_2", &WP_LANDBRIDGE_TURTLE_2, 0},
    {"WP_LANDBRIDGE_TRIGGER", &WP_LANDBRIDGE_TRIGGER, 0},
    {"WP_GRAVEYARD_SKINK_1", &WP_GRAVEYARD_SKINK_1, 0},
    {"WP_GRAVEYARD_SKINK_2", &WP_GRAVEYARD_SKINK_2, 0},
    {"WP_GRAVEYARD_SOLD_SPAWN", &WP_GRAVEYARD_SOLD_SPAWN, 0},
    {"WP_GRAVEYARD_TRIGGER", &WP_GRAVEYARD_TRIGGER, 0},
    {"WP_WATERFALL_POTION_1", &WP_WATERFALL_POTION_1, 0},
    {"WP_WATERFALL_POTION_2", &WP_WATERFALL_POTION_2, 0},
    {"WP_PLACEOFANCIENTS", &WP_PLACEOFANCIENTS, 0},
    {"WP_PLACEOFANCIENTS_MAGE_1", &WP_PLACEOFANCIENTS_MAGE_1, 0},
    {"WP_PLACEOFANCIENTS_MAGE_2", &WP_PLACEOFANCIENTS_MAGE_2, 0},
    {"WP_PLACEOFANCIENTS_MAGE_3", &WP_PLACEOFANCIENTS_MAGE_3, 0},
    {"WP_BLOODQUEEN_RAT_1", &WP_BLOODQUEEN_RAT_1, 0},
    {"WP_BLOODQUEEN_RAT_2", &WP_BLOODQUEEN_RAT_2, 0},
    {"WP_BLOODQUEEN_RAT_3", &WP_BLOODQUEEN_RAT_3, 0},
    {"WP_BLOODQUEEN_RAT_SCURRY_1", &WP_BLOODQUEEN_RAT_SCURRY_1, 0},
    {"WP_BLOODQUEEN_RAT_SCURRY_2", &WP_BLOODQUEEN_RAT_SCURRY_2, 0},
    {"WP_BLOODQUEEN_RAT_SCURRY_3", &WP_BLOODQUEEN_RAT_SCURRY_3, 0},
    {"WP_BLOODQUEEN_RAT_FEEDING", &WP_BLOODQUEEN_RAT_FEEDING, 0},
    {"WP_BLOODQUEEN", &WP_BLOODQUEEN, 0},
    {"WP_BLOODQUEEN_ENTRANCE", &WP_BLOODQUEEN_ENTRANCE, 0},
    {"WP_SPY_EAST", &WP_SPY_EAST, 0},
    {"WP_SPY_WEST", &WP_SPY_WEST, 0},
    {"WP_SPY_SPAWN", &WP_SPY_SPAWN, 0},
    {"WP_DWARVEN_SHRINE_ENTRANCE", &WP_DWARVEN_SHRINE_ENTRANCE, 0},
    {"WP_DWARVEN_SHRINE_TRAP", &WP_DWARVEN_SHRINE_TRAP, 0},
    {"WP_DWARVEN_SHRINE_ENTRANCE", &WP_DWARVEN_SHRINE_ENTRANCE, 0},
    {"WP_DWARVEN_SHRINE_STRIDER_1", &WP_DWARVEN_SHRINE_STRIDER_1, 0},
    {"WP_DWARVEN_SHRINE_STRIDER_2", &WP_DWARVEN_SHRINE_STRIDER_2, 0},
    {"WP_DWARVEN_SHRINE_PRIESTESS_1", &WP_DWARVEN_SHRINE_PRIESTESS_1, 0},
    {"WP_DWARVEN_SHRINE_PRIESTESS_2", &WP_DWARVEN_SHRINE_PRIESTESS_2, 0},
    {"WP_DWARVEN_SHRINE", &WP_DWARVEN_SHRINE, 0},
    {"WP_DWARVEN_SHRINE_SPIRIT_TARGET", &WP_DWARVEN_SHRINE_SPIRIT_TARGET, 0},
    {"WP_DWARVEN_SHRINE_SPIRIT_TARGET_2", &WP_DWARVEN_SHRINE_SPIRIT_TARGET_2, 0},
    {"WP_DWARVEN_SHRINE_INVESTIGATED", &WP_DWARVEN_SHRINE_INVESTIGATED, 0},
    {"WP_DWARVEN_SHRINE_SKULK_%d", WP_DWARVEN_SHRINE_SKULK, 2},
    {"WP_DWARVEN_SHRINE_SKULK_LOOKAT", &WP_DWARVEN_SHRINE_SKULK_LOOKAT, 0},
    {"WP_CAVEIN_EAST", &WP_CAVEIN_EAST, 0},
    {"WP_CAVEIN_EAST_ZOMBIE_%d", WP_CAVEIN_EAST_ZOMBIE, 3},
    {"WP_CAVEIN_WEST", &WP_CAVEIN_WEST, 0},
    {"WP_CRACKED_PILLAR", &WP_CRACKED_PILLAR, 0},
    {"WP_GELATINOUS_CUBE_SPAWN", &WP_GELATINOUS_CUBE_SPAWN, 0},
    {"WP_FALLING_PILLAR", &WP_FALLING_PILLAR, 0},
    {"WP_CITADEL_WOWEN_REPORT", &WP_CITADEL_WOWEN_REPORT, 0},
    {"WP_CITADEL_ARCHER_1", &WP_CITADEL_ARCHER_1, 0},
    {"WP_BOG_TRIGGER", &WP_BOG_TRIGGER, 0},
    {"WP_BOG_TOAD_1", &WP_BOG_TOAD_1, 0},
    {"WP_BOG_TOAD_2", &WP_BOG_TOAD_2, 0},
    {"WP_CITADEL_TRIGGER_1", &WP_CITADEL_TRIGGER_1, 0},
    {"WP_CITADEL_TRIGGER_2", &WP_CITADEL_TRIGGER_2, 0},
    {"WP_CITADEL_TRIGGER_3", &WP_CITADEL_TRIGGER_3, 0},
    {"WP_CITADEL_PTERADON_1", &WP_CITADEL_PTERADON_1, 0},
    {"WP_CITADEL_PTERADON_2", &WP_CITADEL_PTERADON_2, 0},
    {"WP_CITADEL_AMBUSH_1", &WP_CITADEL_AMBUSH_1, 0},
    {"WP_CITADEL_WOWEN_DEFEAT", &WP_CITADEL_WOWEN_DEFEAT, 0},
    {"WP_CITADEL_WOWEN_DEFEAT_SPIRIT", &WP_CITADEL_WOWEN_DEFEAT_SPIRIT, 0},
    {"WP_ANTECHAMBER_TRIGGER", &WP_ANTECHAMBER_TRIGGER, 0},
    {"WP_ANTECHAMBER_NEWT_1", &WP_ANTECHAMBER_NEWT_1, 0},
    {"WP_ANTECHAMBER_NEWT_2", &WP_ANTECHAMBER_NEWT_2, 0},
    {"WP_ANTECHAMBER_NEWT_1_TARGET", &WP_ANTECHAMBER_NEWT_1_TARGET, 0},
    {"WP_ANTECHAMBER_NEWT_2_TARGET", &WP_ANTECHAMBER_NEWT_2_TARGET, 0},
    {"WP_ANTECHAMBER_DAIS", &WP_ANTECHAMBER_DAIS, 0},
    {"WP_TEST1_TRIGGER", &WP_TEST1_TRIGGER, 0},
    {"WP_TEST1_PILLAR_TRIGGER", &WP_TEST1_PILLAR_TRIGGER, 0},
    {"WP_TEST1_ARCHER_1", &WP_TEST1_ARCHER_1, 0},
    {"WP_TEST1_ARCHER_2", &WP_TEST1_ARCHER_2, 0},
    {"WP_TEST1_ARCHER_3", &WP_TEST1_ARCHER_3, 0},
    {"WP_TEST1_ARCHER_4", &WP_TEST1_ARCHER_4, 0},
    {"WP_TEST1_ARCHER_5", &WP_TEST1_ARCHER_5, 0},
    {"WP_TEST2_DAIS", &WP_TEST2_DAIS, 0},
    {"WP_TEST2_ZOMBIE_%d", WP_TEST2_ZOMBIE, 3},
    {"WP_TEST2_VAMP_MAGE_1", &WP_TEST2_VAMP_MAGE_1, 0},
    {"WP_TEST2_VAMP_MAGE_2", &WP_TEST2_VAMP_MAGE_2, 0},
    {"WP_TEST2_VAMP_MAGE_3", &WP_TEST2_VAMP_MAGE_3, 0},
    {"WP_TEST2_VAMP_FIGHTER_1", &WP_TEST2_VAMP_FIGHTER_1, 0},
    {"WP_TEST2_VAMP_FIGHTER_2", &WP_TEST2_VAMP_FIGHTER_2, 0},
    {"WP_TEST2_VAMP_FIGHTER_3", &WP_TEST2_VAMP_FIGHTER_3, 0},
    {"WP_TEST2_VAMP_FIGHTER_4", &WP_TEST2_VAMP_FIGHTER_4, 0},
    {"WP_TEST2_VAMP_MAGE_4", &WP_TEST2_VAMP_MAGE_4, 0},
    {"WP_TEST2_VAMP_MAGE_5", &WP_TEST2_VAMP_MAGE_5, 0},
    {"WP_TEST2_VAMP_MAGE_6", &WP_TEST2_VAMP_MAGE_6, 0},
    {"WP_TEST2_SUNBEAM", &WP_TEST2_SUNBEAM, 0},
    {"WP_TEST2_DRIP_%d", WP_TEST2_DRIP, 6},
    {"WP_FALLING_PILLAR_ZERTHFALL", &WP_FALLING_PILLAR_ZERTHFALL, 0},
    {"WP_TEST3_TRIGGER", &WP_TEST3_TRIGGER, 0},
    {"WP_TEST3_DAIS", &WP_TEST3_DAIS, 0},
    {"WP_TEST3_HYDRA_TRIGGER", &WP_TEST3_HYDRA_TRIGGER, 0},
    {"WP_TEST3_HYDRA_SPAWN", &WP_TEST3_HYDRA_SPAWN, 0},
    {"WP_TEST3_HYDRA_TARGET", &WP_TEST3_HYDRA_TARGET, 0},
    {"WP_SEAL_OF_LIGHT", &WP_SEAL_OF_LIGHT, 0},
    {"WP_ENDING_MARRYN_SPAWN", &WP_ENDING_MARRYN_SPAWN, 0},
    {"WP_ENDING_BASTION_SPAWN", &WP_ENDING_BASTION_SPAWN, 0},
    {"WP_ENDING_KAEL_SPAWN", &WP_ENDING_KAEL_SPAWN, 0},
    {"WP_ENDING_SEER_SPAWN", &WP_ENDING_SEER_SPAWN, 0},
    {"WP_ENDING_DARROC", &WP_ENDING_DARROC, 0},
    {"WP_ENDING_WALKOFF", &WP_ENDING_WALKOFF, 0},
    {"WP_LIZARD_OUTPOST", &WP_LIZARD_OUTPOST, 0},
    {"WP_TRAPPED_DUERGAR", &WP_TRAPPED_DUERGAR, 0},
    {"WP_TRAPPED_DUERGAR_REWARD", &WP_TRAPPED_DUERGAR_REWARD, 0},
    {"WP_TRAPPED_DUERGAR_LIZARDMAN_1", &WP_TRAPPED_DUERGAR_LIZARDMAN_1, 0},
    {"WP_TRAPPED_DUERGAR_LIZARDMAN_2", &WP_TRAPPED_DUERGAR_LIZARDMAN_2, 0},
    {"WP_TRAPPED_DUERGAR_LIZARDMAN_3", &WP_TRAPPED_DUERGAR_LIZARDMAN_3, 0},
    {"WP_TRAPPED_DUERGAR_LIZARDMAN_4", &WP_TRAPPED_DUERGAR_LIZARDMAN_4, 0},
    {"WP_TRAPPED_DUERGAR_LIZARDMAN_5", &WP_TRAPPED_DUERGAR_LIZARDMAN_5, 0},
    {"WP_TRAPPED_DUERGAR_1", &WP_TRAPPED_DUERGAR_1, 0},
    {"WP_TRAPPED_DUERGAR_2", &WP_TRAPPED_DUERGAR_2, 0},
    {"WP_TRAPPED_DUERGAR_3", &WP_TRAPPED_DUERGAR_3, 0},
    {"WP_TRAPPED_DUERGAR_4", &WP_TRAPPED_DUERGAR_4, 0},
    {"WP_TRAPPED_DUERGAR_5", &WP_TRAPPED_DUERGAR_5, 0},
    {"WP_DARROC_MONUMENT", &WP_DARROC_MONUMENT, 0},
    {"WP_DARROC_MONUMENT_FISH_%d", WP_DARROC_MONUMENT_FISH, 3},
    {"WP_TOWER_TRIGGER", &WP_TOWER_TRIGGER, 0},
    {"WP_TOWER_SORCERER_%d", WP_TOWER_SORCERER, 2},
    {"WP_TOWER_PTERADON_%d", WP_TOWER_PTERADON, 4},
    {"WP_TOWER_PTERADON_DEATH_1", &WP_TOWER_PTERADON_DEATH_1, 0},
    {"WP_TOWER_PTERADON_DEATH_2", &WP_TOWER_PTERADON_DEATH_2, 0},
    {"WP_CRAZY_WIZARD", &WP_CRAZY_WIZARD, 0},
    {"WP_CRAZY_WIZARD_REWARD_1", &WP_CRAZY_WIZARD_REWARD_1, 0},
    {"WP_CRAZY_WIZARD_REWARD_2", &WP_CRAZY_WIZARD_REWARD_2, 0},
    {"WP_CRAZY_WIZARD_REWARD_3", &WP_CRAZY_WIZARD_REWARD_3, 0},
    {"WP_CRAZY_WIZARD_REWARD_4", &WP_CRAZY_WIZARD_REWARD_4, 0},
    {"WP_PLACEOFANCIENTS_MAGE_LOOK", &WP_PLACEOFANCIENTS_MAGE_LOOK, 0},
    {"WP_CAVEIN_WEST_ZOMBIE_%d", WP_CAVEIN_WEST_ZOMBIE, 3},
    {"WP_DWARVEN_SHRINE", &WP_DWARVEN_SHRINE, 0},
    {"WP_DWARVEN_SHRINE_SKULK_LOOKAT", &WP_DWARVEN_SHRINE_SKULK_LOOKAT, 0},
    {"WP_DWARVEN_SHRINE_SKULK_%d", WP_DWARVEN_SHRINE_SKULK, 2},
    {"WP_PLACEOFANCIENTS_RUNE_SPAWN", &WP_PLACEOFANCIENTS_RUNE_SPAWN, 0},
    {"WP_FORGOTTEN_SPIRITS_1", &WP_FORGOTTEN_SPIRITS_1, 0},
    {"WP_PILLAR_TRAP_TARGET", &WP_PILLAR_TRAP_TARGET, 0},
    {"WP_GRAVEYARD_PATROL_1", &WP_GRAVEYARD_PATROL_1, 0},
    {"WP_GRAVEYARD_PATROL_2", &WP_GRAVEYARD_PATROL_2, 0},
    {"WP_GRAVEYARD_WARPARTY", &WP_GRAVEYARD_WARPARTY, 0},
    {"WP_GRAVEYARD_WARPARTY_TARGET", &WP_GRAVEYARD_WARPARTY_TARGET, 0},
    {"WP_CHAMELEON_WARPARTY", &WP_CHAMELEON_WARPARTY, 0},
    {"WP_CHAMELEON_WARPARTY_TARGET", &WP_CHAMELEON_WARPARTY_TARGET, 0},
    {"Fearie_Ring_Sound_1", &Fearie_Ring_Sound_1, 0},
    {"Fearie_Ring_Sound_2", &Fearie_Ring_Sound_2, 0},
    {"Hydra_Distant_Sound_Front", &Hydra_Distant_Sound_Front, 0},
    {"Hydra_Distant_Sound", &Hydra_Distant_Sound, 0},
    {"Hydra_Sound_Trigger", &Hydra_Sound_Trigger, 0},
    {"WP_SPY_SKULK_1_SPAWN", &WP_SPY_SKULK_1_SPAWN, 0},
    {"WP_SPY_SKULK_2_SPAWN", &WP_SPY_SKULK_2_SPAWN, 0},
    {"WP_SPY_SKULK_1_LOOKAT", &WP_SPY_SKULK_1_LOOKAT, 0},
    {"WP_SPY_SKULK_2_LOOKAT", &WP_SPY_SKULK_2_LOOKAT, 0},
    {"WP_SPY_SKULK_1_RETREAT", &WP_SPY_SKULK_1_RETREAT, 0},
    {"WP_SPY_SKULK_2_RETREAT", &WP_SPY_SKULK_2_RETREAT, 0},
    {"WP_SPY_ALERT_EAST", &WP_SPY_ALERT_EAST, 0},
    {"WP_SPY_ALERT_WEST", &WP_SPY_ALERT_WEST, 0},
    {"WP_CINE_INTRO_LIZARD_SKELETON", &WP_CINE_INTRO_LIZARD_SKELETON, 0},
    {"WP_CINE_INTRO_RANGER_1_TARGET_2", &WP_CINE_INTRO_RANGER_1_TARGET_2, 0},
    {"WP_CITADEL_WOWEN_RETREAT", &WP_CITADEL_WOWEN_RETREAT, 0},
    {"WP_SILVERBLADE_SPAWN", &WP_SILVERBLADE_SPAWN, 0},
    {"WP_TRAPPED_DUERGAR_1", &WP_TRAPPED_DUERGAR_1, 0},
};

// Looks up an object's ID by its map name.
unsigned int Object(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetObjectID(Name(name));
}

// Looks up a trap's ID by its map name.
unsigned int Trap(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetTrapID(Name(name));
}

// The objects of a "%d" name, 1 to count, into ids.
void Objects(BattleScriptInterface* bsi, const char* format, unsigned int* ids, unsigned int count)
{
    // ids needs count slots. For example, GRAVEYARD_CORRUPTED_MIST_%d with 4 fills ids[0] to
    // ids[3] from the _1 to _4 objects.
    for (unsigned int i = 0; i < count; ++i)
        ids[i] = bsi->GetObjectID(L_String(format, i + 1));
}

// Creates six player-7 guards: two of type 230, two of 224 and two of 222. Each one stands guard
// at level 4 facing the land-bridge trigger, and the kill counter restarts at 0.
void CreateLandbridgeGuards(BattleScriptInterface* bsi)
{
    bsi->UnitCreate(230, 7, g_LandbridgeTurtles[0], WP_LANDBRIDGE_TURTLE_1, false, true);
    bsi->UnitCreate(230, 7, g_LandbridgeTurtles[1], WP_LANDBRIDGE_TURTLE_2, false, true);
    bsi->UnitCreate(224, 7, g_LandbridgeLizardmen[0], WP_LANDBRIDGE_LIZARDMAN_1, false, true);
    bsi->UnitCreate(224, 7, g_LandbridgeLizardmen[1], WP_LANDBRIDGE_LIZARDMAN_2, false, true);
    bsi->UnitCreate(222, 7, g_LandbridgeArchers[0], WP_LANDBRIDGE_ARCHER_1, false, true);
    bsi->UnitCreate(222, 7, g_LandbridgeArchers[1], WP_LANDBRIDGE_ARCHER_2, false, true);
    // The six IDs are copied after all creates have run, so each loop below acts on the new units.
    const unsigned int guards[] = {g_LandbridgeTurtles[0],   g_LandbridgeTurtles[1], g_LandbridgeLizardmen[0],
                                   g_LandbridgeLizardmen[1], g_LandbridgeArchers[0], g_LandbridgeArchers[1]};
    for (unsigned int guard : guards)
        bsi->UnitStandGuard(guard, false, false);
    for (unsigned int guard : guards)
        bsi->UnitSetLevel(guard, 4);
    for (unsigned int guard : guards)
        bsi->UnitFaceWaypoint(guard, WP_LANDBRIDGE_TRIGGER, false, false);
    g_LandbridgeKills = 0;
}

// LookupObjects calls this twice, once after the rats are created and again in the shrine section.
void RatsFaceFeeding(BattleScriptInterface* bsi)
{
    for (unsigned int rat : g_BloodQueenRats)
        bsi->UnitFaceWaypoint(rat, WP_BLOODQUEEN_RAT_FEEDING, false, false);
}

// Trapped duergar. It resets the quest counters, links both duergar staircases to NONE_ID and
// creates six registered guards. It also creates four player-5 duergar with difficulty overrides
// and drops, and fetches the brambles and treasure with destruction registered. LookupObjects must
// fetch the staircases first.
void CreateTrappedDuergar(BattleScriptInterface* bsi)
{
    g_DuergarGuardKills = 0;
    g_DuergarFreed = false;
    // Each staircase is connected to NONE_ID, not to the other staircase.
    bsi->ObjectConnectJumpLinks(g_DuergarStairsAbove, NONE_ID);
    bsi->ObjectConnectJumpLinks(g_DuergarStairsBelow, NONE_ID);
    g_DuergarTreasureLeft = TREASURE_COUNT;
    // Each row gives a unit type, a spawn waypoint and the global slot that receives the ID. The
    // rows fill two A slots and four B slots, and three rows share the LIZARDMAN_2 waypoint.
    const struct {
        unsigned int type;
        unsigned int waypoint;
        unsigned int* guard;
    } guards[] = {
        {224, WP_TRAPPED_DUERGAR_LIZARDMAN_1, &g_DuergarGuardsA[0]},
        {239, WP_TRAPPED_DUERGAR_LIZARDMAN_3, &g_DuergarGuardsB[0]},
        {239, WP_TRAPPED_DUERGAR_LIZARDMAN_4, &g_DuergarGuardsB[1]},
        {224, WP_TRAPPED_DUERGAR_LIZARDMAN_2, &g_DuergarGuardsA[1]},
        {239, WP_TRAPPED_DUERGAR_LIZARDMAN_2, &g_DuergarGuardsB[2]},
        {239, WP_TRAPPED_DUERGAR_LIZARDMAN_2, &g_DuergarGuardsB[3]},
    };
    // Each guard is created for player 7 at its row's waypoint, and its death is registered right
    // away.
    for (const auto& g : guards) {
        bsi->UnitCreate(g.type, 7, *g.guard, g.waypoint, false, true);
        bsi->RegisterUnitKilled(*g.guard);
    }
    const unsigned int places[] = {WP_TRAPPED_DUERGAR_1, WP_TRAPPED_DUERGAR_2, WP_TRAPPED_DUERGAR_3,
                                   WP_TRAPPED_DUERGAR_4};
    // Index 0 gets type 168 and the override trio 522, 521, 523. Indexes 1 to 3 get type 33 and
    // 362, 363, 364. places holds exactly four waypoints, one for each index.
    for (unsigned int i = 0; i < 4; ++i) {
        bsi->UnitCreate(i == 0 ? 168 : 33, 5, g_TrappedDuergar[i], places[i], false, true);
        bsi->UnitSetGoldValue(g_TrappedDuergar[i], 0.0f);
        if (i == 0)
            SetOverrideByDifficulty(bsi, g_Difficulty, g_TrappedDuergar[i], 522, 521, 523);
        else
            SetOverrideByDifficulty(bsi, g_Difficulty, g_TrappedDuergar[i], 362, 363, 364);
        // Every duergar gets the same object drop, 16, after its override.
        bsi->UnitSetObjectDrop(g_TrappedDuergar[i], 16);
    }

    // BRAMBLE_COUNT objects are fetched from _1 upward. They cannot be attacked or destroyed by
    // damage, yet their destruction is still registered.
    Objects(bsi, "TRAPPED_DUERGAR_BRAMBLES_%d", g_DuergarBrambles, BRAMBLE_COUNT);
    for (unsigned int bramble : g_DuergarBrambles) {
        bsi->ObjectSetInvincible(bramble, true);
        bsi->ObjectSetIsAttackable(bramble, false);
        bsi->RegisterObjectDestroyed(bramble);
    }
    g_DuergarBramblesBelow = Object(bsi, "TRAPPED_DUERGAR_BRAMBLES_BELOW_1");
    bsi->RegisterObjectDestroyed(g_DuergarBramblesBelow);
    // Slots 0 and 1 hold the armor and the scroll. Objects fills slots 2 to 5 from GOLD_1 to
    // GOLD_4 through a pointer offset by two.
    g_DuergarTreasure[0] = Object(bsi, "TRAPPED_DUERGAR_TREASURE_ARMOR");
    g_DuergarTreasure[1] = Object(bsi, "TRAPPED_DUERGAR_TREASURE_SCROLL");
    Objects(bsi, "TRAPPED_DUERGAR_TREASURE_GOLD_%d", &g_DuergarTreasure[2], 4);
    // The range-for registers destruction for every slot of g_DuergarTreasure.
    for (unsigned int treasure : g_DuergarTreasure)
        bsi->RegisterObjectDestroyed(treasure);
}

// Disables spawns and adds techniques by difficulty. Easy disables three spawn names, normal
// disables two and hard disables none.
void DifficultySpawnsAndTechniques(BattleScriptInterface* bsi)
{
    if (g_Difficulty == DIFFICULTY_EASY)
        bsi->UnitSpawnEnable(Name("Chameleon_Underground_1_Normal"), false);
    if (g_Difficulty == DIFFICULTY_EASY || g_Difficulty == DIFFICULTY_NORMAL) {
        bsi->UnitSpawnEnable(Name("Chameleon_Overworld_2_Hard"), false);
        bsi->UnitSpawnEnable(Name("Citadel_Defenders_Easy"), false);
    }
    // Each row is one player's technique list for one difficulty. Player 1's lists have ten
    // entries, and player 2's have nine, except on hard where they have ten.
    static const unsigned int easy1[] = {200, 204, 186, 232, 224, 212, 228, 236, 216, 240};
    static const unsigned int easy2[] = {248, 256, 244, 276, 268, 260, 252, 500, 272};
    static const unsigned int normal1[] = {201, 205, 197, 233, 225, 213, 229, 237, 217, 241};
    static const unsigned int normal2[] = {249, 257, 245, 277, 269, 261, 253, 501, 273};
    static const unsigned int hard1[] = {202, 206, 198, 234, 226, 214, 230, 238, 218, 242};
    static const unsigned int hard2[] = {251, 259, 247, 279, 271, 263, 255, 503, 275, 267};
    struct List {
        const unsigned int* techniques;
        unsigned int count;
    };
    // Zero counts are the default, so any g_Difficulty value outside the three cases adds no
    // techniques.
    List player1 = {nullptr, 0}, player2 = {nullptr, 0};
    switch (g_Difficulty) {
    case DIFFICULTY_EASY:
        // These counts are written by hand and must match the array lengths: 10 and 9 for easy and
        // normal, 10 and 10 for hard.
        player1 = {easy1, 10};
        player2 = {easy2, 9};
        break;
    case DIFFICULTY_NORMAL:
        player1 = {normal1, 10};
        player2 = {normal2, 9};
        break;
    case DIFFICULTY_HARD:
        player1 = {hard1, 10};
        player2 = {hard2, 10};
        break;
    default:
        break;
    }
    // Player 1 gets its list first, then player 2, in array order.
    for (unsigned int i = 0; i < player1.count; ++i)
        bsi->PlayerAddTechnique(1, player1.techniques[i]);
    for (unsigned int i = 0; i < player2.count; ++i)
        bsi->PlayerAddTechnique(2, player2.techniques[i]);
}

} // namespace

// Fills every waypoint variable named in kWaypointLookups from the map. It must run before
// LookupObjects and the cinematics, which read those variables.
void LookupWaypoints(BattleScriptInterface* bsi)
{
    for (const WaypointLookup& w : kWaypointLookups) {
        // A single lookup uses the name as written, through Name.
        if (w.count == 0) {
            *w.ids = bsi->GetMapWaypointID(Name(w.name));
            continue;
        }
        // An array lookup formats the name with i+1 through L_String, so element 0 gets the _1
        // waypoint.
        for (unsigned int i = 0; i < w.count; ++i)
            w.ids[i] = bsi->GetMapWaypointID(L_String(w.name, i + 1));
    }
}

// Sets the map's starting state in numbered sections. It reads g_Difficulty through
// SetOverrideByDifficulty and DifficultySpawnsAndTechniques, and WP_ variables set by
// LookupWaypoints, so both must be set first. Within the function, each object used by a later
// step is fetched first: the staircases before CreateTrappedDuergar, and g_LizardGrid before the
// grid buildings are placed.
void LookupObjects(BattleScriptInterface* bsi)
{
    // 1, 2, 3: the grids; the player's own two building types off; the
    // silver-blade unit of player 1, not kept.
    g_CitadelGrid = Object(bsi, "GRID");
    g_NexusPlateOvergrown = Object(bsi, "A_NEXUS_PLATE_OVERGROWN");
    g_LizardGrid = Object(bsi, "LIZARD_GRID");
    // Building types 30 and 0 are disabled for the whole map.
    bsi->EnableBuildingType(30, false);
    bsi->EnableBuildingType(0, false);
    unsigned int silverblade = NONE_ID;
    bsi->UnitCreate(232, 1, silverblade, WP_SILVERBLADE_SPAWN, false, true);
    // The override is applied to the local ID right after the create.
    SetOverrideByDifficulty(bsi, g_Difficulty, silverblade, 153, 154, 155);

    // 4, 5: the invasion's counters; the land bridge.
    g_ChameleonParties = 0;
    // The wave state starts with g_WavesRunning at 1 and the wave number at 0.
    g_WavesRunning = 1;
    g_WaveNumber = 0;
    g_WallsRepaired = 0;
    g_ReservedWord3 = 0;
    g_DuergarQuestGiven = false;
    g_LandbridgeCleared = 0;
    CreateLandbridgeGuards(bsi);

    // 6: the golem's pile and its frogs.
    g_ZerthGolemPile = Object(bsi, "ZERTHGOLEM_PILE");
    // The pile is made unselectable through both override calls.
    bsi->ObjectSetOverrideObjectIsSelectable(g_ZerthGolemPile, false);
    bsi->ObjectSetOverrideObjectIsNotSelectable(g_ZerthGolemPile, true);
    const unsigned int frogPlaces[] = {WP_ZERTHGOLEM_FROG_1, WP_ZERTHGOLEM_FROG_2, WP_ZERTHGOLEM_FROG_3};
    // The three frogs are created for player 5 at their waypoints in the same order as the
    // g_GolemFrogs slots.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitCreate(242, 5, g_GolemFrogs[i], frogPlaces[i], false, true);
    // These flags start false and the arrival counter at 0. GolemWakeCinematic sets g_GolemWoken
    // to true.
    g_FrogsFled = false;
    g_GolemWoken = false;
    g_FrogArrivals = 0;

    // 7: the graveyard.
    g_GraveyardSkinkBuilding = Object(bsi, "GRAVEYARD_SKINK_BUILDING");
    g_GraveyardBuildingDown = false;
    // Two graveyard leaders must fall.
    g_GraveyardLeadersLeft = 2;
    g_GraveyardCleansed = false;
    // Four mists and three lights are fetched. Only the lights are turned off here, and
    // GraveyardCleansedCinematic turns them on.
    Objects(bsi, "GRAVEYARD_CORRUPTED_MIST_%d", g_GraveyardMists, 4);
    Objects(bsi, "GRAVEYARD_CLEANSED_LIGHT_%d", g_GraveyardLights, 3);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->EffectEnableEffect(g_GraveyardLights[i], false);

    // 8: the blood queen's chamber.
    const unsigned int ratPlaces[] = {WP_BLOODQUEEN_RAT_1, WP_BLOODQUEEN_RAT_2, WP_BLOODQUEEN_RAT_3};
    // Three player-5 rats are created in slot order.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitCreate(136, 5, g_BloodQueenRats[i], ratPlaces[i], false, true);
    RatsFaceFeeding(bsi);
    g_BloodQueenStatue = Object(bsi, "BLOODQUEEN_STATUE");
    g_BloodQueenLectern = Object(bsi, "BLOODQUEEN_LECTURN");
    Objects(bsi, "BLOODQUEEN_LAMP_%d", g_BloodQueenLamps, 4);
    // Runs once the four lamps are in g_BloodQueenLamps.
    SwapBloodQueenLamps(bsi, 0);

    // 9: the duergar staircases (the attempt to open them needs no handling).
    g_DuergarStairsAbove = Object(bsi, "OVERWORLD_STAIRCASE_DUERGAR");
    g_DuergarStairsBelow = Object(bsi, "UNDERWORLD_STAIRCASE_DUERGAR");
    // Attempts to open both staircases are registered with the same first argument, 3.
    bsi->RegisterObjectAttemptedToOpen(3, g_DuergarStairsAbove);
    bsi->RegisterObjectAttemptedToOpen(3, g_DuergarStairsBelow);

    // 10: the mages of the place of ancients; the middle one talks.
    const unsigned int magePlaces[] = {WP_PLACEOFANCIENTS_MAGE_1, WP_PLACEOFANCIENTS_MAGE_2,
                                       WP_PLACEOFANCIENTS_MAGE_3};
    // All three mages are created at a uniform scale of 1.15 and turned to the same look waypoint.
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitCreateWithScale(160, 5, g_AncientMages[i], magePlaces[i], L_Vector(1.15f, 1.15f, 1.15f), false,
                                 true);
        bsi->UnitFaceWaypoint(g_AncientMages[i], WP_PLACEOFANCIENTS_MAGE_LOOK, true, false);
    }
    g_MageTalkClosed = false;
    g_ShrineQuestGiven = false;
    g_ShrineGuardsDefeated = 0;
    // Only the middle mage, index 1, is registered for dialogue and marked as having a quest
    // available.
    bsi->RegisterDialogueWithNPC(g_AncientMages[1]);
    bsi->UnitSetNPCDialogueState(g_AncientMages[1], NPC_STATE_QUEST_AVAILABLE);

    // 11, 12: the shrine's pop object; the rats again; the traps.
    g_ShrinePop = Object(bsi, "POP_DWARVEN_SHRINE");
    RatsFaceFeeding(bsi);
    g_SpiesSeen = false;
    g_EyebeamTrap = Trap(bsi, "Statue - Eyebeams - Pair 12076");
    // The eyebeam trap is assigned to player 8.
    bsi->TrapSetPlayerID(g_EyebeamTrap, 8);
    g_PiranhaTrap = Trap(bsi, "Piranha 12070");
    // The piranha trap is made undetectable.
    bsi->TrapSetIsDetectable(g_PiranhaTrap, false);
    g_ShrineGuardKills = 0;
    g_ShrineGuardsDefeated = 0;

    // 13: the lizard outpost and the shrine's light and mists.
    g_LizardOutpost = Object(bsi, "BUILDING_LIZARDMEN_OUTPOST");
    g_OutpostDestroyed = false;
    g_ShrineSpiritFreed = false;
    g_ShrineLightBeam = Object(bsi, "Light Beam - TKZ - Long 0");
    Objects(bsi, "DWARVEN_SHRINE_MIST_%d", g_ShrineMists, 5);
    // Only the light beam is disabled; the five shrine mists are fetched but left as they are.
    bsi->EffectEnableEffect(g_ShrineLightBeam, false);

    // 14: the faerie rings.
    g_FaerieRingNwVinesDest = Object(bsi, "FAERIE_RING_NW_VINES_DEST");
    g_FaerieRingSwVines = Object(bsi, "FAERIE_RING_SW_VINES");
    bsi->RegisterObjectDestroyed(g_FaerieRingNwVinesDest);
    g_FaerieRingNw = Object(bsi, "FAERIE_RING_NW");
    // Both rings get the same start-up cross-fade and animation. FaerieRingActivateCinematic later
    // runs them with other values.
    bsi->ObjectStartCrossFade(g_FaerieRingNw, 10, 1.0f);
    bsi->ObjectPlayAnimation(g_FaerieRingNw, 30, NONE_ID, false);
    g_FaerieVinesTainted[0] = Object(bsi, "Faerie Ring Vines Tainted 0");
    g_FaerieRingSe = Object(bsi, "FAERIE_RING_SE");
    bsi->ObjectStartCrossFade(g_FaerieRingSe, 10, 1.0f);
    bsi->ObjectPlayAnimation(g_FaerieRingSe, 30, NONE_ID, false);
    g_FaerieVinesTainted[1] = Object(bsi, "Faerie Ring Vines Tainted 1");

    // 15: the falling pillar and the first trial's pillars.
    g_FallingPillar = Object(bsi, "FALLING_PILLAR");
    g_BogToadsSpawned = 0;
    g_CitadelAmbushArmed = 0;
    g_Trial2Kills = 0;
    g_FallingPillarTrap = Trap(bsi, "Falling Pillar 4111");
    // The slot order is north 1, north 2, south 1, south 2.
    g_Trial1Pillars[0] = Object(bsi, "TEST1_PILLAR_1_N");
    g_Trial1Pillars[1] = Object(bsi, "TEST1_PILLAR_2_N");
    g_Trial1Pillars[2] = Object(bsi, "TEST1_PILLAR_1_S");
    g_Trial1Pillars[3] = Object(bsi, "TEST1_PILLAR_2_S");

    // 16, 17: the trapped duergar, their guards, brambles and treasure.
    CreateTrappedDuergar(bsi);

    // 18, 19: the tower's stones, the gates and doors.
    g_PillarPieceDest = Object(bsi, "PILLAR_PIECE_DEST_1");
    g_Monument = Object(bsi, "DARROC_MONUMENT");
    g_TowerPterodonKills = 0;
    g_WizardQuestGiven = false;
    // Six braziers and two stone pieces are fetched, from _1 upward.
    Objects(bsi, "TEST2_BRAZIER_%d", g_Trial2Braziers, 6);
    Objects(bsi, "PTERADON_STONE_PIECES_%d", g_PterodonStonePieces, 2);
    g_TowerSpellCast = false;
    g_PillarLever = Object(bsi, "LEVER_FALLING_PILLAR");
    g_SealGate = Object(bsi, "SEAL_GATE");
    g_ShrineVaultDoor = Object(bsi, "DWARVEN_SHRINE_VAULT_DOOR");
    g_TaintedWaterfall = Object(bsi, "WATERFALL_TAINTED");
    // The waterfall gets the same start-up cross-fade as the rings. GraveyardCleansedCinematic
    // runs it again with 2000 and 0.0f.
    bsi->ObjectStartCrossFade(g_TaintedWaterfall, 10, 1.0f);
    g_CitadelBrambles = Object(bsi, "CITADEL_BRAMBLES");
    g_Trial3Gate = Object(bsi, "TEST3_GATE");
    g_Trial1ArcherKills = 0;

    // 20, 21: the sun patch, the hydra, the brambles and vines.
    g_Trial2SunPatch = Object(bsi, "Light - Sun Patch - Pulse Slow 5m 1");
    // The sun patch effect starts off.
    bsi->EffectEnableEffect(g_Trial2SunPatch, false);
    g_Hydra = Object(bsi, "Hydra 0");
    // The hydra receives its difficulty override as soon as it is found.
    SetOverrideByDifficulty(bsi, g_Difficulty, g_Hydra, 140, 141, 142);
    g_TaintedBrambles[0] = Object(bsi, "TAINTED_BRAMBLE_01");
    g_TaintedBrambles[1] = Object(bsi, "TAINTED_BRAMBLE_02");
    // MARSH_VINE_COUNT vine objects are fetched from 1 upward.
    Objects(bsi, "Faerie Ring - Vines Marsh %d", g_MarshVines, MARSH_VINE_COUNT);
    // The loop binds by reference, so every reward flag is actually cleared.
    for (bool& given : g_WizardRewardGiven)
        given = false;

    // 22, 23, 24: roadblock 6 open; the shrapnel traps; the lizard grid's
    // buildings; roadblock 1 closed once more.
    bsi->SetRoadblockPassability(6, true);
    g_WavesLaunched = 0;
    g_ShrapnelTrapObjects[0] = Object(bsi, "SHRAPNEL_TRAP_1");
    g_ShrapnelTrapObjects[1] = Object(bsi, "SHRAPNEL_TRAP_2");
    g_ShrapnelTraps[0] = Trap(bsi, "Exploding Shrapnel 4075");
    g_ShrapnelTraps[1] = Trap(bsi, "Exploding Shrapnel 4083");
    // Eight grid locations, two for each of four building types, are placed on g_LizardGrid, which
    // was found in section 1.
    const struct {
        const char* location;
        unsigned int type;
    } lizardBuildings[] = {{"J_Grid_Location_01", 32}, {"J_Grid_Location_02", 32}, {"J_Grid_Location_05", 49},
                           {"J_Grid_Location_06", 49}, {"J_Grid_Location_09", 43}, {"J_Grid_Location_10", 43},
                           {"J_Grid_Location_13", 39}, {"J_Grid_Location_14", 39}};
    for (const auto& building : lizardBuildings)
        bsi->PlaceTownGridBuilding(g_LizardGrid, Name(building.location), building.type);
    // Roadblock 1 starts closed, and BrambleRoadCinematic opens it.
    bsi->SetRoadblockPassability(1, false);
    g_WallsBonusChecked = false;
    // The wave phase starts in its rest state.
    g_WaveRestPhase = true;

    // 25: the blood queen's gold.
    const char* const gold[] = {"BLOODQUEEN_GOLD_CHEST_1", "BLOODQUEEN_GOLD_CHEST_2", "BLOODQUEEN_GOLD_PILE_1",
                                "BLOODQUEEN_GOLD_PILE_2",  "BLOODQUEEN_GOLD_PILE_3",  "BLOODQUEEN_GOLD_PILE_4"};
    // Six gold objects are fetched by name, each with destruction registered, and then the gold
    // counters are reset.
    for (unsigned int i = 0; i < 6; ++i) {
        g_BloodQueenGold[i] = Object(bsi, gold[i]);
        bsi->RegisterObjectDestroyed(g_BloodQueenGold[i]);
    }
    g_GoldTaken = 0;
    g_AllGoldTaken = false;
    g_SpikeTrapSprung = false;

    // 26: the spike traps; four slots hold 0 and are armed all the same.
    g_SpikeTraps[2] = Trap(bsi, "Spike 12222");
    g_SpikeTraps[3] = Trap(bsi, "Spike 12227");
    g_SpikeTraps[4] = Trap(bsi, "Spike 12242");
    g_SpikeTraps[6] = Trap(bsi, "Spike 12252");
    g_SpikeTraps[8] = Trap(bsi, "Spike 12262");
    g_SpikeTraps[9] = Trap(bsi, "Spike 12217");
    // Every slot of g_SpikeTraps is registered for activation, including those this function never
    // assigned.
    for (unsigned int trap : g_SpikeTraps)
        bsi->RegisterTrapActivation(trap);

    // 27, 28.
    DifficultySpawnsAndTechniques(bsi);
    g_VaultHintGiven = false;
    g_WizardDone = false;
    g_BramblesOpened = false;
    // Both ziggurat staircases are fetched last, with nothing registered on them here.
    g_ZigguratStairsAbove = Object(bsi, "OVERWORLD_STAIRCASE_ZIGGURAT");
    g_ZigguratStairsBelow = Object(bsi, "UNDERWORLD_ZIGGURAT_STAIRCASE");
}
