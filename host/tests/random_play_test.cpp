// Random play and load robustness find what they are there to find: each
// fault of the fixture mission (fixture/RandomPlayFixture.cpp) is found, the
// seed a failure names replays it, and the sound mission passes while being
// won, lost, saved and loaded.
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vhost/RandomPlay.h"

namespace {

using vhost::RandomPlayRun;
using vhost::RunVerdict;

std::string Fixture(const std::string& fault)
{
    // Fixture names are "Fixture_" plus the fault: for example, Fixture("Sound") resolves
    // Fixture_Sound through vtest::FixturePath.
    return vtest::FixturePath(("Fixture_" + fault).c_str());
}

// The rest of the line of `text` that begins with `prefix` ("" when none).
std::string LineAfter(const std::string& text, const std::string& prefix)
{
    // Only the first occurrence of prefix counts, wherever it stands on its line. When no newline
    // follows, find returns npos, the unsigned subtraction wraps, and substr takes the rest of the
    // text.
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + prefix.size();
    return text.substr(from, text.find('\n', from) - from);
}

RandomPlayRun FixtureRun(const std::string& fault, const std::string& savePath, unsigned reports = 3000)
{
    // Seed 1 at normal difficulty with a default budget of 3000 reports, so a test using this
    // plays the same battles every time. run.limits keeps RandomPlayRun's defaults.
    RandomPlayRun run;
    run.plugin = Fixture(fault);
    run.difficulty = vhost::kDifficultyNormal;
    run.seed = 1;
    run.reports = reports;
    run.savePath = savePath;
    return run;
}

TEST(RandomPlay, TheSoundMissionIsWonLostSavedAndLoadedWithoutAFailure)
{
    vtest::TempFiles files("rp");
    // Within the budget the sound fixture must reach every outcome at least once (a win, a loss, a
    // save and a load) with no failure. The report count is only bounded below, because it may
    // pass 3000.
    const RunVerdict v = vhost::RunRandomPlay(FixtureRun("Sound", files.Path("sav")));
    EXPECT_TRUE(v.ok) << v.failure.failure;
    EXPECT_GE(v.reports, 3000u);
    EXPECT_GT(v.won, 0u);
    EXPECT_GT(v.lost, 0u);
    EXPECT_GT(v.saves, 0u);
    EXPECT_GT(v.loads, 0u);
}

TEST(RandomPlay, NoSavesWhileTheMissionKeepsSavingOff)
{
    vtest::TempFiles files("rp");
    // SavingOff never lets saving on, so random play must make no save and, having none, no load
    // either.
    const RunVerdict v = vhost::RunRandomPlay(FixtureRun("SavingOff", files.Path("sav")));
    EXPECT_TRUE(v.ok) << v.failure.failure;
    EXPECT_GE(v.reports, 3000u);
    EXPECT_EQ(v.saves, 0u);
    EXPECT_EQ(v.loads, 0u);
}

struct FaultCase {
    const char* fault;
    const char* failure; // what the verdict must say
};
// Lets gtest name a case by its fault alone in its printout.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.fault;
}

class RandomPlayFinds : public ::testing::TestWithParam<FaultCase> {};

TEST_P(RandomPlayFinds, TheFaultAndItsSeedReplaysIt)
{
    // The run must fail with the expected text in its message and a non-empty journal tail. Then
    // PlayRandomBattle, given only the failed seed with the run's plug-in, difficulty, limits and
    // save path, must give the same failure text and the same steps.
    const FaultCase& c = GetParam();
    vtest::TempFiles files("rp");
    const RandomPlayRun run = FixtureRun(c.fault, files.Path("sav"));
    const RunVerdict v = vhost::RunRandomPlay(run);
    ASSERT_FALSE(v.ok) << "nothing found in " << v.battles << " battles";
    EXPECT_NE(v.failure.failure.find(c.failure), std::string::npos) << v.failure.failure;
    EXPECT_FALSE(v.failure.journalTail.empty());

    // The seed alone plays the same battle to the same failure.
    const vhost::BattleVerdict again =
        vhost::PlayRandomBattle(run.plugin, run.difficulty, v.failedSeed, run.limits, run.savePath);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.failure, v.failure.failure);
    EXPECT_EQ(again.steps, v.failure.steps);
}

// The lambda names each instantiated test after its fault, such as
// Faults/RandomPlayFinds.TheFaultAndItsSeedReplaysIt/EndsTwice.
INSTANTIATE_TEST_SUITE_P(Faults, RandomPlayFinds,
                         ::testing::Values(FaultCase{"EndsTwice", "anomaly: EndGame called again"},
                                           FaultCase{"ReportAfterEnd", "anomaly: report after the end: Event(BSE_SOFT_CINEMATIC_DONE"},
                                           FaultCase{"TimerRunaway", "ran past its time bound"},
                                           FaultCase{"RefusesOwnSave", "the mission's own save was refused"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.fault); });

TEST(RandomPlay, AStepBoundStopsARunawayWithinTheBound)
{
    // The step bound is cut to 100. Seeds 1 to 49 are tried in turn, and a battle whose verdict
    // stays ok after Run(50) moves on to the next seed.
    vhost::RandomPlayLimits limits;
    limits.stepBound = 100;
    vtest::TempFiles files("rp");
    // The first battle that lets the reminder report before it is won.
    for (std::uint64_t seed = 1; seed < 50; ++seed) {
        vhost::Battle b;
        ASSERT_TRUE(b.Attach(Fixture("TimerRunaway")));
        vhost::RandomPlayer player(b, seed, limits, files.Path("sav"));
        ASSERT_TRUE(player.Setup());
        player.Run(50);
        if (player.Verdict().ok)
            continue;
        EXPECT_NE(player.Verdict().failure.find("time bound"), std::string::npos) << player.Verdict().failure;
        // Stopped at the first journal entry past the bound: the step asked
        // for 60 s at most, and one reminder plays 5 s.
        EXPECT_LE(b.GameTime(), 60 + 100 + 5);
        return;
    }
    // Reaching this line means no seed under 50 failed, so the runaway was never exercised.
    ADD_FAILURE() << "the runaway was never reached";
}

// ---- Load robustness ---------------------------------------------------------

// A walkthrough of the fixture: two selections and a wait, saved after each.
std::string Walkthrough(vtest::TempFiles& files)
{
    const std::string path = files.Path("walk.txt");
    std::ofstream(path) << "# the fixture's first steps\nBSE_UNIT_SELECTED 100\n\nBSE_UNIT_SELECTED 101\nwait 12\n";
    return path;
}

TEST(LoadRobustness, SavesAfterEveryLineWhileSavingIsOn)
{
    vtest::TempFiles files("lr");
    const std::string walk = Walkthrough(files);
    // Sound is saved after each of the three command lines, and each save records the script line
    // just played. The comment line and the blank line give no save.
    const vhost::WalkthroughSaves on = vhost::SaveAlongWalkthrough(Fixture("Sound"), walk, files.Path("tmp"));
    ASSERT_TRUE(on.error.empty()) << on.error;
    EXPECT_TRUE(on.everSaved);
    ASSERT_EQ(on.saves.size(), 3u);
    EXPECT_EQ(on.saves[0].line, 2u);
    EXPECT_EQ(on.saves[1].line, 4u);
    EXPECT_EQ(on.saves[2].line, 5u);
    // version, selections, EndGame count, over flag
    EXPECT_EQ(on.saves[1].Block(), (vtest::Bytes{1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0}));

    // The same walkthrough on SavingOff plays without error but must leave everSaved false and no
    // saves.
    const vhost::WalkthroughSaves off = vhost::SaveAlongWalkthrough(Fixture("SavingOff"), walk, files.Path("tmp"));
    ASSERT_TRUE(off.error.empty()) << off.error;
    EXPECT_FALSE(off.everSaved);
    EXPECT_TRUE(off.saves.empty());
}

TEST(LoadRobustness, EveryCutIsRefusedByTheSoundMission)
{
    vtest::TempFiles files("lr");
    const vhost::WalkthroughSaves saves =
        vhost::SaveAlongWalkthrough(Fixture("Sound"), Walkthrough(files), files.Path("tmp"));
    // The three saves hold only two distinct 13-byte blocks, since the wait saves the same bytes.
    // CheckTruncations loads each block whole, and then its cuts.
    const vhost::LoadVerdict v = vhost::CheckTruncations(Fixture("Sound"), saves, files.Path("cut"));
    EXPECT_TRUE(v.ok) << ::testing::PrintToString(v.failures);
    // Two distinct blocks of 13 bytes (the wait changes nothing saved): each
    // resumed whole, and its 13 cuts refused.
    EXPECT_EQ(v.accepted, 2u);
    EXPECT_EQ(v.refused, 2u * 13u);
}

TEST(LoadRobustness, ACutThatIsAcceptedIsFound)
{
    vtest::TempFiles files("lr");
    const vhost::WalkthroughSaves saves =
        vhost::SaveAlongWalkthrough(Fixture("AcceptsCut"), Walkthrough(files), files.Path("tmp"));
    const vhost::LoadVerdict v = vhost::CheckTruncations(Fixture("AcceptsCut"), saves, files.Path("cut"));
    EXPECT_FALSE(v.ok);
    ASSERT_FALSE(v.failures.empty());
    // AcceptsCut resumes a block cut to 4 bytes, and that must be the first failure listed.
    EXPECT_NE(v.failures[0].find("cut to 4 of 13 bytes was accepted"), std::string::npos) << v.failures[0];
}

TEST(LoadRobustness, MutationsAreRefusedOrPlayOnSoundly)
{
    vtest::TempFiles files("lr");
    const vhost::WalkthroughSaves saves =
        vhost::SaveAlongWalkthrough(Fixture("Sound"), Walkthrough(files), files.Path("tmp"));
    const vhost::LoadVerdict v =
        vhost::CheckMutations(Fixture("Sound"), saves, 1, 200, 60, vhost::RandomPlayLimits{}, files.Path("mut"));
    EXPECT_TRUE(v.ok) << ::testing::PrintToString(v.failures);
    EXPECT_EQ(v.tried, 200u);
    // Damage to the version or the count is refused; to the selections, accepted.
    EXPECT_GT(v.refused, 0u);
    EXPECT_GT(v.accepted, 0u);
}

TEST(LoadRobustness, AnAcceptedMutationThatLeadsToAnAnomalyIsFoundWithItsSeed)
{
    vtest::TempFiles files("lr");
    const vhost::WalkthroughSaves saves =
        vhost::SaveAlongWalkthrough(Fixture("TrustsCount"), Walkthrough(files), files.Path("tmp"));
    const vhost::LoadVerdict v =
        vhost::CheckMutations(Fixture("TrustsCount"), saves, 1, 200, 60, vhost::RandomPlayLimits{}, files.Path("mut"));
    ASSERT_FALSE(v.ok);
    // The failure text carries its mutation seed on a line of its own after "mutation seed ".
    // CheckMutations started from that seed with a count of 1 must report the identical first
    // failure.
    const std::string first = v.failures[0];
    EXPECT_NE(first.find("accepted, then anomaly: EndGame called again"), std::string::npos) << first;

    // The seed it names replays it alone.
    const std::string seed = LineAfter(first, "mutation seed ");
    ASSERT_FALSE(seed.empty()) << first;
    const vhost::LoadVerdict again = vhost::CheckMutations(Fixture("TrustsCount"), saves, std::stoull(seed), 1, 60,
                                                           vhost::RandomPlayLimits{}, files.Path("mut"));
    ASSERT_FALSE(again.ok);
    EXPECT_EQ(again.failures[0], first);
}

TEST(LoadRobustness, AnAcceptedBlockWhoseOwnSaveIsRefusedIsFound)
{
    // The fixture wins at exactly six selections and refuses more than six:
    // a block counting six while the battle runs is accepted, the next
    // selection counts seven, and the save made then is refused.
    vtest::TempFiles files("lr");
    const std::string walk = files.Path("five.txt");
    std::ofstream(walk) << "BSE_UNIT_SELECTED 101\nBSE_UNIT_SELECTED 101\nBSE_UNIT_SELECTED 101\nBSE_UNIT_SELECTED 101\n"
                           "BSE_UNIT_SELECTED 101\n";
    // The five selections give blocks counting one to five. Only a mutation that sets the count to
    // six while the battle runs reaches the refused save, and the 700 tries are there to hit it.
    const vhost::WalkthroughSaves saves = vhost::SaveAlongWalkthrough(Fixture("PassesItsCap"), walk, files.Path("tmp"));
    const vhost::LoadVerdict v = vhost::CheckMutations(Fixture("PassesItsCap"), saves, 1, 700, 20,
                                                       vhost::RandomPlayLimits{}, files.Path("mut"));
    ASSERT_FALSE(v.ok);
    EXPECT_NE(v.failures[0].find("the mission's own save was refused"), std::string::npos) << v.failures[0];
}

TEST(LoadRobustness, MutationsDamageTheBlockAsTheyDescribe)
{
    // block is 20 bytes starting with version word 7, and the one other saved block is 22 bytes,
    // so splices can change the length. Each of 400 seeds must alter the block, and the same seed
    // must repeat both the description and the bytes. The description decides which checks apply;
    // a stacked description, one containing "; then ", is only counted.
    const vtest::Bytes block = {7, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x12};
    const std::vector<vtest::Bytes> others = {{7, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}};
    std::set<std::string> kinds;
    for (std::uint64_t seed = 0; seed < 400; ++seed) {
        vtest::Bytes out;
        const std::string what = vhost::MutateBlock(seed, block, out, others);
        EXPECT_NE(out, block) << what;
        vtest::Bytes again;
        EXPECT_EQ(vhost::MutateBlock(seed, block, again, others), what);
        EXPECT_EQ(again, out);
        if (what.find("; then ") != std::string::npos) {
            kinds.insert("stacked");
            continue;
        }
        std::smatch m;
        if (what.rfind("bit flips", 0) == 0) {
            kinds.insert("flips");
            // Bit flips keep the block's length.
            EXPECT_EQ(out.size(), block.size()) << what;
        } else if (std::regex_match(what, m, std::regex("the word at byte (\\d+) set to 0x[0-9A-F]{8}"))) {
            kinds.insert("huge");
        } else if (std::regex_match(what, m, std::regex("the word at byte (\\d+) set from (\\d+) to (\\d+)"))) {
            kinds.insert("plausible");
            const std::size_t at = std::stoul(m[1]);
            const std::uint32_t from = static_cast<std::uint32_t>(std::stoul(m[2]));
            const std::uint32_t to = static_cast<std::uint32_t>(std::stoul(m[3]));
            // A plausible word is small (20 or less) or within two of the old value. From 1000,
            // only 998, 999, 1001 or 1002 pass, besides any value of 20 or less.
            EXPECT_TRUE(to <= 20 || to + 2 == from || to + 1 == from || to == from + 1 || to == from + 2) << what;
            // Rebuilds the little-endian word at `at` from out, high byte first. It is compared
            // only when all four bytes lie inside the block.
            std::uint32_t word = 0;
            for (int k = 3; k >= 0; --k)
                word = word << 8 | (at + k < out.size() ? out[at + k] : 0);
            if (at + 4 <= out.size()) {
                EXPECT_EQ(word, to) << what;
            }
        } else if (what.rfind("the version word 7 replaced by", 0) == 0) {
            kinds.insert("version");
            // Only the first four bytes may change: every byte from offset 4 on must match the
            // original.
            EXPECT_TRUE(std::equal(block.begin() + 4, block.end(), out.begin() + 4)) << what;
        } else if (std::regex_match(what, m, std::regex("bytes (\\d+) to (\\d+) shifted (left|right) by (\\d+)"))) {
            kinds.insert("shift");
            // A shift keeps the length and moves the bytes by 1 to 8 places.
            EXPECT_EQ(out.size(), block.size()) << what;
            const std::size_t k = std::stoul(m[4]);
            EXPECT_GE(k, 1u);
            EXPECT_LE(k, 8u);
        } else if (std::regex_match(what, m, std::regex("spliced at byte (\\d+) with saved block 0 \\((its rest|its beginning)\\)"))) {
            kinds.insert("splice");
            const std::size_t at = std::stoul(m[1]);
            const bool rest = m[2] == "its rest";
            // "its rest" means block's bytes up to `at` followed by the other block's bytes from
            // `at`; "its beginning" means the other block's head followed by block's tail. A
            // splice that would rebuild the original is left unchecked here, since out must
            // already differ from block.
            const vtest::Bytes& head = rest ? block : others[0];
            const vtest::Bytes& tail = rest ? others[0] : block;
            vtest::Bytes expected(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(at));
            expected.insert(expected.end(), tail.begin() + static_cast<std::ptrdiff_t>(at), tail.end());
            if (expected != block) {
                EXPECT_EQ(out, expected) << what;
            }
        } else {
            ADD_FAILURE() << "unknown mutation: " << what;
        }
    }
    // All seven kinds must turn up among the 400 seeds.
    EXPECT_EQ(kinds, (std::set<std::string>{"flips", "huge", "version", "plausible", "shift", "splice", "stacked"}));
}

// ---- What random play does beyond reports --------------------------------------

// The steps of a few battles of the sound fixture at a difficulty, from
// Setup or from the given saves.
std::vector<std::string> StepsOf(unsigned difficulty, std::uint64_t seed, unsigned battles,
                                 const std::vector<vhost::SavedGameImage>* starts = nullptr)
{
    // Battles use the consecutive seeds seed, seed+1, and so on. Their steps are joined with a
    // "--" after each battle, so a comparison also sees where each battle ends. A null starts
    // pointer plays every battle from Setup.
    vtest::TempFiles files("rp");
    std::vector<std::string> steps;
    for (std::uint64_t k = 0; k < battles; ++k) {
        const vhost::BattleVerdict v = vhost::PlayRandomBattle(Fixture("Sound"), difficulty, seed + k,
                                                               vhost::RandomPlayLimits{}, files.Path("sav"), starts);
        EXPECT_TRUE(v.ok) << v.failure;
        steps.insert(steps.end(), v.steps.begin(), v.steps.end());
        steps.push_back("--");
    }
    return steps;
}

bool AnyStep(const std::vector<std::string>& steps, const std::string& pattern)
{
    // regex_search matches anywhere in a step unless the pattern is anchored.
    const std::regex re(pattern);
    return std::any_of(steps.begin(), steps.end(), [&](const std::string& s) { return std::regex_search(s, re); });
}

TEST(RandomPlay, TheSameSeedPlaysOtherBattlesAtEachDifficulty)
{
    // The fixture reads no difficulty: only the seed's mixing tells them apart.
    const auto easy = StepsOf(vhost::kDifficultyEasy, 1, 3);
    const auto normal = StepsOf(vhost::kDifficultyNormal, 1, 3);
    const auto hard = StepsOf(vhost::kDifficultyHard, 1, 3);
    EXPECT_NE(easy, normal);
    EXPECT_NE(normal, hard);
    EXPECT_NE(easy, hard);
    // The same difficulty and seed must replay the identical steps.
    EXPECT_EQ(StepsOf(vhost::kDifficultyHard, 1, 3), hard);
}

TEST(RandomPlay, SkipsCinematicsLoadsOlderSavesAndReportsUnusualValues)
{
    // Battles of the fixture are short: few of them save twice.
    const auto steps = StepsOf(vhost::kDifficultyNormal, 1, 600);
    // The Skip entry point while a cinematic is on, and a skip answered
    // inside a handler's cinematic.
    EXPECT_TRUE(AnyStep(steps, "\\] skip$"));
    EXPECT_TRUE(AnyStep(steps, "report BSE_UNIT_SELECTED 101 .*\\(the player skips at a cinematic's check \\d\\)"));
    // A load of a save made one or two saves before the last, and a plain load of the latest.
    EXPECT_TRUE(AnyStep(steps, "\\] load the save made [12] before the last$"));
    EXPECT_TRUE(AnyStep(steps, "\\] load$"));
    // The open values: -1 and numbers above 7 among them.
    EXPECT_TRUE(AnyStep(steps, "report BSE_UNIT_SELECTED 10[01] (-1 |.* -1$)"));
    EXPECT_TRUE(AnyStep(steps, "report BSE_UNIT_SELECTED 10[01] .*\\b([89]|[1-9][0-9]+)\\b"));
}

TEST(RandomPlay, BattlesStartFromSavesMadeAlongWalkthroughs)
{
    vtest::TempFiles files("rp");
    const vhost::WalkthroughSaves saves =
        vhost::SaveAlongWalkthrough(Fixture("Sound"), Walkthrough(files), files.Path("tmp"), vhost::kDifficultyNormal);
    ASSERT_EQ(saves.saves.size(), 3u);
    // With the walkthrough's saves given, some battles begin from one of them, and their first
    // step names the save's script line and text.
    const auto steps = StepsOf(vhost::kDifficultyNormal, 1, 10, &saves.saves);
    EXPECT_TRUE(AnyStep(steps, "^start from the save after line 4 of .*walk.txt \\(BSE_UNIT_SELECTED 101\\)$"));
    EXPECT_TRUE(AnyStep(steps, "^\\[0.0\\] ")) << "and others from Setup";
}

// ---- mission-host fuzz ---------------------------------------------------------------

TEST(MissionHostFuzz, AFailureNamesTheSeedThatReplaysIt)
{
    const std::string plugin = Fixture("EndsTwice");
    // The replay line must list the options in a fixed order (difficulty, then seed) and add
    // --battles 1. Its seed is read from the line rather than assumed to be 5.
    const vtest::HostRun r = vtest::MissionHost("fuzz " + plugin + " --seed 5 --reports 3000 --difficulty hard");
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string replay = LineAfter(r.output, "replay: mission-host ");
    const std::string head = "fuzz " + plugin + " --difficulty hard --seed ";
    ASSERT_EQ(replay.rfind(head, 0), 0u) << r.output;
    // The seed runs up to the next space and must be all digits.
    const std::string seed = replay.substr(head.size(), replay.find(' ', head.size()) - head.size());
    ASSERT_FALSE(seed.empty()) << r.output;
    EXPECT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << r.output;
    EXPECT_EQ(replay, head + seed + " --battles 1");
    // "FAILED" plus the rest of its line is the failure text that the one-battle replay must print
    // again.
    const std::string failed = "FAILED " + LineAfter(r.output, "FAILED ");
    EXPECT_NE(failed.find("EndGame called again"), std::string::npos) << r.output;

    const vtest::HostRun again = vtest::MissionHost(replay);
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_NE(again.output.find(failed), std::string::npos) << again.output;
    // A single battle prints its steps.
    EXPECT_NE(again.output.find("steps:\n"), std::string::npos) << again.output;
}

TEST(MissionHostFuzz, ASoundMissionPassesAtEveryDifficultyWithItsLoadChecks)
{
    vtest::TempFiles files("fz");
    // With a walkthrough, fuzz also runs the truncation and mutation checks. The 28 loads are the
    // two 13-byte blocks whole plus their 26 cuts, the same counts that
    // EveryCutIsRefusedByTheSoundMission gets from CheckTruncations.
    const vtest::HostRun r = vtest::MissionHost("fuzz " + Fixture("Sound") + " --seed 3 --reports 500 --walkthrough " +
                                                Walkthrough(files) + " --mutations 50");
    EXPECT_EQ(r.status, 0) << r.output;
    // Each difficulty prints its own summary line.
    for (const char* d : {" easy: ", " normal: ", " hard: "})
        EXPECT_NE(r.output.find(d), std::string::npos) << d << r.output;
    EXPECT_NE(r.output.find("truncations: 28 loads, 26 refused, 2 accepted: ok"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("mutations: 50 loads"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("FAILED"), std::string::npos) << r.output;
}

TEST(MissionHostFuzz, BadInput)
{
    struct Case {
        const char* args;
        const char* error;
    };
    // Each bad argument line must end with status 2 and print its message. For the unknown plug-in
    // name only the program's prefix is checked.
    for (const Case& c : {Case{"fuzz Fixture_None_Such", "mission-host: "},
                          Case{"fuzz PLUGIN --difficulty medium", "--difficulty needs easy, normal or hard"},
                          Case{"fuzz PLUGIN --reports many", "--reports needs a number, not many"},
                          Case{"fuzz PLUGIN --walkthrough /nonexistent/walk.txt --no-play", "cannot read"},
                          Case{"fuzz PLUGIN --frobnicate", "unknown option --frobnicate"}}) {
        std::string args = c.args;
        // The word PLUGIN in an argument line is replaced by the sound fixture's path before the
        // run; 6 is the word's length.
        if (auto at = args.find("PLUGIN"); at != std::string::npos)
            args.replace(at, 6, Fixture("Sound"));
        const vtest::HostRun r = vtest::MissionHost(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << args << "\n" << r.output;
    }
}

} // namespace
