// Vanguard_Op_4: the three trials on the way to the seal of light: the
// pillar hall with its archers and falling pillars, the hall of undead lit
// by a sun beam, and the hydra pit.
#include "State.h"

namespace {

void LaunchTrialCinematic(BattleScriptInterface* bsi, void (*cinematic)(BattleScriptInterface*))
{
    // Each trial cinematic in this file is wrapped this way: a 1-second fade out, the cinematic,
    // then a 1-second fade in.
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    cinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
}

void Trial1Cinematic(BattleScriptInterface* bsi)
{
    // A lambda with no captures converts to the plain function pointer that LaunchTrialCinematic
    // takes, which is how the trial number is bound in.
    LaunchTrialCinematic(bsi, [](BattleScriptInterface* b) { TrialStartCinematic(b, 1); });
}

} // namespace

bool IsTrial1Archer(unsigned int unit)
{
    return IsOneOf(unit, g_Trial1Archers);
}

bool IsSunbeamVictim(unsigned int unit)
{
    // Mages and vampires only. These are the units that Trial2Fight registers near
    // WP_TEST2_SUNBEAM; the undead are not registered there.
    return IsOneOf(unit, g_Trial2Mages) || IsOneOf(unit, g_Trial2Vampires);
}

bool IsTrial2Unit(unsigned int unit)
{
    // All three trial-2 groups: 3 undead, 3 mages and 7 vampires.
    return IsSunbeamVictim(unit) || IsOneOf(unit, g_Trial2Undead);
}

void Trial1Setup(BattleScriptInterface* bsi)
{
    // Arms the falling pillar trap and four player-0 proximity triggers (radii 8, 10, 10, 8), then
    // places the two antechamber newts.
    bsi->RegisterTrapActivation(g_FallingPillarTrap);
    bsi->RegisterPlayerNearWaypoint(0, WP_TEST1_TRIGGER, 8);
    bsi->RegisterPlayerNearWaypoint(0, WP_ANTECHAMBER_TRIGGER, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_ANTECHAMBER_DAIS, 10);
    bsi->RegisterPlayerNearWaypoint(0, WP_TEST1_PILLAR_TRIGGER, 8);
    bsi->UnitCreate(225, 7, g_AntechamberNewts[0], WP_ANTECHAMBER_NEWT_1, false, true);
    bsi->UnitCreate(225, 7, g_AntechamberNewts[1], WP_ANTECHAMBER_NEWT_2, false, true);
}

void Trial1Step(BattleScriptInterface* bsi, unsigned int waypoint)
{
    if (waypoint == WP_ANTECHAMBER_TRIGGER) {
        const unsigned int targets[2] = {WP_ANTECHAMBER_NEWT_1_TARGET, WP_ANTECHAMBER_NEWT_2_TARGET};
        // A newt slot still holding NONE_ID is skipped. The objective is marked complete whether
        // or not any newt moved.
        for (unsigned int i = 0; i < 2; ++i)
            if (g_AntechamberNewts[i] != NONE_ID)
                bsi->UnitMoveWaypoint(g_AntechamberNewts[i], targets[i], true, false, false, true);
        bsi->MissionObjectiveMarkAsComplete(41, true);
    } else if (waypoint == WP_ANTECHAMBER_DAIS) {
        Trial1Cinematic(bsi);
    } else if (waypoint == WP_TEST1_TRIGGER) {
        const unsigned int places[5] = {WP_TEST1_ARCHER_1, WP_TEST1_ARCHER_2, WP_TEST1_ARCHER_3, WP_TEST1_ARCHER_4,
                                        WP_TEST1_ARCHER_5};
        // Easy creates archers 0 to 2 at the first three places; every other difficulty creates
        // all five. On easy, archer slots 3 and 4 are not created here.
        const unsigned int count = g_Difficulty == DIFFICULTY_EASY ? 3 : 5;
        for (unsigned int i = 0; i < count; ++i) {
            bsi->UnitCreateWithStateAnimState(115, 4, g_Trial1Archers[i], places[i], 84, false, true);
            SetOverrideByDifficulty(bsi, g_Difficulty, g_Trial1Archers[i], 144, 145, 146);
            bsi->MusicPlayMusic(15, 2, 1.0f, 30.0f, false, 0.0f);
            bsi->MusicLockTheme();
            bsi->UnitStandGround(g_Trial1Archers[i], false, false);
        }
    } else if (waypoint == WP_TEST1_PILLAR_TRIGGER) {
        // Ranges over both newt slots, and only a newt still alive pulls the pillar lever.
        for (unsigned int newt : g_AntechamberNewts)
            if (bsi->UnitIsUnitAlive(newt))
                bsi->UnitActivateObject(newt, g_PillarLever, 47, true, false, true);
    }
}

void FallingPillarTrap(BattleScriptInterface* bsi)
{
    // Every pillar in g_Trial1Pillars is activated toward WP_PILLAR_TRAP_TARGET, and both sounds
    // play at that same point.
    for (unsigned int pillar : g_Trial1Pillars)
        bsi->ObjectActivateMetaObject(pillar, WP_PILLAR_TRAP_TARGET);
    bsi->SoundPlaySoundAtWaypoint(2222, WP_PILLAR_TRAP_TARGET, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2332, WP_PILLAR_TRAP_TARGET, -1.0f, 0.0f, -1.0f, false);
}

void Trial1ArcherKilled(BattleScriptInterface* bsi)
{
    ++g_Trial1ArcherKills;
}

void Trial2Reached(BattleScriptInterface* bsi)
{
    LaunchTrialCinematic(bsi, [](BattleScriptInterface* b) { TrialStartCinematic(b, 2); });
}

void Trial2Fight(BattleScriptInterface* bsi)
{
    bsi->RegisterCountdownGameTimer(TIMER_HINT_126, 5.0f, NONE_ID);
    // Each mage gets its own waypoint. It registers near the sunbeam within radius 5, reports its
    // death and attacks player 0.
    const unsigned int mages[3] = {WP_TEST2_VAMP_MAGE_1, WP_TEST2_VAMP_MAGE_2, WP_TEST2_VAMP_MAGE_3};
    for (unsigned int i = 0; i < 3; ++i) {
        unsigned int& unit = g_Trial2Mages[i];
        bsi->UnitCreateWithStateAnimState(103, 4, unit, mages[i], 22, false, true);
        SetOverrideByDifficulty(bsi, g_Difficulty, unit, 150, 151, 152);
        bsi->RegisterUnitNearWaypoint(unit, WP_TEST2_SUNBEAM, 5);
        bsi->RegisterUnitKilled(unit);
        bsi->UnitAttackPlayerUnit(unit, 0, false);
    }
    // Four fighter and three mage waypoints, all spawned as type 102 with the same override set.
    // Their sunbeam radius is 4, one less than the mages'.
    const unsigned int vampires[7] = {WP_TEST2_VAMP_FIGHTER_1, WP_TEST2_VAMP_FIGHTER_2, WP_TEST2_VAMP_FIGHTER_3,
                                      WP_TEST2_VAMP_FIGHTER_4, WP_TEST2_VAMP_MAGE_4,    WP_TEST2_VAMP_MAGE_5,
                                      WP_TEST2_VAMP_MAGE_6};
    for (unsigned int i = 0; i < 7; ++i) {
        unsigned int& unit = g_Trial2Vampires[i];
        bsi->UnitCreateWithStateAnimState(102, 4, unit, vampires[i], 22, false, true);
        SetOverrideByDifficulty(bsi, g_Difficulty, unit, 147, 148, 149);
        bsi->RegisterUnitNearWaypoint(unit, WP_TEST2_SUNBEAM, 4);
        bsi->RegisterUnitKilled(unit);
        bsi->UnitAttackPlayerUnit(unit, 0, false);
    }
    // The undead created by DarkenSecondTrial are only now sent against player 0.
    for (unsigned int undead : g_Trial2Undead)
        bsi->UnitAttackPlayerUnit(undead, 0, false);
}

void SunbeamReached(BattleScriptInterface* bsi, unsigned int unit)
{
    // The unit passed in dies at once. For mages and vampires this is the fate IsSunbeamVictim
    // describes.
    bsi->UnitKillCritical(unit);
}

void Trial2UnitKilled(BattleScriptInterface* bsi)
{
    // Pre-increment compared with ==, so the 13th counted death (3 + 3 + 7) launches the passed
    // cinematic once. Later deaths pass 13 and never match again.
    if (++g_Trial2Kills == 13)
        LaunchTrialCinematic(bsi, Trial2PassedCinematic);
}

void TrialSoundsStart(BattleScriptInterface* bsi)
{
    // Fills g_CinematicSounds slots 2 and 3, which TrialSoundsStop fades out over 10 seconds.
    g_CinematicSounds[2] = bsi->SoundPlaySound(1210, 0.2f, 1.0f, -1.0f, false);
    g_CinematicSounds[3] = bsi->SoundPlaySound(1212, 0.2f, 10.0f, -1.0f, false);
}

void TrialSoundsStop(BattleScriptInterface* bsi)
{
    bsi->SoundStopSound(g_CinematicSounds[2], 10.0f);
    bsi->SoundStopSound(g_CinematicSounds[3], 10.0f);
}

void Trial3Reached(BattleScriptInterface* bsi)
{
    LaunchTrialCinematic(bsi, [](BattleScriptInterface* b) { TrialStartCinematic(b, 3); });
}

void HydraKilled(BattleScriptInterface* bsi)
{
    // The hydra's death only starts a 1.5-second timer. HydraJitter registers a further 3 seconds
    // before TIMER_TRIAL3_COMPLETE.
    bsi->RegisterCountdownGameTimer(TIMER_HYDRA_JITTER, 1.5f, NONE_ID);
}

void HydraJitter(BattleScriptInterface* bsi)
{
    bsi->CameraJitterFull(3.0f, 0.95f, 0.0f);
    bsi->RegisterCountdownGameTimer(TIMER_TRIAL3_COMPLETE, 3.0f, NONE_ID);
}

void Trial3Complete(BattleScriptInterface* bsi)
{
    // The objectives are marked only after the cinematic call returns. 127 is the objective that
    // TrialStartCinematic enables.
    LaunchTrialCinematic(bsi, Trial3PassedCinematic);
    bsi->MissionObjectiveMarkAsComplete(127, true);
    bsi->MissionObjectiveMarkAsComplete(42, false);
    bsi->RegisterCountdownGameTimer(TIMER_CHAMPION_REWARD, 1.0f, NONE_ID);
}

void ChampionReward(BattleScriptInterface* bsi)
{
    // Player 0's champion type picks the mission item, and the pairs are not in step: 137→148,
    // 138→151, 139→150, 140→149. Any other type gets nothing.
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    case 137:
        bsi->PlayerGiveMissionItem(0, 148, true);
        break;
    case 138:
        bsi->PlayerGiveMissionItem(0, 151, true);
        break;
    case 139:
        bsi->PlayerGiveMissionItem(0, 150, true);
        break;
    case 140:
        bsi->PlayerGiveMissionItem(0, 149, true);
        break;
    default:
        break;
    }
}
