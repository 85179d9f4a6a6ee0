// Marshborn_Op_6: the boss's arena, its reinforcements, the end of the
// battle with its bonus objectives, and the secret passage.
#include "State.h"

namespace {

// Unit types a reinforcement is drawn from; the draw indexes 0 to 5, one per entry.
const unsigned int kReinforcementTypes[] = {202, 272, 205, 201, 203, 207};

// draw picks one of four waypoints and must lie in 0..3. The array is rebuilt on each call, so the
// waypoint IDs are read when a reinforcement spawns.
unsigned int ReinforcementWaypoint(int draw)
{
    const unsigned int* const waypoints[] = {&WP_FINALBATTLE_MINDSTALKER_2, &WP_FINALBATTLE_BLOODREAVER_2,
                                             &WP_FINALBATTLE_UMBRALORD_2, &WP_FINALBATTLE_DREADKNIGHT_2};
    return *waypoints[draw];
}

// The guard makes the end sequence run at most once. Both bonus checks run before MissionEnded is
// set and before objectives 85 and 84 are marked complete.
void RunEndSequence(BattleScriptInterface* bsi)
{
    if (MissionEnded)
        return;
    bsi->CinematicFadeOutBeforeCinematic(1.0f);
    PlayClosingCinematic(bsi);
    if (S.WaysIntoCity == 3)
        GiveBonusObjective(bsi, 177);
    if (!S.DistrictBuildingLost)
        GiveBonusObjective(bsi, 176);
    MissionEnded = 1;
    bsi->MissionObjectiveMarkAsComplete(85, false);
    bsi->MissionObjectiveMarkAsComplete(84, false);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
}

// Looks for the player-0 unit of type 31 nearest the arena trigger's position; bonus 178 is given
// only if the lookup returns a unit.
void BossKilled(BattleScriptInterface* bsi)
{
    L_TERRAIN_LAYER layer{};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bsi->GetWaypoint(WP_FINALBATTLE_TRIGGER, layer, x, y, z);
    unsigned int found = NONE_ID;
    bsi->UnitGetNearestUnitOfTypeToLocation(0, 31, found, L_Vector(x, y, z));
    if (found != NONE_ID)
        GiveBonusObjective(bsi, 178);
    RunEndSequence(bsi);
    // The win is reported after the end sequence, with the unit-killed code as its reason.
    bsi->EndGame(true, BSE_UNIT_KILLED);
}

} // namespace

// The boss runs a loop. The arena trigger starts a 60-second timer and the kill watch. Each expiry
// walks the boss to OROBUS_2. Arrival within 4 plays animation 85, dazes player-0 units around the
// waypoint, plays an effect and restarts the timer.
void HandleFinalBattleEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    switch (code) {
    case BSE_PLAYER_NEAR_WAYPOINT:
        if (Is(a2, WP_FINALBATTLE_TRIGGER)) {
            bsi->RegisterCountdownGameTimer(TIMER_BOSS_CYCLE, 60.0f, NONE_ID);
            bsi->RegisterUnitKilled(S.BossUnit);
        }
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (a1 == TIMER_BOSS_CYCLE) {
            bsi->UnitMoveWaypoint(S.BossUnit, WP_FINALBATTLE_OROBUS_2, true, false, false, true);
            bsi->RegisterUnitNearWaypoint(S.BossUnit, WP_FINALBATTLE_OROBUS_2, 4);
        }
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        if (Is(a1, S.BossUnit) && Is(a2, WP_FINALBATTLE_OROBUS_2)) {
            bsi->UnitPlayAnimationOnce(S.BossUnit, 85, NONE_ID);
            bsi->UnitDazeAllUnitsInRadius(0, WP_FINALBATTLE_OROBUS_2, 10.0f, 10.0f);
            unsigned int effect = NONE_ID;
            bsi->EffectPlayWayPoint(1330, WP_FINALBATTLE_OROBUS_2, effect);
            bsi->RegisterCountdownGameTimer(TIMER_BOSS_CYCLE, 60.0f, NONE_ID);
        }
        break;
    case BSE_UNIT_KILLED:
        // The NONE_ID test keeps a kill report from matching while no boss ID is stored.
        if (Is(a1, S.BossUnit) && a1 != NONE_ID)
            BossKilled(bsi);
        break;
    default:
        break;
    }
}

void HandleReinforcementEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    // Each expiry adds at most one reinforcement, in the first free slot, at a waypoint drawn once
    // per expiry; the count stops spawns once all REINFORCEMENT_SLOTS are used.
    if (code == BSE_COUNTDOWN_TIMER_EXPIRED && a1 == TIMER_REINFORCEMENT) {
        if (S.ReinforcementCount == REINFORCEMENT_SLOTS)
            return;
        const unsigned int waypoint = ReinforcementWaypoint(MissionRandom.Range(0, 3));
        for (auto& slot : S.Reinforcements) {
            if (slot != NONE_ID)
                continue;
            S.ReinforcementCount += 1;
            // UnitCreate writes the new ID into the slot, and the kill watch and the level and
            // squad calls then use it.
            bsi->UnitCreate(kReinforcementTypes[MissionRandom.Range(0, 5)], 1, slot, waypoint, false, true);
            unsigned int effect = NONE_ID;
            bsi->EffectPlayWayPoint(1321, waypoint, effect);
            bsi->RegisterUnitKilled(slot);
            bsi->UnitSetLevel(slot, 5);
            bsi->UnitFillOutSquad(slot);
            return;
        }
    } else if (code == BSE_UNIT_KILLED && a1 != NONE_ID) {
        // A killed reinforcement frees its slot, lowers the count without going below zero, and
        // starts a 30-second timer for a replacement.
        for (auto& slot : S.Reinforcements) {
            if (slot == a1) {
                if (S.ReinforcementCount > 0)
                    S.ReinforcementCount -= 1;
                slot = NONE_ID;
                bsi->RegisterCountdownGameTimer(TIMER_REINFORCEMENT, 30.0f, NONE_ID);
                return;
            }
        }
    }
}

// Looks up both passage ends and the bramble, and watches only the bramble's destruction.
void StartSecretPassage(BattleScriptInterface* bsi)
{
    bsi->GetObjectID(L_String("SECRET_PASSAGE_ABOVE"), S.SecretPassage[0]);
    bsi->GetObjectID(L_String("SECRET_PASSAGE_BELOW"), S.SecretPassage[1]);
    bsi->GetObjectID(L_String("BRAMBLE_KILL_1"), S.Bramble);
    bsi->RegisterObjectDestroyed(S.Bramble);
}

void HandleSecretPassageEvent(BattleScriptInterface* bsi, BSEvent code, unsigned int a1)
{
    // Destroying the bramble joins the two passage objects with jump links.
    if (code == BSE_OBJECT_DESTROYED && Is(a1, S.Bramble))
        bsi->ObjectConnectJumpLinks(S.SecretPassage[0], S.SecretPassage[1]);
}
