// What the six training missions (Primer_Op_1 to Primer_Op_6) share: the
// narrator, the step reminders, the set-up routines, the two Setup
// sequences and the version-1 saved block. Built once and compiled into
// every training plug-in (velquor_add_training_mission in
// missions/primer/CMakeLists.txt).
//
// A training mission defines, next to its own Setup and Event:
//
//   void LookupWaypoints(BattleScriptInterface* bsi);  // waypoint IDs by name
//   void LookupObjects(BattleScriptInterface* bsi);    // object and trap IDs, first flags;
//                                                      // ends with SoundEnableNarratorEvents(false)
//                                                      // and EnableSaveLoad(false)
//
// which the Setup sequences and TrainingLoad below call.
//
// Its Setup is then one call, for example
//
//   void Setup(BattleScriptInterface* bsi) { TrainingSetupFirstFamily(bsi, MISSION_TYPE_PRIMER_OP_1); }
//
// and its Save and Load hand the frame its block's field list (StateFields.h):
//
//   template <class Block> void Fields(Block& b) { b.Words(g_Reserved); }
//   bool Save(const BattleScriptInterface*, L_File& f) { return TrainingSave(f, Fields<StateFieldWriter>); }
//   bool Load(BattleScriptInterface* bsi, L_File& f)
//   { return TrainingLoad(bsi, f, MISSION_TYPE_PRIMER_OP_1, Fields<StateFieldReader>); }
//
// The first family's Setup (Primer_Op_1, _3, _6) fades with L_COLOR_BLACK,
// so it lives in its own object (TrainingSetupFirstFamily.cpp) that a
// plug-in built with NO_COLOR_CONSTANTS does not carry.
#pragma once

#include "BattleScriptInterface.h"
#include "StateFields.h"

// The Enum_MissionType value of each training mission.
enum : unsigned int {
    MISSION_TYPE_PRIMER_OP_1 = 7,
    MISSION_TYPE_PRIMER_OP_2 = 8,
    MISSION_TYPE_PRIMER_OP_3 = 9,
    MISSION_TYPE_PRIMER_OP_4 = 10,
    MISSION_TYPE_PRIMER_OP_5 = 11,
    MISSION_TYPE_PRIMER_OP_6 = 12,
};

// The narrator is dialogue actor 10.
constexpr unsigned int NARRATOR_ACTOR = 10;
// The second speaker of Primer_Op_6.
constexpr unsigned int NPC_ACTOR = 52;
// The delay of a narrator line unless a step gives another.
constexpr unsigned int NARRATOR_DELAY_MS = 800;
// The user value of every countdown timer unless a mission says otherwise.
constexpr unsigned int TIMER_USER_VALUE_NONE = 0xFFFFFFFFu;

// Mission-defined look-ups (see above).
void LookupWaypoints(BattleScriptInterface* bsi);
void LookupObjects(BattleScriptInterface* bsi);

// ---- The narrator ----------------------------------------------------------

// One narrator line, played to its end: DialoguePlayLine(10, line, true,
// delay, -1, -1, -1, true, -1, true), result dropped.
void NarratorLine(BattleScriptInterface* bsi, unsigned int line, unsigned int delayMs = NARRATOR_DELAY_MS);

// DialogueEnableSpeech(); DialogueLoadActor(10). (Primer_Op_2, _4, _5,
// which switch subtitles on later in Setup.)
void LoadNarrator(BattleScriptInterface* bsi);
// DialogueEnableSpeech(); DialogueEnableSubtitles(); DialogueLoadActor(10).
// (Primer_Op_1, _3.)
void LoadNarratorWithSubtitles(BattleScriptInterface* bsi);
// As LoadNarratorWithSubtitles, then DialogueLoadActor(52). (Primer_Op_6.)
void LoadNarratorAndNpcActor(BattleScriptInterface* bsi);
// The narrator set-up of the given mission: one of the three above.
void TrainingNarratorSetup(BattleScriptInterface* bsi, unsigned int missionType);

// ---- Timers ----------------------------------------------------------------

// RegisterCountdownGameTimer(timer, seconds, -1).
void ArmTimer(BattleScriptInterface* bsi, unsigned int timer, float seconds);
// The mission's TIMER_MISSION_START at 0.1 s, user value -1.
void ArmStartTimer(BattleScriptInterface* bsi, unsigned int timerMissionStart);
// TIMER_MISSION_START of the given mission: 1 for Primer_Op_1 and _6, else 0.
unsigned int TrainingStartTimer(unsigned int missionType);

// ---- Step reminders ----------------------------------------------------------

// What a reminder says (and shows): a few narrator lines, or a line
// between two flashes of an interface button.
using StepPrompt = void (*)(BattleScriptInterface* bsi);

// Flag form. While the step's done flag is clear: play the prompt, then
// arm the reminder timer (timer, period, -1). Once the flag is set it does
// nothing, so the first report after the step is done ends the repetition.
// Call it when the step begins and again on each report of its timer.
void StepReminder(BattleScriptInterface* bsi, bool done, unsigned int timer, float period, StepPrompt prompt);

// Stage form: one row per stage that has a prompt.
struct StagePrompt {
    unsigned int stage;
    float period;
    StepPrompt prompt;
};
// Arms the reminder timer for a stage just reached: (timer, 0.5 s, stage).
void ArmStageReminder(BattleScriptInterface* bsi, unsigned int timer, unsigned int stage);
// On the reminder timer's report with user value `reported`: nothing when
// the stage word has passed it or no row names it; otherwise the row's
// prompt and the timer again (timer, row's period, reported). The rows are
// searched, never indexed by the reported value. True when it prompted.
bool StepReminder(BattleScriptInterface* bsi, unsigned int stageWord, unsigned int reported, unsigned int timer,
                  const StagePrompt* rows, unsigned int rowCount);

// ---- Build lists ---------------------------------------------------------------

// Every building type of the three factions off and every unit type on,
// faction by faction: 60 calls of EnableBuildingType(type, false) and
// EnableUnitType(type, true).
void SetupTrainingBuildList(BattleScriptInterface* bsi);
// The same without EnableUnitType(144, true): 59 calls. (Primer_Op_4.)
void SetupTrainingBuildListNo144(BattleScriptInterface* bsi);

// ---- Setup -----------------------------------------------------------------------

// The whole Setup of Primer_Op_1, Primer_Op_3 or Primer_Op_6 (black screen,
// look-ups, narrator, start timer, build list, switches). Defined in
// TrainingSetupFirstFamily.cpp: needs the colour constants.
void TrainingSetupFirstFamily(BattleScriptInterface* bsi, unsigned int missionType);
// The whole Setup of Primer_Op_2, Primer_Op_4 or Primer_Op_5, the mission's
// tail included.
void TrainingSetupSecondFamily(BattleScriptInterface* bsi, unsigned int missionType);

// ---- The end of the battle ------------------------------------------------------

// EndGame (won, cause) the first time it is called in a battle; every later
// call does nothing, so the battle ends once whatever reports follow.
void TrainingEndGame(BattleScriptInterface* bsi, bool won, BSEvent cause);
// Whether this battle has ended: each mission's Event then handles nothing.
bool TrainingBattleEnded();
// Both Setup sequences and TrainingLoad call it: the battle has not ended.
void TrainingBattleBegins();

// ---- Saved block -------------------------------------------------------------------

// The version every training mission writes and the only one it reads.
constexpr unsigned int TRAINING_STATE_VERSION = 1;

// The fields of the six blocks, after the 32-bit version:
//   Primer_Op_1  5 reserved words                                   20 bytes
//   Primer_Op_2  4 reserved words                                   16 bytes
//   Primer_Op_3  12 object and unit IDs (BARB_1, BARB_2, healing
//                barbarian, CHEST_1, CHEST_2, ROGUE, MINOTAUR_1,
//                MINOTAUR_2, scroll, potion, ABOVE_JUMPLINK,
//                BELOW_JUMPLINK), the stage word, the potion-lost flag  53 bytes
//   Primer_Op_4  base-reached flag, town grid ID, reserved word,
//                stage word, reserved word                            17 bytes
//   Primer_Op_5  4 reserved words                                   16 bytes
//   Primer_Op_6  5 reserved words                                   20 bytes
// A reserved word is a global that only Save writes and only Load reads.
// IDs are written as they are (no ValidateID); flags are bytes kept as
// they lie.

// What Load re-runs: LookupWaypoints, the mission's narrator set-up and
// SoundEnableNarratorEvents(false). Nothing else: no mission type, no
// LookupObjects, no EnableSaveLoad, no timer, no line.
void TrainingAfterLoad(BattleScriptInterface* bsi, unsigned int missionType);

// Writes the version (1) and then the mission's fields, one L_File::Write
// each, without flushing; false at the first failed write, true after the
// last.
template <class FieldList>
bool TrainingSave(L_File& file, FieldList fields)
{
    StateFieldWriter block(file, TRAINING_STATE_VERSION);
    fields(block);
    return block.Ok();
}

// Reads the version (false unless the read succeeds and it is exactly 1,
// before any field is read), then each field in order into its global
// (false at the first failed read or refused value; fields read so far
// keep the new values). Then TrainingAfterLoad; true.
template <class FieldList>
bool TrainingLoad(BattleScriptInterface* bsi, L_File& file, unsigned int missionType, FieldList fields)
{
    StateFieldReader block(file, TRAINING_STATE_VERSION, TRAINING_STATE_VERSION);
    fields(block);
    if (!block.Ok())
        return false;
    TrainingBattleBegins();
    TrainingAfterLoad(bsi, missionType);
    return true;
}

// A block of reserved words only: the field list of Primer_Op_1, _2, _5
// and _6.
template <unsigned int N>
struct ReservedWordFields {
    unsigned int (&words)[N];
    template <class Block>
    void operator()(Block& b) const
    {
        b.Words(words);
    }
};

// The same block given as a table of fields: where each lives and its
// width in bytes (4 for a word, 1 for a flag byte).
struct TrainingBlockField {
    void* data;
    unsigned int width;
};
bool TrainingSave(L_File& file, const TrainingBlockField* fields, unsigned int fieldCount);
bool TrainingLoad(BattleScriptInterface* bsi, L_File& file, unsigned int missionType,
                  const TrainingBlockField* fields, unsigned int fieldCount);
