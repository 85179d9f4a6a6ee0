// Vanguard_Op_7's hints, objectives and lines at the moments that show
// them: a wrong number there is a wrong text on the player's screen.
#include "Story.h"

#include <functional>

#include "BattleScriptInterface.h"

using namespace v7;

namespace {

// The texts among some calls, in their order.
Calls TextsOf(const Calls& calls)
{
    Calls texts;
    for (const std::string& line : calls)
        for (const char* kind : {"AddHint(*", "AddGameMessage(*", "DialoguePlayLine(*", "MissionObjective*",
                                 "PlayerSetNameByTextEntry(*"})
            if (vtest::LineMatches(line, kind))
                texts.push_back(line);
    return texts;
}

struct TextCase {
    const char* name;
    // Plays the battle from the start of play up to the moment; gives that
    // moment's calls.
    std::function<Calls(Mission&)> reach;
    std::vector<std::string> texts; // exactly these, in this order
    // A moment on a timer armed at the start of play: the timer and the
    // seconds after the start at which it reports (0: not such a moment).
    std::uint32_t timer = 0;
    double seconds = 0;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class VanguardOp7Texts : public ::testing::TestWithParam<TextCase> {};

TEST_P(VanguardOp7Texts, TheMomentShowsItsText)
{
    const TextCase& c = GetParam();
    Mission m;
    m.Start();
    if (c.seconds > 0) {
        EXPECT_NEAR(m.TimerDelay(c.timer), c.seconds, 1e-3) << "the moment comes " << c.seconds << " s into play";
    }
    const Calls calls = c.reach(m);
    EXPECT_THAT(TextsOf(calls), ::testing::ElementsAreArray(c.texts)) << ::testing::PrintToString(calls);
    m.ExpectNoAnomalies();
}

// The three relics on their pedestals, in a game saved before objective 75
// was shown (play shows it at the first placement; the block may not).
void PlacedWithObjective75Unshown(Mission& m)
{
    m.PlaceAllRelics();
    m.LoadWith({{"Objective75Shown", 0}});
}

INSTANTIATE_TEST_SUITE_P(
    , VanguardOp7Texts,
    ::testing::Values(
        TextCase{"FirstHint135OneSecondIn", [](Mission& m) { return m.TimerCalls(7); }, {"AddHint(135)"}, 7, 1.0},
        TextCase{"FirstObjectivesThreeSecondsIn", [](Mission& m) { return m.TimerCalls(6); },
                 {"MissionObjectiveEnable(72, -1, -1, true, false)", "MissionObjectiveEnable(73, -1, -1, false, false)"},
                 6,
                 3.0},
        TextCase{"SecondHint105SixSecondsIn", [](Mission& m) { return m.TimerCalls(29); }, {"AddHint(105)"}, 29, 6.0},
        TextCase{"FirstPlacementShowsObjective75",
                 [](Mission& m) {
                     const std::uint32_t hero = m.Hero();
                     m.OnTeam(hero, 0);
                     m.PickUp(hero, m.Relics().at(0));
                     return m.ActOnPedestal(hero, 1);
                 },
                 {"MissionObjectiveEnable(75, -1, -1, true, false)"}},
        TextCase{"FirstTheftFromAPedestalPlaysLine1610AndShowsObjective75",
                 [](Mission& m) {
                     PlacedWithObjective75Unshown(m);
                     const std::uint32_t thief = m.LizardHero(0);
                     m.OnTeam(thief, 2);
                     const Calls calls = m.ActOnPedestal(thief, 1);
                     // The theme dips for the line and its end is timed.
                     EXPECT_THAT(calls, vtest::ContainsInOrder(
                                            {"MusicSetThemeVolume(2, 0.6)", "DialoguePlayLine(11, 1610, true, *",
                                             "RegisterCountdownGameTimer(33, 9, -1)", "MusicSetThemeVolume(2, 0.8)"}));
                     return calls;
                 },
                 {"DialoguePlayLine(11, 1610, true, 0, -1, -1, -1, true, -1, true)",
                  "MissionObjectiveEnable(75, -1, -1, true, false)"}},
        TextCase{"SealsCompleteBeforeAnyTheftShowObjective75WithPlayer0",
                 [](Mission& m) {
                     PlacedWithObjective75Unshown(m);
                     m.b.Answer("ObjectGetHealthPercent", Value::F(0.999f));
                     m.RunTimer(4);
                     return m.TimerCalls(8);
                 },
                 {"MissionObjectiveEnable(75, 0, -1, true, false)", "MissionObjectiveEnable(74, -1, -1, true, false)",
                  "MissionObjectiveMarkAsComplete(73, true)", "MissionObjectiveMarkAsComplete(75, true)",
                  "MissionObjectiveMarkAsComplete(74, true)", "MissionObjectiveEnable(76, -1, -1, true, false)"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
