// Marshborn_Op_3: what the player's first approach to each side area wakes,
// the cube lair, the tunnel tyrants with their thralls (objective 206) and
// the tyrant lair that keeps the tomb wall closed (objective 209).
#include "State.h"

namespace {

// Spawns the cube boss as type 0 for player 5 at its waypoint and gives it object drop 23. It then
// passes the mission difficulty and three override values to SetOverrideByDifficulty. The two
// type-35 cubes get the same treatment with their own three values.
void CubeLair(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->AddLoreEntry(78, true);
    bsi->UnitCreateAtExactWaypointLocation(0, 5, s.CubeBoss, Waypoint(WP_CUBELAIR_CUBEBOSS), false, true);
    bsi->UnitSetObjectDrop(s.CubeBoss, 23);
    SetOverrideByDifficulty(bsi, s.Difficulty, s.CubeBoss, 304, 410, 305);
    for (WaypointName at : {WP_CUBELAIR_CUBE_1, WP_CUBELAIR_CUBE_2}) {
        // The cube id is reset to NONE_ID on each pass and never stored in State, so later code
        // cannot refer to these cubes.
        unsigned int cube = NONE_ID;
        bsi->UnitCreateAtExactWaypointLocation(35, 5, cube, Waypoint(at), false, true);
        SetOverrideByDifficulty(bsi, s.Difficulty, cube, 298, 409, 299);
    }
    // Only the boss's death is registered; the two cubes' deaths are not.
    bsi->RegisterUnitKilled(s.CubeBoss);
}

// The tyrant and thrall ids go into State arrays, which TunnelsUnitKilled matches against. Thrall
// 0 stands at tyrant 1's waypoint and thralls 1 and 2 at tyrant 3's, and that pairing is what
// TunnelsUnitKilled follows.
void TunnelTyrants(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const WaypointName tyrants[] = {WP_TUNNELS_BEHOLDER_1, WP_TUNNELS_BEHOLDER_2, WP_TUNNELS_BEHOLDER_3};
    for (unsigned int n = 0; n < 3; ++n)
        bsi->UnitCreateAtExactWaypointLocation(23, 5, s.TunnelTyrants[n], Waypoint(tyrants[n]), false, true);
    for (unsigned int tyrant : s.TunnelTyrants)
        SetOverrideByDifficulty(bsi, s.Difficulty, tyrant, 300, 264, 301);
    const WaypointName thralls[] = {WP_TUNNELS_BEHOLDER_1_THRALL_1, WP_TUNNELS_BEHOLDER_3_THRALL_1,
                                    WP_TUNNELS_BEHOLDER_3_THRALL_2};
    for (unsigned int n = 0; n < 3; ++n)
        bsi->UnitCreateAtExactWaypointLocation(228, 5, s.TunnelThralls[n], Waypoint(thralls[n]), false, true);
    for (unsigned int thrall : s.TunnelThralls)
        bsi->RegisterUnitKilled(thrall);
    // Only tyrants 0 and 2 are registered. The middle tyrant has no thralls, and objective 206
    // does not wait for its death.
    bsi->RegisterUnitKilled(s.TunnelTyrants[0]);
    bsi->RegisterUnitKilled(s.TunnelTyrants[2]);
}

// LairCinematic fills State.LairTyrants, so the registration loop must run after it returns.
void TyrantLair(BattleScriptInterface* bsi)
{
    LairCinematic(bsi);
    bsi->MissionObjectiveEnable(209, NONE_ID, NONE_ID, true, false);
    bsi->AddLoreEntry(76, true);
    for (unsigned int tyrant : State.LairTyrants)
        bsi->RegisterUnitKilled(tyrant);
}

// Objective 206 is decided once: by the first thrall killed before its
// master, or by the last of the three masters' deaths. Once failed it stays
// failed (TunnelsObjectiveFailed): the masters dying later must not mark a
// failed objective complete, nor a second thrall fail it again. This is
// deliberate, not a missing step.
void CompleteTunnelsIfAllMastersDead(BattleScriptInterface* bsi)
{
    const MissionState& s = State;
    // This check runs once per master death, after that master's flag is set. For example, with
    // deaths in the order intro tyrant, tyrant 1, tyrant 3, only the third call passes.
    if (s.IntroTyrantDead && s.TunnelTyrant1Dead && s.TunnelTyrant3Dead && !s.TunnelsObjectiveFailed) {
        bsi->MissionObjectiveEnable(206, NONE_ID, NONE_ID, false, false);
        bsi->MissionObjectiveMarkAsComplete(206, true);
    }
}

void FailTunnels(BattleScriptInterface* bsi)
{
    if (State.TunnelsObjectiveFailed)
        return;
    State.TunnelsObjectiveFailed = true;
    bsi->MissionObjectiveEnable(206, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsFailed(206, true);
}

} // namespace

// The branch order decides who triggers what. Player 0 is tested first for the hermit waypoint and
// the two bases. The hermit NPC waypoint responds to any player. Any other player then only
// reaches FlyerQuest. The radius is only forwarded to HermitQuest.
void ApproachHandler(BattleScriptInterface* bsi, unsigned int player, unsigned int waypoint, unsigned int radius)
{
    const auto at = [waypoint](WaypointName w) { return waypoint == Waypoint(w); };
    if (player == 0 && at(WP_BEASTKIN)) {
        HermitQuest(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint, radius);
    } else if (player == 0 && at(WP_MARSH_BASE)) {
        // When player 0 comes near the marsh base, players 2 and 1 receive 300 of each resource.
        bsi->ResourceAddZerths(2, 300.0f);
        bsi->ResourceAddSecondaryResource(2, 300.0f);
    } else if (player == 0 && at(WP_CLIFF_BASE)) {
        bsi->ResourceAddZerths(1, 300.0f);
        bsi->ResourceAddSecondaryResource(1, 300.0f);
    } else if (at(WP_BEASTKIN_NPC)) {
        HermitQuest(bsi, BSE_PLAYER_NEAR_WAYPOINT, player, waypoint, radius);
    } else if (player != 0) {
        if (at(WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET))
            FlyerQuest(bsi, BSE_PLAYER_NEAR_WAYPOINT, player);
    } else if (at(WP_HIVES_TRIGGER)) {
        HiveKeepersWake(bsi);
    } else if (at(WP_CUBELAIR_TRIGGER)) {
        CubeLair(bsi);
    } else if (at(WP_TUNNELS_INTRO)) {
        TunnelsIntroScene(bsi, BSE_PLAYER_NEAR_WAYPOINT, NONE_ID, NONE_ID);
    } else if (at(WP_TUNNEL_TYRANTS_TRIGGER)) {
        TunnelTyrants(bsi);
    } else if (at(WP_BEHOLDER_LAIR)) {
        TyrantLair(bsi);
    } else if (at(WP_DARROC_TOMB)) {
        Win(bsi);
    } else if (at(WP_ELEMENTAL_ALTAR)) {
        FlyersAppear(bsi);
    } else if (at(WP_FISSURES_TRIGGER)) {
        FissureKeepersWake(bsi);
    } else if (at(WP_TRIAL_SILVERBLADE_TRIGGER) || at(WP_MONK_TREASURE)) {
        MonkTrial(bsi, BSE_PLAYER_NEAR_WAYPOINT, 0, waypoint);
    } else if (at(WP_ELEMENTAL_ALTAR_PTERADON_1_TARGET)) {
        FlyerQuest(bsi, BSE_PLAYER_NEAR_WAYPOINT, player);
    }
}

// Returns true when the unit belongs to the tunnels or the lair, and false otherwise so the caller
// can try other handlers.
bool TunnelsUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    MissionState& s = State;
    if (Is(unit, s.IntroTyrant)) {
        s.IntroTyrantDead = true;
        CompleteTunnelsIfAllMastersDead(bsi);
        // The master's dead flag is set before its thralls pass to player 0, so a freed thrall
        // dying later no longer fails the objective.
        bsi->UnitChangePlayer(s.IntroThrall2, 0);
        bsi->UnitChangePlayer(s.IntroThrall1, 0);
    } else if (Is(unit, s.TunnelTyrants[0])) {
        s.TunnelTyrant1Dead = true;
        CompleteTunnelsIfAllMastersDead(bsi);
        bsi->UnitChangePlayer(s.TunnelThralls[0], 0);
    } else if (Is(unit, s.TunnelTyrants[2])) {
        s.TunnelTyrant3Dead = true;
        CompleteTunnelsIfAllMastersDead(bsi);
        bsi->UnitChangePlayer(s.TunnelThralls[1], 0);
        bsi->UnitChangePlayer(s.TunnelThralls[2], 0);
    } else if (Is(unit, s.IntroThrall1) || Is(unit, s.IntroThrall2)) {
        if (!s.IntroTyrantDead)
            FailTunnels(bsi);
    } else if (Is(unit, s.TunnelThralls[0])) {
        if (!s.TunnelTyrant1Dead)
            FailTunnels(bsi);
    } else if (Is(unit, s.TunnelThralls[1]) || Is(unit, s.TunnelThralls[2])) {
        if (!s.TunnelTyrant3Dead)
            FailTunnels(bsi);
    } else if (IsOneOf(unit, s.LairTyrants)) {
        // The four lair tyrants are each registered once in TyrantLair. The fourth death brings
        // the count to 4, which opens roadblock 1, kills the tomb wall effect and completes 209.
        // Any further count skips this block.
        s.LairTyrantsKilled += 1;
        if (s.LairTyrantsKilled == 4) {
            bsi->SetRoadblockPassability(1, true);
            bsi->EffectKillEffect(s.TombWall);
            bsi->MissionObjectiveMarkAsComplete(209, true);
        }
    } else {
        return false;
    }
    return true;
}
