// Primer_Op_4's Setup: a black screen, the map looked up, the narrator
// loaded, the training build list without unit type 144, resources,
// switches and the start timer, and nothing played or created.
#include "Op4Test.h"

namespace {

using op4::Calls;

TEST(Primer_Op_4_Setup, MakesTheSecondFamilySequenceWithItsOwnTail)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(PRIMER_OP_4_PLUGIN));
    b.Setup();
    const Calls buildList = op4::BuildList(false); // without unit type 144
    ASSERT_EQ(buildList.size(), 59u);
    const Calls expected = op4::Cat({
        {
            "EnableCheckForEndGame(false)",
            "FadeScreen(0, 0, 0, 1, 0)",
            "GetMapWaypointID(\"WP_BASE\")",
            "GetMapWaypointID(\"ARCHON_SPAWN\")",
            "GetMapWaypointID(\"ARCHON_MOVE\")",
            "GetObjectID(\"Nexus Grid 0\")",
            "SetGlobalConstructionSpeed(0.25)",
            "SoundEnableNarratorEvents(false)",
            "EnableSaveLoad(false)",
            "DialogueEnableSpeech()",
            "DialogueLoadActor(10)",
            "RegisterNextKeyEvent()",
        },
        buildList,
        {
            "ResourceSetZerths(0, 5000)",
            "ResourceSetSecondaryResource(0, 5000)",
            "SetScriptStatus(-1)",
            "EnableFogOfWar()",
            "EnableShroud(true)",
            "EnableAIManager(false)",
            "SetMissionType(10)",
            "RegisterCountdownGameTimer(0, 0.1, -1)",
            "ZerthFallEnableZerthReplenish(false)",
            "ZerthFallSetAmbientEnabled(false, false)",
            "HideMinimap(1)",
            "DialogueEnableSubtitles()",
            "BuildingSetWallUpgradeButtonShouldFadeIn(false)",
            "PlayerGiveGlobalExperience(0, 10000, false, -1, true)",
            "SetCanSuicideUnits(false)",
            "InterfaceEnableKingsScreenButton(false)",
        },
    });
    EXPECT_EQ(b.Calls(), expected);
    EXPECT_FALSE(b.Ended());
    // Only the start timer is waiting: the opening runs on its report.
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_TRUE(b.FindPending(0, 0u, {}, 0xFFFFFFFFu).has_value());
    EXPECT_FLOAT_EQ(static_cast<float>(*b.NextTimerDue()), 0.1f);
}

TEST(Primer_Op_4_Setup, TheNextKeyReportChangesNothing)
{
    op4::Mission m;
    m.Opening();
    const std::size_t from = m.b.JournalSize();
    const std::size_t pending = m.b.Pending().size();
    EXPECT_EQ(m.b.Fire(137, 0, 0, 0), 1u); // the code the host reports for the key
    EXPECT_TRUE(vtest::CallsOfNextDelivery(m.b, from).empty());
    EXPECT_EQ(m.b.Pending().size(), pending);
}

TEST(Primer_Op_4_Setup, AbortSwitchesSavingAndDamageBackOn)
{
    op4::Mission m;
    m.WalkTo(5);
    const std::size_t from = m.b.JournalSize();
    m.b.Abort();
    EXPECT_EQ(m.b.Calls(from), vtest::FrameAbortCalls());
}

} // namespace
