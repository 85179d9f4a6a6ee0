// Marshborn_Op_6: the spires-fallen, gate, marsh scout and closing
// cinematics, each one straight-line call with game-time waits inside.
#include "DialogueStreamNodeParams.h"
#include "L_Color.h"
#include "State.h"

namespace {

void PrepareSound(BattleScriptInterface* bsi)
{
    // Every cinematic in this file calls this before playing its first sound.
    KeptSound.Keep(bsi);
}

// A call whose only target is an unset waypoint (0) is not made.
void CreateBossObject(BattleScriptInterface* bsi, unsigned int type, unsigned int& object, unsigned int waypoint,
                      bool animate)
{
    if (waypoint == 0)
        return;
    // Each created object is registered for a destroyed event; animation 19 runs only when animate
    // is set.
    bsi->ObjectCreateObject(type, 8, object, waypoint, 0.0f);
    if (animate)
        bsi->ObjectPlayAnimation(object, 19, NONE_ID, false);
    bsi->RegisterObjectDestroyed(object);
}

// Guards are created with 1 as the second argument, the same value the boss uses, then raised to
// level 5 and given a filled squad.
void CreateGuard(BattleScriptInterface* bsi, unsigned int type, unsigned int& unit, unsigned int waypoint)
{
    bsi->UnitCreate(type, 1, unit, waypoint, false, true);
    bsi->UnitSetLevel(unit, 5);
    bsi->UnitFillOutSquad(unit);
}

// soundFirst chooses whether sound 2578 plays before or after the unhide; only the third scout
// passes true.
void ShowScout(BattleScriptInterface* bsi, unsigned int scout, unsigned int waypoint, bool soundFirst)
{
    if (soundFirst)
        bsi->SoundPlaySoundAtWaypoint(2578, waypoint, 0.6f, 0.0f, -1.0f, false);
    bsi->UnitHide(scout, false, true);
    if (!soundFirst)
        bsi->SoundPlaySoundAtWaypoint(2578, waypoint, 0.6f, 0.0f, -1.0f, false);
    bsi->UnitStandGround(scout, false, false);
    bsi->UnitSetLevel(scout, 4);
}

} // namespace

void PlaySpiresFallenCinematic(BattleScriptInterface* bsi)
{
    unsigned int* const sounds = S.CinematicSounds; // numbered 1 to 8: sounds[n - 1]
    PrepareSound(bsi);
    bsi->SetTerrainLayerToAboveGround();
    // Whatever handles slots 1 to 4 still hold are stopped with a 0.5 s fade before the scene
    // overwrites them.
    for (unsigned int n = 0; n < 4; ++n)
        bsi->SoundStopSound(sounds[n], 0.5f);
    bsi->MusicStopMusic(1.5f);
    bsi->DisableFogOfWar(false);
    bsi->CameraEnable();
    sounds[1] = bsi->SoundPlaySound(2007, 0.9f, 1.0f, -1.0f, false);
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraFollowPath(L_String("CINE_DOME_DESTROYED_EXIT"));
    bsi->HideCinematicBars(0);
    // The boss is created at the waypoint the later sounds play at, and its death is watched from
    // this point on.
    bsi->UnitCreate(39, 1, S.BossUnit, WP_FINALBATTLE_OROBUS, false, true);
    bsi->ObjectKillObject(S.Dome, true);
    bsi->RegisterUnitKilled(S.BossUnit);
    // The scene's waits add up to 14 s of game time: 0.7 + 1.3 + 2 + 2 + 2 + 6.
    bsi->WaitGameTime(0.7f);

    sounds[0] = bsi->SoundPlaySound(1211, 0.6f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(1.3f);

    bsi->SoundPlaySound(1205, 0.9f, 0.3f, -1.0f, false);
    bsi->WaitGameTime(2.0f);

    bsi->SoundPlaySoundAtWaypoint(2337, WP_FINALBATTLE_OROBUS, 0.8f, 0.0f, -1.0f, false);
    bsi->EffectKillEffect(S.DomeEffect);
    bsi->SoundPlaySoundAtWaypoint(2600, WP_FINALBATTLE_OROBUS, 1.0f, 0.3f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1130, WP_FINALBATTLE_OROBUS, 0.9f, 0.3f, -1.0f, false);
    // Each slot gets its own fade. Slot 2 is stopped here over 2 s and slot 3 after the guards
    // over 6 s. Slots 1 and 4 are stopped at the end over 1 s and 5 s.
    bsi->SoundStopSound(sounds[1], 2.0f);
    sounds[2] = bsi->SoundPlaySound(1212, 1.0f, 9.0f, -1.0f, false);
    bsi->ObjectPlayAnimation(S.Dome, 24, NONE_ID, false);
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateDialogueStream(stream, true, true, false);
    DialogueStreamNodeParams node;
    node.speakerUnit = S.BossUnit;
    node.actor = 64;
    node.line = 11800;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    bsi->WaitGameTime(2.0f);

    bsi->ObjectDeleteObject(S.Dome);
    bsi->WaitGameTime(2.0f);

    sounds[3] = bsi->SoundPlaySound(1209, 0.8f, 7.0f, -1.0f, false);
    // A boss object is made only when its waypoint is set, and only object A is animated.
    CreateBossObject(bsi, 772, S.BossObjectA, BossWaypointA, true);
    CreateBossObject(bsi, 773, S.BossObjectB, BossWaypointB, false);
    // TIMER_REINFORCEMENT is registered 8 s into the scene (0.7 + 1.3 + 2 + 2 + 2), so its 30 s
    // run outlasts the cinematic.
    bsi->RegisterCountdownGameTimer(TIMER_REINFORCEMENT, 30.0f, NONE_ID);
    bsi->SoundPlaySoundAtWaypoint(542, WP_FINALBATTLE_OROBUS, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(64, WP_FINALBATTLE_OROBUS, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1223, -1.0f, 0.0f, -1.0f, false);
    CreateGuard(bsi, 209, S.BossGuards[0], WP_FINALBATTLE_BLOODREAVER);
    CreateGuard(bsi, 202, S.BossGuards[1], WP_FINALBATTLE_UMBRALORD);
    CreateGuard(bsi, 203, S.BossGuards[2], WP_FINALBATTLE_DREADKNIGHT);
    CreateGuard(bsi, 201, S.BossGuards[3], WP_FINALBATTLE_MINDSTALKER);
    CreateGuard(bsi, 207, S.BossGuards[4], WP_FINALBATTLE_PRIESTESS);
    // The radius 100 search around the priestess waypoint uses the same 1 the guards are created
    // with, and turns the units it finds toward WP_END_ELDER_SPAWN.
    bsi->UnitFaceAllUnitsInRadiusAtWaypoint(1, WP_FINALBATTLE_PRIESTESS, 100.0f, WP_END_ELDER_SPAWN, false);
    bsi->SoundStopSound(sounds[2], 6.0f);
    bsi->SoundPlaySoundAtWaypoint(2520, WP_FINALBATTLE_OROBUS, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2521, WP_FINALBATTLE_OROBUS, 0.4f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1258, 0.8f, 0.0f, -1.0f, false);
    bsi->MusicPlayMusic(17, 2, 1.0f, 0.0f, false, 0.0f);
    // The theme is locked while track 17 plays. The playlist set at the end lists 17 to 24, with
    // NONE_ID filling the last two slots.
    bsi->MusicLockTheme();
    bsi->WaitGameTime(6.0f);

    bsi->SoundStopSound(sounds[0], 1.0f);
    bsi->SoundStopSound(sounds[3], 5.0f);
    bsi->MusicSetMusicPlayList(false, 17, 18, 19, 20, 21, 22, 23, 24, NONE_ID, NONE_ID);
    bsi->CinematicEnd(1.0f, true);
    bsi->EnableFogOfWar();
}

void PlayGateCinematic(BattleScriptInterface* bsi)
{
    unsigned int* const sounds = S.CinematicSounds;
    // Units matched by the argument 1 are hidden for the gate scene, and the same call with false
    // at the end shows them again.
    bsi->UnitHideAll(true, 1, false);
    PrepareSound(bsi);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->CameraMoveToCamWaypoint(L_String("CINE_GATES_BLACKCLAW_OPEN"), 3.0f, true, true);
    sounds[0] = bsi->SoundPlaySound(1216, 0.4f, 1.0f, -1.0f, false);
    sounds[1] = bsi->SoundPlaySound(1217, 0.5f, 1.0f, -1.0f, false);
    bsi->CinematicBegin(1.0f, true);
    // The opener walks for 3 s, faces the keeper for 1 s and animates for 2 s; 3 s after the smash
    // the scene ends, 9 s in all.
    bsi->UnitMoveWaypoint(S.GateOpener, WP_GATES_BLACKCLAW_OPEN, true, false, false, true);
    bsi->WaitGameTime(3.0f);

    bsi->UnitFaceWaypoint(S.GateOpener, WP_GATES_KEEPER, true, false);
    bsi->WaitGameTime(1.0f);

    bsi->UnitPlayAnimationOnce(S.GateOpener, 11, NONE_ID);
    bsi->SoundPlaySoundAtWaypoint(2337, WP_GATES_BLACKCLAW_OPEN, 0.6f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);

    bsi->SoundPlaySound(2343, -1.0f, 0.0f, -1.0f, false);
    sounds[2] = bsi->SoundPlaySound(1207, 0.9f, 1.0f, -1.0f, false);
    bsi->SoundPlaySound(1260, -1.0f, 0.0f, -1.0f, false);
    // A single 100000-damage call smashes the gate. S.GateSmashed is set right after, and
    // TIMER_GATE_SOUND fires 0.8 s later, during the final 3 s wait.
    bsi->ObjectDamageObject(S.Gate, 100000);
    bsi->SoundPlaySoundAtWaypoint(562, WP_GATES_BLACKCLAW_OPEN, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->RegisterCountdownGameTimer(TIMER_GATE_SOUND, 0.8f, NONE_ID);
    S.GateSmashed = 1;
    bsi->WaitGameTime(3.0f);

    bsi->SoundStopSound(sounds[0], 1.0f);
    bsi->SoundStopSound(sounds[1], 1.0f);
    bsi->SoundStopSound(sounds[2], 4.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->UnitHideAll(false, 1, false);
}

void PlayMarshScoutCinematic(BattleScriptInterface* bsi)
{
    unsigned int* const sounds = S.CinematicSounds;
    PrepareSound(bsi);
    bsi->SetTerrainLayerToAboveGround();
    sounds[0] = bsi->SoundPlaySound(1216, 0.4f, 1.0f, -1.0f, false);
    sounds[1] = bsi->SoundPlaySound(1241, 0.4f, 1.0f, -1.0f, false);
    sounds[2] = bsi->SoundPlaySound(1239, 0.5f, 1.0f, -1.0f, false);
    bsi->CameraEnable();
    bsi->CinematicBegin(0.0f, true);
    bsi->CameraFollowPath(L_String("CINE_DISTRICT_MARSH_SPY_1"));
    // The scouts are held only in this local array. They are created and hidden at once so each
    // can be shown in turn as the camera reaches it.
    unsigned int scouts[3] = {NONE_ID, NONE_ID, NONE_ID};
    bsi->UnitCreate(220, 0, scouts[0], WP_DISTRICT_MARSH_SPY_1, false, true);
    bsi->UnitCreate(220, 0, scouts[1], WP_DISTRICT_MARSH_SPY_2, false, true);
    bsi->UnitCreate(220, 0, scouts[2], WP_DISTRICT_MARSH_SPY_3, false, true);
    for (unsigned int scout : scouts)
        bsi->UnitHide(scout, true, false);
    bsi->SoundPlaySound(2577, 0.6f, 0.0f, -1.0f, false);
    // Each scout follows the same pattern: wait on the camera path, reveal it with sound 2578,
    // wait 3 s, then play 2577 at its waypoint and start the next path. The waits total 31 s.
    bsi->WaitGameTime(5.0f);

    ShowScout(bsi, scouts[0], WP_DISTRICT_MARSH_SPY_1, false);
    bsi->WaitGameTime(3.0f);

    bsi->SoundPlaySoundAtWaypoint(2577, WP_DISTRICT_MARSH_SPY_1, 0.6f, 0.0f, -1.0f, false);
    bsi->CameraFollowPath(L_String("CINE_DISTRICT_MARSH_SPY_2"));
    bsi->WaitGameTime(8.0f);

    ShowScout(bsi, scouts[1], WP_DISTRICT_MARSH_SPY_2, false);
    bsi->WaitGameTime(3.0f);

    bsi->SoundPlaySoundAtWaypoint(2577, WP_DISTRICT_MARSH_SPY_2, 0.6f, 0.0f, -1.0f, false);
    bsi->CameraFollowPath(L_String("CINE_DISTRICT_MARSH_SPY_3"));
    bsi->WaitGameTime(6.0f);

    ShowScout(bsi, scouts[2], WP_DISTRICT_MARSH_SPY_3, true);
    bsi->WaitGameTime(3.0f);

    bsi->SoundPlaySoundAtWaypoint(2577, WP_DISTRICT_MARSH_SPY_3, 0.6f, 0.0f, -1.0f, false);
    bsi->CameraFollowPath(L_String("CINE_DISTRICT_MARSH_SPY_RETURN"));
    bsi->WaitGameTime(3.0f);

    bsi->SoundPlaySound(2578, 0.6f, 0.0f, -1.0f, false);
    bsi->SoundStopSound(sounds[0], 2.0f);
    bsi->SoundStopSound(sounds[1], 2.0f);
    bsi->SoundStopSound(sounds[2], 2.0f);
    // This scene begins and ends with a 0 fade, where the others use 1 s.
    bsi->CinematicEnd(0.0f, true);
}

void PlayClosingCinematic(BattleScriptInterface* bsi)
{
    unsigned int* const sounds = S.CinematicSounds;
    unsigned int* const units = S.EndUnits;
    PrepareSound(bsi);
    // Every unit is deleted first, so the scene holds only the five units created below.
    bsi->DeleteAllUnits();
    bsi->MusicPlayMusic(13, 1, 1.0f, 1.5f, false, 108.0f);
    sounds[0] = bsi->SoundPlaySound(1225, 0.9f, 12.0f, -1.0f, false);
    sounds[1] = bsi->SoundPlaySound(1241, 0.6f, 10.0f, -1.0f, false);
    sounds[2] = bsi->SoundPlaySound(1209, 0.8f, 2.0f, -1.0f, false);
    bsi->UnitCreate(259, 0, units[0], WP_END_WOWEN_SPAWN, false, true);
    bsi->UnitCreate(186, 0, units[1], WP_END_BLACKCLAW_SPAWN, false, true);
    bsi->UnitCreate(249, 0, units[2], WP_END_REDFANG_SPAWN, false, true);
    bsi->UnitCreate(183, 0, units[3], WP_END_SILVERBLADE_SPAWN, false, true);
    bsi->UnitCreateWithStateAnimState(211, 0, units[4], WP_END_OROBUS_SPAWN, 83, false, true);
    // Indexes 0 to 3 face the spawn point where units[4] stands. units[4] faces units[2], the unit
    // that walks to it and plays the strike animation.
    for (unsigned int k = 0; k < 4; ++k)
        bsi->UnitFaceWaypoint(units[k], WP_END_OROBUS_SPAWN, false, false);
    bsi->UnitFaceUnit(units[4], units[2], false, true);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->CameraFollowPath(L_String("CINE_END"));
    bsi->CinematicBegin(1.0f, true);
    bsi->DialoguePlayLine(1, 2140, true, 0, units[2], 76, 3, true, NONE_ID, true);
    bsi->UnitMoveToUnit(units[2], units[4], true, false, true);
    sounds[3] = bsi->SoundPlaySound(1213, 0.9f, 2.0f, -1.0f, false);
    // Slot 8 is filled here; slots 5 to 7 are not touched by this scene.
    sounds[7] = bsi->SoundPlaySound(1212, 0.9f, 2.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);

    bsi->DialoguePlayLine(64, 2000, false, 0, units[4], 85, NONE_ID, true, NONE_ID, true);
    bsi->WaitGameTime(1.0f);

    bsi->UnitPlayAnimationOnce(units[2], 2, NONE_ID);
    bsi->SoundPlaySoundAtWaypoint(1226, WP_END_OROBUS_SPAWN, 1.0f, 0.0f, -1.0f, false);
    bsi->FadeScreen(L_Color(0.8f, 0.0f, 0.0f, 1.0f), 1.0f);
    bsi->SoundStopSound(sounds[1], 1.0f);
    bsi->SoundStopSound(sounds[3], 4.0f);
    bsi->SoundStopSound(sounds[7], 2.0f);
    bsi->WaitGameTime(0.5f);

    bsi->SoundPlaySoundAtWaypoint(607, WP_END_OROBUS_SPAWN, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(136, WP_END_OROBUS_SPAWN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2529, WP_END_OROBUS_SPAWN, 0.7f, 0.0f, -1.0f, false);
    // Global unit damage is switched on just before units[4] is killed.
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->UnitKillCritical(units[4]);
    bsi->SoundPlaySoundAtWaypoint(2556, WP_END_OROBUS_SPAWN, 0.8f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);

    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundStopSound(sounds[0], 1.0f);
    bsi->SoundStopSound(sounds[2], 1.0f);
    bsi->CinematicEnd(1.0f, true);
}

namespace {

// The dais of the champion's kind, by type; false for a type outside the
// table.
struct Dais {
    const char* path;
    unsigned int waypoint;
    unsigned int object;
};

// Each call re-reads the selected champion type and copies the matching camera path, waypoint and
// current S.Daises handle into d. S.Daises runs NW, NE, SW, SE, so type 231 takes index 1 and type
// 234 takes index 0.
bool DaisFor(BattleScriptInterface* bsi, Dais& d)
{
    // Daises are kept NW, NE, SW, SE.
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    case 231:
        d = {"CINE_TOMB_COMPLETE_NE", WP_DAIS_NE, S.Daises[1]};
        return true;
    case 232:
        d = {"CINE_TOMB_COMPLETE_SW", WP_DAIS_SW, S.Daises[2]};
        return true;
    case 233:
        d = {"CINE_TOMB_COMPLETE_SE", WP_DAIS_SE, S.Daises[3]};
        return true;
    case 234:
        d = {"CINE_TOMB_COMPLETE_NW", WP_DAIS_NW, S.Daises[0]};
        return true;
    default:
        return false;
    }
}

// The tomb's object is never made; calls with it alone are left out.
void AnimateTombObject(BattleScriptInterface* bsi, unsigned int animation)
{
    if (S.TombObject != 0 && S.TombObject != NONE_ID)
        bsi->ObjectPlayAnimation(S.TombObject, animation, NONE_ID, false);
}

} // namespace

void PlayTombCinematic(BattleScriptInterface* bsi)
{
    // d is value-initialised, so it holds a null path when DaisFor returns false.
    Dais d{};
    PrepareSound(bsi);
    bsi->SetTerrainLayerToBelowGround();
    bsi->CinematicBeginSoftCinematicMode(true, true, true);
    AnimateTombObject(bsi, 1);
    bsi->SoundPlaySoundAtWaypoint(2391, WP_TOMB_TRIGGER, 0.5f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1254, -1.0f, 0.0f, -1.0f, false);
    // DaisFor is checked before each step that needs the dais. When it returns false, those steps
    // are skipped and the rest of the 8 s scene still plays.
    if (DaisFor(bsi, d)) {
        bsi->CameraFollowPath(L_String(d.path));
        // Line of sight at the dais is revealed here with true and withdrawn with false at the
        // end.
        bsi->PlayerRevealLOSAtWaypoint(0, d.waypoint, 10, true);
    }
    bsi->HideCinematicBars(0);
    bsi->MusicStopMusic(2.0f);
    bsi->WaitGameTime(3.0f);

    if (DaisFor(bsi, d)) {
        bsi->ObjectPlayAnimation(d.object, 1, NONE_ID, false);
        bsi->SoundPlaySoundAtWaypoint(1111, d.waypoint, 0.4f, 0.0f, -1.0f, false);
    }
    bsi->MusicPlayMusic(23, 1, 1.0f, 1.5f, false, 53.0f);
    bsi->WaitGameTime(3.0f);

    // The playlist starts at 23, the track begun 3 s earlier, followed by 17 to 22 and 24.
    bsi->MusicSetMusicPlayList(false, 23, 17, 18, 19, 20, 21, 22, 24, NONE_ID, NONE_ID);
    if (DaisFor(bsi, d)) {
        unsigned int light = NONE_ID;
        // The light object's handle stays local and is not stored in S.
        bsi->ObjectCreateObject(825, 0, light, d.waypoint, 0.0f);
        bsi->SoundPlaySoundAtWaypoint(1137, d.waypoint, -1.0f, 0.0f, -1.0f, false);
        bsi->SoundPlaySound(1257, 0.8f, 0.0f, -1.0f, false);
    }
    bsi->WaitGameTime(2.0f);

    if (DaisFor(bsi, d)) {
        bsi->PlayerRevealLOSAtWaypoint(0, d.waypoint, 10, false);
        bsi->ObjectPlayAnimation(d.object, 30, NONE_ID, false);
    }
    AnimateTombObject(bsi, 30);
    bsi->CinematicEndSoftCinematicMode();
}

void PlayGuardianCinematic(BattleScriptInterface* bsi)
{
    // The waypoints are held by address and read when each loop runs. The beams go NW, NE, SE, SW,
    // so S.OrbLinks[k] and S.BeamEffects[k] follow that order, not the order of S.Daises.
    const unsigned int* const striders[4] = {&WP_BEHOLDER_STRIDER_1, &WP_BEHOLDER_STRIDER_2, &WP_BEHOLDER_STRIDER_3,
                                             &WP_BEHOLDER_STRIDER_4};
    const unsigned int* const beams[4] = {&WP_BEHOLDER_BEAM_NW, &WP_BEHOLDER_BEAM_NE, &WP_BEHOLDER_BEAM_SE,
                                          &WP_BEHOLDER_BEAM_SW};
    bsi->UnitStandGroundAllUnitsInRadiusWaypoint(0, WP_BEHOLDER_STRIDER_1, 40.0f);
    PrepareSound(bsi);
    // Strider k is paired with S.Orbs[k] by index. Creation, level 4 and the move are three
    // separate passes over the same four units.
    for (unsigned int k = 0; k < 4; ++k)
        bsi->UnitCreate(205, 1, S.OrbStriders[k], *striders[k], false, true);
    bsi->SoundPlaySoundAtWaypoint(443, WP_BEHOLDER_TRIGGER, 1.0f, 0.0f, -1.0f, false);
    for (unsigned int k = 0; k < 4; ++k)
        bsi->UnitSetLevel(S.OrbStriders[k], 4);
    for (unsigned int k = 0; k < 4; ++k)
        bsi->UnitMoveToObject(S.OrbStriders[k], S.Orbs[k], true, false, true);
    bsi->PlayerRevealLOSAtWaypoint(0, WP_BEHOLDER_TRIGGER, 20, true);
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraEnable();
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraMoveToCamWaypoint(L_String("CINE_BEHOLDER_ACTIVATE"), 2.0f, true, true);
    bsi->WaitGameTime(2.0f);

    bsi->SoundPlaySoundAtWaypoint(490, WP_BEHOLDER_TRIGGER, 1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);

    bsi->SoundPlaySoundAtWaypoint(496, WP_BEHOLDER_BEAM_C, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(302, WP_BEHOLDER_BEAM_C, 1.0f, 0.0f, -1.0f, false);
    // Each corner beam joins its waypoint to WP_BEHOLDER_BEAM_C. The handles go to S.OrbLinks and
    // S.BeamEffects, and the beam effects are set to half scale.
    for (unsigned int k = 0; k < 4; ++k)
        bsi->EffectPlayConnectedWayPoints(982, *beams[k], WP_BEHOLDER_BEAM_C, S.OrbLinks[k]);
    for (unsigned int k = 0; k < 4; ++k) {
        bsi->EffectPlayWayPoint(983, *beams[k], 0, S.BeamEffects[k]);
        bsi->EffectSetScale(S.BeamEffects[k], L_Vector(0.5f, 0.5f, 0.5f));
    }
    // TIMER_ORB_PULSE fires 1.5 s later, while the scene is still waiting.
    bsi->RegisterCountdownGameTimer(TIMER_ORB_PULSE, 1.5f, NONE_ID);
    // The centre effect's handle is kept only locally.
    unsigned int centre = NONE_ID;
    bsi->EffectPlayWayPoint(1048, WP_BEHOLDER_BEAM_C, 0, centre);
    bsi->SoundPlaySoundAtWaypoint(2530, WP_BEHOLDER_BEAM_C, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);

    bsi->SoundPlaySoundAtWaypoint(643, WP_BEHOLDER_BEAM_C, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1256, 0.7f, 0.0f, -1.0f, false);
    bsi->UnitPlayAnimationOnce(S.Guardian, 84, NONE_ID);
    S.CinematicSounds[0] = bsi->SoundPlaySound(1207, 0.7f, 1.0f, -1.0f, false);
    S.CinematicSounds[1] = bsi->SoundPlaySound(1209, 0.7f, 1.0f, -1.0f, false);
    S.CinematicSounds[2] = bsi->SoundPlaySound(1213, 0.8f, 1.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);

    // The three slots fade over 10, 10 and 20 s, far longer than the 1 s left in the scene, so the
    // sounds carry past CinematicEnd.
    bsi->SoundStopSound(S.CinematicSounds[0], 10.0f);
    bsi->SoundStopSound(S.CinematicSounds[1], 10.0f);
    bsi->SoundStopSound(S.CinematicSounds[2], 20.0f);
    bsi->WaitGameTime(1.0f);

    bsi->CinematicEnd(1.0f, true);
    bsi->UnitHideAll(false, 0, false);
}
