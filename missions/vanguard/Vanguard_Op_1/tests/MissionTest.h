// Helpers shared by the Vanguard_Op_1 tests: the built plug-in loaded into a
// replacement-host battle, and small ways to read the journal and the saved
// state block.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "vhost/Battle.h"
#include "vhost/CampaignHost.h"

namespace v1test {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

inline std::string TempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : test)
        if (c == '/')
            c = '_';
    return base + "/vanguard1-" + std::to_string(::getpid()) + "-" + test + "-" + name;
}

// The first index at or after `from` whose line starts with `prefix`, or -1.
inline long Find(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0)
{
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0)
            return static_cast<long>(i);
    return -1;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& prefix)
{
    return Find(lines, prefix) >= 0;
}

inline std::size_t Count(const std::vector<std::string>& lines, const std::string& prefix)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The lines whose method name is `method` (everything up to the parenthesis).
inline std::vector<std::string> Named(const std::vector<std::string>& lines, const std::string& method)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(method + "(", 0) == 0)
            out.push_back(l);
    return out;
}

// Whether `expected` appear in `lines` in this order (other lines between).
inline ::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                          const std::vector<std::string>& expected)
{
    std::size_t at = 0;
    for (const std::string& e : expected) {
        long i = Find(lines, e, at);
        if (i < 0)
            return ::testing::AssertionFailure() << "missing (in order): " << e;
        at = static_cast<std::size_t>(i) + 1;
    }
    return ::testing::AssertionSuccess();
}

// Argument i of a journal line (split at ", " inside the parentheses).
inline std::string Arg(const std::string& line, std::size_t i)
{
    std::size_t open = line.find('(');
    std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return "";
    std::string inner = line.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    for (std::size_t k = 0; k < i; ++k) {
        at = inner.find(", ", at);
        if (at == std::string::npos)
            return "";
        at += 2;
    }
    std::size_t end = inner.find(", ", at);
    return inner.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The unit a UnitCreate call (the first line starting with `prefix`) made.
inline std::string Created(const std::vector<std::string>& lines, const std::string& prefix)
{
    long i = Find(lines, prefix);
    return i < 0 ? std::string("(not created: ") + prefix + ")" : Arg(lines[static_cast<std::size_t>(i)], 2);
}

// A battle with the mission loaded.
class Mission {
public:
    explicit Mission(unsigned int difficulty = 0)
    {
        std::string error;
        attached = b.Attach(VANGUARD_OP_1_PLUGIN, &error);
        EXPECT_TRUE(attached) << error;
        b.Answer("GetDifficultyLevel", vhost::Value::U(difficulty));
    }

    // Setup, then the start timer (the opening and the start of play).
    void Start(std::uint32_t champion = 137)
    {
        vhost::Settings(b).championType = champion;
        b.Setup();
        EXPECT_TRUE(b.RunNextTimer()); // timer 0
    }

    std::size_t Mark() const { return b.JournalSize(); }
    std::vector<std::string> Calls(std::size_t from = 0) const { return b.Calls(from); }

    // Fires a report the mission armed; fails the test when nothing was armed.
    void Fire(int code, std::uint32_t a1 = 0, std::uint32_t a2 = 0, std::uint32_t a3 = 0)
    {
        EXPECT_GE(b.Fire(code, a1, a2, a3), 1u) << "nothing armed for Event(" << code << ", " << a1 << ", " << a2
                                                << ", " << a3 << ")";
    }

    std::uint32_t Id(const std::string& name) { return b.Id(name); }

    // Saves the game and gives the mission's state block.
    std::vector<unsigned char> SaveBlock()
    {
        const std::string path = TempPath("block.sav");
        std::string error;
        std::vector<unsigned char> block;
        EXPECT_TRUE(b.SaveGame(path, &error)) << error;
        EXPECT_TRUE(vhost::Battle::ReadSavedBlock(path, block, &error)) << error;
        std::remove(path.c_str());
        return block;
    }

    // Writes a saved game with the given block and resumes it.
    bool LoadBlock(const std::vector<unsigned char>& block)
    {
        const std::string path = TempPath("load.sav");
        std::string error;
        EXPECT_TRUE(b.WriteGameWithBlock(path, block, &error)) << error;
        const bool ok = b.LoadGame(path, &error);
        std::remove(path.c_str());
        return ok;
    }

    vhost::Battle b;
    bool attached = false;
};

} // namespace v1test
