// Primer_Op_6's Event, and the reminders of its taught steps.
#include "Primer_Op_6.h"
#include "TrainingFrame.h"

namespace {

// Makes a one-line prompt with its line and delay fixed at compile time, so each row of kSteps can
// hold it as a plain StepPrompt.
template <unsigned int Line, unsigned int DelayMs = 0>
void PromptLine(BattleScriptInterface* bsi)
{
    Say(bsi, Line, DelayMs);
}

void PromptQuestSummary(BattleScriptInterface* bsi)
{
    // The quest button flashes both before and after the line is said.
    bsi->FlashQuestPanelButton(5);
    Say(bsi, 7080);
    bsi->FlashQuestPanelButton(5);
}

void PromptDialogueHistory(BattleScriptInterface* bsi)
{
    bsi->FlashDialoguePanelButton(5);
    Say(bsi, 7100);
    bsi->FlashDialoguePanelButton(5);
}

void PromptLoreJournal(BattleScriptInterface* bsi)
{
    bsi->FlashLorePanelButton(5);
    Say(bsi, 7210);
    bsi->FlashLorePanelButton(5);
}

// One row per taught step: its reminder timer, period, done flag and prompt.
struct StepRow {
    unsigned int timer;
    float period;
    // Points at the lesson flag that the step's handler sets; BeginStep clears it and StepReminder
    // reads it on each report.
    bool* done;
    StepPrompt prompt;
};

// There are ten rows, one for each reminder timer of the Timer enum; only the start timer has
// none.
const StepRow kSteps[] = {
    {TIMER_CHARACTER_SEEN_REMINDER, 10.0f, &g_CharacterSeen, PromptLine<7025, 800>},
    {TIMER_TALK_REMINDER, 14.0f, &g_Talked, PromptLine<7035>},
    {TIMER_TAG_4_REMINDER, 10.0f, &g_Tag4Heard, PromptLine<7045>},
    {TIMER_QUEST_REMINDER, 10.0f, &g_QuestHandedOut, PromptLine<7070>},
    {TIMER_QUEST_SUMMARY_REMINDER, 14.0f, &g_QuestSummaryOpened, PromptQuestSummary},
    {TIMER_DIALOGUE_HISTORY_REMINDER, 10.0f, &g_DialogueHistoryOpened, PromptDialogueHistory},
    {TIMER_UNDERWORLD_REMINDER, 20.0f, &g_AtUnderworldEntry, PromptLine<7120>},
    {TIMER_GUARD_REMINDER, 20.0f, &g_GuardMet, PromptLine<7130>},
    {TIMER_LORE_REMINDER, 10.0f, &g_LoreJournalOpened, PromptLoreJournal},
    {TIMER_REWARD_TALK_REMINDER, 10.0f, &g_RewardTalkStarted, PromptLine<7235>},
};

// The row of a reminder timer, found by search: a report's timer number is
// never used to index.
const StepRow* FindStep(unsigned int timer)
{
    // A linear search over the ten rows; a timer that is not in the table gives null, and both
    // callers then do nothing.
    for (const StepRow& row : kSteps)
        if (row.timer == timer)
            return &row;
    return nullptr;
}

void OnTimer(BattleScriptInterface* bsi, unsigned int timer)
{
    // Timer numbers outside the enum match no case and are dropped.
    switch (static_cast<Timer>(timer)) {
    case TIMER_MISSION_START: Opening(bsi); break;
    case TIMER_CHARACTER_SEEN_REMINDER:
    case TIMER_TALK_REMINDER:
    case TIMER_TAG_4_REMINDER:
    case TIMER_QUEST_REMINDER:
    case TIMER_QUEST_SUMMARY_REMINDER:
    case TIMER_DIALOGUE_HISTORY_REMINDER:
    case TIMER_UNDERWORLD_REMINDER:
    case TIMER_GUARD_REMINDER:
    case TIMER_LORE_REMINDER:
    case TIMER_REWARD_TALK_REMINDER: OnReminder(bsi, timer); break;
    }
}

void OnTalk(BattleScriptInterface* bsi)
{
    // Talks are routed by progress: the first talk opens the quest, then the repeated line plays
    // until HeroBackWithTheCharacter builds the reward stream, and after that the reward
    // conversation starts.
    if (!g_Talked)
        FirstConversation(bsi);
    else if (!g_RewardStreamBuilt)
        TalkBeforeTheReward(bsi);
    else
        RewardConversation(bsi);
}

void OnDialogueTag(BattleScriptInterface* bsi, unsigned int tag)
{
    // Tag 4 arrives twice from the first stream; any other unlisted tag falls to the default and
    // is ignored.
    switch (tag) {
    case TAG_QUEST_EXPLAINED:
        QuestExplained(bsi);
        break;
    case TAG_QUEST_ITEM_NAMED:
        QuestItemNamed(bsi);
        break;
    case TAG_OBJECTIVES:
        ObjectivesGiven(bsi);
        break;
    case TAG_QUEST_GIVEN:
        QuestGiven(bsi);
        break;
    case TAG_REWARD:
        RewardGiven(bsi);
        break;
    default:
        break;
    }
}

} // namespace

void BeginStep(BattleScriptInterface* bsi, unsigned int reminderTimer)
{
    const StepRow* row = FindStep(reminderTimer);
    if (!row)
        return;
    *row->done = false;
    OnReminder(bsi, reminderTimer);
}

void OnReminder(BattleScriptInterface* bsi, unsigned int reminderTimer)
{
    const StepRow* row = FindStep(reminderTimer);
    if (row)
        StepReminder(bsi, *row->done, row->timer, row->period, row->prompt);
}

// This is the host's single entry point; a1 is the timer number for expired countdowns and the tag
// for dialogue lines.
extern "C" void Event(BattleScriptInterface* bsi, BSEvent code, unsigned int a1, unsigned int a2, unsigned int a3)
{
    // The battle ends once: nothing reported after the end is handled.
    if (TrainingBattleEnded())
        return;
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        OnTimer(bsi, a1);
        break;
    case BSE_UNIT_IN_VIEW_OF_CAMERA:
        CharacterSeen(bsi);
        break;
    case BSE_DIALOGUE_WITH_NPC:
        OnTalk(bsi);
        break;
    case BSE_DIALOGUE_LINE:
        OnDialogueTag(bsi, a1);
        break;
    case BSE_QUEST_SUMMARY_OPEN:
        QuestSummaryOpened(bsi);
        break;
    case BSE_DIALOGUE_HISTORY_OPEN:
        DialogueHistoryOpened(bsi);
        break;
    case BSE_UNIT_NEAR_WAYPOINT:
        // Only the hero reaching the underworld entry counts; other units or waypoints are
        // ignored.
        if (a1 == g_Hero && a2 == WP_UNDERWORLD_ENTRY)
            HeroAtUnderworldEntry(bsi);
        break;
    case BSE_UNIT_NEAR_PLAYER_UNIT:
        GuardMet(bsi);
        break;
    // GuardMet arms this for player 1, so it reports the guards' deaths; GuardsDead and
    // QuestItemGained may come in either order.
    case BSE_ALL_UNITS_DEAD:
        GuardsDead(bsi);
        break;
    case BSE_PLAYER_GAINED_PICKUP_ITEM:
        QuestItemGained(bsi);
        break;
    case BSE_LORE_JOURNAL_OPEN:
        LoreJournalOpened(bsi);
        break;
    // Only LoreJournalOpened arms this, with the hero within 10 of the character.
    case BSE_UNIT_NEAR_UNIT:
        HeroBackWithTheCharacter(bsi);
        break;
    default:
        break;
    }
}
