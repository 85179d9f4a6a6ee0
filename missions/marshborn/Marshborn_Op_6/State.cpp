// Marshborn_Op_6: the state record, the unsaved variables, and Setup with
// its look-ups, difficulty and first reports.
#include <cstdio>

#include "SecondCampaignHelpers.h"
#include "State.h"

// The saved record; ForgetLastBattle resets it to its defaults at the start of Setup.
MissionState S;

unsigned int MissionEnded = 0;
unsigned int ChampionType = 0;
int ObjectivesScreenPending = 0;
float SoundLevels[4] = {};
KeptSoundLevels KeptSound(SoundLevels);
L_Random MissionRandom;
unsigned int BossWaypointA = 0;
unsigned int BossWaypointB = 0;

// Expands the waypoint list into one global per waypoint, each 0 until LookupWaypoints assigns its
// ID; State.h declares from the same list, so definitions and declarations stay in step.
#define MARSHBORN_OP_6_DEFINE_WAYPOINT(var, name) unsigned int var = 0;
MARSHBORN_OP_6_WAYPOINTS(MARSHBORN_OP_6_DEFINE_WAYPOINT)
#undef MARSHBORN_OP_6_DEFINE_WAYPOINT

namespace {

// The fifteen spawn points the difficulty tunes, in the order LookupObjects
// passes them; ApplyDifficulty passes the last six first.
const char* const kSpawnPoints[] = {
    "Spawn Point 8773",  "Spawn Point 8774",  "Spawn Point 8775",  "Spawn Point 8846",  "Spawn Point 8847",
    "Spawn Point 8848",  "Spawn Point 8853",  "Spawn Point 8854",  "Spawn Point 8855",  "Spawn Point 12582",
    "Spawn Point 12583", "Spawn Point 12584", "Spawn Point 12589", "Spawn Point 12590", "Spawn Point 12591",
};
// Element count, 15; ApplyDifficulty's rotation takes its remainder by it.
constexpr unsigned int SPAWN_POINTS = sizeof(kSpawnPoints) / sizeof(kSpawnPoints[0]);

// Each of these starts at 40 percent health with its destruction reported.
const char* const kDistrictBuildings[] = {
    "DISTRICT_AERIE_VORM_RELIC",       "DISTRICT_AERIE_PTERADON_ROOST",   "DISTRICT_FIGHTER_BOG_DEN",
    "DISTRICT_FIGHTER_FIGHTING_ARENA", "DISTRICT_GRAVEYARD_BURIAL_GROUNDS", "DISTRICT_GRAVEYARD_JUNK_PILE",
    "DISTRICT_GROVE_CAIRN",            "DISTRICT_GROVE_GREAT_MOTHER",     "DISTRICT_GROVE_WITCH_DOCTOR",
    "DISTRICT_MARSH_BAYOU",            "DISTRICT_MARSH_BEASTKIN_LAIR",
};

// Base IDs; ApplyDifficulty adds its step to each.
const unsigned int kEasyTechniques[] = {249, 257, 245, 277, 269, 261, 253, 501, 273, 265};

// Runs once from Setup, after S.Difficulty is read; besides the look-ups it sets flags and slots
// that later modules test.
void LookupObjects(BattleScriptInterface* bsi)
{
    ObjectivesScreenPending = -1;
    for (unsigned int i = 0; i < 8; ++i) {
        char name[32];
        // i from 0 to 3 names TOMB_SW_VORM_HEAD_1 to _4, i from 4 to 7 names TOMB_NE_VORM_HEAD_1
        // to _4.
        std::snprintf(name, sizeof name, i < 4 ? "TOMB_SW_VORM_HEAD_%u" : "TOMB_NE_VORM_HEAD_%u", i % 4 + 1);
        bsi->GetObjectID(L_String(name), S.TombHeads[i]);
        // After each group of four is looked up (i = 3, then i = 7) all four are made not
        // destroyable; at i = 7, j runs from 4 to 7.
        if (i % 4 == 3)
            for (unsigned int j = i - 3; j <= i; ++j)
                bsi->ObjectSetDestroyable(S.TombHeads[j], false);
    }

    S.WaysIntoCity = 0;
    S.GateOpened = 0;
    for (auto& gone : S.OrbGone)
        gone = 0;
    S.SpireHintShown = 0;
    S.SpireApproachHintShown = 0;

    for (const char* name : kDistrictBuildings) {
        unsigned int building = NONE_ID;
        bsi->GetObjectID(L_String(name), building);
        bsi->BuildingSetHealthPct(building, 40.0f);
        bsi->RegisterBuildingDestroyed(building);
    }

    S.DistrictBuildingLost = 0;
    S.ReinforcementCount = 0;
    // Empty reinforcement slots hold NONE_ID.
    for (auto& slot : S.Reinforcements)
        slot = NONE_ID;
    for (auto& w : S.ReservedWords)
        w = 0;

    bsi->SetRoadblockPassability(4, false);
    bsi->SetRoadblockPassability(5, false);
    bsi->SetRoadblockPassability(6, false);

    // Only on hard is the EXPANSION grid taken off the map.
    if (S.Difficulty == DIFFICULTY_HARD) {
        unsigned int grid = NONE_ID;
        bsi->GetObjectID(L_String("EXPANSION"), grid);
        bsi->TownGridRemoveGridFromMap(grid);
    }

    unsigned int cube = NONE_ID;
    bsi->GetObjectID(L_String("CUBE"), cube);
    bsi->UnitSetOverrideParameters(cube, ByDifficulty(S.Difficulty, 545u, 546u, 547u, cube));
    const unsigned int spawnSet = ByDifficulty(S.Difficulty, 284u, 285u, 286u, cube);
    // All fifteen spawn points get the same set here; ApplyDifficulty, which Setup runs after
    // this, passes them set 250 plus its step.
    for (const char* point : kSpawnPoints)
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(L_String(point), spawnSet);

    S.EntryHintShown = 0;

    // Names run from World Tree Roots 0 to World Tree Roots 15; each becomes not selectable.
    for (unsigned int n = 0; n < 16; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "World Tree Roots %u", n);
        unsigned int roots = NONE_ID;
        bsi->GetObjectID(L_String(name), roots);
        bsi->ObjectSetOverrideObjectIsSelectable(roots, false);
        bsi->ObjectSetOverrideObjectIsNotSelectable(roots, true);
    }
}

void RegisterTriggers(BattleScriptInterface* bsi)
{
    // Cleared so Event handles reports again.
    MissionEnded = 0;
    bsi->RegisterPrevKeyEvent();
    bsi->RegisterNextKeyEvent();
}

// Does nothing above DIFFICULTY_HARD. Otherwise step is whichever of 0, 1, 2 ByDifficulty returns:
// with step 1 the techniques are 250, 258 and so on, and the set is 251. The index (i + 9) % 15
// gives 9 to 14 for i from 0 to 5, then wraps to 0 to 8.
void ApplyDifficulty(BattleScriptInterface* bsi)
{
    if (S.Difficulty > DIFFICULTY_HARD)
        return;
    const unsigned int step = ByDifficulty(S.Difficulty, 0u, 1u, 2u, 0u);
    for (unsigned int technique : kEasyTechniques)
        bsi->PlayerAddTechnique(1, technique + step);
    const unsigned int set = 250 + step;
    // The last six spawn points first, then the first nine.
    for (unsigned int i = 0; i < SPAWN_POINTS; ++i)
        bsi->UnitSpawnOverrideSpawnPointUnitOverrideParameters(L_String(kSpawnPoints[(i + 9) % SPAWN_POINTS]), set);
}

} // namespace

// One GetMapWaypointID per entry of the same list; Load calls this again.
void LookupWaypoints(BattleScriptInterface* bsi)
{
#define MARSHBORN_OP_6_LOOKUP_WAYPOINT(var, name) bsi->GetMapWaypointID(L_String(name), var);
    MARSHBORN_OP_6_WAYPOINTS(MARSHBORN_OP_6_LOOKUP_WAYPOINT)
#undef MARSHBORN_OP_6_LOOKUP_WAYPOINT
}

void LoadDialogueActors(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    // Load also calls this, so it loads the same actors again.
    for (unsigned int actor : {51u, 34u, 1u, 44u, 57u, 64u, 131u, 128u, 128u, 132u, 133u, 35u})
        bsi->DialogueLoadActor(actor);
}

// Enabled and marked complete in one step, so the objective appears already done.
void GiveBonusObjective(BattleScriptInterface* bsi, unsigned int objective)
{
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(objective, false);
}

void GiveEntryHint(BattleScriptInterface* bsi)
{
    // The first call wins; LookupObjects clears the flag.
    if (S.EntryHintShown)
        return;
    S.EntryHintShown = 1;
    bsi->AddHint(140);
}

namespace {

// Everything a battle before this one in the loaded plug-in left behind
// goes back to what a freshly loaded plug-in holds (zero), so that every
// module starts its sub-plot anew.
void ForgetLastBattle()
{
    // The defaults of MissionState, all zeros.
    S = MissionState();
    MissionEnded = 0;
    ChampionType = 0;
    ObjectivesScreenPending = 0;
    for (float& level : SoundLevels)
        level = 0.0f;
    KeptSound.Forget();
    BossWaypointA = 0;
    BossWaypointB = 0;
    GraveStreamKnown = 0;
    TombGuardsPending = 0;
}

} // namespace

// Order matters: state is reset before anything else, S.Difficulty is read before LookupObjects
// and ApplyDifficulty use it, and waypoints are looked up before any RegisterPlayerNearWaypoint
// uses one.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    ForgetLastBattle();
    bsi->EnableCheckForEndGame(false);
    S.Difficulty = bsi->GetDifficultyLevel();
    // Seeded from the system time, so the defender types and levels Spires.cpp draws vary with the
    // start time.
    MissionRandom.Seed(bsi->GetSystemTime());
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f);

    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    RegisterTriggers(bsi);
    ApplyDifficulty(bsi);
    SetupHumanAndDarkBuildList(bsi);

    bsi->PlayerSetMaxCaptainPopulation(0, 20);
    bsi->PlayerSetPopulationCapacity(0, 100);
    SetResourcesByDifficulty(bsi, S.Difficulty, 0, {1200, 1200}, {800, 800}, {500, 500});

    bsi->SetMissionType(MISSION_TYPE_MARSHBORN_OP_6);
    // The mission proper starts from this timer, 0.1 s later.
    bsi->RegisterCountdownGameTimer(TIMER_MISSION_START, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);

    S.ElderAskedForPassage = 0;
    S.PassageReached = 0;
    S.PassageObjectiveDone = 0;
    // Radius 30 around the first passage zombie waypoint.
    bsi->RegisterPlayerNearWaypoint(0, WP_PASSAGE_ZOMBIE_1, 30);

    bsi->EnableAIManager(false);
    bsi->PlayerSetNameByTextEntry(1, 3944);
    bsi->PlayerSetNameByTextEntry(3, 3943);
    bsi->PlayerSetNameByTextEntry(4, 3944);
}
