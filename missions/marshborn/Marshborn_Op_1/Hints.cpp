// Marshborn_Op_1: the teaching hints, given once each unless the player has
// already done what they teach, and the lore entries of the side areas.
#include "State.h"

void ArmTeachingTriggers(BattleScriptInterface* bsi)
{
    bsi->RegisterAnyPlayerUnitGivenCombatOrder(0);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_COMBAT, 60.0f, NONE_ID);
    bsi->RegisterCountdownGameTimer(TIMER_HINT_108, 10.0f, NONE_ID);
    bsi->RegisterSecondaryResourceBelowAmount(0, 100.0f);
    bsi->RegisterZerthsBelowAmount(0, 25.0f);
    bsi->RegisterZerthsCollected(0, 1.0f);
    bsi->RegisterZerthStormStarted();

    // The champion's spell, by its type; none for another type.
    unsigned int spell = 0;
    // Champion types 231 to 234, the same range CreateChampion accepts, each map to one spell. Its
    // usage points going above 50% are then registered.
    switch (bsi->PlayerGetSelectedChampionType(0)) {
    case 232:
        spell = 17;
        break;
    case 231:
        spell = 261;
        break;
    case 234:
        spell = 252;
        break;
    case 233:
        spell = 257;
        break;
    default:
        break;
    }
    if (spell != 0)
        bsi->RegisterUnitSpellUsagePointsAbovePercentage(State.ChampionID, spell, 50);

    bsi->RegisterSecondaryResourceCollected(0, 1.0f);
}

namespace {

// A lesson given once, unless its flag says it was learnt.
void GiveOnce(BattleScriptInterface* bsi, unsigned char& done, unsigned int hint)
{
    // The flag is set before the hint is shown, so each lesson appears at most once. LookupObjects
    // presets these flags when the earlier mission has been completed.
    if (done)
        return;
    done = 1;
    bsi->AddHint(hint);
}

} // namespace

// Returns true when the timer is one of the hint or lore timers below, and false for any other
// timer.
bool OnHintTimer(BattleScriptInterface* bsi, Timer timer, unsigned int cookie)
{
    MissionState& s = State;
    switch (timer) {
    case TIMER_HINT_SELECT:
        GiveOnce(bsi, s.SelectHintDone, 14);
        // The select hint leads on to the move hint 10 seconds later.
        bsi->RegisterCountdownGameTimer(TIMER_HINT_MOVE, 10.0f, NONE_ID);
        return true;
    case TIMER_HINT_MOVE:
        GiveOnce(bsi, s.MoveHintDone, 15);
        return true;
    case TIMER_HINT_PICKUP:
        GiveOnce(bsi, s.PickupHintDone, 18);
        return true;
    case TIMER_HINT_TRAIN:
        GiveOnce(bsi, s.TrainHintDone, 114);
        return true;
    case TIMER_HINT_COMBAT:
        // This flag is read here but not set, unlike the GiveOnce lessons; ArmTeachingTriggers
        // registers this timer once.
        if (!s.CombatHintDone)
            bsi->AddHint(16);
        return true;
    case TIMER_HINT_108:
        if (!s.HintsAlreadyTaught)
            bsi->AddHint(108);
        return true;
    case TIMER_HINT_SECONDARY_LOW:
        if (!s.HintsAlreadyTaught)
            bsi->AddHint(124);
        return true;
    case TIMER_HINT_UNDERWORLD:
        // This check asks the game, not the mission state.
        if (!bsi->HasLocalPlayerBeenIntoUnderworld())
            bsi->AddHint(111);
        return true;
    case TIMER_HINT_BASKETS:
        // Only the countdown carrying the current BasketHintCookie gives the hint, and never once
        // the feud ambush has been found.
        if (cookie == BasketHintCookie && !FeudAmbushFound)
            bsi->AddHint(58);
        return true;
    case TIMER_LORE_FEUD:
        bsi->AddLoreEntry(49, true);
        bsi->AddHint(64);
        return true;
    case TIMER_LORE_BRIDGE:
        bsi->AddHint(61);
        bsi->AddLoreEntry(50, true);
        return true;
    case TIMER_LORE_CAPTIVES:
        bsi->AddLoreEntry(52, true);
        bsi->AddHint(63);
        // The captives lore leads on to hint 115 two seconds later.
        bsi->RegisterCountdownGameTimer(TIMER_HINT_115, 2.0f, NONE_ID);
        return true;
    case TIMER_HINT_115:
        bsi->AddHint(115);
        return true;
    case TIMER_LORE_SHAMANS:
        bsi->AddLoreEntry(51, true);
        bsi->AddHint(69);
        return true;
    default:
        return false;
    }
}
