// Vanguard_Op_1: the mission's state block in a saved game (version 7).
// Load reads blocks of versions 1 to 7 and gives the fields that later
// versions added their defaults.
#include "State.h"
#include "StateFields.h"

namespace {

// This is the lowest block version Load hands to StateFieldReader; version 1 blocks get every
// later field from its default.
constexpr unsigned int OLDEST_VERSION = 1;

// The stored unit IDs the host may rewrite before they are written.
void ValidateStoredIDs(const BattleScriptInterface* bsi)
{
    // The list holds the addresses of the globals, so ValidateID is given each global's current
    // value just before Save writes the block. Several ID words in Fields, such as g_Mine, are not
    // in this list.
    unsigned int* const ids[] = {
        &g_GiantWolf1,       &g_GiantWolf2,        &g_ReservedID_A,     &g_FirstStopWizard,  &g_ReservedID_B,
        &g_UnderworldGuard1, &g_UnderworldGuard2,  &g_Cube,             &g_WizardGuide,      &g_SecondWizard,
        &g_FrostGiant,       &g_ReservedID_C,      &g_BarricadeGuard1,  &g_BarricadeGuard2,  &g_Mayor,
        &g_Champion,         &g_ReservedID_D,      &g_OpeningUnits[0],  &g_OpeningUnits[1],  &g_OpeningUnits[2],
        &g_ReservedID_E,     &g_ReservedID_F,      &g_BarricadeEttin,   &g_VillageBugbears[0], &g_VillageBugbears[1],
        &g_VillageBugbears[2], &g_VillageBugbears[3], &g_Peasant0,      &g_Peasant1,         &g_Cleric0,
        &g_Cleric1,          &g_BugbearLeader,     &g_OpeningHero,      &g_Faerie,           &g_Faerie1,
        &g_Faerie2,          &g_CinematicBugbear,  &g_Bramble1,         &g_CrateBugbear1,    &g_CrateBugbear2,
        &g_BuildingBugbear1, &g_BuildingBugbear2,  &g_CaveBugbears[0],  &g_CaveBugbears[1],  &g_CaveBugbears[2],
        &g_CaveBugbears[3],  &g_CaveBugbears[4],   &g_CaveBugbears[5],  &g_Rangers[0],       &g_Rangers[1],
        &g_Rangers[2],       &g_Ettins[0],         &g_Ettins[1],        &g_Ettins[2],        &g_Ettins[3],
        &g_BarbarianReporter, &g_MerchantGiant,    &g_CampBugbears[0],  &g_CampBugbears[1],  &g_CampBugbears[2],
        &g_WoundedRanger,    &g_Ettin0,            &g_Potion,
    };
    for (unsigned int* id : ids)
        bsi->ValidateID(*id);
}

// The block, in order: one list for Save and Load.
template <class Block>
void Fields(Block& b)
{
    b.Counted(g_StreamIDs);
    b.Word(g_GiantWolf1).Word(g_GiantWolf2);
    b.Flag(g_EttinSceneShown).Flag(g_BarricadeEttinCharged).Flag(g_SavedClothEnabled);
    b.Float(g_SavedTerrainLodScale).Floats(g_SavedSoundLevels);
    b.Word(g_Difficulty).Word(g_ReservedID_A).Word(g_FirstStopWizard);
    b.Flag(g_CampDefeated).Flag(g_ReservedFlag_A).Flag(g_ReservedFlag_B).Flag(g_MayorGreeted).Flag(g_VillageFreed);
    b.Flag(g_ReservedFlag_C);
    b.Word(g_TownGrid).Word(g_ReservedWord_A).Word(g_ReservedID_B).Word(g_VinesDecal1).Word(g_VinesDecal2);
    b.Word(g_UnderworldGuard1).Word(g_UnderworldGuard2).Word(g_Cube).Word(g_BugbearKills).Word(g_WizardGuide);
    b.Word(g_SecondWizard);
    b.Counted(g_Rangers).Counted(g_Ettins);
    b.Word(g_HeartBody).Word(g_HeartHead).Word(g_FrostGiant).Word(g_ReservedWord_B);
    b.Flag(g_ReservedFlag_D);
    b.Word(g_ReservedID_C).Word(g_ReservedWord_C).Word(g_ReservedWord_D);
    b.Flag(g_SecondWizardGreeted).Flag(g_EttinsDefeated);
    b.Word(g_EttinKills).Word(g_BarricadeGuard1).Word(g_BarricadeGuard2).Word(g_Mayor);
    b.Flag(g_ReservedFlag_E).Flag(g_ReservedFlag_F);
    b.Words(g_FaerieSounds);
    b.Word(g_Champion).Word(g_ReservedID_D);
    b.Words(g_OpeningUnits);
    b.Word(g_ReservedID_E).Word(g_ReservedID_F).Word(g_FaerieRing1).Word(g_FaerieRing0);
    b.Flag(g_ReservedFlag_G);
    b.Word(g_BarricadeEttin);
    b.Flag(g_BarricadePassed);
    b.Word(g_ReservedWord_E);
    b.Flag(g_SecondaryGoalReached).Flag(g_BuildingConstructed).Flag(g_TrainingStarted).Flag(g_UnitProduced);
    b.Flag(g_ContextActionUsed).Flag(g_UnitSelected).Flag(g_MoveOrderGiven).Flag(g_WizardGuideSpawned);
    b.Flag(g_PickupItemLost);
    b.Word(g_ReservedWord_F).Word(g_Barricade);
    b.Flag(g_BarricadeEttinKilled).Flag(g_BarricadeReached);
    b.Words(g_VillageBugbears);
    b.Word(g_VillageBugbearKills);
    b.Flag(g_VillageCleared).Flag(g_MayorQuestGivenLater).Flag(g_MayorQuestGivenFirst).Flag(g_MayorQuestGiven);
    b.Flag(g_VillageRewardGiven).Flag(g_JumpLinkOpened).Flag(g_BarricadeSceneDone).Flag(g_ReservedFlag_H);
    b.Flag(g_WizardGuideAtLastStop);
    b.Word(g_Peasant0).Word(g_Peasant1);
    b.Flag(g_BarricadeSceneActive);
    b.Float(g_SceneFarClipPlane);
    b.Word(g_Cleric0).Word(g_Cleric1);
    b.Flag(g_Event93Seen);
    b.Word(g_CrateBugbear1).Word(g_CrateBugbear2).Word(g_BuildingBugbear1).Word(g_BuildingBugbear2);
    b.Word(g_BugbearLeader);
    // The cave bugbear slots go in one piece, without a count.
    b.Packed(g_CaveBugbears);
    b.Word(g_Mine);
    b.Flag(g_CaveBugbearsSent);
    b.Word(g_CampKills).Word(g_CaveBugbearsEscaped);
    b.Flag(g_ReservedFlag_I).Flag(g_ReservedFlag_J);
    b.Word(g_ReservedWord_G).Word(g_ReservedWord_H);
    b.Flag(g_GiantAreaReached);
    // The next cave bugbear to send out indexes g_CaveBugbears, or is one
    // past the last slot once that was sent (the handler checks it first).
    b.Index(g_NextCaveBugbear, CAVE_BUGBEAR_COUNT + 1).Word(g_OpeningHero);
    b.Flag(g_SoftScene0Done).Flag(g_WizardGuideCreated).Flag(g_GuardsTalkRearmed);
    b.Float(g_SavedFarClipPlane);
    b.Flag(g_ReservedFlag_K).Flag(g_Hint0Shown).Flag(g_Hint8Shown).Flag(g_ReservedFlag_L).Flag(g_ReservedFlag_M);
    b.Flag(g_CampSceneDone).Flag(g_VillageReached);
    b.Word(g_Faerie).Word(g_Faerie1).Word(g_Faerie2);
    b.Flag(g_ReservedFlag_N).Flag(g_Faerie2Chosen);
    b.Words(g_EttinTrees);
    b.Flag(g_FaerieMet);
    b.Word(g_CinematicBugbear).Word(g_CaveBugbearsOut);
    b.Flag(g_CaveBugbearEscaped);
    b.Word(g_Bramble1);
    b.Flag(g_RangersHealed).Flag(g_Hint97Shown);
    b.Word(g_WoundedRanger).Word(g_BarbarianReporter);
    b.Words(g_SceneSounds);

    // The first lambda reads or writes the version 2 fields, and the second gives them defaults
    // when a version 1 block is loaded.
    b.Since(
        2,
        [&] {
            b.Flag(g_GiantSceneStarted);
            b.Word(g_MerchantGiant).Word(g_GiantKillCount);
            b.Flag(g_CubeScoredKill).Flag(g_GiantHitByWeapon);
            b.Words(g_CampBugbears);
            b.Word(g_BugbearsCreated);
            b.Flag(g_PickupHintShown).Flag(g_CrateDropped).Flag(g_CampResourceTask).Flag(g_CrateBugbearsArrived);
            b.Flag(g_BuildingBugbearsCalled).Flag(g_MineCollapsed);
        },
        [&] {
            // IDs fall back to NONE_ID, counts to 0 and flags to false.
            g_GiantSceneStarted = false;
            g_MerchantGiant = NONE_ID;
            g_GiantKillCount = 0;
            g_CubeScoredKill = false;
            g_GiantHitByWeapon = false;
            for (unsigned int& guard : g_CampBugbears)
                guard = NONE_ID;
            g_BugbearsCreated = 0;
            g_PickupHintShown = false;
            g_CrateDropped = false;
            g_CampResourceTask = false;
            g_CrateBugbearsArrived = false;
            g_BuildingBugbearsCalled = false;
            g_MineCollapsed = false;
        });
    // Each chained Since takes the default after the field; loading a version 4 block reads
    // everything up to g_Potion, then sets g_EttinStopPending to 1 and both Zerth flags to false.
    b.Since(3).Word(g_ClericTalks, 0);
    b.Since(4).Flag(g_CampSceneStarted, false).Word(g_Ettin0, NONE_ID).Word(g_Potion, NONE_ID);
    b.Since(5).Word(g_EttinStopPending, 1);
    b.Since(6).Flag(g_LowZerthsHintShown, false);
    b.Since(7).Flag(g_ZerthLoreGiven, false);
}

} // namespace

extern "C" bool Save(const BattleScriptInterface* bsi, L_File& file)
{
    // Validation runs before the writer is made, so the block holds the IDs as they are after
    // ValidateID.
    ValidateStoredIDs(bsi);
    // A block is always written at StateVersion, so only Load deals with older versions.
    StateFieldWriter block(file, StateVersion);
    Fields(block);
    return block.Ok();
}

extern "C" bool Load(BattleScriptInterface* bsi, L_File& file)
{
    g_BattleEnded = false; // a saved battle is one still being fought
    // These steps come before the read and do not depend on the block; the random generator is
    // seeded from system time, not restored from the save.
    bsi->SetMissionType(MISSION_TYPE_VANGUARD_OP_1);
    g_Random.Seed(bsi->GetSystemTime());

    // An older block gives the fields later versions added their defaults;
    // a failed read ends the load there, before any later default.
    StateFieldReader block(file, OLDEST_VERSION, StateVersion);
    Fields(block);
    // On a failed read, waypoints, dialogue actors and the music timer are not set up, and Load
    // returns false.
    if (!block.Ok())
        return false;

    // Waypoints and dialogue actors are not stored in the block and are looked up again on every
    // load.
    LookupWaypoints(bsi);
    LoadDialogueActors(bsi);
    bsi->EnableUnitExperienceAccumulation(false);
    // The music timer is registered with 0.1 seconds, so music is handled by its timer shortly
    // after the load rather than during it.
    bsi->RegisterCountdownGameTimer(TIMER_MUSIC_AFTER_LOAD, 0.1f, NONE_ID);
    return true;
}
