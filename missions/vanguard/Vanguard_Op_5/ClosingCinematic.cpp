// Vanguard_Op_5: the closing cinematic (the party at the seal below ground,
// the two lords banished into it, their creatures struck down, last words).
#include "CameraNames.h"
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Plays one dialogue line with the settings shared by all the speech in this cinematic. actor and
// line choose the line, delayMs waits before it, speaker is the unit that says it, and the last
// argument is passed through unchanged.
void Line(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, unsigned int delayMs, unsigned int speaker,
          unsigned int n)
{
    bsi->DialoguePlayLine(actor, line, true, delayMs, speaker, 76, n, true, NONE_ID, true);
}

// Moves a unit to a waypoint, running unless run is false; the opening walks pass false.
void Walk(BattleScriptInterface* bsi, unsigned int unit, Waypoint w, bool run = true)
{
    bsi->UnitMoveWaypoint(unit, W(w), run, false, false, true);
}

// Plays a sound at a waypoint with an optional fade-in; the remaining arguments are fixed.
void SoundAt(BattleScriptInterface* bsi, unsigned int sound, Waypoint w, float volume, float fadeIn = 0.0f)
{
    bsi->SoundPlaySoundAtWaypoint(sound, W(w), volume, fadeIn, -1.0f, false);
}

} // namespace

// Runs the whole closing as one sequence paced by WaitGameTime pauses. The unit and sound IDs it
// needs again are kept in g_Op5State.
void ClosingCinematic(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // The sound slots hold handles that are stopped later: slot 0 at the very end, slot 1 as the
    // creatures fall, slot 2 twice over, and slot 3 soon after it starts.
    unsigned int* sound = s.CinematicSounds;
    unsigned int* heroes = s.ClosingHeroes; // lady, warrior, knight, seer
    unsigned int* barbarians = s.ClosingBarbarians;
    // These are references into heroes, so they read the IDs that the UnitCreate calls below leave
    // in each slot, not the values there now.
    const unsigned int& lady = heroes[0];
    const unsigned int& warrior = heroes[1];
    const unsigned int& knight = heroes[2];
    const unsigned int& seer = heroes[3];
    // Not const, so the creation calls can fill the lords' slots through these references.
    unsigned int& firstLord = s.ClosingVillains[0];
    unsigned int& secondLord = s.ClosingVillains[1];

    // Setting up.
    KeepSoundLevels(bsi);
    sound[0] = bsi->SoundPlaySound(1225, 0.6f, 1.0f, -1.0f, false);
    sound[1] = bsi->SoundPlaySound(1209, 0.4f, 30.0f, -1.0f, false);
    // Switching to the below-ground layer and deleting every unit clears the map before the
    // cinematic's cast is made.
    bsi->SetTerrainLayerToBelowGround();
    bsi->DeleteAllUnits();
    bsi->CameraSetFogDistances(5000.0f, 5001.0f);
    // heroTypes[i] goes with heroes[i]. The loop creates them in the order lady, knight, warrior,
    // seer, each with its own type; for example, i = 2 puts type 247 into the knight's slot.
    const unsigned int heroTypes[4] = {182, 185, 247, 246};
    for (unsigned int i : {0u, 2u, 1u, 3u})
        bsi->UnitCreate(heroTypes[i], 0, heroes[i], W(WP_END_CIN_CHAMPION), false, true);
    const Waypoint barbarianPlaces[4] = {WP_END_CIN_BARBARIAN_1, WP_END_CIN_BARBARIAN_2, WP_END_CIN_BARBARIAN_3,
                                         WP_END_CIN_BARBARIAN_4};
    const Waypoint barbarianGo[4] = {WP_END_CIN_BARBARIAN_1_GO, WP_END_CIN_BARBARIAN_2_GO, WP_END_CIN_BARBARIAN_3_GO,
                                     WP_END_CIN_BARBARIAN_4_GO};
    // Four barbarians of type 143 for player 0, each at its own spot; the walk loop below sends
    // each to the _GO waypoint with the same index.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreate(143, 0, barbarians[i], W(barbarianPlaces[i]), false, true);
    Walk(bsi, lady, WP_END_CIN_MARRYN_GO, false);
    Walk(bsi, warrior, WP_END_CIN_KAEL_GO, false);
    Walk(bsi, knight, WP_END_CIN_BASTION_GO, false);
    Walk(bsi, seer, WP_END_CIN_SEER_GO, false);
    for (unsigned int i = 0; i < 4; ++i)
        Walk(bsi, barbarians[i], barbarianGo[i], false);
    bsi->CameraFollowPath(CP_END_CIN_SHOT_3);
    bsi->CameraEnable();
    bsi->MusicPlayMusic(5, 2, 1.0f, 1.5f, false, 80.0f);
    bsi->MusicLockTheme();
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(10.0f);

    // At the seal.
    Walk(bsi, lady, WP_END_CIN_MARRYN_SEAL);
    bsi->WaitGameTime(3.5f);
    bsi->ObjectPlayAnimation(s.SealObject, 0, NONE_ID, false);
    SoundAt(bsi, 566, WP_SEAL_EVENT, -1.0f);
    SoundAt(bsi, 649, WP_SEAL_EVENT, 0.5f);
    bsi->SoundPlaySound(1223, 1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    bsi->UnitCreateWithStateAnimState(177, 0, s.ClosingSealUnit, W(WP_END_CIN_SEAL_OF_LIGHT), 71, false, true);
    Line(bsi, 20, 1404, 0, lady, 4);
    // The barbarians strike in pairs, with a 0.2 second pause after the second and after the
    // fourth.
    for (unsigned int i = 0; i < 4; ++i) {
        bsi->UnitPlayAnimationOnce(barbarians[i], 85, NONE_ID);
        if (i == 1 || i == 3)
            bsi->WaitGameTime(0.2f);
    }
    bsi->DialoguePlayLine(24, 1300, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    bsi->UnitPlayAnimationOnce(warrior, 85, NONE_ID);
    bsi->UnitPlayAnimationOnce(knight, 85, NONE_ID);
    bsi->WaitGameTime(0.2f);
    bsi->UnitPlayAnimationOnce(seer, 85, NONE_ID);
    bsi->WaitGameTime(2.0f);
    // The lords are created for PLAYER_CREATURES, the side whose alliance with player 0 is turned
    // off later.
    bsi->UnitCreateWithStateAnimState(212, PLAYER_CREATURES, firstLord, W(WP_END_CIN_SATROS), 82, false, true);
    bsi->UnitCreateWithStateAnimState(211, PLAYER_CREATURES, secondLord, W(WP_END_CIN_OROBUS), 82, false, true);
    bsi->WaitGameTime(1.0f);
    Walk(bsi, firstLord, WP_END_CIN_SATROS_GOTO);
    Walk(bsi, secondLord, WP_END_CIN_OROBUS_GOTO);
    bsi->UnitFaceWaypoint(lady, W(WP_END_CIN_SATROS_GOTO), false, false);
    bsi->CameraFollowPath(CP_END_CIN_SHOT_5);
    bsi->WaitGameTime(5.0f);
    bsi->UnitFaceWaypoint(firstLord, W(WP_END_CIN_MARRYN_SEAL), true, false);
    bsi->UnitFaceWaypoint(secondLord, W(WP_END_CIN_MARRYN_SEAL), true, false);
    bsi->WaitGameTime(2.0f);
    Walk(bsi, warrior, WP_END_CIN_KAEL_SEAL);
    bsi->ObjectPlayAnimation(s.SealObject, 30, NONE_ID, false);
    Walk(bsi, s.ClosingSealUnit, WP_END_CIN_SEAL_OF_LIGHT_GOTO);
    bsi->SoundPlaySound(1256, 0.6f, 0.0f, -1.0f, false);
    Line(bsi, 66, 1400, 0, firstLord, 2);
    bsi->WaitGameTime(1.0f);
    bsi->UnitFaceUnit(warrior, firstLord, true, true);
    Line(bsi, 19, 1406, 500, warrior, 1);
    bsi->SoundPlaySound(1259, 1.0f, 1.0f, -1.0f, false);
    Line(bsi, 66, 1402, 0, firstLord, 3);
    bsi->MusicPlayMusic(4, 2, 1.0f, 1.5f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->UnitPlayAnimationOnce(firstLord, 85, NONE_ID);
    SoundAt(bsi, 462, WP_END_CIN_SATROS_GOTO, -1.0f);
    SoundAt(bsi, 2599, WP_END_CIN_SATROS_GOTO, -1.0f);
    bsi->SoundPlaySound(1258, 1.0f, 0.0f, -1.0f, false);
    SoundAt(bsi, 110, WP_END_CIN_SATROS_GOTO, 1.0f);
    // The sixteen creatures alternate by index. Even i is type 58, going from spawn 2 to goto 2;
    // odd i is type 59, going from spawn 1 to goto 1. So i = 0 gives 58 and i = 1 gives 59, eight
    // of each, 0.5 seconds apart, 8 seconds in all.
    for (unsigned int i = 0; i < 16; ++i) {
        const bool even = i % 2 == 0;
        bsi->UnitCreate(even ? 58 : 59, PLAYER_CREATURES, s.ClosingSpawns[i],
                        W(even ? WP_END_CIN_ILLITHIDS_SPAWN_2 : WP_END_CIN_ILLITHIDS_SPAWN_1), false, true);
        bsi->UnitSetGoldValue(s.ClosingSpawns[i], 0.0f);
        Walk(bsi, s.ClosingSpawns[i], even ? WP_END_CIN_ILLITHIDS_GOTO_2 : WP_END_CIN_ILLITHIDS_GOTO_1);
        bsi->WaitGameTime(0.5f);
    }
    bsi->WaitGameTime(5.0f);
    Line(bsi, 66, 1404, 350, firstLord, 2);
    bsi->CameraMoveToCamWaypoint(CWP_END_CIN_SHOT_6, 0.0f, true, true);
    Line(bsi, 14, 1402, 0, knight, 2);
    Line(bsi, 11, 1406, 400, seer, 3);
    bsi->CameraMoveToCamWaypoint(CWP_END_CIN_SHOT_7, 0.0f, true, true);
    Line(bsi, 66, 1406, 200, firstLord, 4);
    Line(bsi, 20, 1406, 350, lady, 3);
    Line(bsi, 66, 1408, 0, firstLord, 1);

    // The lords are banished.
    sound[2] = bsi->SoundPlaySound(1206, 0.6f, 1.0f, -1.0f, false);
    bsi->SoundPlaySound(1256, 0.6f, 0.0f, -1.0f, false);
    SoundAt(bsi, 529, WP_END_CIN_OROBUS_GOTO, 0.7f);
    SoundAt(bsi, 1373, WP_END_CIN_OROBUS_GOTO, -1.0f);
    SoundAt(bsi, 2599, WP_END_CIN_OROBUS_GOTO, -1.0f);
    // Kept in the state so that both can be stopped with a 1.8 second fade once the lords are
    // gone.
    s.BanishSounds[0] = bsi->SoundPlaySoundAtWaypoint(606, W(WP_END_CIN_OROBUS_GOTO), 0.5f, 1.0f, -1.0f, false);
    s.BanishSounds[1] = bsi->SoundPlaySoundAtWaypoint(2512, W(WP_END_CIN_OROBUS_GOTO), 0.7f, 1.0f, -1.0f, false);
    unsigned int banishEffect = NONE_ID;
    bsi->EffectPlayWayPoint(1134, W(WP_END_CIN_OROBUS_GOTO), EffectAngle(90.0f), banishEffect);
    // The seal unit goes ahead to the banishing point and is deleted two seconds later.
    Walk(bsi, s.ClosingSealUnit, WP_END_CIN_OROBUS_GOTO);
    bsi->WaitGameTime(2.0f);
    bsi->UnitDelete(s.ClosingSealUnit);
    // The lords go in turn, the first before the second. Each walks to the same point, waits 1.5
    // seconds, gets an effect and is deleted.
    for (unsigned int lord : {firstLord, secondLord}) {
        Walk(bsi, lord, WP_END_CIN_OROBUS_GOTO);
        bsi->WaitGameTime(1.5f);
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(840, W(WP_END_CIN_OROBUS_GOTO), EffectAngle(90.0f), effect);
        bsi->UnitDelete(lord);
        SoundAt(bsi, 496, WP_END_CIN_OROBUS_GOTO, 0.7f);
    }
    SoundAt(bsi, 2600, WP_END_CIN_OROBUS_GOTO, -1.0f);
    SoundAt(bsi, 2387, WP_END_CIN_OROBUS_GOTO, -1.0f);
    bsi->SoundStopSound(s.BanishSounds[0], 1.8f);
    bsi->SoundStopSound(s.BanishSounds[1], 1.8f);
    bsi->SoundStopSound(sound[2], 1.5f);
    bsi->EffectKillEffect(banishEffect);
    Line(bsi, 20, 1408, 300, lady, 2);
    bsi->CameraMoveToCamWaypoint(CWP_END_CIN_SHOT_8, 0.0f, true, true);

    // The creatures fall.
    bsi->SetAllianceOff(0, PLAYER_CREATURES);
    bsi->SetAllianceOff(PLAYER_CREATURES, 0);
    for (unsigned int creature : s.ClosingSpawns)
        bsi->UnitAttackPlayerUnit(creature, 0, false);
    sound[3] = bsi->SoundPlaySound(1212, 1.0f, 7.0f, -1.0f, false);
    bsi->UnitAttackPlayerUnit(lady, PLAYER_CREATURES, false);
    bsi->UnitAttackPlayerUnit(warrior, PLAYER_CREATURES, false);
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitAttackPlayerUnit(barbarians[i], PLAYER_CREATURES, false);
    Line(bsi, 14, 1404, 0, knight, 2);
    bsi->UnitAttackPlayerUnit(knight, PLAYER_CREATURES, false);
    Walk(bsi, seer, WP_END_CIN_ZOOM);
    bsi->WaitGameTime(0.8f);
    bsi->SoundStopSound(sound[3], 1.0f);
    // Slot 2 is overwritten here, after its banishing sound was already stopped; slot 3 was
    // stopped just before.
    sound[2] = bsi->SoundPlaySound(1213, 1.0f, 3.0f, -1.0f, false);
    bsi->WaitGameTime(1.2f);
    bsi->SoundStopSound(sound[1], 1.0f);
    bsi->WaitGameTime(1.0f);
    Line(bsi, 11, 1408, 0, seer, 2);
    SoundAt(bsi, 1137, WP_END_CIN_ZOOM, -1.0f);
    bsi->SoundPlaySound(1257, 1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(1.2f);
    bsi->CameraFollowPath(CP_END_CIN_SHOT_8B);
    bsi->UnitPlayAnimationOnce(seer, 12, NONE_ID);
    bsi->SoundPlaySound(525, -1.0f, 0.0f, -1.0f, false);
    SoundAt(bsi, 1226, WP_END_CIN_ZOOM, -1.0f);
    bsi->SoundStopSound(sound[2], 5.0f);
    // Fades to black over four seconds; the later fade to an all-zero colour follows it before the
    // last words.
    bsi->FadeScreen(L_COLOR_BLACK, 4.0f);
    bsi->WaitGameTime(1.0f);
    // The four heroes are set normal before the creatures are killed.
    for (unsigned int unit : {seer, lady, warrior, knight})
        bsi->UnitSetNormal(unit);
    unsigned int zoomEffect = NONE_ID;
    bsi->EffectPlayWayPoint(776, W(WP_END_CIN_ZOOM), EffectAngle(0.0f), zoomEffect);
    bsi->WaitGameTime(2.0f);
    // The creatures are killed with global unit damage switched on, and it is switched off again
    // right after the loop.
    bsi->UnitEnableGlobalUnitDamage(true);
    for (unsigned int creature : s.ClosingSpawns)
        bsi->UnitKill(creature);
    bsi->UnitEnableGlobalUnitDamage(false);
    // Heroes and barbarians all turn toward WP_END_CIN_ZOOM before the last words.
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitFaceWaypoint(heroes[i], W(WP_END_CIN_ZOOM), false, false);
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitFaceWaypoint(barbarians[i], W(WP_END_CIN_ZOOM), false, false);
    bsi->WaitGameTime(2.0f);

    // Last words.
    bsi->CameraFollowPath(CP_END_CIN_SHOT_8C);
    bsi->FadeScreen(L_Color(0.0f, 0.0f, 0.0f, 0.0f), 4.0f);
    bsi->WaitGameTime(5.0f);
    Line(bsi, 20, 1410, 500, lady, 2);
    Line(bsi, 19, 1408, 800, warrior, 4);
    Line(bsi, 11, 1410, 250, seer, 2);
    Line(bsi, 14, 1406, 0, knight, 1);
    // The first sound, started at the very beginning, is stopped only now, just before the
    // cinematic ends.
    bsi->SoundStopSound(sound[0], 1.0f);
    bsi->CinematicEnd(1.0f, true);
}
