// Marshborn_Op_6: the side areas, each driven through the host firing only
// what the mission armed.
#include "BattleScriptInterface.h"
#include "Story.h"

using namespace m6;
using vtest::ContainsInOrder;
using vtest::CountMatching;

namespace {

// ---- The sealed room ---------------------------------------------------------

TEST(MarshbornOp6SealedRoom, FiguresWakeOnlyAfterTheItemAndTurnToPlayerEight)
{
    // The sealed-room test runs on a mission built with no arguments; the difficulty table at the
    // end shows that the Normal sets are the ones such a mission uses elsewhere in this file.
    Mission m;
    m.Start();
    // The mark is taken after Start, so CallsSince and the creation lookups below see only what
    // the approach to the room causes, not the calls made while the mission starts.
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_SEALED_ROOM_TRIGGER", 20);
    // AllCreatedBy collects, in creation order, the IDs of every unit whose creation line after
    // the mark matches the pattern; unit type 47 on side 3 picks out the room's figures and
    // nothing else.
    const std::vector<std::uint32_t> figures = m.AllCreatedBy("UnitCreate(47, 3, *", 2, mark);
    // ASSERT rather than EXPECT because figures[0] and figures[2] are read below; with fewer than
    // four the indexing would run past the end.
    ASSERT_EQ(figures.size(), 4u);
    const Calls entered = m.CallsSince(mark);
    // Entering the room puts each of the four figures into the looped animation 83 and creates
    // them at the WP_SEALED_ROOM_ZOMBIE_HALF waypoints; none changes side yet, so they stay on
    // side 3 until the item is taken.
    EXPECT_EQ(CountMatching(entered, "UnitPlayAnimationLooped(*, 83, -1)"), 4u);
    EXPECT_EQ(CountMatching(entered, "UnitCreate(47, 3, *, WP_SEALED_ROOM_ZOMBIE_HALF_*, false, true)"), 4u);
    EXPECT_EQ(CountMatching(entered, "UnitChangePlayer(*"), 0u);
    // No figure completes an animation it was never asked to play.
    EXPECT_FALSE(m.b.FindPending(BSE_ANIMATION_COMPLETE, figures[0]).has_value());

    // Player 0 gaining item 93 is what sets the figures going: each plays animation 84 once and
    // registers for its completion, four of each, one per figure.
    const Calls taken = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 93, kNone);
    EXPECT_EQ(CountMatching(taken, "UnitPlayAnimationOnce(*, 84, -1)"), 4u);
    EXPECT_EQ(CountMatching(taken, "RegisterAnimationComplete(*, -1)"), 4u);
    // Name turns a unit ID into the text it has in recorded call lines, so the expected calls can
    // be built for exactly this figure.
    const std::string f = m.Name(figures[2]);
    // Exact equality: the completion of one figure's animation moves only that figure to player 8,
    // makes it interactable and sends it at player 0, in that order. The other three figures get
    // no calls.
    EXPECT_EQ(m.FireAndCalls(BSE_ANIMATION_COMPLETE, figures[2], kNone, 0),
              (Calls{"UnitChangePlayer(" + f + ", 8)", "UnitSetNonInteractable(" + f + ", false)",
                     "UnitAttackPlayerUnit(" + f + ", 0, false)"}));
}

// Item 93 can arrive before the room has ever been entered; the figure slots are still empty then,
// and the handler must skip them rather than order animations on units that do not exist.
TEST(MarshbornOp6SealedRoom, TheItemBeforeTheRoomOrdersNoEmptySlot)
{
    Mission m;
    m.Start();
    // The same item event as in the test above, but with no approach before it, so no figure was
    // ever created.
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
    // CreatedBy finds the single object made by the matching call after the mark; object 1036 at
    // WP_SEALED_ROOM_ROD is the rod, created during the approach.
    const std::uint32_t rod = m.CreatedBy("ObjectCreateObject(1036, 0, *, WP_SEALED_ROOM_ROD, 0)", 2, mark);
    // The whole reply to the rod's destruction, with nothing else: lore 16 with its notice (true),
    // lore 36 to 40 without (false), then mission item 103 taken from player 0.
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
    // AllMade returns the lurkers' names, not IDs, in creation order, so lurkers[2] is the third
    // one created.
    const std::vector<std::string> lurkers = m.AllMade("UnitCreate(201, 1, *", mark);
    ASSERT_EQ(lurkers.size(), 3u);
    const Calls calls = m.CallsSince(mark);
    // Exactly one object drop is set in the room, and it goes to the third lurker with object 84;
    // the first two drop nothing.
    EXPECT_EQ(CountMatching(calls, "UnitSetObjectDrop(*"), 1u);
    EXPECT_EQ(CountMatching(calls, "UnitSetObjectDrop(" + lurkers[2] + ", 84)"), 1u);
    // All three lurkers fill out their squads, so the drop is the only thing that tells the third
    // from the others.
    EXPECT_EQ(CountMatching(calls, "UnitFillOutSquad(*"), 3u);
}

// ---- The armory ------------------------------------------------------------

struct ArmoryFixture {
    Mission m;
    // The mark taken just before the approach; tests read the approach's calls from here and look
    // up the containers and golems created after it.
    std::size_t filled = 0;
    std::vector<std::uint32_t> containers;
    ArmoryFixture()
    {
        m.Start();
        filled = m.Mark();
        m.PlayerNear("WP_ARMORY_TRIGGER", 20);
        // The containers are kept in creation order, and the tests index them by that order: slots
        // 0, 3, 4 and 7 hold golems, slot 5 holds an object.
        containers = m.AllCreatedBy("ObjectCreateObject(1039, 0, *", 2, filled);
    }
};

TEST(MarshbornOp6Armory, FillsOnceWithEightContainersAndFourSleepingGolems)
{
    ArmoryFixture f;
    // Guard for the indexing below; every armory test checks this count first.
    ASSERT_EQ(f.containers.size(), 8u);
    const Calls calls = f.m.CallsSince(f.filled);
    // Four golems of type 25 for player 8, created with both flags true, unlike the room figures
    // created with false, true.
    EXPECT_EQ(CountMatching(calls, "UnitCreate(25, 8, *, *, true, true)"), 4u);
    // Each golem sleeps: a looped animation 83, not to be worked.
    const std::vector<std::uint32_t> golems = f.m.AllCreatedBy("UnitCreate(25, 8, *", 2, f.filled);
    ASSERT_EQ(golems.size(), 4u);
    // For each golem the creation, the looped animation 83 and the non-interactable flag come in
    // that order, each line naming that golem; streaming the name makes a failure show which golem
    // broke the order.
    for (const std::uint32_t golem : golems) {
        const std::string g = f.m.Name(golem);
        EXPECT_THAT(calls, ContainsInOrder(Calls{"UnitCreate(25, 8, " + g + ", *", "UnitPlayAnimationLooped(" + g + ", 83, -1)",
                                                 "UnitSetNonInteractable(" + g + ", true)"}))
            << g;
    }
    // One context action 47 is registered per container, eight in all, and each opens its
    // container.
    EXPECT_EQ(CountMatching(calls, "RegisterObjectContextAction(*, 47)"), 8u);
    // The order of the fill: the guard containers at angles 90 and -90, the GOLEM_3 container at
    // 180, each guard golem facing the other guard's waypoint, and last the closer radius-6 report
    // at the armory trigger.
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
    // The golem created at WP_ARMORY_GOLEM_3 is the one in container slot 3, which is worked next.
    const std::string golem = f.m.Made("UnitCreate(25, 8, *, WP_ARMORY_GOLEM_3, *", f.filled);
    // Working container 3 removes the container, wakes its golem and gives it set 549 (the Normal
    // golem set in the difficulty table below), then reads its position to turn it.
    const Calls woke = f.m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, f.containers[3], 47, 0);
    EXPECT_THAT(woke, ContainsInOrder(Calls{"ObjectKillObject(" + f.m.Name(f.containers[3]) + ", false)",
                                            "UnitSetNonInteractable(" + golem + ", false)",
                                            "UnitPlayAnimationOnce(" + golem + ", 84, -1)",
                                            "UnitSetOverrideParameters(" + golem + ", 549)",
                                            "UnitGetPosition(" + golem + ", *",
                                            "UnitFacePosition(" + golem + ", *, false, false)"}));
    // After the first action no action for container 3 stays registered with the host, so a second
    // use cannot wake the golem again.
    EXPECT_FALSE(f.m.b.FindPending(BSE_OBJECT_CONTEXT_ACTION, f.containers[3]).has_value());

    // Container 5 holds no golem: working it plays its opening animation, makes it no longer
    // targetable and creates object 874 at WP_ARMORY_GOLEM_5.
    const Calls opened = f.m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, f.containers[5], 47, 0);
    EXPECT_THAT(opened, ContainsInOrder(Calls{"ObjectPlayAnimation(" + f.m.Name(f.containers[5]) + ", 0, -1, false)",
                                              "ObjectSetContextTargetable(" + f.m.Name(f.containers[5]) + ", false)",
                                              "ObjectCreateObject(874, 0, *, WP_ARMORY_GOLEM_5, 0)"}));
    // No unit call at all, so an item container never touches any golem.
    EXPECT_EQ(CountMatching(opened, "Unit*"), 0u);
    // The saved slot of the opened container becomes kNone while slot 6 still holds its container,
    // so only the slot that was used is emptied.
    EXPECT_EQ(Layout().Get(f.m.SaveBlock(), "ArmoryContainers[5]"), kNone) << "an opened container's slot is emptied";
    EXPECT_EQ(Layout().Get(f.m.SaveBlock(), "ArmoryContainers[6]"), f.containers[6]);
}

} // namespace

namespace {

// One case of the golem-turn test: the container slot worked, the waypoint its golem was created
// at, and the position text the golem is expected to face.
struct GolemTurn {
    const char* name;
    unsigned int slot;
    const char* waypoint;
    const char* faced;  // the position it turns to, from (10, 20, 0)
};

// Lets the test framework print a case by its name alone in failure messages, instead of dumping
// the raw struct.
void PrintTo(const GolemTurn& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6ArmoryGolems : public testing::TestWithParam<GolemTurn> {};

// Each golem turns one step away from its container, the step by its slot.
TEST_P(MarshbornOp6ArmoryGolems, AWokenGolemTurnsOneStepByItsSlot)
{
    ArmoryFixture f;
    ASSERT_EQ(f.containers.size(), 8u);
    const GolemTurn& c = GetParam();
    const std::uint32_t golem =
        f.m.CreatedBy(std::string("UnitCreate(25, 8, *, ") + c.waypoint + ", *", 2, f.filled);
    // Fixes the position the host reports for this golem at (10, 20, 0), so the facing it computes
    // can be checked against known numbers.
    f.m.b.AnswerOut("UnitGetPosition", {Value::U(golem)}, 2, Value::V(10.0f, 20.0f, 0.0f));
    const Calls woke = f.m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, f.containers[c.slot], 47, 0);
    // Worked from (10, 20, 0): slot 0 faces (11, 20, 0), x plus one; slots 3 and 4 face (10, 19,
    // 0), y minus one; slot 7 faces (9, 20, 0), x minus one. Exactly one facing call for the
    // golem.
    EXPECT_EQ(CountMatching(woke, "UnitFacePosition(" + f.m.Name(golem) + ", *, " + c.faced + ", false, false)"), 1u);
}

// Four slots: both guards and two inner golems; the generated test names come from the name field.
INSTANTIATE_TEST_SUITE_P(Slots, MarshbornOp6ArmoryGolems,
                         testing::Values(GolemTurn{"Slot0", 0, "WP_ARMORY_GOLEM_GUARDS_1", "(11, 20, 0)"},
                                         GolemTurn{"Slot3", 3, "WP_ARMORY_GOLEM_3", "(10, 19, 0)"},
                                         GolemTurn{"Slot4", 4, "WP_ARMORY_GOLEM_4", "(10, 19, 0)"},
                                         GolemTurn{"Slot7", 7, "WP_ARMORY_GOLEM_GUARDS_2", "(9, 20, 0)"}),
                         [](const testing::TestParamInfo<GolemTurn>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- The graveyard ---------------------------------------------------------

std::uint32_t Mound(Mission& m, int k)
{
    // Mounds are looked up by object name; these tests use soldiers 1 to 8, and the captain's
    // mound is looked up separately.
    return m.Id("GRAVEYARD_SOLDIER_" + std::to_string(k) + "_MOUND");
}

// A soldier's line reports its tag only when the test says it ended.
void HoldLines(Mission& m)
{
    // Every test that checks a silent soldier, or that the captain stops a running line, calls
    // this right after Start, before any mound is worked.
    vhost::Settings(m.b).playStreams = false;
}

std::size_t Work(Mission& m, std::uint32_t object)
{
    // Fires context action 47 on the object and returns Fire's result, which CallsOf then turns
    // into the calls that the action caused.
    return m.Fire(BSE_OBJECT_CONTEXT_ACTION, object, 47, 0);
}

TEST(MarshbornOp6Graveyard, OneSoldierSpeaksAtATimeUntilHisLineEnds)
{
    Mission m;
    m.Start();
    HoldLines(m);
    // Raising soldier 1: he is created in state 84 at his waypoint, faces the nearest unit of
    // player 0, drops 24, attacks player 0, takes set 534 (the Normal soldier set), starts his
    // line registered for tag 17, and his mound is closed.
    const Calls first = m.CallsOf(Work(m, Mound(m, 1)));
    EXPECT_THAT(first, ContainsInOrder(Calls{"UnitCreateWithStateAnimState(166, 8, *, WP_GRAVEYARD_SOLDIER_1, 84, false, true)",
                                             "UnitFaceNearestPlayerUnit(*, 0, false, false)",
                                             "UnitSetObjectDrop(*, 24)", "UnitAttackPlayerUnit(*, 0, false)",
                                             "UnitSetOverrideParameters(*, 534)",
                                             "DialogueStartDialogueStream(*", "RegisterDialogueLine(17)",
                                             "ObjectSetContextTargetable(GRAVEYARD_SOLDIER_1_MOUND, false)",
                                             "ObjectSetOverrideObjectIsNotSelectable(GRAVEYARD_SOLDIER_1_MOUND, true)"}));
    // StartedStreams picks out the streams started in the given calls; one soldier starts exactly
    // one.
    const Calls streams = Mission::StartedStreams(first);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(m.StreamActor(streams[0]), 132u);
    EXPECT_EQ(m.StreamLines(streams[0]), (std::vector<std::uint32_t>{11800}));
    EXPECT_EQ(m.StreamTags(streams[0]), (std::vector<std::uint32_t>{17}));
    // CreatedBy with no mark searches every call so far; only one type-166 soldier exists at this
    // point, so it is soldier 1.
    EXPECT_EQ(m.StreamSpeaker(streams[0]), m.Name(m.CreatedBy("UnitCreateWithStateAnimState(166, 8, *", 2)));
    // The second soldier is silent while the first speaks.
    EXPECT_EQ(CountMatching(m.CallsOf(Work(m, Mound(m, 2))), "Dialogue*"), 0u);
    // Reporting tag 17 ends the first soldier's line and frees the speaker's turn, so the soldier
    // raised from mound 3 starts a line of his own.
    m.Fire(BSE_DIALOGUE_LINE, 17, 0, 0);
    EXPECT_EQ(CountMatching(m.CallsOf(Work(m, Mound(m, 3))), "DialogueStartDialogueStream(*"), 1u);
}

// Every mound raises its own soldier, the first and the last, and closes.
class MarshbornOp6Mound : public testing::TestWithParam<int> {};

TEST_P(MarshbornOp6Mound, RaisesItsSoldierAndCloses)
{
    // k is the mound number, and n is its text form used in the waypoint and mound names.
    const int k = GetParam();
    const std::string n = std::to_string(k);
    Mission m;
    m.Start();
    // Each mound creates its soldier at its own waypoint in state 84 and then closes its own
    // mound, no other.
    EXPECT_THAT(m.CallsOf(Work(m, Mound(m, k))),
                ContainsInOrder(Calls{"UnitCreateWithStateAnimState(166, 8, *, WP_GRAVEYARD_SOLDIER_" + n +
                                          ", 84, false, true)",
                                      "ObjectSetContextTargetable(GRAVEYARD_SOLDIER_" + n + "_MOUND, false)"}));
}

// Values 1 and 8 are the first and last mounds.
INSTANTIATE_TEST_SUITE_P(Mounds, MarshbornOp6Mound, testing::Values(1, 8),
                         [](const testing::TestParamInfo<int>& info) { return "Mound" + std::to_string(info.param); });

TEST(MarshbornOp6Graveyard, TheCaptainRaisesEveryClosedMoundAndCutsTheSoldiersLine)
{
    Mission m;
    m.Start();
    HoldLines(m);
    // Mark before mound 4, so the soldier created at WP_GRAVEYARD_SOLDIER_4 is found after it.
    const std::size_t rose = m.Mark();
    const Calls soldier = m.CallsOf(Work(m, Mound(m, 4)));
    // at(0) throws instead of reading past the end if the soldier started no stream.
    const std::string line = Mission::StartedStreams(soldier).at(0);
    // The soldier in his own word; the captain's still holds the zero it starts with.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LastRisenSoldier"),
              m.CreatedBy("UnitCreateWithStateAnimState(166, 8, *, WP_GRAVEYARD_SOLDIER_4, *", 2, rose));
    // GraveCaptain is still zero before the captain's mound is worked; it is written only when the
    // captain rises.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GraveCaptain"), 0u);
    const std::size_t called = m.Mark();
    // Working the captain's mound raises the captain and every soldier whose mound is still
    // closed.
    const Calls captain = m.CallsOf(Work(m, m.Id("GRAVEYARD_CAPTAIN_MOUND")));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "GraveCaptain"),
              m.CreatedBy("UnitCreateWithStateAnimState(167, 8, *", 2, called));
    EXPECT_EQ(CountMatching(captain, "UnitCreateWithStateAnimState(167, 8, *, WP_GRAVEYARD_CAPTAIN, 84, false, true)"), 1u);
    // Worked count: eight soldier mounds, one already used (mound 4), so seven soldiers rise with
    // the captain and none at WP_GRAVEYARD_SOLDIER_4.
    EXPECT_EQ(CountMatching(captain, "UnitCreateWithStateAnimState(166, 8, *"), 7u);
    EXPECT_EQ(CountMatching(captain, "UnitCreateWithStateAnimState(166, 8, *, WP_GRAVEYARD_SOLDIER_4, *"), 0u);
    // The captain first stops the soldier's running line, then starts his own registered for tag
    // 18; this order keeps two lines from playing at once.
    EXPECT_THAT(captain, ContainsInOrder(Calls{"DialogueStopDialogueStream(" + line + ")",
                                               "DialogueStartDialogueStream(*", "RegisterDialogueLine(18)"}));
    // The captain's own line: his actor, the line, his tag; he speaks it.
    const Calls captainsLine = Mission::StartedStreams(captain);
    ASSERT_EQ(captainsLine.size(), 1u);
    EXPECT_EQ(m.StreamActor(captainsLine[0]), 133u);
    EXPECT_EQ(m.StreamLines(captainsLine[0]), (std::vector<std::uint32_t>{11800}));
    EXPECT_EQ(m.StreamTags(captainsLine[0]), (std::vector<std::uint32_t>{18}));
    EXPECT_EQ(m.StreamSpeaker(captainsLine[0]), m.Name(m.CreatedBy("UnitCreateWithStateAnimState(167, 8, *", 2, called)));
    // Every soldier mound is closed now: working one raises nobody.
    EXPECT_TRUE(m.CallsOf(Work(m, Mound(m, 5))).empty());
}

// The block keeps a byte of the soldiers' stream: after a load, the
// captain must not stop a stream the byte happens to name.
TEST(MarshbornOp6Graveyard, AfterALoadTheCaptainLeavesTheOldLineToEnd)
{
    Mission m;
    m.Start();
    HoldLines(m);
    // Enough streams that the soldier's ID does not fit in a byte.
    for (int i = 0; i < 300; ++i) {
        // Each pass creates one more stream through the host facade; the ID written into stream is
        // not used.
        std::uint32_t stream = 0;
        // Three hundred streams are made before any soldier speaks, so the soldier's stream gets
        // an ID past the low byte.
        m.b.Facade()->DialogueCreateMonologueStream(true, stream, true, true, false);
    }
    const Calls soldier = m.CallsOf(Work(m, Mound(m, 1)));
    // The ASSERT proves the setup: the ID has bits above its low byte; 300, for example, gives 300
    // & 0xFFFFFF00 = 256.
    ASSERT_GT(m.IdOf(Mission::StartedStreams(soldier).at(0)) & 0xFFFFFF00u, 0u);
    // Saving and loading keeps only the low byte of the soldier's stream, which no longer names
    // his stream.
    m.SaveAndLoad();
    const Calls captain = m.CallsOf(Work(m, m.Id("GRAVEYARD_CAPTAIN_MOUND")));
    // After the load the captain stops no stream at all and still starts exactly one line of his
    // own.
    EXPECT_EQ(CountMatching(captain, "DialogueStopDialogueStream(*"), 0u);
    EXPECT_EQ(CountMatching(captain, "DialogueStartDialogueStream(*"), 1u);
}

// ---- The shrine --------------------------------------------------------------

struct ShrineFixture {
    Mission m;
    std::vector<std::uint32_t> guards;
    Calls approach;
    // The champion defaults to 231; the reward test passes 232, and Mission is built on the Normal
    // difficulty either way.
    explicit ShrineFixture(std::uint32_t champion = 231) : m(kNormal, champion)
    {
        m.Start();
        const std::size_t mark = m.Mark();
        // The approach's calls are kept whole, so a test can compare them call for call.
        approach = m.CallsOf(m.PlayerNear("WP_SHRINE_TRIGGER", 20));
        // The pattern matches unit types 200 to 209 at any WP_SHRINE waypoint, here the two
        // lurkers (204) and the shade (203), in creation order: lurker 1, lurker 2, shade.
        guards = m.AllCreatedBy("UnitCreate(20*, 1, *, WP_SHRINE_*", 2, mark);
    }
};

// Gaining the shrine's item, wherever the player is, shows objective 89
// with the shrine's spot on the map; no other module takes the item.
TEST(MarshbornOp6Shrine, GainingTheItemShowsObjectiveEightyNineAtTheShrine)
{
    Mission m;
    m.Start();
    // Gaining item 53 reads player 0 and enables objective 89 at WP_SHRINE_DARROC, and nothing
    // more, so the item does not start any other area's work.
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 53, kNone),
                testing::ElementsAreArray(vtest::LinesLike(
                    {"GetPlayer(0)*", "MissionObjectiveEnable(89, 0, WP_SHRINE_DARROC, true, false)"})));
}

TEST(MarshbornOp6Shrine, ApproachRaisesTwoLurkersAndAShadeAndWakesTheHeads)
{
    ShrineFixture f;
    // The three indices below rely on the creation order above; ASSERT keeps them inside the
    // vector.
    ASSERT_EQ(f.guards.size(), 3u);
    // The two lurkers pray at their chests (the first with the normal
    // set), looping animation 7; the shade faces the shrine; the heads' timer.
    const std::string l1 = f.m.Name(f.guards[0]), l2 = f.m.Name(f.guards[1]), shade = f.m.Name(f.guards[2]);
    // The approach, call for call: only the first lurker gets set 351 (the Normal lurker set),
    // both lurkers face their chests and loop animation 7, the shade faces the trigger at level 5,
    // and timer 29 counts down 3 seconds.
    EXPECT_EQ(f.approach,
              (Calls{"UnitCreate(204, 1, " + l1 + ", WP_SHRINE_SKULK_1, false, true)",
                     "UnitSetOverrideParameters(" + l1 + ", 351)", "UnitFaceObject(" + l1 + ", SHRINE_CHEST_1, false, false)",
                     "UnitPlayAnimationLooped(" + l1 + ", 7, -1)", "RegisterUnitKilled(" + l1 + ")",
                     "RegisterUnitHealthBelowPercentage(" + l1 + ", 99)", "UnitFillOutSquad(" + l1 + ")",
                     "UnitCreate(204, 1, " + l2 + ", WP_SHRINE_SKULK_2, false, true)",
                     "UnitFaceObject(" + l2 + ", SHRINE_CHEST_2, false, false)", "UnitPlayAnimationLooped(" + l2 + ", 7, -1)",
                     "RegisterUnitKilled(" + l2 + ")", "RegisterUnitHealthBelowPercentage(" + l2 + ", 99)",
                     "UnitFillOutSquad(" + l2 + ")", "UnitCreate(203, 1, " + shade + ", WP_SHRINE_UMBRA_1, false, true)",
                     "UnitFaceWaypoint(" + shade + ", WP_SHRINE_TRIGGER, false, false)", "RegisterUnitKilled(" + shade + ")",
                     "UnitSetLevel(" + shade + ", 5)", "UnitFillOutSquad(" + shade + ")",
                     "RegisterCountdownGameTimer(29, 3, -1)"}));
    // Timer 29 is the north-east heads' wake timer in the head cases below, so reaching the shrine
    // also starts those heads.
    EXPECT_TRUE(f.m.TimerArmed(29));
    EXPECT_DOUBLE_EQ(f.m.TimerDelay(29), 3.0);
    // Damage sends only the lurker that took it.
    EXPECT_EQ(f.m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, f.guards[1], 99, 0),
              (Calls{"UnitSetNonInteractable(" + l2 + ", false)", "UnitAttackPlayerUnit(" + l2 + ", 0, false)"}));
    // The shade was registered only for its death, not for damage, so no damage report is pending
    // for it.
    EXPECT_FALSE(f.m.b.FindPending(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, f.guards[2]).has_value());
}

class MarshbornOp6ShrineDeaths : public testing::TestWithParam<std::vector<int>> {};

TEST_P(MarshbornOp6ShrineDeaths, TheAltarOpensAtTheThirdDeathWhateverTheOrder)
{
    ShrineFixture f;
    ASSERT_EQ(f.guards.size(), 3u);
    // Each order is a list of guard indices into the fixture's creation order.
    const std::vector<int> order = GetParam();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Kill reports the death and returns where its calls start, so each death's calls are
        // checked on their own.
        const Calls calls = f.m.CallsOf(f.m.Kill(f.guards[order[i]]));
        // The first two deaths leave the altar alone; the third, whichever guard it is, makes the
        // altar targetable, registers action 47 and arms the radius-6 spot at WP_SHRINE_DARROC,
        // and nothing else.
        if (i < 2)
            EXPECT_EQ(CountMatching(calls, "*SHRINE_ALTAR*"), 0u);
        else
            EXPECT_EQ(calls, (Calls{"ObjectSetContextTargetable(SHRINE_ALTAR, true)",
                                    "RegisterObjectContextAction(SHRINE_ALTAR, 47)",
                                    "RegisterPlayerNearWaypoint(0, WP_SHRINE_DARROC, 6)"}));
    }
}

// Each order puts a different guard last (2, 1 and 0), so the count of deaths, not the identity of
// the last guard, opens the altar.
INSTANTIATE_TEST_SUITE_P(Orders, MarshbornOp6ShrineDeaths,
                         testing::Values(std::vector<int>{0, 1, 2}, std::vector<int>{2, 0, 1},
                                         std::vector<int>{1, 2, 0}),
                         [](const testing::TestParamInfo<std::vector<int>>& info) {
                             // The test name joins the order's digits, for example Order201.
                             std::string name = "Order";
                             for (int g : info.param)
                                 name += std::to_string(g);
                             return name;
                         });

// Kills the three guards in creation order, which opens the altar and arms both its action and its
// spot.
void OpenAltar(ShrineFixture& f)
{
    for (std::uint32_t g : f.guards)
        f.m.Kill(g);
}

TEST(MarshbornOp6Shrine, WithoutTheItemHintSeventyFiveOnceAndTheSpotArmedAgainEachTime)
{
    ShrineFixture f;
    OpenAltar(f);
    // Every item check now answers that player 0 lacks item 53.
    f.m.b.Answer("PlayerHasPickupItem", Value::B(false));
    const Calls first = f.m.CallsOf(f.m.PlayerNear("WP_SHRINE_DARROC", 6));
    // The first visit to the spot without the item shows hint 75 once and sets timer 47 for 3
    // seconds.
    EXPECT_EQ(CountMatching(first, "AddHint(75)"), 1u);
    EXPECT_DOUBLE_EQ(f.m.TimerDelay(47), 3.0);
    // Timer 47 arms the spot again and calls no module.
    EXPECT_EQ(f.m.TimerCalls(47), (Calls{"RegisterPlayerNearWaypoint(0, WP_SHRINE_DARROC, 6)"}));
    // A second visit shows no hint but rearms the same 3-second timer, so the spot keeps coming
    // back.
    const Calls second = f.m.CallsOf(f.m.PlayerNear("WP_SHRINE_DARROC", 6));
    EXPECT_EQ(CountMatching(second, "AddHint(*"), 0u);
    EXPECT_EQ(CountMatching(second, "RegisterCountdownGameTimer(47, 3, -1)"), 1u);
    // Working the altar without the item checks item 53, resets the altar's action state and
    // registers action 47 again, so the altar can be tried later.
    const Calls altar = f.m.CallsOf(Work(f.m, f.m.Id("SHRINE_ALTAR")));
    EXPECT_EQ(altar, (Calls{"PlayerHasPickupItem(0, 53)", "ObjectResetContextActionState(SHRINE_ALTAR, true)",
                            "RegisterObjectContextAction(SHRINE_ALTAR, 47)"}));
}

// Both the altar's action and its spot are armed after the third guard;
// the scene, and so the reward, must come once.
TEST(MarshbornOp6Shrine, TheSceneAndItsRewardComeOnceThoughBothRoadsAreArmed)
{
    // Champion 232 is passed here, though the scene's calls below do not depend on it.
    ShrineFixture f(232);
    OpenAltar(f);
    f.m.b.Answer("PlayerHasPickupItem", Value::B(true));
    const Calls scene = f.m.CallsOf(Work(f.m, f.m.Id("SHRINE_ALTAR")));
    // The spirit's five nodes, reset once: the last carries tag 19 and its
    // three host words.
    const std::string spirit = f.m.Made("UnitCreate(31, 5, *");
    // The common tail of the first four dialogue nodes: actor 57, no tag and no host words.
    const std::string quiet = ", 57, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})";
    EXPECT_THAT(scene, testing::ElementsAreArray(vtest::LinesLike(
                           {"PlayerHasPickupItem(0, 53)*", "ObjectPlayAnimation(SHRINE_ALTAR, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(2600, WP_SHRINE_TRIGGER, 1, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(281, WP_SHRINE_TRIGGER, 0.8, 0, -1, false)",
                            "SoundPlaySoundAtWaypoint(2598, WP_SHRINE_TRIGGER, 0.3, 1, -1, false)",
                            "UnitCreate(31, 5, *, WP_SHRINE_DARROC, false, true)",
                            "UnitFaceWaypoint(*, WP_SHRINE_TRIGGER, false, false)",
                            "SoundPlaySoundAtWaypoint(2599, WP_SHRINE_DARROC, 1, 0, -1, false)",
                            "DialogueCreateMonologueStream(true, *, true, true, false)",
                            "DialogueAddNodeToDialogueStream(*, {11800, " + spirit + quiet,
                            "DialogueAddNodeToDialogueStream(*, {11805, " + spirit + quiet,
                            "DialogueAddNodeToDialogueStream(*, {11810, " + spirit + quiet,
                            "DialogueAddNodeToDialogueStream(*, {11815, " + spirit + quiet,
                            "DialogueAddNodeToDialogueStream(*, {11820, " + spirit +
                                ", 57, -1, -1, 19, [1633, -1, 2885, -1, 3680, -1, -1, -1]})",
                            "DialogueStartDialogueStream(*", "RegisterDialogueLine(19)"})));
    // Five lines, 11800 to 11820 in steps of 5, all spoken by actor 57.
    const Calls streams = Mission::StartedStreams(scene);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(f.m.StreamLines(streams[0]), (std::vector<std::uint32_t>{11800, 11805, 11810, 11815, 11820}));
    EXPECT_EQ(f.m.StreamActor(streams[0]), 57u);
    // The spot was armed too, but reaching it after the scene creates no second spirit and starts
    // no second line.
    const Calls spot = f.m.CallsOf(f.m.PlayerNear("WP_SHRINE_DARROC", 6));
    EXPECT_EQ(CountMatching(spot, "UnitCreate(*"), 0u);
    EXPECT_EQ(CountMatching(spot, "Dialogue*"), 0u);

    const std::size_t mark = f.m.Mark();
    // The mark is taken before waiting for tag 19, so all the reward calls made once the spirit's
    // line ends fall after it.
    f.m.AwaitTag(19, mark);
    const Calls all = f.m.CallsSince(mark);
    // Completing objective 89 and the 1000 experience each happen exactly once, although both the
    // altar and the spot could start the scene.
    EXPECT_EQ(CountMatching(all, "MissionObjectiveMarkAsComplete(89, true)"), 1u);
    EXPECT_EQ(CountMatching(all, "PlayerGiveGlobalExperience(0, 1000, false, -1, true)"), 1u);
    EXPECT_THAT(all, ContainsInOrder(Calls{"MissionObjectiveMarkAsComplete(89, true)",
                                           "PlayerGiveGlobalExperience(0, 1000, false, -1, true)",
                                           "ResourceAddSecondaryResource(0, 500)", "UnitDelete(*",
                                           "SoundPlaySoundAtWaypoint(2600, WP_SHRINE_TRIGGER, 1, 0, -1, false)",
                                           "PlayerRemoveMissionItem(0, 53)", "PlayerGiveMissionItem(0, 165, true)"}));
}

} // namespace

namespace {

// ---- Spider nests and the lair ---------------------------------------------------

struct NestB {
    // Fixture for nest B: the approach has run, and the two cocoons are kept in creation order.
    Mission m;
    std::vector<std::uint32_t> cocoons;
    NestB()
    {
        m.Start();
        const std::size_t mark = m.Mark();
        m.PlayerNear("WP_SPIDERNEST_B_TRIGGER", 15);
        // Object type 956 on side 8 at the B cocoon waypoints; the pattern leaves out the nest's
        // other objects.
        cocoons = m.AllCreatedBy("ObjectCreateObject(956, 8, *, WP_SPIDERNEST_B_COCOON_*", 2, mark);
    }
    // Reports player 0 near the given object, which starts that cocoon's hatching clock.
    std::size_t Near(std::uint32_t object) { return m.Fire(BSE_PLAYER_NEAR_OBJECT, 0, object, kNone); }
};

TEST(MarshbornOp6Nests, ACocoonDestroyedFiveSecondsAfterTheApproachFreesAPrisonerAtHealthFifty)
{
    NestB f;
    ASSERT_EQ(f.cocoons.size(), 2u);
    f.Near(f.cocoons[0]);
    f.Near(f.cocoons[1]);
    // Both cocoons have been approached, and their swap timer 21 is set for 10 seconds.
    EXPECT_DOUBLE_EQ(f.m.TimerDelay(21), 10.0);
    f.m.b.Advance(5.0);
    // Destroyed 5 seconds after the approach, the first cocoon frees prisoner type 224 at its own
    // waypoint, reads the game time and sets health 50: 5 seconds times 1000 times 0.01.
    const Calls freed = f.m.FireAndCalls(BSE_OBJECT_DESTROYED, f.cocoons[0], 0, 0);
    EXPECT_THAT(freed, ContainsInOrder(Calls{"UnitCreate(224, 0, *, WP_SPIDERNEST_B_COCOON_1, false, true)",
                                             "GetGameTime()*", "UnitSetHealth(*, 50)"}));
    // The health is the elapsed time times 0.01, truncated: 60.5 gives 60.
    f.m.b.Advance(1.05);
    // Worked: 5 + 1.05 = 6.05 seconds, 6050 times 0.01 = 60.5, truncated to health 60 for the
    // second prisoner.
    const Calls second = f.m.FireAndCalls(BSE_OBJECT_DESTROYED, f.cocoons[1], 0, 0);
    EXPECT_THAT(second, testing::Contains("UnitSetHealth(" +
                                          f.m.Made("UnitCreate(224, 0, *, WP_SPIDERNEST_B_COCOON_2, *") + ", 60)"));
    // Its clock runs out later and finds it done: no swap.
    EXPECT_EQ(CountMatching(f.m.TimerCalls(21), "Object*"), 0u);
}

TEST(MarshbornOp6Nests, TheSwapsOwnReportFreesNobodyAndADestroyedHatchingCocoonDoesNotBurst)
{
    NestB f;
    ASSERT_EQ(f.cocoons.size(), 2u);
    // Only the second cocoon is approached, so its clock alone is running.
    f.Near(f.cocoons[1]);
    const std::size_t mark = f.m.Mark();
    // Running timer 21 swaps the cocoon: the old one is deleted, a hatching one is created at the
    // same waypoint, plays animation 1, is watched for destruction, and timer 20 is set for 10
    // seconds with it as the target.
    f.m.RunTimer(21);
    const std::uint32_t hatching = f.m.CreatedBy("ObjectCreateObject(956, 8, *, WP_SPIDERNEST_B_COCOON_2, 0)", 2, mark);
    EXPECT_THAT(f.m.CallsSince(mark),
                ContainsInOrder(Calls{"ObjectDeleteObject(" + f.m.Name(f.cocoons[1]) + ")",
                                      "ObjectCreateObject(956, 8, *, WP_SPIDERNEST_B_COCOON_2, 0)",
                                      "ObjectPlayAnimation(" + f.m.Name(hatching) + ", 1, -1, false)",
                                      "RegisterObjectDestroyed(" + f.m.Name(hatching) + ")",
                                      "RegisterCountdownGameTimer(20, 10, " + f.m.Name(hatching) + ")"}));
    // The swap saved: the cocoon's slot and its hatching one's, each in its own array.
    EXPECT_EQ(Layout().Get(f.m.SaveBlock(), "NestCocoons[1]"), f.cocoons[1]);
    // The hatching cocoon is saved in its own array, and the original's slot still holds the
    // original cocoon.
    EXPECT_EQ(Layout().Get(f.m.SaveBlock(), "NestHatchingCocoons[1]"), hatching);
    // The delete done by the swap reports the old cocoon destroyed; that report must free no
    // prisoner.
    EXPECT_EQ(CountMatching(f.m.FireAndCalls(BSE_OBJECT_DESTROYED, f.cocoons[1], 0, 0), "UnitCreate(*"), 0u);
    // The hatching cocoon is destroyed before timer 20 runs out, so the burst that follows creates
    // no spider.
    f.m.FireAndCalls(BSE_OBJECT_DESTROYED, hatching, 0, 0);
    EXPECT_EQ(CountMatching(f.m.TimerCalls(20), "UnitCreate(*"), 0u);
}

TEST(MarshbornOp6Nests, AnEggSacBurstsUnlessDestroyedWhileHatching)
{
    // Both branches run in one test with the same setup, and the trace names the branch that
    // fails.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "left alone");
        Mission m;
        m.Start();
        const std::size_t mark = m.Mark();
        m.PlayerNear("WP_SPIDERNEST_A_TRIGGER", 15);
        const std::uint32_t sac = m.CreatedBy("ObjectCreateObject(956, 8, *, WP_SPIDERNEST_A_EGGSAC_1, 0)", 2, mark);
        // Nest A's two spiders take set 285 (the Normal spider set) and are not sent at the
        // player.
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitSetOverrideParameters(*, 285)"), 2u);
        // Only the lair's spiders are sent at the player.
        EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitAttackPlayerUnit(*"), 0u);
        // Nearing the egg sac sets timer 20 for 10 seconds with the sac as target, then plays its
        // animation 1.
        EXPECT_THAT(m.CallsOf(m.Fire(BSE_PLAYER_NEAR_OBJECT, 0, sac, kNone)),
                    ContainsInOrder(Calls{"RegisterCountdownGameTimer(20, 10, " + m.Name(sac) + ")",
                                          "ObjectPlayAnimation(" + m.Name(sac) + ", 1, -1, false)"}));
        if (destroyed)
            m.Fire(BSE_OBJECT_DESTROYED, sac, 0, 0);
        const Calls burst = m.TimerCalls(20);
        // When the sac is left alone its timer creates spider type 44 at the sac's waypoint, and
        // none when the sac was destroyed first; either way the spider is not sent at the player.
        EXPECT_EQ(CountMatching(burst, "UnitCreate(44, 8, *, WP_SPIDERNEST_A_EGGSAC_1, false, true)"), destroyed ? 0u : 1u);
        EXPECT_EQ(CountMatching(burst, "UnitAttackPlayerUnit(*"), 0u);
    }
}

// A saved start time after the game time must not give a negative health
// converted to unsigned.
TEST(MarshbornOp6Nests, ASavedStartTimeAfterTheGameTimeGivesHealthZero)
{
    NestB f;
    ASSERT_EQ(f.cocoons.size(), 2u);
    f.Near(f.cocoons[0]);
    Bytes block = f.m.SaveBlock();
    // A start time of 4000000000, above the game time, is written into the saved block for cocoon
    // 0.
    Layout().Set(block, "NestCocoonStart[0]", 4000000000u);
    // LoadBlock must accept the changed block; otherwise the health check below would test the old
    // state.
    ASSERT_TRUE(f.m.LoadBlock(block));
    const Calls freed = f.m.FireAndCalls(BSE_OBJECT_DESTROYED, f.cocoons[0], 0, 0);
    // Game time minus 4000000000 is below zero; the freed prisoner gets health 0 rather than a
    // wrapped unsigned value.
    EXPECT_EQ(CountMatching(freed, "UnitSetHealth(*, 0)"), 1u);
}

TEST(MarshbornOp6Lair, TheBossComesCloserInAndItsDeathShutsTheSpawnsAndCompletesEightyEight)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_DRIDER_LAIR_TRIGGER", 40);
    const Calls filled = m.CallsSince(mark);
    // Filling the lair sends five units at player 0 and creates seven cocoons, each watched for
    // player 0 within 10.
    EXPECT_EQ(CountMatching(filled, "UnitAttackPlayerUnit(*, 0, false)"), 5u);
    EXPECT_EQ(CountMatching(filled, "ObjectCreateObject(956, 8, *"), 7u);
    EXPECT_EQ(CountMatching(filled, "RegisterPlayerNearObject(0, *, 10)"), 7u);
    const std::size_t boss = m.Mark();
    m.PlayerNear("WP_DRIDER_SPAWN_TRIGGER", 10);
    // The lair boss, type 270, is created in state 72 at WP_DRIDER_SPAWN when the player comes
    // within 10 of the spawn trigger.
    const std::uint32_t drider = m.CreatedBy("UnitCreateWithStateAnimState(270, 8, *, WP_DRIDER_SPAWN, 72, false, true)", 2, boss);
    // The boss takes set 282 (the Normal lair-boss set), attacks player 0, enables objective 88,
    // and a drop of 128 follows.
    EXPECT_THAT(m.CallsSince(boss), ContainsInOrder(Calls{"UnitSetOverrideParameters(*, 282)",
                                                          "UnitAttackPlayerUnit(" + m.Name(drider) + ", 0, false)",
                                                          "MissionObjectiveEnable(88, -1, -1, true, false)",
                                                          "UnitSetObjectDrop(*, 128)"}));
    // The lair's boss in its own word, before the final boss's objects exist.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LairBoss"), drider);
    // The final boss's objects are made only when the spires fall: their
    // words still hold the zero they start with.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "BossObjectA"), 0u);
    // The final boss's second word is still zero too, so the lair boss was written to its own word
    // and not to these.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "BossObjectB"), 0u);
    // The boss's death, exactly: the five spawn points are disabled one by one, then objective 88
    // is completed.
    EXPECT_EQ(m.CallsOf(m.Kill(drider)),
              (Calls{"UnitSpawnEnable(\"Drider_Spider_Spawn_1\", false)", "UnitSpawnEnable(\"Drider_Spider_Spawn_2\", false)",
                     "UnitSpawnEnable(\"Drider_Spider_Spawn_3\", false)", "UnitSpawnEnable(\"Drider_Spider_Spawn_4\", false)",
                     "UnitSpawnEnable(\"Drider_Spider_Spawn_5\", false)", "MissionObjectiveMarkAsComplete(88, true)"}));
}

TEST(MarshbornOp6Lair, AHatchingCocoonDestroyedBeforeItBurstsGivesNoSpider)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_DRIDER_LAIR_TRIGGER", 40);
    // The first and second lair cocoons, in the order of their waypoint numbers.
    const std::uint32_t first = m.CreatedBy("ObjectCreateObject(956, 8, *, WP_DRIDER_LAIR_COCOON_1, 0)", 2, mark);
    const std::uint32_t cocoon = m.CreatedBy("ObjectCreateObject(956, 8, *, WP_DRIDER_LAIR_COCOON_2, 0)", 2, mark);
    // Only the second cocoon is approached, so only its swap is armed.
    m.Fire(BSE_PLAYER_NEAR_OBJECT, 0, cocoon, kNone);
    const std::size_t swap = m.Mark();
    // Timer 23 is the lair's swap timer; it creates the hatching cocoon at the second cocoon's
    // waypoint.
    m.RunTimer(23);
    const std::uint32_t hatching = m.CreatedBy("ObjectCreateObject(956, 8, *, WP_DRIDER_LAIR_COCOON_2, 0)", 2, swap);
    // The swap saved: the cocoon's slot and its hatching one's, each in its own array.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LairCocoons[1]"), cocoon);
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LairHatchingCocoons[1]"), hatching);
    // Cocoon 1 was never swapped: its own slot keeps it, its hatching slot
    // still holds the zero it starts with.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LairCocoons[0]"), first);
    // The first cocoon's hatching slot stays zero, so only the swapped cocoon has a hatching
    // entry.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "LairHatchingCocoons[0]"), 0u);
    // Destroying the hatching cocoon before timer 22, the lair's burst timer, runs leaves that
    // burst with no spider to create.
    m.Fire(BSE_OBJECT_DESTROYED, hatching, 0, 0);
    EXPECT_EQ(CountMatching(m.TimerCalls(22), "UnitCreate(*"), 0u);
}

} // namespace

namespace {

// ---- The tomb and the tomb heads --------------------------------------------------

TEST(MarshbornOp6Tomb, TheFirstApproachPlaysFiveEffectsAndRaisesEightLevelFiveGuards)
{
    Mission m;
    m.Start();
    // The first approach to the tomb, within 30 of the trigger.
    const Calls first = m.CallsOf(m.PlayerNear("WP_TOMB_TRIGGER", 30));
    // Five effects 1162 play, and eight guards are created: four lurkers (204), two shades (203)
    // and two knights (202).
    EXPECT_EQ(CountMatching(first, "EffectPlayWayPoint(1162, *, 0, *)"), 5u);
    EXPECT_EQ(CountMatching(first, "UnitCreate(204, 1, *, WP_TOMB_SKULK_*, false, true)"), 4u);
    EXPECT_EQ(CountMatching(first, "UnitCreate(203, 1, *, WP_TOMB_UMBRA_*, false, true)"), 2u);
    EXPECT_EQ(CountMatching(first, "UnitCreate(202, 1, *, WP_TOMB_KNIGHT_*, false, true)"), 2u);
    EXPECT_EQ(CountMatching(first, "UnitCreate(*"), 8u);
    // The shades and knights face the tomb's entry; the lurkers do not turn.
    EXPECT_EQ(CountMatching(first, "UnitFaceWaypoint(*, WP_TOMB_TRIGGER, false, false)"), 4u);
    // All four facing calls turn toward WP_TOMB_TRIGGER; these are the shades and knights.
    EXPECT_EQ(CountMatching(first, "UnitFaceWaypoint(*"), 4u);
    // Each of the eight gets level 5, fills out its squad and is watched for its death.
    EXPECT_EQ(CountMatching(first, "UnitSetLevel(*, 5)"), 8u);
    EXPECT_EQ(CountMatching(first, "UnitFillOutSquad(*"), 8u);
    EXPECT_EQ(CountMatching(first, "RegisterUnitKilled(*"), 8u);
    // The approach rearms the trigger at the closer radius of 15, then sets the heads' wake timer
    // 28 for 1 second.
    EXPECT_THAT(first, ContainsInOrder(Calls{"RegisterPlayerNearWaypoint(0, WP_TOMB_TRIGGER, 15)",
                                             "RegisterCountdownGameTimer(28, 1, -1)"}));
    // The south-west heads wake a second later and each makes a unit two
    // seconds after that, for the player, worth no gold, sent at player 1.
    const Calls woke = m.TimerCalls(28);
    // The wake animates the four south-west heads, and timer 30 is set for 2 seconds.
    EXPECT_EQ(CountMatching(woke, "ObjectPlayAnimation(TOMB_SW_VORM_HEAD_*, 0, -1, false)"), 4u);
    EXPECT_DOUBLE_EQ(m.TimerDelay(30), 2.0);
    const std::size_t mark = m.Mark();
    // After running the south-west heads' timers, four head units of type 30 for player 0 are
    // created.
    m.RunTimer(33);
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitCreate(30, 0, *"), 4u);
    // The unit at WP_DAIS_NE takes set 288 (the Normal head-unit set), is watched for its death,
    // attacks player 1 and is worth 0 gold.
    EXPECT_THAT(m.CallsSince(mark), ContainsInOrder(Calls{"UnitCreate(30, 0, *, WP_DAIS_NE, false, false)",
                                                          "UnitSetOverrideParameters(*, 288)", "RegisterUnitKilled(*",
                                                          "UnitAttackPlayerUnit(*, 1, false)",
                                                          "UnitSetGoldValue(*, 0)"}));
}

TEST(MarshbornOp6Tomb, TheCloserApproachStripsTheLurkersAndSendsAllEight)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_TOMB_TRIGGER", 30);
    // The four lurker names are kept in creation order for the checks below.
    const std::vector<std::string> lurkers = m.AllMade("UnitCreate(204, 1, *", mark);
    // The second, closer approach within 15 of the trigger.
    const Calls closer = m.CallsOf(m.PlayerNear("WP_TOMB_TRIGGER", 15));
    ASSERT_EQ(lurkers.size(), 4u);
    // Battle gear 117 is removed from all four lurkers, the last one included, and all eight
    // guards are sent at player 0; no guard is created again.
    EXPECT_EQ(CountMatching(closer, "UnitBattleGearRemoveBattleGear(*, 117)"), 4u);
    EXPECT_EQ(CountMatching(closer, "UnitBattleGearRemoveBattleGear(" + lurkers[3] + ", 117)"), 1u);
    EXPECT_EQ(CountMatching(closer, "UnitAttackPlayerUnit(*, 0, false)"), 8u);
    EXPECT_EQ(CountMatching(closer, "UnitCreate(*"), 0u);
    // The closer approach sets the wake timer 28 again.
    EXPECT_EQ(CountMatching(closer, "RegisterCountdownGameTimer(28, 1, -1)"), 1u);
    // Each guard's death counts in the saved game.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "TombGuardKills"), 0u);
    // Two guards are killed; the saved count rises from 0 to 2.
    m.Kill(m.IdOf(lurkers[0]));
    m.Kill(m.IdOf(lurkers[3]));
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "TombGuardKills"), 2u);
}

// The flag that tells the first approach from the closer one is not in
// the block; a load before the first approach must still raise the guards.
TEST(MarshbornOp6Tomb, ALoadBeforeTheFirstApproachStillRaisesTheGuards)
{
    Mission m;
    m.Start();
    // The first save and load come before any approach to the tomb.
    m.SaveAndLoad();
    const Calls first = m.CallsOf(m.PlayerNear("WP_TOMB_TRIGGER", 30));
    // The first approach after the load still creates eight guards and removes no gear.
    EXPECT_EQ(CountMatching(first, "UnitCreate(*"), 8u);
    EXPECT_EQ(CountMatching(first, "UnitBattleGearRemoveBattleGear(*"), 0u);
    // And after the first approach, a load keeps the closer approach.
    m.SaveAndLoad();
    // The second load comes after the first approach, and the closer approach still strips the
    // lurkers instead of creating anything.
    const Calls closer = m.CallsOf(m.PlayerNear("WP_TOMB_TRIGGER", 15));
    EXPECT_EQ(CountMatching(closer, "UnitCreate(*"), 0u);
    EXPECT_EQ(CountMatching(closer, "UnitBattleGearRemoveBattleGear(*, 117)"), 4u);
}

struct HeadCase {
    // Case name, used by PrintTo and in the test names.
    const char* name;
    const char* trigger; // the approach that wakes the head's side
    std::uint32_t radius;
    std::uint32_t wake;  // 28 south-west, 29 north-east
    std::uint32_t spawn; // the head's spawn timer
    const char* at;      // its spawn waypoint
    // The timer set when the head's unit dies; it plays the head's animation again and sets the
    // spawn timer.
    std::uint32_t respawn;
    // The head object animated when the unit comes back.
    const char* head;
    bool attacks; // the south-west heads' units attack player 1 at once
};

void PrintTo(const HeadCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6TombHeadRespawn : public testing::TestWithParam<HeadCase> {};

// The twelve seconds are the 10-second respawn timer plus the 2-second spawn timer it sets.
TEST_P(MarshbornOp6TombHeadRespawn, AHeadsUnitComesBackTwelveSecondsAfterItsDeath)
{
    const HeadCase& c = GetParam();
    Mission m;
    m.Start();
    // The approach that arms this head's side: the tomb trigger at 30 for the south-west, the
    // shrine trigger at 20 for the north-east.
    m.PlayerNear(c.trigger, c.radius);
    // Runs the side's wake timer, which sets the head's spawn timer.
    m.RunTimer(c.wake);
    const std::size_t mark = m.Mark();
    // The mark comes before the spawn, so the unit created now is the one found.
    m.RunTimer(c.spawn);
    const std::uint32_t unit =
        m.CreatedBy("UnitCreate(30, 0, *, " + std::string(c.at) + ", false, false)", 2, mark);
    // Only south-west units are sent at player 1; north-east units are not sent at anyone.
    EXPECT_EQ(CountMatching(m.CallsSince(mark), "UnitAttackPlayerUnit(" + m.Name(unit) + ", 1, false)"),
              c.attacks ? 1u : 0u);
    m.Kill(unit);
    // The unit's death sets the head's respawn timer for 10 seconds.
    EXPECT_DOUBLE_EQ(m.TimerDelay(c.respawn), 10.0);
    // Running the respawn timer plays the head's animation and sets the spawn timer for 2 seconds,
    // nothing else; running the spawn timer then creates one unit at the same waypoint.
    EXPECT_EQ(m.TimerCalls(c.respawn), (Calls{"ObjectPlayAnimation(" + std::string(c.head) + ", 0, -1, false)",
                                              "RegisterCountdownGameTimer(" + std::to_string(c.spawn) + ", 2, -1)"}));
    EXPECT_EQ(CountMatching(m.TimerCalls(c.spawn), "UnitCreate(30, 0, *, " + std::string(c.at) + ", false, false)"),
              1u);
}

// In every row the respawn timer is the spawn timer plus 8: 30 and 38, 34 and 42, 35 and 43, 37
// and 45.
INSTANTIATE_TEST_SUITE_P(
    Heads, MarshbornOp6TombHeadRespawn,
    testing::Values(HeadCase{"SouthWest1", "WP_TOMB_TRIGGER", 30, 28, 30, "WP_DAIS_NW", 38, "TOMB_SW_VORM_HEAD_1", true},
                    HeadCase{"NorthEast1", "WP_SHRINE_TRIGGER", 20, 29, 34, "WP_NE_HEAD_SPAWN_1", 42,
                             "TOMB_NE_VORM_HEAD_1", false},
                    HeadCase{"NorthEast2", "WP_SHRINE_TRIGGER", 20, 29, 35, "WP_NE_HEAD_SPAWN_2", 43,
                             "TOMB_NE_VORM_HEAD_2", false},
                    HeadCase{"NorthEast4", "WP_SHRINE_TRIGGER", 20, 29, 37, "WP_NE_HEAD_SPAWN_4", 45,
                             "TOMB_NE_VORM_HEAD_4", false}),
    [](const testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp6TombHeads, ASecondWakeMakesAnotherUnitAndLeavesTheOldOne)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_TOMB_TRIGGER", 30);
    // The first wake and spawn create the WP_DAIS_NW unit.
    m.RunTimer(28);
    m.RunTimer(30);
    // The closer approach sets wake timer 28 again while the first unit is still alive.
    m.PlayerNear("WP_TOMB_TRIGGER", 15);
    m.RunTimer(28);
    // The second spawn creates another unit at WP_DAIS_NW and neither deletes nor kills the old
    // one.
    const Calls again = m.TimerCalls(30);
    EXPECT_EQ(CountMatching(again, "UnitCreate(30, 0, *, WP_DAIS_NW, false, false)"), 1u);
    EXPECT_EQ(CountMatching(again, "UnitDelete(*"), 0u);
    EXPECT_EQ(CountMatching(again, "UnitKill(*"), 0u);
}

// The tomb is never made ready in play; a loaded block that holds it ready
// shows hint 74 once and the champion's arrival plays the cinematic once,
// lighting the dais of the champion's kind.
TEST(MarshbornOp6Tomb, AReadyTombGivesTheHintAndTheChampionsCinematicOnce)
{
    // Champion 232 is the one whose kind the cinematic below follows: the south-west dais.
    Mission m(kNormal, 232);
    m.Start();
    Bytes block = m.SaveBlock();
    // TombReady is set in a copy of the saved block, then loaded, since nothing in play sets it.
    Layout().Set(block, "TombReady", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    // Exactly two calls: hint 74, and a watch for the champion within 4 of the tomb trigger.
    const Calls near = m.CallsOf(m.PlayerNear("WP_TOMB_TRIGGER", 30));
    // Champion returns the champion unit's ID; its name is what the watch call carries.
    const std::string champion = m.Name(m.Champion());
    EXPECT_EQ(near, (Calls{"AddHint(74)", "RegisterUnitNearWaypoint(" + champion + ", WP_TOMB_TRIGGER, 4)"}));
    // The champion's arrival is reported with the tomb trigger's ID and radius 4, the values the
    // watch registered.
    const Calls cine = m.CallsOf(m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Champion(), m.Id("WP_TOMB_TRIGGER"), 4));
    // Call for call, the champion's type read anew at each of its four
    // points (the tomb object, never looked up, is not animated).
    EXPECT_THAT(cine, testing::ElementsAreArray(vtest::LinesLike(
                          {"CinematicPrepareSound(*, 3, 1, 1, 1)", "SetTerrainLayerToBelowGround()",
                           "CinematicBeginSoftCinematicMode(true, true, true)",
                           "SoundPlaySoundAtWaypoint(2391, WP_TOMB_TRIGGER, 0.5, 0, -1, false)",
                           "SoundPlaySound(1254, -1, 0, -1, false)", "PlayerGetSelectedChampionType(0)*",
                           "CameraFollowPath(\"CINE_TOMB_COMPLETE_SW\")*", "PlayerRevealLOSAtWaypoint(0, WP_DAIS_SW, 10, true)",
                           "HideCinematicBars(0)", "MusicStopMusic(2)", "WaitGameTime(3)",
                           "PlayerGetSelectedChampionType(0)*", "ObjectPlayAnimation(DAIS_SW, 1, -1, false)",
                           "SoundPlaySoundAtWaypoint(1111, WP_DAIS_SW, 0.4, 0, -1, false)",
                           "MusicPlayMusic(23, 1, 1, 1.5, false, 53)", "WaitGameTime(3)",
                           "MusicSetMusicPlayList(false, 23, 17, 18, 19, 20, 21, 22, 24, -1, -1)",
                           "PlayerGetSelectedChampionType(0)*", "ObjectCreateObject(825, 0, *, WP_DAIS_SW, 0)",
                           "SoundPlaySoundAtWaypoint(1137, WP_DAIS_SW, -1, 0, -1, false)",
                           "SoundPlaySound(1257, 0.8, 0, -1, false)", "WaitGameTime(2)",
                           "PlayerGetSelectedChampionType(0)*", "PlayerRevealLOSAtWaypoint(0, WP_DAIS_SW, 10, false)",
                           "ObjectPlayAnimation(DAIS_SW, 30, -1, false)", "CinematicEndSoftCinematicMode()"})));
    // The steps that mark the south-west dais, checked in order: camera path, dais animation 1,
    // object 825 at the dais, animation 30, end of the cinematic.
    EXPECT_THAT(cine, ContainsInOrder(Calls{"CinematicBeginSoftCinematicMode(true, true, true)",
                                            "CameraFollowPath(\"CINE_TOMB_COMPLETE_SW\")*",
                                            "ObjectPlayAnimation(DAIS_SW, 1, -1, false)",
                                            "ObjectCreateObject(825, 0, *, WP_DAIS_SW, 0)",
                                            "ObjectPlayAnimation(DAIS_SW, 30, -1, false)",
                                            "CinematicEndSoftCinematicMode()"}));
    EXPECT_EQ(CountMatching(cine, "ObjectPlayAnimation(-1, *"), 0u);
    // TombDone is set, which keeps the cinematic from playing again.
    EXPECT_EQ(Layout().Get(m.SaveBlock(), "TombDone"), 1u);
}

// The last champion of the table lights the north-west dais.
TEST(MarshbornOp6Tomb, TheFourthChampionsCinematicLightsTheNorthWestDais)
{
    // Champion 234 is the last of the four kinds; its corner is the north-west.
    Mission m(kNormal, 234);
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "TombReady", 1);
    ASSERT_TRUE(m.LoadBlock(block));
    m.PlayerNear("WP_TOMB_TRIGGER", 30);
    const Calls cine = m.CallsOf(m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Champion(), m.Id("WP_TOMB_TRIGGER"), 4));
    EXPECT_THAT(cine, ContainsInOrder(Calls{"CameraFollowPath(\"CINE_TOMB_COMPLETE_NW\")*",
                                            "ObjectPlayAnimation(DAIS_NW, 1, -1, false)",
                                            "ObjectCreateObject(825, 0, *, WP_DAIS_NW, 0)",
                                            "ObjectPlayAnimation(DAIS_NW, 30, -1, false)"}));
}

// Each champion's kind lights its own dais, with its own camera path.
struct TombDaisCase {
    // Case name shown in failures and test names.
    const char* name;
    std::uint32_t champion;
    // The corner text is spliced into the camera path, waypoint and dais names.
    const char* corner; // NE, SW, SE, NW
};

void PrintTo(const TombDaisCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6TombDais : public testing::TestWithParam<TombDaisCase> {};

TEST_P(MarshbornOp6TombDais, TheChampionsKindLightsItsDais)
{
    const TombDaisCase& c = GetParam();
    // The difficulty stays Normal; only the champion changes between cases.
    Mission m(kNormal, c.champion);
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "TombReady", 1);
    // Each case loads a block marked ready, as in the single-champion tests above.
    ASSERT_TRUE(m.LoadBlock(block));
    m.PlayerNear("WP_TOMB_TRIGGER", 30);
    const Calls cine = m.CallsOf(m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Champion(), m.Id("WP_TOMB_TRIGGER"), 4));
    // k is the corner, such as NE or SW.
    const std::string k = c.corner;
    EXPECT_THAT(cine, ContainsInOrder(Calls{"CameraFollowPath(\"CINE_TOMB_COMPLETE_" + k + "\")*",
                                            "PlayerRevealLOSAtWaypoint(0, WP_DAIS_" + k + ", 10, true)",
                                            "ObjectPlayAnimation(DAIS_" + k + ", 1, -1, false)",
                                            "SoundPlaySoundAtWaypoint(1111, WP_DAIS_" + k + ", 0.4, 0, -1, false)",
                                            "ObjectCreateObject(825, 0, *, WP_DAIS_" + k + ", 0)",
                                            "SoundPlaySoundAtWaypoint(1137, WP_DAIS_" + k + ", -1, 0, -1, false)",
                                            "PlayerRevealLOSAtWaypoint(0, WP_DAIS_" + k + ", 10, false)",
                                            "ObjectPlayAnimation(DAIS_" + k + ", 30, -1, false)"}));
    // Exactly two dais animations, 1 and 30, both on the champion's own dais, so no other dais is
    // lit.
    EXPECT_EQ(CountMatching(cine, "ObjectPlayAnimation(DAIS_*"), 2u);
}

// 231 lights the north-east dais, 232 the south-west, 233 the south-east and 234 the north-west.
INSTANTIATE_TEST_SUITE_P(Champions, MarshbornOp6TombDais,
                         testing::Values(TombDaisCase{"First231", 231, "NE"}, TombDaisCase{"Second232", 232, "SW"},
                                         TombDaisCase{"Third233", 233, "SE"}, TombDaisCase{"Fourth234", 234, "NW"}),
                         [](const testing::TestParamInfo<TombDaisCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- The orb guardian -----------------------------------------------------------

struct GuardianCase {
    // Case name used in output.
    const char* name;
    // Orbs destroyed in this order.
    std::vector<const char*> orbs;
    // sets[i] is the guardian's set expected after orbs[i] is destroyed.
    std::vector<std::uint32_t> sets;
};

void PrintTo(const GuardianCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp6GuardianSets : public testing::TestWithParam<GuardianCase> {};

TEST_P(MarshbornOp6GuardianSets, EachDestroyedOrbSetsTheGuardiansSetByTheOrbsGone)
{
    Mission m;
    m.Start();
    // The guardian's scene runs first, so the orbs have links and the guardian exists.
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 30);
    const GuardianCase& c = GetParam();
    for (std::size_t i = 0; i < c.orbs.size(); ++i) {
        // Destroy reports the named object destroyed and returns where its calls start.
        const Calls calls = m.CallsOf(m.Destroy(c.orbs[i]));
        EXPECT_EQ(CountMatching(calls, "UnitSetOverrideParameters(BEHOLDER, " + std::to_string(c.sets[i]) + ")"), 1u)
            << c.orbs[i];
    }
}

// The set depends on which orbs are gone, not only how many: north-west alone gives 267,
// north-east alone 269, and both give 274 in either order.
INSTANTIATE_TEST_SUITE_P(
    Orders, MarshbornOp6GuardianSets,
    testing::Values(GuardianCase{"NwThenNe", {"BEHOLDER_ORB_NW", "BEHOLDER_ORB_NE"}, {267, 274}},
                    GuardianCase{"NeThenNw", {"BEHOLDER_ORB_NE", "BEHOLDER_ORB_NW"}, {269, 274}},
                    GuardianCase{"SeSwNe", {"BEHOLDER_ORB_SE", "BEHOLDER_ORB_SW", "BEHOLDER_ORB_NE"}, {266, 271, 280}},
                    GuardianCase{"SwNwSe", {"BEHOLDER_ORB_SW", "BEHOLDER_ORB_NW", "BEHOLDER_ORB_SE"}, {268, 272, 278}}),
    [](const testing::TestParamInfo<GuardianCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp6Guardian, TheFourthOrbKillsItsLinkButNotItsBeamAndBlindsTheGuardian)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 30);
    m.Destroy("BEHOLDER_ORB_NW");
    m.Destroy("BEHOLDER_ORB_NE");
    m.Destroy("BEHOLDER_ORB_SE");
    const Calls fourth = m.CallsOf(m.Destroy("BEHOLDER_ORB_SW"));
    // Exactly one effect is killed, the orb's link; its beam effect remains.
    EXPECT_EQ(CountMatching(fourth, "EffectKillEffect(*"), 1u);
    // After the link is killed, set 277 is applied, then the guardian is blinded and loops
    // animation 18.
    EXPECT_THAT(fourth, ContainsInOrder(Calls{"EffectKillEffect(*", "UnitSetOverrideParameters(BEHOLDER, 277)",
                                              "UnitSetBlind(BEHOLDER, true)",
                                              "UnitPlayAnimationLooped(BEHOLDER, 18, -1)"}));
    // No orb stands: the pulse draws nothing and goes on.
    EXPECT_EQ(m.TimerCalls(48), (Calls{"RegisterCountdownGameTimer(48, 1.5, -1)"}));
}

// An orb destroyed before the guardian's scene has no link yet: it kills
// the "none" effect, not effect 0, and counts; the first orb and the last.
TEST(MarshbornOp6Guardian, AnOrbDestroyedBeforeTheSceneHasNoLinkToKill)
{
    // The first and last orbs in the file's order; each runs in a fresh mission with no scene
    // played.
    for (const char* orb : {"BEHOLDER_ORB_NW", "BEHOLDER_ORB_SW"}) {
        SCOPED_TRACE(orb);
        Mission m;
        m.Start();
        // With no scene run, the orb's link was never recorded.
        const Calls calls = m.CallsOf(m.Destroy(orb));
        ASSERT_FALSE(calls.empty());
        // The first call kills effect -1, not effect 0, so no real effect with ID 0 is touched.
        EXPECT_EQ(calls.front(), "EffectKillEffect(-1)");
        // The orb still counts as destroyed in the saved block.
        EXPECT_EQ(Layout().Get(m.SaveBlock(), "OrbsDestroyed"), 1u);
    }
}

TEST(MarshbornOp6Guardian, ThePulseGoesOnAfterTheGuardiansDeath)
{
    Mission m;
    m.Start();
    // The mark before the approach captures the guardian's whole scene.
    const std::size_t cine = m.Mark();
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 30);
    // The fade out, the 1.5-second pulse timer, the fade in and objective 192 come in that order.
    EXPECT_THAT(m.CallsSince(cine), ContainsInOrder(Calls{"CinematicFadeOutBeforeCinematic(1)",
                                                          "RegisterCountdownGameTimer(48, 1.5, -1)",
                                                          "CinematicFadeInAfterCinematic(1, true)",
                                                          "MissionObjectiveEnable(192, -1, -1, true, false)"}));
    // One orb is destroyed before the guardian dies, so the pulse should skip that orb afterwards.
    m.Destroy("BEHOLDER_ORB_SE");
    // The guardian's death completes objective 192 once and kills four effects.
    const Calls death = m.CallsOf(m.Kill(m.Id("BEHOLDER")));
    EXPECT_EQ(CountMatching(death, "MissionObjectiveMarkAsComplete(192, true)"), 1u);
    EXPECT_EQ(CountMatching(death, "EffectKillEffect(*"), 4u);
    // After the death the pulse still plays effect 983 and scales it for the three standing orbs,
    // never at the south-east beam, and sets its timer again.
    const Calls pulse = m.TimerCalls(48);
    EXPECT_EQ(CountMatching(pulse, "EffectPlayWayPoint(983, *"), 3u);
    EXPECT_EQ(CountMatching(pulse, "EffectPlayWayPoint(983, WP_BEHOLDER_BEAM_SE, *"), 0u);
    EXPECT_EQ(CountMatching(pulse, "EffectSetScale(*"), 3u);
    EXPECT_TRUE(m.TimerArmed(48));
}

} // namespace

namespace {

// ---- Parameter sets chosen by difficulty during play -------------------------

struct PlaySetsCase {
    // Case name.
    const char* name;
    // The difficulty the mission is built with.
    std::uint32_t difficulty;
    // The expected set numbers for each kind of unit at this difficulty; each field is checked
    // once below.
    std::uint32_t spider;   // every spider of the nests and the lair
    std::uint32_t lairBoss;
    std::uint32_t golem;    // an armory golem woken
    std::uint32_t headUnit; // a tomb head's unit
    std::uint32_t soldier;  // a risen soldier
    std::uint32_t captain;  // the risen captain
    // Only the first lurker gets a set; the second and the shade get none.
    std::uint32_t lurker;   // the shrine's first lurker
    std::uint32_t zombie;   // the two undead at the passage
    std::uint32_t halfZombie;
};

void PrintTo(const PlaySetsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Pattern for a set applied to any unit.
std::string SetOf(std::uint32_t set)
{
    return "UnitSetOverrideParameters(*, " + std::to_string(set) + ")";
}

class MarshbornOp6PlaySets : public testing::TestWithParam<PlaySetsCase> {};

TEST_P(MarshbornOp6PlaySets, UnitsMadeInPlayTakeTheDifficultysSet)
{
    const PlaySetsCase& c = GetParam();
    // Built with the case's difficulty only, so the champion is the default.
    Mission m(c.difficulty);
    m.Start();
    // Lines are held so the soldier's line stays open when the captain is raised.
    HoldLines(m);
    // Nest A's two spiders, then the lair's five, all take the spider set.
    EXPECT_EQ(CountMatching(m.CallsOf(m.PlayerNear("WP_SPIDERNEST_A_TRIGGER", 15)), SetOf(c.spider)), 2u);
    EXPECT_EQ(CountMatching(m.CallsOf(m.PlayerNear("WP_DRIDER_LAIR_TRIGGER", 40)), SetOf(c.spider)), 5u);
    const std::size_t boss = m.Mark();
    m.PlayerNear("WP_DRIDER_SPAWN_TRIGGER", 10);
    // The lair boss found after the mark takes the lair-boss set exactly once.
    const std::string drider = m.Made("UnitCreateWithStateAnimState(270, 8, *", boss);
    EXPECT_EQ(CountMatching(m.CallsSince(boss), "UnitSetOverrideParameters(" + drider + ", " +
                                                    std::to_string(c.lairBoss) + ")"),
              1u);

    const std::size_t armory = m.Mark();
    m.PlayerNear("WP_ARMORY_TRIGGER", 20);
    const std::vector<std::uint32_t> containers = m.AllCreatedBy("ObjectCreateObject(1039, 0, *", 2, armory);
    ASSERT_EQ(containers.size(), 8u);
    // The golem at GUARDS_1 is the one in container slot 0, as in the golem-turn cases.
    const std::string golem = m.Made("UnitCreate(25, 8, *, WP_ARMORY_GOLEM_GUARDS_1, *", armory);
    EXPECT_EQ(CountMatching(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, containers[0], 47, 0),
                            "UnitSetOverrideParameters(" + golem + ", " + std::to_string(c.golem) + ")"),
              1u);

    // The tomb approach and wake set the spawn timer whose unit takes the head-unit set.
    m.PlayerNear("WP_TOMB_TRIGGER", 30);
    m.RunTimer(28);
    EXPECT_EQ(CountMatching(m.TimerCalls(30), SetOf(c.headUnit)), 1u);

    // Soldier 1 rises with the soldier set; the captain takes his own set, and the seven other
    // soldiers the soldier set.
    EXPECT_EQ(CountMatching(m.CallsOf(Work(m, Mound(m, 1))), SetOf(c.soldier)), 1u);
    const Calls captain = m.CallsOf(Work(m, m.Id("GRAVEYARD_CAPTAIN_MOUND")));
    EXPECT_EQ(CountMatching(captain, SetOf(c.captain)), 1u);
    EXPECT_EQ(CountMatching(captain, SetOf(c.soldier)), 7u);

    const std::size_t shrine = m.Mark();
    m.PlayerNear("WP_SHRINE_TRIGGER", 20);
    const std::string lurker = m.Made("UnitCreate(204, 1, *, WP_SHRINE_SKULK_1, *", shrine);
    // Exactly one set is applied at the shrine, and it goes to the first lurker.
    EXPECT_EQ(CountMatching(m.CallsSince(shrine), "UnitSetOverrideParameters(*"), 1u);
    EXPECT_EQ(CountMatching(m.CallsSince(shrine),
                            "UnitSetOverrideParameters(" + lurker + ", " + std::to_string(c.lurker) + ")"),
              1u);

    const std::size_t toy = m.Mark();
    // Coming within 20 of WP_SHAMAN_TOY raises the passage's two undead, type 85 and type 47, each
    // given its set in that order.
    m.PlayerNear("WP_SHAMAN_TOY", 20);
    const std::string zombie = m.Made("UnitCreate(85, 8, *, WP_PASSAGE_ZOMBIE_1, *", toy);
    const std::string half = m.Made("UnitCreate(47, 8, *, WP_PASSAGE_ZOMBIE_HALF_1, *", toy);
    EXPECT_THAT(m.CallsSince(toy),
                ContainsInOrder(Calls{"UnitSetOverrideParameters(" + zombie + ", " + std::to_string(c.zombie) + ")",
                                      "UnitSetOverrideParameters(" + half + ", " + std::to_string(c.halfZombie) +
                                          ")"}));
}

// Each set rises by one from Easy to Normal to Hard, for example spider 284, 285, 286 and golem
// 548, 549, 550.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, MarshbornOp6PlaySets,
    testing::Values(PlaySetsCase{"Easy", kEasy, 284, 281, 548, 287, 533, 530, 350, 536, 539},
                    PlaySetsCase{"Normal", kNormal, 285, 282, 549, 288, 534, 531, 351, 537, 540},
                    PlaySetsCase{"Hard", kHard, 286, 283, 550, 289, 535, 532, 352, 538, 541}),
    [](const testing::TestParamInfo<PlaySetsCase>& info) { return std::string(info.param.name); });

} // namespace
