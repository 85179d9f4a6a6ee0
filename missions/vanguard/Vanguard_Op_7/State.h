// Vanguard_Op_7: every variable of the first campaign's final battle, its
// waypoint IDs, its timers, and the steps and handlers its files share.
//
// All mission variables live as long as the library stays loaded. The saved
// ones are written by Save in the order of SaveLoad.cpp; the waypoint IDs
// are looked up again by Load.
#pragma once

#include "BSEvent.h"
#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "FinalBattleRoutines.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_7 = 6;
constexpr unsigned int NONE_ID = 0xFFFFFFFFu;
constexpr unsigned int SLOTS = FINAL_BATTLE_SLOTS;

// Countdown timers, by number: OnCountdownTimer (Dispatch.cpp) names every
// one in its switch, so one number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    TIMER_HEART_CHECK = 4,
    TIMER_HEART_DRIFT = 5,
    TIMER_FIRST_OBJECTIVES = 6,
    TIMER_FIRST_HINT = 7,
    TIMER_SEALS_COMPLETE = 8,
    TIMER_ATTACK_WAVE = 9,
    TIMER_CASTER_WAVE = 10,
    TIMER_RAID_CHECK = 16,
    TIMER_HIDE_DESTROY_POINTS = 17,
    TIMER_RELIC_RETRY = 18,
    TIMER_RITUAL_WAVE = 19,
    TIMER_RITUAL_FACE = 20,
    TIMER_RITUAL_CHANT = 21,
    TIMER_BEAM_STRIKE = 22,
    TIMER_BEAM_EFFECT_END = 23,
    TIMER_BLAST_EFFECT_END = 24,
    TIMER_MORPH_STRIKE = 25,
    TIMER_MORPH_END = 27,
    TIMER_VICTORY = 28,
    TIMER_SECOND_HINT = 29,
    TIMER_DEFEAT = 30,
    TIMER_RITUAL_LINE = 31,
    TIMER_ORDER_LINE_END = 32,
    TIMER_RELIC_LINE_END = 33,
    TIMER_RITUAL_LINE_END = 34,
};

// The battle's one script timer, which times a caster's channel.
constexpr unsigned int SCRIPT_TIMER = 1;

// Animation states of pedestals and dark relics.
constexpr unsigned int STATE_HOLDS = 1;        // a relic on the pedestal / a chanted dark relic
constexpr unsigned int STATE_SEALING = 79;     // a pedestal's relic while the seal is active
constexpr unsigned int STATE_EMPTY = 30;

constexpr unsigned int RELIC_OBJECT_TYPE = 57;
constexpr unsigned int PEDESTAL_OBJECT_TYPE = 899;
constexpr unsigned int RELIC_ACTION = 48;
constexpr unsigned int PEDESTAL_ACTION = 49;
constexpr unsigned int RELIC_DROP = 12;
constexpr unsigned int RELIC_SPELL = 370;
constexpr unsigned int RAID_KIND = 2;
constexpr unsigned int RITUAL_KIND = 4;

inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Waypoints: one variable per name, in look-up order.

#define VANGUARD_OP_7_WAYPOINTS(X)                                                                                   \
    X(WP_START_SEAL_1) X(WP_START_SEAL_2) X(WP_START_SEAL_3) X(WP_ORDER_SPAWN) X(WP_SHAMAN_SPAWN)                  \
    X(WP_DESTROY_POINT_1) X(WP_DESTROY_POINT_2) X(WP_DESTROY_POINT_3) X(WP_SEAL_PEDESTAL_1) X(WP_SEAL_PEDESTAL_2)  \
    X(WP_SEAL_PEDESTAL_3) X(WP_MAP_CENTER) X(WP_ORDER_TOWN) X(WP_DARK_RELIC_1) X(WP_DARK_RELIC_1_CAST_1)           \
    X(WP_DARK_RELIC_1_CAST_2) X(WP_DARK_RELIC_1_CAST_3) X(WP_DARK_RELIC_1_CAST_4) X(WP_DARK_RELIC_1_CAST_5)        \
    X(WP_DARK_RELIC_2) X(WP_DARK_RELIC_2_CAST_1) X(WP_DARK_RELIC_2_CAST_2) X(WP_DARK_RELIC_2_CAST_3)               \
    X(WP_DARK_RELIC_2_CAST_4) X(WP_DARK_RELIC_2_CAST_5) X(WP_DARK_RELIC_3) X(WP_DARK_RELIC_3_CAST_1)               \
    X(WP_DARK_RELIC_3_CAST_2) X(WP_DARK_RELIC_3_CAST_3) X(WP_DARK_RELIC_3_CAST_4) X(WP_DARK_RELIC_3_CAST_5)        \
    X(WP_VAMPIRESS_SPAWN) X(WP_LIZARD_TOWN) X(WP_DUSKBORN_TOWN) X(WP_HEART_EFFECT_SOURCE) X(BEAM_ORIGIN_1)         \
    X(BEAM_ORIGIN_2) X(BEAM_ORIGIN_3) X(BEAM_ORIGIN_4) X(BEAM_ORIGIN_5) X(BEAM_ORIGIN_6) X(WP_COLUMN_TRIGGER)      \
    X(WP_EVENT_1_FACE) X(WP_EVENT_1_MARRYN_SPAWN) X(WP_EVENT_1_AMATHOR_SPAWN) X(WP_EVENT_1_BASTION_SPAWN)          \
    X(WP_EVENT_1_UNIT_1) X(WP_EVENT_1_UNIT_2) X(WP_EVENT_1_UNIT_3) X(WP_EVENT_1_UNIT_4) X(WP_EVENT_1_UNIT_5)       \
    X(WP_EVENT_1_UNIT_6) X(WP_EVENT_1_UNIT_7) X(WP_EVENT_1_UNIT_8) X(WP_EVENT_1_UNIT_9) X(WP_EVENT_1_UNIT_10)      \
    X(WP_EVENT_1_UNIT_11) X(WP_EVENT_1_UNIT_12) X(WP_EVENT_1_UNIT_13) X(WP_EVENT_1_UNIT_14)                        \
    X(WP_EVENT_1_UNIT_15) X(WP_EVENT_6_FACING) X(WP_EVENT_6_AMATHOR_SPAWN) X(WP_EVENT_6_BASTION_SPAWN)             \
    X(WP_EVENT_6_MARRYN_SPAWN) X(WP_EVENT_6_KAEL_SPAWN) X(WP_DUSKBORN_CHANT)

#define VANGUARD_OP_7_DECLARE_WAYPOINT(name) extern unsigned int name;
VANGUARD_OP_7_WAYPOINTS(VANGUARD_OP_7_DECLARE_WAYPOINT)
#undef VANGUARD_OP_7_DECLARE_WAYPOINT

// The waypoints of slot i: start seal, destroy point, seal pedestal, dark
// relic, and the dark relic's five cast points.
unsigned int StartSealWaypoint(unsigned int slot);
unsigned int DestroyPointWaypoint(unsigned int slot);
unsigned int PedestalWaypoint(unsigned int slot);
unsigned int DarkRelicWaypoint(unsigned int slot);
unsigned int CastPointWaypoint(unsigned int slot, unsigned int point); // point 0..4
// The slot of a destroy point, or -1.
int DestroyPointSlot(unsigned int waypoint);

// ---------------------------------------------------------------------------
// Saved variables (SaveLoad.cpp gives their order).

struct CasterSlot {
    unsigned int unit;
    unsigned int scriptTimer;
};

extern int ObjectivesScreenPending;
extern float SoundLevels[4];
extern unsigned char RitualMusicPlaying;
extern unsigned int HeartObject;
extern float HeartReserved;
extern unsigned int HeartAnimState;
extern unsigned int SealActive;
extern unsigned int RitualActive;
extern unsigned int RelicCarriers[SLOTS];
extern unsigned int PedestalObjects[SLOTS];
extern unsigned char OrderTownLinePlayed;
extern unsigned char HeartSealed;
extern unsigned int SealSound;
extern unsigned int AttackGroups[SLOTS];
extern CasterSlot Casters[SLOTS];
extern unsigned int RelicBearers[SLOTS];
extern unsigned int DroppedRelics[SLOTS];
extern unsigned char Objective75Shown;
extern unsigned int DarkRelicObjects[SLOTS];
extern unsigned int RitualGroups[SLOTS];
extern unsigned char Objective74Shown;
extern unsigned int RitualSound;
extern unsigned char Player1Beaten;
extern unsigned char Player3Beaten;
extern unsigned char Objective76Shown;
extern unsigned int MorphedUnitType;
extern unsigned int ColumnStaffUnit;
extern unsigned int ColumnAxeUnit;
extern unsigned char ColumnsAwake;
extern unsigned int FirstTrap;
extern unsigned int ShrapnelObjects[FINAL_BATTLE_SHRAPNEL_OBJECTS];
extern unsigned int SecondTrap;
extern unsigned int LoneShrapnelObject;
extern unsigned int CinematicSounds[4];
extern unsigned int ChantSounds[SLOTS];
extern unsigned int HeartSounds[8];
extern unsigned int ChannelSounds[6];

// Not saved.
extern L_Random MissionRandom;
extern unsigned int RitualGroupsRaised;
extern unsigned int DifficultyLevel;
extern unsigned int DifficultyIndex;
extern const float HeartTickPeriod;
// The battle's outcome is decided (EndGame called): nothing after it acts.
extern bool battleEnded;
// The victory timer is armed once per battle; a second registration after a
// load still ends the battle once (see OnCountdownTimer).
extern bool victoryArmed;

// ---------------------------------------------------------------------------
// Steps and handlers, by file.

// State.cpp / Setup.cpp
void ArmTimer(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int cookie = NONE_ID);
void ReadDifficulty(BattleScriptInterface* bsi);
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);

// Dispatch.cpp
void ArmDefeat(BattleScriptInterface* bsi);
void ArmVictory(BattleScriptInterface* bsi);

// Relics.cpp
void OnRelicPickedUp(BattleScriptInterface* bsi, unsigned int unit, unsigned int relic);
void OnPedestalAction(BattleScriptInterface* bsi, unsigned int unit, unsigned int pedestal);
void ForgetKilledUnit(BattleScriptInterface* bsi, unsigned int unit);
void OnEnemyNearOrderTown(BattleScriptInterface* bsi, unsigned int player);
void OnSealTimers(BattleScriptInterface* bsi, unsigned int timer);
void OnEnemyBaseDestroyed(BattleScriptInterface* bsi, unsigned int player);
int PickFreeBearerSlot();

// AttackManager.cpp
void AttackManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2,
                   unsigned int value3);
// A caster's death frees its destroy point and lets its relic be taken again.
void OnCasterKilled(BattleScriptInterface* bsi, unsigned int slot);
void SendAttackGroup(BattleScriptInterface* bsi, int slot);
int PickFreeCasterSlot();
bool FindAttackGroupOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int& group);
void ReleaseAttackers(BattleScriptInterface* bsi);
void PlayBattleMusic(BattleScriptInterface* bsi, unsigned int mode);

// RitualGroups.cpp
void RitualManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value3);
void StopAllRituals(BattleScriptInterface* bsi);

// Heart.cpp
void HeartManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie);

// Beams.cpp
void BeamManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie);

// Cinematics.cpp
void PlayOpening(BattleScriptInterface* bsi);
void PlayEnding(BattleScriptInterface* bsi);
