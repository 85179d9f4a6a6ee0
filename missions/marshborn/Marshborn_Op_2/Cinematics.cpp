// Marshborn_Op_2: the invasion cinematic (the first wave marches on the
// player's base) and the ending (the bridge falls). Their callers fade out
// before and in after.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Passes `wait` as DialoguePlayLine's third argument and delayMs as its fourth. Speaker, animation
// and n default to NONE_ID, and wait defaults to true.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs,
          unsigned int speaker = NONE_ID, unsigned int animation = NONE_ID, unsigned int n = NONE_ID,
          bool wait = true)
{
    bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, n, true, NONE_ID, true);
}

// Orders each invader to the run-to point one at a time, with `pause` game seconds after each
// order. For example, ten units at 0.2 give a 2 s spread.
void WaveRunsAt(BattleScriptInterface* bsi, float pause)
{
    for (unsigned int unit : S.InvaderWave) {
        bsi->UnitMoveWaypoint(unit, WP_DUSKBORN_UNITS_RUN_TO, true, false, false, true);
        bsi->WaitGameTime(pause);
    }
}

} // namespace

// The three ambient sound handles are kept in S.AmbientSounds so that they can be stopped once the
// cinematic ends. The music theme is locked and the AI manager is turned off while the wave is
// staged.
void PlayInvasionCinematic(BattleScriptInterface* bsi)
{
    bsi->CameraEnable();
    S.AmbientSounds[0] = bsi->SoundPlaySound(1213, 0.4f, 10.0f, -1.0f, false);
    S.AmbientSounds[1] = bsi->SoundPlaySound(1208, 0.4f, 1.0f, -1.0f, false);
    S.AmbientSounds[2] = bsi->SoundPlaySound(153, 0.2f, 1.0f, -1.0f, false);
    bsi->MusicPlayMusic(6, 2, 0.9f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->EnableAIManager(false);

    SendInvaderWave(bsi);
    WaveRunsAt(bsi, 0.2f);
    // The wave is ordered to run twice, with the victory celebration in between; the second pass
    // is slightly faster, at 0.15 s per unit.
    bsi->UnitCelebrateVictoryAll(0);
    WaveRunsAt(bsi, 0.15f);

    bsi->CameraMoveToCamWaypoint(Name("CWP_INVADING_DUSKBORN"), 0.0f, true, true);
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(2.0f);
    bsi->CameraFollowPath(Name("CP_INVADING_ARMY"));

    // A line plays only if the champion lives. Champion types 231 to 234 each pick their own actor
    // and line, and any other type stays silent.
    if (bsi->UnitIsUnitAlive(S.Champion)) {
        switch (S.ChampionType) {
        case 231: Line(bsi, 34, 2035, 0); break;
        case 232: Line(bsi, 1, 2030, 0); break;
        case 233: Line(bsi, 44, 2025, 0); break;
        case 234: Line(bsi, 51, 2065, 0); break;
        default: break;
        }
    }
    bsi->WaitGameTime(13.0f);

    bsi->MusicSetMusicPlayList(false, 6, 3, 0, 14, 5, 4, 13, NONE_ID, NONE_ID, NONE_ID);
    bsi->CinematicEnd(2.0f, true);
    // Once the cinematic ends, the wave heads for the player's base; its last flag is false,
    // unlike the moves in WaveRunsAt.
    for (unsigned int unit : S.InvaderWave)
        bsi->UnitMoveWaypoint(unit, WP_EVENT_15_PLAYER_BASE, true, false, false, false);
    // The first sound fades over 30 s and the other two over 1.5 s.
    bsi->SoundStopSound(S.AmbientSounds[0], 30.0f);
    bsi->SoundStopSound(S.AmbientSounds[1], 1.5f);
    bsi->SoundStopSound(S.AmbientSounds[2], 1.5f);
}

// Collapses the bridge, then fades to black for 2 s. During the black it places the corpses and
// the four characters, and it fades back in before the talk.
void PlayEndingCinematic(BattleScriptInterface* bsi)
{
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->MusicUnlockTheme();
    S.AmbientSounds[0] = bsi->SoundPlaySound(1219, 0.5f, 1.0f, -1.0f, false);
    S.AmbientSounds[1] = bsi->SoundPlaySound(1208, 0.4f, 1.0f, -1.0f, false);
    S.AmbientSounds[2] = bsi->SoundPlaySound(92, 0.3f, 2.0f, -1.0f, false);
    bsi->CameraMoveToCamWaypoint(Name("CWP_BRIDGE_COLLAPSE"), 0.0f, true, true);
    bsi->CinematicBegin(3.0f, true);
    // Animation 24 is played on the bridge object kept in S.Bridge.
    bsi->ObjectPlayAnimation(S.Bridge, 24, NONE_ID, false);
    bsi->WaitGameTime(4.0f);
    bsi->FadeScreen(L_COLOR_BLACK, 2.0f);
    bsi->WaitGameTime(2.0f);

    // The fallen, and four characters; none of them is kept.
    struct Corpse {
        unsigned int type;
        unsigned int waypoint;
        float angle;
    };
    // Each corpse is created as a player 3 object at its waypoint, turned to its angle. The
    // returned handle is dropped at the end of the loop.
    const Corpse corpses[4] = {
        {1171, WP_ALLIANCE_CORPSE, 147.19917f},
        {1170, WP_DUSKBORN_CORPSE, 0.0f},
        {1175, END_CINE_DUSKBORN_CORPSE_1, 7.0f},
        {1175, END_CINE_DUSKBORN_CORPSE_2, 36.0f},
    };
    for (const Corpse& c : corpses) {
        unsigned int object = NONE_ID;
        bsi->ObjectCreateObject(c.type, 3, object, c.waypoint, c.angle);
    }
    // The four character handles are local. They are used only within this cinematic and are not
    // stored in S.
    unsigned int A = NONE_ID, B = NONE_ID, C = NONE_ID, D = NONE_ID;
    bsi->UnitCreate(259, 0, A, END_CINE_WOWEN_SPAWN, false, true);
    bsi->UnitCreate(249, 0, B, END_CINE_REDFANG_SPAWN, false, true);
    bsi->UnitCreate(186, 0, C, END_CINE_BLACKCLAW_SPAWN, false, true);
    bsi->UnitCreate(183, 0, D, END_CINE_SILVERBLADE_SPAWN, false, true);

    bsi->CameraMoveToCamWaypoint(Name("CWP_END_CINE_01"), 0.0f, true, true);
    bsi->UnitFaceWaypoint(A, END_CINE_FACE_CORPSE_A, true, false);
    bsi->UnitFaceWaypoint(B, END_CINE_FACE_CORPSE_U, true, false);
    bsi->UnitFaceWaypoint(C, END_CINE_BLACKCLAW_WALK_01, true, false);
    bsi->UnitFaceWaypoint(D, END_CINE_SILVERBLADE_WALK_1, true, true);
    bsi->UnitPlayAnimationLooped(B, 4, NONE_ID);
    bsi->FadeScreen(L_COLOR_CLEAR, 2.0f);
    // After the fade back in, these three waits hold the scene for 5 s in total.
    bsi->WaitGameTime(2.0f);
    bsi->WaitGameTime(1.0f);
    bsi->WaitGameTime(2.0f);

    bsi->CameraFollowPath(Name("CP_END_CINE_BEGIN"));
    bsi->UnitMoveWaypoint(C, END_CINE_BLACKCLAW_WALK_01, false, true, false, true);
    Line(bsi, 34, 2040, 0);
    Line(bsi, 34, 2045, 0);
    bsi->UnitFaceWaypoint(C, END_CINE_FACE_CORPSE_A, true, false);
    bsi->WaitGameTime(0.3f);
    // Actor 51's line is given speaker A, animation 76 and n 0. Later calls give other n values
    // for the same animation.
    Line(bsi, 51, 2070, 0, A, 76, 0);
    bsi->WaitGameTime(2.0f);
    bsi->UnitPlayAnimationLooped(A, 4, NONE_ID);
    Line(bsi, 51, 2075, 500);
    Line(bsi, 51, 2080, 400);
    Line(bsi, 44, 2030, 0);

    bsi->CameraFollowPath(Name("CP_END_CINE_02"));
    bsi->UnitMoveWaypoint(D, END_CINE_SILVERBLADE_WALK_1, false, true, false, true);
    bsi->UnitFaceWaypoint(D, END_CINE_WOWEN_SPAWN, true, false);
    Line(bsi, 44, 2035, 1000);
    Line(bsi, 51, 2085, 500);

    bsi->UnitSetNormal(B);
    bsi->UnitMoveWaypoint(B, END_CINE_REDFANG_WALK_1, false, false, false, true);
    Line(bsi, 1, 2035, 200);
    bsi->UnitFaceWaypoint(B, END_CINE_WOWEN_SPAWN, true, false);
    Line(bsi, 1, 2040, 550);
    Line(bsi, 51, 2090, 0);
    Line(bsi, 1, 2045, 0, B, 76, 1);

    bsi->UnitSetNormal(A);
    bsi->UnitMoveWaypoint(A, END_CINE_WOWEN_WALK_1, false, false, false, true);
    bsi->UnitFaceWaypoint(C, END_CINE_WOWEN_WALK_1, true, true);
    Line(bsi, 51, 2095, 500);
    Line(bsi, 34, 2050, 200, C, 76, 3);
    Line(bsi, 34, 2055, 300, C);

    bsi->CameraFollowPath(Name("CP_END_CINE_03"));
    Line(bsi, 51, 2100, 650, A, 76, 1);
    Line(bsi, 34, 2060, 400, C, 76, 1);
    Line(bsi, 51, 2105, 250, A, 76, 1);
    // This line passes wait as false, the only Line call in either cinematic that does; the
    // walk-off orders follow it directly.
    Line(bsi, 51, 2110, 0, A, NONE_ID, NONE_ID, false);

    bsi->CameraFollowPath(Name("CP_END_CINE_04"));
    bsi->UnitMoveWaypoint(A, END_CINE_ALL_WALK, false, false, false, true);
    bsi->WaitGameTime(1.5f);
    bsi->UnitMoveWaypoint(B, END_CINE_ALL_WALK, false, false, false, true);
    bsi->UnitMoveWaypoint(C, END_CINE_ALL_WALK, false, false, false, true);
    bsi->UnitMoveWaypoint(D, END_CINE_ALL_WALK, false, false, false, true);
    bsi->WaitGameTime(4.0f);

    // Stops every handle kept in S.AmbientSounds, including the three set at the start of this
    // cinematic, fading each over 3 s.
    for (unsigned int sound : S.AmbientSounds)
        bsi->SoundStopSound(sound, 3.0f);
    bsi->CinematicEnd(3.0f, true);
}
