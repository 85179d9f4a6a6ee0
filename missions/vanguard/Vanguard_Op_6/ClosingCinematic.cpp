// Vanguard_Op_6: the closing cinematic: the field is cleared, the heroes and
// their army stand before the fallen compound and the heroes speak.
#include "Cinematics.h"
#include "L_Color.h"
#include "L_Vector.h"

using namespace cinematic;

namespace {

// A real wait for what is left of a line of `played` ms after `elapsed` ms.
void RemainderAfter(BattleScriptInterface* bsi, unsigned int played, unsigned int elapsed)
{
    // Both values are milliseconds. The subtraction runs only when played is larger, so a line
    // shorter than the time already waited adds no wait instead of wrapping around. For example,
    // played 4200 and elapsed 1500 give a RealWait of 2.7 s.
    if (played > elapsed)
        RealWait(bsi, static_cast<float>(played - elapsed) / 1000.0f);
}

} // namespace

// The closing sequence runs as one straight list of calls: the order of the calls is the order of
// the shots. Wait and RealWait calls set the spacing between them. LaunchClosingCinematic fades
// out before calling it, and Win ends the battle right after it.
void PlayClosingCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;

    // Clearing the field.
    PrepareSound(bsi);
    bsi->SetTerrainLayerToAboveGround();
    bsi->MusicPlayMusic(4, 2, 0.8f, 3.0f, false, 58.0f);
    bsi->MusicLockTheme();
    bsi->CameraEnable();
    bsi->UnitEnableGlobalUnitDamage(true);
    // The three players are emptied one by one before DeleteAllUnits. Every unit seen from here on
    // is created by this function.
    bsi->DeleteAllUnitsForPlayer(1);
    bsi->DeleteAllUnitsForPlayer(2);
    bsi->DeleteAllUnitsForPlayer(5);
    bsi->DeleteAllUnits();

    const unsigned int kaelSpawn = LookupWaypoint(bsi, "WP_END_CIN_KAEL_SPAWN");
    unsigned int hero182 = NONE_ID, hero247 = NONE_ID, hero185 = NONE_ID, hero246 = NONE_ID;
    bsi->UnitCreate(182, 0, hero182, WP(WP_INTRO_CINE_BASTION), false, true);
    bsi->UnitCreate(247, 0, hero247, WP(WP_INTRO_CINE_MARRYN), false, true);
    bsi->UnitCreate(185, 0, hero185, kaelSpawn, false, true);
    bsi->UnitCreate(246, 0, hero246, WP(WP_INTRO_CINE_SEER), false, true);
    bsi->UnitFaceWaypoint(hero182, WP(WP_COMPOUND_CINE_DREADKNIGHT_SQUAD_1_DEST), false, false);
    bsi->UnitFaceWaypoint(hero247, WP(WP_ENDING_FACING), false, false);
    bsi->UnitFaceUnit(hero185, hero246, false, true);
    bsi->UnitFaceUnit(hero246, hero182, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CAM_FIXED_ENDING_DUSKBORN_COMPOUND"), 0.0f, true, true);
    bsi->WeatherSetHumidity(100, L_TERRAIN_LAYER_ABOVE_GROUND);
    bsi->WeatherSetWindDirection(L_TERRAIN_LAYER_ABOVE_GROUND, 70.0f, 120.0f);
    bsi->WeatherSetWindSpeed(L_TERRAIN_LAYER_ABOVE_GROUND, 50);
    // The victory object is the one OnFortressEvent created where the fortress stood.
    bsi->ObjectPlayAnimation(s.VictoryObject, 24, NONE_ID, false);

    // Shot 1, the compound.
    bsi->CinematicBegin(1.0f, true);
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(200.0f);
    Wait(bsi, 9.0f);
    bsi->MusicSetVolume(0.65f, 2.0f);
    bsi->MusicSetMusicPlayList(false, 4, 27, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    Wait(bsi, 1.5f);

    // The heroes' scene, set up behind the black screen.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetSunLight(130, 90, 60, layer);
    bsi->SetAmbientLight(110, 90, 95, layer);
    bsi->SetFillLight(60, 60, 60, layer);
    // Every slot starts as NONE_ID, so any slot CreateSoldiers leaves untouched reads as no unit.
    unsigned int soldiers[18];
    for (unsigned int& soldier : soldiers)
        soldier = NONE_ID;
    CreateSoldiers(bsi, "WP_END_CINE_SPAWN_", "WP_END_CINE_SPAWN_FACING", soldiers);
    // These handles go into the same AmbientSound slots that OnDemonEvent uses, replacing its
    // handles. The End section stops these four.
    s.AmbientSound1 = bsi->SoundPlaySound(1211, 0.3f, 2.0f, -1.0f, false);
    s.AmbientSound2 = bsi->SoundPlaySound(1215, 0.4f, 2.0f, -1.0f, false);
    s.AmbientSound3 = bsi->SoundPlaySound(1219, 0.3f, 2.0f, -1.0f, false);
    s.AmbientSound4 = bsi->SoundPlaySound(91, 0.4f, 2.0f, -1.0f, false);
    Wait(bsi, 1.5f);

    // Shot 2, the army.
    bsi->CameraFollowPath(Name("CP_END_PATH_SHOT"));
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    Wait(bsi, 1.1f);
    // PlayLine's return is treated as the line's length in ms, and shot 2 lasts at least 8 s. A
    // 5000 ms line adds a 3 s Wait; a line of 8000 ms or more adds none.
    const unsigned int line1505 = PlayLine(bsi, 20, 1505, true, 0, NONE_ID, NONE_ID, NONE_ID);
    if (line1505 < 8000)
        Wait(bsi, static_cast<float>(8000u - line1505) / 1000.0f);

    // Shot 3, the heroes.
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_AMATHOR_CLOSE_UP"), 0.0f, true, true);
    // The line starts, 1.5 s pass, and then the 6 s camera move begins while the line is still
    // playing. RemainderAfter then waits out whatever is left of line1420.
    const unsigned int line1420 = PlayLine(bsi, 11, 1420, false, 0, hero246, 76, 3);
    RealWait(bsi, 1.5f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAIR_CLOSE_UP"), 6.0f, true, true);
    RemainderAfter(bsi, line1420, 1500);
    RealWait(bsi, 0.3f);
    PlayLine(bsi, 20, 1510, true, 0, hero182, 76, 7);
    Wait(bsi, 0.3f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAN_TO_KAEL"), 1.0f, true, true);
    const unsigned int line1415 = PlayLine(bsi, 19, 1415, false, 0, NONE_ID, NONE_ID, NONE_ID);
    RealWait(bsi, 1.0f);
    bsi->UnitFaceUnit(hero246, hero185, true, true);
    RemainderAfter(bsi, line1415, 1000);
    Wait(bsi, 0.3f);
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAN_TO_AMATHOR"), 2.5f, true, true);
    const unsigned int line1425 = PlayLine(bsi, 11, 1425, false, 0, hero246, 76, 1);
    RealWait(bsi, 2.4f);
    if (line1425 > 2400) {
        bsi->UnitPlayAnimationOnce(hero246, 76, 5);
        RealWait(bsi, static_cast<float>(line1425 - 2400u) / 1000.0f);
    }
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAN_TO_KAEL"), 0.5f, true, true);
    Wait(bsi, 0.4f);
    PlayLine(bsi, 19, 1420, true, 0, hero185, 30, 1);
    // Hero 247 starts walking toward the compound waypoint while the next shot begins.
    bsi->UnitMoveWaypoint(hero247, WP(WP_DUSKBORN_COMPOUND_CINEMATIC_2), true, false, false, true);

    // Shot 4, the pan out.
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAN_OUT"), 0.0f, true, true);
    Wait(bsi, 0.5f);
    PlayLine(bsi, 14, 1410, true, 250, NONE_ID, NONE_ID, NONE_ID);
    bsi->CameraMoveToCamWaypoint(Name("CWP_END_PAN_OUT_2"), 4.0f, true, true);
    PlayLine(bsi, 19, 1425, true, 0, hero185, 76, 5);
    Wait(bsi, 1.0f);

    // End.
    for (unsigned int sound : {s.AmbientSound1, s.AmbientSound2, s.AmbientSound3, s.AmbientSound4})
        bsi->SoundStopSound(sound, 1.0f);
    // The four ambient sounds fade over 1 s before the cinematic ends.
    bsi->CinematicEnd(1.0f, true);
    bsi->CameraSetFarClipPlane(farClip);
    // Units of players 0 to 4 are left hidden. Win calls EndBattle right after this function
    // returns.
    for (unsigned int player = 0; player <= 4; ++player)
        bsi->UnitHideAll(true, player, false);
}
