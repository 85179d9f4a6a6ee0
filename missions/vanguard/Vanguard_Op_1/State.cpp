// Vanguard_Op_1: the mission's variables, Setup and the build list.
#include "State.h"

#include "L_Color.h"
#include "L_String.h"
#include "L_Vector.h"

// ---------------------------------------------------------------------------
// Variables (see State.h). Everything starts at 0 when the library loads;
// Setup gives the fresh values, Load the saved ones.

unsigned int g_StreamIDs[STREAM_COUNT];
// Each definition gives storage to the matching extern in State.h, in the same order, which the
// header calls the saved order. From g_GiantSceneStarted on, the header marks the variables added
// by block versions 2 to 7, matching StateVersion 7.
unsigned int g_GiantWolf1;
unsigned int g_GiantWolf2;
bool g_EttinSceneShown;
bool g_BarricadeEttinCharged;
bool g_SavedClothEnabled;
float g_SavedTerrainLodScale;
float g_SavedSoundLevels[4];
unsigned int g_Difficulty;
unsigned int g_ReservedID_A;
unsigned int g_FirstStopWizard;
bool g_CampDefeated;
bool g_ReservedFlag_A;
bool g_ReservedFlag_B;
bool g_MayorGreeted;
bool g_VillageFreed;
bool g_ReservedFlag_C;
unsigned int g_TownGrid;
unsigned int g_ReservedWord_A;
unsigned int g_ReservedID_B;
unsigned int g_VinesDecal1;
unsigned int g_VinesDecal2;
unsigned int g_UnderworldGuard1;
unsigned int g_UnderworldGuard2;
unsigned int g_Cube;
unsigned int g_BugbearKills;
unsigned int g_WizardGuide;
unsigned int g_SecondWizard;
// The array sizes come from the State.h counts (RANGER_COUNT 3, ETTIN_COUNT 4 and so on), and the
// range-for loops in ForgetLastBattle follow whatever size a count gives.
unsigned int g_Rangers[RANGER_COUNT];
unsigned int g_Ettins[ETTIN_COUNT];
unsigned int g_HeartBody;
unsigned int g_HeartHead;
unsigned int g_FrostGiant;
unsigned int g_ReservedWord_B;
bool g_ReservedFlag_D;
unsigned int g_ReservedID_C;
unsigned int g_ReservedWord_C;
unsigned int g_ReservedWord_D;
bool g_SecondWizardGreeted;
bool g_EttinsDefeated;
unsigned int g_EttinKills;
unsigned int g_BarricadeGuard1;
unsigned int g_BarricadeGuard2;
unsigned int g_Mayor;
bool g_ReservedFlag_E;
bool g_ReservedFlag_F;
unsigned int g_FaerieSounds[4];
unsigned int g_Champion;
unsigned int g_ReservedID_D;
unsigned int g_OpeningUnits[OPENING_UNIT_COUNT];
unsigned int g_ReservedID_E;
unsigned int g_ReservedID_F;
unsigned int g_FaerieRing1;
unsigned int g_FaerieRing0;
bool g_ReservedFlag_G;
unsigned int g_BarricadeEttin;
bool g_BarricadePassed;
unsigned int g_ReservedWord_E;
bool g_SecondaryGoalReached;
bool g_BuildingConstructed;
bool g_TrainingStarted;
bool g_UnitProduced;
bool g_ContextActionUsed;
bool g_UnitSelected;
bool g_MoveOrderGiven;
bool g_WizardGuideSpawned;
bool g_PickupItemLost;
unsigned int g_ReservedWord_F;
unsigned int g_Barricade;
bool g_BarricadeEttinKilled;
bool g_BarricadeReached;
unsigned int g_VillageBugbears[VILLAGE_BUGBEAR_COUNT];
unsigned int g_VillageBugbearKills;
bool g_VillageCleared;
bool g_MayorQuestGivenLater;
bool g_MayorQuestGivenFirst;
bool g_MayorQuestGiven;
bool g_VillageRewardGiven;
bool g_JumpLinkOpened;
bool g_BarricadeSceneDone;
bool g_ReservedFlag_H;
bool g_WizardGuideAtLastStop;
unsigned int g_Peasant0;
unsigned int g_Peasant1;
bool g_BarricadeSceneActive;
float g_SceneFarClipPlane;
unsigned int g_Cleric0;
unsigned int g_Cleric1;
bool g_Event93Seen;
unsigned int g_CrateBugbear1;
unsigned int g_CrateBugbear2;
unsigned int g_BuildingBugbear1;
unsigned int g_BuildingBugbear2;
unsigned int g_BugbearLeader;
unsigned int g_CaveBugbears[CAVE_BUGBEAR_COUNT];
unsigned int g_Mine;
bool g_CaveBugbearsSent;
unsigned int g_CampKills;
unsigned int g_CaveBugbearsEscaped;
bool g_ReservedFlag_I;
bool g_ReservedFlag_J;
unsigned int g_ReservedWord_G;
unsigned int g_ReservedWord_H;
bool g_GiantAreaReached;
unsigned int g_NextCaveBugbear;
unsigned int g_OpeningHero;
bool g_SoftScene0Done;
bool g_WizardGuideCreated;
bool g_GuardsTalkRearmed;
float g_SavedFarClipPlane;
bool g_ReservedFlag_K;
bool g_Hint0Shown;
bool g_Hint8Shown;
bool g_ReservedFlag_L;
bool g_ReservedFlag_M;
bool g_CampSceneDone;
bool g_VillageReached;
unsigned int g_Faerie;           // the faerie kept;
unsigned int g_Faerie1;
unsigned int g_Faerie2;
bool g_ReservedFlag_N;
bool g_Faerie2Chosen;
unsigned int g_EttinTrees[ETTIN_TREE_COUNT];
bool g_FaerieMet;
unsigned int g_CinematicBugbear;
unsigned int g_CaveBugbearsOut;
bool g_CaveBugbearEscaped;
unsigned int g_Bramble1;
bool g_RangersHealed;
bool g_Hint97Shown;
unsigned int g_WoundedRanger;
unsigned int g_BarbarianReporter;
unsigned int g_SceneSounds[SOUND_SLOT_COUNT];
bool g_GiantSceneStarted;
unsigned int g_MerchantGiant;
unsigned int g_GiantKillCount;
bool g_CubeScoredKill;
bool g_GiantHitByWeapon;
unsigned int g_CampBugbears[CAMP_BUGBEAR_COUNT];
unsigned int g_BugbearsCreated;
bool g_PickupHintShown;
bool g_CrateDropped;
bool g_CampResourceTask;
bool g_CrateBugbearsArrived;
bool g_BuildingBugbearsCalled;
bool g_MineCollapsed;
unsigned int g_ClericTalks;
bool g_CampSceneStarted;
unsigned int g_Ettin0;
unsigned int g_Potion;
unsigned int g_EttinStopPending;
bool g_LowZerthsHintShown;
bool g_ZerthLoreGiven;
// ForgetLastBattle does not touch it, because LookupObjects, which Setup calls, seeds it afresh
// from the system time.
L_Random g_Random;
// ForgetLastBattle clears none of these IDs, because LookupWaypoints, the first look-up in Setup,
// fills them again for the new battle.
unsigned int WP_BARRICADE, WP_BARRICADE_GUARD_1, WP_BARRICADE_GUARD_2, WP_BOSS_TRIGGER;
unsigned int WP_ETTIN_1, WP_ETTIN_2, WP_ETTIN_3, WP_ETTIN_4;
unsigned int WP_FAERIE_RING_1, WP_FAERIE_RING_2, WP_FROST_GIANT_SPAWN_1, WP_MAYOR;
unsigned int WP_POTION_MERCHANT, WP_RANGERS, WP_SETUP_ETTINS, WP_SPIRIT;
unsigned int WP_TRIGGER_ETTINS, WP_UNDERWORLD_ENTRANCE, WP_UNDERWORLD_EXIT, WP_UNDERWORLD_GUARD_1;
unsigned int WP_UNDERWORLD_GUARD_2, WP_VILLAGE, WP_WIZ_GO_1, WP_WIZ_GO_2;
unsigned int WP_WIZ_GO_3, WP_WIZ_GO_4, WP_WIZ_GO_5, WP_WIZ_SPAWN_2;
unsigned int WP_WIZ_SPAWN_3, WP_WOLVES_GO, WP_WOLVES_SPAWN_1, WP_WOLVES_SPAWN_2;
unsigned int WP_ETTIN_SPAWN, WP_ETTIN_GO_1, WP_ETTIN_GO_2, WP_PIXIES;
unsigned int WP_GUARD_1_MOVE, WP_GUARD_2_MOVE, WP_FROST_GIANT, GIANT_GO;
unsigned int WP_SPIRIT_WALK_1, WP_SPIRIT_WALK_2, WP_SPIRIT_WALK_3, WP_SPIRIT_WALK_4;
unsigned int WP_SPIRIT_WALK_5, WP_SPIRIT_WALK_6, WP_SPIRIT_WALK_7, WP_SPIRIT_WALK_8;
unsigned int WP_SPIRIT_WALK_9, WP_BUGBEARS_1, WP_GAME_CAMERA, WP_ETTIN_1_GO;
unsigned int WP_ETTIN_2_GO, WP_ETTIN_3_GO, WP_ETTIN_4_GO, WP_MUSIC_FADE_BARRICADE;
unsigned int WP_MUSIC_FADE_FROST_GIANT, WP_OPEN_CIN_SKYSHIP_1_GO, WP_BEHIND_BARRICADE_ETTIN, WP_BARRICADE_ETTIN_ATTACK;
unsigned int WP_VILLAGE_PATROL_1, WP_VILLAGE_PATROL_2, WP_VILLAGE_PATROL_3, WP_ETTIN_GO_3;
unsigned int WP_CRATE_BUGBEAR_1, WP_CRATE_BUGBEAR_2, WP_BUGBEAR_CAMP, WP_BUGBEARS_GO;
unsigned int WP_RAT_1, WP_RAT_2, WP_RAT_3, WP_RAT_4;
unsigned int WP_WOLF1_RETREAT, WP_WOLF2_RETREAT, WP_GIANT_RETREAT, WP_OPEN_CIN_KAEL_GO;
unsigned int WP_BARBARIAN_STOP_BEFORE_VILLAGE, WP_BARB_1, WP_BARB_2, WP_BARB_3;
unsigned int WP_CHAMPION, WP_VILLAGE_2, WP_BUGBEAR_BUILDING_SPAWN, WP_FAERIE_TRIGGER_1;
unsigned int WP_FAERIE_TRIGGER_2, WP_FAERIE_A_PATROL_1, WP_FAERIE_A_PATROL_2, WP_FAERIE_A_PATROL_3;
unsigned int WP_FAERIE_A_PATROL_4, WP_FAERIE_A_PATROL_5, WP_FAERIE_A_PATROL_6, WP_FAERIE_B_PATROL_1;
unsigned int WP_FAERIE_B_PATROL_2, WP_FAERIE_B_PATROL_3, WP_FAERIE_B_PATROL_4, WP_GUARDS_FACE;
unsigned int WP_ETTIN_TREE_1, WP_ETTIN_TREE_2, WP_ETTIN_TREE_3, WP_ETTIN_TREE_4;
unsigned int WP_ETTIN_TREE_5, WP_ETTIN_TREE_6, WP_ETTIN_TREE_7, WP_ETTIN_TREE_8;
unsigned int WP_ETTIN_TREE_9, WP_BRAMBLES, WP_OPEN_CIN_FOG, WP_AIR_SHIP;
unsigned int Skyship_Land, SKYSHIP_MOVE_END, WP_END_CIN_ALLIANCE_2, WP_END_CIN_ALLIANCE_1;
unsigned int WP_END_CIN_BASTION, WOLF_LOOK_1, WP_END_CIN_ALLIANCE_4, WP_GIANT_MOVE_TO_THROW;
unsigned int WP_UNITS_MOVE_FROST, DEAD_FROST_GIANT_SPAWN, ALLIES_MOVE_TO, WOLF_SNIFF_1;
unsigned int WOLF_SNIFF_2, DEAD_FG_LOOK_AT, WOLF_RUN_1, WOLF_RUN_2;
unsigned int WOLF_CREATE_END_CIN_1, WOLF_CREATE_END_CIN_2, WP_WOLVES_FACE, WOLF_RUN_1_LEFT;
unsigned int WP_END_CINE_RANGER_SPAWN, WP_END_CINE_MARRYN_SPAWN, WP_END_CINE_SEER_SPAWN, WP_END_CINE_KAEL_SPAWN;
unsigned int WP_END_CINE_BASTION_SPAWN, WP_END_CINE_AVALANCHE, WP_END_CINE_SEER_TARGET_1, WP_END_CIN_MARRYN;
unsigned int WP_END_CIN_KAEL, WP_END_CIN_GO, WP_CUBE_CAMERA, WP_BUGBEAR_LOOK;
unsigned int WP_BARBARIAN_RUN_TO, WP_MARKER_CAMP, WP_MARKER_UNDERWORLD, WP_ZERTHS_1;
unsigned int WP_ZERTHS_2, WP_ZERTHS_3, WP_RANGERS_FACE, WP_END_CINE_RANGER_TARGET;
unsigned int WP_BUGBEAR_6, WP_BARRICADE_GUARDS_FACE, WP_ETTIN_1_GOB, WP_ETTIN_2_GOB;
unsigned int WP_ETTIN_3_GOB, WP_ETTIN_4_GOB, WP_BUGBEAR_CRATE_1, WP_BUGBEAR_CRATE_2;
unsigned int WP_INTRO_MARRYN_TARGET, WP_END_CIN_ALLIANCE_5, WP_END_CIN_BASTION_CAVE, WP_END_CIN_SEER;
unsigned int WP_ETTIN_STOP_1, WP_ETTIN_STOP_2, WP_ETTIN_STOP_3, WP_ETTIN_STOP_4;

// ---------------------------------------------------------------------------

void SetupBuildList(BattleScriptInterface* bsi)
{
    // Both factions: no buildings, every unit.
    SetFactionBuildList(bsi, false, false);
}

namespace {

// A battle in the plug-in already loaded starts where a freshly loaded one
// does: what the last battle left in the fields that the look-ups below do
// not give a value (the units, streams and sounds made in play, the kept
// settings, the ettins' and the giant scene's progress, the faeries' plea)
// goes back to 0.
void ForgetLastBattle()
{
    // StartStream skips an ID of 0. Stream 20, for example, is built only once the wizard guide
    // exists, so until then StartStream(bsi, 20) does nothing instead of starting the last
    // battle's stream.
    for (unsigned int& stream : g_StreamIDs)
        stream = 0;
    for (float& level : g_SavedSoundLevels)
        level = 0.0f;
    // The ettin and camp-guard arrays held units of the last battle. Setting them to 0 gives the
    // header's "never assigned" value, which is what a fresh load gives.
    for (unsigned int& ettin : g_Ettins)
        ettin = 0;
    for (unsigned int& sound : g_SceneSounds)
        sound = 0;
    for (unsigned int& guard : g_CampBugbears)
        guard = 0;
    // A leftover ID would name a unit of a battle that is gone. 0 is distinct from NONE_ID (-1,
    // "none"), so each of these reads as it does right after the library loads.
    g_GiantWolf1 = g_GiantWolf2 = 0;
    g_ReservedID_A = g_ReservedID_B = g_ReservedID_C = g_ReservedID_D = g_ReservedID_E = g_ReservedID_F = 0;
    g_ReservedWord_A = g_ReservedWord_B = g_ReservedWord_C = g_ReservedWord_D = g_ReservedWord_E = 0;
    g_ReservedWord_H = 0;
    g_FirstStopWizard = 0;
    g_WizardGuide = 0;
    g_FrostGiant = 0;
    g_Champion = 0;
    g_Faerie = 0;
    g_CrateBugbear1 = g_CrateBugbear2 = 0;
    g_BuildingBugbear1 = g_BuildingBugbear2 = 0;
    g_BugbearLeader = 0;
    // The progress flags of the ettins, the giant scene and the barricade scene go back to false,
    // so the new battle plays those parts from their start.
    g_EttinsDefeated = false;
    g_GiantSceneStarted = false;
    g_BarricadeSceneActive = false;
    // Both kept far-clip values return to the load-time 0, like g_SavedSoundLevels above.
    g_SceneFarClipPlane = 0.0f;
    g_SavedFarClipPlane = 0.0f;
    // The plea's progress is not among the variables listed here; ForgetFaeriePlea in Forest.cpp
    // resets it.
    ForgetFaeriePlea();
}

} // namespace

// Exported with C linkage so the host finds it by its plain name. The order matters where one step
// feeds another: the difficulty is read before the resources that use it, and the speakers are
// looked up before the dialogue streams are built.
extern "C" void Setup(BattleScriptInterface* bsi)
{
    // This is cleared before anything else. A battle that ended earlier in this loaded library
    // left it set, and the new battle could then never call EndGame.
    g_BattleEnded = false;
    ForgetLastBattle();
    // The computer players stay idle: the mission moves their units itself.
    for (unsigned int player = 1; player <= 5; ++player) {
        bsi->EnableAIGatherZerths(player, false);
        bsi->EnableAIGatherGold(player, false);
        bsi->EnableAIPlayer(player, false);
    }
    bsi->ZerthFallEnableZerthReplenish(false);
    bsi->EnableAllTechniques(false);
    // The end-of-game check stays off, so the battle ends only through the mission's own EndGame
    // calls, guarded by g_BattleEnded.
    bsi->EnableCheckForEndGame(false);

    // This is stored in a saved variable, and it is read before SetResourcesByDifficulty below
    // takes it.
    g_Difficulty = bsi->GetDifficultyLevel();

    bsi->SetShareAllianceVisionOff(2, 0);
    bsi->CameraEnableDistanceFog(false);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 0.0f); // black at once

    // The look-ups come before the stream builders: State.h builds a stream only once its speaker
    // exists, and these calls supply the speakers' IDs.
    LookupWaypoints(bsi);
    LookupObjects(bsi);
    LoadDialogueActors(bsi);
    BuildDialogueStreams(bsi);
    // This only sets the faction build lists. Single building types are switched off further down.
    SetupBuildList(bsi);

    bsi->ResourceSetSecondaryResource(0, 1500);
    bsi->ResourceSetZerths(0, 1000);
    SetResourcesByDifficulty(bsi, g_Difficulty, 0, {800, 0}, {500, 0}, {300, 0});

    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_1);
    // Timer 0 fires 0.1 s later, and OnCountdownTimer then launches the opening cinematic on the
    // screen that was faded to black above.
    bsi->RegisterCountdownGameTimer(TIMER_START_OF_PLAY, 0.1f, NONE_ID);
    bsi->SetScriptStatus(-1);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->SetPlayerTechLevel(0, 1);
    bsi->EnableAIManager(false);

    // Each type in this list is disabled on its own, so adding a type here is enough to keep it
    // unbuildable from the start.
    static const unsigned int lockedBuildings[] = {3, 8, 10, 33, 1, 6, 0, 2, 13, 30, 25, 26, 50, 93};
    for (unsigned int type : lockedBuildings)
        bsi->EnableBuildingType(type, false);

    bsi->EnableUnitExperienceAccumulation(false);
    bsi->HideMinimap(L_TERRAIN_LAYER_BELOW_GROUND);
    bsi->MusicSetThemeVolume(1, 0.9f);
    bsi->EnableRally(false);
    bsi->EnableAllTechniques(false);
    bsi->PlayerSetNameByTextEntry(2, 3942);
}

// Exported with C linkage like Setup; it takes the interface but uses none of it.
extern "C" void Abort(BattleScriptInterface*)
{
    // Nothing to undo: the mission never switches off saving or damage.
}
