// Vanguard_Op_2's tables of units, slot by slot: the revenants and the
// sunroof's three vampires each die last in turn (a count or an "any left
// alive" decides what follows), an ambush vampire takes each free slot and
// is found there when it dies, and each of the four statues falls.
#include "BlockLayout.h"
#include "VanguardOp2Test.h"

namespace vanguard2 {
namespace {

using vhost::Value;

std::string SlotName(const ::testing::TestParamInfo<int>& info)
{
    return "Slot" + std::to_string(info.param);
}

// ---- The revenants ------------------------------------------------------------------

// The third revenant's death, whichever slot's revenant it is, ends the
// rite: the braziers go out and the screen fades back. None before it does.
class VanguardOp2RevenantSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp2RevenantSlots, DiesLast)
{
    const int last = GetParam();
    V2 m;
    std::size_t mark = m.Mark();
    m.Near("WP_ANCIENT_SPIRIT", 24);
    m.Near("WP_ANCIENT_SPIRIT", 9);
    const std::uint32_t spirit = m.Created("UnitCreateWithScale(94, *)", mark);
    // The rite asked for and run: the revenants rise and are watched.
    mark = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(18, mark);
    m.Fire(BSE_DIALOGUE_WITH_NPC, spirit);
    m.AwaitTag(16, mark);
    m.RunTimer(21);
    for (int step = 0; step < 3; ++step)
        m.RunTimer(20);
    const Bytes block = m.SaveBlock();
    for (int s = 0; s < 3; ++s) {
        if (s != last) {
            EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, WordAt(block, Offset("revenants", s))),
                        Not(Contains(vtest::Line("FadeScreen(*)"))))
                << "slot " << s;
        }
    }
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, WordAt(block, Offset("revenants", last))),
                vtest::ContainsInOrder({"ObjectPlayAnimation(Brazier 4, 24, -1, false)", "FadeScreen(0, 0, 0, 0, 3)"}));
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("revenantsSlain")), 3u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp2RevenantSlots, ::testing::Values(0, 1, 2), SlotName);

// ---- The sunroof's three vampires ---------------------------------------------------

// The three drop in; the one of slot `last` outlives the other two. The
// ambush waves start 3 s after its death, not before.
class VanguardOp2SunroofSlots : public ::testing::TestWithParam<int> {};

// The sunroof's trigger (nothing in the mission arms it) and its three
// vampires; gives them in their slots' order.
std::vector<std::uint32_t> DropSunroofVampires(V2& m)
{
    m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VAMPIRE_SUNROOF_TRIGGER"), 10);
    m.RunTimer(24);
    m.RunTimer(25);
    m.RunTimer(26);
    const Bytes block = m.SaveBlock();
    std::vector<std::uint32_t> vampires;
    for (int s = 0; s < 3; ++s)
        vampires.push_back(WordAt(block, Offset("sunroofVampires", s)));
    return vampires;
}

TEST_P(VanguardOp2SunroofSlots, DiesLast)
{
    const int last = GetParam();
    V2 m;
    const std::vector<std::uint32_t> vampires = DropSunroofVampires(m);
    for (std::uint32_t v : vampires)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(v)}, Value::B(true));
    for (int s = 0; s < 3; ++s) {
        if (s != last) {
            m.b.AnswerFor("UnitIsUnitAlive", {Value::U(vampires[s])}, Value::B(false));
            m.Fire(BSE_UNIT_KILLED, vampires[s]);
            EXPECT_FALSE(m.TimerArmed(27)) << "slot " << last << " still lives";
        }
    }
    m.b.AnswerFor("UnitIsUnitAlive", {Value::U(vampires[last])}, Value::B(false));
    m.Fire(BSE_UNIT_KILLED, vampires[last]);
    EXPECT_NEAR(m.TimerDelay(27), 3.0, 1e-4);
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("vampiresSlain")), 3u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp2SunroofSlots, ::testing::Values(0, 1, 2), SlotName);

// ---- The ambush vampires' five slots ------------------------------------------------

// On hard the waves use all five slots. With the slots before `slot` held
// by living vampires and `slot` free, a wave makes its vampire there, and
// its death is found there and counted.
class VanguardOp2AmbushSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp2AmbushSlots, AWaveFillsTheFirstFreeSlotAndItsDeathCounts)
{
    const int slot = GetParam();
    V2 m(vtest::kHard);
    for (std::uint32_t v : DropSunroofVampires(m))
        m.Fire(BSE_UNIT_KILLED, v);
    ASSERT_TRUE(m.TimerArmed(27));
    Bytes block = m.SaveBlock();
    for (int s = 0; s < 5; ++s)
        SetWordAt(block, Offset("ambushVampires", s), 0x7A0u + s);
    ASSERT_TRUE(m.LoadBlock(block));
    for (int s = 0; s < 5; ++s)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(0x7A0u + s)}, Value::B(s < slot));

    const std::size_t mark = m.Mark();
    m.RunTimer(27);
    const std::uint32_t made = m.Created("UnitCreateWithStateAnimStateAndScale(*)", mark);
    block = m.SaveBlock();
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(WordAt(block, Offset("ambushVampires", s)), s == slot ? made : 0x7A0u + s) << "slot " << s;

    m.Fire(BSE_UNIT_KILLED, made);
    EXPECT_EQ(WordAt(m.SaveBlock(), Offset("vampiresSlain")), 4u);
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp2AmbushSlots, ::testing::Values(0, 1, 2, 3, 4), SlotName);

// ---- The four statues -------------------------------------------------------------

// The statue of slot `slot` falls (the last two once the drum of war has
// made them attackable): its byte alone is set and the player gets 500
// experience.
class VanguardOp2StatueSlots : public ::testing::TestWithParam<int> {};

TEST_P(VanguardOp2StatueSlots, AFallenStatueSetsItsOwnByte)
{
    const int slot = GetParam();
    V2 m;
    if (slot >= 2) {
        std::uint32_t keeper = 0, guardian = 0;
        m.ToGuardian(keeper, guardian);
        m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("DRUM_OF_WAR"), 47);
    }
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("VORM_STATUE_" + std::to_string(slot + 1))),
              Lines{"PlayerGiveGlobalExperience(0, 500, false, -1, true)"});
    const Bytes block = m.SaveBlock();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(block[Offset("statue" + std::to_string(s + 1) + "Broken")], s == slot ? 1 : 0) << "statue " << s + 1;
}

INSTANTIATE_TEST_SUITE_P(EachSlot, VanguardOp2StatueSlots, ::testing::Values(0, 1, 2, 3), SlotName);

} // namespace
} // namespace vanguard2
