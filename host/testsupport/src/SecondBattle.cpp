#include "vhost/testing/SecondBattle.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "vhost/Player.h"
#include "vhost/RandomPlay.h"
#include "vhost/testing/PluginStatics.h"

namespace vtest {

std::vector<KeptField> KeptFields(const BlockLayout& layout, std::initializer_list<const char*> names)
{
    std::vector<KeptField> out;
    for (const char* name : names)
        out.push_back({name, layout.Offset(name), layout.Width(name)});
    return out;
}

std::vector<KeptField> KeptElements(const BlockLayout& layout, const std::string& name, unsigned int count)
{
    std::vector<KeptField> out;
    for (unsigned int i = 0; i < count; ++i) {
        const std::string element = name + "[" + std::to_string(i) + "]";
        out.push_back({element, layout.Offset(element), layout.Width(element)});
    }
    return out;
}

std::vector<KeptField> operator+(std::vector<KeptField> a, const std::vector<KeptField>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace {

// The tick count fixed for a scope, and whatever was set before put back.
// Every copy of the runtime in the process (the host's, each plug-in's)
// reads it from the environment when the test hooks are in.
class FixedTickCount {
public:
    explicit FixedTickCount(std::uint32_t ticks)
    {
        if (const char* before = std::getenv(kVariable))
            m_Before = before;
        Set(std::to_string(ticks).c_str());
    }
    ~FixedTickCount() { Set(m_Before ? m_Before->c_str() : nullptr); }
    FixedTickCount(const FixedTickCount&) = delete;
    FixedTickCount& operator=(const FixedTickCount&) = delete;

private:
    static constexpr const char* kVariable = "VELQUOR_TICK_COUNT";
    static void Set(const char* value)
    {
#ifdef _WIN32
        _putenv_s(kVariable, value ? value : "");
#else
        if (value)
            setenv(kVariable, value, 1);
        else
            unsetenv(kVariable);
#endif
    }
    std::optional<std::string> m_Before;
};

struct Outcome {
    bool ended = false;
    bool won = false;
    int cause = 0;
    int endGames = 0;
    std::size_t anomalies = 0;
};

Outcome OutcomeOf(const Mission& m)
{
    return {m.b.Ended(), m.b.Won(), m.b.Cause(), m.b.EndGameCount(), m.b.Anomalies().size()};
}

std::string Describe(const Outcome& o)
{
    std::ostringstream s;
    if (!o.ended)
        s << "not ended";
    else
        s << (o.won ? "won" : "lost") << " (cause " << o.cause << ", " << o.endGames << " EndGame)";
    if (o.anomalies)
        s << ", " << o.anomalies << " anomalies";
    return s.str();
}

// The first line where two journals part, with what each has there.
std::string FirstDifference(const Lines& fresh, const Lines& second)
{
    std::size_t i = 0;
    while (i < fresh.size() && i < second.size() && fresh[i] == second[i])
        ++i;
    std::ostringstream s;
    s << "they part at line " << i + 1 << " of " << fresh.size() << " (fresh) / " << second.size() << " (second):";
    for (std::size_t k = i < 3 ? 0 : i - 3; k < i && k < fresh.size(); ++k)
        s << "\n  both:   " << fresh[k];
    for (std::size_t k = i; k < i + 3; ++k) {
        s << "\n  fresh:  " << (k < fresh.size() ? fresh[k] : "(end)");
        s << "\n  second: " << (k < second.size() ? second[k] : "(end)");
    }
    return s.str();
}

// The field of `layout` that byte `at` lies in, or the byte's offset.
std::string FieldAt(const BlockLayout* layout, std::size_t at)
{
    if (layout) {
        std::size_t offset = 0;
        for (const BlockField& f : layout->Fields()) {
            if (at < offset + f.width)
                return f.name;
            offset += f.width;
        }
    }
    return "byte " + std::to_string(at);
}

// The fields (or bytes) of `second` that differ from `fresh` outside the
// kept fields, each with both values.
std::string BlockDifferences(const Bytes& fresh, const Bytes& second, const std::vector<KeptField>& kept,
                             const BlockLayout* layout)
{
    std::ostringstream s;
    if (fresh.size() != second.size())
        s << "\n  " << second.size() << " bytes, not " << fresh.size();
    int shown = 0;
    std::string last;
    for (std::size_t at = 0; at < fresh.size() && at < second.size(); ++at) {
        bool isKept = false;
        for (const KeptField& k : kept)
            isKept = isKept || (at >= k.offset && at < k.offset + k.width);
        if (isKept || fresh[at] == second[at])
            continue;
        const std::string field = FieldAt(layout, at);
        if (field == last)
            continue;
        last = field;
        if (++shown > 20) {
            s << "\n  ...";
            break;
        }
        if (layout && field.rfind("byte ", 0) != 0) {
            s << "\n  " << field << ": " << layout->Get(second, field) << ", fresh " << layout->Get(fresh, field);
        } else {
            s << "\n  " << field << ": " << int(second[at]) << ", fresh " << int(fresh[at]);
        }
    }
    return s.str();
}

// How a first battle is played before the restart.
struct FirstBattle {
    std::string name;
    std::size_t walkthrough = 0; // index into the walkthroughs, when it follows one
    std::size_t lines = 0;       // the walkthrough's lines it plays
    std::uint64_t seed = 0;      // else the random play's seed
};

// The host's seeded random play a first battle may follow: two battles at
// each difficulty, each from a seed of its own, and their steps. No saves: a
// load would give the battle a fresh plug-in.
constexpr unsigned kRandomBattles = 2;
constexpr unsigned kRandomSteps = 150;
std::uint64_t RandomSeed(std::uint32_t difficulty, unsigned k)
{
    return 1 + difficulty * kRandomBattles + k;
}

// A battle along a walkthrough from Setup on: its whole journal (but the
// check's own save), the block saved and the statics read right after
// Setup, the lines that ran, why the next one did not, and how it ended.
struct Played {
    Lines journal;
    Bytes block;
    Bytes statics;
    std::size_t linesRun = 0;
    std::string stop;
    std::string outcome;
};

// Runs the walkthrough's first `count` lines until the battle ends or a line
// does not run; the lines that ran, and in `stop` why the next did not.
std::size_t RunLines(vhost::ScriptRunner& runner, const Lines& steps, std::size_t count, const Mission& m,
                     std::string& stop)
{
    std::size_t i = 0;
    for (; i < count; ++i) {
        if (m.b.Ended()) {
            stop = "the battle has ended (" + Describe(OutcomeOf(m)) + ") before it";
            break;
        }
        std::string why;
        if (runner.Run(steps[i], &why) != vhost::ScriptRunner::Done) {
            stop = why;
            break;
        }
    }
    return i;
}

Played PlayFromSetup(Mission& m, const Lines& steps, const std::string& savePath, const PluginStatics& statics)
{
    Played p;
    m.SaveEvenWhenSwitchedOff();
    const std::size_t mark = m.Mark();
    m.Setup();
    p.statics = statics.Read(m);
    p.journal = m.JournalSince(mark);
    // The check's own save is left out of the journal: what Save calls on
    // a kept handle may differ without the battle going another way.
    p.block = m.SaveBlock();
    const std::size_t playFrom = m.Mark();
    vhost::ScriptRunner runner(m.b, savePath);
    p.linesRun = RunLines(runner, steps, steps.size(), m, p.stop);
    const Lines play = m.JournalSince(playFrom);
    p.journal.insert(p.journal.end(), play.begin(), play.end());
    p.outcome = Describe(OutcomeOf(m));
    return p;
}

// Plays a first battle in `m` (attached, not set up); what went wrong, or "".
std::string PlayFirst(Mission& m, const FirstBattle& first, const std::vector<Lines>& walkthroughs)
{
    m.SaveEvenWhenSwitchedOff();
    if (first.seed == 0) {
        m.Setup();
        vhost::ScriptRunner runner(m.b, m.TempPath("first.sav"));
        std::string stop;
        const std::size_t ran = RunLines(runner, walkthroughs[first.walkthrough], first.lines, m, stop);
        return ran == first.lines ? "" : "its line " + std::to_string(ran + 1) + " did not run: " + stop;
    }
    vhost::RandomPlayLimits limits;
    limits.saves = false;
    vhost::RandomPlayer player(m.b, first.seed, limits, m.TempPath("random.sav"));
    if (player.Setup())
        player.Run(kRandomSteps);
    const vhost::BattleVerdict& verdict = player.Verdict();
    if (verdict.ok)
        return "";
    std::ostringstream s;
    s << verdict.failure << "; its last steps:";
    const std::size_t from = verdict.steps.size() > 5 ? verdict.steps.size() - 5 : 0;
    for (std::size_t i = from; i < verdict.steps.size(); ++i)
        s << "\n    " << verdict.steps[i];
    return s.str();
}

// The difficulties a walkthrough names in its `difficulties` line; all
// three when it has none.
std::vector<std::uint32_t> DifficultiesOf(const Lines& lines)
{
    for (const std::string& line : lines)
        if (const auto named = vhost::WalkthroughDifficulties(line))
            return std::vector<std::uint32_t>(named->begin(), named->end());
    return {kEasy, kNormal, kHard};
}

} // namespace

void ExpectRestartPlaysAsFresh(const RestartCheck& check)
{
    const FixedTickCount ticks(20240611);
    ASSERT_TRUE(check.layout || check.kept.empty()) << "kept fields need the block's layout";
    const PluginStatics statics(check.plugin);
    if (PluginStatics::Supported()) {
        ASSERT_EQ(statics.Error(), "");
    }

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(check.walkthroughs))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty()) << "no walkthrough in " << check.walkthroughs;
    std::vector<Lines> walkthroughs;
    std::vector<std::vector<std::uint32_t>> followedAt;
    for (const std::string& name : names) {
        walkthroughs.push_back(WalkthroughSteps(check.walkthroughs + "/" + name));
        ASSERT_FALSE(walkthroughs.back().empty()) << name;
        followedAt.push_back(DifficultiesOf(ReadWalkthrough(check.walkthroughs + "/" + name)));
    }
    // A second battle where no walkthrough is followed: Setup alone.
    const Lines setupOnly;

    int failures = 0;
    constexpr int kMaxFailures = 12;
    for (const std::uint32_t difficulty : {kEasy, kNormal, kHard}) {
        const std::string at = std::string(" at ") + DifficultyName(difficulty);

        // What differs between two fresh plug-ins, held at once so that
        // their addresses differ, is left out of the statics compared.
        std::vector<unsigned char> addresses;
        {
            Mission a(check.plugin, difficulty), b(check.plugin, difficulty);
            ASSERT_TRUE(a.attached && b.attached);
            a.Setup();
            b.Setup();
            statics.MarkDifferences(statics.Read(a), statics.Read(b), addresses);
        }

        // Each walkthrough written for this difficulty in a freshly loaded
        // plug-in: it must run to its last line, and end there or after it.
        std::vector<std::size_t> played;
        std::vector<Played> fresh(names.size());
        for (std::size_t w = 0; w < names.size(); ++w) {
            const auto& levels = followedAt[w];
            if (std::find(levels.begin(), levels.end(), difficulty) == levels.end())
                continue;
            Mission m(check.plugin, difficulty);
            ASSERT_TRUE(m.attached);
            fresh[w] = PlayFromSetup(m, walkthroughs[w], m.TempPath("fresh.sav"), statics);
            if (fresh[w].linesRun != walkthroughs[w].size()) {
                ++failures;
                ADD_FAILURE() << names[w] << at << " stops at its line " << fresh[w].linesRun + 1 << " of "
                              << walkthroughs[w].size() << " (" << walkthroughs[w][fresh[w].linesRun]
                              << "): " << fresh[w].stop
                              << "; a walkthrough names the difficulties it is written for in a "
                                 "`difficulties` line";
                continue;
            }
            played.push_back(w);
            if (PluginStatics::Supported())
                statics.MarkDifferences(fresh[played.front()].statics, fresh[w].statics, addresses);
        }
        Played freshSetup;
        if (played.empty()) {
            Mission m(check.plugin, difficulty);
            ASSERT_TRUE(m.attached);
            freshSetup = PlayFromSetup(m, setupOnly, m.TempPath("fresh.sav"), statics);
        }

        std::vector<FirstBattle> firsts;
        for (const std::size_t w : played) {
            const std::size_t lines = walkthroughs[w].size();
            if (lines / 2 > 0)
                firsts.push_back({names[w] + " played to its line " + std::to_string(lines / 2) + " of " +
                                      std::to_string(lines),
                                  w, lines / 2});
            firsts.push_back({names[w] + " played whole (" + std::to_string(lines) + " lines)", w, lines});
        }
        for (unsigned k = 0; k < kRandomBattles; ++k) {
            const std::uint64_t seed = RandomSeed(difficulty, k);
            firsts.push_back({"the host's random play from seed " + std::to_string(seed), 0, 0, seed});
        }

        for (const FirstBattle& first : firsts) {
            const std::size_t seconds = played.empty() ? 1 : played.size();
            for (std::size_t i = 0; i < seconds && failures < kMaxFailures; ++i) {
                const bool alongWalkthrough = !played.empty();
                const std::size_t w = alongWalkthrough ? played[i] : 0;
                const Lines& steps = alongWalkthrough ? walkthroughs[w] : setupOnly;
                const Played& expected = alongWalkthrough ? fresh[w] : freshSetup;
                const std::string along = alongWalkthrough ? names[w] : std::string("Setup alone");

                Mission m(check.plugin, difficulty);
                ASSERT_TRUE(m.attached);
                const std::string trouble = PlayFirst(m, first, walkthroughs);
                if (!trouble.empty()) {
                    ++failures;
                    ADD_FAILURE() << "the first battle" << at << " along " << first.name << " went wrong: "
                                  << trouble;
                    break;
                }
                const std::unique_ptr<Mission> second = Mission::NextBattleIn(m);
                const Played got = PlayFromSetup(*second, steps, second->TempPath("second.sav"), statics);
                const std::string where = "a second battle" + at + " after a first along " + first.name;

                // The block and the statics once per first battle: what
                // Setup leaves is the same whichever way the battle goes on.
                if (i == 0) {
                    Bytes masked = got.block;
                    for (const KeptField& k : check.kept)
                        for (unsigned int b = 0; b < k.width && k.offset + b < masked.size() &&
                                                 k.offset + b < expected.block.size();
                             ++b)
                            masked[k.offset + b] = expected.block[k.offset + b];
                    if (masked != expected.block) {
                        ++failures;
                        ADD_FAILURE() << "the block saved right after Setup in " << where
                                      << " differs from a fresh plug-in's outside the kept fields:"
                                      << BlockDifferences(expected.block, got.block, check.kept, check.layout);
                    }
                    if (PluginStatics::Supported()) {
                        const std::vector<std::string> differ =
                            statics.Differences(expected.statics, got.statics, addresses);
                        if (!differ.empty()) {
                            ++failures;
                            std::ostringstream s;
                            for (const std::string& d : differ)
                                s << "\n  " << d;
                            ADD_FAILURE() << "the plug-in's statics right after Setup in " << where
                                          << " differ from a fresh plug-in's:" << s.str();
                        }
                    }
                }
                if (got.journal != expected.journal || got.outcome != expected.outcome ||
                    got.linesRun != expected.linesRun) {
                    ++failures;
                    ADD_FAILURE() << where << ", along " << along << ": " << got.outcome << " after "
                                  << got.linesRun << " lines, where a fresh plug-in is " << expected.outcome
                                  << " after " << expected.linesRun << "; the journals from Setup on: "
                                  << FirstDifference(expected.journal, got.journal);
                }
            }
        }
    }
    if (failures >= kMaxFailures)
        ADD_FAILURE() << "stopped after " << kMaxFailures << " failures";
}

void ExpectSetupStartsEveryFieldAfresh(Mission& fresh, Mission& filled, const BlockLayout& layout,
                                       const std::function<void(Bytes& block)>& fill)
{
    fresh.Setup();
    const Bytes expected = fresh.SaveBlock();
    filled.Setup();
    Bytes block = filled.SaveBlock();
    fill(block);
    ASSERT_TRUE(filled.LoadBlock(block)) << "Load refuses the filled block";
    filled.ExpectNoAnomalies();
    // The next battle in the plug-in that took the filled block, as the game
    // starts one: the host afresh (so what Setup creates is numbered as in
    // `fresh`), the plug-in's statics as the load left them.
    const std::unique_ptr<Mission> next = Mission::NextBattleIn(filled);
    next->Setup();
    const Bytes again = next->SaveBlock();
    ASSERT_EQ(again.size(), expected.size());
    for (const BlockField& f : layout.Fields())
        EXPECT_EQ(layout.Get(again, f.name), layout.Get(expected, f.name)) << f.name;
}

std::function<void(Bytes& block)> EveryFieldBut(const BlockLayout& layout, std::uint32_t value,
                                                std::initializer_list<const char*> except)
{
    std::vector<std::string> skipped(except.begin(), except.end());
    return [&layout, value, skipped](Bytes& block) {
        for (const BlockField& f : layout.Fields())
            if (std::find(skipped.begin(), skipped.end(), f.name) == skipped.end())
                layout.Set(block, f.name, value);
    };
}

} // namespace vtest
