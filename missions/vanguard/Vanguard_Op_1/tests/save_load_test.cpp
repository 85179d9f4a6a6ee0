// Saving and resuming Vanguard_Op_1: the version-7 block, older blocks,
// refused blocks and failing files.
#include "Story.h"

#include <fstream>
#include <sstream>

#include "L_Random.h"
#include "vhost/Player.h"
#include "vhost/testing/MissionTest.h"

using namespace v1;
using v1test::Get;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::NoLine;

namespace {

// A saved block with every field of a version-7 block after Setup.
TEST(VanguardOp1SaveLoad, FreshGameBlockHoldsTheFreshValuesInTheirPlaces)
{
    Mission m(kHard, 137);
    m.Start();
    const auto block = m.SaveBlock();

    ASSERT_EQ(block.size(), 714u);
    EXPECT_EQ(Get(block, "version"), 7u);
    EXPECT_EQ(Get(block, "stream count"), 41u);
    EXPECT_EQ(Get(block, "ranger count"), 3u);
    EXPECT_EQ(Get(block, "ettin count"), 4u);
    EXPECT_EQ(Get(block, "g_Difficulty"), 2u);

    // Map things under their names, created things as fresh IDs.
    EXPECT_EQ(Get(block, "g_TownGrid"), m.Id("Nexus Grid 0"));
    EXPECT_EQ(Get(block, "g_Barricade"), m.Id("Alliance Blockade 0"));
    EXPECT_EQ(Get(block, "g_ReservedWord_F"), 0u) << "the word before the barricade's";
    EXPECT_EQ(Get(block, "g_VinesDecal1"), m.Id("VINES_DECAL"));
    EXPECT_EQ(Get(block, "g_VinesDecal2"), m.Id("VINES_DECAL_2"));
    EXPECT_EQ(Get(block, "g_FaerieRing1"), m.Id("Faerie Ring - Mushroom Ring 1"));
    EXPECT_EQ(Get(block, "g_FaerieRing0"), m.Id("Faerie Ring - Mushroom Ring 0"));
    EXPECT_EQ(Get(block, "g_Cube"), m.Id("UNIT_CUBE"));
    EXPECT_EQ(Get(block, "g_Rangers[0]"), m.Id("Ranger 1"));
    EXPECT_EQ(Get(block, "g_Rangers[2]"), m.Id("Ranger 3"));
    EXPECT_EQ(Get(block, "g_WoundedRanger"), m.Id("Ranger 1"));
    EXPECT_EQ(Get(block, "g_VillageBugbears[3]"), m.Id("UNIT_BUGBEAR_VILLAGE_4"));
    EXPECT_EQ(Get(block, "g_EttinTrees[8]"), m.Id("OBJECT_ETTIN_TREE_9"));
    EXPECT_EQ(Get(block, "g_MerchantGiant"), m.Id("FROST_GIANT"));
    EXPECT_EQ(Get(block, "g_Ettin0"), m.Id("Ettin 0"));
    EXPECT_EQ(Get(block, "g_Potion"), m.Id("Resource Item - Potion of Cure Light Wounds 0"));
    EXPECT_EQ(Get(block, "g_OpeningHero"), m.Id("UNIT_OPEN_CIN_KAEL"));
    EXPECT_EQ(m.b.NameOf(Get(block, "g_Mayor")).rfind("Unit#", 0), 0u);
    EXPECT_EQ(m.b.NameOf(Get(block, "g_Champion")).rfind("Unit#", 0), 0u);

    // Fresh counters and slots.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Get(block, "g_CaveBugbears[" + std::to_string(i) + "]"), kNone);
    EXPECT_EQ(Get(block, "g_NextCaveBugbear"), 1u);
    EXPECT_EQ(Get(block, "g_CaveBugbearsOut"), 1u);
    EXPECT_EQ(Get(block, "g_EttinStopPending"), 1u);
    EXPECT_EQ(Get(block, "g_BugbearKills"), 0u);
    // The four village bugbears; the messenger is no bugbear.
    EXPECT_EQ(Get(block, "g_BugbearsCreated"), 4u);

    // Never-built streams keep 0.
    for (int i : {20, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40})
        EXPECT_EQ(Get(block, "g_StreamIDs[" + std::to_string(i) + "]"), 0u) << i;
    for (int i : {0, 10, 11, 19, 21, 23, 24, 25, 30})
        EXPECT_NE(Get(block, "g_StreamIDs[" + std::to_string(i) + "]"), 0u) << i;
}

// Setup leaves every flag of a new game clear, the reserved ones included:
// a block saved at once holds 0 in each flag byte.
TEST(VanguardOp1SaveLoad, SetupLeavesEveryFlagClear)
{
    Mission m(kHard, 137);
    m.Setup();
    const auto block = m.SaveBlock();
    ASSERT_EQ(block.size(), 714u);
    for (const v1test::BlockField& f : v1test::BlockLayout()) {
        if (f.kind == 'b') {
            EXPECT_EQ(Get(block, f.name), 0u) << f.name;
        }
    }
}

TEST(VanguardOp1SaveLoad, ValidateIDRewritesTheVariableAndTheBytes)
{
    Mission m;
    m.Start();
    const auto before = m.SaveBlock();
    const std::uint32_t mayor = Get(before, "g_Mayor");
    const std::uint32_t ranger = m.Id("Ranger 1");

    m.b.AnswerOut("ValidateID", {Value::U(mayor)}, 0, Value::U(0x1234));
    m.b.AnswerOut("ValidateID", {Value::U(ranger)}, 0, Value::U(0x5678));
    const std::size_t mark = m.Mark();
    const auto block = m.SaveBlock();
    EXPECT_EQ(Get(block, "g_Mayor"), 0x1234u);
    // g_Rangers[0] and g_WoundedRanger are validated one by one.
    EXPECT_EQ(Get(block, "g_Rangers[0]"), 0x5678u);
    EXPECT_EQ(Get(block, "g_WoundedRanger"), 0x5678u);

    // The stored IDs in their order; the grid, decals, rings, heart, barricade,
    // mine, trees, sounds and streams are not validated.
    const auto calls = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    ASSERT_EQ(calls.size(), 63u);
    EXPECT_EQ(calls[0], "ValidateID(0)"); // g_GiantWolf1: no wolf yet
    EXPECT_EQ(calls[7], "ValidateID(UNIT_CUBE)");
    EXPECT_EQ(calls[14], "ValidateID(4660)"); // g_Mayor, as rewritten
    EXPECT_EQ(calls[48], "ValidateID(22136)"); // g_Rangers[0], as rewritten
    EXPECT_EQ(calls[55], "ValidateID(UNIT_BARBARIAN_REPORTER)");
    EXPECT_EQ(calls[61], "ValidateID(Ettin 0)");
    EXPECT_EQ(calls[62], "ValidateID(Resource Item - Potion of Cure Light Wounds 0)");
    EXPECT_THAT(calls, NoLine("ValidateID(Nexus Grid 0)"));
    EXPECT_THAT(calls, NoLine("ValidateID(OBJECT_MINE)"));

    // The variable itself now holds the new ID.
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(Get(m.SaveBlock(), "g_Mayor"), 0x1234u);
}

// Every stored ID holds its own value (a block whose words are all
// distinct): Save hands the validated ones to ValidateID in their order,
// each with the value read from its own place in the block.
TEST(VanguardOp1SaveLoad, SaveValidatesEveryStoredIDInOrderFromItsOwnPlace)
{
    Mission m;
    m.Start();
    auto block = m.SaveBlock();
    std::uint32_t next = 0x00A10000u;
    for (const v1test::BlockField& f : v1test::BlockLayout()) {
        const std::string name = f.name;
        if (f.kind != 'u' || name == "version" || name.find(" count") != std::string::npos ||
            name == "g_NextCaveBugbear")
            continue;
        v1test::Set(block, name, next++);
    }
    ASSERT_TRUE(m.LoadBlock(block));

    const std::vector<std::string> order = {
        "g_GiantWolf1", "g_GiantWolf2", "g_ReservedID_A", "g_FirstStopWizard", "g_ReservedID_B",
        "g_UnderworldGuard1", "g_UnderworldGuard2", "g_Cube", "g_WizardGuide", "g_SecondWizard", "g_FrostGiant",
        "g_ReservedID_C", "g_BarricadeGuard1", "g_BarricadeGuard2", "g_Mayor", "g_Champion", "g_ReservedID_D",
        "g_OpeningUnits[0]", "g_OpeningUnits[1]", "g_OpeningUnits[2]", "g_ReservedID_E", "g_ReservedID_F",
        "g_BarricadeEttin", "g_VillageBugbears[0]", "g_VillageBugbears[1]", "g_VillageBugbears[2]",
        "g_VillageBugbears[3]", "g_Peasant0", "g_Peasant1", "g_Cleric0", "g_Cleric1", "g_BugbearLeader",
        "g_OpeningHero", "g_Faerie", "g_Faerie1", "g_Faerie2", "g_CinematicBugbear", "g_Bramble1",
        "g_CrateBugbear1", "g_CrateBugbear2", "g_BuildingBugbear1", "g_BuildingBugbear2", "g_CaveBugbears[0]",
        "g_CaveBugbears[1]", "g_CaveBugbears[2]", "g_CaveBugbears[3]", "g_CaveBugbears[4]", "g_CaveBugbears[5]",
        "g_Rangers[0]", "g_Rangers[1]", "g_Rangers[2]", "g_Ettins[0]", "g_Ettins[1]", "g_Ettins[2]", "g_Ettins[3]",
        "g_BarbarianReporter", "g_MerchantGiant", "g_CampBugbears[0]", "g_CampBugbears[1]", "g_CampBugbears[2]",
        "g_WoundedRanger", "g_Ettin0", "g_Potion",
    };
    vtest::Lines expected;
    for (const std::string& name : order)
        expected.push_back("ValidateID(" + std::to_string(Get(block, name)) + ")");
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), block);
    EXPECT_EQ(vtest::Matching(m.CallsSince(mark), "ValidateID(*"), expected);
}

TEST(VanguardOp1SaveLoad, ResumedGameSavesTheSameBytesAndRestartsTheMusic)
{
    Mission m(kEasy, 139);
    m.Start();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_ZERTHS_2"), 7);  // sets g_ZerthLoreGiven
    m.Fire(BSE_ANY_PLAYER_UNIT_SELECTED);
    const auto block = m.SaveBlock();

    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    const auto calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(0)", "GetSystemTime()", "GetMapWaypointID(\"WP_BARRICADE\")",
                                        "DialogueEnableSpeech()", "DialogueLoadActor(10)",
                                        "EnableUnitExperienceAccumulation(false)",
                                        "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 170u);
    // Load neither replays Setup nor arms the start of play again.
    EXPECT_THAT(calls, NoLine("UnitCreate(*"));
    EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(0,*"));

    EXPECT_EQ(m.SaveBlock(), block);

    const std::size_t music = m.Mark();
    EXPECT_TRUE(m.b.RunNextTimer());
    EXPECT_THAT(m.CallsSince(music), ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                                 "MusicSetMusicPlayList(true, 7, 8, 9, 10, 11, 12, 15, -1, -1, -1)",
                                                 "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
}

// Older blocks: a version-7 block cut after the last field of the version,
// with the version word changed. Fields that later versions added get their
// defaults.
TEST(VanguardOp1SaveLoad, OlderVersionsLoadWithTheirDefaults)
{
    Mission source;
    source.Start();
    auto block = source.SaveBlock();
    // Values a default cannot be confused with.
    v1test::Set(block, "g_ClericTalks", 4);
    v1test::Set(block, "g_EttinStopPending", 0);
    v1test::Set(block, "g_LowZerthsHintShown", 1);
    v1test::Set(block, "g_ZerthLoreGiven", 1);
    v1test::Set(block, "g_CampSceneStarted", 1);
    v1test::Set(block, "g_GiantKillCount", 3);
    v1test::Set(block, "g_PickupHintShown", 1);

    struct Expect {
        const char* field;
        std::uint32_t byVersion[8]; // index = version loaded
    };
    const std::uint32_t merchant = Get(block, "g_MerchantGiant");
    const std::uint32_t ettin0 = Get(block, "g_Ettin0");
    const std::uint32_t none = kNone;
    const Expect table[] = {
        {"g_MerchantGiant", {0, none, merchant, merchant, merchant, merchant, merchant, merchant}},
        {"g_CampBugbears[0]", {0, none, 0, 0, 0, 0, 0, 0}},
        {"g_GiantKillCount", {0, 0, 3, 3, 3, 3, 3, 3}},
        {"g_BugbearsCreated", {0, 0, 4, 4, 4, 4, 4, 4}},
        {"g_PickupHintShown", {0, 0, 1, 1, 1, 1, 1, 1}},
        {"g_ClericTalks", {0, 0, 0, 4, 4, 4, 4, 4}},
        {"g_CampSceneStarted", {0, 0, 0, 0, 1, 1, 1, 1}},
        {"g_Ettin0", {0, none, none, none, ettin0, ettin0, ettin0, ettin0}},
        {"g_Potion", {0, none, none, none, Get(block, "g_Potion"), Get(block, "g_Potion"), Get(block, "g_Potion"),
                      Get(block, "g_Potion")}},
        {"g_EttinStopPending", {0, 1, 1, 1, 1, 0, 0, 0}},
        {"g_LowZerthsHintShown", {0, 0, 0, 0, 0, 0, 1, 1}},
        {"g_ZerthLoreGiven", {0, 0, 0, 0, 0, 0, 0, 1}},
    };
    // The camp guards are not created at setup: g_CampBugbears[0] is 0 there.
    ASSERT_EQ(Get(block, "g_CampBugbears[0]"), 0u);

    for (unsigned int version = 1; version <= 7; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::vector<unsigned char> old(block.begin(), block.begin() + v1test::BlockSize(version));
        v1test::Set(old, "version", version);
        Mission m;
        ASSERT_TRUE(m.LoadBlock(old));
        const auto resaved = m.SaveBlock();
        ASSERT_EQ(resaved.size(), 714u);
        for (const Expect& e : table)
            EXPECT_EQ(Get(resaved, e.field), e.byVersion[version]) << e.field;
        // Everything of the old block itself comes back unchanged.
        EXPECT_TRUE(std::equal(old.begin() + 4, old.end(), resaved.begin() + 4));
    }
}

// An older block that ends inside its own last field: the load fails at that
// read and stops there. What was read keeps its new value; the fields a later
// version added are neither read nor given their defaults, so they keep what
// the freshly loaded library held (0), not -1 or 1. (Load is called in the
// battle's own plug-in: a refused LoadGame would undo all of it.)
TEST(VanguardOp1SaveLoad, FailedReadInAnOlderBlockGivesNoDefaults)
{
    std::vector<unsigned char> block;
    {
        // Closed before the loads, so that each load runs in a freshly
        // loaded library.
        Mission source(2);
        source.Start();
        block = source.SaveBlock();
    }

    struct Added {
        const char* field;
        unsigned int version; // the block version that added it
    };
    const Added added[] = {
        {"g_MerchantGiant", 2}, {"g_CampBugbears[0]", 2}, {"g_CampBugbears[2]", 2}, {"g_Ettin0", 4},
        {"g_Potion", 4},        {"g_EttinStopPending", 5},
    };
    for (unsigned int version = 1; version <= 4; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        std::vector<unsigned char> cut(block.begin(), block.begin() + v1test::BlockSize(version) - 1);
        v1test::Set(cut, "version", version);
        Mission m;
        EXPECT_FALSE(m.b.CallLoadOnBlock(cut));
        const auto held = m.SaveBlock();
        ASSERT_EQ(held.size(), 714u);
        EXPECT_EQ(Get(held, "g_Difficulty"), 2u); // read before the failure
        for (const Added& a : added)
            if (a.version > version) {
                EXPECT_EQ(Get(held, a.field), 0u) << a.field;
            }
    }
}

TEST(VanguardOp1SaveLoad, VersionsOutsideOneToSevenAreRefused)
{
    Mission source;
    source.Start();
    auto block = source.SaveBlock();
    for (std::uint32_t version : {0u, 8u, 0xFFFFFFFFu}) {
        v1test::Set(block, "version", version);
        Mission m;
        EXPECT_FALSE(m.LoadBlock(block)) << version;
    }
}

// Counts larger than the arrays: the extra elements are read and dropped.
TEST(VanguardOp1SaveLoad, LargerCountsAreReadAndDropped)
{
    Mission source;
    source.Start();
    const auto block = source.SaveBlock();

    std::vector<unsigned char> wide(block);
    auto insertAfter = [&wide](unsigned int at, unsigned int extraWords) {
        wide.insert(wide.begin() + at, extraWords * 4, 0xAB);
    };
    // Rangers 3 -> 5 and ettins 4 -> 6, streams 41 -> 45 (back to front, so
    // the offsets of the untouched earlier fields stay right).
    insertAfter(v1test::FieldOffset("g_Ettins[3]") + 4, 2);
    v1test::SetWordAt(wide, v1test::FieldOffset("ettin count"), 6);
    insertAfter(v1test::FieldOffset("g_Rangers[2]") + 4, 2);
    v1test::SetWordAt(wide, v1test::FieldOffset("ranger count"), 5);
    insertAfter(v1test::FieldOffset("g_StreamIDs[40]") + 4, 4);
    v1test::SetWordAt(wide, v1test::FieldOffset("stream count"), 45);

    Mission m;
    ASSERT_TRUE(m.LoadBlock(wide));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(VanguardOp1SaveLoad, SmallerStreamCountLeavesTheRestAsItWas)
{
    Mission source;
    source.Start();
    const auto block = source.SaveBlock();
    std::vector<unsigned char> narrow(block);
    const unsigned int last = v1test::FieldOffset("g_StreamIDs[40]");
    narrow.erase(narrow.begin() + last, narrow.begin() + last + 4);
    v1test::SetWordAt(narrow, v1test::FieldOffset("stream count"), 40);

    Mission m;
    ASSERT_TRUE(m.LoadBlock(narrow));
    // Element 40 keeps what the freshly loaded plug-in held: 0.
    EXPECT_EQ(m.SaveBlock(), block);
    EXPECT_EQ(Get(block, "g_StreamIDs[40]"), 0u);
}

// The next cave bugbear indexes the six slots, or points just past them
// once the last was sent: a block that points further is refused.
TEST(VanguardOp1SaveLoad, NextCaveBugbearBeyondOnePastTheSlotsIsRefused)
{
    Mission source;
    source.Start();
    auto block = source.SaveBlock();
    struct Case {
        std::uint32_t next;
        bool loads;
    };
    for (const Case c : {Case{0, true}, Case{5, true}, Case{6, true}, Case{7, false}, Case{0xFFFFFFFFu, false}}) {
        v1test::Set(block, "g_NextCaveBugbear", c.next);
        Mission m;
        EXPECT_EQ(m.LoadBlock(block), c.loads) << c.next;
    }
}

// A block pointing the next cave bugbear at the last slot, filled (damaged,
// or pieced together from two saves), is accepted: that bugbear comes out,
// the count points past the slots, and the game saved then loads again and
// brings the leader out.
TEST(VanguardOp1SaveLoad, TheGameSavedAfterTheLastCaveBugbearLoadsAgain)
{
    Mission m;
    m.Start();
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    auto block = m.SaveBlock();
    v1test::Set(block, "g_NextCaveBugbear", 5);
    v1test::Set(block, "g_CaveBugbears[5]", m.IdOf(c.cave1));
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_THAT(m.TimerCalls(45),
                ContainsInOrder({"UnitFollowScriptPath(" + c.cave1 + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, true, -1)",
                                 "RegisterCountdownGameTimer(45, 1, -1)"}));
    EXPECT_EQ(Get(m.SaveBlock(), "g_NextCaveBugbear"), 6u);
    m.SaveAndLoad();
    EXPECT_THAT(m.TimerCalls(45),
                ContainsInOrder({"UnitFollowScriptPath(" + c.leader + ", \"UP_BUGBEARS_OUT_OF_CAVE\", 70, false, false, -1)"}));
    m.ExpectNoAnomalies();
}

TEST(VanguardOp1SaveLoad, EveryFailedReadFailsTheLoad)
{
    Mission source;
    source.Start();
    const std::string path = source.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());

    // Fail the k-th read for every k until a load goes through: every read
    // of the block must be checked. One read per field and per counted
    // element, the cave bugbears in one: 226 reads, so the 227th is the
    // first that is never made.
    EXPECT_EQ(source.FirstHarmlessReadFault(path), 227u);
}

TEST(VanguardOp1SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    EXPECT_EQ(m.FirstHarmlessWriteFault(), 227u);
}

}  // namespace

namespace {

// At every step of the way to victory the block survives a save and a load:
// the resumed game saves the same bytes.
TEST(VanguardOp1SaveLoad, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    // mission-host follows the walkthrough; after every line the block is
    // saved, loaded into a fresh plug-in and saved again.
    std::size_t won = 0;
    vhost::PlayOptions o;
    o.mission = VANGUARD_OP_1_PLUGIN;
    o.script = std::string(VANGUARD_OP_1_WALKTHROUGHS) + "/victory.txt";
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(o);
    EXPECT_TRUE(vtest::ReachedOutcome(play, 0, "won (cause 7 BSE_UNIT_KILLED)"));
    const std::size_t steps = play.steps;
    const std::string& story = play.output; // the journal, then the outcome
    won = 1;
    // Every line was followed and survived a save and load, but the last,
    // which wins.
    const std::size_t lines = vtest::WalkthroughSteps(o.script).size();
    EXPECT_GT(lines, 80u);
    EXPECT_EQ(steps + won, lines);
    // Every bugbear the walkthrough met was killed (and every spawn group is
    // beaten): the two counters agree and the bonus objective is earned.
    EXPECT_NE(story.find("MissionObjectiveMarkAsComplete(136, false)"), std::string::npos);
}

}  // namespace

namespace {

// What GetSystemTime answered at its first call from journal entry `from` on.
std::uint32_t ClockAt(const Mission& m, std::size_t from)
{
    for (std::size_t i = from; i < m.b.JournalSize(); ++i)
        if (m.b.JournalText(i) == "GetSystemTime()")
            return static_cast<std::uint32_t>(std::stoul(m.b.ResultText(i)));
    ADD_FAILURE() << "no GetSystemTime call";
    return 0;
}

// The line of the cleric's next talk.
std::uint32_t ClericLine(Mission& m)
{
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Id("Cleric 0"));
    const auto& started = vhost::StartedStreams(m.b);
    const auto lines = vhost::StreamLines(m.b, started.empty() ? 0 : started.back());
    return lines.empty() ? 0 : lines.front();
}

// The mission's draws come from its generator seeded with the host's clock
// at setup and again at load, so a test that sets the clock knows them.
TEST(VanguardOp1SaveLoad, RandomDrawsFollowTheHostClock)
{
    Mission m;
    m.b.SetSystemTimeMs(777000);
    m.b.Setup();
    L_Random atSetup;
    atSetup.Seed(ClockAt(m, 0));
    ASSERT_TRUE(m.b.RunNextTimer());

    // Five talks run through the lines in order, the sixth is drawn.
    for (std::uint32_t talk = 0; talk < 5; ++talk)
        EXPECT_EQ(ClericLine(m), 10050 + 2 * talk);
    EXPECT_EQ(ClericLine(m), 10050 + 2 * static_cast<std::uint32_t>(atSetup.Range(0, 4)));

    // A resumed game draws from a generator seeded at load.
    m.b.SetSystemTimeMs(4242);
    const auto block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    L_Random atLoad;
    atLoad.Seed(ClockAt(m, mark));
    for (int talk = 0; talk < 3; ++talk)
        EXPECT_EQ(ClericLine(m), 10050 + 2 * static_cast<std::uint32_t>(atLoad.Range(0, 4)));
}

}  // namespace

// The Vanguard_Op_1 walkthroughs played by mission-host, as a player would
// run them: the victory (also with a save and load after every step) and
// each defeat.
namespace {

class VanguardOp1Walkthrough : public ::testing::TestWithParam<vtest::OutcomeCase> {};

TEST_P(VanguardOp1Walkthrough, ReachesItsOutcome)
{
    // No second end, no report after the end, no script line the mission had not armed.
    EXPECT_TRUE(vtest::PlaysToOutcome(VANGUARD_OP_1_PLUGIN, VANGUARD_OP_1_WALKTHROUGHS, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    VanguardOp1, VanguardOp1Walkthrough,
    ::testing::Values(vtest::OutcomeCase{"Victory", "victory.txt", "", 0, "won (cause 7 BSE_UNIT_KILLED)"},
                      vtest::OutcomeCase{"VictoryReloaded", "victory.txt", "--reload-each-step", 0,
                                         "won (cause 7 BSE_UNIT_KILLED)"},
                      vtest::OutcomeCase{"DefeatAllUnitsDead", "defeat_all_units_dead.txt", "", 1,
                                         "lost (cause -1 BSE_NO_EVENT)"},
                      vtest::OutcomeCase{"DefeatNoResources", "defeat_no_resources.txt", "", 1,
                                         "lost (cause 141 BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE)"},
                      vtest::OutcomeCase{"DefeatNoResourcesReloaded", "defeat_no_resources.txt", "--reload-each-step", 1,
                                         "lost (cause 141 BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE)"}),
    vtest::OutcomeCaseName);

} // namespace

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, but the version and the three counts, which
// fix the block's shape; 2 where Setup itself starts a field at 1), Setup
// starts the block as in a freshly loaded plug-in, field by field.
TEST(VanguardOp1SecondBattle, SetupStartsEveryFieldAfresh)
{
    Mission fresh;
    Mission m;
    const auto everyFieldOne =
        vtest::EveryFieldBut(v1test::Layout(), 1, {"version", "stream count", "ranger count", "ettin count"});
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, v1test::Layout(), [&](Bytes& block) {
        everyFieldOne(block);
        for (const char* startsAtOne : {"g_NextCaveBugbear", "g_CaveBugbearsOut", "g_EttinStopPending"})
            v1test::Layout().Set(block, startsAtOne, 2);
    });
}

// A restart in the plug-in already loaded plays as a fresh start: nothing is
// kept, not even the things, streams and sounds the last battle made.
TEST(VanguardOp1SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_1_PLUGIN, VANGUARD_OP_1_WALKTHROUGHS, &v1test::Layout(), {}});
}
