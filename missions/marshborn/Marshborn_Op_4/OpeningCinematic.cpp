// Marshborn_Op_4: the opening cinematic: the heroes at the empty glade, a
// skirmish of the two enemy factions behind them, and a drake that dies.
#include <initializer_list>

#include "CinematicSteps.h"

void PlayOpeningCinematic(BattleScriptInterface* bsi)
{
    // e aliases S.OpeningUnits, so the four heroes made here stay in mission state until they are
    // deleted at the end.
    unsigned int* const e = S.OpeningUnits;
    // 1: the heroes and a scene drake.
    bsi->UnitCreate(183, 5, e[0], WP_OPENING_CINE_SILVERBLADE_SPAWN, false, true);
    bsi->UnitCreate(249, 5, e[1], WP_OPENING_CINE_REDFANG_SPAWN, false, true);
    bsi->UnitCreate(259, 5, e[2], WP_OPENING_CINE_WOWEN_SPAWN, false, true);
    bsi->UnitCreate(186, 5, e[3], WP_OPENING_CINE_BLACKCLAW_SPAWN, false, true);
    // S.HeroUnit is made here for player 5 and deleted after the cinematic; BattleStart makes it
    // again for player 0.
    bsi->UnitCreate(4, 5, S.HeroUnit, WP_OPENING_CINE_DARROC_SPAWN, false, true);
    // The drake starts as NONE_ID and gets its ID from UnitCreate; it is killed in step 11.
    unsigned int drake = NONE_ID;
    bsi->UnitCreate(84, 5, drake, WP_CINE_FELL_DRAKE_SPAWN, false, true);
    bsi->UnitFaceWaypoint(e[0], WP_OPENING_CINE_SILVERBLADE_TARGET, false, false);
    bsi->UnitFaceWaypoint(e[1], WP_OPENING_CINE_REDFANG_TARGET, false, false);
    bsi->UnitFaceWaypoint(e[2], WP_OPENING_CINE_WOWEN_TARGET, false, false);
    bsi->UnitFaceWaypoint(e[3], WP_OPENING_CINE_BLACKCLAW_TARGET, false, false);
    bsi->UnitFaceWaypoint(S.HeroUnit, WP_OPENING_CINE_DARROC_TARGET, false, false);
    bsi->UnitFaceWaypoint(drake, WP_CINE_FELL_DRAKE_FACE, true, false);

    // 2: the skirmish.
    unsigned int umbra[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    unsigned int order[4] = {NONE_ID, NONE_ID, NONE_ID, NONE_ID};
    const unsigned int umbraTypes[4] = {202, 203, 204, 203};
    const unsigned int orderTypes[4] = {143, 147, 150, 145};
    const unsigned int umbraWps[4] = {WP_UMBRA_01, WP_UMBRA_02, WP_UMBRA_03, WP_UMBRA_04};
    const unsigned int orderWps[4] = {WP_ORDER_01, WP_ORDER_02, WP_ORDER_03, WP_ORDER_04};
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(umbraTypes[i], 1, umbra[i], umbraWps[i], false, true);
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(orderTypes[i], 2, order[i], orderWps[i], false, true);

    // 3-5: sound and music.
    PrepareSound(bsi);
    // Ambient slots 0 to 5 and 7 are filled here; slot 6 is filled at the end, after the playlist
    // change.
    S.AmbientSounds[0] = SoundAt(bsi, 359, BLOOD_QUEEN_TOMB_AMBIENT, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[1] = SoundAt(bsi, 2002, WORLD_TREE_AMBIENT_SOUND, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[2] = SoundAt(bsi, 2003, WORLD_TREE_AMBIENT_SOUND, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[3] = SoundAt(bsi, 2016, WORLD_TREE_AMBIENT_SOUND, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[4] = SoundAt(bsi, 2016, WORLD_TREE_ROOT_AMBIENT, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[5] = SoundAt(bsi, 2002, WORLD_TREE_ROOT_AMBIENT, -1.0f, 0.0f, -1.0f);
    S.AmbientSounds[7] = SoundAt(bsi, 2002, WP_MID_CINE_DRAKE_GATHER, -1.0f, 0.0f, -1.0f);
    // These four sounds are all stopped together in steps 19 to 22.
    S.CinematicSounds[0] = Sound(bsi, 1224, 0.6f, 1.0f, -1.0f);
    S.CinematicSounds[1] = Sound(bsi, 1239, 0.6f, 1.0f, -1.0f);
    S.CinematicSounds[2] = Sound(bsi, 1225, 0.3f, 1.0f, -1.0f);
    S.CinematicSounds[3] = Sound(bsi, 214, 0.4f, 1.0f, -1.0f);
    bsi->MusicPlayMusic(13, 1, 1.0f, 0.0f, false, 0.0f);
    // Each unit walks to the waypoint it was turned to face above.
    bsi->UnitMoveWaypoint(e[0], WP_OPENING_CINE_SILVERBLADE_TARGET, false, false, false, true);
    bsi->UnitMoveWaypoint(e[1], WP_OPENING_CINE_REDFANG_TARGET, false, false, false, true);
    bsi->UnitMoveWaypoint(e[2], WP_OPENING_CINE_WOWEN_TARGET, false, false, false, true);
    bsi->UnitMoveWaypoint(e[3], WP_OPENING_CINE_BLACKCLAW_TARGET, false, false, false, true);
    bsi->UnitMoveWaypoint(S.HeroUnit, WP_OPENING_CINE_DARROC_TARGET, false, false, false, true);

    // 6-7: the empty glade.
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    Cam(bsi, "CWP_OPENING_CINE_01", 0.0f);
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 0.5f);
    // The shot lasts both halves of line 2045 (the first voice's, then the
    // second's), asked for in that order.
    const float firstHalf = Len(bsi, 57, 2045);
    const float glade = firstHalf + Len(bsi, 44, 2045);
    Cam(bsi, "CWP_INTRO_EMPTY_GLADE", glade);
    Line(bsi, 44, 2055);
    Wait(bsi, 1.0f);
    Line(bsi, 57, 2045);
    Wait(bsi, 0.5f);

    // 8.
    bsi->CameraFollowPath(Name("CP_OPENING_01"));
    Line(bsi, 44, 2060, false, 0, e[0], 3);
    const float half2060 = Len(bsi, 44, 2060) / 2.0f;
    WaitSystem(bsi, half2060);
    bsi->UnitPlayAnimationOnce(e[0], 76, 3);
    WaitSystem(bsi, half2060);

    // 9.
    Cam(bsi, "CWP_INTRO_DARROC_PAN", Len(bsi, 57, 2050));
    Line(bsi, 57, 2050, false, 0, S.HeroUnit, 2);
    WaitSystem(bsi, 3.4f);
    bsi->UnitPlayAnimationOnce(S.HeroUnit, 76, 6);
    // The two waits add up to the line's length with the gesture 3.4 s in; for a 5.0 s line the
    // second wait is 1.6 s.
    WaitSystem(bsi, Len(bsi, 57, 2050) - 3.4f);

    // 10.
    Wait(bsi, 1.0f);
    Sound(bsi, 1331, 1.0f, 0.0f, 1.0f);
    Wait(bsi, 1.4f);
    bsi->UnitPlayAnimationOnce(S.HeroUnit, 76, 0);
    Line(bsi, 57, 2065);

    // 11: the drake dies.
    Cam(bsi, "CWP_OPENING_CINE_02", 0.0f);
    Wait(bsi, 2.0f);
    // Global unit damage is enabled only around UnitKill and switched off again right after.
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->UnitKill(drake);
    Sound(bsi, 1320, 0.8f, 0.0f, -1.0f);
    bsi->UnitEnableGlobalUnitDamage(false);
    Wait(bsi, 2.8f);
    bsi->CameraJitterFull(1.25f, 0.5f, 0.0f);

    // 12-13: the chameleon.
    Line(bsi, 51, 2185);
    unsigned int creature = NONE_ID;
    bsi->UnitCreate(220, 5, creature, WP_CHAMELEON_SPAWN, false, true);
    bsi->UnitFaceWaypoint(creature, WP_CHAMELEON_TARGET, false, false);
    Wait(bsi, 0.2f);
    Line(bsi, 35, 2010, false, 200);
    bsi->UnitMoveWaypoint(creature, WP_CHAMELEON_TARGET, true, false, false, true);
    // All five heroes turn toward the spot the chameleon runs to.
    for (unsigned int unit : {S.HeroUnit, e[1], e[3], e[2], e[0]})
        bsi->UnitFaceWaypoint(unit, WP_CHAMELEON_TARGET, true, false);
    WaitSystem(bsi, 1.25f);

    // 14.
    Cam(bsi, "CWP_OPENING_CINE_03", 0.0f);
    WaitSystem(bsi, Len(bsi, 35, 2010) - 1.25f);
    Line(bsi, 35, 2015, true, 350);
    Line(bsi, 51, 2190, true, 400, e[2], 5);
    Line(bsi, 57, 2070, true, 200, S.HeroUnit, 2);

    // 15: the skirmish starts.
    bsi->SoundSetSoundEffectSystemVolume(0.4f * S.SoundLevels[1]);
    // Each unit of a pair attacks the other, so each side's unit i fights the other side's unit i.
    for (unsigned int i = 0; i < 4; ++i) {
        bsi->UnitAttackUnit(umbra[i], order[i], false);
        bsi->UnitAttackUnit(order[i], umbra[i], false);
    }

    // 16.
    Cam(bsi, "CWP_OPENING_CINE_04", 0.0f);
    Line(bsi, 57, 2075);
    bsi->UnitFaceUnit(S.HeroUnit, e[2], true, true);
    bsi->UnitFaceUnit(e[2], S.HeroUnit, true, true);
    bsi->UnitFaceUnit(e[3], S.HeroUnit, true, true);
    bsi->UnitFaceUnit(e[1], S.HeroUnit, true, true);
    bsi->UnitFaceUnit(e[0], S.HeroUnit, true, true);
    Line(bsi, 57, 2080, true, 500);
    bsi->UnitFaceUnit(S.HeroUnit, e[1], true, true);

    // 17.
    Cam(bsi, "CWP_INTRO_REDFANG_CUT_SHOT", 0.0f);
    Line(bsi, 1, 2075, true, 350, e[1], 11);
    bsi->SoundSetSoundEffectSystemVolume(S.SoundLevels[1]);

    // 18.
    Cam(bsi, "CWP_INTRO_BLACKCLAW_PAN", 2.0f);
    bsi->UnitPlayAnimationOnce(e[3], 76, 3);
    Line(bsi, 34, 2075, false);
    const float half2075 = Len(bsi, 34, 2075) / 2.0f;
    WaitSystem(bsi, half2075);
    bsi->UnitPlayAnimationOnce(e[3], 76, 3);
    WaitSystem(bsi, half2075);

    // 19-22.
    for (unsigned int sound : S.CinematicSounds)
        bsi->SoundStopSound(sound, 1.5f);
    bsi->MusicSetMusicPlayList(false, 14, 0, 2, 3, 4, 5, 13, 6, NONE_ID, NONE_ID);
    // The drake is deleted only when the cinematic is skipped; otherwise it is left as it was
    // killed in step 11.
    if (bsi->CinematicIsCinematicBeingSkipped())
        bsi->UnitDelete(drake);
    // Fills slot 6, the one ambient slot left open above.
    S.AmbientSounds[6] = SoundAt(bsi, 2002, WP_OPENING_CINE_BLACKCLAW_TARGET, -1.0f, 2.0f, -1.0f);
    bsi->CinematicEnd(2.5f, false);
    // The chameleon, the four heroes, the hero and all eight skirmish units are deleted after
    // CinematicEnd; only the drake's removal depends on the skip.
    bsi->UnitDelete(creature);
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitDelete(e[i]);
    bsi->UnitDelete(S.HeroUnit);
    for (unsigned int unit : umbra)
        bsi->UnitDelete(unit);
    for (unsigned int unit : order)
        bsi->UnitDelete(unit);
}
