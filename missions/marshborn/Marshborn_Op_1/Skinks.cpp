// Marshborn_Op_1: three rogues hold a skink chief and five skinks captive;
// killing the rogues frees them, losing all five skinks fails objective 62.
#include "State.h"
#include "UnitFacing.h"

namespace {

// Checks only the five `Skinks` and stops at the first one alive. The chief is not counted, so
// objective 62 depends on those five alone.
bool AnySkinkAlive(BattleScriptInterface* bsi)
{
    for (unsigned int skink : State.Skinks)
        if (bsi->UnitIsUnitAlive(skink))
            return true;
    return false;
}

} // namespace

void SetupSkinkTrouble(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_SKINK_TROUBLE_TRIGGER"), 10);
    // Each `UnitCreate` stores the new unit's ID into the slot it is passed. Every later call in
    // this file refers to the rogues and skinks through these slots.
    bsi->UnitCreate(147, 1, s.SkinkRogues[0], WAYPOINT("WP_SKINK_TROUBLE_ROGUE_1"), false, true);
    bsi->UnitCreate(147, 1, s.SkinkRogues[1], WAYPOINT("WP_SKINK_TROUBLE_ROGUE_2"), false, true);
    bsi->UnitCreate(147, 1, s.SkinkRogues[2], WAYPOINT("WP_SKINK_TROUBLE_ROGUE_3"), false, true);
    for (unsigned int rogue : s.SkinkRogues)
        bsi->UnitSetLevel(rogue, 1);
    for (unsigned int rogue : s.DrawbridgeRogues)
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);
    for (unsigned int rogue : s.SkinkRogues)
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);
    // Kill reports are registered for the three rogues. `SkinkRogueKilled` takes the index 0..2 of
    // the slot that matches.
    for (unsigned int rogue : s.SkinkRogues)
        bsi->RegisterUnitKilled(rogue);
    for (unsigned int rogue : s.GateRogues)
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);

    // The chief gets no kill registration, only the five skinks do. Its health is then set to 10,
    // while the skinks get 70.
    bsi->UnitCreate(226, 1, s.SkinkChief, WAYPOINT("WP_SKINK_TROUBLE_SKINK_1"), false, true);
    bsi->UnitCreate(226, 1, s.Skinks[0], WAYPOINT("WP_SKINK_TROUBLE_SKINK_2"), false, true);
    bsi->UnitCreate(226, 1, s.Skinks[1], WAYPOINT("WP_SKINK_TROUBLE_SKINK_3"), false, true);
    bsi->UnitCreate(226, 1, s.Skinks[2], WAYPOINT("WP_SKINK_TROUBLE_SKINK_4"), false, true);
    bsi->UnitCreate(226, 1, s.Skinks[3], WAYPOINT("WP_SKINK_TROUBLE_SKINK_5"), false, true);
    bsi->UnitCreate(226, 1, s.Skinks[4], WAYPOINT("WP_SKINK_TROUBLE_SKINK_6"), false, true);
    for (unsigned int skink : s.Skinks)
        bsi->RegisterUnitKilled(skink);
    bsi->UnitSetHealth(s.SkinkChief, 10);
    for (unsigned int skink : s.Skinks)
        bsi->UnitSetHealth(skink, 70);
}

void StartSkinkTrouble(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Ownership is split three ways: the chief goes to player 1, the skinks to player 3 and the
    // rogues to player 2. `FreeCaptives` later hands the chief and the skinks to player 0.
    bsi->UnitChangePlayer(s.SkinkChief, 1);
    for (unsigned int skink : s.Skinks)
        bsi->UnitChangePlayer(skink, 3);
    for (unsigned int rogue : s.SkinkRogues)
        bsi->UnitChangePlayer(rogue, 2);
    for (unsigned int rogue : s.SkinkRogues)
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);

    const unsigned int* r = s.SkinkRogues;
    const unsigned int* k = s.Skinks;
    // Each rogue gets a skink target. Rogue 0 fights skink 0 and is also attacked by skink 2.
    // Rogue 1 and skink 1 fight each other. Rogue 2 fights skink 3 and is also attacked by skink
    // 4. The chief takes no part.
    bsi->UnitAttackUnit(r[0], k[0], false);
    bsi->UnitAttackUnit(k[0], r[0], false);
    bsi->UnitAttackUnit(k[2], r[0], false);
    bsi->UnitAttackUnit(r[1], k[1], false);
    bsi->UnitAttackUnit(k[1], r[1], false);
    bsi->UnitAttackUnit(r[2], k[3], false);
    bsi->UnitAttackUnit(k[3], r[2], false);
    bsi->UnitAttackUnit(k[4], r[2], false);

    // The chief turns towards the units within 10 of it, then towards player 0's nearest unit.
    // After that the stream starts and the chief walks to the champion spawn waypoint.
    UnitFaceAllUnitsInRadiusOfUnit(bsi, s.SkinkChief, 0, 10);
    UnitFaceNearestUnitOfPlayer(bsi, s.SkinkChief, 0);
    StartStream(bsi, STREAM_CAPTIVES);
    bsi->UnitMoveWaypoint(s.SkinkChief, WAYPOINT("WP_EXPANSION_CHAMPION_SPAWN"), false, false, false, true);
    bsi->MissionObjectiveEnable(62, NONE_ID, NONE_ID, true, false);
}

void SkinkRogueKilled(BattleScriptInterface* bsi, unsigned int index)
{
    MissionState& s = State;
    // An index of 3 or more is ignored, so the write stays inside the three-byte `SkinkRogueDead`.
    if (index >= 3)
        return;
    s.SkinkRogueDead[index] = 1;
    // `FreeCaptives` runs from the call that sets the last flag. For example, if the rogues die in
    // the order 2, 0, 1, the call for index 1 finds all three set.
    if (s.SkinkRogueDead[0] && s.SkinkRogueDead[1] && s.SkinkRogueDead[2])
        FreeCaptives(bsi);
}

void SkinkKilled(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Skink deaths stop counting once all three rogues are dead or the objective has been settled.
    // The objective fails only when this call finds none of the five alive.
    if ((s.SkinkRogueDead[0] && s.SkinkRogueDead[1] && s.SkinkRogueDead[2]) || s.CaptivesSettled)
        return;
    if (AnySkinkAlive(bsi))
        return;
    s.CaptivesSettled = 1;
    bsi->MissionObjectiveMarkAsFailed(62, true);
}

void FreeCaptives(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Objective 62 completes only if a skink survives and neither outcome has been recorded. If
    // all five died first, the objective stays failed.
    if (AnySkinkAlive(bsi) && !s.CaptivesSettled) {
        bsi->MissionObjectiveMarkAsComplete(62, true);
        s.CaptivesSettled = 1;
    }
    // The rest runs whatever became of the skinks: 1000 experience and 500 secondary resource go
    // to player 0, the captives are handed to player 0, building type 42 is enabled, and a
    // 2-second lore timer is started.
    bsi->PlayerGiveGlobalExperience(0, 1000, true, NONE_ID, true);
    bsi->ResourceAddSecondaryResource(0, 500);
    bsi->UnitChangePlayer(s.SkinkChief, 0);
    for (unsigned int skink : s.Skinks)
        bsi->UnitChangePlayer(skink, 0);
    bsi->EnableBuildingType(42, true);
    bsi->RegisterCountdownGameTimer(TIMER_LORE_CAPTIVES, 2.0f, NONE_ID);
}
