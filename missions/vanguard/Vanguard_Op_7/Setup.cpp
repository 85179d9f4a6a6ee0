// Vanguard_Op_7: Setup, the map look-ups, the difficulty tables and the
// triggers armed at the start of the battle.
#include "FirstCampaignHelpers.h"
#include <initializer_list>

#include "State.h"

namespace {

// One spawn point's override sets: easy, normal, hard.
struct SpawnOverride {
    const char* spawnPoint;
    unsigned int sets[3];
};

// Several spawn points share the same three sets. Each row is applied on its own, so a repeated
// triple is simply sent once per spawn point.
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
    {"HydraHydra", {308, 447, 309}},
    {"MINOTAUR_1", {551, 552, 553}},
    {"MINOTAUR_2", {551, 552, 553}},
    {"MINOTAUR_LORD", {554, 555, 556}},
};

// column must be 0, 1 or 2, because it indexes sets[3] unchecked. Setup skips the call when
// ByDifficulty gives NONE_ID.
void ApplySpawnOverrides(BattleScriptInterface* bsi, unsigned int column)
{
    for (const SpawnOverride& row : kSpawnOverrides)
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(row.spawnPoint), row.sets[column]);
}

unsigned int GridOf(BattleScriptInterface* bsi, const char* name)
{
    // The ID starts as NONE_ID, so it stays NONE_ID unless GetObjectID writes it. ObjectNamed
    // below works the same way.
    unsigned int grid = NONE_ID;
    bsi->GetObjectID(Name(name), grid);
    return grid;
}

unsigned int ObjectNamed(BattleScriptInterface* bsi, const char* name)
{
    unsigned int id = NONE_ID;
    bsi->GetObjectID(Name(name), id);
    return id;
}

void PlaceBuilding(BattleScriptInterface* bsi, const char* grid, const char* node, unsigned int type)
{
    // The grid is looked up by name again on every call.
    bsi->PlaceTownGridBuilding(GridOf(bsi, grid), Name(node), type);
}

void RegisterBaseTriggers(BattleScriptInterface* bsi)
{
    // WP_ORDER_TOWN is NONE_ID until LookupWaypoints runs, so this must come after it, as it does
    // in Setup.
    bsi->RegisterPlayerNearWaypoint(1, WP_ORDER_TOWN, 25);
    bsi->RegisterPlayerNearWaypoint(3, WP_ORDER_TOWN, 25);
    bsi->RegisterAllBuildingsDead(0);
}

// This reads PedestalObjects and HeartObject, so LookupObjects must run first.
void ArmSealTriggers(BattleScriptInterface* bsi)
{
    for (unsigned int pedestal : PedestalObjects)
        bsi->ObjectEnableLOS(pedestal);
    bsi->ObjectEnableLOS(HeartObject);
    bsi->RegisterObjectTypeContextAction(RELIC_OBJECT_TYPE, RELIC_ACTION);
    bsi->RegisterObjectTypeContextAction(PEDESTAL_OBJECT_TYPE, PEDESTAL_ACTION);
    // The heart-check timer is armed here with cookie 0, and ArmRitualTimers arms the same timer
    // with cookie 1.
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 0);
    ArmTimer(bsi, TIMER_HEART_DRIFT, HeartTickPeriod);
}

void ArmAttackTimers(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_RAID_CHECK, 300.0f);
    // DifficultyLevel is set by ReadDifficulty earlier in Setup. Only levels up to DIFFICULTY_HARD
    // get the two 480 s waves.
    if (DifficultyLevel <= DIFFICULTY_HARD) {
        ArmTimer(bsi, TIMER_CASTER_WAVE, 480.0f);
        ArmTimer(bsi, TIMER_ATTACK_WAVE, 480.0f);
    }
    // Player 0 sees each of the SLOTS destroy points within radius 10, and a timer named for
    // hiding them follows 10 s later.
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        bsi->RevealFogOfWarToPlayerAtWaypoint(0, DestroyPointWaypoint(slot), 10);
    ArmTimer(bsi, TIMER_HIDE_DESTROY_POINTS, 10.0f);
}

void ArmRitualTimers(BattleScriptInterface* bsi)
{
    // RitualGroupsRaised is not saved, and it starts at zero here.
    RitualGroupsRaised = 0;
    for (unsigned int relic : DarkRelicObjects)
        bsi->ObjectEnableLOS(relic);
    ArmTimer(bsi, TIMER_RITUAL_WAVE, 300.0f);
    ArmTimer(bsi, TIMER_HEART_CHECK, 0.5f, 1);
}

void ArmBeamTimers(BattleScriptInterface* bsi)
{
    // These ranges are 0.1 s wide, so the strikes come at almost exactly 15 s and 60 s. They draw
    // on MissionRandom, which Setup seeds before RegisterTriggers.
    const float beam = MissionRandom.Range(14.9f, 15.0f);
    ArmTimer(bsi, TIMER_BEAM_STRIKE, beam);
    const float morph = MissionRandom.Range(59.9f, 60.0f);
    ArmTimer(bsi, TIMER_MORPH_STRIKE, morph);
}

} // namespace

void ReadDifficulty(BattleScriptInterface* bsi)
{
    DifficultyLevel = bsi->GetDifficultyLevel();
    // The current DifficultyIndex (2 at start) sits in the argument position where Setup passes
    // NONE_ID and then checks for it. A level not mapped to 1, 2 or 3 therefore keeps the old
    // index.
    DifficultyIndex = ByDifficulty(DifficultyLevel, 1u, 2u, 3u, DifficultyIndex);
}

void LookupWaypoints(BattleScriptInterface* bsi)
{
// Each waypoint variable is looked up under its own name. For example, WP_MAP_CENTER is filled
// from the map waypoint "WP_MAP_CENTER", in the order of the list.
#define VANGUARD_OP_7_LOOKUP_WAYPOINT(name) bsi->GetMapWaypointID(Name(#name), name);
    VANGUARD_OP_7_WAYPOINTS(VANGUARD_OP_7_LOOKUP_WAYPOINT)
#undef VANGUARD_OP_7_LOOKUP_WAYPOINT
}

// Only Setup calls this. It sets the saved variables to their start values, while Load takes them
// from the block instead.
void LookupObjects(BattleScriptInterface* bsi)
{
    ObjectivesScreenPending = -1;
    for (float& level : SoundLevels)
        level = 0.0f;
    RitualMusicPlaying = 0;

    HeartObject = ObjectNamed(bsi, "HEART_OF_VELSARIS");
    // The heart starts at 50% health with animation 30, the same value stored in HeartAnimState
    // below.
    bsi->ObjectSetHealthPercent(HeartObject, 50.0f);
    bsi->ObjectPlayAnimation(HeartObject, 30, NONE_ID, false);
    HeartReserved = 0.5f;
    SealActive = 0;
    RitualActive = 0;
    HeartSealed = 0;
    HeartAnimState = 30;

    // Every per-slot array is cleared to NONE_ID, so slots are treated as empty until filled.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        RelicCarriers[slot] = NONE_ID;
        RelicBearers[slot] = NONE_ID;
        AttackGroups[slot] = NONE_ID;
        DroppedRelics[slot] = NONE_ID;
        Casters[slot] = {NONE_ID, NONE_ID};
    }

    OrderTownLinePlayed = 0;
    Objective75Shown = 0;

    PedestalObjects[0] = ObjectNamed(bsi, "SEAL_PEDESTAL_1");
    PedestalObjects[1] = ObjectNamed(bsi, "SEAL_PEDESTAL_2");
    PedestalObjects[2] = ObjectNamed(bsi, "SEAL_PEDESTAL_3");
    DarkRelicObjects[0] = ObjectNamed(bsi, "DARK_RELIC_1");
    DarkRelicObjects[1] = ObjectNamed(bsi, "DARK_RELIC_2");
    DarkRelicObjects[2] = ObjectNamed(bsi, "DARK_RELIC_3");
    for (unsigned int& group : RitualGroups)
        group = NONE_ID;

    Objective74Shown = 0;
    Player1Beaten = 0;
    Player3Beaten = 0;
    Objective76Shown = 0;
    ColumnsAwake = 0;

    ColumnStaffUnit = ObjectNamed(bsi, "CARYATID_COLUMN_STAFF");
    ColumnAxeUnit = ObjectNamed(bsi, "CARYATID_COLUMN_AXE");
    bsi->UnitPlayAnimation(ColumnStaffUnit, 83, NONE_ID, true);
    bsi->UnitPlayAnimation(ColumnAxeUnit, 83, NONE_ID, true);
    bsi->UnitSetNonInteractable(ColumnStaffUnit, true);
    bsi->UnitSetNonInteractable(ColumnAxeUnit, true);

    // There are six names, one for each entry of ShrapnelObjects. The traps are found through
    // GetTrapID, not GetObjectID.
    FirstTrap = bsi->GetTrapID(Name("Exploding Shrapnel 1954"));
    const char* shrapnel[FINAL_BATTLE_SHRAPNEL_OBJECTS] = {"Exploding Shrapnel 1", "Exploding Shrapnel 2",
                                                          "Exploding Shrapnel 3", "Exploding Shrapnel 4",
                                                          "Exploding Shrapnel 5", "Exploding Shrapnel 6"};
    for (unsigned int i = 0; i < FINAL_BATTLE_SHRAPNEL_OBJECTS; ++i)
        ShrapnelObjects[i] = ObjectNamed(bsi, shrapnel[i]);
    SecondTrap = bsi->GetTrapID(Name("Exploding Shrapnel 4494"));
    LoneShrapnelObject = ObjectNamed(bsi, "Exploding Shrapnel 0");
}

// Both Setup and Load call this, because the loaded actors are not part of the saved block.
void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    for (unsigned int actor : {20u, 14u, 19u, 11u, 51u, 123u, 122u, 24u})
        bsi->DialogueLoadActor(actor);
}

// The order matters only where shown: everything here reads waypoints and objects looked up before
// it, and ArmBeamTimers draws from MissionRandom.
void RegisterTriggers(BattleScriptInterface* bsi)
{
    RegisterBaseTriggers(bsi);
    ArmSealTriggers(bsi);
    ArmAttackTimers(bsi);
    ArmRitualTimers(bsi);
    RegisterEnemyBuildingsDead(bsi);
    ArmBeamTimers(bsi);
    RegisterColumnTrigger(bsi);
    ArmFirstTrapActivation(bsi);
    ArmSecondTrapActivation(bsi);
    bsi->RegisterAllUnitsDeadAndNoResourcesForMore(0);
    bsi->RegisterPlayerNearWaypoint(0, WP_MAP_CENTER, 30);
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    battleEnded = false;
    victoryArmed = false;
    // The game may keep the plug-in loaded from one battle to the next: the
    // sounds the last battle started are not this battle's to stop, nor the
    // type of the last unit a beam morphed its to restore. They start as in
    // a freshly loaded plug-in; LookupObjects does the same for the rest.
    SealSound = 0;
    RitualSound = 0;
    MorphedUnitType = 0;
    for (unsigned int& sound : CinematicSounds)
        sound = 0;
    for (unsigned int& sound : ChantSounds)
        sound = 0;
    for (unsigned int& sound : HeartSounds)
        sound = 0;
    for (unsigned int& sound : ChannelSounds)
        sound = 0;
    // Script groups are initialized before RegisterTriggers and the build list run later in Setup.
    bsi->ScriptGroupInitialize();

    bsi->EnableAIManager(true);
    bsi->EnableAITrapDisarming(1, false);
    bsi->EnableAITrapDisarming(3, false);
    bsi->AISetRegenerationRateZerths(1, 2.0f);
    bsi->AISetRegenerationRateZerths(3, 2.0f);
    bsi->AISetRenegerationRateGold(1, 3.0f);
    bsi->AISetRenegerationRateGold(3, 3.0f);
    bsi->EnableUnitType(3, 211, false);
    // The game's own end-of-game check is turned off, so the battle's end is left to the script's
    // victory and defeat handling.
    bsi->EnableCheckForEndGame(false);

    // Player 0 gets the human grid, player 1 the lizard grid and player 3 the duskborn grid. The
    // lizard grid ID is kept because it is used twice.
    bsi->TownGridChangePlayerID(GridOf(bsi, "HUMAN_GRID"), 0);
    const unsigned int lizardGrid = GridOf(bsi, "LIZARD_GRID");
    bsi->TownGridChangePlayerID(lizardGrid, 1);
    bsi->PlaceTownGridBuilding(lizardGrid, Name("J_Grid_Location_02"), 17);
    bsi->TownGridChangePlayerID(GridOf(bsi, "DUSKBORN_GRID"), 3);

    // The seed is set before ReadDifficulty and before RegisterTriggers draws the beam delays.
    MissionRandom.Seed(bsi->GetSystemTime());

    ReadDifficulty(bsi);
    // The column is 0, 1 or 2 for easy, normal or hard. Any other level gives NONE_ID, and no
    // overrides are applied.
    const unsigned int column = ByDifficulty(DifficultyLevel, 0u, 1u, 2u, NONE_ID);
    if (column != NONE_ID)
        ApplySpawnOverrides(bsi, column);

    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    // Waypoints come first, then objects, then actors and triggers, because the triggers read the
    // results of both look-ups.
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupLizardAndDarkBuildList(bsi);

    bsi->PlayerGiveGlobalExperience(0, 3000, false, NONE_ID, true);

    // Player 0 starts with 750 and 700, and the AI players 1 and 3 start with 2000 of each
    // resource.
    bsi->ResourceSetZerths(0, 750);
    bsi->ResourceSetSecondaryResource(0, 700);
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

    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_7);
    // The mission-start timer fires 0.1 s after Setup returns.
    ArmTimer(bsi, TIMER_MISSION_START, 0.1f);
    bsi->SetScriptStatus(NONE_ID);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    bsi->ZerthFallSetZerthResourceLevel(0);

    bsi->SetShouldUseScriptProgressBar(true, 1279, 0.5f);

    bsi->PlayerSetNameByTextEntry(1, 3943);
    bsi->PlayerSetNameByTextEntry(2, 3943);
    bsi->PlayerSetNameByTextEntry(3, 3944);
    bsi->PlayerSetNameByTextEntry(4, 3944);
    bsi->PlayerSetNameByTextEntry(5, 3942);
}
