// The interface panels the mission teaches: the quest summary, the
// dialogue history and the lore journal.
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

void QuestSummaryOpened(BattleScriptInterface* bsi)
{
    if (g_QuestSummaryOpened)
        return;
    g_QuestSummaryOpened = true;
    Say(bsi, 7085);
    Say(bsi, 7090);
    Say(bsi, 7095, 800);
    BeginStep(bsi, TIMER_DIALOGUE_HISTORY_REMINDER);
    bsi->RegisterDialogueHistoryOpen();
}

// The history read, the way to the underworld opens.
void DialogueHistoryOpened(BattleScriptInterface* bsi)
{
    if (g_DialogueHistoryOpened)
        return;
    g_DialogueHistoryOpened = true;
    Say(bsi, 7105);
    Say(bsi, 7110);
    bsi->SetRoadblockPassability(0, true);
    Say(bsi, 7115, 800);
    BeginStep(bsi, TIMER_UNDERWORLD_REMINDER);
    bsi->RegisterUnitNearWaypoint(g_Hero, WP_UNDERWORLD_ENTRY, 20);
}

// The journal read, the player is sent back to the character.
void LoreJournalOpened(BattleScriptInterface* bsi)
{
    if (g_LoreJournalOpened)
        return;
    g_LoreJournalOpened = true;
    Say(bsi, 7215);
    Say(bsi, 7217);
    Say(bsi, 7220);
    bsi->RemoveMinimapMarker(WP_UNDERWORLD_MINOTAURS[0], 0);
    bsi->AddMinimapMarker(WP_VIM, 0, true);
    Say(bsi, 7225);
    bsi->RegisterUnitNearUnit(g_Hero, g_Character, 10.0f);
}
