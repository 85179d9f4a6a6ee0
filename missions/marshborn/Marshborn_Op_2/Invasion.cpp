// Marshborn_Op_2: the main road. The town grid falls, the bridge pylons
// become attackable and waves of invaders come; both pylons down win the
// battle. Also the defeat.
#include "L_Random.h"
#include "State.h"

namespace {

bool AnyInvaderAlive(BattleScriptInterface* bsi)
{
    for (unsigned int unit : S.InvaderWave)
        if (bsi->UnitIsUnitAlive(unit))
            return true;
    return false;
}

} // namespace

void ResetInvasion(BattleScriptInterface*)
{
    S.Reserved235 = 24;
    for (unsigned int& slot : S.InvaderWave)
        slot = NONE_ID;
    S.MissionWon = 0;
}

void ExposeBridgePylons(BattleScriptInterface* bsi)
{
    bsi->CinematicFadeOutBeforeCinematic(2.0f);
    PlayInvasionCinematic(bsi);
    bsi->ObjectSetIsAttackable(S.BridgePylon1, true);
    bsi->ObjectSetIsAttackable(S.BridgePylon2, true);
    bsi->ObjectSetOverrideObjectIsNotSelectable(S.BridgePylon1, false);
    bsi->ObjectSetOverrideObjectIsNotSelectable(S.BridgePylon2, false);
    bsi->RegisterObjectDestroyed(S.BridgePylon1);
    bsi->RegisterObjectDestroyed(S.BridgePylon2);
    bsi->CinematicFadeInAfterCinematic(1.0f, true);
    for (unsigned int unit : S.InvaderWave)
        bsi->UnitMoveWaypoint(unit, WP_EVENT_15_PLAYER_BASE, true, false, false, false);
}

void SendInvaderWave(BattleScriptInterface* bsi)
{
    const unsigned int size = Difficulty == DIFFICULTY_EASY ? 2 : 4;
    for (unsigned int& slot : S.InvaderWave)
        slot = NONE_ID;
    // Each wave draws from a generator of its own, seeded from the clock.
    L_Random random;
    random.Seed(bsi->GetSystemTime());
    static const unsigned int types[5] = {203, 207, 202, 206, 204};
    for (unsigned int i = 0; i < size; ++i) {
        const int r = random.Range(0, 4);
        unsigned int& unit = S.InvaderWave[i];
        bsi->UnitCreate(types[r], 1, unit, WP_DUSKBORN_INVADING_FORCE_SPAWN_1, false, true);
        bsi->RegisterUnitKilled(unit);
        bsi->UnitSetLevel(unit, 5);
        bsi->UnitFillOutSquad(unit);
        bsi->UnitMoveWaypoint(unit, WP_EVENT_15_PLAYER_BASE, true, false, false, false);
    }
}

// The kill tail's last step. The wave's slots are emptied when the next
// wave is called, so that a second kill of the same wave (two of its units
// dying together) calls no second wave.
void OnInvaderKilled(BattleScriptInterface* bsi, unsigned int unit)
{
    if (!IsOneOf(unit, S.InvaderWave) || AnyInvaderAlive(bsi))
        return;
    for (unsigned int& slot : S.InvaderWave)
        slot = NONE_ID;
    bsi->RegisterCountdownGameTimer(TIMER_NEXT_WAVE, 30.0f, NONE_ID);
}

void OnPylonDestroyed(BattleScriptInterface* bsi)
{
    ++S.PylonsDestroyed;
    if (S.PylonsDestroyed < 2 || S.MissionWon || BattleEnded)
        return;
    S.MissionWon = 1;
    bsi->MissionObjectiveMarkAsComplete(108, false);
    bsi->CinematicFadeOutBeforeCinematic(2.0f);
    for (unsigned int player = 0; player <= 5; ++player)
        bsi->DeleteAllUnitsForPlayer(player);
    PlayEndingCinematic(bsi);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    BattleEnded = true;
    bsi->EndGame(true, BSE_NO_EVENT);
}

// Armed twice, and the victory road deletes every unit of the player while
// it is armed: the battle still ends once.
void OnAllUnitsDeadNoResources(BattleScriptInterface* bsi)
{
    if (BattleEnded || S.MissionWon)
        return;
    BattleEnded = true;
    bsi->WaitGameTime(3.0f);
    bsi->EndGame(false, BSE_NO_EVENT);
}
