// The training build list: no buildings, every unit, for each of the three
// factions in turn.
#include "TrainingFrame.h"

namespace {

constexpr unsigned int kFactionCount = 3;
constexpr unsigned int kTypesPerRow = 10;

// Lizard, dark, human.
const unsigned int kBuildingTypes[kFactionCount][kTypesPerRow] = {
    {17, 32, 43, 16, 42, 40, 11, 49, 39, 7},
    {38, 47, 28, 44, 46, 31, 45, 41, 48, 34},
    {30, 0, 10, 13, 2, 6, 8, 1, 3, 33},
};
const unsigned int kUnitTypes[kFactionCount][kTypesPerRow] = {
    {228, 227, 221, 220, 226, 230, 229, 222, 224, 225},
    {206, 205, 208, 209, 204, 272, 207, 203, 201, 202},
    {148, 149, 141, 150, 147, 145, 144, 146, 143, 142},
};

// The unit type that Primer_Op_4 keeps out of the list.
constexpr unsigned int kLeftOutByNo144 = 144;

void BuildList(BattleScriptInterface* bsi, bool with144)
{
    for (unsigned int faction = 0; faction < kFactionCount; ++faction) {
        for (unsigned int type : kBuildingTypes[faction])
            bsi->EnableBuildingType(type, false);
        for (unsigned int type : kUnitTypes[faction])
            if (with144 || type != kLeftOutByNo144)
                bsi->EnableUnitType(type, true);
    }
}

} // namespace

void SetupTrainingBuildList(BattleScriptInterface* bsi)
{
    BuildList(bsi, true);
}

void SetupTrainingBuildListNo144(BattleScriptInterface* bsi)
{
    BuildList(bsi, false);
}
