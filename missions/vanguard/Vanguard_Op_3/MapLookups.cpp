// Vanguard_Op_3: the map's waypoints, units, objects, traps, town grids and
// spawns by name, their starting state, and what the difficulty changes
// (override sets, spawn settings, the enemy's techniques).
#include <initializer_list>
#include <utility>

#include "State.h"

namespace {

void SpawnOverride(BattleScriptInterface* bsi, const char* spawn, unsigned int set)
{
    bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), set);
}

void SpawnOff(BattleScriptInterface* bsi, const char* spawn)
{
    bsi->UnitSpawnEnable(Name(spawn), false);
}

// The spawn settings of one level, in that level's own order. The two names
// with byte 0x96 (an en dash in the map's code page) must keep that byte.
void SpawnsByDifficulty(BattleScriptInterface* bsi)
{
    // Only the levels that name these spawns switch them off: cube, waspDash and ettin on easy,
    // and waspHyphen on normal. Hard switches none of them off.
    const char* const cube = "Gelatinous Cube 2 \x96 Normal";
    const char* const waspDash = "Dire Wasp - South Path 2 \x96 Hard";
    const char* const waspHyphen = "Dire Wasp - South Path 2 - Hard";
    const char* const ettin = "Ettin - North Path - Normal";
    const char* const pit[] = {"Spawn Point 6574", "Spawn Point 6575", "Spawn Point 6576"};
    const char* const south[] = {"Spawn Point 8509", "Spawn Point 8510"};
    const char* const southHard[] = {"Spawn Point 8517", "Spawn Point 8518"};
    const char* const north[] = {"Spawn Point 8523", "Spawn Point 8524"};
    const char* const ruins[] = {"Spawn Point 6943", "Spawn Point 6944", "Spawn Point 6945", "Spawn Point 6946"};
    const char* const camp[] = {"Spawn Point 8499", "Spawn Point 8450", "Spawn Point 8451", "Spawn Point 8452"};
    const char* const temple[] = {"Spawn Point 8796", "Spawn Point 8797", "Spawn Point 8798", "Spawn Point 8799",
                                  "Spawn Point 8870", "Spawn Point 8871", "Spawn Point 8872"};
    // A generic lambda: names binds each array by reference, so the range-for walks every element,
    // for example all seven temple spawns.
    auto each = [bsi](const auto& names, unsigned int set) {
        for (const char* name : names)
            SpawnOverride(bsi, name, set);
    };

    // Any other value of difficulty applies no override and switches nothing off.
    switch (difficulty) {
    case DIFFICULTY_EASY:
        SpawnOverride(bsi, "Spawn Point 6683", 105);
        SpawnOff(bsi, cube);
        each(pit, 111);
        each(south, 125);
        SpawnOff(bsi, waspDash);
        each(north, 125);
        SpawnOff(bsi, ettin);
        SpawnOverride(bsi, "Spawn Point 7076", 123);
        SpawnOverride(bsi, "Spawn Point 10579", 509);
        each(ruins, 115);
        each(camp, 102);
        each(temple, 117);
        break;
    case DIFFICULTY_NORMAL:
        SpawnOverride(bsi, "Spawn Point 6683", 107);
        // Spawn Point 6690 gets the same set as 6683 on normal and on hard, but easy does not
        // touch it.
        SpawnOverride(bsi, "Spawn Point 6690", 107);
        each(pit, 112);
        each(south, 126);
        SpawnOff(bsi, waspHyphen);
        each(north, 126);
        each(ruins, 116);
        each(camp, 103);
        each(temple, 118);
        SpawnOverride(bsi, "Spawn Point 7076", 361);
        SpawnOverride(bsi, "Spawn Point 10579", 510);
        break;
    case DIFFICULTY_HARD:
        SpawnOverride(bsi, "Spawn Point 6683", 106);
        SpawnOverride(bsi, "Spawn Point 6690", 106);
        each(pit, 113);
        each(south, 127);
        // Only hard gives southHard an override, and it uses the same set as south.
        each(southHard, 127);
        each(north, 127);
        SpawnOverride(bsi, "Spawn Point 7076", 124);
        SpawnOverride(bsi, "Spawn Point 10579", 511);
        each(ruins, 114);
        each(camp, 104);
        each(temple, 119);
        break;
    default:
        break;
    }
}

// The enemy's techniques: easy's ten, normal adds ten, hard ten more.
void TechniquesByDifficulty(BattleScriptInterface* bsi, unsigned int player)
{
    static const unsigned int techniques[] = {
        484, 485, 382, 400, 388, 487, 394, 406, 217, 412, // easy
        200, 204, 186, 232, 224, 212, 228, 236, 218, 240, // normal
        201, 205, 197, 233, 225, 213, 229, 237, 219, 241, // hard
    };
    // ByDifficulty picks one of 10, 20, 30 or 0, and the loop adds that many entries from the
    // front of the table. So 20 means the first two rows, and 0 adds nothing.
    const unsigned int count = ByDifficulty(difficulty, 10u, 20u, 30u, 0u);
    for (unsigned int i = 0; i < count; ++i)
        bsi->PlayerAddTechnique(player, techniques[i]);
}

void PlaceBuildings(BattleScriptInterface* bsi, unsigned int grid,
                    std::initializer_list<std::pair<const char*, unsigned int>> buildings)
{
    // Each pair splits into a grid node name and a building type, and the buildings are placed in
    // list order.
    for (const auto& [node, type] : buildings)
        bsi->PlaceTownGridBuilding(grid, Name(node), type);
}

} // namespace

void LookupWaypoints(BattleScriptInterface* bsi)
{
// An X-macro: VANGUARD_OP_3_WAYPOINTS expands this once per waypoint, and #name turns each
// variable's name into the map name it is looked up by. Each variable and its waypoint therefore
// share one spelling, and the macro is undefined right after use.
#define VANGUARD_OP_3_LOOKUP_WAYPOINT(name) name = bsi->GetMapWaypointID(Name(#name));
    VANGUARD_OP_3_WAYPOINTS(VANGUARD_OP_3_LOOKUP_WAYPOINT)
#undef VANGUARD_OP_3_LOOKUP_WAYPOINT
}

// Sets the flags and counters that the event handlers test to their starting values, and looks up
// the named units, objects, trap and spawns. It then applies the difficulty's spawn settings and
// enemy techniques.
void LookupObjects(BattleScriptInterface* bsi)
{
    archeologistItemFound = false;
    archeologistMet = false;
    archeologistQuestDone = false;

    archeologist = ObjectID(bsi, "UNIT_ARCHEOLOGIST");
    bsi->UnitSetNPCDialogueState(archeologist, NPC_DIALOGUE_STATE_NONE);
    bsi->UnitSetShouldShowAffectorIcons(archeologist, false);

    lostAdventurer = ObjectID(bsi, "Lost Adventurer 0");
    bsi->UnitStandGround(lostAdventurer, false, false);
    bsi->UnitPlayAnimation(lostAdventurer, 83, NONE_ID, false);
    bsi->UnitSetShouldShowAffectorIcons(lostAdventurer, false);
    // Picks one of the three override sets by difficulty. The boss, the medusa and the thrall use
    // the same pattern.
    SetOverrideByDifficulty(bsi, difficulty, lostAdventurer, 128, 129, 130);
    bsi->UnitSetCanPathThroughJumpLinks(lostAdventurer, true);

    reservedByte[3] = 0;
    reservedByte[4] = 0;

    archway = ObjectID(bsi, "OBJECT_ARCHWAY");
    templeDais = ObjectID(bsi, "OBJECT_TEMPLE_DAIS");
    lizardExpansionGrid = ObjectID(bsi, "LIZARD_EXPANSION");
    lizardBaseGrid = ObjectID(bsi, "LIZARD_BASE");

    // The two lizard grids and the player's grid get their buildings here. The same node names
    // recur across grids, because each grid resolves its own nodes.
    PlaceBuildings(bsi, lizardExpansionGrid,
                   {{"J_Grid_Location_01", 7}, {"J_Grid_Location_02", 43}, {"J_Grid_Location_03", 49},
                    {"J_Grid_Location_04", 17}});
    PlaceBuildings(bsi, lizardBaseGrid,
                   {{"J_Grid_Location_02", 43}, {"J_Grid_Location_04", 43}, {"J_Grid_Location_05", 43},
                    {"J_Grid_Location_06", 17}, {"J_Grid_Location_07", 17}, {"J_Grid_Location_11", 49},
                    {"J_Grid_Location_12", 49}, {"J_Grid_Location_10", 7}, {"J_Grid_Location_13", 7},
                    {"J_Grid_Location_16", 16}, {"J_Grid_Location_17", 16}, {"J_Grid_Location_15", 42}});
    const unsigned int playerGrid = ObjectID(bsi, "GRID");
    PlaceBuildings(bsi, playerGrid,
                   {{"J_Grid_Location_02", 1}, {"J_Grid_Location_06", 3}, {"J_Grid_Location_14", 8}});

    tribalBoss = ObjectID(bsi, "UNIT_REDFANG");
    SetOverrideByDifficulty(bsi, difficulty, tribalBoss, 120, 121, 122);
    reservedWord[3] = 0;
    reservedWord[4] = 0;

    winch = ObjectID(bsi, "OBJECT_WINCH");
    bridge = ObjectID(bsi, "OBJECT_BRIDGE");
    wizardAtBridge = false;

    medusa = ObjectID(bsi, "UNIT_MONSTER_MEDUSA");
    SetOverrideByDifficulty(bsi, difficulty, medusa, 108, 109, 110);
    bsi->UnitBattleGearRemoveBattleGear(medusa, 216);

    medusaKilled = false;
    cobrasEliminated = false;
    reservedByte[5] = 0;
    reservedByte[6] = 0;
    tribalBossGroupDone = false;
    lizardForcesDone = false;
    captiveFreed = false;

    altarDoor = ObjectID(bsi, "OBJECT_ALTAR_DOOR");
    prison = ObjectID(bsi, "OBJECT_PRISON");
    bsi->ObjectSetContextTargetable(prison, false);
    reservedWord[5] = 0;

    // The archon statues are replaced by objects the mission owns; the
    // replacements take the looked-up IDs' places.
    humanStatue = ObjectID(bsi, "OBJECT_STATUE_HUMAN");
    humanStatue = bsi->ObjectReplaceObject(humanStatue, NONE_ID, 0, true);
    steelforgedStatue = ObjectID(bsi, "OBJECT_STEELFORGED_STATUE");
    // The demon statue alone passes 1 instead of 0 as the third argument.
    steelforgedStatue = bsi->ObjectReplaceObject(steelforgedStatue, NONE_ID, 0, true);
    demonStatue = ObjectID(bsi, "OBJECT_DEMON_STATUE");
    demonStatue = bsi->ObjectReplaceObject(demonStatue, NONE_ID, 1, true);

    archonSpellCount = 0;
    oratory = ObjectID(bsi, "OBJECT_ORATORY");
    bsi->PlaceOfPowerRemoveFromObject(57, oratory);

    boulderTrap = bsi->GetTrapID(Name("TRAP_BOULDERS"));
    boulders[0] = ObjectID(bsi, "OBJECT_BOULDER_1");
    boulders[1] = ObjectID(bsi, "OBJECT_BOULDER_2");
    boulders[2] = ObjectID(bsi, "OBJECT_BOULDER_3");
    boulders[3] = ObjectID(bsi, "OBJECT_BOULDER_4");
    boulders[4] = ObjectID(bsi, "OBJECT_BOULDER_5");

    overworldStair = ObjectID(bsi, "OVERWORLD_STAIRCASE_2");
    underworldStair = ObjectID(bsi, "UNDERWORLD_STAIRCASE_2");
    // Roadblocks 0, 1 and 2 start closed. The spirit's altar talk opens 2, and the thrall's altar
    // line opens 1.
    bsi->SetRoadblockPassability(1, false);

    wizardHintGiven = 0;
    adventurerGuardKills = 0;
    adventurerItemLost = false;

    sealOfLight = ObjectID(bsi, "OBJECT_SEAL_OF_LIGHT");
    medusaSeal = ObjectID(bsi, "MEDUSA_TRANSITION_SEAL");
    // The cobra spawn is fetched by its easy-named spawn on every level. SetUpMedusa registers its
    // trigger, and the medusa handler compares spawn IDs against it.
    cobraSpawn = bsi->GetUnitSpawn(Name("Medusa - Cobras - Easy"));

    bsi->SetRoadblockPassability(0, false);
    bsi->SetRoadblockPassability(2, false);
    medusaSceneDone = false;

    tribalDefender0 = ObjectID(bsi, "Tribal Defender 0");
    // Registered so that destroying either defender raises an event; their kill counter starts at
    // 0 below.
    bsi->RegisterBuildingDestroyed(tribalDefender0);
    tribalDefender1 = ObjectID(bsi, "Tribal Defender 1");
    bsi->RegisterBuildingDestroyed(tribalDefender1);
    tribalBossGroupKills = 0;

    medusaWall = ObjectID(bsi, "MEDUSA_WALL");
    paladinTome = ObjectID(bsi, "PALADIN_TOME");

    // Each of the three horses is made unable to attack, loops animation 83 and hides its affector
    // icons.
    const char* const horses[] = {"PALADIN_HORSE_1", "PALADIN_HORSE_2", "PALADIN_HORSE_3"};
    for (unsigned int i = 0; i < 3; ++i) {
        paladinHorses[i] = ObjectID(bsi, horses[i]);
        bsi->UnitSetCanAttack(paladinHorses[i], false);
        bsi->UnitPlayAnimationLooped(paladinHorses[i], 83, NONE_ID);
        bsi->UnitSetShouldShowAffectorIcons(paladinHorses[i], false);
    }

    // The scouting ranger's report switches it on.
    SpawnOff(bsi, "Oratory Attack - Easy");

    archeologistRepeatPlayed = false;
    adventurerThanked = false;

    thrallMaster = ObjectID(bsi, "UNIT_BEHOLDER");
    bsi->UnitSetShouldShowAffectorIcons(thrallMaster, false);
    thrall = ObjectID(bsi, "UNIT_BEHOLDER_THRALL");
    bsi->UnitSetShouldShowAffectorIcons(thrall, false);

    SpawnsByDifficulty(bsi);
    // Players 2 and 5 get the same technique list.
    TechniquesByDifficulty(bsi, 2);
    TechniquesByDifficulty(bsi, 5);

    bsi->RegisterPrevKeyEvent();
    bsi->RegisterNextKeyEvent();

    medusaSpellCast = false;
    adventurerRescued = false;
    tribalDefender5 = ObjectID(bsi, "Tribal Defender 5");
    tribalDefender2 = ObjectID(bsi, "Tribal Defender 2");
    thrallMasterKilled = false;
    spiritSpoke = false;
    tribalDefendersDone = false;
    paladinSceneArmed = false;

    // Four unit types, 231 through 234, are disabled with 5 as the first argument.
    for (unsigned int t : {231u, 232u, 233u, 234u})
        bsi->EnableUnitType(5, t, false);

    tribalDefenderKills = 0;
}
