// Primer_Op_6's Setup: the first-family sequence with this mission's
// narrator and second speaker, the panels left unpaused and the first
// roadblock closed; nothing played or created.
#include "Op6Test.h"

namespace {

using op6::Calls;

// Uses a bare battle rather than op6::Mission, so b.Calls() holds Setup's calls from the very
// first.
TEST(Primer_Op_6_Setup, MakesTheFirstFamilySequence)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(PRIMER_OP_6_PLUGIN));
    b.Setup();
    // The order is that of TrainingSetupFirstFamily for mission type 12. SetShouldPauseOnPanelInit
    // takes the place of HideMinimap, roadblock 1 is closed, there is no
    // InterfaceEnableKingsScreenButton, and the start timer is 1 because TrainingStartTimer gives
    // 1 for Primer_Op_6.
    const Calls expected = op6::Cat({
        {
            "EnableCheckForEndGame(false)",
            "SetScriptStatus(-1)",
            "FadeScreen(0xFF000000, 0)",
        },
        op6::WaypointLookups(),
        {
            "SetGlobalConstructionSpeed(0.25)",
            "SoundEnableNarratorEvents(false)",
            "EnableSaveLoad(false)",
            "DialogueEnableSpeech()",
            "DialogueEnableSubtitles()",
            "DialogueLoadActor(10)",
            "DialogueLoadActor(52)",
            "RegisterCountdownGameTimer(1, 0.1, -1)",
        },
        op6::BuildList(),
        {
            "SetShouldPauseOnPanelInit(false)",
            "EnableFogOfWar()",
            "EnableShroud(true)",
            "ResourceSetZerths(0, 0)",
            "ResourceSetSecondaryResource(0, 0)",
            "EnableAIManager(false)",
            "SetMissionType(12)",
            "EnableAllTechniques(false)",
            "ZerthFallEnableZerthReplenish(false)",
            "SetRoadblockPassability(1, false)",
            "SetCanSuicideUnits(false)",
        },
    });
    EXPECT_EQ(b.Calls(), expected);
    // Exactly one registration is pending: start timer 1 with user value 0xFFFFFFFF. The opening
    // arms everything else when it reports.
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_TRUE(b.FindPending(0, 1u, {}, 0xFFFFFFFFu).has_value());
}

TEST(Primer_Op_6_Setup, AbortSwitchesSavingAndDamageBackOn)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    // The journal is marked after the walk, so only Abort's own calls are compared.
    const std::size_t from = m.b.JournalSize();
    m.b.Abort();
    EXPECT_EQ(m.b.Calls(from), vtest::FrameAbortCalls());
}

} // namespace
