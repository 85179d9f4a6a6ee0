// Vanguard_Op_5: the main line (camp guards, the brain and its guards, the
// seal) and the map triggers around it (golems, mummies, rings, the lizard
// town grid, the lair).
#include "State.h"

namespace {

// How many random picks BrainTakeOver makes in one run before it gives up and tries again 10
// seconds later.
constexpr unsigned int TAKE_OVER_TRIES = 10;

// Plays a sound at the elder brain's waypoint; the daze, take-over and destruction paths all use
// it.
void BrainSound(BattleScriptInterface* bsi, unsigned int sound)
{
    bsi->SoundPlaySoundAtWaypoint(sound, W(WP_ELDER_BRAIN), -1.0f, 0.0f, -1.0f, false);
}

// Wakes a golem: it becomes interactable, plays animation 71 and registers animation 28 for
// completion. BrainOnAnimationComplete answers that by moving the golem to PLAYER_HOSTILE.
void ZerthGolemWakes(BattleScriptInterface* bsi, unsigned int golem)
{
    bsi->UnitSetNonInteractable(golem, false);
    bsi->UnitPlayAnimationOnce(golem, 71, NONE_ID);
    bsi->RegisterAnimationComplete(golem, 28);
}

// Kills the heart root's head and both vine decals, fades out and animates every ring portal, then
// connects a jump link from the first portal to the second only.
void HeartRootDestroyed(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->ObjectKillObject(s.HeartRootHead, true);
    bsi->DecalKillDecal(bsi->GetObjectID(Name("FAERIE_RING_SW_VINES")));
    bsi->DecalKillDecal(bsi->GetObjectID(Name("FAERIE_RING_SE_VINES")));
    for (unsigned int ring : s.RingPortals) {
        bsi->ObjectStartCrossFade(ring, 10000, 0.0f);
        bsi->ObjectPlayAnimation(ring, 0, NONE_ID, false);
    }
    bsi->ObjectConnectJumpLinks(s.RingPortals[0], s.RingPortals[1]);
}

void SealReached(BattleScriptInterface* bsi)
{
    // Once the battle has ended, reaching the seal does nothing, so the closing is never launched
    // after the end.
    if (g_BattleEnded)
        return;
    bsi->SetRoadblockPassability(0, true);
    bsi->ObjectPlayAnimation(g_Op5State.SealGate, 0, NONE_ID, false);
    bsi->MissionObjectiveMarkAsComplete(52, true);
    LaunchClosing(bsi);
}

} // namespace

void OnPlayerReachedFragment(BattleScriptInterface* bsi)
{
    // Take-over first runs after 10 seconds and daze after 15; each handler then re-registers its
    // own timer.
    bsi->RegisterCountdownGameTimer(TIMER_BRAIN_TAKE_OVER, 10.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_BRAIN_DAZE, 15.0f, NONE_ID);
    bsi->AddLoreEntry(74, true);
}

void BrainDaze(BattleScriptInterface* bsi)
{
    // The daze repeats every 15 seconds while the brain stands. This early return ends the chain,
    // because the timer is re-armed only further down.
    if (g_Op5State.BrainDestroyed)
        return;
    bsi->UnitDazeAllUnitsInRadius(PLAYER_LOCAL, W(WP_ELDER_BRAIN), 10.0f, 3.0f);
    const Waypoint points[] = {WP_ELDER_BRAIN_B,        WP_ELDER_BRAIN_EFFECT_1, WP_ELDER_BRAIN_EFFECT_2,
                               WP_ELDER_BRAIN_EFFECT_3, WP_ELDER_BRAIN_EFFECT_4, WP_ELDER_BRAIN_EFFECT_5};
    for (Waypoint w : points) {
        unsigned int effect = NONE_ID;
        bsi->EffectPlayWayPoint(1039, W(w), 0, effect);
    }
    BrainSound(bsi, 2530);
    bsi->RegisterCountdownGameTimer(TIMER_BRAIN_DAZE, 15.0f, NONE_ID);
}

void BrainTakeOver(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    if (s.BrainDestroyed)
        return;
    // Each pick can land on any unit within 20 of WP_ELDER_BRAIN_B, and only a unit on
    // PLAYER_LOCAL's team is taken. If all ten picks miss, StolenUnit is left at NONE_ID and the
    // retry timer is set.
    for (unsigned int attempt = 0; attempt < TAKE_OVER_TRIES; ++attempt) {
        bsi->UnitGetRandomUnitInRadiusOfWaypoint(s.StolenUnit, W(WP_ELDER_BRAIN_B), 20.0f);
        if (bsi->UnitIsUnitOnTeam(s.StolenUnit, PLAYER_LOCAL)) {
            bsi->ObjectPlayAnimation(s.BrainObject, 1, NONE_ID, false);
            bsi->UnitChangePlayer(s.StolenUnit, PLAYER_BRAIN);
            // The take-over timer is not re-armed here. BrainGivesBack re-arms it 8 seconds later,
            // so the brain holds one unit at a time.
            bsi->RegisterCountdownGameTimer(TIMER_BRAIN_GIVES_BACK, 8.0f, NONE_ID);
            BrainSound(bsi, 2530);
            return;
        }
        s.StolenUnit = NONE_ID;
    }
    bsi->RegisterCountdownGameTimer(TIMER_BRAIN_TAKE_OVER, 10.0f, NONE_ID);
}

// There is no BrainDestroyed check, so a unit taken just before the brain falls is still handed
// back; the take-over it re-arms then returns at once.
void BrainGivesBack(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->ObjectPlayAnimation(s.BrainObject, 30, NONE_ID, false);
    bsi->UnitChangePlayer(s.StolenUnit, PLAYER_LOCAL);
    bsi->RegisterCountdownGameTimer(TIMER_BRAIN_TAKE_OVER, 10.0f, NONE_ID);
}

void OpenSealApproach(BattleScriptInterface* bsi)
{
    // Coming within 5 of WP_SEAL_EVENT is handled by BrainOnPlayerNearWaypoint, which calls
    // SealReached.
    bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_SEAL_EVENT), 5);
}

// Returns true when the unit belongs to one of the groups handled here, and false for any other
// unit.
bool BrainOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (Names(unit, s.GuardChief) || NamesOneOf(unit, s.GuardShamans, 3)) {
        s.GuardKills += 1;
        // Four kills are the chief plus three shamans. These jump links are connected in both
        // directions, unlike the ring portals.
        if (s.GuardKills >= 4) {
            bsi->MissionObjectiveMarkAsComplete(53, true);
            bsi->ObjectConnectJumpLinks(s.JumpLinks[0], s.JumpLinks[1]);
            bsi->ObjectConnectJumpLinks(s.JumpLinks[1], s.JumpLinks[0]);
        }
        return true;
    }
    if (NamesOneOf(unit, s.BrainGuards)) {
        s.BrainGuardKills += 1;
        // Deliberately `==`, not `>=`: the seal is armed once, when the
        // twelfth guard falls. A guard's death reported twice would
        // otherwise arm it again, and the two registrations would both
        // answer one arrival at the seal, the second after the battle ended.
        if (s.BrainGuardKills == BRAIN_GUARD_COUNT)
            bsi->RegisterCountdownGameTimer(TIMER_SEAL_OPEN, 10.0f, NONE_ID);
        return true;
    }
    if (Names(unit, s.LairBoss)) {
        // The lair boss's death reveals 20 around WP_BEHOLDER and sets LairBossDead in the shared
        // state.
        bsi->PlayerRevealLOSAtWaypoint(PLAYER_LOCAL, W(WP_BEHOLDER), 20, false);
        s.LairBossDead = true;
        return true;
    }
    return false;
}

// Dispatches by waypoint. Every listed waypoint returns true, WP_BUZZARDS_PICKUP included even
// though it does nothing, and only waypoints not listed return false.
bool BrainOnPlayerNearWaypoint(BattleScriptInterface* bsi, unsigned int waypoint, unsigned int radius)
{
    Op5State& s = g_Op5State;
    if (waypoint == W(WP_SEAL_EVENT)) {
        SealReached(bsi);
    } else if (waypoint == W(WP_ELDER_BRAIN_FRAGMENT)) {
        OnPlayerReachedFragment(bsi);
    } else if (waypoint == W(WP_BEHOLDER_TRIGGER)) {
        LaunchLair(bsi);
        bsi->AddLoreEntry(75, true);
    } else if (waypoint == W(WP_GOLEM_GUARD)) {
        for (unsigned int golem : s.GuardGolems)
            bsi->UnitPlayAnimationOnce(golem, 84, NONE_ID);
    } else if (waypoint == W(WP_JAIL_GOLEM_TRIGGER)) {
        for (unsigned int golem : s.JailGolems)
            bsi->UnitPlayAnimationOnce(golem, 84, NONE_ID);
    } else if (waypoint == W(WP_FEASTING_MUMMY_TRIGGER)) {
        // The mummies use two radii at one waypoint. Arriving within 25 reveals fog and registers
        // radius 17; that second arrival comes back here with radius 17 and wakes them. Any other
        // radius at this waypoint is claimed but does nothing.
        if (radius == 25) {
            bsi->RevealFogOfWarToPlayerAtWaypoint(PLAYER_LOCAL, W(WP_FEASTING_MUMMY_TRIGGER), 7);
            bsi->RegisterPlayerNearWaypoint(PLAYER_LOCAL, W(WP_FEASTING_MUMMY_TRIGGER), 17);
        } else if (radius == 17) {
            // Every mummy is set normal before any of them is ordered to attack.
            for (unsigned int mummy : s.Mummies)
                bsi->UnitSetNormal(mummy);
            for (unsigned int mummy : s.Mummies)
                bsi->UnitAttackPlayerUnit(mummy, PLAYER_LOCAL, false);
        }
    } else if (waypoint == W(WP_ZERTH_GOLEM_1)) {
        ZerthGolemWakes(bsi, s.ZerthGolems[0]);
    } else if (waypoint == W(WP_ZERTH_GOLEM_2)) {
        ZerthGolemWakes(bsi, s.ZerthGolems[1]);
    } else if (waypoint == W(WP_RING_1) || waypoint == W(WP_RING_2)) {
        // Both rings add to the same count, once per report.
        s.RingVisits += 1;
    } else if (waypoint == W(WP_BUZZARDS_PICKUP)) {
        // nothing happens here
    } else {
        return false;
    }
    return true;
}

void BrainOnObjectDestroyed(BattleScriptInterface* bsi, unsigned int object)
{
    Op5State& s = g_Op5State;
    // Destroying the brain sets BrainDestroyed, which stops the daze and take-over chains, and
    // leaves a fragment object at WP_ELDER_BRAIN_FRAGMENT.
    if (Names(object, s.BrainObject)) {
        BrainSound(bsi, 2531);
        s.BrainDestroyed = true;
        bsi->MissionObjectiveMarkAsComplete(56, true);
        unsigned int fragment = NONE_ID;
        bsi->ObjectCreateObject(951, 0, fragment, W(WP_ELDER_BRAIN_FRAGMENT), 0.0f);
        bsi->PlayerGiveGlobalExperience(PLAYER_LOCAL, 1000, false, NONE_ID, true);
    } else if (Names(object, s.HeartRootBody)) {
        HeartRootDestroyed(bsi);
    } else if (Names(object, s.LoreObject)) {
        for (unsigned int entry : {11u, 12u, 13u, 14u})
            bsi->AddLoreEntry(entry, true);
    }
}

bool BrainOnAnimationComplete(BattleScriptInterface* bsi, unsigned int unit, unsigned int animation)
{
    Op5State& s = g_Op5State;
    // Looping units are checked first and replay animation 70 on every completion, so they never
    // reach the animation 28 case and never change player.
    if (NamesOneOf(unit, s.LoopingUnits)) {
        bsi->UnitPlayAnimationLooped(unit, 70, NONE_ID);
        return true;
    }
    if (animation == 28) {
        bsi->UnitChangePlayer(unit, PLAYER_HOSTILE);
        return true;
    }
    return false;
}

void BrainOnTownGridDestroyed(BattleScriptInterface* bsi, unsigned int grid)
{
    // Only the lizard grid gives experience; other grids are ignored.
    if (Names(grid, g_Op5State.LizardGrid))
        bsi->PlayerGiveGlobalExperience(PLAYER_LOCAL, 1000, false, NONE_ID, true);
}
