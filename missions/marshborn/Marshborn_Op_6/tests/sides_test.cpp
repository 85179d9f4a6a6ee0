// Marshborn_Op_6: the side areas, each driven through the host firing only
// what the mission armed.
#include "Story.h"

using namespace m6;
using vtest::ContainsInOrder;
using vtest::CountMatching;

namespace {

// ---- The sealed room ---------------------------------------------------------

TEST(MarshbornOp6SealedRoom, FiguresWakeOnlyAfterTheItemAndTurnToPlayerEight)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_SEALED_ROOM_TRIGGER", 20);
    const std::vector<std::uint32_t> figures = m.AllCreatedBy("UnitCreate(47, 3, *", 2, mark);
    ASSERT_EQ(figures.size(), 4u);
    const Calls entered = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(entered, "UnitPlayAnimationLooped(*, 83, -1)"), 4u);
    EXPECT_EQ(CountMatching(entered, "UnitChangePlayer(*"), 0u);
    // No figure completes an animation it was never asked to play.
    EXPECT_FALSE(m.b.FindPending(BSE_ANIMATION_COMPLETE, figures[0]).has_value());

    const Calls taken = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 93, kNone);
    EXPECT_EQ(CountMatching(taken, "UnitPlayAnimationOnce(*, 84, -1)"), 4u);
    EXPECT_EQ(CountMatching(taken, "RegisterAnimationComplete(*, -1)"), 4u);
    const std::string f = m.Name(figures[2]);
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, figures[2], kNone, 0),
              (Calls{"UnitChangePlayer(" + f + ", 8)", "UnitSetNonInteractable(" + f + ", false)",
                     "UnitAttackPlayerUnit(" + f + ", 0, false)"}));
}

TEST(MarshbornOp6SealedRoom, TheItemBeforeTheRoomOrdersNoEmptySlot)
{
    Mission m;
    m.Start();
    const Calls taken = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 93, kNone);
    EXPECT_EQ(CountMatching(taken, "UnitPlayAnimationOnce(*"), 0u);
    EXPECT_EQ(CountMatching(taken, "RegisterAnimationComplete(*"), 0u);
}

TEST(MarshbornOp6SealedRoom, BreakingTheRodGivesLoreSixteenWithItsNoticeThenThirtySixToForty)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_SEALED_ROOM_TRIGGER", 20);
    const std::uint32_t rod = m.CreatedBy("ObjectCreateObject(1036, 0, *, WP_SEALED_ROOM_ROD, 0)", 2, mark);
    EXPECT_EQ(m.FireAndCalls(BSE_OBJECT_DESTROYED, rod, 0, 0),
              (Calls{"AddLoreEntry(16, true)", "AddLoreEntry(36, false)", "AddLoreEntry(37, false)",
                     "AddLoreEntry(38, false)", "AddLoreEntry(39, false)", "AddLoreEntry(40, false)",
                     "PlayerRemoveMissionItem(0, 103)"}));
}

// ---- The schematic room -----------------------------------------------------

TEST(MarshbornOp6Schematic, OnlyTheThirdLurkerDropsTheObject)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_SCHEMATIC_TRIGGER", 20);
    const std::vector<std::string> lurkers = m.AllMade("UnitCreate(201, 1, *", mark);
    ASSERT_EQ(lurkers.size(), 3u);
    const Calls calls = m.CallsSince(mark);
    EXPECT_EQ(CountMatching(calls, "UnitSetObjectDrop(*"), 1u);
    EXPECT_EQ(CountMatching(calls, "UnitSetObjectDrop(" + lurkers[2] + ", 84)"), 1u);
    EXPECT_EQ(CountMatching(calls, "UnitFillOutSquad(*"), 3u);
}

// ---- The armory ------------------------------------------------------------

struct ArmoryFixture {
    Mission m;
    std::size_t filled = 0;
    std::vector<std::uint32_t> containers;
    ArmoryFixture()
    {
        m.Start();
        filled = m.Mark();
        m.PlayerNear("WP_ARMORY_TRIGGER", 20);
        containers = m.AllCreatedBy("ObjectCreateObject(1039, 0, *", 2, filled);
    }
};

TEST(MarshbornOp6Armory, FillsOnceWithEightContainersAndFourSleepingGolems)
{
    ArmoryFixture f;
    ASSERT_EQ(f.containers.size(), 8u);
    const Calls calls = f.m.CallsSince(f.filled);
    EXPECT_EQ(CountMatching(calls, "UnitCreate(25, 8, *, *, true, true)"), 4u);
    EXPECT_EQ(CountMatching(calls, "RegisterObjectContextAction(*, 47)"), 8u);
    EXPECT_THAT(calls, ContainsInOrder(Calls{"ObjectCreateObject(1039, 0, *, WP_ARMORY_GOLEM_GUARDS_1, 90)",
                                             "ObjectCreateObject(1039, 0, *, WP_ARMORY_GOLEM_3, 180)",
                                             "ObjectCreateObject(1039, 0, *, WP_ARMORY_GOLEM_GUARDS_2, -90)",
                                             "UnitCreate(25, 8, *, WP_ARMORY_GOLEM_GUARDS_1, true, true)",
                                             "UnitFaceWaypoint(*, WP_ARMORY_GOLEM_GUARDS_2, false, false)",
                                             "UnitCreate(25, 8, *, WP_ARMORY_GOLEM_GUARDS_2, true, true)",
                                             "UnitFaceWaypoint(*, WP_ARMORY_GOLEM_GUARDS_1, false, false)",
                                             "RegisterPlayerNearWaypoint(0, WP_ARMORY_TRIGGER, 6)"}));
    // The closer report that follows changes nothing.
    EXPECT_TRUE(f.m.CallsOf(f.m.PlayerNear("WP_ARMORY_TRIGGER", 6)).empty());
}

TEST(MarshbornOp6Armory, AGolemContainerWakesItsGolemOnceAndAnItemContainerGivesItsObject)
{
    ArmoryFixture f;
    ASSERT_EQ(f.containers.size(), 8u);
    const std::string golem = f.m.Made("UnitCreate(25, 8, *, WP_ARMORY_GOLEM_3, *", f.filled);
    const Calls woke = f.m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, f.containers[3], 47, 0);
    EXPECT_THAT(woke, ContainsInOrder(Calls{"ObjectKillObject(" + f.m.Name(f.containers[3]) + ", false)",
                                            "UnitSetNonInteractable(" + golem + ", false)",
                                            "UnitPlayAnimationOnce(" + golem + ", 84, -1)",
                                            "UnitSetOverrideParameters(" + golem + ", 549)",
                                            "UnitGetPosition(" + golem + ", *",
                                            "UnitFacePosition(" + golem + ", *, false, false)"}));
    EXPECT_FALSE(f.m.b.FindPending(BSE_OBJECT_CONTEXT_ACTION, f.containers[3]).has_value());

    const Calls opened = f.m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, f.containers[5], 47, 0);
    EXPECT_THAT(opened, ContainsInOrder(Calls{"ObjectPlayAnimation(" + f.m.Name(f.containers[5]) + ", 0, -1, false)",
                                              "ObjectSetContextTargetable(" + f.m.Name(f.containers[5]) + ", false)",
                                              "ObjectCreateObject(874, 0, *, WP_ARMORY_GOLEM_5, 0)"}));
    EXPECT_EQ(CountMatching(opened, "Unit*"), 0u);
}

} // namespace
