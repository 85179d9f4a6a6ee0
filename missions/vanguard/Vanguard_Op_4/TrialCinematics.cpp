// Vanguard_Op_4: the trial cinematics, all below ground: the guide's words
// at the start of each trial (with the darkening of the second), and the
// gates opening when the second and the third trial are passed.
#include "Cinematics.h"

namespace {

// Thirteen light names that TrialLights switches as one group: off when the second trial darkens,
// back on when it is passed.
const char* const kTrialLights[] = {
    "TRIAL_2_LIGHT_0",  "TRIAL_2_LIGHT_01", "TRIAL_2_LIGHT_02", "TRIAL_2_LIGHT_03", "TRIAL_2_LIGHT_04",
    "TRIAL_2_LIGHT_06", "TRIAL_2_LIGHT_07", "TRIAL_2_LIGHT_08", "TRIAL_2_LIGHT_09", "TRIAL_2_LIGHT_10",
    "TRIAL_2_LIGHT_11", "TRIAL_2_LIGHT_12", "TRIAL_2_LIGHT_13",
};

// Gives every name in kTrialLights the same enabled state, building a fresh Name from each string
// on every call.
void TrialLights(BattleScriptInterface* bsi, bool on)
{
    for (const char* light : kTrialLights)
        bsi->LightSetIsEnabled(Name(light), on);
}

void GuideLine(BattleScriptInterface* bsi, unsigned int line)
{
    // Every guide line goes through this one Say call, with g_TrialGuide as the speaker and the
    // other arguments fixed, so a trial differs only in its line numbers.
    Say(bsi, 57, line, true, 1000, g_TrialGuide, 1);
}

// The second trial darkens, with play running: drips, braziers out, the
// lights off and the sun patch on, the undead rise, the fight is timed.
void DarkenSecondTrial(BattleScriptInterface* bsi)
{
    for (unsigned int drip : WP_TEST2_DRIP) {
        // The effect handle written into this local is dropped after each call, so the drips are
        // not kept anywhere for stopping later.
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(1089, drip, 0, effect);
    }
    for (unsigned int brazier : g_Trial2Braziers)
        bsi->ObjectPlayAnimation(brazier, 24, NONE_ID, false);
    TrialLights(bsi, false);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    // The dim blue light: the channels are whole numbers, so its 0.4 is 0.
    bsi->SetSunLight(0, 0, 0, layer);
    bsi->SetAmbientLight(0, 0, 0, layer);
    bsi->SetFillLight(0, 0, 0, layer);
    bsi->EffectEnableEffect(g_Trial2SunPatch, true);
    bsi->UnitPlayAnimationOnce(g_Trial2Ghost, 73, NONE_ID);
    // Only the first three g_Trial2Undead slots are created and registered for a kill report. They
    // are three of the thirteen units that Trial2UnitKilled counts.
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitCreateWithStateAnimState(85, 4, g_Trial2Undead[i], WP_TEST2_ZOMBIE[i], 84, false, true);
        bsi->RegisterUnitKilled(g_Trial2Undead[i]);
    }
    bsi->RegisterCountdownGameTimer(TIMER_TRIAL2_FIGHT, 3.0f, NONE_ID);
}

} // namespace

// Valid trials are 1 to 3. Any other value returns before the terrain layer, the camera or any
// unit is touched.
void TrialStartCinematic(BattleScriptInterface* bsi, unsigned int trial)
{
    struct Trial {
        unsigned int dais;
        const char* path;
        unsigned int lines[2];
    };
    const Trial trials[] = {
        {WP_ANTECHAMBER_DAIS, "CINE_DARROC_TRIAL_1", {1300, 1301}},
        {WP_TEST2_DAIS, "CINE_DARROC_TRIAL_2", {1305, 1306}},
        {WP_TEST3_DAIS, "CINE_DARROC_TRIAL_3", {1310, 1311}},
    };
    if (trial < 1 || trial > 3)
        return;
    const Trial& t = trials[trial - 1];

    // The visible layer is read before switching below ground and restored after CinematicEnd, so
    // the player is returned to the layer they were viewing.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    bsi->UnitCreateWithStateAnimState(31, 5, g_TrialGuide, t.dais, 72, false, true);
    // The handle is kept in g_TrialLoopSounds[0] so that, once the guide's two lines are done,
    // SoundStopSound can fade this loop out over one second.
    g_TrialLoopSounds[0] = bsi->SoundPlaySoundAtWaypoint(2598, t.dais, 0.5f, 1.0f, -1.0f, false);
    bsi->UnitFaceNearestPlayerUnit(g_TrialGuide, 0, true, false);
    bsi->CameraEnable();
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraFollowPath(Name(t.path));
    Wait(bsi, 4.0f);
    GuideLine(bsi, t.lines[0]);
    GuideLine(bsi, t.lines[1]);
    // Only the third trial changes the music inside the cinematic and arms the player-near check
    // at Hydra_Distant_Sound with radius 6.
    if (trial == 3) {
        bsi->MusicPlayMusic(24, 2, 1.0f, 1.0f, false, 0.0f);
        bsi->MusicLockTheme();
        bsi->MusicSetMusicPlayList(false, 24, 17, 18, 21, 13, 0, 8, NONE_ID, NONE_ID, NONE_ID);
        bsi->RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound, 6);
    }
    bsi->SoundStopSound(g_TrialLoopSounds[0], 1.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);

    // Every branch deletes the guide once the cinematic has ended. The range check above means
    // default is reached only by trial 3.
    switch (trial) {
    case 1:
        bsi->UnitDelete(g_TrialGuide);
        bsi->RegisterCountdownGameTimer(TIMER_TRIAL_SOUNDS_START, 8.0f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TRIAL_SOUNDS_STOP, 20.0f, NONE_ID);
        break;
    case 2:
        // For the second trial, the theme lock and DarkenSecondTrial come after CinematicEnd, so
        // the darkening happens while play runs.
        bsi->MusicPlayMusic(17, 2, 1.0f, 0.0f, false, 0.0f);
        bsi->MusicLockTheme();
        DarkenSecondTrial(bsi);
        bsi->UnitDelete(g_TrialGuide);
        bsi->RegisterCountdownGameTimer(TIMER_TRIAL_SOUNDS_START, 8.0f, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_TRIAL_SOUNDS_STOP, 20.0f, NONE_ID);
        bsi->MusicSetMusicPlayList(false, 17, 18, 19, 20, 21, 22, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
        break;
    default:
        bsi->UnitDelete(g_TrialGuide);
        // The three distant hydra sounds all play at Hydra_Distant_Sound_Front, and their handles
        // fill g_HydraSounds slots 0 to 2.
        g_HydraSounds[0] = bsi->SoundPlaySoundAtWaypoint(2064, Hydra_Distant_Sound_Front, -1.0f, 0.0f, -1.0f, true);
        g_HydraSounds[1] = bsi->SoundPlaySoundAtWaypoint(2065, Hydra_Distant_Sound_Front, -1.0f, 0.0f, -1.0f, true);
        g_HydraSounds[2] = bsi->SoundPlaySoundAtWaypoint(2066, Hydra_Distant_Sound_Front, -1.0f, 0.0f, -1.0f, true);
        break;
    }
    // Objective 127 is enabled at the start of each trial. Trial3Complete is what marks it
    // complete.
    bsi->MissionObjectiveEnable(127, NONE_ID, NONE_ID, true, false);
}

void Trial2PassedCinematic(BattleScriptInterface* bsi)
{
    CinematicFog(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraFollowPath(Name("CINE_TEST2_COMPLETE"));
    bsi->CinematicBegin(1.0f, true);
    bsi->MusicUnlockTheme();
    // The passed cinematic uses g_CinematicSounds slots 0 and 1. Slots 2 and 3 belong to
    // TrialSoundsStart and TrialSoundsStop.
    g_CinematicSounds[0] = bsi->SoundPlaySound(1211, 0.4f, 1.0f, -1.0f, false);
    g_CinematicSounds[1] = bsi->SoundPlaySound(1209, 0.3f, 20.0f, -1.0f, false);
    // Brazier animation 30 and the lights coming back on undo DarkenSecondTrial's animation 24 and
    // lights-off.
    for (unsigned int brazier : g_Trial2Braziers)
        bsi->ObjectPlayAnimation(brazier, 30, NONE_ID, false);
    TrialLights(bsi, true);
    Wait(bsi, 4.0f);
    bsi->ObjectPlayAnimation(g_Trial3Gate, 0, NONE_ID, false);
    // Roadblock 2 becomes passable together with the trial-3 gate animation. The seal gate uses
    // roadblock 3 in Trial3PassedCinematic.
    bsi->SetRoadblockPassability(2, true);
    Wait(bsi, 1.5f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
}

void Trial3PassedCinematic(BattleScriptInterface* bsi)
{
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraFollowPath(Name("CINE_TEST3_COMPLETE"));
    bsi->CinematicBegin(1.0f, true);
    bsi->MusicUnlockTheme();
    // Same shape as the trial-2 cinematic, but only a 2-second lead before the seal gate opens.
    Wait(bsi, 2.0f);
    bsi->ObjectPlayAnimation(g_SealGate, 0, NONE_ID, false);
    bsi->SetRoadblockPassability(3, true);
    Wait(bsi, 1.5f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
}
