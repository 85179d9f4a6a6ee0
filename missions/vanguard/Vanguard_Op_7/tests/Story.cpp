/*
 * Describes the mission's saved block field by field, in the order Save writes it, so tests can
 * read or patch single values. It also wraps the shared test mission with helpers that answer team
 * queries and fire the relic and pedestal context actions. LoadWith uses the layout to edit a real
 * save and load it back, and PlaceAllRelics chains pickup and pedestal actions for each of the
 * three slots.
 */
#include "Story.h"

namespace v7 {

namespace {

// The order must match Fields in SaveLoad.cpp, led by the version word. With 4-byte words and
// 1-byte flags the list sums to the 301 bytes of the block.
vtest::BlockLayout MakeLayout()
{
    std::vector<vtest::BlockField> f;
    auto word = [&](const std::string& n) { vtest::AddWord(f, n); };
    auto flag = [&](const std::string& n) { vtest::AddFlag(f, n); };
    auto words = [&](const std::string& n, unsigned int count) { vtest::AddWords(f, n, count); };
    word("StateVersion");
    word("ObjectivesScreenPending");
    words("SoundLevels", 4);
    flag("RitualMusicPlaying");
    word("HeartObject");
    word("HeartReserved");
    word("HeartAnimState");
    word("SealActive");
    word("RitualActive");
    words("RelicCarriers", 3);
    words("PedestalObjects", 3);
    flag("OrderTownLinePlayed");
    flag("HeartSealed");
    word("SealSound");
    words("AttackGroups", 3);
    // Casters are interleaved per slot, unit then timer, just as Fields writes them.
    for (int i = 0; i < 3; ++i) {
        word("Casters[" + std::to_string(i) + "].unit");
        word("Casters[" + std::to_string(i) + "].timer");
    }
    words("RelicBearers", 3);
    words("DroppedRelics", 3);
    flag("Objective75Shown");
    words("DarkRelicObjects", 3);
    words("RitualGroups", 3);
    flag("Objective74Shown");
    word("RitualSound");
    flag("Player1Beaten");
    flag("Player3Beaten");
    flag("Objective76Shown");
    word("MorphedUnitType");
    word("ColumnStaffUnit");
    word("ColumnAxeUnit");
    flag("ColumnsAwake");
    word("FirstTrap");
    words("ShrapnelObjects", 6);
    word("SecondTrap");
    word("LoneShrapnelObject");
    words("CinematicSounds", 4);
    words("ChantSounds", 3);
    words("HeartSounds", 8);
    words("ChannelSounds", 6);
    return vtest::BlockLayout(f);
}

} // namespace

const vtest::BlockLayout& Layout()
{
    static const vtest::BlockLayout layout = MakeLayout();
    return layout;
}

Mission::Mission(std::uint32_t difficulty) : vtest::Mission(VANGUARD_OP_7_PLUGIN, difficulty) {}

std::uint32_t Mission::Saved(const std::string& field)
{
    // This reads the named field from the block the mission saves now.
    return Layout().Get(SaveBlock(), field);
}

// This takes a fresh save, overwrites only the named fields, loads the result, and fails the test
// if Load returns false.
void Mission::LoadWith(const std::vector<std::pair<std::string, std::uint32_t>>& fields)
{
    Bytes block = SaveBlock();
    for (const auto& [name, value] : fields)
        Layout().Set(block, name, value);
    ASSERT_TRUE(LoadBlock(block));
}

void Mission::OnTeam(std::uint32_t unit, std::uint32_t team)
{
    // Every team query for this unit and team is answered with true.
    b.AnswerFor("UnitIsUnitOnTeam", {Value::U(unit), Value::U(team)}, Value::B(true));
}

Calls Mission::PickUp(std::uint32_t unit, std::uint32_t relic)
{
    // 48 is RELIC_ACTION, and the relic is passed before the unit.
    return FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 48, relic, unit);
}

Calls Mission::ActOnPedestal(std::uint32_t unit, unsigned int pedestal)
{
    // Pedestals are numbered from 1 here, so 1 gives the object named SEAL_PEDESTAL_1.
    return FireAndCalls(BSE_OBJECT_TYPE_CONTEXT_ACTION, 49, Id("SEAL_PEDESTAL_" + std::to_string(pedestal)), unit);
}

void Mission::PlaceAllRelics()
{
    const std::uint32_t hero = Hero();
    OnTeam(hero, 0);
    const auto relics = Relics();
    // Relic i goes to pedestal i + 1, so relics 0 to 2 land on pedestals 1 to 3, with the hero put
    // on team 0 first.
    for (unsigned int i = 0; i < 3; ++i) {
        PickUp(hero, relics.at(i));
        ActOnPedestal(hero, i + 1);
    }
}

} // namespace v7
