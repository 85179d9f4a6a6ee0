// Marshborn_Op_7: the mission's variables, the binding that hands them to
// the shared final-battle routines, and the slot waypoints.
#include "State.h"

// Each waypoint in MARSHBORN_OP_7_WAYPOINTS becomes a global that holds NONE_ID until the look-up
// sets it. The header declares them from the same list, so a name added there gets both its extern
// declaration and this definition.
#define MARSHBORN_OP_7_DEFINE_WAYPOINT(name) unsigned int name = NONE_ID;
MARSHBORN_OP_7_WAYPOINTS(MARSHBORN_OP_7_DEFINE_WAYPOINT)
#undef MARSHBORN_OP_7_DEFINE_WAYPOINT

int ObjectivesScreenPending = -1;
float SoundLevels[4] = {};
unsigned char RitualMusicPlaying = 0;
unsigned char RitualLinePlayed = 0;
// Object IDs and slot entries start at NONE_ID, the mark for nothing held, and SlotOf depends on
// it.
unsigned int HeartObject = NONE_ID;
float HeartReserved = 0.5f;
// 30 is STATE_IDLE, the heart's resting look, which stays until a side casts or chants.
unsigned int HeartAnimState = 30;
unsigned int RelicCarriers[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int ReservedSlots[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
// Counts caster and ritual groups together. A wave makes a new group only while this is below
// MAX_ACTIVE_GROUPS.
unsigned int ActiveGroupCount = 0;
unsigned int LizardTownLinePlayed = 0;
unsigned char CastActive = 0;
unsigned char HeartFull = 0;
unsigned char PedestalRestored[SLOTS] = {};
unsigned char PedestalCasting[SLOTS] = {};
unsigned int PedestalObjects[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int CasterGroups[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int RaiderGroups[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int CastSound = 0;
unsigned char CastLinePlayed = 0;
// Starts at 1, so a wave replaces at most one lost caster of a group.
unsigned int CasterRefillSize = 1;
unsigned int DarkRelicObjects[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int RitualGroups[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int RitualRefillSize = 1;
unsigned int RitualGroupsRaised = 0;
unsigned char RitualActive = 0;
unsigned int RitualSound = 0;
unsigned char VictoryPending = 0;
unsigned int EnemyBasesDestroyed = 0;
unsigned char Player1Beaten = 0;
unsigned char Player3Beaten = 0;
unsigned int ColumnStaffUnit = NONE_ID;
unsigned int ColumnAxeUnit = NONE_ID;
unsigned char ColumnsAwake = 0;
unsigned int MorphedUnitType = 0;
unsigned int FirstTrap = NONE_ID;
unsigned int ShrapnelObjects[FINAL_BATTLE_SHRAPNEL_OBJECTS] = {NONE_ID, NONE_ID, NONE_ID,
                                                               NONE_ID, NONE_ID, NONE_ID};
unsigned int SecondTrap = NONE_ID;
unsigned int LoneShrapnelObject = NONE_ID;
unsigned int CinematicSounds[4] = {};
unsigned int ChantSounds[SLOTS] = {};
unsigned int HeartSounds[8] = {};
unsigned int ExtraSounds[8] = {};
unsigned int PedestalChantSounds[SLOTS] = {};

L_Random MissionRandom;
unsigned int DifficultyLevel = 0;
unsigned int DifficultyIndex = 2;
const float HeartTickPeriod = 1.0f;
bool battleEnded = false;

namespace {
// Built with the library and read by nothing.
const L_FixedString<255> OpeningCinematicName("CWP_OPENING_CINEMATIC");

// Holds the addresses of the six beam-origin globals rather than their values. Readers therefore
// see the IDs the look-up writes later, not the NONE_ID they hold at static initialisation.
unsigned int* const BeamOrigins[FINAL_BATTLE_BEAM_ORIGINS] = {&BEAM_ORIGIN_1, &BEAM_ORIGIN_2, &BEAM_ORIGIN_3,
                                                              &BEAM_ORIGIN_4, &BEAM_ORIGIN_5, &BEAM_ORIGIN_6};

// A linear search that returns the first slot whose entry equals value, or -1, so with duplicates
// the lower slot wins. For example, the table {7, NONE_ID, 9} gives 2 for 9 and -1 for 5.
int SlotOf(unsigned int value, const unsigned int (&table)[SLOTS])
{
    // Without this guard, NONE_ID would match an empty slot (slot 1 of {7, NONE_ID, 9}) and report
    // it as holding something.
    if (value == NONE_ID)
        return -1;
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (table[slot] == value)
            return static_cast<int>(slot);
    return -1;
}
} // namespace

// The tables are built from the mission's globals on the first call, and every later call returns
// that same object.
FinalBattleTables& FinalBattleTablesOf()
{
    static FinalBattleTables tables{WP_COLUMN_TRIGGER, BeamOrigins,      ColumnStaffUnit, ColumnAxeUnit,
                                    ColumnsAwake,      FirstTrap,        SecondTrap,      ShrapnelObjects,
                                    LoneShrapnelObject, RitualGroups,    MissionRandom};
    return tables;
}

// slot must be below SLOTS. The array is rebuilt on each call from the current globals, so it
// reflects the latest look-up; slot 1 gives WP_SEAL_PEDESTAL_2.
unsigned int PedestalWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_SEAL_PEDESTAL_1, WP_SEAL_PEDESTAL_2, WP_SEAL_PEDESTAL_3};
    return w[slot];
}

unsigned int PedestalCastPoint(unsigned int slot, unsigned int point)
{
    const unsigned int w[SLOTS][3] = {
        {WP_PEDESTAL_1_CAST_1, WP_PEDESTAL_1_CAST_2, WP_PEDESTAL_1_CAST_3},
        {WP_PEDESTAL_2_CAST_1, WP_PEDESTAL_2_CAST_2, WP_PEDESTAL_2_CAST_3},
        {WP_PEDESTAL_3_CAST_1, WP_PEDESTAL_3_CAST_2, WP_PEDESTAL_3_CAST_3},
    };
    // The row is the pedestal slot and the column is the cast point, so slot 2, point 0 gives
    // WP_PEDESTAL_3_CAST_1.
    return w[slot][point];
}

unsigned int DarkRelicWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_DARK_RELIC_1, WP_DARK_RELIC_2, WP_DARK_RELIC_3};
    return w[slot];
}

unsigned int DarkRelicCastPoint(unsigned int slot, unsigned int point)
{
    const unsigned int w[SLOTS][5] = {
        {WP_DARK_RELIC_1_CAST_1, WP_DARK_RELIC_1_CAST_2, WP_DARK_RELIC_1_CAST_3, WP_DARK_RELIC_1_CAST_4,
         WP_DARK_RELIC_1_CAST_5},
        {WP_DARK_RELIC_2_CAST_1, WP_DARK_RELIC_2_CAST_2, WP_DARK_RELIC_2_CAST_3, WP_DARK_RELIC_2_CAST_4,
         WP_DARK_RELIC_2_CAST_5},
        {WP_DARK_RELIC_3_CAST_1, WP_DARK_RELIC_3_CAST_2, WP_DARK_RELIC_3_CAST_3, WP_DARK_RELIC_3_CAST_4,
         WP_DARK_RELIC_3_CAST_5},
    };
    // Each dark relic has five points, one for each member of a ritual group of RITUAL_GROUP_SIZE.
    return w[slot][point];
}

unsigned int PatrolWaypoint(unsigned int index)
{
    const unsigned int w[7] = {WP_ORDER_PATROL_0, WP_ORDER_PATROL_1, WP_ORDER_PATROL_2, WP_ORDER_PATROL_3,
                               WP_ORDER_PATROL_4, WP_ORDER_PATROL_5, WP_ORDER_PATROL_6};
    return w[index];
}

int PedestalWaypointSlot(unsigned int waypoint)
{
    const unsigned int w[SLOTS] = {WP_SEAL_PEDESTAL_1, WP_SEAL_PEDESTAL_2, WP_SEAL_PEDESTAL_3};
    // The inverse of PedestalWaypoint: WP_SEAL_PEDESTAL_3 gives 2, and any other waypoint gives
    // -1.
    return SlotOf(waypoint, w);
}

int DarkRelicWaypointSlot(unsigned int waypoint)
{
    const unsigned int w[SLOTS] = {WP_DARK_RELIC_1, WP_DARK_RELIC_2, WP_DARK_RELIC_3};
    return SlotOf(waypoint, w);
}

int PedestalSlot(unsigned int object)
{
    return SlotOf(object, PedestalObjects);
}

// The cookie comes back with the expiry report. The default NONE_ID appears in the host's call log
// as -1.
void ArmTimer(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int cookie)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, cookie);
}
