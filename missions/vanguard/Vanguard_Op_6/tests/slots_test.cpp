// Vanguard_Op_6's three-slot tables, slot by slot: the turrets (each with
// its beam effect), the iron golems and the tainted graves. Where a count decides what follows
// (the generator replaced, the spirit called), the one that falls last is
// each time another, the first slot and the last; a look-up that skips the
// first slot or stops one short then acts one death early or never.
#include "Story.h"
#include "vhost/testing/Slots.h"

using namespace v6;

namespace {

struct LastCase {
    const char* name;
    int last; // the slot that falls last; the others fall in slot order
};
void PrintTo(const LastCase& c, std::ostream* os)
{
    *os << c.name;
}
std::string LastName(const ::testing::TestParamInfo<LastCase>& info)
{
    return info.param.name;
}

// ---- The turrets ---------------------------------------------------------------------

class VanguardOp6TurretSlots : public ::testing::TestWithParam<LastCase> {};

// Each turret is stunned by the spell and recovers by its own name, ends
// its own beam when it falls, and the third to fall, whichever slot it
// holds, replaces the generator.
TEST_P(VanguardOp6TurretSlots, EachFallEndsItsOwnBeamAndTheThirdReplacesTheGenerator)
{
    Mission m;
    m.Start();
    const std::vector<int> order = vtest::OrderWithLast(3, GetParam().last);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string n = std::to_string(order[k] + 1);
        const std::string turret = "DUSKBORN_TURRET_" + n;
        EXPECT_THAT(m.FireAndCalls(BSE_SPELL_ACTIVATED_ON_BUILDING, m.Id(turret), 291),
                    HasLine("RegisterCountdownGameTimer(21, 30, " + turret + ")"))
            << turret;
        const Calls fall = m.FireAndCalls(BSE_BUILDING_KILLED, m.Id(turret));
        EXPECT_THAT(fall, HasLine("EffectKillEffect(Effect#" + n + ")")) << turret;
        EXPECT_EQ(CountMatching(fall, "EffectKillEffect(*"), 1u) << turret;
        if (k + 1 < order.size())
            EXPECT_THAT(fall, NoLine("ObjectReplaceObject(*")) << turret;
        else
            EXPECT_THAT(fall, ContainsInOrder({"ObjectReplaceObject(DUSKBORN_GENERATOR, 449, 1, true)",
                                               "RegisterObjectDestroyed(Replacement#1)"}));
    }
    EXPECT_EQ(m.Saved("TurretsDestroyed"), 3u);
}

INSTANTIATE_TEST_SUITE_P(FallsLast, VanguardOp6TurretSlots,
                         ::testing::Values(LastCase{"Slot0", 0}, LastCase{"Slot2", 2}), LastName);

// ---- The iron golems -----------------------------------------------------------------

class VanguardOp6GolemSlots : public ::testing::TestWithParam<LastCase> {};

// The third golem to die, whichever slot it holds, calls the spirit a
// second later; no earlier death does.
TEST_P(VanguardOp6GolemSlots, TheThirdDeathCallsTheSpirit)
{
    Mission m;
    m.Start();
    m.Near("WP_PRESSURE_PAD_TRIGGER", 2);
    for (std::uint32_t timer : {12u, 13u, 14u})
        m.RunTimer(timer);
    const std::vector<int> order = vtest::OrderWithLast(3, GetParam().last);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string golem = "Iron Golem " + std::to_string(order[k]);
        const Calls death = m.KillCalls(golem);
        if (k + 1 < order.size())
            EXPECT_THAT(death, NoLine("RegisterCountdownGameTimer(15, *")) << golem;
        else
            EXPECT_EQ(death, (Calls{"RegisterCountdownGameTimer(15, 1, -1)"}));
    }
    EXPECT_EQ(m.Saved("GolemsSlain"), 3u);
}

INSTANTIATE_TEST_SUITE_P(DiesLast, VanguardOp6GolemSlots,
                         ::testing::Values(LastCase{"Slot0", 0}, LastCase{"Slot2", 2}), LastName);

// ---- The tainted graves ----------------------------------------------------------------

// The graves by slot: GraveObject1 to GraveObject3 are these map objects.
const char* const kGraves[3] = {"Tainted Grave 0", "Tainted Grave 2", "Tainted Grave 1"};

class VanguardOp6GraveSlots : public ::testing::TestWithParam<LastCase> {};

// With the keeper dead, the mausoleum rises when the last tainted grave is
// cleansed, whichever slot it holds, and not while one is still tainted.
TEST_P(VanguardOp6GraveSlots, TheLastGraveCleansedRaisesTheMausoleum)
{
    Mission m;
    m.Start();
    m.Near("WP_MAUSOLEUM_EVENT", 5);
    m.RunTimer(7);
    for (const char* grave : kGraves)
        m.SetTainted(grave, true);
    EXPECT_THAT(m.KillSaved("GraveKeeperUnit"), NoLine("PlaceOfPowerCreateAtObject(*"));
    const std::vector<int> order = vtest::OrderWithLast(3, GetParam().last);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const char* grave = kGraves[order[k]];
        m.SetTainted(grave, false);
        const Calls cleansed = m.FireAndCalls(BSE_OBJECT_HAS_SPELL_ATTACHED, m.Id(grave), 285, 0);
        EXPECT_THAT(cleansed, HasLine(std::string("RegisterObjectHasSpellAttached(") + grave + ", 285, true)")) << grave;
        if (k + 1 < order.size())
            EXPECT_THAT(cleansed, NoLine("PlaceOfPowerCreateAtObject(*")) << grave;
        else
            EXPECT_THAT(cleansed, HasLine("PlaceOfPowerCreateAtObject(55, MAUSOLEUM_PLACE_OF_POWER)")) << grave;
    }
    EXPECT_EQ(m.Saved("MausoleumRaised"), 1u);
}

INSTANTIATE_TEST_SUITE_P(CleansedLast, VanguardOp6GraveSlots,
                         ::testing::Values(LastCase{"Slot0", 0}, LastCase{"Slot2", 2}), LastName);

} // namespace
