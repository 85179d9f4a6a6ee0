// Vanguard_Op_1: every variable of the mission, the map IDs it looks up,
// its constants, and the steps and handlers the files of the mission share.
//
// All mission variables live as long as the library stays loaded. The ones
// in the "saved" block are written by Save in exactly the order below (see
// SaveLoad.cpp); waypoint IDs and g_Random are never saved.
#pragma once

#include <initializer_list>

#include "BattleScriptInterface.h"
#include "CampaignHelpers.h"
#include "L_Random.h"
#include "L_String.h"
#include "L_Vector.h"

// ---------------------------------------------------------------------------
// Constants

constexpr unsigned int MISSION_TYPE_VANGUARD_OP_1 = 0;
constexpr unsigned int MISSION_TYPE_MARSHBORN_OP_1 = 18;

// What UnitSetNPCDialogueState takes.
enum NPC_DIALOGUE_STATE : unsigned int {
    NPC_DIALOGUE_STATE_NONE = 0,
    NPC_DIALOGUE_STATE_QUEST_AVAILABLE = 1,
    NPC_DIALOGUE_STATE_QUEST_ACTIVE = 2,
    NPC_DIALOGUE_STATE_QUEST_DONE = 3,
};

constexpr unsigned int NONE_ID = 0xFFFFFFFFu; // "no unit / no object"

// Countdown timers, by number: every timer the mission arms has a name
// here, and OnCountdownTimer (Dispatch.cpp) has a case for every name, so
// two sub-plots given one number do not compile (a duplicate case label).
enum Timer : unsigned int {
    // Start, cinematics and music.
    TIMER_START_OF_PLAY = 0,
    TIMER_CINEMATIC_RESTORE = 1,
    TIMER_MUSIC_AFTER_LOAD = 2,
    TIMER_MUSIC_AFTER_BARRICADE_SCENE = 13,
    TIMER_OPENING_SPARE_1 = 22,
    TIMER_OPENING_SPARE_2 = 23,
    // Hints.
    TIMER_HINT_PRODUCE_UNIT = 15,
    TIMER_HINT_CONSTRUCT_BUILDING = 16,
    TIMER_HINT_HEAL_RANGER = 17,
    TIMER_HINT_RANGERS_JOINED = 19,
    TIMER_HINT_START_TRAINING = 20,
    TIMER_HINT_FAERIE_RING = 21,
    TIMER_HINT_AFTER_VILLAGE_FREED = 36,
    TIMER_HINT_97 = 92,
    TIMER_HINT_108 = 94,
    // The village and its messenger.
    TIMER_MESSENGER_CAMERA = 39,
    // The bugbear camp.
    TIMER_RELEASE_CRATE_BUGBEARS = 71,
    TIMER_CRATE_BUGBEARS_TALK = 73,
    TIMER_CRATE_BUGBEAR_2_WALKS = 80,
    TIMER_CRATE_TALK_OVER = 74,
    TIMER_CRATE_BUGBEAR_2_DROPS = 101,
    TIMER_BUILDING_BUGBEAR_1 = 43,
    TIMER_BUILDING_BUGBEAR_2 = 72,
    TIMER_NEXT_OUT_OF_CAVE = 45,
    TIMER_FLEEING_BUGBEARS_TO_MINE = 87,
    TIMER_MINE_COLLAPSE_AFTER_LEADER = 102,
    TIMER_MINE_COLLAPSE_DAMAGE = 91,
    // The barricade: the ettin pacing behind it.
    TIMER_PACING_ETTIN_FACES_BARRICADE = 64,
    TIMER_PACING_ETTIN_STRIKES = 67,
    TIMER_BARRICADE_SHAKES = 28,
    TIMER_PACING_ETTIN_TO_POST_3 = 68,
    TIMER_PACING_ETTIN_TO_POST_2 = 66,
    TIMER_PACING_ETTIN_TO_POST_1 = 65,
    // The barricade scene, one timer after the other (the scene filter handles all but the first shot).
    TIMER_BARRICADE_SCENE_FIRST_SHOT = 63,
    TIMER_BARRICADE_SCENE_MUSIC = 18,
    TIMER_BARRICADE_SCENE_BLOWS_1 = 1181,
    TIMER_BARRICADE_SCENE_BLOWS_2 = 1186,
    TIMER_BARRICADE_SCENE_BLOWS_3 = 1194,
    TIMER_BARRICADE_SCENE_BLOWS_4 = 1202,
    TIMER_BARRICADE_SCENE_ETTIN_WALKS_UP = 1210,
    TIMER_BARRICADE_SCENE_ETTIN_STRIKES = 1220,
    TIMER_BARRICADE_SCENE_BARRICADE_SHAKES = 1222,
    TIMER_BARRICADE_SCENE_PAUSE = 1228,
    TIMER_BARRICADE_SCENE_ETTIN_GOES_BACK = 1229,
    TIMER_BARRICADE_SCENE_GUARD_LINE = 1237,
    TIMER_BARRICADE_SCENE_END = 1251,
    // Wizards and underworld guards.
    TIMER_UNDERWORLD_GUARDS_FACE = 82,
    TIMER_UNDERWORLD_GUARD_REMINDER = 95,
    TIMER_WIZARD_GUIDE_LEAVES = 104,
    // Forest ettins and rangers.
    TIMER_ETTIN_SCENE_CAMERA_TO_GAME = 44,
    TIMER_ETTIN_SCENE_GAME_CAMERA = 46,
    TIMER_ETTIN_SCENE_END = 88,
    TIMER_ETTIN_SCENE_MOVE_1 = 89,
    TIMER_ETTIN_SCENE_MOVE_2 = 90,
    TIMER_ARM_FROST_GIANT_TRIGGER = 32,
    TIMER_RANGERS_FACE = 97,
    // Frost giant.
    TIMER_GIANT_HIT_COOLDOWN = 100,
};


// The saved block.
constexpr unsigned int StateVersion = 7;
constexpr unsigned int STREAM_COUNT = 41;
constexpr unsigned int RANGER_COUNT = 3;
constexpr unsigned int ETTIN_COUNT = 4;
constexpr unsigned int CAVE_BUGBEAR_COUNT = 6;
constexpr unsigned int VILLAGE_BUGBEAR_COUNT = 4;
constexpr unsigned int CAMP_BUGBEAR_COUNT = 3;
constexpr unsigned int ETTIN_TREE_COUNT = 9;
constexpr unsigned int OPENING_UNIT_COUNT = 3;
constexpr unsigned int SOUND_SLOT_COUNT = 4;

// The player's champion types.
constexpr unsigned int CHAMPION_TYPE_FIRST = 137;
constexpr unsigned int CHAMPION_TYPE_LAST = 140;

// A map or resource name as the facade takes it.
inline L_String Name(const char* text)
{
    return L_String("%s", text);
}

// ---------------------------------------------------------------------------
// Saved mission variables, in saved order. Units and objects are host IDs
// (-1 = none; 0 = never assigned in this library).

extern unsigned int g_StreamIDs[STREAM_COUNT];       // dialogue stream i
extern unsigned int g_GiantWolf1;
extern unsigned int g_GiantWolf2;
extern bool g_EttinSceneShown;
extern bool g_BarricadeEttinCharged;
extern bool g_SavedClothEnabled;
extern float g_SavedTerrainLodScale;
extern float g_SavedSoundLevels[4];
extern unsigned int g_Difficulty;
extern unsigned int g_ReservedID_A;
extern unsigned int g_FirstStopWizard;
extern bool g_CampDefeated;
extern bool g_ReservedFlag_A;
extern bool g_ReservedFlag_B;
extern bool g_MayorGreeted;
extern bool g_VillageFreed;
extern bool g_ReservedFlag_C;
extern unsigned int g_TownGrid;
extern unsigned int g_ReservedWord_A;
extern unsigned int g_ReservedID_B;
extern unsigned int g_VinesDecal1;
extern unsigned int g_VinesDecal2;
extern unsigned int g_UnderworldGuard1;
extern unsigned int g_UnderworldGuard2;
extern unsigned int g_Cube;
extern unsigned int g_BugbearKills;
extern unsigned int g_WizardGuide;
extern unsigned int g_SecondWizard;
extern unsigned int g_Rangers[RANGER_COUNT];
extern unsigned int g_Ettins[ETTIN_COUNT];
extern unsigned int g_HeartBody;
extern unsigned int g_HeartHead;
extern unsigned int g_FrostGiant;
extern unsigned int g_ReservedWord_B;
extern bool g_ReservedFlag_D;
extern unsigned int g_ReservedID_C;
extern unsigned int g_ReservedWord_C;
extern unsigned int g_ReservedWord_D;
extern bool g_SecondWizardGreeted;
extern bool g_EttinsDefeated;
extern unsigned int g_EttinKills;
extern unsigned int g_BarricadeGuard1;
extern unsigned int g_BarricadeGuard2;
extern unsigned int g_Mayor;
extern bool g_ReservedFlag_E;
extern bool g_ReservedFlag_F;
extern unsigned int g_FaerieSounds[4];
extern unsigned int g_Champion;
extern unsigned int g_ReservedID_D;
extern unsigned int g_OpeningUnits[OPENING_UNIT_COUNT];
extern unsigned int g_ReservedID_E;
extern unsigned int g_ReservedID_F;
extern unsigned int g_FaerieRing1;
extern unsigned int g_FaerieRing0;
extern bool g_ReservedFlag_G;
extern unsigned int g_BarricadeEttin;
extern bool g_BarricadePassed;
extern unsigned int g_ReservedWord_E;
extern bool g_SecondaryGoalReached;
extern bool g_BuildingConstructed;
extern bool g_TrainingStarted;
extern bool g_UnitProduced;
extern bool g_ContextActionUsed;
extern bool g_UnitSelected;
extern bool g_MoveOrderGiven;
extern bool g_WizardGuideSpawned;
extern bool g_PickupItemLost;
extern unsigned int g_ReservedWord_F;
extern unsigned int g_Barricade;
extern bool g_BarricadeEttinKilled;
extern bool g_BarricadeReached;
extern unsigned int g_VillageBugbears[VILLAGE_BUGBEAR_COUNT];
extern unsigned int g_VillageBugbearKills;
extern bool g_VillageCleared;
extern bool g_MayorQuestGivenLater;
extern bool g_MayorQuestGivenFirst;
extern bool g_MayorQuestGiven;
extern bool g_VillageRewardGiven;
extern bool g_JumpLinkOpened;
extern bool g_BarricadeSceneDone;
extern bool g_ReservedFlag_H;
extern bool g_WizardGuideAtLastStop;
extern unsigned int g_Peasant0;
extern unsigned int g_Peasant1;
extern bool g_BarricadeSceneActive;
extern float g_SceneFarClipPlane;
extern unsigned int g_Cleric0;
extern unsigned int g_Cleric1;
extern bool g_Event93Seen;
extern unsigned int g_CrateBugbear1;
extern unsigned int g_CrateBugbear2;
extern unsigned int g_BuildingBugbear1;
extern unsigned int g_BuildingBugbear2;
extern unsigned int g_BugbearLeader;
extern unsigned int g_CaveBugbears[CAVE_BUGBEAR_COUNT]; // -1 = empty slot
extern unsigned int g_Mine;
extern bool g_CaveBugbearsSent;
extern unsigned int g_CampKills;
extern unsigned int g_CaveBugbearsEscaped;
extern bool g_ReservedFlag_I;
extern bool g_ReservedFlag_J;
extern unsigned int g_ReservedWord_G;
extern unsigned int g_ReservedWord_H;
extern bool g_GiantAreaReached;
extern unsigned int g_NextCaveBugbear;  // index into g_CaveBugbears
extern unsigned int g_OpeningHero;
extern bool g_SoftScene0Done;
extern bool g_WizardGuideCreated;
extern bool g_GuardsTalkRearmed;
extern float g_SavedFarClipPlane;
extern bool g_ReservedFlag_K;
extern bool g_Hint0Shown;
extern bool g_Hint8Shown;
extern bool g_ReservedFlag_L;
extern bool g_ReservedFlag_M;
extern bool g_CampSceneDone;
extern bool g_VillageReached;
extern unsigned int g_Faerie;           // the faerie kept; 0 until one is met
extern unsigned int g_Faerie1;
extern unsigned int g_Faerie2;
extern bool g_ReservedFlag_N;
extern bool g_Faerie2Chosen;
extern unsigned int g_EttinTrees[ETTIN_TREE_COUNT];
extern bool g_FaerieMet;
extern unsigned int g_CinematicBugbear;
extern unsigned int g_CaveBugbearsOut;
extern bool g_CaveBugbearEscaped;
extern unsigned int g_Bramble1;
extern bool g_RangersHealed;
extern bool g_Hint97Shown;
extern unsigned int g_WoundedRanger;
extern unsigned int g_BarbarianReporter;
extern unsigned int g_SceneSounds[SOUND_SLOT_COUNT];
// Added by block version 2.
extern bool g_GiantSceneStarted;
extern unsigned int g_MerchantGiant;
extern unsigned int g_GiantKillCount;
extern bool g_CubeScoredKill;
extern bool g_GiantHitByWeapon;
extern unsigned int g_CampBugbears[CAMP_BUGBEAR_COUNT];
// Bugbears the mission created or adopted. It counts exactly the bugbears
// whose deaths g_BugbearKills counts (village, crate, building and cave
// bugbears, the leader, the camp guards; not the messenger), each when it is
// created, so that AllBugbearsDead holds once every one of them is dead.
extern unsigned int g_BugbearsCreated;
extern bool g_PickupHintShown;
extern bool g_CrateDropped;
extern bool g_CampResourceTask;
extern bool g_CrateBugbearsArrived;
extern bool g_BuildingBugbearsCalled;
extern bool g_MineCollapsed;
// Version 3.
extern unsigned int g_ClericTalks;
// Version 4.
extern bool g_CampSceneStarted;
extern unsigned int g_Ettin0;
extern unsigned int g_Potion;
// Version 5.
extern unsigned int g_EttinStopPending;
// Version 6.
extern bool g_LowZerthsHintShown;
// Version 7.
extern bool g_ZerthLoreGiven;

// Not saved: the mission's random generator, seeded from GetSystemTime by
// LookupObjects and again by Load.
extern L_Random g_Random;

// ---------------------------------------------------------------------------
// Waypoint IDs, one per map name (the variable is named after the name).
// Filled by LookupWaypoints in Setup and again in Load; never saved.

extern unsigned int WP_BARRICADE, WP_BARRICADE_GUARD_1, WP_BARRICADE_GUARD_2, WP_BOSS_TRIGGER;
extern unsigned int WP_ETTIN_1, WP_ETTIN_2, WP_ETTIN_3, WP_ETTIN_4;
extern unsigned int WP_FAERIE_RING_1, WP_FAERIE_RING_2, WP_FROST_GIANT_SPAWN_1, WP_MAYOR;
extern unsigned int WP_POTION_MERCHANT, WP_RANGERS, WP_SETUP_ETTINS, WP_SPIRIT;
extern unsigned int WP_TRIGGER_ETTINS, WP_UNDERWORLD_ENTRANCE, WP_UNDERWORLD_EXIT, WP_UNDERWORLD_GUARD_1;
extern unsigned int WP_UNDERWORLD_GUARD_2, WP_VILLAGE, WP_WIZ_GO_1, WP_WIZ_GO_2;
extern unsigned int WP_WIZ_GO_3, WP_WIZ_GO_4, WP_WIZ_GO_5, WP_WIZ_SPAWN_2;
extern unsigned int WP_WIZ_SPAWN_3, WP_WOLVES_GO, WP_WOLVES_SPAWN_1, WP_WOLVES_SPAWN_2;
extern unsigned int WP_ETTIN_SPAWN, WP_ETTIN_GO_1, WP_ETTIN_GO_2, WP_PIXIES;
extern unsigned int WP_GUARD_1_MOVE, WP_GUARD_2_MOVE, WP_FROST_GIANT, GIANT_GO;
extern unsigned int WP_SPIRIT_WALK_1, WP_SPIRIT_WALK_2, WP_SPIRIT_WALK_3, WP_SPIRIT_WALK_4;
extern unsigned int WP_SPIRIT_WALK_5, WP_SPIRIT_WALK_6, WP_SPIRIT_WALK_7, WP_SPIRIT_WALK_8;
extern unsigned int WP_SPIRIT_WALK_9, WP_BUGBEARS_1, WP_GAME_CAMERA, WP_ETTIN_1_GO;
extern unsigned int WP_ETTIN_2_GO, WP_ETTIN_3_GO, WP_ETTIN_4_GO, WP_MUSIC_FADE_BARRICADE;
extern unsigned int WP_MUSIC_FADE_FROST_GIANT, WP_OPEN_CIN_SKYSHIP_1_GO, WP_BEHIND_BARRICADE_ETTIN, WP_BARRICADE_ETTIN_ATTACK;
extern unsigned int WP_VILLAGE_PATROL_1, WP_VILLAGE_PATROL_2, WP_VILLAGE_PATROL_3, WP_ETTIN_GO_3;
extern unsigned int WP_CRATE_BUGBEAR_1, WP_CRATE_BUGBEAR_2, WP_BUGBEAR_CAMP, WP_BUGBEARS_GO;
extern unsigned int WP_RAT_1, WP_RAT_2, WP_RAT_3, WP_RAT_4;
extern unsigned int WP_WOLF1_RETREAT, WP_WOLF2_RETREAT, WP_GIANT_RETREAT, WP_OPEN_CIN_KAEL_GO;
extern unsigned int WP_BARBARIAN_STOP_BEFORE_VILLAGE, WP_BARB_1, WP_BARB_2, WP_BARB_3;
extern unsigned int WP_CHAMPION, WP_VILLAGE_2, WP_BUGBEAR_BUILDING_SPAWN, WP_FAERIE_TRIGGER_1;
extern unsigned int WP_FAERIE_TRIGGER_2, WP_FAERIE_A_PATROL_1, WP_FAERIE_A_PATROL_2, WP_FAERIE_A_PATROL_3;
extern unsigned int WP_FAERIE_A_PATROL_4, WP_FAERIE_A_PATROL_5, WP_FAERIE_A_PATROL_6, WP_FAERIE_B_PATROL_1;
extern unsigned int WP_FAERIE_B_PATROL_2, WP_FAERIE_B_PATROL_3, WP_FAERIE_B_PATROL_4, WP_GUARDS_FACE;
extern unsigned int WP_ETTIN_TREE_1, WP_ETTIN_TREE_2, WP_ETTIN_TREE_3, WP_ETTIN_TREE_4;
extern unsigned int WP_ETTIN_TREE_5, WP_ETTIN_TREE_6, WP_ETTIN_TREE_7, WP_ETTIN_TREE_8;
extern unsigned int WP_ETTIN_TREE_9, WP_BRAMBLES, WP_OPEN_CIN_FOG, WP_AIR_SHIP;
extern unsigned int Skyship_Land, SKYSHIP_MOVE_END, WP_END_CIN_ALLIANCE_2, WP_END_CIN_ALLIANCE_1;
extern unsigned int WP_END_CIN_BASTION, WOLF_LOOK_1, WP_END_CIN_ALLIANCE_4, WP_GIANT_MOVE_TO_THROW;
extern unsigned int WP_UNITS_MOVE_FROST, DEAD_FROST_GIANT_SPAWN, ALLIES_MOVE_TO, WOLF_SNIFF_1;
extern unsigned int WOLF_SNIFF_2, DEAD_FG_LOOK_AT, WOLF_RUN_1, WOLF_RUN_2;
extern unsigned int WOLF_CREATE_END_CIN_1, WOLF_CREATE_END_CIN_2, WP_WOLVES_FACE, WOLF_RUN_1_LEFT;
extern unsigned int WP_END_CINE_RANGER_SPAWN, WP_END_CINE_MARRYN_SPAWN, WP_END_CINE_SEER_SPAWN, WP_END_CINE_KAEL_SPAWN;
extern unsigned int WP_END_CINE_BASTION_SPAWN, WP_END_CINE_AVALANCHE, WP_END_CINE_SEER_TARGET_1, WP_END_CIN_MARRYN;
extern unsigned int WP_END_CIN_KAEL, WP_END_CIN_GO, WP_CUBE_CAMERA, WP_BUGBEAR_LOOK;
extern unsigned int WP_BARBARIAN_RUN_TO, WP_MARKER_CAMP, WP_MARKER_UNDERWORLD, WP_ZERTHS_1;
extern unsigned int WP_ZERTHS_2, WP_ZERTHS_3, WP_RANGERS_FACE, WP_END_CINE_RANGER_TARGET;
extern unsigned int WP_BUGBEAR_6, WP_BARRICADE_GUARDS_FACE, WP_ETTIN_1_GOB, WP_ETTIN_2_GOB;
extern unsigned int WP_ETTIN_3_GOB, WP_ETTIN_4_GOB, WP_BUGBEAR_CRATE_1, WP_BUGBEAR_CRATE_2;
extern unsigned int WP_INTRO_MARRYN_TARGET, WP_END_CIN_ALLIANCE_5, WP_END_CIN_BASTION_CAVE, WP_END_CIN_SEER;
extern unsigned int WP_ETTIN_STOP_1, WP_ETTIN_STOP_2, WP_ETTIN_STOP_3, WP_ETTIN_STOP_4;

// "WP_ETTIN_TREE_9" is the ninth tree waypoint (the ettins' last tree, and
// the hint-43 trigger the cube's death arms); "WP_BRAMBLES" has its own
// variable and is not used otherwise.

// ---------------------------------------------------------------------------
// State and setup (State.cpp)

void SetupBuildList(BattleScriptInterface* bsi);

// Map look-ups and standing triggers (MapLookups.cpp)
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);
void LoadDialogueActors(BattleScriptInterface* bsi);
void RegisterTriggers(BattleScriptInterface* bsi);

// Dispatch and timers (Dispatch.cpp)
void OnCountdownTimer(BattleScriptInterface* bsi, unsigned int timer);
void OnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint, unsigned int radius);
void OnDialogueWithNPC(BattleScriptInterface* bsi, unsigned int npc);

// Dialogue streams (DialogueStreams.cpp)
// The five builders Setup runs, in this order: mayor, unassigned speaker,
// barricade guards, rangers, underworld guards.
void BuildDialogueStreams(BattleScriptInterface* bsi);
void BuildMayorStreams(BattleScriptInterface* bsi);              // 0 to 10
void BuildFirstStopWizardStream(BattleScriptInterface* bsi);     // 11
void BuildBarricadeGuardStreams(BattleScriptInterface* bsi);     // 12, 13, 14, 30
void BuildRangerStreams(BattleScriptInterface* bsi);             // 25, 24
void BuildUnderworldGuardStreams(BattleScriptInterface* bsi);    // 15 to 19
// Run during play, right after their speaker exists.
void BuildWizardGuideStream(BattleScriptInterface* bsi);         // 20
void BuildSecondWizardStreams(BattleScriptInterface* bsi);       // 21, 22, 23
void BuildCrateBugbearStreams(BattleScriptInterface* bsi);       // 33, 34
void BuildFaerieStreams(BattleScriptInterface* bsi);             // 36, 35, 37, 38, 39
// "Start stream n": DialogueStartDialogueStream (g_StreamIDs[n]). A stream
// that was never built (ID 0) is not started. StopStream likewise.
void StartStream(BattleScriptInterface* bsi, unsigned int n);
void StopStream(BattleScriptInterface* bsi, unsigned int n);
// A one-node monologue made by DialogueCreateMonologueStream (true, id, true,
// true, false) into a local ID, `speaker` speaking `line` (as `actor`; -1
// keeps the node's actor unset), started at once. Returns the stream ID.
unsigned int PlayOneNodeMonologue(BattleScriptInterface* bsi, unsigned int speaker, unsigned int line,
                                  unsigned int actor = NONE_ID);

// ---------------------------------------------------------------------------
// Sub-plot handlers, called by Event / OnCountdownTimer / OnPlayerNearWaypoint
// / OnDialogueWithNPC. The values after the code follow the code: for code 0
// the timer number, for 34 the player, the waypoint and the radius, for 46
// the unit and the waypoint, for 48 the waypoint and the user value, for 130
// the NPC, for 131 the dialogue tag.

// Village, mayor and messenger (Village.cpp)
void MessengerHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2 = 0);
void MayorHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
void FreeVillage(BattleScriptInterface* bsi);
// Player 0 near "WP_VILLAGE": radius 30 the village rises, radius 28 the
// mayor's greeting.
void OnVillageReached(BattleScriptInterface* bsi, unsigned int radius);
// A village bugbear died (OnUnitKilled routes it here).
void OnVillageBugbearKilled(BattleScriptInterface* bsi, unsigned int unit);
// Talk to g_Cleric0 or g_Cleric1.
void ClericTalk(BattleScriptInterface* bsi, unsigned int cleric);

// Bugbear camp (BugbearCamp.cpp)
void BugbearCampHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2 = 0);
bool AllBugbearsDead(BattleScriptInterface* bsi);
// Code 46 for g_CaveBugbears[0..3] at a waypoint other than
// "WP_BUGBEARS_GO": the bugbear has reached the mine.
void CaveBugbearReachedMine(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint);
// Timer 91: the collapsed mine entrance crushes what stands there.
void MineCollapseDamage(BattleScriptInterface* bsi);

// Barricade (Barricade.cpp)
void BarricadeHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2 = 0);
void BeginBarricadeScene(BattleScriptInterface* bsi);
void BarricadeSceneFilter(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2);
// Timer 63: the scene's first shot (camera to the barricade, guards speak).
void BarricadeSceneFirstShot(BattleScriptInterface* bsi);
// Code 64 (a player-0 unit near g_BarricadeGuard1), called while
// g_BarricadeSceneDone is clear: both guards can be talked to again.
void RearmBarricadeGuardsTalk(BattleScriptInterface* bsi);
// Talk to g_BarricadeGuard1 or g_BarricadeGuard2.
void BarricadeGuardTalk(BattleScriptInterface* bsi, unsigned int guard);

// Wizards, underworld guards and cube (Wizards.cpp)
void WizardGuideHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int player, unsigned int waypoint = 0,
                        unsigned int radius = 0);
void UnderworldGuardsHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value);
// Player 0 within 10 of "WP_WIZ_SPAWN_3".
void SecondWizardApproached(BattleScriptInterface* bsi);
// Tag 42: objective 2, then the second wizard vanishes.
void SecondWizardGivesObjective(BattleScriptInterface* bsi);
// Player 2 at stop "WP_WIZ_GO_2" to _4: the guide heads for the next stop.
void WizardGuideWalksOn(BattleScriptInterface* bsi, unsigned int waypoint);
// Timer 95: the guard's reminder while the guide has not appeared.
void UnderworldGuardReminder(BattleScriptInterface* bsi);
// The cube's death (OnUnitKilled routes it here).
void OnCubeKilled(BattleScriptInterface* bsi);

// Forest ettins, rangers and faeries (Forest.cpp)
void SpawnForestEttins(BattleScriptInterface* bsi);
void OnEttinTrigger(BattleScriptInterface* bsi);
void KeepFaerie1(BattleScriptInterface* bsi);
void KeepFaerie2(BattleScriptInterface* bsi);
// A new battle: the faeries' plea is still to come (Setup).
void ForgetFaeriePlea();
void FaerieHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2 = 0);
// Code 46 for g_Ettins[0], [1] or [3] at a tree waypoint: that tree shakes.
void EttinShakesTree(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint);
// Code 48 for "WP_TRIGGER_ETTINS": the ettins go back to their posts.
void ForestEttinsReturn(BattleScriptInterface* bsi);
// Timers 89 and 90 of the ettin soft cinematic: the ettins move.
void MoveEttinsInScene(BattleScriptInterface* bsi, unsigned int timer);
// Timer 88: the end of the ettin soft cinematic.
void EndEttinScene(BattleScriptInterface* bsi);
// Player 0 within 10 of "WP_ETTIN_STOP_1" or "WP_ETTIN_STOP_2".
void EttinStopReached(BattleScriptInterface* bsi);
// A forest ettin died (OnUnitKilled routes it here).
void OnForestEttinKilled(BattleScriptInterface* bsi, unsigned int unit);
// Player 0 within 10 of "WP_RANGERS": greet, or ask to be looked at.
void RangersApproached(BattleScriptInterface* bsi);
// Code 10 for g_WoundedRanger: healed, the rangers join.
void RangersJoin(BattleScriptInterface* bsi);
// Talk to g_Faerie.
void FaerieTalk(BattleScriptInterface* bsi);
// Code 55 for g_Bramble1: the bramble wall burns.
void BurnBrambles(BattleScriptInterface* bsi);

// Frost giant, victory and defeat (FrostGiant.cpp)
void MerchantGiantHandler(BattleScriptInterface* bsi, BSEvent code, unsigned int value1, unsigned int value2 = 0,
                          unsigned int value3 = 0);
void OnUnitKilled(BattleScriptInterface* bsi, unsigned int unit, BSEvent code);
// Player 0 near "WP_FROST_GIANT".
void FrostGiantApproached(BattleScriptInterface* bsi);
// Code 48 for "WP_FROST_GIANT": the giant and the wolves go back.
void FrostGiantReturn(BattleScriptInterface* bsi);
// Code 160 with weapon 225.
void FrostGiantHitByWeapon(BattleScriptInterface* bsi, unsigned int unit);
// Timer 100: the weapon-225 trigger is armed again.
void FrostGiantHitCooldownOver(BattleScriptInterface* bsi);
// Code 161 for the giant or a wolf (`kills` is a2 of the report).
void GiantKillScored(BattleScriptInterface* bsi, unsigned int unit, unsigned int kills);
// Code 29 (hint 12 or defeat) and code 141 (defeat).
void OnAllUnitsDead(BattleScriptInterface* bsi);
void OnAllUnitsDeadNoResources(BattleScriptInterface* bsi);

// ---------------------------------------------------------------------------
// Cinematic launchers, soft-cinematic steps and cinematics (Cinematics*.cpp)

void LaunchOpeningCinematic(BattleScriptInterface* bsi);     // timer 0
void LaunchFrostGiantCinematic(BattleScriptInterface* bsi);  // first visit to "WP_FROST_GIANT"
void LaunchCubeAttackCinematic(BattleScriptInterface* bsi);  // player 0 at "WP_BOSS_TRIGGER"
void StartEttinSoftCinematic(BattleScriptInterface* bsi);    // OnEttinTrigger, once
void ReleaseCrateBugbears(BattleScriptInterface* bsi);       // timer 71
void OpeningCinematic(BattleScriptInterface* bsi);
void FrostGiantCinematic(BattleScriptInterface* bsi);
void CubeAttackCinematic(BattleScriptInterface* bsi);
void EndingCinematic(BattleScriptInterface* bsi);

// ---------------------------------------------------------------------------
// Declarations other files add below, one marked section per file.

// ---- Cinematics.cpp ---------------------------------------------------------
// A cinematic that started a line without waiting (DialoguePlayLine returned
// its length in ms) and has since waited `waitedMs` of system time waits out
// the rest, if any: WaitSystemTime ((lengthMs - waitedMs) / 1000, false, 0).
void WaitOutLine(BattleScriptInterface* bsi, unsigned int lengthMs, unsigned int waitedMs);

// ---- FrostGiant.cpp ---------------------------------------------------------
// Set once EndGame has been called, so that the battle ends once (a defeat
// reported after the victory, or a second defeat, changes nothing). Not
// saved; a new battle (Setup) and a resumed one (Load) start with it clear.
extern bool g_BattleEnded;
// The wolves' override set by difficulty.
void WolfOverride(BattleScriptInterface* bsi, unsigned int wolf);

// ---- BugbearCamp.cpp --------------------------------------------------------
// The camp's bugbears' override set by difficulty.
void BugbearOverride(BattleScriptInterface* bsi, unsigned int unit);
