// A mission's saved block is the same bytes whichever system's build wrote
// it, and each build's plug-in resumes the other's. For every mission the
// test saves along the victory walkthrough (with a fixed tick count, so
// that missions seeding from it draw alike) and:
//   - with VELQUOR_BLOCKS_OUT=DIR, writes each block to DIR/<Mission>.<line>.block;
//   - with VELQUOR_BLOCKS_IN=DIR (blocks another build wrote), checks that
//     every block there equals this build's block after the same line, and
//     that a saved game carrying it resumes here and saves it back unchanged.
// Without VELQUOR_BLOCKS_IN there is no other build to compare with: each
// block is compared with the one saved after the same line in a second play
// of the walkthrough, in another copy of the plug-in (a block holding
// anything but the story, such as stray bytes or an address, differs), and
// resumed and saved back as above. It says so when it starts. CI runs it on
// Linux, then under wine reading the Linux blocks, then on Linux reading the
// Windows ones.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform.h"
#include "vhost/Battle.h"
#include "vhost/RandomPlay.h"
#include "vhost/testing/MissionTest.h"

namespace {

namespace fs = std::filesystem;
using Block = std::vector<unsigned char>;

struct MissionEntry {
    const char* name;
    const char* plugin;
    const char* walkthroughs;
};

const MissionEntry kMissions[] = {
#include VELQUOR_BLOCK_CROSSING_LIST
    {nullptr, nullptr, nullptr}};

// Any value does, as long as every build uses the same one.
constexpr std::uint32_t kTickCount = 424242;

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

Block ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Block(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteBytes(const fs::path& path, const Block& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The blocks of `mission` in `dir`, by the walkthrough line they follow.
std::map<std::size_t, Block> BlocksIn(const fs::path& dir, const std::string& mission)
{
    std::map<std::size_t, Block> blocks;
    const std::string prefix = mission + ".";
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || e.path().extension() != ".block")
            continue;
        const std::string line = name.substr(prefix.size(), name.size() - prefix.size() - 6);
        blocks[std::stoul(line)] = ReadBytes(e.path());
    }
    return blocks;
}

class BlockCrossingTest : public ::testing::Test {
public:
    explicit BlockCrossingTest(const MissionEntry& m) : m_Mission(m) {}

    void TestBody() override
    {
        platform::SetTickCount(kTickCount);
        const std::string script = std::string(m_Mission.walkthroughs) + "/victory.txt";
        const vhost::WalkthroughSaves saves =
            vhost::SaveAlongWalkthrough(m_Mission.plugin, script, vtest::TempPath("crossing", m_Mission.name + std::string(".sav")));
        platform::ClearTickCount();
        ASSERT_TRUE(saves.error.empty()) << saves.error;
        if (!saves.everSaved)
            GTEST_SKIP() << "saving is off all along " << script;

        const std::string out = Env("VELQUOR_BLOCKS_OUT");
        if (!out.empty()) {
            fs::create_directories(out);
            for (const vhost::SavedGameImage& s : saves.saves)
                ASSERT_TRUE(WriteBytes(fs::path(out) / (std::string(m_Mission.name) + "." + std::to_string(s.line) + ".block"),
                                       s.Block()));
        }

        std::map<std::size_t, Block> theirs;
        const std::string in = Env("VELQUOR_BLOCKS_IN");
        const char* differ = "the builds' blocks differ";
        if (!in.empty()) {
            theirs = BlocksIn(in, m_Mission.name);
            ASSERT_EQ(theirs.size(), saves.saves.size()) << "the other build saved after other lines";
        } else {
            // The same walkthrough played again while another battle holds
            // the plug-in, so that the second play runs in a copy of its own.
            vhost::Battle holder;
            ASSERT_TRUE(holder.Attach(m_Mission.plugin));
            platform::SetTickCount(kTickCount);
            const vhost::WalkthroughSaves again = vhost::SaveAlongWalkthrough(
                m_Mission.plugin, script, vtest::TempPath("crossing", m_Mission.name + std::string("-again.sav")));
            platform::ClearTickCount();
            ASSERT_TRUE(again.error.empty()) << again.error;
            for (const vhost::SavedGameImage& s : again.saves)
                theirs[s.line] = s.Block();
            ASSERT_EQ(theirs.size(), saves.saves.size()) << "the second play saved after other lines";
            differ = "two plays of the walkthrough saved different blocks";
        }

        const std::string path = vtest::TempPath("crossing", m_Mission.name + std::string("-theirs.sav"));
        for (const vhost::SavedGameImage& s : saves.saves) {
            SCOPED_TRACE("after line " + std::to_string(s.line) + ": " + s.lineText);
            auto it = theirs.find(s.line);
            ASSERT_NE(it, theirs.end()) << "no block of the other build after this line";
            const Block& block = it->second;
            EXPECT_EQ(block, s.Block()) << differ;
            // This build's saved game with the other build's block in it.
            Block file(s.file.begin(), s.file.begin() + static_cast<std::ptrdiff_t>(s.blockOffset));
            file.insert(file.end(), block.begin(), block.end());
            ASSERT_TRUE(WriteBytes(path, file));
            vhost::Battle b;
            ASSERT_TRUE(b.Attach(m_Mission.plugin));
            std::string error;
            ASSERT_TRUE(b.LoadGame(path, &error)) << error;
            ASSERT_TRUE(b.SaveGameIgnoringSwitch(path, &error)) << error;
            Block again;
            ASSERT_TRUE(vhost::Battle::ReadSavedBlock(path, again, &error)) << error;
            EXPECT_EQ(again, block) << "resumed and saved again, the block changed";
        }
        std::remove(path.c_str());
    }

private:
    MissionEntry m_Mission;
};

void RegisterMissions()
{
    for (const MissionEntry* m = kMissions; m->name != nullptr; ++m) {
        const MissionEntry entry = *m;
        ::testing::RegisterTest("BlockCrossing", entry.name, nullptr, nullptr, __FILE__, __LINE__,
                                [entry]() -> ::testing::Test* { return new BlockCrossingTest(entry); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (Env("VELQUOR_BLOCKS_IN").empty())
        std::printf("block_crossing_tests: no VELQUOR_BLOCKS_IN, so no other build's blocks: each block is compared "
                    "with the one a second play of the walkthrough saved in this build\n");
    RegisterMissions();
    return RUN_ALL_TESTS();
}
