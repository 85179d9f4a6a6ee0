// Marshborn_Op_1's hints and lore entries, each at the moment that gives it:
// a wrong number there is a wrong text on the player's screen.
#include "Story.h"

#include <functional>

#include "BattleScriptInterface.h"

using namespace m1;
using vtest::HasLine;

namespace {

// The texts among some calls (hints, lore entries, the lines of dialogue
// nodes), in their order.
Calls TextsOf(const Calls& calls)
{
    Calls texts;
    for (const std::string& line : calls)
        if (vtest::LineMatches(line, "AddHint(*") || vtest::LineMatches(line, "AddLoreEntry(*") ||
            vtest::LineMatches(line, "SelectLoreEntry(*") ||
            vtest::LineMatches(line, "DialogueAddNodeToDialogueStream(*"))
            texts.push_back(line);
    return texts;
}

struct TextCase {
    const char* name;
    // Plays the battle up to the moment; gives that moment's calls.
    std::function<Calls(Mission&)> reach;
    std::vector<std::string> texts; // exactly these, in this order ('*' for any text)
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarshbornOp1Texts : public ::testing::TestWithParam<TextCase> {};

TEST_P(MarshbornOp1Texts, TheMomentGivesItsText)
{
    const TextCase& c = GetParam();
    Mission m;
    m.Start();
    const Calls calls = c.reach(m);
    EXPECT_THAT(TextsOf(calls), ::testing::ElementsAreArray(vtest::LinesLike(c.texts))) << ::testing::PrintToString(calls);
    m.ExpectNoAnomalies();
}

// A game saved with the zerth lesson still to learn.
void ZerthLessonPending(Mission& m)
{
    Bytes block = m.SaveBlock();
    m1test::Put(block, "ZerthHintDone", 0);
    ASSERT_TRUE(m.LoadBlock(block));
}

// A timer's calls, once it is shown to report `seconds` from now: the
// moment a text claims is the moment its timer reports.
Calls TimerCallsIn(Mission& m, std::uint32_t timer, double seconds)
{
    EXPECT_NEAR(m.TimerDelay(timer), seconds, 1e-3) << "timer " << timer;
    return m.TimerCalls(timer);
}

// The feud's backup speaks its tagged line (both brothers dead, so it
// comes alone); the calls of the lore timer that line arms.
Calls FeudBackupLore(Mission& m)
{
    m.PlayerNear("WP_LIZARDMAN_FUED_TRIGGER", 10);
    m.AwaitTag(17, 0);
    m.KillField("FeudBrother1");
    m.KillField("FeudBrother2");
    const std::size_t at = m.Mark();
    m.RunTimer(18);
    EXPECT_THAT(m.CallsOf(m.AwaitTag(19, at)), HasLine("RegisterCountdownGameTimer(21, 2, -1)"));
    return TimerCallsIn(m, 21, 2);
}

// The captives freed: their rogues killed while the skinks live.
void FreeTheCaptives(Mission& m)
{
    m.PlayerNear("WP_SKINK_TROUBLE_TRIGGER", 10);
    for (std::uint32_t i = 0; i < 3; ++i)
        m.KillField("SkinkRogues", i);
}

INSTANTIATE_TEST_SUITE_P(
    , MarshbornOp1Texts,
    ::testing::Values(
        // The lessons of the first minutes.
        TextCase{"Hint108At10s", [](Mission& m) { return TimerCallsIn(m, 7, 10); }, {"AddHint(108)"}},
        TextCase{"SelectHint14At30s", [](Mission& m) { return TimerCallsIn(m, 3, 30); }, {"AddHint(14)"}},
        TextCase{"MoveHint15TenSecondsLater",
                 [](Mission& m) {
                     m.RunTimer(3);
                     return TimerCallsIn(m, 5, 10);
                 },
                 {"AddHint(15)"}},
        TextCase{"CombatHint16At60s", [](Mission& m) { return TimerCallsIn(m, 6, 60); }, {"AddHint(16)"}},
        TextCase{"PickupHint18AfterAPickup",
                 [](Mission& m) {
                     m.Fire(BSE_PLAYER_GAINED_PICKUP_ITEM, 0, 38, kNone);
                     return TimerCallsIn(m, 4, 4);
                 },
                 {"AddHint(18)"}},
        TextCase{"TrainHint114AfterTheThirdBuilding",
                 [](Mission& m) {
                     m.Fire(BSE_NUM_BUILDINGS_BUILT, 3);
                     return TimerCallsIn(m, 24, 5);
                 },
                 {"AddHint(114)"}},
        TextCase{"SecondaryLowHint124FiveSecondsLater",
                 [](Mission& m) {
                     EXPECT_THAT(TextsOf(m.FireAndCalls(BSE_SECONDARY_RESOURCE_BELOW_AMOUNT)), ::testing::IsEmpty());
                     return TimerCallsIn(m, 25, 5);
                 },
                 {"AddHint(124)"}},
        TextCase{"SecondaryCollectedHint123",
                 [](Mission& m) { return m.FireAndCalls(BSE_SECONDARY_RESOURCE_COLLECTED); }, {"AddHint(123)"}},
        TextCase{"ZerthsLowHint109",
                 [](Mission& m) {
                     ZerthLessonPending(m);
                     return m.FireAndCalls(BSE_ZERTHS_BELOW_AMOUNT);
                 },
                 {"AddHint(109)"}},
        TextCase{"ZerthStormHint109",
                 [](Mission& m) {
                     ZerthLessonPending(m);
                     return m.FireAndCalls(BSE_ZERTH_STORM_STARTED);
                 },
                 {"AddHint(109)"}},
        TextCase{"ChampionSpellHint113",
                 [](Mission& m) {
                     return m.FireAndCalls(BSE_UNIT_SPELL_USAGE_POINTS_ABOVE_PERCENTAGE, m.Saved("ChampionID"));
                 },
                 {"AddHint(113)"}},
        TextCase{"UnderworldHint111AfterTheDrawbridge",
                 [](Mission& m) {
                     m.PlayerNear("WP_DRAWBRIDGE_TRIGGER", 15);
                     return TimerCallsIn(m, 11, 20);
                 },
                 {"AddHint(111)"}},
        // The side areas' lore, two seconds after their moment.
        TextCase{"FeudLore49ThenHint64", FeudBackupLore, {"AddLoreEntry(49, true)", "AddHint(64)"}},
        TextCase{"BridgeHint61ThenLore50",
                 [](Mission& m) {
                     m.PlayerNear("WP_FORTIFIED_BRIDGE_TRIGGER", 10);
                     m.AwaitTag(22, 0);
                     return TimerCallsIn(m, 23, 2);
                 },
                 {"AddHint(61)", "AddLoreEntry(50, true)"}},
        TextCase{"CaptivesLore52ThenHint63",
                 [](Mission& m) {
                     FreeTheCaptives(m);
                     const Calls calls = TimerCallsIn(m, 26, 2);
                     EXPECT_THAT(calls, HasLine("RegisterCountdownGameTimer(27, 2, -1)"));
                     return calls;
                 },
                 {"AddLoreEntry(52, true)", "AddHint(63)"}},
        TextCase{"CaptivesHint115TwoSecondsLater",
                 [](Mission& m) {
                     FreeTheCaptives(m);
                     m.RunTimer(26);
                     return TimerCallsIn(m, 27, 2);
                 },
                 {"AddHint(115)"}},
        TextCase{"ShamansLore51ThenHint69",
                 [](Mission& m) {
                     MeetShaman(m);
                     return TimerCallsIn(m, 54, 2);
                 },
                 {"AddLoreEntry(51, true)", "AddHint(69)"}},
        // A skink of the player's at the graveyard speaks its one line.
        TextCase{"GraveyardSkinkSpeaksLine11010",
                 [](Mission& m) {
                     m.b.Answer("UnitGetFirstUnitOfType", Value::U(m.Saved("Skinks", 0)));
                     return m.FireAndCalls(BSE_UNIT_TYPE_NEAR_WAYPOINT, 226, m.Id("WP_GRAVEYARD_ACTIVATE"));
                 },
                 {"DialogueAddNodeToDialogueStream(*, {11010, *, 38, -1, 61, -1, [-1, -1, -1, -1, -1, -1, -1, -1]})"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
