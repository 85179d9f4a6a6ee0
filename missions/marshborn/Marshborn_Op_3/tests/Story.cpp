/*
 * Story steps for the Marshborn_Op_3 tests. Each step fires only events the mission armed and
 * finds what the mission made in the journal by call pattern. The Mission constructor pins the
 * tick count before the plug-in loads, so Setup seeds MissionRandom with kTickCount.
 */
#include "Story.h"

#include <cstdlib>
#include <string>

#include "Platform.h"

namespace m3 {

namespace {
// Returns a value so it can run in a comma expression inside the base initializer, ahead of the
// plug-in.
bool FixTickCount()
{
    platform::SetTickCount(kTickCount);
    return true;
}
} // namespace

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission((FixTickCount(), MARSHBORN_OP_3_PLUGIN), difficulty, champion)
{
}

std::vector<std::string> WakeHiveKeepers(Mission& m)
{
    // Collects every type-272 unit made for player 3 from the approach onward.
    const std::size_t from = m.PlayerNear("WP_HIVES_TRIGGER", 10);
    return m.AllMade("UnitCreateAtExactWaypointLocation(272, 3, *", from);
}

void KillHiveKeepers(Mission& m, const std::vector<std::string>& keepers)
{
    for (const std::string& k : keepers)
        m.FireOn(BSE_UNIT_KILLED, k);
}

void EnemyEnds(Mission& m, std::uint32_t player)
{
    // Player 3 has no statue timer to run here.
    m.Fire(BSE_EVERYTHING_DEAD, player);
    // The clan's statue rises 3 s after its base falls.
    if (player == 1) {
        EXPECT_DOUBLE_EQ(m.TimerDelay(26), 3.0) << "the green statue's timer";
        m.RunTimer(26);
    } else if (player == 2) {
        EXPECT_DOUBLE_EQ(m.TimerDelay(25), 3.0) << "the black statue's timer";
        m.RunTimer(25);
    }
}

std::string Spirit(Mission& m)
{
    return m.Made("UnitCreateAtExactWaypointLocation(5, 6, *");
}

void ChampionOnGround(Mission& m, const char* ground, std::uint32_t championType, bool near)
{
    // Earlier answers are cleared, so when near is false the search finds no one.
    m.b.ClearAnswers("UnitGetFirstUnitOfTypeNearWaypoint");
    if (near)
        m.b.AnswerOut("UnitGetFirstUnitOfTypeNearWaypoint", {Value::U(championType), Value::U(m.Id(ground))}, 4,
                      Value::U(m.Id("the champion")));
}

} // namespace m3
