// Vanguard_Op_1: the frost giant cinematic, which creates the boss and its
// two wolves and leaves them hunting the player (the one cinematic of the
// mission that reacts to being skipped), and the cube attack cinematic below
// ground, where a caged bugbear is loosed on the cube and dies.
#include "L_String.h"
#include "L_Vector.h"
#include "State.h"

namespace {

// The same type serves three places: the first giant, its hostile re-creation when the scene is
// skipped, and UnitGetMaxHealth on hard, where the type's base value is scaled.
constexpr unsigned int UNIT_TYPE_FROST_GIANT = 174;
constexpr unsigned int UNIT_TYPE_WOLF = 301;
// FrostGiant.cpp switches the same attachment group (34) on when the giant is hit and off when
// TIMER_GIANT_HIT_COOLDOWN ends. The cinematic starts it switched off.
constexpr unsigned long long GIANT_EFFECT_ATTACHMENTS = 34;

// Health and override set of the frost giant by difficulty.
void ApplyGiantDifficulty(BattleScriptInterface* bsi, unsigned int giant)
{
    if (g_Difficulty == DIFFICULTY_EASY) {
        bsi->UnitSetHealth(giant, 33.0f);
        bsi->UnitSetOverrideParameters(giant, 20);
    } else if (g_Difficulty == DIFFICULTY_NORMAL) {
        bsi->UnitSetOverrideParameters(giant, 18);
    } else if (g_Difficulty == DIFFICULTY_HARD) {
        // The value is read from the unit type, not from the unit, so the 1.25 factor is applied
        // once on both creation paths.
        const unsigned int maxHealth = bsi->UnitGetMaxHealth(UNIT_TYPE_FROST_GIANT);
        bsi->UnitSetMaxHealth(giant, static_cast<float>(maxHealth) * 1.25f);
        bsi->UnitSetHealth(giant, 100.0f);
        bsi->UnitSetOverrideParameters(giant, 19);
    }
}

// This differs from CreateWolf in FrostGiant.cpp in two ways: it uses an explicit unit scale of 1,
// and the wolf cannot attack until the end of the scene. Registering the kill sends the wolf's
// death through OnUnitKilled to GiantWolfKilled.
void CreateGiantWolf(BattleScriptInterface* bsi, unsigned int& wolf, unsigned int waypoint)
{
    bsi->UnitCreateWithScale(UNIT_TYPE_WOLF, 1, wolf, waypoint, L_Vector(1.0f, 1.0f, 1.0f), false, true);
    WolfOverride(bsi, wolf);
    bsi->UnitSetGoldValue(wolf, 0);
    bsi->UnitSetCanAttack(wolf, false);
    bsi->RegisterUnitKilled(wolf);
}

} // namespace

void FrostGiantCinematic(BattleScriptInterface* bsi)
{
    const L_Vector giantScale(0.9f, 0.9f, 0.9f);

    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    bsi->DisableSilhouettes();
    bsi->UnitEnableGlobalUnitDamage(true);
    // The reveal here passes true. FrostGiantReturn calls the same reveal at
    // WP_FROST_GIANT_SPAWN_1 again with false.
    bsi->PlayerRevealLOSAtWaypoint(0, WP_FROST_GIANT_SPAWN_1, 40, true);
    bsi->DisableFogOfWar(false);
    bsi->EnableShroud(false);

    // The giant, on the village's side until it turns.
    bsi->UnitCreateWithScale(UNIT_TYPE_FROST_GIANT, 2, g_FrostGiant, WP_FROST_GIANT_SPAWN_1, giantScale, false, true);
    bsi->UnitEnableEffectAttachments(g_FrostGiant, false, GIANT_EFFECT_ATTACHMENTS);
    bsi->UnitSetGoldValue(g_FrostGiant, 0);
    // Set before ApplyGiantDifficulty, this is the set that normal ends with. Easy switches it to
    // 20 and hard to 19.
    bsi->UnitSetOverrideParameters(g_FrostGiant, 18);
    bsi->UnitSetSpellEnergyPercent(g_FrostGiant, 1.0f);
    ApplyGiantDifficulty(bsi, g_FrostGiant);
    bsi->UnitStandGround(g_FrostGiant, false, false);
    bsi->UnitFaceWaypoint(g_FrostGiant, WP_WOLVES_GO, false, false);
    bsi->UnitSetCanAttack(g_FrostGiant, false);

    bsi->CameraEnable();
    bsi->MusicPlayMusic(27, 1, 0.75f, 2.0f, false, 0.0f);
    g_SceneSounds[0] = bsi->SoundPlaySound(1211, 0.6f, 20.0f, -1.0f, false);
    g_SceneSounds[1] = bsi->SoundPlaySound(1213, 0.3f, 1.0f, -1.0f, false);
    g_SceneSounds[2] = bsi->SoundPlaySound(1225, 0.4f, 12.0f, -1.0f, false);
    bsi->CinematicBegin(1.0f, true);

    // The party is frozen in place.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, WP_FROST_GIANT, 20.0f, WP_END_CIN_ALLIANCE_2, true, false);
    bsi->CameraMoveToCamWaypoint(L_String("Watch_Guys_Freeze"), 3.0f, 1, true, true);
    bsi->SoundPlaySound(1256, 0.4f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(3.0f);
    bsi->SoundPlaySound(1258, 0.3f, 0.0f, -1.0f, false);
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 30.0f);
    bsi->WaitGameTime(0.25f);
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_END_CIN_BASTION, 15.0f, WP_FROST_GIANT_SPAWN_1, true);

    bsi->UnitFaceWaypoint(g_FrostGiant, WP_WOLVES_GO, false, false);
    bsi->UnitBattleGearGiveBattleGear(g_FrostGiant, 179);
    bsi->UnitBattleGearActivate(g_FrostGiant, 179, false, false);
    bsi->WaitGameTime(1.5f);
    bsi->SoundPlaySound(1713, 0.8f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.5f);

    // The wolves.
    CreateGiantWolf(bsi, g_GiantWolf1, WP_WOLVES_SPAWN_1);
    CreateGiantWolf(bsi, g_GiantWolf2, WP_WOLVES_SPAWN_2);
    bsi->UnitHide(g_FrostGiant, true, false);
    bsi->UnitFaceWaypoint(g_GiantWolf1, WOLF_LOOK_1, false, false);
    bsi->UnitFaceWaypoint(g_GiantWolf2, WP_END_CIN_ALLIANCE_4, false, false);
    const bool gearRounds[3] = {false, true, true};
    for (bool on : gearRounds) {
        bsi->UnitBattleGearActivate(g_GiantWolf1, 180, on, false);
        bsi->UnitBattleGearActivate(g_GiantWolf2, 180, on, false);
    }
    bsi->SoundPlaySound(2295, 0.7f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.2f);
    bsi->SoundPlaySound(2295, 0.4f, 0.0f, -1.0f, false);
    bsi->UnitHide(g_FrostGiant, false, false);
    bsi->UnitFaceWaypoint(g_FrostGiant, WP_GIANT_RETREAT, false, false);
    bsi->WaitGameTime(1.2f);

    // A skip leaves the freezing effects behind: clear them.
    if (bsi->CinematicIsCinematicBeingSkipped()) {
        bsi->EffectKillAllEffectsOfType(944);
        bsi->EffectKillAllEffectsOfType(957);
    }
    bsi->CameraFollowPath(L_String("CP_Watch_Giant"));
    bsi->SoundPlaySoundAtWaypoint(1130, WP_FROST_GIANT, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(3.0f);
    // The player's units are only moved from the throw spot when the scene plays out. The wolves
    // are later placed on this same WP_UNITS_MOVE_FROST.
    if (!bsi->CinematicIsCinematicBeingSkipped())
        bsi->UnitSetPostionOfAllUnitsInRadiusWaypoint(0, WP_GIANT_MOVE_TO_THROW, 15.0f, WP_UNITS_MOVE_FROST);

    // The giant throws and turns on the player.
    bsi->UnitPlayAnimationOnce(g_FrostGiant, 73, NONE_ID);
    bsi->WaitSystemTime(3.25f, false, 0);
    bsi->MusicPlayMusic(8, 2, 0.75f, 2.0f, true, 0.0f);
    bsi->MusicLockTheme();
    bsi->UnitMoveWaypoint(g_FrostGiant, WP_GIANT_MOVE_TO_THROW, true, false, false, true);
    bsi->WaitGameTime(3.5f);
    // The switch to hostile player 1 happens in both branches. In the skipped branch the giant is
    // then deleted and re-created directly as player 1.
    bsi->UnitChangePlayer(g_FrostGiant, 1);
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_BASTION, 40.0f, WP_FROST_GIANT, true, false);
    bsi->EnableSilhouettes();

    // The re-created unit gets only the gold value, the difficulty settings, the facing and the
    // kill registration. The spell energy, stand-ground and attachment calls made at first
    // creation are not repeated.
    if (bsi->CinematicIsCinematicBeingSkipped()) {
        // Skipped, the giant's walk did not happen: make it again, hostile,
        // where the walk would have left it.
        bsi->UnitDelete(g_FrostGiant);
        bsi->UnitCreateWithScale(UNIT_TYPE_FROST_GIANT, 1, g_FrostGiant, WP_END_CIN_ALLIANCE_1, giantScale, false,
                                 true);
        bsi->UnitSetGoldValue(g_FrostGiant, 0);
        ApplyGiantDifficulty(bsi, g_FrostGiant);
        bsi->RegisterUnitKilled(g_FrostGiant);
        bsi->UnitFaceWaypoint(g_FrostGiant, WP_WOLVES_GO, false, false);
    } else {
        // RegisterUnitKilled must name whichever unit g_FrostGiant holds at the end of the scene,
        // so that its death reaches Victory through OnUnitKilled.
        bsi->RegisterUnitKilled(g_FrostGiant);
    }

    // The wolves and the giant are allowed to attack only now, just before they are ordered onto
    // player 0.
    bsi->UnitSetCanAttack(g_GiantWolf1, true);
    bsi->UnitSetCanAttack(g_GiantWolf2, true);
    bsi->UnitSetCanAttack(g_FrostGiant, true);
    bsi->UnitSetPosition(g_GiantWolf1, WP_UNITS_MOVE_FROST);
    bsi->UnitSetPosition(g_GiantWolf2, WP_UNITS_MOVE_FROST);
    bsi->SoundStopSound(g_SceneSounds[0], 7.0f);
    bsi->SoundStopSound(g_SceneSounds[1], 15.0f);
    bsi->SoundStopSound(g_SceneSounds[2], 15.0f);
    bsi->UnitAttackPlayerUnit(g_FrostGiant, 0, false);
    bsi->UnitAttackPlayerUnit(g_GiantWolf1, 0, false);
    bsi->UnitAttackPlayerUnit(g_GiantWolf2, 0, false);
    bsi->MusicSetMusicPlayList(false, 8, 9, 7, 10, 11, 12, NONE_ID, NONE_ID, NONE_ID, NONE_ID);

    bsi->CinematicEnd(0.0f, true);
    bsi->EnableFogOfWar();
    bsi->EnableShroud(true);
    bsi->GameCameraScrollToWayPoint(WP_END_CIN_ALLIANCE_1, 0.0f);
    // Each of the three gets a kill-count trigger at one or more kills. GiantWolfKilled uses the
    // same call for replacement wolves.
    bsi->RegisterNumOfKillsForUnit(g_FrostGiant, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->RegisterNumOfKillsForUnit(g_GiantWolf1, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->RegisterNumOfKillsForUnit(g_GiantWolf2, 1, BSE_OPERATOR_GREATER_OR_EQUAL);
    bsi->SetVisibleTerrainLayer(layer);
}

void CubeAttackCinematic(BattleScriptInterface* bsi)
{
    const unsigned int bugbear = g_CinematicBugbear;

    bsi->UnitSetInvincible(bugbear, true);
    bsi->UnitHideAll(true, 0, false);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CinematicPrepareSound(g_SavedSoundLevels[0], g_SavedSoundLevels[1], g_SavedSoundLevels[2],
                               g_SavedSoundLevels[3], 3.0f, 1, 1, 1);
    bsi->CameraEnable();

    bsi->MusicPlayMusic(4, 1, 0.75f, 2.0f, false, 0.0f);
    g_SceneSounds[1] = bsi->SoundPlaySound(2005, 0.5f, 7.0f, -1.0f, false);
    g_SceneSounds[2] = bsi->SoundPlaySound(1209, 0.9f, 8.0f, -1.0f, false);
    bsi->CameraFollowPath(L_String("CP_CUBE_ATTACK"));
    bsi->CinematicBegin(1.0f, true);

    // The bugbear is turned loose on the cube.
    bsi->UnitEnableGlobalUnitDamage(true);
    // Player 2 puts the bugbear on the village's side. It and the cube are then ordered to attack
    // each other.
    bsi->UnitChangePlayer(bugbear, 2);
    bsi->UnitSetGoldValue(bugbear, 0);
    bsi->SoundPlaySound(1980, 0.6f, 0.0f, 1.0f, false);
    bsi->UnitAttackUnit(bugbear, g_Cube, false);
    bsi->UnitAttackUnit(g_Cube, bugbear, false);
    bsi->WaitGameTime(2.0f);
    bsi->SoundPlaySound(2305, 0.5f, 0.0f, 1.0f, false);
    bsi->WaitGameTime(4.0f);
    g_SceneSounds[3] = bsi->SoundPlaySoundAtWaypoint(2114, WP_BUGBEAR_LOOK, 1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(3.0f);

    bsi->SoundPlaySound(1255, 0.3f, 0.0f, -1.0f, false);
    // The cube can only deal damage from this point. Before this the bugbear is only being struck
    // at by invincibility-protected blows.
    bsi->UnitSetCanAttack(g_Cube, true);
    bsi->SoundPlaySoundAtWaypoint(2306, WP_BUGBEAR_LOOK, 0.5f, 0.0f, 1.0f, false);
    g_SceneSounds[0] = bsi->SoundPlaySoundAtWaypoint(613, WP_BUGBEAR_LOOK, 0.9f, 0.0f, 1.0f, false);
    bsi->SoundPlaySound(2540, 0.5f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);
    bsi->SoundStopSound(g_SceneSounds[0], 0.5f);
    bsi->SoundPlaySound(2540, 0.5f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    // The cinematic ends before the kill. The cube's animation, the death and the camera move play
    // out in normal game view.
    bsi->CinematicEnd(1.0f, true);

    // The cube finishes the bugbear and turns on the player.
    bsi->SoundPlaySoundAtWaypoint(2572, WP_BUGBEAR_LOOK, 0.6f, 0.4f, -1.0f, false);
    bsi->SoundStopSound(g_SceneSounds[3], 1.0f);
    bsi->UnitPlayAnimationOnce(g_Cube, 82, 0);
    bsi->SoundPlaySound(2540, 0.5f, 1.0f, -1.0f, false);
    bsi->UnitSetInvincible(bugbear, false);
    bsi->UnitKillCritical(bugbear);
    // The wizard guide exists only once the player has met him; an ID never
    // assigned names nothing to look at.
    if (g_WizardGuide != 0)
        bsi->GameCameraMoveToUnit(g_WizardGuide);
    bsi->SoundStopSound(g_SceneSounds[1], 10.0f);
    bsi->SoundStopSound(g_SceneSounds[2], 10.0f);
    bsi->MusicSetMusicPlayList(false, 4, 5, 15, 12, 11, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    // Once the bugbear is dead, the cube's attack order moves to player 0.
    bsi->UnitAttackPlayerUnit(g_Cube, 0, false);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->UnitHideAll(false, 0, false);
}
