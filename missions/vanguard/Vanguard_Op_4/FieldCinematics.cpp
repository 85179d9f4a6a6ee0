// Vanguard_Op_4: the short cinematics of the battle: the citadel leader
// hearing an archer's report (walls repaired, land bridge taken, road through
// the brambles), the golem waking, the graveyard cleansed, the spies, the
// faerie ring and the dwarven shrine.
#include "Cinematics.h"

namespace {

// The report archer and the citadel leader; the archer walks to the leader.
void CreateReporters(BattleScriptInterface* bsi)
{
    // The new archer's ID is written into slot 1 of g_CitadelReportUnits through this reference,
    // and each report cinematic reads that same slot afterwards.
    unsigned int& archer = g_CitadelReportUnits[1];
    bsi->UnitCreate(222, 7, archer, WP_CITADEL_ARCHER_1, false, true);
    // The walk toward the report waypoint is ordered at once, before the leader exists.
    Walk(bsi, archer, WP_CITADEL_WOWEN_REPORT);
    // The leader's ID goes into g_CitadelLeader. Every cinematic that calls CreateReporters
    // deletes that unit at its end.
    bsi->UnitCreate(259, 7, g_CitadelLeader, WP_CITADEL_WOWEN, false, true);
}

// Turns each unit toward the other, using the same flags on both calls.
void FaceEachOther(BattleScriptInterface* bsi, unsigned int a, unsigned int b)
{
    bsi->UnitFaceUnit(a, b, true, true);
    bsi->UnitFaceUnit(b, a, true, true);
}

// Fills slots 0 to 2 of g_CinematicSounds. Slot 0 gets the caller's sound, volume and fade, while
// slots 1 and 2 get fixed sounds. Callers stop these three slots before they end.
void ReportSounds(BattleScriptInterface* bsi, unsigned int first, float firstVolume, float firstFade)
{
    g_CinematicSounds[0] = bsi->SoundPlaySound(first, firstVolume, firstFade, -1.0f, false);
    g_CinematicSounds[1] = bsi->SoundPlaySound(1239, 0.4f, 1.0f, -1.0f, false);
    g_CinematicSounds[2] = bsi->SoundPlaySound(1241, 0.2f, 1.0f, -1.0f, false);
}

// Plays a one-shot sound and discards its handle, so it cannot be stopped later. fade defaults to
// 0.
void Sound(BattleScriptInterface* bsi, unsigned int sound, float volume, float fade = 0.0f)
{
    bsi->SoundPlaySound(sound, volume, fade, -1.0f, false);
}

} // namespace

// Walls report. It creates the leader and the archer, then cuts the camera across three waypoints
// while the archer speaks two lines around the leader's reply. It then sends the archer back,
// stops the sounds, restores the layer and deletes both units.
void WallsReportCinematic(BattleScriptInterface* bsi)
{
    // This const reference into g_CitadelReportUnits is bound before CreateReporters runs, so it
    // sees the ID that the create writes.
    const unsigned int& archer = g_CitadelReportUnits[1];
    CreateReporters(bsi);
    // Ordered to the waypoint ID 0, as the scene has always done; the walk
    // to the leader is given again once the cinematic has begun.
    bsi->UnitMoveWaypoint(archer, 0, true, false, false, true);
    // The saved layer is restored after CinematicEnd.
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_2"), 0.0f, true, true);
    ReportSounds(bsi, 1224, 0.3f, 1.0f);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitMoveWaypoint(archer, WP_CITADEL_WOWEN_REPORT, true, true, false, true);
    FaceEachOther(bsi, archer, g_CitadelLeader);
    // Each camera move lasts as long as the line spoken over it, because LineSeconds gets the same
    // two numbers as the Line or Say call that follows.
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT"), LineSeconds(bsi, 39, 1300), true, true);
    Line(bsi, 39, 1300, true, 250, archer, NONE_ID, NONE_ID);
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_2"), LineSeconds(bsi, 51, 1300), true, true);
    Say(bsi, 51, 1300, true, 500, g_CitadelLeader, 0);
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_3"), LineSeconds(bsi, 39, 1305), true, true);
    Line(bsi, 39, 1305, true, 200, archer, NONE_ID, NONE_ID);
    // The archer is sent back toward its spawn waypoint while the cinematic is still running.
    bsi->UnitMoveWaypoint(archer, WP_CITADEL_ARCHER_1, false, false, false, true);
    // Stops the three slots that ReportSounds filled, each with a 1 s fade.
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(g_CinematicSounds[i], 1.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    // Both units were created by CreateReporters at the start and are removed here.
    bsi->UnitDelete(g_CitadelLeader);
    bsi->UnitDelete(archer);
}

// Land-bridge report. While the archer's line plays, sounds mark its timing. The leader then
// reacts, and a storm is set on the saved layer before the leader's reply. The units are deleted
// afterwards.
void LandbridgeReportCinematic(BattleScriptInterface* bsi)
{
    const unsigned int& archer = g_CitadelReportUnits[1];
    CreateReporters(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    CinematicFog(bsi);
    // Slot 0 gets sound 2007 at 0.8 with an 11 s fade. Slots 1 and 2 get the usual ReportSounds
    // pair.
    ReportSounds(bsi, 2007, 0.8f, 11.0f);
    bsi->SoundPlaySoundAtWaypoint(207, WP_CITADEL_WOWEN_REPORT, 0.2f, 0.0f, -1.0f, false);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT"), 0.0f, true, true);
    // The camera sits on its first waypoint for half a second before CinematicBegin.
    Wait(bsi, 0.5f);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitMoveWaypoint(archer, WP_CITADEL_WOWEN_REPORT, true, true, false, true);
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_2"), LineSeconds(bsi, 39, 1310), true, true);
    FaceEachOther(bsi, archer, g_CitadelLeader);
    // This call does not block (false). The returned reportMs goes to WaitOutLine together with
    // 2000, which matches the 2 s already waited in WaitSystem.
    const unsigned int reportMs = Line(bsi, 39, 1310, false, 0, archer, NONE_ID, NONE_ID);
    WaitSystem(bsi, 2.0f);
    // This one-shot pair plays partway through the archer's line. The same sound 82 recurs three
    // more times below.
    Sound(bsi, 82, 1.0f);
    Sound(bsi, 1255, 0.9f, 1.0f);
    WaitOutLine(bsi, reportMs, 2000);
    Sound(bsi, 82, 1.0f);
    Sound(bsi, 1259, 1.0f);
    Wait(bsi, 0.25f);
    // The leader's animation comes right after the line finishes and the quarter-second wait.
    bsi->UnitPlayAnimationOnce(g_CitadelLeader, 12, NONE_ID);
    bsi->SoundStopSound(g_CinematicSounds[3], 1.0f);
    bsi->SoundPlaySoundAtWaypoint(2601, WP_CITADEL_WOWEN_REPORT, -1.0f, 0.0f, -1.0f, false);
    Wait(bsi, 1.0f);
    Sound(bsi, 82, 1.0f);
    Sound(bsi, 1259, 1.0f);
    // Humidity, light colours and the lightning flash are all set on the layer saved at the start,
    // the one the player sees again after the cinematic.
    bsi->WeatherSetMaxHumidity(100.0f, layer);
    bsi->WeatherSetHumidity(100.0f, layer);
    bsi->SetSunLight(100, 100, 110, layer);
    bsi->SetAmbientLight(80, 80, 90, layer);
    bsi->SetFillLight(60, 60, 70, layer);
    bsi->WeatherFlashLightning(layer);
    // The archer walks off to the second archer waypoint during the storm, without blocking.
    Walk(bsi, archer, WP_CITADEL_ARCHER_2);
    Sound(bsi, 83, 1.0f);
    Wait(bsi, 1.0f);
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_3"), LineSeconds(bsi, 51, 1305), true, true);
    // The leader's reply blocks, and the camera move above is sized to match it.
    Say(bsi, 51, 1305, true, 0, g_CitadelLeader, 4);
    // Slot 0 fades out over 5 s, longer than the 1 s fades of slots 1 and 2.
    bsi->SoundStopSound(g_CinematicSounds[0], 5.0f);
    bsi->SoundStopSound(g_CinematicSounds[1], 1.0f);
    bsi->SoundStopSound(g_CinematicSounds[2], 1.0f);
    Sound(bsi, 81, 1.0f);
    bsi->CinematicEnd(1.0f, true);
    // Both units came from CreateReporters and are removed here.
    bsi->UnitDelete(g_CitadelLeader);
    bsi->UnitDelete(archer);
    // The storm stays: the layer is not put back.
}

// Bramble road. It hides every unit of players 0 to 7 and builds its own cast in locals. The
// leader gives one line, the cast walks off and roadblock 1 becomes passable. It then unhides
// everyone, deletes the cast and deletes all of player 1's units.
void BrambleRoadCinematic(BattleScriptInterface* bsi)
{
    // Hides players 0 through 7 inclusive, eight players in all. The matching loop near the end
    // unhides the same range.
    for (unsigned int player = 0; player <= 7; ++player)
        bsi->UnitHideAll(true, player, false);
    // The IDs live only in these locals and not in the global report slots, so this function must
    // delete the units itself.
    unsigned int archer = NONE_ID, shaman1 = NONE_ID, shaman2 = NONE_ID, leader = NONE_ID;
    bsi->UnitCreate(222, 7, archer, WP_CITADEL_WOWEN_REPORT, false, true);
    bsi->UnitCreate(228, 7, shaman1, WP_CITADEL_SHAMAN_1, false, true);
    bsi->UnitCreate(228, 7, shaman2, WP_CITADEL_SHAMAN_2, false, true);
    bsi->UnitCreate(259, 7, leader, WP_CITADEL_WOWEN, false, true);
    bsi->UnitFaceUnit(archer, leader, false, false);
    // Only these four are unhidden after the hide-all, so they are the only units visible in the
    // scene.
    for (unsigned int unit : {archer, leader, shaman1, shaman2})
        bsi->UnitHide(unit, false, false);
    ReportSounds(bsi, 1224, 0.3f, 1.0f);
    CinematicFog(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT"), 0.0f, true, true);
    bsi->CinematicBegin(1.0f, true);
    bsi->UnitFaceWaypoint(leader, WP_CITADEL_WOWEN_REPORT, true, false);
    // A 6 s camera move runs alongside the leader's line, which blocks.
    bsi->CameraMoveToCamWaypoint(Name("CINE_WOWEN_REPORT_2"), 6.0f, true, true);
    Say(bsi, 51, 1315, true, 0, leader, 3);
    Walk(bsi, archer, WP_CITADEL_ARCHER_1);
    Walk(bsi, leader, WP_CITADEL_WOWEN_RETREAT);
    Walk(bsi, shaman1, WP_CITADEL_WOWEN_RETREAT);
    Walk(bsi, shaman2, WP_CITADEL_WOWEN_RETREAT);
    // Roadblock 1 is opened here. LookupObjects closes it at setup.
    bsi->SetRoadblockPassability(1, true);
    Wait(bsi, 2.0f);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(g_CinematicSounds[i], 1.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    for (unsigned int player = 0; player <= 7; ++player)
        bsi->UnitHideAll(false, player, false);
    bsi->UnitDelete(leader);
    bsi->UnitDelete(shaman1);
    bsi->UnitDelete(shaman2);
    bsi->UnitDelete(archer);
    // Player 1's units are removed as the scene ends, after the cast itself is deleted.
    bsi->DeleteAllUnitsForPlayer(1);
}

// Golem wake. It hides player 0's units and plays the pile animation, then creates the golem in a
// set animation state at the pile's waypoint. After the wake animations it hands the golem to
// player 4, registers its death and sets it to guard.
void GolemWakeCinematic(BattleScriptInterface* bsi)
{
    bsi->UnitHideAll(true, 0, false);
    bsi->MusicPlayMusic(19, 1, 1.0f, 4.0f, false, 59.0f);
    g_CinematicSounds[0] = bsi->SoundPlaySound(1211, 0.2f, 1.0f, -1.0f, false);
    g_CinematicSounds[1] = bsi->SoundPlaySound(1239, 0.4f, 1.0f, -1.0f, false);
    g_CinematicSounds[2] = bsi->SoundPlaySound(1241, 0.2f, 1.0f, -1.0f, false);
    g_CinematicSounds[3] = bsi->SoundPlaySound(1208, 0.4f, 8.0f, -1.0f, false);
    // The far clip plane is saved, cut to 75 for the shot, and put back before CinematicEnd.
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(75.0f);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_ZERTHGOLEM"));
    bsi->CinematicBegin(1.0f, true);
    bsi->ObjectPlayAnimation(g_ZerthGolemPile, 30, NONE_ID, false);
    // The new golem's ID goes into g_ZerthGolem before the difficulty override and the zero gold
    // value are applied to it.
    bsi->UnitCreateWithStateAnimState(22, 5, g_ZerthGolem, WP_ZERTH_GOLEM, 83, false, true);
    SetOverrideByDifficulty(bsi, g_Difficulty, g_ZerthGolem, 209, 208, 210);
    bsi->UnitSetGoldValue(g_ZerthGolem, 0.0f);
    // The pile object is deleted only after the golem has been created at its waypoint.
    bsi->ObjectDeleteObject(g_ZerthGolemPile);
    Sound(bsi, 1260, 0.4f);
    bsi->UnitPlayAnimationOnce(g_ZerthGolem, 71, NONE_ID);
    Wait(bsi, 3.0f);
    bsi->MusicStopMusic(2.0f);
    Wait(bsi, 2.0f);
    bsi->UnitPlayAnimationOnce(g_ZerthGolem, 30, NONE_ID);
    // The change of owner, the kill registration and g_GolemWoken all happen after the 5 s of wake
    // animation. LookupObjects resets g_GolemWoken to false.
    bsi->UnitChangePlayer(g_ZerthGolem, 4);
    bsi->RegisterUnitKilled(g_ZerthGolem);
    g_GolemWoken = true;
    bsi->UnitGuardWaypoint(g_ZerthGolem, WP_ZERTH_GOLEM, false, false);
    bsi->MusicPlayMusic(18, 2, 1.0f, 0.0f, false, 0.0f);
    // Slot 0 fades over 20 s and slot 3 over 10 s, so both outlast the end of the cinematic.
    bsi->SoundStopSound(g_CinematicSounds[0], 20.0f);
    bsi->SoundStopSound(g_CinematicSounds[1], 1.0f);
    bsi->SoundStopSound(g_CinematicSounds[2], 1.0f);
    bsi->SoundStopSound(g_CinematicSounds[3], 10.0f);
    bsi->CameraSetFarClipPlane(farClip);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    // The playlist is set after CinematicEnd, with NONE_ID filling the unused entries.
    bsi->MusicSetMusicPlayList(false, 18, 17, 21, 3, 2, 9, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->UnitHideAll(false, 0, false);
}

// Graveyard cleansing. It lowers the music, places two objects at the waterfall waypoints and
// swaps the mists for lights. It then kills the tainted brambles, cross-fades the waterfall and
// restores the volume after 9 s in all.
void GraveyardCleansedCinematic(BattleScriptInterface* bsi)
{
    bsi->UnitHideAll(true, 0, false);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->MusicSetVolume(0.3f, 1.5f);
    unsigned int potion = NONE_ID;
    // The same local receives both created IDs in turn, and neither ID is used afterwards.
    bsi->ObjectCreateObject(717, 0, potion, WP_WATERFALL_POTION_1, 0.0f);
    bsi->ObjectCreateObject(717, 0, potion, WP_WATERFALL_POTION_2, 0.0f);
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_GRAVEYARD_CLEANSED"));
    bsi->CinematicBegin(1.0f, true);
    // All mist effects are turned off, and the first three light effects are turned on. These are
    // the three lights that LookupObjects fetched and disabled.
    for (unsigned int mist : g_GraveyardMists)
        bsi->EffectEnableEffect(mist, false);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->EffectEnableEffect(g_GraveyardLights[i], true);
    Wait(bsi, 2.0f);
    bsi->ObjectKillObject(g_TaintedBrambles[0], true);
    bsi->ObjectKillObject(g_TaintedBrambles[1], true);
    bsi->SoundPlaySoundAtWaypoint(654, WP_WATERFALL_POTION_1, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(129, WP_WATERFALL_POTION_1, -1.0f, 2.0f, -1.0f, false);
    // LookupObjects started this object's cross-fade with 10 and 1.0f. Here it runs with 2000 and
    // 0.0f.
    bsi->ObjectStartCrossFade(g_TaintedWaterfall, 2000, 0.0f);
    Wait(bsi, 4.0f);
    Wait(bsi, 3.0f);
    // Raises the music back to 0.8 from the 0.3 set at the start, with the same 1.5 s ramp.
    bsi->MusicSetVolume(0.8f, 1.5f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    bsi->UnitHideAll(false, 0, false);
}

// Spies. The east flag picks only the camera path and the alert waypoint; the rest is shared. Two
// player-2 units are created without battle gear 117, turn toward their look-at waypoints and then
// the alert waypoint, get the gear back, and are given retreat waypoints after the cinematic.
void SpiesCinematic(BattleScriptInterface* bsi, bool east)
{
    bsi->UnitHideAll(true, 0, false);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    CinematicFog(bsi);
    bsi->CameraEnable();
    bsi->CameraFollowPath(Name(east ? "CINE_SPY_EAST" : "CINE_SPY_WEST"));
    unsigned int skulk1 = NONE_ID, skulk2 = NONE_ID;
    // Both units are set to level 4 and lose gear 117 before CinematicBegin, so they appear
    // without it.
    bsi->UnitCreate(204, 2, skulk1, WP_SPY_SKULK_1_SPAWN, true, true);
    bsi->UnitCreate(204, 2, skulk2, WP_SPY_SKULK_2_SPAWN, true, true);
    bsi->UnitSetLevel(skulk1, 4);
    bsi->UnitSetLevel(skulk2, 4);
    bsi->UnitBattleGearRemoveBattleGear(skulk1, 117);
    bsi->UnitBattleGearRemoveBattleGear(skulk2, 117);
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 2.0f);
    bsi->UnitFaceWaypoint(skulk1, WP_SPY_SKULK_1_LOOKAT, true, false);
    bsi->UnitFaceWaypoint(skulk2, WP_SPY_SKULK_2_LOOKAT, true, false);
    Wait(bsi, 2.0f);
    // Both units turn toward the same alert point, and the alert sound follows at the first unit's
    // spawn.
    const unsigned int alert = east ? WP_SPY_ALERT_EAST : WP_SPY_ALERT_WEST;
    bsi->UnitFaceWaypoint(skulk1, alert, true, false);
    bsi->UnitFaceWaypoint(skulk2, alert, true, false);
    bsi->SoundPlaySoundAtWaypoint(2600, WP_SPY_SKULK_1_SPAWN, 1.0f, 0.0f, -1.0f, false);
    Wait(bsi, 2.0f);
    bsi->UnitBattleGearGiveBattleGear(skulk1, 117);
    bsi->UnitBattleGearGiveBattleGear(skulk2, 117);
    Wait(bsi, 3.0f);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
    // Retreat waypoints are set only after CinematicEnd and the layer restore.
    bsi->UnitSetWaypoint(skulk1, WP_SPY_SKULK_1_RETREAT);
    bsi->UnitSetWaypoint(skulk2, WP_SPY_SKULK_2_RETREAT);
    bsi->UnitHideAll(false, 0, false);
}

// Faerie ring activation. It cross-fades and animates both rings, removes the tainted vine decals
// and the vine objects, then links the two rings by jump links after a 6 s wait.
void FaerieRingActivateCinematic(BattleScriptInterface* bsi)
{
    CinematicFog(bsi);
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CinematicBegin(1.0f, true);
    Wait(bsi, 0.5f);
    // The camera path starts half a second after CinematicBegin, not before it.
    bsi->CameraFollowPath(Name("CINE_FAERIE_RING_ACTIVATE"));
    Wait(bsi, 2.5f);
    // LookupObjects started both rings with 10, 1.0f and animation 30. Here they run with 5000,
    // 0.0f and animation 0.
    bsi->ObjectStartCrossFade(g_FaerieRingNw, 5000, 0.0f);
    bsi->ObjectPlayAnimation(g_FaerieRingNw, 0, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(654, Fearie_Ring_Sound_1, -1.0f, 0.0f, -1.0f, false);
    bsi->ObjectStartCrossFade(g_FaerieRingSe, 5000, 0.0f);
    bsi->ObjectPlayAnimation(g_FaerieRingSe, 0, NONE_ID, false);
    bsi->DecalKillDecal(g_FaerieVinesTainted[0]);
    bsi->DecalKillDecal(g_FaerieVinesTainted[1]);
    bsi->SoundPlaySoundAtWaypoint(559, Fearie_Ring_Sound_1, 0.3f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(559, Fearie_Ring_Sound_2, 0.3f, 0.0f, -1.0f, false);
    bsi->ObjectKillObject(g_FaerieRingNwVinesDest, true);
    bsi->ObjectKillObject(g_FaerieRingSwVines, true);
    Wait(bsi, 6.0f);
    // The jump link between the north-west and south-east rings is made only at the end of the
    // scene.
    bsi->ObjectConnectJumpLinks(g_FaerieRingNw, g_FaerieRingSe);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
}

// Dwarven shrine. It widens the far clip to 100, closes roadblock 6, holds the camera on the
// shrine for 3 s of sound, and restores clip and layer.
void DwarvenShrineCinematic(BattleScriptInterface* bsi)
{
    const L_TERRAIN_LAYER layer = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    bsi->CameraEnable();
    const float farClip = bsi->CameraGetFarClipPlane();
    bsi->CameraSetFarClipPlane(100.0f);
    // Roadblock 6 is closed here. LookupObjects opens it at setup.
    bsi->SetRoadblockPassability(6, false);
    bsi->CameraMoveToCamWaypoint(Name("CINE_DWARVEN_SHRINE_POP"), 0.0f, true, true);
    bsi->CinematicBegin(1.0f, true);
    Sound(bsi, 2011, 0.6f);
    Wait(bsi, 1.0f);
    Sound(bsi, 2599, 1.0f);
    Wait(bsi, 2.0f);
    bsi->CameraSetFarClipPlane(farClip);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(layer);
}
