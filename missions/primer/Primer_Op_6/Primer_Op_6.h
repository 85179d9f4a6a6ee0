// Primer_Op_6: the last training mission. The player talks to a character
// (actor 52, through dialogue streams), takes on a quest, opens the quest
// summary, the dialogue history, the hints and the lore journal, clears a
// guarded underworld passage for the quest item and brings it back; the
// character's reward ends the mission. Each step has a done flag and a
// reminder timer that repeats its prompt until the flag is set.
#pragma once

#include "BattleScriptInterface.h"

// Waypoints, looked up by name on Setup and again on Load.
extern unsigned int WP_GAME_CAMERA;
extern unsigned int WP_LADY_M;
extern unsigned int WP_VIM;
extern unsigned int WP_UNDERWORLD_ENTRY;
constexpr unsigned int GUARD_COUNT = 4;
extern unsigned int WP_UNDERWORLD_MINOTAURS[GUARD_COUNT]; // _1 to _4

// Units the opening creates (all-ones before; not saved).
extern unsigned int g_Hero;
extern unsigned int g_Character;
extern unsigned int g_Guards[GUARD_COUNT];

// The character's dialogue streams (not saved): the first conversation,
// the line it repeats until the quest is done, and the reward.
extern unsigned int g_StreamFirstTalk;
extern unsigned int g_StreamRepeat;
extern unsigned int g_StreamReward;

// Lesson flags (not saved).
extern bool g_CharacterSeen;
extern bool g_Talked;
extern bool g_Tag4Heard;
extern bool g_QuestHandedOut;
extern bool g_QuestSummaryOpened;
extern bool g_DialogueHistoryOpened;
extern bool g_AtUnderworldEntry;
extern bool g_GuardMet;
extern bool g_GuardsDead;
extern bool g_ItemGained;
extern bool g_LoreJournalOpened;
extern bool g_RewardStreamBuilt;
extern bool g_RewardTalkStarted;

// The five reserved words of the state block.
extern unsigned int g_Reserved[5];

// Timers: the start and one reminder per taught step.
// Countdown timers. The mission's timer dispatch switches over all of them
// without a default, so a timer without a case, or two with one number,
// does not compile.
enum Timer : unsigned int {
    TIMER_MISSION_START = 1,
    TIMER_CHARACTER_SEEN_REMINDER = 2,
    TIMER_TALK_REMINDER = 3,
    TIMER_TAG_4_REMINDER = 6,
    TIMER_QUEST_REMINDER = 8,
    TIMER_QUEST_SUMMARY_REMINDER = 10,
    TIMER_DIALOGUE_HISTORY_REMINDER = 11,
    TIMER_UNDERWORLD_REMINDER = 12,
    TIMER_GUARD_REMINDER = 13,
    TIMER_LORE_REMINDER = 14,
    TIMER_REWARD_TALK_REMINDER = 15,
};

// The tags the character's streams report through BSE_DIALOGUE_LINE.
enum : unsigned int {
    TAG_QUEST_EXPLAINED = 4, // two nodes carry it
    TAG_QUEST_ITEM_NAMED = 5,
    TAG_OBJECTIVES = 7,
    TAG_QUEST_GIVEN = 9,
    TAG_REWARD = 16,
};

// How the character shows in the game: the host's NPC dialogue states.
enum : unsigned int {
    NPC_DIALOGUE_STATE_NONE = 0,
    NPC_DIALOGUE_STATE_QUEST_AVAILABLE = 1,
    NPC_DIALOGUE_STATE_QUEST_ACTIVE = 2,
    NPC_DIALOGUE_STATE_QUEST_DONE = 3,
};

// Host data numbers.
enum : unsigned int {
    UNIT_TYPE_HERO = 137,
    UNIT_TYPE_CHARACTER = 261,
    UNIT_TYPE_GUARD = 7,
    ITEM_TYPE_QUEST = 172,
    OBJECTIVE_QUEST_ITEM = 193,
    OBJECTIVE_RETURN = 194,
    OBJECTIVE_GUARDS = 195,
    OBJECTIVE_AFTER_GUARDS = 196,
    HINT_HINTS_PANEL = 138,
    LORE_ENTRY_QUEST = 66,
    EFFECT_CHARACTER_LEAVES = 840,
};

// Begins a taught step: clears its done flag and calls its reminder once
// (the step's trigger is armed by the caller). A timer with no step does
// nothing.
void BeginStep(BattleScriptInterface* bsi, unsigned int reminderTimer);
// A reminder timer's report: the step's prompt and the timer again, unless
// the step is done.
void OnReminder(BattleScriptInterface* bsi, unsigned int reminderTimer);
// A line of this mission's narrator: delay 0 unless given.
void Say(BattleScriptInterface* bsi, unsigned int line, unsigned int delayMs = 0);

// Dialogue streams (DialogueStreams.cpp).
void BuildFirstStreams(BattleScriptInterface* bsi);
void BuildRewardStream(BattleScriptInterface* bsi);

// The opening and the first conversation (Conversation.cpp).
void Opening(BattleScriptInterface* bsi);
void CharacterSeen(BattleScriptInterface* bsi);
void FirstConversation(BattleScriptInterface* bsi);
void QuestExplained(BattleScriptInterface* bsi);
void QuestItemNamed(BattleScriptInterface* bsi);
void ObjectivesGiven(BattleScriptInterface* bsi);
void QuestGiven(BattleScriptInterface* bsi);
void TalkBeforeTheReward(BattleScriptInterface* bsi);

// The interface panels (Panels.cpp).
void QuestSummaryOpened(BattleScriptInterface* bsi);
void DialogueHistoryOpened(BattleScriptInterface* bsi);
void LoreJournalOpened(BattleScriptInterface* bsi);

// The underworld passage and the quest item (Quest.cpp).
void HeroAtUnderworldEntry(BattleScriptInterface* bsi);
void GuardMet(BattleScriptInterface* bsi);
void GuardsDead(BattleScriptInterface* bsi);
void QuestItemGained(BattleScriptInterface* bsi);

// The reward (Reward.cpp).
void HeroBackWithTheCharacter(BattleScriptInterface* bsi);
void RewardConversation(BattleScriptInterface* bsi);
void RewardGiven(BattleScriptInterface* bsi);
