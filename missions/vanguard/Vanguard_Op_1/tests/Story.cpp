/*
 * Drives Vanguard_Op_1's story for tests: each step fires a report or runs a timer on the mission,
 * then reads from the journal what the mission created after a mark taken just before that step.
 * BeatCamp chains ReleaseCrates, CallBuildingBugbears and BringLeader, which fill one Camp in
 * turn. StartHandOver clears the village, holds the mayor's earlier talk that the way asks for,
 * beats the camp, reports the stored resource and then opens the hand-over talk.
 */
#include "Story.h"

namespace v1 {

// Hands the plug-in, the difficulty and the champion type to the kit's battle.
Mission::Mission(std::uint32_t difficulty, std::uint32_t champion)
    : vtest::Mission(VANGUARD_OP_1_PLUGIN, difficulty, champion)
{
}

std::string MadeIn(const Calls& calls, const std::string& pattern, std::size_t from, std::size_t arg)
{
    // Searches from index `from` on; when nothing matches, the result is the empty string.
    // Argument 2 is the default slot that holds the created name.
    const std::size_t i = vtest::FindMatching(calls, pattern, from);
    return i == npos ? std::string() : vtest::ArgOf(calls[i], arg);
}

std::vector<LineNos> StartedLines(Mission& m, const Calls& calls)
{
    std::vector<LineNos> out;
    // Gives one list of line numbers per started stream, in the order the streams were started.
    for (const std::string& s : vtest::Mission::StartedStreams(calls))
        out.push_back(m.StreamLines(s));
    return out;
}

std::size_t TagReports(const Mission& m, std::uint32_t tag, std::size_t from)
{
    // For tag 51 the pattern is "Event(BSE_DIALOGUE_LINE, 51, *", counted over the journal from
    // `from` on.
    return vtest::CountMatching(m.JournalSince(from), "Event(BSE_DIALOGUE_LINE, " + std::to_string(tag) + ", *");
}

std::string Mayor(Mission& m)
{
    // Searches the whole journal, so it finds the mayor made at setup at any later point.
    return m.Made("UnitCreate(144, 2, *");
}

void ClearVillage(Mission& m)
{
    m.PlayerNear("WP_VILLAGE", 30);
    for (const char* bugbear : {"UNIT_BUGBEAR_VILLAGE_1", "UNIT_BUGBEAR_VILLAGE_2", "UNIT_BUGBEAR_VILLAGE_3",
                                "UNIT_BUGBEAR_VILLAGE_4"})
        m.Fire(BSE_UNIT_KILLED, m.Id(bugbear));
}

// The mark comes before the report, so the index it gives covers every call the talk makes.
std::size_t TalkToMayor(Mission& m)
{
    const std::size_t from = m.Mark();
    m.Fire(BSE_DIALOGUE_WITH_NPC, m.IdOf(Mayor(m)));
    return from;
}

Camp ReleaseCrates(Mission& m)
{
    // Marking before the arrival keeps Made from picking up bugbears of types 80 and 79 made
    // earlier.
    const std::size_t mark = m.Mark();
    m.PlayerNear("WP_BUGBEAR_CAMP", 25);
    m.RunTimer(71);
    Camp c;
    c.crate1 = m.Made("UnitCreate(80, 1, *", mark);
    c.crate2 = m.Made("UnitCreate(79, 1, *", mark);
    return c;
}

void CallBuildingBugbears(Mission& m, Camp& c)
{
    m.Fire(BSE_UNIT_HAS_ATTACK_ORDER, m.IdOf(c.crate1));
    // Marking after the crates were made makes the first type-80 and type-79 creations found here
    // the building bugbears.
    const std::size_t mark = m.Mark();
    m.RunTimer(43);
    m.RunTimer(72);
    c.building1 = m.Made("UnitCreate(80, 1, *", mark);
    c.building2 = m.Made("UnitCreate(79, 1, *", mark);
}

void BringLeader(Mission& m, Camp& c)
{
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate1));
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.crate2));
    // The mark comes after the two crate kills, so the leader and cave bugbears found are those
    // made on the third kill.
    const std::size_t mark = m.Mark();
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.building1));
    c.leader = m.Made("UnitCreate(41, 1, *", mark);
    c.cave0 = m.Made("UnitCreate(79, 1, *", mark);
    c.cave1 = m.Made("UnitCreate(80, 1, *", mark);
    c.guards = m.AllMade("UnitCreate(80, 1, *, WP_BUGBEAR_6, false, true)", mark);
}

Camp BeatCamp(Mission& m)
{
    Camp c = ReleaseCrates(m);
    CallBuildingBugbears(m, c);
    BringLeader(m, c);
    m.Fire(BSE_UNIT_KILLED, m.IdOf(c.leader));
    return c;
}

std::vector<std::string> ForestEttins(Mission& m)
{
    // The first type-24 creation in the journal is the barricade ettin from setup, and it is
    // dropped here.
    std::vector<std::string> ettins = m.AllMade("UnitCreate(24, 1, *");
    if (!ettins.empty())
        ettins.erase(ettins.begin());
    return ettins;
}

void BeatEttins(Mission& m)
{
    m.PlayerNear("WP_SETUP_ETTINS", 10);
    for (const std::string& ettin : ForestEttins(m))
        m.Fire(BSE_UNIT_KILLED, m.IdOf(ettin));
}

std::size_t StartHandOver(Mission& m, const HandOver& way)
{
    ClearVillage(m);
    // Stream 3 needs the mayor's task (tag 51) before the camp falls; stream 8 needs his talk
    // after it, up to tag 106; stream 2 needs neither.
    if (way.stream == 3)
        m.AwaitTag(51, TalkToMayor(m));
    BeatCamp(m);
    if (way.stream == 8)
        m.AwaitTag(106, TalkToMayor(m));
    m.Fire(BSE_TOTAL_SECONDARY_RESOURCE_STORED, 0);
    return TalkToMayor(m);
}

Calls HandOverVillage(Mission& m, const HandOver& way)
{
    return m.CallsOf(FreeTheVillage(m, way));
}

std::size_t FreeTheVillage(Mission& m, const HandOver& way)
{
    const std::size_t talk = StartHandOver(m, way);
    // Timers run until the way's last tag is reported at or after the talk, for example tag 53 for
    // kStream2.
    return m.AwaitTag(way.lastTag, talk);
}

} // namespace v1
