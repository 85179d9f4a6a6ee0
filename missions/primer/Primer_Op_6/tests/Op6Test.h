// Primer_Op_6's story steps on the kit's battle fixture: the built plug-in
// set up in a fresh battle, the things it created, the character's streams
// played as the host recorded them, and walks to each stage of the lesson.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "TrainingTest.h"
#include "vhost/Player.h"
#include "vhost/CampaignHost.h"

namespace op6 {

using namespace primer;

using Calls = Lines;

// A narrator line; this mission's lines have no delay unless a step gives one.
inline std::string Said(unsigned int line, unsigned int delayMs = 0)
{
    return primer::Said(line, delayMs);
}

inline Calls Lines(std::initializer_list<unsigned int> lines)
{
    return Says(lines, 0);
}

// The waypoints Setup and Load look up, in their order.
inline Calls WaypointLookups()
{
    return LookUps("GetMapWaypointID", {"WP_GAME_CAMERA", "WP_LADY_M", "WP_VIM", "WP_UNDERWORLD_ENTRY",
                                        "WP_UNDERWORLD_MINOTAURS_1", "WP_UNDERWORLD_MINOTAURS_2",
                                        "WP_UNDERWORLD_MINOTAURS_3", "WP_UNDERWORLD_MINOTAURS_4"});
}

// Every report of one code delivered from journal index `from` on, with
// the calls its handler made (reports of other codes, such as timers that
// fell due meanwhile, are left out).
struct Handling {
    std::string report;
    Calls calls;
};
inline std::vector<Handling> Reports(const vhost::Battle& b, std::size_t from, int code)
{
    const std::string prefix = "Event(" + std::string(vhost::CodeName(code)) + ",";
    std::vector<Handling> out;
    bool keep = false;
    for (const std::string& line : b.Journal(from)) {
        if (IsReport(line)) {
            keep = line.rfind(prefix, 0) == 0;
            if (keep)
                out.push_back({line, {}});
        } else if (keep) {
            out.back().calls.push_back(line);
        }
    }
    return out;
}

// What the host found wrong, leaving out reports of countdown timers that
// were armed before the end and fell due while the closing lines played:
// a timer cannot be taken back, and what they report changes nothing.
inline std::vector<std::string> AnomaliesBesideLateTimers(const vhost::Battle& b)
{
    std::vector<std::string> out;
    for (const std::string& a : b.Anomalies())
        if (a.rfind("report after the end: Event(0,", 0) != 0)
            out.push_back(a);
    return out;
}

// The mission loaded and set up, as the game starts a new battle.
struct Mission : vtest::Mission {
    Mission() : vtest::Mission(PRIMER_OP_6_PLUGIN)
    {
        SaveEvenWhenSwitchedOff(); // saving is off; the tests check the block all the same
        Setup();
    }

    // The ID of a thing the mission created, by the name the host gave it
    // ("Unit#5", "Dialogue#1").
    unsigned int Created(const std::string& name) const
    {
        const unsigned int id = IdOf(name);
        Require(id != vhost::kNone, "nothing created as " + name);
        return id;
    }
    // Reports a trigger the mission armed; its handler's calls.
    Calls Report(int code, unsigned a1, unsigned a2, unsigned a3) { return FireAndCalls(code, a1, a2, a3); }

    // Created by the opening, in this order: guards 1 to 4, the hero, the
    // character.
    unsigned int Guard(int i) const { return Created("Unit#" + std::to_string(i)); }
    unsigned int Hero() const { return Created("Unit#5"); }
    unsigned int Character() const { return Created("Unit#6"); }
    // Streams in the order the mission makes them: the first conversation,
    // the repeated line, the reward.
    unsigned int Stream(int n) const { return Created("Dialogue#" + std::to_string(n)); }

    // The start timer's report (0.1 s after Setup): the opening.
    Calls Opening() { return TimerCalls(1); }

    // Lets game time pass until the stream the mission started last has
    // reached its last node: the host reports each node's tag 1, then its
    // tag 2, through BSE_DIALOGUE_LINE as the stream reaches it, to the
    // registrations pending then (timers report on the way).
    void PlayStream(unsigned int stream)
    {
        const vhost::DialogueStreamRecord* s = vhost::FindDialogueStream(b, stream);
        const std::string start = "DialogueStartDialogueStream(" + b.NameOf(stream) + ")";
        std::optional<double> startedAt;
        for (std::size_t i = 0; i < b.JournalSize(); ++i)
            if (b.JournalText(i) == start)
                startedAt = b.JournalEntry(i).time;
        if (!s || s->nodes.empty() || !startedAt) {
            FailPrecondition("no such stream started");
        }
        double lastNode = *startedAt;
        for (std::size_t n = 0; n + 1 < s->nodes.size(); ++n)
            lastNode += b.LineLength(s->nodes[n].actor, s->nodes[n].line);
        b.AdvanceTo(std::max(lastNode, b.GameTime()));
    }

    // Lets timers report one at a time until the host has reported `tag`
    // (BSE_DIALOGUE_LINE) from now on.
    void AwaitTag(unsigned int tag) { vtest::Mission::AwaitTag(tag, Mark(), 100); }

    // The steps up to the quest summary: the opening, the character seen,
    // the first conversation and its stream played.
    void WalkToQuestGiven()
    {
        Opening();
        Report(142, Character(), 0, 0);
        Report(130, Character(), 0, 0);
        PlayStream(Stream(1));
    }

    // On to the underworld, past the panels, and the guard met.
    void WalkToGuardMet()
    {
        WalkToQuestGiven();
        Report(174, 0, 0, 0);
        Report(178, 0, 0, 0);
        Report(46, Hero(), b.Id("WP_UNDERWORLD_ENTRY"), 0);
        Report(64, Guard(3), 0, 0);
    }

    // The guards dead and the item gained: the lore step has begun.
    void WalkToLore()
    {
        WalkToGuardMet();
        Report(29, 1, 0, 0);
        Report(121, 0, 172, 0xFFFFFFFFu);
    }

    // The lore journal read and the hero back with the character.
    void WalkToReward()
    {
        WalkToLore();
        Report(176, 0, 0, 0);
        Report(63, 0, 0, 0);
    }
};

} // namespace op6
