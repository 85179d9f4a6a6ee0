// Vanguard_Op_7: the lizard side's fight for the relics: attack groups at
// the seal pedestals, raiding parties after lone relics, and the casters
// who destroy a relic brought to their destroy point.
#include <initializer_list>

#include "State.h"

namespace {

// Player that every lizard here is created for; RaidCheck also looks up this player's unit nearest
// the relic, so a raid goes out only when no lizard is close to it.
constexpr unsigned int LIZARD_RAIDERS = 2;
constexpr unsigned int SHAMAN_TYPE = 220;
constexpr unsigned int CASTER_TYPE = 228;
// Seconds between firings of the attack wave, the caster wave and the raid check; each handler
// re-arms its own timer with this period.
constexpr float WAVE_PERIOD = 300.0f;

// Spawns one unit of the given type for the lizard player at the shaman spawn and returns its id,
// or NONE_ID when the create call leaves the id unset; SendCaster checks for that case.
unsigned int CreateLizard(BattleScriptInterface* bsi, unsigned int type)
{
    unsigned int unit = NONE_ID;
    bsi->UnitCreate(type, LIZARD_RAIDERS, unit, WP_SHAMAN_SPAWN, false, true);
    return unit;
}

// Returns the AttackGroups slot holding this group, or -1. Free slots hold NONE_ID, so a NONE_ID
// group is refused rather than matching the first free slot.
int FindAttackGroupSlot(unsigned int group)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (AttackGroups[slot] == group && group != NONE_ID)
            return static_cast<int>(slot);
    return -1;
}

// Same search, this time by ritual script timer; idle slots hold NONE_ID there, so a NONE_ID timer
// is refused.
int FindCasterSlotByTimer(unsigned int scriptTimer)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (Casters[slot].scriptTimer == scriptTimer && scriptTimer != NONE_ID)
            return static_cast<int>(slot);
    return -1;
}

int FindCasterSlot(unsigned int caster)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot)
        if (Casters[slot].unit == caster && caster != NONE_ID)
            return static_cast<int>(slot);
    return -1;
}

// Clears shaman first and succeeds only when the lookup reports success and also gives a real id,
// so callers can use shaman whenever this returns true.
bool FindShaman(BattleScriptInterface* bsi, unsigned int group, unsigned int& shaman)
{
    shaman = NONE_ID;
    return bsi->ScriptGroupFindFirstUnitOfTypeInGroup(group, SHAMAN_TYPE, shaman) && shaman != NONE_ID;
}

// A group that gives up on the relics: it attacks the local player and the
// script lets go of it.
void LetGroupLoose(BattleScriptInterface* bsi, unsigned int group)
{
    bsi->ScriptGroupAttackPlayer(group, 0);
    bsi->ScriptGroupRemoveGroup(group);
}

// Caps attack groups at two: with two slots taken it returns -1 even if another slot is free, and
// otherwise draws a random free slot. Only the automatic wave (slot -1) passes through this cap.
int PickAttackGroupSlot()
{
    unsigned int taken = 0;
    for (unsigned int group : AttackGroups)
        if (group != NONE_ID)
            ++taken;
    if (taken >= 2)
        return -1;
    return PickFreeSlotWith(MissionRandom, [](int slot) { return AttackGroups[slot] == NONE_ID; });
}

// Re-arms the wave timer for another WAVE_PERIOD only while DifficultyLevel is at most
// DIFFICULTY_HARD; on other levels the timer is left unarmed after this firing.
void RearmWave(BattleScriptInterface* bsi, Timer timer)
{
    if (DifficultyLevel <= DIFFICULTY_HARD)
        ArmTimer(bsi, timer, WAVE_PERIOD);
}

// Sends one caster toward a random free slot's destroy point. The unit is written to the slot
// before the NONE_ID check, so a failed spawn leaves the slot free. Its arrival within 10 comes
// back through Event into OnReachedDestroyPoint.
void SendCaster(BattleScriptInterface* bsi)
{
    const int slot = PickFreeCasterSlot();
    if (slot < 0)
        return;
    const unsigned int caster = CreateLizard(bsi, CASTER_TYPE);
    Casters[slot].unit = caster;
    if (caster == NONE_ID)
        return;
    const unsigned int destroyPoint = DestroyPointWaypoint(static_cast<unsigned int>(slot));
    bsi->RegisterUnitKilled(caster);
    bsi->RegisterUnitNearWaypoint(caster, destroyPoint, 10);
    bsi->UnitMoveWaypoint(caster, destroyPoint, true, false, false, true);
}

// Makes up to seven random draws of a unit type and building pair; draws may repeat, so a pair can
// be missed. It returns the first unit type whose building count, asked with first argument 1, is
// above zero, and falls back to 224.
unsigned int ChooseRaiderType(BattleScriptInterface* bsi)
{
    struct Raider {
        unsigned int unitType, building;
    };
    const Raider raiders[7] = {{222, 49}, {224, 39}, {225, 7}, {226, 42}, {228, 17}, {229, 11}, {230, 40}};
    for (int attempt = 0; attempt < 7; ++attempt) {
        const Raider& r = raiders[MissionRandom.Range(0, 6)];
        unsigned int count = 0;
        bsi->BuildingGetNumBuildingsOfType(1, r.building, count);
        if (count > 0)
            return r.unitType;
    }
    return 224;
}

// Builds a party of one shaman plus DifficultyIndex raiders (DifficultyIndex 2 gives three units).
// Nothing spawns if the group can't be created. The near-location event carries the relic id,
// which OnRaidersNearRelic reads as value3. RAID_KIND lets Event route the party's death to
// AttackManager.
void SendRaiders(BattleScriptInterface* bsi, const L_Vector& position, L_TERRAIN_LAYER layer, unsigned int relic)
{
    unsigned int group = NONE_ID;
    if (!bsi->ScriptGroupCreateGroup(group))
        return;
    bsi->ScriptGroupAddUnit(group, CreateLizard(bsi, SHAMAN_TYPE));
    for (unsigned int i = 0; i < DifficultyIndex; ++i)
        bsi->ScriptGroupAddUnit(group, CreateLizard(bsi, ChooseRaiderType(bsi)));
    bsi->RegisterScriptGroupNumUnitsNearLocation(group, 1, position.x, position.y, layer, 15.0f, relic);
    bsi->ScriptGroupMoveToLocation(group, layer, position, true, false, true);
    bsi->RegisterScriptGroupKilled(group, RAID_KIND);
}

// Re-arms itself first, so every early return still keeps the check running. It raids when the
// lizard unit nearest the relic is more than 50 away (2500 is 50 squared): offsets of 30 and 40
// give 900 + 1600 = 2500, so no raid; offsets of 31 and 40 give 2561, so a raid goes out.
void RaidCheck(BattleScriptInterface* bsi)
{
    ArmTimer(bsi, TIMER_RAID_CHECK, WAVE_PERIOD);
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector spawn;
    bsi->GetWaypoint(WP_SHAMAN_SPAWN, layer, spawn.x, spawn.y, spawn.z);
    unsigned int relic = NONE_ID;
    bsi->ObjectGetClosestObjectOfTypeToPosition(RELIC_OBJECT_TYPE, layer, spawn, relic);
    if (relic == NONE_ID)
        return;
    L_TERRAIN_LAYER relicLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector relicAt;
    bsi->ObjectGetPosition(relic, relicLayer, relicAt);
    unsigned int nearest = NONE_ID;
    bsi->UnitGetNearestPlayerUnitToLocation(LIZARD_RAIDERS, nearest, relicAt);
    if (nearest == NONE_ID)
        return;
    L_TERRAIN_LAYER unitLayer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector unitAt;
    bsi->UnitGetPosition(nearest, unitLayer, unitAt);
    const float dx = relicAt.x - unitAt.x;
    const float dy = relicAt.y - unitAt.y;
    if (dx * dx + dy * dy > 2500.0f)
        SendRaiders(bsi, relicAt, relicLayer, relic);
}

void OnCountdown(BattleScriptInterface* bsi, unsigned int timer, unsigned int cookie)
{
    switch (timer) {
    case TIMER_ATTACK_WAVE:
        // Once player 1 is beaten or the heart is sealed, this returns before re-arming, so the
        // attack wave stops.
        if (Player1Beaten || HeartSealed)
            return;
        RearmWave(bsi, TIMER_ATTACK_WAVE);
        SendAttackGroup(bsi, -1);
        break;
    case TIMER_CASTER_WAVE:
        // The caster wave keeps re-arming after player 1 is beaten; only the sending stops.
        RearmWave(bsi, TIMER_CASTER_WAVE);
        if (!Player1Beaten)
            SendCaster(bsi);
        break;
    case TIMER_RAID_CHECK:
        RaidCheck(bsi);
        break;
    case TIMER_HIDE_DESTROY_POINTS:
        for (unsigned int slot = 0; slot < SLOTS; ++slot)
            bsi->StopRevealFogOfWarToPlayerAtWaypoint(0, DestroyPointWaypoint(slot), 10);
        break;
    case TIMER_RELIC_RETRY:
        // The cookie is the waiting group armed by OnMemberNearRelic; its member-near-relic event
        // is registered again 3 seconds after the relic was found lying at a destroy point.
        bsi->RegisterScriptGroupMemberNearObjectType(cookie, RELIC_OBJECT_TYPE, 10.0f);
        break;
    default:
        break;
    }
}

// The hand-over needs the slot's bearer and caster both alive and within 15 of each other;
// otherwise the arriving unit stands its ground. On success a relic object is placed at the
// bearer, the bearer passes to player 1, and the caster's near-object registration leads to
// OnCasterAtRelic.
void OnReachedDestroyPoint(BattleScriptInterface* bsi, unsigned int unit, unsigned int waypoint)
{
    const int found = DestroyPointSlot(waypoint);
    if (found < 0)
        return;
    const unsigned int slot = static_cast<unsigned int>(found);
    // A relic already lies here for the caster: the newcomer waits.
    if (DroppedRelics[slot] != NONE_ID) {
        bsi->UnitStandGround(unit, false, false);
        return;
    }
    const unsigned int bearer = RelicBearers[slot];
    const unsigned int caster = Casters[slot].unit;
    float distance = 0.0f;
    bool valid = false;
    bsi->UnitGetDistanceToUnit(bearer, caster, distance, valid);
    if (!bsi->UnitIsUnitAlive(bearer) || !bsi->UnitIsUnitAlive(caster) || !valid || distance > 15.0f) {
        bsi->UnitStandGround(unit, false, false);
        return;
    }

    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND;
    L_Vector at;
    bsi->UnitGetPosition(bearer, layer, at);
    const unsigned int relic = bsi->ObjectCreateObjectAtPosition(RELIC_OBJECT_TYPE, 0, layer, at.x, at.y, at.z, 0.0f);
    DroppedRelics[slot] = relic;
    bsi->UnitClearObjectDrop(bearer);
    bsi->UnitRevealUnitToPlayer(0, bearer, false);
    bsi->UnitRemoveAttachedSpellType(bearer, RELIC_SPELL);
    bsi->UnitAttackPlayerUnit(bearer, 0, false);
    bsi->UnitChangePlayer(bearer, 1);
    RelicBearers[slot] = NONE_ID;
    // Only the first RelicCarriers entry equal to the arriving unit is cleared.
    for (unsigned int& carrier : RelicCarriers) {
        if (carrier == unit) {
            carrier = NONE_ID;
            break;
        }
    }

    // While the relic lies here it can't be the target of a context action; OnCasterKilled makes
    // it targetable again.
    bsi->ObjectSetContextTargetable(relic, false);
    bsi->UnitMoveToObject(caster, relic, true, false, true);
    bsi->RegisterUnitNearObject(caster, relic, 3.0f);
}

// A dead caster does nothing, and the looped animation starts before the slot lookup. Ritual music
// starts only while RitualMusicPlaying is clear; OnCasterKilled resets that flag. The completion
// of the 120-second timer leads to OnRitualTimerCompleted.
void OnCasterAtRelic(BattleScriptInterface* bsi, unsigned int caster)
{
    if (!bsi->UnitIsUnitAlive(caster))
        return;
    bsi->UnitPlayAnimationLooped(caster, 11, NONE_ID);
    const int slot = FindCasterSlot(caster);
    if (slot < 0)
        return;
    bsi->AddGameMessage(38, NONE_ID);
    if (!RitualMusicPlaying) {
        RitualMusicPlaying = 1;
        PlayBattleMusic(bsi, 0);
    }
    bsi->SoundPlaySound(2484, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySound(1253, -1.0f, 0.0f, -1.0f, false);
    // Keeps the channel loop's handle so OnCasterKilled can fade it out.
    ChannelSounds[0] = bsi->SoundPlaySound(1213, 0.5f, 2.0f, -1.0f, false);
    // The battle has one script timer: a second channel restarts it, and
    // both channels wait on its one completion.
    Casters[slot].scriptTimer = bsi->TimerStartScriptTimer(120.0f, 3501, NONE_ID);
    bsi->RegisterScriptTimerCompleted(SCRIPT_TIMER);
}

// True when any other slot has both a caster id and a ritual timer id recorded; it checks only the
// stored ids, not whether those casters are alive.
bool AnotherCasterChannels(unsigned int slot)
{
    for (unsigned int other = 0; other < SLOTS; ++other)
        if (other != slot && Casters[other].unit != NONE_ID && Casters[other].scriptTimer != NONE_ID)
            return true;
    return false;
}

// Uses the first slot holding this timer. If that caster is dead, the report is ignored and the
// timer ids stay set. Otherwise the slot's relic object is deleted and defeat is armed 3 seconds
// ahead.
void OnRitualTimerCompleted(BattleScriptInterface* bsi, unsigned int scriptTimer)
{
    const int slot = FindCasterSlotByTimer(scriptTimer);
    if (slot < 0)
        return;
    if (!bsi->UnitIsUnitAlive(Casters[slot].unit))
        return;
    bsi->UnitPlayAnimationOnce(Casters[slot].unit, 30, NONE_ID);
    bsi->ObjectDeleteObject(DroppedRelics[slot]);
    bsi->AddGameMessage(8, NONE_ID);
    bsi->SoundPlaySound(1161, -1.0f, 0.0f, -1.0f, false);
    bsi->SoundStopSound(ChannelSounds[3], 2.0f);
    bsi->SoundStopSound(ChannelSounds[4], 2.0f);
    ArmDefeat(bsi);
    // The timer has run out for every channel that waited on it: the report
    // delivered again for a second channel's registration finds no slot, so
    // one completion destroys one relic and arms one defeat.
    for (CasterSlot& caster : Casters)
        if (caster.scriptTimer == scriptTimer)
            caster.scriptTimer = NONE_ID;
}

// At WP_ORDER_TOWN the group's slot is freed and the group is let loose. At its own pedestal, a
// group with a shaman either activates the pedestal or heads for the town, and that arrival comes
// back here. A group without a shaman is let loose. Arrivals at any other waypoint are ignored.
void OnGroupNearWaypoint(BattleScriptInterface* bsi, unsigned int group, unsigned int waypoint)
{
    if (waypoint == WP_ORDER_TOWN) {
        const int slot = FindAttackGroupSlot(group);
        if (slot >= 0)
            AttackGroups[slot] = NONE_ID;
        LetGroupLoose(bsi, group);
        return;
    }
    const int slot = FindAttackGroupSlot(group);
    if (slot < 0 || waypoint != PedestalWaypoint(static_cast<unsigned int>(slot)))
        return;
    unsigned int shaman = NONE_ID;
    if (FindShaman(bsi, group, shaman)) {
        const unsigned int pedestal = PedestalObjects[slot];
        if (bsi->ObjectIsObjectInAnimationState(pedestal, STATE_HOLDS) ||
            bsi->ObjectIsObjectInAnimationState(pedestal, STATE_SEALING)) {
            // Event routes a PEDESTAL_ACTION context action to OnPedestalAction.
            bsi->UnitActivateObject(shaman, pedestal, PEDESTAL_ACTION, true, false, true);
        } else {
            bsi->RegisterScriptGroupNearWaypoint(group, WP_ORDER_TOWN, 25.0f);
            bsi->ScriptGroupMoveToWaypoint(group, WP_ORDER_TOWN, true, false, false, false);
        }
    } else {
        LetGroupLoose(bsi, group);
        AttackGroups[slot] = NONE_ID;
    }
}

// Reached only from OnMemberNearRelic after a shaman was found. A living shaman takes the relic
// with RELIC_ACTION, which Event routes to OnRelicPickedUp; otherwise the group is let loose and
// any slot it held is freed.
void OnGroupReachedRelic(BattleScriptInterface* bsi, unsigned int group, unsigned int relic)
{
    unsigned int shaman = NONE_ID;
    FindShaman(bsi, group, shaman);
    const int slot = FindAttackGroupSlot(group);
    if (bsi->UnitIsUnitAlive(shaman)) {
        bsi->UnitActivateObject(shaman, relic, RELIC_ACTION, true, false, true);
    } else {
        LetGroupLoose(bsi, group);
        if (slot >= 0)
            AttackGroups[slot] = NONE_ID;
    }
}

// A relic listed in DroppedRelics lies at a destroy point for a ritual, so the group waits and
// TIMER_RELIC_RETRY registers it again 3 seconds later. Any other relic is taken only by a shaman
// that carries no object drop.
void OnMemberNearRelic(BattleScriptInterface* bsi, unsigned int group, unsigned int relic)
{
    unsigned int shaman = NONE_ID;
    const bool hasShaman = FindShaman(bsi, group, shaman);
    if (relic != NONE_ID && IsOneOf(relic, DroppedRelics)) {
        ArmTimer(bsi, TIMER_RELIC_RETRY, 3.0f, group);
        return;
    }
    if (hasShaman && !bsi->UnitHasObjectDropAnyType(shaman))
        OnGroupReachedRelic(bsi, group, relic);
}

// The shaman acts only if the relic is in STATE_EMPTY and a shaman is found; otherwise the party
// is let loose. Raiding parties hold no AttackGroups slot, so none is freed.
void OnRaidersNearRelic(BattleScriptInterface* bsi, unsigned int group, unsigned int relic)
{
    unsigned int shaman = NONE_ID;
    if (bsi->ObjectIsObjectInAnimationState(relic, STATE_EMPTY) && FindShaman(bsi, group, shaman))
        bsi->UnitActivateObject(shaman, relic, RELIC_ACTION, true, false, true);
    else
        LetGroupLoose(bsi, group);
}

} // namespace

// The dropped relic becomes targetable again and stays in the world, while the slot's record of it
// is cleared. Every channel sound fades over 5 seconds. The music returns to a locked playlist,
// and RitualMusicPlaying is reset so the next ritual starts its music again.
void OnCasterKilled(BattleScriptInterface* bsi, unsigned int slot)
{
    bsi->ObjectSetContextTargetable(DroppedRelics[slot], true);
    for (unsigned int sound : ChannelSounds)
        bsi->SoundStopSound(sound, 5.0f);
    bsi->MusicPlayMusic(12, 2, 0.8f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetMusicPlayList(false, 12, 16, 15, 8, 9, 11, 10, 7, NONE_ID, NONE_ID);
    RitualMusicPlaying = 0;
    // The one script timer still counts for another caster's channel: only
    // the last channel's end stops it.
    if (!AnotherCasterChannels(slot))
        bsi->TimerStopScriptTimer(Casters[slot].scriptTimer);
    Casters[slot] = {NONE_ID, NONE_ID};
    DroppedRelics[slot] = NONE_ID;
}

// Random caster slot whose unit is NONE_ID; SendCaster treats a negative result as no free slot.
int PickFreeCasterSlot()
{
    return PickFreeSlotWith(MissionRandom, [](int slot) { return Casters[slot].unit == NONE_ID; });
}

bool FindAttackGroupOfUnit(BattleScriptInterface* bsi, unsigned int unit, unsigned int& group)
{
    return FindGroupOfUnitIn(bsi, unit, AttackGroups, group);
}

// Sends a five-unit group, one shaman and four fighters, to the slot's pedestal. Slot -1 draws a
// slot under the two-group cap; a given slot skips that cap. Its registrations feed
// OnGroupNearWaypoint, the killed route and OnMemberNearRelic.
void SendAttackGroup(BattleScriptInterface* bsi, int slot)
{
    if (slot < 0) {
        slot = PickAttackGroupSlot();
    } else if (AttackGroups[slot] != NONE_ID) {
        // A live group still holds the slot; a killed one is reclaimed.
        if (!bsi->ScriptGroupIsGroupKilled(AttackGroups[slot]))
            return;
        // The killed handler only removes the group, so the dead id stays in the slot until it is
        // reclaimed here.
        bsi->ScriptGroupRemoveGroup(AttackGroups[slot]);
        AttackGroups[slot] = NONE_ID;
    }
    if (slot < 0)
        return;

    unsigned int group = NONE_ID;
    if (!bsi->ScriptGroupCreateGroup(group))
        return;
    AttackGroups[slot] = group;
    for (unsigned int type : {SHAMAN_TYPE, 224u, 224u, 222u, 229u})
        bsi->ScriptGroupAddUnit(group, CreateLizard(bsi, type));
    const unsigned int pedestal = PedestalWaypoint(static_cast<unsigned int>(slot));
    bsi->ScriptGroupMoveToWaypoint(group, pedestal, true, false, false, false);
    bsi->RegisterScriptGroupNearWaypoint(group, pedestal, 10.0f);
    bsi->RegisterScriptGroupKilled(group, RAID_KIND);
    bsi->RegisterScriptGroupMemberNearObjectType(group, RELIC_OBJECT_TYPE, 10.0f);
}

// Handles the lizard side's events. value1 to value3 keep Event's meaning for each code; value3
// carries a timer cookie or a relic id.
void AttackManager(BattleScriptInterface* bsi, unsigned int code, unsigned int value1, unsigned int value2,
                   unsigned int value3)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnCountdown(bsi, value1, value3);
        break;
    case BSE_UNIT_KILLED:
        for (unsigned int slot = 0; slot < SLOTS; ++slot)
            if (Casters[slot].unit == value1 && value1 != NONE_ID)
                OnCasterKilled(bsi, slot);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        if (value1 != NONE_ID)
            OnReachedDestroyPoint(bsi, value1, value2);
        break;
    case BSE_UNIT_NEAR_OBJECT:
        OnCasterAtRelic(bsi, value1);
        break;
    case BSE_SCRIPT_TIMER_COMPLETED:
        OnRitualTimerCompleted(bsi, value1);
        break;
    case BSE_SCRIPT_GROUP_NEAR_WAYPOINT:
        OnGroupNearWaypoint(bsi, value1, value2);
        break;
    case BSE_SCRIPT_GROUP_KILLED:
        // Only the group is removed; an attack group's slot keeps its id until SendAttackGroup
        // reclaims it.
        bsi->ScriptGroupRemoveGroup(value1);
        break;
    case BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE:
        OnMemberNearRelic(bsi, value1, value3);
        break;
    case BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_LOCATION:
        OnRaidersNearRelic(bsi, value1, value3);
        break;
    default:
        break;
    }
}

// Turns every attack group on player 0 and hands every caster to player 1; the slots keep their
// ids.
void ReleaseAttackers(BattleScriptInterface* bsi)
{
    for (unsigned int slot = 0; slot < SLOTS; ++slot) {
        bsi->ScriptGroupAttackPlayer(AttackGroups[slot], 0);
        bsi->UnitChangePlayer(Casters[slot].unit, 1);
    }
}

// Mode 0 picks from the first table and any other mode from the second. A random row of three
// tracks becomes a locked playlist, with the first track playing at once. For example, mode 0 with
// roll 1 plays 20, then 18 and 17.
void PlayBattleMusic(BattleScriptInterface* bsi, unsigned int mode)
{
    const unsigned int sets[2][3][3] = {
        {{19, 18, 17}, {20, 18, 17}, {21, 22, 23}},
        {{6, 14, 13}, {5, 3, 4}, {4, 3, 13}},
    };
    const unsigned int* set = sets[mode != 0][MissionRandom.Range(0, 2)];
    bsi->MusicPlayMusic(set[0], 2, 0.8f, 2.0f, false, 0.0f);
    bsi->MusicLockTheme();
    bsi->MusicSetMusicPlayList(false, set[0], set[1], set[2], NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID, NONE_ID,
                               NONE_ID);
}
