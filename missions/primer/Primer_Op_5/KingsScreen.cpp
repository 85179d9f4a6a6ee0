// The king's-screen lesson: the locked building types come back, and the
// player opens the king's screen; its ten lines are shown on an opaque
// black background, and the background in force before is put back.
#include "L_Color.h"
#include "L_ColorConstants.h"
#include "Primer_Op_5.h"

// The building types Setup switched off.
static const unsigned int kLockedBuildingTypes[] = {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93};

static void KingsScreenOpened(BattleScriptInterface* bsi)
{
    if (g_KingsScreenOpened)
        return;
    g_KingsScreenOpened = true;
    L_Color savedBackground;
    bsi->DialogueGetInGameBackgroundColor(savedBackground);
    bsi->DialogueSetInGameBackgroundColor(L_COLOR_BLACK);
    const float savedMaxAlpha = bsi->DialogueGetInGameBackgroundMaxAlpha();
    bsi->DialogueSetInGameBackgroundMaxAlpha(1.0f);
    static const unsigned int kLines[] = {6605, 6610, 6615, 6620, 6625, 6630, 6635, 6640, 6645, 6650};
    for (unsigned int line : kLines)
        bsi->DialoguePlayLine(10, line, L_COLOR_WHITE, L_COLOR_BLACK, true, 800, 0xFFFFFFFFu, 0xFFFFFFFFu,
                              0xFFFFFFFFu, true, 0xFFFFFFFFu, true);
    bsi->DialogueSetInGameBackgroundColor(savedBackground);
    bsi->DialogueSetInGameBackgroundMaxAlpha(savedMaxAlpha);
    ArmTimer(bsi, TIMER_RESISTANCE_BEGIN, 2.0f);
}

void KingsScreenLesson(BattleScriptInterface* bsi, BSEvent code, unsigned int value)
{
    switch (code) {
    case BSE_COUNTDOWN_TIMER_EXPIRED:
        if (value == TIMER_KINGS_SCREEN_BEGIN) {
            for (unsigned int type : kLockedBuildingTypes)
                bsi->EnableBuildingType(type, true);
            NarratorLine(bsi, 6590);
            NarratorLine(bsi, 6595);
            bsi->RegisterKingsScreenOpen();
            ArmTimer(bsi, TIMER_KINGS_SCREEN_REMINDER, 0.0f);
        } else if (value == TIMER_KINGS_SCREEN_REMINDER) {
            StepReminder(bsi, g_KingsScreenOpened, TIMER_KINGS_SCREEN_REMINDER, 10.0f,
                         [](BattleScriptInterface* b) { NarratorLine(b, 6600); });
        }
        break;
    case BSE_KINGS_SCREEN_OPEN:
        KingsScreenOpened(bsi);
        break;
    default:
        break;
    }
}
