// Vanguard_Op_1: the ending cinematic, played when the frost giant dies.
// The giant falls in slow motion, its wolves sniff at it and run, the field
// is cleared and relit, and the party talks at the mouth of a cave before
// walking in. The caller records the outcome once it returns.
#include "L_ColorConstants.h"
#include "L_String.h"
#include "L_Vector.h"
#include "State.h"

namespace {

// Shared by Say and by the two direct UnitPlayAnimationOnce calls, so one value drives the talking
// animation of every speaking unit and the knight's and seer's extra gestures.
constexpr unsigned int ANIM_TALK = 76;

// A line spoken by a unit of the scene; returns its length in ms.
unsigned int Say(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool waitForEnd,
                 unsigned int delayMs, unsigned int speaker, unsigned int n)
{
    // With waitForEnd true the call blocks and callers drop the returned length; with false they
    // keep it in line and hand it to WaitOutLine after acting while the line plays.
    return bsi->DialoguePlayLine(actor, line, waitForEnd, delayMs, speaker, ANIM_TALK, n, true, NONE_ID, true);
}

// A line without a speaking unit.
unsigned int Voice(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool waitForEnd,
                   unsigned int delayMs)
{
    // Speaker, animation and the last number are all NONE_ID, so no unit plays the talk animation
    // for these lines.
    return bsi->DialoguePlayLine(actor, line, waitForEnd, delayMs, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
}

unsigned int CreateSceneUnit(BattleScriptInterface* bsi, unsigned int unitType, unsigned int waypoint)
{
    unsigned int unit = NONE_ID;
    // Created for player 0, the owner that the later radius calls for facing and moving take,
    // which is how those calls reach the scene units.
    bsi->UnitCreate(unitType, 0, unit, waypoint, false, true);
    return unit;
}

} // namespace

void EndingCinematic(BattleScriptInterface* bsi)
{
    // Unit scale, so the recreated wolves come back at normal size.
    const L_Vector wolfScale(1.0f, 1.0f, 1.0f);

    // Clearing the field.
    const float farClipOnEntry = bsi->CameraGetFarClipPlane();
    // The entry value is read first and restored as the very last step; in between, the cave shots
    // switch it to 50 and then 100.
    bsi->CameraSetFarClipPlane(75.0f);
    bsi->EffectKillAllEffectsOfType(944);
    bsi->EffectKillAllEffectsOfType(957);
    bsi->BuildingDeleteAll(0);
    bsi->SetTerrainLayerToAboveGround();
    // Uses the four levels kept in g_SavedSoundLevels, with a 3 s argument.
    bsi->CinematicPrepareSound(g_SavedSoundLevels[0], g_SavedSoundLevels[1], g_SavedSoundLevels[2],
                               g_SavedSoundLevels[3], 3.0f, 1, 1, 1);
    // Slots 0 to 2 of g_SceneSounds are stopped here and then refilled: slots 0 and 3 for the
    // death, slots 1 to 3 in the cave, and every slot is stopped again at the close.
    bsi->SoundStopSound(g_SceneSounds[0], 0.1f);
    bsi->SoundStopSound(g_SceneSounds[1], 0.1f);
    bsi->SoundStopSound(g_SceneSounds[2], 0.1f);
    bsi->MusicPlayMusic(30, 1, 1.0f, 1.0f, false, 0.0f);

    // The live giant and wolves are deleted and recreated under the same globals, which the create
    // calls overwrite with the new ids, so later calls on these globals act on the scenery copies.
    bsi->UnitDelete(g_GiantWolf1);
    bsi->UnitDelete(g_GiantWolf2);
    bsi->UnitDelete(g_FrostGiant);
    // Player 1 owns the forest ettins, which the forest code creates for it.
    bsi->KillAllUnitsForPlayer(1);
    // Units of player 0 within 40 of the giant's spot are moved behind the barricade so the
    // scenery has room.
    bsi->UnitSetPostionOfAllUnitsInRadiusWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40.0f, WP_BEHIND_BARRICADE_ETTIN);

    // The giant and its wolves again, as scenery.
    bsi->UnitCreate(174, 2, g_FrostGiant, DEAD_FROST_GIANT_SPAWN, false, true);
    // The recreated giant is killed during the scene, so its gold value is set to 0 first; both
    // wolves get the same.
    bsi->UnitSetGoldValue(g_FrostGiant, 0);
    bsi->UnitCreateWithScale(301, 2, g_GiantWolf2, WOLF_CREATE_END_CIN_2, wolfScale, false, true);
    bsi->UnitSetGoldValue(g_GiantWolf2, 0);
    bsi->UnitCreateWithScale(301, 2, g_GiantWolf1, WOLF_CREATE_END_CIN_1, wolfScale, false, true);
    bsi->UnitSetGoldValue(g_GiantWolf1, 0);
    bsi->UnitFaceWaypoint(g_FrostGiant, DEAD_FG_LOOK_AT, false, false);
    bsi->UnitFaceUnit(g_GiantWolf1, g_FrostGiant, false, true);
    bsi->UnitFaceUnit(g_GiantWolf2, g_FrostGiant, false, true);
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(0, DEAD_FROST_GIANT_SPAWN, 40.0f, DEAD_FROST_GIANT_SPAWN, true);

    // The giant's death.
    bsi->CameraEnable();
    g_SceneSounds[0] = bsi->SoundPlaySound(1210, 0.3f, 1.0f, -1.0f, false);
    // Slot 3 holds this sound until it fades out over 2.9 s as the wolves leave; slot 0 is not
    // stopped until the loop at the close.
    g_SceneSounds[3] = bsi->SoundPlaySound(1211, 0.5f, 5.0f, -1.0f, false);
    bsi->CameraMoveToCamWaypoint(L_String("Giant_Slowmo_Death"), 0.0f, true, true);
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->UnitKill(g_FrostGiant);
    bsi->CinematicBegin(1.0f, true);
    bsi->SoundPlaySound(1124, -1.0f, 0.0f, -1.0f, false);
    // Five seconds of game time for the fall before the wolves move.
    bsi->WaitGameTime(5.0f);

    bsi->UnitMoveWaypoint(g_GiantWolf1, WOLF_SNIFF_1, false, false, false, true);
    bsi->UnitMoveWaypoint(g_GiantWolf2, WOLF_SNIFF_2, false, true, false, true);
    bsi->UnitFaceWaypoint(g_GiantWolf1, WP_WOLVES_FACE, true, false);
    bsi->UnitFaceWaypoint(g_GiantWolf2, WP_WOLVES_FACE, true, false);
    bsi->CameraFollowPath(L_String("CP_Dead_Giant"));
    bsi->WaitGameTime(1.5f);
    // Sniff sounds come 1.5 s and 5 s after the wolves set off, and they run at 6 s.
    bsi->SoundPlaySoundAtWaypoint(2296, WOLF_SNIFF_1, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(3.5f);
    bsi->SoundPlaySoundAtWaypoint(2296, WOLF_SNIFF_1, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);

    bsi->UnitMoveWaypoint(g_GiantWolf1, WOLF_RUN_1_LEFT, true, false, false, true);
    bsi->UnitMoveWaypoint(g_GiantWolf2, WOLF_RUN_2, true, false, false, true);
    bsi->WaitGameTime(2.0f);
    bsi->SoundPlaySoundAtWaypoint(2296, WOLF_RUN_1_LEFT, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    // The wolves have run for 3 s by now; the slot 3 sound fades over 2.9 s while they are
    // deleted.
    bsi->SoundStopSound(g_SceneSounds[3], 2.9f);
    bsi->UnitDelete(g_GiantWolf1);
    bsi->UnitDelete(g_GiantWolf2);
    bsi->WaitGameTime(1.0f);
    bsi->MusicStopMusic(2.0f);
    bsi->FadeScreen(L_COLOR_BLACK, 1.0f);
    // The fade to black lasts 1 s, so waiting 1.25 s leaves the screen fully black before every
    // unit is deleted and the cave is built.
    bsi->WaitGameTime(1.25f);

    // The cave, with the screen still black.
    bsi->DeleteAllUnits();
    // Weather and light go to whichever layer is visible, which the clearing step switched to the
    // one above ground.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->WeatherSetMaxHumidity(100.0f, layer);
    bsi->WeatherSetHumidity(100.0f, layer);
    bsi->SetSunLight(175, 100, 80, layer);
    bsi->SetAmbientLight(110, 90, 95, layer);
    bsi->SetFillLight(60, 60, 60, layer);
    g_SceneSounds[1] = bsi->SoundPlaySound(1219, 0.3f, 2.0f, -1.0f, false);
    g_SceneSounds[2] = bsi->SoundPlaySound(1215, 0.4f, 2.0f, -1.0f, false);
    g_SceneSounds[3] = bsi->SoundPlaySoundAtWaypoint(227, WP_END_CIN_ALLIANCE_1, 0.3f, 2.0f, -1.0f, false);

    const unsigned int lady = CreateSceneUnit(bsi, 182, WP_END_CINE_MARRYN_SPAWN);
    const unsigned int seer = CreateSceneUnit(bsi, 246, WP_END_CINE_SEER_TARGET_1);
    const unsigned int warrior = CreateSceneUnit(bsi, 185, WP_END_CINE_KAEL_SPAWN);
    const unsigned int knight = CreateSceneUnit(bsi, 247, WP_END_CINE_BASTION_SPAWN);
    // Every player 0 unit within 20 of the avalanche waypoint, the four just created among them,
    // turns towards it.
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(0, WP_END_CINE_AVALANCHE, 20.0f, WP_END_CINE_AVALANCHE, false);

    bsi->MusicPlayMusic(7, 2, 0.75f, 1.0f, false, 63.5f);
    // Locked for the whole dialogue and unlocked only at the close, before the final 3 s wait.
    bsi->MusicLockTheme();
    // The camera jumps (0 s) while the screen is still black, the fade clears over 1 s, and the
    // camera then travels 2 s to the next waypoint.
    bsi->CameraMoveToCamWaypoint(L_String("CWP_END_CINEMATIC_AVALANCHE_1"), 0.0f, true, true);
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    bsi->CameraMoveToCamWaypoint(L_String("CWP_END_CINEMATIC_AVALANCHE"), 2.0f, true, true);
    bsi->WaitGameTime(3.0f);

    // Shot 1.
    bsi->CameraFollowPath(L_String("CP_END_CINEMATIC"));
    bsi->WaitGameTime(2.0f);
    bsi->UnitFaceWaypoint(warrior, WP_END_CINE_SEER_TARGET_1, true, false);
    Say(bsi, 19, 1004, true, 750, warrior, 0);
    bsi->UnitFaceWaypoint(lady, WP_END_CINE_SEER_TARGET_1, true, false);
    Say(bsi, 20, 1004, true, 250, lady, 6);
    bsi->WaitGameTime(0.25f);
    bsi->UnitMoveWaypoint(knight, WP_END_CIN_BASTION, false, false, false, true);
    bsi->WaitGameTime(0.25f);

    // Shot 2.
    bsi->CameraFollowPath(L_String("CP_END_CINEMATIC_2"));
    // The knight's line plays on without blocking: 2 s later he gestures, at 3 s the warrior and
    // lady walk, and WaitOutLine gets 3000 for the 2.0 + 1.0 s already waited.
    unsigned int line = Voice(bsi, 14, 1002, false, 0);
    bsi->WaitSystemTime(2.0f, false, 0);
    bsi->UnitPlayAnimationOnce(knight, ANIM_TALK, 0);
    bsi->WaitSystemTime(1.0f, false, 0);
    bsi->UnitMoveWaypoint(warrior, WP_END_CIN_KAEL, true, false, false, true);
    bsi->UnitMoveWaypoint(lady, WP_END_CIN_MARRYN, true, false, false, true);
    WaitOutLine(bsi, line, 3000);
    bsi->WaitGameTime(0.5f);
    bsi->UnitFaceWaypoint(knight, WP_FROST_GIANT_SPAWN_1, true, false);
    // The seer walks the path for 5.25 s before being turned to face the spawn.
    bsi->UnitFollowScriptPath(seer, L_String("END_SEER_PATH"), 70, false, false, -1.0f);
    bsi->WaitGameTime(5.25f);
    bsi->UnitFaceWaypoint(seer, WP_FROST_GIANT_SPAWN_1, true, false);
    Say(bsi, 19, 1006, true, 250, warrior, 3);
    bsi->UnitFaceWaypoint(lady, WP_FROST_GIANT_SPAWN_1, true, false);
    bsi->UnitFaceWaypoint(seer, WP_FROST_GIANT_SPAWN_1, true, false);

    // Shot 3.
    bsi->CameraFollowPath(L_String("CP_END_CINEMATIC_3"));
    line = Say(bsi, 11, 1004, false, 0, seer, 1);
    bsi->WaitSystemTime(2.2f, false, 0);
    bsi->UnitFaceWaypoint(warrior, WP_FROST_GIANT_SPAWN_1, true, false);
    WaitOutLine(bsi, line, 2000);
    bsi->WaitGameTime(0.25f);
    bsi->WaitGameTime(0.25f);
    Say(bsi, 19, 1008, true, 400, warrior, 5);
    // The lady's line keeps playing across the cut to shot 4; the two 1 s waits on either side of
    // the cut make the 2000 passed to WaitOutLine.
    line = Say(bsi, 20, 1008, false, 0, lady, 7);
    bsi->WaitSystemTime(1.0f, false, 0);

    // Shot 4.
    bsi->CameraFollowPath(L_String("CP_END_CINEMATIC_4"));
    bsi->WaitSystemTime(1.0f, false, 0);
    bsi->UnitFaceWaypoint(warrior, WP_FROST_GIANT_SPAWN_1, true, false);
    WaitOutLine(bsi, line, 2000);
    bsi->WaitGameTime(0.75f);
    Say(bsi, 19, 1010, true, 500, warrior, 1);
    bsi->WaitGameTime(0.1f);
    line = Say(bsi, 11, 1006, false, 0, seer, 2);
    // Four seconds in, the seer gestures, and WaitOutLine is told 4000 ms have passed.
    bsi->WaitSystemTime(4.0f, false, 0);
    bsi->UnitPlayAnimationOnce(seer, ANIM_TALK, 3);
    WaitOutLine(bsi, line, 4000);
    bsi->WaitGameTime(0.25f);

    // Shot 5: inside the cave.
    bsi->CameraSetFarClipPlane(50.0f);
    bsi->CameraMoveToCamWaypoint(L_String("CWP_END_CINEMATIC_CAVE_INSIDE"), 0.0f, true, true);
    Say(bsi, 14, 1004, true, 0, knight, 1);
    bsi->WaitGameTime(0.15f);
    bsi->UnitFaceWaypoint(seer, WP_END_CIN_GO, true, false);
    Say(bsi, 19, 1012, true, 250, warrior, 10);
    bsi->CameraSetFarClipPlane(100.0f);

    // Shot 6: a ranger comes to see them off.
    const unsigned int ranger = CreateSceneUnit(bsi, 146, WP_END_CINE_RANGER_TARGET);
    // The ranger appears at its target spot, walks to the spawn waypoint during the two lines and
    // comes back before the party leaves.
    bsi->UnitFaceUnit(ranger, warrior, true, true);
    bsi->UnitFaceUnit(warrior, ranger, false, true);
    bsi->CameraMoveToCamWaypoint(L_String("CWP_END_CINEMATIC_CAVE_OUTSIDE"), 0.0f, true, true);
    bsi->WaitGameTime(0.25f);
    bsi->UnitMoveWaypoint(ranger, WP_END_CINE_RANGER_SPAWN, true, false, false, true);
    Say(bsi, 19, 1014, true, 250, warrior, 0);
    Say(bsi, 23, 1000, true, 1250, ranger, 0);
    bsi->UnitMoveWaypoint(ranger, WP_END_CINE_RANGER_TARGET, true, false, false, true);
    bsi->WaitGameTime(1.0f);

    // Shot 7.
    bsi->CameraFollowPath(L_String("CP_END_CINEMATIC_5"));
    bsi->UnitMoveWaypoint(warrior, WP_GIANT_MOVE_TO_THROW, true, false, false, true);
    bsi->UnitFaceUnit(warrior, lady, true, true);
    Voice(bsi, 20, 1010, true, 500);
    Say(bsi, 19, 1016, true, 250, warrior, 2);

    // Shot 8: into the cave.
    bsi->CameraFollowPath(L_String("Ending_Entering_Cave"));
    bsi->WaitGameTime(1.5f);
    // Player 0's units near the lady's spot walk into the cave at WP_END_CIN_GO, the waypoint the
    // seer was turned to.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, WP_END_CIN_MARRYN, 15.0f, WP_END_CIN_GO, true, false);
    bsi->UnitMoveWaypoint(ranger, WP_TRIGGER_ETTINS, true, false, false, true);
    bsi->WaitGameTime(0.5f);

    // Close.
    bsi->FadeScreen(L_COLOR_BLACK, 2.0f);
    bsi->MusicUnlockTheme();
    // Waits out the 2 s fade before the sounds are cut.
    bsi->WaitGameTime(3.0f);
    // Stops all four slots, including slot 0, which has held the giant's death sound since the
    // start of the scene.
    for (unsigned int sound : g_SceneSounds)
        bsi->SoundStopSound(sound, 1.0f);
    // The cinematic ends with the screen black; the four scene units are then deleted and the far
    // clip plane goes back to its entry value.
    bsi->CinematicEnd(1.0f, true);
    bsi->UnitDelete(lady);
    bsi->UnitDelete(seer);
    bsi->UnitDelete(warrior);
    bsi->UnitDelete(knight);
    bsi->CameraSetFarClipPlane(farClipOnEntry);
}
