// Vanguard_Op_7: the mission's variables, the binding that hands them to
// the shared final-battle routines, and the slot waypoints.
#include "State.h"



// Each waypoint in the list is defined here as NONE_ID and holds that value until LookupWaypoints
// runs.
#define VANGUARD_OP_7_DEFINE_WAYPOINT(name) unsigned int name = NONE_ID;
VANGUARD_OP_7_WAYPOINTS(VANGUARD_OP_7_DEFINE_WAYPOINT)
#undef VANGUARD_OP_7_DEFINE_WAYPOINT

int ObjectivesScreenPending = -1;
// These start values match the ones LookupObjects and Setup restore at the start of each battle.
float SoundLevels[4] = {};
unsigned char RitualMusicPlaying = 0;
unsigned int HeartObject = NONE_ID;
float HeartReserved = 0.5f;
unsigned int HeartAnimState = 30;
unsigned int SealActive = 0;
unsigned int RitualActive = 0;
unsigned int RelicCarriers[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int PedestalObjects[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned char OrderTownLinePlayed = 0;
unsigned char HeartSealed = 0;
unsigned int SealSound = 0;
unsigned int AttackGroups[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
CasterSlot Casters[SLOTS] = {{NONE_ID, NONE_ID}, {NONE_ID, NONE_ID}, {NONE_ID, NONE_ID}};
unsigned int RelicBearers[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int DroppedRelics[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned char Objective75Shown = 0;
unsigned int DarkRelicObjects[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned int RitualGroups[SLOTS] = {NONE_ID, NONE_ID, NONE_ID};
unsigned char Objective74Shown = 0;
unsigned int RitualSound = 0;
unsigned char Player1Beaten = 0;
unsigned char Player3Beaten = 0;
unsigned char Objective76Shown = 0;
unsigned int MorphedUnitType = 0;
unsigned int ColumnStaffUnit = NONE_ID;
unsigned int ColumnAxeUnit = NONE_ID;
unsigned char ColumnsAwake = 0;
unsigned int FirstTrap = NONE_ID;
unsigned int ShrapnelObjects[FINAL_BATTLE_SHRAPNEL_OBJECTS] = {NONE_ID, NONE_ID, NONE_ID,
                                                               NONE_ID, NONE_ID, NONE_ID};
unsigned int SecondTrap = NONE_ID;
unsigned int LoneShrapnelObject = NONE_ID;
unsigned int CinematicSounds[4] = {};
unsigned int ChantSounds[SLOTS] = {};
unsigned int HeartSounds[8] = {};
unsigned int ChannelSounds[6] = {};

L_Random MissionRandom;
unsigned int RitualGroupsRaised = 0;
unsigned int DifficultyLevel = 0;
// DifficultyIndex starts at 2. ReadDifficulty keeps this value for a level it does not map.
unsigned int DifficultyIndex = 2;
// This is the period in seconds of the heart-drift timer armed in ArmSealTriggers.
const float HeartTickPeriod = 1.0f;
bool battleEnded = false;
bool victoryArmed = false;

namespace {
// Built with the library and read by nothing.
const L_FixedString<255> OpeningShotName("CWP_OPEN_CIN_SHOT_1");

// These are the addresses of the waypoint variables, not their values. Reading through them sees
// what LookupWaypoints has written by the time of the read.
unsigned int* const BeamOrigins[FINAL_BATTLE_BEAM_ORIGINS] = {&BEAM_ORIGIN_1, &BEAM_ORIGIN_2, &BEAM_ORIGIN_3,
                                                              &BEAM_ORIGIN_4, &BEAM_ORIGIN_5, &BEAM_ORIGIN_6};
} // namespace

// The tables are built once, on the first call, from the variables listed. Every later call
// returns the same object.
FinalBattleTables& FinalBattleTablesOf()
{
    static FinalBattleTables tables{WP_COLUMN_TRIGGER, BeamOrigins,      ColumnStaffUnit, ColumnAxeUnit,
                                    ColumnsAwake,      FirstTrap,        SecondTrap,      ShrapnelObjects,
                                    LoneShrapnelObject, RitualGroups,    MissionRandom};
    return tables;
}

// slot must be below SLOTS, since it is not checked. The array is rebuilt on every call from the
// current waypoint values.
unsigned int StartSealWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_START_SEAL_1, WP_START_SEAL_2, WP_START_SEAL_3};
    return w[slot];
}

unsigned int DestroyPointWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_DESTROY_POINT_1, WP_DESTROY_POINT_2, WP_DESTROY_POINT_3};
    return w[slot];
}

unsigned int PedestalWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_SEAL_PEDESTAL_1, WP_SEAL_PEDESTAL_2, WP_SEAL_PEDESTAL_3};
    return w[slot];
}

unsigned int DarkRelicWaypoint(unsigned int slot)
{
    const unsigned int w[SLOTS] = {WP_DARK_RELIC_1, WP_DARK_RELIC_2, WP_DARK_RELIC_3};
    return w[slot];
}

// point must be 0 to 4 and slot below SLOTS. For example, (1, 0) gives WP_DARK_RELIC_2_CAST_1.
unsigned int CastPointWaypoint(unsigned int slot, unsigned int point)
{
    const unsigned int w[SLOTS][5] = {
        {WP_DARK_RELIC_1_CAST_1, WP_DARK_RELIC_1_CAST_2, WP_DARK_RELIC_1_CAST_3, WP_DARK_RELIC_1_CAST_4,
         WP_DARK_RELIC_1_CAST_5},
        {WP_DARK_RELIC_2_CAST_1, WP_DARK_RELIC_2_CAST_2, WP_DARK_RELIC_2_CAST_3, WP_DARK_RELIC_2_CAST_4,
         WP_DARK_RELIC_2_CAST_5},
        {WP_DARK_RELIC_3_CAST_1, WP_DARK_RELIC_3_CAST_2, WP_DARK_RELIC_3_CAST_3, WP_DARK_RELIC_3_CAST_4,
         WP_DARK_RELIC_3_CAST_5},
    };
    return w[slot][point];
}

// This is a linear search, so WP_DESTROY_POINT_3 gives 2 and an unknown waypoint gives -1. Before
// the look-up every destroy point is NONE_ID, so NONE_ID would match slot 0.
int DestroyPointSlot(unsigned int waypoint)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (waypoint == DestroyPointWaypoint(slot))
            return static_cast<int>(slot);
    return -1;
}

// The cookie defaults to NONE_ID, as declared in State.h, and handlers can use it to tell apart
// two timers with the same number.
void ArmTimer(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int cookie)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, cookie);
}
