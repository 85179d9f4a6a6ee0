// Vanguard_Op_2: the surface and the end. A vale whose town grid starts a
// chain of building hints, a tablet read again and again, a statue that
// changes its sound, three forge pieces that unlock a building, a potion
// analyzer that hands out a random reward, two stone columns that wake at
// the exit, and victory or defeat.
#include "L_ColorConstants.h"
#include "State.h"

namespace {

// Runs the surface and the end of the mission: each exported handler answers one game event, and
// ValeTimer routes every countdown of this part to the helper that owns it. Several chains are
// self-timed: GridHints and TrapHint each hand the next timer to NextTimer, so one trigger plays a
// whole run of hints two or five seconds apart. The analyzer is split across AnalyzerSpell and
// HandOverReward, which share analyzerUses and analyzerReward, and the spell is only armed again
// once a draw has been handed over. Victory and Defeat share g_BattleEnded, so whichever fires
// first ends the game.
constexpr unsigned int ITEM_FORGE_PIECE = 121;
constexpr unsigned int ITEM_ANALYZER_REFUSED = 86;
constexpr unsigned int SPELL_ANALYZER = 369;
// Reaching this many successful draws completes bonus objective 149, and it is also the point at
// which HandOverReward stops re-arming the analyzer.
constexpr unsigned int ANALYZER_USES_FOR_BONUS = 4;

// Only the player's building count decides whether the chain runs at all. Each later step sets the
// next timer two seconds out, giving hints 28, 27 (with the grid flash), 26, 29 and 25 in that
// order.
void GridHints(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    switch (timer) {
    case TIMER_GRID_BUILDINGS: {
        unsigned int count = 0;
        bsi->BuildingGetNumBuildingsOwnedByPlayer(0, count);
        // With 8 or fewer buildings the hints start; with 9 or more nothing is scheduled and the
        // chain ends here.
        if (count <= 8)
            next.Set(TIMER_GRID_HINT_28, 2.0f);
        break;
    }
    case TIMER_GRID_HINT_28:
        bsi->AddHint(28);
        next.Set(TIMER_GRID_FLASH, 2.0f);
        break;
    case TIMER_GRID_FLASH:
        for (const char* node : {"J_Grid_Location_01", "J_Grid_Location_02", "J_Grid_Location_03",
                                 "J_Grid_Location_04"})
            bsi->TownGridNodeFlash(townGrid, Name(node), 0.5f, L_COLOR_WHITE, 4, 1);
        bsi->AddHint(27);
        next.Set(TIMER_GRID_HINT_26, 2.0f);
        break;
    case TIMER_GRID_HINT_26:
        bsi->AddHint(26);
        next.Set(TIMER_GRID_HINT_29, 2.0f);
        break;
    case TIMER_GRID_HINT_29:
        bsi->AddHint(29);
        next.Set(TIMER_GRID_HINT_25, 2.0f);
        break;
    case TIMER_GRID_HINT_25:
        bsi->AddHint(25);
        break;
    default:
        break;
    }
}

// Works out the hint number as an offset from TIMER_TRAP_HINT_36, which relies on the four trap
// timers being consecutive. For example, TIMER_TRAP_HINT_38 gives hint 38 and schedules timer+1
// five seconds later. The chain stops after hint 39.
void TrapHint(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    bsi->AddHint(36 + (timer - TIMER_TRAP_HINT_36));
    if (timer != TIMER_TRAP_HINT_39)
        next.Set(timer + 1, 5.0f);
}

void HandOverReward(BattleScriptInterface* bsi)
{
    bsi->PlayerGiveMissionItem(0, analyzerReward, true);
    bsi->ObjectPlayAnimation(potionAnalyzer, 30, NONE_ID, false);
    bsi->SoundPlaySoundAtWaypoint(519, WP_POTION_SPAWN, -1.0f, 0.0f, -1.0f, false);
    // The analyzer takes the next cast only now, so that one draw at a time
    // waits for its hand-over; after the fourth use it stays disarmed.
    if (analyzerUses < ANALYZER_USES_FOR_BONUS)
        bsi->RegisterSpellActivatedOnObject(potionAnalyzer, SPELL_ANALYZER);
}

// Turns a bonus objective on and completes it in one step; Victory uses it for 147 and 148, and
// AnalyzerSpell does the same inline for 149.
void Bonus(BattleScriptInterface* bsi, unsigned int objective)
{
    bsi->MissionObjectiveEnable(objective, bsi->GetPlayer(0), NONE_ID, false, false);
    bsi->MissionObjectiveMarkAsComplete(objective, false);
}

void Victory(BattleScriptInterface* bsi)
{
    // Guards against a second ending, because TIMER_VICTORY and TIMER_DEFEAT both arrive as plain
    // timers.
    if (g_BattleEnded)
        return;
    LaunchEnding(bsi);
    if (bsi->UnitIsUnitAlive(ironGolem) && golemAwakened)
        Bonus(bsi, 147);
    // The guard bonus needs at least 10 guards slain, plus either the grave keeper or 20 guards.
    // For example, 15 guards without the grave keeper earns nothing, while 20 guards earns it
    // alone.
    if (guardsSlain >= 10 && (graveKeeperSlain || guardsSlain >= 20))
        Bonus(bsi, 148);
    bsi->CinematicFadeInAfterCinematicWithoutWait(0.0f, true);
    // Set before EndGame so that any event EndGame raises finds the battle already over.
    g_BattleEnded = true;
    bsi->EndGame(true, static_cast<BSEvent>(0));
}

void Defeat(BattleScriptInterface* bsi)
{
    if (g_BattleEnded)
        return;
    g_BattleEnded = true;
    bsi->EndGame(false, static_cast<BSEvent>(0));
}

} // namespace

// Maps a random draw to a mission item. Any index outside 0 to 4 falls back to the first entry,
// and item 34 sits in two slots, so two draw values give it.
unsigned int AnalyzerItem(int draw)
{
    static const unsigned int items[] = {129, 41, 34, 34, 1};
    return draw >= 0 && draw < 5 ? items[draw] : items[0];
}

// Returns true when the timer belongs to this part and false otherwise, so the caller can offer
// the timer to other handlers.
bool ValeTimer(BattleScriptInterface* bsi, unsigned int timer, NextTimer& next)
{
    switch (timer) {
    case TIMER_GRID_BUILDINGS:
    case TIMER_GRID_HINT_28:
    case TIMER_GRID_FLASH:
    case TIMER_GRID_HINT_26:
    case TIMER_GRID_HINT_29:
    case TIMER_GRID_HINT_25:
        GridHints(bsi, timer, next);
        return true;
    case TIMER_VALE_GRID_HINT:
        // Hint 21 only nudges a player who has not yet taken the town grid; after that the grid is
        // left to TownGridTaken.
        if (!bsi->TownGridIsControlledByPlayer(townGrid, 0))
            bsi->AddHint(21);
        bsi->RegisterPlayerReachedMaxPopulationCapacity(0);
        return true;
    case TIMER_TRAP_HINT_36:
    case TIMER_TRAP_HINT_37:
    case TIMER_TRAP_HINT_38:
    case TIMER_TRAP_HINT_39:
        TrapHint(bsi, timer, next);
        return true;
    case TIMER_FORGE_OBJECTIVE:
        bsi->MissionObjectiveEnable(51, NONE_ID, NONE_ID, true, false);
        bsi->MissionObjectiveSelect(51);
        return true;
    case TIMER_FORGE_DONE:
        bsi->AddHint(31);
        bsi->RegisterUnitProduced(3, 1, 0, 150);
        return true;
    case TIMER_ANALYZER_REWARD:
        HandOverReward(bsi);
        return true;
    case TIMER_COLUMN_CINEMATIC:
        LaunchStoneColumn(bsi);
        return true;
    case TIMER_COLUMNS_FALLEN:
        bsi->MissionObjectiveMarkAsComplete(13, true);
        // Victory is deferred by one second as its own timer, so it goes through the same
        // single-ending guard as defeat.
        bsi->RegisterCountdownGameTimer(TIMER_VICTORY, 1.0f, NONE_ID);
        bsi->SoundPlaySoundAtWaypoint(1120, WP_ENDING_DEST, 1.0f, 0.0f, -1.0f, false);
        bsi->MusicUnlockTheme();
        return true;
    case TIMER_VICTORY:
        Victory(bsi);
        return true;
    case TIMER_DEFEAT:
        Defeat(bsi);
        return true;
    default:
        return false;
    }
}

// Opens the vale: it reveals the glade, schedules the grid nudge for ten seconds later, and
// watches both for the grid being taken and for the player nearing the build site.
void ValeTrigger(BattleScriptInterface* bsi)
{
    LaunchVale(bsi);
    bsi->ShowMinimap(L_TERRAIN_LAYER_ABOVE_GROUND);
    bsi->ClearShroud(L_TERRAIN_LAYER_ABOVE_GROUND);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_GLADE_REVEAL, 55);
    bsi->RegisterCountdownGameTimer(TIMER_VALE_GRID_HINT, 10.0f, NONE_ID);
    bsi->RegisterTownGridControlledByPlayer(0, townGrid);
    bsi->RegisterPlayerNearWaypoint(0, WP_BUILD, 30);
}

void TownGridTaken(BattleScriptInterface* bsi, unsigned int grid, NextTimer& next)
{
    // Other grids can raise the same event; only the vale's own grid starts the 20-second building
    // check.
    if (Is(grid, townGrid))
        next.Set(TIMER_GRID_BUILDINGS, 20.0f);
}

void TabletRead(BattleScriptInterface* bsi)
{
    StreamBuilder stream(bsi, true);
    unsigned int speaker = NONE_ID;
    // The speaker starts as NONE_ID and is replaced by the first unit of player 0 found within 100
    // of the info waypoint.
    bsi->UnitGetFirstUnitNearWaypoint(WP_VALE_INFO, 0, 100.0f, speaker, false, NONE_ID);
    stream.Speaker(speaker).Actor(152).LastSlot(871).Line(10100).EndTag(109).Add();
    stream.Start();
}

void TabletDone(BattleScriptInterface* bsi)
{
    // Resetting the context state and registering the action again lets the tablet be read any
    // number of times.
    bsi->ObjectResetContextActionState(tablet, false);
    bsi->RegisterObjectContextAction(tablet, 46);
}

void ChimeStatueApproached(BattleScriptInterface* bsi)
{
    bsi->ObjectPlayAnimation(chimeStatue, 0, NONE_ID, false);
    // The handle stored last time is faded out before new sounds start, and the new handle is
    // saved so the next approach can stop it in turn.
    bsi->SoundStopSound(chimeSound, 0.5f);
    bsi->SoundPlaySoundAtWaypoint(551, WP_BLOOD_QUEEN_TRIGGER, 1.0f, 0.0f, -1.0f, false);
    bsi->SoundPlaySoundAtWaypoint(2471, WP_BLOOD_QUEEN_TRIGGER, -1.0f, 0.0f, -1.0f, false);
    chimeSound = bsi->SoundPlaySoundAtWaypoint(552, WP_BLOOD_QUEEN_TRIGGER, -1.0f, 0.0f, -1.0f, false);
}

void ForgePieceUsed(BattleScriptInterface* bsi, unsigned int piece, NextTimer& next)
{
    // Only the first piece used gives hint 32 and schedules objective 51 two seconds later.
    if (!forgeHintGiven) {
        bsi->AddHint(32);
        forgeHintGiven = true;
        bsi->RegisterCountdownGameTimer(TIMER_FORGE_OBJECTIVE, 2.0f, NONE_ID);
    }
    forgePiecesUsed += 1;
    bsi->ObjectPlayAnimation(piece, 1, NONE_ID, false);
    // A used piece can no longer be targeted, so it cannot be counted twice.
    bsi->ObjectSetContextTargetable(piece, false);
    // With FORGE_PIECE_COUNT at 3, uses 1 and 2 each give one forge-piece item and use 3 removes
    // both. Any use past the count only plays the animation.
    if (forgePiecesUsed < FORGE_PIECE_COUNT) {
        bsi->PlayerGiveMissionItem(0, ITEM_FORGE_PIECE, true);
    } else if (forgePiecesUsed == FORGE_PIECE_COUNT) {
        bsi->PlayerRemoveMissionItem(0, ITEM_FORGE_PIECE);
        bsi->PlayerRemoveMissionItem(0, ITEM_FORGE_PIECE);
        forgeDone = true;
        bsi->EnableBuildingType(13, true);
        bsi->AddLoreEntry(59, true);
        bsi->MissionObjectiveMarkAsComplete(51, true);
        next.Set(TIMER_FORGE_DONE, 3.0f);
    }
}

void AnalyzerSpell(BattleScriptInterface* bsi, NextTimer& next)
{
    // The draw goes through AnalyzerItem, so an out-of-range result still yields a valid item.
    const unsigned int item = AnalyzerItem(g_Random.Range(0, 4));
    // A draw the player can take counts as a use and is handed over three seconds later. A refused
    // draw gives the refusal item and re-arms the spell at once, without counting a use.
    if (bsi->PlayerCanReceiveMissionItem(0, item)) {
        analyzerUses += 1;
        analyzerReward = item;
        if (analyzerUses == ANALYZER_USES_FOR_BONUS) {
            bsi->MissionObjectiveEnable(149, bsi->GetPlayer(0), NONE_ID, false, false);
            bsi->MissionObjectiveMarkAsComplete(149, false);
        }
        bsi->ObjectPlayAnimation(potionAnalyzer, 0, NONE_ID, false);
        next.Set(TIMER_ANALYZER_REWARD, 3.0f);
    } else {
        bsi->PlayerGiveMissionItem(0, ITEM_ANALYZER_REFUSED, true);
        bsi->RegisterSpellActivatedOnObject(potionAnalyzer, SPELL_ANALYZER);
        bsi->AddGameMessageText(1195, NONE_ID);
    }
}

void ColumnTrigger(BattleScriptInterface* bsi)
{
    // The column is made non-interactable while its wake animation plays; ColumnAnimationDone
    // makes it interactable again and turns it hostile.
    bsi->UnitSetNonInteractable(column1, false);
    bsi->UnitPlayAnimation(column1, 84, NONE_ID, false);
    bsi->UnitSetNonInteractable(column1, true);
    bsi->RegisterAnimationComplete(column1, NONE_ID);
    // Outside easy, wounding the first column below 90 percent is what wakes the second one
    // through FirstColumnWounded.
    if (difficulty != DIFFICULTY_EASY)
        bsi->RegisterUnitHealthBelowPercentage(column1, 90.0f);
}

void ColumnAnimationDone(BattleScriptInterface* bsi, unsigned int column)
{
    bsi->UnitChangePlayer(column, 7);
    bsi->UnitSetNonInteractable(column, false);
    bsi->UnitAttackPlayerUnit(column, 0, false);
    // Each column closes its own roadblock: 8 for the first column and 7 for the second.
    bsi->SetRoadblockPassability(Is(column, column1) ? 8 : 7, false);
}

void FirstColumnWounded(BattleScriptInterface* bsi)
{
    bsi->UnitSetNonInteractable(column2, false);
    bsi->UnitPlayAnimationOnce(column2, 84, NONE_ID);
    bsi->UnitSetNonInteractable(column2, true);
    bsi->RegisterAnimationComplete(column2, NONE_ID);
    // The second column's death is watched from Setup on unless on easy;
    // a second registration would report it twice and end the battle twice.
    if (difficulty == DIFFICULTY_EASY)
        bsi->RegisterUnitKilled(column2);
    bsi->RevealFogOfWarToPlayerAtWaypoint(0, WP_CARYATID_COLUMN_DESTINATION, 15);
}

void ColumnSlain(BattleScriptInterface* bsi, NextTimer& next)
{
    // On easy the first reported column death ends the fight. Otherwise the end waits until both
    // columns are dead, and whichever death comes last schedules TIMER_COLUMNS_FALLEN.
    if (difficulty == DIFFICULTY_EASY || (!bsi->UnitIsUnitAlive(column1) && !bsi->UnitIsUnitAlive(column2)))
        next.Set(TIMER_COLUMNS_FALLEN, 4.0f);
}

void TrapActivated(BattleScriptInterface* bsi, NextTimer& next)
{
    // Starts the trap chain: hint 35 now, then hints 36 to 39 five seconds apart through TrapHint.
    bsi->AddHint(35);
    next.Set(TIMER_TRAP_HINT_36, 5.0f);
}
