// The first campaign's build list: the player is human, and the lizard and
// dark factions' buildings and units are made available to the battle.
#include "CampaignHelpers.h"
#include "FirstCampaignHelpers.h"

void SetupLizardAndDarkBuildList(BattleScriptInterface* bsi)
{
    SetFactionBuildList(bsi, true, true);
}
