// Marshborn_Op_1: the short cinematics of the drawbridge, the crypt, the
// prison pit and the gate, each played between its wrapper's fades.
#include "L_ColorConstants.h"
#include "State.h"

void PlayDrawbridgeCinematic(BattleScriptInterface* bsi)
{
    // The game-time waits add up to 1 + 0.5 + 1 + 1 + 2 + 4 + 3 = 12.5 seconds between
    // CinematicBegin and the exit camera path.
    MissionState& s = State;
    const unsigned int* rogue = s.DrawbridgeRogues;
    PrepareSound(bsi);
    // Music drops to 0.5 for the scene and goes back to 0.85 just before the cinematic ends.
    bsi->MusicSetVolume(0.5f, 1.5f);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_DRAWBRIDGE_RAISE_ENTER"));
    bsi->CinematicBegin(1.0f, true);
    bsi->WaitGameTime(1);

    // Every rogue is moved to player 2 and loses battle gear 18 before any order is given.
    for (unsigned int unit : s.DrawbridgeRogues)
        bsi->UnitChangePlayer(unit, 2);
    for (unsigned int unit : s.DrawbridgeRogues)
        bsi->UnitBattleGearRemoveBattleGear(unit, 18);
    bsi->UnitAttackUnit(rogue[1], s.DrawbridgeLizardman, false);
    bsi->UnitAttackUnit(rogue[2], s.DrawbridgeLizardman, false);
    // Rogue 0 is barred from attacking while it works the lever and winch. It may attack again
    // only after the bridge toggles.
    bsi->UnitSetCanAttack(rogue[0], false);
    bsi->UnitFaceObject(rogue[0], s.DrawbridgeLever, true, false);
    bsi->WaitGameTime(0.5f);

    bsi->UnitPlayAnimation(rogue[0], 71, NONE_ID, false);
    bsi->WaitGameTime(1);
    bsi->UnitMoveWaypoint(rogue[0], WAYPOINT("WP_DRAWBRIDGE_WINCH"), true, false, false, true);
    bsi->WaitGameTime(1);

    // The bridge toggles, with false as the argument, while rogue 0 is at the winch waypoint.
    ToggleDrawbridge(bsi, false);
    bsi->UnitSetIdle(rogue[0]);
    bsi->WaitGameTime(2);

    bsi->UnitSetCanAttack(rogue[0], true);
    for (unsigned int unit : s.DrawbridgeRogues)
        bsi->UnitAttackUnit(unit, s.DrawbridgeLizardman, false);
    bsi->WaitGameTime(4);

    // Global unit damage is switched on only around the kill and off again right after, so the
    // scene ends with it off.
    bsi->UnitEnableGlobalUnitDamage(true);
    bsi->UnitKill(s.DrawbridgeLizardman);
    bsi->UnitEnableGlobalUnitDamage(false);
    bsi->WaitGameTime(3);

    bsi->CameraFollowPath(Name("CINE_DRAWBRIDGE_RAISE_EXIT"));
    bsi->MusicSetVolume(0.85f, 1.5f);
    bsi->CinematicEnd(1.0f, true);
}

void PlayCryptRogueCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // The spawn waypoint is looked up once and reused for the sounds, the undead and the rogue's
    // last facing.
    const unsigned int spawn = WAYPOINT("WP_CRYPT_SPAWN");
    PrepareSound(bsi);
    // Unlike the other scenes, this one sets fog distances and the below-ground terrain layer.
    bsi->CameraSetFogDistances(1000, 2000);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraFollowPath(Name("CINE_CRYPT_ROGUE_INTRO"));
    bsi->CinematicBegin(1.0f, true);

    bsi->MusicPlayMusic(31, 1, 1.0f, 2, false, 0);
    bsi->SoundPlaySoundAtWaypoint(2520, spawn, -1.0f, 5, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2449, spawn, 0.5f, 5, -1.0f, false);
    bsi->WaitGameTime(1.5f);

    bsi->UnitStandGround(s.CryptRogue, false, false);
    PlayLine(bsi, 25, 2000, true, 0);
    bsi->WaitGameTime(0.5f);
    bsi->ObjectPlayAnimation(s.CryptPlate, 0, NONE_ID, false);
    bsi->WaitGameTime(0.5f);

    bsi->CameraFollowPath(Name("CINE_CRYPT_ROGUE_ACTIVATE"));
    bsi->UnitFaceWaypoint(s.CryptRogue, WAYPOINT("WP_MAZE_ROGUE_EXIT"), true, false);
    bsi->UnitEnableGlobalUnitDamage(true);
    // With damage on, the rogue is set to 1 health before the undead rise. Damage stays on until
    // just after the kill.
    bsi->UnitSetHealth(s.CryptRogue, 1);
    PlayLine(bsi, 25, 2005, true, 0);

    bsi->ObjectPlayAnimation(s.Crypt, 30, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(285, spawn, -1.0f, 0, -1.0f, false);
    bsi->SoundPlaySound(1253, 0.7f, 0, -1.0f, false);
    bsi->SoundPlaySound(1260, 1.0f, 0, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1993, spawn, 1.0f, 0, 1.0f, false);
    bsi->SoundPlaySound(2461, 0.7f, 0, -1.0f, false);
    bsi->WaitGameTime(0.5f);

    // RaiseCryptUndead can return NONE_ID. In that case no attack order is given and the scene
    // carries on.
    const unsigned int undead = RaiseCryptUndead(bsi, spawn);
    if (undead != NONE_ID)
        bsi->UnitAttackUnit(undead, s.CryptRogue, false);

    bsi->MusicStopMusic(3);
    PlayLine(bsi, 25, 2010, false, 0);
    bsi->WaitGameTime(1);
    bsi->UnitFaceWaypoint(s.CryptRogue, spawn, true, false);
    bsi->UnitSetCanAttack(s.CryptRogue, true);
    // Object drop 20 is set before the rogue is killed.
    bsi->UnitSetObjectDrop(s.CryptRogue, 20);
    bsi->WaitGameTime(0.5f);
    // The two waits add up to 2.5 seconds before invincibility is lifted and the rogue is killed.
    bsi->WaitGameTime(2);

    bsi->UnitSetInvincible(s.CryptRogue, false);
    bsi->UnitKill(s.CryptRogue);
    bsi->UnitEnableGlobalUnitDamage(false);
    bsi->WaitGameTime(0.5f);

    // The music stopped mid-scene is replaced by a new playlist, which starts before the fade out.
    bsi->MusicSetMusicPlayList(false, 22, 21, 23, 20, 7, 8, 9, 10, 11, NONE_ID);
    bsi->MusicStartMusic();
    bsi->CinematicEnd(1.0f, true);
}

namespace {

// Describes one sound at a pit waypoint. waypointSlot is an index into WaypointIDs, not a waypoint
// ID.
struct PitSound {
    unsigned int sound;
    unsigned int waypointSlot;
    float volume;
};

void PitSoundAt(BattleScriptInterface* bsi, const PitSound& p)
{
    // Always passes 0 and 1.0 for the two arguments after the volume. The direct call in the
    // cinematic passes 0 and -1.0 instead.
    bsi->SoundPlaySoundAtWaypoint(p.sound, WaypointIDs[p.waypointSlot], p.volume, 0, 1.0f, false);
}

// The slots are computed at compile time, so each lookup below is a plain array index.
constexpr unsigned int MINO_1 = WaypointSlot("WP_PRISON_PIT_MINO_1");
constexpr unsigned int MINO_2 = WaypointSlot("WP_PRISON_PIT_MINO_2");
constexpr unsigned int MINO_3 = WaypointSlot("WP_PRISON_PIT_MINO_3");

} // namespace

void PlayPrisonPitCinematic(BattleScriptInterface* bsi)
{
    // The waits add up to 3.8 seconds of animations and pit openings, plus 0.6 for the staggered
    // run, 4.4 seconds in all.
    MissionState& s = State;
    const unsigned int r1 = s.PitRogues[0];
    const unsigned int r2 = s.PitRogues[1];
    const unsigned int r3 = s.PitRogues[2];
    PrepareSound(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_PRISON_PIT_RELEASE"));
    bsi->CinematicBegin(1.0f, true);

    // Rogue n faces the waypoint of minotaur n.
    bsi->UnitFaceWaypoint(r1, WaypointIDs[MINO_1], true, false);
    bsi->UnitFaceWaypoint(r2, WaypointIDs[MINO_2], true, false);
    bsi->UnitFaceWaypoint(r3, WaypointIDs[MINO_3], true, false);

    auto anim = [bsi](unsigned int unit, unsigned int animation) { bsi->UnitPlayAnimationOnce(unit, animation, NONE_ID); };
    // open indexes PrisonPits by pit number, and the pits open in the order 2, 0, 1.
    auto open = [bsi, &s](unsigned int pit) { bsi->ObjectPlayAnimation(s.PrisonPits[pit], 0, NONE_ID, false); };
    auto wait = [bsi](float seconds) { bsi->WaitGameTime(seconds); };

    anim(r1, 12);
    PitSoundAt(bsi, {2366, MINO_1, 0.65f});
    wait(0.2f);
    anim(r3, 12);
    wait(0.2f);
    anim(r2, 12);
    wait(0.1f);
    anim(r3, 13);
    bsi->SoundPlaySoundAtWaypoint(1262, WaypointIDs[MINO_3], -1.0f, 0, -1.0f, false);
    PitSoundAt(bsi, {1990, MINO_3, 0.55f});
    wait(0.15f);
    anim(r1, 13);
    PitSoundAt(bsi, {1262, MINO_1, 0.5f});
    wait(0.3f);
    anim(r2, 13);
    PitSoundAt(bsi, {1262, MINO_2, 0.65f});
    wait(0.1f);
    bsi->SoundPlaySound(2012, 0.4f, 0, -1.0f, false);
    open(2);
    PitSoundAt(bsi, {33, MINO_3, 0.35f});
    wait(0.15f);
    open(0);
    PitSoundAt(bsi, {1990, MINO_1, 0.75f});
    PitSoundAt(bsi, {2363, MINO_3, 0.55f});
    PitSoundAt(bsi, {33, MINO_1, 0.25f});
    wait(0.3f);
    open(1);
    PitSoundAt(bsi, {2362, MINO_2, 0.65f});
    PitSoundAt(bsi, {33, MINO_2, 0.3f});
    wait(0.4f);
    anim(r2, 14);
    wait(0.15f);
    anim(r1, 14);
    wait(0.15f);
    anim(r3, 14);
    wait(0.25f);
    wait(0.5f);
    anim(r2, 30);
    wait(0.15f);
    anim(r3, 30);
    wait(0.4f);
    anim(r1, 30);
    wait(0.3f);

    // Roadblocks 1 to 3 become passable before any rogue or minotaur is sent moving.
    bsi->SetRoadblockPassability(1, true);
    bsi->SetRoadblockPassability(2, true);
    bsi->SetRoadblockPassability(3, true);

    const unsigned int runTo = WAYPOINT("WP_PRISON_PIT_RUN_TO");
    bsi->UnitMoveWaypoint(r3, runTo, true, false, false, true);
    wait(0.15f);
    bsi->UnitMoveWaypoint(r2, runTo, true, false, false, true);
    wait(0.3f);
    bsi->UnitMoveWaypoint(r1, runTo, true, false, false, true);
    wait(0.15f);

    // The minotaurs are sent with the last flag false, where the rogues got true.
    for (unsigned int minotaur : s.PitMinotaurs)
        bsi->UnitMoveWaypoint(minotaur, WAYPOINT("WP_PRISON_PIT_TRIGGER"), true, false, false, false);

    PitSoundAt(bsi, {2363, MINO_3, 0.75f});
    PitSoundAt(bsi, {2366, MINO_2, 0.85f});
    bsi->CinematicEnd(1.0f, true);
    // The rogues are hidden only after CinematicEnd has been called.
    for (unsigned int rogue : s.PitRogues)
        bsi->UnitHide(rogue, true, false);
}

void PlayGateCinematic(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    PrepareSound(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_GATE_BREAKTHROUGH"));
    bsi->CinematicBegin(1.0f, true);

    // Construct 0 plays animation 74 three seconds before the gate object is swapped.
    bsi->UnitPlayAnimationOnce(s.GateConstruct[0], 74, NONE_ID);
    bsi->WaitGameTime(3);

    // The new object's ID replaces GateObject, so the scaling and any later use act on the
    // replacement.
    s.GateObject = bsi->ObjectReplaceObject(s.GateObject, 843, 0, false);
    bsi->ObjectScaleObject(s.GateObject, 1.5f);
    bsi->WaitGameTime(2);

    // Roadblock 0 opens only after the swap and a 2-second wait.
    bsi->SetRoadblockPassability(0, true);

    const unsigned int attack = WAYPOINT("WP_GATE_ALLIANCE_ATTACK");
    // Each unit in the four gate arrays goes to player 6 and moves to the attack waypoint.
    // GateConstructHard is a separate field and is not in these arrays.
    auto send = [bsi, attack](unsigned int unit) {
        bsi->UnitChangePlayer(unit, 6);
        bsi->UnitMoveWaypoint(unit, attack, false, false, false, false);
    };
    for (unsigned int unit : s.GateConstruct)
        send(unit);
    for (unsigned int unit : s.GateRogues)
        send(unit);
    for (unsigned int unit : s.GateRangers)
        send(unit);
    for (unsigned int unit : s.GateBerserkers)
        send(unit);

    bsi->CinematicEnd(1.0f, true);
}
