// The narrator of the training missions: how a line is spoken and how the
// voice (and, in Primer_Op_6, the second speaker) is loaded.
#include "TrainingFrame.h"

void NarratorLine(BattleScriptInterface* bsi, unsigned int line, unsigned int delayMs)
{
    (void)bsi->DialoguePlayLine(NARRATOR_ACTOR, line, true, delayMs, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true,
                                0xFFFFFFFFu, true);
}

void LoadNarrator(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueLoadActor(NARRATOR_ACTOR);
}

void LoadNarratorWithSubtitles(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    bsi->DialogueLoadActor(NARRATOR_ACTOR);
}

void LoadNarratorAndNpcActor(BattleScriptInterface* bsi)
{
    bsi->DialogueEnableSpeech();
    bsi->DialogueEnableSubtitles();
    bsi->DialogueLoadActor(NARRATOR_ACTOR);
    bsi->DialogueLoadActor(NPC_ACTOR);
}

void TrainingNarratorSetup(BattleScriptInterface* bsi, unsigned int missionType)
{
    switch (missionType) {
    case MISSION_TYPE_PRIMER_OP_1:
    case MISSION_TYPE_PRIMER_OP_3:
        LoadNarratorWithSubtitles(bsi);
        break;
    case MISSION_TYPE_PRIMER_OP_6:
        LoadNarratorAndNpcActor(bsi);
        break;
    default: // Primer_Op_2, _4, _5
        LoadNarrator(bsi);
        break;
    }
}
