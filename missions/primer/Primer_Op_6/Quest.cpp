// The quest itself: into the underworld, past the guards, and the quest
// item. The guards' deaths and the item can come in either order; the
// lesson goes on once both are done.
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

namespace {

// Both halves of the quest done: the item's objective is complete and the
// lore journal is taught.
void QuestDone(BattleScriptInterface* bsi)
{
    bsi->AddLoreEntry(LORE_ENTRY_QUEST, true);
    bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_QUEST_ITEM, true);
    bsi->MissionObjectiveEnable(OBJECTIVE_RETURN, 0xFFFFFFFFu, 0xFFFFFFFFu, true, false);
    for (unsigned int line = 7180; line <= 7205; line += 5)
        Say(bsi, line);
    BeginStep(bsi, TIMER_LORE_REMINDER);
    bsi->SetShouldPauseOnPanelInit(false);
    bsi->RegisterLoreJournalOpen();
}

} // namespace

void HeroAtUnderworldEntry(BattleScriptInterface* bsi)
{
    if (g_AtUnderworldEntry)
        return;
    g_AtUnderworldEntry = true;
    bsi->UnitMoveWaypoint(g_Hero, WP_UNDERWORLD_ENTRY, false, true, false, true);
    bsi->GameCameraScrollToUnit(g_Hero, 0.0f);
    bsi->SetRoadblockPassability(1, true);
    Say(bsi, 7125);
    bsi->AddMinimapMarker(WP_UNDERWORLD_MINOTAURS[0], 0, true);
    BeginStep(bsi, TIMER_GUARD_REMINDER);
    bsi->RegisterUnitNearPlayerUnit(g_Guards[2], 0, 10.0f);
}

// The third guard meets the player: the hints panel is taught, and the
// guards must fall.
void GuardMet(BattleScriptInterface* bsi)
{
    if (g_GuardMet)
        return;
    g_GuardMet = true;
    bsi->SetShouldPauseOnPanelInit(true);
    bsi->AddHint(HINT_HINTS_PANEL);
    Say(bsi, 7135);
    Say(bsi, 7140);
    Say(bsi, 7145);
    Say(bsi, 7150);
    bsi->FlashHintsPanelButton(5);
    Say(bsi, 7155);
    bsi->FlashHintsPanelButton(5);
    bsi->RegisterAllUnitsDead(1);
}

void GuardsDead(BattleScriptInterface* bsi)
{
    bsi->MissionObjectiveMarkAsComplete(OBJECTIVE_GUARDS, true);
    bsi->MissionObjectiveEnable(OBJECTIVE_AFTER_GUARDS, 0xFFFFFFFFu, 0xFFFFFFFFu, true, false);
    Say(bsi, 7160);
    Say(bsi, 7165);
    Say(bsi, 7170);
    Say(bsi, 7175);
    if (g_ItemGained)
        QuestDone(bsi);
    else
        g_GuardsDead = true;
}

void QuestItemGained(BattleScriptInterface* bsi)
{
    if (g_GuardsDead)
        QuestDone(bsi);
    else
        g_ItemGained = true;
}
