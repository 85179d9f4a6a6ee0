// Host behaviours of the exploration battles (Marshborn_Op_2):
//   EffectPlayWayPoint     both forms: a fresh effect instance ("Effect#n")
//                          through the instance out-parameter
//   TimerStartScriptTimer  the host's script timers are numbered from 1 in
//                          the order they are started in a battle (so the
//                          first one started is the one TimerStopScriptTimer(1)
//                          stops); the number is returned
// A test's answers for these methods still take precedence.
#include <cstdint>
#include <string>

#include "vhost/Behaviours.h"

namespace vhost {

namespace {

struct ScriptTimers : BattleExtension {
    std::uint32_t started = 0;

    std::string Save() const override { return std::to_string(started); }
    bool Load(const std::string& text) override
    {
        try {
            started = static_cast<std::uint32_t>(std::stoul(text));
        } catch (...) {
            return false;
        }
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

} // namespace

void InstallExplorationBehaviours(BehaviourSet& set)
{
    Battle& b = set.battle();
    set.Add("EffectPlayWayPoint", [&b](Call& c) {
        SetFirstOut(c, b.Create("Effect"));
        return Value();
    });
    b.Extension<ScriptTimers>("script-timers");
    set.Add("TimerStartScriptTimer",
            [&b](Call&) { return Value::U(++b.Extension<ScriptTimers>("script-timers").started); });
}

} // namespace vhost
