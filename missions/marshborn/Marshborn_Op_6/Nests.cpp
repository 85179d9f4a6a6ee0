// Marshborn_Op_6: the two spider nests and the lair. Coming near a place
// makes its spiders and containers; an egg sac the player stands near
// bursts into a spider 10 s later unless destroyed; a cocoon destroyed
// within 10 s of the player coming near frees a prisoner, else it is
// swapped for a hatching cocoon that bursts like an egg sac. The lair's
// boss comes out when the player comes closer.
#include "State.h"

namespace {

// CONTAINER is the object type used for every egg sac, cocoon and hatching cocoon.
constexpr unsigned int CONTAINER = 956;

// A Place bundles one site's waypoints, counts, timers and pointers into S, so that HandlePlace
// writes its results straight back into the shared state.
struct Place {
    const unsigned int* trigger;
    unsigned int radius;
    const unsigned int* const* spiders;
    unsigned int spiderCount;
    unsigned int* eggSacs;
    const unsigned int* const* eggWaypoints;
    unsigned int eggCount;
    unsigned int* cocoons;
    unsigned int* hatching;
    const unsigned int* const* cocoonWaypoints;
    unsigned int* cocoonStart;
    unsigned int cocoonCount;
    u8* cocoonDone;   // one per cocoon
    u8* eggGone;      // one per egg sac
    u8* hatchingGone; // one per cocoon
    unsigned int prisonerType;
    unsigned int prisonerPlayer;
    unsigned int eggTimer;
    unsigned int cocoonTimer;
    bool lair;
};

const unsigned int* const kNestASpiders[2] = {&WP_SPIDERNEST_A_SPIDER_1, &WP_SPIDERNEST_A_SPIDER_2};
const unsigned int* const kNestBSpiders[2] = {&WP_SPIDERNEST_B_SPIDER_1, &WP_SPIDERNEST_B_SPIDER_2};
const unsigned int* const kLairSpiders[5] = {&WP_DRIDER_LAIR_SPIDER_1, &WP_DRIDER_LAIR_SPIDER_2,
                                             &WP_DRIDER_LAIR_SPIDER_3, &WP_DRIDER_LAIR_SPIDER_4,
                                             &WP_DRIDER_LAIR_SPIDER_5};
const unsigned int* const kNestAEggs[1] = {&WP_SPIDERNEST_A_EGGSAC_1};
const unsigned int* const kNestBCocoons[2] = {&WP_SPIDERNEST_B_COCOON_1, &WP_SPIDERNEST_B_COCOON_2};
const unsigned int* const kLairEggs[4] = {&WP_DRIDER_LAIR_EGGSAC_1, &WP_DRIDER_LAIR_EGGSAC_2,
                                          &WP_DRIDER_LAIR_EGGSAC_3, &WP_DRIDER_LAIR_EGGSAC_4};
const unsigned int* const kLairCocoons[3] = {&WP_DRIDER_LAIR_COCOON_1, &WP_DRIDER_LAIR_COCOON_2,
                                             &WP_DRIDER_LAIR_COCOON_3};

// Nest flags: cocoon 1 done, cocoon 2 done, egg sac gone, (unused),
// hatching cocoon 1 gone, hatching cocoon 2 gone.
Place NestA()
{
    // Nest A has one egg sac and no cocoons. Its cocoon pointers are null, but cocoonCount is 0,
    // so no loop ever reads them. Its timers are the same ones Nest B uses.
    return {&WP_SPIDERNEST_A_TRIGGER, 15, kNestASpiders, 2,
            &S.NestEggSac, kNestAEggs, 1, nullptr, nullptr, nullptr, nullptr, 0,
            nullptr, &S.NestFlags[2], nullptr, 0, 0, TIMER_NEST_COCOON_1, TIMER_NEST_COCOON_2, false};
}

Place NestB()
{
    // Nest B has two cocoons and no egg sacs. A freed prisoner is type 224 for player 0, with
    // cocoonDone in NestFlags[0..1] and hatchingGone in NestFlags[4..5].
    return {&WP_SPIDERNEST_B_TRIGGER, 15, kNestBSpiders, 2,
            nullptr, nullptr, 0, S.NestCocoons, S.NestHatchingCocoons, kNestBCocoons, S.NestCocoonStart, 2,
            &S.NestFlags[0], nullptr, &S.NestFlags[4], 224, 0, TIMER_NEST_COCOON_1, TIMER_NEST_COCOON_2, false};
}

// Lair flags: cocoons 1 to 3 done, egg sacs 1 to 4 gone, hatching cocoons
// 1 to 3 gone.
Place Lair()
{
    // The lair uses a radius of 40, five spiders, four egg sacs and three cocoons. Its prisoner is
    // type 202 for player 4, and it has its own pair of timers.
    return {&WP_DRIDER_LAIR_TRIGGER, 40,
            kLairSpiders, 5,
            S.LairEggSacs, kLairEggs, 4, S.LairCocoons, S.LairHatchingCocoons, kLairCocoons, S.LairCocoonStart, 3,
            &S.LairFlags[0], &S.LairFlags[3], &S.LairFlags[7], 202, 4, TIMER_LAIR_COCOON_1, TIMER_LAIR_COCOON_2,
            true};
}

// Every spider is type 44 for player 8 with difficulty sets 284 to 286. Only the ones that lair
// sets attack at once.
void MakeSpider(BattleScriptInterface* bsi, unsigned int waypoint, bool attack)
{
    unsigned int spider = NONE_ID;
    bsi->UnitCreate(44, 8, spider, waypoint, false, true);
    SetOverrideByDifficulty(bsi, S.Difficulty, spider, 284, 285, 286);
    if (attack)
        bsi->UnitAttackPlayerUnit(spider, 0, false);
}

void Watch(BattleScriptInterface* bsi, unsigned int container)
{
    bsi->RegisterObjectDestroyed(container);
    bsi->RegisterPlayerNearObject(0, container, 10);
}

void Fill(BattleScriptInterface* bsi, const Place& p)
{
    // Only the lair also watches the boss trigger. Each of its containers is created and then
    // watched right away, while the nests create all their containers before watching any.
    if (p.lair)
        bsi->RegisterPlayerNearWaypoint(0, WP_DRIDER_SPAWN_TRIGGER, 10);
    for (unsigned int k = 0; k < p.spiderCount; ++k)
        MakeSpider(bsi, *p.spiders[k], p.lair);
    if (p.lair) {
        for (unsigned int k = 0; k < p.eggCount; ++k) {
            bsi->ObjectCreateObject(CONTAINER, 8, p.eggSacs[k], *p.eggWaypoints[k], 0.0f);
            Watch(bsi, p.eggSacs[k]);
        }
        for (unsigned int k = 0; k < p.cocoonCount; ++k) {
            bsi->ObjectCreateObject(CONTAINER, 8, p.cocoons[k], *p.cocoonWaypoints[k], 0.0f);
            Watch(bsi, p.cocoons[k]);
        }
        return;
    }
    for (unsigned int k = 0; k < p.eggCount; ++k)
        bsi->ObjectCreateObject(CONTAINER, 8, p.eggSacs[k], *p.eggWaypoints[k], 0.0f);
    for (unsigned int k = 0; k < p.cocoonCount; ++k)
        bsi->ObjectCreateObject(CONTAINER, 8, p.cocoons[k], *p.cocoonWaypoints[k], 0.0f);
    for (unsigned int k = 0; k < p.eggCount; ++k)
        bsi->RegisterObjectDestroyed(p.eggSacs[k]);
    for (unsigned int k = 0; k < p.cocoonCount; ++k)
        bsi->RegisterObjectDestroyed(p.cocoons[k]);
    for (unsigned int k = 0; k < p.eggCount; ++k)
        bsi->RegisterPlayerNearObject(0, p.eggSacs[k], 10);
    for (unsigned int k = 0; k < p.cocoonCount; ++k)
        bsi->RegisterPlayerNearObject(0, p.cocoons[k], 10);
}

// The prisoner's health grows with the time since the player came near. A
// start time after the game time (a damaged or odd block) gives 0, not a
// negative number converted to unsigned.
unsigned int PrisonerHealth(unsigned int start, unsigned int now)
{
    // h is (now − start) × 0.01. For example, start 1000 and now 6000 give 50. A result of zero or
    // less, or one that is not a number, fails the h > 0 test and gives 0, and large values are
    // clamped to the unsigned maximum.
    const double h = (static_cast<double>(now) - static_cast<double>(start)) * 0.0001 * 100.0;
    if (!(h > 0.0))
        return 0;
    if (h >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<unsigned int>(h);
}

void HandlePlace(BattleScriptInterface* bsi, const Place& p, BSEvent code, unsigned int a1, unsigned int a2,
                 unsigned int a3)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (Is(a2, *p.trigger))
            Fill(bsi, p);
        break;
    case BSE_PLAYER_NEAR_OBJECT:
        for (unsigned int k = 0; k < p.eggCount; ++k) {
            if (Is(a2, p.eggSacs[k])) {
                // The timer carries the egg sac's ID, so that the timer handler can find which sac
                // should burst.
                bsi->RegisterCountdownGameTimer(p.eggTimer, 10.0f, a2);
                bsi->ObjectPlayAnimation(a2, 1, NONE_ID, false);
            }
        }
        for (unsigned int k = 0; k < p.cocoonCount; ++k) {
            if (Is(a2, p.cocoons[k])) {
                bsi->RegisterCountdownGameTimer(p.cocoonTimer, 10.0f, a2);
                // The moment the player comes near a cocoon is stored so that PrisonerHealth can
                // measure how long it took to free the prisoner.
                p.cocoonStart[k] = bsi->GetGameTime();
            }
        }
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // eggTimer serves both egg sacs and hatching cocoons, and a3 tells them apart. The gone
        // flags stop an object that was already destroyed from bursting.
        if (a1 == p.eggTimer) {
            for (unsigned int k = 0; k < p.eggCount; ++k) {
                if (Is(a3, p.eggSacs[k]) && !p.eggGone[k]) {
                    bsi->ObjectKillObject(a3, true);
                    MakeSpider(bsi, *p.eggWaypoints[k], false);
                }
            }
            for (unsigned int k = 0; k < p.cocoonCount; ++k) {
                if (Is(a3, p.hatching[k]) && !p.hatchingGone[k]) {
                    bsi->ObjectKillObject(a3, true);
                    MakeSpider(bsi, *p.cocoonWaypoints[k], false);
                }
            }
        } else if (a1 == p.cocoonTimer) {
            for (unsigned int k = 0; k < p.cocoonCount; ++k) {
                // A cocoon already freed by destruction is skipped. Otherwise it is swapped for a
                // hatching cocoon, which bursts 10 s later through eggTimer, and cocoonDone
                // records the swap.
                if (!Is(a3, p.cocoons[k]) || p.cocoonDone[k])
                    continue;
                bsi->ObjectDeleteObject(p.cocoons[k]);
                bsi->ObjectCreateObject(CONTAINER, 8, p.hatching[k], *p.cocoonWaypoints[k], 0.0f);
                bsi->ObjectPlayAnimation(p.hatching[k], 1, NONE_ID, false);
                // The lair's hatching cocoons are watched as the nests' are,
                // so that a destroyed one does not burst.
                bsi->RegisterObjectDestroyed(p.hatching[k]);
                bsi->RegisterCountdownGameTimer(p.eggTimer, 10.0f, p.hatching[k]);
                p.cocoonDone[k] = 1;
            }
        }
        break;
    case BSE_OBJECT_DESTROYED:
        for (unsigned int k = 0; k < p.eggCount; ++k)
            if (Is(a1, p.eggSacs[k]))
                p.eggGone[k] = 1;
        for (unsigned int k = 0; k < p.cocoonCount; ++k) {
            if (Is(a1, p.hatching[k]))
                p.hatchingGone[k] = 1;
            if (!Is(a1, p.cocoons[k]))
                continue;
            if (p.cocoonDone[k]) {
                p.cocoonDone[k] = 0;  // the report of its own swap
                continue;
            }
            // The freed prisoner's health comes from PrisonerHealth, and setting cocoonDone keeps
            // a later cocoon timer from swapping this cocoon.
            unsigned int prisoner = NONE_ID;
            bsi->UnitCreate(p.prisonerType, p.prisonerPlayer, prisoner, *p.cocoonWaypoints[k], false, true);
            const unsigned int h = PrisonerHealth(p.cocoonStart[k], bsi->GetGameTime());
            bsi->UnitSetHealth(prisoner, static_cast<float>(h));
            p.cocoonDone[k] = 1;
        }
        break;
    default:
        break;
    }
}

// These spawn names are disabled when the lair boss dies.
const char* const kSpawns[5] = {"Drider_Spider_Spawn_1", "Drider_Spider_Spawn_2", "Drider_Spider_Spawn_3",
                                "Drider_Spider_Spawn_4", "Drider_Spider_Spawn_5"};

} // namespace

void StartNests(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIDERNEST_A_TRIGGER, 15);
    bsi->RegisterPlayerNearWaypoint(0, WP_SPIDERNEST_B_TRIGGER, 15);
    for (u8& f : S.NestFlags)
        f = 0;
}

void StartLair(BattleScriptInterface* bsi)
{
    bsi->RegisterPlayerNearWaypoint(0, WP_DRIDER_LAIR_TRIGGER, 40);
    for (u8& f : S.LairFlags)
        f = 0;
}

void HandleNestEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // Both nests see every event. Each one matches only its own trigger, containers and timer user
    // values, so an event for Nest B is ignored by Nest A.
    HandlePlace(bsi, NestA(), code, a1, a2, a3);
    HandlePlace(bsi, NestB(), code, a1, a2, a3);
}

void HandleLairEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    if (code == BSE_PLAYER_NEAR_WAYPOINT && Is(a2, WP_DRIDER_SPAWN_TRIGGER)) {
        // The boss is type 270 for player 8, with animation state 72 and sets 281 to 283. It
        // attacks at once, enables objective 88, and drops 128 when killed.
        bsi->UnitCreateWithStateAnimState(270, 8, S.LairBoss, WP_DRIDER_SPAWN, 72, false, true);
        SetOverrideByDifficulty(bsi, S.Difficulty, S.LairBoss, 281, 282, 283);
        bsi->UnitAttackPlayerUnit(S.LairBoss, 0, false);
        bsi->MissionObjectiveEnable(88, NONE_ID, NONE_ID, true, false);
        bsi->RegisterUnitKilled(S.LairBoss);
        bsi->UnitSetObjectDrop(S.LairBoss, 128);
        return;
    }
    if (code == BSE_UNIT_KILLED) {
        // When the boss is killed, all five spawns are disabled and objective 88 is completed.
        // Other kills return without reaching HandlePlace.
        if (Is(a1, S.LairBoss) && a1 != NONE_ID) {
            for (const char* spawn : kSpawns)
                bsi->UnitSpawnEnable(L_String(spawn), false);
            bsi->MissionObjectiveMarkAsComplete(88, true);
        }
        return;
    }
    HandlePlace(bsi, Lair(), code, a1, a2, a3);
}
