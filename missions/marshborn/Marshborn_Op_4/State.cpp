// Marshborn_Op_4: the state record, the unsaved variables, and Setup with
// its computer players, base buildings and difficulty sets.
#include <initializer_list>

#include "SecondCampaignHelpers.h"
#include "State.h"

MissionState S;

unsigned int QuestPickupCount = 0;
bool GuardianFirstTalkEarly = false;
bool BattleEnded = false;

#define MARSHBORN_OP_4_DEFINE_WAYPOINT(var, name) unsigned int var = 0;
MARSHBORN_OP_4_WAYPOINTS(MARSHBORN_OP_4_DEFINE_WAYPOINT)
#undef MARSHBORN_OP_4_DEFINE_WAYPOINT

void EndBattle(BattleScriptInterface* bsi, bool won)
{
    if (BattleEnded)
        return;
    BattleEnded = true;
    bsi->EndGame(won, BSE_NO_EVENT);
}

namespace {

struct Placement {
    const char* node;
    unsigned int type;
};

void Place(BattleScriptInterface* bsi, unsigned int grid, const Placement* placements, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        bsi->PlaceTownGridBuilding(grid, Name(placements[i].node), placements[i].type);
}

template <unsigned int N>
void Place(BattleScriptInterface* bsi, unsigned int grid, const Placement (&placements)[N])
{
    Place(bsi, grid, placements, N);
}

// The base owner's standing orders before it wakes (timer 17).
void HoldBaseOwner(BattleScriptInterface* bsi, unsigned int player)
{
    bsi->EnableAIJumpLinkUsage(player, false);
    bsi->AISetRegenerationRateZerths(player, 1.0f);
    bsi->AISetRenegerationRateGold(player, 1.0f);
    bsi->EnableAIGatherGold(player, false);
    bsi->EnableAIGatherZerths(player, false);
}

// The second buildings at the base's locations 08, 11, 12, 15 and 16.
const Placement kDarkBaseSecond[] = {
    {"J_Grid_Location_08", 38}, {"J_Grid_Location_11", 46}, {"J_Grid_Location_12", 44},
    {"J_Grid_Location_15", 34}, {"J_Grid_Location_16", 47},
};
const Placement kHumanBaseSecond[] = {
    {"J_Grid_Location_08", 10}, {"J_Grid_Location_11", 33}, {"J_Grid_Location_12", 1},
    {"J_Grid_Location_15", 2},  {"J_Grid_Location_16", 30},
};

} // namespace

void PlaceBaseBuildings(BattleScriptInterface* bsi)
{
    bsi->EnableBuildingType(11, false);
    bsi->EnableBuildingType(39, false);
    static const Placement dark[] = {
        {"J_Grid_Location_01", 35}, {"J_Grid_Location_02", 31}, {"J_Grid_Location_03", 31},
        {"J_Grid_Location_04", 31}, {"J_Grid_Location_07", 34}, {"J_Grid_Location_08", 34},
        {"J_Grid_Location_10", 46}, {"J_Grid_Location_11", 46}, {"J_Grid_Location_13", 46},
    };
    static const Placement human[] = {
        {"J_Grid_Location_01", 27}, {"J_Grid_Location_02", 3}, {"J_Grid_Location_03", 3},
        {"J_Grid_Location_04", 3},  {"J_Grid_Location_07", 1}, {"J_Grid_Location_08", 1},
        {"J_Grid_Location_10", 2},  {"J_Grid_Location_11", 2}, {"J_Grid_Location_13", 2},
    };
    Place(bsi, S.DarkBaseGrid, dark);
    Place(bsi, S.HumanBaseGrid, human);
}

void ApplyDifficultySets(BattleScriptInterface* bsi)
{
    const unsigned int d = S.Difficulty;
    auto spawnSet = [&](unsigned int easy, unsigned int normal, unsigned int hard,
                        std::initializer_list<const char*> spawns) {
        const unsigned int set = ByDifficulty(d, easy, normal, hard, easy);
        for (const char* spawn : spawns)
            bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(Name(spawn), set);
    };
    spawnSet(524, 525, 526, {"Spawn Point 8007", "Spawn Point 8008", "Spawn Point 8013", "Spawn Point 8014"});
    spawnSet(236, 419, 237,
             {"SPIDER_SPAWN_1", "SPIDER_SPAWN_2", "SPIDER_SPAWN_3", "SPIDER_GUARD_1", "SPIDER_GUARD_2",
              "SPIDER_GUARD_3", "Spawn Point 5897", "Spawn Point 5898", "Spawn Point 5903", "Spawn Point 5904",
              "Spawn Point 5914", "Spawn Point 5915", "Spawn Point 5916", "Spawn Point 6071", "Spawn Point 6072"});

    // The eight mini spiders share one ID variable, set to none once.
    const unsigned int spiderSet = ByDifficulty(d, 236u, 419u, 237u, 236u);
    unsigned int spider = NONE_ID;
    static const char* const spiders[] = {"Mini Spider 0", "Mini Spider 1", "Mini Spider 2", "Mini Spider 3",
                                          "Mini Spider 4", "Mini Spider 5", "Mini Spider 6", "Mini Spider 7"};
    for (const char* name : spiders) {
        bsi->GetObjectID(Name(name), spider);
        bsi->UnitSetOverrideParameters(spider, spiderSet);
    }

    spawnSet(240, 421, 241, {"VAMP_FIGHTER_SPAWN_1", "VAMP_FIGHTER_SPAWN_2"});
    spawnSet(238, 420, 239, {"VAMP_WIZARD_SPAWN_1"});
    spawnSet(244, 423, 246, {"ZOMBIE_SPAWN_1", "ZOMBIE_SPAWN_2"});
    spawnSet(245, 422, 247, {"ZOMBIE_HALF_SPAWN_1", "ZOMBIE_HALF_SPAWN_2"});
}

extern "C" void Setup(BattleScriptInterface* bsi)
{
    // A battle starts from the state a freshly loaded plug-in holds, also
    // when the game keeps the plug-in loaded from one battle to the next:
    // nothing met, counted or made in the last battle reaches this one.
    S = MissionState{};
    GuardianFirstTalkEarly = false;
    BattleEnded = false; // a new battle, though the last one in this library ended
    QuestPickupCount = 0; // its scrolls are not picked up yet (a load keeps the count)
    bsi->EnableCheckForEndGame(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    S.Difficulty = bsi->GetDifficultyLevel();

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    SetupHumanAndDarkBuildList(bsi);
    PlaceBaseBuildings(bsi);

    bsi->ResourceSetZerths(0, 1250);
    bsi->ResourceSetSecondaryResource(0, 1050);

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_4);
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);

    bsi->EnableUnitType(0, 235, false); // the freed drakes, unlocked when the ritual is broken
    bsi->EnableUnitType(2, 151, false);
    bsi->EnableAIPlayer(3, false);

    // Player 1 holds the dark base, player 2 the human one.
    HoldBaseOwner(bsi, 1);
    bsi->EnableUnitType(1, 210, false);
    Place(bsi, S.DarkBaseGrid, kDarkBaseSecond);
    HoldBaseOwner(bsi, 2);
    Place(bsi, S.HumanBaseGrid, kHumanBaseSecond);

    bsi->EnableAIJumpLinkUsage(4, false);
    bsi->EnableAIGatherGold(4, false);
    bsi->EnableAIGatherZerths(4, false);

    ApplyDifficultySets(bsi);

    bsi->PlayerSetNameByTextEntry(1, 3944);
    bsi->PlayerSetNameByTextEntry(2, 3942);
    bsi->PlayerSetNameByTextEntry(3, 3943);
    bsi->PlayerSetNameByTextEntry(4, 3944);
    bsi->PlayerSetNameByTextEntry(5, 3943);
}
