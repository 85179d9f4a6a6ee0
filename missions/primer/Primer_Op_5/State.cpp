// Primer_Op_5's state and its Setup: map look-ups, the lesson flags, the
// switches a new battle starts with.
#include "L_String.h"
#include "Primer_Op_5.h"

// Waypoint IDs, each filled by LookupWaypoints from the map waypoint of the same name. The lessons
// use them for spawns, camera moves and proximity triggers. Whatever GetMapWaypointID returns is
// stored as it is, with no check here.
unsigned int WP_TRANSITION_BARBARIAN_SPAWN;
unsigned int WP_TRANSITION_CAMERA;
unsigned int WP_TRANSITION_TOP;
unsigned int WP_TRAP_AND_REST_START_SPAWN;
unsigned int WP_TRAPS_AND_REST_ROGUE_SPAWN;
unsigned int WP_TRAPS_AND_REST_ROGUE_DEST;
unsigned int WP_POP_BUGBEAR_SPAWN_1;
unsigned int WP_POP_BUGBEAR_SPAWN_2;
unsigned int WP_POP_BUGBEAR_SPAWN_3;
unsigned int WP_POP_BUGBEAR_FACE_1;
unsigned int WP_POP_BUGBEAR_FACE_2;
unsigned int WP_POP_BUGBEAR_FACE_3;
unsigned int WP_POP_RESET_SPAWN;
unsigned int WP_EXPANSION_SPAWN;
unsigned int WP_EXPANSION_CAMERA;
unsigned int WP_TOWN_GRID;
unsigned int WP_DAMAGE_RESISTENCE_SORCERER;
unsigned int WP_DAMAGE_RESISTENCE_BUGBEAR;

// Map object IDs filled by LookupObjects. The trap is resolved with GetTrapID, and the others with
// GetObjectID.
unsigned int g_JumpLink1;
unsigned int g_JumpLink2;
unsigned int g_Trap;
unsigned int g_PlaceOfPower;
unsigned int g_ExpansionGrid;
unsigned int g_TownGrid;

// Unit IDs that the lessons write through UnitCreate's by-reference argument. StartingState sets
// them to 0 before any lesson runs, so 0 means no unit has been made yet in this battle.
unsigned int g_Hero;
unsigned int g_SquadSoldier;
unsigned int g_RestUnit1;
unsigned int g_RestUnit2;
unsigned int g_RestUnit3;
unsigned int g_Thief;
unsigned int g_ExpansionUnit;
unsigned int g_Keep;
unsigned int g_UnitA;
unsigned int g_Bugbear;
unsigned int g_UnitB;

// One flag per lesson step. Handlers test and set a flag so that a repeated report acts only once;
// for example, UnderworldLesson ignores a second underworld entry once g_EnteredUnderworld is
// true.
bool g_EnteredUnderworld;
bool g_ReachedTop;
bool g_TrapLessonBegun;
bool g_Rested;
bool g_DisarmStarted;
bool g_TrapDisarmed;
bool g_PlaceOfPowerGained;
bool g_KeepRepaired;
bool g_KeepDemolished;
bool g_KingsScreenOpened;
bool g_UnitASelected;
bool g_UnitBSelected;
bool g_UnitBHurt;

// The only mission state that SaveLoad writes and reads back, through ReservedWordFields;
// StartingState zeroes it.
unsigned int g_Reserved[4];

// The opening camera's name, kept twice as the map's scripts declare it;
// no lesson reads it.
static L_FixedString<255> CWP_OPENING_CINEMATIC_1("CWP_OPENING_CINEMATIC");
static L_FixedString<255> CWP_OPENING_CINEMATIC_2("CWP_OPENING_CINEMATIC");

// Each assignment resolves one waypoint by name and does not depend on the others, so their order
// does not matter.
void LookupWaypoints(BattleScriptInterface* bsi)
{
    WP_TRANSITION_BARBARIAN_SPAWN = bsi->GetMapWaypointID(L_String("WP_TRANSITION_BARBARIAN_SPAWN"));
    WP_TRANSITION_CAMERA = bsi->GetMapWaypointID(L_String("WP_TRANSITION_CAMERA"));
    WP_TRANSITION_TOP = bsi->GetMapWaypointID(L_String("WP_TRANSITION_TOP"));
    WP_TRAP_AND_REST_START_SPAWN = bsi->GetMapWaypointID(L_String("WP_TRAP_AND_REST_START_SPAWN"));
    WP_TRAPS_AND_REST_ROGUE_SPAWN = bsi->GetMapWaypointID(L_String("WP_TRAPS_AND_REST_ROGUE_SPAWN"));
    WP_TRAPS_AND_REST_ROGUE_DEST = bsi->GetMapWaypointID(L_String("WP_TRAPS_AND_REST_ROGUE_DEST"));
    WP_POP_BUGBEAR_SPAWN_1 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_SPAWN_1"));
    WP_POP_BUGBEAR_SPAWN_2 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_SPAWN_2"));
    WP_POP_BUGBEAR_SPAWN_3 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_SPAWN_3"));
    WP_POP_BUGBEAR_FACE_1 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_FACE_1"));
    WP_POP_BUGBEAR_FACE_2 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_FACE_2"));
    WP_POP_BUGBEAR_FACE_3 = bsi->GetMapWaypointID(L_String("WP_POP_BUGBEAR_FACE_3"));
    WP_POP_RESET_SPAWN = bsi->GetMapWaypointID(L_String("WP_POP_RESET_SPAWN"));
    WP_EXPANSION_SPAWN = bsi->GetMapWaypointID(L_String("WP_EXPANSION_SPAWN"));
    WP_EXPANSION_CAMERA = bsi->GetMapWaypointID(L_String("WP_EXPANSION_CAMERA"));
    WP_TOWN_GRID = bsi->GetMapWaypointID(L_String("WP_TOWN_GRID"));
    WP_DAMAGE_RESISTENCE_SORCERER = bsi->GetMapWaypointID(L_String("WP_DAMAGE_RESISTENCE_SORCERER"));
    WP_DAMAGE_RESISTENCE_BUGBEAR = bsi->GetMapWaypointID(L_String("WP_DAMAGE_RESISTENCE_BUGBEAR"));
}

// Resolves the map objects and also resets most lesson flags. It sets construction to a quarter of
// normal speed, mutes narrator events and turns save/load off for the battle.
void LookupObjects(BattleScriptInterface* bsi)
{
    bsi->SetGlobalConstructionSpeed(0.25f);
    g_EnteredUnderworld = false;
    g_ReachedTop = false;
    g_JumpLink1 = bsi->GetObjectID(L_String("JUMPLINK_1"));
    g_JumpLink2 = bsi->GetObjectID(L_String("JUMPLINK_2"));
    // The trap is found by its map name, and that ID is what the trap-and-rest lesson registers
    // activation and disarm triggers on.
    g_Trap = bsi->GetTrapID(L_String("Spike 2402"));
    g_Rested = false;
    g_DisarmStarted = false;
    g_TrapLessonBegun = false;
    g_TrapDisarmed = false;
    g_PlaceOfPower = bsi->GetObjectID(L_String("PLACE_OF_POWER"));
    g_PlaceOfPowerGained = false;
    g_ExpansionGrid = bsi->GetObjectID(L_String("EXPANSION_GRID"));
    g_TownGrid = bsi->GetObjectID(L_String("TOWN_GRID"));
    g_KeepRepaired = false;
    g_KeepDemolished = false;
    g_UnitASelected = false;
    g_UnitBSelected = false;
    g_UnitBHurt = false;
    bsi->SoundEnableNarratorEvents(false);
    // With saving off, the SaveLoad entry points only ever round-trip the four reserved words.
    bsi->EnableSaveLoad(false);
}

// A battle starts from the state a freshly loaded plug-in has, also when
// the game keeps the plug-in loaded from one battle to the next: no
// lesson done, no unit made, nothing counted.
static void StartingState()
{
    // Chained assignments return every unit ID and flag to the fresh-plug-in values, so nothing
    // from an earlier battle survives in a plug-in the game kept loaded.
    g_Hero = g_SquadSoldier = g_RestUnit1 = g_RestUnit2 = g_RestUnit3 = 0;
    g_Thief = g_ExpansionUnit = g_Keep = g_UnitA = g_Bugbear = g_UnitB = 0;
    g_EnteredUnderworld = g_ReachedTop = g_TrapLessonBegun = g_Rested = g_DisarmStarted = false;
    g_TrapDisarmed = g_PlaceOfPowerGained = g_KeepRepaired = g_KeepDemolished = false;
    g_KingsScreenOpened = g_UnitASelected = g_UnitBSelected = g_UnitBHurt = false;
    for (unsigned int& word : g_Reserved)
        word = 0;
}

// The reset runs before the shared training setup, so that setup starts from zeroed units and
// cleared flags.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    StartingState();
    TrainingSetupSecondFamily(bsi, MISSION_TYPE_PRIMER_OP_5);
}
