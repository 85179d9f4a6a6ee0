// Marshborn_Op_2: the giant camp. Two giants lead the player to a camp that
// stands invincible until the player reaches it; once every counted camp
// unit is dead the giants rest and the war's countdown starts. Giants that
// die before then come back.
#include "DialogueStreamNodeParams.h"
#include "State.h"

namespace {

// Sixteen map names. Indices 0 to 2 are the camp's three ettins, and they also fill GiantSlots 0
// to 2; indices 3 to 15 are the other camp members.
const char* const CampNames[] = {
    "Ettin 0",     "Ettin 1",     "Ettin 2",     "Ranger 0",    "Ranger 1",    "Ranger 2",   "Ranger 3",
    "Ranger 4",    "Ranger 5",    "Barbarian 0", "Barbarian 1", "Barbarian 2", "Barbarian 3", "Barbarian 4",
    "Cleric 0",    "Cleric 1",
};

void GiantOverride(BattleScriptInterface* bsi, unsigned int giant)
{
    OverrideByDifficulty(bsi, giant, 60, 405, 61);
}

// The five resting giants, their rest and face waypoints, and the timers
// that seat them, in order.
struct Rester {
    unsigned int unit;
    unsigned int rest;
    unsigned int face;
    unsigned int sitTimer;
};

// The list is built fresh from S at each call, so a slot refilled by RespawnGiant shows up here.
// Giants 0 to 2 face FACE_1, and the leader and follower face FACE_2.
void Resters(Rester (&r)[5])
{
    r[0] = {S.GiantSlots[0], WP_ETTIN_CAMP_REST_1, WP_ETTIN_CAMP_REST_FACE_1, TIMER_GIANT_SITS_1};
    r[1] = {S.GiantSlots[1], WP_ETTIN_CAMP_REST_2, WP_ETTIN_CAMP_REST_FACE_1, TIMER_GIANT_SITS_2};
    r[2] = {S.GiantSlots[2], WP_ETTIN_CAMP_REST_3, WP_ETTIN_CAMP_REST_FACE_1, TIMER_GIANT_SITS_3};
    r[3] = {S.GiantLeader, WP_ETTIN_CAMP_REST_4, WP_ETTIN_CAMP_REST_FACE_2, TIMER_GIANT_SITS_4};
    r[4] = {S.GiantFollower, WP_ETTIN_CAMP_REST_5, WP_ETTIN_CAMP_REST_FACE_2, TIMER_GIANT_SITS_5};
}

// The speaker is the last slot that is not NONE_ID. With every slot empty, nothing is said and no
// war countdown starts, but the camp is still marked cleared and the leader's dialogue state is
// reset.
void CampCleared(BattleScriptInterface* bsi)
{
    S.CampCleared = 1;
    unsigned int speaker = NONE_ID;
    for (unsigned int slot : S.GiantSlots)
        if (slot != NONE_ID)
            speaker = slot;
    if (speaker != NONE_ID) {
        PlayCampClearedMonologue(bsi, speaker);
        S.WarPending = 1;
        // The script timer and the visible countdown both run 120 seconds, so they end together.
        bsi->TimerStartScriptTimer(120.0f, 2907, NONE_ID);
        bsi->RegisterCountdownGameTimer(TIMER_WAR_FROM_CAMP, 120.0f, NONE_ID);
    }
    bsi->UnitSetNPCDialogueState(S.GiantLeader, NONE_ID);
}

} // namespace

bool IsGiantSlotUnit(unsigned int id)
{
    // A slot holding 0 never matches, so an id of 0 is never taken for a giant.
    for (unsigned int slot : S.GiantSlots)
        if (slot != 0 && slot == id)
            return true;
    return false;
}

void SetupGiantCamp(BattleScriptInterface* bsi)
{
    bsi->SetRoadblockPassability(0, false);
    // Both giants are created into S.GiantLeader and S.GiantFollower by reference. Their ids must
    // exist before the slots and dialogue below use them.
    bsi->UnitCreate(24, 3, S.GiantLeader, WP_ETTIN_SPAWN_1, false, true);
    bsi->UnitCreate(24, 3, S.GiantFollower, WP_ETTIN_SPAWN_2, false, true);
    GiantOverride(bsi, S.GiantLeader);
    GiantOverride(bsi, S.GiantFollower);
    bsi->UnitFaceWaypoint(S.GiantLeader, WP_ETTIN_SPAWN_1_FACE, false, false);
    bsi->UnitFaceWaypoint(S.GiantFollower, WP_ETTIN_SPAWN_1_FACE, false, false);
    bsi->UnitSetNPCDialogueState(S.GiantLeader, 1);
    bsi->RegisterDialogueWithNPC(S.GiantLeader);

    for (unsigned int& unit : S.CampUnits)
        unit = NONE_ID;
    for (unsigned int& slot : S.GiantSlots)
        slot = NONE_ID;
    for (unsigned int i = 0; i < 3; ++i)
        S.CampUnits[i] = bsi->GetObjectID(Name(CampNames[i]));
    // Only the third camp ettin carries drop 38.
    bsi->UnitSetObjectDrop(S.CampUnits[2], 38);

    // Slots 0 to 2 copy the camp ettins and slots 3 to 4 hold the two escorts. Every filled slot
    // is kill-registered and given the giant override.
    for (unsigned int i = 0; i < 3; ++i)
        S.GiantSlots[i] = S.CampUnits[i];
    S.GiantSlots[3] = S.GiantLeader;
    S.GiantSlots[4] = S.GiantFollower;
    for (unsigned int slot : S.GiantSlots) {
        if (slot == NONE_ID)
            continue;
        bsi->RegisterUnitKilled(slot);
        GiantOverride(bsi, slot);
    }

    for (unsigned int i = 3; i < 16; ++i)
        S.CampUnits[i] = bsi->GetObjectID(Name(CampNames[i]));
    // All sixteen stay invincible until the player reaches the camp trigger.
    for (unsigned int unit : S.CampUnits)
        bsi->UnitSetInvincible(unit, true);

    // Counted afresh: a camp counted in an earlier battle in this library
    // would otherwise never be cleared.
    S.CampMembers = 0;
    S.CampMembersKilled = 0;
    // Giants are skipped, since they were registered above and are not counted. CampMembers ends
    // as the number of remaining names that resolved, at most 13.
    for (unsigned int unit : S.CampUnits) {
        if (IsGiantSlotUnit(unit))
            continue;
        bsi->RegisterUnitKilled(unit);
        if (unit != NONE_ID)
            ++S.CampMembers;
    }

    S.Reserved47 = 0;
    S.Reserved51 = 0;
    S.Reserved834 = 0;
    S.GiantCampHalted = 0;
    S.GiantLeaderHeard = 0;
    S.CampCleared = 0;
    bsi->RegisterPlayerNearWaypoint(0, WP_ETTIN_CAMP_TRIGGER, 15);
}

void HandleGiantCamp(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    // Once halted, the camp ignores every event.
    if (S.GiantCampHalted)
        return;
    switch (code) {
    case BSE_DIALOGUE_WITH_NPC:
        // Only the first talk with the leader starts stream 0.
        if (Is(a1, S.GiantLeader) && !S.GiantLeaderHeard) {
            StartStream(bsi, 0);
            S.GiantLeaderHeard = 1;
        }
        break;
    case BSE_DIALOGUE_LINE:
        if (a1 == 43) {
            bsi->SetRoadblockPassability(0, true);
            bsi->UnitSetNPCDialogueState(S.GiantLeader, NONE_ID);
            bsi->UnitMoveWaypoint(S.GiantLeader, WP_ETTIN_ONE_FOURTH_TO_CAMP, true, false, false, true);
            bsi->UnitMoveWaypoint(S.GiantFollower, WP_ETTIN_ONE_FOURTH_TO_CAMP, true, false, false, true);
            bsi->UnitMoveWaypoint(S.GiantLeader, WP_ETTIN_HALF_WAY_TO_CAMP, true, false, true, true);
            bsi->UnitMoveWaypoint(S.GiantFollower, WP_ETTIN_HALF_WAY_TO_CAMP, true, false, true, true);
            bsi->RegisterNumUnitsNearWaypoint(1, 0, WP_ETTIN_HALF_WAY_TO_CAMP, 10.0f, 0,
                                              BSE_OPERATOR_GREATER_OR_EQUAL, NONE_ID, true);
            bsi->RegisterCountdownGameTimer(TIMER_CAMP_OBJECTIVE, 2.0f, NONE_ID);
        } else if (a1 == 11) {
            SendGiantsToRest(bsi);
            bsi->MissionObjectiveMarkAsComplete(109, true);
            bsi->MissionObjectiveEnable(142, NONE_ID, NONE_ID, true, false);
        }
        break;
    case BSE_NUM_UNITS_NEAR_WAYPOINT:
        // For this event a1 carries the waypoint, while the player-near-waypoint case below reads
        // it from a2.
        if (a1 == WP_ETTIN_HALF_WAY_TO_CAMP) {
            bsi->UnitMoveWaypoint(S.GiantLeader, WP_ETTIN_CAMP_TRIGGER, true, false, false, true);
            bsi->UnitMoveWaypoint(S.GiantFollower, WP_ETTIN_CAMP_TRIGGER, true, false, false, true);
        }
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // If the player sided with the dwarf, the camp stays invincible and stream 9 is not
        // played.
        if (a2 == WP_ETTIN_CAMP_TRIGGER && !S.SidedWithDwarf) {
            for (unsigned int unit : S.CampUnits)
                bsi->UnitSetInvincible(unit, false);
            StartStream(bsi, 9);
        }
        break;
    case BSE_UNIT_KILLED:
        if (!S.SidedWithDwarf && !S.CampCleared) {
            ++S.CampMembersKilled;
            // The equality test and the CampCleared flag together let CampCleared run at most
            // once.
            if (S.CampMembersKilled == S.CampMembers)
                CampCleared(bsi);
        }
        break;
    // a1 is the arriving unit. TurnGiantToRest ignores any unit that is not a rester.
    case BSE_UNIT_NEAR_WAYPOINT: TurnGiantToRest(bsi, a1); break;
    default: break;
    }
}

void RespawnGiant(BattleScriptInterface* bsi, unsigned int unit)
{
    for (unsigned int& slot : S.GiantSlots) {
        // Only the first matching slot is refilled. The new id is written back into that slot by
        // reference, and the kill is registered again for the new unit.
        if (slot == 0 || slot != unit)
            continue;
        bsi->UnitCreate(24, 3, slot, WP_CAMP_ETTIN_SPAWN, false, true);
        bsi->RegisterUnitKilled(slot);
        GiantOverride(bsi, slot);
        return;
    }
}

void SendGiantsToRest(BattleScriptInterface* bsi)
{
    Rester r[5];
    Resters(r);
    // All moves are issued first, then each giant's arrival within 2 of its rest waypoint is
    // armed.
    for (const Rester& g : r)
        bsi->UnitMoveWaypoint(g.unit, g.rest, false, false, false, true);
    for (const Rester& g : r)
        bsi->RegisterUnitNearWaypoint(g.unit, g.rest, 2);
}

void TurnGiantToRest(BattleScriptInterface* bsi, unsigned int unit)
{
    Rester r[5];
    Resters(r);
    for (const Rester& g : r) {
        // The first matching rester turns to its face waypoint, and its sit timer fires 2 seconds
        // later.
        if (!Is(unit, g.unit))
            continue;
        bsi->UnitFaceWaypoint(unit, g.face, true, false);
        bsi->RegisterCountdownGameTimer(g.sitTimer, 2.0f, NONE_ID);
        return;
    }
}

// Seats all five at once without waiting for them to arrive.
void GiantsTurnToRest(BattleScriptInterface* bsi)
{
    Rester r[5];
    Resters(r);
    for (const Rester& g : r) {
        bsi->UnitFaceWaypoint(g.unit, g.face, true, false);
        bsi->RegisterCountdownGameTimer(g.sitTimer, 2.0f, NONE_ID);
    }
}

void GiantSitsDown(BattleScriptInterface* bsi, unsigned int timer)
{
    Rester r[5];
    Resters(r);
    static const unsigned int variant[5] = {0, 1, 0, 1, 0};
    static const float rest[5] = {5.0f, 3.333f, 5.0f, 3.333f, 5.0f};
    // The sit timer ids must be consecutive. The subtraction is unsigned, so a timer below SITS_1
    // wraps around and fails the bound check. Example: SITS_3 gives i = 2, variant 0, then RESTS_1
    // + 2 after 5 seconds.
    const unsigned int i = timer - TIMER_GIANT_SITS_1;
    if (i >= 5)
        return;
    bsi->UnitPlayAnimation(r[i].unit, 74, variant[i], false);
    bsi->RegisterCountdownGameTimer(TIMER_GIANT_RESTS_1 + i, rest[i], NONE_ID);
}

void GiantRests(BattleScriptInterface* bsi, unsigned int timer)
{
    Rester r[5];
    Resters(r);
    static const unsigned int loop[5] = {83, 75, 83, 75, 83};
    // Example: RESTS_2 gives i = 1, which loops animation 75 on the follower's slot-1 giant.
    const unsigned int i = timer - TIMER_GIANT_RESTS_1;
    if (i >= 5)
        return;
    bsi->UnitPlayAnimationLooped(r[i].unit, loop[i], NONE_ID);
}
