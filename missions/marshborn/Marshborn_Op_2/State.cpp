// Marshborn_Op_2: the state record, the unsaved variables, and Setup with
// its build list, computer players, town grids and spawn overrides.
#include "State.h"

MissionState S;

unsigned int Difficulty = 0;
unsigned int OverlookUnits[4] = {};
unsigned int UnsetUnit = 0;
bool BattleEnded = false;

#define MARSHBORN_OP_2_DEFINE_WAYPOINT(var, name) unsigned int var = 0;
MARSHBORN_OP_2_WAYPOINTS_BEFORE_SOUNDS(MARSHBORN_OP_2_DEFINE_WAYPOINT)
MARSHBORN_OP_2_WAYPOINTS_AFTER_SOUNDS(MARSHBORN_OP_2_DEFINE_WAYPOINT)
#undef MARSHBORN_OP_2_DEFINE_WAYPOINT

namespace {

// Step 3 of Setup: player 1 is the only computer player with its standard
// AI; players 2, 4 and 5 only fight, player 3 does nothing of its own.
void SetupComputerPlayers(BattleScriptInterface* bsi)
{
    bsi->EnableAIManager(false);
    bsi->EnableStandardAIForAllPlayers(false);
    bsi->EnableStandardAIPlayer(1, true);
    bsi->EnableAIExpansion(1, false);
    bsi->EnableAIGatherZerths(1, false);
    bsi->EnableAIGatherGold(1, false);
    for (unsigned int player : {2u, 4u, 5u}) {
        bsi->EnableAIPlayer(player, false);
        bsi->EnableAIFighting(player, true);
    }
    bsi->EnableAIPlayer(3, false);
}

// Step 4: what the local player's faction may build and train here.
void SetupPlayerTypes(BattleScriptInterface* bsi)
{
    for (unsigned int type : {9u, 11u, 32u, 40u, 39u, 7u})
        bsi->EnableBuildingType(type, false);
    bsi->EnableUnitType(225, false);
    bsi->EnableUnitType(0, 235, false);
    for (unsigned int type : {245u, 18u, 224u, 228u, 238u})
        bsi->EnableUnitType(type, true);
}

// Step 5: the buildings of the two town grids.
void PlaceTownGridBuildings(BattleScriptInterface* bsi)
{
    bsi->PlaceTownGridBuilding(S.LizardGrid, Name("J_Grid_Location_05"), 43);
    bsi->PlaceTownGridBuilding(S.LizardGrid, Name("J_Grid_Location_07"), 17);
    struct Placement {
        const char* node;
        unsigned int type;
    };
    static const Placement alliance[] = {
        {"J_Grid_Location_15", 13}, {"J_Grid_Location_17", 33}, {"J_Grid_Location_07", 8},
        {"J_Grid_Location_09", 1},  {"J_Grid_Location_02", 1},  {"J_Grid_Location_05", 3},
        {"J_Grid_Location_11", 3},  {"J_Grid_Location_12", 2},
    };
    for (const Placement& p : alliance) {
        unsigned int building = NONE_ID; // handed back, not kept
        bsi->PlaceTownGridBuilding(S.AllianceGrid, Name(p.node), p.type, building);
    }
    bsi->TownGridUpgradeWalls(S.AllianceGrid);
}

} // namespace

// The second campaign's build list, with seven of the ten dark buildings
// turned off in this battle.
void SetupBuildList(BattleScriptInterface* bsi)
{
    for (unsigned int type : {30u, 0u, 10u, 13u, 2u, 6u, 8u, 1u, 3u, 33u})
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : {148u, 149u, 141u, 150u, 147u, 145u, 144u, 146u, 143u, 142u})
        bsi->EnableUnitType(type, true);
    struct Flagged {
        unsigned int type;
        bool enable;
    };
    static const Flagged dark[] = {
        {38, true},  {47, false}, {28, false}, {44, false}, {46, false},
        {31, false}, {45, true},  {41, true},  {48, false}, {34, false},
    };
    for (const Flagged& d : dark)
        bsi->EnableBuildingType(d.type, d.enable);
    for (unsigned int type : {206u, 205u, 208u, 209u, 204u, 272u, 207u, 203u, 201u, 202u})
        bsi->EnableUnitType(type, true);
}

void SetupSpawnOverrides(BattleScriptInterface* bsi)
{
    const unsigned int setA = ByDifficulty(Difficulty, 54u, 404u, 55u, NONE_ID);
    const unsigned int setB = ByDifficulty(Difficulty, 52u, 407u, 53u, NONE_ID);
    if (setA == NONE_ID)
        return;
    for (const char* spawn : {"Spawn Point 9451", "Spawn Point 9452", "Spawn Point 9453"})
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), setA);
    for (const char* spawn : {"Spawn Point 13701", "Spawn Point 15920", "Spawn Point 15924", "Spawn Point 15929",
                              "Spawn Point 15933", "Spawn Point 15937", "Spawn Point 15941", "Spawn Point 15945"})
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), setB);
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    // A battle starts from the state a freshly loaded plug-in holds, also
    // when the game keeps the plug-in loaded from one battle to the next:
    // nothing met, counted or made in the last battle reaches this one, and
    // each giant of this battle's camp sits down once.
    S = MissionState{};
    ClearGiantSeats();
    ForgetSurveyorNode();
    BattleEnded = false;
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f); // black at once
    Difficulty = bsi->GetDifficultyLevel();

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    BuildDialogueStreams(bsi);
    SetupBuildList(bsi);

    SetupComputerPlayers(bsi);
    SetupPlayerTypes(bsi);
    PlaceTownGridBuildings(bsi);

    bsi->ResourceSetZerths(0, 500);
    bsi->ResourceSetSecondaryResource(0, 250);
    bsi->ResourceSetZerths(1, 800);
    bsi->ResourceSetSecondaryResource(1, 800);

    bsi->RegisterCountdownGameTimer(TIMER_INCOME, 60.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_INCOME_END, 2400.0f, NONE_ID);
    S.IncomeStopped = 0;

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_2);
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.05f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    bsi->SetPlayerTechLevel(1, 1);

    SetupSpawnOverrides(bsi);

    bsi->PlayerSetNameByTextEntry(4, 3942);
    bsi->PlayerSetNameByTextEntry(5, 3942);
    bsi->PlayerSetNameByTextEntry(6, 3943);
    bsi->PlayerSetNameByTextEntry(7, 3942);
    bsi->SetAllianceOn(2, 8);
    bsi->SetAllianceOn(8, 2);
}
