// Vanguard_Op_1: finding the map's named things, creating the mission's
// units, and arming the standing triggers when play starts.
#include "State.h"

namespace {

// Pairs a map waypoint name with the address of the global that holds its ID. LookupWaypoints
// writes through id.
struct WaypointName {
    const char* name;
    unsigned int* id;
};

// One override set per difficulty; another difficulty value applies none.
void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                          unsigned int hard)
{
    // The three arguments are override sets chosen by g_Difficulty. For example, g_Cube with (343,
    // 16, 344) gets set 16 on normal and 344 on hard.
    if (g_Difficulty == DIFFICULTY_EASY)
        bsi->UnitSetOverrideParameters(unit, easy);
    else if (g_Difficulty == DIFFICULTY_NORMAL)
        bsi->UnitSetOverrideParameters(unit, normal);
    else if (g_Difficulty == DIFFICULTY_HARD)
        bsi->UnitSetOverrideParameters(unit, hard);
}

// The name is passed through Name and the ID is returned unchecked. Callers store it straight into
// globals.
unsigned int LookupObject(BattleScriptInterface* bsi, const char* name)
{
    return bsi->GetObjectID(Name(name));
}

// Creates the unit with the same two trailing flags (false, true) that CreateWolf in
// FrostGiant.cpp uses.
void CreateUnit(BattleScriptInterface* bsi, unsigned int type, unsigned int player, unsigned int& unit,
                unsigned int waypoint)
{
    bsi->UnitCreate(type, player, unit, waypoint, false, true);
}

// Spawn groups and the spawn-point override set of each difficulty.
void ApplySpawnSettings(BattleScriptInterface* bsi)
{
    // "Spawn Point 47525" appears three times among the 16 entries. That point gets the same set
    // applied three times, and 14 distinct points are touched.
    static const char* const spawnList[] = {
        "Spawn Point 42595", "Spawn Point 42596", "Spawn Point 42597", "Spawn Point 42604",
        "Spawn Point 42605", "Spawn Point 47525", "Spawn Point 42615", "Spawn Point 42616",
        "Spawn Point 47142", "Spawn Point 47143", "Spawn Point 47144", "Spawn Point 47149",
        "Spawn Point 47150", "Spawn Point 47151", "Spawn Point 47525", "Spawn Point 47525",
    };
    // Easy disables six spawn groups and normal disables four. Hard disables only
    // "Bugbear_Hard_1", and every other group stays enabled.
    static const char* const offOnEasy[] = {"Bugbears_Medium_Guards", "Bugbears_Medium_SE", "Bugbear_Hard_1",
                                            "Bugbear_Hard_2",         "Ettin_Hard_1",       "Ettin_Hard_2"};
    static const char* const offOnNormal[] = {"Bugbear_Hard_1", "Bugbear_Hard_2", "Ettin_Hard_1", "Ettin_Hard_2"};

    unsigned int set = 0;
    if (g_Difficulty == DIFFICULTY_EASY) {
        for (const char* group : offOnEasy)
            bsi->UnitSpawnEnable(Name(group), false);
        set = 22;
    } else if (g_Difficulty == DIFFICULTY_NORMAL) {
        for (const char* group : offOnNormal)
            bsi->UnitSpawnEnable(Name(group), false);
        set = 296;
    } else if (g_Difficulty == DIFFICULTY_HARD) {
        // "Bugbear_Hard_1" comes back with the messenger's news.
        bsi->UnitSpawnEnable(Name("Bugbear_Hard_1"), false);
        set = 297;
    } else {
        // An unknown difficulty leaves every group enabled and overrides no spawn point.
        return;
    }
    for (const char* point : spawnList)
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(point), set);
}

} // namespace

// Fills every WP_ global from the map by name. LookupObjects and RegisterTriggers pass these
// globals on, so this must run before them.
void LookupWaypoints(BattleScriptInterface* bsi)
{
    // In the map's order; a few names are looked up twice.
    static const WaypointName names[] = {
        {"WP_BARRICADE", &WP_BARRICADE},
        {"WP_BARRICADE_GUARD_1", &WP_BARRICADE_GUARD_1},
        {"WP_BARRICADE_GUARD_2", &WP_BARRICADE_GUARD_2},
        {"WP_BOSS_TRIGGER", &WP_BOSS_TRIGGER},
        {"WP_ETTIN_1", &WP_ETTIN_1},
        {"WP_ETTIN_2", &WP_ETTIN_2},
        {"WP_ETTIN_3", &WP_ETTIN_3},
        {"WP_ETTIN_4", &WP_ETTIN_4},
        {"WP_FAERIE_RING_1", &WP_FAERIE_RING_1},
        {"WP_FAERIE_RING_2", &WP_FAERIE_RING_2},
        {"WP_FROST_GIANT_SPAWN_1", &WP_FROST_GIANT_SPAWN_1},
        {"WP_MAYOR", &WP_MAYOR},
        {"WP_POTION_MERCHANT", &WP_POTION_MERCHANT},
        {"WP_RANGERS", &WP_RANGERS},
        {"WP_SETUP_ETTINS", &WP_SETUP_ETTINS},
        {"WP_SPIRIT", &WP_SPIRIT},
        {"WP_TRIGGER_ETTINS", &WP_TRIGGER_ETTINS},
        {"WP_UNDERWORLD_ENTRANCE", &WP_UNDERWORLD_ENTRANCE},
        {"WP_UNDERWORLD_EXIT", &WP_UNDERWORLD_EXIT},
        {"WP_UNDERWORLD_GUARD_1", &WP_UNDERWORLD_GUARD_1},
        {"WP_UNDERWORLD_GUARD_2", &WP_UNDERWORLD_GUARD_2},
        {"WP_VILLAGE", &WP_VILLAGE},
        {"WP_WIZ_GO_1", &WP_WIZ_GO_1},
        {"WP_WIZ_GO_2", &WP_WIZ_GO_2},
        {"WP_WIZ_GO_3", &WP_WIZ_GO_3},
        {"WP_WIZ_GO_4", &WP_WIZ_GO_4},
        {"WP_WIZ_GO_5", &WP_WIZ_GO_5},
        {"WP_WIZ_SPAWN_2", &WP_WIZ_SPAWN_2},
        {"WP_WIZ_SPAWN_3", &WP_WIZ_SPAWN_3},
        {"WP_WOLVES_GO", &WP_WOLVES_GO},
        {"WP_WOLVES_SPAWN_1", &WP_WOLVES_SPAWN_1},
        {"WP_WOLVES_SPAWN_2", &WP_WOLVES_SPAWN_2},
        {"WP_ETTIN_SPAWN", &WP_ETTIN_SPAWN},
        {"WP_ETTIN_GO_1", &WP_ETTIN_GO_1},
        {"WP_ETTIN_GO_2", &WP_ETTIN_GO_2},
        {"WP_PIXIES", &WP_PIXIES},
        {"WP_GUARD_1_MOVE", &WP_GUARD_1_MOVE},
        {"WP_GUARD_2_MOVE", &WP_GUARD_2_MOVE},
        {"WP_FROST_GIANT", &WP_FROST_GIANT},
        {"GIANT_GO", &GIANT_GO},
        {"WP_SPIRIT_WALK_1", &WP_SPIRIT_WALK_1},
        {"WP_SPIRIT_WALK_2", &WP_SPIRIT_WALK_2},
        {"WP_SPIRIT_WALK_3", &WP_SPIRIT_WALK_3},
        {"WP_SPIRIT_WALK_4", &WP_SPIRIT_WALK_4},
        {"WP_SPIRIT_WALK_5", &WP_SPIRIT_WALK_5},
        {"WP_SPIRIT_WALK_6", &WP_SPIRIT_WALK_6},
        {"WP_SPIRIT_WALK_7", &WP_SPIRIT_WALK_7},
        {"WP_SPIRIT_WALK_8", &WP_SPIRIT_WALK_8},
        {"WP_SPIRIT_WALK_9", &WP_SPIRIT_WALK_9},
        {"WP_BUGBEARS_1", &WP_BUGBEARS_1},
        {"WP_GAME_CAMERA", &WP_GAME_CAMERA},
        {"WP_ETTIN_1_GO", &WP_ETTIN_1_GO},
        {"WP_ETTIN_2_GO", &WP_ETTIN_2_GO},
        {"WP_ETTIN_3_GO", &WP_ETTIN_3_GO},
        {"WP_ETTIN_4_GO", &WP_ETTIN_4_GO},
        {"WP_MUSIC_FADE_BARRICADE", &WP_MUSIC_FADE_BARRICADE},
        {"WP_MUSIC_FADE_FROST_GIANT", &WP_MUSIC_FADE_FROST_GIANT},
        {"WP_OPEN_CIN_SKYSHIP_1_GO", &WP_OPEN_CIN_SKYSHIP_1_GO},
        {"WP_BEHIND_BARRICADE_ETTIN", &WP_BEHIND_BARRICADE_ETTIN},
        {"WP_BARRICADE_ETTIN_ATTACK", &WP_BARRICADE_ETTIN_ATTACK},
        {"WP_VILLAGE_PATROL_1", &WP_VILLAGE_PATROL_1},
        {"WP_VILLAGE_PATROL_2", &WP_VILLAGE_PATROL_2},
        {"WP_VILLAGE_PATROL_3", &WP_VILLAGE_PATROL_3},
        {"WP_ETTIN_GO_1", &WP_ETTIN_GO_1},
        {"WP_ETTIN_GO_2", &WP_ETTIN_GO_2},
        {"WP_ETTIN_GO_3", &WP_ETTIN_GO_3},
        {"WP_CRATE_BUGBEAR_1", &WP_CRATE_BUGBEAR_1},
        {"WP_CRATE_BUGBEAR_2", &WP_CRATE_BUGBEAR_2},
        {"WP_BUGBEAR_CAMP", &WP_BUGBEAR_CAMP},
        {"WP_BUGBEARS_GO", &WP_BUGBEARS_GO},
        {"WP_RAT_1", &WP_RAT_1},
        {"WP_RAT_2", &WP_RAT_2},
        {"WP_RAT_3", &WP_RAT_3},
        {"WP_RAT_4", &WP_RAT_4},
        {"WP_WOLF1_RETREAT", &WP_WOLF1_RETREAT},
        {"WP_WOLF2_RETREAT", &WP_WOLF2_RETREAT},
        {"WP_GIANT_RETREAT", &WP_GIANT_RETREAT},
        {"WP_OPEN_CIN_KAEL_GO", &WP_OPEN_CIN_KAEL_GO},
        {"WP_BARBARIAN_STOP_BEFORE_VILLAGE", &WP_BARBARIAN_STOP_BEFORE_VILLAGE},
        {"WP_BARB_1", &WP_BARB_1},
        {"WP_BARB_2", &WP_BARB_2},
        {"WP_BARB_3", &WP_BARB_3},
        {"WP_CHAMPION", &WP_CHAMPION},
        {"WP_VILLAGE_2", &WP_VILLAGE_2},
        {"WP_BUGBEAR_BUILDING_SPAWN", &WP_BUGBEAR_BUILDING_SPAWN},
        {"WP_FAERIE_TRIGGER_1", &WP_FAERIE_TRIGGER_1},
        {"WP_FAERIE_TRIGGER_2", &WP_FAERIE_TRIGGER_2},
        {"WP_FAERIE_A_PATROL_1", &WP_FAERIE_A_PATROL_1},
        {"WP_FAERIE_A_PATROL_2", &WP_FAERIE_A_PATROL_2},
        {"WP_FAERIE_A_PATROL_3", &WP_FAERIE_A_PATROL_3},
        {"WP_FAERIE_A_PATROL_4", &WP_FAERIE_A_PATROL_4},
        {"WP_FAERIE_A_PATROL_5", &WP_FAERIE_A_PATROL_5},
        {"WP_FAERIE_A_PATROL_6", &WP_FAERIE_A_PATROL_6},
        {"WP_FAERIE_B_PATROL_1", &WP_FAERIE_B_PATROL_1},
        {"WP_FAERIE_B_PATROL_2", &WP_FAERIE_B_PATROL_2},
        {"WP_FAERIE_B_PATROL_3", &WP_FAERIE_B_PATROL_3},
        {"WP_FAERIE_B_PATROL_4", &WP_FAERIE_B_PATROL_4},
        {"WP_GUARDS_FACE", &WP_GUARDS_FACE},
        {"WP_ETTIN_TREE_1", &WP_ETTIN_TREE_1},
        {"WP_ETTIN_TREE_2", &WP_ETTIN_TREE_2},
        {"WP_ETTIN_TREE_3", &WP_ETTIN_TREE_3},
        {"WP_ETTIN_TREE_4", &WP_ETTIN_TREE_4},
        {"WP_ETTIN_TREE_5", &WP_ETTIN_TREE_5},
        {"WP_ETTIN_TREE_6", &WP_ETTIN_TREE_6},
        {"WP_ETTIN_TREE_7", &WP_ETTIN_TREE_7},
        {"WP_ETTIN_TREE_8", &WP_ETTIN_TREE_8},
        {"WP_ETTIN_TREE_9", &WP_ETTIN_TREE_9},
        {"WP_BRAMBLES", &WP_BRAMBLES},
        {"WP_WOLVES_SPAWN_1", &WP_WOLVES_SPAWN_1},
        {"WP_WOLVES_SPAWN_2", &WP_WOLVES_SPAWN_2},
        {"WP_OPEN_CIN_FOG", &WP_OPEN_CIN_FOG},
        {"WP_AIR_SHIP", &WP_AIR_SHIP},
        {"Skyship_Land", &Skyship_Land},
        {"SKYSHIP_MOVE_END", &SKYSHIP_MOVE_END},
        {"WP_END_CIN_ALLIANCE_2", &WP_END_CIN_ALLIANCE_2},
        {"WP_END_CIN_ALLIANCE_1", &WP_END_CIN_ALLIANCE_1},
        {"WP_END_CIN_BASTION", &WP_END_CIN_BASTION},
        {"WOLF_LOOK_1", &WOLF_LOOK_1},
        {"WP_END_CIN_ALLIANCE_4", &WP_END_CIN_ALLIANCE_4},
        {"WP_GIANT_MOVE_TO_THROW", &WP_GIANT_MOVE_TO_THROW},
        {"WP_UNITS_MOVE_FROST", &WP_UNITS_MOVE_FROST},
        {"DEAD_FROST_GIANT_SPAWN", &DEAD_FROST_GIANT_SPAWN},
        {"ALLIES_MOVE_TO", &ALLIES_MOVE_TO},
        {"WOLF_SNIFF_1", &WOLF_SNIFF_1},
        {"WOLF_SNIFF_2", &WOLF_SNIFF_2},
        {"DEAD_FG_LOOK_AT", &DEAD_FG_LOOK_AT},
        {"WOLF_RUN_1", &WOLF_RUN_1},
        {"WOLF_RUN_2", &WOLF_RUN_2},
        {"WOLF_CREATE_END_CIN_1", &WOLF_CREATE_END_CIN_1},
        {"WOLF_CREATE_END_CIN_2", &WOLF_CREATE_END_CIN_2},
        {"WP_WOLVES_FACE", &WP_WOLVES_FACE},
        {"WOLF_RUN_1_LEFT", &WOLF_RUN_1_LEFT},
        {"WP_END_CINE_RANGER_SPAWN", &WP_END_CINE_RANGER_SPAWN},
        {"WP_END_CINE_MARRYN_SPAWN", &WP_END_CINE_MARRYN_SPAWN},
        {"WP_END_CINE_SEER_SPAWN", &WP_END_CINE_SEER_SPAWN},
        {"WP_END_CINE_KAEL_SPAWN", &WP_END_CINE_KAEL_SPAWN},
        {"WP_END_CINE_BASTION_SPAWN", &WP_END_CINE_BASTION_SPAWN},
        {"WP_END_CINE_AVALANCHE", &WP_END_CINE_AVALANCHE},
        {"WP_END_CINE_SEER_TARGET_1", &WP_END_CINE_SEER_TARGET_1},
        {"WP_END_CIN_MARRYN", &WP_END_CIN_MARRYN},
        {"WP_END_CIN_KAEL", &WP_END_CIN_KAEL},
        {"WP_END_CIN_BASTION", &WP_END_CIN_BASTION},
        {"WP_END_CIN_GO", &WP_END_CIN_GO},
        {"WP_CUBE_CAMERA", &WP_CUBE_CAMERA},
        {"WP_BUGBEAR_LOOK", &WP_BUGBEAR_LOOK},
        {"WP_BARBARIAN_RUN_TO", &WP_BARBARIAN_RUN_TO},
        {"WP_MARKER_CAMP", &WP_MARKER_CAMP},
        {"WP_MARKER_UNDERWORLD", &WP_MARKER_UNDERWORLD},
        {"WP_ZERTHS_1", &WP_ZERTHS_1},
        {"WP_ZERTHS_2", &WP_ZERTHS_2},
        {"WP_ZERTHS_3", &WP_ZERTHS_3},
        {"WP_END_CINE_RANGER_SPAWN", &WP_END_CINE_RANGER_SPAWN},
        {"WP_RANGERS_FACE", &WP_RANGERS_FACE},
        {"WP_END_CINE_RANGER_TARGET", &WP_END_CINE_RANGER_TARGET},
        {"WP_BUGBEAR_6", &WP_BUGBEAR_6},
        {"WP_BARRICADE_GUARDS_FACE", &WP_BARRICADE_GUARDS_FACE},
        {"WP_ETTIN_1_GOB", &WP_ETTIN_1_GOB},
        {"WP_ETTIN_2_GOB", &WP_ETTIN_2_GOB},
        {"WP_ETTIN_3_GOB", &WP_ETTIN_3_GOB},
        {"WP_ETTIN_4_GOB", &WP_ETTIN_4_GOB},
        {"WP_BUGBEAR_CRATE_1", &WP_BUGBEAR_CRATE_1},
        {"WP_BUGBEAR_CRATE_2", &WP_BUGBEAR_CRATE_2},
        {"WP_INTRO_MARRYN_TARGET", &WP_INTRO_MARRYN_TARGET},
        {"WP_END_CIN_ALLIANCE_5", &WP_END_CIN_ALLIANCE_5},
        {"WP_END_CIN_BASTION_CAVE", &WP_END_CIN_BASTION_CAVE},
        {"WP_END_CIN_SEER", &WP_END_CIN_SEER},
        {"WP_ETTIN_STOP_1", &WP_ETTIN_STOP_1},
        {"WP_ETTIN_STOP_2", &WP_ETTIN_STOP_2},
        {"WP_ETTIN_STOP_3", &WP_ETTIN_STOP_3},
        {"WP_ETTIN_STOP_4", &WP_ETTIN_STOP_4},
    };
    // A name entered twice is looked up twice, and the global is written again with the second
    // result.
    for (const WaypointName& w : names)
        *w.id = bsi->GetMapWaypointID(Name(w.name));
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    // 18 actor IDs are loaded in turn, after speech and subtitles are enabled.
    static const unsigned int actors[] = {10, 20, 11, 19, 14, 82, 23, 24, 84, 95, 103, 83, 89, 78, 142, 15, 17, 80};
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : actors)
        bsi->DialogueLoadActor(actor);
}

// Finds or creates each mission object and resets the mission's flags and counters. The waypoint
// globals must already be filled. Later steps read earlier ones, for example RegisterTriggers uses
// g_Cube, g_HeartBody, g_Bramble1 and g_MerchantGiant.
void LookupObjects(BattleScriptInterface* bsi)
{
    // With gold drops off for the whole game, the calls that set a unit's gold value to 0 only
    // matter if drops are enabled again.
    bsi->UnitEnableGlobalGoldDrop(false);
    g_BugbearsCreated = 0;

    // Barricade guards.
    CreateUnit(bsi, 248, 2, g_BarricadeGuard1, WP_BARRICADE_GUARD_1);
    CreateUnit(bsi, 248, 2, g_BarricadeGuard2, WP_BARRICADE_GUARD_2);
    // The loop works on copies of the two IDs, which is enough because every call takes the ID by
    // value.
    for (unsigned int guard : {g_BarricadeGuard1, g_BarricadeGuard2}) {
        bsi->UnitStandGround(guard, false, false);
        bsi->UnitFaceWaypoint(guard, WP_BARRICADE_GUARDS_FACE, false, false);
    }

    // Underworld guards: talkable, and nothing may kill them.
    CreateUnit(bsi, 248, 2, g_UnderworldGuard1, WP_UNDERWORLD_GUARD_1);
    CreateUnit(bsi, 248, 2, g_UnderworldGuard2, WP_UNDERWORLD_GUARD_2);
    for (unsigned int guard : {g_UnderworldGuard1, g_UnderworldGuard2}) {
        bsi->UnitStandGround(guard, false, false);
        bsi->RegisterDialogueWithNPC(guard);
        bsi->UnitSetInvincible(guard, true);
    }

    // The mayor: invincible, and made so again whenever he drops below 30 %.
    CreateUnit(bsi, 144, 2, g_Mayor, WP_MAYOR);
    bsi->UnitSetCannotDieCritically(g_Mayor, false);
    bsi->RegisterUnitHealthBelowPercentage(g_Mayor, 30);
    bsi->UnitSetInvincible(g_Mayor, true);

    g_CampDefeated = false;
    g_BugbearKills = 0;
    g_MayorGreeted = false;
    g_VillageFreed = false;

    // Both clerics are invincible and open to dialogue, set up the same way as the underworld
    // guards.
    g_Cleric0 = LookupObject(bsi, "Cleric 0");
    bsi->UnitSetInvincible(g_Cleric0, true);
    bsi->RegisterDialogueWithNPC(g_Cleric0);
    g_Cleric1 = LookupObject(bsi, "Cleric 1");
    bsi->UnitSetInvincible(g_Cleric1, true);
    bsi->RegisterDialogueWithNPC(g_Cleric1);

    g_ReservedFlag_A = false;
    g_ReservedFlag_B = false;
    g_ReservedFlag_C = false;

    // The village grid, with the two buildings the player receives with it.
    g_TownGrid = LookupObject(bsi, "Nexus Grid 0");
    // The two grid spots are placed at creation time, before the player owns the village.
    bsi->PlaceTownGridBuilding(g_TownGrid, Name("J_Grid_Location_01"), 3);
    bsi->PlaceTownGridBuilding(g_TownGrid, Name("J_Grid_Location_04"), 3);

    g_ReservedFlag_I = false;
    g_ReservedFlag_J = false;
    g_VinesDecal1 = LookupObject(bsi, "VINES_DECAL");
    g_VinesDecal2 = LookupObject(bsi, "VINES_DECAL_2");

    // The faerie ring's sounds, stopped when the heart falls.
    g_FaerieSounds[0] = bsi->SoundPlaySoundAtWaypoint(636, WP_PIXIES, 0.5f, 0.0f, -1.0f, false);
    g_FaerieSounds[1] = bsi->SoundPlaySoundAtWaypoint(636, WP_FAERIE_RING_2, 0.5f, 0.0f, -1.0f, false);
    g_FaerieSounds[2] = bsi->SoundPlaySoundAtWaypoint(548, WP_PIXIES, 0.8f, 0.0f, -1.0f, false);
    g_FaerieSounds[3] = bsi->SoundPlaySoundAtWaypoint(548, WP_FAERIE_RING_2, 0.8f, 0.0f, -1.0f, false);

    g_FaerieRing0 = LookupObject(bsi, "Faerie Ring - Mushroom Ring 0");
    // This sound's handle is not stored, so unlike g_FaerieSounds it cannot be stopped by handle
    // later.
    bsi->SoundPlaySoundAtWaypoint(558, WP_PIXIES, 1.0f, 0.0f, -1.0f, false);
    bsi->ObjectStartCrossFade(g_FaerieRing0, 10, 1.0f);
    bsi->ObjectPlayAnimation(g_FaerieRing0, 30, -1, false);
    g_FaerieRing1 = LookupObject(bsi, "Faerie Ring - Mushroom Ring 1");
    bsi->ObjectStartCrossFade(g_FaerieRing1, 10, 1.0f);
    bsi->ObjectPlayAnimation(g_FaerieRing1, 30, -1, false);

    bsi->SetRoadblockPassability(0, false);
    bsi->SetRoadblockPassability(1, false);
    bsi->SetRoadblockPassability(6, false);

    // The underworld boss.
    g_Cube = LookupObject(bsi, "UNIT_CUBE");
    bsi->UnitSetObjectDrop(g_Cube, 36);
    OverrideByDifficulty(bsi, g_Cube, 343, 16, 344);

    g_HeartBody = LookupObject(bsi, "HEART_BODY");
    g_ReservedFlag_D = false;
    g_SecondWizardGreeted = false;
    g_EttinKills = 0;
    g_ReservedFlag_E = false;
    g_ReservedFlag_F = false;

    // The second wizard, waiting near "WP_WIZ_SPAWN_3".
    CreateUnit(bsi, 40, 2, g_SecondWizard, WP_WIZ_SPAWN_3);
    bsi->UnitSetCanAttack(g_SecondWizard, false);
    // The dialogue streams are built before the NPC state is set and before dialogue is
    // registered, so that the first talk already has them.
    BuildSecondWizardStreams(bsi);
    bsi->UnitSetNPCDialogueState(g_SecondWizard, NPC_DIALOGUE_STATE_NONE);
    bsi->RegisterDialogueWithNPC(g_SecondWizard);

    // The rangers; the first lies wounded, the third tends him.
    g_Rangers[0] = LookupObject(bsi, "Ranger 1");
    bsi->UnitSetInvincible(g_Rangers[0], true);
    g_Rangers[1] = LookupObject(bsi, "Ranger 2");
    bsi->UnitSetInvincible(g_Rangers[1], true);
    g_Rangers[2] = LookupObject(bsi, "Ranger 3");
    bsi->UnitSetInvincible(g_Rangers[2], true);
    // g_WoundedRanger is an alias for g_Rangers[0], not a separate lookup. Any change to one slot
    // must keep the other in step.
    g_WoundedRanger = g_Rangers[0];
    bsi->UnitSetCanRegenerateHealth(g_Rangers[0], false);
    bsi->UnitFaceUnit(g_Rangers[2], g_WoundedRanger, false, false);
    bsi->UnitPlayAnimation(g_Rangers[2], 72, -1, false);
    bsi->UnitSetHealth(g_WoundedRanger, 50);
    bsi->UnitPlayAnimation(g_WoundedRanger, 71, -1, false);

    // names has three entries, so OPENING_UNIT_COUNT must not exceed 3.
    for (unsigned int i = 0; i < OPENING_UNIT_COUNT; ++i) {
        static const char* const names[] = {"UNIT_OPEN_CIN_1", "UNIT_OPEN_CIN_2", "UNIT_OPEN_CIN_3"};
        g_OpeningUnits[i] = LookupObject(bsi, names[i]);
    }
    // Player 0 starts with a population capacity of 7.
    bsi->PlayerSetPopulationCapacity(0, 7);
    g_ReservedFlag_G = false;

    // The ettin behind the barricade.
    CreateUnit(bsi, 24, 1, g_BarricadeEttin, WP_ETTIN_SPAWN);
    OverrideByDifficulty(bsi, g_BarricadeEttin, 21, 17, 339);
    bsi->RegisterUnitNearWaypoint(g_BarricadeEttin, WP_POTION_MERCHANT, 23);
    bsi->UnitSetPosition(g_BarricadeEttin, WP_BEHIND_BARRICADE_ETTIN);
    bsi->SetRoadblockPassability(1, false);

    g_SecondaryGoalReached = false;
    g_BarricadePassed = false;
    g_BuildingConstructed = false;
    g_TrainingStarted = false;
    g_ContextActionUsed = false;
    g_UnitSelected = false;
    g_MoveOrderGiven = false;
    g_WizardGuideSpawned = false;
    g_PickupItemLost = false;
    g_ReservedWord_F = 0;
    g_VillageBugbearKills = 0;

    // Seeding from system time makes g_Random's draws differ from one run to the next.
    g_Random.Seed(bsi->GetSystemTime());

    g_BarricadeEttinKilled = false;
    g_BarricadeReached = false;
    g_VillageCleared = false;
    g_MayorQuestGivenLater = false;
    g_MayorQuestGivenFirst = false;
    g_MayorQuestGiven = false;
    g_VillageRewardGiven = false;
    g_JumpLinkOpened = false;
    g_BarricadeSceneDone = false;

    g_Barricade = LookupObject(bsi, "Alliance Blockade 0");

    // The bugbears holding the village.
    for (unsigned int i = 0; i < VILLAGE_BUGBEAR_COUNT; ++i) {
        // Four names are listed, so VILLAGE_BUGBEAR_COUNT must not exceed 4.
        static const char* const names[] = {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2",
                                            "UNIT_BUGBEAR_VILLAGE_3", "UNIT_BUGBEAR_VILLAGE_4"};
        g_VillageBugbears[i] = LookupObject(bsi, names[i]);
        OverrideByDifficulty(bsi, g_VillageBugbears[i], 22, 296, 297);
        ++g_BugbearsCreated;
    }
    // Invincibility is set on every slot of g_VillageBugbears after the lookups. Their deaths are
    // sent through OnUnitKilled to OnVillageBugbearKilled.
    for (unsigned int bugbear : g_VillageBugbears)
        bsi->UnitSetInvincible(bugbear, true);

    g_Peasant0 = LookupObject(bsi, "Peasant 0");
    bsi->UnitSetInvincible(g_Peasant0, true);
    g_Peasant1 = LookupObject(bsi, "Peasant 1");
    bsi->UnitSetInvincible(g_Peasant1, true);

    g_ReservedFlag_H = false;
    bsi->SetRoadblockPassability(4, false);
    g_WizardGuideAtLastStop = false;
    g_Event93Seen = false;
    g_EttinSceneShown = false;
    g_BarricadeEttinCharged = false;
    g_SavedClothEnabled = false;
    g_SavedTerrainLodScale = 0.0f;

    // The mine and the cave bugbears' bookkeeping.
    g_Mine = LookupObject(bsi, "OBJECT_MINE");
    g_CaveBugbearsSent = false;
    g_CampKills = 0;
    g_CaveBugbearsEscaped = 0;
    g_ReservedWord_G = 0;
    g_UnitProduced = false;
    g_GiantAreaReached = false;
    g_NextCaveBugbear = 1;
    // Until a cave bugbear is created into a slot, the slot holds NONE_ID. OnUnitKilled returns
    // early on that value, so an empty slot never matches a death.
    for (unsigned int& slot : g_CaveBugbears)
        slot = NONE_ID;

    g_OpeningHero = LookupObject(bsi, "UNIT_OPEN_CIN_KAEL");
    g_SoftScene0Done = false;
    g_WizardGuideCreated = false;
    g_GuardsTalkRearmed = false;
    g_ReservedFlag_K = false;
    g_Hint0Shown = false;
    g_Hint8Shown = false;
    g_ReservedFlag_L = false;
    g_ReservedFlag_M = false;
    g_CampSceneDone = false;

    // The two faeries: the player keeps the one met first.
    g_Faerie1 = LookupObject(bsi, "UNIT_FAERIE_1");
    g_Faerie2 = LookupObject(bsi, "UNIT_FAERIE_2");
    // Both faeries are made invincible and unable to attack before either is met.
    for (unsigned int faerie : {g_Faerie1, g_Faerie2}) {
        bsi->UnitSetInvincible(faerie, true);
        bsi->UnitSetCanAttack(faerie, false);
    }
    g_VillageReached = false;

    g_HeartHead = LookupObject(bsi, "HEART_HEAD");
    g_ReservedFlag_N = false;
    g_Faerie2Chosen = false;

    // Nine names are listed, so ETTIN_TREE_COUNT must not exceed 9.
    for (unsigned int i = 0; i < ETTIN_TREE_COUNT; ++i) {
        static const char* const names[] = {"OBJECT_ETTIN_TREE_1", "OBJECT_ETTIN_TREE_2", "OBJECT_ETTIN_TREE_3",
                                            "OBJECT_ETTIN_TREE_4", "OBJECT_ETTIN_TREE_5", "OBJECT_ETTIN_TREE_6",
                                            "OBJECT_ETTIN_TREE_7", "OBJECT_ETTIN_TREE_8", "OBJECT_ETTIN_TREE_9"};
        g_EttinTrees[i] = LookupObject(bsi, names[i]);
    }
    g_FaerieMet = false;

    g_CinematicBugbear = LookupObject(bsi, "BUGBEAR_UNIT");
    // This starting playlist is replaced by the ones that FrostGiantCinematic and
    // CubeAttackCinematic set.
    bsi->MusicSetMusicPlayList(false, 11, 9, 10, 8, 7, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    g_CaveBugbearsOut = 1;
    g_CaveBugbearEscaped = false;

    g_Bramble1 = LookupObject(bsi, "BRAMBLE_1");
    bsi->SetRoadblockPassability(2, false);
    bsi->ObjectChangePlayer(g_Bramble1, 1);
    g_RangersHealed = false;
    bsi->UnitSetCannotDieCritically(g_Cube, true);
    g_Hint97Shown = false;

    // The messenger is no bugbear: he stays out of g_BugbearsCreated, as his
    // death stays out of g_BugbearKills.
    g_BarbarianReporter = LookupObject(bsi, "UNIT_BARBARIAN_REPORTER");
    // GiantKillScored counts up from this 0 and shows hint 112 on the fifth count.
    g_GiantKillCount = 0;

    bsi->AddLoreEntry(45, false);
    bsi->SetRoadblockPassability(3, true);
    bsi->SetRoadblockPassability(5, true);

    // The bonus objectives.
    for (unsigned int objective : {138u, 136u, 137u})
        bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);

    g_CubeScoredKill = false;
    // FrostGiantHitByWeapon sets this flag, and it costs the player objective 138.
    g_GiantHitByWeapon = false;
    g_PickupHintShown = false;
    // ApplySpawnSettings reads g_Difficulty itself, so only the difficulty must be set before this
    // call.
    ApplySpawnSettings(bsi);

    g_CrateDropped = false;
    g_CampResourceTask = false;
    g_CrateBugbearsArrived = false;
    g_BuildingBugbearsCalled = false;
    g_MineCollapsed = false;

    // The giant at the potion merchant's: friendly until his talk ends.
    g_MerchantGiant = LookupObject(bsi, "FROST_GIANT");
    // The merchant giant takes sets 342, 340 and 341, which differ from the frost giant's
    // cinematic sets.
    OverrideByDifficulty(bsi, g_MerchantGiant, 342, 340, 341);
    bsi->UnitChangePlayer(g_MerchantGiant, 2);
    bsi->UnitSetSpellEnergyPercent(g_MerchantGiant, 0);
    g_ClericTalks = 0;
    g_CampSceneStarted = false;

    // The ettin guarding the rangers.
    g_Ettin0 = LookupObject(bsi, "Ettin 0");
    OverrideByDifficulty(bsi, g_Ettin0, 21, 17, 339);
    bsi->UnitFaceWaypoint(g_Ettin0, WP_BEHIND_BARRICADE_ETTIN, false, false);
    // "Ettin 0" faces the barricade ettin's hiding place while it guards the rangers' facing
    // point.
    bsi->UnitGuardWaypoint(g_Ettin0, WP_RANGERS_FACE, true, false);

    g_Potion = LookupObject(bsi, "Resource Item - Potion of Cure Light Wounds 0");
    g_EttinStopPending = 1;
    g_LowZerthsHintShown = false;
    g_ZerthLoreGiven = false;
}

// Arms the standing triggers for player 0. LookupWaypoints and LookupObjects must run first,
// because these calls pass the WP_ IDs and object IDs they fill.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_1, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_BARRICADE, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIRIT, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_WIZ_GO_2, 5);
    bsi->RegisterObjectDestroyed(g_HeartBody);
    bsi->RegisterPlayerNearWaypoint(0, WP_SETUP_ETTINS, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_TRIGGER_ETTINS, 8);
    bsi->RegisterNextKeyEvent();
    bsi->RegisterPrevKeyEvent();
    bsi->RegisterPlayerNearWaypoint(0, WP_UNDERWORLD_ENTRANCE, 5);
    bsi->RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_3, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_RANGERS, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_FAERIE_RING_2, 20);
    bsi->RegisterPlayerNearWaypoint(0, WP_BOSS_TRIGGER, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_MUSIC_FADE_BARRICADE, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_MUSIC_FADE_FROST_GIANT, 20);
    bsi->RegisterPlayerNearWaypoint(0, WP_VILLAGE_2, 6);
    // The two loss conditions are armed separately: all units dead, and all units dead with no
    // resources to make more.
    bsi->RegisterAllUnitsDead(0);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterAnyPlayerUnitSelected(0);
    bsi->RegisterAnyPlayerUnitInMoveOrder(0);
    bsi->RegisterAnyPlayerUnitGivenCombatOrder(0);
    bsi->RegisterPlayerNearWaypoint(0, WP_WIZ_SPAWN_2, 40);
    bsi->RegisterPlayerGainedPickupItem(0, 10, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(0, WP_BARRICADE_ETTIN_ATTACK, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_VILLAGE, 30);
    bsi->RegisterPlayerNearWaypoint(0, WP_VILLAGE, 28);
    bsi->RegisterPlayerNearWaypoint(0, WP_BEHIND_BARRICADE_ETTIN, 25);
    // Only the cube's and the merchant giant's deaths are registered here. The frost giant's death
    // is registered at the end of FrostGiantCinematic.
    bsi->RegisterUnitKilled(g_Cube);
    bsi->RegisterPlayerNearWaypoint(0, WP_BUGBEARS_1, 18);
    bsi->RegisterTotalSecondaryResourceStored(0, 200);
    bsi->RegisterSecondaryResourceCollected(0, 1);
    bsi->RegisterPlayerNearWaypoint(0, WP_BUGBEAR_CAMP, 25);
    bsi->RegisterPlayerNearWaypoint(0, WP_BUGBEARS_GO, 10);
    bsi->RegisterUnitProduced(0, 1, 0, NONE_ID);
    bsi->RegisterPlayerNearWaypoint(0, WP_FAERIE_TRIGGER_1, 12);
    bsi->RegisterPlayerNearWaypoint(0, WP_FAERIE_TRIGGER_2, 20);
    bsi->RegisterCountdownGameTimer(TIMER_UNDERWORLD_GUARDS_FACE, 1.0f, NONE_ID);
    bsi->RegisterObjectDestroyed(g_Bramble1);
    bsi->RegisterZerthsBelowAmount(0, 25);
    bsi->RegisterUnitKilled(g_MerchantGiant);
    bsi->RegisterCountdownGameTimer(TIMER_MESSENGER_CAMERA, 2.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_108, 8.0f, NONE_ID);
    // MerchantGiantHandler reads the radius from value3. A report at 40 completes objective 132,
    // while the one at 15 starts the giant's dialogue.
    bsi->RegisterPlayerNearWaypoint(0, WP_POTION_MERCHANT, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_POTION_MERCHANT, 40);

    // The champion's own spell, watched for hint 113.
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    // Each champion type watches one spell at 50 percent. A type outside 137–140 registers no
    // spell trigger.
    case 137: bsi->RegisterUnitSpellUsagePointsAbovePercentage(g_Champion, 240, 50); break;
    case 138: bsi->RegisterUnitSpellUsagePointsAbovePercentage(g_Champion, 247, 50); break;
    case 139: bsi->RegisterUnitSpellUsagePointsAbovePercentage(g_Champion, 42, 50); break;
    case 140: bsi->RegisterUnitSpellUsagePointsAbovePercentage(g_Champion, 242, 50); break;
    default: break;
    }

    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTHS_1, 7);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTHS_2, 7);
    bsi->RegisterPlayerNearWaypoint(0, WP_ZERTHS_3, 7);
    // Objective 0 is the main objective, which Victory marks complete when the frost giant dies.
    bsi->MissionObjectiveEnable(0, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->RegisterPlayerGainedPickupItem(0, 2, NONE_ID);
    bsi->RegisterPlayerGainedPickupItem(0, 40, NONE_ID);
    bsi->RegisterPlayerGainedPickupItem(0, 41, NONE_ID);
    bsi->RegisterPlayerGatheringZerths(0);
}
