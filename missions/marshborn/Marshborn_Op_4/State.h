// Marshborn_Op_4: the mission's one state record, the variables it never
// saves, the map waypoints, the timers, and the steps and handlers its
// files share.
//
// Everything the mission keeps between two calls of its entry points lives
// in `S` (a MissionState), whose fields SaveLoad.cpp writes in record order
// as the saved block (version 1, 725 bytes after the version). Flags are
// kept as bytes, so that a loaded block is written back as it was read.
#pragma once

#include "BattleScriptInterface.h"
#include "BSEvent.h"
#include "CampaignHelpers.h"
#include "L_String.h"
#include "L_Vector.h"
#include "Waypoints.inc"

constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_4 = 21;
constexpr unsigned int StateVersion = 1;

using u8 = unsigned char;

constexpr unsigned int DRAKE_COUNT = 5;
constexpr unsigned int RITUAL_STAGES = 5;
constexpr unsigned int RITUAL_SLOTS = 8;
constexpr unsigned int SPIRIT_COUNT = 5;
constexpr unsigned int SCROLL_COUNT = 4;
constexpr unsigned int REWARD_COUNT = 3;
constexpr unsigned int STREAM_COUNT = 9;
constexpr unsigned int GLADE_PLANT_COUNT = 47;
constexpr unsigned int GLADE_TREE_COUNT = 5;
constexpr unsigned int GLADE_MUSHROOM_COUNT = 9;
constexpr unsigned int GLADE_EFFECT_COUNT = 15;
constexpr unsigned int TAINTED_DECAL_COUNT = 6;
constexpr unsigned int TAINTED_SHADOW_COUNT = 11;

// `DialogueStreams`: the quest giver's three, then the guardian's A to F.
constexpr unsigned int QUEST_STREAM_1 = 0;
constexpr unsigned int GUARDIAN_STREAM_A = 3;

// The script timer the ritual runs on: every call after the start names 1.
constexpr unsigned int RITUAL_SCRIPT_TIMER = 1;

// Countdown timers, by number. OnCountdownTimer (Dispatch.cpp) switches over
// every name with no default, so a number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_BATTLE_START = 3,
    TIMER_RITUAL_STAGE_1 = 8,
    TIMER_RITUAL_STAGE_2 = 9,
    TIMER_RITUAL_STAGE_3 = 10,
    TIMER_RITUAL_STAGE_4 = 11,
    TIMER_RITUAL_STAGE_5 = 12,
    TIMER_RITUAL_COMPLETE = 14,
    TIMER_CLEANSE_LAND = 15,
    TIMER_RITUAL_STOPPED = 16,
    TIMER_ENEMY_WAKES = 17,
    TIMER_OBJECTIVES = 22,
    TIMER_SPIDER_GUARD = 23,
    TIMER_LEADER_DEADLINE = 24,
};

// ---------------------------------------------------------------------------
// The saved record, in block order.

struct MissionState {
    float SoundLevels[4] = {};
    unsigned int Difficulty = 0;
    unsigned int HumanBaseGrid = 0;
    unsigned int LizardBaseGrid = 0;
    unsigned int DarkBaseGrid = 0;
    unsigned int OpeningUnits[4] = {};
    unsigned int HeroUnit = 0;
    unsigned int ChampionType = 0;
    unsigned int ChampionUnit = 0;
    unsigned int ReservedUnits[5] = {}; // counted; never read
    unsigned int DrakeUnits[DRAKE_COUNT] = {};
    u8 RitualStopped = 0;
    unsigned int RitualStage = 0; // completed stages, 0 to 5
    u8 BasesDestroyed = 0;
    u8 HumanBaseDestroyed = 0;
    u8 DarkBaseDestroyed = 0;
    unsigned int TombGuardianUnit = 0;
    unsigned int ScrollObjects[SCROLL_COUNT] = {};
    unsigned int SpiritUnits[SPIRIT_COUNT] = {};
    u8 GuardianTalked = 0;
    u8 RitualBroken = 0;
    u8 SpiritsDefeated = 0;
    unsigned int RewardUnits[REWARD_COUNT] = {};
    unsigned int LoreObject = 0;
    unsigned int IllusionWallObject = 0;
    unsigned int QuestGiverUnit = 0;
    unsigned int QuestGiverQuestGiven = 0;
    u8 QuestGiverTalkPending = 0;
    unsigned int DialogueStreams[STREAM_COUNT] = {}; // counted
    u8 BuildingRaised = 0;
    u8 ReservedBytes[3] = {};
    unsigned int BossUnit = 0;
    unsigned int ReservedWord1 = 0;
    unsigned int CinematicSounds[4] = {};
    unsigned int AmbientSounds[8] = {};
    unsigned int RitualSound = 0;
    unsigned int RitualUnits[RITUAL_SLOTS] = {};
    unsigned int ReservedWord2 = 0;
    unsigned int TaintedDecals[TAINTED_DECAL_COUNT] = {};
    unsigned int TaintedShadows[TAINTED_SHADOW_COUNT] = {};
    unsigned int GreatTreeObject = 0;
    unsigned int GladeDecal = 0;
    unsigned int GladeShadow = 0;
    unsigned int GladePlants[GLADE_PLANT_COUNT] = {};
    unsigned int GladeTrees[GLADE_TREE_COUNT] = {};
    unsigned int GladeMushrooms[GLADE_MUSHROOM_COUNT] = {};
    unsigned int GladeEffects[GLADE_EFFECT_COUNT] = {};
    unsigned int ShrineObject = 0;
    unsigned int TombObject = 0;
    unsigned int SpiderGuardSpawn = 0;
    unsigned int RitualLeaderUnit = 0;
    u8 BonusObjectivePending = 0;
};

extern MissionState S;

// ---------------------------------------------------------------------------
// Not saved.

// How many scroll pick-ups have been reported; Load leaves it alone.
extern unsigned int QuestPickupCount;
// The first talk with the guardian came before the ritual group died;
// cleared with the block by Load.
extern bool GuardianFirstTalkEarly;
// Set once EndGame has been called, so that the battle ends once.
extern bool BattleEnded;

#define MARSHBORN_OP_4_DECLARE_WAYPOINT(var, name) extern unsigned int var;
MARSHBORN_OP_4_WAYPOINTS(MARSHBORN_OP_4_DECLARE_WAYPOINT)
#undef MARSHBORN_OP_4_DECLARE_WAYPOINT

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// The override set of `unit` by difficulty (no call for another value).
inline void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                                 unsigned int hard)
{
    SetOverrideByDifficulty(bsi, S.Difficulty, unit, easy, normal, hard);
}

// Ends the battle unless it has already ended.
void EndBattle(BattleScriptInterface* bsi, bool won);

// ---------------------------------------------------------------------------
// Setup and look-ups (State.cpp, MapLookups.cpp)
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void PlaceBaseBuildings(BattleScriptInterface* bsi);
void ApplyDifficultySets(BattleScriptInterface* bsi);

// Dispatch and victory (Dispatch.cpp)
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer);
void TryVictory(BattleScriptInterface* bsi);

// The ritual (Ritual.cpp)
void StartRitual(BattleScriptInterface* bsi);
void RitualStageDue(BattleScriptInterface* bsi);
void RitualStageStep(BattleScriptInterface* bsi, unsigned int stage);
void RitualCompleted(BattleScriptInterface* bsi);
void RitualDiscovered(BattleScriptInterface* bsi);
void RitualBrokenStep(BattleScriptInterface* bsi);
void CleanseTaintedLand(BattleScriptInterface* bsi);
void RitualStoppedStep(BattleScriptInterface* bsi);
void RestoreGlade(BattleScriptInterface* bsi);
void EnableGladeEffects(BattleScriptInterface* bsi);
void LeaderDeadline(BattleScriptInterface* bsi);
void LeaderKilled(BattleScriptInterface* bsi);
// Arms the five trapped spirits' waypoints.
void ArmSpiritWaypoints(BattleScriptInterface* bsi);

// Tomb guardian and spirits (TombGuardian.cpp)
void PlaceTombGuardian(BattleScriptInterface* bsi);
void TalkToGuardian(BattleScriptInterface* bsi);
void SpiritApproached(BattleScriptInterface* bsi, unsigned int waypoint);
void SpiritAwakened(BattleScriptInterface* bsi, unsigned int spirit);
void SpiritKilled(BattleScriptInterface* bsi, unsigned int spirit);
void GuardianTag(BattleScriptInterface* bsi, unsigned int tag);
void ScrollPickedUp(BattleScriptInterface* bsi);
bool IsSpiritWaypoint(unsigned int waypoint);
// The NPC turns to the nearest unit of player 0.
void FacePlayer(BattleScriptInterface* bsi, unsigned int npc);

// Quest giver, lore, shrine, illusion wall, spider guard (SideQuests.cpp)
void QuestGiverApproached(BattleScriptInterface* bsi);
void TalkToQuestGiver(BattleScriptInterface* bsi);
void QuestGiverTag(BattleScriptInterface* bsi, unsigned int tag);
void BossKilled(BattleScriptInterface* bsi);
void ReadLore(BattleScriptInterface* bsi, unsigned int reader);
void LoreTag(BattleScriptInterface* bsi, unsigned int tag);
void ShrineReached(BattleScriptInterface* bsi);
void ShrineRestored(BattleScriptInterface* bsi);
void RestoreShrine(BattleScriptInterface* bsi);
void GiveShrineRewards(BattleScriptInterface* bsi);
void ArmIllusionWall(BattleScriptInterface* bsi);
void IllusionWallOpened(BattleScriptInterface* bsi);
void SpiderGuardTriggered(BattleScriptInterface* bsi);
void SpiderGuardArrives(BattleScriptInterface* bsi);

// Cinematics (OpeningCinematic.cpp, Cinematics.cpp)
void PlayOpeningCinematic(BattleScriptInterface* bsi);
void PlayRitualCinematic(BattleScriptInterface* bsi);
void PlayDrakeStageCinematic(BattleScriptInterface* bsi, unsigned int stage);
void PlayRitualStoppedCinematic(BattleScriptInterface* bsi);
void PlayShrineCinematic(BattleScriptInterface* bsi);
void PlayIllusionWallCinematic(BattleScriptInterface* bsi);
void PlayEndingCinematic(BattleScriptInterface* bsi);
