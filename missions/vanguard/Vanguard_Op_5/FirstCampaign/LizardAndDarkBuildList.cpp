// The first campaign's build list: the player is human, and the lizard and
// dark factions' buildings and units are made available to the battle.
#include "FirstCampaignHelpers.h"

namespace {

constexpr unsigned int kLizardBuildings[] = {17, 32, 43, 16, 42, 40, 11, 49, 39, 7};
constexpr unsigned int kLizardUnits[] = {228, 227, 221, 220, 226, 230, 229, 222, 224, 225};
constexpr unsigned int kDarkBuildings[] = {38, 47, 28, 44, 46, 31, 45, 41, 48, 34};
constexpr unsigned int kDarkUnits[] = {206, 205, 208, 209, 204, 272, 207, 203, 201, 202};

} // namespace

void SetupLizardAndDarkBuildList(BattleScriptInterface* bsi)
{
    for (unsigned int type : kLizardBuildings)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : kLizardUnits)
        bsi->EnableUnitType(type, true);
    for (unsigned int type : kDarkBuildings)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : kDarkUnits)
        bsi->EnableUnitType(type, true);
}
