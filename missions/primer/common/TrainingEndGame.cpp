// The one way a training battle ends.
#include "TrainingFrame.h"

namespace {
// Set by the first TrainingEndGame. Not saved: a new battle (Setup) and a
// resumed one (Load) start with it clear.
bool g_BattleEnded = false;
} // namespace

void TrainingBattleBegins()
{
    g_BattleEnded = false;
}

bool TrainingBattleEnded()
{
    return g_BattleEnded;
}

void TrainingEndGame(BattleScriptInterface* bsi, bool won, BSEvent cause)
{
    if (g_BattleEnded)
        return;
    g_BattleEnded = true;
    bsi->EndGame(won, cause);
}
