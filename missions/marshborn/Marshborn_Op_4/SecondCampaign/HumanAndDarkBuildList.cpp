// The second campaign's build list: the player is lizard, and the human and
// dark factions' buildings and units are made available to the battle.
#include "SecondCampaignHelpers.h"

namespace {

constexpr unsigned int kHumanBuildings[] = {30, 0, 10, 13, 2, 6, 8, 1, 3, 33};
constexpr unsigned int kHumanUnits[] = {148, 149, 141, 150, 147, 145, 144, 146, 143, 142};
constexpr unsigned int kDarkBuildingsOfSecondCampaign[] = {38, 47, 28, 44, 46, 31, 45, 41, 48, 34};
constexpr unsigned int kDarkUnitsOfSecondCampaign[] = {206, 205, 208, 209, 204, 272, 207, 203, 201, 202};

} // namespace

void SetupHumanAndDarkBuildList(BattleScriptInterface* bsi)
{
    for (unsigned int type : kHumanBuildings)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : kHumanUnits)
        bsi->EnableUnitType(type, true);
    for (unsigned int type : kDarkBuildingsOfSecondCampaign)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : kDarkUnitsOfSecondCampaign)
        bsi->EnableUnitType(type, true);
}
