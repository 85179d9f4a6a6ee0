// Vanguard_Op_7's three-slot tables, slot by slot: each look-up, each walk
// over the slots and each first-free search meets its thing in every slot,
// the first and the last included, so that a loop that starts one late or
// stops one short fails a case that names its slot.
#include "Story.h"
#include "vhost/testing/Slots.h"

using namespace v7;
using vtest::OneInSlot;
using vtest::SlotField;

namespace {

std::string SlotName(const ::testing::TestParamInfo<int>& info)
{
    return "Slot" + std::to_string(info.param + 1);
}

// ---- Ritual groups -------------------------------------------------------------

// A ritual group that stands in slot s (the block puts it there) is placed
// at the five cast points of dark relic s+1, faces and chants at that relic,
// stops there when weakened, and when killed empties slot s and darkens
// that relic.
class VanguardOp7RitualSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp7RitualSlots, EachStageOfAGroupActsAtItsSlotsDarkRelic)
{
    const int s = GetParam();
    const std::string n = std::to_string(s + 1);
    const std::string relic = "DARK_RELIC_" + n, at = "WP_DARK_RELIC_" + n;
    Mission m;
    m.Setup();
    m.RunTimer(19);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0);
    const std::string g = m.Name(group);
    m.LoadWith(OneInSlot("RitualGroups", s, group));

    std::size_t mark = m.Mark();
    m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT " + g});
    Calls placed = m.CallsSince(mark);
    std::vector<std::string> points;
    for (int k = 1; k <= 5; ++k)
        points.push_back("UnitMoveWaypoint(*, " + at + "_CAST_" + std::to_string(k) + ", true, false, false, true)");
    points.push_back("RegisterCountdownGameTimer(20, 5, " + std::to_string(s) + ")");
    points.push_back("RegisterScriptGroupTotalUnitsLessThan(" + g + ", 5, -1)");
    EXPECT_THAT(placed, ContainsInOrder(points));

    EXPECT_THAT(m.TimerCalls(20), ContainsInOrder({"ScriptGroupAllUnitsFaceObject(" + g + ", " + relic + ", true, false)",
                                                   "RegisterCountdownGameTimer(21, 1, " + std::to_string(s) + ")"}));
    EXPECT_THAT(m.TimerCalls(21), ContainsInOrder({"ScriptGroupAllUnitsPlayAnimation(" + g + ", 71, -1, true)",
                                                   "ObjectPlayAnimation(" + relic + ", 1, -1, false)",
                                                   "SoundPlaySoundAtWaypoint(2010, " + at + ", 0.5, 3, -1, false)"}));
    const std::string chant = m.ResultOf("SoundPlaySoundAtWaypoint(2010, *");
    EXPECT_EQ(m.Saved(SlotField("ChantSounds", s)), m.IdOf(chant));

    mark = m.Mark();
    m.Script({"BSE_SCRIPT_GROUP_TOTAL_UNITS_LESS_THAN " + g});
    EXPECT_THAT(m.CallsSince(mark),
                ContainsInOrder({"SoundStopSound(" + chant + ", 2)", "ScriptGroupAllUnitsPlayAnimation(" + g + ", 30, -1, false)",
                                 "ScriptGroupAllUnitsSetIdle(" + g + ")", "ObjectPlayAnimation(" + relic + ", 30, -1, false)",
                                 "RegisterScriptGroupNumUnitsNearWaypoint(" + g + ", 5, " + at + ", 11)"}));

    EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_KILLED, group, 4),
                ::testing::ElementsAre(vtest::Line("ObjectPlayAnimation(" + relic + ", 30, -1, false)")));
    EXPECT_EQ(m.Saved(SlotField("RitualGroups", s)), kNone);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp7RitualSlots, ::testing::Values(0, 1, 2), SlotName);

// ---- Attack groups -------------------------------------------------------------

// What meets the attack group of slot s, the group a relic placed on
// pedestal s+1 sends there.
enum class AttackRoad {
    StealFromItsPedestal, // it reaches its pedestal, which holds a relic
    OnToTheTown,          // it reaches its pedestal, which is empty, then the town
    NoShamanAtItsPedestal,
    DeadShamanAtARelic,
    RelicAtADestroyPoint, // the relic it reached lies at destroy point s+1
};
struct AttackSlotCase {
    const char* name;
    AttackRoad road;
    int slot;
};
void PrintTo(const AttackSlotCase& c, std::ostream* os)
{
    *os << c.name << " slot " << c.slot;
}
class VanguardOp7AttackSlots : public ::testing::TestWithParam<AttackSlotCase> {};

TEST_P(VanguardOp7AttackSlots, TheGroupOfEachSlotIsFoundInItsSlot)
{
    const AttackSlotCase& c = GetParam();
    const std::string n = std::to_string(c.slot + 1);
    const std::string pedestal = "SEAL_PEDESTAL_" + n;
    Mission m;
    m.Start();
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    const std::uint32_t relic = m.Relics().at(c.slot);
    m.PickUp(hero, relic);
    const std::size_t sent = m.Mark();
    const Calls placed = m.ActOnPedestal(hero, c.slot + 1);
    const std::uint32_t group = m.CreatedBy("ScriptGroupCreateGroup(*", 0, sent);
    const std::string g = m.Name(group);
    const std::string shaman = m.Made("UnitCreate(220, 2, *", sent);
    EXPECT_THAT(placed, ContainsInOrder({"ScriptGroupMoveToWaypoint(" + g + ", WP_" + pedestal + ", true, false, false, false)",
                                         "RegisterScriptGroupNearWaypoint(" + g + ", WP_" + pedestal + ", 10)"}));
    ASSERT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), group);
    const std::uint32_t atPedestal = m.Id("WP_" + pedestal);

    switch (c.road) {
    case AttackRoad::StealFromItsPedestal:
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_NEAR_WAYPOINT, group, atPedestal),
                    HasLine("UnitActivateObject(" + shaman + ", " + pedestal + ", 49, true, false, true)"));
        EXPECT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), group);
        break;
    case AttackRoad::OnToTheTown: {
        // The hero takes the relic back: the pedestal is empty.
        m.ActOnPedestal(hero, c.slot + 1);
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_NEAR_WAYPOINT, group, atPedestal),
                    ContainsInOrder({"RegisterScriptGroupNearWaypoint(" + g + ", WP_ORDER_TOWN, 25)",
                                     "ScriptGroupMoveToWaypoint(" + g + ", WP_ORDER_TOWN, true, false, false, false)"}));
        EXPECT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), group);
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_NEAR_WAYPOINT, group, m.Id("WP_ORDER_TOWN")),
                    ContainsInOrder({"ScriptGroupAttackPlayer(" + g + ", 0)", "ScriptGroupRemoveGroup(" + g + ")"}));
        EXPECT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), kNone);
        break;
    }
    case AttackRoad::NoShamanAtItsPedestal:
        m.b.MarkDead(m.IdOf(shaman));
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_NEAR_WAYPOINT, group, atPedestal),
                    ContainsInOrder({"ScriptGroupAttackPlayer(" + g + ", 0)", "ScriptGroupRemoveGroup(" + g + ")"}));
        EXPECT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), kNone);
        break;
    case AttackRoad::DeadShamanAtARelic:
        // The shaman is found but not alive when the group reaches a relic.
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(m.IdOf(shaman))}, Value::B(false));
        EXPECT_THAT(m.FireAndCalls(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, group, 0, m.Relics().at(0)),
                    ContainsInOrder({"ScriptGroupAttackPlayer(" + g + ", 0)", "ScriptGroupRemoveGroup(" + g + ")"}));
        EXPECT_EQ(m.Saved(SlotField("AttackGroups", c.slot)), kNone);
        break;
    case AttackRoad::RelicAtADestroyPoint: {
        const std::uint32_t lying = m.Relics().at((c.slot + 1) % 3);
        m.LoadWith(OneInSlot("DroppedRelics", c.slot, lying));
        const Calls calls = m.FireAndCalls(BSE_SCRIPT_GROUP_MEMBER_NEAR_OBJECT_TYPE, group, 0, lying);
        EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(18, 3, " + g + ")"));
        EXPECT_THAT(calls, NoLine("UnitActivateObject(*"));
        break;
    }
    }
}

std::vector<AttackSlotCase> AttackSlotCases()
{
    const std::pair<const char*, AttackRoad> roads[] = {
        {"StealFromItsPedestal", AttackRoad::StealFromItsPedestal},
        {"OnToTheTown", AttackRoad::OnToTheTown},
        {"NoShamanAtItsPedestal", AttackRoad::NoShamanAtItsPedestal},
        {"DeadShamanAtARelic", AttackRoad::DeadShamanAtARelic},
        {"RelicAtADestroyPoint", AttackRoad::RelicAtADestroyPoint},
    };
    std::vector<AttackSlotCase> cases;
    for (const auto& [name, road] : roads)
        for (int slot = 0; slot < 3; ++slot)
            cases.push_back({name, road, slot});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp7AttackSlots, ::testing::ValuesIn(AttackSlotCases()),
                         [](const ::testing::TestParamInfo<AttackSlotCase>& info) {
                             return std::string(info.param.name) + "Slot" + std::to_string(info.param.slot + 1);
                         });

// The attack wave sends a group while fewer than two slots hold one: with
// every slot but this one taken it sends none; with only this one taken it
// sends one, into another slot.
class VanguardOp7AttackWaveSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp7AttackWaveSlots, TwoTakenSlotsStopTheWaveOneDoesNot)
{
    const int slot = GetParam();
    for (const bool twoTaken : {true, false}) {
        SCOPED_TRACE(twoTaken ? "every slot but this one taken" : "only this slot taken");
        Mission m;
        m.Start();
        vtest::BlockFields taken;
        for (int s = 0; s < 3; ++s)
            taken.push_back({SlotField("AttackGroups", s), (s == slot) != twoTaken ? 0x6A0u + s : kNone});
        m.LoadWith(taken);
        const Calls wave = m.TimerCalls(9);
        if (twoTaken) {
            EXPECT_THAT(wave, NoLine("ScriptGroupCreateGroup(*"));
        } else {
            EXPECT_THAT(wave, HasLine("ScriptGroupCreateGroup(*"));
            EXPECT_EQ(m.Saved(SlotField("AttackGroups", slot)), 0x6A0u + slot) << "a taken slot is not taken again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp7AttackWaveSlots, ::testing::Values(0, 1, 2), SlotName);

// ---- Carriers, bearers and relics at the destroy points ------------------------

class VanguardOp7CarrierSlots : public ::testing::TestWithParam<int> {};

// A carrier goes into the first free slot: the slots before `slot` are
// taken, `slot` and those after it free.
TEST_P(VanguardOp7CarrierSlots, APickUpStoresTheCarrierInTheFirstFreeSlot)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    vtest::BlockFields carriers;
    for (int s = 0; s < 3; ++s)
        carriers.push_back({SlotField("RelicCarriers", s), s < slot ? 0x6B0u + s : kNone});
    m.LoadWith(carriers);
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    m.PickUp(hero, m.Relics().at(0));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(m.Saved(SlotField("RelicCarriers", s)), s < slot ? 0x6B0u + s : s == slot ? hero : kNone) << s;
}

// Placing a relic clears the placer's own carrier slot, whichever it is.
TEST_P(VanguardOp7CarrierSlots, APlacementClearsThePlacersCarrierSlot)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    m.PickUp(hero, m.Relics().at(0));
    m.LoadWith(OneInSlot("RelicCarriers", slot, hero, 3, "", 0x6C0));
    m.ActOnPedestal(hero, 1);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(m.Saved(SlotField("RelicCarriers", s)), s == slot ? kNone : 0x6C0u) << s;
}

// A thief killed on its way is forgotten as a carrier (hidden from the
// player again) and as a bearer, in whichever slots it stood.
TEST_P(VanguardOp7CarrierSlots, AKilledThiefLeavesItsCarrierAndBearerSlots)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t thief = m.LizardHero(0);
    m.OnTeam(thief, 2);
    m.PickUp(thief, m.Relics().at(0));
    vtest::BlockFields fields = OneInSlot("RelicCarriers", slot, thief, 3, "", 0x6D0);
    for (const auto& f : OneInSlot("RelicBearers", slot, thief, 3, "", 0x6E0))
        fields.push_back(f);
    m.LoadWith(fields);
    EXPECT_THAT(m.KillCalls(thief), HasLine("UnitRevealUnitToPlayer(0, " + m.Name(thief) + ", false)"));
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m.Saved(SlotField("RelicCarriers", s)), s == slot ? kNone : 0x6D0u) << s;
        EXPECT_EQ(m.Saved(SlotField("RelicBearers", s)), s == slot ? kNone : 0x6E0u) << s;
    }
}

// A relic picked up from destroy point slot+1 is no longer lying there.
TEST_P(VanguardOp7CarrierSlots, APickedUpRelicLeavesItsDestroyPointSlot)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    const std::uint32_t relic = m.Relics().at(0);
    m.LoadWith(OneInSlot("DroppedRelics", slot, relic, 3, "", 0x6F0));
    const std::uint32_t hero = m.Hero();
    m.OnTeam(hero, 0);
    m.PickUp(hero, relic);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(m.Saved(SlotField("DroppedRelics", s)), s == slot ? kNone : 0x6F0u) << s;
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp7CarrierSlots, ::testing::Values(0, 1, 2), SlotName);

// ---- Casters ---------------------------------------------------------------------

// With a caster at every destroy point, the caster of slot `killed` dies
// while the one of slot `other` (or none, -1) channels as well: its relic
// can be taken again and its slot empties; the one script timer stops only
// when no other caster still channels on it.
struct CasterKillCase {
    int killed;
    int other;
};
void PrintTo(const CasterKillCase& c, std::ostream* os)
{
    *os << "killed " << c.killed << " other " << c.other;
}
class VanguardOp7CasterSlots : public ::testing::TestWithParam<CasterKillCase> {};

TEST_P(VanguardOp7CasterSlots, AKilledCasterStopsTheTimerOnlyWhenNoOtherChannels)
{
    const CasterKillCase& c = GetParam();
    Mission m;
    m.Setup();
    const std::size_t waves = m.Mark();
    m.Script({"wait 1081"}); // three caster waves: a caster at every destroy point
    std::uint32_t casters[3];
    vtest::BlockFields fields;
    for (int s = 0; s < 3; ++s) {
        casters[s] = m.Saved(SlotField("Casters", s, ".unit"));
        ASSERT_NE(casters[s], kNone) << s;
        // Each waits within 10 of its own slot's destroy point.
        const std::string point = "WP_DESTROY_POINT_" + std::to_string(s + 1);
        EXPECT_THAT(m.CallsSince(waves), ContainsInOrder({"RegisterUnitNearWaypoint(" + m.Name(casters[s]) + ", " + point + ", 10)",
                                                          "UnitMoveWaypoint(" + m.Name(casters[s]) + ", " + point +
                                                              ", true, false, false, true)"}))
            << s;
        fields.push_back({SlotField("Casters", s, ".timer"), s == c.killed || s == c.other ? 1u : kNone});
        fields.push_back({SlotField("DroppedRelics", s), 0x7A0u + s});
    }
    m.LoadWith(fields);
    const Calls killed = m.KillCalls(casters[c.killed]);
    EXPECT_THAT(killed, HasLine("ObjectSetContextTargetable(" + m.Name(0x7A0u + c.killed) + ", true)"));
    EXPECT_EQ(CountMatching(killed, "ObjectSetContextTargetable(*"), 1u);
    EXPECT_EQ(CountMatching(killed, "TimerStopScriptTimer(1)"), c.other < 0 ? 1u : 0u);
    for (int s = 0; s < 3; ++s) {
        const bool gone = s == c.killed;
        EXPECT_EQ(m.Saved(SlotField("Casters", s, ".unit")), gone ? kNone : casters[s]) << s;
        EXPECT_EQ(m.Saved(SlotField("Casters", s, ".timer")), gone || s != c.other ? kNone : 1u) << s;
        EXPECT_EQ(m.Saved(SlotField("DroppedRelics", s)), gone ? kNone : 0x7A0u + s) << s;
    }
}

INSTANTIATE_TEST_SUITE_P(EachPair, VanguardOp7CasterSlots,
                         ::testing::Values(CasterKillCase{0, -1}, CasterKillCase{1, -1}, CasterKillCase{2, -1},
                                           CasterKillCase{0, 1}, CasterKillCase{0, 2}, CasterKillCase{1, 0},
                                           CasterKillCase{1, 2}, CasterKillCase{2, 0}, CasterKillCase{2, 1}),
                         [](const ::testing::TestParamInfo<CasterKillCase>& info) {
                             const CasterKillCase& c = info.param;
                             return "Killed" + std::to_string(c.killed + 1) +
                                    (c.other < 0 ? std::string("Alone") : "While" + std::to_string(c.other + 1) + "Channels");
                         });

// ---- The heart -------------------------------------------------------------------

// Each pedestal and each dark relic counts: a seal needs all three pedestals
// holding, so the one at `slot` empty keeps it off; with all three holding
// every pedestal turns to the sealing state; the seal broken at `slot`
// turns the others back. A dark relic chanted at alone, whichever, drains
// the heart.
class VanguardOp7HeartSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp7HeartSlots, OnePedestalEmptyKeepsTheSealOff)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    for (int s = 0; s < 3; ++s)
        m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("SEAL_PEDESTAL_" + std::to_string(s + 1)))},
                      Value::U(s == slot ? 30 : 1));
    const Calls tick = m.CallsOf(m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 0)", m.Mark()));
    EXPECT_THAT(tick, NoLine("AddGameMessage(3, -1)"));
    EXPECT_THAT(tick, NoLine("ObjectSetHealthPercent(*"));
    EXPECT_EQ(m.Saved("SealActive"), 0u);
}

TEST_P(VanguardOp7HeartSlots, TheSealBrokenAtOnePedestalTurnsTheOthersBack)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    m.PlaceAllRelics();
    const Calls begin = m.CallsOf(m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 0)", m.Mark()));
    for (int s = 1; s <= 3; ++s)
        EXPECT_THAT(begin, HasLine("ObjectPlayAnimation(SEAL_PEDESTAL_" + std::to_string(s) + ", 79, -1, false)"));
    const std::uint32_t thief = m.LizardHero(0);
    m.OnTeam(thief, 2);
    m.ActOnPedestal(thief, slot + 1);
    const Calls end = m.CallsOf(m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 0)", m.Mark()));
    EXPECT_THAT(end, HasLine("AddGameMessage(7, -1)"));
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(CountMatching(end, "ObjectPlayAnimation(SEAL_PEDESTAL_" + std::to_string(s + 1) + ", 1, -1, false)"),
                  s == slot ? 0u : 1u)
            << s;
}

TEST_P(VanguardOp7HeartSlots, ADarkRelicChantedAtAloneDrainsTheHeart)
{
    const int slot = GetParam();
    Mission m;
    m.Start();
    m.b.AnswerFor("ObjectGetAnimationState", {Value::U(m.Id("DARK_RELIC_" + std::to_string(slot + 1)))}, Value::U(1));
    const Calls tick = m.CallsOf(m.AwaitReport("*Event(BSE_COUNTDOWN_TIMER_EXPIRED, 4, *, 1)", m.Mark()));
    EXPECT_THAT(tick, HasLine("AddGameMessage(4, -1)"));
    EXPECT_THAT(tick, HasLine("ObjectSetHealthPercent(HEART_OF_VELSARIS, 49.85)"));
    EXPECT_EQ(m.Saved("RitualActive"), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp7HeartSlots, ::testing::Values(0, 1, 2), SlotName);

} // namespace
