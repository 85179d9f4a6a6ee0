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

#include "BSEvent.h"
#include "StateLayout.h"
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

    // Lets game time pass until the first pending registration of the timer
    // reports (earlier timers report on the way).
    void RunTimer(std::uint32_t timer)
    {
        const auto reg = b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer);
        ASSERT_TRUE(reg.has_value()) << "timer " << timer << " is not armed";
        b.AdvanceTo(reg->due);
    }

    // Lets game time pass, timers reporting on the way, until the host has
    // reported dialogue tag `tag` from journal index `from` on (a stream the
    // mission started reaching the node that carries it). Gives the journal
    // index of that report; fails when the tag never comes.
    std::size_t AwaitTag(std::uint32_t tag, std::size_t from)
    {
        const std::string report = "Event(BSE_DIALOGUE_LINE, " + std::to_string(tag) + ", ";
        for (int n = 0;; ++n) {
            for (std::size_t i = from; i < b.JournalSize(); ++i)
                if (b.JournalEntry(i).method < 0 && b.JournalText(i).rfind(report, 0) == 0)
                    return i;
            if (n == 80 || !b.RunNextTimer())
                break;
        }
        ADD_FAILURE() << "dialogue tag " << tag << " never reported";
        return b.JournalSize();
    }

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

// The calls the handler of the report at journal index `at` made (up to the
// next report).
inline std::vector<std::string> CallsOfReport(const Mission& m, std::size_t at)
{
    std::vector<std::string> out;
    for (std::size_t i = at + 1; i < m.b.JournalSize() && m.b.JournalEntry(i).method >= 0; ++i)
        out.push_back(m.b.JournalText(i));
    return out;
}

// ---- The story, firing only what the mission armed -------------------------------

// The village rises and its four bugbears die.
inline void ClearVillage(Mission& m)
{
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    for (const char* bugbear : {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2", "UNIT_BUGBEAR_VILLAGE_3",
                                "UNIT_BUGBEAR_VILLAGE_4"})
        m.Fire(BSE_UNIT_KILLED, m.Id(bugbear));
}

// A talk with the mayor; the journal index where it began.
inline std::size_t TalkToMayor(Mission& m)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, Get(m.SaveBlock(), "g_Mayor"));
    return from;
}

// The bugbear camp from the player's arrival to the leader's death: the
// crate bugbears come out, one is ordered to attack, the building bugbears
// come out, three camp kills bring the leader, and he dies.
inline void BeatCamp(Mission& m)
{
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    m.RunTimer(71);
    auto block = m.SaveBlock();
    const std::uint32_t crate1 = Get(block, "g_CrateBugbear1"), crate2 = Get(block, "g_CrateBugbear2");
    m.Fire(BSE_UNIT_HAS_ATTACK_ORDER, crate1);
    m.RunTimer(43);
    m.Fire(BSE_UNIT_KILLED, crate1);
    m.Fire(BSE_UNIT_KILLED, crate2);
    m.Fire(BSE_UNIT_KILLED, Get(m.SaveBlock(), "g_BuildingBugbear1"));
    m.Fire(BSE_UNIT_KILLED, Get(m.SaveBlock(), "g_BugbearLeader"));
}

// The story up to the village handed over: the village cleared, the mayor
// greeted first when `greet` (his stream 0, whose last line gives his task,
// tag 51), the camp beaten, 200 of the secondary resource stored; then a
// talk with the mayor starts his stream 2 (or 3 after a greeting), whose last
// line hands the village over (tag 53, or 54). Gives the journal index of
// that report.
inline std::size_t FreeTheVillage(Mission& m, bool greet = false)
{
    ClearVillage(m);
    if (greet)
        m.AwaitTag(51, TalkToMayor(m));
    BeatCamp(m);
    m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
    return m.AwaitTag(greet ? 54 : 53, TalkToMayor(m));
}

} // namespace v1test
