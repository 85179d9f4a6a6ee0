// The replacement host: one battle of the game as a plug-in sees it.
//
// A Battle owns the facade handed to the plug-in, answers and records every
// facade call (the journal), resolves map names to stable IDs, keeps the
// triggers the mission armed, and simulates game and system time. Tests and
// mission-host drive a mission only through it: they call the plug-in's
// entry points and fire the reports of triggers the mission armed.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BSEvent.h"
#include "vhost/Value.h"

// The facade's class is declared, not defined, here: only a source that
// calls facade methods includes BattleScriptInterface.h (and with it the
// method table), so adding a method rebuilds only what calls the facade.
class BattleScriptInterface;
class L_File;

namespace vhost {

class Plugin;
struct ArgPack;
class Battle;

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// A facade method as the table declares it.
struct MethodInfo {
    int id = -1;           // stable within a build
    const char* name = "";
    const char* params = "";
    const char* result = "";
    bool arms = false;      // a Register... method
    bool creates = false;   // its name has "Create": it makes a new thing
    bool returnsU32 = false;
};
const MethodInfo* FindMethod(int id);
std::vector<int> MethodIds(const std::string& name);

// A pending registration: what Event will receive when it reports.
struct Registration {
    std::uint64_t seq = 0;
    int code = 0;
    std::uint32_t a[3] = {0, 0, 0};
    std::uint8_t fixed = 0;   // bit k: a[k] comes from the registration and must match
    bool timer = false;
    double due = 0;           // timers: game time at which it reports
    std::string method;       // the arming method ("" for reports the host arms itself)
};

// A dialogue node as the mission passed it (the host copies it when the
// node is added).
struct DialogueNodeRecord {
    std::uint32_t speaker = kNone;
    std::uint32_t line = kNone;
    std::uint32_t actor = kNone;
    int animation = -1;
    std::uint32_t tag1 = kNone;
    std::uint32_t tag2 = kNone;
    std::uint32_t slots[8] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
};

// State that a set of behaviours keeps for one battle; it goes into saved
// games with the host's own state.
class BattleExtension {
public:
    virtual ~BattleExtension() = default;
    virtual std::string Save() const = 0;
    virtual bool Load(const std::string& text) = 0;
};

struct Report {
    int code = 0;
    std::uint32_t a1 = 0, a2 = 0, a3 = 0;
};

// What a behaviour sees of one call.
class Call {
public:
    Call(Battle& battle, int method, ArgPack& args) : m_Battle(battle), m_Method(method), m_Args(args) {}
    Battle& battle() { return m_Battle; }
    int method() const { return m_Method; }
    const char* name() const;
    int argc() const;
    const Value& arg(int i) const;
    std::uint32_t U(int i) const { return arg(i).AsU32(); }
    float F(int i) const;
    bool B(int i) const;
    std::string Str(int i) const;
    void SetOut(int i, const Value& v);

private:
    friend class Battle;
    Battle& m_Battle;
    int m_Method;
    ArgPack& m_Args;
};

using Behaviour = std::function<Value(Call&)>;

class Battle {
public:
    Battle();
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    static Battle& From(const BattleScriptInterface* bsi);
    BattleScriptInterface* Facade() { return m_Facade.get(); }

    // ---- Loading and entry points -------------------------------------
    // Opens the plug-in as the game would and stores its six entry points in
    // the facade. A battle holds one plug-in at a time.
    bool Attach(const std::string& pluginPath, std::string* error = nullptr);
    void Detach();
    // Starts a new battle in the plug-in this one holds, as the game does
    // when it keeps the plug-in loaded from one battle to the next: `next`
    // (a fresh battle: its own clock, map, triggers and answers) takes the
    // plug-in over, statics as this battle left them, and this battle holds
    // none any more.
    void HandPluginTo(Battle& next);
    Plugin* plugin() { return m_Plugin.get(); }
    // A battle stops when a load lost the copy of the plug-in that held its
    // game (see LoadGame): no copy holds one, and a call that would reach
    // the mission (Setup, a report, time passing) throws std::logic_error
    // before it changes anything. A load that succeeds goes on from there.
    bool Stopped() const { return !m_Stopped.empty(); }

    void Setup();
    void Skip();
    void Abort();
    bool CallSave(L_File& file);
    bool CallLoad(L_File& file);
    bool InsideCall() const { return m_Depth > 0; }

    // ---- Triggers -------------------------------------------------------
    // Delivers the report once for every pending registration it matches
    // (consuming them) and returns how many were delivered. A report nobody
    // armed delivers nothing, except the codes the host reports on its own,
    // which are delivered once. Fired inside a call, it waits for the call.
    std::size_t Fire(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);
    std::size_t Fire(const Report& r) { return Fire(r.code, r.a1, r.a2, r.a3); }
    // The first pending registration of a code whose fixed values agree
    // with the given ones (a missing value matches anything).
    std::optional<Registration> FindPending(int code, std::optional<std::uint32_t> a1 = {},
                                            std::optional<std::uint32_t> a2 = {},
                                            std::optional<std::uint32_t> a3 = {}) const;
    const std::vector<Registration>& Pending() const { return m_Pending; }
    // A report the host makes on its own at a game time (a dialogue stream
    // reaching a node): when it falls due it is delivered like a fired
    // report, to the registrations pending then, and to none if none is.
    void ScheduleReport(double due, const Report& report);
    // Takes back the scheduled reports of a code that have not fallen due
    // (a script timer paused or stopped); how many.
    std::size_t CancelScheduledReports(int code);
    std::size_t PendingCount(int code) const;
    static bool IsHostOwnCode(int code);
    // Calls the plug-in's Event entry point with these values as no trigger
    // of the game would: no registration is matched or consumed, and nothing
    // counts as an anomaly. The journal shows the report line. Only for tests
    // of guards the host can never reach (a report after the end, a value
    // past a mission's slots).
    void CallEventOutsideTriggers(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);

    // ---- Time -----------------------------------------------------------
    double GameTime() const { return m_GameTime; }
    double SystemTime() const { return m_SystemTime; }
    void SetSystemTimeMs(std::uint32_t ms) { m_SystemBaseMs = ms; }
    // Lets game time pass to `time`, delivering in due order every timer
    // and scheduled report due by then. What falls due while a handler that
    // began by then plays its lines is delivered after it; what falls due
    // while a late handler plays is left for the next step, so a step always
    // ends, however long the handlers' lines. The same holds after every
    // entry-point call and fired report: what fell due during it comes after
    // it, and no more.
    void Advance(double seconds);
    void AdvanceTo(double time);
    std::optional<double> NextTimerDue() const;
    // Advances to the next timer and delivers it (and any due with it).
    bool RunNextTimer();
    // No report is delivered for a time past `time`, and game time stops
    // there (mission-host's --max-time).
    void SetTimeLimit(double time) { m_TimeLimit = time; }
    double TimeLimit() const { return m_TimeLimit; }
    void SetDefaultLineLength(float seconds) { m_DefaultLineLength = seconds; }
    void SetLineLength(std::uint32_t actor, std::uint32_t line, float seconds);
    float LineLength(std::uint32_t actor, std::uint32_t line) const;

    // ---- Map ------------------------------------------------------------
    std::uint32_t Id(const std::string& name);
    void DeclareAbsent(const std::string& name);
    // A fresh ID for a thing the mission creates, named after its kind.
    std::uint32_t Create(const std::string& kind);
    std::string NameOf(std::uint32_t id) const; // "" when unknown
    // The ID a map name or a created thing's name ("Unit#3") stands for,
    // without handing out a new one.
    std::optional<std::uint32_t> FindNamed(const std::string& name) const;
    bool IsKnownId(std::uint32_t id) const;
    // Every ID the map has named or the mission has created, in order.
    std::vector<std::uint32_t> KnownIds() const;

    // ---- Answers --------------------------------------------------------
    // What a method answers: for every call, or for calls whose first
    // arguments equal the given ones. The latest matching setting wins.
    void Answer(const std::string& method, const Value& result);
    void AnswerFor(const std::string& method, const std::vector<Value>& firstArgs, const Value& result);
    // Writes an out-parameter (argument index) on matching calls.
    void AnswerOut(const std::string& method, const std::vector<Value>& firstArgs, int argIndex, const Value& out);
    void ClearAnswers(const std::string& method);
    // Replaces the host's behaviour for a method (all its overloads).
    void SetBehaviour(const std::string& method, Behaviour behaviour);
    Value S(const std::string& text); // a name as an argument value

    // ---- Dialogue nodes and behaviour state --------------------------------
    // The nodes the mission passed in calls, by the index a Kind::Node
    // argument carries; null when unknown. Like the journal that refers to
    // them they outlive a load and are no part of a saved game.
    const DialogueNodeRecord* Node(std::uint32_t index) const;
    // The extension of a kind for this battle, made on first use.
    // A load builds every extension's saved state in a copy of it (Load on
    // the copy), then swaps the states in, which cannot fail: the extension
    // object stays (behaviours may hold it), only its state changes.
    template <class T>
    T& Extension(const std::string& key)
    {
        static_assert(std::is_copy_constructible_v<T> && std::is_nothrow_swappable_v<T>,
                      "a load builds an extension's state in a copy and swaps it in, which must not fail");
        auto it = m_Extensions.find(key);
        if (it == m_Extensions.end()) {
            ExtensionSlot slot;
            slot.state = std::make_unique<T>();
            slot.copy = [](const BattleExtension& of) -> std::unique_ptr<BattleExtension> {
                return std::make_unique<T>(static_cast<const T&>(of));
            };
            slot.exchange = [](BattleExtension& a, BattleExtension& b) noexcept {
                using std::swap;
                swap(static_cast<T&>(a), static_cast<T&>(b));
            };
            it = m_Extensions.emplace(key, std::move(slot)).first;
        }
        return static_cast<T&>(*it->second.state);
    }

    // ---- World facts the host keeps from delivered reports ---------------
    bool IsDead(std::uint32_t id) const { return m_Dead.count(id) != 0; }
    void MarkDead(std::uint32_t id) { m_Dead[id] = true; }

    // ---- Outcome ----------------------------------------------------------
    bool Ended() const { return m_EndCount > 0; }
    bool Won() const { return m_Won; }
    int Cause() const { return m_Cause; }
    int EndGameCount() const { return m_EndCount; }
    // Things a well-behaved mission never does: a second EndGame, reports
    // after the end. Tests check it stays empty.
    const std::vector<std::string>& Anomalies() const { return m_Anomalies; }

    // ---- Journal ----------------------------------------------------------
    struct Entry {
        int method = -1;       // -1: a report delivered to Event
        double time = 0;
        std::uint32_t argBegin = 0;
        std::uint8_t argc = 0;
        Value result;
    };
    std::size_t JournalSize() const { return m_Journal.size(); }
    const Entry& JournalEntry(std::size_t i) const { return m_Journal[i]; }
    std::string JournalText(std::size_t i) const;
    // Facade calls only (reports left out), from index `from` on.
    std::vector<std::string> Calls(std::size_t from = 0) const;
    // Everything, reports as "Event(code, a1, a2, a3)" lines.
    std::vector<std::string> Journal(std::size_t from = 0) const;
    std::string ResultText(std::size_t i) const;
    void ClearJournal();
    std::function<void(std::size_t)> onRecord; // called after each entry is complete

    // ---- Saved games --------------------------------------------------------
    // A saved game is one disk file: the host's own state (clocks, map,
    // world facts, pending registrations), then the mission's state block,
    // which the plug-in's Save writes through a real disk L_File positioned
    // where the block begins. A failed save leaves no file behind.
    // failWriteAt / failReadAt (1-based, 0 = never) make the plug-in's k-th
    // write or read fail.
    //
    // A mission can switch saving off (EnableSaveLoad(false)); SaveGame then
    // refuses, as the game would. Saved games keep the switch.
    bool SaveGame(const std::string& path, std::string* error = nullptr, unsigned int failWriteAt = 0);
    bool SavingEnabled() const { return m_SavingEnabled; }
    // For tests of a mission's Save and Load entry points only: saves even
    // while the mission has saving switched off, a state the game never
    // writes.
    bool SaveGameIgnoringSwitch(const std::string& path, std::string* error = nullptr, unsigned int failWriteAt = 0);
    // The writes the plug-in's Save made in the last save that called it (0
    // when the last save stopped before calling Save).
    unsigned int LastSaveWrites() const { return m_LastSaveWrites; }
    // Resumes a saved game in a freshly loaded copy of the plug-in (fresh
    // statics): the host's state is restored, then Load reads the block.
    // When anything fails (the file, the host's state, loading the plug-in,
    // the mission's Load, memory) the battle stays exactly as it was, in
    // the plug-in it had, and the error says why. Every few loads an
    // accepted game is read once more, in a copy opened after the battle's
    // old one and the trial copy are closed, so that memory stays flat over
    // loads. The file is taken from disk whole, read to its end however few
    // bytes each read brings (a path that is no regular file is refused
    // before it is opened, one over the size bound as too large, a file that
    // changed size between its size query and the reads is refused, a
    // failing read with the system's reason); both readings read those
    // bytes, so whatever is done to the file during the load does not
    // matter. Everything the readings need is made before the battle
    // changes, the host state whole (every extension's saved state built in
    // a copy of it), and swapping it in and back cannot fail, so a failure
    // anywhere, memory running out included, leaves every extension as it
    // was. A load with a read-fault plan reads them from an anonymous
    // copy that the system removes when it closes, so nothing is left
    // behind, even by a load that is killed. When the second reading fails
    // (the plug-in cannot be opened again, or its Load refuses what it
    // accepted, which is also an anomaly), the load fails with why, the
    // battle's state and journal stay as they were before it, and the
    // battle stops: the copy that held its game is already closed.
    bool LoadGame(const std::string& path, std::string* error = nullptr, unsigned int failReadAt = 0);
    // True while LoadGame runs: journal entries recorded then may yet be
    // taken back (a refused reading, or the first of two readings).
    bool Loading() const { return m_Loading; }
    // Writes a saved game made of the host's current state and the given
    // block bytes (for blocks built by hand: older versions, damage).
    bool WriteGameWithBlock(const std::string& path, const std::vector<unsigned char>& block,
                            std::string* error = nullptr) const;
    // The mission block of a saved game file.
    static bool ReadSavedBlock(const std::string& path, std::vector<unsigned char>& block,
                               std::string* error = nullptr);
    // A test hook: called by every reading of a saved game file once the
    // file is open and its size known, just before its bytes are read (an
    // empty function: none).
    static void SetBeforeSavedGameRead(std::function<void(const std::string& path)> hook);
    // A test hook: called by every reading of a saved game file on Linux
    // once the path is known to be a regular file, just before it is opened.
    static void SetBeforeSavedGameOpen(std::function<void(const std::string& path)> hook);
    // A test hook on each read of a saved game file: given how many bytes
    // the read would ask for, it returns how many it may ask for (fewer: the
    // read comes back short, as on file systems that serve a file in
    // pieces), or a negative system error number to make the read fail with
    // that error. An empty function: none.
    static void SetSavedGameReadHook(std::function<long long(std::size_t asked)> hook);
    // Calls the plug-in's Load on `block` in the plug-in the battle has, with
    // no host state restored and nothing undone when it fails: for tests that
    // look at what a Load, even a refused one, leaves in the mission.
    bool CallLoadOnBlock(const std::vector<unsigned char>& block);
    std::string SaveSnapshot() const;
    bool LoadSnapshot(const std::string& text, std::string* error = nullptr);

    // Used by the generated facade definitions.
    Value OnCall(int method, ArgPack& args);
    std::uint32_t Intern(const std::string& text);
    const std::string& Interned(std::uint32_t index) const { return m_Strings[index]; }

private:
    friend class Call;
    void Record(Entry e);
    void Arm(const std::string& method, Call& call);
    void Deliver(const Registration& reg, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);
    void CallEvent(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3);
    void DeliverDue(double target, double horizon);
    bool SaveGameImpl(const std::string& path, std::string* error, unsigned int failWriteAt, bool ignoreSwitch);
    // The host's part of a saved game, parsed (Snapshot.cpp); swapping it
    // with the battle's own is how a load is applied and undone.
    // A state is parsed, then built (every extension's saved state loaded
    // into a copy of the battle's; this can fail or run out of memory and
    // changes nothing), then swapped in; swapping again undoes it, and
    // swapping cannot fail.
    struct HostState;
    friend struct HostStateProbe; // tests: a host state built and swapped by hand
    static bool ParseSnapshot(std::string_view text, HostState& state, std::string* error);
    bool BuildHostState(HostState& state, std::string* error) const;
    void SwapHostState(HostState& state) noexcept;
    void Enter();
    void Leave();
    void RequireGoing() const;
    // Closes the plug-in and clears the facade's entry points.
    void DropPlugin();
    // Holds `plugin` and stores its entry points in the facade.
    void Hold(std::unique_ptr<Plugin> plugin, std::string path) noexcept;
    void FlushQueued();
    Value DefaultBehaviour(Call& call);
    void InstallBehaviours();
    std::string ValueText(const Value& v) const;

    std::unique_ptr<BattleScriptInterface> m_Facade;
    std::unique_ptr<Plugin> m_Plugin;
    std::string m_PluginPath; // what Attach opened, kept while the battle is stopped
    std::string m_Stopped;    // why the battle stopped; "" while it plays
    bool m_Loading = false;
    int m_Depth = 0;
    double m_CallStart = 0;   // game time when the outermost call began
    bool m_Draining = false;  // inside DeliverDue
    double m_TimeLimit = std::numeric_limits<double>::infinity();
    bool m_SavingEnabled = true;
    unsigned int m_LastSaveWrites = 0;

    std::vector<Registration> m_Pending;
    std::uint64_t m_NextSeq = 1;
    std::vector<Report> m_Queued;
    struct Scheduled {
        double due = 0;
        std::uint64_t seq = 0;
        Report report;
    };
    std::vector<Scheduled> m_Scheduled;

    double m_GameTime = 0;
    double m_SystemTime = 0;
    std::uint32_t m_SystemBaseMs = 0;
    float m_DefaultLineLength = 3.0f;
    std::map<std::pair<std::uint32_t, std::uint32_t>, float> m_LineLengths;

    std::unordered_map<std::string, std::uint32_t> m_Ids;
    std::unordered_map<std::uint32_t, std::string> m_Names;
    std::unordered_map<std::string, bool> m_Absent;
    std::map<std::string, std::uint32_t> m_CreatedCount;
    std::uint32_t m_NextId = 0x40000001u;

    struct AnswerRule {
        std::vector<Value> firstArgs;
        Value result;
        int outIndex = -1;
        Value out;
    };
    // Indexed by method id (ids are small).
    std::vector<std::vector<AnswerRule>> m_Answers;
    std::vector<Behaviour> m_Behaviours;
    std::unordered_map<std::uint32_t, bool> m_Dead;
    std::vector<DialogueNodeRecord> m_Nodes;
    struct ExtensionSlot {
        std::unique_ptr<BattleExtension> state;
        std::unique_ptr<BattleExtension> (*copy)(const BattleExtension&) = nullptr; // a copy of one of its kind
        void (*exchange)(BattleExtension&, BattleExtension&) noexcept = nullptr;    // two of its kind swap states
    };
    std::map<std::string, ExtensionSlot> m_Extensions;

    // Loads since the last one that read its saved game a second time in a
    // copy opened after the others were closed (SavedGame.cpp).
    unsigned m_LoadsSinceReopen = 0;

    int m_EndCount = 0;
    bool m_Won = false;
    int m_Cause = 0;
    std::vector<std::string> m_Anomalies;

    std::vector<Entry> m_Journal;
    std::vector<Value> m_JournalArgs;
    std::vector<std::string> m_Strings;
    std::unordered_map<std::string, std::uint32_t> m_StringIndex;
    std::string m_TextBuffer; // a text argument, converted before it is interned
};

} // namespace vhost
