// Vanguard_Op_5: the camera-name constants and the opening cinematic (the
// archons attacked, the lizard war party's storm shattering the dome, a
// glimpse below ground, the party talking on the hill).
#include "CameraNames.h"
#include "State.h"

// In this file CP_ names are passed to CameraFollowPath and CWP_ names to Cut.
const CameraName CP_OPEN_CIN_SHOT_1("CP_OPEN_CIN_SHOT_1");
const CameraName CWP_OPEN_CIN_SHOT_2("CWP_OPEN_CIN_SHOT_2");
const CameraName CWP_OPEN_CIN_SHOT_3("CWP_OPEN_CIN_SHOT_3");
const CameraName CP_OPEN_CIN_SHOT_4("CP_OPEN_CIN_SHOT_4");
const CameraName CWP_OPEN_CIN_SHOT_5("CWP_OPEN_CIN_SHOT_5");
const CameraName CWP_OPEN_CIN_SHOT_6("CWP_OPEN_CIN_SHOT_6");
const CameraName CWP_OPEN_CIN_SHOT_7("CWP_OPEN_CIN_SHOT_7");
const CameraName CWP_OPEN_CIN_SHOT_8("CWP_OPEN_CIN_SHOT_8");
const CameraName CWP_OPEN_CIN_SHOT_9("CWP_OPEN_CIN_SHOT_9");
const CameraName CWP_OPEN_CIN_SHOT_10("CWP_OPEN_CIN_SHOT_10");
const CameraName CWP_WAKE_DEAD_CIN_SHOT_1("CWP_WAKE_DEAD_CIN_SHOT_1");
const CameraName CWP_TORTURE_CHAMBER_CIN_SHOT_1("CWP_TORTURE_CHAMBER_CIN_SHOT_1");
const CameraName CWP_BEHOLDER_CIN_SHOT_1("CWP_BEHOLDER_CIN_SHOT_1");
const CameraName CP_END_CIN_SHOT_3("CP_END_CIN_SHOT_3");
const CameraName CP_END_CIN_SHOT_5("CP_END_CIN_SHOT_5");
const CameraName CWP_END_CIN_SHOT_6("CWP_END_CIN_SHOT_6");
const CameraName CWP_END_CIN_SHOT_7("CWP_END_CIN_SHOT_7");
const CameraName CWP_END_CIN_SHOT_8("CWP_END_CIN_SHOT_8");
const CameraName CP_END_CIN_SHOT_8B("CP_END_CIN_SHOT_8B");
const CameraName CP_END_CIN_SHOT_8C("CP_END_CIN_SHOT_8C");

namespace {

// A line of the opening; with waitForEnd it returns once the line is over.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs,
          unsigned int speaker = NONE_ID, unsigned int n = NONE_ID, bool waitForEnd = true)
{
    // Animation 76 plays only when a speaker unit is given.
    const unsigned int animation = speaker == NONE_ID ? NONE_ID : 76;
    // With waitForEnd left true the call returns when the line is over, which paces the talk
    // scene.
    bsi->DialoguePlayLine(actor, line, waitForEnd, delayMs, speaker, animation, n, true, NONE_ID, true);
}

void Cut(BattleScriptInterface* bsi, const L_String& camWaypoint, float seconds)
{
    bsi->CameraMoveToCamWaypoint(camWaypoint, seconds, true, true);
}

void SoundAt(BattleScriptInterface* bsi, unsigned int sound, Waypoint w, float volume)
{
    bsi->SoundPlaySoundAtWaypoint(sound, W(w), volume, 0.0f, -1.0f, false);
}

// Waits 2 s of game time between the two sounds, so each use delays the cinematic by 2 s.
void ArchonSoundPair(BattleScriptInterface* bsi)
{
    SoundAt(bsi, 1146, WP_UNIT_OPEN_CIN_ARCHON_2, 0.8f);
    bsi->WaitGameTime(2.0f);
    SoundAt(bsi, 1147, WP_UNIT_OPEN_CIN_ARCHON_2, 1.0f);
}

void Walk(BattleScriptInterface* bsi, unsigned int unit, Waypoint w)
{
    bsi->UnitMoveWaypoint(unit, W(w), true, false, false, true);
}

} // namespace

// Runs to the end in one call, paced by WaitGameTime and waiting dialogue lines. Units it creates
// and sound handles it starts are kept in g_Op5State so later steps can stop or delete them.
void OpeningCinematic(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    unsigned int* sound = s.CinematicSounds;

    // Preparation.
    bsi->UnitHideAll(true, 2, false);
    KeepSoundLevels(bsi);
    // Kept so the far clip plane can be restored when the scene ends.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(300.0f);
    bsi->MusicSetThemeVolume(1, 1.0f);
    bsi->MusicPlayMusic(23, 1, 1.0f, 0.0f, false, 0.0f);
    // Handles go into the shared CinematicSounds slots. Slots 0 to 2 are stopped during the storm,
    // slot 3 plays below ground, and slots 0 to 2 are refilled before the talk and stopped at the
    // end.
    sound[0] = bsi->SoundPlaySound(1209, 0.6f, 30.0f, -1.0f, false);
    sound[1] = bsi->SoundPlaySound(1233, 0.7f, 1.0f, -1.0f, false);
    sound[2] = bsi->SoundPlaySound(1240, 0.3f, 1.0f, -1.0f, false);
    bsi->WeatherSetWindSpeed(L_TERRAIN_LAYER_ABOVE_GROUND, 0.0f);
    bsi->CameraSetFogDistances(200.0f, 300.0f);

    bsi->UnitCreate(141, 0, s.OpeningArchons[0], W(WP_UNIT_OPEN_CIN_ARCHON_1), false, true);
    bsi->UnitCreate(141, 0, s.OpeningArchons[1], W(WP_UNIT_OPEN_CIN_ARCHON_2), false, true);
    Walk(bsi, s.OpeningArchons[0], WP_OPEN_CIN_ARCHON_1_GO);
    Walk(bsi, s.OpeningArchons[1], WP_OPEN_CIN_ARCHON_2_GO);
    bsi->ObjectCreateObject(150, 0, s.OpeningSeal, W(WP_SEAL_SPAWN), 190.0f);
    // These four units are held only in this local array, so nothing outside this function can
    // reach them.
    unsigned int below[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    const unsigned int belowTypes[4] = {58, 62, 59, 58};
    const Waypoint belowSpawns[4] = {WP_INTRO_ILLITHID_1_SPAWN, WP_INTRO_ILLITHID_2_SPAWN, WP_INTRO_ILLITHID_3_SPAWN,
                                     WP_INTRO_ILLITHID_4_SPAWN};
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(belowTypes[i], PLAYER_BRAIN, below[i], W(belowSpawns[i]), false, true);
    // heroTypes[i] is created at heroPlaces[i] into OpeningHeroes[i]. The first four become the
    // named speakers below.
    const unsigned int heroTypes[5] = {182, 185, 247, 246, 141};
    const Waypoint heroPlaces[5] = {WP_OPEN_CIN_MARRYN, WP_OPEN_CIN_KAEL, WP_OPEN_CIN_BASTION, WP_OPEN_CIN_SEER,
                                    WP_OPEN_CIN_ARCHON_2};
    for (unsigned int i = 0; i < 5; ++i)
        bsi->UnitCreate(heroTypes[i], 0, s.OpeningHeroes[i], W(heroPlaces[i]), false, true);
    for (unsigned int hero : s.OpeningHeroes)
        bsi->UnitFaceWaypoint(hero, W(WP_OPEN_CIN_LOOK_AT), false, false);
    const unsigned int lady = s.OpeningHeroes[0], warrior = s.OpeningHeroes[1], knight = s.OpeningHeroes[2],
                       seer = s.OpeningHeroes[3];

    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(CP_OPEN_CIN_SHOT_1);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(3.0f);

    // The archons' fight.
    Line(bsi, 12, 1400, 500);
    // This line does not wait, so the waits and sounds that follow run while it plays.
    Line(bsi, 12, 1405, 0, NONE_ID, NONE_ID, false);
    bsi->WaitGameTime(1.5f);
    bsi->SoundPlaySound(1146, 1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(0.6f);
    bsi->UnitCreate(208, 1, s.OpeningPhantasms[0], W(WP_OPEN_CIN_PHANTASM_1), false, true);
    bsi->UnitCreate(208, 1, s.OpeningPhantasms[1], W(WP_OPEN_CIN_PHANTASM_2), false, true);
    Cut(bsi, CWP_OPEN_CIN_SHOT_2, 5.0f);
    bsi->WaitGameTime(1.5f);
    bsi->MusicPlayMusic(24, 2, 0.75f, 1.0f, false, 56.0f);
    bsi->MusicLockTheme();
    bsi->WaitGameTime(1.5f);
    bsi->UnitAttackUnit(s.OpeningPhantasms[0], s.OpeningArchons[0], false);
    bsi->UnitAttackUnit(s.OpeningPhantasms[1], s.OpeningArchons[1], false);
    SoundAt(bsi, 1146, WP_OPEN_CIN_PHANTASM_1, 0.6f);
    SoundAt(bsi, 1147, WP_OPEN_CIN_PHANTASM_1, 0.5f);
    bsi->WaitGameTime(3.0f);
    Cut(bsi, CWP_OPEN_CIN_SHOT_3, 3.0f);
    ArchonSoundPair(bsi);
    bsi->WaitGameTime(3.0f);

    // The war party.
    const Waypoint shamanPlaces[3] = {WP_OPEN_CIN_SHAMAN_1, WP_OPEN_CIN_SHAMAN_2, WP_OPEN_CIN_SHAMAN_3};
    const Waypoint shamanGo[3] = {WP_OPEN_CIN_SHAMAN_1_GO, WP_OPEN_CIN_SHAMAN_2_GO, WP_OPEN_CIN_SHAMAN_3_GO};
    const Waypoint shamanGo2[3] = {WP_OPEN_CIN_SHAMAN_1_GO_2, WP_OPEN_CIN_SHAMAN_2_GO_2, WP_OPEN_CIN_SHAMAN_3_GO_2};
    bsi->UnitCreate(234, PLAYER_HOSTILE, s.OpeningChief, W(WP_OPEN_CIN_WOAWEN), false, true);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitCreate(222, PLAYER_HOSTILE, s.OpeningShamans[i], W(shamanPlaces[i]), false, true);
    bsi->WaitGameTime(2.5f);
    Walk(bsi, s.OpeningChief, WP_OPEN_CIN_WOAWEN_GO);
    for (unsigned int i = 0; i < 3; ++i)
        Walk(bsi, s.OpeningShamans[i], shamanGo[i]);
    bsi->WaitGameTime(0.5f);
    bsi->CameraFollowPath(CP_OPEN_CIN_SHOT_4);
    bsi->WaitGameTime(1.0f);
    ArchonSoundPair(bsi);
    bsi->WaitGameTime(1.8f);
    SoundAt(bsi, 1146, WP_UNIT_OPEN_CIN_ARCHON_2, 1.0f);
    // A cut with 0 seconds to shot 5, then a 5-second move to SHOT_5B, a name given as a literal.
    Cut(bsi, CWP_OPEN_CIN_SHOT_5, 0.0f);
    Cut(bsi, L_String("CWP_OPEN_CIN_SHOT_5B"), 5.0f);
    Walk(bsi, s.OpeningChief, WP_OPEN_CIN_WOAWEN_GO_2);
    for (unsigned int i = 0; i < 3; ++i)
        Walk(bsi, s.OpeningShamans[i], shamanGo2[i]);
    Line(bsi, 51, 1400, 0);
    bsi->SoundPlaySound(545, 1.0f, 1.0f, -1.0f, false);
    SoundAt(bsi, 1146, WP_UNIT_OPEN_CIN_ARCHON_2, 1.0f);
    bsi->UnitFaceWaypoint(s.OpeningChief, W(WP_SEAL_SPAWN), true, false);
    bsi->WaitGameTime(0.5f);
    bsi->UnitPlayAnimationOnce(s.OpeningChief, 85, NONE_ID);
    // The chief's position is sampled once for spell effect 499, which is killed after the storm.
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    bsi->UnitGetPosition(s.OpeningChief, layer, position);
    unsigned int spellEffect = NONE_ID;
    bsi->EffectPlayPosition(499, layer, position, spellEffect);
    bsi->SoundPlaySound(1256, -1.0f, 0.0f, -1.0f, false);
    SoundAt(bsi, 64, WP_OPEN_CIN_WOAWEN_GO, -1.0f);
    bsi->SoundPlaySound(2190, 0.4f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);
    bsi->SoundPlaySound(2526, -1.0f, 0.0f, -1.0f, false);
    bsi->WeatherSetWindSpeed(L_TERRAIN_LAYER_ABOVE_GROUND, 100.0f);
    bsi->WeatherSetWindDirection(L_TERRAIN_LAYER_ABOVE_GROUND, 2.0f, -0.2f);
    bsi->MusicPlayMusic(18, 1, 1.0f, 2.0f, false, 105.0f);
    bsi->WaitGameTime(1.0f);
    // Each effect pairs with the waypoint at the same index. The handles go into OpeningEffects
    // and are killed below ground.
    const unsigned int stormEffects[6] = {172, 216, 218, 172, 216, 218};
    const Waypoint stormPlaces[6] = {WP_OPEN_CIN_EFFECT_1, WP_OPEN_CIN_EFFECT_2, WP_OPEN_CIN_EFFECT_3,
                                     WP_OPEN_CIN_EFFECT_4, WP_OPEN_CIN_EFFECT_5, WP_OPEN_CIN_EFFECT_6};
    for (unsigned int i = 0; i < 6; ++i)
        bsi->EffectPlayWayPoint(stormEffects[i], W(stormPlaces[i]), EffectAngle(-90.0f), s.OpeningEffects[i]);
    SoundAt(bsi, 1146, WP_UNIT_OPEN_CIN_ARCHON_2, 1.0f);
    // Trees animate one at a time 0.15 s apart, so ten trees take 1.5 s. Animation 19 plays on
    // them later below ground.
    for (unsigned int tree : s.Trees) {
        bsi->ObjectPlayAnimation(tree, 1, NONE_ID, false);
        bsi->WaitGameTime(0.15f);
    }
    bsi->WaitGameTime(3.0f);
    bsi->EffectKillEffect(spellEffect);
    bsi->SoundPlaySound(1223, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2181, -1.0f, 0.0f, -1.0f, false);
    bsi->ObjectPlayAnimation(s.OpeningSeal, 19, NONE_ID, false);
    Cut(bsi, CWP_OPEN_CIN_SHOT_6, 3.0f);
    bsi->WaitGameTime(1.5f);
    bsi->UnitFaceWaypoint(s.OpeningChief, W(WP_WOAWEN_FACE_DOME), true, false);
    bsi->UnitFaceWaypoint(s.OpeningShamans[0], W(WP_WOAWEN_FACE_DOME), true, false);
    bsi->UnitFaceWaypoint(s.OpeningShamans[1], W(WP_WOAWEN_FACE_DOME), true, false);
    bsi->WaitGameTime(1.0f);
    bsi->ObjectPlayAnimation(s.DomeObject, 24, NONE_ID, false);
    bsi->UnitPlayAnimationOnce(s.OpeningShamans[0], 85, NONE_ID);
    bsi->WaitGameTime(0.3f);
    bsi->UnitPlayAnimationOnce(s.OpeningShamans[1], 85, NONE_ID);
    bsi->SoundPlaySound(2525, -1.0f, 0.0f, -1.0f, false);
    SoundAt(bsi, 131, WP_SEAL_TARGET, 0.8f);
    bsi->SoundStopSound(sound[0], 7.5f);
    bsi->SoundStopSound(sound[1], 2.0f);
    bsi->SoundStopSound(sound[2], 2.0f);
    sound[3] = bsi->SoundPlaySound(1210, 0.6f, 2.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);

    // Below ground and back.
    const Waypoint belowTargets[4] = {WP_INTRO_ILLITHID_1_TARGET, WP_INTRO_ILLITHID_2_TARGET,
                                      WP_INTRO_ILLITHID_3_TARGET, WP_INTRO_ILLITHID_4_TARGET};
    for (unsigned int i = 0; i < 4; ++i)
        Walk(bsi, below[i], belowTargets[i]);
    // The layer switches below ground before the camera cut; it returns above ground before the
    // talk.
    bsi->SetTerrainLayerToBelowGround();
    Cut(bsi, L_String("CWP_END_CIN_SHOT_7"), 0.0f);
    bsi->ObjectDeleteObject(s.OpeningSeal);
    unsigned int glassEffect = NONE_ID;
    bsi->EffectPlayWayPoint(372, W(WP_GLASS), EffectAngle(0.0f), glassEffect);
    bsi->WaitGameTime(1.5f);
    for (unsigned int effect : s.OpeningEffects)
        bsi->EffectKillEffect(effect);
    for (unsigned int tree : s.Trees)
        bsi->ObjectPlayAnimation(tree, 19, NONE_ID, false);
    SoundAt(bsi, 2524, WP_GLASS, 0.8f);
    SoundAt(bsi, 114, WP_GLASS, 0.4f);
    bsi->MusicStopMusic(3.0f);
    bsi->WeatherSetWindSpeed(L_TERRAIN_LAYER_ABOVE_GROUND, 0.0f);
    bsi->WaitGameTime(3.0f);
    // Sets the playlist that follows the scene and starts it before the sounds are restored.
    bsi->MusicSetMusicPlayList(false, 18, 3, 23, 4, 13, 10, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicStartMusic();
    bsi->WaitGameTime(3.0f);
    bsi->SoundStopSound(sound[3], 2.0f);
    bsi->WaitGameTime(1.0f);
    sound[0] = bsi->SoundPlaySound(1214, 0.3f, 1.0f, -1.0f, false);
    sound[1] = bsi->SoundPlaySound(1233, 0.7f, 1.0f, -1.0f, false);
    sound[2] = bsi->SoundPlaySound(1240, 0.3f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    bsi->SetTerrainLayerToAboveGround();

    // The talk.
    Cut(bsi, CWP_OPEN_CIN_SHOT_8, 0.0f);
    Line(bsi, 12, 1415, 500);
    Line(bsi, 11, 1400, 250, seer, 2);
    Line(bsi, 19, 1400, 550, warrior, 3);
    Cut(bsi, CWP_OPEN_CIN_SHOT_9, 0.0f);
    Line(bsi, 20, 1402, 250, lady, 4);
    Line(bsi, 19, 1402, 850, warrior, 2);
    Line(bsi, 14, 1400, 1000, knight, 4);
    Cut(bsi, CWP_OPEN_CIN_SHOT_10, 0.0f);
    Line(bsi, 19, 1404, 500, warrior, 4);
    Line(bsi, 11, 1402, 300, seer, 2);
    Cut(bsi, CWP_OPEN_CIN_SHOT_8, 0.0f);
    Line(bsi, 11, 1404, 0, seer, 2);

    // End.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(sound[i], 1.0f);
    bsi->MusicSetThemeVolume(1, 0.8f);
    bsi->CameraSetFarClipPlane(farClip);
    bsi->CinematicEnd(1.0f, true);
    // The opening units are swapped for the guard camp before units are shown again.
    PostOpeningReset(bsi);
    bsi->UnitHideAll(false, 2, false);
    // Six units of player 0 appear at WP_UNIT_1. Their IDs are not kept.
    for (unsigned int type : {143u, 144u, 141u, 148u, 149u, 147u}) {
        unsigned int unit = NONE_ID;
        bsi->UnitCreate(type, 0, unit, W(WP_UNIT_1), false, true);
    }
}
