// Marshborn_Op_7: Setup, the map look-ups, the difficulty tables and the
// triggers armed at the start of the battle.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "SecondCampaignHelpers.h"
#include "State.h"

namespace {

// One spawn point's override sets: easy, normal, hard.
struct SpawnOverride {
    // Spawn point name; sets holds one override parameter set for each difficulty column 0–2.
    const char* spawnPoint;
    unsigned int sets[3];
};

// Applied in LookupObjects with the column that ByDifficulty gives; rows for numbered spawn points
// of one kind repeat the same three sets.
const SpawnOverride kSpawnOverrides[] = {
    {"HYDRA", {308, 447, 309}},
    {"VAMPIRE_FIGHTER_1", {312, 451, 313}},
    {"VAMPIRE_FIGHTER_2", {312, 451, 313}},
    {"VAMPIRE_FIGHTER_3", {312, 451, 313}},
    {"VAMPIRE_WIZARD_1", {314, 452, 315}},
    {"VAMPIRE_WIZARD_2", {314, 452, 315}},
    {"MUMMY_1", {321, 446, 320}},
    {"MUMMY_2", {321, 446, 320}},
    {"SKELETON_ARCHER_1", {324, 450, 325}},
    {"SKELETON_ARCHER_2", {324, 450, 325}},
    {"SKELETON_ARCHER_3", {324, 450, 325}},
    {"SKELETON_ARCHER_4", {324, 450, 325}},
    {"SKELETON_WARRIOR_1", {322, 449, 323}},
    {"SKELETON_WARRIOR_2", {322, 449, 323}},
    {"SKELETON_WARRIOR_3", {322, 449, 323}},
    {"SKELETON_WARRIOR_4", {322, 449, 323}},
    {"MEDUSA_1", {330, 445, 331}},
    {"MEDUSA_2", {330, 445, 331}},
    {"ILLITHID_WARRIOR_1", {332, 441, 333}},
    {"ILLITHID_WARRIOR_2", {332, 441, 333}},
    {"ILLITHID_MAGE_1", {334, 442, 335}},
    {"MARILITH", {336, 444, 337}},
    {"BEHOLDER_1", {326, 439, 327}},
    {"BEHOLDER_2", {326, 439, 327}},
    {"BEHOLDER_3", {326, 439, 327}},
    {"SCORPION_FOLK", {306, 448, 307}},
    {"MAGMA_ELEMENTAL_1", {310, 443, 311}},
    {"MAGMA_ELEMENTAL_2", {310, 443, 311}},
    {"MAGMA_ELEMENTAL_3", {310, 443, 311}},
    {"ZOMBIE_1", {316, 454, 317}},
    {"ZOMBIE_HALF_1", {318, 453, 319}},
    {"Spawn Point 8173", {542, 543, 544}},
    {"MINOTAUR_1", {551, 552, 553}},
    {"MINOTAUR_2", {551, 552, 553}},
    {"MINOTAUR_LORD", {554, 555, 556}},
};

// id starts as NONE_ID, so a lookup that writes nothing returns NONE_ID.
unsigned int ObjectNamed(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetObjectID(Name(name), id);
    return id;
}

// Resolves the grid object by name on each call, then places a building of the given type at the
// named node.
void PlaceBuilding(BattleScriptInterface* bsi, const char* grid, const char* node, unsigned int type)
{
    bsi->PlaceTownGridBuilding(ObjectNamed(bsi, grid), Name(node), type);
}

// Resets the one-shot town line flag and registers reports for players 1 and 3 within 25 of
// WP_LIZARD_TOWN and for player 0 losing every building. WP_LIZARD_TOWN must already be looked up.
void RegisterBaseTriggers(BattleScriptInterface* bsi)
{
    LizardTownLinePlayed = 0;
    bsi->RegisterPlayerNearWaypoint(1, WP_LIZARD_TOWN, 25);
    bsi->RegisterPlayerNearWaypoint(3, WP_LIZARD_TOWN, 25);
    bsi->RegisterAllBuildingsDead(0);
}

// Pedestals get line of sight, stay untargetable and start in STATE_HOLDS. Next come the refill
// size timers, the relic and pedestal context actions and the cookie-0 casting check. The first
// wave depends on difficulty: easy raids at 420 s, normal a caster group wave at 180–300 s, hard
// raids at 180 s; other levels arm none here.
void ArmPedestalTriggers(BattleScriptInterface* bsi)
{
    for (unsigned int pedestal : PedestalObjects)
        bsi->ObjectEnableLOS(pedestal);
    for (unsigned int pedestal : PedestalObjects)
        bsi->ObjectSetContextTargetable(pedestal, false);
    for (unsigned int pedestal : PedestalObjects)
        bsi->ObjectPlayAnimation(pedestal, STATE_HOLDS, NONE_ID, false);
    bsi->ObjectEnableLOS(HeartObject);
    CasterRefillSize = 1;
    ArmTimer(bsi, TIMER_RITUAL_SIZE_3, 300.0f);
    ArmTimer(bsi, TIMER_RITUAL_SIZE_5, 600.0f);
    bsi->RegisterObjectTypeContextAction(RELIC_OBJECT_TYPE, RELIC_ACTION);
    bsi->RegisterObjectTypeContextAction(PEDESTAL_OBJECT_TYPE, PEDESTAL_ACTION);
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 0);
    if (DifficultyLevel == DIFFICULTY_EASY)
        ArmTimer(bsi, TIMER_RAID_WAVE, 420.0f);
    else if (DifficultyLevel == DIFFICULTY_NORMAL)
        ArmTimer(bsi, TIMER_CASTER_GROUP_WAVE, MissionRandom.Range(180.0f, 300.0f));
    else if (DifficultyLevel == DIFFICULTY_HARD)
        ArmTimer(bsi, TIMER_RAID_WAVE, 180.0f);
}

// Ritual state starts with refill size 1 and no groups raised. Relics get line of sight, the first
// ritual wave comes at 180–300 s, and the cookie-1 heart check and the drift start here.
void ArmRitualTimers(BattleScriptInterface* bsi)
{
    RitualGroupsRaised = 0;
    RitualRefillSize = 1;
    for (unsigned int relic : DarkRelicObjects)
        bsi->ObjectEnableLOS(relic);
    ArmTimer(bsi, TIMER_RITUAL_WAVE, MissionRandom.Range(180.0f, 300.0f));
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 1);
    ArmTimer(bsi, TIMER_HEART_DRIFT, HeartTickPeriod);
}

// Each range is a tenth of a second wide, so the first beam strike lands at about 15 s and the
// first morph strike at about 60 s.
void ArmBeamTimers(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_BEAM_STRIKE, MissionRandom.Range(14.9f, 15.0f));
    ArmTimer(bsi, TIMER_MORPH_STRIKE, MissionRandom.Range(59.9f, 60.0f));
}

// Creates each side's heroes at its spawn waypoint in list order: four for player 1, four for
// player 0 and three for player 3. The created IDs are not kept.
void CreateHeroes(BattleScriptInterface* bsi)
{
    struct Heroes {
        unsigned int player;
        unsigned int waypoint;
        std::initializer_list<unsigned int> types;
    };
    const Heroes heroes[] = {
        {1, WP_ORDER_SPAWN, {138, 137, 139, 140}},
        {0, WP_SHAMAN_SPAWN, {231, 234, 233, 232}},
        {3, WP_VAMPIRESS_SPAWN, {210, 212, 213}},
    };
    for (const Heroes& side : heroes) {
        for (unsigned int type : side.types) {
            unsigned int hero = NONE_ID;
            bsi->UnitCreate(type, side.player, hero, side.waypoint, false, true);
        }
    }
}

} // namespace

// DifficultyIndex becomes 1, 2 or 3 for the three levels and keeps its current value for any
// other.
void ReadDifficulty(BattleScriptInterface* bsi)
{
    DifficultyLevel = bsi->GetDifficultyLevel();
    DifficultyIndex = ByDifficulty(DifficultyLevel, 1u, 2u, 3u, DifficultyIndex);
}

void LookupWaypoints(BattleScriptInterface* bsi)
{
// X-macro: each name in MARSHBORN_OP_7_WAYPOINTS is looked up by its own spelling via #name and
// stored into the variable of that name.
#define MARSHBORN_OP_7_LOOKUP_WAYPOINT(name) bsi->GetMapWaypointID(Name(#name), name);
    MARSHBORN_OP_7_WAYPOINTS(MARSHBORN_OP_7_LOOKUP_WAYPOINT)
#undef MARSHBORN_OP_7_LOOKUP_WAYPOINT
}

void LookupObjects(BattleScriptInterface* bsi)
{
    ObjectivesScreenPending = -1;
    for (float& level : SoundLevels)
        level = 0.0f; // no cinematic has kept the game's levels in this battle yet
    // No sound of this battle plays yet and no unit has been morphed: a
    // battle before this one in the loaded plug-in left its handles here,
    // which would stop sounds (or name things) of this one.
    CastSound = 0;
    RitualSound = 0;
    MorphedUnitType = 0;
    std::fill(std::begin(CinematicSounds), std::end(CinematicSounds), 0u);
    std::fill(std::begin(ChantSounds), std::end(ChantSounds), 0u);
    std::fill(std::begin(HeartSounds), std::end(HeartSounds), 0u);
    std::fill(std::begin(ExtraSounds), std::end(ExtraSounds), 0u);
    std::fill(std::begin(PedestalChantSounds), std::end(PedestalChantSounds), 0u);
    RitualMusicPlaying = 0;
    RitualLinePlayed = 0;
    ActiveGroupCount = 0;

    HeartObject = ObjectNamed(bsi, "HEART_OF_VELSARIS");
    bsi->ObjectPlayAnimation(HeartObject, 30, NONE_ID, false);
    HeartAnimState = 30;
    bsi->ObjectSetHealthPercent(HeartObject, 50.0f);
    HeartReserved = 0.5f;
    CastActive = 0;
    RitualActive = 0;
    HeartFull = 0;

    ReadDifficulty(bsi);
    // Column 0, 1 or 2 for easy, normal and hard; any other level keeps the spawn points' own
    // parameters.
    const unsigned int column = ByDifficulty(DifficultyLevel, 0u, 1u, 2u, NONE_ID);
    if (column != NONE_ID)
        for (const SpawnOverride& row : kSpawnOverrides)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(row.spawnPoint), row.sets[column]);

    // NONE_ID marks free carrier entries; OnRelicPickedUp fills the first free one.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        RelicCarriers[slot] = NONE_ID;
        ReservedSlots[slot] = NONE_ID;
    }

    PedestalObjects[0] = ObjectNamed(bsi, "SEAL_PEDESTAL_1");
    PedestalObjects[1] = ObjectNamed(bsi, "SEAL_PEDESTAL_2");
    PedestalObjects[2] = ObjectNamed(bsi, "SEAL_PEDESTAL_3");
    // No raider or caster groups, no pedestal restored and none casting, so RaidWave and the
    // heart's casting count start from zero.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        RaiderGroups[slot] = NONE_ID;
        PedestalRestored[slot] = 0;
        CasterGroups[slot] = NONE_ID;
        PedestalCasting[slot] = 0;
    }
    CastLinePlayed = 0;

    DarkRelicObjects[0] = ObjectNamed(bsi, "DARK_RELIC_1");
    DarkRelicObjects[1] = ObjectNamed(bsi, "DARK_RELIC_2");
    DarkRelicObjects[2] = ObjectNamed(bsi, "DARK_RELIC_3");
    // NONE_ID leaves every ritual slot free for RaiseRitualGroup.
    for (unsigned int& group : RitualGroups)
        group = NONE_ID;
    EnemyBasesDestroyed = 0;
    VictoryPending = 0;
    Player1Beaten = 0;
    Player3Beaten = 0;
    ColumnsAwake = 0;

    ColumnStaffUnit = ObjectNamed(bsi, "CARYATID_COLUMN_STAFF");
    ColumnAxeUnit = ObjectNamed(bsi, "CARYATID_COLUMN_AXE");
    // Both column units start looping animation 83 and non-interactable, with ColumnsAwake at 0.
    bsi->UnitPlayAnimation(ColumnStaffUnit, 83, NONE_ID, true);
    bsi->UnitPlayAnimation(ColumnAxeUnit, 83, NONE_ID, true);
    bsi->UnitSetNonInteractable(ColumnStaffUnit, true);
    bsi->UnitSetNonInteractable(ColumnAxeUnit, true);
    FirstTrap = bsi->GetTrapID(Name("Exploding Shrapnel 1954"));
    const char* shrapnel[FINAL_BATTLE_SHRAPNEL_OBJECTS] = {"Exploding Shrapnel 1", "Exploding Shrapnel 2",
                                                          "Exploding Shrapnel 3", "Exploding Shrapnel 4",
                                                          "Exploding Shrapnel 5", "Exploding Shrapnel 6"};
    // The six names fill ShrapnelObjects in order, so FINAL_BATTLE_SHRAPNEL_OBJECTS must match the
    // initializer's six entries.
    for (unsigned int i = 0; i < FINAL_BATTLE_SHRAPNEL_OBJECTS; ++i)
        ShrapnelObjects[i] = ObjectNamed(bsi, shrapnel[i]);
    SecondTrap = bsi->GetTrapID(Name("Exploding Shrapnel 4494"));
    LoneShrapnelObject = ObjectNamed(bsi, "Exploding Shrapnel 0");

    MissionRandom.Seed(bsi->GetSystemTime());

    CreateHeroes(bsi);

    // The three lizard altars are made neither context targetable nor selectable.
    unsigned int altars[3];
    const char* altarNames[3] = {"LIZARD_ALTAR_1", "LIZARD_ALTAR_2", "LIZARD_ALTAR_3"};
    for (unsigned int i = 0; i < 3; ++i)
        altars[i] = ObjectNamed(bsi, altarNames[i]);
    for (unsigned int altar : altars)
        bsi->ObjectSetContextTargetable(altar, false);
    for (unsigned int altar : altars)
        bsi->ObjectSetOverrideObjectIsNotSelectable(altar, true);
}

// Load calls this too, so a loaded game gets speech, subtitles and actors again. Actors 34 and 51
// speak the ritual and lizard-town lines in this battle.
void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {34u, 1u, 44u, 51u, 10u})
        bsi->DialogueLoadActor(actor);
}

// Called after the lookups, so the waypoints and object IDs used here are set. Player 0 running
// out of units with no resources for more, and player 0 coming within 30 of the map center, are
// also reported.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    RegisterBaseTriggers(bsi);
    ArmPedestalTriggers(bsi);
    ArmRitualTimers(bsi);
    RegisterEnemyBuildingsDead(bsi);
    RegisterColumnTrigger(bsi);
    ArmBeamTimers(bsi);
    ArmFirstTrapActivation(bsi);
    ArmSecondTrapActivation(bsi);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterPlayerNearWaypoint(0, WP_MAP_CENTER, 30);
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    battleEnded = false;
    bsi->ScriptGroupInitialize();
    bsi->EnableAIManager(true);
    bsi->EnableAITrapDisarming(1, false);
    bsi->EnableAITrapDisarming(3, false);
    bsi->EnableUnitType(3, 211, false);
    // With the game's own end check off, the battle ends through ArmVictory and ArmDefeat.
    bsi->EnableCheckForEndGame(false);

    MissionRandom.Seed(bsi->GetSystemTime());
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    // Waypoints, then objects, then actors, then triggers: the triggers use the IDs the lookups
    // fill.
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupHumanAndDarkBuildList(bsi);

    bsi->SetIsUsingMultipleChampions(true);
    bsi->PlayerGiveGlobalExperience(0, 3000, false, NONE_ID, true);

    // Player 0 starts with 250 of both resources, and players 1 and 3 with 2000 each.
    bsi->ResourceSetZerths(0, 250);
    bsi->ResourceSetSecondaryResource(0, 250);
    bsi->ResourceSetZerths(1, 2000);
    bsi->ResourceSetSecondaryResource(1, 2000);
    bsi->ResourceSetZerths(3, 2000);
    bsi->ResourceSetSecondaryResource(3, 2000);

    PlaceBuilding(bsi, "HUMAN_GRID", "J_Grid_Location_03", 2);
    PlaceBuilding(bsi, "HUMAN_GRID", "J_Grid_Location_04", 8);
    PlaceBuilding(bsi, "HUMAN_GRID", "J_Grid_Location_15", 1);
    PlaceBuilding(bsi, "HUMAN_GRID", "J_Grid_Location_16", 3);
    PlaceBuilding(bsi, "LIZARD_GRID", "J_Grid_Location_04", 16);
    PlaceBuilding(bsi, "LIZARD_GRID", "J_Grid_Location_08", 17);
    PlaceBuilding(bsi, "LIZARD_GRID", "J_Grid_Location_12", 39);
    PlaceBuilding(bsi, "LIZARD_GRID", "J_Grid_Location_15", 40);
    PlaceBuilding(bsi, "DUSKBORN_GRID", "J_Grid_Location_08", 34);
    PlaceBuilding(bsi, "DUSKBORN_GRID", "J_Grid_Location_15", 46);
    PlaceBuilding(bsi, "DUSKBORN_GRID", "J_Grid_Location_09", 38);
    PlaceBuilding(bsi, "DUSKBORN_GRID", "J_Grid_Location_14", 38);

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_7);
    ArmTimer(bsi, TIMER_MISSION_START, 0.1f);
    bsi->SetScriptStatus(NONE_ID);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);

    // The bar starts at 0.5, matching the heart's 50 percent set in LookupObjects.
    bsi->SetShouldUseScriptProgressBar(true, 1279, 0.5f);

    // Players 2 and 4 share name entries with players 1 and 3; the raiders are created for player
    // 2 and the ritual casters for player 4.
    bsi->PlayerSetNameByTextEntry(1, 3942);
    bsi->PlayerSetNameByTextEntry(2, 3942);
    bsi->PlayerSetNameByTextEntry(3, 3944);
    bsi->PlayerSetNameByTextEntry(4, 3944);
}
