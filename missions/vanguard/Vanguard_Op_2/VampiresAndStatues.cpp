// Vanguard_Op_2: two enemy sub-plots. Vampires drop in under a sunroof and
// come back in waves up to a count set by the difficulty (and two more on
// hard); four statues each keep a guard that returns, at most five times,
// while its statue stands.
#include "State.h"

namespace {

// Runs two enemy threads that share the vampire and statue state. Vampires first drop in from the
// sunroof through three staggered timers. The last sunroof death starts ambush waves, which reuse
// a small pool of slots and stop when a difficulty cap is reached. Statue guards live in
// statueGuards: each death raises a timer carrying the guard's number, the statue stirs, and a
// return timer recreates the guard until the respawn cap is reached or the statue is broken.
// HandleStatueGuardEvent routes every guard timer, kill and destruction event.
const L_Vector kVampireScale(1.33f, 1.33f, 1.33f);

// Picks the spawn waypoint of a sunroof position. n must be below SUNROOF_COUNT, because the array
// is indexed without a check.
unsigned int SunroofSpawn(unsigned int n)
{
    const unsigned int spawns[SUNROOF_COUNT] = {WP_VAMPIRE_SUNROOF_SPAWN_1, WP_VAMPIRE_SUNROOF_SPAWN_2,
                                                WP_VAMPIRE_SUNROOF_SPAWN_3};
    return spawns[n];
}

// The sunroof stops its vampires once all three of its objects rest in
// their first animation state.
bool SunroofClosed(BattleScriptInterface* bsi)
{
    for (unsigned int object : sunroofObjects)
        if (!bsi->ObjectIsObjectInAnimationState(object, 0))
            return false;
    return true;
}

// Each position keeps its handle in sunroofVampires[n], which is how IsSunroofVampire later
// recognises the kill. Positions 0 and 2 spawn type 102 and position 1 spawns type 103.
void SunroofVampire(BattleScriptInterface* bsi, unsigned int n)
{
    if (SunroofClosed(bsi))
        return;
    const unsigned int types[SUNROOF_COUNT] = {102, 103, 102};
    unsigned int& vampire = sunroofVampires[n];
    bsi->UnitCreateWithStateAnimStateAndScale(types[n], 2, vampire, SunroofSpawn(n), 22, kVampireScale, false, true);
    OverrideByDifficulty(bsi, vampire, 350, 351, 352);
    bsi->RegisterAnimationComplete(vampire, vampire);
    bsi->RegisterUnitKilled(vampire);
}

void SpawnAmbushVampire(BattleScriptInterface* bsi)
{
    if (SunroofClosed(bsi))
        return;
    const int a = g_Random.Range(1, 2);
    const int n = g_Random.Range(0, 2);
    const unsigned int type = a == 1 ? 103 : 102;
    const unsigned int waypoint = SunroofSpawn(static_cast<unsigned int>(n));

    // The limit on ambush vampires alive at once depends on difficulty: 3, 4 or 5, or 0 in the
    // remaining case, which leaves no slot free.
    const unsigned int limit = ByDifficulty(difficulty, 3u, 4u, 5u, 0u);
    unsigned int* slot = nullptr;
    for (unsigned int i = 0; i < limit && i < AMBUSH_SLOT_COUNT; ++i) {
        if (!bsi->UnitIsUnitAlive(ambushVampires[i])) {
            slot = &ambushVampires[i];
            break;
        }
    }
    // When every slot within the limit is occupied by a live vampire, nothing spawns and
    // ambushSpawned does not grow, so the wave timer simply tries again on its next tick.
    if (!slot)
        return;
    bsi->UnitCreateWithStateAnimStateAndScale(type, 2, *slot, waypoint, 22, kVampireScale, false, true);
    bsi->RegisterAnimationComplete(*slot, *slot);
    OverrideByDifficulty(bsi, *slot, 350, 351, 352);
    bsi->UnitSetOverrideParameters(*slot, 2);
    ambushSpawned += 1;
    // Once five vampires have been slain, new ambush vampires are no longer watched for death, so
    // their kills do not reach AmbushVampireSlain.
    if (vampiresSlain < 5)
        bsi->RegisterUnitKilled(*slot);
}

bool AnyVampireAlive(BattleScriptInterface* bsi)
{
    for (unsigned int vampire : sunroofVampires)
        if (bsi->UnitIsUnitAlive(vampire))
            return true;
    for (unsigned int vampire : ambushVampires)
        if (bsi->UnitIsUnitAlive(vampire))
            return true;
    return false;
}

// Spawns a larger vampire at the third spawn point without a kill watch. Only the call with
// dropsItem set carries drop 6.
void HardVampire(BattleScriptInterface* bsi, bool dropsItem)
{
    unsigned int vampire = NONE_ID;
    bsi->UnitCreateWithStateAnimStateAndScale(102, 2, vampire, WP_VAMP_SPAWN_3, 22, L_Vector(1.5f, 1.5f, 1.5f), false,
                                              true);
    OverrideByDifficulty(bsi, vampire, 350, 351, 352);
    bsi->RegisterAnimationComplete(vampire, vampire);
    if (dropsItem)
        bsi->UnitSetObjectDrop(vampire, 6);
}

// ---- Statue guards ----------------------------------------------------------

struct GuardPost {
    // spawn is where the guard appears; guarded is the waypoint it is ordered to hold.
    unsigned int spawn;
    unsigned int guarded;
};

GuardPost Post(unsigned int guard)
{
    // Guards 0 and 1 hold the lore-guard waypoint, and guards 2 and 3 hold the spirit-guardian
    // spawn. The default case also catches any n above 3.
    switch (guard) {
    case 0:
        return {WP_WARRIOR_SPAWN_1, WP_LORE_GUARDS_SPAWN_2};
    case 1:
        return {WP_WARRIOR_SPAWN_2, WP_LORE_GUARDS_SPAWN_2};
    case 2:
        return {WP_WARRIOR_SPAWN_3, WP_SPIRIT_GUARDIAN_SPAWN};
    default:
        return {WP_WARRIOR_SPAWN_4, WP_SPIRIT_GUARDIAN_SPAWN};
    }
}

bool StatueBroken(unsigned int statue)
{
    // Copies the four separate flags into an array so they can be indexed by statue; statue must
    // be below STATUE_COUNT.
    const bool broken[STATUE_COUNT] = {statue1Broken, statue2Broken, statue3Broken, statue4Broken};
    return broken[statue];
}

void CreateGuard(BattleScriptInterface* bsi, unsigned int n, bool firstTime)
{
    // The new unit overwrites the old handle in statueGuards[n], so kill events match only the
    // current guard.
    unsigned int& guard = statueGuards[n];
    const GuardPost post = Post(n);
    bsi->UnitCreate(30, 7, guard, post.spawn, false, true);
    bsi->UnitGuardWaypoint(guard, post.guarded, true, false);
    bsi->RegisterUnitKilled(guard);
    bsi->UnitSetOverrideParameters(guard, 5);
    // Only the first spawn of guard 3 uses the 42/68/43 overrides, and only the first guard 0
    // carries drop 93; later returns use the common 69/68/70 set.
    if (n == 3 && firstTime)
        OverrideByDifficulty(bsi, guard, 42, 68, 43);
    else
        OverrideByDifficulty(bsi, guard, 69, 68, 70);
    if (n == 0 && firstTime)
        bsi->UnitSetObjectDrop(guard, 93);
}

void GuardDied(BattleScriptInterface* bsi, unsigned int n)
{
    // This count feeds the guard bonus in Victory.
    guardsSlain += 1;
    // The user value 5+n (5 to 8) tells HandleStatueGuardEvent which guard died. Guards 0 and 1
    // wait three seconds before their statue stirs; guards 2 and 3 wait one.
    if (n < 2)
        bsi->RegisterCountdownGameTimer(TIMER_GUARD_1_2_DIED, 3.0f, 5 + n);
    else
        bsi->RegisterCountdownGameTimer(TIMER_GUARD_3_4_DIED, 1.0f, 5 + n);
}

// A statue stirs before its guard comes back. Guards 3 and 4 count the
// return here; guards 1 and 2 when they are created again.
void StatueStirs(BattleScriptInterface* bsi, unsigned int n, bool countsHere)
{
    if (StatueBroken(n) || guardRespawns[n] >= MAX_GUARD_RESPAWNS)
        return;
    if (countsHere)
        guardRespawns[n] += 1;
    bsi->ObjectPlayAnimation(statues[n], 0, NONE_ID, false);
    // Return timers are reached as an offset from TIMER_GUARD_1_RETURNS, which relies on the four
    // being consecutive.
    bsi->RegisterCountdownGameTimer(TIMER_GUARD_1_RETURNS + n, 2.0f, NONE_ID);
}

void StatueDestroyed(BattleScriptInterface* bsi, unsigned int n)
{
    // The flag is set through a pointer table so that each of the four named globals can be
    // reached by index.
    bool* broken[STATUE_COUNT] = {&statue1Broken, &statue2Broken, &statue3Broken, &statue4Broken};
    *broken[n] = true;
    bsi->PlayerGiveGlobalExperience(0, 500, false, NONE_ID, true);
}

} // namespace

// Kill events are matched against the current handles only, so a unit counts as a sunroof vampire
// only while it holds its slot.
bool IsSunroofVampire(unsigned int unit)
{
    return IsOneOf(unit, sunroofVampires);
}

bool IsAmbushVampire(unsigned int unit)
{
    return IsOneOf(unit, ambushVampires);
}

// A player-0 arrival gives the lore entry and starts the three sunroof drops. An arrival by player
// 3 is answered by killing the first of its units there with a random death animation. If vampires
// remain, the proximity watch is registered again 0.1 seconds later.
void SunroofTrigger(BattleScriptInterface* bsi, unsigned int player, NextTimer& next)
{
    if (player == 0) {
        bsi->AddLoreEntry(6, true);
        next.Set(TIMER_SUNROOF_VAMPIRE_1, 2.0f);
    } else if (player == 3) {
        unsigned int unit = NONE_ID;
        bsi->UnitGetFirstUnitNearWaypoint(WP_VAMPIRE_SUNROOF_TRIGGER, 3, 200.0f, unit, false, NONE_ID);
        bsi->UnitOverrideDeathAnimation(unit, g_Random.Range(0, 1) == 0 ? 71 : 72);
        if (bsi->UnitIsUnitAlive(unit))
            bsi->UnitKill(unit);
        if (AnyVampireAlive(bsi))
            next.Set(TIMER_SUNROOF_REARM, 0.1f);
    }
}

bool VampireTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    switch (timer) {
    case TIMER_SUNROOF_VAMPIRE_1:
        SunroofVampire(bsi, 0);
        // The sunroof drops are spaced three and then two seconds apart, and each one is skipped
        // if the sunroof has closed.
        bsi->RegisterCountdownGameTimer(TIMER_SUNROOF_VAMPIRE_2, 3.0f, NONE_ID);
        return true;
    case TIMER_SUNROOF_VAMPIRE_2:
        SunroofVampire(bsi, 1);
        bsi->RegisterCountdownGameTimer(TIMER_SUNROOF_VAMPIRE_3, 2.0f, NONE_ID);
        return true;
    case TIMER_SUNROOF_VAMPIRE_3:
        SunroofVampire(bsi, 2);
        return true;
    case TIMER_AMBUSH_WAVE: {
        const unsigned int cap = ByDifficulty(difficulty, 3u, 6u, 9u, 0u);
        // The total cap is 3, 6 or 9 by difficulty. Because only successful spawns count and at
        // most one spawns per tick, the total reaches the cap exactly. With a cap of 0 the first
        // tick already matches and no wave runs.
        if (ambushSpawned == cap)
            return true;
        SpawnAmbushVampire(bsi);
        next.Set(TIMER_AMBUSH_WAVE, g_Random.Range(3.0f, 6.0f));
        return true;
    }
    case TIMER_HARD_VAMPIRE_2:
        HardVampire(bsi, true);
        return true;
    case TIMER_SUNROOF_REARM:
        bsi->RegisterPlayerNearWaypoint(3, WP_VAMPIRE_SUNROOF_TRIGGER, 200);
        return true;
    default:
        return false;
    }
}

// The first hard vampire carries no drop; the second follows two seconds later and drops item 6.
void HardVampireTrigger(BattleScriptInterface* bsi, NextTimer& next)
{
    HardVampire(bsi, false);
    next.Set(TIMER_HARD_VAMPIRE_2, 2.0f);
}

void SunroofVampireSlain(BattleScriptInterface* bsi, NextTimer& next)
{
    bool anyAlive = false;
    // Only the kill that leaves no sunroof vampire alive starts the ambush waves, three seconds
    // later.
    for (unsigned int vampire : sunroofVampires)
        anyAlive = anyAlive || bsi->UnitIsUnitAlive(vampire);
    if (!anyAlive)
        next.Set(TIMER_AMBUSH_WAVE, 3.0f);
    vampiresSlain += 1;
}

void AmbushVampireSlain(BattleScriptInterface* bsi)
{
    // Sunroof kills also add to vampiresSlain, so hint 23 can arrive on an ambush kill that is not
    // the fifth ambush kill.
    vampiresSlain += 1;
    if (vampiresSlain == 5)
        bsi->AddHint(23);
}

// a1 is the timer, unit or object that raised the event, and a3 is the user value given when the
// timer was registered.
void HandleStatueGuardEvent(BattleScriptInterface* bsi, unsigned int a1, unsigned int a3, BSEvent code)
{
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED) {
        switch (a1) {
        case TIMER_STATUES_STIR:
            bsi->ObjectPlayAnimation(statues[0], 0, NONE_ID, false);
            bsi->ObjectPlayAnimation(statues[1], 0, NONE_ID, false);
            bsi->RegisterCountdownGameTimer(TIMER_GUARDS_1_2, 2.0f, NONE_ID);
            break;
        case TIMER_GUARDS_1_2:
            if (!statue1Broken)
                CreateGuard(bsi, 0, true);
            if (!statue2Broken)
                CreateGuard(bsi, 1, true);
            break;
        case TIMER_GUARDS_3_4:
            // Guards 3 and 4 are created here without a statue stir and without using up a
            // respawn.
            if (!statue3Broken)
                CreateGuard(bsi, 2, true);
            if (!statue4Broken)
                CreateGuard(bsi, 3, true);
            break;
        case TIMER_GUARD_1_2_DIED:
            // The user value names the guard: 5 and 6 for guards 1 and 2.
            if (a3 == 5 || a3 == 6)
                StatueStirs(bsi, a3 - 5, false);
            break;
        case TIMER_GUARD_3_4_DIED:
            if (a3 == 7 || a3 == 8)
                StatueStirs(bsi, a3 - 5, true);
            break;
        case TIMER_GUARD_1_RETURNS:
        case TIMER_GUARD_2_RETURNS: {
            // Guards 1 and 2 check the cap again at creation and count the return only here,
            // because StatueStirs was called for them with countsHere false.
            const unsigned int n = a1 - TIMER_GUARD_1_RETURNS;
            if (guardRespawns[n] >= MAX_GUARD_RESPAWNS)
                break;
            guardRespawns[n] += 1;
            CreateGuard(bsi, n, false);
            break;
        }
        case TIMER_GUARD_3_RETURNS:
        case TIMER_GUARD_4_RETURNS:
            // Guards 3 and 4 were already counted and checked in StatueStirs, so this step creates
            // them without another check.
            CreateGuard(bsi, a1 - TIMER_GUARD_1_RETURNS, false);
            break;
        default:
            break;
        }
    } else if (code == BSE_UNIT_KILLED) {
        // The killed unit is compared with each current guard handle; a unit matching no guard is
        // ignored.
        for (unsigned int n = 0; n < STATUE_COUNT; ++n) {
            if (Is(a1, statueGuards[n])) {
                GuardDied(bsi, n);
                break;
            }
        }
    } else if (code == BSE_OBJECT_DESTROYED) {
        for (unsigned int n = 0; n < STATUE_COUNT; ++n) {
            if (Is(a1, statues[n])) {
                StatueDestroyed(bsi, n);
                break;
            }
        }
    }
}
