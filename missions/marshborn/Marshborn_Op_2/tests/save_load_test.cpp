// Marshborn_Op_2: the version-3 block, versions 1 and 2, refused versions,
// rewritten IDs and failing files.
#include "Story.h"

using namespace m2;
using testing::ElementsAreArray;
using vtest::ContainsInOrder;
using vtest::HasLine;
using vtest::LinesLike;
using vtest::NoLine;

namespace {

// Offsets of a version-3 block.
constexpr std::size_t kBlockSize = 838;
constexpr std::size_t kAfterReservedID186 = 190;
constexpr std::size_t kAmbushers = 476;

Bytes Insert(const Bytes& block, std::size_t at, const std::vector<std::uint32_t>& words)
{
    Bytes out(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::uint32_t w : words)
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<unsigned char>(w >> (8 * k)));
    out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(at), block.end());
    return out;
}

// A block of an older version: the version word, two words after offset
// 186 and a counted array before `Ambushers`.
Bytes OlderBlock(const Bytes& v3, std::uint32_t version, std::uint32_t arrayCount)
{
    std::vector<std::uint32_t> array = {arrayCount};
    for (std::uint32_t i = 0; i < arrayCount; ++i)
        array.push_back(0xA0A0A000u + i);
    Bytes b = Insert(v3, kAmbushers, array);
    b = Insert(b, kAfterReservedID186, {0xDEAD0001u, 0xDEAD0002u});
    SetWordAt(b, 0, version);
    return b;
}

// A battle well into its story: the war is pending and the first wave is out.
void PlayAWhile(Mission& m)
{
    m.Start();
    TakeDwarfQuest(m);
    TalkToDwarf(m, true);
    m.PlayerNear("WP_UMBERHULK_SPAWN", 15);
    m.RunTimer(25);
    BreakTownGrid(m);
}

TEST(MarshbornOp2SaveLoad, FreshBlockIs838BytesWithItsCountsAndFieldsInPlace)
{
    Mission m(kHard);
    m.Start();
    const Bytes block = m.SaveBlock();
    ASSERT_EQ(block.size(), kBlockSize);
    EXPECT_EQ(WordAt(block, 0), 3u) << "StateVersion";
    struct Count {
        std::size_t offset;
        std::uint32_t count;
    };
    for (const Count& c : {Count{288, 16}, Count{356, 2}, Count{368, 3}, Count{384, 3}, Count{400, 10},
                           Count{444, 3}, Count{460, 3}, Count{476, 7}, Count{516, 20}, Count{609, 10},
                           Count{653, 10}, Count{697, 12}, Count{749, 4}})
        EXPECT_EQ(WordAt(block, c.offset), c.count) << "the count at " << c.offset;

    EXPECT_EQ(WordAt(block, 20), 3u) << "UnitLevel on hard";
    EXPECT_EQ(WordAt(block, 33), m.Id("OBJECT_ALLIANCE_GRID"));
    EXPECT_EQ(WordAt(block, 53), m.Id("UNIT_DUERGAR_LEADER"));
    EXPECT_EQ(WordAt(block, 74), kNone) << "Minotaur1State";
    EXPECT_EQ(WordAt(block, 97), kNone) << "VampireDropStage";
    EXPECT_EQ(WordAt(block, 114), kNone) << "UndeadMinotaurKilled";
    EXPECT_EQ(WordAt(block, 219), m.Id("BRIDGE"));
    EXPECT_EQ(WordAt(block, 223), m.Id("BRIDGE_PYLON_1"));
    EXPECT_EQ(WordAt(block, 227), m.Id("BRIDGE_PYLON_2"));
    EXPECT_EQ(WordAt(block, 235), 24u);
    EXPECT_EQ(WordAt(block, 239), m.U(Rogue()));
    // The four lights' effect instances, then four reserved words never set.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string light = "WP_LIGHT_" + std::to_string(i + 1);
        const std::uint32_t effect = m.U(m.Made("EffectPlayWayPoint(1192, " + light + ", *"));
        ASSERT_NE(effect, 0u) << light;
        EXPECT_EQ(WordAt(block, 243 + 4 * i), effect) << "LightEffects[" << i << "]";
        EXPECT_EQ(WordAt(block, 259 + 4 * i), 0u) << "reserved word " << i;
    }
    // The kept streams by slot (words from 292): Setup builds the dwarf's
    // slots 5, 6, 13, 7, 8 and the necromancer's 4, the start of play the
    // surveyors' 14, 15 and the giant leader's 0, 9, 2, 10; 1, 3, 11 and 12
    // stay unset.
    const auto streams = m.AllCreatedBy("DialogueCreateMonologueStream(*", 1);
    const std::uint32_t builtSlots[] = {5, 6, 13, 7, 8, 4, 14, 15, 0, 9, 2, 10};
    ASSERT_EQ(streams.size(), std::size(builtSlots));
    for (std::size_t i = 0; i < streams.size(); ++i)
        EXPECT_EQ(WordAt(block, 292 + 4 * builtSlots[i]), streams[i]) << "DialogueStreams[" << builtSlots[i] << "]";
    for (std::uint32_t slot : {1u, 3u, 11u, 12u})
        EXPECT_EQ(WordAt(block, 292 + 4 * slot), 0u) << "DialogueStreams[" << slot << "]";
    EXPECT_EQ(WordAt(block, 280), m.Id("OBJECT_LIZARD_GRID"));
    EXPECT_EQ(WordAt(block, 284), m.Id("STASIS_CENTER"));
    EXPECT_EQ(WordAt(block, 360), m.U("Unit#1")) << "OpeningUnits[0]";
    EXPECT_EQ(WordAt(block, 364), m.U("Unit#2")) << "OpeningUnits[1]";
    EXPECT_EQ(WordAt(block, 404), m.Id("UNIT_DUERGAR_1")) << "Dwarf[0]";
    EXPECT_EQ(WordAt(block, 480), m.U(Ambusher(0)));
    EXPECT_EQ(WordAt(block, 520), m.Id("Ettin 0")) << "CampUnits[0]";
    EXPECT_EQ(WordAt(block, 600), 13u) << "CampMembers";
    EXPECT_EQ(WordAt(block, 625), m.U(GiantLeader())) << "GiantSlots[3]";
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(WordAt(block, 657 + 4 * i), kNone) << "GiantReinforcements[" << i << "]";
    EXPECT_EQ(WordAt(block, 701), m.Id("UNIT_DUERGAR_LEADER")) << "DwarfGroup[0]";
    EXPECT_EQ(WordAt(block, 753), kNone) << "InvaderWave[0]";
    EXPECT_EQ(WordAt(block, 776), m.U("Unit#12")) << "UndeadMinotaur4";
    EXPECT_EQ(WordAt(block, 806), m.U("Unit#29")) << "SurveyorWest";
    EXPECT_EQ(WordAt(block, 834), 0u);
}

// The IDs Save hands to ValidateID, in its fixed order: a word of the block
// by its offset, or (offset 0) a value that is not saved, as the journal
// shows it after a load into a fresh plug-in.
struct ValidatedID {
    std::size_t offset;
    const char* unsaved;
};

std::vector<ValidatedID> ValidatedIDs()
{
    std::vector<ValidatedID> ids;
    auto words = [&ids](std::size_t offset, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            ids.push_back({offset + 4 * i, nullptr});
    };
    words(24, 1);                                                 // Champion
    ids.push_back({0, "0"});                                      // the unit ID no step sets
    for (const char* overlook : {"Wowen_Overlook", "Redfang_Overlook", "Blackclaw_Overlook", "Silverblade_Overlook"})
        ids.push_back({0, overlook});                             // looked up again by Load
    words(360, 2), ids.push_back({0, "0"}), ids.push_back({0, "0"}); // OpeningUnits, two of them saved
    words(38, 2);                                                 // GiantLeader, GiantFollower
    words(372, 3), words(388, 3);                                 // the reserved IDs
    words(404, 10);                                               // Dwarf
    words(53, 1), words(61, 1);                                   // DwarfLeader, Necromancer
    words(70, 1), words(79, 1), words(88, 1);                     // Minotaur1 to Minotaur3
    words(448, 3);                                                // JumpingVampires
    words(106, 2);                                                // UndeadMinotaur1, UndeadMinotaur2
    words(154, 2);                                                // reserved IDs
    words(464, 3), words(170, 4), words(186, 1);                  // OrderSorcerers, OrderTroops, reserved ID
    words(480, 7);                                                // Ambushers
    words(206, 2), words(508, 2);                                 // the encounter's pair, StasisLow and High
    words(219, 1), words(239, 1);                                 // Bridge, Rogue
    words(806, 4), words(826, 2);                                 // surveyors and planters, raiders
    words(520, 20);                                               // CampUnits
    for (std::size_t i = 0; i < 10; ++i)
        words(613 + 4 * i, 1), words(657 + 4 * i, 1);             // GiantSlots and GiantReinforcements
    words(701, 12), words(753, 4);                                // DwarfGroup, InvaderWave
    words(772, 2);                                                // UndeadMinotaur3, UndeadMinotaur4
    return ids;
}

// A loaded block whose stored IDs all differ, at each version: Save hands
// each field's own word to ValidateID, in the fixed order, so two fields
// read into each other's places, or validated out of turn, show. Versions
// 1 and 2 hold the same fields as version 3 (offsets given for version 3)
// and two further words and a counted array, which Load passes over.
class MarshbornOp2LoadedIDs : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp2LoadedIDs, AreValidatedFromTheirOwnOffsets)
{
    const std::uint32_t version = GetParam();
    Mission m;
    PlayAWhile(m);
    Bytes block = m.SaveBlock();
    std::uint32_t next = 0x62000;
    for (const ValidatedID& v : ValidatedIDs())
        if (!v.unsaved)
            SetWordAt(block, v.offset, next++);
    ASSERT_TRUE(m.LoadBlock(version == 3 ? block : OlderBlock(block, version, 5)));
    const std::size_t mark = m.Mark();
    EXPECT_EQ(m.SaveBlock(), block);
    std::vector<std::string> expected;
    for (const ValidatedID& v : ValidatedIDs())
        expected.push_back("ValidateID(" + (v.unsaved ? std::string(v.unsaved) : std::to_string(WordAt(block, v.offset))) +
                           ")");
    Calls validated;
    for (const std::string& call : m.CallsSince(mark))
        if (call.rfind("ValidateID(", 0) == 0)
            validated.push_back(call);
    EXPECT_THAT(validated, ElementsAreArray(LinesLike(expected)));
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2LoadedIDs, testing::Values(1u, 2u, 3u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "version" + std::to_string(info.param);
                         });

TEST(MarshbornOp2SaveLoad, RewrittenIDLandsInTheRecordAndTheBytes)
{
    Mission m;
    m.Start();
    const std::uint32_t leader = m.U(GiantLeader());
    const std::uint32_t dwarf = m.Id("UNIT_DUERGAR_LEADER");
    m.b.AnswerOut("ValidateID", {Value::U(leader)}, 0, Value::U(0x1234));
    m.b.AnswerOut("ValidateID", {Value::U(dwarf)}, 0, Value::U(0x5678));
    const Bytes block = m.SaveBlock();
    EXPECT_EQ(WordAt(block, 38), 0x1234u) << "GiantLeader";
    EXPECT_EQ(WordAt(block, 625), 0x1234u) << "GiantSlots[3], validated on its own";
    EXPECT_EQ(WordAt(block, 53), 0x5678u) << "DwarfLeader";
    EXPECT_EQ(WordAt(block, 701), 0x5678u) << "DwarfGroup[0]";
    // The record holds the new IDs: the next save hands them to the host.
    const std::size_t mark = m.Mark();
    m.SaveBlock();
    EXPECT_THAT(m.CallsSince(mark), ContainsInOrder({"ValidateID(" + std::to_string(0x1234) + ")",
                                                     "ValidateID(" + std::to_string(0x5678) + ")"}));
}

TEST(MarshbornOp2SaveLoad, SaveAfterLoadWritesTheSameBytes)
{
    Mission m;
    PlayAWhile(m);
    const Bytes before = m.SaveBlock();
    ASSERT_TRUE(m.LoadBlock(before));
    EXPECT_EQ(m.SaveBlock(), before);
}

class MarshbornOp2OlderBlock : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MarshbornOp2OlderBlock, LoadsWithEveryLaterFieldInPlace)
{
    const std::uint32_t arrayCount = GetParam();
    for (std::uint32_t version : {1u, 2u}) {
        SCOPED_TRACE("version " + std::to_string(version));
        Mission m;
        PlayAWhile(m);
        const Bytes v3 = m.SaveBlock();
        ASSERT_TRUE(m.LoadBlock(OlderBlock(v3, version, arrayCount)));
        // Written back at version 3, the block is the one it was made from.
        EXPECT_EQ(m.SaveBlock(), v3);
    }
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp2, MarshbornOp2OlderBlock, testing::Values(0u, 8u, 11u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                             return "ArrayOf" + std::to_string(info.param);
                         });

TEST(MarshbornOp2SaveLoad, VersionsZeroAndFourAreRefused)
{
    Mission m;
    m.Start();
    const Bytes v3 = m.SaveBlock();
    Bytes v4 = v3;
    SetWordAt(v4, 0, 4);
    EXPECT_FALSE(m.LoadBlock(v4));
    EXPECT_FALSE(m.LoadBlock(OlderBlock(v3, 0, 8)));
    Bytes v0 = v3;
    SetWordAt(v0, 0, 0);
    EXPECT_FALSE(m.LoadBlock(v0));
}

// Opening units 2 and 3 are not saved: a block that counts four keeps only
// two, and the fields after it stay in place.
TEST(MarshbornOp2SaveLoad, OpeningUnitsReadWithCapacityTwo)
{
    Mission m;
    m.Start();
    const Bytes v3 = m.SaveBlock();
    Bytes four = Insert(v3, 368, {0x0BAD0003u, 0x0BAD0004u});
    SetWordAt(four, 356, 4);
    ASSERT_TRUE(m.LoadBlock(four));
    EXPECT_EQ(m.SaveBlock(), v3);
}

TEST(MarshbornOp2SaveLoad, DifficultyIsReadAgainByLoad)
{
    Mission m(kEasy);
    m.Start();
    m.SaveAndLoad();
    const std::size_t mark = m.Mark();
    BreakTownGrid(m);
    EXPECT_EQ(vtest::CountMatching(m.CallsSince(mark), "UnitCreate(*, 1, *, WP_DUSKBORN_INVADING_FORCE_SPAWN_1, *"), 2u)
        << "a wave of two, as on easy";
}

TEST(MarshbornOp2SaveLoad, LoadRestartsTheMusicAndLooksUpAgain)
{
    Mission m;
    m.Start();
    const std::size_t mark = m.Mark();
    m.SaveAndLoad();
    const vtest::Lines calls = m.CallsSince(mark);
    EXPECT_THAT(calls, ContainsInOrder({"SetMissionType(19)", "GetDifficultyLevel()",
                                        "GetMapWaypointID(\"WP_CHAMPIONS_SPAWN\")",
                                        "SoundPlaySoundAtWaypoint(1229, WP_NECROMANCER_SPAWN, *",
                                        "GetMapWaypointID(\"WP_NECROMANCER_SUMMON_4\")", "DialogueEnableSpeech()",
                                        "RegisterCountdownGameTimer(5, 0.1, -1)"}));
    EXPECT_THAT(calls, NoLine("DialogueCreateMonologueStream(*"));
    EXPECT_THAT(m.CallsOf(m.RunTimer(5)),
                ElementsAreArray(LinesLike({"MusicStopMusic(1)", "MusicClearPlaylist()",
                                            "MusicSetMusicPlayList(true, 13, 14, 0, 2, 3, 4, -1, -1, -1, -1)",
                                            "MusicStartMusic()", "MusicSetThemeVolume(1, 0.9)"})));
}

// A game saved midway through several sub-plots: each flag, state word and
// counter that play has set holds its value at its own offset, and its
// neighbours that play left alone hold theirs, so no two of them can trade
// places in the block.
TEST(MarshbornOp2SaveLoad, StoryFieldsSetByPlayLandAtTheirOwnOffsets)
{
    Mission m;
    m.Start();
    TalkToGiantLeader(m);
    m.AwaitReport(vtest::TimerReportLine(3), 0); // objective 107 handed out
    m.Kill(m.U(Necromancer()));
    const std::uint32_t minotaur1 = m.U(Minotaur(1));
    const auto touch = m.b.FindPending(BSE_UNIT_NEAR_PLAYER_UNIT, minotaur1);
    ASSERT_TRUE(touch.has_value());
    m.Fire(BSE_UNIT_NEAR_PLAYER_UNIT, touch->a[0], touch->a[1], touch->a[2]);
    const auto animation = m.b.FindPending(BSE_ANIMATION_COMPLETE, minotaur1);
    ASSERT_TRUE(animation.has_value());
    m.Fire(BSE_ANIMATION_COMPLETE, animation->a[0], animation->a[1], animation->a[2]); // turns hostile
    m.Kill(m.U("Unit#10"));                                                        // UndeadMinotaur2
    m.PlayerNear("WP_SURVEYOR_TALK_WEST", 10);
    BreakTownGrid(m);
    m.Fire(BSE_OBJECT_DESTROYED, m.Id("BRIDGE_PYLON_1"));

    const Bytes block = m.SaveBlock();
    struct Field {
        std::size_t offset;
        bool byte;
        std::uint32_t value;
        const char* name;
    };
    const Field fields[] = {
        {46, true, 1, "GiantLeaderHeard"},     {47, false, 0, "reserved word"},
        {51, true, 0, "reserved byte"},        {52, true, 0, "GiantCampHalted"},
        {57, true, 0, "DwarfQuestTaken"},      {65, true, 1, "NecromancerDead"},
        {66, false, 2, "NecromancerState"},    {74, false, 2, "Minotaur1State"},
        {78, true, 1, "Minotaur1Done"},        {83, false, kNone, "Minotaur2State"},
        {87, true, 0, "Minotaur2Done"},        {92, false, kNone, "Minotaur3State"},
        {96, true, 0, "Minotaur3Done"},        {97, false, kNone, "VampireDropStage"},
        {101, false, 0, "reserved word"},      {105, true, 1, "NecromancerObjectiveGiven"},
        {114, false, 2, "UndeadMinotaurKilled"}, {118, false, 0, "reserved word"},
        {218, true, 0, "MissionWon"},          {231, false, 1, "PylonsDestroyed"},
        {235, false, 24, "reserved word"},     {822, false, 1, "SurveyorHeard"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(f.byte ? ByteAt(block, f.offset) : WordAt(block, f.offset), f.value) << f.name << " at " << f.offset;
}

TEST(MarshbornOp2SaveLoad, AFailedWriteOrReadAnywhereFails)
{
    Mission m;
    PlayAWhile(m);
    std::string good;
    ASSERT_TRUE(m.SaveGame(0, &good));
    const unsigned k = m.FirstHarmlessWriteFault(400);
    EXPECT_GT(k, 100u) << "every field is its own write";
    EXPECT_LT(k, 400u) << "the save succeeds once no write fails";

    const unsigned r = m.FirstHarmlessReadFault(good, 400);
    EXPECT_GT(r, 100u);
    EXPECT_LT(r, 400u);
}

} // namespace

namespace {

// The version-3 block's fields one by one, arrays element by element, as the
// kit's checks read them.
const vtest::BlockLayout& KitLayout()
{
    struct Row {
        const char* name;
        unsigned int width;
        unsigned int count;
        bool counted;
    };
    static const Row rows[] = {
        {"StateVersion", 4, 1, false}, {"SavedSoundLevels", 4, 4, false}, {"UnitLevel", 4, 1, false},
        {"Champion", 4, 1, false}, {"ChampionType", 4, 1, false}, {"IncomeStopped", 1, 1, false},
        {"AllianceGrid", 4, 1, false}, {"OpeningUnitsSent", 1, 1, false}, {"GiantLeader", 4, 1, false},
        {"GiantFollower", 4, 1, false}, {"GiantLeaderHeard", 1, 1, false}, {"reserved@47", 4, 1, false},
        {"reserved@51", 1, 1, false}, {"GiantCampHalted", 1, 1, false}, {"DwarfLeader", 4, 1, false},
        {"DwarfQuestTaken", 1, 1, false}, {"DwarfItemAsked", 1, 1, false}, {"reserved@59", 1, 1, false},
        {"DwarfRewarded", 1, 1, false}, {"Necromancer", 4, 1, false}, {"NecromancerDead", 1, 1, false},
        {"NecromancerState", 4, 1, false}, {"Minotaur1", 4, 1, false}, {"Minotaur1State", 4, 1, false},
        {"Minotaur1Done", 1, 1, false}, {"Minotaur2", 4, 1, false}, {"Minotaur2State", 4, 1, false},
        {"Minotaur2Done", 1, 1, false}, {"Minotaur3", 4, 1, false}, {"Minotaur3State", 4, 1, false},
        {"Minotaur3Done", 1, 1, false}, {"VampireDropStage", 4, 1, false}, {"reserved@101", 4, 1, false},
        {"NecromancerObjectiveGiven", 1, 1, false}, {"UndeadMinotaur1", 4, 1, false},
        {"UndeadMinotaur2", 4, 1, false}, {"UndeadMinotaurKilled", 4, 1, false}, {"reserved@118", 4, 1, false},
        {"reserved@122", 4, 4, false}, {"reserved@138", 4, 4, false}, {"reserved@154", 4, 1, false},
        {"reserved@158", 4, 1, false}, {"reserved@162", 4, 1, false}, {"reserved@166", 4, 1, false},
        {"OrderTroops", 4, 4, false}, {"reserved@186", 4, 1, false}, {"reserved@190", 4, 1, false},
        {"AmbushStage", 4, 1, false}, {"reserved@198", 4, 1, false}, {"AmbushWarned", 4, 1, false},
        {"EncounterCreature", 4, 1, false}, {"EncounterVictim", 4, 1, false},
        {"EncounterCreatureState", 4, 1, false}, {"MissionWon", 1, 1, false}, {"Bridge", 4, 1, false},
        {"BridgePylon1", 4, 1, false}, {"BridgePylon2", 4, 1, false}, {"PylonsDestroyed", 4, 1, false},
        {"reserved@235", 4, 1, false}, {"Rogue", 4, 1, false}, {"LightEffects", 4, 4, false},
        {"reserved@259", 4, 4, false}, {"reserved@275", 1, 1, false}, {"EncounterRunning", 4, 1, false},
        {"LizardGrid", 4, 1, false}, {"StasisCenter", 4, 1, false}, {"DialogueStreams", 4, 16, true},
        {"OpeningUnits", 4, 2, true}, {"reserved@368", 4, 3, true}, {"reserved@384", 4, 3, true},
        {"Dwarf", 4, 10, true}, {"JumpingVampires", 4, 3, true}, {"OrderSorcerers", 4, 3, true},
        {"Ambushers", 4, 7, true}, {"StasisLow", 4, 1, false}, {"StasisHigh", 4, 1, false},
        {"CampUnits", 4, 20, true}, {"CampMembers", 4, 1, false}, {"CampMembersKilled", 4, 1, false},
        {"CampCleared", 1, 1, false}, {"GiantSlots", 4, 10, true}, {"GiantReinforcements", 4, 10, true},
        {"DwarfGroup", 4, 12, true}, {"InvaderWave", 4, 4, true}, {"SidedWithDwarf", 1, 1, false},
        {"WarDecided", 1, 1, false}, {"WarPending", 1, 1, false}, {"UndeadMinotaur3", 4, 1, false},
        {"UndeadMinotaur4", 4, 1, false}, {"AmbientSounds", 4, 3, false}, {"GatheringCount", 4, 1, false},
        {"Item0Lost", 1, 1, false}, {"Item0Pair", 1, 1, false}, {"Item2Lost", 1, 1, false},
        {"Item2Pair", 1, 1, false}, {"Item15Lost", 1, 1, false}, {"Item15Pair", 1, 1, false},
        {"PlacesVisited", 4, 1, false}, {"SurveyorWest", 4, 1, false}, {"PlanterWest", 4, 1, false},
        {"SurveyorNorth", 4, 1, false}, {"PlanterNorth", 4, 1, false}, {"SurveyorHeard", 4, 1, false},
        {"RaiderWest", 4, 1, false}, {"RaiderNorth", 4, 1, false}, {"reserved@834", 4, 1, false},
    };
    static const vtest::BlockLayout layout = [] {
        std::vector<vtest::BlockField> fields;
        for (const Row& r : rows) {
            if (r.counted)
                vtest::AddCounted(fields, r.name, r.count);
            else
                vtest::AddElements(fields, r.name, r.width, r.count);
        }
        return vtest::BlockLayout(std::move(fields));
    }();
    return layout;
}

} // namespace

// A battle played partway or whole, along any walkthrough or at random,
// leaves nothing behind for the next one in the same loaded plug-in, not
// even a handle: nothing is kept.
TEST(MarshbornOp2SecondBattle, StartsAsAFreshOne)
{
    const vtest::BlockLayout& layout = KitLayout();
    ASSERT_EQ(layout.Size(), kBlockSize);
    ASSERT_EQ(layout.Offset("Ambushers count"), kAmbushers);
    vtest::ExpectRestartPlaysAsFresh({MARSHBORN_OP_2_PLUGIN, MARSHBORN_OP_2_WALKTHROUGHS, &layout, {}});
}

// Whatever a battle before it in the loaded plug-in left in any field (here
// every field 1 through a load, which every count and index takes), Setup
// starts the block as in a freshly loaded plug-in, field by field. The count
// words stay as saved: they tell how many elements follow.
TEST(MarshbornOp2SecondBattle, SetupStartsEveryFieldAfresh)
{
    const auto ones = vtest::EveryFieldBut(
        KitLayout(), 1,
        {"StateVersion", "DialogueStreams count", "OpeningUnits count", "reserved@368 count", "reserved@384 count",
         "Dwarf count", "JumpingVampires count", "OrderSorcerers count", "Ambushers count", "CampUnits count",
         "GiantSlots count", "GiantReinforcements count", "DwarfGroup count", "InvaderWave count"});
    Mission fresh;
    Mission m;
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, m, KitLayout(), ones);
}

// The giant camp is counted when play starts: in a second battle in the same
// loaded plug-in its own thirteen counted units clear it, as in the first.
TEST(MarshbornOp2SecondBattle, GiantCampIsClearedByItsOwnThirteen)
{
    Mission first;
    first.Start();
    ClearCamp(first);
    const std::unique_ptr<vtest::Mission> second = vtest::Mission::NextBattleIn(first);
    second->Start();
    second->PlayerNear("WP_ETTIN_CAMP_TRIGGER", 15);
    std::size_t last = 0;
    for (const std::string& name : CampMembers())
        last = second->Kill(second->Id(name));
    EXPECT_THAT(second->CallsOf(last), HasLine("TimerStartScriptTimer(120, 2907, -1)"));
}
