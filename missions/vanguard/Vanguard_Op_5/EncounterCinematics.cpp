// Vanguard_Op_5: the four encounter scenes: the warrior woken by the gong
// and the torture chamber (soft), the lair and the shrine (hard).
#include "CameraNames.h"
#include "DialogueStreamNodeParams.h"
#include "State.h"

// Soft cinematic for the warrior woken by the gong. It creates the warrior leader with a
// difficulty override, starts his one-line dialogue, and stages the four lesser warriors by timer.
void WarriorScene(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_ELDAVRIN_WARRIOR), 20, true);
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(W(WP_ELDAVRIN_WARRIOR), 50.0f, true, false, true);
    bsi->CameraMoveToCamWaypoint(CWP_WAKE_DEAD_CIN_SHOT_1, 2.0f, true, true);
    // Slots 0 and 1 are kept so TortureChamberScene can fade these two sounds out later.
    s.CinematicSounds[0] = bsi->SoundPlaySound(1208, 0.6f, 6.0f, -1.0f, false);
    s.CinematicSounds[1] = bsi->SoundPlaySound(1207, 0.3f, 6.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1081, W(WP_JAILMASTER), -1.0f, 0.0f, -1.0f, false);
    bsi->UnitCreateWithStateAnimState(61, PLAYER_CREATURES, s.WarriorLeader, W(WP_ELDAVRIN_WARRIOR), 71, false, true);
    OverrideByDifficulty(bsi, s.WarriorLeader, 184, 185, 186);
    bsi->SoundPlaySoundAtWaypoint(2512, W(WP_ELDAVRIN_WARRIOR), -1.0f, 2.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(443, W(WP_ELDAVRIN_WARRIOR), -1.0f, 0.0f, -1.0f, false);
    bsi->UnitSetObjectDrop(s.WarriorLeader, 4);

    DialogueStreamNodeParams node;
    node.Reset();
    node.Reset();
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateDialogueStream(stream, true, true, false);
    node.speakerUnit = s.WarriorLeader;
    node.actor = 116;
    node.line = 10400;
    // The line carries tag 26, and RegisterDialogueLine(26) below asks for that tag's event, which
    // OnDialogueLine routes through the sub-plots.
    node.eventTag2 = 26;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);
    bsi->RegisterDialogueLine(26);

    bsi->SoundPlaySoundAtWaypoint(490, W(WP_ELDAVRIN_WARRIOR), -1.0f, 0.0f, -1.0f, false);
    // The staggered start times give this order: warrior 1 at 1.3 s, 3 at 1.7 s, 2 at 2.1 s and 4
    // at 2.5 s. OnTimer sends each one to CreateLesserWarrior.
    bsi->RegisterCountdownGameTimer(TIMER_LESSER_WARRIOR_2, 2.1f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_LESSER_WARRIOR_3, 1.7f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_LESSER_WARRIOR_4, 2.5f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_LESSER_WARRIOR_1, 1.3f, NONE_ID);
}

// Soft cinematic at the torture chamber. The jailmaster is created only while Jailmaster is
// NONE_ID, so a second call makes no second one. If the script camera is off, the scene stops
// after that, with no dialogue and no kill watch on him.
void TortureChamberScene(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->CinematicBeginSoftCinematicModeWithWaypointThreshold(W(WP_TORTURE_CHAMBER), 50.0f, true, false, true);
    if (s.Jailmaster == NONE_ID) {
        bsi->UnitCreateWithStateAnimState(118, PLAYER_CREATURES, s.Jailmaster, W(WP_JAILMASTER), 71, false, true);
        OverrideByDifficulty(bsi, s.Jailmaster, 512, 513, 514);
    }
    if (!bsi->CinematicIsScriptCameraEnabled())
        return;

    bsi->CameraMoveToCamWaypoint(CWP_TORTURE_CHAMBER_CIN_SHOT_1, 2.0f, true, true);
    s.CinematicSounds[2] = bsi->SoundPlaySound(1211, 0.65f, 3.0f, -1.0f, false);
    const unsigned int eldavrin = W(WP_TORTURED_ELDAVRIN);
    bsi->SoundPlaySoundAtWaypoint(2470, eldavrin, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(462, eldavrin, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1254, 0.4f, 0.0f, -1.0f, false);
    s.ChamberSounds[0] = bsi->SoundPlaySoundAtWaypoint(1081, eldavrin, -1.0f, 0.0f, -1.0f, false);
    s.ChamberSounds[1] = bsi->SoundPlaySoundAtWaypoint(2512, eldavrin, 0.25f, 0.0f, -1.0f, false);

    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector position;
    // The chamber object goes where GetWaypoint puts the tortured prisoner's waypoint, turned -90
    // with variant 3. Its handle is kept in ChamberObject.
    bsi->GetWaypoint(eldavrin, layer, position.x, position.y, position.z);
    s.ChamberObject =
        bsi->ObjectCreateObjectAtPositionWithVariant(1015, 0, layer, position.x, position.y, position.z, -90.0f, 3);
    bsi->ObjectPlayAnimation(s.ChamberObject, 0, NONE_ID, false);

    bsi->UnitFaceWaypoint(s.Jailmaster, eldavrin, false, false);
    s.ChamberSounds[2] = bsi->SoundPlaySound(549, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(568, eldavrin, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(287, eldavrin, -1.0f, 0.0f, -1.0f, false);
    for (unsigned int torch : s.Torches)
        bsi->ObjectPlayAnimation(torch, 1, NONE_ID, false);
    bsi->SoundPlaySound(1259, 0.2f, 1.5f, -1.0f, false);
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_TORTURE_CHAMBER), 20, true);
    bsi->UnitPlayAnimationLooped(s.Jailmaster, 2, NONE_ID);

    // One node object is reused, and fields set for one add stay for the next. So the fourth node
    // keeps actor 90 and word 887 from the third, and only its line and tag change.
    DialogueStreamNodeParams node;
    node.Reset();
    node.Reset();
    unsigned int stream = NONE_ID;
    bsi->DialogueCreateDialogueStream(stream, true, true, false);
    node.speakerUnit = s.Jailmaster;
    node.line = 10400;
    node.actor = 90;
    node.hostWords[7] = 887;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    node.actor = 94;
    node.hostWords[7] = 1250;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    // Tags 40 and 22 are registered before the nodes that carry them are added and before the
    // stream starts.
    bsi->RegisterDialogueLine(40);
    node.line = 10405;
    node.eventTag2 = 40;
    node.actor = 90;
    node.hostWords[7] = 887;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->RegisterDialogueLine(22);
    node.line = 10410;
    node.eventTag2 = 22;
    bsi->DialogueAddNodeToDialogueStream(stream, node);
    bsi->DialogueStartDialogueStream(stream);

    // Kill watch on the jailmaster, so his death reaches OnUnitKilled.
    bsi->RegisterUnitKilled(s.Jailmaster);
    // Fades out the two warrior-scene sounds in slots 0 and 1 over 30 and 25, and this scene's
    // slot 2 over 10.
    bsi->SoundStopSound(s.CinematicSounds[0], 30.0f);
    bsi->SoundStopSound(s.CinematicSounds[1], 25.0f);
    bsi->SoundStopSound(s.CinematicSounds[2], 10.0f);
}

// Full cinematic for the lair boss, run below ground. Sound levels are kept first for
// AfterCinematic to restore, the visible layer is saved and put back at the end, and the music
// theme stays locked until the boss turns hostile.
void LairScene(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    KeepSoundLevels(bsi);
    const L_TERRAIN_LAYER visible = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToBelowGround();
    bsi->MusicPlayMusic(14, 2, 0.8f, 1.5f, false, 80.0f);
    bsi->MusicLockTheme();
    s.CinematicSounds[2] = bsi->SoundPlaySound(1211, 0.4f, 5.0f, -1.0f, false);
    s.CinematicSounds[3] = bsi->SoundPlaySound(1212, 0.6f, 8.0f, -1.0f, false);
    // The boss is made for PLAYER_CREATURES and turned hostile only after the waits, 1.0 + 2.7 +
    // 2.3 + 2.0 = 8.0 game seconds in.
    bsi->UnitCreateWithStateAnimState(77, PLAYER_CREATURES, s.LairBoss, W(WP_BEHOLDER), 71, false, true);
    bsi->UnitFaceNearestPlayerUnit(s.LairBoss, PLAYER_LOCAL, false, true);
    OverrideByDifficulty(bsi, s.LairBoss, 199, 200, 201);
    bsi->UnitSetObjectDrop(s.LairBoss, 3);
    bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_BEHOLDER), 20, true);
    bsi->CameraEnable();
    bsi->CinematicBegin(1.0f, true);
    bsi->CameraMoveToCamWaypoint(CWP_BEHOLDER_CIN_SHOT_1, 3.0f, true, true);
    bsi->SoundPlaySoundAtWaypoint(2528, W(WP_BEHOLDER_TRIGGER), 1.0f, 1.5f, -1.0f, false);
    bsi->WaitGameTime(1.0f);
    bsi->ObjectPlayAnimation(s.ArenaObject, 0, NONE_ID, false);
    bsi->WaitGameTime(2.7f);
    bsi->SoundPlaySoundAtWaypoint(2529, W(WP_BEHOLDER_TRIGGER), 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1130, -1.0f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.3f);
    bsi->UnitPlayAnimationOnce(s.LairBoss, 85, NONE_ID);
    bsi->SoundPlaySound(2181, 0.6f, 0.0f, -1.0f, false);
    bsi->WaitGameTime(2.0f);
    bsi->UnitChangePlayer(s.LairBoss, PLAYER_HOSTILE);
    bsi->RegisterUnitKilled(s.LairBoss);
    bsi->MusicSetMusicPlayList(false, 14, 3, 17, 7, 19, 9, NONE_ID, NONE_ID, NONE_ID, NONE_ID);
    bsi->MusicUnlockTheme();
    // Slots 2 and 3 are reused from the earlier scenes and are faded out here over 20 and 25.
    bsi->SoundStopSound(s.CinematicSounds[2], 20.0f);
    bsi->SoundStopSound(s.CinematicSounds[3], 25.0f);
    bsi->ObjectPlayAnimation(s.ArenaObject, 1, NONE_ID, false);
    bsi->CinematicEnd(1.0f, true);
    bsi->SetVisibleTerrainLayer(visible);
}

// Short cinematic for the shrine. A phoenix appears for player 0 at its spawn while the camera
// follows the activation path, then the visible layer is put back. The phoenix id stays local and
// is not kept in state.
void ShrineScene(BattleScriptInterface* bsi)
{
    const L_TERRAIN_LAYER visible = bsi->GetVisibleTerrainLayer();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraEnable();
    bsi->SetTerrainLayerToAboveGround();
    unsigned int phoenix = NONE_ID;
    bsi->UnitCreateWithStateAnimState(151, 0, phoenix, W(WP_PHOENIX_SPAWN), 71, false, true);
    bsi->CameraFollowPath(L_String("CP_PHOENIX_ACTIVATE"));
    bsi->CinematicBegin(0.5f, true);
    bsi->WaitGameTime(3.0f);
    bsi->SetVisibleTerrainLayer(visible);
    bsi->CinematicEnd(1.0f, true);
}
