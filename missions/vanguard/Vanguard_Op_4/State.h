// Vanguard_Op_4: every variable of the mission, the waypoints it looks up,
// its constants, and the steps and handlers its files share.
//
// All mission variables live as long as the library stays loaded. The saved
// ones are written by Save in the order of SaveLoad.cpp; waypoint IDs are
// looked up again by Load and never saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_String.h"
#include "L_Vector.h"

// ---------------------------------------------------------------------------
// Constants

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_4 = 3;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"

// Countdown timers, by number. OnCountdownTimer (Dispatch.cpp) has a case for
// every name, so two sub-plots given one number do not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_HINT_83 = 1,
    TIMER_WAVE_CYCLE = 2,
    TIMER_FROG_CROAK = 3,
    TIMER_REMOVE_DUERGAR_BRAMBLES = 4,
    TIMER_CAVEIN_EAST_ZOMBIE = 5,
    TIMER_BOG_TOAD_1 = 6,
    TIMER_BOG_TOAD_2 = 7,
    TIMER_CITADEL_AMBUSH = 8,
    TIMER_AFTER_LOAD = 10,
    TIMER_TRIAL2_FIGHT = 11,
    TIMER_WIZARD_ARRIVES = 12,
    TIMER_HYDRA_JITTER = 24,
    TIMER_TRIAL3_COMPLETE = 25,
    TIMER_FALLING_PILLAR = 27,
    TIMER_TOWER_FLYER_2 = 28,
    TIMER_TOWER_FLYER_3 = 29,
    TIMER_TOWER_FLYER_4 = 30,
    TIMER_TOWER_FLYERS_HOSTILE = 31,
    TIMER_GRAVEYARD_WAR_PARTY = 32,
    TIMER_BLOOD_QUEEN_SOUND = 33,
    TIMER_CHAMELEON_WAR_PARTY = 34,
    TIMER_SHRINE_SPIRIT = 36,
    TIMER_BRAMBLE_ROAD = 37,
    TIMER_TRIAL_SOUNDS_START = 39,
    TIMER_TRIAL_SOUNDS_STOP = 40,
    TIMER_FIRST_WAVE = 41,
    TIMER_CHAMELEON_REARM = 44,
    TIMER_SHRINE_HINT = 45,
    TIMER_HINT_126 = 47,
    TIMER_BRAMBLES_BURN = 49,
    TIMER_BRAMBLES_DONE = 50,
    TIMER_ENEMY_AI = 51,
    TIMER_WIZARD_ANIMATION = 52,
    TIMER_BLOOD_QUEEN_CHAMBER = 54,
    TIMER_CHAMPION_REWARD = 55,
};

// Array capacities of the saved block.
constexpr unsigned int STREAM_COUNT = 23;
constexpr unsigned int CAVEIN_ZOMBIE_COUNT = 3;
constexpr unsigned int TREASURE_COUNT = 6;
constexpr unsigned int BRAMBLE_COUNT = 12;
constexpr unsigned int SPIKE_TRAP_COUNT = 10;
constexpr unsigned int MARSH_VINE_COUNT = 27;
constexpr unsigned int WAVE_LIMIT = 15;
constexpr unsigned int CHAMELEON_PARTY_LIMIT = 5;
constexpr unsigned int BOG_TOAD_LIMIT = 5;

// What UnitSetNPCDialogueState takes.
constexpr unsigned int NPC_STATE_QUEST_AVAILABLE = 1;
constexpr unsigned int NPC_STATE_QUEST_ACTIVE = 2;
constexpr unsigned int NPC_STATE_QUEST_DONE = 3;
constexpr unsigned int NPC_STATE_NONE = NONE_ID;

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Saved mission variables (SaveLoad.cpp gives their order). IDs are host
// handles (-1 none; 0 never assigned).

extern float g_SavedSoundLevels[4]; // nothing fills them; the first three are saved
extern unsigned int g_ReservedWord1, g_ReservedWord2, g_ReservedWord3, g_ReservedWord4;
extern unsigned int g_ReservedId;
extern unsigned int g_Champion;
extern unsigned int g_NexusPlateOvergrown;
extern unsigned int g_CitadelGrid;
extern unsigned int g_LizardGrid;
extern unsigned int g_IntroHero1, g_IntroHero2, g_IntroHero3, g_IntroHero4;
extern unsigned int g_StartArtificer;
extern unsigned int g_CitadelLeader;
extern unsigned int g_WaveKills;
extern unsigned int g_WavesRunning;
extern unsigned int g_WaveNumber;
extern unsigned int g_WallsRepaired;
extern unsigned int g_LandbridgeCleared;
extern unsigned int g_LandbridgeKills;
extern unsigned int g_ZerthGolem;
extern unsigned int g_ZerthGolemPile;
extern bool g_FrogsFled;
extern bool g_GolemWoken;
extern unsigned int g_FrogArrivals;
extern bool g_FrogsSettled;
extern bool g_MageTalkClosed;
extern bool g_ShrineQuestGiven;
extern unsigned int g_BloodQueenStatue;
extern unsigned int g_BloodQueenLectern;
extern bool g_SpiesSeen;
extern unsigned int g_EyebeamTrap;
extern unsigned int g_DuergarStairsAbove, g_DuergarStairsBelow;
extern unsigned int g_ShrineSpirit;
extern unsigned int g_ShrineGuardKills;
extern unsigned int g_ShrineGuardsDefeated;
extern unsigned int g_ShrinePop;
extern unsigned int g_LizardOutpost;
extern bool g_OutpostDestroyed;
extern bool g_ShrineSpiritFreed;
extern unsigned int g_ShrineLightBeam;
extern unsigned int g_CaveinEastSpawned; // indexes g_CaveinEastZombies; at most 3
extern unsigned int g_FaerieRingNwVinesDest, g_FaerieRingNw, g_FaerieRingSwVines, g_FaerieRingSe;
extern unsigned int g_FallingPillar;
extern unsigned int g_BogToadsSpawned;
extern unsigned int g_CitadelAmbushArmed;
extern unsigned int g_TrialGuide;
extern unsigned int g_Trial2SunPatch;
extern unsigned int g_Trial2Kills;
extern unsigned int g_Trial3Ghost;
extern unsigned int g_Hydra;
extern unsigned int g_DuergarGuardKills;
extern bool g_DuergarFreed;
extern unsigned int g_DuergarTreasureLeft;
extern unsigned int g_DuergarBramblesBelow;
extern unsigned int g_PillarPieceDest;
extern unsigned int g_Monument;
extern unsigned int g_TowerPterodonKills;
extern unsigned int g_Wizard;
extern bool g_WizardQuestGiven;
extern unsigned int g_DialogueStreams[STREAM_COUNT];
extern unsigned int g_StartPaladins[2];
extern unsigned int g_StartRangers[2];
extern unsigned int g_ReserveUnitsA[4];
extern unsigned int g_CitadelReportUnits[4];
extern unsigned int g_ReserveUnitsB[2];
extern unsigned int g_WaveUnits[3];
extern unsigned int g_WaveEscorts[2];
extern unsigned int g_LandbridgeTurtles[2];
extern unsigned int g_LandbridgeArchers[2];
extern unsigned int g_LandbridgeLizardmen[2];
extern unsigned int g_GolemFrogs[3];
extern unsigned int g_GraveyardMists[4];
extern unsigned int g_GraveyardLights[4];
extern unsigned int g_AncientMages[3];
extern unsigned int g_BloodQueenRats[3];
extern unsigned int g_BloodQueenLamps[4];
extern unsigned int g_ShrineStriders[2];
extern unsigned int g_ShrinePriestesses[2];
extern unsigned int g_ReserveUnitsC[2];
extern unsigned int g_ShrineMists[5];
extern unsigned int g_CaveinEastZombies[CAVEIN_ZOMBIE_COUNT];
extern unsigned int g_BogToads[2];
extern unsigned int g_CitadelPterodons[2];
extern unsigned int g_ReserveUnitsD[3];
extern unsigned int g_AntechamberNewts[2];
extern unsigned int g_Trial2Undead[3];
extern unsigned int g_Trial2Mages[3];
extern unsigned int g_Trial2Vampires[7];
extern unsigned int g_DuergarGuardsA[2];
extern unsigned int g_DuergarGuardsB[4];
extern unsigned int g_TrappedDuergar[4];
extern unsigned int g_DuergarBrambles[BRAMBLE_COUNT];
extern unsigned int g_DuergarTreasure[TREASURE_COUNT];
extern unsigned int g_TowerSorcerers[2];
extern unsigned int g_TowerPterodons[4];
extern unsigned int g_PillarLever;
extern unsigned int g_SealGate;
extern unsigned int g_ShrineVaultDoor;
extern unsigned int g_TaintedWaterfall;
extern unsigned int g_CitadelBrambles;
extern unsigned int g_Trial3Gate;
extern unsigned int g_Trial2Braziers[6];
extern unsigned int g_PterodonStonePieces[2];
extern unsigned int g_ReserveUnitsE[2];
extern unsigned int g_Trial1ArcherKills;
extern unsigned int g_Trial1Archers[5];
extern unsigned int g_EndingHeroes[4];
extern unsigned int g_ForgottenSpirit;
extern unsigned int g_Difficulty;
extern unsigned int g_CaveinWestZombies[CAVEIN_ZOMBIE_COUNT];
extern unsigned int g_GraveyardSkinks[2];
extern unsigned int g_GraveyardGenerator;
extern unsigned int g_GraveyardSkinkBuilding;
extern bool g_GraveyardBuildingDown;
extern unsigned int g_GraveyardLeadersLeft;
extern bool g_GraveyardCleansed;
extern unsigned int g_PiranhaTrap;
extern unsigned int g_FallingPillarTrap;
extern unsigned int g_Trial1Pillars[4];
extern unsigned int g_ShrineSkulks[2];
extern unsigned int g_TaintedBrambles[2];
extern unsigned int g_TrialLoopSounds[3];
extern unsigned int g_TrialFadeSounds[3];
extern bool g_WizardRewardGiven[3];
extern unsigned int g_FaerieVinesTainted[2];
extern unsigned int g_HydraSounds[6];
extern unsigned int g_CinematicSounds[4];
extern unsigned int g_MarshVines[MARSH_VINE_COUNT];
extern unsigned int g_WavesLaunched;
extern unsigned int g_ShrapnelTrapObjects[2];
extern unsigned int g_ShrapnelTraps[2];
extern bool g_WallsBonusChecked;
extern bool g_WaveRestPhase;
extern unsigned int g_GraveyardWarParty[3];
extern unsigned int g_BloodQueenGold[6];
extern unsigned int g_GoldTaken;
extern bool g_AllGoldTaken;
extern bool g_SpikeTrapSprung;
extern unsigned int g_SpikeTraps[SPIKE_TRAP_COUNT];
extern unsigned int g_ChameleonParties;
extern bool g_VaultHintGiven;
extern bool g_WizardDone;
// From block version 2.
extern bool g_BramblesOpened;
extern unsigned int g_ZigguratStairsAbove, g_ZigguratStairsBelow;
extern bool g_DuergarQuestGiven;
// From block version 3.
extern bool g_TowerSpellCast;

// Kept in memory only.
extern unsigned int g_Trial2Ghost;          // no step fills it (0)
extern unsigned int g_BloodQueenLoopSound;  // started by timer 54, stopped by the lectern
extern float g_MasterVolume;                // read before the opening
extern const float GOLEM_WATCH_RADIUS;      // the golem's leave trigger
// Set once EndGame has been called, so that the battle ends once. Not
// saved: a new battle and a resumed one start with it clear.
extern bool g_BattleEnded;

// ---------------------------------------------------------------------------
// Waypoint IDs, one variable per map name (groups: element i is name_(i+1)).

#define WAYPOINT(name) extern unsigned int name;
#define WAYPOINT_GROUP(name, n) extern unsigned int name[n];
#include "Waypoints.inc"
#undef WAYPOINT
#undef WAYPOINT_GROUP

// ---------------------------------------------------------------------------
// State and setup (State.cpp)
void LoadDialogueActors(BattleScriptInterface* bsi);
void SetupBuildList(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);

// Map look-ups (MapLookups.cpp)
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);

// Dialogue streams (DialogueStreams.cpp)
void BuildDialogueStreams(BattleScriptInterface* bsi);             // Setup: mages, duergar
void BuildShrineSpiritStreams(BattleScriptInterface* bsi);         // 3, 4
void BuildTowerSorcererStream(BattleScriptInterface* bsi, unsigned int sorcerer); // 13
void BuildWizardStreams(BattleScriptInterface* bsi);               // 14 to 18
void BuildForgottenSpiritStream(BattleScriptInterface* bsi);       // 22
// DialogueStartDialogueStream on g_DialogueStreams[n].
void StartStream(BattleScriptInterface* bsi, unsigned int n);
void DuergarSoftCinematic(BattleScriptInterface* bsi);

// Cinematics (OpeningCinematic.cpp, FieldCinematics.cpp, TrialCinematics.cpp,
// EndingCinematic.cpp)
void OpeningCinematic(BattleScriptInterface* bsi);
void WallsReportCinematic(BattleScriptInterface* bsi);
void LandbridgeReportCinematic(BattleScriptInterface* bsi);
void BrambleRoadCinematic(BattleScriptInterface* bsi);
void GolemWakeCinematic(BattleScriptInterface* bsi);
void GraveyardCleansedCinematic(BattleScriptInterface* bsi);
void SpiesCinematic(BattleScriptInterface* bsi, bool east);
void FaerieRingActivateCinematic(BattleScriptInterface* bsi);
void DwarvenShrineCinematic(BattleScriptInterface* bsi);
void TrialStartCinematic(BattleScriptInterface* bsi, unsigned int trial); // 1 to 3
void Trial2PassedCinematic(BattleScriptInterface* bsi);
void Trial3PassedCinematic(BattleScriptInterface* bsi);
void EndingCinematic(BattleScriptInterface* bsi);
// A line started without waiting returned its length in ms; having waited
// `waitedMs`, wait out the rest with WaitSystemTime.
void WaitOutLine(BattleScriptInterface* bsi, unsigned int lengthMs, unsigned int waitedMs);

// Citadel, waves and ending (Citadel.cpp)
void StartOfPlay(BattleScriptInterface* bsi);                    // timer 0
void WallsRepaired(BattleScriptInterface* bsi);                  // code 19
void FirstWave(BattleScriptInterface* bsi);                      // timer 41
void WaveUnitKilled(BattleScriptInterface* bsi);                 // code 7
void WarPartyUnitKilled(BattleScriptInterface* bsi);             // code 7
void WaveCycle(BattleScriptInterface* bsi);                      // timer 2
void GraveyardWarParty(BattleScriptInterface* bsi);              // timer 32
void ChameleonWarParty(BattleScriptInterface* bsi);              // timer 34
void CitadelTriggerReached(BattleScriptInterface* bsi);          // code 34
void CitadelAmbush(BattleScriptInterface* bsi);                  // timer 8
void EnableEnemyAI(BattleScriptInterface* bsi);                  // timer 51
void MissionWon(BattleScriptInterface* bsi);                     // "WP_SEAL_OF_LIGHT"
void MissionLost(BattleScriptInterface* bsi);                    // code 141, player 0

// Land bridge, golem, bog and graveyard (Outskirts.cpp)
void LandbridgeReached(BattleScriptInterface* bsi);
void LandbridgeGuardKilled(BattleScriptInterface* bsi);
void GolemRingReached(BattleScriptInterface* bsi, unsigned int radius);
void GolemLeft(BattleScriptInterface* bsi, unsigned int cookie);
void FrogCroak(BattleScriptInterface* bsi);                      // timer 3
void FrogArrived(BattleScriptInterface* bsi);                    // code 46
void BogReached(BattleScriptInterface* bsi);
void BogToadKilled(BattleScriptInterface* bsi, unsigned int slot);
void NextBogToad(BattleScriptInterface* bsi, unsigned int slot); // timers 6, 7
// The graveyard's steps by code (34 trigger, 7 leader, 99 building, 48 count,
// 0 war party); every call ends with the re-arm test.
void GraveyardStep(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2);

// Place of ancients and dwarven shrine (Shrine.cpp)
void ShrineGuardSetup(BattleScriptInterface* bsi);
void MageTalk(BattleScriptInterface* bsi);
void ShrineTaskGiven(BattleScriptInterface* bsi);                // tag 35
void ShrineTrapReached(BattleScriptInterface* bsi);
void ShrineHint(BattleScriptInterface* bsi);                     // timer 45
void ShrineInvestigated(BattleScriptInterface* bsi);
void ShrineSkulksAttack(BattleScriptInterface* bsi);
void ShrineGuardKilled(BattleScriptInterface* bsi);
void RaiseShrineSpirit(BattleScriptInterface* bsi);              // timer 36
void LizardOutpostDestroyed(BattleScriptInterface* bsi);         // code 99
void ShrineSpiritTalk(BattleScriptInterface* bsi);               // code 130
void ShrineVaultOpened(BattleScriptInterface* bsi);              // tag 42
void MagesReward(BattleScriptInterface* bsi);                    // tag 43

// Trapped duergar (Duergar.cpp)
void DuergarGuardKilled(BattleScriptInterface* bsi);
void DuergarSpeechSeen(BattleScriptInterface* bsi);              // code 142
void DuergarSoftCinematicDone(BattleScriptInterface* bsi);       // code 140, 53
void DuergarTag(BattleScriptInterface* bsi, unsigned int tag);   // 13, 14, 15, 48, 38
void DuergarLeaderTalk(BattleScriptInterface* bsi);              // code 130
void DuergarObjectDestroyed(BattleScriptInterface* bsi, unsigned int object); // code 55
void RemoveDuergarBrambles(BattleScriptInterface* bsi);          // timer 4
void DuergarAtRewardPlace(BattleScriptInterface* bsi);           // code 46
void DuergarRewardPlaceReached(BattleScriptInterface* bsi);      // code 34

// Tower and wizard (Tower.cpp)
void TowerSetup(BattleScriptInterface* bsi);
void TowerReached(BattleScriptInterface* bsi);
void TowerSpellCast(BattleScriptInterface* bsi);                 // code 151
void TowerFlyerWakes(BattleScriptInterface* bsi, unsigned int flyer); // timers 28 to 30
void TowerFlyersHostile(BattleScriptInterface* bsi);             // timer 31
void TowerFlyerKilled(BattleScriptInterface* bsi);
void TowerSorcererSpoke(BattleScriptInterface* bsi);             // tag 22
void BuilderReward(BattleScriptInterface* bsi);                  // code 119, 30
void WizardArrives(BattleScriptInterface* bsi);                  // timer 12
void WizardTalk(BattleScriptInterface* bsi);                     // code 130
void WizardLineDone(BattleScriptInterface* bsi);                 // tag 23
void WizardAnimation(BattleScriptInterface* bsi);                // timer 52
// Recreates the four frozen flyers (Load, while the spell is not cast).
void CreateFrozenFlyers(BattleScriptInterface* bsi, bool deleteFirst);

// Trials (Trials.cpp)
void Trial1Setup(BattleScriptInterface* bsi);
void Trial1Step(BattleScriptInterface* bsi, unsigned int waypoint);
void FallingPillarTrap(BattleScriptInterface* bsi);             // code 126
void Trial1ArcherKilled(BattleScriptInterface* bsi);
void Trial2Reached(BattleScriptInterface* bsi);
void Trial2Fight(BattleScriptInterface* bsi);                   // timer 11
void SunbeamReached(BattleScriptInterface* bsi, unsigned int unit); // code 46
void Trial2UnitKilled(BattleScriptInterface* bsi);
void TrialSoundsStart(BattleScriptInterface* bsi);              // timer 39
void TrialSoundsStop(BattleScriptInterface* bsi);               // timer 40
void Trial3Reached(BattleScriptInterface* bsi);
void HydraKilled(BattleScriptInterface* bsi);
void HydraJitter(BattleScriptInterface* bsi);                   // timer 24
void Trial3Complete(BattleScriptInterface* bsi);                // timer 25
void ChampionReward(BattleScriptInterface* bsi);                // timer 55
bool IsTrial1Archer(unsigned int unit);
bool IsTrial2Unit(unsigned int unit);
bool IsSunbeamVictim(unsigned int unit);

// Side places (SidePlaces.cpp)
void SwapBloodQueenLamps(BattleScriptInterface* bsi, unsigned int variant);
void BloodQueenEntrance(BattleScriptInterface* bsi);
void BloodQueenChamberSounds(BattleScriptInterface* bsi);       // timer 54
void BloodQueenLectern(BattleScriptInterface* bsi);             // code 103
void BloodQueenSound(BattleScriptInterface* bsi);               // timer 33
void BloodQueenGoldTaken(BattleScriptInterface* bsi);           // code 55
void SpikeTrapTest(BattleScriptInterface* bsi, unsigned int trap); // code 126
void SpiesSeen(BattleScriptInterface* bsi, bool east);
void CaveinEastStart(BattleScriptInterface* bsi);
void CaveinEastZombie(BattleScriptInterface* bsi);              // timer 5
void CaveinEastZombieRisen(BattleScriptInterface* bsi, unsigned int zombie); // code 45
void CaveinWest(BattleScriptInterface* bsi);
void FallingPillarReached(BattleScriptInterface* bsi);
void FallingPillarFalls(BattleScriptInterface* bsi);            // timer 27
void CrackedPillar(BattleScriptInterface* bsi);
void GelatinousCube(BattleScriptInterface* bsi);
void FaerieRingCinematic(BattleScriptInterface* bsi);           // code 55
void LizardGridDestroyed(BattleScriptInterface* bsi);           // code 115
void BrambleRoad(BattleScriptInterface* bsi);                   // timer 37
void BramblesBurn(BattleScriptInterface* bsi);                  // timer 49
void BramblesDone(BattleScriptInterface* bsi);                  // timer 50
void CitadelBramblesDestroyed(BattleScriptInterface* bsi);      // code 55
void MonumentLore(BattleScriptInterface* bsi);
void ShrapnelTrap(BattleScriptInterface* bsi, unsigned int k);  // code 126
void HydraDistantSound(BattleScriptInterface* bsi);
void HydraDistantSoundFront(BattleScriptInterface* bsi);
void HydraSoundTrigger(BattleScriptInterface* bsi);
void HydraSoundLeft(BattleScriptInterface* bsi);                // code 48
void ForgottenSpiritAppears(BattleScriptInterface* bsi);        // code 34 / 130
void ForgottenSpiritRisen(BattleScriptInterface* bsi);          // code 45, tag 9
void ForgottenSpiritSpoke(BattleScriptInterface* bsi);          // tag 26
void ForgottenSpiritGone(BattleScriptInterface* bsi);           // code 45, tag 10
