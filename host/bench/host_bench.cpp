// What the replacement host adds to each facade call, and to a report.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>

#include "BattleScriptInterface.h"
#include "vhost/Battle.h"
#include "vhost/Player.h"

namespace {

void BM_PlainCall(benchmark::State& state)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    for (auto _ : state) {
        f->SetScriptStatus(-1);
        if (b.JournalSize() > 100000)
            b.ClearJournal();
    }
}
BENCHMARK(BM_PlainCall);

void BM_DialogueLine(benchmark::State& state)
{
    vhost::Battle b;
    BattleScriptInterface* f = b.Facade();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f->DialoguePlayLine(10, 3000, false, 800, -1u, -1u, -1u, true, -1u, true));
        if (b.JournalSize() > 100000)
            b.ClearJournal();
    }
}
BENCHMARK(BM_DialogueLine);

// Arming a trigger and delivering its report to a plug-in.
void BM_ArmAndReport(benchmark::State& state)
{
    vhost::Battle b;
    if (!b.Attach(VELQUOR_FIXTURE_PLUGIN)) {
        state.SkipWithError("fixture plug-in missing");
        return;
    }
    BattleScriptInterface* f = b.Facade();
    for (auto _ : state) {
        f->RegisterUnitKilled(7);
        benchmark::DoNotOptimize(b.Fire(7, 7, 0, 0));
        if (b.JournalSize() > 100000)
            b.ClearJournal();
    }
}
BENCHMARK(BM_ArmAndReport);

// A mission's whole victory walkthrough, played as mission-host plays it,
// optionally with a save and a load in a fresh plug-in after every line.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

void BM_Walkthrough(benchmark::State& state, std::string mission, std::string script, bool reload)
{
    NullBuffer nb;
    std::ostream null(&nb);
    for (auto _ : state) {
        vhost::PlayOptions o;
        o.mission = mission;
        o.script = script;
        o.quiet = true;
        o.reloadEachStep = reload;
        benchmark::DoNotOptimize(vhost::Play(o, null, null));
    }
}

bool ReplaysWithReloads(const std::string& plugin, const std::string& script)
{
    NullBuffer nb;
    std::ostream null(&nb);
    vhost::PlayOptions o;
    o.mission = plugin;
    o.script = script;
    o.quiet = true;
    o.reloadEachStep = true;
    return vhost::Play(o, null, null) == 0;
}

void RegisterWalkthroughs()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* campaign : {"primer", "vanguard", "marshborn"}) {
        const fs::path dir = fs::path(VELQUOR_SOURCE_DIR) / "missions" / campaign;
        for (const auto& m : fs::directory_iterator(dir, ec)) {
            const fs::path script = m.path() / "walkthrough" / "victory.txt";
            const fs::path plugin = fs::path(VELQUOR_PLUGIN_DIR) / (m.path().filename().string() + ".so");
            if (!fs::exists(script) || !fs::exists(plugin))
                continue;
            const std::string name = m.path().filename().string();
            benchmark::RegisterBenchmark(("Walkthrough/" + name).c_str(), BM_Walkthrough, plugin.string(),
                                         script.string(), false)->Unit(benchmark::kMillisecond);
            // Reloads are measured only where the walkthrough really saves:
            // a mission that switches saving off is refused, and one that
            // fails with reloads is no measure of them.
            if (ReplaysWithReloads(plugin.string(), script.string()))
                benchmark::RegisterBenchmark(("WalkthroughReloadEachStep/" + name).c_str(), BM_Walkthrough,
                                             plugin.string(), script.string(), true)->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterWalkthroughs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
