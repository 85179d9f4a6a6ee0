// Vanguard_Op_3: every variable of the jungle-temple mission, its waypoint
// IDs, its constants, and the steps and handlers its files share.
//
// All mission variables live as long as the library stays loaded and are 0
// when it has just been loaded. The saved ones are written by Save in the
// order of SaveLoad.cpp; the waypoint IDs are looked up again by Load.
#pragma once

#include <initializer_list>

#include "BSEvent.h"
#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_String.h"

// ---------------------------------------------------------------------------
// Constants

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_3 = 2;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"

// What UnitSetNPCDialogueState takes.
enum NPC_DIALOGUE_STATE : unsigned int {
    NPC_DIALOGUE_STATE_NONE = 0,
    NPC_DIALOGUE_STATE_QUEST_AVAILABLE = 1,
    NPC_DIALOGUE_STATE_QUEST_ACTIVE = 2,
    NPC_DIALOGUE_STATE_QUEST_DONE = 3,
};

// Countdown timers, by number: OnCountdownTimer (Dispatch.cpp) names every
// one in its switch, so one number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_UNUSED = 3,             // handled, never armed
    TIMER_FREE_CAPTIVE = 8,
    TIMER_BOULDER_HINT = 15,
    TIMER_SPIRIT_GREETING = 22,
    TIMER_BOG_1 = 23,
    TIMER_BOG_2 = 24,
    TIMER_BOG_3 = 25,
    TIMER_ARCHWAY_SOUNDS = 26,
    TIMER_RANGER_REPORT = 27,
    TIMER_WIZARD_GREETING = 29,
    TIMER_COBRA_SOUNDS_STOP = 30,
    TIMER_PALADIN_CINEMATIC = 31,
    TIMER_HORSES_REAR = 33,
    TIMER_HORSES_IDLE = 34,
    TIMER_MUMMY_2_FEASTS = 38,
    TIMER_MUMMY_3_FEASTS = 39,
    TIMER_HORSE_WATCH_AGAIN = 41,
};

constexpr unsigned int STREAM_COUNT = 22;
constexpr unsigned int SOUND_HANDLE_COUNT = 8;

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Waypoints: one variable per name, named after it, in look-up order.

#define VANGUARD_OP_3_WAYPOINTS(X)                                                                                   \
    X(WP_OPEN_CIN_MARRYN_SPAWN) X(WP_OPEN_CIN_BASTION_SPAWN) X(WP_OPEN_CIN_KAEL_SPAWN) X(WP_OPEN_CIN_SEER_SPAWN)   \
    X(WP_OPEN_CIN_MARRYN_TARGET) X(WP_OPEN_CIN_BASTION_TARGET) X(WP_OPEN_CIN_KAEL_TARGET)                          \
    X(WP_OPEN_CIN_SEER_TARGET) X(WP_OPEN_CIN_CHAMPS_FACE) X(WP_OPEN_CIN_KAEL_JUNGLE_FACE)                          \
    X(WP_OPEN_CIN_SEER_JUNGLE_FACE) X(WP_OPEN_CIN_SEARCH_BASTION_SPAWN) X(WP_OPEN_CIN_SEARCH_RANGER_TARGET)        \
    X(WP_OPEN_CIN_SEARCH_KAEL_SPAWN) X(WP_OPEN_CIN_SEARCH_KAEL_FACE) X(WP_OPEN_CIN_SEARCH_SEER_SPAWN)              \
    X(WP_OPEN_CIN_SEARCH_RANGER_SPAWN) X(WP_SCOUTING_RANGER_TARGET) X(WP_SCOUTING_RANGER_SPAWN)                    \
    X(WP_MEDUSA_SNAKE_1) X(WP_MEDUSA_SNAKE_2) X(WP_MEDUSA_SNAKE_3) X(WP_OPEN_CIN_LIZARD_4)                         \
    X(WP_OPEN_CIN_LIZARD_5) X(WP_ELDERLY_WIZARD_1) X(WP_ELDERLY_WIZARD_1_GO) X(WP_ARCHEOLOGIST) X(WP_ZOMBIE_BOG)  \
    X(WP_BOG_ZOMBIE_1) X(WP_BOG_ZOMBIE_2) X(WP_BOG_ZOMBIE_3) X(WP_MUMMY_FEAST_SETUP) X(WP_FEASTING_MUMMY_1)       \
    X(WP_FEASTING_MUMMY_2) X(WP_FEASTING_MUMMY_3) X(WP_FEASTING_MUMMY_ATTACK) X(WP_GENIE) X(WP_LOST_ADVENTURER)   \
    X(WP_LOST_ADVENTURER_2) X(WP_EXIT_1) X(WP_EXIT_2) X(WP_ARCHWAY) X(WP_UMBERHULK) X(WP_UMBERHULK_TRIGGER)       \
    X(WP_TEMPLE) X(WP_TEMPLE_DAIS) X(WP_ARCHON_1) X(WP_ARCHON_2) X(WP_ARCHON_3) X(WP_LIZARD_ARMY_TRIGGER)         \
    X(WP_WIZARD_BRIDGE) X(WP_BRIDGE) X(WP_ELDAVRIN_SPIRIT_1) X(WP_ELDAVRIN_SPIRIT_2) X(WP_ALTAR)                  \
    X(WP_CAPTIVE_MARRYN) X(WP_PRISON_GATE) X(WP_MARRYN_RELEASED_GO) X(WP_NEW_CHAMPION) X(WP_GAME_CAMERA)          \
    X(WP_ORATORY) X(WP_BRIDGE_REVEAL) X(WP_BRIDGE_REVEAL_TRIGGER1) X(WP_BRIDGE_REVEAL_TRIGGER2)                    \
    X(WP_ADVENTURER_GO_1) X(WP_ADVENTURER_GO_2) X(WP_ADVENTURER_GO_3) X(WP_ADVENTURER_GO_4)                        \
    X(WP_ADVENTURER_GO_5) X(WP_ADVENTURER_GO_6) X(WP_ADVENTURER_GO_7) X(WP_UMBRAHULK_FACE) X(WP_MARRYN_CAGE)      \
    X(WP_END_MARRYN_SPAWN) X(WP_END_BASTION_SPAWN) X(WP_END_KAEL_SPAWN) X(WP_END_SEER_SPAWN) X(WP_END_CAPTAIN_1)  \
    X(WP_END_CAPTAIN_2) X(WP_END_BASTION_TARGET) X(WP_END_KAEL_TARGET) X(WP_END_SEER_TARGET) X(WP_SEAL_OF_LIGHT)  \
    X(WP_SEAL_CHAMPION_GO) X(WP_BOULDER_TARGET) X(WP_CHAMPION) X(WP_OPEN_CIN_MARRYN_SPAWN_2)                       \
    X(WP_LIZARD_ARMY_1) X(WP_LIZARD_ARMY_2) X(WP_LIZARD_ARMY_3) X(WP_LIZARD_ARMY_4) X(WP_LIZARD_ARMY_5)           \
    X(WP_LIZARD_ARMY_6) X(WP_LIZARD_ARMY_7) X(WP_LIZARD_ARMY_8) X(WP_LIZARD_ARMY_9) X(WP_LIZARD_ARMY_10)          \
    X(WP_LIZARD_ARMY_11) X(WP_LIZARD_ARMY_12) X(WP_MEDUSA_CIN_SPIRIT_1) X(WP_MEDUSA_CIN_SPIRIT_2)                 \
    X(WP_MEDUSA_CIN_SPIRIT_3) X(WP_PALADIN_KNIGHT_1_SPAWN) X(WP_PALADIN_KNIGHT_2_SPAWN)                            \
    X(WP_PALADIN_KNIGHT_1_TARGET) X(WP_PALADIN_KNIGHT_2_TARGET) X(WP_LIZARD_BASE) X(WP_LIZARD_EXPANSION_GRID)     \
    X(WP_NEXUS_TUTORIAL) X(WP_MEDUSA_CIN_SPIRIT_2_TARGET) X(WP_PALADIN_HORSE_2_TARGET)                             \
    X(WP_PALADIN_HORSE_3_SPAWN) X(WP_PALADIN_HORSE_1_SPAWN)

#define VANGUARD_OP_3_DECLARE_WAYPOINT(name) extern unsigned int name;
VANGUARD_OP_3_WAYPOINTS(VANGUARD_OP_3_DECLARE_WAYPOINT)
#undef VANGUARD_OP_3_DECLARE_WAYPOINT

// ---------------------------------------------------------------------------
// Saved variables (SaveLoad.cpp gives their order). IDs are host handles:
// all-ones is "none", 0 "never assigned".

// Dialogue and sound.
extern unsigned int streamIDs[STREAM_COUNT];
extern float savedSoundLevels[4];
extern unsigned int soundHandles[SOUND_HANDLE_COUNT];

// Champion and difficulty.
extern unsigned int champion;
extern unsigned int difficulty;

// Characters.
extern unsigned int wizard;
extern bool wizardAtBridge;
extern unsigned int wizardHintGiven;
extern unsigned int archeologist;
extern bool archeologistItemFound;
extern bool archeologistMet;
extern bool archeologistQuestDone;
extern bool archeologistRepeatPlayed;
extern unsigned int lostAdventurer;
extern bool adventurerItemLost;
extern bool adventurerRescued;
extern bool adventurerThanked;
extern unsigned int adventurerGuardKills;
extern unsigned int adventurerGuards[2];
extern unsigned int spirit;
extern bool spiritSpoke;
extern unsigned int thrallMaster;
extern unsigned int thrall;
extern bool thrallMasterKilled;
extern unsigned int captive;
extern bool captiveFreed;
extern unsigned int prison;
extern unsigned int cageGuards[2];
extern unsigned int scoutingRanger;
extern unsigned int paladinTome;
extern unsigned int paladinHorses[3];
extern bool paladinSceneArmed;

// Places and objects.
extern unsigned int archway;
extern unsigned int templeDais;
extern unsigned int altarDoor;
extern unsigned int winch;
extern unsigned int bridge;
extern unsigned int sealOfLight;
extern unsigned int medusaSeal;
extern unsigned int medusaWall;
extern unsigned int overworldStair;
extern unsigned int underworldStair;
extern unsigned int humanStatue;
extern unsigned int steelforgedStatue;
extern unsigned int demonStatue;
extern unsigned int oratory;
extern unsigned int archonSpellCount;
extern unsigned int spellExcludedObject;
extern unsigned int boulderTrap;
extern unsigned int boulders[5];
extern unsigned int lizardBaseGrid;
extern unsigned int lizardExpansionGrid;

// Enemies and victory.
extern unsigned int medusa;
extern bool medusaKilled;
extern unsigned int cobraSpawn;
extern bool cobrasEliminated;
extern bool medusaSceneDone;
extern bool medusaSpellCast;
extern unsigned int spellWatchUnit;
extern unsigned int mummies[3];
extern unsigned int bogZombies[3];
extern unsigned int tribalBoss;
extern unsigned int tribalDefender2;
extern unsigned int tribalDefender5;
extern unsigned int tribalBossGroupKills;
extern bool tribalBossGroupDone;
extern unsigned int tribalDefender0;
extern unsigned int tribalDefender1;
extern unsigned int tribalDefenderKills;
extern bool tribalDefendersDone;
extern bool lizardForcesDone;

// Saved, used by no step.
extern unsigned char reservedByte[7]; // 1 to 6
extern unsigned int reservedWord[8];  // 1 to 7
extern unsigned int reservedUnit;

// Not saved: the battle has ended (EndGame was called); nothing is handled
// after it. A loaded game is one still being fought.
extern bool battleEnded;

// ---------------------------------------------------------------------------
// Small shared steps.

void StartStream(BattleScriptInterface* bsi, unsigned int slot);
void ArmTimer(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int userValue = NONE_ID);
void WatchPlayerNear(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint, unsigned int radius);
unsigned int ObjectID(BattleScriptInterface* bsi, const char* name);

// State and setup (State.cpp), look-ups and difficulty tables (MapLookups.cpp).
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void BuildDialogueStreams(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);

// Dispatch and the end (Dispatch.cpp). CheckVictory gives whether the
// battle has ended.
bool CheckVictory(BattleScriptInterface* bsi, unsigned int code);

// Cinematics (Cinematics.cpp, OpeningCinematic.cpp, LaterCinematics.cpp).
void LaunchOpeningCinematic(BattleScriptInterface* bsi);
void LaunchMedusaDefeatCinematic(BattleScriptInterface* bsi);
void LaunchArchonCinematic(BattleScriptInterface* bsi);
void LaunchEndingCinematic(BattleScriptInterface* bsi);
void LaunchPaladinCinematic(BattleScriptInterface* bsi);
void OpeningCinematic(BattleScriptInterface* bsi);
void MedusaDefeatCinematic(BattleScriptInterface* bsi);
void ArchonCinematic(BattleScriptInterface* bsi);
void PaladinCinematic(BattleScriptInterface* bsi);
void EndingCinematic(BattleScriptInterface* bsi);

// Wizard and bridge (Wizard.cpp).
void CreateWizard(BattleScriptInterface* bsi);
void BuildWizardStreams(BattleScriptInterface* bsi);
void WizardEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int value);
void BridgeEvent(BattleScriptInterface* bsi, unsigned int code);
void WizardBridgeTalk(BattleScriptInterface* bsi);

// Archeologist and lost adventurer (Archeologist.cpp).
void BuildArcheologistStreams(BattleScriptInterface* bsi);
void BuildAdventurerStreams(BattleScriptInterface* bsi);
void ArcheologistGreet(BattleScriptInterface* bsi);
void ArcheologistEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y);
void ArcheologistItemFound(BattleScriptInterface* bsi);
void AdventurerGreet(BattleScriptInterface* bsi);
void StartAdventurerArrivalTalk(BattleScriptInterface* bsi);
void AdventurerEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y);

// Medusa, spirit and thrall (Medusa.cpp).
void SetUpMedusa(BattleScriptInterface* bsi);
void BuildSpiritStreams(BattleScriptInterface* bsi);
void StartSpiritGreeting(BattleScriptInterface* bsi);
void StartSpiritAltarTalk(BattleScriptInterface* bsi);
void MedusaSpiritEvent(BattleScriptInterface* bsi, unsigned int x, unsigned int y, unsigned int code);
void SpiritAltarEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int w, unsigned int u);
void ThrallEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y);

// Captive, scouting ranger and lizard army (Captive.cpp).
void ArmScoutingTrigger(BattleScriptInterface* bsi);
void RegisterTribalBossGroup(BattleScriptInterface* bsi);
void PrisonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y);
void FreeCaptive(BattleScriptInterface* bsi);
void ScoutingRangerEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y);
void LizardForcesEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1);
void TribalBossGroupEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1);
void TribalBossGroupAfterLoad(BattleScriptInterface* bsi);

// Temple, archons, traps and mummies (Temple.cpp).
void TempleEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int waypoint);
void ArchonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int object);
void BoulderTrapEvent(BattleScriptInterface* bsi, unsigned int code);
void ArmBogTimers(BattleScriptInterface* bsi);
void SetUpMummyFeast(BattleScriptInterface* bsi);
void MummyEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int r);

// Paladin tome and horses (Paladin.cpp).
void PaladinEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x);
void PaladinHorseEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int y, unsigned int z);
