// Random play and load robustness for every mission plug-in the build makes
// (see vhost/RandomPlay.h), one test per mission and difficulty. The saves
// they start from are made along every walkthrough of the mission, at each
// difficulty where it ends the battle as it does at normal:
//   RandomPlay.<Mission>_<difficulty>  battles at random from Setup and from
//                                      the saves made at that difficulty
//   LoadTruncations.<Mission>          every cut of the blocks saved at normal
//                                      is refused
//   LoadMutations.<Mission>            seeded damage to all the saved blocks is
//                                      refused, or the battle it resumes plays on
//                                      soundly and its own save loads again
// Seeded, so a run is the same every time; the counts are small enough for
// CI under the sanitizers. For long runs set the environment:
//   VELQUOR_RANDOM_PLAY_REPORTS  reports per mission and difficulty (default 1000)
//   VELQUOR_LOAD_MUTATIONS       mutations per mission (default 250)
//   VELQUOR_TRUNCATED_BLOCKS     saved blocks whose every cut is tried (default 0:
//                                all of them)
//   VELQUOR_FUZZ_SEED            the first seed (default 1)
// or use mission-host fuzz, which a failure names with the seed that replays it.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vhost/RandomPlay.h"
#include "vhost/testing/MissionTest.h"

namespace {

struct MissionEntry {
    const char* name;
    const char* plugin;
    const char* walkthroughs;
};

const MissionEntry kMissions[] = {
#include VELQUOR_EVERY_MISSION_LIST
    {nullptr, nullptr, nullptr}};

unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    const unsigned long n = std::strtoul(v, &end, 10);
    return *end ? fallback : n;
}

std::uint64_t Seed()
{
    return EnvNumber("VELQUOR_FUZZ_SEED", 1);
}

std::string Scratch(const std::string& mission, const std::string& what)
{
    return vtest::TempPath("every_mission", mission + "_" + what);
}

// The saves along every walkthrough of a mission, made once per process.
struct MissionSaves {
    std::string error;
    std::vector<std::string> stopsElsewhere;
    vhost::WalkthroughSaves saves;
};

const MissionSaves& SavesOf(const MissionEntry& m)
{
    static std::map<std::string, MissionSaves> made;
    auto [it, fresh] = made.try_emplace(m.name);
    MissionSaves& out = it->second;
    if (!fresh)
        return out;
    const std::vector<std::string> scripts = vhost::WalkthroughFiles({m.walkthroughs}, &out.error);
    if (!out.error.empty())
        return out;
    out.saves = vhost::SaveAlongWalkthroughs(m.plugin, scripts, Scratch(m.name, "walk"), &out.stopsElsewhere);
    out.error = out.saves.error;
    for (const std::string& s : out.stopsElsewhere)
        std::cout << m.name << ": left out, it stops elsewhere: " << s << "\n";
    return out;
}

class RandomPlayTest : public ::testing::Test {
public:
    RandomPlayTest(const MissionEntry& m, unsigned difficulty) : m_Mission(m), m_Difficulty(difficulty) {}

    void TestBody() override
    {
        vhost::RandomPlayRun run;
        run.plugin = m_Mission.plugin;
        run.difficulty = m_Difficulty;
        run.seed = Seed();
        run.reports = static_cast<unsigned>(EnvNumber("VELQUOR_RANDOM_PLAY_REPORTS", 1000));
        run.savePath = Scratch(m_Mission.name, vhost::DifficultyName(m_Difficulty));
        const MissionSaves& saves = SavesOf(m_Mission);
        ASSERT_TRUE(saves.error.empty()) << m_Mission.name << ": " << saves.error;
        run.starts = vhost::SavesAt(saves.saves, m_Difficulty);
        const vhost::RunVerdict v = vhost::RunRandomPlay(run);
        std::ostringstream why;
        if (!v.ok) {
            why << m_Mission.name << " " << vhost::DifficultyName(m_Difficulty) << ", battle seed " << v.failedSeed
                << ", step " << v.failure.steps.size() << ": " << v.failure.failure << "\nsteps:\n";
            for (const std::string& s : v.failure.steps)
                why << "  " << s << "\n";
            why << "the journal's last lines:\n";
            for (const std::string& s : v.failure.journalTail)
                why << "  " << s << "\n";
            why << "replay: mission-host fuzz " << m_Mission.name << " --difficulty "
                << vhost::DifficultyName(m_Difficulty) << " --seed " << v.failedSeed << " --battles 1 --walkthrough "
                << m_Mission.walkthroughs << " --no-load-checks\n";
        }
        EXPECT_TRUE(v.ok) << why.str();
        // Random play that delivers nothing would prove nothing.
        EXPECT_GE(v.reports, run.reports) << v.battles << " battles delivered only " << v.reports << " reports";
    }

private:
    MissionEntry m_Mission;
    unsigned m_Difficulty;
};

// The saves along the mission's walkthroughs; skips the test where there is
// nothing to check.
class LoadTest : public ::testing::Test {
public:
    explicit LoadTest(const MissionEntry& m) : m_Mission(m) {}

protected:
    // False when the test has failed or has nothing to check (m_Skip says why).
    bool Saves()
    {
        const MissionSaves& saves = SavesOf(m_Mission);
        if (!saves.error.empty()) {
            ADD_FAILURE() << m_Mission.name << ": " << saves.error;
            return false;
        }
        m_Saves = saves.saves;
        // A mission that keeps saving off cannot be saved in the game.
        if (!m_Saves.everSaved)
            m_Skip = std::string("saving is off all along the walkthroughs in ") + m_Mission.walkthroughs;
        return m_Skip.empty();
    }

    static std::string Failures(const vhost::LoadVerdict& v)
    {
        std::string out;
        for (const std::string& f : v.failures)
            out += "\n  " + f;
        return out;
    }

    MissionEntry m_Mission;
    vhost::WalkthroughSaves m_Saves;
    std::string m_Skip; // why there is nothing to check
};

class LoadTruncationsTest : public LoadTest {
public:
    using LoadTest::LoadTest;
    void TestBody() override
    {
        if (!Saves()) {
            if (!m_Skip.empty())
                GTEST_SKIP() << m_Skip;
            return;
        }
        vhost::WalkthroughSaves normal;
        normal.saves = vhost::SavesAt(m_Saves, vhost::kDifficultyNormal);
        const vhost::LoadVerdict v = vhost::CheckTruncations(m_Mission.plugin, normal, Scratch(m_Mission.name, "cut"),
                                                             EnvNumber("VELQUOR_TRUNCATED_BLOCKS", 0));
        EXPECT_TRUE(v.ok) << Failures(v);
        EXPECT_GT(v.refused, 0u);
    }
};

class LoadMutationsTest : public LoadTest {
public:
    using LoadTest::LoadTest;
    void TestBody() override
    {
        if (!Saves()) {
            if (!m_Skip.empty())
                GTEST_SKIP() << m_Skip;
            return;
        }
        const unsigned count = static_cast<unsigned>(EnvNumber("VELQUOR_LOAD_MUTATIONS", 250));
        const vhost::LoadVerdict v = vhost::CheckMutations(m_Mission.plugin, m_Saves, Seed(), count, 100,
                                                           vhost::RandomPlayLimits{}, Scratch(m_Mission.name, "mut"));
        EXPECT_TRUE(v.ok) << Failures(v) << "\nreplay: mission-host fuzz " << m_Mission.name << " --walkthrough "
                          << m_Mission.walkthroughs << " --no-play --seed SEED --mutations 1";
        EXPECT_EQ(v.tried, count);
    }
};

void RegisterEveryMission()
{
    for (const MissionEntry* m = kMissions; m->name; ++m) {
        const MissionEntry mission = *m;
        for (unsigned d : {vhost::kDifficultyEasy, vhost::kDifficultyNormal, vhost::kDifficultyHard}) {
            const std::string name = std::string(mission.name) + "_" + vhost::DifficultyName(d);
            ::testing::RegisterTest("RandomPlay", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                    [mission, d]() -> ::testing::Test* { return new RandomPlayTest(mission, d); });
        }
        ::testing::RegisterTest("LoadTruncations", mission.name, nullptr, nullptr, __FILE__, __LINE__,
                                [mission]() -> ::testing::Test* { return new LoadTruncationsTest(mission); });
        ::testing::RegisterTest("LoadMutations", mission.name, nullptr, nullptr, __FILE__, __LINE__,
                                [mission]() -> ::testing::Test* { return new LoadMutationsTest(mission); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    RegisterEveryMission();
    return RUN_ALL_TESTS();
}
