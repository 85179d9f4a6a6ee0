// Marshborn_Op_4: the version-1 block byte for byte, the IDs handed to the
// host before a save, counted arrays of other lengths, refused blocks and
// failing files.
#include "Story.h"

using namespace m4;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// A battle well into its story: two stages, the ritual found and broken,
// the guardian met, one base down.
void PlayAWhileBeforeSaving(Mission& m)
{
    m.Start();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
    m.CompleteStage();
    m.CompleteStage();
    m.Discover();
    m.BreakRitual();
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_DUSKBORN_BASE"));
}

TEST(MarshbornOp4SaveLoad, BlockIs725BytesAfterTheVersionWithItsFieldsInPlace)
{
    Mission m(kHard);
    PlayAWhileBeforeSaving(m);
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), offset::End);
    EXPECT_EQ(block.size() - 4, 725u);
    EXPECT_EQ(WordAt(block, 0), 1u) << "StateVersion";
    EXPECT_EQ(WordAt(block, offset::Difficulty), 2u);
    EXPECT_EQ(WordAt(block, offset::HumanBaseGrid), m.Id("OBJECT_ALLIANCE_BASE"));
    EXPECT_EQ(WordAt(block, offset::ChampionUnit), m.CreatedBy("UnitCreate(231, 0, *", 2));
    EXPECT_EQ(WordAt(block, offset::ReservedUnitsCount), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(WordAt(block, offset::ReservedUnitsCount + 4 + 4 * i), 0u) << "reserved unit " << i;
    const auto drakes = m.Drakes();
    ASSERT_EQ(drakes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(WordAt(block, offset::DrakeUnits + 4 * i), drakes[i]);
    EXPECT_EQ(block[offset::RitualStopped], 1u);
    EXPECT_EQ(WordAt(block, offset::RitualStage), 2u);
    EXPECT_EQ(block[offset::BasesDestroyed], 0u);
    EXPECT_EQ(block[offset::BasesDestroyed + 2], 1u) << "DarkBaseDestroyed";
    EXPECT_EQ(WordAt(block, offset::TombGuardianUnit), m.Guardian());
    EXPECT_EQ(WordAt(block, offset::SpiritUnits + 16), m.Id("FREE_SPIRIT_5"));
    EXPECT_EQ(block[offset::GuardianTalked], 1u);
    EXPECT_EQ(block[offset::RitualBroken], 1u);
    EXPECT_EQ(WordAt(block, offset::QuestGiverUnit), m.QuestGiver());
    EXPECT_EQ(WordAt(block, offset::DialogueStreamsCount), 9u);
    EXPECT_EQ(WordAt(block, offset::BossUnit), m.Id("UNIT_BOSS"));
    // Hard: slots 0 to 3, 6 and 7 hold units; 4 and 5 none.
    EXPECT_EQ(WordAt(block, offset::RitualUnits + 16), kNone);
    EXPECT_EQ(WordAt(block, offset::RitualUnits + 20), kNone);
    EXPECT_NE(WordAt(block, offset::RitualUnits + 24), kNone);
    EXPECT_EQ(WordAt(block, offset::TaintedDecals), m.Id("TAINTED_D_01"));
    EXPECT_EQ(WordAt(block, offset::GladeEffects), m.Id("GLADE_BEES"));
    EXPECT_EQ(WordAt(block, offset::GladeEffects + 56), m.Id("GLADE_MISHROOM_LIGHT_04"));
    EXPECT_EQ(WordAt(block, offset::ShrineObject), m.Id("SHRINE_OF_NATURE"));
    EXPECT_EQ(WordAt(block, offset::TombObject), m.Id("BLOOD_QUEEN_TOMB"));
    EXPECT_EQ(WordAt(block, offset::SpiderGuardSpawn), m.Id("SPIDER_GUARD"));
    EXPECT_EQ(WordAt(block, offset::RitualLeaderUnit), m.Leader());
    EXPECT_EQ(block[offset::BonusObjectivePending], 0u) << "failed at the first stage";
}

// ---- Every field at its offset -------------------------------------------------

constexpr float kLevels[4] = {0.25f, 0.5f, 0.75f, 0.125f};

// A battle in which the fields of the block hold values distinct from their
// neighbours': easy (three shrine rewards, four ritual units), sound levels
// of the host's own, the quest giver's quest taken by walking up, two
// stages, the guardian talked to, the ritual found (its leader killed in
// time) and broken, the spirits killed and the guardian's scrolls placed,
// the shrine restored, the dark base down and the building raised.
void PlayToDistinctFields(Mission& m)
{
    for (int i = 0; i < 4; ++i)
        m.b.AnswerOut("CinematicPrepareSound", {}, i, Value::F(kLevels[i]));
    m.Start();
    m.AwaitTag(3, m.PlayerNear("WP_GREATHAWK", 10));
    m.CompleteStage();
    m.CompleteStage();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
    m.Discover();
    m.Kill(m.Leader());
    m.BreakRitual();
    for (std::uint32_t spirit : m.Spirits())
        m.Kill(spirit);
    m.AwaitTag(8, m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian()));
    m.PlayerNear("WP_NATURE_SHRINE", 15);
    m.Fire(BSE_SPELL_ACTIVATED_ON_OBJECT, m.Id("SHRINE_OF_NATURE"), 499);
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_DUSKBORN_BASE"));
    m.Fire(BSE_TOWN_GRID_CONTROLLED_BY_PLAYER, 0, m.Id("OBJECT_LIZARD_BASE"));
    m.Fire(BSE_BUILDING_CONSTRUCTED, 25);
    ASSERT_FALSE(m.b.Ended()) << "the human base still stands";
}

// The sound instance the last call matching `pattern` started.
std::uint32_t SoundOf(Mission& m, const std::string& pattern)
{
    const std::string made = m.ResultOf(pattern);
    EXPECT_FALSE(made.empty()) << "no call " << pattern;
    return made.empty() ? kNone : m.IdOf(made);
}

// What each field of the block holds after PlayToDistinctFields, by the
// field's meaning: the things the story made, found by the calls that made
// them, and the map's names.
std::vector<std::pair<std::string, std::uint32_t>> ExpectedFields(Mission& m)
{
    std::vector<std::pair<std::string, std::uint32_t>> f;
    auto put = [&f](const std::string& name, std::uint32_t v) { f.emplace_back(name, v); };
    auto each = [&put](const std::string& name, const std::vector<std::uint32_t>& vs) {
        for (std::size_t i = 0; i < vs.size(); ++i)
            put(name + "[" + std::to_string(i) + "]", vs[i]);
    };
    auto named = [&m](std::initializer_list<std::string> names) {
        std::vector<std::uint32_t> out;
        for (const std::string& n : names)
            out.push_back(m.Id(n));
        return out;
    };
    auto numbered = [&m](const std::string& prefix, int n) {
        std::vector<std::uint32_t> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(m.Id(prefix + (i < 10 ? "0" : "") + std::to_string(i)));
        return out;
    };
    put("StateVersion", 1);
    for (int i = 0; i < 4; ++i)
        put("SoundLevels[" + std::to_string(i) + "]", vtest::FloatBits(kLevels[i]));
    put("Difficulty", kEasy);
    put("HumanBaseGrid", m.Id("OBJECT_ALLIANCE_BASE"));
    put("LizardBaseGrid", m.Id("OBJECT_LIZARD_BASE"));
    put("DarkBaseGrid", m.Id("OBJECT_DUSKBORN_BASE"));
    each("OpeningUnits", {m.CreatedBy("UnitCreate(183, 5, *", 2), m.CreatedBy("UnitCreate(249, 5, *", 2),
                          m.CreatedBy("UnitCreate(259, 5, *", 2), m.CreatedBy("UnitCreate(186, 5, *", 2)});
    put("HeroUnit", m.CreatedBy("UnitCreate(4, 0, *, WP_DARROC, *", 2));
    put("ChampionType", 231);
    put("ChampionUnit", m.CreatedBy("UnitCreate(231, 0, *, WP_CHAMPION, *", 2));
    put("ReservedUnits count", 5);
    each("ReservedUnits", {0, 0, 0, 0, 0});
    each("DrakeUnits", m.Drakes());
    put("RitualStopped", 1);
    put("RitualStage", 2);
    put("BasesDestroyed", 0);
    put("HumanBaseDestroyed", 0);
    put("DarkBaseDestroyed", 1);
    put("TombGuardianUnit", m.Guardian());
    each("ScrollObjects", m.AllCreatedBy("ObjectCreateObject(*, 0, *, WP_TOMB_SCROLL_0*", 2));
    each("SpiritUnits", m.Spirits());
    put("GuardianTalked", 1);
    put("RitualBroken", 1);
    put("SpiritsDefeated", 1);
    each("RewardUnits", m.AllCreatedBy("UnitCreateWithStateAnimState(229, 0, *", 2));
    put("LoreObject", m.Id("OBJECT_SHAMAN_LORE"));
    put("IllusionWallObject", m.Id("OBJECT_ILLUSION_WALL"));
    put("QuestGiverUnit", m.QuestGiver());
    put("QuestGiverQuestGiven", 1);
    put("QuestGiverTalkPending", 1);
    put("DialogueStreams count", 9);
    std::vector<std::uint32_t> streams = m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, false, false)", 1);
    const auto guardian = m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, true, false)", 1);
    streams.insert(streams.end(), guardian.begin(), guardian.end());
    each("DialogueStreams", streams);
    put("BuildingRaised", 1);
    each("ReservedBytes", {0, 0, 0});
    put("BossUnit", m.Id("UNIT_BOSS"));
    put("ReservedWord1", 0);
    // The shrine's cinematic started the first three, the ritual-stopped
    // one the fourth.
    each("CinematicSounds", {SoundOf(m, "SoundPlaySound(1207, 1, 8, -1, false)"),
                             SoundOf(m, "SoundPlaySound(1212, 1, 5, -1, false)"),
                             SoundOf(m, "SoundPlaySound(2006, 0.8, 9, -1, false)"),
                             SoundOf(m, "SoundPlaySoundAtWaypoint(2003, WORLD_TREE_AMBIENT_SOUND, 1, 0, -1, false)")});
    // The opening's, with the second and the sixth replaced at the tree by
    // the ritual-stopped cinematic.
    each("AmbientSounds",
         {SoundOf(m, "SoundPlaySoundAtWaypoint(359, BLOOD_QUEEN_TOMB_AMBIENT, -1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2015, WORLD_TREE_AMBIENT_SOUND, 1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2003, WORLD_TREE_AMBIENT_SOUND, -1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2016, WORLD_TREE_AMBIENT_SOUND, -1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2016, WORLD_TREE_ROOT_AMBIENT, -1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2015, WORLD_TREE_ROOT_AMBIENT, 1, 0, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2002, WP_OPENING_CINE_BLACKCLAW_TARGET, -1, 2, -1, false)"),
          SoundOf(m, "SoundPlaySoundAtWaypoint(2002, WP_MID_CINE_DRAKE_GATHER, -1, 0, -1, false)")});
    put("RitualSound", SoundOf(m, "SoundPlaySoundAtWaypoint(2010, WP_BLOOD_QUEEN_SPAWN, 0.7, 2.5, -1, false)"));
    std::vector<std::uint32_t> ritual = m.AllCreatedBy("UnitCreate(*, 4, *, WP_RITUAL_UNIT_0*", 2);
    ritual.resize(8, kNone);
    each("RitualUnits", ritual);
    put("ReservedWord2", 0);
    each("TaintedDecals", numbered("TAINTED_D_", 6));
    each("TaintedShadows", numbered("TAINTED_SHADOW_", 11));
    put("GreatTreeObject", m.Id("OBJECT_GREAT_TREE"));
    put("GladeDecal", m.Id("TAINTED_D_GLADE"));
    put("GladeShadow", m.Id("TAINTED_SHADOW_GLADE"));
    each("GladePlants", numbered("GLADE_PLANT_", 47));
    each("GladeTrees", numbered("GLADE_TREE_", 5));
    each("GladeMushrooms", numbered("GLADE_MUSHROOM_", 9));
    std::vector<std::uint32_t> effects = named({"GLADE_BEES", "GLADE_FIREFLIES_01", "GLADE_FIREFLIES_02"});
    for (std::uint32_t e : numbered("GLADE_MIST_", 8))
        effects.push_back(e);
    for (std::uint32_t e : numbered("GLADE_MISHROOM_LIGHT_", 4))
        effects.push_back(e);
    each("GladeEffects", effects);
    put("ShrineObject", m.Id("SHRINE_OF_NATURE"));
    put("TombObject", m.Id("BLOOD_QUEEN_TOMB"));
    put("SpiderGuardSpawn", m.Id("SPIDER_GUARD"));
    put("RitualLeaderUnit", m.Leader());
    put("BonusObjectivePending", 0);
    return f;
}

TEST(MarshbornOp4SaveLoad, EveryFieldLandsAtItsOffset)
{
    Mission m(kEasy);
    PlayToDistinctFields(m);
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& layout = Layout();
    ASSERT_EQ(block.size(), layout.Size());
    const auto expected = ExpectedFields(m);
    ASSERT_EQ(expected.size(), layout.Fields().size()) << "one expected value per field";
    for (const auto& [name, value] : expected)
        EXPECT_EQ(layout.Get(block, name), value) << name << " at offset " << layout.Offset(name);
}

// Flags whose neighbours held the same value in the battle above: the human
// base down alone; the spirits killed and the guardian talked to with the
// ritual still whole.
TEST(MarshbornOp4SaveLoad, NeighbouringFlagsLandAtTheirOffsets)
{
    Mission m;
    m.Start();
    for (std::uint32_t spirit : m.Spirits())
        m.Kill(spirit);
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Guardian());
    m.Fire(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_BASE"));
    const Bytes block = m.SaveBlock();
    const vtest::BlockLayout& layout = Layout();
    const std::pair<const char*, std::uint32_t> flags[] = {
        {"RitualStopped", 0},  {"BasesDestroyed", 0}, {"HumanBaseDestroyed", 1}, {"DarkBaseDestroyed", 0},
        {"GuardianTalked", 1}, {"RitualBroken", 0},   {"SpiritsDefeated", 1},    {"BonusObjectivePending", 1},
    };
    for (const auto& [name, value] : flags)
        EXPECT_EQ(layout.Get(block, name), value) << name;
}

TEST(MarshbornOp4SaveLoad, ValidatesItsFortyThreeIDsInOrderAndSavesTheRewrittenOne)
{
    Mission m(kNormal);
    PlayAWhileBeforeSaving(m);
    const std::uint32_t guardian = m.Guardian();
    m.b.AnswerOut("ValidateID", {Value::U(guardian)}, 0, Value::U(0x4321));
    const std::size_t mark = m.Mark();
    const Bytes block = m.SaveBlock();
    Calls validated;
    for (const std::string& call : m.CallsSince(mark))
        if (call.rfind("ValidateID(", 0) == 0)
            validated.push_back(call);
    ASSERT_EQ(validated.size(), 43u);
    // The opening's four and the hero, the champion, five reserved words,
    // the five drakes, the guardian, ...
    EXPECT_EQ(validated[6], "ValidateID(0)") << "the first reserved word";
    EXPECT_EQ(validated[11], "ValidateID(" + m.Name(m.Drakes()[0]) + ")");
    EXPECT_EQ(validated[16], "ValidateID(" + std::to_string(0x4321) + ")") << "the guardian, as rewritten";
    EXPECT_EQ(validated[21], "ValidateID(FREE_SPIRIT_1)");
    EXPECT_EQ(validated[29], "ValidateID(OBJECT_SHAMAN_LORE)");
    EXPECT_EQ(validated[30], "ValidateID(OBJECT_ILLUSION_WALL)");
    EXPECT_EQ(validated[32], "ValidateID(UNIT_BOSS)");
    EXPECT_EQ(validated[41], "ValidateID(SHRINE_OF_NATURE)");
    EXPECT_EQ(validated[42], "ValidateID(BLOOD_QUEEN_TOMB)");
    EXPECT_THAT(validated, NoLine("ValidateID(" + m.Name(m.Leader()) + ")")) << "the leader is not validated";

    EXPECT_EQ(WordAt(block, offset::TombGuardianUnit), 0x4321u);
    // The variable holds it too: the next save hands it to the host.
    const std::size_t again = m.Mark();
    m.SaveBlock();
    EXPECT_THAT(m.CallsSince(again), HasLine("ValidateID(" + std::to_string(0x4321) + ")"));
}

TEST(MarshbornOp4SaveLoad, SaveAfterLoadWritesTheSameBytes)
{
    Mission m;
    PlayAWhileBeforeSaving(m);
    const Bytes before = m.SaveBlock();
    ASSERT_TRUE(m.LoadBlock(before));
    EXPECT_EQ(m.SaveBlock(), before);
}

TEST(MarshbornOp4SaveLoad, LoadLooksUpAgainAndArmsTheAfterLoadTimerOnly)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const Calls calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(21)", "GetMapWaypointID(\"WP_GAME_CAMERA\")",
                                        "GetMapWaypointID(\"WP_WEST_STAIRS_ABOVE\")", "DialogueEnableSpeech()",
                                        "DialogueLoadActor(8)", "RegisterCountdownGameTimer(2, 0.1, -1)"}));
    EXPECT_THAT(calls, NoLine("GetDifficultyLevel()"));
    EXPECT_THAT(calls, NoLine("Enable*Type(*")) << "the build list is not repeated";
    EXPECT_THAT(calls, NoLine("GetObjectID(*"));
    EXPECT_THAT(m.CallsOf(m.RunTimer(2)),
                ElementsAreArray(LinesLike({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                            "MusicSetMusicPlayList(true, 17, 18, 19, 20, 21, 22, -1, -1, -1, -1)",
                                            "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"})));
}

// Counts 0, 7 and 12 for the nine stream IDs: read to their own end, the
// excess dropped, the missing slots zero; the fields after stay in place.
struct CountCase {
    const char* name;
    std::uint32_t count;
};
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp4StreamCount : public testing::TestWithParam<CountCase> {};

TEST_P(MarshbornOp4StreamCount, ReadsToItsEnd)
{
    const std::uint32_t count = GetParam().count;
    Mission m;
    PlayAWhileBeforeSaving(m);
    const Bytes saved = m.SaveBlock();
    const std::size_t first = offset::DialogueStreamsCount + 4;
    Bytes stored;
    if (count < 9) {
        stored = Remove(saved, first + 4 * count, 9 - count);
    } else {
        std::vector<std::uint32_t> extra;
        for (std::uint32_t i = 9; i < count; ++i)
            extra.push_back(0xE0E0E000u + i);
        stored = Insert(saved, first + 36, extra);
    }
    SetWordAt(stored, offset::DialogueStreamsCount, count);
    ASSERT_TRUE(m.LoadBlock(stored));
    Bytes expected = saved;
    for (std::uint32_t i = count; i < 9; ++i)
        SetWordAt(expected, first + 4 * i, 0);
    EXPECT_EQ(m.SaveBlock(), expected);
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp4, MarshbornOp4StreamCount,
                         testing::Values(CountCase{"Zero", 0}, CountCase{"Seven", 7}, CountCase{"Twelve", 12}),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp4SaveLoad, ReservedCountOfTwelveDropsTheExcess)
{
    Mission m;
    m.Start();
    const Bytes saved = m.SaveBlock();
    Bytes stored = Insert(saved, offset::ReservedUnitsCount + 4 + 20, {1, 2, 3, 4, 5, 6, 7});
    SetWordAt(stored, offset::ReservedUnitsCount, 12);
    ASSERT_TRUE(m.LoadBlock(stored));
    EXPECT_EQ(m.SaveBlock(), saved);
}

TEST(MarshbornOp4SaveLoad, OtherVersionsAreRefusedBeforeAnythingIsCleared)
{
    for (std::uint32_t version : {0u, 2u}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Mission m;
        m.Start();
        Bytes block = m.SaveBlock();
        SetWordAt(block, 0, version);
        const std::size_t mark = m.Mark();
        EXPECT_FALSE(m.LoadBlock(block));
        const Calls calls = m.CallsSince(mark);
        EXPECT_THAT(calls, NoLine("GetMapWaypointID(*"));
        EXPECT_THAT(calls, NoLine("RegisterCountdownGameTimer(*"));
    }
}

// The stage counts drakes and picks one: past five the block is refused.
TEST(MarshbornOp4SaveLoad, RitualStagePastFiveIsRefused)
{
    Mission m;
    m.Start();
    const Bytes saved = m.SaveBlock();
    for (std::uint32_t stage : {0u, 5u}) {
        Bytes ok = saved;
        SetWordAt(ok, offset::RitualStage, stage);
        EXPECT_TRUE(m.LoadBlock(ok)) << stage;
    }
    for (std::uint32_t stage : {6u, 0xFFFFFFFFu}) {
        Bytes bad = saved;
        SetWordAt(bad, offset::RitualStage, stage);
        EXPECT_FALSE(m.LoadBlock(bad)) << stage;
    }
}

TEST(MarshbornOp4SaveLoad, AFailedWriteOrReadAnywhereFails)
{
    Mission m;
    PlayAWhileBeforeSaving(m);
    std::string good;
    ASSERT_TRUE(m.SaveGame(0, &good));
    // The version, then 191 fields and elements, each its own write: the
    // save succeeds only once the failing write would be the 193rd.
    EXPECT_EQ(m.FirstHarmlessWriteFault(300), 193u);
    EXPECT_EQ(m.FirstHarmlessReadFault(good, 300), 193u) << "each of the 192 reads fails the load";
}

// A game saved while the battle went on and loaded into the same plug-in
// after the battle ended (the game need not load the plug-in afresh) is
// played on: the ended battle is not the loaded one.
TEST(MarshbornOp4SaveLoad, ASaveLoadedAfterTheEndIsPlayedOn)
{
    Mission m;
    m.Start();
    const Bytes block = m.SaveBlock();
    m.Fire(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0);
    ASSERT_TRUE(m.b.Ended());
    ASSERT_TRUE(m.b.CallLoadOnBlock(block));
    EXPECT_THAT(m.CallEventOutsideHost(BSE_TOWN_GRID_DESTROYED, m.Id("OBJECT_ALLIANCE_BASE")),
                ElementsAreArray(LinesLike({"MissionObjectiveMarkAsComplete(95, true)"})));
}

TEST(MarshbornOp4SaveLoad, GuardianFirstTalkIsForgottenByLoad)
{
    // A first talk before the ritual died plays F at the end; after a load
    // the mission no longer knows it and plays E.
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reloaded" : "not reloaded");
        Mission m;
        m.Start();
        const std::uint32_t guardian = m.Guardian();
        m.Fire(BSE_DIALOGUE_WITH_NPC, guardian);
        m.Discover();
        m.BreakRitual();
        for (std::uint32_t spirit : m.Spirits())
            m.Kill(spirit);
        if (reload)
            m.SaveAndLoad();
        const Calls calls = m.FireAndCalls(BSE_DIALOGUE_WITH_NPC, guardian);
        const Calls started = vtest::Mission::StartedStreams(calls);
        ASSERT_EQ(started.size(), 1u);
        const auto guardianStreams = m.AllCreatedBy("DialogueCreateMonologueStream(true, *, false, true, false)", 1);
        ASSERT_EQ(guardianStreams.size(), 6u) << "A to F";
        EXPECT_EQ(started[0], m.Name(guardianStreams[reload ? 4 : 5]));
        EXPECT_EQ(m.StreamLines(started[0]), std::vector<std::uint32_t>{11420});
    }
}

} // namespace

// A battle played partway or whole, along any walkthrough or at random,
// leaves nothing behind for the next one in the same loaded plug-in, not
// even a handle or a goal: nothing is kept.
TEST(MarshbornOp4SecondBattle, StartsAsAFreshOne)
{
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_4_PLUGIN, MARSHBORN_OP_4_WALKTHROUGHS, &m4::Layout(), {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, which every count and index takes, and 2 in
// the bonus objective's flag, which Setup itself sets), Setup starts the
// block as in a freshly loaded plug-in, field by field. The count words stay
// as saved: they tell how many elements follow.
TEST(MarshbornOp4SecondBattle, SetupStartsEveryFieldAfresh)
{
    const auto ones =
        vtest::EveryFieldBut(m4::Layout(), 1, {"StateVersion", "ReservedUnits count", "DialogueStreams count"});
    m4::Mission fresh;
    m4::Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, m4::Layout(), [&ones](Bytes& block) {
        ones(block);
        m4::Layout().Set(block, "BonusObjectivePending", 2);
    });
}
