// Primer_Op_5's Setup, its saved block and its Abort.
#include <cstdio>

#include "Primer5Fixture.h"

namespace p5 {
namespace {

// WaypointLookups keeps this order, and both Setup and LoadGame are expected to look the waypoints
// up in exactly this sequence.
const char* const kWaypoints[] = {
    "WP_TRANSITION_BARBARIAN_SPAWN", "WP_TRANSITION_CAMERA", "WP_TRANSITION_TOP", "WP_TRAP_AND_REST_START_SPAWN",
    "WP_TRAPS_AND_REST_ROGUE_SPAWN", "WP_TRAPS_AND_REST_ROGUE_DEST", "WP_POP_BUGBEAR_SPAWN_1",
    "WP_POP_BUGBEAR_SPAWN_2", "WP_POP_BUGBEAR_SPAWN_3", "WP_POP_BUGBEAR_FACE_1", "WP_POP_BUGBEAR_FACE_2",
    "WP_POP_BUGBEAR_FACE_3", "WP_POP_RESET_SPAWN", "WP_EXPANSION_SPAWN", "WP_EXPANSION_CAMERA", "WP_TOWN_GRID",
    "WP_DAMAGE_RESISTENCE_SORCERER", "WP_DAMAGE_RESISTENCE_BUGBEAR",
};

Lines WaypointLookups()
{
    Lines out;
    for (const char* name : kWaypoints)
        out.push_back(std::string("GetMapWaypointID(\"") + name + "\")");
    return out;
}

// The building types Setup disables near its end, in the order the tail expects them.
const unsigned kLockedBuildings[] = {0, 1, 2, 3, 6, 8, 10, 13, 25, 26, 30, 33, 50, 93};

TEST_F(Primer5, SetupRunsTheSecondFamilySequenceWithThisMissionsTail)
{
    b.Setup();
    const Lines calls = b.Calls();

    // The calls Setup makes first, compared in exact order.
    const Lines head = Cat({
        {"EnableCheckForEndGame(false)", "FadeScreen(0, 0, 0, 1, 0)"},
        WaypointLookups(),
        {"SetGlobalConstructionSpeed(0.25)", "GetObjectID(\"JUMPLINK_1\")", "GetObjectID(\"JUMPLINK_2\")",
         "GetTrapID(\"Spike 2402\")", "GetObjectID(\"PLACE_OF_POWER\")", "GetObjectID(\"EXPANSION_GRID\")",
         "GetObjectID(\"TOWN_GRID\")", "SoundEnableNarratorEvents(false)", "EnableSaveLoad(false)",
         "DialogueEnableSpeech()", "DialogueLoadActor(10)"},
    });
    // Asserted so the slices below stay within calls. The build list that follows the head is 60
    // calls long.
    ASSERT_GE(calls.size(), head.size() + 60);
    EXPECT_EQ(Lines(calls.begin(), calls.begin() + static_cast<long>(head.size())), head);

    // The full training build list (unit type 144 included) comes next.
    const Lines buildList(calls.begin() + static_cast<long>(head.size()),
                          calls.begin() + static_cast<long>(head.size()) + 60);
    // Only counts are checked inside the build list: 30 building enables and 30 unit enables, in
    // any order.
    EXPECT_EQ(CountPrefix(buildList, "EnableBuildingType("), 30u);
    EXPECT_EQ(CountPrefix(buildList, "EnableUnitType("), 30u);
    EXPECT_EQ(CountPrefix(buildList, "EnableUnitType(144, true)"), 1u);

    // The tail runs to the last call, so any extra call after it fails the comparison. Timer(0,
    // "0.1") arms the start timer.
    Lines tail = {"ResourceSetZerths(0, 5000)",
                  "ResourceSetSecondaryResource(0, 5000)",
                  "SetScriptStatus(-1)",
                  "EnableFogOfWar()",
                  "EnableShroud(true)",
                  "EnableAIManager(false)",
                  "SetMissionType(11)",
                  Timer(0, "0.1"),
                  "ZerthFallEnableZerthReplenish(false)",
                  "ZerthFallSetAmbientEnabled(false, false)",
                  "DialogueEnableSubtitles()",
                  "BuildingSetBuildingDemolishButtonShouldFadeIn(false)"};
    for (unsigned type : kLockedBuildings)
        tail.push_back("EnableBuildingType(" + std::to_string(type) + ", false)");
    tail.push_back("SetCanSuicideUnits(false)");
    EXPECT_EQ(Lines(calls.begin() + static_cast<long>(head.size()) + 60, calls.end()), tail);

    // Nothing is played or created before the start timer reports.
    ASSERT_EQ(b.Pending().size(), 1u);
    // The one pending entry's first argument is 0, the id of the start timer armed in the tail.
    EXPECT_EQ(b.Pending()[0].a[0], 0u);
}

// Each test reads and writes a file at a temporary path. TearDown deletes it so the next test does
// not find it.
class Primer5Save : public Primer5 {
protected:
    void TearDown() override { std::remove(path.c_str()); }
    std::vector<unsigned char> Block() { return ReadBlock(path); }
    std::string path = TempPath("primer_op_5", "block.sav");
};

TEST_F(Primer5Save, SaveRightAfterSetupWritesVersionOneAndFourZeroWords)
{
    b.Setup();
    std::string error;
    ASSERT_TRUE(b.SaveGameIgnoringSwitch(path, &error)) << error;
    // 20 bytes: the version word 1, low byte first, then four words of zero.
    const std::vector<unsigned char> expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Block(), expected);
}

TEST_F(Primer5Save, LoadKeepsTheReservedWordsAndRepeatsOnlyLookupsAndNarrator)
{
    b.Setup();
    // The reserved words carry non-zero patterns, including a set top bit and all ones, so the
    // round trip below shows none of them is changed.
    const std::vector<unsigned char> block = {1, 0, 0, 0, 7, 0, 0, 0, 0x11, 0x22, 0x33, 0x44,
                                              0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
    std::string error;
    ASSERT_TRUE(b.WriteGameWithBlock(path, block, &error)) << error;
    // Marked after the file is written, so only the calls LoadGame makes are compared.
    const std::size_t mark = Mark();
    ASSERT_TRUE(b.LoadGame(path, &error)) << error;
    EXPECT_EQ(b.Calls(mark), Cat({WaypointLookups(),
                                   {"DialogueEnableSpeech()", "DialogueLoadActor(10)",
                                    "SoundEnableNarratorEvents(false)"}}));

    // What was loaded is written back byte for byte.
    ASSERT_TRUE(b.SaveGameIgnoringSwitch(path, &error)) << error;
    EXPECT_EQ(Block(), block);
}

TEST_F(Primer5Save, LoadRefusesABlockOfAnotherVersionOrCutShort)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> block;
    };
    // Full blocks with version 0 or 2, an empty block, and a block one word short of the 20 bytes.
    const Case cases[] = {
        {"version 0", {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"version 2", {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
        {"no version", {}},
        {"three words", {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
    };
    b.Setup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(b.WriteGameWithBlock(path, c.block, &error)) << error;
        const std::size_t mark = Mark();
        // A refused block makes LoadGame return false, and it makes no calls at all.
        EXPECT_FALSE(b.LoadGame(path, &error));
        // A refused block leads to no look-ups or narrator set-up.
        EXPECT_EQ(b.Calls(mark), Lines{});
    }
}

TEST_F(Primer5, AbortSwitchesSavingAndDamageBackOn)
{
    PlayOpening();
    const std::size_t mark = Mark();
    // After the opening, Abort makes exactly the calls FrameAbortCalls lists, in order.
    b.Abort();
    EXPECT_EQ(b.Calls(mark), FrameAbortCalls());
}

} // namespace
} // namespace p5
