// Vanguard_Op_1: the boss trigger reached without ever meeting the wizard
// guide. The guide's ID was never assigned (0), so nothing is said in his
// name: no parting stream is built or started; the cube's trigger and the
// guide's timer are armed as always.
#include <algorithm>
#include <string>

#include "vhost/testing/MissionTest.h"

namespace {

class VanguardOp1WizardGuideNeverMet : public vtest::MissionTest {
protected:
    VanguardOp1WizardGuideNeverMet() : MissionTest(VANGUARD_OP_1_PLUGIN) {}
};

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.rfind(prefix, 0) == 0;
}

TEST_F(VanguardOp1WizardGuideNeverMet, TheBossTriggerBuildsNoStreamForHim)
{
    ASSERT_TRUE(b.RunNextTimer()); // the start of play
    const std::size_t from = b.JournalSize();
    Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_BOSS_TRIGGER"), 15);
    const vtest::Lines all = vtest::CallsOfNextDelivery(b, from);
    // What follows the cube attack cinematic.
    const auto fadeIn = std::find(all.begin(), all.end(), "CinematicFadeInAfterCinematic(1, true)");
    ASSERT_NE(fadeIn, all.end()) << "the cube attack cinematic plays first";
    const vtest::Lines calls(fadeIn + 1, all.end());

    for (const char* never : {"DialogueCreateMonologueStream(", "DialogueAddNodeToDialogueStream(",
                              "DialogueStartDialogueStream(", "RegisterDialogueLine(98)"})
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return StartsWith(c, never); }),
                  0)
            << never;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RegisterNumOfKillsForUnit(UNIT_CUBE, 1, 4)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RegisterCountdownGameTimer(104, 5, -1)"), 1);

    // Timer 104 finds nobody to wave and stops nothing that was started.
    const std::size_t timer = b.JournalSize();
    b.Advance(5.0);
    for (const std::string& c : b.Calls(timer)) {
        EXPECT_FALSE(StartsWith(c, "UnitPlayAnimationOnce(")) << c;
        EXPECT_FALSE(StartsWith(c, "RegisterAnimationComplete(")) << c;
    }
}

} // namespace
