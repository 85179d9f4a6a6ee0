// Saving and resuming Vanguard_Op_6: the version-3 block byte for byte, the
// IDs the host validates, older and refused blocks, failing files, what Load
// does, and the walkthroughs through a save and load after every line.
#include "Story.h"

#include "vhost/testing/BlockFile.h"
#include "vhost/testing/BlockVersions.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "vhost/CampaignHost.h"



using namespace v6;

namespace {

const vtest::BlockLayout& L3()
{
    static const vtest::BlockLayout layout = v6test::Layout(3);
    return layout;
}

// A block of an older version: the fields of that version, cut from a
// version-3 block, with the version word set.
Bytes OlderBlock(const Bytes& v3, unsigned int version)
{
    Bytes block(v3.begin(), v3.begin() + v6test::Layout(version).Size());
    L3().Set(block, "StateVersion", version);
    return block;
}

} // namespace

// Each version's block (a saved game's block cut after that version's last
// field) is exactly as long as the plug-in's Load reads: it takes the block
// and refuses it one byte short; whatever version was loaded, Save writes
// version 3 at 506 bytes.
TEST(VanguardOp6SaveLoad, EachVersionLoadsAtItsSizeAndSaveWritesVersionThree)
{
    Mission source;
    source.Start();
    const Bytes v3 = source.SaveBlock();
    const std::pair<unsigned int, std::size_t> sizes[] = {{1, 473}, {2, 490}, {3, 506}};
    for (const auto& [version, bytes] : sizes) {
        SCOPED_TRACE("version " + std::to_string(version));
        EXPECT_EQ(v6test::Layout(version).Size(), bytes) << "the layout";
        Mission m;
        m.Start();
        EXPECT_TRUE(vtest::LoadsExactly(m, OlderBlock(v3, version), bytes));
        EXPECT_TRUE(vtest::SavesVersion(m, 3, 506));
    }
}

TEST(VanguardOp6SaveLoad, BlockRightAfterSetupHoldsTheStartValues)
{
    Mission m(kHard);
    m.Setup();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 506u);
    EXPECT_EQ(L3().Get(block, "StateVersion"), 3u);
    EXPECT_EQ(L3().Get(block, "DialogueStreams count"), 9u);
    for (const char* none : {"PopObjectivesPending", "QuestGiverUnit", "SpiritUnit", "GuardianUnit1", "GuardianUnit2",
                             "GuardianUnit3", "GuardianUnit4"})
        EXPECT_EQ(L3().Get(block, none), kNone) << none;
    EXPECT_EQ(L3().Get(block, "Difficulty"), 2u);
    EXPECT_EQ(m.Name(L3().Get(block, "FortBuilding")), "DUSKBORN_FORT");
    EXPECT_EQ(m.Name(L3().Get(block, "GraveObject2")), "Tainted Grave 2");
    EXPECT_EQ(m.Name(L3().Get(block, "GraveObject3")), "Tainted Grave 1");
    EXPECT_EQ(m.Name(L3().Get(block, "HornedDevilTrap")), "Exploding Shrapnel - Horned Devil Area");
    EXPECT_EQ(m.Name(L3().Get(block, "TeleportPadNorth")), "TELEPORT_PAD_OROBUS_N");
    EXPECT_EQ(m.Name(L3().Get(block, "BeamEffects[2]")), "Effect#3");
    // Every spare field is 0 (none of them is handed to the host by default).
    for (const auto& field : L3().Fields()) {
        if (field.name.rfind("Spare", 0) == 0) {
            EXPECT_EQ(L3().Get(block, field.name), 0u) << field.name;
        }
    }
    EXPECT_EQ(L3().Get(block, "VampSpawn1Unit"), 0u);
    EXPECT_EQ(L3().Get(block, "SecondLeaderYielded"), 0u);
}

TEST(VanguardOp6SaveLoad, ValidateIDRunsInItsOrderAndARewrittenIDLandsInTheRecordAndTheBytes)
{
    Mission m;
    m.Start();
    const std::uint32_t pad = m.Id("TELEPORT_PAD_OROBUS_S");
    m.b.AnswerOut("ValidateID", {Value::U(pad)}, 0, Value::U(0x4321));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(L3().Get(block, "TeleportPadSouth"), 0x4321u);

    const Calls calls = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    // 33 single IDs, the five spare arrays entry by entry (30), then five more.
    ASSERT_EQ(calls.size(), 68u);
    EXPECT_EQ(calls[0], "ValidateID(" + m.SavedName("ChampionUnit") + ")");
    EXPECT_EQ(calls[1], "ValidateID(-1)"); // the quest giver, not yet created
    EXPECT_EQ(calls[2], "ValidateID(0)");  // the first vampire, never set
    EXPECT_EQ(calls[11], "ValidateID(Iron Golem 0)");
    EXPECT_EQ(calls[28], "ValidateID(EXPLODING_VAMPIRE_1)");
    EXPECT_EQ(calls[63], "ValidateID(Exploding Shrapnel 1)");
    EXPECT_EQ(calls[64], "ValidateID(Exploding Shrapnel 0)");
    EXPECT_EQ(calls[65], "ValidateID(17185)");
    EXPECT_EQ(calls[67], "ValidateID(0)"); // no victory object yet
    // The rewritten ID stays in the record: the next save writes it unasked.
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(L3().Get(m.SaveBlock(), "TeleportPadSouth"), 0x4321u);
}

// After the start of play every thing the look-ups found or made is saved at
// its own offset, under its map name (the graves in the block's order, not
// the map's), and the champion made at the start.
TEST(VanguardOp6SaveLoad, EveryThingOfTheStartIsSavedAtItsOffset)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    const std::vector<std::pair<std::string, std::string>> things = {
        {"ChampionUnit", "Unit#29"},
        {"MausoleumObject", "MAUSOLEUM_PLACE_OF_POWER"},
        {"GraveObject1", "Tainted Grave 0"},
        {"GraveObject2", "Tainted Grave 2"},
        {"GraveObject3", "Tainted Grave 1"},
        {"PressurePadObject", "PRESSURE_PAD_1"},
        {"GolemUnits[0]", "Iron Golem 0"},
        {"GolemUnits[1]", "Iron Golem 1"},
        {"GolemUnits[2]", "Iron Golem 2"},
        {"PentagramObject", "DEMON_PENTAGRAM"},
        {"ExplodingVampireUnits[0]", "EXPLODING_VAMPIRE_1"},
        {"ExplodingVampireUnits[1]", "EXPLODING_VAMPIRE_2"},
        {"SarcophagusObjects[0]", "EXPLODING_SARCOPHAGUS_1"},
        {"SarcophagusObjects[1]", "EXPLODING_SARCOPHAGUS_2"},
        {"FortBuilding", "DUSKBORN_FORT"},
        {"CompoundShieldObject", "DUSKBORN_COMPOUND_SHIELD"},
        {"GeneratorObject", "DUSKBORN_GENERATOR"},
        {"TurretBuildings[0]", "DUSKBORN_TURRET_1"},
        {"TurretBuildings[1]", "DUSKBORN_TURRET_2"},
        {"TurretBuildings[2]", "DUSKBORN_TURRET_3"},
        {"WretchedCreatureObject", "POP_WRETCHED_CREATURE"},
        {"PotionMakerObject", "POTION_MAKER"},
        {"ShrapnelObject1", "Exploding Shrapnel 1"},
        {"ShrapnelObject0", "Exploding Shrapnel 0"},
        {"HornedDevilTrap", "Exploding Shrapnel - Horned Devil Area"},
        {"GraveyardWalkwayTrap", "Exploding Shrapnel - Graveyard Walkway"},
        {"TeleportPadSouth", "TELEPORT_PAD_OROBUS_S"},
        {"TeleportPadNorth", "TELEPORT_PAD_OROBUS_N"},
        {"BeamEffects[0]", "Effect#1"},
        {"BeamEffects[1]", "Effect#2"},
        {"BeamEffects[2]", "Effect#3"},
    };
    for (const auto& [field, name] : things)
        EXPECT_EQ(m.Name(L3().Get(block, field)), name) << field;
    // The opening's four ambient sounds, each in its own word.
    const std::vector<std::pair<std::string, std::string>> sounds = {
        {"AmbientSound1", "SoundPlaySound(1225, *"},
        {"AmbientSound2", "SoundPlaySound(274, *"},
        {"AmbientSound3", "SoundPlaySound(1219, *"},
        {"AmbientSound4", "SoundPlaySound(91, *"},
    };
    for (const auto& [field, call] : sounds) {
        EXPECT_FALSE(m.ResultOf(call).empty()) << call;
        EXPECT_EQ(m.Name(L3().Get(block, field)), m.ResultOf(call)) << field;
    }
}

// After some play the counters and flags hold values of their own, each
// saved at its own offset.
TEST(VanguardOp6SaveLoad, PlayedCountersAndFlagsAreSavedAtTheirOffsets)
{
    Mission m;
    m.Start();
    m.Fire(BSE_BUILDING_KILLED, m.Id("DUSKBORN_TURRET_2"));
    m.Fire(BSE_BUILDING_KILLED, m.Id("DUSKBORN_TURRET_3"));
    m.Near("WP_PRESSURE_PAD_TRIGGER", 2);
    m.RunTimer(14);
    m.KillCalls(m.Id("Iron Golem 1"));
    m.Near("WP_EFREETI_TRIGGER", 6);
    m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, m.Saved("QuestGiverUnit"));
    m.Near("WP_DEMON_MARKER", 8);
    m.KillSaved("DemonUnit");
    m.Near("WP_UMBRASCARRED_TRIGGER", 12);
    m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.Saved("WatcherUnit"), 99);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 39, 0);
    m.Near("WP_DUSKBORN_COMPOUND_CINEMATIC_2", 10);
    m.FortressFalls();

    const Bytes block = m.SaveBlock();
    const std::vector<std::pair<const char*, std::uint32_t>> values = {
        {"TurretsDestroyed", 2}, {"GolemsSlain", 1},      {"DemonSlain", 1},       {"QuestGiven", 1},
        {"QuestItemFound", 0},   {"QuestGiverGone", 0},   {"WatcherWounded", 1},   {"WatcherSlain", 0},
        {"SecondLeaderYielded", 0}, {"SpiritItemFound", 1}, {"CompoundApproached", 1}, {"FortDestroyed", 1},
        {"ShieldDown", 0},       {"ThirdGoalDone", 0},    {"MausoleumRaised", 0},  {"GraveKeeperSlain", 0},
        {"AIFeedStopped", 0},    {"Difficulty", 0},       {"PopObjectivesPending", kNone}};
    for (const auto& [field, value] : values)
        EXPECT_EQ(L3().Get(block, field), value) << field;
    EXPECT_EQ(m.SavedName("VictoryObject"), "Object#1");

    // The watcher killed unhurt: its death in its own byte, beside the
    // wound and the yield, which stay clear.
    Mission w;
    w.Start();
    w.Near("WP_UMBRASCARRED_TRIGGER", 12);
    w.KillSaved("WatcherUnit");
    EXPECT_EQ(w.Saved("WatcherSlain"), 1u);
    EXPECT_EQ(w.Saved("WatcherWounded"), 0u);
    EXPECT_EQ(w.Saved("SecondLeaderYielded"), 0u);
}

// The record outlives a battle: a second battle in the plug-in already
// loaded starts from the values the look-ups give, not from the first
// battle's progress.
TEST(VanguardOp6SaveLoad, ASecondBattleInTheLoadedPlugInStartsFromTheLookUpsValues)
{
    Mission m;
    m.Start();
    m.DestroyTurrets();
    m.FortressFalls();
    m.PickUpItem36();
    m.Near("WP_DUSKBORN_COMPOUND_CINEMATIC_1", 10);
    ASSERT_FALSE(m.b.Ended());
    const Bytes played = m.SaveBlock();
    for (const char* field : {"ThirdGoalDone", "FortDestroyed", "TurretsDestroyed", "CompoundApproached"})
        ASSERT_NE(L3().Get(played, field), 0u) << field;
    // The rest of the progress the look-ups reset, as a later game would
    // have it, comes in through a load.
    const char* const reset[] = {"ShieldDown",      "GolemsSlain",    "QuestGiven",      "QuestItemFound",
                                 "MausoleumRaised", "SpiritConsulted", "SpiritMet",       "SpiritItemFound",
                                 "WatcherWounded",  "SecondLeaderYielded", "WatcherSlain"};
    Bytes later = played;
    for (const char* field : reset)
        L3().Set(later, field, 1);
    ASSERT_TRUE(m.LoadBlock(later));
    m.Setup();
    const Bytes fresh = m.SaveBlock();
    for (const char* field : {"ThirdGoalDone", "FortDestroyed", "TurretsDestroyed", "CompoundApproached"})
        EXPECT_EQ(L3().Get(fresh, field), 0u) << field;
    for (const char* field : reset)
        EXPECT_EQ(L3().Get(fresh, field), 0u) << field;
    EXPECT_EQ(L3().Get(fresh, "PopObjectivesPending"), kNone);
    EXPECT_EQ(m.Name(L3().Get(fresh, "GeneratorObject")), "DUSKBORN_GENERATOR");
}

TEST(VanguardOp6SaveLoad, ValidateIDSeesEveryStoredIDInItsOrderAndTheSpareArraysEntryByEntry)
{
    // Every word of a loaded block holds a value of its own (0x10000 plus
    // the field's index); flags alternate 0 and 1.
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    const auto& fields = L3().Fields();
    for (std::size_t i = 2; i < fields.size(); ++i)
        L3().Set(block, fields[i].name, fields[i].width == 1 ? i % 2 : 0x10000u + i);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), block);

    Calls order = {"ChampionUnit",  "QuestGiverUnit", "VampSpawn1Unit", "VampSpawn2Unit", "VampSpawn4Unit",
                   "MausoleumObject", "GraveKeeperUnit", "GuardianUnit1", "GuardianUnit2", "GuardianUnit3",
                   "GuardianUnit4", "GolemUnits[0]", "GolemUnits[1]", "GolemUnits[2]", "SpiritUnit", "DemonUnit",
                   "SpareWords3[0]", "SpareWords3[1]", "SpareWords3[2]", "SpareWords3[3]", "SpareWords3[4]",
                   "RitualLeaderUnit", "SpareWords4[0]", "SpareWords4[1]", "SpareWords4[2]", "SpareWords4[3]",
                   "SpareWords4[4]", "FallingVampireUnit", "ExplodingVampireUnits[0]", "ExplodingVampireUnits[1]",
                   "SecondLeaderUnit", "WatcherUnit", "SpareWords6[1]"};
    // Entry i of each spare array in turn, i from 0 to 5.
    for (unsigned int i = 0; i < 6; ++i)
        for (unsigned int a = 0; a < 5; ++a)
            order.push_back("SpareArrays[" + std::to_string(a) + "][" + std::to_string(i) + "]");
    for (const char* field : {"ShrapnelObject1", "ShrapnelObject0", "TeleportPadSouth", "TeleportPadNorth", "VictoryObject"})
        order.push_back(field);
    Calls expected;
    for (const std::string& field : order)
        expected.push_back("ValidateID(" + m.Name(L3().Get(block, field)) + ")");
    EXPECT_THAT(vtest::Matching(m.CallsSince(mark), "ValidateID(*"), testing::ElementsAreArray(expected));
}

TEST(VanguardOp6SaveLoad, OlderBlocksLoadWithTheirDefaults)
{
    Mission source(kHard);
    source.Start();
    source.Near("WP_PRESSURE_PAD_TRIGGER", 2);
    Bytes v3 = source.SaveBlock();
    L3().Set(v3, "SpiritConsulted", 1);
    L3().Set(v3, "SpiritMet", 1);

    // The plug-in that resumes the block holds what a plug-in holds before
    // any battle (0) in the fields an older block lacks; they keep it.
    Mission m(kEasy);
    m.Start();
    const Bytes held(v3.size(), 0);

    ASSERT_TRUE(m.LoadBlock(OlderBlock(v3, 1)));
    Bytes after = m.SaveBlock();
    EXPECT_EQ(L3().Get(after, "SpiritConsulted"), 0u);
    EXPECT_EQ(L3().Get(after, "SpiritMet"), 0u);
    for (const char* kept : {"Difficulty", "TeleportPadSouth", "TeleportPadNorth", "VictoryObject", "BeamEffects[0]"})
        EXPECT_EQ(L3().Get(after, kept), L3().Get(held, kept)) << kept;

    ASSERT_TRUE(m.LoadBlock(OlderBlock(v3, 2)));
    after = m.SaveBlock();
    EXPECT_EQ(L3().Get(after, "SpiritConsulted"), 1u);
    EXPECT_EQ(L3().Get(after, "SpiritMet"), 1u);
    EXPECT_EQ(L3().Get(after, "Difficulty"), 2u);
    EXPECT_EQ(L3().Get(after, "BeamEffects[1]"), L3().Get(held, "BeamEffects[1]"));
    EXPECT_EQ(L3().Get(after, "VictoryObject"), L3().Get(held, "VictoryObject"));
}

TEST(VanguardOp6SaveLoad, VersionsZeroAndFourAreRefusedBeforeAnyField)
{
    for (unsigned int version : {0u, 4u}) {
        SCOPED_TRACE(version);
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        L3().Set(block, "StateVersion", version);
        const std::size_t mark = m.Mark();
        EXPECT_FALSE(m.LoadBlock(block));
        // Nothing after the version word: no look-up, no reseeding, no timer.
        const Calls calls = m.CallsSince(mark);
        EXPECT_THAT(calls, NoLine("GetMapWaypointID(*"));
        EXPECT_THAT(calls, NoLine("GetGameTime()"));
        EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(*"));
        EXPECT_THAT(calls, NoLine("DialogueLoadActor(*"));
    }
}

TEST(VanguardOp6SaveLoad, LoadLooksUpAgainReseedsAndArmsTheAfterLoadTimerOnly)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(m.LoadBlock(block));
    const Calls calls = m.CallsSince(mark);
    // What Load calls, in order: the mission type, the game time, the 96
    // waypoints, the actors, the timer.
    Calls load = vtest::Only(calls, {"SetMissionType(*", "GetGameTime(*", "GetSystemTime(*", "GetMapWaypointID(*",
                                     "DialogueEnable*", "DialogueLoadActor(*", "Register*", "GetObjectID(*"});
    ASSERT_GE(load.size(), 2u);
    EXPECT_EQ(CountMatching(load, "SetMissionType(5)"), 1u);
    EXPECT_EQ(CountMatching(load, "GetGameTime()"), 1u);
    EXPECT_EQ(CountMatching(load, "GetSystemTime()"), 0u);
    EXPECT_EQ(CountMatching(load, "GetMapWaypointID(*"), 96u);
    EXPECT_EQ(CountMatching(load, "GetObjectID(*"), 0u);
    EXPECT_EQ(CountMatching(load, "DialogueLoadActor(*"), 12u);
    EXPECT_THAT(vtest::Matching(load, "Register*"), testing::ElementsAre("RegisterCountdownGameTimer(2, 0.1, -1)"));
    EXPECT_THAT(load, ContainsInOrder({"SetMissionType(5)", "GetGameTime()", "GetMapWaypointID(*",
                                       "DialogueEnableSpeech()", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    // The after-load timer restarts the music.
    EXPECT_THAT(m.TimerCalls(2), ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                                  "MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, -1, -1, -1, -1)",
                                                  "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
}

TEST(VanguardOp6SaveLoad, ACountOfTwelveIsReadWithTheExtraWordsDropped)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    const unsigned int streamsEnd = L3().Offset("CinematicSoundLevels[0]");
    Bytes longer(block.begin(), block.begin() + streamsEnd);
    L3().Set(longer, "DialogueStreams count", 12);
    for (int extra = 0; extra < 12; ++extra)
        longer.push_back(0xEE);
    longer.insert(longer.end(), block.begin() + streamsEnd, block.end());
    ASSERT_TRUE(m.LoadBlock(longer));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(VanguardOp6SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    // One write per field: the version, the count and nine streams, the
    // other fields one by one, the spare arrays one run each.
    unsigned int writes = 0;
    for (const auto& field : L3().Fields())
        if (field.name.rfind("SpareArrays[", 0) != 0)
            ++writes;
    writes += 5;
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1);
}

namespace {

// A pending registration as the test compares it.
std::string Describe(const vhost::Registration& r)
{
    std::ostringstream out;
    out << r.seq << " " << r.code << " " << r.a[0] << " " << r.a[1] << " " << r.a[2] << " " << int(r.fixed) << " "
        << r.timer << " " << r.due << " " << r.method;
    return out.str();
}

std::vector<std::string> DescribePending(const Mission& m)
{
    std::vector<std::string> out;
    for (const vhost::Registration& r : m.b.Pending())
        out.push_back(Describe(r));
    return out;
}

} // namespace

TEST(VanguardOp6SaveLoad, EveryFailedReadFailsTheLoadAndLeavesTheStateAsItWas)
{
    // The game saved after the turrets fell; the battle then plays on, so
    // that a load half done would show in what it saves next.
    Mission m;
    m.Start();
    m.DestroyTurrets();
    std::string path;
    ASSERT_TRUE(m.SaveGame(0, &path));
    m.FortressFalls();
    m.Near("WP_DUSKBORN_COMPOUND_CINEMATIC_1", 10);
    const Bytes played = m.SaveBlock();
    ASSERT_EQ(L3().Get(played, "FortDestroyed"), 1u);

    unsigned int reads = 0;
    for (const auto& field : L3().Fields())
        if (field.name.rfind("SpareArrays[", 0) != 0)
            ++reads;
    reads += 5;
    // Every read fails the load, and the battle goes on as it was: the same
    // journal, the same pending reports, the same state saved.
    for (unsigned int k = 1; k <= reads; ++k) {
        SCOPED_TRACE("read " + std::to_string(k));
        const std::size_t journal = m.Mark();
        const vtest::Lines before = m.JournalSince(0);
        const std::vector<std::string> pending = DescribePending(m);
        ASSERT_FALSE(m.LoadGame(path, k));
        EXPECT_EQ(m.Mark(), journal);
        EXPECT_EQ(m.JournalSince(0), before);
        EXPECT_EQ(DescribePending(m), pending);
        EXPECT_EQ(m.SaveBlock(), played);
    }
    // Past the last read the load succeeds, and the saved game comes back.
    ASSERT_TRUE(m.LoadGame(path, reads + 1));
    EXPECT_EQ(m.Saved("FortDestroyed"), 0u);
    EXPECT_EQ(m.Saved("TurretsDestroyed"), 3u);
}

// The four levels the opening keeps, each its own, are saved in their
// order; after a load the restore timer gives them back in that order.
TEST(VanguardOp6SaveLoad, TheKeptSoundLevelsAreSavedAndGivenBackInOrder)
{
    Mission m;
    const float game[4] = {0.75f, 0.5f, 0.25f, 0.125f};
    std::copy(std::begin(game), std::end(game), vhost::Settings(m.b).soundLevels);
    m.Start();
    const Bytes block = m.SaveBlock();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(L3().GetFloat(block, "CinematicSoundLevels[" + std::to_string(i) + "]"), game[i]) << i;
    m.SaveAndLoad();
    EXPECT_THAT(m.TimerCalls(1),
                ContainsInOrder({"PopObjectivesScreen()", "CinematicRestoreSound(0.75, 0.5, 0.25, 0.125, 3)"}));
}

TEST(VanguardOp6SaveLoad, AFailedLoadLeavesTheRecordUntouched)
{
    // A block cut short in its last field, given to the running plug-in:
    // every field before it could be read; the mission keeps its own state
    // instead, and neither reseeds, looks up nor arms anything.
    Mission m;
    m.Start();
    const Bytes mine = m.SaveBlock();
    Bytes other = mine;
    L3().Set(other, "ThirdGoalDone", 1);
    L3().Set(other, "TurretsDestroyed", 2);
    L3().Set(other, "FortDestroyed", 1);
    for (std::size_t cut : {std::size_t{1}, std::size_t{16}, other.size() - 40}) {
        SCOPED_TRACE(cut);
        const Bytes shorter(other.begin(), other.end() - static_cast<std::ptrdiff_t>(cut));
        const std::size_t mark = m.Mark();
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, shorter));
        EXPECT_THAT(m.CallsSince(mark), testing::ElementsAre("SetMissionType(5)"));
        EXPECT_EQ(m.SaveBlock(), mine);
    }
}

TEST(VanguardOp6SaveLoad, WalkthroughsSurviveASaveAndLoadAfterEveryLine)
{
    for (const char* script : {"victory.txt", "defeat_all_units_dead.txt"}) {
        SCOPED_TRACE(script);
        Mission m;
        m.Setup();
        vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(std::string(VANGUARD_OP_6_WALKTHROUGHS) + "/" + script));
        EXPECT_TRUE(m.b.Ended());
        m.ExpectNoAnomalies();
    }
}

// A battle played partway or whole (along every walkthrough and the host's
// random play, at every level) leaves nothing behind for the next one in
// the same loaded plug-in: its block after Setup is a fresh plug-in's, with
// no field kept, and it plays every walkthrough as a fresh plug-in does.
TEST(VanguardOp6SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_6_PLUGIN, VANGUARD_OP_6_WALKTHROUGHS, &L3(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, the streams' count kept at its nine),
// Setup starts the block as in a freshly loaded plug-in, field by field.
TEST(VanguardOp6SecondBattle, SetupStartsEveryFieldAfresh)
{
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, L3(),
                                             vtest::EveryFieldBut(L3(), 1, {"StateVersion", "DialogueStreams count"}));
}
