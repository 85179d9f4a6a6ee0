/*
 * Runs the story steps that Story.h declares by firing host events at named units and waypoints on
 * a Mission. Each step answers a query the mission may make, or waits on a tag or timer the
 * mission armed. ByteAt reads one byte of a saved block, reporting a test failure instead of
 * reading past its end.
 */
#include "Story.h"

namespace m2 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_2_PLUGIN, difficulty, champion)
{
}

std::vector<std::string> CampMembers()
{
    return {"Ranger 0",    "Ranger 1",    "Ranger 2",    "Ranger 3",    "Ranger 4",    "Ranger 5",  "Barbarian 0",
            "Barbarian 1", "Barbarian 2", "Barbarian 3", "Barbarian 4", "Cleric 0",    "Cleric 1"};
}

void TalkToGiantLeader(Mission& m)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(GiantLeader()));
    m.AwaitTag(43, from);
}

std::size_t ClearCamp(Mission& m)
{
    m.PlayerNear("WP_ETTIN_CAMP_TRIGGER", 15);
    std::size_t at = npos;
    for (const std::string& name : CampMembers())
        at = m.Kill(m.Id(name));
    return at;
}

void TakeDwarfQuest(Mission& m)
{
    TalkToDwarf(m, false);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 105, kNone);
}

std::size_t TalkToDwarf(Mission& m, bool itemHeld)
{
    // Registered before the talk fires, so a PlayerHasPickupItem(0, 105) query made while handling
    // the talk gets itemHeld.
    m.b.AnswerFor("PlayerHasPickupItem", {Value::U(0), Value::U(105)}, Value::B(itemHeld));
    return m.Fire(BSE_DIALOGUE_WITH_NPC, m.Id("UNIT_DUERGAR_LEADER"));
}

void BreakTownGrid(Mission& m)
{
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_GRID"));
    m.RunTimer(38);
    m.RunTimer(37);
}

std::uint8_t ByteAt(const Bytes& block, std::size_t offset)
{
    // The comma operator records the failure and then returns 0, so a bad offset yields a failed
    // check rather than an out-of-range read.
    if (offset >= block.size())
        return ADD_FAILURE() << "offset " << offset << " past the block", 0;
    return block[offset];
}

} // namespace m2
