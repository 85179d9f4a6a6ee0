/*
 * Test-side definitions for Vanguard_Op_4: the Mission wrapper and its story steps. Each step
 * kills saved units, runs numbered timers, awaits dialogue tags or fires battle events, and reads
 * unit IDs back from the current save block through v4test::Layout.
 */
#include "Story.h"

namespace v4 {

Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(VANGUARD_OP_4_PLUGIN, difficulty, champion)
{
}

std::uint32_t Mission::Saved(const std::string& field)
{
    // Uses the default version-3 layout, so every field, including those added in versions 2 and
    // 3, can be found by name.
    return v4test::Layout().Get(SaveBlock(), field);
}

void KillShrineGuards(Mission& m, bool raise)
{
    for (const char* guard : {"g_ShrinePriestesses[0]", "g_ShrinePriestesses[1]", "g_ShrineStriders[0]",
                              "g_ShrineStriders[1]", "g_ShrineSkulks[0]", "g_ShrineSkulks[1]"})
        m.KillSaved(guard);
    // Timer 36 runs only after all six guards have died.
    if (raise)
        m.RunTimer(36);
}

Calls KillDuergarGuards(Mission& m)
{
    Calls last;
    for (const char* guard : {"g_DuergarGuardsA[0]", "g_DuergarGuardsA[1]", "g_DuergarGuardsB[0]",
                              "g_DuergarGuardsB[1]", "g_DuergarGuardsB[2]", "g_DuergarGuardsB[3]"})
        last = m.KillSaved(guard);
    // Only the last kill's calls are returned, which is where the speech follows.
    return last;
}

void FreeDuergar(Mission& m)
{
    KillDuergarGuards(m);
    m.AwaitTag(15, 0);
    m.Fire(BSE_OBJECT_DESTROYED, m.Saved("g_DuergarBrambles[0]"));
    m.AwaitTag(38, 0);
    m.Fire(BSE_UNIT_NEAR_WAYPOINT, m.Saved("g_TrappedDuergar[0]"), m.Id("WP_TRAPPED_DUERGAR_REWARD"));
}

void StartTrial2Fight(Mission& m)
{
    m.Near("WP_TEST2_DAIS", 10);
    m.RunTimer(11);
}

} // namespace v4
