/*
 * Tests a mission plug-in by playing it at random and by loading damaged saves into it. A seeded
 * generator drives a RandomPlayer through steps: reporting a pending registration with fixed or
 * random values, running the next timer, waiting, saving, loading, or skipping a cinematic. A
 * journal hook bounds each step by game time and entry count. Anything that fails, throws or logs
 * an anomaly becomes the verdict. RunRandomPlay plays battles over consecutive seeds, some resumed
 * from saves gathered along walkthroughs, and those saves also feed CheckTruncations and
 * CheckMutations, which need every cut or damaged block either refused or played on soundly.
 */
#include "vhost/RandomPlay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>

#include "L_File.h"
#include "vhost/CampaignHost.h"
#include "vhost/Player.h"

namespace vhost {

namespace {

// SplitMix64: small, fast, and the same numbers on every platform.
std::uint64_t Mix(std::uint64_t x)
{
    // Adds a fixed increment, then does two xor-shift-and-multiply rounds and a final xor-shift,
    // so close inputs such as consecutive seeds or states give unrelated outputs.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The whole sequence follows from the seed: the state starts at Mix(seed), and each Next mixes the
// state and then adds one. The same seed therefore replays the same battle or mutation, which is
// what a reported failing seed relies on.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_State(Mix(seed)) {}
    std::uint64_t Next() { return Mix(m_State++); }
    // 0 to n - 1 (0 when n is 0).
    std::uint32_t Below(std::uint64_t n) { return n ? static_cast<std::uint32_t>(Next() % n) : 0; }
    // True for `percent` of the 100 equally likely values: Chance(0) is never true, and
    // Chance(100) or more is always true.
    bool Chance(unsigned percent) { return Below(100) < percent; }

private:
    std::uint64_t m_State;
};

// Raised from the journal hook when a step runs past its bound: the only
// way out of a mission or host loop that never returns by itself.
struct StepBoundExceeded : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reports that end the battle for player 0 when the mission armed them for
// player 0: reported rarely, so that battles get somewhere first.
bool IsDefeatReport(const Registration& r)
{
    // Only these four codes count as defeats. Every other code is drawn at the normal rate.
    switch (r.code) {
    case BSE_ALL_BUILDINGS_DEAD:
    case BSE_ALL_UNITS_DEAD:
    case BSE_EVERYTHING_DEAD:
    case BSE_ALL_UNITS_DEAD_AND_NO_RESOURCES_FOR_MORE:
        return true;
    default:
        return false;
    }
}

// Writes a slot's value for the step log. kNone appears as -1, a value the battle names appears as
// its name (quoted when the name holds a space), and any other value appears as its number, so 5
// with no name appears as "5".
std::string ValueName(const Battle& b, std::uint32_t v)
{
    if (v == kNone)
        return "-1";
    std::string n = b.NameOf(v);
    if (n.empty())
        return std::to_string(v);
    return n.find(' ') == std::string::npos ? n : "\"" + n + "\"";
}

// One decimal place: 12.345 seconds appears as "12.3".
std::string Fixed(double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", seconds);
    return buf;
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, not an error.
std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates the file first. The result is the stream's state after the write, so a file that
// cannot be opened or a failed write both give false.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

// Any level other than the three named ones gives "?".
const char* DifficultyName(unsigned level)
{
    switch (level) {
    case kDifficultyNormal: return "normal";
    case kDifficultyEasy: return "easy";
    case kDifficultyHard: return "hard";
    default: return "?";
    }
}

// The inverse of DifficultyName over its three levels. "?" and any other text give nullopt.
std::optional<unsigned> ParseDifficulty(const std::string& name)
{
    for (unsigned level : {kDifficultyNormal, kDifficultyEasy, kDifficultyHard})
        if (name == DifficultyName(level))
            return level;
    return std::nullopt;
}

// ---- SaveSwitch ------------------------------------------------------------

bool SaveSwitch::Update(const Battle& battle)
{
    // The method IDs are looked up once per process. Only entries not yet seen are scanned. Each
    // call whose text is exactly "EnableSaveLoad(false)" turns saving off, and any other call to
    // the method turns it on, so the last call wins. Reports carry negative method numbers and are
    // passed over.
    static const std::vector<int> ids = MethodIds("EnableSaveLoad");
    for (; m_Seen < battle.JournalSize(); ++m_Seen) {
        const int method = battle.JournalEntry(m_Seen).method;
        if (method >= 0 && std::find(ids.begin(), ids.end(), method) != ids.end())
            m_On = battle.JournalText(m_Seen) != "EnableSaveLoad(false)";
    }
    return m_On;
}

// Marks the journal so far as seen, so that entries from before a load cannot change the state the
// caller sets.
void SaveSwitch::Reset(const Battle& battle, bool on)
{
    m_Seen = battle.JournalSize();
    m_On = on;
}

// ---- RandomPlayer ------------------------------------------------------------

namespace {

// Whether a cinematic is on, as the journal's CinematicBegin... and
// CinematicEnd... calls say.
class CinematicWatch {
public:
    // Entries without method info, reports among them, are passed over. A name is matched by its
    // prefix (rfind at 0), and the last Begin or End seen decides the state.
    bool Update(const Battle& battle)
    {
        for (; m_Seen < battle.JournalSize(); ++m_Seen) {
            const MethodInfo* m = FindMethod(battle.JournalEntry(m_Seen).method);
            if (!m)
                continue;
            const std::string name = m->name;
            if (name.rfind("CinematicBegin", 0) == 0)
                m_On = true;
            else if (name.rfind("CinematicEnd", 0) == 0)
                m_On = false;
        }
        return m_On;
    }
    // After a load, no cinematic counts as running until the journal shows one beginning.
    void Reset(const Battle& battle)
    {
        // Marks the journal so far as seen.
        m_Seen = battle.JournalSize();
        m_On = false;
    }

private:
    std::size_t m_Seen = 0;
    bool m_On = false;
};

// The saves a player keeps: the last few, the newest last.
constexpr std::size_t kKeptSaves = 3;

} // namespace

// State shared by the player's methods and by the journal hook set in the constructor. The hook
// reads deadline, entryLimit and watching on every recorded entry, so these must be set before
// each bounded battle call.
struct RandomPlayer::Impl {
    Battle& b;
    Rng rng;
    RandomPlayLimits limits;
    std::string savePath;
    SaveSwitch saving;
    CinematicWatch cinematic;
    // Holds at most kKeptSaves entries. A path appears only once, because a reused slot is moved
    // to the end.
    std::vector<std::string> saves; // files of the kept saves, the newest last
    // Counts successful saves only. Its remainder by kKeptSaves picks the file slot, so a failed
    // save leaves the slot to be reused.
    unsigned savesMade = 0;
    unsigned steps = 0;
    // The number of anomalies already accounted for. Check reports only those past it.
    std::size_t anomaliesSeen = 0;
    // The current step's bounds, which the journal hook enforces.
    double deadline = 0;
    // The journal index at which the hook throws.
    std::size_t entryLimit = 0;
    // The hook enforces bounds only while this is true, which is only during a step's battle
    // calls.
    bool watching = false;

    // Saving starts as the battle says it is now, and the journal so far counts as already seen.
    Impl(Battle& battle, std::uint64_t seed, const RandomPlayLimits& l, std::string path)
        : b(battle), rng(seed), limits(l), savePath(std::move(path))
    {
        saving.Reset(b, b.SavingEnabled());
        cinematic.Reset(b);
    }

    // A value for a report's open slot: mostly what a game could report
    // (an ID the map knows, 0, a small number), now and then what it
    // should not (-1, a larger number).
    std::uint32_t OpenValue(const std::vector<std::uint32_t>& known)
    {
        // A roll of 0 to 19 picks the kind. 0-6 give a known ID, 7-10 give 0 (as do 0-6 when no ID
        // is known), 11-14 give 0 to 7, 15-16 give kNone, 17-18 give 8 to 32, and 19 gives one of
        // kLarge. For example, a roll of 3 with an empty list gives 0.
        const std::uint32_t roll = rng.Below(20);
        if (roll < 7 && !known.empty())
            return known[rng.Below(known.size())];
        if (roll < 11)
            return 0;
        if (roll < 15)
            return rng.Below(8);
        if (roll < 17)
            return kNone;
        if (roll < 19)
            return 8 + rng.Below(25);
        static const std::uint32_t kLarge[] = {64, 255, 256, 1000, 65535, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu};
        return kLarge[rng.Below(std::size(kLarge))];
    }
};

RandomPlayer::RandomPlayer(Battle& battle, std::uint64_t seed, const RandomPlayLimits& limits, std::string savePath)
    : m_Impl(new Impl(battle, seed, limits, std::move(savePath)))
{
    Impl& s = *m_Impl;
    // Anomalies already recorded when the player is made, for example by a load done before it,
    // are not the player's to report.
    s.anomaliesSeen = battle.Anomalies().size();
    // The lambda holds the Impl by reference, so the destructor clears the hook before deleting
    // the Impl. Throwing from inside the journal unwinds whatever battle call is running. watching
    // is cleared before each throw so that entries recorded while unwinding do not throw again.
    s.b.onRecord = [&s](std::size_t index) {
        if (!s.watching)
            return;
        if (s.b.GameTime() > s.deadline) {
            s.watching = false;
            throw StepBoundExceeded("game time reached " + Fixed(s.b.GameTime()) + " s, past the step's bound of " +
                                    Fixed(s.deadline) + " s");
        }
        // `index` is the new entry's position. With 1000 entries before the step and
        // entriesPerStep 500, the entry at index 1500 throws.
        if (index >= s.entryLimit) {
            s.watching = false;
            throw StepBoundExceeded("more than " + std::to_string(s.limits.entriesPerStep) +
                                    " calls and reports in one step");
        }
    };
}

// The hook must go first because it refers to the Impl about to be deleted. Only the kept saves
// are removed here; the .again file is removed where it is made.
RandomPlayer::~RandomPlayer()
{
    m_Impl->b.onRecord = nullptr;
    for (const std::string& path : m_Impl->saves)
        std::remove(path.c_str());
    delete m_Impl;
}

// Setup is bounded like a step, starting from the current game time and journal size. A throw
// becomes the verdict instead of escaping. The result is false if Setup failed or if it logged an
// anomaly.
bool RandomPlayer::Setup()
{
    Impl& s = *m_Impl;
    s.deadline = s.b.GameTime() + s.limits.stepBound;
    s.entryLimit = s.b.JournalSize() + s.limits.entriesPerStep;
    s.watching = true;
    try {
        s.b.Setup();
    } catch (const StepBoundExceeded& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "ran past its time bound: " + std::string(e.what());
    } catch (const std::exception& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "the host stopped it: " + std::string(e.what());
    }
    s.watching = false;
    return m_Verdict.ok && Check();
}

// Puts every new anomaly into one failure text. With 2 seen and 4 now, the text is "anomaly: "
// followed by the third and fourth joined by "; ". It then marks them seen so they are not
// reported twice.
bool RandomPlayer::Check()
{
    Impl& s = *m_Impl;
    const auto& anomalies = s.b.Anomalies();
    if (anomalies.size() > s.anomaliesSeen) {
        std::string what = "anomaly:";
        for (std::size_t i = s.anomaliesSeen; i < anomalies.size(); ++i)
            what += (i > s.anomaliesSeen ? "; " : " ") + anomalies[i];
        s.anomaliesSeen = anomalies.size();
        m_Verdict.ok = false;
        m_Verdict.failure = what;
        return false;
    }
    return true;
}

// Returns true without doing anything when the verdict has already failed, the battle has ended,
// saves are off in the limits, or the mission has saving turned off. Otherwise it saves to
// PATH.again and loads that file into the same battle, removing the file whether or not either
// step worked. `why` must be non-null whenever a failure is possible.
bool RandomPlayer::SaveAndLoadAgain(std::string* why)
{
    Impl& s = *m_Impl;
    Battle& b = s.b;
    if (!m_Verdict.ok || b.Ended() || !s.limits.saves || !s.saving.Update(b))
        return true;
    const std::string path = s.savePath + ".again";
    std::string error;
    bool ok = b.SaveGame(path, &error);
    if (!ok) {
        *why = "saving while the mission lets the player save failed: " + error;
    } else {
        ok = b.LoadGame(path, &error);
        if (!ok)
            *why = "the mission's own save was refused: " + error;
    }
    std::remove(path.c_str());
    // The load replaced the battle's state, so the journal watchers start over. Saving must have
    // been on for the save to be made.
    if (ok) {
        s.saving.Reset(b, true);
        s.cinematic.Reset(b);
        ok = Check();
        if (!ok)
            *why = m_Verdict.failure;
    }
    return ok;
}

// Returns false whenever play should stop: the verdict has failed, the battle has ended (recording
// the outcome), the step or game-time limit is reached, nothing more can happen, or this step
// failed.
bool RandomPlayer::Step()
{
    Impl& s = *m_Impl;
    Battle& b = s.b;
    if (!m_Verdict.ok)
        return false;
    if (b.Ended()) {
        m_Verdict.ended = true;
        m_Verdict.won = b.Won();
        return false;
    }
    if (s.steps >= s.limits.stepsPerBattle || b.GameTime() >= s.limits.maxGameTime)
        return false;
    ++s.steps;
    const bool savingOn = s.limits.saves && s.saving.Update(b);
    const bool inCinematic = s.cinematic.Update(b);

    // What the player may report now.
    std::vector<const Registration*> fireable;
    // Only registrations without a timer can be reported directly. Timed ones arrive through
    // RunNextTimer.
    for (const Registration& r : b.Pending())
        if (!r.timer)
            fireable.push_back(&r);
    const std::optional<double> due = b.NextTimerDue();
    // The battle stays unfinished: ended is not set.
    if (fireable.empty() && !due)
        return false; // nothing left that could ever happen

    // Out of 100 rolls, Fire gets 58, Timer 19, Wait 12, Save 4, Load 4 and Skip 3. A kind that is
    // impossible now is drawn again. Wait is never excluded, so the loop always ends.
    enum { Fire, Timer, Wait, Save, Load, Skip } kind;
    for (;;) {
        const std::uint32_t roll = s.rng.Below(100);
        if (roll < 58)
            kind = Fire;
        else if (roll < 77)
            kind = Timer;
        else if (roll < 89)
            kind = Wait;
        else if (roll < 93)
            kind = Save;
        else if (roll < 97)
            kind = Load;
        else
            kind = Skip;
        // Load also needs a kept save, and Skip needs a cinematic in progress.
        if ((kind == Fire && fireable.empty()) || (kind == Timer && !due) || (kind == Save && !savingOn) ||
            (kind == Load && !(savingOn && !s.saves.empty())) || (kind == Skip && !inCinematic))
            continue;
        break;
    }

    // Every journal entry after this size belongs to the step; reports among them are counted at
    // the end.
    const std::size_t reportsBefore = b.JournalSize();
    // The game time the step is expected to reach. The step's time bound is this plus stepBound.
    double target = b.GameTime();
    std::string text;
    std::uint32_t a[3] = {0, 0, 0};
    const Registration* pick = nullptr;
    double wait = 0;
    std::string loadPath;
    // A cinematic the step's handler plays is skipped at its k-th check.
    unsigned skipAt = 0;
    if ((kind == Fire || kind == Timer) && s.rng.Chance(8))
        skipAt = 1 + s.rng.Below(4);
    switch (kind) {
    case Fire: {
        // Defeats come rarely, so that battles get somewhere first.
        pick = fireable[s.rng.Below(fireable.size())];
        // While the pick is a defeat report, up to 3 more draws are made, each with a 90 in 100
        // chance. A defeat can still come through.
        for (int tries = 0; IsDefeatReport(*pick) && tries < 3 && s.rng.Chance(90); ++tries)
            pick = fireable[s.rng.Below(fireable.size())];
        const std::vector<std::uint32_t> known = b.KnownIds();
        for (int k = 0; k < 3; ++k)
            a[k] = pick->fixed >> k & 1 ? pick->a[k] : s.OpenValue(known);
        text = "report " + std::string(CodeName(pick->code)) + " " + ValueName(b, a[0]) + " " + ValueName(b, a[1]) +
               " " + ValueName(b, a[2]);
        break;
    }
    case Timer:
        // An overdue timer runs at the current time, never earlier.
        target = std::max(*due, b.GameTime());
        text = "timer (due at " + Fixed(*due) + " s)";
        break;
    case Wait:
        // Waits 1 to 60 whole seconds.
        wait = 1 + s.rng.Below(60);
        target = b.GameTime() + wait;
        text = "wait " + Fixed(wait);
        break;
    case Save:
        text = "save";
        break;
    case Load: {
        // Mostly the latest save, now and then an older one.
        std::size_t back = 0;
        // With 3 saves, back is 0 in most draws. On a 30 in 100 chance it is 1 or 2, and back 2
        // picks saves[0], the oldest.
        if (s.saves.size() > 1 && s.rng.Chance(30))
            back = 1 + s.rng.Below(s.saves.size() - 1);
        loadPath = s.saves[s.saves.size() - 1 - back];
        text = back ? "load the save made " + std::to_string(back) + " before the last" : "load";
        break;
    }
    case Skip:
        text = "skip";
        break;
    }
    if (skipAt)
        text += " (the player skips at a cinematic's check " + std::to_string(skipAt) + ")";
    // Logged before the step runs, so a failing step is the last one listed.
    m_Verdict.steps.push_back("[" + Fixed(b.GameTime()) + "] " + text);

    // A load goes to the saved game's time, which may be later than now
    // (a save made before an earlier load went back): its bound is the
    // number of entries only.
    s.deadline = kind == Load ? std::numeric_limits<double>::infinity() : target + s.limits.stepBound;
    // Every step, loads included, is bounded to entriesPerStep new journal entries.
    s.entryLimit = b.JournalSize() + s.limits.entriesPerStep;
    s.watching = true;
    std::string error;
    try {
        if (skipAt) {
            // The first skipAt - 1 cinematic checks are answered no and the last is answered yes.
            // With skipAt 3 the answers are {false, false, true}.
            std::vector<bool> answers(skipAt, false);
            answers.back() = true;
            SetSkipSequence(b, answers);
        }
        switch (kind) {
        case Fire: {
            const int code = pick->code;
            // Fire returns how many handlers got the report. Zero is a failure even though the
            // registration is pending.
            if (b.Fire(code, a[0], a[1], a[2]) == 0) {
                m_Verdict.ok = false;
                m_Verdict.failure = "a report of a pending registration was delivered to nobody";
            }
            break;
        }
        case Timer:
            b.RunNextTimer();
            break;
        case Wait:
            b.Advance(wait);
            break;
        case Save: {
            // The save itself runs without the hook's bounds.
            s.watching = false;
            // With kKeptSaves 3, savesMade 0, 1, 2, 3 write .0, .1, .2, .0. The fourth save
            // overwrites the first and moves that path to the end of `saves`.
            const std::string path = s.savePath + "." + std::to_string(s.savesMade % kKeptSaves);
            if (!b.SaveGame(path, &error)) {
                m_Verdict.ok = false;
                m_Verdict.failure = "saving while the mission lets the player save failed: " + error;
                break;
            }
            ++s.savesMade;
            s.saves.erase(std::remove(s.saves.begin(), s.saves.end(), path), s.saves.end());
            s.saves.push_back(path);
            ++m_Verdict.saves;
            break;
        }
        case Load:
            if (!b.LoadGame(loadPath, &error)) {
                m_Verdict.ok = false;
                m_Verdict.failure = "the mission's own save was refused: " + error;
                break;
            }
            // Saves are only made while saving is on.
            s.saving.Reset(b, true);
            // Cinematic state from before the load does not carry over.
            s.cinematic.Reset(b);
            ++m_Verdict.loads;
            break;
        case Skip:
            // The game asks the script to skip, and answers that the
            // cinematic is being skipped until the next one begins.
            SetSkipSequence(b, {true});
            b.Skip();
            break;
        }
        if (skipAt)
            SetSkipSequence(b, {});
    } catch (const StepBoundExceeded& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "the step ran past its time bound: " + std::string(e.what());
    } catch (const std::exception& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "the host stopped the step: " + std::string(e.what());
    }
    s.watching = false;
    // Reports are journal entries with negative method numbers. They are counted even when the
    // step failed.
    for (std::size_t i = reportsBefore; i < b.JournalSize(); ++i)
        m_Verdict.reports += b.JournalEntry(i).method < 0;
    if (m_Verdict.ok)
        Check();
    // Keeps the journal's last 40 entries, or all of them when there are fewer. With n = 25,
    // entries 0 to 24 are kept.
    if (!m_Verdict.ok) {
        const std::size_t n = b.JournalSize();
        for (std::size_t i = n > 40 ? n - 40 : 0; i < n; ++i) {
            std::string line = "[";
            line += Fixed(b.JournalEntry(i).time);
            line += "] ";
            line += b.JournalText(i);
            m_Verdict.journalTail.push_back(std::move(line));
        }
        return false;
    }
    // An end reached during this step is recorded now, not on the next call.
    if (b.Ended()) {
        m_Verdict.ended = true;
        m_Verdict.won = b.Won();
        return false;
    }
    return true;
}

void RandomPlayer::Run(unsigned maxSteps)
{
    // Stops at maxSteps or at the first step that returns false.
    for (unsigned n = 0; n < maxSteps && Step(); ++n) {
    }
}

namespace {
// Each difficulty plays its own battles from the same seeds.
std::uint64_t BattleSeed(std::uint64_t seed, unsigned difficulty)
{
    // Each difficulty gets a different stream from the same seed. The same seed and difficulty
    // always give the same battle.
    return seed ^ (0xD6E8FEB86659FD93ull * (difficulty + 1));
}
} // namespace

// Runs in order: attach the plug-in, answer the difficulty, choose a champion, optionally resume a
// walkthrough save, then play. The choices before play use their own generator, derived from the
// battle seed, so they do not shift the player's draws. Load failures return a verdict without
// playing.
BattleVerdict PlayRandomBattle(const std::string& plugin, unsigned difficulty, std::uint64_t seed,
                               const RandomPlayLimits& limits, const std::string& savePath,
                               const std::vector<SavedGameImage>* starts)
{
    BattleVerdict failed;
    failed.ok = false;
    Battle battle;
    std::string error;
    if (!battle.Attach(plugin, &error)) {
        failed.failure = "cannot load the plug-in: " + error;
        return failed;
    }
    battle.Answer("GetDifficultyLevel", Value::U(difficulty));
    Rng pick(BattleSeed(seed, difficulty) ^ 0xC4A3F10Dull);
    // The champion the player chose: one of the four, now and then none.
    static const std::uint32_t kChampions[] = {137, 138, 139, 140, 0};
    // One of the five entries is chosen, with equal chances, zero among them.
    Settings(battle).championType = kChampions[pick.Below(std::size(kChampions))];

    // From the middle of the story every other battle or so.
    const SavedGameImage* start = nullptr;
    // Half of the battles resume a save when any are given. The save is picked evenly from the
    // list.
    if (starts && !starts->empty() && pick.Chance(50))
        start = &(*starts)[pick.Below(starts->size())];
    if (start) {
        const std::string path = savePath + ".start";
        // The image is written to PATH.start, loaded, and removed whether or not the load worked.
        bool loaded = WriteFileBytes(path, start->file) && battle.LoadGame(path, &error);
        std::remove(path.c_str());
        if (!loaded) {
            failed.failure = "the save after line " + std::to_string(start->line) + " of " + start->walkthrough +
                             " was refused: " + error;
            return failed;
        }
    }
    RandomPlayer player(battle, BattleSeed(seed, difficulty), limits, savePath);
    // A resumed battle does not run Setup again; only anomalies are checked.
    if (start) {
        if (!player.Check()) {
            BattleVerdict v = player.Verdict();
            v.failure = "resumed: " + v.failure;
            return v;
        }
    } else if (!player.Setup()) {
        BattleVerdict v = player.Verdict();
        v.failure = "Setup: " + v.failure;
        return v;
    }
    player.Run(limits.stepsPerBattle);
    BattleVerdict v = player.Verdict();
    // The start goes first in the step list, so a failure can be replayed from the same save.
    if (start)
        v.steps.insert(v.steps.begin(), "start from the save after line " + std::to_string(start->line) + " of " +
                                            start->walkthrough + " (" + start->lineText + ")");
    return v;
}

RunVerdict RunRandomPlay(const RandomPlayRun& run)
{
    RunVerdict out;
    // Uses seeds run.seed, run.seed + 1, and so on until the reports delivered reach run.reports
    // or the battle cap is hit (maxBattles 0 means no cap). The first failing battle stops the run
    // and keeps its seed and verdict.
    for (std::uint64_t k = 0; out.reports < run.reports && (run.maxBattles == 0 || out.battles < run.maxBattles); ++k) {
        const std::uint64_t seed = run.seed + k;
        BattleVerdict v = PlayRandomBattle(run.plugin, run.difficulty, seed, run.limits, run.savePath, &run.starts);
        ++out.battles;
        out.reports += v.reports;
        out.saves += v.saves;
        out.loads += v.loads;
        if (!v.ok) {
            out.ok = false;
            out.failedSeed = seed;
            out.failure = std::move(v);
            break;
        }
        // Battles that end neither way, because of limits or nothing left to do, count as
        // unfinished.
        if (!v.ended)
            ++out.unfinished;
        else if (v.won)
            ++out.won;
        else
            ++out.lost;
        // A mission that delivers nothing would never reach the count.
        if (v.reports == 0 && run.maxBattles == 0 && out.battles >= 100 && out.reports == 0)
            break;
    }
    return out;
}

// ---- Load robustness -------------------------------------------------------------

void LoadVerdict::Fail(std::string why)
{
    // Every failure marks the verdict, but only the first 20 texts are kept.
    ok = false;
    // Enough to see the pattern; the rest only repeats it.
    if (failures.size() < 20)
        failures.push_back(std::move(why));
}

// Plays the walkthrough through Play and hooks each line. Whenever the mission allows saving, it
// saves to tmpPath and keeps the whole file along with where the saved block starts in it. The
// outcome is read from Play's printed text, and a failure to follow the script comes from its exit
// status 2.
WalkthroughSaves SaveAlongWalkthrough(const std::string& plugin, const std::string& script,
                                      const std::string& tmpPath, std::optional<unsigned> difficulty)
{
    WalkthroughSaves out;
    std::ifstream in(script);
    if (!in) {
        out.error = "cannot read " + script;
        return out;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string name = std::filesystem::path(script).filename().string();

    PlayOptions options;
    options.mission = plugin;
    options.script = script;
    options.quiet = true;
    options.difficulty = difficulty;
    SaveSwitch saving;
    std::size_t lineNo = 0;
    std::string failure;
    // If a callback failed, `failure` records why and false is returned to Play. The failure is
    // reported after the play ends.
    options.afterEachLine = [&](Battle& b, const std::string& text) {
        // The walkthrough skips blank and comment lines without calling
        // back: find the line by its text from the last one on.
        for (std::size_t n = lineNo; n < lines.size(); ++n)
            if (lines[n] == text) {
                // lineNo ends 1-based. With lines "a", "", "b", a callback for "b" after lineNo 1
                // finds index 2 and sets lineNo to 3. Text not found leaves lineNo as it was.
                lineNo = n + 1;
                break;
            }
        if (!saving.Update(b))
            return true;
        std::string error;
        if (!b.SaveGame(tmpPath, &error)) {
            failure = "saving after line " + std::to_string(lineNo) + " failed: " + error;
            return false;
        }
        std::vector<unsigned char> block;
        if (!Battle::ReadSavedBlock(tmpPath, block, &error)) {
            failure = error;
            return false;
        }
        SavedGameImage image;
        image.file = ReadFileBytes(tmpPath);
        // The block is taken to be the file's tail. A 1000-byte file with a 900-byte block gives
        // offset 100, and CheckMutations rebuilds files as the first 100 bytes plus a new block.
        image.blockOffset = image.file.size() - block.size();
        image.line = lineNo;
        image.lineText = text;
        image.walkthrough = name;
        // Without a difficulty, the save is filed under normal.
        image.difficulty = difficulty.value_or(kDifficultyNormal);
        out.saves.push_back(std::move(image));
        out.everSaved = true;
        return true;
    };
    std::ostringstream sink;
    const int status = Play(options, sink, sink);
    std::remove(tmpPath.c_str());
    const std::string printed = sink.str();
    // A play that was neither won nor lost counts as not ended.
    out.won = printed.find("Outcome: won") != std::string::npos;
    out.ended = out.won || printed.find("Outcome: lost") != std::string::npos;
    if (!failure.empty())
        out.error = failure;
    else if (status == 2) {
        // The line mission-host play names the bad line with.
        std::string why = printed;
        const std::size_t at = printed.rfind("mission-host: ");
        if (at != std::string::npos)
            why = printed.substr(at + 14, printed.find('\n', at) - at - 14);
        out.error = "the walkthrough could not be followed: " + why;
    }
    return out;
}

// Each script is played at normal difficulty first. An error there stops everything and returns
// only that error. Then easy, normal and hard are kept in that order, the normal run being reused.
// A difficulty that errors or ends differently from normal adds a note to stopsElsewhere and none
// of its saves.
WalkthroughSaves SaveAlongWalkthroughs(const std::string& plugin, const std::vector<std::string>& scripts,
                                       const std::string& tmpPath, std::vector<std::string>* stopsElsewhere)
{
    WalkthroughSaves all;
    for (const std::string& script : scripts) {
        const std::string name = std::filesystem::path(script).filename().string();
        WalkthroughSaves normal = SaveAlongWalkthrough(plugin, script, tmpPath, kDifficultyNormal);
        if (!normal.error.empty()) {
            all.error = name + ": " + normal.error;
            return all;
        }
        auto outcome = [](const WalkthroughSaves& w) {
            // Gives "not finished", "won" or "lost".
            return !w.ended ? "not finished" : w.won ? "won" : "lost";
        };
        for (unsigned d : {kDifficultyEasy, kDifficultyNormal, kDifficultyHard}) {
            WalkthroughSaves w = d == kDifficultyNormal ? normal : SaveAlongWalkthrough(plugin, script, tmpPath, d);
            if (!w.error.empty() || w.ended != normal.ended || w.won != normal.won) {
                if (stopsElsewhere)
                    stopsElsewhere->push_back(name + " at " + DifficultyName(d) + ": " +
                                              (w.error.empty() ? outcome(w) : "stopped: " + w.error));
                continue;
            }
            all.everSaved = all.everSaved || w.everSaved;
            for (SavedGameImage& s : w.saves)
                all.saves.push_back(std::move(s));
        }
    }
    return all;
}

// A directory adds its own .txt files (subdirectories are not searched), sorted by path. A
// readable file is added as it is. A problem sets `error` but the loop goes on, so `error` holds
// only the last problem and the list may be partial.
std::vector<std::string> WalkthroughFiles(const std::vector<std::string>& paths, std::string* error)
{
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            std::vector<std::string> files;
            for (const auto& entry : std::filesystem::directory_iterator(path, ec))
                if (entry.path().extension() == ".txt")
                    files.push_back(entry.path().string());
            std::sort(files.begin(), files.end());
            if (files.empty() && error)
                *error = "no walkthrough (*.txt) in " + path;
            out.insert(out.end(), files.begin(), files.end());
        } else if (std::ifstream(path)) {
            out.push_back(path);
        } else if (error) {
            *error = "cannot read " + path;
        }
    }
    return out;
}

// Copies only the saves made at the given difficulty.
std::vector<SavedGameImage> SavesAt(const WalkthroughSaves& saves, unsigned difficulty)
{
    std::vector<SavedGameImage> out;
    for (const SavedGameImage& s : saves.saves)
        if (s.difficulty == difficulty)
            out.push_back(s);
    return out;
}

namespace {
// The saves whose blocks differ from every earlier one's.
std::vector<const SavedGameImage*> DistinctBlocks(const WalkthroughSaves& saves)
{
    // The first save with given block bytes is kept and later saves with the same bytes are
    // dropped, in their original order. The pointers point into `saves`, which must outlive them.
    std::set<std::vector<unsigned char>> seen;
    std::vector<const SavedGameImage*> out;
    for (const SavedGameImage& s : saves.saves)
        if (seen.insert(s.Block()).second)
            out.push_back(&s);
    return out;
}

// Names a save in failure texts: its walkthrough, line, difficulty and line text.
std::string Where(const SavedGameImage& s)
{
    return "the save after line " + std::to_string(s.line) + " of " + s.walkthrough + " at " +
           DifficultyName(s.difficulty) + " (" + s.lineText + ")";
}
} // namespace

// Uses two battles. `whole` loads each full save file as the game would and must accept it.
// `probe` runs the plug-in's Load on every prefix of the block, lengths 0 to size - 1, and each
// prefix must be refused. `tried` and `accepted` count both kinds, so only the failure list tells
// them apart.
LoadVerdict CheckTruncations(const std::string& plugin, const WalkthroughSaves& saves, const std::string& tmpPath,
                             std::size_t maxBlocks)
{
    LoadVerdict out;
    Battle whole;   // resumes each save as the game does
    Battle probe;   // Load called over each prefix of a block
    std::string error;
    if (!whole.Attach(plugin, &error) || !probe.Attach(plugin, &error)) {
        out.Fail("cannot load the plug-in: " + error);
        return out;
    }
    std::vector<const SavedGameImage*> blocks = DistinctBlocks(saves);
    // Spreads the selection evenly. With 10 blocks and maxBlocks 4, indices are k * 9 / 3, which
    // gives 0, 3, 6, 9. With maxBlocks 1, only the first block is kept.
    if (maxBlocks && blocks.size() > maxBlocks) {
        // Evenly spread, the first and the last among them.
        std::vector<const SavedGameImage*> some;
        for (std::size_t k = 0; k < maxBlocks; ++k)
            some.push_back(blocks[maxBlocks > 1 ? k * (blocks.size() - 1) / (maxBlocks - 1) : 0]);
        blocks = std::move(some);
    }
    for (const SavedGameImage* s : blocks) {
        const std::vector<unsigned char> block = s->Block();
        ++out.tried;
        // A save that will not load whole is listed, and its prefixes are not tried.
        if (!WriteFileBytes(tmpPath, s->file) || !whole.LoadGame(tmpPath, &error)) {
            out.Fail(Where(*s) + " was refused: " + error);
            continue;
        }
        ++out.accepted;
        for (std::size_t len = 0; len < block.size(); ++len) {
            ++out.tried;
            L_File file;
            // A zero-length prefix is given no data pointer.
            file.AttachMemory(len ? block.data() : nullptr, static_cast<unsigned int>(len), false);
            bool loaded = false;
            try {
                loaded = probe.CallLoad(file);
            } catch (const std::exception& e) {
                out.Fail(Where(*s) + " cut to " + std::to_string(len) + " of " + std::to_string(block.size()) +
                         " bytes: the host stopped Load: " + e.what());
                // A throw ends this block's remaining prefixes; the next block is still tried.
                break;
            }
            // Every accepted prefix is both counted and listed as a failure.
            if (loaded) {
                ++out.accepted;
                out.Fail(Where(*s) + " cut to " + std::to_string(len) + " of " + std::to_string(block.size()) +
                         " bytes was accepted");
            } else {
                ++out.refused;
            }
        }
    }
    std::remove(tmpPath.c_str());
    return out;
}

namespace {
// Reads a little-endian 32-bit word. Bytes past the end count as zero, so 01 02 as the last two
// bytes read as 0x0201.
std::uint32_t WordAt(const std::vector<unsigned char>& bytes, std::size_t at)
{
    std::uint32_t w = 0;
    for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
        w |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
    return w;
}

// Writes the low byte first. Bytes that would fall past the end are dropped.
void PutWord(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t w)
{
    for (std::size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
        bytes[at + k] = static_cast<unsigned char>(w >> (8 * k));
}

// One change to `out`; what it did.
std::string MutateOnce(Rng& rng, std::vector<unsigned char>& out, const std::vector<std::vector<unsigned char>>& others)
{
    char buf[160];
    const std::size_t size = out.size();
    if (size == 0)
        return "nothing to change";
    // The last offset where a whole word fits. Blocks of 4 bytes or fewer give 0, so the word at 0
    // may be partial.
    const std::size_t lastWord = size > 4 ? size - 4 : 0;
    // 0-13 flips bits, 14-23 writes an extreme word, 24-31 changes the leading word, 32-61 writes
    // a plausible value, 62-84 shifts bytes, and 85-99 splices. Without other blocks the roll is
    // drawn again below 85.
    std::uint32_t roll = rng.Below(100);
    if (roll >= 85 && others.empty())
        roll = rng.Below(85);
    if (roll < 14) {
        const unsigned flips = 1 + rng.Below(3);
        std::string what = "bit flips at";
        for (unsigned n = 0; n < flips; ++n) {
            // A byte can be flipped twice, which may undo an earlier flip.
            const std::size_t at = rng.Below(size);
            const unsigned bit = rng.Below(8);
            out[at] ^= static_cast<unsigned char>(1u << bit);
            std::snprintf(buf, sizeof buf, " byte %zu bit %u", at, bit);
            what += buf;
        }
        return what;
    }
    if (roll < 24) {
        static const std::uint32_t kHuge[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u,
                                              0x01000000u, 0x40000000u, 0xFFFFFFFEu};
        const std::size_t at = rng.Below(lastWord + 1);
        const std::uint32_t w = kHuge[rng.Below(std::size(kHuge))];
        PutWord(out, at, w);
        std::snprintf(buf, sizeof buf, "the word at byte %zu set to 0x%08X", at, w);
        return buf;
    }
    if (roll < 32) {
        const std::uint32_t version = WordAt(out, 0);
        // Arithmetic on `version` wraps, so version 0 gives 0xFFFFFFFF for version - 1.
        const std::uint32_t others4[] = {0u, 1u, 2u, 3u, version - 1, version + 1, version + 2, 0xFFFFFFFFu, 0x80000000u};
        std::uint32_t w = others4[rng.Below(std::size(others4))];
        // Xoring 0x100 makes sure the word changes.
        if (w == version)
            w = version ^ 0x100u;
        PutWord(out, 0, w);
        std::snprintf(buf, sizeof buf, "the version word %u replaced by %u", version, w);
        return buf;
    }
    if (roll < 62) {
        // A plausible value: mostly in a word that holds a small number
        // already (a count, an index, a flag), 0 to 20 or next to it.
        std::size_t at = rng.Below(lastWord + 1);
        if (rng.Chance(75)) {
            std::vector<std::size_t> small;
            // Every byte offset is scanned, not only multiples of 4, so candidate words overlap.
            for (std::size_t i = 0; i <= lastWord; ++i)
                if (WordAt(out, i) <= 64)
                    small.push_back(i);
            if (!small.empty())
                at = small[rng.Below(small.size())];
        }
        const std::uint32_t stored = WordAt(out, at);
        static const int kNext[] = {-2, -1, 1, 2};
        // Half the time the value is 0 to 20. Otherwise it is the stored value plus -2, -1, 1 or
        // 2, so stored 5 may become 3. A value equal to the stored one is bumped by 1.
        std::uint32_t w = rng.Chance(50) ? rng.Below(21) : stored + static_cast<std::uint32_t>(kNext[rng.Below(4)]);
        if (w == stored)
            w = stored + 1;
        PutWord(out, at, w);
        std::snprintf(buf, sizeof buf, "the word at byte %zu set from %u to %u", at, stored, w);
        return buf;
    }
    if (roll < 85) {
        // The bytes between two points shifted by a few: k bytes taken out
        // at one and put back (zero) at the other.
        const std::size_t k = 1 + rng.Below(std::min<std::size_t>(8, size));
        std::size_t from = rng.Below(size - k + 1), to = rng.Below(size - k + 1);
        if (from > to)
            std::swap(from, to);
        const bool left = rng.Chance(50);
        if (left) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(from), out.begin() + static_cast<std::ptrdiff_t>(from + k));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(to), k, 0);
        } else {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(to), out.begin() + static_cast<std::ptrdiff_t>(to + k));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(from), k, 0);
        }
        std::snprintf(buf, sizeof buf, "bytes %zu to %zu shifted %s by %zu", from, to + k, left ? "left" : "right", k);
        return buf;
    }
    // A splice: the block up to a point, the rest from another saved block
    // (or the other block's beginning and this one's rest).
    const std::size_t which = rng.Below(others.size());
    const std::vector<unsigned char>& other = others[which];
    // `at` is at most the shorter length. With head, the result takes this block's first `at`
    // bytes and the other's rest, so its length is the other's. Otherwise its length stays this
    // block's. The other block can be this same block, which gives identical bytes.
    const std::size_t at = rng.Below(std::min(size, other.size()) + 1);
    std::vector<unsigned char> spliced;
    const bool head = rng.Chance(70);
    if (head) {
        spliced.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(at));
        spliced.insert(spliced.end(), other.begin() + static_cast<std::ptrdiff_t>(at), other.end());
    } else {
        spliced.assign(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(at));
        spliced.insert(spliced.end(), out.begin() + static_cast<std::ptrdiff_t>(at), out.end());
    }
    out = std::move(spliced);
    std::snprintf(buf, sizeof buf, "spliced at byte %zu with saved block %zu (%s)", at, which,
                  head ? "its rest" : "its beginning");
    return buf;
}
} // namespace

// Deterministic for a seed. A quarter of calls stack 2 to 4 changes. If the result still equals
// the block, for example after a splice with itself or after flips that cancel, bit 0 of byte 0 is
// flipped, so a non-empty block always comes back different.
std::string MutateBlock(std::uint64_t seed, const std::vector<unsigned char>& block, std::vector<unsigned char>& out,
                        const std::vector<std::vector<unsigned char>>& others)
{
    Rng rng(seed);
    out = block;
    if (block.empty())
        return "nothing to mutate";
    // Now and then several changes stacked.
    const unsigned changes = rng.Chance(25) ? 2 + rng.Below(3) : 1;
    std::string what;
    for (unsigned n = 0; n < changes; ++n)
        what += (n ? "; then " : "") + MutateOnce(rng, out, others);
    if (out == block) {
        out[0] ^= 1;
        what += "; then bit flip at byte 0 bit 0";
    }
    return what;
}

// For mutation k, seed + k picks a distinct block and seeds its mutation. The save file is rebuilt
// from the bytes before the block plus the mutated block, and loaded into a fresh battle at the
// save's difficulty. Being refused is correct; throwing is a failure. An accepted block must pass
// random play with its own saves reloaded.
LoadVerdict CheckMutations(const std::string& plugin, const WalkthroughSaves& saves, std::uint64_t seed,
                           unsigned count, unsigned playSteps, const RandomPlayLimits& limits,
                           const std::string& tmpPath)
{
    LoadVerdict out;
    const std::vector<const SavedGameImage*> distinct = DistinctBlocks(saves);
    // Without saves nothing is tried, and the verdict stays ok.
    if (distinct.empty())
        return out;
    std::vector<std::vector<unsigned char>> blocks;
    for (const SavedGameImage* s : distinct)
        blocks.push_back(s->Block());
    const std::string playSave = tmpPath + ".play";
    for (unsigned k = 0; k < count; ++k) {
        const std::uint64_t mseed = seed + k;
        Rng rng(mseed);
        const std::size_t pick = rng.Below(distinct.size());
        const SavedGameImage& s = *distinct[pick];
        std::vector<unsigned char> mutated;
        const std::string what = MutateBlock(rng.Next(), blocks[pick], mutated, blocks);
        const std::string where = "mutation seed " + std::to_string(mseed) + ", " + Where(s) + ", " + what;
        std::vector<unsigned char> file(s.file.begin(), s.file.begin() + static_cast<std::ptrdiff_t>(s.blockOffset));
        file.insert(file.end(), mutated.begin(), mutated.end());
        ++out.tried;
        if (!WriteFileBytes(tmpPath, file)) {
            out.Fail("cannot write " + tmpPath);
            break;
        }
        // A fresh battle for each mutation keeps one mutation's state out of the next.
        Battle battle;
        std::string error;
        if (!battle.Attach(plugin, &error)) {
            out.Fail("cannot load the plug-in: " + error);
            break;
        }
        battle.Answer("GetDifficultyLevel", Value::U(s.difficulty));
        bool loaded = false;
        try {
            loaded = battle.LoadGame(tmpPath, &error);
        } catch (const std::exception& e) {
            out.Fail(where + ": the host stopped Load: " + e.what());
            continue;
        }
        if (!loaded) {
            ++out.refused;
            continue;
        }
        ++out.accepted;
        // Accepted: the battle it resumes must play on soundly, and what
        // the mission saves then must load again.
        RandomPlayer player(battle, Mix(mseed), limits, playSave);
        if (!player.Check()) {
            out.Fail(where + ": accepted, then " + player.Verdict().failure);
            continue;
        }
        // Its own save is loaded again after steps 1, 4, 16, 64 ... and at
        // the end: soon, before the battle may end, and later.
        std::string why;
        bool again = true;
        // With playSteps 20, the save is reloaded after steps 1, 4, 16 and 20 (the last leg is cut
        // to 4 steps). A battle that stops early is still saved and reloaded once more before the
        // loop ends. With playSteps 0, there is one reload and no steps.
        for (unsigned done = 0, next = 1; again && player.Verdict().ok;) {
            const unsigned n = std::min(next, playSteps) - done;
            unsigned made = 0;
            while (made < n && player.Step())
                ++made;
            done += made;
            again = player.SaveAndLoadAgain(&why);
            if (made < n || done >= playSteps)
                break;
            next *= 4;
        }
        std::string steps;
        for (const std::string& st : player.Verdict().steps)
            steps += "\n    " + st;
        if (!player.Verdict().ok) {
            std::string tail;
            for (const std::string& line : player.Verdict().journalTail)
                tail += "\n    " + line;
            out.Fail(where + ": accepted, then " + player.Verdict().failure + "; steps:" + steps +
                     "\n  the journal's last lines:" + tail);
        }
        else if (!again)
            out.Fail(where + ": accepted and played on, then its own save made after step " +
                     std::to_string(player.Verdict().steps.size()) + ": " + why + "; steps:" + steps);
    }
    // Only tmpPath is removed here. The player removes its kept saves when destroyed, and the
    // .again file is removed after each reload.
    std::remove(tmpPath.c_str());
    return out;
}

// Names every scratch file the checks can leave behind for `path`: the path itself plus, for
// `path` and `path`.play, the kept-save slots .0 to .2, .again and .start. That makes 11 stems
// and, with their .part names, 22 files.
std::vector<std::string> ScratchFilesOf(const std::string& path)
{
    // A random player's saves, its save made to be loaded again and the
    // start it loads (CheckMutations's player plays on `path`.play), each
    // written as PATH.part first.
    std::vector<std::string> stems{path};
    for (const std::string& base : {path, path + ".play"}) {
        for (std::size_t k = 0; k < kKeptSaves; ++k)
            stems.push_back(base + "." + std::to_string(k));
        stems.push_back(base + ".again");
        stems.push_back(base + ".start");
    }
    std::vector<std::string> files;
    for (const std::string& stem : stems) {
        files.push_back(stem);
        files.push_back(stem + ".part");
    }
    return files;
}

} // namespace vhost
