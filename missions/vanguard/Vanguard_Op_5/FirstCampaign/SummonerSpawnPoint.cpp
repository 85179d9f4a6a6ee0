// Where a summoner's minion appears: a random spot within 5 of the summoner
// on each of x and y, drawn from the including mission's generator.
#include "FirstCampaignHelpers.h"

void GetSummonerMinionSpawnPoint(BattleScriptInterface* bsi, L_Vector& position)
{
    L_TERRAIN_LAYER layer = L_TERRAIN_LAYER_ABOVE_GROUND; // not passed on
    L_Vector summoner;
    bsi->UnitGetPosition(SummonerMinionSpawnUnit(), layer, summoner);
    L_Random& random = SummonerMinionSpawnRandom();
    position.x = random.Range(summoner.x - 5.0f, summoner.x + 5.0f);
    position.y = random.Range(summoner.y - 5.0f, summoner.y + 5.0f);
}
