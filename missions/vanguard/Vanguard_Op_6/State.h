// Vanguard_Op_6: the mission's one state record, the waypoints it looks up,
// its timers and constants, and the steps the files of the mission share.
//
// Every ID, flag, counter and stream kept between two calls of the entry
// points lives in `MissionState`; Save and Load walk it field by field in
// the saved block's order (SaveLoad.cpp). Waypoint IDs and the generator
// are looked up or seeded again by Load and never saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_Random.h"
#include "L_String.h"

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_6 = 5;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"
constexpr unsigned int StateVersion = 3;

constexpr unsigned int STREAM_COUNT = 9;
constexpr unsigned int GOLEM_COUNT = 3;
constexpr unsigned int TURRET_COUNT = 3;
constexpr unsigned int GUARDIAN_COUNT = 3; // graves with a guardian; the block keeps a fourth, spare slot

// Countdown timers, by number. OnTimer (Dispatch.cpp) switches over every
// name without a default, so one number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_AI_FEED = 4,
    TIMER_AI_FEED_END = 5,
    TIMER_VAMPIRE_FOLLOWUP = 6,
    TIMER_GRAVE_WATCH = 7,
    TIMER_GUARDIAN_RESPAWN_1 = 8,
    TIMER_GUARDIAN_RESPAWN_2 = 9,
    TIMER_GUARDIAN_RESPAWN_3 = 10,
    TIMER_GOLEM_WAKE_1 = 12,
    TIMER_GOLEM_WAKE_2 = 13,
    TIMER_GOLEM_WAKE_3 = 14,
    TIMER_SPIRIT_ARRIVES = 15,
    TIMER_FALLING_VAMPIRE_1 = 17,
    TIMER_FALLING_VAMPIRE_2 = 18,
    TIMER_TURRET_RECOVER = 21,
    TIMER_AI_WAKE = 30,
    TIMER_DEVIL_SOUNDS_FADE = 34,
};

// The mission's state. The saved fields come in the block's order; the
// block itself is written field by field (no padding), see SaveLoad.cpp.
struct MissionState {
    unsigned int DialogueStreams[STREAM_COUNT]; // 0-3 the quest giver's, 4-8 the spirit's
    float CinematicSoundLevels[4];
    unsigned int PopObjectivesPending; // 0: pop at the next restore timer; -1: nothing pending
    bool SpareFlag1;
    unsigned int ChampionUnit;
    bool DemonSlain;
    unsigned int SpareWord1;
    unsigned int QuestGiverUnit;
    bool QuestGiven;
    bool QuestItemFound;
    bool QuestGiverGone;
    unsigned int VampSpawn1Unit;
    unsigned int VampSpawn2Unit;
    unsigned int VampSpawn4Unit;
    unsigned int MausoleumObject;
    unsigned int GraveKeeperUnit;
    bool GraveKeeperSlain;
    unsigned int GraveObject1;
    unsigned int GraveObject2;
    unsigned int GraveObject3;
    unsigned int GraveObject4;
    unsigned int GuardianUnits[4]; // GuardianUnit1 to GuardianUnit4
    bool MausoleumRaised;
    bool SpareFlags2[4];
    unsigned int PressurePadObject;
    unsigned int GolemUnits[GOLEM_COUNT];
    unsigned int GolemsSlain;
    unsigned int SpiritUnit;
    bool SpareFlag3;
    bool SpiritItemFound;
    unsigned int DemonUnit;
    unsigned int PentagramObject;
    unsigned int SpareWords3[5];
    unsigned int RitualLeaderUnit;
    unsigned int SpareWords4[6];
    unsigned int FallingVampireUnit;
    unsigned int ExplodingVampireUnits[2];
    unsigned int SarcophagusObjects[2];
    unsigned int SecondLeaderUnit;
    unsigned int WatcherUnit;
    bool WatcherWounded;
    bool SecondLeaderYielded;
    bool WatcherSlain;
    unsigned int SpareWord5;
    unsigned int ThirdGoalDone;
    unsigned int FortBuilding;
    unsigned int CompoundShieldObject;
    unsigned int GeneratorObject;
    unsigned int TurretBuildings[TURRET_COUNT];
    unsigned int TurretsDestroyed;
    unsigned int SpareWords6[2];
    unsigned int WretchedCreatureObject;
    bool CompoundApproached;
    bool ShieldDown;
    bool FortDestroyed;
    bool AIFeedStopped;
    unsigned int PotionMakerObject;
    unsigned int SpareArrays[5][6];
    bool SpareFlag4;
    unsigned int ShrapnelObject1;
    unsigned int ShrapnelObject0;
    unsigned int HornedDevilTrap;
    unsigned int GraveyardWalkwayTrap;
    unsigned int AmbientSound1;
    unsigned int AmbientSound2;
    unsigned int AmbientSound3;
    unsigned int AmbientSound4;
    unsigned int CompoundSound;
    unsigned int FortressSound1;
    unsigned int FortressSound2;
    // From version 2.
    unsigned int SpiritConsulted;
    bool SpiritMet;
    unsigned int Difficulty;
    unsigned int TeleportPadSouth;
    unsigned int TeleportPadNorth;
    // From version 3.
    unsigned int VictoryObject;
    unsigned int BeamEffects[TURRET_COUNT];

    // Not saved: set once the battle has ended (won or lost), so that it
    // ends once and no later report changes anything.
    bool BattleEnded;
};

extern MissionState State;
extern L_Random MissionRandom;

// ---------------------------------------------------------------------------
// Waypoints, in look-up order. Two names are looked up twice.
#define VANGUARD_OP_6_WAYPOINTS(X)                                                                       \
    X(WP_INTRO_CINE_MARRYN) X(WP_INTRO_FACING_COMPOUND) X(WP_INTRO_CINE_SEER) X(WP_INTRO_CINE_BASTION)  \
    X(WP_EFREETI_TRIGGER) X(WP_DEMON_MARKER) X(WP_DEMON_ROAR) X(WP_DUSKBORN_HISS) X(WP_VAMPIRE_SOUNDS)  \
    X(WP_MAUSOLEUM_EVENT) X(WP_VAMP_SPAWN_1) X(WP_VAMP_SPAWN_2) X(WP_VAMP_SPAWN_3) X(WP_VAMP_SPAWN_4)    \
    X(WP_DEAD_DUSKBORN) X(WP_GRAVEKEEPER_SPAWN) X(WP_GRAVEKEEPER_DEST) X(WP_ZOMBIE_SPAWN_01)            \
    X(WP_ZOMBIE_SPAWN_02) X(WP_ZOMBIE_SPAWN_03) X(WP_ZOMBIE_SPAWN_04) X(WP_HORN_OF_DEMON_CALLING)       \
    X(WP_PRESSURE_PAD_TRIGGER) X(WP_ANCIENT_SPIRIT_SPAWN) X(WP_HORNED_DEVIL_TRIGGER)                    \
    XN(WP_DEMON_MARKER_AGAIN, WP_DEMON_MARKER) X(WP_DEMON_SPAWN) X(WP_DUSKBORN_RITUAL_TRIGGER)          \
    X(WP_DUSKBORN_FORCE_DREAD_KNIGHT_1) X(WP_DUSKBORN_FORCE_DREAD_KNIGHT_2) X(WP_DUSKBORN_FORCE_SKULK)  \
    X(WP_DUSKBORN_FORCE_VAMPIRIC_TEMPLAR_1) X(WP_DUSKBORN_FORCE_VAMPIRIC_TEMPLAR_2)                     \
    X(WP_DUSKBORN_FORCE_OROBUS) X(WP_MUMMY_ENCOUNTER_TRIGGER) X(WP_OROBUS_SPAWN_MUMMY_EVENT)            \
    X(WP_VAMPIRE_EVENT_2_TRIGGER) X(WP_FALLING_VAMPIRES_1) X(WP_FALLING_VAMPIRES_2)                     \
    X(WP_FALLING_VAMPIRES_3) X(WP_UMBRASCARRED_TRIGGER) X(WP_OROBUS_UMBRASCARRED_SPAWN)                 \
    X(WP_UMBRASCARRED_BEHOLDER_SPAWN) X(WP_LEADERS_START) X(WP_WRETCHED_CREATURE_TRIGGER)               \
    X(WP_DUSKBORN_COMPOUND_CINEMATIC_1) X(WP_DUSKBORN_COMPOUND_CINEMATIC_2)                             \
    X(WP_DUSKBORN_COMPOUND_CINEMATIC_3) X(WP_DUSKBORN_COMPOUND) X(WP_ENDING_FACING)                     \
    X(WP_SEAL_OF_LIGHT_SPAWN) X(WP_WRETCHED_CREATURE_GO_BACK) X(WP_OROBUS_MUMMY_1) X(WP_OROBUS_MUMMY_2) \
    X(WP_OROBUS_MUMMY_3) X(WP_OROBUS_MUMMY_4) X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_1)                   \
    X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_2) X(WP_COMPOUND_CINE_SHADOW_STRIDER_SQUAD_1)                  \
    X(WP_COMPOUND_CINE_VAMPIRESS_SQUAD_1) X(WP_COMPOUND_CINE_MIND_STALKER_SQUAD_1)                      \
    X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_1_START) X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_2_START)         \
    X(WP_COMPOUND_CINE_SHADOW_STRIDER_SQUAD_1_START) X(WP_COMPOUND_CINE_VAMPIRESS_SQUAD_1_START)        \
    X(WP_COMPOUND_CINE_MIND_STALKER_SQUAD_1_START) X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_1_DEST)         \
    X(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_2_DEST) X(WP_COMPOUND_CINE_SHADOW_STRIDER_SQUAD_1_DEST)        \
    X(WP_COMPOUND_CINE_VAMPIRESS_SQUAD_1_DEST) X(WP_COMPOUND_CINE_MIND_STALKER_SQUAD_1_DEST)            \
    XN(WP_INTRO_FACING_COMPOUND_AGAIN, WP_INTRO_FACING_COMPOUND) X(WP_INTRO_OROBUS_SPAWN)               \
    X(WP_INTRO_SEAL_DUSKBORN_1) X(WP_INTRO_SEAL_DUSKBORN_2) X(WP_INTRO_SEAL_DUSKBORN_3)                 \
    X(WP_INTRO_SEAL_DUSKBORN_4) X(WP_INTRO_SEAL_DUSKBORN_5) X(WP_INTRO_SEAL_DUSKBORN_6)                 \
    X(WP_INTRO_SEAL_DUSKBORN_7) X(WP_INTRO_SEAL_DUSKBORN_8) X(WP_INTRO_SEAL_DUSKBORN_9)                 \
    X(WP_INTRO_SEAL_DUSKBORN_10) X(CWP_INTRO_MARRYN) X(CWP_INTRO_BASTION) X(CWP_INTRO_KAEL)             \
    X(CWP_INTRO_AMATHOR) X(WP_FROST_GIANT_PATROL_1) X(WP_FROST_GIANT_PATROL_2)                          \
    X(WP_FROST_GIANT_PATROL_3) X(WP_DUSKBORN_TURRET_1_BEAM_ORIGIN) X(WP_DUSKBORN_TURRET_2_BEAM_ORIGIN)  \
    X(WP_DUSKBORN_TURRET_3_BEAM_ORIGIN) X(WP_DUSKBORN_TURRET_1_BEAM_TARGET)                             \
    X(WP_DUSKBORN_TURRET_2_BEAM_TARGET) X(WP_DUSKBORN_TURRET_3_BEAM_TARGET)

enum Waypoint : unsigned int {
#define X(name) name##_INDEX,
#define XN(var, name) var##_INDEX,
    VANGUARD_OP_6_WAYPOINTS(X)
#undef X
#undef XN
        WAYPOINT_COUNT
};
static_assert(WAYPOINT_COUNT == 96, "the mission looks up 96 waypoints");

extern unsigned int WaypointIDs[WAYPOINT_COUNT];

// The ID of a looked-up waypoint, by its variable: WP(WP_LEADERS_START).
#define WP(name) (WaypointIDs[name##_INDEX])

// A map name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// A report names one of the mission's units or objects: neither a field
// never set (0) nor one holding none (-1) matches.
inline bool Owns(unsigned int reported, unsigned int stored)
{
    return stored != 0 && stored != NONE_ID && reported == stored;
}

// The speaker of a node: a leader not yet created (0) is no speaker.
inline unsigned int Speaker(unsigned int unit)
{
    return unit == 0 ? NONE_ID : unit;
}

// ---------------------------------------------------------------------------
// Steps and handlers the files share.

// MapLookups.cpp
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);

// State.cpp (Setup and the start of play)
void StartPlay(BattleScriptInterface* bsi);
void OnCompoundApproached(unsigned int waypoint);
void OnAIFeed(BattleScriptInterface* bsi);
void OnAIFeedEnd();
void OnAIWake(BattleScriptInterface* bsi);

// Dispatch.cpp: ends the battle once.
void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause);

// Fortress.cpp
void OnTurretEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int turret, unsigned int userValue);
void OnFortressEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);
void OnThirdGoalItem(BattleScriptInterface* bsi);
void LaunchCannonCinematic(BattleScriptInterface* bsi);
void LaunchClosingCinematic(BattleScriptInterface* bsi);

// QuestGiver.cpp, Demon.cpp, GolemsAndSpirit.cpp
void SpawnQuestGiver(BattleScriptInterface* bsi);
void OnQuestGiverEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);
void OnDemonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);
void OnGolemAndSpiritEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);
void OnSpiritItemGained(unsigned int code, unsigned int item);

// Graves.cpp
void OnMausoleumReached(BattleScriptInterface* bsi);
void OnGraveWatch(BattleScriptInterface* bsi);
void OnGraveCleansed(BattleScriptInterface* bsi, unsigned int grave);
void OnGraveTainted(BattleScriptInterface* bsi, unsigned int grave);
void OnGuardianKilled(BattleScriptInterface* bsi, unsigned int slot);
void OnGuardianRespawn(BattleScriptInterface* bsi, unsigned int slot);
void TryRaiseMausoleum(BattleScriptInterface* bsi);

// Vampires.cpp
void SpawnVampSpawn2(BattleScriptInterface* bsi);
void SpawnVampSpawn3(BattleScriptInterface* bsi);
void OnVampireFollowup(BattleScriptInterface* bsi);
void OnFallingVampiresEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);

// Leaders.cpp
void OnRitualLeaderEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);
void OnSecondLeaderEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int a1, unsigned int a2);

// PotionMakerAndTraps.cpp
void OnPotionMakerSpell(BattleScriptInterface* bsi);
void OnTrapActivated(BattleScriptInterface* bsi, unsigned int trap);
void SpawnFrostGiantPatrol(BattleScriptInterface* bsi);

// Cinematics
void PlayOpeningCinematic(BattleScriptInterface* bsi);
void PlayCannonCinematic(BattleScriptInterface* bsi);
void PlayClosingCinematic(BattleScriptInterface* bsi);
