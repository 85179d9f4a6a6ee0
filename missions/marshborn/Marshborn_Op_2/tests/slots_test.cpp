// Marshborn_Op_2's groups whose fall decides something, slot by slot: the
// camp, a wave of invaders and each side of the war. Whichever end of its
// table dies last, the group's last death decides, and no death before it.
#include "Story.h"
#include "vhost/testing/Slots.h"

#include <string>
#include <vector>

using namespace m2;

namespace {

// A group: how the battle reaches its fight, where its table starts in the
// saved block (the first element's offset), which slots of the table it
// fills, and the call its last death makes.
struct GroupCase {
    const char* name;
    void (*reach)(Mission&);
    std::size_t table;
    std::size_t first;
    std::size_t last;
    const char* outcome;
};

struct DiesLastParam {
    GroupCase group;
    bool firstDiesLast;
};

void PrintTo(const DiesLastParam& p, std::ostream* os)
{
    *os << p.group.name << (p.firstDiesLast ? "_FirstSlotLast" : "_LastSlotLast");
}

// The player at the camp, which the giant leader led him to.
void AtTheCamp(Mission& m)
{
    TalkToGiantLeader(m);
    m.PlayerNear("WP_ETTIN_CAMP_TRIGGER", 15);
}

// The dwarf helped: his side against ten giants.
void WarOnTheDwarfSide(Mission& m)
{
    TakeDwarfQuest(m);
    TalkToDwarf(m, true);
    m.RunTimer(64);
}

// The camp cleared: the giants' side against twelve dwarf.
void WarOnTheGiantsSide(Mission& m)
{
    TalkToGiantLeader(m);
    ClearCamp(m);
    m.RunTimer(63);
}

// Offsets of the first element of the counted tables.
constexpr std::size_t kCampUnits = 520, kGiantReinforcements = 657, kDwarfGroup = 701, kInvaderWave = 753;

const GroupCase kGroups[] = {
    // The counted camp units stand in slots 3 to 15 (the giants before them).
    {"CampClearsTheWarCountdown", AtTheCamp, kCampUnits, 3, 15, "RegisterCountdownGameTimer(63, 120, -1)"},
    {"WaveCallsTheNext", BreakTownGrid, kInvaderWave, 0, 3, "RegisterCountdownGameTimer(79, 30, -1)"},
    {"EnemyGiantsWinTheWar", WarOnTheDwarfSide, kGiantReinforcements, 0, 9, "MissionObjectiveMarkAsComplete(142, true)"},
    {"OwnDwarfLoseTheWar", WarOnTheDwarfSide, kDwarfGroup, 0, 7, "MissionObjectiveMarkAsFailed(142, true)"},
    {"EnemyDwarfWinTheWar", WarOnTheGiantsSide, kDwarfGroup, 0, 11, "MissionObjectiveMarkAsComplete(142, true)"},
    {"OwnGiantsLoseTheWar", WarOnTheGiantsSide, kGiantReinforcements, 0, 4, "MissionObjectiveMarkAsFailed(142, true)"},
};

std::vector<DiesLastParam> BothEnds()
{
    std::vector<DiesLastParam> params;
    for (const GroupCase& g : kGroups)
        for (bool first : {true, false})
            params.push_back({g, first});
    return params;
}

class MarshbornOp2DiesLast : public ::testing::TestWithParam<DiesLastParam> {};

TEST_P(MarshbornOp2DiesLast, TheGroupsLastDeathDecidesWhicheverEndItIs)
{
    const GroupCase& g = GetParam().group;
    Mission m;
    m.Start();
    g.reach(m);
    const Bytes block = m.SaveBlock();
    std::vector<std::uint32_t> units;
    for (std::size_t slot = g.first; slot <= g.last; ++slot)
        units.push_back(WordAt(block, g.table + 4 * slot));
    for (std::uint32_t unit : units)
        ASSERT_NE(unit, kNone) << "the group fills its slots";
    vtest::ExpectLastDeathDecides(m, units, GetParam().firstDiesLast ? 0 : units.size() - 1, g.outcome);
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2DiesLast, ::testing::ValuesIn(BothEnds()),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

} // namespace
