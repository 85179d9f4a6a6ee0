// Marshborn_Op_6: the mission's one state record, the variables it never
// saves, the map waypoints, the timers, and the modules' entry points.
//
// The city assault is built from self-filtering modules: Event hands every
// report to a fixed list of handlers per code (Dispatch.cpp) and each
// handler acts only on the timers, IDs, waypoints or tags it owns.
// Everything saved lives in `S` (SaveLoad.cpp writes it, version 5, 1092
// bytes after the version). Flags are kept as bytes, so that a loaded block
// is written back as it was read.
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

constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_6 = 23;
constexpr unsigned int StateVersion = 5;

using u8 = unsigned char;

constexpr unsigned int DIRECTIONS = 4;      // NW, SW, SE, NE
constexpr unsigned int DEFENDER_SLOTS = 4;  // per spire
constexpr unsigned int PATROLS = 3;         // A, B, C
constexpr unsigned int PATROL_POINTS = 6;
constexpr unsigned int HEALERS = 3;
constexpr unsigned int REINFORCEMENT_SLOTS = 5;

// Countdown timers, by number. HandleMissionTimer and the modules switch
// over these names; a number given twice does not compile there.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_ZERTH_REPLENISH = 3,
    TIMER_CHAMPION_RETURN = 4,
    TIMER_SPIRE_REFILL = 5,
    TIMER_AMBIENCE = 7,
    TIMER_AMBIENCE_SECOND_SOUND = 8,
    TIMER_ELDER = 11,
    TIMER_HEALER = 12,
    TIMER_HEALER_TEND = 13,
    TIMER_NEST_COCOON_1 = 20,
    TIMER_NEST_COCOON_2 = 21,
    TIMER_LAIR_COCOON_1 = 22,
    TIMER_LAIR_COCOON_2 = 23,
    TIMER_BOSS_CYCLE = 26,
    TIMER_GATE_SOUND = 27,
    TIMER_TOMB = 28,
    TIMER_SHRINE = 29,
    TIMER_HEAD_FIRST = 30,  // to 37
    TIMER_HEAD_RESPAWN_FIRST = 38,  // to 45
    TIMER_REINFORCEMENT = 46,
    TIMER_SHRINE_WATCH = 47,
    TIMER_ORB_PULSE = 48,
};

// ---------------------------------------------------------------------------
// The saved record, in block order (SaveLoad.cpp lists the rows).

struct MissionState {
    unsigned int ChampionUnit = 0;
    unsigned int IntroUnits[5] = {};
    unsigned int ReservedUnit = 0;
    unsigned int IntroFigure = 0;
    u8 GateObjectiveDone = 0;
    unsigned int SpireAbove[DIRECTIONS] = {};
    unsigned int SpireBelow[DIRECTIONS] = {};
    // Layer (surface, underground), direction, slot.
    unsigned int SpireDefenders[2 * DIRECTIONS * DEFENDER_SLOTS] = {};
    u8 SpirePairFallen[DIRECTIONS] = {};
    unsigned int SpiresObjectiveShown = 0;
    unsigned int SpirePairsFallen = 0;
    unsigned int ForceFields[DIRECTIONS] = {};
    unsigned int DomeEffect = 0;
    unsigned int Dome = 0;
    unsigned int BossUnit = 0;
    unsigned int BossGuards[5] = {};
    unsigned int PatrolUnits[PATROLS] = {};
    unsigned int PatrolStep[PATROLS] = {};
    u8 PatrolEngaged[PATROLS] = {};
    unsigned int AmbientSound = 0;
    float AmbientVolume = 0.0f;
    unsigned int GateKeeper = 0;
    unsigned int Gate = 0;
    u8 GateRefusedHintShown = 0;
    u8 GateFirstAttempt = 0;
    unsigned int ReservedWord = 0;
    u8 GateKeeperDead = 0;
    u8 GateSmashed = 0;
    unsigned int GateOpener = 0;
    unsigned int GroveElder = 0;
    unsigned int GroveInjured[6] = {};
    unsigned int GroveHealers[HEALERS] = {};
    unsigned int HealerSide[HEALERS] = {};
    u8 ElderGreeted = 0;
    u8 ElderAskedForPassage = 0;
    u8 PassageReached = 0;
    u8 PassageObjectiveDone = 0;
    unsigned int WallSouth = 0;
    unsigned int WallWest = 0;
    unsigned int ToyQuestActive = 0;
    unsigned int SealedRoomFigures[4] = {};
    unsigned int SealedRoomRod = 0;
    unsigned int TombGuards[8] = {};
    unsigned int Daises[4] = {};
    unsigned int TombObject = 0;
    unsigned int TombEffects[6] = {};
    unsigned int TombGuardKills = 0;
    u8 TombReady = 0;
    u8 TombHintShown = 0;
    unsigned int TombUnit = 0;
    u8 TombDone = 0;
    unsigned int ArmoryContainers[8] = {};
    unsigned int ArmoryGolems[8] = {};
    u8 ArmoryArmed = 0;
    unsigned int Orbs[4] = {};
    unsigned int OrbsDestroyed = 0;
    unsigned int OrbLinks[4] = {};
    unsigned int OrbStriders[4] = {};
    unsigned int Guardian = 0;
    unsigned int LastRisenSoldier = 0;
    unsigned int GraveCaptain = 0;
    unsigned int SoldierMounds[8] = {};
    unsigned int CaptainMound = 0;
    unsigned int SoldierSpeaking = 0;
    unsigned int GraveStream = 0;  // only the low byte is saved
    unsigned int ShrineAltar = 0;
    unsigned int ShrineGuards[3] = {};
    unsigned int ShrineChests[2] = {};
    unsigned int ShrineGuardKills = 0;
    u8 ShrineHintShown = 0;
    unsigned int ShrineSpirit = 0;
    unsigned int NestEggSac = 0;
    unsigned int NestCocoons[2] = {};
    unsigned int NestHatchingCocoons[2] = {};
    u8 NestFlags[6] = {};
    unsigned int NestCocoonStart[2] = {};
    unsigned int LairEggSacs[4] = {};
    unsigned int LairCocoons[3] = {};
    unsigned int LairHatchingCocoons[3] = {};
    u8 LairFlags[10] = {};
    unsigned int LairCocoonStart[3] = {};
    unsigned int FighterBuildings[2] = {};
    unsigned int GroveBuildings[2] = {};
    unsigned int GroveRelics[3] = {};
    unsigned int GroveRelicsLost = 0;
    unsigned int MarshBuildings[2] = {};
    u8 MarshFirstVisit = 0;
    unsigned int MarshScout = 0;
    unsigned int MarshTurtle = 0;
    unsigned int AerieRoost = 0;
    unsigned int GraveyardBuildings[2] = {};
    unsigned int ReservedUnit2 = 0;
    unsigned int EndUnits[5] = {};
    unsigned int CinematicSounds[8] = {};
    // Version 2.
    unsigned int ReservedWords[8] = {};
    // Version 3.
    unsigned int TombHeads[8] = {};
    unsigned int HeadSpawns[8] = {};
    unsigned int Difficulty = 0;
    unsigned int WaysIntoCity = 0;
    u8 GateOpened = 0;
    unsigned int OrbCopies[4] = {};
    u8 OrbGone[4] = {};
    u8 SpireHintShown = 0;
    u8 SpireApproachHintShown = 0;
    u8 DistrictBuildingLost = 0;
    unsigned int LairBoss = 0;
    unsigned int BossObjectA = 0;
    unsigned int BossObjectB = 0;
    unsigned int Reinforcements[REINFORCEMENT_SLOTS] = {};
    unsigned int ReinforcementCount = 0;
    // Version 4.
    unsigned int SecretPassage[2] = {};
    unsigned int Bramble = 0;
    unsigned int EntryHintShown = 0;  // only the low byte is saved
    // Version 5.
    unsigned int BeamEffects[4] = {};
};

extern MissionState S;

// ---------------------------------------------------------------------------
// Not saved.

extern unsigned int MissionEnded;         // while set, Event returns at once
extern unsigned int ChampionType;         // read again by Load
extern int ObjectivesScreenPending;       // -1: nothing pending
extern float SoundLevels[4];              // kept by CinematicPrepareSound
// Keeps SoundLevels for the restore after a cinematic, which gives them
// back only when this copy of the plug-in kept them.
extern KeptSoundLevels KeptSound;
extern L_Random MissionRandom;
// Waypoints the two objects of the spires-fallen scene would stand at; the
// map names none, so they stay 0 and the objects are not made.
extern unsigned int BossWaypointA;
extern unsigned int BossWaypointB;

#define MARSHBORN_OP_6_DECLARE_WAYPOINT(var, name) extern unsigned int var;
MARSHBORN_OP_6_WAYPOINTS(MARSHBORN_OP_6_DECLARE_WAYPOINT)
#undef MARSHBORN_OP_6_DECLARE_WAYPOINT

// Setup's steps that Load repeats (State.cpp).
void LookupWaypoints(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);

// Shown and completed at once (the final battle's bonus objectives).
void GiveBonusObjective(BattleScriptInterface* bsi, unsigned int objective);
// Objective 87, once, whichever road into the city comes first (Gate.cpp).
void CompleteEntryObjective(BattleScriptInterface* bsi);
// Hint 140, once, whichever road into the city comes first.
void GiveEntryHint(BattleScriptInterface* bsi);

// Opening, champion and ambience (Champion.cpp).
void RunOpeningCinematic(BattleScriptInterface* bsi);
void CreateChampion(BattleScriptInterface* bsi);
void StartAmbience(BattleScriptInterface* bsi);
void HandleChampionEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleAmbienceTimer(BattleScriptInterface* bsi, BSEvent code, unsigned int a1);

// Spires (Spires.cpp).
void StartSpires(BattleScriptInterface* bsi);
void HandleSpiresEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);

// Gate, keeper and infiltration (Gate.cpp).
void StartGate(BattleScriptInterface* bsi);
void StartInfiltration(BattleScriptInterface* bsi);
void HandleGateEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a3);
void HandleInfiltrationEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2);

// Walls and patrols (WallsAndPatrols.cpp).
void StartWallSouth(BattleScriptInterface* bsi);
void StartWallWest(BattleScriptInterface* bsi);
void StartPatrols(BattleScriptInterface* bsi);
void HandleWallSouthEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleWallWestEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandlePatrolEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);

// Grove elder (Grove.cpp); also serves the gate's timer 27.
void StartGrove(BattleScriptInterface* bsi);
void HandleGroveEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3);

// Districts (Districts.cpp).
void StartFighterDistrict(BattleScriptInterface* bsi);
void StartGroveDistrict(BattleScriptInterface* bsi);
void StartMarshDistrict(BattleScriptInterface* bsi);
void StartAerieDistrict(BattleScriptInterface* bsi);
void StartGraveyardDistrict(BattleScriptInterface* bsi);
void HandleFighterDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleGroveDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleMarshDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleAerieDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleGraveyardDistrictEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);

// Final battle, reinforcements, the end (FinalBattle.cpp).
void StartSecretPassage(BattleScriptInterface* bsi);
void HandleSecretPassageEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1);
void HandleFinalBattleEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleReinforcementEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1);

// Sealed room, schematic and armory (SideRooms.cpp).
void StartSealedRoom(BattleScriptInterface* bsi);
void StartSchematic(BattleScriptInterface* bsi);
void StartArmory(BattleScriptInterface* bsi);
void HandleSealedRoomEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleSchematicEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2);
void HandleArmoryEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);

// Graveyard mounds (Graveyard.cpp).
extern unsigned int GraveStreamKnown;  // GraveStream made since the last Load
void StartGraveyard(BattleScriptInterface* bsi);
void HandleGraveyardEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1);

// The shrine (Shrine.cpp).
void StartShrineItemWatch(BattleScriptInterface* bsi);
void StartShrine(BattleScriptInterface* bsi);
void HandleShrineItemEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a2);
void HandleShrineEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void PlayShrineScene(BattleScriptInterface* bsi);

// Spider nests and the lair (Nests.cpp).
void StartNests(BattleScriptInterface* bsi);
void StartLair(BattleScriptInterface* bsi);
void HandleNestEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3);
void HandleLairEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3);

// The tomb and the tomb heads (Tomb.cpp).
extern unsigned int TombGuardsPending;  // the first approach is still to come
void DeriveTombGuardsPending();         // from the loaded state
void StartTomb(BattleScriptInterface* bsi);
void HandleTombEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void HandleTombHeadEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1);

// The orb guardian (Guardian.cpp); the pulse is timer 48.
void StartGuardian(BattleScriptInterface* bsi);
void HandleGuardianEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2);
void PulseOrbBeams(BattleScriptInterface* bsi);

// Cinematics (Cinematics.cpp).
void PlayOpeningCinematic(BattleScriptInterface* bsi);
void PlaySpiresFallenCinematic(BattleScriptInterface* bsi);
void PlayGateCinematic(BattleScriptInterface* bsi);
void PlayMarshScoutCinematic(BattleScriptInterface* bsi);
void PlayClosingCinematic(BattleScriptInterface* bsi);
void PlayTombCinematic(BattleScriptInterface* bsi);
void PlayGuardianCinematic(BattleScriptInterface* bsi);
