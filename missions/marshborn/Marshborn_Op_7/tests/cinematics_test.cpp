// Marshborn_Op_7's two cinematics through the host: the opening's first
// shot by the first line's length, its actors removed, the objectives
// screen popped once; the ending's actors removed before EndGame.
#include "Story.h"

#include <algorithm>
#include <iterator>

#include "vhost/CampaignHost.h"

using namespace m7;

namespace {

struct FirstLineCase {
    const char* name;
    float seconds;
    bool followsTheOrder;
};
// Lets gtest print a failing case by its name.
void PrintTo(const FirstLineCase& c, std::ostream* os)
{
    *os << c.name;
}
class MarshbornOp7Opening : public ::testing::TestWithParam<FirstLineCase> {};

// The opening waits 1.5 seconds after the first line, so the path and the move are expected only
// when the line is strictly longer than that wait.
TEST_P(MarshbornOp7Opening, TheFirstShotFollowsTheOrderOnlyAfterALineLongerThanItsWait)
{
    Mission m;
    // Set before Setup so the opening reads this length through
    // DialogueGetDialogueLineLengthInSeconds.
    m.b.SetLineLength(10, 2025, GetParam().seconds);
    // The game's levels before the opening, distinct so that a swap shows.
    const float levels[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    // These levels are expected back unchanged from CinematicRestoreSound on timer 1.
    std::copy(std::begin(levels), std::end(levels), vhost::Settings(m.b).soundLevels);
    m.Setup();
    const Calls calls = m.TimerCalls(0);
    // Matching exactly once tells a single follow apart from a repeated one.
    const bool path = CountMatching(calls, "CameraFollowPath(\"CP_INTRO_ORDER\")") == 1;
    const bool moved = CountMatching(calls, "UnitMoveAllUnitsInRadiusWaypoint(1, WP_END_CINE_SPAWN_06, 30, "
                                            "WP_INTRO_ORDER_DEST, false, false)") == 1;
    // Path and move must agree with the case together, so neither happens without the other.
    EXPECT_EQ(path, GetParam().followsTheOrder);
    EXPECT_EQ(moved, GetParam().followsTheOrder);
    EXPECT_THAT(calls, ContainsInOrder({"DialogueGetDialogueLineLengthInSeconds(10, 2025)",
                                        "DialoguePlayLine(10, 2025, false, 0, -1, -1, -1, true, -1, true)",
                                        "WaitSystemTime(1.5, false, 0)", "CameraMoveToCamWaypoint(\"CWP_OPENING_DUSKBORN\", 0, true, true)",
                                        "CinematicEnd(1, true)"}));
    // Every actor created is deleted: 4 heroes, 7 soldiers, 20 of player 1, 14 of player 3.
    EXPECT_EQ(CountMatching(calls, "UnitCreate(*"), 45u);
    // Equal counts mean no actor outlives the opening.
    EXPECT_EQ(CountMatching(calls, "UnitDelete(*"), 45u);
    // After CinematicEnd the host must hide players 1, 3, 2 and 4 in that order, then re-enable AI
    // and move the camera before fading in. Only then does it register countdown timer 1 at 1.1.
    EXPECT_THAT(calls, ContainsInOrder({"CinematicEnd(1, true)", "UnitHideAll(false, 1, false)",
                                        "UnitHideAll(false, 3, false)", "UnitHideAll(false, 2, false)",
                                        "UnitHideAll(false, 4, false)", "EnableAIManager(true)",
                                        "GameCameraScrollToWayPoint(WP_LIZARD_TOWN, 0)",
                                        "CinematicFadeInAfterCinematic(1, true)",
                                        "RegisterCountdownGameTimer(1, 1.1, -1)"}));
    // Exact equality means the objectives screen is popped once and the sound restored right
    // after, with nothing else on timer 1.
    EXPECT_EQ(m.TimerCalls(1), Calls({"PopObjectivesScreen()", "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"}));
}

// The exactly_1_5 case pins the boundary: a line equal to the wait still skips the path.
INSTANTIATE_TEST_SUITE_P(FirstLine, MarshbornOp7Opening,
                         ::testing::Values(FirstLineCase{"short", 1.0f, false}, FirstLineCase{"exactly_1_5", 1.5f, false},
                                           FirstLineCase{"long", 3.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MarshbornOp7Ending, TheFourHeroesAppearSpeakAndAreRemovedBeforeTheWin)
{
    Mission m;
    m.Start();
    // The ending needs both player 1 and player 3 to lose all buildings.
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 1);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);
    const Calls calls = m.TimerCalls(37);
    EXPECT_THAT(calls, ContainsInOrder({"UnitHideAll(true, 0, false)", "UnitHideAll(true, 4, false)",
                                        "CameraMoveToCamWaypoint(\"CWP_LIZARD_ENDING_FIXED\", 0, true, true)",
                                        "MusicPlayMusic(27, 1, 0.7, 2, false, 0)",
                                        "UnitCreate(186, 0, *, WP_EVENT_6_LIZARD_BLACKCLAW_SPAWN, false, true)",
                                        "UnitCreate(259, 0, *, WP_EVENT_6_LIZARD_WOWEN_SPAWN, false, true)",
                                        "DialogueGetDialogueLineLengthInSeconds(44, 2115)", "CinematicBegin(1, true)",
                                        "DialoguePlayLine(44, 2115, true, 800, *, 76, 7, true, -1, true)",
                                        "DialoguePlayLine(51, 2285, true, 0, *, 76, 12, true, -1, true)",
                                        "CinematicEnd(1, true)", "UnitDelete(*)", "UnitDelete(*)", "UnitDelete(*)",
                                        "UnitDelete(*)", "CinematicFadeInAfterCinematicWithoutWait(0, true)",
                                        "EndGame(true, 0)"}));
    // Four creations against the four UnitDelete calls in the ordered list above show every ending
    // actor is removed before EndGame.
    EXPECT_EQ(CountMatching(calls, "UnitCreate(*"), 4u);
}

} // namespace
