// Marshborn_Op_1: the enemy army behind the gate, the gate broken open, and
// the final assault whose outcome decides the battle.
#include "State.h"

namespace {

// The ten fighters revealed and sent: the constructs (the hard one
// included), the rogues and the rangers.
template <class F>
void ForEachFighter(F f)
{
    MissionState& s = State;
    for (unsigned int unit : s.GateConstruct)
        f(unit);
    // GateConstructHard is passed on every difficulty; off hard it holds NONE_ID, as
    // CreateGateDefenders leaves it.
    f(s.GateConstructHard);
    for (unsigned int unit : s.GateRogues)
        f(unit);
    for (unsigned int unit : s.GateRangers)
        f(unit);
}

// The thirteen defenders in field order.
template <class F>
void ForEachDefender(F f)
{
    // The berserkers come after the fighters, so only ForEachDefender reaches them; BreakGate and
    // SendWarParty use ForEachFighter and never reveal or send the berserkers.
    ForEachFighter(f);
    for (unsigned int unit : State.GateBerserkers)
        f(unit);
}

void CreateGateDefenders(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Players 6 and 0 are made neutral in both directions, so the defenders and the player stay
    // neutral until StartFinalAssault turns the alliance off both ways.
    bsi->SetPlayerNeutralOn(0, 6);
    bsi->SetPlayerNeutralOn(6, 0);

    // Each UnitCreate writes the new id into the State slot passed by reference. The level is set
    // afterwards from EnemyLevel, which LookupObjects fills before this runs.
    bsi->UnitCreate(150, 6, s.GateConstruct[0], WAYPOINT("WP_GATE_STEELFORGED_1"), false, true);
    bsi->UnitCreate(150, 6, s.GateConstruct[1], WAYPOINT("WP_GATE_STEELFORGED_2"), false, true);
    bsi->UnitCreate(150, 6, s.GateConstruct[2], WAYPOINT("WP_GATE_STEELFORGED_3"), false, true);
    for (unsigned int unit : s.GateConstruct)
        bsi->UnitSetLevel(unit, s.EnemyLevel);

    // The slot is cleared first, so off hard it holds NONE_ID rather than a leftover id.
    s.GateConstructHard = NONE_ID;
    if (IsHard()) {
        bsi->UnitCreate(150, 6, s.GateConstructHard, WAYPOINT("WP_GATE_STEELFORGED_3"), false, true);
        bsi->UnitSetLevel(s.GateConstructHard, s.EnemyLevel);
    }

    bsi->UnitCreate(147, 6, s.GateRogues[0], WAYPOINT("WP_GATE_ROGUE_1"), false, true);
    bsi->UnitCreate(147, 6, s.GateRogues[1], WAYPOINT("WP_GATE_ROGUE_2"), false, true);
    for (unsigned int unit : s.GateRogues)
        bsi->UnitSetLevel(unit, s.EnemyLevel);
    // The rogues lose battle gear 18 here, and StartFinalAssault removes it once more before they
    // are sent.
    for (unsigned int unit : s.GateRogues)
        bsi->UnitBattleGearRemoveBattleGear(unit, 18);

    bsi->UnitCreate(146, 6, s.GateRangers[0], WAYPOINT("WP_GATE_RANGER_1"), false, true);
    bsi->UnitCreate(146, 6, s.GateRangers[1], WAYPOINT("WP_GATE_RANGER_2"), false, true);
    bsi->UnitCreate(146, 6, s.GateRangers[2], WAYPOINT("WP_GATE_RANGER_3"), false, true);
    bsi->UnitCreate(146, 6, s.GateRangers[3], WAYPOINT("WP_GATE_RANGER_4"), false, true);
    for (unsigned int unit : s.GateRangers)
        bsi->UnitSetLevel(unit, s.EnemyLevel);
    bsi->UnitCreate(143, 6, s.GateBerserkers[0], WAYPOINT("WP_GATE_BERSERKER_1"), false, true);
    bsi->UnitCreate(143, 6, s.GateBerserkers[1], WAYPOINT("WP_GATE_BERSERKER_2"), false, true);
    bsi->UnitCreate(143, 6, s.GateBerserkers[2], WAYPOINT("WP_GATE_BERSERKER_3"), false, true);
    for (unsigned int unit : s.GateBerserkers)
        bsi->UnitSetLevel(unit, s.EnemyLevel);

    // The override set is 33 on easy, 34 on hard and 397 on any other level; only the constructs
    // receive it.
    const unsigned int set = s.Difficulty == DIFFICULTY_EASY ? 33 : s.Difficulty == DIFFICULTY_HARD ? 34 : 397;
    for (unsigned int unit : s.GateConstruct)
        bsi->UnitSetOverrideParameters(unit, set);
    bsi->UnitSetOverrideParameters(s.GateConstructHard, set);

    // Every defender, berserkers included, is turned towards the graveyard activation point.
    ForEachDefender([bsi](unsigned int unit) {
        bsi->UnitFaceWaypoint(unit, WAYPOINT("WP_GRAVEYARD_ACTIVATE"), false, false);
    });
}

void StartFinalAssault(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Opening roadblock 0 and ending the alliance both ways lets player 0 and player 6 fight.
    bsi->SetRoadblockPassability(0, true);
    for (unsigned int rogue : s.GateRogues)
        bsi->UnitBattleGearRemoveBattleGear(rogue, 18);
    bsi->SetAllianceOff(6, 0);
    bsi->SetAllianceOff(0, 6);
    // The war party is sent before the drawbridge rogues are made, and SendWarParty gathers only
    // the gate fighters.
    SendWarParty(bsi);

    // Three player 2 rogues are spawned at one drawbridge point at the enemy level and marched to
    // the gate trigger; their ids live only in this array.
    unsigned int rogues[3] = {NONE_ID, NONE_ID, NONE_ID};
    for (unsigned int& rogue : rogues)
        bsi->UnitCreate(147, 2, rogue, WAYPOINT("WP_DRAWBRIDGE_ROGUE_MAIN"), false, true);
    for (unsigned int rogue : rogues)
        bsi->UnitSetLevel(rogue, s.EnemyLevel);
    for (unsigned int rogue : rogues)
        bsi->UnitMoveWaypoint(rogue, WAYPOINT("WP_GATE_TRIGGER"), true, false, false, false);

    // Wipe-outs of player 6 and of player 0 are both registered, and a 30-second countdown starts
    // the second wave.
    bsi->RegisterAllUnitsDead(6);
    bsi->RegisterAllUnitsDead(0);
    bsi->RegisterCountdownGameTimer(TIMER_SECOND_WAVE, 30.0f, NONE_ID);
}

} // namespace

void SetupGate(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    s.GateBroken = 0; // every battle's gate starts whole
    CreateGateDefenders(bsi);
    // GateDefenders is filled with the constructs, rogues, rangers and berserkers, then the hard
    // construct on hard only: 3 + 2 + 4 + 3 = 12 ids, or 13 on hard, and n ends at that count.
    unsigned int n = 0;
    for (unsigned int unit : s.GateConstruct)
        s.GateDefenders[n++] = unit;
    for (unsigned int unit : s.GateRogues)
        s.GateDefenders[n++] = unit;
    for (unsigned int unit : s.GateRangers)
        s.GateDefenders[n++] = unit;
    for (unsigned int unit : s.GateBerserkers)
        s.GateDefenders[n++] = unit;
    if (IsHard())
        s.GateDefenders[n++] = s.GateConstructHard;
    bsi->UnitPlayAnimation(s.GateConstruct[0], 2, NONE_ID, true);
}

void GateDefendersFaceGraveyard(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    const unsigned int at = WAYPOINT("WP_GRAVEYARD_ACTIVATE");
    // The constructs are turned in the order 0, 2, 1. The last argument is true here, unlike the
    // false used when the defenders were created.
    for (unsigned int unit : {s.GateConstruct[0], s.GateConstruct[2], s.GateConstruct[1]})
        bsi->UnitFaceWaypoint(unit, at, false, true);
    for (unsigned int unit : s.GateRogues)
        bsi->UnitFaceWaypoint(unit, at, false, true);
    for (unsigned int unit : s.GateRangers)
        bsi->UnitFaceWaypoint(unit, at, false, true);
    for (unsigned int unit : s.GateBerserkers)
        bsi->UnitFaceWaypoint(unit, at, false, true);
}

void ArmGateTrigger(BattleScriptInterface* bsi)
{
    // Player 0 coming within 20 of the gate trigger is registered.
    bsi->RegisterPlayerNearWaypoint(0, WAYPOINT("WP_GATE_TRIGGER"), 20);
}

void ApproachGate(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->RegisterCountdownGameTimer(TIMER_GATE_APPROACHED, 2.0f, NONE_ID);
    // The three sounds are kept in GateSounds so that BreakGate can stop each of them.
    s.GateSounds[0] = bsi->SoundPlaySound(2602, 0.1f, 100, -1.0f, false);
    s.GateSounds[1] = bsi->SoundPlaySound(1207, 0.08f, 110, -1.0f, false);
    s.GateSounds[2] = bsi->SoundPlaySound(1213, 0.15f, 110, -1.0f, false);
    bsi->MusicPlayMusic(26, 1, 0.8f, 3, false, 0);
    // Player 0 coming within 10 of the gate object is registered after the approach timer.
    bsi->RegisterPlayerNearObject(0, s.GateObject, 10);
}

void BreakGate(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // GateBroken makes a second call return at once. It is set after the fade-out but before the
    // cinematic, and SetupGate clears it at the start of each battle.
    if (s.GateBroken)
        return;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    s.GateBroken = 1;
    bsi->MusicPlayMusic(19, 2, 0.8f, 1, false, 0);
    bsi->MusicLockTheme();
    for (unsigned int sound : s.GateSounds)
        bsi->SoundStopSound(sound, 120);
    PlayGateCinematic(bsi);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    // Only the fighters are revealed to player 0, after the cinematic and before StartFinalAssault
    // sends them.
    ForEachFighter([bsi](unsigned int unit) { bsi->UnitRevealUnitToPlayer(0, unit, true); });
    StartFinalAssault(bsi);
    bsi->MusicSetMusicPlayList(false, 19, 18, 23, 22, 16, 12, 15, NONE_ID, NONE_ID, NONE_ID);
}

void SendWarParty(BattleScriptInterface* bsi)
{
    unsigned int party = NONE_ID;
    bsi->CreateAssaultWarParty(6, party);
    // If no war party could be created, the id stays NONE_ID and player 6's AI is left off.
    if (party == NONE_ID)
        return;
    // Fighters are added first; the party is deployed against player 0 only after player 6's AI
    // play and AI fighting are switched on.
    ForEachFighter([bsi, party](unsigned int unit) { bsi->AddUnitToWarParty(6, party, unit, 0); });
    bsi->EnableAIPlayer(6, true);
    bsi->EnableAIFighting(6, true);
    bsi->DeployWarPartyToPlayerID(6, party, 0);
}
