#include "vhost/testing/SecondBattle.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "vhost/Player.h"

namespace vtest {

std::vector<KeptField> KeptFields(const BlockLayout& layout, std::initializer_list<const char*> names)
{
    std::vector<KeptField> out;
    for (const char* name : names)
        out.push_back({name, layout.Offset(name), layout.Width(name)});
    return out;
}

std::vector<KeptField> KeptProgress(const BlockLayout& layout, std::initializer_list<const char*> names)
{
    std::vector<KeptField> out = KeptFields(layout, names);
    for (KeptField& f : out)
        f.progress = true;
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

// What Setup made: its journal (calls and the reports that came with it)
// and the block saved right after it.
struct BattleStart {
    Lines journal;
    Bytes block;
    std::size_t playFrom = 0; // the journal's size once the block is saved
};

BattleStart StartBattle(Mission& m)
{
    m.SaveEvenWhenSwitchedOff();
    const std::size_t mark = m.Mark();
    m.Setup();
    BattleStart start;
    start.journal = m.JournalSince(mark);
    start.block = m.SaveBlock();
    start.playFrom = m.Mark();
    return start;
}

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

// Runs walkthrough lines [from, to) on a battle, stopping at the first line
// that does not run (a test failure) or once the battle has ended; the
// number of lines run.
std::size_t RunLines(vhost::ScriptRunner& runner, const Lines& steps, std::size_t from, std::size_t to,
                     const Mission& m, const std::string& what)
{
    std::size_t i = from;
    for (; i < to && !m.b.Ended(); ++i) {
        std::string why;
        if (runner.Run(steps[i], &why) != vhost::ScriptRunner::Done) {
            ADD_FAILURE() << what << ": the walkthrough's line " << i + 1 << " \"" << steps[i] << "\" did not run: " << why;
            break;
        }
    }
    return i;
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

} // namespace

void ExpectSecondBattleStartsFresh(const std::string& plugin, const std::string& walkthrough, const BlockLayout* layout,
                                   const std::vector<KeptField>& kept, std::uint32_t difficulty)
{
    const FixedTickCount ticks(20240611);
    const Lines steps = WalkthroughSteps(walkthrough);
    ASSERT_FALSE(steps.empty()) << walkthrough;

    // The battle in a freshly loaded plug-in: its start, where the
    // walkthrough ends it, and how.
    Mission fresh(plugin, difficulty);
    ASSERT_TRUE(fresh.attached);
    const BattleStart freshStart = StartBattle(fresh);
    vhost::ScriptRunner freshRunner(fresh.b, fresh.TempPath("fresh.sav"));
    const std::size_t endsAfter = RunLines(freshRunner, steps, 0, steps.size(), fresh, "a fresh plug-in");
    const Outcome freshOutcome = OutcomeOf(fresh);
    ASSERT_TRUE(freshOutcome.ended) << walkthrough << " does not end the battle";
    ASSERT_GE(endsAfter, 2u) << walkthrough << " ends the battle at once: there is no battle to cut short";

    std::vector<std::size_t> cuts;
    for (std::size_t cut : {endsAfter / 3, endsAfter * 2 / 3, endsAfter - 1, endsAfter})
        if (cut > 0 && (cuts.empty() || cuts.back() != cut))
            cuts.push_back(cut);

    for (const std::size_t cut : cuts) {
        const std::string where = "a second battle after " + std::to_string(cut) + " of the " +
                                  std::to_string(endsAfter) + " lines that end the first";
        SCOPED_TRACE(where);
        Mission first(plugin, difficulty);
        ASSERT_TRUE(first.attached);
        first.SaveEvenWhenSwitchedOff();
        first.Setup();
        vhost::ScriptRunner firstRunner(first.b, first.TempPath("first.sav"));
        ASSERT_EQ(RunLines(firstRunner, steps, 0, cut, first, "the first battle"), cut);
        ASSERT_EQ(first.b.Ended(), cut == endsAfter) << "the first battle does not end where it did";

        const std::unique_ptr<Mission> second = Mission::NextBattleIn(first);
        const BattleStart secondStart = StartBattle(*second);
        EXPECT_TRUE(secondStart.journal == freshStart.journal)
            << "Setup in " << where << " does not do what it does in a fresh plug-in: "
            << FirstDifference(freshStart.journal, secondStart.journal);
        Bytes masked = secondStart.block;
        for (const KeptField& k : kept)
            for (unsigned int i = 0; i < k.width && k.offset + i < masked.size() && k.offset + i < freshStart.block.size(); ++i)
                masked[k.offset + i] = freshStart.block[k.offset + i];
        EXPECT_TRUE(masked == freshStart.block)
            << "the block saved right after Setup in " << where
            << " differs from a fresh plug-in's outside the kept fields:"
            << BlockDifferences(freshStart.block, secondStart.block, kept, layout);

        std::string handedOn;
        for (const KeptField& k : kept)
            for (unsigned int i = 0; k.progress && i < k.width && k.offset + i < masked.size(); ++i)
                if (secondStart.block[k.offset + i] != freshStart.block[k.offset + i]) {
                    handedOn = k.name;
                    break;
                }
        if (!handedOn.empty()) {
            // The story may go another way from here: nothing to compare.
            std::cout << where << " starts with " << handedOn << " handed on from the first; its walkthrough is not played\n";
            continue;
        }
        vhost::ScriptRunner secondRunner(second->b, second->TempPath("second.sav"));
        RunLines(secondRunner, steps, 0, steps.size(), *second, "the second battle");
        const Outcome outcome = OutcomeOf(*second);
        EXPECT_EQ(Describe(outcome), Describe(freshOutcome))
            << "the walkthrough in " << where << "; its journal and a fresh plug-in's "
            << FirstDifference(fresh.JournalSince(freshStart.playFrom), second->JournalSince(secondStart.playFrom));
    }
}

} // namespace vtest
