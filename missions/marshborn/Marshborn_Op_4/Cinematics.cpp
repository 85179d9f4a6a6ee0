// Marshborn_Op_4: the cinematics of the ritual, its five stages and its
// end, of the shrine, of the illusion wall, and the ending.
#include <initializer_list>

#include "CinematicSteps.h"

namespace {

// One camera waypoint per ritual stage, indexed by stage - 1, so stage 3 opens on
// CWP_FELL_DRAKE_3; the initializer must keep RITUAL_STAGES entries.
constexpr const char* kStageCameras[RITUAL_STAGES] = {"CWP_FELL_DRAKE_1", "CWP_FELL_DRAKE_2", "CWP_FELL_DRAKE_3",
                                                       "CWP_FELL_DRAKE_4", "CWP_FELL_DRAKE_5"};

} // namespace

// Saves the visible terrain layer, hides player 0's units and runs the scene below ground, then
// restores both after CinematicEnd. It ends with the leader and every ritual unit walking to
// WP_RITUAL_TRIGGER, and it stops both looping sounds it stores in S itself.
void PlayRitualCinematic(BattleScriptInterface* bsi)
{
    PrepareSound(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->UnitHideAll(true, 0, false);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    Cam(bsi, "CWP_RITUAL", 0.0f);

    bsi->MusicPlayMusic(30, 1, 1.0f, 2.0f, false, 0.0f);
    // Both handles go into S so that this function can stop them: this one after the leader
    // appears, RitualSound before the music changes.
    S.CinematicSounds[0] = Sound(bsi, 1209, 0.9f, 15.0f, -1.0f);
    S.RitualSound = SoundAt(bsi, 2010, WP_BLOOD_QUEEN_SPAWN, 0.7f, 2.5f, -1.0f);

    bsi->CinematicBegin(2.5f, true);
    bsi->CameraFollowPath(Name("CP_RITUAL_01"));
    Wait(bsi, 5.0f);
    Wait(bsi, 3.0f);
    bsi->CameraFollowPath(Name("CP_RITUAL_02"));

    // The 0.625 s wait runs for every slot, played or not, so the sequence lasts the same at each
    // difficulty.
    for (unsigned int slot = 0; slot < RITUAL_SLOTS; ++slot) {
        Wait(bsi, 0.625f);
        // Slots 0-3 always animate, 4-5 only on normal, 6-7 only on hard, and any later slot
        // never; on hard, slot 5 stays still while slot 6 plays.
        const bool plays = slot < 4 || ((slot == 4 || slot == 5) && S.Difficulty == DIFFICULTY_NORMAL) ||
                           ((slot == 6 || slot == 7) && S.Difficulty == DIFFICULTY_HARD);
        if (plays)
            bsi->UnitPlayAnimation(S.RitualUnits[slot], 8, NONE_ID, true);
    }
    Wait(bsi, 2.0f);

    Sound(bsi, 2008, -1.0f, 0.0f, -1.0f);
    Wait(bsi, 0.8f);
    // The tomb plays animation 0, then animation 1 after 3.4 s, before the leader is created on
    // the same waypoint RitualSound plays at.
    bsi->ObjectPlayAnimation(S.TombObject, 0, NONE_ID, false);
    Wait(bsi, 3.4f);
    bsi->ObjectPlayAnimation(S.TombObject, 1, NONE_ID, false);

    // The calls after this use S.RitualLeaderUnit as the new unit, including the difficulty
    // override once the waits have passed.
    bsi->UnitCreate(210, 4, S.RitualLeaderUnit, WP_BLOOD_QUEEN_SPAWN, false, true);
    bsi->UnitPlayAnimationOnce(S.RitualLeaderUnit, 72, NONE_ID);
    bsi->SoundStopSound(S.CinematicSounds[0], 4.0f);
    Wait(bsi, 7.7f);
    Wait(bsi, 2.0f);

    OverrideByDifficulty(bsi, S.RitualLeaderUnit, 230, 412, 231);

    bsi->SoundStopSound(S.RitualSound, 2.0f);
    bsi->MusicPlayMusic(2, 2, 1.0f, 2.0f, false, 3.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetMusicPlayList(false, 2, 5, 4, 3, 2, 0, 14, 13, NONE_ID, NONE_ID);

    // The layer and player 0's units are restored only after CinematicEnd, undoing the setup at
    // the start.
    bsi->CinematicEnd(2.5f, true);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->UnitHideAll(false, 0, false);

    bsi->UnitMoveWaypoint(S.RitualLeaderUnit, WP_RITUAL_TRIGGER, true, false, false, false);
    for (unsigned int unit : S.RitualUnits)
        bsi->UnitMoveWaypoint(unit, WP_RITUAL_TRIGGER, true, false, false, false);

    // When skipped, the leader plays animation 8 once, is put back at its spawn and sent to the
    // trigger again, so its walk starts over from the spawn.
    if (bsi->CinematicIsCinematicBeingSkipped()) {
        bsi->UnitPlayAnimationOnce(S.RitualLeaderUnit, 8, NONE_ID);
        bsi->UnitSetPosition(S.RitualLeaderUnit, WP_BLOOD_QUEEN_SPAWN);
        bsi->UnitMoveWaypoint(S.RitualLeaderUnit, WP_RITUAL_TRIGGER, true, false, false, false);
    }
}

// Stage is 1-based, and anything outside 1..RITUAL_STAGES returns before the camera or any unit is
// touched; stage 2 uses CWP_FELL_DRAKE_2 and kills S.DrakeUnits[1].
void PlayDrakeStageCinematic(BattleScriptInterface* bsi, unsigned int stage)
{
    if (stage < 1 || stage > RITUAL_STAGES)
        return;
    // Players 0, 2 and 1 are hidden here and shown again with the same list at the end.
    HideAll(bsi, true, {0, 2, 1});
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Cam(bsi, kStageCameras[stage - 1], 0.0f);

    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 2.0f);
    // Global unit damage is on only around the kill and is switched off again straight after it.
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->UnitKill(S.DrakeUnits[stage - 1]);
    bsi->UnitEnableGlobalUnitDamage(false);
    Wait(bsi, 2.8f);
    bsi->CameraJitterFull(1.25f, 0.5f, 0.0f);
    Wait(bsi, 6.0f);

    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    HideAll(bsi, false, {0, 2, 1});
}

// Deletes every original drake and builds a scene with one gathered drake and one reward unit per
// survivor plus five characters. It wakes the great tree, then deletes the scene drakes and the
// characters, while the reward units stay.
void PlayRitualStoppedCinematic(BattleScriptInterface* bsi)
{
    // Survivors are the drakes the ritual had not reached, floored at zero: if DRAKE_COUNT is 5
    // and RitualStage is 2, three survive, and at RitualStage >= DRAKE_COUNT none do.
    const unsigned int survivors = S.RitualStage < DRAKE_COUNT ? DRAKE_COUNT - S.RitualStage : 0;

    PrepareSound(bsi);
    // CinematicSounds[2] is stopped mid-scene and reused for a new handle near the end;
    // CinematicSounds[1] runs until after the last line.
    S.CinematicSounds[1] = Sound(bsi, 1239, 0.6f, 1.0f, -1.0f);
    S.CinematicSounds[2] = Sound(bsi, 2007, 0.7f, 8.0f, -1.0f);
    bsi->MusicPlayMusic(14, 1, 1.0f, 2.0f, false, 98.0f);

    HideAll(bsi, true, {0, 1, 2});
    bsi->CameraEnable();

    static const unsigned int* const revealed[4] = {&WP_FELL_DRAKE_01, &WP_FELL_DRAKE_02, &WP_FELL_DRAKE_03,
                                                    &WP_FELL_DRAKE_04};
    // The table has four entries and the guard keeps the index in range; from stage 4 on, no fog
    // reveal is stopped.
    if (S.RitualStage < 4)
        bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, *revealed[S.RitualStage], 20);

    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    Cam(bsi, "CWP_MID_CINE_01", 0.0f);

    for (unsigned int drake : S.DrakeUnits)
        bsi->UnitDelete(drake);

    // UnitCreate fills only the first `survivors` entries, and every later loop over these arrays
    // stops at the same count.
    unsigned int sceneDrakes[DRAKE_COUNT] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    for (unsigned int i = 0; i < survivors; ++i) {
        bsi->UnitCreate(84, 0, sceneDrakes[i], WP_MID_CINE_DRAKE_GATHER, false, true);
        bsi->UnitFaceWaypoint(sceneDrakes[i], WP_MID_CINE_DRAKE_FACE, true, false);
    }
    const unsigned int rewardSpawns[DRAKE_COUNT] = {WP_MID_CINE_DRAKE_01_SPAWN, WP_MID_CINE_DRAKE_02_SPAWN,
                                                    WP_MID_CINE_DRAKE_03_SPAWN, WP_MID_CINE_DRAKE_04_SPAWN,
                                                    WP_MID_CINE_DRAKE_05_SPAWN};
    unsigned int rewards[DRAKE_COUNT] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    for (unsigned int i = 0; i < survivors; ++i) {
        bsi->UnitCreate(235, 0, rewards[i], rewardSpawns[i], false, true);
        bsi->UnitFaceWaypoint(rewards[i], WP_MID_CINE_DARROC_CITY, true, false);
    }

    // The five characters: types 4, 183, 249, 259, 186.
    const unsigned int types[5] = {4, 183, 249, 259, 186};
    // spawns and cities run parallel to types: cast[i] is created at spawns[i] and later moved to
    // cities[i].
    const unsigned int spawns[5] = {WP_MID_CINE_DARROC_SPAWN, WP_MID_CINE_SILVERBLADE_SPAWN,
                                    WP_MID_CINE_REDFANG_SPAWN, WP_MID_CINE_WOWEN_SPAWN,
                                    WP_MID_CINE_BLACKCLAW_SPAWN};
    const unsigned int cities[5] = {WP_MID_CINE_DARROC_CITY, WP_MID_CINE_SILVERBLADE_CITY,
                                    WP_MID_CINE_REDFANG_CITY, WP_MID_CINE_WOWEN_CITY,
                                    WP_MID_CINE_BLACKCLAW_CITY};
    unsigned int cast[5] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    for (unsigned int i = 0; i < 5; ++i)
        bsi->UnitCreate(types[i], 5, cast[i], spawns[i], false, true);
    for (unsigned int unit : cast)
        bsi->UnitFaceWaypoint(unit, WP_MID_CINE_DRAKE_GATHER, false, false);

    bsi->CinematicBegin(2.5f, true);
    Sound(bsi, 2004, -1.0f, 0.0f, -1.0f);
    Sound(bsi, 2013, -1.0f, 0.0f, -1.0f);
    Wait(bsi, 2.0f);

    // The great tree wakes.
    for (unsigned int i : {5u, 1u, 2u})
        bsi->SoundStopSound(S.AmbientSounds[i], 1.5f);
    SoundAt(bsi, 48, WORLD_TREE_AMBIENT_SOUND, 1.0f, 0.0f, -1.0f);
    bsi->ObjectStartCrossFade(S.GreatTreeObject, 1000, 0.0f);
    bsi->DecalFadeDecal(S.TaintedDecals[1], 1.0f, 0.0f);
    S.CinematicSounds[3] = SoundAt(bsi, 2003, WORLD_TREE_AMBIENT_SOUND, 1.0f, 0.0f, 1.0f);
    bsi->ObjectSetOverrideObjectIsNotSelectable(S.GreatTreeObject, true);
    bsi->PlayerRevealLOSAtWaypoint(0, WORLD_TREE_AMBIENT_SOUND, 20, true);
    bsi->ObjectPlayAnimation(S.GreatTreeObject, 1, NONE_ID, false);
    bsi->ObjectSetIsIgnoringMouseClicks(S.GreatTreeObject, true);
    Sound(bsi, 2014, -1.0f, 0.0f, -1.0f);
    Wait(bsi, 2.0f);
    S.AmbientSounds[1] = SoundAt(bsi, 2015, WORLD_TREE_AMBIENT_SOUND, 1.0f, 0.0f, -1.0f);
    S.AmbientSounds[5] = SoundAt(bsi, 2015, WORLD_TREE_ROOT_AMBIENT, 1.0f, 0.0f, -1.0f);

    // The rewards are hidden for the second shot and shown again for the third.
    for (unsigned int i = 0; i < survivors; ++i)
        bsi->UnitHide(rewards[i], true, false);
    Cam(bsi, "CWP_MID_CINE_02", 0.0f);
    Wait(bsi, 1.0f);
    Sound(bsi, 1258, 0.6f, 0.0f, -1.0f);
    Wait(bsi, 1.0f);
    bsi->DecalFadeDecal(S.TaintedDecals[4], 1.0f, 0.0f);
    bsi->SoundStopSound(S.AmbientSounds[6], 2.0f);
    bsi->SoundStopSound(S.CinematicSounds[3], 2.0f);
    Wait(bsi, 2.0f);

    for (unsigned int i = 0; i < survivors; ++i)
        bsi->UnitHide(rewards[i], false, false);
    Cam(bsi, "CWP_MID_CINE_03", 0.0f);
    Wait(bsi, 1.0f);
    Sound(bsi, 1258, 0.6f, 0.0f, -1.0f);
    Wait(bsi, 1.0f);
    bsi->DecalFadeDecal(S.TaintedDecals[2], 1.0f, 0.0f);
    bsi->SoundStopSound(S.AmbientSounds[7], 2.0f);
    bsi->SoundStopSound(S.CinematicSounds[2], 4.0f);
    Wait(bsi, 2.0f);

    bsi->MusicPlayMusic(18, 2, 1.0f, 3.5f, false, 0.0f);
    Line(bsi, 57, 2085, true, 0, cast[0], 1);
    for (unsigned int unit : cast)
        bsi->UnitMoveWaypoint(unit, WP_MID_CINE_DRAKE_GATHER, false, false, false, true);

    // The fade and the wait share 2.5 s, and the scene drakes are deleted and the cast moved to
    // their cities between the two fades.
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 1.0f, 2.5f);
    Wait(bsi, 2.5f);
    for (unsigned int i = 0; i < survivors; ++i)
        bsi->UnitDelete(sceneDrakes[i]);
    Cam(bsi, "CWP_MID_CINE_04", 0.0f);
    for (unsigned int i = 0; i < 5; ++i)
        bsi->UnitSetPosition(cast[i], cities[i]);
    Wait(bsi, 0.5f);
    bsi->FadeScreen(0.0f, 0.0f, 0.0f, 0.0f, 2.5f);
    Wait(bsi, 2.5f);
    Wait(bsi, 2.0f);

    Line(bsi, 57, 2090, true, 0, cast[0], 1);
    bsi->MusicLockTheme();
    Wait(bsi, 2.0f);
    bsi->SoundStopSound(S.CinematicSounds[1], 2.0f);
    bsi->MusicSetMusicPlayList(false, 18, 19, 20, 21, 22, 17, 23, NONE_ID, NONE_ID, NONE_ID);
    // Both slots were stopped earlier in this scene and now take the handles of loops left running
    // after it.
    S.CinematicSounds[3] = SoundAt(bsi, 2003, WORLD_TREE_AMBIENT_SOUND, 1.0f, 0.0f, -1.0f);
    S.CinematicSounds[2] = SoundAt(bsi, 2016, WORLD_TREE_AMBIENT_SOUND, 1.0f, 0.0f, -1.0f);

    bsi->CinematicEnd(2.5f, true);
    bsi->SetVisibleTerrainLayer(layer);
    // The cast is deleted after CinematicEnd; the reward units are the only units this scene
    // creates that stay.
    for (unsigned int unit : cast)
        bsi->UnitDelete(unit);
    HideAll(bsi, false, {0, 1, 2});
}

// Hides players 0, 2 and 1 and starts the shrine sounds. Inside the cinematic it restores the
// glade and shrine and hands out the shrine rewards, then lowers the music and shows the players
// again. The handles of the positional sounds are not kept.
void PlayShrineCinematic(BattleScriptInterface* bsi)
{
    HideAll(bsi, true, {0, 2, 1});
    bsi->MusicPlayMusic(14, 1, 1.0f, 2.0f, false, 92.0f);
    S.CinematicSounds[0] = Sound(bsi, 1207, 1.0f, 8.0f, -1.0f);
    S.CinematicSounds[1] = Sound(bsi, 1212, 1.0f, 5.0f, -1.0f);
    S.CinematicSounds[2] = Sound(bsi, 2006, 0.8f, 9.0f, -1.0f);
    SoundAt(bsi, 2520, WP_NATURE_SHRINE, 0.8f, 8.0f, -1.0f);
    SoundAt(bsi, 1708, WP_NATURE_SHRINE, 0.5f, 8.0f, -1.0f);
    SoundAt(bsi, 2015, WP_NATURE_SHRINE, 0.8f, 5.0f, -1.0f);
    SoundAt(bsi, 2016, WP_NATURE_SHRINE, 1.0f, 5.0f, -1.0f);

    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Cam(bsi, "CWP_SHRINE", 0.0f);
    bsi->CinematicBegin(2.5f, true);
    Sound(bsi, 2012, -1.0f, 0.0f, -1.0f);
    Sound(bsi, 2013, 0.4f, 0.0f, -1.0f);
    Wait(bsi, 1.0f);

    RestoreGlade(bsi);
    EnableGladeEffects(bsi);
    RestoreShrine(bsi);
    SoundAt(bsi, 440, WP_NATURE_SHRINE, -1.0f, 0.0f, -1.0f);
    Wait(bsi, 1.0f);
    // CinematicSounds[2] ends here, while slots 0 and 1 run until after CinematicEnd.
    bsi->SoundStopSound(S.CinematicSounds[2], 5.0f);
    bsi->ObjectPlayAnimation(S.ShrineObject, 0, NONE_ID, false);
    Wait(bsi, 2.0f);
    Wait(bsi, 1.0f);

    bsi->CameraFollowPath(Name("CP_NATURE_SHRINE"));
    Sound(bsi, 1259, 1.0f, 0.0f, -1.0f);
    Wait(bsi, 4.0f);
    Sound(bsi, 2461, 0.7f, 0.0f, -1.0f);
    SoundAt(bsi, 282, WP_NATURE_SHRINE, 0.6f, 0.0f, -1.0f);
    Wait(bsi, 1.0f);
    Sound(bsi, 1317, 1.0f, 0.0f, 1.0f);

    GiveShrineRewards(bsi);
    Sound(bsi, 1258, 0.8f, 0.0f, -1.0f);
    Wait(bsi, 2.6f);
    Wait(bsi, 2.0f);

    bsi->MusicSetMusicPlayList(false, 14, 19, 20, 17, 18, 21, 0, 13, NONE_ID, NONE_ID);
    bsi->CinematicEnd(2.5f, true);
    bsi->SoundStopSound(S.CinematicSounds[0], 5.0f);
    bsi->SoundStopSound(S.CinematicSounds[1], 5.0f);
    bsi->MusicSetVolume(0.8f, 20.0f);
    HideAll(bsi, false, {0, 2, 1});
    // The layer is restored after the units are shown, the reverse of the order in the other
    // cinematics.
    bsi->SetVisibleTerrainLayer(layer);
}

// Neither hides units nor saves the terrain layer, so the above-ground layer stays set after it;
// the champion walks to the wall while three waiting lines play in turn.
void PlayIllusionWallCinematic(BattleScriptInterface* bsi)
{
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->GameCameraMoveToWaypoint(WP_ILLUSION_WALL_CIN_SHOT_1);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitMoveWaypoint(S.ChampionUnit, WP_ILLUSION_WALL, true, false, false, true);
    Line(bsi, 34, 2335);
    Wait(bsi, 1.0f);
    Line(bsi, 34, 2340);
    Wait(bsi, 0.4f);
    Line(bsi, 34, 2345);
    Wait(bsi, 0.2f);
    bsi->ObjectPlayAnimation(S.IllusionWallObject, 0, NONE_ID, false);
    SoundAt(bsi, 2600, WP_ILLUSION_WALL, -1.0f, 0.0f, -1.0f);
    bsi->CinematicEnd(1.0f, true);
}

// Creates three drakes and five characters for player 5 and clears players 1 and 2's buildings. It
// stands six ruins on the dark base grid, plays the dialogue, sends everyone walking off and stops
// every cinematic sound at the end. None of the units it creates are deleted here.
void PlayEndingCinematic(BattleScriptInterface* bsi)
{
    HideAll(bsi, true, {0, 1, 2});

    unsigned int drakes[3] = {NONE_ID, NONE_ID, NONE_ID};
    const unsigned int drakeSpawns[3] = {WP_END_CINE_DRAKE_01_SPAWN, WP_END_CINE_DRAKE_02_SPAWN,
                                         WP_END_CINE_DRAKE_03_SPAWN};
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitCreate(235, 5, drakes[i], drakeSpawns[i], false, true);
        bsi->UnitFaceWaypoint(drakes[i], WP_END_CINE_DRAKE_FACE, true, false);
    }
    unsigned int silverblade = NONE_ID, blackclaw = NONE_ID, redfang = NONE_ID, wowen = NONE_ID, darroc = NONE_ID;
    bsi->UnitCreate(183, 5, silverblade, WP_END_CINE_SILVERBLADE_SPAWN, false, true);
    bsi->UnitFaceWaypoint(silverblade, WP_END_CINE_SILVERBLADE_FACE, true, false);
    bsi->UnitCreate(186, 5, blackclaw, WP_END_CINE_BLACKCLAW_SPAWN, false, true);
    bsi->UnitFaceWaypoint(blackclaw, WP_END_CINE_BLACKCLAW_FACE, true, false);
    bsi->UnitCreate(249, 5, redfang, WP_END_CINE_REDFANG_SPAWN, false, true);
    bsi->UnitFaceWaypoint(redfang, WP_END_CINE_REDFANG_FACE, true, false);
    bsi->UnitCreate(259, 5, wowen, WP_END_CINE_WOWEN_SPAWN, false, true);
    bsi->UnitFaceWaypoint(wowen, WP_END_CINE_WOWEN_FACE, true, false);
    bsi->UnitCreate(4, 5, darroc, WP_END_CINE_DARROC_SPAWN, false, true);
    bsi->UnitFaceWaypoint(darroc, WP_END_CINE_DARROC_FACE, true, false);

    bsi->MusicSetVolume(0.7f, 2.0f);
    // Player 2's buildings are cleared again after its grid is placed, so only the six ruins below
    // stand on it.
    bsi->BuildingDeleteAll(1);
    bsi->BuildingDeleteAll(2);
    bsi->PlaceTownGrid(S.DarkBaseGrid, 2, true);
    bsi->BuildingDeleteAll(2);

    // A ruined base for the picture.
    static const struct {
        const char* node;
        unsigned int type;
    } ruins[6] = {{"J_Grid_Location_01", 27}, {"J_Grid_Location_08", 1}, {"J_Grid_Location_11", 2},
                  {"J_Grid_Location_12", 3},  {"J_Grid_Location_15", 3}, {"J_Grid_Location_16", 2}};
    // Each entry starts as NONE_ID and receives the id of the ruin placed at ruins[i].node.
    unsigned int buildings[6] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    for (unsigned int i = 0; i < 6; ++i)
        bsi->PlaceTownGridBuilding(S.DarkBaseGrid, Name(ruins[i].node), ruins[i].type, buildings[i]);
    for (unsigned int building : buildings) {
        bsi->BuildingSetCanAttackOverride(building, false);
        bsi->BuildingSetHealthPct(building, 1.0f);
    }

    S.CinematicSounds[0] = Sound(bsi, 1224, 0.5f, 1.0f, -1.0f);
    S.CinematicSounds[1] = Sound(bsi, 1239, 0.56f, 1.0f, -1.0f);
    S.CinematicSounds[2] = Sound(bsi, 1210, 0.3f, 1.0f, -1.0f);
    S.CinematicSounds[3] = Sound(bsi, 214, 0.4f, 1.0f, -1.0f);

    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Cam(bsi, "CWP_END_CINE_01", 0.0f);
    bsi->UnitFaceUnit(blackclaw, darroc, true, true);
    bsi->UnitFaceUnit(silverblade, darroc, true, true);
    bsi->UnitFaceUnit(redfang, darroc, true, true);
    bsi->CinematicBegin(2.5f, true);

    Line(bsi, 34, 2080, true, 400, blackclaw, 1);
    Line(bsi, 1, 2080, true, 250, redfang, 1);
    // Darroc faces Redfang for one line and then his face waypoint again; later he turns to Wowen.
    bsi->UnitFaceUnit(darroc, redfang, true, true);
    Line(bsi, 57, 2095, true, 500, darroc, 1);
    bsi->UnitFaceWaypoint(darroc, WP_END_CINE_DARROC_FACE, true, false);
    Line(bsi, 57, 2100, true, 300, darroc, 1);
    Line(bsi, 34, 2085, true, 200, blackclaw, 1);
    Line(bsi, 34, 2090, true, 350, blackclaw, 1);
    Line(bsi, 57, 2105, true, 400, darroc, 1);
    Line(bsi, 44, 2065, true, 400, silverblade, 1);
    bsi->UnitFaceUnit(wowen, darroc, true, true);
    Line(bsi, 51, 2195, true, 350, wowen, 1);
    bsi->UnitFaceUnit(darroc, wowen, true, true);
    Line(bsi, 57, 2110, true, 250, darroc, 1);
    bsi->UnitMoveWaypoint(darroc, WP_END_CINE_DARROC_MOVE, false, false, false, true);
    Line(bsi, 1, 2085, true, 500, redfang, 1);
    Line(bsi, 57, 2115, true, 0, darroc, 1);

    // The staggered waits add up to 3.4 s from Darroc's first step to the last drake's: 2.0 + 0.3
    // + 0.2 + 0.3 + 0.3 + 0.1 + 0.2.
    auto walk = [&](unsigned int unit) {
        bsi->UnitMoveWaypoint(unit, WP_END_CINE_ALL_WALK, false, false, false, true);
    };
    walk(darroc);
    Wait(bsi, 2.0f);
    walk(silverblade);
    Wait(bsi, 0.3f);
    walk(blackclaw);
    Wait(bsi, 0.2f);
    walk(redfang);
    Wait(bsi, 0.3f);
    walk(wowen);
    Wait(bsi, 0.3f);
    walk(drakes[0]);
    Wait(bsi, 0.1f);
    walk(drakes[1]);
    Wait(bsi, 0.2f);
    walk(drakes[2]);

    bsi->CinematicEnd(2.5f, true);
    // Every handle in S.CinematicSounds is stopped, including the four set earlier in this scene.
    for (unsigned int sound : S.CinematicSounds)
        bsi->SoundStopSound(sound, 1.5f);
    HideAll(bsi, false, {0, 1, 2});
}
