// Marshborn_Op_5: the mission's state record, the variables it never saves,
// the map waypoints, the timers, the dialogue tags, and the steps and
// handlers its files share.
//
// Everything the battle keeps lives in `S`; SaveLoad.cpp writes it field by
// field as the saved block (version 4, 620 bytes after the version word).
// Flags are bytes, so that a loaded block is written back as it was read.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "BSEvent.h"
#include "CampaignHelpers.h"
#include "KeptSoundLevels.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"
#include "Waypoints.inc"

constexpr unsigned int NONE_ID = 0xFFFFFFFFu;
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_5 = 22;
constexpr unsigned int StateVersion = 4;

using u8 = unsigned char;

constexpr unsigned int STREAM_COUNT = 28;
constexpr unsigned int UW_MINOTAUR_COUNT = 12;
constexpr unsigned int NOMAD_COUNT = 6;
constexpr unsigned int PASS_MINOTAUR_COUNT = 5;
constexpr unsigned int MANTIS_COUNT = 5;
constexpr unsigned int RESERVED_PORTAL_WORDS = 6;
constexpr unsigned int MINION_SLOTS = 8;
constexpr unsigned int CAPTIVE_GROUPS = 3;
constexpr unsigned int MANTIS_PATROL_CAP = 20;

// Dialogue stream slots.
enum StreamSlot : unsigned int {
    STREAM_ALLY_0 = 0, // ally leader 0 to 3
    STREAM_GENIE_0 = 4, // genie 0 to 2
    STREAM_STRENGTH_0 = 7, // strength spirit 0 to 5
    STREAM_WITS_0 = 13, // wits spirit 0 to 5
    STREAM_NOMAD_0 = 19, // nomad leader 0 to 6
    STREAM_GATE_LORE = 26,
    STREAM_MONOLOGUE = 27,
};

// Countdown timers, by number. RunTimer (Dispatch.cpp) switches over every
// name with no default, so a number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_RESTORE_SOUND = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_DOOR_1_OPEN_ANIM = 8,
    TIMER_DOOR_1_OPEN_END = 9,
    TIMER_DOOR_1_CLOSE_ANIM = 10,
    TIMER_DOOR_1_CLOSE_END = 11,
    TIMER_DOOR_2_OPEN_ANIM = 12,
    TIMER_DOOR_2_OPEN_END = 13,
    TIMER_DOOR_2_CLOSE_ANIM = 14,
    TIMER_DOOR_2_CLOSE_END = 15,
    TIMER_PORTAL_MINIONS_DOWN = 18,
    TIMER_SUMMON_MINIONS = 19,
    TIMER_MINION = 20,
    TIMER_PORTAL_NEXT_WAVE = 23,
    TIMER_PORTAL_NEUTRAL_OFF = 25,
    TIMER_MANTIS_PATROL = 27,
    TIMER_HINT_GENIE = 31,
    TIMER_HINT_ALTAR = 32,
    TIMER_LORE_ALTAR = 33,
    TIMER_HINT_STRENGTH = 34,
    TIMER_HINT_WITS = 35,
    TIMER_LEVER_RESET = 37,
    TIMER_STRENGTH_START = 40,
    TIMER_STATUE_1 = 41,
    TIMER_MONSTER_1 = 42,
    TIMER_MONSTER_1_DOWN = 43,
    TIMER_STATUE_2 = 44,
    TIMER_MONSTER_2 = 45,
    TIMER_MONSTER_2_DOWN = 46,
    TIMER_STATUE_3 = 47,
    TIMER_MONSTER_3 = 48,
    TIMER_MONSTER_3_DOWN = 49,
    TIMER_STRENGTH_PASSED = 50,
    TIMER_WITS_START = 55,
    TIMER_PASSAGE_CAMERA = 61,
    TIMER_PASSAGE_OPEN = 62,
    TIMER_PASSAGE_WALK = 63,
    TIMER_NOMAD_0_LEAVES = 64,
    TIMER_NOMAD_1_LEAVES = 65,
    TIMER_NOMAD_2_LEAVES = 66,
    TIMER_NOMAD_3_LEAVES = 67,
    TIMER_NOMAD_4_LEAVES = 68,
    TIMER_NOMAD_5_LEAVES = 69,
    TIMER_NOMAD_GONE = 70,
    TIMER_WHOLE_EGG = 71,
    TIMER_VICTORY = 72,
    TIMER_TRIAL_SOUNDS_A = 73,
    TIMER_TRIAL_SOUNDS_B = 74,
    TIMER_WAR_PARTY = 75,
};

// Dialogue tags the mission arms (code 131).
enum Tag : unsigned int {
    TAG_GENIE_FREED = 1,
    TAG_GATE_LORE_READ = 2,
    TAG_MONOLOGUE = 3,
    TAG_GENIE_GREETING = 4,
    TAG_PORTAL_QUEST = 16,
    TAG_ALLY_REWARD = 17,
    TAG_GENIE_HOSTILE = 28,
    TAG_STRENGTH_ACCEPTED = 38,
    TAG_STRENGTH_REWARD = 39,
    TAG_WITS_ACCEPTED = 53,
    TAG_WITS_REWARD = 54,
    TAG_NOMAD_QUEST = 58,
    TAG_NOMAD_QUEST_ITEM = 59,
    TAG_NOMAD_DELIVERED = 60,
};

// The saved record, in block order.
struct MissionState {
    unsigned int DialogueStreams[STREAM_COUNT] = {};
    unsigned int ChampionUnit = 0;
    u8 AltarRiteDone = 0;
    u8 EnemyBuildingsDestroyed = 0;
    unsigned int VormLoreObject = 0;
    u8 Reserved6 = 0;
    unsigned int UnderworldMinotaurs[UW_MINOTAUR_COUNT] = {};
    u8 HordeGoldTaken = 0; // byte 0 of 12; the other eleven are written as zero
    unsigned int NomadUnits[NOMAD_COUNT] = {};
    unsigned int PassMinotaurs[PASS_MINOTAUR_COUNT] = {};
    unsigned int MantisUnits[MANTIS_COUNT] = {};
    unsigned int Reserved12 = 0;
    unsigned int JumpLinkA = 0;
    unsigned int JumpLinkB = 0;
    u8 PassMinotaurDead[PASS_MINOTAUR_COUNT] = {};
    u8 NomadQuestGiven = 0;
    u8 NomadItemFound = 0;
    u8 Reserved17 = 0;
    u8 NomadsMet = 0;
    u8 NomadLeaderTalked = 0;
    u8 MantisPatrolActive = 0;
    u8 BurrowDestroyed = 0;
    unsigned int BurrowObject = 0;
    unsigned int MantisPatrolCount = 0;
    unsigned int Reserved24 = 0;
    u8 EggHalfFound = 0;
    u8 EggJoined = 0;
    unsigned int EggObject = 0;
    unsigned int EggLayer = 0;
    L_Vector EggPosition;
    unsigned int CityGrid = 0;
    unsigned int GateLoreObject = 0;
    u8 Reserved32 = 0;
    unsigned int SadLever = 0;
    unsigned int HappyLever = 0;
    unsigned int LeverTrap = 0;
    unsigned int GateObject = 0;
    unsigned int LeverMatches = 0;
    unsigned int HappyLeverState = 0;
    unsigned int SadLeverState = 0;
    u8 GateOpened = 0;
    unsigned int AllyLeaderUnit = 0;
    unsigned int AllyUnit = 0;
    unsigned int PortalFoeUnit = 0;
    unsigned int PortalObject = 0;
    unsigned int PortcullisObject = 0;
    unsigned int PortalHits = 0;
    unsigned int Reserved45 = 0;
    unsigned int SummonerUnit = 0;
    unsigned int ReservedPortalWords[RESERVED_PORTAL_WORDS] = {};
    unsigned int PortalAllyUnits[3] = {};
    u8 PortalEncounterReset = 0;
    u8 SummonerKilled = 0;
    u8 PortalThresholdArmed = 0;
    u8 PortalDamaged = 0;
    u8 PortalWaveFresh = 0;
    u8 PortalClosed = 0;
    u8 AllyLeaderJoined = 0;
    u8 PortalQuestGiven = 0;
    u8 Reserved57 = 0;
    u8 CaptiveGroupSpawned[CAPTIVE_GROUPS] = {};
    unsigned int CaptiveUnits[CAPTIVE_GROUPS] = {};
    unsigned int GenieUnit = 0;
    unsigned int Reserved61 = 0;
    u8 GenieGreeted = 0;
    u8 GenieSpawned = 0;
    u8 Reserved64 = 0;
    unsigned int StrengthSpiritUnit = 0;
    u8 StrengthSpiritSpawned = 0;
    u8 StrengthTrialOffered = 0;
    unsigned int TrialOneDoor = 0;
    unsigned int StrengthMonster1 = 0;
    unsigned int StrengthStatue1 = 0;
    unsigned int StrengthMonster2 = 0;
    unsigned int StrengthStatue2 = 0;
    unsigned int StrengthMonster3 = 0;
    unsigned int StrengthStatue3 = 0;
    u8 StrengthTrialPassed = 0;
    u8 StrengthTrialRunning = 0;
    u8 StrengthTrialFailed = 0;
    u8 StrengthRetryOffered = 0;
    unsigned int WitsSpiritUnit = 0;
    u8 WitsSpiritSpawned = 0;
    u8 WitsTrialOffered = 0;
    unsigned int TrialTwoDoor = 0;
    unsigned int Reserved74[3] = {};
    unsigned int MoonPedestal = 0;
    unsigned int SunPedestal = 0;
    unsigned int SwordPedestal = 0;
    unsigned int MoonTrap = 0;
    unsigned int SunTrap = 0;
    unsigned int SwordTrap = 0;
    unsigned int SpearHint = 0;
    unsigned int ClubHint = 0;
    unsigned int FangHint = 0;
    u8 WitsTrialPassed = 0;
    u8 WitsTrialRunning = 0;
    u8 WitsTrialFailed = 0;
    u8 WitsRetryOffered = 0;
    u8 SunPlaced = 0;
    u8 MoonPlaced = 0;
    u8 SwordPlaced = 0;
    unsigned int WitsTrap = 0;
    unsigned int PortalSounds[2] = {};
    unsigned int SoundSlots[4] = {};
    unsigned int GolemUnits[2] = {};
    u8 LeverPuzzleFailed = 0;
    u8 LeverPuzzleSolved = 0;
    u8 CaptiveLost = 0; // version 4 only
};

extern MissionState S;

// Not saved: `Difficulty` is read from the host again by Load, the others
// hold zero after a Load (the altar is looked up again).
extern unsigned int Difficulty;
extern float SoundLevels[4];
// The cinematics keep the levels in SoundLevels; the restore after a
// cinematic gives them back only when this copy of the plug-in kept them.
extern KeptSoundLevels KeptSound;
extern unsigned int AltarObject;
extern unsigned int PortalSpawnCount;
extern unsigned int PortalSpawnUnits[MINION_SLOTS];
extern unsigned int CaptorUnits[CAPTIVE_GROUPS];
// The values above, but `Difficulty`, back to what a freshly loaded plug-in
// holds.
void ForgetUnsavedState();
// Outside the block and untouched by Load.
extern bool MonologuePlaying;
extern float PortalWaveDelay;
extern L_Random MissionRandom;
// The battle has ended: nothing reports after EndGame.
extern bool BattleEnded;

// Trigger copies of waypoints, taken during the waypoint look-up.
extern unsigned int NomadTriggerWaypoint;
extern unsigned int PassTriggerWaypoint;
extern unsigned int MantisTriggerWaypoint;
extern unsigned int PortalQuestWaypoint;

#define MARSHBORN_OP_5_DECLARE_WAYPOINT(var, name) extern unsigned int var;
MARSHBORN_OP_5_WAYPOINTS_FIRST(MARSHBORN_OP_5_DECLARE_WAYPOINT)
MARSHBORN_OP_5_WAYPOINTS_SECOND(MARSHBORN_OP_5_DECLARE_WAYPOINT)
MARSHBORN_OP_5_WAYPOINTS_THIRD(MARSHBORN_OP_5_DECLARE_WAYPOINT)
#undef MARSHBORN_OP_5_DECLARE_WAYPOINT

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

inline void Override(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                     unsigned int hard)
{
    SetOverrideByDifficulty(bsi, Difficulty, unit, easy, normal, hard);
}

// A unit slot the mission filled and the host reports alive: a slot that
// never held a unit (0, also after a load for the unsaved ones) is no unit.
inline bool Alive(BattleScriptInterface* bsi, unsigned int unit)
{
    return unit != 0 && bsi->UnitIsUnitAlive(unit);
}

// A countdown timer (cookie all-ones unless given).
inline void Arm(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int cookie = NONE_ID)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, cookie);
}

// State.cpp / MapLookups.cpp
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void SetupEnemyAI(BattleScriptInterface* bsi);

// Cinematics.cpp
void PlayOpeningCinematic(BattleScriptInterface* bsi);
void PlayAltarCinematic(BattleScriptInterface* bsi);
void PlayEndingCinematic(BattleScriptInterface* bsi);

// DialogueStreams.cpp
void BuildAllyStreams(BattleScriptInterface* bsi);
void BuildGenieStreams(BattleScriptInterface* bsi);
void BuildGenieLastStream(BattleScriptInterface* bsi);
void BuildStrengthSpiritStreams(BattleScriptInterface* bsi);
void BuildWitsSpiritStreams(BattleScriptInterface* bsi);
void BuildNomadStreams(BattleScriptInterface* bsi);
void StartStream(BattleScriptInterface* bsi, unsigned int slot);

// Nomads.cpp
void PlaceNomads(BattleScriptInterface* bsi);
void NomadLeaderTalk(BattleScriptInterface* bsi);
void NomadQuestStarted(BattleScriptInterface* bsi);
void NomadItemDelivered(BattleScriptInterface* bsi);
void NomadItemGained(BattleScriptInterface* bsi);
void NomadArrived(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint);
void CheckPassCleared(BattleScriptInterface* bsi);
void PlacePassMinotaurs(BattleScriptInterface* bsi);
void PlaceMantisCamp(BattleScriptInterface* bsi);
void MantisPatrolTick(BattleScriptInterface* bsi);
void GolemAwakens(BattleScriptInterface* bsi, unsigned int waypoint);
void GolemAnimationDone(BattleScriptInterface* bsi, unsigned int unit);
void EnemyStartsFighting(BattleScriptInterface* bsi);
void NomadPassageTimer(BattleScriptInterface* bsi, Timer timer);
void LaunchWarParty(BattleScriptInterface* bsi);

// Trials.cpp
void PlaceStrengthSpirit(BattleScriptInterface* bsi);
// `talked`: called for a talk (code 130), which consumed the spirit's
// pending talk trigger; otherwise that trigger is still pending.
void StrengthSpiritTalk(BattleScriptInterface* bsi, bool talked);
void StrengthTrialAccepted(BattleScriptInterface* bsi);
void StrengthTrialLost(BattleScriptInterface* bsi);
void StrengthTrialRewarded(BattleScriptInterface* bsi);
void StrengthMonsterKilled(BattleScriptInterface* bsi, unsigned int unit);
void PlaceWitsSpirit(BattleScriptInterface* bsi);
void WitsSpiritTalk(BattleScriptInterface* bsi, bool talked);
void WitsTrialAccepted(BattleScriptInterface* bsi);
void WitsTrialLost(BattleScriptInterface* bsi);
void WitsTrialRewarded(BattleScriptInterface* bsi);
void PedestalSpell(BattleScriptInterface* bsi, unsigned int spell, unsigned int object);
void EggHalfGained(BattleScriptInterface* bsi);
void TrialTimer(BattleScriptInterface* bsi, Timer timer);

// Devices.cpp
void LeverPulled(BattleScriptInterface* bsi, unsigned int lever);
void LeverPuzzleTimer(BattleScriptInterface* bsi);
void PlaceGenie(BattleScriptInterface* bsi);
void GenieGreeting(BattleScriptInterface* bsi);
void GenieSpellCast(BattleScriptInterface* bsi);
void GenieTransforms(BattleScriptInterface* bsi);
void GenieTalks(BattleScriptInterface* bsi);
void GenieTurnsHostile(BattleScriptInterface* bsi);
void PlayMonologue(BattleScriptInterface* bsi, unsigned int unit, unsigned int line);
void ReadGateLore(BattleScriptInterface* bsi, unsigned int reader);
void OpenPortcullis(BattleScriptInterface* bsi);

// Portal.cpp
enum class PortalEventKind { PlayerNear, UnitKilled, PlayerThreeWiped, PlayerLeft, PortalDamaged, TimerExpired };
void PortalModule(BattleScriptInterface* bsi, PortalEventKind kind, unsigned int a1, unsigned int a2,
                  unsigned int cookie);
void AllyLeaderTalk(BattleScriptInterface* bsi);
void GivePortalQuest(BattleScriptInterface* bsi);
void AllyLeaderRewarded(BattleScriptInterface* bsi);
void PortalDestroyed(BattleScriptInterface* bsi);
void SpawnCaptiveGroup(BattleScriptInterface* bsi, unsigned int group);
bool IsPortalUnit(unsigned int unit);
