// Marshborn_Op_2: the mission's one state record, the variables it never
// saves, the map waypoints, the timers, and the steps and handlers its
// files share.
//
// Everything the mission keeps between two calls of its entry points lives
// in `S` (a MissionState), whose fields SaveLoad.cpp writes in record order
// as the saved block (version 3, 838 bytes). Byte flags are kept as bytes,
// so that a loaded block is written back as it was read.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "BSEvent.h"
#include "CampaignHelpers.h"
#include "L_String.h"
#include "L_Vector.h"
#include "Waypoints.inc"

constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_2 = 19;
constexpr unsigned int StateVersion = 3;

using u8 = unsigned char;

// Array lengths of the record.
constexpr unsigned int STREAM_SLOTS = 16;
constexpr unsigned int OPENING_UNIT_COUNT = 4;
constexpr unsigned int OPENING_UNITS_SAVED = 2;
constexpr unsigned int CAMP_UNIT_COUNT = 20;
constexpr unsigned int GIANT_SLOT_COUNT = 10;
constexpr unsigned int DWARF_COUNT = 10;
constexpr unsigned int DWARF_GROUP_COUNT = 12;
constexpr unsigned int WAVE_SLOT_COUNT = 4;
constexpr unsigned int AMBUSHER_COUNT = 7;

// Countdown timers, by number. OnCountdownTimer (Dispatch.cpp) switches over
// every name with no default, so a number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_ROGUE_TALK = 1,
    TIMER_NECROMANCER_OBJECTIVE = 3,
    TIMER_AFTER_LOAD = 5,
    TIMER_INCOME = 6,
    TIMER_INCOME_END = 7,
    TIMER_VAMPIRE_DROP_2 = 13,
    TIMER_VAMPIRE_DROP_3 = 14,
    TIMER_ENCOUNTER_START = 25,
    TIMER_SWARM_1 = 26,
    TIMER_SWARM_2 = 27,
    TIMER_SWARM_3 = 28,
    TIMER_STASIS_LOW_OPEN = 29,
    TIMER_STASIS_LOW_REVEAL = 30,
    TIMER_STASIS_LOW_JOINS = 31,
    TIMER_STASIS_LOW_CLOSE = 32,
    TIMER_STASIS_HIGH_OPEN = 33,
    TIMER_STASIS_HIGH_REVEAL = 34,
    TIMER_STASIS_HIGH_JOINS = 35,
    TIMER_STASIS_HIGH_CLOSE = 36,
    TIMER_EXPOSE_PYLONS = 37,
    TIMER_GRID_FALLEN = 38,
    TIMER_AI_PLAYER_1 = 39,
    TIMER_CAMP_OBJECTIVE = 44,
    TIMER_GIANTS_REST = 45,
    TIMER_GIANT_SITS_1 = 46,
    TIMER_GIANT_SITS_2 = 47,
    TIMER_GIANT_SITS_3 = 48,
    TIMER_GIANT_SITS_4 = 49,
    TIMER_GIANT_SITS_5 = 50,
    TIMER_GIANT_RESTS_1 = 51,
    TIMER_GIANT_RESTS_2 = 52,
    TIMER_GIANT_RESTS_3 = 53,
    TIMER_GIANT_RESTS_4 = 54,
    TIMER_GIANT_RESTS_5 = 55,
    TIMER_WAR_FROM_CAMP = 63,
    TIMER_WAR_FROM_REWARD = 64,
    TIMER_SURVEYOR_WEST_PLANT = 69,
    TIMER_SURVEYOR_NORTH_PLANT = 70,
    TIMER_SURVEYOR_WEST_BACK = 71,
    TIMER_SURVEYOR_NORTH_BACK = 72,
    TIMER_SURVEYOR_WEST_RAIDER = 73,
    TIMER_SURVEYOR_NORTH_RAIDER = 74,
    TIMER_SURVEYOR_WEST_STRIKE = 75,
    TIMER_SURVEYOR_NORTH_STRIKE = 76,
    TIMER_SURVEYOR_LORE = 78,
    TIMER_NEXT_WAVE = 79,
    TIMER_ENCOUNTER_CREATURE = 328,
    TIMER_ENCOUNTER_SEIZE = 370,
    TIMER_ENCOUNTER_END = 379,
};

// ---------------------------------------------------------------------------
// The saved record, in block order (the offsets are those of the block).

struct MissionState {
    float SavedSoundLevels[4] = {};                      //   4
    unsigned int UnitLevel = 0;                          //  20
    unsigned int Champion = 0;                           //  24
    unsigned int ChampionType = 0;                       //  28
    u8 IncomeStopped = 0;                                //  32
    unsigned int AllianceGrid = 0;                       //  33
    u8 OpeningUnitsSent = 0;                             //  37
    unsigned int GiantLeader = 0;                        //  38
    unsigned int GiantFollower = 0;                      //  42
    u8 GiantLeaderHeard = 0;                             //  46
    unsigned int Reserved47 = 0;                         //  47
    u8 Reserved51 = 0;                                   //  51
    u8 GiantCampHalted = 0;                              //  52
    unsigned int DwarfLeader = 0;                        //  53
    u8 DwarfQuestTaken = 0;                              //  57
    u8 DwarfItemAsked = 0;                               //  58
    u8 Reserved59 = 0;                                   //  59
    u8 DwarfRewarded = 0;                                //  60
    unsigned int Necromancer = 0;                        //  61
    u8 NecromancerDead = 0;                              //  65
    unsigned int NecromancerState = 0;                   //  66
    unsigned int Minotaur1 = 0;                          //  70
    unsigned int Minotaur1State = 0;                     //  74
    u8 Minotaur1Done = 0;                                //  78
    unsigned int Minotaur2 = 0;                          //  79
    unsigned int Minotaur2State = 0;                     //  83
    u8 Minotaur2Done = 0;                                //  87
    unsigned int Minotaur3 = 0;                          //  88
    unsigned int Minotaur3State = 0;                     //  92
    u8 Minotaur3Done = 0;                                //  96
    unsigned int VampireDropStage = 0;                   //  97
    unsigned int Reserved101 = 0;                        // 101
    u8 NecromancerObjectiveGiven = 0;                    // 105
    unsigned int UndeadMinotaur1 = 0;                    // 106
    unsigned int UndeadMinotaur2 = 0;                    // 110
    unsigned int UndeadMinotaurKilled = 0;               // 114
    unsigned int Reserved118 = 0;                        // 118
    L_Vector ReservedPosition122;                        // 122
    L_Vector ReservedPosition138;                        // 138
    unsigned int ReservedID154 = 0;                      // 154
    unsigned int ReservedID158 = 0;                      // 158
    unsigned int Reserved162 = 0;                        // 162
    unsigned int Reserved166 = 0;                        // 166
    unsigned int OrderTroops[4] = {};                    // 170
    unsigned int ReservedID186 = 0;                      // 186
    unsigned int Reserved190 = 0;                        // 190
    unsigned int AmbushStage = 0;                        // 194
    unsigned int Reserved198 = 0;                        // 198
    unsigned int AmbushWarned = 0;                       // 202
    unsigned int EncounterCreature = 0;                  // 206
    unsigned int EncounterVictim = 0;                    // 210
    unsigned int EncounterCreatureState = 0;             // 214
    u8 MissionWon = 0;                                   // 218
    unsigned int Bridge = 0;                             // 219
    unsigned int BridgePylon1 = 0;                       // 223
    unsigned int BridgePylon2 = 0;                       // 227
    unsigned int PylonsDestroyed = 0;                    // 231
    unsigned int Reserved235 = 0;                        // 235
    unsigned int Rogue = 0;                              // 239
    unsigned int LightEffects[4] = {};                   // 243
    unsigned int Reserved259[4] = {};                    // 259
    u8 Reserved275 = 0;                                  // 275
    unsigned int EncounterRunning = 0;                   // 276
    unsigned int LizardGrid = 0;                         // 280
    unsigned int StasisCenter = 0;                       // 284
    unsigned int DialogueStreams[STREAM_SLOTS] = {};     // 288, counted
    unsigned int OpeningUnits[OPENING_UNIT_COUNT] = {};  // 356, counted: slots 0 and 1 only
    unsigned int ReservedIDsA[3] = {};                   // 368, counted
    unsigned int ReservedIDsB[3] = {};                   // 384, counted
    unsigned int Dwarf[DWARF_COUNT] = {};                // 400, counted
    unsigned int JumpingVampires[3] = {};                // 444, counted
    unsigned int OrderSorcerers[3] = {};                 // 460, counted
    unsigned int Ambushers[AMBUSHER_COUNT] = {};         // 476, counted
    unsigned int StasisLow = 0;                          // 508
    unsigned int StasisHigh = 0;                         // 512
    unsigned int CampUnits[CAMP_UNIT_COUNT] = {};        // 516, counted
    unsigned int CampMembers = 0;                        // 600
    unsigned int CampMembersKilled = 0;                  // 604
    u8 CampCleared = 0;                                  // 608
    unsigned int GiantSlots[GIANT_SLOT_COUNT] = {};      // 609, counted
    unsigned int GiantReinforcements[GIANT_SLOT_COUNT] = {}; // 653, counted
    unsigned int DwarfGroup[DWARF_GROUP_COUNT] = {};     // 697, counted
    unsigned int InvaderWave[WAVE_SLOT_COUNT] = {};      // 749, counted
    u8 SidedWithDwarf = 0;                               // 769
    u8 WarDecided = 0;                                   // 770
    u8 WarPending = 0;                                   // 771
    unsigned int UndeadMinotaur3 = 0;                    // 772
    unsigned int UndeadMinotaur4 = 0;                    // 776
    unsigned int AmbientSounds[3] = {};                  // 780
    unsigned int GatheringCount = 0;                     // 792
    u8 Item0Lost = 0;                                    // 796
    u8 Item0Pair = 0;                                    // 797
    u8 Item2Lost = 0;                                    // 798
    u8 Item2Pair = 0;                                    // 799
    u8 Item15Lost = 0;                                   // 800
    u8 Item15Pair = 0;                                   // 801
    unsigned int PlacesVisited = 0;                      // 802
    unsigned int SurveyorWest = 0;                       // 806
    unsigned int PlanterWest = 0;                        // 810
    unsigned int SurveyorNorth = 0;                      // 814
    unsigned int PlanterNorth = 0;                       // 818
    unsigned int SurveyorHeard = 0;                      // 822
    unsigned int RaiderWest = 0;                         // 826
    unsigned int RaiderNorth = 0;                        // 830
    unsigned int Reserved834 = 0;                        // 834
};

extern MissionState S;

// ---------------------------------------------------------------------------
// Not saved.

// GetDifficultyLevel, read by Setup and again by Load.
extern unsigned int Difficulty;
// The four characters of the opening ("Wowen_Overlook", "Redfang_Overlook",
// "Blackclaw_Overlook", "Silverblade_Overlook").
extern unsigned int OverlookUnits[4];
// A unit ID no step sets; handed to the host with the others before a save.
extern unsigned int UnsetUnit;
// Set once EndGame has been called, so that the battle ends once.
extern bool BattleEnded;

#define MARSHBORN_OP_2_DECLARE_WAYPOINT(var, name) extern unsigned int var;
MARSHBORN_OP_2_WAYPOINTS_BEFORE_SOUNDS(MARSHBORN_OP_2_DECLARE_WAYPOINT)
MARSHBORN_OP_2_WAYPOINTS_AFTER_SOUNDS(MARSHBORN_OP_2_DECLARE_WAYPOINT)
#undef MARSHBORN_OP_2_DECLARE_WAYPOINT

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// The override set of `unit` by difficulty (no call for another value).
inline void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                                 unsigned int hard)
{
    SetOverrideByDifficulty(bsi, Difficulty, unit, easy, normal, hard);
}

// A unit's scale as the creating calls take it.
inline L_Vector Scale(float s)
{
    L_Vector v;
    v.x = s;
    v.y = s;
    v.z = s;
    return v;
}

// ---------------------------------------------------------------------------
// Setup and look-ups (State.cpp, MapLookups.cpp)
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
// The opening's four characters are not saved: Load looks them up again,
// so that a game saved before the start of play plays its opening with them.
void LookupOverlookUnits(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);
void SetupSpawnOverrides(BattleScriptInterface* bsi);
void SetupLights(BattleScriptInterface* bsi);

// Dialogue streams (DialogueStreams.cpp)
void BuildDialogueStreams(BattleScriptInterface* bsi);
void BuildDwarfStreams(BattleScriptInterface* bsi);
void BuildNecromancerStream(BattleScriptInterface* bsi);
void BuildGiantLeaderStreams(BattleScriptInterface* bsi);
void BuildSurveyorStream(BattleScriptInterface* bsi, bool west);
// The surveyors' node as a freshly loaded plug-in holds it (Setup).
void ForgetSurveyorNode();
void PlayRogueMonologue(BattleScriptInterface* bsi);
void PlayCampClearedMonologue(BattleScriptInterface* bsi, unsigned int speaker);
void StartStream(BattleScriptInterface* bsi, unsigned int slot);

// Dispatch (Dispatch.cpp)
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int a2);
// Timers 46 to 50 may each seat their giant again (Setup).
void ClearGiantSeats();

// Giant camp (GiantCamp.cpp)
void SetupGiantCamp(BattleScriptInterface* bsi);
void HandleGiantCamp(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
bool IsGiantSlotUnit(unsigned int id);
void RespawnGiant(BattleScriptInterface* bsi, unsigned int unit);
void SendGiantsToRest(BattleScriptInterface* bsi);
void TurnGiantToRest(BattleScriptInterface* bsi, unsigned int unit);
void GiantsTurnToRest(BattleScriptInterface* bsi);
void GiantSitsDown(BattleScriptInterface* bsi, unsigned int timer);
void GiantRests(BattleScriptInterface* bsi, unsigned int timer);

// Dwarf quest and the war (DwarfWar.cpp)
void SetupDwarf(BattleScriptInterface* bsi);
void HandleDwarf(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void RewardDwarfQuest(BattleScriptInterface* bsi);
void StartWar(BattleScriptInterface* bsi);
void PlayWarScene(BattleScriptInterface* bsi);
void PlayWarCinematic(BattleScriptInterface* bsi);
void JudgeWar(BattleScriptInterface* bsi);

// Minotaurs, necromancer and undead (Minotaurs.cpp)
void SetupMinotaur1(BattleScriptInterface* bsi);
void SetupMinotaur2(BattleScriptInterface* bsi);
void SetupMinotaur3(BattleScriptInterface* bsi);
void SetupNecromancer(BattleScriptInterface* bsi);
void SetupUndeadMinotaurs(BattleScriptInterface* bsi);
void UpdateMinotaur1(BattleScriptInterface* bsi);
void UpdateMinotaur3(BattleScriptInterface* bsi);
void HandleNecromancerDeath(BattleScriptInterface* bsi);
void SummonUndead(BattleScriptInterface* bsi);
void GiveNecromancerObjective(BattleScriptInterface* bsi);

// Vampires and stasis creatures (Vampires.cpp)
void DropJumpingVampire(BattleScriptInterface* bsi);
void StartVampireSwarm(BattleScriptInterface* bsi);
void SetupStasisCreatures(BattleScriptInterface* bsi);
void RunSwarmTimer(BattleScriptInterface* bsi, unsigned int timer);

// Ambush, surveyors and raiders (AmbushSurveyors.cpp)
void SetupAmbush(BattleScriptInterface* bsi);
void TriggerAmbush(BattleScriptInterface* bsi);
void SetupSurveyors(BattleScriptInterface* bsi);
void HandleSurveyors(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);

// Marked places and the gathering quest (Gathering.cpp)
void SetupGatheringQuest(BattleScriptInterface* bsi);
void RegisterMarkedPlaces(BattleScriptInterface* bsi);
void HandleGathering(BattleScriptInterface* bsi, BSEvent code, unsigned int value, unsigned int a3);
bool IsExplorationWaypoint(unsigned int wp);

// Staged encounter (Encounter.cpp)
void ApproachEncounterCreature(BattleScriptInterface* bsi);
void RunEncounter(BattleScriptInterface* bsi, BSEvent code, unsigned int value);

// Pylons, invaders and victory (Invasion.cpp)
void ResetInvasion(BattleScriptInterface* bsi);
void ExposeBridgePylons(BattleScriptInterface* bsi);
void SendInvaderWave(BattleScriptInterface* bsi);
void OnInvaderKilled(BattleScriptInterface* bsi, unsigned int unit);
void OnPylonDestroyed(BattleScriptInterface* bsi);
void OnAllUnitsDeadNoResources(BattleScriptInterface* bsi);

// Game start and opening (Opening.cpp)
void CreateOpeningUnits(BattleScriptInterface* bsi);
void StartMission(BattleScriptInterface* bsi);
void PlayOpeningCinematic(BattleScriptInterface* bsi);
void CreateOrderTroops(BattleScriptInterface* bsi);
void CreateChampion(BattleScriptInterface* bsi, unsigned int& slot, unsigned int wp);
void CreateRogue(BattleScriptInterface* bsi);
// Orders an opening unit that was ever assigned (a slot a load left at 0 is
// skipped).
void SendOpeningUnit(BattleScriptInterface* bsi, unsigned int slot, unsigned int wp);

// Invasion and ending cinematics (Cinematics.cpp)
void PlayInvasionCinematic(BattleScriptInterface* bsi);
void PlayEndingCinematic(BattleScriptInterface* bsi);
