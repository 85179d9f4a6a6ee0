// What the replacement host adds to each facade call, and to a report.
#include <benchmark/benchmark.h>

#include "vhost/Battle.h"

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

} // namespace

BENCHMARK_MAIN();
