// Marshborn_Op_3's battle on the shared test kit and the ways through its
// story, each firing only what the mission armed. Things the mission made
// are read from the journal and held by the names it gives them ("Unit#7").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace m3 {

using namespace vtest::story;

// The tick count the plug-in's random generator is seeded from in these tests.
constexpr std::uint32_t kTickCount = 4242;

// Offsets of the saved block that the tests read.
namespace at {
constexpr std::size_t Version = 0, StreamCount = 4, Streams = 8, Difficulty = 208, ChampionType = 212;
constexpr std::size_t GreenHeadStatue = 216, StoneChoice = 731, LairTyrantsKilled = 679;
constexpr std::size_t TurtlePostSound = 954, EntranceAmbientStarted = 958, FissureSounds = 959;
constexpr std::size_t HiveObjectiveFailed = 991, MonkWall = 992, CliffBaseDestroyed = 996, TurtleObjectiveDone = 997;
constexpr std::size_t Size = 998;
} // namespace at

using vtest::SetWordAt;
using vtest::WordAt;

// A battle of Marshborn_Op_3 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 231);

    std::size_t FireOn(int code, const std::string& a1, std::uint32_t a2 = 0, std::uint32_t a3 = 0)
    {
        return Fire(code, IdOf(a1), a2, a3);
    }
    // Lets game time pass.
    void Wait(double seconds) { b.Advance(seconds); }
    // The facade calls made from journal index `from` on.
    Calls Since(std::size_t from) const { return CallsSince(from); }
};

// ---- The story ----------------------------------------------------------------

// The hive keepers wake (their names) and all die.
std::vector<std::string> WakeHiveKeepers(Mission& m);
void KillHiveKeepers(Mission& m, const std::vector<std::string>& keepers);
// A statue's enemy ends: player 3 (red, after the hive keepers), 1 (green)
// or 2 (black); the statue's scene plays (the two delayed ones after their
// 3 s timer).
void EnemyEnds(Mission& m, std::uint32_t player);
// The clan spirit the statue scene of the champion's clan summoned.
std::string Spirit(Mission& m);
// The champion stands on (or away from) its clan's trial ground for the
// spirit's talks.
void ChampionOnGround(Mission& m, const char* ground, std::uint32_t championType, bool near);

} // namespace m3
