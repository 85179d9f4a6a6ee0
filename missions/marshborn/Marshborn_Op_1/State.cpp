// Marshborn_Op_1: the state record, the values outside it, and the small
// services every file of the mission uses.
#include "State.h"

MissionState State;
unsigned int BasketHintCookie = 0;
unsigned char FeudAmbushFound = 0;
L_Random MissionRandom;
bool BattleEnded = false;
unsigned int WaypointIDs[WAYPOINT_COUNT];
MinotaurRoute MinotaurRoutes[MAZE_MINOTAUR_COUNT];

void EndBattle(BattleScriptInterface* bsi, bool won, BSEvent cause)
{
    // The first call wins. A later call is dropped even if its outcome differs, so a loss reported
    // after a win never reaches `EndGame`.
    if (BattleEnded)
        return;
    BattleEnded = true;
    bsi->EndGame(won, cause);
}

unsigned int PlayLine(BattleScriptInterface* bsi, unsigned int actor, unsigned int line, bool wait, unsigned int delayMs,
                      unsigned int speaker, unsigned int animation, unsigned int variant)
{
    return bsi->DialoguePlayLine(actor, line, wait, delayMs, speaker, animation, variant, true, NONE_ID, true);
}

void PrepareSound(BattleScriptInterface* bsi)
{
    float* const levels = State.SoundLevels;
    // The four saved `SoundLevels` are passed in order as the first four arguments. This function
    // only reads them, followed by the fixed 3.0 and three 1s.
    bsi->CinematicPrepareSound(levels[0], levels[1], levels[2], levels[3], 3.0f, 1, 1, 1);
}
