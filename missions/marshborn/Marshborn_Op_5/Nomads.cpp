// Marshborn_Op_5: the nomads and their passage, the pass minotaurs, the
// mantis camp and its patrol, the golems, and the enemy's stages up to its
// war parties.
#include "State.h"

namespace {

unsigned int Leader()
{
    // Entry 0 of S.NomadUnits serves as the leader everywhere: dialogue, invincibility, the
    // delivery animation.
    return S.NomadUnits[0];
}

bool AllPassMinotaursDead()
{
    // Returns false on the first minotaur still alive. OnUnitKilled sets each entry when its
    // minotaur dies.
    for (u8 dead : S.PassMinotaurDead)
        if (!dead)
            return false;
    return true;
}

void ScheduleWarParty(BattleScriptInterface* bsi)
{
    // LaunchWarParty calls this again each time, so a new party follows 120 to 240 s after the
    // last one for as long as player 1 holds the grid.
    Arm(bsi, TIMER_WAR_PARTY, MissionRandom.Range(120.0f, 240.0f));
}

void EnemyFullAI(BattleScriptInterface* bsi)
{
    bsi->EnableAIManager(true);
    bsi->EnableAIPlayer(1, true);
    bsi->EnableAIBuilding(1, true);
    bsi->EnableAITraining(1, true);
    // Gathering is off for player 1. Its resources come from the 2.0 regeneration rates and the
    // 1000 of each kind added below.
    bsi->EnableAIGatherZerths(1, false);
    bsi->EnableAIGatherGold(1, false);
    bsi->EnableAIFighting(1, true);
    bsi->EnableAIExpansion(1, true);
    bsi->EnableAIArmageddon(1, true);
    bsi->EnableAIJumpLinkUsage(1, true);
    bsi->EnableAIRepairingBuildings(1, true);
    bsi->AISetRegenerationRateZerths(1, 2.0f);
    bsi->AISetRenegerationRateGold(1, 2.0f);
    bsi->ResourceAddZerths(1, 1000.0f);
    bsi->ResourceAddSecondaryResource(1, 1000.0f);
    bsi->AISetTimeRequiredBetweenWarPartyCreation(1, 5000);
    bsi->AISetTimeRequiredBetweenWarPartyDeployment(1, 5000);
}

} // namespace

void PlaceNomads(BattleScriptInterface* bsi)
{
    const unsigned int spots[NOMAD_COUNT] = {WP_NOMAD_1, WP_NOMAD_2, WP_NOMAD_3, WP_NOMAD_4, WP_NOMAD_5, WP_NOMAD_6};
    const unsigned int faces[NOMAD_COUNT] = {WP_NOMAD_3_FACE, WP_NOMAD_2_FACE, 0, WP_NOMAD_4_FACE, WP_NOMAD_5_FACE, 0};
    for (unsigned int i = 0; i < NOMAD_COUNT; ++i) {
        bsi->UnitCreateAtExactWaypointLocation(105, 7, S.NomadUnits[i], spots[i], true, true);
        // Entries 2 and 5 of faces are 0 and are skipped. Those two nomads face each other below
        // instead.
        if (i != 2 && i != 5)
            bsi->UnitFaceWaypoint(S.NomadUnits[i], faces[i], false, false);
    }
    bsi->UnitFaceUnit(S.NomadUnits[2], S.NomadUnits[5], false, true);
    bsi->UnitFaceUnit(S.NomadUnits[5], S.NomadUnits[2], false, true);
    // The streams are built before NomadsMet is set. From then on every visit to the trigger
    // waypoint goes to NomadLeaderTalk, which starts these streams.
    BuildNomadStreams(bsi);
    bsi->UnitSetNPCDialogueState(Leader(), 1);
    bsi->UnitSetInvincible(Leader(), true);
    S.NomadsMet = 1;
}

void NomadLeaderTalk(BattleScriptInterface* bsi)
{
    const unsigned int leader = Leader();
    bsi->UnitFaceNearestPlayerUnit(leader, 0, true, false);
    // The first talk picks slot 1 if the item was found beforehand, otherwise slot 0. It does not
    // re-register the talk here: the quest tag's handler, NomadQuestStarted, does that.
    if (!S.NomadLeaderTalked) {
        StartStream(bsi, STREAM_NOMAD_0 + (S.NomadItemFound ? 1 : 0));
        S.NomadLeaderTalked = 1;
        bsi->UnitSetNPCDialogueState(leader, 2);
        return;
    }
    // With the item found and the pass cleared, slot 6 plays and the dialogue state is cleared.
    // Returning early means no new talk registration.
    if (S.NomadItemFound && AllPassMinotaursDead()) {
        StartStream(bsi, STREAM_NOMAD_0 + 6);
        bsi->UnitSetNPCDialogueState(leader, NONE_ID);
        return;
    }
    if (S.NomadItemFound) {
        // If the item is held, slot 3 plays and the item is taken. If it was found but is no
        // longer held, slot 4 plays. Without the item, slot 5 plays if the pass is clear,
        // otherwise slot 2.
        if (bsi->PlayerHasPickupItem(0, 59)) {
            StartStream(bsi, STREAM_NOMAD_0 + 3);
            bsi->PlayerRemoveMissionItem(0, 59);
        } else {
            StartStream(bsi, STREAM_NOMAD_0 + 4);
        }
    } else {
        StartStream(bsi, STREAM_NOMAD_0 + (AllPassMinotaursDead() ? 5 : 2));
    }
    bsi->RegisterDialogueWithNPC(leader);
}

void NomadQuestStarted(BattleScriptInterface* bsi)
{
    const unsigned int leader = Leader();
    bsi->UnitSetNPCDialogueState(leader, 2);
    bsi->RegisterDialogueWithNPC(leader);
    bsi->MissionObjectiveEnable(111, bsi->GetPlayer(0), NomadTriggerWaypoint, true, false);
    bsi->MissionObjectiveEnable(112, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveEnable(113, bsi->GetPlayer(0), NONE_ID, false, false);
    S.NomadQuestGiven = 1;
    // This catches up on work done before the quest. An item found earlier, or a pass already
    // cleared, completes objective 113 or 112 the moment the quest is given.
    if (S.NomadItemFound) {
        if (bsi->PlayerHasPickupItem(0, 59))
            bsi->PlayerRemoveMissionItem(0, 59);
        bsi->MissionObjectiveMarkAsComplete(113, true);
    }
    if (AllPassMinotaursDead())
        bsi->MissionObjectiveMarkAsComplete(112, true);
}

void NomadItemGained(BattleScriptInterface* bsi)
{
    S.NomadItemFound = 1;
    // Before the quest only the find is recorded. NomadQuestStarted completes objective 113 later.
    if (!S.NomadQuestGiven)
        return;
    bsi->MissionObjectiveMarkAsComplete(113, true);
    if (bsi->MissionObjectivesIsComplete(112))
        bsi->UnitSetNPCDialogueState(Leader(), 3);
}

void CheckPassCleared(BattleScriptInterface* bsi)
{
    // Mirrors NomadItemGained. For example, if the last minotaur dies before the quest, this
    // returns, and NomadQuestStarted marks objective 112 instead. Once both objectives are done,
    // the leader's state becomes 3.
    if (!AllPassMinotaursDead() || S.NomadQuestGiven != 1)
        return;
    bsi->MissionObjectiveMarkAsComplete(112, true);
    if (bsi->MissionObjectivesIsComplete(113))
        bsi->UnitSetNPCDialogueState(Leader(), 3);
}

void NomadItemDelivered(BattleScriptInterface* bsi)
{
    if (bsi->PlayerHasPickupItem(0, 59))
        bsi->PlayerRemoveMissionItem(0, 59);
    bsi->MissionObjectiveMarkAsComplete(111, true);
    bsi->UnitPlayAnimation(Leader(), 71, NONE_ID, false);
    // Starts the passage chain: camera after 1 s, the link opens 1 s later, and the walk-off 4 s
    // after that.
    Arm(bsi, TIMER_PASSAGE_CAMERA, 1.0f);
}

void NomadPassageTimer(BattleScriptInterface* bsi, Timer timer)
{
    switch (timer) {
    case TIMER_PASSAGE_CAMERA:
        bsi->CinematicBeginSoftCinematicMode(false, false, true);
        bsi->CameraMoveToCamWaypoint(Name("CWP_NOMAD_PASSAGE"), 1.0f, true, true);
        Arm(bsi, TIMER_PASSAGE_OPEN, 1.0f);
        return;
    case TIMER_PASSAGE_OPEN:
        bsi->CinematicEndSoftCinematicMode();
        bsi->ObjectPlayAnimation(S.JumpLinkA, 0, NONE_ID, false);
        Arm(bsi, TIMER_PASSAGE_WALK, 4.0f);
        return;
    case TIMER_PASSAGE_WALK: {
        // Each nomad leaves on its own delay. For example, nomad 3 goes first at 5.0 s and nomad 0
        // last at 6.6 s.
        static const float delays[NOMAD_COUNT] = {6.6f, 6.0f, 5.7f, 5.0f, 5.3f, 6.3f};
        for (unsigned int i = 0; i < NOMAD_COUNT; ++i)
            Arm(bsi, static_cast<Timer>(TIMER_NOMAD_0_LEAVES + i), delays[i]);
        bsi->ObjectConnectJumpLinks(S.JumpLinkA, S.JumpLinkB);
        // Seven unit types are enabled for player 1 before its full AI and the first war-party
        // timer start.
        for (unsigned int type : {201u, 202u, 204u, 205u, 206u, 207u, 272u})
            bsi->EnableUnitType(1, type, true);
        ScheduleWarParty(bsi);
        EnemyFullAI(bsi);
        return;
    }
    default: {
        // RunTimer forwards only the three passage timers and the six leave timers, so here timer
        // is one of the leave timers.
        const unsigned int nomad = S.NomadUnits[timer - TIMER_NOMAD_0_LEAVES];
        bsi->UnitMoveWaypoint(nomad, WP_NOMADS_GO_FIRST, true, false, false, true);
        bsi->UnitMoveWaypoint(nomad, WP_NOMADS_GO_SECOND, true, false, true, true);
        bsi->UnitMoveWaypoint(nomad, WP_NOMADS_GO, true, false, true, true);
        // Reaching WP_NOMADS_GO raises BSE_UNIT_NEAR_WAYPOINT, which NomadArrived handles.
        bsi->RegisterUnitNearWaypoint(nomad, WP_NOMADS_GO, 10);
        return;
    }
    }
}

void NomadArrived(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    bool nomad = false;
    for (unsigned int n : S.NomadUnits)
        nomad = nomad || Is(unit, n);
    // Events for units that are not nomads, or for any other waypoint, are ignored.
    if (!nomad || waypoint != WP_NOMADS_GO)
        return;
    bsi->UnitHide(unit, true, true);
    // The unit id rides as the cookie, and TIMER_NOMAD_GONE deletes that unit 5 s after it is
    // hidden.
    Arm(bsi, TIMER_NOMAD_GONE, 5.0f, unit);
}

void PlacePassMinotaurs(BattleScriptInterface* bsi)
{
    const unsigned int spots[4] = {WP_PASS_MINO_1, WP_PASS_MINO_2, WP_PASS_MINO_3, WP_PASS_MINO_4};
    for (unsigned int i = 0; i < 4; ++i)
        bsi->UnitCreateAtExactWaypointLocation(7, 8, S.PassMinotaurs[i], spots[i], true, true);
    // The fifth minotaur is a different type created with UnitCreate at the fourth spot. It gets
    // its own Override values.
    bsi->UnitCreate(250, 8, S.PassMinotaurs[4], WP_PASS_MINO_4, true, true);
    for (unsigned int i = 0; i < 4; ++i)
        Override(bsi, S.PassMinotaurs[i], 162, 434, 171);
    Override(bsi, S.PassMinotaurs[4], 479, 480, 481);
    // All five deaths are registered so that OnUnitKilled can mark S.PassMinotaurDead.
    for (unsigned int unit : S.PassMinotaurs)
        bsi->RegisterUnitKilled(unit);
}

void PlaceMantisCamp(BattleScriptInterface* bsi)
{
    const unsigned int spots[MANTIS_COUNT] = {WP_THRIKREEN_1, WP_THRIKREEN_2, WP_THRIKREEN_3, WP_THRIKREEN_4,
                                              WP_THRIKREEN_5};
    static const unsigned int types[MANTIS_COUNT] = {52, 53, 69, 69, 53};
    static const unsigned int easy[MANTIS_COUNT] = {158, 159, 160, 160, 159};
    static const unsigned int normal[MANTIS_COUNT] = {427, 428, 429, 429, 428};
    static const unsigned int hard[MANTIS_COUNT] = {167, 168, 169, 169, 168};
    // Override takes the easy, normal and hard values for each mantis, index by index.
    for (unsigned int i = 0; i < MANTIS_COUNT; ++i)
        bsi->UnitCreateAtExactWaypointLocation(types[i], 8, S.MantisUnits[i], spots[i], true, true);
    for (unsigned int i = 0; i < MANTIS_COUNT; ++i)
        Override(bsi, S.MantisUnits[i], easy[i], normal[i], hard[i]);
    bsi->UnitSetObjectDrop(S.MantisUnits[0], 31);
}

void MantisPatrolTick(BattleScriptInterface* bsi)
{
    // Spawning stops while the patrol is inactive, once MANTIS_PATROL_CAP mantises have spawned,
    // or once the burrow is destroyed. Returning without re-arming ends the 4 s cycle.
    if (!S.MantisPatrolActive || S.MantisPatrolCount >= MANTIS_PATROL_CAP || S.BurrowDestroyed)
        return;
    unsigned int mantis = 0;
    bsi->UnitCreate(69, 8, mantis, WP_THRI_KREEN_SPAWN, false, true);
    ++S.MantisPatrolCount;
    Override(bsi, mantis, 160, 429, 169);
    // The route runs out to patrol point 6 and back through points 3 and 2.
    const unsigned int route[8] = {WP_THRIKEEN_PATROL_1, WP_THRIKEEN_PATROL_2, WP_THRIKEEN_PATROL_3,
                                   WP_THRIKEEN_PATROL_4, WP_THRIKEEN_PATROL_5, WP_THRIKEEN_PATROL_6,
                                   WP_THRIKEEN_PATROL_3, WP_THRIKEEN_PATROL_2};
    for (unsigned int i = 0; i < 8; ++i)
        bsi->UnitPatrolToWaypoint(mantis, route[i], false, i != 0, false);
    Arm(bsi, TIMER_MANTIS_PATROL, 4.0f);
}

// A golem wakes when the player comes near; it turns hostile once its
// animation completes.
void GolemAwakens(BattleScriptInterface* bsi, unsigned int waypoint)
{
    // Any waypoint other than WP_ZERTH_GOLEM_01 selects golem 1.
    const unsigned int golem = waypoint == WP_ZERTH_GOLEM_01 ? S.GolemUnits[0] : S.GolemUnits[1];
    bsi->UnitSetNonInteractable(golem, false);
    bsi->UnitPlayAnimationOnce(golem, 71, NONE_ID);
    bsi->UnitSetNonInteractable(golem, true);
    // The completion event comes back through OnAnimationComplete, which finds the golem in
    // S.GolemUnits and calls GolemAnimationDone.
    bsi->RegisterAnimationComplete(golem, NONE_ID);
}

void GolemAnimationDone(BattleScriptInterface* bsi, unsigned int unit)
{
    bsi->UnitSetNonInteractable(unit, false);
    // The golem is handed to player 8, the same player the pass minotaurs and the mantises are
    // created for.
    bsi->UnitChangePlayer(unit, 8);
}

void EnemyStartsFighting(BattleScriptInterface* bsi)
{
    bsi->EnableAIFighting(1, true);
    bsi->AISetRegenerationRateZerths(1, 2.0f);
    bsi->AISetRenegerationRateGold(1, 2.0f);
}

void LaunchWarParty(BattleScriptInterface* bsi)
{
    if (!bsi->TownGridIsControlledByPlayer(S.CityGrid, 1))
        return; // the grid is lost: no more war parties
    // The party size n comes from MissionRandom.Range(3, 5). Each unit is type 209 when Range(0,
    // 1) gives 1, and 208 otherwise.
    const int n = MissionRandom.Range(3, 5);
    unsigned int party = 0;
    bsi->CreateAssaultWarParty(1, party);
    for (int i = 0; i < n; ++i) {
        const unsigned int type = MissionRandom.Range(0, 1) == 1 ? 209 : 208;
        unsigned int unit = 0;
        bsi->UnitCreate(type, 1, unit, WP_DUSKBORN_BASE_SPAWN, false, true);
        bsi->AddUnitToWarParty(1, party, unit, 0);
    }
    // The next party is scheduled before this one is deployed, keeping the cycle running.
    ScheduleWarParty(bsi);
    bsi->DeployWarPartyToPlayerID(1, party, 0);
}
