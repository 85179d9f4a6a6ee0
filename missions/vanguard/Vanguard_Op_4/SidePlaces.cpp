// Vanguard_Op_4: the smaller places: the blood queen's chamber, the spies,
// the cave-ins, the falling and the cracked pillar, the gelatinous cube, the
// faerie rings, the road through the citadel brambles, the monument, the
// shrapnel traps, the hydra's sounds and the forgotten spirit.
#include "Cinematics.h"

void SwapBloodQueenLamps(BattleScriptInterface* bsi, unsigned int variant)
{
    // Variant 0 gives type 316 and any other value gives 1080: BloodQueenEntrance passes 1 and
    // BloodQueenLectern passes 0.
    const unsigned int type = variant == 0 ? 316 : 1080;
    for (unsigned int& lamp : g_BloodQueenLamps) {
        // ObjectGetPosition fills layer and position, so they must be read before the delete. The
        // new object's id is written back into the slot by reference, so the saved table names the
        // new lamp.
        L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
        L_Vector position(0.0f, 0.0f, 0.0f);
        bsi->ObjectGetPosition(lamp, layer, position);
        bsi->ObjectDeleteObject(lamp);
        lamp = bsi->ObjectCreateObjectAtPositionWithVariant(type, 0, layer, position.x, position.y, position.z,
                                                            0.0f, 1);
        bsi->ObjectPlayAnimation(lamp, 0, NONE_ID, false);
    }
}

void BloodQueenEntrance(BattleScriptInterface* bsi)
{
    bsi->GameCameraScrollToWayPoint(WP_BLOODQUEEN, 3.0f);
    // The fog reveal of radius 6 is undone with the same arguments in BloodQueenLectern.
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_BLOODQUEEN, 6);
    bsi->RegisterCountdownGameTimer(TIMER_BLOOD_QUEEN_CHAMBER, 2.0f, NONE_ID);
    SwapBloodQueenLamps(bsi, 1);
    const unsigned int scurry[3] = {WP_BLOODQUEEN_RAT_SCURRY_1, WP_BLOODQUEEN_RAT_SCURRY_2,
                                    WP_BLOODQUEEN_RAT_SCURRY_3};
    for (unsigned int i = 0; i < 3; ++i)
        Walk(bsi, g_BloodQueenRats[i], scurry[i]);
    bsi->ObjectPlayAnimation(g_BloodQueenStatue, 1, NONE_ID, false);
}

void BloodQueenChamberSounds(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySound(1255, 0.3f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(551, WP_BLOODQUEEN, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(463, WP_BLOODQUEEN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1157, WP_BLOODQUEEN_RAT_SCURRY_1, 1.0f, 0.0f, -1.0f, false);
    // The loop's handle is kept so that BloodQueenLectern can fade it out over 5 seconds.
    g_BloodQueenLoopSound = bsi->SoundPlaySoundAtWaypoint(552, WP_BLOODQUEEN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(462, WP_BLOODQUEEN, 1.0f, 1.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2471, WP_BLOODQUEEN, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(2461, 0.7f, 0.0f, -1.0f, false);
}

void BloodQueenLectern(BattleScriptInterface* bsi)
{
    bsi->ObjectPlayAnimation(g_BloodQueenLectern, 1, NONE_ID, false);
    bsi->ObjectPlayAnimation(g_BloodQueenStatue, 24, NONE_ID, false);
    bsi->ObjectActivateMetaObject(g_BloodQueenStatue, 0.0f);
    bsi->SoundPlaySoundAtWaypoint(1143, WP_BLOODQUEEN, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2590, WP_BLOODQUEEN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(670, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundStopSound(g_BloodQueenLoopSound, 5.0f);
    bsi->SoundPlaySound(1259, 1.0f, 0.0f, -1.0f, false);
    bsi->RegisterCountdownGameTimer(TIMER_BLOOD_QUEEN_SOUND, 1.5f, NONE_ID);
    SwapBloodQueenLamps(bsi, 0);
    bsi->AddLoreEntry(30, true);
    for (unsigned int entry : {33u, 32u, 31u, 34u})
        bsi->AddLoreEntry(entry, false);
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_BLOODQUEEN, 6);
    bsi->PlayerGiveGlobalExperience(0, 5000, false, NONE_ID, true);
}

void BloodQueenSound(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySoundAtWaypoint(678, WP_BLOODQUEEN, -1.0f, 0.0f, -1.0f, false);
}

void BloodQueenGoldTaken(BattleScriptInterface* bsi)
{
    // The count is read before it goes up. The sixth piece sees 5 and sets the flag, leaving
    // g_GoldTaken at 6, the size of g_BloodQueenGold. Later calls see 6 or more and leave the flag
    // as it is.
    if (g_GoldTaken++ == 5)
        g_AllGoldTaken = true;
}

// The scan does not stop at a match and never clears the flag, so once any slot matches,
// g_SpikeTrapSprung stays true.
void SpikeTrapTest(BattleScriptInterface* bsi, unsigned int trap)
{
    // Every slot counts, the four empty ones (0) included.
    for (unsigned int spike : g_SpikeTraps)
        if (trap == spike)
            g_SpikeTrapSprung = true;
}

void SpiesSeen(BattleScriptInterface* bsi, bool east)
{
    // g_SpiesSeen is saved, so the spy cinematic plays once per game, even when both spy waypoints
    // are reached or the game is reloaded; east is passed through to SpiesCinematic.
    if (g_SpiesSeen)
        return;
    g_SpiesSeen = true;
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_SPY_SPAWN, 10);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    SpiesCinematic(bsi, east);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

void CaveinEastStart(BattleScriptInterface* bsi)
{
    // The count restarts at 0 and the first zombie comes 0.3 seconds later; CaveinEastZombie then
    // chains the rest.
    g_CaveinEastSpawned = 0;
    bsi->RegisterCountdownGameTimer(TIMER_CAVEIN_EAST_ZOMBIE, 0.3f, NONE_ID);
    bsi->AddLoreEntry(63, true);
}

void CaveinEastZombie(BattleScriptInterface* bsi)
{
    // The count indexes the zombies: three at most.
    if (g_CaveinEastSpawned >= CAVEIN_ZOMBIE_COUNT)
        return;
    // i is the count before the increment. With a limit of 3 the calls use slots 0, 1 and 2 and
    // the counter ends at 3, where the guard above stops further calls. The timer is re-armed only
    // while the counter is below the limit.
    const unsigned int i = g_CaveinEastSpawned++;
    unsigned int& zombie = g_CaveinEastZombies[i];
    bsi->UnitCreate(47, 4, zombie, WP_CAVEIN_EAST_ZOMBIE[i], false, true);
    SetOverrideByDifficulty(bsi, g_Difficulty, zombie, 137, 138, 139);
    bsi->UnitFaceWaypoint(zombie, WP_CAVEIN_EAST, false, false);
    bsi->UnitPlayAnimationOnce(zombie, 71, NONE_ID);
    bsi->RegisterAnimationComplete(zombie, 2);
    if (g_CaveinEastSpawned < CAVEIN_ZOMBIE_COUNT)
        bsi->RegisterCountdownGameTimer(TIMER_CAVEIN_EAST_ZOMBIE, 0.3f, NONE_ID);
}

void CaveinEastZombieRisen(BattleScriptInterface* bsi, unsigned int zombie)
{
    bsi->UnitAttackPlayerUnit(zombie, 0, false);
}

void CaveinWest(BattleScriptInterface* bsi)
{
    bsi->AddLoreEntry(63, true);
    // Unlike the east cave-in, all west zombies come at once and hold their ground instead of
    // being sent to attack.
    for (unsigned int i = 0; i < CAVEIN_ZOMBIE_COUNT; ++i) {
        unsigned int& zombie = g_CaveinWestZombies[i];
        bsi->UnitCreate(47, 4, zombie, WP_CAVEIN_WEST_ZOMBIE[i], false, true);
        SetOverrideByDifficulty(bsi, g_Difficulty, zombie, 137, 138, 139);
        bsi->UnitFaceNearestPlayerUnit(zombie, 0, false, false);
        bsi->UnitPlayAnimationOnce(zombie, 71, NONE_ID);
        bsi->UnitStandGuard(zombie, false, false);
        bsi->UnitStandGround(zombie, true, false);
    }
}

void FallingPillarReached(BattleScriptInterface* bsi)
{
    unsigned int zerth = NONE_ID;
    // zerth only receives a value from the call and is not kept.
    bsi->ZerthFallLaunchZerth(zerth, WP_FALLING_PILLAR_ZERTHFALL, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    bsi->SoundPlaySound(1259, 0.7f, 0.0f, -1.0f, false);
    // The fall itself is left to TIMER_FALLING_PILLAR, 6 seconds on.
    bsi->RegisterCountdownGameTimer(TIMER_FALLING_PILLAR, 6.0f, NONE_ID);
}

void FallingPillarFalls(BattleScriptInterface* bsi)
{
    bsi->ObjectActivateObject(g_FallingPillar);
    bsi->SoundPlaySound(2461, 0.6f, 0.0f, -1.0f, false);
    bsi->ObjectEnableWalkableMesh(g_FallingPillar, true);
}

void CrackedPillar(BattleScriptInterface* bsi)
{
    // Only champion type 138 gets the scene; with any other champion this does nothing.
    if (bsi->PlayerGetSelectedChampionType(0) != 138)
        return;
    // Soft cinematic mode here keeps user control and the cursor on while the camera follows the
    // path and the line plays.
    bsi->CinematicBeginSoftCinematicMode(false, false, true);
    bsi->EnableUserControl();
    bsi->ShowCursor();
    bsi->SetTerrainLayerToAboveGround();
    bsi->CameraFollowPath(Name("CINE_CRACKED_PILLAR"));
    Wait(bsi, 1.0f);
    bsi->DialoguePlayLine(14, 1300, true, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    bsi->CinematicEndSoftCinematicMode();
}

void GelatinousCube(BattleScriptInterface* bsi)
{
    unsigned int cube = NONE_ID;
    // The cube's id stays local: no field keeps it, so it is neither saved nor referred to
    // elsewhere in these files.
    bsi->UnitCreate(35, 4, cube, WP_GELATINOUS_CUBE_SPAWN, false, true);
    SetOverrideByDifficulty(bsi, g_Difficulty, cube, 143, 156, 157);
}

void FaerieRingCinematic(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(0.0f);
    FaerieRingActivateCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

void LizardGridDestroyed(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_BRAMBLE_ROAD, 10.0f, NONE_ID);
}

void BrambleRoad(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    BrambleRoadCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    bsi->SetRoadblockPassability(1, true);
    bsi->MissionObjectiveMarkAsComplete(46, true);
    // g_BramblesOpened is saved from version 2 on, along with the ziggurat stair ids connected
    // next.
    g_BramblesOpened = true;
    bsi->ObjectConnectJumpLinks(g_ZigguratStairsAbove, g_ZigguratStairsBelow);
    // The soft cinematic and the radius-10 fog reveal begun here are ended by BramblesDone, so the
    // two must stay paired.
    bsi->CinematicBeginSoftCinematicMode(true, false, true);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_SILVERBLADE_SPAWN, 10);
    bsi->CameraMoveToCamWaypoint(Name("CWP_BRAMBLES"), 2.0f, true, true);
    bsi->RegisterCountdownGameTimer(TIMER_BRAMBLES_BURN, 3.0f, NONE_ID);
}

void BramblesBurn(BattleScriptInterface* bsi)
{
    bsi->SoundPlaySoundAtWaypoint(25, WP_SILVERBLADE_SPAWN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(500, WP_SILVERBLADE_SPAWN, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1259, -1.0f, 0.0f, -1.0f, false);
    bsi->ObjectKillObject(g_CitadelBrambles, true);
    bsi->RegisterCountdownGameTimer(TIMER_BRAMBLES_DONE, 2.0f, NONE_ID);
}

void BramblesDone(BattleScriptInterface* bsi)
{
    bsi->CinematicEndSoftCinematicMode();
    bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_SILVERBLADE_SPAWN, 10);
}

void CitadelBramblesDestroyed(BattleScriptInterface* bsi)
{
    // Destroying the brambles also opens roadblock 1, the same one BrambleRoad opens.
    bsi->SetRoadblockPassability(1, true);
}

void MonumentLore(BattleScriptInterface* bsi)
{
    bsi->AddLoreEntry(3, true);
}

void ShrapnelTrap(BattleScriptInterface* bsi, unsigned int k)
{
    // Only slots 0 and 1 exist in both trap tables; any other k is ignored.
    if (k >= 2)
        return;
    bsi->ObjectActivateMetaObject(g_ShrapnelTrapObjects[k], 15.0f);
    bsi->EnableTrap(g_ShrapnelTraps[k], false);
}

void HydraDistantSound(BattleScriptInterface* bsi)
{
    // g_HydraSounds is split in two: slots 0 to 2 hold the front sounds and 3 to 5 the distant
    // ones, each trio being sounds 2064, 2065 and 2066. Reaching the distant point starts the
    // distant trio and stops the front one; reaching the trigger point stops the distant trio.
    for (unsigned int i = 0; i < 3; ++i)
        g_HydraSounds[3 + i] = bsi->SoundPlaySoundAtWaypoint(2064 + i, Hydra_Distant_Sound, -1.0f, 0.0f, -1.0f, false);
    bsi->RegisterPlayerNearWaypoint(0, Hydra_Sound_Trigger, 6);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->SoundStopSound(g_HydraSounds[i], 1.0f);
}

void HydraDistantSoundFront(BattleScriptInterface* bsi)
{
    for (unsigned int i = 0; i < 3; ++i)
        g_HydraSounds[i] = bsi->SoundPlaySoundAtWaypoint(2064 + i, Hydra_Distant_Sound_Front, -1.0f, 0.0f, -1.0f,
                                                          false);
    bsi->RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound, 15);
}

void HydraSoundTrigger(BattleScriptInterface* bsi)
{
    bsi->RegisterNumUnitsNearWaypoint(0, 0, Hydra_Sound_Trigger, 50.0f, NONE_ID, BSE_OPERATOR_LESS_OR_EQUAL, NONE_ID,
                                      true);
    for (unsigned int i = 3; i < 6; ++i)
        bsi->SoundStopSound(g_HydraSounds[i], 1.0f);
}

void HydraSoundLeft(BattleScriptInterface* bsi)
{
    // Arms the front waypoint again, so the cycle of trios can restart.
    bsi->RegisterPlayerNearWaypoint(0, Hydra_Distant_Sound_Front, 15);
}

void ForgottenSpiritAppears(BattleScriptInterface* bsi)
{
    // The waypoint and the talk armed on the not yet existing spirit both
    // call it up: it appears once.
    if (g_ForgottenSpirit != 0)
        return;
    bsi->UnitCreateWithStateAnimState(178, 5, g_ForgottenSpirit, WP_FORGOTTEN_SPIRITS_1, 82, false, true);
    bsi->RegisterAnimationComplete(g_ForgottenSpirit, 9);
}

void ForgottenSpiritRisen(BattleScriptInterface* bsi)
{
    bsi->UnitFaceNearestPlayerUnit(g_ForgottenSpirit, 0, true, false);
    // The stream is built only here, once the spirit exists.
    BuildForgottenSpiritStream(bsi);
    StartStream(bsi, 22);
    bsi->RegisterDialogueLine(26);
}

void ForgottenSpiritSpoke(BattleScriptInterface* bsi)
{
    bsi->UnitPlayAnimationOnce(g_ForgottenSpirit, 84, NONE_ID);
    // Tag 10 here follows tag 9, which ForgottenSpiritAppears registers.
    bsi->RegisterAnimationComplete(g_ForgottenSpirit, 10);
    bsi->CinematicEndSoftCinematicMode();
}

void ForgottenSpiritGone(BattleScriptInterface* bsi)
{
    // g_ForgottenSpirit keeps the deleted id rather than 0, so ForgottenSpiritAppears will not
    // create the spirit again.
    bsi->UnitDelete(g_ForgottenSpirit);
}
