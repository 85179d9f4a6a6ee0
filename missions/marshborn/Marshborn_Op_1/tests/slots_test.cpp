// Marshborn_Op_1's groups of watched units, slot by slot: a death in the
// first slot and in the last is found among its group, and where the whole
// group's fall decides an objective, the objective comes with the last death
// whichever slot dies last, and not before.
#include "Story.h"
#include "vhost/testing/Slots.h"

#include <string>
#include <vector>

using namespace m1;

namespace {

// A group whose last death gives `outcome`: the field holding its units,
// how many, what leads to the fight, and the call the last death makes.
struct DiesLastCase {
    const char* name;
    std::uint32_t difficulty;
    const char* field;
    std::uint32_t count;
    void (*reach)(Mission&);
    const char* outcome;
};

struct DiesLastParam {
    DiesLastCase group;
    std::uint32_t slot; // the slot that dies last
};

void PrintTo(const DiesLastParam& p, std::ostream* os)
{
    *os << p.group.name << "_Slot" << p.slot;
}

// The skinks and their rogues at each other.
void SkinkFight(Mission& m)
{
    m.PlayerNear("WP_SKINK_TROUBLE_TRIGGER", 10);
}

// The bridge's archer has spoken and its rangers have turned.
void BridgeFight(Mission& m)
{
    m.PlayerNear("WP_FORTIFIED_BRIDGE_TRIGGER", 10);
    m.AwaitTag(22, 0);
}

// The tomb woken and its mummy dead: its five undead stand.
void TombWithoutItsMummy(Mission& m)
{
    WakeTomb(m);
    m.KillField("Mummy");
}

// Everything objective 140 waits for is dead but the pike creatures, all
// twelve woken.
void OnlyThePikesStand(Mission& m)
{
    ClearTombButThePikes(m);
    for (std::uint32_t i = 0; i < 12; ++i)
        HurtPikeCreature(m, m.Saved("PikeCreatures", i));
}

// On hard, the same with the pikes dead and the three hard undead risen.
void OnlyTheHardUndeadStand(Mission& m)
{
    ClearTombButThePikes(m);
    KillPikeCreatures(m);
    m.PlayerNear("WP_HARD_ZOMBIE_SPAWN", 10);
    m.RunTimer(48); // the last of the three to rise
}

void Nothing(Mission&) {}

const DiesLastCase kGroups[] = {
    {"SkinksFailObjective62", kNormal, "Skinks", 5, SkinkFight, "MissionObjectiveMarkAsFailed(62, true)"},
    {"RoguesFreeTheCaptives", kNormal, "SkinkRogues", 3, SkinkFight, "MissionObjectiveMarkAsComplete(62, true)"},
    {"RangersClearTheBridge", kNormal, "BridgeRangers", 3, BridgeFight, "MissionObjectiveMarkAsComplete(61, true)"},
    {"MinotaursClearTheMaze", kNormal, "MazeMinotaurs", 10, Nothing, "MissionObjectiveMarkAsComplete(139, true)"},
    {"TombUndeadClearTheTomb", kNormal, "TombZombies", 5, TombWithoutItsMummy,
     "MissionObjectiveMarkAsComplete(66, true)"},
    {"PikesCompleteObjective140", kNormal, "PikeCreatures", 12, OnlyThePikesStand,
     "MissionObjectiveMarkAsComplete(140, true)"},
    {"HardUndeadCompleteObjective140", kHard, "HardZombies", 3, OnlyTheHardUndeadStand,
     "MissionObjectiveMarkAsComplete(140, true)"},
};

std::vector<DiesLastParam> FirstAndLastSlots()
{
    std::vector<DiesLastParam> params;
    for (const DiesLastCase& g : kGroups)
        for (std::uint32_t slot : {0u, g.count - 1})
            params.push_back({g, slot});
    return params;
}

class MarshbornOp1DiesLast : public ::testing::TestWithParam<DiesLastParam> {};

TEST_P(MarshbornOp1DiesLast, TheGroupsLastDeathDecidesWhicheverSlotItIs)
{
    const DiesLastCase& g = GetParam().group;
    const std::uint32_t last = GetParam().slot;
    Mission m(g.difficulty);
    m.Start();
    g.reach(m);
    std::vector<std::uint32_t> units;
    for (std::uint32_t i = 0; i < g.count; ++i)
        units.push_back(m.Saved(g.field, i));
    vtest::ExpectLastDeathDecides(m, units, last, g.outcome);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp1DiesLast, ::testing::ValuesIn(FirstAndLastSlots()),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// The rogues die while only the skink in one slot lives: that skink saves
// objective 62; and a skink that dies once the captives are freed changes
// nothing.
class MarshbornOp1SkinkSlots : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp1SkinkSlots, TheOneSkinkLeftSavesTheCaptives)
{
    const std::uint32_t alive = GetParam();
    Mission m;
    m.Start();
    SkinkFight(m);
    for (std::uint32_t i = 0; i < 5; ++i)
        if (i != alive)
            m.KillField("Skinks", i);
    for (std::uint32_t i = 0; i < 3; ++i)
        m.KillField("SkinkRogues", i);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(62, true)"), 1u);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsFailed(62, true)"), 0u);
    EXPECT_TRUE(m.KillCalls(m.Saved("Skinks", alive)).empty());
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp1SkinkSlots, ::testing::Values(0u, 4u),
                         [](const auto& info) { return "Slot" + std::to_string(info.param); });

// A potion shelf destroyed in the first or the last slot is found among the
// four: its slot is emptied and one shelf fewer stands, silently.
class MarshbornOp1ShelfSlots : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp1ShelfSlots, ADestroyedShelfLeavesItsSlot)
{
    const std::uint32_t slot = GetParam();
    Mission m;
    m.Start();
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Saved("PotionShelves", slot)).empty());
    EXPECT_EQ(m.Saved("PotionShelves", slot), kNone);
    EXPECT_EQ(m.Saved("ShelvesStanding"), 3u);
}

INSTANTIATE_TEST_SUITE_P(, MarshbornOp1ShelfSlots, ::testing::Values(0u, 3u),
                         [](const auto& info) { return "Slot" + std::to_string(info.param); });

} // namespace
