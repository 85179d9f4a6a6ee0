// Vanguard_Op_5: the launchers around the hard cinematics, and the reset
// that turns the opening's scenery into the first camp's guards.
#include "State.h"

// Delegates to g_KeptSound. The opening cinematic calls it before it changes music and sound.
void KeepSoundLevels(BattleScriptInterface* bsi)
{
    g_KeptSound.Keep(bsi);
}

// The after-cinematic timer, at 1.1 s, runs a little longer than the 1-second fade-in, which does
// not wait.
void LaunchOpening(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    OpeningCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    g_Op5State.ObjectivesScreenPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_CINEMATIC, 1.1f, NONE_ID);
}

// Unlike the other launchers it starts no after-cinematic timer. It completes objective 197 and
// adds a hint and a lore entry.
void LaunchShrine(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    ShrineScene(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(1.0f, true);
    bsi->MissionObjectiveMarkAsComplete(197, true);
    bsi->AddHint(139);
    bsi->AddLoreEntry(67, true);
}

void LaunchLair(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    LairScene(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    // The lair scene lowered the sound levels: timer 1 gives them back.
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_CINEMATIC, 1.1f, NONE_ID);
}

void LaunchClosing(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    // Asked before the cinematic, which deletes every unit of the battle.
    const bool summonerDead = !bsi->UnitIsUnitAlive(s.Summoner);
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    ClosingCinematic(bsi);
    // The objectives screen is marked not pending, as in LaunchOpening.
    s.ObjectivesScreenPending = 0;
    bsi->RegisterCountdownGameTimer(TIMER_AFTER_CINEMATIC, 1.1f, NONE_ID);
    // Objective 172 is completed only when the summoner died and MinionsKilled is 0.
    if (summonerDead && s.MinionsKilled == 0) {
        bsi->MissionObjectiveEnable(172, bsi->GetPlayer(0), NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(172, false);
    }
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    // g_BattleEnded is set before EndGame is asked for.
    g_BattleEnded = true;
    bsi->EndGame(true, BSE_NO_EVENT);
}

// Called at the end of OpeningCinematic. It deletes every opening unit and puts the chief and
// three shamans back at the guard posts as player 2. It registers their deaths and two 14-radius
// rings, watches players 1 and 2 for combat, and resets the shroud.
void PostOpeningReset(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    for (unsigned int unit : s.OpeningHeroes)
        bsi->UnitDelete(unit);
    bsi->UnitDelete(s.OpeningArchons[0]);
    bsi->UnitDelete(s.OpeningArchons[1]);
    bsi->UnitDelete(s.OpeningPhantasms[0]);
    bsi->UnitDelete(s.OpeningPhantasms[1]);
    bsi->UnitDelete(s.OpeningChief);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitDelete(s.OpeningShamans[i]);

    bsi->UnitCreate(234, 2, s.GuardChief, W(WP_GUARD_WOAWEN), false, true);
    bsi->UnitStandGuard(s.GuardChief, true, false);
    // posts[i] pairs with GuardShamans[i] in each of the three loops below.
    const Waypoint posts[] = {WP_GUARD_SHAMAN_1, WP_GUARD_SHAMAN_2, WP_GUARD_SHAMAN_3};
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitCreate(222, 2, s.GuardShamans[i], W(posts[i]), false, true);
        bsi->UnitStandGuard(s.GuardShamans[i], true, false);
    }
    bsi->UnitGuardWaypoint(s.GuardChief, W(WP_GUARD_WOAWEN), false, false);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->UnitGuardWaypoint(s.GuardShamans[i], W(posts[i]), false, false);
    bsi->RegisterUnitKilled(s.GuardChief);
    for (unsigned int i = 0; i < 3; ++i)
        bsi->RegisterUnitKilled(s.GuardShamans[i]);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_RING_1), 14);
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_RING_2), 14);
    bsi->RegisterAnyPlayerUnitInCombat(1);
    bsi->RegisterAnyPlayerUnitInCombat(2);
    bsi->ResetShroud();
}
