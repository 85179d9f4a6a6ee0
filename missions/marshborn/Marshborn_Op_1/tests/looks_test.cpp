// Marshborn_Op_1 in play: who is shown or hidden, who changes sides and who
// holds a looping pose, each at the moment it happens.
#include "Story.h"

#include <functional>

#include "BattleScriptInterface.h"

using namespace m1;

namespace {

// The calls of these kinds among some calls, in their order.
Calls LooksOf(const Calls& calls)
{
    Calls looks;
    for (const std::string& line : calls)
        for (const char* kind : {"SetRoadblockPassability(*", "UnitHide(*", "UnitHideAll(*", "UnitPlayAnimation*(*",
                                 "*ChangePlayer(*"})
            if (vtest::LineMatches(line, kind))
                looks.push_back(line);
    return looks;
}

struct LookCase {
    const char* name;
    // Plays the battle from the start of play to the moment; gives that
    // moment's calls.
    std::function<Calls(Mission&)> reach;
    // The lines expected, exactly and in order ("{Field}" or "{Field[i]}"
    // stands for the journal name of the unit in that field of the block).
    std::vector<std::string> looks;
};

void PrintTo(const LookCase& c, std::ostream* os)
{
    *os << c.name;
}

// `line` with every "{Field}" / "{Field[i]}" replaced by the unit's name.
std::string Resolve(Mission& m, std::string line)
{
    for (std::size_t at; (at = line.find('{')) != std::string::npos;) {
        const std::size_t end = line.find('}', at);
        std::string field = line.substr(at + 1, end - at - 1);
        std::uint32_t i = 0;
        if (const std::size_t bracket = field.find('['); bracket != std::string::npos) {
            i = static_cast<std::uint32_t>(std::stoul(field.substr(bracket + 1)));
            field.resize(bracket);
        }
        line.replace(at, end - at + 1, m.SavedName(field, i));
    }
    return line;
}

class MarshbornOp1Looks : public ::testing::TestWithParam<LookCase> {};

TEST_P(MarshbornOp1Looks, TheMomentShowsItsUnits)
{
    const LookCase& c = GetParam();
    Mission m;
    m.Start();
    const Calls calls = c.reach(m);
    std::vector<std::string> expected;
    for (const std::string& line : c.looks)
        expected.push_back(Resolve(m, line));
    EXPECT_THAT(LooksOf(calls), ::testing::ElementsAreArray(expected)) << ::testing::PrintToString(calls);
    m.ExpectNoAnomalies();
}

INSTANTIATE_TEST_SUITE_P(
    , MarshbornOp1Looks,
    ::testing::Values(
        LookCase{"MummyShownAsItRises",
                 [](Mission& m) {
                     ReadTombInscriptionTwice(m);
                     // Timer 41 runs at once after 40, which arms it at 0 s.
                     const std::size_t wakes = m.RunTimer(40);
                     return m.CallsAfterReport(vtest::TimerReportLine(41), wakes);
                 },
                 {"UnitHide({Mummy}, false, false)", "UnitPlayAnimationOnce({Mummy}, 84, -1)"}},
        LookCase{"TombUndeadRiseInTheirTimersOrder",
                 [](Mission& m) {
                     ReadTombInscriptionTwice(m);
                     m.RunTimer(40); // and timer 41, the mummy's, at once
                     const std::size_t at = m.Mark();
                     m.RunTimer(46); // timers 42 to 45 report on the way
                     return m.Since(at);
                 },
                 {"UnitPlayAnimationOnce({TombZombies[0]}, 84, -1)", "UnitPlayAnimationOnce({TombZombies[3]}, 84, -1)",
                  "UnitPlayAnimationOnce({TombZombies[2]}, 84, -1)", "UnitPlayAnimationOnce({TombZombies[1]}, 84, -1)",
                  "UnitPlayAnimationOnce({TombZombies[4]}, 84, -1)"}},
        LookCase{"MazeRogueKneelsLoopingWhenTheShamanIsMet",
                 [](Mission& m) { return m.Near("WP_DARROC_SHRINE_SHAMAN_1", 10); },
                 {"UnitPlayAnimationLooped({MazeRogue}, 62, -1)"}},
        LookCase{"CryptRogueTurnsToPlayer2AsItFlees",
                 [](Mission& m) {
                     MeetShaman(m);
                     return m.Near("WP_CRYPT_ROGUE_SPAWN", 12);
                 },
                 {"UnitChangePlayer({CryptRogue}, 2)"}},
        LookCase{"FreedCaptivesJoinThePlayer",
                 [](Mission& m) {
                     m.PlayerNear("WP_SKINK_TROUBLE_TRIGGER", 10);
                     m.KillField("SkinkRogues", 0);
                     m.KillField("SkinkRogues", 1);
                     return m.KillCalls(m.Saved("SkinkRogues", 2));
                 },
                 {"UnitChangePlayer({SkinkChief}, 0)", "UnitChangePlayer({Skinks[0]}, 0)",
                  "UnitChangePlayer({Skinks[1]}, 0)", "UnitChangePlayer({Skinks[2]}, 0)",
                  "UnitChangePlayer({Skinks[3]}, 0)", "UnitChangePlayer({Skinks[4]}, 0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
