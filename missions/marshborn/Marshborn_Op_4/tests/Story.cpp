#include "Story.h"

namespace m4 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_4_PLUGIN, difficulty, champion)
{
}

void Mission::Start()
{
    Setup();
    RunTimer(0);
    RunTimer(3);
}

std::size_t Mission::PlayerNear(const char* waypoint, std::uint32_t radius)
{
    return Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id(waypoint), radius);
}

std::vector<std::uint32_t> Mission::Drakes()
{
    return AllCreatedBy("UnitCreate(84, 3, *", 2);
}

std::uint32_t Mission::Guardian()
{
    return CreatedBy("UnitCreate(257, 3, *", 2);
}

std::uint32_t Mission::QuestGiver()
{
    return CreatedBy("UnitCreate(165, 3, *", 2);
}

std::vector<std::uint32_t> Mission::Spirits()
{
    std::vector<std::uint32_t> out;
    for (int i = 1; i <= 5; ++i)
        out.push_back(Id("FREE_SPIRIT_" + std::to_string(i)));
    return out;
}

std::size_t Mission::CompleteStage()
{
    Fire(BSE_SCRIPT_TIMER_COMPLETED, 1, 0, 0);
    for (std::uint32_t timer = 8; timer <= 12; ++timer)
        if (TimerArmed(timer))
            return RunTimer(timer);
    ADD_FAILURE() << "no stage timer armed";
    return npos;
}

std::size_t Mission::Discover()
{
    return PlayerNear("WP_RITUAL_TRIGGER", 20);
}

std::uint32_t Mission::Leader()
{
    return CreatedBy("UnitCreate(210, 4, *", 2);
}

std::size_t Mission::BreakRitual(bool runToStopped)
{
    const std::size_t at = Fire(BSE_ALL_UNITS_DEAD, 4, 0, 0);
    if (runToStopped) {
        RunTimer(15);
        RunTimer(16);
    }
    return at;
}

std::uint32_t WordAt(const Bytes& block, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v << 8 | block.at(at + static_cast<std::size_t>(k));
    return v;
}

void PutWord(Bytes& block, std::size_t at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        block.at(at + static_cast<std::size_t>(k)) = static_cast<unsigned char>(value >> (8 * k));
}

Bytes Insert(const Bytes& block, std::size_t at, const std::vector<std::uint32_t>& words)
{
    Bytes out(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(w >> (8 * k)));
    out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(at), block.end());
    return out;
}

Bytes Remove(const Bytes& block, std::size_t at, std::size_t count)
{
    Bytes out = block;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
              out.begin() + static_cast<std::ptrdiff_t>(at + 4 * count));
    return out;
}

} // namespace m4
