// Marshborn_Op_1's side areas and its end, driven through what the mission
// armed; the faults mended in them, each with the case that showed it.
#include "Story.h"

#include "BattleScriptInterface.h"
#include "L_Random.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

using namespace m1;
using vtest::ContainsInOrder;
using vtest::CountMatching;
using vtest::HasLine;
using vtest::NoLine;

namespace {

// The eight host words of a node that sets none of them.
const std::string kNoWords = "[-1, -1, -1, -1, -1, -1, -1, -1]";

// Of the flag bytes `flags` of a save made now, exactly those in `set` hold 1.
void ExpectOnlySet(Mission& m, std::initializer_list<const char*> flags, std::initializer_list<const char*> set)
{
    vtest::ExpectOnlyFlagsSet(
        m.SaveBlock(), [](const Bytes& block, const char* flag) { return m1test::Get(block, flag); }, flags, set);
}

// ---- Dispatch ------------------------------------------------------------------

// A death report names the first stored unit that matches, in the order of
// the rows: two fields holding one ID show which row wins.
struct FirstMatchCase {
    const char* name;
    const char* earlier; // the field given the later field's unit
    const char* later;
    std::uint32_t laterIndex;
    const char* expected;   // a call the earlier row makes ("" for none at all)
    const char* untouched;  // a counter of the later row that must stay 0
};

void PrintTo(const FirstMatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp1FirstMatch : public ::testing::TestWithParam<FirstMatchCase> {};

TEST_P(MarshbornOp1FirstMatch, EarlierRowWins)
{
    const FirstMatchCase& c = GetParam();
    Mission m;
    m.Start();
    Bytes block = m.SaveBlock();
    const std::uint32_t unit = m1test::Get(block, c.later, c.laterIndex);
    m1test::Put(block, c.earlier, unit);
    ASSERT_TRUE(m.LoadBlock(block));
    const std::size_t at = m.Mark();
    m.Fire(BSE_UNIT_KILLED, unit);
    const Calls calls = m.Since(at);
    if (*c.expected) {
        EXPECT_THAT(calls, HasLine(c.expected));
    } else {
        EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
    }
    if (*c.untouched) {
        EXPECT_EQ(m.Saved(c.untouched), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MarshbornOp1FirstMatch,
    ::testing::Values(FirstMatchCase{"ChampionBeforeSkinks", "ChampionID", "Skinks", 0, "", ""},
                      FirstMatchCase{"AmbusherBeforeRangers", "FeudAmbusher1", "BridgeRangers", 0,
                                     "UnitAttackUnit(*)", "BridgeRangersKilled"},
                      FirstMatchCase{"MummyBeforeMinotaurs", "Mummy", "MazeMinotaurs", 0, "UnitIsUnitAlive(*)",
                                     "MinotaursKilled"},
                      FirstMatchCase{"CryptBeforeSkinks", "LastCryptSpawn", "Skinks", 1,
                                     "RegisterCountdownGameTimer(55, 2, -1)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarshbornOp1Dispatch, PickupOfAnotherItemArmsTheHintButLeavesTheShrine)
{
    Mission m;
    m.Start();
    for (std::uint32_t item : {2u, 38u, 61u}) {
        SCOPED_TRACE(item);
        const Calls calls = m.FireAndCalls(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, item, kNone);
        EXPECT_THAT(calls, ::testing::ElementsAre(vtest::Line("RegisterCountdownGameTimer(4, 4, -1)")));
        // The pickup hint comes once however often its timer is armed.
        EXPECT_EQ(CountMatching(m.TimerCalls(4), "AddHint(18)"), item == 2 ? 1u : 0u);
    }
    for (const char* flag : {"HasMissionItem52", "HasMissionItem51", "HasBothMissionItems"})
        EXPECT_EQ(m.Saved(flag), 0u);
}

// ---- One report, one sub-plot --------------------------------------------------

// Every side area under way: the feud's quarrel, the tomb woken (the shaman
// met on the way, the crypt's and the maze's rogues placed) and the crypt
// opened.
void EverySubplotUnderWay(Mission& m)
{
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    MeetShaman(m);
    WakeTomb(m);
    OpenCrypt(m);
}

// A sub-plot the dispatcher picks by the ID a report names, and a report of
// the same kind naming another ID the mission watches: that sub-plot makes
// none of its calls and keeps its saved fields.
struct OtherIdRow {
    const char* branch;
    std::function<std::size_t(Mission&)> report; // fires it; the journal index
    std::vector<std::string> absent;
    std::vector<std::pair<const char*, std::uint32_t>> untouched; // field, index
    std::function<void(Mission&)> prepare = EverySubplotUnderWay; // after the start of play
    std::uint32_t difficulty = kNormal;
};

// Only the feud's quarrel: the tomb still sealed, its inscription offered.
void FeudQuarrel(Mission& m)
{
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
}

void NothingBefore(Mission&) {}

// On hard, the player at the last place the approaches name: none of the
// other approaches' sub-plots may run.
std::size_t ApproachHardZombies(Mission& m)
{
    return m.PlayerNear("WP_HARD_ZOMBIE_SPAWN", 10);
}

// An approach row: the hard undead's place reached on hard, nothing before.
OtherIdRow Approach(const char* branch, std::vector<std::string> absent,
                    std::vector<std::pair<const char*, std::uint32_t>> untouched = {})
{
    return {branch, ApproachHardZombies, std::move(absent), std::move(untouched), NothingBefore, kHard};
}

// The crypt's rogue: watched for its death, of no sub-plot's rows.
std::size_t KillCryptRogue(Mission& m)
{
    return m.Kill(m.Saved("CryptRogue"));
}

// A basket holding a reward, broken.
std::size_t BreakRewardBasket(Mission& m)
{
    const std::vector<std::uint32_t> contents = BasketContents(kTick);
    const auto n = std::find(contents.begin(), contents.end(), 5u) - contents.begin();
    return m.Fire(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", static_cast<std::uint32_t>(n)));
}

// A unit hurt below the percentage armed for it.
std::size_t Hurt(Mission& m, std::uint32_t unit)
{
    const auto armed = m.b.FindPending(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, unit);
    EXPECT_TRUE(armed.has_value());
    return m.Fire(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, unit, armed ? armed->a[1] : 0);
}

std::vector<std::pair<const char*, std::uint32_t>> Entries(const char* field, std::uint32_t count)
{
    std::vector<std::pair<const char*, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < count; ++i)
        entries.emplace_back(field, i);
    return entries;
}

TEST(MarshbornOp1Dispatch, AReportNamingAnotherIdLeavesEachSubplotAlone)
{
    const std::vector<OtherIdRow> rows = {
        {"FeudAmbushers", KillCryptRogue, {"UnitAttackUnit(*"}, {{"FeudAmbusher1Dead", 0}, {"FeudAmbusher2Dead", 0}}},
        {"FeudBrothers", KillCryptRogue, {"UnitIsUnitAlive(*", "UnitCreate(224, *"}, {{"FeudBackupSent", 0}}},
        {"BridgeRangers", KillCryptRogue, {"RegisterCountdownGameTimer(*"}, {{"BridgeRangersKilled", 0}}},
        {"SkinkRogues", KillCryptRogue, {"MissionObjectiveMarkAsComplete(62, *"}, Entries("SkinkRogueDead", 3)},
        {"TombUndead", KillCryptRogue, {"UnitIsUnitAlive(*", "MissionObjectiveMarkAsComplete(66, *"}, {}},
        {"MazeMinotaurs", KillCryptRogue, {"MissionObjectiveMarkAsComplete(139, *"}, {{"MinotaursKilled", 0}}},
        {"CryptUndead", KillCryptRogue, {"ObjectPlayAnimation(*", "RegisterCountdownGameTimer(55, *"},
         {{"CryptSpawnCount", 0}, {"LastCryptSpawn", 0}}},
        {"Skinks", KillCryptRogue, {"UnitIsUnitAlive(*", "MissionObjectiveMarkAsFailed(62, *"},
         {{"CaptivesSettled", 0}}},
        {"PikeCreatures", KillCryptRogue, {"UnitIsUnitAlive(*"}, Entries("PikeCreatures", 12)},
        {"HardZombies", KillCryptRogue, {"UnitIsUnitAlive(*", "MissionObjectiveMarkAsComplete(140, *"}, {}},
        {"PikeCreatureHurt",
         [](Mission& m) { return Hurt(m, m.Saved("MazeRogue")); },
         {"UnitPlayAnimationOnce(*, 74, -1)", "RegisterUnitKilled(*"},
         Entries("PikeCreatureAwake", 12)},
        {"MazeRogueHurt",
         [](Mission& m) { return Hurt(m, m.Saved("PikeCreatures", 0)); },
         {"UnitSetNormal(*", "UnitChangePlayer(*", "UnitAttackPlayerUnit(*"},
         {}},
        {"PotionShelves", BreakRewardBasket, {}, {{"ShelvesStanding", 0}, {"PotionShelves", 0}, {"PotionShelves", 3}}},
        {"UnholyDevice", BreakRewardBasket, {"ObjectCreateObject(939, *", "ObjectCreateObject(1156, *"}, {}},
        {"FeudBaskets",
         [](Mission& m) { return m.Fire(BSE_OBJECT_DESTROYED, m.Saved("UnholyDevice")); },
         {"RegisterCountdownGameTimer(20, *", "UnitCreate(147, 2, *", "ObjectCreateObject(171, *",
          "ObjectCreateObject(888, *", "ObjectCreateObject(986, *", "ObjectCreateObject(717, *"},
         {{"FeudAmbushSprung", 0}}},
        {"DrawbridgeLever",
         [](Mission& m) {
             const std::uint32_t reader = m.Saved("Skinks", 0);
             m.b.AnswerFor("UnitGetUnitType", {Value::U(reader)}, Value::U(222));
             return m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("MUMMY_TOMB_INSCRIPTION"), 46, reader);
         },
         {"*DRAWBRIDGE*", "RegisterObjectContextAction(*, 47)"},
         {{"DrawbridgeRaised", 0}},
         FeudQuarrel},
        {"TombInscription",
         [](Mission& m) {
             return m.Fire(BSE_OBJECT_CONTEXT_ACTION, m.Id("DRAWBRIDGE_LEVER"), 47, m.Saved("Skinks", 0));
         },
         {"UnitGetUnitType(*", "MissionObjectiveEnable(66, *", "AddHint(68)", "*MUMMY_TOMB_INSCRIPTION*"},
         {{"InscriptionRead", 0}, {"InscriptionHintDone", 0}},
         FeudQuarrel},
        Approach("FeudApproach", {"DialogueStartDialogueStream(*", "RegisterDialogueLine(*"}),
        Approach("BridgeArcher", {"PlaceTownGrid(*", "Dialogue*"}),
        Approach("Drawbridge", {"RegisterCountdownGameTimer(11, *", "Cinematic*"}),
        Approach("SkinkTrouble", {"UnitChangePlayer(*", "MissionObjectiveEnable(62, *"}),
        Approach("Shaman", {"UnitCreate(147, *", "Dialogue*"}, {{"ShamanMet", 0}}),
        Approach("CryptRogueFlees", {"UnitSetInvincible(*", "UnitSetCanAttack(*", "UnitSetHealth(*"}),
        Approach("CryptRogueScene", {"Cinematic*", "SetAllianceOn(*"}),
        Approach("MazeAlarm", {"EnableAIFighting(*"}, {{"MazeAlarmRaised", 0}}),
        Approach("MazeRogue", {"UnitSetNormal(*", "UnitAttackPlayerUnit(*"}),
        Approach("UnholyGolem", {"UnitChangePlayer(*"}),
        Approach("PrisonPit", {"UnitHideAll(*", "UnitCreate(*"}),
        Approach("Gate", {"RegisterCountdownGameTimer(66, *", "SoundPlaySound(*", "MusicPlayMusic(*"}),
    };
    for (const OtherIdRow& row : rows) {
        SCOPED_TRACE(row.branch);
        Mission m(row.difficulty);
        m.Start();
        row.prepare(m);
        std::vector<std::uint32_t> before;
        for (const auto& [field, i] : row.untouched)
            before.push_back(m.Saved(field, i));
        const Calls calls = m.CallsOf(row.report(m));
        for (const std::string& absent : row.absent)
            EXPECT_THAT(calls, NoLine(absent));
        for (std::size_t k = 0; k < row.untouched.size(); ++k)
            EXPECT_EQ(m.Saved(row.untouched[k].first, row.untouched[k].second), before[k])
                << row.untouched[k].first << "[" << row.untouched[k].second << "]";
    }
}

// ---- Teaching hints ----------------------------------------------------------

TEST(MarshbornOp1Hints, LessonsLearntFirstAreNeverTaught)
{
    Mission m;
    m.Start();
    m.Fire(BSE_ANY_PLAYER_UNIT_SELECTED);
    m.Fire(BSE_ANY_PLAYER_UNIT_GIVEN_COMBAT_ORDER);
    const Calls at30 = m.TimerCalls(3);
    EXPECT_THAT(at30, NoLine("AddHint(14)"));
    EXPECT_THAT(at30, HasLine("RegisterCountdownGameTimer(5, 10, -1)"));
    EXPECT_THAT(m.TimerCalls(5), HasLine("AddHint(15)"));
    EXPECT_THAT(m.TimerCalls(6), NoLine("AddHint(16)"));
    // The zerth lesson starts learnt: neither low zerths nor a storm teach it.
    EXPECT_TRUE(m.FireAndCalls(BSE_ZERTHS_BELOW_AMOUNT).empty());
    EXPECT_TRUE(m.FireAndCalls(BSE_ZERTH_STORM_STARTED).empty());
}

// Each lesson learnt, one at a time, is saved in its own byte (88 to 93).
TEST(MarshbornOp1Hints, EachLessonLearntIsSavedInItsOwnByte)
{
    Mission m;
    m.Start();
    const auto lessons = {"SelectHintDone", "MoveHintDone",   "PickupHintDone",
                          "TrainHintDone",  "CombatHintDone", "ZerthHintDone"};
    ExpectOnlySet(m, lessons, {"ZerthHintDone"});
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 2, kNone);
    m.RunTimer(4);
    ExpectOnlySet(m, lessons, {"PickupHintDone", "ZerthHintDone"});
    m.Fire(BSE_NUM_BUILDINGS_BUILT, 3);
    m.Fire(BSE_UNIT_TRAINING_STARTED_FOR_TYPE, 0, 222);
    ExpectOnlySet(m, lessons, {"PickupHintDone", "TrainHintDone", "ZerthHintDone"});
    m.Fire(BSE_ANY_PLAYER_UNIT_IN_MOVE_ORDER);
    ExpectOnlySet(m, lessons, {"MoveHintDone", "PickupHintDone", "TrainHintDone", "ZerthHintDone"});
    m.Fire(BSE_ANY_PLAYER_UNIT_GIVEN_COMBAT_ORDER);
    ExpectOnlySet(m, lessons, {"MoveHintDone", "PickupHintDone", "TrainHintDone", "CombatHintDone", "ZerthHintDone"});
    m.Fire(BSE_ANY_PLAYER_UNIT_SELECTED);
    ExpectOnlySet(m, lessons, lessons);
}

// The buildings watched report how many stand: from the third on, the
// training lesson is armed.
TEST(MarshbornOp1Hints, TrainingHintFollowsTheThirdBuilding)
{
    for (std::uint32_t built : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(built);
        Mission m;
        m.Start();
        const Calls calls = m.FireAndCalls(BSE_NUM_BUILDINGS_BUILT, built);
        if (built <= 2) {
            EXPECT_TRUE(calls.empty());
            EXPECT_FALSE(m.TimerArmed(24));
            continue;
        }
        EXPECT_THAT(calls, ::testing::ElementsAreArray(vtest::LinesLike(
                               {"RegisterUnitTrainingStartedForType(0, 222)", "RegisterUnitTrainingStartedForType(0, 224)",
                                "RegisterUnitTrainingStartedForType(0, 226)", "RegisterUnitTrainingStartedForType(0, 228)",
                                "RegisterCountdownGameTimer(24, 5, -1)"})));
        EXPECT_THAT(m.TimerCalls(24), HasLine("AddHint(114)"));
    }
}

// ---- The feud ------------------------------------------------------------------

TEST(MarshbornOp1Feud, AmbushFromTheBasketsThenTheFeudEnds)
{
    Mission m;
    m.Start();
    BreakAllBaskets(m);
    const std::vector<std::uint32_t> contents = BasketContents(kTick);
    // Reward baskets leave their objects; the rogues' baskets spring them.
    EXPECT_EQ(m.CountCalls("ObjectCreateObject(171, 0, *)"), 3u);
    EXPECT_EQ(m.CountCalls("ObjectSetContainedResources(*, 100)"), 3u);
    for (std::uint32_t type : {888u, 986u, 717u})
        EXPECT_EQ(m.CountCalls("ObjectCreateObject(" + std::to_string(type) + ", 0, *)"), 1u);
    EXPECT_EQ(m.CountCalls("UnitCreate(147, 2, *, WP_LIZARDMAN_FUED_BASKET_*, true, true)"), 2u);
    EXPECT_EQ(m.Saved("FeudAmbushSprung"), 1u);
    // The first rogue hides in the basket holding content 0, the second in
    // the one holding 1.
    for (std::uint32_t rogue : {0u, 1u}) {
        const auto basket = std::find(contents.begin(), contents.end(), rogue) - contents.begin();
        const std::string name = m.SavedName("FeudAmbusher" + std::to_string(rogue + 1));
        EXPECT_THAT(m.Since(0), HasLine("UnitCreate(147, 2, " + name + ", WP_LIZARDMAN_FUED_BASKET_" +
                                        std::to_string(basket + 1) + ", true, true)"));
    }

    const std::size_t at = m.Mark();
    const std::string brother1 = m.SavedName("FeudBrother1"), brother2 = m.SavedName("FeudBrother2");
    const std::string rogue1 = m.SavedName("FeudAmbusher1"), rogue2 = m.SavedName("FeudAmbusher2");
    // Sprung, the rogues are watched and set on the brothers, the first on
    // the first.
    EXPECT_THAT(m.Since(0), ContainsInOrder({"RegisterUnitKilled(" + rogue1 + ")", "RegisterUnitKilled(" + rogue2 + ")",
                                             "UnitChangePlayer(" + brother2 + ", 4)",
                                             "UnitAttackUnit(" + brother1 + ", " + rogue1 + ", false)",
                                             "UnitAttackUnit(" + brother2 + ", " + rogue2 + ", false)"}));
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(rogue1)),
                ::testing::ElementsAre("UnitAttackUnit(" + brother1 + ", " + rogue2 + ", false)"));
    ExpectOnlySet(m, {"FeudAmbushSprung", "FeudAmbusher1Dead", "FeudAmbusher2Dead"},
                  {"FeudAmbushSprung", "FeudAmbusher1Dead"});
    // The second rogue's death ends the feud and sends the backup, at level
    // 1, to the quarrel's place (both rogues dead).
    const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.IdOf(rogue2));
    const std::string backup = m.Made("UnitCreate(224, 0, *", at);
    EXPECT_THAT(calls, ::testing::ElementsAreArray(vtest::LinesLike(
                           {"MissionObjectiveMarkAsComplete(60, true)",
                            "PlayerGiveGlobalExperience(0, 1000, true, -1, true)",
                            "UnitChangePlayer(" + brother1 + ", 0)", "UnitChangePlayer(" + brother2 + ", 0)",
                            "EnableBuildingType(43, true)",
                            "UnitCreate(224, 0, " + backup + ", WP_LIZARDMAN_FEUD_REDFANG_BACKUP_1, false, true)",
                            "UnitSetLevel(" + backup + ", 1)", "RegisterCountdownGameTimer(18, 5, -1)",
                            "UnitIsUnitAlive(" + rogue1 + ")", "UnitIsUnitAlive(" + rogue2 + ")",
                            "UnitMoveWaypoint(" + backup + ", WP_LIZARDMAN_FUED_TRIGGER, false, false, false, true)"})));
    // Both brothers live: the backup speaks two lines, the tag on the second,
    // in a stream of its own made with the backup's flags.
    const Calls speech = m.TimerCalls(18);
    EXPECT_THAT(speech, HasLine("DialogueCreateMonologueStream(true, *, false, true, false)"));
    EXPECT_THAT(vtest::Matching(speech, "DialogueAddNodeToDialogueStream(*"),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"DialogueAddNodeToDialogueStream(*, {11000, " + backup + ", 158, -1, -1, -1, " + kNoWords + "})",
                     "DialogueAddNodeToDialogueStream(*, {11005, " + backup + ", 158, -1, 19, -1, " + kNoWords +
                         "})"})));
    EXPECT_THAT(m.CallsOf(m.AwaitTag(19, at)), HasLine("RegisterCountdownGameTimer(21, 2, -1)"));
}

// Whichever rogue falls first, the brother who fought him turns on the
// other rogue (an ordinary attack order, not a forced one); only that
// rogue's dead flag is set.
TEST(MarshbornOp1Feud, TheFirstRogueKilledSendsItsBrotherAtTheOther)
{
    for (std::uint32_t first : {1u, 2u}) {
        SCOPED_TRACE(first);
        Mission m;
        m.Start();
        BreakAllBaskets(m);
        const std::string n = std::to_string(first), other = std::to_string(3 - first);
        EXPECT_THAT(m.FireAndCalls(BSE_UNIT_KILLED, m.Saved("FeudAmbusher" + n)),
                    ::testing::ElementsAre("UnitAttackUnit(" + m.SavedName("FeudBrother" + n) + ", " +
                                           m.SavedName("FeudAmbusher" + other) + ", false)"));
        ExpectOnlySet(m, {"FeudAmbushSprung", "FeudAmbusher1Dead", "FeudAmbusher2Dead"},
                      {"FeudAmbushSprung", first == 1 ? "FeudAmbusher1Dead" : "FeudAmbusher2Dead"});
    }
}

TEST(MarshbornOp1Feud, BrothersDeadBeforeTheRogues)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    m.KillField("FeudBrother1");
    EXPECT_EQ(m.Saved("FeudBackupSent"), 0u);
    m.KillField("FeudBrother2");
    EXPECT_EQ(m.Saved("FeudBackupSent"), 1u);
    const Calls speech = m.TimerCalls(18);
    EXPECT_THAT(vtest::Matching(speech, "DialogueAddNodeToDialogueStream(*"),
                ::testing::ElementsAre(vtest::Line("DialogueAddNodeToDialogueStream(*, {11000, " +
                                                   m.SavedName("FeudBackup") + ", 158, -1, 19, -1, " + kNoWords +
                                                   "})")));
}

// A broken basket picks its row of the baskets' waypoint table, the first
// (basket 1) and the last (basket 8) too: a reward of type 171 (content 2
// to 4) lies at that basket's own waypoint, and a rogue (content 0) comes
// out of it there. The battle's tick count is the first from kTick on that
// shuffles the wanted content into that basket.
struct BasketRowCase {
    const char* name;
    std::uint32_t basket; // 0 to 7
    bool rogue;
};
void PrintTo(const BasketRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp1BasketRow : public testing::TestWithParam<BasketRowCase> {};

TEST_P(MarshbornOp1BasketRow, GivesWhatItHoldsAtItsOwnWaypoint)
{
    const BasketRowCase& c = GetParam();
    std::uint32_t tick = kTick;
    const auto holds = [&c](std::uint32_t content) { return c.rogue ? content == 0 : content >= 2 && content <= 4; };
    while (!holds(BasketContents(tick)[c.basket]))
        ++tick;
    Mission m(kNormal, 231, tick);
    m.Start();
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    const std::size_t at = m.Mark();
    const Calls calls = m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", c.basket));
    const std::string waypoint = "WP_LIZARDMAN_FUED_BASKET_" + std::to_string(c.basket + 1);
    if (c.rogue) {
        EXPECT_THAT(calls, HasLine("UnitCreate(147, 2, " + m.SavedName("FeudAmbusher1") + ", " + waypoint +
                                   ", true, true)"));
    } else {
        const std::string reward = m.Made("ObjectCreateObject(171, 0, *", at);
        EXPECT_THAT(calls, ContainsInOrder({"ObjectCreateObject(171, 0, " + reward + ", " + waypoint + ", 0)",
                                            "ObjectSetContainedResources(" + reward + ", 100)"}));
    }
}

INSTANTIATE_TEST_SUITE_P(MarshbornOp1Feud, MarshbornOp1BasketRow,
                         testing::Values(BasketRowCase{"FirstBasketsReward", 0, false},
                                         BasketRowCase{"LastBasketsReward", 7, false},
                                         BasketRowCase{"FirstBasketsRogue", 0, true},
                                         BasketRowCase{"LastBasketsRogue", 7, true}),
                         [](const testing::TestParamInfo<BasketRowCase>& info) { return std::string(info.param.name); });

TEST(MarshbornOp1Feud, BasketHintOnlyWhileTheRoguesHide)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    const std::vector<std::uint32_t> contents = BasketContents(kTick);
    // The first reward basket broken: the quarrel's hint timer is stale.
    std::uint32_t reward = 0;
    while (contents[reward] < 2)
        ++reward;
    m.b.Advance(3);
    m.Fire(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", reward));
    EXPECT_THAT(m.TimerCalls(20), NoLine("AddHint(58)"));
    EXPECT_THAT(m.TimerCalls(20), HasLine("AddHint(58)"));
    // A rogue's basket: the ambush is found; later baskets arm no hint.
    std::uint32_t rogue = 0;
    while (contents[rogue] > 1)
        ++rogue;
    m.Fire(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", rogue));
    EXPECT_THAT(m.TimerCalls(20), NoLine("AddHint(58)"));
    std::uint32_t another = reward + 1;
    while (contents[another] < 2)
        ++another;
    m.Fire(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", another));
    EXPECT_FALSE(m.TimerArmed(20));
}

// ---- The bridges ---------------------------------------------------------------

TEST(MarshbornOp1Bridges, ThirdRangerClearsTheBridge)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_FORTIFIED_BRIDGE_TRIGGER", 10);
    const Calls fight = m.CallsOf(m.AwaitTag(22, 0));
    EXPECT_THAT(fight, HasLine("MissionObjectiveEnable(61, -1, -1, true, false)"));
    EXPECT_THAT(fight, NoLine("UnitChangePlayer(0, 0)")); // no second archer off easy
    m.KillField("BridgeRangers", 0);
    m.KillField("BridgeRangers", 1);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(61, true)"), 0u);
    const Calls third = m.FireAndCalls(BSE_UNIT_KILLED, m.Saved("BridgeRangers", 2));
    EXPECT_THAT(third, ::testing::ElementsAreArray(vtest::LinesLike(
                           {"MissionObjectiveMarkAsComplete(61, true)",
                            "PlayerGiveGlobalExperience(0, 1000, true, -1, true)",
                            "RegisterCountdownGameTimer(24, 5, -1)"})));
}

TEST(MarshbornOp1Bridges, LeverRefusesWhileUnitsStandOnTheBridge)
{
    Mission m;
    m.Start();
    const std::uint32_t lever = m.Id("DRAWBRIDGE_LEVER");
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    for (int use = 0; use < 2; ++use) {
        const Calls calls = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, lever, 47);
        EXPECT_THAT(calls, HasLine("ObjectPlayAnimation(DRAWBRIDGE_LEVER, 30, -1, false)"));
        EXPECT_EQ(CountMatching(calls, "AddHint(65)"), use == 0 ? 1u : 0u);
        EXPECT_THAT(calls, HasLine("RegisterObjectContextAction(DRAWBRIDGE_LEVER, 47)"));
        EXPECT_EQ(m.Saved("DrawbridgeRaised"), 0u);
    }
    m.b.ClearAnswers("UnitGetNumUnitsNearWaypoint");
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, lever, 47),
                HasLine("ObjectEnableWalkableMesh(DRAWBRIDGE, false)"));
    EXPECT_EQ(m.Saved("DrawbridgeRaised"), 1u);
    // Up, it comes down whatever stands near.
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(2));
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, lever, 47),
                ContainsInOrder({"ObjectPlayAnimation(DRAWBRIDGE, 19, -1, false)",
                                 "ObjectEnableWalkableMesh(DRAWBRIDGE, true)", "SetRoadblockPassability(4, true)"}));
    EXPECT_EQ(m.Saved("DrawbridgeRaised"), 0u);
}

TEST(MarshbornOp1Bridges, DrawbridgeSceneRefusalGivesNoHint)
{
    Mission m;
    m.Start();
    m.b.AnswerOut("UnitGetNumUnitsNearWaypoint", {}, 3, Value::U(1));
    const std::size_t at = m.Mark();
    m.PlayerNear("WP_DRAWBRIDGE_TRIGGER", 15);
    const Calls calls = m.Since(at);
    EXPECT_THAT(calls, NoLine("AddHint(65)"));
    EXPECT_EQ(m.Saved("DrawbridgeRaised"), 0u);
    const std::string firstSkinkRogue = m.SavedName("SkinkRogues", 0);
    EXPECT_THAT(calls, ContainsInOrder({"UnitDelete(*)", "UnitSetLevel(" + firstSkinkRogue + ", 4)",
                                        "CinematicFadeInAfterCinematic(1, true)",
                                        "RegisterCountdownGameTimer(11, 20, -1)"}));
    // Hint 111 unless the player has been into the underworld.
    m.b.Facade()->m_HasLocalPlayerBeenIntoUnderworld = true;
    EXPECT_THAT(m.TimerCalls(11), NoLine("AddHint(111)"));
}

// ---- The captive skinks -------------------------------------------------------

TEST(MarshbornOp1Skinks, FreedOrFailed)
{
    for (bool skinksDieFirst : {false, true}) {
        SCOPED_TRACE(skinksDieFirst ? "skinks die first" : "rogues die first");
        Mission m;
        m.Start();
        m.PlayerNear("WP_SKINK_TROUBLE_TRIGGER", 10);
        if (skinksDieFirst)
            for (std::uint32_t i = 0; i < 5; ++i)
                m.KillField("Skinks", i);
        for (std::uint32_t i = 0; i < 3; ++i)
            m.KillField("SkinkRogues", i);
        EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsFailed(62, true)"), skinksDieFirst ? 1u : 0u);
        EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(62, true)"), skinksDieFirst ? 0u : 1u);
        EXPECT_EQ(m.CountCalls("ResourceAddSecondaryResource(0, 500)"), 1u);
        EXPECT_EQ(m.CountCalls("EnableBuildingType(42, true)"), 1u);
        EXPECT_EQ(m.Saved("CaptivesSettled"), 1u);
    }
}

// ---- The tomb and objective 140 ------------------------------------------------

TEST(MarshbornOp1Tomb, ReadersAndTheirLines)
{
    struct Case {
        std::uint32_t first, second;
        std::uint32_t firstLine, secondLine; // 0: no reading
    };
    for (const Case& c : {Case{231, 226, 11000, 11007}, Case{226, 231, 11005, 11002}, Case{1, 1, 11005, 11007},
                          Case{222, 231, 0, 11000}}) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        Mission m;
        m.Start();
        const std::uint32_t inscription = m.Id("MUMMY_TOMB_INSCRIPTION");
        const std::uint32_t reader = m.Saved("Skinks", 2);
        m.b.AnswerFor("UnitGetUnitType", {Value::U(reader)}, Value::U(c.first));
        const Calls one = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, inscription, 46, reader);
        EXPECT_EQ(CountMatching(one, "AddHint(68)"), c.firstLine == 0 ? 1u : 0u);
        if (c.firstLine) {
            EXPECT_THAT(one, HasLine("DialogueAddNodeToDialogueStream(*, {" + std::to_string(c.firstLine) + ", " +
                                     m.Name(reader) + ", " + (c.first == 231 ? "34" : "38") + ", -1, -1, -1, " +
                                     kNoWords + "})"));
        }
        if (c.first == 231) {
            EXPECT_THAT(one, ContainsInOrder({"SoundPlaySound(1259, 0.8, 0, -1, false)",
                                              "SoundPlaySound(2181, 0.7, 0, -1, false)"}));
        }
        // Offered again: its state reset before it is registered anew.
        EXPECT_THAT(one, ContainsInOrder({"ObjectResetContextActionState(MUMMY_TOMB_INSCRIPTION, true)",
                                          "RegisterObjectContextAction(MUMMY_TOMB_INSCRIPTION, 46)"}));
        EXPECT_THAT(one, HasLine("MissionObjectiveEnable(66, -1, -1, true, false)"));
        // A reading sets the read flag; a reader who cannot read, the hint's.
        if (c.firstLine)
            ExpectOnlySet(m, {"InscriptionHintDone", "InscriptionRead"}, {"InscriptionRead"});
        else
            ExpectOnlySet(m, {"InscriptionHintDone", "InscriptionRead"}, {"InscriptionHintDone"});
        m.b.AnswerFor("UnitGetUnitType", {Value::U(reader)}, Value::U(c.second));
        const Calls two = m.FireAndCalls(BSE_OBJECT_CONTEXT_ACTION, inscription, 46, reader);
        EXPECT_THAT(two, HasLine("DialogueAddNodeToDialogueStream(*, {" + std::to_string(c.secondLine) + ", " +
                                 m.Name(reader) + ", " + (c.second == 231 ? "34" : "38") + ", -1, " +
                                 (c.firstLine ? "38" : "-1") + ", -1, " + kNoWords + "})"));
        const bool wakes = c.firstLine != 0;
        EXPECT_EQ(CountMatching(two, "RegisterDialogueLine(38)"), wakes ? 1u : 0u);
        EXPECT_EQ(CountMatching(two, "ObjectResetContextActionState(MUMMY_TOMB_INSCRIPTION, false)"), wakes ? 1u : 0u);
        // A champion's reading sounds the tomb; the one that wakes it adds a third sound.
        if (c.second == 231) {
            std::vector<std::string> sounds = {"SoundPlaySound(1259, 0.8, 0, -1, false)",
                                               "SoundPlaySound(2181, 0.7, 0, -1, false)"};
            if (wakes)
                sounds.push_back("SoundPlaySound(82, 0.6, 0, -1, false)");
            EXPECT_THAT(vtest::Matching(two, "SoundPlaySound(*"), ::testing::ElementsAreArray(vtest::LinesLike(sounds)));
        }
    }
}

// What the difficulty chooses for the units made during play: the sets of
// the tomb's and the crypt's undead, the level of the rogues placed or sent
// later, the second archer who joins on easy only, and the shaman held
// back at the shrine with the leader on easy only.
struct PlayDifficultyCase {
    std::uint32_t difficulty;
    std::uint32_t tombSets[5]; // slots 1 to 5 of the tomb's undead
    std::uint32_t cryptSet;    // every undead of the crypt
    std::uint32_t enemyLevel;
    std::size_t archersJoining;
    std::size_t shamansKept; // held back at the shrine when two shamans join
};

void PrintTo(const PlayDifficultyCase& c, std::ostream* os)
{
    *os << vtest::DifficultyName(c.difficulty);
}

class MarshbornOp1PlayByDifficulty : public ::testing::TestWithParam<PlayDifficultyCase> {};

TEST_P(MarshbornOp1PlayByDifficulty, UnitsMadeInPlayTakeTheDifficultysSetsAndLevel)
{
    const PlayDifficultyCase& c = GetParam();
    Mission m(c.difficulty);
    m.Start();
    const std::string level = ", " + std::to_string(c.enemyLevel) + ")";

    WakeTomb(m);
    const Calls tomb = m.Since(0);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_THAT(tomb, HasLine("UnitSetOverrideParameters(" + m.SavedName("TombZombies", i) + ", " +
                                  std::to_string(c.tombSets[i]) + ")"))
            << "slot " << i + 1;
    EXPECT_EQ(m.Saved("TombAwakened"), 1u);

    std::size_t at = m.Mark();
    OpenCrypt(m);
    const Calls crypt = m.Since(at);
    EXPECT_EQ(CountMatching(crypt, "UnitSetNonInteractable(*, true)"), c.shamansKept);
    EXPECT_THAT(crypt, HasLine("UnitSetNonInteractable(" + m.SavedName("Shaman") + ", true)"));
    EXPECT_THAT(crypt, HasLine("UnitSetLevel(" + m.SavedName("CryptRogue") + level));
    EXPECT_THAT(crypt, HasLine("UnitSetLevel(" + m.SavedName("MazeRogue") + level));
    EXPECT_THAT(crypt, HasLine("UnitSetOverrideParameters(" + m.SavedName("LastCryptSpawn") + ", " +
                               std::to_string(c.cryptSet) + ")"));
    at = m.Mark();
    RaiseNextCryptUndead(m);
    EXPECT_THAT(m.Since(at), HasLine("UnitSetOverrideParameters(" + m.SavedName("LastCryptSpawn") + ", " +
                                     std::to_string(c.cryptSet) + ")"));

    BreakAllBaskets(m);
    const Calls feud = m.Since(0);
    EXPECT_THAT(feud, HasLine("UnitSetLevel(" + m.SavedName("FeudAmbusher1") + level));
    EXPECT_THAT(feud, HasLine("UnitSetLevel(" + m.SavedName("FeudAmbusher2") + level));

    at = m.Mark();
    m.PlayerNear("WP_FORTIFIED_BRIDGE_TRIGGER", 10);
    const Calls fight = m.CallsOf(m.AwaitTag(22, at));
    EXPECT_EQ(CountMatching(fight, "UnitChangePlayer(*, 0)"), c.archersJoining);
    EXPECT_THAT(fight, HasLine("UnitChangePlayer(" + m.SavedName("BridgeArcher1") + ", 0)"));

    // The three rogues sent with the assault.
    at = m.Mark();
    BreakGate(m);
    const Calls gate = m.Since(at);
    EXPECT_EQ(CountMatching(gate, "UnitSetLevel(*)"), 3u);
    EXPECT_EQ(CountMatching(gate, "UnitSetLevel(*" + level), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    , MarshbornOp1PlayByDifficulty,
    ::testing::Values(PlayDifficultyCase{kEasy, {26, 26, 26, 26, 26}, 26, 1, 2, 2},
                      PlayDifficultyCase{kNormal, {398, 25, 25, 398, 25}, 398, 2, 1, 1},
                      PlayDifficultyCase{kHard, {25, 25, 25, 25, 25}, 25, 3, 1, 1}),
    [](const auto& info) { return vtest::DifficultyName(info.param.difficulty); });

// Two of the six dying in one moment both find all six dead: the tomb is
// cleared once, its objective and experience given once.
TEST(MarshbornOp1Tomb, TombIsClearedOnceWhenTwoFallTogether)
{
    Mission m;
    m.Start();
    WakeTomb(m);
    m.KillField("Mummy");
    for (std::uint32_t i = 0; i < 3; ++i)
        m.KillField("TombZombies", i);
    const std::uint32_t last[2] = {m.Saved("TombZombies", 3), m.Saved("TombZombies", 4)};
    for (std::uint32_t unit : last)
        m.b.AnswerFor("UnitIsUnitAlive", {Value::U(unit)}, Value::B(false));
    for (std::uint32_t unit : last)
        m.Fire(BSE_UNIT_KILLED, unit);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(66, true)"), 1u);
    EXPECT_EQ(m.CountCalls("PlayerGiveGlobalExperience(0, 200, true, -1, true)"), 1u);
}

// The crypt counts for objective 140 only once its tenth undead has died;
// the objective is completed once.
TEST(MarshbornOp1Tomb, ObjectiveWaitsForTheCryptsTenthUndeadToDie)
{
    Mission m;
    m.Start();
    WakeTomb(m);
    m.KillField("Mummy");
    for (std::uint32_t i = 0; i < 5; ++i)
        m.KillField("TombZombies", i);
    OpenCrypt(m);
    for (int k = 1; k < 10; ++k)
        RaiseNextCryptUndead(m);
    ASSERT_EQ(m.Saved("CryptSpawnCount"), 10u);
    KillPikeCreatures(m);
    // Each pike creature's death, the first's included, clears its entry.
    for (std::uint32_t i = 0; i < 12; ++i)
        EXPECT_EQ(m.Saved("PikeCreatures", i), kNone) << "pike creature " << i + 1;
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(140, true)"), 0u)
        << "the tenth undead still stands";
    // The byte after BurialGrounds (reserved in the layout) keeps objective
    // 140 decided once completed.
    EXPECT_EQ(m.Saved("reserved@655"), 0u);
    const Calls last = m.FireAndCalls(BSE_UNIT_KILLED, m.Saved("LastCryptSpawn"));
    EXPECT_THAT(last, ContainsInOrder({"MissionObjectiveMarkAsComplete(140, true)",
                                       "ObjectPlayAnimation(POP_CRYPT, 24, -1, false)"}));
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(140, true)"), 1u);
    EXPECT_EQ(m.Saved("reserved@655"), 1u);
}

TEST(MarshbornOp1Tomb, HardObjectiveWaitsForTheHardUndead)
{
    Mission m(kHard);
    m.Start();
    ClearTombButThePikes(m);
    KillPikeCreatures(m);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(140, true)"), 0u);
    EXPECT_THAT(m.Near("WP_HARD_ZOMBIE_SPAWN", 10),
                ::testing::ElementsAre(vtest::Line("RegisterCountdownGameTimer(47, 0.1, -1)"),
                                       vtest::Line("RegisterCountdownGameTimer(48, 0.3, -1)"),
                                       vtest::Line("RegisterCountdownGameTimer(49, 0.2, -1)")));
    // Timer 49 (0.2 s) raises the third, timer 48 (0.3 s) the second.
    EXPECT_THAT(m.CallsOf(m.RunTimer(49)), HasLine("UnitCreate(85, 8, *, WP_HARD_ZOMBIE_3, false, true)"));
    EXPECT_THAT(m.CallsOf(m.RunTimer(48)), HasLine("UnitCreate(85, 8, *, WP_HARD_ZOMBIE_2, false, true)"));
    EXPECT_EQ(m.Saved("HardZombiesSpawned"), 1u);
    // Each hard undead rises at its own place, turned to its own point and
    // playing its rising animation; the first one's death is the last
    // watched, and completes the objective.
    const Calls risen = m.Since(0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1), undead = m.SavedName("HardZombies", i);
        const std::string at = "WP_HARD_ZOMBIE_" + n;
        EXPECT_THAT(risen, ContainsInOrder({"UnitCreate(85, 8, " + undead + ", " + at + ", false, true)",
                                            "UnitFaceWaypoint(" + undead + ", " + at + "_FACE, false, false)",
                                            "UnitPlayAnimation(" + undead + ", 84, -1, false)",
                                            "RegisterUnitKilled(" + undead + ")"}));
    }
    m.KillField("HardZombies", 1);
    m.KillField("HardZombies", 2);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(140, true)"), 0u);
    m.KillField("HardZombies", 0);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(140, true)"), 1u);
}

// ---- The crypt and the maze ----------------------------------------------------

TEST(MarshbornOp1Crypt, TenUndeadTheLastLargestThenNoMore)
{
    Mission m;
    m.Start();
    OpenCrypt(m);
    EXPECT_EQ(m.Saved("CryptSpawnCount"), 1u);
    EXPECT_EQ(m.CountCalls("UnitCreateWithScale(85, 8, *)"), 1u);
    for (int k = 1; k < 10; ++k)
        RaiseNextCryptUndead(m);
    const Calls calls = m.Since(0);
    const std::string tenth = m.SavedName("LastCryptSpawn");
    EXPECT_THAT(calls, HasLine("UnitCreateWithScale(85, 8, " + tenth + ", WP_CRYPT_SPAWN, (1.4, 1.4, 1.4), false, true)"));
    EXPECT_THAT(calls, HasLine("UnitSetObjectDrop(" + tenth + ", 65)"));
    m.KillField("LastCryptSpawn");
    EXPECT_THAT(m.TimerCalls(55), NoLine("RegisterCountdownGameTimer(56, *)"));
    EXPECT_FALSE(m.TimerArmed(56));
    // The plate is not armed again, so the game never reports it; called
    // directly, a step on it after the tenth raises nothing and plays nothing.
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_NUM_UNITS_NEAR_WAYPOINT, m.Id("WP_CRYPT_ROGUE_TARGET"), 1).empty());
    EXPECT_EQ(m.Saved("CryptSpawnCount"), 10u);
}

TEST(MarshbornOp1Maze, TenthMinotaurCompletesObjective139Once)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_MAZE_TRIGGER_1"), 12),
                HasLine("EnableAIFighting(2, true)"));
    EXPECT_TRUE(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_MAZE_TRIGGER_2"), 12).empty());
    for (std::uint32_t i = 0; i < 10; ++i) {
        const Calls calls = m.FireAndCalls(BSE_UNIT_KILLED, m.Saved("MazeMinotaurs", i));
        EXPECT_EQ(CountMatching(calls, "MissionObjectiveMarkAsComplete(139, true)"), i == 9 ? 1u : 0u);
    }
}

TEST(MarshbornOp1Maze, RogueTurnsAtEitherReport)
{
    Mission m;
    m.Start();
    MeetShaman(m);
    const std::string rogue = m.SavedName("MazeRogue");
    const std::vector<std::string> turns = {"UnitSetNormal(" + rogue + ")", "UnitChangePlayer(" + rogue + ", 2)",
                                            "UnitAttackPlayerUnit(" + rogue + ", 0, false)",
                                            "UnitBattleGearRemoveBattleGear(" + rogue + ", 18)"};
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_MAZE_ROGUE"), 10),
                ::testing::ElementsAreArray(vtest::LinesLike(turns)));
    const auto armed = m.b.FindPending(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, m.Saved("MazeRogue"));
    ASSERT_TRUE(armed.has_value());
    EXPECT_THAT(m.FireAndCalls(BSE_UNIT_HEALTH_BELOW_PERCENTAGE, armed->a[0], armed->a[1]),
                ::testing::ElementsAreArray(vtest::LinesLike(turns)));
}

// ---- The golem, the pikes and the pit -----------------------------------------

TEST(MarshbornOp1Golem, PikeCreatureWakesOnce)
{
    Mission m;
    m.Start();
    const std::uint32_t pike = m.Saved("PikeCreatures", 4);
    const std::size_t at = m.Mark();
    HurtPikeCreature(m, pike);
    const Calls first = m.Since(at);
    EXPECT_THAT(first, ::testing::ElementsAreArray(vtest::LinesLike(
                           {"RegisterUnitKilled(" + m.Name(pike) + ")", "UnitPlayAnimationOnce(" + m.Name(pike) + ", 74, -1)"})));
    EXPECT_TRUE(m.FireAndCalls(BSE_UNIT_NEAR_PLAYER_UNIT, pike, 0).empty());
    m.Fire(BSE_UNIT_KILLED, pike);
    EXPECT_EQ(m.Saved("PikeCreatures", 4), kNone);
}

// A unit of the player killed near the golem breaks the rogues' baskets.
TEST(MarshbornOp1Golem, KillNearTheGolemBreaksTheRoguesBaskets)
{
    Mission m;
    m.Start();
    EXPECT_THAT(m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_UNHOLY_GOLEM_TRIGGER"), 10),
                ::testing::ElementsAre(vtest::Line("UnitChangePlayer(" + m.SavedName("UnholyGolem") + ", 8)")));
    const std::vector<std::uint32_t> contents = BasketContents(kTick);
    const Calls calls = m.FireAndCalls(BSE_PLAYER_UNIT_KILLED_NEAR_WAYPOINT);
    std::vector<std::string> expected;
    for (std::uint32_t n = 0; n < 8; ++n)
        if (contents[n] < 2)
            expected.push_back("ObjectKillObject(" + m.SavedName("FeudBaskets", n) + ", true)");
    EXPECT_THAT(calls, ::testing::ElementsAreArray(vtest::LinesLike(expected)));
    // The first of them reported destroyed springs the ambush.
    std::uint32_t n = 0;
    while (contents[n] > 1)
        ++n;
    // Each rogue leaves his basket at its place, at the enemies' level and
    // unarmoured, and the basket he hid in is destroyed with him.
    std::vector<std::string> spring;
    for (std::uint32_t b = 0; b < 8; ++b) {
        if (contents[b] > 1)
            continue;
        spring.push_back("UnitCreate(147, 2, *, WP_LIZARDMAN_FUED_BASKET_" + std::to_string(b + 1) + ", true, true)");
        spring.push_back("UnitSetLevel(*, 2)");
        spring.push_back("UnitBattleGearRemoveBattleGear(*, 18)");
        spring.push_back("ObjectKillObject(" + m.SavedName("FeudBaskets", b) + ", true)");
    }
    spring.push_back("RegisterUnitKilled(*)");
    spring.push_back("RegisterUnitKilled(*)");
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Saved("FeudBaskets", n)), ContainsInOrder(spring));
}

TEST(MarshbornOp1Golem, ShelvesAndDevice)
{
    Mission m;
    m.Start();
    EXPECT_TRUE(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("WP_UNHOLY_POTION_SHELF_2")).empty());
    EXPECT_EQ(m.Saved("ShelvesStanding"), 3u);
    EXPECT_EQ(m.Saved("PotionShelves", 1), kNone);
    EXPECT_THAT(m.FireAndCalls(BSE_OBJECT_DESTROYED, m.Id("UNHOLY_DEVICE")),
                ::testing::ElementsAreArray(vtest::LinesLike(
                    {"ObjectCreateObject(939, 0, *, WP_UNHOLY_DEVICE_DESTROYED_REWARD, 0)",
                     "ObjectCreateObject(1156, 0, *, WP_UNHOLY_DEVICE_DESTROYED_REWARD, 0)"})));
}

// ---- The shrine -----------------------------------------------------------------

// The six shrine flags of a save made now (bytes 380 to 385): exactly those
// named are set. Play sets them one or two at a time, so a check here tells
// each flag's byte from its neighbours'.
void ExpectShrineFlags(Mission& m, std::initializer_list<const char*> set)
{
    ExpectOnlySet(m, {"FirstOfferingMade", "ShrineRestored", "OfferingTalkDone", "HasMissionItem52",
                      "HasMissionItem51", "HasBothMissionItems"},
                  set);
}

TEST(MarshbornOp1Shrine, BothItemsBeforeAnyOfferingTalk)
{
    Mission m;
    m.Start();
    MeetShaman(m);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 52, kNone);
    // Item 52 alone: only its own byte of the six shrine flags is set.
    ExpectShrineFlags(m, {"HasMissionItem52"});
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 51, kNone);
    EXPECT_EQ(m.Saved("HasBothMissionItems"), 1u);
    const std::size_t at = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    EXPECT_THAT(m.Since(at), HasLine("DialogueAddNodeToDialogueStream(*, {11040, *, [-1, 287, 287, 2886, 2886, 1886, "
                                     "1884, -1]})"));
    m.AwaitTag(53, at);
    const Calls restore = m.TimerCalls(58);
    EXPECT_THAT(restore, ContainsInOrder({"PlayerRemoveMissionItem(0, 52)", "PlayerRemoveMissionItem(0, 51)",
                                          "MissionObjectiveMarkAsComplete(65, true)",
                                          "MissionObjectiveMarkAsComplete(63, true)",
                                          "ObjectPlayAnimation(*, 0, 1, false)", "UnitChangePlayer(*, 0)",
                                          "CinematicEndSoftCinematicMode()"}));
    // Restored with no first offering and no offering talk held.
    ExpectShrineFlags(m, {"ShrineRestored", "HasMissionItem52", "HasMissionItem51", "HasBothMissionItems"});
}

// The shaman's talk is registered at Setup and again once his tasks are
// given: a talk may arrive twice, yet the offerings are made once.
TEST(MarshbornOp1Shrine, FinalOfferingIsMadeOnce)
{
    Mission m;
    m.Start();
    MeetShaman(m);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 52, kNone);
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    m.RunTimer(57);
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 51, kNone);
    const std::size_t at = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    m.AwaitTag(53, at);
    while (m.TimerArmed(58))
        m.RunTimer(58);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(64, true)"), 1u);
    EXPECT_EQ(m.CountCalls("MissionObjectiveMarkAsComplete(65, true)"), 1u);
    EXPECT_EQ(m.CountCalls("ObjectReplaceObject(*, 981, 0, false)"), 2u); // the opening's, then the restoration's
    EXPECT_EQ(m.Saved("ShrineRestored"), 1u);
}

TEST(MarshbornOp1Shrine, TalksBetweenTheOfferings)
{
    Mission m;
    m.Start();
    // The first talk meets the shaman and gives his tasks.
    std::size_t at = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    EXPECT_THAT(m.Since(at), HasLine("UnitCreate(147, 1, *, WP_CRYPT_ROGUE_SPAWN, false, true)"));
    EXPECT_THAT(m.Since(at), HasLine("UnitCreate(147, 1, *, WP_MAZE_ROGUE, false, true)"));
    const std::string tasks = m.Name(m.Saved("DialogueStreams", 8));
    EXPECT_THAT(m.Since(at), HasLine("DialogueStartDialogueStream(" + tasks + ")"));
    m.AwaitTag(51, at);
    // With one item the offering talk comes once; later talks wait (slot 9).
    m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 51, kNone);
    ExpectShrineFlags(m, {"HasMissionItem51"});
    const std::string offering = m.Name(m.Saved("DialogueStreams", 10));
    const std::string waiting = m.Name(m.Saved("DialogueStreams", 9));
    at = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    EXPECT_THAT(m.Since(at), HasLine("DialogueStartDialogueStream(" + offering + ")"));
    EXPECT_EQ(m.Saved("OfferingTalkDone"), 1u);
    ExpectShrineFlags(m, {"OfferingTalkDone", "HasMissionItem51"});
    // Line 52 arms the first offering half a second on.
    EXPECT_THAT(m.CallsOf(m.AwaitTag(52, at)), ContainsInOrder({"RegisterCountdownGameTimer(57, 0.5, -1)",
                                                                "UnitSetNPCDialogueState(*, 2)"}));
    const Calls first = m.TimerCalls(57);
    EXPECT_THAT(first, ContainsInOrder({"CinematicBeginSoftCinematicMode(true, true, true)", "HideCinematicBars(0)",
                                        "PlayerRemoveMissionItem(0, 51)", "MissionObjectiveMarkAsComplete(64, true)",
                                        "WaitGameTime(2)", "ObjectReplaceObject(*, 894, 0, false)",
                                        "CinematicEndSoftCinematicMode()"}));
    // After the first offering, before the shrine is restored.
    ExpectShrineFlags(m, {"FirstOfferingMade", "OfferingTalkDone", "HasMissionItem51"});
    at = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.Saved("Shaman"));
    const Calls later = m.Since(at);
    EXPECT_THAT(later, HasLine("DialogueStartDialogueStream(" + waiting + ")"));
    EXPECT_THAT(later, NoLine("DialogueStartDialogueStream(" + offering + ")"));
    EXPECT_THAT(later, HasLine("RegisterDialogueWithNPC(*)"));
}

TEST(MarshbornOp1Streams, ArchersFirstLineByDifficulty)
{
    for (std::uint32_t d : {kEasy, kNormal, kHard}) {
        SCOPED_TRACE(vtest::DifficultyName(d));
        Mission m(d);
        m.Start();
        const Calls calls = m.FireAndCalls(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_FORTIFIED_BRIDGE_TRIGGER"), 10);
        const std::string archer = m.SavedName("BridgeArcher1");
        EXPECT_THAT(calls, ContainsInOrder({"PlaceTownGrid(EXPANSION_GRID, 0, true)",
                                            "DialogueCreateMonologueStream(true, *, false, false, false)",
                                            "DialogueAddNodeToDialogueStream(*, {" +
                                                std::string(d == kEasy ? "11000" : "11010") + ", " + archer +
                                                ", 39, -1, -1, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})",
                                            "DialogueAddNodeToDialogueStream(*, {11005, " + archer +
                                                ", 39, -1, 22, -1, [-1, 635, -1, 2882, -1, 417, -1, -1]})",
                                            "DialogueStartDialogueStream(*)", "RegisterDialogueLine(22)"}));
    }
}

// ---- The graveyard ----------------------------------------------------------------

TEST(MarshbornOp1Graveyard, NoSkinkNoSkeletons)
{
    Mission m;
    m.Start();
    // No skink of the player: the host writes none into the speaker.
    const Calls calls = m.FireAndCalls(BSE_UNIT_TYPE_NEAR_WAYPOINT, 226, m.Id("WP_GRAVEYARD_ACTIVATE"));
    EXPECT_THAT(calls, ::testing::ElementsAre(vtest::Line("UnitGetFirstUnitOfType(0, 226, -1)")));
}

TEST(MarshbornOp1Graveyard, SkeletonsRiseInTheOrderOfTheirTimers)
{
    Mission m;
    m.Start();
    m.b.Answer("UnitGetFirstUnitOfType", Value::U(m.Saved("Skinks", 0)));
    const std::size_t at = m.Mark();
    m.Fire(BSE_UNIT_TYPE_NEAR_WAYPOINT, 226, m.Id("WP_GRAVEYARD_ACTIVATE"));
    m.AwaitTag(61, at);
    m.RunTimer(36);
    const Calls spawns = vtest::Matching(m.Since(at), "UnitCreate(1, 0, *)");
    const char* order[] = {"01", "09", "07", "10", "03", "04", "05", "08", "02", "06"};
    ASSERT_EQ(spawns.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_THAT(spawns[i],
                    vtest::Line(std::string("UnitCreate(1, 0, *, WP_SKELE_ARMY_") + order[i] + ", false, true)"));
    // Each rises turned towards its point, playing its rising animation once.
    for (const std::string& skeleton : m.AllMade("UnitCreate(1, 0, *", at))
        EXPECT_THAT(m.Since(at),
                    ContainsInOrder({"UnitCreate(1, 0, " + skeleton + ", *",
                                     "UnitFaceWaypoint(" + skeleton + ", WP_RAND_SKEL_FACE_*, false, false)",
                                     "UnitPlayAnimationOnce(" + skeleton + ", 71, -1)"}));
}

// Each skeleton turns to a point drawn from the mission's generator, which
// Setup seeded from the tick count and which drew the baskets before.
TEST(MarshbornOp1Graveyard, SkeletonFacingsFollowTheSeed)
{
    L_Random random;
    random.Seed(kTick);
    std::vector<std::uint32_t> contents(8, kNone);
    for (std::uint32_t i = 0; i < 8;) {
        const int k = random.Range(0, 7);
        if (contents[k] == kNone)
            contents[k] = i++;
    }
    Mission m;
    m.Start();
    m.b.Answer("UnitGetFirstUnitOfType", Value::U(m.Saved("Skinks", 0)));
    const std::size_t at = m.Mark();
    m.Fire(BSE_UNIT_TYPE_NEAR_WAYPOINT, 226, m.Id("WP_GRAVEYARD_ACTIVATE"));
    m.AwaitTag(61, at);
    m.RunTimer(36);
    const Calls faces = vtest::Matching(m.Since(at), "UnitFaceWaypoint(*, WP_RAND_SKEL_FACE_*, false, false)");
    ASSERT_EQ(faces.size(), 10u);
    std::vector<int> drawn;
    for (const std::string& face : faces) {
        drawn.push_back(random.Range(0, 9));
        EXPECT_THAT(face, vtest::Line("UnitFaceWaypoint(*, WP_RAND_SKEL_FACE_" + std::to_string(drawn.back() + 1) +
                                      ", false, false)"));
    }
    // The seed turns skeletons to both the first and the tenth point: a
    // range narrowed at either end shows.
    EXPECT_THAT(drawn, ::testing::Contains(0));
    EXPECT_THAT(drawn, ::testing::Contains(9));
}

// ---- The gate and the end ----------------------------------------------------------

TEST(MarshbornOp1Gate, NoWarPartyLeavesTheArmyUndriven)
{
    Mission m;
    m.Start();
    m.b.AnswerOut("CreateAssaultWarParty", {}, 1, Value::U(kNone));
    BreakGate(m);
    EXPECT_THAT(m.Since(0), NoLine("EnableAIPlayer(6, true)"));
    EXPECT_THAT(m.Since(0), HasLine("RegisterAllUnitsDead(6)"));
}

TEST(MarshbornOp1Gate, SecondWaveSendsTheSameTen)
{
    Mission m(kHard);
    m.Start();
    BreakGate(m);
    const Calls second = m.TimerCalls(65);
    EXPECT_EQ(CountMatching(second, "AddUnitToWarParty(6, *)"), 10u);
    EXPECT_THAT(second, HasLine("AddUnitToWarParty(6, *, " + m.SavedName("GateConstructHard") + ", 0)"));
    EXPECT_THAT(second, HasLine("DeployWarPartyToPlayerID(6, *, 0)"));
}

// The ending deletes the player's units while his death triggers are still
// armed: their reports come after the battle is won and change nothing.
TEST(MarshbornOp1Gate, VictoryEndsTheBattleOnce)
{
    Mission m;
    m.Start();
    BreakGate(m);
    const Calls won = m.FireAndCalls(BSE_ALL_UNITS_DEAD, 6);
    EXPECT_THAT(won, ContainsInOrder({"MissionObjectiveMarkAsComplete(59, true)", "CinematicFadeOutBeforeCinematic(1)",
                                      "DeleteAllUnitsForPlayer(0)", "DeleteAllUnitsForPlayer(8)",
                                      "CinematicFadeInAfterCinematicWithoutWait(0, true)",
                                      "EndGame(true, 29)"}));
    // Reports after the end (the game sends none: called directly), the
    // loss roads still armed among them, do nothing.
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD, 0).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE, 0).empty());
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD, 6).empty());
    EXPECT_EQ(m.CountCalls("EndGame(*)"), 1u);
    m.ExpectNoAnomalies();
}

// The mission arms its approaches for player 0 only: the same reports for
// other players (called directly, as the game never sends them) do nothing.
TEST(MarshbornOp1Dispatch, ApproachesOfOtherPlayersDoNothing)
{
    Mission m;
    m.Start();
    MeetShaman(m); // the crypt's and the maze's rogues arm theirs too
    const std::vector<vhost::Registration> near = vtest::PendingOf(m.b, BSE_PLAYER_NEAR_WAYPOINT);
    ASSERT_GT(near.size(), 8u);
    for (const vhost::Registration& r : near)
        for (std::uint32_t player : {1u, 2u, 6u})
            EXPECT_TRUE(m.CallEventOutsideHost(BSE_PLAYER_NEAR_WAYPOINT, player, r.a[1], r.a[2]).empty())
                << m.Name(r.a[1]) << " for player " << player;
    EXPECT_TRUE(m.CallEventOutsideHost(BSE_PLAYER_NEAR_OBJECT, 1, m.Id("GATE_DEFENDING_THE_GATES")).empty());
    // Only players 6 (the victory) and 0 (the defeat) count when they have
    // no units left.
    for (std::uint32_t player : {1u, 2u, 8u})
        EXPECT_TRUE(m.CallEventOutsideHost(BSE_ALL_UNITS_DEAD, player).empty()) << "player " << player;
    EXPECT_FALSE(m.b.Ended());
}

// A destroyed object that is no basket, shelf or device (the game reports
// only the watched ones: called directly) finds no basket and does nothing.
TEST(MarshbornOp1Feud, ADestroyedObjectThatIsNoBasketDoesNothing)
{
    Mission m;
    m.Start();
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    for (std::uint32_t object : {0u, 7u, 0x7777u, m.Id("DRAWBRIDGE"), m.Saved("FeudBasketContents", 0)})
        EXPECT_TRUE(m.CallEventOutsideHost(BSE_OBJECT_DESTROYED, object).empty()) << object;
    EXPECT_EQ(m.Saved("FeudAmbushSprung"), 0u);
}

} // namespace
