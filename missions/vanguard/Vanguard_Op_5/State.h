// Vanguard_Op_5: the mission's one state record, its waypoints, its timers,
// and the steps and handlers its files share.
//
// g_Op5State keeps every ID, flag, counter, string and sound level of the
// mission. Its members are declared in the order of the saved block (see
// SaveLoad.cpp), which skips the three that are not saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "KeptSoundLevels.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"
#include "Waypoints.h"

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_5 = 4;
constexpr unsigned int OP5_STATE_VERSION = 3;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu;
constexpr unsigned int MINION_COUNT = 10;
constexpr unsigned int BRAIN_GUARD_COUNT = 12;

// The players of the battle.
constexpr unsigned int PLAYER_LOCAL = 0;
constexpr unsigned int PLAYER_HOSTILE = 3;
constexpr unsigned int PLAYER_GREEN_TRIBE = 4;
constexpr unsigned int PLAYER_RED_TRIBE = 5;
constexpr unsigned int PLAYER_CREATURES = 6;
constexpr unsigned int PLAYER_BRAIN = 8;

// Countdown timers by number; OnTimer (Dispatch.cpp) has a case for each,
// so a number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_AFTER_CINEMATIC = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_INCOME = 3,
    TIMER_BRAIN_DAZE = 4,
    TIMER_PASSWORD_GATE_WATCH = 7,
    TIMER_UNIT_ANIMATION = 8,          // nothing in the mission arms it
    TIMER_GREEN_TRIBE_WATCH = 9,       // nothing in the mission arms it
    TIMER_PHANTASM_SOUND = 15,
    TIMER_PHANTASM_SOUND_AGAIN = 20,   // nothing in the mission arms it
    TIMER_OBJECTIVES = 21,
    TIMER_GATE_OPENS = 25,
    TIMER_MINION = 27,
    TIMER_GONG_STRUCK = 32,
    TIMER_WARRIORS_TURN = 34,
    TIMER_LESSER_WARRIOR_2 = 35,
    TIMER_LESSER_WARRIOR_3 = 36,
    TIMER_LESSER_WARRIOR_4 = 37,
    TIMER_LESSER_WARRIOR_1 = 38,
    TIMER_SPIRIT_CALLS = 39,
    TIMER_BRAIN_TAKE_OVER = 41,
    TIMER_BRAIN_GIVES_BACK = 42,
    TIMER_AI_MANAGER = 43,
    TIMER_SEAL_OPEN = 44,
};

// An effect's facing as EffectPlayWayPoint takes it (its third argument, a
// whole number of degrees).
inline unsigned int EffectAngle(float degrees)
{
    return static_cast<unsigned int>(static_cast<int>(degrees));
}

// A map or spawn name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// A report names a stored unit or object only when the mission has one
// there: 0 (never assigned) and -1 (none) match no report.
inline bool Names(unsigned int reported, unsigned int stored)
{
    return stored != 0 && stored != NONE_ID && reported == stored;
}
template <unsigned int N>
bool NamesOneOf(unsigned int reported, const unsigned int (&stored)[N], unsigned int count = N)
{
    for (unsigned int i = 0; i < count && i < N; ++i)
        if (Names(reported, stored[i]))
            return true;
    return false;
}

struct Op5State {
    float CinematicSoundLevels[4];   // not saved
    int ObjectivesScreenPending;     // not saved
    unsigned int ChampionUnit;
    unsigned int OpeningArchons[2];
    unsigned int OpeningPhantasms[2];
    unsigned int OpeningChief;
    unsigned int OpeningShamans[4];
    unsigned int OpeningHeroes[5];
    unsigned int OpeningSeal;
    unsigned int DomeObject;
    unsigned int SpareWordsA[4];
    unsigned int OpeningEffects[6];
    unsigned int Trees[9];
    unsigned int GuardChief;
    unsigned int GuardShamans[4];
    unsigned int GuardKills;
    unsigned int JumpLinks[2];
    unsigned int BrainGuards[BRAIN_GUARD_COUNT];
    unsigned int BrainGuardKills;
    unsigned int SealGate;
    unsigned int LizardGrid;
    bool BrainDestroyed;
    unsigned int BrainObject;
    unsigned int WakeDeadLore;
    bool GongRung;
    unsigned int GongObject;
    unsigned int SpareIdA;
    unsigned int WarriorLeader;
    unsigned int LesserWarriors[4];
    unsigned int GraveGates[2];
    unsigned int TorturedSpirit;
    unsigned int ChamberObject;
    unsigned int Jailmaster;
    unsigned int Torches[4];
    bool PasswordKnown;
    bool JailmasterDead;
    unsigned int ChamberSounds[3];
    unsigned int PasswordGate;
    bool PasswordHintShown;
    unsigned int LoreObject;
    unsigned int ComboGate;
    unsigned int ComboLevers[2];
    L_String ComboSequence;
    unsigned int ComboSolved;
    unsigned int ScorpionBoss;
    unsigned int SpareIdB;
    unsigned int LoopingUnits[3];
    unsigned int LairBoss;
    unsigned int ArenaObject;
    bool GreenItemGained;
    unsigned int SpareIdC;
    unsigned int LabLoreItem;
    unsigned int AlchemyLab;
    unsigned int LabLevers[3];
    unsigned int LabLetterCount;
    L_String LabRecipe;
    unsigned int LabFinished;
    unsigned int GreenSpeaker;
    unsigned int GreenTribe[8];
    bool SpareFlagsA[2];
    bool GreenTribeDead;
    bool GreenQuestDone;
    unsigned int GreenKills;
    bool GreenFinalTalk;
    unsigned int RedSpeaker;
    unsigned int RedTribe[8];
    bool SpareFlagsB[2];
    bool RedTribeDead;
    bool RedQuestDone;
    unsigned int RedKills;
    bool RedFinalTalk;
    bool DarkGridDestroyed;
    unsigned int DarkGrid;
    unsigned int RingObjects[2];
    unsigned int RingVisits;
    unsigned int SpareIdsD[2];
    unsigned int SpareIdE;
    unsigned int ClosingHeroes[4];
    unsigned int ClosingBarbarians[4];
    unsigned int ClosingVillains[2];
    unsigned int ClosingSpawns[16];
    unsigned int SealObject;
    unsigned int ClosingSealUnit;
    unsigned int BanishSounds[2];
    unsigned int CinematicSounds[4];
    unsigned int LabBatches;
    bool LairBossDead;
    bool SpareFlagC;
    bool GreenItemTalkDone;
    bool GreenLairTalkDone;
    bool SpareFlagD;
    bool SpareFlagE;
    bool RedGridTalkDone;
    unsigned int GatePlaque;
    unsigned int GateSpirit;
    bool GateItemA;
    bool GateItemB;
    unsigned int Difficulty;
    unsigned int GateEffect;
    unsigned int Mummies[4];
    unsigned int JailGolems[3];
    unsigned int Minions[MINION_COUNT];
    unsigned int Summoner;
    unsigned int LiveMinions;
    unsigned int MinionsKilled;
    L_Random Random;                 // not saved
    unsigned int PotionsBrewed;
    unsigned int ZerthGolems[2];
    unsigned int HeartRootBody;
    unsigned int HeartRootHead;
    unsigned int RingPortals[2];
    unsigned int ShrineWizard;
    unsigned int ShrineObject;
    unsigned int ShrineSpellCount;
    unsigned int GateSpiritCreated;
    unsigned int GuardGolems[2];
    bool RedQuestTaken;
    unsigned int StolenUnit;
};

extern Op5State g_Op5State;

// Not saved, and not part of the record: whether a cinematic has kept the
// sound levels in CinematicSoundLevels since this copy of the plug-in was
// loaded (a resumed battle starts without them), and whether the battle
// has ended (EndGame is called once).
extern KeptSoundLevels g_KeptSound;
extern bool g_BattleEnded;

// The waypoint IDs (LookupWaypoints; never saved).
extern unsigned int g_Waypoints[WAYPOINT_COUNT];
inline unsigned int W(Waypoint w)
{
    return g_Waypoints[w];
}

// The tick count of the platform, the seed of Random in Setup and Load.
unsigned int TickCount();

// ---- SaveLoad.cpp: every member of the record (saved or not) as a freshly
// loaded plug-in holds it, the kept levels forgotten, the battle not ended.
void StartAfresh();

// ---- State.cpp (steps of Setup)
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);
void ResetMissionFlags(BattleScriptInterface* bsi);
// UnitSetOverrideParameters by Difficulty (no call for another value).
void OverrideByDifficulty(BattleScriptInterface* bsi, unsigned int unit, unsigned int easy, unsigned int normal,
                          unsigned int hard);
// The unit guards the spot where it stands.
void GuardOwnSpot(BattleScriptInterface* bsi, unsigned int unit);

// ---- Difficulty.cpp
void SetupSpawnsAndTechniques(BattleScriptInterface* bsi);

// ---- Dispatch.cpp
void OnTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int userValue);

// ---- Brain.cpp: the brain, the seal and the map triggers
void OnPlayerReachedFragment(BattleScriptInterface* bsi);
void BrainDaze(BattleScriptInterface* bsi);
void BrainTakeOver(BattleScriptInterface* bsi);
void BrainGivesBack(BattleScriptInterface* bsi);
void OpenSealApproach(BattleScriptInterface* bsi);
// Each returns true when it handled the report.
bool BrainOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit);
bool BrainOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int radius);
void BrainOnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object);
bool BrainOnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation);
void BrainOnTownGridDestroyed(BattleScriptInterface* bsi, unsigned int grid);

// ---- TortureChamber.cpp
bool ChamberOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint);
void SpiritCalls(BattleScriptInterface* bsi);
void ReopenPasswordGateWatch(BattleScriptInterface* bsi);
bool ChamberOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag);
bool ChamberOnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit);
bool ChamberOnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit);
bool ChamberOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit);
void OnUnitInViewOfCamera(BattleScriptInterface* bsi, unsigned int unit);
void OnUnitNearPlayerUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int player);

// ---- Tribes.cpp
bool TribesOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint);
bool TribesOnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int unit);
bool TribesOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag);
void TribesOnPickupItem(BattleScriptInterface* bsi, unsigned int item);
void TribesOnTownGridDestroyed(BattleScriptInterface* bsi, unsigned int grid);
bool TribesOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit);

// ---- Lab.cpp
void LabOnContextAction(BattleScriptInterface* bsi, unsigned int object, unsigned int action);
bool LabOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag);

// ---- GongAndGateSpirit.cpp
void GateSpiritPlot(unsigned int code, unsigned int value1, unsigned int value2, BattleScriptInterface* bsi);
void StrikeGong(BattleScriptInterface* bsi);
void GongStruck(BattleScriptInterface* bsi);
void CreateLesserWarrior(BattleScriptInterface* bsi, unsigned int timer);
void WarriorsTurn(BattleScriptInterface* bsi);
bool GongOnDialogueLine(BattleScriptInterface* bsi, unsigned int tag);
bool GongOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit);

// ---- Shrine.cpp
void ShrinePlot(unsigned int code, unsigned int value1, unsigned int value2, BattleScriptInterface* bsi);

// ---- Summoner.cpp
void StartSummonerWave(BattleScriptInterface* bsi);
bool IsSummonerMinion(unsigned int unit);
void SummonerFirstContact(BattleScriptInterface* bsi);
void CreateMinion(BattleScriptInterface* bsi, unsigned int slot);
bool SummonerOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit);

// ---- Launchers.cpp
void LaunchOpening(BattleScriptInterface* bsi);
void PostOpeningReset(BattleScriptInterface* bsi);
void LaunchShrine(BattleScriptInterface* bsi);
void LaunchLair(BattleScriptInterface* bsi);
void LaunchClosing(BattleScriptInterface* bsi);

// ---- Monologues.cpp
void SpiritMonologue(BattleScriptInterface* bsi);
void GreenSpeakerMonologue(BattleScriptInterface* bsi);
void RedSpeakerMonologue(BattleScriptInterface* bsi);

// ---- Cinematics
void OpeningCinematic(BattleScriptInterface* bsi);
void ClosingCinematic(BattleScriptInterface* bsi);
void WarriorScene(BattleScriptInterface* bsi);
void TortureChamberScene(BattleScriptInterface* bsi);
void LairScene(BattleScriptInterface* bsi);
void ShrineScene(BattleScriptInterface* bsi);
// CinematicPrepareSound into CinematicSoundLevels (3.0, 1, 1, 1); the
// levels are then known to this copy of the plug-in.
void KeepSoundLevels(BattleScriptInterface* bsi);
