// The second campaign's build list: the player is lizard, and the human and
// dark factions' buildings and units are made available to the battle.
#include "CampaignHelpers.h"
#include "SecondCampaignHelpers.h"

void SetupHumanAndDarkBuildList(BattleScriptInterface* bsi)
{
    for (unsigned int type : HUMAN_BUILDING_TYPES)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : HUMAN_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
    for (unsigned int type : DARK_BUILDING_TYPES)
        bsi->EnableBuildingType(type, true);
    for (unsigned int type : DARK_UNIT_TYPES)
        bsi->EnableUnitType(type, true);
}
