// Saving and resuming Vanguard_Op_7: the version-1 block byte for byte,
// refused versions, short blocks, failing files, what Load does, and the
// walkthrough reloaded after every step.
#include "Story.h"

#include <cstring>

#include "vhost/testing/BlockFile.h"
#include "vhost/testing/MissionTest.h"

using namespace v7;

namespace {

TEST(VanguardOp7SaveLoad, TheBlockIs301BytesInFieldOrder)
{
    ASSERT_EQ(Layout().Size(), 301u);
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 301u);
    const vtest::BlockLayout& l = Layout();
    EXPECT_EQ(l.Get(block, "StateVersion"), 1u);
    EXPECT_EQ(l.Get(block, "ObjectivesScreenPending"), 0u) << "the opening set it; the restore timer not yet run";
    EXPECT_EQ(l.Get(block, "HeartObject"), m.Id("HEART_OF_VELSARIS"));
    EXPECT_FLOAT_EQ(l.GetFloat(block, "HeartReserved"), 0.5f);
    EXPECT_EQ(l.Get(block, "HeartAnimState"), 30u);
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(l.Get(block, "PedestalObjects[" + n + "]"), m.Id("SEAL_PEDESTAL_" + std::to_string(i + 1)));
        EXPECT_EQ(l.Get(block, "DarkRelicObjects[" + n + "]"), m.Id("DARK_RELIC_" + std::to_string(i + 1)));
        for (const char* table : {"RelicCarriers[", "AttackGroups[", "RelicBearers[", "DroppedRelics[", "RitualGroups["})
            EXPECT_EQ(l.Get(block, table + n + "]"), kNone) << table << i;
        EXPECT_EQ(l.Get(block, "Casters[" + n + "].unit"), kNone);
        EXPECT_EQ(l.Get(block, "Casters[" + n + "].timer"), kNone);
    }
    EXPECT_EQ(l.Get(block, "ColumnStaffUnit"), m.Id("CARYATID_COLUMN_STAFF"));
    EXPECT_EQ(l.Get(block, "ColumnAxeUnit"), m.Id("CARYATID_COLUMN_AXE"));
    EXPECT_EQ(l.Get(block, "ShrapnelObjects[5]"), m.Id("Exploding Shrapnel 6"));
    EXPECT_EQ(l.Get(block, "LoneShrapnelObject"), m.Id("Exploding Shrapnel 0"));
    // The opening's four ambience sounds, as the host handed them out.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(l.Get(block, "CinematicSounds[" + std::to_string(i) + "]"), 0u);
    EXPECT_EQ(m.SaveBlock(), block) << "saving twice writes the same bytes";
}

// Every field at its offset with a value of its own: a battle played to a
// point where the slots, sounds and flags differ from their neighbours, and
// each value checked against what the journal shows the mission was given.
TEST(VanguardOp7SaveLoad, EachFieldLandsAtItsOffsetWithTheValuePlaySetIt)
{
    Mission m;
    m.b.Facade()->CinematicRestoreSound(0.25f, 0.5f, 0.75f, 0.125f, 0.0f); // the levels the opening keeps
    m.Setup();
    m.Script({"wait 1081"}); // casters at the destroy points, two raids, two ritual groups
    const auto id = [&](const std::string& pattern) { return m.IdOf(m.ResultOf(pattern)); };
    const auto destroySlot = [&](std::uint32_t unit) {
        const std::uint32_t to = m.CreatedBy("UnitMoveWaypoint(" + m.Name(unit) + ", *", 1);
        for (int s = 0; s < 3; ++s)
            if (to == m.Id("WP_DESTROY_POINT_" + std::to_string(s + 1)))
                return s;
        ADD_FAILURE() << m.Name(unit) << " went to no destroy point";
        return 0;
    };
    const auto relics = m.Relics();

    // A thief brings the first relic to its caster, who channels.
    const std::uint32_t thief = m.LizardHero(0);
    m.OnTeam(thief, 2);
    m.PickUp(thief, relics.at(0));
    const int channelSlot = destroySlot(thief);
    const std::uint32_t caster = m.CreatedBy(
        "UnitMoveWaypoint(*, WP_DESTROY_POINT_" + std::to_string(channelSlot + 1) + ", *", 0);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, thief, m.Id("WP_DESTROY_POINT_" + std::to_string(channelSlot + 1)));
    const std::uint32_t dropped = id("ObjectCreateObjectAtPosition(*");
    m.Fire(BSE_UNIT_NEAR_OBJECT, caster);
    // A second thief takes the second relic (first carrier slot), the hero the
    // third (second carrier slot).
    const std::uint32_t thief2 = m.LizardHero(1);
    m.OnTeam(thief2, 2);
    m.PickUp(thief2, relics.at(1));
    const int bearerSlot = destroySlot(thief2);
    m.PickUp(m.Hero(), relics.at(2));
    // A ritual group chants: the ritual side begins at the next check.
    const std::uint32_t ritual = m.CreatedBy("ScriptGroupMoveToWaypoint(*, WP_DARK_RELIC_*", 0);
    m.Script({"BSE_SCRIPT_GROUP_NUM_UNITS_NEAR_WAYPOINT " + m.Name(ritual)});
    m.Script({"wait 8"});
    // The order town's line, the columns, a morph, the dark town fallen.
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 1, m.Id("WP_ORDER_TOWN"), 25);
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 2, m.Id("WP_COLUMN_TRIGGER"), 15);
    m.b.AnswerOut("UnitGetRandomUnitInRadiusOfWaypoint", {}, 0, Value::U(m.LizardHero(2)));
    m.b.Answer("UnitGetUnitType", Value::U(0x1234));
    m.RunTimer(25);
    m.Fire(BSE_ALL_BUILDINGS_DEAD, 3);

    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& l = Layout();
    std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"StateVersion", 1},
        {"ObjectivesScreenPending", kNone},
        {"RitualMusicPlaying", 1},
        {"HeartObject", m.Id("HEART_OF_VELSARIS")},
        {"HeartAnimState", 1},
        {"SealActive", 0},
        {"RitualActive", 1},
        {"RelicCarriers[0]", thief2},
        {"RelicCarriers[1]", m.Hero()},
        {"RelicCarriers[2]", kNone},
        {"OrderTownLinePlayed", 1},
        {"HeartSealed", 0},
        {"SealSound", 0},
        {"Objective75Shown", 1},
        {"Objective74Shown", 1},
        {"RitualSound", id("SoundPlaySoundAtWaypoint(1162, *")},
        {"Player1Beaten", 0},
        {"Player3Beaten", 1},
        {"Objective76Shown", 0}, // a fallen town shows objective 76 without the flag
        {"MorphedUnitType", 0x1234},
        {"ColumnStaffUnit", m.Id("CARYATID_COLUMN_STAFF")},
        {"ColumnAxeUnit", m.Id("CARYATID_COLUMN_AXE")},
        {"ColumnsAwake", 1},
        {"FirstTrap", id("GetTrapID(\"Exploding Shrapnel 1954\")")},
        {"SecondTrap", id("GetTrapID(\"Exploding Shrapnel 4494\")")},
        {"LoneShrapnelObject", m.Id("Exploding Shrapnel 0")},
        {"CinematicSounds[0]", id("SoundPlaySound(1219, *")},
        {"CinematicSounds[1]", id("SoundPlaySound(1211, *")},
        {"CinematicSounds[2]", id("SoundPlaySound(1208, *")},
        {"CinematicSounds[3]", id("SoundPlaySound(91, *")},
        {"HeartSounds[0]", id("SoundPlaySound(1250, *")},
        {"HeartSounds[1]", id("SoundPlaySoundAtWaypoint(2016, WP_MAP_CENTER, 1, *")},
        {"HeartSounds[2]", id("SoundPlaySoundAtWaypoint(160, *")},
        {"HeartSounds[3]", id("SoundPlaySound(2007, *")},
        {"HeartSounds[4]", id("SoundPlaySound(1707, *")},
        {"HeartSounds[5]", 0},
        {"HeartSounds[6]", 0},
        {"HeartSounds[7]", 0},
        {"ChannelSounds[0]", id("SoundPlaySound(1213, *")},
    };
    const float levels[4] = {0.25f, 0.5f, 0.75f, 0.125f};
    for (int i = 0; i < 4; ++i)
        expected.push_back({"SoundLevels[" + std::to_string(i) + "]", vtest::FloatBits(levels[i])});
    expected.push_back({"HeartReserved", vtest::FloatBits(0.5f)});
    for (int i = 1; i < 6; ++i)
        expected.push_back({"ChannelSounds[" + std::to_string(i) + "]", 0});
    for (int i = 0; i < 6; ++i)
        expected.push_back({"ShrapnelObjects[" + std::to_string(i) + "]",
                            m.Id("Exploding Shrapnel " + std::to_string(i + 1))});
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        const std::string k = std::to_string(i + 1);
        expected.push_back({"PedestalObjects[" + n + "]", m.Id("SEAL_PEDESTAL_" + k)});
        expected.push_back({"DarkRelicObjects[" + n + "]", m.Id("DARK_RELIC_" + k)});
        const auto groups = m.AllCreatedBy("ScriptGroupMoveToWaypoint(*, WP_SEAL_PEDESTAL_" + k + ", *", 0);
        expected.push_back({"AttackGroups[" + n + "]", groups.empty() ? kNone : groups.front()});
        const auto rituals = m.AllCreatedBy("ScriptGroupMoveToWaypoint(*, WP_DARK_RELIC_" + k + ", *", 0);
        expected.push_back({"RitualGroups[" + n + "]", rituals.empty() ? kNone : rituals.front()});
        expected.push_back({"ChantSounds[" + n + "]",
                            ritual != kNone && !rituals.empty() && rituals.front() == ritual
                                ? id("SoundPlaySoundAtWaypoint(2010, *")
                                : 0u});
        expected.push_back({"Casters[" + n + "].unit", m.CreatedBy("UnitMoveWaypoint(*, WP_DESTROY_POINT_" + k + ", *", 0)});
        expected.push_back({"Casters[" + n + "].timer", i == channelSlot ? 1u : kNone});
        expected.push_back({"RelicBearers[" + n + "]", i == bearerSlot ? thief2 : kNone});
        expected.push_back({"DroppedRelics[" + n + "]", i == channelSlot ? dropped : kNone});
    }
    ASSERT_EQ(expected.size(), l.Fields().size()) << "every field of the block, once";
    for (const auto& [field, value] : expected)
        EXPECT_EQ(l.Get(block, field), value) << field;
}

TEST(VanguardOp7SaveLoad, EveryFieldSurvivesALoadElementByElement)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    // A distinct value in every field (flags 0 or 1).
    std::uint32_t next = 0x1000;
    for (const auto& f : Layout().Fields()) {
        if (f.name == "StateVersion")
            continue;
        Layout().Set(block, f.name, f.width == 1 ? (next & 1u) : next);
        ++next;
    }
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

struct VersionCase {
    const char* name;
    std::uint32_t version;
};
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp7Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VanguardOp7Versions, RefusedBeforeAnyField)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    std::memcpy(block.data(), &GetParam().version, 4);
    const std::size_t mark = m.Mark();
    unsigned position = 0;
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, block, &position));
    EXPECT_EQ(position, 4u);
    EXPECT_THAT(m.CallsSince(mark), ::testing::ElementsAre(vtest::Line("SetMissionType(6)")));
}

INSTANTIATE_TEST_SUITE_P(Versions, VanguardOp7Versions,
                         ::testing::Values(VersionCase{"zero", 0}, VersionCase{"two", 2},
                                           VersionCase{"large", 0xFFFFFFFFu}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp7SaveLoad, ShortBlocksAndFailingReadsAndWritesFail)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    // Every cut inside the block.
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        const Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(vtest::LoadThroughFile(m.b, shorter)) << "cut at " << cut;
    }
    // A failed write at any point: the save fails and nothing follows it.
    unsigned writes = 0;
    Bytes out;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("count"), out, 0, &writes));
    EXPECT_EQ(writes, 82u) << "one write per field and array element (38 fields, 82 values)";
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1) << "every write fails the save";
    // A failed read at any point.
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    EXPECT_GT(m.FirstHarmlessReadFault(path), writes) << "every read fails the load";
}

TEST(VanguardOp7SaveLoad, ABlockCutAfterField20KeepsTheFieldsReadUpToThere)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Layout().Set(block, "RelicBearers[0]", 0x4321);
    // Cut after DarkRelicObjects (field 20).
    const unsigned int end = Layout().Offset("RitualGroups[0]");
    const Bytes cut(block.begin(), block.begin() + end);
    EXPECT_FALSE(vtest::LoadThroughFile(m.b, cut));
    Bytes now;
    ASSERT_TRUE(vtest::SaveThroughFile(m.b, m.TempPath("after"), now));
    EXPECT_EQ(Layout().Get(now, "RelicBearers[0]"), 0x4321u);
}

TEST(VanguardOp7SaveLoad, LoadReseedsReadsTheDifficultyLooksUpWaypointsAndArmsTimer2)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    const std::size_t mark = m.Mark();
    ASSERT_TRUE(vtest::LoadThroughFile(m.b, block));
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(6)", "GetSystemTime()", "GetDifficultyLevel()",
                                        "GetMapWaypointID(\"WP_START_SEAL_1\", *",
                                        "GetMapWaypointID(\"WP_DUSKBORN_CHANT\", *", "DialogueEnableSpeech()",
                                        "DialogueLoadActor(24)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_EQ(CountMatching(calls, "GetMapWaypointID(*"), 67u);
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_EQ(CountMatching(calls, "Register*(*"), 1u) << "only timer 2 is armed";
    // 0.1 s on, the music of a resumed battle.
    EXPECT_THAT(m.TimerCalls(2),
                ::testing::ElementsAre(vtest::Line("MusicStopMusic(1)"), vtest::Line("MusicClearPlaylist()"),
                                       vtest::Line("MusicSetMusicPlayList(true, 10, 11, 12, 15, 16, 3, 4, 5, 6, -1)"),
                                       vtest::Line("MusicStartMusic()"), vtest::Line("MusicSetThemeVolume(2, 0.9)")));
}

TEST(VanguardOp7SaveLoad, WalkthroughReloadedAfterEveryStepStillWins)
{
    Mission m;
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(VANGUARD_OP_7_WALKTHROUGHS "/victory.txt"));
    EXPECT_THAT(m.CallsSince(0), HasLine("EndGame(true, 0)"));
    m.ExpectNoAnomalies();
}

} // namespace

// A battle played partway or whole (along every walkthrough and the host's
// random play, at every level) leaves nothing behind for the next one in
// the same loaded plug-in: its block after Setup is a fresh plug-in's, with
// no field kept, and it plays every walkthrough as a fresh plug-in does.
TEST(VanguardOp7SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_7_PLUGIN, VANGUARD_OP_7_WALKTHROUGHS, &v7::Layout(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1, through a load), Setup starts the block as in a freshly
// loaded plug-in, field by field.
TEST(VanguardOp7SecondBattle, SetupStartsEveryFieldAfresh)
{
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, Layout(), vtest::EveryFieldBut(Layout(), 1));
}
