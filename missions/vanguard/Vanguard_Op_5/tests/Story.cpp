/*
 * Drives Vanguard_Op_5's battle on the shared test kit and strings its story steps together.
 * Mission binds the kit's mission to this plug-in. Start runs Setup and then the opening timers,
 * and Armed scans the host's pending registrations. Each free step marks the journal before it
 * acts, so that Made and AwaitTag search only what the step caused. The steps return the journal
 * names of the units they create.
 */
#include "Story.h"

namespace v5 {

// Difficulty and champion go to the kit's mission unchanged, together with this plug-in.
Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(VANGUARD_OP_5_PLUGIN, difficulty, champion)
{
}

void Mission::Start()
{
    // Setup must run before any timer. The three timers then run in this fixed order: 0, 21, 1.
    Setup();
    RunTimer(0);
    RunTimer(21);
    RunTimer(1);
}

bool Mission::Armed(int code, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3)
{
    // A registration matches when its code is equal and every argument it fixed (bit k of fixed
    // set) equals the given one. Unfixed arguments match anything. For example, with fixed = 1 and
    // a[0] = 7, Armed(code, 7, 99) is true and Armed(code, 8) is false.
    for (const vhost::Registration& r : b.Pending()) {
        if (r.code != code)
            continue;
        const std::uint32_t v[3] = {a1, a2, a3};
        bool match = true;
        for (int k = 0; k < 3 && match; ++k)
            match = !(r.fixed & (1u << k)) || r.a[k] == v[k];
        if (match)
            return true;
    }
    return false;
}

std::string MeetSpirit(Mission& m)
{
    // The mark is taken before the approach so that Made finds only the spirit this step creates.
    const std::size_t from = m.Mark();
    m.Near("WP_TORTURED_SPIRIT", 15);
    const std::string spirit = m.Made("UnitCreateWithStateAnimState(34, 6, *", from);
    // The host reports the new spirit as in the camera's view before timer 39 runs.
    m.b.AnswerFor("GameCameraIsUnitInView", {Value::U(m.IdOf(spirit))}, Value::B(true));
    m.RunTimer(39);
    m.AwaitTag(5, from);
    return spirit;
}

void KillCampGuards(Mission& m)
{
    // Kills go in journal order. Per the camp test, the fourth kill completes the camp's
    // objective.
    for (const char* guard : {"Unit#19", "Unit#20", "Unit#21", "Unit#22"})
        m.KillCalls(guard);
}

Calls KillBrainGuards(Mission& m)
{
    Calls last;
    // Only the last kill's calls are kept. In the seal test, only the twelfth kill arms timer 44.
    for (int i = 1; i <= 12; ++i)
        last = m.FireAndCalls(BSE_UNIT_KILLED, m.Id("UNIT_ILLITHID_" + std::to_string(i)));
    return last;
}

void GateSpiritTask(Mission& m)
{
    const std::size_t from = m.Mark();
    m.Action("GATE_PLAQUE", 46);
    m.AwaitTag(23, from);
    // The spirit is looked for from the first mark, because it appears during the plaque action.
    const std::string spirit = m.Made("UnitCreateWithStateAnimState(34, 6, *", from);
    // This second mark makes AwaitTag(24) match only what follows the spirit's animation-complete
    // report (82).
    const std::size_t rises = m.Mark();
    m.FireAndCalls(BSE_ANIMATION_COMPLETE, m.IdOf(spirit), 82);
    m.AwaitTag(24, rises);
}

std::vector<std::string> WakeWarriors(Mission& m)
{
    m.Action("OBJECT_GONG", 47);
    // The mark follows the gong action, so the searches below cover only what the timers produce.
    const std::size_t from = m.Mark();
    m.RunTimer(32);
    for (std::uint32_t t : {38u, 36u, 35u, 37u})
        m.RunTimer(t);
    // The leader (kind 61) goes first. The four lesser warriors follow in spawn waypoint order 1
    // to 4.
    std::vector<std::string> out = {m.Made("UnitCreateWithStateAnimState(61, *", from)};
    for (const char* wp : {"WP_LESSER_WARRIOR_SPAWN_1", "WP_LESSER_WARRIOR_SPAWN_2", "WP_LESSER_WARRIOR_SPAWN_3",
                           "WP_LESSER_WARRIOR_SPAWN_4"})
        out.push_back(m.Made(std::string("UnitCreateWithStateAnimState(70, 6, *, ") + wp + ", *", from));
    return out;
}

std::vector<std::string> SummonerWave(Mission& m)
{
    m.Near("WP_ELDER_BRAIN_ILLUSIONIST", 16);
    const std::size_t from = m.Mark();
    std::vector<std::string> out;
    for (int i = 0; i < 10; ++i) {
        // RunTimer returns the journal position of its own run. Searching from it ties each minion
        // to one run of timer 27, which keeps the slot order.
        const std::size_t at = m.RunTimer(27);
        out.push_back(m.Made("UnitCreateAtLocationWithStateAnimState(*", at));
    }
    (void)from;
    return out;
}

} // namespace v5
