// What the sub-plot tests of Vanguard_Op_1 share: a battle on the built
// plug-in, ways to fire only what the mission armed, and to read the
// journal (calls, the things the mission created, its dialogue streams).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BSEvent.h"
#include "CallText.h"
#include "vhost/Battle.h"
#include "vhost/Player.h"
#include "vhost/CampaignHost.h"

namespace subplots {

using Calls = std::vector<std::string>;
using Lines = std::vector<std::uint32_t>;
using vhost::Value;

constexpr std::size_t npos = std::string::npos;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

enum Difficulty : std::uint32_t { kNormal = 0, kEasy = 1, kHard = 2 };

// An expected call: its exact text, where '*' stands for any run of text.
inline bool Matches(const std::string& line, const std::string& pattern)
{
    std::size_t l = 0, p = 0, starP = npos, starL = 0;
    while (l < line.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starL = l;
        } else if (p < pattern.size() && pattern[p] == line[l]) {
            ++p;
            ++l;
        } else if (starP != npos) {
            p = starP + 1;
            l = ++starL;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

inline std::size_t Find(const Calls& calls, const std::string& pattern, std::size_t from = 0)
{
    for (std::size_t i = from; i < calls.size(); ++i)
        if (Matches(calls[i], pattern))
            return i;
    return npos;
}

inline std::size_t Count(const Calls& calls, const std::string& pattern)
{
    std::size_t n = 0;
    for (const std::string& line : calls)
        n += Matches(line, pattern) ? 1 : 0;
    return n;
}

// Every expected call occurs, in this order (other calls may come between).
inline ::testing::AssertionResult InOrder(const Calls& calls, const Calls& expected)
{
    std::size_t at = 0;
    for (const std::string& want : expected) {
        const std::size_t i = Find(calls, want, at);
        if (i == npos) {
            auto r = ::testing::AssertionFailure() << "missing (in order) after call " << at << ": " << want;
            if (Find(calls, want) != npos)
                r << "  [it occurs earlier]";
            r << "\n  calls:";
            for (const std::string& c : calls)
                r << "\n    " << c;
            return r;
        }
        at = i + 1;
    }
    return ::testing::AssertionSuccess();
}

// The calls are exactly these, one pattern each, in order.
inline ::testing::AssertionResult Are(const Calls& calls, const Calls& patterns)
{
    bool same = calls.size() == patterns.size();
    for (std::size_t i = 0; same && i < calls.size(); ++i)
        same = Matches(calls[i], patterns[i]);
    if (same)
        return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << "calls:";
    for (const std::string& c : calls)
        r << "\n    " << c;
    r << "\n  expected:";
    for (const std::string& p : patterns)
        r << "\n    " << p;
    return r;
}

// The calls that match any of the patterns, in order: a filtered view that
// can be compared exactly.
inline Calls Only(const Calls& calls, const std::vector<std::string>& patterns)
{
    Calls out;
    for (const std::string& c : calls)
        for (const std::string& p : patterns)
            if (Matches(c, p)) {
                out.push_back(c);
                break;
            }
    return out;
}

using v1calls::Args;

// A battle of Vanguard_Op_1 on the built plug-in.
class Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 137)
    {
        std::string error;
        attached = b.Attach(VANGUARD_OP_1_PLUGIN, &error);
        EXPECT_TRUE(attached) << error;
        b.Answer("GetDifficultyLevel", Value::U(difficulty));
        vhost::Settings(b).championType = champion;
    }

    // Setup, then the start timer: the opening and the start of play.
    void Start()
    {
        b.Setup();
        RunTimer(0);
    }

    std::size_t Mark() const { return b.JournalSize(); }
    Calls CallsFrom(std::size_t mark) const { return b.Calls(mark); }

    // Reports something the mission armed; a report nobody armed fails.
    void Fire(int code, std::uint32_t a1, std::uint32_t a2 = 0, std::uint32_t a3 = 0)
    {
        const std::size_t n = b.Fire(code, a1, a2, a3);
        EXPECT_GE(n, 1u) << "nothing armed for Event(" << code << ", " << Name(a1) << ", " << Name(a2) << ", "
                         << Name(a3) << ")";
    }
    // Fires and returns the calls its handler made (reports it caused, and
    // what they led to, left out).
    Calls FireCalls(int code, std::uint32_t a1, std::uint32_t a2 = 0, std::uint32_t a3 = 0)
    {
        const std::size_t mark = Mark();
        Fire(code, a1, a2, a3);
        return HandlerCalls(mark, "Event(" + std::string(vhost::CodeName(code)) + ", ");
    }
    // The calls made by the handler of the first report from `mark` on whose
    // journal line starts with `report`.
    Calls HandlerCalls(std::size_t mark, const std::string& report) const
    {
        Calls out;
        bool inside = false;
        for (const std::string& line : b.Journal(mark)) {
            const bool isReport = line.rfind("Event(", 0) == 0;
            if (inside && isReport)
                break;
            if (inside)
                out.push_back(line);
            else if (isReport && line.rfind(report, 0) == 0)
                inside = true;
        }
        return out;
    }

    // Whether a report whose journal line starts with `report` was delivered
    // from journal index `from` on.
    bool Reported(std::size_t from, const std::string& report) const
    {
        for (const std::string& line : b.Journal(from))
            if (line.rfind(report, 0) == 0)
                return true;
        return false;
    }
    // Lets game time pass, timers reporting on the way, until the host has
    // reported dialogue tag `tag` from journal index `from` on (a stream the
    // mission started reaching the node that carries it; a node reached when
    // its stream starts reports right after the call that started it). Gives
    // the calls its handler made; fails when the tag never comes.
    Calls TagCalls(std::uint32_t tag, std::size_t from)
    {
        const std::string report = "Event(BSE_DIALOGUE_LINE, " + std::to_string(tag) + ", ";
        for (int n = 0; !Reported(from, report); ++n) {
            if (n == 80 || !b.RunNextTimer()) {
                ADD_FAILURE() << "dialogue tag " << tag << " never reported";
                return {};
            }
        }
        return HandlerCalls(from, report);
    }
    Calls TagCalls(std::uint32_t tag) { return TagCalls(tag, Mark()); }
    // How many times the host reported dialogue tag `tag` from `from` on.
    std::size_t TagReports(std::uint32_t tag, std::size_t from = 0) const
    {
        const std::string report = "Event(BSE_DIALOGUE_LINE, " + std::to_string(tag) + ", ";
        std::size_t n = 0;
        for (const std::string& line : b.Journal(from))
            n += line.rfind(report, 0) == 0 ? 1 : 0;
        return n;
    }

    bool TimerPending(std::uint32_t timer) const
    {
        return b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer).has_value();
    }
    // Lets game time pass until the first pending registration of the timer
    // reports (earlier timers report on the way, as in the game).
    void RunTimer(std::uint32_t timer)
    {
        auto reg = b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer);
        ASSERT_TRUE(reg.has_value()) << "timer " << timer << " is not armed";
        const std::uint64_t seq = reg->seq;
        b.AdvanceTo(reg->due);
        for (const vhost::Registration& r : b.Pending())
            ASSERT_NE(r.seq, seq) << "timer " << timer << " did not report";
    }
    // Runs the timer and returns the calls of its own handler.
    Calls TimerCalls(std::uint32_t timer)
    {
        const std::size_t mark = Mark();
        RunTimer(timer);
        return HandlerCalls(mark, "Event(BSE_COUNTDOWN_TIMER_EXPIRED, " + std::to_string(timer) + ", ");
    }
    // The seconds a pending timer was armed with (its due time less now).
    double TimerDelay(std::uint32_t timer) const
    {
        auto reg = b.FindPending(BSE_COUNTDOWN_TIMER_EXPIRED, timer);
        return reg ? reg->due - b.GameTime() : -1.0;
    }

    std::uint32_t Id(const std::string& name) { return b.Id(name); }
    std::string Name(std::uint32_t id) const
    {
        if (id == kNone)
            return "-1";
        const std::string n = b.NameOf(id);
        return n.empty() ? std::to_string(id) : n;
    }
    // The ID of a thing the journal names ("Unit#3", "Dialogue#12", or a map name).
    std::uint32_t IdOf(const std::string& name)
    {
        for (std::uint32_t id = 0x40000001u; b.IsKnownId(id); ++id)
            if (b.NameOf(id) == name)
                return id;
        return b.Id(name);
    }
    // What the first call matching the pattern created through argument `arg`.
    std::string Made(const std::string& pattern, std::size_t from = 0, std::size_t arg = 2) const
    {
        const Calls calls = b.Calls(from);
        const std::size_t i = Find(calls, pattern);
        if (i == npos)
            return "<nothing made by " + pattern + ">";
        return Args(calls[i]).at(arg);
    }
    std::vector<std::string> AllMade(const std::string& pattern, std::size_t from = 0, std::size_t arg = 2) const
    {
        std::vector<std::string> out;
        for (const std::string& c : b.Calls(from))
            if (Matches(c, pattern))
                out.push_back(Args(c).at(arg));
        return out;
    }

    // What the last call matching the pattern returned, as the journal shows it.
    std::string ResultOf(const std::string& pattern) const
    {
        for (std::size_t i = b.JournalSize(); i-- > 0;)
            if (Matches(b.JournalText(i), pattern))
                return b.ResultText(i);
        return "<no call " + pattern + ">";
    }

    // Dialogue streams: by the name the journal gives them.
    const vhost::DialogueStreamRecord* Stream(const std::string& name)
    {
        return vhost::FindDialogueStream(b, IdOf(name));
    }
    Lines StreamLines(const std::string& name) { return vhost::StreamLines(b, IdOf(name)); }
    Lines StreamTags(const std::string& name) { return vhost::StreamTags(b, IdOf(name)); }
    std::string Speaker(const std::string& name)
    {
        const auto* s = Stream(name);
        return s && !s->nodes.empty() ? Name(s->nodes.front().speaker) : "<no stream>";
    }
    std::uint32_t Actor(const std::string& name)
    {
        const auto* s = Stream(name);
        return s && !s->nodes.empty() ? s->nodes.front().actor : 0;
    }
    // The streams started by these calls, in order.
    std::vector<std::string> Started(const Calls& calls) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (Matches(c, "DialogueStartDialogueStream(*"))
                out.push_back(Args(c).at(0));
        return out;
    }
    // The lines of the streams started by these calls.
    std::vector<Lines> StartedLines(const Calls& calls)
    {
        std::vector<Lines> out;
        for (const std::string& s : Started(calls))
            out.push_back(StreamLines(s));
        return out;
    }

    // The streams Setup built for one speaker, in the order they were made.
    std::vector<std::string> SetupStreamsOf(const std::string& speaker)
    {
        std::vector<std::string> out;
        for (const std::string& c : b.Calls(0)) {
            if (!Matches(c, "DialogueCreateMonologueStream(*") && !Matches(c, "DialogueCreateDialogueStream(*"))
                continue;
            const std::vector<std::string> args = Args(c);
            const std::string name = Matches(c, "DialogueCreateMonologueStream(*") ? args.at(1) : args.at(0);
            if (Speaker(name) == speaker)
                out.push_back(name);
        }
        return out;
    }

    vhost::Battle b;
    bool attached = false;
};

// ---- Ways through the story, each firing only what the mission armed ------

// The village rises (radius 30), then its four bugbears die.
inline void ClearVillage(Mission& m)
{
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_VILLAGE"), 30);
    for (const char* bugbear : {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2", "UNIT_BUGBEAR_VILLAGE_3",
                                "UNIT_BUGBEAR_VILLAGE_4"})
        m.Fire(BSE_UNIT_KILLED, m.Id(bugbear));
}

// The bugbears of the camp as the journal names them.
struct Camp {
    std::string crate1, crate2, building1, building2;
    std::string leader, cave0, cave1;
    std::vector<std::string> guards;
};

// The player reaches the camp and the crate bugbears come out.
inline Camp ReleaseCrates(Mission& m)
{
    const std::size_t mark = m.Mark();
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_BUGBEAR_CAMP"), 25);
    m.RunTimer(71);
    Camp c;
    c.crate1 = m.Made("UnitCreate(80, 1, *", mark);
    c.crate2 = m.Made("UnitCreate(79, 1, *", mark);
    return c;
}

// A crate bugbear is ordered to attack: the building bugbears come out.
inline void CallBuildingBugbears(Mission& m, Camp& c)
{
    m.Fire(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate1));
    const std::size_t mark = m.Mark();
    m.RunTimer(43);
    m.RunTimer(72);
    c.building1 = m.Made("UnitCreate(80, 1, *", mark);
    c.building2 = m.Made("UnitCreate(79, 1, *", mark);
}

// Three camp kills bring the leader, two cave bugbears and the camp guards.
inline void BringLeader(Mission& m, Camp& c)
{
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building1));
    c.leader = m.Made("UnitCreate(41, 1, *", mark);
    c.cave0 = m.Made("UnitCreate(79, 1, *", mark);
    c.cave1 = m.Made("UnitCreate(80, 1, *", mark);
    c.guards = m.AllMade("UnitCreate(80, 1, *, WP_BUGBEAR_6, false, true)", mark);
}

// From the player's arrival to the leader's death.
inline Camp BeatCamp(Mission& m)
{
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    return c;
}

// The forest ettins the mission made (the barricade ettin, made at setup,
// left out), in the order they were made.
inline std::vector<std::string> ForestEttins(Mission& m)
{
    std::vector<std::string> ettins = m.AllMade("UnitCreate(24, 1, *");
    if (!ettins.empty())
        ettins.erase(ettins.begin());
    return ettins;
}

// The forest ettins appear and all die.
inline void BeatEttins(Mission& m)
{
    m.Fire(BSE_PLAYER_NEAR_WAYPOINT, 0, m.Id("WP_SETUP_ETTINS"), 10);
    for (const std::string& ettin : ForestEttins(m))
        m.Fire(BSE_UNIT_KILLED, m.IdOf(ettin));
}

// The mayor's three ways of handing the village over: the stream his talk
// starts once the resource is stored, with the tag its lines carry for each
// hundred of the resource handed over and the tag of its last line.
struct HandOver {
    int stream;
    std::uint32_t resourceTag, lastTag;
};
// Not greeted before the camp fell.
inline const HandOver kStream2{2, 85, 53};
// Greeted before the camp fell (his stream 0, whose last line gives his task,
// tag 51).
inline const HandOver kStream3{3, 84, 54};
// Not greeted before the camp fell, then given the task after it (his stream
// 6, whose last line carries tag 106).
inline const HandOver kStream8{8, 83, 59};

// The story up to the mayor's hand-over talk: the village cleared, the
// mayor's earlier talk the way asks for, the camp beaten, 200 of the
// secondary resource stored, then the talk that starts the way's stream.
// Gives the journal index where that talk began.
inline std::size_t StartHandOver(Mission& m, const HandOver& way)
{
    const std::uint32_t mayor = m.IdOf(m.Made("UnitCreate(144, 2, *"));
    auto talk = [&](std::uint32_t tag) {
        const std::size_t from = m.Mark();
        m.Fire(BSE_DIALOGUE_WITH_NPC, mayor);
        m.TagCalls(tag, from);
    };
    ClearVillage(m);
    if (way.stream == 3)
        talk(51);
    BeatCamp(m);
    if (way.stream == 8)
        talk(106);
    m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, mayor);
    return from;
}

// The story up to the village handed over (StartHandOver, then the stream
// reaches its last line). Gives the calls of that line's tag.
inline Calls HandOverVillage(Mission& m, const HandOver& way = kStream2)
{
    const std::size_t talk = StartHandOver(m, way);
    return m.TagCalls(way.lastTag, talk);
}

} // namespace subplots
