// Small helpers every campaign mission would otherwise write again: telling
// whether a report names one of the mission's units, and choosing by the
// difficulty level.
#pragma once

#include "BattleScriptInterface.h"

// The host's difficulty levels.
constexpr unsigned int DIFFICULTY_NORMAL = 0;
constexpr unsigned int DIFFICULTY_EASY = 1;
constexpr unsigned int DIFFICULTY_HARD = 2;

// A report names one of the mission's units only when that unit exists: an
// ID the mission never assigned (0) matches no report.
inline bool Is(unsigned int reported, unsigned int stored)
{
    return stored != 0 && reported == stored;
}

// Is for each of `count` stored IDs.
inline bool IsOneOf(unsigned int reported, const unsigned int* stored, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        if (Is(reported, stored[i]))
            return true;
    return false;
}

template <unsigned int N>
bool IsOneOf(unsigned int reported, const unsigned int (&stored)[N])
{
    return IsOneOf(reported, stored, N);
}

// What `difficulty` picks of the easy, normal and hard values; `other` for a
// level none of them names.
template <class T>
T ByDifficulty(unsigned int difficulty, T easy, T normal, T hard, T other)
{
    switch (difficulty) {
    case DIFFICULTY_EASY:
        return easy;
    case DIFFICULTY_NORMAL:
        return normal;
    case DIFFICULTY_HARD:
        return hard;
    default:
        return other;
    }
}

// UnitSetOverrideParameters (unit, the set of the difficulty); a level none
// names sets nothing.
inline void SetOverrideByDifficulty(BattleScriptInterface* bsi, unsigned int difficulty, unsigned int unit,
                                    unsigned int easy, unsigned int normal, unsigned int hard)
{
    constexpr unsigned int none = 0xFFFFFFFFu;
    const unsigned int set = ByDifficulty(difficulty, easy, normal, hard, none);
    if (set != none)
        bsi->UnitSetOverrideParameters(unit, set);
}

// The player's zerths, then secondary resource, as the difficulty sets
// them; a level none names sets nothing.
struct DifficultyResources {
    float zerths;
    float secondary;
};
inline void SetResourcesByDifficulty(BattleScriptInterface* bsi, unsigned int difficulty, unsigned int player,
                                     DifficultyResources easy, DifficultyResources normal, DifficultyResources hard)
{
    const DifficultyResources none = {-1.0f, -1.0f};
    const DifficultyResources r = ByDifficulty(difficulty, easy, normal, hard, none);
    if (r.zerths < 0.0f)
        return;
    bsi->ResourceSetZerths(player, r.zerths);
    bsi->ResourceSetSecondaryResource(player, r.secondary);
}

// The lizard and dark factions' building and unit types, in the order the
// missions' build lists name them.
constexpr unsigned int LIZARD_BUILDING_TYPES[10] = {17, 32, 43, 16, 42, 40, 11, 49, 39, 7};
constexpr unsigned int LIZARD_UNIT_TYPES[10] = {228, 227, 221, 220, 226, 230, 229, 222, 224, 225};
constexpr unsigned int DARK_BUILDING_TYPES[10] = {38, 47, 28, 44, 46, 31, 45, 41, 48, 34};
constexpr unsigned int DARK_UNIT_TYPES[10] = {206, 205, 208, 209, 204, 272, 207, 203, 201, 202};
// The human faction's, in the same order of use.
constexpr unsigned int HUMAN_BUILDING_TYPES[10] = {30, 0, 10, 13, 2, 6, 8, 1, 3, 33};
constexpr unsigned int HUMAN_UNIT_TYPES[10] = {148, 149, 141, 150, 147, 145, 144, 146, 143, 142};

// The build list of the two factions: the lizard buildings on or off, every
// lizard unit on, then the dark buildings on or off and every dark unit on,
// one call a type (forty calls).
inline void SetFactionBuildList(BattleScriptInterface* bsi, bool lizardBuildings, bool darkBuildings)
{
    for (unsigned int type : LIZARD_BUILDING_TYPES)
        bsi->EnableBuildingType(type, lizardBuildings);
    for (unsigned int type : LIZARD_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
    for (unsigned int type : DARK_BUILDING_TYPES)
        bsi->EnableBuildingType(type, darkBuildings);
    for (unsigned int type : DARK_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
}
