// Primer_Op_6's Setup: the first-family sequence with this mission's
// narrator and second speaker, the panels left unpaused and the first
// roadblock closed; nothing played or created.
#include "Op6Test.h"

namespace {

using op6::Calls;

Calls TrainingBuildList()
{
    const std::vector<std::vector<unsigned int>> buildings = {
        {17, 32, 43, 16, 42, 40, 11, 49, 39, 7},
        {38, 47, 28, 44, 46, 31, 45, 41, 48, 34},
        {30, 0, 10, 13, 2, 6, 8, 1, 3, 33},
    };
    const std::vector<std::vector<unsigned int>> units = {
        {228, 227, 221, 220, 226, 230, 229, 222, 224, 225},
        {206, 205, 208, 209, 204, 272, 207, 203, 201, 202},
        {148, 149, 141, 150, 147, 145, 144, 146, 143, 142},
    };
    Calls out;
    for (int faction = 0; faction < 3; ++faction) {
        for (unsigned int t : buildings[faction])
            out.push_back("EnableBuildingType(" + std::to_string(t) + ", false)");
        for (unsigned int t : units[faction])
            out.push_back("EnableUnitType(" + std::to_string(t) + ", true)");
    }
    return out;
}

TEST(Primer_Op_6_Setup, MakesTheFirstFamilySequence)
{
    vhost::Battle b;
    ASSERT_TRUE(b.Attach(PRIMER_OP_6_PLUGIN));
    b.Setup();
    const Calls expected = op6::Cat({
        {
            "EnableCheckForEndGame(false)",
            "SetScriptStatus(-1)",
            "FadeScreen(0xFF000000, 0)",
            "GetMapWaypointID(\"WP_GAME_CAMERA\")",
            "GetMapWaypointID(\"WP_LADY_M\")",
            "GetMapWaypointID(\"WP_VIM\")",
            "GetMapWaypointID(\"WP_UNDERWORLD_ENTRY\")",
            "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_1\")",
            "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_2\")",
            "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_3\")",
            "GetMapWaypointID(\"WP_UNDERWORLD_MINOTAURS_4\")",
            "SetGlobalConstructionSpeed(0.25)",
            "SoundEnableNarratorEvents(false)",
            "EnableSaveLoad(false)",
            "DialogueEnableSpeech()",
            "DialogueEnableSubtitles()",
            "DialogueLoadActor(10)",
            "DialogueLoadActor(52)",
            "RegisterCountdownGameTimer(1, 0.1, -1)",
        },
        TrainingBuildList(),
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
    ASSERT_EQ(b.Pending().size(), 1u);
    EXPECT_TRUE(b.FindPending(0, 1u, {}, 0xFFFFFFFFu).has_value());
}

TEST(Primer_Op_6_Setup, AbortSwitchesSavingAndDamageBackOn)
{
    op6::Mission m;
    m.WalkToQuestGiven();
    const std::size_t from = m.b.JournalSize();
    m.b.Abort();
    EXPECT_EQ(m.b.Calls(from), (Calls{"EnableSaveLoad(true)", "UnitEnableGlobalUnitDamage(true)",
                                      "BuildingEnableGlobalBuildingDamage(true)"}));
}

} // namespace
