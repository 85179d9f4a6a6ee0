// What the tests of the six training missions and of their frame share,
// beside the kit (vhost/testing): a training battle walked step by step on
// the kit's battle fixture, the narrator's lines and the timers as the
// journal shows them, the sweep of what Setup and the opening arm, and
// the saved blocks' fields.
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vhost/testing/BlockLayout.h"
#include "vhost/testing/Matchers.h"
#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"
#include "vhost/testing/SecondBattle.h"

namespace primer {

// The kit under the training missions' names too.
using namespace vtest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::SizeIs;

// A narrator line as the journal shows it: actor 10, waited for, after
// `delay` ms.
inline std::string Said(unsigned line, unsigned delay = 800)
{
    return "DialoguePlayLine(10, " + std::to_string(line) + ", true, " + std::to_string(delay) +
           ", -1, -1, -1, true, -1, true)";
}

// Narrator lines one after the other, each after `delay` ms.
inline Lines Says(std::initializer_list<unsigned> lines, unsigned delay = 800)
{
    Lines out;
    for (unsigned l : lines)
        out.push_back(Said(l, delay));
    return out;
}

// A countdown timer armed with user value -1; seconds as the journal shows
// them.
inline std::string Timer(unsigned timer, const std::string& seconds)
{
    return TimerArmed(timer, seconds);
}

// A story step's precondition: when it does not hold, the test stops here
// (PreconditionFailed) instead of going on from the wrong point.
inline void Require(bool holds, const std::string& what)
{
    if (!holds)
        FailPrecondition(what);
}

// A report handed to the plug-in's Event past the host's triggers: for
// guards the host never reaches (a report after the end, a value that names
// nothing of the mission, a player the mission never arms for).
struct OutsideReport {
    const char* what;
    int code;
    unsigned a1 = 0, a2 = 0, a3 = 0;
};

// Each report, called outside the host, makes no facade call.
inline void ExpectNoCallsOutsideHost(vtest::Mission& m, const std::vector<OutsideReport>& reports)
{
    for (const OutsideReport& r : reports)
        EXPECT_THAT(m.CallEventOutsideHost(r.code, r.a1, r.a2, r.a3), IsEmpty()) << r.what;
}

// A training mission's battle on the kit's fixture (plug-in `m`, its battle
// `b`), set up unless the test asks otherwise, walked step by step: each
// step looks at the reports after the last one a step looked at (the mark).
class TrainingTest : public ::testing::Test {
protected:
    // Training missions switch saving off in Setup; their tests still check
    // the blocks their Save and Load entry points write and read.
    explicit TrainingTest(const std::string& plugin, bool setUp = true) : m(plugin), b(m.b), m_SetUp(setUp)
    {
        m.SaveEvenWhenSwitchedOff();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m.attached);
        if (m_SetUp)
            m.Setup();
    }

    // Fires a report the mission armed (the test stops when nothing was);
    // later look-ups start from its delivery. Gives how many registrations
    // it satisfied.
    std::size_t Fire(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        m_Mark = m.Fire(code, a1, a2, a3);
        return m.CountInJournal(b.JournalText(m_Mark), m_Mark);
    }
    // The calls the handler of a fired report makes.
    Lines FireAndCalls(int code, unsigned a1 = 0, unsigned a2 = 0, unsigned a3 = 0)
    {
        Fire(code, a1, a2, a3);
        return m.CallsOf(m_Mark);
    }
    // Pending registrations of `code` whose first value is `a1`.
    std::size_t PendingFor(int code, unsigned a1) const { return vtest::PendingFor(b, code, a1); }

    // The journal index of the first report matching `pattern` after the
    // mark, letting timers report one at a time until it comes (the test
    // stops when it never does); the mark moves there.
    std::size_t RunUntilReport(const std::string& pattern, int limit = 40)
    {
        m_Mark = m.AwaitReport(pattern, m_Mark + 1, limit);
        return m_Mark;
    }
    std::size_t RunUntilTimer(unsigned timer, int limit = 40) { return RunUntilReport(TimerReport(timer), limit); }
    // The calls of timer `timer`'s next report (user value -1).
    Lines RunTimer(unsigned timer) { return CallsOfDelivery(RunUntilTimer(timer)); }

    // The facade calls made by the delivery at journal index `at`.
    Lines CallsOfDelivery(std::size_t at) const { return at < b.JournalSize() ? m.CallsOf(at) : Lines{}; }
    // The calls that the k-th delivery of a report matching `pattern` from
    // journal index `from` on made.
    Lines CallsAfter(const std::string& pattern, std::size_t from = 0, int k = 0) const
    {
        return m.CallsAfterReport(pattern, from, k);
    }
    // How many journal lines from `from` on match `pattern`.
    std::size_t Count(const std::string& pattern, std::size_t from = 0) const { return m.CountInJournal(pattern, from); }
    // How many deliveries of `report` since journal index `from` made any call.
    int NoisyReports(const std::string& report, std::size_t from) const { return m.NoisyReports(report, from); }

    // Resumes a saved game whose block is `block` in a fresh plug-in;
    // whether Load took it, and in `calls` what it called.
    bool LoadBlock(const Bytes& block, Lines* calls = nullptr)
    {
        const std::size_t mark = m.Mark();
        const bool ok = m.LoadBlock(block);
        if (calls)
            *calls = m.CallsSince(mark);
        return ok;
    }
    // Saves and resumes in a fresh plug-in; the calls Load made. Later
    // look-ups start after it.
    Lines SaveAndResume()
    {
        const std::size_t mark = m.Mark();
        m.SaveAndLoad();
        ForgetSoFar();
        return m.CallsSince(mark);
    }

    // Later look-ups start after everything that has happened so far.
    void ForgetSoFar() { m_Mark = b.JournalSize() - 1; }

    vtest::Mission m;
    vhost::Battle& b;
    std::size_t m_Mark = 0; // the last report a test step looked at

private:
    bool m_SetUp;
};

// A fresh battle of `plugin`, set up; for the registration sweep.
inline std::unique_ptr<vtest::Mission> SetUpBattle(const std::string& plugin)
{
    auto m = std::make_unique<vtest::Mission>(plugin);
    m->Setup();
    return m;
}

// A training mission's saved block: the version word ("StateVersion"),
// then `fields` in saved order.
inline vtest::BlockLayout TrainingLayout(std::vector<vtest::BlockField> fields)
{
    fields.insert(fields.begin(), vtest::BlockField{"StateVersion", 4});
    return vtest::BlockLayout(std::move(fields));
}
// The block of Primer_Op_1, _2, _5 and _6: the version and `count`
// reserved words, "Reserved[0]" ...
inline vtest::BlockLayout ReservedWordsLayout(unsigned count)
{
    std::vector<vtest::BlockField> fields;
    vtest::AddWords(fields, "Reserved", count);
    return TrainingLayout(std::move(fields));
}

// Whatever a battle before it in the loaded plug-in left in the block
// (every field but the version 1, through a load, which no field's
// Setup value is), Setup starts every field as a freshly loaded plug-in
// does.
inline void ExpectSetupStartsEveryFieldAfresh(const std::string& plugin, const vtest::BlockLayout& layout)
{
    vtest::Mission fresh(plugin);
    vtest::Mission filled(plugin);
    ASSERT_TRUE(fresh.attached);
    ASSERT_TRUE(filled.attached);
    // Training missions switch saving off in Setup.
    fresh.SaveEvenWhenSwitchedOff();
    filled.SaveEvenWhenSwitchedOff();
    vtest::ExpectSetupStartsEveryFieldAfresh(fresh, filled, layout, vtest::EveryFieldBut(layout, 1));
    // The layout covers the whole block: no field goes unchecked.
    EXPECT_EQ(fresh.SaveBlock().size(), layout.Size());
}

} // namespace primer
