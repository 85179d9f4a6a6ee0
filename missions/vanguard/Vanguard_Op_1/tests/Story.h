// Vanguard_Op_1's battle on the shared test kit and the ways through its
// story, each firing only what the mission armed. The things the mission
// created are read from the journal (the kit's CreatedBy) and held by the
// names the journal gives them ("Unit#7"); IdOf turns them back into IDs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StateLayout.h"
#include "vhost/CampaignHost.h"
#include "vhost/testing/Story.h"

namespace v1 {

using namespace vtest::story;
using LineNos = std::vector<std::uint32_t>;
using ::testing::ElementsAreArray;
using vtest::FindMatching;
using vtest::LineMatches;

// A battle of Vanguard_Op_1 on the built plug-in.
class Mission : public vtest::Mission {
public:
    explicit Mission(std::uint32_t difficulty = kNormal, std::uint32_t champion = 137);

    // The calls made on the report of dialogue tag `tag` that a stream
    // reaches from journal index `from` on (timers run until it comes).
    Calls TagCalls(std::uint32_t tag, std::size_t from) { return CallsOf(AwaitTag(tag, from)); }
    Calls TagCalls(std::uint32_t tag) { return TagCalls(tag, Mark()); }
    // A field of the state block a save made now writes.
    std::uint32_t Saved(const std::string& field) { return v1test::Get(SaveBlock(), field); }
};

// The first thing a call among `calls` matching `pattern` created through
// argument `arg`, as the journal names it ("" when none).
std::string MadeIn(const Calls& calls, const std::string& pattern, std::size_t from = 0, std::size_t arg = 2);

// The lines of each stream that DialogueStartDialogueStream calls among
// `calls` started, in order.
std::vector<LineNos> StartedLines(Mission& m, const Calls& calls);
// How many times a stream reached dialogue tag `tag` from journal index
// `from` on.
std::size_t TagReports(const Mission& m, std::uint32_t tag, std::size_t from = 0);

// ---- The story ----------------------------------------------------------------

// The mayor, as the journal names him.
std::string Mayor(Mission& m);

// The village rises (radius 30), then its four bugbears die.
void ClearVillage(Mission& m);

// A talk with the mayor; the journal index where it began.
std::size_t TalkToMayor(Mission& m);

// The bugbears of the camp as the journal names them.
struct Camp {
    std::string crate1, crate2, building1, building2;
    std::string leader, cave0, cave1;
    std::vector<std::string> guards;
};

// The player reaches the camp and the crate bugbears come out.
Camp ReleaseCrates(Mission& m);
// A crate bugbear is ordered to attack: the building bugbears come out.
void CallBuildingBugbears(Mission& m, Camp& c);
// Three camp kills bring the leader, two cave bugbears and the camp guards.
void BringLeader(Mission& m, Camp& c);
// From the player's arrival to the leader's death.
Camp BeatCamp(Mission& m);

// The forest ettins the mission made (the barricade ettin, made at setup,
// left out), in the order they were made.
std::vector<std::string> ForestEttins(Mission& m);
// The forest ettins appear and all die.
void BeatEttins(Mission& m);

// The mayor's three ways of handing the village over: the stream his talk
// starts once the resource is stored, with the tag its lines carry for each
// hundred of the resource handed over and the tag of its last line.
struct HandOver {
    int stream;
    std::uint32_t resourceTag, lastTag;
};
// Not greeted before the camp fell.
inline const HandOver kStream2{2, 85, 53};
// Greeted before the camp fell (his stream 0, whose last line gives his
// task, tag 51).
inline const HandOver kStream3{3, 84, 54};
// Not greeted before the camp fell, then given the task after it (his
// stream 6, whose last line carries tag 106).
inline const HandOver kStream8{8, 83, 59};

// The story up to the mayor's hand-over talk: the village cleared, the
// mayor's earlier talk the way asks for, the camp beaten, 200 of the
// secondary resource stored, then the talk that starts the way's stream.
// Gives the journal index where that talk began.
std::size_t StartHandOver(Mission& m, const HandOver& way);
// StartHandOver, then the stream reaches its last line: the calls of that
// line's tag.
Calls HandOverVillage(Mission& m, const HandOver& way = kStream2);
// The same, giving the journal index of that last line's report.
std::size_t FreeTheVillage(Mission& m, const HandOver& way = kStream2);

} // namespace v1
