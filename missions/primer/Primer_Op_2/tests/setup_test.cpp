// Setup of Primer_Op_2: the second family of the training frame with this
// mission's tail, call by call, and nothing played or created.
#include <fstream>
#include <iterator>

#include "PrimerOp2Test.h"

namespace primer2 {
namespace {

Lines ExpectedSetup()
{
    Lines s = {
        "EnableCheckForEndGame(false)",
        "FadeScreen(0, 0, 0, 1, 0)", // opaque black at once
    };
    Append(s, WaypointLookups());
    // LookupObjects, then LoadNarrator.
    Append(s, {"SoundEnableNarratorEvents(false)", "EnableSaveLoad(false)", "DialogueEnableSpeech()",
               "DialogueLoadActor(10)"});
    // SetupTrainingBuildList, faction by faction.
    Append(s, BuildList());
    Append(s, {
        "ResourceSetZerths(0, 0)",
        "ResourceSetSecondaryResource(0, 0)",
        "SetScriptStatus(-1)",
        "EnableFogOfWar()",
        "EnableShroud(true)",
        "EnableAIManager(false)",
        "SetMissionType(8)",
        "RegisterCountdownGameTimer(0, 0.1, -1)",
        "ZerthFallEnableZerthReplenish(false)",
        "ZerthFallSetAmbientEnabled(false, false)",
        "HideMinimap(1)",
        "DialogueEnableSubtitles()",
        "SetRoadblockPassability(0, false)",
        "SetRoadblockPassability(1, false)",
        "SetRoadblockPassability(2, false)",
        "SetCanSuicideUnits(false)",
        "InterfaceEnableKingsScreenButton(false)",
    });
    return s;
}

TEST_F(PrimerOp2, SetupMakesTheSecondFamilyCallsInOrder)
{
    const Lines expected = ExpectedSetup();
    ASSERT_EQ(expected.size(), 2u + 9u + 4u + 60u + 17u);
    EXPECT_EQ(b.Calls(), expected);
}

TEST_F(PrimerOp2, SetupArmsOnlyTheStartTimerAndTheOpeningBeginsThere)
{
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_TRUE(b.Pending()[0].timer);
    EXPECT_EQ(b.Pending()[0].a[0], 0u);
    EXPECT_NEAR(b.Pending()[0].due, 0.1, 1e-6);

    // Timer 0: the six fighters without battle gear, the screen back in
    // view, the first lines 5 s later.
    Lines expected = {"GameCameraScrollToWayPoint(WP_6_BARBARIAN_SPAWN, 0.1)"};
    for (int i = 1; i <= 6; ++i) {
        const std::string unit = "Unit#" + std::to_string(i);
        expected.push_back("UnitCreate(143, 0, " + unit + ", WP_6_BARBARIAN_SPAWN, false, true)");
        expected.push_back("UnitBattleGearRemoveBattleGear(" + unit + ", 10)");
    }
    Append(expected, {"FadeGameConsoleIn(2.5)", "FadeScreen(0, 0, 0, 0, 2.5)", Timer(3, "5")});
    EXPECT_EQ(RunTimer(0), expected);
}

// The plug-in is built without the named colours: none of their symbols is
// in the library.
TEST(PrimerOp2Build, CarriesNoColourConstants)
{
    std::ifstream in(PRIMER_OP_2_PLUGIN, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(bytes.find("GetMapWaypointID"), std::string::npos); // the library's own names are there
    EXPECT_EQ(bytes.find("L_COLOR_BLACK"), std::string::npos);
    EXPECT_EQ(bytes.find("L_COLOR_GOLD"), std::string::npos);
}

} // namespace
} // namespace primer2
