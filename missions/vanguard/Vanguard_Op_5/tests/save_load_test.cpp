// Saving and resuming Vanguard_Op_5: the version-3 block byte for byte,
// older blocks with their defaults, refused versions and failing files.
#include "Story.h"

#include <algorithm>

#include "L_Random.h"
#include "Platform.h"
#include "vhost/testing/SecondBattle.h"

using namespace v5;
using v5test::Get;
using v5test::OffsetOf;
using v5test::Set;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// A block written by hand: the version word, then every field of the
// layout up to the version's last, strings empty, each field its index + 1
// (flags 1).
Bytes HandBlock(unsigned int version)
{
    Bytes out;
    auto word = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    word(version);
    std::uint32_t n = 0;
    for (const v5test::BlockField& f : v5test::BlockLayout()) {
        ++n;
        if (f.kind == 's') {
            out.push_back(0);
            word(0);
        } else if (f.kind == 'b') {
            out.push_back(1);
        } else {
            word(0x1000 + n);
        }
        if (std::string(f.name) == v5test::LastFieldOf(version))
            break;
    }
    Set(out, "BrainGuardKills", 5); // a count a game can reach
    return out;
}

TEST(VanguardOp5SaveLoad, FreshBlockIsVersionThreeOf845BytesWithEveryValueInItsPlace)
{
    Mission m(kHard);
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), 845u);
    EXPECT_EQ(Get(block, "version"), 3u);
    EXPECT_EQ(Get(block, "ChampionUnit"), m.IdOf(kChampion));
    EXPECT_EQ(Get(block, "GuardChief"), m.IdOf(kGuardChief));
    EXPECT_EQ(Get(block, "BrainGuards[11]"), m.Id("UNIT_ILLITHID_12"));
    EXPECT_EQ(Get(block, "Trees[0]"), m.Id("OBJECT_TREE_01"));
    EXPECT_EQ(Get(block, "LabLevers[2]"), m.Id("OBJECT_LEVER_ASHROOT"));
    EXPECT_EQ(Get(block, "Summoner"), m.IdOf(kSummoner));
    EXPECT_EQ(Get(block, "Difficulty"), 2u);
    EXPECT_EQ(Get(block, "Jailmaster"), kNone);
    EXPECT_EQ(Get(block, "GuardGolems[1]"), m.Id("Iron Golem 4"));
    EXPECT_EQ(Get(block, "JailGolems[0]"), m.Id("Iron Golem 0"));
    EXPECT_EQ(Get(block, "RingPortals[1]"), m.Id("OBJECT_RING_2"));
    EXPECT_EQ(Get(block, "RingObjects[0]"), m.Id("OBJECT_RING_1"));
    // Every flag starts clear: the look-ups and the reset of the mission's
    // flags clear them, the spare ones too.
    for (const v5test::BlockField& f : v5test::BlockLayout()) {
        if (f.kind == 'b') {
            EXPECT_EQ(Get(block, f.name), 0u) << f.name;
        }
    }
    // Empty strings: a byte 0 and a count 0.
    for (const char* s : {"ComboSequence", "LabRecipe"}) {
        const std::size_t at = OffsetOf(s);
        EXPECT_EQ(Bytes(block.begin() + at, block.begin() + at + 5), (Bytes{0, 0, 0, 0, 0})) << s;
    }
    m.ExpectNoAnomalies();
}

// After the opening every thing the look-ups found and the opening and its
// reset made is saved at its own offset: map things under their names, the
// units and objects in the order they are made.
TEST(VanguardOp5SaveLoad, EveryThingOfTheStartIsSavedAtItsOffset)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    std::vector<std::pair<std::string, std::string>> things = {
        {"ChampionUnit", kChampion},
        {"OpeningArchons[0]", "Unit#2"},
        {"OpeningArchons[1]", "Unit#3"},
        {"OpeningSeal", "Object#1"},
        {"OpeningPhantasms[0]", "Unit#13"},
        {"OpeningPhantasms[1]", "Unit#14"},
        {"OpeningChief", "Unit#15"},
        {"DomeObject", "OBJECT_DOME"},
        {"GuardChief", kGuardChief},
        {"JumpLinks[0]", "JUMPLINK_3A"},
        {"JumpLinks[1]", "JUMPLINK_3B"},
        {"SealGate", "OBJECT_SEAL_GATE"},
        {"LizardGrid", "TOWN_GRID_LIZARD"},
        {"BrainObject", "OBJECT_ELDER_BRAIN"},
        {"WakeDeadLore", "OBJECT_WAKE_DEAD_LORE"},
        {"GongObject", "OBJECT_GONG"},
        {"GraveGates[0]", "OBJECT_GRAVE_GATE_1"},
        {"GraveGates[1]", "OBJECT_GRAVE_GATE_2"},
        {"Jailmaster", "-1"},
        {"PasswordGate", "OBJECT_PASSWORD_GATE"},
        {"ComboGate", "OBJECT_COMBO_GATE"},
        {"ScorpionBoss", "UNIT_SCORPION_BOSS"},
        {"ArenaObject", "OBJECT_ARENA"},
        {"LabLoreItem", "OBJECT_LAB_LORE_ITEM"},
        {"AlchemyLab", "OBJECT_ALCHEMY_LAB"},
        {"LabLevers[0]", "OBJECT_LEVER_BLOOD"},
        {"LabLevers[1]", "OBJECT_LEVER_BLACKSEED"},
        {"LabLevers[2]", "OBJECT_LEVER_ASHROOT"},
        {"GreenSpeaker", "UNIT_GREENBLOODS_SPEAKER"},
        {"RedSpeaker", "UNIT_REDBLOODS_SPEAKER"},
        {"DarkGrid", "TOWN_GRID_DUSKBORN"},
        {"RingObjects[0]", "OBJECT_RING_1"},
        {"RingObjects[1]", "OBJECT_RING_2"},
        {"SealObject", "OBJECT_SEAL"},
        {"GatePlaque", "GATE_PLAQUE"},
        {"Summoner", kSummoner},
        {"ZerthGolems[0]", "ZERTH_GOLEM_1"},
        {"ZerthGolems[1]", "ZERTH_GOLEM_2"},
        {"HeartRootBody", "FAERIE_RING_SE_HEART_ROOT_BODY"},
        {"HeartRootHead", "FAERIE_RING_SW_HEART_ROOT_HEAD"},
        {"RingPortals[0]", "OBJECT_RING_1"},
        {"RingPortals[1]", "OBJECT_RING_2"},
        {"ShrineObject", "PHOENIX"},
        {"GuardGolems[0]", "Iron Golem 3"},
        {"GuardGolems[1]", "Iron Golem 4"},
    };
    const auto each = [&things](const std::string& field, int n, const std::string& prefix, int first) {
        for (int i = 0; i < n; ++i)
            things.push_back({field + "[" + std::to_string(i) + "]", prefix + std::to_string(first + i)});
    };
    each("OpeningHeroes", 5, "Unit#", 8);
    each("OpeningShamans", 3, "Unit#", 16);
    each("GuardShamans", 3, "Unit#", 20);
    each("BrainGuards", 12, "UNIT_ILLITHID_", 1);
    each("Torches", 4, "OBJECT_TORCH_", 1);
    each("GreenTribe", 8, "UNIT_GREENBLOOD_", 1);
    each("RedTribe", 8, "UNIT_REDBLOOD_", 1);
    each("Mummies", 4, "MUMMY_", 1);
    each("JailGolems", 3, "Iron Golem ", 0);
    for (int i = 0; i < 9; ++i)
        things.push_back({"Trees[" + std::to_string(i) + "]", "OBJECT_TREE_0" + std::to_string(i + 1)});
    for (const auto& [field, name] : things)
        EXPECT_EQ(m.Name(Get(block, field)), name) << field;
}

// After some play the counters and flags hold values of their own, each
// saved at its own offset.
TEST(VanguardOp5SaveLoad, PlayedCountersAndFlagsAreSavedAtTheirOffsets)
{
    Mission m;
    m.Start();
    m.KillCalls(kGuardChief);
    m.KillCalls("Unit#20");
    for (int i = 1; i <= 3; ++i)
        m.KillCalls(std::string("UNIT_ILLITHID_") + std::to_string(i));
    m.Near("WP_RING_1", 14);
    m.Action("OBJECT_GONG", 47);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("PHOENIX"), 535);
    for (const char* unit : {"UNIT_REDBLOOD_1", "UNIT_REDBLOOD_2", "UNIT_REDBLOOD_3", "UNIT_REDBLOOD_4"})
        m.Fire(BSE_UNIT_KILLED, m.Id(unit));
    m.Fire(BSE_UNIT_KILLED, m.Id("UNIT_GREENBLOOD_1"));
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("TOWN_GRID_DUSKBORN"));
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 16, kNone);

    const Bytes block = m.SaveBlock();
    const std::vector<std::pair<const char*, std::uint32_t>> values = {
        {"GuardKills", 2},      {"BrainGuardKills", 3}, {"RingVisits", 1},        {"GongRung", 1},
        {"ShrineSpellCount", 1}, {"RedKills", 4},       {"GreenKills", 1},        {"DarkGridDestroyed", 1},
        {"GreenItemGained", 1}, {"BrainDestroyed", 0},  {"RedTribeDead", 0},      {"GreenTribeDead", 0},
        {"Difficulty", 0},      {"LabLetterCount", 0},  {"MinionsKilled", 0},     {"GateSpiritCreated", 0}};
    for (const auto& [field, value] : values)
        EXPECT_EQ(Get(block, field), value) << field;
}

// Play sets one flag of a run of neighbouring flags and leaves the others
// clear: the save then tells each flag's byte from the next one's.
struct LoneFlagCase {
    const char* name;
    void (*play)(Mission&);
    std::vector<const char*> group;
    std::vector<const char*> set;
};
void PrintTo(const LoneFlagCase& c, std::ostream* os)
{
    *os << c.name;
}
class VanguardOp5LoneFlags : public ::testing::TestWithParam<LoneFlagCase> {};

TEST_P(VanguardOp5LoneFlags, OnlyThePlayedFlagsAreSaved)
{
    const LoneFlagCase& c = GetParam();
    Mission m;
    m.Start();
    c.play(m);
    const Bytes block = m.SaveBlock();
    for (const char* flag : c.group) {
        const bool set = std::find_if(c.set.begin(), c.set.end(), [&](const char* f) {
                             return std::string(f) == flag;
                         }) != c.set.end();
        EXPECT_EQ(Get(block, flag), set ? 1u : 0u) << flag;
    }
}

void KillTribe(Mission& m, const std::string& speaker, const std::string& warrior)
{
    m.Fire(BSE_UNIT_KILLED, m.Id(speaker));
    for (int i = 1; i <= 8; ++i)
        m.Fire(BSE_UNIT_KILLED, m.Id(warrior + std::to_string(i)));
}

void JailmasterKilled(Mission& m)
{
    MeetSpirit(m);
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
    const std::size_t from = m.Mark();
    m.PlayerNear("WP_TORTURE_CHAMBER", 5);
    m.KillCalls(m.Made("UnitCreateWithStateAnimState(118, *", from));
}

INSTANTIATE_TEST_SUITE_P(
    Plays, VanguardOp5LoneFlags,
    ::testing::Values(
        LoneFlagCase{"GreenTribeKilled",
                     [](Mission& m) { KillTribe(m, "UNIT_GREENBLOODS_SPEAKER", "UNIT_GREENBLOOD_"); },
                     {"SpareFlagsA[0]", "SpareFlagsA[1]", "GreenTribeDead", "GreenQuestDone", "GreenFinalTalk"},
                     {"GreenTribeDead"}},
        LoneFlagCase{"RedTribeKilled", [](Mission& m) { KillTribe(m, "UNIT_REDBLOODS_SPEAKER", "UNIT_REDBLOOD_"); },
                     {"SpareFlagsB[0]", "SpareFlagsB[1]", "RedTribeDead", "RedQuestDone", "RedFinalTalk",
                      "DarkGridDestroyed"},
                     {"RedTribeDead"}},
        LoneFlagCase{"JailmasterKilled", JailmasterKilled, {"PasswordKnown", "JailmasterDead", "PasswordHintShown"},
                     {"JailmasterDead"}},
        LoneFlagCase{"PasswordHintShown", [](Mission& m) { m.PlayerNear("WP_PASSWORD_GATE", 7); },
                     {"PasswordKnown", "JailmasterDead", "PasswordHintShown"},
                     {"PasswordHintShown"}},
        LoneFlagCase{"GreenLairTalk",
                     [](Mission& m) {
                         std::size_t from = m.Mark();
                         m.PlayerNear("WP_GREENBLOODS", 10);
                         m.AwaitTag(10, from);
                         from = m.Mark();
                         m.PlayerNear("WP_BEHOLDER_TRIGGER", 5);
                         m.KillCalls(m.Made("UnitCreateWithStateAnimState(77, *", from));
                         m.Talk("UNIT_GREENBLOODS_SPEAKER");
                     },
                     {"LairBossDead", "SpareFlagC", "GreenItemTalkDone", "GreenLairTalkDone", "SpareFlagD",
                      "SpareFlagE", "RedGridTalkDone"},
                     {"LairBossDead", "GreenLairTalkDone"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The units and objects made in play are saved each at its own offset.
TEST(VanguardOp5SaveLoad, ThingsMadeInPlayAreSavedAtTheirOffsets)
{
    Mission m;
    m.Start();
    const std::string spirit = MeetSpirit(m);
    m.b.Answer("CinematicIsScriptCameraEnabled", Value::B(true));
    std::size_t from = m.Mark();
    m.PlayerNear("WP_TORTURE_CHAMBER", 5);
    const std::string jailmaster = m.Made("UnitCreateWithStateAnimState(118, *", from);
    const std::string chamber = m.Made("ObjectPlayAnimation(Object#*, 0, -1, false)", from, 0);
    from = m.Mark();
    const std::vector<std::string> warriors = WakeWarriors(m);
    // The warrior scene keeps its first two sounds; tag 26 stops them (20 s).
    const Calls stops = vtest::Matching(m.CallsSince(from), "SoundStopSound(*, 20)");
    ASSERT_EQ(stops.size(), 2u);
    from = m.Mark();
    m.PlayerNear("WP_BEHOLDER_TRIGGER", 5);
    const std::string lairBoss = m.Made("UnitCreateWithStateAnimState(77, *", from);
    from = m.Mark();
    GateSpiritTask(m);
    const std::string gateSpirit = m.Made("UnitCreateWithStateAnimState(34, 6, *, WP_GATE_SPIRIT, *", from);
    from = m.Mark();
    m.PlayerNear("WP_PHOENIX_WIZARD_SPAWN", 10);
    const std::string wizard = m.Made("UnitCreateWithStateAnimState(40, 6, *", from);

    std::vector<std::pair<std::string, std::string>> things = {
        {"TorturedSpirit", spirit}, {"Jailmaster", jailmaster},    {"ChamberObject", chamber},
        {"WarriorLeader", warriors.at(0)}, {"LairBoss", lairBoss}, {"GateSpirit", gateSpirit},
        {"ShrineWizard", wizard}};
    for (int i = 0; i < 4; ++i)
        things.push_back({"LesserWarriors[" + std::to_string(i) + "]", warriors.at(i + 1)});
    things.push_back({"CinematicSounds[0]", vtest::ArgOf(stops[0], 0)});
    things.push_back({"CinematicSounds[1]", vtest::ArgOf(stops[1], 0)});
    const Bytes block = m.SaveBlock();
    for (const auto& [field, name] : things) {
        ASSERT_FALSE(name.empty()) << field;
        EXPECT_EQ(Get(block, field), m.IdOf(name)) << field;
    }
}

TEST(VanguardOp5SaveLoad, SaveThenLoadThenSaveWritesTheSameBytes)
{
    Mission m;
    m.Start();
    KillCampGuards(m);
    m.Action("OBJECT_LEVER_BLOOD", 43); // a letter in the recipe string
    m.Action("OBJECT_LEVER_ASHROOT", 43);
    const Bytes before = m.SaveBlock();
    EXPECT_EQ(before.size(), 845u + 6u); // two letters and the terminator, UTF-16
    m.SaveAndLoad();
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(VanguardOp5SaveLoad, ValidateIDRewritesTheMemberAndItsBytesElementByElement)
{
    Mission m;
    m.Start();
    const std::uint32_t guard = m.Id("UNIT_ILLITHID_3");
    m.b.AnswerOut("ValidateID", {Value::U(guard)}, 0, Value::U(0x1234));
    m.b.AnswerOut("ValidateID", {Value::U(m.IdOf(kSummoner))}, 0, Value::U(0x5678));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(Get(block, "BrainGuards[2]"), 0x1234u);
    EXPECT_EQ(Get(block, "BrainGuards[3]"), m.Id("UNIT_ILLITHID_4"));
    EXPECT_EQ(Get(block, "Summoner"), 0x5678u);
    // The record holds the rewritten IDs too: a second save writes them.
    m.b.ClearAnswers("ValidateID");
    EXPECT_EQ(Get(m.SaveBlock(), "BrainGuards[2]"), 0x1234u);
    // Unmarked members are not shown to ValidateID: one call per marked
    // element (the counts, flags, sounds and grids are not).
    const Calls validated = vtest::Matching(m.CallsSince(mark), "ValidateID(*");
    EXPECT_GT(validated.size(), 200u);
    EXPECT_THAT(validated, NoLine("ValidateID(TOWN_GRID_LIZARD)"));
    EXPECT_THAT(validated, NoLine("ValidateID(OBJECT_WAKE_DEAD_LORE)"));
}

// On a block whose every ID is distinct, ValidateID sees each element of
// each marked member, in block order, and nothing else.
TEST(VanguardOp5SaveLoad, ValidateIDSeesEveryMarkedElementInBlockOrder)
{
    const Bytes block = HandBlock(3);
    Mission m;
    m.Start();
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), block);
    Calls expected;
    for (const v5test::BlockField& f : v5test::BlockLayout())
        if (v5test::IsValidated(f.name))
            expected.push_back("ValidateID(" + m.Name(Get(block, f.name)) + ")");
    EXPECT_THAT(vtest::Matching(m.CallsSince(mark), "ValidateID(*"), testing::ElementsAreArray(expected));
}

struct OlderCase {
    const char* name;
    unsigned int version;
    std::size_t size;
};
void PrintTo(const OlderCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp5OlderBlocks : public ::testing::TestWithParam<OlderCase> {};

TEST_P(VanguardOp5OlderBlocks, LoadWithTheDefaultsOfTheLaterFields)
{
    const OlderCase& c = GetParam();
    const Bytes block = HandBlock(c.version);
    ASSERT_EQ(block.size(), c.size);
    Mission m;
    m.Start();
    ASSERT_TRUE(m.LoadBlock(block));
    const Bytes now = m.SaveBlock();
    ASSERT_EQ(now.size(), 845u);
    EXPECT_EQ(Get(now, "version"), 3u);
    // What the block held is read back in its place.
    EXPECT_EQ(Get(now, "ChampionUnit"), Get(block, "ChampionUnit"));
    EXPECT_EQ(Get(now, "CinematicSounds[3]"), Get(block, "CinematicSounds[3]"));
    if (c.version == 1) {
        EXPECT_EQ(Get(now, "Difficulty"), 0u);
        EXPECT_EQ(Get(now, "LabBatches"), 0u);
        EXPECT_EQ(Get(now, "Summoner"), 0u);
        EXPECT_EQ(Get(now, "ShrineObject"), 0u);
        EXPECT_EQ(Get(now, "LairBossDead"), 0u);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Get(now, "Minions[" + std::to_string(i) + "]"), kNone) << i;
        // Every field version 2 added (LabBatches to ShrineSpellCount) is 0,
        // the minion slots aside, whatever the plug-in held before the load:
        // also when the running plug-in, which holds the battle's look-ups,
        // reads the block.
        Mission running;
        running.Start();
        ASSERT_TRUE(running.b.CallLoadOnBlock(block));
        const Bytes held = running.SaveBlock();
        bool added = false;
        for (const v5test::BlockField& f : v5test::BlockLayout()) {
            const std::string name = f.name;
            added = added || name == "LabBatches";
            if (added && f.kind != 's') {
                const std::uint32_t expected = name.rfind("Minions[", 0) == 0 ? kNone : 0u;
                EXPECT_EQ(Get(now, name), expected) << name;
                EXPECT_EQ(Get(held, name), expected) << name << " (running plug-in)";
            }
            if (name == "ShrineSpellCount")
                break;
        }
    } else {
        EXPECT_EQ(Get(now, "Difficulty"), Get(block, "Difficulty"));
        EXPECT_EQ(Get(now, "Minions[9]"), Get(block, "Minions[9]"));
    }
    EXPECT_EQ(Get(now, "GateSpiritCreated"), 0u);
    EXPECT_EQ(Get(now, "GuardGolems[0]"), kNone);
    EXPECT_EQ(Get(now, "GuardGolems[1]"), kNone);
    EXPECT_EQ(Get(now, "RedQuestTaken"), 0u);
    EXPECT_EQ(Get(now, "StolenUnit"), kNone);
}

INSTANTIATE_TEST_SUITE_P(Versions, VanguardOp5OlderBlocks,
                         ::testing::Values(OlderCase{"Version1", 1, 679}, OlderCase{"Version2", 2, 828}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VanguardOp5SaveLoad, VersionThreeBlockByHandIsReadFieldForField)
{
    Bytes block = HandBlock(3);
    ASSERT_EQ(block.size(), 845u);
    Mission m;
    m.Start();
    ASSERT_TRUE(m.LoadBlock(block));
    EXPECT_EQ(m.SaveBlock(), block);
}

TEST(VanguardOp5SaveLoad, VersionsZeroAndFourAreRefusedAfterTheVersionRead)
{
    for (unsigned int version : {0u, 4u}) {
        Bytes block = HandBlock(3);
        Set(block, "ChampionUnit", 0x4242);
        block[0] = static_cast<unsigned char>(version);
        Mission m;
        m.Start();
        const Bytes before = m.SaveBlock();
        EXPECT_FALSE(m.LoadBlock(block)) << version;
        // The battle goes on as it was: nothing of the block was taken.
        EXPECT_EQ(m.SaveBlock(), before) << version;
    }
}

// No battle counts more than twelve brain guards dead; such a block is
// refused (it would arm the seal more than once).
// A block that counts 10 to 12 brain-guard kills while all twelve guards
// live (damaged, or pieced together from two saves) is accepted; the guards'
// deaths then take the count past twelve. The seal is armed once, at the
// twelfth kill, and the game saved after the thirteenth loads again and
// plays on.
TEST(VanguardOp5SaveLoad, ACountPastTwelveTheMissionSavedLoadsAgain)
{
    for (std::uint32_t start : {10u, 11u, 12u}) {
        SCOPED_TRACE("a block counting " + std::to_string(start));
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        Set(block, "BrainGuardKills", start);
        ASSERT_TRUE(m.LoadBlock(block));
        int guard = 0;
        std::size_t sealArmed = 0;
        for (std::uint32_t count = start; count < 13; ++count)
            sealArmed += CountMatching(m.KillCalls("UNIT_ILLITHID_" + std::to_string(++guard)),
                                       "RegisterCountdownGameTimer(44, *");
        EXPECT_EQ(sealArmed, start < 12 ? 1u : 0u);
        EXPECT_EQ(m.Saved("BrainGuardKills"), 13u);
        m.SaveAndLoad();
        EXPECT_EQ(m.Saved("BrainGuardKills"), 13u);
        const Calls next = m.KillCalls("UNIT_ILLITHID_" + std::to_string(++guard));
        EXPECT_THAT(next, NoLine("RegisterCountdownGameTimer(44, *"));
        EXPECT_EQ(m.Saved("BrainGuardKills"), 14u);
        m.ExpectNoAnomalies();
    }
}

// Mended: the seal is armed once, by the twelfth kill; a count that passes
// twelve (a guard's death reported twice) arms nothing more.
TEST(VanguardOp5SaveLoad, TheSealIsArmedOnlyByTheTwelfthKill)
{
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    Set(block, "BrainGuardKills", 2); // as if two deaths had been counted already
    ASSERT_TRUE(m.LoadBlock(block));
    std::size_t armed = 0;
    for (int i = 1; i <= 12; ++i)
        armed += CountMatching(m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_ILLITHID_" + std::to_string(i))),
                       "RegisterCountdownGameTimer(44, *");
    EXPECT_EQ(armed, 1u);
}

TEST(VanguardOp5SaveLoad, LoadSeedsTheGeneratorAndArmsTheMusicAndSwitchesTheAIManagerOff)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls load = m.CallsSince(mark);
    EXPECT_THAT(load, vtest::ContainsInOrder({"SetMissionType(4)", "GetMapWaypointID(\"WP_CHAMPION\")",
                                              "DialogueLoadActor(24)", "EnableAIManager(false)",
                                              "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_THAT(m.TimerCalls(2),
                vtest::ContainsInOrder({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                        "MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, -1, -1, -1, -1)",
                                        "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"}));
}

TEST(VanguardOp5SaveLoad, EveryFailedWriteFailsTheSave)
{
    Mission m;
    m.Start();
    m.Action("OBJECT_LEVER_BLOOD", 43); // a string with a letter
    // Writes: the version, one per field, a string's byte and count and
    // then its text when it has one.
    const unsigned int writes = 1 + (v5test::BlockLayout().size() - 2) + 2 + 3;
    EXPECT_EQ(m.FirstHarmlessWriteFault(), writes + 1);
}

TEST(VanguardOp5SaveLoad, EveryFailedReadFailsTheLoad)
{
    Mission m;
    m.Start();
    m.Action("OBJECT_LEVER_BLOOD", 43);
    const std::string path = m.SaveGameFailingAt(0);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(m.LoadGameFailingAt(path, 0));
    // Reads: the version, one per field, a string's byte and count and
    // then its text when it has one: 1 + 228 + 2 + 3.
    const unsigned int reads = 1 + (v5test::BlockLayout().size() - 2) + 2 + 3;
    EXPECT_EQ(m.FirstHarmlessReadFault(path), reads + 1);
}

} // namespace

// A battle played partway or whole (along every walkthrough and the host's
// random play, at every level) leaves nothing behind for the next one in
// the same loaded plug-in: its block after Setup is a fresh plug-in's, with
// no field kept, and it plays every walkthrough as a fresh plug-in does.
namespace {

// The block's fields with the version word first, strings empty, as the
// kit's checks read them.
const vtest::BlockLayout& KitLayout()
{
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        vtest::AddWord(fields, "version");
        for (const v5test::BlockField& f : v5test::BlockLayout())
            fields.push_back({f.name, f.width});
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace

TEST(VanguardOp5SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({VANGUARD_OP_5_PLUGIN, VANGUARD_OP_5_WALKTHROUGHS, &KitLayout(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every word and flag 1 and both strings holding a letter, through a load),
// Setup starts the block as in a freshly loaded plug-in, field by field:
// the strings empty again, so that every field after them is where a fresh
// block has it.
TEST(VanguardOp5SecondBattle, SetupStartsEveryFieldAfresh)
{
    Mission fresh;
    Mission m;
    const auto words = vtest::EveryFieldBut(KitLayout(), 1, {"version", "ComboSequence", "LabRecipe"});
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, KitLayout(), [&words](Bytes& block) {
        words(block);
        // Each string as narrow text of one letter: flag 1, a count of two
        // with the terminator, the two bytes; the later one first, so that
        // the earlier one's offset still holds.
        for (const char* s : {"LabRecipe", "ComboSequence"}) {
            const std::size_t at = KitLayout().Offset(s);
            const Bytes text = {1, 2, 0, 0, 0, 'B', 0};
            block.erase(block.begin() + at, block.begin() + at + 5);
            block.insert(block.begin() + at, text.begin(), text.end());
        }
    });
}
