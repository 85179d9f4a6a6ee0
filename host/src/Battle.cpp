/*
 * Stands in for the game during a battle and drives a mission plug-in through a zeroed facade
 * whose entry points it fills from the attached plug-in. Each facade call lands in OnCall, which
 * converts text and dialogue-node arguments and computes a result: the method's behaviour, else
 * DefaultBehaviour, then any canned answer rules. OnCall then journals the call with its final
 * out-values. Arming methods become pending registrations that Fire matches against reported codes
 * and delivers through CallEvent, while countdown timers and scheduled reports fall due as
 * AdvanceTo and the handlers' own waits move the game clock. Calls nest through Enter and Leave:
 * reports fired inside a call are queued and are drained by the outermost Leave. Names and created
 * things map to stable IDs, and texts are interned to the indices that string Values carry.
 */
#include "vhost/Battle.h"
#include "vhost/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "ArgPack.h"
#include "DialogueStreamNodeParams.h"
#include "Triggers.h"
#include "vhost/Behaviours.h"
#include "vhost/Plugin.h"

namespace vhost {

// A report's code as the journal shows it: its name, or its number when the
// code table has none.
static std::string ReportCodeText(int code)
{
    // A name of "?" counts as no name, so an unknown code such as 9999 shows as "9999".
    const char* name = CodeName(code);
    return std::strcmp(name, "?") != 0 ? std::string(name) : std::to_string(code);
}


// ---- Value -----------------------------------------------------------------

std::uint32_t Value::AsU32() const
{
    switch (kind) {
    case Kind::F32:
        // Covers zero, negatives and NaN, since NaN fails both comparisons: NaN and anything above
        // -1 give 0, while -1 and below wrap through int32, so -2.5f becomes -2 and then
        // 0xFFFFFFFE.
        if (!(f > 0.0f))
            return f <= -1.0f ? static_cast<std::uint32_t>(static_cast<std::int32_t>(f)) : 0u;
        // Saturates at the top, so 5e9f gives 0xFFFFFFFF; otherwise it truncates toward zero, so
        // 3.9f gives 3.
        return f >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(f);
    case Kind::Bool:
        return b ? 1u : 0u;
    default:
        return u;
    }
}

// Every kind other than F32, I32 and Bool reads the raw u, so a string value gives its interned
// index as a number.
double Value::AsDouble() const
{
    switch (kind) {
    case Kind::F32: return f;
    case Kind::I32: return i;
    case Kind::Bool: return b ? 1.0 : 0.0;
    default: return u;
    }
}

// ---- Call --------------------------------------------------------------------

const char* Call::name() const
{
    // An ID with no MethodInfo gives an empty name rather than null.
    const MethodInfo* m = FindMethod(m_Method);
    return m ? m->name : "";
}
int Call::argc() const { return m_Args.count; }
const Value& Call::arg(int i) const
{
    // An out-of-range index yields one shared default Value, so F, B, U and Str of a missing
    // argument read that instead of failing.
    static const Value none;
    return i >= 0 && i < m_Args.count ? m_Args.vals[i] : none;
}
float Call::F(int i) const { return static_cast<float>(arg(i).AsDouble()); }
bool Call::B(int i) const { return arg(i).AsU32() != 0; }
std::string Call::Str(int i) const
{
    const Value& v = arg(i);
    // Only a string-kind argument is looked up in the battle's intern table; any other kind gives
    // an empty string.
    return v.kind == Kind::Str ? m_Battle.Interned(v.u) : std::string();
}

void Call::SetOut(int i, const Value& v)
{
    // Writes nothing for an index past the count or for an argument with no reference, which
    // includes node arguments, since OnCall nulls their reference after copying them.
    if (i < 0 || i >= m_Args.count || !m_Args.refs[i])
        return;
    void* p = m_Args.refs[i];
    switch (m_Args.refKind[i]) {
    case Ref::U32: *static_cast<unsigned int*>(p) = v.AsU32(); break;
    // Passes through AsU32, so a float -2.5 stores -2 and a float 7.9 stores 7.
    case Ref::I32: *static_cast<int*>(p) = static_cast<int>(v.AsU32()); break;
    case Ref::F32: *static_cast<float*>(p) = static_cast<float>(v.AsDouble()); break;
    case Ref::Bool: *static_cast<bool*>(p) = v.AsU32() != 0; break;
    case Ref::Layer: *static_cast<L_TERRAIN_LAYER*>(p) = static_cast<L_TERRAIN_LAYER>(static_cast<int>(v.AsU32())); break;
    case Ref::Vec: {
        auto* vec = static_cast<L_Vector*>(p);
        // Copies the three components held in v.v, whatever the Value's kind.
        vec->x = v.v[0];
        vec->y = v.v[1];
        vec->z = v.v[2];
        break;
    }
    default: break;
    }
}

// ---- Battle ------------------------------------------------------------------

namespace {
// Appends the UTF-8 form of n UTF-16 units to out.
void AppendUtf8(std::string& out, const char16_t* s, unsigned int n)
{
    // Reserves n bytes as a lower bound, since each unit yields at least one byte.
    out.reserve(out.size() + n);
    for (unsigned int k = 0; k < n; ++k) {
        unsigned int c = s[k];
        // A high surrogate followed by a low one combines into one code point: 0xD83D then 0xDE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
        if (c >= 0xD800 && c < 0xDC00 && k + 1 < n && s[k + 1] >= 0xDC00 && s[k + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[k + 1] - 0xDC00);
            ++k;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // half a pair has no character: the replacement one keeps the text UTF-8
        }
        // Standard UTF-8 by range: 0xE9 becomes 0xC3 0xA9, and 0x1F600 takes the four-byte branch.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// Strings equal only strings with the same intern index. If either side is a float, they compare
// as doubles, so U(3) equals F(3.0). Otherwise they compare through AsU32, so Bool true equals
// U(1).
bool ArgEquals(const Value& want, const Value& got)
{
    if (want.kind == Kind::Str || got.kind == Kind::Str)
        return want.kind == got.kind && want.u == got.u;
    if (want.kind == Kind::F32 || got.kind == Kind::F32)
        return want.AsDouble() == got.AsDouble();
    return want.AsU32() == got.AsU32();
}

// The kind of thing a creating method makes, from its name: the family
// prefix ("UnitCreate..." makes a "Unit").
std::string KindOf(const std::string& method)
{
    // The search starts at index 1 so the leading capital is not taken as the cut: "UnitCreate"
    // gives "Unit", and a name with no later capital is returned whole.
    std::size_t end = 1;
    while (end < method.size() && !(method[end] >= 'A' && method[end] <= 'Z'))
        ++end;
    return method.substr(0, end);
}
} // namespace

// The facade is zeroed so every entry point starts null until a plug-in is held, and m_Host is set
// afterwards so From can find this battle.
Battle::Battle() : m_Facade(new BattleScriptInterface)
{
    std::memset(static_cast<void*>(m_Facade.get()), 0, sizeof(BattleScriptInterface));
    m_Facade->m_Host = this;
    InstallBehaviours();
}

Battle::~Battle()
{
    // Releases the plug-in and clears its entry points before the facade goes away.
    Detach();
}

Battle& Battle::From(const BattleScriptInterface* bsi)
{
    // Recovers the battle from the facade pointer the plug-in passes back, and refuses a null
    // facade or one whose m_Host is unset.
    if (!bsi || !bsi->m_Host)
        throw std::logic_error("facade call on a facade that no battle owns");
    return *static_cast<Battle*>(bsi->m_Host);
}

bool Battle::Attach(const std::string& pluginPath, std::string* error)
{
    // Detaching first means a failed open leaves the battle with no plug-in at all, with the
    // reason left to Plugin::Open's error.
    Detach();
    std::unique_ptr<Plugin> plugin = Plugin::Open(pluginPath, error);
    if (!plugin)
        return false;
    Hold(std::move(plugin), pluginPath);
    return true;
}

// Copies the plug-in's six entry points into the facade; Setup, Skip, Abort, CallSave, CallLoad
// and CallEvent call through these copies.
void Battle::Hold(std::unique_ptr<Plugin> plugin, std::string path) noexcept
{
    m_Plugin = std::move(plugin);
    m_PluginPath = std::move(path);
    m_Facade->m_Setup = m_Plugin->setup;
    m_Facade->m_Event = m_Plugin->event;
    m_Facade->m_Skip = m_Plugin->skip;
    m_Facade->m_Abort = m_Plugin->abort;
    m_Facade->m_Save = m_Plugin->save;
    m_Facade->m_Load = m_Plugin->load;
}

void Battle::HandPluginTo(Battle& next)
{
    // Handing a plug-in to the same battle is a no-op rather than a detach.
    if (&next == this)
        return;
    if (!m_Plugin)
        throw std::logic_error("no plug-in to hand over");
    if (m_Depth > 0 || next.m_Depth > 0)
        throw std::logic_error("a plug-in is handed over between calls, not inside one");
    // The path is copied first, the one step that can fail (for want of
    // memory): nothing has changed yet then. The rest cannot fail, so the
    // plug-in is never lost between the two battles.
    std::string path = m_PluginPath;
    // Both Detach calls also clear the stopped reason, so the receiving battle starts able to run,
    // and this one is left with no plug-in or path.
    next.Detach();
    std::unique_ptr<Plugin> plugin = std::move(m_Plugin);
    Detach();
    next.Hold(std::move(plugin), std::move(path));
}

void Battle::DropPlugin()
{
    // The pointers are cleared before the plug-in is released, so the facade holds none into it
    // once it is gone.
    m_Facade->m_Setup = nullptr;
    m_Facade->m_Event = nullptr;
    m_Facade->m_Skip = nullptr;
    m_Facade->m_Abort = nullptr;
    m_Facade->m_Save = nullptr;
    m_Facade->m_Load = nullptr;
    m_Plugin.reset();
}

void Battle::Detach()
{
    DropPlugin();
    m_PluginPath.clear();
    // Clearing the stopped reason lets a newly attached plug-in run on this battle again.
    m_Stopped.clear();
}

void Battle::RequireGoing() const
{
    // A non-empty m_Stopped blocks further calls and reports, except while m_Loading is set.
    if (!m_Stopped.empty() && !m_Loading)
        throw std::logic_error("the battle has stopped: " + m_Stopped);
}

void Battle::Enter()
{
    RequireGoing();
    if (!m_Plugin)
        throw std::logic_error("no plug-in attached");
    // Only the outermost entry records where its call began; nested entries, such as an event
    // raised during a call, just deepen the count.
    if (m_Depth++ == 0)
        m_CallStart = m_GameTime;
}

void Battle::Leave()
{
    // Only the outermost Leave delivers. Its target is the call's start and its horizon is the
    // clock after the call, so anything due during the handler's waits arrives once the call
    // returns.
    if (--m_Depth > 0)
        return;
    DeliverDue(m_CallStart, m_GameTime);
}

void Battle::Setup()
{
    Enter();
    // Enter has already refused a missing plug-in.
    m_Facade->m_Setup(m_Facade.get());
    Leave();
}

void Battle::Skip()
{
    Enter();
    m_Facade->m_Skip(m_Facade.get());
    Leave();
}

void Battle::Abort()
{
    Enter();
    m_Facade->m_Abort(m_Facade.get());
    Leave();
}

bool Battle::CallSave(L_File& file)
{
    Enter();
    bool ok = m_Facade->m_Save(m_Facade.get(), file);
    Leave();
    return ok;
}

bool Battle::CallLoad(L_File& file)
{
    Enter();
    bool ok = m_Facade->m_Load(m_Facade.get(), file);
    Leave();
    return ok;
}

// ---- Triggers ----------------------------------------------------------------

// Codes the game reports without a registration; 125 among them: a unit
// that follows a script path reports its end whether or not the mission
// asked for it.
bool Battle::IsHostOwnCode(int code)
{
    switch (code) {
    case 3: case 93: case 98: case 124: case 125: case 137: case 143: case 145: case 166:
        return true;
    default:
        return false;
    }
}

// A method with no trigger spec arms nothing.
void Battle::Arm(const std::string& method, Call& call)
{
    const TriggerSpec* trigger = FindTrigger(method);
    if (!trigger)
        return;
    Registration r;
    // The sequence number breaks ties between timers and scheduled reports that are due at the
    // same time.
    r.seq = m_NextSeq++;
    r.code = trigger->code;
    r.method = method;
    // A slot character '0' to '9' names the call argument that slot must match; for example, '2'
    // at slot 0 stores call.U(2) in a[0] and sets fixed to 0b001. Any other character leaves that
    // slot free.
    for (int k = 0; k < 3; ++k) {
        char c = trigger->slots[k];
        if (c >= '0' && c <= '9') {
            r.a[k] = call.U(c - '0');
            r.fixed |= static_cast<std::uint8_t>(1u << k);
        }
    }
    // A countdown takes its delay in seconds from argument 1, with negatives clamped to 0: at game
    // time 10, a delay of 5 gives a due time of 15.
    if (trigger->code == BSE_COUNTDOWN_TIMER_EXPIRED) {
        r.timer = true;
        r.due = m_GameTime + std::max(0.0, static_cast<double>(call.F(1)));
    }
    m_Pending.push_back(r);
}

std::size_t Battle::PendingCount(int code) const
{
    // Counts timers too, not only event registrations.
    return static_cast<std::size_t>(std::count_if(m_Pending.begin(), m_Pending.end(),
                                                  [&](const Registration& r) { return r.code == code; }));
}

std::optional<Registration> Battle::FindPending(int code, std::optional<std::uint32_t> a1,
                                                std::optional<std::uint32_t> a2,
                                                std::optional<std::uint32_t> a3) const
{
    // A slot is checked only when the registration fixes it and the caller supplies it, so nullopt
    // acts as a wildcard. The first match in arming order is returned.
    const std::optional<std::uint32_t> given[3] = {a1, a2, a3};
    for (const Registration& r : m_Pending) {
        if (r.code != code)
            continue;
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k)
            if ((r.fixed >> k & 1) && given[k] && *given[k] != r.a[k])
                ok = false;
        if (ok)
            return r;
    }
    return std::nullopt;
}

std::size_t Battle::Fire(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    RequireGoing();
    // Inside a plug-in call, the report waits in m_Queued until the outermost Leave drains it, and
    // nothing counts as delivered yet.
    if (InsideCall()) {
        m_Queued.push_back(Report{code, a1, a2, a3});
        return 0;
    }
    const std::uint32_t vals[3] = {a1, a2, a3};
    std::vector<Registration> matched;
    // Matching registrations are removed, so each arming answers one occurrence. Timers never
    // match a fired report; they fall due through DeliverDue.
    for (auto it = m_Pending.begin(); it != m_Pending.end();) {
        bool ok = it->code == code && !it->timer;
        for (int k = 0; k < 3 && ok; ++k)
            if ((it->fixed >> k & 1) && it->a[k] != vals[k])
                ok = false;
        if (ok) {
            matched.push_back(*it);
            it = m_Pending.erase(it);
        } else {
            ++it;
        }
    }
    // A host-own code with no registration is still delivered, with all slots free.
    if (matched.empty() && IsHostOwnCode(code)) {
        Registration r;
        r.code = code;
        matched.push_back(r);
    }
    // One occurrence satisfies every registration it matches; once one of
    // its deliveries has ended the battle, the game delivers no further
    // one (a report fired after the end still arrives, and shows).
    const bool endedBefore = Ended();
    std::size_t delivered = 0;
    for (const Registration& r : matched) {
        // The end check runs before each delivery, so an EndGame inside one handler stops the rest
        // of that occurrence's deliveries.
        if (!endedBefore && Ended())
            break;
        Deliver(r, a1, a2, a3);
        ++delivered;
    }
    return delivered;
}

void Battle::Deliver(const Registration& reg, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    // A report after the end is noted as an anomaly but still reaches the plug-in.
    if (Ended()) {
        m_Anomalies.push_back("report after the end: Event(" + ReportCodeText(reg.code) + ", " + std::to_string(a1) +
                              ", " + std::to_string(a2) + ", " + std::to_string(a3) + ")");
    }
    // What the host knows of the world once the report is true.
    switch (reg.code) {
    case BSE_UNIT_KILLED:
    case BSE_BUILDING_KILLED:
    case BSE_BUILDING_DESTROYED:
    case BSE_OBJECT_DESTROYED:
    case BSE_UNIT_SPAWN_ELIMINATED:
        MarkDead(a1);
        break;
    case BSE_UNIT_SELECTED: {
        // A selected unit can be deselected: the selection registration
        // leaves a deselection registration behind.
        Registration d;
        // The new deselection registration fixes slot 0 to the selected unit, so only that unit's
        // deselection matches it.
        d.seq = m_NextSeq++;
        d.code = BSE_UNIT_DESELECTED;
        d.a[0] = a1;
        d.fixed = 1;
        m_Pending.push_back(d);
        break;
    }
    default:
        break;
    }
    CallEvent(reg.code, a1, a2, a3);
}

void Battle::CallEvent(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    RequireGoing();
    Entry e;
    e.method = -1;
    e.time = m_GameTime;
    // The event is journaled before the plug-in runs, so its entry precedes the calls its handler
    // makes. It is stored as method -1 with four arguments: the code and the three slots.
    e.argBegin = static_cast<std::uint32_t>(m_JournalArgs.size());
    e.argc = 4;
    m_JournalArgs.push_back(Value::I(code));
    m_JournalArgs.push_back(Value::U(a1));
    m_JournalArgs.push_back(Value::U(a2));
    m_JournalArgs.push_back(Value::U(a3));
    Record(e);
    Enter();
    m_Facade->m_Event(m_Facade.get(), static_cast<BSEvent>(code), a1, a2, a3);
    Leave();
}

void Battle::CallEventOutsideTriggers(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    // Goes straight to the plug-in, consuming no registration and marking nothing dead.
    CallEvent(code, a1, a2, a3);
}

// One step's deliveries. `target` is the time the step was meant to reach
// and `horizon` how far its deliveries go: every queued report, then every
// timer and scheduled report due by the horizon, in due order, the clock
// moved on to each one's due time. A handler that begins by the target
// extends the horizon to where it leaves the clock (what falls due while it
// plays comes after it); a late one does not, so handlers whose lines keep
// more reminders due than they can play cannot keep the step going.
void Battle::DeliverDue(double target, double horizon)
{
    // Deliveries below call Leave at depth zero, which re-enters here; the flag returns at once,
    // so this outer loop keeps control of ordering.
    if (m_Draining)
        return;
    m_Draining = true;
    // The guard clears the flag on every exit, including an exception from a handler.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_Draining};
    // Timers re-armed to report at once, again and again, would hold the
    // clock still for ever: past this many deliveries at one game time the
    // step gives up and says so.
    constexpr int kMaxAtOneTime = 100000;
    int atOneTime = 0;
    double lastTime = m_GameTime;
    // Nothing past the time limit is ever delivered, even if the horizon grows.
    horizon = std::min(horizon, m_TimeLimit);
    for (;;) {
        if (m_GameTime != lastTime) {
            lastTime = m_GameTime;
            atOneTime = 0;
        } else if (++atOneTime > kMaxAtOneTime) {
            m_Anomalies.emplace_back("reports keep falling due without game time passing; the step stopped");
            break;
        }
        const bool onTime = m_GameTime <= target;
        // Queued reports go first, oldest first, at the current time without moving the clock.
        if (!m_Queued.empty()) {
            Report r = m_Queued.front();
            m_Queued.erase(m_Queued.begin());
            Fire(r);
        } else {
            // Once the battle is over the game's clock no longer runs
            // timers; only a report fired on purpose still arrives (and
            // shows as an anomaly).
            if (Ended())
                break;
            // The earliest timer within the horizon, with ties going to the lower sequence number.
            auto best = m_Pending.end();
            for (auto it = m_Pending.begin(); it != m_Pending.end(); ++it)
                if (it->timer && it->due <= horizon &&
                    (best == m_Pending.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq)))
                    best = it;
            auto sched = m_Scheduled.end();
            for (auto it = m_Scheduled.begin(); it != m_Scheduled.end(); ++it)
                if (it->due <= horizon &&
                    (sched == m_Scheduled.end() || it->due < sched->due || (it->due == sched->due && it->seq < sched->seq)))
                    sched = it;
            // An earlier due time wins, then the lower sequence: a timer due at 5 with seq 7
            // yields to a scheduled report due at 5 with seq 3.
            const bool timerFirst = best != m_Pending.end() &&
                                    (sched == m_Scheduled.end() || best->due < sched->due ||
                                     (best->due == sched->due && best->seq < sched->seq));
            if (!timerFirst && sched == m_Scheduled.end())
                break;
            const double due = timerFirst ? best->due : sched->due;
            // The clock never moves back for an overdue item, and system time moves by the same
            // step.
            if (due > m_GameTime) {
                m_SystemTime += due - m_GameTime;
                m_GameTime = due;
            }
            // This is judged after the clock moves, so an item due past the target does not extend
            // the horizon.
            const bool began = m_GameTime <= target;
            if (timerFirst) {
                Registration r = *best;
                m_Pending.erase(best);
                // A timer reports its slot 0 and slot 2 as stored, and 0 for slot 1.
                Deliver(r, r.a[0], 0, r.a[2]);
            } else {
                Report r = sched->report;
                m_Scheduled.erase(sched);
                Fire(r);
            }
            // With target and horizon both at 10, a timer due at 10 whose handler waits 3 s moves
            // the horizon to 13. Timers due up to 13 then run in the same step.
            if (began)
                horizon = std::max(horizon, std::min(m_GameTime, m_TimeLimit));
            continue;
        }
        if (onTime)
            horizon = std::max(horizon, std::min(m_GameTime, m_TimeLimit));
    }
}

// ---- Time ----------------------------------------------------------------------

std::optional<double> Battle::NextTimerDue() const
{
    std::optional<double> best;
    for (const Registration& r : m_Pending)
        if (r.timer && (!best || r.due < *best))
            best = r.due;
    for (const Scheduled& r : m_Scheduled)
        if (!best || r.due < *best)
            best = r.due;
    return best;
}

void Battle::ScheduleReport(double due, const Report& report)
{
    // A due time in the past is clamped to now, and the sequence number shares the counter with
    // registrations, so ties order by creation.
    m_Scheduled.push_back(Scheduled{std::max(due, m_GameTime), m_NextSeq++, report});
}

std::size_t Battle::CancelScheduledReports(int code)
{
    const std::size_t before = m_Scheduled.size();
    m_Scheduled.erase(std::remove_if(m_Scheduled.begin(), m_Scheduled.end(),
                                     [code](const Scheduled& s) { return s.report.code == code; }),
                      m_Scheduled.end());
    // Returns how many scheduled reports were removed; timers are untouched.
    return before - m_Scheduled.size();
}

void Battle::AdvanceTo(double time)
{
    if (InsideCall())
        throw std::logic_error("time can only be advanced between calls");
    RequireGoing();
    // The target is capped at the limit, and DeliverDue caps its horizon the same way.
    time = std::min(time, m_TimeLimit);
    DeliverDue(time, time);
    // Handlers that waited past the target leave the clock where they put it; otherwise the clock
    // lands exactly on the target.
    if (time > m_GameTime) {
        m_SystemTime += time - m_GameTime;
        m_GameTime = time;
    }
}

void Battle::Advance(double seconds)
{
    // A negative or zero step still delivers whatever is already due.
    AdvanceTo(m_GameTime + std::max(0.0, seconds));
}

bool Battle::RunNextTimer()
{
    std::optional<double> due = NextTimerDue();
    // A timer beyond the time limit counts as none.
    if (!due || *due > m_TimeLimit)
        return false;
    // An overdue item runs at the current time, since the clock is not moved back.
    AdvanceTo(std::max(*due, m_GameTime));
    return true;
}

void Battle::SetLineLength(std::uint32_t actor, std::uint32_t line, float seconds)
{
    m_LineLengths[{actor, line}] = seconds;
}

float Battle::LineLength(std::uint32_t actor, std::uint32_t line) const
{
    auto it = m_LineLengths.find({actor, line});
    // A pair never set gets m_DefaultLineLength.
    return it == m_LineLengths.end() ? m_DefaultLineLength : it->second;
}

// ---- Map -----------------------------------------------------------------------

std::uint32_t Battle::Id(const std::string& name)
{
    // An absent name answers kNone and is given no ID.
    if (m_Absent.count(name))
        return kNone;
    auto it = m_Ids.find(name);
    if (it != m_Ids.end())
        return it->second;
    // IDs are handed out on first look-up and stay the same for that name afterwards.
    std::uint32_t id = m_NextId++;
    m_Ids.emplace(name, id);
    m_Names.emplace(id, name);
    return id;
}

void Battle::DeclareAbsent(const std::string& name)
{
    m_Absent[name] = true;
}

std::uint32_t Battle::Create(const std::string& kind)
{
    // Created things are named per kind and counter: the first two units are "Unit#1" and
    // "Unit#2". They go only into m_Names, not m_Ids.
    std::uint32_t n = ++m_CreatedCount[kind];
    std::uint32_t id = m_NextId++;
    m_Names.emplace(id, kind + "#" + std::to_string(n));
    return id;
}

std::string Battle::NameOf(std::uint32_t id) const
{
    auto it = m_Names.find(id);
    return it == m_Names.end() ? std::string() : it->second;
}

std::optional<std::uint32_t> Battle::FindNamed(const std::string& name) const
{
    // Absent names give kNone, while names never seen give nullopt. Names of created things are
    // found by scanning m_Names, and no ID is allocated.
    if (m_Absent.count(name))
        return kNone;
    if (auto it = m_Ids.find(name); it != m_Ids.end())
        return it->second;
    for (const auto& [id, n] : m_Names)
        if (n == name)
            return id;
    return std::nullopt;
}

const DialogueNodeRecord* Battle::Node(std::uint32_t index) const
{
    // The index is the one OnCall stored in a node argument's value; an out-of-range index gives
    // null.
    return index < m_Nodes.size() ? &m_Nodes[index] : nullptr;
}

bool Battle::IsKnownId(std::uint32_t id) const
{
    return m_Names.count(id) != 0;
}

std::vector<std::uint32_t> Battle::KnownIds() const
{
    std::vector<std::uint32_t> out;
    out.reserve(m_Names.size());
    for (const auto& entry : m_Names)
        out.push_back(entry.first);
    // Sorted, so the listing does not depend on the map's own order.
    std::sort(out.begin(), out.end());
    return out;
}

// ---- Answers -------------------------------------------------------------------

static std::vector<int> IdsOrThrow(const std::string& method)
{
    // One name may stand for several method IDs, such as overloads, and each rule or behaviour is
    // applied to every one of them.
    std::vector<int> ids = MethodIds(method);
    if (ids.empty())
        throw std::invalid_argument("no facade method named " + method);
    return ids;
}

void Battle::Answer(const std::string& method, const Value& result)
{
    AnswerFor(method, {}, result);
}

void Battle::AnswerFor(const std::string& method, const std::vector<Value>& firstArgs, const Value& result)
{
    for (int id : IdsOrThrow(method)) {
        if (m_Answers.size() <= static_cast<std::size_t>(id))
            m_Answers.resize(static_cast<std::size_t>(id) + 1);
        // Rules are appended, and OnCall reads them newest first, so a later answer overrides an
        // earlier one. An outIndex of -1 marks a result rule.
        m_Answers[static_cast<std::size_t>(id)].push_back(AnswerRule{firstArgs, result, -1, Value()});
    }
}

void Battle::AnswerOut(const std::string& method, const std::vector<Value>& firstArgs, int argIndex, const Value& out)
{
    for (int id : IdsOrThrow(method)) {
        if (m_Answers.size() <= static_cast<std::size_t>(id))
            m_Answers.resize(static_cast<std::size_t>(id) + 1);
        m_Answers[static_cast<std::size_t>(id)].push_back(AnswerRule{firstArgs, Value(), argIndex, out});
    }
}

void Battle::ClearAnswers(const std::string& method)
{
    for (int id : IdsOrThrow(method))
        if (static_cast<std::size_t>(id) < m_Answers.size())
            m_Answers[static_cast<std::size_t>(id)].clear();
}

void Battle::SetBehaviour(const std::string& method, Behaviour behaviour)
{
    for (int id : IdsOrThrow(method)) {
        if (m_Behaviours.size() <= static_cast<std::size_t>(id))
            m_Behaviours.resize(static_cast<std::size_t>(id) + 1);
        // A later behaviour replaces an earlier one for the same method.
        m_Behaviours[static_cast<std::size_t>(id)] = behaviour;
    }
}

Value Battle::S(const std::string& text)
{
    Value v;
    v.kind = Kind::Str;
    v.u = Intern(text);
    return v;
}

std::uint32_t Battle::Intern(const std::string& text)
{
    auto it = m_StringIndex.find(text);
    if (it != m_StringIndex.end())
        return it->second;
    // Indices follow first-insertion order, and an existing text returns its old index.
    auto idx = static_cast<std::uint32_t>(m_Strings.size());
    m_Strings.push_back(text);
    m_StringIndex.emplace(text, idx);
    return idx;
}

// ---- Calls ---------------------------------------------------------------------

Value Battle::OnCall(int method, ArgPack& args)
{
    for (int i = 0; i < args.count; ++i) {
        // Text references are replaced by intern indices, so later matching and journaling compare
        // numbers. A null buffer interns an empty text.
        if (args.refKind[i] == Ref::Str) {
            const auto* s = static_cast<const L_String*>(args.refs[i]);
            // Converted into a buffer the battle keeps, so that a text
            // interned before costs no allocation.
            m_TextBuffer.clear();
            if (s->GetBuffer())
                AppendUtf8(m_TextBuffer, s->GetBuffer(), s->GetLength());
            args.vals[i].u = Intern(m_TextBuffer);
        } else if (args.refKind[i] == Ref::Node) {
            // The node's fields are copied into m_Nodes, and the argument's value becomes the
            // record's index.
            const auto* n = static_cast<const DialogueStreamNodeParams*>(args.refs[i]);
            DialogueNodeRecord r;
            r.speaker = n->speakerUnit;
            r.line = n->line;
            r.actor = n->actor;
            r.animation = n->animation;
            r.tag1 = n->eventTag1;
            r.tag2 = n->eventTag2;
            for (unsigned int k = 0; k < 8; ++k)
                r.slots[k] = n->hostWords[k];
            args.vals[i].u = static_cast<std::uint32_t>(m_Nodes.size());
            m_Nodes.push_back(r);
            args.refs[i] = nullptr; // nothing to read back
        }
    }
    Call call(*this, method, args);
    Entry e;
    e.method = method;
    e.time = m_GameTime;

    const auto idx = static_cast<std::size_t>(method);
    // An installed behaviour takes priority; otherwise DefaultBehaviour arms, creates or looks up.
    Value result = idx < m_Behaviours.size() && m_Behaviours[idx] ? m_Behaviours[idx](call) : DefaultBehaviour(call);

    if (idx < m_Answers.size() && !m_Answers[idx].empty()) {
        const auto& rules = m_Answers[idx];
        bool resultSet = false;
        bool outSet[ArgPack::kMax] = {};
        // Newest first: the first matching result rule wins, and so does the first matching rule
        // for each out index. A rule whose firstArgs is empty matches every call, and one with
        // more firstArgs than the call has arguments never matches.
        for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
            bool match = rule->firstArgs.size() <= static_cast<std::size_t>(args.count);
            for (std::size_t k = 0; match && k < rule->firstArgs.size(); ++k)
                match = ArgEquals(rule->firstArgs[k], args.vals[k]);
            if (!match)
                continue;
            if (rule->outIndex < 0 && !resultSet) {
                result = rule->result;
                resultSet = true;
            } else if (rule->outIndex >= 0 && rule->outIndex < args.count && !outSet[rule->outIndex]) {
                call.SetOut(rule->outIndex, rule->out);
                outSet[rule->outIndex] = true;
            }
        }
        // An overload without a result that hands its one ID back through an
        // out-parameter takes a result answer there, so that one answer
        // serves both forms of a look-up.
        const MethodInfo* info = FindMethod(method);
        // For example, a void overload with exactly one U32 out-parameter receives the result
        // answer there, unless an out rule already set it.
        if (resultSet && info && std::strcmp(info->result, "void") == 0) {
            int idOut = -1;
            int outs = 0;
            for (int i = 0; i < args.count; ++i) {
                if (args.refs[i] && args.refKind[i] == Ref::U32) {
                    idOut = i;
                    ++outs;
                }
            }
            if (outs == 1 && !outSet[idOut])
                call.SetOut(idOut, result);
        }
    }

    // Out-parameters as they stand after the call.
    for (int i = 0; i < args.count; ++i) {
        // This is read back after behaviours and answers, so the journal shows what the plug-in
        // will see.
        void* p = args.refs[i];
        if (!p)
            continue;
        Value& v = args.vals[i];
        switch (args.refKind[i]) {
        case Ref::U32: v.u = *static_cast<unsigned int*>(p); break;
        case Ref::I32: v.i = *static_cast<int*>(p); break;
        case Ref::F32: v.f = *static_cast<float*>(p); break;
        case Ref::Bool: v.b = *static_cast<bool*>(p); break;
        case Ref::Layer: v.i = static_cast<int>(*static_cast<L_TERRAIN_LAYER*>(p)); break;
        case Ref::Vec: {
            const auto* vec = static_cast<const L_Vector*>(p);
            v.v[0] = vec->x;
            v.v[1] = vec->y;
            v.v[2] = vec->z;
            break;
        }
        default: break;
        }
    }
    // A call's arguments are stored together in m_JournalArgs, and the entry keeps only their
    // start and count.
    e.argBegin = static_cast<std::uint32_t>(m_JournalArgs.size());
    e.argc = static_cast<std::uint8_t>(args.count);
    m_JournalArgs.insert(m_JournalArgs.end(), args.vals, args.vals + args.count);
    e.result = result;
    Record(e);
    return result;
}

Value Battle::DefaultBehaviour(Call& call)
{
    const MethodInfo* info = FindMethod(call.method());
    if (!info)
        return Value();
    // Arming methods register a trigger and return nothing.
    if (info->arms) {
        Arm(info->name, call);
        return Value();
    }
    if (info->creates) {
        // A thing the mission creates gets a fresh ID, through its first
        // ID out-parameter or as the result.
        for (int i = 0; i < call.argc(); ++i) {
            // The first U32 reference receives the new ID; if none has one, a U32 result carries
            // it.
            if (call.m_Args.refKind[i] == Ref::U32) {
                call.SetOut(i, Value::U(Create(KindOf(info->name))));
                return Value();
            }
        }
        if (info->returnsU32)
            return Value::U(Create(KindOf(info->name)));
    }
    if (info->returnsU32) {
        // A look-up by name answers the name's stable ID.
        for (int i = 0; i < call.argc(); ++i)
            if (call.arg(i).kind == Kind::Str)
                return Value::U(Id(Interned(call.arg(i).u)));
    }
    return Value();
}

void Battle::InstallBehaviours()
{
    // The battle's own behaviours, then the host's list, all through one
    // set, which refuses a second behaviour for a method.
    BehaviourSet set(*this);
    set.Add("EndGame", [this](Call& c) {
        // Only the first EndGame sets the outcome; later ones are kept as anomalies.
        ++m_EndCount;
        if (m_EndCount == 1) {
            m_Won = c.B(0);
            m_Cause = static_cast<int>(c.U(1));
        } else {
            m_Anomalies.push_back("EndGame called again (" + std::string(c.B(0) ? "true" : "false") + ", " +
                                  std::to_string(static_cast<int>(c.U(1))) + ")");
        }
        return Value();
    });
    // Whether the player may save the game (SaveGame refuses while off).
    SetBehaviour("EnableSaveLoad", [this](Call& c) {
        m_SavingEnabled = c.B(0);
        return Value();
    });
    // Both waits advance game and system time together, and a non-positive wait does nothing.
    auto wait = [this](Call& c) {
        double s = c.F(0);
        if (s > 0) {
            m_GameTime += s;
            m_SystemTime += s;
        }
        return Value();
    };
    set.Add("WaitGameTime", wait);
    set.Add("WaitSystemTime", wait);
    set.Add("GetSystemTime", [this](Call&) {
        // Milliseconds are rounded, so 1.2345 s adds 1235 to the base.
        return Value::U(m_SystemBaseMs + static_cast<std::uint32_t>(std::llround(m_SystemTime * 1000.0)));
    });
    set.Add("GetGameTime", [this](Call&) {
        return Value::U(static_cast<std::uint32_t>(std::llround(m_GameTime * 1000.0)));
    });
    set.Add("DialoguePlayLine", [this](Call& c) {
        // The long overload carries the text and background colours right
        // after the line number; the wait flag and delay follow them.
        const int k = c.argc() >= 2 && c.arg(2).kind == Kind::Color ? 2 : 0;
        float len = LineLength(c.U(0), c.U(1));
        if (c.B(2 + k)) {
            // Returns once the line has played: its delay, then its length.
            double s = c.U(3 + k) / 1000.0 + len;
            m_GameTime += s;
            m_SystemTime += s;
        }
        // The line's length in milliseconds is returned whether or not the call waited.
        return Value::U(static_cast<std::uint32_t>(std::lround(len * 1000.0f)));
    });
    set.Add("DialogueGetDialogueLineLengthInSeconds",
            [this](Call& c) { return Value::F(LineLength(c.U(0), c.U(1))); });
    InstallHostBehaviours(set);
}

// ---- Journal ---------------------------------------------------------------------

void Battle::Record(Entry e)
{
    m_Journal.push_back(e);
    // The hook receives the new entry's index.
    if (onRecord)
        onRecord(m_Journal.size() - 1);
}

void Battle::ClearJournal()
{
    // Interned texts and node records stay, so values recorded later still render.
    m_Journal.clear();
    m_JournalArgs.clear();
}

std::string Battle::ValueText(const Value& v) const
{
    char buf[64];
    switch (v.kind) {
    case Kind::None: return "";
    case Kind::U32: {
        // kNone shows as -1, and a known ID shows as its name; other numbers print as they are.
        if (v.u == kNone)
            return "-1";
        auto it = m_Names.find(v.u);
        if (it != m_Names.end())
            return it->second;
        return std::to_string(v.u);
    }
    case Kind::I32: return std::to_string(v.i);
    case Kind::F32: {
        // to_chars gives the shortest form that reads back to the same float.
        auto r = std::to_chars(buf, buf + sizeof buf, v.f);
        return std::string(buf, r.ptr);
    }
    case Kind::Bool: return v.b ? "true" : "false";
    case Kind::Str: {
        // Quoted text: a quote or backslash escaped, and a control character
        // too (\n, \r, \t, else \xHH), so that every call stays one line.
        std::string out = "\"";
        for (char c : m_Strings[v.u]) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (c == '\n') {
                out += "\\n";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c == '\t') {
                out += "\\t";
            } else if (u < 0x20 || u == 0x7F) {
                // For example, byte 0x01 becomes \x01.
                std::snprintf(buf, sizeof buf, "\\x%02X", u);
                out += buf;
            } else {
                out += c;
            }
        }
        return out + "\"";
    }
    case Kind::Vec: {
        std::string out = "(";
        for (int k = 0; k < 3; ++k) {
            auto r = std::to_chars(buf, buf + sizeof buf, v.v[k]);
            out.append(buf, r.ptr);
            out += k < 2 ? ", " : ")";
        }
        return out;
    }
    case Kind::Color:
        // Colours always print as eight hex digits.
        std::snprintf(buf, sizeof buf, "0x%08X", v.u);
        return buf;
    case Kind::Node: {
        // {line, speaker, actor, animation, tag1, tag2, slots 0..7}
        const DialogueNodeRecord* n = Node(v.u);
        if (!n)
            return "{}";
        // Each ID field renders through ValueText, so known IDs show as names.
        std::string out = "{" + ValueText(Value::U(n->line)) + ", " + ValueText(Value::U(n->speaker)) + ", " +
                          ValueText(Value::U(n->actor)) + ", " + std::to_string(n->animation) + ", " +
                          ValueText(Value::U(n->tag1)) + ", " + ValueText(Value::U(n->tag2)) + ", [";
        for (int k = 0; k < 8; ++k)
            out += (k ? ", " : "") + ValueText(Value::U(n->slots[k]));
        return out + "]}";
    }
    }
    return "";
}

std::string Battle::JournalText(std::size_t i) const
{
    const Entry& e = m_Journal.at(i);
    std::string out;
    // Events render the code through ReportCodeText and show any kNone slot as -1.
    if (e.method < 0) {
        out = "Event(";
        const Value* a = &m_JournalArgs[e.argBegin];
        out += ReportCodeText(a[0].i);
        for (int k = 1; k < 4; ++k) {
            out += ", ";
            out += a[k].u == kNone ? "-1" : ValueText(a[k]);
        }
        return out + ")";
    }
    const MethodInfo* m = FindMethod(e.method);
    // A method ID with no info renders as "?".
    out = m ? m->name : "?";
    out += "(";
    for (int k = 0; k < e.argc; ++k) {
        if (k)
            out += ", ";
        out += ValueText(m_JournalArgs[e.argBegin + k]);
    }
    return out + ")";
}

std::string Battle::ResultText(std::size_t i) const
{
    return ValueText(m_Journal.at(i).result);
}

std::vector<std::string> Battle::Calls(std::size_t from) const
{
    std::vector<std::string> out;
    // Only plug-in calls are listed; Journal below also includes events. A start past the end
    // gives an empty list.
    for (std::size_t i = from; i < m_Journal.size(); ++i)
        if (m_Journal[i].method >= 0)
            out.push_back(JournalText(i));
    return out;
}

std::vector<std::string> Battle::Journal(std::size_t from) const
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < m_Journal.size(); ++i)
        out.push_back(JournalText(i));
    return out;
}

} // namespace vhost
