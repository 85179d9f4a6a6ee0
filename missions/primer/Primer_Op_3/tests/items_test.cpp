// The two guards and their items: each item created once where its guard
// fell, both offered together once both guards are dead, picked up one at
// a time, and the check that follows the second pick-up.
#include "PrimerOp3Test.h"

namespace primer3 {
namespace {

const std::string kScroll = "Object#1";
const std::string kPotion = "Object#2";

Lines ScrollCreated(const std::string& id)
{
    return {"ObjectCreateObject(1018, 0, " + id + ", WP_DROP_SCROLL, 0)",
            "ObjectSetContextTargetable(" + id + ", false)"};
}
Lines PotionCreated(const std::string& id)
{
    return {"ObjectCreateObject(717, 0, " + id + ", WP_DROP_POTION, 0)",
            "ObjectSetContextTargetable(" + id + ", false)"};
}
// The step for both guards dead, with the items it still has to create.
Lines BothDead(const std::string& scroll, const std::string& potion, const Lines& created)
{
    Lines s = Says({4270, 4275, 4285, 4290});
    Append(s, created);
    Append(s, Says({4295, 4300, 4305, 4310}));
    Append(s, {"RegisterObjectDestroyed(" + potion + ")", "RegisterObjectDestroyed(" + scroll + ")",
               "ObjectSetContextTargetable(" + potion + ", true)", "ObjectSetContextTargetable(" + scroll + ", true)"});
    return s;
}
Lines MissionEndsAtTheItems()
{
    Lines s = Says({4390, 4395, 4400, 4405});
    s.push_back("EndGame(true, 55)");
    return s;
}

TEST_F(PrimerOp3, GuardsDyingOneAfterTheOther)
{
    ToStage10();
    // The first death only drops the scroll, not yet to be picked up.
    Lines first = ScrollCreated(kScroll);
    first.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), first);

    Lines second = PotionCreated(kPotion);
    second.push_back("UnitIsUnitAlive(MINOTAUR_1)");
    Append(second, BothDead(kScroll, kPotion, {}));
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2")), second);
    // Stage 11 arms no reminder.
    EXPECT_FALSE(b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, 10u));
}

TEST_F(PrimerOp3, SecondGuardFirstDropsThePotionFirst)
{
    ToStage10();
    Lines first = PotionCreated("Object#1");
    first.push_back("UnitIsUnitAlive(MINOTAUR_1)");
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2")), first);

    Lines second = ScrollCreated("Object#2");
    second.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    Append(second, BothDead("Object#2", "Object#1", {}));
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), second);
}

// Both guards fall in the same moment: the first report already finds the
// other guard dead and offers both items; the second report must neither
// drop its item again nor repeat the step.
TEST_F(PrimerOp3, GuardsDyingTogetherDropEachItemOnce)
{
    ToStage10();
    b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(Id("MINOTAUR_1"))}, vhost::Value::B(false));
    b.AnswerFor("UnitIsUnitAlive", {vhost::Value::U(Id("MINOTAUR_2"))}, vhost::Value::B(false));

    Lines first = ScrollCreated(kScroll);
    first.push_back("UnitIsUnitAlive(MINOTAUR_2)");
    Append(first, BothDead(kScroll, kPotion, PotionCreated(kPotion)));
    EXPECT_EQ(FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_1")), first);

    const Lines second = FireAndCalls(BSE_UNIT_KILLED, Id("MINOTAUR_2"));
    for (const std::string& call : second)
        EXPECT_EQ(call.rfind("UnitIsUnitAlive(", 0), 0u) << call;
    EXPECT_EQ(Count(PotionCreated(kPotion)[0]), 1);
    EXPECT_EQ(Count(Line(4270)), 1);

    // Both picked up with no potion held: the mission ends, once.
    std::vector<unsigned> items;
    for (const vhost::Registration& r : b.Pending())
        if (r.code == BSE_OBJECT_DESTROYED)
            items.push_back(r.a[0]);
    ASSERT_EQ(items.size(), 2u);
    for (unsigned item : items)
        EXPECT_EQ(Fire(BSE_OBJECT_DESTROYED, item), 1u);
    EXPECT_EQ(b.EndGameCount(), 1);
    EXPECT_EQ(b.Cause(), BSE_OBJECT_DESTROYED);
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(PrimerOp3, EachPickUpHidesTheOtherItemWhileItsLinesPlay)
{
    ToStage11();
    const std::string scroll = b.NameOf(m_Scroll), potion = b.NameOf(m_Potion);
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_DESTROYED, m_Potion),
              (Lines{"RegisterPlayerLostPickupItem(0, 2, -1)", "ObjectSetContextTargetable(" + scroll + ", false)",
                     Line(4330), Line(4335), "ObjectSetContextTargetable(" + scroll + ", true)"}));
    b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(1));
    EXPECT_EQ(FireAndCalls(BSE_OBJECT_DESTROYED, m_Scroll),
              (Lines{"ObjectSetContextTargetable(" + potion + ", false)", Line(4315),
                     "PlayerGetTotalPickupItemsOfType(0, 2)", Line(4340), "RegisterBackpackClosed(0)",
                     Reminder(12)}));
}

// After both pick-ups: the mission ends at once if the potion is gone (lost
// before, or none held); otherwise the backpack lesson begins.
struct ItemsCase {
    const char* what;
    bool lost;     // the potion item lost between the two pick-ups
    unsigned held; // what the item count answers
    bool ends;
};

class PrimerOp3ItemsCheck : public PrimerOp3, public ::testing::WithParamInterface<ItemsCase> {};

TEST_P(PrimerOp3ItemsCheck, AfterTheSecondPickUp)
{
    const ItemsCase& c = GetParam();
    ToStage11();
    b.Answer("PlayerGetTotalPickupItemsOfType", vhost::Value::U(c.held));
    Fire(BSE_OBJECT_DESTROYED, m_Potion);
    if (c.lost)
        Fire(BSE_PLAYER_LOST_PICKUP_ITEM, 0, 2);
    const Lines calls = FireAndCalls(BSE_OBJECT_DESTROYED, m_Scroll);
    ASSERT_GE(calls.size(), 2u);
    const Lines tail(calls.begin() + 2, calls.end()); // after hiding the potion and line 4315
    Lines expected;
    if (!c.lost)
        expected.push_back("PlayerGetTotalPickupItemsOfType(0, 2)");
    Append(expected, c.ends ? MissionEndsAtTheItems() : Lines{Line(4340), "RegisterBackpackClosed(0)", Reminder(12)});
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(b.Ended(), c.ends);
    if (c.ends) {
        EXPECT_EQ(b.Cause(), BSE_OBJECT_DESTROYED);
        EXPECT_EQ(b.EndGameCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PrimerOp3ItemsCheck,
                         ::testing::Values(ItemsCase{"potion_lost", true, 1, true},
                                           ItemsCase{"no_potion_held", false, 0, true},
                                           ItemsCase{"potion_held", false, 1, false}),
                         [](const ::testing::TestParamInfo<ItemsCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace primer3
