// Marshborn_Op_7: the attack manager. It hands the raiders' reports to
// Relics.cpp and runs the caster groups that march on the seal pedestals,
// take up the pedestal's three cast points and cast to push the heart up.
//
// A slot whose group ID names no group (the host answers all-ones to both
// count queries) has no group: it has no losses, is not reinforced, and a
// new full group is made for it.
#include "State.h"

namespace {

// Maps a group ID back to its slot in CasterGroups by a linear search. NONE_ID is rejected first,
// so an empty slot, which also holds NONE_ID, is never matched. Any group that is not a caster
// group, such as a raider group, gives -1.
int CasterSlotOf(unsigned int group)
{
    if (group == NONE_ID)
        return -1;
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (CasterGroups[slot] == group)
            return static_cast<int>(slot);
    return -1;
}

unsigned int LiveUnits(BattleScriptInterface* bsi, unsigned int group)
{
    // Starts at NONE_ID, so an answer the host never writes looks the same as the all-ones answer
    // for a slot with no group.
    unsigned int live = NONE_ID;
    bsi->ScriptGroupGetNumberOfLiveUnits(group, live);
    return live;
}

// Spawns one caster for player 2 at WP_ORDER_SPAWN and returns its ID.
unsigned int NewCaster(BattleScriptInterface* bsi)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(CASTER_TYPE, 2, unit, WP_ORDER_SPAWN, false, true);
    return unit;
}

// Scans every slot once and does two jobs. It counts the slots whose group has lost units, and on
// the third such slot in one scan it raises CasterRefillSize from 1 to 2 or from 2 to 3, never
// beyond 3. It also keeps the first slot whose group has fewer than CASTER_GROUP_SIZE places while
// ActiveGroupCount is under MAX_ACTIVE_GROUPS. Losses are still counted after a slot is chosen.
int PickCasterGroupToReinforce(BattleScriptInterface* bsi)
{
    int chosen = -1;
    unsigned int losses = 0;
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        const unsigned int group = CasterGroups[slot];
        const unsigned int total = bsi->ScriptGroupGetTotalUnits(group);
        const unsigned int live = LiveUnits(bsi, group);
        // Either count at all-ones means the slot has no group, so it counts neither as a loss nor
        // as a candidate.
        if (total == NONE_ID || live == NONE_ID)
            continue; // no group in this slot
        if (live < total) {
            ++losses;
            if (losses == 3 && (CasterRefillSize == 1 || CasterRefillSize == 2))
                ++CasterRefillSize;
        }
        if (total < CASTER_GROUP_SIZE && chosen < 0 && ActiveGroupCount < MAX_ACTIVE_GROUPS)
            chosen = static_cast<int>(slot);
    }
    return chosen;
}

// Grows the group in a slot by up to CasterRefillSize units and sends it to that slot's pedestal.
// group is a reference into CasterGroups, so whatever the calls store through it is kept in the
// slot.
void ReinforceCasterGroup(BattleScriptInterface* bsi, unsigned int slot)
{
    unsigned int& group = CasterGroups[slot];
    const unsigned int live = LiveUnits(bsi, group);
    unsigned int total = bsi->ScriptGroupGetTotalUnits(group);
    unsigned int added = 0;
    // There is no group behind this slot. The code makes one, counts it as active and registers
    // the killed and arrival reports. Setting total to 0 makes the fill below treat every place as
    // empty.
    if (live == NONE_ID) {
        bsi->ScriptGroupCreateGroup(group);
        ++ActiveGroupCount;
        bsi->RegisterScriptGroupKilled(group, CASTER_KIND);
        bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, CASTER_GROUP_SIZE, PedestalWaypoint(slot), 10.0f);
        total = 0;
    } else if (total != live) {
        // First it replaces dead members in places the group already uses. The loop adds at least
        // one unit and stops once the losses (total - live) are covered or the budget is spent.
        // Example: total 4, live 2 and CasterRefillSize 3 add two units here and leave one for the
        // step below.
        while (added < CasterRefillSize) {
            bsi->ScriptGroupAddUnitOnlyToUsedIndices(NewCaster(bsi), group);
            ++added;
            if (added >= total - live)
                break;
        }
    }
    // Empty places up to full size come next. They share the added counter, so this step only
    // spends what is left of the refill budget.
    const unsigned int missing = total < CASTER_GROUP_SIZE ? CASTER_GROUP_SIZE - total : 0;
    for (unsigned int fresh = 0; fresh < missing && added < CasterRefillSize; ++fresh) {
        bsi->ScriptGroupAddUnit(group, NewCaster(bsi));
        ++added;
    }
    bsi->ScriptGroupMoveToWaypoint(group, PedestalWaypoint(slot), true, false, false, false);
}

int PickFreeCasterGroupSlot()
{
    // Draws a random slot five times, then falls back to a linear scan. This finds a free slot
    // whenever one exists; -1 means every slot holds a group.
    for (int draw = 0; draw < 5; ++draw) {
        const int slot = MissionRandom.Range(0, 2);
        if (CasterGroups[slot] == NONE_ID)
            return slot;
    }
    for (int slot = 0; slot < static_cast<int>(SLOTS); ++slot)
        if (CasterGroups[slot] == NONE_ID)
            return slot;
    return -1;
}

// A slot is understrength only if it holds a group with fewer than CASTER_GROUP_SIZE live units. A
// group answered with all-ones is never understrength.
bool Understrength(BattleScriptInterface* bsi, unsigned int slot)
{
    if (CasterGroups[slot] == NONE_ID)
        return false;
    unsigned int live = 0;
    bsi->ScriptGroupGetNumberOfLiveUnits(CasterGroups[slot], live);
    return live < CASTER_GROUP_SIZE;
}

int PickUnderstrengthCasterGroup(BattleScriptInterface* bsi)
{
    // Three random draws, then the same linear fallback as for free slots.
    for (int draw = 0; draw < 3; ++draw) {
        const int slot = MissionRandom.Range(0, 2);
        if (Understrength(bsi, static_cast<unsigned int>(slot)))
            return slot;
    }
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (Understrength(bsi, slot))
            return static_cast<int>(slot);
    return -1;
}

// Tops one understrength group back up to full live strength, and does nothing if there is none.
// The loop counts up from the current live count, so it adds one caster per missing unit. Each new
// caster takes a used place and gets its own move order to the slot's pedestal.
void RefillCasterGroup(BattleScriptInterface* bsi)
{
    const int slot = PickUnderstrengthCasterGroup(bsi);
    if (slot < 0)
        return;
    const unsigned int group = CasterGroups[slot];
    for (unsigned int live = LiveUnits(bsi, group); live < CASTER_GROUP_SIZE; ++live) {
        const unsigned int unit = NewCaster(bsi);
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
        bsi->UnitMoveWaypoint(unit, PedestalWaypoint(static_cast<unsigned int>(slot)), true, false, false, true);
    }
}

// Called on each caster wave, with a fixed order of preference. It reinforces a short group if one
// qualifies; otherwise it builds a new full group in a free slot. When no slot is free, or more
// than four groups are active, it tops up an understrength group instead. Nothing is sent once
// Player1Beaten is set.
void SendCasterGroup(BattleScriptInterface* bsi)
{
    if (Player1Beaten)
        return;
    int slot = PickCasterGroupToReinforce(bsi);
    if (slot >= 0) {
        ReinforceCasterGroup(bsi, static_cast<unsigned int>(slot));
        return;
    }
    slot = PickFreeCasterGroupSlot();
    if (slot < 0 || ActiveGroupCount > 4) {
        RefillCasterGroup(bsi);
        return;
    }
    unsigned int& group = CasterGroups[slot];
    bsi->ScriptGroupCreateGroup(group);
    for (unsigned int i = 0; i < CASTER_GROUP_SIZE; ++i)
        bsi->ScriptGroupAddUnit(group, NewCaster(bsi));
    ++ActiveGroupCount;
    const unsigned int waypoint = PedestalWaypoint(static_cast<unsigned int>(slot));
    bsi->ScriptGroupMoveToWaypoint(group, waypoint, true, false, false, false);
    // The arrival report (radius 10) leads to PlaceCasters. The killed report carries CASTER_KIND,
    // so Event routes this group's death back to AttackManager.
    bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, CASTER_GROUP_SIZE, waypoint, 10.0f);
    bsi->RegisterScriptGroupKilled(group, CASTER_KIND);
}

// Handles a group reaching its pedestal: value1 is the group, value3 the waypoint. Reports for
// groups outside CasterGroups, or for waypoints that are not pedestals, are ignored.
void PlaceCasters(BattleScriptInterface* bsi, unsigned int group, unsigned int waypoint)
{
    const int slot = CasterSlotOf(group);
    const int j = PedestalWaypointSlot(waypoint);
    if (slot < 0 || j < 0)
        return;
    unsigned int placed[3] = {NONE_ID, NONE_ID, NONE_ID};
    // Each pass takes the first caster and removes it from the group before the next search, so
    // the next pass finds a different unit. That unit then walks to cast point k of pedestal j.
    for (unsigned int k = 0; k < 3; ++k) {
        unsigned int unit = NONE_ID;
        bsi->ScriptGroupFindFirstUnitOfTypeInGroup(group, CASTER_TYPE, unit);
        bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
        bsi->UnitMoveWaypoint(unit, PedestalCastPoint(static_cast<unsigned int>(j), k), true, false, false, true);
        placed[k] = unit;
    }
    for (unsigned int unit : placed)
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
    // The slot's face timer fires five seconds later, with pedestal j as its cookie. Each slot's
    // timers sit two apart, face first and then cast.
    ArmTimer(bsi, static_cast<Timer>(TIMER_CASTERS_FACE_1 + 2 * slot), 5.0f, static_cast<unsigned int>(j));
}

// Marks the slot as casting and sets the group and pedestal animations. It registers a report,
// carrying pedestal j, for when the group drops under full size; that report leads to
// OnCastersWeakened. The chant handle is stored per pedestal so StopCasting can stop it.
void StartCasting(BattleScriptInterface* bsi, unsigned int slot, unsigned int j)
{
    PedestalCasting[slot] = 1;
    bsi->ScriptGroupAllUnitsPlayAnimation(CasterGroups[slot], 71, NONE_ID, true);
    bsi->ObjectPlayAnimation(PedestalObjects[j], STATE_CASTING, NONE_ID, false);
    bsi->SoundPlaySound(1223, -1.0f, 0.0f, -1.0f, false);
    bsi->RegisterScriptGroupTotalUnitsLessThan(CasterGroups[slot], CASTER_GROUP_SIZE, j);
    PedestalChantSounds[j] = bsi->SoundPlaySoundAtWaypoint(552, PedestalWaypoint(j), -1.0f, 0.0f, -1.0f, false);
}

// Removes a killed group and frees its slot. RaiderGroups are checked first, and a raider match
// returns without touching ActiveGroupCount. A caster slot becomes NONE_ID, so
// PickFreeCasterGroupSlot can reuse it, and the active count drops but never below zero.
void OnCasterGroupKilled(BattleScriptInterface* bsi, unsigned int group)
{
    if (group == NONE_ID)
        return; // a report about no group frees no slot
    bsi->ScriptGroupRemoveGroup(group);
    for (unsigned int& raiders : RaiderGroups) {
        if (raiders == group) {
            raiders = NONE_ID;
            return;
        }
    }
    const int slot = CasterSlotOf(group);
    if (slot < 0)
        return;
    CasterGroups[slot] = NONE_ID;
    if (ActiveGroupCount > 0)
        --ActiveGroupCount;
}

// Stops casting at pedestal j and re-registers the arrival report. When the group is back at full
// size near the pedestal, PlaceCasters runs again and the cycle restarts.
void OnCastersWeakened(BattleScriptInterface* bsi, unsigned int group, unsigned int j)
{
    if (CasterSlotOf(group) < 0 || j >= SLOTS)
        return;
    PedestalCasting[j] = 0;
    bsi->ScriptGroupAllUnitsPlayAnimation(group, 30, NONE_ID, false);
    bsi->ObjectPlayAnimation(PedestalObjects[j], STATE_HOLDS, NONE_ID, false);
    bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, CASTER_GROUP_SIZE, PedestalWaypoint(j), 10.0f);
}

void OnCasterTimer(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    switch (timer) {
    case TIMER_RAID_WAVE:
        RaidWave(bsi);
        break;
    case TIMER_PLACE_CHECK_1:
    case TIMER_PLACE_CHECK_2:
    case TIMER_PLACE_CHECK_3:
        OnPlaceCheck(bsi, timer - TIMER_PLACE_CHECK_1, cookie);
        break;
    case TIMER_CASTER_GROUP_WAVE:
        SendCasterGroup(bsi);
        // The wave timer re-arms itself with a random 30 to 120 second delay every time it fires.
        ArmTimer(bsi, TIMER_CASTER_GROUP_WAVE, MissionRandom.Range(30.0f, 120.0f));
        break;
    case TIMER_HEART_FULL:
        bsi->SoundPlaySound(1160, -1.0f, 0.0f, -1.0f, false);
        ArmDefeat(bsi);
        StopCasting(bsi);
        StopAllRituals(bsi);
        break;
    case TIMER_CASTERS_FACE_1:
    case TIMER_CASTERS_FACE_2:
    case TIMER_CASTERS_FACE_3: {
        if (cookie >= SLOTS)
            break; // the pedestal comes from the report: nothing outside the three
        // Face and cast timers alternate per slot, so subtracting the first face timer and halving
        // gives the slot, and timer + 1 is that slot's cast timer. Example: FACE_2 is FACE_1 + 2,
        // which gives slot 1 and arms CAST_2.
        const unsigned int slot = (timer - TIMER_CASTERS_FACE_1) / 2;
        bsi->ScriptGroupAllUnitsFaceObject(CasterGroups[slot], PedestalObjects[cookie], true, false);
        ArmTimer(bsi, static_cast<Timer>(timer + 1), 1.0f, cookie);
        break;
    }
    case TIMER_CASTERS_CAST_1:
    case TIMER_CASTERS_CAST_2:
    case TIMER_CASTERS_CAST_3:
        if (cookie < SLOTS)
            StartCasting(bsi, (timer - TIMER_CASTERS_CAST_1) / 2, cookie);
        break;
    case TIMER_CAST_LINE:
        CastLinePlayed = 1;
        // The theme is lowered for this line and raised again by TIMER_CAST_LINE_END seven seconds
        // later. The second line plays at four seconds.
        bsi->MusicSetThemeVolume(2, 0.5f);
        bsi->DialoguePlayLine(44, 2105, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
        ArmTimer(bsi, TIMER_CAST_LINE_END, 7.0f);
        ArmTimer(bsi, TIMER_CAST_SECOND_LINE, 4.0f);
        break;
    case TIMER_CAST_SECOND_LINE:
        bsi->DialoguePlayLine(44, 2110, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
        break;
    case TIMER_CAST_LINE_END:
        bsi->MusicSetThemeVolume(2, 0.9f);
        break;
    default:
        break;
    }
}

} // namespace

// Unpacks each report into its handler's arguments. Timers pass their ID in value1 and their
// cookie in value3. Group reports carry the group in value1 and, for arrivals and weakening, the
// waypoint or pedestal in value3.
void AttackManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2,
                   unsigned int value3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCasterTimer(bsi, value1, value3);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        OnCarrierAtPedestal(bsi, value1, value2);
        break;
    case BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE:
        OnRaidersNearRelic(bsi, value1, value3);
        break;
    case BSE_SCRIPT_GROUP_KILLED:
        OnCasterGroupKilled(bsi, value1);
        break;
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT:
        PlaceCasters(bsi, value1, value3);
        break;
    case BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN:
        OnCastersWeakened(bsi, value1, value3);
        break;
    default:
        break;
    }
}

// Winds down every caster group and every raider group. Pedestals and groups play animation 30,
// the groups march back to WP_LIZARD_TOWN, and each pedestal's chant fades out over two seconds.
void StopCasting(BattleScriptInterface* bsi)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ObjectPlayAnimation(PedestalObjects[slot], 30, NONE_ID, false);
        bsi->ScriptGroupAllUnitsPlayAnimation(CasterGroups[slot], 30, NONE_ID, false);
        bsi->ScriptGroupMoveToWaypoint(CasterGroups[slot], WP_LIZARD_TOWN, true, false, false, false);
        bsi->SoundStopSound(PedestalChantSounds[slot], 2.0f);
    }
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ScriptGroupAllUnitsPlayAnimation(RaiderGroups[slot], 30, NONE_ID, false);
        bsi->ScriptGroupMoveToWaypoint(RaiderGroups[slot], WP_LIZARD_TOWN, true, false, false, false);
    }
}
