// Marshborn_Op_7: the dark ritual groups that walk to the three dark relics
// and chant there to pull the heart down. The slots use the final battle's
// shared routines; a slot whose ID names no group gets a new full group.
#include "State.h"

namespace {

// Returns the slot 0–2 holding the group, or -1 for NONE_ID or a group in no slot. NONE_ID is
// rejected first so empty slots never match.
int RitualSlotOf(unsigned int group)
{
    if (group == NONE_ID)
        return -1;
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (RitualGroups[slot] == group)
            return static_cast<int>(slot);
    return -1;
}

// Ritual casters are player-4 units created at WP_VAMPIRESS_SPAWN.
unsigned int NewRitualUnit(BattleScriptInterface* bsi)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(RITUAL_TYPE, 4, unit, WP_VAMPIRESS_SPAWN, false, true);
    return unit;
}

// Walks every slot without stopping, so each group that has lost units counts toward escalation.
// It returns the first slot with fewer than RITUAL_GROUP_SIZE units, provided ActiveGroupCount is
// under MAX_ACTIVE_GROUPS.
int PickRitualGroupToReinforce(BattleScriptInterface* bsi)
{
    int chosen = -1;
    unsigned int losses = 0;
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        const unsigned int total = bsi->ScriptGroupGetTotalUnits(RitualGroups[slot]);
        unsigned int live = NONE_ID;
        bsi->ScriptGroupGetNumberOfLiveUnits(RitualGroups[slot], live);
        if (total == NONE_ID || live == NONE_ID)
            continue; // no group in this slot
        if (live < total) {
            ++losses;
            // When the third damaged group is counted, RitualRefillSize steps up once per call: 1
            // to 3, or 3 to 5; at 5 it stays.
            if (losses == 3 && RitualRefillSize == 1)
                RitualRefillSize = 3;
            else if (losses == 3 && RitualRefillSize == 3)
                RitualRefillSize = 5;
        }
        if (total < RITUAL_GROUP_SIZE && chosen < 0 && ActiveGroupCount < MAX_ACTIVE_GROUPS)
            chosen = static_cast<int>(slot);
    }
    return chosen;
}

// Tops up a slot's group with at most RitualRefillSize new units per call. If the live count comes
// back NONE_ID, a new group is created, counted and given killed and arrival triggers. Otherwise
// dead members' indices are refilled first and missing places appended with what remains; the
// group then walks to its relic.
void ReinforceRitualGroup(BattleScriptInterface* bsi, unsigned int slot)
{
    unsigned int& group = RitualGroups[slot];
    unsigned int live = NONE_ID;
    bsi->ScriptGroupGetNumberOfLiveUnits(group, live);
    unsigned int total = bsi->ScriptGroupGetTotalUnits(group);
    unsigned int added = 0;
    if (live == NONE_ID) {
        bsi->ScriptGroupCreateGroup(group);
        ++RitualGroupsRaised;
        ++ActiveGroupCount;
        bsi->RegisterScriptGroupKilled(group, RITUAL_KIND);
        bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, RITUAL_GROUP_SIZE, DarkRelicWaypoint(slot), 10.0f);
        total = 0;
    } else if (total != live) {
        // Example: with total 5 and live 3, refill size 1 adds one unit and size 3 adds two, since
        // total − live caps the loop.
        while (added < RitualRefillSize) {
            bsi->ScriptGroupAddUnitOnlyToUsedIndices(NewRitualUnit(bsi), group);
            ++added;
            if (added >= total - live)
                break;
        }
    }
    // Places never filled. A new group starts at total 0 and gets up to RitualRefillSize of them.
    const unsigned int missing = total < RITUAL_GROUP_SIZE ? RITUAL_GROUP_SIZE - total : 0;
    for (unsigned int fresh = 0; fresh < missing && added < RitualRefillSize; ++fresh) {
        bsi->ScriptGroupAddUnit(group, NewRitualUnit(bsi));
        ++added;
    }
    bsi->ScriptGroupMoveToWaypoint(group, DarkRelicWaypoint(slot), true, false, false, false);
}

// Builds a full group of RITUAL_GROUP_SIZE for an empty slot. Its arrival trigger fires when all
// units are within 10 of the relic waypoint, and RitualManager turns that into PlaceRitualCasters.
void RaiseRitualGroup(BattleScriptInterface* bsi, unsigned int slot)
{
    ++RitualGroupsRaised;
    ++ActiveGroupCount;
    unsigned int group = NONE_ID;
    if (!bsi->ScriptGroupCreateGroup(group))
        return;
    RitualGroups[slot] = group;
    for (unsigned int i = 0; i < RITUAL_GROUP_SIZE; ++i)
        bsi->ScriptGroupAddUnit(group, NewRitualUnit(bsi));
    bsi->ScriptGroupMoveToWaypoint(group, DarkRelicWaypoint(slot), true, false, false, false);
    bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, RITUAL_GROUP_SIZE, DarkRelicWaypoint(slot), 10.0f);
    bsi->RegisterScriptGroupKilled(group, RITUAL_KIND);
}

// A negative slot means no understrength group was found. Each new unit goes into a used index and
// walks to the relic by itself until the live count reaches RITUAL_GROUP_SIZE.
void RefillRitualGroup(BattleScriptInterface* bsi, int slot)
{
    if (slot < 0)
        return;
    const unsigned int group = RitualGroups[slot];
    unsigned int live = 0;
    bsi->ScriptGroupGetNumberOfLiveUnits(group, live);
    for (; live < RITUAL_GROUP_SIZE; ++live) {
        const unsigned int unit = NewRitualUnit(bsi);
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
        bsi->UnitMoveWaypoint(unit, DarkRelicWaypoint(static_cast<unsigned int>(slot)), true, false, false, true);
    }
}

// Stops once player 3's town is beaten. The order is: reinforce a short group, else raise a new
// group in a free empty slot under the active cap, else refill an understrength group.
void RitualWave(BattleScriptInterface* bsi)
{
    if (Player3Beaten)
        return;
    int slot = PickRitualGroupToReinforce(bsi);
    if (slot >= 0) {
        ReinforceRitualGroup(bsi, static_cast<unsigned int>(slot));
        return;
    }
    slot = PickFreeGroupSlot();
    if (slot >= 0 && RitualGroups[slot] == NONE_ID && ActiveGroupCount < MAX_ACTIVE_GROUPS)
        RaiseRitualGroup(bsi, static_cast<unsigned int>(slot));
    else
        RefillRitualGroup(bsi, PickUnderstrengthGroupSlot(bsi));
}

// The five casters to the five cast points of the group's dark relic; the
// face timer follows (the chant comes one second after it).
void PlaceRitualCasters(BattleScriptInterface* bsi, unsigned int group)
{
    const int found = RitualSlotOf(group);
    if (found < 0)
        return;
    const unsigned int slot = static_cast<unsigned int>(found);
    unsigned int placed[RITUAL_GROUP_SIZE];
    // Each pass pulls the first caster out of the group before moving it, so the next search finds
    // a different unit; all five are added back afterwards.
    for (unsigned int point = 0; point < RITUAL_GROUP_SIZE; ++point) {
        unsigned int unit = NONE_ID;
        bsi->ScriptGroupFindFirstUnitOfTypeInGroup(group, RITUAL_TYPE, unit);
        bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
        bsi->UnitMoveWaypoint(unit, DarkRelicCastPoint(slot, point), true, false, false, true);
        placed[point] = unit;
    }
    for (unsigned int unit : placed)
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
    // The slot travels as the timer cookie, which OnRitualTimer checks before indexing.
    ArmTimer(bsi, TIMER_RITUAL_FACE, 5.0f, slot);
}

// Frees a killed ritual group's slot and sets its relic to state 30, which ChantedCount no longer
// counts. ActiveGroupCount is kept from going below 0. A killed raider group is removed and its
// first RaiderGroups entry cleared. Each slot is checked for a ritual match before a raider match.
void OnRitualKilled(BattleScriptInterface* bsi, unsigned int group)
{
    if (group == NONE_ID)
        return; // a report about no group frees no slot
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        if (RitualGroups[slot] == group) {
            RitualGroups[slot] = NONE_ID;
            bsi->ObjectPlayAnimation(DarkRelicObjects[slot], 30, NONE_ID, false);
            if (ActiveGroupCount > 0)
                --ActiveGroupCount;
            return;
        }
        if (RaiderGroups[slot] == group) {
            bsi->ScriptGroupRemoveGroup(group);
            for (unsigned int& raiders : RaiderGroups) {
                if (raiders == group) {
                    raiders = NONE_ID;
                    break;
                }
            }
            return;
        }
    }
}

// Runs when a placed group drops below RITUAL_GROUP_SIZE. The chant stops and the relic leaves
// STATE_HOLDS, so the heart stops losing to it. The arrival trigger is registered again so a
// refilled group gathers and is placed anew.
void OnRitualWeakened(BattleScriptInterface* bsi, unsigned int group)
{
    const int found = RitualSlotOf(group);
    if (found < 0)
        return;
    const unsigned int slot = static_cast<unsigned int>(found);
    bsi->ScriptGroupAllUnitsPlayAnimation(group, 30, NONE_ID, false);
    bsi->ScriptGroupAllUnitsSetIdle(group);
    bsi->ObjectPlayAnimation(DarkRelicObjects[slot], 30, NONE_ID, false);
    bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, RITUAL_GROUP_SIZE, DarkRelicWaypoint(slot), 10.0f);
    bsi->SoundStopSound(ChantSounds[slot], 2.0f);
}

void OnRitualTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    switch (timer) {
    case TIMER_RITUAL_WAVE:
        // Rearmed at 30–120 s before the wave runs, so the next wave is scheduled whatever
        // RitualWave does.
        ArmTimer(bsi, TIMER_RITUAL_WAVE, MissionRandom.Range(30.0f, 120.0f));
        RitualWave(bsi);
        break;
    case TIMER_RITUAL_FACE:
        if (cookie >= SLOTS)
            break; // the slot comes from the report: nothing outside the three
        bsi->ScriptGroupAllUnitsFaceObject(RitualGroups[cookie], DarkRelicObjects[cookie], true, false);
        ArmTimer(bsi, TIMER_RITUAL_CHANT, 1.0f, cookie);
        break;
    case TIMER_RITUAL_CHANT:
        if (cookie >= SLOTS)
            break;
        bsi->ScriptGroupAllUnitsPlayAnimation(RitualGroups[cookie], 71, NONE_ID, true);
        // STATE_HOLDS is what ChantedCount counts, so from here the cookie-1 heart check pulls the
        // heart down.
        bsi->ObjectPlayAnimation(DarkRelicObjects[cookie], STATE_HOLDS, NONE_ID, false);
        ChantSounds[cookie] = bsi->SoundPlaySoundAtWaypoint(2010, DarkRelicWaypoint(cookie), 0.6f, 3.0f, -1.0f, false);
        break;
    // Armed at 300 and 600 s at setup; these force RitualRefillSize regardless of the escalation
    // in PickRitualGroupToReinforce.
    case TIMER_RITUAL_SIZE_3:
        RitualRefillSize = 3;
        break;
    case TIMER_RITUAL_SIZE_5:
        RitualRefillSize = 5;
        break;
    // Both line timers are armed by HeartRitualTick on the first ritual, at 4 and 7 s.
    case TIMER_RITUAL_LINE:
        bsi->DialoguePlayLine(34, 2125, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
        break;
    case TIMER_RITUAL_LINE_END:
        bsi->MusicSetThemeVolume(2, 0.9f);
        break;
    default:
        break;
    }
}

} // namespace

bool IsRitualGroup(unsigned int group)
{
    return RitualSlotOf(group) >= 0;
}

// Event dispatcher: value1 carries the timer ID or the group, and value3 the timer cookie.
void RitualManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnRitualTimer(bsi, value1, value3);
        break;
    case BSE_SCRIPT_GROUP_KILLED:
        OnRitualKilled(bsi, value1);
        break;
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT:
        PlaceRitualCasters(bsi, value1);
        // After placement, a report when the group's total drops below RITUAL_GROUP_SIZE is
        // registered; OnRitualWeakened handles it.
        bsi->RegisterScriptGroupTotalUnitsLessThan(value1, RITUAL_GROUP_SIZE, NONE_ID);
        break;
    case BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN:
        OnRitualWeakened(bsi, value1);
        break;
    default:
        break;
    }
}

// Used on defeat. It clears RitualActive and puts every ritual group and relic into state 30, so
// ChantedCount drops to 0.
void StopAllRituals(BattleScriptInterface* bsi)
{
    RitualActive = 0;
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ScriptGroupAllUnitsPlayAnimation(RitualGroups[slot], 30, NONE_ID, false);
        bsi->ObjectPlayAnimation(DarkRelicObjects[slot], 30, NONE_ID, false);
    }
}
