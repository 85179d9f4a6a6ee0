// Vanguard_Op_2: the cinematics after the opening: the summoned devil's
// pentagram, the surface vale, the lizard temple, the spike trap, the
// secret library, the stone column and the ending. Each runs inside its
// launcher, shot after shot.
#include "CinematicSupport.h"
#include "L_ColorConstants.h"

using namespace cine;

void PentagramCinematic(BattleScriptInterface* bsi)
{
    // 1. The pentagram, two zombies and the devil.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(75.0f);
    PrepareSound(bsi);
    bsi->MusicPlayMusic(3, 1, 1.0f, 3.0f, false, 103.0f);
    // The three scene slots hold loops that step 4 stops with a 1 s fade.
    sceneSounds[0] = Sound(bsi, 1207);
    sceneSounds[1] = Sound(bsi, 1212);
    sceneSounds[2] = Sound(bsi, 2005);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    const L_TERRAIN_LAYER layer = Underground(bsi);
    // Light is set on the layer returned after the switch below ground, which leaves the pentagram
    // in darkness.
    bsi->SetSunLight(0, 0, 0, layer);
    bsi->SetAmbientLight(0, 0, 0, layer);
    unsigned int zombies[2] = {NONE_ID, NONE_ID};
    const unsigned int zombieSpawns[2] = {Zombie1, Zombie2};
    for (unsigned int i = 0; i < 2; ++i) {
        bsi->UnitCreate(85, 2, zombies[i], zombieSpawns[i], false, true);
        // With a gold value of 0, killing these zombies during the scene gives nothing.
        bsi->UnitSetGoldValue(zombies[i], 0.0f);
        bsi->UnitFaceWaypoint(zombies[i], WP_HORNED_DEVIL_SPAWN_DEST, false, false);
        bsi->UnitPlayAnimationLooped(zombies[i], 2, NONE_ID);
    }
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_HORNED_DEVIL_SPAWN_DEST, 15);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_HORNED_DEVIL_FACING, 15);
    unsigned int devil = NONE_ID;
    bsi->UnitCreate(162, 2, devil, WP_HORNED_DEVIL_SPAWN_DEST, false, true);
    bsi->UnitFaceWaypoint(devil, WP_HORNED_DEVIL_FACING, false, false);

    // 2. The fires are lit.
    Cut(bsi, CWP_ZOMBIE_SMASH);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->BuildingEnableGlobalBuildingDamage(true);
    for (unsigned int sound : {2391u, 2390u, 568u, 287u, 549u})
        Sound(bsi, sound);
    unsigned int fires[4];
    const char* const fireNames[4] = {"DEVIL_SIGNAL_FIRE_1", "DEVIL_SIGNAL_FIRE_2", "DEVIL_SIGNAL_FIRE_3",
                                      "DEVIL_SIGNAL_FIRE_4"};
    for (unsigned int i = 0; i < 4; ++i) {
        fires[i] = bsi->GetObjectID(Name(fireNames[i]));
        bsi->ObjectPlayAnimation(fires[i], 1, NONE_ID, false);
    }
    bsi->GetObjectID(Name("DEVIL_PENTAGRAM"));
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_HORNED_DEVIL_EVENT_TRIGGER, 20.0f);

    // 3. The devil smashes the zombies, roars and is gone.
    const bool skipped = bsi->CinematicIsCinematicBeingSkipped();
    for (unsigned int i = 0; i < 2; ++i) {
        bsi->UnitPlayAnimation(devil, 2, NONE_ID, false);
        Wait(bsi, 1.0f);
        if (skipped)
            bsi->UnitDelete(zombies[i]);
        else
            bsi->UnitKillCritical(zombies[i]);
        // The reveal path starts after the first smash only, while the second zombie is still
        // standing.
        if (i == 0)
            bsi->CameraFollowPath(Camera(CP_REVEAL_DEMON));
    }
    Sound(bsi, 2602);
    Sound(bsi, 2039);
    bsi->UnitPlayAnimation(devil, 85, NONE_ID, false);
    Wait(bsi, 3.0f);
    bsi->UnitPlayAnimation(devil, 75, NONE_ID, false);
    Wait(bsi, 4.0f);
    bsi->UnitDelete(devil);

    // 4. Back to play.
    FadeToBlack(bsi, 1.5f);
    for (unsigned int fire : fires)
        bsi->ObjectPlayAnimation(fire, 19, NONE_ID, false);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(sceneSounds[i], 1.0f);
    bsi->CinematicEnd(1.0f, false);
    bsi->SetVisibleTerrainLayer(before);
    bsi->CameraSetFarClipPlane(farClip);
}

void ValeCinematic(BattleScriptInterface* bsi)
{
    // Same frame as the pentagram: clip plane and layer saved here and restored after
    // CinematicEnd.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(75.0f);
    PrepareSound(bsi);
    sceneSound1 = Sound(bsi, 1219);
    sceneSound2 = Sound(bsi, 1241);
    sceneSound3 = Sound(bsi, 1239);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    AboveGround(bsi);
    CutTo(bsi, "CWP_SURFACE_VALE_START");
    bsi->CinematicBegin(1.5f, true);
    Wait(bsi, 1.5f);

    bsi->CameraFollowPath(Name("CP_SURFACE_VALE_OPENING"));
    Wait(bsi, 0.75f);
    Line(bsi, 10, 1100, 250);
    bsi->CameraFollowPath(Name("CP_SURFACE_VALE_OPENING_2"));
    Wait(bsi, 1.0f);
    Line(bsi, 10, 1101, 700);
    // The third argument is false here, unlike in Line, so the last line does not block; its
    // return is taken as its length in milliseconds.
    const unsigned int lastMs =
        bsi->DialoguePlayLine(10, 1102, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    RealWait(bsi, 1.25f);
    bsi->CameraFollowPath(Camera(CP_SURFACE_VALE_ZOOM_OUT));
    // The rest of the last line, as it is longer than the wait above.
    if (lastMs > 1250)
        RealWait(bsi, static_cast<float>(lastMs - 1250) / 1000.0f);
    RealWait(bsi, 0.5f);
    FadeToBlack(bsi, 1.5f);
    Wait(bsi, 1.0f);
    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->SoundStopSound(sceneSound2, 1.0f);
    bsi->SoundStopSound(sceneSound3, 1.0f);
    bsi->CinematicEnd(1.0f, false);
    bsi->SetVisibleTerrainLayer(before);
    bsi->CameraSetFarClipPlane(farClip);
}

namespace {

// A shot as long as the narrator's line spoken over it.
void NarratedShot(BattleScriptInterface* bsi, CameraName path, unsigned int line, unsigned int delayMs = 0)
{
    // The camera path gets the line's length, so the shot ends as the narrator stops; the line is
    // played after the path has started.
    bsi->CameraFollowPath(Camera(path), bsi->DialogueGetDialogueLineLengthInSeconds(10, line));
    Line(bsi, 10, line, delayMs);
}

} // namespace

void LizardTempleCinematic(BattleScriptInterface* bsi)
{
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(50.0f);
    PrepareSound(bsi);
    // The ambient loop stops for the whole temple scene; it is not started again here.
    bsi->SoundStopSound(ambientSound, 1.0f);
    sceneSound1 = Sound(bsi, 1225);
    sceneSound2 = Sound(bsi, 1211);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    Underground(bsi);
    bsi->CameraEnable();
    Cut(bsi, CWP_LIZARD_TEMPLE_START);
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 1.0f);

    Sound(bsi, 1130);
    NarratedShot(bsi, CP_LIZARD_TEMPLE_OPENING, 1105, 750);
    Cut(bsi, CWP_LIZARD_TEMPLE_SHOT_1);
    Wait(bsi, 0.25f);
    Sound(bsi, 1332);
    NarratedShot(bsi, CP_LIZARD_TEMPLE_SHOT_1, 1110);
    Cut(bsi, CWP_LIZARD_TEMPLE_SHOT_2, 3.0f);
    Sound(bsi, 1259);
    Wait(bsi, 3.0f);
    NarratedShot(bsi, CP_LIZARD_TEMPLE_SHOT_2, 1115);
    bsi->FadeScreen(L_COLOR_BLACK, 1.0f);
    Sound(bsi, 1260);
    Wait(bsi, 1.5f);
    Cut(bsi, CWP_LIZARD_TEMPLE_SHOT_3);
    FadeFromBlack(bsi, 1.0f);
    Wait(bsi, 1.5f);
    const float third = bsi->DialogueGetDialogueLineLengthInSeconds(10, 1120) - 4.0f;
    bsi->CameraFollowPath(Camera(CP_LIZARD_TEMPLE_SHOT_3), third);
    Sound(bsi, 2461);
    if (third > 0.0f)
        RealWait(bsi, third);
    bsi->CameraFollowPath(Name("CP_LIZARD_TEMPLE_SHOT_3_TO_4"));
    Sound(bsi, 1255);
    RealWait(bsi, 4.3f);
    Sound(bsi, 1380);
    NarratedShot(bsi, CP_LIZARD_TEMPLE_SHOT_4, 1125);
    Sound(bsi, 82);
    Sound(bsi, 1223);
    NarratedShot(bsi, CP_LIZARD_TEMPLE_FINAL, 1130, 1000);
    Sound(bsi, 2011);

    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->SoundStopSound(sceneSound2, 1.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(before);
    bsi->GameCameraMoveToClosestLivingUnit(0, 0.1f);
    // On every difficulty: the ambush waits for the temple's story.
    bsi->UnitSpawnEnable(Name("Hard_Lizard_Spirit_Ambush"), true);
    bsi->CameraSetFarClipPlane(farClip);
}

void SpikeTrapCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    // Units are hidden for the cinematic and shown again at its end with the same arguments.
    bsi->UnitHideAll(true, 8, false);
    unsigned int zombie = NONE_ID;
    bsi->UnitCreateWithScale(85, 2, zombie, WP_ZOMBIE_SPAWN, L_Vector(1.2f, 1.2f, 1.2f), false, true);
    bsi->UnitMoveWaypoint(zombie, WP_ZOMBIE_TARGET, false, false, false, true);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    Underground(bsi);
    Cut(bsi, CWP_TRAP_SPIKE);
    sceneSound1 = Sound(bsi, 1212);
    sceneSound2 = Sound(bsi, 1209);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitEnableGlobalUnitDamage(true);
    // Player 0's units near the trap trigger are moved out to WP_TRAP_DESTINATION before the
    // zombie walks into the spikes.
    bsi->UnitMoveAllUnitsInRadiusWaypoint(0, WP_TRAP_TRIGGER, 15.0f, WP_TRAP_DESTINATION, false, false);
    Wait(bsi, 2.0f);

    bsi->UnitMoveWaypoint(zombie, WP_FACE_TRAP, true, false, false, true);
    Sound(bsi, 1993);
    bsi->CameraFollowPath(Camera(CP_SPIKE_TRAP));
    Wait(bsi, 3.0f);
    bsi->UnitDelete(zombie);
    Sound(bsi, 2475);
    unsigned int rogues[2] = {NONE_ID, NONE_ID};
    const unsigned int rogueDest[2] = {WP_ROGUE_1_DEST, WP_ROGUE_2_DEST};
    for (unsigned int i = 0; i < 2; ++i) {
        // The rogues are created for player 0 and are not removed when the cinematic ends.
        bsi->UnitCreate(147, 0, rogues[i], WP_ROGUES_SPAWN, false, true);
        bsi->UnitMoveWaypoint(rogues[i], rogueDest[i], true, false, false, true);
    }
    Wait(bsi, 2.0f);
    Line(bsi, 25, 1120, 500, rogues[0]);
    bsi->CameraFollowPath(Camera(CP_SPIKE_TRAP_2));
    for (unsigned int rogue : rogues)
        bsi->UnitFaceWaypoint(rogue, WP_FACE_TRAP, false, false);
    Wait(bsi, 0.1f);
    Line(bsi, 25, 1125, 1000, rogues[0]);
    bsi->UnitPlayAnimation(rogues[0], 26, NONE_ID, false);
    Line(bsi, 25, 1130, 250, rogues[0]);

    // The rogues stay with the party.
    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->SoundStopSound(sceneSound2, 1.0f);
    bsi->GameCameraMoveToWaypoint(WP_FACE_TRAP);
    bsi->UnitHideAll(false, 8, false);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(before);
    // Only after the scene is roadblock 6 made passable.
    bsi->SetRoadblockPassability(6, true);
}

void SecretLibraryCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    // The wizard is deleted and created again at the secret door, so the scene starts from a known
    // place and facing whatever he was doing before.
    bsi->UnitDelete(crazyWizard);
    bsi->UnitCreate(40, 2, crazyWizard, WP_ENTRANCE_SECRET_DOOR, false, true);
    bsi->UnitFaceWaypoint(crazyWizard, WP_MUMMY_ENCOUNTER, false, false);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    Underground(bsi);
    Cut(bsi, CWP_SECRET_DOOR);
    sceneSound1 = Sound(bsi, 2006);
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 1.0f);
    Sound(bsi, 1137);
    Sound(bsi, 2004);
    Wait(bsi, 1.5f);
    bsi->MusicPlayMusic(6, 1, 1.0f, 2.0f, false, 0.0f);
    bsi->MusicSetThemeVolume(1, 1.0f);
    Sound(bsi, 1254);
    bsi->UnitPlayAnimation(crazyWizard, 71, NONE_ID, false);
    Sound(bsi, 2408);
    bsi->CameraMoveToCamWaypoint(Camera(CWP_SECRET_DOOR_ZOOM), 2.5f, 3, false, false);
    Wait(bsi, 1.5f);
    Sound(bsi, 1211);
    Sound(bsi, 2387);
    bsi->ObjectPlayAnimation(secretLibraryDoor, 0, NONE_ID, false);
    Sound(bsi, 2343);
    Wait(bsi, 1.0f);
    Sound(bsi, 1259);
    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->CameraFollowPath(Camera(CP_SECRET_DOOR));
    Wait(bsi, 3.5f);
    bsi->MusicSetMusicPlayList(false, 6, 5, 4, 3, 2, 0, 14, 13, NONE_ID, NONE_ID);

    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(before);
    // Checked after CinematicEnd: a skipped scene plays door animation 1 as well.
    if (bsi->CinematicIsCinematicBeingSkipped())
        bsi->ObjectPlayAnimation(secretLibraryDoor, 1, NONE_ID, false);
}

void StoneColumnCinematic(BattleScriptInterface* bsi)
{
    // 1. The guide is replaced by one who runs to the column.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(50.0f);
    PrepareSound(bsi);
    bsi->UnitHideAll(true, 0, false);
    // Invincibility is lifted before the delete, and the replacement gets it again only in the
    // graveKeeperSlain branch.
    bsi->UnitSetInvincible(guide, false);
    bsi->UnitDelete(guide);
    if (graveKeeperSlain) {
        bsi->UnitCreate(30, 2, guide, WP_END_MISSION_GATE, false, true);
        bsi->UnitSetInvincible(guide, true);
    } else {
        bsi->UnitCreate(115, 2, guide, WP_END_MISSION_GATE, false, true);
    }
    bsi->UnitSetGoldValue(guide, 0.0f);
    bsi->UnitChangePlayer(column1, 2);
    bsi->UnitChangePlayer(column2, 2);
    const L_TERRAIN_LAYER before = bsi->GetVisibleTerrainLayer();
    Underground(bsi);
    Cut(bsi, CWP_CATAYRID_COLUMN);
    L_TERRAIN_LAYER columnLayer = L_TERRAIN_LAYER_BELOW_GROUND;
    L_Vector columnPosition;
    // The column's layer, position and facing are read before it animates, so step 3 can create
    // its replacement in exactly the same place.
    bsi->UnitGetPosition(column1, columnLayer, columnPosition);
    const float columnFacing = bsi->UnitGetFacing(column1);
    sceneSound1 = Sound(bsi, 1213);
    sceneSound2 = Sound(bsi, 1209);
    bsi->MusicStopMusic(1.0f);
    bsi->MusicClearPlaylist();
    bsi->CinematicBegin(1.0f, true);
    bsi->MusicPlayMusic(18, 2, 1.0f, 0.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->UnitEnableGlobalUnitDamage(true);

    // 2. The column wakes and smashes the guide.
    bsi->UnitSetHealth(guide, 1.0f);
    bsi->ShareLOS(0, 2, false);
    bsi->ShareLOS(2, 0, false);
    bsi->UnitMoveWaypoint(guide, WP_COLUMN_TRIGGER, true, false, false, true);
    Wait(bsi, 3.0f);
    bsi->UnitPlayAnimation(column1, 84, NONE_ID, false);
    Wait(bsi, 1.5f);
    // The 5 s camera move is covered by the 5.2 s wait that follows.
    Cut(bsi, CINE_FIXED_ENDING, 5.0f);
    Wait(bsi, 5.2f);
    bsi->UnitFaceUnit(column1, guide, false, false);
    Sound(bsi, 1208);
    Sound(bsi, 1256);
    Wait(bsi, 0.5f);
    bsi->UnitPlayAnimation(column1, 2, NONE_ID, false);
    Sound(bsi, 2600);
    Wait(bsi, 1.5f);
    Sound(bsi, 2461);
    bsi->UnitDelete(guide);
    bsi->UnitKill(guide);
    SoundAt(bsi, 2049, WP_SKELETON_ARCHER_SMASH);
    SoundAt(bsi, 2410, WP_SKELETON_ARCHER_SMASH);
    Sound(bsi, 1259);
    Sound(bsi, 2461);
    Wait(bsi, 1.25f);
    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->SoundStopSound(sceneSound2, 1.0f);
    Wait(bsi, 0.5f);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_SKELETON_ARCHER_SMASH, 15);

    // 3. The column waits again where it stood, for the player.
    bsi->CinematicEnd(1.0f, true);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_SKELETON_ARCHER_SMASH, 15);
    bsi->MusicSetMusicPlayList(false, 18, 24, 19, 5, 3, 13, 6, NONE_ID, NONE_ID, NONE_ID);
    bsi->UnitDelete(column1);
    // The waking column is replaced by type 128 at the saved spot, with difficulty overrides, no
    // gold, the saved facing and a looping idle, and both columns are set non-interactable.
    bsi->UnitCreateAtLocationExactWithScale(128, 2, column1, columnPosition, columnLayer, L_Vector(1.0f, 1.0f, 1.0f),
                                            false, true);
    OverrideByDifficulty(bsi, column1, 36, 6, 37);
    bsi->UnitSetGoldValue(column1, 0.0f);
    bsi->UnitSetFacing(column1, columnFacing);
    bsi->UnitPlayAnimation(column1, 83, NONE_ID, true);
    bsi->UnitSetNonInteractable(column1, true);
    bsi->UnitSetNonInteractable(column2, true);
    bsi->UnitKill(guide);
    bsi->SetVisibleTerrainLayer(before);
    bsi->UnitHideAll(false, 0, false);
    bsi->CameraSetFarClipPlane(farClip);
}

void EndingCinematic(BattleScriptInterface* bsi)
{
    // 1. The end door and the four champions.
    PrepareSound(bsi);
    const unsigned int endDoor = bsi->GetObjectID(Name("END_DOOR"));
    unsigned int champions[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    const unsigned int types[4] = {185, 182, 246, 247};
    const unsigned int spawns[4] = {WP_ENDING_BAINE_SPAWN, WP_ENDING_MARRYN_SPAWN, WP_ENDING_SEER_SPAWN,
                                    WP_ENDING_BASTION_SPAWN};
    for (unsigned int i = 0; i < 4; ++i) {
        bsi->UnitCreate(types[i], 0, champions[i], spawns[i], false, true);
        bsi->UnitFaceWaypoint(champions[i], WP_END_CINE_DEST, false, false);
    }
    // The aliases keep spawn order: champions[0] comes from the BAINE spawn and is used as kael.
    const unsigned int kael = champions[0], marryn = champions[1], seer = champions[2], bastion = champions[3];
    bsi->SetRoadblockPassability(5, true);
    const L_TERRAIN_LAYER below = Underground(bsi);
    bsi->MusicSetThemeVolume(2, 0.6f);
    bsi->MusicPlayMusic(16, 2, 1.0f, 1.0f, false, 0.0f);
    bsi->MusicLockTheme();
    // The light is saved for the underground layer before the sun is tinted, and loaded back in
    // step 3 before the switch above ground.
    bsi->SaveLightSettings(below);
    bsi->SetSunLight(20, 18, 38, below);

    // 2. Through the door.
    Cut(bsi, CINE_FIXED_ENDING);
    bsi->CinematicBegin(1.0f, true);
    bsi->ObjectPlayAnimation(endDoor, 0, NONE_ID, false);
    sceneSounds[0] = Sound(bsi, 1259);
    for (unsigned int sound : {1119u, 1121u, 1218u, 1217u, 1255u, 2493u})
        Sound(bsi, sound);
    sceneSounds[1] = Sound(bsi, 2288);
    Line(bsi, 19, 1120, 250, seer);
    Line(bsi, 14, 1115, 250, kael);
    Line(bsi, 19, 1130, 500, seer);
    Line(bsi, 20, 1120, 450, bastion);
    Line(bsi, 19, 1135, 0, seer);
    Cut(bsi, CWP_FIXED_ENDING_ZOOM, 8.0f);
    // One second apart.
    for (unsigned int i = 0; i < 4; ++i) {
        if (i > 0)
            Wait(bsi, 1.0f);
        bsi->UnitMoveWaypoint(champions[i], WP_END_CINE_DEST, false, false, false, true);
    }
    bsi->SoundStopSound(sceneSounds[0], 1.0f);
    bsi->SoundStopSound(sceneSounds[1], 1.0f);
    FadeToBlack(bsi, 1.0f);

    // 3. Out on the surface.
    bsi->LoadLightSettings(below);
    bsi->UnitSetPosition(bastion, WP_ENDING_BASTION);
    bsi->UnitSetPosition(marryn, WP_ENDING_MARRYN);
    bsi->UnitSetPosition(kael, WP_ENDING_KAEL);
    bsi->UnitSetPosition(seer, WP_ENDING_SEER);
    AboveGround(bsi);
    Cut(bsi, CWP_DIRT_CAVE);
    FadeFromBlack(bsi, 2.0f);
    Line(bsi, 11, 1135, 250, marryn);
    Cut(bsi, CWP_DIRT_CAVE_ZOOM, 5.0f);
    Line(bsi, 11, 1140, 500, marryn);
    Line(bsi, 20, 1125, 450, bastion);
    Line(bsi, 19, 1140, 200, seer);
    Line(bsi, 19, 1145, 250, seer);
    Line(bsi, 19, 1150, 250, seer);
    bsi->MusicSetThemeVolume(2, 1.0f);
    for (unsigned int champion : champions)
        bsi->UnitMoveWaypoint(champion, champion == bastion ? WP_END_BASTION_RUN : WP_ENDING_WALK_TO, false, false,
                              false, true);
    bsi->CameraFollowPath(Camera(CAM_DIRT_CAVE_END));
    Wait(bsi, 2.0f);
    bsi->MusicUnlockTheme();
    // The door's loops stopped before the fade; what the three scene slots
    // still hold goes quiet too (the opening's ice-cave loop plays on in
    // the third until a later scene takes that slot).
    bsi->SoundStopSound(sceneSound1, 1.0f);
    bsi->SoundStopSound(sceneSound2, 1.0f);
    bsi->SoundStopSound(sceneSound3, 1.0f);
    bsi->CinematicEnd(1.0f, true);
}
