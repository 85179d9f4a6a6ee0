// Marshborn_Op_1: the mission's one state record, the waypoints it looks up,
// its timers and constants, and the steps the files of the mission share.
//
// Every ID, flag, counter and array kept between two calls of the entry
// points lives in `MissionState`; Save and Load walk it in one field list
// (SaveLoad.cpp). Waypoint IDs, the patrol routes and the generator are
// looked up or seeded again by Load and never saved.
#pragma once

#include <string_view>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_Random.h"
#include "L_String.h"

// ---------------------------------------------------------------------------
// Constants

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_1 = 0;
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_1 = 18;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"
constexpr unsigned int StateVersion = 1;

// Countdown timers, by number. OnTimer (Dispatch.cpp) switches over every
// name without a default, so one number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_AFTER_LOAD = 2,
    // Teaching hints and lore entries.
    TIMER_HINT_SELECT = 3,
    TIMER_HINT_PICKUP = 4,
    TIMER_HINT_MOVE = 5,
    TIMER_HINT_COMBAT = 6,
    TIMER_HINT_108 = 7,
    TIMER_HINT_UNDERWORLD = 11,
    TIMER_HINT_BASKETS = 20,
    TIMER_LORE_FEUD = 21,
    TIMER_LORE_BRIDGE = 23,
    TIMER_HINT_TRAIN = 24,
    TIMER_HINT_SECONDARY_LOW = 25,
    TIMER_LORE_CAPTIVES = 26,
    TIMER_HINT_115 = 27,
    TIMER_LORE_SHAMANS = 54,
    // The feud.
    TIMER_FEUD_BACKUP_SPEAKS = 18,
    // The skeleton army, one skeleton each.
    TIMER_SKELETON_1 = 28,
    TIMER_SKELETON_2 = 29,
    TIMER_SKELETON_3 = 30,
    TIMER_SKELETON_4 = 31,
    TIMER_SKELETON_5 = 32,
    TIMER_SKELETON_6 = 33,
    TIMER_SKELETON_7 = 34,
    TIMER_SKELETON_8 = 35,
    TIMER_SKELETON_9 = 36,
    TIMER_SKELETON_10 = 37,
    // The tomb.
    TIMER_MUMMY_DORMANT = 39,
    TIMER_TOMB_WAKES = 40,
    TIMER_MUMMY_RISES = 41,
    TIMER_TOMB_UNDEAD_1 = 42,
    TIMER_TOMB_UNDEAD_4 = 43,
    TIMER_TOMB_UNDEAD_3 = 44,
    TIMER_TOMB_UNDEAD_2 = 45,
    TIMER_TOMB_UNDEAD_5 = 46,
    TIMER_HARD_UNDEAD_1 = 47,
    TIMER_HARD_UNDEAD_2 = 48,
    TIMER_HARD_UNDEAD_3 = 49,
    // The crypt.
    TIMER_CRYPT_PLATE_RISES = 55,
    TIMER_CRYPT_PLATE_ARMED = 56,
    // The shrine.
    TIMER_FIRST_OFFERING = 57,
    TIMER_FINAL_OFFERING = 58,
    // The gate.
    TIMER_SECOND_WAVE = 65,
    TIMER_GATE_APPROACHED = 66,
};

// Dialogue tags the mission watches.
constexpr unsigned int TAG_FEUD_QUARREL = 17;
constexpr unsigned int TAG_FEUD_BACKUP = 19;
constexpr unsigned int TAG_BRIDGE_FIGHT = 22;
constexpr unsigned int TAG_TOMB_WAKES = 38;
constexpr unsigned int TAG_SHAMAN_TASKS = 51;
constexpr unsigned int TAG_OFFERING_TALK = 52;
constexpr unsigned int TAG_FINAL_OFFERING = 53;
constexpr unsigned int TAG_GRAVEYARD = 61;

// Stream slots of `DialogueStreams`.
enum StreamSlot : unsigned int {
    STREAM_FEUD = 0,
    STREAM_FEUD_BACKUP = 1,
    STREAM_BRIDGE = 2,
    STREAM_CAPTIVES = 3,
    STREAM_INSCRIPTION_231_FIRST = 4,
    STREAM_INSCRIPTION_231_SECOND = 5,
    STREAM_INSCRIPTION_SKINK_FIRST = 6,
    STREAM_INSCRIPTION_SKINK_SECOND = 7,
    STREAM_SHAMAN_TASKS = 8,
    STREAM_SHAMAN_WAITING = 9,
    STREAM_SHAMAN_OFFERING = 10,
    STREAM_SHAMAN_FINAL = 11,
    STREAM_GRAVEYARD = 12,
    STREAM_COUNT = 13,
};

constexpr unsigned int BASKET_COUNT = 8;
constexpr unsigned int MAZE_MINOTAUR_COUNT = 10;
constexpr unsigned int PIKE_CREATURE_COUNT = 12;
constexpr unsigned int SHELF_COUNT = 4;
constexpr unsigned int GATE_DEFENDER_SLOTS = 16;
constexpr unsigned int CRYPT_UNDEAD_COUNT = 10;

// ---------------------------------------------------------------------------
// The record. Fields in saved order (SaveLoad.cpp writes them so); flags
// are bytes, 0 or 1.

struct MissionState {
    unsigned int DialogueStreams[STREAM_COUNT];
    float SoundLevels[4];
    unsigned int Difficulty;
    unsigned int EnemyLevel;
    unsigned int ChampionID;
    unsigned char SelectHintDone;
    unsigned char MoveHintDone;
    unsigned char PickupHintDone;
    unsigned char TrainHintDone;
    unsigned char CombatHintDone;
    unsigned char ZerthHintDone;
    unsigned int TikiTorches[4];
    unsigned int FeudBrother1;
    unsigned int FeudBrother2;
    unsigned char FeudBackupSent;
    unsigned int FeudBackup;
    unsigned int ReservedFeudWord;
    unsigned int FeudAmbusher1;
    unsigned int FeudAmbusher2;
    unsigned int FeudBaskets[BASKET_COUNT];
    unsigned int FeudBasketContents[BASKET_COUNT];
    unsigned char FeudAmbushSprung;
    unsigned char FeudAmbusher1Dead;
    unsigned char FeudAmbusher2Dead;
    unsigned int BridgeArcher1;
    unsigned int BridgeArcher2;
    unsigned int BridgeRangers[3];
    unsigned int BridgeRangersKilled;
    unsigned char DrawbridgeHintDone;
    unsigned int ExpansionGrid;
    // The byte after ExpansionGrid: set once the mummy's tomb has been
    // cleared, so that objective 66 and its experience come once.
    unsigned char TombCleared;
    unsigned int DrawbridgeRogues[3];
    unsigned int DrawbridgeLizardman;
    unsigned int DrawbridgeLever;
    unsigned int Drawbridge;
    unsigned char DrawbridgeRaised;
    unsigned char SkinkRogueDead[3];
    unsigned char CaptivesSettled;
    unsigned int SkinkRogues[3];
    unsigned int SkinkChief;
    unsigned int Skinks[5];
    unsigned char InscriptionHintDone;
    unsigned char InscriptionRead;
    unsigned int TombInscription;
    unsigned int TombSarcophagus;
    unsigned int Mummy;
    unsigned int TombZombies[5];
    unsigned int HardZombies[3];
    unsigned int TombAwakened;
    unsigned int HardZombiesSpawned;
    unsigned int Shaman;
    unsigned int ShrineShamans[3];
    unsigned char ShamanMet;
    unsigned int ShrineObject;
    unsigned char FirstOfferingMade;
    unsigned char ShrineRestored;
    unsigned char OfferingTalkDone;
    unsigned char HasMissionItem52;
    unsigned char HasMissionItem51;
    unsigned char HasBothMissionItems;
    unsigned int CryptRogue;
    unsigned int CryptSpawnCount;
    unsigned int LastCryptSpawn;
    unsigned int Crypt;
    unsigned int CryptPlate;
    unsigned int MazeMinotaurs[MAZE_MINOTAUR_COUNT];
    unsigned int MazeRogue;
    unsigned char MazeAlarmRaised;
    unsigned int MinotaursKilled;
    unsigned int UnholyGolem;
    unsigned int PikeCreatureAwake[PIKE_CREATURE_COUNT];
    unsigned int PikeCreatures[PIKE_CREATURE_COUNT];
    unsigned int PotionShelves[SHELF_COUNT];
    unsigned int UnholyDevice;
    unsigned int ShelvesStanding;
    unsigned int ReservedShelfWord;
    unsigned int PrisonPits[3];
    unsigned int PitMinotaurs[3];
    unsigned int PitRogues[3];
    unsigned int ReservedPitWords[3];
    unsigned int BurialGrounds[2];
    // The byte after BurialGrounds: set once objective 140 has been
    // completed, so that it is completed once.
    unsigned char TombObjectiveDone;
    unsigned int GateConstruct[3];
    unsigned int GateConstructHard;
    unsigned int GateRogues[2];
    unsigned int GateRangers[4];
    unsigned int GateBerserkers[3];
    unsigned int GateObject;
    unsigned char GateBroken;
    unsigned int GateDefenders[GATE_DEFENDER_SLOTS];
    unsigned int OpeningSound1;
    unsigned int OpeningSounds[3];
    unsigned int OpeningSound5;
    unsigned int GateSounds[3];
    unsigned int ReservedWords[4];

    // In the record but never saved: Load clears it.
    unsigned char HintsAlreadyTaught;
};

extern MissionState State;

// Outside the record: the basket hint's counter and stop flag, neither
// saved nor cleared by Load.
extern unsigned int BasketHintCookie;
extern unsigned char FeudAmbushFound;

// The mission's generator, seeded by Setup and Load from the tick count.
extern L_Random MissionRandom;

// Whether EndGame has been called in this library: nothing after it acts.
extern bool BattleEnded;

// ---------------------------------------------------------------------------
// Waypoints: one ID per distinct name, looked up by LookupWaypoints in the
// order of this list. WAYPOINT("name") is the ID of a listed name; a name
// not in the list does not compile.

inline constexpr const char* WaypointNames[] = {
#include "WaypointNames.inc"
};
constexpr unsigned int WAYPOINT_COUNT = sizeof(WaypointNames) / sizeof(WaypointNames[0]);

consteval unsigned int WaypointSlot(std::string_view name)
{
    for (unsigned int i = 0; i < WAYPOINT_COUNT; ++i)
        if (name == WaypointNames[i])
            return i;
    throw "not a waypoint of the mission";
}

extern unsigned int WaypointIDs[WAYPOINT_COUNT];
#define WAYPOINT(name) (WaypointIDs[WaypointSlot(name)])

// The patrol route of one maze minotaur: the spawn point counts as the
// first point.
struct MinotaurRoute {
    unsigned int length;
    unsigned int unused;
    unsigned int points[4];
};
extern MinotaurRoute MinotaurRoutes[MAZE_MINOTAUR_COUNT];

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

inline bool IsEasy() { return State.Difficulty == DIFFICULTY_EASY; }
inline bool IsHard() { return State.Difficulty == DIFFICULTY_HARD; }

// Ends the battle once: a second call does nothing.
void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause);

// A line of a cinematic: DialoguePlayLine(actor, line, wait, delay, speaker,
// animation, variant, true, -1, true).
unsigned int PlayLine(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delayMs,
                      unsigned int speaker = NONE_ID, unsigned int animation = NONE_ID, unsigned int variant = NONE_ID);
// CinematicPrepareSound storing the levels in SoundLevels.
void PrepareSound(BattleScriptInterface* bsi);

// ---------------------------------------------------------------------------
// Steps and handlers, by the file that holds them.

// MapLookups.cpp
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);
void SetupSpawnPointOverrides(BattleScriptInterface* bsi);

// Hints.cpp
void ArmTeachingTriggers(BattleScriptInterface* bsi);
bool OnHintTimer(BattleScriptInterface* bsi, Timer timer, unsigned int cookie);

// Feud.cpp
void SetupFeudBaskets(BattleScriptInterface* bsi);
void StartFeud(BattleScriptInterface* bsi);
void StartFeudQuarrel(BattleScriptInterface* bsi);
void SpringFeudAmbush(BattleScriptInterface* bsi);
void SendFeudBackup(BattleScriptInterface* bsi);
void EndFeud(BattleScriptInterface* bsi);
void FeudAmbusherKilled(BattleScriptInterface* bsi, unsigned int unit);
void FeudBrotherKilled(BattleScriptInterface* bsi, unsigned int unit);
void FeudBackupSpeaks(BattleScriptInterface* bsi);
void BreakAmbushBaskets(BattleScriptInterface* bsi);
void BasketDestroyed(BattleScriptInterface* bsi, unsigned int object);

// Bridges.cpp
void SetupFortifiedBridge(BattleScriptInterface* bsi);
void MeetBridgeArcher(BattleScriptInterface* bsi);
void StartBridgeFight(BattleScriptInterface* bsi);
void BridgeRangerKilled(BattleScriptInterface* bsi);
void SetupDrawbridge(BattleScriptInterface* bsi);
void ArmDrawbridgeLever(BattleScriptInterface* bsi);
void ResetDrawbridge(BattleScriptInterface* bsi);
void PlayDrawbridgeScene(BattleScriptInterface* bsi);
void ToggleDrawbridge(BattleScriptInterface* bsi, bool mayHint);

// Skinks.cpp
void SetupSkinkTrouble(BattleScriptInterface* bsi);
void StartSkinkTrouble(BattleScriptInterface* bsi);
void SkinkRogueKilled(BattleScriptInterface* bsi, unsigned int index);
void SkinkKilled(BattleScriptInterface* bsi);
void FreeCaptives(BattleScriptInterface* bsi);

// Tomb.cpp
void SetupMummyTomb(BattleScriptInterface* bsi);
void ReadTombInscription(BattleScriptInterface* bsi, unsigned int reader);
void TombUnitKilled(BattleScriptInterface* bsi);
void ClearMummyTomb(BattleScriptInterface* bsi);
void CheckTombObjective(BattleScriptInterface* bsi);
void SpawnHardZombie(BattleScriptInterface* bsi, Timer timer);
void OnTombTimer(BattleScriptInterface* bsi, Timer timer);

// Shrine.cpp
void SetupShrine(BattleScriptInterface* bsi);
void MeetShaman(BattleScriptInterface* bsi);
void JoinShamans(BattleScriptInterface* bsi);
void MissionItemGained(BattleScriptInterface* bsi, unsigned int item);
void TalkToShaman(BattleScriptInterface* bsi);
void MakeFirstOffering(BattleScriptInterface* bsi);
void RestoreShrine(BattleScriptInterface* bsi);

// CryptMaze.cpp
void SetupCrypt(BattleScriptInterface* bsi);
void PlaceCryptAndMazeRogues(BattleScriptInterface* bsi);
void CryptRogueFlees(BattleScriptInterface* bsi);
void PlayCryptRogueScene(BattleScriptInterface* bsi);
unsigned int RaiseCryptUndead(BattleScriptInterface* bsi, unsigned int waypoint);
void CryptUndeadKilled(BattleScriptInterface* bsi);
void CryptPlateRises(BattleScriptInterface* bsi);
void ArmCryptPlateTrigger(BattleScriptInterface* bsi, unsigned int waypoint, float radius, unsigned int cookie);
void CryptPlateSteppedOn(BattleScriptInterface* bsi);
void SetupMaze(BattleScriptInterface* bsi);
void StartMinotaurPatrols(BattleScriptInterface* bsi);
bool IsMazeMinotaur(unsigned int unit);
void MazeRogueTurns(BattleScriptInterface* bsi);

// GolemPit.cpp
void SetupUnholyGolem(BattleScriptInterface* bsi);
void WakeUnholyGolem(BattleScriptInterface* bsi);
int FindPikeCreature(unsigned int unit);
void WakePikeCreature(BattleScriptInterface* bsi, int index, unsigned int unit);
void PikeCreatureKilled(BattleScriptInterface* bsi, int index);
void OnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object);
void SetupPrisonPit(BattleScriptInterface* bsi);
void PlayPrisonPitScene(BattleScriptInterface* bsi);

// Graveyard.cpp
void ArmGraveyardTrigger(BattleScriptInterface* bsi);
void StartGraveyardMonologue(BattleScriptInterface* bsi);
void ArmSkeletonArmy(BattleScriptInterface* bsi);
void SpawnSkeleton(BattleScriptInterface* bsi, Timer timer);

// Gate.cpp
void SetupGate(BattleScriptInterface* bsi);
void GateDefendersFaceGraveyard(BattleScriptInterface* bsi);
void ArmGateTrigger(BattleScriptInterface* bsi);
void ApproachGate(BattleScriptInterface* bsi);
void BreakGate(BattleScriptInterface* bsi);
void SendWarParty(BattleScriptInterface* bsi);

// DialogueStreams.cpp
void BuildDialogueStreams(BattleScriptInterface* bsi);
void BuildBridgeStream(BattleScriptInterface* bsi);
void StartStream(BattleScriptInterface* bsi, StreamSlot slot);

// OpeningCinematic.cpp
void PlayOpeningSequence(BattleScriptInterface* bsi);
void PlaceExpansionGrid(BattleScriptInterface* bsi);

// SideCinematics.cpp
void PlayDrawbridgeCinematic(BattleScriptInterface* bsi);
void PlayCryptRogueCinematic(BattleScriptInterface* bsi);
void PlayPrisonPitCinematic(BattleScriptInterface* bsi);
void PlayGateCinematic(BattleScriptInterface* bsi);

// EndingCinematic.cpp
void PlayEnding(BattleScriptInterface* bsi);
