// Vanguard_Op_7: the dark side's ritual groups, which walk to the three dark
// relics and chant there against the seal.
#include "State.h"

namespace {

constexpr unsigned int RITUAL_PLAYER = 4;
constexpr unsigned int RITUAL_CASTER_TYPE = 206;
constexpr unsigned int FULL_GROUP = 5;

// The NONE_ID check keeps an empty slot from matching a lookup that found no group; the result is
// -1 for a group that is not a ritual group.
int SlotOfGroup(unsigned int group)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (RitualGroups[slot] == group && group != NONE_ID)
            return static_cast<int>(slot);
    return -1;
}

unsigned int CreateRitualCaster(BattleScriptInterface* bsi)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(RITUAL_CASTER_TYPE, RITUAL_PLAYER, unit, WP_VAMPIRESS_SPAWN, false, true);
    return unit;
}

// The staging timers carry the slot; they act only while that slot still
// holds a group, and the chant only with the whole group standing.
bool SlotStillStaged(BattleScriptInterface* bsi, unsigned int slot, bool needsFullGroup)
{
    // value3 comes from a timer cookie, so it is range-checked before it indexes the tables.
    if (slot >= SLOTS || RitualGroups[slot] == NONE_ID)
        return false;
    if (!needsFullGroup)
        return true;
    unsigned int live = 0;
    bsi->ScriptGroupGetNumberOfLiveUnits(RitualGroups[slot], live);
    // The chant needs all five casters alive; a NONE_ID count is rejected.
    return live != NONE_ID && live >= FULL_GROUP;
}

void RaiseRitualGroup(BattleScriptInterface* bsi)
{
    // New groups are raised only while fewer than DifficultyIndex exist and a slot is free;
    // otherwise the wave tops up an understrength group.
    int slot = PickFreeGroupSlot();
    if (RitualGroupsRaised < DifficultyIndex && slot >= 0) {
        // The count rises before the create call, so a failed creation still uses up one raise.
        ++RitualGroupsRaised;
        unsigned int group = NONE_ID;
        if (!bsi->ScriptGroupCreateGroup(group))
            return;
        RitualGroups[slot] = group;
        for (unsigned int i = 0; i < FULL_GROUP; ++i)
            bsi->ScriptGroupAddUnit(group, CreateRitualCaster(bsi));
        const unsigned int relic = DarkRelicWaypoint(static_cast<unsigned int>(slot));
        bsi->ScriptGroupMoveToWaypoint(group, relic, true, false, false, false);
        // Arrival of all five within 10 of the relic triggers PlaceRitualCasters; the kill
        // registration frees the slot.
        bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, FULL_GROUP, relic, 10.0f);
        bsi->RegisterScriptGroupKilled(group, RITUAL_KIND);
        return;
    }

    slot = PickUnderstrengthGroupSlot(bsi);
    if (slot < 0)
        return;
    const unsigned int group = RitualGroups[slot];
    unsigned int live = 0;
    // The group is topped up to five: with 2 live, three casters are created and each walks
    // straight to the relic.
    bsi->ScriptGroupGetNumberOfLiveUnits(group, live);
    for (; live < FULL_GROUP; ++live) {
        const unsigned int unit = CreateRitualCaster(bsi);
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
        bsi->UnitMoveWaypoint(unit, DarkRelicWaypoint(static_cast<unsigned int>(slot)), true, false, false, true);
    }
}

void PlaceRitualCasters(BattleScriptInterface* bsi, unsigned int group)
{
    const int found = SlotOfGroup(group);
    if (found < 0)
        return;
    const unsigned int slot = static_cast<unsigned int>(found);
    // Each caster is taken out of the group before the next lookup, so each pass finds a different
    // unit; all five rejoin afterwards.
    unsigned int placed[FULL_GROUP];
    for (unsigned int point = 0; point < FULL_GROUP; ++point) {
        unsigned int unit = NONE_ID;
        bsi->ScriptGroupFindFirstUnitOfTypeInGroup(group, RITUAL_CASTER_TYPE, unit);
        bsi->ScriptGroupRemoveUnitFromGroup(group, unit);
        bsi->UnitMoveWaypoint(unit, CastPointWaypoint(slot, point), true, false, false, true);
        placed[point] = unit;
    }
    for (unsigned int unit : placed)
        bsi->ScriptGroupAddUnitOnlyToUsedIndices(unit, group);
    // The slot travels as the timer cookie through the face and chant steps.
    ArmTimer(bsi, TIMER_RITUAL_FACE, 5.0f, slot);
}

void StartChant(BattleScriptInterface* bsi, unsigned int slot)
{
    // The relic goes into STATE_HOLDS, which ChantedRelics counts to lower the heart.
    bsi->ScriptGroupAllUnitsPlayAnimation(RitualGroups[slot], 71, NONE_ID, true);
    bsi->ObjectPlayAnimation(DarkRelicObjects[slot], STATE_HOLDS, NONE_ID, false);
    ChantSounds[slot] = bsi->SoundPlaySoundAtWaypoint(2010, DarkRelicWaypoint(slot), 0.5f, 3.0f, -1.0f, false);
    // Only the first chant plays the dialogue, arms its timers and enables objective 74.
    if (Objective74Shown)
        return;
    bsi->MusicSetThemeVolume(2, 0.5f);
    Objective74Shown = 1;
    bsi->SoundPlaySound(1256, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1253, -1.0f, 0.0f, -1.0f, false);
    bsi->DialoguePlayLine(11, 1615, false, 0, NONE_ID, NONE_ID, NONE_ID, true, NONE_ID, true);
    ArmTimer(bsi, TIMER_RITUAL_LINE, 8.3f);
    ArmTimer(bsi, TIMER_RITUAL_LINE_END, 19.5f);
    bsi->MissionObjectiveEnable(74, 0, NONE_ID, true, false);
}

// A group that drops below five stops chanting and its relic empties; the range-11 registration
// resumes the placement once it is back to five.
void OnGroupBroken(BattleScriptInterface* bsi, unsigned int group)
{
    const int found = SlotOfGroup(group);
    if (found < 0)
        return;
    const unsigned int slot = static_cast<unsigned int>(found);
    bsi->SoundStopSound(ChantSounds[slot], 2.0f);
    bsi->ScriptGroupAllUnitsPlayAnimation(group, 30, NONE_ID, false);
    bsi->ScriptGroupAllUnitsSetIdle(group);
    bsi->ObjectPlayAnimation(DarkRelicObjects[slot], STATE_EMPTY, NONE_ID, false);
    bsi->RegisterScriptGroupNumUnitsNearWaypoint(group, FULL_GROUP, DarkRelicWaypoint(slot), 11.0f);
}

} // namespace

void RitualManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        switch (value1) {
        case TIMER_RITUAL_WAVE:
            // Waves stop for good once player 3 is beaten or the heart is sealed, because the
            // timer is not rearmed.
            if (Player3Beaten || HeartSealed)
                return;
            // The timer is rearmed before raising, so waves come every 90 seconds.
            ArmTimer(bsi, TIMER_RITUAL_WAVE, 90.0f);
            RaiseRitualGroup(bsi);
            break;
        case TIMER_RITUAL_FACE:
            if (!SlotStillStaged(bsi, value3, false))
                return;
            bsi->ScriptGroupAllUnitsFaceObject(RitualGroups[value3], DarkRelicObjects[value3], true, false);
            ArmTimer(bsi, TIMER_RITUAL_CHANT, 1.0f, value3);
            break;
        case TIMER_RITUAL_CHANT:
            if (SlotStillStaged(bsi, value3, true))
                StartChant(bsi, value3);
            break;
        default:
            break;
        }
        break;
    case BSE_SCRIPT_GROUP_KILLED: {
        const int slot = SlotOfGroup(value1);
        if (slot >= 0) {
            // The freed slot can be refilled by PickFreeGroupSlot, and the emptied relic no longer
            // lowers the heart.
            RitualGroups[slot] = NONE_ID;
            bsi->ObjectPlayAnimation(DarkRelicObjects[slot], STATE_EMPTY, NONE_ID, false);
        }
        break;
    }
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT:
        PlaceRitualCasters(bsi, value1);
        // After placement, a drop below five live units reaches OnGroupBroken.
        bsi->RegisterScriptGroupTotalUnitsLessThan(value1, FULL_GROUP, NONE_ID);
        break;
    case BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN:
        OnGroupBroken(bsi, value1);
        break;
    default:
        break;
    }
}

void StopAllRituals(BattleScriptInterface* bsi)
{
    // All three slots are reset, whether or not they hold a group.
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ScriptGroupAllUnitsPlayAnimation(RitualGroups[slot], 30, NONE_ID, false);
        bsi->ObjectPlayAnimation(DarkRelicObjects[slot], STATE_EMPTY, NONE_ID, false);
    }
}
