// Marshborn_Op_2: the ambush of player 5, and the two surveyor pairs of
// player 6 with the raiders of player 7 that decide which pair joins.
#include "State.h"

namespace {

// One surveyor side.
struct Side {
    // The three unit fields point into S, so a Side built later still reads the ids that
    // UnitCreate wrote into S. The raider's id is written when step 2 runs.
    unsigned int* surveyor;
    unsigned int* planter;
    unsigned int* raider;
    unsigned int talk;
    unsigned int plantWaypoint;  // where the planter stands
    unsigned int seeds;          // the seed place
    unsigned int raiderFrom;
    unsigned int raiderTo;
    unsigned int stream;
    // Indexed by step: HandleSurveyors arms timers[0] when the pair is first heard. Steps 0, 1 and
    // 2 of SurveyorTimer each arm the next one, and step 3 arms none.
    unsigned int timers[4];
};

// A Side is rebuilt on each call and holds only pointers and constants. The side state therefore
// lives in S, and stream 14 is the one StartStream plays for this side.
Side West()
{
    return {&S.SurveyorWest,
            &S.PlanterWest,
            &S.RaiderWest,
            WP_SURVEYOR_TALK_WEST,
            WP_SURVEYOR_SEEDS_WEST,
            WP_SEEDS_PLANT_WEST,
            WP_BARBARIAN_SPAWN_WEST,
            WP_BARBARIAN_DEATH_WEST,
            14,
            {TIMER_SURVEYOR_WEST_PLANT, TIMER_SURVEYOR_WEST_BACK, TIMER_SURVEYOR_WEST_RAIDER,
             TIMER_SURVEYOR_WEST_STRIKE}};
}

Side North()
{
    return {&S.SurveyorNorth,
            &S.PlanterNorth,
            &S.RaiderNorth,
            WP_SURVEYOR_TALK_NORTH,
            WP_SURVEYOR_SEEDS_NORTH,
            WP_SEEDS_PLANT_NORTH,
            WP_BARBARIAN_SPAWN_NORTH,
            WP_BARBARIAN_DEATH_NORTH,
            15,
            {TIMER_SURVEYOR_NORTH_PLANT, TIMER_SURVEYOR_NORTH_BACK, TIMER_SURVEYOR_NORTH_RAIDER,
             TIMER_SURVEYOR_NORTH_STRIKE}};
}

// Runs one step of a side's chain; `step` is the index of the expired timer in s.timers. From the
// first talk the steps fall 1.5 s, then 1 s, 1.5 s and 3.5 s apart, so the strike comes 7.5 s
// after the stream starts.
void SurveyorTimer(BattleScriptInterface* bsi, const Side& s, bool west, unsigned int step)
{
    switch (step) {
    case 0:
        bsi->UnitBattleGearActivateTargetLocation(*s.planter, 91, s.seeds, true, false, true);
        bsi->RegisterCountdownGameTimer(s.timers[1], 1.0f, NONE_ID);
        break;
    case 1:
        bsi->UnitMoveWaypoint(*s.planter, s.plantWaypoint, true, false, false, true);
        bsi->RegisterCountdownGameTimer(s.timers[2], 1.5f, NONE_ID);
        break;
    case 2:
        bsi->UnitFaceWaypoint(*s.planter, s.seeds, true, false);
        // The raider is created for player 7 at raiderFrom, levelled to S.UnitLevel and walked to
        // raiderTo. Its kill is registered so that HandleSurveyors can react to it.
        bsi->UnitCreate(143, 7, *s.raider, s.raiderFrom, false, true);
        bsi->UnitSetLevel(*s.raider, S.UnitLevel);
        bsi->UnitMoveWaypoint(*s.raider, s.raiderTo, true, false, false, true);
        bsi->RegisterCountdownGameTimer(s.timers[3], 3.5f, west ? S.RaiderWest : NONE_ID);
        bsi->RegisterUnitKilled(*s.raider);
        break;
    case 3: {
        unsigned int effect = NONE_ID; // not kept
        bsi->EffectPlayWayPoint(861, s.seeds, 0, effect);
        bsi->UnitKill(*s.raider);
        break;
    }
    // HandleSurveyors only passes steps 0 to 3, so this case does nothing.
    default: break;
    }
}

} // namespace

// The seven places are grouped by ambush: indices 0–1 are the first, 2–3 the second and 4–6 the
// third. TriggerAmbush sends them to attack by the same index ranges. Each ambusher is a level 3
// unit of player 5, set not passive.
void SetupAmbush(BattleScriptInterface* bsi)
{
    const unsigned int places[AMBUSHER_COUNT] = {
        WP_ROGUE_AMBUSH_1_SPAWN_1, WP_ROGUE_AMBUSH_1_SPAWN_2, WP_ROGUE_AMBUSH_2_SPAWN_1, WP_ROGUE_AMBUSH_2_SPAWN_2,
        WP_ROGUE_AMBUSH_3_SPAWN_1, WP_ROGUE_AMBUSH_3_SPAWN_2, WP_ROGUE_AMBUSH_3_SPAWN_3,
    };
    for (unsigned int i = 0; i < AMBUSHER_COUNT; ++i) {
        unsigned int& unit = S.Ambushers[i];
        bsi->UnitCreate(147, 5, unit, places[i], false, true);
        bsi->UnitSetLevel(unit, 3);
        OverrideByDifficulty(bsi, unit, 62, 402, 63);
        bsi->UnitBattleGearOverrideIsPassive(unit, false);
    }
    // The drops go to the second ambusher of the first group and the second of the third group.
    bsi->UnitSetObjectDrop(S.Ambushers[1], 7);
    bsi->UnitSetObjectDrop(S.Ambushers[5], 132);
    // The flags are cleared here; TriggerAmbush sets AmbushWarned at stage 0.
    S.Reserved198 = 0;
    S.AmbushWarned = 0;
}

// Reads S.AmbushStage. Stage 0 only shows hint 82 and marks the warning given. Stages 1 to 3 send
// their group at player 0; for example, stage 3 sends ambushers 4, 5 and 6. Any other stage does
// nothing.
void TriggerAmbush(BattleScriptInterface* bsi)
{
    unsigned int first = 0;
    unsigned int last = 0;
    switch (S.AmbushStage) {
    case 0:
        bsi->AddHint(82);
        S.AmbushWarned = 1;
        return;
    case 1: first = 0; last = 1; break;
    case 2: first = 2; last = 3; break;
    case 3: first = 4; last = 6; break;
    default: return;
    }
    for (unsigned int i = first; i <= last; ++i)
        bsi->UnitAttackPlayerUnit(S.Ambushers[i], 0, false);
}

// Both pairs start as player 6 units, and SurveyorHeard is cleared so that the first pair reached
// gets the talk. Only the west talk place is registered for nearness here.
void SetupSurveyors(BattleScriptInterface* bsi)
{
    S.SurveyorHeard = 0;
    bsi->UnitCreate(225, 6, S.SurveyorWest, WP_SURVEYOR_TALK_WEST, false, true);
    bsi->UnitCreate(225, 6, S.PlanterWest, WP_SURVEYOR_SEEDS_WEST, false, true);
    bsi->UnitFaceWaypoint(S.SurveyorWest, WP_SURVEYOR_TALK_FACE_WEST, false, false);
    bsi->RegisterPlayerNearWaypoint(0, WP_SURVEYOR_TALK_WEST, 10);
    BuildSurveyorStream(bsi, true);
    bsi->UnitCreate(225, 6, S.SurveyorNorth, WP_SURVEYOR_TALK_NORTH, false, true);
    bsi->UnitCreate(225, 6, S.PlanterNorth, WP_SURVEYOR_SEEDS_NORTH, false, true);
    bsi->UnitFaceWaypoint(S.SurveyorNorth, WP_SURVEYOR_TALK_FACE_NORTH, false, false);
    BuildSurveyorStream(bsi, false);
    bsi->RegisterDialogueLine(77);
}

void HandleSurveyors(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2)
{
    const Side sides[2] = {West(), North()};
    switch (code) {
    // a2 is the waypoint reached. Both unit and building types are enabled on every arrival at
    // either talk place.
    case BSE_PLAYER_NEAR_WAYPOINT:
        for (const Side& s : sides) {
            if (a2 != s.talk)
                continue;
            bsi->EnableBuildingType(7, true);
            bsi->EnableUnitType(225, true);
            // The first talk heard starts that side's stream, sends its planter to the seeds and
            // arms its chain. Any later arrival at a talk place, on either side, hands that side's
            // pair to player 0.
            if (!S.SurveyorHeard) {
                S.SurveyorHeard = 1;
                StartStream(bsi, s.stream);
                bsi->UnitMoveWaypoint(*s.planter, s.seeds, true, false, false, true);
                bsi->RegisterCountdownGameTimer(s.timers[0], 1.5f, NONE_ID);
            } else {
                bsi->UnitChangePlayer(*s.planter, 0);
                bsi->UnitChangePlayer(*s.surveyor, 0);
            }
            return;
        }
        break;
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        // a1 is the expired timer id, and each id matches at most one side and step. Side 0 is
        // West, so the west flag passed is side == 0.
        for (unsigned int side = 0; side < 2; ++side)
            for (unsigned int step = 0; step < 4; ++step)
                if (a1 == sides[side].timers[step])
                    SurveyorTimer(bsi, sides[side], side == 0, step);
        break;
    // a1 is the killed unit. The side whose raider died joins player 0, and the other pair is set
    // to guard its places. Player 6's alliances with players 1, 4 and 5 are turned off both ways.
    case BSE_UNIT_KILLED:
        for (unsigned int side = 0; side < 2; ++side) {
            const Side& s = sides[side];
            const Side& other = sides[1 - side];
            if (!Is(a1, *s.raider))
                continue;
            bsi->UnitChangePlayer(*s.surveyor, 0);
            bsi->UnitChangePlayer(*s.planter, 0);
            bsi->UnitGuardWaypoint(*other.surveyor, other.talk, false, false);
            bsi->UnitGuardWaypoint(*other.planter, other.plantWaypoint, false, false);
            bsi->SetAllianceOff(6, 1);
            bsi->SetAllianceOff(1, 6);
            bsi->SetAllianceOff(6, 4);
            bsi->SetAllianceOff(4, 6);
            bsi->SetAllianceOff(6, 5);
            bsi->SetAllianceOff(5, 6);
            return;
        }
        break;
    default: break;
    }
}
