// Host behaviours of the exploration battles (Marshborn_Op_2) and of the
// battles that count down on the host's script timer (Marshborn_Op_4):
//   EffectPlayWayPoint     both forms: a fresh effect instance ("Effect#n")
//                          through the instance out-parameter
//   TimerStartScriptTimer  the battle has one script timer, named 1: every
//                          start answers 1 and (re)starts it with its
//                          seconds; when they have run out in unpaused game
//                          time the host reports code 82 with a1 = 1, once to
//                          every RegisterScriptTimerCompleted(1) pending then
//   TimerPauseScriptTimer  (true) holds the running timer with the seconds it
//                          has left; (false) lets a held timer run on
//   TimerStopScriptTimer   stops the timer: it reports nothing
// The timer is kept with the battle, saved games included. A test's answers
// for these methods still take precedence.
#include <cstdint>
#include <sstream>
#include <string>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

constexpr int kScriptTimerCompleted = 82;
// The name of the battle's one script timer.
constexpr std::uint32_t kTheScriptTimer = 1;

struct ScriptTimers : BattleExtension {
    enum State : int { Idle = 0, Running = 1, Paused = 2 };

    // How many starts the battle has seen; kept in the saved state as it
    // always was, so that battles saved before every start answered 1 load.
    std::uint32_t started = 0;
    int state = Idle;
    double due = 0.0;  // game time it completes at, while running
    double left = 0.0; // seconds it still has, while paused

    std::string Save() const override
    {
        std::ostringstream out;
        out.precision(17);
        out << started << ' ' << state << ' ' << due << ' ' << left;
        return out.str();
    }
    bool Load(const std::string& text) override
    {
        std::istringstream in(text);
        in.exceptions(std::ios::badbit); // running out of memory throws, not taken for bad text
        std::uint32_t n = 0;
        if (!(in >> n))
            return false;
        int st = Idle;
        double d = 0.0, l = 0.0;
        // A battle saved before the timer's state was kept holds the count only.
        if (in >> st) {
            if (!(in >> d >> l) || st < Idle || st > Paused)
                return false;
        }
        started = n;
        state = st;
        due = d;
        left = l;
        return true;
    }
};

void SetFirstOut(Call& c, std::uint32_t value)
{
    for (int i = 0; i < c.argc(); ++i) {
        if (c.arg(i).out && c.arg(i).kind == Kind::U32) {
            c.SetOut(i, Value::U(value));
            return;
        }
    }
}

ScriptTimers& Timers(Battle& b)
{
    return b.Extension<ScriptTimers>("script-timers");
}

void Schedule(Battle& b, ScriptTimers& t, double seconds)
{
    b.CancelScheduledReports(kScriptTimerCompleted);
    t.state = ScriptTimers::Running;
    t.due = b.GameTime() + (seconds > 0.0 ? seconds : 0.0);
    t.left = 0.0;
    Report r;
    r.code = kScriptTimerCompleted;
    r.a1 = kTheScriptTimer;
    b.ScheduleReport(t.due, r);
}

} // namespace

void InstallExplorationBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("EffectPlayWayPoint", [&b](Call& c) {
        SetFirstOut(c, b.Create("Effect"));
        return Value();
    });
    Timers(b);
    set.Add("TimerStartScriptTimer", [&b](Call& c) {
        ScriptTimers& t = Timers(b);
        Schedule(b, t, static_cast<double>(c.F(0)));
        ++t.started;
        return Value::U(kTheScriptTimer);
    });
    set.Add("TimerPauseScriptTimer", [&b](Call& c) {
        ScriptTimers& t = Timers(b);
        if (t.state == ScriptTimers::Running && t.due <= b.GameTime())
            t.state = ScriptTimers::Idle; // it has run out and reported
        if (c.B(0) && t.state == ScriptTimers::Running) {
            b.CancelScheduledReports(kScriptTimerCompleted);
            t.left = t.due > b.GameTime() ? t.due - b.GameTime() : 0.0;
            t.state = ScriptTimers::Paused;
        } else if (!c.B(0) && t.state == ScriptTimers::Paused) {
            Schedule(b, t, t.left);
        }
        return Value();
    });
    set.Add("TimerStopScriptTimer", [&b](Call&) {
        ScriptTimers& t = Timers(b);
        b.CancelScheduledReports(kScriptTimerCompleted);
        t.state = ScriptTimers::Idle;
        t.left = 0.0;
        return Value();
    });
}

} // namespace vhost
