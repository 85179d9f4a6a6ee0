// Marshborn_Op_3: the dark fissures, which collapse when worn down and grow
// back, and the keeper hives whose fall removes their fissure for good
// (objective 205 asks for the hive keepers first).
#include <cfloat>
#include <cstring>

#include "State.h"

namespace {

// Ambient sound played at the fissure sound waypoints.
constexpr unsigned int FISSURE_AMBIENCE = 2532;
// Eight sound waypoints for the four fissure slots: slot n uses waypoints n and n + 4. A regrowing
// fissure restarts only sound n, and HiveFalls stops both of them.
const WaypointName kSoundWaypoints[FISSURE_SOUND_COUNT] = {WP_HIVE_SOUND_1, WP_HIVE_SOUND_2, WP_HIVE_SOUND_3,
                                                           WP_HIVE_SOUND_4, WP_HIVE_SOUND_5, WP_HIVE_SOUND_6,
                                                           WP_HIVE_SOUND_7, WP_HIVE_SOUND_8};

// The slot (0 to 3) of a fissure or hive, or FISSURE_COUNT when it is none of them.
unsigned int SlotOf(const unsigned int (&ids)[FISSURE_COUNT], unsigned int id)
{
    // NONE_ID entries are skipped, so a fissure already deleted by HiveFalls can never match, not
    // even when the id asked for is itself NONE_ID.
    for (unsigned int n = 0; n < FISSURE_COUNT; ++n)
        if (ids[n] != NONE_ID && Is(id, ids[n]))
            return n;
    return FISSURE_COUNT;
}

// The fissure is passed as the timer's user value, which comes back through Event as a3 and
// reaches FissureCycle as its cookie.
void Next(BattleScriptInterface* bsi, Timer timer, float seconds, unsigned int fissure)
{
    bsi->RegisterCountdownGameTimer(timer, seconds, fissure);
}

// Reads the keeper ids that HiveKeepersWake stored and returns true if any one of them is still
// alive.
bool AnyHiveKeeperAlive(BattleScriptInterface* bsi)
{
    for (unsigned int keeper : State.HiveKeepers)
        if (bsi->UnitIsUnitAlive(keeper))
            return true;
    return false;
}

// Sets HiveObjectiveFailed, which both callers check first, so objective 205 is only failed once.
void FailHiveObjective(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(205, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsFailed(205, true);
    State.HiveObjectiveFailed = true;
}

// A fissure worn below a threshold (code 24).
void FissureWorn(BattleScriptInterface* bsi, unsigned int b, unsigned int slot, unsigned int threshold)
{
    // threshold is the percentage the fissure was registered for. Each case registers the next
    // lower one, making a chain of 66, 33 and 1: a fissure at 100% worn below 66 cracks, below 33
    // breaks, and below 1 collapses. Fissures can't be destroyed, so they stay standing at low
    // health.
    switch (threshold) {
    case 66:
        bsi->BuildingPlayAnimation(b, 0, NONE_ID, true, true);
        Next(bsi, TIMER_FISSURE_CRACKED, 0.4f, b);
        bsi->RegisterBuildingHealthBelowPercentage(b, 33.0f);
        break;
    case 33:
        bsi->BuildingPlayAnimation(b, 45, NONE_ID, true, true);
        Next(bsi, TIMER_FISSURE_BROKEN, 0.4f, b);
        bsi->RegisterBuildingHealthBelowPercentage(b, 1.0f);
        break;
    case 1:
        // Attacks are turned off until TIMER_FISSURE_STANDING turns them back on, so a fissure
        // can't be worn again while it regrows.
        bsi->BuildingSetCanBeAttacked(b, false);
        bsi->BuildingSetCanAttackOverride(b, false);
        bsi->BuildingPlayAnimation(b, 46, NONE_ID, true, true);
        Next(bsi, TIMER_FISSURE_COLLAPSED, 0.4f, b);
        bsi->SoundStopSound(State.FissureSounds[slot], 1.0f);
        break;
    default: break;
    }
}

// The fissure's next step when its timer expires.
void FissureStep(BattleScriptInterface* bsi, unsigned int timer, unsigned int b, unsigned int slot)
{
    // After the collapse the steps run 4 s, 0.35 s, 3 s, 0.35 s, 3 s, 0.35 s and 3 s apart. That
    // makes 14.05 s from collapse to standing, plus the 0.4 s collapse timer. The cracked and
    // broken timers only play an animation and arm nothing more.
    switch (timer) {
    case TIMER_FISSURE_CRACKED: bsi->BuildingPlayAnimation(b, 80, 0, true, true); break;
    case TIMER_FISSURE_BROKEN: bsi->BuildingPlayAnimation(b, 81, 0, true, true); break;
    case TIMER_FISSURE_COLLAPSED:
        bsi->BuildingPlayAnimation(b, 1, 0, true, true);
        Next(bsi, TIMER_FISSURE_REGROW_33, 4.0f, b);
        break;
    case TIMER_FISSURE_REGROW_33:
        bsi->BuildingSetHealthPct(b, 33.0f);
        bsi->BuildingPlayAnimation(b, 50, NONE_ID, true, true);
        // The new sound handle replaces the stopped one, so a later collapse or HiveFalls stops
        // this sound.
        State.FissureSounds[slot] =
            bsi->SoundPlaySoundAtWaypoint(FISSURE_AMBIENCE, Waypoint(kSoundWaypoints[slot]), 1.0f, 1.0f, -1.0f, false);
        Next(bsi, TIMER_FISSURE_GROWN_33, 0.35f, b);
        break;
    case TIMER_FISSURE_GROWN_33:
        bsi->BuildingPlayAnimation(b, 32, 0, true, true);
        Next(bsi, TIMER_FISSURE_REGROW_66, 3.0f, b);
        break;
    case TIMER_FISSURE_REGROW_66:
        bsi->BuildingSetHealthPct(b, 66.0f);
        bsi->BuildingPlayAnimation(b, 49, NONE_ID, true, true);
        Next(bsi, TIMER_FISSURE_GROWN_66, 0.35f, b);
        break;
    case TIMER_FISSURE_GROWN_66:
        bsi->BuildingPlayAnimation(b, 31, 0, true, true);
        Next(bsi, TIMER_FISSURE_REGROW_100, 3.0f, b);
        break;
    case TIMER_FISSURE_REGROW_100:
        bsi->BuildingSetHealthPct(b, 100.0f);
        bsi->BuildingPlayAnimation(b, 19, NONE_ID, true, true);
        Next(bsi, TIMER_FISSURE_GROWN_100, 0.35f, b);
        break;
    case TIMER_FISSURE_GROWN_100:
        bsi->BuildingPlayAnimation(b, 30, 0, true, true);
        Next(bsi, TIMER_FISSURE_STANDING, 3.0f, b);
        break;
    // Registering the 66% threshold again starts the whole wear-and-regrow cycle over.
    case TIMER_FISSURE_STANDING:
        bsi->BuildingPlayAnimation(b, 79, 0, true, true);
        bsi->RegisterBuildingHealthBelowPercentage(b, 66.0f);
        bsi->BuildingSetCanAttackOverride(b, true);
        bsi->BuildingSetCanBeAttacked(b, true);
        break;
    default: break;
    }
}

} // namespace

void SetupFissures(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Fissures can't be destroyed, so wearing them only ever drives the collapse and regrow cycle.
    for (unsigned int fissure : s.DarkFissures)
        bsi->BuildingSetCanBeDestroyed(fissure, false);
    // Starts both ambience sounds of every slot, waypoints n and n + 4.
    for (unsigned int n = 0; n < FISSURE_COUNT; ++n) {
        s.FissureSounds[n] =
            bsi->SoundPlaySoundAtWaypoint(FISSURE_AMBIENCE, Waypoint(kSoundWaypoints[n]), 1.0f, 0.0f, -1.0f, false);
        s.FissureSounds[n + 4] = bsi->SoundPlaySoundAtWaypoint(FISSURE_AMBIENCE, Waypoint(kSoundWaypoints[n + 4]), 1.0f,
                                                               0.0f, -1.0f, false);
    }
    // The fissures are weaker on easy and stronger on hard; a fissure whose
    // health the host does not know (the largest float) keeps it.
    const float h = bsi->BuildingGetMaxHealth(s.DarkFissures[0]);
    if (h != FLT_MAX) {
        // Every fissure is scaled from fissure 0's max health: with h = 1000, a factor of 0.75
        // gives 750 and a factor of 2.0 gives 2000.
        const float factor = ByDifficulty(s.Difficulty, 0.75f, 1.0f, 2.0f, 1.0f);
        // With a factor of exactly 1, the max health is left untouched.
        if (factor != 1.0f)
            for (unsigned int fissure : s.DarkFissures)
                bsi->BuildingSetMaxHealth(fissure, factor * h);
    }
    // Health is reset to 100% after any change to max health, then the first 66% threshold is
    // armed.
    for (unsigned int fissure : s.DarkFissures)
        bsi->BuildingSetHealthPct(fissure, 100.0f);
    for (unsigned int fissure : s.DarkFissures)
        bsi->RegisterBuildingHealthBelowPercentage(fissure, 66.0f);
    for (unsigned int fissure : s.DarkFissures)
        bsi->BuildingPlayAnimation(fissure, 79, 0, false, true);
}

void FissureCycle(BattleScriptInterface* bsi, unsigned int code, unsigned int value, unsigned int cookie)
{
    // value is the fissure (code 24) or the timer number (code 0, the
    // fissure then being the cookie); a building that is no fissure does
    // nothing, as it has no slot.
    const unsigned int b = code == BSE_BUILDING_HEALTH_BELOW_PERCENTAGE ? value : cookie;
    const unsigned int slot = SlotOf(State.DarkFissures, b);
    if (slot == FISSURE_COUNT)
        return;
    // The health code sends the worn-threshold path, with the percentage as its cookie; any other
    // code is a timer step, with the timer number as its value.
    if (code == BSE_BUILDING_HEALTH_BELOW_PERCENTAGE)
        FissureWorn(bsi, b, slot, cookie);
    else
        FissureStep(bsi, value, b, slot);
}

void HiveFalls(BattleScriptInterface* bsi, unsigned int hive)
{
    MissionState& s = State;
    // Slot n links hive n to fissure n, so the hive's fall removes that fissure.
    const unsigned int n = SlotOf(s.KeeperHives, hive);
    if (n == FISSURE_COUNT)
        return;
    // A hive falling while any keeper still lives fails objective 205, which asks for the keepers
    // first.
    if (!s.HiveObjectiveFailed && AnyHiveKeeperAlive(bsi))
        FailHiveObjective(bsi);
    float angle = 0.0f;
    // The stored angle for the slot is copied byte for byte into a float and used as the rotation
    // of the object that replaces the fissure.
    std::memcpy(&angle, &s.FissureAngles[n], sizeof angle);
    const L_Vector& at = s.FissurePositions[n];
    // Object 903 is placed at the fissure's stored position, layer and angle before the fissure
    // building is deleted.
    bsi->ObjectCreateObjectAtPosition(903, 0, static_cast<L_TERRAIN_LAYER>(s.FissureLayers[n]), at.x, at.y, at.z,
                                      angle);
    bsi->SoundStopSound(s.FissureSounds[n], 1.0f);
    bsi->SoundStopSound(s.FissureSounds[n + 4], 1.0f);
    bsi->BuildingDeleteBuilding(s.DarkFissures[n]);
    // The fissure is gone for good: the steps of a cycle it was in the
    // middle of find no fissure and do nothing (no regrowth, no ambience).
    // Deliberate: a regrowth timer already armed would otherwise heal a
    // deleted building and start its ambience again.
    s.DarkFissures[n] = NONE_ID;
    bsi->BuildingSetCanBeAttacked(hive, false);
    bsi->BuildingSetCanAttackOverride(hive, false);
    bsi->BuildingPlayAnimation(hive, 24, 1, false, false);
    // When the count reaches 4, the flyer's dialogue state changes; FlyerQuest also checks for 4
    // before it gives its reward.
    s.HivesFallen += 1;
    if (s.HivesFallen == 4)
        bsi->UnitSetNPCDialogueState(s.Flyer1, 3);
}

// Spawns five keepers for player 3 and stores them in HiveKeepers. Each one is registered so its
// death reaches HiveKeeperKilled, and RegisterEverythingDead(3) makes their total loss reach
// OnEverythingDead, which raises the red statue.
void HiveKeepersWake(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    bsi->MissionObjectiveEnable(184, NONE_ID, NONE_ID, true, false);
    const WaypointName at[HIVE_KEEPER_COUNT] = {WP_HIVES_KEEPER_1, WP_HIVES_KEEPER_2, WP_HIVES_KEEPER_3,
                                                WP_HIVES_KEEPER_4, WP_HIVES_KEEPER_5};
    for (unsigned int n = 0; n < HIVE_KEEPER_COUNT; ++n) {
        unsigned int id = NONE_ID;
        bsi->UnitCreateAtExactWaypointLocation(272, 3, id, Waypoint(at[n]), false, true);
        bsi->UnitSetLevel(id, EnemyLevel);
        bsi->UnitFillOutSquad(id);
        bsi->UnitBattleGearRemoveBattleGear(id, 212);
        s.HiveKeepers[n] = id;
        bsi->RegisterUnitKilled(id);
    }
    bsi->RegisterEverythingDead(3);
}

// Spawns two keepers for player 5 that are not registered for any event; each faces its fissure
// slot, and only the first carries drop 32.
void FissureKeepersWake(BattleScriptInterface* bsi)
{
    const struct {
        WaypointName at;
        unsigned int faces; // fissure slot
        bool drops;
    } keepers[] = {{WP_FISSURES_KEEPER_1, 1, true}, {WP_FISSURES_KEEPER_2, 3, false}};
    for (const auto& k : keepers) {
        unsigned int id = NONE_ID;
        bsi->UnitCreateAtExactWaypointLocation(272, 5, id, Waypoint(k.at), false, true);
        bsi->UnitSetLevel(id, EnemyLevel);
        bsi->UnitFillOutSquad(id);
        bsi->UnitPlayAnimationLooped(id, 71, NONE_ID);
        bsi->UnitFaceBuilding(id, State.DarkFissures[k.faces], false, false);
        if (k.drops)
            bsi->UnitSetObjectDrop(id, 32);
        bsi->UnitBattleGearRemoveBattleGear(id, 212);
    }
}

void HiveKeeperKilled(BattleScriptInterface* bsi)
{
    MissionState& s = State;
    // Completes objective 205 only once every keeper is dead while no hive has been killed; if any
    // hive died first, the objective fails instead.
    if (s.HiveObjectiveFailed || AnyHiveKeeperAlive(bsi))
        return;
    for (unsigned int hive : s.KeeperHives)
        if (bsi->BuildingIsBuildingKilled(hive)) {
            FailHiveObjective(bsi);
            return;
        }
    bsi->MissionObjectiveEnable(205, NONE_ID, NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(205, true);
}
