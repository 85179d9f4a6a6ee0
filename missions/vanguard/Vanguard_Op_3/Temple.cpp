// Vanguard_Op_3: the temple and its dais (objective 31), the oratory raised
// to a place of power by spells on watched objects (objective 30), the
// boulder trap, the bog, and the feast of three mummies.
#include "L_Vector.h"
#include "State.h"

namespace {

// Passed as the first argument of PlaceOfPowerCreateAtObject when the third archon spell raises
// the oratory.
constexpr unsigned int PLACE_OF_POWER = 57;

// Pointers rather than copied IDs, because the waypoint variables are filled by LookupWaypoints
// and filled again by Load, so a read at use time sees the current value. Index i pairs mummies[i]
// with its feast waypoint, both at creation and when it returns to guard.
unsigned int* const FEAST_WAYPOINTS[3] = {&WP_FEASTING_MUMMY_1, &WP_FEASTING_MUMMY_2, &WP_FEASTING_MUMMY_3};

// Filters the health and death reports, which can name any unit, so only the three feasting
// mummies move the feast on.
bool IsMummy(unsigned int unit)
{
    return unit == mummies[0] || unit == mummies[1] || unit == mummies[2];
}

} // namespace

// Reacts only to player-near-waypoint reports. WP_TEMPLE enables objective 31 pointing at the
// temple. WP_TEMPLE_DAIS runs the archon cinematic, completes 31, and unlocks building type 10,
// hint 100 and lore entry 60. Any other waypoint does nothing.
void TempleEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int waypoint)
{
    if (code != BSE_PLAYER_NEAR_WAYPOINT)
        return;
    if (waypoint == WP_TEMPLE) {
        bsi->MissionObjectiveEnable(31, bsi->GetPlayer(0), WP_TEMPLE, true, false);
    } else if (waypoint == WP_TEMPLE_DAIS) {
        LaunchArchonCinematic(bsi);
        bsi->MissionObjectiveMarkAsComplete(31, true);
        bsi->EnableBuildingType(10, true);
        bsi->AddHint(100);
        bsi->AddLoreEntry(60, true);
    }
}

void ArchonEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int object)
{
    // The approach report enables objective 30 at the oratory without checking which waypoint was
    // reached.
    if (code == BSE_PLAYER_NEAR_WAYPOINT) {
        bsi->MissionObjectiveEnable(30, bsi->GetPlayer(0), WP_ORATORY, true, false);
        return;
    }
    if (code != BSE_SPELL_ACTIVATED_ON_OBJECT)
        return;

    // Each watched object that takes a spell plays its animation and can no longer be selected.
    bsi->ObjectPlayAnimation(object, 0, NONE_ID, false);
    bsi->ObjectSetOverrideObjectIsSelectable(object, false);
    bsi->SoundPlaySound(2482, 0.8f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(1137, WP_ORATORY, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(678, WP_ORATORY, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2533, WP_ORATORY, 0.8f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1260, 0.7f, 0.0f, -1.0f, false);

    // archonSpellCount is saved, so spells cast before a save still count after a load. Only the
    // exact count 3 goes on: counts 1 and 2 return here, and a fourth spell (count 4) does not
    // raise the place of power again.
    ++archonSpellCount;
    if (archonSpellCount != 3)
        return;
    // The third spell raises the place of power.
    bsi->ObjectPlayAnimation(oratory, 0, NONE_ID, false);
    bsi->PlaceOfPowerCreateAtObject(PLACE_OF_POWER, oratory);
    bsi->MissionObjectiveMarkAsComplete(30, true);
    bsi->AddHint(98);
    bsi->SoundPlaySoundAtWaypoint(119, WP_ORATORY, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(273, WP_ORATORY, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(160, WP_ORATORY, -1.0f, 1.0f, -1.0f, false);
    bsi->SoundPlaySound(1257, -1.0f, 0.0f, -1.0f, false);
}

// Rolls the first boulder toward WP_BOULDER_TARGET at 35, arms the hint timer for 5 seconds, then
// disables the trap so a later activation does not roll it again.
void BoulderTrapEvent(BattleScriptInterface* bsi, unsigned int code)
{
    if (code != BSE_TRAP_ACTIVATION)
        return;
    bsi->ObjectActivatePhysics(boulders[0], WP_BOULDER_TARGET, 35.0f);
    ArmTimer(bsi, TIMER_BOULDER_HINT, 5.0f);
    bsi->EnableTrap(boulderTrap, false);
}

// Three bog timers, 0.3 seconds apart, so their handlers run in turn at 0.3, 0.6 and 0.9 seconds.
void ArmBogTimers(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_BOG_1, 0.3f);
    ArmTimer(bsi, TIMER_BOG_2, 0.6f);
    ArmTimer(bsi, TIMER_BOG_3, 0.9f);
}

// Creates the three mummies at scale 1.25 on their feast waypoints; each creation writes the new
// ID into mummies[i], which the following steps need. Each gets drop 75, a difficulty override,
// and watches for health below 99% and for death. Mummy 0 starts feasting at once; the other two
// start at 0.7 and 1.8 seconds. Two watches on the same waypoint, radius 10 and radius 35, are
// told apart in MummyEvent by their radius.
void SetUpMummyFeast(BattleScriptInterface* bsi)
{
    const L_Vector scale(1.25f, 1.25f, 1.25f);
    for (unsigned int i = 0; i < 3; ++i) {
        bsi->UnitCreateWithScale(274, 8, mummies[i], *FEAST_WAYPOINTS[i], scale, false, true);
        bsi->UnitSetObjectDrop(mummies[i], 75);
    }
    for (unsigned int mummy : mummies)
        SetOverrideByDifficulty(bsi, difficulty, mummy, 117, 118, 119);
    for (unsigned int mummy : mummies)
        bsi->RegisterUnitHealthBelowPercentage(mummy, 99.0f);
    for (unsigned int mummy : mummies)
        bsi->RegisterUnitKilled(mummy);
    bsi->UnitPlayAnimation(mummies[0], 71, 3, false);
    ArmTimer(bsi, TIMER_MUMMY_2_FEASTS, 0.7f);
    ArmTimer(bsi, TIMER_MUMMY_3_FEASTS, 1.8f);
    WatchPlayerNear(bsi, 0, WP_FEASTING_MUMMY_ATTACK, 10);
    WatchPlayerNear(bsi, 0, WP_FEASTING_MUMMY_ATTACK, 35);
}

void MummyEvent(BattleScriptInterface* bsi, unsigned int code, unsigned int x, unsigned int r)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (x == TIMER_MUMMY_2_FEASTS)
            bsi->UnitPlayAnimation(mummies[1], 71, 1, false);
        else if (x == TIMER_MUMMY_3_FEASTS)
            bsi->UnitPlayAnimation(mummies[2], 71, 2, false);
        break;
    case BSE_PLAYER_NEAR_WAYPOINT:
        // The radius tells the two watches apart: at 10 every mummy attacks player 0, and at 35
        // the fog around the attack waypoint is revealed.
        if (r == 10) {
            for (unsigned int mummy : mummies)
                bsi->UnitAttackPlayerUnit(mummy, 0, false);
        } else if (r == 35) {
            bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10);
        }
        break;
    // The first wound to any mummy sends all three back to guard their own feast waypoints.
    case BSE_UNIT_HEALTH_BELOW_PERCENTAGE:
        if (!IsMummy(x))
            break;
        for (unsigned int i = 0; i < 3; ++i)
            bsi->UnitGuardWaypoint(mummies[i], *FEAST_WAYPOINTS[i], false, false);
        break;
    // Each mummy death checks all three. For example, if mummy 0 dies while 1 and 2 live, the loop
    // returns at once. Only the death that leaves none alive stops the fog reveal.
    case BSE_UNIT_KILLED:
        if (!IsMummy(x))
            break;
        for (unsigned int mummy : mummies)
            if (bsi->UnitIsUnitAlive(mummy))
                return;
        bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, WP_FEASTING_MUMMY_ATTACK, 10);
        break;
    default:
        break;
    }
}
