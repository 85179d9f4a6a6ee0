#include "vhost/RandomPlay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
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
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_State(Mix(seed)) {}
    std::uint64_t Next() { return Mix(m_State++); }
    // 0 to n - 1 (0 when n is 0).
    std::uint32_t Below(std::uint64_t n) { return n ? static_cast<std::uint32_t>(Next() % n) : 0; }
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

std::string ValueName(const Battle& b, std::uint32_t v)
{
    if (v == kNone)
        return "-1";
    std::string n = b.NameOf(v);
    if (n.empty())
        return std::to_string(v);
    return n.find(' ') == std::string::npos ? n : "\"" + n + "\"";
}

std::string Fixed(double seconds)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", seconds);
    return buf;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

const char* DifficultyName(unsigned level)
{
    switch (level) {
    case kDifficultyNormal: return "normal";
    case kDifficultyEasy: return "easy";
    case kDifficultyHard: return "hard";
    default: return "?";
    }
}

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
    static const std::vector<int> ids = MethodIds("EnableSaveLoad");
    for (; m_Seen < battle.JournalSize(); ++m_Seen) {
        const int method = battle.JournalEntry(m_Seen).method;
        if (method >= 0 && std::find(ids.begin(), ids.end(), method) != ids.end())
            m_On = battle.JournalText(m_Seen) != "EnableSaveLoad(false)";
    }
    return m_On;
}

void SaveSwitch::Reset(const Battle& battle, bool on)
{
    m_Seen = battle.JournalSize();
    m_On = on;
}

// ---- RandomPlayer ------------------------------------------------------------

struct RandomPlayer::Impl {
    Battle& b;
    Rng rng;
    RandomPlayLimits limits;
    std::string savePath;
    SaveSwitch saving;
    bool haveSave = false;
    unsigned steps = 0;
    std::size_t anomaliesSeen = 0;
    // The current step's bounds, which the journal hook enforces.
    double deadline = 0;
    std::size_t entryLimit = 0;
    bool watching = false;

    Impl(Battle& battle, std::uint64_t seed, const RandomPlayLimits& l, std::string path)
        : b(battle), rng(seed), limits(l), savePath(std::move(path))
    {
    }
};

RandomPlayer::RandomPlayer(Battle& battle, std::uint64_t seed, const RandomPlayLimits& limits, std::string savePath)
    : m_Impl(new Impl(battle, seed, limits, std::move(savePath)))
{
    Impl& s = *m_Impl;
    s.anomaliesSeen = 0;
    s.b.onRecord = [&s](std::size_t index) {
        if (!s.watching)
            return;
        if (s.b.GameTime() > s.deadline) {
            s.watching = false;
            throw StepBoundExceeded("game time reached " + Fixed(s.b.GameTime()) + " s, past the step's bound of " +
                                    Fixed(s.deadline) + " s");
        }
        if (index >= s.entryLimit) {
            s.watching = false;
            throw StepBoundExceeded("more than " + std::to_string(s.limits.entriesPerStep) +
                                    " calls and reports in one step");
        }
    };
}

RandomPlayer::~RandomPlayer()
{
    m_Impl->b.onRecord = nullptr;
    if (m_Impl->haveSave)
        std::remove(m_Impl->savePath.c_str());
    delete m_Impl;
}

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

    // What the player may report now.
    std::vector<const Registration*> fireable;
    for (const Registration& r : b.Pending())
        if (!r.timer)
            fireable.push_back(&r);
    const std::optional<double> due = b.NextTimerDue();
    if (fireable.empty() && !due)
        return false; // nothing left that could ever happen

    enum { Fire, Timer, Wait, Save, Load } kind;
    for (;;) {
        const std::uint32_t roll = s.rng.Below(100);
        if (roll < 60)
            kind = Fire;
        else if (roll < 80)
            kind = Timer;
        else if (roll < 92)
            kind = Wait;
        else if (roll < 96)
            kind = Save;
        else
            kind = Load;
        if ((kind == Fire && fireable.empty()) || (kind == Timer && !due) || (kind == Save && !savingOn) ||
            (kind == Load && !(savingOn && s.haveSave)))
            continue;
        break;
    }

    const std::size_t reportsBefore = b.JournalSize();
    double target = b.GameTime();
    std::string text;
    std::uint32_t a[3] = {0, 0, 0};
    const Registration* pick = nullptr;
    double wait = 0;
    switch (kind) {
    case Fire: {
        // Defeats come rarely, so that battles get somewhere first.
        pick = fireable[s.rng.Below(fireable.size())];
        for (int tries = 0; IsDefeatReport(*pick) && tries < 3 && s.rng.Chance(90); ++tries)
            pick = fireable[s.rng.Below(fireable.size())];
        const std::vector<std::uint32_t> known = b.KnownIds();
        for (int k = 0; k < 3; ++k) {
            if (pick->fixed >> k & 1) {
                a[k] = pick->a[k];
                continue;
            }
            const std::uint32_t roll = s.rng.Below(10);
            if (roll < 4 && !known.empty())
                a[k] = known[s.rng.Below(known.size())];
            else if (roll < 7)
                a[k] = 0;
            else
                a[k] = s.rng.Below(8);
        }
        text = "report " + std::string(CodeName(pick->code)) + " " + ValueName(b, a[0]) + " " + ValueName(b, a[1]) +
               " " + ValueName(b, a[2]);
        break;
    }
    case Timer:
        target = std::max(*due, b.GameTime());
        text = "timer (due at " + Fixed(*due) + " s)";
        break;
    case Wait:
        wait = 1 + s.rng.Below(60);
        target = b.GameTime() + wait;
        text = "wait " + Fixed(wait);
        break;
    case Save:
        text = "save";
        break;
    case Load:
        text = "load";
        break;
    }
    m_Verdict.steps.push_back("[" + Fixed(b.GameTime()) + "] " + text);

    s.deadline = target + s.limits.stepBound;
    s.entryLimit = b.JournalSize() + s.limits.entriesPerStep;
    s.watching = true;
    std::string error;
    try {
        switch (kind) {
        case Fire: {
            const int code = pick->code;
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
        case Save:
            s.watching = false;
            if (!b.SaveGame(s.savePath, &error)) {
                m_Verdict.ok = false;
                m_Verdict.failure = "saving while the mission lets the player save failed: " + error;
                break;
            }
            s.haveSave = true;
            ++m_Verdict.saves;
            break;
        case Load:
            if (!b.LoadGame(s.savePath, &error)) {
                m_Verdict.ok = false;
                m_Verdict.failure = "the mission's own save was refused: " + error;
                break;
            }
            // Saves are only made while saving is on.
            s.saving.Reset(b, true);
            ++m_Verdict.loads;
            break;
        }
    } catch (const StepBoundExceeded& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "the step ran past its time bound: " + std::string(e.what());
    } catch (const std::exception& e) {
        m_Verdict.ok = false;
        m_Verdict.failure = "the host stopped the step: " + std::string(e.what());
    }
    s.watching = false;
    for (std::size_t i = reportsBefore; i < b.JournalSize(); ++i)
        m_Verdict.reports += b.JournalEntry(i).method < 0;
    if (m_Verdict.ok)
        Check();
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
    if (b.Ended()) {
        m_Verdict.ended = true;
        m_Verdict.won = b.Won();
        return false;
    }
    return true;
}

void RandomPlayer::Run(unsigned maxSteps)
{
    for (unsigned n = 0; n < maxSteps && Step(); ++n) {
    }
}

BattleVerdict PlayRandomBattle(const std::string& plugin, unsigned difficulty, std::uint64_t seed,
                               const RandomPlayLimits& limits, const std::string& savePath)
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
    // The champion the player chose: one of the four, now and then none.
    static const std::uint32_t kChampions[] = {137, 138, 139, 140, 0};
    Rng pickChampion(seed ^ 0xC4A3F10Dull);
    Settings(battle).championType = kChampions[pickChampion.Below(std::size(kChampions))];

    RandomPlayer player(battle, seed, limits, savePath);
    if (!player.Setup()) {
        BattleVerdict v = player.Verdict();
        v.failure = "Setup: " + v.failure;
        return v;
    }
    player.Run(limits.stepsPerBattle);
    return player.Verdict();
}

RunVerdict RunRandomPlay(const RandomPlayRun& run)
{
    RunVerdict out;
    for (std::uint64_t k = 0; out.reports < run.reports && (run.maxBattles == 0 || out.battles < run.maxBattles); ++k) {
        const std::uint64_t seed = run.seed + k;
        BattleVerdict v = PlayRandomBattle(run.plugin, run.difficulty, seed, run.limits, run.savePath);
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
    ok = false;
    // Enough to see the pattern; the rest only repeats it.
    if (failures.size() < 20)
        failures.push_back(std::move(why));
}

WalkthroughSaves SaveAlongWalkthrough(const std::string& plugin, const std::string& script,
                                      const std::string& tmpPath)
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

    PlayOptions options;
    options.mission = plugin;
    options.script = script;
    options.quiet = true;
    SaveSwitch saving;
    std::size_t lineNo = 0;
    std::string failure;
    options.afterEachLine = [&](Battle& b, const std::string& text) {
        // The walkthrough skips blank and comment lines without calling
        // back: find the line by its text from the last one on.
        for (std::size_t n = lineNo; n < lines.size(); ++n)
            if (lines[n] == text) {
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
        image.blockOffset = image.file.size() - block.size();
        image.line = lineNo;
        image.lineText = text;
        out.saves.push_back(std::move(image));
        out.everSaved = true;
        return true;
    };
    std::ostringstream sink;
    const int status = Play(options, sink, sink);
    std::remove(tmpPath.c_str());
    if (!failure.empty())
        out.error = failure;
    else if (status == 2)
        out.error = "the walkthrough could not be followed: " + sink.str();
    return out;
}

namespace {
// The saves whose blocks differ from every earlier one's.
std::vector<const SavedGameImage*> DistinctBlocks(const WalkthroughSaves& saves)
{
    std::set<std::vector<unsigned char>> seen;
    std::vector<const SavedGameImage*> out;
    for (const SavedGameImage& s : saves.saves)
        if (seen.insert(s.Block()).second)
            out.push_back(&s);
    return out;
}

std::string Where(const SavedGameImage& s)
{
    return "the save after walkthrough line " + std::to_string(s.line) + " (" + s.lineText + ")";
}
} // namespace

LoadVerdict CheckTruncations(const std::string& plugin, const WalkthroughSaves& saves, const std::string& tmpPath)
{
    LoadVerdict out;
    Battle whole;   // resumes each save as the game does
    Battle probe;   // Load called over each prefix of a block
    std::string error;
    if (!whole.Attach(plugin, &error) || !probe.Attach(plugin, &error)) {
        out.Fail("cannot load the plug-in: " + error);
        return out;
    }
    for (const SavedGameImage* s : DistinctBlocks(saves)) {
        const std::vector<unsigned char> block = s->Block();
        ++out.tried;
        if (!WriteFileBytes(tmpPath, s->file) || !whole.LoadGame(tmpPath, &error)) {
            out.Fail(Where(*s) + " was refused: " + error);
            continue;
        }
        ++out.accepted;
        for (std::size_t len = 0; len < block.size(); ++len) {
            ++out.tried;
            L_File file;
            file.AttachMemory(len ? block.data() : nullptr, static_cast<unsigned int>(len), false);
            bool loaded = false;
            try {
                loaded = probe.CallLoad(file);
            } catch (const std::exception& e) {
                out.Fail(Where(*s) + " cut to " + std::to_string(len) + " of " + std::to_string(block.size()) +
                         " bytes: the host stopped Load: " + e.what());
                break;
            }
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

std::string MutateBlock(std::uint64_t seed, const std::vector<unsigned char>& block, std::vector<unsigned char>& out)
{
    Rng rng(seed);
    out = block;
    if (block.empty())
        return "nothing to mutate";
    auto putWord = [&](std::size_t at, std::uint32_t w) {
        for (std::size_t k = 0; k < 4 && at + k < out.size(); ++k)
            out[at + k] = static_cast<unsigned char>(w >> (8 * k));
    };
    char buf[128];
    switch (rng.Below(3)) {
    case 0: {
        const unsigned flips = 1 + rng.Below(3);
        std::string what = "bit flips at";
        for (unsigned n = 0; n < flips; ++n) {
            const std::size_t at = rng.Below(block.size());
            const unsigned bit = rng.Below(8);
            out[at] ^= static_cast<unsigned char>(1u << bit);
            std::snprintf(buf, sizeof buf, " byte %zu bit %u", at, bit);
            what += buf;
        }
        return what;
    }
    case 1: {
        static const std::uint32_t kHuge[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u,
                                              0x01000000u, 0x40000000u, 0xFFFFFFFEu};
        const std::size_t at = block.size() > 4 ? rng.Below(block.size() - 3) : 0;
        const std::uint32_t w = kHuge[rng.Below(std::size(kHuge))];
        putWord(at, w);
        std::snprintf(buf, sizeof buf, "the word at byte %zu set to 0x%08X", at, w);
        return buf;
    }
    default: {
        std::uint32_t version = 0;
        for (std::size_t k = 0; k < 4 && k < block.size(); ++k)
            version |= static_cast<std::uint32_t>(block[k]) << (8 * k);
        const std::uint32_t others[] = {0u, 1u, 2u, 3u, version - 1, version + 1, version + 2, 0xFFFFFFFFu, 0x80000000u};
        std::uint32_t w = others[rng.Below(std::size(others))];
        if (w == version)
            w = version ^ 0x100u;
        putWord(0, w);
        std::snprintf(buf, sizeof buf, "the version word %u replaced by %u", version, w);
        return buf;
    }
    }
}

LoadVerdict CheckMutations(const std::string& plugin, const WalkthroughSaves& saves, std::uint64_t seed,
                           unsigned count, unsigned playSteps, const RandomPlayLimits& limits,
                           const std::string& tmpPath)
{
    LoadVerdict out;
    const std::vector<const SavedGameImage*> distinct = DistinctBlocks(saves);
    if (distinct.empty())
        return out;
    const std::string playSave = tmpPath + ".play";
    for (unsigned k = 0; k < count; ++k) {
        const std::uint64_t mseed = seed + k;
        Rng rng(mseed);
        const SavedGameImage& s = *distinct[rng.Below(distinct.size())];
        std::vector<unsigned char> mutated;
        const std::string what = MutateBlock(rng.Next(), s.Block(), mutated);
        const std::string where = "mutation seed " + std::to_string(mseed) + ", " + Where(s) + ", " + what;
        std::vector<unsigned char> file(s.file.begin(), s.file.begin() + static_cast<std::ptrdiff_t>(s.blockOffset));
        file.insert(file.end(), mutated.begin(), mutated.end());
        ++out.tried;
        if (!WriteFileBytes(tmpPath, file)) {
            out.Fail("cannot write " + tmpPath);
            break;
        }
        Battle battle;
        std::string error;
        if (!battle.Attach(plugin, &error)) {
            out.Fail("cannot load the plug-in: " + error);
            break;
        }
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
        // Accepted: the battle it resumes must play on soundly.
        RandomPlayer player(battle, Mix(mseed), limits, playSave);
        if (!player.Check()) {
            out.Fail(where + ": accepted, then " + player.Verdict().failure);
            continue;
        }
        player.Run(playSteps);
        if (!player.Verdict().ok) {
            std::string steps;
            for (const std::string& st : player.Verdict().steps)
                steps += "\n    " + st;
            out.Fail(where + ": accepted, then " + player.Verdict().failure + "; steps:" + steps);
        }
    }
    std::remove(tmpPath.c_str());
    return out;
}

} // namespace vhost
