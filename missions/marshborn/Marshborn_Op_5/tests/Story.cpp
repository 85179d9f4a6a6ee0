#include "Story.h"

namespace m5 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(MARSHBORN_OP_5_PLUGIN, difficulty, champion)
{
}

void Mission::Start()
{
    Setup();
    RunTimer(0);
}

std::size_t Mission::PlayerNear(const char* waypoint, std::uint32_t radius)
{
    return Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, Id(waypoint), radius);
}

std::string PassStrengthTrial(Mission& m)
{
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_1", 30);
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *", from);
    m.PlayerNear("WP_SPIRIT_1", 10);
    m.AwaitTag(38, from);
    m.PlayerNear("WP_CHAMBER_1_CENTER", 7);
    m.RunTimer(40);
    m.RunTimer(41);
    for (int timer : {42, 45, 48}) {
        const std::size_t at = m.RunTimer(timer);
        m.Kill(m.CreatedBy("UnitCreateAtExactWaypointLocation(*, 8, *, WP_TRIAL_1_SPAWN, *", 2, at));
        m.RunTimer(timer + 1);
        m.RunTimer(timer + 2);
    }
    return spirit;
}

std::string PassWitsTrial(Mission& m)
{
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_SPIRIT_2", 30);
    const std::string spirit = m.Made("UnitCreateAtExactWaypointLocation(104, 7, *", from);
    m.PlayerNear("WP_SPIRIT_2", 10);
    m.AwaitTag(53, from);
    m.PlayerNear("WP_TRIAL_2", 12);
    m.RunTimer(55);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_MOON_PEDESTAL"), 333);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SUN_PEDESTAL"), 334);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("OBJECT_SWORD_PEDESTAL"), 335);
    return spirit;
}

void TakeReward(Mission& m, const std::string& spirit, std::uint32_t tag)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.U(spirit));
    m.AwaitTag(tag, from);
}

void JoinEgg(Mission& m, bool strengthFirst)
{
    const std::string strength = PassStrengthTrial(m);
    TakeReward(m, strength, 39);
    const std::string wits = PassWitsTrial(m);
    TakeReward(m, wits, 54);
    const std::uint32_t first = strengthFirst ? 119 : 111;
    const std::uint32_t second = strengthFirst ? 111 : 119;
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, first, kNone);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, second, kNone);
    m.RunTimer(71);
}

void OpenNomadPassageUpToDelivery(Mission& m)
{
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_NOMAD_1", 15);
    m.PlayerNear("WP_NOMAD_1", 30);
    m.AwaitTag(58, from);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 59, kNone);
    const std::size_t at = m.PlayerNear("WP_PASS_MINO_1", 30);
    for (std::uint32_t minotaur : m.AllCreatedBy("UnitCreate*(*, 8, *, WP_PASS_MINO_*", 2, at))
        m.Kill(minotaur);
}

void DeliverNomadItem(Mission& m)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.CreatedBy("UnitCreateAtExactWaypointLocation(105, 7, *", 2));
    m.AwaitTag(60, from);
    for (int timer : {61, 62, 63})
        m.RunTimer(timer);
}

std::uint32_t WordAt(const Bytes& block, std::size_t offset)
{
    std::uint32_t w = 0;
    for (int k = 3; k >= 0; --k)
        w = (w << 8) | block.at(offset + static_cast<std::size_t>(k));
    return w;
}

void PutWordAt(Bytes& block, std::size_t offset, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        block.at(offset + static_cast<std::size_t>(k)) = static_cast<unsigned char>(value >> (8 * k));
}

} // namespace m5
