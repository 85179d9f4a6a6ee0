// Vanguard_Op_5: the summoner and its waves of ten minions.
#include "FirstCampaignHelpers.h"
#include "State.h"

namespace {

// Whether a wave's creations are all in: no slot is still waiting for its
// timer.
bool WaveComplete()
{
    for (unsigned int minion : g_Op5State.Minions)
        if (minion == NONE_ID)
            return false;
    return true;
}

} // namespace

bool IsSummonerMinion(unsigned int unit)
{
    for (unsigned int minion : g_Op5State.Minions)
        if (Names(unit, minion))
            return true;
    return false;
}

void StartSummonerWave(BattleScriptInterface* bsi)
{
    Op5State& s = g_Op5State;
    bsi->UnitPlayAnimationOnce(s.Summoner, 12, NONE_ID);
    for (unsigned int& minion : s.Minions)
        minion = NONE_ID;
    s.LiveMinions = 0;
    float delay = 0.0f;
    for (unsigned int slot = 0; slot < MINION_COUNT; ++slot) {
        delay += 0.3f;
        bsi->RegisterCountdownGameTimer(TIMER_MINION, delay, slot);
    }
}

void SummonerFirstContact(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveEnable(56, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->AddLoreEntry(64, true);
    StartSummonerWave(bsi);
}

void CreateMinion(BattleScriptInterface* bsi, unsigned int slot)
{
    Op5State& s = g_Op5State;
    if (slot >= MINION_COUNT)
        return; // not a slot
    // A dead summoner calls no more minions: its death killed the others.
    if (!bsi->UnitIsUnitAlive(s.Summoner))
        return;
    L_Vector position(0.0f, 0.0f, 0.0f);
    GetSummonerMinionSpawnPoint(bsi, position);
    unsigned int& minion = s.Minions[slot];
    bsi->UnitCreateAtLocationWithStateAnimState(256, PLAYER_BRAIN, minion, L_TERRAIN_LAYER_BELOW_GROUND, position, 84,
                                                false, true);
    OverrideByDifficulty(bsi, minion, 458, 459, 460);
    bsi->UnitSetGoldValue(minion, 0.0f);
    s.LiveMinions += 1;
    bsi->RegisterUnitKilled(minion);
}

bool SummonerOnUnitKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    Op5State& s = g_Op5State;
    if (Names(unit, s.Summoner)) {
        for (unsigned int minion : s.Minions)
            bsi->UnitKill(minion);
        return true;
    }
    if (!IsSummonerMinion(unit))
        return false;
    s.MinionsKilled += 1;
    if (bsi->UnitIsUnitAlive(s.Summoner)) {
        if (s.LiveMinions > 0)
            s.LiveMinions -= 1;
        // The next wave only once this one is whole and all of it is dead:
        // starting it earlier would let the old wave's late minions take the
        // new wave's slots.
        if (s.LiveMinions == 0 && WaveComplete()) {
            bsi->UnitPlayAnimationOnce(s.Summoner, 12, NONE_ID);
            StartSummonerWave(bsi);
        }
    }
    return true;
}
