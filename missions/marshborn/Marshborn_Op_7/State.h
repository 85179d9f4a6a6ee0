// Marshborn_Op_7: every variable of the second campaign's final battle, its
// waypoint IDs, its timers, and the steps and handlers its files share.
//
// The saved variables are written by Save in the order of SaveLoad.cpp; the
// waypoint IDs, the difficulty and the random generator are made fresh by
// Load.
#pragma once

#include "BSEvent.h"
#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "FinalBattleRoutines.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"

constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_7 = 24;
// All bits set marks no object, no waypoint, or an empty slot. The host's logs show it as -1.
constexpr unsigned int NONE_ID = 0xFFFFFFFFu;
// The per-slot arrays for pedestals, dark relics, raiders and groups are all indexed below this.
constexpr unsigned int SLOTS = FINAL_BATTLE_SLOTS;

// Countdown timers, by number: OnCountdownTimer (Dispatch.cpp) names every
// one in its switch, so one number given twice does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_AFTER_LOAD = 2,
    // Re-armed every 0.5 s. Its cookie picks the side checked: 0 is the casting side, 1 the ritual
    // side, and 2 only reads the three dark relics' states.
    TIMER_HEART_CHECK = 4,
    // Fires every second and moves the heart 0.75 points toward 50: 25 becomes 25.75, 75 becomes
    // 74.25, and 50 stays and sends nothing.
    TIMER_HEART_DRIFT = 5,
    // Armed only off normal difficulty. It re-arms after 240 s on easy and after 90 s on hard.
    TIMER_RAID_WAVE = 7,
    // First fires 180 to 300 s into the battle, then every 30 to 120 s, with both delays drawn
    // from MissionRandom. TIMER_RITUAL_WAVE is timed the same way.
    TIMER_CASTER_GROUP_WAVE = 8,
    TIMER_HEART_FULL = 10,
    // Pedestal n's check is timer 11 + n. It is armed for 10 s when a carrier reaches that
    // pedestal, with the carrier as cookie.
    TIMER_PLACE_CHECK_1 = 12,
    TIMER_PLACE_CHECK_2 = 13,
    TIMER_PLACE_CHECK_3 = 14,
    // Slot s faces on timer 15 + 2s and casts on 16 + 2s, with cookie s. The face timer runs 5 s
    // after the group arrives and the cast timer 1 s after facing, so slot 1 uses 17 and then 18.
    TIMER_CASTERS_FACE_1 = 15,
    TIMER_CASTERS_CAST_1 = 16,
    TIMER_CASTERS_FACE_2 = 17,
    TIMER_CASTERS_CAST_2 = 18,
    TIMER_CASTERS_FACE_3 = 19,
    TIMER_CASTERS_CAST_3 = 20,
    TIMER_CAST_LINE = 21,
    TIMER_CAST_SECOND_LINE = 22,
    TIMER_RITUAL_WAVE = 25,
    // The ritual face and chant timers serve every slot, carry the slot as cookie, and use the
    // same 5 s and 1 s delays.
    TIMER_RITUAL_FACE = 26,
    TIMER_RITUAL_CHANT = 27,
    // The two timed reinforcement-size steps, 300 s and 600 s into the battle.
    TIMER_RITUAL_SIZE_3 = 28,
    TIMER_RITUAL_SIZE_5 = 29,
    // Each strike arms TIMER_BEAM_EFFECT_END for 0.75 s and TIMER_BLAST_EFFECT_END for 0.3 s to
    // kill its effects, then re-arms itself after 14.9 to 15 s.
    TIMER_BEAM_STRIKE = 30,
    TIMER_BEAM_EFFECT_END = 31,
    TIMER_BLAST_EFFECT_END = 32,
    // Re-arms after 59.9 to 60 s. Each morphed unit gets TIMER_MORPH_END 15 s later, with the unit
    // as cookie, which turns it back.
    TIMER_MORPH_STRIKE = 33,
    TIMER_MORPH_END = 35,
    TIMER_DEFEAT = 36,
    TIMER_VICTORY = 37,
    TIMER_FIRST_OBJECTIVES = 38,
    TIMER_FIRST_HINT = 39,
    TIMER_RITUAL_LINE = 40,
    TIMER_TOWN_LINE_END = 41,
    TIMER_CAST_LINE_END = 42,
    TIMER_RITUAL_LINE_END = 43,
};

constexpr unsigned int STATE_HOLDS = 1;    // a relic on the pedestal / a chanted dark relic
constexpr unsigned int STATE_CASTING = 79; // a pedestal being cast at
// The resting animation shared by groups, dark relics, pedestals and the heart.
constexpr unsigned int STATE_IDLE = 30;

constexpr unsigned int RELIC_OBJECT_TYPE = 57;
constexpr unsigned int PEDESTAL_OBJECT_TYPE = 899;
constexpr unsigned int RELIC_ACTION = 48;
constexpr unsigned int PEDESTAL_ACTION = 49;
constexpr unsigned int RELIC_DROP = 12;
constexpr unsigned int RELIC_SPELL = 370;
constexpr unsigned int CASTER_KIND = 2;
constexpr unsigned int RITUAL_KIND = 4;
constexpr unsigned int CASTER_TYPE = 144;
constexpr unsigned int RITUAL_TYPE = 206;
// Full group sizes: a wave refills a group up to these, and the weakened report is registered for
// fewer units than them.
constexpr unsigned int CASTER_GROUP_SIZE = 3;
constexpr unsigned int RITUAL_GROUP_SIZE = 5;
// Shared by caster and ritual groups. At four active, a wave still makes a group and the count
// reaches five; at five, it only refills and reinforces no short group.
constexpr unsigned int MAX_ACTIVE_GROUPS = 5;

// The text is passed as the argument of a "%s" format, so a '%' in it is copied rather than read
// as a directive.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Waypoints: one variable per name, in look-up order.

#define MARSHBORN_OP_7_WAYPOINTS(X)                                                                                  \
    X(WP_START_SEAL_1) X(WP_START_SEAL_2) X(WP_START_SEAL_3) X(WP_SHAMAN_SPAWN) X(WP_SEAL_PEDESTAL_1)              \
    X(WP_SEAL_PEDESTAL_2) X(WP_SEAL_PEDESTAL_3) X(WP_MAP_CENTER) X(WP_LIZARD_TOWN) X(WP_ORDER_SPAWN)               \
    X(WP_ORDER_PATROL_0) X(WP_ORDER_PATROL_1) X(WP_ORDER_PATROL_2) X(WP_ORDER_PATROL_3) X(WP_ORDER_PATROL_4)       \
    X(WP_ORDER_PATROL_5) X(WP_ORDER_PATROL_6) X(WP_PEDESTAL_1_CAST_1) X(WP_PEDESTAL_1_CAST_2)                      \
    X(WP_PEDESTAL_1_CAST_3) X(WP_PEDESTAL_2_CAST_1) X(WP_PEDESTAL_2_CAST_2) X(WP_PEDESTAL_2_CAST_3)                \
    X(WP_PEDESTAL_3_CAST_1) X(WP_PEDESTAL_3_CAST_2) X(WP_PEDESTAL_3_CAST_3) X(WP_DARK_RELIC_1)                     \
    X(WP_DARK_RELIC_1_CAST_1) X(WP_DARK_RELIC_1_CAST_2) X(WP_DARK_RELIC_1_CAST_3) X(WP_DARK_RELIC_1_CAST_4)        \
    X(WP_DARK_RELIC_1_CAST_5) X(WP_DARK_RELIC_2) X(WP_DARK_RELIC_2_CAST_1) X(WP_DARK_RELIC_2_CAST_2)               \
    X(WP_DARK_RELIC_2_CAST_3) X(WP_DARK_RELIC_2_CAST_4) X(WP_DARK_RELIC_2_CAST_5) X(WP_DARK_RELIC_3)               \
    X(WP_DARK_RELIC_3_CAST_1) X(WP_DARK_RELIC_3_CAST_2) X(WP_DARK_RELIC_3_CAST_3) X(WP_DARK_RELIC_3_CAST_4)        \
    X(WP_DARK_RELIC_3_CAST_5) X(WP_VAMPIRESS_SPAWN) X(WP_COLUMN_TRIGGER) X(WP_HEART_EFFECT_SOURCE)                 \
    X(BEAM_ORIGIN_1) X(BEAM_ORIGIN_2) X(BEAM_ORIGIN_3) X(BEAM_ORIGIN_4) X(BEAM_ORIGIN_5) X(BEAM_ORIGIN_6)          \
    X(WP_EVENT_1_WOWEN_FACE) X(WP_EVENT_1_WOWEN_SPAWN) X(WP_EVENT_1_SILVERBLADE_SPAWN)                             \
    X(WP_EVENT_1_BLACKCLAW_SPAWN) X(WP_EVENT_1_REDFANG_SPAWN) X(WP_EVENT_1_COL_1) X(WP_EVENT_1_COL_2)              \
    X(WP_EVENT_1_COL_3) X(WP_EVENT_1_COL_4) X(WP_EVENT_1_LIZARD_FACE) X(WP_EVENT_1_LIZARDMAN_1)                    \
    X(WP_EVENT_1_LIZARDMAN_2) X(WP_EVENT_1_LIZARDMAN_3) X(WP_EVENT_1_LIZARDMAN_4) X(WP_EVENT_1_NEWT_1)             \
    X(WP_EVENT_1_NEWT_2) X(WP_EVENT_1_NEWT_3) X(WP_EVENT_6_LIZARD_SILVERBLADE_SPAWN)                               \
    X(WP_EVENT_6_LIZARD_REDFANG_SPAWN) X(WP_EVENT_6_LIZARD_BLACKCLAW_SPAWN) X(WP_EVENT_6_LIZARD_WOWEN_SPAWN)       \
    X(WP_EVENT_6_FACING)

// Declared from the same list State.cpp defines from, so the declarations and definitions cannot
// drift apart.
#define MARSHBORN_OP_7_DECLARE_WAYPOINT(name) extern unsigned int name;
MARSHBORN_OP_7_WAYPOINTS(MARSHBORN_OP_7_DECLARE_WAYPOINT)
#undef MARSHBORN_OP_7_DECLARE_WAYPOINT

unsigned int PedestalWaypoint(unsigned int slot);
unsigned int PedestalCastPoint(unsigned int slot, unsigned int point); // point 0..2
unsigned int DarkRelicWaypoint(unsigned int slot);
unsigned int DarkRelicCastPoint(unsigned int slot, unsigned int point); // point 0..4
unsigned int PatrolWaypoint(unsigned int index);                        // 0..6
// The slot of a seal-pedestal / dark-relic waypoint or object, or -1.
int PedestalWaypointSlot(unsigned int waypoint);
int DarkRelicWaypointSlot(unsigned int waypoint);
// Searches PedestalObjects. NONE_ID gives -1 even when a slot is empty.
int PedestalSlot(unsigned int object);

// ---------------------------------------------------------------------------
// Saved variables (SaveLoad.cpp gives their order).

extern int ObjectivesScreenPending;
extern float SoundLevels[4];
extern unsigned char RitualMusicPlaying;
extern unsigned char RitualLinePlayed;
extern unsigned int HeartObject;
extern float HeartReserved;
extern unsigned int HeartAnimState;
// The unit carrying each raiding party's relic, or NONE_ID. A carrier's death clears its entry.
extern unsigned int RelicCarriers[SLOTS];
extern unsigned int ReservedSlots[SLOTS];
// Caster and ritual groups alive, compared against MAX_ACTIVE_GROUPS. Each group's killed report
// takes one off.
extern unsigned int ActiveGroupCount;
extern unsigned int LizardTownLinePlayed;
extern unsigned char CastActive;
extern unsigned char HeartFull;
// One byte per pedestal slot, set once a raider lays its relic back. PedestalCasting marks a
// caster group casting at that pedestal.
extern unsigned char PedestalRestored[SLOTS];
extern unsigned char PedestalCasting[SLOTS];
extern unsigned int PedestalObjects[SLOTS];
extern unsigned int CasterGroups[SLOTS];
// Raiding parties by slot. A wave that finds all three slots taken sends nobody but keeps its
// timer.
extern unsigned int RaiderGroups[SLOTS];
extern unsigned int CastSound;
extern unsigned char CastLinePlayed;
// Steps through 1, 2, 3 for casters; RitualRefillSize steps through 1, 3, 5. A wave that finds a
// third group of its kind with losses raises the size one step.
extern unsigned int CasterRefillSize;
extern unsigned int DarkRelicObjects[SLOTS];
extern unsigned int RitualGroups[SLOTS];
extern unsigned int RitualRefillSize;
extern unsigned int RitualGroupsRaised;
extern unsigned char RitualActive;
extern unsigned int RitualSound;
extern unsigned char VictoryPending;
// Counts each enemy town once, guarded by Player1Beaten and Player3Beaten. A repeated report for a
// town already counted adds nothing, and only both towns together arm TIMER_VICTORY.
extern unsigned int EnemyBasesDestroyed;
extern unsigned char Player1Beaten;
extern unsigned char Player3Beaten;
extern unsigned int ColumnStaffUnit;
extern unsigned int ColumnAxeUnit;
extern unsigned char ColumnsAwake;
extern unsigned int MorphedUnitType;
extern unsigned int FirstTrap;
extern unsigned int ShrapnelObjects[FINAL_BATTLE_SHRAPNEL_OBJECTS];
extern unsigned int SecondTrap;
extern unsigned int LoneShrapnelObject;
extern unsigned int CinematicSounds[4];
extern unsigned int ChantSounds[SLOTS];
// The eight handles the heart's looks play. The casting check that ends the last casting stops
// each of them with the cast sound.
extern unsigned int HeartSounds[8];
extern unsigned int ExtraSounds[8];
extern unsigned int PedestalChantSounds[SLOTS];

// Not saved.
extern L_Random MissionRandom;
extern unsigned int DifficultyLevel;
extern unsigned int DifficultyIndex;
extern const float HeartTickPeriod;
// EndGame has been called: the first ending timer to fire ends the battle,
// and nothing acts after it.
extern bool battleEnded;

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
void OnEnemyNearLizardTown(BattleScriptInterface* bsi);
void RaidWave(BattleScriptInterface* bsi);
void PatrolRaiders(BattleScriptInterface* bsi, unsigned int group);
void OnRaidersNearRelic(BattleScriptInterface* bsi, unsigned int group, unsigned int relic);
void OnRelicPickedUp(BattleScriptInterface* bsi, unsigned int unit, unsigned int relic);
void OnCarrierAtPedestal(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint);
void OnPlaceCheck(BattleScriptInterface* bsi, unsigned int pedestal, unsigned int carrier);
void OnPedestalAction(BattleScriptInterface* bsi, unsigned int unit, unsigned int pedestal);
void OnCarrierKilled(BattleScriptInterface* bsi, unsigned int unit);
void OnEnemyBaseDestroyed(BattleScriptInterface* bsi, unsigned int player);

// AttackManager.cpp
void AttackManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2,
                   unsigned int value3);
void StopCasting(BattleScriptInterface* bsi);

// RitualGroups.cpp
void RitualManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value3);
bool IsRitualGroup(unsigned int group);
void StopAllRituals(BattleScriptInterface* bsi);

// Heart.cpp
void HeartManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie);
void HeartDrift(BattleScriptInterface* bsi);

// Beams.cpp
void BeamManager(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie);

// Cinematics.cpp
void PlayOpening(BattleScriptInterface* bsi);
void PlayEnding(BattleScriptInterface* bsi);
